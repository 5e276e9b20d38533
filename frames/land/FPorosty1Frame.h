// The growth frame of the decrees 178/1994 to 127/1999: one fruit grid for
// every fruit growth, ornamental plantings, vineyards, hop gardens, forest
// stands with their deductions by decree, small forest stands.
#pragma once

#include "frames/land/FPorostyBaseFrame.h"

class TFPorosty1Frame : public TFPorostyBaseFrame {
public:
    explicit TFPorosty1Frame(TComponent* AOwner);

    TTabSheet* TabSheet2 = nullptr;  // "Ovocné dřeviny"
    TTabSheet* TabSheet5 = nullptr;  // "Okrasné dřeviny"
    TTabSheet* TabSheet6 = nullptr;  // "Vinice"
    TTabSheet* TabSheet7 = nullptr;  // "Chmelnice"
    TTabSheet* TabSheet3 = nullptr;  // "Lesní porosty"
    TTabSheet* TabSheet8 = nullptr;  // "Malé lesní porosty"
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton2 = nullptr;
    TKaButton* KaButton3 = nullptr;
    TKaButton* KaButton4 = nullptr;
    TKaButton* KaButton5 = nullptr;
    TKaButton* KaButton6 = nullptr;
    TKaLabel* KaLabel7 = nullptr;
    TKaLabel* KaLabel8 = nullptr;
    TKaLabel* KaLabel11 = nullptr;
    TKaLabel* KaLabel12 = nullptr;
    TKaGrid* KaGrid1 = nullptr;  // "Ovocne"
    TKaGrid* KaGrid4 = nullptr;  // "Okrasne"
    TKaGrid* KaGrid2 = nullptr;  // "Vinice"
    TKaGrid* KaGrid3 = nullptr;  // "Chmelnice"
    TKaGrid* KaGrid5 = nullptr;  // "Lesni"
    TKaGrid* KaGrid6 = nullptr;  // "Male lesni"
    TKaPanel* KaPanel8 = nullptr;   // forest deductions 0 to 21
    TKaPanel* KaPanel7 = nullptr;   // "Srazky.#22"
    TKaPanel* KaPanel9 = nullptr;   // "Srazky.#24"
    TKaIntEdit* KaIntEdit47 = nullptr;
    TKaPanel* KaPanel10 = nullptr;  // position deductions

    void UpdateFrame(Byte Decree) override;
};
