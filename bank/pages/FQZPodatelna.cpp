/*
 * Shows a register of filed submissions in a window and asks a remote service for their current
 * states. ShowSubmissions opens the window over the register object, whose list "Podání" holds the
 * entries and whose list "FPodání" holds the filtered ones on display. A change of filter rebuilds
 * the second list, and ShowRows then reads it into the list view. Refreshes write the new state
 * and icon straight into the entries, so ShowRows has to follow before the user sees them. Queries
 * first go through EnsurePassphrase, and a cancelled exchange ends quietly, without an error box.
 */
#include "bank/pages/FQZPodatelna.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/MessageWindow.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaListView.h"
#include "bank/pages/EFilingCommand.h"
#include "bank/services/Podatelna.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Threads.h"

// The one window, created by ShowSubmissions on first use and reused while it exists; the
// destructor sets this back to null.
TFQZPodatelna* FQZPodatelna = nullptr;
// When set, ShowSubmissions calls this in place of ShowModal and ignores the number it returns.
std::function<int(TFQZPodatelna*)> TFQZPodatelna::ModalRunner;

namespace {

using kacontrols::Make;

constexpr const char* kRefreshing = "Probíhá kontrola stavu podání na Dorveně ...";
// The width the column of the numbers is made with.
constexpr int kNumberColumnWidth = 120;
// The width the column of the states is made with.
constexpr int kStateColumnWidth = 120;

std::string ItemText(TKaDataObject* entry, const char* item) { return std::string(entry->GetString(item).c_str()); }

void Box(const std::string& text)
{
    ShowMessageBox(AnsiString(text.c_str()), "Dorvena", MB_OK | MB_ICONINFORMATION);
}

// An entry whose state may still change: neither rejected nor taken over,
// or filed recently.
bool NeedsRefresh(TKaDataObject* entry, int today)
{
    // The comparison uses the stored key, not the text shown in the column. An empty or unfamiliar
    // key counts as still open, so such an entry is asked about whatever its date.
    const std::string state = ItemText(entry, "Stav podání");
    return (state != "Odmitnuto" && state != "Prevzato") || efiling::FiledRecently(ItemText(entry, "Datum podání"), today);
}

// Asks the service for the entry's state; on success the entry takes it and
// its icon, on failure the box and the entry keeps what it had.
bool RefreshEntry(TKaDataObject* entry, std::string* failure = nullptr)
{
    // False has two meanings here: a cancelled exchange, which leaves failure untouched, and an
    // error. A caller that collects failures must therefore check Cancelled() before it records
    // one. With no failure pointer the error is shown at once.
    std::string error;
    const std::string state =
        efiling::Podatelna().PodaniViewStav(static_cast<int>(entry->GetDword("Id podání")), error);
    // "Přerušit" needs no box of its own.
    if (efiling::Podatelna().Cancelled())
        return false;
    if (!error.empty()) {
        if (failure)
            *failure = error;
        else
            Box("Nelze aktualizovat stav podání.\n\n" + error);
        return false;
    }
    // State and icon are set together, and only after a success, so the picture in a row cannot
    // disagree with its text.
    entry->SetString("Stav podání", TKaString(state.c_str()));
    entry->SetDword("Ikona", efiling::TPodatelna::StateIcon(state));
    return true;
}

// The entries a refresh of all could not refresh, in one box: each named by
// its number and its estimate's number (the first twenty; how many more
// otherwise), then each different reason once.
void BoxOfUnrefreshed(const std::vector<std::pair<TKaDataObject*, std::string>>& failed)
{
    if (failed.empty())
        return;
    // With 23 failures the heading says 23, twenty lines follow and the last one reads "a 3
    // další".
    constexpr std::size_t kNamed = 20;
    std::string text = failed.size() == 1 ? "Nelze aktualizovat stav podání:\n"
                                          : "Nelze aktualizovat stav " + std::to_string(failed.size()) + " podání:\n";
    std::vector<std::string> reasons;
    for (std::size_t i = 0; i < failed.size(); ++i) {
        TKaDataObject* entry = failed[i].first;
        if (i < kNamed)
            text += "   " + std::to_string(entry->GetDword("Pořadové číslo")) + ". " + ItemText(entry, "Číslo posudku") +
                    " (podání č. " + std::to_string(entry->GetDword("Id podání")) + ")\n";
        // Reasons are gathered from the entries past the twentieth too, in the order they first
        // occur. Ten entries that failed with the same message add it once.
        if (std::find(reasons.begin(), reasons.end(), failed[i].second) == reasons.end())
            reasons.push_back(failed[i].second);
    }
    if (failed.size() > kNamed)
        text += "   a " + std::to_string(failed.size() - kNamed) + " další\n";
    for (const std::string& reason : reasons)
        text += "\n" + reason;
    Box(text);
}

// The state pictures: a red cross (rejected), a green tick (accepted), an
// amber clock (in progress).
void DrawStateIcons(TImageList* list)
{
    // The order of adding fixes the index of each picture: 0 the cross, 1 the tick, 2 the clock.
    // The "Ikona" numbers of the entries select from this list, so a new picture belongs at the
    // end.
    for (int kind = 0; kind < 3; ++kind) {
        TBitmap bmp;
        bmp.SetSize(16, 16);
        TCanvas* c = bmp.Canvas();
        c->Brush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, 16, 16));
        c->Pen()->SetWidth(2);
        if (kind == 0) {
            // TColor holds blue, green and red from the high byte to the low one, so 0x000000C0 is
            // a dark red and 0x000080C0 below, with green 80 and red C0, is the amber.
            c->Pen()->SetColor(TColor(0x000000C0));
            c->MoveTo(3, 3);
            c->LineTo(13, 13);
            c->MoveTo(13, 3);
            c->LineTo(3, 13);
        } else if (kind == 1) {
            c->Pen()->SetColor(TColor(0x00008000));
            c->MoveTo(2, 8);
            c->LineTo(6, 12);
            c->LineTo(14, 3);
        } else {
            c->Pen()->SetColor(TColor(0x000080C0));
            c->Brush()->SetColor(TColor(0x00C0F0FF));
            c->Ellipse(1, 1, 15, 15);
            c->MoveTo(8, 4);
            c->LineTo(8, 8);
            c->LineTo(11, 10);
        }
        list->Add(&bmp, nullptr);
    }
}

}  // namespace

