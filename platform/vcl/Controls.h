// Controls: TControl, TWinControl, TGraphicControl, TCustomControl.
//
// A windowed control owns one private Qt peer, created lazily when its
// handle is first needed (parents first, and every windowed child with it).
// The peer's events become window messages that go through the control's
// WndProc and Dispatch; what reaches DefaultHandler goes on to the peer's own
// Qt behaviour, synchronously, like a Win32 default window procedure.
// Keyboard input follows the Win32 order: CN_KEYDOWN (dialog keys:
// WM_GETDLGCODE, then CM_DIALOGKEY to the form), WM_KEYDOWN, then one
// WM_CHAR per typed character. Nothing thrown by a handler unwinds into Qt:
// it ends in Application->HandleException.
//
// Coordinates are VCL ones: Left/Top relative to the parent's client area;
// a form's Left/Top are screen positions and its Width/Height the size of
// its window (client plus BorderWidth on each side).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Messages.h"

class QWidget;
struct TPeerClass;
class TWinControl;
class TCustomForm;
class TPopupMenu;
class TDragObject;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
typedef SetOf<TAnchorKind> TAnchors;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

enum TControlStyleElem {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents
};
typedef SetOf<TControlStyleElem> TControlStyle;

enum TControlStateElem {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking
};
typedef SetOf<TControlStateElem> TControlState;

enum TShiftStateElem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
typedef SetOf<TShiftStateElem> TShiftState;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

typedef short TCursor;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

typedef std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)> TMouseEvent;
typedef std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)> TMouseMoveEvent;
typedef std::function<void(TObject* Sender, Word& Key, TShiftState Shift)> TKeyEvent;
typedef std::function<void(TObject* Sender, char& Key)> TKeyPressEvent;
typedef std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>
    TDragOverEvent;
typedef std::function<void(TObject* Sender, TObject* Source, int X, int Y)> TDragDropEvent;
typedef std::function<void(TObject* Sender, TObject* Target, int X, int Y)> TEndDragEvent;
typedef std::function<void(TObject* Sender, TDragObject*& DragObject)> TStartDragEvent;
typedef std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)> TContextPopupEvent;
typedef std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)> TCanResizeEvent;

// The state of Shift, Ctrl and Alt (and the mouse buttons) as the last
// input event reported them.
TShiftState KeyboardStateToShiftState();
TShiftState KeyDataToShiftState(int KeyData);

class TSizeConstraints : public TPersistent {
 public:
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
  void Assign(TPersistent* Source) override;
  // Clamps a size to the constraints (0 = no limit).
  void Apply(int& w, int& h) const;
};

// Parameters of a window, filled by CreateParams.
struct TCreateParams {
  AnsiString Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  struct {
    UINT style = 0;
  } WindowClass;
  AnsiString WinClassName;
};

// Something being dragged.
class TDragObject : public TObject {
 public:
  virtual TCursor GetDragCursor(bool Accepted, int X, int Y) { return Accepted ? crDrag : crNoDrop; }
};

class TDragControlObject : public TDragObject {
 public:
  explicit TDragControlObject(class TControl* AControl) : Control(AControl) {}
  class TControl* Control;
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // A control whose caption follows its name (csSetCaption) takes the new
  // name as caption while the caption still equals the old name.
  void SetName(const AnsiString& NewName) override;

