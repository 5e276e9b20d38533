// The consistency check of a bank estimate: what the valuer still has to
// fill in before the estimate can be handed over, as warnings with a Czech
// text and the item concerned. Also the checks of the room and area lists of
// the cost value and the price of a unit of the units overview.
#pragma once

class TKaReview;
class TKaDataObject;
class TKaList;
class TKaConsistList;
class TKaString;

// The bank review type's consistency check: appends the warnings; answers 0.
// Changes nothing and raises nothing.
int CheckQZReviewConsistency(TKaReview* review, TKaConsistList& list);

// The finding of title deeds not verified in this session: it names the
// button that verifies them and says that the verification is not kept
// with the estimate.
inline constexpr const char* kQZNotVerifiedFinding =
    "Nemovitosti uvedené na záložce Identifikace nemovitosti nejsou ověřeny v katastru nemovitostí. Ověřte je "
    "tlačítkem „Ověřit v katastru nemovitostí“ dole na záložce Identifikace nemovitosti (ověření jednotlivých "
    "řádků nestačí). Ověření se s odhadem neukládá: po každém otevření odhadu je třeba je provést znovu.";

// The area rows of a unit (the place: its cost page as the side bar names
// it, "Jednotka - budoucí stav"): rows without a room kind, and staircases
// counted more than once.
void CheckUnitAreaRows(TKaList* rows, const TKaString& place, TKaConsistList& list);
// The rooms of every floor (the place: its cost page as the side bar names
// it, "Stavba - stávající stav"): rooms without a kind or an area, and
// staircases counted more than once over all floors together.
void CheckFloorRoomRows(TKaList* floors, const TKaString& place, TKaConsistList& list);


// What stops a report of the estimate from being printed: every valued
// building or unit (of the current state and of the future state the
// estimate values) whose wear cannot be worked out, one line each, with the
// check's own finding, the building's name and the fields of the page that
// would give the wear. Empty when every wear is known, and for anything but
// a bank estimate.
TKaString QZUnknownWearText(TKaReview* review);
