// Rules of the title-deed page that hold without a window: the deed-number,
// birth-number and share checks, the owner's name and address texts, the
// owner's reset and copy, the expansion of a building-number list into the
// building's parts, and the close checks of the item dialogs. The page's
// frames and dialogs call these and show the messages they give.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kastring.h"

// The standard text-to-integer conversion of the system: an optional sign and
// decimal digits that fit a 32-bit integer; anything else does not convert.
bool LVTextToInt(const TKaString& text, int& value);

// A deed number ("Číslo LV:"): empty passes, otherwise a whole number above 0;
// a refusal appends "Chybně zadané číslo listu vlastnictví!" to the message.
bool ValidateLVNumber(const TKaString& text, TKaString& message);

// A birth or company number of an owner: at most 11 characters, only digits
// and "/". Both checks run; when both fail the second message is the one kept.
bool ValidateOwnerIdNumber(const TKaString& text, TKaString& message);

// Reads one item of a blank-free number list from the position (0-based,
// -1 after the last item): a number or a range "a-b". Returns whether the item
// is a range; failed and error tell a number that did not convert.
bool ParseNumberRangeItem(const TKaString& text, int& position, int& first, int& second, TKaString& error,
                          bool& failed);

// The most parts a building-number list may give.
constexpr int kLVMaxBuildingParts = 999;

// What the expansion of a building number asks the page to show: nothing, an
// error box ("Chyba") or a warning box ("Upozornění") with the text.
struct LVNumberListResult {
    enum Kind { Ok, Error, Warning } Box = Ok;
    TKaString Text;
};

// Expands the building's "CPAll" into "CastiBudovy" and "CP": a single number
// is "CP" and no parts; a list or ranges give one part per number, "CP" the
// first. Parts read before a faulty item stay. A list that would give more
// than kLVMaxBuildingParts parts is refused whole: nothing is added.
LVNumberListResult ExpandBuildingNumbers(TKaDataObject* building);

// "CPAll" of a building or unit when its dialog closes: "CP", or when "CP" is
// empty or the item is not verified the names of all "CastiBudovy" joined by
// "," (still "CP" when there are none).
TKaString LVPartsNumberText(TKaDataObject* item);

// The address text of an owner's first person: street (or the town when the
// street is empty), the numbers "CP/CO", ", ", post code, blank, town.
TKaString LVOwnerAddressText(TKaDataObject* owner);
// The owner's name for the sheet as the owner dialog's OK builds it: type 2
// "NazevSJM"; type 1 "Vlastnik.Spolecnost"; else titles, first name and
// surname, with ", " and the title after the name when there is one.
TKaString LVOwnerNameText(TKaDataObject* owner);
// The name while typing: types 0 and 2 title, first name, surname (blanks only
// between non-empty texts so far); type 1 the company; other types empty.
TKaString LVOwnerTypingName(TKaDataObject* owner);

// Clears what only the cadastre supplies of an owner not entered by hand
// (names, companies, addresses, "NazevSJM", the verified state).
void ResetLVOwner(TKaDataObject* owner);
// Whether the owner holds any of what ResetLVOwner clears (a name, company,
// address or name of the joint property typed by hand).
bool LVOwnerHoldsEntries(TKaDataObject* owner);
// An owner's line and the name ("Nazev") it showed before a verification.
struct TLVOwnerName {
    TKaDataObject* Owner = nullptr;
    TKaString Before;
};
// Every owner line of the deeds with the name it shows now.
std::vector<TLVOwnerName> LVOwnerNames(const std::vector<TKaDataObject*>& deeds);
// The words that tell the valuer that a verification put the cadastre's names
// in place of the names the owners' lines showed before (trimmed; a line that
// showed none, or the same, is not named), each with the birth number or IČO
// the cadastre gives the name for: one owner in a sentence, several in a
// list. Empty when no name was replaced.
TKaString LVOwnerNamesReplacedText(const std::vector<TLVOwnerName>& owners);
// A change of the owner's type: numbers, company, name, address text and "Id"
// cleared, the share 1/1, then ResetLVOwner.
void ChangeLVOwnerType(TKaDataObject* owner, std::uint32_t type);
// Copies from the previous owner of the deed its type, hand-entry flag and
// addresses; the owner keeps its own names, birth and company numbers,
// "NazevSJM", company and share. The result is not verified and holds no
// cadastre identifier.
void CopyLVOwnerFrom(TKaDataObject* owner, TKaDataObject* previous);

// The owner dialog's close checks, in order; the first failure's text, or
// empty when the dialog may close.
TKaString LVOwnerCloseCheck(TKaDataObject* owner);
// The unit dialog's share checks for a registered unit; the failure's text, or
// empty. A share part without value holds 0xFFFFFFFF.
TKaString LVUnitShareCheck(TKaDataObject* unit);

// The NUTS code of a region as the title-deed page writes it: "CZ0" and the
// region code in decimal, region 21 written as 20 and 81 as 80.
TKaString LVRegionCodeText(std::uint32_t region);
// The code of a district: the region's code and the character of
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" at the district code (code 10 gives
// "A"); a code beyond the alphabet adds nothing.
TKaString LVDistrictCodeText(std::uint32_t region, std::uint32_t district);
// The text a cadastral-area choice shows for the lexicon's name: "Heřmanice v
// Lužických horách" is shown as "Heřmanice v Podještědí", every other name
// as it stands.
const char* LVCadastralAreaShownName(const char* name);
// A building as the building choices of the parcels and units show it: its
// part of the municipality, ", " when that is not empty, "bez čísla",
// "č.e. " or "č.p. " and "CP" by the type (nothing for a building under
// construction), then ", LV " and the deed's label.
TKaString LVBuildingChoiceText(TKaDataObject* building, const TKaString& deedLabel);
