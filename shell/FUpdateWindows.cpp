// The update check's windows.
#include "shell/FUpdateWindows.h"

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kaappstatut.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "shell/UpdateCheck.h"

// Shows the update check's windows and passes the user's answers back to the check. One pointer
// per window kind holds the open window, so a repeated Show call refills that window and a new one
// is made only when the pointer is null. A button first stores its result in AktualizaceThread, if
// there is one, and then closes its window. Closing runs in a fixed order: the pointer is cleared,
// CloseForm is called, OnClose asks for caFree, and the destructor takes the window off the
// application's popup list.
TFAktualizaceMsg* WAktualizaceMsg = nullptr;
TFAktualizace* WAktualizace = nullptr;
TFAktualizacePripojeni* WAktualizacePripojeni = nullptr;
TFAktualizaceProgress* WAktualizaceProgress = nullptr;

namespace {


// The update windows' labels: 17 pixels high, a value in bold.
TKaLabel* updateLabel(TForm* owner, const char* name, const char* text, int x, int y, int w, bool bold = false)
{
    TKaLabel* l = kacontrols::MakeLabel(owner, owner, name, text, x, y, w, 17);
    if (bold)
        l->Font()->SetStyle(TFontStyles() << fsBold);
    return l;
}

// A fixed single border without caption buttons; an MDI child of the main
// window when there is one.
void Frame(TKaForm* f, const char* caption, int w, int h)
{
    f->SetCaption(caption);
    // Without an application or a main window the form keeps its own style; only an MDI main
    // window turns it into a child.
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main->FormStyle() == fsMDIForm)
        f->SetFormStyle(fsMDIChild);
    f->SetBorderStyle(bsSingle);
    f->SetBorderIcons(TBorderIcons());
    // A default that the constructor may replace after this call, as the progress window does.
    f->Position = poDesktopCenter;
    // The width and height measure the inside of the window, the same area the constructors place
    // their controls in.
    f->SetClientWidth(w);
    f->SetClientHeight(h);
}

// Makes a window owned by Application and enters it in the popup list before making it the active
// one. Without KalixBasedApplication both steps are skipped and the window is still usable. The
// destructor's Unregister is the counterpart that takes it off the list.
template <class T>
T* Create(T*& global)
{
    T* w = new T(Application);
    if (KalixBasedApplication) {
        KalixBasedApplication->InsertPopupWnd(w);
        KalixBasedApplication->ChangeActiveWnd(w);
    }
    global = w;
    return w;
}

// Closes the window (freed), clearing its pointer first.
template <class T>
void CloseWindow(T*& global)
{
    T* w = global;
    global = nullptr;
    if (w)
        w->CloseForm();
}

// The destructors' part of closing, which also covers a window destroyed without OnClose, for
// example by its owner. The pointer is cleared only if it still names this window: when
// CloseWindow has already cleared it and a new window was created before the old one is destroyed,
// the new window's pointer must survive.
template <class T>
void Unregister(T* self, T*& global)
{
    if (global == self)
        global = nullptr;
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(self);
}

}  // namespace

// ------------------------------------------------------------ message

TFAktualizaceMsg::TFAktualizaceMsg(TComponent* AOwner) : TKaForm(AOwner)
{
    Frame(this, "Aktualizace programu", 540, 96);
    KaLabel1 = kacontrols::Make<TKaLabel>(this, this, "KaLabel1", 8, 20, 524, 20);
    KaLabel1->SetAlignment(almCenter);
    KaLabel1->SetCaption("");
    KaButton1 = kacontrols::Make<TKaButton>(this, this, "KaButton1", 220, 60, 100, 26);
    KaButton1->SetCaption("");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    // Covers a close that did not come through CloseWindow: the pointer is dropped here, so a
    // later Show call makes a new window instead of using one that is about to be freed.
    OnClose = [this](TObject*, TCloseAction& a) {
        a = caFree;
        if (WAktualizaceMsg == this)
            WAktualizaceMsg = nullptr;
    };
}

TFAktualizaceMsg::~TFAktualizaceMsg() { Unregister(this, WAktualizaceMsg); }

// Sets Answer in every mode, but cancels the check only in modes 1 and 2. In mode 0 the button
// just acknowledges the message and closes the window.
void TFAktualizaceMsg::KaButton1Click(TObject*)
{
    if (TAktualizaceThread* t = AktualizaceThread) {
        t->Answer = true;
        if (Mode == 1)
            t->Cancel();
        else if (Mode == 2) {
            // "Přerušit" while dialling: the check hangs up and ends.
            t->Cancel();
        }
    }
    // CloseWindow works on the shared pointer, so it is used only when that pointer names this
    // window. Otherwise it would close another window, or none, and this one would stay open.
    if (WAktualizaceMsg == this)
        CloseWindow(WAktualizaceMsg);
    else
        CloseForm();
}

