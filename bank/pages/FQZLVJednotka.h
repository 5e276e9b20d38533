// The unit dialog "LV - Jednotka": one flat or non-residential unit of a
// title deed, its numbers, building, shares, type and use, and its
// verification.
#pragma once

#include <string>
#include <vector>

#include "bank/pages/LVItemDialog.h"

// The controls are raw pointers to components the dialog creates for itself; the constructor sets
// them all, so handlers use them without null tests.
class TFQZLVJednotka : public TLVItemDialog {
public:
    explicit TFQZLVJednotka(TComponent* AOwner);
    void Prepare(bool hideManual);
    // Pass true where the chosen building must survive the reset; the default clears it too.
    void ResetVerification(bool keepBuilding = false);
    bool CloseQuery() override;

    TKaStringEdit* CisloStavby = nullptr;
    TKaStringEdit* CisloJednotky = nullptr;
    TKaIntEdit* SPodil1 = nullptr;
    TKaIntEdit* SPodil2 = nullptr;
    TKaIntEdit* SPodilP1 = nullptr;
    TKaIntEdit* SPodilP2 = nullptr;
    TKaCheckBox* Dtto = nullptr;
    TKaSelection* Stavba = nullptr;
    TKaCheckBox* Zapsana = nullptr;
    TKaLabel* KaLabelPomocna = nullptr;
    TKaStringEdit* PomocnaIdent = nullptr;
    TKaSelection* TypJednotky = nullptr;
    TKaSelection* ZpusobVyuziti = nullptr;

protected:
    bool Verify(TKaString& message) override;
    void Verified() override;
    void ResetItemVerification() override { ResetVerification(); }
    void RegisteredAgain() override;

private:
    // With loading set, this and ManualChanged touch only the controls, never the unit's data.
    void Registered(bool v, bool loading);
    void ManualChanged(bool m, bool loading);
    void BuildingChosen(std::uint32_t b, bool loading);
    SelItem* Buildings();
    // The texts the rows of the last Buildings table point to; they must live as long as Stavba
    // uses that table.
    std::vector<std::string> FTexts;
};
