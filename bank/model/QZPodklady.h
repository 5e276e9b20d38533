// The rules of the estimate's documents and attachments ("Podklady"): the
// sheet kinds, the counts an entry carries after its dialog closes, the lines
// of the documents list and the total size of the embedded files, the fitting
// of a photograph into its field and the safe names of embedded files written
// out for a viewer or an editor.  Headless, so the pages, the output view and
// the tests share one reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Kalix/core/Kastring.h"

class TKaDataObject;

namespace qzpodklady {

// Attachment kinds ("Druh podkladu").
enum : unsigned char {
    kWord = 20,
    kExcel = 21,
    kPdf = 22,
    kAnyFile = 23,
    kHtml = 24,
    kTextPage = 30,
    kNoKind = 255,
};

// The recommended maximum of all embedded files (4 MiB).
constexpr std::uint32_t kRecommendedSize = 4194304u;

// Kinds 20 to 24 and 30 are documents; every other kind is a photo sheet.
bool IsDocumentKind(unsigned char kind);
// The document kinds whose embedded file may be handed to a viewer.
bool MayOpenExternally(unsigned char kind);
// Number of the last file ("SouborN") that a photo layout uses: kind 2 -> 2,
// 3 and 5 -> 3, 6 -> 4, 7 -> 5, 8 -> 6, 9 -> 8; 1 for every other kind.
int LastFileOfKind(unsigned char kind);
// Tab caption of a kind; empty for a kind the dialog does not know.
const char* TabCaptionOfKind(unsigned char kind);
// The photo layout the quick insert wizard takes for n files (0 for none).
unsigned char WizardKind(std::size_t files);

// Picture size of a photo layout's field i (1-based) in whole centimetres;
// false for a field the layout does not have.
bool FieldSizeCm(unsigned char kind, int field, int& widthCm, int& heightCm);
// Pixels of a field at the given resolution: cm * dpi / 2.54, truncated.
int FieldPixels(int cm, int dpi);
// The size a width x height picture is reduced to so that it fits into
// maxWidth x maxHeight keeping its proportions: the limiting side equals the
// field, the other is computed in integers (truncated, at least 1).  A
// picture that already fits keeps its size; nothing is ever enlarged.
void FitInto(int width, int height, int maxWidth, int maxHeight, int& outWidth, int& outHeight);

// "Počet stran", "Počet stran foto" and "Počet souboru" of the entry over
// its sheets (only what differs is written).
void ComputeEntryCounts(TKaDataObject* entry);
// Opening an entry in the attachment dialog: the sheets that get a tab, in
// order; a sheet without kind (255) gets none.
std::vector<TKaDataObject*> SheetsWithTabs(TKaDataObject* entry);
// Closing the dialog: the removed sheets leave "Soubory" and are deleted (the
// others keep their order), then the counts are computed (an entry that is
// no attachment counts no pages). Answers whether the entry changed.
bool CloseEntry(TKaDataObject* entry, const std::vector<TKaDataObject*>& removed);
// Size in bytes of every embedded file of every sheet of every document.
std::uint64_t DocumentsSize(TKaDataObject* podklady);
// Recomputes "Podklady size" (saturated at the Dword's maximum; written only
// when it differs); returns it.
std::uint32_t UpdateDocumentsSize(TKaDataObject* podklady);

// One line of the documents list.
struct ListLine {
    TKaString caption;     // "1."
    int imageIndex = -1;   // 3 when "Podklad"
    int stateIndex = -1;   // 4 when "Příloha"
    TKaString name;        // "Text"
    TKaString pages;       // "Počet stran" or empty
    TKaString electronic;  // "ano" / "ne"
};
// The line of element index (0-based).  The pages column shows an
// attachment's "Počet stran"; with refresh set, only when it is not 0.
// Nothing is written.
ListLine LineOf(TKaDataObject* entry, int index, bool refresh);

// File kinds of the document frames.
// The extension: the text after the last ".", in upper case (empty without one).
TKaString ExtensionOf(const TKaString& path);
// Whether a document frame of the kind accepts the path's extension.
bool AcceptsExtension(unsigned char kind, const TKaString& path);
// Message refusing a wrong file type; empty for the any-file kind.
const char* RefusalMessage(unsigned char kind);
// Page count rule of the document frames.
extern const char* const kPagesMessage;  // "Počet stran přílohy musí být nejméně 1."
bool PagesValid(std::int64_t pages);

// A stored file name reduced to a bare name safe to create in a private
// folder: no folder parts, no "..", no control characters; empty or dotted
// names become "priloha".
TKaString SafeBareName(const TKaString& stored);
// Name of page i (0-based) of a multi-page TIFF: scan.tif -> scan1.tif.
TKaString TiffPageName(const TKaString& bareName, int page);
// A photograph's stored name: its extension replaced by ".jpg".
TKaString JpegName(const TKaString& bareName);

// The four quick names of the attachment dialog.
extern const char* const kQuickNames[4];

}  // namespace qzpodklady
