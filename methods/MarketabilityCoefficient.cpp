/*
 * Works out the coefficient KP for a valuation method, together with the KI that goes with it.
 * MethodKP branches on "KP.No automaticky KP": AutomaticKP compares the structures of the method's
 * alternative, while MinMunicipalityKP takes the smallest value of the ticked categories. Both
 * read their values through MunicipalityKPOfCategory, which also notes gaps in the tables. Both
 * searches start from 100.0 and treat a result above 10 as "nothing found". MethodKPWithCorrection
 * runs MethodKP first and adds the percentage only where it has not been applied yet.
 */
#include "methods/MarketabilityCoefficient.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Kalix/core/KaItemMiss.h"
#include "methods/MethodData.h"
#include "methods/PriceIndex.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"

namespace {

// A correction of 0 leaves KP unchanged, and the preset class code gives MethodKP something to
// look KI up by while "Val Ki" holds no positive value.
void KpDefaults(TKaDataClassObject* o)
{
    o->SetDouble("Korekce KP", 0.0);
    o->SetDword("Sel Ki", KI_CODE_NOT_ELSEWHERE);
}

// The names must match the strings read below, there with the prefix "KP."; no item count is
// passed to DC_KP, so the end entry has to stay last.
DataItem DC_KP_items[] = {
    {"No automaticky KP", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Is korekce KP", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Map KP", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Korekce KP", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Sel Ki", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Val Ki", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Zduvodneni", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    METHODS_ITEMS_END,
};

}  // namespace

TKaDataClass DC_KP("DC_KP", 0, DC_KP_items, 0, KpDefaults, nullptr, true);

namespace {

// KP corrected by a percentage, rounded to 4 decimals.
double Corrected(double kp, double percent)
{
    // For example, 0.85 with 3 per cent gives 0.85 * 1.03 = 0.8755.
    return RoundDecimals(kp * (1.0 + percent * 0.01), 4);
}

// The minimum over the categories of the mask; above 10 when none is set.
double MinOfMask(TKaMethod* method, unsigned char decreeIndex, std::uint32_t mask)
{
    // The start value must stay above 10, because MinMunicipalityKP recognises an empty choice by
    // it.
    double kp = 100.0;
    const unsigned count = KPCategoryCount(decreeIndex);
    // Category c sits at bit c + 1, so mask 0x6 ticks categories 0 and 1, and bit 0 selects
    // nothing.
    for (unsigned c = 0; c < count; ++c)
        if (mask & KPCategoryBit(c)) {
            const double v = MunicipalityKPOfCategory(method, c);
            if (v < kp)
                kp = v;
        }
    return kp;
}

// What a structure of the alternative contributes to the automatic choice.
struct Contribution {
    // Stays false for a structure without a variant, for a kind that takes no part and for kind 6
    // from index 8 on; AutomaticKP then skips the structure.
    bool valid = false;
    unsigned char category = 0;
    double ki = 1.0;
    // What the KI look-up of the structure noted; it counts only for the
    // structure that decides.
    std::vector<TTableNote> kiNotes;
};

double KIOf(unsigned char decreeCode, unsigned kind, unsigned key1, unsigned key2)
{
    return DecreePriceIndexForKind(decreeCode, kind, key1, key2);
}

Contribution contributionOf(TKaMethod* structure, unsigned char decreeCode);

// The collector has to exist before the look-up runs, so that the notes can travel with the
// contribution and be passed on only if this structure wins.
Contribution ContributionOf(TKaMethod* structure, unsigned char decreeCode)
{
    TTableNotes notes(false);
    Contribution c = contributionOf(structure, decreeCode);
    c.kiNotes = notes.Notes();
    return c;
}

// Translates the variant kind into a KP category and a KI. The KI look-ups get the full decree
// code, the category map only its low seven bits.
Contribution contributionOf(TKaMethod* structure, unsigned char decreeCode)
{
    const unsigned char d = decreeCode & 0x7F;
    Contribution c;
    TKaMVariant* variant = structure->GetVariant();
    if (!variant)
        return c;
    TKaDataObject* input = structure->GetInputData();
    const unsigned type = MayBeAbsent(input)->GetByte("Typ");  // only the kinds that use it have it
    unsigned mapKind;
    // Stays 0 for the kinds whose KP category does not depend on a type.
    unsigned mapKey = 0;
    switch (variant->Kind) {
    case 0:
        mapKind = kpkBuilding;
        mapKey = type;
        c.ki = KIOf(decreeCode, kikBuilding, type, 0);
        break;
    case 1:
        mapKind = kpkHall;
        mapKey = type;
        c.ki = KIOf(decreeCode, kikHall, type, 0);
        break;
    case 2:
        mapKind = kpkEngineering;
        c.ki = KIOf(decreeCode, kikEngineering, type, input->GetByte("Objekt"));
        break;
    case 3:
        mapKind = kpkFamilyHouse;
        c.ki = KIOf(decreeCode, kikFamilyHouse, 0, 0);
        break;
    case 4:
        mapKind = kpkCottage;
        c.ki = KIOf(decreeCode, kikCottage, 0, 0);
        break;
    // From index 8 on this kind contributes nothing; returning here leaves `valid` false.
    case 6:
        if (d >= 8)
            return c;
        mapKind = kpkGarage;
        c.ki = KIOf(decreeCode, kikGarage, 0, 0);
        break;
    case 7:
        mapKind = kpkFlatInBuilding;
        mapKey = type;
        c.ki = KIOf(decreeCode, kikBuilding, type, 0);
        break;
    case 8:
        mapKind = kpkFlatInHall;
        mapKey = type;
        c.ki = KIOf(decreeCode, kikHall, type, 0);
        break;
    // The KI of this kind and of kind 12 depends on "Typ stavby", not on "Typ", while their KP
    // category uses key 0.
    case 9:
        mapKind = kpkFlatInHouse;
        c.ki = KIOf(decreeCode, kikFamilyHouse, input->GetByte("Typ stavby"), 0);
        break;
    case 10:
        mapKind = kpkUnitInBuilding;
        mapKey = type;
        c.ki = KIOf(decreeCode, kikBuilding, type, 0);
        break;
    case 11:
        mapKind = kpkUnitInHall;
        mapKey = type;
        c.ki = KIOf(decreeCode, kikHall, type, 0);
        break;
    case 12:
        mapKind = kpkUnitInHouse;
        c.ki = KIOf(decreeCode, kikFamilyHouse, input->GetByte("Typ stavby"), 0);
        break;
    // Kinds 50 to 52 share one map kind and differ only by the key 0, 1 or 2; this one takes its
    // KI by code instead of by kind.
    case 50:
        mapKind = kpkAdminComparison;
        c.ki = DecreePriceIndexForCode(decreeCode, KI_CODE_FLATS);
        break;
    case 51:
        mapKind = kpkAdminComparison;
        mapKey = 1;
        c.ki = KIOf(decreeCode, kikGarage, 0, 0);
        break;
    case 52:
        mapKind = kpkAdminComparison;
        mapKey = 2;
        c.ki = KIOf(decreeCode, kikCottage, 0, 0);
        break;
    default: return c;
    }
    // Reached only by kinds that take part, so the early returns above need not reset anything.
    c.category = KPCategoryOfKind(d, mapKind, mapKey);
    c.valid = true;
    return c;
}

// A null name matches nothing, not even another null, and strcmp is never given one.
bool SameName(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// The method of the object with the same descriptor name as `own`; none
// when the object has none.
TKaMethod* MethodOfDescriptor(TKaObject* object, const TKaMethodDesc* own)
{
    // The first match wins; a later method with the same descriptor name on this object is not
    // looked at.
    for (unsigned short i = 0; i < object->GetMethodCount(); ++i) {
        TKaMethod* m = object->GetMethod(i);
        if (m && m->GetDescriptor() && SameName(m->GetDescriptor()->Name, own->Name))
            return m;
    }
    return nullptr;
}

bool IsStructureObject(TKaObject* object) { return object->IsOfGroup("SG_OBJEKTY"); }

// Tells whether a category other than garages and family houses has been seen. The choice only
// asks whether the state is `strong`, so `none` and `weak` act alike.
enum class EChoice { none, weak, strong };

}  // namespace

double MunicipalityKPOfCategory(TKaMethod* method, unsigned category)
{
    const std::int32_t code = MunicipalityCodeOfObject(method);
    const unsigned char d = MethodDecreeIndex(method);
    const double kp = MunicipalityKPLookup(code, d, category);
    // The tables hold KP from 279/1997 on; an unlisted municipality is priced
    // with KP 1.0, which the valuer must be told.
    if (TTableNotes::Active() && d >= 3 && d <= DECREE_COUNT && !IsMunicipalityListed(code, d)) {
        const TKaString used = NoteNumber(kp);
        // Code 0 covers both missing locality data and an empty code, so it gets the note about
        // input; any other code is reported as a gap in the table.
        if (code == 0)
            TTableNotes::Note(TKaString("Koeficient prodejnosti KP: není zadán kód obce, použito KP = ") + used +
                                  ".",
                              cikOrdinary);
        else
            TTableNotes::Note(TKaString("Koeficient prodejnosti KP: obec s kódem ") +
                              TKaString(std::to_string(code).c_str()) + " chybí v tabulce vyhlášky " +
                              DecreeNumberText(d) + " Sb., použito KP = " + used + ".",
                              cikTableGap);
    }
    return kp;
}

double MunicipalityKPOfKind(TKaMethod* method, unsigned kind, unsigned key)
{
    return MunicipalityKPOfCategory(method, KPCategoryOfKind(MethodDecreeIndex(method), kind, key));
}

std::int32_t MunicipalityCodeOfObject(TKaMethod* method)
{
    TKaDataObject* data = MethodLocalityData(method);
    if (!data)
        return 0;
    // The no-value of the Dword is folded into 0, so callers have a single "no code" case to test.
    const std::uint32_t code = data->GetDword("Kód obce");
    return code == 0xFFFFFFFFu ? 0 : static_cast<std::int32_t>(code);
}

bool IsKPExempt(TKaMethod*, bool)
{
    return false;
}

double MinMunicipalityKP(TKaMethod* method, unsigned char decreeIndex, std::uint32_t categoryMask)
{
    // A mask that was never set (the Dword's no-value) ticks nothing.
    if (categoryMask == 0xFFFFFFFFu)
        categoryMask = 0;
    const double kp = MinOfMask(method, decreeIndex, categoryMask);
    // Only an empty choice can leave the start value of 100.0, and the KP of family houses then
    // stands in.
    return kp > 10.0 ? MunicipalityKPOfCategory(method, KP_CATEGORY_FAMILY_HOUSES) : kp;
}

bool FixedKindKPCorrected(TKaDataObject* kpData, unsigned char decreeIndex)
{
    if (decreeIndex < 6 || !kpData)
        return false;
    // The manual flag decides before the amount is read, so even a correction of 0 counts as
    // corrected here.
    if (kpData->GetBool("No automaticky KP"))
        return true;
    const double correction = kpData->GetDouble("Korekce KP");
    // The limit works in both directions: 0.04 is ignored, -0.1 counts.
    return kpData->GetBool("Is korekce KP") && std::isfinite(correction) && std::fabs(correction) > 0.05;
}

double FixedKindKPCorrection(TKaDataObject* kpData, double kp)
{
    double correction = kpData ? kpData->GetDouble("Korekce KP") : 0.0;
    if (!std::isfinite(correction))
        correction = 0.0;
    // The result is rounded even when the correction is 0; 1.2 with -2.5 per cent gives 1.2 *
    // 0.975 = 1.17.
    return RoundDecimals((1.0 + correction * 0.01) * kp, 4);
}

double MethodKP(TKaMethod* method, double& uncorrected, bool& corrected, double* ki)
{
    // Without a method none of the outputs is written, `ki` included.
    if (!method)
        return 1.0;
    TKaDataObject* input = method->GetInputData();
    if (!input->GetBool("KP.No automaticky KP"))
        return AutomaticKP(method, ki);

    const unsigned char d = MethodDecreeIndex(method);
    double kp = MinMunicipalityKP(method, d, input->GetDword("KP.Map KP"));
    uncorrected = kp;
    corrected = false;
    const double correction = input->GetDouble("KP.Korekce KP");
    // "KP.Is korekce KP" is not asked here. Indexes 6 and 7 are left uncorrected, which lets
    // MethodKPWithCorrection apply the ticked correction for them. A NaN fails the comparison and
    // changes nothing.
    if (d >= 8 && std::fabs(correction) > 0.05) {
        kp = Corrected(kp, correction);
        corrected = true;
    }
    if (ki) {
        // The KI kept with the chosen class; a choice stored without its
        // value takes the KI of the class.
        const double value = input->GetDouble("KP.Val Ki");
        *ki = value > 0.0 ? value : MethodEffectivePriceIndexForCode(method, input->GetDword("KP.Sel Ki"));
    }
    return kp;
}

double MethodKPWithCorrection(TKaMethod* method, double& uncorrected, bool& corrected, double* ki)
{
    double kp = MethodKP(method, uncorrected, corrected, ki);
    // The automatic mode does not write `corrected`, so a true left over from an earlier call
    // would suppress the correction here.
    if (!method || corrected)
        return kp;
    TKaDataObject* kpData = MayBeAbsent(method->GetInputData())->GetDataObject("KP");
    if (!kpData || kpData->IsDataEmptyObject())
        return kp;
    const unsigned char decreeCode = MethodDecreeCode(method);
    // Correcting again would count the percentage twice: 10 per cent on 1.0 would give 1.21
    // instead of 1.1. Only `valid` is used; the KI and its notes are dropped.
    if (!kpData->GetBool("No automaticky KP") && ContributionOf(method, decreeCode).valid)
        return kp;
    const double correction = kpData->GetDouble("Korekce KP");
    if ((decreeCode & 0x7F) < 6 || !kpData->GetBool("Is korekce KP") || !std::isfinite(correction) ||
        std::fabs(correction) <= 0.05)
        return kp;
    // Must be saved before the correction, since the caller gets both values.
    uncorrected = kp;
    corrected = true;
    return Corrected(kp, correction);
}

double AutomaticKP(TKaMethod* method, double* ki)
{
    TKaReview* review = method ? method->GetReview() : nullptr;
    if (!review)
        return 1.0;
    const unsigned char decreeCode = MethodDecreeCode(method);
    const unsigned char d = decreeCode & 0x7F;
    TKaObject* own = method->GetObject();
    // When set, structures whose "Part index" differs from `part` are passed over.
    const bool partsMode = review->GetReviewData()->GetByte("Druh casti") != 0;
    const unsigned short part = own ? (own->GetData()->GetWord("Part index") & 0xFF) : 0;
    // The ranking of strong over weak categories applies when the caller wants the KI or the
    // decree index is below 6; otherwise the plain minimum decides.
    const bool statefulChoice = ki != nullptr || d < 6;

    double kp = 100.0;
    double chosenKI = 1.0;
    std::vector<TTableNote> chosenKINotes;
    EChoice state = EChoice::none;
    TKaAlternative* alternative = own ? own->GetAlternative() : nullptr;
    const TKaMethodDesc* descriptor = method->GetDescriptor();
    // A missing alternative or descriptor means no pass at all, and the fallback below supplies
    // the KP.
    for (unsigned short i = 0; alternative && descriptor && i < alternative->GetObjectCount(); ++i) {
        TKaObject* object = alternative->GetObject(i);
        if (!object || !IsStructureObject(object))
            continue;
        if (partsMode && object->GetData()->GetWord("Part index") != part)
            continue;
        TKaMethod* structure = MethodOfDescriptor(object, descriptor);
        if (!structure)
            continue;
        const Contribution c = ContributionOf(structure, decreeCode);
        if (!c.valid)
            continue;
        // The municipality is that of the calling method, not of the structure compared.
        double candidate = MunicipalityKPOfCategory(method, c.category);
        TKaDataObject* input = structure->GetInputData();
        // Each candidate is corrected before the comparison, which can change the winner: 0.90
        // with 10 per cent becomes 0.99 and loses to 0.95.
        if (d >= 6 && MayBeAbsent(input)->GetBool("KP.Is korekce KP"))  // the comparisons have no KP record
            candidate = Corrected(candidate, input->GetDouble("KP.Korekce KP"));
        const bool weak = c.category == KP_CATEGORY_GARAGES || c.category == KP_CATEGORY_FAMILY_HOUSES;
        bool take;
        if (!statefulChoice) {
            take = candidate < kp;
        } else if (weak) {
            take = state != EChoice::strong && candidate < kp;
            if (take)
                state = EChoice::weak;
        } else {
            // The first strong candidate replaces a weak one even when it is higher. Weak 0.7,
            // strong 0.9, strong 0.85 and weak 0.6 in turn give 0.85.
            take = state != EChoice::strong || candidate < kp;
            state = EChoice::strong;
        }
        if (take) {
            // KP, KI and notes must change together, so that the KI reported belongs to the
            // structure that decided. On equal KP the earlier structure stays.
            kp = candidate;
            chosenKI = c.ki;
            chosenKINotes = c.kiNotes;
        }
    }
    if (kp > 10.0) {
        const unsigned char fallback =
            ki == nullptr && d >= 6 ? KP_CATEGORY_ENGINEERING : KP_CATEGORY_FAMILY_HOUSES;
        kp = MunicipalityKPOfCategory(method, fallback);
        // Opened only after the KP look-up, so what it collects comes from the KI look-up.
        TTableNotes notes(false);
        chosenKI = KIOf(decreeCode, kikFamilyHouse, 0, 0);
        chosenKINotes = notes.Notes();
    }
    if (ki) {
        *ki = chosenKI;
        // The notes of the losing structures are never passed on, nor are the winner's when the
        // caller did not ask for the KI.
        for (const TTableNote& note : chosenKINotes)
            TTableNotes::Note(note);
    }
    return kp;
}

unsigned char KIParagraph(unsigned char decree)
{
    return IsDecreeAtLeast(decree, 8) ? 35 : 32;
}

unsigned char KPParagraph(unsigned char decree)
{
    return IsDecreeAtLeast(decree, 8) ? 36 : 33;
}

// Switches at the same index 8 as KIParagraph and KPParagraph, so the three citations change
// together.
const char* KPCorrectionParagraph(unsigned char decree)
{
    return IsDecreeAtLeast(decree, 8) ? "§ 47 odst. 7" : "§ 41a odst. 7";
}
