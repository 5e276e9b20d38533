// Additional data of a unit for the bank ("AdditionalQZ"): how it is used,
// its defects and reconstructions, and the data of its building (kind,
// floors, units, lift, approval, wear, state, construction and its
// reconstructions).
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaPanel;
class TKaLabel;
class TKaCheckBox;
class TKaIntEdit;
class TKaDoubleEdit;
class TKaGroupBox;
class TKaRichText;
class TKaSelection;
class TKaStringEdit;

class TFQZAdditional2Jednotka : public TKaFrame, public TKaComputedFields {
public:
    explicit TFQZAdditional2Jednotka(TComponent* AOwner);

    TKaPanel* KaPanel12 = nullptr;  // use
    TKaGroupBox* KaGroupBox1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaLabel* KaLabel2 = nullptr;  // "%"
    TKaPanel* KaPanel10 = nullptr;  // unit state
    TKaCheckBox* KaCheckBox1 = nullptr;  // "IsZávadyJednotky"
    TKaRichText* KaRichText1 = nullptr;  // "Závady jednotky"
    TKaCheckBox* UnitParts[5] = {};      // bits of "Rekonstrukce jednotky"
    TKaCheckBox* KaCheckBox7 = nullptr;  // "celková" (bit 1 of "Druh rekonstrukce J")
    TKaLabel* KaLabel4 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;  // "Rekonstrukce jednotky rok"
    TKaCheckBox* KaCheckBox8 = nullptr;  // "dílčí" (bit 0)
    TKaLabel* KaLabel5 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;  // "Popis dílčí rekonstrukce"
    TKaLabel* KaLabel6 = nullptr;
    TKaIntEdit* KaIntEdit2 = nullptr;  // "Dílčí rekonstrukce jednotky rok"
    TKaPanel* KaPanel3 = nullptr;  // "Budova"
    TKaPanel* KaPanel14 = nullptr;  // building state
    TKaCheckBox* KaCheckBox9 = nullptr;  // "IsZávady"
    TKaRichText* KaRichText2 = nullptr;  // "Závady stavby"
    TKaSelection* KaSelection3 = nullptr;  // "Typ konstrukce kód"
    TKaLabel* KaLabel20 = nullptr;
    TKaStringEdit* KaStringEdit3 = nullptr;  // "Popis konstrukce"
    TKaCheckBox* BuildingParts[4] = {};  // bits of "Rekonstrukce stavby"
    TKaCheckBox* KaCheckBox14 = nullptr;  // "celková rekonstrukce"
    TKaLabel* KaLabel21 = nullptr;
    TKaIntEdit* KaIntEdit8 = nullptr;  // "Rekonstrukce stavby rok"
    TKaCheckBox* KaCheckBox15 = nullptr;  // "dílčí"
    TKaLabel* KaLabel22 = nullptr;
    TKaIntEdit* KaIntEdit9 = nullptr;  // "Dílčí rekonstrukce rok"

    // 1 (sets of units): no use and unit-state panels; 0: all.
    void SetMode(Byte Mode);
    Byte Mode() const { return FMode; }

private:
    void Stack();
    Byte FMode = 0;
};
