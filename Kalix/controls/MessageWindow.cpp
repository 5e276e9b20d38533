#include "Kalix/controls/MessageWindow.h"

#include <thread>
#include <utility>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCommandHold.h"
#include "Kalix/core/Kaexception.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/Threads.h"

std::function<void(MessageWindow&)> MessageWindow::OnWaiting;

namespace {
// The forms of the wait windows that live, with their life tokens.
std::vector<std::pair<TFMessage*, std::weak_ptr<int>>> g_waitForms;
}  // namespace

void MessageWindow::PutAsideForABox()
{
    if (!TThread::IsMainThread())
        return;
    for (auto& [form, alive] : g_waitForms) {
        // A modal wait (a work under "Přerušit") keeps its window.
        if (alive.expired() || !form->Visible() || form->FormState.Contains(fsModal))
            continue;
        form->SetVisible(false);
    }
}

struct TWaitWork::TState {
    std::atomic<bool> Cancel{false};
    std::atomic<bool> Done{false};
    // The wait was ended from outside (the program is ending): the window
    // stops serving messages and waits for the work to stop.
    bool Ended = false;
    // The window's form while the wait runs; reset (on the main thread)
    // when it ends, so a late queued call finds none.
    TFMessage* Form = nullptr;
    std::weak_ptr<int> Alive;
};

const std::atomic<bool>& TWaitWork::Cancel() const { return FState->Cancel; }
bool TWaitWork::Cancelled() const { return FState->Cancel.load(); }

void TWaitWork::Progress(int Percent)
{
    std::shared_ptr<TState> state = FState;
    TThread::Queue([state, Percent] {
        if (!state->Form || state->Alive.expired())
            return;
        if (!state->Form->ProgressBar1->Visible()) {
            state->Form->ProgressBar1->SetPosition(0);
            state->Form->ProgressBar1->SetVisible(true);
        }
        state->Form->ProgressBar1->SetPosition(Percent < 0 ? 0 : Percent > 100 ? 100 : Percent);
    });
}

void TWaitWork::Line(const AnsiString& Text)
{
    std::shared_ptr<TState> state = FState;
    TThread::Queue([state, Text] {
        if (state->Form && !state->Alive.expired())
            state->Form->Zprava2->SetText(Text);
    });
}

TFMessage::TFMessage(TComponent* AOwner, bool Shown) : TKaForm(AOwner)
{
    SetName("FMessage");
    SetCaption("Zpráva programu Vestora");
    SetBorderStyle(bsToolWindow);
    SetBorderIcons(TBorderIcons());
    SetBorderWidth(5);
    SetColor(clBtnFace);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetClientSize(402, 64);

    Zprava1 = new TKaLabel(this);
    Zprava1->SetName("Zprava1");
    Zprava1->SetParent(this);
    Zprava1->SetBounds(0, 0, 400, 20);
    Zprava1->Font()->SetName("MS Sans Serif");
    Zprava1->Font()->SetHeight(-13);
    Zprava1->SetText(" ");

    Zprava2 = new TKaLabel(this);
    Zprava2->SetName("Zprava2");
    Zprava2->SetParent(this);
    Zprava2->SetBounds(0, 25, 9, 20);
    Zprava2->Font()->SetName("MS Sans Serif");
    Zprava2->Font()->SetHeight(-13);
    Zprava2->SetText(" ");
    Zprava2->SetAutoWidth(true);
    Zprava2->OnAutoWidth = [this](TObject* s, DWORD w) { Zprava2AutoWidth(s, w); };

    ProgressBar1 = new TProgressBar(this);
    ProgressBar1->SetName("ProgressBar1");
    ProgressBar1->SetParent(this);
    ProgressBar1->SetBounds(0, 48, 402, 16);
    ProgressBar1->SetAlign(alBottom);
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(100);
    ProgressBar1->SetVisible(false);

    PanelPrerusit = new TPanel(this);
    PanelPrerusit->SetName("PanelPrerusit");
    PanelPrerusit->SetParent(this);
    PanelPrerusit->SetBevelOuter(bvNone);
    PanelPrerusit->SetBounds(0, 64, 402, 36);
    PanelPrerusit->SetAlign(alBottom);
    PanelPrerusit->SetVisible(false);

    BPrerusit = new TKaButton(this);
    BPrerusit->SetName("BPrerusit");
    BPrerusit->SetParent(PanelPrerusit);
    BPrerusit->SetBounds(156, 6, 90, 24);
    BPrerusit->SetCaption("Přerušit");

    SetAutoSize(true);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    // The window goes with the object that shows it, never by itself: a
    // close asked for by the user (Escape, the window manager's close)
    // while work runs under it is "Přerušit", and otherwise nothing. (A
    // modal wait of its own ends as its loop's result says; the object
    // stops the work then.)
    OnCloseQuery = [this](TObject*, bool& CanClose) {
        if (FormState.Contains(fsModal))
            return;
        CanClose = false;
        if (PanelPrerusit->Visible() && BPrerusit->Enabled() && BPrerusit->OnClick)
            BPrerusit->OnClick(BPrerusit);
    };
    // Escape while the work runs is "Přerušit" too, whichever control of
    // the window has the focus.
    KeyPreview = true;
    OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key != VK_ESCAPE || !PanelPrerusit->Visible())
            return;
        Key = 0;
        if (BPrerusit->Enabled() && BPrerusit->OnClick)
            BPrerusit->OnClick(BPrerusit);
    };
    if (Shown)
        SetVisible(true);
}

