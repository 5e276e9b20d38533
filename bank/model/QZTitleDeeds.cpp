// Title-deed look-ups and texts of the bank estimate.
#include "bank/model/QZTitleDeeds.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Kalix/core/Kalist.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZSupport.h"
#include "bank/model/QZVazby.h"
#include "model/Posudek.h"

namespace {

// The null text ends the table, not the code: 0 is also the code of a real kind, so a loop that
// stopped at code 0 would lose "Rozestavěná budova". The codes are those of BuildingTypeTable and
// of "TypStavbyCode".
const LVCodeItem kBuildingKinds[] = {
    {2, "Budova s číslem popisným"},
    {1, "Budova s číslem evidenčním"},
    {0, "Budova bez čísla popisného nebo evidenčního"},
    {3, "Rozestavěná budova"},
    {0, nullptr},
};

// The first item of the list on the counted deeds that passes the test.
template <class Test>
TKaDataObject* findItem(TKaReview* review, const char* list, Test&& test)
{
    for (TKaDataObject* deed : CountedTitleDeeds(review)) {
        // The list is fetched only when the deed holds it as a DT_LIST. Otherwise items stays null
        // and the loop condition passes over the deed.
        TKaList* items = deed->TestData(list) == DT_LIST ? deed->GetList(list) : nullptr;
        for (unsigned short i = 0; items && i < items->GetSize(); ++i) {
            // The cast gives null for an empty slot or an element of another type, so the test
            // sees data objects only.
            auto* element = dynamic_cast<TKaDataObject*>(items->GetItem(i));
            if (element && test(element))
                return element;
        }
    }
    return nullptr;
}

TKaDataObject* findByIndex(TKaReview* review, const char* list, const char* indexItem, std::uint32_t index)
{
    return findItem(review, list, [&](TKaDataObject* e) { return e->GetDword(indexItem) == index; });
}

TKaDataObject* findById(TKaReview* review, const char* list, const TKaString& id)
{
    // ResetDeedValidation empties the "Id" of every item, so without this check an empty id would
    // match the first unverified item of the list.
    if (id.IsEmpty())
        return nullptr;
    return findItem(review, list, [&](TKaDataObject* e) { return e->GetString("Id") == id; });
}

// Shared by the look-ups of a building by index and by "Id", as the parcel text below is by the
// two parcel look-ups, so both ways of searching report the same message.
const char* const kNoBuildingOfUnit =
    "Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se nachází jednotka";
const char* const kNoParcelOfBuilding =
    "Na záložce Identifikace nemovitosti chybí vyplněn pozemek na kterém se nachází stavba";

}  // namespace

std::vector<TKaDataObject*> CountedTitleDeeds(TKaReview* review)
{
    std::vector<TKaDataObject*> deeds;
    if (!review)
        return deeds;
    // Both 0 and 255 mean a single title deed; any other value makes all deeds count.
    // LVBuildingName makes the same test, and the two have to agree.
    const bool all = review->GetReviewData()->GetByte("Multi LV") != 0 &&
                     review->GetReviewData()->GetByte("Multi LV") != 255;
    for (unsigned short i = 0; i < review->GetPartCount(); ++i) {
        if (TKaPart* part = review->GetPart(i))
            deeds.push_back(part->GetData());
        // The check follows the push, so the one deed that counts is that of the first part
        // present, not necessarily of part 0. With parts null, A, B and "Multi LV" 0 the result is
        // A alone.
        if (!all && !deeds.empty())
            break;
    }
    return deeds;
}

TKaDataObject* FindLVParcel(TKaReview* review, std::uint32_t index)
{
    return findByIndex(review, "Pozemky", "Index", index);
}

// The text is written only on failure and keeps its old content on success, so the returned
// pointer, not the text, tells whether a building was found. The other look-ups with a text
// parameter work the same way.
TKaDataObject* FindLVBuilding(TKaReview* review, std::uint32_t index, TKaString& errorText)
{
    TKaDataObject* building = findByIndex(review, "Stavby", "Index", index);
    if (!building)
        errorText = "Stavba se zadanym indexem neexistuje";
    return building;
}

// A kind outside the table counts as having a number.
bool IsLVBuildingWithoutNumber(std::uint32_t kind) { return kind == 0 || kind == 3; }

