/*
 * Values property by its income: yearly incomes less yearly costs, raised to a minimum share of
 * the incomes if they fall below it, capitalised at the rate of the chosen kind and scaled by the
 * ownership share. CheckIncomeAdmin reports findings, and CalcIncomeAdmin computes the price and
 * fills the record and the report. From decree index 8 on, costs are itemised and may draw on land
 * valued elsewhere in the same alternative and on nested structures in "Seznam"; before it they
 * are a flat rate plus land rent. Calculated cost bases are written back into the input, where
 * later steps read them. Variants register at static initialisation, descriptors on request.
 */
#include "methods/VynosovaMetoda.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kalist.h"
#include "methods/BudovyRamce.h"
#include "methods/BuildingElements.h"
#include "methods/BytyVBudovach.h"
#include "methods/MethodData.h"
#include "methods/OwnershipShare.h"
#include "methods/Pozemky.h"
#include "methods/PriceIndex.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"

using methods::IsZeroOrNone;
using methods::ListOf;
using methods::QuotedName;
using methods::NoneDouble;
using methods::Row;
using methods::RowCount;

namespace {

// One income row, used both for let space and for space valued at usual rents. The sums here read
// "Hodnota" alone; area and unit price are not multiplied again.
DataItem DC_VYNOS_ITEM_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Hodnota", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"JPC", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"PC", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Take", DT_BOOL, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

// "Oceneni" steers the calculation: 1 adds the usual incomes and half a point to the rate, 2
// leaves out the cost of the owner's land. With "Is auto poz" or "Is auto stavba" set, the
// calculation may overwrite the matching price and area items, so they do not always hold what the
// user typed.
DataItem DC_VYNOSOVA_items[] = {
    {"Vynosy", DT_LIST, &DC_VYNOS_ITEM, 0, 0, 1, nullptr},
    {"Vynosy obvykle", DT_LIST, &DC_VYNOS_ITEM, 0, 0, 1, nullptr},
    {"Druh kap", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Oceneni", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Poz same owner", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Najem poz", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Is auto poz", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Cena poz", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Celk vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Real vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Is auto stavba", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Nakl cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Nakl cena bez opot", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Zivotnost", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Opravy", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Sprava", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Dane", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Pojistne", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Najemne z pozemku", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Seznam", DT_LIST, &DC_MULTI_ITEM, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

// A structure of "Seznam" as the costs counted it.
DataItem DC_VYNOS_STAVBA_V_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nakl cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Nakl cena bez opot", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is chyba", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Result for the report. The names ending in "V" repeat cost parts and inputs as they were at the
// time of the calculation, so that the printed sums can be followed from this object alone.
DataItem DC_VYNOSOVA_V_items[] = {
    {"Druh kap", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Is vynosy obvykle", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Vynos1", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Vynos2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Vynos c", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Odpisy", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Udrzba", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    // The other parts of "Naklady", as they were counted: administration,
    // taxes, insurance, the land rent paid to another owner (from 540/2002
    // on), the flat 20 % of the incomes and the land rent (before it).
    {"Sprava V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Dane V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Pojistne V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Najem poz V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Pausal V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Najemne z pozemku V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Naklady", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"HZisk", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zisk", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Kapitalizace", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Vynosova hodnota", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Real cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Minus poz", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is minus poz", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is min", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    // The land price and area came from the valuation's own land methods.
    {"Is poz z oceneni", DT_BOOL, 0, 0, 0, 0, nullptr},
    // The bases of the printed costs: the land's price and area and the
    // building's share of it, the land objects counted, the cost prices
    // (without KP; after and before wear) with the structures they came
    // from, the remaining life and the repair rate.
    {"Cena poz V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Celk vymera V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Real vymera V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Pozemky z oceneni", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nakl cena V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Nakl cena bez opot V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zivotnost V", DT_WORD, 0, 0, 0, 0, nullptr},
    {"Opravy V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is stavby", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Stavby", DT_LIST, &DC_VYNOS_STAVBA_V, 0, 0, 0, nullptr},
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},  // the structures' fall-backs, for the report
    METHODS_ITEMS_END,
};


// Capitalisation rates: (kind, text, rate in per cent as the value).
const SelItem kKinds338[] = {
    {0, "Nemovitosti pro výrobu, skladování a garážování", nullptr, 11},
    {1, "Nemovitosti pro hromadné ubytování, stravování a obchod", nullptr, 9},
    {2, "Ostatní nemovitosti", nullptr, 8},
    {3, "Bytové domy", nullptr, 5},
    {4, "Majetková práva", nullptr, 13},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// From decree index 8 on. The same key can mean another kind than in the earlier list: 3 is blocks
// of flats there and transport here. The rate stands in the value field as whole per cents; half
// points are added by the calculation.
const SelItem kKinds540[] = {
    {0, "Nemovitosti pro výrobu a garážování", nullptr, 10},
    {1, "Nemovitosti pro obchod a administrativu", nullptr, 7},
    {2, "Nemovitosti pro hromadné ubytování a stravování", nullptr, 8},
    {3, "Nemovitosti pro dopravu, spoje a školství", nullptr, 9},
    {4, "Nemovitosti pro kulturu", nullptr, 8},
    {5, "Nemovitosti pro zdravotnictví", nullptr, 8},
    {6, "Nemovitosti pro zemědělství", nullptr, 7},
    {7, "Nemovitosti pro skladování", nullptr, 6},
    {8, "Bytové domy", nullptr, 4},
    {9, "Ostatní nemovitosti", nullptr, 8},
    {10, "Majetková práva", nullptr, 12},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// The lists of a land method's input that hold parcels with their area.
const char* const kLandLists[] = {"Stav1", "Stav2", "Stav3", "Les", "Zem", "Jine", "Vodni"};

// Shared by the text and the rate, so both always describe the same kind. The key is first
// translated for earlier decrees. Marker values are refused, because otherwise the terminating row
// could be matched as a kind.
const SelItem* findKind(unsigned char decree, unsigned kind)
{
    kind = IncomeCapitalisationKindOf(decree, kind);
    if (kind >= SEL_GROUP)
        return nullptr;
    return FindSelItem(kind, IncomeCapitalisationKinds(decree));
}

// Lets an empty amount count as nothing; without it one missing number would turn the whole sum
// into NaN.
double valueOr0(double v) { return std::isfinite(v) ? v : 0.0; }

// Sum of rh("Hodnota") over the rows that have a value.
double sumIncomes(TKaList* rows)
{
    double sum = 0.0;
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        // Each row is rounded before it is added, so the total equals the sum of the rounded rows.
        // Rows without a value are skipped here; reporting them is left to the check.
        const double v = row->GetDouble("Hodnota");
        if (std::isfinite(v))
            sum += RoundHundredths(v);
    }
    return sum;
}

bool landUsable(TKaDataObject* input, unsigned char decree)
{
    // The cases in which the costs take the land price from the valuation: itemised costs, land of
    // the same owner, land costs not excluded by "Oceneni" 2, and automatic takeover switched on.
    // CalcIncomeAdmin tests the same conditions step by step, so a change has to be made in both
    // places.
    return (decree & 0x7F) >= 8 && input->GetBool("Poz same owner") && input->GetByte("Oceneni") != 2 &&
           input->GetBool("Is auto poz");
}

}  // namespace

TKaDataClass DC_VYNOS_ITEM("DC_VYNOS_ITEM", 0, DC_VYNOS_ITEM_items, 0, VynosItemDefaults, nullptr, true);
// The definitions stand above the variant registration further down, which passes their addresses
// and needs them constructed first.
TKaDataClass DC_VYNOSOVA("DC_VYNOSOVA", 0, DC_VYNOSOVA_items, 0, VynosovaDefaults, nullptr, true);
TKaDataClass DC_VYNOS_STAVBA_V("DC_VYNOS_STAVBA_V", 0, DC_VYNOS_STAVBA_V_items, 0, nullptr, nullptr, true);
TKaDataClass DC_VYNOSOVA_V("DC_VYNOSOVA_V", 0, DC_VYNOSOVA_V_items, 0, nullptr, nullptr, true);

void VynosovaDefaults(TKaDataClassObject* object)
{
    object->SetByte("Druh kap", 0);
    object->SetByte("Oceneni", 0);
    object->SetBool("Poz same owner", true);
    object->SetBool("Is auto poz", true);
    object->SetBool("Is auto stavba", true);
    // Thirty years of remaining life and repairs of 0.5 per cent a year. Together with the flags
    // above, a new valuation starts with land and structures taken over automatically.
    object->SetWord("Zivotnost", 30);
    object->SetDouble("Opravy", 0.5);
    object->CreateDataObject("VPodil");
}

void VynosItemDefaults(TKaDataClassObject* object)
{
    // Set to "none" rather than 0, so that an untouched row shows as empty. The check treats a
    // missing and a zero income alike.
    object->SetDouble("Vymera", NoneDouble());
    object->SetDouble("JCena", NoneDouble());
    object->SetDouble("Hodnota", NoneDouble());
    object->SetBool("Take", true);
}

// The one place that splits the two lists of kinds; the top bit of the code is masked here, so
// callers may pass the code as it is.
const SelItem* IncomeCapitalisationKinds(unsigned char decree) { return (decree & 0x7F) >= 8 ? kKinds540 : kKinds338; }

int IncomeEarlierKind(unsigned key)
{
    // Later list: 5 health care, 6 agriculture, 7 storage, 8 blocks of
    // flats, 9 other property, 10 property rights.
    static const int kMap[11] = {0, 1, 2, 3, 4, 2, 0, 0, 3, 2, 4};
    // Keys 0 to 4 map to themselves, the others to the nearest earlier kind, such as 8 to 3. Keys
    // above 10 give -1.
    return key < 11 ? kMap[key] : -1;
}

unsigned IncomeCapitalisationKindOf(unsigned char decree, unsigned kind)
{
    // Keys up to 4 exist in both lists and pass unchanged. For an earlier decree, 8 becomes 3, and
    // a key above 10 falls back to 0, so a kind is always found there. For the later decrees an
    // unknown key stays as it is and finds nothing.
    if ((decree & 0x7F) >= 8 || kind <= 4)
        return kind;
    const int earlier = IncomeEarlierKind(kind);
    return earlier >= 0 ? static_cast<unsigned>(earlier) : 0u;
}

const char* IncomeCapitalisationKindText(unsigned char decree, unsigned kind)
{
    const SelItem* item = findKind(decree, kind);
    return item ? item->text : nullptr;
}

double IncomeCapitalisationRate(unsigned char decree, unsigned kind)
{
    // A rate of 0 means that there is no such kind. Callers have to test for it before dividing.
    const SelItem* item = findKind(decree, kind);
    return item ? static_cast<double>(item->value) : 0.0;
}

double IncomeDepreciationAllowance(double costPrice, unsigned years)
{
    // Spreads the cost price over the remaining years as equal yearly deposits that grow at 3 per
    // cent. For 1,000,000 and 30 years, 1.03 to the 30th is about 2.4273, so the result is 30,000
    // / 1.4273, or roughly 21,019 a year. Zero years would make the divisor 0, hence the early
    // return.
    if (years == 0 || !std::isfinite(costPrice))
        return 0.0;
    return RoundToStepHundredth(costPrice * 0.03 / (std::pow(1.03, static_cast<double>(years)) - 1.0));
}

TIncomeLandFacts IncomeLandOfValuation(TKaMethod* method)
{
    TIncomeLandFacts facts;
    TKaObject* own = method ? method->GetObject() : nullptr;
    TKaAlternative* alternative = own ? own->Alternative : nullptr;
    TKaReview* review = method ? method->GetReview() : nullptr;
    // Without an alternative or a review there is nothing to search, and the returned facts say
    // that no land was found.
    if (!alternative || !review)
        return facts;
    // Entered before other methods are checked and calculated from inside this one. If entry is
    // refused, the result is the same as when there is no land.
    TNestedValuationGuard guard;
    if (!guard.Enter())
        return facts;
    // The land's own findings belong to its valuation, not to the income's.
    TTableNotes quiet(false);
    for (unsigned short i = 0; i < alternative->GetObjectCount(); ++i) {
        TKaObject* object = alternative->GetObject(i);
        // The income object is skipped, so that the search does not come back to the valuation it
        // was started from.
        if (!object || object == own)
            continue;
        if (!object->IsOfGroup("SG_POZEMKY"))
            continue;
        if (!InMethodsPart(method, object))
            continue;
        for (unsigned short k = 0; k < object->GetMethodCount(); ++k) {
            TKaMethod* land = object->GetMethod(k);
            // Only a land method that is in use counts; the variant is tested for null before its
            // kind is read.
            if (!land || !land->IsUsed() || !land->GetVariant() || land->GetVariant()->Kind != LAND_VARIANT_KIND)
                continue;
            TKaConsistList scratch;
            land->IsConsistent(scratch);
            // A land method with errors is passed over, and the next method of the same object
            // gets its chance. Its findings stay in the scratch list and do not reach the
            // caller's.
            if (scratch.IsError())
                continue;
            MethodPriceResult record;
            const double price = land->Calculate(record);
            if (!std::isfinite(price))
                continue;
            // The price of the whole parcels, before the land object's own
            // ownership share: the area below is the whole area too.
            TKaDataObject* input = land->GetInputData();
            // The type test guards against an input without this item. When the whole price is
            // missing, the calculated price is used instead.
            const double whole = input->TestData("ZCena") == DT_DOUBLE ? input->GetDouble("ZCena") : NoneDouble();
            facts.found = true;
            facts.price += std::isfinite(whole) ? whole : price;
            for (const char* list : kLandLists) {
                TKaList* rows = ListOf(input, list);
                for (unsigned short r = 0; r < RowCount(rows); ++r)
                    if (TKaDataObject* row = Row(rows, r)) {
                        // Empty and negative areas are left out, so the total cannot be spoiled by
                        // one bad row. The area divides the price later, so it has to cover the
                        // same parcels.
                        const double area = row->GetDouble("Rozloha");
                        if (std::isfinite(area) && area > 0.0)
                            facts.area += area;
                    }
            }
            if (!facts.names.IsEmpty())
                facts.names += ", ";
            // The names are gathered for the report, which lists the land objects that were
            // counted.
            facts.names += QuotedName(object->GetData());
            // At most one method per object is counted. Going on would add the same parcels a
            // second time if the object had another usable land method.
            break;
        }
    }
    return facts;
}

int CheckIncomeAdmin(TKaMethod* method, TKaConsistList& list)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    const unsigned char code = MethodDecreeCode(method);
    TKaList* structures = ListOf(input, "Seznam");
    for (unsigned short i = 0; i < RowCount(structures); ++i)
        if (TKaDataObject* row = Row(structures, i)) {
            // The nested object has to be named and attached to this method before it is checked
            // further down.
            row->SetString("Name", row->GetString("Nazev"));
            AttachNestedObject(NestedObject(row), method);
        }
    if (input->GetByte("Oceneni") == NaN_BYTE)
        list.AddError("není zadán typ(paragraf) ocenění", "Oceneni");
    TKaList* incomes = ListOf(input, "Vynosy");
    if (RowCount(incomes) == 0)
        list.AddError("není vyplněn žádný výnos", "Vynosy");
    // A row without its income is named by its list and its place in it
    // (and its name), so that the valuer finds it also when it shows empty.
    auto missingIncome = [&list](TKaList* rows, const char* item, const char* caption) {
        // Works on both income lists. The row number in the message starts at 1, as a user counts;
        // a missing name is simply left out.
        for (unsigned short i = 0; i < RowCount(rows); ++i)
            if (TKaDataObject* row = Row(rows, i))
                if (IsZeroOrNone(row->GetDouble("Hodnota"))) {
                    TKaString text("není vyplněn výnos v ");
                    text += TKaString(std::to_string(i + 1).c_str());
                    text += ". řádku";
                    const TKaString name = row->GetString("Nazev");
                    if (!name.IsEmpty())
                        text += TKaString(" („") + name + "“)";
                    text += " seznamu „";
                    text += caption;
                    text += "“";
                    list.AddError(text, item);
                }
    };
    missingIncome(incomes, "Vynosy", "Výnosy z pronajatých prostor");
    // Usual incomes enter the sum for this choice alone, so gaps in that list are no error under
    // the others.
    if (input->GetByte("Oceneni") == 1)
        missingIncome(ListOf(input, "Vynosy obvykle"), "Vynosy obvykle",
                      "Výnosy s nepronajatých částí (obvyklé nájemné)");
    {
        // The surrounding block ends this guard before IncomeLandOfValuation, called below, enters
        // one of its own.
        TNestedValuationGuard guard;
        if (guard.Enter())
            for (unsigned short i = 0; i < RowCount(structures); ++i) {
                TKaDataObject* row = Row(structures, i);
                if (!row)
                    continue;
                row->SetString("Name", row->GetString("Nazev"));
                TKaObject* object = NestedObject(row);
                TKaMethod* structure = object ? object->GetMethod(0) : nullptr;
                if (!structure)
                    continue;
                TKaConsistList scratch;
                structure->CheckConsistency(scratch);
                // Findings of a structure, errors included, are passed on as warnings with a
                // prefix. They do not block the income valuation, because CalcIncomeAdmin leaves a
                // structure with errors out of the costs and marks it as refused.
                for (const TKaConsistItem& item : scratch.Items)
                    list.AddWarning(TKaString("Nákladové ocenění - stavby - ") + item.Message, item.Reference,
                                    item.Kind);
            }
    }
    const unsigned char kind = input->GetByte("Druh kap");
    // A missing kind is an error under each decree. The second test is limited to the later
    // decrees, since for earlier ones an unknown key is mapped to an existing kind.
    if (kind == NaN_BYTE)
        list.AddError("není zadán účel užití stavby", "Druh kap");
    else if ((code & 0x7F) >= 8 && !IncomeCapitalisationKindText(code, kind))
        list.AddError("není zadán účel užití stavby", "Druh kap");

    // The land price of the costs is never made up: without land valued in
    // the valuation the valuer enters it.
    if (landUsable(input, code) && !IncomeLandOfValuation(method).found)
        list.AddError("Cenu pozemku nelze převzít z ocenění, protože v něm není oceněn žádný pozemek. "
                      "Zadejte cenu pozemku a celkovou výměru.",
                      "Is auto poz");
    // The areas matter only where the land cost is computed, that is, under the same conditions as
    // in CalcIncomeAdmin. The limit of 0.05 is the one used there before dividing.
    if ((code & 0x7F) >= 8 && input->GetBool("Poz same owner") && input->GetByte("Oceneni") != 2) {
        const double total = input->GetDouble("Celk vymera");
        const double own = input->GetDouble("Real vymera");
        // A total is demanded only if it is entered by hand and the building has its own area;
        // without an own area the land cost would be 0 anyway.
        if (!input->GetBool("Is auto poz") && std::isfinite(own) && own > 0.0 && !(valueOr0(total) > 0.05))
            list.AddError("Musí být zadána celková výměra pozemků.", "Celk vymera");
        // An own area above the total would charge the building with more than the whole price of
        // the land.
        if (std::isfinite(own) && std::isfinite(total) && total > 0.05 && own > total)
            list.AddError("Výměra pozemku stavby nesmí být větší než celková výměra pozemků.", "Real vymera");
    }
    return 0;
}

double CalcIncomeAdmin(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    const unsigned char code = MethodDecreeCode(method);
    const unsigned char d = code & 0x7F;
    const unsigned char valuation = input->GetByte("Oceneni");

    const double v1 = sumIncomes(ListOf(input, "Vynosy"));
    double v2 = 0.0;
    bool usualIncomes = false;
    // Rows left in the second list from an earlier choice are ignored unless "Oceneni" is 1.
    if (valuation == 1) {
        TKaList* usual = ListOf(input, "Vynosy obvykle");
        v2 = sumIncomes(usual);
        // Tells the report that the list has rows, even if their sum is 0.
        usualIncomes = RowCount(usual) != 0;
    }
    const double vc = RoundToStepHundredth(v1 + v2);

    double p = 0.0, m = 0.0, n = 0.0;
    double depreciation = 0.0, repairs = 0.0, ownLandPrice = 0.0, landCost = 0.0;
    double administration = 0.0, taxes = 0.0, insurance = 0.0, landRent = 0.0, flatRate = 0.0, oldLandRent = 0.0;
    bool landCosts = false, landFromValuation = false;
    TKaString landNames;
    // The structures of "Seznam" as the costs counted them, for the report.
    struct CountedStructure {
        TKaString name;
        double cost = 0.0, costBeforeDepreciation = 0.0;
        // Set when the structure has errors: it is listed in the report without amounts instead of
        // vanishing from it.
        bool refused = false;
    };
    std::vector<CountedStructure> counted;
    const unsigned char kind = input->GetByte("Druh kap");
    // Itemised costs from decree index 8 on. Example for kind 8 with incomes of 100,000 and costs
    // of 35,000: the profit is 65,000, above the minimum of 40,000, and at 4 per cent it gives
    // 1,625,000. With "Oceneni" 1 the rate is 4.5 and the same profit gives 1,444,444.
    if (d >= 8) {
        // A kind without a statutory rate has no income value at all.
        p = IncomeCapitalisationRate(code, kind);
        // The surcharge is added to an existing rate only. Added to 0 it would make a rate of 0.5
        // and an enormous value out of a kind that has none.
        if (valuation == 1 && p > 0.0)
            p += 0.5;
        m = 0.4;
        // Land of another owner costs the rent paid for it. The building then carries no cost for
        // land of its own, so the two parts exclude each other.
        if (!input->GetBool("Poz same owner")) {
            landRent = RoundHundredths(valueOr0(input->GetDouble("Najem poz")));
            n = landRent;
        } else if (valuation != 2) {
            if (input->GetBool("Is auto poz")) {
                const TIncomeLandFacts land = IncomeLandOfValuation(method);
                // The price and area found are written into the input, because the lines below and
                // the report read them there. If no land is found, the values already stored stay
                // in use.
                if (land.found) {
                    input->SetDouble("Cena poz", land.price);
                    input->SetDouble("Celk vymera", land.area);
                    landFromValuation = true;
                    landNames = land.names;
                }
            }
            const double total = input->GetDouble("Celk vymera");
            // Guards the division: a total area that is missing or no more than 0.05 gives no land
            // cost, and `landCosts` stays false.
            if (std::isfinite(total) && total > 0.05) {
                // The building's part of the land price by area, of which 5 per cent a year is the
                // cost. With land worth 1,000,000, a total of 1000 and an own area of 200, the
                // part is 200,000 and the yearly cost 10,000.
                ownLandPrice = RoundToStepHundredth(valueOr0(input->GetDouble("Cena poz")) *
                                                    valueOr0(input->GetDouble("Real vymera")) / total);
                landCost = RoundToStepHundredth(ownLandPrice * 0.05);
                n = landCost;
                landCosts = true;
            }
        }
        if (input->GetBool("Is auto stavba")) {
            double cost = 0.0, costBeforeDepreciation = 0.0;
            TKaList* structures = ListOf(input, "Seznam");
            // Entered only after the land look-up above has returned and released its own guard.
            TNestedValuationGuard guard;
            if (guard.Enter())
                for (unsigned short i = 0; i < RowCount(structures); ++i) {
                    TKaDataObject* row = Row(structures, i);
                    TKaObject* object = NestedObject(row);
                    // Attached here as well, so the calculation does not depend on the check
                    // having been run before it.
                    AttachNestedObject(object, method);
                    TKaMethod* structure = object ? object->GetMethod(0) : nullptr;
                    if (!structure)
                        continue;
                    CountedStructure c;
                    c.name = row->GetString("Nazev");
                    TKaConsistList scratch;
                    structure->CheckConsistency(scratch);
                    // A structure with errors adds nothing to the sums. Its row amounts are set to
                    // "none", so that figures from an earlier calculation do not remain.
                    if (scratch.IsError()) {
                        c.refused = true;
                        row->SetDouble("Nakl cena V", NoneDouble());
                        row->SetDouble("Nakl cena bez opot V", NoneDouble());
                        counted.push_back(c);
                        continue;
                    }
                    // What the structure's price rests on is printed with
                    // the income, as the check names it.
                    MethodPriceResult scratchRecord;
                    CalculateNested(structure, scratchRecord, "Nákladové ocenění - stavby - ");
                    // Both amounts are taken without KP. The first is the price after wear and
                    // serves the depreciation allowance, the second the price before wear and
                    // serves the repairs.
                    c.cost = valueOr0(scratchRecord.TotalPriceWithoutKP);
                    c.costBeforeDepreciation = valueOr0(scratchRecord.PriceBeforeDepreciationWithoutKP);
                    cost += c.cost;
                    costBeforeDepreciation += c.costBeforeDepreciation;
                    // What the row counts with, for the window's list.
                    row->SetDouble("Nakl cena V", c.cost);
                    row->SetDouble("Nakl cena bez opot V", c.costBeforeDepreciation);
                    counted.push_back(c);
                }
            // The sums replace the stored cost prices and are read back just below. With automatic
            // takeover off, the entered prices are used by the same lines. An empty list sets both
            // to 0.
            input->SetDouble("Nakl cena", cost);
            input->SetDouble("Nakl cena bez opot", costBeforeDepreciation);
        }
        const std::uint16_t years = input->GetWord("Zivotnost");
        // A missing life gives no allowance. The test is needed because the "none" value of a word
        // is itself a number and would otherwise be taken as years.
        if (years != NaN_WORD) {
            depreciation = IncomeDepreciationAllowance(valueOr0(input->GetDouble("Nakl cena")), years);
            n += depreciation;
        }
        // "Opravy" is a percentage, hence the factor 0.01. A rate of 0.5 on a cost price of
        // 2,000,000 before wear gives 10,000 a year.
        repairs = RoundToStepHundredth(valueOr0(input->GetDouble("Opravy")) *
                                       valueOr0(input->GetDouble("Nakl cena bez opot")) * 0.01);
        n += repairs;
        administration = RoundHundredths(valueOr0(input->GetDouble("Sprava")));
        taxes = RoundHundredths(valueOr0(input->GetDouble("Dane")));
        insurance = RoundHundredths(valueOr0(input->GetDouble("Pojistne")));
        // Adds to the land cost or rent, the allowance and the repairs already in `n`, so the
        // total equals the parts printed one by one.
        n += administration + taxes + insurance;
    } else {
        p = IncomeCapitalisationRate(code, kind);
        m = 0.3;
        // Earlier decrees: a fifth of the incomes plus the land rent stands for the costs. With
        // incomes of 100,000 and rent of 5,000, the costs are 25,000 and the profit 75,000; at 5
        // per cent for kind 3 this gives 1,500,000.
        flatRate = RoundToStepHundredth(vc * 0.2);
        oldLandRent = RoundHundredths(valueOr0(input->GetDouble("Najemne z pozemku")));
        n = flatRate + oldLandRent;
    }

    // May be negative when the costs exceed the incomes. It is kept apart from `profit` so that
    // the report can show both.
    const double grossProfit = RoundToStepHundredth(vc - n);
    double profit = grossProfit;
    bool minimum = false;
    // The profit does not fall below 40 per cent of the incomes, or 30 per cent under the earlier
    // decrees. Incomes of 100,000 with costs of 70,000 leave 30,000, so 40,000 is capitalised
    // instead. "Is min" tells the report that this happened.
    if (vc * m > grossProfit) {
        profit = vc * m;
        minimum = true;
    }
    // Without a rate there is no income value.
    const double vh = p > 0.0 ? RoundInt(profit * 100.0 / p) : 0.0;
    // These two fields keep the value before the ownership share; the totals set below hold the
    // price after it.
    record.CoefficientPrice = vh;
    record.PriceWithoutKP = vh;

    bool usedShare = false;
    double c = 1.0;
    // The last step on the price, applied to the already rounded income value. It also reports
    // whether a share was used.
    const double price = ApplyOwnershipShare(input, code, vh, usedShare, c);
    // A single flag in Mask goes with a Count of 1.
    record.Count = 1;
    record.Mask = MPR_CC;
    record.TotalPrice = price;
    record.PriceBeforeDepreciation = price;
    record.AdjustedPrice = price;
    // No KP takes part in this method, so the fields with and without it receive the same price.
    record.TotalPriceWithoutKP = price;
    record.PriceBeforeDepreciationWithoutKP = price;

    if (result) {
        const char* kindText = IncomeCapitalisationKindText(code, kind);
        result->SetString("Druh kap", TKaString(kindText ? kindText : ""));
        result->SetBool("Is vynosy obvykle", usualIncomes);
        result->SetDouble("Vynos1", v1);
        result->SetDouble("Vynos2", v2);
        result->SetDouble("Vynos c", vc);
        result->SetDouble("Naklady", n);
        result->SetDouble("Odpisy", depreciation);
        result->SetDouble("Udrzba", repairs);
        result->SetDouble("Sprava V", administration);
        result->SetDouble("Dane V", taxes);
        result->SetDouble("Pojistne V", insurance);
        result->SetDouble("Najem poz V", landRent);
        result->SetDouble("Pausal V", flatRate);
        result->SetDouble("Najemne z pozemku V", oldLandRent);
        result->SetDouble("Real cena", ownLandPrice);
        result->SetDouble("Minus poz", landCost);
        result->SetBool("Is minus poz", landCosts);
        result->SetDouble("HZisk", grossProfit);
        result->SetDouble("Zisk", profit);
        result->SetDouble("Kapitalizace", p);
        // This item holds the price after the ownership share, equal to the returned value.
        result->SetDouble("Vynosova hodnota", price);
        result->SetBool("USED VPODIL", usedShare);
        result->SetBool("Is min", minimum);
        result->SetBool("Is poz z oceneni", landFromValuation);
        // The land figures are copied only if a land cost was counted; otherwise the report would
        // show bases of a cost that is not in the sum.
        if (landCosts) {
            result->SetDouble("Cena poz V", valueOr0(input->GetDouble("Cena poz")));
            result->SetDouble("Celk vymera V", input->GetDouble("Celk vymera"));
            result->SetDouble("Real vymera V", valueOr0(input->GetDouble("Real vymera")));
        }
        result->SetString("Pozemky z oceneni", landNames);
        if (d >= 8) {
            result->SetDouble("Nakl cena V", valueOr0(input->GetDouble("Nakl cena")));
            result->SetDouble("Nakl cena bez opot V", valueOr0(input->GetDouble("Nakl cena bez opot")));
            result->SetWord("Zivotnost V", input->GetWord("Zivotnost"));
            result->SetDouble("Opravy V", valueOr0(input->GetDouble("Opravy")));
        }
        result->SetBool("Is stavby", !counted.empty());
        // The item type is tested before the list is asked for, and the list pointer before it is
        // filled.
        if (result->TestData("Stavby") == DT_LIST)
            if (TKaList* list = result->GetList("Stavby")) {
                // Emptied first, so that calculating again into the same result does not double
                // the rows.
                list->Clear();
                for (const CountedStructure& c : counted) {
                    auto* row = new TKaDataClassObject(&DC_VYNOS_STAVBA_V);
                    row->SetString("Nazev", c.name);
                    // A refused structure shows no amount, which the reader can tell from a real
                    // cost of 0.
                    row->SetDouble("Nakl cena", c.refused ? NoneDouble() : c.cost);
                    row->SetDouble("Nakl cena bez opot", c.refused ? NoneDouble() : c.costBeforeDepreciation);
                    row->SetBool("Is chyba", c.refused);
                    list->Insert(row);
                }
            }
    }
    // Stored after the ownership share, so the input shows the price that the method returns.
    input->SetDouble("Cena", price);
    return price;
}

TFrame* CreateVynosFrame(TKaMethod* method, TKaForm* owner)
{
    // The window creator comes from the shared hooks and is read at each call.
    return CreateValuationFrame(method, owner, BuildingFrameHooks().Vynos);
}

// ---------------------------------------------------------------------------
// Variants and descriptors

namespace {

// What differs between the variants of the decrees; the rest is the same for all and is set at
// registration.
struct IncomeVariant {
    unsigned char decree;
    const char* id;
    const char* longCaption;
    const char* templateName;
};

// The income method is offered from decree index 6 on. The template changes at index 8, where the
// calculation changes from the flat rate to itemised costs, so both have to be kept in step.
const IncomeVariant kIncomeVariants[] = {
    {6, "Výnosová metoda 338", "Ocenění výnosovou metodou § 21 vyhl. MF 338/2001 Sb.", "VynosAdmin1"},
    {7, "Výnosová metoda 325", "Ocenění výnosovou metodou § 21 vyhl. MF 325/2002 Sb.", "VynosAdmin1"},
    {8, "Výnosová metoda 540", "Ocenění výnosovou metodou § 21 a § 23 vyhl. MF 540/2002 Sb.", "VynosAdmin2"},
    {9, "Výnosová metoda 452", "Ocenění výnosovou metodou § 21 vyhl. MF 452/2003 Sb.", "VynosAdmin2"},
    {10, "Výnosová metoda 640", "Ocenění výnosovou metodou § 21 vyhl. MF 640/2004 Sb.", "VynosAdmin2"},
};

bool registerIncomeVariants()
{
    // The static vector owns the variants and keeps them until the program ends. Being local to
    // the function, it is constructed on the first call, so it is ready during static
    // initialisation.
    static std::vector<std::unique_ptr<TKaMVariant>> variants;
    for (const IncomeVariant& v : kIncomeVariants)
        variants.push_back(std::make_unique<TKaMVariant>(v.id, KIND_VYNOSOVA, 25, "Výnosová hodnota", v.longCaption,
                                                         v.templateName, v.decree, &DC_VYNOSOVA, &DC_VYNOSOVA_V,
                                                         CheckIncomeAdmin, CreateVynosFrame, CalcIncomeAdmin));
    return true;
}

// Its initialisation does the registration; the value itself carries no information.
[[maybe_unused]] const bool g_incomeVariantsRegistered = registerIncomeVariants();

// Slot 0 belongs to decree index 6 and slot 4 to index 10, so DECREE_COUNT may not exceed 10
// without enlarging the arrays. The names are kept here, so the character pointers handed to the
// descriptors outlive the function that builds them.
struct IncomeDescriptorSlots {
    bool built = false;
    unsigned generation = 0;
    std::string names[5];
    TKaMethodDesc* descs[5] = {};
};

IncomeDescriptorSlots& incomeDescriptors()
{
    static IncomeDescriptorSlots slots;
    return slots;
}

// Beginnings of the ids of the variants offered for valuing the structures. The short decree
// number is appended directly, so the closing space is part of the id: "Uprava " and "640" give
// "Uprava 640".
const char* const kCostStems[] = {"Budova ", "Hala ",   "Ing stavba ", "Vedlejsi stavba ",
                                  "Garáž ",  "Studna ", "Uprava ",     "Jina stavba "};

}  // namespace

void RegisterIncomeAdminDescriptors()
{
    IncomeDescriptorSlots& s = incomeDescriptors();
    // Repeated calls cost nothing while the hierarchy stays the same. A new generation means that
    // the descriptors have to be created again.
    if (s.built && s.generation == TKaRegReviewHierarchy::Generation())
        return;
    // Both marks are set before the loop, so a call that arrives while the descriptors are being
    // built returns at once instead of starting again.
    s.built = true;
    s.generation = TKaRegReviewHierarchy::Generation();
    for (unsigned char d = 6; d <= DECREE_COUNT; ++d) {
        const std::string n = DecreeShortNumber(d);
        std::string& name = s.names[d - 6];
        name = "Vyhl" + n + "VynosAdminMD";
        auto* desc = new TKaMethodDesc(name.c_str(), "Výnosová metoda - náklady pro odpisy");
        desc->Methodology = GetDecreeMethodology(d);
        desc->AlwaysUsed = 1;
        // The ids must match the registered ones exactly, since the variants are attached by id.
        for (const char* stem : kCostStems)
            desc->AddVariantById((stem + n).c_str());
        s.descs[d - 6] = desc;
    }
}

TKaMethodDesc* IncomeAdminDesc(unsigned char decree)
{
    // The top bit is dropped and the range tested before the slot is computed; an index below 6
    // would wrap around in the subtraction. Decrees without the income method get no descriptor.
    const unsigned d = decree & 0x7F;
    if (d < 6 || d > DECREE_COUNT)
        return nullptr;
    // Builds the descriptors on first use or after a change of generation, so callers need no
    // set-up call before this one.
    RegisterIncomeAdminDescriptors();
    return incomeDescriptors().descs[d - 6];
}

TKaMethodDesc* IncomeAdminDesc338() { return IncomeAdminDesc(6); }
TKaMethodDesc* IncomeAdminDesc325() { return IncomeAdminDesc(7); }
TKaMethodDesc* IncomeAdminDesc540() { return IncomeAdminDesc(8); }
TKaMethodDesc* IncomeAdminDesc452() { return IncomeAdminDesc(9); }
TKaMethodDesc* IncomeAdminDesc640() { return IncomeAdminDesc(10); }
