// The "EDIT" window class: the system edit window under the program's edit
// fields.
//
// A single-line edit is a line edit of the toolkit; a multi-line one
// (ES_MULTILINE) is a text box of the layer's own that wraps its text at the
// window's width, breaking lines where the word-break procedure set with
// EM_SETWORDBREAKPROC says (by default after blanks), and keeps a line break
// typed with Enter as "\r\n" in its text.
//
// What the Win32 edit does with the messages that reach its window
// procedure is done here: EM_GETSEL, EM_SETSEL, EM_REPLACESEL, EM_CANUNDO,
// EM_UNDO and WM_UNDO, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, EM_SETREADONLY,
// EM_SETMARGINS, EM_GETMARGINS, EM_GETLINECOUNT, EM_LINEINDEX,
// EM_LINELENGTH, EM_GETLINE (the first WORD of the buffer holds its size),
// EM_LINEFROMCHAR, EM_POSFROMCHAR, EM_CHARFROMPOS, EM_GETFIRSTVISIBLELINE,
// EM_LINESCROLL, EM_SCROLLCARET, EM_SETWORDBREAKPROC, and WM_CHAR and
// WM_KEYDOWN sent or posted to the window (typing, Backspace, Delete and the
// caret keys). As on Windows, the clipboard keys (Ctrl+X, Ctrl+C, Ctrl+V,
// Ctrl+Z, Shift+Delete, Ctrl+Insert, Shift+Insert) and the window's own
// context menu send WM_CUT, WM_COPY, WM_PASTE and WM_UNDO to the control, so
// the control sees them before the window acts. Changes of the text are
// reported to the control as CN_COMMAND with EN_UPDATE and EN_CHANGE (a
// multi-line window reports none for a text set with WM_SETTEXT, as on
// Windows).
#pragma once

#include "platform/vcl/Controls.h"

// The word-break procedure of a multi-line edit: for WB_LEFT the start of
// the word before position ichCurrent of the text lpch (cch characters),
// for WB_RIGHT the start of the next word, for WB_ISDELIMITER whether the
// character at the position is a delimiter.
typedef int (*EDITWORDBREAKPROC)(char* lpch, int ichCurrent, int cch, int code);

// Registers the window class (the controls call it before they create an
// edit window; calling it again does nothing).
void RegisterEditPeerClass();

// Shows or hides the caret of an edit window.
void SetEditCaretShown(HWND wnd, bool shown);
bool IsEditCaretShown(HWND wnd);

// The word-break procedure of a multi-line edit window (none: blanks).
EDITWORDBREAKPROC GetEditWordBreakProc(HWND wnd);

// Brings the control's enabled state and its colours (Color and the font
// colour) to its window.
void UpdateEditPeer(TWinControl* control);