bool IsLVUnitInBuildingWithoutNumber(TKaReview* review, TKaDataObject* unit)
{
    if (!review || !unit)
        return false;
    const std::uint32_t index = unit->GetDword("StavbaIdx");
    // This value stands for a unit without a building. Searched for like the rest, it could match
    // a building whose own "Index" has the same value.
    if (index == 0xFFFFFFFFu)
        return false;
    // The unit's building, in whichever deed of the review it is entered.
    for (unsigned short p = 0; p < review->GetPartCount(); ++p) {
        TKaPart* part = review->GetPart(p);
        // Two flags are needed: a building that is found but has a number must end the search with
        // false, and must not let a later deed with the same index decide.
        bool found = false, without = false;
        EachLVItem(part ? part->GetData() : nullptr, "Stavby", [&](TKaDataObject* building) {
            // EachLVItem cannot be stopped from inside, so the found flag keeps later buildings
            // with the same index from replacing the first.
            if (!found && building->GetDword("Index") == index) {
                found = true;
                without = IsLVBuildingWithoutNumber(building->GetDword("TypStavbyCode"));
            }
        });
        if (found)
            return without;
    }
    return false;
}

void DeriveLVUnitsInBuildingsWithoutNumber(TKaReview* review)
{
    if (!review)
        return;
    // Whether each building has no number, by its index: the first building
    // of that index in the deeds' order, as IsLVUnitInBuildingWithoutNumber
    // finds it, every deed's buildings read once. (The deeds' index of the
    // rebuild holds the counted deeds alone; a unit's building is looked for
    // on every deed.)
    std::unordered_map<std::uint32_t, bool> withoutNumber;
    // The deeds are kept for a second pass because a unit may refer to a building on a later deed;
    // the map has to be complete before the first unit is judged.
    std::vector<TKaDataObject*> deeds;
    for (unsigned short p = 0; p < review->GetPartCount(); ++p) {
        TKaPart* part = review->GetPart(p);
        TKaDataObject* deed = part ? part->GetData() : nullptr;
        // A missing part is stored as null, which EachLVItem treats as a deed without items.
        deeds.push_back(deed);
        EachLVItem(deed, "Stavby", [&withoutNumber](TKaDataObject* building) {
            // try_emplace leaves an existing entry alone, which is what makes the first building
            // of an index win. With index 3 of kind 2 on the first deed and of kind 0 on the
            // second, the entry stays false.
            withoutNumber.try_emplace(building->GetDword("Index"),
                                      IsLVBuildingWithoutNumber(building->GetDword("TypStavbyCode")));
        });
    }
    // Then every unit once.
    for (TKaDataObject* deed : deeds)
        EachLVItem(deed, "Jednotky", [&withoutNumber](TKaDataObject* unit) {
            // The return leaves only the lambda, so the walk goes on with the next unit. A unit
            // that does not hold the item as a DT_BOOL is left as it is.
            if (unit->TestData("IsStavbaRozestav") != DT_BOOL)
                return;
            const std::uint32_t index = unit->GetDword("StavbaIdx");
            // A unit without a building and one whose building is on no deed both end up at end(),
            // and so get false below.
            const auto at = index == 0xFFFFFFFFu ? withoutNumber.end() : withoutNumber.find(index);
            SetBoolIfDiffers(unit, "IsStavbaRozestav", at != withoutNumber.end() && at->second);
        });
}

TKaDataObject* FindLVUnit(TKaReview* review, std::uint32_t index, TKaString& errorText)
{
    TKaDataObject* unit = findByIndex(review, "Jednotky", "Index", index);
    if (!unit)
        errorText = "Tato stavba neobsahuje žádnou jednotku";
    return unit;
}

TKaDataObject* FindLVUnitOfBuilding(TKaReview* review, std::uint32_t buildingIndex, TKaString& message)
{
    TKaDataObject* unit = findByIndex(review, "Jednotky", "StavbaIdx", buildingIndex);
    if (!unit)
        message = "Tato stavba neobsahuje žádnou jednotku";
    return unit;
}

TKaString LVBuildingIdentText(TKaReview*, TKaDataObject* building)
{
    if (!building)
        return TKaString();
    // The flag reads in reverse: 0 selects "PomocnaIdent". This comes before the kind, so a
    // building under construction with an auxiliary identification shows that one and not the
    // fixed text.
    if (building->GetByte("IsPomocnaIdent") == 0)
        return building->GetString("PomocnaIdent");
    if (building->GetDword("TypStavbyCode") == 3)
        return TKaString("rozestavěná stavba");
    return building->GetString("CPAll");
}

