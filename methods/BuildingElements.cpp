/*
 * Describes the parts of a building as data classes, checks their rows and turns the equipment
 * table into the coefficient K4. The item arrays and default functions come first, because the
 * class objects built from them refer to both. The checks only add errors to a list, whereas the
 * evaluation can write recomputed shares back into the input rows before it sums them and fills
 * the report. Those shares come from the method's own calculation, which may evaluate the same
 * table again, so a module-wide flag lets only the outermost evaluation recompute them. Items are
 * reached by name, so a name in an array must match the string used in the code letter for letter,
 * diacritics included.
 */
#include "methods/BuildingElements.h"

#include <cmath>
#include <map>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "methods/Depreciation.h"
#include "methods/MethodData.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"

using methods::IsNoneDouble;
using methods::IsZeroOrNone;
using methods::ListOf;
using methods::NoneDouble;
using methods::Row;
using methods::RowCount;

// ---------------------------------------------------------------------------
// Data classes, registered in this order.

namespace {

// The type number 0 and the text "byt" are two forms of one choice, so a change to one default
// needs the other changed too.
void JednotkaDefaults(TKaDataClassObject* o)
{
    o->SetString("Nazev", TKaString(""));
    o->SetByte("Typ_vymery", 0);
    o->SetString("Typ_vymery_txt", TKaString("byt"));
    o->SetDouble("Koeficient", 1.0);
}

// The two basement areas start as none and not as 0, so an area nobody has entered stays distinct
// from an entered zero.
void AdditionalDefaults(TKaDataClassObject* o)
{
    o->SetByte("SelTyp domku", 0);
    o->SetWord("NP", 0);
    o->SetWord("PP", 0);
    o->SetDouble("PP obytna", NoneDouble());
    o->SetDouble("PP nebytova", NoneDouble());
}

// Shared by DC_OP and DC_PLOCHA, the two classes here that have an item "Typ".
void TypeZeroDefaults(TKaDataClassObject* o)
{
    o->SetByte("Typ", 0);
}

// Creates the nested depreciation object together with the extension, so that a new extension
// already has one to fill in.
void PristavbaDefaults(TKaDataClassObject* o)
{
    o->CreateDataObject("Opotrebeni");
}

// A new row stands for a whole, finished construction of standard level: "Podil" 100,
// "Rozestavenost" 100 and "S2" set. These values satisfy the share and completion limits of
// CheckEquipment, which also wants exactly one level flag per row.
void VybaveniItemDefaults(TKaDataClassObject* o)
{
    o->SetInt8("Image idx", -1);
    o->SetBool("S2", true);
    o->SetByte("Index", 0);
    o->SetByte("Podil", 100);
    o->SetDouble("Rozestavenost", 100.0);
}

// The array is handed to its class as a bare pointer without a length, so the end marker must stay
// the last entry. The same holds for the other item arrays.
DataItem DC_JEDNOTKA_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Typ_vymery", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Typ_vymery_code", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},
    {"Typ_vymery_txt", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Plocha numeric", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Koeficient", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Prepoctena_plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_ADDITIONAL_items[] = {
    {"Typ domku", DT_STRING, 0, 0, 0, 1, nullptr},
    {"SelTyp domku", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"PP obytna", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"PP nebytova", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Garaz", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"NP", DT_WORD, 0, 0, 0, 1, nullptr},
    {"PP", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Zastavena plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Prepoctena plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Obestaveny prostor", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"IsRozpocet", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Rozpocet", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"ZpusobProvedeni", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"RelevantnostRozpoctu", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Zduvodneni", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"ZpusobProvedeni txt", DT_STRING, 0, 0, 0, 0, nullptr},
    {"RelevantnostRozpoctu txt", DT_STRING, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_MULTI_ITEM_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Status", DT_INT8, 0, 0, 0, 1, nullptr},
    {"Object", DT_BASIC, 0, 0, 0, 1, nullptr},
    {"Name", DT_STRING, 0, 0, 0, 0, nullptr},
    // What the income method's costs count of the row's structure: its
    // price without KP after and before wear (set by that calculation).
    {"Nakl cena V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Nakl cena bez opot V", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_PODLAZI_items[] = {
    {"Idx", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Vyska", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Soucin", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Pristavba", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Is first item", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Pristavba str", DT_STRING, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_OP_items[] = {
    {"Idx", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"OP", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Pristavba", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Is first item", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Typ str", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Pristavba str", DT_STRING, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_PLOCHA_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

// Only the address of the depreciation class is taken here, so it does not matter whether that
// object, defined in another unit, has been constructed yet.
DataItem DC_PRISTAVBA_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_ANALYT, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

// "ZP" is the basic volume share of the construction and "Podil" the part of it that this row
// covers. A construction split between two levels takes two rows with the same "Konstrukce", for
// example with "Podil" 60 and 40. The flags "S1" to "S5" are separate booleans, so nothing in the
// data itself stops two of them being set; CheckEquipment reports that.
DataItem DC_VYBAVENI_ITEM_items[] = {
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
    {"K4 norm", DT_DOUBLE, 0, 0, 0, 1, "Objemový podíl konstrukce normovaný na 100%"},
    {"K4", DT_DOUBLE, 0, 0, 0, 1, "Upravený objemový podíl"},
    {"S1", DT_BOOL, 0, 0, 0, 1, "Podstandard"},
    {"S2", DT_BOOL, 0, 0, 0, 1, "Standard"},
    {"S3", DT_BOOL, 0, 0, 0, 1, "Nadstandard"},
    {"S4", DT_BOOL, 0, 0, 0, 1, "Chybějící konstrukce"},
    {"S5", DT_BOOL, 0, 0, 0, 1, "Konstrukce přidané navíc"},
    {"Rozestavenost", DT_DOUBLE, 0, 0, 0, 1, "Hodnota rozestavěnosti konstrukce"},
    {"UP", DT_DOUBLE, 0, 0, 0, 0, "Přepočtený podíl po zjištění rozestavěnosti"},
    METHODS_ITEMS_END,
};

// One report line for each equipment row, filled by EvaluateEquipment. "OP" takes the row's "ZP",
// "P" its "Podil", and "UP" the product of both with the level's coefficient.
DataItem DC_VYBAVENI_V_ITEM_items[] = {
    {"Název", DT_STRING, 0, 0, 0, 0, "Název konstrukce včetně pořadového čísla"},
    {"Popis", DT_STRING, 0, 0, 0, 0, "Popis konstrukce ve vybavení stavby"},
    {"Druh", DT_STRING, 0, 0, 0, 0, "Text druhu vybavení (standard, podstandard ..)"},
    {"S", DT_STRING, 0, 0, 0, 0, "Zkratka druhu vybavení (PSNCAX)"},
    {"P", DT_DOUBLE, 0, 0, 0, 0, "Podíl druhu vybavení v procentech"},
    {"OP", DT_DOUBLE, 0, 0, 0, 0, "Objemový podíl v setinách"},
    {"K", DT_DOUBLE, 0, 0, 0, 0, "Koeficient pro přepočet v tabulce podle druhu vybavení"},
    {"UP", DT_DOUBLE, 0, 0, 0, 0, "Upravený podíl v setinné míře (parciální část K4)"},
    METHODS_ITEMS_END,
};

// The list's row class is defined further down; its address is enough here, since the header
// declares it.
DataItem DC_VYBAVENI_V_items[] = {
    {"Tabulka vybavení", DT_LIST, &DC_VYBAVENI_V_ITEM, 0, 0, 0, "Seznam hodnota pro vytvoření tabulek do výstupu"},
    {"Some description", DT_BOOL, 0, 0, 0, 0, "Příznak zda se má vytvářet tabulka s popisy"},
    {"Součet podílů", DT_DOUBLE, 0, 0, 0, 0, "Součet všech parciálních částí K4"},
    METHODS_ITEMS_END,
};

DataItem DC_ROZESTAVENOST_V_ITEM_items[] = {
    {"Název", DT_STRING, 0, 0, 0, 0, nullptr},
    {"S", DT_STRING, 0, 0, 0, 0, nullptr},
    {"P", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"OP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"UP", DT_DOUBLE, 0, 0, 0, 0, "Upravený podíl v %"},
    {"PP", DT_DOUBLE, 0, 0, 0, 0, "Přepočítaný podíl v % (normovaný na 100 %)"},
    {"R", DT_DOUBLE, 0, 0, 0, 0, "Rozestavěnost konstrukce"},
    {"D", DT_DOUBLE, 0, 0, 0, 0, "Příspěvek konstrukce k dokončenosti stavby"},
    METHODS_ITEMS_END,
};

}  // namespace

// Objects at namespace scope in one source file are constructed from top to bottom, so the order
// of these definitions is the order of registration. Moving a line changes it.
TKaDataClass DC_JEDNOTKA("DC_JEDNOTKA", 0, DC_JEDNOTKA_items, 0, JednotkaDefaults, nullptr, true);
TKaDataClass DC_ADDITIONAL("DC_ADDITIONAL", 0, DC_ADDITIONAL_items, 0, AdditionalDefaults, nullptr, true);
TKaDataClass DC_MULTI_ITEM("DC_MULTI_ITEM", 0, DC_MULTI_ITEM_items, 0, nullptr, nullptr, true);
TKaDataClass DC_PODLAZI("DC_PODLAZI", 0, DC_PODLAZI_items, 0, nullptr, nullptr, true);
TKaDataClass DC_OP("DC_OP", 0, DC_OP_items, 0, TypeZeroDefaults, nullptr, true);
TKaDataClass DC_PLOCHA("DC_PLOCHA", 0, DC_PLOCHA_items, 0, TypeZeroDefaults, nullptr, true);
TKaDataClass DC_PRISTAVBA("DC_PRISTAVBA", 0, DC_PRISTAVBA_items, 0, PristavbaDefaults, nullptr, true);
TKaDataClass DC_VYBAVENI_ITEM("DC_VYBAVENI_ITEM", 0, DC_VYBAVENI_ITEM_items, 0, VybaveniItemDefaults, nullptr, true);
TKaDataClass DC_VYBAVENI_V_ITEM("DC_VYBAVENI_V_ITEM", 0, DC_VYBAVENI_V_ITEM_items, 0, nullptr, nullptr, true);
TKaDataClass DC_VYBAVENI_V("DC_VYBAVENI_V", 0, DC_VYBAVENI_V_items, 0, nullptr, nullptr, true);
TKaDataClass DC_ROZESTAVENOST_V_ITEM("DC_ROZESTAVENOST_V_ITEM", 0, DC_ROZESTAVENOST_V_ITEM_items, 0, nullptr,
                                     nullptr, true);

// ---------------------------------------------------------------------------
// Row checks

namespace {

// The type test must come first: it makes a row without a formula count as failed before
// GetExpression is asked for one.
bool FormulaFails(TKaDataObject* row, const char* item)
{
    if (row->TestData(item) != DT_EXPRESSION)
        return true;
    return IsZeroOrNone(row->GetExpression(item).Evaluate());
}

}  // namespace

// Both checks run independently, so a storey lacking area and height gets two errors at once. The
// height is a plain number and needs no formula test. A null storey passes without an error.
int CheckStorey(TKaDataObject* storey, TKaConsistList& list)
{
    if (!storey)
        return 0;
    if (FormulaFails(storey, "Plocha"))
        list.AddError("Musí být vyplněna zastavěná plocha podlaží", "Plocha");
    if (IsZeroOrNone(storey->GetDouble("Vyska")))
        list.AddError("Musí být vyplněna výška podlaží.", "Vyska");
    return 0;
}

int CheckEnclosedSpace(TKaDataObject* row, TKaConsistList& list)
{
    if (row && FormulaFails(row, "OP"))
        list.AddError("Musí být zadán obestavěný prostor.", "OP");
    return 0;
}

int CheckFloorArea(TKaDataObject* row, TKaConsistList& list)
{
    if (row && FormulaFails(row, "Plocha"))
        list.AddError("Musí být zadána podlahová plocha.", "Plocha");
    return 0;
}

// ---------------------------------------------------------------------------
// Equipment table

namespace {

// The position in this array is the level number used as an index into kLevels, so both arrays
// must keep the same order and length.
const char* const kLevelFlags[] = {"S1", "S2", "S3", "S4", "S5"};

// What a level contributes: its report texts, the factor applied to the volume share, and whether
// the row enters the K4 sum at all.
struct EquipmentLevel {
    const char* kind;   // "Druh"
    const char* abbr;   // "S"
    double coefficient;
    bool addsToK4;
};

// With a volume share of 10 and "Podil" 100, a substandard row counts 4.6, a standard row 10 and
// an above-standard row 15.4. A missing construction is listed in the report but adds nothing,
// while one added to the table counts with its full share.
const EquipmentLevel kLevels[] = {
    {"Podstandardní", "P", 0.46, true},  {"Standardní", "S", 1.0, true}, {"Nadstandardní", "N", 1.54, true},
    {"Nevyskytuje se", "C", 0.0, false}, {"Neuvedeno", "A", 1.0, true},
};

// Kept apart from kLevels because no flag selects it: a row gets it when its volume share is zero,
// whichever level is ticked.
const EquipmentLevel kNotConsidered = {"Neuvažuje se", "X", 1.0, false};

// The first level flag set (0 to 4); -1 when none is.
int LevelOf(TKaDataObject* row, int* count = nullptr)
{
    // One pass finds the first flag and counts them all, since the evaluation needs the former and
    // the check the latter. With "S2" and "S3" both set the result is 1 and the count 2.
    int first = -1;
    int n = 0;
    for (int i = 0; i < 5; ++i)
        if (row->GetBool(kLevelFlags[i])) {
            if (first < 0)
                first = i;
            ++n;
        }
    if (count)
        *count = n;
    return first;
}

// Module-wide: an evaluation is running (the shares of constructions added
// with their own price run the method's calculation, which evaluates again).
bool g_evaluating = false;

// Marks an evaluation as running for the lifetime of the object. Only the guard that found the
// flag clear clears it again, so a nested evaluation cannot end the outer one's protection, and
// the destructor does so on an exception as well. The flag is shared by all methods: an evaluation
// of another method started inside this one counts as nested too.
class EvaluationGuard {
public:
    // The initialiser reads the flag before the body sets it; the other way round no guard would
    // ever be the outer one.
    EvaluationGuard() : m_outer(!g_evaluating) { g_evaluating = true; }
    ~EvaluationGuard()
    {
        if (m_outer)
            g_evaluating = false;
    }
    bool IsOuter() const { return m_outer; }

private:
    bool m_outer;
};

}  // namespace

// Each row is checked on its own first, and its share is then added to the sum of its
// construction. The sums are judged only after the loop, since rows of one construction need not
// stand next to each other.
int CheckEquipment(TKaDataObject* owner, TKaConsistList& list)
{
    TKaList* rows = ListOf(owner, "Vybaveni");
    // Remembers the constructions in order of first appearance, so that the errors follow the
    // table; the map alone would give them by number.
    std::vector<unsigned char> order;
    // The sums are int because several byte shares of one construction can exceed 255, and a byte
    // would wrap round.
    std::map<unsigned char, int> sums;
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        const unsigned char share = row->GetByte("Podil");
        if (share > 100)
            list.AddError("Podíl konstrukce může činit maximálně 100 %", "Podil");
        const double completion = row->GetDouble("Rozestavenost");
        if (completion > 100.0)
            list.AddError("Rozestavěnost konstrukce může činit maximálně 100 %", "Rozestavenost");
        // Written as a negated comparison so that a value that is not a number is reported as
        // well; a plain test for less than 0 would let it through.
        if (!(completion >= 0.0))
            list.AddError("Rozestavěnost konstrukce nesmi být záporná", "Rozestavenost");
        int levels = 0;
        LevelOf(row, &levels);
        if (levels == 0)
            list.AddError("Musí být uveden typ vybavení konstrukce", "S1");
        else if (levels > 1)
            list.AddError("Nesmí být zároveň uvedeno více typů vybavení konstrukce", "S1");
        // Rows with no noticeable volume share stay out of the sums, and so do those whose share
        // is not a number. The checks above have already run for them. For example, a row with
        // "ZP" 0 and "Podil" 50 raises no error about a sum of 50 %.
        if (!(std::fabs(row->GetDouble("ZP")) > 0.005))
            continue;
        const unsigned char construction = row->GetByte("Konstrukce");
        auto found = sums.find(construction);
        if (found == sums.end()) {
            order.push_back(construction);
            sums[construction] = share;
        } else {
            found->second += share;
        }
    }
    if (order.empty() && RowCount(rows) > 0) {
        // Rows without any volume share (a kind the decree's share table
        // lacks, whose shares the valuer types into the column "K4"): the
        // rows' "Podíl" holds, what is missing is the shares themselves.
        list.AddError("Žádná konstrukce ve vybavení stavby nemá zadán objemový podíl K4 (tabulka vyhlášky "
                      "podíly tohoto druhu stavby neobsahuje, zadejte je z přílohy vyhlášky)",
                      "Vybaveni");
        return 0;
    }
    // Only a table with no rows gets here with nothing collected. The made-up entry for
    // construction 0 with sum 0 lets the loop below report it, as construction 1 having 0 % where
    // 100 % is due.
    if (order.empty()) {
        order.push_back(0);
        sums[0] = 0;
    }
    for (std::size_t g = 0; g < order.size(); ++g) {
        const int sum = sums[order[g]];
        if (sum == 100)
            continue;
        // Constructions are stored from 0 and shown from 1: two rows with "Konstrukce" 4 and
        // shares of 60 and 30 are reported as construction 5 with 90 %.
        TKaString text;
        text.PrintF("Součet objemových podílů konstrukce č. %d ve vybavení stavby je %d%% a má být 100%%",
                    int(order[g]) + 1, sum);
        list.AddError(text, TKaString(g + 1 < order.size() ? "Podil" : "Vybaveni"));
    }
    return 0;
}

// Works in two passes: the first renews "ZP" of the added rows with their own price, the second
// sums K4 and builds the report lines. The first pass changes the input rows themselves, so the
// new shares remain there after the call.
double EvaluateEquipment(TKaDataObject* input, TKaDataObject* report, const std::function<double(double)>& share)
{
    // Must be created before any share is asked for, because the share function can lead back into
    // this function.
    EvaluationGuard guard;
    TKaList* rows = ListOf(input, "Vybaveni");
    // A nested run skips this pass and uses the shares as they stand. Without that condition the
    // share function would run the calculation, the calculation this evaluation, and so on without
    // end.
    if (guard.IsOuter() && share) {
        for (unsigned short i = 0; i < RowCount(rows); ++i) {
            TKaDataObject* row = Row(rows, i);
            // A share of 0, which MethodResultShare gives when the method has no usable price,
            // makes the second pass treat the row as not considered.
            if (row && row->GetBool("Přepočíst podíl") && row->GetBool("S5"))
                row->SetDouble("ZP", share(row->GetDouble("Cena konstrukce")));
        }
    }
    // Both a null report and the shared empty data object mean that no report is wanted; K4 is
    // computed the same way in either case.
    const bool real = report && !report->IsDataEmptyObject();
    TKaList* table = real ? report->GetList("Tabulka vybavení") : nullptr;
    // Emptied first, so that evaluating again replaces the lines of the previous run and does not
    // add to them.
    if (table)
        table->Clear();
    double k4 = 0.0;
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        const double p = row->GetByte("Podil");
        // A share that was never entered counts as zero, which keeps the none value out of the
        // products below.
        double z = row->GetDouble("ZP");
        if (IsNoneDouble(z))
            z = 0.0;
        TKaDataClassObject line(&DC_VYBAVENI_V_ITEM);
        line.SetString("Název", row->GetString("Název konstrukce"));
        const TKaString& description = row->GetString("Popis");
        line.SetString("Popis", description);
        if (real && !description.IsEmpty())
            report->SetBool("Some description", true);
        line.SetDouble("P", p);
        line.SetDouble("OP", z);
        if (z != 0.0) {
            const int level = LevelOf(row);
            // A row with a share but no level flag keeps its line in the report without kind,
            // coefficient or adjusted share, and adds nothing to K4.
            if (level >= 0) {
                const EquipmentLevel& l = kLevels[level];
                line.SetString("Druh", TKaString(l.kind));
                line.SetString("S", TKaString(l.abbr));
                line.SetDouble("K", l.coefficient);
                if (l.addsToK4) {
                    // Both percentages are turned into fractions by the factor 0.0001, and each
                    // row is rounded before it is added, so K4 is the sum of the rounded parts and
                    // matches the printed lines. With "Podil" 100, coefficient 1.54 and share 8.2
                    // the row adds 0.1263 to K4 and shows 12.63 as "UP".
                    k4 += RoundDecimals(p * l.coefficient * z * 0.0001, 4);
                    line.SetDouble("UP", RoundDecimals(l.coefficient * z * p * 0.01, 2));
                } else {
                    line.SetDouble("UP", 0.0);
                }
            }
        } else {
            line.SetString("Druh", TKaString(kNotConsidered.kind));
            line.SetString("S", TKaString(kNotConsidered.abbr));
            line.SetDouble("K", kNotConsidered.coefficient);
            line.SetDouble("UP", 0.0);
            line.SetString("Popis", TKaString(""));
        }
        // The line is a local object that ends with this pass of the loop, so the table is given a
        // copy on the heap.
        if (table)
            table->Insert(new TKaDataClassObject(&line));
    }
    // K4 is a fraction while the report shows per cent: 0.9532 is written as 95.32.
    if (real)
        report->SetDouble("Součet podílů", k4 * 100.0);
    return k4;
}

// ---------------------------------------------------------------------------
// K4 of a method

double MethodResultShare(TKaMethod* method, double price)
{
    TKaMVariant* variant = method ? method->GetVariant() : nullptr;
    if (!variant || !variant->Calculation)
        return 0.0;
    MethodPriceResult scratch;
    variant->Calculation(method, scratch, TKaDataEmptyObject::Shared());
    const double base = scratch.CoefficientPrice;
    // Rejects a zero base and one that is infinite or not a number, any of which would put a
    // useless share into the equipment row.
    if (!(std::fabs(base) > 0.0) || !std::isfinite(base))
        return 0.0;
    return price * 100.0 * scratch.K4 / base;
}

// The function passed on holds only the method pointer and is called solely during this
// evaluation, so the method needs to live no longer than the call.
double EquipmentEvaluation(TKaMethod* method, TKaDataObject* report, unsigned char decree)
{
    if (!method)
        return 0.0;
    return EvaluateEquipment(method->GetInputData(), report,
                             [method](double price) { return MethodResultShare(method, price); });
}
