/*
 * Runs a month calendar whose modal result doubles as the picked date. ShowCalendar creates the
 * window on first use, registers it as a popup window and sets it to today; later calls reuse it
 * through WKalendar until the destructor clears that pointer. Picking a date ends the modal run
 * with its day serial, while leaving through "Konec" answers mrCancel. The two menu switches are
 * read from the shell options in the constructor and written back on each click.
 */
#include "tools/FKalendar.h"

#include <ctime>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MonthCalendar.h"
#include "shell/ShellOptions.h"
#include "shell/ToolCommands.h"

TFKalendar* FKalendar = nullptr;
TFKalendar* WKalendar = nullptr;

namespace {

TMenuItem* item(TComponent* owner, TMenuItem* parent, const char* caption, TNotifyEvent click)
{
    auto* m = new TMenuItem(owner);
    m->Caption = caption;
    m->OnClick = std::move(click);
    parent->Add(m);
    return m;
}

bool calendarProgramOption(const char* key)
{
    return ShellOptions().GetBool("Program", key);
}

void setProgramOption(const char* key, bool value)
{
    ShellOptions().SetBool("Program", key, value);
}

// Today as a whole-day serial.
int todaySerial()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Days from 30 December 1899 by the civil calendar.
    int y = local.tm_year + 1900, m = local.tm_mon + 1;
    const int d = local.tm_mday;
    // January and February count as months 10 and 11 of the year before, so a leap day falls at
    // the end of the shifted year. For 1 January 1970, y becomes 1969, era 4, yoe 369, doy 306 and
    // doe 135080, which gives days = 0 and the serial 25569.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int days = era * 146097 + doe - 719468;  // since 1 January 1970
    return days + 25569;
}

}  // namespace

TFKalendar::TFKalendar(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Kalendář");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons() << biSystemMenu);
    Position = poScreenCenter;
    Menu = new TMainMenu(this);
    Nastaveni = new TMenuItem(this);
    Nastaveni->Caption = "&Nastavení";
    Menu->Items()->Add(Nastaveni);
    VzdyNaVrchu = item(this, Nastaveni, "&Vždy na vrchu", [this](TObject* s) { VzdyNaVrchuClick(s); });
    CislaTydnu = item(this, Nastaveni, "Zobrazovat čísla &týdnů", [this](TObject* s) { CislaTydnuClick(s); });
    Prenest = item(this, Menu->Items(), "Přenést", [this](TObject* s) { PrenestClick(s); });
    Konec = item(this, Menu->Items(), "&Konec", [this](TObject* s) { KonecClick(s); });

    Calendar = new TMonthCalendar(this);
    Calendar->SetParent(this);
    Calendar->SetMinDate(2);
    Calendar->SetAlign(alClient);
    Calendar->OnActivate = [this](TObject* s) { PrenestClick(s); };
    SetClientWidth(300);
    SetClientHeight(220);

    // The stored settings; nothing is written here.
    const bool onTop = calendarProgramOption("Calen always on top");
    // Set directly, not through the click handlers, because those flip the tick and store it.
    VzdyNaVrchu->Checked = onTop;
    SetFormStyle(onTop ? fsStayOnTop : fsNormal);
    const bool weeks = calendarProgramOption("Calen week number");
    CislaTydnu->Checked = weeks;
    Calendar->SetWeekNumbers(weeks);
    Realign();
}

TFKalendar::~TFKalendar()
{
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(this);
    if (WKalendar == this)
        WKalendar = nullptr;
    if (FKalendar == this)
        FKalendar = nullptr;
}

void TFKalendar::SetToday() { Calendar->SetDate(todaySerial()); }

void TFKalendar::VzdyNaVrchuClick(TObject*)
{
    VzdyNaVrchu->Checked = !VzdyNaVrchu->Checked;
    SetFormStyle(VzdyNaVrchu->Checked ? fsStayOnTop : fsNormal);
    setProgramOption("Calen always on top", VzdyNaVrchu->Checked);
}

void TFKalendar::CislaTydnuClick(TObject*)
{
    CislaTydnu->Checked = !CislaTydnu->Checked;
    Calendar->SetWeekNumbers(CislaTydnu->Checked);
    setProgramOption("Calen week number", CislaTydnu->Checked);
}

void TFKalendar::PrenestClick(TObject*) { SetModalResult(Calendar->Date()); }

void TFKalendar::KonecClick(TObject*)
{
    // mrCancel is 2, below the limit of 100, so a caller does not take it for a date.
    SetModalResult(mrCancel);
    CloseForm();
}

int ShowCalendar()
{
    if (!WKalendar) {
        FKalendar = CreateComponent<TFKalendar>(Application);
        if (KalixBasedApplication)
            KalixBasedApplication->InsertPopupWnd(FKalendar);
        // Only a new calendar jumps to today; a reused one opens on the date last selected.
        FKalendar->SetToday();
        WKalendar = FKalendar;
    }
    return RunToolModal(WKalendar);
}