TKaString LVBuildingHouseNumberText(TKaReview* review, TKaDataObject* building)
{
    // Only the case in which LVBuildingIdentText would give the fixed text is cut out. A building
    // of kind 3 with "IsPomocnaIdent" 0 still prints its "PomocnaIdent", and a null building is
    // left to the call below.
    if (building && building->GetByte("IsPomocnaIdent") != 0 && building->GetDword("TypStavbyCode") == 3)
        return TKaString();
    return LVBuildingIdentText(review, building);
}

// The whole text is compared, so this literal must stay identical to the one LVBuildingIdentText
// returns.
bool IsLVUnfinishedBuildingText(const TKaString& text) { return text == TKaString("rozestavěná stavba"); }

TKaString LVBuildingAddressText(TKaReview*, TKaDataObject* building)
{
    if (!building)
        return TKaString();
    TKaString number;
    switch (building->GetDword("TypStavbyCode")) {
    case 0:
        number = "bez čísla";
        break;
    case 1:
        number = "č.e. ";
        number += building->GetString("CP");
        break;
    case 2:
        number = "č.p. ";
        number += building->GetString("CP");
        break;
    case 3:  // a building under construction has no number, only its kind
        number = "rozestavěná stavba";
        break;
    // An unknown kind leaves the number empty, and the address is then the part of the
    // municipality alone, without a comma.
    default:
        break;
    }
    // For example "Lhota" with kind 2 and "CP" 15 gives "Lhota, č.p. 15"; without "CastObce" it is
    // "č.p. 15".
    TKaString text = building->GetString("CastObce");
    if (!text.IsEmpty() && !number.IsEmpty())
        text += ", ";
    text += number;
    return text;
}

TKaString LVBuildingName(TKaReview* review, TKaDataObject* titleDeed)
{
    if (!titleDeed)
        return TKaString();
    if (review) {
        TKaDataObject* estimate = review->GetReviewData();
        const unsigned char multi = estimate->GetByte("Multi LV");
        // The property kind and "Multi LV" belong to the estimate, so without a review this choice
        // is passed over and "Název" is used.
        if (PropertyKindOfType(estimate->GetWord("Typ nemovitosti")) == 1 && (multi == 0 || multi == 255))
            return titleDeed->GetString("LVStavba");
    }
    return titleDeed->GetString("Název");
}

TKaString LVParcelNumberText(TKaReview*, TKaDataObject* parcel)
{
    if (!parcel)
        return TKaString();
    TKaString text = parcel->GetString("PCKmen");
    // The order of the two names fixes the order in the number: 123, 4 and 2 give "123/4/2", and
    // 123 with both others empty stays "123".
    for (const char* part : {"PCPoddeleni", "PCDil"}) {
        const TKaString value = parcel->GetString(part);
        if (!value.IsEmpty()) {
            text += "/";
            text += value;
        }
    }
    return text;
}

TKaString LVParcelNumbersOfBuilding(TKaReview* review, std::uint32_t buildingIndex)
{
    // The parcels in the order the deeds list them; a parcel's part number
    // is not named here.
    return TLVDeedIndex(review).ParcelNumbersOfBuilding(buildingIndex);
}

bool ResetDeedValidation(TKaDataObject* deed, bool alsoManual)
{
    if (!deed)
        return true;
    deed->SetBool("IsValidated", false);
    // The helper does what the three lists have in common and then calls reset for what is special
    // to one list. A list the deed does not hold is skipped.
    auto each = [&](const char* list, auto&& reset) {
        TKaList* items = deed->TestData(list) == DT_LIST ? deed->GetList(list) : nullptr;
        for (unsigned short k = 0; items && k < items->GetSize(); ++k)
            if (auto* item = dynamic_cast<TKaDataObject*>(items->GetItem(k))) {
                item->SetBool("IsValidated", false);
                // With an empty "Id" the item can no longer be found by the look-ups by id, while
                // CountLVItemsWithId counts it under the empty text.
                item->SetString("Id", "");
                if (alsoManual)
                    item->SetBool("IsManual", false);
                reset(item);
            }
    };
    each("Stavby", [&](TKaDataObject* building) {
        if (alsoManual) {
            // Text and code are cleared together, so that neither is left describing a
            // municipality part the other no longer names.
            building->SetString("CastObce", "");
            building->SetDword("CastObceCode", NaN_DWORD);
        }
    });
    // This is cleared whatever alsoManual says, in the same run that empties the buildings' own
    // "Id".
    each("Jednotky", [](TKaDataObject* unit) { unit->SetString("IdStavba", ""); });
    each("Pozemky", [](TKaDataObject*) {});
    return true;
}

