// Additional data of a building for the bank ("AdditionalQZ"): its
// reconstructions, re-approval, use, suitability for permanent living and
// defects.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaPanel;
class TKaLabel;
class TKaCheckBox;
class TKaIntEdit;
class TKaDoubleEdit;
class TKaGroupBox;
class TKaRichText;

class TFQZAdditional2Stavba : public TKaFrame, public TKaComputedFields {
public:
    explicit TFQZAdditional2Stavba(TComponent* AOwner);

    TKaPanel* KaPanel6 = nullptr;  // "Rekonstrukce:"
    TKaCheckBox* Parts[4] = {};    // bits 0-3 of "Rekonstrukce stavby"
    TKaCheckBox* KaCheckBox5 = nullptr;  // "celková rekonstrukce" (bit 1 of "Druh rekonstrukce")
    TKaLabel* KaLabel2 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;  // "Rekonstrukce stavby rok"
    TKaCheckBox* KaCheckBox6 = nullptr;  // "dílčí" (bit 0)
    TKaLabel* KaLabel3 = nullptr;
    TKaIntEdit* KaIntEdit2 = nullptr;  // "Dílčí rekonstrukce rok"
    TKaPanel* KaPanel7 = nullptr;  // re-approval
    TKaPanel* KaPanel8 = nullptr;  // use
    TKaGroupBox* KaGroupBox1 = nullptr;  // "Užívání nemovitosti"
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;  // "Procento užívání nemovitosti"
    TKaLabel* KaLabel6 = nullptr;  // "%"
    TKaPanel* KaPanel11 = nullptr;  // permanent living
    TKaPanel* KaPanel14 = nullptr;  // defects
    TKaCheckBox* KaCheckBox7 = nullptr;  // "IsZávady"
    TKaRichText* KaRichText1 = nullptr;  // "Závady stavby"

    // t 0 or 1: no re-approval and permanent-living panels; 2: permanent
    // living at the top, re-approval below the reconstructions.
    void UpdateFrame(int A, int B) override;
    void CompleteChanged(bool Value, bool FromLoaded);
    void PartialChanged(bool Value, bool FromLoaded);

private:
    void Stack();
};
