// The program itself, driven from inside: once its message loop runs it does
// as a user would what VESTORA_DRIVE names, on the estimate VESTORA_DRIVE_FILE
// (handed over as a later start hands a file over):
//   close      edits the estimate and closes its window by the close box;
//   object     opens the window of the estimate's first object;
//   objects    opens the windows of every object of its first alternative;
//   newhouse   a new review under the 2004 decree (K5 1.0) with a family
//              house valued as a family house, KP entered by hand, shown
//              in its window, and the house's window opened;
//   save       edits the estimate and saves it with F2 (a second estimate
//              VESTORA_DRIVE_FILE2, when given, is opened and edited first,
//              here and for save-display);
//   store      (edits the estimate when one is named,) opens the text
//              store's editor, chooses the first entry and types into it;
//   store-end  the same, then closes the main window by its close box;
//   katastr    edits the estimate; the cadastre verification window lists
//              a problem and waits for its OK;
//   relay      edits the estimate; a cadastre search waits for the relay of
//              the system configuration;
//   efiling    edits the estimate; an exchange with the e-filing service on
//              127.0.0.1, port VESTORA_DRIVE_PORT, waits for its answer;
//   sign       files a submission with the e-filing service on 127.0.0.1,
//              port VESTORA_DRIVE_PORT (trusted by the CA file
//              VESTORA_DRIVE_CA), signing with the PKCS#12 file
//              VESTORA_DRIVE_P12 (passphrase "heslo");
//   mail       edits the estimate; the mail form sends through the SMTP
//              server on 127.0.0.1, port VESTORA_DRIVE_PORT;
//   newdoc     a new text document with auto-save and names required: the
//              name typed is that of a file in VESTORA_DRIVE_DIR;
//   edit       (a start with the estimate on its command line) edits it;
//              with VESTORA_DRIVE_FILE, edits the estimate handed over;
//   shown      (a start with the estimate on its command line) notes the
//              caption of every document's window as "captions" does, once
//              the message loop runs;
//   captions   notes the caption of every document's window, one line
//              each ("caption: …");
//   save-killed  edits the estimate and saves it with F2; the process is
//              killed (SIGKILL) right after the step VESTORA_DRIVE_SAVE_STEP
//              of the file's writer (1: the new file written and flushed,
//              4: the old file made the backup, 5: the new file in place);
//   save-display  edits the estimate and saves it with F2; as the save
//              begins, the X server VESTORA_DRIVE_XPID is killed;
//   import     edits the estimate and, VESTORA_DRIVE_AFTER_MS later,
//              chooses the first import plug-in of the menu "Soubor" →
//              "Import" (the plug-in may block);
//   slow-writes  a slow disk: every file the program writes takes
//              VESTORA_DRIVE_WRITE_MS (3000 when unset) on the thread that
//              writes it; the estimate is edited, and a second one
//              (VESTORA_DRIVE_FILE2) opened and edited first. Nothing else
//              is done: the valuer (a walk on a display) acts;
//   save-ne    notes the captions as "captions" does, then "Uložit" (F2)
//              on the active document: a save dialog takes the name it
//              offers the first time and is cancelled after; every box
//              is answered "Ne" and noted ("answered Ne: …");
//   profile    opens "Editor profilů" and types into the first variant of
//              the first template, unsaved;
//   quick-insert  on the estimate's page "Podklady a přílohy", Enter on the
//              line of a new entry, "Fotodokumentace", then "Rychlé vkládání
//              obrázků" with every file of VESTORA_DRIVE_DIR (in the order of
//              their names), "Otevřít": the desktop asks the program to end
//              as the dialog hands the pictures over;
//   konec      a submission of this session waits in the e-filing register
//              for its state; "Konec" is chosen in the menu "Soubor". Every
//              box shown from then on is answered "Ano" once it is on the
//              screen, and the submissions window is closed once it shows.
// Every box still goes to the message log first; from the moment the step
// starts, the boxes stay on the screen and wait for an answer, so that a test
// can end the program while one waits. What happened is noted, one line each,
// in VESTORA_DRIVE_NOTES. An edit writes VESTORA_DRIVE_TEXT ("EDIT-DRIVEN"
// when none is given) into the estimate's number.
#include <algorithm>
#include <csignal>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <string>

