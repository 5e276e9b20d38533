// The rules of the estimate's documents and attachments.
#include "bank/model/QZPodklady.h"

#include <cstring>
#include <limits>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZSupport.h"
#include "platform/win/FileNameFit.h"

namespace qzpodklady {

namespace {

// Positions run from 0 while layouts number their files from 1, so a layout's file n is
// kFileItems[n - 1]. An index must stay within 0 to 7; LastFileOfKind goes no higher than 8, which
// keeps the counting loops inside the array.
const char* const kFileItems[8] = {"Soubor1", "Soubor2", "Soubor3", "Soubor4",
                                   "Soubor5", "Soubor6", "Soubor7", "Soubor8"};

// Accepts a null object, so the result of ObjectAt can be passed in unchecked. The type is tested
// before GetList, and a missing or differently typed item reads as "no list", which callers treat
// as nothing to count.
TKaList* ListIn(TKaDataObject* o, const char* path)
{
    return o && o->TestData(path) == DT_LIST ? o->GetList(path) : nullptr;
}

// The cast gives nullptr for an element of another class, so callers test the result and skip such
// elements.
TKaDataObject* ObjectAt(TKaList* list, unsigned short i)
{
    return dynamic_cast<TKaDataObject*>(list->GetItem(i));
}

// Size of an embedded file, 0 when the item holds none.
std::uint32_t FileSize(TKaDataObject* sheet, int index)
{
    if (sheet->TestData(kFileItems[index]) != DT_FILE)
        return 0;
    TKaFile* f = sheet->GetFile(kFileItems[index]);
    return f ? f->GetSize() : 0;
}

std::string Upper(std::string s)
{
    TKaString t(s.c_str());
    t.ToUpper();
    return t.c_str();
}

}  // namespace

const char* const kPagesMessage = "Počet stran přílohy musí být nejméně 1.";

const char* const kQuickNames[4] = {
    "Výpis z katastru nemovitostí pro LV č.  ze dne  .",
    "Snímek katastrální mapy ze dne  .",
    "Fotodokumentace nemovitosti.",
    "Mapa oblasti.",
};

bool IsDocumentKind(unsigned char kind)
{
    return (kind >= kWord && kind <= kHtml) || kind == kTextPage;
}

bool MayOpenExternally(unsigned char kind)
{
    // Narrower than IsDocumentKind: kAnyFile is left out because its file may be of any type, and
    // kTextPage is left out too.
    return kind == kWord || kind == kExcel || kind == kPdf || kind == kHtml;
}

// This is the upper bound for the file loop in ComputeEntryCounts and for the field check in
// FieldSizeCm, so a new layout needs its number here as well as a size there.
int LastFileOfKind(unsigned char kind)
{
    switch (kind) {
    case 2: return 2;
    case 3: case 5: return 3;
    case 6: return 4;
    case 7: return 5;
    case 8: return 6;
    case 9: return 8;
    default: return 1;
    }
}

const char* TabCaptionOfKind(unsigned char kind)
{
    switch (kind) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 9: return "Fotodokumentace";
    case kWord: return "Dokument Word";
    case kExcel: return "Dokument Excel";
    case kPdf: return "Dokument PDF";
    case kAnyFile: return "Dokument";
    case kHtml: return "Dokument HTML";
    case kTextPage: return "Dokument";
    default: return "";
    }
}

unsigned char WizardKind(std::size_t files)
{
    // The position is the number of files, the value a kind with exactly that many fields: 4 files
    // give kind 6. From 7 files on the answer is 9, which has room for eight. Kind 5 also holds
    // three pictures but is not chosen. sizeof equals the element count because the elements are
    // single bytes.
    static const unsigned char kinds[] = {0, 1, 2, 3, 6, 7, 8};
    return files < sizeof kinds ? kinds[files] : 9;
}

