#include "shell/Startup.h"

#include "Kalix/richtext/KaProgramFiles.h"

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>
#include <utility>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/richtext/KaProgramFiles.h"
#include "Kalix/richtext/KaRichText.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/QZSchema.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "methods/BudovyAHaly.h"
#include "methods/PriceIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/Threads.h"
#include "platform/win/Codepage.h"
#include "platform/win/CrashHandler.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MachineConfig.h"
#include "platform/win/Paths.h"
#include "platform/win/RegistryStore.h"
#include "shell/ProgramFileCheck.h"
#include "platform/win/UserChannels.h"
#include "shell/CrashReport.h"
#include "shell/FMainWindow.h"
#include "shell/MTextEditorFrame.h"
#include "shell/Options.h"
#include "shell/RecoveryCopies.h"
#include "starter/common/UpdateLocation.h"
#include "shell/PageFields.h"
#include "shell/OptionsShellAccess.h"
#include "shell/Shutdown.h"
#include "shell/Ending.h"
#include "shell/SingleInstance.h"
#include "shell/StartupMainWindow.h"
#include "shell/VestoraVersion.h"
#include "shell/NativePath.h"

const char* const kStatusLoadingOptions = "Načítají se data voleb ...";
const char* const kStatusVersion = "Ukládá se označení verze do registru ...";
const char* const kStatusEquipment = "Načítají se data editoru vybavení ...";
const char* const kStatusTextStore = "Načítají se data zásobníku textů ...";
const char* const kStatusEFiling = "Načítají se data Dorveny ...";
const char* const kStatusMenus = "Probíhá inicializace menu ...";
const char* const kStatusProgramState = "Probíhá inicializace stavu programu ...";
const char* const kStatusUserInterface = "Zavádí se uživatelské rozhraní ...";
const char* const kStatusEnd = "END";

namespace {

const char* const kVersionKey = "Software\\TARNEL-KVD\\Vestora\\Version";
const char* const kPluginKey = "Software\\TARNEL-KVD\\Filtry";
constexpr int kMaxImportPlugins = 20;

platform::StatusSender& StatusChannel()
{
    static platform::StatusSender sender;
    return sender;
}

using shellpath::Native;

// The program object that the options and the options' defaults refer to:
// the program folder as the file utilities give it.
TKaString ProgramDir() { return GetExeDir(); }

// Reads a string value of an open key; empty when missing.
TKaString RegString(HKEY key, const char* name)
{
    uint32_t type = 0, size = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0 ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size > 64 * 1024)
        return TKaString();
    std::string buf(size, '\0');
    if (RegQueryValueEx(key, name, nullptr, &type, buf.data(), &size) != ERROR_SUCCESS)
        return TKaString();
    buf.resize(std::min<size_t>(size, buf.size()));
    while (!buf.empty() && buf.back() == '\0')
        buf.pop_back();
    return TKaString(buf.c_str());
}

bool RegValueIsString(HKEY key, const char* name)
{
    uint32_t type = 0, size = 0;
    return RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ;
}

// The message-box interface of headless runs.
class TMessageLogUI : public TMessageBoxUI {
public:
    explicit TMessageLogUI(std::string path) : m_path(std::move(path)) {}
    int Show(const AnsiString& text, const AnsiString& caption, UINT flags) override
    {
        std::string line = ::Cp1250ToUtf8(caption.str()) + "\t" + ::Cp1250ToUtf8(text.str());
        for (char& c : line)
            if (c == '\r' || c == '\n')
                c = ' ';
        line += '\n';
        if (FILE* f = std::fopen(m_path.c_str(), "a")) {
            std::fwrite(line.data(), 1, line.size(), f);
            std::fclose(f);
        }
        // VESTORA_MESSAGE_LOG_SHOW: the box is put on the screen as well and
        // waits for its answer there (not the boxes of the end on a
        // termination request, which are answered without anybody).
        if (shown && !EndingOnTerminationRequest())
            return shown->Show(text, caption, flags);
        switch (flags & 0x0F) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        case MB_OKCANCEL:
            return IDOK;
        case MB_RETRYCANCEL:
            return IDRETRY;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        default:
            return IDOK;
        }
    }

    TMessageBoxUI* shown = nullptr;

