// The owner dialog "LV - Vlastník" and its frame: one owner of a title deed
// (a person, a company or spouses with joint property), its numbers, names,
// addresses and share, hand entry, the copy from the previous owner and the
// verification against the cadastre.
#pragma once

#include <memory>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"

class TKaButton;
class TKaImageList;
class TKaCheckBox;
class TKaIntEdit;
class TKaLabel;
class TKaPanel;
class TKaScrollBox;
class TKaSelection;
class TKaStringEdit;
class TKaWinControl;
class TFQZLVFrame;

class TFQZVlastnikFrame : public TKaFrame, public TKaComputedFields {
public:
    explicit TFQZVlastnikFrame(TComponent* AOwner);

    // Hides the copy button for the first owner.
    void UpdateFrame(int A, int B) override;
    // The reset every change of identity, share or type runs.
    void ResetOwner();
    // Every name, address and identifier edit reloads its value.
    void ReloadOwnerControls();
    // The type's layout; a user change also clears the identity.
    void KaSelection1ChangeData(std::uint32_t type, bool loading);
    void ManualChangeData(bool manual, bool loading);
    // "Zkopírovat údaje od předcházejícího vlastníka".
    void KaButton2Click();
    // "OK": builds the name and address texts, closes the dialog.
    void KaButton1Click();
    // "Ověřit".
    void OveritClick();

    TKaDataObject* PreviousOwner = nullptr;
    TFQZLVFrame* DeedFrame = nullptr;
    // Set once "OK" has closed the dialog: what it left in the owner stays.
    bool Accepted = false;

    TKaPanel *KaPanel1 = nullptr, *KaPanel2 = nullptr, *KaPanel3 = nullptr, *KaPanel4 = nullptr,
             *KaPanel5 = nullptr, *KaPanel6 = nullptr, *KaPanel7 = nullptr, *KaPanel8 = nullptr;
    TKaSelection* KaSelection1 = nullptr;  // "Typ vlastníka:"
    TKaSelection* KaSelection2 = nullptr;  // first person's "Typ budovy:"
    TKaSelection* KaSelection3 = nullptr;  // second person's "Typ budovy:"
    TKaImageList* KaImageList1 = nullptr;  // the buttons' images
    TKaButton* KaButton2 = nullptr;        // copy from the previous owner
    TKaButton* KaButton1 = nullptr;        // "OK"
    TKaButton* Overit = nullptr;
    TKaCheckBox* Used = nullptr;
    TKaCheckBox* Overeno = nullptr;
    TKaCheckBox* Manual = nullptr;
    TKaLabel* KaLabel2 = nullptr;          // "Ulice č.p./č.o."
    TKaIntEdit* KaIntEdit1 = nullptr;      // "Podil 1"
    TKaIntEdit* KaIntEdit2 = nullptr;      // "Podil 2"
    TKaStringEdit* KaStringEdit3 = nullptr;   // company number
    TKaStringEdit* KaStringEdit5 = nullptr;   // birth number
    TKaStringEdit* KaStringEdit12 = nullptr;  // second birth number
    TKaStringEdit* KaStringEdit13 = nullptr;  // "NazevSJM"
    TKaStringEdit* KaStringEdit2 = nullptr;   // company

private:
    TKaStringEdit* Edit(TWinControl* parent, const char* name, const char* item, int x, int y, int w);
    void Layout(std::uint32_t type);
    std::vector<TKaWinControl*> FNameEdits;    // enabled by hand entry
    std::vector<TControl*> FSecondPerson;      // shown for spouses
    std::unique_ptr<SelItem[]> FOwnerTypes;
};

class TFQZVlastnik : public TKaForm, public TKaComputedFields {
public:
    explicit TFQZVlastnik(TComponent* AOwner);
    // Hands the previous owner and the deed's frame to the frame and lays it
    // out for the type.
    void SetContext(std::uint32_t type);
    bool CloseQuery() override;

    TKaScrollBox* KaScrollBox1 = nullptr;
    TFQZVlastnikFrame* FQZVlastnikFrame1 = nullptr;
    TKaDataObject* PreviousOwner = nullptr;
    TFQZLVFrame* DeedFrame = nullptr;
};
