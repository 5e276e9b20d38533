// The page "Identifikace nemovitosti" of a bank estimate with several title
// deeds: the list of the deeds, each opened in the single-deed dialog, the
// verification of all deeds and, with layout 1, the place of the estimate
// copied into every deed.
#pragma once

#include <memory>

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaImageList;
class TKaDataSeq;
class TKaLabel;
class TKaPanel;
class TKaReview;
class TQZLVPlace;

class TFQZLVMultiFrame : public TKaFrame, public TKaComputedFields {
public:
    explicit TFQZLVMultiFrame(TComponent* AOwner);
    // Copies the title-deed items into the valuation.
    ~TFQZLVMultiFrame() override;

    void UpdateFrame(int mode, int layout) override;
    int Layout() const { return FLayout; }
    void SetValidated(bool validated);
    // Resets the verification of every deed and copies the estimate's place
    // into all of them.
    void PropagatePlace(TKaReview* review);
    // "Ověřit v katastru nemovitostí".
    void KaButton2Click();
    // Opens the deed in the single-deed dialog.
    void OpenDeed(TKaDataObject* deed);
    void SetReview(TKaReview* review) { FReview = review; }
    TKaReview* Review() const;

    TKaLabel* KaLabel6 = nullptr;
    TKaDataSeq* KaDataSeq2 = nullptr;
    TKaImageList* KaImageList1 = nullptr;  // the buttons' images
    TKaButton* KaButton2 = nullptr;
    std::unique_ptr<TQZLVPlace> Place;  // KaPanel2
    TKaPanel* KaPanel2 = nullptr;

private:
    void CopyPlace(TKaDataObject* deed, bool withDistrictText);
    void RefreshLines();
    TKaReview* FReview = nullptr;
    int FLayout = 0;
    bool FVerifying = false;
};
