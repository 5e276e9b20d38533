// The bank's cost value by price indicators.
#include "bank/model/VecnaTHU.h"
#include "bank/model/QZSupport.h"
#include "methods/MethodData.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/PrepareDataVecna.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/VecnaEdits.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"

namespace {

// NaN stands for "no value" in this calculation, which keeps an unknown figure apart from a real
// 0. expressionValue returns it and DC_VECNA_THU_V_Defaults fills the results with it. Because NaN
// spreads through arithmetic, sums have to go through addValue and factors through valueOr0.
const double kNoTHUValue = std::nan("");

// ---------------------------------------------------------------------------
// Item tables

DataItem DC_THU_ITEM_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"INDEX", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"JKSO", DT_STRING, 0, 0, 0, 1, nullptr},
    {"JKSO 1", DT_WORD, 0, 0, 0, 1, nullptr},
    {"JKSO 2", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"JKSO 3", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"JKSO 4", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"NAZEV", DT_STRING, 0, 0, 0, 1, nullptr},
    {"POPIS", DT_STRING, 0, 0, 0, 1, nullptr},
    {"ZRN", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"HSV", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"PSV", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"MON", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"HZS", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"MJ", DT_ARRAY, DT_BYTE, 6, 0, 1, nullptr},
    {"MN", DT_ARRAY, DT_DOUBLE, 6, 0, 1, nullptr},
    {"JC", DT_ARRAY, DT_DOUBLE, 6, 0, 1, nullptr},
    {"OP", DT_ARRAY, DT_DOUBLE, 59, 0, 1, nullptr},
    {"PC", DT_ARRAY, DT_DWORD, 59, 0, 1, nullptr},
    {"VRN", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"C BYTE", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"C INDEX", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"P INDEX", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"VAHA", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Z CENA", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"U CENA", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"JEDNOTKA", DT_STRING, 0, 0, 0, 1, nullptr},
    {"ROCNIK", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"KMCH", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"KOEFICIENT", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// One row is a construction or one part of it: parts of a split construction share "Konstrukce"
// and differ in "Index", and "Podil" holds each part's percentage. CalculateVecnaTHU reads "ZP",
// "Podil", "Rozestavenost" and the flags "S1" to "S4", and writes "Computed_cena", "Cena" and, for
// buildings, "UP" back into the same row.
DataItem DC_VECNA_VYBAVENI_ITEM_items[] = {
    {"Konstrukce", DT_BYTE, 0, 0, 0, 1, "Identifikátor konstrukce"},
    {"Název konstrukce", DT_STRING, 0, 0, 0, 1, "Název konstrukce"},
    {"Cena konstrukce", DT_DOUBLE, 0, 0, 0, 1, "Cena konstrukce pro konstrukce navíc"},
    {"Přepočíst podíl", DT_BOOL, 0, 0, 0, 1, "Přepočítávat objemový podíl z ceny"},
    {"Index", DT_BYTE, 0, 0, 0, 1, "Pořadové číslo části v případě dělených konstrukcí"},
    {"Image idx", DT_INT8, 0, 0, 0, 0, "Index ikonky zobrazující způsob hodnocení konstr. u bytů"},
    {"ZP", DT_DOUBLE, 0, 0, 0, 1, "Základní objemový podíl"},
    {"Popis", DT_STRING, 0, 0, 0, 1, "Popis provedení konstrukce"},
    {"Select", DT_WORD, 0, 0, 0, 1, "Identifikátor vybrané hodnoty z nabídky"},
    {"Podil", DT_BYTE, 0, 0, 0, 1, "Procentuelní podíl části v případě dělené konstrukce"},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, "Cena konstrukce"},
    {"Computed_cena", DT_DOUBLE, 0, 0, 0, 1, "Vypocitana cena konstrukce"},
    {"S1", DT_BOOL, 0, 0, 0, 1, "Podstandart"},
    {"S2", DT_BOOL, 0, 0, 0, 1, "Standard"},
    {"S3", DT_BOOL, 0, 0, 0, 1, "Nadstandart"},
    {"S4", DT_BOOL, 0, 0, 0, 1, "Chybí"},
    {"S5", DT_BOOL, 0, 0, 0, 1, "Absolutní nadastandard"},
    {"Rozestavenost", DT_DOUBLE, 0, 0, 0, 1, "Hodnota rozestavěnosti konstrukce"},
    {"Bouraci_prace", DT_DOUBLE, 0, 0, 0, 1, "Bourací práce"},
    {"Dokončenost", DT_DOUBLE, 0, 0, 0, 1, "Hodnota dokončenosti konstrukce"},
    {"D norm", DT_DOUBLE, 0, 0, 0, 1, "Upr. obj. podíl konstrukce vč. rozest. norm. na 100%"},
    {"Druh", DT_STRING, 0, 0, 0, 0, "Text druhu vybavení (standard, podstandard ..)"},
    {"S", DT_STRING, 0, 0, 0, 0, "Zkratka druhu vybavení (PSNCAX)"},
    {"K", DT_DOUBLE, 0, 0, 0, 0, "Koeficient pro přepočet v tabulce podle druhu vybavení"},
    {"UP", DT_DOUBLE, 0, 0, 0, 0, "Upravený podíl v setinné míře (parciální část K4)"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// The figures of a row depend on each other in one direction: ComputeOtherStructure gets "RC" from
// "Mnozstvi" and "JC", then "VH" from "RC" and "Opotrebeni". A change of quantity or price
// therefore needs that step again before "VH" is read.
DataItem DC_VECNA_OSTATNI_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"PC", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Jednotka", DT_STRING, 0, 0, 0, 1, nullptr},
    {"JC", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"RC", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"RCB", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Rozestavenost", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"VH", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"VHB", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// "Plocha" and "Uzitna_plocha" are expressions and have to be evaluated on reading, while
// "PPlocha" and "UPlocha" are plain numbers that ComputeFloorTotals writes from the rooms in
// "Jednotky". Lines with the same "Idx" belong to one floor.
DataItem DC_PODLAZI_VECNA_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Idx", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Uzitna_plocha", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Vyska", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Soucin", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Pristavba", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Is first item", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Pristavba str", DT_STRING, 0, 0, 0, 0, nullptr},
    {"PPlocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"UPlocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Jednotky", DT_LIST, &DC_JEDNOTKA, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// The input is also written by the calculation: "Plocha", "Rozestavenost", the rows of "Vybaveni"
// and several items of "AdditionalLD" and "AdditionalQZ" are refreshed on a run. The items are
// reached by their names as text, so renaming one here breaks its readers at run time and not when
// compiling.
DataItem DC_VECNA_THU_items[] = {
    {"Zpusob", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"DBidx", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Typ_oceneni", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Typ_vypoctuBD", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Podlazi", DT_LIST, &DC_PODLAZI_VECNA, 0, 0, 1, nullptr},
    {"OP", DT_LIST, &DC_OP, 0, 0, 1, nullptr},
    {"Jednotky", DT_LIST, &DC_JEDNOTKA, 0, 0, 1, nullptr},
    {"Is nedostavba", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Is pristavba", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_ANALYT, 0, 0, 1, nullptr},
    {"Is ostatni", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Ostatni stavby", DT_LIST, &DC_VECNA_OSTATNI, 0, 0, 1, nullptr},
    {"Ostatni pausal", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Ostatni popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"IsRozestManualne", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Rozestavenost", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Zduvodneni", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"SPodil 1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SPodil 2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"CpCj", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Podlazi txt", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Typ txt", DT_STRING, 0, 0, 0, 1, nullptr},
    {"SelTyp txt", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"AdditionalLD", DT_DATA_OBJECT, &DC_ADDITIONAL, 0, 0, 1, nullptr},
    {"IdStavbaLV", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Počet stání", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Cena garáže", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"IsGStani", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsGUzamcena", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsGSamostatna", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsGVenkStani", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Predzahradka nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Predzahradka vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Predzahradka jcena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Predzahradka cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    // what the valuer typed of the front garden: 1 its area or unit price, 2 its price
    {"Predzahradka zadani", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Podlahova plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Zapocitatelna plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"AdditionalQZ", DT_DATA_OBJECT, &DC_QZ_ADDITIONAL, 0, 0, 1, nullptr},
    {"Cena plochy jednotky", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"JC jednotka", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"IsVybaveni", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Is FullFuture", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Typ", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"rtsJKSOidx", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"KMCHidx", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"ursJKSOidx", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Urs_objekty", DT_LIST, &DC_THU_ITEM, 0, 0, 1, nullptr},
    {"Prum_jcena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Max_jcena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Min_jcena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Jedn_cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Jedn_cenaM2", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Jednotka", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Vybaveni", DT_LIST, &DC_VECNA_VYBAVENI_ITEM, 0, 0, 1, nullptr},
    {"Typ stavby", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"IsFuture", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Přehled jednotek", DT_DATA_OBJECT_REF, &DC_QZ_JEDNOTKY, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// One printed line holds two constructions side by side. buildPrintLines fills the first pair of
// items, then the second, which stays unset on the last line when the number of described
// constructions is odd.
DataItem DC_KONSTRUKCE_TISK_items[] = {
    {"Název1", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Popis1", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Název2", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Popis2", DT_STRING, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// The results of one calculation. CalculateVecnaTHU recognises a usable result object by its list
// "Konstrukce tisk"; without that item it would compute into a temporary object and the caller
// would get none of these figures.
DataItem DC_VECNA_THU_V_items[] = {
    {"LD_PP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_ZP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_OP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_RCS", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_RCB", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_JCS", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_JCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_Rozestavenost", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_Stari", DT_WORD, 0, 0, 0, 0, nullptr},
    {"LD_Dalsi zivotnost", DT_WORD, 0, 0, 0, 0, nullptr},
    {"LD_Opotrebeni", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_VHS", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_VHB", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_RCO", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_VHO", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_RCOB", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_VHOB", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"LD_Budouci", DT_BOOL, 0, 0, 0, 0, nullptr},      // an object of the future state
    {"LD_Nedokonceno", DT_BOOL, 0, 0, 0, 0, nullptr},  // a completion below 100 %
    {"Typ domku", DT_STRING, 0, 0, 0, 0, nullptr},
    {"PP obytna", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP nebytova", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Pozemek", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Garaz", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"PPB", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PPL", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PPT", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PPS", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PPG", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PPZ", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PPC", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is vycet mistnosti", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Konstrukce tisk", DT_LIST, &DC_KONSTRUKCE_TISK, 0, 0, 0, nullptr},
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, "Upozornění k podílům konstrukcí"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// The report's preparation record (PrepareDataVecna.h).
DataItem DC_QZ_PREPARE_VECNA_items[] = {
    {"SS", DT_DATA_OBJECT, &DC_VECNA_THU, 0, 0, 0, "Jméno výstupní šablony"},
    {"SSAdd", DT_DATA_OBJECT, &DC_QZ_ADDITIONAL, 0, 0, 0, "Jméno výstupní šablony"},
    {"BS", DT_DATA_OBJECT, &DC_VECNA_THU, 0, 0, 0, "Jméno výstupní šablony"},
    {"BSAdd", DT_DATA_OBJECT, &DC_QZ_ADDITIONAL, 0, 0, 0, "Jméno výstupní šablony"},
    {"Object", DT_DATA_OBJECT, &DC_OBJECT, 0, 0, 0, "Jméno výstupní šablony"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

void DC_QZ_PREPARE_VECNA_Init(TKaDataClassObject* o)
{
    // The five nested objects are created together with the record, so that whoever fills it can
    // write into them at once. The names here have to match the items of
    // DC_QZ_PREPARE_VECNA_items.
    for (const char* item : {"SS", "SSAdd", "BS", "BSAdd", "Object"})
        o->CreateDataObject(item);
}

}  // namespace

// ---------------------------------------------------------------------------
// Default hooks

void DC_VECNA_VYBAVENI_ITEM_Defaults(TKaDataClassObject* o)
{
    // 255 marks a row that is not yet tied to a construction; the placeholder row that
    // DC_VECNA_THU_Defaults adds carries the same value.
    o->SetByte("Konstrukce", 255);
    o->SetDouble("Cena konstrukce", 0.0);
    o->SetBool("Přepočíst podíl", false);
    o->SetByte("Index", 0);
    o->SetInt8("Image idx", -1);
    o->SetDouble("ZP", 0.0);
    o->SetWord("Select", 0xFFFF);
    // Together with "S2" below this makes a new row neutral: the calculation prices it as computed
    // * 100 * 0.01, which is its full computed price. A split construction has smaller values
    // here, which divide that price among the parts.
    o->SetByte("Podil", 100);
    o->SetDouble("Cena", 0.0);
    o->SetDouble("Computed_cena", 0.0);
    o->SetBool("S1", false);
    // Exactly one of the flags starts set. The calculation tests them in the order "S1", "S2",
    // "S3", "S4", so code that chooses another standard has to clear the earlier flags, or the
    // earlier one wins.
    o->SetBool("S2", true);
    o->SetBool("S3", false);
    o->SetBool("S4", false);
    o->SetBool("S5", false);
    // A finished construction. The calculation treats any value more than 0.001 away from 100 as
    // partly built, so another default would lower the completion of a building nobody called
    // unfinished.
    o->SetDouble("Rozestavenost", 100.0);
    o->SetDouble("Bouraci_prace", 0.0);
    o->SetDouble("Dokončenost", 100.0);
    o->SetDouble("D norm", 0.0);
}

// The row starts as complete, so ComputeOtherStructure leaves its cost unreduced until a lower
// completion is entered.
void DC_VECNA_OSTATNI_Defaults(TKaDataClassObject* o) { o->SetDouble("Rozestavenost", 100.0); }

void DC_PODLAZI_VECNA_Defaults(TKaDataClassObject* o) { o->SetByte("Typ", 0); }

void ThuItemDefaults(TKaDataClassObject* o)
{
    o->SetByte("C BYTE", 0);
    o->SetByte("ROCNIK", 0);
    o->SetByte("KMCH", 9);
    o->SetDword("ZRN", 0);
    o->SetDouble("VRN", 0.0);
    o->SetDouble("C INDEX", 1.0);
    o->SetDouble("P INDEX", 1.0);
    o->SetDouble("KOEFICIENT", 1.0);
    o->SetDouble("VAHA", 1.0);
}

namespace {

// The process-wide state of the two price catalogues. For each there are three independent things:
// a catalogue set directly, a function that looks one up on demand, and a flag whether it was
// found. Setting one of them does not update the others, so a catalogue can be reachable while its
// flag is still false.
struct Catalogues {
    TVecnaRtsCatalogue* rts = nullptr;
    TVecnaUrsCatalogue* urs = nullptr;
    TVecnaRtsCatalogue* (*rtsLookup)() = nullptr;
    TVecnaUrsCatalogue* (*ursLookup)() = nullptr;
    bool rtsFound = false;
    bool ursFound = false;
};
Catalogues& catalogues()
{
    // The static inside the function is built on the first call, so the setters work even when
    // they run during the start-up of another source file, where the order of global objects is
    // not defined.
    static Catalogues c;
    return c;
}

}  // namespace

// Returns the catalogue that was set before, so that a caller can put it back afterwards. The
// pointer is only kept: nothing here deletes the old or the new one, and the new one has to
// outlive its use.
TVecnaRtsCatalogue* SetVecnaRtsCatalogue(TVecnaRtsCatalogue* catalogue)
{
    TVecnaRtsCatalogue* previous = catalogues().rts;
    catalogues().rts = catalogue;
    return previous;
}

TVecnaRtsCatalogue* VecnaRtsCatalogue()
{
    const Catalogues& c = catalogues();
    // A catalogue set directly wins over the look-up function. The answer of the look-up is not
    // stored, so the function runs again on each request; setting the direct catalogue to null
    // brings the look-up back into use. With neither there is no catalogue and the caller gets
    // null.
    return c.rts ? c.rts : c.rtsLookup ? c.rtsLookup() : nullptr;
}

TVecnaUrsCatalogue* SetVecnaUrsCatalogue(TVecnaUrsCatalogue* catalogue)
{
    TVecnaUrsCatalogue* previous = catalogues().urs;
    catalogues().urs = catalogue;
    return previous;
}

TVecnaUrsCatalogue* VecnaUrsCatalogue()
{
    const Catalogues& c = catalogues();
    return c.urs ? c.urs : c.ursLookup ? c.ursLookup() : nullptr;
}

// Replaces both functions at once; a null for one of them removes that look-up. Catalogues set
// directly keep their precedence.
void SetVecnaCatalogueLookup(TVecnaRtsCatalogue* (*rts)(), TVecnaUrsCatalogue* (*urs)())
{
    catalogues().rtsLookup = rts;
    catalogues().ursLookup = urs;
}

// The flags decide which pricing way a new input starts with ("Zpusob" in DC_VECNA_THU_Defaults).
// Inputs created before this call keep the way they were given.
void SetVecnaCataloguesFound(bool rts, bool urs)
{
    catalogues().rtsFound = rts;
    catalogues().ursFound = urs;
}

bool VecnaRtsFound() { return catalogues().rtsFound; }
bool VecnaUrsFound() { return catalogues().ursFound; }

void DC_VECNA_THU_Defaults(TKaDataClassObject* o)
{
    // This item is a reference to an object kept elsewhere, so it starts as null, whereas the
    // three objects below belong to the input and are created with it.
    o->SetDataObject("Přehled jednotek", nullptr);
    // The calculation reaches these objects through nested() and skips the steps that need one
    // when it is absent. An input without "Opotrebeni", for instance, would be valued with a wear
    // of 0.
    o->CreateDataObject("Opotrebeni");
    o->CreateDataObject("AdditionalLD");
    o->CreateDataObject("AdditionalQZ");
    // The first catalogue found decides: 0 when the RTS one is there, else 1 for the URS one, and
    // 2 when neither was found. With both found the result is 0.
    o->SetByte("Zpusob", VecnaRtsFound() ? 0 : VecnaUrsFound() ? 1 : 2);
    o->SetByte("DBidx", 0);
    if (TVecnaRtsCatalogue* rts = VecnaRtsCatalogue()) {
        // The material is asked for with the record just found, so the two items have to be set as
        // a pair: a record changed alone could leave "KMCHidx" pointing at a material of another
        // record.
        const std::uint32_t record = rts->DefaultRecord(0);
        o->SetDword("rtsJKSOidx", record);
        o->SetByte("KMCHidx", rts->FirstMaterial(0, record));
    } else {
        o->SetDword("rtsJKSOidx", 0);
        o->SetByte("KMCHidx", 0);
    }
    o->SetDword("ursJKSOidx", 0);
    // 255 is kKindNone: no construction kind is chosen until a building type is applied.
    o->SetByte("Typ stavby", 255);
    o->SetDword("Typ_vypoctuBD", 0);
    o->SetByte("SelTyp txt", 0);
    o->SetWord("Počet stání", 0);
    o->SetDword("SPodil 1", 1);
    o->SetDword("SPodil 2", 1);
    o->SetString("Jednotka", "m3");
    // A placeholder keeps a fresh input computable. With its share of 100 the one row carries the
    // whole basic price, so a price of 3,000,000 is not lost for want of constructions.
    // ApplyBuildingType rebuilds a list with at most one construction, which is how this row gives
    // way to the real ones.
    if (TKaList* constructions = o->GetList("Vybaveni")) {
        auto* first = new TKaDataClassObject(&DC_VECNA_VYBAVENI_ITEM);
        first->SetByte("Konstrukce", 255);
        first->SetByte("Index", 0);
        first->SetDouble("ZP", 100.0);
        first->SetString("Název konstrukce", "Konstrukce nenastaveny");
        constructions->Insert(first);
    }
}

void DC_VECNA_THU_V_Defaults(TKaDataClassObject* o)
{
    // The figures start without value, so a result that the calculation did not reach can be told
    // from a computed 0. The result of a building, for instance, keeps "LD_PP" unset, because only
    // the branch for units writes it.
    for (const char* item : {"LD_PP", "LD_ZP", "LD_OP", "LD_RCS", "LD_RCB", "LD_JCena", "LD_JCS", "LD_Rozestavenost",
                             "LD_Opotrebeni", "LD_VHS", "LD_VHB", "LD_RCO", "LD_VHO", "PP obytna", "PP nebytova",
                             "Pozemek"})
        o->SetDouble(item, kNoTHUValue);
    // An integer item has no NaN, so the highest value stands for "not given".
    o->SetDword("Garaz", 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------
// The classes, registered in this order at start-up

TKaDataClass DC_THU_ITEM("DC_THU_ITEM", 0, DC_THU_ITEM_items, 0, ThuItemDefaults, nullptr);
TKaDataClass DC_VECNA_VYBAVENI_ITEM("DC_VECNA_VYBAVENI_ITEM", 0, DC_VECNA_VYBAVENI_ITEM_items, 0,
                                    DC_VECNA_VYBAVENI_ITEM_Defaults, nullptr);
TKaDataClass DC_VECNA_OSTATNI("DC_VECNA_OSTATNI", 0, DC_VECNA_OSTATNI_items, 0, DC_VECNA_OSTATNI_Defaults, nullptr);
TKaDataClass DC_PODLAZI_VECNA("DC_PODLAZI_VECNA", 0, DC_PODLAZI_VECNA_items, 0, DC_PODLAZI_VECNA_Defaults, nullptr);
// The names of this class and of its result class contain spaces where the other classes have
// underscores. The registry finds classes by this text, so it has to stay exactly as it is.
TKaDataClass DC_VECNA_THU("DC VECNA THU", 0, DC_VECNA_THU_items, 0, DC_VECNA_THU_Defaults, nullptr);
TKaDataClass DC_KONSTRUKCE_TISK("DC_KONSTRUKCE_TISK", 0, DC_KONSTRUKCE_TISK_items, 0, nullptr, nullptr);
TKaDataClass DC_VECNA_THU_V("DC VECNA THU V", 0, DC_VECNA_THU_V_items, 0, DC_VECNA_THU_V_Defaults, nullptr);
// The report's preparation record comes right after the method's classes.
TKaDataClass DC_QZ_PREPARE_VECNA("DC_QZ_PREPARE_VECNA", 0, DC_QZ_PREPARE_VECNA_items, 0, DC_QZ_PREPARE_VECNA_Init,
                                 nullptr);

// The method's own six classes, without the catalogue item and the report's preparation record.
// Code that has to cover those two as well uses allClasses().
const std::vector<TKaDataClass*>& VecnaTHUDataClasses()
{
    static const std::vector<TKaDataClass*> classes = {&DC_VECNA_VYBAVENI_ITEM, &DC_VECNA_OSTATNI,
                                                       &DC_PODLAZI_VECNA,       &DC_VECNA_THU,
                                                       &DC_KONSTRUKCE_TISK,     &DC_VECNA_THU_V};
    return classes;
}

namespace {

// The order matters to both callers: registration goes from front to back with the preparation
// record last, and release goes the other way, so that a class leaves the registry after the later
// ones that refer to it.
std::vector<TKaDataClass*> allClasses()
{
    std::vector<TKaDataClass*> all{&DC_THU_ITEM};
    for (TKaDataClass* c : VecnaTHUDataClasses())
        all.push_back(c);
    all.push_back(&DC_QZ_PREPARE_VECNA);
    return all;
}

}  // namespace

void RegisterVecnaTHUDataClasses()
{
    // Classes already in the registry are skipped, both by name and by the object itself, so a
    // second call changes nothing.
    for (TKaDataClass* c : allClasses())
        if (TKaDataClass::FindDataClass(c->GetName()) != c && !TKaDataClass::IsRegistredDC(c))
            TKaDataClass::RegisterDataClass(c);
}

void ReleaseVecnaTHUDataClasses()
{
    // The report's record is freed first, while the classes it is built from are still registered.
    FreePrepareVecnaRecord();
    const std::vector<TKaDataClass*> all = allClasses();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (TKaDataClass::IsRegistredDC(*it))
            TKaDataClass::UnRegisterDataClass(*it);
}

// ---------------------------------------------------------------------------
// Tables

namespace {

// The group of headers and end rows. It equals none of the real groups 0 to 4, so a choice limited
// to one group leaves these rows out.
constexpr unsigned char kNoGroup = 255;

// Headers and ends share the table with real building types and are told apart by their key alone:
// real keys lie below SEL_GROUP. Each header needs its VB_END.
#define VB_HEADER(name) {SEL_GROUP, kNoGroup, 0, 0, name}
#define VB_END {SEL_GROUP_END, kNoGroup, 0, 0, nullptr}

// The columns are key, group, index in the share tables, number of constructions and name. The
// group is the construction kind of VecnaEdits.h (0 building, 1 hall, 2 house, 3 chalet, 4
// garage). Documents store the key, so a key must not be renumbered. The index does not follow the
// key: key 10 has index 19, and keys 34 and 78 both use index 0 of group 2.
const VecnaBuildingType kBuildingTypes[] = {
    VB_HEADER("Budova"),
    {0, 0, 0, 26, "Budova pro zdravotnictví"},
    {1, 0, 1, 26, "Budova pro bohoslužby a náboženské aktivity"},
    {2, 0, 2, 26, "Budova pro školu, univerzitu, výzkum"},
    {3, 0, 3, 26, "Budova pro společenské a kulturní účely"},
    {4, 0, 4, 26, "Budova pro sport"},
    {5, 0, 5, 26, "Budova pro služby a administrativu"},
    {6, 0, 6, 26, "Budova pro společné ubytování"},
    {7, 0, 7, 26, "Budova pro obchod a společné stravování"},
    {8, 0, 8, 26, "Budovy bytové ostatní (sociální péče)"},
    {9, 0, 9, 26, "Domy vícebytové typové"},
    {10, 0, 19, 26, "Garáže v domech vícebytových typových"},
    {11, 0, 10, 26, "Domy vícebytové netypové"},
    {12, 0, 20, 26, "Garáže v domech vícebytových netypových"},
    {13, 0, 11, 26, "Budova pro průmysl"},
    {14, 0, 12, 26, "Budova výrobní pro energetiku"},
    {15, 0, 13, 26, "Budova pro vodní hospodářství"},
    {16, 0, 14, 26, "Budova pro zemědělství"},
    {17, 0, 15, 26, "Budova pro telekomunikace a nádražní terminály"},
    {18, 0, 16, 26, "Budova pro garáže (opravy, údržba)"},
    {19, 0, 17, 26, "Budova skladování a manipulaci"},
    {20, 0, 18, 26, "Budova pro skladování a úpravu zemed. produktů"},
    VB_END,
    VB_HEADER("Hala"),
    {21, 1, 0, 25, "Hala pro společenské a kulturní účely"},
    {22, 1, 1, 25, "Hala pro sport"},
    {23, 1, 2, 25, "Hala pro obchod a společné stravování"},
    {24, 1, 3, 25, "Hala ostatní jinde neuvedená"},
    {25, 1, 4, 25, "Hala pro průmysl bez jeřábových drah"},
    {26, 1, 5, 25, "Hala pro průmysl s jeřábovými drahami"},
    {27, 1, 6, 25, "Hala výrobní pro energetiku"},
    {28, 1, 7, 25, "Hala pro telekomunikace, nádraží, terminály"},
    {29, 1, 8, 25, "Hala pro garáže (opravy a údržba)"},
    {30, 1, 9, 25, "Hala pro skladování a manipulaci"},
    {31, 1, 10, 25, "Hala pro zemědělství (skladování a úprava)"},
    {32, 1, 11, 25, "Hala pro zemědělství (živočišná produkce)"},
    {33, 1, 12, 25, "Hala pro vodní hospodářství"},
    VB_END,
    VB_HEADER("Rodinný dům"),
    {34, 2, 0, 26, "Rodinný dům - nepodsklepený s 1 NP"},
    {35, 2, 1, 26, "Rodinný dům - nepodsklepený s 2 NP"},
    {36, 2, 2, 26, "Rodinný dům - podsklepený s 1 NP"},
    {37, 2, 3, 26, "Rodinný dům - podsklepený s 2 NP"},
    {78, 2, 0, 26, "Rodinný dům - ostatní"},
    VB_END,
    VB_HEADER("Rekreační chalupa a domek"),
    {74, 3, 0, 26, "Rekreační chalupa a domek - nepodsklepený s 1 NP"},
    {75, 3, 1, 26, "Rekreační chalupa a domek - nepodsklepený s 2 NP"},
    {76, 3, 2, 26, "Rekreační chalupa a domek - podsklepený s 1 NP"},
    {77, 3, 3, 26, "Rekreační chalupa a domek - podsklepený s 2 NP"},
    VB_END,
    VB_HEADER("Chata"),
    {38, 3, 1, 22, "Chata - zděná, nepodsklepená s podkrovím"},
    {39, 3, 1, 22, "Chata - zděná, podsklepená s podkrovím"},
    {40, 3, 2, 22, "Chata - zděná, nepodsklepená bez podkroví"},
    {41, 3, 3, 22, "Chata - zděná, podsklepená bez podkroví"},
    {42, 3, 4, 22, "Chata - dřevěná srubová, nepodsklepená s podkrovím"},
    {43, 3, 5, 22, "Chata - dřevěná srubová, podsklepená s podkrovím"},
    {44, 3, 6, 22, "Chata - dřevěná srubová, nepodsklepená bez podkroví"},
    {45, 3, 7, 22, "Chata - dřevěná srubová, podsklepená bez podkroví"},
    {46, 3, 8, 22, "Chata - dřevěná oboustranně obíjená, nepodsklepená s podkrovím"},
    {47, 3, 9, 22, "Chata - dřevěná oboustranně obíjená, podsklepená s podkrovím"},
    {48, 3, 10, 22, "Chata - dřevěná oboustranně obíjená, nepodsklepená bez podkroví"},
    {49, 3, 11, 22, "Chata - dřevěná oboustranně obíjená, podsklepená bez podkroví"},
    {50, 3, 12, 22, "Chata - montovaná, nepodsklepená s podkrovím"},
    {51, 3, 13, 22, "Chata - montovaná, podsklepená s podkrovím"},
    {52, 3, 14, 22, "Chata - montovaná, nepodsklepená bez podkroví"},
    {53, 3, 15, 22, "Chata - montovaná, podsklepená bez podkroví"},
    {54, 3, 16, 22, "Chata - dřevěná jednostranně obíjená, nepodsklepená"},
    {55, 3, 17, 22, "Chata - dřevěná jednostranně obíjená, podsklepená"},
    VB_END,
    VB_HEADER("Vedlejší stavba"),
    // Keys 55 and 68 also name a row of another group; a look-up by key
    // answers the first row with it, as stored documents expect.
    {55, 4, 10, 12, "Vedlejší stavba - zděná, nepodsklepená s podkrovím"},
    {57, 4, 11, 12, "Vedlejší stavba - zděná, nepodsklepená bez podkrovím"},
    {59, 4, 12, 12, "Vedlejší stavba - dřevěná oboustranně obíjená, nepodsklepená s podkrovím"},
    {61, 4, 13, 12, "Vedlejší stavba - dřevěná oboustranně obíjená, nepodsklepená bez podkroví"},
    {63, 4, 14, 12, "Vedlejší stavba - dřevěná jednostranně obíjená, nepodsklepená s podkrovím"},
    {65, 4, 15, 12, "Vedlejší stavba - dřevěná jednostranně obíjená, nepodsklepená bez podkroví"},
    {67, 4, 16, 12, "Vedlejší stavba - přístřešky, nepodsklepené"},
    {56, 4, 17, 12, "Vedlejší stavba - zděná, podsklepená s podkrovím"},
    {58, 4, 18, 12, "Vedlejší stavba - zděná, podsklepená bez podkrovím"},
    {60, 4, 19, 12, "Vedlejší stavba - dřevěná oboustranně obíjená, podsklepená s podkrovím"},
    {62, 4, 20, 12, "Vedlejší stavba - dřevěná oboustranně obíjená, podsklepená bez podkroví"},
    {64, 4, 21, 12, "Vedlejší stavba - dřevěná jednostranně obíjená, podsklepená s podkrovím"},
    {66, 4, 22, 12, "Vedlejší stavba - dřevěná jednostranně obíjená, podsklepená bez podkroví"},
    {68, 4, 23, 12, "Vedlejší stavba - přístřešky, podsklepené"},
    VB_END,
    VB_HEADER("Garáž"),
    {68, 4, 0, 12, "Garáž - zděná, nepodsklepená s podkrovím"},
    {69, 4, 1, 12, "Garáž - zděná, podsklepená s podkrovím"},
    {70, 4, 2, 12, "Garáž - zděná, nepodsklepená bez podkroví"},
    {71, 4, 3, 12, "Garáž - zděná, podsklepená bez podkroví"},
    {72, 4, 4, 12, "Garáž - kovová, nepodsklepená"},
    {73, 4, 5, 12, "Garáž - kovová, podsklepená"},
    VB_END,
    {SEL_END, kNoGroup, 0, 0, nullptr},
};

#undef VB_HEADER
#undef VB_END

bool isBuildingTypeRow(const VecnaBuildingType& row) { return row.Key < SEL_GROUP; }

// Searches from the top and stops at the first match, so the order of the rows is part of the
// result: key 68 gives the row with index 23, not the later garage with index 0. The look-ups of
// index, group and construction count all go through here and therefore agree on the row.
const VecnaBuildingType* buildingTypeRow(std::uint32_t key)
{
    // Keys from SEL_GROUP up belong to headers, ends and the terminator, which are not building
    // types.
    if (key >= SEL_GROUP)
        return nullptr;
    for (const VecnaBuildingType* row = kBuildingTypes; row->Key != SEL_END; ++row)
        if (isBuildingTypeRow(*row) && row->Key == key)
            return row;
    return nullptr;
}

// Code 15 has a name here but is not printed by it: flatLayout and RefreshAdditionalTexts compose
// the layout from the numbers of rooms and kitchens instead. Changing that code means changing
// both tests.
const SelItem kFlatTypeCodes[] = {
    {0, "1+0", nullptr, 0},   {1, "1+kk", nullptr, 0},  {2, "1+1", nullptr, 0},   {3, "2+kk", nullptr, 0},
    {4, "2+1", nullptr, 0},   {5, "3+kk", nullptr, 0},  {6, "3+1", nullptr, 0},   {7, "4+kk", nullptr, 0},
    {8, "4+1", nullptr, 0},   {9, "5+kk", nullptr, 0},  {10, "5+1", nullptr, 0},  {11, "6+kk", nullptr, 0},
    {12, "6+1", nullptr, 0},  {13, "7+kk", nullptr, 0}, {14, "7+1", nullptr, 0},  {15, "jiný", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// The house types ("AdditionalLD.SelTyp domku"); 99 "jiný" takes the text the
// valuer types.
constexpr SelItem kHouseTypes[] = {
    {0, "garsoniéra", nullptr, 0}, {1, "1+kk", nullptr, 0}, {2, "1+1", nullptr, 0},  {3, "2+kk", nullptr, 0},
    {4, "2+1", nullptr, 0},        {5, "3+kk", nullptr, 0}, {6, "3+1", nullptr, 0},  {7, "4+kk", nullptr, 0},
    {8, "4+1", nullptr, 0},        {9, "5+kk", nullptr, 0}, {10, "5+1", nullptr, 0}, {11, "6+kk", nullptr, 0},
    {12, "6+1", nullptr, 0},       {13, "7+kk", nullptr, 0}, {14, "7+1", nullptr, 0}, {99, "jiný", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0}};

const SelItem kConstructionMethods[] = {
    {0, "úplná svépomoc", nullptr, 0},
    {1, "částečná svépomoc", nullptr, 0},
    {2, "převážně dodavatelsky", nullptr, 0},
    {3, "jedním dodavatelem", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

const SelItem kBudgetRelevance[] = {
    {0, "více než 20% pod obvyklé náklady", nullptr, 0},
    {1, "do 20% pod obvyklé náklady", nullptr, 0},
    {2, "na úrovni obvyklých nákladů", nullptr, 0},
    {3, "do 20% nad obvyklé náklady", nullptr, 0},
    {4, "více než 20% nad obvyklé náklady", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

const SelItem kHouseBuildingKinds[] = {
    {0, "volně stojící", nullptr, 0},
    {1, "řadová vnitřní", nullptr, 0},
    {2, "řadová krajní", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// The stored code is the position in this list, so entries must not be reordered.
// RefreshAdditionalTexts limits the code to below 8, which has to follow the number of entries.
const char* const kOrientations[] = {"J", "JV", "JZ", "S", "SV", "SZ", "V", "Z"};

// The name of the key in a choice table, none when the key is not there.
const char* choiceText(std::uint32_t key, const SelItem* table)
{
    // The test against SEL_GROUP keeps a header or terminator row from being taken for a choice,
    // so callers get either a real name or null.
    const SelItem* e = FindSelItem(key, table);
    return e && e->key < SEL_GROUP ? e->text : nullptr;
}

}  // namespace

const VecnaBuildingType* VecnaBuildingTypes() { return kBuildingTypes; }

// Builds a choice list for one group, or for all of them with -1 or 255. The caller owns the array
// and releases it with delete[]; the names point into the static table and must not be freed.
SelItem* BuildingTypeChoiceTable(int group)
{
    // The full list keeps the headers and ends, so it shows the types in groups. A list of one
    // group has only real types, since the structural rows carry the group 255.
    const bool all = group == -1 || group == 255;
    std::size_t count = 0;
    for (const VecnaBuildingType* row = kBuildingTypes; row->Key != SEL_END; ++row)
        if (all || row->Group == group)
            ++count;
    // The rows are counted first with the same condition as in the copying loop below; the two
    // conditions have to stay alike, or the array would not fit. The extra element is for the
    // terminator.
    auto* table = new SelItem[count + 1];
    std::size_t n = 0;
    for (const VecnaBuildingType* row = kBuildingTypes; row->Key != SEL_END; ++row)
        if (all || row->Group == group)
            table[n++] = SelItem{row->Key, row->Name, nullptr, 0};
    table[n] = SelItem{SEL_END, nullptr, nullptr, 0};
    return table;
}

// An unknown key gives 0, which is also the index of real rows. A caller that needs to tell them
// apart has to check the key itself.
unsigned char BuildingTypeIndex(std::uint32_t key)
{
    const VecnaBuildingType* row = buildingTypeRow(key);
    return row ? row->Index : 0;
}

// Gives the kind by which a type is described, which may differ from the group in the table: key
// 74 lies in group 3 but has 26 constructions and answers 2, while the chalet key 38 with 22
// constructions answers 3. BuildingTypeChoiceTable filters by the table's group, so it lists both
// under 3. An unknown key answers 0, the same as a building.
unsigned char BuildingTypeGroup(std::uint32_t key)
{
    const VecnaBuildingType* row = buildingTypeRow(key);
    if (!row)
        return 0;
    // The holiday cottages share the chalets' group but are described as
    // family houses.
    if (row->Group == 3 && row->Constructions == 26)
        return 2;
    return row->Group;
}

unsigned char BuildingTypeConstructions(std::uint32_t key)
{
    const VecnaBuildingType* row = buildingTypeRow(key);
    return row ? row->Constructions : 0;
}

const SelItem* FlatTypeCodes() { return kFlatTypeCodes; }
const SelItem* ConstructionMethodChoices() { return kConstructionMethods; }
const SelItem* HouseTypeChoices() { return kHouseTypes; }

// Copies the name of the chosen house type into the text item. It writes only a differing text, so
// calling it on an unchanged estimate does not mark the estimate as modified.
void ApplyHouseTypeText(TKaDataObject* input)
{
    if (!input || input->TestData("AdditionalLD.SelTyp domku") != DT_BYTE)
        return;
    const unsigned char type = input->GetByte("AdditionalLD.SelTyp domku");
    // With 99 the text belongs to the valuer, and writing "jiný" over it would lose what was
    // typed.
    if (type == 99)
        return;
    if (const SelItem* s = FindSelItem(type, kHouseTypes))
        SetStringIfDiffers(input, "AdditionalLD.Typ domku", s->text);
}
const SelItem* BudgetRelevanceChoices() { return kBudgetRelevance; }

// Floors under ground are stored from 101 up: 103 gives "3. PP" and 2 gives "2. NP". Codes outside
// both ranges, such as 0, 60 or 255, give an empty text.
TKaString FloorText(unsigned code)
{
    char text[16] = {0};
    if (code >= 101 && code <= 105)
        std::snprintf(text, sizeof text, "%u. PP", code - 100);
    else if (code >= 1 && code <= 59)
        std::snprintf(text, sizeof text, "%u. NP", code);
    return TKaString(text);
}

TKaString FormatFlatLayout(unsigned rooms, unsigned kitchens, bool kitchenette)
{
    // 0xFFFF is a word item without value. It counts as 0, since it would otherwise print as
    // 65535.
    if (rooms == 0xFFFF)
        rooms = 0;
    if (kitchens == 0xFFFF)
        kitchens = 0;
    char text[48];
    // Three forms are possible: 3 rooms and 1 kitchen give "3+1", the same with a kitchenette
    // gives "3+1+kk", and 2 rooms with only a kitchenette give "2+kk".
    if (!kitchenette)
        std::snprintf(text, sizeof text, "%u+%u", rooms, kitchens);
    else if (kitchens != 0)
        std::snprintf(text, sizeof text, "%u+%u+kk", rooms, kitchens);
    else
        std::snprintf(text, sizeof text, "%u+kk", rooms);
    return TKaString(text);
}

namespace {

// The layout of flat n (1-3) of the house data: the composed layout for
// "jiný", else the name of the code (empty for codes outside the table).
TKaString flatLayout(TKaDataObject* additional, char n)
{
    // The flat's number is part of the item names, and n is the character '1' to '3', not the
    // number itself. FlatTypesText makes it by adding the number to '0'.
    char path[64];
    std::snprintf(path, sizeof path, "Typ bytu%c kód", n);
    const std::uint32_t code = additional->GetDword(path);
    if (code == 15) {
        char rooms[64];
        char kitchens[64];
        char kitchenette[64];
        std::snprintf(rooms, sizeof rooms, "Počet místností bytu%c", n);
        std::snprintf(kitchens, sizeof kitchens, "Počet kuchyní bytu%c", n);
        std::snprintf(kitchenette, sizeof kitchenette, "Kuchyňský kout bytu%c", n);
        return FormatFlatLayout(additional->GetWord(rooms), additional->GetWord(kitchens),
                                additional->GetBool(kitchenette));
    }
    const char* name = choiceText(code, kFlatTypeCodes);
    return TKaString(name ? name : "");
}

TKaDataObject* nested(TKaDataObject* o, const char* path)
{
    // A missing item, an item of another type and an empty object all come out as null, so callers
    // need a single check before they use the object.
    if (!o || o->TestData(path) != DT_DATA_OBJECT)
        return nullptr;
    TKaDataObject* n = o->GetDataObject(path);
    return n && !n->IsDataEmptyObject() ? n : nullptr;
}

}  // namespace

// Besides returning the text it stores it in "Typy bytových jednotek", so a call changes the data.
// Two flats with the codes 1 and 4 give "1+kk, 2+1".
TKaString FlatTypesText(TKaDataObject* data)
{
    TKaDataObject* additional = nested(data, "AdditionalQZ");
    if (!additional)
        return TKaString();
    std::uint32_t flats = additional->GetDword("Počet bytových jednotek RD");
    // Without this a missing number, being the highest one, would pass the loop's test and list
    // three flats.
    if (flats == 0xFFFFFFFFu)
        flats = 0;
    TKaString text;
    // The data hold layouts for three flats, so a house with five flats lists the first three.
    for (unsigned n = 1; n <= 3 && flats >= n; ++n) {
        if (n > 1)
            text += ", ";
        text += flatLayout(additional, static_cast<char>('0' + n));
    }
    additional->SetString("Typy bytových jednotek", text);
    return text;
}

namespace {

TKaString bookText(TKaDataObject* a, const char* item, eCodeBook book)
{
    return BookCodeNameByCodeText(a->GetBookCode(item).c_str(), CodeBookTable(book));
}

TKaString bitTexts(std::uint32_t bits, const char* const* names, unsigned count)
{
    TKaString text;
    // Bit i stands for names[i], so the order of the names is tied to the stored bits. With the
    // names of the building's repairs, bits 0 and 1 (value 3) give "střecha, fasáda, zateplení".
    // Bits at or above count are ignored.
    for (unsigned i = 0; i < count; ++i) {
        if (!(bits & (1u << i)))
            continue;
        if (!text.IsEmpty())
            text += ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

// Derives the printed texts from the stored codes. The calculation runs it each time, so these
// items must not be used for typed text: the next run writes over them. An empty object is left
// alone.
void RefreshAdditionalTexts(TKaDataObject* a)
{
    if (!a || a->IsDataEmptyObject())
        return;
    a->SetString("Forma užívání txt", bookText(a, "Forma užívání", cbFormUziv));
    // The flag follows from the code, so the two cannot disagree after a refresh; 3 is the only
    // kind of use that sets it.
    a->SetBool("Is procento užívání", a->GetByte("Užívání nemovitosti") == 3);
    a->SetString("Stav stavby txt", bookText(a, "Stav stavby", cbTechStavN));
    a->SetString("Stav jednotky txt", bookText(a, "Stav jednotky", cbTechStavN));
    a->SetString("Vytápění", bookText(a, "Vytápění kód", cbVytapeniNem));
    // Book codes are texts, so the leading zero counts in this comparison. For "06" the printed
    // text takes the valuer's description, because the book's name alone would not say what the
    // construction is.
    if (std::strcmp(a->GetBookCode("Typ konstrukce kód").c_str(), "06") == 0)
        a->SetString("Typ konstrukce txt", TKaString("jiná: ") + a->GetString("Popis konstrukce"));
    else
        a->SetString("Typ konstrukce txt", bookText(a, "Typ konstrukce kód", cbKonstrukceN));
    static const char* const building[] = {"střecha", "fasáda, zateplení", "okna, dveře",
                                           "rekonstrukce v interiéru domu"};
    a->SetString("Dílčí rekonstrukce txt", bitTexts(a->GetDword("Rekonstrukce stavby"), building, 4));
    static const char* const unit[] = {"sociální zařízení", "kuchyňská linka", "podlahy", "okna", "ostatní"};
    a->SetString("Dílčí rekonstrukce jednotky txt", bitTexts(a->GetDword("Rekonstrukce jednotky"), unit, 5));
    a->SetString("Podlaží txt", FloorText(a->GetByte("Podlaží")));
    const char* kind = choiceText(a->GetByte("Typ budovy"), kHouseBuildingKinds);
    a->SetString("Typ budovy txt", TKaString(kind ? kind : ""));
    TKaString layout;
    // The layout of the valued unit uses the room and kitchen items of the first flat, the same
    // ones flatLayout reads for flat 1.
    if (a->GetDword("Typ bytu kód") == 15) {
        layout = FormatFlatLayout(a->GetWord("Počet místností bytu1"), a->GetWord("Počet kuchyní bytu1"),
                                  a->GetBool("Kuchyňský kout bytu1"));
    } else {
        const char* name = choiceText(a->GetDword("Typ bytu kód"), kFlatTypeCodes);
        layout = name ? name : "";
    }
    const TKaString& extra = a->GetString("Dispozice jednotek");
    if (!extra.IsEmpty()) {
        layout += ", ";
        layout += extra;
    }
    a->SetString("Dispozice jednotek txt", layout);
    const std::uint32_t orientation = a->GetDword("Orientace kód");
    // The limit also covers a code without value, which is far above 7 and gives an empty text
    // instead of reading past the list.
    a->SetString("Orientace", TKaString(orientation < 8 ? kOrientations[orientation] : ""));
}

// ---------------------------------------------------------------------------
// The methodology

namespace {

// The variant outlives the catalogue of methods: it is created once and is used again each time
// the methodology has to be rebuilt.
TKaMVariant* g_thuVariant = nullptr;
TKaVariantFrameFactory g_thuFrameCreator = nullptr;

}  // namespace

// Returns the same methodology as long as the catalogue's generation stays the same, so repeated
// calls are cheap. Callers should not keep the pointer over a clearing of the catalogue but ask
// again.
TKaMMethod* CostValueTHUMethodology()
{
    static TKaMMethod* methodology = nullptr;
    static unsigned generation = 0;
    // A changed generation means that the catalogue was cleared and took the old methodology with
    // it. The old pointer is then only replaced, not read.
    if (methodology && generation == TKaRegReviewHierarchy::Generation())
        return methodology;
    if (!g_thuVariant) {
        g_thuVariant = new TKaMVariant("Vecna THU", 210, 207, "Věcná hodnota dle THU",
                                    "Ocenění stavby věcnou hodnotou dle THU", "Vecna", 0, &DC_VECNA_THU,
                                    &DC_VECNA_THU_V, CheckVecnaTHU, CreateVecnaTHUFrame, CalculateVecnaTHU, 0, 0);
    } else {
        // The catalogue was cleared (and the methodology with it): the kept
        // variant registers again.
        bool registered = false;
        // The variant is looked up by its address, so that it is added again only when the
        // catalogue no longer lists it and does not appear twice.
        for (TKaMVariant* v : TKaRegReviewHierarchy::Instance().Variants)
            registered = registered || v == g_thuVariant;
        if (!registered)
            TKaRegReviewHierarchy::Instance().AddVariant(g_thuVariant);
    }
    methodology = new TKaMMethod("Věcná hodnota", 1, "Věcná hodnota");
    methodology->Variants.push_back(g_thuVariant);
    // Read after the steps above, so that a change of the generation during them does not make the
    // new methodology look outdated on the next call.
    generation = TKaRegReviewHierarchy::Generation();
    return methodology;
}

// Null until CostValueTHUMethodology has run for the first time, since that call creates the
// variant.
TKaMVariant* VecnaTHUVariant() { return g_thuVariant; }

int CheckVecnaTHU(TKaMethod*, TKaConsistList&) { return 0; }

TKaVariantFrameFactory SetVecnaTHUFrameCreator(TKaVariantFrameFactory creator)
{
    TKaVariantFrameFactory previous = g_thuFrameCreator;
    // The variant holds CreateVecnaTHUFrame and not this function, so the creator can be set or
    // replaced after the variant exists. This also keeps the model free of any direct use of the
    // form's code.
    g_thuFrameCreator = creator;
    return previous;
}

TFrame* CreateVecnaTHUFrame(TKaMethod* method, TKaForm* owner)
{
    // Without a creator, as in a program that only calculates, there is no frame and the caller
    // gets null.
    return g_thuFrameCreator ? g_thuFrameCreator(method, owner) : nullptr;
}

// ---------------------------------------------------------------------------
// The calculation

namespace {

// A sum that skips values without value.
void addValue(double& sum, double value)
{
    // One value without value would turn the whole sum into NaN; leaving it out keeps the rest of
    // the sum usable.
    if (!std::isnan(value))
        sum += value;
}

double valueOr0(double value) { return std::isnan(value) ? 0.0 : value; }

// The value of an expression item; NaN when the item is missing or its
// expression has no value.
double expressionValue(TKaDataObject* row, const char* item)
{
    if (!row || row->TestData(item) != DT_EXPRESSION)
        return kNoTHUValue;
    const double v = row->GetExpression(item).Evaluate();
    // An infinite result, for instance from a division by zero, is treated like a missing value,
    // so that it cannot enter the areas and volumes.
    return std::isfinite(v) ? v : kNoTHUValue;
}

TKaDataObject* reviewDataOf(TKaMethod* method)
{
    TKaReview* review = method->GetReview();
    // A method without a review of its own takes the one of its object. When neither has one the
    // answer is null, and the calculation falls back to its defaults for the property type and the
    // kind of building.
    if (!review && method->GetObject())
        review = method->GetObject()->GetReview();
    return review ? review->GetReviewData() : nullptr;
}

// Whether the method's object is one of the future state's objects.
bool isFutureObject(TKaMethod* method)
{
    TKaObject* object = method->GetObject();
    TKaReview* review = method->GetReview();
    if (!review && object)
        review = object->GetReview();
    TKaDataObject* data = review ? review->GetReviewData() : nullptr;
    if (!object || !data || data->TestData("ObjectsF") != DT_BUNDLE)
        return false;
    TKaList* future = data->GetBundle("ObjectsF");
    // 0xFFFF is the list's answer for "not found". The comparison is by the object itself, so a
    // copy of a future object does not count.
    return future && future->IndexOf(object) != 0xFFFF;
}

// The print lines: described constructions two by two; an odd last one keeps
// its half line.
void buildPrintLines(TKaDataObject* input, TKaDataObject* result)
{
    TKaList* lines = result->GetList("Konstrukce tisk");
    if (!lines)
        return;
    // The result object may come from an earlier run; without clearing, its old lines would stay
    // and the new ones would be added after them.
    lines->Clear();
    TKaList* constructions = input->GetList("Vybaveni");
    TKaDataClassObject* line = nullptr;
    for (unsigned short i = 0; constructions && i < constructions->GetSize(); ++i) {
        TKaDataObject* c = methods::Row(constructions, i);
        if (!c || c->GetString("Popis").IsEmpty())
            continue;
        // A null line means that the next described construction opens a new one. The line goes
        // into the list as soon as it has its first half, which is why an odd last construction is
        // not lost: three described constructions give two lines.
        if (!line) {
            line = new TKaDataClassObject(&DC_KONSTRUKCE_TISK);
            line->SetString("Název1", c->GetString("Název konstrukce"));
            line->SetString("Popis1", c->GetString("Popis"));
            lines->Insert(line);
        } else {
            line->SetString("Název2", c->GetString("Název konstrukce"));
            line->SetString("Popis2", c->GetString("Popis"));
            line = nullptr;
        }
    }
}

void setChoiceText(TKaDataObject* additional, const char* keyItem, const char* textItem, const SelItem* table)
{
    // A key outside the table leaves the stored text as it is. This differs from
    // RefreshAdditionalTexts, which empties the text of an unknown kind of building.
    if (const char* text = choiceText(additional->GetDword(keyItem), table))
        additional->SetString(textItem, TKaString(text));
}

}  // namespace

// For a building the steps are: volume times unit price gives the basic price, the shares divide
// it among the constructions, their standards adjust the parts, and the sum is then reduced by
// wear and completion. The order is fixed, as each step needs the figures of the one before. The
// input is updated on the way, and the price goes both to the record and to the caller.
double CalculateVecnaTHU(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    if (!method)
        return 0.0;
    TKaDataObject* input = method->GetInputData();
    std::unique_ptr<TKaDataClassObject> scratch;
    // When the caller passes no usable result object, a temporary one takes its place, so the
    // steps below can write without checking. Its figures are dropped at the end, while the record
    // and the changes to the input remain.
    if (!result || result->IsDataEmptyObject() || result->TestData("Konstrukce tisk") != DT_LIST) {
        scratch = std::make_unique<TKaDataClassObject>(&DC_VECNA_THU_V);
        result = scratch.get();
    }
    TKaDataObject* review = reviewDataOf(method);
    // The type is tested before reading, so review data of another layout count as having no
    // property type and give 0.
    const unsigned propertyCode =
        review && review->TestData("Typ nemovitosti") == DT_WORD ? review->GetWord("Typ nemovitosti") : 0;
    // Only the low 16 bits are compared. Without review data the value is 0xFFFF, which meets none
    // of the tests for 0, 1 and 2 below.
    const std::uint32_t typStavby =
        review && review->TestData("Typ stavby") == DT_DWORD ? review->GetDword("Typ stavby") & 0xFFFFu : 0xFFFFu;
    const int propertyClass = QZPropertyClass(propertyCode);
    // Both classes are valued by the areas of their rooms; everything else is valued by floors and
    // volume.
    const bool unitValuation = propertyClass == 4 || propertyClass == 5;
    // A missing unit price counts as 0 and makes the basic price 0, instead of turning every
    // construction's price into NaN.
    const double inputUnitPrice = valueOr0(input->GetDouble("Jedn_cena"));

    // 2-3. Print lines and the texts of the bank's additional data.
    buildPrintLines(input, result);
    result->SetString("Upozorneni", vecnaedits::ShareRowRemark(input));
    if (TKaDataObject* additionalQZ = nested(input, "AdditionalQZ"))
        RefreshAdditionalTexts(additionalQZ);
    TKaDataObject* ld = nested(input, "AdditionalLD");

    // 4-5. Quantities.
    double quantity = 0.0;
    double areaTotal = 0.0;
    double volume = 0.0;
    double basicPrice = 0.0;
    if (unitValuation) {
        double floorArea = 0.0;
        double converted = 0.0;
        // The sums by kind of area. The order has to match kindItems below, which names the result
        // item for each position.
        double kinds[6] = {0, 0, 0, 0, 0, 0};  // PPB, PPL, PPT, PPS, PPG, PPZ
        TKaList* rooms = input->GetList("Jednotky");
        for (unsigned short i = 0; rooms && i < rooms->GetSize(); ++i) {
            TKaDataObject* room = methods::Row(rooms, i);
            if (!room)
                continue;
            const double area = expressionValue(room, "Plocha");
            if (!std::isnan(area)) {
                floorArea += area;
                const unsigned char kind = room->GetByte("Typ_vymery");
                // Kinds 0 and 1 both go to the first sum, 2 to the second, and so on up to 6 in
                // the sixth. A higher kind is left out here but is already in floorArea, so the
                // six sums can add up to less than "LD_PP".
                if (kind <= 6)
                    kinds[kind == 0 ? 0 : kind - 1] += area;
            }
            // Added outside the check of the area, so a room whose area has no value still
            // contributes a converted area that was entered.
            addValue(converted, room->GetDouble("Prepoctena_plocha"));
        }
        result->SetDouble("LD_PP", floorArea);
        static const char* const kindItems[] = {"PPB", "PPL", "PPT", "PPS", "PPG", "PPZ"};
        for (int k = 0; k < 6; ++k)
            result->SetDouble(kindItems[k], kinds[k]);
        result->SetDouble("PPC", converted);
        if (ld) {
            result->SetDword("Garaz", ld->GetDword("Garaz"));
            ld->SetDouble("Prepoctena plocha", converted);
        }
        // The priced quantity is the converted area, while the plain floor area is only reported
        // in the record.
        quantity = converted;
        areaTotal = floorArea;
        basicPrice = inputUnitPrice * converted;
    } else {
        unsigned short above = 0;
        unsigned short under = 0;
        bool hasBuiltUp = false;
        double builtUp = 0.0;
        double usable = 0.0;
        bool roomsListed = false;
        TKaList* floors = input->GetList("Podlazi");
        for (unsigned short i = 0; floors && i < floors->GetSize(); ++i) {
            TKaDataObject* floor = methods::Row(floors, i);
            if (!floor)
                continue;
            const unsigned char type = floor->GetByte("Typ");
            if (type == 0) {
                ++above;
                const double area = expressionValue(floor, "Plocha");
                // The built-up area is the largest area of a row above ground, not their sum: rows
                // of 120, 100 and 80 give 120. The flag lets the first valid area in whatever its
                // size; a row without value is passed over.
                if (!std::isnan(area) && (!hasBuiltUp || area > builtUp)) {
                    builtUp = area;
                    hasBuiltUp = true;
                }
            } else if (type == 2) {
                ++under;
            }
            // The floor's usable area as the building's totals count it.
            addValue(usable, vecnaedits::FloorUsableArea(floor));
            if (TKaList* rooms = floor->GetList("Jednotky"); rooms && rooms->GetSize() > 0)
                roomsListed = true;
        }
        if (!hasBuiltUp)
            builtUp = 0.0;
        // FloorUsableArea takes the rooms' sum stored in "UPlocha" and does not add up the rooms
        // itself. After a change of rooms ComputeFloorTotals therefore has to run before this
        // calculation, or the old area is used.
        input->SetDouble("Plocha", usable);
        if (ld) {
            ld->SetDouble("Zastavena plocha", builtUp);
            ld->SetWord("PP", under);
            ld->SetWord("NP", above);
        }
        result->SetDouble("LD_ZP", builtUp);
        result->SetBool("Is vycet mistnosti", roomsListed);
        TKaList* spaces = input->GetList("OP");
        // The volume is the sum of the rows' expressions; a row that cannot be evaluated adds
        // nothing and does not stop the calculation.
        for (unsigned short i = 0; spaces && i < spaces->GetSize(); ++i)
            addValue(volume, expressionValue(methods::Row(spaces, i), "OP"));
        if (ld)
            ld->SetDouble("Obestaveny prostor", volume);
        result->SetDouble("LD_OP", volume);
        // For a building the priced quantity is the volume, and the built-up area goes to the
        // record as its floor area. With 500 m3 and a unit price of 6,000 the basic price is
        // 3,000,000.
        quantity = volume;
        areaTotal = builtUp;
        basicPrice = inputUnitPrice * volume;
        if (ld) {
            result->SetString("Typ domku", ld->GetString("Typ domku"));
            result->SetDouble("PP obytna", ld->GetDouble("PP obytna"));
            result->SetDouble("PP nebytova", ld->GetDouble("PP nebytova"));
            result->SetDword("Garaz", ld->GetDword("Garaz"));
        }
    }

    // 6. Texts of the house data.
    if (ld) {
        setChoiceText(ld, "ZpusobProvedeni", "ZpusobProvedeni txt", kConstructionMethods);
        setChoiceText(ld, "RelevantnostRozpoctu", "RelevantnostRozpoctu txt", kBudgetRelevance);
    }

    // 7. Construction prices.
    TKaList* constructions = input->GetList("Vybaveni");
    const unsigned short constructionCount = constructions ? constructions->GetSize() : 0;
    double total = 0.0;
    for (unsigned short i = 0; i < constructionCount; ++i) {
        TKaDataObject* c = methods::Row(constructions, i);
        if (!c)
            continue;
        // The share "ZP" is a percentage of the basic price: 8.5 of 3,000,000 gives 255,000. The
        // amount is stored for every row, also where the standard below sets another price, so
        // both can be shown.
        const double computed = RoundHundredths(valueOr0(c->GetDouble("ZP")) * (0.01 * basicPrice));
        c->SetDouble("Computed_cena", computed);
        double price;
        // The first flag that is set decides. "S1" and "S3" keep the price already in "Cena"; "S2"
        // takes the part's percentage, so 255,000 with "Podil" 40 gives 102,000; "S4" is a missing
        // construction and costs 0. With none of them the computed price stands in full.
        if (c->GetBool("S1"))
            price = c->GetDouble("Cena");
        else if (c->GetBool("S2"))
            price = computed * c->GetByte("Podil") * 0.01;
        else if (c->GetBool("S3"))
            price = c->GetDouble("Cena");
        else if (c->GetBool("S4"))
            price = 0.0;
        else
            price = computed;
        // Writing the price back does no harm to entered prices, as "S1" and "S3" get their own
        // value again. Under the other standards a price typed here is replaced on the next run.
        c->SetDouble("Cena", price);
        addValue(total, price);
    }

    // 8. Adjusted shares and completion.
    bool partlyBuilt = false;
    // Collects percentage points, one construction after another. The sum is used only when some
    // construction is partly built; otherwise an exact 100 replaces it, because rounded shares may
    // add up to slightly more or less.
    double completion = 0.0;
    // A second pass is needed because a building's adjusted share is measured against the total of
    // all prices, which is complete only after the first loop.
    for (unsigned short i = 0; i < constructionCount; ++i) {
        TKaDataObject* c = methods::Row(constructions, i);
        if (!c)
            continue;
        double share;
        if (unitValuation) {
            total = 0.01;
            share = valueOr0(c->GetDouble("ZP"));
        } else {
            const double price = c->GetDouble("Cena");
            // The share of the construction in the adjusted total: 102,000 of 2,500,000 is 4.08.
            // With no total there is nothing to divide by and the share is 0, as it is for a row
            // without a price.
            share = total > 0.0 && !std::isnan(price) ? RoundHundredths(price / total * 100.0) : 0.0;
            c->SetDouble("UP", share);
        }
        const double built = c->GetDouble("Rozestavenost");
        if (std::fabs(built - 100.0) > 0.001)
            partlyBuilt = true;
        // A share of 4.08 built to 50 % adds 2.04 points to the completion. Four decimals are kept
        // so that many small shares do not lose precision.
        addValue(completion, RoundDecimals(built * share * 0.01, 4));
    }

    // 9. Completion rules; a completion entered by hand wins.
    if (!partlyBuilt || typStavby == 0)
        completion = 100.0;
    // This rule and the two below can only set the completion to 100. They may therefore change
    // places among themselves, but all of them have to stay ahead of the completion entered by
    // hand.
    if (input->GetBool("Is FullFuture"))
        completion = 100.0;
    // Without a total a building's shares are all 0 and the sum would say that nothing is built,
    // though there is just nothing to measure.
    if (std::isnan(total) || total == 0.0)
        completion = 100.0;
    // An estimate without a future state values the building as it stands, so partly built
    // constructions do not reduce it.
    if (!HasFutureState(review))
        completion = 100.0;
    if (input->GetBool("IsRozestManualne"))
        completion = input->GetDouble("Rozestavenost");
    // The completion used is stored back in the input. A value entered by hand returns unchanged;
    // otherwise this replaces the figure of the last run.
    input->SetDouble("Rozestavenost", completion);
    result->SetDouble("LD_Rozestavenost", completion);
    // The report speaks of a completion only below 100 %, and of the state
    // the object belongs to.
    result->SetBool("LD_Nedokonceno", completion < 100.0 - 0.005);
    result->SetBool("LD_Budouci", isFutureObject(method));

    // 10. Unit price and reproduction cost.
    double unitPrice = input->GetDouble("Jedn_cena");
    // Guards the division against an empty or tiny quantity. In that case the entered unit price
    // and the sum of the constructions stay as they are.
    if (quantity > 1.0) {
        // The unit price is rounded first and the total is computed again from it, so the two
        // agree in the report. A total of 2,500,000 for 430 m3 gives 5,814 per m3, and the total
        // becomes 2,500,020.
        unitPrice = RoundInt(total / quantity);
        total = RoundInt(unitPrice * quantity);
    }
    const double cost = total;

    // 11. Current and future reproduction cost.
    const double costNow = RoundInt(cost * completion * 0.01);
    result->SetDouble("LD_RCS", costNow);
    // The future cost is normally the full one. At a cost of 2,000,000 and a completion of 60 %
    // the current cost is 1,200,000 and the future one 2,000,000; with typStavby 2 both are
    // 1,200,000.
    result->SetDouble("LD_RCB", typStavby == 2 ? costNow : cost);
    result->SetDouble("LD_JCena", unitPrice);
    result->SetDouble("LD_JCS", unitPrice * completion * 0.01);

    // 12. Wear.
    double wear = 0.0;
    // The wear is taken as stored and is not computed here, so the depreciation has to be up to
    // date before the call. A missing object or a wear without value counts as 0 and leaves the
    // cost unreduced.
    if (TKaDataObject* depreciation = nested(input, "Opotrebeni")) {
        wear = valueOr0(depreciation->GetDouble("Opotrebeni"));
        result->SetWord("LD_Stari", depreciation->GetWord("Stari"));
        result->SetWord("LD_Dalsi zivotnost", depreciation->GetWord("Dalsi zivotnost"));
    }
    result->SetDouble("LD_Opotrebeni", wear);
    // Wear comes off first and completion second, each step with its own rounding. A cost of
    // 2,000,000 with a wear of 20 % gives 1,600,000, and 60 % of that is 960,000. The first figure
    // is kept because it is the future value below.
    const double beforeCompletion = RoundToStepHundredth((100.0 - wear) * cost * 0.01);
    const double value = RoundToStepHundredth(beforeCompletion * completion * 0.01);
    result->SetDouble("LD_VHS", value);
    // Follows the same rule as the future cost "LD_RCB", so that cost and value describe the same
    // state of the building.
    result->SetDouble("LD_VHB", typStavby == 2 ? value : beforeCompletion);

    // 13. The price and the record.
    const double price = RoundToStepUnit(value);
    record.Count = 4;
    record.Mask = MPR_JC | MPR_CC | MPR_OL | MPR_OP;
    // Written for this kind alone; in other cases the record keeps what the caller had in it.
    if (typStavby == 1)
        record.UnfinishedPercent = completion;
    record.TotalPrice = price;
    record.TotalPriceWithoutKP = price;
    // A unit reports no volume, so its quantity is 0, and its area is the sum of its rooms. A
    // building reports its volume here and its built-up area below.
    record.Quantity = unitValuation ? 0.0 : volume;
    record.FloorArea = areaTotal;
    record.UnitPrice = unitPrice;
    record.DepreciationRate = wear;
    return price;
}
