// The main window's document and window commands.
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaCommandHold.h"
#include "Kalix/controls/MessageWindow.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/MDI.h"
#include "shell/AutoSave.h"
#include "shell/FCreateFileDialog.h"
#include "shell/FMainWindow.h"
#include "shell/Shutdown.h"
#include "shell/RecoveryCopies.h"
#include "shell/ShellToolButton.h"
#include "shell/ShellOptions.h"
#include "Kalix/lists/KaActiveControl.h"

namespace {

constexpr int MRU_TAG = 125911879;

// The folder part of a path: everything before the last "\", "/" or ":";
// a trailing separator is dropped unless it follows ":" or another
// separator.
TKaString folderOf(const TKaString& path)
{
    std::int64_t cut = -1;
    for (std::uint32_t i = 0; i < path.Length(); ++i) {
        const char c = path[i];
        if (c == '\\' || c == '/' || c == ':')
            cut = i;
    }
    if (cut < 0)
        return TKaString();
    TKaString dir(path);
    const char at = path[static_cast<std::uint32_t>(cut)];
    if (at == ':') {
        dir.Cut(static_cast<std::uint32_t>(cut + 1));
        return dir;
    }
    const bool keep = cut > 0 && (path[static_cast<std::uint32_t>(cut - 1)] == ':' ||
                                  path[static_cast<std::uint32_t>(cut - 1)] == '\\' ||
                                  path[static_cast<std::uint32_t>(cut - 1)] == '/');
    dir.Cut(static_cast<std::uint32_t>(keep || cut == 0 ? cut + 1 : cut));
    return dir;
}

// The wait window of a save, for the life of the object.
class SaveWait {
public:
    explicit SaveWait(const TKaString& text)
    {
        if (KaDocumentUI().BeginWait)
            KaDocumentUI().BeginWait(text);
    }
    ~SaveWait()
    {
        try {
            if (KaDocumentUI().EndWait)
                KaDocumentUI().EndWait();
        } catch (...) {
        }
    }
};

// Writes the document with the auto-save timer stopped; the timer runs
// again however the write ends.
void writeDocument(TKaDocument* doc, const TKaString& name)
{
    WaitForAutoSave();
    TTimer* timer = FMainWindow ? FMainWindow->Timer : nullptr;
    const bool wasEnabled = timer && timer->Enabled();
    if (timer)
        timer->SetEnabled(false);
    struct Restart {
        TTimer* timer;
        bool on;
        ~Restart()
        {
            if (timer && on)
                timer->SetEnabled(true);
        }
    } restart{timer, wasEnabled};
    // Saved tells afterwards whether the write succeeded (the document
    // layer has reported a failure itself).
    doc->Saved = false;
    doc->WriteToFile(name);
    if (doc->Saved && KalixBasedApplication) {
        KalixBasedApplication->AddMRUItem(doc->FileName);
        RecordRecentlyUsedList();
    }
    // A saved document's recovery copies would bring an older state back.
    if (doc->Saved) {
        NoteOwnFileWritten(doc);
        DropRecoveryCopies(doc);
    }
}

bool kindAvailable(const char* className)
{
    ClassRecord* r = TKaClass::FindClass(className);
    return r && r->create;
}

TKaDocument* createKind(const char* className)
{
    TKaBasic* created = TKaClass(className).CreateInstance();
    auto* doc = dynamic_cast<TKaDocument*>(created);
    if (!doc)
        delete created;
    return doc;
}

// A kind's extension without its "*." ("rtf" of "*.rtf").
std::string bareExtension(TKaDocument* doc)
{
    const TKaString e = doc->GetExtension();
    std::string s(e.c_str(), e.Length());
    const std::size_t dot = s.find_last_of('.');
    return dot == std::string::npos ? s : s.substr(dot + 1);
}

// A menu caption shows "&" as it is.
TKaString menuText(const TKaString& text)
{
    TKaString out;
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        out += text[i];
        if (text[i] == '&')
            out += '&';
    }
    return out;
}

