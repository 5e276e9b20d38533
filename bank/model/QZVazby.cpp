// Parcel-building links of the bank estimate.
#include "bank/model/QZVazby.h"

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZTitleDeeds.h"
#include "model/Posudek.h"

namespace {

// A parcel's number as the deed states it: its stem, and its subdivision
// after a slash.
TKaString parcelNumberText(TKaDataObject* parcel)
{
    // With a subdivision, "12" and "3" give "12/3". Without one the stem stands alone, so no stray
    // slash appears in captions or messages.
    TKaString text = parcel->GetString("PCKmen");
    const TKaString subdivision = parcel->GetString("PCPoddeleni");
    if (!subdivision.IsEmpty()) {
        text += "/";
        text += subdivision;
    }
    return text;
}

// Answers null for a missing review and for an estimate whose "Vazby" is not a list. The type is
// tested before the list is fetched, and callers put the null into their loop conditions, so an
// estimate without links behaves like one with an empty list.
TKaList* links(TKaReview* review)
{
    if (!review)
        return nullptr;
    TKaDataObject* data = review->GetReviewData();
    return data->TestData("Vazby") == DT_LIST ? data->GetList("Vazby") : nullptr;
}

// Null when the element is not a data object; callers test the result before reading an index from
// it.
TKaDataObject* linkAt(TKaList* list, unsigned short i) { return dynamic_cast<TKaDataObject*>(list->GetItem(i)); }

// Serves both unlinking directions: `item` names the side of the link that is compared with
// `index`.
void removeLinks(TKaReview* review, const char* item, std::uint32_t index)
{
    TKaList* list = links(review);
    // The position moves on only when nothing was removed, because a removal brings the next
    // element to the same position. Advancing there too would skip the second of two adjacent
    // matches.
    for (unsigned short i = 0; list && i < list->GetSize();) {
        TKaDataObject* link = linkAt(list, i);
        if (link && link->GetDword(item) == index)
            list->Remove(list->GetItem(i));
        else
            ++i;
    }
}

// Tells whether a counted deed has an item with this "Index" in the named list. It is how a link
// left over from a deleted or uncounted item is recognised.
bool existsIn(TKaReview* review, const char* listName, std::uint32_t index)
{
    for (TKaDataObject* deed : CountedTitleDeeds(review)) {
        TKaList* items = deed->GetList(listName);
        for (unsigned short i = 0; items && i < items->GetSize(); ++i) {
            auto* element = dynamic_cast<TKaDataObject*>(items->GetItem(i));
            if (element && element->GetDword("Index") == index)
                return true;
        }
    }
    return false;
}

// Follows a link from one side to the other. A link whose far end is on no counted deed is passed
// over and the search goes on, so a stale link does not hide a later valid one.
int linkedIndex(TKaReview* review, const char* byItem, std::uint32_t index, const char* resultItem,
                const char* listName)
{
    TKaList* list = links(review);
    for (unsigned short i = 0; list && i < list->GetSize(); ++i) {
        TKaDataObject* link = linkAt(list, i);
        if (!link || link->GetDword(byItem) != index)
            continue;
        const std::uint32_t other = link->GetDword(resultItem);
        if (existsIn(review, listName, other))
            return static_cast<int>(other);
    }
    return -1;
}

}  // namespace

// Keeps a parcel to one link: the list is searched for the parcel first, and a new link is added
// only after an old one to another building is gone. Linking the same pair again changes nothing
// and shows no message.
void LinkParcelToBuilding(TKaReview* review, std::uint32_t buildingIdx, std::uint32_t parcelIdx, bool warn)
{
    TKaList* list = links(review);
    if (!list)
        return;
    for (unsigned short i = 0; i < list->GetSize(); ++i) {
        TKaDataObject* link = linkAt(list, i);
        if (!link || link->GetDword("IdxParcela") != parcelIdx)
            continue;
        const std::uint32_t oldBuilding = link->GetDword("IdxStavba");
        if (oldBuilding == buildingIdx)
            return;
        TKaString ignored;
        // The old building is needed for the message alone; its link is removed whether or not the
        // building is still found.
        TKaDataObject* building = FindLVBuilding(review, oldBuilding, ignored);
        list->Remove(list->GetItem(i));
        TKaDataObject* parcel = FindLVParcel(review, parcelIdx);
        if (building && parcel && warn)
            KaMessageBox(TKaString("Existující vazba pozemku ") + LVParcelNumberText(review, parcel) + " na stavbu " +
                             LVBuildingAddressText(review, building) + " byla odstraněna.",
                         "Upozornění", KaBox::Ok | KaBox::IconWarning);
        // One link per parcel is the rule, so the search ends here. It also avoids going on with a
        // position that the removal has shifted.
        break;
    }
    auto* link = new TKaDataClassObject(&DC_QZ_LV_VAZBA);
    link->SetDword("IdxStavba", buildingIdx);
    link->SetDword("IdxParcela", parcelIdx);
    list->Insert(link);
}

void UnlinkParcel(TKaReview* review, std::uint32_t parcelIdx) { removeLinks(review, "IdxParcela", parcelIdx); }

void UnlinkBuilding(TKaReview* review, std::uint32_t buildingIdx) { removeLinks(review, "IdxStavba", buildingIdx); }

// Looks from the parcel's side of the link and accepts a building only if a counted deed lists it
// under "Stavby".
int BuildingOfParcel(TKaReview* review, std::uint32_t parcelIdx)
{
    return linkedIndex(review, "IdxParcela", parcelIdx, "IdxStavba", "Stavby");
}

