/*
 * Edits the borders and shading of the selected paragraphs in a modal form. Execute collects the
 * paragraphs, sets the controls from their formats and only then attaches the handlers, so that
 * the filling is not recorded as an edit in Changed. The side buttons hold the state of the sides;
 * the picture draws from them and turns mouse presses into button clicks. Ok converts the controls
 * to document units and leaves values whose flag is not set as each paragraph has them.
 */
#include "Kalix/richtext/KaBordersDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaButtonFace.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaUpDown.h"
#include "Kalix/richtext/KaColorPickButton.h"
#include "Kalix/richtext/KaRichText.h"

using kadlg::Button;
using kadlg::Check;
using kadlg::Group;
using kadlg::Int;
using kadlg::Label;
using kadlg::NumberOr;
using kadlg::ShowValue;
using richedit::brdBetween;
using richedit::brdBottom;
using richedit::brdDotted;
using richedit::brdDouble;
using richedit::brdLeft;
using richedit::brdOn;
using richedit::brdRight;
using richedit::brdThin;
using richedit::brdTop;
using richedit::TBorder;
using richedit::TParagraph;
using richedit::TParFormat;

namespace {

// The document side holds colours as 0xRRGGBB, while TColor has red in the low byte: 0xFF8000
// becomes RGB(255, 128, 0), which is 0x0080FF.
TColor FromRgb(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
uint32_t ToRgb(TColor c)
{
    // System colours such as clBtnFace are only indexes, so they are resolved to real channels
    // before the bytes are taken.
    c = ColorToRGB(c);
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
           static_cast<uint32_t>(GetBValue(c));
}

}  // namespace

// Each channel moves from white towards the colour by percent of its distance from 255. Black at
// 25 gives 255 - round(63.75) = 191 in each channel; percentages outside 0 to 100 give white or
// the full colour.
TColor ShadeColor(TColor color, int percent)
{
    color = ColorToRGB(color);
    if (percent <= 0 || color == clWhite) return clWhite;
    if (percent >= 100) return color;
    auto mix = [percent](int ch) { return 255 - static_cast<int>(std::lround(percent * (255 - ch) / 100.0)); };
    return RGB(mix(GetRValue(color)), mix(GetGValue(color)), mix(GetBValue(color)));
}

// ---------------------------------------------------------------------------

TKaSideButton::TKaSideButton(TComponent* AOwner, TGlyph glyph) : TCustomControl(AOwner), FGlyph(glyph)
{
    SetBounds(0, 0, 26, 26);
}

// OnClick is not raised here, so handlers may set other buttons without setting off each other.
void TKaSideButton::SetDown(bool v)
{
    if (FDown == v) return;
    FDown = v;
    Invalidate();
}

void TKaSideButton::Click()
{
    // The state flips before the base call raises OnClick, so the handler reads the new state from
    // Down.
    SetDown(!FDown);
    TCustomControl::Click();
}

void TKaSideButton::Paint()
{
    TCanvas* c = Canvas();
    int w = Width(), h = Height();
    DrawFlatButtonFace(c, w, h, FDown);
    // The glyph: a dotted square with the side(s) drawn solid.
    const int l = 6, t = 6, r = w - 7, b = h - 7;
    c->Pen()->SetColor(clSilver);
    for (int x = l; x <= r; x += 2) {
        c->SetPixel(x, t, clSilver);
        c->SetPixel(x, b, clSilver);
    }
    for (int y = t; y <= b; y += 2) {
        c->SetPixel(l, y, clSilver);
        c->SetPixel(r, y, clSilver);
    }
    c->Pen()->SetColor(clBlack);
    // LineTo leaves out the end pixel, so the calls below pass one more than the last pixel
    // wanted.
    auto line = [c](int x1, int y1, int x2, int y2) {
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    switch (FGlyph) {
        case gBox:
            c->Brush()->SetColor(clBlack);
            c->FrameRect(TRect(l, t, r + 1, b + 1));
            break;
        case gTop: line(l, t, r + 1, t); line(l, t + 1, r + 1, t + 1); break;
        case gBottom: line(l, b, r + 1, b); line(l, b - 1, r + 1, b - 1); break;
        case gLeft: line(l, t, l, b + 1); line(l + 1, t, l + 1, b + 1); break;
        case gRight: line(r, t, r, b + 1); line(r - 1, t, r - 1, b + 1); break;
        case gBetween: {
            int m = (t + b) / 2;
            line(l, m, r + 1, m);
            line(l, m + 1, r + 1, m + 1);
            break;
        }
    }
}

TKaBorderPicture::TKaBorderPicture(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 125, 125); }

void TKaBorderPicture::Paint()
{
    if (OnDraw) OnDraw(Canvas());
}

// ---------------------------------------------------------------------------

TFBorderDlg::TFBorderDlg(TComponent* AOwner) : TKaDlgForm(AOwner)
{
    SetCaption("Ohraničení a stínování");
    SetClientSize(420, 330);
    Group(this, 8, 10, 404, 56, " Stínování ");
    Label(this, 18, 30, "Barva:");
    KaColorPick1 = new TKaColorPick(this);
    KaColorPick1->SetName("KaColorPick1");
    KaColorPick1->SetParent(this);
    KaColorPick1->SetBounds(70, 30, 80, 22);
    KaColorPick1->SetEditable(true);
    Label(this, 190, 30, "Sytost:");
    KaIntEdit1 = Int(this, "KaIntEdit1", 246, 30, 50, "%");
    KaIntEdit1->SetMaxValue(100);

    Group(this, 8, 76, 404, 210, " Ohraničení ");
    auto side = [this](const char* name, TKaSideButton::TGlyph g, int x, int y) {
        auto* b = new TKaSideButton(this, g);
        b->SetName(name);
        b->SetParent(this);
        b->SetBounds(x, y, 26, 26);
        return b;
    };
    SpeedButton1 = side("SpeedButton1", TKaSideButton::gBox, 18, 96);
    SpeedButton6 = side("SpeedButton6", TKaSideButton::gBetween, 18, 130);
    SpeedButton3 = side("SpeedButton3", TKaSideButton::gTop, 54, 96);
    SpeedButton2 = side("SpeedButton2", TKaSideButton::gBottom, 54, 130);
    SpeedButton4 = side("SpeedButton4", TKaSideButton::gLeft, 54, 164);
    SpeedButton5 = side("SpeedButton5", TKaSideButton::gRight, 54, 198);
    PaintBox1 = new TKaBorderPicture(this);
    PaintBox1->SetName("PaintBox1");
    PaintBox1->SetParent(this);
    PaintBox1->SetBounds(92, 96, 125, 125);
    // DrawPicture also reads KaColorPick2, which is created further down, so the box must not be
    // painted before the constructor has finished.
    PaintBox1->OnDraw = [this](TCanvas* c) { DrawPicture(c); };
    PaintBox1->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        if (b == mbLeft) PictureMouseDown(x, y);
    };

