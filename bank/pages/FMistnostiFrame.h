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
    // The floor's sums ("PPlocha", "UPlocha") as the estimate computed them
    // by its building's rule (the allowance for balconies shared over the
    // building).
    void ShowTotals() override;
    // Told after the sums were shown (the dialog's status bar).
    std::function<void()> OnTotalsChanged;

private:
    int FMode = 1;
    std::unique_ptr<SelItem[]> FAreaTypes;
};
