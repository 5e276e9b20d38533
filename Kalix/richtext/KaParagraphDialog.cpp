/*
 * Builds the paragraph dialog, fills it from the first selected paragraph and writes the user's
 * changes back to the rich text. Execute sets FForm, lets GetSelectedPars and CopyActivePar
 * prepare the paragraph list and the preview, then fills the controls and attaches the change
 * handlers after the values they watch. While the dialog runs, an indent or spacing handler marks
 * its entry in Changed and calls SetIndent or SetSpacing, which turn the edits into twips and put
 * them on the sample paragraph. OkClick applies the marked groups to the edited text in one
 * ApplyParFormat call.
 */
#include "Kalix/richtext/KaParagraphDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaUpDown.h"
#include "Kalix/richtext/KaRichText.h"

using kadlg::Button;
using kadlg::Check;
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
using kadlg::TryNumber;
using kadlg::TwToCm;
using richedit::TParagraph;

namespace {

// The sample text is kSample1 followed by kSample2 twice. kSample2 begins with a space to separate
// the pieces; kSample1 opens the text and has none.
const char* const kSample1 = "Odstavec odstavec odstavec odstavec odstavec odstavec odstavec";
const char* const kSample2 = " odstavec odstavec odstavec odstavec odstavec odstavec odstavec";
constexpr uint32_t kGrey = 0xC0C0C0;

// The values equal the item indices of KaSimpleComboBox2 as Execute fills it, so both orders must
// change together. The order also carries meaning: kinds up to skDouble have a fixed spacing and
// need no height, and from skAtLeast on the height is a length in cm instead of a multiple.
enum { skSingle, skOneHalf, skDouble, skMultiple, skAtLeast, skExact };

// A length in cm as twips a paragraph can hold.
int Clamp(int tw) { return std::max(-TKaParDlg::kMaxTwips, std::min(TKaParDlg::kMaxTwips, tw)); }

}  // namespace

