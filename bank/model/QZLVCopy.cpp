// Copy of the title-deed items into the bank estimate.
#include "bank/model/QZLVCopy.h"

#include <cstring>

#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOutputViewSteps.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "model/Posudek.h"

namespace {

unsigned TypeOf(TKaReview* review) { return review->GetReviewData()->GetWord("Typ nemovitosti"); }

bool IsUnitValuation(unsigned type)
{
    const unsigned group = type / 10;
    return (group == 10 || group == 11) && type != 102 && type != 117;
}

bool IsLandValuation(unsigned type)
{
    const unsigned group = type / 10;
    return group == 13 || group == 14;
}

TKaDataObject* MainObjectData(TKaReview* review) { return review->FindObjectMethodData("SG_OBJEKTY", false); }

std::uint32_t MainLVIndex(TKaReview* review)
{
    TKaDataObject* main = MainObjectData(review);
    return main ? main->GetDword("IdStavbaLV") : NaN_DWORD;
}

// The entries of a list moved aside; freed with it.
class SetAside {
public:
    explicit SetAside(TKaList* list)
    {
        if (list)
            entries_.ExtractFrom(list, true);
    }
    TKaDataObject* Find(std::uint32_t index) const
    {
        for (unsigned short i = 0; i < entries_.GetSize(); ++i) {
            auto* e = dynamic_cast<TKaDataObject*>(entries_.GetItem(i));
            if (e && e->GetDword("Index") == index)
                return e;
        }
        return nullptr;
    }
    TKaList& Entries() { return entries_; }

private:
    TKaList entries_;
};

void CopyItems(TKaDataObject* to, TKaDataObject* from, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        unsigned char type = 0;
        from->GetData(name, type);
        switch (type) {
        case DT_STRING: to->SetString(name, from->GetString(name)); break;
        case DT_DOUBLE: to->SetDouble(name, from->GetDouble(name)); break;
        case DT_BOOL: to->SetBool(name, from->GetBool(name)); break;
        case DT_BYTE: to->SetByte(name, from->GetByte(name)); break;
        case DT_WORD: to->SetWord(name, from->GetWord(name)); break;
        case DT_DWORD: to->SetDword(name, from->GetDword(name)); break;
        default: break;
        }
    }
}

// Whether a valued object of the review's cost section values the building.
bool ValuedByAnObject(TKaReview* review, std::uint32_t buildingIndex)
{
    TKaDataObject& data = *review->GetReviewData();
    if (data.TestData("Objects") != DT_BUNDLE)
        return false;
    TKaList* bundle = data.GetBundle("Objects");
    for (unsigned short i = 0; bundle && i < bundle->GetSize(); ++i) {
        auto* o = dynamic_cast<TKaObject*>(bundle->GetItem(i));
        if (!o || !o->Section || !o->Section->GroupId || std::strcmp(o->Section->GroupId, "SG_OBJEKTY") != 0)
            continue;
        TKaMethod* m = o->GetMethodCount() > 0 ? o->GetMethod(0) : nullptr;
        if (m && m->InputData.GetDword("IdStavbaLV") == buildingIndex)
            return true;
    }
    return false;
}

const char* const kOtherStructureValues[] = {"Typ", "Název", "Popis", "Poznámka", "IsUsed", "IsKN",
                                             "Množství", "Jednotka", "Jednotková cena", "Reprodukční cena",
                                             "Opotřebení", "Věcná hodnota"};

void TakeOverOtherStructure(TKaDataObject* entry, TKaDataObject* old, bool withNameCode)
{
    if (!old)
        return;
    for (const char* name : kOtherStructureValues)
        CopyItems(entry, old, {name});
    if (withNameCode)
        CopyItems(entry, old, {"NázevCode"});
}

TKaString BuildingNumberText(TKaDataObject* building)
{
    switch (building->GetDword("TypStavbyCode")) {
    case 0: return TKaString("bez čísla");
    case 1: return TKaString("č.e. ") + building->GetString("CP").c_str();
    case 2: return TKaString("č.p. ") + building->GetString("CP").c_str();
    default: return TKaString();
    }
}

