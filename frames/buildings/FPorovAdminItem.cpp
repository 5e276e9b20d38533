// The criterion dialog of the decree comparison method.
#include "frames/buildings/FPorovAdminItem.h"
#include "Kalix/controls/KaControlMake.h"

#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaUpDown.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "methods/PorovnavaciMetoda.h"
#include "methods/PorovnavaciTabulky.h"
#include "platform/vcl/Component.h"

// Lets the valuer grade one criterion at a time: the step goes to "Hodnota", a percentage to
// "Korekce" and a text to "Popis" of the row shown. SetCriteria must come before ShowCriterion and
// the stepping buttons, because Row() finds the row by FIndex in FList and they do nothing without
// one. A chosen option runs through FollowOption, which refreshes the text and the correction
// panel. Previous and Next go through MoveTo, which binds the controls to the new row and then
// calls ShowCriterion.
std::function<int(TFPorovAdminItem*)> TFPorovAdminItem::ModalRunner;

namespace {

using kacontrols::Make;

// Gives an empty string instead of null, so the result can go straight into SetString.
// ShowCriterion asks ComparisonCriterionOption itself because it has to tell a missing text from
// an empty one.
const char* optionText(TKaMethod* method, unsigned criterion, unsigned step)
{
    const char* t = method ? ComparisonCriterionOption(method, criterion, step) : nullptr;
    return t ? t : "";
}

}  // namespace

TFPorovAdminItem::TFPorovAdminItem(TComponent* AOwner) : TKaForm(AOwner)
{
    SetBorderStyle(bsDialog);
    Position = poScreenCenter;
    SetBounds(0, 0, 618, 350);
    const int w = ClientWidth();

    Panel1 = Make<TKaPanel>(this, this, "Panel1", 0, 0, w, 190);
    KaGroupBox1 = Make<TKaGroupBox>(this, Panel1, "KaGroupBox1", 8, 4, w - 16, 180);
    KaGroupBox1->SetReference("Hodnota");
    KaGroupBox1->IntType = TKaGroupBox::itByte;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "KaRadioButton" + std::to_string(i + 1);
        KaRadioButton[i] = Make<TKaRadioButton>(this, KaGroupBox1, name.c_str(), 12, 20 + i * 31, w - 48, 30);
        // The index is the step, so the names run from 1 to 5 while the steps run from 0 to 4:
        // KaRadioButton3 is step 2.
        KaRadioButton[i]->Index = i;
        KaRadioButton[i]->SetTransparent(false);
    }
    // A change reported while loading is no choice; without the test, showing a row could rewrite
    // its description and correction.
    KaGroupBox1->OnChangeData = [this](TObject*, std::int32_t, bool loading) {
        if (!loading)
            FollowOption(true);
    };

    Panel2 = Make<TKaPanel>(this, this, "Panel2", 0, 190, w, 30);
    KaLabel1 = Make<TKaLabel>(this, Panel2, "KaLabel1", 12, 6, 240, 18);
    KaIntEdit1 = Make<TKaIntEdit>(this, Panel2, "KaIntEdit1", 256, 4, 60, 20);
    KaIntEdit1->SetReference("Korekce");
    KaIntEdit1->SetIntType(itInt8);
    // The widest range; FollowOption narrows it to -10..0 or 0..10 for the step at hand.
    KaIntEdit1->SetMinValue(-10);
    KaIntEdit1->SetMaxValue(10);
    KaUpDown1 = Make<TKaUpDown>(this, Panel2, "KaUpDown1", 316, 4, 16, 20);
    KaUpDown1->SetAssociate(KaIntEdit1);

    Panel3 = Make<TKaPanel>(this, this, "Panel3", 0, 220, w, 40);
    KaStringEdit1 = Make<TKaStringEdit>(this, Panel3, "KaStringEdit1", 12, 8, w - 24, 22);
    KaStringEdit1->SetReference("Popis");
    KaStringEdit1->OnChangeData = [this](TObject*, const TKaString&, bool loading) {
        // The user's own text stays from now on.
        if (TKaDataObject* row = Row(); row && !loading)
            row->SetBool("Default popis", false);
    };

    const int h = ClientHeight();
    KaButton2 = Make<TKaButton>(this, this, "KaButton2", 12, h - 40, 150, 28);
    KaButton2->SetCaption("<< Předcházející");
    KaButton2->OnClick = [this](TObject*) { Previous(); };
    KaButton3 = Make<TKaButton>(this, this, "KaButton3", 170, h - 40, 150, 28);
    KaButton3->SetCaption("Následující >>");
    KaButton3->OnClick = [this](TObject*) { Next(); };
    KaButton1 = Make<TKaButton>(this, this, "KaButton1", w - 112, h - 40, 100, 28);
    KaButton1->SetCaption("Ok");
    KaButton1->OnClick = [this](TObject*) { SetModalResult(mrOk); };
}

void TFPorovAdminItem::SetCriteria(TKaMethod* method, TKaList* list)
{
    // Both pointers are borrowed and have to outlive their use here. FIndex stays as it was, so
    // ShowCriterion has to follow.
    FMethod = method;
    FList = list;
}