// Lays out the controls without any paragraph data. The combo box items, the values and the
// handler of KaButton1 are added by TKaParDlg::Execute, which knows the edited text.
TFParPropDlg::TFParPropDlg(TComponent* AOwner) : TKaDlgForm(AOwner)
{
    SetCaption("Vlastnosti odstavce");
    SetClientSize(600, 400);
    TKaGroupBox* g1 = Group(this, 8, 10, 330, 150, " Zarovnání a odsazení ");
    Label(g1, 10, 18, "Zarovnání:");
    KaSimpleComboBox1 = Combo(g1, "KaSimpleComboBox1", 130, 18, 120);
    Label(g1, 10, 44, "Odsazení zleva:");
    KaDoubleEdit1 = Double(g1, "KaDoubleEdit1", 130, 44, 60, 2, 0.1, "cm");
    Label(g1, 10, 70, "Odsazení zprava:");
    KaDoubleEdit2 = Double(g1, "KaDoubleEdit2", 130, 70, 60, 2, 0.1, "cm");
    Label(g1, 10, 96, "Speciální:");
    KaSimpleComboBox3 = Combo(g1, "KaSimpleComboBox3", 70, 96, 100);
    Label(g1, 176, 96, "O kolik:");
    // The address of KaUpDown3 is passed so that the arrows can later be disabled together with
    // the edit when no special indent is chosen.
    KaDoubleEdit3 = Double(g1, "KaDoubleEdit3", 226, 96, 56, 2, 0.1, "cm", &KaUpDown3);
    Label(g1, 10, 122, "Vertikální v buňce:");
    KaSimpleComboBox4 = Combo(g1, "KaSimpleComboBox4", 130, 122, 120);

    TKaGroupBox* g2 = Group(this, 8, 170, 330, 110, " Mezery a řádkování ");
    Label(g2, 10, 18, "Mezera před:");
    KaDoubleEdit4 = Double(g2, "KaDoubleEdit4", 130, 18, 60, 2, 0.1, "cm");
    Label(g2, 10, 44, "Mezera za:");
    KaDoubleEdit5 = Double(g2, "KaDoubleEdit5", 130, 44, 60, 2, 0.1, "cm");
    Label(g2, 10, 72, "Řádkování:");
    KaSimpleComboBox2 = Combo(g2, "KaSimpleComboBox2", 76, 72, 100);
    Label(g2, 182, 72, "Výška:");
    // This one edit holds a number of lines or a height in cm, depending on the kind, so
    // SetSpacing needs its arrows to change the step and its unit label to hide it.
    KaDoubleEdit6 = Double(g2, "KaDoubleEdit6", 222, 72, 56, 2, 1, "cm", &KaUpDown6, &KaLabel14);
    KaDoubleEdit6->SetMaxValue(999);

    TKaGroupBox* g3 = Group(this, 8, 290, 330, 80, " Stránkování ");
    KaCheckBox1 = Check(g3, "KaCheckBox1", 10, 16, 300, "Vložit konec stránky před");
    KaCheckBox2 = Check(g3, "KaCheckBox2", 10, 36, 300, "Svázat řádky");
    KaCheckBox3 = Check(g3, "KaCheckBox3", 10, 56, 300, "Svázat s následujícím odstavcem");

    TKaGroupBox* g4 = Group(this, 346, 10, 246, 320, " Náhled ");
    KaRichText1 = new TKaRichText(this);
    KaRichText1->SetName("KaRichText1");
    {
        TWinControl* parent = g4;
        int x = 8, y = 18;
        Flatten(parent, x, y);
        KaRichText1->SetParent(parent);
        KaRichText1->SetBounds(x, y, 230, 294);
    }
    KaRichText1->Editor()->SetDefaultFont("Arial", 9);
    KaRichText1->SetZooming(31);
    KaRichText1->Editor()->SetScrollBars(ssNone);
    // Disabled, so the user can't type into the sample; the methods of TKaParDlg change its
    // document directly.
    KaRichText1->SetEnabled(false);

    KaButton1 = Button(this, "KaButton1", 424, 364, 80, "OK");
    KaButton2 = Button(this, "KaButton2", 512, 364, 80, "Zrušit");
    KaButton2->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

// Takes the reported range as inclusive at both ends and cuts it to the paragraphs the document
// has: 2 to 4 in a text of four paragraphs gives the indices 2 and 3. FForm must be set before the
// call.
void TKaParDlg::GetSelectedPars()
{
    FForm->SelectedPars.clear();
    int first = 0, last = 0;
    RichText->Editor()->GetSelectedPars(first, last);
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(RichText->Document().ParCount()); ++i)
        FForm->SelectedPars.push_back(static_cast<size_t>(i));
}

// Builds the preview from three parts: grey sample text, the paragraph being edited, and grey
// sample text again. SamplePar remembers the middle one, which SetIndent and SetSpacing reformat
// later. Text goes in at the caret, so the order of the steps is the order on screen.
void TKaParDlg::CopyActivePar()
{
    TKaRichText* pv = FForm->KaRichText1;
    auto* ed = pv->Editor();
    richedit::TAttr grey = ed->CurrAttr();
    // The attribute holds a colour number, not an RGB value, so the number has to come from the
    // preview's own document.
    grey.color = static_cast<uint16_t>(pv->DocumentMutable().ColorToNr(kGrey, true));
    auto sample = [&](const richedit::TAttr& a) {
        pv->InsertTextAtCP(kSample1, a);
        pv->InsertTextAtCP(kSample2, a);
        pv->InsertTextAtCP(kSample2, a);
    };
    sample(grey);
    ed->InputParagraph();
    // With a selection the sample shows the paragraph where the selection starts, not the one with
    // the caret, which may stand at the other end.
    int source = RichText->Editor()->GetCPPar();
    if (!RichText->Editor()->SelectionEmpty()) {
        richedit::TLocation l = RichText->GetLocation(RichText->Editor()->SelStart());
        if (!l.IsNull()) source = l.par;
    }
    const TParagraph& sp = RichText->Document().Par(static_cast<size_t>(source));
    uint32_t len = std::min<uint32_t>(sp.Length(), 300);
    // Taken right after InputParagraph, when the last paragraph is the new one that receives the
    // sample. Later another paragraph follows it, so the count would no longer point to it.
    FForm->SamplePar = pv->Document().ParCount() - 1;
    if (len >= 2) {
        bool inTable = false, join = false, keepNext = false;
        int col = 0, row = 0;
        uint32_t start = RichText->GetParStart(static_cast<size_t>(source));
        // Copied without a table around it: the sample is a plain paragraph.
        pv->CopyFrom(RichText, start, start + len, inTable, col, row, join, keepNext);
    } else {
        // A paragraph shorter than 2 positions has too little text to show a format on, so sample
        // text stands in for it, in a colour that differs from the grey around it.
        richedit::TAttr a = grey;
        a.color = static_cast<uint16_t>(pv->DocumentMutable().ColorToNr(0x800000, true));
        ed->SetCPPosition(pv->GetCharCount(true));
        sample(a);
    }
    auto& doc = pv->DocumentMutable();
    TParagraph& target = doc.ParMutable(FForm->SamplePar);
    // Set after the text is in, so that it replaces whatever format the copying left. The table
    // flag is then removed because the sample has no table around it, and the paragraph's own tabs
    // are dropped.
    target.fmt = sp.fmt;
    target.fmt.Set(richedit::paprIsTable, false);
    target.fmt.tabs.reset();
    ed->SetCPPosition(pv->GetCharCount(true));
    ed->InputParagraph();
    // The new last paragraph takes the format of the first one, so the grey parts look alike and
    // the edited format stays on the middle paragraph.
    doc.ParMutable(doc.ParCount() - 1).fmt = doc.Par(0).fmt;
    ed->SetCPPosition(pv->GetCharCount(true));
    sample(grey);
    ed->ReformatAll();
}

