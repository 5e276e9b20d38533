// The growth frame of the decrees 173/2000 to 325/2002: plantation and
// extensive orchards, ornamental plantings with their planting kind,
// hop gardens, the vineyard grid of the decree, forest stands with the
// deductions 0 to 24 and the position deductions, small forest stands.
#pragma once

#include "frames/land/FPorostyBaseFrame.h"

class TFPorosty2Frame : public TFPorostyBaseFrame {
public:
    explicit TFPorosty2Frame(TComponent* AOwner);

    TTabSheet* TabSheet2 = nullptr;  // "Ovocné dřeviny"
    TTabSheet* TabSheet5 = nullptr;  // "Okrasné dřeviny"
    TTabSheet* TabSheet6 = nullptr;  // "Chmelnice"
    TTabSheet* TabSheet7 = nullptr;  // "Vinice"
    TTabSheet* TabSheet3 = nullptr;  // "Lesní porosty"
    TTabSheet* TabSheet8 = nullptr;  // "Malé lesní porosty"
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton7 = nullptr;
    TKaButton* KaButton2 = nullptr;
    TKaButton* KaButton3 = nullptr;
    TKaButton* KaButton4 = nullptr;
    TKaButton* KaButton5 = nullptr;
    TKaButton* KaButton6 = nullptr;
    TKaGrid* KaGrid1 = nullptr;  // "Ovocne", plantation orchards
    TKaGrid* KaGrid7 = nullptr;  // "Ovocne2", extensive plantings
    TKaGrid* KaGrid4 = nullptr;  // "Okrasne"
    TKaPanel* KaPanel11 = nullptr;
    TKaPanel* KaPanel12 = nullptr;  // planting kinds of 173/2000
    TKaGroupBox* KaGroupBox1 = nullptr;
    TKaPanel* KaPanel13 = nullptr;  // planting kinds of 338/2001 and 325/2002
    TKaGroupBox* KaGroupBox2 = nullptr;
    TKaGrid* KaGrid3 = nullptr;   // "Chmelnice"
    TKaPanel* KaPanel8 = nullptr;  // vineyards of 173/2000
    TKaGrid* KaGrid8 = nullptr;
    TKaPanel* KaPanel2 = nullptr;  // vineyards with surcharge
    TKaGrid* KaGrid2 = nullptr;
    TKaGrid* KaGrid5 = nullptr;  // "Lesni"
    TKaGrid* KaGrid6 = nullptr;  // "Male lesni"
    TKaPanel* KaPanel21 = nullptr;
    TKaPanel* KaPanel23 = nullptr;

    void UpdateFrame(Byte Decree) override;
};
