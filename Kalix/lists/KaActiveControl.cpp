// Committing the pending edit of a form's active control.
#include "Kalix/lists/KaActiveControl.h"

#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/lists/KaGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Windows.h"

bool CommitActiveControl(TCustomForm* form)
{
    if (!form || !form->Active())
        return true;
    TWinControl* active = form->ActiveControl();
    if (auto* control = dynamic_cast<TKaWinControl*>(active)) {
        if (control->ControlFunction() == cfGridControl)
            control->SetEditCommitMode(2);
        // A cell's editor stores through its grid, which shows the value in
        // the cell and tells the frame and the document of the change (a
        // BPEJ code looks up its price), as a move out of the cell does.
        if (auto* grid = dynamic_cast<TKaGrid*>(control->ControlMaster());
            grid && control->ControlFunction() == cfGridControl && control->Status() == msEdited) {
            TKaWinControl* editor = grid->Editor();
            for (TWinControl* c = control; editor && c && c != grid; c = c->Parent())
                if (c == editor)
                    return grid->SetData(grid->Col(), grid->Row());
        }
        if (control->ControlFunction() != cfGridPattern && control->Status() == msEdited)
            return control->SetData(nullptr, sopWrite);
        return true;
    }
    if (active && active->Owner() && active->Owner()->Tag == KIND_RICH_TEXT) {
        // The inner editor of a rich text stores its text when it loses the
        // focus.
        active->Perform(WM_KILLFOCUS, reinterpret_cast<WPARAM>(active->Handle()), 0);
    }
    return true;
}
