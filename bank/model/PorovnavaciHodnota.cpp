// The bank's market comparison method.
#include "bank/model/PorovnavaciHodnota.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZSupport.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"

namespace {

// Prices a property by comparison with sold or offered ones and keeps the data classes, choice
// tables and catalogue entry this needs. PrepareComparisonInput first gives the input its
// coefficient definitions and areas. CalcPorovTrh then hands input, estimate and result to
// CalculateMarketComparison, which writes unit prices back into the comparables, averages them and
// multiplies the average by the valued property's area. The input's list of definitions and each
// comparable's list of values are paired by position, so additions and deletions go through both.
// Classes, variant and store are set up during static start-up and released by
// ExitMarketComparisonModule.
const double kNaN = std::nan("");

// ---------------------------------------------------------------------------
// Item tables

DataItem DC_LEXIKON_DATA_items[] = {
    {"Kraj", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Okres", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"KU", DT_DWORD, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

DataItem DC_PLOCHA_ITEM_items[] = {
    {"Typ", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// One class serves two lists. In the comparison input an element defines a criterion; in a
// comparable the element at the same position holds the value and its reasoning for that
// criterion. "Id" and "Nazev" of the comparable's element are copies made by
// SyncComparableCoefficients.
DataItem DC_KOEFICIENT_ITEM_items[] = {
    {"Id", DT_STRING, 0, 0, 0, 1, "Označení koeficientu"},
    {"Nazev", DT_STRING, 0, 0, 0, 1, "Název kritéria"},
    {"Popis", DT_STRING, 0, 0, 0, 1, "Zdůvodnění hodnoty"},
    {"Hodnota", DT_DOUBLE, 0, 0, 0, 1, "Hodnota koeficientu"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// The price items form a chain: "Cena" divided by the area gives "JCena", and "JCena" times "KC"
// gives "UCena". Which of "Plocha", "Vymera" and "OP" is the divisor depends on the comparison
// kind of the input. The table takes just the addresses of other data classes, so it may refer to
// classes constructed later.
DataItem DC_POROV_TRH_ITEM_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Main foto", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Lokalita", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Podlazi", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Typ stavby", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Dispozice", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Zduvodneni KC", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Zastavena plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"OP", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"UCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Koeficienty", DT_LIST, &DC_KOEFICIENT_ITEM, 0, 0, 1, nullptr},
    {"Vaha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"KC", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Nemovitost", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Region", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Okres", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"KU", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Kód KU", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Typ nemovitosti", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Typ obchodu", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Zdroj ceny", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Box id", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Box name", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Relevance", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Foto 1", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Foto 2", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Foto 3", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Foto 4", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Foto 5", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Foto 6", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Kupni cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Obvykla cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"PP bytova", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"PP nebytova", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Pocet PP", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Pocet NP", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Pocet bytu", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Pocet nebytu", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Pocet garazi", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Is celkova rekonstrukce", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Is dilci rekonstrukce", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Dilci rekonstrukce", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Rok vystavby", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Rok rekonstrukce", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Rok dilci rekonstrukce", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Technicky stav", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Poloha v obci", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Okoli nemovitosti", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Vytapeni", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Pripojky", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Druh dopravy", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Ostatni stavby", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Rizika", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Poznamky", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Datum zaznamu", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Vyber", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"KU txt", DT_STRING, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// The found comparables in "Seznam" have the same class as those in a comparison input, so an
// element has the same items in both lists.
DataItem DC_POROV_TRH_SEARCH_items[] = {
    {"Typ nemovitosti", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Typ vyhledavani", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Typ obdobi", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Region", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Okres", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"KU", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Ulice", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CP", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CO", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Vzdalenost", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Druh nemovitosti", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Konstrukce", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Stav", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"UPlocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"ZPlocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"PPlocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Pocet", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Pripojky", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Seznam", DT_LIST, &DC_POROV_TRH_ITEM, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// Holds entered and computed values side by side. "VK1", "VK2" and "Porovnavaci hodnota" are
// written by the calculation; "JCena" is written too unless the valuer states the unit price. For
// a comparison in words "Porovnavaci hodnota" is itself the entered figure, so it must survive
// until it is read back.
DataItem DC_POROVNAVACI_TRH_items[] = {
    {"Lokalita", DT_STRING, 0, 0, 0, 1, nullptr},
    {"RTFPopis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Dispozice", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Podlazi", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Typ stavby", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Is indexova metoda", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Plochy automaticky", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Typ srovnani", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Zastavena plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"OP", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Koeficienty", DT_LIST, &DC_KOEFICIENT_ITEM, 0, 0, 1, nullptr},
    {"Seznam", DT_LIST, &DC_POROV_TRH_ITEM, 0, 0, 1, nullptr},
    {"VK1", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"VK2", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Zduvodneni", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Porovnavaci hodnota", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"IsFuture", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IsJCenaManual", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// Filled by each calculation. "Vymera" is the area the value was computed from, whatever its kind,
// and not-a-number when no area was used. At most one of the four flags is set; land sets none of
// them.
DataItem DC_POROVNAVACI_TRH_V_items[] = {
    {"Vymera", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Prum_jedn_cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is porovnani UP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is porovnani OP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is slovne", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is slovne JC", DT_BOOL, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

}  // namespace

// ---------------------------------------------------------------------------
// Default hooks

void DC_KOEFICIENT_ITEM_Defaults(TKaDataClassObject* o) { o->SetDouble("Hodnota", 1.0); }

void DC_POROV_TRH_ITEM_Defaults(TKaDataClassObject* o)
{
    // Numbers, codes and bit sets start at 0: an unset code would show as an
    // unknown choice and an unset bit set with every box ticked.
    for (const char* item : {"Plocha", "Zastavena plocha", "Vymera", "OP", "Cena", "JCena", "UCena", "Kupni cena",
                             "Obvykla cena", "PP bytova", "PP nebytova"})
        o->SetDouble(item, 0.0);
    // These have to be set as DWORD items, apart from the BYTE codes and WORD years below, to
    // match the types in the item table.
    for (const char* item : {"Obec", "KU", "Kód KU", "Typ nemovitosti", "Typ obchodu", "Zdroj ceny", "Box id",
                             "Relevance", "Pocet PP", "Pocet NP", "Pocet bytu", "Pocet nebytu", "Pocet garazi",
                             "Dilci rekonstrukce", "Technicky stav", "Poloha v obci", "Okoli nemovitosti", "Vytapeni",
                             "Pripojky", "Druh dopravy", "Ostatni stavby", "Rizika"})
        o->SetDword(item, 0);
    o->SetByte("Region", 0);
    o->SetByte("Okres", 0);
    for (const char* item : {"Rok vystavby", "Rok rekonstrukce", "Rok dilci rekonstrukce"})
        o->SetWord(item, 0);
    o->SetBool("Is celkova rekonstrukce", false);
    o->SetBool("Is dilci rekonstrukce", false);
    // One is the neutral weight and, for "KC", the neutral multiplier: a comparable without
    // adjustments has an adjusted unit price equal to its plain one.
    o->SetDouble("Vaha", 1.0);
    o->SetDouble("KC", 1.0);
    // The address is a nested object, so it is made here rather than set like the plain items.
    o->CreateDataObject("Nemovitost");
}

void DC_POROV_TRH_SEARCH_Defaults(TKaDataClassObject*) {}

void DC_POROVNAVACI_TRH_Defaults(TKaDataClassObject* o)
{
    // While this stays true, PrepareComparisonInput overwrites the areas with those of the
    // estimate's cost objects; areas typed by hand last only after it is cleared.
    o->SetBool("Plochy automaticky", true);
    o->SetByte("Typ srovnani", POROV_PLOCHA);
    // Not-a-number means that no variation has been computed. The calculation writes each of the
    // two only when its average is above zero.
    o->SetDouble("VK1", kNaN);
    o->SetDouble("VK2", kNaN);
}

void DC_POROVNAVACI_TRH_V_Defaults(TKaDataClassObject*) {}

// ---------------------------------------------------------------------------
// The classes, registered in this order at start-up

TKaDataClass DC_LEXIKON_DATA("DC_LEXIKON_DATA", 0, DC_LEXIKON_DATA_items, 0, nullptr, nullptr);
TKaDataClass DC_PLOCHA_ITEM("DC_PLOCHA_ITEM", 0, DC_PLOCHA_ITEM_items, 0, nullptr, nullptr);
TKaDataClass DC_KOEFICIENT_ITEM("DC_KOEFICIENT_ITEM", 0, DC_KOEFICIENT_ITEM_items, 0, DC_KOEFICIENT_ITEM_Defaults,
                                nullptr);
TKaDataClass DC_POROV_TRH_ITEM("DC_POROV_TRH_ITEM", 0, DC_POROV_TRH_ITEM_items, 0, DC_POROV_TRH_ITEM_Defaults,
                               nullptr);
TKaDataClass DC_POROV_TRH_SEARCH("DC_POROV_TRH_SEARCH", 0, DC_POROV_TRH_SEARCH_items, 0,
                                 DC_POROV_TRH_SEARCH_Defaults, nullptr);
TKaDataClass DC_POROVNAVACI_TRH("DC_POROVNAVACI_TRH", 0, DC_POROVNAVACI_TRH_items, 0, DC_POROVNAVACI_TRH_Defaults,
                                nullptr);
TKaDataClass DC_POROVNAVACI_TRH_V("DC_POROVNAVACI_TRH_V", 0, DC_POROVNAVACI_TRH_V_items, 0,
                                  DC_POROVNAVACI_TRH_V_Defaults, nullptr);

// The order matters to both users of this list: start-up registers from front to back and
// shut-down unregisters from back to front. A class used inside another, such as
// DC_KOEFICIENT_ITEM in DC_POROV_TRH_ITEM, comes before it.
const std::vector<TKaDataClass*>& MarketComparisonDataClasses()
{
    static const std::vector<TKaDataClass*> classes = {&DC_LEXIKON_DATA,     &DC_PLOCHA_ITEM,
                                                       &DC_KOEFICIENT_ITEM,  &DC_POROV_TRH_ITEM,
                                                       &DC_POROV_TRH_SEARCH, &DC_POROVNAVACI_TRH,
                                                       &DC_POROVNAVACI_TRH_V};
    return classes;
}

// ---------------------------------------------------------------------------
// Code tables

namespace {

// Comparison by land area is not offered: POROV_VYMERA is set by CalculateMarketComparison itself
// when the estimate is of land.
const SelItem kKinds[] = {
    {POROV_PLOCHA, "na základě užitné plochy", nullptr, 0},
    {POROV_OP, "na základě obestavěného prostoru", nullptr, 0},
    {POROV_SLOVNE, "pouze slovně", nullptr, 0},
    {POROV_SLOVNE_JC, "pouze slovně na základě jednotkové ceny", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// The key identifies an entry, not its place: 6 stands before 5, and the last choice is 50. An
// index into this table must not be stored as a code.
const SelItem kPropertyKinds[] = {
    {0, "Rodinný dům", nullptr, 0},         {1, "Objekt individuální rekreace", nullptr, 0},
    {2, "Garáž", nullptr, 0},               {3, "Bytová jednotka", nullptr, 0},
    {4, "Nebytová jednotka", nullptr, 0},   {6, "Bytový dům", nullptr, 0},
    {5, "Pozemky", nullptr, 0},             {50, "Ostatní", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

const SelItem kDeals[] = {
    {0, "prodej", nullptr, 0}, {1, "nájem", nullptr, 0}, {2, "dražba", nullptr, 0},
    {3, "nabídka", nullptr, 0}, {SEL_END, nullptr, nullptr, 0},
};

const SelItem kSources[] = {
    {0, "kupní smlouva", nullptr, 0}, {1, "realitní inzerce", nullptr, 0}, {SEL_END, nullptr, nullptr, 0},
};

const SelItem kStates[] = {
    {0, "novostavba (do 5 let stáří)", nullptr, 0},
    {1, "výborně udržovaná", nullptr, 0},
    {2, "dobře udržovaná", nullptr, 0},
    {3, "neudržovaná - k částečné rekonstrukci", nullptr, 0},
    {4, "k celkové rekonstrukci", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// The tens digit of a code is its group and the units digit the place in it: 23 is the third entry
// of the second group. Headings and group ends are entries of the array too, without a code of
// their own, so a position in the array says nothing about the code.
const SelItem kPositions[] = {
    {SEL_GROUP, "úzké centrum", nullptr, 0},
    {11, "úzké centrum - historická část", nullptr, 0},
    {12, "úzké centrum - jiný typ zástavby", nullptr, 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "širší centrum", nullptr, 0},
    {21, "širší centrum - bytové domy zděné", nullptr, 0},
    {22, "širší centrum - sidlištní zástavba", nullptr, 0},
    {23, "širší centrum - zástavba RD", nullptr, 0},
    {24, "širší centrum - smíšená zástavba", nullptr, 0},
    {25, "širší centrum - ostatní", nullptr, 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "okrajová část", nullptr, 0},
    {31, "okrajová část - bytové domy zděné", nullptr, 0},
    {32, "okrajová část - sidlištní zástavba", nullptr, 0},
    {33, "okrajová část - zástavba RD", nullptr, 0},
    {34, "okrajová část - smíšená zástavba", nullptr, 0},
    {35, "okrajová část - ostatní", nullptr, 0},
    {36, "okrajová část - samota", nullptr, 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// The fuels repeat under two headings with different keys: "plyn" is 2 under the central systems
// and 5 under the local ones. The text alone therefore does not identify a choice; the key does.
const SelItem kHeating[] = {
    {1, "dálkové (zdroj mimo budovu)", nullptr, 0},
    {SEL_GROUP, "ústřední / etážové", nullptr, 0},
    {2, "plyn", nullptr, 0},
    {3, "elektřina", nullptr, 0},
    {4, "tuhá paliva", nullptr, 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "lokální", nullptr, 0},
    {5, "plyn", nullptr, 0},
    {6, "elektřina", nullptr, 0},
    {7, "tuhá paliva", nullptr, 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

const SelItem kSurroundings[] = {
    {1, "bytová zóna", nullptr, 0}, {2, "nákupní zóna", nullptr, 0}, {3, "průmyslová zóna", nullptr, 0},
    {4, "ostatní", nullptr, 0},     {SEL_END, nullptr, nullptr, 0},
};

// The entries of these bit tables have no keys, so an entry is known only by its position.
// Inserting or reordering texts would change what stored bit sets mean; a new text belongs at the
// end. There is no end entry either, which is why the accessors also return a count.
const char* const kPartialBits[] = {"střecha", "fasáda, zateplení", "okna, dveře", "rekonstrukce v intriéru domu"};
const char* const kTransportBits[] = {"MHD", "železnice", "autobus", "dálnice/silnice I. tř",
                                      "silnice II., III. tř."};
const char* const kConnectionBits[] = {"voda", "kanalizace", "plyn", "elektro", "telefon", "zpevněný příjezd"};
const char* const kOtherBits[] = {
    "bazén nad 10 m2 užit. plochy",
    "objekt do 20 m2 užit. plochy (vedl. stavby - kolna, dílna, pracovna, apod.)",
    "objekt nad 20 m2 užit. plochy (vedl. stavby - kolna, dílna, pracovna, apod.)",
    "atraktivní parková úprava",
    "ostatní, jiné",
};
const char* const kRiskBits[] = {
    "záplavová oblast",
    "zánik stavby",
    "riziko přístupu",
    "věcná břemena",
    "evidence v KN",
    "hluk / vibrace (doprava, výroba, jiné zdroje)",
    "znečištění (voda, obzduší, půda, jiné zdroje)",
    "ostatní přírodní rizika (radon, zápach, hmyz, vítr, jiné zdroje)",
    "sociální riziko (soc. vyloučená lokalita, negativní vliv sousedství, kriminalita, vandalismus)",
    "stavba na cizím pozemku",
    "ostatní rizika",
};

// Takes the array by reference so that its length is deduced from the type: kPartialBits gives 4
// and kRiskBits 11, and the count follows when a text is added. A plain pointer would not match
// this template.
template <std::size_t N>
const char* const* bitTable(const char* const (&table)[N], std::size_t& count)
{
    count = N;
    return table;
}

}  // namespace

const SelItem* ComparisonKindChoices() { return kKinds; }

// Reads the stored kind in a form the calculation can branch on. A missing input counts as 0, and
// a byte at or above POROV_KIND_COUNT, as in a damaged or unset item, becomes POROV_PLOCHA.
unsigned char ComparisonKind(TKaDataObject* input)
{
    const unsigned char kind = input ? input->GetByte("Typ srovnani") : 0;
    return kind < POROV_KIND_COUNT ? kind : static_cast<unsigned char>(POROV_PLOCHA);
}

const SelItem* ComparablePropertyKinds() { return kPropertyKinds; }
const SelItem* ComparableDealKinds() { return kDeals; }
const SelItem* ComparablePriceSources() { return kSources; }
const SelItem* ComparableTechnicalStates() { return kStates; }
const SelItem* ComparablePositions() { return kPositions; }
const SelItem* ComparableHeating() { return kHeating; }
const SelItem* ComparableSurroundings() { return kSurroundings; }
const char* const* ComparablePartialReconstructionBits(std::size_t& count) { return bitTable(kPartialBits, count); }
const char* const* ComparableTransportBits(std::size_t& count) { return bitTable(kTransportBits, count); }
const char* const* ComparableConnectionBits(std::size_t& count) { return bitTable(kConnectionBits, count); }
const char* const* ComparableOtherStructureBits(std::size_t& count) { return bitTable(kOtherBits, count); }
const char* const* ComparableRiskBits(std::size_t& count) { return bitTable(kRiskBits, count); }

// ---------------------------------------------------------------------------
// Coefficients

namespace {

// Gives null for a missing list, an index past the end or an element that is not a data object.
// Callers can so loop over a list and skip what they cannot use, but they have to test the result.
TKaDataObject* element(TKaList* list, unsigned short i)
{
    return list && i < list->GetSize() ? dynamic_cast<TKaDataObject*>(list->GetItem(i)) : nullptr;
}

// Numbers run from 1, so the definition at index 0 is "K1". The largest 32-bit number needs 11
// characters and the end mark, which fits the buffer.
TKaString coefficientId(unsigned n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "K%u", n);
    return TKaString(buf);
}

}  // namespace

// Multiplies the values of one comparable. A value that is not a number counts as 1, so 1.10, an
// empty one and 0.90 give 0.99; no values at all give 1. The product is only returned: the
// calculation reads the stored "KC", so a changed coefficient takes effect once the caller has
// written the product there.
double ComparableTotalCoefficient(TKaDataObject* comparable)
{
    double kc = 1.0;
    TKaList* values = comparable ? comparable->GetList("Koeficienty") : nullptr;
    for (unsigned short i = 0; values && i < values->GetSize(); ++i)
        if (TKaDataObject* v = element(values, i)) {
            const double h = v->GetDouble("Hodnota");
            if (!std::isnan(h))
                kc *= h;
        }
    return kc;
}

// Makes a comparable's values match the definitions in number, identifier and name, leaving
// "Hodnota" and "Popis" as they are. Matching is by position alone, so after a definition has gone
// from the middle, the value at that index must be removed before this is called. Nothing happens
// when either list is missing.
void SyncComparableCoefficients(TKaDataObject* input, TKaDataObject* comparable)
{
    TKaList* defs = input ? input->GetList("Koeficienty") : nullptr;
    TKaList* values = comparable ? comparable->GetList("Koeficienty") : nullptr;
    if (!defs || !values)
        return;
    // The surplus is taken from the end, which keeps the earlier pairs in place. Extract only
    // takes the element out of the list, so it is deleted here.
    while (values->GetSize() > defs->GetSize())
        delete values->Extract(static_cast<unsigned short>(values->GetSize() - 1));
    // The default hook of the class sets a new value to 1, which leaves the product of the
    // coefficients unchanged.
    while (values->GetSize() < defs->GetSize())
        values->Insert(new TKaDataClassObject(&DC_KOEFICIENT_ITEM));
    for (unsigned short i = 0; i < defs->GetSize(); ++i) {
        TKaDataObject* d = element(defs, i);
        TKaDataObject* v = element(values, i);
        if (!d || !v)
            continue;
        v->SetString("Id", d->GetString("Id"));
        v->SetString("Nazev", d->GetString("Nazev"));
    }
}

// Appends a definition and extends every comparable by a matching value. Returns false, with
// nothing changed, when the input has no list or already has kMaxComparisonCoefficients
// definitions. "KC" needs no new computation here because the added values are neutral.
bool AddComparisonCoefficient(TKaDataObject* input, const TKaString& name)
{
    TKaList* defs = input ? input->GetList("Koeficienty") : nullptr;
    if (!defs || defs->GetSize() >= kMaxComparisonCoefficients)
        return false;
    auto* def = new TKaDataClassObject(&DC_KOEFICIENT_ITEM);
    // The size is read before the insertion, hence the added one: with seven definitions present
    // the new one is "K8".
    def->SetString("Id", coefficientId(defs->GetSize() + 1u));
    def->SetString("Nazev", name);
    defs->Insert(def);
    TKaList* rows = input->GetList("Seznam");
    for (unsigned short i = 0; rows && i < rows->GetSize(); ++i)
        SyncComparableCoefficients(input, element(rows, i));
    return true;
}

// Removes one definition, closes the gap in the numbering and drops the matching value from every
// comparable. With K1, K2 and K3, deleting index 1 turns K3 into K2, and each comparable's third
// value moves to second place with it. The stored "KC" is not recomputed here, so the caller has
// to renew it from ComparableTotalCoefficient.
bool DeleteComparisonCoefficient(TKaDataObject* input, unsigned short index)
{
    TKaList* defs = input ? input->GetList("Koeficienty") : nullptr;
    if (!defs || index >= defs->GetSize())
        return false;
    delete defs->Extract(index);
    for (unsigned short i = 0; i < defs->GetSize(); ++i)
        if (TKaDataObject* d = element(defs, i))
            d->SetString("Id", coefficientId(i + 1u));
    TKaList* rows = input->GetList("Seznam");
    for (unsigned short r = 0; rows && r < rows->GetSize(); ++r) {
        TKaDataObject* row = element(rows, r);
        TKaList* values = row ? row->GetList("Koeficienty") : nullptr;
        // Must come before the synchronising call. That call trims from the end, so it would
        // otherwise drop the last value and leave the deleted criterion's number under the next
        // criterion's name. The index test covers a comparable with fewer values than definitions.
        if (values && index < values->GetSize())
            delete values->Extract(index);
        SyncComparableCoefficients(input, row);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The methodology

namespace {

// Made by the first buildVariant and kept from then on, even when the catalogue is cleared, so
// pointers to it stay valid. Null before that first call.
TKaMVariant* g_variant = nullptr;
// The maker of the method's page, supplied from outside so that the calculation does not depend on
// the user interface. Null until one is set.
TKaVariantFrameFactory g_frameCreator = nullptr;

// May be called repeatedly. The first call makes the variant; later ones search the catalogue for
// that very pointer and add it only when it is absent, so it is not entered twice.
void buildVariant()
{
    if (!g_variant) {
        g_variant = new TKaMVariant("POROVNAVACI_HODNOTA_VAR", kComparisonKind, 202, "Porovnávací metoda",
                                    "Porovnávací metoda tržního oceňování", "QZ Porovnávací metoda", 2,
                                    &DC_POROVNAVACI_TRH, &DC_POROVNAVACI_TRH_V, CheckPorovTrh, CreatePorovTrhFrame,
                                    CalcPorovTrh, 0, 0);
        return;
    }
    // The catalogue was cleared: the kept variant registers again.
    bool registered = false;
    for (TKaMVariant* v : TKaRegReviewHierarchy::Instance().Variants)
        registered = registered || v == g_variant;
    if (!registered)
        TKaRegReviewHierarchy::Instance().AddVariant(g_variant);
}

}  // namespace

// Returns the same object until the catalogue's generation number changes, then makes a new one
// around the kept variant. A caller should ask again after the catalogue was cleared instead of
// holding on to an earlier pointer. The variant is registered before the methodology that lists it
// is made.
TKaMMethod* GetPorovnavaciMethodology()
{
    static TKaMMethod* methodology = nullptr;
    static unsigned generation = 0;
    if (methodology && generation == TKaRegReviewHierarchy::Generation())
        return methodology;
    buildVariant();
    methodology = new TKaMMethod("Porovnávací hodnota", 1,
                                 "Porovnávací hodnota je zprůměrování cen několika realizovaných prodejů.");
    methodology->Variants.push_back(g_variant);
    generation = TKaRegReviewHierarchy::Generation();
    return methodology;
}

TKaMVariant* PorovTrhVariant() { return g_variant; }

int CheckPorovTrh(TKaMethod*, TKaConsistList&) { return 0; }

// Returns the creator that was set before, so a caller can put it back afterwards. Null is
// accepted and means no page.
TKaVariantFrameFactory SetPorovTrhFrameCreator(TKaVariantFrameFactory creator)
{
    TKaVariantFrameFactory previous = g_frameCreator;
    g_frameCreator = creator;
    return previous;
}

// Without a creator the result is null, as in a program run without pages, and the caller has to
// expect that.
TFrame* CreatePorovTrhFrame(TKaMethod* method, TKaForm* owner)
{
    return g_frameCreator ? g_frameCreator(method, owner) : nullptr;
}

// ---------------------------------------------------------------------------
// The calculation

double CalculateMarketComparison(TKaDataObject* input, TKaDataObject* estimate, TKaDataObject* result)
{
    // Without an input nothing is written, neither to the result nor to the estimate.
    if (!input)
        return 0.0;
    // 1. Land always compares by land area, a flat or a non-residential
    //    unit by usable floor area.
    if (estimate) {
        // This overrides the stored choice, a comparison in words included: a flat saved as
        // POROV_SLOVNE is computed by floor area from here on. Other kinds of property keep what
        // the valuer chose.
        const unsigned char kind = PropertyKindOfType(estimate->GetWord("Typ nemovitosti"));
        if (kind == 2)
            input->SetByte("Typ srovnani", POROV_VYMERA);
        else if (kind == 1)
            input->SetByte("Typ srovnani", POROV_PLOCHA);
    }
    // Read only after the override above, since the divisor, the unit price and the branch of the
    // switch all depend on it.
    const unsigned char kind = ComparisonKind(input);
    const char* areaItem = kind == POROV_PLOCHA ? "Plocha" : kind == POROV_VYMERA ? "Vymera" : "OP";

    // 2. Unit prices of the comparables with an area.
    TKaList* rows = input->GetList("Seznam");
    const unsigned short count = rows ? rows->GetSize() : 0;
    double sumJ = 0.0, sumU = 0.0;
    // Counts the comparables that entered the sums, which can be fewer than the list holds;
    // dividing by the list's size would pull the averages down.
    unsigned n = 0;
    for (unsigned short i = 0; i < count; ++i) {
        TKaDataObject* row = element(rows, i);
        if (!row)
            continue;
        const double area = row->GetDouble(areaItem);
        // A limit of one, rather than zero, also keeps out tiny areas that would give enormous
        // unit prices. Such a comparable enters neither the sums nor the count.
        if (std::isnan(area) || std::fabs(area) < 1.0)
            continue;  // no area to divide by: keeps its stored prices
        // The adjusted price starts from the rounded unit price, so the stored figures can be
        // checked by hand. A price of 3,000,000 for 70 gives 42,857; with a "KC" of 0.95 that is
        // 40,714.15, stored as 40,714.
        const double j = RoundInt(row->GetDouble("Cena") / area);
        const double u = RoundInt(j * row->GetDouble("KC"));
        row->SetDouble("JCena", j);
        row->SetDouble("UCena", u);
        sumJ += j;
        sumU += u;
        ++n;
    }
    // 3. and 4. The averages.
    const double avgJ = n ? RoundInt(sumJ / n) : 0.0;
    // The average is rounded to a whole number again: 40,714 and 43,000 give 41,857. Without a
    // usable comparable it is 0, which also keeps the divisions by the average below from running.
    const double avgU = n ? RoundInt(sumU / n) : 0.0;
    if (result)
        result->SetDouble("Prum_jedn_cena", avgU);

    // 5. and 6. Coefficients of variation over every comparable.
    double sj = 0.0, su = 0.0;
    // Two counts are needed because a comparable may have one of the prices and lack the other; a
    // price that is not a number is left out of its own sum only.
    unsigned ci = 0, cl = 0;
    for (unsigned short i = 0; i < count; ++i) {
        TKaDataObject* row = element(rows, i);
        if (!row)
            continue;
        const double j = row->GetDouble("JCena");
        const double u = row->GetDouble("UCena");
        if (!std::isnan(j)) {
            sj += (avgJ - j) * (avgJ - j);
            ++ci;
        }
        if (!std::isnan(u)) {
            su += (avgU - u) * (avgU - u);
            ++cl;
        }
    }
    // The squared differences are divided by the full count, not by one less. Prices of 40,000 and
    // 44,000 have the average 42,000 and the deviation 2,000, which is a variation of 4.76 per
    // cent. With no price the deviation is not a number.
    const double devJ = ci ? std::sqrt(sj / ci) : kNaN;
    const double devU = cl ? std::sqrt(su / cl) : kNaN;
    // Guards the division. When the average is zero the input keeps the variation it had before.
    if (avgJ > 0)
        input->SetDouble("VK1", RoundHundredths(devJ / avgJ * 100.0));
    if (avgU > 0)
        input->SetDouble("VK2", RoundHundredths(devU / avgU * 100.0));

    // 7. The unit price.
    double unitPrice;
    // A unit price stated by the valuer is used as it is and not overwritten. Otherwise the
    // average is also written to "JCena", so the input shows the price the value was made with.
    if (input->GetBool("IsJCenaManual") || kind == POROV_SLOVNE_JC) {
        unitPrice = input->GetDouble("JCena");
    } else {
        unitPrice = avgU;
        input->SetDouble("JCena", avgU);
    }

    // 8. and 9. The value by kind.
    if (result)
        for (const char* flag : {"Is porovnani UP", "Is porovnani OP", "Is slovne", "Is slovne JC"})
            result->SetBool(flag, false);
    // Stays not-a-number in the branch that uses no area, and goes into the result that way
    // instead of as a misleading zero.
    double area = kNaN;
    double value = 0.0;
    // Null means that no flag is set. The land branch leaves it so, which is how a reader of the
    // result can tell land from the other kinds.
    const char* flag = nullptr;
    switch (kind) {
    case POROV_PLOCHA:
        // The area is rounded before the multiplication, so the value agrees with the two decimals
        // kept in the result. With a unit price of 41,857 and an area of 68.456, the area becomes
        // 68.46 and the value 2,865,530.
        area = RoundDecimals(input->GetDouble("Plocha"), 2);
        value = RoundDecimals(unitPrice * area, 0);
        flag = "Is porovnani UP";
        break;
    case POROV_OP:
        area = RoundDecimals(input->GetDouble("OP"), 2);
        value = RoundDecimals(unitPrice * area, 0);
        flag = "Is porovnani OP";
        break;
    case POROV_VYMERA:
        area = RoundDecimals(input->GetDouble("Vymera"), 2);
        value = RoundDecimals(unitPrice * area, 0);
        break;
    case POROV_SLOVNE:
        // A comparison in words has no unit price, so the average stored in step 7 is cleared
        // again. The value is the one the valuer entered; step 10 writes the same number back.
        input->SetDouble("JCena", kNaN);
        value = input->GetDouble("Porovnavaci hodnota");
        flag = "Is slovne";
        break;
    default:  // POROV_SLOVNE_JC
        // Step 7 left "JCena" alone for this kind, so the value comes from the stated unit price
        // and the usable floor area, not from the average of the comparables.
        area = RoundDecimals(input->GetDouble("Plocha"), 2);
        value = RoundDecimals(input->GetDouble("JCena") * area, 0);
        flag = "Is slovne JC";
        break;
    }
    // The four flags were cleared before the switch, so a result record used again does not keep
    // the flag of an earlier kind.
    if (result) {
        result->SetDouble("Vymera", area);
        if (flag)
            result->SetBool(flag, true);
    }
    // 10. and 11. The value, also into the recapitulation of the present or
    //     of the future state.
    input->SetDouble("Porovnavaci hodnota", value);
    if (estimate && estimate->GetDataObject("Rekapitulace")) {
        // Only the low byte holds the state. Codes 2, 4 and 5 send the value to the future state,
        // the others to the present one.
        const unsigned code = estimate->GetDword("Typ stavby") & 0xFFu;
        const bool future = code == 2 || code == 4 || code == 5;
        const double rounded = RoundToStepThousand(value);
        // Both items are written each time, one of them as not-a-number. If only the valid one
        // were set, changing the state would leave the old value standing in the other. The
        // recapitulation gets the value in thousands, while the input and the result keep it
        // unrounded to thousands.
        estimate->SetDouble("Rekapitulace.Porovnávací hodnota", future ? kNaN : rounded);
        estimate->SetDouble("Rekapitulace.Porovnávací hodnota budoucí", future ? rounded : kNaN);
    }
    // 12.
    if (result)
        result->SetDouble("Cena", value);
    return value;
}

// The calculation function the variant is registered with. Of the method it uses the input and,
// through its review, the estimate. Without a review the estimate is null, so the stored kind is
// not overridden and no recapitulation is written. The price record is left untouched; the value
// is returned.
double CalcPorovTrh(TKaMethod* method, MethodPriceResult&, TKaDataObject* result)
{
    if (!method)
        return 0.0;
    TKaDataObject* input = method->GetInputData();
    TKaDataObject* estimate = nullptr;
    if (TKaReview* review = method->GetReview())
        estimate = review->GetReviewData();
    // Owns the stand-alone result record until the function returns. A caller that passes no
    // record still gets the changes in the input and the estimate.
    std::unique_ptr<TKaDataClassObject> scratch;
    if (!result) {
        scratch = std::make_unique<TKaDataClassObject>(&DC_POROVNAVACI_TRH_V);
        result = scratch.get();
    }
    return CalculateMarketComparison(input, estimate, result);
}

// ---------------------------------------------------------------------------
// The input the estimate gives the method

namespace {

// The identifiers in these default tables run from K1 without a gap, the same form coefficientId
// gives, so a coefficient added later continues the series: after these seven comes K8.
const TPorovCoefficientDef kFlatCoefficients[] = {
    {"K1", "Zdroj nabídky"}, {"K2", "Velikost"}, {"K3", "Lokalita"}, {"K4", "Typ stavby"},
    {"K5", "Stáří"},         {"K6", "Garáž"},    {"K7", "Vybavení"},
};
const TPorovCoefficientDef kLandCoefficients[] = {
    {"K1", "Lokalita"}, {"K2", "Velikost"}, {"K3", "Tvar pozemku"}, {"K4", "Inženýrské sítě"}, {"K5", "Zdroj nabídky"},
};
const TPorovCoefficientDef kBuildingCoefficients[] = {
    {"K1", "Zdroj ceny"},    {"K2", "Velikosti objektu"}, {"K3", "Poloha"},
    {"K4", "Provedení a vybavení"}, {"K5", "Celkový stav"}, {"K6", "Vliv pozemku"},
    {"K7", "Úvaha zpracovatele ocenění"},
};

// Reads a number only when the path exists with the double type. The return value has to be
// tested: on false, `value` may be unchanged or may hold not-a-number, and adding that to a sum
// would spoil the whole sum.
bool doubleValue(TKaDataObject* data, const char* path, double& value)
{
    if (!data || data->TestData(path) != DT_DOUBLE)
        return false;
    value = data->GetDouble(path);
    return !std::isnan(value);
}

}  // namespace

// The group is the property type divided by ten, so type 105 belongs to group 10. Groups 10 and 11
// get the flat table, 13 and 14 the land table, and any other number the building table, so there
// is a table and a count for every group. The tables are static and must not be freed.
const TPorovCoefficientDef* DefaultComparisonCoefficients(unsigned char group, int& count)
{
    if (group == 10 || group == 11) {
        count = static_cast<int>(std::size(kFlatCoefficients));
        return kFlatCoefficients;
    }
    if (group == 13 || group == 14) {
        count = static_cast<int>(std::size(kLandCoefficients));
        return kLandCoefficients;
    }
    count = static_cast<int>(std::size(kBuildingCoefficients));
    return kBuildingCoefficients;
}

// Adds up the areas of the cost objects in the given list and writes them to the input. It reads
// figures that pricing those objects settles, so it has to run after they are priced. The sums are
// written even when they are zero, for example when the list is null, replacing what the input
// held.
void TakeComparisonAreas(TKaReview* review, TKaList* objects, TKaDataObject* input)
{
    if (!input || !review || !review->GetReviewData())
        return;
    TKaDataObject* data = review->GetReviewData();
    const unsigned group = data->GetWord("Typ nemovitosti") / 10u;
    double floor = 0.0, built = 0.0, volume = 0.0;
    for (unsigned short i = 0; objects && i < objects->GetSize(); ++i) {
        auto* object = dynamic_cast<TKaObject*>(objects->GetItem(i));
        // Objects of other sections do not count. Requiring exactly one method also ensures that
        // method 0 exists before its input is read.
        if (!object || !object->IsOfGroup("SG_OBJEKTY") || object->GetMethodCount() != 1)
            continue;
        TKaDataObject* m = object->GetMethod(0)->GetInputData();
        double v = 0.0;
        // For flats and non-residential units only the counted floor area is taken; built-up area
        // and volume stay zero. For other property the three totals are added separately, so a
        // missing one does not hold back the others.
        if (group == 10 || group == 11) {
            if (doubleValue(m, "Zapocitatelna plocha", v))
                floor += v;
        } else {
            if (doubleValue(m, "AdditionalQZ.ZP celkem", v))
                built += v;
            if (doubleValue(m, "AdditionalQZ.OP celkem", v))
                volume += v;
            if (doubleValue(m, "AdditionalQZ.UP celkem", v))
                floor += v;
        }
    }
    SetDoubleIfDiffers(input, "Plocha", floor);
    SetDoubleIfDiffers(input, "Zastavena plocha", built);
    SetDoubleIfDiffers(input, "OP", volume);
    TKaDataObject* land =
        data->TestData("Ocenění pozemku") == DT_DATA_OBJECT ? data->GetDataObject("Ocenění pozemku") : nullptr;
    // An estimate without a land valuation leaves the valuer's land area.
    if (land && !land->IsDataEmptyObject())
        SetDoubleIfDiffers(input, "Vymera", data->GetDouble("Ocenění pozemku.Výměra celkem"));
}

// Brings the input in line with the estimate before it is priced. It does nothing unless the input
// has a list of coefficients. Default definitions are put in only while that list is empty, so the
// valuer's own set survives repeated runs; if all are deleted, the next run brings the defaults
// back.
void PrepareComparisonInput(TKaReview* review, TKaDataObject* input)
{
    TKaDataObject* data = review ? review->GetReviewData() : nullptr;
    if (!input || !data || input->TestData("Koeficienty") != DT_LIST)
        return;
    TKaList* defs = input->GetList("Koeficienty");
    TKaList* rows = input->GetList("Seznam");
    if (defs && defs->GetSize() == 0) {
        int count = 0;
        const TPorovCoefficientDef* table =
            DefaultComparisonCoefficients(static_cast<unsigned char>(data->GetWord("Typ nemovitosti") / 10u), count);
        for (unsigned short r = 0; rows && r < rows->GetSize(); ++r) {
            TKaDataObject* row = element(rows, r);
            if (!row)
                continue;
            // Values left from earlier definitions would otherwise be paired by position with the
            // new defaults and multiply under the wrong names.
            if (TKaList* values = row->GetList("Koeficienty"); values && values->GetSize() > 0)
                values->Clear();
            // With the values gone the total coefficient is 1, and the adjusted price has to equal
            // the plain one. A comparable without a plain price keeps its adjusted one.
            SetDoubleIfDiffers(row, "KC", 1.0);
            const double j = row->GetDouble("JCena");
            if (!std::isnan(j))
                SetDoubleIfDiffers(row, "UCena", j);
        }
        for (int i = 0; i < count && i < kMaxComparisonCoefficients; ++i) {
            auto* def = new TKaDataClassObject(&DC_KOEFICIENT_ITEM);
            def->SetString("Id", table[i].Id);
            def->SetString("Nazev", table[i].Name);
            defs->Insert(def);
        }
        // Runs after all definitions are in, so each comparable gets its full set of neutral
        // values in one pass.
        for (unsigned short r = 0; rows && r < rows->GetSize(); ++r)
            SyncComparableCoefficients(input, element(rows, r));
    }
    if (input->GetBool("Plochy automaticky")) {
        const unsigned code = data->GetDword("Typ stavby") & 0xFFu;
        // Only codes 4 and 5 take the areas of the future objects, the same two for which the
        // estimate's computation prepares a future cost object. Code 2 reads the current objects
        // here, although its value goes to the future item of the recapitulation.
        const char* bundle = code == 4 || code == 5 ? "ObjectsF" : "Objects";
        if (data->TestData(bundle) == DT_BUNDLE)
            TakeComparisonAreas(review, data->GetBundle(bundle), input);
    }
}

// ---------------------------------------------------------------------------
// The comparables store

TProvDB* ProvDB = nullptr;

// The newest store makes itself the global one, before loading, so code run by Load can already
// reach it through ProvDB.
TProvDB::TProvDB() : list_(new TKaList())
{
    ProvDB = this;
    Load();
}

// Saving comes first, while the entries still exist. The global pointer is cleared only if it
// still points here, so destroying an older store does not detach a newer one.
TProvDB::~TProvDB()
{
    Save();
    list_->Clear(true);
    delete list_;
    if (ProvDB == this)
        ProvDB = nullptr;
}

// Stores a copy made as a DC_POROV_TRH_ITEM; the source stays with the caller, and the list takes
// the copy. Null is ignored.
void TProvDB::Add(TKaDataObject* source)
{
    if (!source)
        return;
    auto* item = new TKaDataClassObject(&DC_POROV_TRH_ITEM);
    item->Assign(source);
    list_->Insert(item);
}

void TProvDB::Load() {}
void TProvDB::Save() {}

// ---------------------------------------------------------------------------
// Start-up and shut-down

namespace {

// The holder outlives every static object: the store is made during static
// start-up, so a plain static would be destroyed after the data classes of
// its entries. Shut-down frees it through ExitMarketComparisonModule.
std::unique_ptr<TProvDB>& store()
{
    static auto* s = new std::unique_ptr<TProvDB>();
    return *s;
}

}  // namespace

// Can be called again, also after ExitMarketComparisonModule: each step first checks whether its
// part is already there. The classes go first because the variant refers to them and the store's
// entries are made from them.
void InitMarketComparisonModule()
{
    for (TKaDataClass* c : MarketComparisonDataClasses())
        if (TKaDataClass::FindDataClass(c->GetName()) != c && !TKaDataClass::IsRegistredDC(c))
            TKaDataClass::RegisterDataClass(c);
    buildVariant();
    if (!store())
        store() = std::make_unique<TProvDB>();
}

// The reverse of start-up: the store goes first, since its entries belong to one of the classes
// unregistered next. The variant is kept, and a later start-up enters it in the catalogue again.
void ExitMarketComparisonModule()
{
    store().reset();
    const std::vector<TKaDataClass*>& classes = MarketComparisonDataClasses();
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
        if (TKaDataClass::IsRegistredDC(*it))
            TKaDataClass::UnRegisterDataClass(*it);
}

// The module's data classes are registered as the program starts, before
// the review types are built.
[[maybe_unused]] static const bool g_comparisonModuleReady = [] {
    // Static objects of one source file are constructed in the order of their definitions, so this
    // must stay below the data classes it registers.
    InitMarketComparisonModule();
    return true;
}();

// ---------------------------------------------------------------------------
// Whether the comparison counts

bool IsComparisonCounted(TKaReview* review)
{
    // Only the present state's object is looked up, as the comparison is kept there even when its
    // value is for the future state. A missing review or object means that the comparison does not
    // count.
    TKaObject* object = review ? review->FindObjectBySection("SG_POROVNANI", false) : nullptr;
    if (!object || !object->GetData()->GetBool("Is used"))
        return false;
    TKaMethod* method = MethodOfVariantKind(object, kComparisonKind);
    // Both the object's flag and the method's own must be set; either one cleared takes the
    // comparison out of the recapitulation.
    return method && method->IsUsed();
}

// Sets the two flags that IsComparisonCounted asks for, as setting one alone would not make the
// comparison count. Each is written only when it differs, so calling this on a comparison already
// in use changes nothing.
void UseComparison(TKaMethod* method)
{
    if (!method)
        return;
    if (!method->IsUsed())
        method->Used = 1;
    if (TKaObject* object = method->GetObject())
        SetBoolIfDiffers(object->GetData(), "Is used", true);
}