private:
    std::string m_path;
};

}  // namespace

namespace {

// The style file the global collection is read from: the data folder's
// copy when the program folder is not writable.
TKaString StylesFileRead()
{
    return TKaString(platform::AnsiPath(kaprogfiles::PathForReading("kastyles.ini")).c_str());
}

// The steps whose modules are part of the program now.
TStartupServices DefaultStartupServices()
{
    TStartupServices s;
    s.CreateGlobalStyleCollection = &TKaRichText::CreateGlobalStyleCollection;  // loads "kastyles.ini" too
    s.SaveAndFreeGlobalStyles = &TKaRichText::FreeGlobalStyleCollection;
    s.InitReportProfiles = &InitMainWindowReportProfiles;
    s.RegisterReportFunctions = &RegisterMainWindowReportFunctions;
    s.InstallPageFieldHook = &InstallPageFieldHook;
    s.SetRichTextGlobals = [](int language, int valueUnit) {
        GlobalLanguage = language;
        GlobalValueUnit = valueUnit;
    };
    // CheckReviewVariants (CheckReviewTypeVariants of the review model) is
    // set once every valuation unit the descriptors name is part of the
    // program: until then the check would stop every start.
    return s;
}

}  // namespace

TStartupServices& StartupServices()
{
    static TStartupServices services = DefaultStartupServices();
    return services;
}

// ---------------------------------------------------------------------------
// Folders and the status channel

TKaString GetProgramDataDir() { return ProgramDataFolder(); }

void CreateProgramDataDir()
{
    TKaString dir = GetDataApplicationDir(true);
    AddBackslash(dir);
    dir += "Tarnel-KVD";
    AddBackslash(dir);
    int err = platform::MakeFolders(Native(dir), 0700);
    dir += "Vestora QZ";
    AddBackslash(dir);
    if (err == 0 || err == EEXIST)
        err = platform::MakeFolder(Native(dir), 0700);
    // Without the folder this run's settings and stores would be lost at
    // the end without a word: the user learns it now.
    if (!platform::IsFolder(Native(dir)))
        ShowMessageBox(AnsiString(("Adresář pro data programu " + dir + " nelze vytvořit: ").c_str()) +
                           AnsiString(platform::SystemErrorText(err ? err : ENOTDIR)) +
                           "\r\nNastavení programu a uživatelská data se v tomto běhu neuloží.",
                       "Upozornění", MB_OK | MB_ICONWARNING);
}

void OpenStartupStatusChannel()
{
    const std::string path = platform::StatusChannelPath();
    // No private runtime folder (every name of it taken by somebody else):
    // no status channel either, which the start has told in its own box.
    if (path.empty())
        return;
    int err = StatusChannel().Open(path);
    if (err != 0)
        ShowMessageBox(AnsiString(platform::SystemErrorText(err)), "Write Mailslot error", MB_OK | MB_ICONSTOP);
}

void SendStartupStatus(const char* text) { StatusChannel().Send(text ? text : ""); }

void CreateGlobalStyleCollection()
{
    if (StartupServices().CreateGlobalStyleCollection)
        StartupServices().CreateGlobalStyleCollection();
}

// ---------------------------------------------------------------------------
// Escaping exceptions

TKaString UnexpectedExceptionText()
{
    TKaString text("Aplikace Vestora vyvolala neočekávanou vyjímku ");
    std::type_info* type = abi::__cxa_current_exception_type();
    if (type) {
        int status = 0;
        char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        text += status == 0 && name ? name : type->name();
        std::free(name);
    } else {
        text += "(neznámý typ)";
    }
    const char* file = nullptr;
    int line = 0;
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const EKaException& e) {
            file = e.File();
            line = e.Line();
        } catch (...) {
        }
    }
    if (file && *file) {
        text += " v modulu ";
        text += file;
        text += " na řádku ";
        TKaString number;
        number.PrintF("%d", line);
        text += number;
    }
    text += ".";
    return text;
}

void UnexpectedExceptionHandler()
{
    // The crash report is written before this runs; the box needs the
    // toolkit, which only the main thread may use.
    if (TThread::IsMainThread())
        ShowMessageBox(AnsiString(UnexpectedExceptionText().c_str()), "Upozornění", MB_OK | MB_ICONWARNING);
}

