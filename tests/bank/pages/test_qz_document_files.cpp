// The files of document sheets: the type check of the document frames, the
// saved copy, and the pages of a multi-page TIFF.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/pages/QZDocumentFiles.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Pictures.h"
#include "platform/win/Codepage.h"
#include "TestPictures.h"
#include "support/ScopedHook.h"
#include "support/RecordedBoxes.h"

using imaging::TRaster;
using testpictures::Bytes;

namespace {

// Passes IdOk to the recorder in its constructor, so the fixture can hold it as a plain member.
class DocumentFileBoxes : public vestora_test::Boxes {
public:
    DocumentFileBoxes() : vestora_test::Boxes(KaBox::IdOk) {}
};

// Gives each test an empty folder of its own on the disk and the recorder for the messages.
class DocumentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::path(testing::TempDir()) / "qz_document_files";
        // Cleared before use as well as after, since a run that was broken off leaves its files
        // behind.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes the bytes unchanged and returns the full path. The stream is a temporary, closed at
    // the end of its statement, so the file is complete when the caller opens it. A file of the
    // same name is overwritten.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path dir;
    DocumentFileBoxes boxes;
};

// The kind of the sheet decides which endings are taken. The letters' case does not matter
// ("tabulka.XLS"), "docx" passes as DOC and "mht" as HTML. Kind 23 takes the same archive that
// kinds 21 and 22 refuse.
TEST_F(DocumentFilesTest, TheFramesTakeOnlyTheirTypes)
{
    const struct { unsigned char kind; const char* file; bool taken; const char* refusal; } cases[] = {
        {20, "Report.docx", true, nullptr},
        {20, "Report.txt", false, "Vkládaná příloha musí být typu DOC."},
        {21, "tabulka.XLS", true, nullptr},
        {21, "archiv.tar.gz", false, "Vkládaná příloha musí být typu XLS."},
        {22, "posudek.pdf", true, nullptr},
        {22, "archiv.tar.gz", false, "Vkládaná příloha musí být typu PDF."},
        {24, "page.mht", true, nullptr},
        {24, "page.txt", false, "Vkládaná příloha musí být typu HTML."},
        {23, "archiv.tar.gz", true, nullptr},
    };
    for (const auto& c : cases) {
        // A new sheet for each case, so a file taken earlier cannot pass for the one expected now.
        TKaDataClassObject sheet(&DC_QZ_SOUBOR);
        sheet.SetByte("Druh podkladu", c.kind);
        const std::string path = Write(c.file, std::string("obsah ") + c.file);
        // Messages of the previous case would spoil the count of one expected for a refusal.
        boxes.texts.clear();
        EXPECT_EQ(c.taken, qzdocs::TakeDocumentFile(&sheet, c.kind, AnsiString(path.c_str()))) << c.file;
        TKaFile* f = sheet.GetFile("Soubor1");
        if (c.taken) {
            EXPECT_TRUE(boxes.texts.empty()) << c.file;
            ASSERT_NE(f, nullptr);
            // The embedded file keeps the bare name, while "Popis1" holds the full path it came
            // from.
            EXPECT_STREQ(c.file, f->GetFileName().c_str());
            EXPECT_EQ(std::string("obsah ") + c.file, Bytes(f));
            EXPECT_EQ(path, std::string(sheet.GetString("Popis1").c_str()));
        } else {
            ASSERT_EQ(1u, boxes.texts.size()) << c.file;
            EXPECT_EQ(c.refusal, boxes.texts[0]);
            EXPECT_EQ("Upozornění", boxes.captions[0]);
            // A refused sheet may have no file object or an empty one; both count as no file.
            EXPECT_TRUE(!f || f->GetSize() == 0) << c.file;
            EXPECT_STREQ("", sheet.GetString("Popis1").c_str());
        }
    }
}

TEST_F(DocumentFilesTest, ARefusedOrMissingFileKeepsThePreviousOne)
{
    TKaDataClassObject sheet(&DC_QZ_SOUBOR);
    const std::string first = Write("prvni.pdf", "%PDF-1 first");
    ASSERT_TRUE(qzdocs::TakeDocumentFile(&sheet, 22, AnsiString(first.c_str())));
    EXPECT_FALSE(qzdocs::TakeDocumentFile(&sheet, 22, AnsiString(Write("druhy.doc", "x").c_str())));
    // The ending is right but the file is not on the disk, so this one passes the type check and
    // must still fail without touching the sheet.
    EXPECT_FALSE(qzdocs::TakeDocumentFile(&sheet, 22, AnsiString((dir / "chybi.pdf").string().c_str())));
    // The bytes and the path are both checked, because a half-done replacement could change one
    // and leave the other.
    EXPECT_EQ("%PDF-1 first", Bytes(sheet.GetFile("Soubor1")));
    EXPECT_EQ(first, std::string(sheet.GetString("Popis1").c_str()));
}

