// The marketability coefficient KP of the decrees from 279/1997 on: the
// settings sub-object "KP" of every method that applies it, the automatic
// choice by the structures standing on the same land, the manual choice by
// ticked property categories with the optional correction, and the queries
// the price calculations call.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadataobject.h"
#include "methods/KPTables.h"

class TKaMethod;

// The sub-object "KP".
extern TKaDataClass DC_KP;

// The bit of a property category in "Map KP".
inline std::uint32_t KPCategoryBit(unsigned category)
{
    return category < 31 ? std::uint32_t(1) << (category + 1) : 0;
}

// KP of the method. Automatic mode: AutomaticKP (the first two outputs are
// left alone, so callers set them to 1.0 and false beforehand). Manual mode
// ("KP.No automaticky KP"): the smallest KP of the ticked categories (that of
// "Rodinné domy" when none is ticked) into `uncorrected`, corrected from
// 540/2002 on by "KP.Korekce KP" per cent when its magnitude exceeds 0.05
// (`corrected` then true); `ki`, when given, receives "KP.Val Ki" (the KI of
// "KP.Sel Ki" when no value was kept with the choice).
double MethodKP(TKaMethod* method, double& uncorrected, bool& corrected, double* ki = nullptr);

// Whether a method that takes its KP from the kind of its own structure
// (buildings, halls, flats, houses, engineering structures, ponds) corrects
// that KP by "KP.Korekce KP" per cent: from 338/2001 on, when the valuer
// ticked the correction ("KP.Is korekce KP") and gave it more than 0.05 per
// cent either way, or when the stored settings ask for the manual KP ("KP.No
// automaticky KP", which such a method's frame offers no box for but an older
// file may carry). `kpData` is the method's sub-object "KP"; none corrects
// nothing.
bool FixedKindKPCorrected(TKaDataObject* kpData, unsigned char decreeIndex);
// The corrected KP: kp x (1 + "KP.Korekce KP" x 0.01) to four decimals, a
// correction that is no number counting as 0.
double FixedKindKPCorrection(TKaDataObject* kpData, double kp);

// MethodKP of a method whose frame offers the correction beside the KP
// choice (wells, outdoor works, cemetery structures, land, secondary
// buildings, later garages): when MethodKP did not correct the KP and the
// valuer ticked the correction ("KP.Is korekce KP", more than 0.05 per cent
// either way, from 338/2001 on), the KP chosen is corrected by it, the
// uncorrected KP going to `uncorrected` and `corrected` becoming true. In
// the automatic mode a method whose own kind takes part in the choice has
// had its correction applied to its own candidate already and is left as
// MethodKP gives it.
double MethodKPWithCorrection(TKaMethod* method, double& uncorrected, bool& corrected, double* ki = nullptr);

// The automatically chosen KP: the smallest KP of the structures of the same
// kind of method on the land of the method's alternative, garages and family
// houses deciding only while nothing else is seen (see the rule of each
// decree). `ki`, when given, receives the KI of the structure that decided.
// 1.0 without a review.
double AutomaticKP(TKaMethod* method, double* ki = nullptr);

// The smallest KP among the categories of the mask (bits as in "Map KP"), the
// KP of category 10 when none is set.
double MinMunicipalityKP(TKaMethod* method, unsigned char decreeIndex, std::uint32_t categoryMask);
// KP of a category for the municipality of the method's object.
double MunicipalityKPOfCategory(TKaMethod* method, unsigned category);
// KP of the category the decree maps the kind and key to.
double MunicipalityKPOfKind(TKaMethod* method, unsigned kind, unsigned key);
// The name under which the other valuation units ask for it.
inline double CategoryKPOfKind(TKaMethod* method, unsigned kind, unsigned key)
{
    return MunicipalityKPOfKind(method, kind, key);
}
// "Kód obce" of the method's locality data (review or part); 0 without one.
std::int32_t MunicipalityCodeOfObject(TKaMethod* method);
// Whether KP is waived: never, so KP is always applied where a calculation
// applies it at all.
bool IsKPExempt(TKaMethod* method, bool flag);

// The paragraphs a report cites for KI and KP and for the KP correction.
unsigned char KIParagraph(unsigned char decree);   // 32 before 540/2002, 35 from it
unsigned char KPParagraph(unsigned char decree);   // 33 before 540/2002, 36 from it
const char* KPCorrectionParagraph(unsigned char decree);  // "§ 41a odst. 7" / "§ 47 odst. 7"
