#include "platform/vcl/Forms.h"
#include "platform/vcl/MDI.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QFontDatabase>
#include <QDir>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSessionManager>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>
#include <QWindow>

#include <cxxabi.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/WorkArea.h"
#include "platform/win/Codepage.h"
#include "platform/win/UserChannels.h"

// ---------------------------------------------------------------------------
// The toolkit

namespace {

int g_argc = 1;
char g_arg0[] = "vestora";
char* g_argvDefault[] = {g_arg0, nullptr};
char** g_argv = g_argvDefault;

// How deep the messages being handled are (see Loops.h).
int g_runLevel = 0;
int g_handleDepth = 0;
// Terminate ended loops of the toolkit that were running: the toolkit then
// ends every loop started later at once, until one round of its own loop.
bool g_toolkitLoopsEnded = false;
int g_workDepth = 0;
// The waits on the stack, the innermost last.
std::vector<vcl::TWaitScope*> g_waits;
// No message is handled any more (the display is gone).
bool g_noMoreMessages = false;
bool g_waitsEndedByProgramEnd = false;

}  // namespace

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// An X server answers on the display named (its authorisation included).
bool XDisplayAnswers(const std::string& display) {
  int screen = 0;
  xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
  const bool ok = c && xcb_connection_has_error(c) == 0;
  if (c) xcb_disconnect(c);
  return ok;
}

// A Wayland compositor listens on the socket named (relative names are in
// the runtime folder).
bool WaylandDisplayAnswers(const std::string& display) {
  std::string path = display;
  if (path.empty() || path[0] != '/') {
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    path = runtime + "/" + path;
  }
  sockaddr_un addr{};
  if (path.size() >= sizeof addr.sun_path) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// Whether a platform plug-in of the toolkit by that name is installed.
bool HavePlatformPlugin(const char* part) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
  for (const QString& name : QDir(folder).entryList(QDir::Files))
    if (name.contains(QLatin1String(part))) return true;
  return false;
}

}  // namespace

std::string NoDisplayMessage() {
  const std::string platform = Env("QT_QPA_PLATFORM");
  const std::string x = Env("DISPLAY"), wayland = Env("WAYLAND_DISPLAY");
  if (platform.empty() && x.empty() && wayland.empty())
    return "není k dispozici grafické prostředí (proměnné DISPLAY ani WAYLAND_DISPLAY nejsou nastaveny). "
           "Program spusťte v grafickém sezení.";
  // The platforms the toolkit tries, in its order: the one named, else
  // Wayland where its display is named and X where DISPLAY is.
  std::vector<std::string> tried;
  if (!platform.empty()) {
    size_t from = 0;
    while (from <= platform.size()) {
      size_t to = platform.find(';', from);
      if (to == std::string::npos) to = platform.size();
      std::string name = platform.substr(from, to - from);
      name = name.substr(0, name.find(':'));
      if (!name.empty()) tried.push_back(name);
      from = to + 1;
    }
  } else {
    if (!wayland.empty() || Env("XDG_SESSION_TYPE") == "wayland") tried.push_back("wayland");
    tried.push_back("xcb");
  }
  for (const std::string& name : tried) {
    if (name == "xcb") {
      if (!x.empty() && XDisplayAnswers(x)) return std::string();
    } else if (name.rfind("wayland", 0) == 0) {
      if (!wayland.empty() && HavePlatformPlugin("wayland") && WaylandDisplayAnswers(wayland)) return std::string();
    } else {
      // Offscreen, a frame buffer and the like need no server.
      return std::string();
    }
  }
  std::string named;
  if (!x.empty()) named = "DISPLAY=" + Utf8ToCp1250(x);
  if (!wayland.empty()) named += std::string(named.empty() ? "" : ", ") + "WAYLAND_DISPLAY=" + Utf8ToCp1250(wayland);
  if (named.empty()) named = "QT_QPA_PLATFORM=" + Utf8ToCp1250(platform);
  return "grafické prostředí není dostupné (k displeji " + named +
         " se nelze připojit). Program spusťte v grafickém sezení.";
}

namespace {

// The display's loss as the toolkit reports it: its X plug-in says "The X11
// connection broke" in a warning and then calls exit(1) on the same thread
// (when it reads the next message from the connection, or when the X
// library meets the broken connection). The program's step runs between the
// two, before any exit handler.
std::atomic<void (*)()> g_displayLossHandler{nullptr};
QtMessageHandler g_toolkitMessages = nullptr;

void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (g_toolkitMessages) g_toolkitMessages(type, context, message);
  if (message.startsWith(QLatin1String("The X11 connection broke")))
    if (void (*handler)() = g_displayLossHandler.exchange(nullptr)) handler();
}

namespace {

// The menu bar's extension button's icon (h: horizontal, v: vertical), read
// as the PNG it is at its first drawing: every menu bar makes the button,
// which is shown only when the menus do not fit, and the three pictures of
// each direction are read once a run.
class TExtensionIconEngine : public QIconEngine {
 public:
  explicit TExtensionIconEngine(char direction) : direction_(direction) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Read().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Read().pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Read().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Read().availableSizes(mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    const QIcon& icon = Read();
    return icon.pixmap(size, scale, mode, state);
  }
  QIconEngine* clone() const override { return new TExtensionIconEngine(direction_); }
  QString key() const override { return QStringLiteral("VestoraExtensionIcon"); }
  bool isNull() override { return false; }

  static int Readings() { return readings_; }

 private:
  const QIcon& Read() {
    static QIcon read[2];
    static bool done[2] = {false, false};
    const int which = direction_ == 'h' ? 0 : 1;
    if (!done[which]) {
      done[which] = true;
      ++readings_;
      for (int size : {8, 16, 32}) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-%1-%2.png")
                                .arg(QChar::fromLatin1(direction_))
                                .arg(size),
                            "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) read[which].addPixmap(QPixmap::fromImage(image));
      }
    }
    return read[which];
  }

  char direction_;
  static inline int readings_ = 0;
};

// The program's style: the toolkit's Fusion, with the menu bar's extension
// button's icon read as the PNG it is, when it is first drawn. Read by its
// name alone, a picture is first offered to every image-format plug-in,
// which loads them all: the first menu bar would wait for that on the main
// thread; and read with each menu bar, the pictures cost every window that
// has one some milliseconds before it shows.
class TProgramStyle : public QProxyStyle {
 public:
  explicit TProgramStyle(QStyle* base) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    const bool rightToLeft =
        (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    if (!rightToLeft && (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton))
      return QIcon(new TExtensionIconEngine(icon == SP_ToolBarHorizontalExtensionButton ? 'h' : 'v'));
    return QProxyStyle::standardIcon(icon, option, widget);
  }
};

}  // namespace

}  // namespace

namespace vcl {

void SetDisplayLossHandler(void (*handler)()) { g_displayLossHandler = handler; }

}  // namespace vcl

xcb_connection_t* ToolkitXConnection() {
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

namespace {

// The window that has the X server's input focus; XCB_NONE when the focus
// is at no window (or follows the pointer) or the server did not answer.
xcb_window_t XInputFocus(xcb_connection_t* c) {
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  if (!reply) return XCB_NONE;
  const xcb_window_t focus = reply->focus;
  std::free(reply);
  return focus == XCB_INPUT_FOCUS_POINTER_ROOT ? XCB_NONE : focus;
}

// The window of the program's that has the X server's input focus: a
// shown top-level window (the modal window standing over it, if one
// does); none when the keys go to another program, to no window or to a
// pop-up.
QWidget* WindowWithTheXFocus(xcb_connection_t* c) {
  const xcb_window_t focus = XInputFocus(c);
  if (focus == XCB_NONE) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || !top->testAttribute(Qt::WA_WState_Created) || top->internalWinId() != focus) continue;
    const Qt::WindowType type = top->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip) return nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && modal != top ? modal : top;
  }
  return nullptr;
}

}  // namespace

