// Copy of the title-deed items into the bank estimate.
#include "bank/model/QZLVCopy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZLVReferences.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZOutputViewSteps.h"
#include "bank/model/QZSupport.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "model/Posudek.h"

namespace {

unsigned TypeOf(TKaReview* review) { return review->GetReviewData()->GetWord("Typ nemovitosti"); }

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

// A list rebuilt in place: the rows taken over stay the same objects (a
// page showing the list keeps its lines, and an edit on a line is never
// followed by the line's object going away), new rows are made, and what
// is left over either stays, after the others, or goes. The list is touched
// only when a row comes or goes: the same rows keep the order they have (a
// line the valuer placed stays where it was placed).
class RowArranger {
public:
    explicit RowArranger(TKaList* list) : list_(list)
    {
        for (unsigned short i = 0; list && i < list->GetSize(); ++i) {
            auto* row = dynamic_cast<TKaDataObject*>(list->GetItem(i));
            if (row)
                byIndex_[row->GetDword("Index")].push_back(rows_.size());
            rows_.push_back({row, false});
        }
    }
    RowArranger(const RowArranger&) = delete;
    RowArranger& operator=(const RowArranger&) = delete;
    ~RowArranger()
    {
        for (TKaBasic* made : made_)
            delete made;
    }
    // The first row not taken yet that the test accepts, now taken; none.
    template <class Test>
    TKaDataObject* Take(Test test)
    {
        for (Row& r : rows_)
            if (!r.taken && r.row && test(r.row)) {
                r.taken = true;
                wanted_.push_back(r.row);
                return r.row;
            }
        return nullptr;
    }
    // The first row not taken yet whose "Index" is the index, now taken;
    // none. Found through the rows' indexes as they were at the start.
    TKaDataObject* TakeIndex(std::uint32_t index)
    {
        const auto at = byIndex_.find(index);
        if (at == byIndex_.end())
            return nullptr;
        for (std::size_t k : at->second) {
            Row& r = rows_[k];
            if (!r.taken && r.row->GetDword("Index") == index) {
                r.taken = true;
                wanted_.push_back(r.row);
                return r.row;
            }
        }
        return nullptr;
    }
    // A new row of the class, placed next.
    TKaDataObject* New(TKaDataClass* cls)
    {
        TKaDataClassObject* row = TKaDataClassObject::CreateDCO(cls);
        made_.push_back(row);
        wanted_.push_back(row);
        return row;
    }
    // The rows not taken that the test keeps follow, in their order; the
    // others go. Then the list holds the rows placed.
    template <class Test>
    void Finish(Test keep)
    {
        for (Row& r : rows_)
            if (!r.taken && r.row && keep(r.row)) {
                r.taken = true;
                wanted_.push_back(r.row);
            }
        if (!list_)
            return;
        bool same = made_.empty() && list_->GetSize() == wanted_.size();
        for (const Row& r : rows_)
            same = same && r.taken;
        if (same)
            return;
        for (std::size_t i = 0; i < wanted_.size(); ++i) {
            TKaBasic* row = wanted_[i];
            const unsigned short at = list_->IndexOf(row);
            if (at == static_cast<unsigned short>(i))
                continue;
            if (at != 0xFFFF)
                list_->Extract(at);
            list_->Insert(row, static_cast<unsigned short>(i));
        }
        made_.clear();
        while (list_->GetSize() > wanted_.size())
            delete list_->Extract(static_cast<unsigned short>(list_->GetSize() - 1));
    }

private:
    struct Row {
        TKaDataObject* row;
        bool taken;
    };
    TKaList* list_;
    std::vector<Row> rows_;
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> byIndex_;
    std::vector<TKaBasic*> wanted_;
    std::vector<TKaBasic*> made_;
};

// Whether a valued object of the review's cost section values the building.
bool ValuedByAnObject(TKaReview* review, std::uint32_t buildingIndex)
{
    TKaDataObject& data = *review->GetReviewData();
    if (data.TestData("Objects") != DT_BUNDLE)
        return false;
    TKaList* bundle = data.GetBundle("Objects");
    for (unsigned short i = 0; bundle && i < bundle->GetSize(); ++i) {
        auto* o = dynamic_cast<TKaObject*>(bundle->GetItem(i));
        if (!o || !o->IsOfGroup("SG_OBJEKTY"))
            continue;
        TKaMethod* m = o->GetMethodCount() > 0 ? o->GetMethod(0) : nullptr;
        if (m && m->InputData.GetDword("IdStavbaLV") == buildingIndex)
            return true;
    }
    return false;
}

bool blankText(TKaString text) { return text.Trim().IsEmpty(); }

// A deed unit's number as far as it is known: the auxiliary identification
// of a unit in an unfinished building, else "building/unit", or the one of
// them that is given; "jednotka" before it, nothing when none is given.
TKaString LVUnitNumberText(TKaDataObject* unit)
{
    TKaString number;
    if (unit->GetBool("IsStavbaRozestav")) {
        number = unit->GetString("PomocnaIdent");
    } else {
        const TKaString building = unit->GetString("CisloStavby"), own = unit->GetString("CisloJednotky");
        number = building;
        if (!building.IsEmpty() && !own.IsEmpty())
            number += "/";
        number += own;
    }
    return blankText(number) ? TKaString() : TKaString("jednotka ") + number;
}

// The identification of a deed item among the other structures: "LV " and
// the deed, the part of the municipality and the item's number, each only
// when known, joined by commas.
TKaString LVItemIdentification(const TKaString& deed, const TKaString& part, const TKaString& number)
{
    TKaString text;
    const auto add = [&text](const TKaString& piece) {
        if (blankText(piece))
            return;
        if (!text.IsEmpty())
            text += ", ";
        text += piece;
    };
    add(blankText(deed) ? TKaString() : TKaString("LV ") + deed);
    add(part);
    add(number);
    return text;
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
    RowArranger rows(data->GetList(path));
    for (TKaDataObject* deed : CountedTitleDeeds(review))
        EachLVItem(deed, "Jednotky", [&](TKaDataObject* unit) {
            if (!unit->GetBool("IsUsed"))
                return;
            const std::uint32_t index = unit->GetDword("Index");
            TKaDataObject* entry = rows.TakeIndex(index);
            if (!entry)
                entry = rows.New(&DC_QZ_JEDNOTKY_ITEM);
            SetDwordIfDiffers(entry, "Index", index);
            TKaString number = unit->GetString("CisloStavby");
            number += "/";
            number += unit->GetString("CisloJednotky");
            SetStringIfDiffers(entry, "Číslo", number);
            SetStringIfDiffers(entry, "CisloStavby", unit->GetString("CisloStavby"));
            SetStringIfDiffers(entry, "CisloJednotky", unit->GetString("CisloJednotky"));
            SetStringIfDiffers(entry, "PomocnaIdent", unit->GetString("PomocnaIdent"));
            SetByteIfDiffers(entry, "IsPomocnaIdent", unit->GetByte("IsPomocnaIdent"));
        });
    rows.Finish([](TKaDataObject*) { return false; });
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

// The deed items a cost object may value: the used buildings (units on a
// unit valuation) that were verified or entered by hand. The first and the
// last of them are reported (a new main object values the last, any other
// cost object the first), and whether the given index names a used item
// (verified or not).
struct ValuableLVItems {
    std::uint32_t first = NaN_DWORD;
    std::uint32_t last = NaN_DWORD;
    bool currentTaken = false;
};

ValuableLVItems FindValuableLVItems(TKaReview* review, std::uint32_t current)
{
    const bool units = QZValuedAsUnit(TypeOf(review));
    ValuableLVItems found;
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
                found.currentTaken = true;
            if (ready) {
                if (found.first == NaN_DWORD)
                    found.first = item->GetDword("Index");
                found.last = item->GetDword("Index");
            }
        });
    return found;
}

