// TMonthCalendar: a month calendar (the toolkit's calendar widget) with the
// first day of the week Monday, dates as whole-day serials (days since 30
// December 1899) and week numbers shown or hidden.
#pragma once

#include "platform/vcl/Controls.h"

class TMonthCalendar : public TWinControl {
 public:
  explicit TMonthCalendar(TComponent* AOwner);

  // The selected date as a whole-day serial.
  int Date() const { return FDate; }
  void SetDate(int serial);
  // The earliest date that can be chosen (serial).
  void SetMinDate(int serial);
  bool WeekNumbers() const { return FWeekNumbers; }
  void SetWeekNumbers(bool show);

  // The selection moved.
  TNotifyEvent OnChange;
  // A date was confirmed (Enter or a double click).
  TNotifyEvent OnActivate;

  // Used by the peer.
  void PeerSelected(int serial);
  void PeerActivated(int serial);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void InitializePeer() override;

 private:
  void Apply();
  int FDate = 2;
  int FMinDate = 2;
  bool FWeekNumbers = false;
};
