// Window messages: the numbers of the Win32 messages, the control
// notifications and the layer's own component messages (CM_...), with the
// message record TMessage and the cracked views of it that handlers take.
//
// Every view has the layout of TMessage (Msg, wParam, lParam, Result), so a
// handler may take a TWMKey& for the TMessage that WndProc received.
#pragma once

#include "platform/vcl/Windows.h"

// These are the Win32 numbers, so values that come from Windows-style code can be compared with
// them directly. Those below WM_USER have one meaning for every kind of window.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
// The answer is a set of DLGC_ flags naming the keys a control wants for itself. TMenuBar answers
// DLGC_WANTARROWS, without which the arrows would move the focus among the form's controls.
constexpr UINT WM_GETDLGCODE = 0x0087;
// WM_KEYFIRST and WM_KEYLAST bound the key messages, 0x0100 to 0x0108 inclusive, for range tests.
// WM_KEYFIRST equals WM_KEYDOWN, so one switch cannot have a case for each.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// The mouse range works the same way, from 0x0200 to 0x020A inclusive. It takes in the wheel,
// whose position is in screen coordinates while the moves and buttons give client coordinates, so
// code handling the whole range must tell them apart.
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELAST = 0x020A;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
// From here up to WM_APP a number belongs to the window class that receives it, so two kinds of
// control may use the same one for different things.
constexpr UINT WM_USER = 0x0400;
// The layer's own CM_ and CN_ numbers, from 0xB000 and 0xBC00, lie above this value and so stay
// clear of the system and control messages.
constexpr UINT WM_APP = 0x8000;

// Edit control messages and notifications
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SCROLL = 0x00B5;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_SETWORDBREAKPROC = 0x00D0;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETMARGINS = 0x00D3;
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT EM_CHARFROMPOS = 0x00D7;
// Margin flags for EM_SETMARGINS, which may be combined: 0x0001 | 0x0002 = 0x0003 names both
// sides.
constexpr UINT EC_LEFTMARGIN = 0x0001;
constexpr UINT EC_RIGHTMARGIN = 0x0002;
// Codes passed to the procedure installed with EM_SETWORDBREAKPROC, telling it what is asked; they
// are not messages.
constexpr int WB_LEFT = 0;
constexpr int WB_RIGHT = 1;
constexpr int WB_ISDELIMITER = 2;
// Notification codes are Words because they travel in the high word of WM_COMMAND's wParam.
// EN_SETFOCUS has the same number as WM_KEYDOWN without a clash, since one is read from NotifyCode
// and the other from Msg.
constexpr Word EN_SETFOCUS = 0x0100;
constexpr Word EN_KILLFOCUS = 0x0200;
constexpr Word EN_CHANGE = 0x0300;
constexpr Word EN_UPDATE = 0x0400;

// Button messages and notifications
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
// The first three are alternative check states, to be compared and not tested as bits; BST_PUSHED
// and BST_FOCUS are bits added to them. A checked button held down has state 0x0001 | 0x0004 =
// 0x0005.
constexpr WPARAM BST_UNCHECKED = 0x0000;
constexpr WPARAM BST_CHECKED = 0x0001;
constexpr WPARAM BST_INDETERMINATE = 0x0002;
constexpr WPARAM BST_PUSHED = 0x0004;
constexpr WPARAM BST_FOCUS = 0x0008;
// Zero is a real code here, and STN_CLICKED has the same value, so the code alone does not tell
// which kind of control was clicked.
constexpr Word BN_CLICKED = 0;
constexpr Word BN_DOUBLECLICKED = 5;

// Static notifications
constexpr Word STN_CLICKED = 0;

// Combo box messages and notifications
constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
// Negative because 0 is a valid index: CB_GETCURSEL answers 0 for the first entry and -1 for no
// selection. Keep the result signed when comparing.
constexpr LRESULT CB_ERR = -1;
constexpr Word CBN_SELCHANGE = 1;
constexpr Word CBN_DBLCLK = 2;
constexpr Word CBN_SETFOCUS = 3;
constexpr Word CBN_KILLFOCUS = 4;
constexpr Word CBN_EDITCHANGE = 5;
constexpr Word CBN_EDITUPDATE = 6;
constexpr Word CBN_DROPDOWN = 7;
constexpr Word CBN_CLOSEUP = 8;
constexpr Word CBN_SELENDOK = 9;
constexpr Word CBN_SELENDCANCEL = 10;

