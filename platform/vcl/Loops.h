// Where the message being handled came from, and the end of the loops that
// wait for the user; whether a display can be reached at all.
#pragma once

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