void RebuildUnitList(TKaReview* review, const char* path)
{
    TKaDataObject* data = review->GetReviewData();
    SetAside aside(data->GetList(path));
    TKaList* list = data->GetList(path);
    for (TKaDataObject* deed : CountedTitleDeeds(review))
        EachLVItem(deed, "Jednotky", [&](TKaDataObject* unit) {
            if (!unit->GetBool("IsUsed"))
                return;
            auto* entry = TKaDataClassObject::CreateDCO(&DC_QZ_JEDNOTKY_ITEM);
            if (TKaDataObject* old = aside.Find(unit->GetDword("Index")))
                entry->Assign(old);
            entry->SetDword("Index", unit->GetDword("Index"));
            TKaString number = unit->GetString("CisloStavby");
            number += "/";
            number += unit->GetString("CisloJednotky");
            entry->SetString("Číslo", number);
            entry->SetString("CisloStavby", unit->GetString("CisloStavby"));
            entry->SetString("CisloJednotky", unit->GetString("CisloJednotky"));
            entry->SetString("PomocnaIdent", unit->GetString("PomocnaIdent"));
            entry->SetByte("IsPomocnaIdent", unit->GetByte("IsPomocnaIdent"));
            list->Insert(entry);
        });
}

}  // namespace

TKaDataObject* CopyLVEntryByIndex(TKaList* list, std::uint32_t index)
{
    for (unsigned short i = 0; list && i < list->GetSize(); ++i) {
        auto* e = dynamic_cast<TKaDataClassObject*>(list->GetItem(i));
        if (e && e->GetDword("Index") == index) {
            TKaDataClassObject* copy = TKaDataClassObject::CreateDCO(e->GetDataClass());
            copy->Assign(e);
            return copy;
        }
    }
    return nullptr;
}

namespace {

// The deed items the main object may value: the used buildings (units on a
// unit valuation) that were verified or entered by hand. The last one is
// the one a new main object values; whether the given index names a used
// item (verified or not) is reported too.
std::uint32_t LastValuableLVItem(TKaReview* review, std::uint32_t current, bool& currentTaken)
{
    const bool units = IsUnitValuation(TypeOf(review));
    std::uint32_t last = NaN_DWORD;
    currentTaken = false;
    for (TKaDataObject* deed : CountedTitleDeeds(review))
        EachLVItem(deed, units ? "Jednotky" : "Stavby", [&](TKaDataObject* item) {
            const bool ready = item->GetBool("IsValidated") || item->GetBool("IsManual") ||
                               (units && item->GetBool("IsStavbaRozestav"));
            if (!item->GetBool("IsUsed"))
                return;
            // The used item the estimate already values stays its choice
            // whatever its verification, which is not stored: a reopened
            // estimate keeps the building it values.
            if (current != NaN_DWORD && item->GetDword("Index") == current)
                currentTaken = true;
            if (ready)
                last = item->GetDword("Index");
        });
    return last;
}

// The deed item the estimate values: the main object's, or while the cost
// page has not made the main object (or its choice) yet, the one it will
// value. That item is never another structure.
std::uint32_t ValuedLVIndex(TKaReview* review)
{
    const std::uint32_t chosen = MainLVIndex(review);
    if (chosen != NaN_DWORD)
        return chosen;
    bool unused = false;
    return LastValuableLVItem(review, NaN_DWORD, unused);
}

}  // namespace

void UpdateObjectLVBuilding(TKaReview* review)
{
    if (!review)
        return;
    TKaDataObject* main = MainObjectData(review);
    const std::uint32_t current = main ? main->GetDword("IdStavbaLV") : NaN_DWORD;
    bool currentTaken = false;
    const std::uint32_t last = LastValuableLVItem(review, current, currentTaken);
    if (main && (current == NaN_DWORD || !currentTaken))
        main->SetDword("IdStavbaLV", last);
}

