// What named a title-deed item cut (or deleted while the clipboard holds a
// copy of it) travels with the clipboard's copy of the item: the paste that
// gives the item back to its estimate gives them back. Another copy put on
// the clipboard, or the item pasted back, ends them; the item pasted into
// another estimate, or beside itself (a copy), takes nothing.
#pragma once

#include <cstdint>

class TKaDataObject;
class TKaReview;

// The item has left its deed (OnLineDeleted): what named it is taken out of
// the estimate (its links go) and, when the clipboard holds the item as it
// was, kept with the clipboard's block. Without the item on the clipboard
// it is gone.
void LVItemLeftDeed(TKaReview* review, TKaDataObject* removed);
// The item is back on a deed with its own "Index": when it came from the
// clipboard that carries what named it, in this estimate, that is given
// back. True when something was given back.
bool LVItemPastedBack(TKaReview* review, std::uint32_t index);
// The "Index" of the item whose references the clipboard carries for the
// estimate (a new item must not take it), or 0xFFFFFFFF.
std::uint32_t LVIndexOnClipboard(TKaReview* review);
