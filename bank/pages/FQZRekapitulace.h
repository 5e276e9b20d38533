// Page 9 of the bank estimate, "Rekapitulace, obvyklá cena": the values the
// other pages produced (current and future state), the valuer's usual price
// with its variants and justification, the assessment of the building costs,
// the acquisition documents with the purchase values the estimate sends, and
// the price indicators.
#pragma once

#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"

class TKaCheckBox;
class TKaDoubleEdit;
class TKaGroupBoxEx;
class TKaLabel;
class TKaList;
class TKaPanel;
class TKaReview;
class TKaRichText;
class TKaSelection;
class TKaSheet;
class TKaStringEdit;
class TControl;
class TFCenoveUkazatele;


class TFQZRekapitulace : public TKaFrame, public TKaComputedFigures {
public:
    explicit TFQZRekapitulace(TComponent* AOwner);

    // Cost values, current and future.
    TKaPanel* KaPanel1 = nullptr;
    // Land values, unit comparison, other structures, yield, comparison.
    TKaPanel *KaPanel17 = nullptr, *KaPanel18 = nullptr, *KaPanel19 = nullptr, *KaPanel2 = nullptr,
             *KaPanel21 = nullptr;
    // Usual price and its future blocks.
    TKaPanel *KaPanel4 = nullptr, *KaPanel12 = nullptr, *KaPanel10 = nullptr, *KaPanel11 = nullptr;
    // Building costs, acquisition documents, sent purchase values.
    TKaPanel *KaPanel14 = nullptr, *KaPanel15 = nullptr, *KaPanel20 = nullptr;

    TKaDoubleEdit* KaDoubleEdit8 = nullptr;    // "VH ostatní" in the cost panel
    TKaDoubleEdit* KaDoubleEdit8b = nullptr;   // "VH ostatní" in the other-structures panel
    TKaDoubleEdit* KaDoubleEdit17 = nullptr;   // "VH ostatní budoucí" in the cost panel
    TKaDoubleEdit* KaDoubleEdit17b = nullptr;  // "VH ostatní budoucí" in the other-structures panel
    TKaDoubleEdit* KaDoubleEditReprOst = nullptr;   // "Reprodukční hodnota ostatní"
    TKaDoubleEdit* KaDoubleEditReprOstB = nullptr;  // its future-state counterpart
    TKaDoubleEdit* KaDoubleEditVH = nullptr;   // "Věcná hodnota"
    TKaDoubleEdit* KaDoubleEditVHB = nullptr;  // "Věcná hodnota budoucí"
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;    // "Obvyklá cena stávající"
    TKaDoubleEdit* KaDoubleEdit14 = nullptr;   // "Obvyklá cena budoucí"
    TKaRichText* KaRichText1 = nullptr;        // "Zdůvodnění obvyklé ceny"
    TKaCheckBox *KaCheckBox2 = nullptr, *KaCheckBox3 = nullptr, *KaCheckBox4 = nullptr, *KaCheckBox5 = nullptr,
                *KaCheckBox6 = nullptr, *KaCheckBox8 = nullptr;  // variants, costs, documents, manual
    TKaSheet* KaSheet1 = nullptr;              // "Nabývací doklady"
    TKaSelection* KaSelectionKC = nullptr;     // "KCDruhDokladu"
    TKaStringEdit* KaStringEditKCDatum = nullptr;
    TKaDoubleEdit* KaDoubleEditKCCena = nullptr;
    TKaStringEdit* KaStringEdit9 = nullptr;    // "Doklad ze dne"
    TFCenoveUkazatele* FCenoveUkazatele1 = nullptr;

    // Page 9's parameters: the property type and "Typ stavby".
    void UpdateFrame(int C, int B) override;

    // The values, the usual price's indicators and the other figures as the
    // estimate computed them after an edit.
    void ShowComputed() override;
    void KaCheckBox8ChangeData(TObject* Sender, bool Value, bool FromLoaded);

    // The panels from the top in the order they are laid out, hidden ones
    // left out.
    std::vector<TKaPanel*> ShownPanels() const;
    TKaReview* Review();
    void SetReview(TKaReview* review) { FReview = review; }

private:
    void BuildValuePanels();
    void BuildUsualPrice();
    void BuildCosts();
    void BuildDocuments();
    void ShowVariant(TKaCheckBox* box, std::initializer_list<TControl*> controls);
    void Layout();
    bool Current() const { return FB == 1 || FB == 3; }
    TKaReview* FReview = nullptr;
    int FC = 0, FB = 0;
    int FUsualPriceHeight = 0;
    std::vector<TKaPanel*> FOrder;
    std::vector<TControl*> FFutureControls;
    std::vector<TControl*> FVariantNow, FVariantFuture, FVariantMin, FCostControls;
};

// The page factory of page 9.
TFrame* CreateQZRekapitulacePage(TComponent* Owner, TWinControl* Parent);
