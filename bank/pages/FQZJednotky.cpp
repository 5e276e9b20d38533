/*
 * Builds one page class that holds both the present and the future list of units, each a sheet
 * with a total below it, and two factories that hide the half they do not need. Both sheets come
 * from the same helper and differ only in the list they are bound to. A click in a line's button
 * column opens the unit dialog on that line's data object, after which the sheet and the computed
 * fields are shown again. Stack places the visible panels and must run after any change of
 * visibility or sheet height. UpdateFrame adapts the page to the property type.
 */
#include "bank/pages/FQZJednotky.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaCellEnable.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/QZUnitTables.h"
#include "bank/pages/FQZJednotkyItem.h"
#include "model/ReviewTypeQuorvia.h"

using kacontrols::Make;

namespace {

constexpr int kJednotkyWidth = 840;
// These indexes, like the 3 and 4 used for the decimal places, count from zero in the order of the
// columns table in unitSheet; reordering that table means changing them too.
constexpr int kButtonColumn = 6;
// "obvyklá cena" ("Cena jednotky").
constexpr int kPriceColumn = 5;

// The list name is the only thing that binds a sheet to its units; columns, widths and handlers
// are the same for both states.
TKaSheet* unitSheet(TComponent* owner, TWinControl* parent, const char* name, const char* list, int y)
{
    auto* s = Make<TKaSheet>(owner, parent, name, 8, y, kJednotkyWidth - 16, 200);
    s->SetReference(list);
    s->ExtraLineText = "Vložte další jednotku ...";
    s->LineName = "jednotku";
    struct Column {
        const char* caption;
        const char* item;
        TGridColumnType type;
        int width;
        TAlignment align;
    };
    const Column columns[] = {
        {"jednotka", "Číslo", gctEdit, 120, taLeftJustify},
        {"typ", "Typ", gctEdit, 120, taLeftJustify},
        {"podlaží", "Podlaží", gctEdit, 100, taLeftJustify},
        {"započitatelná plocha", "Zapocitatelna plocha", gctEdit, 120, taRightJustify},
        {"jednotková cena", "JC jednotka", gctEdit, 120, taRightJustify},
        {"obvyklá cena", "Cena jednotky", gctEdit, 120, taRightJustify},
        {"", "", gctButton, 100, taCenter},
    };
    for (const Column& col : columns) {
        TGridColumn* c = s->Columns()->Add();
        c->SetCaption(col.caption);
        c->SetReference(col.item);
        c->SetColumnType(col.type);
        c->SetWidth(col.width);
        c->SetContentAlignment(col.align);
    }
    s->Columns()->GetItem(3)->DblDecimalPlaces = 2;
    s->Columns()->GetItem(4)->DblDecimalPlaces = 2;
    s->Columns()->GetItem(kButtonColumn)->StaticText = "upravit údaje ...";
    // The valuer may type a unit's usual price on the list; the other
    // columns show what the unit's dialog holds.
    s->OnEditControlEnable = [](TObject*, int, int col, const AnsiString&, int& enabled) {
        if (col != kButtonColumn && col != kPriceColumn)
            enabled = ecReadOnly;
    };
    // A price typed is the unit's own (the estimate no longer prices the
    // unit); a price erased leaves the pricing to the estimate again.
    s->OnDataChanged = [s](TObject*, int row, int col, const AnsiString&) {
        // Rows are passed on as unsigned short, so -1 would turn into 65535; the range test keeps
        // such values out. Edits in other columns end here with a null unit.
        TKaDataObject* unit =
            col == kPriceColumn && row >= 0 && row < 0xFFFF ? s->GetRowDataObject(static_cast<unsigned short>(row)) : nullptr;
        if (!unit)
            return;
        // An empty price is NaN. Typing 2500000 sets the flag, erasing the price clears it, and
        // the flag is written only when it really changes.
        const bool typed = !std::isnan(unit->GetDouble("Cena jednotky"));
        if (unit->GetBool("IsCenaJednotkyMan") != typed)
            unit->SetBool("IsCenaJednotkyMan", typed);
    };
    return s;
}

// The edit is returned through out because the page reads it again in UpdateFrame. It is disabled,
// since the total is computed and not typed.
TKaPanel* pricePanel(TComponent* owner, TWinControl* parent, const char* name, const char* edit, const char* item,
                     TKaDoubleEdit*& out)
{
    auto* p = Make<TKaPanel>(owner, parent, name, 0, 0, kJednotkyWidth, 34);
    p->SetBevelOuter(bvNone);
    auto* l = Make<TKaLabel>(owner, p, (std::string(name) + "Label").c_str(), 8, 8, 220, 18);
    l->SetCaption("Obvyklá cena jednotek celkem:");
    out = Make<TKaDoubleEdit>(owner, p, edit, 230, 6, 130, 21);
    out->SetReference(item);
    out->SetEnabled(false);
    auto* u = Make<TKaLabel>(owner, p, (std::string(name) + "Unit").c_str(), 364, 8, 30, 18);
    u->SetCaption("Kč");
    return p;
}

// The number a new unit of the list is offered: one above the highest
// whole number among the other units' numbers, 1 in a list without one.
TKaString nextUnitNumber(TKaList* units, TKaDataObject* added)
{
    unsigned long highest = 0;
    for (unsigned short i = 0; units && i < units->GetSize(); ++i) {
        TKaBasic* item = units->GetItem(i);
        TKaDataObject* unit = item ? item->GetInternalData() : nullptr;
        if (!unit || unit == added)
            continue;
        const std::string number = unit->GetString("Číslo").c_str();
        // Only plain digits count, and at most nine of them: 999999999 still fits a 32-bit
        // unsigned long, so stoul cannot throw and adding one cannot overflow.
        if (number.empty() || number.size() > 9 ||
            number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        highest = std::max(highest, std::stoul(number));
    }
    return TKaString(std::to_string(highest + 1).c_str());
}

}  // namespace

// The function object is a local static returned by reference, so assigning to the result replaces
// the dialog runner for every page of the program.
std::function<int(TFQZJednotkyItem*)>& TFQZJednotky::RunDialog()
{
    static std::function<int(TFQZJednotkyItem*)> run = [](TFQZJednotkyItem* d) { return d->ShowModal(); };
    return run;
}

TFQZJednotky::TFQZJednotky(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZJednotky");
    SetBounds(0, 0, kJednotkyWidth, 620);

    KaPanel1 = Make<TKaPanel>(this, this, "KaPanel1", 0, 0, kJednotkyWidth, 30);
    KaPanel1->SetBevelOuter(bvNone);
    Make<TKaLabel>(this, KaPanel1, "KaLabel1", 8, 8, 400, 18)->SetCaption("Seznam \"jednotek\"");

    SSPanel = Make<TKaPanel>(this, this, "SSPanel", 0, 30, kJednotkyWidth, 212);
    SSPanel->SetBevelOuter(bvNone);
    KaSheet1 = unitSheet(this, SSPanel, "KaSheet1", "Jednotky", 4);

    SSPanelCena = pricePanel(this, this, "SSPanelCena", "KaDoubleEdit1", "Cena celkem stávající", KaDoubleEdit1);

    BSPanel = Make<TKaPanel>(this, this, "BSPanel", 0, 276, kJednotkyWidth, 276);
    BSPanel->SetBevelOuter(bvNone);
    Make<TKaLabel>(this, BSPanel, "KaLabel2", 8, 8, 400, 18)->SetCaption("Seznam \"jednotek\" - budoucí stav");
    KaCheckBox1 = Make<TKaCheckBox>(this, BSPanel, "KaCheckBox1", 8, 32, 280, 20);
    KaCheckBox1->SetCaption("Zadat seznam jednotek manuálně");
    KaCheckBox1->SetReference("Jednotky manuálně");
    KaCheckBox1->SetTextAlignment(taRight);
    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
    KaButton1 = Make<TKaButton>(this, BSPanel, "KaButton1", 440, 28, 390, 26);
    KaButton1->SetCaption("Převzít přehled jednotek ze současného stavu");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaSheet2 = unitSheet(this, BSPanel, "KaSheet2", "Jednotky B", 64);

    BSPanelCena = pricePanel(this, this, "BSPanelCena", "KaDoubleEdit2", "Cena celkem budoucí", KaDoubleEdit2);

    for (TKaSheet* s : {KaSheet1, KaSheet2}) {
        s->OnButtonClick = [this, s](TObject*, int row, int col, const AnsiString&) {
            if (col == kButtonColumn)
                SheetButtonClick(s, row);
        };
        // The edit is announced for each inserted line, copies included; only the numbering is
        // limited to new lines without a number.
        s->OnLineInserted = [this, s](TObject*, TKaDataObject* line, TKaDataObject* source, int) {
            // A new unit (not a copy of another line) is offered the next
            // number; the valuer changes it in the unit's dialog.
            if (line && !source && line->GetString("Číslo").IsEmpty()) {
                line->SetString("Číslo", nextUnitNumber(s->BoundList(), line));
                s->Invalidate();
            }
            NotifyEdit(s);
        };
        s->OnLineDeleted = [this, s](TObject*, int, TKaDataObject*) { NotifyEdit(s); };
    }
    // The lists grow with their units; their panels follow them, so that
    // every unit and the line for a new one lie on the page.
    for (TKaSheet* s : {KaSheet1, KaSheet2})
        s->OnResize = [this](TObject*) { Stack(); };
    // The box stays hidden until UpdateFrame meets a type that is a set of units. Stack comes last
    // because it reads all the panels and sheets created above.
    KaCheckBox1->SetVisible(false);
    Stack();
}

void TFQZJednotky::Stack()
{
    // A panel is as high as its sheet needs, but never below its starting height. The first sheet
    // at top 4 with height 200 gives 4 + 200 + 8 = 212, the minimum; at height 300 the panel
    // becomes 312.
    for (auto [panel, sheet] : {std::pair{SSPanel, KaSheet1}, std::pair{BSPanel, KaSheet2}}) {
        const int height = std::max(sheet->Top() + sheet->Height() + 8, sheet == KaSheet1 ? 212 : 276);
        if (panel->Height() != height)
            panel->SetHeight(height);
    }
    int top = 0;
    // Hidden panels take no room. With all five visible at their starting heights the tops are 0,
    // 30, 242, 276 and 552, and the page is 586 high.
    for (TKaPanel* p : {KaPanel1, SSPanel, SSPanelCena, BSPanel, BSPanelCena})
        if (p->Visible()) {
            p->SetTop(top);
            top += p->Height();
        }
    if (Height() != top)
        SetHeight(top);
}

void TFQZJednotky::UpdateFrame(int A, int)
{
    // For a set of units the lists start closed to new lines and the manual box decides about the
    // future one; for other types both lists take new lines and the copy button is shown.
    const bool set = A == 102 || A == 117;
    KaSheet1->SetShowExtraLine(!set);
    KaSheet2->SetShowExtraLine(!set);
    KaButton1->SetVisible(!set);
    KaCheckBox1->SetVisible(set);
    // The box's state laid out as loaded: showing the page edits nothing.
    if (set)
        KaCheckBox1->ChangeData(true);
    // The totals as the estimate keeps them (summed when the units change
    // and when the estimate is read).
    KaDoubleEdit1->GetData();
    KaDoubleEdit2->GetData();
}

void TFQZJednotky::KaCheckBox1ChangeData(TObject*, bool Value, bool FromLoaded)
{
    // While the box is hidden the layout chosen by UpdateFrame for ordinary types must stand,
    // whatever value the box holds.
    if (!KaCheckBox1->Visible())
        return;
    KaSheet2->SetShowExtraLine(Value);
    KaButton1->SetVisible(true);
    // The future list is read again only after a change by the user, not while the page is being
    // loaded.
    if (!FromLoaded)
        KaSheet2->GetData();
}

// The copy is made in the data, not in the sheet, so the sheet has to read its list again before
// it can show the new lines.
void TFQZJednotky::KaButton1Click(TObject*)
{
    qzunits::CopyUnitsToFuture(DataObject());
    KaSheet2->GetData();
    NotifyEdit(KaButton1);
}

void TFQZJednotky::SheetButtonClick(TKaSheet* Sheet, int Row)
{
    TKaDataObject* unit = Row >= 0 && Row < 0xFFFF ? Sheet->GetRowDataObject(static_cast<unsigned short>(Row)) : nullptr;
    if (!unit)
        return;
    // The unit is handed over as pending data before the dialog is created. SetUnit must then come
    // before UnitMode, which uses the row to decide whether the copy button is shown.
    SetPendingFormData(unit, nullptr);
    // The dialog has no owner; the unique_ptr destroys it when this method ends.
    std::unique_ptr<TFQZJednotkyItem> dialog(CreateComponent<TFQZJednotkyItem>(static_cast<TComponent*>(nullptr)));
    dialog->HandleNeeded();
    dialog->SetUnit(Row, Sheet->BoundList());
    dialog->UnitMode();
    // The dialog's result is not looked at: the sheet and the totals are refreshed however it was
    // closed.
    RunDialog()(dialog.get());
    Sheet->GetData();
    Sheet->Invalidate();
    ShowComputed();
}

// Only repaints the sheets and shows the computed fields; no unit is changed here.
void TFQZJednotky::ShowComputed()
{
    KaSheet1->Invalidate();
    KaSheet2->Invalidate();
    ShowComputedFields(this);
}

// The page of the present state: the future half is hidden and the rest stacked again, giving 30 +
// 212 + 34 = 276 at the starting heights.
TFrame* CreateQZJednotkyPage(TComponent* Owner, TWinControl* Parent)
{
    auto* page = CreateComponent<TFQZJednotky>(Owner);
    page->SetParent(Parent);
    page->BSPanel->SetVisible(false);
    page->BSPanelCena->SetVisible(false);
    page->Stack();
    return page;
}

// The page of the future state hides the heading and the present half, so BSPanel moves to the
// top; the starting height is 276 + 34 = 310.
TFrame* CreateQZJednotkyFuturePage(TComponent* Owner, TWinControl* Parent)
{
    auto* page = CreateComponent<TFQZJednotky>(Owner);
    page->SetParent(Parent);
    page->KaPanel1->SetVisible(false);
    page->SSPanel->SetVisible(false);
    page->SSPanelCena->SetVisible(false);
    page->Stack();
    return page;
}

// Until this has run, the two slots do not point to these factories, so it must be called before
// the pages are asked for.
void InstallQZJednotkyPages()
{
    QuorviaServices().CreateQZJednotkyPage = &CreateQZJednotkyPage;
    QuorviaServices().CreateQZJednotkyFuturePage = &CreateQZJednotkyFuturePage;
}
