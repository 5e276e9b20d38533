#include "Kalix/controls/KaCommandHold.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kaappstatut.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/Threads.h"

namespace {

// How many commands run now.
int g_commands = 0;

struct TPutOffClose {
    TCustomForm* form;
    std::weak_ptr<int> alive;
};
std::vector<TPutOffClose> g_putOff;
// The window to make active again at the last command's end.
TPutOffClose g_activate{nullptr, {}};

// Whether a close of the form could free what a command works on: the main
// window (the program), a document's window (its document), a window
// registered under a document's window (an object's window).
bool closeFreesWork(TCustomForm* form)
{
    if (Application && Application->MainForm() == form)
        return true;
    if (!KalixBasedApplication)
        return false;
    for (TKaDocument* doc : KalixBasedApplication->GetDocuments()) {
        if (!doc || !doc->Window)
            continue;
        if (doc->Window == form)
            return true;
        const unsigned n = KalixBasedApplication->GetNumChildWnd4Parent(doc->Window);
        for (unsigned i = 0; i < n; ++i)
            if (KalixBasedApplication->GetChildWindow4Parent(doc->Window, i) == form)
                return true;
    }
    return false;
}

// The closes put off, asked again now, in their order. One that comes while
// another command has begun meanwhile is put off again.
void carryOutPutOffCloses()
{
    std::vector<TPutOffClose> closes;
    closes.swap(g_putOff);
    for (const TPutOffClose& close : closes) {
        if (close.alive.expired())
            continue;
        if (auto* form = dynamic_cast<TKaForm*>(close.form))
            form->QueryCloseForm();
        else
            close.form->Close();
    }
}

}  // namespace

struct TKaCommandHold::TState {
    vcl::TInputHeld input;
};

TKaCommandHold::TKaCommandHold() : FState(std::make_unique<TState>()) { ++g_commands; }

TKaCommandHold::~TKaCommandHold()
{
    FState.reset();
    if (--g_commands > 0)
        return;
    // No window active when the command ends (its wait window had the
    // activation and went): the one active before the wait is again.
    const TPutOffClose activate = std::exchange(g_activate, TPutOffClose{nullptr, {}});
    TCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
    if (activate.form && !activate.alive.expired() && activate.form->Visible() && (!active || !active->Visible()) &&
        Application && !Application->Terminated())
        activate.form->BringToFront();
    if (g_putOff.empty())
        return;
    // Asked from a later round of the messages: the command has returned
    // by then, and nothing of it is on the stack when a window goes.
    TThread::Queue(&carryOutPutOffCloses);
}

bool TKaCommandHold::Running() { return g_commands > 0; }

void TKaCommandHold::ActivateAtEnd(TCustomForm* form)
{
    if (form && form->FormStyle() == fsMDIChild && Application && Application->MainForm())
        form = Application->MainForm();
    g_activate = form ? TPutOffClose{form, form->AliveToken()} : TPutOffClose{nullptr, {}};
}

bool TKaCommandHold::PutOffClose(TCustomForm* form)
{
    if (g_commands == 0 || !form || form->FormState.Contains(fsModal) || form->IsShownModal() ||
        !closeFreesWork(form))
        return false;
    const bool asked = std::any_of(g_putOff.begin(), g_putOff.end(),
                                   [form](const TPutOffClose& c) { return c.form == form && !c.alive.expired(); });
    if (!asked)
        g_putOff.push_back({form, form->AliveToken()});
    return true;
}
