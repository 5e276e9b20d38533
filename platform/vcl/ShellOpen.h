// Opening a document or an address with the program the desktop associates
// with it (the shell's "open" verb): the address is handed to xdg-open as a
// single argument, without a shell in between.  Printing a document file
// (the "print" verb): the file goes to CUPS through `lp`, likewise.
#pragma once

#include <functional>

#include "platform/vcl/System.h"

// Starts the desktop's opener for the address (code page 1250) and waits a
// few seconds at most for its answer, the windows repainted meanwhile;
// false when it could not be started or answered that the address cannot
// be opened (no program for the type, a failed opening). An opener still
// at work when the wait ends counts as opening; should it answer later that
// it could not, FailedLater runs then (on the main thread), so that the
// user is told all the same.
bool ShellOpen(const AnsiString& Address, std::function<void()> FailedLater = {});

// How long the opener's answer is awaited (5 s; tests shorten it). Answers
// the previous length.
int SetShellOpenAnswerWait(int Milliseconds);

// Tests (and headless runs) install a handler that receives the address in
// place of starting a program; an empty one restores xdg-open. Answers the
// previous handler.
typedef std::function<bool(const AnsiString& Address)> TShellOpenHandler;
TShellOpenHandler SetShellOpenHandler(TShellOpenHandler handler);

// Hands the file (an absolute path, code page 1250) to `lp` for the default
// printer and returns at once; false when the path is not absolute or `lp`
// could not be started.
bool ShellPrint(const AnsiString& Path);

// Tests install a handler that receives the path in place of starting
// `lp`; an empty one restores `lp`. Answers the previous handler.
typedef std::function<bool(const AnsiString& Path)> TShellPrintHandler;
TShellPrintHandler SetShellPrintHandler(TShellPrintHandler handler);
