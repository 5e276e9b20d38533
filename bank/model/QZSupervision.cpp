// The supervision's property coefficient.
#include "bank/model/QZSupervision.h"

#include <cmath>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "bank/model/QZSupport.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"
#include "platform/lexicon/Lexikon.h"

namespace {

struct CoefficientRow {
    unsigned code;
    unsigned char percent[3];
};

// Percentages by municipality class 1 / 2 / 3.
const CoefficientRow kCoefficients[] = {
    {11, {100, 100, 100}}, {12, {100, 100, 100}}, {21, {95, 95, 95}},    {22, {95, 95, 95}},    {31, {95, 95, 90}},
    {32, {90, 90, 90}},    {33, {95, 95, 90}},    {34, {90, 90, 90}},    {41, {95, 95, 85}},    {42, {90, 90, 85}},
    {43, {95, 95, 80}},    {44, {90, 90, 90}},    {51, {90, 85, 80}},    {52, {90, 90, 85}},    {53, {90, 90, 80}},
    {54, {75, 75, 60}},    {55, {80, 75, 65}},    {56, {75, 75, 60}},    {61, {80, 80, 75}},    {62, {85, 80, 75}},
    {63, {75, 70, 55}},    {64, {80, 75, 60}},    {65, {75, 70, 55}},    {71, {85, 80, 75}},    {72, {90, 85, 75}},
    {73, {90, 90, 85}},    {74, {90, 90, 85}},    {75, {75, 70, 65}},    {76, {75, 70, 65}},    {77, {75, 70, 65}},
    {78, {85, 80, 75}},    {79, {70, 70, 55}},    {81, {90, 85, 80}},    {82, {90, 90, 90}},    {83, {0, 85, 80}},
    {84, {90, 85, 80}},    {91, {90, 90, 85}},    {92, {90, 90, 90}},    {93, {90, 90, 90}},    {101, {100, 100, 100}},
    {102, {95, 95, 95}},   {111, {100, 100, 100}}, {112, {95, 95, 90}},  {113, {90, 90, 90}},   {114, {90, 90, 90}},
    {115, {95, 95, 90}},   {116, {90, 90, 90}},   {117, {95, 95, 95}},   {121, {95, 95, 95}},   {122, {65, 65, 60}},
    {123, {60, 60, 50}},   {131, {100, 100, 100}}, {132, {95, 95, 95}},  {133, {90, 90, 80}},   {134, {90, 90, 80}},
    {135, {90, 85, 75}},   {141, {80, 75, 65}},   {142, {50, 50, 50}},   {143, {70, 65, 55}},   {144, {65, 60, 50}},
    {151, {95, 95, 90}},   {152, {95, 95, 90}},   {161, {85, 80, 75}},   {162, {85, 80, 75}},   {163, {85, 80, 75}},
    {164, {85, 80, 75}},   {165, {85, 80, 75}},   {166, {85, 80, 75}},   {167, {85, 80, 75}},
};

const std::uint32_t kClassOne[] = {500496, 544256, 544961, 554782, 554791, 554804, 554821,
                                   555134, 563889, 569810, 582786, 585068, 586846};

}  // namespace

namespace {

bool listedDistrict(unsigned region, unsigned district)
{
    return (region == 21 && (district == 9 || district == 10)) || (region == 62 && district == 3);
}

bool classOne(std::uint32_t municipality)
{
    for (std::uint32_t code : kClassOne)
        if (code == municipality)
            return true;
    return false;
}

}  // namespace

int QZMunicipalityClass(std::uint32_t municipality, std::uint32_t population, unsigned region, unsigned district)
{
    if (classOne(municipality))
        return 1;
    if (population > 1000 || listedDistrict(region, district))
        return 2;
    return 3;
}

bool QZClassByPopulation(std::uint32_t municipality, unsigned region, unsigned district)
{
    return !classOne(municipality) && !listedDistrict(region, district);
}

TKaString QZUnknownPopulationWarning(const TKaString& municipality)
{
    return TKaString("Lexikon obcí neuvádí počet obyvatel obce ") + municipality +
           ". Obec je zařazena do kategorie 3 (nejvýše 1 000 obyvatel); koeficient nemovitosti ověřte.";
}

TKaString QZStoredClassNote(unsigned stored, const TKaString& municipality, int taken)
{
    TKaString text = TKaString("Posudek uvádí kategorii obce ") + std::to_string(stored).c_str() +
                     ", která neexistuje (kategorie obce jsou 1, 2 a 3). Kategorie obce ";
    if (!municipality.IsEmpty())
        text += municipality + " ";
    text += TKaString("je převzata z lexikonu obcí: ") + std::to_string(taken).c_str() +
            ". Podle ní se počítá koeficient nemovitosti supervize a s ní se posudek uloží.";
    return text;
}

bool QZSupervisionCoefficient(unsigned propertyType, int municipalityClass, double wear, double& coefficient)
{
    if (municipalityClass < 1 || municipalityClass > 3)
        return false;
    for (const CoefficientRow& r : kCoefficients) {
        if (r.code != propertyType)
            continue;
        double k = r.percent[municipalityClass - 1] * 0.01;
        if (!std::isnan(wear) && wear > 65.0)
            k -= 0.05;
        coefficient = k < 0.0 ? 0.0 : RoundHundredths(k);
        return true;
    }
    return false;
}

