// A desktop of a test's own: an X server (Xvfb) with a window manager
// (openbox) on it, and the user's input given through the X server's test
// extension (XTest) exactly as a keyboard and a mouse give it. The server
// addresses each key to the window that has the input focus at that moment
// and each click to the window under the pointer, as it does for a person;
// nothing is queued into the toolkit already addressed to a widget.
//
// A test program whose tests need the window system (focus, activation,
// menus and their keys, input given while a command waits) runs them in a
// CTest entry of their own with VESTORA_TEST_X_SESSION=1 in its environment:
// the program then starts its session before anything of it reaches the
// display (DISPLAY and QT_QPA_PLATFORM=xcb are set for the toolkit), and
// ThisProgramsSession() answers it. Elsewhere ThisProgramsSession() is null:
// the test fails and says so (a test of the window system never passes
// offscreen).
//
//   // tests/x/CMakeLists: set_property(TEST <entry> APPEND PROPERTY
//   //                     ENVIRONMENT VESTORA_TEST_X_SESSION=1)
//   vestora_test::XSession* x = vestora_test::ThisProgramsSession();
//   ASSERT_NE(x, nullptr) << vestora_test::XSessionMissing();
//   x->Click(globalX, globalY);          // where the pointer is, as a mouse
//   x->Type("Praha 2 – Vinohrady, ČŘŽ"); // as a keyboard (any letter; CP1250)
//   x->Key("Tab"); x->Key("alt+v"); x->Key("shift+Tab");
//   x->Settle([] { VclTest::ProcessMessages(); });
//
// Coordinates are the screen's (root window's) pixels; windows are X window
// ids (a toolkit top-level's winId()). Main thread (the thread of the test),
// though the calls need no message loop of the program: they may be made
// from a hook that runs while a command waits.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

namespace vestora_test {

class XServer;

class XSession {
public:
    // Starts Xvfb (1280x1024x24) on a free display number and openbox on
    // it, and waits (at most 20 s) until the window manager manages the
    // screen. Ready() tells whether both came up; Problem() says why not.
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Problem() const { return problem_; }
    // ":<n>"
    const std::string& Display() const;

    // A key pressed and released: a key's X name ("Escape", "Tab",
    // "Return", "F10", "Down", "BackSpace", "a", "space"), with modifiers
    // held around it when named before it ("ctrl+s", "alt+v", "shift+Tab",
    // "ctrl+shift+Tab"). False when the name is no key.
    bool Key(const std::string& combo);
    // Text typed key by key, as a keyboard types it: Shift held for
    // capitals and the characters above the digits; a letter that no key
    // of the keyboard map gives (the Czech letters on a US map) is put on a
    // spare key of its own for the rest of the session (as a Czech keyboard
    // map would give it). The text is in code page 1250, as the program's and the
    // tests' strings are. False when a character could not be typed.
    bool Type(const std::string& text);
    // A key held down or let go alone (a modifier over several keys).
    bool KeyDown(const std::string& name);
    bool KeyUp(const std::string& name);

    // The pointer moved to the screen position.
    void MoveTo(int x, int y);
    // A click (press and release of the button: 1 left, 2 middle, 3 right)
    // at the screen position, the pointer moved there first; returns once
    // the window manager has let it through (it holds a click on a window
    // until it has looked at it; at most 5 s), and a moment later, as a
    // hand that types after clicking is never faster.
    void Click(int x, int y, int button = 1);
    // A button pressed or let go where the pointer is.
    void ButtonDown(int button = 1);
    void ButtonUp(int button = 1);

    // The window manager's frame of a top-level window (client window id):
    // its outer rectangle on the screen and its edges (left, right, top
    // with the title bar, bottom). False when the window has no frame
    // (unmapped, or not managed yet).
    struct Frame {
        int x = 0, y = 0, width = 0, height = 0;
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    bool FrameOf(unsigned long window, Frame& frame) const;
    // The close box of the window manager's title bar of the top-level
    // clicked (the rightmost button of openbox's title bar). False when the
    // window has no frame.
    bool PressCloseBox(unsigned long window);
    // A report that the keyboard left the top-level window, sent to the
    // program that made it as the X server sends one, while the keyboard
    // stays where it is: what the toolkit's X plug-in makes of a window it
    // took for the one with the keyboard going away.
    bool SendFocusOut(unsigned long window);
    // The window that has the X input focus now (0: none; a toolkit's
    // top-level or a window of the window manager).
    unsigned long FocusWindow() const;
    // A window of another program (a client of the session's own) shown
    // and given the keyboard, as when the valuer goes to another program;
    // its id (0 when it could not be made). CloseOtherProgramsWindow takes
    // it away.
    unsigned long OpenOtherProgramsWindow();
    void CloseOtherProgramsWindow(unsigned long window);

    // The window manager stopped (as a busy machine holds it back) and let
    // go on again; false when there is none to stop.
    bool StopWindowManager();
    bool ContinueWindowManager();

    // How often the bell has rung on the display since the session began
    // (any client's: the program's sign that it took input and dropped it).
    int BellsRung();

    // Waits until the X server has handled every request given so far (the
    // input is then in the queue of the window it was addressed to).
    void Flush();
    // Flush, then `pump` (the toolkit's message handling) run repeatedly
    // for `quietMs` milliseconds (bounded: the server has delivered by
    // then, and the toolkit has handled what it was given).
    void Settle(const std::function<void()>& pump, int quietMs = 250);
    // Flush, then `pump` run until `done` answers true or `timeoutMs`
    // have passed; answers `done`'s last answer.
    bool WaitFor(const std::function<bool()>& done, const std::function<void()>& pump, int timeoutMs = 5000);

    // The screen's picture (xwd's format, through the server's own
    // GetImage) written to `path` as a PNG; false when it could not be
    // written. Needs ImageMagick's convert.
    bool Screenshot(const std::string& path) const;

private:
    // A named key (as KeyDown takes it) pressed or let go.
    bool PressNamed(const std::string& name, bool down);
    struct Impl;
    std::unique_ptr<XServer> server_;
    std::unique_ptr<Impl> impl_;
    pid_t wm_ = -1;
    bool ready_ = false;
    std::string problem_;
};

// The session of the test program (see above), or null when the program
// runs without one (VESTORA_TEST_X_SESSION unset) or it could not start.
XSession* ThisProgramsSession();
// Why there is none, for the failure's message.
std::string XSessionMissing();

}  // namespace vestora_test
