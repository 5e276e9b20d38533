// Page 12 of the bank estimate, "Supervize": the bank's supervision of an
// internal estimate: the client and the loan, who asked for it, the property
// coefficient that turns the usual prices into pledge values, the pledge
// values, notes and the approval.
#pragma once

#include <cstdint>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"
#include "bank/model/QZSupervision.h"

class TKaCheckBox;
class TKaDoubleEdit;
class TKaLabel;
class TKaPanel;
class TKaReview;
class TKaRichText;
class TKaSelection;
class TKaStringEdit;
class TCOMILexikonT;
struct SelItem;

class TFQZSupervize : public TKaFrame, public TKaComputedFields {
public:
    explicit TFQZSupervize(TComponent* AOwner);
    ~TFQZSupervize() override;

    void SetReview(TKaReview* review) { FReview = review; }
    TKaReview* Review() const;
    // The estimate whose "Supervize" the page edits.
    TKaDataObject* Estimate() const;

    TKaPanel* KaPanel1 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;      // "Klient je objednatel"
    TKaStringEdit* KaStringEdit1 = nullptr;  // "Klientské číslo"
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;  // "Výše úvěru"
    TKaPanel* KaPanel8 = nullptr;            // client address
    TKaPanel* KaPanel2 = nullptr;            // loan
    TKaSelection* KaSelection1 = nullptr;    // "Typ úvěru"
    TKaSelection* KaSelection2 = nullptr;    // "SP útvar"
    TKaPanel* KaPanel3 = nullptr;            // coefficient
    TKaCheckBox* KaCheckBox7 = nullptr;      // "Koeficient automaticky"
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;  // "Koeficient nemovitosti"
    TKaSelection* KaSelection3 = nullptr;    // "Zástavní hodnota alt"
    // The pledge values and usual prices: rows current, future, minimal;
    // columns value and variant.
    TKaLabel* PledgeValue[3][2] = {};
    TKaLabel* UsualPrice[3][2] = {};
    TKaLabel* RowLabels[2][3] = {};          // "stávající:", "budoucí:", "bud. minimální:" per column
    TKaLabel* VariantHeads[2] = {};          // "varianta:"
    TKaPanel* KaPanel5 = nullptr;            // notes
    TKaRichText* KaRichText1 = nullptr;      // "Přílohy"
    TKaRichText* KaRichText2 = nullptr;      // "Poznámky"
    TKaPanel* KaPanel4 = nullptr;            // approval
    TKaSelection* KaSelection4 = nullptr;    // "Supervizi schválí ID"

    // Fills the pledge-value columns from the recapitulation.
    void RefreshValues();
    // The coefficient the estimate computed, with the pledge values.
    void ShowComputed() override;
    // Lays the shown panels one below the other, with no gap where a hidden
    // one stands, and fits the page's height to them.
    void Stack();

    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaCheckBox7ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaSelection2ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);

private:
    void Build();
    TKaReview* FReview = nullptr;
    SelItem* FPurposes = nullptr;
};

// The pledge value of a price: price × k rounded half up to thousands.
double QZPledgeValue(double price, double coefficient);
// "Klientské číslo": digits, "/" and digits, 1–999 999 and 1–999.
bool ValidateQZClientNumber(const TKaString& text, TKaString& message);

TFrame* CreateQZSupervizePage(TComponent* Owner, TWinControl* Parent);
