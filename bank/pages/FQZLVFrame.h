// The title-deed frame of the bank estimate's page "Identifikace nemovitosti":
// the deed numbers and the four item sheets of one title deed (owners,
// buildings, parcels, units) with their checks and what a change resets.
#pragma once

#include <memory>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"

class TKaButton;
class TKaCheckBox;
class TKaLabel;
class TKaPanel;
class TKaReview;
class TKaScrollBox;
class TKaSheet;
class TKaStringEdit;
class TKaDataObject;

class TFQZLVFrame : public TKaMainFrame {
public:
    explicit TFQZLVFrame(TComponent* AOwner);
    ~TFQZLVFrame() override;

    void UpdateFrame(Byte Decree) override;
    // Sets the deed verified or not and shows it on the verify button; not
    // verified clears the review's verified state as well.
    void SetValidated(bool validated);
    // The review the frame edits (the enclosing review window's by default).
    void SetReview(TKaReview* review) { FReview = review; }
    TKaReview* Review() const;
    TKaDataObject* Deed() const;

    TKaScrollBox* KaScrollBox1 = nullptr;
    TKaPanel* KaPanel9 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;  // "Název"
    TKaButton* KaButton2 = nullptr;          // verification of the deed
    TKaPanel* KaPanel7 = nullptr;
    TKaStringEdit* KaStringEdit4 = nullptr;  // "LVStavba"
    TKaPanel* KaPanel8 = nullptr;
    TKaStringEdit* KaStringEdit5 = nullptr;  // "LVPozemek"
    TKaCheckBox* KaCheckBox1 = nullptr;      // "DttoLV"
    TKaSheet* KaSheet1 = nullptr;            // owners
    TKaSheet* KaSheet2 = nullptr;            // buildings
    TKaSheet* KaSheet3 = nullptr;            // parcels
    TKaSheet* KaSheet4 = nullptr;            // units

private:
    void BuildSheets(TWinControl* box, int top);
    void NewLine(TKaDataObject* line);
    TKaReview* FReview = nullptr;
    std::unique_ptr<SelItem[]> FOwnerTypes, FBuildingTypes;
};

// The factory of the page "Identifikace nemovitosti" (page 30 of the bank
// estimate); filled into the bank review type's slot at start-up.
TFrame* CreateQZLVPage(TComponent* owner, TWinControl* parent);
// Fills the bank review type's slot of page 30 with CreateQZLVPage.
void InstallQZLVPage();
