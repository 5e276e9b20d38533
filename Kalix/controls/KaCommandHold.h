// A command that waits (a save, an open, an output, an exchange over the
// network, an import) holds the program for as long as it runs: nothing it
// works on is freed under it.
//
// - The user's input waits meanwhile: keys typed, clicks and the close
//   boxes of the windows stay in the queue, in their order, and are handled
//   once the command has ended (a box, a dialog or the wait window the
//   command shows still takes its own input; the windows under it take
//   none). A value typed into any window meanwhile is therefore shown and
//   stored after the command, never shown and dropped.
// - A close of a document's window, of a window of a document's object or
//   of the main window that comes to the program otherwise while a command
//   runs (a message, a call queued earlier) is put off the same way: it is
//   carried out, in the order asked, once the last command has ended.
//
// Commands nest: the program is held until the outermost one ends. Main
// thread only.
#pragma once

#include <memory>

class TCustomForm;

class TKaCommandHold {
public:
    TKaCommandHold();
    ~TKaCommandHold();
    TKaCommandHold(const TKaCommandHold&) = delete;
    TKaCommandHold& operator=(const TKaCommandHold&) = delete;

    // Whether a command runs now.
    static bool Running();
    // A close of the form asked now: when a command runs and the form is one
    // whose close could free what the command works on (the main window, a
    // document's window or a window of a document's object), the close is
    // put off until the last command has ended and true is answered; the
    // caller then does nothing more. A form shown modally (a dialog or a
    // wait of the command itself) is never put off.
    static bool PutOffClose(TCustomForm* form);
    // A wait window that took the activation has gone: once the last command
    // has ended with no window of the program active, the form (the one
    // active before the wait) is made the active one again, so that the
    // keys and clicks that waited reach their windows with the focus.
    static void ActivateAtEnd(TCustomForm* form);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
