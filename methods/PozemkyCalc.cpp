// The price calculation of the land method.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "Kalix/core/Kalist.h"
#include "methods/BPEJTables.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/MethodData.h"
#include "methods/OwnershipShare.h"
#include "methods/Pozemky.h"
#include "methods/PriceIndex.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"
#include "model/Posudek.h"

using methods::ListOf;
using methods::Row;
using methods::RowCount;

namespace {

// NaN stands for a number that was not entered. One NaN left in a product or sum would make the
// whole total NaN, so missing areas and prices enter the arithmetic as 0. Negative values pass
// through unchanged.
double ZeroIfNotANumber(double v)
{
    return std::isnan(v) ? 0.0 : v;
}

// A percentage byte of an adjustment array; the no-value byte counts as 0.
unsigned Percent(TKaDataObject* input, const char* arrayPath, unsigned short index)
{
    // The result can be anything from 0 to 254. Nothing is capped at 100 here, so callers limit
    // the effect themselves, through Factor or a floor on the unit price.
    const unsigned char v = input->GetByte(arrayPath, index);
    return v == 0xFF ? 0 : v;
}

// A factor 1 + p / 100 that a deduction cannot take below 0.
double Factor(double percent)
{
    // A sum of deductions may pass 100 %: for -120 the bare formula gives -0.2, here it gives 0.
    // Without the floor two negative factors multiplied together would turn into a positive price.
    return std::max(0.0, 1.0 + percent / 100.0);
}

// The list of a result item, emptied.
TKaList* ClearedList(TKaDataObject* result, const char* name)
{
    // The result may lack the list. Null is then handed on, and both AppendItem and PriceEntries
    // accept it, so the prices are still calculated.
    TKaList* list = result->GetList(name);
    if (list)
        list->Clear();
    return list;
}

// Adds one line to a reported list, with deductions passed as negative percentages and surcharges
// as positive ones. It only reports: the caller keeps the running sum itself, so a missing list
// does not change the price.
void AppendItem(TKaList* list, const char* text, int value)
{
    if (!list)
        return;
    auto* item = new TKaDataClassObject(&DC_SRAZKY_ITEM);
    item->SetString("Srazky text", TKaString(text));
    item->SetInt16("Srazky value", static_cast<short>(value));
    list->Insert(item);
}

// The price entries of one land list: one per land type, made on first use
// within one calculation.
class PriceEntries {
public:
    // The context is untyped, so formula and context must be paired correctly by the caller:
    // WithKP and WithoutKP cast it to GroupFactors, Plain ignores it.
    typedef double (*UnitFormula)(const LandBasePrice& base, double k, const void* context);

    // With `buildingLand` the minimum of key 1 (land partly built up) is
    // tested per row, not by the entry.
    PriceEntries(TKaList* list, UnitFormula formula, const void* context, bool buildingLand)
        : m_list(list), m_formula(formula), m_context(context), m_buildingLand(buildingLand)
    {
    }

    // The entry the rows of the type use; the base price comes from `make`
    // when the entry is new.
    template <typename Make>
    TKaDataObject* Get(unsigned key, const char* typeText, Make make)
    {
        // The key alone decides. For the second and later rows of a type the text and `make` are
        // ignored, so everything `make` depends on must be the same for all rows of the list.
        auto found = m_used.find(key);
        if (found != m_used.end())
            return found->second;
        const LandBasePrice base = make();
        const double unit = m_formula(base, base.k, m_context);
        TKaDataObject* e = NewEntry(key, typeText, base, base.k, unit);
        // The comparison is strict, so a unit price equal to the minimum stands. Key 1 of building
        // land is left out because its built and unbuilt parts have different unit prices, and
        // only the row knows the two areas.
        e->SetBool("Is mincena", unit < base.minimum && !(m_buildingLand && key == 1));
        TKaDataObject* used = e;
        // A second coefficient puts three entries for the type into the list: with k, with k2 and
        // with 1.0. The rows are priced from the one with 1.0, whose minimum flag is off, while
        // the first entry keeps its own flag for the report.
        if (!std::isnan(base.k2)) {
            TKaDataObject* second = NewEntry(key, typeText, base, base.k2, m_formula(base, base.k2, m_context));
            TKaDataObject* plain = NewEntry(key, typeText, base, 1.0, m_formula(base, 1.0, m_context));
            for (TKaDataObject* copy : {second, plain})
                copy->SetBool("Is mincena", false);
            used = plain;
        }
        // The map only borrows the entry, which lives in the result list or in m_scratch. The list
        // must therefore not be cleared while this object is still pricing rows.
        m_used[key] = used;
        return used;
    }

private:
    TKaDataObject* NewEntry(unsigned key, const char* typeText, const LandBasePrice& base, double k, double unit)
    {
        auto* e = new TKaDataClassObject(&DC_CENY_ITEM);
        e->SetByte("Typ", static_cast<unsigned char>(key));
        e->SetString("Jmeno", TKaString(typeText));
        e->SetDouble("Zcena", base.base);
        e->SetDouble("Koef", k);
        e->SetDouble("Ucena", unit);
        e->SetDouble("Mcena", base.minimum);
        // A base price without a minimum has a null legal text, which is stored as an empty
        // string.
        e->SetString("Text min cena", TKaString(base.minimumText ? base.minimumText : ""));
        e->SetBool("Is mincena", false);
        // Without a result list the entry is kept in m_scratch, because the rows read their unit
        // price and minimum back from it in either case.
        if (m_list)
            m_list->Insert(e);
        else
            m_scratch.emplace_back(e);
        return e;
    }