// Whether a deed of the estimate, counted or not, names the item as used.
bool AnyDeedUsesItem(TKaReview* review, std::uint32_t index)
{
    const bool units = QZValuedAsUnit(TypeOf(review));
    bool found = false;
    for (unsigned short i = 0; !found && i < review->GetPartCount(); ++i)
        if (TKaDataObject* deed = review->GetPart(i)->GetData())
            EachLVItem(deed, units ? "Jednotky" : "Stavby", [&](TKaDataObject* item) {
                if (item->GetBool("IsUsed") && item->GetDword("Index") == index)
                    found = true;
            });
    return found;
}

std::uint32_t LastValuableLVItem(TKaReview* review, std::uint32_t current, bool& currentTaken)
{
    const ValuableLVItems found = FindValuableLVItems(review, current);
    currentTaken = found.currentTaken;
    return found.last;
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
    EachLVValuer(review, [&](bool, unsigned short, unsigned short, TKaObject*, TKaDataObject* in) {
        const std::uint32_t current = in->GetDword("IdStavbaLV");
        const ValuableLVItems found = FindValuableLVItems(review, current);
        if (in == main) {
            if (!found.currentTaken)
                SetDwordIfDiffers(in, "IdStavbaLV", found.last);
        } else if (current == NaN_DWORD || !AnyDeedUsesItem(review, current)) {
            // Another cost object keeps its choice while any deed names it
            // as used (a deed that does not count now may count again).
            SetDwordIfDiffers(in, "IdStavbaLV", found.first);
        }
    });
}

