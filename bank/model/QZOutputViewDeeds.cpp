// The title-deed, parcel, building and unit steps of the bank estimate's
// output view.
#include <cmath>
#include <cstring>
#include <set>

#include "Kalix/core/Kaexpression.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZIdentificationCheck.h"
#include "bank/model/QZOutputView.h"
#include "bank/model/QZOutputViewSteps.h"
#include "bank/model/QZSupport.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "methods/BuildingElements.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"

namespace qzview {

// Answers from the cache in the context and calls BuildingOfParcel just on the first request for a
// parcel. LandTotals and BuildingLists ask for the same parcels again for each building and each
// other structure, so the lookup is paid once per parcel. The links between parcels and buildings
// must not change while one context is in use, since a stored answer is never refreshed.
int LinkedBuilding(Context& c, std::uint32_t parcelIndex)
{
    const auto found = c.parcelBuilding.find(parcelIndex);
    if (found != c.parcelBuilding.end())
        return found->second;
    // The answer is stored as it comes, a negative one too, so a parcel without a building is not
    // searched for again. Callers must test for a value of 0 or more before they cast it to an
    // unsigned index.
    const int building = BuildingOfParcel(c.review, parcelIndex);
    c.parcelBuilding.emplace(parcelIndex, building);
    return building;
}

namespace {

// A null object reads as kDwordNone, so the tests for a certain code in parcelNumber and ownerLine
// need no null check of their own.
std::uint32_t dw(TKaDataObject* o, const char* path) { return o ? o->GetDword(path) : kDwordNone; }

// Title, name and surname joined by blanks.
TKaString personName(TKaDataObject* address)
{
    TKaString out;
    for (const char* item : {"Titul pred", "Jmeno", "Prijmeni"}) {
        const TKaString part = Str(address, item);
        // Empty parts are passed over before the blank is added, so a missing title gives "Name
        // Surname" without a leading blank, and an address with no part filled gives an empty
        // text.
        if (part.IsEmpty())
            continue;
        if (!out.IsEmpty())
            out += ' ';
        out += part;
    }
    return out;
}

// The parcel's number: "st." (building plots), the stem, "/" and the
// subdivision; `blank` puts a blank after "st.".
TKaString parcelNumber(TKaDataObject* parcel, bool blank)
{
    // With code 1, stem 12 and subdivision 3 the result is "st. 12/3" when `blank` is set and
    // "st.12/3" when it is not. Without a subdivision the slash is left out too. DeedTexts uses
    // the form with the blank, LandTotals the one without.
    TKaString out;
    if (dw(parcel, "CislovaniCode") == 1)
        out += blank ? "st. " : "st.";
    out += Str(parcel, "PCKmen");
    const TKaString sub = Str(parcel, "PCPoddeleni");
    if (!sub.IsEmpty()) {
        out += '/';
        out += sub;
    }
    return out;
}

// The owner line of the estimate's owner lists.
TKaString ownerLine(TKaDataObject* owner)
{
    TKaString out;
    // Code 2 is the kind that DeedTexts flags as "SJM" on the owner rows; the two places must keep
    // the same code.
    if (dw(owner, "TypVlastnictviCode") == 2)
        out += "SJM ";
    out += Str(owner, "Nazev");
    const TKaString address = Str(owner, "Adresa");
    // An address made of nothing but its separators is treated like an empty one, otherwise the
    // line would show a row of commas between the name and the share.
    if (!address.IsEmpty() && address != ",  ") {
        out += ", ";
        out += address;
    }
    // The share closes the line whether or not an address was printed: name N, address A and a
    // share of 1 and 2 give "N, A, 1 / 2", and without the address "N, 1 / 2".
    out += ", ";
    out += Decimal(dw(owner, "Podil 1"));
    out += " / ";
    out += Decimal(dw(owner, "Podil 2"));
    return out;
}

// Adds one row per owner of the deed behind whatever the list already holds. It does not empty the
// list, so DeedTexts has to do that before the first call, or a second run would double the
// owners.
void appendOwnerLines(TKaDataObject* est, const char* listPath, TKaDataObject* deed)
{
    TKaList* list = ListOf(est, listPath);
    if (!list)
        return;
    for (TKaDataObject* owner : Rows(deed, "Vlastnici"))
        AppendNew(list, &DC_QZ_VLASTNIK)->SetString("Text", ownerLine(owner));
}

// A linear search that hands back the row itself, not a copy, so what a caller writes through the
// pointer lands in the deed. The first row with the index wins; null means the deed has none.
TKaDataObject* findByIndex(TKaDataObject* deed, const char* list, std::uint32_t index)
{
    for (TKaDataObject* row : Rows(deed, list))
        if (row->GetDword("Index") == index)
            return row;
    return nullptr;
}

// The building of the index on the visited deeds, with its deed's position.
TKaDataObject* findBuilding(Context& c, std::uint32_t index, int* deedPos = nullptr)
{
    for (std::size_t d = 0; d < c.deeds.size(); ++d)
        if (TKaDataObject* b = findByIndex(c.deeds[d], "Stavby", index)) {
            // The position is written on a hit and left alone on a miss. Callers therefore start
            // it at -1 and can tell "not found" from deed 0.
            if (deedPos)
                *deedPos = static_cast<int>(d);
            return b;
        }
    return nullptr;
}

// Works like findBuilding, over the units: deeds are searched in the order of c.deeds and
// `deedPos` changes just when a unit is found.
TKaDataObject* findUnit(Context& c, std::uint32_t index, int* deedPos = nullptr)
{
    for (std::size_t d = 0; d < c.deeds.size(); ++d)
        if (TKaDataObject* u = findByIndex(c.deeds[d], "Jednotky", index)) {
            if (deedPos)
                *deedPos = static_cast<int>(d);
            return u;
        }
    return nullptr;
}

// The table ends at an entry with a null text. An unknown code gives an empty text, which
// DeedTexts takes as a sign to keep the kind already copied from the deed.
TKaString buildingKindName(std::uint32_t code)
{
    for (const LVCodeItem* e = LVBuildingKindTable(); e && e->Text; ++e)
        if (e->Code == code)
            return TKaString(e->Text);
    return TKaString();
}

// The identification of a deed unit.
TKaString unitIdent(TKaDataObject* unit)
{
    // The byte works the other way round from its name: 0 selects the auxiliary identification. A
    // unit in an unfinished building uses it as well, whatever the byte says. Otherwise building
    // 120 and unit 7 give "120/7".
    if (unit->GetByte("IsPomocnaIdent") == 0 || unit->GetBool("IsStavbaRozestav"))
        return Str(unit, "PomocnaIdent");
    return Str(unit, "CisloStavby") + "/" + Str(unit, "CisloJednotky");
}

// Looks the names up by the cadastral code and spreads them over two objects: the place names go
// to the estimate, the status of the municipality to the view. The caller has already ruled out
// kDwordNone.
void writeLocation(Context& c, std::uint32_t code)
{
    const LexiconNames names = LexiconNamesOf(c.review, code);
    c.est->SetString("Obec txt", names.Municipality);
    c.est->SetString("Okres txt", names.District);
    c.est->SetString("Kraj txt", names.Region);
    c.est->SetString("Katastrální území txt", names.CadastralArea);
    c.view->SetString("Typ obce txt", names.Status);
}

}  // namespace

// Copies the deeds into the estimate with their texts filled in, then finds the deeds of the
// valued unit, building and land and takes the owners, street and place from them. It leaves
// landValued, unitDeed, buildingDeed, landDeed and landStepRan in the context. The blocks build on
// each other: the unit gives the building, the building gives the parcel, and the parcel gives the
// deed of the land.
void DeedTexts(Context& c)
{
    TKaDataObject* est = c.est;
    // Both owner lists are filled by appending further down, so they have to be empty before the
    // first deed is looked at.
    Emptied(est, "Vlastníci stavby");
    Emptied(est, "Vlastníci pozemku");
    TKaList* copies = Emptied(est, "Listy vlastnictví");
    int withBuildings = 0, withParcels = 0, units = 0;
    for (TKaDataObject* deed : c.deeds) {
        // The texts and flags of this loop go into the copy; the visited deed is just read. A deed
        // that cannot be copied is skipped whole, and so is missing from the counts that decide on
        // the full report.
        TKaDataObject* copy = AppendCopy(copies, deed);
        if (!copy)
            continue;
        const std::uint32_t ku = deed->GetDword("Kód KU");
        const LexiconNames names = LexiconNamesOf(c.review, ku);
        // When the code leads to no valid place, the texts that came with the copied deed stay as
        // they are instead of being blanked.
        if (names.Valid) {
            copy->SetString("Region txt", names.Region);
            copy->SetString("Okres txt", names.District);
            copy->SetString("Obec txt", names.Municipality);
            copy->SetString("KU TXT", names.CadastralArea);
        }
        for (TKaDataObject* owner : Rows(copy, "Vlastnici")) {
            // At most one of the three flags is true: codes 0, 1 and 2 each raise their own, any
            // other code leaves all three false.
            const std::uint32_t kind = owner->GetDword("TypVlastnictviCode");
            owner->SetBool("FO", kind == 0);
            owner->SetBool("PO", kind == 1);
            owner->SetBool("SJM", kind == 2);
            owner->SetString("Vlastnik txt", personName(Sub(owner, "Vlastnik")));
            owner->SetString("Vlastnik2 txt", personName(Sub(owner, "Vlastnik 2")));
        }
        for (TKaDataObject* parcel : Rows(copy, "Pozemky")) {
            parcel->SetString("Parcelní číslo", parcelNumber(parcel, true));
            // One parcel marked as used on any copied deed is enough. The step for the valued unit
            // below prints land shares according to this flag, so the loop over the deeds has to
            // be finished before it.
            if (parcel->GetBool("IsUsed"))
                c.landValued = true;
        }
        for (TKaDataObject* building : Rows(copy, "Stavby")) {
            const TKaString kind = buildingKindName(building->GetDword("TypStavbyCode"));
            if (!kind.IsEmpty())
                building->SetString("TypStavby", kind);
            // A negative answer means the building is linked to no parcel. The text is written in
            // that case too, as an empty one, so a number carried over with the copy cannot stay
            // behind.
            const int parcelIdx = ParcelOfBuilding(c.review, building->GetDword("Index"));
            TKaString onParcel;
            if (parcelIdx >= 0)
                if (TKaDataObject* parcel = FindLVParcel(c.review, static_cast<std::uint32_t>(parcelIdx)))
                    onParcel = parcelNumber(parcel, true);
            building->SetString("NaPozemkuPC", onParcel);
        }
        for (TKaDataObject* unit : Rows(copy, "Jednotky")) {
            // The unit's share of the common parts, as the deed states it.
            const std::uint32_t share = unit->GetDword("SPodil 1"), whole = unit->GetDword("SPodil 2");
            // Both halves of the share must be present and not zero: 45 and 1000 give "45/1000",
            // while 0 and 1000 give an empty text.
            unit->SetString("Podil", share != kDwordNone && share != 0 && whole != kDwordNone && whole != 0
                                         ? Decimal(share) + "/" + Decimal(whole)
                                         : TKaString());
            int at = -1;
            // The search goes through all visited deeds, because a unit's building can stand on a
            // deed other than the unit's own. `at` then supplies the name of the building's deed.
            // If no building is found, the copied "Stavba" text is kept.
            TKaDataObject* building = findBuilding(c, unit->GetDword("StavbaIdx"), &at);
            if (!building)
                continue;
            TKaString text = Str(building, "CastObce");
            if (!text.IsEmpty())
                text += ", ";
            // For part X, code 2, number 15 and a building on deed 100 the finished text is "X,
            // č.p. 15, LV 100". With code 0 there is no number to print, so the words "bez čísla"
            // take its place.
            switch (building->GetDword("TypStavbyCode")) {
            case 0: text += "bez čísla"; break;
            case 1: text += "č.e. " + Str(building, "CP"); break;
            case 2: text += "č.p. " + Str(building, "CP"); break;
            default: break;
            }
            text += ", LV ";
            text += Str(c.deeds[static_cast<std::size_t>(at)], "Název");
            unit->SetString("Stavba", text);
        }
        // Deeds without owners do not count towards the full report. The first two sums count
        // deeds that hold at least one building or parcel (a true test adds 1), the third counts
        // the units themselves.
        if (!Rows(deed, "Vlastnici").empty()) {
            withBuildings += !Rows(deed, "Stavby").empty();
            withParcels += !Rows(deed, "Pozemky").empty();
            units += static_cast<int>(Rows(deed, "Jednotky").size());
        }
    }
    // One deed with owners and two units is already enough for the full report (units is 2),
    // whereas one deed with several buildings is not (withBuildings is 1).
    const bool full = withBuildings > 1 || units > 1 || withParcels > 1;
    c.view->SetBool("IsFullLVReport", full);
    c.view->SetBool("IsLVSimpleJednotka", c.IsUnit() && !c.multiLV);

    TKaString lv;
    for (TKaDataObject* deed : c.deeds)
        JoinComma(lv, Str(deed, "Název"));
    est->SetString("LV", lv);
    // Starts from the first deed, so there is a place even when neither the valued unit nor the
    // valued building is found. With no deeds it stays kDwordNone and the last block of the method
    // writes nothing.
    std::uint32_t location = c.deeds.empty() ? kDwordNone : c.deeds.front()->GetDword("Kód KU");
    // The valued unit's building becomes the valued building below.
    std::uint32_t valued = c.valued;

    // The valued unit.
    if (c.IsUnit()) {
        if (est->GetBool("Is Přehled jednotek")) {
            TKaString numbers;
            // Just the first deed that has units is used: setting c.unitDeed ends the loop. This
            // relies on c.unitDeed being negative on entry. The number text is written again after
            // each unit, so the last write holds the whole joined list.
            for (std::size_t d = 0; d < c.deeds.size() && c.unitDeed < 0; ++d) {
                const auto list = Rows(c.deeds[d], "Jednotky");
                if (list.empty())
                    continue;
                for (TKaDataObject* unit : list) {
                    JoinComma(numbers, unitIdent(unit));
                    est->SetString("Číslo jednotky", numbers);
                }
                c.unitDeed = static_cast<int>(d);
            }
        } else {
            int at = -1;
            if (TKaDataObject* unit = findUnit(c, c.valued, &at)) {
                c.unitDeed = at;
                // The same test as in unitIdent. A unit known by its auxiliary identification has
                // its printed shares blanked in the view, but the share in the estimate is still
                // set below.
                const bool auxiliary = unit->GetByte("IsPomocnaIdent") == 0 || unit->GetBool("IsStavbaRozestav");
                if (auxiliary) {
                    for (const char* item : {"Spodil1txt", "Spodil2txt", "SpodilP1txt", "SpodilP2txt"})
                        c.view->SetString(item, "");
                } else {
                    c.view->SetString("Spodil1txt", Decimal(unit->GetDword("SPodil 1")));
                    c.view->SetString("Spodil2txt", Decimal(unit->GetDword("SPodil 2")));
                    // The land shares are printed just when some parcel is valued. Otherwise they
                    // are written as empty texts, which also clears the values of an earlier run
                    // in a view that is used again.
                    c.view->SetString("SpodilP1txt", c.landValued ? Decimal(unit->GetDword("SPodil P1")) : "");
                    c.view->SetString("SpodilP2txt", c.landValued ? Decimal(unit->GetDword("SPodil P2")) : "");
                }
                est->SetString("Číslo jednotky", unitIdent(unit));
                est->SetDword("SPodíl.Podil 1", unit->GetDword("SPodil 1"));
                est->SetDword("SPodíl.Podil 2", unit->GetDword("SPodil 2"));
                est->SetBool("Podíl na budově", true);
                // This is a first answer. LandTotals takes the flag back when no parcel is valued,
                // and then reads it to judge the land rows, so it has to run after this method.
                est->SetBool("Podíl na pozemku", unit->GetBool("SPodil dtto"));
                // From here the search for the valued building uses the unit's building. Without
                // this step the unit's own index would be looked up among the buildings.
                valued = unit->GetDword("StavbaIdx");
            }
        }
        // Applies to both ways of finding the unit's deed, the overview and the single unit. The
        // owners of the unit's deed are listed as the owners of the building.
        if (c.unitDeed >= 0) {
            TKaDataObject* deed = c.deeds[static_cast<std::size_t>(c.unitDeed)];
            location = deed->GetDword("Kód KU");
            est->SetString("ČO", Str(deed, "ČO"));
            est->SetString("Ulice", Str(deed, "Ulice"));
            appendOwnerLines(est, "Vlastníci stavby", deed);
        }
    }

    // The valued building.
    int parcelOfBuilding = -1;
    int at = -1;
    if (TKaDataObject* building = findBuilding(c, valued, &at)) {
        c.buildingDeed = at;
        est->SetString("Část obce", Str(building, "CastObce"));
        parcelOfBuilding = ParcelOfBuilding(c.review, building->GetDword("Index"));
        // For a unit the place and owners were already taken from its own deed. The building adds
        // just its part of the municipality, its deed position and its parcel; writing owners here
        // as well would list a second set.
        if (!c.IsUnit()) {
            TKaDataObject* deed = c.deeds[static_cast<std::size_t>(at)];
            location = deed->GetDword("Kód KU");
            est->SetString("ČO", Str(deed, "ČO"));
            est->SetString("Ulice", Str(deed, "Ulice"));
            appendOwnerLines(est, "Vlastníci stavby", deed);
        }
    }

    // The land.
    if (parcelOfBuilding >= 0 || c.IsLand()) {
        // Noted even if no deed with the parcel turns up, because the choice of the street below
        // asks whether this step ran, not whether it succeeded.
        c.landStepRan = true;
        // The first deed that lists the building's parcel becomes the deed of the land. The loop
        // is not entered without a parcel, which can happen for a land estimate.
        for (std::size_t d = 0; d < c.deeds.size() && parcelOfBuilding >= 0; ++d)
            if (findByIndex(c.deeds[d], "Pozemky", static_cast<std::uint32_t>(parcelOfBuilding))) {
                c.landDeed = static_cast<int>(d);
                break;
            }
        // A land estimate with no deed found through a building takes the first deed. Other
        // estimates keep -1 and get no owners of the land.
        if (c.landDeed < 0 && c.IsLand() && !c.deeds.empty())
            c.landDeed = 0;
        if (c.landDeed >= 0)
            appendOwnerLines(est, "Vlastníci pozemku", c.deeds[static_cast<std::size_t>(c.landDeed)]);
    }

    // The single owner lines cannot stand for several deeds or units, so what was gathered above
    // is dropped again. The deed positions found on the way are kept and still decide the address
    // below.
    if (full) {
        Emptied(est, "Vlastníci stavby");
        Emptied(est, "Vlastníci pozemku");
    }

    if (location != kDwordNone) {
        writeLocation(c, location);
        // The house number and street written earlier are replaced here, from the deed of the land
        // if the land step ran, otherwise from the building's deed, and from the first deed if
        // neither is known. For a unit on deed 1 whose building's parcel is on deed 0, the street
        // comes from deed 0, while the place names still follow the code of deed 1.
        int source = c.landStepRan ? c.landDeed : c.buildingDeed;
        if (source < 0 && !c.landStepRan)
            source = c.buildingDeed;
        if (source < 0)
            source = c.deeds.empty() ? -1 : 0;
        if (source >= 0) {
            est->SetString("ČO", Str(c.deeds[static_cast<std::size_t>(source)], "ČO"));
            est->SetString("Ulice", Str(c.deeds[static_cast<std::size_t>(source)], "Ulice"));
        }
    }
}

// Writes two parcel lists, those under the related building and those that are valued, and then
// the area, average prices and totals of the land valuation. It reads the land share flag that
// DeedTexts set for a unit, so it belongs after that method.
void LandTotals(Context& c)
{
    TKaDataObject* est = c.est;
    // A parcel is linked to a building and not to a unit, so for a unit the comparison needs the
    // index of its building. If the unit is not found, the valued index itself stays in use.
    std::uint32_t related = c.valued;
    if (c.IsUnit())
        if (TKaDataObject* unit = findUnit(c, c.valued))
            related = unit->GetDword("StavbaIdx");
    TKaString buildingParcels, valuedParcels;
    for (TKaDataObject* deed : c.deeds)
        for (TKaDataObject* parcel : Rows(deed, "Pozemky")) {
            const TKaString number = parcel->GetByte("IsPomocnaIdent") == 0 ? Str(parcel, "PomocnaIdent")
                                                                            : parcelNumber(parcel, false);
            const int linked = LinkedBuilding(c, parcel->GetDword("Index"));
            // The test for 0 or more comes before the cast: a negative "no building" would turn
            // into a huge unsigned index. The test for kDwordNone keeps an estimate without a
            // valued building from matching anything.
            if (related != kDwordNone && linked >= 0 && static_cast<std::uint32_t>(linked) == related)
                JoinComma(buildingParcels, number);
            if (parcel->GetBool("IsUsed"))
                JoinComma(valuedParcels, number);
        }
    est->SetString("Pozemky PČ", valuedParcels);
    c.view->SetString("Seznam pozemků", buildingParcels);
    // Has to come before `unitShare` is read below. A share of land makes no sense when no parcel
    // is valued, and the flag would make land rows without prices count as valid.
    if (valuedParcels.IsEmpty())
        est->SetBool("Podíl na pozemku", false);
    est->SetByte("Stavby na pozemku", buildingParcels.IsEmpty() ? 0 : 1);

    TKaDataObject* land = Sub(est, "Ocenění pozemku");
    // Without a land valuation the parcel lists above are still written, but the flag for land
    // prices in the view is not touched.
    if (!land)
        return;
    double area = 0.0, sum = 0.0, sumB = 0.0;
    bool priced = false;
    const bool unitShare = c.IsUnit() && est->GetBool("Podíl na pozemku");
    for (TKaDataObject* item : Rows(land, "Pozemky")) {
        TKaString pc = Str(item, "Parcelní číslo.Kmen");
        const TKaString rest = Str(item, "Parcelní číslo.PozDíl");
        if (!rest.IsEmpty())
            pc += "/" + rest;
        item->SetString("Parcelní číslo.PC", pc);
        const double price = item->GetDouble("Jednotková cena");
        const double priceB = item->GetDouble("Jednotková cena B");
        // A row counts if it has at least one of the two prices. A unit that shares the land
        // accepts rows without a price as well, so that their area is still added up.
        bool valid = !(std::isnan(price) && std::isnan(priceB)) || unitShare;
        if (valid) {
            // A missing area counts as 0, so one unfilled row does not turn the sums into NaN. The
            // two prices are summed apart, each just from rows that state it, over the common
            // area.
            const double a = Or0(item->GetDouble("Rozloha"));
            area += a;
            if (!std::isnan(price))
                sum += price * a;
            if (!std::isnan(priceB))
                sumB += priceB * a;
            if (!std::isnan(price) || !std::isnan(priceB))
                priced = true;
        }
        // Tested after the sums on purpose of order: a row without a parcel stem is marked as not
        // valid, but its area and price are already in the totals.
        if (Str(item, "Parcelní číslo.Kmen").IsEmpty())
            valid = false;
        item->SetBool("IsValid", valid);
    }
    // The land's table is one of prices: a flat's land, held in the flat's
    // share without prices of its own, prints none.
    c.view->SetBool("Is ceny pozemků", priced);
    // The unit price is the average weighted by area: 100 at 2000 and 300 at 1000 give 500000 /
    // 400 = 1250. The lower limit on the area keeps the division away from zero.
    if (area > 0.01 && priced) {
        land->SetDouble("Jednotková cena", RoundInt(sum / area));
        land->SetDouble("Jednotková cena B", RoundInt(sumB / area));
    } else {
        land->SetDouble("Výměra celkem", NaN());
        land->SetDouble("Jednotková cena", NaN());
        land->SetDouble("Jednotková cena B", NaN());
    }
    // Follows the branch above because that one blanks the area together with the prices. Land
    // held in a unit's share thus keeps its total area while its unit prices stay NaN.
    if (area > 0.01)
        land->SetDouble("Výměra celkem", area);
    // A sum of exactly zero is stored as NaN, so a land without prices has no total instead of a
    // total of 0.
    land->SetDouble("Celková cena", sum == 0.0 ? NaN() : sum);
    land->SetDouble("Celková cena B", sumB == 0.0 ? NaN() : sumB);
    TKaString others;
    for (TKaDataObject* item : Rows(land, "Příslušenství"))
        if (item->GetBool("IsKN"))
            JoinComma(others, Str(item, "Identifikace"));
    land->SetString("Příslušenství txt", others);
}

// Finds the building through the review's own lookups rather than through the visited deeds. For a
// unit it first steps from the unit to its building. The error texts of both lookups are not
// passed on.
void HouseNumber(Context& c)
{
    std::uint32_t index = c.valued;
    if (c.IsUnit()) {
        TKaString error;
        if (TKaDataObject* unit = FindLVUnit(c.review, index, error))
            index = unit->GetDword("StavbaIdx");
    }
    // Cleared before the search, so a building that is not found leaves an empty number and not
    // the one of an earlier run.
    c.est->SetString("ČP", "");
    TKaString error;
    if (TKaDataObject* building = FindLVBuilding(c.review, index, error)) {
        c.est->SetString("ČP", LVBuildingHouseNumberText(c.review, building));
        const std::uint32_t code = building->GetDword("TypStavbyCode");
        // The codes match those in DeedTexts, where 1 prints "č.e." and 2 prints "č.p.". Here they
        // become 1 and 0. For any other code the byte keeps its former value.
        if (code == 1)
            c.est->SetByte("Typ ČPČE", 1);
        else if (code == 2)
            c.est->SetByte("Typ ČPČE", 0);
    }
}

// Gives the deeds and parcels the running numbers by which the XML records refer to each other,
// and builds both lists. The numbers are also written back into the visited deeds (IdxLV,
// LVIdxStavba, LVIdxPozemek). BuildingLists reads them from there, so this method has to run
// before it.
void DeedIndexLists(Context& c)
{
    // When a unit is valued from a single deed, that deed names the deeds of the building and of
    // the land. These get list entries of their own though they are not among the visited deeds.
    const bool split = !c.multiLV && c.IsUnit();
    TKaList* deeds = Emptied(c.est, "ListyVlastnictvi");
    std::uint32_t n = 1;
    for (TKaDataObject* deed : c.deeds) {
        const std::uint32_t own = n;
        if (TKaDataObject* copy = AppendCopy(deeds, deed))
            copy->SetDword("Idx", own);
        // Gives the rows the number of the deed they were read from. In the split case the
        // buildings and parcels may be renumbered below, so this has to come first.
        for (const char* list : {"Pozemky", "Stavby", "Jednotky"})
            for (TKaDataObject* row : Rows(deed, list))
                row->SetDword("IdxLV", own);
        if (split) {
            const TKaString name = Str(deed, "Název");
            const TKaString buildingDeed = Str(deed, "LVStavba");
            const TKaString landDeed = Str(deed, "LVPozemek");
            deed->SetDword("LVIdxStavba", n);
            std::uint32_t buildingIdx = own;
            // A building on another deed gets the next number and an entry that is a copy of the
            // unit's deed under the other name and id. With names 100 for the unit, 200 for the
            // building and 300 for the land, the numbers are 1, 2 and 3, and the next visited deed
            // gets 4.
            if (buildingDeed != name) {
                ++n;
                buildingIdx = n;
                deed->SetDword("LVIdxStavba", n);
                if (TKaDataObject* copy = AppendCopy(deeds, deed)) {
                    copy->SetDword("Idx", n);
                    copy->SetString("IdKN", Str(deed, "IdLVStavba"));
                    copy->SetString("Název", buildingDeed);
                }
                for (TKaDataObject* row : Rows(deed, "Stavby"))
                    row->SetDword("IdxLV", n);
            }
            // The land takes a new number just when its deed is neither the unit's nor the
            // building's. With unit 100 and building 200, land on 100 gets 1 and land on 200 gets
            // 2, so no deed is entered twice.
            if (landDeed == name) {
                deed->SetDword("LVIdxPozemek", own);
            } else if (landDeed == buildingDeed) {
                deed->SetDword("LVIdxPozemek", buildingIdx);
            } else {
                ++n;
                deed->SetDword("LVIdxPozemek", n);
                if (TKaDataObject* copy = AppendCopy(deeds, deed)) {
                    copy->SetDword("Idx", n);
                    copy->SetString("IdKN", Str(deed, "IdLVPozemek"));
                    copy->SetString("Název", landDeed);
                }
                for (TKaDataObject* row : Rows(deed, "Pozemky"))
                    row->SetDword("IdxLV", n);
            }
        }
        ++n;
    }

    TKaList* parcels = Emptied(c.est, "Pozemky");
    TKaDataObject* land = Sub(c.est, "Ocenění pozemku");
    // The deed number starts again for this second pass. Without a split it rises by one per deed,
    // as in the first pass, so both passes agree; with a split it is read from the deed, where the
    // first pass left it.
    n = 1;
    std::uint32_t m = 1;
    for (TKaDataObject* deed : c.deeds) {
        if (split)
            n = deed->GetDword("LVIdxPozemek");
        for (TKaDataObject* parcel : Rows(deed, "Pozemky")) {
            TKaDataObject* copy = AppendCopy(parcels, parcel);
            if (!copy)
                continue;
            // A number running over the parcels of all deeds. The buildings and other structures
            // refer to a parcel by this Idx, not by its Index. It goes up just when a copy was
            // stored, so there are no gaps.
            copy->SetDword("Idx", m);
            copy->SetDword("IdxLV", n);
            copy->SetDword("Kód KU", deed->GetDword("Kód KU"));
            // A parcel that was not entered by hand is always marked with 1, which means its
            // regular number and not the auxiliary one.
            if (!parcel->GetBool("IsManual"))
                copy->SetByte("IsPomocnaIdent", 1);
            // The prices come from the row of the land valuation with the same Index. A parcel
            // that is not in the valuation keeps NaN for both, and so is listed without a price.
            double price = NaN(), priceB = NaN();
            for (TKaDataObject* item : Rows(land, "Pozemky"))
                if (item->GetDword("Index") == parcel->GetDword("Index")) {
                    price = item->GetDouble("Jednotková cena");
                    priceB = item->GetDouble("Jednotková cena B");
                    break;
                }
            copy->SetDouble("CenaS", price);
            copy->SetDouble("CenaB", priceB);
            ++m;
        }
        ++n;
    }
}

// Adds up the three area lists of a unit and sets their totals and average prices, then sets two
// small texts used by estimates of any kind: the separator of the land's name and the name of the
// unit type.
void UnitAreas(Context& c)
{
    TKaDataObject* est = c.est;
    if (c.IsUnit()) {
        // Each entry ties a list of rows to the two items its results go to, so one loop serves
        // the units, balconies and accessories. The order matters: the flags at the end pick the
        // entries by position.
        struct Sum {
            const char* list;
            const char* total;
            const char* price;
            double area = 0.0, cost = 0.0;
            bool missing = false;
        };
        Sum sums[3] = {{"Ocenění.Plocha", "Ocenění.Plocha J celkem", "Ocenění.Jednotková cena"},
                       {"Ocenění.Plocha B", "Ocenění.Plocha B celkem", "Ocenění.Jednotková cena balkonů"},
                       {"Ocenění.Plocha T", "Ocenění.Plocha T celkem", "Ocenění.Jednotková cena příslušenství"}};
        double allArea = 0.0, allCost = 0.0;
        for (Sum& s : sums) {
            for (TKaDataObject* row : Rows(est, s.list)) {
                // Just an entry stored as an expression is evaluated. Anything else counts as
                // missing, the same as an expression whose result is not finite.
                const double a = row->TestData("Plocha") == DT_EXPRESSION ? row->GetExpression("Plocha").Evaluate()
                                                                          : NaN();
                if (!std::isfinite(a)) {
                    s.missing = true;
                    continue;
                }
                s.area += a;
                // A row without a price adds its area but no cost, so it lowers the average. For
                // 60 at 50000 and 20 at 30000 the cost is 3600000 over 80, which gives 45000.
                s.cost += Or0(row->GetDouble("JCena")) * a;
            }
            // An empty list, or one that adds up to almost nothing, gets NaN for both results and
            // is never used as a divisor.
            const bool some = std::fabs(s.area) > 0.01;
            est->SetDouble(s.total, some ? s.area : NaN());
            est->SetDouble(s.price, some ? RoundInt(s.cost / s.area) : NaN());
            allArea += s.area;
            allCost += s.cost;
        }
        const bool some = std::fabs(allArea) > 0.01;
        est->SetDouble("Ocenění.Plocha celkem", some ? allArea : NaN());
        // The overall price is worked out from the unrounded sums of the three lists, not from
        // their rounded averages.
        est->SetDouble("Ocenění.Jednotková cena celkem", some ? RoundInt(allCost / allArea) : NaN());
        // The flag is just raised here. With one row or none it stays as the view already has it.
        if (Rows(est, "Ocenění.Plocha").size() > 1)
            c.view->SetBool("IsPlochyPrehled", true);
        // An area entry without a value is reported by the identification check.
        QZUnitAreaFlags& flags = UnitAreaFlags();
        // The flags are shared beyond this run and are joined by "or", so this step can raise one
        // but never clears it.
        flags.MissingUnitArea = flags.MissingUnitArea || sums[0].missing;
        flags.MissingBalconyArea = flags.MissingBalconyArea || sums[1].missing;
        flags.MissingAccessoryArea = flags.MissingAccessoryArea || sums[2].missing;
    }
    TKaDataObject* land = Sub(est, "Ocenění pozemku");
    if (land) {
        // The type is tested before the rich text is fetched. An item of another type counts as
        // having no description.
        TKaRichTextStorage* description =
            land->TestData("Popis pozemku") == DT_RICH_TEXT ? land->GetRichText("Popis pozemku") : nullptr;
        // The separator belongs between the name and the description, so it is a comma just when
        // both are there. Otherwise it is written as an empty text, which removes one left by an
        // earlier run.
        const bool both = !Str(land, "Název").IsEmpty() && description && !description->IsEmpty();
        land->SetString("Separator", both ? ", " : "");
    }
    if (c.group == 10)
        est->SetString("Typ jednotky txt", "byt");
    else if (c.group == 11)
        est->SetString("Typ jednotky txt", "nebyt. prostor");
    // Comes last so that a set of units overrides the name chosen by the group. An estimate that
    // fits none of the three tests keeps the text it has.
    if (c.IsSetOfUnits())
        est->SetString("Typ jednotky txt", "soubor jednotek");
}

namespace {

// A count where 0 stands for none.
std::uint32_t countOrNone(std::uint32_t v) { return v == 0 ? static_cast<std::uint32_t>(-1) : v; }
std::uint32_t wordCount(std::uint16_t v) { return static_cast<std::uint32_t>(WordToInt(v)); }

// The room records of the source list, the areas written back.
void addRooms(TKaDataObject* record, TKaList* rooms)
{
    TKaList* target = ListOf(record, "Mistnosti");
    for (TKaDataObject* room : Rows(rooms)) {
        const double area = room->TestData("Plocha") == DT_EXPRESSION ? room->GetExpression("Plocha").Evaluate()
                                                                       : NaN();
        // Written into the source room before the copy is made, because the copy takes the number
        // along. Rooms whose kind has no code for the bank get the number too, but are not passed
        // on to the record.
        room->SetDouble("Plocha numeric", area);
        std::size_t at = 0;
        const BookCodeItem* kind = FindBookCodeByValue(room->GetByte("Typ_vymery"), RoomKindsTable(), at);
        if (!kind || !kind->P1 || !*kind->P1 || !target)
            continue;
        if (TKaDataObject* copy = AppendCopy(target, room))
            copy->SetBookCode("Typ_vymery_code", TKaString(kind->P1));
    }
}

// The area rows of a building's floors: the rooms of each floor, and for a
// floor that lists no rooms (an imported house's floors carry only their
// usable area) one row of the floor's usable area as the cost page shows
// it, under the floor's name, of a kind counted whole: a living area above
// ground, a cellar within the house below it. So the bank gets the area the
// valuer sees and that prices the comparison.
void addFloorAreas(TKaDataObject* record, TKaDataObject* method)
{
    for (TKaDataObject* floor : Rows(method, "Podlazi")) {
        TKaList* rooms = ListOf(floor, "Jednotky");
        if (rooms && rooms->GetSize() > 0) {
            addRooms(record, rooms);
            continue;
        }
        // The area is used just when it is stored as a plain number. NaN and anything up to 0.005
        // count as no area, so such a floor adds no row.
        const double usable = floor->TestData("UPlocha") == DT_DOUBLE ? floor->GetDouble("UPlocha") : NaN();
        TKaList* target = ListOf(record, "Mistnosti");
        if (!target || std::isnan(usable) || usable <= 0.005)
            continue;
        // The kind is given as a key of the room table, 9 for floor type 2 and 4 for the rest, and
        // then turned into the bank's code. A floor without rooms and with a usable area of 82.5
        // thus becomes one row of 82.5.
        const unsigned char kindKey = floor->GetByte("Typ") == 2 ? 9 : 4;
        std::size_t at = 0;
        const BookCodeItem* kind = FindBookCodeByValue(kindKey, RoomKindsTable(), at);
        if (!kind || !kind->P1 || !*kind->P1)
            continue;
        TKaDataObject* row = AppendNew(target, &DC_JEDNOTKA);
        if (!row)
            continue;
        row->SetString("Nazev", Str(floor, "Nazev"));
        row->SetByte("Typ_vymery", kindKey);
        row->SetDouble("Plocha numeric", usable);
        row->SetBookCode("Typ_vymery_code", TKaString(kind->P1));
    }
}

// Turns the low five bits into one reference row each, with the bit's position as the Id: a value
// of 18 (bits 1 and 4) gives rows with Id 1 and 4. kDwordNone means nothing was chosen and adds no
// row.
void addReconstructions(TKaDataObject* record, std::uint32_t bits)
{
    TKaList* list = ListOf(record, "DilciRekonstrukce");
    for (std::uint32_t b = 0; b < 5 && list; ++b)
        if (bits != kDwordNone && BitIsSet(bits, b))
            AppendNew(list, &DC_QZ_KREF)->SetDword("Id", b);
}

// The identification of a deed unit copied into a unit record.
void unitIdentification(TKaDataObject* record, TKaDataObject* unit)
{
    record->SetDword("IdxLV", unit->GetDword("IdxLV"));
    record->SetString("IdJedKN", Str(unit, "Id"));
    record->SetString("IdBudKN", Str(unit, "IdStavba"));
    record->SetString("CisloStavby", Str(unit, "CisloStavby"));
    record->SetString("CisloJednotky", Str(unit, "CisloJednotky"));
    record->SetDword("Podil 1", unit->GetDword("SPodil 1"));
    record->SetDword("Podil 2", unit->GetDword("SPodil 2"));
    record->SetDword("Podil P1", unit->GetDword("SPodil P1"));
    record->SetDword("Podil P2", unit->GetDword("SPodil P2"));
    record->SetDword("ZpusobVyuzitiCode", unit->GetDword("ZpusobVyuzitiCode"));
    record->SetString("PomocnaIdent", Str(unit, "PomocnaIdent"));
    // Three writes in a fixed order, the last one wins: the deed's own byte, then 1 for a unit not
    // entered by hand, then 0 for a unit in an unfinished building. The 0 selects the auxiliary
    // identification, as unitIdent reads it.
    record->SetByte("IsPomocnaIdent", unit->GetByte("IsPomocnaIdent"));
    record->SetBool("Ocenovano", true);
    if (!unit->GetBool("IsManual"))
        record->SetByte("IsPomocnaIdent", 1);
    if (unit->GetBool("IsStavbaRozestav"))
        record->SetByte("IsPomocnaIdent", 0);
}

// Reads the leading digits of the text, so "1985/2001" gives 1985. An empty text, or one that does
// not start with a number, gives kDwordNone instead of the year 0.
std::uint32_t yearOf(TKaDataObject* data)
{
    const TKaString year = Str(data, "Opotrebeni.Rok");
    char* end = nullptr;
    const unsigned long v = std::strtoul(year.c_str(), &end, 10);
    return year.IsEmpty() || end == year.c_str() ? kDwordNone : static_cast<std::uint32_t>(v);
}

}  // namespace

// Builds a record for each building the estimate is about, with its units, rooms and parcels, and
// then the list of other structures. The identification comes from the deeds, the technical data
// from the cost method, and the units of a set from the table of units. It needs the numbers given
// by DeedIndexLists.
void BuildingLists(Context& c)
{
    TKaDataObject* est = c.est;
    // The kind of estimate decides which cost data is read: 1, 2 and 3 use the present state, 4
    // and 5 the future one. For any other code there is no state and no method data, and the
    // records carry just what the deeds and defaults give.
    const std::uint32_t stateCode = est->GetDword("Typ stavby");
    const char* state = nullptr;
    bool future = false;
    switch (stateCode) {
    case 1:
    case 3: state = "s"; break;
    case 2: state = "b"; break;
    case 4:
    case 5:
        state = "b";
        future = true;
        break;
    default: break;
    }
    TKaDataObject* method = state ? c.review->FindObjectMethodData("SG_OBJEKTY", future) : nullptr;
    TKaDataObject* bundle =
        state ? c.review->FindObjectDataInBundle("SG_OBJEKTY", future ? "ObjectsF" : "Objects") : nullptr;
    const TKaString description = PlainOf(bundle, "Description");

    TKaString message;
    int unitDeedNumber = 0;
    TKaDataObject* valuedUnit = nullptr;
    // Looked up for a single unit and left null for a set of units. It stays null also when there
    // is no current object or the deed has no such unit, and the choice of buildings below allows
    // for that.
    if (c.IsUnit() && !c.IsSetOfUnits() && c.current)
        valuedUnit = FindTitleDeedUnit(c.review, c.current->GetDword("IdStavbaLV"), message, unitDeedNumber);

    // Collected over all visited deeds before the buildings are walked, since the units of a
    // building may be listed on another deed.
    std::set<std::uint32_t> buildingsWithUnits;
    for (TKaDataObject* d : c.deeds)
        for (TKaDataObject* u : Rows(d, "Jednotky"))
            buildingsWithUnits.insert(u->GetDword("StavbaIdx"));
    TKaList* buildings = Emptied(est, "Budovy");
    TKaList* xmlParcels = ListOf(est, "Pozemky");
    const auto unitRows = Rows(est, "Tabulka jednotek.Jednotky");
    std::uint32_t k = 1, n = 1;
    for (TKaDataObject* deed : c.deeds) {
        // In the split case the buildings belong to the number that DeedIndexLists stored for
        // their own deed. Otherwise `n` simply counts the visited deeds, as it does there.
        if (!c.multiLV && c.IsUnit())
            n = deed->GetDword("LVIdxStavba");
        TKaString rememberedId;
        // Keeps the first id of a deed found among the building rows. It is used after the loop,
        // when the deed itself carries none.
        for (TKaDataObject* b : Rows(deed, "Stavby"))
            if (rememberedId.IsEmpty())
                rememberedId = Str(b, "IdLV");
        for (TKaDataObject* building : Rows(deed, "Stavby")) {
            const std::uint32_t index = building->GetDword("Index");
            bool take;
            if (!c.IsUnit()) {
                // Three rules for taking a building: the valued one itself, any building with a
                // unit on the deeds for a set of units, or the building of the valued unit. If the
                // single unit was not found, each building on the deeds is taken.
                take = index == c.valued;
            } else if (c.IsSetOfUnits()) {
                take = buildingsWithUnits.count(index) > 0;
            } else {
                take = !valuedUnit || valuedUnit->GetDword("StavbaIdx") == index;
            }
            if (!take)
                continue;
            TKaDataObject* record = AppendCopy(buildings, building);
            if (!record)
                continue;
            record->SetDword("Idx", k);
            record->SetDword("IdxLV", n);
            if (!building->GetBool("IsManual"))
                record->SetByte("IsPomocnaIdent", 1);
            TKaDataObject* m = state ? method : nullptr;
            if (state)
                record->SetString("TypStavu", state);
            const std::uint32_t year = m ? yearOf(m) : kDwordNone;
            if (m) {
                record->SetDword("RokKolaudace", year);
                record->SetByte("TypRadBudovy", m->GetByte("AdditionalQZ.Typ budovy"));
                record->SetBookCode("TechnickyStav", Str(m, "AdditionalQZ.Stav stavby"));
                // A set of units takes the wear of the building as a whole, other estimates the
                // wear worked out by the cost method. For a single unit this value is replaced
                // further down.
                record->SetDouble("Opotrebeni", c.IsSetOfUnits() ? m->GetDouble("AdditionalQZ.Opotřebení budovy")
                                                                 : m->GetDouble("Opotrebeni.Opotrebeni"));
                record->SetDouble("Rozestavenost", m->GetDouble("Rozestavenost"));
                record->SetWord("PodlaziPP", m->GetWord("AdditionalQZ.Počet PP podlaží"));
                record->SetWord("PodlaziNP", m->GetWord("AdditionalQZ.Počet NP podlaží"));
            }
            // Both counts start as "none", so a kind of estimate that is not handled below does
            // not pass on numbers that came with the copy.
            record->SetDword("PocetBytJed", static_cast<std::uint32_t>(-1));
            record->SetDword("PocetNebytJed", static_cast<std::uint32_t>(-1));
            if (m) {
                // The type is asked before the group. Types 11 and 12 read the number of flats
                // from the item meant for them, and type 11 leaves the count of other units at
                // "none". countOrNone turns a 0 into "none" as well.
                if (c.type == 11) {
                    record->SetDword("PocetBytJed", countOrNone(m->GetDword("AdditionalQZ.Počet bytových jednotek RD")));
                } else if (c.type == 12) {
                    record->SetDword("PocetBytJed", countOrNone(m->GetDword("AdditionalQZ.Počet bytových jednotek RD")));
                    record->SetDword("PocetNebytJed", countOrNone(m->GetDword("AdditionalQZ.Počet nebytových jednotek")));
                } else if ((c.group >= 2 && c.group <= 8) || c.group == 12) {
                    record->SetDword("PocetBytJed", countOrNone(m->GetDword("AdditionalQZ.Počet bytových jednotek")));
                    record->SetDword("PocetNebytJed", countOrNone(m->GetDword("AdditionalQZ.Počet nebytových jednotek")));
                }
            }
            record->SetWord("PocetSekci", kWordNone);
            if (m) {
                record->SetString("Zavady", PlainOf(m, "AdditionalQZ.Závady stavby"));
                record->SetBookCode("Konstrukce", Str(m, "AdditionalQZ.Typ konstrukce kód"));
                record->SetString("PopisKonstrukce", Str(m, "AdditionalQZ.Popis konstrukce"));
                record->SetString("PopisTypJed", Str(m, "AdditionalQZ.Dispozice jednotek"));
            }
            if (state)
                record->SetString("Poznamka", description);
            if (m) {
                record->SetDword("RokCelkRekon", m->GetDword("AdditionalQZ.Rekonstrukce stavby rok"));
                record->SetDword("RokDilciRekon", m->GetDword("AdditionalQZ.Dílčí rekonstrukce rok"));
            }
            Emptied(record, "DilciRekonstrukce");
            // Bit 0 of the kinds lets the list of partial reconstructions in. Without it the list
            // stays empty even if single parts are still ticked in the method data.
            if (m && BitIsSet(m->GetDword("AdditionalQZ.Druh rekonstrukce"), 0))
                addReconstructions(record, m->GetDword("AdditionalQZ.Rekonstrukce stavby"));

            TKaList* units = Emptied(record, "Jednotky");
            Emptied(record, "Mistnosti");
            if (c.IsUnit()) {
                record->SetDword("TypBudovy", 0);
                if (m)
                    record->SetByte("TypRadBudovy", m->GetByte("AdditionalQZ.Typ budovy"));
                if (c.IsSetOfUnits()) {
                    // Rows of the unit table and units on the deeds are paired by position, as
                    // neither holds the other's key here. The counter starts again for each
                    // building and walks all units of all deeds.
                    std::size_t row = 0;
                    for (TKaDataObject* d : c.deeds) {
                        for (TKaDataObject* unit : Rows(d, "Jednotky")) {
                            if (row >= unitRows.size())
                                break;
                            // The counter moves on before the building is compared. With units of
                            // buildings 5, 7 and 5, building 5 gets rows 0 and 2; if units of
                            // other buildings were skipped first, it would wrongly get rows 0 and
                            // 1.
                            TKaDataObject* r = unitRows[row++];
                            if (unit->GetDword("StavbaIdx") != index || !units)
                                continue;
                            TKaDataObject* u = AppendNew(units, &DC_QZ_LVJEDN);
                            unitIdentification(u, unit);
                            u->SetDword("Orientace", r->GetDword("Orientace kód"));
                            u->SetBookCode("Vytapeni", Str(r, "Vytápění kód"));
                            u->SetDouble("ObvCenaStav", r->GetDouble("Cena jednotky"));
                            u->SetDouble("ObvCenaBud", NaN());
                            u->SetDouble("NabyvCena", NaN());
                            addRooms(u, ListOf(r, "Jednotky"));
                            u->SetDouble("JednCenaZP", r->GetDouble("JC jednotka"));
                            u->SetDouble("Predzahradka vymera", r->GetDouble("Predzahradka vymera"));
                            u->SetDouble("Predzahradka cena", r->GetDouble("Predzahradka cena"));
                            u->SetDword("PocetGarazi", countOrNone(wordCount(r->GetWord("Počet stání"))));
                            const double garage = r->GetDouble("Cena garáže");
                            // NaN must be caught first, as casting it to an integer is undefined.
                            // The price is cut to whole units, so 150000.75 gives 150000. The step
                            // through a signed 64-bit value keeps the cast defined for a negative
                            // price too.
                            u->SetDword("CenaGarazi", std::isnan(garage) ? static_cast<std::uint32_t>(-1)
                                                                         : static_cast<std::uint32_t>(
                                                                               static_cast<std::int64_t>(garage)));
                            u->SetDword("CisloPodlazi",
                                        static_cast<std::uint32_t>(ByteToInt(r->GetByte("Podlaží kód"))));
                            u->SetBookCode("TechnickyStav", Str(r, "Stav jednotky"));
                            u->SetDouble("Opotrebeni", r->GetDouble("Opotrebeni.Opotrebeni"));
                            u->SetString("PopisTypJed", Str(r, "Dispozice jednotek"));
                            const std::uint32_t layout = r->GetDword("Typ bytu kód");
                            SetFlatLayoutCounts(layout, u, nullptr, '1');
                            // Code 15 is the layout "jiný", whose name says nothing about the
                            // numbers of rooms. The call above gets no method data for a set of
                            // units, so the counts are taken from the table row here.
                            if (layout == 15) {
                                // The row's own counts of a flat of another layout.
                                u->SetDword("PocetPokoju", wordCount(r->GetWord("Počet místností")));
                                u->SetDword("PocetKuchyni", wordCount(r->GetWord("Počet kuchyní")));
                                u->SetDword("KuchynKout", r->GetBool("Kuchyňský kout") ? 1 : 0);
                            }
                            u->SetString("PopisDispozice", description);
                            const std::uint32_t kinds = r->GetDword("Druh rekonstrukce");
                            // Bit 1 stands for a complete reconstruction and bit 0 for a partial
                            // one. The row has a single year, which goes to one of the two items
                            // while the other is set to "none". If both bits are set, the partial
                            // one is written last and stands.
                            if (kinds != kDwordNone && BitIsSet(kinds, 1)) {
                                u->SetDword("RokCelkRekon", r->GetDword("Rekonstrukce jednotky rok"));
                                u->SetDword("RokDilciRekon", static_cast<std::uint32_t>(-1));
                            }
                            if (kinds != kDwordNone && BitIsSet(kinds, 0)) {
                                u->SetDword("RokCelkRekon", static_cast<std::uint32_t>(-1));
                                u->SetDword("RokDilciRekon", r->GetDword("Rekonstrukce jednotky rok"));
                                u->SetString("PopisRekon", Str(r, "Popis dílčí rekonstrukce"));
                                addReconstructions(u, r->GetDword("Rekonstrukce jednotky"));
                            }
                        }
                    }
                } else if (m) {
                    // For a single unit the cost method describes the unit, so the building's
                    // wear, year, counts and note are now replaced by the items kept for the
                    // building. The unit's own year and wear go into its record below.
                    record->SetDouble("Opotrebeni", m->GetDouble("AdditionalQZ.Opotřebení budovy"));
                    const std::uint16_t built = m->GetWord("AdditionalQZ.Rok kolaudace budovy");
                    // A word and a dword have different values for "none". Widening the word as it
                    // is would make its "none" look like a year.
                    record->SetDword("RokKolaudace", built == kWordNone ? kDwordNone : built);
                    record->SetDword("PocetBytJed", countOrNone(m->GetDword("AdditionalQZ.Počet bytových jednotek")));
                    record->SetDword("PocetNebytJed",
                                     countOrNone(m->GetDword("AdditionalQZ.Počet nebytových jednotek")));
                    const std::uint16_t sections = m->GetWord("AdditionalQZ.Počet sekcí");
                    record->SetWord("PocetSekci", sections == 0 ? kWordNone : sections);
                    record->SetString("Poznamka", Str(m, "AdditionalQZ.Popis budovy"));
                    if (valuedUnit && units) {
                        TKaDataObject* u = AppendNew(units, &DC_QZ_LVJEDN);
                        unitIdentification(u, valuedUnit);
                        u->SetDword("RokKolaudace", year);
                        u->SetDword("Orientace", m->GetDword("AdditionalQZ.Orientace kód"));
                        u->SetBookCode("Vytapeni", Str(m, "AdditionalQZ.Vytápění kód"));
                        // The unit is what the estimate values: its usual price
                        // is the one the recapitulation states for the present
                        // state (the cost page of a flat keeps no price of the
                        // unit, and a flat valued by comparison has none there).
                        u->SetDouble("ObvCenaStav", est->GetDouble("Rekapitulace.Obvyklá cena stávající"));
                        u->SetDouble("ObvCenaBud", NaN());
                        u->SetDouble("NabyvCena", NaN());
                        addRooms(u, ListOf(m, "Jednotky"));
                        u->SetDouble("JednCenaZP", est->GetDouble("Rekapitulace.JCZP Jednotkova cena"));
                        u->SetDouble("Predzahradka vymera", m->GetDouble("Predzahradka vymera"));
                        u->SetDouble("Predzahradka cena", m->GetDouble("Predzahradka cena"));
                        u->SetDword("PocetGarazi", countOrNone(wordCount(m->GetWord("Počet stání"))));
                        const double garage = m->GetDouble("Cena garáže");
                        u->SetDword("CenaGarazi", std::isnan(garage) ? static_cast<std::uint32_t>(-1)
                                                                     : static_cast<std::uint32_t>(
                                                                           static_cast<std::int64_t>(garage)));
                        u->SetDword("CisloPodlazi",
                                    static_cast<std::uint32_t>(ByteToInt(m->GetByte("AdditionalQZ.Podlaží"))));
                        u->SetBookCode("TechnickyStav", Str(m, "AdditionalQZ.Stav jednotky"));
                        u->SetDouble("Opotrebeni", m->GetDouble("Opotrebeni.Opotrebeni"));
                        u->SetString("PopisTypJed", Str(m, "AdditionalQZ.Dispozice jednotek"));
                        SetFlatLayoutCounts(m->GetDword("AdditionalQZ.Typ bytu kód"), u, m, '1');
                        u->SetString("PopisDispozice", description);
                        // Unlike a row of a unit set, the method data keeps a year for each kind
                        // of reconstruction, so both are copied. Just the description and the list
                        // of parts depend on bit 0.
                        u->SetDword("RokCelkRekon", m->GetDword("AdditionalQZ.Rekonstrukce jednotky rok"));
                        u->SetDword("RokDilciRekon", m->GetDword("AdditionalQZ.Dílčí rekonstrukce jednotky rok"));
                        const std::uint32_t kinds = m->GetDword("AdditionalQZ.Druh rekonstrukce J");
                        if (kinds != kDwordNone && BitIsSet(kinds, 0)) {
                            u->SetString("PopisRekon", Str(m, "AdditionalQZ.Popis dílčí rekonstrukce"));
                            addReconstructions(u, m->GetDword("AdditionalQZ.Rekonstrukce jednotky"));
                        }
                    }
                }
            } else if (m) {
                // Units have written 0 here; a building of group 1 gets 1 and any other building
                // 2.
                record->SetDword("TypBudovy", c.group == 1 ? 1 : 2);
                record->SetDouble("JednCena", m->GetDouble("Jedn_cena"));
                record->SetDouble("ObestProstor", m->GetDouble("AdditionalQZ.OP celkem"));
                record->SetDouble("PodilByt", m->GetDouble("AdditionalQZ.Podíl bytových jednotek"));
                record->SetDouble("PodilNebyt", m->GetDouble("AdditionalQZ.Podíl nebytových jednotek"));
                addFloorAreas(record, m);
                record->SetDouble("JednCenaZP", est->GetDouble("Rekapitulace.JCZP Jednotkova cena"));
                record->SetDouble("ZastPlocha1NP", m->GetDouble("AdditionalQZ.ZP celkem"));
                record->SetDouble("PlochaObyt", m->GetDouble("AdditionalQZ.Plocha bytových jednotek"));
                record->SetDouble("PlochaNebyt", m->GetDouble("AdditionalQZ.Plocha nebytových jednotek"));
                record->SetDouble("UzitnaPlocha", m->GetDouble("AdditionalQZ.UP celkem"));
                record->SetDword("PocetGarazi", countOrNone(wordCount(m->GetWord("Počet stání"))));
                record->SetByte("TypRadBudovy", m->GetByte("AdditionalQZ.Typ budovy"));
                record->SetBookCode("Vytapeni", Str(m, "AdditionalQZ.Vytápění kód"));
                const std::uint32_t flats = m->GetDword("AdditionalQZ.Počet bytových jednotek RD");
                struct Flat {
                    const char* layout;
                    char letter;
                    bool present;
                };
                // The first flat is always recorded, the second from a count of two, the third for
                // a count of three. A count of 2 gives records for '1' and '2'. kDwordNone has to
                // be excluded by hand before the comparison with 2, because it is a marker and not
                // a number.
                const Flat list[3] = {{"AdditionalQZ.Typ bytu1 kód", '1', true},
                                      {"AdditionalQZ.Typ bytu2 kód", '2', flats != kDwordNone && flats >= 2},
                                      {"AdditionalQZ.Typ bytu3 kód", '3', flats == 3}};
                for (const Flat& f : list) {
                    if (!f.present || !units)
                        continue;
                    TKaDataObject* u = AppendNew(units, &DC_QZ_LVJEDN);
                    SetFlatLayoutCounts(m->GetDword(f.layout), u, m, f.letter);
                }
            }
            // The copied row may have brought a list along, so it is emptied before the references
            // are added.
            Emptied(record, "Pozemky");
            TKaList* parcelRefs = ListOf(record, "Pozemky");
            for (TKaDataObject* p : Rows(xmlParcels)) {
                // The parcels are matched by their Index, which the copies in the estimate kept
                // from the deeds, while the reference stores their Idx. Both come from
                // DeedIndexLists.
                const int linked = LinkedBuilding(c, p->GetDword("Index"));
                if (linked >= 0 && static_cast<std::uint32_t>(linked) == index && parcelRefs)
                    AppendNew(parcelRefs, &DC_QZ_KREF)->SetDword("Id", p->GetDword("Idx"));
            }
            ++k;
        }
        // Written into the visited deed itself, and just when it has no id yet, so an id that is
        // already there is never replaced.
        if (Str(deed, "IdKN").IsEmpty())
            deed->SetString("IdKN", rememberedId);
        ++n;
    }

    // Other structures.
    TKaList* others = Emptied(est, "OstatniStavby");
    TKaDataObject* land = Sub(est, "Ocenění pozemku");
    for (TKaDataObject* item : Rows(land, "Příslušenství")) {
        TKaDataObject* copy = AppendCopy(others, item);
        if (!copy)
            continue;
        copy->SetBool("IsUsed", true);
        std::uint32_t searched = item->GetDword("Index");
        // A structure that is not in the land register has nothing to look up on the deeds. It
        // gets kind 0 and keeps the identification copied from the item.
        if (!item->GetBool("IsKN")) {
            copy->SetDword("DruhOstatniStavby", 0);
        } else {
            // For kind 3 the item's Index is that of a unit, so the building has to be searched by
            // StavbaIdx. For other kinds the Index is the building's own.
            const bool unitKind = item->GetDword("DruhOstatniStavby") == 3;
            if (unitKind)
                searched = item->GetDword("StavbaIdx");
            for (TKaDataObject* deed : c.deeds) {
                TKaDataObject* building = findByIndex(deed, "Stavby", searched);
                if (!building)
                    continue;
                copy->SetDword("IdxLV", building->GetDword("IdxLV"));
                copy->SetString("CP", Str(building, "CP"));
                copy->SetString("Id", Str(building, "Id"));
                copy->SetString("IdParcela", Str(building, "IdParcela"));
                copy->SetDword("TypStavbyCode", building->GetDword("TypStavbyCode"));
                copy->SetDword("CastObceCode", building->GetDword("CastObceCode"));
                // The deed's byte counts just for a building entered by hand; one taken over
                // otherwise is marked with 1.
                copy->SetByte("IsPomocnaIdent", building->GetBool("IsManual") ? building->GetByte("IsPomocnaIdent")
                                                                              : 1);
                copy->SetString("PomocnaIdent", Str(building, "PomocnaIdent"));
                copy->SetDword("ZpusobVyuzitiCode", building->GetDword("ZpusobVyuzitiCode"));
                copy->SetByte("TypRadBudovy", item->GetByte("TypRadBudovy"));
                // The building's data was written first and is partly replaced here: the deed
                // number and the auxiliary identification now mean the unit, and those of the
                // building move to items of their own. The unit is searched on the same deed as
                // the building.
                if (unitKind)
                    if (TKaDataObject* unit = findByIndex(deed, "Jednotky", item->GetDword("Index"))) {
                        copy->SetDword("IdxLV", unit->GetDword("IdxLV"));
                        copy->SetString("IdJedKN", Str(unit, "Id"));
                        copy->SetString("CisloStavby", Str(unit, "CisloStavby"));
                        copy->SetString("CisloJednotky", Str(unit, "CisloJednotky"));
                        copy->SetDword("Podil 1", unit->GetDword("SPodil 1"));
                        copy->SetDword("Podil 2", unit->GetDword("SPodil 2"));
                        copy->SetDword("Podil P1", unit->GetDword("SPodil P1"));
                        copy->SetDword("Podil P2", unit->GetDword("SPodil P2"));
                        copy->SetByte("IsPomocnaIdent", unit->GetByte("IsPomocnaIdent"));
                        copy->SetString("PomocnaIdent", Str(unit, "PomocnaIdent"));
                        copy->SetDword("ZpusobVyuzitiCodeJedn", unit->GetDword("ZpusobVyuzitiCode"));
                        int at = -1;
                        // The building is found again from the unit's own StavbaIdx, over all
                        // visited deeds, and its data replaces what the item's StavbaIdx led to.
                        if (TKaDataObject* own = findBuilding(c, unit->GetDword("StavbaIdx"), &at)) {
                            copy->SetDword("IdxLV2Budova", own->GetDword("IdxLV"));
                            copy->SetByte("IsPomocnaIdentBudova", own->GetByte("IsPomocnaIdent"));
                            copy->SetString("PomocnaIdentBudova", Str(own, "PomocnaIdent"));
                            copy->SetDword("CastObceCode", own->GetDword("CastObceCode"));
                            copy->SetDword("ZpusobVyuzitiCode", own->GetDword("ZpusobVyuzitiCode"));
                            copy->SetString("CP", Str(own, "CP"));
                            copy->SetString("Id", Str(own, "Id"));
                            copy->SetString("IdParcela", Str(own, "IdParcela"));
                            copy->SetDword("TypStavbyCode", own->GetDword("TypStavbyCode"));
                        } else {
                            // Without a building the values are set to "none", so the fields
                            // filled above from the item's building are not taken for the unit's.
                            copy->SetByte("IsPomocnaIdentBudova", 255);
                            copy->SetString("PomocnaIdentBudova", "");
                            copy->SetDword("CastObceCode", static_cast<std::uint32_t>(-1));
                            copy->SetDword("ZpusobVyuzitiCode", static_cast<std::uint32_t>(-1));
                        }
                        // Same order as in unitIdentification: first 1 for a unit not entered by
                        // hand, then 0 for an unfinished building, which has the last word.
                        if (!unit->GetBool("IsManual"))
                            copy->SetByte("IsPomocnaIdent", 1);
                        if (unit->GetBool("IsStavbaRozestav"))
                            copy->SetByte("IsPomocnaIdent", 0);
                    }
                // The first deed with the building decides; later deeds that list the same index
                // are not looked at.
                break;
            }
        }
        // `searched` is a building index by now, also for a unit, so a garage or other unit kept
        // as an accessory refers to the parcels under its building. The parcels come from the
        // estimate's list, whose Idx is what the reference holds.
        TKaList* refs = Emptied(copy, "Pozemky");
        for (TKaDataObject* p : Rows(xmlParcels)) {
            const int linked = LinkedBuilding(c, p->GetDword("Index"));
            if (linked >= 0 && static_cast<std::uint32_t>(linked) == searched && refs)
                AppendNew(refs, &DC_QZ_KREF)->SetDword("Id", p->GetDword("Idx"));
        }
    }
}

}  // namespace qzview
