/*
 * Builds a frame of five stacked panels about a building's reconstructions, re-approval, use and
 * defects, with controls tied by item name to the data object. UpdateFrame shows or hides the
 * panels for permanent living and re-approval, and Stack then closes the gaps and sets the height.
 * The two reconstruction checkboxes go through CompleteChanged and PartialChanged, which pass this
 * frame's item names and controls to shared helpers. The remaining handlers enable or show a
 * single dependent group.
 */
#include "bank/pages/FQZAdditional2Stavba.h"

#include <algorithm>
#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/pages/QZControls.h"

using kacontrols::Make;
using qzcontrols::Check;
using qzcontrols::CompleteReconstructionChanged;
using qzpage::Label;
using qzcontrols::Panel;
using qzcontrols::PartialReconstructionChanged;
using qzcontrols::RadioRow;
using qzcontrols::UseChoices;
using qzcontrols::Year;
using qzcontrols::YesNo;

namespace {

constexpr int kAdditional2StavbaWidth = 820;

// The position of a caption is its bit in "Rekonstrukce stavby", so the order must match the saved
// data.
const char* const kParts[4] = {"střecha", "fasáda, zateplení", "okna, dveře", "rekonstrukce v interiéru domu"};

}  // namespace

TFQZAdditional2Stavba::TFQZAdditional2Stavba(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZAdditional2Stavba");
    Hint = "AdditionalQZ";
    // The height of 300 is replaced by Stack before the constructor returns.
    SetBounds(0, 0, kAdditional2StavbaWidth, 300);

    KaPanel11 = Panel(this, this, "KaPanel11", kAdditional2StavbaWidth, 30);
    Label(this, KaPanel11, "KaLabel7", "Objekt vhodný i k trvalému bydlení:", 8, 8, 250);
    RadioRow(this, KaPanel11, "KaGroupBox2", YesNo(), 260, 3, 70)->SetReference("Vhodnost k trvalému bydlení");
    KaPanel11->SetVisible(false);

    KaPanel6 = Panel(this, this, "KaPanel6", kAdditional2StavbaWidth, 86);
    Label(this, KaPanel6, "KaLabel1", "Rekonstrukce:", 8, 8, 100);
    const int lefts[4] = {110, 200, 350, 470};
    const int widths[4] = {88, 148, 118, 260};
    // Control names count from 1 and bits from 0: b = 0 makes "KaCheckBox1" with bit 0. The name
    // "KaCheckBox5" below continues the row, so a fifth part would collide with it.
    for (int b = 0; b < 4; ++b) {
        Parts[b] = Check(this, KaPanel6, ("KaCheckBox" + std::to_string(b + 1)).c_str(), kParts[b],
                         "Rekonstrukce stavby", b, lefts[b], 6, widths[b]);
        Parts[b]->SetEnabled(false);
    }
    // Complete is bit 1 and partial bit 0 of the same item, so both ticked make 3.
    KaCheckBox5 = Check(this, KaPanel6, "KaCheckBox5", "celková rekonstrukce", "Druh rekonstrukce", 1, 8, 34, 180);
    KaCheckBox5->OnChangeData = [this](TObject*, bool v, bool l) { CompleteChanged(v, l); };
    KaLabel2 = Label(this, KaPanel6, "KaLabel2", "Poslední celková rekonstrukce v roce:", 200, 36, 260);
    KaIntEdit1 = Year(this, KaPanel6, "KaIntEdit1", "Rekonstrukce stavby rok", 1901, 2099, 462, 34);
    KaCheckBox6 = Check(this, KaPanel6, "KaCheckBox6", "dílčí", "Druh rekonstrukce", 0, 8, 60, 180);
    KaCheckBox6->OnChangeData = [this](TObject*, bool v, bool l) { PartialChanged(v, l); };
    KaLabel3 = Label(this, KaPanel6, "KaLabel3", "Poslední dílčí rekonstrukce v roce:", 200, 62, 260);
    KaIntEdit2 = Year(this, KaPanel6, "KaIntEdit2", "Dílčí rekonstrukce rok", 1901, 2099, 462, 60);

    KaPanel7 = Panel(this, this, "KaPanel7", kAdditional2StavbaWidth, 30);
    Label(this, KaPanel7, "KaLabel4", "Případná rekolaudace v roce:", 8, 8, 250);
    // Built directly and not through Year, and no range is set here. Switching the separator off
    // keeps a year such as 2015 from being shown with grouped digits.
    auto* reapproval = Make<TKaIntEdit>(this, KaPanel7, "KaIntEdit3", 260, 6, 60, 21);
    reapproval->SetReference("Rekolaudace rok");
    reapproval->SetIntType(itWord);
    reapproval->UseNrSeparator = false;

    KaPanel8 = Panel(this, this, "KaPanel8", kAdditional2StavbaWidth, 30);
    Label(this, KaPanel8, "KaLabel5", "Nemovitost je běžně užívána:", 8, 8, 250);
    KaGroupBox1 = RadioRow(this, KaPanel8, "KaGroupBox1", UseChoices(), 260, 3, 80);
    KaGroupBox1->AllowUncheck = true;
    KaGroupBox1->SetReference("Užívání nemovitosti");
    // The share follows the last choice ("pouze z"), however wide the row.
    const int share = std::max(520, KaGroupBox1->Left() + KaGroupBox1->Width() + 8);
    // The position depends on the finished row: with the row ending at 500 the edit stands at 520
    // and the percent sign at 584.
    KaDoubleEdit1 = Make<TKaDoubleEdit>(this, KaPanel8, "KaDoubleEdit1", share, 6, 60, 21);
    KaDoubleEdit1->SetReference("Procento užívání nemovitosti");
    KaDoubleEdit1->SetMaxValue(100);
    KaLabel6 = Label(this, KaPanel8, "KaLabel6", "%", share + 64, 8, 20);
    // The share can be typed for choice 3 alone. The loading flag is ignored, so loaded data set
    // the same state, and a share already typed is not cleared here.
    KaGroupBox1->OnChangeData = [this](TObject*, std::int32_t v, bool) {
        KaDoubleEdit1->SetEnabled(v == 3);
        KaLabel6->SetEnabled(v == 3);
    };
    // "pouze z" reads with its share beside it, which is typed once it is
    // chosen.
    KaDoubleEdit1->SetEnabled(false);
    KaLabel6->SetEnabled(false);

    KaPanel14 = Panel(this, this, "KaPanel14", kAdditional2StavbaWidth, 110);
    KaCheckBox7 = Check(this, KaPanel14, "KaCheckBox7", "Závady", "IsZávady", -1, 8, 6, 120);
    KaRichText1 = Make<TKaRichText>(this, KaPanel14, "KaRichText1", 8, 30, kAdditional2StavbaWidth - 16, 74);
    KaRichText1->SetReference("Závady stavby");
    KaRichText1->OnGetContext = [](TObject*, unsigned short& context) { context = 501; };
    // Hides the text without erasing it; the panel keeps its height of 110 either way, so no new
    // stacking is needed.
    KaCheckBox7->OnChangeData = [this](TObject*, bool v, bool) { KaRichText1->SetVisible(v); };
    KaRichText1->SetVisible(false);
    // Comes last because Stack needs all five panels.
    UpdateFrame(0, 0);
}

