// A window for editing one rich text as a user would: menu, tool bar,
// rulers, the editor and a status bar (page, zoom, insert/overwrite). It
// opens and saves RTF, switches layout and zoom, finds and replaces, edits
// tables, prints and exports PDF.
#pragma once

#include "platform/vcl/Forms.h"

#include <functional>
#include <string>

class QWidget;
class TStatusBar;

namespace richedit {

class TWPRichText;
class TWPRuler;
class TWPToolBar;

class TWPEditorForm : public TForm {
public:
  explicit TWPEditorForm(TComponent* AOwner);
  ~TWPEditorForm() override;

  TWPRichText* Editor() const { return editor_; }
  TWPToolBar* ToolBar() const { return toolBar_; }
  TWPRuler* Ruler() const { return ruler_; }
  TStatusBar* StatusBar() const { return status_; }
  // The menu bar (Qt) and its actions by object name ("fileOpen",
  // "fileSave", "filePdf", "filePrint", "filePrinterSetup", "filePageSetup",
  // "editUndo", "editRedo", "editFind", "editReplace", "viewNormal",
  // "viewPageGap", "viewLayout", "viewFullLayout", "viewBreaks",
  // "viewHidden", "viewZoomIn", "viewZoomOut", "viewZoomPage",
  // "formatFont", "formatSymbol", "formatBullets", "tableInsert",
  // "tableRowAdd", "tableRowDelete", "tableColAdd", "tableColDelete",
  // "tableJoin", "tableSplit").
  QWidget* MenuBar();
  // Runs an action as its menu item does; false when there is none.
  bool Trigger(const std::string& action);
  // The status bar's texts follow the editor.
  void UpdateStatus();

  // Makes the editor of the next form created (a derived editor of a
  // higher layer, parented and aligned by the form); none or a null
  // answer: the form's own TWPRichText.
  static std::function<TWPRichText*(TWPEditorForm* form)> EditorFactory;
  // A push button on the form's command strip (below the tool bar), found
  // again by its object name; clicking it runs onClick.
  QWidget* AddButton(const std::string& name, const std::string& caption, std::function<void()> onClick);
  // Clicks the button as the user does; false when there is none.
  bool ClickButton(const std::string& name);

private:
  TWPRichText* editor_ = nullptr;
  TWPToolBar* toolBar_ = nullptr;
  TWPRuler* ruler_ = nullptr;
  TStatusBar* status_ = nullptr;
  class TMenuHost* menuHost_ = nullptr;
  class TButtonHost* buttonHost_ = nullptr;
};

}  // namespace richedit
