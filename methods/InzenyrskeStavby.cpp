/*
 * Prices an engineering structure from its unit price and quantity, checks its input, and
 * registers both functions with the program as a valuation variant. Pricing is a fixed chain: unit
 * price times depth surcharge, K5, KI and KP, then quantity, then a tenth off for movable
 * structures, then monument, depreciation, radon and ownership share. A price with KP and one
 * without it are carried side by side. The outcome goes to the price record, to the optional
 * result object and to three fields of the input, so the input object is both read and written.
 */
#include "methods/InzenyrskeStavby.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "methods/BudovyAHaly.h"
#include "methods/BudovyRamce.h"
#include "methods/Depreciation.h"
#include "methods/InzenyrskeStavbyTabulky.h"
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

using methods::IsZeroOrNone;
using methods::NoneDouble;
using methods::SubObject;

namespace {

// Fields of the input object. The strings are the keys that the defaults, the check and the
// pricing use, so a renamed entry must be renamed in all of them. The last three fields are
// outputs that the pricing writes back.
DataItem DC_ING_STAVBA_items[] = {
    {"MainTyp", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Objekt", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Konstrukce", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Jed cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Hloubka", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Stavba movita", DT_BOOL, 0, 0, 0, 1, nullptr},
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

// Fields the pricing fills for the report when it is given a result object. "Jed cena" is the bare
// unit price, "Upravena cena" the one after all coefficients, and "M cena" the latter times the
// quantity, before the reduction for movable structures.
DataItem DC_ING_STAVBA_V_items[] = {
    {"Paragraf", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Par movita", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Nazev typu", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev titulek1", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev druhu", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev titulek2", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Nazev spec", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Prirazka", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Jed cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Jednotka", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Jednotka ex", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Is hloubka", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Upravena cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"M cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Kod SKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"K5", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KI", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"OKP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PKI", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PKP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Is KKP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED PAMATKA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED OPOTREBENI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED RADON", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},  // the tables' fall-backs, for the report
    METHODS_ITEMS_END,
};

// The item kind of engineering structures in the classification and
// category maps.
constexpr unsigned kEngineeringMapKind = 5;

// The table lookups return null for an unknown kind, object or construction; here that becomes an
// empty string.
TKaString text(const char* t) { return TKaString(t ? t : ""); }

// A kind's name without the blanks that align its number in the lists.
TKaString trimmedKindName(unsigned char code, unsigned kind) { return NoteText(EngineeringKindName(code, kind)); }

bool kindListsObjects(unsigned char code, unsigned kind)
{
    const EngineeringKindRow* row = EngineeringKind(code, kind);
    // A list holding nothing but its end marker counts as having no objects, the same as a null
    // list.
    return row && row->objects && row->objects[0].key != SEL_END;
}

}  // namespace

// Defined above the registration at the end of the file, because dynamic initialization within one
// file runs from top to bottom and the registration hands out the addresses of both classes.
TKaDataClass DC_ING_STAVBA("DC_ING_STAVBA", 0, DC_ING_STAVBA_items, 0, IngStavbaDefaults, nullptr, true);
TKaDataClass DC_ING_STAVBA_V("DC_ING_STAVBA_V", 0, DC_ING_STAVBA_V_items, 0, nullptr, nullptr, true);

void IngStavbaDefaults(TKaDataClassObject* object)
{
    object->SetByte("Konstrukce", 0);
    object->SetByte("MainTyp", 0);
    // Kind 1 is preselected but the object stays 0, so a new structure counts as unclassified in
    // the pricing until an object is chosen.
    object->SetByte("Typ", 1);
    object->SetByte("Objekt", 0);
    // No price until the structure's kind, object and construction give
    // one from the decree's table, or the valuer types it.
    object->SetDouble("Jed cena", NoneDouble());
    // The check and the pricing look these sub-objects up by the same names.
    for (const char* sub : {"KP", "Pamatka", "Opotrebeni", "Radon", "VPodil"})
        object->CreateDataObject(sub);
}

double EngineeringDepthSurcharge(double depth)
{
    // Written as a negated comparison so that a NaN depth also ends here and gives no surcharge;
    // infinity is caught by the second test.
    if (!(depth > 2.0) || !std::isfinite(depth))
        return 1.0;
    // The extra 0.00001 keeps a depth exactly on a half metre in the lower step. Depth 2.5 gives
    // floor(1.99998) = 1 and so 1.1, depth 2.6 gives floor(2.19998) = 2 and so 1.2, and depth 3.0
    // still gives 1.2.
    return 1.0 + 0.1 * std::floor(2.0 * (depth - 1.50001));
}

int CheckEngineeringStructure(TKaMethod* method, TKaConsistList& list)
{
    // Counted before this check adds anything, so the call at the end can tell errors that were
    // already in the list from those found here.
    const unsigned tableErrors = CountErrors(list);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    const unsigned char code = MethodDecreeCode(method);
    if (input->GetByte("Typ") == NaN_BYTE)
        list.AddError("Není určen typ stavy.", "Typ");
    // Only the "no value" byte is reported. An object of 0, the default, passes here, and the
    // pricing then uses KI 1 with a note.
    if (input->GetByte("Objekt") == NaN_BYTE)
        list.AddError("Není určena specifikace typu stavy.", "Objekt");
    if (input->GetByte("Konstrukce") == NaN_BYTE)
        list.AddError("Není určena konstrukce.", "Konstrukce");
    const double quantity =
        input->TestData("Mnozstvi") == DT_EXPRESSION ? input->GetExpression("Mnozstvi").Evaluate() : NoneDouble();
    // Zero and missing are tested first and share one message, which leaves only real negative
    // numbers for the second branch. The unit price below follows the same order.
    if (IsZeroOrNone(quantity))
        list.AddError("Chybí množství.", "Mnozstvi");
    else if (quantity < 0.0)
        list.AddError("Množství nesmí být záporné.", "Mnozstvi");
    const double unitPrice = input->GetDouble("Jed cena");
    if (IsZeroOrNone(unitPrice))
        list.AddError("Chybí jednotková cena.", "Jed cena");
    else if (unitPrice < 0.0)
        list.AddError("Jednotková cena nesmí být záporná.", "Jed cena");
    CheckStructureAdjustments(input, code, list, {acMonument, acDepreciation, acRadon, acShare});
    // Table fall-backs of the pricing, once the input is sound.
    AddTableFallbackWarnings(method, list, tableErrors);
    return 0;
}

// Without an input object it returns 0 and leaves the record as it was. Otherwise unusable numbers
// are replaced on the way (a negative or non-finite unit price by 0, a missing quantity by a zero
// price), so the chain also runs on input that the check would report.
double CalcEngineeringStructure(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    const unsigned char code = MethodDecreeCode(method);
    // The low seven bits select the decree and the top bit is a separate switch. The switch adds
    // KI under any decree and keeps KP out.
    const unsigned char d = code & 0x7F;
    const bool flagged = (code & 0x80) != 0;
    const unsigned t = input->GetByte("Typ");
    const unsigned o = input->GetByte("Objekt");
    const unsigned c = input->GetByte("Konstrukce");
    // Kinds and objects are 1-based; the classification maps take them from 0.
    const bool classified = t >= 1 && o >= 1;
    // Where no object is chosen the classification, and so the KI, is not
    // known: KI 1,000 stands in, with a word of why (the tables lack the
    // kind's objects, or the valuer has not chosen one).
    auto noteUnclassified = [&](double usedKI) {
        // Notes are written only while a collector is active, so the same pricing can run without
        // producing any.
        if (classified || !TTableNotes::Active())
            return;
        const TKaString kind = trimmedKindName(code, t);
        const TKaString used = TKaString(", použito KI = ") + NoteNumber(usedKI) + ".";
        if (kindListsObjects(code, t))
            TTableNotes::Note(TKaString("Index ceny KI: není určen objekt stavby druhu „") + kind +
                                  "“, zatřídění a jeho KI proto nejsou známy" + used + " Vyberte objekt stavby.",
                              cikOrdinary);
        else
            TTableNotes::Note(TKaString("Index ceny KI: objekty stavby druhu „") + kind +
                                  "“ nejsou v tabulkách programu, zatřídění a jeho KI proto nejsou známy" + used,
                              cikTableGap);
    };
    // A kind whose unit the tables do not hold is priced and printed in the
    // unit of the decree's annex, named as such.
    bool unitStandIn = false;
    const char* unit = EngineeringKindShownUnit(code, t, unitStandIn);
    if (unitStandIn && t >= 1 && TTableNotes::Active())
        TTableNotes::Note(TKaString("Měrná jednotka druhu stavby „") + trimmedKindName(code, t) +
                              "“ není v tabulkách programu: jednotková cena a množství jsou v měrné jednotce "
                              "přílohy vyhlášky (m.j.).",
                          cikTableGap);

    double unitPrice = input->GetDouble("Jed cena");
    if (!std::isfinite(unitPrice) || unitPrice < 0.0)
        unitPrice = 0.0;

    // Depth surcharge of water mains and sewers.
    const bool depthApplies = t == 11 || t == 12;
    const double s = depthApplies ? EngineeringDepthSurcharge(input->GetDouble("Hloubka")) : 1.0;

    // Count follows the number of bits set in Mask: four here, two more with K5 and KI, one more
    // with KP. Change them together.
    record.Count = 4;
    record.Mask = MPR_ZC | MPR_ZCU | MPR_OP | MPR_CC;
    record.BasePrice = unitPrice;
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    bool isKKP = false;
    bool kpApplies = false;
    if (flagged) {
        // Both numbers are shifted to start from 0, so kind 11 with object 1 is looked up as 10
        // and 0.
        ki = classified ? MethodEffectivePriceIndexForKind(method, kEngineeringMapKind, t - 1, o - 1) : 1.0;
        noteUnclassified(ki);
        record.Mask |= MPR_K5 | MPR_KI;
        record.Count += 2;
    }
    // K5 is fetched for every decree and always enters the product, even where the mask does not
    // list it.
    k5 = ReviewCoefficientK5(method);
    if (d >= 3 && !flagged) {
        ki = classified ? MethodPriceIndexForKind(method, kEngineeringMapKind, t - 1, o - 1) : 1.0;
        noteUnclassified(ki);
        TKaDataObject* kpData = SubObject(input, "KP");
        // With "MainTyp" 1 the KP comes from the method itself; otherwise it follows the kind,
        // which is passed unshifted here, unlike in the index lookups.
        if (input->GetByte("MainTyp") == 1) {
            kp = MethodKP(method, okp, isKKP);
        } else {
            kp = MunicipalityKPOfKind(method, kEngineeringMapKind, t);
            if (FixedKindKPCorrected(kpData, d)) {
                // The uncorrected KP must be saved before the next line overwrites it, since the
                // result object shows both.
                okp = kp;
                kp = FixedKindKPCorrection(kpData, kp);
                isKKP = true;
            }
        }
        record.Mask |= MPR_K5 | MPR_KI;
        record.Count += 2;
        kpApplies = !IsKPExempt(method, false);
    }

    // The price without KP. It is rounded on its own, and the price with KP is computed again from
    // the unrounded factors instead of from this value, so rounding errors do not add up.
    double m = RoundToStepHundredth(unitPrice * s * k5 * ki);
    double u;
    if (kpApplies) {
        u = RoundToStepHundredth(unitPrice * s * k5 * ki * kp);
        record.Mask |= MPR_KP;
        record.Count += 1;
    } else {
        // A KP may have been looked up although the structure is exempt. Resetting it to 1 keeps
        // the later division by KP and the recorded coefficient in line with the price.
        kp = 1.0;
        u = RoundToStepHundredth(unitPrice * s * k5 * ki);
    }

    double p = 0.0;
    const double quantityValue =
        input->TestData("Mnozstvi") == DT_EXPRESSION ? input->GetExpression("Mnozstvi").Evaluate() : NoneDouble();
    if (std::isfinite(quantityValue)) {
        // The quantity is rounded before it is multiplied, and a negative one becomes 0. A unit
        // price of 1640 at depth 2.6 with the other coefficients at 1 gives 1968, and a quantity
        // of 10 then gives 19680.
        const double q = quantityValue > 0.0 ? RoundHundredths(quantityValue) : 0.0;
        record.Quantity = q;
        // In the kind's unit, as the report prints it ("m.j." where the
        // tables hold none), not in m³.
        record.QuantityUnit = unit;
        p = RoundToStepHundredth(u * q);
        m = RoundToStepHundredth(m * q);
    } else {
        // Without a quantity there is no price, with or without KP.
        m = 0.0;
    }

    double z = p;
    if (input->GetBool("Stavba movita")) {
        // Both prices take the same reduction, so they stay comparable; 19680 becomes 17712. The
        // value in p stays unreduced for the report.
        z = RoundToStepHundredth(p * 0.9);
        m = RoundToStepHundredth(m * 0.9);
    }

    TStructureAdjustments state;
    bool depreciationApplies = true;
    // The monument step comes first and receives the depreciation flag, which decides below
    // whether depreciation is applied at all.
    double price = ApplyMonumentAdjustment(input, code, z, state.use.monument, depreciationApplies);
    record.CoefficientPrice = z;
    record.PriceWithoutKP = m;
    // Dividing by KP turns the price after the monument step back into one without KP; kp is 1
    // here when none applies.
    record.PriceBeforeDepreciationWithoutKP = DivideOrZero(price, kp);
    record.PriceBeforeDepreciation = price;
    if (TKaDataObject* dep = SubObject(input, "Opotrebeni"))
        dep->SetDouble("Vychozi cena", price);

    state.use.depreciation = depreciationApplies;
    if (depreciationApplies)
        price = ApplyRecordDepreciation(input, code, price, kEngineeringMapKind, record);

    price = ApplyRadonAndShare(input, code, price, record, state.use);

    CloseRecordTotals(record, price, kp);
    record.AdjustedBasePrice = u;
    record.K5 = k5;
    record.KI = ki;
    record.KP = kp;

    // The report fields are optional, but the input fields after this block are written in either
    // case.
    if (result) {
        result->SetByte("Paragraf", d >= 3 ? 4 : 5);
        result->SetByte("Par movita", d >= 3 ? 17 : 18);
        result->SetString("Nazev typu", text(EngineeringKindName(code, t)));
        result->SetString("Nazev titulek1", text(EngineeringKindObjectCaption(code, t)));
        result->SetString("Nazev druhu", text(EngineeringObjectName(code, t, o)));
        TKaString title("Konstrukční charakteristika");
        // Most kinds have no construction caption; the brackets are then left out and only the
        // colon follows.
        if (const char* ct = EngineeringKindConstructionTitle(code, t)) {
            title += " (";
            title += ct;
            title += ")";
        }
        title += ":";
        result->SetString("Nazev titulek2", title);
        result->SetString("Nazev spec", text(EngineeringConstructionName(code, t, c)));
        result->SetString("Jednotka ex", text(EngineeringKindShownLongUnit(code, t)));
        result->SetString("Jednotka", text(unit));
        result->SetString("Kod SKP",
                          classified ? ClassificationCodeText(method, kEngineeringMapKind, t - 1, o - 1) : TKaString(""));
        result->SetDouble("Jed cena", unitPrice);
        result->SetDouble("Upravena cena", u);
        result->SetDouble("M cena", p);
        result->SetDouble("Prirazka", s);
        result->SetBool("Is hloubka", depthApplies);
        result->SetDouble("K5", k5);
        result->SetDouble("KI", ki);
        result->SetDouble("KP", kp);
        result->SetDouble("OKP", okp);
        result->SetByte("PKI", KIParagraph(d));
        result->SetByte("PKP", KPParagraph(d));
        result->SetBool("Is KKP", isKKP);
        result->SetBool("Is KP", kpApplies);
        result->SetBool("Is KI", d > 2);
        result->SetBool("USED PAMATKA", state.use.monument);
        result->SetBool("USED OPOTREBENI", state.use.depreciation);
        result->SetBool("USED RADON", state.use.radon);
        result->SetBool("USED VPODIL", state.use.share);
    }
    input->SetDouble("NCena", m);
    // This is the price after the movable reduction but before the monument step, whereas "Cena"
    // has passed through the whole chain.
    input->SetDouble("ZCena", z);
    input->SetDouble("Cena", price);
    return price;
}

TFrame* CreateIngFrame(TKaMethod* method, TKaForm* owner)
{
    // The frame hook is read at each call, so one installed after start-up is still picked up.
    return CreateValuationFrame(method, owner, BuildingFrameHooks().Ing);
}

namespace {

bool registerEngineeringVariants()
{
    // The title function ignores the decree byte, so every variant gets the same heading.
    RegisterDecreeVariants({"Ing stavba ",
                            [](unsigned char) { return std::string("Ocenění inženýrské stavby podle § 4"); },
                            KIND_ING_STAVBA, 10, "Inženýrská stavba", "Inženýrská stavba", &DC_ING_STAVBA,
                            &DC_ING_STAVBA_V, CheckEngineeringStructure, CreateIngFrame, CalcEngineeringStructure});
    return true;
}

// Initializing this constant is what runs the registration; its value is not read anywhere, hence
// the attribute.
[[maybe_unused]] const bool g_engineeringVariantsRegistered = registerEngineeringVariants();

}  // namespace
