// The editor's tool bar: font name, font size and paragraph-style boxes,
// bold/italic/underline, alignment, bullets and numbering, and the symbol
// dialog. Attached with TWPRichText::SetToolBar; it follows the caret.
#pragma once

#include "platform/vcl/Controls.h"

#include <functional>
#include <string>
#include <vector>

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
  // The names the style box offers (a style collection's); empty: the
  // styles of the edited document.
  void SetStyleNames(const std::vector<std::string>& names);
  // Applies a style chosen in the style box; unassigned: the document's
  // style definition is applied to the selected paragraphs.
  std::function<void(TObject* Sender, const std::string& StyleName)> OnApplyStyle;

protected:
  void CreateWnd() override;
  void Paint() override;

private:
  void Build();
  TWPRichText* editor_ = nullptr;
  bool built_ = false;
  bool updating_ = false;
  std::vector<std::string> styleNames_;
};

}  // namespace richedit