bool KeyboardAtAnotherProgram() {
  xcb_connection_t* c = ToolkitXConnection();
  if (!c || vcl::DisplayLost()) return false;
  const xcb_window_t focus = XInputFocus(c);
  if (focus == XCB_NONE) return false;
  for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(xcb_get_setup(c)); s.rem; xcb_screen_next(&s))
    if (s.data->root == focus) return false;
  for (QWidget* w : QApplication::allWidgets())
    if (w->testAttribute(Qt::WA_WState_Created) && w->internalWinId() == focus) return false;
  return true;
}

namespace {

// The toolkit's X plug-in deactivates the program when it takes a window
// of it for the one with the keyboard and that window goes (a wait window
// shown and closed while the window manager was still giving it the
// keyboard), unless the X server reports the keyboard moving within a
// tenth of a second; when the keyboard never left the program's other
// window, no such report comes. The window then stayed inactive with the
// keys still going to it: no focused field, no caret, a click giving no
// focus, until the valuer went to another program and back. The
// activation follows the X server's focus again.
void KeepActivationWithTheXFocus(QGuiApplication* app) {
  QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow* now) {
    if (now) return;
    QTimer::singleShot(0, qApp, [] {
      if (QGuiApplication::focusWindow() || QApplication::activeWindow() || QApplication::activePopupWidget() ||
          vcl::DisplayLost())
        return;
      if (xcb_connection_t* c = ToolkitXConnection())
        if (QWidget* top = WindowWithTheXFocus(c)) QApplication::setActiveWindow(top);
    });
  });
}

}  // namespace

void EnsureQtApplication() {
  if (QCoreApplication::instance()) return;
  // Without a display nothing the program does could be seen (and the
  // toolkit would abort): it says so and ends. Tests ask for the offscreen
  // platform explicitly.
  const std::string problem = NoDisplayMessage();
  if (!problem.empty()) {
    const std::string text = Cp1250ToUtf8("Vestora: " + problem + "\n");
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::exit(2);
  }
  g_toolkitMessages = qInstallMessageHandler(OnToolkitMessage);
  // The forms' menu bars are drawn in their windows (TMenuBar), never handed
  // to a desktop's global menu: the toolkit then does not ask the session
  // bus for one when the first menu bar is made.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  auto* app = new QApplication(g_argc, g_argv);
  if (QGuiApplication::platformName() == QLatin1String("xcb")) KeepActivationWithTheXFocus(app);
  // Qt takes the user's locale for the C library; numbers the program
  // prints and reads keep the point as decimal separator.
  setlocale(LC_NUMERIC, "C");
  app->setQuitOnLastWindowClosed(false);
#ifndef QT_NO_SESSIONMANAGER
  // The desktop's log-out through its session manager is a termination
  // request as SIGTERM is: the program keeps its work and ends, asking
  // nothing.
  QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                   [](QSessionManager&) { platform::RequestTermination(); }, Qt::DirectConnection);
#endif
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(new TProgramStyle(style));
  UseCzechLanguage();
}

namespace {

std::mutex g_aheadMutex;
std::vector<std::thread>* g_ahead = nullptr;

// The image-format plug-ins: a picture read through the toolkit is shown
// to each plug-in first, and a plug-in is loaded the first time it is
// asked.
void LoadImageFormatPlugins() {
  QByteArray bytes("?");
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  (void)reader.canRead();
}

// Runs the work on a worker of its own, once a run, when the toolkit has
// started; should the process end before the loop, the workers end first.
void StartAhead(bool& started, void (*work)()) {
  if (started || !QCoreApplication::instance()) return;
  started = true;
  std::atexit(&vcl::WaitForToolkitAhead);
  std::lock_guard<std::mutex> lock(g_aheadMutex);
  if (!g_ahead) g_ahead = new std::vector<std::thread>;
  g_ahead->emplace_back(work);
}

}  // namespace

namespace vcl {

void LoadToolkitAhead() {
  // The font database serialises its users: the main thread's first font
  // waits for the worker instead of doing the work again.
  static bool started = false;
  StartAhead(started, [] { (void)QFontDatabase::families(); });
}

void LoadImagePluginsAhead() {
  // The plug-in loader serialises its users: a picture read meanwhile
  // waits for the worker instead of loading them again.
  static bool started = false;
  StartAhead(started, &LoadImageFormatPlugins);
}

int MenuBarExtensionIconReadings() { return TExtensionIconEngine::Readings(); }

void WaitForToolkitAhead() {
  std::lock_guard<std::mutex> lock(g_aheadMutex);
  if (!g_ahead) return;
  for (std::thread& worker : *g_ahead)
    if (worker.joinable()) worker.join();
  delete g_ahead;
  g_ahead = nullptr;
}

}  // namespace vcl

// The program speaks Czech whatever the user's locale: the toolkit's own
// texts (file dialogs, standard buttons, the calendar's month and day names)
// and the dates it formats follow.
bool UseCzechLanguage() {
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  auto* app = QCoreApplication::instance();
  if (!app) return false;
  static QPointer<QTranslator> installed;
  if (installed) return true;
  auto* translator = new QTranslator(app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_cs"), folder) &&
      !translator->load(QStringLiteral("qtbase_cs"), QStringLiteral("/usr/share/qt6/translations"))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
  return true;
}

// The application object and the screen live for the whole run.
TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);


// ---------------------------------------------------------------------------
// TControlScrollBar

TControlScrollBar::TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
    : FControl(control), FKind(kind) {}

void TControlScrollBar::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TControlScrollBar*>(Source)) {
    FIncrement = s->FIncrement;
    FMargin = s->FMargin;
    FVisible = s->FVisible;
    Tracking = s->Tracking;
    SetRange(s->FRange);
    SetPosition(s->FPosition);
    return;
  }
  TPersistent::Assign(Source);
}

int TControlScrollBar::ClientSize() const {
  TRect r = FControl->ClientRect();
  return FKind == sbHorizontal ? r.Width() : r.Height();
}

int TControlScrollBar::MaxPosition() const { return std::max(0, FRange - ClientSize()); }

bool TControlScrollBar::IsScrollBarVisible() const {
  if (!FVisible) return false;
  // Measured against the client without this bar's own room.
  TRect r = FControl->TWinControl::ClientRect();
  int other = FControl->BarThickness();
  int size;
  if (FKind == sbHorizontal) {
    size = r.Width();
    if (FControl->VertScrollBar()->FVisible && FControl->VertScrollBar()->FRange > r.Height()) size -= other;
  } else {
    size = r.Height();
    if (FControl->HorzScrollBar()->FVisible && FControl->HorzScrollBar()->FRange > r.Width()) size -= other;
  }
  return FRange > size;
}

void TControlScrollBar::SetPosition(int v) {
  int maxPos = IsScrollBarVisible() ? MaxPosition() : 0;
  if (v > maxPos) v = maxPos;
  if (v < 0) v = 0;
  if (v == FPosition) return;
  int delta = FPosition - v;
  FPosition = v;
  if (FKind == sbHorizontal)
    FControl->ScrollBy(delta, 0);
  else
    FControl->ScrollBy(0, delta);
  FControl->PlaceScrollBars();
}

void TControlScrollBar::SetRange(int v) {
  if (v < 0) v = 0;
  FRange = v;
  FControl->PlaceScrollBars();
  SetPosition(FPosition);
}

void TControlScrollBar::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  FControl->UpdateScrollBars();
}

