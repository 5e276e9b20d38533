// Small helpers of the shell: the accounting year of the review a control
// belongs to. Also registers DC_POBJECT. (The document a control works on is
// Kalix/controls/KaOwnerDocument.h, committing a pending edit
// Kalix/lists/KaActiveControl.h, choice tables Kalix/core/KaSelItems.h.)
#pragma once

class TControl;
class TKaDataClass;

// The year of the enclosing review's "Datum započtení" (d.m.yyyy); the
// current year when there is none or it is no valid date.
int GetAccountingYear(TControl* control);

extern TKaDataClass DC_POBJECT;
