// The crash-report module.
#include "shell/CrashReport.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "Kalix/core/Kastream.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/Codepage.h"
#include "platform/win/CrashHandler.h"
#include "platform/win/FileSystem.h"
#include "platform/zip/Zip.h"
#include "shell/FMailForm.h"
#include "shell/ShellOptions.h"
#include "shell/Startup.h"
#include "shell/VestoraVersion.h"
#include "shell/NativePath.h"

TDMEureka* DMEureka = nullptr;
const char* const kCrashReportAddress = "chyby@tarnel-kvd.cz";

namespace {

TKaString g_testFile;

using shellpath::Native;

}  // namespace

TKaString CrashReportFile()
{
    // A path set for tests wins over both folders, and the write probe below is then skipped.
    if (!g_testFile.IsEmpty())
        return g_testFile;
    // The program folder while it can be written, else the data folder.
    const TKaString program = GetExeDir();
    // The folder is probed on every call and the answer is not remembered, so the path follows the
    // folder's present state.
    if (platform::FolderTakesNewFiles(Native(program)))
        return program + "Vestora.elf";
    return GetProgramDataDir() + "Vestora.elf";
}

void SetCrashReportFileForTests(const TKaString& path) { g_testFile = path; }

void TDMEureka::EurekaLog1ExceptionActionNotify(TEurekaActionType EurekaAction, bool& Execute)
{
    // For any other action, or with the internal e-mail off, Execute keeps the caller's value and
    // the caller sends the report itself.
    if (EurekaAction != atSendingEmail || !ShellOptions().GetBool("Komunikace", "Pouzit interni e-mail"))
        return;
    OpenMailForm(kCrashReportAddress, "", "Chyba programu Vestora QZ", CrashReportFile(),
                 "Zpráva programu Vestora QZ 1.5.54\r\n");
    // Tells OfferCrashReport that the mail form has taken over, so it neither packs the report nor
    // calls the mail client.
    Execute = false;
}

void InstallCrashReporter()
{
    // Static, because DMEureka keeps pointing at it after this function has returned.
    static TDMEureka module;
    DMEureka = &module;
    const TKaString version = RunningVersion().ToText();
    platform::InstallCrashHandler(Native(CrashReportFile()).c_str(),
                                  Cp1250ToUtf8(std::string_view(version.c_str(), version.Length())).c_str());
}

void RaiseTestException()
{
    try {
        throw Exception("Vyjímka pro testování funkce Eureka Logu.");
    } catch (...) {
        // Written here because the exception is rethrown to a caller that may catch it.
        platform::WriteExceptionReport("test exception");
        throw;
    }
}

// Fails when the report cannot be opened, holds more than 67108864 bytes (64u << 20) or cannot be
// zipped; OfferCrashReport then attaches the unpacked report.
bool PackCrashReport(const TKaString& reportPath, const TKaString& zipPath)
{
    std::ifstream in(Native(reportPath), std::ios::binary);
    if (!in)
        return false;
    std::string data((std::istreambuf_iterator<char>(in)), {});
    // A report is a few kilobytes; anything huge is not ours.
    if (data.size() > (64u << 20))
        return false;
    return platform::ZipSingleEntry(Native(zipPath), "Vestora.elf", data);
}

void OfferCrashReport()
{
    const TKaString report = CrashReportFile();
    if (!platform::PathExists(Native(report)))
        return;
    if (ShowMessageBox("Při posledním běhu došlo v programu k chybě. Chcete odeslat zprávu o chybě výrobci?",
                       "Dotaz", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // Starts true, so the mail client is used when there is no DMEureka or its hook declines.
        bool execute = true;
        if (DMEureka)
            DMEureka->EurekaLog1ExceptionActionNotify(atSendingEmail, execute);
        if (execute) {
            const TKaString zip = report + ".zip";
            // Removes an archive left by an earlier offer before the new one is packed under the
            // same name.
            platform::DeleteFileAt(Native(zip));
            const TKaString attachment = PackCrashReport(report, zip) ? zip : report;
            if (SendMailMapi(kCrashReportAddress, "", "Chyba programu Vestora QZ", attachment,
                             "Zpráva programu Vestora QZ 1.5.54\r\n") != 0)
                ShowMessageBox("Odeslání e-mailu se nezdařilo. Došlo k chybě při spouštění standardního poštovního "
                               "klienta.",
                               "Chyba", MB_OK | MB_ICONERROR);
        }
    }
    // Reached after a yes, a no or a failed send alike; once renamed, the report is no longer
    // found at the next start.
    platform::MovePath(Native(report), Native(report + ".old"));
}
