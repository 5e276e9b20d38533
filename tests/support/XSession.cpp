// A desktop of a test's own with input through XTest (see XSession.h).
#include "support/XSession.h"

#include "support/XDisplays.h"
#include "platform/win/Codepage.h"

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace vestora_test {

namespace {

using Clock = std::chrono::steady_clock;

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The code points of a text in code page 1250 (the program's and the
// tests' strings); a byte the code page leaves out gives 0xFFFD.
std::vector<unsigned> CodePoints(const std::string& text)
{
    std::vector<unsigned> out;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        out.push_back(static_cast<unsigned>(Cp1250ToUnicode(c)));
    }
    return out;
}

// The X key symbol of a character: Latin-1 as it stands, control
// characters as their keys, the rest as a Unicode key symbol.
KeySym SymOfCodePoint(unsigned cp)
{
    switch (cp) {
    case '\n': return XK_Return;
    case '\t': return XK_Tab;
    case '\b': return XK_BackSpace;
    case 0x1B: return XK_Escape;
    default: break;
    }
    if ((cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF))
        return cp;
    return 0x01000000 | cp;
}

}  // namespace

struct XSession::Impl {
    ::Display* dpy = nullptr;
    // Key codes that give nothing a test types (no symbol, or a media
    // key's only): letters the map lacks are put on them, each on a key of
    // its own for the session (the toolkit reads the map anew when it
    // handles a key, so a key must keep its letter).
    std::vector<int> spares;
    std::map<KeySym, int> given;
    std::size_t nextSpare = 0;
    // The keyboard extension's events (the bell's notices).
    int xkbEvent = -1;
    int bells = 0;
    // A window of the session's own, never shown, on which the window
    // manager is asked to set frame extents (CaughtUp).
    Window probe = 0;

    // The events of the session's connection handled: the bell's notices
    // counted, each other event shown to `seen` (when given).
    void Drain(const std::function<void(const XEvent&)>& seen = nullptr)
    {
        while (XPending(dpy) > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (xkbEvent >= 0 && e.type == xkbEvent && reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbBellNotify)
                ++bells;
            else if (seen)
                seen(e);
        }
    }

    // Waits (at most timeoutMs) until the window manager has handled every
    // event the server gave it before now. It handles its events in turn
    // and answers a request for a window's frame extents by setting them on
    // the window: once they are set, a click it held for a look (to raise or
    // focus the window under it) has been let through to the window, ahead
    // of anything given after it. False when no answer came.
    bool CaughtUp(int timeoutMs)
    {
        const Atom extents = XInternAtom(dpy, "_NET_FRAME_EXTENTS", False);
        if (!probe) {
            probe = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), -10, -10, 1, 1, 0, 0, 0);
            XSelectInput(dpy, probe, PropertyChangeMask);
        }
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = probe;
        request.xclient.message_type = XInternAtom(dpy, "_NET_REQUEST_FRAME_EXTENTS", False);
        request.xclient.format = 32;
        XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        bool answered = false;
        const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            XSync(dpy, False);
            Drain([&](const XEvent& e) {
                if (e.type == PropertyNotify && e.xproperty.window == probe && e.xproperty.atom == extents &&
                    e.xproperty.state == PropertyNewValue)
                    answered = true;
            });
            if (answered || Clock::now() >= until)
                return answered;
            SleepMs(2);
        }
    }

    KeyCode ModifierCode(const std::string& name) const
    {
        KeySym sym = 0;
        if (name == "ctrl" || name == "control")
            sym = XK_Control_L;
        else if (name == "alt")
            sym = XK_Alt_L;
        else if (name == "shift")
            sym = XK_Shift_L;
        else if (name == "super")
            sym = XK_Super_L;
        return sym ? XKeysymToKeycode(dpy, sym) : 0;
    }

    void Press(KeyCode code, bool down) { XTestFakeKeyEvent(dpy, code, down ? True : False, CurrentTime); }

    KeySym SymAt(KeyCode code, int index) const
    {
        int per = 0;
        KeySym* syms = XGetKeyboardMapping(dpy, code, 1, &per);
        KeySym s = syms && index < per ? syms[index] : NoSymbol;
        if (syms)
            XFree(syms);
        return s;
    }

    // Puts the symbols no key gives on spare keys (false when the spares
    // ran out); the toolkit hears of the new map before the keys come.
    bool Provide(const std::vector<KeySym>& syms)
    {
        bool changed = false, all = true;
        for (KeySym sym : syms) {
            if (XKeysymToKeycode(dpy, sym) != 0 || given.count(sym))
                continue;
            if (nextSpare >= spares.size()) {
                all = false;
                continue;
            }
            const int code = spares[nextSpare++];
            KeySym both[2] = {sym, sym};
            XChangeKeyboardMapping(dpy, code, 2, both, 1);
            given[sym] = code;
            changed = true;
        }
        if (changed) {
            XSync(dpy, False);
            SleepMs(50);
        }
        return all;
    }

    // The key and whether Shift gives the symbol on it.
    bool CodeOf(KeySym sym, KeyCode& code, bool& shift)
    {
        if (!Provide({sym}))
            return false;
        code = XKeysymToKeycode(dpy, sym);
        if (code == 0)
            return false;
        shift = SymAt(code, 0) != sym && SymAt(code, 1) == sym;
        return true;
    }

    void FindSpares()
    {
        int low = 0, high = 0, per = 0;
        XDisplayKeycodes(dpy, &low, &high);
        KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(low), high - low + 1, &per);
        if (!map)
            return;
        XModifierKeymap* mods = XGetModifierMapping(dpy);
        for (int code = high; code > low; --code) {
            bool spare = true;
            for (int k = 0; k < per; ++k) {
                const KeySym s = map[(code - low) * per + k];
                if (s != NoSymbol && (s < 0x1008FF00 || s > 0x1008FFFF))
                    spare = false;
            }
            for (int m = 0; mods && m < 8 * mods->max_keypermod; ++m)
                if (mods->modifiermap[m] == code)
                    spare = false;
            if (spare)
                spares.push_back(code);
        }
        if (mods)
            XFreeModifiermap(mods);
        XFree(map);
    }

    Window Property(Window w, const char* name) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        Window out = 0;
        if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, 1, False, XA_WINDOW, &type, &format, &n,
                               &after, &data) == Success &&
            data && n == 1 && format == 32)
            out = *reinterpret_cast<Window*>(data);
        if (data)
            XFree(data);
        return out;
    }

    bool Managed() const
    {
        const Window check = Property(DefaultRootWindow(dpy), "_NET_SUPPORTING_WM_CHECK");
        return check != 0 && Property(check, "_NET_SUPPORTING_WM_CHECK") == check;
    }
};

