// The cadastre verification window.
#include "bank/pages/FKatastrEval.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "Kalix/controls/KaButton.h"
#include "bank/model/QZLVCopy.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/pages/FXSDEval.h"
#include "bank/services/FKatastr.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Threads.h"

// Set by CreateKatastrForms and cleared by the window's destructor, so it is null whenever that
// window does not exist.
TFKatastrEval* FKatastrEval = nullptr;

namespace {

// The width matches the client width that Layout sets; the top stays 0 until Layout stacks the
// panel.
TPanel* NewPanel(TComponent* owner, TWinControl* parent, int height)
{
    auto* p = new TPanel(owner);
    p->SetParent(parent);
    p->SetBounds(0, 0, 701, height);
    p->SetBevelOuter(bvNone);
    return p;
}

// Automatic sizing is off so that the label keeps its given width, which the right-aligned item
// counter depends on.
TLabel* NewLabel(TComponent* owner, TWinControl* parent, int x, int y, int w, int h)
{
    auto* l = new TLabel(owner);
    l->SetParent(parent);
    l->SetAutoSize(false);
    l->SetTransparent(true);
    l->SetBounds(x, y, w, h);
    return l;
}

TKaButton* NewButton(TComponent* owner, TWinControl* parent, int x, int y, const char* text)
{
    auto* b = new TKaButton(owner);
    b->SetParent(parent);
    b->SetBounds(x, y, 90, 25);
    b->SetText(text);
    return b;
}

void AddColumn(TListView* list, const char* caption, int width)
{
    TListColumn* c = list->AddColumn();
    c->Caption = caption;
    c->Width = width;
}

// Widens a column to its header and the longest of its cells.
void FitColumn(TListView* list, int column)
{
    // The header's length is the starting minimum, so a list without rows still shows the whole
    // caption.
    TListColumn* c = list->Column(column);
    int chars = static_cast<int>(c->Caption.Length());
    for (int i = 0; i < list->Items()->Count(); ++i) {
        TListItem* row = list->Items()->Item(i);
        // A row keeps its first column in Caption and the others in SubItems, so column 5 is read
        // from SubItems 4.
        const AnsiString text = column == 0 ? row->Caption : row->SubItems()->Strings(column - 1);
        chars = std::max(chars, static_cast<int>(text.Length()));
    }
    // An estimate of 6 pixels a character plus a margin of 10: twelve characters give 82.
    c->Width = chars * 6 + 10;
}

AnsiString Ansi(const TKaString& s) { return AnsiString(s.c_str()); }

const char* const kRunningText = "Probíhá ověřování údajů v katastru nemovitostí ...";
const char* const kFinishedText = "Ověřování údajů v katastru nemovitostí bylo dokončeno.";

// What the window shows now is drawn; the user's input waits meanwhile
// (the search goes on at once), as under every command.
void ShowNow()
{
    vcl::TInputHeld held;
    Application->ProcessMessages();
}

}  // namespace

// Answers a reference, so a caller installs or removes the chooser by assigning to it. While one
// is set, Wait calls it on every turn.
IKatastrEvalChooser*& TFKatastrEval::Chooser()
{
    static IKatastrEvalChooser* chooser = nullptr;
    return chooser;
}