// List box messages and notifications
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
// As with CB_ERR, -1 stands apart from index 0, the first line of the list.
constexpr LRESULT LB_ERR = -1;
constexpr Word LBN_SELCHANGE = 1;
constexpr Word LBN_DBLCLK = 2;

// Track bar messages
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_SETTICFREQ = WM_USER + 20;
constexpr UINT TBM_SETPOS = WM_USER + 5;
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
constexpr UINT TBM_CLEARSEL = WM_USER + 19;
constexpr UINT TBM_SETSEL = WM_USER + 10;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr UINT TBM_SETTHUMBLENGTH = WM_USER + 27;
constexpr UINT TBM_GETTHUMBLENGTH = WM_USER + 28;

// Progress bar messages
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
// WM_USER + 8 is also TBM_SETRANGEMAX. The receiving control decides the meaning, and a switch
// that listed both would not compile.
constexpr UINT PBM_GETPOS = WM_USER + 8;

// Scroll codes of WM_HSCROLL / WM_VSCROLL
constexpr Word SB_LINEUP = 0;
// The horizontal names repeat the vertical values, so one handler can serve both bars; Msg tells
// which direction is meant.
constexpr Word SB_LINELEFT = 0;
constexpr Word SB_LINEDOWN = 1;
constexpr Word SB_LINERIGHT = 1;
constexpr Word SB_PAGEUP = 2;
constexpr Word SB_PAGELEFT = 2;
constexpr Word SB_PAGEDOWN = 3;
constexpr Word SB_PAGERIGHT = 3;
// Only SB_THUMBPOSITION and SB_THUMBTRACK bring a position in the message, read with
// TWMScroll::Pos. Tracking is sent while the thumb is dragged, and the position once it is let go.
constexpr Word SB_THUMBPOSITION = 4;
constexpr Word SB_THUMBTRACK = 5;
constexpr Word SB_TOP = 6;
constexpr Word SB_BOTTOM = 7;
constexpr Word SB_ENDSCROLL = 8;

// Owner drawing
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
// The action says why drawing is asked for, and its values are bits, so test them with & and not
// with ==.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
// State bits combine as well: a selected item that has the focus carries 0x0001 | 0x0010 = 0x0011.
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// Reaches the handler as a pointer in the lParam of WM_DRAWITEM. itemAction and itemState take the
// ODA_ and ODS_ bits, and rcItem is the item's area on hDC. Every plain field starts at zero or
// null, so a sender need fill in only what applies.
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  TRect rcItem;
  std::uintptr_t itemData = 0;
};
typedef DRAWITEMSTRUCT TDrawItemStruct;

// Works in both directions: the sender fills in which item is meant, and the handler writes
// itemWidth and itemHeight through the pointer as its answer.
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  std::uintptr_t itemData = 0;
};
typedef MEASUREITEMSTRUCT TMeasureItemStruct;

// Component messages of the layer (from 0xB000, as the VCL numbers them).
constexpr UINT CM_BASE = 0xB000;
// Offsets are written in decimal: CM_ENTER is 0xB000 + 28 = 0xB01C. A new message needs an offset
// no other uses, or a message map listing both will not compile.
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_COLORCHANGED = CM_BASE + 14;
constexpr UINT CM_FONTCHANGED = CM_BASE + 15;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 16;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 22;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 23;
constexpr UINT CM_EXIT = CM_BASE + 27;
constexpr UINT CM_ENTER = CM_BASE + 28;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 29;
constexpr UINT CM_RELEASE = CM_BASE + 33;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
// Offset 16 already belongs to CM_CURSORCHANGED at 0xB010; the added 0x100 puts this one at
// 0xB110.
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16 + 0x100;
constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
constexpr UINT CM_CONTROLCHANGE = CM_BASE + 36;
constexpr UINT CM_CHILDKEY = CM_BASE + 44;
// Kept apart from CM_COLORCHANGED in the same way: 0xB10E against 0xB00E.
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 14 + 0x100;
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 62;
// The keys that change a page (Ctrl+Tab and Ctrl+Page Down forward,
// Ctrl+Shift+Tab and Ctrl+Page Up back), offered to the control with the
// focus and then to each of its parents, innermost first: wParam 1 forward,
// 0 back; lParam 1 when the last page may go round to the first (asked only
// once no control changed its page without going round). A control that
// changed its page (or keeps it on purpose) answers non-zero.
constexpr UINT CM_PAGEKEY = CM_BASE + 90;