void RebuildLandValuationFromLV(TKaReview* review)
{
    if (!review)
        return;
    TKaDataObject* data = review->GetReviewData();
    SetAside aside(data->GetList("Ocenění pozemku.Pozemky"));
    TKaList* list = data->GetList("Ocenění pozemku.Pozemky");
    const std::uint32_t valued = MainLVIndex(review);
    const bool units = IsUnitValuation(TypeOf(review));
    std::uint32_t total = 0;
    for (TKaDataObject* deed : CountedTitleDeeds(review)) {
        // The area's name as the deed holds it; a deed stored without it
        // (its area chosen where the name was not written) is named by the
        // lexicon.
        TKaString areaName;
        bool areaNamed = false;
        EachLVItem(deed, "Pozemky", [&](TKaDataObject* parcel) {
            if (!parcel->GetBool("IsUsed"))
                return;
            if (!areaNamed) {
                areaNamed = true;
                areaName = deed->GetString("KU TXT");
                if (areaName.IsEmpty())
                    areaName = qzview::LexiconNamesOf(review, deed->GetDword("Kód KU")).CadastralArea;
            }
            const std::uint32_t index = parcel->GetDword("Index");
            auto* entry = TKaDataClassObject::CreateDCO(&DC_QZ_POZEMEK);
            entry->SetDword("Index", index);
            entry->SetString("Název", parcel->GetString("DruhPozemku"));
            entry->SetString("Parcelní číslo.Kmen", parcel->GetString("PCKmen"));
            entry->SetString("Parcelní číslo.PozDíl", parcel->GetString("PCPoddeleni"));
            entry->SetDword("CislovaniCode", parcel->GetDword("CislovaniCode"));
            std::uint32_t area = parcel->GetDword("Vymera");
            if (area == NaN_DWORD)
                area = 0;
            entry->SetDouble("Rozloha", static_cast<double>(area));
            total += area;
            const int linked = BuildingOfParcel(review, index);
            if (units) {
                TKaString message;
                if (TKaDataObject* unit = FindLVUnit(review, valued, message)) {
                    if (linked != -1)
                        entry->SetBool("Zastavěno", unit->GetDword("StavbaIdx") == static_cast<std::uint32_t>(linked));
                    entry->SetDword("Podil 1", unit->GetDword("SPodil P1"));
                    entry->SetDword("Podil 2", unit->GetDword("SPodil P2"));
                } else {
                    entry->SetDword("Podil 1", 1);
                    entry->SetDword("Podil 2", 1);
                }
            } else {
                if (linked != -1)
                    entry->SetBool("Zastavěno", static_cast<std::uint32_t>(linked) == valued);
                entry->SetDword("Podil 1", 1);
                entry->SetDword("Podil 2", 1);
            }
            entry->SetDword("Katastrální území", deed->GetDword("KU"));
            entry->SetString("Název kú", areaName);
            if (TKaDataObject* old = aside.Find(index))
                CopyItems(entry, old, {"Jednotková cena", "Jednotková cena B"});
            list->Insert(entry);
        });
        data->SetDouble("Ocenění pozemku.Výměra celkem", static_cast<double>(total));
    }
}