// Builds the controls in code, footer first and list second, and then fits the window to its
// texts. The measuring at the end needs the labels with their captions and fonts in place, so it
// has to stay after their creation.
TFQZPodatelna::TFQZPodatelna(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FQZPodatelna");
    SetCaption("Přehled podání na Vuvivir Quorvia");
    Position = poMainFormCenter;
    SetBounds(0, 0, 639, 483);

    KaImageList1 = new TKaImageList(this);
    KaImageList1->SetName("KaImageList1");
    KaImageList1->SetWidth(16);
    KaImageList1->SetHeight(16);
    DrawStateIcons(KaImageList1);

    KaPopupMenu1 = new TKaPopupMenu(this);
    KaPopupMenu1->SetName("KaPopupMenu1");
    Aktualizovat1 = new TMenuItem(this);
    Aktualizovat1->SetName("Aktualizovat1");
    Aktualizovat1->Caption = "Aktualizovat";
    Aktualizovat1->OnClick = [this](TObject* s) { Aktualizovat1Click(s); };
    Odmitnuti1 = new TMenuItem(this);
    Odmitnuti1->SetName("Odmitnuti1");
    Odmitnuti1->Caption = "Zjistit důvod odmítnutí";
    Odmitnuti1->OnClick = [this](TObject* s) { Odmitnuti1Click(s); };
    KaPopupMenu1->Items()->Add(Aktualizovat1);
    KaPopupMenu1->Items()->Add(Odmitnuti1);
    KaPopupMenu1->OnPopup = [this](TObject* s) { KaPopupMenu1Popup(s); };

    const int w = ClientWidth();
    KaPanel1 = Make<TKaPanel>(this, this, "KaPanel1", 0, ClientHeight() - 76, w, 76);
    KaPanel1->SetAlign(alBottom);
    KaPanel1->SetBevelOuter(bvNone);

    KaButton1 = Make<TKaButton>(this, KaPanel1, "KaButton1", 8, 8, 100, 26);
    KaButton1->SetCaption("Aktualizovat");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };

    KaGroupBox1 = Make<TKaGroupBox>(this, KaPanel1, "KaGroupBox1", 120, 0, 400, 38);
    KaGroupBox1->SetHideBorder(true);
    KaGroupBox1->SetColor(KaPanel1->Color());
    // The group is tied to the item "Filtr" of the form's data object, and the Index of each radio
    // button below is its choice: 0 everything, 1 the last week, 2 the last month.
    KaGroupBox1->SetReference("Filtr");
    KaGroupBox1->OnChangeData = [this](TObject*, std::int32_t, bool) { KaGroupBox1ChangeData(); };
    KaLabel1 = Make<TKaLabel>(this, KaGroupBox1, "KaLabel1", 8, 12, 60, 18);
    KaLabel1->SetCaption("Zobrazit:");
    KaRadioButton1 = Make<TKaRadioButton>(this, KaGroupBox1, "KaRadioButton1", 70, 11, 60, 20);
    KaRadioButton1->SetText("vše");
    KaRadioButton1->Index = 0;
    KaRadioButton2 = Make<TKaRadioButton>(this, KaGroupBox1, "KaRadioButton2", 135, 11, 125, 20);
    KaRadioButton2->SetText("poslední týden");
    KaRadioButton2->Index = 1;
    KaRadioButton3 = Make<TKaRadioButton>(this, KaGroupBox1, "KaRadioButton3", 265, 11, 130, 20);
    KaRadioButton3->SetText("poslední měsíc");
    KaRadioButton3->Index = 2;
    for (TKaRadioButton* r : {KaRadioButton1, KaRadioButton2, KaRadioButton3})
        r->SetColor(KaPanel1->Color());

    KaButton2 = Make<TKaButton>(this, KaPanel1, "KaButton2", w - 26 - 100, 8, 100, 26);
    KaButton2->SetCaption("Zavřít");
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };

    KaLabel2 = Make<TKaLabel>(this, KaPanel1, "KaLabel2", 8, 40, w - 16, 16);
    KaLabel2->SetCaption("* Pokud je podání na Dorveně odmítnuto lze zjisti důvody odmítnutí kliknutím pravým tlačítkem "
                         "myši na odmítnuté položce.");
    KaLabel3 = Make<TKaLabel>(this, KaPanel1, "KaLabel3", 8, 57, w - 16, 16);
    KaLabel3->SetCaption("Stav podání na Dorveně je možno ručně aktualizovat kliknutím pravým tlačítkem myši na položce "
                         "a výběrem Aktualizovat.");

    KaListView1 = Make<TKaListView>(this, this, "KaListView1", 0, 0, w, ClientHeight() - 76);
    KaListView1->SetAlign(alClient);
    KaListView1->AutoHeight = false;
    KaListView1->ReadOnly = true;
    KaListView1->RowSelect = true;
    // The list view reads the filtered list, and SelectedEntry looks up the row index in the same
    // list. If one is changed to another list, the other must follow, or a click would act on the
    // wrong entry.
    KaListView1->Reference = "FPodání";
    KaListView1->Icon1Reference = "Ikona";
    KaListView1->SmallImages = KaImageList1;
    KaListView1->SetPopupMenu(KaPopupMenu1);
    // The positions matter elsewhere: ShowRows widens columns 1 and 4, and OnColumnText translates
    // column 4. Moving a column means changing those numbers as well.
    const struct {
        const char* item;
        int width;
    } columns[] = {{"Pořadové číslo", 90},
                   {"Číslo posudku", kNumberColumnWidth},
                   {"Objednatel", 200},
                   {"Datum podání", 90},
                   {"Stav podání", kStateColumnWidth}};
    for (const auto& c : columns) {
        TListColumn* column = KaListView1->AddColumn();
        column->Caption = c.item;
        column->Width = c.width;
        KaListView1->ColumnReferences()->Add(c.item);
    }
    // The state as the valuer reads it; the register keeps the service's key.
    KaListView1->OnColumnText = [](TObject*, int, int column, AnsiString& text) {
        // Only the displayed text changes. The entry keeps its key, which NeedsRefresh, the popup
        // menu and ShowReason compare against.
        if (column == 4)
            text = AnsiString(efiling::TPodatelna::StateText(text.c_str()).c_str());
    };
    KaListView1->OnDeleteItem = [this](TObject*, TKaList* list, TKaDataObject* item) {
        KaListView1DeleteItem(list, item);
    };
    // A double click on a row: the reason of its rejection.
    KaListView1->OnCreateInterface = [this](TObject* s, TKaList*, TKaDataObject*) { KaListView1DblClick(s); };

    // The two hints are read whole: the window is as wide as the longer
    // needs; the margin right of "Zavřít" is the button's height.
    int wanted = w;
    // The canvas has a font of its own, so it takes the label's font before measuring; otherwise
    // the width would belong to a different typeface.
    for (TKaLabel* label : {KaLabel2, KaLabel3}) {
        label->Canvas()->SetFont(label->Font());
        wanted = std::max(wanted, label->Canvas()->TextWidth(label->Caption()) + 6 + 16);
    }
    // With a button 100 wide and 26 high and 800 wanted, the button starts at 674 and the client
    // width becomes 674 + 100 + 26 = 800.
    KaButton2->SetLeft(wanted - KaButton2->Height() - KaButton2->Width());
    SetClientWidth(KaButton2->Left() + KaButton2->Width() + KaButton2->Height());
    KaLabel2->SetWidth(ClientWidth() - 16);
    KaLabel3->SetWidth(ClientWidth() - 16);
    // The hints stand one under the other, each as high as its font's line
    // (descenders included); the footer grows by what they need and the list
    // keeps its height.
    int lineHeight = 16;
    // The line height never drops below 16; a larger font raises it for both hints alike, so they
    // stay evenly spaced.
    for (TKaLabel* label : {KaLabel2, KaLabel3})
        lineHeight = std::max(lineHeight, label->Canvas()->TextHeight("Agj") + 2);
    KaLabel2->SetBounds(8, 40, ClientWidth() - 16, lineHeight);
    KaLabel3->SetBounds(8, KaLabel2->Top() + lineHeight + 1, ClientWidth() - 16, lineHeight);
    // At a line height of 16 the second hint starts at 40 + 16 + 1 = 57 and the footer needs 57 +
    // 16 + 6 = 79, three more than the 76 it was made with. At 18 it needs 83.
    const int footer = KaLabel3->Top() + lineHeight + 6;
    if (footer > KaPanel1->Height()) {
        // The window and the footer grow by the same amount, which leaves the client-aligned list
        // the height it had.
        const int grow = footer - KaPanel1->Height();
        SetClientHeight(ClientHeight() + grow);
        KaPanel1->SetHeight(footer);
    }
}

