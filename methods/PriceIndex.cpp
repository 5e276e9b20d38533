#include "methods/PriceIndex.h"

#include <cmath>
#include <string>

#include "methods/BudovyHalyTabulky.h"
#include "methods/InzenyrskeStavbyTabulky.h"
#include "methods/Studny.h"
#include "methods/TableNotes.h"

#include "model/DecreeIndex.h"
#include "model/Posudek.h"

namespace {

TKaOptionGroupProvider g_optionGroups = nullptr;

// The options group of the price calculations.
constexpr int kGroupCount = 7;

}  // namespace

unsigned char MethodDecreeCode(const TKaMethod* method)
{
    return method && method->GetVariant() ? method->GetVariant()->DecreeIndex : DECREE_NONE;
}

unsigned char MethodDecreeIndex(const TKaMethod* method)
{
    return MethodDecreeCode(method) & 0x7F;
}

TKaOptionGroupProvider SetOptionGroupProvider(TKaOptionGroupProvider provider)
{
    TKaOptionGroupProvider previous = g_optionGroups;
    g_optionGroups = provider;
    return previous;
}

bool FixedPriceIndex(double& value)
{
    TKaDataObject* count = g_optionGroups ? g_optionGroups(kGroupCount) : nullptr;
    if (!count || !count->GetBool("Is fixed KI"))
        return false;
    value = count->GetDouble("Koeficient inflace");
    return true;
}

namespace {

// The decrees whose KI tables the program holds.
bool hasKITable(unsigned char d)
{
    return d >= 3 && d <= DECREE_COUNT;
}

// A text of the statutory tables as a note shows it (NoteText), its key
// when the table has no text for it.
std::string shownText(const char* text, unsigned key)
{
    const TKaString shown = NoteText(text);
    return shown.IsEmpty() ? std::to_string(key) : std::string(shown.c_str());
}

// The same in Czech quotes ("„11. Vodovody trubní“"); a bare key unquoted.
std::string quotedTableText(const char* text, unsigned key)
{
    const TKaString shown = NoteText(text);
    return shown.IsEmpty() ? std::to_string(key) : "„" + std::string(shown.c_str()) + "“";
}

// What a kind of the classification map and its keys name, for a note: the
// type, kind or object by the name the window shows for it.
TKaString kindText(unsigned char d, unsigned kind, unsigned key1, unsigned key2)
{
    const std::string k1 = std::to_string(key1);
    const std::string k2 = std::to_string(key2);
    std::string text;
    switch (kind) {
    case kikBuilding: text = "budovu typu " + quotedTableText(SelItemText(BuildingKindTable(d), key1), key1); break;
    case kikHall: text = "halu typu " + quotedTableText(SelItemText(HallKindTable(d), key1), key1); break;
    case kikFamilyHouse: text = "rodinný dům"; break;
    case kikCottage: text = "rekreační chatu"; break;
    case kikGarage: text = "garáž"; break;
    case kikEngineering: {
        // The map counts kinds and objects from 0, the tables from 1.
        text = "inženýrskou stavbu druhu " + quotedTableText(EngineeringKindName(d, key1 + 1), key1 + 1);
        const char* caption = EngineeringKindObjectCaption(d, key1 + 1);
        text += std::string(" (") + (caption && *caption ? caption : "objekt") + ": " +
                shownText(EngineeringObjectName(d, key1 + 1, key2 + 1), key2 + 1) + ")";
        break;
    }
    case kikCemetery: text = "hřbitovní stavbu"; break;
    case kikAncillary: text = "vedlejší stavbu"; break;
    case kikWell: text = "studnu druhu " + quotedTableText(SelItemText(WellKinds(), key1), key1); break;
    case kikOutdoor: text = "venkovní úpravu druhu " + k1; break;
    default: text = "druh " + std::to_string(kind) + " (" + k1 + ", " + k2 + ")"; break;
    }
    return TKaString(text.c_str());
}

// KI of a class under the decree; a class the table lacks is noted.
double notedPriceIndexForCode(unsigned char d, std::uint32_t code)
{
    const double ki = PriceIndexForCode(d, code);
    if (TTableNotes::Active() && hasKITable(d) && !HasPriceIndexRow(d, code)) {
        const TKaString where = TKaString(" v tabulce vyhlášky ") + DecreeNumberText(d) + " Sb., použito KI = " +
                                NoteNumber(ki) + ".";
        if (code == 0)
            TTableNotes::Note(TKaString("Index ceny KI: není zadáno zatřídění SKP") + where, cikOrdinary);
        else
            TTableNotes::Note(TKaString("Index ceny KI: zatřídění ") + ClassificationCodeToText(code) + " chybí" +
                                  where,
                              cikTableGap);
    }
    return ki;
}

// KI of a kind under the decree; a kind the map does not classify is noted.
double notedPriceIndexForKind(unsigned char d, unsigned kind, unsigned key1, unsigned key2)
{
    const std::uint32_t code = ClassificationCodeOfKind(d, kind, key1, key2);
    if (code == 0) {
        const double ki = PriceIndexForCode(d, code);
        if (TTableNotes::Active() && hasKITable(d))
            TTableNotes::Note(TKaString("Index ceny KI: pro ") + kindText(d, kind, key1, key2) +
                              " chybí zatřídění SKP v tabulkách vyhlášky " + DecreeNumberText(d) +
                              " Sb., použito KI = " + NoteNumber(ki) + ".",
                              cikTableGap);
        return ki;
    }
    return notedPriceIndexForCode(d, code);
}

}  // namespace

