// The price indicators of the bank estimate ("Cenové ukazatele"), shown on
// the recapitulation page on the same record: the usual price freed of the
// garages, the land (or the front gardens of a flat) and, for a family
// house, of the outdoor works and other structures, and its unit price per
// counted area.
#pragma once

#include <vector>

#include "Kalix/controls/KaForm.h"

class TKaDoubleEdit;
class TKaLabel;
class TKaReview;

class TFCenoveUkazatele : public TKaFrame, public TKaComputedFigures {
public:
    explicit TFCenoveUkazatele(TComponent* AOwner);

    TKaLabel* KaLabel1 = nullptr;        // "Cenové ukazatele"
    TKaLabel* KaLabel2 = nullptr;        // garages
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;  // "JCZP Garaze"
    TKaLabel* KaLabel3 = nullptr;        // outdoor works
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;  // "JCZP Venkovni upravy sazba"
    TKaLabel* KaLabel4 = nullptr;        // "%"
    TKaDoubleEdit* KaDoubleEdit3 = nullptr;  // "JCZP Venkovni upravy"
    TKaLabel* KaLabel5 = nullptr;        // "Kč" of the outdoor works
    TKaLabel* KaLabel6 = nullptr;        // land or front gardens
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;  // "JCZP Pozemky"
    TKaLabel* KaLabel7 = nullptr;        // adjusted price
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;  // "JCZP Cena"
    TKaLabel* KaLabel8 = nullptr;        // counted area
    TKaDoubleEdit* KaDoubleEdit6 = nullptr;  // "JCZP Plocha"
    TKaLabel* KaLabel9 = nullptr;        // unit price
    TKaDoubleEdit* KaDoubleEdit7 = nullptr;  // "JCZP Jednotkova cena"
    TKaLabel* KaLabel10 = nullptr;       // the note on the unit price

    // Mode 1 (a flat or a non-residential space) hides the outdoor works and
    // names the land line after the front gardens; mode 0 (a family house)
    // shows them. Then the fields show the indicators the estimate computed.
    // The second value is kept but not used.
    void SetMode(int Mode, int Second);
    int Mode() const { return FMode; }
    // The indicators as the estimate computed them after an edit.
    void ShowComputed() override;
    // The review of the enclosing review window.
    TKaReview* Review();

private:
    void Refresh();
    struct RowControl {
        TControl* Control;
        int Offset;
    };
    std::vector<RowControl> FRows[7];
    int FMode = 0;
    int FSecond = 0;
};