#define main VestoraProgramMain
#include "apps/Vestora.cpp"
#undef main

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/lists/KaTreeView.h"
#include "Kalix/richtext/KaRichText.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TreeView.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/FileWriteHook.h"
#include "bank/services/FKatastr.h"
#include "bank/services/KatastrVerify.h"
#include "bank/services/Podatelna.h"
#include "bank/pages/FQZPodatelna.h"
#include "Kalix/core/Kalist.h"
#include "platform/vcl/MenuBar.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaStringEdit.h"
#include "shell/FCreateFileDialog.h"
#include "shell/FMailForm.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ShellOptions.h"
#include "shell/Ending.h"
#include "shell/SingleInstance.h"
#include "tools/FProfil.h"
#include "tools/FZasobnikEdit.h"
#include "bank/pages/FQZPrilohy.h"
#include "bank/pages/FQZPrilohyItem.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/Testing.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include <filesystem>
#include <vector>

namespace driven {

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

void Note(const std::string& line)
{
    const std::string path = Env("VESTORA_DRIVE_NOTES");
    if (path.empty())
        return;
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// The boxes: logged; on the screen once the step has started.
class TDriverUI : public TMessageBoxUI {
public:
    TMessageBoxUI* log = nullptr;
    TMessageBoxUI* screen = nullptr;
    bool armed = false;
    bool watching = false;
    bool answerNo = false;
    std::weak_ptr<int> window;
    int Show(const AnsiString& text, const AnsiString& caption, UINT flags) override
    {
        const int answer = log ? log->Show(text, caption, flags) : IDOK;
        if (answerNo) {
            std::string line = Cp1250ToUtf8(text.str());
            for (char& c : line)
                if (c == '\r' || c == '\n')
                    c = ' ';
            Note("answered Ne: " + line);
            return IDNO;
        }
        if (armed && screen && !EndingOnTerminationRequest()) {
            const int shown = screen->Show(text, caption, flags);
            // The code that asked goes on with its window: it must still be
            // there.
            if (watching)
                Note(window.expired() ? "window freed under its box" : "window alive after its box");
            return shown;
        }
        return answer;
    }
};
TDriverUI g_ui;

// The valuer who answers "Ano" to whatever box stands on the screen.
class TYesOnScreen : public TMessageBoxUI {
public:
    int Show(const AnsiString& text, const AnsiString&, UINT) override
    {
        std::string line = Cp1250ToUtf8(text.str());
        for (char& c : line)
            if (c == '\r' || c == '\n')
                c = ' ';
        Note("answered Ano: " + line);
        return IDYES;
    }
};
TYesOnScreen g_yes;

void (*g_ready)() = nullptr;
std::function<void(const TKaString&)> g_beginWait;
std::function<void()> g_endWait;
bool g_saving = false;
bool g_eventDuringSave = false;

TKaReview* ActiveReview()
{
    return KalixBasedApplication ? dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument()) : nullptr;
}

// An edit of the active estimate, as a page's field makes it.
bool EditActive()
{
    TKaReview* review = ActiveReview();
    if (!review)
        return false;
    const std::string text = Env("VESTORA_DRIVE_TEXT");
    review->ReviewData.SetString("Číslo odhadu", text.empty() ? "EDIT-DRIVEN" : Utf8ToCp1250(text).c_str());
    if (Globals && Globals->OnControlDataChanged)
        Globals->OnControlDataChanged(FMainWindow);
    return !review->Saved;
}

// The caption of every document's window, one line each.
void NoteCaptions()
{
    for (TKaDocument* doc : KalixBasedApplication->GetDocuments())
        if (doc->Window) {
            const TKaString caption = KaGetWindowCaption(doc->Window);
            Note("caption: " + Cp1250ToUtf8(std::string_view(caption.c_str(), caption.Length())));
        }
    Note("captions noted");
}

// A second estimate (VESTORA_DRIVE_FILE2), opened and edited with
// "EDIT-SECOND" in its number before the step's own edit; the first one is
// the active one again afterwards. Nothing without one.
void EditSecond()
{
    const std::string second = Env("VESTORA_DRIVE_FILE2");
    TKaReview* first = ActiveReview();
    if (second.empty() || !first)
        return;
    OpenMessageHandler(TKaString(Utf8ToCp1250(second).c_str()));
    TKaReview* review = ActiveReview();
    if (!review || review == first)
        return Note("second not opened");
    review->ReviewData.SetString("Číslo odhadu", "EDIT-SECOND");
    if (Globals && Globals->OnControlDataChanged)
        Globals->OnControlDataChanged(FMainWindow);
    Note(review->Saved ? "second not edited" : "second edited");
    KalixBasedApplication->ChangeActiveWnd(first->Window);
    first->Window->BringToFront();
}

void Step()
{
    const std::string what = Env("VESTORA_DRIVE");
    const std::string file = Env("VESTORA_DRIVE_FILE");
    if (!file.empty()) {
        OpenMessageHandler(TKaString(Utf8ToCp1250(file).c_str()));
        Note(ActiveReview() ? "opened" : "not opened");
        if (TKaReview* review = ActiveReview())
            Note("number: " + Cp1250ToUtf8(review->ReviewData.GetString("Číslo odhadu").c_str()));
    }
    g_ui.armed = true;
    if (what == "close") {
        if (!EditActive())
            return Note("no edit");
        TKaDocument* doc = KalixBasedApplication->GetActiveDocument();
        g_ui.window = doc->Window->AliveToken();
        g_ui.watching = true;
        Note("closing");
        doc->Window->Perform(WM_CLOSE, 0, 0);
        Note("closed");
    } else if (what == "save") {
        EditSecond();
        if (!EditActive())
            return Note("no edit");
        // The desktop asks the program to end as soon as the save has begun;
        // the note says whether messages were handled while it went on.
        KaDocumentUI().BeginWait = [](const TKaString& text) {
            if (g_beginWait)
                g_beginWait(text);
            if (!g_saving) {
                g_saving = true;
                Note("save begins");
                std::raise(SIGTERM);
            }
        };
        KaDocumentUI().EndWait = [] {
            // The wait window's end handles the messages that came meanwhile.
            if (g_endWait)
                g_endWait();
            if (g_saving && g_eventDuringSave)
                Note("messages handled during the save");
            g_saving = false;
        };
        TTimer* watch = new TTimer(Application);
        watch->SetInterval(1);
        watch->OnTimer = [](TObject*) {
            if (g_saving)
                g_eventDuringSave = true;
        };
        watch->SetEnabled(true);
        FMainWindow->BSave->Click();
        Note("saved");
    } else if (what == "save-killed") {
        if (!EditActive())
            return Note("no edit");
        static int killAt = 0;
        killAt = std::atoi(Env("VESTORA_DRIVE_SAVE_STEP").c_str());
        platform::SetSaveStepHook([](int step) {
            if (step == killAt)
                kill(getpid(), SIGKILL);
        });
        Note("save begins");
        FMainWindow->BSave->Click();
        Note("saved");
    } else if (what == "save-display") {
        EditSecond();
        if (!EditActive())
            return Note("no edit");
        // The display goes away as soon as the save has begun.
        KaDocumentUI().BeginWait = [](const TKaString& text) {
            if (g_beginWait)
                g_beginWait(text);
            if (!g_saving) {
                g_saving = true;
                Note("save begins");
                kill(static_cast<pid_t>(std::atoi(Env("VESTORA_DRIVE_XPID").c_str())), SIGKILL);
                // Until the toolkit's reader has seen the connection break.
                for (int i = 0; i < 100 && !vcl::DisplayLost(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                Note("display killed");
            }
        };
        KaDocumentUI().EndWait = [] {
            if (g_endWait)
                g_endWait();
            g_saving = false;
        };
        FMainWindow->BSave->Click();
        Note("saved");
    } else if (what == "slow-writes") {
        // Both estimates edited (the second one's number "EDIT-SECOND"), the
        // first one active.
        EditSecond();
        Note(EditActive() ? "edited" : "no edit");
        static int writeMs = 3000;
        if (!Env("VESTORA_DRIVE_WRITE_MS").empty())
            writeMs = std::atoi(Env("VESTORA_DRIVE_WRITE_MS").c_str());
        platform::SetFileWriteHook([](const std::string& path) {
            Note("writing " + path);
            std::this_thread::sleep_for(std::chrono::milliseconds(writeMs));
        });
        Note("writes are slow");
    } else if (what == "edit") {
        if (!file.empty())
            Note(EditActive() ? "edited" : "no edit");
    } else if (what == "import") {
        if (!EditActive())
            return Note("no edit");
        // The valuer works on for a while (VESTORA_DRIVE_AFTER_MS) before
        // choosing the import: auto-save has run meanwhile.
        TTimer* import = new TTimer(Application);
        import->SetInterval(std::max(1, std::atoi(Env("VESTORA_DRIVE_AFTER_MS").c_str())));
        import->OnTimer = [import](TObject*) {
            import->SetEnabled(false);
            FMainWindow->MenuBar1->OpenMenu(FMainWindow->BSoubor);
            if (!FMainWindow->BImportMain->Enabled || !FMainWindow->ImportItems[0] ||
                !FMainWindow->ImportItems[0]->Enabled)
                return Note("no import");
            Note("import begins");
            FMainWindow->ImportItems[0]->Click();
            Note("import ended");
        };
        import->SetEnabled(true);
    } else if (what == "captions" || what == "save-ne") {
        NoteCaptions();
        if (what == "save-ne") {
            g_ui.answerNo = true;
            SetFileDialogHandler([](TOpenDialog* dialog) {
                static int shown = 0;
                Note("save dialog: " + Cp1250ToUtf8(dialog->FileName.str()));
                return ++shown == 1;
            });
            Note("save begins");
            FMainWindow->BSave->Click();
            Note("save ended");
        }
    } else if (what == "profile") {
        TFProfil* editor = ShowProfileEditor();
        TTreeNodes* items = editor ? editor->KaTreeView1->Items() : nullptr;
        TTreeNode* variant = nullptr;
        for (int r = 0; items && r < items->RootCount() && !variant; ++r)
            if (items->Root(r)->Count() > 0)
                variant = items->Root(r)->Item(0);
        if (!variant)
            return Note("no variant");
        editor->KaTreeView1->SetSelected(variant);
        richedit::TWPRichText* text = editor->KaRichText1->Editor();
        text->SetCPPosition(0);
        for (char c : std::string("PROFILPREDKONCEM "))
            text->InputChar(c);
        Note(editor->Unsaved() ? "profile edited" : "profile not edited");
    } else if (what == "object") {
        TKaReview* review = ActiveReview();
        TKaObject* object = review && review->GetAlternative(0) ? review->GetAlternative(0)->GetObject(0) : nullptr;
        if (!object)
            return Note("no object");
        Note(OpenObjectWindow(object, review->Window, nullptr) ? "object window" : "no object window");
    } else if (what == "objects") {
        TKaReview* review = ActiveReview();
        TKaAlternative* alternative = review ? review->GetAlternative(0) : nullptr;
        int opened = 0;
        for (unsigned short i = 0; alternative && i < alternative->GetObjectCount(); ++i)
            opened += OpenObjectWindow(alternative->GetObject(i), review->Window, nullptr) ? 1 : 0;
        Note(std::to_string(opened) + " object windows");
    } else if (what == "newhouse") {
        auto* review = new TKaReview(GetDecreeReviewType(10));
        review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
        TKaMSection* section = review->GetReviewType()->FindSectionByGroup("SG_OBJEKTY");
        TKaObject* house = section && review->GetAlternative(0) ? review->GetAlternative(0)->AddObject(section) : nullptr;
        TKaMVariant* variant = nullptr;
        if (section)
            for (TKaMethodDesc* desc : section->Descriptors)
                for (TKaMVariant* v : desc->Variants)
                    if (!variant && v->Id && std::string(v->Id) == "Domek 640")
                        variant = v;
        if (!house || !variant || house->GetMethodCount() == 0)
            return Note("no house");
        house->GetData()->SetString("Name", "Rodinný dům");
        house->GetMethod(0)->SetVariant(variant);
        TKaDataObject* in = house->GetMethod(0)->GetInputData();
        in->SetBool("KP.No automaticky KP", true);
        in->SetDouble("KP.Val Ki", 1.0);
        review->Window = review->CreateWindow();
        if (!review->Window)
            return Note("no review window");
        // As a new document is shown.
        KalixBasedApplication->InsertDocWnd(review->Window, review);
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        KaSetWindowCaption(review->Window, review->GetWindowCaption());
        KaShowWindow(review->Window);
        Note(OpenObjectWindow(house, review->Window, nullptr) ? "object window" : "no object window");
    } else if (what == "katastr") {
        if (!EditActive() || !KatastrEvalWindow())
            return Note("no edit");
        KatastrEvalWindow()->StartVerification(1);
        Note("verification waits");
        KatastrEvalWindow()->ShowProblems({TKaString("Parcela 12/3 nebyla nalezena.")});
        Note("verification ended");
    } else if (what == "relay") {
        if (!EditActive())
            return Note("no edit");
        TKatastrSession session;
        std::vector<ISKNSubjektDef> records;
        int count = 0;
        TKaString message;
        Note("search waits");
        KatastrClient().FindSubjects("7801011234", 0, records, count, message);
        Note("search ended");
        Note("search said: " + Cp1250ToUtf8(message.c_str()));
    } else if (what == "efiling") {
        if (!EditActive())
            return Note("no edit");
        efiling::TEFilingSettings settings;
        settings.Host = "127.0.0.1";
        settings.Port = static_cast<unsigned>(std::atoi(Env("VESTORA_DRIVE_PORT").c_str()));
        settings.ELogEnabled = false;
        efiling::Podatelna().SetSettings(settings);
        efiling::TSeznamTypuPodani types;
        std::string error;
        Note("exchange waits");
        efiling::Podatelna().PodaniTypFilter(types, error);
        Note("exchange ended");
    } else if (what == "sign") {
        // A filing with the e-filing service on 127.0.0.1 (its CA the file
        // VESTORA_DRIVE_CA), signed with the PKCS#12 file VESTORA_DRIVE_P12.
        efiling::TEFilingSettings settings;
        settings.Host = "127.0.0.1";
        settings.Port = static_cast<unsigned>(std::atoi(Env("VESTORA_DRIVE_PORT").c_str()));
        settings.CaFile = Env("VESTORA_DRIVE_CA");
        settings.Certificate = Utf8ToCp1250(Env("VESTORA_DRIVE_P12"));
        settings.Passphrase = "heslo";
        settings.ELogEnabled = false;
        efiling::Podatelna().SetSettings(settings);
        efiling::TFilingRequest request;
        request.Main = {"odhad.xml", "<odhad/>", "Send XML"};
        request.Number = "077/02/2026";
        request.Orderer = "Novák Jan";
        efiling::TFilingEvents events;
        events.Confirm = [](const std::string&) { return true; };
        events.Passphrase = [](std::string& passphrase) {
            passphrase = "heslo";
            return true;
        };
        Note("filing");
        efiling::FileSubmission(efiling::Podatelna(), request, events);
        Note("filing ended");
    } else if (what == "mail") {
        if (!EditActive())
            return Note("no edit");
        ShellOptions().SetBool("Komunikace", "SMTP pouzit manual", true);
        ShellOptions().SetString("Komunikace", "SMTP server", "127.0.0.1");
        // "SMTP port" is a word of the options.
        ShellOptions().GetGroupObject("Komunikace")
            ->SetWord("SMTP port", static_cast<unsigned short>(std::atoi(Env("VESTORA_DRIVE_PORT").c_str())));
        ShellOptions().SetBool("Komunikace", "SMTP pouzit auth", false);
        ShellOptions().SetString("Komunikace", "Odesilatel email", "znalec@example.cz");
        // "Odeslat" is pressed once the form is up.
        TTimer* send = new TTimer(Application);
        send->SetInterval(50);
        send->OnTimer = [send](TObject*) {
            if (!WMail)
                return;
            send->SetEnabled(false);
            Note("mail sends");
            WMail->SendButton->Click();
            Note("mail send ended");
        };
        send->SetEnabled(true);
        OpenMailForm("prijemce@example.cz", "", "Posudek", std::vector<TKaString>(), "Dobrý den");
        Note("mail form closed");
    } else if (what == "newdoc") {
        // Auto-save with names required: a new document is named first, in
        // the folder VESTORA_DRIVE_DIR; the name typed is that of a file
        // there ("q1"), so the dialog asks whether to overwrite it.
        ShellOptions().SetBool("Program", "Auto save", true);
        ShellOptions().SetBool("Program", "Required name", true);
        ShellOptions().SetString("Adresar", "Adresar", TKaString(Utf8ToCp1250(Env("VESTORA_DRIVE_DIR")).c_str()));
        TTimer* name = new TTimer(Application);
        name->SetInterval(50);
        name->OnTimer = [name](TObject*) {
            for (int i = 0; Screen && i < Screen->FormCount(); ++i)
                if (auto* dialog = dynamic_cast<TFCreateFileDialog*>(Screen->Forms(i)))
                    if (dialog->Visible()) {
                        name->SetEnabled(false);
                        dialog->KaStringEdit2->SetFocus();
                        dialog->KaStringEdit2->SetText("q1");
                        Note("name typed");
                        dialog->OKButton->Click();
                        return;
                    }
        };
        name->SetEnabled(true);
        Note("new document");
        FMainWindow->BNewDoc->Click();
        Note("new document ended");
    } else if (what == "quick-insert") {
        TKaReview* review = ActiveReview();
        auto* window = review ? dynamic_cast<TFPosudekBar*>(review->Window) : nullptr;
        TSideBarItem* documents = nullptr;
        for (int i = 0; window && i < window->dxSideBar1->Groups(0)->ItemCount(); ++i)
            if (window->dxSideBar1->Groups(0)->Items(i)->Caption == AnsiString("Podklady a přílohy"))
                documents = window->dxSideBar1->Groups(0)->Items(i);
        if (!documents)
            return Note("no documents page");
        window->dxSideBar1ItemClick(window->dxSideBar1, documents);
        auto* page = dynamic_cast<TFQZPrilohy*>(window->CurrentPage());
        if (!page)
            return Note("no documents page");
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Env("VESTORA_DRIVE_DIR")))
            names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        static std::vector<AnsiString> pictures;
        for (const std::string& name : names)
            pictures.push_back(AnsiString(Utf8ToCp1250(name).c_str()));
        SetPictureDialogHandler([](TPictureFileDialog* d) {
            d->Files = pictures;
            d->FileName = pictures.empty() ? AnsiString() : pictures.front();
            Note(std::to_string(pictures.size()) + " pictures chosen");
            std::raise(SIGTERM);
            return !pictures.empty();
        });
        // In the dialog once it is shown: "Fotodokumentace", then the
        // quick insert.
        TTimer* act = new TTimer(Application);
        act->SetInterval(10);
        act->OnTimer = [act](TObject*) {
            for (int i = 0; Screen && i < Screen->FormCount(); ++i)
                if (auto* d = dynamic_cast<TFQZPrilohyItem*>(Screen->Forms(i)); d && d->Visible()) {
                    act->SetEnabled(false);
                    VclTest::Click(d->KaButton8, 10, 10);
                    Note("quick insert begins");
                    VclTest::Click(d->Images[3], 20, 20);
                    Note("quick insert returned");
                    return;
                }
        };
        act->SetEnabled(true);
        TListItems* lines = page->KaDataSeq1->Items();
        if (!lines || lines->Count() == 0)
            return Note("no new entry line");
        page->KaDataSeq1->SetFocus();
        page->KaDataSeq1->SetItemFocused(lines->Item(lines->Count() - 1));
        VclTest::ProcessMessages();
        VclTest::PressKey(VK_RETURN);
        Note("entry dialog closed");
    } else if (what == "konec") {
        TKaDataClassObject* reg = efiling::Podatelna().Register();
        if (!reg)
            return Note("no register");
        auto* entry = new TKaDataClassObject(&DC_QZ_PODANI_ITEM);
        entry->SetDword("Pořadové číslo", efiling::NextRegisterNumber(reg->GetList("Podání")));
        entry->SetDword("Id podání", 4711);
        entry->SetString("Číslo posudku", "015/02/2026");
        entry->SetString("Stav podání", "neověřeno");
        reg->GetList("Podání")->Insert(entry);
        TTimer* answer = new TTimer(Application);
        answer->SetInterval(50);
        answer->OnTimer = [](TObject*) {
            for (int i = 0; Screen && i < Screen->FormCount(); ++i)
                if (auto* window = dynamic_cast<TFQZPodatelna*>(Screen->Forms(i)); window && window->Visible()) {
                    if (window->ModalResult() == mrNone) {
                        Note("submissions window shown");
                        window->SetModalResult(mrOk);
                    }
                    return;
                }
            vcl::EndModalLoops(&g_yes);
        };
        Note("konec");
        FMainWindow->MenuBar1->OpenMenu(FMainWindow->BSoubor);
        if (!FMainWindow->KOnec1->Enabled)
            return Note("konec disabled");
        answer->SetEnabled(true);
        FMainWindow->KOnec1->Click();
        Note("loop ends");
    } else if (what == "store" || what == "store-end") {
        // An estimate named too is edited first.
        if (!file.empty() && !EditActive())
            return Note("no edit");
        TFZasobnikEdit* editor = ShowTextStoreEditor();
        TTreeNodes* items = editor->KaTreeView1->Items();
        TTreeNode* entry = nullptr;
        for (int r = 0; r < items->RootCount() && !entry; ++r)
            if (items->Root(r)->Count() > 0)
                entry = items->Root(r)->Item(0);
        if (!entry)
            return Note("no entry");
        items->Root(0)->Expand(false);
        editor->KaTreeView1->SetSelected(entry);
        TKaRichText* rich = editor->FTextEditorFrame1->KaRichText1;
        rich->SetFocus();
        rich->Editor()->InsertTextAtCP("NAPSANO-PRED-KONCEM ");
        // A setting changed in this session too.
        ShellOptions().SetString("User", "Vypracoval", "ZMENENO-PRED-KONCEM");
        Note("typed");
        if (what == "store-end")
            FMainWindow->Perform(WM_CLOSE, 0, 0);
    }
}

void Ready()
{
    if (g_ready)
        g_ready();
    g_ui.log = SetMessageBoxUI(nullptr);
    g_ui.screen = GetMessageBoxUI();
    SetMessageBoxUI(&g_ui);
    g_beginWait = KaDocumentUI().BeginWait;
    g_endWait = KaDocumentUI().EndWait;
    // The step comes once the message loop runs.
    TTimer* start = new TTimer(Application);
    start->SetInterval(10);
    start->OnTimer = [start](TObject*) {
        start->SetEnabled(false);
        Note("ready");
        Step();
    };
    start->SetEnabled(true);
}

}  // namespace driven

