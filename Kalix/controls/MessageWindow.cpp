#include "Kalix/controls/MessageWindow.h"

TFMessage::TFMessage(TComponent* AOwner) : TKaForm(AOwner)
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

    SetAutoSize(true);
    OnCreate = [this](TObject* s) { FormCreate(s); };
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

void MessageWindow::Create(const AnsiString& Text)
{
    // Owned by the application, shown as soon as it exists; it is never the
    // main form.
    FForm = CreateComponent<TFMessage>(Application);
    FForm->Zprava1->SetText(Text);
    FForm->Update();
}

void MessageWindow::ExtendedMessage(const AnsiString& Text)
{
    if (!FForm) return;
    FForm->Zprava2->SetText(Text);
    FForm->Update();
}

void MessageWindow::ProgressBarShow()
{
    if (!FForm) return;
    FForm->ProgressBar1->SetPosition(0);
    FForm->ProgressBar1->SetVisible(true);
}

void MessageWindow::ProgressBarHide()
{
    if (FForm) FForm->ProgressBar1->SetVisible(false);
}

void MessageWindow::ProgressBarPosition(int Value)
{
    if (FForm) FForm->ProgressBar1->SetPosition(Value);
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
    form->CloseForm();
}
