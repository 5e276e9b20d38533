// The building dialog "LV - Stavba": one building of a title deed, its part
// of the municipality, type, number and parts, use and parcels, and its
// verification.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bank/pages/LVItemDialog.h"

class TKaSheet;
class TListView;

class TFQZLVStavba : public TLVItemDialog {
public:
    explicit TFQZLVStavba(TComponent* AOwner);
    // After the frame is known: the parcel list and the controls' state.
    void Prepare();
    void ResetVerification();
    // The enabling rules of type, hand entry, registration and use.
    void ApplyRules();
    bool CloseQuery() override;
    // "Přidat pozemek" and "Smazat pozemek".
    void AddParcel();
    void RemoveParcel();

    TKaSelection* CastObce = nullptr;
    TKaSelection* TypStavby = nullptr;
    TKaLabel* KaLabelCP = nullptr;
    TKaStringEdit* CP = nullptr;
    TKaLabel* KaLabelPomocna = nullptr;
    TKaStringEdit* PomocnaIdent = nullptr;
    TKaCheckBox* Zapsana = nullptr;
    TKaPanel* KaPanelParts = nullptr;
    TKaSheet* Casti = nullptr;
    TKaSelection* ZpusobVyuziti = nullptr;
    TListView* Pozemky = nullptr;
    TKaButton* Pridat = nullptr;
    TKaButton* Smazat = nullptr;

protected:
    bool Verify(TKaString& message) override;
    void Verified() override;
    void ResetItemVerification() override { ResetVerification(); }
    void RegisteredAgain() override { ApplyRules(); }

private:
    void TypeChanged(std::uint32_t type, bool loading);
    void PartsChanged();
    void FillParcels();
    std::unique_ptr<SelItem[]> FParts;
};
