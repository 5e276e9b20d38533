/*
 * Builds the attachment page for one embedded file, taking captions and the dialog filter from a
 * constant table by the frame's kind code. The file lives in the bound sheet's item "Soubor1";
 * opening, printing, saving and the size label fetch it from there anew, so the frame keeps no
 * copy of its own. ChooseFile puts a new file into the sheet first and then refreshes the path and
 * the label from it. The small subclasses fix only the kind and the component name, and
 * CreateDocumentFrame picks among them.
 */
#include "bank/pages/FQZDocumentFrame.h"

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kastream.h"
#include "bank/model/QZPodklady.h"
#include "bank/pages/FotoLayouts.h"
#include "bank/pages/QZDocumentFiles.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/ShellOpen.h"

using kacontrols::Make;

namespace {

// A row ties a kind code to its frame name, the path label, the captions of the first and second
// button, and the open dialog's filter written as "text|mask" pairs.
struct DocumentKind {
    unsigned char kind;
    const char* name;
    const char* pathLabel;
    const char* open;
    const char* second;
    const char* filter;
};

const DocumentKind kDocumentKinds[] = {
    {qzpodklady::kWord, "FQZWordFrame", "Soubor MS Word:", "Otevřít externě (MS Word)", "Tisk přílohy (MS Word)",
     "Dokumenty MS Word *.doc|*.doc|Dokumenty MS Word *.docx|*.docx"},
    {qzpodklady::kExcel, "FQZExcelFrame", "Soubor MS Excel:", "Otevřít externě (MS Excel)", "Tisk přílohy (MS Excel)",
     "Dokumenty MS Excel *.xls|*.xls|Dokumenty MS Excel *.xlsx|*.xlsx"},
    {qzpodklady::kPdf, "FQZPDFFrame", "Soubor PDF:", "Otevřít externě (Adobe)", "Tisk přílohy (Adobe)",
     "Dokument ve formátu PDF|*.pdf"},
    {qzpodklady::kHtml, "FQZHTMLFrame", "Soubor HTML:", "Otevřít externě", "Tisk přílohy",
     "Webová stránka HTML|*.html|Webová stránka HTM|*.htm|Webový archiv MHT|*.mht"},
    {qzpodklady::kAnyFile, "FQZAnyFileFrame", "Soubor:", "Otevřít externě", "Uložit přílohu",
     "Dokumenty MS Word|*.doc"},
};

// Searches the table from the top and gives null for a code that has no row, so callers must have
// a fallback ready.
const DocumentKind* KindOf(unsigned char kind)
{
    for (const DocumentKind& k : kDocumentKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// The item's type is tested before it is read, so a null sheet or a sheet without a file gives
// null. Callers here only borrow the result and do not free it.
TKaFile* EmbeddedFile(TKaDataObject* sheet)
{
    return sheet && sheet->TestData("Soubor1") == DT_FILE ? sheet->GetFile("Soubor1") : nullptr;
}

}  // namespace

// A Kind without a table row still gives a frame, with general captions and an empty filter;
// CreateDocumentFrame does not make one.
TFQZDocumentFrame::TFQZDocumentFrame(TComponent* AOwner, unsigned char Kind) : TKaMainFrame(AOwner), FKind(Kind)
{
    const DocumentKind* k = KindOf(Kind);
    SetBounds(0, 0, 660, 200);
    KaLabel1 = Make<TKaLabel>(this, this, "KaLabel1", 8, 19, 120, 18);
    KaLabel1->SetCaption(k ? k->pathLabel : "Soubor:");
    KaStringEdit1 = Make<TKaStringEdit>(this, this, "KaStringEdit1", 130, 16, 510, 21);
    KaStringEdit1->SetReference("Popis1");
    // The path is shown but not typed: a new one comes through ChooseFile.
    KaStringEdit1->SetEnabled(false);
    KaLabel3 = Make<TKaLabel>(this, this, "KaLabel3", 130, 42, 510, 18);
    KaLabel2 = Make<TKaLabel>(this, this, "KaLabel2", 8, 71, 120, 18);
    KaLabel2->SetCaption("Počet stran:");
    KaIntEdit1 = Make<TKaIntEdit>(this, this, "KaIntEdit1", 130, 68, 80, 21);
    KaIntEdit1->SetIntType(itDWord);
    KaIntEdit1->SetReference("Počet stran");
    KaIntEdit1->OnValidate = [this](TObject* s, int v, TKaString& m, bool& r) { KaIntEdit1Validate(s, v, m, r); };

    KaButton1 = Make<TKaButton>(this, this, "KaButton1", 8, 104, 210, 28);
    KaButton1->SetCaption(k ? k->open : "Otevřít externě");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaButton2 = Make<TKaButton>(this, this, "KaButton2", 226, 104, 210, 28);
    KaButton2->SetCaption(k ? k->second : "Tisk přílohy");
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };
    KaButton3 = Make<TKaButton>(this, this, "KaButton3", 444, 104, 196, 28);
    KaButton3->SetCaption("Změnit soubor");
    KaButton3->OnClick = [this](TObject* s) { KaButton3Click(s); };

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetName("OpenDialog1");
    OpenDialog1->Filter = k ? k->filter : "";
    OpenDialog1->Options << ofFileMustExist << ofPathMustExist;

    // Cuts the button set down to what the kind can do. A PDF falls to the default and keeps both
    // buttons as built above.
    switch (Kind) {
    case qzpodklady::kWord:
    case qzpodklady::kExcel:
        // The desktop has no print command for office documents.
        KaButton2->SetEnabled(false);
        break;
    case qzpodklady::kHtml:
        KaButton2->SetVisible(false);
        break;
    case qzpodklady::kAnyFile:
        // A file of any type is never started: it is only saved.
        KaButton1->SetVisible(false);
        // Takes the place of the hidden open button, moving from 226 to 8.
        KaButton2->SetLeft(8);
        // This is the only kind that creates a save dialog, which is why KaButton2Click tests the
        // pointer before using it.
        SaveDialog1 = new TSaveDialog(this);
        SaveDialog1->SetName("SaveDialog1");
        SaveDialog1->Title = "Uložit soubor";
        SaveDialog1->Options << ofOverwritePrompt;
        break;
    default:
        break;
    }
}

// The argument is not used; each update just refreshes the label of the embedded file.
void TFQZDocumentFrame::UpdateFrame(Byte) { ShowEmbedded(); }

void TFQZDocumentFrame::ShowEmbedded()
{
    const TKaFile* file = EmbeddedFile(DataObject());
    // A missing file and one of zero bytes are shown alike, as no file.
    if (!file || file->GetSize() == 0) {
        KaLabel3->SetCaption("Vložený soubor: žádný");
        return;
    }
    const std::uint32_t size = file->GetSize();
    AnsiString text = "Vložený soubor: ";
    text += AnsiString(qzpodklady::SafeBareName(TKaString(file->GetFileName())).c_str());
    // Kilobytes are rounded up: 1023 bytes show as "1023 B", 1024 as "1 kB", and 1025 as "2 kB",
    // since (1025 + 1023) / 1024 is 2.
    text += size >= 1024 ? AnsiString::Format(" (%u kB)", (size + 1023) / 1024) : AnsiString::Format(" (%u B)", size);
    KaLabel3->SetCaption(text);
}

bool TFQZDocumentFrame::ChooseFile()
{
    if (!OpenDialog1->Execute())
        return false;
    // Without a bound sheet the loading step is run first, and DataObject is asked again
    // afterwards because the step may have supplied one.
    if (!DataObject())
        LoadingStep();
    TKaDataObject* sheet = DataObject();
    if (!sheet) {
        // Unbound: the edit only shows the path.
        if (qzpodklady::AcceptsExtension(FKind, TKaString(OpenDialog1->FileName)))
            KaStringEdit1->SetText(OpenDialog1->FileName);
        return false;
    }
    // A file that is not taken leaves the path, the label and the edit state as they were.
    if (!qzdocs::TakeDocumentFile(sheet, FKind, OpenDialog1->FileName))
        return false;
    // Reached only once the sheet holds the new file: the edit is announced, then the path box
    // reads "Popis1" back and the label shows the new name and size.
    NotifyEdit(this);
    KaStringEdit1->GetData();
    ShowEmbedded();
    return true;
}

void TFQZDocumentFrame::KaButton1Click(TObject*)
{
    const TKaFile* file = EmbeddedFile(DataObject());
    if (!file || file->GetSize() == 0)
        return;
    // The opener's answer is awaited with the windows taking input: the
    // sheet may be gone by then, so nothing of it is used afterwards.
    const unsigned char kind = FKind;
    // A failed start is reported only for kinds that may be opened externally; for the others a
    // false result passes silently. The test uses the local copy of the kind, not the frame's
    // field.
    try {
        if (!fotolayout::OpenEmbeddedDocument(file, kind) && qzpodklady::MayOpenExternally(kind))
            KaMessageBox("Přílohu nelze otevřít: program pro otevírání dokumentů (xdg-open) se nepodařilo spustit.",
                         "Chyba", KaBox::Ok | KaBox::IconError);
    } catch (const Exception& e) {
        KaMessageBox(TKaString(e.Message), "Chyba", KaBox::Ok | KaBox::IconError);
    }
}

void TFQZDocumentFrame::KaButton2Click(TObject*)
{
    const TKaFile* file = EmbeddedFile(DataObject());
    // Saving needs only that a file exists, so one of zero bytes can be saved too, while printing
    // below asks for a size above zero.
    if (FKind == qzpodklady::kAnyFile) {
        if (!file || !SaveDialog1)
            return;
        SaveDialog1->InitialDir = AnsiString(GetExeDir().c_str());
        // The stored name, reduced to a bare file name, is just the suggestion; the copy goes to
        // whatever FileName holds after the dialog.
        SaveDialog1->FileName = AnsiString(qzpodklady::SafeBareName(TKaString(file->GetFileName())).c_str());
        if (!SaveDialog1->Execute())
            return;
        try {
            qzdocs::SaveEmbeddedCopy(file, SaveDialog1->FileName);
        } catch (const Exception& e) {
            KaMessageBox(TKaString(e.Message), "Chyba", KaBox::Ok | KaBox::IconError);
        }
        return;
    }
    // Only a PDF goes to the printer; office documents have no print command.
    if (FKind != qzpodklady::kPdf || !file || file->GetSize() == 0)
        return;
    try {
        // The print command takes a path, so the embedded file must be written to disk before
        // ShellPrint is called. An exception from choosing the path or writing the copy ends in
        // the message box below, and nothing is printed.
        const AnsiString path = fotolayout::PrivateCopyPath(file);
        file->SaveFile(TKaString(path));
        if (!ShellPrint(path))
            KaMessageBox("Přílohu nelze vytisknout: tiskový program lp se nepodařilo spustit.", "Chyba",
                         KaBox::Ok | KaBox::IconError);
    } catch (const Exception& e) {
        KaMessageBox(TKaString(e.Message), "Chyba", KaBox::Ok | KaBox::IconError);
    }
}

void TFQZDocumentFrame::KaButton3Click(TObject*) { ChooseFile(); }

// The message is set only on refusal; an accepted count leaves Message untouched.
void TFQZDocumentFrame::KaIntEdit1Validate(TObject*, int Value, TKaString& Message, bool& Result)
{
    Result = qzpodklady::PagesValid(Value);
    if (!Result)
        Message = qzpodklady::kPagesMessage;
}

TFQZWordFrame::TFQZWordFrame(TComponent* AOwner) : TFQZDocumentFrame(AOwner, qzpodklady::kWord) { SetName("FQZWordFrame"); }
TFQZExcelFrame::TFQZExcelFrame(TComponent* AOwner) : TFQZDocumentFrame(AOwner, qzpodklady::kExcel)
{
    SetName("FQZExcelFrame");
}
TFQZPDFFrame::TFQZPDFFrame(TComponent* AOwner) : TFQZDocumentFrame(AOwner, qzpodklady::kPdf) { SetName("FQZPDFFrame"); }
TFQZHTMLFrame::TFQZHTMLFrame(TComponent* AOwner) : TFQZDocumentFrame(AOwner, qzpodklady::kHtml) { SetName("FQZHTMLFrame"); }
TFQZAnyFileFrame::TFQZAnyFileFrame(TComponent* AOwner) : TFQZDocumentFrame(AOwner, qzpodklady::kAnyFile)
{
    SetName("FQZAnyFileFrame");
}

// Each kind gets its own subclass, so the component is named after it. Callers must expect null
// for any other code.
TFQZDocumentFrame* CreateDocumentFrame(TComponent* Owner, unsigned char Kind)
{
    switch (Kind) {
    case qzpodklady::kWord: return CreateComponent<TFQZWordFrame>(Owner);
    case qzpodklady::kExcel: return CreateComponent<TFQZExcelFrame>(Owner);
    case qzpodklady::kPdf: return CreateComponent<TFQZPDFFrame>(Owner);
    case qzpodklady::kHtml: return CreateComponent<TFQZHTMLFrame>(Owner);
    case qzpodklady::kAnyFile: return CreateComponent<TFQZAnyFileFrame>(Owner);
    default: return nullptr;
    }
}

// Gives an empty string, not null, for an unknown kind, so the result can be used as text
// directly.
const char* DocumentFrameName(unsigned char Kind)
{
    const DocumentKind* k = KindOf(Kind);
    return k ? k->name : "";
}