void TFMessage::FormCreate(TObject*)
{
    SetLeft(Screen->Width() / 2 - 60);
    SetTop(Screen->Height() / 2 - 20);
}

void TFMessage::Zprava2AutoWidth(TObject*, DWORD)
{
    Zprava2->SetHeight(Zprava2->Text().IsEmpty() ? 0 : Zprava1->Height());
}

MessageWindow::MessageWindow(const AnsiString& Text) { Create(Text); }

MessageWindow::MessageWindow(const AnsiString& Text, TCursor Cursor)
{
    Create(Text);
    FSavedCursor = Screen->Cursor();
    FCursorChanged = true;
    Screen->SetCursor(Cursor);
}

MessageWindow::MessageWindow(const AnsiString& Text, TCursor Cursor, bool Shown)
{
    Create(Text, Shown);
    FSavedCursor = Screen->Cursor();
    FCursorChanged = true;
    Screen->SetCursor(Cursor);
}

MessageWindow::MessageWindow(const AnsiString& Text, const AnsiString& Text2)
{
    Create(Text);
    ExtendedMessage(Text2);
}

MessageWindow::~MessageWindow()
{
    try {
        Hide();
    } catch (...) {
        // A destructor reports nothing.
    }
}

void MessageWindow::Create(const AnsiString& Text, bool Shown)
{
    FHold = std::make_unique<TKaCommandHold>();
    // The window active before: it is active again once the wait window,
    // which takes the activation while it stands, goes.
    if (TCustomForm* before = Screen ? Screen->ActiveForm() : nullptr) {
        FOpener = before;
        FOpenerAlive = before->AliveToken();
    }
    // Owned by the application, shown as soon as it exists; it is never the
    // main form.
    FForm = CreateComponent<TFMessage>(Application, Shown);
    FAlive = FForm->AliveToken();
    std::erase_if(g_waitForms, [](const auto& f) { return f.second.expired(); });
    g_waitForms.emplace_back(FForm, FForm->AliveToken());
    SetKaBeforeBoxHook(&MessageWindow::PutAsideForABox);
    FForm->Zprava1->SetText(Text);
    if (Shown)
        FForm->Update();
}

