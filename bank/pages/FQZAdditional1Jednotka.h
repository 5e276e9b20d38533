// Additional data of a unit for the bank ("AdditionalQZ"): its flat type
// with rooms and kitchens, floor, orientation, heating, unusual type, form
// of use and state.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaLabel;
class TKaSelection;
class TKaIntEdit;
class TKaCheckBox;
class TKaGroupBox;

class TFQZAdditional1Jednotka : public TKaFrame, public TKaComputedFields {
public:
    explicit TFQZAdditional1Jednotka(TComponent* AOwner);

    TKaSelection* KaSelection1 = nullptr;  // "Typ bytu kód"
    TKaLabel* KaLabel2 = nullptr;          // "Počet místností:"
    TKaIntEdit* KaIntEdit1 = nullptr;      // "Počet místností bytu1"
    TKaLabel* KaLabel3 = nullptr;          // "Počet kuchyní:"
    TKaIntEdit* KaIntEdit2 = nullptr;      // "Počet kuchyní bytu1"
    TKaCheckBox* KaCheckBox1 = nullptr;    // "Kuchyňský kout bytu1"
    TKaSelection* KaSelection2 = nullptr;  // "Podlaží"
    TKaGroupBox* KaGroupBox1 = nullptr;    // "Orientace kód"
    TKaIntEdit* KaIntEdit3 = nullptr;      // "Počet bytových jednotek" (hidden)
    TKaIntEdit* KaIntEdit4 = nullptr;      // "Počet nebytových jednotek" (hidden)

    void FlatTypeChanged(std::int32_t Value, bool FromLoaded);
};
