// The about box.
#include "shell/FAbout.h"

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/core/Kadataobject.h"
#include "model/Posudek.h"
#include "platform/vcl/ExtCtrls.h"
#include "shell/ShellOptions.h"

namespace {
// Builds the about box from fixed texts and two painted pictures, then fills in the version and
// the expert's details once the form is created. The constructor makes its labels with the helper
// text(), which allows 26 pixels of height for a font size above 10 and 17 otherwise, and keeps
// pointers only to the four labels that are filled later. FormCreate, hooked to OnCreate as the
// last step, sets those labels, reading the expert from the shell options. The Ok button ends a
// modal run with mrOk.
TKaLabel* text(TFAbout* owner, const char* caption, int x, int y, int w, bool bold = false, int size = 0)
{
    auto* l = new TKaLabel(owner);
    l->SetParent(owner);
    l->SetBounds(x, y, w, size > 10 ? 26 : 17);
    l->SetCaption(caption);
    if (bold)
        l->Font()->SetStyle(TFontStyles() << fsBold);
    if (size)
        l->Font()->SetSize(size);
    return l;
}
}  // namespace

TFAbout::TFAbout(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("O aplikaci Vestora");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons());
    SetFormStyle(fsStayOnTop);
    Position = poMainFormCenter;
    SetBounds(0, 0, 420, 400);

    Image1 = new TPaintBox(this);
    Image1->SetParent(this);
    Image1->SetBounds(0, 0, 397, 56);
    Image1->OnPaint = [this](TObject*) {
        TCanvas* c = Image1->Canvas();
        for (int y = 0; y < Image1->Height(); ++y) {
            // One line per pixel row makes a vertical gradient. A TColor holds blue, green and red
            // from the high byte down, so blue is 0xA0 + y, green is the shade and red stays 0x30.
            // At height 56 green runs from 96 to 190 and blue from 160 to 215. Blue leaves its
            // byte from row 96 on, so a taller banner needs another formula.
            const int shade = 0x60 + y * 0x60 / std::max(1, Image1->Height());
            c->Pen()->SetColor(static_cast<TColor>((0xA0 + y) << 16 | shade << 8 | 0x30));
            c->MoveTo(0, y);
            c->LineTo(Image1->Width(), y);
        }
        c->Font()->SetColor(clWhite);
        c->Font()->SetSize(20);
        c->Font()->SetStyle(TFontStyles() << fsBold);
        // A clear brush keeps the text from painting a solid box over the gradient.
        c->Brush()->SetStyle(bsClear);
        c->TextOut(16, 10, "Vestora");
    };
    text(this, "Vestora", 16, 66, 380, true, 14);
    text(this, "Program pro oceňování nemovitostí", 16, 94, 380);
    text(this, "verze:", 16, 116, 50);
    Label4 = text(this, "", 70, 116, 200, true);
    text(this, "Banka: Quorvia", 16, 138, 380);
    text(this, "Licence:", 16, 166, 380, true);
    KaLabel15 = text(this, "", 16, 186, 380);
    KaLabel16 = text(this, "", 16, 204, 380);
    KaLabel17 = text(this, "", 16, 222, 380);
    text(this, "Tarnel-KVD s.r.o., Praha", 16, 252, 380, true);
    // The contacts on two lines: on one the web address ran past the box.
    text(this, "tel. +420 222 000 000, info@tarnel-kvd.cz", 16, 270, 380);
    text(this, "www.tarnel-kvd.cz", 16, 288, 380);
    text(this, "Autoři: vývojový tým Tarnel-KVD", 16, 306, 300);

    Image2 = new TPaintBox(this);
    Image2->SetParent(this);
    Image2->SetBounds(330, 318, 64, 40);
    Image2->OnPaint = [this](TObject*) {
        TCanvas* c = Image2->Canvas();
        // Each shape is filled with the brush set just before it, and the door comes last because
        // it lies on the wall.
        c->Brush()->SetColor(clMaroon);
        c->Pen()->SetColor(clBlack);
        c->Polygon({TPoint(4, 20), TPoint(32, 2), TPoint(60, 20)});
        c->Brush()->SetColor(clWhite);
        c->Rectangle(10, 20, 54, 39);
        c->Brush()->SetColor(clNavy);
        c->Rectangle(26, 26, 38, 39);
    };

    KaButton1 = new TKaButton(this);
    KaButton1->SetParent(this);
    KaButton1->SetBounds(16, 330, 90, 26);
    KaButton1->SetCaption("Ok");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };

    // The house picture is the lowest and rightmost control, so it sets the client area: 330 + 64
    // + 3 = 397 wide, exactly the banner's width, and 318 + 40 + 3 = 361 high.
    SetClientWidth(Image2->Left() + Image2->Width() + 3);
    SetClientHeight(Image2->Top() + Image2->Height() + 3);
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TFAbout::FormCreate(TObject*)
{
    // The form's loading pass may have fitted the size to the controls.
    SetClientWidth(Image2->Left() + Image2->Width() + 3);
    SetClientHeight(Image2->Top() + Image2->Height() + 3);
    Label4->SetCaption("1.5.76.0");
    TKaDataObject* user = ShellOptions().GetGroupObject("User");
    // Without a "User" group or a "Znalec" object in it, the three licence lines stay empty.
    TKaDataObject* expert = user ? user->GetDataObject("Znalec") : nullptr;
    if (expert) {
        KaLabel15->SetCaption(FormatPersonOrCompany(expert).c_str());
        KaLabel16->SetCaption(FormatAddressStreet(expert).c_str());
        KaLabel17->SetCaption(FormatAddressTown(expert).c_str());
    }
}

void TFAbout::KaButton1Click(TObject*) { SetModalResult(mrOk); }
