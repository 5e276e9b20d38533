// Report data that no valuation method keeps: the building-land base-price
// information of the valued property ("Nemovitost informace") and the running
// recapitulation of prices over the objects and methods of a review.
#pragma once

#include "Kalix/core/Kadataobject.h"
#include "Kalix/richtext/KaReportData.h"

extern TKaDataClass DC_REKAPITULACE;
// An item of the recapitulation valued on its own ("Samostatne" of DC_REKAPITULACE).
extern TKaDataClass DC_REKAPITULACE_SAMOSTATNE;
extern TKaDataClass DC_NEMOVITOST_INF;
extern TKaDataClass DC_NELZE_OCENIT;

class TKaMethod;
class TKaObject;

// Recapitulation kinds (item "Typ").
enum : unsigned char {
    REKAP_CM = 0,   // prices without adjustments
    REKAP_CMN = 1,  // cost prices without adjustments
    REKAP_CO = 2,   // prices before the wear deduction
    REKAP_CON = 3,  // cost prices before the wear deduction
    REKAP_CC = 4,   // resulting prices
    REKAP_CN = 5,   // cost prices without the coefficient Kp
};

// The shared accumulator (made on first use).
TKaDataClassObject* SharedRecapitulation();
void ExitRecapitulationUnit();

// Rounds half up to a multiple of the step; a step that is not positive
// rounds to whole units.
double RoundToMultiple(double value, double step);

// What the report prints of a valuation the calculation refuses: the
// method's check (as F9 runs it) or, for a part of a building valued in
// parts, the part's check (as the sum of the parts runs it) finds an error.
// Such a figure is never printed as a price and no sum counts it: the
// report says in its place that it cannot be valued and why.
// The errors, one line "Chyba: …" each; empty when the valuation stands.
TKaString RefusedValuationText(TKaMethod* method);
TKaString RefusedValuationText(TKaObject* part);
// A new DC_NELZE_OCENIT object owned by the run: "Nelze ocenit" and the
// text above as "Chyby oceneni".
TKaDataClassObject* RefusalReportData(const TKaString& errors);
// "KontrolaMetody": the refusal data of the method on the stack.
TKaDataObject* KontrolaMetodyFce(TDataStack* stack);

TKaDataObject* RekapitulaceInitFce(TDataStack* stack);
TKaDataObject* RekapitulaceSetCMFce(TDataStack* stack);
TKaDataObject* RekapitulaceSetCMNFce(TDataStack* stack);
TKaDataObject* RekapitulaceSetCOFce(TDataStack* stack);
TKaDataObject* RekapitulaceSetCONFce(TDataStack* stack);
TKaDataObject* RekapitulaceSetCNFce(TDataStack* stack);
TKaDataObject* RekapitulaceSetCCFce(TDataStack* stack);
TKaDataObject* RekapitulaceResetSectionFce(TDataStack* stack);
TKaDataObject* RekapitulaceAddItemFce(TDataStack* stack);
// "RekapitulaceCast": in a loop over the parts (loop variable "p") of a
// review divided into parts, "CenaCast" := what the recapitulation counted
// of the part's objects, "IsCastNeoceneno" whether one could not be valued.
TKaDataObject* RekapitulaceCastFce(TDataStack* stack);

// "Nemovitost informace": a new DC_NEMOVITOST_INF object (owned by the run),
// or none without "Posudek".
TKaDataObject* NemovitostInformaceFce(TDataStack* stack);
// The price class of the municipality after the remapping of the listed
// municipality codes.
int RemapPriceClass(std::uint32_t municipalityCode, int priceClass);
