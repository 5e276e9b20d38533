/*
 * Takes the radon deduction off a structure's price and fills its report. ApplyRadonDeduction
 * stores the incoming price in the "Radon" sub-object, and RadonReportData derives its figures
 * from that stored price alone, so the price step has to run first.
 */
#include "methods/RadonDeduction.h"

#include "methods/MethodData.h"
#include "methods/Rounding.h"

using methods::SubObject;

namespace {

DataItem DC_RADON_items[] = {
    {"Is radon", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Vychozi cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_RADON_V_items[] = {
    {"Radon V cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Radon srazka", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Radon U cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

}  // namespace

TKaDataClass DC_RADON("DC_RADON", 0, DC_RADON_items, 0, nullptr, nullptr, true);
TKaDataClass DC_RADON_V("DC_RADON_V", 0, DC_RADON_V_items, 0, nullptr, nullptr, true);

double ApplyRadonDeduction(TKaDataObject* data, unsigned char decree, double price, bool& used, double& coefficient)
{
    coefficient = 1.0;
    TKaDataObject* radon = SubObject(data, "Radon");
    if (!radon)
        return price;
    // Stored before the test below, so the report has its base price even when no deduction
    // applies.
    radon->SetDouble("Vychozi cena", price);
    // On this path used keeps the value the caller gave it.
    if (decree < 3 || !radon->GetBool("Is radon"))
        return price;
    used = true;
    coefficient = RADON_COEFFICIENT;
    return RoundToStepHundredth(price * RADON_COEFFICIENT);
}

int CheckRadon(TKaDataObject*, TKaConsistList&)
{
    return 0;
}

TKaDataClassObject* RadonReportData(TKaDataObject* data)
{
    TKaDataClassObject* report = new TKaDataClassObject(&DC_RADON_V);
    TKaDataObject* radon = SubObject(data, "Radon");
    if (!radon)
        return report;
    const double base = radon->GetDouble("Vychozi cena");
    const double deduction = RoundToStepHundredth(base * 0.07);
    report->SetDouble("Radon V cena", base);
    report->SetDouble("Radon srazka", deduction);
    // Subtracting the already rounded deduction makes the three reported figures add up: 1000
    // gives 70 and 930.
    report->SetDouble("Radon U cena", RoundToStepHundredth(base - deduction));
    return report;
}