void InstallUnexpectedExceptionHandler()
{
    // One terminate handler, the crash reporter's: it writes the report and
    // then shows this box.  Start-up runs on the main thread.
    SetMainThread();
    if (!*platform::CrashReportPath())
        InstallCrashReporter();
    platform::SetCrashNotice(&UnexpectedExceptionHandler);
}

// ---------------------------------------------------------------------------
// Version record

void WriteVersionToRegistry()
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kVersionKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                       &key, nullptr) != ERROR_SUCCESS)
        return;
    const TVestoraVersion& v = RunningVersion();
    const uint32_t values[] = {v.Major, v.Minor, v.Release, v.Build};
    const char* const names[] = {"Major", "Minor", "Release", "Sub"};
    // Every change of the store is written through to disk: a value that
    // already holds the running version is left as it is.
    for (int i = 0; i < 4; ++i) {
        uint32_t type = 0, stored = 0, size = sizeof stored;
        if (RegQueryValueEx(key, names[i], nullptr, &type, &stored, &size) == ERROR_SUCCESS && type == REG_DWORD &&
            size == sizeof stored && stored == values[i])
            continue;
        RegSetValueEx(key, names[i], 0, REG_DWORD, &values[i], sizeof(uint32_t));
    }
    if (RegString(key, "Ext") != v.Label || !RegValueIsString(key, "Ext"))
        RegSetValueEx(key, "Ext", 0, REG_SZ, v.Label.c_str(), v.Label.Length() + 1);
    RegCloseKey(key);
}

std::string VersionIniText()
{
    const TVestoraVersion& v = RunningVersion();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.", v.Major, v.Minor, v.Release);
    return buf;
}

bool WriteVersionIni()
{
    const std::string text = VersionIniText();
    // The program folder while it can be written (a user's own
    // installation, the build tree), else the data folder.
    int err = 0;
    // (The starter reads it by the same rule: VersionIniReadPath.)
    for (const TKaString& folder : {UpdateProgramFolder(), ProgramDataFolder()}) {
        const std::string path = Native(folder + "version.ini");
        // A file that already holds the text is the file start-up would
        // write; it stays (when its folder is still writable).
        std::vector<unsigned char> present;
        if (platform::ReadWholeFile(path, present, 64) == 0 &&
            std::string(present.begin(), present.end()) == text && platform::CanWrite(path) &&
            platform::CanWrite(Native(folder)))
            return true;
        platform::DeleteFileAt(path);
        err = platform::WriteFileAtomic(path, text.data(), text.size(), 0644, false);
        if (err == 0)
            return true;
    }
    ShowMessageBox(AnsiString("Soubor version.ini nelze zapsat: ") + platform::SystemErrorText(err).c_str(),
                   "Upozornění", MB_OK | MB_ICONWARNING);
    return false;
}

// ---------------------------------------------------------------------------
// Import plug-ins

namespace {

// The plug-ins an installation listed in the system configuration: one
// section per plug-in key, ordered by name without regard to case as the
// registry orders its keys.
std::vector<TImportPlugin> ReadImportPluginsFromMachineConfig()
{
    std::vector<TImportPlugin> plugins;
    const std::string file = platform::MachineConfigFile();
    if (file.empty())
        return plugins;
    TMemIniFile ini(AnsiString(platform::AnsiPath(file)));
    TStringList sections;
    ini.ReadSections(&sections);
    const std::string prefix = std::string(kPluginKey) + "\\";
    std::vector<std::pair<std::string, std::string>> found;  // key name, section
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections.Strings(i).str();
        if (section.size() <= prefix.size() || !platform::EqualNoCase(section.substr(0, prefix.size()), prefix))
            continue;
        const std::string name = section.substr(prefix.size());
        if (name.find('\\') != std::string::npos)
            continue;  // a deeper key is no plug-in of its own
        found.emplace_back(name, section);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        const size_t n = std::min(a.first.size(), b.first.size());
        for (size_t i = 0; i < n; ++i) {
            unsigned char x = platform::FoldCp1250(static_cast<unsigned char>(a.first[i]));
            unsigned char y = platform::FoldCp1250(static_cast<unsigned char>(b.first[i]));
            if (x != y)
                return x < y;
        }
        return a.first.size() < b.first.size();
    });
    for (size_t i = 0; i < found.size() && i < static_cast<size_t>(kMaxImportPlugins); ++i) {
        TImportPlugin plugin;
        plugin.Index = static_cast<int>(i);
        plugin.Name = TKaString(ini.ReadString(AnsiString(found[i].second), "Name", "").c_str());
        plugin.Path = TKaString(ini.ReadString(AnsiString(found[i].second), "Path", "").c_str());
        plugins.push_back(plugin);
    }
    return plugins;
}

}  // namespace