TFQZPodatelna::~TFQZPodatelna()
{
    // The test keeps the destruction of some other instance from clearing the pointer to the
    // window in use.
    if (FQZPodatelna == this)
        FQZPodatelna = nullptr;
}

// Finds the entry behind the selected row by its index in "FPodání", so rows and list must be in
// the same order. Returns null without a selection, without data, or when the index lies outside
// the list. The entry still belongs to the data, and the caller must not free it.
TKaDataObject* TFQZPodatelna::SelectedEntry() const
{
    TListItem* line = KaListView1->Selected();
    TKaDataObject* data = DataObject();
    if (!line || !data)
        return nullptr;
    TKaList* shown = data->GetList("FPodání");
    const int index = TKaListView::LineIndex(line);
    if (!shown || index < 0 || index >= shown->GetSize())
        return nullptr;
    return dynamic_cast<TKaDataObject*>(shown->GetItem(static_cast<unsigned short>(index)));
}

// Reads the rows again from the data and refits two columns. It has to run after each change to
// the entries or to the filtered list.
void TFQZPodatelna::ShowRows()
{
    KaListView1->GetData();
    TCanvas* canvas = KaListView1->Canvas();
    canvas->SetFont(KaListView1->Font());
    TListItems* rows = KaListView1->Items();
    // The numbers and the states read whole: their columns are as wide as
    // their longest text needs.
    const struct {
        int column;
        int width;
    } whole[] = {{1, kNumberColumnWidth}, {4, kStateColumnWidth}};
    for (const auto& w : whole) {
        TListColumn* column = KaListView1->ColumnCount() > w.column ? KaListView1->Column(w.column) : nullptr;
        if (!column)
            continue;
        // Each pass starts from the basic width, so a column widened for a long text narrows again
        // once that text is filtered out, though never below 120. A text of 130 pixels gives 142.
        int width = w.width;
        // SubItems leaves out the first column, so column 1 is found at index 0 and column 4 at
        // index 3. A row with fewer sub-items is passed over.
        for (int i = 0; i < rows->Count(); ++i)
            if (rows->Item(i)->SubItems()->Count() >= w.column)
                width = std::max(width, canvas->TextWidth(rows->Item(i)->SubItems()->Strings(w.column - 1)) + 12);
        if (column->Width != width) {
            column->Width = width;
            KaListView1->Invalidate();
        }
    }
}

