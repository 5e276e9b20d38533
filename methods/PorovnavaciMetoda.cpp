/*
 * Values flats, garages and chalets by comparison with a base price per unit, and registers the
 * variants that do so. At program start the last definition builds a variant for each object type
 * and decree; a variant then leads to the frame, the check and the calculation here. The check and
 * the calculation both find a location class, a price row and a list of scored criteria, and share
 * the look-up helpers for them. The calculation turns the criteria into a coefficient, prices the
 * measure, then adds a flat's share of land and last applies the ownership share. It writes
 * results back into the input data too.
 */
#include "methods/PorovnavaciMetoda.h"
#include "methods/TableNotes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BuildingElements.h"
#include "methods/BytyVBudovach.h"
#include "methods/CadastralAreaTables.h"
#include "methods/MethodData.h"
#include "methods/OwnershipShare.h"
#include "methods/PriceIndex.h"
#include "methods/Rounding.h"
#include "methods/UnfinishedConstruction.h"
#include "methods/VariantTexts.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"

using methods::ListOf;
using methods::QuotedName;
using methods::NoneDouble;
using methods::Row;
using methods::RowCount;
using methods::SubObject;

namespace {

// One row of the "Porovnani" list. "Hodnota" (step 0 to 4) and "Korekce" (per cent) are the inputs
// of the score; CalcAdminComparison rewrites "Text znak", "Znak", "Vaha", "KCP", "Soucin" and
// "Soucin D" on each run, so values put there by other means do not last. Rows match the criteria
// tables by position, not by a key, so their order must not change.
DataItem DC_POROV_ADMIN_ITEM_items[] = {
    {"Text znak", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Default popis", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Hodnota", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Znak", DT_STRING, 0, 0, 0, 1, nullptr},
    {"KCP", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Vaha", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Korekce", DT_INT8, 0, 0, 0, 1, nullptr},
    {"Soucin", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Soucin D", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

// The three input classes share one layout.
#define POROV_ADMIN_ITEMS                                                         \
    {"Typ porov", DT_BYTE, 0, 0, 0, 1, nullptr},                                  \
        {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},                                    \
        {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},                                \
        {"Zatrideni", DT_WORD, 0, 0, 0, 1, nullptr},                              \
        {"Take zatrideni", DT_BOOL, 0, 0, 0, 1, nullptr},                         \
        {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},                                  \
        {"Zivotnost", DT_WORD, 0, 0, 0, 1, nullptr},                              \
        {"Celkova zivotnost", DT_WORD, 0, 0, 0, 1, nullptr},                      \
        {"Opotrebeni", DT_DOUBLE, 0, 0, 0, 1, nullptr},                           \
        {"Opotrebeni ID", DT_BYTE, 0, 0, 0, 1, nullptr},                          \
        {"OP", DT_LIST, &DC_OP, 0, 0, 1, nullptr},                                \
        {"Plocha", DT_LIST, &DC_PLOCHA, 0, 0, 1, nullptr},                        \
        {"Plocha B", DT_LIST, &DC_PLOCHA, 0, 0, 1, nullptr},                      \
        {"Plocha T", DT_LIST, &DC_PLOCHA, 0, 0, 1, nullptr},                      \
        {"Porovnani", DT_LIST, &DC_POROV_ADMIN_ITEM, 0, 0, 1, nullptr},           \
        {"Is nedostavba", DT_BOOL, 0, 0, 0, 1, nullptr},                          \
        {"Nedostavba", DT_DATA_OBJECT, &DC_NEDOKONCENA_STAVBA, 0, 0, 1, nullptr}, \
        {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},       \
        {"Is SPodil", DT_BOOL, 0, 0, 0, 1, nullptr},                              \
        {"SPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},       \
        {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr}, METHODS_ITEMS_END

// Each class gets its own array from the macro. An item added there reaches flats, garages and
// chalets alike, which lets the check and the calculation read any of them by the same names.
DataItem DC_POROV_ADMIN_B_items[] = {POROV_ADMIN_ITEMS};
DataItem DC_POROV_ADMIN_G_items[] = {POROV_ADMIN_ITEMS};
DataItem DC_POROV_ADMIN_CH_items[] = {POROV_ADMIN_ITEMS};

#undef POROV_ADMIN_ITEMS

// The result items for the report, filled at the end of CalcAdminComparison. The names must match
// the strings used there, since access is by name and a mismatch is not seen at compile time.
DataItem DC_POROV_ADMIN_V_items[] = {
    {"Nazev typ", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev poloha", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Zakladni cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Celkem OP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KCR", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KCPX", DT_ARRAY, DT_DOUBLE, 40, 0, 0, nullptr},
    {"Simple", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is plocha", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is OP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"SS", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SV", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SD", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP B", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP BU", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP T", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP TU", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP C", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KCPR", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KD", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCU", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCK", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Vymera", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"P cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena pozemku", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SPodil cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is result", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is opotrebeni ID", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Opotrebeni text", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Paragraf", DT_STRING, 0, 0, 0, 0, nullptr},
    {"PNum", DT_STRING, 0, 0, 0, 0, nullptr},
    {"USED NEDOSTAVBA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED SPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    // The names of the land the flat's share of the land is taken of.
    {"SPodil pozemky", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},  // the tables' fall-backs, for the report
    // A flat's third areas are terraces under 540/2002, terraces and cellars
    // from 452/2003 on (as the flat's frame names them).
    {"Is sklepy", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// The kind code of the land valuation variants.
constexpr unsigned short kLandKind = 19;
// Prague districts 0-27 and Brno districts 68-79.
constexpr unsigned kPragueDistricts = 28;
constexpr unsigned kBrnoDistricts = 12;
constexpr std::uint32_t kBrnoMunicipality = 620250;

void setCommonDefaults(TKaDataClassObject* object, unsigned char kind)
{
    object->SetByte("Typ porov", kind);
    object->SetByte("Typ", 0);
    object->SetWord("Zatrideni", 0);
    object->SetBool("Take zatrideni", true);
    object->SetDouble("Opotrebeni", 0.0);
    object->SetByte("Opotrebeni ID", 1);
    for (const char* sub : {"Nedostavba", "VPodil", "SPodil"})
        object->CreateDataObject(sub);
}

// Finds the table row of criterion n for the method's present kind and decree. The kind is read
// anew on each call, so after "Typ porov" of a chalet changes, the same n can mean another
// criterion. Null when there is no table or n lies beyond it.
const ComparisonCriterion* criterionOf(TKaMethod* method, unsigned n)
{
    unsigned char d = 0;
    const unsigned kind = ComparisonKind(method, &d);
    unsigned count = 0;
    const ComparisonCriterion* table = ComparisonCriteria(kind, d, count);
    return table && n < count ? &table[n] : nullptr;
}

// The value of a formula item, 0 when it gives none.
double formulaOf(TKaDataObject* row, const char* item, bool* missing = nullptr)
{
    // Starting from the missing value lets an absent row, an item that is not an expression and a
    // formula without a finite result all leave by the same branch below.
    double v = NoneDouble();
    if (row && row->TestData(item) == DT_EXPRESSION)
        v = row->GetExpression(item).Evaluate();
    if (!std::isfinite(v)) {
        // The flag is raised but never cleared, so the caller must set it to false before the
        // call.
        if (missing)
            *missing = true;
        return 0.0;
    }
    return v;
}

double sumFormulas(TKaDataObject* input, const char* list, const char* item)
{
    double sum = 0.0;
    TKaList* rows = ListOf(input, list);
    for (unsigned short i = 0; i < RowCount(rows); ++i)
        sum += RoundHundredths(formulaOf(Row(rows, i), item));
    return sum;
}

// Reports one error for each row whose area formula gives no value. A formula that evaluates to 0
// passes, because formulaOf tells a missing value from a real zero through its flag.
void checkAreas(TKaDataObject* input, const char* list, const char* text, TKaConsistList& out)
{
    TKaList* rows = ListOf(input, list);
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        bool missing = false;
        formulaOf(Row(rows, i), "Plocha", &missing);
        if (missing)
            out.AddError(text, "Plocha");
    }
}

// The location class the method is priced in.
unsigned locationOf(TKaMethod* method, TKaDataObject* input)
{
    // The check and the calculation both take the class from here, so the price row that is
    // checked is the one that is used.
    return input->GetBool("Take zatrideni") ? ComparisonMunicipalityClass(method) : input->GetWord("Zatrideni");
}

// The flat's share of the land, "Podil 1" / "Podil 2" of "SPodil" (a zero
// denominator counts as 1); 0 while the share is not ticked.
// The parts of a share as it counts: a missing numerator as 0, a zero or
// missing denominator as 1 (no share object: the whole, 1/1).
struct ShareParts {
    unsigned numerator = 1, denominator = 1;
};

ShareParts sharePartsOf(TKaDataObject* share)
{
    // Without a share object the defaults stay, which makes 1/1. With an object, a missing
    // numerator gives 0, so an unfilled share adds nothing, and a denominator of 0 becomes 1, so
    // the division in landShareFraction cannot fail.
    ShareParts parts;
    if (!share)
        return parts;
    const std::uint32_t p1 = share->GetDword("Podil 1");
    const std::uint32_t p2 = share->GetDword("Podil 2");
    parts.numerator = p1 == 0xFFFFFFFFu ? 0u : unsigned(p1);
    parts.denominator = p2 == 0 || p2 == 0xFFFFFFFFu ? 1u : unsigned(p2);
    return parts;
}

// Gives 45/1000 as 0.045, and 0 when the share is not ticked. The price and the sum of the flats'
// shares both use it, so the warning about a land counted beyond its whole measures the same
// fraction that the price adds.
double landShareFraction(TKaDataObject* input)
{
    if (!ComparisonLandShareTicked(input))
        return 0.0;
    const ShareParts parts = sharePartsOf(SubObject(input, "SPodil"));
    return double(parts.numerator) / double(parts.denominator);
}

// A share as the report writes it ("45/1000").
TKaString fractionText(TKaDataObject* share)
{
    const ShareParts parts = sharePartsOf(share);
    return TKaString().PrintF("%u/%u", parts.numerator, parts.denominator);
}

// The part of a land object the land valuation counts: its own ownership
// share when ticked, else the whole.
double countedFraction(TKaDataObject* land)
{
    // The type is tested first because the object passed in belongs to another valuation method
    // and need not have this item.
    TKaDataObject* share = land && land->TestData("VPodil") == DT_DATA_OBJECT ? SubObject(land, "VPodil") : nullptr;
    if (!share || !share->GetBool("Is vpodil"))
        return 1.0;
    const std::uint32_t p1 = share->GetDword("Podil 1");
    const std::uint32_t p2 = share->GetDword("Podil 2");
    // A ticked share that is not applicable counts as the whole, which makes the test for land
    // counted beyond its whole the stricter one.
    return IsApplicableShare(p1, p2) ? double(p1) / double(p2) : 1.0;
}

TKaString quoted(TKaObject* object) { return QuotedName(object ? object->GetData() : nullptr); }

// The land a flat takes its share of: every land valued in the flat's
// alternative and part of the review, each at the price of the whole parcel
// (before the land's own ownership share); a land refused by its check
// gives nothing. The land valuation counts its land at its own share (or
// whole), so a flat's share of a land counts no part of it twice only while
// the land's counted part and the shares of the flats that take of it stay
// within the whole parcel; where they do not, the check and the report say
// so.
struct LandPrices {
    // The totals of the accepted lands, with and without KP. landPricesOf adds the same amounts to
    // the totals before depreciation as to the plain ones, yet they are kept apart because the
    // calculation adds each to its own field of the price record.
    double total = 0.0;
    double totalWithoutKP = 0.0;
    double beforeDepreciation = 0.0;
    double beforeDepreciationWithoutKP = 0.0;
    double adjusted = 0.0;
    TKaString names;
    // Finished warning texts for lands whose counted parts add up to more than the whole; the
    // calculation passes them on as notes.
    std::vector<TKaString> twice;
};

// The objects of the flat's alternative that belong to its part of the
// review (all of them in a review not divided into parts): the land of
// another part, which may lie in another municipality, is not the flat's.
std::vector<TKaObject*> alternativeObjects(TKaMethod* flat)
{
    std::vector<TKaObject*> objects;
    TKaObject* object = flat ? flat->GetObject() : nullptr;
    TKaAlternative* alternative = object ? object->GetAlternative() : nullptr;
    // GetObject here is the method's own object, and the alternative is reached through it. The
    // flat's object is part of the walk, so the flat's own share is among those that
    // comparisonFlatShares adds up.
    if (alternative) {
        for (unsigned short i = 0; i < alternative->GetObjectCount(); ++i)
            if (InMethodsPart(flat, alternative->GetObject(i)))
                objects.push_back(alternative->GetObject(i));
    } else if (object) {
        // An object outside any alternative stands alone: its own methods are then the only ones
        // searched for land.
        objects.push_back(object);
    }
    return objects;
}

// The parcel numbers of a land valuation's rows.
std::vector<TKaString> parcelsOf(TKaDataObject* landInput)
{
    // The names of the parcel lists in the land input. A list missing from this array would hide
    // its parcels from the overlap tests, and a cost flat's share of them would go uncounted.
    static const char* const kLists[] = {"Stav1", "Stav2", "Stav3", "Les", "Zem", "Jine", "Vodni"};
    std::vector<TKaString> parcels;
    for (const char* name : kLists) {
        // The type test lets the function take input data of any class: a list the class does not
        // have counts as empty. Empty parcel numbers are dropped below, so two unfilled rows are
        // never taken for the same parcel.
        TKaList* rows = landInput && landInput->TestData(name) == DT_LIST ? landInput->GetList(name) : nullptr;
        for (unsigned short i = 0; i < RowCount(rows); ++i)
            if (TKaDataObject* row = Row(rows, i))
                if (row->TestData("Parcela") == DT_STRING && !row->GetString("Parcela").IsEmpty())
                    parcels.push_back(row->GetString("Parcela"));
    }
    return parcels;
}

// The parcels a flat valued by its costs holds among its land accessories.
std::vector<TKaString> accessoryParcelsOf(TKaDataObject* flatInput)
{
    // Goes from each accessory row to its nested object and reads the parcels of that object's
    // first method. Accessories without a method are passed over. Duplicates stay in the result,
    // which does no harm because the callers ask just whether there is a match.
    std::vector<TKaString> parcels;
    TKaList* rows = flatInput && flatInput->TestData("Prislusenstvi pozemky") == DT_LIST
                        ? flatInput->GetList("Prislusenstvi pozemky")
                        : nullptr;
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaObject* accessory = NestedObject(Row(rows, i));
        TKaMethod* m = accessory && accessory->GetMethodCount() > 0 ? accessory->GetMethod(0) : nullptr;
        if (!m)
            continue;
        for (const TKaString& parcel : parcelsOf(m->GetInputData()))
            parcels.push_back(parcel);
    }
    return parcels;
}

// True at the first parcel number found in both lists. The comparison is by text, so the same
// parcel written in two ways does not match; an empty list matches nothing.
bool shareAParcel(const std::vector<TKaString>& a, const std::vector<TKaString>& b)
{
    for (const TKaString& x : a)
        for (const TKaString& y : b)
            if (x == y)
                return true;
    return false;
}

// The shares of the common parts that the flats valued by their costs take
// of a land through land accessories holding one of its parcels, and their
// texts ("600/1000 bytu „Byt A“").
double costFlatSharesOf(const std::vector<TKaObject*>& objects, TKaDataObject* landInput, TKaString& texts)
{
    // The parcels of the land are read once, while those of each flat are read inside the loop. A
    // flat with several matching parcels still adds its share once, since the share is of the land
    // and not of a parcel.
    const std::vector<TKaString> parcels = parcelsOf(landInput);
    double shares = 0.0;
    for (TKaObject* o : objects)
        for (unsigned short j = 0; o && j < o->GetMethodCount(); ++j) {
            TKaMethod* m = o->GetMethod(j);
            TKaDataObject* in = m && m->IsUsed() ? m->GetInputData() : nullptr;
            // A flat valued by its costs is recognised by its data and not by its variant kind: it
            // has the list of land accessories and a numerator "SPodil 1" of the right type. The
            // type tests come before the parcel search, so other inputs are left early.
            if (!in || in->TestData("Prislusenstvi pozemky") != DT_LIST || in->TestData("SPodil 1") != DT_DWORD ||
                !shareAParcel(parcels, accessoryParcelsOf(in)))
                continue;
            const std::uint32_t a = in->GetDword("SPodil 1");
            const std::uint32_t b = in->GetDword("SPodil 2");
            // A missing or zero numerator takes nothing of the land, so it gets no entry in the
            // text either; otherwise the note would list a share that has no weight.
            if (a == NaN_DWORD || a == 0)
                continue;
            const std::uint32_t d = b == 0 || b == NaN_DWORD ? 1u : b;
            shares += double(a) / double(d);
            if (!texts.IsEmpty())
                texts += " + ";
            texts += TKaString().PrintF("%u/%u bytu ", unsigned(a), unsigned(d)) + quoted(o);
        }
    return shares;
}

// The shares the flats valued by comparison take of every land of their
// part, and their texts ("45/1000 + 30/1000").
double comparisonFlatShares(const std::vector<TKaObject*>& objects, TKaString& texts)
{
    // The sum does not depend on a land: a flat valued by comparison takes the same fraction of
    // all the land found for it. Callers therefore compute it once, before they walk the lands.
    double shares = 0.0;
    for (TKaObject* o : objects)
        for (unsigned short j = 0; o && j < o->GetMethodCount(); ++j) {
            TKaMethod* m = o->GetMethod(j);
            TKaMVariant* v = m ? m->GetVariant() : nullptr;
            // Methods not in use and flats without a ticked share are left out, so the text lists
            // just the shares that are in the sum.
            if (!v || v->Kind != KIND_POROV_BYT || !m->IsUsed() || !ComparisonLandShareTicked(m->GetInputData()))
                continue;
            shares += landShareFraction(m->GetInputData());
            if (!texts.IsEmpty())
                texts += " + ";
            texts += fractionText(SubObject(m->GetInputData(), "SPodil"));
        }
    return shares;
}

// The note on a land whose counted part and the flats' shares of it exceed
// the whole parcel; empty while they do not.
TKaString landBeyondWholeText(TKaObject* land, TKaDataObject* landInput, double flatShares,
                              const TKaString& flatShareTexts, double costShares, const TKaString& costShareTexts)
{
    // Adds the part the land valuation counts to the shares the flats take. A land owned by 1/2
    // with flats at 45/1000 makes 0.545 and gives no text; a land counted whole makes 1.045 and
    // does. The margin of 1e-9 absorbs the error of binary fractions, so three shares of 1/3 do
    // not raise the note.
    const double counted = countedFraction(landInput);
    if (counted + flatShares + costShares <= 1.0 + 1e-9)
        return TKaString();
    const TKaString counting = counted >= 1.0 ? TKaString("celý")
                                              : TKaString("podílem ") + fractionText(SubObject(landInput, "VPodil"));
    // Without shares of cost-valued flats the text can speak of counting twice. With them the
    // shares of both sorts are joined into one list, and the text speaks of more than the whole.
    if (costShares == 0.0)
        return TKaString("Pozemek ") + quoted(land) + " se počítá dvakrát: v ocenění pozemků je " + "započten " +
               counting + " a k cenám bytů se připočítávají podíly na něm (" + flatShareTexts +
               "). Upravte vlastnický podíl pozemku nebo podíl bytu na pozemku.";
    TKaString shares = flatShareTexts;
    if (!shares.IsEmpty())
        shares += " + ";
    shares += costShareTexts;
    return TKaString("Pozemek ") + quoted(land) + " se počítá víc než celý: v ocenění pozemků je započten " +
           counting + " a k cenám bytů se připočítávají podíly na něm (" + shares +
           " jako příslušenství), dohromady víc než celý pozemek. Upravte vlastnický podíl pozemku nebo podíly "
           "bytů.";
}

// Prices the land of the flat's alternative by running each land method's own check and
// calculation again, and adds up the results. It depends on the present input of those methods and
// not on stored prices, so the order in which flats and lands are calculated does not matter.
LandPrices landPricesOf(TKaMethod* flat)
{
    LandPrices l;
    const std::vector<TKaObject*> objects = alternativeObjects(flat);
    // The shares the flats of the alternative take of each land, as the
    // land check counts them.
    TKaString flatShareTexts;
    // Computed once because it is the same for every land. The shares of cost-valued flats depend
    // on the land's parcels and are computed inside the loop.
    const double flatShares = comparisonFlatShares(objects, flatShareTexts);
    for (TKaObject* o : objects) {
        for (unsigned short j = 0; o && j < o->GetMethodCount(); ++j) {
            TKaMethod* m = o->GetMethod(j);
            TKaMVariant* v = m ? m->GetVariant() : nullptr;
            // Lets through land methods in use that have a calculation. The flat itself is passed
            // over, so its calculation is not entered again from here.
            if (!v || m == flat || v->Kind != kLandKind || !v->Calculation || !m->IsUsed())
                continue;
            // The land's own findings belong to its valuation, not to the
            // flat's.
            TTableNotes quiet(false);
            TKaConsistList findings;
            // The check must run before the calculation: a land with errors could still give a
            // number, and that number would enter the flat's price.
            m->IsConsistent(findings);
            if (findings.IsError())
                continue;
            MethodPriceResult r;
            const double price = v->Calculation(m, r, TKaDataEmptyObject::Shared());
            // One value that is not finite would spoil all the sums, so the whole land is left
            // out, its name included.
            if (!std::isfinite(price) || !std::isfinite(r.CoefficientPrice) || !std::isfinite(r.PriceWithoutKP))
                continue;
            // The whole parcel: the land valuation's price before its own
            // ownership share, with and without KP (land has no wear).
            l.total += r.CoefficientPrice;
            l.totalWithoutKP += r.PriceWithoutKP;
            l.beforeDepreciation += r.CoefficientPrice;
            l.beforeDepreciationWithoutKP += r.PriceWithoutKP;
            l.adjusted += r.CoefficientPrice;
            if (!l.names.IsEmpty())
                l.names += ", ";
            l.names += quoted(o);
            TKaString costShareTexts;
            const double costShares = costFlatSharesOf(objects, m->GetInputData(), costShareTexts);
            const TKaString beyond =
                landBeyondWholeText(o, m->GetInputData(), flatShares, flatShareTexts, costShares, costShareTexts);
            // A land priced at 0 adds nothing to the flat, so counting it beyond its whole changes
            // no price and needs no note.
            if (r.CoefficientPrice != 0.0 && !beyond.IsEmpty())
                l.twice.push_back(beyond);
        }
    }
    return l;
}

}  // namespace

// The same test seen from a flat valued by its costs. It looks just at lands that hold one of the
// flat's accessory parcels, and returns a text for each one counted beyond its whole. No land is
// priced here, so unlike landPricesOf it also reports lands whose own check fails or whose price
// is 0.
std::vector<TKaString> CostFlatLandBeyondWhole(TKaMethod* flat)
{
    std::vector<TKaString> texts;
    const std::vector<TKaString> held = accessoryParcelsOf(flat ? flat->GetInputData() : nullptr);
    // Without accessory parcels there is no land the flat could share, and the walk through the
    // alternative is saved.
    if (held.empty())
        return texts;
    const std::vector<TKaObject*> objects = alternativeObjects(flat);
    TKaString flatShareTexts;
    const double flatShares = comparisonFlatShares(objects, flatShareTexts);
    for (TKaObject* o : objects)
        for (unsigned short j = 0; o && j < o->GetMethodCount(); ++j) {
            TKaMethod* m = o->GetMethod(j);
            TKaMVariant* v = m ? m->GetVariant() : nullptr;
            if (!v || m == flat || v->Kind != kLandKind || !m->IsUsed() || !shareAParcel(held, parcelsOf(m->GetInputData())))
                continue;
            TKaString costShareTexts;
            const double costShares = costFlatSharesOf(objects, m->GetInputData(), costShareTexts);
            const TKaString beyond =
                landBeyondWholeText(o, m->GetInputData(), flatShares, flatShareTexts, costShares, costShareTexts);
            if (!beyond.IsEmpty())
                texts.push_back(beyond);
        }
    return texts;
}

// Ties each item array to its defaults function. The result class below has none, as the
// calculation sets its items. These objects must stay above the registration at the end: within
// one source file, statics are initialised in the order of their definitions.
TKaDataClass DC_POROV_ADMIN_ITEM("DC_POROV_ADMIN_ITEM", 0, DC_POROV_ADMIN_ITEM_items, 0, PorovAdminItemDefaults,
                                 nullptr, true);
TKaDataClass DC_POROV_ADMIN_B("DC_POROV_ADMIN_B", 0, DC_POROV_ADMIN_B_items, 0, PorovAdminBDefaults, nullptr, true);
TKaDataClass DC_POROV_ADMIN_G("DC_POROV_ADMIN_G", 0, DC_POROV_ADMIN_G_items, 0, PorovAdminGDefaults, nullptr, true);
TKaDataClass DC_POROV_ADMIN_CH("DC_POROV_ADMIN_CH", 0, DC_POROV_ADMIN_CH_items, 0, PorovAdminCHDefaults, nullptr,
                               true);
TKaDataClass DC_POROV_ADMIN_V("DC_POROV_ADMIN_V", 0, DC_POROV_ADMIN_V_items, 0, nullptr, nullptr, true);

// A new criterion starts at the middle step (index 2 of 0 to 4), where the coefficient is 1.0,
// with no weight and no correction. RefillComparisonCriteria then puts in the step and weight of
// the actual criterion when it has a method.
void PorovAdminItemDefaults(TKaDataClassObject* object)
{
    object->SetBool("Default popis", true);
    object->SetByte("Hodnota", 2);
    object->SetByte("Vaha", 0);
    object->SetInt8("Korekce", 0);
}

void PorovAdminBDefaults(TKaDataClassObject* object) { setCommonDefaults(object, ckFlat); }
void PorovAdminGDefaults(TKaDataClassObject* object) { setCommonDefaults(object, ckGarage); }
void PorovAdminCHDefaults(TKaDataClassObject* object) { setCommonDefaults(object, ckChalet2); }

// For flats and garages the variant decides and the stored "Typ porov" is ignored. For chalets the
// stored value decides, because one variant covers several chalet kinds. The decree index is the
// low seven bits of the variant's value. Without a method the answer is the garage kind and decree
// 0.
unsigned ComparisonKind(TKaMethod* method, unsigned char* decreeIndex)
{
    TKaMVariant* variant = method ? method->GetVariant() : nullptr;
    if (decreeIndex)
        *decreeIndex = variant ? static_cast<unsigned char>(variant->DecreeIndex & 0x7F) : 0;
    if (!variant)
        return method ? unsigned(method->GetInputData()->GetByte("Typ porov")) : unsigned(ckGarage);
    switch (variant->Kind) {
    case KIND_POROV_BYT: return ckFlat;
    case KIND_POROV_GARAZ: return ckGarage;
    default: return method->GetInputData()->GetByte("Typ porov");
    }
}

// The single test for a ticked share. The price, the sum of the flats' shares and
// landShareFraction all ask here, so they cannot disagree on whether a flat takes land.
bool ComparisonLandShareTicked(TKaDataObject* input)
{
    // The window's box writes "SPodil.Is vpodil"; a file holding the share
    // ticked under the data's other name, "Is SPodil", counts too.
    return input && (input->GetBool("SPodil.Is vpodil") || input->GetBool("Is SPodil"));
}

const char* ComparisonCriterionName(TKaMethod* method, unsigned n)
{
    const ComparisonCriterion* c = criterionOf(method, n);
    return c ? c->name : nullptr;
}

const char* ComparisonCriterionOption(TKaMethod* method, unsigned n, unsigned step)
{
    const ComparisonCriterion* c = criterionOf(method, n);
    return c && step < 5 ? c->steps[step] : nullptr;
}

bool ComparisonCriterionCorrectable(TKaMethod* method, unsigned n)
{
    const ComparisonCriterion* c = criterionOf(method, n);
    return c && c->correctable;
}

unsigned ComparisonCriterionWeight(TKaMethod* method, unsigned n)
{
    const ComparisonCriterion* c = criterionOf(method, n);
    return c ? c->weight : 0;
}

// Maps a stored step to one the criterion offers. If a criterion has no text for step 2 but has
// one for step 0, a stored 2 becomes 0. If step 0 has no text either, for example because the
// criterion is unknown, the stored step comes back unchanged. The refill, the check and the
// calculation all use this mapping, so they work with the same step.
unsigned ComparisonCriterionStep(TKaMethod* method, unsigned n, unsigned storedStep)
{
    const char* text = ComparisonCriterionOption(method, n, storedStep);
    const char* first = ComparisonCriterionOption(method, n, 0);
    if ((!text || !*text) && first && *first)
        return 0;
    return storedStep;
}

// The number of rows a refill creates. A kind not listed gives 0, which leaves the list empty, and
// the check reports an empty list.
unsigned ComparisonCriteriaCount(unsigned kind)
{
    switch (kind) {
    case ckGarage: return 10;
    case ckFlat: return 22;
    case ckChalet2:
    case ckChalet3:
    case ckChalet4: return 10;
    case ckAllotment: return 9;
    default: return 0;
    }
}

// Throws away all rows, with the steps and corrections chosen in them, and builds the list anew.
// The number of rows follows the kind passed in, but texts and weights follow the method's own
// kind, so "Typ porov" must be set before the call. Without a method the rows are left as the
// class creates them.
void RefillComparisonCriteria(TKaMethod* method, TKaDataObject* input, unsigned kind)
{
    TKaList* list = input ? input->GetList("Porovnani") : nullptr;
    if (!list)
        return;
    list->Clear();
    const unsigned count = ComparisonCriteriaCount(kind);
    for (unsigned i = 0; i < count; ++i) {
        auto* row = new TKaDataClassObject(&DC_POROV_ADMIN_ITEM);
        if (method) {
            // The middle step, or the first where the criterion has no
            // middle one.
            const unsigned step = ComparisonCriterionStep(method, i, 2);
            row->SetByte("Hodnota", static_cast<unsigned char>(step));
            const char* text = ComparisonCriterionOption(method, i, step);
            row->SetString("Popis", text ? text : "");
            row->SetByte("Vaha", static_cast<unsigned char>(ComparisonCriterionWeight(method, i)));
        }
        list->Insert(row);
    }
}

// Fills an empty list and nothing else, so opening the frame again keeps the steps already chosen.
// A change of kind needs RefillComparisonCriteria, since this method would leave the rows of the
// former kind in place.
void FillComparisonCriteria(TKaMethod* method)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    TKaList* list = input && input->TestData("Porovnani") == DT_LIST ? input->GetList("Porovnani") : nullptr;
    if (!list || list->GetSize() != 0)
        return;
    RefillComparisonCriteria(method, input, ComparisonKind(method));
}

// Packs region, population band and city district into one number that selects the price row.
// Ordinal 0 takes 0 to 27 by district. Ordinals 1 to 10 take blocks of four starting at 28:
// ordinal 3 with band 2 gives 4*3 + 24 + 2 = 38. Ordinal 11 starts at 4*11 + 36 = 80, because the
// Brno districts lie between. Without locality data the class is 0.
unsigned ComparisonMunicipalityClass(TKaMethod* method)
{
    TKaDataObject* data = MethodLocalityData(method);
    if (!data)
        return 0;
    const unsigned char d = MethodDecreeIndex(method);
    const unsigned r = ComparisonRegionOrdinal(data->GetByte("Region"));
    const unsigned b = ComparisonPopulationBand(data->GetDword("Počet obyvatel"));
    const std::uint32_t cadastralArea = data->GetDword("Kód KU");
    if (r == 0) {
        const unsigned district = CadastralAreaClass(cadastralArea, d);
        // A cadastral area without a district in the range falls back to class 0, so the result
        // stays inside the Prague block.
        return district < kPragueDistricts ? district : 0;
    }
    if (r <= 9)
        return 4 * r + 24 + b;
    if (r == 10) {
        // The Brno districts follow directly after the block 64 to 67 of the other municipalities
        // of this region: district 0 gives 4*10 + 28 = 68 and district 11 gives 79. An unknown
        // district counts as district 0.
        if (data->GetDword("Kód obce") == kBrnoMunicipality) {
            const unsigned district = CadastralAreaClass(cadastralArea, d);
            return 4 * r + 28 + (district < kBrnoDistricts ? district : 0);
        }
        return 4 * r + 24 + b;
    }
    return 4 * r + 36 + b;
}

// Adds its findings to the list; the return value is 0 in all cases and says nothing about them.
// The order goes from the kind to the measure, the criteria and the location, as the later steps
// need a valid kind for their tables.
int CheckAdminComparison(TKaMethod* method, TKaConsistList& list)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    // Counted before this check adds anything, so that the call at the end can tell the errors
    // found here from those already in the list.
    const unsigned errorsBefore = CountErrors(list);
    unsigned char d = 0;
    const unsigned t = ComparisonKind(method, &d);
    const bool chaletVariant = method->GetVariant() && method->GetVariant()->Kind == KIND_POROV_CHATA;
    // A chalet variant must also hold a chalet kind, as its kind comes from the input. The
    // comparison relies on the garage and flat codes lying below the first chalet code. A wrong
    // kind ends the check at once, because the steps below would look into tables for it.
    if (t >= COMPARISON_KIND_COUNT || (chaletVariant && t < ckChalet2)) {
        list.AddError("špatné zatřídění porovnávací metody", "Typ porov");
        return 0;
    }
    if (t == ckFlat) {
        // One filled list of the three is enough: a flat may consist of rows in any of them. Rows
        // that exist but have no value are reported one by one below.
        if (RowCount(ListOf(input, "Plocha")) == 0 && RowCount(ListOf(input, "Plocha B")) == 0 &&
            RowCount(ListOf(input, "Plocha T")) == 0)
            list.AddError("Musí být vyplněno alespoň jedna podlahová plocha.", "Plocha");
        checkAreas(input, "Plocha", "Musí být vyplněna podlahová plocha.", list);
        checkAreas(input, "Plocha B", "Musí být vyplněna podlahová plocha u balkonů.", list);
        checkAreas(input, "Plocha T", "Musí být vyplněna podlahová plocha u teras a sklepů.", list);
    } else {
        TKaList* rows = ListOf(input, "OP");
        if (RowCount(rows) == 0)
            list.AddError("Musí být vyplněn alespoň jeden obestavěný prostor.", "OP");
        for (unsigned short i = 0; i < RowCount(rows); ++i)
            CheckVolumeItem(Row(rows, i), list);
    }
    // The criteria decide the price: without them, or with a step outside
    // I to V, the score is undefined.
    TKaList* criteria = ListOf(input, "Porovnani");
    if (RowCount(criteria) == 0)
        list.AddError("Musí být vyplněny porovnávací znaky.", "Porovnani");
    for (unsigned short i = 0; i < RowCount(criteria); ++i) {
        TKaDataObject* row = Row(criteria, i);
        if (row && ComparisonCriterionStep(method, i, row->GetByte("Hodnota")) > 4)
            list.AddError("Hodnota porovnávacího znaku musí být I až V.", "Hodnota");
    }
    const unsigned location = locationOf(method, input);
    // The range is tested before the look-up, so a location outside the tables is an error of the
    // input, while a valid one without a price row is just a warning about the tables. The
    // fall-back warnings are added when a price row exists.
    if (location >= COMPARISON_LOCATION_COUNT)
        list.AddError("Chybné zatřídění obce.", "Zatrideni");
    else if (!ComparisonPriceRowOf(t, d, location))
        // A gap of the price tables: no window mends it, so closing one
        // does not offer to.
        list.AddTableGapWarning(TKaString("Pro toto zatřídění obce není v tabulkách programu základní cena."),
                                TKaString("Zatrideni"));
    else
        AddTableFallbackWarnings(method, list, errorsBefore);
    return 0;
}

// Runs in the order of the numbered steps, and the order matters: the ownership share must see the
// price with the land already added. The result object may be null, and landPricesOf calls other
// calculations with an empty one; prices go to the record in any case. Null input gives 0.
double CalcAdminComparison(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    unsigned char d = 0;
    const unsigned t = ComparisonKind(method, &d);
    const unsigned char code = MethodDecreeCode(method);

    // 1: location class (taken from the municipality, or the valuer's).
    const unsigned z = locationOf(method, input);

    // 2-3: price table and depreciation class.
    unsigned k = 4;
    const char* depreciationText = "";
    // From decree index 9 the class is chosen directly; before it, it follows from the wear in per
    // cent. Each limit belongs to the lower class: 10 gives class 1, 10.5 and 25 give class 2, 50
    // gives class 3, 60 gives class 4. Missing wear counts as 0 and so gives class 1.
    if (d >= 9) {
        const unsigned char id = input->GetByte("Opotrebeni ID");
        k = id >= 1 && id <= 3 ? id : 4;
        depreciationText = ComparisonDepreciationText(t, k);
    } else {
        double wear = input->GetDouble("Opotrebeni");
        if (!std::isfinite(wear))
            wear = 0.0;
        k = wear <= 10.0 ? 1 : wear <= 25.0 ? 2 : wear <= 50.0 ? 3 : 4;
    }
    const ComparisonPriceRow* row = ComparisonPriceRowOf(t, d, z);
    // Without a row both values are 0. The price then comes out as 0 instead of the calculation
    // breaking off, and the note below says so.
    const double zc = row ? row->prices[k - 1] : 0.0;
    const double kcr = row ? row->kcr[k - 1] : 0.0;
    // A location class the price tables hold no row for prices the object at
    // 0 Kč: never without a word in the check and the report.
    if (!(zc > 0.0) && TTableNotes::Active())
        TTableNotes::Note(TKaString("Porovnávací metoda: pro zatřídění obce ") + NoteNumber(z, 0) +
                          " není v tabulkách vyhlášky základní cena, objekt je oceněn 0 Kč.",
                          cikTableGap);

    // 4: the measure.
    double pp = 0.0, ppB = 0.0, ppBU = 0.0, ppT = 0.0, ppTU = 0.0, ppC = 0.0, v = 0.0;
    // A flat is measured by floor area, with balconies counted at 0.17 and the third list at 0.1.
    // Areas of 50, 10 and 20 give 50 + 1.7 + 2 = 53.7. The other kinds are measured by built
    // volume. The reduced areas are rounded before they are added, so the sum agrees with the
    // parts shown.
    if (t == ckFlat) {
        pp = sumFormulas(input, "Plocha", "Plocha");
        ppB = sumFormulas(input, "Plocha B", "Plocha");
        ppT = sumFormulas(input, "Plocha T", "Plocha");
        ppBU = RoundHundredths(ppB * 0.17);
        ppTU = RoundHundredths(ppT * 0.1);
        ppC = pp + ppBU + ppTU;
        v = ppC;
    } else {
        v = sumFormulas(input, "OP", "OP");
    }

    // 5-6: the criteria.
    const double kcpx[5] = {1.0 - kcr, 1.0 - kcr * 0.5, 1.0, 1.0 + kcr * 0.5, 1.0 + kcr};
    unsigned count = 0;
    const ComparisonCriterion* criteria = ComparisonCriteria(t, d, count);
    double ss = 0.0, sv = 0.0, sd = 0.0;
    bool simple = true;
    TKaList* rows = ListOf(input, "Porovnani");
    for (unsigned short n = 0; n < RowCount(rows); ++n) {
        TKaDataObject* item = Row(rows, n);
        if (!item)
            continue;
        // A row beyond the criteria table has weight 0. It keeps its place in the list and gets a
        // coefficient, but changes neither the sum of products nor the sum of weights.
        const ComparisonCriterion* c = criteria && n < count ? &criteria[n] : nullptr;
        const unsigned h = c ? ComparisonCriterionStep(method, n, item->GetByte("Hodnota")) : item->GetByte("Hodnota");
        const unsigned w = c ? c->weight : 0;
        item->SetString("Text znak", TKaString(c ? c->name : ""));
        const char* roman = ComparisonClassName(h);
        item->SetString("Znak", TKaString(roman ? roman : ""));
        item->SetByte("Vaha", static_cast<unsigned char>(w));
        // Cleared for each row first, because the value is set again just when a correction
        // applies; otherwise an amount from an earlier run would stay in the row.
        item->SetDouble("Soucin D", 0.0);
        if (h > 4) {
            // A step outside I to V (the check reports it) takes no part.
            item->SetDouble("KCP", 0.0);
            item->SetDouble("Soucin", 0.0);
            continue;
        }
        item->SetDouble("KCP", kcpx[h]);
        // Rounded to four decimals before it is added, so that the sum equals the sum of the
        // stored products.
        const double product = RoundDecimals(w * kcpx[h], 4);
        item->SetDouble("Soucin", product);
        ss += product;
        sv += w;
        // The missing value must be tested before clamping: clamping would turn it into an
        // ordinary number within the range, and a correction nobody entered could then count.
        signed char correction = item->GetInt8("Korekce");
        // Step I takes a correction of -10 to 0 %, step V one of 0 to +10 %.
        if (correction != NaN_INT8)
            correction = h == 0 ? std::clamp<signed char>(correction, -10, 0)
                                : std::clamp<signed char>(correction, 0, 10);
        // A correction counts at the two outer steps of a criterion that allows it. For the steps
        // between, an entered correction is ignored. One that counts also switches the result from
        // the simple to the corrected form.
        if (c && c->correctable && (h == 0 || h == 4) && correction != 0 && correction != NaN_INT8) {
            const double dv = RoundDecimals(double(w) * correction, 4);
            item->SetDouble("Soucin D", dv);
            sd += dv;
            simple = false;
        }
    }

    // 7-8.
    const double kcpr = sv != 0.0 ? RoundDecimals(ss / sv, 4) : 0.0;
    const double zcu = RoundToStepHundredth(zc * kcpr);
    double kd = 0.0, zck = zcu;
    if (!simple) {
        // kd is in per cent. Weight 3 with a correction of +10 gives sd = 30 and kd = 3, so 11500
        // becomes 1.03 * 11500 = 11845. Note that the divisor is fixed here and does not follow
        // the sum of weights.
        kd = sd * 0.1;
        // A price per unit like ZCU, rounded to the heller before it prices
        // the measure: the report prints it so, and its line "ZCK × measure"
        // multiplies out from what is printed.
        zck = RoundToStepHundredth((kd * 0.01 + 1.0) * zcu);
    }
    double p = RoundToStepHundredth(zck * v);
    // Kept apart for the report as the price of the measure alone, before the unfinished
    // construction, the land and the ownership share change p.
    const double pCena = p;

    // 9-11.
    record.Count = 3;
    record.Mask = MPR_ZC | MPR_ZCU | MPR_CC;
    record.BasePrice = zc;
    record.AdjustedBasePrice = zcu;
    record.AdjustedPrice = p;
    bool usedUnfinished = false;
    // The adjustment for unfinished construction belongs to decree index 8 alone. It must come
    // before the record is filled, as all the totals below start from the adjusted price.
    if (d == 8)
        p = ApplyUnfinishedAdjustment(input, code, p, usedUnfinished, false);
    // All six start equal: the method applies no KP, and wear has already acted through the choice
    // of the price column. CoefficientPrice and PriceWithoutKP are not touched again, so they stay
    // the price before land and ownership share.
    record.TotalPrice = p;
    record.PriceBeforeDepreciation = p;
    record.TotalPriceWithoutKP = p;
    record.PriceBeforeDepreciationWithoutKP = p;
    record.CoefficientPrice = p;
    record.PriceWithoutKP = p;

    // 12: the flat's share of the land.
    bool usedLand = false;
    double landPrice = 0.0, landShare = 0.0;
    TKaString landNames;
    // Step 12 applies to flats alone. A ticked share with no priced land leaves the price as it is
    // and adds a note instead.
    if (t == ckFlat && ComparisonLandShareTicked(input)) {
        const LandPrices land = landPricesOf(method);
        landPrice = land.total;
        landNames = land.names;
        if (landPrice != 0.0) {
            const double f = landShareFraction(input);
            // The rounded amount goes into p, into the record and into the result, so the three
            // agree. Land worth 1000000 at a share of 45/1000 adds 45000. Each further total is
            // taken from its own sum of the land and rounded by itself.
            landShare = RoundHundredths(land.total * f);
            p += landShare;
            record.TotalPrice += landShare;
            record.TotalPriceWithoutKP += RoundHundredths(land.totalWithoutKP * f);
            record.PriceBeforeDepreciation += RoundHundredths(land.beforeDepreciation * f);
            record.PriceBeforeDepreciationWithoutKP += RoundHundredths(land.beforeDepreciationWithoutKP * f);
            record.AdjustedPrice += RoundHundredths(land.adjusted * f);
            usedLand = true;
            for (const TKaString& twice : land.twice)
                TTableNotes::Note(twice, cikOrdinary);
        } else {
            // Ticked, with nothing to take a share of: said, never a silent 0.
            TTableNotes::Note(TKaString("Spoluvlastnický podíl na pozemku: v ocenění není oceněn žádný pozemek, "
                                        "z jehož ceny by se podíl počítal; k ceně bytu se nic nepřipočítává."),
                              cikOrdinary);
        }
    }

    // 13: ownership share.
    bool usedShare = false;
    double f = 1.0;
    // Applied after the land was added, so the ownership share reduces flat and land together. The
    // factor f comes back through the last argument and brings the other totals to the same share;
    // its start value of 1.0 is the neutral one.
    const double q = ApplyOwnershipShare(input, code, p, usedShare, f);
    record.TotalPrice = q;
    record.TotalPriceWithoutKP = RoundHundredths(record.TotalPriceWithoutKP * f);
    record.PriceBeforeDepreciationWithoutKP = RoundHundredths(record.PriceBeforeDepreciationWithoutKP * f);
    record.PriceBeforeDepreciation = RoundHundredths(record.PriceBeforeDepreciation * f);
    record.AdjustedPrice = RoundHundredths(record.AdjustedPrice * f);

    // 14.
    if (result) {
        // The name and the paragraph numbers depend on the kind alone. The chalet kinds with
        // numbers share one name; the allotment chalet differs in name but not in paragraph. For
        // an unknown kind the three texts are not set.
        const char* name = nullptr;
        const char* paragraph = nullptr;
        const char* number = nullptr;
        switch (t) {
        case ckGarage: name = "Garáž"; paragraph = "25"; number = "16"; break;
        case ckFlat: name = "Bytový prostor"; paragraph = "26"; number = "17"; break;
        case ckChalet2:
        case ckChalet3:
        case ckChalet4: name = "Rekreační chata"; paragraph = "26a"; number = "17a"; break;
        case ckAllotment: name = "Zahrádkářská chata"; paragraph = "26a"; number = "17a"; break;
        default: break;
        }
        if (name) {
            result->SetString("Nazev typ", TKaString(name));
            result->SetString("Paragraf", TKaString(paragraph));
            result->SetString("PNum", TKaString(number));
        }
        result->SetString("Nazev poloha", TKaString(""));
        result->SetDouble("Zakladni cena", zc);
        result->SetDouble("Celkem OP", v);
        result->SetDouble("KCR", kcr);
        for (int i = 0; i < 5; ++i)
            result->SetDouble(TKaString().PrintF("KCPX.#%d", i).c_str(), kcpx[i]);
        result->SetBool("Simple", simple);
        result->SetDouble("SV", sv);
        result->SetDouble("SS", ss);
        result->SetDouble("SD", sd);
        result->SetDouble("PP", pp);
        result->SetDouble("PP B", ppB);
        result->SetDouble("PP BU", ppBU);
        result->SetDouble("PP T", ppT);
        result->SetDouble("PP TU", ppTU);
        result->SetDouble("PP C", ppC);
        result->SetBool("Is OP", t != ckFlat);
        result->SetBool("Is plocha", t == ckFlat);
        result->SetBool("Is opotrebeni ID", d >= 9);
        result->SetBool("Is sklepy", d >= 9);
        result->SetString("Opotrebeni text", TKaString(depreciationText));
        result->SetDouble("KCPR", kcpr);
        result->SetDouble("ZCU", zcu);
        result->SetDouble("ZCK", zck);
        result->SetDouble("KD", kd);
        result->SetDouble("Vymera", v);
        result->SetDouble("P cena", pCena);
        // Land amounts and names are written as 0 and empty when no land was used, so that a
        // result object used again does not keep those of an earlier run.
        result->SetDouble("Cena pozemku", usedLand ? landPrice : 0.0);
        result->SetDouble("SPodil cena", usedLand ? landShare : 0.0);
        result->SetString("SPodil pozemky", usedLand ? landNames : TKaString());
        // Tells the report that the final price differs in its making from "P cena", because at
        // least one of the three later steps took part.
        result->SetBool("Is result", usedUnfinished || usedLand || usedShare);
        result->SetBool("USED SPODIL", usedLand);
        result->SetBool("USED VPODIL", usedShare);
        result->SetBool("USED NEDOSTAVBA", usedUnfinished);
    }

    // 15: the final price.
    input->SetDouble("Cena", q);
    return q;
}

// Holds the function that creates the frame. It is returned by reference so that a caller can set
// it, which keeps this code free of the window classes. As a static inside a function it exists
// from the first call, whatever the order in which source files are initialised. It is null until
// set.
TValuationFrameCreator& PorovAdminFrameCreator()
{
    static TValuationFrameCreator creator = nullptr;
    return creator;
}

// Brings the stored kind in line with the variant before the frame is created. A chalet keeps its
// kind if it is one of the chalet codes, and otherwise gets the first of them. This must come
// before the criteria are filled, since for chalets their texts and number are looked up by the
// stored kind.
TFrame* CreatePorovAdminFrame(TKaMethod* method, TKaForm* owner)
{
    if (method && method->GetVariant()) {
        TKaDataObject* input = method->GetInputData();
        switch (method->GetVariant()->Kind) {
        case KIND_POROV_BYT: input->SetByte("Typ porov", ckFlat); break;
        case KIND_POROV_GARAZ: input->SetByte("Typ porov", ckGarage); break;
        case KIND_POROV_CHATA: {
            const unsigned char t = input->GetByte("Typ porov");
            // Relies on the chalet codes forming one unbroken range that ends with the allotment
            // chalet; a new kind must not be placed among them unless it belongs here.
            if (t < ckChalet2 || t > ckAllotment)
                input->SetByte("Typ porov", ckChalet2);
            break;
        }
        default: break;
        }
        // A method just chosen gets its criteria before it is shown.
        FillComparisonCriteria(method);
    }
    return CreateValuationFrame(method, owner, PorovAdminFrameCreator());
}

namespace {

// Builds one variant for each definition and decree, from its first decree up to and including
// DECREE_COUNT. Flats and garages start at index 8, chalets at 9. The index given to the variant
// is the one ComparisonKind later reads back to choose the tables.
bool InitAdminComparisonModule()
{
    struct VariantDef {
        const char* stem;
        unsigned short kind;
        const char* caption;
        const char* captionStem;
        TKaDataClass* input;
        unsigned char firstDecree;
    } const defs[] = {
        {"PorovAdminByt ", KIND_POROV_BYT, "Byt", "Ocenění bytu podle § 26 vyhl. MF ", &DC_POROV_ADMIN_B, 8},
        {"PorovAdminGaraz ", KIND_POROV_GARAZ, "Garáž", "Ocenění garáže podle § 25 vyhl. MF ", &DC_POROV_ADMIN_G,
         8},
        {"PorovAdminChata ", KIND_POROV_CHATA, "Chata", "Ocenění chat podle § 26a vyhl. MF ", &DC_POROV_ADMIN_CH,
         9},
    };
    for (const VariantDef& def : defs)
        for (unsigned char d = def.firstDecree; d <= DECREE_COUNT; ++d) {
            // The variant is given bare character pointers, so the texts are placed in kept
            // storage and not in local strings, which would end with the loop body. Both strings
            // must be complete before their pointers are taken, as a later change could move the
            // characters.
            TVariantTexts& s = KeptVariantTexts();
            s.id = std::string(def.stem) + DecreeShortNumber(d);
            s.longCaption = std::string(def.captionStem) + DecreeNumberText(d) + " Sb.";
            KeepVariant(std::make_unique<TKaMVariant>(s.id.c_str(), def.kind, 24, def.caption,
                                                      s.longCaption.c_str(), "PorovAdmin", d, def.input,
                                                      &DC_POROV_ADMIN_V, CheckAdminComparison, CreatePorovAdminFrame,
                                                      CalcAdminComparison));
        }
    return true;
}

}  // namespace

// The initialiser runs the registration when the program starts; the value itself is not used. It
// stands last so that the data classes above, whose addresses the variants receive, are already
// constructed.
[[maybe_unused]] static const bool g_comparisonVariantsRegistered = InitAdminComparisonModule();
