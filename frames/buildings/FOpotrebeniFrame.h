// The depreciation sub-frame: method, age or year of construction, further
// and total life, an expert estimate or the basic life with the state of the
// long-life constructions, and a preview of the percentage. Embedded under
// the Hint "Opotrebeni"; its owner sets the mode once with UpdateFrame.
//
// The method of a choice is the one of its context
// (DepreciationMethodInContext): a frame set up with a decree previews what
// the decree's price counts, one without a decree (the bank's pages) the
// bank's wear, capped at 85 % and kept with two decimals, as the estimate
// stores it; after every edit the label shows the stored figure.
#pragma once

#include "Kalix/controls/KaForm.h"
#include "methods/Depreciation.h"

class TKaPanel;
class TKaLabel;
class TKaSelection;
class TKaIntEdit;
class TKaStringEdit;
class TKaDoubleEdit;

class TFOpotrebeniFrame : public TKaFrame, public TKaComputedFigures {
public:
    explicit TFOpotrebeniFrame(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaPanel* KaPanel3 = nullptr;
    TKaPanel* KaPanel4 = nullptr;
    TKaPanel* KaPanel5 = nullptr;
    TKaPanel* KaPanel6 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaLabel* KaLabel2 = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TKaLabel* KaLabel3 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaLabel* KaLabel12 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaLabel* KaLabel4 = nullptr;
    TKaIntEdit* KaIntEdit2 = nullptr;
    TKaLabel* KaLabel5 = nullptr;
    TKaIntEdit* KaIntEdit3 = nullptr;
    TKaLabel* KaLabel6 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaLabel* KaLabel11 = nullptr;
    TKaLabel* KaLabel7 = nullptr;
    TKaIntEdit* KaIntEdit4 = nullptr;
    TKaLabel* KaLabel8 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;
    TKaLabel* KaLabel9 = nullptr;
    TKaLabel* ResultLabel = nullptr;

    // Mode (0 hides; 1 to 4 the method lists; 5 and 6 without a choice) and
    // decree index (-1: none).
    void UpdateFrame(int Mode, int Decree) override;
    int Mode() const { return FMode; }
    unsigned char Decree() const { return FDecree; }
    // Where the record is priced: a frame without a decree is the bank's.
    EDepreciationContext Context() const { return FDecree == 16 ? dcBankPages : dcDecree; }
    // Every field shows its item; on the bank's pages the label shows the
    // wear the estimate stored.
    void ShowComputed() override;

    void KaSelection1SetParams(TObject* Sender);
    void KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaIntEdit1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaIntEdit2ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaIntEdit3ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaStringEdit1ChangeData(TObject* Sender, const TKaString& Value, bool FromLoaded);
    void KaStringEdit1Validate(TObject* Sender, const TKaString& Value, TKaString& Message, bool& Result);
    void KaIntEdit1Validate(TObject* Sender, int Value, TKaString& Message, bool& Result);
    void KaIntEdit2Validate(TObject* Sender, int Value, TKaString& Message, bool& Result);
    void KaIntEdit3Validate(TObject* Sender, int Value, TKaString& Message, bool& Result);
    void KaDoubleEdit1Validate(TObject* Sender, double Value, TKaString& Message, bool& Result);

    // The text the result label shows for a percentage.
    static AnsiString ResultText(double value);
    // The text the result label shows for the analytic method's percentage
    // (three decimals, as it is summed).
    static AnsiString AnalyticResultText(double value);
    // The analytic method's percentage of the record as the price uses it,
    // worked out on a copy (the record stays as it is); NaN when the record
    // fails its check or has no constructions to weigh.
    static double AnalyticPercentOf(TKaDataObject* record);
    // Shows the analytic percentage of the constructions in the result
    // label while the analytic method is chosen; the constructions change
    // on another tab, so the label is refreshed when the frame is drawn too.
    void ShowAnalyticResult();

protected:
    void WndProc(TMessage& Message) override;

private:
    void Stack(std::initializer_list<TKaPanel*> panels);
    void ShowResult(double value);
    // Completes the figures after an edit of a life field.
    void LifeEdited(int Value, bool FromLoaded, unsigned char field);
    // Completes the record after an edit with the method and gives the
    // figure the label shows: on the bank's pages the figure the estimate
    // keeps, which the record takes at once (0 when nothing was computed,
    // the expert estimate's label included).
    double Complete(TKaDataObject* data, unsigned char method, unsigned char edited, std::uint16_t year);
    int FMode = 4;
    unsigned char FDecree = 16;
};
