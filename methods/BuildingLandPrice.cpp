/*
 * Finds the statutory base price of building land from a few facts about a municipality. The
 * lexicon variants first collect these facts from the lexicon's current municipality, then the
 * decree index selects one of three rules. Each rule looks for prices fixed by region, code or
 * status, and brings in the population where those do not settle the price. The variant with a
 * warning list also tries the rule with two extreme populations to learn whether an unknown
 * population matters. Nothing is kept between calls.
 */
#include "methods/BuildingLandPrice.h"

#include <algorithm>
#include <iterator>

#include "Kalix/core/Kaconsistlist.h"
#include "methods/Rounding.h"
#include "platform/lexicon/Lexikon.h"

namespace {

// Municipalities with a price of their own.
const std::uint32_t kListA[] = {544256, 554791, 545970, 545988, 546003, 546208, 554961, 563889, 554804,
                                569810, 555131, 586846, 500496, 505927, 585068, 554529, 554642};
const std::uint32_t kListB[] = {545392, 532053, 555088, 567027, 555215, 598917, 585459, 597683, 567442};
// Added to list B from 452/2003 on.
constexpr std::uint32_t kListBFrom452 = 535419;

// A municipality code with its own price in Kč per m².
struct PricedMunicipality {
    std::uint32_t code;
    double price;
};
// From 540/2002 on.
const PricedMunicipality kListC[] = {{599051, 400}, {507016, 300}, {585599, 400}, {575500, 200},
                                     {567451, 200}, {567639, 200}, {567256, 300}, {599069, 400},
                                     {580031, 250}, {563099, 250}, {561860, 200}};

// 279/1997 to 173/2000.
const std::uint32_t kList500Old[] = {555215, 585459, 597683, 567442, 545392, 598917};

// The length is deduced from the array, so codes can be added to a list without keeping a count.
template <std::size_t N>
bool InList(const std::uint32_t (&list)[N], std::uint32_t code)
{
    return std::find(std::begin(list), std::end(list), code) != std::end(list);
}

// The flag is false for the decrees before 452/2003, for which the late addition must not yet
// count.
bool InListB(std::uint32_t code, bool with535419)
{
    return InList(kListB, code) || (with535419 && code == kListBFrom452);
}

// Returns null when the municipality is not listed; otherwise the pointer refers to the constant
// table and stays valid.
const PricedMunicipality* InListC(std::uint32_t code)
{
    for (const PricedMunicipality& m : kListC)
        if (m.code == code)
            return &m;
    return nullptr;
}

// Region and district must match as a pair, since the same district number in another region does
// not qualify.
bool IsCapitalOrBigCity(const TMunicipalityFacts& m)
{
    return (m.region == 62 && m.district == 2) || (m.region == 81 && m.district == 6);
}

// The population formula of the decrees from 338/2001 on.
double PopulationFormula(const TMunicipalityFacts& m)
{
    // The population becomes a double before the subtraction; in unsigned arithmetic anything
    // below 1000 would wrap to a huge number. For 5000 inhabitants the result is 64.656, for none
    // it is 27.586, so a lower limit is left to the callers.
    return (static_cast<double>(m.population) - 1000.0) * 0.007414 + 35.0;
}

// The first match wins, so the order carries the rule: named prices precede the size steps, and
// the steps run from large to small. 24 999 inhabitants give 150 and 25 000 give 250.
double Price279(const TMunicipalityFacts& m)
{
    const std::uint32_t n = m.population;
    if (m.region == 11)
        return 1700;
    if (m.code == 554529 || m.code == 554642 || m.status == 4)
        return 800;
    if (InList(kList500Old, m.code))
        return 500;
    if (n > 24999)
        return 250;
    if (n > 14999 || m.code == 536385)
        return 150;
    if (n > 4999)
        return 100;
    if (n > 1999)
        return 75;
    if (n > 999)
        return 50;
    return 35;
}

double Price338(const TMunicipalityFacts& m)
{
    double municipality = 0;
    if (m.region == 11)
        municipality = 2050;
    else if (IsCapitalOrBigCity(m))
        municipality = 1100;
    else if (InList(kListA, m.code))
        municipality = 800;
    else if (InListB(m.code, false))
        municipality = 500;
    else if (m.status == 3)
        municipality = 400;
    else if (m.population < 1000)
        municipality = 35;

    double byClass = 0;
    switch (m.priceClass) {
    case 1: byClass = 2050; break;
    case 2: byClass = 1100; break;
    case 3: byClass = 800; break;
    case 4:
    case 5: byClass = 500; break;
    case 6: municipality = 400; break;
    case 11: byClass = 350; break;
    case 21: byClass = 300; break;
    case 31: byClass = 250; break;
    case 41:
    case 51:
    case 61: byClass = 150; break;
    default: break;
    }

    // The price by municipality and the price by class compete and the larger one counts: a place
    // of 800 inhabitants in class 11 gets 350, not 35.
    const double result = std::max(municipality, byClass);
    if (result > 0.005)
        return result;
    // Reached only with 1000 inhabitants or more, because smaller places already have 35 above, so
    // the formula cannot fall below 35 here. For 3000 inhabitants it gives 49.83.
    return RoundHundredths(PopulationFormula(m));
}

// 540/2002 (later = false) and 452/2003, 640/2004 (later = true).
double Price540(const TMunicipalityFacts& m, bool later)
{
    // Unlike the rule of 338/2001, a fixed price ends the search here, and the price class is
    // consulted only when no list, region or status applies.
    double value;
    const PricedMunicipality* listC = InListC(m.code);
    if (m.region == 11)
        value = 2050;
    else if (IsCapitalOrBigCity(m))
        value = 1100;
    else if (InList(kListA, m.code))
        value = 800;
    else if (InListB(m.code, later))
        value = 500;
    else if (listC)
        value = listC->price;
    else if (m.status == 3)
        value = 400;
    else {
        // This value already has its lower limit of 35 before a class multiplies it, so class 31
        // never gives less than 105. With 2000 inhabitants it is 42.414, and class 31 makes 127.24
        // of it.
        const double f = BuildingLandPopulationPrice(m.population);
        switch (m.priceClass) {
        case 1: value = 2050; break;
        case 2: value = 1100; break;
        case 3: value = 800; break;
        case 4:
        case 5: value = 500; break;
        case 6: value = later ? 500 : 400; break;
        case 7: value = later ? 400 : f; break;
        case 11: value = 4 * f; break;
        case 21: value = 3.5 * f; break;
        case 31: value = 3 * f; break;
        case 41:
        case 51: value = 2.5 * f; break;
        case 61: value = later ? 2.5 * f : 2 * f; break;
        case 71: value = later ? 2 * f : f; break;
        default: value = f; break;
        }
    }
    // Rounded once at the end, so that the class factors work on the unrounded population value.
    return RoundHundredths(value);
}

}  // namespace

