/*
 * Gives the format dialogs their modal run, their form behaviour and a kit for building and
 * filling forms in code. The builders share one path: Flatten moves a position out of group
 * frames, Make creates the control with its owner, name and parent, and the builder then sets
 * bounds and content. Values go out through TwToCm and ShowValue and come back through NumberOr
 * and CmToTw, so fields show centimetres while twips are stored. The only shared state is the
 * static BeforeModal hook, which stays set for later dialogs until it is replaced.
 */
#include "Kalix/richtext/KaFormatDialog.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaUpDown.h"
#include "Kalix/controls/KaLabel.h"
#include "platform/vcl/StdCtrls.h"

std::function<void(TKaForm*)> TKaCustomDlg::BeforeModal;

int TKaCustomDlg::RunModal(TKaForm* Form)
{
    // An unset hook is skipped, since calling an empty std::function throws.
    if (BeforeModal) BeforeModal(Form);
    return Form->ShowModal();
}

TKaDlgForm::TKaDlgForm(TComponent* AOwner) : TKaForm(AOwner)
{
    SetBorderStyle(bsDialog);
    // Lets the form see a key before the focused control does; Esc pressed inside an edit field
    // depends on it.
    KeyPreview = true;
    Position = poScreenCenter;
}

TComponent* TKaDlgForm::Control(const AnsiString& Name) const { return FindComponent(Name); }

void TKaDlgForm::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE) {
        Key = 0;
        SetModalResult(mrCancel);
        return;
    }
    TKaForm::KeyDown(Key, Shift);
}

