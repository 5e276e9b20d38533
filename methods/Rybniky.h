// The pond method ("Rybnik"): a pond, a small or large water reservoir or
// another water area under one of the ten decrees: the land under the water
// and, for ponds and reservoirs, the dam, the outlet, the spillway and the
// channels, reduced by the pond's age and condition coefficients and raised
// by the decree's price index.
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "model/MethodPriceResult.h"

class TKaMethod;
class TKaMVariant;
class TFrame;
class TKaForm;

extern TKaDataClass DC_STOKA;     // a channel of a pond
extern TKaDataClass DC_RYBNIK;    // the method's input
extern TKaDataClass DC_RYBNIK_V;  // the method's result

constexpr unsigned short POND_VARIANT_KIND = 14;
constexpr unsigned short POND_VARIANT_SECOND_CODE = 18;
// "Stari" of a pond whose age has not been entered.
constexpr unsigned short POND_AGE_NONE = 65535;

// The variant of the decree index (1 to 10); none for another index.
TKaMVariant* PondVariant(unsigned char decreeIndex);

void StokaDefaults(TKaDataClassObject* object);
// A new pond starts with its age not entered, so the check asks for it.
void RybnikDefaults(TKaDataClassObject* object);

int CheckPond(TKaMethod* method, TKaConsistList& list);
TFrame* CreateRybnikFrame(TKaMethod* method, TKaForm* owner);
double CalcPond(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

// Prices one channel row: writes its "Cena" and "Jedn cena", returns the price.
double ChannelPrice(TKaDataObject* channel);

// The percentage tables of the pond coefficients. Out-of-range positions and
// values give the neutral 0 (surcharges, deductions) or 100 (coefficients).
unsigned PondSurchargePercent(unsigned char d, unsigned position);  // "Prirazky"
unsigned PondDeductionPercent(unsigned char d, unsigned position);  // "Srazky"
unsigned PondSurchargeCount(unsigned char d);                       // 16 from 338/2001, 10 before
unsigned PondDeductionCount(unsigned char d);                       // 8 from 338/2001, 6 before
unsigned PondImportancePercent(unsigned char d, unsigned value);    // "Vyznam rybnika"
unsigned PondFlowPercent(unsigned flow, unsigned supplyClass);      // "Prutok" 0/1, class 0-4
unsigned PondSiltationPercent(unsigned value);                      // "Zazemneni" 0-3
unsigned PondIntegrationPercent(unsigned value);                    // "Zacleneni" 0-2
unsigned PondAccessibilityPercent(unsigned value);                  // "Pristupnost" 0-2
unsigned PondMudPercent(unsigned value);                            // "Zabahneni" 0-2
unsigned PondContaminationPercent(unsigned value);                  // "Kontaminace" 0-1
// The price index of the decree; 1.0 (none) under 178/1994 and 295/1995.
double PondPriceIndex(unsigned char d);
// The report names of "Druh" and "Typ hraze"; "" outside.
const char* PondKindName(unsigned kind);
const char* PondDamTypeName(unsigned type);
