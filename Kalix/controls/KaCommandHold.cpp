#include "Kalix/controls/KaCommandHold.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/Threads.h"

namespace {

struct TPutOffClose {
    TCustomForm* form;
    std::weak_ptr<int> alive;
    std::function<void()> close;
};
std::vector<TPutOffClose> g_putOff;

// The closes put off, asked again now, in their order. One that comes while
// another command has begun meanwhile is put off again.
void carryOutPutOffCloses()
{
    std::vector<TPutOffClose> closes;
    closes.swap(g_putOff);
    for (const TPutOffClose& close : closes)
        if (!close.alive.expired() && close.close)
            close.close();
}

}  // namespace

struct TKaCommandHold::TState {
    vcl::TInputHeld input;
};

TKaCommandHold::TKaCommandHold() : FState(std::make_unique<TState>()) {}

TKaCommandHold::~TKaCommandHold() = default;

void TKaCommandHold::ActivateAtEnd(TCustomForm* form)
{
    if (form && form->FormStyle() == fsMDIChild && Application && Application->MainForm())
        form = Application->MainForm();
    if (!form)
        return;
    // No window active when the command ends (its wait window had the
    // activation and went): the one active before the wait is again.
    vcl::AtHoldEnd([form, alive = form->AliveToken()] {
        TCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
        if (!alive.expired() && form->Visible() && (!active || !active->Visible()) && Application &&
            !Application->Terminated())
            form->BringToFront();
    });
}

bool TKaCommandHold::PutOffClose(TCustomForm* form, std::function<void()> close)
{
    if (!form || form->FormState.Contains(fsModal) || form->IsShownModal())
        return false;
    const bool asked = std::any_of(g_putOff.begin(), g_putOff.end(),
                                   [form](const TPutOffClose& c) { return c.form == form && !c.alive.expired(); });
    if (asked)
        return true;
    // Asked from a later round of the messages: the command has returned
    // by then, and nothing of it is on the stack when a window goes.
    if (g_putOff.empty() && !vcl::AtHoldEnd([] { TThread::Queue(&carryOutPutOffCloses); }))
        return false;
    g_putOff.push_back({form, form->AliveToken(), std::move(close)});
    return true;
}
