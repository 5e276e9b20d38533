// The toolkit speaks Czech: its own dialogs' texts and the calendar's month
// and day names, whatever the user's locale.
#include <QApplication>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include "platform/vcl/MonthCalendar.h"
#include "platform/vcl/QtBridge.h"
#include "VclTestUtil.h"

namespace {

using LanguageTest = VclFixture;

TEST_F(LanguageTest, TheFileDialogSpeaksCzech) {
  EnsureQtApplication();
  // The toolkit's own dialog, as the open and save commands show it.
  QFileDialog dialog(nullptr, QStringFromAnsi("Otevřít soubor"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilters({QStringFromAnsi("Posudky (*.pos)")});
  std::vector<QString> labels, buttons;
  for (QLabel* l : dialog.findChildren<QLabel*>()) labels.push_back(l->text());
  for (QPushButton* b : dialog.findChildren<QPushButton*>()) buttons.push_back(b->text());
  auto has = [](const std::vector<QString>& v, const char* cp1250) {
    return std::find(v.begin(), v.end(), QStringFromAnsi(cp1250)) != v.end();
  };
  EXPECT_TRUE(has(labels, "Hledat v:"));
  EXPECT_TRUE(has(labels, "Název &souboru:"));
  EXPECT_TRUE(has(labels, "Soubory typu:"));
  EXPECT_TRUE(has(buttons, "Zrušit"));
  EXPECT_FALSE(has(labels, "Look in:"));
  // The message of a missing file, in the toolkit's own words.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "%1\nFile not found.\nPlease verify the "
                                                       "correct file name was given."),
            QStringFromAnsi("%1\nSoubor se nepodařilo nalézt.\nOvěřte, prosím, že byl zadán správný název souboru."));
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
  EXPECT_EQ(locale.standaloneMonthName(1), QStringFromAnsi("leden"));
  EXPECT_EQ(locale.standaloneMonthName(12), QStringFromAnsi("prosinec"));
  EXPECT_EQ(locale.dayName(2, QLocale::ShortFormat), QStringFromAnsi("út"));
  EXPECT_EQ(locale.firstDayOfWeek(), Qt::Monday);
  // Dates the toolkit formats by default are Czech too.
  EXPECT_EQ(QLocale().language(), QLocale::Czech);
}

}  // namespace
