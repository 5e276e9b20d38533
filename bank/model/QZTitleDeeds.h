// Title deeds of a bank estimate as the data model and the output view read
// them: the review's parts (DC_PART) with their lists of owners, buildings
// (DC_LV_STAVBA), parcels (DC_LV_POZEMEK) and units (DC_LV_JEDNOTKA). Unless
// "Multi LV" of the estimate is set, only the first title deed counts.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TKaReview;

// The title deeds that count, in order (the first only unless "Multi LV").
std::vector<TKaDataObject*> CountedTitleDeeds(TKaReview* review);

// Calls fn with every item of the deed's list ("Vlastnici", "Stavby",
// "Pozemky", "Jednotky"), in order.
template <class Fn>
void EachLVItem(TKaDataObject* deed, const char* list, Fn&& fn)
{
    TKaList* items = deed && deed->TestData(list) == DT_LIST ? deed->GetList(list) : nullptr;
    for (unsigned short i = 0; items && i < items->GetSize(); ++i)
        if (auto* item = dynamic_cast<TKaDataObject*>(items->GetItem(i)))
            fn(item);
}

// The parcel whose "Index" is the index; none.
TKaDataObject* FindLVParcel(TKaReview* review, std::uint32_t index);
// The building whose "Index" is the index; none, with the error text
// "Stavba se zadanym indexem neexistuje".
TKaDataObject* FindLVBuilding(TKaReview* review, std::uint32_t index, TKaString& errorText);
// The unit whose "Index" is the index; none, with the error text
// "Tato stavba neobsahuje žádnou jednotku".
TKaDataObject* FindLVUnit(TKaReview* review, std::uint32_t index, TKaString& errorText);
// The first unit whose "StavbaIdx" is the building's index; none, with the
// message "Tato stavba neobsahuje žádnou jednotku".
TKaDataObject* FindLVUnitOfBuilding(TKaReview* review, std::uint32_t buildingIndex, TKaString& message);
// The building that holds a unit (by its "Index"); none, with the message
// "Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se
// nachází jednotka".
TKaDataObject* FindLVBuildingOfUnit(TKaReview* review, std::uint32_t index, TKaString& message);
// The building whose non-empty "Id" is the text (an empty text finds
// nothing); none, with the message of FindLVBuildingOfUnit.
TKaDataObject* FindLVBuildingById(TKaReview* review, const TKaString& id, TKaString& message);
// The parcel whose non-empty "Id" is the text; none, with the message
// "Na záložce Identifikace nemovitosti chybí vyplněn pozemek na kterém se
// nachází stavba".
TKaDataObject* FindLVParcelById(TKaReview* review, const TKaString& id, TKaString& message);
// The first parcel whose "StavbaIdx" is the building's index; none, with the
// message of FindLVParcelById.
TKaDataObject* FindLVParcelOfBuilding(TKaReview* review, std::uint32_t buildingIndex, TKaString& message);
// Counts the buildings, parcels and units of the counted deeds whose "Id" is
// the text (an empty text counts the items without one). From the second hit
// on, the message is "Duplicitní výskyt nemovitostí na LV " and the "Název" of
// the deed of that hit.
int CountLVItemsWithId(TKaReview* review, const TKaString& id, TKaString& message);

// Whether a building of this kind ("TypStavbyCode") has no number: a
// building without one (0) or under construction (3).
bool IsLVBuildingWithoutNumber(std::uint32_t kind);
// Whether the unit lies in a building without a number or under
// construction: the building of any deed whose "Index" is the unit's
// "StavbaIdx" is of such a kind (false when there is none). The one rule of
// a unit's "IsStavbaRozestav".
bool IsLVUnitInBuildingWithoutNumber(TKaReview* review, TKaDataObject* unit);
// Every deed's units' "IsStavbaRozestav" from their buildings (a step of the
// estimate's computation; only values that differ are written).
void DeriveLVUnitsInBuildingsWithoutNumber(TKaReview* review);