    Label(this, 232, 96, "Styl ohraničení");
    KaCheckBox1 = Check(this, "KaCheckBox1", 232, 116, 160, "Dvojitě");
    KaCheckBox2 = Check(this, "KaCheckBox2", 232, 138, 160, "Tečkovaně");
    KaCheckBox3 = Check(this, "KaCheckBox3", 232, 160, 160, "Tence");
    Label(this, 232, 188, "Tloušťka:");
    KaIntEdit2 = Int(this, "KaIntEdit2", 300, 188, 44, "bodů", &KaUpDown2);
    KaIntEdit2->SetMaxValue(1000);
    Label(this, 232, 216, "Mezera:");
    KaIntEdit3 = Int(this, "KaIntEdit3", 300, 216, 44, "bodů");
    KaIntEdit3->SetMaxValue(1000);
    Label(this, 232, 246, "Barva:");
    KaColorPick2 = new TKaColorPick(this);
    KaColorPick2->SetName("KaColorPick2");
    KaColorPick2->SetParent(this);
    KaColorPick2->SetBounds(300, 246, 80, 22);
    KaColorPick2->SetEditable(true);

    KaButton1 = Button(this, "KaButton1", 244, 296, 80, "OK");
    KaButton2 = Button(this, "KaButton2", 332, 296, 80, "Zrušit");
    KaButton1->OnClick = [this](TObject*) { Ok(); };
    KaButton2->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

void TFBorderDlg::SyncBoxButtons()
{
    // The box button only mirrors the sides: it is down exactly when all four of them are.
    SpeedButton1->SetDown(SpeedButton3->Down() && SpeedButton2->Down() && SpeedButton4->Down() &&
                          SpeedButton5->Down());
    // Between needs the complete box, so this reads SpeedButton1 after the update above. It can
    // release the button but does not press it.
    SpeedButton6->SetDown(SpeedButton6->Down() && SpeedButton1->Down());
}

// Runs after the button has flipped. The flag stays set even if a second click brings the side
// back to where it was, and OK then writes the state shown.
void TFBorderDlg::SideClick(TKaSideButton*, TChange flag)
{
    Changed[flag] = true;
    SyncBoxButtons();
    PaintBox1->Invalidate();
}

// Must follow the filling of the controls: the handlers mark their values in Changed, and no flag
// is cleared again while the form lives.
void TFBorderDlg::AttachHandlers()
{
    SpeedButton3->OnClick = [this](TObject*) { SideClick(SpeedButton3, chTop); };
    SpeedButton2->OnClick = [this](TObject*) { SideClick(SpeedButton2, chBottom); };
    SpeedButton4->OnClick = [this](TObject*) { SideClick(SpeedButton4, chLeft); };
    SpeedButton5->OnClick = [this](TObject*) { SideClick(SpeedButton5, chRight); };
    SpeedButton1->OnClick = [this](TObject*) {
        bool down = SpeedButton1->Down();
        for (TKaSideButton* b : {SpeedButton3, SpeedButton2, SpeedButton4, SpeedButton5}) b->SetDown(down);
        if (!down) SpeedButton6->SetDown(false);
        Changed[chTop] = Changed[chBottom] = Changed[chLeft] = Changed[chRight] = true;
        PaintBox1->Invalidate();
    };
    SpeedButton6->OnClick = [this](TObject*) {
        if (SpeedButton6->Down())
            for (TKaSideButton* b : {SpeedButton1, SpeedButton3, SpeedButton2, SpeedButton4, SpeedButton5})
                b->SetDown(true);
        Changed[chBetween] = true;
        PaintBox1->Invalidate();
    };
    KaColorPick1->OnColorChanged = [this](TObject*) {
        Changed[chShadeColor] = true;
        PaintBox1->Invalidate();
    };
    KaColorPick2->OnColorChanged = [this](TObject*) {
        Changed[chBorderColor] = true;
        PaintBox1->Invalidate();
    };
    KaIntEdit1->OnChangeData = [this](TObject*, int, bool) {
        Changed[chShadeStrength] = true;
        PaintBox1->Invalidate();
    };
    KaIntEdit2->OnChangeData = [this](TObject*, int, bool) { Changed[chWidth] = true; };
    KaIntEdit3->OnChangeData = [this](TObject*, int, bool) { Changed[chSpacing] = true; };
    KaCheckBox1->OnCheckChanged = [this](TObject*) { Changed[chDouble] = true; };
    KaCheckBox2->OnCheckChanged = [this](TObject*) { Changed[chDotted] = true; };
    KaCheckBox3->OnCheckChanged = [this](TObject*) {
        bool thin = KaCheckBox3->GetChecked();
        // The width cannot be edited while the border is thin, so the edit and its spin control
        // are disabled together. Execute does the same for the opening state, as this handler is
        // not attached then.
        KaIntEdit2->SetEnabled(!thin);
        KaUpDown2->SetEnabled(!thin);
        Changed[chThin] = true;
    };
}

void TFBorderDlg::DrawPicture(TCanvas* c)
{
    // The page: a sheet with lines of text around the paragraph's area.
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(TRect(0, 0, 125, 125));
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(6, 4, 120, 121));
    c->Brush()->SetColor(clGray);
    c->FrameRect(TRect(6, 4, 120, 121));
    c->Brush()->SetColor(clSilver);
    c->FillRect(TRect(24, 9, 102, 12));
    c->FillRect(TRect(24, 112, 90, 115));
    double strength = NumberOr(KaIntEdit1->Text(), 100.0);
    c->Brush()->SetColor(ShadeColor(KaColorPick1->PickedColor(), static_cast<int>(strength)));
    c->FillRect(TRect(20, 20, 106, 106));
    c->Brush()->SetColor(clSilver);
    // Nine bars from 30 to 94. Those at 30, 54 and 78 are divisible by 3 and stop at 80, which
    // gives the look of uneven text lines; the rest reach 98.
    for (int y = 30; y < 100; y += 8) c->FillRect(TRect(28, y, y % 3 ? 98 : 80, y + 3));
    const TColor border = KaColorPick2->PickedColor();
    const bool top = SpeedButton3->Down(), bottom = SpeedButton2->Down(), left = SpeedButton4->Down(),
               right = SpeedButton5->Down();
    auto hline = [c](int y, int x1, int x2, TColor col) {
        c->Pen()->SetColor(col);
        c->MoveTo(x1, y);
        c->LineTo(x2, y);
    };
    auto vline = [c](int x, int y1, int y2, TColor col) {
        c->Pen()->SetColor(col);
        c->MoveTo(x, y1);
        c->LineTo(x, y2);
    };
    c->Pen()->SetWidth(1);
    // A side that is off is drawn white, short of the sides that are on.
    auto drawH = [&](bool on, int y, bool before, bool after) {
        // With top off and left on, the white line starts at 20, so it spares the left border's
        // pixels 18 and 19; with left off as well, it starts at 18 and covers the corner. The
        // right end works the same way with 106 and 108.
        int x1 = on ? 18 : before ? 20 : 18, x2 = on ? 108 : after ? 106 : 108;
        hline(y, x1, x2, on ? border : clWhite);
        hline(y + 1, x1, x2, on ? border : clWhite);
    };
    auto drawV = [&](bool on, int x, bool before, bool after) {
        int y1 = on ? 18 : before ? 20 : 18, y2 = on ? 108 : after ? 106 : 108;
        vline(x, y1, y2, on ? border : clWhite);
        vline(x + 1, y1, y2, on ? border : clWhite);
    };
    drawV(left, 18, top, bottom);
    drawH(top, 18, left, right);
    drawV(right, 106, top, bottom);
    drawH(bottom, 106, left, right);
    if (SpeedButton6->Down()) {
        hline(62, 24, 102, border);
    }
}