namespace {

bool noIndex(TKaDataObject* row) { return row->GetDword("Index") == NaN_DWORD; }

// The parcel number of a land row: its stem and subdivision, or the text
// it was stored with.
bool sameParcelNumber(TKaDataObject* row, TKaDataObject* parcel)
{
    const TKaString stem = parcel->GetString("PCKmen");
    const TKaString rest = parcel->GetString("PCPoddeleni");
    if (stem.IsEmpty())
        return false;
    const TKaString rowStem = row->GetString("Parcelní číslo.Kmen");
    if (!rowStem.IsEmpty())
        return rowStem == stem && row->GetString("Parcelní číslo.PozDíl") == rest;
    TKaString text = stem;
    if (!rest.IsEmpty()) {
        text += "/";
        text += rest;
    }
    TKaString stored = row->GetString("Parcelní číslo.PC");
    if (stored.Length() > 3 && std::strncmp(stored.c_str(), "st.", 3) == 0)
        stored = TKaString(stored.c_str() + (stored.c_str()[3] == ' ' ? 4 : 3));
    return stored == text;
}

void RebuildLandValuation(TKaReview* review, const TLVDeedIndex& deeds)
{
    TKaDataObject* data = review->GetReviewData();
    RowArranger rows(data->GetList("Ocenění pozemku.Pozemky"));
    const std::uint32_t valued = MainLVIndex(review);
    const bool units = QZValuedAsUnit(TypeOf(review));
    TKaDataObject* valuedUnit = units ? deeds.Unit(valued) : nullptr;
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
            // The parcel's row, or a row stored before rows were bound to
            // the deed's parcels that has its number: what the valuer
            // entered there stays.
            TKaDataObject* entry = rows.TakeIndex(index);
            if (!entry)
                entry = rows.Take([parcel](TKaDataObject* r) { return noIndex(r) && sameParcelNumber(r, parcel); });
            if (!entry)
                entry = rows.New(&DC_QZ_POZEMEK);
            SetDwordIfDiffers(entry, "Index", index);
            SetStringIfDiffers(entry, "Název", parcel->GetString("DruhPozemku"));
            if (!parcel->GetString("PCKmen").IsEmpty() || entry->GetString("Parcelní číslo.Kmen").IsEmpty()) {
                SetStringIfDiffers(entry, "Parcelní číslo.Kmen", parcel->GetString("PCKmen"));
                SetStringIfDiffers(entry, "Parcelní číslo.PozDíl", parcel->GetString("PCPoddeleni"));
            }
            SetDwordIfDiffers(entry, "CislovaniCode", parcel->GetDword("CislovaniCode"));
            std::uint32_t area = parcel->GetDword("Vymera");
            if (area != NaN_DWORD)
                SetDoubleIfDiffers(entry, "Rozloha", static_cast<double>(area));
            else if (std::isnan(entry->GetDouble("Rozloha")))
                SetDoubleIfDiffers(entry, "Rozloha", 0.0);
            const double rowArea = entry->GetDouble("Rozloha");
            total += area != NaN_DWORD ? area : static_cast<std::uint32_t>(rowArea > 0 ? rowArea : 0);
            const int linked = deeds.BuildingOfParcel(index);
            if (units) {
                if (TKaDataObject* unit = valuedUnit) {
                    if (linked != -1)
                        SetBoolIfDiffers(entry, "Zastavěno",
                                         unit->GetDword("StavbaIdx") == static_cast<std::uint32_t>(linked));
                    SetDwordIfDiffers(entry, "Podil 1", unit->GetDword("SPodil P1"));
                    SetDwordIfDiffers(entry, "Podil 2", unit->GetDword("SPodil P2"));
                } else {
                    SetDwordIfDiffers(entry, "Podil 1", 1);
                    SetDwordIfDiffers(entry, "Podil 2", 1);
                }
            } else {
                if (linked != -1)
                    SetBoolIfDiffers(entry, "Zastavěno", static_cast<std::uint32_t>(linked) == valued);
                SetDwordIfDiffers(entry, "Podil 1", 1);
                SetDwordIfDiffers(entry, "Podil 2", 1);
            }
            SetDwordIfDiffers(entry, "Katastrální území", deed->GetDword("KU"));
            SetStringIfDiffers(entry, "Název kú", areaName);
        });
        SetDoubleIfDiffers(data, "Ocenění pozemku.Výměra celkem", static_cast<double>(total));
    }
    // A row of a parcel the deeds no longer use went with the deed's edit;
    // a row no deed's parcel was ever bound to (entered before, or by an
    // import) stays with what the valuer entered into it.
    rows.Finish(noIndex);
}