// The first argument picks the state: 0 and 1 hide the two optional panels, and 2 shows them. Any
// other value returns early and leaves both visibility and layout as they were. The second
// argument is not used.
void TFQZAdditional2Stavba::UpdateFrame(int A, int)
{
    if (A == 0 || A == 1) {
        KaPanel7->SetVisible(false);
        KaPanel11->SetVisible(false);
    } else if (A == 2) {
        KaPanel7->SetVisible(true);
        KaPanel11->SetVisible(true);
    } else {
        return;
    }
    Stack();
}

void TFQZAdditional2Stavba::Stack()
{
    // Permanent living on top, re-approval right below the reconstructions.
    int top = 0;
    // With both optional panels hidden the tops are 0, 86 and 116 and the height is 226. With them
    // shown the tops are 0, 30, 116, 146 and 176 and the height is 286.
    for (TKaPanel* p : {KaPanel11, KaPanel6, KaPanel7, KaPanel8, KaPanel14})
        if (p->Visible()) {
            p->SetTop(top);
            top += p->Height();
        }
    SetHeight(top);
}

// Passes the year item together with its edit and label, so the helper can treat them as one; the
// loading flag goes along unchanged.
void TFQZAdditional2Stavba::CompleteChanged(bool Value, bool FromLoaded)
{
    CompleteReconstructionChanged(DataObject(), "Rekonstrukce stavby rok", KaIntEdit1, KaLabel2, Value, FromLoaded);
}

// The four parts are passed in bit order, along with the item that holds their bits and the item
// for the year.
void TFQZAdditional2Stavba::PartialChanged(bool Value, bool FromLoaded)
{
    PartialReconstructionChanged(DataObject(), "Rekonstrukce stavby", "Dílčí rekonstrukce rok",
                                 {Parts[0], Parts[1], Parts[2], Parts[3]}, KaIntEdit2, {KaLabel3}, Value, FromLoaded);
}
