// Tool bars and status bars.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ImgList.h"

// A bar of controls along the top of its parent: its child controls stand
// side by side in their creation order, ButtonHeight high.
class TToolBar : public TCustomControl {
 public:
  explicit TToolBar(TComponent* AOwner);
  bool Flat = false;
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* v);
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int v);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int v);

 protected:
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;

 private:
  TCustomImageList* FImages = nullptr;
  int FButtonWidth = 23;
  int FButtonHeight = 22;
};

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
// A text panel is drawn by the bar; an owner-drawn one by OnDrawPanel.
enum TStatusPanelStyle { psText, psOwnerDraw };

class TStatusBar;

// One panel of a status bar.
class TStatusPanel {
 public:
  explicit TStatusPanel(TStatusBar* bar) : FBar(bar) {}
  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& v);
  int Width() const { return FWidth; }
  void SetWidth(int v);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TStatusPanelBevel Bevel = pbLowered;
  TStatusPanelStyle Style = psText;
  int Index() const;

 private:
  TStatusBar* FBar;
  AnsiString FText;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
};

class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar* bar) : FBar(bar) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  // The panel at the index; none outside the collection.
  TStatusPanel* Items(int Index) const;
  TStatusPanel* Add();
  void Delete(int Index);
  void Clear();
  int IndexOf(const TStatusPanel* Panel) const;

 private:
  TStatusBar* FBar;
  std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

// A row of text panels along the bottom of its parent; the last panel takes
// what is left of the width.
class TStatusBar;
typedef std::function<void(TStatusBar* Bar, TStatusPanel* Panel, const TRect& Rect)> TDrawPanelEvent;

class TStatusBar : public TCustomControl {
 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  TStatusPanels* Panels() const { return FPanels.get(); }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool v);
  const AnsiString& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const AnsiString& v);
  bool SizeGrip = true;
  // Draws the owner-drawn panels (on the bar's canvas, in bar coordinates).
  TDrawPanelEvent OnDrawPanel;

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TStatusPanels> FPanels;
  bool FSimplePanel = false;
  AnsiString FSimpleText;
};
