// Where the message being handled came from, and the end of the loops that
// wait for the user; whether a display can be reached at all.
#pragma once

#include <functional>
#include <string>

class TMessageBoxUI;

namespace vcl {

// The outermost loop is the application's own (Run) with nothing of the
// program below it on the stack; a modal loop waits for the user's answer
// (a box, a dialog, a modal window); work handles messages while it goes on
// (ProcessMessages, the loop of a wait window over a worker) and is on the
// stack below the handler.
bool InOutermostLoop();
bool InWork();

// Marks code that handles messages while it works, for its lifetime.
class TWorkScope {
 public:
  TWorkScope();
  ~TWorkScope();
  TWorkScope(const TWorkScope&) = delete;
  TWorkScope& operator=(const TWorkScope&) = delete;
};

// Marks a command under way, for its lifetime (commands nest: the input is
// held until the outermost one ends). The user's input that comes meanwhile
// (keys, clicks, a window's close box) is taken as it comes, noted with
// where it was aimed (keys: the window that has the keyboard; a click: the
// window and the control under the pointer; a close box: its window) and
// kept; a window shown meanwhile (a wait window) does not take the
// keyboard. Once the last command has ended the input kept is given again,
// in its order, from the next round of the messages: a close box is carried
// out on its window always; keys and clicks go where they were aimed when
// no window was opened, closed or brought forward meanwhile, and are
// otherwise dropped with the bell (as is a click whose control has gone),
// never reaching a window they were not aimed at. A box, a dialog or a
// modal wait the command shows takes its own input as it comes, and the
// windows under it take none (the modality keeps it from them). Main
// thread only.
class TInputHeld {
 public:
  TInputHeld();
  ~TInputHeld();
  TInputHeld(const TInputHeld&) = delete;
  TInputHeld& operator=(const TInputHeld&) = delete;
};
// Runs `action` once the last command has ended (as its hold goes, before
// the input kept is given again), in the order asked; answers false and
// runs nothing when no command runs.
bool AtHoldEnd(std::function<void()> action);

// Marks code that only waits, for its lifetime: for the user (a window's
// own loop) or for a worker (an exchange over the network). Nothing of the
// program is half done under a wait, so the work may be kept while it
// lasts; `cancel` (main thread) ends it as the user's "Zrušit" or
// "Přerušit" would, and the wait returns soon after. The messages of the
// wait are served through Serve, which is not work (ProcessMessages is).
class TWaitScope {
 public:
  explicit TWaitScope(std::function<void()> cancel);
  ~TWaitScope();
  TWaitScope(const TWaitScope&) = delete;
  TWaitScope& operator=(const TWaitScope&) = delete;
  // The messages waiting now are handled (the user's input too, unless a
  // command holds it).
  void Serve();
  // Waits for the next message (or a posted call) and handles it and the
  // ones behind it; returns at once once the wait is cancelled.
  void ServeNext();
  // Whether CancelWaits has ended this wait.
  bool Cancelled() const { return FCancelled; }

 private:
  friend void CancelWaits();

  std::function<void()> FCancel;
  bool FCancelled = false;
};
// Whether a wait is on the stack.
bool InWait();
// Ends every wait on the stack, the innermost first (each wait's cancel is
// called once); the waits return as their code unwinds. Called only when the
// program ends: from then on WaitsEndedByProgramEnd answers true, so that a
// wait cancelled so can say why it stopped (the user did not stop it).
void CancelWaits();
bool WaitsEndedByProgramEnd();

// Whether the connection to the display has broken (the X server went away).
// The toolkit ends the process at the next message it reads from a broken
// connection: work (ProcessMessages) then handles no more messages, so that
// it runs to its end before that; a wait or the application's own loop
// still reads them, and the program keeps the work when the toolkit finds
// the connection broken (SetDisplayLossHandler).
bool DisplayLost();

// The program's own step when the toolkit finds the display's connection
// broken (the X server went away): `handler` is called once, on the thread
// that found it (the main thread, as it reads the next message), with every
// object of the program still in place; the toolkit ends the process (exit
// status 1) as soon as it returns. Null: nothing is called.
void SetDisplayLossHandler(void (*handler)());

// Reads the system's list of fonts on a worker thread once the toolkit has
// started, so that the main window finds it read (its menus are the first
// to measure a text): it takes about as long as a part of the start's own
// work, which goes on meanwhile; the main thread's first font waits for the
// worker where it has not ended. LoadImagePluginsAhead loads the
// image-format plug-ins the same way once the main window is up (the first
// picture read through the toolkit loads them all); the start itself needs
// none but its icon's. Once a run each; WaitForToolkitAhead joins the
// workers (the application's loop does before and after it runs, and the
// end of the process should it come first).
void LoadToolkitAhead();
void LoadImagePluginsAhead();
void WaitForToolkitAhead();

// How many times the menu bars' extension button's pictures were read this
// run (each direction is read once, when a button is first drawn: most
// menu bars never show it).
int MenuBarExtensionIconReadings();

// From now on no message is handled (ProcessMessages, HandleMessage and the
// waits' Serve return at once): the display has gone, and what the program
// still does on its way out must not wait on it.
void ServeNoMoreMessages();

// Ends every loop that waits for the user: each message box on the screen
// takes the answer `answerer` gives it (Cancel without one), each modal
// window is cancelled and any other dialog rejected. The loops return once
// the code running inside them has returned.
void EndModalLoops(TMessageBoxUI* answerer);

}  // namespace vcl

// Why nothing of the program could be seen here (CP1250, empty when a
// display answers): no display is named, or none of those named answers.
// The toolkit is never started without one; it would abort.
std::string NoDisplayMessage();
