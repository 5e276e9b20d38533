// The land valuation method ("Pozemky"): building land in three groups,
// forest, agricultural, other and water land of one valued object under one
// of the ten decrees. Data classes with their defaults, the ten variants, the
// consistency check and the price calculation.
//
// The land prices of the valued object ("Cena SPoz", "Cena ZPoz", "Is
// satelit", "Prirazka ZP") come from the review data, or from the object's
// part when the review data's "Druh casti" is 2.
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/PozemkyTables.h"
#include "model/MethodPriceResult.h"

class TKaMethod;
class TKaMVariant;
class TFrame;
class TKaForm;

extern TKaDataClass DC_ST;           // a row of building, other or water land
extern TKaDataClass DC_LES;          // a row of forest land
extern TKaDataClass DC_ZEM;          // a row of agricultural land
extern TKaDataClass DC_POZEMKY;      // the method's input
extern TKaDataClass DC_SRAZKY_ITEM;  // a reported deduction or surcharge
extern TKaDataClass DC_CENY_ITEM;    // a reported unit price of a land type
extern TKaDataClass DC_POZEMKY_V;    // the method's result

// Kind code and second code of the land variants.
constexpr unsigned short LAND_VARIANT_KIND = 19;
constexpr unsigned short LAND_VARIANT_SECOND_CODE = 17;

// The variant of the decree index (1 to 10); none for another index.
TKaMVariant* LandVariant(unsigned char decreeIndex);

// Defaults hooks. They set what does not depend on the review: a row does
// not know its review, so the unit prices a new row takes from its review
// are set by LandRowDefaults.
void StDefaults(TKaDataClassObject* object);
void ZemDefaults(TKaDataClassObject* object);
void PozemkyDefaults(TKaDataClassObject* object);

// The defaults of a new row of a land list that come from the method's own
// review (or part): "Jedn cena" of a DC_ST row := "Cena SPoz", of a DC_ZEM
// row := "Cena ZPoz", each only when it is a number. Nothing without a review.
void LandRowDefaults(TKaMethod* method, TKaDataObject* row);
// A new row of the list ("Stav1" ... "Vodni") with its class's defaults and
// LandRowDefaults, inserted at the index (0xFFFF appends); none when the
// method's input has no such list.
TKaDataObject* AddLandRow(TKaMethod* method, const char* list, unsigned short index = 0xFFFF);

// The consistency check of the variants; returns 0.
int CheckLand(TKaMethod* method, TKaConsistList& list);

// Frame factories of the variants (178/1994 and 295/1995; 279/1997;
// 127/1999; 173/2000 to 325/2002; 540/2002 and 452/2003; 640/2004).
TFrame* CreatePozemky1Frame(TKaMethod* method, TKaForm* owner);
TFrame* CreatePozemky2Frame(TKaMethod* method, TKaForm* owner);
TFrame* CreatePozemky3Frame(TKaMethod* method, TKaForm* owner);
TFrame* CreatePozemky4Frame(TKaMethod* method, TKaForm* owner);
TFrame* CreatePozemky5Frame(TKaMethod* method, TKaForm* owner);
TFrame* CreatePozemky6Frame(TKaMethod* method, TKaForm* owner);

// The calculation of the variants: prices the seven lists, writes the rows,
// the result object (a scratch object when none is given) and "Cena" of the
// input, sets the final price of the record (one line, MPR_CC) and returns
// the total price.
double CalcLand(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

// The land prices of the method's object. BuildingLandPriceOfObject: "Cena
// SPoz", for a satellite municipality rh(price * 0.65); NaN without a review.
double BuildingLandPriceOfObject(TKaMethod* method);
double AgriculturalLandPriceOfObject(TKaMethod* method);
bool IsSatelliteOfObject(TKaMethod* method);
unsigned char AgriculturalSurchargeClassOfObject(TKaMethod* method);

// Base unit prices of the land types. `ps` is the building-land price of the
// object and `pz` the agricultural one (NaN counts as 0); `near` is "Near
// pozemek"; `surchargeClass` is "Prirazka ZP". Outputs: the coefficient
// (preset 1.0), the second coefficient (preset NaN: none), the minimum unit
// price (preset 0) and its legal text (preset none).
struct LandBasePrice {
    double base = 0.0;
    double k = 1.0;
    double k2;  // NaN: none
    double minimum = 0.0;
    const char* minimumText = nullptr;
    LandBasePrice();
};
LandBasePrice Stav1BasePrice(unsigned char d, double ps, unsigned key);
LandBasePrice Stav2BasePrice(unsigned char d, double ps, bool near, unsigned key);
LandBasePrice Stav3BasePrice(unsigned char d, double ps, bool near, unsigned key);
LandBasePrice JineBasePrice(unsigned char d, double ps, double pz, unsigned surchargeClass, unsigned key);
LandBasePrice VodniBasePrice(unsigned char d, double ps, unsigned key);

// The same for the method's decree and object: the base price is returned,
// the outputs are set as above ("Near pozemek" and "Prirazka ZP" read from
// the method's input and locality).
double Stav1BasePrice(TKaMethod* method, unsigned key, double& k, double& k2, double& minimum,
                      const char*& minimumText);
double Stav2BasePrice(TKaMethod* method, unsigned key, double& k, double& k2, double& minimum,
                      const char*& minimumText);
double Stav3BasePrice(TKaMethod* method, unsigned key, double& k, double& k2, double& minimum,
                      const char*& minimumText);
double JineBasePrice(TKaMethod* method, unsigned key, double& k, double& minimum, const char*& minimumText);
double VodniBasePrice(TKaMethod* method, unsigned key, double& k);

// The text of the check when the building-land or agricultural-land price
// that rows need is missing.
extern const char* const kMissingBuildingLandPrice;
extern const char* const kMissingAgriculturalLandPrice;
// A pond valued from 338/2001 on whose municipality has no building-land
// price: no entry of this edition gives it, and the message says so.
extern const char* const kPondWithoutBuildingLandPrice;
