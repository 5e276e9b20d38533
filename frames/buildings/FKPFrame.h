// The saleability sub-frame ("KP"): Kp chosen automatically from the object
// types on the same land, or not; under the later decrees also Ki by the
// building classification.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaPanel;
class TKaCheckBox;
class TKaLabel;
class TKaSelection;
class TKaDoubleEdit;

class TFKPFrame : public TKaFrame {
public:
    explicit TFKPFrame(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaPanel* KaPanel3 = nullptr;
    TKaLabel* KaLabel2 = nullptr;
    TKaLabel* KaLabel3 = nullptr;
    // KaCheckBox2 to KaCheckBox14 on the bits 1 to 13 of "Map KP".
    TKaCheckBox* TypeBoxes[13] = {};
    TKaCheckBox* KaCheckBox14 = nullptr;
    TKaPanel* KiPanel = nullptr;
    TKaLabel* KaLabel4 = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TKaLabel* KaLabel5 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;

    void UpdateFrame(int Mode, int) override;
    int Mode() const { return FMode; }
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaSelection1SetParams(TObject* Sender);
    void KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    // The decree code of the owning form's main frame; 0 without one.
    unsigned char DecreeCode() const;

private:
    int FMode = 0;
};