// With a hanging indent (kind 2) the left edit holds the position of the first line, not
// indentLeft. Edits worth 567 and 567 twips give left 1134 and first -567, and the keep values are
// converted the same way in reverse. Kind 1 takes both edits as they are; with kind 0 the first
// line indent becomes 0.
void TKaParDlg::ReadIndents(int& left, int& first, int& right, int keepLeft, int keepFirst, int keepRight)
{
    // An indent typed as no number keeps the paragraph's value; larger
    // lengths than a paragraph holds are limited and shown as kept.
    auto read = [](TKaDoubleEdit* e, int keep, bool& ok) {
        double cm = 0;
        ok = TryNumber(e->Text(), cm);
        if (!ok) return keep;
        int tw = CmToTw(cm);
        int kept = Clamp(tw);
        if (kept != tw) ShowValue(e, TwToCm(kept));
        return kept;
    };
    bool okL = false, okR = false, okA = false;
    int kind = FForm->KaSimpleComboBox3->ItemIndex();
    int amountKeep = kind == 2 ? -keepFirst : keepFirst;
    int leftKeep = kind == 2 ? keepLeft + keepFirst : keepLeft;
    int l = read(FForm->KaDoubleEdit1, leftKeep, okL);
    right = read(FForm->KaDoubleEdit2, keepRight, okR);
    // Without a special indent the amount edit is empty and disabled, so its text is not read.
    int amount = kind == 0 ? 0 : read(FForm->KaDoubleEdit3, amountKeep, okA);
    if (kind == 1) {
        left = l;
        first = amount;
    } else if (kind == 2) {
        // Two lengths that fit can add up to more than 32767, such as 30000 and 10000, so the sum
        // is limited again before it goes into a 16-bit field.
        left = Clamp(l + amount);
        first = -amount;
    } else {
        left = l;
        first = 0;
    }
    // Remembered in cm so that the combo box handler can show the amount again after a switch to
    // no special indent has emptied the edit.
    if (kind != 0) SpecialAmount = TwToCm(amount);
}

// The keep values come from the sample paragraph, so an indent keeps its last previewed value
// while its text is no number. The casts to 16 bits lose nothing, because ReadIndents returns
// values in that range.
void TKaParDlg::SetIndent()
{
    auto& p = FForm->KaRichText1->DocumentMutable().ParMutable(FForm->SamplePar);
    int left = 0, first = 0, right = 0;
    ReadIndents(left, first, right, p.fmt.indentLeft, p.fmt.indentFirst, p.fmt.indentRight);
    p.fmt.indentLeft = static_cast<int16_t>(left);
    p.fmt.indentFirst = static_cast<int16_t>(first);
    p.fmt.indentRight = static_cast<int16_t>(right);
    FForm->KaRichText1->Editor()->ReformatAll();
}