TFKatastrEval::TFKatastrEval(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Ověřování údajů v katastru nemovitostí");
    SetFormStyle(fsStayOnTop);
    SetBorderStyle(bsDialog);
    Position = poMainFormCenter;
    Font()->SetName("MS Sans Serif");

    KaPanel1 = NewPanel(this, this, 73);
    KaLabel1 = NewLabel(this, KaPanel1, 12, 10, 480, 18);
    KaLabel1->SetCaption(kRunningText);
    KaLabel1->Font()->SetStyle(TFontStyles() << fsBold);
    KaLabel2 = NewLabel(this, KaPanel1, 500, 10, 190, 18);
    KaLabel2->SetAlignment(taRightJustify);
    KaLabel2->SetCaption("Položka 1/1");
    KaLabel3 = NewLabel(this, KaPanel1, 12, 32, 680, 18);
    KaLabel3->Font()->SetColor(clRed);
    KaLabel4 = NewLabel(this, KaPanel1, 12, 52, 680, 18);

    KaPanel2 = NewPanel(this, this, 124);
    KaListView1 = new TListView(this);
    KaListView1->SetParent(KaPanel2);
    KaListView1->SetBounds(8, 2, 685, 118);
    KaListView1->RowSelect = true;
    KaListView1->ReadOnly = true;
    KaListView1->HideSelection = false;

    KaPanel3 = NewPanel(this, this, 37);
    // This OK and the one under the problem list share a handler, which tells them apart by the
    // sender.
    BitBtn1 = NewButton(this, KaPanel3, 250, 6, "OK");
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2 = NewButton(this, KaPanel3, 360, 6, "Další");
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };

    KaPanel4 = NewPanel(this, this, 140);
    Memo1 = new TXSDEvalMemo(this);
    Memo1->SetParent(KaPanel4);
    Memo1->SetBounds(8, 2, 685, 100);
    Memo1->SetColor(clBtnFace);
    BitBtn3 = NewButton(this, KaPanel4, 305, 108, "OK");
    BitBtn3->OnClick = [this](TObject* s) { BitBtn1Click(s); };

    BPrerusit = NewButton(this, KaPanel1, 305, 40, "Přerušit");
    BPrerusit->SetVisible(false);
    BPrerusit->OnClick = [this](TObject* s) { BPrerusitClick(s); };

    // Closing the window during a wait answers as the second button does,
    // during a search as "Přerušit"; so does Escape.
    OnCloseQuery = [this](TObject*, bool& CanClose) {
        // The close is refused while a search or a wait is running, because that method is still
        // on the stack and uses the window. The request only sets what its loop looks at.
        if (FSearching) {
            BPrerusitClick(this);
            CanClose = false;
        } else if (FWaiting) {
            FResult = 2;
            CanClose = false;
        }
    };
    // Lets the form see Escape before the control that has the focus.
    KeyPreview = true;
    OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key != VK_ESCAPE || !(FSearching || FWaiting))
            return;
        // The key is used up here, so the focused control does not act on it as well.
        Key = 0;
        if (FSearching)
            BPrerusitClick(this);
        else
            FResult = 2;
    };

    KaLabel3->SetVisible(false);
    KaLabel4->SetVisible(false);
    KaPanel2->SetVisible(false);
    KaPanel3->SetVisible(false);
    KaPanel4->SetVisible(false);
    // All panels but the first are hidden by now, so the window starts at the height of the
    // progress panel alone.
    Layout();
    KatastrEvalWindow() = this;
}

TFKatastrEval::~TFKatastrEval()
{
    // Each pointer is cleared only if it still means this window, so another one registered since
    // is not lost.
    if (KatastrEvalWindow() == this)
        KatastrEvalWindow() = nullptr;
    if (FKatastrEval == this)
        FKatastrEval = nullptr;
}

// Stacks the visible panels and fits the window to them: a choice is 73 + 124 + 37 = 234 high, the
// problem list 73 + 140 = 213. It has to run after panels are shown or hidden.
void TFKatastrEval::Layout()
{
    int y = 0;
    for (TPanel* p : {KaPanel1, KaPanel2, KaPanel3, KaPanel4})
        if (p->Visible()) {
            p->SetTop(y);
            y += p->Height();
        }
    SetClientSize(701, y);
}

void TFKatastrEval::BitBtn1Click(TObject* Sender)
{
    // OK of the choice answers only while a row is selected.
    if (Sender == BitBtn1 && !BitBtn1->Enabled())
        return;
    // Ends the loop in Wait. A click from BitBtn3 comes here too, without the test for a selected
    // row.
    FResult = 1;
}

void TFKatastrEval::BitBtn2Click(TObject*) { FResult = 2; }

