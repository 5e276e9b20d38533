// Standard controls: labels and the window classes of the Win32 standard
// controls ("STATIC", "EDIT", "BUTTON") that the program's controls are
// built on.
#pragma once

#include "platform/vcl/Controls.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };

// A label: a graphic control that draws its caption.
class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* AOwner);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout v);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  bool ShowAccelChar = true;
  TWinControl* FocusControl = nullptr;
  void AdjustSize() override;

 protected:
  void Paint() override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  UINT TextFlags() const;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FTransparent = false;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// Registers the layer's window classes; the layer calls it before it looks
// up a class.
void RegisterStandardPeerClasses();
