// Input as a user gives it, for tests and demonstrations: key presses go to
// an open pop-up menu or else the widget with the focus, mouse input to the
// widget under the point, through Qt's own delivery (so they reach the
// controls as the window messages real input makes).
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace VclTest {

// Shows the form and makes it the active window.
void ShowAndActivate(TCustomForm* Form);
// Handles every waiting message (posted messages, releases, repaints).
void ProcessMessages();

// Presses and releases a key (VK_ code) with Shift, Ctrl and Alt as given;
// the characters it types are those of a Czech-free US layout (letters,
// digits, space, Enter, Tab, Escape, Backspace, Ctrl+letter).
void PressKey(Word Key, TShiftState Shift = TShiftState());
// Types the text, one key press per character (code page 1250).
void TypeText(const AnsiString& Text);
// Types the text into the window of the control as the window system hands
// keys over: queued, and handled by the next loop that takes user input (a
// loop that leaves input waiting leaves them queued). The offscreen display
// reads that queue with the toolkit's generic dispatcher only (QT_NO_GLIB
// set before the toolkit starts, see ReadQueuedInput); with the
// GLib one the keys stay queued.
void QueueTypedText(TWinControl* Window, const AnsiString& Text);
// The same for the window that is active now (a box, say): the keys the
// window system routes to it until another window takes the keyboard.
// "\r" in the text is the Enter key.
void QueueTypedTextToActiveWindow(const AnsiString& Text);
// A key pressed and released in the window of the control, queued as
// QueueTypedText queues its keys.
void QueueKey(TWinControl* Window, Word Key, TShiftState Shift = TShiftState());
// A click of the left button at a point of the control's client area,
// queued the same way (the pointer moves there first).
void QueueClick(TControl* Control, int X, int Y);
// The window manager's close of the form, queued the same way: the close box
// of a child window's title bar clicked, a top-level window's close asked.
void QueueCloseWindow(TCustomForm* Form);
// The middle of the close box of a child window's title bar, on the screen;
// (-1, -1) for a window that is no child window.
TPoint MdiCloseBoxOnScreen(TCustomForm* Form);
// Has the toolkit, once it starts, read the input the display queues with
// its generic dispatcher (for QueueTypedText); false when it has started
// already. Test programs call it from a static initialiser.
bool ReadQueuedInput();

// Mouse input at a point of the control's client area.
void Click(TControl* Control, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = TShiftState());
void DoubleClick(TControl* Control, int X, int Y);
void MouseDown(TControl* Control, int X, int Y, TMouseButton Button = mbLeft);
void MouseUp(TControl* Control, int X, int Y, TMouseButton Button = mbLeft);
void MouseMove(TControl* Control, int X, int Y, bool LeftDown = false);
// A drag: the button goes down at a point of one control (with Shift, Ctrl
// and Alt as given), the pointer moves to a point of another (or the same)
// control and the button goes up there. As with the toolkit's implicit grab,
// every event reaches the widget that got the press.
void Drag(TControl* From, int X0, int Y0, TControl* To, int X1, int Y1, TMouseButton Button = mbLeft,
          TShiftState Shift = TShiftState());
// One wheel turn of Delta (120 per notch; positive away from the user).
void Wheel(TControl* Control, int X, int Y, int Delta);
// The context-menu request of a right click (or the menu key with
// Keyboard set).
void ContextMenu(TControl* Control, int X, int Y, bool Keyboard = false);
// The pointer rests over a point of the control's client area: the
// toolkit's tooltip request reaches the widget under it.
void Hover(TControl* Control, int X, int Y);
// The text of the tooltip shown now, or empty when none is shown.
AnsiString ShownHint();
// Saves what the form shows with the tooltip shown now drawn over it where
// it stands on the screen, as a PNG file.
bool SaveImageWithHint(TWinControl* Form, const AnsiString& FileName);
// Asks the window manager to close the form (the title bar's close button).
void CloseWindow(TCustomForm* Form);

// The control that has the focus, or none.
TWinControl* FocusedControl();

}  // namespace VclTest
