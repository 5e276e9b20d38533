// The toolkit speaks Czech: its own dialogs' texts and the calendar's month
// and day names, whatever the user's locale.
#include <QApplication>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/MonthCalendar.h"
#include "platform/vcl/QtBridge.h"
#include "VclTestUtil.h"

namespace {

using LanguageTest = VclFixture;

std::string Utf8(const QString& s) { return s.toStdString(); }

TEST_F(LanguageTest, TheFileDialogSpeaksCzech) {
  EnsureQtApplication();
  // The real dialog, as the user gets it: its labels and buttons are read
  // while it waits, then it is cancelled.
  auto previous = SetFileDialogHandler(nullptr);
  std::vector<std::string> labels, buttons;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (!d || !d->isVisible()) continue;
      for (QLabel* l : d->findChildren<QLabel*>()) labels.push_back(Utf8(l->text()));
      for (QPushButton* b : d->findChildren<QPushButton*>()) buttons.push_back(Utf8(b->text()));
      d->reject();
    }
  });
  TOpenDialog open(nullptr);
  open.Filter = "Posudky|*.pos";
  EXPECT_FALSE(open.Execute());
  SetFileDialogHandler(previous);
  auto has = [](const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  EXPECT_TRUE(has(labels, "Hledat v:")) << testing::PrintToString(labels);
  EXPECT_TRUE(has(labels, "Název &souboru:")) << testing::PrintToString(labels);
  EXPECT_TRUE(has(buttons, "Zrušit")) << testing::PrintToString(buttons);
  EXPECT_FALSE(has(labels, "Look in:"));
  // The message of a missing file, in the toolkit's own words.
  EXPECT_EQ(Utf8(QCoreApplication::translate("QFileDialog", "%1\nFile not found.\nPlease verify the "
                                                             "correct file name was given.")),
            "%1\nSoubor se nepodařilo nalézt.\nOvěřte, prosím, že byl zadán správný název souboru.");
}

TEST_F(LanguageTest, TheCalendarNamesMonthsAndDaysInCzech) {
  TTestForm* f = NewForm();
  auto* cal = new TMonthCalendar(f);
  cal->SetParent(f);
  cal->SetBounds(0, 0, 250, 200);
  VclTest::ShowAndActivate(f);
  auto* widget = f->Peer()->findChild<QCalendarWidget*>();
  ASSERT_NE(widget, nullptr);
  const QLocale locale = widget->locale();
  EXPECT_EQ(Utf8(locale.standaloneMonthName(1)), "leden");
  EXPECT_EQ(Utf8(locale.standaloneMonthName(12)), "prosinec");
  EXPECT_EQ(Utf8(locale.dayName(1, QLocale::ShortFormat)), "po");
  EXPECT_EQ(locale.firstDayOfWeek(), Qt::Monday);
  // Dates the toolkit formats by default are Czech too.
  EXPECT_EQ(QLocale().language(), QLocale::Czech);
}

}  // namespace
