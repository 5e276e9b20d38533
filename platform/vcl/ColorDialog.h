// The system colour dialog (Qt's): Color in, the chosen colour out.
#pragma once

#include <functional>

#include "platform/vcl/Component.h"
#include "platform/vcl/Graphics.h"

class QDialog;

class TColorDialog : public TComponent {
public:
  explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}
  TColor Color = clBlack;
  // Shows the dialog; true, with Color set, when the user confirmed.
  bool Execute();
  // Called with the dialog just before it runs (tests pick a colour and
  // accept or reject it through a queued call).
  static std::function<void(QDialog*)> ShowHook;
};
