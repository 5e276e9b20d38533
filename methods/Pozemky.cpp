/*
 * Prices plots of land under ten successive decrees, numbered 1 to 10. Static item tables describe
 * the input and result objects, and a table of variants ties each decree to its check, input frame
 * and calculation. The check reads the row lists, works out which municipal prices those rows need
 * and reports what is missing. The base-price functions come in pairs: one works purely on
 * numbers, the other takes a method, fetches its decree index and municipal prices and passes them
 * on. Both the check and the pricing read municipal prices through the same accessors, so they see
 * the same satellite reduction.
 */
#include "methods/Pozemky.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Kalix/core/Kalist.h"
#include "methods/BPEJTables.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/MethodData.h"
#include "methods/OwnershipShare.h"
#include "methods/PozemkyRamce.h"
#include "methods/PriceIndex.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"

using methods::ListOf;
using methods::Row;
using methods::RowCount;
using methods::SubObject;

const char* const kMissingBuildingLandPrice = "Chybí zadat cenu stavebního pozemku obce";
const char* const kMissingAgriculturalLandPrice = "Chybí zadat cenu zemědělského pozemku obce";
// Decree index 6 is 338/2001, the first one for which VodniBasePrice works from the building-land
// price instead of a fixed amount.
const char* const kPondWithoutBuildingLandPrice =
    "Rybník nelze ocenit: od vyhlášky 338/2001 Sb. se jeho pozemek oceňuje z ceny stavebního pozemku obce, "
    "kterou tato verze programu nezadává";

