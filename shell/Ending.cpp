#include "shell/Ending.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kaappstatut.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/Threads.h"
#include "platform/win/Codepage.h"
#include "platform/win/UserChannels.h"
#include "shell/AutoSave.h"
#include "shell/Shutdown.h"

namespace {

// The state of an ending.
struct TEnding {
    // A termination request came or the display went away: the boxes are
    // answered without anybody from now on.
    bool ending = false;
    // The work has been kept (once per run).
    bool workKept = false;
    // The main window is closing: the end is on its way.
    bool closing = false;
    // The real program (not a test): a termination request ends the process
    // in time even when a window holds the orderly end back.
    bool endInTime = false;
};
TEnding g_state;

// The editors with work in progress, in the order they registered. Never
// destroyed: an editor's destructor may run at any time of the process's
// end.
std::vector<TKeptAtEnd*>& Editors()
{
    static auto* editors = new std::vector<TKeptAtEnd*>;
    return *editors;
}

void Say(const char* cp1250)
{
    const std::string said = Cp1250ToUtf8(cp1250);
    std::fwrite(said.data(), 1, said.size(), stderr);
}

// The boxes of a program that is ending: nobody is there to answer them.
// Each goes to the error output and gets the answer that overwrites nothing
// and starts nothing: No to a question ("Soubor … již existuje, chcete jej
// opravdu přepsat?", "Otevřít externě"), No to a save question (the
// document has its recovery copy, an editor's work was kept before), Cancel
// or Ignore to a failure; a box sink installed before (the message log)
// still sees them.
class TEndingMessageUI : public TMessageBoxUI {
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
// Made before the program runs, so that the boxes of an ending are answered
// for as long as the process lives.
TEndingMessageUI g_endingUI;

// From now on the boxes are answered without anybody.
void BeginEnding()
{
    if (g_state.ending)
        return;
    g_state.ending = true;
    g_endingUI.previous = SetMessageBoxUI(&g_endingUI);
}

// The documents changed since the work was kept (a modal editor that
// returned its kept work into one) are kept too, before the windows close.
void KeepDocumentsChangedSince()
{
    if (!KalixBasedApplication)
        return;
    bool changed = false;
    for (TKaDocument* doc : KalixBasedApplication->GetDocuments())
        changed = changed || (doc && !doc->Saved);
    if (!changed)
        return;
    try {
        SaveWorkForTermination();
    } catch (...) {
    }
}

}  // namespace

TKeptAtEnd::TKeptAtEnd(std::function<void()> keep) : FKeep(std::move(keep)) { Editors().push_back(this); }

TKeptAtEnd::~TKeptAtEnd()
{
    auto& editors = Editors();
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
}

void KeepWorkForEnding()
{
    if (g_state.workKept)
        return;
    g_state.workKept = true;
    // The editors' work first: what an editor keeps may go into a document
    // or a store that is kept next. An editor may close (and go) while its
    // work is kept: the list is read again after each.
    for (;;) {
        TKeptAtEnd* next = nullptr;
        for (TKeptAtEnd* editor : Editors())
            if (!editor->FKept) {
                next = editor;
                break;
            }
        if (!next)
            break;
        next->FKept = true;
        try {
            if (next->FKeep)
                next->FKeep();
        } catch (...) {
            // what could be kept is kept; the next editor's work is kept too
        }
    }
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

void HandleTerminationRequest()
{
    platform::ClearTerminationRequest();
    if (!g_state.ending) {
        BeginEnding();
        // Should the work below never give the way back to the message
        // loop, the program still ends.
        if (g_state.endInTime)
            platform::EndProcessAfter(std::chrono::seconds(20), 0);
    }
    // A second request while the first is handled: the end is on its way.
    if (g_state.closing)
        return;
    // Work that handles messages as it goes on (a save under its wait
    // window, a report being built) finishes first: nothing is written or
    // freed under it. The timer comes back. A wait for the user or for the
    // network is no such work: the work is kept under it, then it ends.
    if (vcl::InWork())
        return;
    KeepWorkForEnding();
    // Inside a box, a dialog or a wait the windows stay: the code that
    // opened it is still on the stack. The box gets its answer, the wait is
    // cancelled (an exchange stops as with "Přerušit"), and each returns; the
    // windows close from the message loop itself, at a later pass of the
    // timer (which cancels any wait begun meanwhile too).
    if (!vcl::InOutermostLoop()) {
        vcl::EndModalLoops(&g_endingUI);
        vcl::CancelWaits();
        return;
    }
    KeepDocumentsChangedSince();
    g_state.closing = true;
    // The work is safe: should anything keep the orderly end from coming,
    // the program ends anyway.
    if (g_state.endInTime)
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

void ForgetEndingForTests()
{
    if (g_state.ending && GetMessageBoxUI() == &g_endingUI)
        SetMessageBoxUI(g_endingUI.previous);
    g_endingUI.previous = nullptr;
    const bool endInTime = g_state.endInTime;
    g_state = TEnding{};
    g_state.endInTime = endInTime;
    for (TKeptAtEnd* editor : Editors())
        editor->FKept = false;
}

void PollTermination()
{
    if (platform::TerminationRequested() || (g_state.ending && !g_state.closing))
        HandleTerminationRequest();
}

bool EndingOnTerminationRequest() { return g_state.ending; }

namespace {

// The toolkit has found the display gone and ends the process as soon as
// this returns: the work is kept here, once, as on a termination request,
// with every object of the program still in place, no window touched and no
// message handled any more. Nothing is kept on the way out of exit (its
// handlers run after objects of the program are gone).
void KeepWorkAtDisplayLoss()
{
    // Found on another thread (the X library's, while the main thread
    // runs): nothing of the main thread is touched.
    if (!TThread::IsMainThread())
        return;
    vcl::ServeNoMoreMessages();
    BeginEnding();
    Say("Vestora: grafické prostředí se odpojilo, rozpracovaná práce se ukládá.\n");
    // Work that handles messages ran to its end once the display was lost;
    // only a box or dialog opened under it reads the display and so ends the
    // process under it: what it had done is kept as it stands.
    if (vcl::InWork())
        Say("Vestora: práce, která právě probíhala, nemohla být dokončena.\n");
    KeepWorkForEnding();
}

}  // namespace

void KeepWorkAtAbruptEnd()
{
    if (g_state.endInTime)
        vcl::SetDisplayLossHandler(&KeepWorkAtDisplayLoss);
}

void StopKeepingWorkAtAbruptEnd() { vcl::SetDisplayLossHandler(nullptr); }

void InstallTerminationSignals()
{
    platform::CatchTerminationRequests();
    g_state.endInTime = true;
}
