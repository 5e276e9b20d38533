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
#include "platform/vcl/Pictures.h"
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

// Every filter the program hands a dialog, as the toolkit is given it: each
// row lists the patterns it names, separated as the toolkit separates them.
TEST(FileDialogFilterRows, EveryFilterOfTheProgramListsWhatItNames) {
  const struct {
    const char* where;
    const char* filter;
    std::vector<std::string> rows;
  } cases[] = {
      {"photo sheet, attachments, protocol photos",
       "Obrázky (*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.tif;*.tiff)|*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.tif;*.tiff|"
       "Všechny soubory (*.*)|*.*",
       {"Obrázky (*.jpg *.jpeg *.bmp *.png *.gif *.tif *.tiff)", "Všechny soubory (*)"}},
      {"protocol photo",
       "Obrázky (*.jpg;*.jpeg;*.bmp;*.png;*.tif;*.tiff)|*.jpg;*.jpeg;*.bmp;*.png;*.tif;*.tiff|Všechny soubory (*.*)|*.*",
       {"Obrázky (*.jpg *.jpeg *.bmp *.png *.tif *.tiff)", "Všechny soubory (*)"}},
      {"picture control",
       "Obrázky (*.jpg;*.jpeg;*.bmp;*.png;*.tif;*.tiff;*.eps)|*.jpg;*.jpeg;*.bmp;*.png;*.tif;*.tiff;*.eps|"
       "Všechny soubory (*.*)|*.*",
       {"Obrázky (*.jpg *.jpeg *.bmp *.png *.tif *.tiff *.eps)", "Všechny soubory (*)"}},
      {"scanned attachment", "Obrázky TIFF (*.tif;*.tiff)|*.tif;*.tiff|Všechny soubory (*.*)|*.*",
       {"Obrázky TIFF (*.tif *.tiff)", "Všechny soubory (*)"}},
      {"saved picture, JPEG", "Obrázky JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg", {"Obrázky JPEG (*.jpg *.jpeg)"}},
      {"saved picture, bitmap", "Bitmapy (*.bmp)|*.bmp", {"Bitmapy (*.bmp)"}},
      {"saved picture, PNG", "Obrázky PNG (*.png)|*.png", {"Obrázky PNG (*.png)"}},
      {"saved picture, EPS", "Obrázky EPS (*.eps)|*.eps", {"Obrázky EPS (*.eps)"}},
      {"Word attachment", "Dokumenty MS Word *.doc|*.doc|Dokumenty MS Word *.docx|*.docx",
       {"Dokumenty MS Word *.doc (*.doc)", "Dokumenty MS Word *.docx (*.docx)"}},
      {"Excel attachment", "Dokumenty MS Excel *.xls|*.xls|Dokumenty MS Excel *.xlsx|*.xlsx",
       {"Dokumenty MS Excel *.xls (*.xls)", "Dokumenty MS Excel *.xlsx (*.xlsx)"}},
      {"PDF attachment", "Dokument ve formátu PDF|*.pdf", {"Dokument ve formátu PDF (*.pdf)"}},
      {"HTML attachment", "Webová stránka HTML|*.html|Webová stránka HTM|*.htm|Webový archiv MHT|*.mht",
       {"Webová stránka HTML (*.html)", "Webová stránka HTM (*.htm)", "Webový archiv MHT (*.mht)"}},
      {"other attachment", "Dokumenty MS Word|*.doc", {"Dokumenty MS Word (*.doc)"}},
      {"PDF output", "Dokument ve formátu PDF (*.pdf)|*.pdf", {"Dokument ve formátu PDF (*.pdf)"}},
      {"RTF output", "Dokument ve formátu RTF (*.rtf)|*.rtf", {"Dokument ve formátu RTF (*.rtf)"}},
      {"XML output", "Soubory XML (*.xml)|*.xml|Všechny soubory (*.*)|*.*",
       {"Soubory XML (*.xml)", "Všechny soubory (*)"}},
      {"estimate", "Posudky programu Vestora (*.pos)|*.pos|Všechny soubory (*.*)|*.*",
       {"Posudky programu Vestora (*.pos)", "Všechny soubory (*)"}},
      {"text document", "Textový dokument (*.rtf)|*.rtf|Všechny soubory (*.*)|*.*",
       {"Textový dokument (*.rtf)", "Všechny soubory (*)"}},
      {"any document", "Všechny soubory (*.*)|*.*", {"Všechny soubory (*)"}},
      {"mail attachment", "*.*|*.*", {"*.* (*)"}},
      {"opened documents",
       "Posudky a odhady programu Vestora (*.pos)|*.pos|Textové dokumenty (*.rtf)|*.rtf|Fotografie, obrázky "
       "|*.eps;*.pbm;*.pgm;*.ppm;*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;*.pcc;*.pcx;*.tiff;*.tif;*.gif;*."
       "jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|Záložní soubory programu Vestora (*.bak)|*.bak",
       {"Posudky a odhady programu Vestora (*.pos)", "Textové dokumenty (*.rtf)",
        "Fotografie, obrázky (*.eps *.pbm *.pgm *.ppm *.png *.jpeg *.jpg *.afi *.vst *.tga *.dcx *.pcc *.pcx *.tiff "
        "*.tif *.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf)",
        "Záložní soubory programu Vestora (*.bak)"}},
      {"inserted picture",
       "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg|GIF file (*.gif)|*.gif|Metafiles (*.wmf)|*.wmf|"
       "All files (*.*)|*.*",
       {"Bitmaps (*.bmp)", "JPEG Image File (*.jpg)", "GIF file (*.gif)", "Metafiles (*.wmf)", "All files (*)"}},
      {"photo document, first rows",
       "All (*.eps;*.png;*.jpg)|*.eps;*.png;*.jpg|Encapsulated postscript (*.eps)|*.eps|Portable "
       "Network Graphic (*.png)|*.png",
       {"All (*.eps *.png *.jpg)", "Encapsulated postscript (*.eps)", "Portable Network Graphic (*.png)"}},
      // Blanks around the patterns and empty patterns are nothing.
      {"loose", " Obrázky | *.jpg ; ;*.png |", {"Obrázky (*.jpg *.png)"}},
      {"none", "", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> rows;
    for (const AnsiString& row : ToolkitFilterRows(c.filter)) rows.push_back(Str(row));
    EXPECT_EQ(rows, c.rows) << c.where;
  }
}

// The folder of a picture dialog: photographs with extensions in either
// case, a text and a file without an extension.
std::filesystem::path PictureDialogFolder() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vestora_picture_dialog";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const char* name : {"dum.jpg", "FOTO_01.JPG", "plan.png", "Pudorys.PNG", "sken.tiff", "popis.txt", "poznamky"}) {
    std::ofstream out(folder / name, std::ios::binary);
    out << "x";
  }
  return folder;
}

