/*
 * Builds the page form, fills it from a rich text and turns changes in its fields into changes of
 * a page header held by the preview. Execute copies the current page and the header into the
 * preview, fills the fields, connects the handlers and runs the form. The handlers then read the
 * fields, write twips into the preview's header and keep opposite margins apart. The edited text's
 * header is written only by the OK button, so Cancel has nothing to restore. TKaPageDlg reaches
 * the form through FForm, which must be set before its helpers or handlers run.
 */
#include "Kalix/richtext/KaPageSetupDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaUpDown.h"
#include "Kalix/richtext/KaRichText.h"

using kadlg::Button;
using kadlg::ClearCombo;
using kadlg::CmToTw;
using kadlg::Combo;
using kadlg::Double;
using kadlg::Flatten;
using kadlg::Group;
using kadlg::Label;
using kadlg::NumberOr;
using kadlg::Round2;
using kadlg::SetComboIndex;
using kadlg::ShowValue;
using kadlg::TwToCm;

namespace {
constexpr int kMinRoom = 283;  // half a centimetre between opposite margins
}

TFPagePropDlg::TFPagePropDlg(TComponent* AOwner) : TKaDlgForm(AOwner)
{
    SetCaption("Vlastnosti stránky");
    SetClientSize(560, 330);
    TKaGroupBox* fmt = Group(this, 8, 8, 260, 130, " Formát ");
    Label(fmt, 10, 20, "Velikost papíru:");
    KaSimpleComboBox1 = Combo(fmt, "KaSimpleComboBox1", 112, 20, 140);
    Label(fmt, 10, 48, "Šířka:");
    KaDoubleEdit1 = Double(fmt, "KaDoubleEdit1", 110, 48, 70, 2, 0.1, "cm", &KaUpDown1);
    KaDoubleEdit1->SetMinValue(5);
    KaDoubleEdit1->SetMaxValue(50);
    Label(fmt, 10, 74, "Výška:");
    KaDoubleEdit2 = Double(fmt, "KaDoubleEdit2", 110, 74, 70, 2, 0.1, "cm", &KaUpDown2);
    KaDoubleEdit2->SetMinValue(5);
    KaDoubleEdit2->SetMaxValue(50);
    Label(fmt, 10, 100, "Orientace:");
    KaSimpleComboBox2 = Combo(fmt, "KaSimpleComboBox2", 110, 100, 140);

    TKaGroupBox* mar = Group(this, 8, 146, 260, 140, " Okraje ");
    const char* names[] = {"Vlevo:", "Vpravo:", "Nahoře:", "Dole:", "Záhlaví:", "Zápatí:"};
    TKaDoubleEdit** edits[] = {&KaDoubleEdit3, &KaDoubleEdit4, &KaDoubleEdit5,
                               &KaDoubleEdit6, &KaDoubleEdit7, &KaDoubleEdit8};
    // Two columns of three rows: i = 3 lands at x = 135, y = 56 and becomes KaDoubleEdit6. The
    // order of names and edits must agree, because i picks the caption, the member and the
    // control's name together.
    for (int i = 0; i < 6; ++i) {
        int x = i % 2 ? 135 : 8, y = 20 + (i / 2) * 36;
        Label(mar, x, y, names[i]);
        *edits[i] = Double(mar, AnsiString::Format("KaDoubleEdit%d", i + 3), x + 52, y, 48, 2, 0.1, "cm");
    }

    TKaGroupBox* prv = Group(this, 276, 8, 276, 278, " Náhled ");
    KaRichText1 = new TKaRichText(this);
    KaRichText1->SetName("KaRichText1");
    {
        // Flatten changes its arguments, so it works on local copies here.
        TWinControl* parent = prv;
        int x = 8, y = 18;
        Flatten(parent, x, y);
        KaRichText1->SetParent(parent);
        KaRichText1->SetBounds(x, y, 260, 252);
    }
    KaRichText1->Editor()->SetDefaultFont("Arial", 9);
    KaRichText1->SetLayoutMode(richedit::wplayFullLayout);
    KaRichText1->Editor()->SetScrollBars(ssNone);
    KaRichText1->SetZooming(23);
    KaRichText1->SetEnabled(false);

    KaButton2 = Button(this, "KaButton2", 384, 296, 80, "OK");
    KaButton3 = Button(this, "KaButton3", 472, 296, 80, "Zrušit");
    KaButton2->OnClick = [this](TObject*) {
        // The single place where the dialog's result reaches the edited text; until then all
        // changes sit in the preview's header.
        if (Header) Header->Assign(Preview());
        SetModalResult(mrOk);
    };
    KaButton3->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

richedit::TTextHeader& TFPagePropDlg::Preview() { return KaRichText1->Header(); }

void TFPagePropDlg::UpdatePreview()
{
    const richedit::TTextHeader& h = Preview();
    // The header keeps width and height as they are and marks landscape by a flag, so the sides
    // are swapped here for the view only.
    double W = h.landscape ? h.pageHeight : h.pageWidth;
    double H = h.landscape ? h.pageWidth : h.pageHeight;
    if (W <= 0 || H <= 0) return;
    int pw = KaRichText1->Width(), ph = KaRichText1->Height();
    // Each zoom fits one side of the page into the control with 20 pixels to spare, and the
    // smaller one is used so that both fit. A control of 260 by 252 and a page of 11906 by 16838
    // twips give 29 and 20, so 20; in landscape they give 21 and 28, so 21. Very large pages stop
    // at 10.
    int zx = static_cast<int>(std::floor((pw - 20) * 1440.0 / W + 0.5));
    int zy = static_cast<int>(std::floor((ph - 20) * 1440.0 / H + 0.5));
    int zoom = std::max(10, std::min(zx, zy));
    // The whole-page layout centres the page; the view starts at its top.
    KaRichText1->SetZooming(zoom);
    KaRichText1->Editor()->SetXOffset(0);
    KaRichText1->Editor()->SetYOffset(0);
    KaRichText1->Editor()->ReformatAll();
    KaRichText1->Invalidate();
}

// The size can be typed only for the custom entry; with a listed paper the fields just show that
// paper's size.
void TKaPageDlg::SetSizeEnabled(bool on)
{
    FForm->KaDoubleEdit1->SetEnabled(on);
    FForm->KaDoubleEdit2->SetEnabled(on);
    FForm->KaUpDown1->SetEnabled(on);
    FForm->KaUpDown2->SetEnabled(on);
}

void TKaPageDlg::CopyActivePage()
{
    TKaRichText* preview = FForm->KaRichText1;
    auto* ed = RichText->Editor();
    int page = ed->GetPageNumber();
    uint32_t start = ed->GetPageStart(page);
    uint32_t length = ed->GetPageLength(page);
    // A page with less than two positions has next to nothing to show, so three paragraphs of
    // sample characters stand in and make the margins visible.
    if (length >= 2) {
        bool inTable = false, join = false, keepNext = false;
        int lastCol = 0, lastRow = 0;
        preview->CopyFrom(RichText, start, start + length, inTable, lastCol, lastRow, join, keepNext);
    } else {
        for (int i = 0; i < 3; ++i) {
            richedit::TAttr a = preview->Editor()->CurrAttr();
            preview->InsertTextAtCP("A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9 ", a);
            preview->InsertTextAtCP("a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9", a);
            preview->Editor()->InputParagraph();
        }
    }
}

bool TKaPageDlg::Execute()
{
    if (!RichText) return false;
    std::unique_ptr<TFPagePropDlg> form(CreateComponent<TFPagePropDlg>(nullptr));
    // Must come before CopyActivePage, SetSizeEnabled and CheckMargins, which all work through
    // FForm.
    FForm = form.get();
    CopyActivePage();
    form->Header = &RichText->Header();
    form->Preview().Assign(*form->Header);
    // The preview keeps its own text; only the page settings are copied.
    Papers.Init(UsePrinterPapers);
    ClearCombo(form->KaSimpleComboBox1);
    form->KaSimpleComboBox1->AddItem("Vlastní");
    for (int i = 0; i < Papers.Count(); ++i) form->KaSimpleComboBox1->AddItem(Papers.At(i).name.c_str());
    const richedit::TTextHeader& h = form->Preview();
    // Entry 0 of the list is the custom size, so paper n stands at entry n + 1; a negative result
    // means that no listed paper has this size.
    int found = Papers.FindWH(h.pageWidth, h.pageHeight);
    if (found >= 0) {
        SetComboIndex(form->KaSimpleComboBox1, found + 1);
        SetSizeEnabled(false);
    } else {
        SetComboIndex(form->KaSimpleComboBox1, 0);
        SetSizeEnabled(true);
    }
    // Only the display is rounded; the header keeps its twips until a handler reads the field
    // back. A width of 11906 twips is 21.0009 cm, shown as 21.00, and CmToTw turns that into 11906
    // again.
    ShowValue(form->KaDoubleEdit1, Round2(TwToCm(h.pageWidth)));
    ShowValue(form->KaDoubleEdit2, Round2(TwToCm(h.pageHeight)));
    ClearCombo(form->KaSimpleComboBox2);
    form->KaSimpleComboBox2->AddItem("Na výšku");
    form->KaSimpleComboBox2->AddItem("Na šířku");
    SetComboIndex(form->KaSimpleComboBox2, h.landscape ? 1 : 0);
    ShowValue(form->KaDoubleEdit3, Round2(TwToCm(h.marginLeft)));
    ShowValue(form->KaDoubleEdit4, Round2(TwToCm(h.marginRight)));
    ShowValue(form->KaDoubleEdit5, Round2(TwToCm(h.marginTop)));
    ShowValue(form->KaDoubleEdit6, Round2(TwToCm(h.marginBottom)));
    ShowValue(form->KaDoubleEdit7, Round2(TwToCm(h.headerDistance)));
    ShowValue(form->KaDoubleEdit8, Round2(TwToCm(h.footerDistance)));
    // Brings margins that are too wide for the page into range and sets the upper limits of the
    // margin fields before the user can type.
    CheckMargins();
    // Connected only after the fields are filled, so that filling cannot run a handler on a
    // half-filled form and write fallback values into the header.
    form->KaSimpleComboBox1->OnChange = [this](TObject* s) { PageComboBoxChange(s); };
    form->KaSimpleComboBox2->OnChange = [this](TObject* s) { PageOrientationChange(s); };
    auto prop = [this](TObject* s, double v, bool f) { PagePropChange(s, v, f); };
    form->KaDoubleEdit1->OnChangeData = prop;
    form->KaDoubleEdit2->OnChangeData = prop;
    form->KaDoubleEdit7->OnChangeData = prop;
    form->KaDoubleEdit8->OnChangeData = prop;
    form->KaDoubleEdit3->OnChangeData = [this](TObject* s, double v, bool f) { PagePropChangeLM(s, v, f); };
    form->KaDoubleEdit4->OnChangeData = [this](TObject* s, double v, bool f) { PagePropChangeRM(s, v, f); };
    form->KaDoubleEdit5->OnChangeData = [this](TObject* s, double v, bool f) { PagePropChangeTM(s, v, f); };
    form->KaDoubleEdit6->OnChangeData = [this](TObject* s, double v, bool f) { PagePropChangeBM(s, v, f); };
    form->UpdatePreview();
    bool ok = RunModal(form.get()) == mrOk;
    if (ok) {
        // The OK button has already copied the header, so only the layout and the picture have to
        // follow.
        RichText->Editor()->ReformatAll();
        RichText->Invalidate();
    }
    // The form is destroyed on return, so the pointer must not outlive it; Form() gives null from
    // here on.
    FForm = nullptr;
    return ok;
}

void TKaPageDlg::PageComboBoxChange(TObject*)
{
    int i = FForm->KaSimpleComboBox1->ItemIndex();
    // Entry i belongs to paper i - 1. The custom entry, and no selection at all, leave the size as
    // it is and only unlock the fields.
    if (i > 0 && i - 1 < Papers.Count()) {
        const auto& p = Papers.At(i - 1);
        ShowValue(FForm->KaDoubleEdit1, Round2(TwToCm(p.width)));
        ShowValue(FForm->KaDoubleEdit2, Round2(TwToCm(p.height)));
        SetSizeEnabled(false);
        // Called directly, as filling the fields is not relied on to run the handler; its
        // arguments are unused.
        PagePropChange(nullptr, 0, false);
    } else {
        SetSizeEnabled(true);
    }
}

void TKaPageDlg::PageOrientationChange(TObject*)
{
    // Index 1 is landscape because Execute adds the upright entry first.
    FForm->Preview().landscape = FForm->KaSimpleComboBox2->ItemIndex() == 1;
    CheckMargins();
    FForm->UpdatePreview();
}

// Reads all four fields instead of the sender and its value, so one handler serves them all and
// PageComboBoxChange can call it too. Text that is no number counts as 21.0 by 29.7 cm for the
// page and 1.5 cm for the distances. The margins are checked before the preview is drawn, since a
// smaller page may no longer hold them.
void TKaPageDlg::PagePropChange(TObject*, double, bool)
{
    richedit::TTextHeader& h = FForm->Preview();
    h.pageWidth = CmToTw(NumberOr(FForm->KaDoubleEdit1->Text(), 21.0));
    h.pageHeight = CmToTw(NumberOr(FForm->KaDoubleEdit2->Text(), 29.7));
    h.headerDistance = CmToTw(NumberOr(FForm->KaDoubleEdit7->Text(), 1.5));
    h.footerDistance = CmToTw(NumberOr(FForm->KaDoubleEdit8->Text(), 1.5));
    CheckMargins();
    FForm->UpdatePreview();
}

namespace {
// Stores a margin and keeps the pair inside the available length by
// changing the opposite margin only.
void FitPair(int32_t& own, int32_t& other, int available, TKaDoubleEdit* ownEdit, TKaDoubleEdit* otherEdit)
{
    // With a page width of 11906 the pair may take 11623. A left margin of 19 cm is 10772; with
    // 1134 on the right the sum is 11906, so the right one drops to 851 and shows about 1.50 cm.
    // The margin just typed is kept as it is.
    own = CmToTw(NumberOr(ownEdit->Text(), 2.0));
    // Added in 64 bits, as two 32-bit margins could overflow.
    if (static_cast<long long>(own) + other > available) {
        other = available - own;
        ShowValue(otherEdit, TwToCm(other));
    }
}
}  // namespace

// The margin being edited and its field go first in each pair of arguments; swapping them would
// make the opposite margin win.
void TKaPageDlg::PagePropChangeLM(TObject*, double, bool)
{
    auto& h = FForm->Preview();
    FitPair(h.marginLeft, h.marginRight, h.pageWidth - kMinRoom, FForm->KaDoubleEdit3, FForm->KaDoubleEdit4);
}

void TKaPageDlg::PagePropChangeRM(TObject*, double, bool)
{
    auto& h = FForm->Preview();
    FitPair(h.marginRight, h.marginLeft, h.pageWidth - kMinRoom, FForm->KaDoubleEdit4, FForm->KaDoubleEdit3);
}

// The vertical pair works in the same way, measured against the page height.
void TKaPageDlg::PagePropChangeTM(TObject*, double, bool)
{
    auto& h = FForm->Preview();
    FitPair(h.marginTop, h.marginBottom, h.pageHeight - kMinRoom, FForm->KaDoubleEdit5, FForm->KaDoubleEdit6);
}

void TKaPageDlg::PagePropChangeBM(TObject*, double, bool)
{
    auto& h = FForm->Preview();
    FitPair(h.marginBottom, h.marginTop, h.pageHeight - kMinRoom, FForm->KaDoubleEdit6, FForm->KaDoubleEdit5);
}

// Shrinks a pair of margins that no longer fits the page, keeping their proportion, unlike
// FitPair, which favours the edited one. Both pairs are handled alone, and a pair that fits is
// left untouched.
void TKaPageDlg::CheckMargins()
{
    auto& h = FForm->Preview();
    if (static_cast<long long>(h.marginLeft) + h.marginRight + kMinRoom > h.pageWidth) {
        int A = h.pageWidth - kMinRoom;
        long long sum = static_cast<long long>(h.marginLeft) + h.marginRight;
        // With a width of 2835, A is 2552; margins of 2000 left and 1000 right become 1702 and
        // 850. The share is cut to a whole number and the other margin takes the rest, so the sum
        // is exactly A and a second call changes nothing. A sum of zero or less cannot be shared
        // in proportion and is halved.
        h.marginRight = sum > 0 ? static_cast<int32_t>(static_cast<double>(h.marginRight) / sum * A) : A / 2;
        h.marginLeft = A - h.marginRight;
        ShowValue(FForm->KaDoubleEdit3, TwToCm(h.marginLeft));
        ShowValue(FForm->KaDoubleEdit4, TwToCm(h.marginRight));
    }
    if (static_cast<long long>(h.marginTop) + h.marginBottom + kMinRoom > h.pageHeight) {
        int A = h.pageHeight - kMinRoom;
        long long sum = static_cast<long long>(h.marginTop) + h.marginBottom;
        h.marginTop = sum > 0 ? static_cast<int32_t>(static_cast<double>(h.marginTop) / sum * A) : A / 2;
        h.marginBottom = A - h.marginTop;
        ShowValue(FForm->KaDoubleEdit5, TwToCm(h.marginTop));
        ShowValue(FForm->KaDoubleEdit6, TwToCm(h.marginBottom));
    }
    // One margin may take all the room the pair has, because FitPair then lowers the opposite one:
    // a width of 11906 allows 20.50 cm. The limits depend on the page size, so they are set again
    // on each call.
    double maxW = TwToCm(h.pageWidth - kMinRoom), maxH = TwToCm(h.pageHeight - kMinRoom);
    FForm->KaDoubleEdit3->SetMaxValue(maxW);
    FForm->KaDoubleEdit4->SetMaxValue(maxW);
    FForm->KaDoubleEdit5->SetMaxValue(maxH);
    FForm->KaDoubleEdit6->SetMaxValue(maxH);
}