void TControlScrollBar::ScrollMessage(Word code, int pos) {
  int page = std::max(1, ClientSize());
  switch (code) {
    case SB_LINEUP: SetPosition(FPosition - FIncrement); break;
    case SB_LINEDOWN: SetPosition(FPosition + FIncrement); break;
    case SB_PAGEUP: SetPosition(FPosition - page); break;
    case SB_PAGEDOWN: SetPosition(FPosition + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetPosition(pos); break;
    case SB_TOP: SetPosition(0); break;
    case SB_BOTTOM: SetPosition(MaxPosition()); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// TScrollingWinControl

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool v) {
  if (FAutoScroll == v) return;
  FAutoScroll = v;
  UpdateScrollBars();
}

int TScrollingWinControl::BarThickness() const {
  EnsureQtApplication();
  static int thickness = 0;
  if (!thickness) {
    QScrollBar probe(Qt::Vertical);
    thickness = std::max(12, probe.sizeHint().width());
  }
  return thickness;
}

TRect TScrollingWinControl::ClientRect() {
  TRect r = TWinControl::ClientRect();
  if (FVertScrollBar->IsScrollBarVisible()) r.right = std::max(0, r.right - BarThickness());
  if (FHorzScrollBar->IsScrollBarVisible()) r.bottom = std::max(0, r.bottom - BarThickness());
  return r;
}

void TScrollingWinControl::CalcAutoRange() {
  // A control that sizes itself to its content never scrolls.
  if (AutoSize()) {
    FHorzScrollBar->FRange = 0;
    FVertScrollBar->FRange = 0;
    return;
  }
  // The content's extent in scrolled coordinates, plus what aligned
  // children keep at the far sides, plus the margin.
  int hr = 0, vr = 0, hAlign = 0, vAlign = 0;
  for (TControl* c : FControls) {
    if (!c->Visible()) continue;
    switch (c->Align()) {
      case alNone:
      case alLeft:
      case alTop:
        hr = std::max(hr, FHorzScrollBar->FPosition + c->Left() + c->Width());
        vr = std::max(vr, FVertScrollBar->FPosition + c->Top() + c->Height());
        break;
      case alRight: hAlign += c->Width(); break;
      case alBottom: vAlign += c->Height(); break;
      default: break;
    }
  }
  FHorzScrollBar->FRange = std::max<int>(hr + hAlign, FKeptWidth) + FHorzScrollBar->FMargin;
  FVertScrollBar->FRange = std::max<int>(vr + vAlign, FKeptHeight) + FVertScrollBar->FMargin;
}

void TScrollingWinControl::KeepContentSize() {
  const TRect r = TWinControl::ClientRect();
  FKeptWidth = std::max<int>(FKeptWidth, r.Width());
  FKeptHeight = std::max<int>(FKeptHeight, r.Height());
}

void TCustomForm::ShowAsModal() {
  if (Visible() || !Enabled() || FormState.Contains(fsModal) || FormStyle() == fsMDIChild)
    throw EInvalidOperation("Cannot make a visible window modal");
  HandleNeeded();
  if (QWidget* w = PeerWidget(this)) w->setWindowModality(Qt::ApplicationModal);
  Show();
}

bool TCustomForm::IsShownModal() {
  if (!Visible()) return false;
  if (FormState.Contains(fsModal)) return true;
  QWidget* w = PeerWidget(this);
  return w && w->windowModality() != Qt::NonModal;
}

void TScrollingWinControl::UpdateScrollBars() {
  if (FUpdatingBars) return;
  FUpdatingBars = true;
  bool hv = FHorzScrollBar->IsScrollBarVisible(), vv = FVertScrollBar->IsScrollBarVisible();
  if (FAutoScroll) CalcAutoRange();
  // A range that shrank scrolls back.
  FHorzScrollBar->SetPosition(FHorzScrollBar->FPosition);
  FVertScrollBar->SetPosition(FVertScrollBar->FPosition);
  PlaceScrollBars();
  FUpdatingBars = false;
  if (hv != FHorzScrollBar->IsScrollBarVisible() || vv != FVertScrollBar->IsScrollBarVisible()) Realign();
}

namespace {

// The bar of a scroll box draws its thumb darker than the groove, so that
// where the thumb lies is seen at a glance (the toolkit's own look draws a
// light thumb on a darker groove, which reads the other way round); the
// arrow buttons keep the toolkit's look.
void StyleBoxScrollBar(QScrollBar* bar, int thickness) {
  const QString t = QString::number(thickness);
  bar->setStyleSheet(
      QStringLiteral("QScrollBar { background: #e8e8e8; }"
                     "QScrollBar:vertical { margin: %1px 0 %1px 0; }"
                     "QScrollBar:horizontal { margin: 0 %1px 0 %1px; }"
                     "QScrollBar::handle { background: #a4a4a4; border: 1px solid #8c8c8c; border-radius: 2px; }"
                     "QScrollBar::handle:vertical { min-height: 20px; }"
                     "QScrollBar::handle:horizontal { min-width: 20px; }"
                     "QScrollBar::sub-line:vertical { height: %1px; subcontrol-position: top; subcontrol-origin: margin; }"
                     "QScrollBar::add-line:vertical { height: %1px; subcontrol-position: bottom; subcontrol-origin: margin; }"
                     "QScrollBar::sub-line:horizontal { width: %1px; subcontrol-position: left; subcontrol-origin: margin; }"
                     "QScrollBar::add-line:horizontal { width: %1px; subcontrol-position: right; subcontrol-origin: margin; }")
          .arg(t));
}

}  // namespace

void TScrollingWinControl::PlaceScrollBars() {
  QWidget* peer = Peer();
  if (!peer) return;
  int nc = NonClientInset();
  TRect full = TWinControl::ClientRect();
  TRect client = ClientRect();
  auto place = [&](QWidget*& bar, TControlScrollBar* sb, bool vertical) {
    bool show = sb->IsScrollBarVisible();
    if (!show) {
      if (bar) bar->hide();
      return;
    }
    if (!bar) {
      auto* qb = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, peer);
      qb->setFocusPolicy(Qt::NoFocus);
      StyleBoxScrollBar(qb, BarThickness());
      TScrollingWinControl* self = this;
      QObject::connect(qb, &QScrollBar::valueChanged, qb, [self, vertical, sb](int value) {
        if (self->FUpdatingBars || value == sb->Position()) return;
        RunGuarded([&] {
          self->Perform(vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, value), 0);
        });
      });
      bar = qb;
    }
    auto* qb = static_cast<QScrollBar*>(bar);
    bool was = FUpdatingBars;
    FUpdatingBars = true;
    qb->setRange(0, sb->MaxPosition());
    qb->setSingleStep(std::max(1, sb->Increment()));
    qb->setPageStep(std::max(1, vertical ? client.Height() : client.Width()));
    qb->setValue(sb->Position());
    FUpdatingBars = was;
    if (vertical)
      qb->setGeometry(nc + full.right - BarThickness(), nc, BarThickness(), client.Height());
    else
      qb->setGeometry(nc, nc + full.bottom - BarThickness(), client.Width(), BarThickness());
    qb->show();
    qb->raise();
  };
  place(FVBar, FVertScrollBar.get(), true);
  place(FHBar, FHorzScrollBar.get(), false);
}

void TScrollingWinControl::InitializePeer() {
  TWinControl::InitializePeer();
  FHBar = FVBar = nullptr;
  UpdateScrollBars();
}

