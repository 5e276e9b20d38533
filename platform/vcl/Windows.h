// The Win32-shaped surface the program's controls are written against:
// handle and message types, window styles, key codes, box flags, system
// colour indices and the API functions that the layer emulates on Qt.
//
// A window handle (HWND) names one windowed control's current peer. Handles
// are never reused while the program runs; a handle whose window has been
// destroyed or recreated is simply no longer valid (IsWindow answers false,
// messages to it are dropped).
#pragma once

#include <cstdint>

#include "platform/vcl/System.h"

typedef unsigned int UINT;
typedef int BOOL;
// The message parameters and the result are as wide as a pointer, so a message can carry an
// address without cutting it.
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef std::int16_t SHORT;
// Fixed at 32 bits, because a plain long has 64 on 64-bit Linux.
typedef std::int32_t LONG;
typedef std::intptr_t LONG_PTR;
// Untyped handles: any object pointer converts to them silently, so the compiler does not catch a
// mix-up here as it does with the handle types below.
typedef void* HANDLE;
typedef void* HGLOBAL;
typedef void* HINSTANCE;

#ifndef TRUE
// Defined only when missing, since another header may already have brought its own TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The struct is only declared, never completed here. It gives the handle a pointer type of its
// own, so passing an HDC where an HWND is expected does not compile.
struct HWND__;
typedef HWND__* HWND;
struct HDC__;
typedef HDC__* HDC;
struct HGDIOBJ__;
typedef HGDIOBJ__* HGDIOBJ;
// Brushes, pens, fonts and bitmaps share one type, so any of them can go where an HGDIOBJ is
// taken, but the compiler cannot tell a pen from a font.
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBITMAP;
struct HMENU__;
typedef HMENU__* HMENU;
struct HICON__;
typedef HICON__* HICON;
// The same type as HICON, so an overload cannot distinguish a cursor from an icon.
typedef HICON HCURSOR;

// A point; both the VCL (X, Y) and the Win32 (x, y) spellings name the same
// members.
struct TPoint {
  union { int x; int X; };
  union { int y; int Y; };
  TPoint() : x(0), y(0) {}
  TPoint(int ax, int ay) : x(ax), y(ay) {}
  bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const TPoint& o) const { return !(*this == o); }
};
typedef TPoint POINT;