bool ResetLVValidation(TKaReview* review, int alsoManual)
{
    if (!review)
        return true;
    review->GetReviewData()->SetBool("IsValidated", false);
    // Going through all parts keeps a deed from still being marked as validated when "Multi LV" is
    // switched on later.
    for (unsigned short i = 0; i < review->GetPartCount(); ++i)
        if (TKaPart* part = review->GetPart(i))
            ResetDeedValidation(part->GetData(), alsoManual != 0);
    return true;
}

const LVCodeItem* LVBuildingKindTable() { return kBuildingKinds; }

SelItem* SelItemsFromCodeTable(const LVCodeItem* table)
{
    // A null table counts as empty and gives an array with the end entry alone. The building kinds
    // give n = 4 and five entries.
    std::size_t n = 0;
    for (const LVCodeItem* e = table; e && e->Text; ++e)
        ++n;
    auto* items = new SelItem[n + 1];
    // Only the text pointers are taken over, so the code table must outlive the choices, and
    // delete[] on the array does not touch the texts.
    for (std::size_t i = 0; i < n; ++i)
        items[i] = SelItem{table[i].Code, table[i].Text, nullptr, 0xFFFF};
    items[n] = SelItem{SEL_END, nullptr, nullptr, 0};
    return items;
}

TKaDataObject* FindLVBuildingOfUnit(TKaReview* review, std::uint32_t index, TKaString& message)
{
    // The index is the building's own, which a unit holds in "StavbaIdx". Only counted deeds are
    // searched, so on a single-deed estimate a building of the second deed is not found here,
    // though IsLVUnitInBuildingWithoutNumber does see it.
    TKaDataObject* building = findByIndex(review, "Stavby", "Index", index);
    if (!building)
        message = kNoBuildingOfUnit;
    return building;
}

TKaDataObject* FindLVBuildingById(TKaReview* review, const TKaString& id, TKaString& message)
{
    TKaDataObject* building = findById(review, "Stavby", id);
    if (!building)
        message = kNoBuildingOfUnit;
    return building;
}

TKaDataObject* FindLVParcelById(TKaReview* review, const TKaString& id, TKaString& message)
{
    TKaDataObject* parcel = findById(review, "Pozemky", id);
    if (!parcel)
        message = kNoParcelOfBuilding;
    return parcel;
}

TKaDataObject* FindLVParcelOfBuilding(TKaReview* review, std::uint32_t buildingIndex, TKaString& message)
{
    // The link is stored on the parcel, so the parcels are searched for the building's index and
    // no building is read.
    TKaDataObject* parcel = findByIndex(review, "Pozemky", "StavbaIdx", buildingIndex);
    if (!parcel)
        message = kNoParcelOfBuilding;
    return parcel;
}

int CountLVItemsWithId(TKaReview* review, const TKaString& id, TKaString& message)
{
    int count = 0;
    for (TKaDataObject* deed : CountedTitleDeeds(review))
        for (const char* list : {"Stavby", "Pozemky", "Jednotky"}) {
            TKaList* items = deed->TestData(list) == DT_LIST ? deed->GetList(list) : nullptr;
            for (unsigned short i = 0; items && i < items->GetSize(); ++i) {
                auto* element = dynamic_cast<TKaDataObject*>(items->GetItem(i));
                if (!element || element->GetString("Id") != id)
                    continue;
                // Counting goes on after the second hit and each further hit rewrites the message.
                // Hits on deeds A, A and B return 3 and leave the name of B; with none or one the
                // message is untouched.
                if (++count >= 2) {
                    message = "Duplicitní výskyt nemovitostí na LV ";
                    message += deed->GetString("Název");
                }
            }
        }
    return count;
}

// ---------------------------------------------------------------- code tables

const LVCodeEntry LVCodeNotFound = {-1, "", "", ""};

// The stored code cannot be computed from the cadastre's: "1" is kept as 1 but "2" as 0.
// Translation in either direction has to go through the rows.
const LVCodeEntry ParcelNumberingTable[] = {
    {1, "1", "Stavební parcela", "Stavební parcela"},
    {0, "2", "Pozemková parcela", "Pozemková parcela"},
    {-1, nullptr, nullptr, nullptr},
};

