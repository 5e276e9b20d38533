/*
 * Values a structure to be removed as material value less removal costs, floored at zero and then
 * reduced by the ownership share. The data classes describe the input and the report, the check
 * refuses values the calculation would otherwise turn into a price silently, and a static
 * initialiser at the end registers one variant per decree that ties these functions together.
 */
#include "methods/Demolice.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "methods/MethodData.h"
#include "methods/OwnershipShare.h"
#include "methods/PriceIndex.h"
#include "methods/StructureAdjustments.h"
#include "methods/VariantTexts.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"

using methods::SubObject;

namespace {

// The first three items are what the check reads; the last three are prices the calculation writes
// back.
DataItem DC_DEMOLICE_items[] = {
    {"Zbyt cena materialu", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Naklady na odstraneni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"NCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_DEMOLICE_V_items[] = {
    {"Paragraf", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Neither value may be negative; a missing one counts as refused.
bool isNegativeOrNone(double v) { return std::isnan(v) || v < 0.0; }

}  // namespace

TKaDataClass DC_DEMOLICE("DC_DEMOLICE", 0, DC_DEMOLICE_items, 0, DemoliceDefaults, nullptr, true);
TKaDataClass DC_DEMOLICE_V("DC_DEMOLICE_V", 0, DC_DEMOLICE_V_items, 0, nullptr, nullptr, true);

// Gives a new input its ownership record from the start, which the check looks up under the same
// name.
void DemoliceDefaults(TKaDataClassObject* object) { object->CreateDataObject("VPodil"); }

int CheckDemolition(TKaMethod* method, TKaConsistList& list)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    if (isNegativeOrNone(input->GetDouble("Zbyt cena materialu")))
        list.AddError("Cena materiálu po demolici nesmí být záporná.", "Zbyt cena materialu");
    if (isNegativeOrNone(input->GetDouble("Naklady na odstraneni")))
        list.AddError("Náklady nutné k odstranění stávající demoliční stavby nesmí být záporné.",
                      "Naklady na odstraneni");
    CheckOwnershipShare(SubObject(input, "VPodil"), list);
    return 0;
}

double CalcDemolition(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    const unsigned char code = MethodDecreeCode(method);
    const unsigned char decree = code & 0x7F;

    // Material of 80,000 and removal of 50,000 leave 30,000; the other way round the difference is
    // -30,000 and the price 0. A missing value makes the difference NaN, which also becomes 0.
    double z = input->GetDouble("Zbyt cena materialu") - input->GetDouble("Naklady na odstraneni");
    if (std::isnan(z) || z < 0.0)
        z = 0.0;
    // Brings an infinite difference down to the largest finite double.
    if (z > DBL_MAX)
        z = DBL_MAX;
    // ZCena is stored before the ownership share, whereas NCena and Cena below receive the price
    // after it.
    input->SetDouble("ZCena", z);
    record.PriceWithoutKP = z;
    record.CoefficientPrice = z;

    bool used = false;
    double c = 1.0;
    const double price = ApplyOwnershipShare(input, code, z, used, c);

    // No KP enters this method, so the figures with and without it are the same.
    record.Count = 1;
    record.Mask = MPR_CC;
    record.TotalPrice = price;
    record.PriceBeforeDepreciation = price;
    record.AdjustedPrice = price;
    record.TotalPriceWithoutKP = price;
    record.PriceBeforeDepreciationWithoutKP = price;

    if (result) {
        // Index 10 gives paragraph 15 and index 2 gives 16; the variant description below makes
        // the same split, so change both together.
        result->SetByte("Paragraf", decree >= 3 ? 15 : 16);
        result->SetBool("USED VPODIL", used);
    }
    input->SetDouble("NCena", price);
    input->SetDouble("Cena", price);
    return price;
}

// Returns a reference so that the creator can be installed later from outside. As a local static
// it is ready even when called during another unit's static initialisation.
TValuationFrameCreator& DemoliceFrameCreator()
{
    static TValuationFrameCreator creator = nullptr;
    return creator;
}

TFrame* CreateDemoliceFrame(TKaMethod* method, TKaForm* owner)
{
    // The creator is read at each call, so one installed after registration still takes effect.
    return CreateValuationFrame(method, owner, DemoliceFrameCreator());
}

namespace {

// Returns a value only so that it can initialise the static below, which runs the registration at
// program start.
bool InitDemolitionModule()
{
    RegisterDecreeVariants({"Demolice ",
                            [](unsigned char d) {
                                return std::string("Ocenění stavby určené k odstranění podle § ") +
                                       (d >= 3 ? "15" : "16");
                            },
                            KIND_DEMOLICE, 11, "Stavba určená k odstranění", "Demolice", &DC_DEMOLICE,
                            &DC_DEMOLICE_V, CheckDemolition, CreateDemoliceFrame, CalcDemolition});
    return true;
}

}  // namespace

// The variants register after the data classes above (same unit, in order).
[[maybe_unused]] static const bool g_demolitionVariantsRegistered = InitDemolitionModule();