void TScrollingWinControl::DestroyWindowHandle() {
  FHBar = FVBar = nullptr;
  TWinControl::DestroyWindowHandle();
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  // Aligned children keep their place in the scrolled content, which is
  // never smaller than the size kept for it.
  Rect.right = std::max<int>(Rect.right, Rect.left + FKeptWidth);
  Rect.bottom = std::max<int>(Rect.bottom, Rect.top + FKeptHeight);
  Rect.left -= FHorzScrollBar->FPosition;
  Rect.right -= FHorzScrollBar->FPosition;
  Rect.top -= FVertScrollBar->FPosition;
  Rect.bottom -= FVertScrollBar->FPosition;
  TWinControl::AlignControls(AControl, Rect);
  UpdateScrollBars();
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || !ContainsControl(AControl) || AControl == this) return;
  TPoint tl = ScreenToClient(AControl->ClientToScreen(TPoint(0, 0)));
  // A windowed control's client origin lies inside its border.
  if (auto* wc = dynamic_cast<TWinControl*>(AControl)) {
    TPoint o = wc->ClientOrigin();
    TPoint b = AControl->Parent() ? AControl->Parent()->ClientOrigin() : TPoint();
    tl = ScreenToClient(TPoint(b.x + AControl->Left(), b.y + AControl->Top()));
    (void)o;
  }
  TRect r(tl.x - FHorzScrollBar->Margin(), tl.y - FVertScrollBar->Margin(),
          tl.x + AControl->Width() + FHorzScrollBar->Margin(), tl.y + AControl->Height() + FVertScrollBar->Margin());
  int cw = ClientWidth(), ch = ClientHeight();
  if (r.left < 0)
    FHorzScrollBar->SetPosition(FHorzScrollBar->Position() + r.left);
  else if (r.right > cw) {
    if (r.Width() > cw) r.right = r.left + cw;
    FHorzScrollBar->SetPosition(FHorzScrollBar->Position() + r.right - cw);
  }
  if (r.top < 0)
    FVertScrollBar->SetPosition(FVertScrollBar->Position() + r.top);
  else if (r.bottom > ch) {
    if (r.Height() > ch) r.bottom = r.top + ch;
    FVertScrollBar->SetPosition(FVertScrollBar->Position() + r.bottom - ch);
  }
}

void TScrollingWinControl::WMHScroll(TWMScroll& Message) { FHorzScrollBar->ScrollMessage(Message.ScrollCode(), Message.Pos()); }

void TScrollingWinControl::WMVScroll(TWMScroll& Message) { FVertScrollBar->ScrollMessage(Message.ScrollCode(), Message.Pos()); }

void TScrollingWinControl::Dispatch(void* Message) {
  TMessage& m = *static_cast<TMessage*>(Message);
  switch (m.Msg) {
    case WM_HSCROLL: WMHScroll(reinterpret_cast<TWMScroll&>(m)); break;
    case WM_VSCROLL: WMVScroll(reinterpret_cast<TWMScroll&>(m)); break;
    default: TWinControl::Dispatch(Message); break;
  }
}

// ---------------------------------------------------------------------------
// TScrollBox, frames

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  ControlStyle << csAcceptsControls << csCaptureMouse << csClickEvents << csSetCaption << csDoubleClicks;
  SetTabStop(false);
  SetBounds(0, 0, 185, 41);
  FColor = clBtnFace;
}

void TScrollBox::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  RecreateWnd();
  Realign();
}

void TScrollBox::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  BeginLoading();
  ControlStyle << csAcceptsControls << csCaptureMouse << csClickEvents << csSetCaption << csDoubleClicks;
  SetBounds(0, 0, 320, 240);
  FColor = clBtnFace;
  FParentColor = true;
}

void TCustomFrame::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
}

// ---------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  BeginLoading();
  ControlStyle << csAcceptsControls << csCaptureMouse << csClickEvents << csSetCaption << csDoubleClicks;
  FVisible = false;
  FColor = clBtnFace;
  FParentFont = false;
  FormState << fsCreating;
  SetBounds(0, 0, 320, 240);
  Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  MDIChildDestroying(this);
  if (Screen) Screen->RemoveForm(this);
  if (Application) Application->FormClosedMain(this);
}

void TCustomForm::SetName(const AnsiString& NewName) {
  AnsiString name = NewName;
  if (!name.IsEmpty() && Owner()) {
    TComponent* other = Owner()->FindComponent(name);
    for (int n = 1; other && other != this; ++n) {
      name = NewName + "_" + AnsiString(n);
      other = Owner()->FindComponent(name);
    }
  }
  TScrollingWinControl::SetName(name);
}

void TCustomForm::BeforeDestruction() {
  if (FDestroyFired) return;
  FDestroyFired = true;
  RunGuarded([&] { DoDestroy(); });
}

void TCustomForm::AfterConstruction() {
  FinishLoading();
  FormState >> fsCreating;
  DoCreate();
  if (FVisible) {
    FVisible = false;
    SetVisible(true);
  }
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  Params.Style &= ~(WS_CHILD | WS_TABSTOP);
  Params.Style |= WS_CAPTION | WS_CLIPCHILDREN;
  if (FBorderIcons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
  switch (FBorderStyle) {
    case bsToolWindow:
    case bsSizeToolWin: Params.ExStyle |= WS_EX_TOOLWINDOW; break;
    case bsDialog: Params.ExStyle |= WS_EX_DLGMODALFRAME; break;
    case bsSizeable: Params.Style |= WS_THICKFRAME; break;
    default: break;
  }
  if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  Params.WndParent = nullptr;
  // A form other than the main form stays above the main form.
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  if (main && main != this && main->HandleAllocated()) Params.WndParent = main->Handle();
  Params.WinClassName = "TForm";
}

void TCustomForm::CreateWindowHandle(const TCreateParams& Params) {
  TScrollingWinControl::CreateWindowHandle(Params);
  if (QWidget* w = Peer()) {
    Qt::WindowFlags f = w->windowFlags();
    if (FBorderStyle == bsSingle || FBorderStyle == bsDialog || FBorderStyle == bsToolWindow)
      f |= Qt::MSWindowsFixedSizeDialogHint;
    if (FBorderIcons.Contains(biSystemMenu)) {
      f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint;
      if (FBorderIcons.Contains(biMinimize)) f |= Qt::WindowMinimizeButtonHint;
      if (FBorderIcons.Contains(biMaximize)) f |= Qt::WindowMaximizeButtonHint;
    } else {
      f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      f &= ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
             Qt::WindowMaximizeButtonHint);
    }
    w->setWindowFlags(f);
    w->setWindowTitle(QStringFromAnsi(FText));
    w->setFocusPolicy(Qt::NoFocus);
    if (FFormStyle == fsMDIChild) MDIAttachChild(this);
  }
}

void TCustomForm::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
  if (FBorderIcons == v) return;
  FBorderIcons = v;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
  if (FFormStyle == v) return;
  FFormStyle = v;
  RecreateWnd();
}

namespace {

// The widget that carries a shown form's window state: its MDI frame, or
// its own window.
QWidget* StateWidget(const TCustomForm* form) {
  QWidget* w = form->Peer();
  if (!w) return nullptr;
  if (QWidget* frame = MDIFrameOf(w)) return frame;
  return w->isWindow() ? w : nullptr;
}

}  // namespace

TWindowState TCustomForm::WindowState() const {
  QWidget* w = FVisible ? StateWidget(this) : nullptr;
  if (!w || !w->isVisible()) return FWindowState;
  const Qt::WindowStates state = w->windowState();
  if (state & Qt::WindowMinimized) return wsMinimized;
  if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return wsMaximized;
  return wsNormal;
}

