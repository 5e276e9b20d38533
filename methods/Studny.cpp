/*
 * Prices wells, checks their input and registers one valuation variant per decree. CalcWell adds
 * up a dug part, a bored part and pumps from the price tables, multiplies the sum by the
 * coefficients and takes it through monument, depreciation, radon and ownership share, filling the
 * price record and, when given, a result object for the report. WellSeparateWear tells the pricing
 * and the version handling whether the pumps or the bored part can wear on their own, and
 * CheckWell asks for the same figures. A thread-local switch lets StoredWellsPricedAnew run the
 * same calculation under the rule of version 0 and compare the two prices. The registration runs
 * during static initialisation, after the data classes above it are constructed.
 */
#include "methods/Studny.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "methods/BytyVBudovach.h"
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

using methods::IsZeroOrNone;

namespace {

// The names are the keys of the Get and Set calls below, so a renamed item has to change there
// too. "Cena" is not entered: CalcWell writes the final price into it.
DataItem DC_STUDNA_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Prumer", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Hloubka", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Hloubka kop", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"El pumpa", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Man pumpa", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Is opotrebeni pumpy", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Pumpy stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Pumpy predpokl ziv", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Pumpy celk ziv", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Opotrebeni pump", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Is opotrebeni kombi", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Kombi stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Kombi predpokl ziv", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Kombi celk ziv", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Opotrebeni kombi", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Slouzi trvale", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Koeficient K5", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"KP", DT_DATA_OBJECT, &DC_KP, 0, 0, 1, nullptr},
    {"Pamatka", DT_DATA_OBJECT, &DC_KULTURNI_PAMATKA, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_BASE, 0, 0, 1, nullptr},
    {"Radon", DT_DATA_OBJECT, &DC_RADON, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"CBREF", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CBREFINT", DT_WORD, 0, 0, 0, 1, nullptr},
    {"IS_NOT_VYNOS338", DT_BOOL, 0, 0, 0, 1, nullptr},
    // Read from version 0 with an own wear that version priced as 0 %
    // (StudnaUpgrade); not stored.
    {"Opotrebeni prevzato", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// CalcWell writes these from its intermediate values so that the steps of the calculation can be
// shown. A new figure needs an item here and a Set call at the end of CalcWell.
DataItem DC_STUDNA_V_items[] = {
    {"PARAGRAF", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"NAZEV TYPU STUDNY", DT_STRING, 0, 0, 0, 0, nullptr},
    {"KOD SKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"IS VRTANA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS KOPANA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS KOMBINOVANA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS MAN PUMPA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS EL PUMPA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS GREAT FIVE", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS GREAT TEN", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS SUCHA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"ZBYT CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"VRT CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZBYT HLOUBKA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"VRT HLOUBKA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCMP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"JCEP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"VRT JCENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KONST J5", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KONST J10", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KONST C5", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KONST C10", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"EL PUMPA CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"MAN PUMPA CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZAKLADNI CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"U CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"V CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"K5", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KI", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"OKP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"IS KKP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS KOEF", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS KI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS KP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"PKI", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PKP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PAR KKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"USED PAMATKA", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED OPOTREBENI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED RADON", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS OPOTREBENI KOMBI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS OPOTREBENI PUMP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IS SPECIAL OPOTREBENI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"OPOTREBENI PUMP CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"OPOTREBENI KOMBI CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PUMPY CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"VRT CENA UPR", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},  // the tables' fall-backs, for the report
    METHODS_ITEMS_END,
};

// CalcWell looks up the entered kind here for the printed name. The list ends at SEL_END, and a
// kind that is not found prints as an empty text.
const SelItem kWellKinds[] = {
    {wkDug, "Kopaná", nullptr, 0xFFFF},
    {wkBored, "Vrtaná", nullptr, 0xFFFF},
    {wkDriven, "Narážená", nullptr, 0xFFFF},
    {wkCombined, "Kombinovaná", nullptr, 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// By profile class 1-3, depth class 0-2.
const double kBoredPrices[3][3] = {{975, 1210, 1640}, {1455, 1790, 2380}, {2355, 2890, 3490}};
// By profile class 0-3, depth class 0-2.
const double kHandPumps[4][3] = {{1210, 2054, 2772}, {2140, 2410, 2820}, {2140, 2410, 2770}, {2140, 2410, 2770}};
// Prices of one pump. Row 0 serves wells priced as dug; the rows of the bored classes are equal,
// so there the depth class alone decides: 9660, 12720 or 12840.
const double kElectricPumps[4][3] = {
    {9480, 10780, 11990}, {9660, 12720, 12840}, {9660, 12720, 12840}, {9660, 12720, 12840}};

// The full price of the first 5 of depth, to which the next band is added.
constexpr double kDugPrice5m = 5 * WELL_DUG_PRICE_5;                          // 9750
// Cumulative: both lower bands together, the starting amount for a well deeper than 10.
constexpr double kDugPrice10m = kDugPrice5m + 5 * WELL_DUG_PRICE_10;          // 28800
// The second band alone. The result object gets this one next to the first band, while the
// calculation uses the cumulative amount.
constexpr double kDugBand10 = 5 * WELL_DUG_PRICE_10;                          // 19050

// A depth that is not a finite number counts as 0, so it cannot turn the whole price into NaN.
double depthOf(double v) { return std::isfinite(v) ? RoundHundredths(v) : 0.0; }

// Like depthOf, but the percentage keeps its decimals unrounded.
double percentOf(double v) { return std::isfinite(v) ? v : 0.0; }

// The items of a separate wear: age, remaining life, total life, wear.
struct TWearItems {
    // Item names for GetWord and GetDouble. The two texts after them are the messages CheckWell
    // gives when the age or both lives are missing.
    const char *age, *remaining, *total, *wear;
    const char *ageMissing, *lifeMissing;
};
// The tables are static, so the returned reference stays valid. A part other than wwpPumps gets
// the items of the bored part.
const TWearItems& wearItems(EWellWearPart part)
{
    static const TWearItems pumps{"Pumpy stari", "Pumpy predpokl ziv", "Pumpy celk ziv", "Opotrebeni pump",
                                  "Chybí stáří čerpadel.", "Chybí celková životnost čerpadel."};
    static const TWearItems bored{"Kombi stari", "Kombi predpokl ziv", "Kombi celk ziv", "Opotrebeni kombi",
                                  "Chybí stáří vrtané části studny.",
                                  "Chybí celková životnost vrtané části studny."};
    return part == wwpPumps ? pumps : bored;
}

// Marks a number of years as not given. An age of 0 is therefore a real value, that of a new part.
constexpr unsigned short kNoYears = 0xFFFF;

// KI of a well is the dug well's whatever its kind. Where the decree's table
// lacks it, a well of another kind says whose index was looked up, so that
// the note agrees with the class printed for the well itself.
double wellPriceIndex(TKaMethod* method, unsigned pricedKind, unsigned char enteredKind)
{
    // pricedKind is the kind after CalcWell's reclassification and serves the comparison;
    // enteredKind is what the user chose and serves the wording of the note.
    const std::uint32_t dug = MethodClassificationCodeOfKind(method, 10, wkDug, 0);
    // The plain lookup is enough where no note needs other words: the well is priced as dug, no
    // one collects notes, the dug well has no code here, or both kinds share one code.
    if (pricedKind == wkDug || !TTableNotes::Active() || dug == 0 ||
        dug == MethodClassificationCodeOfKind(method, 10, pricedKind, 0))
        return PriceIndexOfKind(method, 10, wkDug, 0);
    double ki = 1.0;
    std::vector<TTableNote> held;
    {
        // A collector of its own catches the notes of this lookup so that they can be reworded.
        // The notes are copied out because it ends with the block, and it has to end before Note
        // is called below, so that the final notes go to the caller's collector.
        TTableNotes own(false);
        ki = PriceIndexOfKind(method, 10, wkDug, 0);
        held = own.Notes();
    }
    static const char* const kinds[] = {"kopaná", "vrtaná", "narážená", "kombinovaná"};
    // The array is indexed by the kind's value, so its order must follow the values from wkDug to
    // wkCombined. A larger value, meaning no kind was entered, takes the bored wording instead of
    // reading past the end.
    const char* kind = enteredKind <= wkCombined ? kinds[enteredKind] : "vrtaná";
    const unsigned char d = MethodDecreeIndex(method);
    for (const TTableNote& note : held) {
        // Notes of other sorts are passed on unchanged; a gap in the table is replaced by the text
        // that names the well's own kind.
        if (note.Kind != cikTableGap) {
            TTableNotes::Note(note);
            continue;
        }
        TTableNotes::Note(TKaString("Index ceny KI: ") + kind + " studna: použit index kopané studny " +
                              ClassificationCodeToText(dug) + ", zatřídění chybí v tabulce vyhlášky " +
                              DecreeNumberText(d) + " Sb., použito KI = " + NoteNumber(ki) + ".",
                          cikTableGap);
    }
    return ki;
}

}  // namespace

// Version 1: an own wear of the pumps or of a combined well's bored part
// whose age or life is not given wears with the well. Version 0 priced such
// a part unworn: its records are read as priced now and marked.
TKaDataClass DC_STUDNA("DC_STUDNA", WELL_DATA_VERSION, DC_STUDNA_items, 0, StudnaDefaults, StudnaUpgrade, true);
TKaDataClass DC_STUDNA_V("DC_STUDNA_V", 0, DC_STUDNA_V_items, 0, nullptr, nullptr, true);

namespace {

// Whether the input holds an own wear ticked whose figures are not given:
// the one thing versions 0 and 1 price differently.
bool unknownOwnWear(TKaDataObject* input)
{
    // WellSeparateWear needs somewhere to put the percentage, but here its yes or no is what
    // counts.
    double percent = 0.0;
    if (input->GetBool("Is opotrebeni pumpy") && !WellSeparateWear(input, wwpPumps, percent))
        return true;
    // The bored part matters for a combined well alone. A tick left over from another kind is
    // ignored, as CalcWell ignores it.
    return input->GetByte("Typ") == wkCombined && input->GetBool("Is opotrebeni kombi") &&
           !WellSeparateWear(input, wwpBored, percent);
}

// Any other well reads alike at version 0: it is written so, and the
// version of the program before this one opens the review.
unsigned short studnaWrittenVersion(TKaDataClassObject* object)
{
    // A well with the pump wear ticked and no age gets WELL_DATA_VERSION; the same well with an
    // age of 12 and a total life of 30 is written as version 0.
    return unknownOwnWear(object) ? WELL_DATA_VERSION : 0;
}

// The comma expression installs the hook while the file's statics are initialised. It has to stand
// below DC_STUDNA, since statics of one file are constructed in order of definition.
const bool g_studnaWrittenVersion = (DC_STUDNA.SetWrittenVersionHook(studnaWrittenVersion), true);

// While set, an own wear whose figures are not given counts with its stored
// percentage, as version 0 priced it.
thread_local bool g_unknownWearAsStored = false;

}  // namespace

// Copies the old record whole and then marks it if version 0 priced it by the other rule. With
// either object missing it does nothing and still answers true.
bool StudnaUpgrade(TKaDataClassObject* oldObject, TKaDataClassObject* newObject)
{
    if (!oldObject || !newObject)
        return true;
    newObject->Assign(oldObject);
    // The test reads the new object, so the copy has to come first. Wells that the present program
    // writes as version 0 have their figures complete and stay unmarked.
    if (oldObject->GetVersion() < 1 && unknownOwnWear(newObject))
        newObject->SetBool("Opotrebeni prevzato", true);
    return true;
}

// Prices the marked wells twice, by the rule of version 0 and by the present one, and answers
// those where the two amounts differ.
std::vector<TStoredWellPrice> StoredWellsPricedAnew(TKaReview* review)
{
    std::vector<TStoredWellPrice> wells;
    ForEachMethodOfReview(review, [&wells](TKaMethod* method, const TKaString& name) {
        TKaDataClassObject* input = method->GetInputData();
        if (!input || input->GetDataClass() != &DC_STUDNA || !input->GetBool("Opotrebeni prevzato"))
            return;
        // The mark is used up here, even if the prices turn out equal, so a second call does not
        // report the same well again.
        input->SetBool("Opotrebeni prevzato", false);
        TStoredWellPrice well;
        well.Name = name;
        double percent = 0.0;
        // Notes which part lacks its figures, by the same conditions as unknownOwnWear, so that
        // the caller can name the cause.
        well.Pumps = input->GetBool("Is opotrebeni pumpy") && !WellSeparateWear(input, wwpPumps, percent);
        well.Bored = input->GetByte("Typ") == wkCombined && input->GetBool("Is opotrebeni kombi") &&
                     !WellSeparateWear(input, wwpBored, percent);
        MethodPriceResult record;
        // The switch covers this one calculation. Left on, it would make the second price repeat
        // the first.
        g_unknownWearAsStored = true;
        well.Stored = method->Calculate(record);
        g_unknownWearAsStored = false;
        // A fresh record keeps values of the first run out of the second. The present rule runs
        // last, so the "Cena" that CalcWell writes into the input is the current price.
        record = MethodPriceResult();
        well.Now = method->Calculate(record);
        if (well.Stored != well.Now)
            wells.push_back(well);
    });
    return wells;
}

const SelItem* WellKinds() { return kWellKinds; }

// The table has no row for wells priced as dug, hence the shift by one: class 2 with depth class 1
// reads 1790, and class 0 gives 0.
double WellBoredUnitPrice(unsigned profileClass, unsigned depthClass)
{
    if (profileClass < 1 || profileClass > 3 || depthClass > 2)
        return 0.0;
    return kBoredPrices[profileClass - 1][depthClass];
}

// Class 0 is valid here, since dug wells have pumps too: depth class 1 gives 2054 a pump. Classes
// outside the table give 0.
double WellHandPumpPrice(unsigned profileClass, unsigned depthClass)
{
    return profileClass <= 3 && depthClass <= 2 ? kHandPumps[profileClass][depthClass] : 0.0;
}

double WellElectricPumpPrice(unsigned profileClass, unsigned depthClass)
{
    return profileClass <= 3 && depthClass <= 2 ? kElectricPumps[profileClass][depthClass] : 0.0;
}

void StudnaDefaults(TKaDataClassObject* object)
{
    object->SetWord("CBREFINT", 0);
    object->SetBool("IS_NOT_VYNOS338", true);
    object->SetByte("Typ", 0);
    object->SetByte("El pumpa", 0);
    object->SetByte("Man pumpa", 0);
    object->SetWord("Prumer", 0);
    // CalcWell cuts or cancels the price of a well without this flag, so a new well starts with it
    // set.
    object->SetBool("Slouzi trvale", true);
    object->SetDouble("Opotrebeni pump", 0.0);
    object->SetDouble("Opotrebeni kombi", 0.0);
    // These are the sub-objects that CalcWell's adjustments and CheckWell read. The names must
    // match the object items of DC_STUDNA_items.
    for (const char* sub : {"KP", "Pamatka", "Opotrebeni", "Radon", "VPodil"})
        object->CreateDataObject(sub);
}

// Answers whether the part's own wear can be used: the age must be given and at least one of total
// and remaining life. The tick is not looked at; callers test it themselves. A refusal leaves
// percent at 0, so the answer has to be checked before the number is used.
bool WellSeparateWear(TKaDataObject* input, EWellWearPart part, double& percent)
{
    percent = 0.0;
    if (!input)
        return false;
    const TWearItems& items = wearItems(part);
    if (input->GetWord(items.age) == kNoYears)
        return false;
    if (input->GetWord(items.total) == kNoYears && input->GetWord(items.remaining) == kNoYears)
        return false;
    // The stored percentage is taken as it is, not worked out from the age and life. With an age
    // of 10 and a remaining life of 20 it is used even if the total life is not given.
    percent = percentOf(input->GetDouble(items.wear));
    return true;
}

int CheckWell(TKaMethod* method, TKaConsistList& list)
{
    // Counted before this check adds messages of its own, because AddTableFallbackWarnings at the
    // end takes this starting number.
    const unsigned tableErrors = CountErrors(list);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    const unsigned char decree = MethodDecreeCode(method);
    const unsigned char kind = input->GetByte("Typ");
    const double depth = input->GetDouble("Hloubka");
    if (IsZeroOrNone(depth))
        list.AddError("Chybí hloubka studny.", "Hloubka");
    const unsigned short profile = input->GetWord("Prumer");
    // A driven well is not asked for a profile, as CalcWell puts it in class 1 whatever is
    // entered.
    if (kind == wkBored && (profile == 0 || profile == 0xFFFF))
        list.AddError("Chybí profil studny.", "Prumer");
    if (kind > wkCombined)
        list.AddError("Není zadán druh studny.", "Typ");
    if (kind == wkCombined) {
        const double dug = input->GetDouble("Hloubka kop");
        // The dug part may reach the full depth, which leaves no bored part; 15 in a well 12 deep
        // is an error. Where the full depth is not a number, the upper limit is skipped.
        if (!std::isfinite(dug) || dug < 0.0 || (std::isfinite(depth) && dug > depth))
            list.AddError("Hloubka kopané části musí být mezi nulou a hloubkou studny.", "Hloubka kop");
    }
    // A wear of its own needs its age and life; until then the part would
    // wear with the well.
    const unsigned char hand = input->GetByte("Man pumpa"), electric = input->GetByte("El pumpa");
    // Counts from 1 to 254 mean pumps are there, while 0 and 255 mean none. CalcWell uses the same
    // limits, and the two must stay alike.
    const bool pumps = (hand >= 1 && hand <= 254) || (electric >= 1 && electric <= 254);
    auto askSeparateWear = [&](EWellWearPart part) {
        const TWearItems& items = wearItems(part);
        if (input->GetWord(items.age) == kNoYears)
            list.AddError(items.ageMissing, items.age);
        // One of the two lives is enough, as in WellSeparateWear. The message points to the total
        // life.
        if (input->GetWord(items.total) == kNoYears && input->GetWord(items.remaining) == kNoYears)
            list.AddError(items.lifeMissing, items.total);
    };
    // Without pumps a ticked wear has nothing to act on, so its figures are not asked for.
    if (pumps && input->GetBool("Is opotrebeni pumpy"))
        askSeparateWear(wwpPumps);
    if (kind == wkCombined && input->GetBool("Is opotrebeni kombi"))
        askSeparateWear(wwpBored);
    // Unfinished construction and income are left out because the well's input has no such
    // sub-objects.
    CheckStructureAdjustments(input, decree, list, {acMonument, acDepreciation, acRadon, acShare});
    // Table fall-backs of the pricing, once the input is sound.
    AddTableFallbackWarnings(method, list, tableErrors);
    // The findings are in the list; the return value is 0 on both paths.
    return 0;
}

// Without an input object the price is 0 and the record stays as it came. The result object may be
// null, in which case the figures for the report are skipped and the price is the same.
double CalcWell(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TCalculationNotes notes(result);
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    const unsigned char code = MethodDecreeCode(method);
    // The low seven bits are the number compared with 2 and 3 below, so 0x83 counts as decree 3.
    // The adjustments still get the full code.
    const unsigned char decree = code & 0x7F;

    // 1-3: kind, depths and profile class.
    const unsigned char enteredKind = input->GetByte("Typ");
    // t is the kind the well is priced as and may change below; enteredKind keeps the user's
    // choice for texts and notes.
    unsigned t = enteredKind;
    double h = depthOf(input->GetDouble("Hloubka"));
    const unsigned short profileWord = input->GetWord("Prumer");
    const double profile = profileWord == 0xFFFF ? 0.0 : RoundInt(profileWord);
    double hk = 0.0;
    const bool combined = t == wkCombined;
    // For a combined well h holds the dug depth until the dug part is priced. For other kinds hk
    // stays 0, so a bored part takes the whole depth.
    if (combined)
        hk = h = depthOf(input->GetDouble("Hloubka kop"));
    bool bored = false;
    unsigned profileClass = 0;
    if (t == wkBored || t == wkCombined) {
        bored = true;
        // The limits belong to the lower class: 150 is class 1, 151 and 300 are class 2, 301 is
        // class 3.
        profileClass = profile > 300 ? 3 : profile > 150 ? 2 : 1;
        // A bored well with a profile of 600 is priced by the dug bands and the dug row of the
        // pump tables. bored stays true, so the result still reports it as bored.
        if (profile > 500) {
            t = wkDug;
            profileClass = 0;
        }
    } else if (t == wkDriven) {
        // A driven well has no prices of its own and is taken as a bored one of the smallest
        // class.
        bored = true;
        t = wkBored;
        profileClass = 1;
    }

    double price = 0.0;
    unsigned depthClass = 0;
    bool dug = false, greatFive = false, greatTen = false;
    double restDepth = 0.0, restPrice = 0.0, unitDug = 0.0;
    // 4: the dug part.
    if (t == wkDug || t == wkCombined) {
        dug = true;
        // Bands are cumulative: the full lower bands plus the rest at the price of the band
        // reached. A depth of 7 gives 9750 + 2 * 3810 = 17370, with a rest of 2 priced at 7620.
        if (h > 10.0) {
            greatFive = greatTen = true;
            price = RoundToStepHundredth((h - 10.0) * WELL_DUG_PRICE_MORE + kDugPrice10m);
            restDepth = h - 10.0;
            unitDug = WELL_DUG_PRICE_MORE;
            // Taken from the rounded total, so the fixed bands and the rest add up to the price
            // shown.
            restPrice = price - kDugPrice10m;
        } else if (h > 5.0) {
            greatFive = true;
            price = RoundToStepHundredth((h - 5.0) * WELL_DUG_PRICE_10 + kDugPrice5m);
            restDepth = h - 5.0;
            unitDug = WELL_DUG_PRICE_10;
            restPrice = price - kDugPrice5m;
        } else {
            price = RoundToStepHundredth(h * WELL_DUG_PRICE_5);
            restDepth = h;
            unitDug = WELL_DUG_PRICE_5;
            restPrice = price;
        }
        // From here the full depth counts, since the pumps go by the depth of the whole well and
        // not by its dug part.
        if (combined)
            h = depthOf(input->GetDouble("Hloubka"));
        depthClass = h > 10.0 ? 2 : h > 5.0 ? 1 : 0;
    }
    // 5: the bored part.
    double boredUnit = 0.0, boredDepth = 0.0, boredPrice = 0.0;
    if (t == wkBored || t == wkCombined) {
        h = depthOf(input->GetDouble("Hloubka"));
        // The deepest class starts later for the smallest profile: at a depth of 22, class 1 still
        // pays 1210 while class 2 already pays 2380.
        const double deep = profileClass == 1 ? 25.0 : 20.0;
        // Replaces the depth class set by the dug part, so the pumps of a combined well are priced
        // by the limits of a bored one.
        depthClass = h > deep ? 2 : h > 10.0 ? 1 : 0;
        boredUnit = WellBoredUnitPrice(profileClass, depthClass);
        // The unit price follows the full depth, the quantity just the bored length. A combined
        // well 18 deep with 6 dug and a profile of 200 pays 12 * 1790 = 21480.
        boredDepth = h - hk;
        boredPrice = RoundToStepHundredth(boredDepth * boredUnit);
        price += boredPrice;
    }
    // 6: the pumps.
    const unsigned char hand = input->GetByte("Man pumpa");
    const unsigned char electric = input->GetByte("El pumpa");
    double handUnit = 0.0, handPrice = 0.0, electricUnit = 0.0, electricPrice = 0.0;
    const bool hasHand = hand >= 1 && hand <= 254;
    const bool hasElectric = electric >= 1 && electric <= 254;
    if (hasHand) {
        // Needs the final profile and depth class, so the pumps come after both parts of the well.
        handUnit = WellHandPumpPrice(profileClass, depthClass);
        handPrice = RoundToStepHundredth(hand * handUnit);
        price += handPrice;
    }
    if (hasElectric) {
        electricUnit = WellElectricPumpPrice(profileClass, depthClass);
        electricPrice = RoundToStepHundredth(electric * electricUnit);
        price += electricPrice;
    }
    const double sum = price;
    // Count grows together with the mask bits: 4 for decree 1, 5 for decree 2 and 7 from decree 3
    // on.
    record.Count = 4;
    record.Mask = MPR_ZC;
    record.BasePrice = sum;

    // 7-8: coefficients.
    double k5 = 1.0, ki = 1.0, kp = 1.0, okp = 1.0;
    bool corrected = false;
    // Earlier decrees leave ki and kp at 1, so the common formula below holds for them too.
    const bool kpApplies = decree >= 3;
    if (kpApplies) {
        ki = wellPriceIndex(method, t, enteredKind);
        kp = MethodKPWithCorrection(method, okp, corrected);
        record.Mask |= MPR_KI | MPR_KP;
        record.Count += 2;
    }
    if (decree >= 2) {
        k5 = ReviewCoefficientK5(method);
        record.Mask |= MPR_K5;
        record.Count += 1;
    }
    record.K5 = k5;
    record.KI = ki;
    double v = RoundToStepHundredth(sum * k5 * ki);
    // kp goes into the unrounded product instead of multiplying v, so the price is rounded once
    // and not twice.
    price = kpApplies ? RoundToStepHundredth(sum * k5 * ki * kp) : v;
    if (!kpApplies)
        kp = 1.0;
    record.KP = kp;
    double f = 1.0;

    // 9: a well that does not serve permanently.
    const bool dry = !input->GetBool("Slouzi trvale");
    // A well priced as dug keeps a fifth, so 50000 becomes 10000; other kinds drop to 0. The cut
    // is kept in f because step 12 has to repeat it for the separately worn parts.
    if (dry) {
        if (t == wkDug) {
            price = RoundToStepHundredth(price * 0.2);
            f = 0.2;
        } else {
            price = v = f = 0.0;
        }
    }

    // 10-11.
    record.Mask |= MPR_ZCU;
    record.AdjustedBasePrice = price;
    // The price before the monument step, kept for the result.
    const double uPrice = price;
    bool usedMonument = false, depreciationApplies = true;
    // This step may also switch depreciation off. Step 12 is then skipped whole, the separate
    // wears included.
    price = ApplyMonumentAdjustment(input, code, price, usedMonument, depreciationApplies);
    record.PriceWithoutKP = v;
    record.CoefficientPrice = price;
    record.PriceBeforeDepreciationWithoutKP = DivideOrZero(price, kp);
    record.PriceBeforeDepreciation = price;

    // 12: depreciation. Pumps and the bored part of a combined well with a
    // depreciation of their own leave the price that the general rate
    // depreciates and come back with their own residual value.
    double vPrice = uPrice;
    double pumpsPrice = 0.0, pumpsResidual = 0.0, boredAdjusted = 0.0, boredResidual = 0.0;
    // A separate wear whose age or life is not given is no wear of 0 %: the
    // part wears with the well (the check asks for the figures).
    double pumpsWear = 0.0, boredWear = 0.0;
    // Without the tick or the figures the flag is false, and the part stays in the amount that the
    // general rate depreciates.
    bool ownPumps = input->GetBool("Is opotrebeni pumpy") && WellSeparateWear(input, wwpPumps, pumpsWear);
    bool ownBored = combined && input->GetBool("Is opotrebeni kombi") && WellSeparateWear(input, wwpBored, boredWear);
    if (g_unknownWearAsStored) {
        // As version 0 priced it: the stored percentage whatever is given.
        ownPumps = input->GetBool("Is opotrebeni pumpy");
        ownBored = combined && input->GetBool("Is opotrebeni kombi");
        pumpsWear = percentOf(input->GetDouble("Opotrebeni pump"));
        boredWear = percentOf(input->GetDouble("Opotrebeni kombi"));
    }
    if (depreciationApplies) {
        // The parts are still at base prices. They need the coefficients that the sum received,
        // the cut for a dry well included, before they can be taken out of the price.
        const double coefficients = k5 * ki * kp * f;
        double separateResidual = 0.0;
        if (ownPumps) {
            // Pumps worth 10000 with coefficients of 1.2 take 12000 out of the price; at a wear of
            // 30 % they come back as 8400.
            pumpsPrice = (handPrice + electricPrice) * coefficients;
            pumpsResidual = (100.0 - pumpsWear) * pumpsPrice * 0.01;
            price -= pumpsPrice;
            separateResidual += pumpsResidual;
        }
        if (ownBored) {
            boredAdjusted = boredPrice * coefficients;
            boredResidual = (100.0 - boredWear) * boredAdjusted * 0.01;
            price -= boredAdjusted;
            separateResidual += boredResidual;
        }
        // The amount that the general rate works on, after the separate parts have left it.
        vPrice = price;
        // The residuals join after the general rate, otherwise those parts would wear twice. With
        // no flags passed, the record is marked MPR_AM or MPR_OL and the adjusted price is left
        // alone.
        price = RoundToStepHundredth(ApplyRecordDepreciation(input, code, price, 10, record) + separateResidual);
    }

    // 13.
    TAdjustmentUse use;
    price = ApplyRadonAndShare(input, code, price, record, use);

    // 14.
    CloseRecordTotals(record, price, kp);
    record.Mask |= MPR_CC;
    // The calculation changes its input here: the stored price follows the latest run.
    input->SetDouble("Cena", price);

    // 15.
    if (result) {
        result->SetByte("PARAGRAF", decree >= 3 ? 9 : 10);
        const char* kindText = nullptr;
        if (const SelItem* item = FindSelItem(enteredKind, kWellKinds))
            kindText = item->text;
        result->SetString("NAZEV TYPU STUDNY", TKaString(kindText ? kindText : ""));
        // The code follows the priced kind while the name above follows the entered one, so a
        // bored well with a profile of 600 shows "Vrtaná" with the code of a dug well.
        result->SetString("KOD SKP", ClassificationCodeText(method, 10, t, 0));
        result->SetBool("IS VRTANA", bored);
        result->SetBool("IS KOPANA", dug);
        result->SetBool("IS KOMBINOVANA", combined);
        result->SetBool("IS MAN PUMPA", hasHand);
        result->SetBool("IS EL PUMPA", hasElectric);
        result->SetBool("IS GREAT FIVE", greatFive);
        result->SetBool("IS GREAT TEN", greatTen);
        result->SetBool("IS SUCHA", dry);
        // The rest above the fixed bands, not the whole dug part. For a depth of 7 it is 7620, to
        // be read with the 9750 in "KONST C5".
        result->SetDouble("ZBYT CENA", restPrice);
        result->SetDouble("VRT CENA", boredPrice);
        result->SetDouble("ZBYT HLOUBKA", restDepth);
        result->SetDouble("VRT HLOUBKA", boredDepth);
        result->SetDouble("JCENA", unitDug);
        result->SetDouble("JCMP", handUnit);
        result->SetDouble("JCEP", electricUnit);
        result->SetDouble("VRT JCENA", boredUnit);
        result->SetDouble("KONST J5", WELL_DUG_PRICE_5);
        result->SetDouble("KONST J10", WELL_DUG_PRICE_10);
        result->SetDouble("KONST C5", kDugPrice5m);
        result->SetDouble("KONST C10", kDugBand10);
        result->SetDouble("EL PUMPA CENA", electricPrice);
        result->SetDouble("MAN PUMPA CENA", handPrice);
        result->SetDouble("ZAKLADNI CENA", sum);
        result->SetDouble("U CENA", uPrice);
        result->SetDouble("V CENA", vPrice);
        result->SetDouble("K5", k5);
        result->SetDouble("KI", ki);
        result->SetDouble("KP", kp);
        result->SetDouble("OKP", okp);
        result->SetBool("IS KKP", corrected);
        result->SetBool("IS KOEF", decree >= 2);
        result->SetBool("IS KI", decree >= 3);
        result->SetBool("IS KP", kpApplies);
        result->SetByte("PKI", KIParagraph(decree));
        result->SetByte("PKP", KPParagraph(decree));
        result->SetString("PAR KKP", TKaString(KPCorrectionParagraph(decree)));
        result->SetBool("USED PAMATKA", usedMonument);
        result->SetBool("USED OPOTREBENI", depreciationApplies);
        result->SetBool("USED RADON", use.radon);
        result->SetBool("USED VPODIL", use.share);
        // These flags tell that the separate figures may be used. Where the monument step has
        // switched depreciation off, the amounts below stay 0.
        result->SetBool("IS OPOTREBENI KOMBI", ownBored);
        result->SetBool("IS OPOTREBENI PUMP", ownPumps);
        result->SetBool("IS SPECIAL OPOTREBENI", ownBored || ownPumps);
        result->SetDouble("OPOTREBENI PUMP CENA", pumpsResidual);
        result->SetDouble("OPOTREBENI KOMBI CENA", boredResidual);
        result->SetDouble("PUMPY CENA", pumpsPrice);
        result->SetDouble("VRT CENA UPR", boredAdjusted);
    }
    return price;
}

// The creator is a function static reached by reference, so it can be assigned from outside at any
// point, even during static initialisation. Until then it is null.
TValuationFrameCreator& StudnaFrameCreator()
{
    static TValuationFrameCreator creator = nullptr;
    return creator;
}

// The creator is read at the moment of the call, so one assigned after the variants are registered
// still takes effect.
TFrame* CreateStudnaFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, StudnaFrameCreator());
}

namespace {

bool InitWellModule()
{
    // The values are positional and must follow the field order of TDecreeVariantDesc. Kind and
    // SecondCode share a type, as do the input and result classes, so the compiler would accept
    // them swapped.
    RegisterDecreeVariants({"Studna ", [](unsigned char) { return std::string("Ocenění studny podle § 10"); },
                            KIND_STUDNA, 16, "Studna", "Studna", &DC_STUDNA, &DC_STUDNA_V, CheckWell,
                            CreateStudnaFrame, CalcWell});
    return true;
}

}  // namespace

// The variable exists for its initialiser, which registers the variants at program start. Nothing
// reads it, hence maybe_unused.
[[maybe_unused]] static const bool g_wellVariantsRegistered = InitWellModule();
