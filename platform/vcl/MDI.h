// Multiple-document windows: the client area of an MDI form (TMDIClient, one
// per form whose FormStyle is fsMDIForm) holds the forms whose FormStyle is
// fsMDIChild as framed child windows. Activating a child window reaches the
// form as on Windows: WM_MDIACTIVATE, then WM_ACTIVATE (OnActivate), and the
// child becomes the screen's active form. A child form created while no MDI
// client exists is an ordinary window.
#pragma once

#include <vector>

#include "platform/vcl/Forms.h"

class TMenuItem;
class QMdiSubWindow;
class QRect;
class QWidget;

class TMDIClient : public TWinControl {
 public:
  explicit TMDIClient(TComponent* AOwner);
  ~TMDIClient() override;

  int ChildCount() const;
  // Child forms in the order they were created.
  TCustomForm* Children(int index) const;
  TCustomForm* ActiveChild() const;
  // Cascade: each window a title bar lower and further right than the one
  // below it, keeping its size as far as the client has room; the active
  // window stays on top.
  void Cascade();
  void Tile();
  // Keeps a child's frame inside the client: no larger than the client,
  // moved in where it would stand out (a maximised or minimised child
  // stays as it is).
  void FitChild(TCustomForm* child);
  // A child's frame in the client's coordinates, and the client's visible
  // area (both empty without a window).
  TRect ChildFrameRect(TCustomForm* child) const;
  TRect ChildArea() const;
  // The child whose frame lies on top of the others.
  TCustomForm* TopChild() const;
  // Lines the minimised children up along the bottom edge.
  void ArrangeIcons();
  // Activates the child (brings it to the front of the others).
  void ActivateChild(TCustomForm* child);
  // The client of the application's MDI form, or none.
  static TMDIClient* Current();
  void WndProc(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;

 private:
  friend void MDIAttachChild(TCustomForm* child);
  friend void MDIChildActivated(TMDIClient* client, TCustomForm* child);
  friend void MDIChildDestroying(TCustomForm* child);
  friend void MDIChildGone(TMDIClient* client, bool wasMaximized);
  TCustomForm* FActive = nullptr;
};

// The form's MDI client, or none.
TMDIClient* MDIClientOf(const TCustomForm* form);
// The window list goes to the end of mdiForm->WindowMenu when that is set.

// Rebuilds the window list at the end of a window menu: a separator and one
// checked-when-active item per child window ("1 Caption" ...), whose click
// activates that child. Items added here are recognised by their Tag.
void UpdateWindowMenu(TCustomForm* mdiForm, TMenuItem* windowMenu);
constexpr int WINDOW_LIST_TAG = 0x57494E44;

// Layer-internal: puts a child form's window into the MDI client (called
// when the child's window is created), and the frame that shows it (the
// child window's frame, or none for an ordinary window).
void MDIAttachChild(TCustomForm* child);
void MDIChildActivated(TMDIClient* client, TCustomForm* child);
// A child form is going: it is no longer the active child of any client.
void MDIChildDestroying(TCustomForm* child);
// A child's frame was hidden or went: the child on top is activated (and
// announced) at once, maximised when the one that went was.
void MDIChildGone(TMDIClient* client, bool wasMaximized);
QWidget* MDIFrameOf(const QWidget* peer);
// The close box of a child window's title bar, in its frame's coordinates.
QRect MDICloseBoxOf(QMdiSubWindow* frame);