TEST_F(DocumentFilesTest, SavingACopyWritesTheEmbeddedBytes)
{
    TKaFile f;
    f.ChangeName("smlouva.odt");
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The 19 bytes are 4 of the signature, 6 of " obsah", the zero, 7 of "binarni" and the
    // literal's closing zero.
    const std::string data("PK\x03\x04 obsah\0binarni", 19);
    f.GetFile()->WriteBuffer(data.data(), static_cast<int>(data.size()));
    const std::string target = (dir / "ulozeno.odt").string();
    qzdocs::SaveEmbeddedCopy(&f, AnsiString(target.c_str()));
    std::ifstream in(target, std::ios::binary);
    // Reads the raw bytes; the formatted stream iterator would skip the spaces.
    EXPECT_EQ(data, std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST_F(DocumentFilesTest, AThreePageTiffBecomesThreeDocumentPages)
{
    // The pages differ in size and colour, so a page that is lost, repeated or out of order shows
    // up: page 0 is 30 x 40, page 1 31 x 41 and page 2 32 x 42.
    const std::vector<TRaster> pages = {TRaster(30, 40, 0xFFFF0000u), TRaster(31, 41, 0xFF00FF00u),
                                        TRaster(32, 42, 0xFF0000FFu)};
    const std::string path = Write("scan.tif", imaging::WriteTiff(pages));
    TKaDataClassObject entry(&DC_QZ_PODKLAD);
    EXPECT_EQ(3, qzdocs::ImportTiffPages(&entry, AnsiString(path.c_str())));
    TKaList* sheets = entry.GetList("Soubory");
    ASSERT_EQ(3u, sheets->GetSize());
    for (unsigned short i = 0; i < 3; ++i) {
        auto* sheet = static_cast<TKaDataObject*>(sheets->GetItem(i));
        // The import marks each sheet with kind 30, a different one from the kinds of the frames
        // above.
        EXPECT_EQ(30, sheet->GetByte("Druh podkladu"));
        TKaFile* f = sheet->GetFile("Soubor1");
        ASSERT_NE(f, nullptr);
        // The page number, counted from 1, goes between the name and the ending: "scan.tif" gives
        // "scan1.tif", "scan2.tif" and "scan3.tif".
        EXPECT_EQ("scan" + std::to_string(i + 1) + ".tif", std::string(f->GetFileName().c_str()));
        const std::string bytes = Bytes(f);
        // Each sheet must hold a TIFF that can be read by itself. This is asserted before reading,
        // as ReadImage needs a format it knows.
        ASSERT_EQ(imaging::TImageFormat::Tiff, imaging::DetectFormat(bytes));
        const TRaster page = imaging::ReadImage(bytes).Pages.at(0);
        EXPECT_EQ(30 + i, page.Width);
        EXPECT_EQ(40 + i, page.Height);
        EXPECT_EQ(pages[i].At(5, 5), page.At(5, 5));
    }
    EXPECT_TRUE(boxes.texts.empty());
    // Nothing stays in the private folder.
    for (const auto& e : std::filesystem::directory_iterator(PrivateTempFolder().c_str()))
        EXPECT_EQ(std::string::npos, e.path().filename().string().find("scan")) << e.path();
}

TEST_F(DocumentFilesTest, TheWorkingCopiesOfATiffWithCzechLettersAreRemovedToo)
{
    for (const char* name : {"kuchyň.tif", "dvůr se sklepem.tif"}) {
        // The file is on the disk under the file system's name; the program
        // knows it by its own text.
        const std::string path = Write(Cp1250ToUtf8(name), imaging::WriteTiff({TRaster(20, 20, 0xFF102030u),
                                                                                TRaster(21, 21, 0xFF302010u)}));
        TKaDataClassObject entry(&DC_QZ_PODKLAD);
        // The path goes back to the program's own encoding for the call, the reverse of the
        // conversion made for writing the file.
        EXPECT_EQ(2, qzdocs::ImportTiffPages(&entry, AnsiString(Utf8ToCp1250(path).c_str()))) << name;
        std::string stem = name;
        // The four characters of ".tif" are cut off and the rest is turned into UTF-8, the
        // encoding of the folder's names it is compared with. Searching for the stem also finds
        // numbered copies, whose names do not hold the full original name.
        stem = Cp1250ToUtf8(stem.substr(0, stem.size() - 4).c_str());
        for (const auto& e : std::filesystem::directory_iterator(PrivateTempFolder().c_str()))
            EXPECT_EQ(std::string::npos, e.path().filename().string().find(stem)) << e.path();
    }
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(DocumentFilesTest, AFileThatIsNoTiffAddsNoPage)
{
    TKaDataClassObject entry(&DC_QZ_PODKLAD);
    // The ending says TIFF but the content is a PNG: the import goes by the content and must
    // refuse it.
    const std::string png = Write("obrazek.tif", imaging::WritePng(TRaster(10, 10)));
    EXPECT_EQ(0, qzdocs::ImportTiffPages(&entry, AnsiString(png.c_str())));
    EXPECT_EQ(0, qzdocs::ImportTiffPages(&entry, AnsiString(Write("rozbity.tif", "II*\0garbage").c_str())));
    // Neither attempt may leave an empty sheet in the list.
    EXPECT_EQ(0u, entry.GetList("Soubory")->GetSize());
    // One message for each of the two refused files.
    EXPECT_EQ(2u, boxes.texts.size());
}

}  // namespace
