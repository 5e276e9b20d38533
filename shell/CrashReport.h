// The crash-report module: installs the program's crash reporter, which
// leaves "Vestora.elf" beside the program (in the data folder when the
// program folder cannot be written), and routes the report's e-mail through
// the program's own mail form when the user has chosen the internal e-mail.
#pragma once

#include "Kalix/core/Kastring.h"

// The reporter's actions, in the order it performs them; the action hook is
// called before and after each.
enum TEurekaActionType {
    atShowingExceptionInfo,
    atShowedExceptionInfo,
    atSavingLogFile,
    atSavedLogFile,
    atSendingEmail,
    atSentEmail,
    atSendingWebMessage,
    atSentWebMessage,
};

class TDMEureka {
public:
    // The action hook: at "sending e-mail" with "Pouzit interni e-mail" on,
    // the report is offered in the pre-filled mail form and Execute is
    // cleared, so that the reporter does not send it itself.
    void EurekaLog1ExceptionActionNotify(TEurekaActionType EurekaAction, bool& Execute);
};
extern TDMEureka* DMEureka;

// Start-up: creates DMEureka and installs the handlers writing the report
// file.
void InstallCrashReporter();
// The report file's path (system text).
TKaString CrashReportFile();
// Tests point the report elsewhere.
void SetCrashReportFileForTests(const TKaString& path);

// Packs the report file into a zip archive at zipPath; false on failure.
bool PackCrashReport(const TKaString& reportPath, const TKaString& zipPath);

// Start-up, after the main window: when a report from an earlier run is
// there, asks whether to send it; the mail goes through the action hook
// (the mail form) or, when the hook leaves it to the reporter, the user's
// mail program with the packed report.  The report is then renamed
// "Vestora.elf.old" so that it is offered once.
void OfferCrashReport();

// "Testovací vyjímka" (Ctrl+Alt+E): raises the test exception
// "Vyjímka pro testování funkce Eureka Logu."; the crash reporter writes its
// report before the exception goes on to the program's error box, so the
// next start offers the report as it would one of a real failure.
void RaiseTestException();

// The crash-report mail address.
extern const char* const kCrashReportAddress;
