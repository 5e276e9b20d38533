// The growths method ("Porosty"): fruit trees, extensive orchards, hop
// gardens, vineyards, ornamental plantings, forest stands and small forest
// stands of one valued object under one of the ten decrees. Data classes with
// their defaults, the ten variants, the consistency check, the calculation
// that sums the rows group by group, and the price rule and report row of
// each kind of row.
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/LesyTables.h"
#include "methods/PorostyTables.h"
#include "model/MethodPriceResult.h"

class TKaMethod;
class TKaMVariant;
class TFrame;
class TKaForm;

// Row classes.
extern TKaDataClass DC_OVOCNE;       // fruit trees and extensive orchards
extern TKaDataClass DC_VINICE;       // vineyards
extern TKaDataClass DC_CHMELNICE;    // hop gardens
extern TKaDataClass DC_OKRASNE;      // ornamental plantings
extern TKaDataClass DC_LESNI;        // forest stands
extern TKaDataClass DC_MALE_LESNI;   // small forest stands
// The input, the result and the result's rows.
extern TKaDataClass DC_POROSTY;
extern TKaDataClass DC_SRAZKY_OKR;
extern TKaDataClass DC_POROSTY_V;
// Report rows.
extern TKaDataClass DC_OVOCNE_V;
extern TKaDataClass DC_CHMELNICE_V;
extern TKaDataClass DC_VINICE_V;
extern TKaDataClass DC_OKRASNE_V;
extern TKaDataClass DC_SRAZKA_ITEM;
extern TKaDataClass DC_LESNI_V;
extern TKaDataClass DC_MALE_LESNI_V;

constexpr unsigned short GROWTH_VARIANT_KIND = 20;
constexpr unsigned short GROWTH_VARIANT_SECOND_CODE = 19;

// The variant of the decree index (1 to 10); none for another index.
TKaMVariant* GrowthVariant(unsigned char decreeIndex);

// Defaults hooks.
void PorostyDefaults(TKaDataClassObject* object);
void OvocneDefaults(TKaDataClassObject* object);
void ViniceDefaults(TKaDataClassObject* object);
void ChmelniceDefaults(TKaDataClassObject* object);
void OkrasneDefaults(TKaDataClassObject* object);
void LesniDefaults(TKaDataClassObject* object);
void MaleLesniDefaults(TKaDataClassObject* object);

int CheckGrowths(TKaMethod* method, TKaConsistList& list);
TFrame* CreatePorosty1Frame(TKaMethod* method, TKaForm* owner);  // 178/1994 to 127/1999
TFrame* CreatePorosty2Frame(TKaMethod* method, TKaForm* owner);  // 173/2000 to 325/2002
TFrame* CreatePorosty3Frame(TKaMethod* method, TKaForm* owner);  // 540/2002 to 640/2004
// The calculation of the variants; returns the final price. Without a
// result object the result items go to a scratch object.
double CalcGrowths(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

// ---------------------------------------------------------------------------
// Row prices. Each takes the row, the decree index of the method's variant
// and a report row of its report class (or none), and returns the row price.
// A "Srazka" or "Prirazka" byte without a value counts as 0; a deduction
// never takes a unit price below 0.

// Fruit trees before 173/2000: the older table's price per tree, never below
// the row's "Min cena".
double FruitTreeItemPriceOld(TKaDataObject* row, unsigned char d, TKaDataObject* report);
// Fruit trees from 173/2000: the kind's price times the age coefficient,
// adjusted by the surcharge less the deduction, never below the price to
// which the coefficient applies.
double FruitTreeItemPrice(TKaDataObject* row, unsigned char d, TKaDataObject* report);
double ExtensiveOrchardItemPrice(TKaDataObject* row, unsigned char d, TKaDataObject* report);
double HopGardenItemPrice(TKaDataObject* row, unsigned char d, TKaDataObject* report);
double VineyardItemPrice(TKaDataObject* row, unsigned char d, TKaDataObject* report);
double OrnamentalItemPriceOld(TKaDataObject* row, unsigned char d, TKaDataObject* report);
// `minimum` receives the row's minimum price (2.5 % of its table price from
// 540/2002, 5 % before).
double OrnamentalItemPrice(TKaDataObject* row, unsigned char d, double& minimum, TKaDataObject* report);
// Forest rows, with "Srazky", "D srazky" and "New KP" set by the calculation.
// A row the tables cannot price (no site class, a species group or a site
// class the tables lack) is priced 0 with "Nakladova cena" 0.
double ForestStandItemPrice(TKaDataObject* row, unsigned char d, TKaDataObject* report);
double SmallForestItemPrice(TKaDataObject* row, unsigned char d, TKaDataObject* report);
// The same over given tables.
double ForestStandItemPriceIn(TKaDataObject* row, unsigned char d, const ForestTableSet& tables,
                              TKaDataObject* report);
double SmallForestItemPriceIn(TKaDataObject* row, unsigned char d, const SmallForestTableSet& tables,
                              TKaDataObject* report);

// Report-row builders: a new report object (owned by the caller) filled by
// the row's rule.
TKaDataClassObject* HopGardenReportRow(TKaDataObject* row, unsigned char d);
TKaDataClassObject* VineyardReportRow(TKaDataObject* row, unsigned char d);
TKaDataClassObject* OrnamentalReportRow(TKaDataObject* row, unsigned char d);
TKaDataClassObject* ForestStandReportRow(TKaDataObject* row, unsigned char d);
TKaDataClassObject* SmallForestReportRow(TKaDataObject* row, unsigned char d);
