// The range check of a bank estimate's results before filing: the values of
// the recapitulation against the ranges the bank allows for the kind of
// property, the 10 000 000 Kč caps of other structures and land, and the
// usual price against the comparison value. The window that lists the
// findings and asks whether to file anyway is TFQZRangeControl
// (bank/pages/FQZRangeControl.h, CheckResultRanges).
#pragma once

#include <vector>

#include "Kalix/core/Kastring.h"

class TKaReview;

// True when the review data's bundle "Objects" ("ObjectsF" for the future
// state) has an object of the section group "SG_POROVNANI" and the first such
// object's "Is used" is true.
bool IsComparisonUsed(TKaReview* review, bool future);

// The findings, one text each, in the order the window lists them; none for a
// review that is not a bank estimate. Values that are not set, and values of
// the main building and the land that the recapitulation had nothing to
// compute from (ComputedRecapitulationValues), are never
// compared.
std::vector<TKaString> CollectRangeFindings(TKaReview* review);