// The filtered list must be rebuilt before the rows are read, or the view would show the previous
// choice.
void TFQZPodatelna::KaGroupBox1ChangeData()
{
    efiling::Podatelna().RebuildFilteredView(efiling::Today());
    ShowRows();
}

// Returns true when queries may go ahead: no certificate is set, or its passphrase was already
// given. If the user declines, the service's settings stay as they were and the flag stays false,
// so the next query asks again.
bool TFQZPodatelna::EnsurePassphrase()
{
    efiling::TEFilingSettings settings = efiling::Podatelna().Settings();
    if (settings.Certificate.empty() || FPassphraseGiven)
        return true;
    if (!AskEFilingPassphrase(settings.Certificate, settings.Passphrase))
        return false;
    efiling::Podatelna().SetSettings(settings);
    FPassphraseGiven = true;
    return true;
}

// Works in two passes. The first sets the icons and finds out whether anything needs asking; the
// second, under the wait window, queries the entries one by one and collects the failures.
void TFQZPodatelna::KaButton1Click(TObject*)
{
    TKaDataObject* data = DataObject();
    if (!data)
        return;
    // Only the entries whose state may still change are asked about; with
    // none of them the service (and the certificate's passphrase) is not
    // needed.
    TKaList* listed = data->GetList("FPodání");
    const int today = efiling::Today();
    bool anyToAsk = false;
    for (int k = 0; listed && k < listed->GetSize(); ++k) {
        auto* entry = dynamic_cast<TKaDataObject*>(listed->GetItem(static_cast<unsigned short>(k)));
        if (!entry)
            continue;
        entry->SetDword("Ikona", efiling::TPodatelna::StateIcon(ItemText(entry, "Stav podání")));
        if (NeedsRefresh(entry, today))
            anyToAsk = true;
    }
    // The order of the two tests matters: with nothing to ask about, EnsurePassphrase is not
    // called and no prompt appears. The rows are still read again, because the first pass may have
    // changed icons.
    if (!anyToAsk || !EnsurePassphrase()) {
        ShowRows();
        return;
    }
    std::vector<std::pair<TKaDataObject*, std::string>> failed;
    {
        // One modal wait window for the whole round of exchanges.
        MessageWindow wait(kRefreshing, crHourGlass, false);
        wait.BeginWaiting();
        // The service is given the address of a local window, so both ways out of this block call
        // ClearProgressWindow before the window is destroyed.
        efiling::Podatelna().SetWaitWindow(&wait);
        if (!efiling::Podatelna().CheckConnection()) {
            efiling::Podatelna().ClearProgressWindow();
            return;
        }
        TKaList* shown = data->GetList("FPodání");
        const int n = shown ? shown->GetSize() : 0;
        for (int k = 0; k < n; ++k) {
            // The count covers the listed rows, including those that need no query, so the number
            // can jump ahead quickly.
            wait.ExtendedMessage(AnsiString(("   kontroluje se podání " + std::to_string(k + 1) + " z " +
                                             std::to_string(n) + ".")
                                                .c_str()));
            auto* entry = dynamic_cast<TKaDataObject*>(shown->GetItem(static_cast<unsigned short>(k)));
            if (!entry)
                continue;
            entry->SetDword("Ikona", efiling::TPodatelna::StateIcon(ItemText(entry, "Stav podání")));
            std::string failure;
            if (NeedsRefresh(entry, today) && !RefreshEntry(entry, &failure)) {
                // Cancelling ends the round but undoes nothing: entries already refreshed keep
                // their new state, and failures recorded so far are still reported below.
                if (efiling::Podatelna().Cancelled())
                    break;
                failed.emplace_back(entry, failure);
            }
        }
        efiling::Podatelna().ClearProgressWindow();
    }
    ShowRows();
    // One box for all that failed, once the wait window has gone.
    BoxOfUnrefreshed(failed);
}