XSession::XSession() : impl_(std::make_unique<Impl>())
{
    server_ = std::make_unique<XServer>();
    if (server_->Display().empty()) {
        problem_ = "Xvfb did not start";
        return;
    }
    impl_->dpy = XOpenDisplay(server_->Display().c_str());
    if (!impl_->dpy) {
        problem_ = "the display " + server_->Display() + " does not answer";
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(impl_->dpy, &event, &error, &major, &minor)) {
        problem_ = "the X server has no XTest extension";
        return;
    }
    if (::access("/usr/bin/openbox", X_OK) != 0) {
        problem_ = "openbox is not installed (scripts/install-deps.sh)";
        return;
    }
    const std::string display = server_->Display();
    wm_ = ::fork();
    if (wm_ == 0) {
        // The window manager ends with the test program, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::setenv("DISPLAY", display.c_str(), 1);
        const int null = ::open("/dev/null", 0);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execl("/usr/bin/openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (!impl_->Managed() && Clock::now() < until) {
        int status = 0;
        if (wm_ > 0 && ::waitpid(wm_, &status, WNOHANG) == wm_) {
            wm_ = -1;
            problem_ = "openbox ended at its start";
            return;
        }
        SleepMs(20);
    }
    if (!impl_->Managed()) {
        problem_ = "openbox did not take the screen";
        return;
    }
    impl_->FindSpares();
    int opcode = 0, xkbError = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
    if (XkbQueryExtension(impl_->dpy, &opcode, &impl_->xkbEvent, &xkbError, &xkbMajor, &xkbMinor))
        XkbSelectEvents(impl_->dpy, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    // The pointer starts in a corner, over nothing of a test.
    MoveTo(1279, 1023);
    Flush();
    ready_ = true;
}

XSession::~XSession()
{
    if (wm_ > 0)
        ::kill(wm_, SIGCONT);
    if (impl_->dpy) {
        XCloseDisplay(impl_->dpy);
    }
    if (wm_ > 0) {
        ::kill(wm_, SIGTERM);
        ::waitpid(wm_, nullptr, 0);
    }
}

const std::string& XSession::Display() const { return server_->Display(); }

bool XSession::KeyDown(const std::string& name) { return PressNamed(name, true); }

bool XSession::KeyUp(const std::string& name) { return PressNamed(name, false); }

bool XSession::PressNamed(const std::string& name, bool down)
{
    if (!impl_->dpy)
        return false;
    KeyCode code = impl_->ModifierCode(name);
    if (!code) {
        const KeySym sym = XStringToKeysym(name.c_str());
        code = sym == NoSymbol ? 0 : XKeysymToKeycode(impl_->dpy, sym);
    }
    if (!code)
        return false;
    impl_->Press(code, down);
    XFlush(impl_->dpy);
    return true;
}

bool XSession::Key(const std::string& combo)
{
    if (!impl_->dpy)
        return false;
    std::vector<std::string> parts;
    std::size_t pos = 0;
    // "ctrl++" names the plus key.
    for (std::size_t plus; (plus = combo.find('+', pos)) != std::string::npos && plus + 1 < combo.size();
         pos = plus + 1)
        parts.push_back(combo.substr(pos, plus - pos));
    parts.push_back(combo.substr(pos));
    const std::string key = parts.back();
    parts.pop_back();
    std::vector<KeyCode> mods;
    for (const std::string& m : parts) {
        const KeyCode c = impl_->ModifierCode(m);
        if (!c)
            return false;
        mods.push_back(c);
    }
    KeySym sym = XStringToKeysym(key.c_str());
    if (sym == NoSymbol && key.size() == 1)
        sym = static_cast<unsigned char>(key[0]);
    if (sym == NoSymbol)
        return false;
    KeyCode code = 0;
    bool shift = false;
    if (!impl_->CodeOf(sym, code, shift))
        return false;
    for (KeyCode m : mods)
        impl_->Press(m, true);
    impl_->Press(code, true);
    impl_->Press(code, false);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it)
        impl_->Press(*it, false);
    XFlush(impl_->dpy);
    return true;
}

bool XSession::Type(const std::string& text)
{
    if (!impl_->dpy)
        return false;
    const KeyCode shiftCode = XKeysymToKeycode(impl_->dpy, XK_Shift_L);
    std::vector<KeySym> syms;
    for (unsigned cp : CodePoints(text))
        if (cp != 0xFFFD)
            syms.push_back(SymOfCodePoint(cp));
    impl_->Provide(syms);
    bool all = true;
    for (unsigned cp : CodePoints(text)) {
        KeyCode code = 0;
        bool shift = false;
        if (cp == 0xFFFD || !impl_->CodeOf(SymOfCodePoint(cp), code, shift)) {
            all = false;
            continue;
        }
        if (shift)
            impl_->Press(shiftCode, true);
        impl_->Press(code, true);
        impl_->Press(code, false);
        if (shift)
            impl_->Press(shiftCode, false);
    }
    XFlush(impl_->dpy);
    return all;
}

void XSession::MoveTo(int x, int y)
{
    if (!impl_->dpy)
        return;
    XTestFakeMotionEvent(impl_->dpy, -1, x, y, CurrentTime);
    XFlush(impl_->dpy);
}

void XSession::ButtonDown(int button)
{
    if (!impl_->dpy)
        return;
    XTestFakeButtonEvent(impl_->dpy, static_cast<unsigned>(button), True, CurrentTime);
    XFlush(impl_->dpy);
}

void XSession::ButtonUp(int button)
{
    if (!impl_->dpy)
        return;
    XTestFakeButtonEvent(impl_->dpy, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(impl_->dpy);
}

void XSession::Click(int x, int y, int button)
{
    MoveTo(x, y);
    ButtonDown(button);
    ButtonUp(button);
    // The window manager holds a click on a window until it has looked at
    // it (to raise or focus the window) and then lets it through: keys
    // typed before would pass it (on a busy machine it may look long after
    // any pause a hand makes). The click is given once it has let it
    // through, then a hand's pause.
    Flush();
    if (impl_->dpy)
        impl_->CaughtUp(5000);
    SleepMs(60);
}

bool XSession::StopWindowManager()
{
    return wm_ > 0 && ::kill(wm_, SIGSTOP) == 0;
}

bool XSession::ContinueWindowManager()
{
    return wm_ > 0 && ::kill(wm_, SIGCONT) == 0;
}

bool XSession::FrameOf(unsigned long window, Frame& frame) const
{
    if (!impl_->dpy || !window)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom extents = XInternAtom(impl_->dpy, "_NET_FRAME_EXTENTS", False);
    if (XGetWindowProperty(impl_->dpy, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &n, &after,
                           &data) != Success ||
        !data || n != 4 || format != 32) {
        if (data)
            XFree(data);
        return false;
    }
    const long* e = reinterpret_cast<const long*>(data);
    frame.left = static_cast<int>(e[0]);
    frame.right = static_cast<int>(e[1]);
    frame.top = static_cast<int>(e[2]);
    frame.bottom = static_cast<int>(e[3]);
    XFree(data);
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(impl_->dpy, window, &attrs) || attrs.map_state != IsViewable)
        return false;
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(impl_->dpy, window, DefaultRootWindow(impl_->dpy), 0, 0, &rx, &ry, &child);
    frame.x = rx - frame.left;
    frame.y = ry - frame.top;
    frame.width = attrs.width + frame.left + frame.right;
    frame.height = attrs.height + frame.top + frame.bottom;
    return true;
}

bool XSession::PressCloseBox(unsigned long window)
{
    Frame f;
    if (!FrameOf(window, f) || f.top <= f.left)
        return false;
    // Openbox's title bar: its buttons are squares as high as the bar less
    // its padding, the close button the last on the right.
    const int bar = f.top - f.bottom;
    const int x = f.x + f.width - f.right - bar / 2 - 1;
    const int y = f.y + f.bottom + bar / 2;
    Click(x, y);
    return true;
}

bool XSession::SendFocusOut(unsigned long window)
{
    if (!impl_->dpy || !window)
        return false;
    XEvent e{};
    e.xfocus.type = FocusOut;
    e.xfocus.display = impl_->dpy;
    e.xfocus.window = window;
    e.xfocus.mode = NotifyNormal;
    e.xfocus.detail = NotifyNonlinear;
    // No event mask: to the client that made the window alone, not to the
    // window manager.
    const bool sent = XSendEvent(impl_->dpy, window, False, 0, &e) != 0;
    XSync(impl_->dpy, False);
    return sent;
}

unsigned long XSession::FocusWindow() const
{
    if (!impl_->dpy)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(impl_->dpy, &focus, &revert);
    return focus == PointerRoot || focus == None ? 0 : focus;
}

unsigned long XSession::OpenOtherProgramsWindow()
{
    if (!impl_->dpy)
        return 0;
    const int screen = DefaultScreen(impl_->dpy);
    const Window w = XCreateSimpleWindow(impl_->dpy, RootWindow(impl_->dpy, screen), 60, 460, 300, 120, 1,
                                         BlackPixel(impl_->dpy, screen), WhitePixel(impl_->dpy, screen));
    if (!w)
        return 0;
    XStoreName(impl_->dpy, w, "Another program");
    XMapRaised(impl_->dpy, w);
    // The focus is set once the window is viewable (the window manager
    // maps it through its frame).
    for (int i = 0; i < 200; ++i) {
        XWindowAttributes a{};
        XSync(impl_->dpy, False);
        if (XGetWindowAttributes(impl_->dpy, w, &a) && a.map_state == IsViewable)
            break;
        ::usleep(10000);
    }
    XSetInputFocus(impl_->dpy, w, RevertToPointerRoot, CurrentTime);
    XSync(impl_->dpy, False);
    return w;
}

void XSession::CloseOtherProgramsWindow(unsigned long window)
{
    if (!impl_->dpy || !window)
        return;
    XDestroyWindow(impl_->dpy, window);
    XSync(impl_->dpy, False);
}

int XSession::BellsRung()
{
    if (!impl_->dpy)
        return 0;
    XSync(impl_->dpy, False);
    impl_->Drain();
    return impl_->bells;
}

void XSession::Flush()
{
    if (impl_->dpy)
        XSync(impl_->dpy, False);
}

void XSession::Settle(const std::function<void()>& pump, int quietMs)
{
    Flush();
    const auto until = Clock::now() + std::chrono::milliseconds(quietMs);
    do {
        if (pump)
            pump();
        SleepMs(5);
    } while (Clock::now() < until);
}

bool XSession::WaitFor(const std::function<bool()>& done, const std::function<void()>& pump, int timeoutMs)
{
    Flush();
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        if (pump)
            pump();
        if (done())
            return true;
        if (Clock::now() >= until)
            return false;
        SleepMs(5);
    }
}

bool XSession::Screenshot(const std::string& path) const
{
    if (!impl_->dpy)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", 0);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execlp("import", "import", "-display", Display().c_str(), "-window", "root", path.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

XSession* g_session = nullptr;
std::string g_sessionProblem = "the test runs in the CTest entry of the window system's tests only "
                               "(VESTORA_TEST_X_SESSION=1)";

// Before the toolkit or anything of the program reads DISPLAY: right after
// the CTest environment is taken (priority 101).
__attribute__((constructor(102))) void StartThisProgramsSession()
{
    const char* wanted = std::getenv("VESTORA_TEST_X_SESSION");
    if (!wanted || std::string(wanted) != "1")
        return;
    auto* session = new XSession();
    if (!session->Ready()) {
        g_sessionProblem = "the test's X session did not start: " + session->Problem();
        delete session;
        return;
    }
    g_session = session;
    ::setenv("DISPLAY", session->Display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    // The session ends with the program; the toolkit reads no more by then.
    std::atexit([] {
        delete g_session;
        g_session = nullptr;
    });
}

}  // namespace

XSession* ThisProgramsSession() { return g_session; }

std::string XSessionMissing() { return g_sessionProblem; }

}  // namespace vestora_test
