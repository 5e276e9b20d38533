// The range check before filing a bank estimate: when the results leave the
// bank's limits (CollectRangeFindings, bank/model/QZRangeCheck.h) the window
// "Kontrola cenových rozsahů" lists the findings and the valuer decides
// whether to send the estimate anyway.
#pragma once

#include <functional>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"

class TKaMemo;
class TKaPanel;
class TKaLabel;
class TKaButton;
class TKaReview;
class TReviewView;

class TFQZRangeControl : public TKaForm, public TKaComputedFields {
public:
    explicit TFQZRangeControl(TComponent* AOwner);

    // The introduction, word-wrapped.
    TKaMemo* KaMemo2 = nullptr;
    // The lowered panel with the findings, one a line.
    TKaPanel* KaPanel1 = nullptr;
    TKaMemo* KaMemo1 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    // "Ano" (the default, OK) and "Ne" (Cancel).
    TKaButton* BAno = nullptr;
    TKaButton* BNe = nullptr;

    void SetFindings(const std::vector<TKaString>& findings);

    // Runs the window modally instead of ShowModal when set (tests drive the
    // window through it); answers the modal result.
    static std::function<int(TFQZRangeControl*)> ModalRunner;
};

// The range check of the filing: 1 to go on (no findings, or the valuer
// chose "Ano"), 0 to stop ("Ne" or the window closed). Without findings the
// window is not shown. The findings are collected on the view of the
// estimate (TReviewView::Of), which is let go before the window opens.
int CheckResultRanges(TReviewView&& view);
// The question of the range check about findings collected already.
int AskAboutResultRanges(const std::vector<TKaString>& findings);

// The keys of a question window: Enter answers OK, Escape Cancel.
void AnswerReturnAndEscape(TKaForm* form);
