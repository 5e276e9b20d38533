// Forms and what surrounds them: scrolling controls and the scroll box,
// frames, forms (normal and modal, close query, release), the application
// object and the screen.
//
// Create forms with Application->CreateForm or CreateComponent<TMyForm>(...):
// the form's loading pass (Loaded of the form and of every control its
// constructor created), OnCreate and the first showing of a form whose
// Visible was set run right after its constructor.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"

class TMainMenu;
class TScrollingWinControl;

enum TScrollBarKind { sbHorizontal, sbVertical };

// One scroll bar of a scrolling control. Scrolling moves the child controls
// (their Left and Top change), as in the VCL.
class TControlScrollBar : public TPersistent {
 public:
  TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind);
  TScrollBarKind Kind() const { return FKind; }
  int Position() const { return FPosition; }
  void SetPosition(int v);
  int Range() const { return FRange; }
  void SetRange(int v);
  int Increment() const { return FIncrement; }
  void SetIncrement(int v) { FIncrement = v; }
  int Margin() const { return FMargin; }
  void SetMargin(int v) { FMargin = v; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  bool Tracking = false;
  // Whether the bar is shown now (visible and the range exceeds the client).
  bool IsScrollBarVisible() const;
  // The largest position.
  int MaxPosition() const;
  void Assign(TPersistent* Source) override;

 private:
  friend class TScrollingWinControl;
  void ScrollMessage(Word code, int pos);
  int ClientSize() const;

  TScrollingWinControl* FControl;
  TScrollBarKind FKind;
  int FPosition = 0;
  int FRange = 0;
  int FIncrement = 8;
  int FMargin = 0;
  bool FVisible = true;
};

class TScrollingWinControl : public TWinControl {
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;
  TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
  TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool v);
  // Scrolls so that the control (a descendant) is visible, keeping the
  // scroll bars' margins around it.
  void ScrollInView(TControl* AControl);
  TRect ClientRect() override;
  // Recomputes the ranges from the children and updates the bars.
  void UpdateScrollBars();
  // Keeps the client size the control has now as the least its aligned
  // children are laid out in: made smaller (a window shrunk into a small
  // screen or main window), the control scrolls over that size instead of
  // squeezing its panels and cutting what they hold.
  void KeepContentSize();

 protected:
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void InitializePeer() override;
  void DestroyWindowHandle() override;
  virtual void WMHScroll(TWMScroll& Message);
  virtual void WMVScroll(TWMScroll& Message);
  void Dispatch(void* Message) override;

 private:
  friend class TControlScrollBar;
  void CalcAutoRange();
  void PlaceScrollBars();
  int BarThickness() const;

  std::unique_ptr<TControlScrollBar> FHorzScrollBar;
  std::unique_ptr<TControlScrollBar> FVertScrollBar;
  bool FAutoScroll = true;
  bool FUpdatingBars = false;
  // The least content size KeepContentSize kept (none: 0 x 0).
  int FKeptWidth = 0;
  int FKeptHeight = 0;
  QWidget* FHBar = nullptr;
  QWidget* FVBar = nullptr;
};

class TScrollBox : public TScrollingWinControl {
 public:
  explicit TScrollBox(TComponent* AOwner);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  TBorderStyle FBorderStyle = bsSingle;
};

// A frame: a reusable group of controls built in its constructor. A root of
// its own loading pass unless its owner is loading.
class TCustomFrame : public TScrollingWinControl {
 public:
  explicit TCustomFrame(TComponent* AOwner);

 protected:
  void CreateParams(TCreateParams& Params) override;
};

class TFrame : public TCustomFrame {
 public:
  explicit TFrame(TComponent* AOwner) : TCustomFrame(AOwner) {}
};

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
typedef SetOf<TBorderIcon> TBorderIcons;
enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStateElem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
typedef SetOf<TFormStateElem> TFormState;

typedef int TModalResult;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrAll = mrNo + 1;

typedef std::function<void(TObject* Sender, TCloseAction& Action)> TCloseEvent;
typedef std::function<void(TObject* Sender, bool& CanClose)> TCloseQueryEvent;

