// The rooms of a flat or non-residential space ("Jednotky" of the unit or
// of its cost data) with their counted areas, the front garden, the garages
// and the totals. Mode 0 lists usable areas by kind of premises, mode 1
// counted areas by the bank's area types with the front-garden and garage
// panels and the help icon, mode 2 as 1 without the two panels.
#pragma once

#include <functional>
#include <memory>

#include "bank/pages/RoomListFrame.h"

class TKaPanel;
class TKaLabel;
class TKaStringEdit;
class TKaDoubleEdit;
class TKaIntEdit;
class TKaCheckBox;

class TFJednotkyFrame : public TFRoomListFrame {
public:
    explicit TFJednotkyFrame(TComponent* AOwner);
    ~TFJednotkyFrame() override;

    TKaPanel* KaPanel1 = nullptr;  // the rooms
    TKaPanel* KaPanelBox = nullptr;  // the list's box, behind the sheet
    TKaLabel* KaLabel1 = nullptr;  // "Seznam podlahových ploch jednotky"
    TKaPanel* KaPanel2 = nullptr;  // "Plocha předzahrádek"
    TKaStringEdit* KaStringEdit1 = nullptr;  // "Predzahradka nazev"
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;  // "Predzahradka vymera"
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;  // "Predzahradka jcena"
    TKaDoubleEdit* KaDoubleEdit6 = nullptr;  // "Predzahradka cena"
    TKaPanel* KaPanel3 = nullptr;  // "Garáže a garážová stání"
    TKaCheckBox* KaCheckBox1 = nullptr;  // "IsGStani"
    TKaCheckBox* KaCheckBox2 = nullptr;  // "IsGUzamcena"
    TKaCheckBox* KaCheckBox3 = nullptr;  // "IsGSamostatna"
    TKaCheckBox* KaCheckBox4 = nullptr;  // "IsGVenkStani"
    TKaIntEdit* KaIntEdit1 = nullptr;     // "Počet stání"
    TKaDoubleEdit* KaDoubleEdit7 = nullptr;  // "Cena garáže"
    TKaPanel* KaPanel4 = nullptr;  // totals
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;  // "Podlahova plocha"
    TKaLabel* KaLabel3 = nullptr;            // "Započitatelná plocha:" / "Užitná plocha:"
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;  // "Zapocitatelna plocha"
    TKaLabel* KaLabel5 = nullptr;            // "Cena podlahových ploch celkem:"
    TKaDoubleEdit* KaDoubleEdit3 = nullptr;  // "Cena plochy jednotky"

    // Mode 0, 1 or 2 (see above).
    void SetMode(int Mode);
    int Mode() const { return FMode; }
    // Shows or hides the front-garden and garage panels and the help icon
    // (the unit dialog shows them in mode 1).
    void ShowPanels(bool Show);
    // The flat's totals as the estimate computed them.
    void ShowTotals() override;
    // Told when the frame's height changed (its rooms sheet grows with its
    // rows), so that the owner can lay out what follows.
    std::function<void()> OnHeightChanged;

private:
    void Stack();
    // The rooms panel follows the sheet's height.
    void FitSheet();
    int FMode = 1;
    std::unique_ptr<SelItem[]> FFlatTypes;
};