namespace {
// Line spacing of the kind and height: value and the multiple flag.
void SpacingOf(int kind, double height, int& value, bool& multiple)
{
    // A multiple is stored in 240ths of a line, so 2.5 lines give 600. Without the flag the value
    // is a height in twips whose sign tells the kind: 2.54 cm is 1440 for skAtLeast and -1440 for
    // skExact. Execute reads the same coding back.
    multiple = true;
    switch (kind) {
        case skOneHalf: value = 360; break;
        case skDouble: value = 480; break;
        case skMultiple: value = static_cast<int>(std::trunc(height * 240)); break;
        case skAtLeast: value = CmToTw(height); multiple = false; break;
        case skExact: value = -CmToTw(height); multiple = false; break;
        default: value = 240; break;
    }
    // The value ends in a 16-bit field: 200 lines would be 48000 and become 32767, while an exact
    // height stops at -32767.
    value = Clamp(value);
}
}  // namespace

// Brings the height edit, its arrows and label, and the sample paragraph in line with the chosen
// kind. If the kind changed, the remembered height goes into the edit before it is read, since the
// old text may be in the other unit.
void TKaParDlg::SetSpacing()
{
    int kind = FForm->KaSimpleComboBox2->ItemIndex();
    if (kind < 0) kind = 0;
    TKaDoubleEdit* h = FForm->KaDoubleEdit6;
    if (kind != LastSpacingKind) {
        if (kind == skMultiple) ShowValue(h, LastMultiple);
        else if (kind == skAtLeast || kind == skExact) ShowValue(h, LastLineHeight);
        LastSpacingKind = kind;
    }
    // Unlike an indent, a space can't be negative, and text that is no number counts as 0 instead
    // of keeping the old value.
    auto readSpace = [](TKaDoubleEdit* e) {
        int tw = CmToTw(NumberOr(e->Text(), 0.0));
        int kept = std::max(0, std::min(kMaxTwips, tw));
        if (kept != tw) ShowValue(e, TwToCm(kept));
        return kept;
    };
    int before = readSpace(FForm->KaDoubleEdit4);
    int after = readSpace(FForm->KaDoubleEdit5);
    double height = NumberOr(h->Text(), 1.0);
    int value = 0;
    bool multiple = true;
    SpacingOf(kind, height, value, multiple);
    bool fixed = kind <= skDouble;
    if (fixed) {
        h->SetText("");
        // The remembered multiple follows the fixed kind: a change from 1.5 lines to multiples
        // starts with 1.5 in the edit, and the spacing stays 360.
        LastMultiple = kind == skOneHalf ? 1.5 : kind == skDouble ? 2.0 : 1.0;
        LastLineHeight = 0;
    } else if (kind == skMultiple) {
        h->SetMinValue(1);
        FForm->KaUpDown6->SetStep(0.5);
        LastMultiple = 1.0;
        // A number of lines says nothing about a length in cm, so a change from multiples to a
        // height starts at 0.
        LastLineHeight = 0;
    } else {
        h->SetMinValue(0);
        FForm->KaUpDown6->SetStep(0.1);
        // A height above what a paragraph holds is shown as kept.
        if (std::abs(value) == kMaxTwips && CmToTw(height) > kMaxTwips) ShowValue(h, TwToCm(kMaxTwips));
        // Read from the edit after the limit was shown there, so a change between skAtLeast and
        // skExact carries over the height the user sees.
        LastLineHeight = NumberOr(h->Text(), 1.0);
        LastMultiple = 1.0;
    }
    h->SetEnabled(!fixed);
    FForm->KaUpDown6->SetEnabled(!fixed);
    if (FForm->KaLabel14) FForm->KaLabel14->SetVisible(kind >= skAtLeast);
    auto& p = FForm->KaRichText1->DocumentMutable().ParMutable(FForm->SamplePar);
    p.fmt.spaceBefore = static_cast<int16_t>(before);
    p.fmt.spaceAfter = static_cast<int16_t>(after);
    p.fmt.lineSpacing = static_cast<int16_t>(value);
    p.fmt.Set(richedit::paprMultSpacing, multiple);
    FForm->KaRichText1->Editor()->ReformatAll();
}