// The caption of a recently used file: its name, and where another entry
// has the same name, the folder that tells them apart (the folder's own
// name, or its whole path when that is the same too).
TKaString mruCaption(const TKaString& path, const std::vector<TKaString>& all)
{
    const TKaString name = GetName(path);
    const TKaString folder = folderOf(path);
    bool sameName = false, sameFolderName = false;
    for (const TKaString& other : all) {
        if (other == path || GetName(other) != name)
            continue;
        sameName = true;
        sameFolderName = sameFolderName || GetName(folderOf(other)) == GetName(folder);
    }
    if (!sameName)
        return menuText(name);
    const TKaString where = sameFolderName || GetName(folder).IsEmpty() ? folder : GetName(folder);
    return menuText(name + " (" + where + ")");
}

}  // namespace

bool TFMainWindow::NameNewDocument(AnsiString& path, bool& named, const char* extension)
{
    named = false;
    IShellOptions& options = ShellOptions();
    if (!(options.GetBool("Program", "Auto save") && options.GetBool("Program", "Required name")))
        return true;
    std::unique_ptr<TFCreateFileDialog> dialog(CreateComponent<TFCreateFileDialog>(static_cast<TComponent*>(nullptr)));
    dialog->ResultPath = &path;
    if (extension && *extension)
        dialog->Extension = extension;
    if (dialog->Execute() != mrOk)
        return false;
    dialog.reset();
    const TKaString dir = folderOf(TKaString(path.c_str()));
    // The default folder is made on its first use.
    if (dir.IsEmpty() || !PrepareDocumentFolder(dir)) {
        KaMessageBox("Neplatná cesta souboru!", "Upozornění", KaBox::IconInformation);
        return false;
    }
    named = true;
    return true;
}

void TFMainWindow::ShowNewDocument(TKaDocument* doc)
{
    if (!doc || !doc->Window)
        return;
    if (KalixBasedApplication) {
        KalixBasedApplication->InsertDocWnd(doc->Window, doc);
        KalixBasedApplication->ChangeActiveWnd(doc->Window);
    }
    KaSetWindowCaption(doc->Window, doc->GetWindowCaption());
    KaShowWindow(doc->Window);
}

void TFMainWindow::NewEstimate(bool clearLog)
{
    IShellOptions& options = ShellOptions();
    // Only a log that is kept is started anew.
    if (clearLog && options.GetBool("Program", "Enable LOG")) {
        const TKaString log = options.GetString("Program", "LOG file");
        try {
            if (!log.IsEmpty())
                RemoveFile(log);
        } catch (...) {
        }
    }
    AnsiString path;
    bool named = false;
    if (!NameNewDocument(path, named))
        return;
    TKaCommandHold hold;
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    // A new estimate is born computed, as a read one is.
    review->ComputeDerived();
    review->Window = review->CreateWindow();
    if (!review->Window)
        return;
    TKaReview* doc = review.release();
    ShowNewDocument(doc);
    if (named) {
        doc->WriteToFile(TKaString(path.c_str()));
        if (KalixBasedApplication) {
            KalixBasedApplication->AddMRUItem(TKaString(path.c_str()));
            RecordRecentlyUsedList();
        }
        KaSetWindowCaption(doc->Window, doc->GetWindowCaption());
    }
}

void TFMainWindow::BNewQZClick(TObject*) { NewEstimate(true); }

void TFMainWindow::BNewDocClick(TObject*)
{
    if (!kindAvailable("TKaTextDocument"))
        return;
    std::unique_ptr<TKaDocument> doc(createKind("TKaTextDocument"));
    if (!doc)
        return;
    // The file takes the text document's own extension: "Otevřít" reads a
    // ".pos" as an estimate.
    AnsiString path;
    bool named = false;
    if (!NameNewDocument(path, named, bareExtension(doc.get()).c_str()))
        return;
    TKaCommandHold hold;
    doc->Window = doc->CreateWindow();
    if (!doc->Window)
        return;
    TKaDocument* d = doc.release();
    ShowNewDocument(d);
    if (named) {
        d->WriteToFile(TKaString(path.c_str()));
        if (KalixBasedApplication) {
            KalixBasedApplication->AddMRUItem(TKaString(path.c_str()));
            RecordRecentlyUsedList();
        }
        KaSetWindowCaption(d->Window, d->GetWindowCaption());
    }
}

