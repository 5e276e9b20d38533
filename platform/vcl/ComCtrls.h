// Common controls: the page control with its tab sheets, and the progress
// bar.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ImgList.h"

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* v);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool v);
  // Position among the pages.
  int PageIndex() const;
  void SetPageIndex(int v);
  // Position among the shown tabs; -1 when the tab is hidden.
  int TabIndex() const;
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);

 protected:
  void SetTextInternal(const AnsiString& v) override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  int FImageIndex = -1;
};

typedef std::function<void(TObject* Sender, bool& AllowChange)> TTabChangingEvent;
typedef std::function<void(TPageControl* Control, int TabIndex, const TRect& Rect, bool Active)> TDrawTabEvent;

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* Page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int v);
  // The active page's position among the shown tabs.
  int TabIndex() const;
  void SetTabIndex(int v);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* v);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool v);
  bool HotTrack = false;
  // The rectangle of a shown tab, in the control's client coordinates.
  TRect TabRect(int Index);
  // Where the pages lie.
  TRect DisplayRect();
  int IndexOfTabAt(int X, int Y);
  void SelectNextPage(bool GoForward);
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible);
  TCanvas* Canvas() const { return FCanvas.get(); }

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  TDrawTabEvent OnDrawTab;

  void Dispatch(void* Message) override;
  // Draws one tab (owner-drawn tabs); the canvas draws on the tab row.
  virtual void DrawTab(int TabIndex, const TRect& Rect, bool Active);

 protected:
  // Asked before the shown tab changes; false keeps the current one.
  virtual bool CanChange();
  virtual void Change();
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void InitializePeer() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void PaintWindow(HDC DC) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void CMDialogKey(TWMKey& Message) override;
  virtual void WMGetDlgCode(TMessage& Message);
  // A page key (CM_PAGEKEY): the next or the previous shown tab.
  virtual void CMPageKey(TMessage& Message);
  // Gives the focus to the page just shown after a page key took it from
  // the page before: to its first control in tab order, else to the tabs.
  virtual void FocusActivePage();

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void UpdateTabs();
  void ShowActivePage();
  int TabBarHeight() const;
  // Changes the shown tab the way a user does: CanChange, then Change.
  void ChangeToTab(int TabIndex);

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  TCustomImageList* FImages = nullptr;
  bool FOwnerDraw = false;
  std::unique_ptr<TControlCanvas> FCanvas;
  QWidget* FTabBar = nullptr;
  // Shared with the tab row's destroyed-signal handler, which may run after
  // this control is gone (the peer outlives it during teardown).
  std::shared_ptr<TPageControl*> FSelf = std::make_shared<TPageControl*>(this);
};

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* AOwner);
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  void SetMin(int v);
  void SetMax(int v);
  int Position() const { return FPosition; }
  void SetPosition(int v);
  int Step = 10;
  void StepIt();
  void StepBy(int Delta);
  bool Smooth = false;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void InitializePeer() override;

 private:
  void Apply();
  int FMin = 0, FMax = 100, FPosition = 0;
};