// True when the user confirmed with OK. Without a text, a paragraph or an active paragraph it
// returns false before any form is made.
bool TKaParDlg::Execute()
{
    if (!RichText || RichText->Document().ParCount() == 0 || RichText->GetActivePar() < 0) return false;
    std::unique_ptr<TFParPropDlg> form(CreateComponent<TFParPropDlg>(nullptr));
    // The helpers and handlers reach the form through FForm, so it is set before the first of them
    // is called. The unique_ptr owns the form, and FForm is cleared before the form is destroyed.
    FForm = form.get();
    form->EditedText = RichText;
    form->SavedCaret = RichText->GetCPPosition();
    GetSelectedPars();
    CopyActivePar();
    const TParagraph& par = RichText->Document().Par(form->SelectedPars.front());
    const auto& f = par.fmt;

    for (const char* t : {"Vlevo", "Na střed", "Vpravo", "Do bloku"}) form->KaSimpleComboBox1->AddItem(t);
    // An alignment above 3 is shown as the last item. The handler is attached after this call, so
    // showing the value does not mark the alignment as changed; the groups below keep the same
    // order.
    SetComboIndex(form->KaSimpleComboBox1, std::min<int>(f.align, 3));
    form->KaSimpleComboBox1->OnChange = [this](TObject*) {
        FForm->Changed[TFParPropDlg::chAlign] = true;
        auto& p = FForm->KaRichText1->DocumentMutable().ParMutable(FForm->SamplePar);
        p.fmt.align = static_cast<uint8_t>(std::max(0, FForm->KaSimpleComboBox1->ItemIndex()));
        FForm->KaRichText1->Editor()->ReformatAll();
    };

    for (const char* t : {"(žádné)", "první řádek", "předsazení"}) form->KaSimpleComboBox3->AddItem(t);
    if (f.indentFirst == 0) {
        ShowValue(form->KaDoubleEdit1, TwToCm(f.indentLeft));
        SetComboIndex(form->KaSimpleComboBox3, 0);
        form->KaDoubleEdit3->SetText("");
        form->KaDoubleEdit3->SetEnabled(false);
        form->KaUpDown3->SetEnabled(false);
        SpecialKind = 0;
        SpecialAmount = 0;
    } else if (f.indentFirst > 0) {
        ShowValue(form->KaDoubleEdit1, TwToCm(f.indentLeft));
        SetComboIndex(form->KaSimpleComboBox3, 1);
        ShowValue(form->KaDoubleEdit3, TwToCm(f.indentFirst));
        SpecialKind = 1;
        SpecialAmount = Round2(TwToCm(f.indentFirst));
    } else {
        // A negative first line indent is shown as a positive amount, and the left edit gets the
        // sum of both indents. ReadIndents does the inverse.
        ShowValue(form->KaDoubleEdit1, TwToCm(f.indentLeft + f.indentFirst));
        SetComboIndex(form->KaSimpleComboBox3, 2);
        ShowValue(form->KaDoubleEdit3, TwToCm(-f.indentFirst));
        SpecialKind = 2;
        SpecialAmount = Round2(TwToCm(-f.indentFirst));
    }
    ShowValue(form->KaDoubleEdit2, TwToCm(f.indentRight));
    form->KaSimpleComboBox3->OnChange = [this](TObject*) {
        FForm->Changed[TFParPropDlg::chSpecial] = true;
        // The amount text is set before SetIndent, which reads it. SpecialAmount still holds the
        // last amount here, because ReadIndents leaves it alone for kind 0.
        int k = std::max(0, FForm->KaSimpleComboBox3->ItemIndex());
        if (k == 0) FForm->KaDoubleEdit3->SetText("");
        else ShowValue(FForm->KaDoubleEdit3, SpecialAmount);
        FForm->KaDoubleEdit3->SetEnabled(k != 0);
        FForm->KaUpDown3->SetEnabled(k != 0);
        SpecialKind = k;
        SetIndent();
    };
    // Half a centimetre of the page width stays free: a 21 cm page allows indents up to 20.5 cm.
    double maxIndent = TwToCm(RichText->Header().pageWidth) - 0.5;
    form->KaDoubleEdit1->SetMaxValue(maxIndent);
    form->KaDoubleEdit2->SetMaxValue(maxIndent);
    form->KaDoubleEdit1->OnChangeData = [this](TObject*, double, bool) {
        FForm->Changed[TFParPropDlg::chLeft] = true;
        SetIndent();
    };
    form->KaDoubleEdit2->OnChangeData = [this](TObject*, double, bool) {
        FForm->Changed[TFParPropDlg::chRight] = true;
        SetIndent();
    };
    form->KaDoubleEdit3->OnChangeData = [this](TObject*, double, bool) {
        FForm->Changed[TFParPropDlg::chSpecial] = true;
        SetIndent();
    };

    ShowValue(form->KaDoubleEdit4, TwToCm(f.spaceBefore));
    ShowValue(form->KaDoubleEdit5, TwToCm(f.spaceAfter));
    for (const char* t : {"Jednoduché", "1,5 řádku", "Dvojité", "Násobky", "Nejméně", "Přesně"})
        form->KaSimpleComboBox2->AddItem(t);
    // The kind is derived from the stored value: 360 gives t 1500, so one and a half lines, while
    // 275 gives t 1145, which fits no fixed kind and is shown as a multiple. A value of 0 without
    // the multiple flag stays at skSingle.
    int kind = skSingle;
    if (f.Has(richedit::paprMultSpacing)) {
        double m = f.lineSpacing / 240.0;
        int t = static_cast<int>(std::trunc(m * 1000 + 1e-9));
        if (t == 1000) kind = skSingle;
        else if (t == 1500) kind = skOneHalf;
        else if (t == 2000) kind = skDouble;
        else {
            kind = skMultiple;
            ShowValue(form->KaDoubleEdit6, m);
        }
    } else if (f.lineSpacing < 0) {
        kind = skExact;
        ShowValue(form->KaDoubleEdit6, TwToCm(-f.lineSpacing));
    } else if (f.lineSpacing > 0) {
        kind = skAtLeast;
        ShowValue(form->KaDoubleEdit6, TwToCm(f.lineSpacing));
    }
    SetComboIndex(form->KaSimpleComboBox2, kind);
    // Equal to the kind just shown, so the first SetSpacing sees no change and keeps the height in
    // the edit. With a different kind it would show LastMultiple or LastLineHeight instead.
    LastSpacingKind = kind;
    LastMultiple = 1.0;
    LastLineHeight = 0;
    SetSpacing();
    form->KaSimpleComboBox2->OnChange = [this](TObject*) {
        FForm->Changed[TFParPropDlg::chSpacing] = true;
        SetSpacing();
    };
    double maxSpace = TwToCm(RichText->Header().pageHeight) - 0.5;
    form->KaDoubleEdit4->SetMaxValue(maxSpace);
    form->KaDoubleEdit5->SetMaxValue(maxSpace);
    form->KaDoubleEdit4->OnChangeData = [this](TObject*, double, bool) {
        FForm->Changed[TFParPropDlg::chBefore] = true;
        SetSpacing();
    };
    form->KaDoubleEdit5->OnChangeData = [this](TObject*, double, bool) {
        FForm->Changed[TFParPropDlg::chAfter] = true;
        SetSpacing();
    };
    form->KaDoubleEdit6->OnChangeData = [this](TObject*, double, bool) {
        FForm->Changed[TFParPropDlg::chSpacing] = true;
        SetSpacing();
    };

    form->KaCheckBox1->SetChecked(f.Has(richedit::paprNewPage));
    form->KaCheckBox2->SetChecked(f.Has(richedit::paprKeep));
    form->KaCheckBox3->SetChecked(f.Has(richedit::paprKeepN));
    form->KaCheckBox1->OnCheckChanged = [this](TObject*) { FForm->Changed[TFParPropDlg::chPageBreak] = true; };
    form->KaCheckBox2->OnCheckChanged = [this](TObject*) { FForm->Changed[TFParPropDlg::chKeep] = true; };
    form->KaCheckBox3->OnCheckChanged = [this](TObject*) { FForm->Changed[TFParPropDlg::chKeepNext] = true; };

    for (const char* t : {"Nahoru", "Na střed", "Dolů"}) form->KaSimpleComboBox4->AddItem(t);
    // A paragraph outside a table has no cell alignment to show, so the first item is selected.
    int va = par.InTable() ? par.cell.def.valign : 0;
    SetComboIndex(form->KaSimpleComboBox4, va == richedit::cvaCenter ? 1 : va == richedit::cvaBottom ? 2 : 0);

    form->KaButton1->OnClick = [this](TObject*) { OkClick(); };
    bool ok = RunModal(form.get()) == mrOk;
    FForm = nullptr;
    return ok;
}

