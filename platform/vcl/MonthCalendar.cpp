/*
 * Wraps Qt's calendar widget as a control whose dates are integers. The constructor registers a
 * peer class, CreateParams names that class, and InitializePeer copies the control's state into
 * the new widget. Setters change the fields first and push them down through Apply; a user's
 * choice comes back through PeerSelected or PeerActivated, which store the date before calling the
 * event.
 */
#include "platform/vcl/MonthCalendar.h"

#include <QCalendarWidget>
#include <QDate>

#include "platform/vcl/QtBridge.h"

namespace {

// Serial 0 is this date, so 2, where FDate and FMinDate start, is 1 January 1900.
const QDate kEpoch(1899, 12, 30);

QDate toDate(int serial) { return kEpoch.addDays(serial); }
int toSerial(const QDate& d) { return static_cast<int>(kEpoch.daysTo(d)); }

void registerCalendarClass()
{
  static bool done = false;
  if (done) return;
  done = true;
  TPeerClass cls;
  cls.Native = true;
  cls.Create = [](TWinControl* control, const TCreateParams&, QWidget* parent) -> QWidget* {
    auto* c = new QCalendarWidget(parent);
    c->setFirstDayOfWeek(Qt::Monday);
    c->setGridVisible(true);
    auto* owner = static_cast<TMonthCalendar*>(control);
    QObject::connect(c, &QCalendarWidget::selectionChanged, c, [owner, c]() {
      RunGuarded([&] { owner->PeerSelected(toSerial(c->selectedDate())); });
    });
    QObject::connect(c, &QCalendarWidget::activated, c, [owner](const QDate& d) {
      RunGuarded([&] { owner->PeerActivated(toSerial(d)); });
    });
    return c;
  };
  RegisterPeerClass("SysMonthCal32", cls);
}

}  // namespace

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TWinControl(AOwner)
{
  registerCalendarClass();
  SetBounds(0, 0, 260, 180);
  FDate = toSerial(QDate::currentDate());
}

void TMonthCalendar::CreateParams(TCreateParams& Params)
{
  TWinControl::CreateParams(Params);
  Params.WinClassName = "SysMonthCal32";
}

void TMonthCalendar::InitializePeer()
{
  TWinControl::InitializePeer();
  Apply();
}

void TMonthCalendar::Apply()
{
  if (auto* c = qobject_cast<QCalendarWidget*>(PeerWidget(this))) {
    // Raising the minimum can move the widget's selection; with signals on, that would come back
    // through PeerSelected, overwrite FDate before it is applied and fire OnChange for a change
    // the program made.
    c->blockSignals(true);
    c->setMinimumDate(toDate(FMinDate));
    c->setSelectedDate(toDate(FDate));
    c->setVerticalHeaderFormat(FWeekNumbers ? QCalendarWidget::ISOWeekNumbers
                                            : QCalendarWidget::NoVerticalHeader);
    c->blockSignals(false);
  }
}

void TMonthCalendar::SetDate(int serial)
{
  FDate = serial < FMinDate ? FMinDate : serial;
  Apply();
}

void TMonthCalendar::SetMinDate(int serial)
{
  FMinDate = serial;
  if (FDate < FMinDate) FDate = FMinDate;
  Apply();
}

void TMonthCalendar::SetWeekNumbers(bool show)
{
  FWeekNumbers = show;
  Apply();
}

void TMonthCalendar::PeerSelected(int serial)
{
  FDate = serial;
  if (OnChange) OnChange(this);
}

void TMonthCalendar::PeerActivated(int serial)
{
  FDate = serial;
  if (OnActivate) OnActivate(this);
}