void RebuildObjects(TKaReview* review, const TLVDeedIndex& deeds)
{
    TKaDataObject* data = review->GetReviewData();
    RowArranger rows(data->GetList("Ocenění pozemku.Příslušenství"));
    const std::uint32_t valued = ValuedLVIndex(review);
    const unsigned type = TypeOf(review);
    const unsigned group = type / 10;
    const bool units = QZValuedAsUnit(type);
    const bool land = IsLandValuation(type);
    // The deed's item's structure, or a new one; what the valuer entered in
    // it stays.
    auto entryOf = [&rows](std::uint32_t index) {
        TKaDataObject* entry = rows.TakeIndex(index);
        if (!entry) {
            entry = rows.New(&DC_QZ_PRISLUSENSTVI_ITEM);
            entry->SetBool("IsKN", true);
            entry->SetBool("IsUsed", true);
        }
        SetDwordIfDiffers(entry, "Index", index);
        return entry;
    };
    for (TKaDataObject* deed : CountedTitleDeeds(review)) {
        const TKaString deedName = LVBuildingName(review, deed);
        if (units)
            EachLVItem(deed, "Jednotky", [&](TKaDataObject* unit) {
                const std::uint32_t index = unit->GetDword("Index");
                if (!unit->GetBool("IsUsed") || index == valued)
                    return;
                TKaDataObject* entry = entryOf(index);
                SetDwordIfDiffers(entry, "StavbaIdx", unit->GetDword("StavbaIdx"));
                SetStringIfDiffers(entry, "IdJedKN", unit->GetString("Id"));
                SetStringIfDiffers(entry, "CisloStavby", unit->GetString("CisloStavby"));
                SetStringIfDiffers(entry, "CisloJednotky", unit->GetString("CisloJednotky"));
                TKaDataObject* building = deeds.Building(unit->GetDword("StavbaIdx"));
                SetStringIfDiffers(entry, "Identifikace",
                                   LVItemIdentification(deedName, (building ? building : unit)->GetString("CastObce"),
                                                        LVUnitNumberText(unit)));
                SetStringIfDiffers(entry, "Parcelní číslo",
                                   deeds.ParcelNumbersOfBuilding(unit->GetDword("StavbaIdx")));
                SetDwordIfDiffers(entry, "DruhOstatniStavby", 3);
            });
        EachLVItem(deed, "Stavby", [&](TKaDataObject* building) {
            const std::uint32_t index = building->GetDword("Index");
            if (!building->GetBool("IsUsed") || !(land || index != valued))
                return;
            if (group == 15 && ValuedByAnObject(review, index))
                return;
            if ((group == 10 || group == 11) && deeds.UnitOfBuilding(index))
                return;
            TKaDataObject* entry = entryOf(index);
            SetDwordIfDiffers(entry, "StavbaIdx", index);
            SetStringIfDiffers(entry, "Identifikace",
                               LVItemIdentification(deedName, building->GetString("CastObce"),
                                                    BuildingNumberText(building)));
            SetStringIfDiffers(entry, "Parcelní číslo", deeds.ParcelNumbersOfBuilding(index));
            SetDwordIfDiffers(entry, "DruhOstatniStavby", 1);
        });
    }
    // Structures the valuer added by hand follow, in their order.
    rows.Finish([](TKaDataObject* r) { return !r->GetBool("IsKN"); });
}

}  // namespace