// The mirror of BuildingOfParcel. A building can have several links, so the answer depends on
// their order in the list.
int ParcelOfBuilding(TKaReview* review, std::uint32_t buildingIdx)
{
    return linkedIndex(review, "IdxStavba", buildingIdx, "IdxParcela", "Pozemky");
}

// Walks the links outside and the deeds inside, which gives the order of the result. A parcel
// index found on two counted deeds yields two lines with the same index but each deed's own
// caption.
std::vector<QZLinkedParcel> LinkedParcels(TKaReview* review, std::uint32_t buildingIdx)
{
    std::vector<QZLinkedParcel> out;
    TKaList* list = links(review);
    for (unsigned short i = 0; list && i < list->GetSize(); ++i) {
        TKaDataObject* link = linkAt(list, i);
        if (!link || link->GetDword("IdxStavba") != buildingIdx)
            continue;
        const std::uint32_t parcelIdx = link->GetDword("IdxParcela");
        for (TKaDataObject* deed : CountedTitleDeeds(review)) {
            const TKaString deedText = LVBuildingName(review, deed);
            TKaList* parcels = deed->GetList("Pozemky");
            for (unsigned short k = 0; parcels && k < parcels->GetSize(); ++k) {
                auto* parcel = dynamic_cast<TKaDataObject*>(parcels->GetItem(k));
                if (!parcel || parcel->GetDword("Index") != parcelIdx)
                    continue;
                TKaString caption;
                const unsigned char helper = parcel->GetByte("IsPomocnaIdent");
                if (helper != 0) {
                    caption = "p.č.: ";
                    caption += parcelNumberText(parcel);
                } else {
                    caption = parcel->GetString("PomocnaIdent");
                }
                caption += ", LV ";
                caption += deedText.IsEmpty() ? TKaString("bez čísla") : deedText;
                out.push_back(QZLinkedParcel{caption, parcelIdx});
            }
        }
    }
    return out;
}

// The steps build on one another: the link pass needs buildings_ to tell which buildings exist,
// and the parcel pass needs buildingOfParcel_. Since try_emplace leaves an existing key alone, the
// first item of an index wins, as in a search from the front.
TLVDeedIndex::TLVDeedIndex(TKaReview* review)
{
    const std::vector<TKaDataObject*> deeds = CountedTitleDeeds(review);
    for (TKaDataObject* deed : deeds) {
        EachLVItem(deed, "Stavby",
                   [this](TKaDataObject* building) { buildings_.try_emplace(building->GetDword("Index"), building); });
        EachLVItem(deed, "Jednotky", [this](TKaDataObject* unit) {
            units_.try_emplace(unit->GetDword("Index"), unit);
            unitsOfBuilding_.try_emplace(unit->GetDword("StavbaIdx"), unit);
        });
    }
    // A parcel's building is that of its first link whose building is on a
    // counted deed.
    TKaList* list = links(review);
    // A link to an unknown building is not recorded, which leaves room for a later link of the
    // same parcel to a known one.
    for (unsigned short i = 0; list && i < list->GetSize(); ++i) {
        TKaDataObject* link = linkAt(list, i);
        if (!link)
            continue;
        const std::uint32_t building = link->GetDword("IdxStavba");
        if (buildings_.count(building))
            buildingOfParcel_.try_emplace(link->GetDword("IdxParcela"), building);
    }
    // The parcel numbers of each building, in the order the deeds list the
    // parcels.
    for (TKaDataObject* deed : deeds)
        EachLVItem(deed, "Pozemky", [this](TKaDataObject* parcel) {
            const int building = BuildingOfParcel(parcel->GetDword("Index"));
            if (building == -1)
                return;
            // The first parcel of a building creates an empty text here, and the separator is
            // added only to a text that has content: "12/3", then "12/3, 14".
            TKaString& text = parcelNumbers_[static_cast<std::uint32_t>(building)];
            if (!text.IsEmpty())
                text += ", ";
            text += parcelNumberText(parcel);
        });
}

namespace {

// A missing key answers a value-initialised result: a null pointer for the item maps, an empty
// text for the parcel numbers. Being const, it adds no entry, which operator[] would.
template <class Map>
auto foundIn(const Map& map, std::uint32_t key) -> typename Map::mapped_type
{
    const auto at = map.find(key);
    return at == map.end() ? typename Map::mapped_type() : at->second;
}

}  // namespace

TKaDataObject* TLVDeedIndex::Building(std::uint32_t index) const { return foundIn(buildings_, index); }

TKaDataObject* TLVDeedIndex::Unit(std::uint32_t index) const { return foundIn(units_, index); }

TKaDataObject* TLVDeedIndex::UnitOfBuilding(std::uint32_t buildingIndex) const
{
    return foundIn(unitsOfBuilding_, buildingIndex);
}

// Does not use foundIn, because its default of 0 could not be told from a building whose index is
// 0.
int TLVDeedIndex::BuildingOfParcel(std::uint32_t parcelIdx) const
{
    const auto at = buildingOfParcel_.find(parcelIdx);
    return at == buildingOfParcel_.end() ? -1 : static_cast<int>(at->second);
}

TKaString TLVDeedIndex::ParcelNumbersOfBuilding(std::uint32_t buildingIndex) const
{
    return foundIn(parcelNumbers_, buildingIndex);
}

// Clears before it adds, so a repeated call replaces the lines instead of doubling them.
void FillLinkedParcelsList(TKaReview* review, TQZParcelListSink& listView, std::uint32_t buildingIdx)
{
    listView.Clear();
    for (const QZLinkedParcel& item : LinkedParcels(review, buildingIdx))
        listView.AddItem(item.Caption, item.Index);
}
