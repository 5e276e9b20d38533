#include "shell/SingleInstance.h"

#include <cstdio>
#include <memory>
#include <thread>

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
#include "shell/AutoSave.h"
#include "shell/Shutdown.h"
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
bool g_ending = false;
bool g_workKept = false;
bool g_closing = false;
bool g_endInTime = false;

// The boxes of a program that is ending on a termination request: nobody is
// there to answer them. Each goes to the error output and gets the answer
// that overwrites nothing and starts nothing: No to a question ("Soubor …
// již existuje, chcete jej opravdu přepsat?", "Otevřít externě"), No to a
// save question (the document has its recovery copy), Cancel or Ignore to a
// failure; a box sink installed before (the message log) still sees them.
class TTerminationMessageUI : public TMessageBoxUI {
public:
    TMessageBoxUI* previous = nullptr;
    int Show(const AnsiString& text, const AnsiString& caption, UINT flags) override
    {
        const std::string line = Cp1250ToUtf8(caption.str()) + ": " + Cp1250ToUtf8(text.str()) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        if (previous)
            (void)previous->Show(text, caption, flags);
        switch (flags & 0x0F) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDNO;
        case MB_RETRYCANCEL:
            return IDCANCEL;
        case MB_ABORTRETRYIGNORE:
            return IDIGNORE;
        case MB_OKCANCEL:
            return IDCANCEL;
        default:
            return IDOK;
        }
    }
};
// Made before the program runs, so that it is still there when the work is
// kept on the way out of exit.
TTerminationMessageUI g_terminationUI;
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

namespace {

// The documents (saved, or their recovery copies), then the stores and the
// options: once per run, before anything is closed or cancelled.
void KeepWorkForTermination()
{
    if (g_workKept)
        return;
    g_workKept = true;
    try {
        SaveWorkForTermination();
    } catch (...) {
        // what could be kept is kept; the program ends all the same
    }
    try {
        SaveStoresForTermination();
    } catch (...) {
    }
}

}  // namespace

void HandleTerminationRequest()
{
    platform::ClearTerminationRequest();
    TTerminationMessageUI& ui = g_terminationUI;
    if (!g_ending) {
        g_ending = true;
        ui.previous = SetMessageBoxUI(&ui);
        // Should the work below never give the way back to the message
        // loop, the program still ends.
        if (g_endInTime)
            platform::EndProcessAfter(std::chrono::seconds(20), 0);
    }
    // A second request while the first is handled: the end is on its way.
    if (g_closing)
        return;
    // Work that handles messages as it goes on (a save under its wait
    // window, a report being built) finishes first: nothing is written or
    // freed under it. The timer comes back. A wait for the user or for the
    // network is no such work: the work is kept under it, then it ends.
    if (vcl::InWork())
        return;
    KeepWorkForTermination();
    // Inside a box, a dialog or a wait the windows stay: the code that
    // opened it is still on the stack. The box gets its answer, the wait is
    // cancelled (an exchange stops as with "Přerušit"), and each returns; the
    // windows close from the message loop itself, at a later pass of the
    // timer (which cancels any wait begun meanwhile too).
    if (!vcl::InOutermostLoop()) {
        vcl::EndModalLoops(&ui);
        vcl::CancelWaits();
        return;
    }
    g_closing = true;
    // The work is safe: should anything keep the orderly end from coming,
    // the program ends anyway.
    if (g_endInTime)
        platform::EndProcessAfter(std::chrono::seconds(3), 0);
    if (Application) {
        // Every window closes: no question of a window keeps the program
        // (the work was kept above; a question would go to nobody).
        if (TCustomForm* main = Application->MainForm()) {
            if (auto* form = dynamic_cast<TKaForm*>(main))
                form->CloseForm();
            else
                main->Close();
        } else {
            Application->Terminate();
        }
    }
}

bool EndingOnTerminationRequest() { return g_ending; }

namespace {

// On the way out of exit (the display has gone): the work is kept as on a
// termination request, with no window and no message handled any more.
void KeepWorkOnTheWayOut()
{
    // Called on another thread, the main thread still runs: nothing of it
    // is touched.
    if (!TThread::IsMainThread())
        return;
    vcl::ServeNoMoreMessages();
    if (!g_ending) {
        g_ending = true;
        g_terminationUI.previous = SetMessageBoxUI(&g_terminationUI);
    }
    const std::string said = Cp1250ToUtf8("Vestora: grafické prostředí se odpojilo, rozpracovaná práce se ukládá.\n");
    std::fwrite(said.data(), 1, said.size(), stderr);
    KeepWorkForTermination();
}

}  // namespace

void KeepWorkAtAbruptEnd()
{
    if (g_endInTime)
        platform::KeepAtExit(&KeepWorkOnTheWayOut);
}

void StopKeepingWorkAtAbruptEnd() { platform::StopKeepingAtExit(); }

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
    if (platform::TerminationRequested() || (g_ending && !g_closing))
        HandleTerminationRequest();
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
    g_endTimer->OnTimer = [](TObject*) {
        if (platform::TerminationRequested() || (g_ending && !g_closing))
            HandleTerminationRequest();
    };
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

bool TerminationRequested() { return platform::TerminationRequested(); }

void InstallTerminationSignals()
{
    platform::CatchTerminationRequests();
    g_endInTime = true;
}
