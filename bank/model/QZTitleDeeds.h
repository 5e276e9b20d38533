// Title deeds of a bank estimate as the data model and the output view read
// them: the review's parts (DC_PART) with their lists of owners, buildings
// (DC_LV_STAVBA), parcels (DC_LV_POZEMEK) and units (DC_LV_JEDNOTKA). Unless
// "Multi LV" of the estimate is set, only the first title deed counts.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TKaReview;

// The title deeds that count, in order (the first only unless "Multi LV").
std::vector<TKaDataObject*> CountedTitleDeeds(TKaReview* review);

// The parcel whose "Index" is the index; none.
TKaDataObject* FindLVParcel(TKaReview* review, std::uint32_t index);
// The building whose "Index" is the index; none, with the error text
// "Stavba se zadanym indexem neexistuje".
TKaDataObject* FindLVBuilding(TKaReview* review, std::uint32_t index, TKaString& errorText);
// The unit whose "Index" is the index; none, with the error text
// "Jednotka se zadaným indexem neexistuje".
TKaDataObject* FindLVUnit(TKaReview* review, std::uint32_t index, TKaString& errorText);
// The first unit whose "StavbaIdx" is the building's index; none, with the
// message "Stavba nemá zadanou žádnou jednotku".
TKaDataObject* FindLVUnitOfBuilding(TKaReview* review, std::uint32_t buildingIndex, TKaString& message);

// "PomocnaIdent" when "IsPomocnaIdent" is 0, "rozestavěná stavba" for the
// building kind 3, else "CPAll".
TKaString LVBuildingIdentText(TKaReview* review, TKaDataObject* building);
// The part of the municipality, then "č.p." or "č.ev." and the number by the
// building kind, or "bez čísla".
TKaString LVBuildingAddressText(TKaReview* review, TKaDataObject* building);
// The display text of a title deed: its "Název"; for a unit estimate on a
// single title deed its "LVStavba".
TKaString LVBuildingName(TKaReview* review, TKaDataObject* titleDeed);
// PCKmen, then "/" PCPoddeleni and "/" PCDil, each only when present.
TKaString LVParcelNumberText(TKaReview* review, TKaDataObject* parcel);
// The numbers of the parcels linked to the building, joined by ", ".
TKaString LVParcelNumbersOfBuilding(TKaReview* review, std::uint32_t buildingIndex);
// Clears the verification marks of the estimate and of every title deed with
// its owners, buildings, parcels and units. The flag is kept for callers.
void ResetLVValidation(TKaReview* review, int flag = 0);

// A code table of the title-deed pages: codes with their texts, ended by an
// entry without text.
struct LVCodeItem {
    std::uint32_t Code;
    const char* Text;
};
// The building kinds: 2 house number, 1 registration number, 0 neither,
// 3 building under construction.
const LVCodeItem* LVBuildingKindTable();
// A new choice table of the code table (the caller frees it with delete[]):
// key the code, the text, then the end entry.
SelItem* SelItemsFromCodeTable(const LVCodeItem* table);
