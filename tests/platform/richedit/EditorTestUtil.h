// Shared pieces of the editor's tests: a form holding an editor, documents
// made in code, and screenshots under the build folder's screens/.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <string>

#include "platform/richedit/WPRichText.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"

namespace edtest {

// Steps up from VESTORA_PROGRAM_DIR and makes the folder there on first use, so a program folder
// /b/bin gives /b/screens.
inline std::string ScreensDir() {
  QDir d(QString::fromStdString(VESTORA_PROGRAM_DIR));
  d.cdUp();
  d.mkpath(QStringLiteral("screens"));
  return d.filePath(QStringLiteral("screens")).toStdString();
}

// Renders the widget into a pixmap and returns whether the PNG was written, so a test can assert
// on it. The name comes without its extension; a null widget gives false.
inline bool SaveScreen(QWidget* w, const std::string& name) {
  if (!w) return false;
  QPixmap pm = w->grab();
  return pm.save(QString::fromStdString(ScreensDir() + "/" + name + ".png"));
}

class TEditorForm : public TForm {
public:
  explicit TEditorForm(TComponent* owner) : TForm(owner) { SetBounds(50, 50, 700, 500); }
};

class EditorFixture : public ::testing::Test {
protected:
  void SetUp() override {
    form = CreateComponent<TEditorForm>(nullptr);
    editor = new richedit::TWPRichText(form);
    editor->SetParent(form);
    editor->SetBounds(0, 0, 680, 460);
  }
  void TearDown() override {
    // Only the form is deleted, as the editor was created with it as owner. Messages are pumped
    // afterwards, before the next test builds its own form.
    delete form;
    VclTest::ProcessMessages();
  }
  void Show() {
    VclTest::ShowAndActivate(form);
    editor->SetFocus();
    VclTest::ProcessMessages();
  }
  std::string Text() const { return editor->Document().PlainText(); }

  TEditorForm* form = nullptr;
  richedit::TWPRichText* editor = nullptr;
};

}  // namespace edtest
