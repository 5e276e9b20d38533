// The XML evaluation window.
#include "bank/pages/FXSDEval.h"

#include "Kalix/controls/KaButton.h"
#include "platform/vcl/EditPeer.h"
#include "platform/vcl/StdCtrls.h"

TFXSDEval* FXSDEval = nullptr;

// ---------------------------------------------------------------------------

TXSDEvalMemo::TXSDEvalMemo(TComponent* AOwner) : TWinControl(AOwner), FLines(std::make_unique<TStringList>()) {}

TXSDEvalMemo::~TXSDEvalMemo() = default;

void TXSDEvalMemo::CreateParams(TCreateParams& Params)
{
    // The edit class is registered before a window is created under its name. The base fills
    // Params first; then the class name is replaced and the style bits are added to those it
    // chose.
    RegisterEditPeerClass();
    TWinControl::CreateParams(Params);
    Params.WinClassName = "EDIT";
    Params.Style |= WS_CHILD | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TXSDEvalMemo::UpdateText()
{
    AnsiString text;
    for (int i = 0; i < FLines->Count(); ++i) {
        // The separator goes before each line but the first, so "a" and "b" give "a\r\nb" with no
        // line break at the end. An empty list clears the text.
        if (i > 0)
            text += "\r\n";
        text += FLines->Strings(i);
    }
    SetText(text);
}

// ---------------------------------------------------------------------------

TFXSDEval::TFXSDEval(TComponent* AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons());
    Position = poScreenCenter;
    SetCaption("FXSDEval");
    SetClientSize(581, 470);
    Font()->SetName("MS Sans Serif");
    // With KeyPreview the form gets a key before the focused control does; without it the handler
    // below would miss keys pressed in the memo or on a button.
    KeyPreview = true;
    // The window has no close box: Escape ends it as NE does; the list of
    // what is wrong, which asks nothing, ends with Enter as with OK.
    OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == VK_ESCAPE) {
            // A zeroed key counts as handled and does not go on to the focused control.
            Key = 0;
            SetModalResult(mrCancel);
        } else if (Key == VK_RETURN && Button2 && !Button2->Visible()) {
            // The hidden second button marks the error list. While it is visible a question is
            // open, and Enter is left to the focused control, so it does not answer for the valuer
            // here.
            Key = 0;
            SetModalResult(mrOk);
        }
    };

    Label1 = new TLabel(this);
    Label1->SetParent(this);
    // The headline takes two lines above the list; the bold face of the
    // toolkit's fonts is wider than the original dialog font, so the size is
    // chosen to keep both lines whole.
    Label1->SetAutoSize(false);
    Label1->SetTransparent(true);
    Label1->SetBounds(8, 8, 565, 38);
    Label1->Font()->SetColor(clRed);
    Label1->Font()->SetStyle(TFontStyles() << fsBold);
    Label1->Font()->SetHeight(-12);

    Label2 = new TLabel(this);
    Label2->SetParent(this);
    Label2->SetAutoSize(false);
    Label2->SetTransparent(true);
    Label2->SetBounds(128, 400, 330, 16);
    Label2->Font()->SetStyle(TFontStyles() << fsBold);
    Label2->Font()->SetHeight(-13);
    Label2->SetCaption("Chcete odeslat takto vytvořený výstup?");

    Memo1 = new TXSDEvalMemo(this);
    Memo1->SetParent(this);
    Memo1->SetBounds(0, 48, 577, 345);

    Button1 = new TKaButton(this);
    Button1->SetParent(this);
    // Place and caption are only a start: PrepareErrors and PrepareWarnings set both again for
    // their own case.
    Button1->SetBounds(160, 432, 75, 25);
    Button1->SetText("OK");
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };

    Button2 = new TKaButton(this);
    Button2->SetParent(this);
    Button2->SetBounds(304, 432, 75, 25);
    Button2->SetText("NE");
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

// Setting the modal result ends ShowModal, which returns it: 1 here, 2 from the other button.
void TFXSDEval::Button1Click(TObject*) { SetModalResult(mrOk); }

void TFXSDEval::Button2Click(TObject*) { SetModalResult(mrCancel); }

// For example "a\r\n\nb" gives the three lines "a\r", "" and "b". An empty text gives one empty
// line, not none.
void TFXSDEval::SplitLines(const AnsiString& text, TStrings* lines)
{
    lines->Clear();
    const char* s = text.c_str();
    const int n = static_cast<int>(text.Length());
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] == '\n') {
            lines->Add(AnsiString(s + start, i - start));
            start = i + 1;
        }
    }
    // After a final line feed start equals n, so the length is 0 and an empty last line is added.
    lines->Add(AnsiString(s + start, n - start));
}

void TFXSDEval::FillMemo(const AnsiString& text)
{
    SplitLines(text, Memo1->Lines());
    // Changing the list alone does not reach the window; the joined text has to be set again.
    Memo1->UpdateText();
}

void TFXSDEval::PrepareErrors(const AnsiString& text)
{
    // A refused output writes no XML: no file is made and none the bank may
    // hold already is touched.
    Label1->SetCaption("Výstup do XML nebyl vytvořen: žádný soubor XML nebyl zapsán ani změněn.\n"
                       "Následující položky jsou špatně vyplněny nebo chybějí:");
    // The window can be shown again for the other case, so both Prepare methods set the captions
    // and the visibility of the buttons and the question in full. What one leaves out would remain
    // from the other.
    SetCaption("Chybná Data");
    Button1->SetBounds(224, 432, 75, 25);
    Button1->SetText("OK");
    Button1->SetVisible(true);
    Button2->SetVisible(false);
    Label2->SetVisible(false);
    FillMemo(text.IsEmpty() ? AnsiString("Neznáma chyba") : text);
}

void TFXSDEval::PrepareWarnings(const AnsiString& text)
{
    Label1->SetCaption(
        "Výstup do XML byl úspěšně dokončen přesto následující položky jsou špatně\r\n"
        " vyplněny nebo chybějící a tak nebudou součástí vygenerovaného výstupu:");
    SetCaption("Varování");
    FillMemo(text);
    Button1->SetBounds(160, 432, 75, 25);
    Button1->SetText("ANO");
    Button1->SetVisible(true);
    Button2->SetVisible(true);
    Label2->SetVisible(true);
}

// The button and Enter answer 1, Escape answers 2.
int TFXSDEval::ShowErrors(const AnsiString& text)
{
    PrepareErrors(text);
    return ShowModal();
}

// Enter is not handled by the form here, as PrepareWarnings shows the second button; Escape
// answers 2 like NE.
int TFXSDEval::ShowWarnings(const AnsiString& text)
{
    PrepareWarnings(text);
    return ShowModal();
}
