// The editor's tool bar: font name, font size and paragraph-style boxes,
// bold/italic/underline, alignment, bullets and numbering, and the symbol
// dialog. Attached with TWPRichText::SetToolBar; it follows the caret.
#pragma once

#include "platform/vcl/Controls.h"

#include <string>

class QWidget;

namespace richedit {

class TWPRichText;

class TWPToolBar : public TCustomControl {
public:
  explicit TWPToolBar(TComponent* AOwner);
  ~TWPToolBar() override;
  TWPRichText* Editor() const { return editor_; }
  // Called by the editor (TWPRichText::SetToolBar).
  void SetEditor(TWPRichText* e);
  // The editor's caret or text changed: the boxes show its attributes.
  void EditorChanged();
  // The bar's items by name: "font", "size", "style" (combo boxes), "B",
  // "I", "U", "L", "C", "R", "J", "BUL", "NUM", "SYM" (buttons).
  QWidget* Item(const std::string& name);

protected:
  void CreateWnd() override;
  void Paint() override;

private:
  void Build();
  TWPRichText* editor_ = nullptr;
  bool built_ = false;
  bool updating_ = false;
};

}  // namespace richedit
