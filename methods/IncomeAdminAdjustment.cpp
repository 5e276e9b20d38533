/*
 * Averages the price of a rented building with the value of its rental income and prepares the
 * data that report this calculation. ApplyIncomeAdminAdjustment stores the two starting prices in
 * the sub-object "Vynos", and IncomeAdminReportData later recomputes the steps from them, so it
 * has to run after the adjustment. Both use NetIncome, HasIncomeValue and IncomeValue, but each
 * chooses the cost limit and the rate for the decree itself, so a change to one choice must be
 * made in the other too.
 */
#include "methods/IncomeAdminAdjustment.h"

#include <algorithm>

#include "methods/MethodData.h"
#include "methods/OwnershipShare.h"
#include "methods/Rounding.h"

using methods::IsNoneDouble;
using methods::IsZeroOrNone;
using methods::NoneDouble;
using methods::SubObject;

namespace {

void VynosovaAdminDefaults(TKaDataClassObject* o)
{
    o->SetByte("Druh kap", 0);
    // This entered rate is used only for decree indexes 1 and 2. From 3 on the rate is found in
    // the tables through "Druh kap".
    o->SetDouble("Kapitalizace", 14.0);
    o->CreateDataObject("VPodil");
}

// The two "Vychozi cena" items are not entered: ApplyIncomeAdminAdjustment writes them for the
// report.
DataItem DC_VYNOSOVA_ADMIN_items[] = {
    {"Is vynos", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Rocni najemne", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Kapitalizace", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Dan z nemovitosti", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Pojistne nemovitosti", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Procento", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Odpisy", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Udrzba", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Sprava", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Najemne z pozemku", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Druh kap", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Vychozi cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Vychozi cena bez", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_VYNOSOVA_ADMIN_V_items[] = {
    {"Paragraf", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Par min", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Is druh kap", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Druh kap", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Kapitalizace", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Odpisy procentem", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Max proc", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    // The price the limit is a percentage of, and whether it is the price
    // without KP before wear (from 279/1997 on) or the price given.
    {"Cena limitu", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is limit bez", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Odpisy", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"U najemne", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is nulova cena", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is mod", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Cena V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena N", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena C", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

}  // namespace

TKaDataClass DC_VYNOSOVA_ADMIN("DC_VYNOSOVA_ADMIN", 0, DC_VYNOSOVA_ADMIN_items, 0, VynosovaAdminDefaults, nullptr,
                               true);
TKaDataClass DC_VYNOSOVA_ADMIN_V("DC_VYNOSOVA_ADMIN_V", 0, DC_VYNOSOVA_ADMIN_V_items, 0, nullptr, nullptr, true);

namespace {

const char* const kKindTexts[INCOME_ADMIN_KIND_COUNT] = {
    "Stavby pro výrobu a skladování",
    "Stavby pro hromadné ubytování a stravování",
    "Garáže a domy s nájemními byty",
    "Ostatní stavby",
};

// The key is the index into kKindTexts and into the rate tables, so the order of the kinds must
// stay the same in all of them.
const SelItem kAdjustmentKinds[] = {
    {0, kKindTexts[0], nullptr, 0},
    {1, kKindTexts[1], nullptr, 0},
    {2, kKindTexts[2], nullptr, 0},
    {3, kKindTexts[3], nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// Rates in per cent by kind; the fifth value of each table is selected by no kind.
const double kRates279[] = {18, 15, 14, 14, 20};
const double kRates127[] = {12, 11, 9, 9, 14};
// Reached only from the report, because ApplyIncomeAdminAdjustment returns before looking up a
// rate for index 5.
const double kRates173[] = {11, 10, 7, 7, 13};

// A value that has none counts as 0 in the sums.
double Amount(TKaDataObject* income, const char* item)
{
    const double v = income->GetDouble(item);
    return IsNoneDouble(v) ? 0.0 : v;
}

// The net income: rent less tax, insurance, land rent and the costs limited
// to the cost limit. `limited` tells whether the limit applied.
double NetIncome(TKaDataObject* income, double limit, double& costs, bool& limited)
{
    // The limit applies to the sum of the three costs, not to each one. With costs of 50000 and a
    // limit of 40000, 40000 is deducted and `limited` is set; costs equal to the limit are not
    // marked as limited.
    costs = Amount(income, "Odpisy") + Amount(income, "Udrzba") + Amount(income, "Sprava");
    limited = costs > limit;
    if (limited)
        costs = limit;
    // The rent is read directly and not through Amount, so a missing rent is not turned into 0;
    // the check asks for it instead. Tax, insurance and land rent are deducted in full, outside
    // the limit.
    return RoundToStepHundredth(income->GetDouble("Rocni najemne") - Amount(income, "Dan z nemovitosti") -
                                Amount(income, "Pojistne nemovitosti") - Amount(income, "Najemne z pozemku") -
                                costs);
}

// Whether the net income is capitalised: a positive net income and a
// positive rate (a rate of 0 or none gives no income value).
bool HasIncomeValue(double net, double rate)
{
    return net > 0.0 && rate > 0.0;
}

double IncomeValue(double net, double rate)
{
    // Needs a rate other than 0, so callers ask HasIncomeValue first. For example, a net income of
    // 14000 at 14 % gives 100000.
    return RoundToStepUnit(net / rate * 100.0);
}

}  // namespace

const char* IncomeAdminKindText(unsigned kind)
{
    return kind < INCOME_ADMIN_KIND_COUNT ? kKindTexts[kind] : "";
}

const SelItem* IncomeAdminKinds()
{
    return kAdjustmentKinds;
}

double IncomeAdminCapitalisationRate(unsigned char decreeIndex, unsigned kind)
{
    // Also keeps the index inside the tables. For example, kind 9 under index 4 is read as kind 3
    // and gives 9.
    if (kind >= INCOME_ADMIN_KIND_COUNT)
        kind = INCOME_ADMIN_KIND_COUNT - 1;
    switch (decreeIndex) {
    case 3: return kRates279[kind];
    case 4: return kRates127[kind];
    case 5: return kRates173[kind];
    default: return NoneDouble();
    }
}

double ApplyIncomeAdminAdjustment(TKaDataObject* input, unsigned char decree, double price, double priceWithoutKP,
                                  bool& used, double& incomeValue)
{
    // Both outputs are set before the early returns, so the caller gets the unchanged price and
    // `used` false when the adjustment does not apply.
    incomeValue = price;
    used = false;
    const unsigned char d = decree & 0x7F;
    if ((decree & 0x80) || d >= 5 || d < 1)
        return price;
    TKaDataObject* income = SubObject(input, "Vynos");
    used = income && income->GetBool("Is vynos");
    if (!used)
        return price;
    // Stored before any calculation, because the report starts from these two prices.
    income->SetDouble("Vychozi cena", price);
    income->SetDouble("Vychozi cena bez", priceWithoutKP);

    double rate;
    double limit;
    if (d <= 2) {
        rate = income->GetDouble("Kapitalizace");
        // Indexes 1 and 2 limit the costs by the price given, later ones by the price without KP.
        // A price of 1000000 under index 1 allows 40000; a price without KP of 800000 under index
        // 4 allows 28000.
        limit = price * 0.04;
    } else {
        rate = IncomeAdminCapitalisationRate(d, income->GetByte("Druh kap"));
        limit = priceWithoutKP * (d == 3 ? 0.03 : 0.035);
    }
    double costs = 0.0;
    bool limited = false;
    const double net = NetIncome(income, limit, costs, limited);
    double value = 0.0;
    // Without an income value the sum stays at the price and is still halved below: 1000000
    // becomes 500000.
    double sum = price;
    if (HasIncomeValue(net, rate)) {
        value = IncomeValue(net, rate);
        sum = RoundToStepUnit(price + value);
    }
    incomeValue = value;
    // For example, a price of 1000000 and a net income of 60000 at 15 % give an income value of
    // 400000, a sum of 1400000 and a result of 700000.
    return RoundToStepUnit(sum * 0.5);
}

// Expects the decree index without the flag bit, since the test below compares it with 3;
// CheckIncomeValuation masks the bit off. Problems are reported through the list, as the return
// value is 0 in every case.
int CheckIncomeAdminAdjustment(TKaDataObject* income, TKaConsistList& list, unsigned char decreeIndex)
{
    if (!income || !income->GetBool("Is vynos"))
        return 0;
    if (IsZeroOrNone(income->GetDouble("Rocni najemne")))
        list.AddError("Musí být vyplněna položka roční nájemné.", "Rocni najemne");
    // From index 3 on the rate comes from the tables, so an empty field is no error there.
    if (decreeIndex < 3 && IsZeroOrNone(income->GetDouble("Kapitalizace")))
        list.AddError("Musí být vyplněna položka kapitalizace.", "Kapitalizace");
    return 0;
}

TKaDataClassObject* IncomeAdminReportData(TKaDataObject* input, unsigned char decreeIndex)
{
    TKaDataClassObject* report = new TKaDataClassObject(&DC_VYNOSOVA_ADMIN_V);
    const unsigned char d = decreeIndex;
    // These items depend on the decree alone and are set first, so they are filled even when the
    // input has no "Vynos".
    report->SetString("Paragraf", TKaString(d < 3 ? "20" : "21"));
    report->SetByte("Par min", d < 3 ? 21 : 22);
    report->SetBool("Is druh kap", d >= 3);
    report->SetBool("Is mod", true);
    TKaDataObject* income = SubObject(input, "Vynos");
    if (!income)
        return report;
    const double v = income->GetDouble("Vychozi cena");
    const double w = income->GetDouble("Vychozi cena bez");
    const unsigned kind = income->GetByte("Druh kap");
    // A kind out of range is shown as kind 3, the same one whose rate
    // IncomeAdminCapitalisationRate uses for it, so text and rate agree.
    report->SetString("Druh kap", TKaString(IncomeAdminKindText(kind < INCOME_ADMIN_KIND_COUNT ? kind : 3)));
    report->SetDouble("Cena N", v);

    double maxPercent;
    double limit;
    double rate;
    if (d <= 2) {
        // The percentage shown and the factor in the next line are written separately and must
        // express the same limit, here and in the branches below.
        maxPercent = 4.0;
        limit = v * 0.04;
        rate = income->GetDouble("Kapitalizace");
    } else if (d == 3) {
        maxPercent = 3.0;
        limit = w * 0.03;
        rate = IncomeAdminCapitalisationRate(3, kind);
    } else if (d <= 5) {
        maxPercent = 3.5;
        limit = w * 0.035;
        rate = IncomeAdminCapitalisationRate(d, kind);
    } else {
        // No statutory rate from 338/2001 on: the adjustment never applies there.
        return report;
    }
    double costs = 0.0;
    bool limited = false;
    const double net = NetIncome(income, limit, costs, limited);
    report->SetDouble("Max proc", maxPercent);
    // Gives the price from which the limit above was taken, so that the report can show the
    // percentage next to its base.
    report->SetDouble("Cena limitu", d <= 2 ? v : w);
    report->SetBool("Is limit bez", d > 2);
    report->SetBool("Odpisy procentem", limited);
    report->SetDouble("Odpisy", costs);
    report->SetDouble("U najemne", net);
    report->SetDouble("Kapitalizace", rate);
    if (HasIncomeValue(net, rate)) {
        const double value = IncomeValue(net, rate);
        report->SetDouble("Cena V", value);
        // This is the sum before halving; the halved price is not part of the report object.
        report->SetDouble("Cena C", RoundToStepUnit(value + v));
    } else {
        // Covers a net income or a rate that is not positive: the income value is shown as 0 and
        // the sum equals the starting price.
        report->SetBool("Is nulova cena", true);
        report->SetDouble("Cena V", 0.0);
        report->SetDouble("Cena C", v);
    }
    return report;
}
