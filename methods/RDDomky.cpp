/*
 * Prices family houses, chalets, secondary structures and garages by their built volume, and
 * registers those variants together with the flat and the non-residential space in a family house.
 * One routine serves the four volume-priced kinds: it turns the entered features into a kind
 * index, multiplies the base price by the coefficients and the volume, and then passes the price
 * through monument, unfinished construction, depreciation, radon, income and ownership share, in
 * that order. Each step works on the price the step before it left, while the price record, the
 * optional report object and the input object receive the figures on the way. The check decides
 * where K4 comes from with the same helpers as the calculation, so both follow a change made
 * there. A static initializer at the end registers one variant per kind and decree.
 */
#include "methods/RDDomky.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "methods/IncomeAdminAdjustment.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/MethodData.h"
#include "methods/MonumentAdjustment.h"
#include "methods/OwnershipShare.h"
#include "methods/PriceIndex.h"
#include "methods/RDTabulky.h"
#include "methods/RadonDeduction.h"
#include "methods/StructureAdjustments.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"
#include "methods/UnfinishedConstruction.h"
#include "methods/VariantTexts.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"

using methods::ListOf;
using methods::NoneDouble;
using methods::Row;
using methods::RowCount;
using methods::SetExtensionText;
using methods::StoreyTypeText;
using methods::SubObject;