void TFQZPodatelna::KaButton2Click(TObject*)
{
    // The refreshes change the entries without calling SaveRegister, so the register is saved here
    // before the form closes.
    efiling::Podatelna().SaveRegister();
    CloseForm();
}

// Sets the menu items for the current selection just before the menu appears; a reason can be
// asked for only on a rejected entry.
void TFQZPodatelna::KaPopupMenu1Popup(TObject*)
{
    TKaDataObject* entry = SelectedEntry();
    Aktualizovat1->Enabled = entry != nullptr;
    Odmitnuti1->Enabled = entry && ItemText(entry, "Stav podání") == "Odmitnuto";
}

// Asks about the selected entry whatever its state or age, since NeedsRefresh is not consulted.
// RefreshEntry gets no failure pointer here and so shows its own error box.
void TFQZPodatelna::Aktualizovat1Click(TObject*)
{
    TKaDataObject* entry = SelectedEntry();
    if (!entry || !efiling::Podatelna().CheckConnection() || !EnsurePassphrase())
        return;
    {
        MessageWindow wait(kRefreshing, crHourGlass);
        efiling::Podatelna().SetWaitWindow(&wait);
        RefreshEntry(entry);
    }
    efiling::Podatelna().ClearProgressWindow();
    ShowRows();
}