bool MessageWindow::RunWork(const std::function<void(TWaitWork&)>& Work)
{
    FCancelled = false;
    auto state = std::make_shared<TWaitWork::TState>();
    TWaitWork work(state);
    if (!FForm || FAlive.expired() || !Application || !TThread::IsMainThread()) {
        Work(work);
        return true;
    }
    TFMessage* form = FForm;
    state->Form = form;
    state->Alive = form->AliveToken();
    const bool wasShown = form->Visible();
    // "Přerušit" pressed between two works of a wait stops this one.
    if (FWaiting && FCancelPending) {
        FCancelPending = false;
        state->Cancel = true;
        FCancelled = true;
    }
    // The window only waits: the program's end may keep the work meanwhile
    // and then stop the work as "Přerušit" does.
    vcl::TWaitScope waiting([this, state] {
        state->Cancel = true;
        state->Ended = true;
        FCancelled = true;
        if (state->Form && !state->Alive.expired() && state->Form->FormState.Contains(fsModal))
            state->Form->SetModalResult(mrCancel);
    });
    std::exception_ptr failure;
    std::thread worker([state, &Work, &work, &failure] {
        try {
            Work(work);
        } catch (...) {
            failure = std::current_exception();
        }
        state->Done = true;
        // Ends the modal wait; the form may have gone meanwhile.
        TThread::Queue([state] {
            if (state->Form && !state->Alive.expired())
                state->Form->SetModalResult(mrOk);
        });
    });
    form->BPrerusit->OnClick = [this, state](TObject*) {
        state->Cancel = true;
        FCancelled = true;
        if (state->Form && !state->Alive.expired()) {
            state->Form->BPrerusit->SetEnabled(false);
            state->Form->Zprava2->SetText("   přerušuje se ...");
        }
    };
    if (!FWaiting) {
        form->BPrerusit->SetEnabled(true);
        form->PanelPrerusit->SetVisible(true);
        if (wasShown)
            form->SetVisible(false);
    }
    if (OnWaiting) {
        std::function<void(MessageWindow&)> hook = OnWaiting;
        TThread::Queue([this, state, hook] {
            if (state->Form && !state->Alive.expired() && !state->Done)
                hook(*this);
        });
    }
    if (FWaiting) {
        // The window stays as it stands: shown, modal, "Přerušit" in reach.
        bool served = true;
        try {
            served = WaitInShownWindow(state, waiting);
        } catch (...) {
            state->Cancel = true;
            worker.join();
            state->Form = nullptr;
            throw;
        }
        if (!served) {
            state->Cancel = true;
            FCancelled = true;
        }
        worker.join();
        CheckSynchronize();
        state->Form = nullptr;
        if (!state->Alive.expired())
            form->BPrerusit->OnClick = [this](TObject*) {
                FCancelPending = true;
                if (FForm) {
                    FForm->BPrerusit->SetEnabled(false);
                    FForm->Zprava2->SetText("   přerušuje se ...");
                }
            };
        if (failure)
            std::rethrow_exception(failure);
        return !FCancelled;
    }
    try {
        // The work's end sets the modal result; a result set otherwise (the
        // application ends) leaves the wait early: the work is told to stop.
        if (!state->Done)
            form->ShowModal();
    } catch (...) {
        state->Cancel = true;
        worker.join();
        state->Form = nullptr;
        throw;
    }
    if (!state->Done) {
        state->Cancel = true;
        FCancelled = true;
    }
    worker.join();
    // The work's last queued calls run now, while the form is still known.
    CheckSynchronize();
    state->Form = nullptr;
    if (!state->Alive.expired()) {
        form->BPrerusit->OnClick = nullptr;
        form->PanelPrerusit->SetVisible(false);
        if (wasShown && FForm == form) {
            form->SetVisible(true);
            form->Update();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return !FCancelled;
}

void MessageWindow::BeginWaiting()
{
    if (!FForm || FAlive.expired() || FWaiting)
        return;
    FWaiting = true;
    FCancelPending = false;
    FForm->BPrerusit->SetEnabled(true);
    FForm->BPrerusit->OnClick = [this](TObject*) {
        FCancelPending = true;
        if (FForm) {
            FForm->BPrerusit->SetEnabled(false);
            FForm->Zprava2->SetText("   přerušuje se ...");
        }
    };
    FForm->PanelPrerusit->SetVisible(true);
    if (!Application || !TThread::IsMainThread())
        return;
    if (FForm->Visible())
        FForm->SetVisible(false);
    FForm->ShowAsModal();
    FForm->Update();
}

bool MessageWindow::WaitInShownWindow(const std::shared_ptr<TWaitWork::TState>& State, vcl::TWaitScope& Wait)
{
    // The messages are served until the work has ended; the application's
    // end, or the window's, stops the work.
    while (!State->Done) {
        if (Application->Terminated() || State->Alive.expired() || State->Ended)
            return false;
        Wait.ServeNext();
    }
    return true;
}

void MessageWindow::ExtendedMessage(const AnsiString& Text)
{
    if (!FForm || FAlive.expired()) return;
    FForm->Zprava2->SetText(Text);
    FForm->Update();
}

void MessageWindow::ProgressBarShow()
{
    if (!FForm || FAlive.expired()) return;
    FForm->ProgressBar1->SetPosition(0);
    FForm->ProgressBar1->SetVisible(true);
}

void MessageWindow::ProgressBarHide()
{
    if (FForm && !FAlive.expired()) FForm->ProgressBar1->SetVisible(false);
}

void MessageWindow::ProgressBarPosition(int Value)
{
    if (FForm && !FAlive.expired()) FForm->ProgressBar1->SetPosition(Value);
}

void MessageWindow::Hide()
{
    if (!FForm) return;
    if (FCursorChanged) {
        Screen->SetCursor(FSavedCursor);
        FCursorChanged = false;
    }
    TFMessage* form = FForm;
    FForm = nullptr;
    FWaiting = false;
    std::erase_if(g_waitForms, [form](const auto& f) { return f.first == form || f.second.expired(); });
    const bool wasActive = !FAlive.expired() && Screen && Screen->ActiveForm() == form;
    // A window the program's end took down already is not closed again.
    if (!FAlive.expired())
        form->CloseForm();
    // The activation goes back where it came from once the command has
    // ended (unless it opened a window that has it): keys typed and fields
    // clicked meanwhile reach their window with its focus, and what is
    // typed there is stored as it is left.
    if (wasActive && FOpener && !FOpenerAlive.expired())
        TKaCommandHold::ActivateAtEnd(FOpener);
    FHold.reset();
}