std::vector<TImportPlugin> ReadImportPlugins()
{
    std::vector<TImportPlugin> plugins;
    HKEY key = nullptr;
    // The user's own machine settings first; where they list no plug-ins,
    // the installation's system configuration.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kPluginKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return ReadImportPluginsFromMachineConfig();
    std::vector<std::string> names;
    for (uint32_t i = 0; i < static_cast<uint32_t>(kMaxImportPlugins); ++i) {
        std::string name;
        if (RegEnumKeyEx(key, i, name) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    RegCloseKey(key);
    // The table has 20 places; further keys are left out.
    for (size_t i = 0; i < names.size(); ++i) {
        HKEY sub = nullptr;
        std::string path = std::string(kPluginKey) + "\\" + names[i];
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &sub) != ERROR_SUCCESS)
            continue;
        TImportPlugin plugin;
        plugin.Index = static_cast<int>(i);
        plugin.Name = RegString(sub, "Name");
        plugin.Path = RegString(sub, "Path");
        RegCloseKey(sub);
        plugins.push_back(plugin);
    }
    return plugins;
}

unsigned AutoSaveIntervalMs(double minutes)
{
    double ms = minutes * 60.0 * 1000.0;
    if (!(ms >= 0.0))
        return 0;
    if (ms > 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<unsigned>(std::trunc(ms));
}

// ---------------------------------------------------------------------------
// Command line

TKaString CommandLineFromArgs(int argc, char** argv)
{
    if (argc < 2 || !argv || !argv[1])
        return TKaString();
    return TKaString(platform::AnsiPath(argv[1]).c_str());
}

TKaString UnquoteCommandLine(const TKaString& text)
{
    if (text.Length() == 0 || text[0] != '"')
        return text;
    if (text.Length() < 2)
        return TKaString();
    TKaString result;
    result.Insert(0, text.c_str() + 1, text.Length() - 2);
    return result;
}

TKaString AbsoluteCommandLinePath(const TKaString& path)
{
    if (path.IsEmpty() || path[0] == '/' || path[0] == '\\')
        return path;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf))
        return path;
    TKaString dir(platform::AnsiPath(buf).c_str());
    AddBackslash(dir);
    return dir + path;
}

void OpenDocumentFromCommandLine(const TKaString& commandLine)
{
    const TKaString path = AbsoluteCommandLinePath(UnquoteCommandLine(commandLine));
    if (path.IsEmpty())
        return;
    // A file that is not there would give an empty window without a type.
    if (!FileExist(path) || DirExist(path)) {
        ShowMessageBox(AnsiString("Soubor ") + path.c_str() + " neexistuje.", "Upozornění", MB_OK | MB_ICONWARNING);
        return;
    }
    TKaReview* review = new TKaReview();
    review->ReadFromFile(path);
    // A review the application status did not take (the file is open
    // already, or could not be read, which the document layer reported) is
    // not kept.
    bool registered = false;
    if (KalixBasedApplication)
        for (TKaDocument* doc : KalixBasedApplication->GetDocuments())
            registered = registered || doc == review;
    if (!registered)
        delete review;
}

// ---------------------------------------------------------------------------
// Recovery

void RecoverDocumentFile(const TKaString& path)
{
    TKaDocument* doc = nullptr;
    try {
        doc = OpenRecoveredDocument(path);
    } catch (...) {
        return;
    }
    if (!doc)
        return;
    if (doc->Window)
        KaSetWindowCaption(doc->Window, KaGetWindowCaption(doc->Window) + " (obnovený)");
    // A reopened document does not lock its file.
    doc->LockStream.reset();
    NoteRecoveredFrom(doc, path);
}