// A rectangle, right and bottom exclusive; both spellings of the edges.
struct TRect {
  union { int left; int Left; };
  union { int top; int Top; };
  union { int right; int Right; };
  union { int bottom; int Bottom; };
  TRect() : left(0), top(0), right(0), bottom(0) {}
  TRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  // The second point is the exclusive corner: it lies just outside the rectangle.
  TRect(const TPoint& tl, const TPoint& br) : left(tl.x), top(tl.y), right(br.x), bottom(br.y) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // Edges in reverse order count as empty too, and for such a rectangle Width or Height is
  // negative.
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // With edges 0, 0, 10, 10 the point (9, 9) is inside and (10, 10) is not, so rectangles that
  // share an edge never both contain a point.
  bool Contains(const TPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  TPoint TopLeft() const { return TPoint(left, top); }
  TPoint BottomRight() const { return TPoint(right, bottom); }
  // Compares the edges, not the area: two empty rectangles at different places are unequal.
  bool operator==(const TRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const TRect& o) const { return !(*this == o); }
};
typedef TRect RECT;

struct TSize {
  int cx = 0;
  int cy = 0;
  TSize() = default;
  TSize(int w, int h) : cx(w), cy(h) {}
};
typedef TSize SIZE;

inline TPoint Point(int x, int y) { return TPoint(x, y); }
inline TRect Rect(int l, int t, int r, int b) { return TRect(l, t, r, b); }
// Takes a width and a height where Rect takes edges: Bounds(10, 20, 30, 40) has right 40 and
// bottom 60.
inline TRect Bounds(int l, int t, int w, int h) { return TRect(l, t, l + w, t + h); }

// Unsigned halves of the low 32 bits; whatever a 64-bit value holds above them is ignored.
inline Word LOWORD(std::uintptr_t v) { return static_cast<Word>(v & 0xFFFF); }
inline Word HIWORD(std::uintptr_t v) { return static_cast<Word>((v >> 16) & 0xFFFF); }
// Signed, unlike LOWORD, because a coordinate can lie left of or above the origin: 0xFFFB gives -5
// here but 65531 from LOWORD.
inline std::int16_t GET_X_LPARAM(LPARAM v) { return static_cast<std::int16_t>(v & 0xFFFF); }
inline std::int16_t GET_Y_LPARAM(LPARAM v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }
// Each half is masked to 16 bits, so a negative lo cannot spill into hi: (-5, 10) packs to
// 0x000AFFFB, and GET_X_LPARAM reads back -5. Going through uint32_t leaves the upper half of a
// 64-bit result zero instead of filled with the sign.
inline LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
// The same packing with an unsigned result. A negative high half needs a signed cast when read:
// -120 comes back from HIWORD as 65416.
inline WPARAM MAKEWPARAM(int lo, int hi) {
  return static_cast<WPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
// Stays 32 bits wide, unlike the two above, which widen to the size of a pointer.
inline std::uint32_t MAKELONG(int lo, int hi) {
  return static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}

// ---------------------------------------------------------------------------
// Window styles
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The general styles sit in the upper 16 bits of the word. The lower 16 belong to the window's
// class, which is why the ES_, BS_, SS_, CBS_ and LBS_ values further down overlap one another.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// This is WS_BORDER and WS_DLGFRAME together (0x00800000 | 0x00400000). A test for a caption must
// compare the whole mask, as a nonzero result can come from a mere border.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// This bit equals WS_GROUP and the next equals WS_TABSTOP. Which one is meant depends on the
// window: boxes on a framed top-level window, group and tab stop on a control in a dialog.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

// Extended styles form a word of their own, read with GWL_EXSTYLE. Their bits mean something else
// in the normal style: 0x00020000 is WS_EX_STATICEDGE here and WS_GROUP there.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
// Scroll bar window style: vertical.
constexpr DWORD SBS_VERT = 0x0001;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;

// Class styles
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

// EDIT
constexpr DWORD ES_LEFT = 0x0000;
// Left alignment is 0, so it cannot be tested as a bit; it holds when neither this nor ES_RIGHT is
// set.
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

// BUTTON
constexpr DWORD BS_PUSHBUTTON = 0x0000;
// The kinds of button are numbers in the low four bits, not flags. BS_AUTOCHECKBOX (3) contains
// the bits of both 1 and 2, so mask with BS_TYPEMASK and compare for equality.
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_LEFTTEXT = 0x0020;
constexpr DWORD BS_LEFT = 0x0100;
constexpr DWORD BS_RIGHT = 0x0200;
// Both horizontal bits at once (0x0100 | 0x0200), so a test for BS_LEFT alone also matches centred
// text. BS_VCENTER combines BS_TOP and BS_BOTTOM in the same way.
constexpr DWORD BS_CENTER = 0x0300;
constexpr DWORD BS_TOP = 0x0400;
constexpr DWORD BS_BOTTOM = 0x0800;
constexpr DWORD BS_VCENTER = 0x0C00;
constexpr DWORD BS_MULTILINE = 0x2000;

// STATIC
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_OWNERDRAW = 0x000D;
// The kind takes the low five bits: SS_NOTIFY | SS_OWNERDRAW is 0x010D, and masking leaves 0x0D,
// which is SS_OWNERDRAW.
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_CENTERIMAGE = 0x0200;

// COMBOBOX
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
// Equals CBS_SIMPLE | CBS_DROPDOWN, so a bit test for CBS_DROPDOWN is true for this style as well.
// Compare the low two bits as a number.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;

// LISTBOX
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
// A bundle of LBS_NOTIFY, LBS_SORT, WS_BORDER and WS_VSCROLL: 0x0003 with 0x00800000 and
// 0x00200000.
constexpr DWORD LBS_STANDARD = 0x00A00003;

// Track bar
constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
// Zero, so a horizontal bar is one without TBS_VERT.
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
// The same bit as TBS_TOP; the orientation decides whether it puts the ticks above or to the left.
constexpr DWORD TBS_LEFT = 0x0004;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;
constexpr DWORD TBS_ENABLESELRANGE = 0x0020;
constexpr DWORD TBS_FIXEDLENGTH = 0x0040;
constexpr DWORD TBS_NOTHUMB = 0x0080;

// Tab control
constexpr DWORD TCS_HOTTRACK = 0x0040;
constexpr DWORD TCS_OWNERDRAWFIXED = 0x2000;

// ---------------------------------------------------------------------------
// Window long indices (GetWindowLong / SetWindowLong)
constexpr int GWL_WNDPROC = -4;
// GetWindowLong answers 0 for this index and for GWL_WNDPROC; it serves the style, the extended
// style and the user data.
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;

// Dialog codes (WM_GETDLGCODE)
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// The same value as DLGC_WANTALLKEYS, so an answer cannot tell the two apart.
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// ---------------------------------------------------------------------------
// Virtual key codes
constexpr Word VK_LBUTTON = 0x01;
constexpr Word VK_RBUTTON = 0x02;
constexpr Word VK_CANCEL = 0x03;
constexpr Word VK_MBUTTON = 0x04;
constexpr Word VK_BACK = 0x08;
constexpr Word VK_TAB = 0x09;
constexpr Word VK_CLEAR = 0x0C;
constexpr Word VK_RETURN = 0x0D;
constexpr Word VK_SHIFT = 0x10;
constexpr Word VK_CONTROL = 0x11;
// The Alt key.
constexpr Word VK_MENU = 0x12;
constexpr Word VK_PAUSE = 0x13;
constexpr Word VK_CAPITAL = 0x14;
constexpr Word VK_ESCAPE = 0x1B;
constexpr Word VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
constexpr Word VK_PRIOR = 0x21;
constexpr Word VK_NEXT = 0x22;
constexpr Word VK_END = 0x23;
constexpr Word VK_HOME = 0x24;
constexpr Word VK_LEFT = 0x25;
constexpr Word VK_UP = 0x26;
constexpr Word VK_RIGHT = 0x27;
constexpr Word VK_DOWN = 0x28;
constexpr Word VK_SELECT = 0x29;
constexpr Word VK_PRINT = 0x2A;
constexpr Word VK_SNAPSHOT = 0x2C;
constexpr Word VK_INSERT = 0x2D;
constexpr Word VK_DELETE = 0x2E;
constexpr Word VK_HELP = 0x2F;
constexpr Word VK_LWIN = 0x5B;
constexpr Word VK_RWIN = 0x5C;
constexpr Word VK_APPS = 0x5D;
// The ten keypad digits are consecutive, so code - VK_NUMPAD0 is the digit: 0x65 gives 5.
constexpr Word VK_NUMPAD0 = 0x60;
constexpr Word VK_NUMPAD9 = 0x69;
constexpr Word VK_MULTIPLY = 0x6A;
constexpr Word VK_ADD = 0x6B;
constexpr Word VK_SEPARATOR = 0x6C;
constexpr Word VK_SUBTRACT = 0x6D;
constexpr Word VK_DECIMAL = 0x6E;
constexpr Word VK_DIVIDE = 0x6F;
// The function keys run without a gap: VK_F1 + 4 is 0x74, VK_F5.
constexpr Word VK_F1 = 0x70;
constexpr Word VK_F2 = 0x71;
constexpr Word VK_F3 = 0x72;
constexpr Word VK_F4 = 0x73;
constexpr Word VK_F5 = 0x74;
constexpr Word VK_F6 = 0x75;
constexpr Word VK_F7 = 0x76;
constexpr Word VK_F8 = 0x77;
constexpr Word VK_F9 = 0x78;
constexpr Word VK_F10 = 0x79;
constexpr Word VK_F11 = 0x7A;
constexpr Word VK_F12 = 0x7B;
constexpr Word VK_NUMLOCK = 0x90;
constexpr Word VK_SCROLL = 0x91;
// Codes for one side of the keyboard; VK_SHIFT, VK_CONTROL and VK_MENU stand for either side.
constexpr Word VK_LSHIFT = 0xA0;
constexpr Word VK_RSHIFT = 0xA1;
constexpr Word VK_LCONTROL = 0xA2;
constexpr Word VK_RCONTROL = 0xA3;
constexpr Word VK_LMENU = 0xA4;
constexpr Word VK_RMENU = 0xA5;
// The numbered OEM keys type different characters on different keyboard layouts, so a code here
// does not name a fixed character. Plus, comma, minus and period are the exceptions.
constexpr Word VK_OEM_1 = 0xBA;
constexpr Word VK_OEM_PLUS = 0xBB;
constexpr Word VK_OEM_COMMA = 0xBC;
constexpr Word VK_OEM_MINUS = 0xBD;
constexpr Word VK_OEM_PERIOD = 0xBE;
constexpr Word VK_OEM_2 = 0xBF;
constexpr Word VK_OEM_3 = 0xC0;
constexpr Word VK_OEM_4 = 0xDB;
constexpr Word VK_OEM_5 = 0xDC;
constexpr Word VK_OEM_6 = 0xDD;
constexpr Word VK_OEM_7 = 0xDE;

// Mouse key state flags of the mouse messages
constexpr WPARAM MK_LBUTTON = 0x0001;
// Bits that can be combined in one message, not key codes: 0x0004 is Shift here but the middle
// button among the VK_ values.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
// One notch of the wheel. Finer devices report parts of it, so a delta must be scaled by this
// value, as ScrollByWheel does, rather than counted as whole notches.
constexpr int WHEEL_DELTA = 120;

// ---------------------------------------------------------------------------
// Message boxes
constexpr UINT MB_OK = 0x00000000;
// The box flags are fields of four bits: buttons, then icon, then default button. MB_YESNO |
// MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0124, and the three masks split it into 0x04, 0x20 and
// 0x100.
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
// Shares its value with MB_ICONHAND and MB_ICONSTOP, so a switch may list only one of the three.
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONSTOP = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
// Contains the bits of both the hand and the question icon; compare after MB_ICONMASK instead of
// testing bits.
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// The button codes start at 1, so none of them is mistaken for a zero result.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---------------------------------------------------------------------------
// System colour indices (GetSysColor)
constexpr int COLOR_SCROLLBAR = 0;
// These are indices for GetSysColor, not colours; used directly as a colour, a small number like
// this would be a near-black red.
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
// Another name for the same index, as are the next two, so a switch cannot list both names.
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;

// ShowWindow
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Key state bit of GetKeyState: the key is down.
constexpr SHORT KEY_DOWN_MASK = static_cast<SHORT>(0x8000);

// ---------------------------------------------------------------------------
// API functions emulated by the layer

// Messages: SendMessage calls the window's WndProc at once and returns its
// result (0 for an invalid handle); PostMessage queues the message behind the
// events already waiting and answers FALSE for an invalid handle.
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The message is handled after this returns, so anything the parameters point to must live until
// then; a local variable of the caller will not do.
BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL IsWindow(HWND wnd);
BOOL IsWindowVisible(HWND wnd);
BOOL IsWindowEnabled(HWND wnd);
BOOL EnableWindow(HWND wnd, BOOL enable);
BOOL ShowWindow(HWND wnd, int cmd);
// Whether child is a descendant of parent (not parent itself).
BOOL IsChild(HWND parent, HWND child);
HWND GetParent(HWND wnd);
HWND GetFocus();
// Gives the window the focus; answers the window that had it.
HWND SetFocus(HWND wnd);
HWND GetCapture();
HWND SetCapture(HWND wnd);
BOOL ReleaseCapture();
LONG_PTR GetWindowLong(HWND wnd, int index);
LONG_PTR SetWindowLong(HWND wnd, int index, LONG_PTR value);
BOOL GetWindowRect(HWND wnd, TRect* rect);
BOOL GetClientRect(HWND wnd, TRect* rect);
BOOL ScreenToClient(HWND wnd, TPoint* point);
BOOL ClientToScreen(HWND wnd, TPoint* point);
BOOL GetCursorPos(TPoint* point);
BOOL InvalidateRect(HWND wnd, const TRect* rect, BOOL erase);
BOOL UpdateWindow(HWND wnd);
DWORD GetWindowThreadProcessId(HWND wnd, DWORD* processId);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// Bit 15 set while the key is down (Shift, Ctrl, Alt and the mouse buttons
// as the last input event reported them).
SHORT GetKeyState(int virtKey);
SHORT GetAsyncKeyState(int virtKey);
DWORD GetTickCount();
BOOL MessageBeep(UINT type);
// The system colour of the index (COLOR_...), from the widget palette, as a
// 0x00BBGGRR value.
DWORD GetSysColor(int index);
// number * numerator / denominator rounded to the nearest, -1 for a zero
// denominator.
int MulDiv(int number, int numerator, int denominator);
// A modal box through the application's message-box interface.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// The running system as GetVersionEx reports it.
struct OSVERSIONINFO {
  // Filled in from the start, so a caller need not set it; GetVersionEx neither reads nor changes
  // it.
  DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
  // Text of an installed service pack; GetVersionEx leaves it empty.
  char szCSDVersion[128] = {};
};
constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
// This system presents itself as an NT system of version 6.1.
BOOL GetVersionEx(OSVERSIONINFO* info);
DWORD GetVersion();
