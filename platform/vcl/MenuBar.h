// The menu bar of a form: shows a main menu along the top of the form. When
// a top-level menu opens, its item's OnClick runs first (the VCL's "menu
// opens" event) and the menu is then built from the items as they are at
// that moment (captions, Visible, Enabled, Checked, sub-menus). The keys of
// the items work while the form is active, wherever in it the focus is and
// whether the item is shown or not: the first item in menu order with the
// key is taken as it is when the key is pressed; the menus above it get
// their opening event and it is clicked when it and they are enabled.
#pragma once

#include "platform/vcl/Controls.h"

class TMainMenu;
class TMenuItem;

class TMenuBar : public TWinControl {
 public:
  explicit TMenuBar(TComponent* AOwner);
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* menu);
  // Builds the bar anew from the menu's items.
  void Rebuild();
  // Opens a top-level menu as the user does (its OnClick, then the build)
  // and answers the items it shows, for tests.
  void OpenMenu(TMenuItem* topItem);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void InitializePeer() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;

 private:
  TMainMenu* FMenu = nullptr;
};