// Reads the values shared by all paragraphs once, then lets ApplyParFormat change the paragraphs.
// A group not marked in Changed is skipped, so paragraphs that differ stay different there:
// changing just the alignment of three paragraphs leaves their three indents alone.
void TKaParDlg::OkClick()
{
    TFParPropDlg* f = FForm;
    const bool* ch = f->Changed;
    int align = std::max(0, f->KaSimpleComboBox1->ItemIndex());
    int kind = std::max(0, f->KaSimpleComboBox2->ItemIndex());
    // Empty for a fixed kind; the 1.0 used then has no effect, since SpacingOf ignores the height
    // for those kinds.
    double height = NumberOr(f->KaDoubleEdit6->Text(), 1.0);
    int spacing = 240;
    bool multiple = true;
    SpacingOf(kind, height, spacing, multiple);
    auto space = [](TKaDoubleEdit* e) { return std::max(0, std::min(kMaxTwips, CmToTw(NumberOr(e->Text(), 0.0)))); };
    int before = space(f->KaDoubleEdit4), after = space(f->KaDoubleEdit5);
    uint8_t valign = static_cast<uint8_t>(std::max(0, f->KaSimpleComboBox4->ItemIndex()));
    bool pageBreak = f->KaCheckBox1->GetChecked(), keep = f->KaCheckBox2->GetChecked(),
         keepNext = f->KaCheckBox3->GetChecked();
    std::vector<size_t> pars = f->SelectedPars;
    auto* ed = RichText->Editor();
    // One undo step for every selected paragraph.
    size_t i = 0;
    ed->ApplyParFormat([&](TParagraph& p) {
        // Calls are counted, and a call beyond the number of selected paragraphs leaves its
        // paragraph as it is.
        if (i++ >= pars.size()) return;
        auto& fm = p.fmt;
        if (ch[TFParPropDlg::chAlign]) fm.align = static_cast<uint8_t>(align);
        int left = 0, first = 0, right = 0;
        // Read again for each paragraph, because an edit without a number keeps that paragraph's
        // own indent: left indents of 500 and 900 both survive.
        ReadIndents(left, first, right, fm.indentLeft, fm.indentFirst, fm.indentRight);
        // A hanging amount is part of the left indent, so a change of the special indent writes it
        // too: left 567 with a new hanging amount of 567 becomes 1134.
        if (ch[TFParPropDlg::chLeft] || ch[TFParPropDlg::chSpecial]) fm.indentLeft = static_cast<int16_t>(left);
        if (ch[TFParPropDlg::chSpecial]) fm.indentFirst = static_cast<int16_t>(first);
        if (ch[TFParPropDlg::chRight]) fm.indentRight = static_cast<int16_t>(right);
        if (ch[TFParPropDlg::chBefore]) fm.spaceBefore = static_cast<int16_t>(before);
        if (ch[TFParPropDlg::chAfter]) fm.spaceAfter = static_cast<int16_t>(after);
        if (ch[TFParPropDlg::chSpacing]) {
            fm.lineSpacing = static_cast<int16_t>(spacing);
            fm.Set(richedit::paprMultSpacing, multiple);
        }
        if (ch[TFParPropDlg::chPageBreak]) fm.Set(richedit::paprNewPage, pageBreak);
        if (ch[TFParPropDlg::chKeep]) fm.Set(richedit::paprKeep, keep);
        if (ch[TFParPropDlg::chKeepNext]) fm.Set(richedit::paprKeepN, keepNext);
        // The vertical alignment in a cell is always written.
        if (p.InTable()) p.cell.def.valign = valign;
    });
    ed->SetCPPosition(f->SavedCaret);
    RichText->Invalidate();
    f->SetModalResult(mrOk);
}