double BuildingLandPopulationPrice(std::uint32_t population)
{
    // The formula reads nothing but the population, so the other facts can keep their defaults.
    TMunicipalityFacts m;
    m.population = population;
    return std::max(35.0, PopulationFormula(m));
}

void WarnOfUnknownPopulation(TKaConsistList& warnings, const TKaString& municipality)
{
    warnings.AddWarning(TKaString("Lexikon obcí neuvádí počet obyvatel obce ") + municipality +
                            ". Základní cena stavebního pozemku je stanovena jako pro obec bez obyvatel.",
                        TKaString());
}

// Supporting another index takes a new case here and a wider range test in both lexicon variants,
// which turn away indexes outside 3 to 10 themselves.
double BuildingLandBasePrice(unsigned char decreeIndex, const TMunicipalityFacts& municipality)
{
    switch (decreeIndex) {
    case 3:
    case 4:
    case 5: return Price279(municipality);
    case 6:
    case 7: return Price338(municipality);
    case 8: return Price540(municipality, false);
    case 9:
    case 10: return Price540(municipality, true);
    default: return 0;
    }
}

TMunicipalityFacts MunicipalityFactsOf(TCOMILexikonT& lexicon, long population)
{
    TMunicipalityFacts m;
    m.region = lexicon.get_KodKraje();
    m.district = lexicon.get_KodOkresu();
    m.code = lexicon.get_KodObce();
    m.status = lexicon.get_Statut();
    // Any negative population means "ask the lexicon". A given one, even 0, is used as it is and
    // counts as known.
    m.population = population < 0 ? lexicon.get_PocetObyvatel() : static_cast<std::uint32_t>(population);
    m.populationKnown = population >= 0 || lexicon.get_MaPocetObyvatel() != 0;
    m.priceClass = lexicon.get_KodCenySP();
    return m;
}

double BuildingLandBasePrice(unsigned char decreeIndex, TCOMILexikonT& lexicon, long population)
{
    if (decreeIndex < 3 || decreeIndex > 10)
        return 0;
    return BuildingLandBasePrice(decreeIndex, MunicipalityFactsOf(lexicon, population));
}

bool BuildingLandPopulationDecides(unsigned char decreeIndex, const TMunicipalityFacts& municipality)
{
    // The rule grows with the population wherever the population counts at
    // all, so the smallest and a very large one tell.
    TMunicipalityFacts few = municipality, many = municipality;
    // Under 279/1997 an unlisted municipality gives 35 and 250 for the two extremes, so the
    // population decides; one with a listed price of 500 gives 500 twice, so it does not. The
    // trial values go into copies and leave the caller's facts unchanged.
    few.population = 0;
    many.population = 10000000;
    return BuildingLandBasePrice(decreeIndex, few) != BuildingLandBasePrice(decreeIndex, many);
}

double BuildingLandBasePrice(unsigned char decreeIndex, TCOMILexikonT& lexicon, long population,
                             TKaConsistList& warnings)
{
    if (decreeIndex < 3 || decreeIndex > 10)
        return 0;
    const TMunicipalityFacts m = MunicipalityFactsOf(lexicon, population);
    // The warning appears only if the missing number could change the price; a municipality with a
    // fixed price stays silent. The price is returned in either case, from the facts already read
    // above.
    if (!m.populationKnown && BuildingLandPopulationDecides(decreeIndex, m))
        WarnOfUnknownPopulation(warnings, TKaString(lexicon.get_NazevObce().c_str()));
    return BuildingLandBasePrice(decreeIndex, m);
}
