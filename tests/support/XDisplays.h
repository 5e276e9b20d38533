// X displays of a test's own. Any number of test programs, of any number of
// test commands (a developer's own runs beside a CI run, two clones), share
// the machine's display numbers: a test that starts an X server, or needs a
// display where none answers, first takes a number nothing else holds and
// keeps it for as long as it needs it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace vestora_test {

// A display number held for the life of the object, the way X servers hold
// theirs: the lock file /tmp/.X<n>-lock, made in one step (an X server, or
// another test, sees the number taken and never starts there), and the
// display's TCP port on 127.0.0.1 (bound, never listening: a connection is
// refused). A number whose lock is there (even a dead holder's, which is
// left alone) or whose socket answers is passed over.
class HeldDisplay {
public:
    // The lowest free number from `first` on; Number() is -1 when there
    // was none. With `sockets`, the display's local socket names are bound
    // too (never listening), so that even a server that minds no lock
    // files cannot start there: for a display nobody may answer on.
    explicit HeldDisplay(int first = 0, bool sockets = false);
    ~HeldDisplay();
    HeldDisplay(const HeldDisplay&) = delete;
    HeldDisplay& operator=(const HeldDisplay&) = delete;

    int Number() const { return number_; }
    // ":<n>"
    std::string Name() const;

private:
    bool Take(int n, bool sockets);
    void Release();

    int number_ = -1;
    int tcp_ = -1;
    int abstract_ = -1;
};

// The lock file of the display number.
std::string XLockPath(int display);
// The socket file of the display number (/tmp/.X11-unix/X<n>).
std::string XSocketPath(int display);

// Whether an X server of the process answers on the display, on both names
// a client tries (the abstract socket name first, then the socket file):
// the peer is the process and its answer to a connection set-up is a
// success.
bool XServerOfProcessAnswers(int display, pid_t pid);

// An X server of its own (Xvfb, 1280x1024x24, no TCP) on a display number
// it holds while the object lives (also once the server is killed, so that
// a program that lost the display never reaches someone else's server on
// the number). A server that did not start, or whose socket is not its own,
// is ended and another number is tried. Display() is empty when none could
// be started.
class XServer {
public:
    // From the lowest free display number on.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Display() const { return display_; }
    pid_t Pid() const { return pid_; }
    // The display goes away at once, as when a remote session drops (the
    // server is killed; its socket file is removed after it).
    void Kill();

private:
    bool StartOn(int display);
    // Ends the server with the signal, waits for it and removes what it
    // left in the X socket folder; the destructor asks it to end (SIGTERM).
    void End(int signal);

    std::unique_ptr<HeldDisplay> held_;
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace vestora_test