// Refills the open message window or makes one. Mode is set on each call because it decides what
// the button does: a window reused from mode 1 for a final message must no longer cancel the
// check.
void ShowUpdateMessage(const TKaString& caption, const TKaString& text, const TKaString& button, unsigned char mode)
{
    TFAktualizaceMsg* w = WAktualizaceMsg ? WAktualizaceMsg : Create(WAktualizaceMsg);
    w->SetCaption(caption.c_str());
    w->KaLabel1->SetCaption(text.c_str());
    w->KaButton1->SetCaption(button.c_str());
    w->Mode = mode;
    w->Show();
}

// Does nothing when no message window is open, since CloseWindow accepts a null pointer.
void CloseUpdateMessage() { CloseWindow(WAktualizaceMsg); }

// ------------------------------------------------------------ found

TFAktualizace::TFAktualizace(TComponent* AOwner) : TKaForm(AOwner)
{
    Frame(this, "Nalezena aktualizace", 460, 244);
    updateLabel(this, "Label1", "Na serveru", 12, 12, 70);
    updateLabel(this, "KaHyperLink1", "www.tarnel-kvd.cz", 84, 12, 120)->Font()->SetColor(clBlue);
    updateLabel(this, "Label2", "byla nalezena aktualizace programu.", 208, 12, 240);
    updateLabel(this, "Label3", "Stávající verze:", 12, 44, 190);
    // This label and the two below it start empty; ShowUpdateFound fills them with the running
    // version, the found version and the size.
    KaLabel4 = updateLabel(this, "KaLabel4", "", 240, 44, 200, true);
    updateLabel(this, "Label5", "Nalezená verze:", 12, 66, 190);
    KaLabel5 = updateLabel(this, "KaLabel5", "", 240, 66, 200, true);
    updateLabel(this, "Label6", "Velikost souboru aktualizace:", 12, 88, 220);
    KaLabel6 = updateLabel(this, "KaLabel6", "", 240, 88, 200, true);
    KaMemo1 = kacontrols::Make<TKaMemo>(this, this, "KaMemo1", 12, 120, 436, 70);
    KaMemo1->Lines()->Add("Nalezený soubor aktualizace můžete stáhnout ze serveru.");
    KaMemo1->Lines()->Add("Program pak bude automaticky aktualizován při příštím spuštění.");
    KaMemo1->SetLines(KaMemo1->Lines());
    KaButton1 = kacontrols::Make<TKaButton>(this, this, "KaButton1", 156, 204, 160, 26);
    KaButton1->SetCaption("Stáhnout aktualizaci");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaButton2 = kacontrols::Make<TKaButton>(this, this, "KaButton2", 324, 204, 100, 26);
    KaButton2->SetCaption("Zrušit");
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };
    OnClose = [this](TObject*, TCloseAction& a) {
        a = caFree;
        if (WAktualizace == this)
            WAktualizace = nullptr;
    };
}

TFAktualizace::~TFAktualizace() { Unregister(this, WAktualizace); }

// Accepts the download. Answer is stored before Wake, so the value is already in place when the
// check goes on.
void TFAktualizace::KaButton1Click(TObject*)
{
    if (TAktualizaceThread* t = AktualizaceThread) {
        t->Answer = true;
        t->Wake();
    }
    CloseWindow(WAktualizace);
}

// Declines the download. Wake is needed here as well, as the check has to learn of a refusal too.
void TFAktualizace::KaButton2Click(TObject*)
{
    if (TAktualizaceThread* t = AktualizaceThread) {
        t->Answer = false;
        t->Wake();
    }
    CloseWindow(WAktualizace);
}

void ShowUpdateFound(const TKaString& running, const TKaString& found, const TKaString& size)
{
    TFAktualizace* w = WAktualizace ? WAktualizace : Create(WAktualizace);
    w->KaLabel4->SetCaption(running.c_str());
    w->KaLabel5->SetCaption(found.c_str());
    w->KaLabel6->SetCaption(size.c_str());
    w->Show();
}

// ------------------------------------------------------------ connection

TFAktualizacePripojeni::TFAktualizacePripojeni(TComponent* AOwner) : TKaForm(AOwner)
{
    Frame(this, "Připojení k internetu", 340, 130);
    updateLabel(this, "Label1", "Zvolte připojení:", 12, 14, 120);
    KaSelection1 = kacontrols::Make<TKaSelection>(this, this, "KaSelection1", 130, 12, 198, 21);
    // The index is compared with the entries' keys, not with their positions: with keys 3 and 7,
    // index 7 picks the second entry. The entry marked PHONE_BOOK_END ends the walk, so a table
    // without it would be read past its end. Entries without text are passed over and leave Choice
    // unchanged.
    KaSelection1->OnChange = [this](TObject*, DWORD index) {
        // The table is null before the first SetTable and again after a button has released it.
        if (!FTable)
            return;
        for (const SelItem* i = FTable; i->key != PHONE_BOOK_END; ++i)
            if (i->key == index && i->text) {
                Choice = i->text;
                KaSelection1->SetText(i->text);
            }
    };
    KaCheckBox1 = kacontrols::Make<TKaCheckBox>(this, this, "KaCheckBox1", 12, 48, 316, 20);
    KaCheckBox1->SetTransparent(false);
    KaCheckBox1->SetCaption("Po dokončení operace automaticky zavěsit");
    KaCheckBox1->SetChecked(true);
    KaButton1 = kacontrols::Make<TKaButton>(this, this, "KaButton1", 120, 92, 100, 26);
    KaButton1->SetCaption("Připojit");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaButton2 = kacontrols::Make<TKaButton>(this, this, "KaButton2", 228, 92, 100, 26);
    KaButton2->SetCaption("Zrušit");
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };
    OnClose = [this](TObject*, TCloseAction& a) {
        a = caFree;
        if (WAktualizacePripojeni == this)
            WAktualizacePripojeni = nullptr;
    };
}

