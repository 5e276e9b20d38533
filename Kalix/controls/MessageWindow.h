// The wait window: a small modeless window with one or two lines of text
// and an optional progress bar, shown around a long operation; the object
// that shows it lives on the stack and closes the window (and restores the
// cursor it changed) when it goes.
#pragma once

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaLabel.h"
#include "platform/vcl/ComCtrls.h"

class TFMessage : public TKaForm {
public:
    explicit TFMessage(TComponent* AOwner);

    TKaLabel* Zprava1;
    TKaLabel* Zprava2;
    TProgressBar* ProgressBar1;

    void FormCreate(TObject* Sender);
    // The second line takes the first line's height while it has a text,
    // none otherwise (the window shrinks with it).
    void Zprava2AutoWidth(TObject* Sender, DWORD Width);
};

class MessageWindow {
public:
    explicit MessageWindow(const AnsiString& Text);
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

private:
    void Create(const AnsiString& Text);

    bool FCursorChanged = false;
    TCursor FSavedCursor = crDefault;
    TFMessage* FForm = nullptr;
};
