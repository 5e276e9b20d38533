// The formatting tool bar and its picker.
#include "shell/FormatToolBar.h"

#include <cctype>
#include <string>

#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/RichDocument.h"
#include "platform/richedit/StyleCollection.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "shell/EditingCommands.h"
#include "shell/FMainWindow.h"
#include "shell/ShellComboBox.h"
#include "shell/ShellToolButton.h"

using richedit::atfBgColor;
using richedit::brdBetween;
using richedit::brdBottom;
using richedit::brdLeft;
using richedit::brdOn;
using richedit::brdRight;
using richedit::brdTop;
using richedit::TAttr;
using richedit::TParagraph;
using richedit::TRichDocument;
using richedit::TWPRichText;

namespace {
// Turns clicks on the formatting tool bar into changes of the rich text that EditingTarget
// answers. InstallFormatToolBar hooks up the controls. A button's context menu leads to
// DropDownPicker, which runs a TToolWin, stores the pick in FormatChoices and calls apply; a plain
// click calls apply directly with the stored pick. A pick travels as the picker button's tag, as a
// modal result (tag + 7) and as a stored picture number, so the offsets in the constructor,
// DropDownPicker and apply have to change together.
const unsigned g_palette[15] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFFFF,
                                0x000080, 0x008080, 0x008000, 0x800080, 0x800000, 0x808000, 0x808080};
// Indexed by the position picked in the zoom box, so it has to follow the order of that box's
// items; position 5 gives 100 %.
const int g_zoom[11] = {150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50};
// Palette numbers in the order the picker lays them out, five to a row; each of 0 to 14 occurs
// once.
const int g_colorTags[15] = {0, 14, 13, 6, 5, 1, 3, 9, 11, 10, 8, 2, 7, 4, 12};
// Runs parallel to the captions in TToolWin's constructor: 47 goes with "L" and sets the left
// border in applyBorders, 50 goes with "-" and clears the borders.
const int g_borderTags[6] = {47, 48, 50, 49, 45, 46};

TColor asTColor(unsigned rgb)
{
    // TColor keeps red in the low byte.
    return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// Highlight and paragraph colours are set as numbers the document gives out, not as RGB, so the
// lookup has to go through the document being edited.
int colorNumber(TWPRichText* e, int palette)
{
    return e->DocumentMutable().ColorToNr(PaletteColor(palette), true);
}

void backToText()
{
    if (TKaRichText* r = EditingTarget(); r && r->CanFocus())
        r->SetFocus();
}

void applyBorders(TWPRichText* e, int choice)
{
    if (!e->InTable())
        return;
    int first = 0, last = 0;
    e->GetSelectedPars(first, last);
    e->ApplyParFormat([](TParagraph&) {});  // one undo step for the change below
    TRichDocument& d = e->DocumentMutable();
    // A negative first ends the loop at once, and the ParCount test stops a last that lies beyond
    // the text. Selected paragraphs outside a table are skipped.
    for (int p = first; p <= last && p >= 0 && static_cast<size_t>(p) < d.ParCount(); ++p) {
        TParagraph& par = d.ParMutable(static_cast<size_t>(p));
        if (!par.InTable())
            continue;
        uint16_t& f = par.cell.def.border.flags;
        // Sides are or-ed in, so choices add up: 45 and then 46 leaves both bottom and top set.
        // Only 50 takes borders away, by zeroing the whole word.
        switch (choice) {
        case 45: f |= brdOn | brdBottom; break;
        case 46: f |= brdOn | brdTop; break;
        case 47: f |= brdOn | brdLeft; break;
        case 48: f |= brdOn | brdRight; break;
        case 49: f |= brdOn | brdTop | brdBottom | brdLeft | brdRight | brdBetween; break;
        case 50: f = 0; break;
        default: break;
        }
    }
    // The flags were written straight into the paragraphs, so the layout is redone once, after the
    // loop.
    e->ReformatAll();
}

void apply(TShellToolButton* button, TFMainWindow* main)
{
    TKaRichText* r = EditingTarget();
    if (!r || !button)
        return;
    TWPRichText* e = r->Editor();
    TFormatChoices& c = FormatChoices();
    if (button == main->BOutline) {
        applyBorders(e, c.Outline);
    } else if (button == main->BHighlight) {
        TAttr a;
        // The picture number less its offset is the palette number: the initial 36 gives 6, which
        // is 0xFFFF00.
        a.bgColor = static_cast<uint16_t>(colorNumber(e, c.Highlight - 30));
        e->SetSelAttr(a, atfBgColor);
    } else if (button == main->BFontColor) {
        // Unlike the other two colours, this one is stored without an offset and handed over as
        // RGB.
        e->SetTextColor(PaletteColor(c.FontColor));
    } else if (button == main->BParColor) {
        const auto nr = static_cast<uint16_t>(colorNumber(e, c.ParColor - 15));
        e->ApplyParFormat([nr](TParagraph& p) { p.fmt.color = nr; });
    }
    r->Invalidate();
}

// Without a selection the style goes to the current paragraph, with one to the selection alone. An
// empty paragraph is left as it is.
void applyStyle(TFMainWindow* main)
{
    TKaRichText* r = EditingTarget();
    if (!r || !r->GetStyleCollection())
        return;
    TWPRichText* e = r->Editor();
    const int par = e->GetCPPar();
    if (par < 0 || e->Document().Par(static_cast<size_t>(par)).Length() == 0)
        return;
    const std::string name = main->KaSimpleComboBox1->Text().c_str();
    if (e->SelectionEmpty())
        r->ApplyStyleToCurPar(name);
    else
        r->ApplyStyleAttrToCurSel(name);
    backToText();
}
}  // namespace