// Notifications reflected back to the control that sent them.
constexpr UINT CN_BASE = 0xBC00;
// The reflected number is the original plus the base: CN_COMMAND is 0xBC00 + 0x0111 = 0xBD11.
// Subtracting CN_BASE gives the original back. The highest CM_ number, 0xB110, stays below this
// range.
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
// Having its own number lets a control handle a reflected key apart from the plain WM_KEYDOWN.
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;

// ---------------------------------------------------------------------------
// The message record

struct TMessage {
  // The order and width of these four fields are the contract for every view below, because
  // handlers reach them by a cast of the same memory. A field added or moved here must be added or
  // moved in each view too.
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
  TMessage() = default;
  // Leaves Result at 0, which is what the sender reads when no handler sets it.
  TMessage(UINT msg, WPARAM w, LPARAM l) : Msg(msg), WParam(w), LParam(l) {}
};
typedef TMessage* PMessage;

// Cracked views. Each has the members of TMessage in the same places.
struct TWMKey {
  UINT Msg;
  // CharCode overlays the low 16 bits of wParam on a little-endian machine. It is the message's
  // own storage and not a copy, so a handler that sets CharCode to 0 changes what later handlers
  // and the sender see.
  union { WPARAM WParam; Word CharCode; };
  // KeyData likewise overlays the low part of lParam, as wide as an int.
  union { LPARAM LParam; int KeyData; };
  LRESULT Result;
};
// These are further names for one type, so overloads cannot tell them apart; only Msg says whether
// a key went down or up.
typedef TWMKey TWMKeyDown;
typedef TWMKey TWMKeyUp;
typedef TWMKey TWMChar;
typedef TWMKey TWMSysKeyDown;

struct TWMSetFocus {
  UINT Msg;
  // On WM_SETFOCUS this is the window that lost the focus, on WM_KILLFOCUS the one that receives
  // it; in both cases the other window, not the receiver.
  union { WPARAM WParam; HWND FocusedWnd; };
  LPARAM LParam;
  LRESULT Result;
};
typedef TWMSetFocus TWMKillFocus;

struct TWMMouse {
  UINT Msg;
  union { WPARAM WParam; WPARAM Keys; };
  LPARAM LParam;
  LRESULT Result;
  // The halves of lParam are read as signed, since a captured mouse can be left of or above the
  // window. An lParam of 0x000AFFFB gives X = -5 and Y = 10.
  int XPos() const { return GET_X_LPARAM(LParam); }
  int YPos() const { return GET_Y_LPARAM(LParam); }
  TPoint Pos() const { return TPoint(XPos(), YPos()); }
};

struct TWMMouseWheel {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
  WPARAM Keys() const { return LOWORD(WParam); }
  // The cast restores the sign that HIWORD drops: 0xFF88 would read as 65416 but is -120, one
  // notch towards the user.
  int WheelDelta() const { return static_cast<std::int16_t>(HIWORD(WParam)); }
  // Screen position of the pointer.
  int XPos() const { return GET_X_LPARAM(LParam); }
  int YPos() const { return GET_Y_LPARAM(LParam); }
};

struct TWMContextMenu {
  UINT Msg;
  union { WPARAM WParam; HWND hWnd; };
  LPARAM LParam;
  LRESULT Result;
  // Screen position; -1, -1 when the menu key asked for the menu.
  int XPos() const { return GET_X_LPARAM(LParam); }
  // An lParam with all its low 32 bits set yields -1 here and in XPos, which is how the menu key's
  // request shows itself.
  int YPos() const { return GET_Y_LPARAM(LParam); }
};