// Each side answers to a band outside its line and a strip inside it. A press at (60, 20) falls in
// 25 to 100 by 17 to 24 and takes the top; one at (20, 20) lies in a corner, which belongs to no
// side, and does nothing.
void TFBorderDlg::PictureMouseDown(int x, int y)
{
    auto in = [x, y](int x1, int x2, int y1, int y2) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; };
    TKaSideButton* b = nullptr;
    if (in(17, 108, 0, 16) || in(25, 100, 17, 24)) b = SpeedButton3;
    else if (in(25, 100, 101, 108) || in(17, 108, 109, 124)) b = SpeedButton2;
    else if (in(0, 16, 17, 108) || in(17, 24, 25, 100)) b = SpeedButton4;
    else if (in(101, 108, 25, 100) || in(109, 124, 17, 108)) b = SpeedButton5;
    // Click rather than SetDown, so the button flips and its handler marks the change as for a
    // press on the button itself.
    if (b) b->Click();
}

void TFBorderDlg::Ok()
{
    auto& doc = EditedText->DocumentMutable();
    const bool* ch = Changed;
    // A colour number is looked up only for a colour the user changed; the 0 used otherwise is a
    // filler that is not written.
    uint16_t shadeNr = ch[chShadeColor] ? static_cast<uint16_t>(doc.ColorToNr(ToRgb(KaColorPick1->PickedColor()), true)) : 0;
    uint16_t borderNr =
        ch[chBorderColor] ? static_cast<uint16_t>(doc.ColorToNr(ToRgb(KaColorPick2->PickedColor()), true)) : 0;
    int strength = std::max(0, std::min(100, static_cast<int>(NumberOr(KaIntEdit1->Text(), 0.0))));
    // A width above what a paragraph keeps (255 twips) and a spacing above
    // 255 points are limited, and shown as kept.
    int width = static_cast<int>(NumberOr(KaIntEdit2->Text(), 0.0)) * 20;
    if (width > TKaBorderDlg::kMaxWidth) {
        width = TKaBorderDlg::kMaxWidth;
        ShowValue(KaIntEdit2, width / 20);
    }
    width = std::max(0, width);
    int spacing = static_cast<int>(NumberOr(KaIntEdit3->Text(), 0.0));
    if (spacing > TKaBorderDlg::kMaxSpacing) {
        spacing = TKaBorderDlg::kMaxSpacing;
        ShowValue(KaIntEdit3, spacing);
    }
    spacing = std::max(0, spacing);
    struct TSide {
        TChange flag;
        TKaSideButton* button;
        uint16_t bit;
    } sides[] = {{chTop, SpeedButton3, brdTop},
                 {chBottom, SpeedButton2, brdBottom},
                 {chLeft, SpeedButton4, brdLeft},
                 {chRight, SpeedButton5, brdRight},
                 {chBetween, SpeedButton6, brdBetween}};
    const bool dbl = KaCheckBox1->GetChecked(), dotted = KaCheckBox2->GetChecked(), thin = KaCheckBox3->GetChecked();
    const uint16_t sideBits = brdTop | brdBottom | brdLeft | brdRight | brdBetween;
    auto set = [](uint16_t& flags, uint16_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    size_t count = 0;
    // Pars supplies only the count here: once that many paragraphs have been handled, further
    // calls do nothing.
    EditedText->Editor()->ApplyParFormat([&](TParagraph& p) {
        if (count++ >= Pars.size()) return;
        auto& f = p.fmt;
        // Shading comes first because a paragraph without sides leaves the function below, and its
        // shading must still be written.
        if (ch[chShadeColor]) f.shading.color = shadeNr;
        if (ch[chShadeStrength]) f.shading.percent = static_cast<uint16_t>(strength);
        // Sides not flagged keep the paragraph's own bit: in a mixed selection, pressing bottom
        // adds it everywhere while each paragraph keeps its own top.
        for (const TSide& s : sides)
            if (ch[s.flag]) set(f.border.flags, s.bit, s.button->Down());
        // brdOn follows the side bits: with none left it is cleared, and style, width, spacing and
        // colour stay as they were.
        if (!(f.border.flags & sideBits)) {
            set(f.border.flags, brdOn, false);
            return;
        }
        set(f.border.flags, brdOn, true);
        if (ch[chDouble]) set(f.border.flags, brdDouble, dbl);
        if (ch[chDotted]) set(f.border.flags, brdDotted, dotted);
        if (ch[chThin]) set(f.border.flags, brdThin, thin);
        if (ch[chWidth]) f.border.width = static_cast<int16_t>(width);
        if (ch[chSpacing]) f.border.spacing = static_cast<int16_t>(spacing);
        if (ch[chBorderColor]) f.border.colors = {borderNr, borderNr, borderNr, borderNr};
    });
    EditedText->Invalidate();
    SetModalResult(mrOk);
}

// Returns true only when the form was closed with OK. Without an editor, a paragraph in the
// document or an active paragraph, no form is made.
bool TKaBorderDlg::Execute()
{
    if (!RichText || RichText->Document().ParCount() == 0 || RichText->GetActivePar() < 0) return false;
    // The form has no owner, so the unique_ptr is what frees it, on each way out.
    std::unique_ptr<TFBorderDlg> form(CreateComponent<TFBorderDlg>(nullptr));
    form->EditedText = RichText;
    int first = 0, last = 0;
    RichText->Editor()->GetSelectedPars(first, last);
    const auto& doc = RichText->Document();
    for (int i = std::max(0, first); i <= last && i < static_cast<int>(doc.ParCount()); ++i)
        form->Pars.push_back(static_cast<size_t>(i));
    if (form->Pars.empty()) return false;
    const bool several = form->Pars.size() > 1;
    form->SpeedButton6->SetEnabled(several);
    // Points into the document, so it holds only while the paragraphs stay unchanged; it is read
    // just to fill the form, before the form runs.
    std::vector<const TParFormat*> bordered;
    for (size_t i : form->Pars)
        if (doc.Par(i).fmt.border.flags & brdOn) bordered.push_back(&doc.Par(i).fmt);
    // True when no bordered paragraph lacks the bit. Unbordered ones are not counted: of three
    // paragraphs, two of them bordered, top shows down if both of those have it. An empty list
    // would give true, hence the test below.
    auto all = [&](uint16_t bit) {
        for (const TParFormat* f : bordered)
            if (!(f->border.flags & bit)) return false;
        return true;
    };
    if (!bordered.empty()) {
        form->SpeedButton3->SetDown(all(brdTop));
        form->SpeedButton2->SetDown(all(brdBottom));
        form->SpeedButton4->SetDown(all(brdLeft));
        form->SpeedButton5->SetDown(all(brdRight));
        form->SpeedButton6->SetDown(several && all(brdBetween));
        form->KaCheckBox1->SetChecked(all(brdDouble));
        form->KaCheckBox2->SetChecked(all(brdDotted));
        form->KaCheckBox3->SetChecked(all(brdThin));
        form->SyncBoxButtons();
        // The form can show only one colour, width and spacing, so the first bordered paragraph
        // supplies them.
        const TBorder& b = bordered.front()->border;
        form->KaColorPick2->SetPickedColor(FromRgb(doc.NrToColor(b.colors[1])));
        int w = b.width / 20;
        // A width below 20 twips, say 15, divides to 0 and is shown as 1. That alone changes
        // nothing in the paragraph, as the width is written only once its flag is set.
        ShowValue(form->KaIntEdit2, w == 0 ? 1 : w);
        ShowValue(form->KaIntEdit3, b.spacing);
        if (all(brdThin)) {
            form->KaIntEdit2->SetEnabled(false);
            form->KaUpDown2->SetEnabled(false);
        }
    } else {
        form->KaColorPick2->SetPickedColor(clBlack);
        ShowValue(form->KaIntEdit2, 1);
        ShowValue(form->KaIntEdit3, 0);
    }
    const TParFormat& f0 = doc.Par(form->Pars.front()).fmt;
    // Colour number 0 is shown as white instead of being looked up.
    form->KaColorPick1->SetPickedColor(f0.shading.color ? FromRgb(doc.NrToColor(f0.shading.color)) : clWhite);
    ShowValue(form->KaIntEdit1, f0.shading.percent);
    form->SyncBoxButtons();
    form->AttachHandlers();
    form->PaintBox1->Invalidate();
    return RunModal(form.get()) == mrOk;
}
