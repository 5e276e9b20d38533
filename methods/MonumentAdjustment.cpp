/*
 * Adjusts a price for a cultural monument, checks the monument's entries and prepares the figures
 * for the report. ApplyMonumentAdjustment stores the price it is given in "Vychozi cena", and
 * MonumentReportData starts from that stored price and repeats the calculation. The adjustment
 * therefore has to run before the report, and a change to the formula in one must be made in the
 * other. Coefficients apply only for decree value 1, works of art are added for values 1 to 3.
 */
#include "methods/MonumentAdjustment.h"

#include "methods/MethodData.h"
#include "methods/Rounding.h"

using methods::IsNoneDouble;
using methods::IsNoneWord;
using methods::IsZeroOrNone;
using methods::ListOf;
using methods::Row;
using methods::RowCount;
using methods::SubObject;

namespace {

// Category 0 is the one IsNational treats as not national, so a new record starts with the lower
// coefficients.
void KulturniPamatkaDefaults(TKaDataClassObject* o)
{
    o->SetByte("Kategorie pamatky", 0);
}

DataItem DC_UMELECKE_PREDMETY_items[] = {
    {"Nazev predmetu", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Cena predmetu", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

// Only the address of DC_UMELECKE_PREDMETY is taken here, so its definition may follow further
// down. "Vychozi cena" is written by ApplyMonumentAdjustment.
DataItem DC_KULTURNI_PAMATKA_items[] = {
    {"Is pamatka", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Kategorie pamatky", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Umelecke predmety", DT_LIST, &DC_UMELECKE_PREDMETY, 0, 0, 1, nullptr},
    {"Naklady na obnoveni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Stari pamatky", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Vychozi cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

// Filled by MonumentReportData, which writes the three flags only when they are true.
DataItem DC_KULTURNI_PAMATKA_V_items[] = {
    {"IS KOEF", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS NAKLADY", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS NARODNI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"K6", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K7", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"MCENA1", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"MCENA2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PREDMETY CELKEM", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"NOVA CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

}  // namespace

TKaDataClass DC_UMELECKE_PREDMETY("DC_UMELECKE_PREDMETY", 0, DC_UMELECKE_PREDMETY_items, 0, nullptr, nullptr, true);
TKaDataClass DC_KULTURNI_PAMATKA("DC_KULTURNI_PAMATKA", 0, DC_KULTURNI_PAMATKA_items, 0, KulturniPamatkaDefaults,
                                 nullptr, true);
TKaDataClass DC_KULTURNI_PAMATKA_V("DC_KULTURNI_PAMATKA_V", 0, DC_KULTURNI_PAMATKA_V_items, 0, nullptr, nullptr,
                                   true);

namespace {

// Any category other than 0 counts as national.
bool IsNational(TKaDataObject* monument)
{
    return monument->GetByte("Kategorie pamatky") != 0;
}

// The age of the structure for K7; an age that has no value counts as 0.
double MonumentAge(TKaDataObject* data)
{
    const std::uint16_t age = data->GetWord("Opotrebeni.Stari");
    return IsNoneWord(age) ? 0.0 : age;
}

// Each year of age adds 0.0005 to the base: at 200 years a national monument gets 1.5 + 0.1 = 1.6,
// another one 1.3.
double K7Of(TKaDataObject* data, bool national)
{
    return RoundDecimals((national ? 1.5 : 1.2) + MonumentAge(data) * 0.0005, 4);
}

// Renewal costs that have no value count as 0.
double RenewalCosts(TKaDataObject* monument)
{
    const double costs = monument->GetDouble("Naklady na obnoveni");
    return IsNoneDouble(costs) ? 0.0 : costs;
}

// Sum of the works of art; a work without a price adds nothing (the check
// reports it).
double WorksOfArt(TKaDataObject* monument)
{
    TKaList* works = ListOf(monument, "Umelecke predmety");
    double sum = 0.0;
    for (unsigned short i = 0; i < RowCount(works); ++i)
        if (TKaDataObject* work = Row(works, i)) {
            // A single NaN would turn the whole sum into NaN, hence the test before adding.
            const double price = work->GetDouble("Cena predmetu");
            if (!IsNoneDouble(price))
                sum += price;
        }
    return sum;
}

// Asked by both the adjustment and the report, so that their totals cover the same decrees.
bool AddsWorksOfArt(unsigned char decree)
{
    return decree == 1 || decree == 2 || decree == 3;
}

}  // namespace

double ApplyMonumentAdjustment(TKaDataObject* data, unsigned char decree, double price, bool& used,
                               bool& depreciationApplies)
{
    // Set before the first return, so the caller gets a value on every path. `used` is only ever
    // set to true, so the caller must initialise it.
    depreciationApplies = true;
    TKaDataObject* monument = SubObject(data, "Pamatka");
    if (!monument)
        return price;
    // Stored before any change and also when "Is pamatka" is not ticked, because the report needs
    // the price as it came in.
    monument->SetDouble("Vychozi cena", price);
    if (monument->GetBool("Is pamatka")) {
        used = true;
        if (decree == 1) {
            if (IsNational(monument)) {
                // The costs come off after the rounding. With price 1000, age 100 and costs 500:
                // K7 is 1.55, 1000 * 5 * 1.55 = 7750, and 7250 remains.
                price = RoundToStepHundredth(price * 5.0 * K7Of(data, true)) - RenewalCosts(monument);
                depreciationApplies = false;
            } else {
                // No costs are deducted here and depreciation still applies; price 1000 at age 100
                // gives 1000 * 2 * 1.25 = 2500.
                price = RoundToStepHundredth(price * 2.0 * K7Of(data, false));
            }
        }
    }
    // Stands outside the "Is pamatka" test, so the works are added whether or not it is ticked.
    if (AddsWorksOfArt(decree))
        price += WorksOfArt(monument);
    return price;
}

// Findings go into `list`; the return value is 0 in every case and says nothing about them.
int CheckMonument(TKaDataObject* monument, TKaConsistList& list, unsigned char decree)
{
    if (!monument || (decree & 0x7F) >= 4 || !monument->GetBool("Is pamatka"))
        return 0;
    TKaList* works = ListOf(monument, "Umelecke predmety");
    for (unsigned short i = 0; i < RowCount(works); ++i) {
        TKaDataObject* work = Row(works, i);
        if (!work)
            continue;
        // A price of 0 is reported like a missing one, although WorksOfArt accepts both and adds
        // nothing for them.
        if (IsZeroOrNone(work->GetDouble("Cena predmetu")))
            list.AddError("Musí být vyplněna položka cena.", "Cena predmetu");
        if (work->GetString("Nazev predmetu").IsEmpty())
            list.AddError("Musí být vyplněna položka název.", "Nazev predmetu");
    }
    return 0;
}

// The object is created here and handed over to the caller; no pointer to it is kept.
TKaDataClassObject* MonumentReportData(TKaDataObject* data, unsigned char decree)
{
    TKaDataClassObject* report = new TKaDataClassObject(&DC_KULTURNI_PAMATKA_V);
    // Zeros first, so these items hold numbers when there is no monument or no coefficient
    // applies.
    report->SetDouble("K6", 0.0);
    report->SetDouble("K7", 0.0);
    report->SetDouble("MCENA1", 0.0);
    report->SetDouble("MCENA2", 0.0);
    report->SetDouble("PREDMETY CELKEM", 0.0);
    TKaDataObject* monument = SubObject(data, "Pamatka");
    if (!monument) {
        report->SetDouble("NOVA CENA", 0.0);
        return report;
    }
    const double base = monument->GetDouble("Vychozi cena");
    double mcena2 = 0.0;
    if (decree == 1) {
        report->SetBool("IS KOEF", true);
        const bool national = IsNational(monument);
        const double k7 = K7Of(data, national);
        const double k6 = national ? 5.0 : 2.0;
        // Same product and rounding as in ApplyMonumentAdjustment, split into its factors so that
        // the report can show K6 and K7.
        const double mcena1 = RoundToStepHundredth(base * k6 * k7);
        mcena2 = mcena1;
        if (national) {
            report->SetBool("IS NARODNI", true);
            // The flag is set only for costs that are a number other than 0; the subtraction below
            // treats missing costs as 0.
            const double costs = monument->GetDouble("Naklady na obnoveni");
            if (!IsNoneDouble(costs) && costs != 0.0)
                report->SetBool("IS NAKLADY", true);
            mcena2 = mcena1 - RenewalCosts(monument);
        }
        report->SetDouble("K6", k6);
        report->SetDouble("K7", k7);
        report->SetDouble("MCENA1", mcena1);
        report->SetDouble("MCENA2", mcena2);
    }
    const double works = AddsWorksOfArt(decree) ? WorksOfArt(monument) : 0.0;
    report->SetDouble("PREDMETY CELKEM", works);
    // The price after the adjustment, as the apply operation leaves it:
    // under 178/1994 the monument's price and the works of art; under the
    // later decrees no monument rule applies, so the price it was given
    // with the works of art (of 295/1995 and 279/1997).
    report->SetDouble("NOVA CENA", (decree == 1 ? mcena2 : base) + works);
    return report;
}
