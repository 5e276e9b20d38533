// The documents and attachments rules: the counts an entry carries after its
// dialog closes, the lines of the documents list, the size of the embedded
// files, the fitting of a photograph and the names written out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZPodklady.h"
#include "test_vecna_fixture.h"
#include "platform/win/Codepage.h"

#include <cstdio>
#include <cstdlib>

namespace {

using qzpodklady::AcceptsExtension;
using qzpodklady::CloseEntry;
using qzpodklady::ComputeEntryCounts;
using qzpodklady::ExtensionOf;
using qzpodklady::FieldPixels;
using qzpodklady::FieldSizeCm;
using qzpodklady::FitInto;
using qzpodklady::JpegName;
using qzpodklady::kAnyFile;
using qzpodklady::kExcel;
using qzpodklady::kHtml;
using qzpodklady::kNoKind;
using qzpodklady::kPagesMessage;
using qzpodklady::kPdf;
using qzpodklady::kQuickNames;
using qzpodklady::kRecommendedSize;
using qzpodklady::kTextPage;
using qzpodklady::kWord;
using qzpodklady::LineOf;
using qzpodklady::ListLine;
using qzpodklady::MayOpenExternally;
using qzpodklady::PagesValid;
using qzpodklady::RefusalMessage;
using qzpodklady::SafeBareName;
using qzpodklady::SheetsWithTabs;
using qzpodklady::TabCaptionOfKind;
using qzpodklady::TiffPageName;
using qzpodklady::UpdateDocumentsSize;
using qzpodklady::WizardKind;

using vecnatest::AddRow;

// GetFile returns a reference to the sheet's own pointer, so a file created here is stored in the
// sheet at once. With zero bytes the file gets a name but no contents, which is how the tests make
// an empty file.
void Embed(TKaDataObject* sheet, int index, std::size_t bytes, const char* name = "foto.jpg")
{
    const std::string item = "Soubor" + std::to_string(index);
    TKaFile*& f = sheet->GetFile(item.c_str());
    if (!f)
        f = new TKaFile();
    f->ChangeName(name);
    const std::string data(bytes, 'x');
    if (bytes)
        f->GetFile()->WriteBuffer(data.data(), static_cast<int>(bytes));
}

// Fills Soubor1 up to the given number with 100 bytes each. The number is not checked against the
// kind, so a test can put more files on a sheet than its layout shows.
TKaDataObject* Sheet(TKaDataObject* entry, unsigned char kind, int filled, std::uint32_t pages = 1)
{
    TKaDataObject* sheet = AddRow(entry, "Soubory", &DC_QZ_SOUBOR);
    sheet->SetByte("Druh podkladu", kind);
    sheet->SetDword("Počet stran", pages);
    for (int i = 1; i <= filled; ++i)
        Embed(sheet, i, 100);
    return sheet;
}

// Close fills this by position, so the order of the fields must stay pages, photo, files.
struct Counts {
    std::uint32_t pages, photo, files;
};

Counts Close(TKaDataObject* entry)
{
    ComputeEntryCounts(entry);
    return {entry->GetDword("Počet stran"), entry->GetDword("Počet stran foto"), entry->GetDword("Počet souboru")};
}

TEST(QZPodklady, CountsOverFullAndPartlyFilledSheets)
{
    TKaDataClassObject entry(&DC_QZ_PODKLAD);
    Sheet(&entry, 1, 1);         // one photo: 1 page, photo sheet, 1 file
    Sheet(&entry, 6, 3);         // four photos with three: 1 page, photo sheet, 3 files
    Sheet(&entry, kPdf, 1, 5);   // PDF of 5 pages: 5 pages, no photo sheet, 1 file
    Counts c = Close(&entry);
    EXPECT_EQ(7u, c.pages);
    EXPECT_EQ(2u, c.photo);
    EXPECT_EQ(5u, c.files);

    // The counts are worked out anew from all four sheets, not added to the stored ones: files
    // give 1 + 3 + 1 + 8 = 13, where adding to the earlier 5 would give 18.
    Sheet(&entry, 9, 8);  // all eight photos add 8 files, 1 page, 1 photo sheet
    c = Close(&entry);
    EXPECT_EQ(8u, c.pages);
    EXPECT_EQ(3u, c.photo);
    EXPECT_EQ(13u, c.files);
}

TEST(QZPodklady, FilesBeyondTheLayoutAndEmptyFilesDoNotCount)
{
    TKaDataClassObject entry(&DC_QZ_PODKLAD);
    // A two-photo sheet holding stray files 3 and 4 counts only 1 and 2.
    TKaDataObject* two = Sheet(&entry, 2, 4);
    // A Word sheet counts only Soubor1 even with a stray Soubor2.
    TKaDataObject* word = Sheet(&entry, kWord, 2, 3);
    // An empty file (name, no contents) does not count.
    TKaDataObject* five = Sheet(&entry, 5, 0);
    // The empty file sits between two filled ones, so counting must pass over the gap: files 1 and
    // 3 give 2.
    Embed(five, 1, 10);
    Embed(five, 2, 0, "prazdny.jpg");
    Embed(five, 3, 10);
    (void)two;
    (void)word;
    const Counts c = Close(&entry);
    EXPECT_EQ(5u, c.pages);   // 1 + 3 + 1
    EXPECT_EQ(2u, c.photo);
    EXPECT_EQ(5u, c.files);   // 2 + 1 + 2
}

TEST(QZPodklady, EveryLayoutCountsUpToItsLastField)
{
    // Each sheet is given all eight files, so the count shows how many fields its kind has. Kind 4
    // is left out, and a sheet without kind counts one file.
    const struct { unsigned char kind; std::uint32_t files; } cases[] = {
        {1, 1}, {2, 2}, {3, 3}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {9, 8},
        {kWord, 1}, {kExcel, 1}, {kPdf, 1}, {kAnyFile, 1}, {kHtml, 1}, {kTextPage, 1}, {kNoKind, 1},
    };
    for (const auto& k : cases) {
        TKaDataClassObject entry(&DC_QZ_PODKLAD);
        Sheet(&entry, k.kind, 8);
        const Counts c = Close(&entry);
        EXPECT_EQ(k.files, c.files) << int(k.kind);
        // Kinds from 20 up are documents and add no photo sheet. kNoKind must be excluded by name,
        // because a sheet without kind does count as a photo sheet.
        const bool document = k.kind >= 20 && k.kind != kNoKind;
        EXPECT_EQ(document ? 0u : 1u, c.photo) << int(k.kind);
    }
}

TEST(QZPodklady, EntryWithoutSheetsClosesWithZeroCounts)
{
    TKaDataClassObject entry(&DC_QZ_PODKLAD);
    // The default of 1 is checked first, so that the zero below is known to have been written by
    // the closing.
    ASSERT_EQ(1u, entry.GetDword("Počet stran"));  // the class default
    const Counts c = Close(&entry);
    EXPECT_EQ(0u, c.pages);
    EXPECT_EQ(0u, c.photo);
    EXPECT_EQ(0u, c.files);
}

TEST(QZPodklady, OpeningAndClosingAnEntry)
{
    TKaDataClassObject entry(&DC_QZ_PODKLAD);
    TKaDataObject* one = Sheet(&entry, 1, 1);
    TKaDataObject* none = Sheet(&entry, kNoKind, 0);
    TKaDataObject* pdf = Sheet(&entry, kPdf, 1, 5);
    TKaDataObject* four = Sheet(&entry, 6, 4);
    entry.SetBool("Příloha", true);
    // The nines differ from what the sheets would give, so any recount during opening would show.
    entry.SetDword("Počet stran", 9);
    entry.SetDword("Počet stran foto", 9);
    // Opening lists the tabs and writes nothing.
    const std::vector<TKaDataObject*> tabs = SheetsWithTabs(&entry);
    // The sheet without kind gets no tab, yet it stays in the entry's list, as the closing below
    // shows.
    EXPECT_EQ((std::vector<TKaDataObject*>{one, pdf, four}), tabs);
    EXPECT_EQ(9u, entry.GetDword("Počet stran"));
    EXPECT_EQ(9u, entry.GetDword("Počet stran foto"));

    // The PDF's tab removed: the others keep their order; the sheet without
    // kind stays and counts as a photo sheet.
    EXPECT_TRUE(CloseEntry(&entry, {pdf}));
    TKaList* sheets = entry.GetList("Soubory");
    ASSERT_EQ(3u, sheets->GetSize());
    EXPECT_EQ(one, sheets->GetItem(0));
    EXPECT_EQ(none, sheets->GetItem(1));
    EXPECT_EQ(four, sheets->GetItem(2));
    // Three sheets are left with one page each. Files are 1 from the single photo, 0 from the
    // sheet without kind and 4 from the four-photo sheet, 5 in all.
    EXPECT_EQ(3u, entry.GetDword("Počet stran"));
    EXPECT_EQ(3u, entry.GetDword("Počet stran foto"));
    EXPECT_EQ(5u, entry.GetDword("Počet souboru"));

    // Closing again with nothing removed changes nothing.
    EXPECT_FALSE(CloseEntry(&entry, {}));
    EXPECT_EQ(3u, entry.GetDword("Počet stran"));

    // Every tab removed: an empty list and zero counts.
    EXPECT_TRUE(CloseEntry(&entry, {one, four, none}));
    EXPECT_EQ(0u, sheets->GetSize());
    EXPECT_EQ(0u, entry.GetDword("Počet stran"));
    EXPECT_EQ(0u, entry.GetDword("Počet stran foto"));
    EXPECT_EQ(0u, entry.GetDword("Počet souboru"));
}

TEST(QZPodklady, AnEntryThatIsNoAttachmentClosesWithoutPages)
{
    TKaDataClassObject entry(&DC_QZ_PODKLAD);
    Sheet(&entry, kPdf, 1, 5);
    // "Příloha" is not set, so the PDF's 5 pages are stored as 0 while its file is still counted.
    // No sheet is removed, but the result is true because the stored counts change; the second
    // close finds them settled.
    EXPECT_TRUE(CloseEntry(&entry, {}));
    EXPECT_EQ(0u, entry.GetDword("Počet stran"));
    EXPECT_EQ(1u, entry.GetDword("Počet souboru"));
    EXPECT_FALSE(CloseEntry(&entry, {}));
}

TEST(QZPodklady, DocumentsSizeSumsEveryEmbeddedFile)
{
    TKaDataClassObject docs(&DC_QZ_PODKLADY);
    EXPECT_EQ(0u, UpdateDocumentsSize(&docs));
    const std::size_t mb = 1048576;
    // The sheets start without files, so only the bytes embedded here count: (1 + 2 + 3) * 1048576
    // = 6291456.
    for (std::size_t n = 1; n <= 3; ++n) {
        TKaDataObject* doc = AddRow(&docs, "Podklady", &DC_QZ_PODKLAD);
        TKaDataObject* sheet = Sheet(doc, kPdf, 0);
        Embed(sheet, 1, n * mb, "a.pdf");
    }
    EXPECT_EQ(6291456u, UpdateDocumentsSize(&docs));
    EXPECT_EQ(6291456u, docs.GetDword("Podklady size"));
    EXPECT_GT(docs.GetDword("Podklady size"), kRecommendedSize);
    // Every one of the eight files counts, whatever the layout.
    TKaDataObject* extra = AddRow(&docs, "Podklady", &DC_QZ_PODKLAD);
    TKaDataObject* sheet = Sheet(extra, 2, 0);
    // File 8 lies outside the two-photo layout, where the entry's file count would ignore it. The
    // size still grows by its 5 bytes.
    Embed(sheet, 8, 5);
    EXPECT_EQ(6291461u, UpdateDocumentsSize(&docs));
    // Deleting a document recomputes the size.
    TKaList* list = docs.GetList("Podklady");
    // Index 2 is the document with 3 MB, so 6291461 - 3145728 = 3145733 remains. The stored size
    // follows only once the update is called.
    list->Remove(list->GetItem(2));
    EXPECT_EQ(3145733u, UpdateDocumentsSize(&docs));
}

TEST(QZPodklady, ListLines)
{
    TKaDataClassObject entry(&DC_QZ_PODKLAD);
    entry.SetString("Text", "Fotodokumentace nemovitosti.");
    entry.SetBool("Podklad", true);
    entry.SetBool("Příloha", true);
    entry.SetDword("Počet stran", 12);
    Sheet(&entry, 1, 1);
    // The position is zero-based and the caption one-based: 0 gives "1." and 9 gives "10.". The
    // last argument tells a refresh (true) from the first filling (false).
    ListLine line = LineOf(&entry, 0, false);
    EXPECT_STREQ("1.", line.caption.c_str());
    EXPECT_EQ(3, line.imageIndex);
    EXPECT_EQ(4, line.stateIndex);
    EXPECT_STREQ("Fotodokumentace nemovitosti.", line.name.c_str());
    EXPECT_STREQ("12", line.pages.c_str());
    EXPECT_STREQ("ano", line.electronic.c_str());

    entry.SetBool("Podklad", false);
    entry.SetBool("Příloha", false);
    entry.GetList("Soubory")->Clear();
    line = LineOf(&entry, 9, false);
    EXPECT_STREQ("10.", line.caption.c_str());
    EXPECT_EQ(-1, line.imageIndex);
    EXPECT_EQ(-1, line.stateIndex);
    // The entry still stores 12 pages, but they are shown only for an attachment, and "Příloha" is
    // now off.
    EXPECT_STREQ("", line.pages.c_str());
    EXPECT_STREQ("ne", line.electronic.c_str());
    EXPECT_EQ(12u, entry.GetDword("Počet stran"));  // filling leaves the count

    line = LineOf(&entry, 9, true);  // and so does refreshing
    EXPECT_EQ(12u, entry.GetDword("Počet stran"));
    EXPECT_STREQ("", line.pages.c_str());

    entry.SetBool("Příloha", true);
    entry.SetDword("Počet stran", 0);
    line = LineOf(&entry, 0, true);  // an attachment with 0 pages shows none
    EXPECT_STREQ("", line.pages.c_str());
    // The same entry with 0 pages reads "0" when filled and blank when refreshed, so the two modes
    // must not be merged.
    line = LineOf(&entry, 0, false);
    EXPECT_STREQ("0", line.pages.c_str());
}

TEST(QZPodklady, FittingIntoAField)
{
    // Centimetres become pixels at the given dots per inch, with the fraction cut off: 15 * 150 /
    // 2.54 = 885.8 gives 885. Rounding to nearest would give 886.
    EXPECT_EQ(885, FieldPixels(15, 150));
    EXPECT_EQ(649, FieldPixels(11, 150));
    EXPECT_EQ(1003, FieldPixels(17, 150));
    EXPECT_EQ(1535, FieldPixels(26, 150));
    // The columns are the picture's size, the field's size and the expected result. In the last
    // row the height would be 10 * 885 / 100000 = 0.09, which is raised to 1.
    const struct { int w, h, mw, mh, ow, oh; } cases[] = {
        {4000, 3000, 885, 649, 865, 649},   // height limits: 4000*649/3000 = 865.33
        {3000, 1000, 885, 649, 885, 295},   // width limits: 1000*885/3000 = 295
        {600, 400, 885, 649, 600, 400},     // fits: stays
        {885, 649, 885, 649, 885, 649},     // exactly the field
        {1770, 1298, 885, 649, 885, 649},   // both limit at once: exact
        {100000, 10, 885, 649, 885, 1},     // never below one pixel
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        FitInto(c.w, c.h, c.mw, c.mh, w, h);
        EXPECT_EQ(c.ow, w) << c.w << "x" << c.h;
        EXPECT_EQ(c.oh, h) << c.w << "x" << c.h;
        EXPECT_LE(w, c.mw);
        EXPECT_LE(h, c.mh);
    }
    int cw = 0, ch = 0;
    // The arguments are the sheet's kind and the one-based number of the field, and the sizes come
    // back in centimetres.
    ASSERT_TRUE(FieldSizeCm(2, 2, cw, ch));
    EXPECT_EQ(15, cw);
    EXPECT_EQ(11, ch);
    ASSERT_TRUE(FieldSizeCm(7, 5, cw, ch));
    EXPECT_EQ(6, cw);
    EXPECT_EQ(5, ch);
    // Kind 6 has four fields, so a fifth has no size. A document kind has none even for its first.
    EXPECT_FALSE(FieldSizeCm(6, 5, cw, ch));
    EXPECT_FALSE(FieldSizeCm(kPdf, 1, cw, ch));
}

TEST(QZPodklady, KindsTabsAndWizard)
{
    // The position in the wizard is not the kind: position 4 gives kind 6, since 4 and 5 are
    // skipped, and positions past 7 stay at 9. The bound of the loop works because each element is
    // one byte.
    const unsigned char wizard[] = {0, 1, 2, 3, 6, 7, 8, 9, 9, 9};
    for (std::size_t n = 0; n < sizeof wizard; ++n)
        EXPECT_EQ(wizard[n], WizardKind(n)) << n;
    EXPECT_STREQ("Dokument HTML", TabCaptionOfKind(kHtml));
    EXPECT_STREQ("Dokument", TabCaptionOfKind(kTextPage));
    EXPECT_STREQ("Fotodokumentace", TabCaptionOfKind(5));
    EXPECT_STREQ("", TabCaptionOfKind(4));
    // Every value a kind byte can hold is tried. The counter is wider than a byte, since an
    // unsigned char would wrap at 255 and the loop would never end.
    for (unsigned k = 0; k < 256; ++k) {
        const bool open = k == 20 || k == 21 || k == 22 || k == 24;
        EXPECT_EQ(open, MayOpenExternally(static_cast<unsigned char>(k))) << k;
    }
}

TEST(QZPodklady, DocumentFileTypes)
{
    // An extension is accepted in any letter case, and the Word kind takes DOCX although its
    // message names only DOC.
    EXPECT_TRUE(AcceptsExtension(kWord, "/home/u/Report.docx"));
    EXPECT_FALSE(AcceptsExtension(kWord, "/home/u/Report.txt"));
    EXPECT_STREQ("Vkládaná příloha musí být typu DOC.", RefusalMessage(kWord));
    EXPECT_TRUE(AcceptsExtension(kHtml, "page.mht"));
    EXPECT_TRUE(AcceptsExtension(kPdf, "SCAN.Pdf"));
    // Only the part after the last dot counts, in upper case. A dot in a directory name does not
    // make an extension, as /dir.d/README shows below.
    EXPECT_STREQ("GZ", ExtensionOf("archiv.tar.gz").c_str());
    EXPECT_TRUE(AcceptsExtension(kAnyFile, "archiv.tar.gz"));
    for (unsigned char k : {kWord, kExcel, kPdf, kHtml})
        EXPECT_FALSE(AcceptsExtension(k, "archiv.tar.gz")) << int(k);
    EXPECT_STREQ("", ExtensionOf("/dir.d/README").c_str());
    EXPECT_FALSE(PagesValid(0));
    EXPECT_FALSE(PagesValid(-3));
    EXPECT_TRUE(PagesValid(1));
    EXPECT_STREQ("Počet stran přílohy musí být nejméně 1.", kPagesMessage);
}

TEST(QZPodklady, NamesWrittenOut)
{
    // Both kinds of slash end a directory part, leading dots go, and a line break inside the name
    // is dropped. When nothing is left, the name becomes "priloha", so the result is never empty.
    const struct { const char* stored; const char* bare; } cases[] = {
        {"../../x.sh", "x.sh"},
        {"..\\..\\Windows\\evil.bat", "evil.bat"},
        {"/etc/passwd", "passwd"},
        {"..", "priloha"},
        {"", "priloha"},
        {".bashrc", "bashrc"},
        {"Zpráva o stavu.pdf", "Zpráva o stavu.pdf"},
        {"a\nb.pdf", "ab.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.bare, SafeBareName(c.stored).c_str()) << c.stored;
    // Pages are numbered from 0 in the call and from 1 in the file name.
    EXPECT_STREQ("scan1.tif", TiffPageName("scan.tif", 0).c_str());
    EXPECT_STREQ("scan3.tif", TiffPageName("scan.tif", 2).c_str());
    // Only the last extension is replaced, so the dot before 2024 survives. A name without an
    // extension gets one.
    EXPECT_STREQ("sken.2024.jpg", JpegName("sken.2024.bmp").c_str());
    EXPECT_STREQ("foto.jpg", JpegName("foto").c_str());
    EXPECT_STREQ("Výpis z katastru nemovitostí pro LV č.  ze dne  .", kQuickNames[0]);
    EXPECT_STREQ("Snímek katastrální mapy ze dne  .", kQuickNames[1]);
}

}  // namespace

TEST(QZPodklady, LongCzechNamesCanBeWrittenOut)
{
    // An attachment named with 200 "č" (400 bytes of UTF-8) and one of 300
    // letters: the bare names are ones the file system creates.
    std::string czech, latin;
    for (int i = 0; i < 200; ++i)
        czech += "č";
    latin.assign(300, 'a');
    // The limit is 255 bytes after conversion to UTF-8, while the cut is made on one-byte
    // characters. 125 "č" take 250 bytes and ".pdf" 4, which makes 254; one more would make 256.
    // Plain letters take one byte each, so 251 + 4 fills the limit exactly.
    const struct { std::string stored, bare; } cases[] = {
        {"C:\\Dokumenty\\" + czech + ".pdf", czech.substr(0, 125) + ".pdf"},
        {latin + ".jpg", latin.substr(0, 251) + ".jpg"},
    };
    const char* tmp = std::getenv("TMPDIR");
    for (const auto& c : cases) {
        const std::string bare = SafeBareName(TKaString(c.stored.c_str())).c_str();
        EXPECT_EQ(c.bare, bare);
        // The name is held in code page 1250 and is converted to UTF-8 before the file is opened,
        // so the length that counts is the converted one.
        const std::string path = std::string(tmp ? tmp : "/tmp") + "/" + Cp1250ToUtf8(bare);
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr) << path;
        if (f) {
            // The file is removed at once, so the test leaves nothing in the temporary directory.
            std::fclose(f);
            std::remove(path.c_str());
        }
        // Page names and converted names stay within the bytes too.
        EXPECT_LE(Cp1250ToUtf8(TiffPageName(TKaString(bare.c_str()), 11).c_str()).size(), 255u);
        EXPECT_LE(Cp1250ToUtf8(JpegName(TKaString(bare.c_str())).c_str()).size(), 255u);
    }
}
