/*
 * Prices cemetery constructions, checks their input and supplies the report row of a single
 * construction. At start-up InitCemeteryModule hands the data classes, CheckCemetery, CalcCemetery
 * and CreateHrbitovFrame to the variant registry. CalcCemetery adds up the rows of "H konstrukce"
 * through CemeteryItemPrice, adds installation and equipment, multiplies by the coefficients and
 * passes the price through the monument, depreciation, radon and share steps in that order. The
 * check and the report row read the same choice tables, so a material that the report leaves
 * without a name is also an error in the check.
 */
#include "methods/HrbitovniStavby.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/Depreciation.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/MethodData.h"
#include "methods/MonumentAdjustment.h"
#include "methods/OwnershipShare.h"
#include "methods/PriceIndex.h"
#include "methods/RadonDeduction.h"
#include "methods/StructureAdjustments.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"
#include "methods/VariantTexts.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"

using methods::ListOf;
using methods::NoneDouble;
using methods::Row;
using methods::RowCount;
using methods::SubObject;

namespace {

// The quantity is an expression, not a number, so it has to be evaluated through quantityOf. The
// unit price is stored with the row, and pricing reads this stored value instead of looking it up
// in kUnitPrices.
DataItem DC_ITEM_HRBITOV_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Material", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Jed cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

// Entered items carry 1 in the sixth column; the three prices that CalcCemetery writes back at its
// end carry 0.
DataItem DC_HRBITOVNI_STAVBA_items[] = {
    {"H konstrukce", DT_LIST, &DC_ITEM_HRBITOV, 0, 0, 1, nullptr},
    {"Pripocist montaz", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Cena zarizeni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Keep next", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"KP", DT_DATA_OBJECT, &DC_KP, 0, 0, 1, nullptr},
    {"Pamatka", DT_DATA_OBJECT, &DC_KULTURNI_PAMATKA, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_BASE, 0, 0, 1, nullptr},
    {"Radon", DT_DATA_OBJECT, &DC_RADON, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"NCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// At most one of the four unit flags is set in a row, chosen by CemeteryKindUnit.
DataItem DC_HRBITOV_ITEM_V_items[] = {
    {"Cena konstrukce", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Nazev material", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev typ", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Metry", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Kubiky", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Kusy", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Plocha", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Filled at the end of CalcCemetery. The "USED" items tell which of the later adjustments took
// part in the price.
DataItem DC_HRBITOVNI_STAVBA_V_items[] = {
    {"Paragraf", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Cena montaze", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Upravena cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zakladni cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Kod SKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"K5", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KI", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"OKP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is KKP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is K5", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"PKI", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PKP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Par KKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Is mezisoucet", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED PAMATKA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED OPOTREBENI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED RADON", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},  // the tables' fall-backs, for the report
    METHODS_ITEMS_END,
};


// The keys double as column numbers of kUnitPrices and as the values tested in
// CemeteryMaterialsOfKind, CemeteryKindUnit and CalcCemetery, so renumbering a kind means changing
// all of them.
const SelItem kGraveKinds[] = {
    {0, "rámy 25/25 hrobové", nullptr, SEL_NO_IMAGE},
    {1, "rámy 15/15 urnové", nullptr, SEL_NO_IMAGE},
    {2, "desky krycí do 0.9 m2", nullptr, SEL_NO_IMAGE},
    {3, "desky krycí nad 0.9 m2", nullptr, SEL_NO_IMAGE},
    {4, "urny", nullptr, SEL_NO_IMAGE},
    {5, "vázy, mísy", nullptr, SEL_NO_IMAGE},
    {6, "sloupky, kostky", nullptr, SEL_NO_IMAGE},
    {7, "hrobky", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// The keys are the row numbers of kUnitPrices. Key 4 also selects the lower installation rate in
// CalcCemetery.
const SelItem kMaterials5[] = {
    {0, "mramory, travertiny", nullptr, SEL_NO_IMAGE},
    {1, "žuly", nullptr, SEL_NO_IMAGE},
    {2, "syenity, andezity", nullptr, SEL_NO_IMAGE},
    {3, "žuly švédské labradory, gabra", nullptr, SEL_NO_IMAGE},
    {4, "umělý kámen", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// Keeps the keys of kMaterials5 but stops at 3: kUnitPrices has 0 for urns and vases in material
// 4.
const SelItem kMaterials4[] = {
    {0, "mramory, travertiny", nullptr, SEL_NO_IMAGE},
    {1, "žuly", nullptr, SEL_NO_IMAGE},
    {2, "syenity, andezity", nullptr, SEL_NO_IMAGE},
    {3, "žuly švédské labradory, gabra", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// Artificial stone has key 0 here but key 4 in kMaterials5, so a test for material 4 alone does
// not catch posts.
const SelItem kMaterialsPost[] = {
    {0, "umělý kámen", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

const SelItem kMaterialsTomb[] = {
    {0, "všechny typy", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// Rows: materials 0-4; columns: kinds 0-8.
const int kUnitPrices[CEMETERY_MATERIAL_COUNT][9] = {
    {1019, 580, 2080, 2860, 955, 585, 140, 1800, 0},
    {1320, 670, 4745, 6180, 1200, 732, 140, 1800, 0},
    {1610, 820, 5824, 7571, 1508, 875, 140, 1800, 0},
    {4115, 2318, 14391, 18708, 5820, 2600, 140, 1800, 0},
    {360, 280, 800, 1600, 0, 0, 140, 1800, 0},
};

// Gives the text of a selectable entry, or null when there is no table, no such key or only a
// group marker. Accepting a null table lets callers pass the result of CemeteryMaterialsOfKind on
// without testing it.
const char* graveChoiceText(const SelItem* table, unsigned key)
{
    const SelItem* item = table ? FindSelItem(key, table) : nullptr;
    return item && item->key != SEL_GROUP && item->key != SEL_GROUP_END ? item->text : nullptr;
}

double quantityOf(TKaDataObject* construction)
{
    // An unset quantity, or an item holding another type, must be caught before GetExpression is
    // called; it counts as 0.
    if (!construction || construction->TestData("Mnozstvi") != DT_EXPRESSION)
        return 0.0;
    const double q = construction->GetExpression("Mnozstvi").Evaluate();
    // A formula giving NaN or infinity counts as 0, so that one bad row cannot spoil the whole sum
    // in CalcCemetery.
    return std::isfinite(q) ? q : 0.0;
}

}  // namespace

// These definitions follow the item tables they are built from. DC_HRBITOVNI_STAVBA_items can
// already point to DC_ITEM_HRBITOV because the header declares it and only its address is taken.
TKaDataClass DC_ITEM_HRBITOV("DC_ITEM_HRBITOV", 0, DC_ITEM_HRBITOV_items, 0, HrbitovItemDefaults, nullptr, true);
TKaDataClass DC_HRBITOVNI_STAVBA("DC_HRBITOVNI_STAVBA", 0, DC_HRBITOVNI_STAVBA_items, 0, HrbitovniStavbaDefaults,
                                 nullptr, true);
TKaDataClass DC_HRBITOV_ITEM_V("DC_HRBITOV_ITEM_V", 0, DC_HRBITOV_ITEM_V_items, 0, nullptr, nullptr, true);
TKaDataClass DC_HRBITOVNI_STAVBA_V("DC_HRBITOVNI_STAVBA_V", 0, DC_HRBITOVNI_STAVBA_V_items, 0, nullptr, nullptr,
                                   true);

const SelItem* CemeteryKinds() { return kGraveKinds; }
const SelItem* CemeteryMaterials5() { return kMaterials5; }
const SelItem* CemeteryMaterials4() { return kMaterials4; }
const SelItem* CemeteryMaterialsPost() { return kMaterialsPost; }
const SelItem* CemeteryMaterialsTomb() { return kMaterialsTomb; }

// For example, kind 3 offers five materials, kind 4 four, and kinds 6 and 7 one each. A kind above
// 7 gives null, which graveChoiceText treats as no match.
const SelItem* CemeteryMaterialsOfKind(unsigned kind)
{
    if (kind <= 3)
        return kMaterials5;
    if (kind <= 5)
        return kMaterials4;
    if (kind == 6)
        return kMaterialsPost;
    if (kind == 7)
        return kMaterialsTomb;
    return nullptr;
}

ECemeteryUnit CemeteryKindUnit(unsigned kind)
{
    switch (kind) {
    case 0:
    case 1: return cuMetres;
    case 2:
    case 3: return cuArea;
    case 4:
    case 5:
    case 6: return cuPieces;
    case 7: return cuVolume;
    default: return cuNone;
    }
}

double CemeteryUnitPrice(unsigned kind, unsigned material)
{
    // Posts and tombs are answered before the range check on the material, so they have a price
    // even for a material outside the table: kind 6 with material 9 gives 140.
    if (kind == 6 || kind == 7)
        return kUnitPrices[0][kind];
    if (kind >= 9 || material >= CEMETERY_MATERIAL_COUNT)
        return 0.0;
    // For example, kind 3 in material 1 gives 6180. Column 8 exists but holds only zeros, so kind
    // 8 gives 0 as well.
    return kUnitPrices[material][kind];
}

double CemeteryItemPrice(TKaDataObject* construction)
{
    if (!construction)
        return 0.0;
    double unit = construction->GetDouble("Jed cena");
    // A unit price without a finite value makes the row cost 0 instead of passing NaN on to the
    // totals.
    if (!std::isfinite(unit))
        unit = 0.0;
    return RoundToStepHundredth(unit * quantityOf(construction));
}

TKaDataClassObject* CemeteryItemReportRow(TKaDataObject* construction)
{
    // The row is created before the null test, so the caller gets an object to own in either case;
    // without a construction it stays unfilled.
    auto* row = new TKaDataClassObject(&DC_HRBITOV_ITEM_V);
    if (!construction)
        return row;
    row->SetDouble("Cena konstrukce", CemeteryItemPrice(construction));
    const unsigned kind = construction->GetByte("Typ");
    const char* kindText = graveChoiceText(kGraveKinds, kind);
    row->SetString("Nazev typ", TKaString(kindText ? kindText : ""));
    // The unit flag names the unit in which the quantity was entered.
    switch (CemeteryKindUnit(kind)) {
    case cuMetres: row->SetBool("Metry", true); break;
    case cuArea: row->SetBool("Plocha", true); break;
    case cuPieces: row->SetBool("Kusy", true); break;
    case cuVolume: row->SetBool("Kubiky", true); break;
    case cuNone: break;
    }
    // A material its kind does not offer (the kind changed after the
    // material was chosen) shows no name.
    const char* material = graveChoiceText(CemeteryMaterialsOfKind(kind), construction->GetByte("Material"));
    row->SetString("Nazev material", TKaString(material ? material : ""));
    return row;
}

void HrbitovItemDefaults(TKaDataClassObject* object)
{
    object->SetByte("Typ", 0);
    object->SetByte("Material", 0);
    // This is kUnitPrices[0][0], the price of the kind and material set just above. If the table
    // or these defaults change, the three values must be changed together.
    object->SetDouble("Jed cena", 1019.0);
}

void HrbitovniStavbaDefaults(TKaDataClassObject* object)
{
    // The names must match the DT_DATA_OBJECT items of DC_HRBITOVNI_STAVBA_items.
    for (const char* sub : {"KP", "Pamatka", "Opotrebeni", "Radon", "VPodil"})
        object->CreateDataObject(sub);
}

int CheckCemetery(TKaMethod* method, TKaConsistList& list)
{
    // Counted before this check adds anything, because AddTableFallbackWarnings at the end needs
    // the starting number of errors.
    const unsigned tableErrors = CountErrors(list);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    const unsigned char decree = MethodDecreeCode(method);
    TKaList* rows = ListOf(input, "H konstrukce");
    if (RowCount(rows) == 0)
        list.AddError("Musí být vyplněna alespoň jedna hřbitovní konstrukce.", "H konstrukce");
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        const unsigned kind = row->GetByte("Typ");
        // The material is looked at only for a valid kind, since the kind decides which table
        // applies. For example, material 4 is accepted for kind 0 but reported for kind 4, whose
        // table ends at 3.
        if (!graveChoiceText(kGraveKinds, kind))
            list.AddError("Není zadán druh hřbitovní konstrukce.", "Typ");
        else if (!graveChoiceText(CemeteryMaterialsOfKind(kind), row->GetByte("Material")))
            list.AddError("Není zadán materiál hřbitovní konstrukce.", "Material");
        // Written as a negated comparison so that NaN, for which every ordered comparison is
        // false, is reported too.
        if (!(row->GetDouble("Jed cena") >= 0.001))
            list.AddError("Musí být vyplněna jednotková cena.", "Jed cena");
        // A quantity that is not an expression becomes "none", so it is reported by the same test
        // as a formula giving NaN or 0.
        const double q =
            row->TestData("Mnozstvi") == DT_EXPRESSION ? row->GetExpression("Mnozstvi").Evaluate() : NoneDouble();
        if (std::isnan(q) || q == 0.0)
            list.AddError("Musí být vyplněna položka množství.", "Mnozstvi");
    }
    CheckStructureAdjustments(input, decree, list, {acMonument, acDepreciation, acRadon, acShare});
    // Table fall-backs of the pricing, once the input is sound.
    AddTableFallbackWarnings(method, list, tableErrors);
    return 0;
}

// Without input data it returns 0 and leaves the record untouched. The result object may be null;
// the record and the input are then still filled. The low seven bits of the decree code, d, choose
// the coefficients, while the adjustment steps receive the full code.
double CalcCemetery(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    const unsigned char code = MethodDecreeCode(method);
    const unsigned char d = code & 0x7F;

    // 1-3: constructions, installation and further equipment.
    double s = 0.0, m = 0.0;
    TKaList* rows = ListOf(input, "H konstrukce");
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        const double price = CemeteryItemPrice(row);
        s += price;
        // Installation is 10 % for artificial stone and 25 % otherwise. Posts are tested by kind
        // because their only material has key 0. For example, 10 m of frames at 360 in material 4
        // cost 3600 and add 360; at 1019 in material 0 they cost 10190 and add 2547.50.
        m += price * (row->GetByte("Material") == 4 || row->GetByte("Typ") == 6 ? 0.1 : 0.25);
    }
    s = RoundToStepHundredth(s);
    // Taken before installation and equipment are added: "Zakladni cena" reports the constructions
    // alone, "Upravena cena" the full sum.
    const double base = s;
    bool subtotal = false;
    // The amount m is reported as "Cena montaze" either way, but enters the price only when this
    // is set.
    if (input->GetBool("Pripocist montaz")) {
        s += m;
        subtotal = true;
    }
    double equipment = input->GetDouble("Cena zarizeni");
    if (!std::isfinite(equipment))
        equipment = 0.0;
    if (equipment > 0.0)
        subtotal = true;
    s += equipment;

    // 4-6: coefficients.
    record.Count = 2;
    // Count goes up by one for each flag put into Mask, so the two must change together: 2 for d =
    // 1, 3 for d = 2 and 5 from d = 3 on.
    record.Mask = MPR_ZC | MPR_CC;
    record.BasePrice = s;
    // Coefficients that the decree does not use stay 1, so the products below need no cases of
    // their own.
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    bool corrected = false;
    if (d >= 2) {
        k5 = ReviewCoefficientK5(method);
        record.Mask |= MPR_K5;
        record.Count += 1;
    }
    if (d >= 3) {
        ki = PriceIndexOfKind(method, 6, 0, 0);
        kp = MethodKPWithCorrection(method, okp, corrected);
        record.Mask |= MPR_KI | MPR_KP;
        record.Count += 2;
    }
    record.K5 = k5;
    record.KI = ki;
    record.KP = kp;

    // 7-9.
    const double nPrice = RoundToStepHundredth(s * k5 * ki);
    // Computed from the unrounded product, not from nPrice, so that the rounding of nPrice is not
    // carried into the price with KP.
    const double zPrice = RoundToStepHundredth(s * k5 * ki * kp);
    bool usedMonument = false, depreciationApplies = true;
    // Both flags are passed along with the price; depreciationApplies then decides whether the
    // depreciation step below runs at all.
    double p = ApplyMonumentAdjustment(input, code, zPrice, usedMonument, depreciationApplies);
    record.PriceWithoutKP = nPrice;
    record.CoefficientPrice = zPrice;
    record.PriceBeforeDepreciation = p;
    record.PriceBeforeDepreciationWithoutKP = DivideOrZero(p, kp);
    // Has to come before the depreciation step, which overwrites p; the sub-object keeps the price
    // from which depreciation starts.
    if (TKaDataObject* dep = SubObject(input, "Opotrebeni"))
        dep->SetDouble("Vychozi cena", p);

    // 10: depreciation.
    if (depreciationApplies)
        p = ApplyRecordDepreciation(input, code, p, 6, record);

    // 11-12.
    TAdjustmentUse use;
    p = ApplyRadonAndShare(input, code, p, record, use);

    // 13-14.
    CloseRecordTotals(record, p, kp);
    // Under the first decree the report shows no subtotal, even when installation or equipment was
    // added to the price.
    if (d == 1)
        subtotal = false;

    // 15.
    if (result) {
        result->SetByte("Paragraf", d >= 3 ? 11 : 12);
        result->SetDouble("Cena montaze", m);
        result->SetDouble("Upravena cena", s);
        result->SetDouble("Zakladni cena", base);
        // Uses the same 6, 0, 0 as the PriceIndexOfKind call above; change them together so that
        // the reported code and the index belong to the same class.
        result->SetString("Kod SKP", ClassificationCodeText(method, 6, 0, 0));
        result->SetDouble("K5", k5);
        result->SetDouble("KI", ki);
        result->SetDouble("KP", kp);
        result->SetDouble("OKP", okp);
        result->SetBool("Is KKP", corrected);
        result->SetByte("PKI", KIParagraph(d));
        result->SetByte("PKP", KPParagraph(d));
        result->SetString("Par KKP", TKaString(KPCorrectionParagraph(d)));
        // These conditions repeat the limits d >= 2 and d >= 3 under which the coefficients were
        // obtained.
        result->SetBool("Is K5", d > 1);
        result->SetBool("Is KI", d > 2);
        result->SetBool("Is KP", true);
        result->SetBool("Is mezisoucet", subtotal);
        result->SetBool("USED PAMATKA", usedMonument);
        result->SetBool("USED OPOTREBENI", depreciationApplies);
        result->SetBool("USED RADON", use.radon);
        result->SetBool("USED VPODIL", use.share);
    }

    // 16: the final price.
    input->SetDouble("NCena", nPrice);
    input->SetDouble("ZCena", zPrice);
    input->SetDouble("Cena", p);
    return p;
}

// Returns a reference to the stored creator, so another unit can assign the function that builds
// the frame. It is null until then.
TValuationFrameCreator& HrbitovFrameCreator()
{
    static TValuationFrameCreator creator = nullptr;
    return creator;
}

// Reads the creator at each call, so one that is assigned after registration still takes effect.
TFrame* CreateHrbitovFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, HrbitovFrameCreator());
}

namespace {

bool InitCemeteryModule()
{
    RegisterDecreeVariants(
        {"Hrbitov ",
         [](unsigned char) { return std::string("Ocenění hřbitovních staveb a hřbitovních zařízení podle § 11"); },
         KIND_HRBITOV, 13, "Hřbitovní stavby", "Hrbitov", &DC_HRBITOVNI_STAVBA, &DC_HRBITOVNI_STAVBA_V, CheckCemetery,
         CreateHrbitovFrame, CalcCemetery});
    return true;
}

}  // namespace

// Kept last because objects in one source file are initialised in order of definition: the data
// classes whose addresses are registered already exist by then. The variable itself is only there
// to make the call run at start-up.
[[maybe_unused]] static const bool g_cemeteryVariantsRegistered = InitCemeteryModule();
