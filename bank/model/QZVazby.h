// Parcel-building links of a bank estimate: the list "Vazby" of the estimate
// joins a building and a parcel of the title deeds by their "Index" values. A
// parcel has at most one link; a building may stand on several parcels.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Kalix/core/Kastring.h"

class TKaDataObject;
class TKaReview;

// Records that the parcel stands on the building. A link of the parcel to
// another building is replaced; with `warn` the user is told when both the
// parcel and the old building exist.
void LinkParcelToBuilding(TKaReview* review, std::uint32_t buildingIdx, std::uint32_t parcelIdx, bool warn);
void UnlinkParcel(TKaReview* review, std::uint32_t parcelIdx);
void UnlinkBuilding(TKaReview* review, std::uint32_t buildingIdx);
// The building of the parcel's link that exists on the counted title deeds;
// -1 when none.
int BuildingOfParcel(TKaReview* review, std::uint32_t parcelIdx);
// The parcel of the building's first link that exists on the counted title
// deeds; -1 when none.
int ParcelOfBuilding(TKaReview* review, std::uint32_t buildingIdx);

// The counted title deeds' items by their indexes and their parcel-building
// links, read once: a rebuild of the estimate from many deeds asks each of
// these in constant time, where the look-ups above each walk every deed.
// Good while the deeds and the links stay as they were when it was made.
class TLVDeedIndex {
public:
    explicit TLVDeedIndex(TKaReview* review);
    // As FindLVBuilding, FindLVUnit and FindLVUnitOfBuilding, without the
    // message: the first such item of the counted deeds; none.
    TKaDataObject* Building(std::uint32_t index) const;
    TKaDataObject* Unit(std::uint32_t index) const;
    TKaDataObject* UnitOfBuilding(std::uint32_t buildingIndex) const;
    // As BuildingOfParcel: -1 when none.
    int BuildingOfParcel(std::uint32_t parcelIdx) const;
    // As LVParcelNumbersOfBuilding.
    TKaString ParcelNumbersOfBuilding(std::uint32_t buildingIndex) const;

private:
    std::unordered_map<std::uint32_t, TKaDataObject*> buildings_, units_, unitsOfBuilding_;
    std::unordered_map<std::uint32_t, std::uint32_t> buildingOfParcel_;
    std::unordered_map<std::uint32_t, TKaString> parcelNumbers_;
};

// One line of the list of parcels linked to a building.
struct QZLinkedParcel {
    TKaString Caption;
    std::uint32_t Index;
};
// The parcels linked to the building, in link order and deed order, with
// their captions ("p.č.: 12/3, LV 123" or the auxiliary identification).
std::vector<QZLinkedParcel> LinkedParcels(TKaReview* review, std::uint32_t buildingIdx);

// A list view the linked parcels are shown in (the title-deed pages adapt
// their list view to it).
class TQZParcelListSink {
public:
    virtual ~TQZParcelListSink() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const TKaString& caption, std::uint32_t index) = 0;
};
void FillLinkedParcelsList(TKaReview* review, TQZParcelListSink& listView, std::uint32_t buildingIdx);
