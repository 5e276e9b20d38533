// Opening a document or an address with the program the desktop associates
// with it (the shell's "open" verb): the address is handed to xdg-open as a
// single argument, without a shell in between.
#pragma once

#include <functional>

#include "platform/vcl/System.h"

// Starts the desktop's opener for the address (code page 1250) and returns
// at once; false when it could not be started.
bool ShellOpen(const AnsiString& Address);

// Tests (and headless runs) install a handler that receives the address in
// place of starting a program; an empty one restores xdg-open. Answers the
// previous handler.
typedef std::function<bool(const AnsiString& Address)> TShellOpenHandler;
TShellOpenHandler SetShellOpenHandler(TShellOpenHandler handler);
