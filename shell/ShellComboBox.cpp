// Drop-down lists of the main window's tool bars.
#include "shell/ShellComboBox.h"

#include <algorithm>

#include "platform/vcl/Menus.h"

TShellComboBox::TShellComboBox(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 80, 22); }

void TShellComboBox::SetItemIndex(int v)
{
    // Anything outside the list becomes -1, no row: with 3 items, 3 and -5 both do.
    FItemIndex = v >= 0 && v < static_cast<int>(Items.size()) ? v : -1;
    Invalidate();
}

AnsiString TShellComboBox::Text() const
{
    return FItemIndex >= 0 ? Items[static_cast<size_t>(FItemIndex)] : AnsiString();
}

void TShellComboBox::SetItems(std::vector<AnsiString> items)
{
    if (Sorted)
        std::sort(items.begin(), items.end(),
                  [](const AnsiString& a, const AnsiString& b) { return std::string(a.c_str()) < b.c_str(); });
    Items = std::move(items);
    // The old position may name another row, or none, in the new list, and Text relies on the
    // index staying inside Items.
    FItemIndex = -1;
    Invalidate();
}

void TShellComboBox::Choose(int index)
{
    // Unlike in SetItemIndex, a position outside the list is ignored and the chosen row stays.
    // Choosing the same row again still fires OnChange.
    if (index < 0 || index >= static_cast<int>(Items.size()))
        return;
    FItemIndex = index;
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TShellComboBox::Paint()
{
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Enabled() ? clWindow : clBtnFace);
    c->Pen()->SetColor(clGray);
    c->Rectangle(r);
    // The text stops 18 pixels before the right edge, clear of the arrow button that starts 16
    // before it; at the default width of 80 these are 62 and 64.
    TRect t(r.left + 3, r.top + 1, r.right - 18, r.bottom - 1);
    c->Font()->SetColor(Enabled() ? clWindowText : clGrayText);
    // Cleared so that the text does not paint over the background; the button needs the brush
    // solid again.
    c->Brush()->SetStyle(bsClear);
    c->DrawText(Text(), t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->Rectangle(r.right - 16, r.top + 1, r.right - 1, r.bottom - 1);
    c->Brush()->SetColor(Enabled() ? clBlack : clGray);
    c->Pen()->SetColor(c->Brush()->Color());
    const int mx = r.right - 9, my = r.top + r.Height() / 2;
    c->Polygon({TPoint(mx - 3, my - 1), TPoint(mx + 3, my - 1), TPoint(mx, my + 2)});
}

void TShellComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled() || Items.empty())
        return;
    TPopupMenu menu(nullptr);
    for (size_t i = 0; i < Items.size(); ++i) {
        auto* item = new TMenuItem(&menu);
        item->Caption = Items[i];
        item->Checked = static_cast<int>(i) == FItemIndex;
        // The row travels in Tag, so two rows with the same caption are still told apart.
        item->Tag = static_cast<int>(i);
        item->OnClick = [this](TObject* s) { Choose(static_cast<TMenuItem*>(s)->Tag); };
        menu.Items()->Add(item);
    }
    TPoint p = ClientToScreen(TPoint(0, Height()));
    menu.Popup(p.x, p.y);
}
