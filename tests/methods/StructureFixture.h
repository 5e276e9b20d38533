// A structure input object carrying every adjustment sub-object, as the
// valuation units' input classes do.
#pragma once

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "methods/IncomeAdminAdjustment.h"
#include "methods/MonumentAdjustment.h"
#include "methods/OwnershipShare.h"
#include "methods/RadonDeduction.h"
#include "methods/UnfinishedConstruction.h"

namespace testing_structure {

// Creates the six sub-objects as soon as an object of the class is made, so a fresh input already
// answers GetDataObject for each. The names must match entries of StructureItems; "Vybaveni" is a
// list and is left out here.
inline void StructureDefaults(TKaDataClassObject* o)
{
    for (const char* sub : {"Pamatka", "Nedostavba", "Opotrebeni", "Radon", "Vynos", "VPodil"})
        o->CreateDataObject(sub);
}

inline DataItem* StructureItems()
{
    // Static because the function hands out a pointer to the table, which must outlive the call.
    // The entry with the null name ends it.
    static DataItem items[] = {
        {"Pamatka", DT_DATA_OBJECT, &DC_KULTURNI_PAMATKA, 0, 0, 1, nullptr},
        {"Nedostavba", DT_DATA_OBJECT, &DC_NEDOKONCENA_STAVBA, 0, 0, 1, nullptr},
        {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_ANALYT, 0, 0, 1, nullptr},
        {"Radon", DT_DATA_OBJECT, &DC_RADON, 0, 0, 1, nullptr},
        {"Vynos", DT_DATA_OBJECT, &DC_VYNOSOVA_ADMIN, 0, 0, 1, nullptr},
        {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
        {"Vybaveni", DT_LIST, &DC_VYBAVENI_ITEM, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    return items;
}

inline TKaDataClass& StructureClass()
{
    // Built on the first call and then shared, so the tests' inputs have one and the same class.
    static TKaDataClass cls("DC_TEST_STRUCTURE", 0, StructureItems(), 0, StructureDefaults, nullptr, false);
    return cls;
}

}  // namespace testing_structure
