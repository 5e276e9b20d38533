// The range check window before filing a bank estimate.
#include "bank/pages/FQZRangeControl.h"
#include "Kalix/controls/KaControlMake.h"

#include <memory>
#include <utility>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaPanel.h"
#include "bank/model/QZRangeCheck.h"
#include "model/Posudek.h"
#include "model/ReviewView.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/StringList.h"

// Starts out empty, and AskAboutResultRanges tests it before the call, because calling an empty
// std::function throws.
std::function<int(TFQZRangeControl*)> TFQZRangeControl::ModalRunner;

namespace {

using kacontrols::Make;

}  // namespace

TFQZRangeControl::TFQZRangeControl(TComponent* AOwner) : TKaForm(AOwner)
{
    SetBorderStyle(bsDialog);
    Position = poMainFormCenter;
    SetCaption("Kontrola cenových rozsahů");
    SetBounds(0, 0, 512, 336);
    KeyPreview = true;
    const int w = ClientWidth();
    const int h = ClientHeight();

    KaMemo2 = Make<TKaMemo>(this, this, "KaMemo2", 8, 8, w - 16, 36);
    KaMemo2->SetAutoWrap(true);
    {
        TStringList intro;
        intro.Add("U odesílaného ocenění byly zjištěny následující odchylky stanovených cen oproti povoleným "
                  "rozsahům:");
        KaMemo2->SetLines(&intro);
    }

    // Starts below the 36 pixel introduction and leaves 72 pixels at the bottom, where the
    // question (h - 62) and the buttons (h - 36) stand.
    KaPanel1 = Make<TKaPanel>(this, this, "KaPanel1", 8, 48, w - 16, h - 48 - 72);
    KaPanel1->SetBevelOuter(bvLowered);
    KaMemo1 = Make<TKaMemo>(this, KaPanel1, "KaMemo1", 2, 2, KaPanel1->Width() - 4, KaPanel1->Height() - 4);

    KaLabel1 = Make<TKaLabel>(this, this, "KaLabel1", 8, h - 62, w - 16, 18);
    KaLabel1->SetCaption("Chcete přesto odhad odeslat?");

    // The pair is centred with a 16 pixel gap: "Ano" ends at w / 2 - 8 and "Ne" begins at w / 2 +
    // 8.
    BAno = Make<TKaButton>(this, this, "BAno", w / 2 - 96, h - 36, 88, 26);
    BAno->SetCaption("Ano");
    BAno->OnClick = [this](TObject*) { SetModalResult(mrOk); };
    BNe = Make<TKaButton>(this, this, "BNe", w / 2 + 8, h - 36, 88, 26);
    BNe->SetCaption("Ne");
    BNe->OnClick = [this](TObject*) { SetModalResult(mrCancel); };

    // "Ano" is the default button: Enter confirms, Escape declines.
    AnswerReturnAndEscape(this);
}

void AnswerReturnAndEscape(TKaForm* form)
{
    form->KeyPreview = true;
    // KeyPreview brings the keys to the form before the focused control; zeroing the key marks it
    // as handled, so that a memo or a focused button does not act on it as well. Other keys pass
    // through unchanged.
    form->OnKeyDown = [form](TObject*, Word& key, TShiftState) {
        if (key == VK_RETURN) {
            form->SetModalResult(mrOk);
            key = 0;
        } else if (key == VK_ESCAPE) {
            form->SetModalResult(mrCancel);
            key = 0;
        }
    };
}

void TFQZRangeControl::SetFindings(const std::vector<TKaString>& findings)
{
    TStringList lines;
    for (const TKaString& f : findings)
        lines.Add(AnsiString(f.c_str()));
    KaMemo1->SetLines(&lines);
}

int CheckResultRanges(TReviewView&& given)
{
    std::vector<TKaString> findings;
    {
        // An rvalue reference moves nothing by itself. Taking the view into a local ends it at the
        // closing brace; otherwise the caller's object would hold it for as long as the question
        // is open. The findings are declared outside to outlive it.
        TReviewView view = std::move(given);
        findings = CollectRangeFindings(&view.Review());
    }
    return AskAboutResultRanges(findings);
}

int AskAboutResultRanges(const std::vector<TKaString>& findings)
{
    if (findings.empty())
        return 1;
    // The window lives only for the question; closing it may free it.
    auto* window = CreateComponent<TFQZRangeControl>(static_cast<TComponent*>(nullptr));
    // Taken before the window runs, since afterwards the pointer may dangle. An expired token
    // means the window is already gone, and a second delete would free it twice.
    std::weak_ptr<int> alive = window->AliveToken();
    window->SetFindings(findings);
    const int result = TFQZRangeControl::ModalRunner ? TFQZRangeControl::ModalRunner(window) : window->ShowModal();
    if (!alive.expired())
        delete window;
    // Anything but mrOk counts as a refusal, so closing the window by its frame stops the filing
    // too.
    return result == mrOk ? 1 : 0;
}
