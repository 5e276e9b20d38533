// The calendar "Kalendář": a month calendar that also serves as a date
// picker. Shown modally, it answers the chosen date as a whole-day serial in
// its modal result; a result below 100 means that no date was chosen.
#pragma once

#include "Kalix/controls/KaForm.h"

class TMenuItem;
class TMonthCalendar;

class TFKalendar : public TKaForm {
public:
    explicit TFKalendar(TComponent* AOwner);
    ~TFKalendar() override;

    TMenuItem* Nastaveni = nullptr;
    TMenuItem* VzdyNaVrchu = nullptr;
    TMenuItem* CislaTydnu = nullptr;
    TMenuItem* Prenest = nullptr;
    TMenuItem* Konec = nullptr;
    TMonthCalendar* Calendar = nullptr;

    // Selects today.
    void SetToday();
    void VzdyNaVrchuClick(TObject* Sender);
    void CislaTydnuClick(TObject* Sender);
    // "Přenést" and Enter: the selected date becomes the modal result.
    void PrenestClick(TObject* Sender);
    void KonecClick(TObject* Sender);
};
extern TFKalendar* FKalendar;
// The calendar to reuse; cleared when it is destroyed.
extern TFKalendar* WKalendar;

// Creates the calendar when WKalendar is empty (registered as a popup window,
// made active, set to today) and shows it modally; answers the modal result.
int ShowCalendar();
