// The rooms of one floor ("Jednotky" of a floor of the cost data) with
// their areas and counted areas and the floor's two sums. Mode 0 offers only
// "Obytné prostory", mode 1 (the default) every kind of premises, both with
// usable areas and an editable coefficient; mode 2 counts areas by the
// bank's area types.
#pragma once

#include <functional>
#include <memory>

#include "bank/pages/RoomListFrame.h"

class TKaPanel;
class TKaScrollBox;
class TKaLabel;
class TLabel;
class TKaDoubleEdit;

class TFMistnostiFrame : public TFRoomListFrame {
public:
    explicit TFMistnostiFrame(TComponent* AOwner);
    ~TFMistnostiFrame() override;

    TKaScrollBox* KaScrollBox1 = nullptr;  // the rooms and the note, scrolled
    TKaLabel* KaLabel1 = nullptr;  // "Seznam podlahových ploch podlaží"
    TLabel* KaLabel2 = nullptr;    // the note on the 20 % limit
    TKaPanel* KaPanel2 = nullptr;  // the sums
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;  // "PPlocha"
    TKaLabel* KaLabel4 = nullptr;            // "Započitatelná plocha:"
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;  // "UPlocha"

    void SetMode(int Mode);
    int Mode() const { return FMode; }
    void RecomputeTotals() override;
    // The rule that writes the floor's "PPlocha" and "UPlocha" as the rooms
    // change: the floors sheet that opens the dialog sets its building's
    // totals (the allowance for balconies shared over the building), so that
    // the dialog and the floors write one value. Empty: the floor's own sums
    // without an allowance (a floor outside a building).
    std::function<void()> ComputeTotals;
    // Told after the sums were recomputed (the dialog's status bar).
    std::function<void()> OnTotalsChanged;

private:
    int FMode = 1;
    std::unique_ptr<SelItem[]> FAreaTypes;
};