void RecoverDocuments()
{
    if (!KalixBasedApplication)
        return;
    TKaString dir(KalixBasedApplication->GetRecoveryDir());
    if (dir.IsEmpty())
        return;
    // This run's copies are its own from the start; it reopens only the
    // copies of runs that have ended (another run of the user may be alive).
    KaMakePrivateFolder(dir);
    BeginRecoveryOwnership(dir);
    for (const TKaString& path : TakeOverEndedRecoveryCopies())
        RecoverDocumentFile(path);
    TellRecoveredWindowsApart();
    KeepUnreadRecoveryCopies();
}

namespace {

void AskAboutUnfinishedSubmissions()
{
    TStartupServices& s = StartupServices();
    if (!s.HasUnfinishedSubmissions || !s.HasUnfinishedSubmissions())
        return;
    int answer = ShowMessageBox("Na Vuvivir Quorvia bylo odesláno podání, jehož stav jste dosud neověřili.\r\n"
                                "Přejete si stav podání ověřit nyní?",
                                "Dotaz programu Vestora", MB_YESNO | MB_ICONINFORMATION);
    if (answer == IDYES && s.ShowSubmissions)
        s.ShowSubmissions();
}

}  // namespace

void AskAboutUnfinishedSubmissionsAtShutdown()
{
    // Ending on a termination request, nobody is there to answer.
    if (EndingOnTerminationRequest())
        return;
    // The program's loop has ended ("Konec"), yet the question waits for its
    // answer and the window "Ano" opens works as during the run (its
    // exchanges with the service included); the end goes on afterwards.
    const bool ended = Application && Application->Terminated();
    if (ended)
        Application->ClearTerminated();
    try {
        AskAboutUnfinishedSubmissions();
    } catch (...) {
        if (ended)
            Application->Terminate();
        throw;
    }
    if (ended)
        Application->Terminate();
}

TKaString RecoveryFolderBase()
{
    TKaString base = GetTmpDir();
    base.PrintF(base.Length(), "Recovery-%lu/", platform::CurrentUserId());
    return base;
}

void PrepareRecoveryFolder()
{
    if (!KalixBasedApplication)
        return;
    const TKaString base = RecoveryFolderBase();
    KalixBasedApplication->SetRecoveryDir(AnsiString(base.c_str()));
    const AnsiString recovery = KalixBasedApplication->GetRecoveryDir();
    if (!recovery.IsEmpty()) {
        // Work an earlier version kept in its folder without the user's id
        // is offered with the rest.
        const TKaString legacy = GetTmpDir() + "Recovery";
        platform::AdoptPrivateFolderFiles(Native(legacy), Native(TKaString(recovery.c_str())));
        return;
    }
    // Every name of the sequence is held by somebody else (a file, a link,
    // a folder of another user): work is not written where others could read
    // or plant it, and the user learns that a crash would lose it.
    TKaString folder(base);
    folder.Cut(folder.Length() - 1);
    ShowMessageBox(AnsiString("Složku pro obnovu rozpracovaných odhadů po havárii programu ") + folder.c_str() +
                       " (ani žádnou z náhradních) nelze použít: patří jinému uživateli, nebo je na jejím místě "
                       "soubor či odkaz.\r\n\r\nObnova odhadů po havárii programu je vypnuta; ukládejte "
                       "rozpracované odhady častěji.",
                   "Upozornění", MB_OK | MB_ICONWARNING);
}

// ---------------------------------------------------------------------------
// Start-up

namespace {

TKaDataObject* OptionGroupForMethods(int group)
{
    return group >= 0 && group <= 255 ? GetOptionGroup(static_cast<unsigned char>(group)) : nullptr;
}

}  // namespace

void InstallOptionGroupProvider() { SetOptionGroupProvider(OptionGroupForMethods); }

