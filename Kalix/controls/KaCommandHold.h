// A command that waits (a save, an open, an output, an exchange over the
// network, an import) holds the program for as long as it runs: nothing it
// works on is freed under it.
//
// - The user's input is held meanwhile (vcl::TInputHeld): what is typed
//   and clicked comes afterwards, in order, where it was aimed when it was
//   given, unless the command opened, closed or brought forward a window
//   (then it is dropped with the bell); a close box clicked meanwhile is
//   carried out afterwards on its window. A box, a dialog or the modal
//   wait window of a command the user can stop takes its own input.
// - A close of a document's window, of a window of a document's object or
//   of the main window that comes to the program otherwise while a command
//   runs (a message, a call queued earlier) is put off the same way: it is
//   carried out, in the order asked, once the last command has ended.
//
// Commands nest: the program is held until the outermost one ends. Main
// thread only.
#pragma once

#include <functional>
#include <memory>

class TCustomForm;

class TKaCommandHold {
public:
    TKaCommandHold();
    ~TKaCommandHold();
    TKaCommandHold(const TKaCommandHold&) = delete;
    TKaCommandHold& operator=(const TKaCommandHold&) = delete;

    // A close of the form asked now (of one whose close could free what a
    // command works on): when a command runs, the close is put off until
    // the last command has ended (`close` is called then, from a later
    // round of the messages, while the form lives) and true is answered;
    // the caller then does nothing more. A form shown modally (a dialog or
    // a wait of the command itself) is never put off.
    static bool PutOffClose(TCustomForm* form, std::function<void()> close);
    // A wait window that took the activation has gone: once the last command
    // has ended with no window of the program active, the form (the one
    // active before the wait) is made the active one again, so that the
    // keys and clicks that waited reach their windows with the focus.
    static void ActivateAtEnd(TCustomForm* form);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