bool FieldSizeCm(unsigned char kind, int field, int& widthCm, int& heightCm)
{
    // Fields count from 1. The outputs stay untouched whenever false is returned. Kind 20, for
    // instance, passes this test for field 1, as LastFileOfKind gives 1, and is then turned down
    // by the default case.
    if (field < 1 || field > LastFileOfKind(kind))
        return false;
    switch (kind) {
    case 1: case kTextPage: widthCm = 17; heightCm = 26; return true;
    case 2: widthCm = 15; heightCm = 11; return true;
    case 3: widthCm = 10; heightCm = 8; return true;
    case 5:
        if (field == 1) { widthCm = 15; heightCm = 11; } else { widthCm = 8; heightCm = 11; }
        return true;
    case 6: widthCm = 8; heightCm = 11; return true;
    case 7:
        if (field == 1) { widthCm = 15; heightCm = 11; } else { widthCm = 6; heightCm = 5; }
        return true;
    case 8: widthCm = 8; heightCm = 8; return true;
    case 9: widthCm = 6; heightCm = 5; return true;
    default: return false;
    }
}

// The 64-bit cast comes before the multiplication so that large values do not overflow an int. For
// 15 cm at 300 dpi: 15 * 300 * 100 = 450000, divided by 254 gives 1771.
int FieldPixels(int cm, int dpi)
{
    // cm * dpi / 2.54 in integers: cm * dpi * 100 / 254, truncated.
    return static_cast<int>(static_cast<std::int64_t>(cm) * dpi * 100 / 254);
}

void FitInto(int width, int height, int maxWidth, int maxHeight, int& outWidth, int& outHeight)
{
    // Set before the checks, so both early returns leave the picture at its own size. The first of
    // them also keeps zero out of the divisions below.
    outWidth = width;
    outHeight = height;
    if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0)
        return;
    if (width <= maxWidth && height <= maxHeight)
        return;
    // The width limits when width / maxWidth >= height / maxHeight.
    if (static_cast<std::int64_t>(width) * maxHeight >= static_cast<std::int64_t>(height) * maxWidth) {
        // A 4000 x 3000 picture in a 600 x 500 field: 4000 * 500 = 2000000 is at least 3000 * 600
        // = 1800000, so the width becomes 600 and the height 3000 * 600 / 4000 = 450. Turned to
        // 3000 x 4000, it takes the other branch and becomes 375 x 500.
        outWidth = maxWidth;
        outHeight = static_cast<int>(static_cast<std::int64_t>(height) * maxWidth / width);
    } else {
        outHeight = maxHeight;
        outWidth = static_cast<int>(static_cast<std::int64_t>(width) * maxHeight / height);
    }
    // Truncation can bring the shorter side of a very long picture to 0: 5000 x 3 in 100 x 100
    // gives a height of 3 * 100 / 5000 = 0, raised to 1 here.
    if (outWidth < 1)
        outWidth = 1;
    if (outHeight < 1)
        outHeight = 1;
}

// An entry without a "Soubory" list gets zeros in all three counts. A sheet of kind 255 is counted
// as a photo sheet, since IsDocumentKind is false for it.
void ComputeEntryCounts(TKaDataObject* entry)
{
    std::uint64_t pages = 0;
    std::uint32_t photoSheets = 0;
    std::uint32_t files = 0;
    if (TKaList* sheets = ListIn(entry, "Soubory")) {
        for (unsigned short i = 0; i < sheets->GetSize(); ++i) {
            TKaDataObject* sheet = ObjectAt(sheets, i);
            if (!sheet)
                continue;
            pages += sheet->GetDword("Počet stran");
            const unsigned char kind = sheet->GetByte("Druh podkladu");
            const bool document = IsDocumentKind(kind);
            if (!document)
                ++photoSheets;
            // Fields beyond the layout are ignored: a kind 2 sheet that still holds something in
            // "Soubor3" counts at most two files here, while DocumentsSize adds up all eight
            // fields.
            const int last = document ? 1 : LastFileOfKind(kind);
            for (int f = 0; f < last; ++f)
                if (FileSize(sheet, f) > 0)
                    ++files;
        }
    }
    // The pages are summed in 64 bits and capped here, so a huge total becomes 4294967295 instead
    // of wrapping to a small number.
    const std::uint64_t maxDword = std::numeric_limits<std::uint32_t>::max();
    SetDwordIfDiffers(entry, "Počet stran", static_cast<std::uint32_t>(pages > maxDword ? maxDword : pages));
    SetDwordIfDiffers(entry, "Počet stran foto", photoSheets);
    SetDwordIfDiffers(entry, "Počet souboru", files);
}

