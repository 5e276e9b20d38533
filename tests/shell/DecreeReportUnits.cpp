// The statutory units the decree report tests value with. The program links
// every unit; this test program links what it uses, so these are named here
// and register their variants as they do in the program.
#include "methods/Porosty.h"
#include "methods/PorovnavaciMetoda.h"
#include "methods/Pozemky.h"
#include "methods/VecnaBremena.h"
#include "methods/VynosovaMetoda.h"

namespace decreereport {

extern void* const kDecreeReportUnits[];
void* const kDecreeReportUnits[] = {
    reinterpret_cast<void*>(&LandVariant),
    reinterpret_cast<void*>(&GrowthVariant),
    reinterpret_cast<void*>(&CalcEasement),
    reinterpret_cast<void*>(&CalcIncomeAdmin),
    reinterpret_cast<void*>(&CalcAdminComparison),
};

}  // namespace decreereport