namespace {

// The entered data of a variant. The last three items are not entered: the calculation writes them
// back into the input, and they alone have 0 in the sixth field. Items are reached by their text,
// so renaming one means changing every Get and Set call that uses it.
DataItem DC_DOMKY_items[] = {
    {"Typ stavby", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Podlazi", DT_LIST, &DC_PODLAZI, 0, 0, 1, nullptr},
    {"OP", DT_LIST, &DC_OP, 0, 0, 1, nullptr},
    {"P plocha", DT_LIST, &DC_PLOCHA, 0, 0, 1, nullptr},
    {"Plocha celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"D konstrukce", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Podsklepena", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Krov", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Podkrovi", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Strecha", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Patrovy", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Radovy", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Omezit K4", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Koeficient K5", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Vybaveni", DT_LIST, &DC_VYBAVENI_ITEM, 0, 0, 1, nullptr},
    {"Is pristavba", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Pristavba", DT_LIST, &DC_PRISTAVBA, 0, 0, 1, nullptr},
    {"Is nedostavba", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Manual", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Is G vybaveni", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"G vybaveni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Stavba movita", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Keep next", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"SPodil 1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SPodil 2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Nedostavba", DT_DATA_OBJECT, &DC_NEDOKONCENA_STAVBA, 0, 0, 1, nullptr},
    {"KP", DT_DATA_OBJECT, &DC_KP, 0, 0, 1, nullptr},
    {"Pamatka", DT_DATA_OBJECT, &DC_KULTURNI_PAMATKA, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_ANALYT, 0, 0, 1, nullptr},
    {"Radon", DT_DATA_OBJECT, &DC_RADON, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"Vynos", DT_DATA_OBJECT, &DC_VYNOSOVA_ADMIN, 0, 0, 1, nullptr},
    {"NCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// The figures and names the report prints. Two pairs of flags tell that K4 was limited, "Is vetsi
// K4" with "Is mensi K4" and "Is vetsi VK4" with "Is mensi VK4"; the volume calculation sets just
// one pair, chosen by kind and decree.
DataItem DC_DOMEK_V_items[] = {
    {"Paragraf", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Par movita", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"K4", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SK4", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K radovy", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K podkrovi", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Celkem OP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Nazev typ", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev radovy", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev podkrovi", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev krov", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev sklep", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev konstr", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev strecha", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev patrovy", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Jed cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Upravena cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zakladni cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is vetsi K4", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is mensi K4", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is compute K4", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is vetsi VK4", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is mensi VK4", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is true expr", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Kod SKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Summa ploch", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Summa soucin", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Podil bytu", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K5", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KI", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"OKP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is table", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is krov", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KKP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is K5", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"PKI", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PKP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Par KKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"USED PAMATKA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED NEDOSTAVBA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED OPOTREBENI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED RADON", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VYNOS", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Puvodni cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Nova cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SPodil V cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SPodil U cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K4 table", DT_DATA_OBJECT, &DC_VYBAVENI_V, 0, 0, 0, nullptr},
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},  // the tables' fall-backs, for the report
    METHODS_ITEMS_END,
};

// The four volume-priced kinds.
enum EStructure { stHouse, stChalet, stSecondary, stGarage };

// The text of a key in a choice table, with "" instead of null for a key that has none, so the
// result can be stored directly.
const char* choiceText(const SelItem* table, unsigned key)
{
    const char* text = SelItemText(table, key);
    return text ? text : "";
}

// Stores a text in the report; null is stored as an empty string, which also clears what the item
// held before.
void setText(TKaDataObject* result, const char* item, const char* text)
{
    result->SetString(item, TKaString(text ? text : ""));
}

// The value of a formula item; 0 when it gives none. `value` (when given)
// receives the raw value.
double houseFormulaOf(TKaDataObject* row, const char* item, bool* trueExpression = nullptr, double* value = nullptr)
{
    double v = NoneDouble();
    // A missing row or an item that holds no expression is not evaluated and keeps the starting
    // value.
    if (row && row->TestData(item) == DT_EXPRESSION) {
        const TKaExpression& e = row->GetExpression(item);
        // The flag is raised here and never lowered, so one variable can gather it over several
        // calls.
        if (trueExpression && e.IsTrueExpression())
            *trueExpression = true;
        v = e.Evaluate();
    }
    // Handed out before a non-finite value is turned into 0, so a caller can tell "no value" from
    // a real zero.
    if (value)
        *value = v;
    return std::isfinite(v) ? v : 0.0;
}

// The type letter of the chalet, secondary structure and garage reports.
const char* letterText(unsigned code) { return code <= 7 ? HouseTypeText(code) : ""; }

// Where K4 comes from for a kind under a decree.
bool k4FromTable(EStructure kind, unsigned char d, bool handEntered)
{
    switch (kind) {
    // From index 8 on the table is used whatever the hand-entry flag says; under 6 and 7 the flag
    // decides; below 6 K4 is always the entered figure. With hand entry set, index 7 gives false
    // and index 8 gives true.
    case stSecondary: return d >= 8 || (d >= 6 && !handEntered);
    case stGarage: return d >= 6 && !handEntered;
    default: return true;
    }
}

// Whether the unfinished-construction adjustment applies to a kind.
bool unfinishedApplies(EStructure kind, unsigned char d, bool fromTable)
{
    switch (kind) {
    // A secondary structure is adjusted exactly when its K4 is the entered figure, while a garage
    // goes by the decree alone: under index 7 with a hand-entered K4 it is not adjusted.
    case stSecondary: return !fromTable;
    case stGarage: return d < 6;
    default: return false;
    }
}

// The check callback is shared by the four kinds and learns the kind from the variant here; the
// calculations have an entry point each and do not need it. No method, no variant or any other
// variant kind counts as a house.
EStructure structureOf(TKaMethod* method)
{
    switch (method && method->GetVariant() ? method->GetVariant()->Kind : KIND_DOMEK) {
    case KIND_CHATA: return stChalet;
    case KIND_VEDLEJSI: return stSecondary;
    case KIND_GARAZ: return stGarage;
    default: return stHouse;
    }
}

// The numbers by which one kind is known to the shared tables and adjustments. The paragraph is
// the one valid from decree index 3 on: a house has 5 there and is reported with 6 under index 1
// or 2.
struct KindInfo {
    unsigned keys;          // classification and KP key of the kind
    unsigned depreciation;  // item kind of the depreciation method
    unsigned char paragraph;  // from 279/1997 on; one more before
};

// The default branch covers the house, so a kind added to EStructure needs its own case or it is
// classified and depreciated as a house.
KindInfo infoOf(EStructure kind)
{
    switch (kind) {
    case stChalet: return {3, 3, 6};
    case stSecondary: return {9, 9, 7};
    case stGarage: return {4, 4, 8};
    default: return {2, 2, 5};
    }
}

// The kind index of a chalet, secondary structure or garage, or 0xFFFF when
// a feature lies outside its choices.
unsigned structureKindIndex(EStructure kind, const THouseFeatures& f)
{
    // The cellar value is multiplied by a stride below, so anything but 0 or 1 would reach past
    // the two blocks of the kind.
    if (f.cellar > 1)
        return 0xFFFF;
    switch (kind) {
    // Constructions without a cellar come first, then the same ones with it. A secondary structure
    // with cellar 1 and construction 2 gives 4 + 2 = 6, a garage with cellar 1 and construction 1
    // gives 2 + 1 = 3. The stride must not be smaller than the number of constructions, or two
    // kinds would share an index.
    case stChalet: return f.construction < CHALET_CONSTRUCTION_COUNT ? 5 * f.cellar + f.construction : 0xFFFF;
    case stSecondary:
        return f.construction < SECONDARY_CONSTRUCTION_COUNT ? 4 * f.cellar + f.construction : 0xFFFF;
    case stGarage: return f.construction < GARAGE_CONSTRUCTION_COUNT ? 2 * f.cellar + f.construction : 0xFFFF;
    default: return HouseKindIndex(f);
    }
}

// The index comes straight from structureKindIndex and may be 0xFFFF; it is passed on without a
// range check here.
double basePriceOf(EStructure kind, unsigned index)
{
    switch (kind) {
    case stChalet: return ChaletBasePrice(index);
    case stSecondary: return SecondaryBasePrice(index);
    case stGarage: return GarageBasePrice(index);
    default: return HouseBasePrice(index);
    }
}

// Takes the whole decree code, flag bit included, unlike the decree comparisons of this unit,
// which use the bare index.
const SelItem* constructionTable(EStructure kind, unsigned char code)
{
    switch (kind) {
    case stChalet: return ChaletConstructionKinds(code);
    case stSecondary: return SecondaryStructureKinds(code);
    case stGarage: return GarageConstructionKinds(code);
    default: return HouseConstructionKinds(code);
    }
}

// Choices count from 0, so a value equal to `count` is already outside. The item name goes along
// as the reference of the error.
void checkChoice(TKaDataObject* input, const char* item, unsigned count, const char* message, TKaConsistList& list)
{
    if (input->GetByte(item) >= count)
        list.AddError(message, item);
}

// Works through the numbered steps for one structure and returns its final price, or 0 with the
// record and the report untouched when there is no input. The report object is optional and does
// not influence the price. The input is not just read: the volume rows get their texts and flags,
// some choices are reset, the depreciation data gets its starting price, and the three price items
// are stored at the end.
double calcVolumeStructure(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result, EStructure kind)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    // `code` keeps the flag bit and goes to the adjustments and text tables; `d` is the bare index
    // for comparisons. A method without a variant yields 16, which passes each `d >= n` test and
    // so is priced like the newest decrees.
    const unsigned char code = MethodDecreeCode(method);
    const unsigned char d = code & 0x7F;
    const KindInfo info = infoOf(kind);
    // An empty object is treated as no report, so a plain null test is enough from here on.
    if (result && result->IsDataEmptyObject())
        result = nullptr;

    // 1: features and kind index.
    THouseFeatures f;
    if (kind == stHouse) {
        f = ReadHouseFeatures(input);
    } else {
        // Roof, storeys and row position are left unread for these kinds; the steps that use them
        // run for a house only.
        f.construction = input->GetByte("D konstrukce");
        f.cellar = input->GetByte("Podsklepena");
        f.attic = input->GetByte("Podkrovi");
        f.roofSpace = input->GetByte("Krov");
    }
    const unsigned index = structureKindIndex(kind, f);

    // 2-3: volume and rows.
    bool trueExpression = false;
    // Besides summing the volume this refreshes the row texts and first-item flags, so it has to
    // run even when no report is wanted. The expression flag it returns concerns the floor areas,
    // not the volumes.
    const double op = WalkHouseVolume(input, trueExpression);

    // 4: base price and coefficients.
    const double zc = basePriceOf(kind, index);
    const bool handEntered = input->GetBool("Is G vybaveni");
    const bool fromTable = k4FromTable(kind, d, handEntered);
    double sk4 = 1.0;
    if (fromTable) {
        // The sub-object is created by the defaults of the report class; without a report the
        // evaluation gets null and only its K4 is used.
        TKaDataObject* k4Table = result ? result->GetDataObject("K4 table") : nullptr;
        sk4 = EquipmentEvaluation(method, k4Table, code);
    } else {
        sk4 = input->GetDouble("G vybaveni");
        // An entered K4 that is not a number counts as 1.0 and leaves the price unchanged instead
        // of spreading through every later product.
        if (!std::isfinite(sk4))
            sk4 = 1.0;
    }
    // Neutral for the other kinds, which have no row position.
    const double kRow = kind == stHouse ? HouseRowCoefficient(f.rowPosition) : 1.0;
    const double kAttic =
        kind == stHouse ? HouseAtticCoefficient(f.storeys, f.attic) : StructureAtticCoefficient(f.attic);

    // 5: the statutory band of K4.
    const bool wideBand = kind == stHouse || kind == stChalet || d >= 8;
    // Houses and chalets have the band 0.8 to 1.2 under every decree, the other two kinds only
    // from index 8, before that 0.9 to 1.1. A garage with K4 = 1.15 is cut to 1.1 under index 7
    // and keeps 1.15 under index 8.
    const double low = wideBand ? 0.8 : 0.9, high = wideBand ? 1.2 : 1.1;
    double k4 = sk4;
    bool above = false, below = false;
    // The band applies on request only. `sk4` keeps the unlimited value, which the report shows
    // beside the limited one.
    if (input->GetBool("Omezit K4")) {
        if (k4 > high) {
            k4 = high;
            above = true;
        }
        if (k4 < low) {
            k4 = low;
            below = true;
        }
    }

    // 6-7: record and coefficients.
    record.Count = 5;
    // Count is the number of bits set in Mask: 5 here, 7 once K5 and KI are added, 8 with KP.
    // Change both together.
    record.Mask = MPR_ZC | MPR_ZCU | MPR_OP | MPR_CC | MPR_K4;
    record.BasePrice = zc;
    record.Quantity = op;
    record.K4 = k4;
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    bool corrected = false;
    // A secondary structure has K5 from index 2 on, the other kinds under every decree. The report
    // item "Is K5" repeats this condition and must stay in step with it.
    if (kind != stSecondary || d >= 2)
        k5 = ReviewCoefficientK5(method);
    const bool kpApplies = d >= 3;
    if (kpApplies) {
        // Below index 3 this block is skipped and KI and KP stay 1.0, so the products and the
        // divisions by KP need no case of their own.
        ki = PriceIndexOfKind(method, info.keys, index, 0);
        TKaDataObject* kpData = SubObject(input, "KP");
        const bool manual = kpData && kpData->GetBool("No automaticky KP");
        const double correction = kpData ? kpData->GetDouble("Korekce KP") : 0.0;
        bool categoryCorrection = false;
        // KP comes by one of two ways. MethodKPWithCorrection gets `okp` and `corrected` by
        // reference and deals with the correction itself; CategoryKPOfKind gives the bare KP, and
        // `categoryCorrection` then decides whether the entered percentage is applied after the
        // switch. No path may do both, or the correction would count twice.
        switch (kind) {
        case stSecondary: kp = MethodKPWithCorrection(method, okp, corrected); break;
        case stGarage:
            if (d >= 8) {
                kp = MethodKPWithCorrection(method, okp, corrected);
            } else {
                // Reached for garages under indexes 3 to 7; the correction is taken into account
                // from 6 on only, so under 3 to 5 the category KP stands as it is.
                kp = CategoryKPOfKind(method, info.keys, index);
                categoryCorrection = d >= 6 && kpData && kpData->GetBool("Is korekce KP");
            }
            break;
        default:
            // All three conditions are needed for the method's own KP; if one fails, a house or
            // chalet falls back to the KP of its category.
            if (input->GetBool("Keep next") && manual && d >= 8) {
                kp = MethodKPWithCorrection(method, okp, corrected);
            } else {
                kp = CategoryKPOfKind(method, info.keys, index);
                categoryCorrection = FixedKindKPCorrected(kpData, d);
            }
            break;
        }
        if (categoryCorrection) {
            // `okp` has to be saved before `kp` is overwritten, since the report prints both. With
            // KP 1.153 and a correction of 7 percent the result is 1.07 * 1.153 = 1.23371, rounded
            // to 1.2337. A correction that is not a number counts as 0 percent.
            okp = kp;
            kp = RoundDecimals((1.0 + (std::isfinite(correction) ? correction : 0.0) * 0.01) * kp, 4);
            corrected = true;
        }
        record.Mask |= MPR_K5 | MPR_KI;
        record.Count += 2;
    }
    record.K5 = k5;
    record.KI = ki;

    // 8-9: unit prices and prices.
    const double coefficients = zc * kRow * kAttic * k4 * k5 * ki;
    // The unit price without KP. The one with KP is rounded from the same unrounded product and
    // not from this value, so the rounding here does not carry over into it.
    const double jn = RoundToStepHundredth(coefficients);
    double jc = jn;
    if (kpApplies) {
        jc = RoundToStepHundredth(coefficients * kp);
        record.Mask |= MPR_KP;
        record.Count += 1;
    } else {
        kp = 1.0;
    }
    record.KP = kp;
    record.AdjustedBasePrice = jc;
    // The volume multiplies the already rounded unit price, so the result agrees with the unit
    // price and volume given in the report. Multiplying first and rounding once would give other
    // totals.
    double p = RoundToStepHundredth(jc * op);
    double pn = RoundToStepHundredth(jn * op);
    // Kept before the deduction of the next step, because the report shows the price as it stood
    // until then.
    const double basePrice = p;

    // 10: a structure without foundations.
    if (d < 9) {
        // Under the older decrees the option is cleared in the input itself, so it does not come
        // back when the data is later read under another decree.
        input->SetBool("Stavba movita", false);
    } else if (input->GetBool("Stavba movita")) {
        // Ten percent off: 1 000 000 becomes 900 000. Both prices are reduced, so the one without
        // KP stays comparable with the one that includes it.
        p = RoundToStepHundredth(p * 0.9);
        pn = RoundToStepHundredth(pn * 0.9);
    }

    // 11: monument and unfinished construction.
    bool usedMonument = false, depreciationApplies = true, usedUnfinished = false;
    // `depreciationApplies` may be changed by the monument adjustment; it starts as true and
    // decides below whether depreciation is calculated at all.
    double price = ApplyMonumentAdjustment(input, code, p, usedMonument, depreciationApplies);
    record.AdjustedPrice = price;
    // The last argument is the negated rule, true for a structure this adjustment does not cover.
    // The record takes its adjusted price on the line before, ahead of this step.
    price = ApplyUnfinishedAdjustment(input, code, price, usedUnfinished, !unfinishedApplies(kind, d, fromTable));
    record.PriceWithoutKP = pn;
    record.CoefficientPrice = p;
    // KP is taken out by division, because the monument and unfinished-construction steps worked
    // on the price that includes it: 1 320 000 at KP 1.32 gives back 1 000 000.
    record.PriceBeforeDepreciationWithoutKP = HouseDivide(price, kp);
    record.PriceBeforeDepreciation = price;
    // The depreciation data receives its starting price before depreciation is calculated, and
    // also when it does not apply.
    if (TKaDataObject* dep = SubObject(input, "Opotrebeni"))
        dep->SetDouble("Vychozi cena", price);

    // 12: depreciation.
    if (depreciationApplies)
        price = ApplyRecordDepreciation(input, code, price, info.depreciation, record, rdEstimateMask | rdAdjustedToo);

    // 13: radon.
    bool usedRadon = false;
    // The factor by which a later step changed the price. Radon and ownership share act after
    // depreciation, so the figures recorded before depreciation are scaled by the same factor to
    // stay in proportion to the final price.
    double c = 1.0;
    price = ApplyRadonDeduction(input, code, price, usedRadon, c);
    ScaleRecordBeforeDepreciation(record, c, true);

    // 14: the income adjustment of the older decrees.
    bool usedIncome = false;
    double income = 0.0;
    price = ApplyIncomeValuation(input, code, price, record.PriceBeforeDepreciationWithoutKP, usedIncome, income);
    if (usedIncome) {
        // The final price already includes the income; the three recorded prices are brought in
        // line by averaging each with it. A recorded 1 200 000 and an income of 800 000 give 1 000
        // 000.
        record.PriceBeforeDepreciation = RoundHundredths((record.PriceBeforeDepreciation + income) * 0.5);
        record.CoefficientPrice = RoundHundredths((record.CoefficientPrice + income) * 0.5);
        record.AdjustedPrice = RoundHundredths((record.AdjustedPrice + income) * 0.5);
    }

    // 15-16: ownership share.
    bool usedShare = false;
    // The share comes last, so all the steps above are figured for the whole structure. The record
    // is scaled after the averaging with the income, which is a figure for the whole as well.
    price = ApplyOwnershipShare(input, code, price, usedShare, c);
    ScaleRecordBeforeDepreciation(record, c, true);
    record.TotalPriceWithoutKP = HouseDivide(price, kp);
    record.TotalPrice = price;

    // 17: the report.
    if (result) {
        // Below index 3 the paragraph is one higher: a garage is reported under 9 instead of 8.
        const unsigned char paragraph = static_cast<unsigned char>(info.paragraph + (d >= 3 ? 0 : 1));
        result->SetByte("Paragraf", paragraph);
        result->SetByte("Par movita", d >= 3 ? 17 : 18);
        if (kind == stHouse) {
            FillHouseNames(result, f, code, input);
        } else {
            unsigned typeCode = 0;
            // A copy for the printed name only; changing it leaves the features used for the price
            // alone.
            unsigned roofSpaceKey = f.roofSpace;
            const char* typeText = "";
            switch (kind) {
            case stChalet:
                typeCode = ChaletTypeCode(input);
                // Code 8 is construction 4, which has a single type whatever the roof space. Its
                // letter depends on the decree, so it is written here and not taken from the
                // common list, whose use for these kinds ends at code 7.
                if (typeCode == 8) {
                    typeText = d >= 8 ? "typ I" : "typ CH";
                    if (d >= 8)
                        roofSpaceKey = 0;
                } else {
                    typeText = letterText(typeCode);
                }
                break;
            case stSecondary:
                // Two types per construction, the odd one for neither roof space nor attic;
                // construction 3 has one type only. Construction 1 without either gives 3, "typ
                // D"; construction 3 gives 6, "typ G".
                typeCode = 2 * f.construction + (f.construction != 3 && f.roofSpace == 0 && f.attic == 0 ? 1 : 0);
                typeText = f.construction < SECONDARY_CONSTRUCTION_COUNT ? letterText(typeCode) : "";
                break;
            default:
                // As above, but the attic plays no part and construction 1 is the one with a
                // single type: construction 0 gives "typ A" with a roof space and "typ B" without,
                // construction 1 gives "typ C".
                typeCode = 2 * f.construction + (f.construction != 1 && f.roofSpace == 0 ? 1 : 0);
                typeText = f.construction < GARAGE_CONSTRUCTION_COUNT ? letterText(typeCode) : "";
                break;
            }
            setText(result, "Nazev typ", typeText);
            setText(result, "Nazev podkrovi", choiceText(AtticKinds(code), f.attic));
            setText(result, "Nazev krov", choiceText(RoofAtticKinds(code), roofSpaceKey));
            setText(result, "Nazev sklep", choiceText(CellarKinds(code), f.cellar));
            setText(result, "Nazev konstr", choiceText(constructionTable(kind, code), f.construction));
        }
        result->SetDouble("K4", k4);
        result->SetDouble("SK4", sk4);
        if (kind == stHouse)
            result->SetDouble("K radovy", kRow);
        result->SetDouble("K podkrovi", kAttic);
        result->SetDouble("Celkem OP", op);
        result->SetDouble("Jed cena", zc);
        result->SetDouble("Upravena cena", jc);
        result->SetDouble("Zakladni cena", basePrice);
        // Chooses the pair of report items for the limit. This is not the same condition as the
        // wide band: a garage from index 8 on has the wide band but still reports through the VK4
        // pair.
        const bool k4Pair = kind == stHouse || kind == stChalet || (kind == stSecondary && d >= 8);
        result->SetBool(k4Pair ? "Is vetsi K4" : "Is vetsi VK4", above);
        result->SetBool(k4Pair ? "Is mensi K4" : "Is mensi VK4", below);
        bool computeK4 = true;
        if (kind == stSecondary)
            computeK4 = fromTable && !handEntered;
        else if (kind == stGarage)
            computeK4 = d >= 6 && !handEntered;
        result->SetBool("Is compute K4", computeK4);
        if (kind == stSecondary) {
            result->SetBool("Is table", fromTable);
            result->SetBool("Is krov", f.construction != 3);
            result->SetBool("Is K5", d >= 2);
        } else if (kind == stGarage) {
            result->SetBool("Is table", d >= 6);
        }
        result->SetBool("Is true expr", trueExpression);
        result->SetString("Kod SKP", ClassificationCodeText(method, info.keys, index, 0));
        result->SetDouble("K5", k5);
        result->SetDouble("KI", ki);
        result->SetDouble("KP", kp);
        result->SetDouble("OKP", okp);
        result->SetBool("Is KKP", corrected);
        result->SetBool("Is KP", kpApplies);
        result->SetBool("Is KI", d >= 3);
        result->SetByte("PKI", KIParagraph(d));
        result->SetByte("PKP", KPParagraph(d));
        result->SetString("Par KKP", TKaString(KPCorrectionParagraph(d)));
        result->SetBool("USED PAMATKA", usedMonument);
        result->SetBool("USED NEDOSTAVBA", usedUnfinished);
        result->SetBool("USED OPOTREBENI", depreciationApplies);
        result->SetBool("USED RADON", usedRadon);
        result->SetBool("USED VYNOS", usedIncome);
        result->SetBool("USED VPODIL", usedShare);
    }
    // The first two are the prices without and with KP before monument, depreciation and the later
    // steps; only "Cena" is the final price.
    input->SetDouble("NCena", pn);
    input->SetDouble("ZCena", p);
    input->SetDouble("Cena", price);
    return price;
}

}  // namespace

// Both classes are defined above the registration at the end, since objects of one source file are
// initialized in order and the variants are given pointers to them.
TKaDataClass DC_DOMKY("DC_DOMKY", 0, DC_DOMKY_items, 0, DomkyDefaults, nullptr, true);
TKaDataClass DC_DOMEK_V("DC_DOMEK_V", 0, DC_DOMEK_V_items, 0, DomekVDefaults, nullptr, true);

// A new input starts with the first choice everywhere, a neutral K4 of 1.0 and a share of 1/1. The
// sub-objects are the seven data-object items of the class; one added there has to be created here
// too.
void DomkyDefaults(TKaDataClassObject* object)
{
    for (const char* item : {"D konstrukce", "Krov", "Podsklepena", "Podkrovi", "Strecha", "Radovy", "Patrovy"})
        object->SetByte(item, 0);
    object->SetDouble("G vybaveni", 1.0);
    object->SetDword("SPodil 1", 1);
    object->SetDword("SPodil 2", 1);
    for (const char* sub : {"Nedostavba", "Pamatka", "Opotrebeni", "Radon", "VPodil", "Vynos", "KP"})
        object->CreateDataObject(sub);
}

// Creates the sub-object that the calculation hands to the equipment evaluation.
void DomekVDefaults(TKaDataClassObject* object) { object->CreateDataObject("K4 table"); }

// Four codes per construction: plus 2 for a cellar, plus 1 for the second storey choice.
// Construction 2 with a cellar and storey choice 0 gives 8 + 2 = 10, "typ J". Any cellar or storey
// value other than 1 counts as 0, so an unset choice still yields a code.
unsigned HouseTypeCode(TKaDataObject* input)
{
    if (!input)
        return 0;
    return 4u * input->GetByte("D konstrukce") + 2u * (input->GetByte("Podsklepena") == 1 ? 1 : 0) +
           (input->GetByte("Patrovy") == 1 ? 1 : 0);
}

// Two codes per construction, the odd one without a roof space: construction 1 with "Krov" 0 gives
// 3. Construction 4 gives 8 in both cases, and callers test for that value.
unsigned ChaletTypeCode(TKaDataObject* input)
{
    if (!input)
        return 0;
    const unsigned code = 2u * input->GetByte("D konstrukce");
    if (code == 8)
        return code;
    return code + (input->GetByte("Krov") == 0 ? 1 : 0);
}

const char* HouseTypeText(unsigned code)
{
    static const char* const texts[16] = {"typ A", "typ B", "typ C", "typ D", "typ E", "typ F",
                                          "typ G", "typ H", "typ CH", "typ I", "typ J", "typ K",
                                          "typ L", "typ M", "typ N", "typ O"};
    return code < 16 ? texts[code] : "";
}

// Reads the features and also corrects the input, so it is not free of side effects. Construction
// and the other choices are taken as entered, without a range check; HouseKindIndex does that.
THouseFeatures ReadHouseFeatures(TKaDataObject* input)
{
    THouseFeatures f;
    f.construction = input->GetByte("D konstrukce");
    f.cellar = input->GetByte("Podsklepena");
    f.roof = input->GetByte("Strecha");
    // With roof choice 1 the attic is cleared in the input. This must come before the attic is
    // read below, or the old attic would still enter the coefficient and the report.
    if (f.roof == 1)
        input->SetByte("Podkrovi", 0);
    f.attic = input->GetByte("Podkrovi");
    f.storeys = input->GetByte("Patrovy");
    f.rowPosition = input->GetByte("Radovy");
    f.roofSpace = input->GetByte("Krov");
    return f;
}

// Packs four features into one index: roof 1, cellar 1, storeys 0 and construction 2 give 16 + 8 +
// 0 + 2 = 26. The construction takes the lowest two bits, so more than four of them would run into
// the storey bit. Attic and row position are left out because they act as coefficients.
unsigned HouseKindIndex(const THouseFeatures& f)
{
    if (f.construction >= HOUSE_CONSTRUCTION_COUNT || f.cellar > 1 || f.roof > 1 || f.storeys > 1)
        return 0xFFFF;
    return 16 * f.roof + 8 * f.cellar + 4 * f.storeys + f.construction;
}

// Sums the volume rows and prepares both row lists for the report. `trueExpression` is only ever
// set to true, so the caller has to start it at false.
double WalkHouseVolume(TKaDataObject* input, bool& trueExpression)
{
    double volume = 0.0;
    TKaList* rows = ListOf(input, "OP");
    // Matches no ordinary index, so the first row of the list is marked as the first of its group.
    unsigned previous = 255;
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        // Each row is rounded before it is added, so the total equals the sum of the rounded rows:
        // twice 100.004 gives 200.00, not 200.01.
        volume += RoundHundredths(houseFormulaOf(row, "OP"));
        if (const char* t = StoreyTypeText(row->GetByte("Typ")))
            row->SetString("Typ str", TKaString(t));
        const unsigned idx = row->GetByte("Idx");
        // Marks the start of each run of rows with equal "Idx": 0, 0, 1 gives true, false, true.
        // Only neighbours are compared, so the rows of a group have to stand together.
        row->SetBool("Is first item", idx != previous);
        previous = idx;
        SetExtensionText(input, row);
    }
    TKaList* floors = ListOf(input, "Podlazi");
    // Reset for the second list; otherwise its first row would be compared with the last volume
    // row.
    previous = 255;
    for (unsigned short i = 0; i < RowCount(floors); ++i) {
        TKaDataObject* row = Row(floors, i);
        if (!row)
            continue;
        const unsigned idx = row->GetByte("Idx");
        row->SetBool("Is first item", idx != previous);
        previous = idx;
        SetExtensionText(input, row);
        if (row->TestData("Plocha") == DT_EXPRESSION && row->GetExpression("Plocha").IsTrueExpression())
            trueExpression = true;
    }
    return volume;
}

// Adds an error for each choice outside its range instead of stopping at the first, so one check
// shows them all.
void CheckHouseChoices(TKaDataObject* input, TKaConsistList& list)
{
    checkChoice(input, "D konstrukce", HOUSE_CONSTRUCTION_COUNT, "Není zadána konstrukce stavby.", list);
    checkChoice(input, "Podsklepena", 2, "Není zadáno podsklepení stavby.", list);
    checkChoice(input, "Strecha", 2, "Není zadán druh střechy.", list);
    checkChoice(input, "Patrovy", 2, "Není zadán počet nadzemních podlaží.", list);
    checkChoice(input, "Radovy", 3, "Není zadána poloha řadového domu.", list);
    checkChoice(input, "Podkrovi", 4, "Není zadán rozsah podkroví.", list);
}

void CheckVolumeRows(TKaDataObject* input, TKaConsistList& list)
{
    TKaList* rows = ListOf(input, "OP");
    if (RowCount(rows) == 0)
        list.AddError("Musí být zadán alespoň jeden obestavěný prostor.", "OP");
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        // Each row is checked into a list of its own, so the test below can see whether this very
        // row has an error already and does not report it twice.
        TKaConsistList rowList;
        CheckVolumeItem(row, rowList);
        double value = 0.0;
        // Called for the raw value alone. A value that is not a number fails the test for less
        // than zero and adds nothing here.
        houseFormulaOf(row, "OP", nullptr, &value);
        // A negative volume has no positive value either.
        if (rowList.IsEmpty() && value < 0.0)
            rowList.AddError("Musí být zadán obestavěný prostor.", "OP");
        for (const TKaConsistItem& item : rowList.Items)
            list.AddItem(item.Type, item.Message, item.Reference);
    }
}

// Gives 0 instead of infinity or NaN when the divisor is zero or either argument is NaN. The
// prices without KP rely on this when KP is 0.
double HouseDivide(double x, double d)
{
    if (d == 0.0 || std::isnan(d) || std::isnan(x))
        return 0.0;
    return x / d;
}

// `f` and `input` must describe the same house: the type letter is worked out from the input
// again, the other names come from `f`.
void FillHouseNames(TKaDataObject* result, const THouseFeatures& f, unsigned char decree, TKaDataObject* input)
{
    if (!result)
        return;
    // HouseTypeCode takes unset choices for 0 and would print a plausible letter, so the type is
    // named only when the features give a valid index. The other names are looked up one by one
    // and simply stay empty.
    const bool valid = HouseKindIndex(f) != 0xFFFF;
    setText(result, "Nazev typ", valid ? HouseTypeText(HouseTypeCode(input)) : "");
    setText(result, "Nazev radovy", choiceText(RowPositionKinds(decree), f.rowPosition));
    setText(result, "Nazev podkrovi", choiceText(AtticKinds(decree), f.attic));
    setText(result, "Nazev sklep", choiceText(CellarKinds(decree), f.cellar));
    setText(result, "Nazev konstr", choiceText(HouseConstructionKinds(decree), f.construction));
    setText(result, "Nazev strecha", choiceText(RoofKinds(decree), f.roof));
    setText(result, "Nazev patrovy", choiceText(StoreyCountKinds(decree), f.storeys));
}

namespace {

// The statutory share row of the structure's features, from which the
// equipment table starts: a row the decree's table lacks is no data, and the
// valuer is told which (features outside their choices are errors already).
void checkShareRow(EStructure kind, unsigned char code, TKaDataObject* input, TKaConsistList& list)
{
    const unsigned construction = input->GetByte("D konstrukce");
    const unsigned cellar = input->GetByte("Podsklepena");
    const unsigned roofSpace = input->GetByte("Krov");
    unsigned row = 0xFFFF;
    unsigned count = 0;
    const std::uint16_t* shares = nullptr;
    const char* what = "";
    switch (kind) {
    case stHouse:
        row = HouseElementShareIndex(cellar, input->GetByte("Patrovy"));
        shares = HouseElementShareRow(code, row);
        count = HouseElementShareRowCount(code);
        what = "rodinného domu";
        break;
    case stChalet:
        row = ChaletElementShareIndex(code, construction, cellar, roofSpace);
        shares = ChaletElementShareRow(code, row);
        count = ChaletElementShareRowCount(code);
        what = "rekreační chaty";
        break;
    case stGarage:
        row = GarageElementShareIndex(construction, cellar, roofSpace);
        shares = GarageElementShareRow(code, row);
        count = GarageElementShareRowCount(code);
        what = "garáže";
        break;
    case stSecondary: {
        const unsigned attic = input->GetByte("Podkrovi");
        // An attic that is entered and not 0 counts as a roof space; with 0 or the unset value
        // 0xFF the entered roof space decides.
        const unsigned flag = attic != 0 && attic != 0xFF ? 1 : roofSpace;
        row = SecondaryElementShareIndex(code, construction, flag, cellar);
        shares = SecondaryElementShareRow(code, row);
        count = SecondaryElementShareRowCount(code);
        what = "vedlejší stavby";
        break;
    }
    }
    // Only an index inside the table whose row is missing leads to a warning. The message counts
    // rows from 1, so index 4 is shown as row 5.
    if (shares || row == 0xFFFF || row >= count)
        return;
    list.AddTableGapWarning(TKaString("Podíly konstrukcí a vybavení: v tabulce vyhlášky ") + DecreeNumberText(code & 0x7F) +
                        " Sb. chybí řádek " + TKaString(std::to_string(row + 1).c_str()) + " podílů " + what +
                        ", standardní podíly nejsou k dispozici.",
                    TKaString("Vybaveni"));
}

}  // namespace

// The common check of the four kinds. All findings go to `list`; the return value is 0 in every
// case and says nothing about the result.
int CheckFamilyHouse(TKaMethod* method, TKaConsistList& list)
{
    // Taken before anything is added, so that the last step can tell errors found here from those
    // already in the list.
    const unsigned tableErrors = CountErrors(list);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    const unsigned char code = MethodDecreeCode(method);
    const unsigned char d = code & 0x7F;
    const EStructure kind = structureOf(method);

    CheckVolumeRows(input, list);
    // The check follows where the calculation takes K4 from: the equipment
    // table, or the hand-entered K4 with the unfinished construction.
    const bool fromTable = k4FromTable(kind, d, input->GetBool("Is G vybaveni"));
    // The equipment is checked only when the price uses it, so leftover rows under a hand-entered
    // K4 raise no errors.
    if (fromTable)
        CheckEquipment(input, list);
    if (unfinishedApplies(kind, d, fromTable))
        CheckUnfinished(SubObject(input, "Nedostavba"), list);

    switch (kind) {
    case stHouse: CheckHouseChoices(input, list); break;
    case stChalet:
        checkChoice(input, "D konstrukce", CHALET_CONSTRUCTION_COUNT, "Není zadána konstrukce stavby.", list);
        break;
    case stSecondary:
        checkChoice(input, "D konstrukce", SECONDARY_CONSTRUCTION_COUNT, "Není zadána konstrukce stavby.", list);
        break;
    case stGarage:
        checkChoice(input, "D konstrukce", GARAGE_CONSTRUCTION_COUNT, "Není zadána konstrukce stavby.", list);
        break;
    }
    // CheckHouseChoices has covered these two for a house; repeating them would report the same
    // error twice.
    if (kind != stHouse) {
        checkChoice(input, "Podsklepena", 2, "Není zadáno podsklepení stavby.", list);
        checkChoice(input, "Podkrovi", 4, "Není zadán rozsah podkroví.", list);
    }

    if (fromTable)
        checkShareRow(kind, code, input, list);

    // Unfinished construction is not in this list because it was checked above, under its own
    // condition.
    CheckStructureAdjustments(input, code, list, {acMonument, acDepreciation, acShare, acIncome, acRadon});
    // Table fall-backs of the pricing, once the input is sound.
    AddTableFallbackWarnings(method, list, tableErrors);
    return 0;
}

// The notes object has to be declared before the calculation and outlive it, so that it spans
// every table look-up made inside. The three entry points below follow the same pattern and differ
// in the kind only.
double CalcFamilyHouse(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    return calcVolumeStructure(method, record, result, stHouse);
}

double CalcChalet(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    return calcVolumeStructure(method, record, result, stChalet);
}

double CalcSecondaryStructure(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    return calcVolumeStructure(method, record, result, stSecondary);
}

double CalcGarage(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    return calcVolumeStructure(method, record, result, stGarage);
}

TFamilyHouseFrameHooks& FamilyHouseFrameHooks()
{
    // Created on the first call, so hooks can be set from other static initializers without regard
    // to their order. Everybody gets the same object by reference.
    static TFamilyHouseFrameHooks hooks;
    return hooks;
}

// The hook is read when a frame is created and not when the variant is registered, so it may be
// installed after registration. The same holds for the other frame factories.
TFrame* CreateDomekFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, FamilyHouseFrameHooks().Domek);
}

