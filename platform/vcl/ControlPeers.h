// Window classes of the standard controls that the library's data-bound
// controls are built on:
//
//  - "BUTTON": push buttons (owner-drawn ones are painted by their control
//    through CN_DRAWITEM), check boxes, radio buttons and group boxes. A
//    check box or radio button changes its state only through BM_SETCHECK:
//    a user's click or Space on an automatic one sends BM_SETCHECK with the
//    new state to its control, so the control sees (and may refuse) every
//    change; a plain radio button never changes by itself. BM_CLICK clicks
//    the button as the mouse does.
//  - "COMBOBOX": the drop-down list with its CB_ messages; the list's
//    notifications come back to the control as CN_COMMAND (CBN_DROPDOWN,
//    CBN_CLOSEUP, CBN_SELCHANGE); an owner-drawn list (CBS_OWNERDRAWFIXED)
//    asks its control to draw every entry with CN_DRAWITEM.
//  - "msctls_trackbar32": the slider with its TBM_ messages; a move by the
//    user comes back as CN_HSCROLL or CN_VSCROLL.
//  - "CUSTOMEDIT": a field its control paints itself that takes the focus
//    when clicked (the selection field).
//
// The classes register themselves the first time a control asks for one
// (RegisterControlPeerClasses); the controls call it from CreateParams.
#pragma once

#include "platform/vcl/Controls.h"

// Registers the classes above (once).
void RegisterControlPeerClasses();

// The height of a combo box's dropped list in pixels (Win32 sets it by the
// height of the combo box's window); 0 leaves the list its own height.
void ComboSetDroppedHeight(TWinControl* combo, int height);
int ComboDroppedHeight(TWinControl* combo);
// Whether the combo box has a text part that can be typed into.
bool ComboHasEditPart(TWinControl* combo);
