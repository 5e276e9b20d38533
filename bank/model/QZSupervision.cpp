// The supervision's property coefficient.
#include "bank/model/QZSupervision.h"

#include <cmath>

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

bool knownPlace(std::uint32_t code) { return code != 0 && code != kNoPlace; }

// The place of the estimate the lexicon is asked about: the cadastral area
// of its first title deed that names one; 0 when none does (the place the
// lexicon was last set to on the estimate's pages counts).
std::uint32_t estimatePlace(TKaReview* review)
{
    for (unsigned short p = 0; p < review->GetPartCount(); ++p) {
        TKaPart* part = review->GetPart(p);
        TKaDataObject* deed = part ? part->GetData() : nullptr;
        if (deed && deed->TestData("Kód KU") == DT_DWORD && knownPlace(deed->GetDword("Kód KU")))
            return deed->GetDword("Kód KU");
    }
    return 0;
}

struct Municipality {
    bool known = false;
    int cls = 3;
    TKaString unknownPopulation;
};

// The class of the estimate's municipality, read from the lexicon at the
// estimate's place (the lexicon is left at the place it was at).
Municipality municipalityOf(TKaReview* review)
{
    Municipality m;
    TCOMILexikonT& lex = review->GetLexikon();
    if (!lex.IsBound())
        return m;
    try {
        const std::uint32_t place = estimatePlace(review);
        const std::uint32_t before = place ? lex.get_KodKU() : 0;
        if (place)
            lex.SelectCode(place);
        if (lex.get_ValidData()) {
            m.known = true;
            m.cls = QZMunicipalityClass(lex.get_KodObce(), lex.get_PocetObyvatel(), lex.get_KodKraje(),
                                        lex.get_KodOkresu());
            if (!lex.get_MaPocetObyvatel() && QZClassByPopulation(lex.get_KodObce(), lex.get_KodKraje(),
                                                                  lex.get_KodOkresu()))
                m.unknownPopulation = QZUnknownPopulationWarning(TKaString(lex.get_NazevObce().c_str()));
        }
        if (place && knownPlace(before) && before != place)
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

TKaString QZSupervisionPopulationWarning(TKaReview* review)
{
    return review && review->GetReviewData() ? municipalityOf(review).unknownPopulation : TKaString();
}

void ComputeSupervisionCoefficient(TKaReview* review)
{
    TKaDataObject* estimate = review ? review->GetReviewData() : nullptr;
    if (!estimate || estimate->TestData("Supervize") != DT_DATA_OBJECT)
        return;
    TKaDataObject* supervision = estimate->GetDataObject("Supervize");
    if (!supervision || !supervision->GetBool("Koeficient automaticky"))
        return;
    const Municipality m = municipalityOf(review);
    if (!m.known)
        return;
    double k = 0.0;
    if (QZSupervisionCoefficient(estimate->GetWord("Typ nemovitosti"), m.cls, valuedWear(review), k))
        SetDoubleIfDiffers(supervision, "Koeficient nemovitosti", k);
}
