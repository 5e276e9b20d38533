// The price index KI of a structure's class and the regional coefficient K5,
// as the price calculations of the structures ask for them: by the decree of
// the method's variant, the option that fixes KI, and the review's (or the
// part's) K5.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kastring.h"
#include "methods/KITables.h"

class TKaMethod;
class TKaObject;

// The decree code of the method's variant (index in bits 0-6, a flag in bit
// 7); 16 (no decree) without a variant.
unsigned char MethodDecreeCode(const TKaMethod* method);
// Its decree index (bits 0-6).
unsigned char MethodDecreeIndex(const TKaMethod* method);

// The program options: the data object of an options group by number (group 7
// "Count" holds "Is fixed KI" and "Koeficient inflace"). The application
// installs its provider at start-up; without one KI is never fixed.
typedef TKaDataObject* (*TKaOptionGroupProvider)(int group);
TKaOptionGroupProvider SetOptionGroupProvider(TKaOptionGroupProvider provider);

// Whether "Is fixed KI" is set, with "Koeficient inflace" in `value`.
bool FixedPriceIndex(double& value);

double MethodPriceIndexForCode(TKaMethod* method, std::uint32_t code);
std::uint32_t MethodClassificationCodeOfKind(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2);
double MethodPriceIndexForKind(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2);

// "Koeficient inflace" when "Is fixed KI" is set, else PriceIndexForCode.
double EffectivePriceIndexForCode(unsigned char decreeIndex, std::uint32_t code);
double MethodEffectivePriceIndexForCode(TKaMethod* method, std::uint32_t code);
double MethodEffectivePriceIndexForKind(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2);

// KI of a class or of a kind under a decree code (index in bits 0-6): the
// fixed KI when the flag bit is set and the option fixes it, else the
// table's. The method-level look-ups above and these note a class or kind
// the tables lack (TTableNotes) with the KI used instead.
double DecreePriceIndexForCode(unsigned char decreeCode, std::uint32_t code);
double DecreePriceIndexForKind(unsigned char decreeCode, unsigned kind, unsigned key1, unsigned key2);
// KI as a structure's price calculation applies it: 1.0 before 279/1997;
// from it on the effective KI when the flag bit of the decree code is set,
// else the table's.
double StructurePriceIndex(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2);

// The text form of the class the map gives the keys ("46.21.11"), stored as
// "Kod SKP" in the report objects.
TKaString ClassificationCodeText(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2);

// The name under which the other valuation units ask for KI of a kind.
inline double PriceIndexOfKind(TKaMethod* method, unsigned kind, unsigned key1, unsigned key2)
{
    return MethodPriceIndexForKind(method, kind, key1, key2);
}

// The locality data of the method: the review data, or, when the review data's
// "Druh casti" is 2, the data of the part whose index is the "Part index" of
// the method's object (the review data when there is no such part). None
// without a review.
TKaDataObject* MethodLocalityData(TKaMethod* method);

// Whether `other` belongs to the same part of the review as the method's
// object: always while the review is not divided into parts (its data's
// "Druh casti" is 0), else when the low bytes of their "Part index" agree.
// A valuation that takes figures of other objects (land for a flat's share
// or an income's costs, structures for a KP) keeps to its own part.
bool InMethodsPart(TKaMethod* method, TKaObject* other);

// "Koeficient K5" of the method's locality data; 1.0 without one. A K5 of
// 0 is noted to the table-notes collector (the check warns, the report
// says so).
double ReviewCoefficientK5(TKaMethod* method);
