// Page 3 of the bank estimate, "Místopis a rizika": the description of the
// location, accessibility, the relation to the land register, the flood
// assessment, thirteen kinds of risk with a description each, the risk
// rating and the lease.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/controls/KaForm.h"

class TKaCheckBox;
class TKaGroupBox;
class TKaLabel;
class TKaPanel;
class TKaRichText;
class TKaSelection;
class TKaStringEdit;
class TShape;

class TFQZNalez : public TKaFrame, public TKaComputedFields {
public:
    explicit TFQZNalez(TComponent* AOwner);

    // One risk: its check box on a bit of "Druhy rizik", the description and
    // the "included in the price" box on the same bit of "Druhy rizik ano".
    struct Risk {
        TKaPanel* Panel = nullptr;
        TKaCheckBox* Check = nullptr;
        TKaRichText* Description = nullptr;
        TKaCheckBox* Included = nullptr;
    };
    std::vector<Risk> Risks;  // by bit, 0 to 12

    TKaPanel* KaPanel1 = nullptr;      // location description
    TKaRichText* KaRichText1 = nullptr; // "Popis"
    TKaPanel* KaPanel2 = nullptr;      // location
    TKaLabel* KaLabelObyvatel = nullptr; // "Počet obyvatel"
    TKaCheckBox* KaCheckBox5 = nullptr; // "Is Majetkoprávní vztah"
    TKaRichText* KaRichText2 = nullptr; // "Majetkoprávní vztah"
    TKaPanel* KaPanel3 = nullptr;      // land register
    TKaLabel* KaLabel20 = nullptr;     // "Nemovitost v KN" question
    TKaLabel* KaLabel21 = nullptr;     // "Vznikla věc" question
    TKaGroupBox* KaGroupBox1 = nullptr; // "Nemovitost v KN"
    TKaLabel* KaLabel22 = nullptr;     // "Poznámka:"
    TKaStringEdit* KaStringEdit2 = nullptr; // "Poznámka vztah ke KN"
    TKaLabel* KaLabel23 = nullptr;     // flood insurance label
    TKaGroupBox* KaGroupBox3 = nullptr; // "Pojištění proti povodni"
    TShape* Shape1 = nullptr;
    // Flood extras (shown with the flood risk).
    std::vector<TControl*> FloodExtras;
    TKaSelection* KaSelection2 = nullptr;   // "RPZ"
    TKaLabel* KaLabelRPZ = nullptr;
    TKaStringEdit* KaStringEdit4 = nullptr; // "Rok poškození"
    TKaPanel* KaPanel5 = nullptr;      // lease
    TKaGroupBox* KaGroupBox4 = nullptr; // "Nemovitost pronajata"
    std::vector<TControl*> LeaseControls;

    void UpdateFrame(int A, int B) override;
    void RiskChanged(int bit, bool value);
    void KaCheckBox5ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaGroupBox1ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void KaGroupBox4ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);

private:
    void Build();
    void Arrange();
};

TFrame* CreateQZNalezPage(TComponent* Owner, TWinControl* Parent);