    TKaList* m_list;
    UnitFormula m_formula;
    // Not owned. It must stay alive and unchanged until the last row is priced, since the formula
    // runs when a type first appears, not in the constructor.
    const void* m_context;
    bool m_buildingLand;
    std::map<unsigned, TKaDataObject*> m_used;
    std::vector<std::unique_ptr<TKaDataClassObject>> m_scratch;
};

// The factors shared by all unit prices of a building-land group. The second and third group use
// the same object, with different formulas.
struct GroupFactors {
    double percentFactor;  // 1 + C / 100 or 1 + S3 / 100, never below 0
    double kp;
    double ki;
};

// Multiplies everything first and rounds once at the end. For example, factor 0.9, base 100, k 1,
// KP 2 and KI 1 give 180.00.
double WithKP(const LandBasePrice& base, double k, const void* context)
{
    const auto* f = static_cast<const GroupFactors*>(context);
    return RoundHundredths(f->percentFactor * base.base * k * f->kp * f->ki);
}

// Uses the percentage of the group but neither KP nor KI, although the context carries them. This
// is what sets the third group apart from the second.
double WithoutKP(const LandBasePrice& base, double k, const void* context)
{
    const auto* f = static_cast<const GroupFactors*>(context);
    return RoundHundredths(f->percentFactor * base.base * k);
}

double Plain(const LandBasePrice& base, double k, const void*)
{
    return RoundHundredths(base.base * k);
}

// Prices the rows of "Stav1" (first) or "Stav2"; returns the group total.
// `atMinimum` gets the part of the total priced at a minimum unit price,
// which holds neither KP nor KI.
double PriceStavRows(TKaList* rows, bool first, unsigned char d, PriceEntries& entries, double ps, bool near,
                     double& atMinimum)
{
    atMinimum = 0.0;
    double total = 0.0;
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        const unsigned key = row->GetByte("Typ");
        // Under decree indexes up to 8, type 6 of the first group adds nothing to the total and
        // makes no price entry.
        if (first && key == 6 && d <= 8)
            continue;
        const char* typeText = first ? Stav1TypeText(d, key) : Stav2TypeText(d, key);
        row->SetString("Typ str", TKaString(typeText));
        row->SetBool("Is double line", false);
        // The lambda runs only for the first row of each type; `ps`, `near` and `d` are fixed for
        // the whole group, so sharing its result is correct.
        TKaDataObject* e = entries.Get(key, typeText, [&] {
            return first ? Stav1BasePrice(d, ps, key) : Stav2BasePrice(d, ps, near, key);
        });
        row->SetDouble("Jedn cena", e->GetDouble("Zcena"));
        // The unit price is read back from the entry, so the row is priced with the same figure
        // that the report lists for its type.
        const double u = RoundHundredths(e->GetDouble("Ucena"));
        const double area = ZeroIfNotANumber(row->GetDouble("Rozloha"));
        const double minimum = e->GetDouble("Mcena");
        // Types other than 1 have a single unit price for the whole area, so the decision made
        // once on the entry holds for each of their rows.
        if (key != 1) {
            double price;
            if (e->GetBool("Is mincena")) {
                price = RoundHundredths(area * minimum);
                row->SetDouble("Jcena", minimum);
                atMinimum += price;
            } else {
                price = RoundHundredths(u * area);
                row->SetDouble("Jcena", u);
            }
            row->SetDouble("Item cena", price);
            total += price;
            continue;
        }
        // Land partly built up.
        const double built = ZeroIfNotANumber(row->GetDouble("Zastavenost"));
        // Keeps the unbuilt remainder from going negative when the built area entered is larger
        // than the parcel.
        const double rest = std::max(0.0, area - built);
        double p1, p2;
        // From decree index 8 the built part is priced at 80 % of the unit price, unless the row
        // has "Min" set. Otherwise it is priced in full. The remainder is priced at 40 % in both
        // cases.
        if (d >= 8 && !row->GetBool("Min")) {
            p1 = RoundHundredths(u * built * 0.8);
            // A built area of at most 0.1 counts as not built at all: the whole parcel is priced
            // at 80 % on a single line, and the minimum is not tested.
            if (built <= 0.1) {
                double price;
                const double j = RoundHundredths(u * 0.8);
                // The groups round differently. With u = 33.33 and an area of 1000, the first
                // group rounds only the product and gets 26664.00; the second rounds the unit
                // price to 26.66 first and gets 26660.00.
                price = first ? RoundHundredths(u * area * 0.8) : RoundHundredths(j * area);
                row->SetDouble("Jcena", j);
                row->SetDouble("Item cena", price);
                total += price;
                continue;
            }
            row->SetDouble("Jcena", RoundHundredths(u * 0.8));
        } else {
            p1 = RoundHundredths(u * built);
            row->SetDouble("Jcena", u);
        }
        // Example for index 9 without "Min": u = 100, area 1000, built 200. The built part gives
        // 100 * 200 * 0.8 = 16000 and the rest 800 * 100 * 0.4 = 32000, together 48000. A minimum
        // of 35 asks for 35000, so 48000 stands; a minimum of 60 asks for 60000 and replaces it.
        p2 = RoundHundredths(rest * u * 0.4);
        row->SetBool("Is double line", true);
        row->SetDouble("Jcena2", RoundHundredths(u * 0.4));
        row->SetDouble("Item cena1", p1);
        row->SetDouble("Item cena2", p2);
        row->SetDouble("Zbytek", rest);
        double price;
        // The minimum per m² compared without dividing by the area.
        if (minimum * area <= p1 + p2) {
            price = p1 + p2;
            row->SetBool("Is mincena", false);
        } else {
            // The row carries the minimum and its text itself, because the shared entry of type 1
            // is never flagged. The two part prices stay on the row as calculated, while "Item
            // cena" takes the minimum price.
            row->SetBool("Is mincena", true);
            row->SetDouble("Mcena", minimum);
            row->SetString("Text min cena", e->GetString("Text min cena"));
            price = RoundHundredths(area * minimum);
            // The caller divides KP out of the group total, and a minimum price contains no KP, so
            // the full price of the row has to be set apart here.
            atMinimum += price;
        }
        row->SetDouble("Item cena", price);
        total += price;
    }
    return total;
}

}  // namespace