void StartApplication(const char* commandLine)
{
    TStartupServices& s = StartupServices();
    TFMainWindow* main = StartupMainWindow();

    // 1. The status channel to the starter.
    OpenStartupStatusChannel();

    // 2. Paragraph styles.
    const TKaString styles = ProgramDir() + "kastyles.ini";
    if (s.LoadGlobalStyles && FileExist(styles))
        s.LoadGlobalStyles(styles);
    // A damaged style file or lexicon is named at once, not found out later
    // (the style file the collection was read from: the data folder's copy
    // when the program folder is not writable).  Of the lexicon, what
    // opening it needs; its pages are read once the window is up.
    for (const std::string& message : TakeDamagedProgramFileMessages(StylesFileRead()))
        ShowDamagedProgramFile(message);
    // An estimate opened while the lexicon is damaged opens without it,
    // the damage named once (by then, most often, just above).
    SetReviewLexikonUnavailable(&ReviewWithoutDamagedLexikon);

    // 3. Exceptions that no handler catches.
    InstallUnexpectedExceptionHandler();

    // 4. The data folder.
    CreateProgramDataDir();
    // Copies of a save that a crash interrupted do not pile up in the
    // folders of the program's own files.
    platform::RemoveLeftSaveCopies(Native(ProgramDataFolder()));
    platform::RemoveLeftSaveCopies(Native(ProgramDir()));
    // Private temporary folders of runs that were killed.
    platform::RemoveLeftPrivateFolders(platform::TempDir());

    // 5. Options.
    SendStartupStatus(kStatusLoadingOptions);
    LoadOptions();
    // The valuation methods read "Is fixed KI" of group 7 through this.
    InstallOptionGroupProvider();
    // The main window opens where the last run left it.
    if (main)
        main->TakePlaceFromOptions();

    // 6. Recovery folder (created in step 16).
    PrepareRecoveryFolder();

    // 7. Header and footer field texts.
    if (s.InstallPageFieldHook)
        s.InstallPageFieldHook();

    // 8. Version record in the registry.
    SendStartupStatus(kStatusVersion);
    WriteVersionToRegistry();

    // 9. version.ini for the starter.
    WriteVersionIni();

    // 10. Recently used documents: the first stored entry ends on top.
    if (KalixBasedApplication) {
        TKaDataObject* program = GetOptionGroup(OG_PROGRAM);
        for (int n = KalixBasedApplication->MaxMRUItems - 1; n >= 0; --n) {
            if (n >= 10)
                continue;
            const TKaString& item = program->GetString("MRU List.%", static_cast<unsigned short>(n));
            if (!item.IsEmpty())
                KalixBasedApplication->AddMRUItem(item);
        }
        // From here on the options keep the list as it changes.
        SetRecentlyUsedRecording(true);
    }

    // 11. Equipment stores.
    SendStartupStatus(kStatusEquipment);
    if (s.LoadEquipmentStores)
        s.LoadEquipmentStores();

    // 12. Text store.
    SendStartupStatus(kStatusTextStore);
    if (s.LoadTextStore)
        s.LoadTextStore();

    // 13. E-filing register.
    SendStartupStatus(kStatusEFiling);
    if (s.LoadEFilingRegister)
        s.LoadEFilingRegister();

    // 14. Report engine, menus, plug-ins, hooks, review types.
    if (s.InitReportProfiles && main)
        s.InitReportProfiles(main);
    if (main)
        PrepareMainWindowCommands(main);
    RegisterReviewTypes();
    // The building-like method units and their descriptors come after the
    // review types and before any document is read.
    RegisterBuildingMethodUnits();
    if (s.CheckReviewVariants)
        s.CheckReviewVariants();
    if (s.SetRichTextGlobals)
        s.SetRichTextGlobals(1600, 2);

    // 15. Menus that need a file in the program folder.
    SendStartupStatus(kStatusMenus);
    if (main)
        PrepareFileMenus(main);

    // 16. Report functions, then the documents a crashed run left.
    SendStartupStatus(kStatusProgramState);
    if (s.RegisterReportFunctions && main)
        s.RegisterReportFunctions(main);
    RecoverDocuments();

    // Auto-save runs on every start that opens the main window: a valuer who
    // opens an estimate from the file manager has recovery copies too.
    if (main)
        StartAutoSaveTimer(main);

    // 17. A document named on the command line. One that cannot be opened
    // was reported by the document layer (or the review's own box); the
    // program goes on with its window as after an open that failed.
    if (commandLine && *commandLine) {
        try {
            OpenDocumentFromCommandLine(TKaString(commandLine));
        } catch (const Exception& e) {
            if (!e.Message.IsEmpty())
                ShowMessageBox(e.Message, "Chyba", MB_OK | MB_ICONERROR);
        }
        return;
    }

    // 18. The last status texts, the e-filing question.
    SendStartupStatus(kStatusUserInterface);
    SendStartupStatus(kStatusEnd);
    AskAboutUnfinishedSubmissions();
    if (s.ProgramReady)
        s.ProgramReady();
}