namespace driven {

void (*g_registerReportFunctions)(TFMainWindow*) = nullptr;

// A start with the estimate on its command line never calls ProgramReady:
// the step comes with the last step of start-up before the document opens,
// and edits it once the message loop runs.
void EditOnceRunning(TFMainWindow* main)
{
    if (g_registerReportFunctions)
        g_registerReportFunctions(main);
    TTimer* edit = new TTimer(Application);
    edit->SetInterval(10);
    edit->OnTimer = [edit](TObject*) {
        edit->SetEnabled(false);
        if (Env("VESTORA_DRIVE") == "shown")
            return NoteCaptions();
        Note(EditActive() ? "edited" : "no edit");
    };
    edit->SetEnabled(true);
}

}  // namespace driven

int main(int argc, char** argv)
{
    // As the program: a crash leaves its report, which the next start offers.
    InstallCrashReporter();
    WireProgram();
    driven::g_ready = StartupServices().ProgramReady;
    StartupServices().ProgramReady = &driven::Ready;
    if (driven::Env("VESTORA_DRIVE") == "edit" || driven::Env("VESTORA_DRIVE") == "shown") {
        driven::g_registerReportFunctions = StartupServices().RegisterReportFunctions;
        StartupServices().RegisterReportFunctions = &driven::EditOnceRunning;
    }
    return VestoraMain(argc, argv);
}