// Percentages are summed before any row is priced, since they are part of the unit prices. Result
// lists are emptied before price entries put pointers into them, and the ownership share comes
// last, on the finished total. The rows of the input are written as well as the result.
double CalcLand(TKaMethod* method, MethodPriceResult& record, TKaDataObject* resultParam)
{
    TCalculationNotes notes(resultParam);
    // Without a method the record is left untouched.
    if (!method)
        return 0.0;
    TKaDataObject* input = method->GetInputData();
    TKaDataClassObject scratch(&DC_POZEMKY_V);
    // The scratch object lets all later writes go ahead without testing for a result. It ends with
    // this function, so those values are then lost and only the input, the record and the return
    // value remain.
    TKaDataObject* result = resultParam && !resultParam->IsDataEmptyObject() ? resultParam : &scratch;
    const unsigned char decreeCode = MethodDecreeCode(method);
    // `d` drops the top bit and is used for all comparisons and land tables here. The full code
    // goes to BpejPrice and ApplyOwnershipShare, so the two must not be swapped.
    const unsigned char d = decreeCode & 0x7F;

    // 1. KP and KI. They price the building land of the first two groups
    // and (KP) the forest land; what their look-ups note (a municipality
    // the KP table lacks, say) is told only where they price a row.
    double uncorrected = 1.0;
    bool corrected = false;
    double ki = 1.0;
    // Has to exist before the KP look-up below, or the notes of that look-up would not be held
    // back.
    TTableNotesHeld coefficientNotes;
    const double kp = MethodKPWithCorrection(method, uncorrected, corrected, &ki);
    coefficientNotes.Release(RowCount(ListOf(input, "Stav1")) > 0 || RowCount(ListOf(input, "Stav2")) > 0 ||
                             RowCount(ListOf(input, "Les")) > 0);

    // The land prices of the object; a missing price counts as 0 (the check
    // reports it).
    const double ps = ZeroIfNotANumber(BuildingLandPriceOfObject(method));
    const double pz = ZeroIfNotANumber(AgriculturalLandPriceOfObject(method));
    const bool near = input->GetByte("Near pozemek") != 0;

    TKaList* stav1 = ListOf(input, "Stav1");
    TKaList* stav2 = ListOf(input, "Stav2");
    TKaList* stav3 = ListOf(input, "Stav3");
    TKaList* zem = ListOf(input, "Zem");
    TKaList* les = ListOf(input, "Les");
    TKaList* jine = ListOf(input, "Jine");
    TKaList* vodni = ListOf(input, "Vodni");

    // Every result list is rebuilt on each calculation, so a list whose
    // input became empty never reports an earlier calculation.
    TKaList* firstList = ClearedList(result, "First srazky");
    TKaList* numberedList = ClearedList(result, "Srazky");
    TKaList* stav2List = ClearedList(result, "Srazky2");
    TKaList* zemList = ClearedList(result, "Zem srazky list");
    TKaList* lesList = ClearedList(result, "Les srazky list");
    TKaList* ceny[5];
    for (int i = 0; i < 5; ++i) {
        static const char* const kNames[5] = {"Ceny1", "Ceny2", "Ceny3", "Ceny4", "Ceny5"};
        ceny[i] = ClearedList(result, kNames[i]);
    }

    // 2. First building-land group: adjustments.
    double s1 = 0.0;
    // Kept apart from s1 because the two sums are combined as factors further down, not added
    // together.
    int s2 = 0;
    bool anyAdjustment = false;
    if (RowCount(stav1) > 0) {
        // From decree index 5 the first list is made of single adjustments, each valid for an
        // inclusive range of decrees; a null text ends the table. Earlier decrees have one class
        // deduction instead.
        if (d >= 5) {
            for (const LandFirstAdjustment* a = Stav1FirstAdjustments(); a->text; ++a) {
                if (d < a->fromDecree || d > a->toDecree)
                    continue;
                const unsigned v = Percent(input, "Stav1 srazky.%", a->element);
                if (v == 0)
                    continue;
                const int value = a->surcharge ? int(v) : -int(v);
                AppendItem(firstList, a->text, value);
                s1 += value;
                anyAdjustment = true;
            }
        } else if (const LandPercentText* cls = Stav1ClassDeduction(input->GetByte("Stav1 srazky B"))) {
            AppendItem(firstList, cls->text, int(cls->percent));
            s1 -= cls->percent;
            anyAdjustment = true;
        }
        // Number n is stored at element n - 1. Numbers 1 to 15 are deductions and 16 to 18
        // surcharges. Number 15 counts only from decree index 3 and number 18 only up to index 7;
        // a value left in the input for another decree is ignored.
        for (unsigned number = 1; number <= 18; ++number) {
            const unsigned v = Percent(input, "Stav1 srazky.%", static_cast<unsigned short>(number - 1));
            if (v == 0)
                continue;
            if (number == 15 && d <= 2)
                continue;
            if (number == 18 && d >= 8)
                continue;
            const char* text = (number == 15 && d >= 5) ? kStav1FloodAreaText : Stav1NumberedText(number);
            const int value = number <= 15 ? -int(v) : int(v);
            AppendItem(numberedList, text, value);
            s2 += value;
            anyAdjustment = true;
        }
        // Element 20 lies outside the numbered range, which ends at element 17, so it is added
        // separately to the same sum.
        if (const unsigned ban = Percent(input, "Stav1 srazky.%", 20)) {
            AppendItem(numberedList, kBuildingBanText, -int(ban));
            s2 -= int(ban);
            anyAdjustment = true;
        }
    }
    // Factors are multiplied: s1 = -10 and s2 = -20 give 0.9 * 0.8 * 100 - 100 = -28, not -30. The
    // rounded percentage is turned back into a factor for f1, so the prices follow from the figure
    // that is reported.
    const double c = RowCount(stav1) > 0 ? RoundHundredths(Factor(s1) * Factor(s2) * 100.0 - 100.0) : 0.0;

    // 3. Second group: adjustments (they also serve the third group).
    int s3 = 0;
    // Without rows in the second group s3 stays 0, and the third group then carries no deduction
    // either.
    if (RowCount(stav2) > 0) {
        for (unsigned pos = 0; pos < STAV2_POSITION_COUNT; ++pos) {
            const Stav2Position* p = Stav2PositionAt(pos);
            unsigned percent;
            // Positions 4 to 10 are yes/no flags with a fixed percentage, stored as elements 0 to
            // 6 of their own array. The others hold entered percentages in an array without that
            // gap: position 3 is element 3, position 11 is element 4.
            if (pos >= 4 && pos <= 10)
                percent = input->GetBool("Stav2 srazky B.%", static_cast<unsigned short>(pos - 4)) ? p->fixedPercent
                                                                                                  : 0;
            else
                percent = Percent(input, "Stav2 srazky.%", static_cast<unsigned short>(pos <= 3 ? pos : pos - 7));
            // Position 14 does not count under decree index 10, whatever the input holds.
            if (pos == 14 && d == 10)
                percent = 0;
            // A position without a text for the decree does not exist there, so its percentage is
            // neither listed nor summed.
            const char* text = d >= 8 ? p->textFrom540 : p->textBefore540;
            if (percent == 0 || !text)
                continue;
            AppendItem(stav2List, text, -int(percent));
            s3 -= int(percent);
        }
    }

    // Building land rows.
    GroupFactors f1{Factor(c), kp, ki};
    // The address of this object goes to two PriceEntries, so it must outlive the pricing of both
    // the second and the third group.
    GroupFactors f2{Factor(s3), kp, ki};
    PriceEntries entries1(ceny[0], WithKP, &f1, true);
    PriceEntries entries2(ceny[1], WithKP, &f2, true);
    PriceEntries entries3(ceny[2], WithoutKP, &f2, true);
    double minimum1 = 0.0, minimum2 = 0.0;
    const double total1 = PriceStavRows(stav1, true, d, entries1, ps, near, minimum1);
    const double total2 = PriceStavRows(stav2, false, d, entries2, ps, near, minimum2);
    // The building land without KP, as the other methods take a price
    // without KP: the printed prices that carry KP divided by it (the rows
    // at a minimum price carry none), so that the recapitulation without KP
    // follows from the figures of the report.
    const double withKp = total1 + total2 - minimum1 - minimum2;
    // Example: a total of 10000 with 2000 of it at minimum prices and KP 2 gives 8000 / 2 + 2000 =
    // 6000. KI stays in the price. A KP that is zero, negative or not finite is not divided by.
    const double buildingNoKp =
        (kp > 0.0 && std::isfinite(kp) ? RoundHundredths(withKp / kp) : withKp) + minimum1 + minimum2;

    // 4. Third group.
    double total3 = 0.0;
    for (unsigned short i = 0; i < RowCount(stav3); ++i) {
        TKaDataObject* row = Row(stav3, i);
        if (!row)
            continue;
        const unsigned key = row->GetByte("Typ");
        const char* typeText = Stav3TypeText(d, key);
        row->SetString("Typ str", TKaString(typeText));
        row->SetBool("Is double line", false);
        TKaDataObject* e = nullptr;
        double u;
        // Type 3 is priced at the unit price entered on the row. It has no price entry and
        // therefore no coefficient, deduction or minimum, and its "Jedn cena" is read, not
        // overwritten.
        if (key == 3) {
            u = ZeroIfNotANumber(row->GetDouble("Jedn cena"));
        } else {
            e = entries3.Get(key, typeText, [&] { return Stav3BasePrice(d, ps, near, key); });
            u = RoundHundredths(e->GetDouble("Ucena"));
            // Under decrees before index 8 the "Min" mark of a type 0 row replaces the calculated
            // unit price by a fixed one. "Jedn cena" still shows the base price of the entry.
            if (key == 0 && d < 8 && row->GetBool("Min"))
                u = 40.0;
            row->SetDouble("Jedn cena", e->GetDouble("Zcena"));
        }
        const double area = ZeroIfNotANumber(row->GetDouble("Rozloha"));
        double price;
        // A minimum flagged on the entry wins over any unit price found above, the fixed one
        // included. `e` is null for type 3.
        if (e && e->GetBool("Is mincena")) {
            price = RoundHundredths(area * e->GetDouble("Mcena"));
            row->SetDouble("Jcena", e->GetDouble("Mcena"));
        } else {
            price = RoundHundredths(u * area);
            row->SetDouble("Jcena", u);
        }
        row->SetDouble("Item cena", price);
        total3 += price;
    }

    // 5. Agricultural land.
    double z = 0.0;
    double zemSrazkaP = 0.0, zemSrazkaU = 0.0;
    TKaString firstText;
    bool satellite = false;
    bool satelliteApplied = false;
    bool zemAny = false;
    if (RowCount(zem) > 0) {
        satellite = IsSatelliteOfObject(method);
        const unsigned n = AgriculturalSurchargeClassOfObject(method);
        // Class 0 means no surcharge.
        if (n != 0) {
            const LandPercentText* cls = nullptr;
            bool satelliteRule = false;
            // The decree selects the table and whether a satellite municipality gets a reduced
            // surcharge: never below index 4, with the older table at index 4, with the newer one
            // from index 5.
            if (d >= 5) {
                cls = ZemSurchargeNewer(n);
                satelliteRule = satellite;
            } else if (d == 4 && satellite) {
                cls = ZemSurchargeOlder(n);
                satelliteRule = true;
            } else {
                cls = ZemSurchargeOlder(n);
            }
            if (cls && satelliteRule) {
                // A satellite takes 65 % of the surcharge: 80 becomes 52. It is not put into the
                // list but reported through its own items, with the full and the reduced
                // percentage, so satelliteApplied has to record that it exists.
                z = 0.65 * cls->percent;
                zemSrazkaP = cls->percent;
                zemSrazkaU = 0.65 * cls->percent;
                firstText = cls->text;
                satelliteApplied = true;
            } else if (cls) {
                AppendItem(zemList, cls->text, int(cls->percent));
                z += cls->percent;
                zemAny = true;
            }
        }
        if (const LandPercentText* distance = ZemDistanceDeduction(input->GetByte("Zem srazky B2"))) {
            AppendItem(zemList, distance->text, -int(distance->percent));
            z -= distance->percent;
            zemAny = true;
        }
        // All agricultural percentages are added, not multiplied: a surcharge of 52 with
        // deductions of 5 and 10 leaves z = 37.
        for (unsigned short i = 0; i < ZEM_DEDUCTION_COUNT; ++i) {
            const unsigned v = Percent(input, "Zem srazky.%", i);
            if (v == 0)
                continue;
            AppendItem(zemList, ZemDeductionText(i), -int(v));
            z -= v;
            zemAny = true;
        }
    }
    double totalZem = 0.0;
    for (unsigned short i = 0; i < RowCount(zem); ++i) {
        TKaDataObject* row = Row(zem, i);
        if (!row)
            continue;
        double price = 0.0;
        const std::uint32_t code = row->GetDword("Kod BPEJ");
        // A null return from BpejPrice means the price was found.
        const bool found = BpejPrice(decreeCode, code, price) == nullptr;
        row->SetBool("Is BPEJ", found);
        if (!found) {
            // Unknown codes take the object's agricultural price, which is 0 when that price is
            // missing too.
            price = pz;
            // A code the decree's table does not hold: the valuer is told
            // which price was taken instead.
            if (code != 0 && code != 0xFFFFFFFFu && TTableNotes::Active()) {
                // Codes 0 and 0xFFFFFFFF count as not entered and cause no note. The code is
                // padded to five digits, so 1234 is shown as 01234.
                char text[64];
                std::snprintf(text, sizeof text, "%05u", static_cast<unsigned>(code));
                TTableNotes::Note(TKaString("Zemědělské pozemky: kód BPEJ ") + text +
                                  " není v tabulce vyhlášky, použita cena zemědělských pozemků objektu " +
                                  NoteNumber(pz, 2) + " Kč/m2.",
                                  cikOrdinary);
            }
        }
        row->SetDouble("Jedn cena", price);
        // The area is rounded to a whole number before pricing, unlike that of building, other and
        // water land.
        const double area = RoundInt(ZeroIfNotANumber(row->GetDouble("Rozloha")));
        // Deductions above 100 % give no negative unit price.
        double uc = std::max(0.0, RoundHundredths((z + 100) * price * 0.01));
        bool minimum = false;
        // From decree index 6 the unit price has a floor of 0.7, applied after the deductions.
        // Even a deduction of 100 % or more therefore leaves 0.7, and "M" marks such a row.
        if (d >= 6 && uc < 0.7) {
            uc = 0.7;
            minimum = true;
        }
        row->SetBool("M", minimum);
        row->SetDouble("UC", uc);
        const double itemPrice = RoundToStepHundredth(area * uc);
        row->SetDouble("Item cena", itemPrice);
        totalZem += itemPrice;
    }
    const double zemPrice = RoundToStepHundredth(totalZem);

    // Forest land.
    double l = 0.0;
    bool lesAny = false, lesMax = false;
    if (RowCount(les) > 0) {
        // The first loop sums and the second reports. Both must apply the same LesDeductionCounts
        // test, or the listed deductions would not add up to the one used.
        for (unsigned short i = 0; i < LES_DEDUCTION_COUNT; ++i)
            if (LesDeductionCounts(i, d))
                l -= Percent(input, "Les srazky.%", i);
        for (unsigned short i = 0; i < LES_DEDUCTION_COUNT; ++i) {
            const unsigned v = LesDeductionCounts(i, d) ? Percent(input, "Les srazky.%", i) : 0;
            if (v == 0)
                continue;
            AppendItem(lesList, LesDeductionText(i), -int(v));
            lesAny = true;
        }
        // Stops the sum at -100 so that the unit price cannot become negative; the list above
        // still shows the deductions in full.
        if (l < -100) {
            lesMax = true;
            l = -100;
        }
    }
    double totalLes = 0.0;
    for (unsigned short i = 0; i < RowCount(les); ++i) {
        TKaDataObject* row = Row(les, i);
        if (!row)
            continue;
        // Forest land takes its unit price from the row itself; no table is consulted here.
        const double price = RoundHundredths(ZeroIfNotANumber(row->GetDouble("Jedn cena")));
        const double area = RoundInt(ZeroIfNotANumber(row->GetDouble("Rozloha")));
        double uc = RoundHundredths((l + 100) * price * 0.01);
        bool minimum = false;
        if (d >= 6 && uc < 0.7) {
            uc = 0.7;
            minimum = true;
        }
        row->SetBool("M", minimum);
        row->SetDouble("UC", uc);
        const double itemPrice = RoundToStepHundredth(area * uc);
        row->SetDouble("Item cena", itemPrice);
        totalLes += itemPrice;
    }
    // KP multiplies the sum of the forest rows, not their unit prices, so the rows show prices
    // without KP. KI does not enter here.
    const double lesPrice = RoundToStepHundredth(totalLes * kp);

    // Other land.
    const unsigned surchargeClass = AgriculturalSurchargeClassOfObject(method);
    // No group percentage and no KP apply to other land. With the last argument false, the entry
    // tests the minimum for type 1 as well.
    PriceEntries entries4(ceny[3], Plain, nullptr, false);
    double totalJine = 0.0;
    for (unsigned short i = 0; i < RowCount(jine); ++i) {
        TKaDataObject* row = Row(jine, i);
        if (!row)
            continue;
        const unsigned key = row->GetByte("Typ");
        const char* typeText = JineTypeText(d, key);
        row->SetString("Typ str", TKaString(typeText));
        TKaDataObject* e = entries4.Get(key, typeText, [&] { return JineBasePrice(d, ps, pz, surchargeClass, key); });
        double u = RoundHundredths(e->GetDouble("Ucena"));
        // The flag is read again below, so a value left by an earlier calculation must be cleared
        // before the tests.
        row->SetBool("Is mincena", false);
        row->SetDouble("Jedn cena", e->GetDouble("Zcena"));
        const double area = ZeroIfNotANumber(row->GetDouble("Rozloha"));
        const double entryMinimum = e->GetDouble("Mcena");
        // Type 0 before decree index 9 takes neither the row's deduction nor the row's minimum
        // test.
        if (key != 0 || d >= 9) {
            const unsigned char deduction = row->GetByte("Srazka");
            if (deduction != 0xFF)
                u = RoundHundredths(Factor(-double(deduction)) * u);
            // The entry tested the price before the row's deduction, so it is tested again here.
            // Type 0 is tested only when a deduction was entered. With u = 50, a deduction of 20
            // and a minimum of 45, the price falls to 40 and the row is priced at 45.
            if ((key != 0 || deduction != 0xFF) && entryMinimum > u) {
                row->SetBool("Is mincena", true);
                row->SetString("Text min cena", e->GetString("Text min cena"));
                row->SetDouble("Mcena", entryMinimum);
            }
        }
        double price;
        // The entry's minimum comes first and is shown as "Jcena". When only the row falls below
        // the minimum, "Jcena" keeps the reduced unit price and the row's "Mcena" holds the one
        // used.
        if (e->GetBool("Is mincena")) {
            price = RoundHundredths(area * entryMinimum);
            row->SetDouble("Jcena", entryMinimum);
        } else if (row->GetBool("Is mincena")) {
            price = RoundHundredths(row->GetDouble("Mcena") * area);
            row->SetDouble("Jcena", u);
        } else {
            price = RoundHundredths(u * area);
            row->SetDouble("Jcena", u);
        }
        row->SetDouble("Item cena", price);
        totalJine += price;
    }

    // Water land.
    PriceEntries entries5(ceny[4], Plain, nullptr, false);
    double totalVodni = 0.0;
    for (unsigned short i = 0; i < RowCount(vodni); ++i) {
        TKaDataObject* row = Row(vodni, i);
        if (!row)
            continue;
        const unsigned key = row->GetByte("Typ");
        const char* typeText = VodniTypeText(d, key);
        row->SetString("Typ str", TKaString(typeText));
        TKaDataObject* e = entries5.Get(key, typeText, [&] { return VodniBasePrice(d, ps, key); });
        // Water land has no minimum price, so whatever the entry was created with is cleared. The
        // entry is shared by all rows of a type, and repeating this for each row gives the same
        // values.
        e->SetDouble("Mcena", 0.0);
        if (key != 3) {
            e->SetString("Text min cena", TKaString(""));
            e->SetBool("Is mincena", false);
        } else {
            // For type 3 the text and flag go on the shared entry, and 7.0 replaces the unit price
            // from the formula: 200 m² cost 1400. This has to happen before `u` is read below.
            e->SetString("Text min cena", TKaString("Cena pozemku vedeného jako močál je nejvýše 7,- Kč/m{\\super 2}"));
            e->SetBool("Is mincena", true);
            e->SetDouble("Ucena", 7.0);
        }
        const double u = RoundHundredths(e->GetDouble("Ucena"));
        row->SetDouble("Jedn cena", e->GetDouble("Zcena"));
        const double price = RoundHundredths(u * ZeroIfNotANumber(row->GetDouble("Rozloha")));
        row->SetDouble("Jcena", u);
        row->SetDouble("Item cena", price);
        totalVodni += price;
    }

    const double grand = total1 + total2 + total3 + zemPrice + lesPrice + totalJine + totalVodni;
    // Only the building land of the first two groups and the forest land differ from the total
    // above; the other parts never contained KP.
    const double grandNoKp =
        buildingNoKp + total3 + zemPrice + RoundToStepHundredth(totalLes) + totalJine + totalVodni;

    // Result items.
    result->SetDouble("Zem cena", totalZem);
    result->SetDouble("Zem srazka full", z);
    result->SetDouble("Zem srazka", z < -100 ? 100.0 : z);
    result->SetDouble("Zem cena U", zemPrice);
    result->SetDouble("Zem srazka P", zemSrazkaP);
    result->SetDouble("Zem srazka U", zemSrazkaU);
    result->SetString("Zem srazka prvni text", firstText);
    // The satellite surcharge is not in the list, so the list alone would not tell that a
    // percentage was applied.
    result->SetBool("Is zem srazky", zemAny || satelliteApplied);
    result->SetBool("Is zem max srazky", z < -100);
    result->SetBool("Korekce zem prirazky", satellite);
    result->SetDouble("Les cena", totalLes);
    result->SetDouble("Les srazka full", l);
    result->SetDouble("Les srazka", lesMax ? 100.0 : l);
    result->SetDouble("Les cena U", lesPrice);
    result->SetBool("Is les srazky", lesAny);
    result->SetBool("Is les max srazky", lesMax);

    // The references written from here to "Priloha LES", and "PKI" and "PKP" below, depend on the
    // decree index alone. All but "ODST1" and the annex numbers aside, some also change at index
    // 3.
    const bool from540 = d >= 8;
    result->SetByte("PAR ST", from540 ? 28 : 23);
    result->SetString("ODST1", TKaString(from540 ? "1 a 2" : "1"));
    result->SetString("ODST2", TKaString(from540 ? "5" : (d >= 3 ? "4" : "2")));
    result->SetByte("PAR ZEM", from540 ? 29 : (d >= 3 ? 24 : 25));
    result->SetByte("PAR LES", from540 ? 30 : (d >= 3 ? 25 : 26));
    result->SetByte("Priloha ST", from540 ? 18 : 15);
    result->SetByte("Priloha ZEM", from540 ? 20 : 17);
    result->SetByte("Priloha LES", from540 ? 22 : 19);
    result->SetDouble("KI", ki);
    result->SetDouble("KP", kp);
    result->SetByte("PKI", from540 ? 35 : 32);
    result->SetByte("PKP", from540 ? 36 : 33);
    result->SetBool("Is KP", true);
    result->SetBool("Is any srazka", anyAdjustment);
    // The item holds a whole number, so only the report loses a fraction; `c` was calculated from
    // the full s1.
    result->SetInt16("First value", static_cast<short>(std::trunc(s1)));
    result->SetInt16("Second value", static_cast<short>(s2));
    result->SetDouble("C srazka", c);
    result->SetInt16("Srazky2 value", static_cast<short>(s3));
    result->SetDouble("K cena 1", total1);
    result->SetDouble("K cena 2", total2);
    result->SetDouble("K cena 3", total3);
    result->SetDouble("K cena 4", totalJine);
    result->SetDouble("K cena 5", totalVodni);

    // 6. The total, and last the ownership share the valuer ticked on the
    // frame's first tab, as every other method applies it: the land of a
    // co-owner is valued at the share's part of the whole.
    bool shareUsed = false;
    double fraction = 1.0;
    // Also sets shareUsed and fraction, which the price without KP needs below. The whole price
    // stays available as "ZCena" beside the share's price in "Cena".
    const double price = ApplyOwnershipShare(input, decreeCode, grand, shareUsed, fraction);
    result->SetBool("USED VPODIL", shareUsed);
    input->SetDouble("ZCena", grand);
    input->SetDouble("Cena", price);
    record.Count = 1;
    record.Mask = MPR_CC;
    record.TotalPrice = price;
    // Land has no wear. The stages without adjustments are the whole
    // parcel's, with and without KP; the later stages are the share's, so
    // that the recapitulations list the land with what the valuer values.
    record.CoefficientPrice = grand;
    record.PriceWithoutKP = grandNoKp;
    record.AdjustedPrice = price;
    record.PriceBeforeDepreciation = price;
    // The share is applied to the price without KP by the same fraction: 90000 at one half gives
    // 45000. Without a share the value is passed on with no further rounding.
    const double shareWithoutKP = shareUsed ? RoundHundredths(grandNoKp * fraction) : grandNoKp;
    record.PriceBeforeDepreciationWithoutKP = shareWithoutKP;
    record.TotalPriceWithoutKP = shareWithoutKP;
    return price;
}
