// Printing a document file with the desktop's print service (the shell's
// "print" verb): the file goes to CUPS through `lp`, started with an
// argument vector, never through a shell.
#pragma once

#include <functional>

#include "platform/vcl/System.h"

// Hands the file (an absolute path, code page 1250) to `lp` for the default
// printer and returns at once; false when the path is not absolute or `lp`
// could not be started.
bool ShellPrint(const AnsiString& Path);

// Tests (and headless runs) install a handler that receives the path in
// place of starting `lp`; an empty one restores `lp`. Answers the previous
// handler.
typedef std::function<bool(const AnsiString& Path)> TShellPrintHandler;
TShellPrintHandler SetShellPrintHandler(TShellPrintHandler handler);
