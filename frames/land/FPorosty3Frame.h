// The growth frame of the decrees 540/2002 to 640/2004: plantation and
// extensive orchards with surcharges, ornamental plantings with the plant
// picker and nine planting kinds, one vineyard grid, hop gardens, forest
// stands whose name follows the species, small forest stands, and the Kp
// correction on the classification tab.
#pragma once

#include <functional>

#include "frames/land/FPorostyBaseFrame.h"

class TFOkrasne;
class TFKorekceKPFrame;

class TFPorosty3Frame : public TFPorostyBaseFrame {
public:
    explicit TFPorosty3Frame(TComponent* AOwner);

    TTabSheet* TabSheet2 = nullptr;  // "Ovocné dřeviny"
    TTabSheet* TabSheet5 = nullptr;  // "Okrasné dřeviny"
    TTabSheet* TabSheet6 = nullptr;  // "Vinice"
    TTabSheet* TabSheet7 = nullptr;  // "Chmelnice"
    TTabSheet* TabSheet3 = nullptr;  // "Lesní porosty"
    TTabSheet* TabSheet8 = nullptr;  // "Malé lesní porosty"
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton7 = nullptr;
    TKaButton* KaButton2 = nullptr;
    TKaButton* KaButton3 = nullptr;
    TKaButton* KaButton4 = nullptr;
    TKaButton* KaButton5 = nullptr;
    TKaButton* KaButton6 = nullptr;
    TFKorekceKPFrame* FKorekceKPFrame1 = nullptr;
    TKaGrid* KaGrid1 = nullptr;  // "Ovocne"
    TKaGrid* KaGrid7 = nullptr;  // "Ovocne2"
    TKaGrid* KaGrid4 = nullptr;  // "Okrasne", column 0 the button "Název"
    TKaPanel* KaPanel11 = nullptr;
    TKaPanel* KaPanel13 = nullptr;
    TKaGroupBox* KaGroupBox2 = nullptr;
    TKaGrid* KaGrid2 = nullptr;  // "Vinice"
    TKaGrid* KaGrid3 = nullptr;  // "Chmelnice"
    TKaGrid* KaGrid5 = nullptr;  // "Lesni"
    TKaGrid* KaGrid6 = nullptr;  // "Male lesni"
    TKaPanel* KaPanel21 = nullptr;
    TKaPanel* KaPanel23 = nullptr;

    void UpdateFrame(Byte Decree) override;
    // The name button of an ornamental row: the plant picker fills the
    // row's description and group.
    void KaGrid4ButtonClicked(TObject* Sender, int Col, int Row);

    // Shows the plant picker and answers its result (tests replace it).
    static std::function<int(TFOkrasne*)>& RunPlantPicker();
};