const LVCodeEntry ParcelRegisterTable[] = {
    {0, "PKN", "Pozemek katastru nemovitostí (KN)", "Parcela KN"},
    {1, "PZE", "Parcela zjednodušené evidence (ZE)", "Parcela ZE"},
    {-1, nullptr, nullptr, nullptr},
};

const LVCodeEntry ParcelOriginTable[] = {
    {0, "3", "Evidence nemovitostí", "Evidence nemovitostí"},
    {2, "4", "Pozemkový katastr", "Pozemkový katastr"},
    {1, "6", "Přídělový plán nebo jiný podklad", "Přídělový plán"},
    {-1, nullptr, nullptr, nullptr},
};

const LVCodeEntry AreaDeterminationTable[] = {
    {0, "0", "Graficky nebo v digitalizované mapě", "Graficky nebo v digitalizované mapě"},
    {1, "1", "Jiným číselným způsobem", "Jiným číselným způsobem"},
    {2, "2", "Ze souřadnic v S-JSTK", "Ze souřadnic v S-JSTK"},
    {-1, nullptr, nullptr, nullptr},
};

// For rows whose long and short texts are the same; rows with two different texts are written out
// in full.
#define LV_ROW(code, cadastre, text) {code, cadastre, text, text}

// The rows follow the cadastre's codes, and choices built from the table keep this order. Codes
// absent here, such as "8", give the not-found row.
const LVCodeEntry LandKindTable[] = {
    LV_ROW(2, "2", "orná půda"),
    LV_ROW(5, "3", "chmelnice"),
    LV_ROW(7, "4", "vinice"),
    LV_ROW(1, "5", "zahrada"),
    LV_ROW(8, "6", "ovocný sad"),
    LV_ROW(3, "7", "trvalý travní porost"),
    LV_ROW(9, "10", "lesní pozemek"),
    LV_ROW(6, "11", "vodní plocha"),
    LV_ROW(0, "13", "zastavěná plocha a nádvoří"),
    LV_ROW(4, "14", "ostatní plochy"),
    {-1, nullptr, nullptr, nullptr},
};

// The stored codes 14 to 40 are the cadastre's plus 13. They continue after 0 to 13 of
// BuildingUseTable and end before 41 of UnitUseTable, so a stored use code belongs to one of the
// three tables only.
const LVCodeEntry LandUseTable[] = {
    LV_ROW(14, "1", "skleník, pařeniště"),
    LV_ROW(15, "2", "školka"),
    LV_ROW(16, "3", "plantáž dřevin"),
    LV_ROW(17, "4", "les jiný než hospodářský"),
    LV_ROW(18, "5", "lesní pozemek, na kterém je budova"),
    LV_ROW(19, "6", "rybník"),
    LV_ROW(20, "7", "vodní tok v korytě přirozeném nebo upraveném"),
    LV_ROW(21, "8", "vodní tok v korytě umělém"),
    LV_ROW(22, "9", "vodní nádrž přírodní"),
    LV_ROW(23, "10", "vodní nádrž umělá"),
    LV_ROW(24, "11", "zamokřená plocha"),
    LV_ROW(25, "12", "společný dvůr"),
    LV_ROW(26, "13", "zbořeniště"),
    LV_ROW(27, "14", "dráha"),
    LV_ROW(28, "15", "dálnice"),
    LV_ROW(29, "16", "silnice"),
    LV_ROW(30, "17", "ostatní komunikace"),
    LV_ROW(31, "18", "ostatní dopravní plocha"),
    LV_ROW(32, "19", "veřejná zeleň"),
    LV_ROW(33, "20", "sportoviště a rekreační plocha"),
    LV_ROW(34, "21", "hřbitov, urnový háj"),
    LV_ROW(35, "22", "kulturní a osvětová plocha"),
    LV_ROW(36, "23", "manipulační plocha"),
    LV_ROW(37, "24", "dobývací prostor"),
    LV_ROW(38, "25", "skládka"),
    LV_ROW(39, "26", "jiná plocha"),
    LV_ROW(40, "27", "neplodná půda"),
    {-1, nullptr, nullptr, nullptr},
};

