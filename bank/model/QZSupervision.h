// The supervision's property coefficient: the share of the usual price a
// property pledges, by the kind of property, the class of its municipality
// and the wear of the valued building.
#pragma once

#include <cstdint>

#include "Kalix/core/Kastring.h"

class TKaReview;

// The municipality class of the supervision table: 1 the listed cities, 2
// more than 1 000 inhabitants or the listed districts, 3 the others.
int QZMunicipalityClass(std::uint32_t municipality, std::uint32_t population, unsigned region, unsigned district);
// Whether the population decides the class of the municipality (it is
// neither a listed city nor in a listed district).
bool QZClassByPopulation(std::uint32_t municipality, unsigned region, unsigned district);
// What the valuer is told when the estimate kept a class of its municipality
// that is none of the three and the lexicon's is taken instead.
TKaString QZStoredClassNote(unsigned stored, const TKaString& municipality, int taken);
// The warning shown when the lexicon holds no population of a municipality
// whose class rests on it.
TKaString QZUnknownPopulationWarning(const TKaString& municipality);
// The coefficient of a property type in a municipality class, with the wear
// of the valued building in per cent (NaN: none); false when the table has
// no row for the type. Never below 0.
bool QZSupervisionCoefficient(unsigned propertyType, int municipalityClass, double wear, double& coefficient);

// Keeps in the estimate what its municipality gives the supervision: the
// population ("Místopis a rizika.Počet obyvatel"; none when the lexicon
// gives none) and the class of the supervision table ("Místopis a rizika.
// Kategorie obce"), of the municipality of the estimate's place (the
// cadastral area of its first title deed that names one, else its own) at
// its valuation date. Called where the place or the date is chosen; the
// lexicon is left where it was. A place the lexicon cannot tell changes
// nothing.
void QZKeepMunicipality(TKaReview* review);
// Where the class the estimate keeps rests on a population the lexicon does
// not give, the warning that says so (empty otherwise).
TKaString QZSupervisionPopulationWarning(TKaReview* review);
// While "Určit koeficient nemovitosti automaticky" is ticked, the
// supervision's "Koeficient nemovitosti" follows the property type, the
// class the estimate keeps of its municipality and the wear of its valued
// building (one above 65 % lowers it by 0,05); a type the table lacks, or
// an estimate without a class (no place chosen), leaves it as it is. A step
// of the estimate's computation: it reads the estimate alone (an estimate
// of an earlier version gets its class from the lexicon once).
void ComputeSupervisionCoefficient(TKaReview* review);