namespace {

constexpr std::uint32_t kNoPlace = 0xFFFFFFFFu;
constexpr unsigned char kNoClass = 255;

bool knownPlace(std::uint32_t code) { return code != 0 && code != kNoPlace; }

// The place of the estimate: the cadastral area of its first title deed
// that names one, else the estimate's own (the place of a review whose
// deeds share one area); 0 when neither names one.
std::uint32_t estimatePlace(TKaReview* review)
{
    for (unsigned short p = 0; p < review->GetPartCount(); ++p) {
        TKaPart* part = review->GetPart(p);
        TKaDataObject* deed = part ? part->GetData() : nullptr;
        if (deed && deed->TestData("Kód KU") == DT_DWORD && knownPlace(deed->GetDword("Kód KU")))
            return deed->GetDword("Kód KU");
    }
    TKaDataObject* estimate = review->GetReviewData();
    if (estimate && estimate->TestData("Kód KU") == DT_DWORD && knownPlace(estimate->GetDword("Kód KU")))
        return estimate->GetDword("Kód KU");
    return 0;
}

TKaDataObject* locationOf(TKaReview* review)
{
    TKaDataObject* estimate = review ? review->GetReviewData() : nullptr;
    return estimate && estimate->TestData("Místopis a rizika") == DT_DATA_OBJECT
               ? estimate->GetDataObject("Místopis a rizika")
               : nullptr;
}

struct Municipality {
    bool known = false;
    int cls = 3;
    bool hasPopulation = false;
    std::uint32_t population = 0;
    bool byPopulation = false;
    TKaString name;
};

// The municipality of the estimate's place as the lexicon gives it at the
// estimate's valuation date; the lexicon is left at the place it was at.
Municipality municipalityAt(TKaReview* review, std::uint32_t place)
{
    Municipality m;
    TCOMILexikonT& lex = review->GetLexikon();
    if (!place || !lex.IsBound())
        return m;
    try {
        const std::uint32_t before = lex.get_KodKU();
        lex.SelectCode(place);
        if (lex.get_ValidData()) {
            m.known = true;
            m.hasPopulation = lex.get_MaPocetObyvatel() != 0;
            m.population = lex.get_PocetObyvatel();
            m.cls = QZMunicipalityClass(lex.get_KodObce(), m.hasPopulation ? m.population : 0, lex.get_KodKraje(),
                                        lex.get_KodOkresu());
            m.byPopulation = QZClassByPopulation(lex.get_KodObce(), lex.get_KodKraje(), lex.get_KodOkresu());
            m.name = TKaString(lex.get_NazevObce().c_str());
        }
        if (knownPlace(before) && before != place)
            lex.SelectCode(before);
    } catch (const Exception&) {
        m.known = false;
    }
    return m;
}

// The wear of the valued building: its cost value's, else the item of
// older estimates.
double valuedWear(TKaReview* review)
{
    if (TKaDataObject* cost = review->FindObjectMethodData("SG_OBJEKTY", false))
        if (cost->TestData("Opotrebeni.Opotrebeni") == DT_DOUBLE) {
            const double wear = cost->GetDouble("Opotrebeni.Opotrebeni");
            if (!std::isnan(wear))
                return wear;
        }
    TKaDataObject* estimate = review->GetReviewData();
    if (estimate->TestData("Ocenění.Opotrebeni.Opotrebeni") == DT_DOUBLE)
        return estimate->GetDouble("Ocenění.Opotrebeni.Opotrebeni");
    return std::nan("");
}

}  // namespace

void QZKeepMunicipality(TKaReview* review)
{
    TKaDataObject* location = review ? locationOf(review) : nullptr;
    if (!location)
        return;
    const Municipality m = municipalityAt(review, estimatePlace(review));
    if (!m.known)
        return;
    // A municipality whose population the lexicon does not give has none
    // stated (shown empty), never 0 inhabitants.
    SetDwordIfDiffers(location, "Počet obyvatel", m.hasPopulation ? m.population : NaN_DWORD);
    SetByteIfDiffers(location, "Kategorie obce", static_cast<unsigned char>(m.cls));
}

TKaString QZSupervisionPopulationWarning(TKaReview* review)
{
    TKaDataObject* location = review ? locationOf(review) : nullptr;
    if (!location || location->GetByte("Kategorie obce") != 3 || location->GetDword("Počet obyvatel") != NaN_DWORD)
        return TKaString();
    // Class 3 without a population: a listed district's municipality is
    // class 2 whatever its population, so this one's class rests on a
    // population the lexicon did not give. The name is the lexicon's.
    const Municipality m = municipalityAt(review, estimatePlace(review));
    return m.known && m.byPopulation ? QZUnknownPopulationWarning(m.name) : TKaString();
}

void ComputeSupervisionCoefficient(TKaReview* review)
{
    TKaDataObject* estimate = review ? review->GetReviewData() : nullptr;
    if (!estimate || estimate->TestData("Supervize") != DT_DATA_OBJECT)
        return;
    TKaDataObject* supervision = estimate->GetDataObject("Supervize");
    if (!supervision || !supervision->GetBool("Koeficient automaticky"))
        return;
    TKaDataObject* location = locationOf(review);
    if (!location)
        return;
    // The class the estimate keeps of its municipality; an estimate of an
    // earlier version, which kept none, gets it once from the lexicon at the
    // estimate's place, and so does one that keeps a class that is none of
    // the three (a damaged or foreign file): the valuer is told that once,
    // when the estimate opens.
    const unsigned char stored = location->GetByte("Kategorie obce");
    if (stored < 1 || stored > 3) {
        const Municipality m = municipalityAt(review, estimatePlace(review));
        if (!m.known)
            return;
        SetByteIfDiffers(location, "Kategorie obce", static_cast<unsigned char>(m.cls));
        if (stored != kNoClass)
            review->ReadingNotes.push_back(QZStoredClassNote(stored, m.name, m.cls));
    }
    double k = 0.0;
    if (QZSupervisionCoefficient(estimate->GetWord("Typ nemovitosti"), location->GetByte("Kategorie obce"),
                                 valuedWear(review), k))
        SetDoubleIfDiffers(supervision, "Koeficient nemovitosti", k);
}
