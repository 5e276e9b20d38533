/*
 * Reduces a structure's price to the valued ownership share and repeats the same computation for
 * the report. The price step stores the price it was given in "Vychozi cena", and the report
 * starts from that stored value, so the step has to run before the report is made. Both use one
 * test for whether the fraction can be applied.
 */
#include "methods/OwnershipShare.h"

#include "methods/MethodData.h"
#include "methods/Rounding.h"

using methods::SubObject;

namespace {

// A new share is 1/1, which leaves the price whole.
void VlastnickyPodilDefaults(TKaDataClassObject* o)
{
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
}

DataItem DC_VLASTNICKY_PODIL_items[] = {
    {"Is vpodil", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Podil 1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Podil 2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Vychozi cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_VLASTNICKY_PODIL_V_items[] = {
    {"Podil V cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Podil koef", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Podil U cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

}  // namespace

TKaDataClass DC_VLASTNICKY_PODIL("DC_VLASTNICKY_PODIL", 0, DC_VLASTNICKY_PODIL_items, 0, VlastnickyPodilDefaults,
                                 nullptr, true);
TKaDataClass DC_VLASTNICKY_PODIL_V("DC_VLASTNICKY_PODIL_V", 0, DC_VLASTNICKY_PODIL_V_items, 0, nullptr, nullptr,
                                   true);

bool IsApplicableShare(std::uint32_t numerator, std::uint32_t denominator)
{
    // The largest dword marks a missing value. A numerator of 0 is accepted and gives the price 0.
    return numerator != 0xFFFFFFFFu && denominator != 0xFFFFFFFFu && denominator != 0;
}

double ApplyOwnershipShare(TKaDataObject* data, unsigned char decree, double price, bool& used, double& coefficient)
{
    // Set before any return, so the caller can multiply by it in every case. `used` is not reset
    // here and keeps the caller's value when no share applies.
    coefficient = 1.0;
    TKaDataObject* share = SubObject(data, "VPodil");
    if (!share)
        return price;
    // Stored even when the share is switched off, because the report reads it.
    share->SetDouble("Vychozi cena", price);
    const std::uint32_t p1 = share->GetDword("Podil 1");
    const std::uint32_t p2 = share->GetDword("Podil 2");
    if (!share->GetBool("Is vpodil") || !IsApplicableShare(p1, p2))
        return price;
    used = true;
    // The conversion to double avoids integer division, in which 1 / 3 would be 0. The coefficient
    // stays unrounded, and the price is computed from the parts themselves.
    coefficient = double(p1) / double(p2);
    return RoundToStepHundredth(double(p1) * price / double(p2));
}

int CheckOwnershipShare(TKaDataObject* share, TKaConsistList& list)
{
    // Equal parts pass, so the default 1/1 is no error.
    if (share && share->GetBool("Is vpodil") && share->GetDword("Podil 2") < share->GetDword("Podil 1"))
        list.AddError("Vlastnický podíl musí být menší než 1.", "Podil 1");
    return 0;
}

TKaDataClassObject* OwnershipShareReportData(TKaDataObject* data)
{
    TKaDataClassObject* report = new TKaDataClassObject(&DC_VLASTNICKY_PODIL_V);
    TKaDataObject* share = SubObject(data, "VPodil");
    // Without the sub-object the caller still gets a report object, with none of its items set
    // here.
    if (!share)
        return report;
    const double base = share->GetDouble("Vychozi cena");
    const std::uint32_t p1 = share->GetDword("Podil 1");
    const std::uint32_t p2 = share->GetDword("Podil 2");
    report->SetDouble("Podil V cena", base);
    if (IsApplicableShare(p1, p2)) {
        // Rounded for display only: 2/3 shows as 0.6667, while the price below uses the exact
        // fraction.
        report->SetDouble("Podil koef", RoundDecimals(double(p1) / double(p2), 4));
        report->SetDouble("Podil U cena", RoundToStepHundredth(double(p1) * base / double(p2)));
    } else {
        report->SetDouble("Podil koef", 1.0);
        report->SetDouble("Podil U cena", base);
    }
    return report;
}