TFAktualizacePripojeni::~TFAktualizacePripojeni() { Unregister(this, WAktualizacePripojeni); }

// Keeps only the pointer: the table must stay valid until another one, or null, is set. The first
// entry becomes the choice at once, so the user can connect without touching the list. A null or
// empty table, or a first entry without text, leaves Choice as it was.
void TFAktualizacePripojeni::SetTable(SelItem* table)
{
    FTable = table;
    KaSelection1->SetParams(table);
    if (table && table->key != PHONE_BOOK_END && table->text) {
        Choice = table->text;
        KaSelection1->SetText(table->text);
    }
}

void TFAktualizacePripojeni::KaButton1Click(TObject*)
{
    if (TAktualizaceThread* t = AktualizaceThread) {
        t->Answer = true;
        // The choice and the hang-up tick are handed over before Wake, while the window and its
        // controls still exist.
        t->SetConnectionChoice(Choice, KaCheckBox1->GetChecked());
        t->Wake();
    }
    // Lets go of the table before closing, so that a late OnChange finds no table to walk.
    SetTable(nullptr);
    CloseWindow(WAktualizacePripojeni);
}

void TFAktualizacePripojeni::KaButton2Click(TObject*)
{
    // A refusal passes on no connection choice, only the answer.
    if (TAktualizaceThread* t = AktualizaceThread) {
        t->Answer = false;
        t->Wake();
    }
    SetTable(nullptr);
    CloseWindow(WAktualizacePripojeni);
}

void ShowUpdateConnection(SelItem* table)
{
    TFAktualizacePripojeni* w = WAktualizacePripojeni ? WAktualizacePripojeni : Create(WAktualizacePripojeni);
    w->SetTable(table);
    // A reused window may still carry the user's earlier tick, so the default is restored on each
    // showing.
    w->KaCheckBox1->SetChecked(true);
    w->Show();
}

// ------------------------------------------------------------ progress

TFAktualizaceProgress::TFAktualizaceProgress(TComponent* AOwner) : TKaForm(AOwner)
{
    Frame(this, "Stahování aktualizace", 340, 110);
    // Replaces the desktop centring set by Frame, so it has to come after that call.
    Position = poMainFormCenter;
    updateLabel(this, "Label1", "Probíhá stahování souboru aktualizace...", 12, 12, 316);
    ProgressBar1 = kacontrols::Make<TProgressBar>(this, this, "ProgressBar1", 12, 36, 260, 18);
    // The range 0 to 100 lets UpdateProgressCallback pass its percentage to the bar without
    // scaling.
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(100);
    ProgressBar1->SetPosition(0);
    KaLabel2 = updateLabel(this, "KaLabel2", "0%", 280, 37, 50);
    KaButton1 = kacontrols::Make<TKaButton>(this, this, "KaButton1", 120, 72, 100, 26);
    KaButton1->SetCaption("Zrušit");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    OnClose = [this](TObject*, TCloseAction& a) {
        a = caFree;
        if (WAktualizaceProgress == this)
            WAktualizaceProgress = nullptr;
    };
}

TFAktualizaceProgress::~TFAktualizaceProgress() { Unregister(this, WAktualizaceProgress); }

// Cancels the check through Cancel alone; unlike the other windows' buttons it leaves Answer
// untouched.
void TFAktualizaceProgress::KaButton1Click(TObject*)
{
    if (TAktualizaceThread* t = AktualizaceThread)
        t->Cancel();
    CloseWindow(WAktualizaceProgress);
}

// The result is meant for UpdateProgressCallback. The caller does not own it: the window frees
// itself on closing, and the pointer must not be used after that.
TFAktualizaceProgress* OpenUpdateProgress()
{
    TFAktualizaceProgress* w = WAktualizaceProgress ? WAktualizaceProgress : Create(WAktualizaceProgress);
    w->Show();
    return w;
}

void CloseUpdateProgress() { CloseWindow(WAktualizaceProgress); }

// A null window is ignored, so progress may be reported without one. A value of 42 moves the bar
// to 42 and shows "42 %".
void UpdateProgressCallback(TFAktualizaceProgress* window, int percent)
{
    if (!window)
        return;
    window->ProgressBar1->SetPosition(percent);
    window->KaLabel2->SetCaption((std::to_string(percent) + " %").c_str());
}
