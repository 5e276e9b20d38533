// The ownership-share sub-frame ("VPodil"): a check box and the share as a
// fraction.
#pragma once

#include "Kalix/controls/KaForm.h"

// Declares the frame for a share entered as a fraction, whose check box handler folds the entry
// row and whose validators refuse numbers through Message and Result.
class TKaPanel;
class TKaCheckBox;
class TKaLabel;
class TKaIntEdit;

class TFVPodilFrame : public TKaFrame {
public:
    explicit TFVPodilFrame(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaLabel* KaLabel2 = nullptr;
    TKaIntEdit* KaIntEdit2 = nullptr;

    // The share looks the same under each decree, so both arguments are ignored.
    void UpdateFrame(int, int) override {}
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaIntEdit1Validate(TObject* Sender, int Value, TKaString& Message, bool& Result);
    void KaIntEdit2Validate(TObject* Sender, int Value, TKaString& Message, bool& Result);
};