// Queries the service for one rejected entry and shows the reason from the first record returned.
// The argument is the opening text of the error box, which differs between the menu and the double
// click.
void TFQZPodatelna::ShowReason(const char* failure)
{
    TKaDataObject* entry = SelectedEntry();
    // The state is tested here as well as in the popup menu, because a double click arrives
    // without passing through the menu.
    if (!entry || ItemText(entry, "Stav podání") != "Odmitnuto" || !EnsurePassphrase())
        return;
    const TCursor saved = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    std::string error;
    efiling::TSeznamFilterPodani list;
    efiling::Podatelna().PodaniFilterPodatelna(static_cast<int>(entry->GetDword("Id podání")), list, error);
    // The cursor is restored before any return or box, so the hourglass does not remain after a
    // cancelled or failed query.
    Screen->SetCursor(saved);
    if (efiling::Podatelna().Cancelled())
        return;
    if (!error.empty()) {
        Box(failure + error);
        return;
    }
    // An answer without records is handled as a failure of its own; the test also guards the
    // front() call below, which needs at least one record.
    if (list.empty()) {
        Box(std::string(failure) + "Služba Dorvena o podání nevrátila žádný záznam.");
        return;
    }
    ShowMessageBox(AnsiString(list.front().DuvodOdmitnuti.c_str()), "Důvod odmítnutí podání",
                   MB_OK | MB_ICONINFORMATION);
}

