/*
 * Builds page controls in code and reads and writes the Double items behind them. Each builder
 * goes through Make with the caller's owner, parent and position, then binds the control to its
 * item where it has one, so a page only lists what it needs. Stacking works on the filtered list
 * of shown panels, and cell refreshing passes the column names set when the columns were added.
 * The value helpers share one rule: NaN stands for no value, and two NaNs count as equal. Nothing
 * is kept here between calls.
 */
#include "bank/pages/QZPageControls.h"

#include <cmath>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "model/Posudek.h"

namespace qzpage {

using kacontrols::Make;

TKaLabel* Label(TComponent* owner, TWinControl* parent, const char* name, const char* text, int x, int y, int w)
{
    auto* l = Make<TKaLabel>(owner, parent, name, x, y, w, 18);
    l->SetCaption(text);
    return l;
}

TKaLabel* Heading(TComponent* owner, TWinControl* parent, const char* name, const char* text, int x, int y, int w)
{
    TKaLabel* l = Label(owner, parent, name, text, x, y, w);
    l->Font()->SetStyle(TFontStyles() << fsBold);
    return l;
}

TKaPanel* Panel(TComponent* owner, TWinControl* parent, const char* name, int x, int y, int w, int h)
{
    auto* p = Make<TKaPanel>(owner, parent, name, x, y, w, h);
    p->SetBevelOuter(bvNone);
    return p;
}

TKaDoubleEdit* Amount(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y, int w,
                      int decimals, bool readOnly)
{
    auto* e = Make<TKaDoubleEdit>(owner, parent, name, x, y, w, 21);
    e->SetReference(item);
    e->SetDecimalPlaces(decimals);
    // Double and SameValue use NaN for a missing value, so the field has to accept it too.
    e->allowedNaN = true;
    e->SetAlignment(almRight);
    if (readOnly)
        e->SetEnabled(false);
    return e;
}

TKaGroupBox* RadioRow(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y,
                      std::initializer_list<Radio> buttons)
{
    // Two pixels are left free at each side. Buttons of width 60 and 80 give a group 144 wide,
    // with the buttons at 2 and 62 and drawn 56 and 76 wide.
    int w = 4;
    for (const Radio& r : buttons)
        w += r.Width;
    auto* g = Make<TKaGroupBox>(owner, parent, name, x, y, w, 22);
    g->SetReference(item);
    g->SetHideBorder(true);
    g->AllowUncheck = true;
    int bx = 2;
    int i = 0;
    for (const Radio& r : buttons) {
        // The page owns the button but the group is its parent, so bx counts from the group's left
        // edge. The number, from 1, keeps the names within a group apart.
        auto* b = Make<TKaRadioButton>(owner, g, (AnsiString(name) + "R" + AnsiString(++i)).c_str(), bx, 1, r.Width - 4, 20);
        // Index takes the key and not the position, so keys may have gaps or follow another order
        // than the buttons.
        b->Index = r.Key;
        b->SetCaption(r.Text);
        bx += r.Width;
    }
    return g;
}

TKaCheckBox* Check(TComponent* owner, TWinControl* parent, const char* name, const char* item, const char* text,
                   int x, int y, int w)
{
    auto* c = Make<TKaCheckBox>(owner, parent, name, x, y, w, 20);
    c->SetReference(item);
    c->SetCaption(text);
    c->SetTextAlignment(taRight);  // the box first, its text after it
    return c;
}

TKaStringEdit* StringField(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y, int w)
{
    auto* e = Make<TKaStringEdit>(owner, parent, name, x, y, w, 21);
    e->SetReference(item);
    return e;
}

void AddColumns(TKaSheet* sheet, std::initializer_list<SheetColumn> columns)
{
    for (const SheetColumn& c : columns) {
        TGridColumn* g = sheet->Columns()->Add();
        g->SetCaption(c.Caption);
        g->SetReference(c.Item);
        g->SetColumnType(static_cast<TGridColumnType>(c.Type));
        g->SetWidth(c.Width);
        g->SetContentAlignment(static_cast<TAlignment>(c.Align));
        // RefreshCells hands this name to OnEditControlEnable, so a changed caption also changes
        // what that handler receives.
        g->Name = c.Caption;
    }
}

int StackPanels(const std::vector<TKaPanel*>& order)
{
    int y = 0;
    // A hidden panel keeps its old top and takes no room. Heights 40, 30 (hidden) and 25 give tops
    // 0 and 40 and the answer 65, so call this again after a panel is shown, hidden or resized.
    for (TKaPanel* p : ShownOf(order)) {
        p->SetTop(y);
        y += p->Height();
    }
    return y;
}

std::vector<TKaPanel*> ShownOf(const std::vector<TKaPanel*>& order)
{
    std::vector<TKaPanel*> out;
    for (TKaPanel* p : order)
        if (p->Visible())
            out.push_back(p);
    return out;
}

void RefreshCells(TKaSheet* sheet, int row, std::initializer_list<int> columns)
{
    // The checks run left to right, so a null sheet or a row out of range never reaches GetLine.
    TGridLine* line = sheet && row >= 0 && row < sheet->GetLineCnt() ? sheet->GetLine(row) : nullptr;
    if (!line)
        return;
    for (int c : columns) {
        TGridCell* cell = c >= 0 && c < line->CellCount() ? line->Cell(c) : nullptr;
        if (!cell)
            continue;
        if (TKaWinControl* editor = cell->Editor()) {
            editor->GetData();
            // The handler may change this through the reference. Without a handler the editor ends
            // up enabled, even if it was disabled before.
            int enabled = ecEditable;
            if (sheet->OnEditControlEnable)
                sheet->OnEditControlEnable(sheet, row, c, cell->Column()->Name, enabled);
            editor->SetEnabled(enabled == ecEditable);
        }
        cell->SetTextComputeMinHeight(line->Mode());
    }
    sheet->Invalidate();
}

// NaN never equals itself, so a plain comparison would report a change between two missing values.
// Numbers are compared exactly, without tolerance.
bool SameValue(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

bool SetDouble(TKaDataObject* data, const char* path, double value)
{
    // The type is tested before GetDouble runs. False covers both an item that already holds the
    // value and one that is missing or not a Double; writing 5 over NaN answers true, NaN over NaN
    // false.
    if (!data || data->TestData(path) != DT_DOUBLE || SameValue(data->GetDouble(path), value))
        return false;
    data->SetDouble(path, value);
    return true;
}

double Double(TKaDataObject* data, const char* path)
{
    // NaN rather than 0 keeps a missing item apart from a real zero, and it carries through a
    // caller's arithmetic.
    if (!data || data->TestData(path) != DT_DOUBLE)
        return std::nan("");
    return data->GetDouble(path);
}

TKaReview* ReviewOf(TControl* control) { return control ? FindOwnerDocument<TKaReview>(control) : nullptr; }

}  // namespace qzpage
