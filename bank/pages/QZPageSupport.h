// What the bank estimate's pages share: writes that leave an equal value
// alone (an unedited estimate stays unmodified), the review's page entries,
// the town lexicon's look-ups and the location codes of the title deeds.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kastring.h"
#include "bank/model/QZSupport.h"

class TComponent;
class TKaCheckBox;
class TKaDataObject;
class TKaLabel;
class TKaPanel;
class TKaReview;
class TKaStringEdit;
class TWinControl;
class TCOMILexikonT;
struct TObceList;

namespace qzpage {

// The program options' group of the bank edition.
constexpr int OG_QUORVIA_GROUP = 9;

// The model's writes that leave an equal value alone (an unedited estimate
// stays unmodified).
using ::CopyItem;
using ::SetBoolIfDiffers;
using ::SetByteIfDiffers;
using ::SetDoubleIfDiffers;
using ::SetDwordIfDiffers;
using ::SetStringIfDiffers;

// The pages' controls, built in code: a label with its text, a panel without
// a bevel, a text field bound to an item.
TKaLabel* PageLabel(TComponent* owner, TWinControl* parent, const char* text, int x, int y, int w);
TKaPanel* PagePanel(TComponent* owner, TWinControl* parent, const char* name, int x, int y, int w, int h);
TKaStringEdit* PageEdit(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y,
                        int w);
// A check box on one bit of a Dword item, its box before its text.
TKaCheckBox* PageBitBox(TComponent* owner, TWinControl* parent, const char* item, int bit, const char* caption, int x,
                        int y, int w);

// The review's page entries (nothing without a review or page).
void SetPageVisible(TKaReview* review, std::int32_t page, bool visible);
void SetPageParams(TKaReview* review, std::int32_t page, std::int32_t p1, std::int32_t p2);
void SetPageCaption(TKaReview* review, std::int32_t page, const char* caption);

// The places the lexicon finds for a town name or post code (at most
// kMaxPlaces); false when the lexicon fails.
constexpr int kMaxPlaces = 2000;
bool FindPlaces(TCOMILexikonT& lexicon, const TKaString& text, std::vector<TObceList>& places);
// The place a picker's answer chose: 10000 + the place's value (or, when no
// place has that value, its index); none for a cancel (below 10000) or an
// answer that names no place.
const TObceList* PlaceOfAnswer(const std::vector<TObceList>& places, int answer);

// "CZ0" and the region code (21 written as 20, 81 as 80).
TKaString QZRegionCode(unsigned region);
// The region code and the district's character of
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"; the region code alone for a
// district beyond it.
TKaString QZDistrictCode(const TKaString& regionCode, unsigned district);

// A note in the main window's status bar (nothing without one).
void ShowStatusNote(const TKaString& text);
// The status-bar note last shown (tests).
const TKaString& LastStatusNote();
// Deletes a file given by its program path; nothing when it is missing.
void DeleteNativeFile(const TKaString& path);

}  // namespace qzpage
