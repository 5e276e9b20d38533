// The end of the program that the user did not ask for in the program: the
// desktop's termination request (SIGTERM, SIGINT, SIGHUP; the session
// manager's log-out request) and the loss of the display. This module holds
// the state of such an ending and the one routine that keeps the work.
//
// The rules, in order:
// - Work that handles messages as it goes on (ProcessMessages: a save under
//   its wait window, a report being built) runs to its end first: nothing is
//   written or freed under it. A wait (a window's own loop, an exchange over
//   the network: vcl::TWaitScope) and a box or dialog are no such work.
// - The work is kept once, before anything is closed or cancelled
//   (KeepWorkForEnding): the open editors' work in progress (each editor
//   that has some registers a TKeptAtEnd), then the documents (saved with
//   auto-save on, else their recovery copies), then the recently used list,
//   the options and the user stores.
// - On a termination request the boxes are then answered without anybody
//   (see EndingOnTerminationRequest), the waits and modal loops end, and the
//   windows close from the application's own loop; a document changed by
//   what returned meanwhile is kept again before they close. When the
//   display is lost, the toolkit ends the process: the work is kept when
//   the toolkit finds the display gone, before it ends the process, and no
//   window is touched; no exit handler touches anything of it afterwards.
#pragma once

#include <functional>

// Catches the termination signals; the real program's entry only (it also
// lets a termination request end the process a few seconds after the work is
// kept, should a window left open hold the orderly end back).
void InstallTerminationSignals();

// Whether the program is ending on a termination request or because its
// display went away: from then on every box is answered without being shown
// (No to a question, Cancel or Ignore to a failure, OK otherwise), the
// shut-down asks nothing and keeps the recovery copies. The one question the
// program asks about an ending.
bool EndingOnTerminationRequest();

// Keeps the work (once), answers every later box without showing it, ends
// the waits and modal loops and closes the main window. A second request
// while this runs does nothing more. The program's timer calls it through
// PollTermination; tests call it directly.
void HandleTerminationRequest();
// A termination request that came, or an ending still to be carried on
// (after a box or a wait returned), is handled; a timer of the message loop
// calls it every 100 ms.
void PollTermination();

// From the call (start-up done, the options and stores loaded) until the
// shut-down has written the stores: should the display's connection break
// (a log-out or a dropped remote session that closes the display first), the
// work is kept as on a termination request, once, when the toolkit finds the
// connection broken and before it ends the process (exit status 1), without
// a window: editors' work, recovery copies, stores, options. Work that
// handles messages runs to its end before that: once the display is lost it
// handles no more of them (vcl::DisplayLost). The real program's entry only
// (after InstallTerminationSignals).
void KeepWorkAtAbruptEnd();
void StopKeepingWorkAtAbruptEnd();

// Work in progress of an open editor that an ending keeps: for the lifetime
// of the object, `keep` runs once when the work is kept (before the
// documents, on the main thread, no window shown; a box it shows is answered
// as at an ending). An editor whose question "save?" would keep the user's
// own work makes one, and its `keep` does what the answer Yes does, or
// writes the work where the next start offers it.
class TKeptAtEnd {
public:
    explicit TKeptAtEnd(std::function<void()> keep);
    ~TKeptAtEnd();
    TKeptAtEnd(const TKeptAtEnd&) = delete;
    TKeptAtEnd& operator=(const TKeptAtEnd&) = delete;
    // Whether the ending has kept this editor's work.
    bool Kept() const { return FKept; }

private:
    friend void KeepWorkForEnding();
    friend void ForgetEndingForTests();
    std::function<void()> FKeep;
    bool FKept = false;
};

// The one routine that keeps the work, once per run (later calls do
// nothing): the editors' work, the documents, the stores and the options.
void KeepWorkForEnding();

// Tests that drive an ending in their own process (HandleTerminationRequest
// with a window open): afterwards the ending is forgotten, so that the boxes
// are shown again and a later ending keeps the work again. The program never
// calls it.
void ForgetEndingForTests();
