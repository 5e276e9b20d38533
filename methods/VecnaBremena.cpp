/*
 * Values an easement as a yearly benefit times a number of years, or as a lump sum, and registers
 * this as a valuation variant at start-up. The input's "Druh" selects where the benefit comes
 * from: rents, interest on usual prices, or an entered figure. CalcEasement then applies the
 * duration from EasementYears, the ownership share and the sign, and fills the price record and,
 * when given one, the report data. "Typ" decides whether the value stands alone, is added or is
 * deducted; its value 0 changed meaning between data versions, which the upgrade and the
 * written-version hook handle together.
 */
#include "methods/VecnaBremena.h"

#include <cmath>
#include <memory>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BytyVBudovach.h"
#include "methods/MethodData.h"
#include "methods/OwnershipShare.h"
#include "methods/Rounding.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"

using methods::ListOf;
using methods::NoneDouble;
using methods::Row;
using methods::RowCount;

namespace {

// One row class serves the usual rents, the agreed rents and the usual prices. "Procento" and
// "ICena" matter only for prices, where the interest on "KCena" is worked out.
DataItem DC_VECNA_BREMENA_ITEM_items[] = {
    {"Jmeno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"KCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"ICena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Procento", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

// Items are found by their exact names, and some carry diacritics ("Doba trvání", "Počet let")
// while others do not; a key spelt the other way is a different key.
DataItem DC_VECNA_BREMENA_items[] = {
    {"Druh", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Druh doba", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"O Najem", DT_LIST, &DC_VECNA_BREMENA_ITEM, 0, 0, 1, nullptr},
    {"S Najem", DT_LIST, &DC_VECNA_BREMENA_ITEM, 0, 0, 1, nullptr},
    {"O Cena", DT_LIST, &DC_VECNA_BREMENA_ITEM, 0, 0, 1, nullptr},
    {"Doba trvání", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Počet let", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Omezeni", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"KCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"KCena S", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Vymera S", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"JCena S", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Výměra", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Kapitalizace", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Uzitek", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    // Set when the easement was read from a review stored before "Typ" 0
    // stood beside the total, and read as added (see the upgrade below);
    // cleared once the valuer has been told.
    {"Typ prevzat", DT_BOOL, 0, 0, 0, 0, "Břemeno uložené dřívější verzí programu, započtené jako přičtené"},
    METHODS_ITEMS_END,
};

DataItem DC_VECNA_BREMENA_V_items[] = {
    {"Druh bremene text", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Is dozivoti", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is VB1", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is VB2", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is VB3", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is VB4", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is VB5", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is VB6", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is SO", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is SS", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is O1", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is O2", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is max", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is neurcito", DT_BOOL, 0, 0, 0, 0, nullptr},  // an indefinite easement: "Doba trvani bremene" is its multiplier
    {"Doba trvani bremene", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Orig cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is negative", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is samostatne", DT_BOOL, 0, 0, 0, 0, "Břemeno oceněné samostatně, do ceny celkem se nezapočítává"},
    {"SO cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SS cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Rocni uzitek", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Bremeno", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"MCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

constexpr std::uint32_t kNoImage = 0xFFFF;

// The keys are stored in "Druh" and compared as plain numbers in CheckEasement and CalcEasement,
// so they must not be renumbered; the SEL_END row closes the table.
const SelItem kKinds[] = {
    {0, "Věcné břemena počítané z nájemného", nullptr, kNoImage},
    {1, "Věcné břemena počítané z obvyklé ceny", nullptr, kNoImage},
    {2, "Věcná břemena počítána z ročního užitku", nullptr, kNoImage},
    {3, "Ocenění paušální částkou", nullptr, kNoImage},
    {SEL_END, nullptr, nullptr, kNoImage},
};

// These keys are the values of "Typ". Code below tests 0 for standing alone and 2 for deducting,
// and the upgrade turns an old 0 into 1.
const SelItem kCountings[] = {
    {0, "Věcné břemeno ocenit samostatně", nullptr, kNoImage},
    {1, "Věcné břemeno přičíst k ocenění", nullptr, kNoImage},
    {2, "Věcné břemeno odečíst od ocenění", nullptr, kNoImage},
    {SEL_END, nullptr, nullptr, kNoImage},
};

const SelItem kDurations[] = {
    {edLifelong, "Na dobu dožití konkrétní osoby", nullptr, kNoImage},
    {edYears, "Na konkrétní počet let", nullptr, kNoImage},
    {edIndefinite, "Na neurčito", nullptr, kNoImage},
    {SEL_END, nullptr, nullptr, kNoImage},
};

// Answers null for a key the table lacks, so the caller has to put a text in its place.
const char* textOf(const SelItem* table, unsigned key)
{
    const SelItem* item = FindSelItem(key, table);
    return item ? item->text : nullptr;
}

// The rows of a list that hold a number, their rounded sum and whether any
// row holds one.
struct RowSum {
    // `any` tells rows entered as 0 from rows with nothing entered, which `sum` alone cannot: both
    // give 0.
    double sum = 0.0;
    bool any = false;
};

RowSum sumRents(TKaList* rows)
{
    RowSum r;
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        const double v = row->GetDouble("KCena");
        if (!std::isfinite(v))
            continue;
        // Each row is rounded before it is added, so two rents of 100.004 make 200.00, where
        // rounding their sum would give 200.01.
        r.sum += RoundHundredths(v);
        r.any = true;
    }
    return r;
}

RowSum sumInterest(TKaList* rows)
{
    RowSum r;
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        const double v = row->GetDouble("KCena");
        if (!std::isfinite(v))
            continue;
        // A price without a percentage bears no interest, yet the row still counts as holding a
        // number.
        double percent = row->GetDouble("Procento");
        if (!std::isfinite(percent))
            percent = 0.0;
        // A price of 1,000,000 at 3.4 per cent bears 34,000 a year.
        const double interest = RoundHundredths(v) * RoundHundredths(percent) * 0.01;
        // The interest is written back into the input row, so calculating changes the input data
        // and not just the result.
        row->SetDouble("ICena", interest);
        r.sum += interest;
        r.any = true;
    }
    return r;
}

void checkRows(TKaList* rows, TKaConsistList& list, const char* listName, const char* emptyText,
               const char* rowText)
{
    // An empty list is reported under the list's name, a row without a number under the row's own
    // item "KCena".
    if (RowCount(rows) == 0)
        list.AddError(emptyText, listName);
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (row && !std::isfinite(row->GetDouble("KCena")))
            list.AddError(rowText, "KCena");
    }
}

}  // namespace

TKaDataClass DC_VECNA_BREMENA_ITEM("DC_VECNA_BREMENA_ITEM", 0, DC_VECNA_BREMENA_ITEM_items, 0,
                                   VecnaBremenaItemDefaults, nullptr, true);
// Version 1: "Typ" 0 ("Věcné břemeno ocenit samostatně") leaves the easement
// beside every total. A review stored at version 0 counted such an
// easement into its total: its upgrade reads it as added.
TKaDataClass DC_VECNA_BREMENA("DC_VECNA_BREMENA", EASEMENT_DATA_VERSION, DC_VECNA_BREMENA_items, 0,
                              VecnaBremenaDefaults, VecnaBremenaUpgrade, true);
TKaDataClass DC_VECNA_BREMENA_V("DC_VECNA_BREMENA_V", 0, DC_VECNA_BREMENA_V_items, 0, nullptr, nullptr, true);

namespace {

// An easement added or deducted means at version 0 what it means now: it is
// written at version 0, so that the version of the program before this one
// opens the review. Only one valued on its own needs version 1.
unsigned short easementWrittenVersion(TKaDataClassObject* object)
{
    return object->GetByte("Typ") == 0 ? EASEMENT_DATA_VERSION : 0;
}

// The comma expression exists to run the hook's registration during static initialisation. It has
// to stay below the definition of DC_VECNA_BREMENA, because objects of one source file are
// initialised in the order they are defined.
const bool g_easementWrittenVersion = (DC_VECNA_BREMENA.SetWrittenVersionHook(easementWrittenVersion), true);

}  // namespace

const SelItem* EasementKinds() { return kKinds; }
const SelItem* EasementCountings() { return kCountings; }
const SelItem* EasementDurations() { return kDurations; }

void VecnaBremenaItemDefaults(TKaDataClassObject* object)
{
    // The figures start as none and not as 0, since the sums and checks above would take a 0 for
    // an entered price.
    object->SetDouble("KCena", NoneDouble());
    object->SetDouble("Vymera", NoneDouble());
    object->SetDouble("JCena", NoneDouble());
    object->SetDouble("Procento", 3.4);
}

void VecnaBremenaDefaults(TKaDataClassObject* object)
{
    object->SetByte("Druh", 0);
    object->SetByte("Druh doba", 0);
    // A new easement stands alone and enters no total until another counting is chosen.
    object->SetByte("Typ", 0);
    object->SetByte("Doba trvání", edLifelong);
    object->SetWord("Počet let", 5);
    object->SetByte("Omezeni", 100);
    for (const char* item : {"KCena", "Vymera", "JCena", "KCena S", "Vymera S", "JCena S"})
        object->SetDouble(item, NoneDouble());
    object->SetDouble("Kapitalizace", 3.4);
    object->CreateDataObject("VPodil");
}

bool VecnaBremenaUpgrade(TKaDataClassObject* oldObject, TKaDataClassObject* newObject)
{
    if (!oldObject || !newObject)
        return true;
    // The copy comes first, because it brings "Typ" over from the old object and would overwrite a
    // value set before it.
    newObject->Assign(oldObject);
    // Before version 1 the easement "ocenit samostatně" was counted into the
    // total as an added one: it keeps the figure it was stored with, and
    // shows the counting that gives it.
    if (oldObject->GetVersion() < 1 && newObject->GetByte("Typ") == 0) {
        // Only an old 0 is rewritten. An easement written at version 0 by the hook above has "Typ"
        // 1 or 2, so it passes through unchanged and is not flagged.
        newObject->SetByte("Typ", 1);
        newObject->SetBool("Typ prevzat", true);
    }
    return true;
}

std::vector<TKaString> StoredEasementsReadAsAdded(TKaReview* review)
{
    std::vector<TKaString> names;
    ForEachMethodOfReview(review, [&names](TKaMethod* method, const TKaString& name) {
        TKaDataClassObject* input = method->GetInputData();
        // The class is compared first, as "Typ prevzat" is an item of this class and the review's
        // other methods hold other data.
        if (input && input->GetDataClass() == &DC_VECNA_BREMENA && input->GetBool("Typ prevzat")) {
            names.push_back(name);
            // Clearing the flag makes the message a one-time one: a second call on the same review
            // names none of these easements again.
            input->SetBool("Typ prevzat", false);
        }
    });
    return names;
}

unsigned EasementYears(TKaDataObject* input, bool& lifelong, bool& capped)
{
    // Both flags are reset before the null test, so the caller can read them after every path.
    lifelong = capped = false;
    if (!input)
        return 0;
    switch (input->GetByte("Doba trvání")) {
    case edYears: {
        const unsigned short years = input->GetWord("Počet let");
        // 0xFFFF stands for a number of years not entered; CheckEasement reports it, and here it
        // gives 0 years and so a value of 0.
        if (years == 0xFFFF)
            return 0;
        // Exactly the maximum is not marked as capped; the flag tells the report that a longer
        // period was cut down.
        if (years > EASEMENT_MAX_YEARS) {
            capped = true;
            return EASEMENT_MAX_YEARS;
        }
        return years;
    }
    case edLifelong:
        lifelong = true;
        return EASEMENT_LIFELONG_YEARS;
    // An indefinite easement, and any unknown value, takes the maximum with neither flag set.
    default:
        return EASEMENT_MAX_YEARS;
    }
}

int CheckEasement(TKaMethod* method, TKaConsistList& list)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    const unsigned char kind = input->GetByte("Druh");
    if (kind == 0)
        checkRows(ListOf(input, "O Najem"), list, "O Najem", "není vyplněn žádný obvyklý nájem",
                  "není vyplněno obvyklé nájemné");
    // The agreed rents are required with usual prices too, because CalcEasement compares them with
    // the interest on those prices.
    if (kind == 0 || kind == 1)
        checkRows(ListOf(input, "S Najem"), list, "S Najem", "není vyplněn žádný sjednaný nájem",
                  "není vyplněn sjednaný nájem");
    if (kind == 1)
        checkRows(ListOf(input, "O Cena"), list, "O Cena", "není vyplněna žádná obvyklá cena",
                  "není vyplněna obvyklá cena");
    if (kind == 2 && !std::isfinite(input->GetDouble("Uzitek")))
        list.AddError("Není zadán roční užitek.", "Uzitek");
    if (kind > 3)
        list.AddError("Není zadán způsob ocenění věcného břemene.", "Druh");
    // A lump sum does not depend on duration or restriction, so neither is checked for it.
    if (kind <= 2) {
        const unsigned char duration = input->GetByte("Doba trvání");
        if (duration > edIndefinite)
            list.AddError("Není zadána doba trvání věcného břemene.", "Doba trvání");
        else if (duration == edYears) {
            const unsigned short years = input->GetWord("Počet let");
            if (years == 0 || years == 0xFFFF)
                list.AddError("Není zadán počet let trvání věcného břemene.", "Počet let");
        }
        if (input->GetByte("Omezeni") > 100)
            list.AddError("Omezení vlastníka může činit nejvýše 100 %.", "Omezeni");
    }
    return 0;
}

double CalcEasement(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    const unsigned char kind = input->GetByte("Druh");
    unsigned restriction = input->GetByte("Omezeni");
    // The check reports more than 100 per cent, but the calculation does not rely on it having run
    // and limits the value itself.
    if (restriction > 100)
        restriction = 100;

    // With an unknown kind neither branch below runs, so the benefit stays 0 and the price comes
    // out as 0.
    double o = 0.0, s = 0.0, r = 0.0, u = 0.0;
    bool isSO = false, isSS = false, isO1 = false, isO2 = false, isVB3 = false;
    if (kind == 0 || kind == 1) {
        TKaList* usual = ListOf(input, kind == 0 ? "O Najem" : "O Cena");
        TKaList* agreed = ListOf(input, "S Najem");
        // Usual rents are added up as they are, while usual prices first become yearly interest,
        // so that `o` is a yearly amount in both cases and can be compared with the agreed rents.
        const RowSum os = kind == 0 ? sumRents(usual) : sumInterest(usual);
        const RowSum ss = sumRents(agreed);
        o = os.sum;
        s = ss.sum;
        isSO = RowCount(usual) > 1;
        isSS = RowCount(agreed) > 1;
        isVB3 = ss.any;
        r = o;
        if (ss.any) {
            // The usual amount is used when two thirds of it exceed the agreed rent, otherwise the
            // agreed rent is. With 90,000 usual, two thirds are 60,000: an agreed 50,000 leaves
            // `r` at 90,000, while an agreed 70,000 becomes `r`. Without any agreed figure `r`
            // stays the usual amount and neither flag is set.
            if (o * 2 * (1.0 / 3.0) > s) {
                isO1 = true;
            } else {
                r = s;
                isO2 = true;
            }
        }
        // Only the restricted part of the owner's use counts: 90,000 at 50 per cent gives 45,000 a
        // year.
        u = RoundHundredths(restriction * r * 0.01);
    } else if (kind == 2) {
        // The entered benefit is taken whole; the restriction does not reduce it.
        const double benefit = input->GetDouble("Uzitek");
        u = std::isfinite(benefit) ? RoundHundredths(benefit) : 0.0;
    }

    // The entered duration decides the multiplier.
    bool lifelong = false, capped = false;
    // This is called for a lump sum too, since the report takes the years and both flags for every
    // kind.
    const unsigned n = EasementYears(input, lifelong, capped);
    // A benefit of 45,000 over 5 years gives 225,000. The years are multiplied without
    // discounting.
    const double b = kind == 3 ? EASEMENT_LUMP_SUM : n * u;

    bool usedShare = false;
    double c = 1.0;
    // The ownership share applies to a lump sum as well, and before the sign is set, so `original`
    // below is the rounded share as a positive amount for the report.
    double p = RoundHundredths(ApplyOwnershipShare(input, 0, b, usedShare, c));
    const double original = p;
    const bool negative = input->GetByte("Typ") == 2;
    // A deduction is carried by the sign alone: the prices in the record that take `p` turn
    // negative, and so does the returned value.
    if (negative)
        p = -p;

    // "Věcné břemeno ocenit samostatně": the easement's value stands on its
    // own, beside the valuation; no total counts it.
    const bool alone = input->GetByte("Typ") == 0;
    record.StandsAlone = alone;
    record.Mask |= MPR_CC;
    record.TotalPrice = p;
    record.TotalPriceWithoutKP = p;
    record.PriceBeforeDepreciation = p;
    record.PriceBeforeDepreciationWithoutKP = p;
    record.AdjustedPrice = p;
    // These two take the value before the ownership share and without the sign of a deduction,
    // unlike the fields above.
    record.CoefficientPrice = b;
    record.PriceWithoutKP = b;

    // A check can run the calculation without result data, so nothing that affects the price may
    // be worked out inside this block.
    if (result) {
        const char* text = textOf(kKinds, kind);
        result->SetString("Druh bremene text", TKaString(text ? text : ""));
        result->SetBool("Is dozivoti", lifelong);
        result->SetBool("Is VB1", kind == 0);
        result->SetBool("Is VB2", kind == 1);
        result->SetBool("Is VB3", isVB3);
        result->SetBool("Is VB4", kind == 0 || kind == 1);
        result->SetBool("Is VB5", kind == 2);
        result->SetBool("Is VB6", kind == 3);
        result->SetBool("Is SO", isSO);
        result->SetBool("Is SS", isSS);
        result->SetBool("Is O1", isO1);
        result->SetBool("Is O2", isO2);
        result->SetBool("Is max", capped);
        // This matches the default branch of EasementYears: whatever is neither lifelong nor a
        // number of years counts as indefinite.
        result->SetBool("Is neurcito", !lifelong && input->GetByte("Doba trvání") != edYears);
        // The item is a single byte, so the maximum and lifelong year constants have to stay
        // within 255.
        result->SetByte("Doba trvani bremene", static_cast<unsigned char>(n));
        result->SetDouble("Orig cena", original);
        result->SetBool("Is negative", negative);
        result->SetBool("Is samostatne", alone);
        result->SetDouble("SO cena", o);
        result->SetDouble("SS cena", s);
        result->SetDouble("Rocni uzitek", u);
        result->SetDouble("Bremeno", b);
        result->SetBool("USED VPODIL", usedShare);
        // Only the two rent-based kinds choose between a usual and an agreed amount; the others
        // report 0.
        result->SetDouble("MCena", kind <= 1 ? r : 0.0);
        result->SetDouble("Cena", p);
    }
    return p;
}

// The slot is handed out by reference so that it can be assigned from outside; it is null until
// then, and CreateBremenaFrame reads it anew on each call.
TValuationFrameCreator& BremenaFrameCreator()
{
    static TValuationFrameCreator creator = nullptr;
    return creator;
}

TFrame* CreateBremenaFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, BremenaFrameCreator());
}

namespace {

bool InitEasementsModule()
{
    // The variant is static because it has to outlive this function; it ties the input and report
    // classes to the check, frame and calculation callbacks.
    static TKaMVariant variant(kSharedEasementVariantId, KIND_VECNA_BREMENA, 20, kSharedEasementVariantId,
                               "Ocenění Věcných břemen", "VBremena", 0, &DC_VECNA_BREMENA, &DC_VECNA_BREMENA_V,
                               CheckEasement, CreateBremenaFrame, CalcEasement);
    return true;
}

}  // namespace

// The initialiser runs the registration before main starts. It stands last so that the data
// classes defined above are already constructed when the variant takes their addresses.
[[maybe_unused]] static const bool g_easementVariantRegistered = InitEasementsModule();