std::vector<TKaDataObject*> SheetsWithTabs(TKaDataObject* entry)
{
    // The pointers refer to the list's own elements. Once CloseEntry has removed a sheet, its
    // pointer from this vector must not be used.
    std::vector<TKaDataObject*> tabs;
    TKaList* sheets = ListIn(entry, "Soubory");
    if (!sheets)
        return tabs;
    for (unsigned short i = 0; i < sheets->GetSize(); ++i) {
        TKaDataObject* sheet = ObjectAt(sheets, i);
        if (!sheet)
            continue;
        if (sheet->GetByte("Druh podkladu") != kNoKind)
            tabs.push_back(sheet);
    }
    return tabs;
}

// The entry must not be null. Sheets leave the list before the counts are computed, otherwise the
// removed ones would still be counted.
bool CloseEntry(TKaDataObject* entry, const std::vector<TKaDataObject*>& removed)
{
    bool changed = false;
    if (TKaList* sheets = ListIn(entry, "Soubory"))
        for (TKaDataObject* sheet : removed)
            if (sheet && sheets->IndexOf(sheet) != 0xFFFF) {
                // Reached only for a sheet found in the list; IndexOf answers 0xFFFF for one that
                // is not there, so null or foreign pointers in removed neither remove anything nor
                // mark a change.
                sheets->Remove(sheet);
                changed = true;
            }
    const char* counts[] = {"Počet stran", "Počet stran foto", "Počet souboru"};
    // The old counts are kept and compared with the final ones, because "Počet stran" may be
    // written twice in between. A non-attachment with 12 pages on its sheets goes from 0 to 12 and
    // back to 0, which is no change.
    std::uint32_t before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = entry->GetDword(counts[i]);
    // Must run before the page count is zeroed, as it writes the full page total for any entry.
    ComputeEntryCounts(entry);
    // Only an attachment counts its pages.
    if (!entry->GetBool("Příloha"))
        SetDwordIfDiffers(entry, "Počet stran", 0);
    for (int i = 0; i < 3; ++i)
        changed = changed || entry->GetDword(counts[i]) != before[i];
    return changed;
}

// Reads all eight fields whatever the sheet's kind, so a file outside the layout still adds to the
// size. The total is 64-bit and uncapped; UpdateDocumentsSize caps it for storing.
std::uint64_t DocumentsSize(TKaDataObject* podklady)
{
    std::uint64_t total = 0;
    TKaList* docs = ListIn(podklady, "Podklady");
    if (!docs)
        return 0;
    for (unsigned short d = 0; d < docs->GetSize(); ++d) {
        TKaList* sheets = ListIn(ObjectAt(docs, d), "Soubory");
        if (!sheets)
            continue;
        for (unsigned short s = 0; s < sheets->GetSize(); ++s)
            if (TKaDataObject* sheet = ObjectAt(sheets, s))
                for (int f = 0; f < 8; ++f)
                    total += FileSize(sheet, f);
    }
    return total;
}

std::uint32_t UpdateDocumentsSize(TKaDataObject* podklady)
{
    // Without an object there is nothing to write to, and 0 is returned.
    if (!podklady)
        return 0;
    const std::uint64_t total = DocumentsSize(podklady);
    const std::uint64_t maxDword = std::numeric_limits<std::uint32_t>::max();
    const auto size = static_cast<std::uint32_t>(total > maxDword ? maxDword : total);
    SetDwordIfDiffers(podklady, "Podklady size", size);
    return size;
}

ListLine LineOf(TKaDataObject* entry, int index, bool refresh)
{
    ListLine line;
    line.caption.PrintF("%d.", index + 1);
    const bool attachment = entry->GetBool("Příloha");
    if (entry->GetBool("Podklad"))
        line.imageIndex = 3;
    if (attachment)
        line.stateIndex = 4;
    line.name = entry->GetString("Text");
    const std::uint32_t pages = entry->GetDword("Počet stran");
    // An attachment with 0 pages shows "0" when refresh is false and an empty column when it is
    // true. Other entries leave the column empty in both cases.
    if (attachment && (!refresh || pages != 0))
        line.pages.PrintF("%u", pages);
    TKaList* sheets = ListIn(entry, "Soubory");
    // The presence of a sheet decides, not of a file: an entry whose one sheet embeds nothing
    // still reads "ano".
    line.electronic = sheets && sheets->GetSize() > 0 ? "ano" : "ne";
    return line;
}