// A number outside 0 to 14 gives black instead of reading past the table.
unsigned PaletteColor(int number) { return number >= 0 && number < 15 ? g_palette[number] : 0; }

TFormatChoices& FormatChoices()
{
    static TFormatChoices choices;
    return choices;
}

std::function<int(TToolWin*)> RunToolWin = [](TToolWin* w) { return w->ShowModal(); };

TToolWin::TToolWin(TComponent* AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsToolWindow);
    ColorPanel = new TPanel(this);
    ColorPanel->SetParent(this);
    ColorPanel->SetBounds(0, 0, 132, 79);
    for (int i = 0; i < 15; ++i) {
        auto* b = new TPanel(this);
        b->SetParent(ColorPanel);
        // Five columns and three rows, 25 pixels apart: i = 7 is column 2, row 1, so it sits at
        // 54, 29.
        b->SetBounds(4 + (i % 5) * 25, 4 + (i / 5) * 25, 22, 22);
        b->Tag = g_colorTags[i];
        b->SetColor(asTColor(PaletteColor(g_colorTags[i])));
        // The 7 keeps picks clear of the low modal results. Without it, black (tag 0) would set
        // the result to 0, which means "still open", and the window would not close.
        b->OnClick = [this, b](TObject*) { SetModalResult(static_cast<int>(b->Tag) + 7); };
    }
    BorderPanel = new TPanel(this);
    BorderPanel->SetParent(this);
    BorderPanel->SetBounds(0, 0, 81, 55);
    static const char* const names[6] = {"L", "P", "-", "#", "D", "H"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new TPanel(this);
        b->SetParent(BorderPanel);
        b->SetBounds(3 + (i % 3) * 26, 3 + (i / 3) * 26, 24, 24);
        b->Tag = g_borderTags[i];
        b->SetCaption(names[i]);
        b->OnClick = [this, b](TObject*) { SetModalResult(static_cast<int>(b->Tag) + 7); };
    }
}

void TToolWin::Prepare(int mode, TControl* button)
{
    static const char* const captions[4] = {"Barva písma", "Barva odstavce", "Barva zvýraznění", "Obrysy"};
    if (mode < 0 || mode > 3)
        return;
    if (button) {
        // Left and Top are relative to the button's parent, while the form is placed in screen
        // coordinates.
        const TPoint p = button->Parent() ? button->Parent()->ClientToScreen(TPoint(button->Left(), button->Top()))
                                          : TPoint(button->Left(), button->Top());
        SetBounds(p.x, p.y + button->Height(), Width(), Height());
    }
    SetCaption(captions[mode]);
    // Both panels sit at the same place, so one is hidden and the window then shrinks to the
    // client size of the other.
    TPanel* shown = mode == 3 ? BorderPanel : ColorPanel;
    TPanel* hidden = mode == 3 ? ColorPanel : BorderPanel;
    hidden->SetVisible(false);
    shown->SetVisible(true);
    shown->SetBounds(0, 0, shown->Width(), shown->Height());
    SetClientWidth(shown->Width());
    SetClientHeight(shown->Height());
}