void TFMainWindow::New(TObject*)
{
    auto review = std::make_unique<TKaReview>(GetDecreeReviewType(10));
    review->Window = review->CreateWindow();
    if (!review->Window)
        return;
    ShowNewDocument(review.release());
}

void TFMainWindow::FotoEditor1Click(TObject*)
{
    std::unique_ptr<TKaDocument> doc(createKind("TKaFotoDocument"));
    if (!doc)
        return;
    doc->Window = doc->CreateWindow();
    if (!doc->Window)
        return;
    ShowNewDocument(doc.release());
}

void TFMainWindow::Open(TObject*)
{
    OpenDialog1->Title = "Otevřít soubor";
    const TKaString openFolder = ShellOptions().GetString("Adresar", "Adresar open");
    PrepareDocumentFolder(openFolder);
    OpenDialog1->InitialDir = AnsiString(openFolder.c_str());
    OpenDialog1->FileName = "";
    OpenDialog1->DefaultExt = "POS";
    OpenDialog1->Options = TOpenOptions() << ofEnableSizing;
    OpenDialog1->Filter = TKaAppStatus::GetDocFilter();
    // The open holds the program until the window is shown.
    TKaCommandHold hold;
    if (OpenDialog1->Execute()) {
        const TKaString file(OpenDialog1->FileName.c_str());
        const int row = OpenDialog1->FilterIndex;
        std::unique_ptr<TKaDocument> doc;
        if (row == 1 || row == 4)
            doc = std::make_unique<TKaReview>();
        else if (row == 2)
            doc.reset(createKind("TKaTextDocument"));
        else if (row == 3)
            doc.reset(createKind("TKaFotoDocument"));
        if (doc) {
            TKaDocument* d = doc.get();
            d->ReadFromFile(file);
            bool registered = false;
            if (KalixBasedApplication)
                for (TKaDocument* open : KalixBasedApplication->GetDocuments())
                    registered = registered || open == d;
            if (!registered)
                return;  // already open, or not read: the document layer has said why
            doc.release();
            if (row == 4) {
                d->ReadOnly = true;
                d->CloseStream();
                if (d->Window)
                    KaSetWindowCaption(d->Window, d->GetWindowCaption());
                KaMessageBox("Otevíráte záložní kopii!\n\n U záložní kopie se neprovádí automatické ukládání "
                             "odhadu a nejde běžným způsobem uložit.\n\nPro korektní uložení souboru použijte "
                             "funkci \"Uložit jako\" z menu Soubor.",
                             "Upozornění!", KaBox::IconWarning);
            }
        }
    }
    // A document just opened is shown, not edited: reading it computed what
    // it derives, and closing it unedited asks nothing.
    if (Globals && Globals->OnDataRefresh)
        Globals->OnDataRefresh(this);
}

void TFMainWindow::Save(TObject*)
{
    TKaCommandHold hold;
    TKaForm* active = KalixBasedApplication ? KalixBasedApplication->GetActiveWindow() : nullptr;
    CommitActiveControl(active);
    TKaDocument* doc = KalixBasedApplication ? KalixBasedApplication->GetActiveDocument() : nullptr;
    if (!doc)
        return;
    if (doc->ReadOnly) {
        KalixBasedApplication->MessageBoxA(TKaString("Soubor je otevřen pouze pro čtení,\r\n") +
                                               "proto jej nelze uložit pod stejným názvem.\r\n" +
                                               "Pro uložení zvolte nabídku \"Uložit jako\".\r\n",
                                           "Upozornění", KaBox::IconInformation);
        return;
    }
    SaveDocument(doc);
}

