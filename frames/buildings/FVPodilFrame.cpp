// The ownership-share sub-frame.
#include "frames/buildings/FVPodilFrame.h"

#include "frames/buildings/FrameControls.h"

using framebuild::CheckBox;
using framebuild::IntEdit;
using framebuild::Label;
using framebuild::Panel;

// Shows an ownership share as two whole numbers, with a check box that opens or folds the row
// holding them. The constructor binds the controls to the "VPodil" fields and attaches the
// handlers, which adjust the height and refuse unsuitable numbers.
TFVPodilFrame::TFVPodilFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FVPodilFrame1");
    Hint = "VPodil";
    SetBounds(0, 0, 420, 56);
    KaPanel1 = Panel(this, this, "KaPanel1", 0, 420, 26);
    KaCheckBox1 = CheckBox(this, KaPanel1, "KaCheckBox1", "Vlastnický podíl", "Is vpodil", 4, 4, 200);
    KaPanel2 = Panel(this, this, "KaPanel2", 26, 420, 30);
    KaLabel1 = Label(this, KaPanel2, "KaLabel1", "Vlastnický podíl:", 24, 6, 110);
    KaIntEdit1 = IntEdit(this, KaPanel2, "KaIntEdit1", "Podil 1", itDWord, 140, 3, 70);
    KaLabel2 = Label(this, KaPanel2, "KaLabel2", "/", 216, 6, 10);
    KaIntEdit2 = IntEdit(this, KaPanel2, "KaIntEdit2", "Podil 2", itDWord, 230, 3, 70);
    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
    KaIntEdit1->OnValidate = [this](TObject* s, int v, TKaString& m, bool& r) { KaIntEdit1Validate(s, v, m, r); };
    KaIntEdit2->OnValidate = [this](TObject* s, int v, TKaString& m, bool& r) { KaIntEdit2Validate(s, v, m, r); };
}

void TFVPodilFrame::KaCheckBox1ChangeData(TObject*, bool Value, bool)
{
    KaPanel2->SetVisible(Value);
    // The frame's height follows the visible panels: 26 + 30 = 56 when ticked, 26 when not. It
    // happens for loaded values as well, so a stored document opens in the right shape.
    SetHeight(KaPanel1->Height() + (Value ? KaPanel2->Height() : 0));
}

void TFVPodilFrame::KaIntEdit1Validate(TObject*, int Value, TKaString& Message, bool& Result)
{
    // Zero is accepted as the upper number. Result is written only on refusal, so otherwise the
    // caller's value stands.
    if (Value < 0) {
        Message = "Podíl nemůže být záporný";
        Result = false;
    }
}

void TFVPodilFrame::KaIntEdit2Validate(TObject*, int Value, TKaString& Message, bool& Result)
{
    // The lower number divides the share, so zero is refused as well as negatives.
    if (Value <= 0) {
        Message = "Podíl musí být větší než 0";
        Result = false;
    }
}
