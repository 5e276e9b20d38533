// Rulers of the rich-text editor: the horizontal one shows the page's
// margins, the caret paragraph's indents and tab stops (a click sets a left
// tab, a click on a stop removes it); the vertical one shows the top and
// bottom margins of the caret's page, in the page layouts only.
#pragma once

#include "platform/vcl/Controls.h"

namespace richedit {

class TWPRichText;

class TWPRuler : public TCustomControl {
public:
  explicit TWPRuler(TComponent* AOwner, bool vertical = false);
  ~TWPRuler() override;
  bool Vertical() const { return vertical_; }
  TWPRichText* Editor() const { return editor_; }
  // Called by the editor (TWPRichText::SetRuler / SetVRuler).
  void SetEditor(TWPRichText* e, bool vertical);
  void SetEditor(TWPRichText* e) { SetEditor(e, vertical_); }
  // The editor's text, caret or view changed.
  void EditorChanged();
  // Client x of a position in twips from the page's left edge (horizontal).
  int TwipsToClient(double twips) const;
  double ClientToTwips(int x) const;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  TWPRichText* editor_ = nullptr;
  bool vertical_ = false;
  // An indent marker being dragged: 0 none, 1 first line, 2 left, 3 right.
  int drag_ = 0;
  int dragX_ = 0;
};

}  // namespace richedit