void TFMainWindow::SaveAs(TObject*)
{
    TKaCommandHold hold;
    TKaForm* active = KalixBasedApplication ? KalixBasedApplication->GetActiveWindow() : nullptr;
    CommitActiveControl(active);
    TKaDocument* doc = KalixBasedApplication ? KalixBasedApplication->GetActiveDocument() : nullptr;
    if (!doc) {
        KaMessageBox("Soubor nelze uložit protože není aktivní žádný dokument.", "Upozornění",
                     KaBox::IconInformation);
        return;
    }
    SaveDocumentAs(doc);
}

bool TFMainWindow::SaveDocument(TKaDocument* doc)
{
    if (!doc)
        return false;
    // Nothing of the document goes while it is written: its window's close
    // and the program's wait until the save has ended.
    TKaCommandHold hold;
    if (doc->FileName.IsEmpty() || !doc->IsFileNameConfirmed())
        return SaveDocumentAs(doc);
    // One of two windows of one file come back after a crash: the other
    // may have written the file since.
    if (!ConfirmOwnFileOverwrite(doc, doc->FileName))
        return false;
    {
        SaveWait wait("Probíhá ukládání posudku ...");
        writeDocument(doc, TKaString());
    }
    if (doc->Window)
        KaSetWindowCaption(doc->Window, doc->GetWindowCaption());
    // A failed write is no save: a closing window stays open.
    return doc->Saved;
}

