// The font list and the image-format plug-ins read on workers while the
// main thread goes on building windows: the main thread's first text
// measured and first picture probed meanwhile wait for them and come out
// as they do without the workers, and the workers are joined. A window with
// a menu bar is built and shown without any image-format plug-in.
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>

#include <QIcon>
#include <QStyle>
#include <QWidget>

#include "IconFiles.h"
#include "platform/vcl/FormIcon.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Menus.h"
#include "VclTestUtil.h"

namespace {

using ToolkitAheadTest = VclFixture;

TEST_F(ToolkitAheadTest, TheMainThreadMeasuresAndProbesBesideTheWorkersAndTheWorkersAreJoined) {
  EnsureQtApplication();
  // A picture whose format its name does not tell: a reader probes it.
  QImage picture(7, 5, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray bytes;
  {
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&out, "BMP"));
  }
  vcl::LoadToolkitAhead();
  vcl::LoadImagePluginsAhead();
  // At once, while the workers may still read: the menu bar's measure and
  // its icon's probe.
  const QFont font(QStringLiteral("Sans Serif"), 9);
  const int beside = QFontMetrics(font).horizontalAdvance(QStringLiteral("Soubor Úpravy Okno"));
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  QImageReader reader(&in);
  EXPECT_EQ(reader.format(), QByteArray("bmp"));
  const QImage read = reader.read();
  vcl::WaitForToolkitAhead();
  EXPECT_GT(beside, 0);
  EXPECT_EQ(QFontMetrics(font).horizontalAdvance(QStringLiteral("Soubor Úpravy Okno")), beside);
  EXPECT_FALSE(QFontDatabase::families().isEmpty());
  EXPECT_EQ(read.size(), QSize(7, 5));
  EXPECT_EQ(read.pixel(3, 2), QColor(Qt::red).rgb());
  // Once a run: a second call starts no worker, and a wait with none
  // running returns at once.
  vcl::LoadToolkitAhead();
  vcl::LoadImagePluginsAhead();
  vcl::WaitForToolkitAhead();
  vcl::WaitForToolkitAhead();
}

// A form of the given width with a menu bar of the given menus (each with
// one item), shown and active.
TForm* FormWithMenuBar(int width, std::initializer_list<const char*> captions) {
  auto* form = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
  form->SetBounds(0, 0, width, width * 2 / 3);
  auto* menu = new TMainMenu(form);
  for (const char* caption : captions) {
    auto* top = new TMenuItem(form);
    top->Caption = caption;
    menu->Items()->Add(top);
    auto* item = new TMenuItem(form);
    item->Caption = "&Nový";
    top->Add(item);
  }
  auto* bar = new TMenuBar(form);
  bar->SetParent(form);
  bar->SetMenu(menu);
  VclTest::ShowAndActivate(form);
  VclTest::ProcessMessages();
  return form;
}

// A menu bar whose menus do not fit shows its extension button, drawn with
// its icon (the pictures read when the button is first drawn).
TEST_F(ToolkitAheadTest, AMenuBarWhoseMenusDoNotFitShowsTheExtensionButtonWithItsIcon) {
  EnsureQtApplication();
  TForm* form = FormWithMenuBar(160, {"&Soubor", "Ú&pravy", "&Zobrazit", "&Nástroje", "&Okno", "N&ápověda"});
  QWidget* button = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String("qt_menubar_ext_button") && w->isVisible()) button = w;
  ASSERT_NE(button, nullptr) << "the extension button is shown";
  const QImage drawn = button->grab().toImage();
  const std::string screens = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
  std::filesystem::create_directories(screens);
  button->window()->grab().save(QString::fromStdString(screens + "/menubar_extension.png"));
  int dark = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (qGray(drawn.pixel(x, y)) < 110) ++dark;
  EXPECT_GT(dark, 4) << "the button shows its chevrons";
  EXPECT_GE(vcl::MenuBarExtensionIconReadings(), 1);
  delete form;
}

// The image-format plug-ins the process has loaded, by file name.
std::vector<std::string> LoadedImagePlugins() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const char* name = info->dlpi_name ? info->dlpi_name : "";
        if (std::strstr(name, "/imageformats/"))
          static_cast<std::vector<std::string>*>(out)->push_back(std::strrchr(name, '/') + 1);
        return 0;
      },
      &names);
  return names;
}

// In a process of its own: the program's icon is set and a form with a
// menu bar (whose extension button takes the style's icon) is built and
// shown, and no image-format plug-in is loaded until the workers are asked
// for them.
void TheIconAndAMenuBarAreShownWithoutImagePlugins() {
  int failures = 0;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) {
      std::fprintf(stderr, "not so: %s\n", what.c_str());
      ++failures;
    }
  };
  auto joined = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += n + " ";
    return text;
  };
  EnsureQtApplication();
  vcl::LoadToolkitAhead();
  // The program's icon first, as the start sets it.
  char folder[] = "/tmp/vestora-icons-XXXXXX";
  check(mkdtemp(folder) != nullptr, "a folder for the icon");
  const std::string icon = std::string(folder) + "/program.ico";
  iconfiles::Write(icon, iconfiles::AlphaIcon());
  check(SetProgramIcon(AnsiString(icon.c_str())), "the program's icon is set");
  std::remove(icon.c_str());
  rmdir(folder);
  TForm* form = FormWithMenuBar(600, {"&Soubor", "Ú&pravy", "&Okno"});
  // The menus fit: the extension button is not shown and its pictures are
  // not read.
  check(vcl::MenuBarExtensionIconReadings() == 0, "the extension button's pictures are not read while it is hidden");
  const QIcon extension = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  check(!extension.isNull(), "the extension button has an icon");
  check(extension.availableSizes().size() == 3, "the extension button's icon has its three sizes");
  check(!extension.pixmap(QSize(16, 10)).isNull(), "the extension button's icon is drawn");
  check(vcl::MenuBarExtensionIconReadings() == 1, "the pictures are read when first drawn");
  (void)QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(QSize(16, 10));
  check(vcl::MenuBarExtensionIconReadings() == 1, "and once a run");
  check(LoadedImagePlugins().empty(), "no image plug-in is loaded by the window: " + joined(LoadedImagePlugins()));
  vcl::WaitForToolkitAhead();
  vcl::LoadImagePluginsAhead();
  vcl::WaitForToolkitAhead();
  check(!LoadedImagePlugins().empty(), "the worker loads the image plug-ins");
  delete form;
  std::fflush(stderr);
  std::_Exit(failures);
}

TEST(ToolkitAheadAlone, TheIconAndAMenuBarAreShownWithoutImagePluginsAndTheWorkerLoadsThem) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(TheIconAndAMenuBarAreShownWithoutImagePlugins(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