void TFKatastrEval::BPrerusitClick(TObject*)
{
    // Only a running search has a flag to set; at other times the call does nothing.
    if (!FSearching || !FSearchCancel)
        return;
    *FSearchCancel = true;
    // The button stays disabled and the caption stays changed until the worker has ended;
    // WaitForSearch then restores the caption and hides the button.
    BPrerusit->SetEnabled(false);
    KaLabel1->SetCaption("Ověřování údajů v katastru nemovitostí se přerušuje ...");
}

// The hook is run once in each search, from the message queue, if the search has not ended by
// then.
std::function<void(TFKatastrEval&)>& TFKatastrEval::OnSearchWaiting()
{
    static std::function<void(TFKatastrEval&)> hook;
    return hook;
}

// Runs the work on a second thread while this one keeps serving the window. It answers false
// without having run the work when the window is hidden, already busy or called off the main
// thread. Otherwise it answers true, also after a cancelled search, or passes on what the work
// threw.
bool TFKatastrEval::WaitForSearch(const std::function<void(const std::atomic<bool>& cancel)>& work, bool& cancelled,
                                  bool& byProgramEnd)
{
    cancelled = byProgramEnd = false;
    bool ended = false;
    if (!Visible() || FSearching || FWaiting || !Application || !TThread::IsMainThread())
        return false;
    // Both flags are shared, because queued calls and the wait scope hold copies of their own and
    // a queued call may run after this method has returned.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Gives the "Přerušit" button access to the flag that the worker watches.
    FSearchCancel = cancel;
    FSearching = true;
    // Kept because cancelling replaces the caption; it is put back when the search is over.
    const AnsiString running = KaLabel1->Caption();
    BPrerusit->SetEnabled(true);
    BPrerusit->SetVisible(true);
    SetInputModal(true);
    BringToFront();
    Update();
    std::exception_ptr failure;
    // The work and the failure are captured by reference, which holds only because the thread is
    // joined before this method returns.
    std::thread worker([&work, &failure, cancel, done] {
        try {
            work(*cancel);
        } catch (...) {
            // An exception that left the thread's function would end the program, so it is stored
            // here and thrown again on the main thread.
            failure = std::current_exception();
        }
        *done = true;
        // Wakes the wait below.
        TThread::Queue([] {});
    });
    {
        // The window only waits for the worker: the program's end may keep
        // the work meanwhile and stops the search as "Přerušit" does.
        vcl::TWaitScope waiting([cancel, &ended] {
            // Marks that the program's end stopped the search, which the cancel flag alone would
            // not tell apart from the user's click.
            ended = true;
            *cancel = true;
        });
        if (OnSearchWaiting()) {
            std::function<void(TFKatastrEval&)> hook = OnSearchWaiting();
            std::weak_ptr<int> alive = AliveToken();
            // Queued and not called directly, so the hook runs once messages are served in the
            // loop below. The token is tested first, as the window may be gone by then.
            TThread::Queue([this, hook, alive, done] {
                if (!alive.expired() && FSearching && !*done)
                    hook(*this);
            });
        }
        // A cancel leaves the loop at once, without waiting for the worker to report that it is
        // done.
        while (!*done && !*cancel && !waiting.Cancelled()) {
            if (Application->Terminated()) {
                ended = true;
                *cancel = true;
                break;
            }
            // Waits for the next message; the empty call queued by the worker is what brings the
            // loop round when the search ends.
            waiting.ServeNext();
        }
    }
    // Stopped: the worker's transfer ends at its cancel flag within a
    // moment; nothing more is served meanwhile.
    worker.join();
    // Runs the calls still queued. The done flag is set by now, so a late hook finds the search
    // over and does nothing.
    CheckSynchronize();
    FSearching = false;
    FSearchCancel.reset();
    SetInputModal(false);
    BPrerusit->SetVisible(false);
    KaLabel1->SetCaption(running);
    // Read after the join, so a click that came just as the work ended still counts as cancelled.
    cancelled = *cancel;
    byProgramEnd = cancelled && ended;
    // Thrown only after the button, the caption and the input state are restored, and with both
    // output flags already set.
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

// Wait calls this on every turn, so the OK button follows the selection without an event of the
// list.
void TFKatastrEval::KaListView1SelectItem() { BitBtn1->SetEnabled(KaListView1->Selected() != nullptr); }

void TFKatastrEval::StartVerification(int count)
{
    // The opener is noted only when the window is about to appear; once it is visible, the active
    // form may be this window itself.
    if (!Visible()) {
        // The estimate's window (or the dialog) the verification is made
        // from, as a modal window keeps its opener.
        TCustomForm* opener = Screen ? Screen->ActiveForm() : nullptr;
        // For the main window, the child window active inside it is the one to return to.
        if (opener && opener->FormStyle() == fsMDIForm && opener->ActiveMDIChild())
            opener = opener->ActiveMDIChild();
        // This window or a hidden one cannot serve as the opener; EndVerification then activates
        // nothing.
        if (opener == this || (opener && !opener->Visible()))
            opener = nullptr;
        FOpener = opener;
        // The token shows later whether the opener was destroyed meanwhile, which its plain
        // pointer cannot tell.
        FOpenerAlive = opener ? opener->AliveToken() : std::weak_ptr<int>();
    }
    // Kept for SetItemNumber, which writes the total after the slash.
    FCount = count;
    KaLabel1->SetCaption(kRunningText);
    KaLabel2->SetCaption("Položka 1/" + AnsiString(std::to_string(count).c_str()));
    KaPanel2->SetVisible(false);
    KaPanel3->SetVisible(false);
    KaPanel4->SetVisible(false);
    KaLabel3->SetVisible(false);
    KaLabel4->SetVisible(false);
    // With a single item there is no next one to go on to, so the same button reads "Zrušit".
    BitBtn2->SetText(count == 1 ? "Zrušit" : "Další");
    Layout();
    // Modal over the estimate for the whole verification: the valuer's
    // input goes to this window (Escape and its close box stop the search)
    // and never to a window under it.
    if (!Visible())
        ShowAsModal();
    // The hourglass stays until the user has to answer something or the verification ends.
    Screen->SetCursor(crHourGlass);
    ShowNow();
}

void TFKatastrEval::SetItemNumber(int item)
{
    KaLabel2->SetCaption("Položka " + AnsiString(std::to_string(item).c_str()) + "/" +
                         AnsiString(std::to_string(FCount).c_str()));
    ShowNow();
}

// Prepares the shared list for a new question. The rows and FRowRecords are emptied together, as
// row n of the list belongs to entry n of the vector.
void TFKatastrEval::OpenChoice(const char* what, const char* todo)
{
    Screen->SetCursor(crDefault);
    KaLabel3->SetCaption(what);
    KaLabel4->SetCaption(todo);
    KaLabel3->SetVisible(true);
    KaLabel4->SetVisible(true);
    KaPanel4->SetVisible(false);
    KaPanel2->SetVisible(true);
    KaPanel3->SetVisible(true);
    KaListView1->Items()->Clear();
    KaListView1->ClearColumns();
    // Nothing is selected in the emptied list; Wait enables the button once a row is.
    BitBtn1->SetEnabled(false);
    FRowRecords.clear();
    FResult = 0;
}

// Serves messages until a button, Escape, the close box or the program's end sets FResult: 1 for
// OK, 2 for the other answers.
int TFKatastrEval::Wait()
{
    if (!Visible())
        ShowAsModal();
    Layout();
    Invalidate();
    // Cleared before the loop, so an answer left from an earlier question cannot end this one.
    FResult = 0;
    FWaiting = true;
    SetInputModal(true);
    // The window only waits for the user: the program's end keeps the work
    // meanwhile and then answers as "Zrušit" does, and the rest of the
    // verification is not run.
    vcl::TWaitScope waiting([this] {
        FResult = 2;
        if (TKatastrSession* session = TKatastrSession::Current())
            session->Cancel();
    });
    while (FResult == 0) {
        waiting.Serve();
        KaListView1SelectItem();
        if (Chooser())
            Chooser()->Waiting(*this);
        // A termination seen here ends the wait as the second button does, but does not override
        // an answer already given.
        if (FResult == 0 && Application->Terminated())
            FResult = 2;
        // The pause keeps the loop from using the processor while nothing happens; with a chooser
        // set it is shortened from 50 to 1 millisecond.
        if (FResult == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(Chooser() ? 1 : 50));
    }
    SetInputModal(false);
    FWaiting = false;
    // The verification goes on after the answer, so the waiting cursor returns.
    Screen->SetCursor(crHourGlass);
    return FResult;
}

// Turns the selected row into an index of the caller's records, or -1 when the user declined or no
// row is selected. If only records 1 and 4 were listed, FRowRecords is {1, 4} and the second row
// answers 4.
int TFKatastrEval::SelectedRecord(int result) const
{
    TListItem* row = KaListView1->Selected();
    if (result != 1 || !row)
        return -1;
    const int index = row->Index();
    return index >= 0 && index < static_cast<int>(FRowRecords.size()) ? FRowRecords[index] : -1;
}

int TFKatastrEval::ChooseSubject(const std::vector<ISKNSubjektDef>& records, const TKaString& firstColumn, int kind)
{
    static const char* const kWhat[] = {
        "Došlo k nejednoznačné identifikaci fyzické osoby v katastru nemovitostí.",
        "Došlo k nejednoznačné identifikaci právnické osoby v katastru nemovitostí.",
        "Došlo k nejednoznačné identifikaci společného jmění manželů v katastru nemovitostí."};
    // A kind outside 0..2 is treated as 0, which also keeps the index into kWhat in range.
    const int k = kind < 0 || kind > 2 ? 0 : kind;
    OpenChoice(kWhat[k], "Vyberte ze zobrazeného seznamu oprávněnou osobu a stiskněte OK. Pokud neodpovídá žádný "
                         "záznam stiskněte Další");
    if (k == 2) {
        AddColumn(KaListView1, "Název", 300);
    } else {
        AddColumn(KaListView1, k == 0 ? "RČ" : "IČO", 100);
        AddColumn(KaListView1, k == 0 ? "Jméno a příjmení" : "Společnost", 150);
        AddColumn(KaListView1, "Adresa", 150);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ISKNSubjektDef& r = records[i];
        // Only records of the type asked for are listed: OFO for kind 0, OPO for kind 1, and
        // either SJM or BSM for kind 2.
        const bool fits = k == 0   ? r.opsubTyp == "OFO"
                          : k == 1 ? r.opsubTyp == "OPO"
                                   : (r.opsubTyp == "SJM" || r.opsubTyp == "BSM");
        if (!fits)
            continue;
        TListItem* row = KaListView1->Items()->Add();
        if (k == 2) {
            row->Caption = Ansi(r.nazev);
        } else {
            // The first column repeats the caller's text in every row; it does not come from the
            // record.
            row->Caption = Ansi(firstColumn);
            row->SubItems()->Add(Ansi(SubjectNameText(r, k)));
            row->SubItems()->Add(Ansi(SubjectAddressText(r)));
        }
        // Skipped records make row and record numbers differ, so the record's own index is stored.
        FRowRecords.push_back(static_cast<int>(i));
    }
    // If no record fits, the list is empty, OK stays disabled and the answer is -1.
    return SelectedRecord(Wait());
}

int TFKatastrEval::ChooseParcel(const std::vector<ISKNParcelaDef>& records)
{
    OpenChoice("Došlo k nejednoznačné identifikaci parcely v katastru nemovitostí.",
               "Vyberte ze zobrazeného seznamu parcelu a stiskněte OK. Pokud neodpovídá žádný záznam stiskněte Další");
    AddColumn(KaListView1, "PČ kmen", 55);
    AddColumn(KaListView1, "PČ poddělení", 80);
    AddColumn(KaListView1, "PČ díl", 45);
    AddColumn(KaListView1, "Výměra", 50);
    AddColumn(KaListView1, "Typ parcely", 70);
    // The last three columns start at width 0 and are fitted once the rows are in, as their texts
    // vary in length.
    AddColumn(KaListView1, "Typ číslování", 0);
    AddColumn(KaListView1, "Druh pozemku", 0);
    AddColumn(KaListView1, "Způsob využití", 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ISKNParcelaDef& r = records[i];
        TListItem* row = KaListView1->Items()->Add();
        row->Caption = Ansi(r.kmenoveCisloPar);
        row->SubItems()->Add(Ansi(r.poddeleniCislaPar));
        row->SubItems()->Add(Ansi(r.dilParcely));
        row->SubItems()->Add(AnsiString(std::to_string(r.vymeraParcely).c_str()));
        // This column and the three after it show the short text that the code tables give for the
        // record's code.
        row->SubItems()->Add(FindLVCodeByText(ParcelRegisterTable, r.parType.c_str()).ShortText);
        row->SubItems()->Add(FindLVCodeByText(ParcelNumberingTable, r.druhCislovaniPar.c_str()).ShortText);
        row->SubItems()->Add(FindLVCodeByText(LandKindTable, r.drupozKod.c_str()).ShortText);
        row->SubItems()->Add(FindLVCodeByText(LandUseTable, r.zpuvypaKod.c_str()).ShortText);
        FRowRecords.push_back(static_cast<int>(i));
    }
    // Columns 5 to 7 are the three made with width 0; their cells must exist before they can be
    // measured.
    for (int column = 5; column < 8; ++column)
        FitColumn(KaListView1, column);
    return SelectedRecord(Wait());
}

void TFKatastrEval::ShowProblems(const std::vector<TKaString>& problems)
{
    Screen->SetCursor(crDefault);
    // The check has run through every item: the progress line says so.
    KaLabel1->SetCaption(kFinishedText);
    KaLabel3->SetVisible(false);
    KaLabel4->SetCaption("Při validaci nemovitostí v katastru nemovitostí došlo k následujícím potížím:");
    KaLabel4->SetVisible(true);
    KaPanel2->SetVisible(false);
    KaPanel3->SetVisible(false);
    KaPanel4->SetVisible(true);
    // The memo may still hold the lines of an earlier verification.
    Memo1->Lines()->Clear();
    for (const TKaString& line : problems)
        Memo1->Lines()->Add(Ansi(line));
    Memo1->UpdateText();
    // Its "OK" has the keyboard: Enter answers it.
    if (BitBtn3->CanFocus())
        BitBtn3->SetFocus();
    // The answer is ignored, because either way of closing the list means only that it was read.
    Wait();
}

void TFKatastrEval::EndVerification()
{
    Hide();
    Screen->SetCursor(crDefault);
    // The window hidden was the active one: the window the verification was
    // made from is active again (left to the window manager, no window might
    // be active, and the page took neither the mouse nor what was typed).
    TCustomForm* opener = FOpenerAlive.expired() ? nullptr : FOpener;
    // Forgotten before the early return below, so no pointer to an old opener stays for the next
    // verification.
    FOpener = nullptr;
    FOpenerAlive.reset();
    if (!opener || !opener->Visible())
        return;
    // A window inside the main window: the main window first.
    if (opener->FormStyle() == fsMDIChild && Application->MainForm() && Application->MainForm()->Visible())
        Application->MainForm()->BringToFront();
    // Done last, so that the opener ends up in front of the main window raised just before.
    opener->BringToFront();
}

// Makes both forms on the same owner and sets the global pointers through which they are reached.
void CreateKatastrForms(TComponent* owner)
{
    FKatastr = CreateComponent<TFKatastr>(owner);
    FKatastrEval = CreateComponent<TFKatastrEval>(owner);
}