bool TFMainWindow::SaveDocumentAs(TKaDocument* doc)
{
    if (!doc)
        return false;
    TKaCommandHold hold;
    TSaveDialog own(nullptr);
    TSaveDialog* dialog = FMainWindow ? FMainWindow->SaveDialog1 : &own;
    dialog->Title = AnsiString("Uložit ") + AnsiString(doc->GetTitle().c_str());
    dialog->DefaultExt = AnsiString(doc->GetExtension().c_str());
    // A document that has a file (an estimate reopened after a crash too)
    // is offered where it lies, under its own name: Enter saves it over
    // the file it came from, not beside the options' folder. An unnamed
    // one starts in the options' folder.
    const TKaString ownFolder = folderOf(doc->FileName);
    if (!doc->FileName.IsEmpty() && !ownFolder.IsEmpty() && DirExist(ownFolder)) {
        dialog->InitialDir = AnsiString(ownFolder.c_str());
        // The extension goes only where the dialog puts the same one back.
        const TKaString ext = GetExtension(GetName(doc->FileName));
        const bool own = !ext.IsEmpty() && std::string(ext.c_str(), ext.Length()) ==
                                               DefaultSuffixOf(dialog->DefaultExt, AnsiString(doc->GetFilter().c_str()), 1).str();
        // A backup copy ("RD Ostrava.bak") is offered as the document it
        // keeps ("RD Ostrava" and the kind's extension, beside it): a save
        // over the copy itself would leave the document where it was.
        const bool backupCopy = TKaDocument::BackupNameOf(doc->FileName) == doc->FileName;
        dialog->FileName = AnsiString((own || backupCopy ? TrimExtension(doc->FileName) : doc->FileName).c_str());
    } else {
        const TKaString saveFolder = ShellOptions().GetString("Adresar", "Adresar");
        PrepareDocumentFolder(saveFolder);
        dialog->InitialDir = AnsiString(saveFolder.c_str());
        dialog->FileName = AnsiString(TrimExtension(GetName(doc->FileName)).c_str());
    }
    dialog->Filter = AnsiString(doc->GetFilter().c_str());
    dialog->FilterIndex = 1;
    // Saving a document over its own file is no overwriting: only another
    // file that exists is asked about (the dialog is shown again on No).
    const bool ownFile = !doc->FileName.IsEmpty() && FileExist(doc->FileName);
    dialog->Options = ownFile ? TOpenOptions() << ofEnableSizing : TOpenOptions() << ofOverwritePrompt << ofEnableSizing;
    for (;;) {
        if (!dialog->Execute())
            return false;
        const TKaString chosen(dialog->FileName.c_str());
        if (chosen == doc->FileName) {
            // Its own file is asked about only where another window of the
            // file (both came back after a crash) may have written it.
            if (ConfirmOwnFileOverwrite(doc, chosen))
                break;
            continue;
        }
        if (!ownFile || !FileExist(chosen))
            break;
        TKaString question;
        question.PrintF("Soubor %s již existuje, chcete jej opravdu přepsat?", chosen.c_str());
        if (KaMessageBox(question, "Upozornění", KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes)
            break;
    }
    const bool wasReadOnly = doc->ReadOnly;
    const TKaString previousName = doc->FileName;
    {
        SaveWait wait("Probíhá ukládání odhadu ...");
        // A copy opened read-only (a backup) becomes writable under its new
        // name once it is written there.
        if (wasReadOnly)
            doc->ReadOnly = false;
        writeDocument(doc, TKaString(dialog->FileName.c_str()));
        if (!doc->Saved && wasReadOnly && doc->FileName == previousName)
            doc->ReadOnly = true;
    }
    if (doc->Window)
        KaSetWindowCaption(doc->Window, doc->GetWindowCaption());
    return doc->Saved;
}

void TFMainWindow::BSouborClick(TObject*)
{
    int at = -1;
    for (int i = 0; i < BSoubor->Count(); ++i)
        if (BSoubor->Items(i) == MRUStarter)
            at = i + 1;
    if (at < 0)
        return;
    while (at < BSoubor->Count()) {
        TMenuItem* item = BSoubor->Items(at);
        if (item->Tag != MRU_TAG)
            break;
        BSoubor->Delete(at);
        delete item;
    }
    UpdateSaveCommands();
    if (!KalixBasedApplication)
        return;
    std::vector<TKaString> paths;
    for (int n = 0; n < KalixBasedApplication->MaxMRUItems; ++n) {
        const TKaString path = KalixBasedApplication->GetMRUItem(static_cast<unsigned>(n));
        if (!path.IsEmpty())
            paths.push_back(path);
    }
    int number = 0;
    for (const TKaString& path : paths) {
        auto* item = new TMenuItem(this);
        item->Caption = AnsiString(std::to_string(++number).c_str()) + ". " + AnsiString(mruCaption(path, paths).c_str());
        item->Hint = AnsiString(path.c_str());
        item->Visible = true;
        item->Enabled = true;
        item->Tag = MRU_TAG;
        item->OnClick = [this](TObject* s) { MRUItemClick(s); };
        BSoubor->Insert(at++, item);
    }
}

void TFMainWindow::UpdateSaveCommands()
{
    const bool document = KalixBasedApplication && KalixBasedApplication->GetActiveDocument();
    if (BSave)
        BSave->Enabled = document;
    // "Uložit jako" too has nothing to save without a document.
    if (BSaveAs)
        BSaveAs->Enabled = document;
    if (TSave)
        TSave->SetEnabled(document);
    // With no window left there is nothing to paste into, undo or colour:
    // the editing tools of the window that went go with it.
    const bool window = KalixBasedApplication && KalixBasedApplication->GetActiveWindow();
    if (!document && !window && BPaste && BUndo) {
        ActiveEditControl = nullptr;
        DisableEditCommands();
        DisableRichTextTools(this, Globals ? Globals->ActiveRichText.Get() : nullptr);
    }
}

void TFMainWindow::MRUItemClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item || !KalixBasedApplication || item->Hint.IsEmpty())
        return;
    TKaCommandHold hold;
    KalixBasedApplication->OpenDocument(TKaString(item->Hint.c_str()));
}

void TFMainWindow::EndClick(TObject*) { QueryCloseForm(); }

void TFMainWindow::Kaskada(TObject*)
{
    if (MDIClient)
        MDIClient->Cascade();
}

void TFMainWindow::Dlazdice(TObject*)
{
    if (MDIClient)
        MDIClient->Tile();
}

void TFMainWindow::Usporadat(TObject*)
{
    if (MDIClient)
        MDIClient->ArrangeIcons();
}

void TFMainWindow::Okno1Click(TObject*) { UpdateWindowMenu(this, Okno1); }

void TFMainWindow::AutoSave(TObject*) { RunAutoSave(this); }
