// Panels, shapes, paint boxes and timers.
#pragma once

#include <memory>

#include "platform/vcl/Controls.h"

// TTimer holds only a pointer to it, so this declaration is enough for the header.
class QTimer;

// A panel: bevels, a border and a caption. Its BorderWidth is drawn inside
// the window (it narrows the area its children are aligned in).
class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut v);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut v);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int v);
  int BorderWidth() const { return FPanelBorderWidth; }
  void SetBorderWidth(int v);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  bool FullRepaint = true;
  bool Locked = false;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void AdjustClientRect(TRect& Rect) override;
  void Paint() override;

 private:
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  // In pixels, for either bevel; a bevel set to bvNone takes no room.
  int FBevelWidth = 1;
  // The gap between the outer and the inner bevel, in pixels; the edge chosen by FBorderStyle
  // belongs to the window and is separate.
  int FPanelBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// stSquare, stRoundSquare and stCircle keep equal sides and are centred in the control; the other
// kinds fill it.
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  // The shape keeps ownership; a change made through this pointer repaints it by way of the pen's
  // OnChange.
  TPen* Pen() const { return FPen.get(); }
  TBrush* Brush() const { return FBrush.get(); }
  // Assigns to the shape's own pen instead of replacing it, so pointers from Pen() and the
  // OnChange hook stay valid.
  void SetPen(TPen* v) { FPen->Assign(v); }
  void SetBrush(TBrush* v) { FBrush->Assign(v); }
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType v);

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TShapeType FShape = stRectangle;
};

class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  // Runs at each paint of the box; while it is empty, the box draws nothing.
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

// A timer: OnTimer runs every Interval milliseconds while Enabled, inside
// the message loop (and under its exception barrier).
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned v);
  TNotifyEvent OnTimer;

 protected:
  // Called at each tick. The base runs OnTimer, so an override that leaves the base out silences
  // the event.
  virtual void Timer();
  void Loaded() override;

 private:
  // Brings the QTimer in line with the fields below; has to follow each change of them.
  void UpdateTimer();
  // On from the start: a timer made in code runs without a call of SetEnabled.
  bool FEnabled = true;
  unsigned FInterval = 1000;
  // Owned; null until the timer first has to run, then kept while stopped, for the next start.
  QTimer* FTimer = nullptr;
};
