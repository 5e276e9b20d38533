// The seam between the VCL-shaped classes and Qt, for the layer's own source
// files and for the few other places that host a Qt widget of their own
// (the rich-text editor, the image view). Qt types are only forward-declared
// here; the callers include the Qt headers they need.
#pragma once

#include <functional>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Messages.h"

struct xcb_connection_t;

class QColor;
class QEvent;
class QFont;
class QImage;
class QObject;
class QPainter;
class QString;
class QWidget;

class TWinControl;
class TControl;
struct TCreateParams;

// Texts: code page 1250 <-> Qt.
QString QStringFromAnsi(const AnsiString& text);
AnsiString AnsiFromQString(const QString& text);

// Colours and fonts.
QColor QColorFromTColor(TColor c);
TColor TColorFromQColor(const QColor& c);
QFont QFontFromData(const TFontData& font);

// Makes sure the one QApplication exists (created on first use with the
// program's arguments when VclInitialize was called, otherwise with a dummy
// argument list; without a display it runs offscreen).
void EnsureQtApplication();
// Czech for the toolkit: the default locale cs_CZ and Qt's own Czech
// translations (file dialogs, standard buttons). Called by
// EnsureQtApplication; false when the translations are not installed.
bool UseCzechLanguage();

// The SB_ code of a Qt slider action (QAbstractSlider::SliderAction);
// SB_THUMBPOSITION for a change without an action.
Word ScrollCodeOfSliderAction(int action);

// The picture and hot spot of a live icon handle (Icons.h).
bool IconToQImage(HICON icon, QImage& image, int& hotX, int& hotY);

// A picture decoded from its bytes (the format by the bytes when `format`
// is null). Raises EInvalidGraphic: "Obrázek nelze načíst, je příliš velký
// (W × H bodů)." for a picture over 32768 points a side or 120 megapixels,
// "Neznámý formát obrázku" for bytes that are no picture.
QImage DecodePicture(const char* data, size_t size, const char* format = nullptr);

// A screen context painting with the painter (not owned).
TDeviceContext* CreatePainterDC(QPainter* painter);

// Peers.
QWidget* PeerWidget(const TWinControl* control);
// The widget that holds the control's child controls (the peer itself for
// most classes).
QWidget* ClientWidget(const TWinControl* control);
// The control whose peer is the widget or its nearest ancestor; none for a
// widget outside the layer.
TWinControl* ControlOfWidget(const QWidget* widget);
HWND HandleOfWidget(const QWidget* widget);
TWinControl* ControlOfHandle(HWND wnd);

// A window class of the layer: how the peer of a control whose CreateParams
// names the class is built, and what the window procedure does with the
// messages that reach DefaultHandler without a native event (sent or posted
// messages such as WM_SETTEXT, EM_SETSEL, CB_ADDSTRING). The default
// procedure answers true when it handled the message.
struct TPeerClass {
  std::function<QWidget*(TWinControl* control, const TCreateParams& params, QWidget* parent)> Create;
  std::function<bool(TWinControl* control, QWidget* peer, TMessage& message)> DefaultProc;
  // Text of the window as the user sees it (edits); none: the control's own.
  std::function<bool(QWidget* peer, AnsiString& text)> GetText;
  std::function<void(QWidget* peer, const AnsiString& text)> SetText;
  // The widget paints itself (a native control); otherwise the control's
  // PaintWindow paints it.
  bool Native = false;
};
void RegisterPeerClass(const AnsiString& className, const TPeerClass& cls);
const TPeerClass* FindPeerClass(const AnsiString& className);

// Watches a widget that belongs to a control's peer (a child such as the
// line edit of a combo box), translating its events like the peer's own.
void AttachPeerChild(TWinControl* control, QWidget* child);

// Runs code that may throw under the layer's exception barrier: anything
// thrown ends in Application->HandleException.
void RunGuarded(const std::function<void()>& code);

// The toolkit's connection to the X server; null when it runs on another
// platform (offscreen) or not at all.
xcb_connection_t* ToolkitXConnection();
// A box or dialog of the program has just ended: the window it was opened
// from (`top`, a top-level widget) is the active one with the keyboard at
// once, as on Windows when the owner of a box gets it back, not when the
// window manager comes round to it: the toolkit's active window, and on X
// the display's input focus too. `focus`, when given and still shown in it,
// has the focus.
void GiveKeyboardBack(QWidget* top, QWidget* focus);
// Whether the display's input focus is at a window of another program (not
// at none, the screen's root or a window of this program's). False off X.
bool KeyboardAtAnotherProgram();
// Keys the display addressed to a window that has just gone (typed while
// a box was ending: Enter, then the next field's text) go to the widget
// that has the focus instead, as long as the window lives.
void ForwardKeysOfGoneWindow(QWidget* gone);