// The cadastre's code "3" (housing) reads as the first row's code 0, which
// shows as "Bytový dům".
const LVCodeEntry BuildingUseTable[] = {
    LV_ROW(0, "6", "Bytový dům"),
    LV_ROW(1, "7", "Rodinný dům"),
    LV_ROW(2, "18", "Garáž"),
    LV_ROW(3, "8", "Stavba pro individuální rekreaci"),
    LV_ROW(4, "9", "Stavba pro shromažďování většího počtu osob"),
    LV_ROW(5, "10", "Stavba pro obchod"),
    LV_ROW(6, "11", "Stavba ubytovacího zařízení"),
    LV_ROW(7, "12", "Stavba pro výrobu a skladování"),
    LV_ROW(8, "13", "Zemědělská stavba"),
    LV_ROW(9, "14", "Stavba pro administrativu"),
    LV_ROW(10, "15", "Stavba občanského vybavení"),
    LV_ROW(11, "16", "Stavba technického vybavení"),
    LV_ROW(12, "17", "Stavba pro dopravu"),
    LV_ROW(13, "19", "Jiná stavba"),
    LV_ROW(0, "3", "Bydlení"),
    {-1, nullptr, nullptr, nullptr},
};

const LVCodeEntry UnitUseTable[] = {
    LV_ROW(41, "1", "Byt"),
    LV_ROW(42, "2", "Ateliér"),
    LV_ROW(43, "3", "Garáž"),
    LV_ROW(44, "4", "Dílna nebo provozovna"),
    LV_ROW(45, "5", "Jiný nebytový prostor"),
    {-1, nullptr, nullptr, nullptr},
};

const LVCodeEntry UnitTypeTable[] = {
    LV_ROW(0, "1", "Byt nebo nebytový prostor"),
    {-1, nullptr, nullptr, nullptr},
};

const LVCodeEntry BuildingTypeTable[] = {
    LV_ROW(2, "1", "Budova s číslem popisným"),
    LV_ROW(1, "2", "Budova s číslem evidenčním"),
    {0, "3", "Budova bez čísla popisného nebo evidenčního", "Budova bez čísla"},
    LV_ROW(3, "4", "Rozestavěná budova"),
    {-1, nullptr, nullptr, nullptr},
};

// Holds the same codes as BuildingTypeTable, so a new kind has to be entered in both.
const LVCodeEntry BuildingTypeShortTable[] = {
    {2, "1", "Budova s číslem popisným", "CP"},
    {1, "2", "Budova s číslem evidenčním", "CE"},
    {0, "3", "Budova bez čísla popisného nebo evidenčního", "BC"},
    {3, "4", "Rozestavěná budova", "RB"},
    {-1, nullptr, nullptr, nullptr},
};

// The cadastre codes are empty but not null, so the rows do not end the table. They can be told
// apart by Code only: a search for the text "" gives the first row.
const LVCodeEntry OwnerTypeTable[] = {
    {0, "", "Fyzická osoba", "FO"},
    {1, "", "Právnická osoba", "PO"},
    {2, "", "Společné jmění manželů", "SJM"},
    {-1, nullptr, nullptr, nullptr},
};

#undef LV_ROW

const LVCodeEntry& FindLVCodeByCode(const LVCodeEntry* table, std::int32_t code)
{
    // The end is recognised by the null cadastre code before Code is compared. A search for -1
    // therefore gives LVCodeNotFound with its empty texts, never the end row with its null ones.
    for (const LVCodeEntry* e = table; e && e->CadastreCode; ++e)
        if (e->Code == code)
            return *e;
    return LVCodeNotFound;
}

const LVCodeEntry& FindLVCodeByText(const LVCodeEntry* table, const char* text)
{
    // strcmp must not be given a null pointer.
    if (!text)
        return LVCodeNotFound;
    // Codes are compared as text, not as numbers: in LandKindTable "13" finds code 0, while "013"
    // finds nothing.
    for (const LVCodeEntry* e = table; e && e->CadastreCode; ++e)
        if (std::strcmp(e->CadastreCode, text) == 0)
            return *e;
    return LVCodeNotFound;
}

SelItem* SelItemsFromCodeTable(const LVCodeEntry* table)
{
    // Counts up to the null cadastre code, unlike the LVCodeItem version, which stops at a null
    // text. BuildingUseTable gives 15 rows and 16 entries, two of them with key 0.
    std::size_t n = 0;
    for (const LVCodeEntry* e = table; e && e->CadastreCode; ++e)
        ++n;
    auto* items = new SelItem[n + 1];
    for (std::size_t i = 0; i < n; ++i)
        items[i] = SelItem{static_cast<std::uint32_t>(table[i].Code), table[i].LongText, table[i].ShortText, 0xFFFF};
    items[n] = SelItem{SEL_END, nullptr, nullptr, 0};
    return items;
}
