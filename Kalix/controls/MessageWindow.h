// The wait window: a small modeless window with one or two lines of text
// and an optional progress bar, shown around a long operation; the object
// that shows it lives on the stack and closes the window (and restores the
// cursor it changed) when it goes.
//
// Work that waits on something outside (a network exchange) runs through
// RunWork: on a worker thread, while the window waits modally with its
// button "Přerušit" and the application's messages are served.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaLabel.h"
#include "platform/vcl/ComCtrls.h"

class TKaButton;
class TKaCommandHold;
class TPanel;
namespace vcl {
class TWaitScope;
}

class TFMessage : public TKaForm {
public:
    // Shown at once unless Shown is false.
    explicit TFMessage(TComponent* AOwner, bool Shown = true);

    TKaLabel* Zprava1;
    TKaLabel* Zprava2;
    TProgressBar* ProgressBar1;
    // "Přerušit" under the texts, shown while work runs under the window.
    TPanel* PanelPrerusit;
    TKaButton* BPrerusit;

    void FormCreate(TObject* Sender);
    // The second line takes the first line's height while it has a text,
    // none otherwise (the window shrinks with it).
    void Zprava2AutoWidth(TObject* Sender, DWORD Width);
};

// What the work run under the wait window sees. Safe to use from the
// worker.
class TWaitWork {
public:
    // Set when the user pressed "Přerušit": the work ends as soon as it can.
    const std::atomic<bool>& Cancel() const;
    bool Cancelled() const;
    // Moves the window's progress bar (0 to 100); the bar is changed on the
    // main thread, through its queue.
    void Progress(int Percent);
    // Sets the window's second line, the same way.
    void Line(const AnsiString& Text);

    struct TState;

private:
    friend class MessageWindow;
    explicit TWaitWork(std::shared_ptr<TState> State) : FState(std::move(State)) {}
    std::shared_ptr<TState> FState;
};

class MessageWindow {
public:
    explicit MessageWindow(const AnsiString& Text);
    // A window not yet shown: RunWork shows it.
    MessageWindow(const AnsiString& Text, TCursor Cursor, bool Shown);
    // Shows the window and sets the screen cursor (the previous one comes
    // back with Hide).
    MessageWindow(const AnsiString& Text, TCursor Cursor);
    MessageWindow(const AnsiString& Text, const AnsiString& Text2);
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    void ExtendedMessage(const AnsiString& Text);
    void ProgressBarShow();
    void ProgressBarHide();
    // 0 to 100.
    void ProgressBarPosition(int Value);
    // Restores the cursor, closes the window; a second call does nothing.
    void Hide();
    TFMessage* Form() const { return FForm; }

    // Runs the work on a worker thread and waits for it: the window is shown
    // modally (it alone takes input, also above another modal window) with
    // "Přerušit", which sets the work's cancel flag; paints, timers and the
    // queued calls of the work are served meanwhile. Afterwards the window
    // is shown as it was before (or stays hidden when it was). Answers false
    // when the user pressed "Přerušit" (the work has ended even then). Off
    // the main thread, or without a window, the work simply runs here.
    bool RunWork(const std::function<void(TWaitWork&)>& Work);
    // Shows the window (created not shown) as the modal wait window of a
    // sequence of works, "Přerušit" under its texts: until Hide it alone
    // takes input, and every RunWork meanwhile waits in it without hiding or
    // showing it again, so the window stands still while its texts follow
    // the steps. "Přerušit" pressed between two works stops the next one.
    void BeginWaiting();
    // Whether "Přerušit" was pressed in the last RunWork.
    bool Cancelled() const { return FCancelled; }

    // Called on the main thread each time RunWork's modal wait has begun
    // (tests press "Přerušit" through it).
    static std::function<void(MessageWindow&)> OnWaiting;

    // A box is about to be shown: every wait window shown without a modal
    // wait goes out of sight for the rest of its work (on the main thread;
    // a box never stands before an empty wait window).
    static void PutAsideForABox();

private:
    void Create(const AnsiString& Text, bool Shown = true);
    // RunWork's wait inside the window BeginWaiting showed.
    bool WaitInShownWindow(const std::shared_ptr<TWaitWork::TState>& State, vcl::TWaitScope& Wait);
    bool FCancelled = false;
    bool FWaiting = false;
    // "Přerušit" pressed while no work ran.
    bool FCancelPending = false;

    bool FCursorChanged = false;
    TCursor FSavedCursor = crDefault;
    TFMessage* FForm = nullptr;
    std::weak_ptr<int> FAlive;
    // A wait holds the program while its window stands (the command that
    // shows it holds it for its whole run besides).
    std::unique_ptr<TKaCommandHold> FHold;
    // The window that was active when the wait began.
    TCustomForm* FOpener = nullptr;
    std::weak_ptr<int> FOpenerAlive;
};
