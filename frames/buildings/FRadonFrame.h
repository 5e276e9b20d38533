// The radon sub-frame ("Radon"): a check box and the description.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaCheckBox;
class TKaRichText;

class TFRadonFrame : public TKaFrame {
public:
    explicit TFRadonFrame(TComponent* AOwner);

    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaRichText* KaRichText1 = nullptr;

    // Stores the mode; 0 hides the sub-frame.
    void UpdateFrame(int Mode, int) override;
    int Mode() const { return FMode; }
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);

private:
    int FMode = 0;
};