// "PomocnaIdent" when "IsPomocnaIdent" is 0, "rozestavěná stavba" for the
// building kind 3, else "CPAll".
TKaString LVBuildingIdentText(TKaReview* review, TKaDataObject* building);
// What an address prints where the house number goes: the identification
// text, but nothing for a building under construction, which has no number
// (its kind is no number).
TKaString LVBuildingHouseNumberText(TKaReview* review, TKaDataObject* building);
// True when the text is the identification a building under construction
// gets instead of a number (an address stored by an earlier version).
bool IsLVUnfinishedBuildingText(const TKaString& text);
// The part of the municipality, then "č.p." or "č.ev." and the number by the
// building kind, "bez čísla", or "rozestavěná stavba"; the items joined by a
// comma, none of them empty.
TKaString LVBuildingAddressText(TKaReview* review, TKaDataObject* building);
// The display text of a title deed: its "Název"; for a unit estimate on a
// single title deed its "LVStavba".
TKaString LVBuildingName(TKaReview* review, TKaDataObject* titleDeed);
// PCKmen, then "/" PCPoddeleni and "/" PCDil, each only when present.
TKaString LVParcelNumberText(TKaReview* review, TKaDataObject* parcel);
// The numbers of the parcels linked to the building, joined by ", ".
TKaString LVParcelNumbersOfBuilding(TKaReview* review, std::uint32_t buildingIndex);
// Clears the verification of one deed: its "IsValidated"; of its buildings
// "IsValidated" and "Id"; of its units "IsValidated", "Id" and "IdStavba"; of
// its parcels "IsValidated" and "Id". With alsoManual also "IsManual" of
// these and the buildings' "CastObce" (empty) and "CastObceCode" (-1).
// Owners keep theirs. Always true.
bool ResetDeedValidation(TKaDataObject* deed, bool alsoManual);
// Clears the estimate's "IsValidated" and runs ResetDeedValidation on every
// part of the review, counted or not. Always true.
bool ResetLVValidation(TKaReview* review, int alsoManual = 0);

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

// A row of the code tables that translate the cadastre's codes: the code kept
// in the item whose name ends in "Code", the cadastre's code, the text shown
// in choices and the text written into the item's text field. A table ends
// with a row without cadastre code (null); "" is a valid cadastre code.
struct LVCodeEntry {
    std::int32_t Code;
    const char* CadastreCode;
    const char* LongText;
    const char* ShortText;
};
extern const LVCodeEntry ParcelNumberingTable[];    // "CislovaniCode"
extern const LVCodeEntry ParcelRegisterTable[];     // "TypParcelyCode"
extern const LVCodeEntry ParcelOriginTable[];       // "PuvodParcelyCode"
extern const LVCodeEntry AreaDeterminationTable[];  // "UrceniVymeryCode"
extern const LVCodeEntry LandKindTable[];           // "DruhPozemkuCode"
extern const LVCodeEntry LandUseTable[];            // a parcel's "ZpusobVyuzitiCode"
extern const LVCodeEntry BuildingUseTable[];        // a building's "ZpusobVyuzitiCode"
extern const LVCodeEntry UnitUseTable[];            // a unit's "ZpusobVyuzitiCode"
extern const LVCodeEntry UnitTypeTable[];           // "TypJednotkyCode"
extern const LVCodeEntry BuildingTypeTable[];       // "TypStavbyCode", an address's "TypBudovy"
extern const LVCodeEntry BuildingTypeShortTable[];  // the same codes, short texts "CP", "CE", "BC", "RB"
extern const LVCodeEntry OwnerTypeTable[];          // "TypVlastnictviCode"
// The row every look-up gives when nothing matches: code -1, empty texts.
extern const LVCodeEntry LVCodeNotFound;
// The first row with the code; the not-found row.
const LVCodeEntry& FindLVCodeByCode(const LVCodeEntry* table, std::int32_t code);
// The first row whose cadastre code equals the text byte for byte; the
// not-found row.
const LVCodeEntry& FindLVCodeByText(const LVCodeEntry* table, const char* text);
// A new choice table of the rows (the caller frees it with delete[]): key the
// code, text the long text, second text the short text, then the end entry.
SelItem* SelItemsFromCodeTable(const LVCodeEntry* table);