double MethodPriceIndexForCode(TKaMethod* method, std::uint32_t code)
{
    return notedPriceIndexForCode(MethodDecreeIndex(method), code);
}

std::uint32_t MethodClassificationCodeOfKind(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2)
{
    return ClassificationCodeOfKind(MethodDecreeIndex(method), kind, key1, key2);
}

double MethodPriceIndexForKind(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2)
{
    return notedPriceIndexForKind(MethodDecreeIndex(method), kind, key1, key2);
}

double EffectivePriceIndexForCode(unsigned char decreeIndex, std::uint32_t code)
{
    double fixed = 0.0;
    if (FixedPriceIndex(fixed))
        return fixed;
    return PriceIndexForCode(decreeIndex, code);
}

double MethodEffectivePriceIndexForCode(TKaMethod* method, std::uint32_t code)
{
    double fixed = 0.0;
    if (FixedPriceIndex(fixed))
        return fixed;
    return notedPriceIndexForCode(MethodDecreeIndex(method), code);
}

double MethodEffectivePriceIndexForKind(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2)
{
    double fixed = 0.0;
    if (FixedPriceIndex(fixed))
        return fixed;
    return notedPriceIndexForKind(MethodDecreeIndex(method), kind, key1, key2);
}

double DecreePriceIndexForCode(unsigned char decreeCode, std::uint32_t code)
{
    double fixed = 0.0;
    if (IsDecreeFlagSet(decreeCode) && FixedPriceIndex(fixed))
        return fixed;
    return notedPriceIndexForCode(decreeCode & 0x7F, code);
}

double DecreePriceIndexForKind(unsigned char decreeCode, unsigned kind, unsigned key1, unsigned key2)
{
    double fixed = 0.0;
    if (IsDecreeFlagSet(decreeCode) && FixedPriceIndex(fixed))
        return fixed;
    return notedPriceIndexForKind(decreeCode & 0x7F, kind, key1, key2);
}

double StructurePriceIndex(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2)
{
    const unsigned char decree = MethodDecreeCode(method);
    if (IsDecreeBefore(decree, 3))
        return 1.0;
    if (IsDecreeFlagSet(decree))
        return MethodEffectivePriceIndexForKind(method, kind, key1, key2);
    return MethodPriceIndexForKind(method, kind, key1, key2);
}

TKaString ClassificationCodeText(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2)
{
    // A kind the tables give no code for prints none (not "0.0.0").
    const auto code = MethodClassificationCodeOfKind(method, kind, key1, key2);
    return code ? ClassificationCodeToText(code) : TKaString();
}

TKaDataObject* MethodLocalityData(TKaMethod* method)
{
    TKaReview* review = method ? method->GetReview() : nullptr;
    if (!review)
        return nullptr;
    TKaDataObject* data = review->GetReviewData();
    if (data->GetByte("Druh casti") != 2 || !method->GetObject())
        return data;
    // The part index comes from the document: a part that does not exist
    // leaves the review's own locality.
    const unsigned short index = method->GetObject()->GetData()->GetWord("Part index");
    if (index >= review->GetPartCount())
        return data;
    TKaPart* part = review->GetPart(index);
    return part ? part->GetData() : data;
}

bool InMethodsPart(TKaMethod* method, TKaObject* other)
{
    TKaReview* review = method ? method->GetReview() : nullptr;
    TKaObject* own = method ? method->GetObject() : nullptr;
    TKaDataObject* data = review ? review->GetReviewData() : nullptr;
    if (!data || !own || !other || data->TestData("Druh casti") != DT_BYTE || data->GetByte("Druh casti") == 0)
        return true;
    return (own->GetData()->GetWord("Part index") & 0xFF) == (other->GetData()->GetWord("Part index") & 0xFF);
}

double ReviewCoefficientK5(TKaMethod* method)
{
    TKaDataObject* data = MethodLocalityData(method);
    if (!data)
        return 1.0;
    const double k5 = data->GetDouble("Koeficient K5");
    // K5 multiplies the price: a zero (a review written before it was
    // given a value) prices the structure at nothing, and the valuer is told.
    // No window of this edition enters K5, so the finding is not offered
    // for mending when a window closes; the check and the report carry it.
    if (!(std::fabs(k5) > 0.0) && TTableNotes::Active())
        TTableNotes::Note(TKaString("Koeficient K5 je ") + NoteNumber(std::isnan(k5) ? 0.0 : k5) +
                              ", cena stavby je proto nulová. K5 přebírá výpočet z údajů posudku (u objektu "
                              "části z údajů části); posudek uložený starší verzí programu jej může mít nulový "
                              "a v tomto vydání jej nelze zadat. Nový posudek začíná s K5 = 1,000: objekt "
                              "oceňte v novém posudku.",
                          cikNotMendable);
    return k5;
}
