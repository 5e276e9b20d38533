// The statutory base price of building land by municipality (decrees 279/1997
// to 640/2004): by region, district, municipality code, status, population
// and the price class the decrees give the municipality.
#pragma once

#include <cstdint>

class TCOMILexikonT;
class TKaConsistList;
class TKaString;

// What the base-price rule reads of a municipality (the town lexicon's
// properties of its current municipality).
struct TMunicipalityFacts {
    std::uint8_t region = 0;       // region code
    std::uint8_t district = 0;     // district code
    std::uint32_t code = 0;        // six-digit municipality code
    std::int8_t status = 0;        // municipality status
    std::uint32_t population = 0;  // inhabitants
    std::int8_t priceClass = 0;    // 1 to 7, 11, 21, 31, 41, 51, 61, 71
    // False when the lexicon holds no population of the municipality (the
    // population then reads 0 and means "not known").
    bool populationKnown = true;
};

// The base price of building land in Kč per m² under the decree index; 0 for
// an index outside 3 to 10. From 338/2001 on the result is rounded half up to
// hundredths.
double BuildingLandBasePrice(unsigned char decreeIndex, const TMunicipalityFacts& municipality);

// The base price for the lexicon's current municipality (the caller selects
// it beforehand); with a population of -1 the population is read from the
// lexicon too. A failed lexicon call raises the lexicon's error, which
// reaches the caller. An index outside 3 to 10 gives 0 without asking.
double BuildingLandBasePrice(unsigned char decreeIndex, TCOMILexikonT& lexicon, long population = -1);

// What the rule reads of the lexicon's current municipality.
TMunicipalityFacts MunicipalityFactsOf(TCOMILexikonT& lexicon, long population = -1);

// Whether the population changes the base price of the municipality under
// the decree index (no list, status, region or class fixes it).
bool BuildingLandPopulationDecides(unsigned char decreeIndex, const TMunicipalityFacts& municipality);

// The population value of the rule from 540/2002 on: (N - 1000) x 0.007414
// + 35 Kč per m², at least 35, unrounded.
double BuildingLandPopulationPrice(std::uint32_t population);

// Puts the warning that the lexicon holds no population of the named
// municipality, so that its base price is that of a municipality without
// inhabitants, into the list.
void WarnOfUnknownPopulation(TKaConsistList& warnings, const TKaString& municipality);

// The base price as above; when the population decides it and the lexicon
// holds none for the municipality, a warning naming the municipality goes
// into the list (the price is then that of the smallest municipality).
double BuildingLandBasePrice(unsigned char decreeIndex, TCOMILexikonT& lexicon, long population,
                             TKaConsistList& warnings);
