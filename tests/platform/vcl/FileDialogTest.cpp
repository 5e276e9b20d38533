// The document file dialogs: the default extension a save adds to a bare
// name, and the toolkit's own dialog listing sizes and dates in Czech with
// room for them.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <fstream>

#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/QtBridge.h"
#include "support/TestPaths.h"
#include "VclTestUtil.h"

namespace {

using FileDialogTest = VclFixture;

std::string Str(const AnsiString& s) { return std::string(s.c_str()); }

TEST(FileDialogSuffix, ABareNameTakesTheDefaultExtensionHoweverItIsGiven) {
  const struct {
    const char* name;
    const char* defaultExt;
    const char* filter;
    const char* expected;
  } cases[] = {
      // The document's own extension comes as a pattern.
      {"/tmp/dum", "*.pos", "Posudky (*.pos)|*.pos", "/tmp/dum.pos"},
      {"/tmp/zprava", "*.rtf", "Dokumenty RTF (*.rtf)|*.rtf", "/tmp/zprava.rtf"},
      // With its dot, or bare; spelt as the filter row spells it.
      {"/tmp/dum", ".XML", "Soubory XML (*.xml)|*.xml|Všechny soubory (*.*)|*.*", "/tmp/dum.xml"},
      {"/tmp/dum", "PDF", "Soubory PDF (*.pdf)|*.pdf", "/tmp/dum.pdf"},
      {"/tmp/dum", "BMP", "", "/tmp/dum.BMP"},
      // A name with an extension keeps it; a dot in a folder is none.
      {"/tmp/dum.pos", "*.pos", "", "/tmp/dum.pos"},
      {"/tmp/dum.txt", "*.pos", "", "/tmp/dum.txt"},
      {"/tmp/a.b/dum", "*.pos", "", "/tmp/a.b/dum.pos"},
      // No extension to add.
      {"/tmp/dum", "", "", "/tmp/dum"},
      {"/tmp/dum", "*.*", "", "/tmp/dum"},
  };
  for (const auto& c : cases) {
    const AnsiString suffix = DefaultSuffixOf(c.defaultExt, c.filter, 1);
    EXPECT_EQ(Str(WithDefaultSuffix(c.name, suffix)), c.expected) << c.name << " + " << c.defaultExt;
  }
}

// A test's answer is a name as a user types it: a save adds the default
// extension as the toolkit's dialog does, an open takes the name as it is.
TEST(FileDialogSuffix, AnAnsweredSaveAddsTheExtension) {
  vestora_test::ScopedHook answer(SetFileDialogHandler, TFileDialogHandler([](TOpenDialog* d) {
                                    d->FileName = "/tmp/novy";
                                    return true;
                                  }));
  TSaveDialog save(nullptr);
  save.DefaultExt = "*.pos";
  save.Filter = "Posudky (*.pos)|*.pos";
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(Str(save.FileName), "/tmp/novy.pos");
  TOpenDialog open(nullptr);
  open.DefaultExt = "*.pos";
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(Str(open.FileName), "/tmp/novy");
}

// Runs `look` on the toolkit's dialog once it is shown and its folder is
// listed, then closes it as `look` decides.
void WhileShown(const std::function<void(QFileDialog*)>& look) {
  auto tries = std::make_shared<int>(0);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [look, tries, poll] {
    QFileDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    auto* tree = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
    const bool listed = tree && tree->model() && tree->model()->rowCount(tree->rootIndex()) > 0;
    if (dialog && (listed || *tries > 400)) {
      look(dialog);
      return;
    }
    if (*tries > 1000) {
      ADD_FAILURE() << "no file dialog came up";
      return;
    }
    ++*tries;
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
}

TEST(FileDialogType, AFileOfATypeNobodyNamesIsAFileWithItsExtension) {
  EnsureQtApplication();
  const AnsiString filter = "Posudky a odhady (*.pos)|*.pos|Všechny soubory (*.*)|*.*";
  EXPECT_EQ(FileDialogTypeText(QFileInfo(QStringLiteral("/tmp/nikde/Dum.POS")), filter, QStringLiteral("x")),
            QStringLiteral("Posudky a odhady"));
  EXPECT_EQ(FileDialogTypeText(QFileInfo(QStringLiteral("/tmp/nikde/data.qqzx")), filter, QStringFromAnsi("neznámý")),
            QStringLiteral("Soubor QQZX"));
  EXPECT_EQ(FileDialogTypeText(QFileInfo(QStringLiteral("/tmp/nikde/bez")), filter, QString()), QStringLiteral("Soubor"));
}

TEST_F(FileDialogTest, TheDialogListsSizesAndDatesInCzechAndAddsTheExtension) {
  EnsureQtApplication();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vestora_dialog";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(folder / "archiv");
  const std::filesystem::path file = folder / "dum.pos";
  {
    std::ofstream out(file, std::ios::binary);
    out << std::string(25 * 1024 + 300, 'x');
  }
  {
    QFile f(QString::fromStdString(file.string()));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(17, 45)), QFileDevice::FileModificationTime));
  }
  QString size, date, proposed, type, folderType;
  int sizeRoom = 0, sizeNeed = 0, dateRoom = 0, dateNeed = 0;
  WhileShown([&](QFileDialog* dialog) {
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QAbstractItemModel* model = tree->model();
    for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r) {
      if (model->index(r, 0, tree->rootIndex()).data().toString() == QStringLiteral("archiv"))
        folderType = model->index(r, 2, tree->rootIndex()).data().toString();
      if (model->index(r, 0, tree->rootIndex()).data().toString() != QStringLiteral("dum.pos")) continue;
      type = model->index(r, 2, tree->rootIndex()).data().toString();
      size = model->index(r, 1, tree->rootIndex()).data().toString();
      date = model->index(r, 3, tree->rootIndex()).data().toString();
    }
    const QFontMetrics metrics(tree->font());
    sizeRoom = tree->header()->sectionSize(1);
    dateRoom = tree->header()->sectionSize(3);
    sizeNeed = metrics.horizontalAdvance(size);
    dateNeed = metrics.horizontalAdvance(date);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    proposed = name ? name->text() : QString();
    const std::string screens = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
    std::filesystem::create_directories(screens);
    dialog->grab().save(QString::fromStdString(screens + "/save_dialog.png"));
    // The user saves under the bare name proposed.
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
  });
  TSaveDialog save(nullptr);
  save.Title = "Uložit posudek";
  save.InitialDir = folder.string().c_str();
  save.FileName = "novy";
  save.DefaultExt = "*.pos";
  save.Filter = "Posudky (*.pos)|*.pos|Všechny soubory (*.*)|*.*";
  save.Options = TOpenOptions() << ofOverwritePrompt;
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(Str(save.FileName), (folder / "novy.pos").string());
  EXPECT_EQ(proposed, QStringLiteral("novy"));
  EXPECT_EQ(size, QStringFromAnsi("25,3 kB"));
  EXPECT_EQ(date, QStringLiteral("14.12.26 17:45"));
  // The types in Czech: a review by its filter row's name, a folder a folder.
  EXPECT_EQ(type, QStringLiteral("Posudky"));
  EXPECT_EQ(folderType, QStringFromAnsi("Složka"));
  EXPECT_GT(sizeRoom, sizeNeed + 8) << "the size column is cut";
  EXPECT_GT(dateRoom, dateNeed + 8) << "the date column is cut";
  std::filesystem::remove_all(folder);
}

// The options' documents folder not made yet: the dialog opens in the
// folder above it with an empty name, as asked, and never proposes the
// missing folder's name as the file's.
TEST_F(FileDialogTest, AMissingInitialFolderOpensTheFolderAboveWithNoName) {
  EnsureQtApplication();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vestora_dialog_missing";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "jiny.pdf", std::ios::binary);
    out << "x";
  }
  QString proposed = QStringLiteral("?"), shown;
  WhileShown([&](QFileDialog* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    proposed = name ? name->text() : QStringLiteral("?");
    shown = dialog->directory().absolutePath();
    static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
  });
  TSaveDialog save(nullptr);
  save.Title = "Otevřít externě";
  save.InitialDir = (folder / "POSUDKY" / "2026").string().c_str();
  save.FileName = "";
  save.DefaultExt = "PDF";
  save.Filter = "Dokument ve formátu PDF (*.pdf)|*.pdf";
  save.Options = TOpenOptions() << ofOverwritePrompt;
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(proposed, QString());
  EXPECT_EQ(shown.toStdString(), folder.string());
  std::filesystem::remove_all(folder);
}

}  // namespace
