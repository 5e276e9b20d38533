// The wait window.
#include "shell/FDBPorovTrhMsg.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

// Shows a small message window with a fixed picture of a full bar while the main thread is busy.
// SetMessage sets the texts, FormStaticShow shows and paints the window, and FormStaticHide or a
// tick of the timer hides it again. The global pointer starts as null, so a window has to be
// created and stored there before it is used through it.
TFDBPorovTrhMsg* FDBPorovTrhMsg = nullptr;

TFDBPorovTrhMsg::TFDBPorovTrhMsg(TComponent* AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons());
    Position = poMainFormCenter;
    SetCaption("Databáze porovnatelných nemovitostí");
    SetBounds(0, 0, 380, 110);
    SetClientWidth(370);
    SetClientHeight(86);

    StaticText1 = new TLabel(this);
    StaticText1->SetParent(this);
    StaticText1->SetBounds(12, 12, 346, 20);
    StaticText1->Font()->SetStyle(TFontStyles() << fsBold);
    StaticText1->SetCaption("Probíhá hledání vyhovujících nemovitostí ...");

    Image1 = new TPaintBox(this);
    Image1->SetParent(this);
    Image1->SetBounds(12, 44, 346, 16);
    Image1->OnPaint = [this](TObject*) {
        TCanvas* c = Image1->Canvas();
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(TRect(0, 0, Image1->Width(), Image1->Height()));
        c->Brush()->SetColor(clNavy);
        c->Pen()->SetColor(clNavy);
        // Blocks 10 wide start every 14 pixels, and only whole ones are drawn. At width 346 the
        // last starts at 336 and ends exactly at the edge, which makes 25.
        for (int x = 0; x + 10 <= Image1->Width(); x += 14)
            c->Rectangle(x, 3, x + 10, 13);
    };

    Label1 = new TLabel(this);
    Label1->SetParent(this);
    Label1->SetBounds(160, 64, 60, 18);
    Label1->Font()->SetStyle(TFontStyles() << fsBold);
    Label1->SetCaption("100 %");
    Label1->SetVisible(false);

    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
}

// Call it before FormStaticShow, whose Repaint then draws the new text.
void TFDBPorovTrhMsg::SetMessage(const AnsiString& text, const AnsiString& caption)
{
    StaticText1->SetCaption(text);
    SetCaption(caption);
}

void TFDBPorovTrhMsg::FormStaticShow()
{
    Show();
    // A tick would hide the window in the middle of the work, so the timer is stopped on each
    // show.
    Timer1->SetEnabled(false);
    Repaint();
}

void TFDBPorovTrhMsg::FormStaticHide() { Hide(); }

void TFDBPorovTrhMsg::Timer1Timer(TObject*) { Hide(); }
