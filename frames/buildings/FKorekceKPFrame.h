// The Kp correction sub-frame ("KP"): a check box, the correction within
// the decree's range and its justification.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaCheckBox;
class TKaLabel;
class TKaDoubleEdit;
class TKaUpDown;
class TKaRichText;

class TFKorekceKPFrame : public TKaFrame {
public:
    explicit TFKorekceKPFrame(TComponent* AOwner);

    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaLabel* KaLabel2 = nullptr;  // the justification's caption
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaUpDown* KaUpDown1 = nullptr;
    TKaRichText* KaRichText1 = nullptr;

    // 0 hides; 1, 2 and 3 limit the correction to 10, 15 and 20.
    void UpdateFrame(int Mode, int) override;
    int Mode() const { return FMode; }
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);

private:
    int FMode = 0;
};
