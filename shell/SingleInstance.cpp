#include "shell/SingleInstance.h"

#include <cstdio>
#include <memory>
#include <thread>

#include "Kalix/controls/KaCommandHold.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/Threads.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Paths.h"
#include "platform/win/UserChannels.h"
#include "shell/Ending.h"
#include "shell/Startup.h"

namespace {

platform::InstanceChannel& Channel()
{
    static platform::InstanceChannel channel;
    return channel;
}

TTimer* g_openTimer = nullptr;
TTimer* g_endTimer = nullptr;
bool g_noRuntimeFolder = false;
std::function<void(const TKaString&)> g_target;

std::string ProgramPath()
{
    std::string path = platform::ExecutablePath();
    return path.empty() ? std::string("Vestora") : path;
}

void BringMainWindowToFront()
{
    if (!Application)
        return;
    TCustomForm* main = Application->MainForm();
    if (!main)
        return;
    // A minimised window is restored; the window comes to the front.
    if (main->WindowState() == wsMinimized)
        main->SetWindowState(wsNormal);
    main->SetVisible(true);
    main->BringToFront();
    if (main->CanFocus())
        main->SetFocus();
}

}  // namespace

bool FindRunningInstance()
{
    g_noRuntimeFolder = false;
    if (platform::UserRuntimeDir().empty()) {
        // Every name of the private folder is taken by somebody else: this
        // start runs on its own rather than not at all (the documents keep
        // their own locks); ReportInstanceProblem says so once.
        g_noRuntimeFolder = true;
        return false;
    }
    platform::InstanceChannel::Role role = platform::InstanceChannel::Role::None;
    int err = Channel().Acquire(ProgramPath(), role);
    if (err != 0)
        throw EKaException(TKaString(platform::SystemErrorText(err).c_str()));
    return role == platform::InstanceChannel::Role::Second;
}

bool SendInstanceCommandLine(const TKaString& commandLine)
{
    const std::string text(commandLine.c_str(), commandLine.Length());
    // The running instance may be between taking the lock and listening, or
    // just ending: try again for a few seconds, and take over when it ended.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (Channel().GetRole() != platform::InstanceChannel::Role::Second)
            return false;
        int err = Channel().Send(text, std::chrono::seconds(20));
        if (err == 0)
            return true;
        if (err == EPERM || err == E2BIG || err == ETIMEDOUT)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void SetOpenMessageTarget(std::function<void(const TKaString&)> target) { g_target = std::move(target); }

void OpenMessageHandler(const TKaString& text)
{
    // The open of a file another start handed over holds the program as
    // "Otevřít" does.
    TKaCommandHold hold;
    try {
        if (g_target) {
            g_target(text);
            return;
        }
        BringMainWindowToFront();
        if (text.IsEmpty())
            return;
        OpenDocumentFromCommandLine(text);
    } catch (...) {
        // A document that cannot be opened was reported by the document
        // layer; the running instance goes on.
    }
}

void ReportInstanceProblem()
{
    if (!g_noRuntimeFolder)
        return;
    g_noRuntimeFolder = false;
    const std::string folder = platform::RuntimeFolderFallback();
    ShowMessageBox(AnsiString("Soukromou složku programu ") + AnsiString(Utf8ToCp1250(folder).c_str()) +
                       " (ani žádnou z náhradních) nelze použít: patří jinému uživateli, nebo je na jejím místě "
                       "soubor či odkaz.\r\n\r\nProgram poběží bez ní: další spuštění programu neotevřou své "
                       "soubory v tomto okně, ale spustí program znovu.",
                   "Upozornění", MB_OK | MB_ICONWARNING);
}

void ProcessOpenMessages()
{
    // A termination request is handled at once, also while a box of the
    // program waits for its answer.
    PollTermination();
    // Opening a document may show a box whose own loop runs this timer
    // again: the next hand-overs wait on the socket until this one is done.
    static bool busy = false;
    if (busy)
        return;
    struct Guard {
        Guard() { busy = true; }
        ~Guard() { busy = false; }
    } guard;
    if (g_openTimer && g_openTimer->Interval() != 100)
        g_openTimer->SetInterval(100);
    for (const std::string& text : Channel().Poll())
        OpenMessageHandler(TKaString(AnsiString(text)));
}

void InstallOpenMessageHandler()
{
    if (g_openTimer || !Application)
        return;
    g_openTimer = new TTimer(Application);
    // The first pass comes as soon as the message loop runs, so that
    // hand-overs that waited during start-up are taken at once; then every
    // 100 ms.
    g_openTimer->SetInterval(1);
    g_openTimer->OnTimer = [](TObject*) { ProcessOpenMessages(); };
    g_openTimer->SetEnabled(true);
    // A termination request has a timer of its own: a box that a hand-over
    // opened runs inside the hand-over's timer, which does not come again
    // until the box is answered.
    g_endTimer = new TTimer(Application);
    g_endTimer->SetInterval(100);
    g_endTimer->OnTimer = [](TObject*) { PollTermination(); };
    g_endTimer->SetEnabled(true);
}

void ReleaseInstanceBlock()
{
    if (g_openTimer) {
        g_openTimer->SetEnabled(false);
        delete g_openTimer;
        g_openTimer = nullptr;
    }
    if (g_endTimer) {
        g_endTimer->SetEnabled(false);
        delete g_endTimer;
        g_endTimer = nullptr;
    }
    Channel().Release();
}
