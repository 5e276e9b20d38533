#include "shell/SingleInstance.h"

#include <memory>
#include <thread>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Paths.h"
#include "platform/win/UserChannels.h"
#include "shell/Startup.h"

namespace {

platform::InstanceChannel& Channel()
{
    static platform::InstanceChannel channel;
    return channel;
}

TTimer* g_openTimer = nullptr;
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

void ProcessOpenMessages()
{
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
    if (platform::TerminationRequested()) {
        platform::ClearTerminationRequest();
        if (Application) {
            if (TCustomForm* main = Application->MainForm())
                main->Close();
            else
                Application->Terminate();
        }
    }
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
}

void ReleaseInstanceBlock()
{
    if (g_openTimer) {
        g_openTimer->SetEnabled(false);
        delete g_openTimer;
        g_openTimer = nullptr;
    }
    Channel().Release();
}

bool TerminationRequested() { return platform::TerminationRequested(); }

void InstallTerminationSignals() { platform::CatchTerminationRequests(); }
