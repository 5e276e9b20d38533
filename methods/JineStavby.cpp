/*
 * Prices a structure from a starting price the valuer enters, and registers this valuation for the
 * decrees when the program loads. The defaults prepare the input object, the check adds its
 * findings to a list, and the calculation passes one running price through monument, depreciation,
 * radon, income and ownership share, in that order. Beside that price it fills a record whose
 * amounts before depreciation must follow the same factors, so a step that changes the price
 * usually has a matching step for the record. The decree index decides whether Ki and Kp count:
 * from 3 on they do, below it they are only mentioned in a note.
 */
#include "methods/JineStavby.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "methods/Depreciation.h"
#include "methods/IncomeAdminAdjustment.h"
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

using methods::SubObject;

namespace {

// Entries of the input object. "Kp" is the entered number and "KP" a sub-object, so the two names
// differ in case alone. The last three entries are written by CalcOtherStructure.
DataItem DC_JINA_STAVBA_items[] = {
    {"Vychozi cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Ki", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Kp", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Keep next", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"KP", DT_DATA_OBJECT, &DC_KP, 0, 0, 1, nullptr},
    {"Pamatka", DT_DATA_OBJECT, &DC_KULTURNI_PAMATKA, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_BASE, 0, 0, 1, nullptr},
    {"Radon", DT_DATA_OBJECT, &DC_RADON, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"Vynos", DT_DATA_OBJECT, &DC_VYNOSOVA_ADMIN, 0, 0, 1, nullptr},
    {"NCENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Entries of the result object, filled at the end of CalcOtherStructure when the caller passes
// one.
DataItem DC_JINA_STAVBA_V_items[] = {
    {"Paragraf", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Is Ki", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is Kp", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"PKI", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PKP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PAR KKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"USED PAMATKA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED OPOTREBENI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED RADON", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VYNOS", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    // What the valuer entered and the decree does not apply, for the report.
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Replaces NaN and both infinities; a finite 0 or negative number passes through unchanged.
double valueOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// NaN fails the comparison and infinity fails the second test, so both count as not positive.
bool isPositive(double v) { return v > 0.0 && std::isfinite(v); }

// The entries of the window that the decree does not apply: the coefficients
// Ki and Kp before 279/1997 (the structure keeps its price), and under every
// decree the "KP" sub-object (the automatic Kp and its correction: the Kp
// typed beside Ki is the one this unit takes).
bool appliesCoefficients(unsigned char decree) { return decree >= 3; }

// Notes each entry the valuer gave that the decree leaves unused, so that
// the check and the report say so instead of passing over it.
void noteUnappliedEntries(TKaDataObject* input, unsigned char decree)
{
    // With no active notes there is nothing to write to, so the texts are not built.
    if (!TTableNotes::Active())
        return;
    const double ki = input->GetDouble("Ki");
    const double kp = input->GetDouble("Kp");
    // 1.0 is the default set by JinaStavbaDefaults and changes no price, so it counts as not
    // given, like a missing number.
    const bool kiGiven = std::isfinite(ki) && ki != 1.0;
    const bool kpGiven = std::isfinite(kp) && kp != 1.0;
    // One entered coefficient is enough for the note, which then shows both: Ki 1.2 with Kp left
    // at 1.0 names 1.2 and 1.0.
    if (!appliesCoefficients(decree) && (kiGiven || kpGiven))
        TTableNotes::Note(TKaString("Vyhláška č. ") + DecreeNumberText(decree) +
                              " Sb. koeficienty Ki a Kp u jiné stavby neuplatňuje: zadané Ki " + NoteNumber(ki) +
                              " a Kp " + NoteNumber(kp) + " cenu stavby nemění.",
                          cikOrdinary);
    // A missing sub-object counts as no correction. The note needs the switch to be on and a
    // finite correction other than 0.
    TKaDataObject* kpData = SubObject(input, "KP");
    const double correction = kpData ? kpData->GetDouble("Korekce KP") : 0.0;
    if (kpData && kpData->GetBool("Is korekce KP") && std::isfinite(correction) && correction != 0.0)
        TTableNotes::Note(TKaString("Korekce koeficientu Kp (") + NoteNumber(correction, 1) +
                              " %) se u jiné stavby neuplatňuje a cenu nemění" +
                              (appliesCoefficients(decree) ? ": koeficient Kp se zadává přímo." : "."),
                          cikOrdinary);
}

}  // namespace

// Takes the bare index; 0 or anything above DECREE_COUNT gives an empty text.
TKaString OtherStructureUnappliedText(unsigned char decree)
{
    if (decree < 1 || decree > DECREE_COUNT)
        return TKaString();
    if (!appliesCoefficients(decree))
        return TKaString("Vyhláška č. ") + DecreeNumberText(decree) +
               " Sb. koeficienty Ki a Kp u jiné stavby neuplatňuje: cena stavby se jimi nemění.";
    return TKaString("U jiné stavby se uplatní koeficient Kp zadaný výše; automatické stanovení Kp ani jeho "
                     "korekce se neuplatňují.");
}

TKaDataClass DC_JINA_STAVBA("DC_JINA_STAVBA", 0, DC_JINA_STAVBA_items, 0, JinaStavbaDefaults, nullptr, true);
TKaDataClass DC_JINA_STAVBA_V("DC_JINA_STAVBA_V", 0, DC_JINA_STAVBA_V_items, 0, nullptr, nullptr, true);

// Both coefficients start neutral, and no starting price is set here. The names in the loop must
// match the data object entries of DC_JINA_STAVBA_items.
void JinaStavbaDefaults(TKaDataClassObject* object)
{
    object->SetDouble("Kp", 1.0);
    object->SetDouble("Ki", 1.0);
    for (const char* sub : {"KP", "Pamatka", "Opotrebeni", "Radon", "VPodil", "Vynos"})
        object->CreateDataObject(sub);
}

// The findings go into the list alone; the return value is 0 with or without errors.
int CheckOtherStructure(TKaMethod* method, TKaConsistList& list)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    // Counted before the first AddError below, so that the closing step can tell this method's
    // errors from those already in the list.
    const unsigned errorsBefore = CountErrors(list);
    const unsigned char decree = MethodDecreeCode(method);
    // Written as a negated comparison so that NaN is reported too: NaN >= 0.01 is false. A price
    // of 0.01 passes, 0.009 does not.
    if (!(input->GetDouble("Vychozi cena") >= 0.01))
        list.AddError("Chybí uvedena cena stavby.", "Vychozi cena");
    // The entered coefficients price the structure from 279/1997 on.
    if ((decree & 0x7F) >= 3) {
        if (!isPositive(input->GetDouble("Ki")))
            list.AddError("Koeficient Ki musí být větší než 0.", "Ki");
        if (!isPositive(input->GetDouble("Kp")))
            list.AddError("Koeficient Kp musí být větší než 0.", "Kp");
    }
    CheckStructureAdjustments(input, decree, list, {acMonument, acDepreciation, acShare});
    // What was entered and counts for nothing under the decree.
    AddTableFallbackWarnings(method, list, errorsBefore);
    return 0;
}

double CalcOtherStructure(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    // Declared first so that it spans the whole calculation, including the notes on unapplied
    // entries.
    TCalculationNotes notes(result);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    // The full code goes to the shared adjustments; the comparisons in this function use the low
    // seven bits.
    const unsigned char code = MethodDecreeCode(method);
    const unsigned char decree = code & 0x7F;
    noteUnappliedEntries(input, decree);
    // A missing coefficient is neutral and a missing starting price is 0, so
    // that an incomplete entry never makes the totals undefined (the check
    // reports it).
    const double ki = valueOr(input->GetDouble("Ki"), 1.0);
    const double kp = valueOr(input->GetDouble("Kp"), 1.0);

    const double c = RoundDecimals(valueOr(input->GetDouble("Vychozi cena"), 0.0), 2);
    // The price with Ki but without Kp, kept for "NCENA" and the record.
    const double n = RoundToStepHundredth(c * ki);

    // Count goes with the bits of Mask: three here and two more once Ki and Kp apply. Change both
    // together.
    record.Count = 3;
    record.Mask = MPR_ZC | MPR_ZCU | MPR_CC;
    record.BasePrice = c;
    // Neutral values, which stay in the record when the decree does not apply the coefficients.
    record.K5 = record.KI = record.KP = 1.0;

    double price = 0.0;
    // With a starting price of 1000, Ki 1.2 and Kp 0.9, index 2 gives 1000 and index 4 gives 1080.
    // The whole product is rounded once and is not built from the rounded n.
    if (decree < 3) {
        price = RoundToStepHundredth(c);
    } else {
        price = RoundToStepHundredth(c * ki * kp);
        record.KI = ki;
        record.KP = kp;
        record.Mask |= MPR_KI | MPR_KP;
        record.Count += 2;
    }
    record.AdjustedBasePrice = price;
    // Keeps the price as it stands before any adjustment, for "ZCENA" and CoefficientPrice.
    const double z = price;

    // The monument step comes first because it can switch depreciation off.
    bool usedMonument = false, depreciationApplies = true;
    price = ApplyMonumentAdjustment(input, code, price, usedMonument, depreciationApplies);
    record.PriceWithoutKP = n;
    record.CoefficientPrice = z;
    // Taken after the monument step and before depreciation. In the example above, 1080 divided by
    // Kp 0.9 gives 1200.
    record.PriceBeforeDepreciationWithoutKP = DivideOrZero(price, kp);
    record.PriceBeforeDepreciation = price;

    if (depreciationApplies)
        price = ApplyRecordDepreciation(input, code, price, 8, record, rdEstimateMask);

    bool usedRadon = false;
    double rc = 1.0;
    price = ApplyRadonDeduction(input, code, price, usedRadon, rc);
    // The radon factor reduced the running price, so the record's amounts before depreciation take
    // it too. The income step below reads one of them and needs it already scaled.
    ScaleRecordBeforeDepreciation(record, rc);

    bool usedIncome = false;
    double incomeValue = 0.0;
    price = ApplyIncomeValuation(input, code, price, record.PriceBeforeDepreciationWithoutKP, usedIncome, incomeValue);
    // The record takes the mean of each amount and the income value: 1080 and 920 give 1000. The
    // running price was already updated by the call above.
    if (usedIncome) {
        record.PriceBeforeDepreciation = RoundHundredths((record.PriceBeforeDepreciation + incomeValue) * 0.5);
        record.CoefficientPrice = RoundHundredths((record.CoefficientPrice + incomeValue) * 0.5);
    }

    bool usedShare = false;
    double sc = 1.0;
    price = ApplyOwnershipShare(input, code, price, usedShare, sc);
    ScaleRecordBeforeDepreciation(record, sc);

    // Must follow the last change of the price, since it closes the record with the final amount.
    CloseRecordTotals(record, price, kp);

    if (result) {
        // The same choice of paragraph as in the title built by InitOtherStructureModule; keep the
        // two in step.
        result->SetByte("Paragraf", decree >= 3 ? 16 : 17);
        result->SetBool("Is Ki", decree >= 3);
        result->SetBool("Is Kp", true);
        result->SetByte("PKI", KIParagraph(decree));
        result->SetByte("PKP", KPParagraph(decree));
        result->SetString("PAR KKP", TKaString(KPCorrectionParagraph(decree)));
        result->SetBool("USED PAMATKA", usedMonument);
        result->SetBool("USED OPOTREBENI", depreciationApplies);
        result->SetBool("USED RADON", usedRadon);
        result->SetBool("USED VYNOS", usedIncome);
        result->SetBool("USED VPODIL", usedShare);
    }
    // Written to the input even when no result object is given.
    input->SetDouble("NCENA", n);
    input->SetDouble("ZCENA", z);
    input->SetDouble("Cena", price);
    return price;
}

// Returns a reference, so that window code can store its creator here. The local static exists
// from the first call, whatever the order in which modules are initialised.
TValuationFrameCreator& JinaStavbaFrameCreator()
{
    static TValuationFrameCreator creator = nullptr;
    return creator;
}

// Reads the creator at the time of the call, so it may be set after the variants are registered.
TFrame* CreateJinaStavbaFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, JinaStavbaFrameCreator());
}

namespace {

// Ties the data classes, check, window and calculation together for each decree; the function in
// the second field builds the title from the index.
bool InitOtherStructureModule()
{
    RegisterDecreeVariants(
        {"Jina stavba ",
         [](unsigned char d) { return std::string("Ocenění jiné stavby podle § ") + (d >= 3 ? "16" : "17"); },
         KIND_JINA_STAVBA, 12, "Jiná stavba", "Jina stavba", &DC_JINA_STAVBA, &DC_JINA_STAVBA_V, CheckOtherStructure,
         CreateJinaStavbaFrame, CalcOtherStructure});
    return true;
}

}  // namespace

// Initialising this constant runs the registration at load time; its value is not read. It must
// stay below the two data classes, which are then constructed before their addresses are handed
// over.
[[maybe_unused]] static const bool g_otherStructureVariantsRegistered = InitOtherStructureModule();