struct TWMSize {
  UINT Msg;
  WPARAM SizeType;
  LPARAM LParam;
  LRESULT Result;
  // Sizes are read as unsigned, unlike mouse positions, so a width of 40000 stays 40000; 65535 is
  // the largest that fits.
  int Width() const { return LOWORD(LParam); }
  int Height() const { return HIWORD(LParam); }
};

struct TWMPaint {
  UINT Msg;
  union { WPARAM WParam; HDC DC; };
  LPARAM LParam;
  LRESULT Result;
};

struct TWMCommand {
  UINT Msg;
  WPARAM WParam;
  // Ctl is null when the command came from a menu or an accelerator and not from a control.
  union { LPARAM LParam; HWND Ctl; };
  LRESULT Result;
  Word ItemID() const { return LOWORD(WParam); }
  // With wParam 0x03000065, ItemID is 0x65 = 101 and this is 0x0300, EN_CHANGE.
  Word NotifyCode() const { return HIWORD(WParam); }
};

struct TWMScroll {
  UINT Msg;
  WPARAM WParam;
  union { LPARAM LParam; HWND ScrollBar; };
  LRESULT Result;
  Word ScrollCode() const { return LOWORD(WParam); }
  // Signed 16 bits, so the position lies between -32768 and 32767, and 0xFFFF means -1. It has
  // meaning only with the two thumb codes.
  int Pos() const { return static_cast<std::int16_t>(HIWORD(WParam)); }
};

struct TWMShowWindow {
  UINT Msg;
  // As wide as wParam and not a bool, so that the layout holds; any non-zero value means the
  // window is being shown.
  union { WPARAM WParam; WPARAM Show; };
  LPARAM LParam;
  LRESULT Result;
};

struct TWMSetText {
  UINT Msg;
  WPARAM WParam;
  // Text is the sender's own pointer, so a handler that needs the string after the message must
  // copy it.
  union { LPARAM LParam; const char* Text; };
  LRESULT Result;
};

struct TWMDrawItem {
  UINT Msg;
  WPARAM Ctl;
  // The same pointer as lParam under its real type, so the handler draws from the sender's
  // structure without a cast.
  union { LPARAM LParam; DRAWITEMSTRUCT* DrawItemStruct; };
  LRESULT Result;
};

struct TWMMeasureItem {
  UINT Msg;
  WPARAM IDCtl;
  // Sizes stored through this pointer land in the sender's structure, which is how the answer gets
  // back.
  union { LPARAM LParam; MEASUREITEMSTRUCT* MeasureItemStruct; };
  LRESULT Result;
};

// Messages whose parameters need no names of their own use the plain record, so a handler declared
// with any of these names takes a TMessage&.
typedef TMessage TWMNoParams;
typedef TMessage TWMGetDlgCode;
typedef TMessage TWMClose;
typedef TMessage TWMEnable;
typedef TMessage TCMDialogKey;

// Message maps in the C++Builder shape. Inside a class:
//
//   BEGIN_MESSAGE_MAP
//     VCL_MESSAGE_HANDLER(WM_KEYDOWN, TWMKey, WMKeyDown)
//   END_MESSAGE_MAP(TBaseClass)
//
// overrides Dispatch: a listed message goes to its handler, every other one
// to the base class. A handler passes a message on with TBaseClass::Dispatch.
#define BEGIN_MESSAGE_MAP                                   \
 public:                                                    \
  void Dispatch(void* Message) override {                   \
    switch (static_cast<TMessage*>(Message)->Msg) {
// The break ends the dispatch after the handler, so the base class sees the message only if the
// handler passes it on. The cast is unchecked: type must be TMessage or a view with its layout.
// Listing one number twice is a compile error, as two cases would have the same value.
#define VCL_MESSAGE_HANDLER(msg, type, method)              \
      case msg:                                             \
        method(*reinterpret_cast<type*>(Message));          \
        break;
#define MESSAGE_HANDLER(msg, type, method) VCL_MESSAGE_HANDLER(msg, type, method)
// The call names the base class explicitly, since a virtual call would enter this same override
// again without end. Members declared after the map are public until the next access specifier,
// because BEGIN_MESSAGE_MAP opened a public section.
#define END_MESSAGE_MAP(base)                               \
      default:                                              \
        base::Dispatch(Message);                            \
        break;                                              \
    }                                                       \
  }