void RebuildLandValuationFromLV(TKaReview* review)
{
    if (review)
        RebuildLandValuation(review, TLVDeedIndex(review));
}

void RebuildObjectsFromLV(TKaReview* review)
{
    if (review)
        RebuildObjects(review, TLVDeedIndex(review));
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
        if (TKaList* list = data->GetList("Tabulka jednotek.Jednotky"); list && list->GetSize() > 0)
            list->Clear(true);
        return;
    }
    RebuildUnitList(review, "Tabulka jednotek.Jednotky");
    if (!data->GetBool("Tabulka jednotek.Jednotky manuálně"))
        RebuildUnitList(review, "Tabulka jednotek.Jednotky B");
}

namespace {

// The rows of one units table the rebuild would not take over: every row
// without "Is Přehled jednotek", else the rows that are no used deed
// unit's (a second row of one unit's index included).
int RowsWithoutUsedUnit(TKaReview* review, const char* path, bool overview)
{
    TKaList* list = review->GetReviewData()->GetList(path);
    if (!list)
        return 0;
    std::vector<std::uint32_t> used;
    if (overview)
        for (TKaDataObject* deed : CountedTitleDeeds(review))
            EachLVItem(deed, "Jednotky", [&used](TKaDataObject* unit) {
                if (unit->GetBool("IsUsed"))
                    used.push_back(unit->GetDword("Index"));
            });
    int dropped = 0;
    for (unsigned short i = 0; i < list->GetSize(); ++i) {
        auto* row = dynamic_cast<TKaDataObject*>(list->GetItem(i));
        if (!row)
            continue;
        const auto at = std::find(used.begin(), used.end(), row->GetDword("Index"));
        if (at == used.end())
            ++dropped;
        else
            used.erase(at);
    }
    return dropped;
}

}  // namespace

namespace {

TUnitRowsDropped unitRowsDropped(TKaReview* review, unsigned type, bool overview)
{
    TUnitRowsDropped dropped;
    if (!review || (type != 102 && type != 117))
        return dropped;
    TKaDataObject* data = review->GetReviewData();
    dropped.Current = RowsWithoutUsedUnit(review, "Tabulka jednotek.Jednotky", overview);
    if (overview && !data->GetBool("Tabulka jednotek.Jednotky manuálně"))
        dropped.Future = RowsWithoutUsedUnit(review, "Tabulka jednotek.Jednotky B", true);
    return dropped;
}

}  // namespace

TUnitRowsDropped UnitRowsDroppedByType(TKaReview* review, unsigned type)
{
    return unitRowsDropped(review, type, review && review->GetReviewData()->GetBool("Is Přehled jednotek"));
}

TUnitRowsDropped UnitRowsDroppedByOverview(TKaReview* review, bool overview)
{
    return review ? unitRowsDropped(review, TypeOf(review), overview) : TUnitRowsDropped();
}

void RebuildAllFromLV(TKaReview* review)
{
    UpdateObjectLVBuilding(review);
    if (review) {
        // The deeds stay as they are while their copies are rebuilt: one
        // index of their items serves both.
        const TLVDeedIndex deeds(review);
        RebuildLandValuation(review, deeds);
        RebuildObjects(review, deeds);
    }
    RebuildUnitTableFromLV(review);
}
