// Small helpers used by frames, pages, dialogs and commands all over the
// program: the review a control belongs to and its accounting year,
// committing a pending edit before a command, choice tables from static
// (text, code) tables, an integer as text. Also registers DC_POBJECT.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadefs.h"
#include "platform/vcl/System.h"

class TControl;
class TCustomForm;
class TKaReview;
class TKaDataClass;

// One pair of a static choice table; the table ends with a null text.
struct TSelItemSource {
    const char* text;
    std::int32_t code;
};

// The key of the terminating entry of a choice table.
constexpr std::uint32_t SEL_ITEMS_END = 0xFFFF0002u;

// The review of the review window that encloses the control: parents are
// followed, and from a library form the form that was active when it was
// created. A cycle of forms without a review window gives none.
TKaReview* FindOwnerReview(TControl* control);
// The year of the enclosing review's "Datum započtení" (d.m.yyyy); the
// current year when there is none or it is no valid date.
int GetAccountingYear(TControl* control);
// False only when the form's active control refused to store its pending
// edit; the caller then drops its command.
bool CommitActiveControl(TCustomForm* form);
// New SelItem arrays (array new; the caller frees them with delete[]), ended
// by an entry with the key SEL_ITEMS_END; none for a null table. The
// unclassified form starts with ("Nezařazeno", -1).
SelItem* MakeSelItems(const TSelItemSource* table);
SelItem* MakeSelItemsUnclassified(const TSelItemSource* table);
AnsiString& IntToText(int value, AnsiString& text);

extern TKaDataClass DC_POBJECT;
