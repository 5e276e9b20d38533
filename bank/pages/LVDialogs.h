// The item dialogs of the title-deed page, as the sheets and the multi-deed
// frame open them: each takes the item as its data, runs modally and leaves
// its edits in the item (the owner, parcel, building and unit dialogs only
// when closed by "OK").
#pragma once

#include <functional>
#include <vector>

#include "Kalix/core/Kastring.h"
#include "bank/model/QZLVRules.h"

class TKaForm;
class TKaDataObject;
class TKaReview;
class TFQZLVFrame;

// Shows a dialog modally (tests answer the dialogs through it).
std::function<int(TKaForm*)>& LVRunDialog();
// Runs an item dialog that works on the item itself (its fields store as
// the valuer leaves them, and some clear others): closed without having
// been accepted (Escape, the close box) it gives the item back as it was
// when the dialog opened.
void LVRunItemDialog(TKaForm* dialog, TKaDataObject* item, const bool& accepted);
// "OK" of such a dialog: asks the dialog to close; accepted is set only once
// it has really closed, so a refused close followed by Escape still gives
// the item back.
void LVAcceptAndClose(TKaForm* dialog, bool& accepted);

// The owner dialog "LV - Vlastník" (previous: the owner of the line before,
// none for the first line).
void OpenLVOwnerDialog(TFQZLVFrame* frame, TKaDataObject* owner, TKaDataObject* previous);
// The building dialog "LV - Stavba".
void OpenLVBuildingDialog(TFQZLVFrame* frame, TKaDataObject* building);
// The building's number as the deed's sheet shows it ("CPAll"): the
// house number, or for a building with parts that is not verified the
// numbers of its parts joined by ",". Set when the dialog closes and after
// a verification has put the cadastre's number into "CP".
void SetLVBuildingNumberText(TKaDataObject* building);
// The parcel dialog "LV - Pozemek" (deed: the deed of the parcel).
void OpenLVParcelDialog(TFQZLVFrame* frame, TKaDataObject* parcel, TKaDataObject* deed);
// The unit dialog "LV - Jednotka" (hideManual: the unit lies in a building
// without a number).
void OpenLVUnitDialog(TFQZLVFrame* frame, TKaDataObject* unit, bool hideManual);
// The single-deed dialog "List vlastnictví - LV" of a multi-deed estimate.
void OpenLVDeedDialog(TKaReview* review, TKaDataObject* deed, TKaDataObject* previous, bool unitMode, int layout);
// The parcel overview "Přehled parcel": the chosen parcel's "Index", or -1.
int ChooseLVParcel(TKaReview* review, unsigned buildingIndex);

// Lists the problems of a whole-deed check in the verification window and
// waits for the valuer (a message box when the program made no window).
void ShowLVProblems(const std::vector<TKaString>& problems);
// Tells the valuer, in one box, every owner whose name a verification
// replaced with the cadastre's (the owners with the names their lines showed
// before it); nothing when none was.
void TellLVOwnersRenamed(const std::vector<TLVOwnerName>& before);
