// The floors and the built-up volume of a building in the bank's cost frame:
// the floors with their built-up and usable areas (a floor's rooms in the
// rooms dialog), the volume rows, the garage places and the totals kept in
// the bank's additional data.
#pragma once

#include <functional>

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaCheckBox;
class TKaDoubleEdit;
class TKaIntEdit;
class TKaLabel;
class TKaPanel;
class TKaSheet;
class TFMistnostiForm;

class TFPodlaziFrameVecna : public TKaFrame, public TKaComputedFigures {
public:
    explicit TFPodlaziFrameVecna(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;  // "Seznam podlaží"
    TKaSheet* KaSheet1 = nullptr;
    TKaPanel* KaPanel2 = nullptr;  // "Obestavěný prostor"
    TKaSheet* KaSheet2 = nullptr;
    TKaButton* KaButton3 = nullptr;  // floors => volume
    TKaPanel* KaPanel3 = nullptr;    // garages
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaPanel* KaPanel4 = nullptr;  // totals
    TKaDoubleEdit* KaDoubleEditOP = nullptr;
    TKaDoubleEdit* KaDoubleEditZP = nullptr;
    TKaLabel* KaLabelUP = nullptr;
    TKaDoubleEdit* KaDoubleEditUP = nullptr;
    TKaIntEdit* KaIntEditPP = nullptr;
    TKaIntEdit* KaIntEditNP = nullptr;
    TKaPanel* KaPanel6 = nullptr;  // residential / non-residential
    TKaDoubleEdit* KaDoubleEditByt = nullptr;
    TKaDoubleEdit* KaDoubleEditNebyt = nullptr;
    TKaDoubleEdit* KaDoubleEditPodilByt = nullptr;
    TKaDoubleEdit* KaDoubleEditPodilNebyt = nullptr;
    TKaButton* KaButton2 = nullptr;  // "Převzít užitnou plochu ze seznamu podlaží", hidden
    TKaPanel* KaPanel5 = nullptr;    // unit price
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;  // "Jedn_cena"
    TKaLabel* KaLabelJednotka = nullptr;
    TKaButton* KaButton1 = nullptr;  // "Převzít data ze stávajícího stavu", hidden

    // 0, 1 usable area; 2 countable area; 3 countable area with the
    // residential panel; 4 passive.
    void SetMode(int Mode);
    int Mode() const { return FMode; }
    // Shows the totals as the estimate computed them.
    void ShowTotals();
    // The floors' areas and the totals as the estimate computed them after
    // an edit.
    void ShowComputed() override;
    // Re-reads both sheets and the edits; writes nothing.
    void Refresh();
    void Stack();
    void VolumeFromFloorsClick();
    // Opens the rooms of the floor on the row.
    void RoomsClick(int Row);
    // Called when the frame's height changed with its sheets (set by the
    // cost frame, which stacks its panels again).
    std::function<void()> OnHeightChanged;

    // Shows the rooms dialog (modally; tests replace it).
    static std::function<int(TFMistnostiForm*)>& RunRoomsDialog();

private:
    int FMode = 1;
};
