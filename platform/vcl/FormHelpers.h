// Window helpers beside the form classes: the modal wait of a caller's own
// loop, and the content size a shrunk window scrolls over.
#pragma once

#include "platform/vcl/Forms.h"

// Shows the form, not yet shown, as a modal window without a loop of its
// own: until it is hidden it alone takes input (a window shown modally later
// still goes above it); the caller serves the messages meanwhile, as a wait
// window over a sequence of steps does.
void ShowAsModal(TCustomForm* form);
// Whether the shown form takes the input alone (ShowModal or ShowAsModal).
bool IsShownModal(TCustomForm* form);

// Keeps the client size the control has now as the least its aligned
// children are laid out in: made smaller (a window shrunk into a small
// screen or main window), the control scrolls over that size instead of
// squeezing its panels and cutting what they hold.
void KeepContentSize(TScrollingWinControl* control);