// ---------------------------------------------------------------------------
// Entry

void InstallMessageLogFromEnvironment()
{
    const char* path = std::getenv("VESTORA_MESSAGE_LOG");
    if (!path || !*path)
        return;
    static TMessageLogUI ui{std::string(path)};
    const char* show = std::getenv("VESTORA_MESSAGE_LOG_SHOW");
    ui.shown = show && *show == '1' ? GetMessageBoxUI() : nullptr;
    SetMessageBoxUI(&ui);
}

int VestoraMain(int argc, char** argv)
{
    // Without a display nobody could see the program, yet it would hold the
    // single-instance lock and take every later start's file: it ends at
    // once, holding nothing.
    const std::string noDisplay = NoDisplayMessage();
    if (!noDisplay.empty()) {
        const std::string text = Cp1250ToUtf8("Vestora: " + noDisplay + "\n");
        std::fwrite(text.data(), 1, text.size(), stderr);
        return 2;
    }
    InstallMessageLogFromEnvironment();
    // The shell reads its options through the store from the first form on.
    InstallOptionsForShell();
    const TKaString commandLine = CommandLineFromArgs(argc, argv);
    try {
        // The hand-overs of later starts are taken once the message loop
        // runs; until then they wait on the socket.
        if (!FindRunningInstance()) {
            // Ended by the desktop (log-out, kill): the main window closes
            // and the shut-down runs.  A second start keeps the defaults.
            InstallTerminationSignals();
            // The style file and the lexicon are checked beside the start
            // of the toolkit and the building of the main window (the
            // worker begun while no other runs); the start names what was
            // found where it always did.
            BeginDamagedProgramFileCheck(StylesFileRead());
            Application->Initialize(argc, argv);
            // The font list is read beside the building of the main
            // window, whose menus are the first to measure a text.
            vcl::LoadToolkitAhead();
            Application->Title = "Vestora - Program pro oceňování nemovitostí";
            CreateGlobalStyleCollection();
            // Code-book fields read the bank's code books from the first form on.
            InstallCodeBookProvider();
            CreateMainWindowForm();
            // The bank's code books are read once, with the main window up
            // (its boxes report a damaged file) and before any page or
            // export uses them.
            InitQZSchema();
            if (StartupServices().CreateSecondaryForms)
                StartupServices().CreateSecondaryForms();
            CreateWaitMessageForm();
            InstallOpenMessageHandler();
            ReportInstanceProblem();
            StartApplication(commandLine.c_str());
            // Should the display go away from now on, the work is kept when
            // the toolkit finds it gone.
            KeepWorkAtAbruptEnd();
            // Once the window has come up: the lexicon's pages are read
            // whole on a worker (damage found there is named in the start's
            // box), and when it has settled the dictionary loads on a worker,
            // while the user starts work.
            for (const auto& [delay, work] : {std::pair<int, void (*)()>{300, StartLexikonPageCheck},
                                              std::pair<int, void (*)()>{1500, PreloadSpelling}}) {
                TTimer* once = new TTimer(Application);
                once->SetInterval(delay);
                once->OnTimer = [once, work = work](TObject*) {
                    once->SetEnabled(false);
                    work();
                };
                once->SetEnabled(true);
            }
            Application->Run();
            EndLexikonPageCheck();
            ShutDownApplication();
        } else {
            // Relative paths mean the folder this start was made in.
            TKaString handed = commandLine.IsEmpty()
                                   ? TKaString()
                                   : AbsoluteCommandLinePath(UnquoteCommandLine(commandLine));
            SendInstanceCommandLine(handed);
        }
    } catch (const Exception& e) {
        Exception copy(e);
        Application->ShowException(&copy);
    }
    ReleaseInstanceBlock();
    return 0;
}
