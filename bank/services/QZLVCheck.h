// The check of a bank review's title deeds: every item that is neither
// verified nor entered by hand is verified against the cadastre (progress in
// the verification window), the deeds are tested one by one and against each
// other, and the links that verification made known are repaired. Problems
// are Czech texts appended to the list; nothing is thrown.
#pragma once

#include <vector>

#include "Kalix/core/Kastring.h"

class TKaReview;
class TKaDataObject;

// Checks every counted deed; sets the review's and each deed's "IsValidated".
// True only when no message was appended.
bool CheckLVDeeds(TKaReview* review, std::vector<TKaString>& messages);
// Checks one deed. ownerRule: 1 owners needed when a building is used, 2
// when a unit is used, 3 always. With prefix each message starts with the
// deed's "Název" and ": " (or "LV bez čísla: "). True when it appended none.
bool CheckLVDeed(TKaReview* review, TKaDataObject* deed, int& counter, std::vector<TKaString>& messages,
                 bool prefix, int ownerRule, bool checkUnits);