TFrame* CreateChataFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, FamilyHouseFrameHooks().Chata);
}

TFrame* CreateGarazFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, FamilyHouseFrameHooks().Garaz);
}

TFrame* CreateVedlejsiFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, FamilyHouseFrameHooks().Vedlejsi);
}

// Serves both the flat and the non-residential variant.
TFrame* CreateBytDomekFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, FamilyHouseFrameHooks().BytDomek);
}

namespace {

// Builds one variant for each table row and decree, from the row's first decree to the last. The
// two § 13 rows start at decree 3, the other four at 1. All of them share the same input and
// report classes, so a change of an item there affects all six kinds.
bool InitFamilyHousesModule()
{
    struct VariantDef {
        const char* stem;
        unsigned short kind;
        unsigned short image;
        const char* caption;
        const char* group;
        const char* description;  // up to the decree
        unsigned char firstDecree;
        TKaVariantCheckCallback check;
        TKaVariantFrameFactory frame;
        TKaVariantCalculation calculation;
    } const defs[] = {
        {"Domek ", KIND_DOMEK, 5, "Rodinný dům", "Domek",
         "Ocenění rodinného domu, rekreační chalupy nebo rekreačního domku podle § 5 vyhl. MF ", 1, CheckFamilyHouse,
         CreateDomekFrame, CalcFamilyHouse},
        {"Chata ", KIND_CHATA, 8, "Chata", "Chata", "Ocenění rekreační nebo zahrádkářské chaty podle § 6 vyhl. MF ",
         1, CheckFamilyHouse, CreateChataFrame, CalcChalet},
        {"Garáž ", KIND_GARAZ, 9, "Garáž", "Garáž", "Ocenění garáže podle § 8 vyhl. MF ", 1, CheckFamilyHouse,
         CreateGarazFrame, CalcGarage},
        {"Vedlejsi stavba ", KIND_VEDLEJSI, 14, "Vedlejší stavba", "Vedlejší stavba",
         "Ocenění vedlejší stavby podle § 7 vyhl. MF ", 1, CheckFamilyHouse, CreateVedlejsiFrame,
         CalcSecondaryStructure},
        {"Byt domek ", KIND_BYT_DOMEK, 6, "Byt v rodinném domě", "Byt domek",
         "Ocenění bytu v rodinném domě podle § 13 vyhl. MF ", 3, CheckFlatInHouse, CreateBytDomekFrame,
         CalcFlatInHouse},
        {"Nebyt domek ", KIND_NEBYT_DOMEK, 7, "Nebyt v rodinném domě", "Byt domek",
         "Ocenění nebytového prostoru v rodinném domě podle § 13 vyhl. MF ", 3, CheckFlatInHouse,
         CreateBytDomekFrame, CalcFlatInHouse},
    };
    for (const VariantDef& def : defs)
        for (unsigned char d = def.firstDecree; d <= DECREE_COUNT; ++d) {
            // The texts live in a kept record and not in local strings, because the variant is
            // handed bare c_str() pointers into them.
            TVariantTexts& s = KeptVariantTexts();
            s.id = std::string(def.stem) + DecreeShortNumber(d);
            // For decree 3 the garage caption ends in "podle § 8 vyhl. MF 279/1997 Sb."; the
            // descriptions in the table therefore end with a space.
            s.longCaption = std::string(def.description) + DecreeNumberText(d) + " Sb.";
            KeepVariant(std::make_unique<TKaMVariant>(s.id.c_str(), def.kind, def.image, def.caption,
                                                      s.longCaption.c_str(), def.group, d, &DC_DOMKY, &DC_DOMEK_V,
                                                      def.check, def.frame, def.calculation));
        }
    return true;
}

}  // namespace

// The variable exists for its initializer, which performs the registration when the program loads.
// Nothing reads the value, hence the attribute; removing the line would leave all these variants
// unregistered.
[[maybe_unused]] static const bool g_familyHouseVariantsRegistered = InitFamilyHousesModule();