TKaString ExtensionOf(const TKaString& path)
{
    const std::string p = path.c_str();
    const std::size_t dot = p.find_last_of('.');
    const std::size_t slash = p.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "a.b/scan" has no extension. "scan.tar.gz"
    // gives "GZ", and a name ending in a dot gives an empty text.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return TKaString();
    return TKaString(Upper(p.substr(dot + 1)).c_str());
}

// The comparisons are against capitals because ExtensionOf has already raised the case, so
// "x.Docx" is accepted for kWord. Photo kinds and kTextPage accept no path.
bool AcceptsExtension(unsigned char kind, const TKaString& path)
{
    const std::string ext = ExtensionOf(path).c_str();
    switch (kind) {
    case kWord: return ext == "DOC" || ext == "DOCX";
    case kExcel: return ext == "XLS" || ext == "XLSX";
    case kPdf: return ext == "PDF";
    case kHtml: return ext == "HTM" || ext == "HTML" || ext == "MHT";
    case kAnyFile: return true;
    default: return false;
    }
}

// An empty text does not mean acceptance: photo kinds and kTextPage get no message although
// AcceptsExtension refuses them.
const char* RefusalMessage(unsigned char kind)
{
    switch (kind) {
    case kWord: return "Vkládaná příloha musí být typu DOC.";
    case kExcel: return "Vkládaná příloha musí být typu XLS.";
    case kPdf: return "Vkládaná příloha musí být typu PDF.";
    case kHtml: return "Vkládaná příloha musí být typu HTML.";
    default: return "";
    }
}

bool PagesValid(std::int64_t pages) { return pages >= 1; }

// The order matters: folders are cut first, then characters dropped, then the ends trimmed, since
// dropping a control character can bring a dot to the front. The name "dir/..foto: 1.jpg. " ends
// as "foto 1.jpg".
TKaString SafeBareName(const TKaString& stored)
{
    std::string name = stored.c_str();
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    std::string clean;
    // The bytes are read as unsigned so that those of UTF-8 letters, 0x80 and above, pass the 0x20
    // test; as signed values they would be negative and be dropped. The colon goes because Windows
    // uses it for drives and file streams.
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7F && c != ':')
            clean += static_cast<char>(c);
    // Leading dots would make a hidden file or a ".." step.
    std::size_t start = clean.find_first_not_of(". ");
    // A name of nothing but dots and spaces has no start, and substr with npos would throw, so it
    // becomes empty and gets the fallback name below.
    clean = start == std::string::npos ? std::string() : clean.substr(start);
    // Windows drops trailing dots and spaces itself, so a file would otherwise be created under
    // another name than the one returned. The loop also clears mixtures of both.
    while (!clean.empty() && (clean.back() == ' ' || clean.back() == '.'))
        clean.pop_back();
    if (clean.empty())
        clean = "priloha";
    // The file system takes 255 bytes of UTF-8, where a Czech letter is two.
    return TKaString(FitFileName(clean).c_str());
}

// Expects a name without folders, as a dot in a folder would be taken for the extension's. A name
// without a dot gets the number at its end: "scan", page 2, gives "scan3". The fitting comes last
// because the number lengthens the name.
TKaString TiffPageName(const TKaString& bareName, int page)
{
    const std::string n = bareName.c_str();
    const std::size_t dot = n.find_last_of('.');
    const std::string stem = dot == std::string::npos ? n : n.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : n.substr(dot);
    return TKaString(FitFileName(stem + std::to_string(page + 1) + ext).c_str());
}

TKaString JpegName(const TKaString& bareName)
{
    const std::string n = bareName.c_str();
    const std::size_t dot = n.find_last_of('.');
    // Only the part after the last dot is replaced: "a.b.png" becomes "a.b.jpg", and "foto"
    // becomes "foto.jpg".
    return TKaString(FitFileName((dot == std::string::npos ? n : n.substr(0, dot)) + ".jpg").c_str());
}

}  // namespace qzpodklady