namespace {

// Row layout shared by five lists of DC_POZEMKY: Stav1, Stav2, Stav3, Jine and Vodni. The same Typ
// number therefore means something different in each list and must be read together with the list
// it came from. Fields are looked up by these exact strings, so renaming one means changing the
// Get and Set calls too. New items go before the end marker.
DataItem DC_ST_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Typ str", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Jmeno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Parcela", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Rozloha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Jedn cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Jcena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Item cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Min", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Zastavenost", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Srazka", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Zbytek", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Jcena2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Item cena1", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Item cena2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is mincena", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is double line", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Mcena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Text min cena", DT_STRING, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Forest rows have no Typ. Their unit price gets no municipal default, so CheckLand reports it
// until it is filled in.
DataItem DC_LES_items[] = {
    {"Jmeno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Parcela", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Rozloha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Jedn cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Item cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Kod SLT", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Is SLT", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"UC", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"M", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Agricultural rows carry their BPEJ code as a number, which CheckLand hands to BpejPrice.
DataItem DC_ZEM_items[] = {
    {"Jmeno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Parcela", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Rozloha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Jedn cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Kod BPEJ", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Is BPEJ", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"UC", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Item cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"M", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// The input object: seven row lists, the deduction choices that apply to a whole list, and two
// sub-objects. The array lengths here must agree with the loops in PozemkyDefaults, which write
// each element by index.
DataItem DC_POZEMKY_items[] = {
    {"Stav1", DT_LIST, &DC_ST, 0, 0, 1, nullptr},
    {"Stav2", DT_LIST, &DC_ST, 0, 0, 1, nullptr},
    {"Stav3", DT_LIST, &DC_ST, 0, 0, 1, nullptr},
    {"Les", DT_LIST, &DC_LES, 0, 0, 1, nullptr},
    {"Zem", DT_LIST, &DC_ZEM, 0, 0, 1, nullptr},
    {"Jine", DT_LIST, &DC_ST, 0, 0, 1, nullptr},
    {"Vodni", DT_LIST, &DC_ST, 0, 0, 1, nullptr},
    {"Stav1 srazky B", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Stav1 srazky", DT_ARRAY, DT_BYTE, 30, 0, 1, nullptr},
    {"Stav2 srazky B", DT_ARRAY, DT_BOOL, 7, 0, 1, nullptr},
    {"Stav2 srazky", DT_ARRAY, DT_BYTE, 8, 0, 1, nullptr},
    {"Zem korekce", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Zem srazky B2", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Zem srazky", DT_ARRAY, DT_BYTE, 6, 0, 1, nullptr},
    {"Les srazky", DT_ARRAY, DT_BYTE, 13, 0, 1, nullptr},
    {"Near pozemek", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"KP", DT_DATA_OBJECT, &DC_KP, 0, 0, 1, nullptr},
    {"NCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// One text and value pair, the element of the deduction lists in DC_POZEMKY_V.
DataItem DC_SRAZKY_ITEM_items[] = {
    {"Srazky text", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Srazky value", DT_INT16, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// One priced line, the element of the lists Ceny1 to Ceny5 in DC_POZEMKY_V.
DataItem DC_CENY_ITEM_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Jmeno", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Zcena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Koef", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Ucena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is mincena", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Text min cena", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Mcena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// The result object named by each of the ten variants. Some names also occur in the input with
// another type: KP is a sub-object there but a plain number here, so check which object is being
// read.
DataItem DC_POZEMKY_V_items[] = {
    {"PAR L", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PAR H", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PAR ST", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PAR ZEM", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PAR LES", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PAR OST", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PAR RYB", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Priloha ST", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Priloha ZEM", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Priloha LES", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Pozn zem", DT_STRING, 0, 0, 0, 0, nullptr},
    {"ODST1", DT_STRING, 0, 0, 0, 0, nullptr},
    {"ODST2", DT_STRING, 0, 0, 0, 0, nullptr},
    {"ODST3", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"ODST O1", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"ODST RO", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"ODST JP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"ODST RM", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"ODST RV", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PPS", DT_STRING, 0, 0, 0, 0, nullptr},
    {"CMIN", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KI", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"MAXZ", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCENA1", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCENA2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCENA3", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCENA4", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KOEF8", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCENA8", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCENA9", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SRM1", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SRM2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SRV", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCENAR1", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCENAR2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCENAR3", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"OKP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is KKP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"PKI", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PKP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PAR KKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"RYBNIK PROCENTEM", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Vyhlaska", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Is any srazka", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"First srazky", DT_LIST, &DC_SRAZKY_ITEM, 0, 0, 0, nullptr},
    {"First value", DT_INT16, 0, 0, 0, 0, nullptr},
    {"Srazky", DT_LIST, &DC_SRAZKY_ITEM, 0, 0, 0, nullptr},
    {"Second value", DT_INT16, 0, 0, 0, 0, nullptr},
    {"C srazka", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Srazky2", DT_LIST, &DC_SRAZKY_ITEM, 0, 0, 0, nullptr},
    {"Srazky2 value", DT_INT16, 0, 0, 0, 0, nullptr},
    {"Zem srazky list", DT_LIST, &DC_SRAZKY_ITEM, 0, 0, 0, nullptr},
    {"Zem cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zem srazka", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zem srazka full", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zem cena U", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zem srazka P", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zem srazka U", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zem srazka prvni text", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Is zem srazky", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is zem max srazky", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Korekce zem prirazky", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Les srazky list", DT_LIST, &DC_SRAZKY_ITEM, 0, 0, 0, nullptr},
    {"Les cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Les srazka", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Les srazka full", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Les cena U", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is les srazky", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is les max srazky", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Ceny1", DT_LIST, &DC_CENY_ITEM, 0, 0, 0, nullptr},
    {"Ceny2", DT_LIST, &DC_CENY_ITEM, 0, 0, 0, nullptr},
    {"Ceny3", DT_LIST, &DC_CENY_ITEM, 0, 0, 0, nullptr},
    {"Ceny4", DT_LIST, &DC_CENY_ITEM, 0, 0, 0, nullptr},
    {"Ceny5", DT_LIST, &DC_CENY_ITEM, 0, 0, 0, nullptr},
    {"K cena 1", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K cena 2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K cena 3", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K cena 4", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K cena 5", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},  // the tables' fall-backs, for the report
    METHODS_ITEMS_END,
};

}  // namespace

// The seven classes, in this order.
TKaDataClass DC_ST("DC_ST", 0, DC_ST_items, 0, StDefaults, nullptr, true);
// No default function is given, because a forest row has no field that must start with a value.
TKaDataClass DC_LES("DC_LES", 0, DC_LES_items, 0, nullptr, nullptr, true);
TKaDataClass DC_ZEM("DC_ZEM", 0, DC_ZEM_items, 0, ZemDefaults, nullptr, true);
TKaDataClass DC_POZEMKY("DC_POZEMKY", 0, DC_POZEMKY_items, 0, PozemkyDefaults, nullptr, true);
TKaDataClass DC_SRAZKY_ITEM("DC_SRAZKY_ITEM", 0, DC_SRAZKY_ITEM_items, 0, nullptr, nullptr, true);
TKaDataClass DC_CENY_ITEM("DC_CENY_ITEM", 0, DC_CENY_ITEM_items, 0, nullptr, nullptr, true);
TKaDataClass DC_POZEMKY_V("DC_POZEMKY_V", 0, DC_POZEMKY_V_items, 0, nullptr, nullptr, true);

// ---------------------------------------------------------------------------
// Variants

namespace {

// LandVariant indexes this table by position, so row n must describe decree index n + 1, and the
// number in each row repeats that index. Inserting or reordering rows would give a method the
// wrong decree. Check and calculation are shared; the frames change only at some decrees: index
// 1-2 use the first, 3 the second, 4 the third, 5-7 the fourth, 8-9 the fifth and 10 the sixth.
TKaMVariant kLandVariants[10] = {
    {"Pozemky 178", LAND_VARIANT_KIND, LAND_VARIANT_SECOND_CODE, "Pozemky",
     "Ocenění pozemků podle § 22 až § 27 vyhl. MF 178/1994 Sb.", "Pozemek", 1, &DC_POZEMKY, &DC_POZEMKY_V,
     CheckLand, CreatePozemky1Frame, CalcLand},
    {"Pozemky 295", LAND_VARIANT_KIND, LAND_VARIANT_SECOND_CODE, "Pozemky",
     "Ocenění pozemků podle § 22 až § 27 vyhl. MF 295/1995 Sb.", "Pozemek", 2, &DC_POZEMKY, &DC_POZEMKY_V,
     CheckLand, CreatePozemky1Frame, CalcLand},
    {"Pozemky 279", LAND_VARIANT_KIND, LAND_VARIANT_SECOND_CODE, "Pozemky",
     "Ocenění pozemků podle § 23 až § 26 vyhl. MF 279/1997 Sb.", "Pozemek", 3, &DC_POZEMKY, &DC_POZEMKY_V,
     CheckLand, CreatePozemky2Frame, CalcLand},
    {"Pozemky 127", LAND_VARIANT_KIND, LAND_VARIANT_SECOND_CODE, "Pozemky",
     "Ocenění pozemků podle § 23 až § 26 vyhl. MF 127/1999 Sb.", "Pozemek", 4, &DC_POZEMKY, &DC_POZEMKY_V,
     CheckLand, CreatePozemky3Frame, CalcLand},
    {"Pozemky 173", LAND_VARIANT_KIND, LAND_VARIANT_SECOND_CODE, "Pozemky",
     "Ocenění pozemků podle § 23 až § 26 vyhl. MF 173/2000 Sb.", "Pozemek", 5, &DC_POZEMKY, &DC_POZEMKY_V,
     CheckLand, CreatePozemky4Frame, CalcLand},
    {"Pozemky 338", LAND_VARIANT_KIND, LAND_VARIANT_SECOND_CODE, "Pozemky",
     "Ocenění pozemků podle § 23 až § 26 vyhl. MF 338/2001 Sb.", "Pozemek", 6, &DC_POZEMKY, &DC_POZEMKY_V,
     CheckLand, CreatePozemky4Frame, CalcLand},
    {"Pozemky 325", LAND_VARIANT_KIND, LAND_VARIANT_SECOND_CODE, "Pozemky",
     "Ocenění pozemků podle § 23 až § 26 vyhl. MF 325/2002 Sb.", "Pozemek", 7, &DC_POZEMKY, &DC_POZEMKY_V,
     CheckLand, CreatePozemky4Frame, CalcLand},
    {"Pozemky 540", LAND_VARIANT_KIND, LAND_VARIANT_SECOND_CODE, "Pozemky",
     "Ocenění pozemků podle § 27 až § 31 vyhl. MF 540/2002 Sb.", "Pozemek", 8, &DC_POZEMKY, &DC_POZEMKY_V,
     CheckLand, CreatePozemky5Frame, CalcLand},
    {"Pozemky 452", LAND_VARIANT_KIND, LAND_VARIANT_SECOND_CODE, "Pozemky",
     "Ocenění pozemků podle § 27 až § 31 vyhl. MF 452/2003 Sb.", "Pozemek", 9, &DC_POZEMKY, &DC_POZEMKY_V,
     CheckLand, CreatePozemky5Frame, CalcLand},
    {"Pozemky 640", LAND_VARIANT_KIND, LAND_VARIANT_SECOND_CODE, "Pozemky",
     "Ocenění pozemků podle § 27 až § 31 vyhl. MF 640/2004 Sb.", "Pozemek", 10, &DC_POZEMKY, &DC_POZEMKY_V,
     CheckLand, CreatePozemky6Frame, CalcLand},
};

// NaN stands for a price that was not entered, so this must be asked before a value is copied or
// compared.
bool IsNumber(double v)
{
    return !std::isnan(v);
}

// A price that must be there: a number above 0.005.
bool IsPresentPrice(double v)
{
    // Anything up to half a hundredth counts as missing, so a zero price is reported just like an
    // absent one.
    return IsNumber(v) && v > 0.005;
}

void CheckArea(TKaDataObject* row, TKaConsistList& list)
{
    const double area = row->GetDouble("Rozloha");
    // NaN needs its own test because the comparison NaN < 0.1 is false and would let an empty area
    // pass. An area of exactly 0.1 is accepted.
    if (std::isnan(area) || area < 0.1)
        list.AddError("Chybí zadat výměru pozemku", "Rozloha");
}

}  // namespace

TKaMVariant* LandVariant(unsigned char decreeIndex)
{
    // Index 0 and anything above 10 have no variant. The test also keeps the subtraction below
    // from running outside the table.
    if (decreeIndex < 1 || decreeIndex > 10)
        return nullptr;
    return &kLandVariants[decreeIndex - 1];
}

// ---------------------------------------------------------------------------
// Defaults

void StDefaults(TKaDataClassObject* object)
{
    // Gives a new row a definite key, since CheckLand and the base-price functions branch on it.
    object->SetByte("Typ", 0);
}

void ZemDefaults(TKaDataClassObject*)
{
    // The unit price of a new agricultural row is the price of its own
    // review's municipality: LandRowDefaults.
}

void PozemkyDefaults(TKaDataClassObject* object)
{
    // The percent sign in the path is replaced by the index passed last. Zero is the starting
    // choice for each deduction in the four arrays.
    for (unsigned short i = 0; i < 30; ++i)
        object->SetByte("Stav1 srazky.%", 0, i);
    for (unsigned short i = 0; i < 8; ++i)
        object->SetByte("Stav2 srazky.%", 0, i);
    for (unsigned short i = 0; i < ZEM_DEDUCTION_COUNT; ++i)
        object->SetByte("Zem srazky.%", 0, i);
    for (unsigned short i = 0; i < LES_DEDUCTION_COUNT; ++i)
        object->SetByte("Les srazky.%", 0, i);
    for (unsigned short i = 0; i < 7; ++i)
        object->SetBool("Stav2 srazky B.%", false, i);
    object->SetByte("Stav1 srazky B", 0);
    object->SetByte("Zem srazky B2", 0);
    // A new valuation starts as near. NearOf reads this byte, and for decree indexes 8 and 9 it
    // selects the higher of two minimum-price shares, for example 5 % instead of 3 %.
    object->SetByte("Near pozemek", 1);
    // Both sub-objects are made at once, so that readers such as CheckLand, which passes VPodil to
    // the ownership check, find them in a new valuation.
    object->CreateDataObject("KP");
    object->CreateDataObject("VPodil");
}

// Copies the municipality's price into the unit price of a new row. It does nothing when the
// locality data are missing or the row is not a class object.
void LandRowDefaults(TKaMethod* method, TKaDataObject* row)
{
    TKaDataObject* source = MethodLocalityData(method);
    auto* object = dynamic_cast<TKaDataClassObject*>(row);
    if (!source || !object)
        return;
    // The class is recognised by the address of its descriptor. DC_ST rows take the building-land
    // price, DC_ZEM rows the agricultural one, and a DC_LES row is left as it is.
    if (object->GetDataClass() == &DC_ST) {
        const double price = source->GetDouble("Cena SPoz");
        // A missing price leaves the field untouched instead of storing NaN over it.
        if (IsNumber(price))
            object->SetDouble("Jedn cena", price);
    } else if (object->GetDataClass() == &DC_ZEM) {
        const double price = source->GetDouble("Cena ZPoz");
        if (IsNumber(price))
            object->SetDouble("Jedn cena", price);
    }
}

// Creates a row of the class the list itself declares and inserts it at the given index. Returns
// null, with nothing created, when the method or list name is null or the input has no such list.
TKaDataObject* AddLandRow(TKaMethod* method, const char* list, unsigned short index)
{
    if (!method || !list)
        return nullptr;
    TKaDataObject* input = method->GetInputData();
    TKaList* rows = input->GetList(list);
    TKaDataClass* rowClass = input->GetListClass(list);
    if (!rows || !rowClass)
        return nullptr;
    auto* row = new TKaDataClassObject(rowClass);
    // Defaults are filled in before the insertion, so the row already has its price when it enters
    // the list.
    LandRowDefaults(method, row);
    rows->Insert(row, index);
    return row;
}

// ---------------------------------------------------------------------------
// Land prices of the object

double BuildingLandPriceOfObject(TKaMethod* method)
{
    TKaDataObject* source = MethodLocalityData(method);
    // NaN tells the callers that there is no price: IsPresentPrice rejects it, and the base-price
    // functions turn it into zero.
    if (!source)
        return std::numeric_limits<double>::quiet_NaN();
    double price = source->GetDouble("Cena SPoz");
    // A satellite municipality counts with 65 % of the price, rounded before further use: 101.01
    // gives 65.6565 and then 65.66. Code that needs the reduced price must call this function and
    // not read the field directly.
    if (source->GetBool("Is satelit"))
        price = RoundHundredths(price * 0.65);
    return price;
}

double AgriculturalLandPriceOfObject(TKaMethod* method)
{
    TKaDataObject* source = MethodLocalityData(method);
    // Unlike the building-land price, this one is not reduced for a satellite municipality.
    return source ? source->GetDouble("Cena ZPoz") : std::numeric_limits<double>::quiet_NaN();
}

bool IsSatelliteOfObject(TKaMethod* method)
{
    TKaDataObject* source = MethodLocalityData(method);
    return source && source->GetBool("Is satelit");
}

unsigned char AgriculturalSurchargeClassOfObject(TKaMethod* method)
{
    TKaDataObject* source = MethodLocalityData(method);
    if (!source)
        return 0;
    const unsigned char cls = source->GetByte("Prirazka ZP");
    // 0xFF marks a class that was not chosen and is treated as class 0, the same result as for
    // missing locality data.
    return cls == 0xFF ? 0 : cls;
}

// ---------------------------------------------------------------------------
// Check

int CheckLand(TKaMethod* method, TKaConsistList& list)
{
    // Counted before this function adds anything, because AddTableFallbackWarnings at the end
    // needs the starting number to tell whether the check itself found errors.
    const unsigned tableErrors = CountErrors(list);
    if (!method)
        return 0;
    TKaDataObject* input = method->GetInputData();
    const unsigned char d = MethodDecreeIndex(method);
    // The order matters: the loops below address the lists by position, 0-2 for the building
    // groups, 3 for Les, 4 for Zem, 5 for Jine and 6 for Vodni.
    static const char* const kLists[7] = {"Stav1", "Stav2", "Stav3", "Les", "Zem", "Jine", "Vodni"};
    TKaList* lists[7];
    bool empty = true;
    for (int i = 0; i < 7; ++i) {
        lists[i] = ListOf(input, kLists[i]);
        // One row in any of the seven lists is enough to clear the flag.
        empty = empty && RowCount(lists[i]) == 0;
    }
    if (empty) {
        // With no rows there is nothing further to check, so this is the only error added and the
        // share and price checks are skipped.
        list.AddError("Musí být zadán alespoň jeden pozemek", "Stav1");
        return 0;
    }
    // Which rows need the municipality's prices.
    bool needsBuildingPrice = false;
    // Both flags are only collected in the loops and judged once at the end. A missing municipal
    // price is thus reported once, however many rows depend on it.
    bool needsAgriculturalPrice = false;
    for (int i = 0; i < 3; ++i)
        for (unsigned short r = 0; r < RowCount(lists[i]); ++r) {
            TKaDataObject* row = Row(lists[i], r);
            if (!row)
                continue;
            CheckArea(row, list);
            // Each Stav1 and Stav2 row needs the building-land price. A Stav3 row needs it unless
            // its Typ is 3.
            if (i < 2 || row->GetByte("Typ") != 3)
                needsBuildingPrice = true;
        }
    for (int i = 3; i < 5; ++i)
        for (unsigned short r = 0; r < RowCount(lists[i]); ++r) {
            TKaDataObject* row = Row(lists[i], r);
            if (!row)
                continue;
            CheckArea(row, list);
            const double unit = row->GetDouble("Jedn cena");
            // Forest and agricultural rows bring their own unit price, so it is checked here in
            // addition to any municipal price.
            if (std::isnan(unit) || unit < 0.1) {
                // Which row, as its grid shows it: the list, its number, its name.
                TKaString where = TKaString(i == 3 ? " (lesní pozemky, řádek " : " (zemědělské pozemky, řádek ") +
                                  TKaString(std::to_string(r + 1).c_str());
                // The name is optional. Row index 1 with the name Les in the forest list ends the
                // message with „(lesní pozemky, řádek 2, „Les“)“, and without a name it stops
                // after the number.
                const TKaString name = row->GetString("Jmeno");
                if (!name.IsEmpty())
                    where += TKaString(", „") + name + "“";
                // The closing bracket is added here because the text before it may or may not
                // include a name.
                list.AddError(TKaString("Chybí zadat jedn. cenu pozemku") + where + ")", "Jedn cena");
            }
            if (i == 4) {
                double price = 0.0;
                // Only the returned pointer decides whether the municipality's agricultural price
                // is needed; the price written to the local variable is dropped.
                if (BpejPrice(MethodDecreeCode(method), row->GetDword("Kod BPEJ"), price) != nullptr)
                    needsAgriculturalPrice = true;
            }
        }
    for (int i = 5; i < 7; ++i)
        for (unsigned short r = 0; r < RowCount(lists[i]); ++r) {
            TKaDataObject* row = Row(lists[i], r);
            if (!row)
                continue;
            CheckArea(row, list);
            const unsigned key = row->GetByte("Typ");
            // Mirrors JineBasePrice: for indexes 8-10 key 0 starts from the agricultural price and
            // keys 1 and 2 from the building-land price. Earlier decrees use fixed amounts and
            // need neither. A change to one function must be made in the other.
            if (i == 5 && d >= 8 && d <= 10) {
                if (key == 0)
                    needsAgriculturalPrice = true;
                else if (key == 1 || key == 2)
                    needsBuildingPrice = true;
            }
            // Up to index 5 VodniBasePrice uses fixed amounts, so a municipal price is asked for
            // only from index 6.
            if (i == 6 && d >= 6 && d <= 10 && key != 3)
                needsBuildingPrice = true;
        }
    // The ownership share, applied last as by every other method.
    CheckOwnershipShare(SubObject(input, "VPodil"), list);
    // The municipality's prices come with the review (from an older file or
    // another program); no window of this edition enters them, so the error
    // stops the valuation without being offered for mending.
    if (needsBuildingPrice && !IsPresentPrice(BuildingLandPriceOfObject(method)))
        list.AddError(kMissingBuildingLandPrice, "Cena SPoz", cikNotMendable);
    // The price is read through the same accessor as the pricing uses, so a value accepted here is
    // the one that is later applied.
    if (needsAgriculturalPrice && !IsPresentPrice(AgriculturalLandPriceOfObject(method)))
        list.AddError(kMissingAgriculturalLandPrice, "Cena ZPoz", cikNotMendable);
    // Table fall-backs of the pricing, once the input is sound.
    AddTableFallbackWarnings(method, list, tableErrors);
    // Findings go out through the list; the return value is 0 on each path.
    return 0;
}

// ---------------------------------------------------------------------------
// Frame factories

TFrame* CreatePozemky1Frame(TKaMethod* method, TKaForm* owner)
{
    // The factories differ only in the hook slot they pass. Slots count from zero, so the frame
    // numbered 1 uses slot 0 and the frame numbered 6 uses slot 5.
    return CreateValuationFrame(method, owner, LandFrameHooks().Pozemky[0]);
}

TFrame* CreatePozemky2Frame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, LandFrameHooks().Pozemky[1]);
}

TFrame* CreatePozemky3Frame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, LandFrameHooks().Pozemky[2]);
}

TFrame* CreatePozemky4Frame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, LandFrameHooks().Pozemky[3]);
}

TFrame* CreatePozemky5Frame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, LandFrameHooks().Pozemky[4]);
}

TFrame* CreatePozemky6Frame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, LandFrameHooks().Pozemky[5]);
}

// ---------------------------------------------------------------------------
// Base prices

LandBasePrice::LandBasePrice() : k2(std::numeric_limits<double>::quiet_NaN()) {}

namespace {

// Lets pricing run on a missing price with a base of zero, so that NaN does not spread through the
// minimum and rounding steps. CheckLand is where the missing price gets reported.
double ZeroIfNaN(double v)
{
    return std::isnan(v) ? 0.0 : v;
}

const char* const kText27_2 = "cena zjištěná podle § 27 odst. 2";
const char* const kText26_2 = "cena zjištěná podle § 26 odst. 2";
const char* const kText26_3 = "cena zjištěná podle § 26 odst. 3";
const char* const kText26_4 = "cena zjištěná podle § 26 odst. 4";
const char* const kText31_4 = "cena zjištěná podle § 31 odst. 4";
const char* const kText7 = "7,- Kč / m{/super 2}";
const char* const kText50 = "50,- Kč / m{/super 2}";
const char* const kText070 = "0,70 Kč / m{/super 2}";

// Sets the amount and its wording together, so a minimum never appears with the text of another
// rule.
void SetMinimum(LandBasePrice& p, double minimum, const char* text)
{
    p.minimum = minimum;
    p.minimumText = text;
}

}  // namespace

// Starts from the building-land price, picks the coefficient by key and then the minimum by decree
// and key. A decree index outside 1-10 still yields a base and coefficient but no minimum.
LandBasePrice Stav1BasePrice(unsigned char d, double ps, unsigned key)
{
    LandBasePrice p;
    // Drops the top bit, so 0x88 is handled as decree index 8. The other four numeric functions do
    // the same.
    d &= 0x7F;
    p.base = ZeroIfNaN(ps);
    switch (key) {
    // Key 1 is the only one here with a second coefficient; for the others k2 stays NaN from the
    // constructor.
    case 1: p.k = 0.4; p.k2 = 0.8; break;
    case 2: p.k = 0.5; break;
    case 3:
    case 5: p.k = 0.4; break;
    case 4: p.k = 0.3; break;
    case 6:
        // Key 6 caps the base at 75: a price of 200 gives base 75 and coefficient 0.5, while a
        // price of 60 stays 60.
        p.k = 0.5;
        p.base = std::min(ZeroIfNaN(ps), 75.0);
        break;
    default: p.k = 1.0; break;
    }
    // Up to index 7 only certain keys have a minimum, and index 1 has none. From index 8 it
    // applies to each key: 5 for index 8, 7 for indexes 9 and 10.
    if ((d == 2 || d == 3) && key == 3)
        SetMinimum(p, 5, kText27_2);
    else if (d == 4 && key == 4)
        SetMinimum(p, 7, kText26_3);
    else if (d >= 5 && d <= 7 && (key == 4 || key == 5))
        SetMinimum(p, 7, kText26_3);
    else if (d == 8)
        SetMinimum(p, 5, kText31_4);
    else if (d == 9 || d == 10)
        SetMinimum(p, 7, kText7);
    return p;
}

LandBasePrice Stav2BasePrice(unsigned char d, double ps, bool near, unsigned key)
{
    LandBasePrice p;
    d &= 0x7F;
    // Three quarters of the price, capped at 100 for the first two decrees and at 500 from index
    // 3. A price of 1000 gives 750, cut to 500; a price of 200 gives 150, which index 2 cuts to
    // 100.
    p.base = std::min(ZeroIfNaN(ps) * 0.75, d >= 3 ? 500.0 : 100.0);
    switch (key) {
    case 1:
        // From index 8 key 1 splits into two coefficients, 0.4 and 0.8; earlier decrees have the
        // single 0.8.
        if (d >= 8) {
            p.k = 0.4;
            p.k2 = 0.8;
        } else {
            p.k = 0.8;
        }
        break;
    case 2:
    case 4: p.k = 0.4; break;
    case 3: p.k = 0.3; break;
    default: p.k = 1.0; break;
    }
    // The percentage minimums use the full price, not the reduced and capped base. For a price of
    // 1000 under index 8 the minimum is 50 when near and 30 otherwise.
    const double s = ZeroIfNaN(ps);
    // Branch order matters for index 9: keys from 3 up take 7 % or 5 % of the price, and only what
    // is left falls through to the flat 7 shared with index 10.
    if (d == 2 && key == 2)
        SetMinimum(p, 5, kText27_2);
    else if (d == 3 && key == 2)
        SetMinimum(p, 5, kText26_2);
    else if (d == 4 && key == 2)
        SetMinimum(p, 7, kText26_3);
    else if (d >= 5 && d <= 7 && (key == 2 || key == 4))
        SetMinimum(p, 7, kText26_4);
    else if (d == 8)
        SetMinimum(p, RoundHundredths(s * (near ? 0.05 : 0.03)), kText31_4);
    else if (d == 9 && key >= 3)
        SetMinimum(p, RoundHundredths(s * (near ? 0.07 : 0.05)), kText31_4);
    else if (d == 9 || d == 10)
        SetMinimum(p, 7, kText7);
    return p;
}

LandBasePrice Stav3BasePrice(unsigned char d, double ps, bool near, unsigned key)
{
    LandBasePrice p;
    d &= 0x7F;
    const double s = ZeroIfNaN(ps);
    // Key 2 is reduced twice: a price of 1000 gives a base of 600, to which the coefficient 0.3
    // belongs.
    p.base = key == 2 ? s * 0.6 : s;
    switch (key) {
    case 0: p.k = d >= 8 ? 0.6 : 0.7; break;
    case 1: p.k = 0.5; break;
    case 2: p.k = 0.3; break;
    default: p.k = 1.0; break;
    }
    // Key 3 has no minimum under indexes 8 and 9. Under index 9 each of the keys 0, 1 and 2 has
    // its own rule, while index 10 uses the flat 7 for any key. Indexes below 8 have none.
    if (d == 8 && key != 3)
        SetMinimum(p, RoundHundredths(s * (near ? 0.05 : 0.03)), kText31_4);
    else if (d == 9 && key == 0)
        SetMinimum(p, 50, kText50);
    else if (d == 9 && key == 1)
        SetMinimum(p, 7, kText7);
    else if (d == 9 && key == 2)
        SetMinimum(p, RoundHundredths(s * (near ? 0.07 : 0.05)), kText31_4);
    else if (d == 10)
        SetMinimum(p, 7, kText7);
    return p;
}

LandBasePrice JineBasePrice(unsigned char d, double ps, double pz, unsigned surchargeClass, unsigned key)
{
    LandBasePrice p;
    d &= 0x7F;
    const double s = ZeroIfNaN(ps);
    if (d >= 1 && d <= 3) {
        // The first seven decrees use fixed amounts that do not depend on the municipality; key 0
        // gets the low one and any other key the tenfold.
        p.base = key == 0 ? 0.5 : 5.0;
    } else if (d >= 4 && d <= 7) {
        p.base = key == 0 ? 0.7 : 7.0;
    } else if (d >= 8 && d <= 10) {
        if (key == 0) {
            // A class without a table entry means no surcharge.
            const LandPercentText* cls = ZemSurchargeNewer(surchargeClass);
            const double percent = cls ? cls->percent : 0.0;
            // The surcharge raises the agricultural price before the coefficient 0.3 comes in: a
            // price of 5.00 with 40 % gives 7.00.
            p.base = RoundHundredths((1 + percent / 100) * ZeroIfNaN(pz));
            p.k = 0.3;
            SetMinimum(p, 0.70, kText070);
        } else if (key == 1) {
            p.base = s;
            // Index 8 has lower shares than 9 and 10, here and for key 2. A key above 2 matches no
            // branch and keeps the defaults of LandBasePrice.
            p.k = d == 8 ? 0.05 : 0.07;
            SetMinimum(p, 7, kText7);
        } else if (key == 2) {
            p.base = s;
            p.k = d == 8 ? 0.03 : 0.05;
            SetMinimum(p, 7, kText7);
        }
    }
    return p;
}

LandBasePrice VodniBasePrice(unsigned char d, double ps, unsigned key)
{
    LandBasePrice p;
    d &= 0x7F;
    const double s = ZeroIfNaN(ps);
    if (d >= 1 && d <= 3) {
        // Keys 0 and 1 share one fixed amount and other keys take the lower one, up to index 5.
        // From index 6 the amount becomes a share of the building-land price, with three steps: 5,
        // 3 and 2 %, then 6, 4 and 3 % from index 8.
        p.base = key <= 1 ? 2.0 : 0.5;
    } else if (d == 4 || d == 5) {
        p.base = key <= 1 ? 3.0 : 0.7;
    } else if (d == 6 || d == 7) {
        p.base = s;
        p.k = key == 0 ? 0.05 : key == 1 ? 0.03 : 0.02;
    } else if (d >= 8 && d <= 10) {
        p.base = s;
        p.k = key == 0 ? 0.06 : key == 1 ? 0.04 : 0.03;
    }
    return p;
}

// ---------------------------------------------------------------------------
// Base prices for a method

namespace {

// Spreads the structure over the output parameters and returns the base. Each output is
// overwritten, so what the caller had in it does not matter.
double Unpack(const LandBasePrice& p, double& k, double& k2, double& minimum, const char*& minimumText)
{
    k = p.k;
    k2 = p.k2;
    minimum = p.minimum;
    minimumText = p.minimumText;
    return p.base;
}

bool NearOf(TKaMethod* method)
{
    // Any nonzero byte counts as near; a null method counts as not near.
    return method && method->GetInputData()->GetByte("Near pozemek") != 0;
}

}  // namespace

double Stav1BasePrice(TKaMethod* method, unsigned key, double& k, double& k2, double& minimum,
                      const char*& minimumText)
{
    // The first argument selects the overload: with a decree index this calls the numeric version
    // above, not itself. The building-land price passed on already includes the satellite
    // reduction.
    return Unpack(Stav1BasePrice(MethodDecreeIndex(method), BuildingLandPriceOfObject(method), key), k, k2, minimum,
                  minimumText);
}

double Stav2BasePrice(TKaMethod* method, unsigned key, double& k, double& k2, double& minimum,
                      const char*& minimumText)
{
    return Unpack(Stav2BasePrice(MethodDecreeIndex(method), BuildingLandPriceOfObject(method), NearOf(method), key),
                  k, k2, minimum, minimumText);
}

double Stav3BasePrice(TKaMethod* method, unsigned key, double& k, double& k2, double& minimum,
                      const char*& minimumText)
{
    return Unpack(Stav3BasePrice(MethodDecreeIndex(method), BuildingLandPriceOfObject(method), NearOf(method), key),
                  k, k2, minimum, minimumText);
}

double JineBasePrice(TKaMethod* method, unsigned key, double& k, double& minimum, const char*& minimumText)
{
    // The second coefficient is dropped because the numeric version never sets one for this list.
    double k2 = 0.0;
    return Unpack(JineBasePrice(MethodDecreeIndex(method), BuildingLandPriceOfObject(method),
                                AgriculturalLandPriceOfObject(method), AgriculturalSurchargeClassOfObject(method),
                                key),
                  k, k2, minimum, minimumText);
}

double VodniBasePrice(TKaMethod* method, unsigned key, double& k)
{
    // VodniBasePrice sets neither a second coefficient nor a minimum, so these locals only satisfy
    // Unpack and are discarded.
    double k2 = 0.0, minimum = 0.0;
    const char* text = nullptr;
    return Unpack(VodniBasePrice(MethodDecreeIndex(method), BuildingLandPriceOfObject(method), key), k, k2, minimum,
                  text);
}