class TCustomForm : public TScrollingWinControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  void AfterConstruction() override;
  // A name another component of the owner has gets a number ("Name_1"), as
  // several instances of one form may live side by side.
  void SetName(const AnsiString& NewName) override;

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  // Records the control that got the focus; fires OnExit and OnEnter along
  // the parent chains. Answers false to refuse the change.
  bool SetFocusedControl(TWinControl* Control);
  // Makes the control the active one and gives it the focus.
  void FocusControl(TWinControl* Control);
  // Called by a parent losing a child: forget it when it was active.
  void ControlRemoving(TWinControl* Control);

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons v);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle v);
  TPosition Position = poDesigned;
  // As the window stands on the screen once shown (the user or the window
  // manager may have maximised or restored it), else as set.
  TWindowState WindowState() const;
  void SetWindowState(TWindowState v);
  // The place and size (Left, Top, Width, Height) the window has when it is
  // neither maximised nor minimised, also while it is one of them.
  TRect RestoredBounds() const;
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v);
  bool KeyPreview = false;
  TFormState FormState;
  TMainMenu* Menu = nullptr;
  // The form is the active window.
  bool Active() const { return FActive; }

  void SetVisible(bool v) override;
  void Show();
  // Shows the form modally and runs messages until ModalResult is set and
  // the close query agrees; answers the modal result.
  virtual int ShowModal();
  // Shows the form, not yet shown, as a modal window without a loop of its
  // own: until it is hidden it alone takes input (a window shown modally
  // later still goes above it); the caller serves the messages meanwhile, as
  // a wait window over a sequence of steps does.
  void ShowAsModal();
  // Whether the shown form takes the input alone (ShowModal or ShowAsModal).
  bool IsShownModal();
  // While on, the shown form takes the application's input alone (other
  // windows get no keyboard or mouse input), as a modal form does, without
  // a modal loop of its own: for forms that wait in a loop of their caller.
  void SetInputModal(bool on);
  void Close();
  // Frees the form once the messages queued before are handled.
  void Release();
  virtual bool CloseQuery();
  void SetFocus() override;
  bool CanFocus() override;
  // Brings the window to the front and activates it.
  void BringToFront();
  TCanvas* Canvas() const { return FCanvas.get(); }

  // MDI form (fsMDIForm with its client, MDI.h): the child windows, the
  // active one, their arrangement and the window list of WindowMenu.
  int MDIChildCount() const;
  TCustomForm* MDIChildren(int index) const;
  TCustomForm* ActiveMDIChild() const;
  void Cascade();
  void Tile();
  void ArrangeIcons();
  class TMenuItem* WindowMenu = nullptr;

  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;

  void Dispatch(void* Message) override;
  void DefaultHandler(void* Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  virtual void DoClose(TCloseAction& Action);
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void Activate();
  virtual void Deactivate();
  void CMDialogKey(TWMKey& Message) override;
  virtual void WMClose(TMessage& Message);
  virtual void WMActivate(TMessage& Message);
  virtual void CMRelease(TMessage& Message);
  void CMVisibleChanged(TMessage& Message) override;
  void PaintWindow(HDC DC) override;
  void BeforeDestruction() override;

 private:
  void SetWindowFocus();
  void ApplyVisibility();
  bool CloseModal();

  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  TWindowState FWindowState = wsNormal;
  TModalResult FModalResult = mrNone;
  bool FActive = false;
  bool FShown = false;
  bool FDestroyFired = false;
  std::unique_ptr<TControlCanvas> FCanvas;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// ---------------------------------------------------------------------------
// The screen

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  int PixelsPerInch() const;
  int Width() const;
  int Height() const;
  // The cursor shown over the whole application; crDefault lets each
  // control show its own.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v);
  // Custom cursors by index (the application registers its own).
  HCURSOR Cursors(int index) const;
  void SetCursors(int index, HCURSOR cursor);
  TCustomForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const;
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int index) const;
  TNotifyEvent OnActiveFormChange;
  TNotifyEvent OnActiveControlChange;

 private:
  friend class TCustomForm;
  void AddForm(TCustomForm* f);
  void RemoveForm(TCustomForm* f);
  void SetActiveForm(TCustomForm* f);

  TCursor FCursor = crDefault;
  TCustomForm* FActiveForm = nullptr;
  std::vector<TCustomForm*> FForms;
  std::map<int, HCURSOR> FCursors;
};

// A cursor made from an image file or the system's shapes.
HCURSOR LoadCursorFromFile(const AnsiString& fileName);

// ---------------------------------------------------------------------------
// The application

typedef std::function<void(TObject* Sender, Exception* E)> TExceptionEvent;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Prepares the toolkit with the program's arguments (before any window).
  void Initialize(int argc = 0, char** argv = nullptr);
  // Creates a form (its loading pass and OnCreate included); the first one
  // becomes the main form.
  template <class T, class... Args>
  void CreateForm(T*& Reference, Args&&... args) {
    Reference = CreateComponent<T>(this, std::forward<Args>(args)...);
    if (!FMainForm) FMainForm = Reference;
  }
  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* f) { FMainForm = f; }
  // Shows the main form and runs the message loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Lets a new run start after Terminate (a second loop, tests).
  void ClearTerminated() { FTerminated = false; }
  // Handles the messages waiting now.
  void ProcessMessages();
  // Handles the messages waiting now except keyboard and mouse input (long
  // runs such as a report build stay responsive without being changed).
  // Waits for and handles at least one message.
  void HandleMessage();
  // The barrier's end: the exception being handled goes to OnException, or
  // to ShowException. Call inside a catch block.
  void HandleException(TObject* Sender);
  void ShowException(Exception* E);
  int MessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags);
  bool Active() const;
  AnsiString Title;
  AnsiString HelpFile;
  AnsiString ExeName() const;
  bool ShowHint = true;
  int HintPause = 500;
  AnsiString Hint;
  TExceptionEvent OnException;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnIdle;

 private:
  friend class TCustomForm;
  void FormClosedMain(TCustomForm* f);

  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
};

extern TApplication* Application;
extern TScreen* Screen;

// Saves what the control shows (its window and all children) as a PNG
// file; answers false when it cannot (no window, unwritable file).
bool SaveControlImage(TWinControl* Control, const AnsiString& FileName);
