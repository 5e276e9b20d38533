// The single-deed dialog "List vlastnictví - LV" (one title deed of a
// multi-deed estimate in the title-deed frame) and the parcel overview
// "Přehled parcel" from which a building's parcel is chosen.
#pragma once

#include <cstdint>

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TListView;
class TKaReview;
class TKaScrollBox;
class TFQZLVFrame;

class TFQZLV : public TKaForm, public TKaComputedFields {
public:
    explicit TFQZLV(TComponent* AOwner);
    // Shows the deed in the embedded frame with (unit mode, layout).
    void ShowDeed(bool unitMode, int layout);

    TKaScrollBox* KaScrollBox1 = nullptr;
    TFQZLVFrame* FQZLVFrame1 = nullptr;
    TKaDataObject* PreviousDeed = nullptr;
    TKaReview* Review = nullptr;
};

class TFQZPrehledParcel : public TKaForm, public TKaComputedFields {
public:
    explicit TFQZPrehledParcel(TComponent* AOwner);
    // Lists the parcels of the deeds in scope that do not stand under the
    // building.
    void FillParcelOverview(TKaReview* review, std::uint32_t buildingIndex);
    // The chosen parcel's "Index"; -1 without a choice.
    int Result() const { return FResult; }

    TListView* KaListView1 = nullptr;
    TKaButton* KaButton1 = nullptr;

private:
    int FResult = -1;
};
