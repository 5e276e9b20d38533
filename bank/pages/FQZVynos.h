// Pages 8 "Výnosová metoda" and 18 (its future state) of the bank estimate:
// the rented areas with their rents, the loss of rent, the yearly costs and
// the capitalisation rate. The page converts between monthly rent, yearly
// rent per square metre and yearly rent in each line; the totals and the
// yield value are the estimate's, computed after every edit.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaDoubleEdit;
class TKaLabel;
class TKaReview;
class TKaSelection;
class TKaSheet;

class TFQZVynos : public TKaFrame, public TKaComputedFigures {
public:
    explicit TFQZVynos(TComponent* AOwner);

    TKaButton* LoadFromSSButton = nullptr;  // "Převzít data za stávajícího stavu"
    TKaSheet* KaSheet1 = nullptr;           // "Výnosy"
    TKaSelection* KaSelection1 = nullptr;   // "Pojištění typ"
    TKaSelection* KaSelection2 = nullptr;   // "Odpisy typ"
    TKaDoubleEdit* KaDoubleEditPojisteni = nullptr;
    TKaDoubleEdit* KaDoubleEditOdpisy = nullptr;
    TKaLabel* KaLabelPojisteni = nullptr;   // "Kč" or "%"
    TKaLabel* KaLabelOdpisy = nullptr;
    // The results: "Hrubý výnos", "Hrubý výnos celkem", "Výdaje celkem",
    // "Výnos", "Výnosová hodnota".
    TKaDoubleEdit *KaDoubleEditHruby = nullptr, *KaDoubleEditUpraveny = nullptr, *KaDoubleEditVydaje = nullptr,
                  *KaDoubleEditVynos = nullptr, *KaDoubleEditHodnota = nullptr;

    // p1: 0 on page 8 (current state), 1 on page 18 (future state).
    void UpdateFrame(int P1, int P2) override;

    void KaSheet1DataChanged(TObject* Sender, int Row, int Col, const AnsiString& ColName);
    void KaSelection1ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void KaSelection2ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void LoadFromSSButtonClick(TObject* Sender);

    TKaReview* Review();
    void SetReview(TKaReview* review) { FReview = review; }

    // The results as the estimate computed them after an edit.
    void ShowComputed() override;

private:
    void SetCostKind(TKaDoubleEdit* field, TKaLabel* unit, int kind, bool validated);
    TKaReview* FReview = nullptr;
};

// The page factory of pages 8 and 18.
TFrame* CreateQZVynosPage(TComponent* Owner, TWinControl* Parent);