// The names the dialog's folder list shows, once the folder is read.
QStringList PictureDialogListed(QFileDialog* dialog) {
  QStringList names;
  auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!tree || !tree->model()) return names;
  for (int r = 0; r < tree->model()->rowCount(tree->rootIndex()); ++r)
    names << tree->model()->index(r, 0, tree->rootIndex()).data().toString();
  names.sort();
  return names;
}

// "Načíst obrázek" of a photo sheet: under its default filter the dialog
// lists the folder's photographs whatever the case of their extensions, and
// nothing else; "Všechny soubory" lists every file, one without an
// extension too. A photograph chosen under the default filter is taken.
TEST_F(FileDialogTest, ThePictureDialogListsThePicturesItsFilterNames) {
  EnsureQtApplication();
  const std::filesystem::path folder = PictureDialogFolder();
  QStringList underPictures, underAll;
  QString shownFilter;
  auto tries = std::make_shared<int>(0);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [&, tries, poll] {
    QFileDialog* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
    // The folder is read on a thread of the toolkit: its files come in
    // batches.
    if (!dialog || (PictureDialogListed(dialog).size() < 5 && *tries < 500)) {
      if (++*tries > 1000) {
        ADD_FAILURE() << "no picture dialog came up";
        return;
      }
      QTimer::singleShot(10, *poll);
      return;
    }
    shownFilter = dialog->selectedNameFilter();
    underPictures = PictureDialogListed(dialog);
    std::filesystem::create_directories(std::string(VESTORA_PROGRAM_DIR) + "/../screens");
    dialog->grab().save(QString::fromStdString(std::string(VESTORA_PROGRAM_DIR) + "/../screens/picture_dialog.png"));
    dialog->selectNameFilter(QStringFromAnsi("Všechny soubory (*)"));
    for (int i = 0; i < 200 && PictureDialogListed(dialog).size() < 7; ++i) QApplication::processEvents();
    underAll = PictureDialogListed(dialog);
    dialog->selectNameFilter(shownFilter);
    // The photograph named in the name field and "Otevřít".
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      name->setText(QStringLiteral("FOTO_01.JPG"));
    QMetaObject::invokeMethod(dialog, "accept");
  };
  QTimer::singleShot(0, *poll);
  TOpenPictureDialog dialog(nullptr);
  dialog.FileName = (folder.string() + "/").c_str();
  dialog.Filter =
      "Obrázky (*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.tif;*.tiff)|*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.tif;*.tiff|"
      "Všechny soubory (*.*)|*.*";
  const bool chosen = dialog.Execute();
  EXPECT_EQ(Str(AnsiFromQString(shownFilter)), "Obrázky (*.jpg *.jpeg *.bmp *.png *.gif *.tif *.tiff)");
  EXPECT_EQ(underPictures.join(QStringLiteral(", ")).toStdString(),
            "FOTO_01.JPG, Pudorys.PNG, dum.jpg, plan.png, sken.tiff");
  EXPECT_EQ(underAll.join(QStringLiteral(", ")).toStdString(),
            "FOTO_01.JPG, Pudorys.PNG, dum.jpg, plan.png, popis.txt, poznamky, sken.tiff");
  EXPECT_TRUE(chosen);
  EXPECT_EQ(Str(dialog.FileName), (folder / "FOTO_01.JPG").string());
  std::filesystem::remove_all(folder);
}

}  // namespace
