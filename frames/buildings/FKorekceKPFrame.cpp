// The Kp correction sub-frame.
#include "frames/buildings/FKorekceKPFrame.h"

#include "Kalix/controls/KaUpDown.h"
#include "Kalix/richtext/KaRichText.h"
#include "frames/buildings/FrameControls.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::Label;

// Builds the sub-frame for the Kp correction and resizes it with its check box. The constructor
// creates the controls as children of the frame and connects the check box last, when the controls
// its handler touches exist. The handler shows or hides everything but the check box and sets the
// frame's height to match. UpdateFrame keeps the mode and sets the limits of the number edit,
// which the up-down is associated with.
TFKorekceKPFrame::TFKorekceKPFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FKorekceKPFrame1");
    Hint = "KP";
    SetBounds(0, 0, 520, 168);
    KaCheckBox1 = CheckBox(this, this, "KaCheckBox1", "Korekce koeficientu Kp", "Is korekce KP", 4, 4, 220);
    KaLabel1 = Label(this, this, "KaLabel1", "Korekce koeficientu Kp:", 24, 32, 165);
    KaDoubleEdit1 = DoubleEdit(this, this, "KaDoubleEdit1", "Korekce KP", 1, 195, 29, 60);
    KaDoubleEdit1->SetMinValue(-10);
    KaDoubleEdit1->SetMaxValue(10);
    KaUpDown1 = new TKaUpDown(this);
    KaUpDown1->SetName("KaUpDown1");
    KaUpDown1->SetParent(this);
    KaUpDown1->SetBounds(255, 29, 16, 21);
    KaUpDown1->SetAssociate(KaDoubleEdit1);
    KaUpDown1->SetStep(1);
    KaLabel2 = Label(this, this, "KaLabel2", "Zdůvodnění korekce:", 24, 56, 200);
    KaRichText1 = new TKaRichText(this);
    KaRichText1->SetName("KaRichText1");
    KaRichText1->SetParent(this);
    KaRichText1->SetReference("Zduvodneni");
    KaRichText1->SetBounds(4, 74, 510, 90);
    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
}

void TFKorekceKPFrame::UpdateFrame(int Mode, int)
{
    FMode = Mode;
    // The limits lie evenly around zero. Mode 0 and an unlisted mode leave them as they were last
    // set, though FMode already holds the new value.
    switch (Mode) {
    case 0: SetVisible(false); break;
    case 1: KaDoubleEdit1->SetMinValue(-10); KaDoubleEdit1->SetMaxValue(10); break;
    case 2: KaDoubleEdit1->SetMinValue(-15); KaDoubleEdit1->SetMaxValue(15); break;
    case 3: KaDoubleEdit1->SetMinValue(-20); KaDoubleEdit1->SetMaxValue(20); break;
    default: break;
    }
}

void TFKorekceKPFrame::KaCheckBox1ChangeData(TObject*, bool Value, bool)
{
    // Checked, the height is 74 + 90 + 4 = 168, the same as the constructor's bounds.
    KaLabel1->SetVisible(Value);
    KaDoubleEdit1->SetVisible(Value);
    KaUpDown1->SetVisible(Value);
    KaLabel2->SetVisible(Value);
    KaRichText1->SetVisible(Value);
    // Unchecked, the frame is its check box only.
    SetHeight(Value ? KaRichText1->Top() + KaRichText1->Height() + 4 : 28);
}