  // Parent
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  // Geometry
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return TRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.left, r.top, r.Width(), r.Height()); }
  virtual TRect ClientRect();
  int ClientWidth() { return ClientRect().Width(); }
  int ClientHeight() { return ClientRect().Height(); }
  virtual void SetClientWidth(int v);
  virtual void SetClientHeight(int v);
  void SetClientSize(int w, int h);
  // Screen position of the client area's top left corner.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(const TPoint& p);
  TPoint ScreenToClient(const TPoint& p);
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign v);
  TAnchors Anchors{akLeft, akTop};
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool v);
  TSizeConstraints* Constraints() const { return FConstraints.get(); }

  // Appearance and state
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool v);
  TColor Color() const { return FColor; }
  virtual void SetColor(TColor v);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool v);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* v) { FFont->Assign(v); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool v);
  // The window text (Caption and Text are one property, as in the VCL).
  AnsiString Caption() const { return GetText(); }
  void SetCaption(const AnsiString& v) { SetText(v); }
  AnsiString Text() const { return GetText(); }
  void SetText(const AnsiString& v);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v);
  AnsiString Hint;
  bool ShowHint = false;
  bool ParentShowHint = true;
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* v);
  TControlStyle ControlStyle;
  TControlState ControlState;
  TDragMode DragMode = dmManual;
  TDragKind DragKind = dkDrag;
  TCursor DragCursor = crDrag;
  bool IsControl = false;

  // Messages
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  virtual void WndProc(TMessage& Message);
  virtual void Dispatch(void* Message);
  virtual void DefaultHandler(void* Message);

  // Painting
  virtual void Invalidate();
  void Repaint();
  void Refresh() { Repaint(); }
  virtual void Update();
  void BringToFront();
  void SendToBack();

  // Dragging
  void BeginDrag(bool Immediate, int Threshold = -1);
  void EndDrag(bool Drop);
  bool Dragging() const { return FDragging; }

  // Scales position, size and font by M/D.
  virtual void ChangeScale(int M, int D);
  virtual void Click();
  virtual void DblClick();
  // The size the control would take by itself (auto size).
  virtual void AdjustSize();

  // Whether the control and its parents are visible.
  bool IsShowing() const;

  // Alive token: expires when the control is destroyed (for code that must
  // check after calling out).
  std::weak_ptr<int> AliveToken() const { return FAlive; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;
  TContextPopupEvent OnContextPopup;
  TCanResizeEvent OnCanResize;

 protected:
  virtual AnsiString GetText() const;
  // Stores a new window text (the default action of WM_SETTEXT).
  virtual void SetTextInternal(const AnsiString& v);
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void Resize();
  virtual bool CanResize(int& NewWidth, int& NewHeight);
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);
  virtual void DoContextPopup(const TPoint& MousePos, bool& Handled);
  virtual void VisibleChanging() {}
  virtual void FontChanged();
  // Asks the parent to re-align its children.
  void RequestAlign();
  // Updates position and size without side effects on the peer.
  void UpdateBoundsRect(const TRect& r);

  // Message handlers of the base.
  virtual void WMLButtonDown(TWMMouse& Message);
  virtual void WMLButtonUp(TWMMouse& Message);
  virtual void WMLButtonDblClk(TWMMouse& Message);
  virtual void WMRButtonDown(TWMMouse& Message);
  virtual void WMRButtonUp(TWMMouse& Message);
  virtual void WMMouseMove(TWMMouse& Message);
  virtual void WMContextMenu(TWMContextMenu& Message);
  virtual void CMTextChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMParentColorChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMEnabledChanged(TMessage& Message);

  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = false;
  bool FParentFont = true;
  AnsiString FText;
  TAlign FAlign = alNone;
  bool FAutoSize = false;
  TCursor FCursor = crDefault;

 private:
  friend class TWinControl;
  void MouseMessage(TWMMouse& Message, TMouseButton Button, bool down, bool dbl);

  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TSizeConstraints> FConstraints;
  TPopupMenu* FPopupMenu = nullptr;
  bool FDragging = false;
  bool FDragPending = false;
  TPoint FDragStart;
  int FDragThreshold = 5;
  bool FFontChanging = false;
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // Children
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* Control) const;
  // The visible child at a point of the client area (last in z-order first).
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false);
  TControl* FindChildControl(const AnsiString& ControlName) const;

  // The window
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  void RecreateWnd();
  // The style and extended style the window was created with.
  DWORD WindowStyle() const { return FStyle; }
  DWORD WindowExStyle() const { return FExStyle; }
  // An outside window this control lives in (no parent control).
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND v);
  // The GWL_USERDATA word of the window.
  LONG_PTR WindowUserData() const { return FUserData; }
  void SetWindowUserData(LONG_PTR v) { FUserData = v; }
  // Whether the window exists, is visible and every parent is.
  bool Showing() const;

  // Focus
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool v);
  int TabOrder() const;
  void SetTabOrder(int v);
  virtual bool CanFocus();
  virtual bool Focused();
  virtual void SetFocus();
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
  // Every windowed descendant in tab order.
  void GetTabOrderList(std::vector<TWinControl*>& List);

  // Alignment
  void DisableAlign();
  void EnableAlign();
  void Realign();
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int v);
  void ChangeScale(int M, int D) override;
  TRect ClientRect() override;
  TPoint ClientOrigin() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetParent(TWinControl* AParent) override;
  void SetVisible(bool v) override;
  void SetEnabled(bool v) override;
  void SetColor(TColor v) override;
  void Invalidate() override;
  void Update() override;
  // Paints the rectangle (client coordinates) before returning, when the
  // control is shown.
  void RepaintRect(const TRect& r);
  // Paints the control (its PaintWindow and graphic children) into a
  // context, offset by X, Y.
  void PaintTo(HDC DC, int X, int Y);
  // Moves every child by dx, dy (scrolling).
  void ScrollBy(int DeltaX, int DeltaY);
  TBrush* Brush() const { return FBrush.get(); }

  bool DoubleBuffered = false;
  bool DockSite = false;
  bool UseDockManager = false;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // The peer and its window class (layer-internal).
  QWidget* Peer() const { return FPeer; }
  const TPeerClass* PeerClass() const { return FPeerClass; }

  void WndProc(TMessage& Message) override;
  void Dispatch(void* Message) override;
  void DefaultHandler(void* Message) override;

 protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void CreateWnd();
  virtual void CreateHandle();
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  void DestroyHandle();
  // Sets the peer's properties from the control's (after creation).
  virtual void InitializePeer();
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void AdjustClientRect(TRect& Rect);
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  void AdjustSize() override;
  virtual void PaintWindow(HDC DC);
  void PaintControls(HDC DC, TControl* First);
  void PaintHandler(TWMPaint& Message);
  virtual void DoEnter();
  virtual void DoExit();
  virtual bool DoKeyDown(TWMKey& Message);
  virtual bool DoKeyUp(TWMKey& Message);
  virtual bool DoKeyPress(TWMKey& Message);
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  // Whether the class paints its window itself (true: WM_PAINT runs
  // PaintWindow; false: the native widget paints).
  virtual bool CustomPainted() const;
  // Whether the window is a widget of a native class (check box, radio
  // button, group box, combo box, slider) that paints itself, not owner
  // drawn.
  bool NativeWidgetPaints() const;
  // Non-client inset: BorderWidth and window borders.
  virtual int NonClientInset();
  // A control that paints nothing of its own background (transparent)
  // lets its parent show through.
  void SetPeerTransparent(bool v);
  bool PeerTransparent() const { return FPeerTransparent; }
  void Loaded() override;
  void SetTextInternal(const AnsiString& v) override;
  AnsiString GetText() const override;
  void FontChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  virtual void WMPaint(TWMPaint& Message);
  virtual void WMSize(TWMSize& Message);
  virtual void WMKeyDown(TWMKey& Message);
  virtual void WMKeyUp(TWMKey& Message);
  virtual void WMSysKeyDown(TWMKey& Message);
  virtual void WMChar(TWMKey& Message);
  virtual void WMSetFocus(TWMSetFocus& Message);
  virtual void WMKillFocus(TWMKillFocus& Message);
  virtual void WMSetText(TWMSetText& Message);
  virtual void WMGetText(TMessage& Message);
  virtual void WMMouseWheel(TWMMouseWheel& Message);
  virtual void CNKeyDown(TWMKey& Message);
  virtual void CNChar(TWMKey& Message);
  virtual void CMEnter(TMessage& Message);
  virtual void CMExit(TMessage& Message);
  virtual void CMDialogKey(TWMKey& Message);
  virtual void CMDialogChar(TWMKey& Message);

  std::vector<TControl*> FControls;

 private:
  friend class TControl;
  friend class TCustomForm;
  friend struct TPeerAccess;
  void ApplyPeerGeometry();
  void ApplyPeerColors();
  void ApplyPeerFont();
  void DoAlign();
  std::vector<TWinControl*> TabList() const;

  QWidget* FPeer = nullptr;
  const TPeerClass* FPeerClass = nullptr;
  bool FPeerTransparent = false;
  bool FNativePeer = false;
  UINT FOwnerDrawType = 0;
  HWND FHandle = nullptr;
  HWND FParentWindow = nullptr;
  DWORD FStyle = 0;
  DWORD FExStyle = 0;
  LONG_PTR FUserData = 0;
  int FNCInset = 0;
  bool FTabStop = false;
  int FBorderWidth = 0;
  int FAlignLevel = 0;
  bool FAligning = false;
  bool FAlignPending = false;
  bool FInAutoSize = false;
  std::vector<TWinControl*> FTabList;
  std::unique_ptr<TBrush> FBrush;
  TControl* FMouseControl = nullptr;
};

// A canvas bound to a control: while the control paints it draws into the
// paint context, otherwise it only measures.
class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl* control) : FControl(control) {}
  TControl* Control() const { return FControl; }

 private:
  TControl* FControl;
};

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }
  void Dispatch(void* Message) override;

 protected:
  virtual void Paint() {}
  virtual void WMPaint(TWMPaint& Message);

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  void PaintWindow(HDC DC) override;
  // Paint paints the window, except on a native widget that paints itself.
  bool CustomPainted() const override;

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// The mouse.
class TMouse {
 public:
  int DragThreshold = 5;
  TPoint CursorPos() const;
  HWND Capture() const;
  void SetCapture(HWND wnd);
};
extern TMouse* Mouse;

// The form a control is on (the nearest TCustomForm up the parent chain).
TCustomForm* GetParentForm(TControl* Control);
// The control whose window has the focus, or none.
TWinControl* FindControl(HWND Handle);
// The control the handle belongs to, searching up to the nearest one of ours.
TWinControl* FindVCLWindow(const TPoint& ScreenPos);