namespace kadlg {

// Controls drawn inside a group frame are the frame's siblings (the frame
// lies behind them), so that they take the focus as on the form itself.
void Flatten(TWinControl*& parent, int& x, int& y)
{
    // Climbs through nested frames and adds up their offsets: (10, 20) in a frame at (8, 146)
    // becomes (18, 166) on its parent. A second call changes nothing, so builders may call each
    // other.
    while (dynamic_cast<TKaGroupBox*>(parent) && parent->Parent()) {
        x += parent->Left();
        y += parent->Top();
        parent = parent->Parent();
    }
}

int CmToTw(double cm)
{
    double tw = std::nearbyint(cm * 566.929);
    // Negated so that NaN, which fails every ordered comparison, ends here too and never reaches
    // the cast. In range, 21.0 cm gives 11905.509 and is stored as 11906.
    if (!(tw > -2147483647.0)) return -2147483647;
    if (tw > 2147483647.0) return 2147483647;
    return static_cast<int>(tw);
}

double TwToCm(int tw) { return tw / 566.929; }

double Round2(double x) { return std::floor(x * 100 + 0.5) * 0.01; }

bool TryNumber(const AnsiString& text, double& value)
{
    std::string s;
    for (char c : std::string(text.c_str())) {
        if (c == ' ' || c == '\xA0' || c == '\t') continue;
        s += c == ',' ? '.' : c;
    }
    if (s.empty()) return false;
    char* end = nullptr;
    // The whole string must be used up: "1 234,5" arrives as 1234.5 and passes, while "1,5 cm"
    // stops at the c and fails. Infinity, NaN and overflowing numbers are refused, and value is
    // written only on success.
    double v = std::strtod(s.c_str(), &end);
    if (!end || *end != 0 || !std::isfinite(v)) return false;
    value = v;
    return true;
}

double NumberOr(const AnsiString& text, double fallback)
{
    double v = 0;
    return TryNumber(text, v) ? v : fallback;
}

void ShowValue(TKaDoubleEdit* edit, double value)
{
    if (edit) edit->SetText(edit->FormatValue(TKaDoubleEdit::RoundTo(value, edit->DecimalPlaces())));
}

void ShowValue(TKaIntEdit* edit, int value)
{
    if (edit) edit->SetText(AnsiString::Format("%d", value));
}

TKaLabel* Label(TWinControl* parent, int x, int y, const AnsiString& text)
{
    Flatten(parent, x, y);
    auto* l = new TKaLabel(parent->Owner() ? parent->Owner() : parent);
    l->SetParent(parent);
    // The width is an estimate of 7 pixels a character plus 4, so "cm" gets 18.
    l->SetBounds(x, y + 3, 7 * static_cast<int>(text.Length()) + 4, 16);
    l->SetCaption(text);
    return l;
}

template <class T>
static T* Make(TWinControl* parent, const AnsiString& name)
{
    // The parent's owner becomes the owner, or the parent itself when it has none.
    // TKaDlgForm::Control searches the form's own components, so it finds these controls on a form
    // created without an owner, as TKaPageDlg::Execute does.
    auto* c = new T(parent->Owner() ? parent->Owner() : parent);
    if (!name.IsEmpty()) c->SetName(name);
    c->SetParent(parent);
    return c;
}

TKaDoubleEdit* Double(TWinControl* parent, const AnsiString& name, int x, int y, int w, int decimals,
                      double step, const AnsiString& unit, TKaUpDown** upDown, TKaLabel** unitLabel)
{
    Flatten(parent, x, y);
    auto* e = Make<TKaDoubleEdit>(parent, name);
    e->SetDecimalPlaces(decimals);
    e->SetBounds(x, y, w, 21);
    e->SetText("");
    auto* u = Make<TKaUpDown>(parent, name.IsEmpty() ? AnsiString() : name + "UpDown");
    u->SetBounds(x + w, y, 16, 21);
    u->SetAssociate(e);
    u->SetStep(step);
    if (upDown) *upDown = u;
    TKaLabel* ul = unit.IsEmpty() ? nullptr : Label(parent, x + w + 20, y, unit);
    if (unitLabel) *unitLabel = ul;
    return e;
}

TKaIntEdit* Int(TWinControl* parent, const AnsiString& name, int x, int y, int w, const AnsiString& unit,
                TKaUpDown** upDown)
{
    Flatten(parent, x, y);
    auto* e = Make<TKaIntEdit>(parent, name);
    e->SetBounds(x, y, w, 21);
    e->SetText("");
    auto* u = Make<TKaUpDown>(parent, name.IsEmpty() ? AnsiString() : name + "UpDown");
    u->SetBounds(x + w, y, 16, 21);
    u->SetAssociate(e);
    u->SetStep(1);
    if (upDown) *upDown = u;
    if (!unit.IsEmpty()) Label(parent, x + w + 20, y, unit);
    return e;
}

TKaSimpleComboBox* Combo(TWinControl* parent, const AnsiString& name, int x, int y, int w)
{
    Flatten(parent, x, y);
    auto* c = Make<TKaSimpleComboBox>(parent, name);
    c->SetBounds(x, y, w, 21);
    return c;
}

TKaButton* Button(TWinControl* parent, const AnsiString& name, int x, int y, int w, const AnsiString& text)
{
    Flatten(parent, x, y);
    auto* b = Make<TKaButton>(parent, name);
    b->SetBounds(x, y, w, 25);
    b->SetCaption(text);
    return b;
}

TKaCheckBox* Check(TWinControl* parent, const AnsiString& name, int x, int y, int w, const AnsiString& text)
{
    Flatten(parent, x, y);
    auto* c = Make<TKaCheckBox>(parent, name);
    c->SetBounds(x, y, w, 19);
    c->SetCaption(text);
    return c;
}

TKaGroupBox* Group(TWinControl* parent, int x, int y, int w, int h, const AnsiString& text)
{
    Flatten(parent, x, y);
    auto* g = Make<TKaGroupBox>(parent, AnsiString());
    g->SetBounds(x, y, w, h);
    g->SetCaption(text);
    // The frame's title as a label over it.
    TKaLabel* title = Label(parent, x + 8, y - 3, text);
    title->SetFont(title->Font());
    title->Font()->SetStyle(TFontStyles() << fsBold);
    return g;
}

void ClearCombo(TKaSimpleComboBox* combo)
{
    // The list lives in the window, so the handle is created first; without a parent there is no
    // window to create and nothing is sent.
    if (!combo->HandleAllocated() && combo->Parent()) combo->HandleNeeded();
    if (combo->HandleAllocated()) SendMessage(combo->Handle(), CB_RESETCONTENT, 0, 0);
}

void SetComboIndex(TKaSimpleComboBox* combo, int index)
{
    if (!combo->HandleAllocated() && combo->Parent()) combo->HandleNeeded();
    if (combo->HandleAllocated()) SendMessage(combo->Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace kadlg