TRect TCustomForm::RestoredBounds() const {
  QWidget* w = StateWidget(this);
  if (!w || !w->isVisible() || !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
    return BoundsRect();
  // A child window's frame inside its client is no window of its own.
  if (MDIFrameOf(Peer())) return BoundsRect();
  const QRect normal = w->normalGeometry();
  if (!normal.isValid()) return BoundsRect();
  return TRect(normal.x(), normal.y(), normal.x() + normal.width(), normal.y() + normal.height());
}

void TCustomForm::SetWindowState(TWindowState v) {
  FWindowState = v;
  if (!Peer() || !FVisible) return;
  QWidget* w = MDIFrameOf(Peer()) ? MDIFrameOf(Peer()) : Peer();
  switch (v) {
    case wsMinimized: w->showMinimized(); break;
    case wsMaximized: w->showMaximized(); break;
    default: w->showNormal(); break;
  }
}

void TCustomForm::SetModalResult(TModalResult v) { FModalResult = v; }

void TCustomForm::SetVisible(bool v) {
  if (IsLoading() || FormState.Contains(fsCreating)) {
    // Shown once loading has ended.
    FVisible = v;
    if (v)
      FormState << fsVisible;
    else
      FormState >> fsVisible;
    return;
  }
  if (FVisible == v) return;
  FVisible = v;
  ApplyVisibility();
}

void TCustomForm::CMVisibleChanged(TMessage& Message) { TControl::CMVisibleChanged(Message); }

namespace {

// Moves and, where needed, shrinks a window (with the frame the window
// manager puts round it) into the screen's work area.
void FitIntoWorkArea(TCustomForm* form, QWidget* w) {
  if (!w || !w->isWindow()) return;
  const TRect area = ScreenWorkArea();
  if (area.Width() <= 0 || area.Height() <= 0) return;
  // The window manager's frame: as it stands once the window was shown,
  // else as a title bar and thin borders are.
  QMargins frame(0, 0, 0, 0);
  if (form->BorderStyle() != bsNone) {
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    if (w->testAttribute(Qt::WA_WState_Created) && outer != inner)
      frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
    else
      frame = QMargins(4, 30, 4, 4);
  }
  const int roomWidth = area.Width() - frame.left() - frame.right();
  const int roomHeight = area.Height() - frame.top() - frame.bottom();
  if (roomWidth <= 0 || roomHeight <= 0) return;
  const int width = std::min(form->Width(), roomWidth), height = std::min(form->Height(), roomHeight);
  // Shrunk, the window scrolls over the size it was laid out for.
  if (width < form->Width() || height < form->Height()) form->KeepContentSize();
  const int left = std::clamp(form->Left(), area.left + frame.left(), area.right - frame.right() - width);
  const int top = std::clamp(form->Top(), area.top + frame.top(), area.bottom - frame.bottom() - height);
  if (left != form->Left() || top != form->Top() || width != form->Width() || height != form->Height())
    form->SetBounds(left, top, width, height);
}

}  // namespace

void TCustomForm::ApplyVisibility() {
  if (FVisible) {
    HandleNeeded();
    if (!FShown) {
      FShown = true;
      if (Position == poScreenCenter || Position == poDesktopCenter ||
          (Position == poMainFormCenter && (!Application->MainForm() || Application->MainForm() == this))) {
        SetBounds((Screen->Width() - FWidth) / 2, (Screen->Height() - FHeight) / 2, FWidth, FHeight);
      } else if (Position == poMainFormCenter || Position == poOwnerFormCenter) {
        TCustomForm* m = Application->MainForm();
        if (m) SetBounds(m->Left() + (m->Width() - FWidth) / 2, m->Top() + (m->Height() - FHeight) / 2, FWidth, FHeight);
      }
    }
    std::weak_ptr<int> alive = AliveToken();
    DoShow();
    if (alive.expired() || !FVisible || !Peer()) return;
    QWidget* w = Peer();
    const bool mdiChild = MDIFrameOf(w) != nullptr;
    if (QWidget* frame = MDIFrameOf(w)) {
      // A child window of an MDI form: the window shows inside its frame.
      w->show();
      w = frame;
    } else if (FWindowState == wsNormal) {
      FitIntoWorkArea(this, w);
    }
    switch (FWindowState) {
      case wsMinimized: w->showMinimized(); break;
      case wsMaximized: w->showMaximized(); break;
      default: w->show(); break;
    }
    // A child window opens inside its client, its title bar and close box
    // in reach.
    if (mdiChild && FWindowState == wsNormal)
      if (TMDIClient* client = TMDIClient::Current()) client->FitChild(this);
    BringToFront();
  } else {
    QWidget* frame = MDIFrameOf(Peer());
    const bool frameShown = frame && frame->isVisible();
    const bool maximized = frameShown && frame->isMaximized();
    if (frame) frame->hide();
    if (Peer()) Peer()->hide();
    // A window shown as modal without a loop of its own (ShowAsModal) is
    // modal until it is hidden.
    if (Peer() && !FormState.Contains(fsModal) && Peer()->windowModality() != Qt::NonModal)
      Peer()->setWindowModality(Qt::NonModal);
    if (FActive) {
      FActive = false;
      Deactivate();
    }
    if (Screen->ActiveForm() == this) Screen->SetActiveForm(nullptr);
    std::weak_ptr<int> alive = AliveToken();
    DoHide();
    // A child window that leaves the client hands the activation on at
    // once, as the system's MDI does, to the window that stays on top.
    if (frameShown && !alive.expired())
      if (TMDIClient* client = TMDIClient::Current()) MDIChildGone(client, maximized);
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::BringToFront() {
  QWidget* w = Peer();
  if (!w || !w->isVisible()) return;
  if (MDIFrameOf(w)) {
    if (TMDIClient* client = TMDIClient::Current()) client->ActivateChild(this);
    return;
  }
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
  w->activateWindow();
  // Activation is synchronous, as on Windows.
  if (QApplication::activeWindow() != w) QApplication::setActiveWindow(w);
}

bool TCustomForm::CanFocus() { return FVisible && FEnabled; }

void TCustomForm::SetFocus() {
  if (!FActive) {
    if (!FVisible || !FEnabled) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    BringToFront();
    SetWindowFocus();
  }
}

void TCustomForm::SetWindowFocus() {
  TWinControl* target = FActiveControl ? FActiveControl : nullptr;
  if (target && target->Peer())
    target->Peer()->setFocus(Qt::OtherFocusReason);
  else if (Peer())
    Peer()->setFocus(Qt::ActiveWindowFocusReason);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control && !(Control != this && GetParentForm(Control) == this && (IsLoading() || Control->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  if (!IsLoading() && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
  bool wasActive = FActive;
  SetActiveControl(Control);
  if (!wasActive) SetFocus();
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (!Control) return false;
  FActiveControl = Control != this ? Control : nullptr;
  if (Screen) {
    Screen->SetActiveForm(this);
    if (Screen->OnActiveControlChange) Screen->OnActiveControlChange(Screen);
  }
  if (Control->ControlState.Contains(csFocusing)) return true;
  Control->ControlState << csFocusing;
  std::weak_ptr<int> alive = Control->AliveToken();
  struct TClear {
    TWinControl* c;
    std::weak_ptr<int> alive;
    ~TClear() {
      if (!alive.expired()) c->ControlState >> csFocusing;
    }
  } clear{Control, alive};
  if (!FFocusedControl) FFocusedControl = this;
  if (FFocusedControl != Control) {
    // Leave the controls that do not contain the new one.
    while (FFocusedControl && !FFocusedControl->ContainsControl(Control)) {
      TWinControl* leaving = FFocusedControl;
      FFocusedControl = leaving->Parent();
      leaving->Perform(CM_EXIT, 0, 0);
      if (alive.expired()) return false;
      // The exit handler moved the focus elsewhere: the change is off.
      QWidget* fw = QApplication::focusWidget();
      if (fw && ControlOfWidget(fw) != Control && ControlOfWidget(fw) != nullptr) return false;
    }
    std::vector<TWinControl*> chain;
    for (TWinControl* t = Control; t && t != FFocusedControl; t = t->Parent()) chain.push_back(t);
    FFocusedControl = Control;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      (*it)->Perform(CM_ENTER, 0, 0);
      if (alive.expired()) return false;
    }
  }
  return true;
}

void TCustomForm::ControlRemoving(TWinControl* Control) {
  if (!Control) return;
  if (FActiveControl && Control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
  if (FFocusedControl && FFocusedControl != this && Control->ContainsControl(FFocusedControl))
    FFocusedControl = Control->Parent();
}

namespace {

// The windows that may go from the screen while keys are on their way to
// them (a box answered with Enter, the next keys typed right after it).
std::vector<QPointer<QWidget>>& GoneWindows() {
  static std::vector<QPointer<QWidget>> gone;
  return gone;
}

// Keys that reached such a window once it had gone, in their order, for
// the widget that has the focus once the program has put it back.
std::vector<std::unique_ptr<QEvent>>& PendingKeys() {
  static std::vector<std::unique_ptr<QEvent>> keys;
  return keys;
}

// Hands the keys on to the focus; while no window of the program has it
// yet, tries again a little later (for a few seconds at most).
void DeliverPendingKeys(int tries) {
  std::vector<std::unique_ptr<QEvent>>& keys = PendingKeys();
  if (keys.empty()) return;
  QWidget* to = QApplication::focusWidget();
  if (!to || !to->window()->isVisible()) {
    QWidget* active = QApplication::activeWindow();
    to = active && active->isVisible() ? (active->focusWidget() ? active->focusWidget() : active) : nullptr;
  }
  if (!to) {
    if (tries > 0)
      QTimer::singleShot(50, qApp, [tries] { DeliverPendingKeys(tries - 1); });
    else
      keys.clear();
    return;
  }
  QPointer<QWidget> target = to;
  std::vector<std::unique_ptr<QEvent>> taken;
  taken.swap(keys);
  for (std::unique_ptr<QEvent>& e : taken) {
    if (!target) break;
    QCoreApplication::sendEvent(target.data(), e.get());
  }
}

class TGoneWindowKeys : public QObject {
 public:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(target);
    if (!w) return false;
    QWidget* top = w->window();
    if (!top || top->isVisible()) return false;
    std::vector<QPointer<QWidget>>& gone = GoneWindows();
    gone.erase(std::remove(gone.begin(), gone.end(), QPointer<QWidget>()), gone.end());
    if (std::find(gone.begin(), gone.end(), QPointer<QWidget>(top)) == gone.end()) return false;
    // Kept for the focus the program puts back once the window's call has
    // returned (the field a refusal names takes the focus after the box).
    const bool first = PendingKeys().empty();
    PendingKeys().emplace_back(event->clone());
    if (first) QTimer::singleShot(0, qApp, [] { DeliverPendingKeys(60); });
    return true;
  }
};

}  // namespace

void ForwardKeysOfGoneWindow(QWidget* gone) {
  if (!gone || !qApp) return;
  static TGoneWindowKeys* filter = nullptr;
  if (!filter) {
    filter = new TGoneWindowKeys;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
  }
  if (std::find(GoneWindows().begin(), GoneWindows().end(), QPointer<QWidget>(gone)) == GoneWindows().end())
    GoneWindows().push_back(gone);
}

void GiveKeyboardBack(QWidget* top, QWidget* focus) {
  if (!top || !top->isVisible() || !top->isWindow() || vcl::DisplayLost()) return;
  // On X the display's input focus: keys typed from now on go to the
  // window, whatever the window manager still has to do.
  if (xcb_connection_t* c = ToolkitXConnection()) {
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(top->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
  }
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) top->raise();
  top->activateWindow();
  if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
  if (focus && focus->window() == top && focus->isVisible() && focus->isEnabled() &&
      QApplication::focusWidget() != focus)
    focus->setFocus(Qt::ActiveWindowFocusReason);
}

namespace {

// Whether the keyboard focus may be put back on w, a control of the form
// whose peer is given: one still shown and enabled.
bool TakesFocusIn(QWidget* peer, QWidget* w) {
  return w && w != peer && peer->isAncestorOf(w) && w->isVisible() && w->isEnabled();
}

// The form a dialog was opened from is the active window again, with the
// keyboard focus in it, once the dialog has gone, as the owner of a closed
// dialog is on Windows: the focus goes back to the control that had it
// (`before`), else to the form's own last or active control, else to the
// first control of the form that takes it, else to the form itself; then the
// form comes to the front (an MDI child in its client) and its window (an
// MDI child's main window) is made the active one. The window system, left
// to itself, activates the main window and gives the focus to the widget it
// last had there or, where that one went while the dialog was open (a grid's
// editor), to the next one in the window's chain, which may lie in another
// document's child window and bring that document to the front.
void ReturnToOpener(TCustomForm* opener, QWidget* before, bool beforeShown) {
  QWidget* peer = opener->Peer();
  if (!peer || !peer->isVisible()) {
    opener->BringToFront();
    return;
  }
  QWidget* target = TakesFocusIn(peer, before) ? before : nullptr;
  // A control shown when the dialog opened and hidden while it was open (the
  // button of a list's line that opened it: the line left its editing when
  // the dialog took the focus) leaves the focus to the nearest control
  // around it that takes it: the list, which brings its line into editing
  // again.
  if (!target && before && beforeShown && peer->isAncestorOf(before)) {
    for (QWidget* up = before->parentWidget(); up && up != peer && !target; up = up->parentWidget())
      if (TWinControl* c = ControlOfWidget(up); c && c->TabStop() && c->CanFocus() && TakesFocusIn(peer, up))
        target = up;
  }
  if (!target && TakesFocusIn(peer, peer->focusWidget())) target = peer->focusWidget();
  if (!target)
    if (TWinControl* c = opener->ActiveControl(); c && TakesFocusIn(peer, c->Peer())) target = c->Peer();
  if (!target)
    if (TWinControl* c = opener->FindNextControl(nullptr, true, true, false); c && TakesFocusIn(peer, c->Peer()))
      target = c->Peer();
  if (!target) target = peer;
  // Put now, the focus is the window's own until the window is active.
  target->setFocus(Qt::ActiveWindowFocusReason);
  // What the activation's handlers run may take any of them away.
  QPointer<QWidget> form = peer, focus = target, top = peer->window();
  opener->BringToFront();
  if (!top || !top->isVisible() || vcl::DisplayLost() || Application->Terminated()) return;
  // Brought to the front, a child window takes back the control it last had
  // itself (the side bar clicked before the sheet's button that opened the
  // dialog), and the activation would give the keys to that one: the
  // control chosen above is the window's again before it is activated.
  if (form && focus && (focus == form || TakesFocusIn(form, focus)) && QApplication::focusWidget() != focus)
    focus->setFocus(Qt::ActiveWindowFocusReason);
  // Activation is synchronous, as on Windows: the keys typed next go to it.
  if (QApplication::activeWindow() != top) GiveKeyboardBack(top, nullptr);
  // The toolkit's activation gave the focus to the window's last one.
  if (top && form && focus && QApplication::activeWindow() == top && QApplication::focusWidget() != focus &&
      (focus == form || TakesFocusIn(form, focus)) && !form->isAncestorOf(QApplication::focusWidget()))
    focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace

int TCustomForm::ShowModal() {
  if (FVisible || !FEnabled || FormState.Contains(fsModal) || FFormStyle == fsMDIChild)
    throw EInvalidOperation("Cannot make a visible window modal");
  // The window the dialog is opened from: it owns the dialog (the dialog
  // stays above it) and is the active window again when the dialog ends.
  TCustomForm* opener = Screen ? Screen->ActiveForm() : nullptr;
  if (opener && opener->FormStyle() == fsMDIForm && opener->ActiveMDIChild()) opener = opener->ActiveMDIChild();
  if (opener == this || (opener && !opener->Visible())) opener = nullptr;
  std::weak_ptr<int> openerAlive = opener ? opener->AliveToken() : std::weak_ptr<int>();
  // The control of the opener that has the keyboard focus: it gets it back.
  QPointer<QWidget> focusBefore = QApplication::focusWidget();
  const bool beforeShown = focusBefore && focusBefore->isVisible();
  FormState << fsModal;
  FModalResult = mrNone;
  std::weak_ptr<int> alive = AliveToken();
  HandleNeeded();
  if (QWidget* w = Peer()) {
    QWidget* owner = opener && opener->Peer() ? opener->Peer()->window() : nullptr;
    if (owner && owner != w && w->parentWidget() != owner) w->setParent(owner, w->windowFlags() | Qt::Dialog);
    w->setWindowModality(Qt::ApplicationModal);
  }
  TModalResult result = mrCancel;
  auto backToOpener = [&] {
    if (!openerAlive.expired() && opener->Visible()) ReturnToOpener(opener, focusBefore.data(), beforeShown);
  };
  // Keys typed right after the answer that the display still addresses to
  // the dialog go on to the window it was opened from.
  ForwardKeysOfGoneWindow(Peer());
  try {
    Show();
    while (!alive.expired()) {
      if (Application->Terminated()) FModalResult = mrCancel;
      if (FModalResult != mrNone && CloseModal()) break;
      if (alive.expired()) break;
      Application->HandleMessage();
    }
  } catch (...) {
    if (!alive.expired()) {
      FormState >> fsModal;
      if (Peer()) Peer()->setWindowModality(Qt::NonModal);
      SetVisible(false);
    }
    backToOpener();
    throw;
  }
  if (alive.expired()) {
    backToOpener();
    return result;
  }
  result = FModalResult;
  FormState >> fsModal;
  SetVisible(false);
  if (Peer()) Peer()->setWindowModality(Qt::NonModal);
  backToOpener();
  return result;
}

namespace {

// Swallows keyboard and mouse input meant for any window but one, also
// input sent directly to a widget, and a close asked of another window (its
// close box: the program closes its windows otherwise), as a modal window
// keeps it back.
class InputOwnerFilter : public QObject {
 public:
  explicit InputOwnerFilter(QWidget* owner) : FOwner(owner) {}
  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Close: {
        auto* w = qobject_cast<QWidget*>(target);
        if (w && w->isWindow() && FOwner && w != FOwner.data()) {
          event->ignore();
          return true;
        }
        break;
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        // Keys typed while another window is active (its title bar was
        // clicked) go to the window that takes the input, as a modal
        // window's do: Escape there still answers.
        auto* w = qobject_cast<QWidget*>(target);
        if (w && FOwner && w->window() != FOwner.data()) {
          QWidget* to = FOwner->focusWidget() ? FOwner->focusWidget() : FOwner.data();
          std::unique_ptr<QEvent> copy(event->clone());
          QCoreApplication::sendEvent(to, copy.get());
          return true;
        }
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::Wheel:
      case QEvent::ContextMenu: {
        auto* w = qobject_cast<QWidget*>(target);
        if (w && FOwner && w->window() != FOwner.data()) return true;
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  QPointer<QWidget> FOwner;
};

}  // namespace

void TCustomForm::SetInputModal(bool on) {
  HandleNeeded();
  if (!Peer()) return;
  static InputOwnerFilter* filter = nullptr;
  if (filter) {
    qApp->removeEventFilter(filter);
    delete filter;
    filter = nullptr;
  }
  if (on) {
    filter = new InputOwnerFilter(Peer());
    qApp->installEventFilter(filter);
  }
}

bool TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone) {
    FModalResult = mrNone;
    return false;
  }
  if (action == caFree) Release();
  return true;
}

void TCustomForm::Close() {
  if (FormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = FFormStyle == fsMDIChild ? (FBorderIcons.Contains(biMinimize) ? caMinimize : caNone) : caHide;
  std::weak_ptr<int> alive = AliveToken();
  DoClose(action);
  if (alive.expired() || action == caNone) return;
  if (Application->MainForm() == this)
    Application->Terminate();
  else if (action == caHide)
    SetVisible(false);
  else if (action == caMinimize)
    SetWindowState(wsMinimized);
  else
    Release();
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Release() {
  std::weak_ptr<int> alive = AliveToken();
  TCustomForm* self = this;
  EnsureQtApplication();
  QMetaObject::invokeMethod(
      qApp,
      [alive, self] {
        if (alive.expired()) return;
        // Never freed under a command that holds the input (the messages
        // its end reads can come while its code is still on the stack):
        // asked again once it has ended.
        if (vcl::AtHoldEnd([alive, self] {
              if (!alive.expired()) self->Release();
            }))
          return;
        RunGuarded([&] { self->Perform(CM_RELEASE, 0, 0); });
      },
      Qt::QueuedConnection);
}

void TCustomForm::CMRelease(TMessage&) { Free(); }

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::WMActivate(TMessage& Message) {
  if (Message.WParam) {
    if (FActive) return;
    FActive = true;
    Screen->SetActiveForm(this);
    std::weak_ptr<int> alive = AliveToken();
    Activate();
    if (alive.expired()) return;
    if (FActiveControl && FActiveControl->Peer() && !FActiveControl->Focused()) SetWindowFocus();
  } else {
    if (!FActive) return;
    FActive = false;
    Deactivate();
  }
}

void TCustomForm::CMDialogKey(TWMKey& Message) {
  if (GetKeyState(VK_MENU) >= 0) {
    switch (Message.CharCode) {
      case VK_TAB:
        if (GetKeyState(VK_CONTROL) >= 0) {
          SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
          Message.Result = 1;
          return;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN:
        if (FActiveControl && FActiveControl->Parent()) {
          FActiveControl->Parent()->SelectNext(FActiveControl,
                                               Message.CharCode == VK_RIGHT || Message.CharCode == VK_DOWN, false);
          Message.Result = 1;
        }
        return;
      default:
        break;
    }
  }
  TScrollingWinControl::CMDialogKey(Message);
}

void TCustomForm::PaintWindow(HDC DC) {
  if (!OnPaint) return;
  FCanvas->Lock();
  FCanvas->SetHandle(DC);
  try {
    OnPaint(this);
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}

void TCustomForm::Dispatch(void* Message) {
  TMessage& m = *static_cast<TMessage*>(Message);
  switch (m.Msg) {
    case WM_CLOSE: WMClose(m); break;
    case WM_ACTIVATE: WMActivate(m); break;
    case CM_RELEASE: CMRelease(m); break;
    default: TScrollingWinControl::Dispatch(Message); break;
  }
}

void TCustomForm::DefaultHandler(void* Message) { TScrollingWinControl::DefaultHandler(Message); }

// ---------------------------------------------------------------------------
// TScreen

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

int TScreen::PixelsPerInch() const {
  EnsureQtApplication();
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return 96;
  return std::max(1, static_cast<int>(s->logicalDotsPerInchY() + 0.5));
}

int TScreen::Width() const {
  EnsureQtApplication();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const {
  EnsureQtApplication();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 768;
}

namespace {
bool g_workAreaOverridden = false;
TRect g_workArea(0, 0, 0, 0);
}  // namespace

void SetWorkAreaOverride(const TRect* area) {
  g_workAreaOverridden = area != nullptr;
  g_workArea = area ? *area : TRect(0, 0, 0, 0);
}

TRect ScreenWorkArea() {
  if (g_workAreaOverridden) return g_workArea;
  EnsureQtApplication();
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return TRect(0, 0, 0, 0);
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return TRect(0, 0, 0, 0);
  const QRect r = s->availableGeometry();
  return TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

static Qt::CursorShape ShapeOf(TCursor c) {
  switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

void TScreen::SetCursor(TCursor v) {
  if (v == FCursor) return;
  FCursor = v;
  EnsureQtApplication();
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (v == crDefault) return;
  if (v > 0) {
    auto it = FCursors.find(v);
    QImage picture;
    int hx = 0, hy = 0;
    if (it != FCursors.end() && IconToQImage(it->second, picture, hx, hy)) {
      QGuiApplication::setOverrideCursor(QCursor(QPixmap::fromImage(picture), hx, hy));
      return;
    }
  }
  QGuiApplication::setOverrideCursor(QCursor(ShapeOf(v)));
}

HCURSOR TScreen::Cursors(int index) const {
  auto it = FCursors.find(index);
  return it == FCursors.end() ? nullptr : it->second;
}

void TScreen::SetCursors(int index, HCURSOR cursor) { FCursors[index] = cursor; }

HCURSOR LoadCursorFromFile(const AnsiString& fileName) { return LoadIconFromFile(fileName, 32, 32); }

TWinControl* TScreen::ActiveControl() const { return FActiveForm ? FActiveForm->ActiveControl() : nullptr; }

TCustomForm* TScreen::Forms(int index) const {
  if (index < 0 || index >= FormCount()) throw EListError("List index out of bounds (" + AnsiString(index) + ")");
  return FForms[static_cast<size_t>(index)];
}

void TScreen::AddForm(TCustomForm* f) { FForms.push_back(f); }

void TScreen::RemoveForm(TCustomForm* f) {
  auto it = std::find(FForms.begin(), FForms.end(), f);
  if (it != FForms.end()) FForms.erase(it);
  if (FActiveForm == f) FActiveForm = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* f) {
  if (FActiveForm == f) return;
  FActiveForm = f;
  if (OnActiveFormChange) OnActiveFormChange(this);
}

// ---------------------------------------------------------------------------
// TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) { Title = "Vestora"; }
TApplication::~TApplication() = default;

void TApplication::Initialize(int argc, char** argv) {
  if (argc > 0 && argv) {
    g_argc = argc;
    g_argv = argv;
  }
  EnsureQtApplication();
}

void TApplication::Run() {
  EnsureQtApplication();
  ++g_runLevel;
  if (FMainForm && !FMainForm->Visible()) FMainForm->Show();
  // The main window has measured its texts and drawn its icons; its start
  // needed no plug-in of an image format but the icon's own.
  vcl::WaitForToolkitAhead();
  vcl::LoadImagePluginsAhead();
  while (!FTerminated) HandleMessage();
  // Nothing of the toolkit's runs on a worker once the application ends.
  vcl::WaitForToolkitAhead();
  --g_runLevel;
  // What runs after the loop (the shut-down's question and the window it
  // opens) shows its boxes again: a round of the toolkit's own loop takes
  // back the end that Terminate gave the loops it found running.
  if (g_toolkitLoopsEnded && g_runLevel == 0 && QThread::currentThread()->loopLevel() == 0) {
    g_toolkitLoopsEnded = false;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }
}

void TApplication::Terminate() {
  FTerminated = true;
  // The toolkit's own loops that run (a box, a dialog) end with the
  // program's; with none running nothing is ended, so that the boxes shown
  // after the program's loop still wait for their answers.
  if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) {
    g_toolkitLoopsEnded = true;
    QCoreApplication::instance()->exit(0);
  }
}

void TApplication::ProcessMessages() {
  EnsureQtApplication();
  if (g_noMoreMessages || vcl::DisplayLost()) return;
  vcl::TWorkScope work;
  // Under a command the user's input is kept by its hold (vcl::TInputHeld).
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TApplication::HandleMessage() {
  EnsureQtApplication();
  if (g_noMoreMessages) return;
  struct Depth {
    Depth() { ++g_handleDepth; }
    ~Depth() { --g_handleDepth; }
  } depth;
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  if (OnIdle) OnIdle(this);
}

namespace vcl {

bool InOutermostLoop() {
  // A box or dialog of the toolkit runs a loop of its own; a modal window
  // and a wait window handle messages one level deeper than Run.
  return g_runLevel > 0 && g_handleDepth == 1 && g_workDepth == 0 && g_waits.empty() &&
         QThread::currentThread()->loopLevel() == 0;
}

bool InWork() { return g_workDepth > 0; }

TWorkScope::TWorkScope() { ++g_workDepth; }
TWorkScope::~TWorkScope() { --g_workDepth; }

TWaitScope::TWaitScope(std::function<void()> cancel) : FCancel(std::move(cancel)) { g_waits.push_back(this); }

TWaitScope::~TWaitScope() {
  auto it = std::find(g_waits.begin(), g_waits.end(), this);
  if (it != g_waits.end()) g_waits.erase(it);
}

void TWaitScope::Serve() {
  EnsureQtApplication();
  if (g_noMoreMessages) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TWaitScope::ServeNext() {
  EnsureQtApplication();
  if (g_noMoreMessages || FCancelled) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool InWait() { return !g_waits.empty(); }

void ServeNoMoreMessages() { g_noMoreMessages = true; }

bool DisplayLost() {
  xcb_connection_t* c = ToolkitXConnection();
  return c && xcb_connection_has_error(c) != 0;
}

bool WaitsEndedByProgramEnd() { return g_waitsEndedByProgramEnd; }

void CancelWaits() {
  g_waitsEndedByProgramEnd = true;
  // A cancel may end other waits (their scopes go while it runs): the list
  // is read again after each.
  for (;;) {
    TWaitScope* next = nullptr;
    for (auto it = g_waits.rbegin(); it != g_waits.rend(); ++it)
      if (!(*it)->FCancelled) {
        next = *it;
        break;
      }
    if (!next) return;
    next->FCancelled = true;
    if (next->FCancel) next->FCancel();
  }
}

}  // namespace vcl

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr p = std::current_exception();
  if (!p) return;
  auto report = [&](Exception& e) {
    try {
      if (OnException)
        OnException(Sender, &e);
      else
        ShowException(&e);
    } catch (...) {
      // The handler of failures must not fail into the toolkit.
    }
  };
  try {
    std::rethrow_exception(p);
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (EAbort&) {
  } catch (Exception& e) {
    report(e);
  } catch (std::exception& e) {
    Exception wrapped{AnsiString(e.what())};
    report(wrapped);
  } catch (...) {
    Exception wrapped{AnsiString("Neznámá výjimka")};
    report(wrapped);
  }
}

void TApplication::ShowException(Exception* E) {
  if (!E) return;
  AnsiString msg = E->Message;
  if (!msg.IsEmpty() && msg[msg.Length()] > '.') msg += ".";
  MessageBox(msg, Title, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
  return ShowMessageBox(Text, Caption, Flags);
}

bool TApplication::Active() const { return QApplication::activeWindow() != nullptr; }

AnsiString TApplication::ExeName() const {
  EnsureQtApplication();
  return AnsiString(Utf8ToCp1250(QCoreApplication::applicationFilePath().toStdString()));
}

void TApplication::FormClosedMain(TCustomForm* f) {
  if (FMainForm == f) FMainForm = nullptr;
}

// ---------------------------------------------------------------------------

bool SaveControlImage(TWinControl* Control, const AnsiString& FileName) {
  if (!Control) return false;
  try {
    Control->HandleNeeded();
  } catch (...) {
    return false;
  }
  QWidget* w = Control->Peer();
  if (!w) return false;
  QCoreApplication::processEvents();
  QImage img = w->grab().toImage();
  if (img.isNull()) return false;
  return img.save(QString::fromStdString(Cp1250ToUtf8(FileName.str())), "PNG");
}
