/*
 * Prices the growths on a plot by decree: fruit trees, extensive orchards, hop gardens, vineyards,
 * ornamental plantings and two kinds of forest stands. The growths sit in separate lists of one
 * input object, and a pricing rule per list turns a row into an amount. CalcGrowths first settles
 * the KP factor, then adds the groups in two parallel sums, with and without KP, and finally
 * applies the ownership share to both. Intermediate values go to a report object, and the final
 * prices also go back into the input. The variant table binds the check, the calculation and an
 * entry frame to each decree index.
 */
#include "methods/Porosty.h"

#include <algorithm>
#include <cmath>

#include "Kalix/core/Kalist.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/MethodData.h"
#include "methods/OwnershipShare.h"
#include "methods/PozemkyRamce.h"
#include "methods/PriceIndex.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"
#include "model/Posudek.h"

using methods::ListOf;
using methods::Row;
using methods::RowCount;

namespace {

// Shared by the lists "Ovocne" and "Ovocne2", which differ only in the rule that prices them.
DataItem DC_OVOCNE_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Jiny popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Srazka", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Prirazka", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Min cena", DT_BYTE, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_VINICE_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Jiny popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Srazka", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Prirazka", DT_BYTE, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

// Unlike the other plantings, a hop garden also records the age of its construction and a switch
// for its deduction.
DataItem DC_CHMELNICE_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Jiny popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Is srazka", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Srazka", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Stari konstrukce", DT_WORD, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_OKRASNE_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Jiny popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Srazka", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Jmeno", DT_STRING, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

// The two deduction arrays have the same sizes as those of DC_POROSTY, because CalcGrowths copies
// them from there into each stand by index. "New KP" is written by the calculation before pricing,
// and "Nakladova cena" is read back after it.
DataItem DC_LESNI_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Jmeno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Zastoupeni", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Srazky", DT_ARRAY, DT_BYTE, 25, 0, 0, nullptr},
    {"D srazky", DT_ARRAY, DT_DOUBLE, 72, 0, 0, nullptr},
    {"Obmyti", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Bonita", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Zakmeneni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Nakladova cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"New KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Small stands carry a single deduction byte in place of the two arrays, so nothing is copied into
// them from the parent except the KP factor.
DataItem DC_MALE_LESNI_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Jmeno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Obmyti", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Srazka", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Podil", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Bonita", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Zakmeneni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Nakladova cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"New KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// The deduction arrays here are the ones entered for the whole valuation; the copies in the forest
// stands follow them. "NCena", "ZCena" and "Cena" are results, rewritten at the end of each
// calculation.
DataItem DC_POROSTY_items[] = {
    {"Ovocne", DT_LIST, &DC_OVOCNE, 0, 0, 1, nullptr},
    {"Ovocne2", DT_LIST, &DC_OVOCNE, 0, 0, 1, nullptr},
    {"Chmelnice", DT_LIST, &DC_CHMELNICE, 0, 0, 1, nullptr},
    {"Vinice", DT_LIST, &DC_VINICE, 0, 0, 1, nullptr},
    {"Okrasne", DT_LIST, &DC_OKRASNE, 0, 0, 1, nullptr},
    {"Lesni", DT_LIST, &DC_LESNI, 0, 0, 1, nullptr},
    {"Male lesni", DT_LIST, &DC_MALE_LESNI, 0, 0, 1, nullptr},
    {"Srazky", DT_ARRAY, DT_BYTE, 25, 0, 1, nullptr},
    {"D srazky", DT_ARRAY, DT_DOUBLE, 72, 0, 1, nullptr},
    {"Druh okr", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"KP", DT_DATA_OBJECT, &DC_KP, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"NCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// One line of the list "Items" in the report of the growths, which CalcGrowths empties on each
// run.
DataItem DC_SRAZKY_OKR_items[] = {
    {"Srazky text", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Srazky value", DT_INT16, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Holds the values of the whole valuation. CalcGrowths addresses the items by name, so a renamed
// item has to be renamed there too, and in kParagraphs for the paragraph numbers.
DataItem DC_POROSTY_V_items[] = {
    {"Paragraf L", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Paragraf H", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Par ovocne", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Cena ovocne", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena ovocne KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena ovocne2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena ovocne2 KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is ovocne", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is intenzivni", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is extenzivni", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Par vinice", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Cena vinice", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena vinice KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Par chmelnice", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Cena chmelnice", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena chmelnice KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Par okrasne", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Cena okrasne", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Vysvetl", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"VCena okrasne", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SCena okrasne", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"UCena okrasne", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"MCena okrasne", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KCena okrasne", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Items", DT_LIST, &DC_SRAZKY_OKR, 0, 0, 0, nullptr},
    {"KPoloh", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"C srazka", DT_WORD, 0, 0, 0, 0, nullptr},
    {"Max srazka", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Min cena", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Okr min", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Par lesni L", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Par lesni H", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Cena lesni", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Par male lesni", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"P MLP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Cena male lesni", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Par uprava", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Priloha les", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Is KP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is new KP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KKP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"PKP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"New KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Par KKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},

    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},  // the tables' fall-backs, for the report
    METHODS_ITEMS_END,
};

DataItem DC_OVOCNE_V_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 0, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Sign", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Uprava", DT_INT8, 0, 0, 0, 0, nullptr},
    {"Is vymera", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is uprava", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is min cena", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_CHMELNICE_V_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 0, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Uprava", DT_INT8, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is srazka", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is mincena", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_VINICE_V_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 0, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"UCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Sign", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Uprava", DT_INT8, 0, 0, 0, 0, nullptr},
    {"Is kusy", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is uprava", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is min cena", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_OKRASNE_V_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 0, nullptr},  // the kind's text in the ornamental table
    {"Jednotka", DT_STRING, 0, 0, 0, 0, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"UCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is srazka", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is vymera", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// One deduction line of a forest stand's report, held in the list "Items" of DC_LESNI_V.
DataItem DC_SRAZKA_ITEM_items[] = {
    {"Srazka text", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Srazka value", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is first", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is last", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_LESNI_V_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 0, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"MCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"NCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"FA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"FS", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Naklady", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Summa SR", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SR cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is FS", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KSD", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is srazky", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is srazky omezeny", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Items", DT_LIST, &DC_SRAZKA_ITEM, 0, 0, 0, nullptr},
    {"Is neoceneno", DT_BOOL, 0, 0, 0, 0, nullptr},  // the tables cannot price the stand
    {"Duvod", DT_STRING, 0, 0, 0, 0, nullptr},       // what the tables lack
    METHODS_ITEMS_END,
};

DataItem DC_MALE_LESNI_V_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 0, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"NCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Mezi cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SSB", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SB", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Nova bonita", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Is KSD", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is neoceneno", DT_BOOL, 0, 0, 0, 0, nullptr},  // the tables cannot price the stand
    {"Duvod", DT_STRING, 0, 0, 0, 0, nullptr},       // what the tables lack
    METHODS_ITEMS_END,
};

}  // namespace

// The classes are defined after the item tables that refer to them. This works because the tables
// need only their addresses, not finished objects.
TKaDataClass DC_OVOCNE("DC_OVOCNE", 0, DC_OVOCNE_items, 0, OvocneDefaults, nullptr, true);
TKaDataClass DC_VINICE("DC_VINICE", 0, DC_VINICE_items, 0, ViniceDefaults, nullptr, true);
TKaDataClass DC_CHMELNICE("DC_CHMELNICE", 0, DC_CHMELNICE_items, 0, ChmelniceDefaults, nullptr, true);
TKaDataClass DC_OKRASNE("DC_OKRASNE", 0, DC_OKRASNE_items, 0, OkrasneDefaults, nullptr, true);
TKaDataClass DC_LESNI("DC_LESNI", 0, DC_LESNI_items, 0, LesniDefaults, nullptr, true);
TKaDataClass DC_MALE_LESNI("DC_MALE_LESNI", 0, DC_MALE_LESNI_items, 0, MaleLesniDefaults, nullptr, true);
// The row classes are reached through the list items of this class, so their defaults functions
// belong to rows and PorostyDefaults to the valuation as a whole.
TKaDataClass DC_POROSTY("DC_POROSTY", 0, DC_POROSTY_items, 0, PorostyDefaults, nullptr, true);
TKaDataClass DC_SRAZKY_OKR("DC_SRAZKY_OKR", 0, DC_SRAZKY_OKR_items, 0, nullptr, nullptr, true);
TKaDataClass DC_POROSTY_V("DC_POROSTY_V", 0, DC_POROSTY_V_items, 0, nullptr, nullptr, true);
TKaDataClass DC_OVOCNE_V("DC_OVOCNE_V", 0, DC_OVOCNE_V_items, 0, nullptr, nullptr, true);
TKaDataClass DC_CHMELNICE_V("DC_CHMELNICE_V", 0, DC_CHMELNICE_V_items, 0, nullptr, nullptr, true);
TKaDataClass DC_VINICE_V("DC_VINICE_V", 0, DC_VINICE_V_items, 0, nullptr, nullptr, true);
TKaDataClass DC_OKRASNE_V("DC_OKRASNE_V", 0, DC_OKRASNE_V_items, 0, nullptr, nullptr, true);
TKaDataClass DC_SRAZKA_ITEM("DC_SRAZKA_ITEM", 0, DC_SRAZKA_ITEM_items, 0, nullptr, nullptr, true);
TKaDataClass DC_LESNI_V("DC_LESNI_V", 0, DC_LESNI_V_items, 0, nullptr, nullptr, true);
TKaDataClass DC_MALE_LESNI_V("DC_MALE_LESNI_V", 0, DC_MALE_LESNI_V_items, 0, nullptr, nullptr, true);

namespace {

// The variants share their kind, data classes, check and calculation; only the id, decree index,
// caption and frame factory vary.
#define GROWTH_VARIANT(id, d, caption, factory)                                                                \
    {id, GROWTH_VARIANT_KIND, GROWTH_VARIANT_SECOND_CODE, "Porosty", caption, "Porosty", d, &DC_POROSTY,      \
     &DC_POROSTY_V, CheckGrowths, factory, CalcGrowths}

// Must stay in decree order without gaps: GrowthVariant takes the element at index minus 1, so
// index 8 yields "Porosty 540". The frame changes at index 5 and again at index 8.
TKaMVariant kGrowthVariants[10] = {
    GROWTH_VARIANT("Porosty 178", 1, "Ocenění porostů podle § 29 až § 34 vyhl. MF 178/1994 Sb.", CreatePorosty1Frame),
    GROWTH_VARIANT("Porosty 295", 2, "Ocenění porostů podle § 29 až § 34 vyhl. MF 295/1995 Sb.", CreatePorosty1Frame),
    GROWTH_VARIANT("Porosty 279", 3, "Ocenění porostů podle § 28 až § 33 vyhl. MF 279/1997 Sb.", CreatePorosty1Frame),
    GROWTH_VARIANT("Porosty 127", 4, "Ocenění porostů podle § 28 až § 33 vyhl. MF 127/1999 Sb.", CreatePorosty1Frame),
    GROWTH_VARIANT("Porosty 173", 5, "Ocenění porostů podle § 28 až § 33 vyhl. MF 173/2000 Sb.", CreatePorosty2Frame),
    GROWTH_VARIANT("Porosty 338", 6, "Ocenění porostů podle § 28 až § 33 vyhl. MF 338/2001 Sb.", CreatePorosty2Frame),
    GROWTH_VARIANT("Porosty 325", 7, "Ocenění porostů podle § 28 až § 33 vyhl. MF 325/2002 Sb.", CreatePorosty2Frame),
    GROWTH_VARIANT("Porosty 540", 8, "Ocenění porostů podle § 33 až § 38 vyhl. MF 540/2002 Sb.", CreatePorosty3Frame),
    GROWTH_VARIANT("Porosty 452", 9, "Ocenění porostů podle § 33 až § 38 vyhl. MF 452/2003 Sb.", CreatePorosty3Frame),
    GROWTH_VARIANT("Porosty 640", 10, "Ocenění porostů podle § 33 až § 38 vyhl. MF 640/2004 Sb.", CreatePorosty3Frame),
};

#undef GROWTH_VARIANT

// The part of the defaults common to the row kinds: type 0 and an age of 1, not the 0xFFFF that
// the check treats as a missing age.
void RowDefaults(TKaDataClassObject* object)
{
    object->SetByte("Typ", 0);
    object->SetWord("Stari", 1);
}

// NaN needs its own test because NaN < 0.1 is false. Zero, negative values and 0.05 count as
// missing, while 0.1 itself is enough.
bool IsMissingQuantity(double v)
{
    return std::isnan(v) || v < 0.1;
}

}  // namespace

TKaMVariant* GrowthVariant(unsigned char decreeIndex)
{
    // The index is taken as it is, without removing the flag bit: 0x81 is 129 and gives no
    // variant.
    if (decreeIndex < 1 || decreeIndex > 10)
        return nullptr;
    return &kGrowthVariants[decreeIndex - 1];
}

// ---------------------------------------------------------------------------
// Defaults

void PorostyDefaults(TKaDataClassObject* object)
{
    // The second argument is the value and the third the index of the array element that "%"
    // stands for.
    for (unsigned short i = 0; i < FOREST_DEDUCTION_COUNT; ++i)
        object->SetByte("Srazky.%", 0, i);
    for (unsigned short i = 0; i < APPROACH_DEDUCTION_COUNT; ++i)
        object->SetDouble("D srazky.%", 0.0, i);
    object->SetByte("Druh okr", 3);
    // Both sub-objects are created up front because the calculation reads "KP.Is korekce KP" and
    // looks up "VPodil" for the share.
    object->CreateDataObject("VPodil");
    object->CreateDataObject("KP");
}

void OvocneDefaults(TKaDataClassObject* object)
{
    RowDefaults(object);
}

void ViniceDefaults(TKaDataClassObject* object)
{
    RowDefaults(object);
}

void ChmelniceDefaults(TKaDataClassObject* object)
{
    RowDefaults(object);
}

void OkrasneDefaults(TKaDataClassObject* object)
{
    RowDefaults(object);
}

void LesniDefaults(TKaDataClassObject* object)
{
    // The common values come first; the lines below add what only a forest stand has.
    RowDefaults(object);
    object->SetByte("Zastoupeni", 100);
    // Site class 0 is refused by CheckGrowths, so a new stand cannot pass until one is chosen. The
    // other start values, such as the rotation of 1, pass the check.
    object->SetByte("Bonita", 0);
    object->SetWord("Obmyti", 1);
    object->SetDouble("Zakmeneni", 1.0);
    object->SetString("Jmeno", TKaString("smrk ztepilý"));
    // These zeros last only until the first calculation, which overwrites them with the parent's
    // deductions.
    for (unsigned short i = 0; i < FOREST_DEDUCTION_COUNT; ++i)
        object->SetByte("Srazky.%", 0, i);
    for (unsigned short i = 0; i < 72; ++i)
        object->SetDouble("D srazky.%", 0.0, i);
}

void MaleLesniDefaults(TKaDataClassObject* object)
{
    RowDefaults(object);
    object->SetByte("Bonita", 0);
    object->SetWord("Obmyti", 1);
    // A small stand starts with the full share of 100, as a double, where the larger stands use
    // the byte "Zastoupeni".
    object->SetDouble("Podil", 100.0);
    object->SetDouble("Zakmeneni", 1.0);
    object->SetString("Jmeno", TKaString("smrk ztepilý"));
}

// ---------------------------------------------------------------------------
// Check

int CheckGrowths(TKaMethod* method, TKaConsistList& list)
{
    // Taken before this check adds anything, so that the last step can tell errors found here from
    // errors already in the list.
    const unsigned tableErrors = CountErrors(list);
    if (!method)
        return 0;
    TKaDataObject* input = method->GetInputData();
    static const char* const kPlantings[5] = {"Ovocne", "Ovocne2", "Chmelnice", "Vinice", "Okrasne"};
    static const char* const kForests[2] = {"Lesni", "Male lesni"};
    bool empty = true;
    // Looks for a first row in the seven lists. RowCount is compared with 0, so a list counts as
    // filled even when its entries turn out to be empty pointers.
    for (const char* name : kPlantings)
        empty = empty && RowCount(ListOf(input, name)) == 0;
    for (const char* name : kForests)
        empty = empty && RowCount(ListOf(input, name)) == 0;
    // One valuation needs only one growth of whatever kind; the finding points to the fruit trees
    // merely because a reference is needed.
    if (empty)
        list.AddError("Musí být zadán alespoň jeden porost", "Ovocne");
    for (const char* name : kPlantings) {
        TKaList* rows = ListOf(input, name);
        for (unsigned short i = 0; i < RowCount(rows); ++i) {
            TKaDataObject* row = Row(rows, i);
            if (!row)
                continue;
            // The findings carry only the field name, so two rows with the same gap give two equal
            // messages.
            if (IsMissingQuantity(row->GetDouble("Mnozstvi")))
                list.AddError("Chybí zadat množství (výměru) porostu", "Mnozstvi");
            // 0xFFFF marks a word without a value. An age of 0 is accepted.
            if (row->GetWord("Stari") == 0xFFFF)
                list.AddError("Chybí zadat stáří porostu", "Stari");
        }
    }
    for (const char* name : kForests) {
        TKaList* rows = ListOf(input, name);
        for (unsigned short i = 0; i < RowCount(rows); ++i) {
            TKaDataObject* row = Row(rows, i);
            if (!row)
                continue;
            if (IsMissingQuantity(row->GetDouble("Mnozstvi")))
                list.AddError("Chybí zadat výměru lesa", "Mnozstvi");
            if (row->GetWord("Stari") == 0xFFFF)
                list.AddError("Chybí zadat stáří lesa", "Stari");
            // Here 0 is refused along with the missing mark, unlike the age.
            const unsigned short rotation = row->GetWord("Obmyti");
            if (rotation == 0xFFFF || rotation == 0)
                list.AddError("Chybí zadat obmýtí lesa", "Obmyti");
            const unsigned char site = row->GetByte("Bonita");
            // A byte has 0xFF as its missing mark; 0 is the default and means that no site class
            // was chosen.
            if (site == 0xFF || site == 0)
                list.AddError("Chybí zadat bonitu lesa", "Bonita");
        }
    }
    // Table fall-backs of the pricing, once the input is sound.
    AddTableFallbackWarnings(method, list, tableErrors);
    return 0;
}

// ---------------------------------------------------------------------------
// Frame factories

TFrame* CreatePorosty1Frame(TKaMethod* method, TKaForm* owner)
{
    // The hook index is one less than the number in the factory's name. This frame serves decree
    // indexes 1 to 4.
    return CreateValuationFrame(method, owner, LandFrameHooks().Porosty[0]);
}

TFrame* CreatePorosty2Frame(TKaMethod* method, TKaForm* owner)
{
    // Serves decree indexes 5 to 7.
    return CreateValuationFrame(method, owner, LandFrameHooks().Porosty[1]);
}

TFrame* CreatePorosty3Frame(TKaMethod* method, TKaForm* owner)
{
    // Serves decree indexes 8 to 10.
    return CreateValuationFrame(method, owner, LandFrameHooks().Porosty[2]);
}

// ---------------------------------------------------------------------------
// Calculation

namespace {

// The common form of the row pricing rules, which lets one loop serve the four plain groups. The
// calculation passes no report object, as it needs only the returned amount.
typedef double (*RowRule)(TKaDataObject* row, unsigned char d, TKaDataObject* report);

// Adds the unrounded results of the rule; rounding is left to the caller, once per group. An empty
// list gives 0.
double SumRows(TKaList* rows, unsigned char d, RowRule rule)
{
    double sum = 0.0;
    for (unsigned short i = 0; i < RowCount(rows); ++i)
        if (TKaDataObject* row = Row(rows, i))
            sum += rule(row, d, nullptr);
    return sum;
}

// A paragraph number that depends only on whether the decree index is at least 8. `item` must name
// a byte item of DC_POROSTY_V.
struct ParagraphRow {
    const char* item;
    unsigned char from540;
    unsigned char before540;
};

// The first number applies from index 8, the second below it: "Par ovocne" is 31 under 540/2002
// and 28 under 325/2002.
const ParagraphRow kParagraphs[] = {
    {"Paragraf L", 33, 28}, {"Paragraf H", 38, 33},     {"Par ovocne", 31, 28}, {"Par vinice", 32, 29},
    {"Par chmelnice", 33, 30}, {"Par okrasne", 34, 31}, {"Par lesni L", 33, 28}, {"Par lesni H", 36, 31},
    {"Par male lesni", 37, 32}, {"P MLP", 30, 27},       {"Par uprava", 35, 30}, {"Priloha les", 29, 26},
    {"PKP", 36, 33},
};

}  // namespace

// Runs in a fixed order, because the KP factor is needed by each group and the share can be taken
// only from the finished total. It changes the input object as well: it limits the KP correction,
// fills the stands' working items and stores the prices.
double CalcGrowths(TKaMethod* method, MethodPriceResult& record, TKaDataObject* resultParam)
{
    TCalculationNotes notes(resultParam);
    if (!method)
        return 0.0;
    TKaDataObject* input = method->GetInputData();
    TKaDataClassObject scratch(&DC_POROSTY_V);
    // Without a usable result object the report values go to a local one, so the steps below need
    // no test before writing.
    TKaDataObject* result = resultParam && !resultParam->IsDataEmptyObject() ? resultParam : &scratch;
    const unsigned char decree = MethodDecreeCode(method);
    // The tables are chosen by the index without the flag bit; the full code is kept for the
    // ownership share.
    const unsigned char d = decree & 0x7F;

    // 1. The growths KP.
    double newKP = 1.0;
    bool isKKP = false;
    // The correction exists only for indexes 6 to 8; under the others the factor stays 1.
    if (d >= 6 && d <= 8 && input->GetBool("KP.Is korekce KP")) {
        double c = input->GetDouble("KP.Korekce KP");
        // An unset correction counts as 0 and so leaves the factor at 1.
        if (std::isnan(c))
            c = 0.0;
        // The limit is 15 percent at index 8 and 10 at index 6. The 0 at index 7 means that no
        // limit is applied, not that no correction is allowed.
        const double limit = d == 8 ? 15.0 : d == 6 ? 10.0 : 0.0;
        if (limit > 0 && std::fabs(c) > limit) {
            c = std::clamp(c, -limit, limit);
            // The limited value is written back so that the input shows what was used: an entry of
            // 20 under index 8 becomes 15.
            input->SetDouble("KP.Korekce KP", c);
        }
        // Up to 0.05 percent the correction is treated as none. Above that, 15 gives the factor
        // 1.15 and -5 gives 0.95.
        if (std::fabs(c) > 0.05) {
            newKP = RoundDecimals(1 + c * 0.01, 4);
            isKKP = true;
        }
    }
    // An exempt method is priced with the factor 1, while "New KP" still reports the corrected
    // factor. Use `kp`, not `newKP`, in any pricing step.
    const bool kpApplies = !IsKPExempt(method, false);
    const double kp = kpApplies ? newKP : 1.0;
    result->SetDouble("New KP", newKP);
    result->SetBool("Is KKP", isKKP);
    result->SetString("Par KKP", TKaString(KPCorrectionParagraph(d)));
    result->SetBool("Is KP", kpApplies);

    double total = 0.0;
    double withoutKP = 0.0;
    // Prices one list and books it in both sums. KP is applied to the group's sum and rounded
    // once, so the total is a sum of rounded amounts, while `withoutKP` takes the sum as it is.
    // For a sum of 1000 and a KP of 1.15, `total` grows by 1150 and `withoutKP` by 1000.
    auto group = [&](const char* list, RowRule rule, const char* item, const char* itemKP) {
        const double sum = SumRows(ListOf(input, list), d, rule);
        result->SetDouble(item, sum);
        withoutKP += sum;
        const double withKP = RoundToStepUnit(sum * kp);
        result->SetDouble(itemKP, withKP);
        total += withKP;
    };

    // 2. to 5. Fruit trees, extensive orchards, hop gardens, vineyards.
    group("Ovocne", d >= 5 ? FruitTreeItemPrice : FruitTreeItemPriceOld, "Cena ovocne", "Cena ovocne KP");
    group("Ovocne2", ExtensiveOrchardItemPrice, "Cena ovocne2", "Cena ovocne2 KP");
    result->SetBool("Is ovocne", RowCount(ListOf(input, "Ovocne")) > 0 || RowCount(ListOf(input, "Ovocne2")) > 0);
    result->SetBool("Is intenzivni", d >= 5);
    result->SetBool("Is extenzivni", RowCount(ListOf(input, "Ovocne2")) > 0);
    group("Chmelnice", HopGardenItemPrice, "Cena chmelnice", "Cena chmelnice KP");
    group("Vinice", VineyardItemPrice, "Cena vinice", "Cena vinice KP");

    // 6. Ornamental plantings.
    double s = 0.0;
    double minimum = 0.0;
    TKaList* ornamental = ListOf(input, "Okrasne");
    for (unsigned short i = 0; i < RowCount(ornamental); ++i) {
        TKaDataObject* row = Row(ornamental, i);
        if (!row)
            continue;
        // Only the newer rule returns a minimum. Below index 5 `minimum` therefore stays 0 and the
        // floor further down does not raise a price.
        if (d >= 5) {
            double rowMinimum = 0.0;
            s += OrnamentalItemPrice(row, d, rowMinimum, nullptr);
            minimum += rowMinimum;
        } else {
            s += OrnamentalItemPriceOld(row, d, nullptr);
        }
    }
    // The result object can come from an earlier run, and its old deduction lines must not remain.
    if (TKaList* items = result->GetList("Items"))
        items->Clear();
    result->SetDouble("Okr min", d >= 8 ? 2.5 : 5.0);
    // The value before the location coefficient; the items that follow reset the deduction part of
    // the report, since no deduction is taken at this level.
    result->SetDouble("VCena okrasne", s);
    result->SetWord("C srazka", 0);
    result->SetDouble("SCena okrasne", 0.0);
    result->SetDouble("UCena okrasne", s);
    // The location kind: 0 to 5 up to 173/2000, 0 to 6 from 338/2001.
    const unsigned location = std::min<unsigned>(input->GetByte("Druh okr"), d <= 5 ? 5u : 6u);
    // The kinds 7 and 8 of the newer frame have no coefficient in the tables:
    // they are valued with the last one, and the valuer is told.
    if (RowCount(ornamental) > 0 && input->GetByte("Druh okr") > 6 && input->GetByte("Druh okr") != 255)
        TTableNotes::Note(TKaString("Porosty: koeficient polohy pro druh výsadby okrasných rostlin ") +
                          NoteNumber(input->GetByte("Druh okr"), 0) + " není v tabulkách programu, použit koeficient " +
                          NoteNumber(OrnamentalLocationCoefficient(d, location), 2) + ".",
                          cikTableGap);
    // `location` is capped at the last kind the decree has, so 8 under 540/2002 is read as 6. The
    // byte 255 is capped in the same way, but without a note.
    const double kPoloh = OrnamentalLocationCoefficient(d, location);
    result->SetDouble("KPoloh", kPoloh);
    // The location coefficient goes in before KP and is rounded on its own, so both sums start
    // from the same amount.
    s = RoundHundredths(s * kPoloh);
    // The floor is applied separately with and without KP. With a minimum of 500, an amount of 480
    // and a KP of 1.1, the price without KP is raised to 500, while the one with KP is 528 and
    // needs no floor.
    const double ornamentalWithoutKP = s < minimum ? minimum : s;
    s = RoundToStepUnit(s * kp);
    bool atMinimum = false;
    if (s >= minimum) {
        result->SetDouble("KCena okrasne", s);
    } else {
        // Keeps the computed amount for the report before the minimum takes its place; this item
        // is written only when the floor applies.
        result->SetDouble("MCena okrasne", s);
        result->SetDouble("KCena okrasne", minimum);
        atMinimum = true;
        s = minimum;
    }
    result->SetBool("Min cena", atMinimum);
    // `s` already contains KP and the floor, so it is added as it is, and not through `group`.
    total += s;
    withoutKP += ornamentalWithoutKP;
    result->SetDouble("Cena okrasne", s);

    // 7. Forest stands.
    double forest = 0.0;
    TKaList* stands = ListOf(input, "Lesni");
    for (unsigned short i = 0; i < RowCount(stands); ++i) {
        TKaDataObject* row = Row(stands, i);
        if (!row)
            continue;
        // The pricing rule sees only the row, so the deductions entered for the whole valuation
        // are copied into it first. Values a stand held before are overwritten.
        for (unsigned short k = 0; k < FOREST_DEDUCTION_COUNT; ++k)
            row->SetByte("Srazky.%", input->GetByte("Srazky.%", k), k);
        for (unsigned short k = 0; k < APPROACH_DEDUCTION_COUNT; ++k)
            row->SetDouble("D srazky.%", input->GetDouble("D srazky.%", k), k);
        // KP reaches the stand through this item, which is why the returned price is not
        // multiplied by `kp` again. It has to be set before the rule runs.
        row->SetDouble("New KP", kp);
        forest += ForestStandItemPrice(row, d, nullptr);
        // Read only after the rule has run, as the stand's contribution to the sum without KP.
        withoutKP += row->GetDouble("Nakladova cena");
    }
    total += forest;
    result->SetDouble("Cena lesni", forest);

    // 8. Small forest stands.
    double small = 0.0;
    TKaList* smallStands = ListOf(input, "Male lesni");
    for (unsigned short i = 0; i < RowCount(smallStands); ++i) {
        TKaDataObject* row = Row(smallStands, i);
        if (!row)
            continue;
        // As for the larger stands, the factor is passed in the row and the price without KP is
        // read back from it; there are no deductions to copy.
        row->SetDouble("New KP", kp);
        small += SmallForestItemPrice(row, d, nullptr);
        withoutKP += row->GetDouble("Nakladova cena");
    }
    total += small;
    result->SetDouble("Cena male lesni", small);

    // 9. The total, the ownership share and the record.
    result->SetDouble("ZCena", total);
    bool shareUsed = false;
    double fraction = 1.0;
    // Leaves `fraction` at 1 when no share applies, so the products below hold in both cases.
    const double price = ApplyOwnershipShare(input, decree, total, shareUsed, fraction);
    record.Count = 1;
    record.Mask = MPR_CC;
    record.CoefficientPrice = total;
    record.PriceWithoutKP = withoutKP;
    record.TotalPrice = price;
    // No wear is deducted from growths here, so the price before depreciation equals the final
    // one.
    record.PriceBeforeDepreciation = price;
    record.AdjustedPrice = price;
    // The share has to reduce this sum too, or the two prices could not be compared. With a share
    // of 1/4, a total of 1000 becomes 250 and a sum without KP of 900 becomes 225.
    record.PriceBeforeDepreciationWithoutKP = RoundHundredths(withoutKP * fraction);
    record.TotalPriceWithoutKP = RoundHundredths(withoutKP * fraction);

    // 10. Result items.
    result->SetBool("USED VPODIL", shareUsed);
    result->SetBool("Is new KP", d >= 6);
    const bool from540 = d >= 8;
    // Written on each run, so a result object used before for another decree does not keep its
    // paragraph numbers.
    for (const ParagraphRow& p : kParagraphs)
        result->SetByte(p.item, from540 ? p.from540 : p.before540);
    result->SetByte("Vysvetl", d >= 6 ? 15 : 18);

    // 11. The input.
    input->SetDouble("NCena", withoutKP);
    input->SetDouble("ZCena", total);
    input->SetDouble("Cena", price);
    return price;
}