void RebuildObjectsFromLV(TKaReview* review)
{
    if (!review)
        return;
    TKaDataObject* data = review->GetReviewData();
    SetAside aside(data->GetList("Ocenění pozemku.Příslušenství"));
    TKaList* list = data->GetList("Ocenění pozemku.Příslušenství");
    const std::uint32_t valued = ValuedLVIndex(review);
    const unsigned type = TypeOf(review);
    const unsigned group = type / 10;
    const bool units = IsUnitValuation(type);
    const bool land = IsLandValuation(type);
    for (TKaDataObject* deed : CountedTitleDeeds(review)) {
        const TKaString deedName = LVBuildingName(review, deed);
        if (units)
            EachLVItem(deed, "Jednotky", [&](TKaDataObject* unit) {
                const std::uint32_t index = unit->GetDword("Index");
                if (!unit->GetBool("IsUsed") || index == valued)
                    return;
                auto* entry = TKaDataClassObject::CreateDCO(&DC_QZ_PRISLUSENSTVI_ITEM);
                entry->SetBool("IsKN", true);
                entry->SetBool("IsUsed", true);
                entry->SetDword("Index", index);
                entry->SetDword("StavbaIdx", unit->GetDword("StavbaIdx"));
                entry->SetString("IdJedKN", unit->GetString("Id"));
                entry->SetString("CisloStavby", unit->GetString("CisloStavby"));
                entry->SetString("CisloJednotky", unit->GetString("CisloJednotky"));
                TKaString message;
                TKaDataObject* building = FindLVBuilding(review, unit->GetDword("StavbaIdx"), message);
                TKaString ident = "LV ";
                ident += deedName;
                ident += ", ";
                ident += (building ? building : unit)->GetString("CastObce");
                ident += ", jednotka ";
                if (unit->GetBool("IsStavbaRozestav")) {
                    ident += unit->GetString("PomocnaIdent");
                } else {
                    ident += unit->GetString("CisloStavby");
                    ident += "/";
                    ident += unit->GetString("CisloJednotky");
                }
                entry->SetString("Identifikace", ident);
                entry->SetString("Parcelní číslo", LVParcelNumbersOfBuilding(review, unit->GetDword("StavbaIdx")));
                TakeOverOtherStructure(entry, aside.Find(index), false);
                entry->SetDword("DruhOstatniStavby", 3);
                list->Insert(entry);
            });
        EachLVItem(deed, "Stavby", [&](TKaDataObject* building) {
            const std::uint32_t index = building->GetDword("Index");
            if (!building->GetBool("IsUsed") || !(land || index != valued))
                return;
            TKaString message;
            if (group == 15 && ValuedByAnObject(review, index))
                return;
            if ((group == 10 || group == 11) && FindLVUnitOfBuilding(review, index, message))
                return;
            auto* entry = TKaDataClassObject::CreateDCO(&DC_QZ_PRISLUSENSTVI_ITEM);
            entry->SetBool("IsKN", true);
            entry->SetBool("IsUsed", true);
            entry->SetDword("Index", index);
            entry->SetDword("StavbaIdx", index);
            TKaString ident = "LV ";
            ident += deedName;
            ident += ", ";
            ident += building->GetString("CastObce");
            ident += ", ";
            ident += BuildingNumberText(building);
            entry->SetString("Identifikace", ident);
            entry->SetString("Parcelní číslo", LVParcelNumbersOfBuilding(review, index));
            TakeOverOtherStructure(entry, aside.Find(index), true);
            entry->SetDword("DruhOstatniStavby", 1);
            list->Insert(entry);
        });
    }
    // Structures the valuer added by hand follow, in their order.
    TKaList& old = aside.Entries();
    for (unsigned short i = 0; i < old.GetSize();) {
        auto* e = dynamic_cast<TKaDataObject*>(old.GetItem(i));
        if (e && !e->GetBool("IsKN"))
            list->Insert(old.Extract(i));
        else
            ++i;
    }
}

void RebuildUnitTableFromLV(TKaReview* review)
{
    if (!review)
        return;
    const unsigned type = TypeOf(review);
    if (type != 102 && type != 117)
        return;
    TKaDataObject* data = review->GetReviewData();
    if (!data->GetBool("Is Přehled jednotek")) {
        data->GetList("Tabulka jednotek.Jednotky")->Clear(true);
        return;
    }
    RebuildUnitList(review, "Tabulka jednotek.Jednotky");
    if (!data->GetBool("Tabulka jednotek.Jednotky manuálně"))
        RebuildUnitList(review, "Tabulka jednotek.Jednotky B");
}

void RebuildAllFromLV(TKaReview* review)
{
    UpdateObjectLVBuilding(review);
    RebuildLandValuationFromLV(review);
    RebuildObjectsFromLV(review);
    RebuildUnitTableFromLV(review);
}
