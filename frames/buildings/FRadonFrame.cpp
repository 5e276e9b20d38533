// The radon sub-frame.
#include "frames/buildings/FRadonFrame.h"

#include "Kalix/richtext/KaRichText.h"
#include "frames/buildings/FrameControls.h"

using framebuild::CheckBox;

// Builds a check box with a rich-text description under it; the box shows or hides the description
// and sets the frame's height to match, and mode 0 hides the whole frame.
TFRadonFrame::TFRadonFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FRadonFrame1");
    Hint = "Radon";
    SetBounds(0, 0, 520, 130);
    KaCheckBox1 = CheckBox(this, this, "KaCheckBox1", "Výskyt radonu ve stavbě", "Is radon", 4, 4, 240);
    KaRichText1 = new TKaRichText(this);
    KaRichText1->SetName("KaRichText1");
    KaRichText1->SetParent(this);
    KaRichText1->SetReference("Popis");
    KaRichText1->Font()->SetName("Arial");
    KaRichText1->Font()->SetSize(9);
    KaRichText1->SetBounds(4, 28, 510, 96);
    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
}

void TFRadonFrame::UpdateFrame(int Mode, int)
{
    FMode = Mode;
    if (Mode == 0)
        SetVisible(false);
}

void TFRadonFrame::KaCheckBox1ChangeData(TObject*, bool Value, bool)
{
    // Unchecked, the frame is its check box only.
    KaRichText1->SetVisible(Value);
    // Ticked gives 28 + 96 + 6 = 130, the height set in the constructor; unticked gives 28, where
    // the description would start.
    SetHeight(Value ? KaRichText1->Top() + KaRichText1->Height() + 6 : KaRichText1->Top());
}
