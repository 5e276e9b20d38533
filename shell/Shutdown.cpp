#include "shell/Shutdown.h"

#include "shell/AutoSave.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>
#include <functional>
#include <memory>

#include "Kalix/controls/MessageWindow.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "model/Posudek.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/FileSystem.h"
#include "platform/win/FolderCleanup.h"
#include "shell/Options.h"
#include "shell/RecoveryCopies.h"
#include "shell/StoreFiles.h"
#include "shell/Ending.h"
#include "reports/ReportFunctions.h"
#include "shell/Startup.h"
#include "shell/StartupMainWindow.h"
#include "shell/NativePath.h"

namespace {

using shellpath::Native;

using storefiles::MessageOf;

// Runs one step; a failure is shown once and the next steps still run.
void Step(const char* what, const std::function<void()>& step)
{
    TKaString message;
    try {
        step();
        return;
    } catch (const std::exception& e) {
        message = MessageOf(e);
    } catch (...) {
        message = "Neznámá chyba.";
    }
    ShowMessageBox(AnsiString("Při ukončování programu se nepodařilo ") + what + ":\r\n" + message.c_str(),
                   "Upozornění", MB_OK | MB_ICONWARNING);
}

}  // namespace

void EmptyFolderTree(const TKaString& folder)
{
    if (folder.IsEmpty())
        return;
    std::string native = Native(folder);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    int err = platform::EmptyFolderTree(native);
    if (err != 0)
        throw EKaException(TKaString(platform::SystemErrorText(err).c_str()));
}

void InstallDeliveredStarter(const TKaString& programDir)
{
    const std::string delivered = Native(programDir + "VestoraStartA");
    const std::string starter = Native(programDir + "VestoraStart");
    platform::FileInfo info = platform::Examine(delivered, true);
    if (!info.exists || info.isFolder)
        return;
    // One rename replaces the old starter: there is never a moment without
    // a starter, and a failed rename leaves the old one in place.
    if (std::rename(delivered.c_str(), starter.c_str()) != 0)
        throw EKaException(TKaString(platform::SystemErrorText(errno).c_str()));
}

std::vector<TKaString> RecentlyUsedFiles()
{
    std::vector<TKaString> files;
    if (!KalixBasedApplication)
        return files;
    for (const TKaString& path : KalixBasedApplication->GetMRUList()) {
        if (files.size() >= static_cast<size_t>(KalixBasedApplication->MaxMRUItems))
            break;
        if (!path.IsEmpty() && platform::PathExists(Native(path)))
            files.push_back(path);
    }
    return files;
}

namespace {

// Puts the files into the recently used items of the options group
// "Program"; true when it held another list.
bool PutRecentlyUsedList(TKaDataObject* program, const std::vector<TKaString>& files)
{
    bool changed = false;
    for (int n = 0; program && n < KalixBasedApplication->MaxMRUItems && n < 10; ++n) {
        const auto index = static_cast<unsigned short>(n);
        const TKaString path = static_cast<size_t>(n) < files.size() ? files[static_cast<size_t>(n)] : TKaString();
        if (program->GetString("MRU List.%", index) == path)
            continue;
        program->SetString("MRU List.%", path, index);
        changed = true;
    }
    return changed;
}

}  // namespace

bool StoreRecentlyUsedList()
{
    if (!KalixBasedApplication)
        return false;
    return PutRecentlyUsedList(GetOptionGroup(OG_PROGRAM), RecentlyUsedFiles());
}

namespace {
// Off until the start-up has read the list the options keep.
bool g_recordRecentlyUsed = false;
}  // namespace

bool SetRecentlyUsedRecording(bool on)
{
    const bool was = g_recordRecentlyUsed;
    g_recordRecentlyUsed = on;
    return was;
}

void RecordRecentlyUsedList()
{
    if (!g_recordRecentlyUsed || !KalixBasedApplication)
        return;
    const std::vector<TKaString> files = RecentlyUsedFiles();
    if (!PutRecentlyUsedList(GetOptionGroup(OG_PROGRAM), files))
        return;
    // The list alone goes into the file: what another program of the user
    // saved there since this one read its options stays.
    SaveOptionsChange([&files](TKaDataObject* root) {
        const char* key = OptionGroupKey(OG_PROGRAM);
        if (!root->GetDataObject(key))
            root->CreateDataObject(key);
        PutRecentlyUsedList(root->GetDataObject(key), files);
    });
}

// The recently-used list, the options and the user stores, in the order of
// the shut-down; a termination keeps them the same way before it ends.
void SaveStoresForTermination()
{
    TStartupServices& s = StartupServices();
    Step("uložit seznam naposledy otevřených souborů", [] { StoreRecentlyUsedList(); });
    // SaveOptions reports its own failure.
    SaveOptions();
    Step("uložit data editoru vybavení", [&] {
        if (s.SaveEquipmentStores)
            s.SaveEquipmentStores();
    });
    Step("uložit zásobník textů", [&] {
        if (s.SaveTextStore)
            s.SaveTextStore();
    });
    Step("uložit data Dorveny", [&] {
        if (s.SaveEFilingRegister)
            s.SaveEFilingRegister();
    });
}

void ShutDownApplication()
{
    TStartupServices& s = StartupServices();
    TFMainWindow* main = StartupMainWindow();

    Step("ověřit stav podání", [] { AskAboutUnfinishedSubmissionsAtShutdown(); });

    std::unique_ptr<MessageWindow> wait;
    Step("zobrazit okno se zprávou", [&] { wait = std::make_unique<MessageWindow>("Ukončuje se program Vestora ..."); });

    // The timer stops and a running auto-save ends before its recovery files go.
    Step("zastavit automatické ukládání", [&] {
        if (main)
            StopAutoSave(main);
    });

    Step("smazat soubory obnovy", [] {
        // Work a termination request kept there stays for the next start;
        // the copies of another run of the user stay in any case.
        if (KalixBasedApplication && !WorkKeptForRecovery())
            if (const int err = RemoveRecoveryCopiesAtEnd())
                throw EKaException(TKaString(platform::SystemErrorText(err).c_str()));
    });

    Step("nahradit program VestoraStart novou verzí", [] { InstallDeliveredStarter(GetExeDir()); });

    SaveStoresForTermination();

    // The stores are written: from here on the end of the process keeps
    // nothing more.
    StopKeepingWorkAtAbruptEnd();
    FreeOptions();

    Step("uložit styly odstavců do souboru kastyles.ini", [&] {
        if (s.SaveAndFreeGlobalStyles && !s.SaveAndFreeGlobalStyles())
            throw EKaException("Soubor kastyles.ini nelze zapsat.");
    });

    Step("smazat dočasné soubory", [] { EmptyFolderTree(GetExeDir() + "Temp/"); });

    Step("uvolnit data výstupních funkcí", [] { ExitReportFunctionUnit(); });

    Step("uvolnit typy posudků", [] { TKaRegReviewHierarchy::Clear(); });

    wait.reset();
}
