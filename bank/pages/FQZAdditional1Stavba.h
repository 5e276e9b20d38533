// Additional data of a building for the bank ("AdditionalQZ"): the flats of
// a family house with their types, an unusual flat type, heating, technical
// state, construction and form of use, the numbers of units and the kind of
// house. The cost-value frame chooses the panels by the mode.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaPanel;
class TKaLabel;
class TKaSelection;
class TKaIntEdit;
class TKaCheckBox;
class TKaStringEdit;

class TFQZAdditional1Stavba : public TKaFrame, public TKaComputedFields {
public:
    explicit TFQZAdditional1Stavba(TComponent* AOwner);

    TKaPanel* KaPanel2 = nullptr;  // flats of the family house
    TKaSelection* KaSelection1 = nullptr;  // "Počet bytových jednotek RD"
    // Per flat (index 0 to 2): label "byt č.N", type, rooms, kitchens,
    // kitchenette and the labels of rooms and kitchens.
    TKaLabel* FlatLabel[3] = {};
    TKaSelection* FlatType[3] = {};
    TKaLabel* RoomsLabel[3] = {};
    TKaIntEdit* Rooms[3] = {};
    TKaLabel* KitchensLabel[3] = {};
    TKaIntEdit* Kitchens[3] = {};
    TKaCheckBox* Kitchenette[3] = {};
    TKaPanel* KaPanel3 = nullptr;  // unusual flat type
    TKaPanel* KaPanel4 = nullptr;  // building
    TKaSelection* KaSelection6 = nullptr;  // "Typ konstrukce kód"
    TKaLabel* KaLabel20 = nullptr;         // "Popis konstrukce:"
    TKaStringEdit* KaStringEdit2 = nullptr;  // "Popis konstrukce"
    TKaPanel* KaPanel5 = nullptr;  // "Počet nebytových jednotek:"
    TKaPanel* KaPanel6 = nullptr;  // "Počet bytových/nebytových jednotek:"
    TKaPanel* KaPanel7 = nullptr;  // "Počet bytových jednotek:"
    TKaPanel* KaPanel1 = nullptr;  // "Druh stavby:"

    // 0 flat count; 1 and 5 flats and non-residential counts; 2
    // non-residential count; 3 family-house flats and unusual type; 4 as 3
    // with the non-residential count; the building and kind panels always.
    void SetMode(Byte Mode);
    Byte Mode() const { return FMode; }
    // A flat's type changed (flat 0 to 2).
    void FlatTypeChanged(int Flat, std::int32_t Value, bool FromLoaded);
    void FlatCountChanged(std::int32_t Value, bool FromLoaded);
    void ConstructionChanged(std::int32_t Index, bool FromLoaded);

private:
    void Stack();
    Byte FMode = 1;
};