// Null without a list, for an index outside it and for an item that is no data object; callers
// test for it.
TKaDataObject* TFPorovAdminItem::Row() const
{
    if (!FList || FIndex < 0 || FIndex >= FList->GetSize())
        return nullptr;
    return dynamic_cast<TKaDataObject*>(FList->GetItem(static_cast<unsigned short>(FIndex)));
}

bool TFPorovAdminItem::CorrectionShown() const { return Panel2->Visible(); }

// The step is read from the row, not from the buttons, so the row must already hold the choice.
// With fromChoice false the row itself is not written.
void TFPorovAdminItem::FollowOption(bool fromChoice)
{
    TKaDataObject* row = Row();
    if (!row)
        return;
    const unsigned step = row->GetByte("Hodnota");
    // The option's text replaces the description only while "Default popis" is set; the first edit
    // by hand clears that flag.
    if (fromChoice && row->GetBool("Default popis") && FMethod) {
        row->SetString("Popis", optionText(FMethod, static_cast<unsigned>(FIndex), step));
        KaStringEdit1->GetData();
    }
    const bool correctable = FMethod && ComparisonCriterionCorrectable(FMethod, static_cast<unsigned>(FIndex));
    // Only the two ends of the scale take a correction. A row with +7 moved from step 4 to step 0
    // gets 0, because 7 is above 0; a stored -15 chosen again at step 0 becomes -10.
    if (correctable && step == 0) {
        KaIntEdit1->SetMinValue(-10);
        KaIntEdit1->SetMaxValue(0);
        KaLabel1->SetCaption("Úprava hodnocení znaku až -10 %:");
        // A correction of the other sign is set to 0 when the valuer
        // chooses the step; a stored one counts as 0 (the calculation).
        if (fromChoice && row->GetInt8("Korekce") > 0)
            row->SetInt8("Korekce", 0);
        else if (fromChoice && row->GetInt8("Korekce") < -10)
            row->SetInt8("Korekce", -10);
        Panel2->SetVisible(true);
    } else if (correctable && step == 4) {
        KaIntEdit1->SetMinValue(0);
        KaIntEdit1->SetMaxValue(10);
        KaLabel1->SetCaption("Úprava hodnocení znaku až +10 %:");
        if (fromChoice && row->GetInt8("Korekce") < 0)
            row->SetInt8("Korekce", 0);
        else if (fromChoice && row->GetInt8("Korekce") > 10)
            row->SetInt8("Korekce", 10);
        Panel2->SetVisible(true);
    } else {
        // The correction is hidden, not cleared: back at the same end of the scale it shows again.
        Panel2->SetVisible(false);
    }
    Panel2->SetTop(Panel1->Top() + Panel1->Height());
    // Panel3 closes the gap of a hidden Panel2: it moves from 220 up to 190.
    Panel3->SetTop(Panel2->Visible() ? Panel2->Top() + Panel2->Height() : Panel2->Top());
    KaIntEdit1->GetData();
}

void TFPorovAdminItem::ShowCriterion(int index)
{
    if (!FList)
        return;
    FIndex = index;
    // Showing a criterion writes nothing: its description follows the step
    // when the valuer chooses one.
    TKaDataObject* row = Row();
    if (!row)
        return;
    FollowOption(false);
    // At either end the button only changes its colour; the click still arrives, and Previous and
    // Next check the range themselves.
    KaButton2->Font()->SetColor(index > 0 ? clWindowText : clMenu);
    KaButton3->Font()->SetColor(index + 1 < FList->GetSize() ? clWindowText : clMenu);
    const char* name = FMethod ? ComparisonCriterionName(FMethod, static_cast<unsigned>(index)) : nullptr;
    SetCaption(name ? name : "");
    KaGroupBox1->SetCaption(name ? name : "");
    // A step the decree's annex gives no text is not offered; a step whose
    // text is not transcribed yet is offered by its numeral.
    for (int i = 0; i < 5; ++i) {
        const unsigned step = static_cast<unsigned>(i);
        const char* text = FMethod ? ComparisonCriterionOption(FMethod, static_cast<unsigned>(index), step) : nullptr;
        const char* numeral = ComparisonClassName(step);
        KaRadioButton[i]->SetCaption(text ? text : numeral ? numeral : "");
        KaRadioButton[i]->SetEnabled(!text || *text != 0);
    }
}

void TFPorovAdminItem::MoveTo(int index)
{
    FIndex = index;
    TKaDataObject* row = Row();
    if (!row)
        return;
    // The controls are bound to the new row before they reload, otherwise they would show the row
    // just left.
    TKaForm::SetDataObjects(this, row, nullptr);
    KaGroupBox1->GetData();
    KaIntEdit1->GetData();
    KaStringEdit1->GetData();
    ShowCriterion(index);
}

void TFPorovAdminItem::Previous()
{
    // 255 is the value FIndex has before a criterion was shown; stepping back from it would ask
    // for row 254.
    if (FList && FIndex > 0 && FIndex != 255)
        MoveTo(FIndex - 1);
}

void TFPorovAdminItem::Next()
{
    if (FList && FIndex + 1 < FList->GetSize())
        MoveTo(FIndex + 1);
}