// One search serves both panels because their tags do not overlap: colours use 0 to 14, borders 45
// to 50. An unknown tag gives null.
TPanel* TToolWin::ChoiceButton(int tag) const
{
    for (TPanel* panel : {ColorPanel, BorderPanel})
        for (int i = 0; i < panel->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TPanel*>(panel->Controls(i)); b && b->Tag == tag)
                return b;
    return nullptr;
}

void DropDownPicker(TFMainWindow* main, int mode)
{
    TShellToolButton* button = mode == 3   ? main->BOutline
                                : mode == 2 ? main->BHighlight
                                : mode == 1 ? main->BParColor
                                            : main->BFontColor;
    TToolWin picker(nullptr);
    picker.Prepare(mode, button);
    const int result = RunToolWin(&picker);
    // Closed without a pick: the remembered choice stays and the text is not touched.
    if (result <= 6)
        return;
    TFormatChoices& c = FormatChoices();
    // Takes off the 7 and adds the button's picture offset in one step: colour 2 comes back as 9
    // and is stored as 32 for highlight or 17 for paragraph colour. It must be stored before
    // apply, which reads it from there.
    switch (mode) {
    case 3: c.Outline = result - 7; break;
    case 2: c.Highlight = result + 23; break;
    case 1: c.ParColor = result + 8; break;
    default: c.FontColor = result - 7; break;
    }
    apply(button, main);
}

void ZoomBoxEnter(TFMainWindow* main)
{
    const std::string text = main->ComboBox1->Text().c_str();
    // Without a "%" the whole text is taken. "120 %" is cut to "120 " and trimmed to 120.
    const size_t percent = text.find('%');
    std::string number = text.substr(0, percent);
    while (!number.empty() && number.front() == ' ')
        number.erase(0, 1);
    while (!number.empty() && number.back() == ' ')
        number.pop_back();
    int value = 100;
    // Six digits at most keep std::stoi from overflowing. Signs, decimals and longer numbers fall
    // back to 100.
    if (!number.empty() && number.size() <= 6 &&
        number.find_first_not_of("0123456789") == std::string::npos)
        value = std::stoi(number);
    if (value < 20)
        KaMessageBox("Měřítko může být nejméně 20%.", "Upozornění", KaBox::Ok);
    else if (value > 500)
        KaMessageBox("Měřítko může být nejvíce 500%.", "Upozornění", KaBox::Ok);
    if (TKaRichText* r = EditingTarget()) {
        r->Editor()->SetZooming(value);
        backToText();
    }
}

void InstallFormatToolBar(TFMainWindow* main)
{
    if (!main)
        return;
    main->ComboBox1->OnChange = [main](TObject*) {
        // A negative index means no item is picked; typed text is handled by ZoomBoxEnter on
        // Enter.
        const int i = main->ComboBox1->ItemIndex();
        TKaRichText* r = EditingTarget();
        if (i < 0 || i >= 11 || !r)
            return;
        r->Editor()->SetZooming(g_zoom[i]);
        backToText();
    };
    main->ComboBox1->OnKeyPress = [main](TObject*, char& key) {
        if (key == '\r')
            ZoomBoxEnter(main);
    };
    main->KaSimpleComboBox1->OnChange = [main](TObject*) { applyStyle(main); };
    const struct {
        TShellToolButton* button;
        int mode;
    } buttons[] = {{main->BOutline, 3}, {main->BHighlight, 2}, {main->BFontColor, 0}, {main->BParColor, 1}};
    for (const auto& b : buttons) {
        // The enabled state is read before InstallCommand and put back after it, so wiring a
        // button does not change it.
        const bool on = b.button->Enabled();
        TShellToolButton* button = b.button;
        main->InstallCommand(nullptr, button, [main, button](TObject*) { apply(button, main); });
        button->SetEnabled(on);
        // The menu gets no items here; it serves to open the picker when it pops up. The main
        // window owns it and frees it.
        auto* menu = new TPopupMenu(main);
        // Copied, since the handler outlives the local table that b refers to.
        const int mode = b.mode;
        menu->OnPopup = [main, mode](TObject*) { DropDownPicker(main, mode); };
        button->SetPopupMenu(menu);
    }
}
