// The parcel dialog "LV - Pozemek": one parcel of a title deed, its number,
// registration, kinds, area, use and building, and its verification.
#pragma once

#include <set>
#include <string>

#include "bank/pages/LVItemDialog.h"

class TFQZLVPozemek : public TLVItemDialog {
public:
    explicit TFQZLVPozemek(TComponent* AOwner);

    // The deed of the parcel (its cadastral area is searched).
    TKaDataObject* Deed = nullptr;
    // Resets the verification: the cadastre's codes, the area and the
    // building cleared, not verified; the deed told.
    void ResetVerification();
    // After the frame and the deed are known: the recorded building link and
    // the state of the controls.
    void Prepare();

    TKaLabel* KaLabel1 = nullptr;  // "Parcelní číslo:"
    TKaLabel* KaLabelSt = nullptr; // "st."
    TKaStringEdit* PCKmen = nullptr;
    TKaStringEdit* PCPoddeleni = nullptr;
    TKaStringEdit* PCDil = nullptr;
    TKaCheckBox* Zapsan = nullptr;          // "Pozemek je zapsán v KN"
    TKaLabel* KaLabelPomocna = nullptr;
    TKaStringEdit* PomocnaIdent = nullptr;
    TKaSelection* TypParcely = nullptr;
    TKaLabel* KaLabelPuvod = nullptr;
    TKaSelection* PuvodParcely = nullptr;
    TKaLabel* KaLabelPuvodKU = nullptr;
    TKaIntEdit* Puvod = nullptr;
    TKaSelection* Stavba = nullptr;         // "Na pozemku budova:"
    TKaSelection* Cislovani = nullptr;
    TKaSelection* DruhPozemku = nullptr;
    TKaIntEdit* Vymera = nullptr;
    TKaSelection* ZpusobVyuziti = nullptr;
    TKaSelection* UrceniVymery = nullptr;

protected:
    bool Verify(TKaString& message) override;
    void Verified() override;
    void ResetItemVerification() override { ResetVerification(); }
    void RegisteredAgain() override { Registered(true, false); }

private:
    void Registered(bool v, bool loading);
    void ManualChanged(bool m, bool loading);
    // The rows shown stand one below the other: a hidden row leaves no gap.
    void LayOutRows();
    SelItem* Buildings();
    std::set<std::string> FTexts;
};