void TFQZPodatelna::Odmitnuti1Click(TObject*) { ShowReason("Nelze zobrazit důvody odmítnutí.\n\n"); }

// Arrives through the list view's OnCreateInterface; on a row that is not rejected nothing
// happens.
void TFQZPodatelna::KaListView1DblClick(TObject*) { ShowReason("Nelze aktualizovat stav podání.\n\n"); }

// Removes a whole submission, not just one row. If three entries share the same "Id podání" and
// one is deleted, the other two are removed and freed here.
void TFQZPodatelna::KaListView1DeleteItem(TKaList*, TKaDataObject* item)
{
    TKaDataObject* data = DataObject();
    if (!data || !item)
        return;
    const std::uint32_t id = item->GetDword("Id podání");
    TKaList* all = data->GetList("Podání");
    TKaList* shown = data->GetList("FPodání");
    // The row's own entry is freed by the list view; the other entries of the
    // same submission leave both lists here, and the rows are read again once
    // the list view has finished the deletion.
    bool others = false;
    // Runs from the end because Extract shortens the list; going forwards, the entry after each
    // extracted one would be skipped.
    for (int i = all->GetSize() - 1; i >= 0; --i) {
        auto* entry = dynamic_cast<TKaDataObject*>(all->GetItem(static_cast<unsigned short>(i)));
        if (!entry || entry->GetDword("Id podání") != id)
            continue;
        all->Extract(static_cast<unsigned short>(i));
        if (entry == item)
            continue;
        // An entry hidden by the filter is not in the shown list, and the loop then does nothing.
        // Both lists must let go of the entry before it is deleted, or one would keep a dangling
        // pointer.
        while (shown->IndexOf(entry) != 0xFFFF)
            shown->Extract(entry);
        delete entry;
        others = true;
    }
    if (others) {
        // The queued call may run after the window is gone, so it holds only a weak token and
        // checks it before touching the window.
        std::weak_ptr<int> alive = AliveToken();
        TThread::Queue([this, alive] {
            if (!alive.expired())
                ShowRows();
        });
    }
}

// Opens the register, refreshes it and then runs the window modally. Without a register it does
// nothing.
void ShowSubmissions()
{
    TKaDataObject* reg = efiling::Podatelna().Register();
    if (!reg)
        return;
    if (!FQZPodatelna) {
        // The data object is handed over before the form is created, so that the new window has it
        // to work with.
        SetPendingFormData(reg, nullptr);
        FQZPodatelna = CreateComponent<TFQZPodatelna>(static_cast<TComponent*>(Application));
    }
    TFQZPodatelna* window = FQZPodatelna;
    // The radio buttons first take the stored filter from the data; then the filtered list is
    // built and shown by that choice.
    window->KaGroupBox1->GetData();
    window->KaGroupBox1ChangeData();
    // The passphrase is asked for by the first query that needs it, never
    // just to show the register.
    efiling::Podatelna().SetSettings(ReadEFilingSettings());
    // The settings have just been read anew, replacing those that held an entered passphrase, so
    // the window must ask for it again when a query needs it.
    window->ForgetPassphrase();
    window->KaButton1Click(window);
    if (TFQZPodatelna::ModalRunner)
        TFQZPodatelna::ModalRunner(window);
    else
        window->ShowModal();
    // Reached once the modal run has returned, when the window's queries are over.
    ReleaseEFilingClient();
}
