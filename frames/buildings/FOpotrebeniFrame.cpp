// The depreciation sub-frame.
#include "frames/buildings/FOpotrebeniFrame.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Validate.h"
#include "methods/Depreciation.h"
#include "platform/vcl/NumberFormat.h"
#include "shell/ShellUtils.h"

namespace {
// Edits a building's depreciation: the choice of method, the age and lives it is worked out from,
// and the resulting percentage. UpdateFrame stores the mode, loads the choice and passes it to
// KaSelection1ChangeData, which shows the panels that method needs. An edit of the age, a life or
// the year goes through Complete, which fills in the record's other figures, and the remaining
// fields are then reloaded from the record. The analytic method takes its percentage from the
// constructions instead and is refreshed on painting.
constexpr int kPanelHeight = 28;
// Passed to Complete as the year when the edit is neither of the age nor of the year of
// construction.
constexpr std::uint16_t kNoYear = 0xFFFF;

// The frame is both owner and parent. Panels start at fixed places, and Stack later moves the ones
// a method shows.
TKaPanel* makePanel(TKaFrame* frame, const char* name, int top)
{
    auto* p = new TKaPanel(frame);
    p->SetName(name);
    p->SetParent(frame);
    p->SetBevelOuter(bvNone);
    p->SetBounds(0, top, 520, kPanelHeight);
    return p;
}

TKaLabel* makeLabel(TKaFrame* frame, TWinControl* parent, const char* name, const char* text, int x, int w = 90)
{
    auto* l = new TKaLabel(frame);
    l->SetName(name);
    l->SetParent(parent);
    l->SetCaption(text);
    l->SetBounds(x, 6, w, 18);
    return l;
}

// A max of 0 sets no upper limit here. The field may be left blank, which LifeEdited recognises by
// its special value.
TKaIntEdit* makeInt(TKaFrame* frame, TWinControl* parent, const char* name, const char* ref, int x, int max)
{
    auto* e = new TKaIntEdit(frame);
    e->SetName(name);
    e->SetParent(parent);
    e->SetReference(ref);
    e->SetIntType(itWord);
    e->allowedNaN = true;
    if (max > 0)
        e->SetMaxValue(max);
    e->SetBounds(x, 3, 60, 21);
    return e;
}
}  // namespace

TFOpotrebeniFrame::TFOpotrebeniFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FOpotrebeniFrame1");
    Hint = "Opotrebeni";
    SetBounds(0, 0, 520, 6 * kPanelHeight);

    KaPanel1 = makePanel(this, "KaPanel1", 0);
    KaLabel1 = makeLabel(this, KaPanel1, "KaLabel1", "Opotřebení:", 4);
    KaLabel1->Font()->SetStyle(TFontStyles() << fsBold);
    KaLabel2 = makeLabel(this, KaPanel1, "KaLabel2", "Varianta:", 140, 64);
    KaSelection1 = new TKaSelection(this);
    KaSelection1->SetName("KaSelection1");
    KaSelection1->SetParent(KaPanel1);
    KaSelection1->SetReference("Opotrebeni typ");
    KaSelection1->SetBounds(210, 3, 250, 21);

    KaPanel2 = makePanel(this, "KaPanel2", kPanelHeight);
    KaLabel3 = makeLabel(this, KaPanel2, "KaLabel3", "Stáří:", 4);
    KaIntEdit1 = makeInt(this, KaPanel2, "KaIntEdit1", "Stari", 210, 10000);
    KaLabel12 = makeLabel(this, KaPanel2, "KaLabel12", "Rok výstavby:", 280, 124);
    KaStringEdit1 = new TKaStringEdit(this);
    KaStringEdit1->SetName("KaStringEdit1");
    KaStringEdit1->SetParent(KaPanel2);
    KaStringEdit1->SetReference("Rok");
    KaStringEdit1->SetAlignment(almRight);
    KaStringEdit1->SetBounds(408, 3, 70, 21);

    KaPanel3 = makePanel(this, "KaPanel3", 2 * kPanelHeight);
    KaLabel4 = makeLabel(this, KaPanel3, "KaLabel4", "Předpokládaná další životnost:", 4, 200);
    KaIntEdit2 = makeInt(this, KaPanel3, "KaIntEdit2", "Dalsi zivotnost", 210, 10000);
    KaLabel5 = makeLabel(this, KaPanel3, "KaLabel5", "Celková životnost:", 280, 124);
    KaIntEdit3 = makeInt(this, KaPanel3, "KaIntEdit3", "Celkova zivotnost", 408, 20000);

    KaPanel4 = makePanel(this, "KaPanel4", 3 * kPanelHeight);
    KaLabel6 = makeLabel(this, KaPanel4, "KaLabel6", "Odhadnuté opotřebení:", 4, 180);
    KaDoubleEdit1 = new TKaDoubleEdit(this);
    KaDoubleEdit1->SetName("KaDoubleEdit1");
    KaDoubleEdit1->SetParent(KaPanel4);
    KaDoubleEdit1->SetReference("Opotrebeni");
    KaDoubleEdit1->SetDecimalPlaces(2);
    KaDoubleEdit1->SetMaxValue(100);
    KaDoubleEdit1->SetBounds(210, 3, 60, 21);
    KaLabel11 = makeLabel(this, KaPanel4, "KaLabel11", "%", 274, 20);

    KaPanel5 = makePanel(this, "KaPanel5", 4 * kPanelHeight);
    // This panel has two rows, so it runs from 4 * 28 = 112 to 168, where KaPanel6 begins at 6 *
    // 28. With that last row the whole frame is 7 * 28 = 196 high.
    KaPanel5->SetHeight(2 * kPanelHeight);
    KaLabel7 = makeLabel(this, KaPanel5, "KaLabel7", "Základní životnost stavby:", 4, 180);
    // Bound to the same stored value as KaIntEdit3. The two are on different panels, and
    // LifeEdited reloads this one so that it follows the record.
    KaIntEdit4 = makeInt(this, KaPanel5, "KaIntEdit4", "Celkova zivotnost", 240, 0);
    KaLabel8 = makeLabel(this, KaPanel5, "KaLabel8", "Stav konstrukcí dlouhodobé životnosti:", 4, 230);
    KaLabel8->SetTop(6 + kPanelHeight);
    KaDoubleEdit2 = new TKaDoubleEdit(this);
    KaDoubleEdit2->SetName("KaDoubleEdit2");
    KaDoubleEdit2->SetParent(KaPanel5);
    KaDoubleEdit2->SetReference("Konstr dlouhe ziv");
    KaDoubleEdit2->SetDecimalPlaces(2);
    KaDoubleEdit2->allowedNaN = true;
    KaDoubleEdit2->SetBounds(240, 3 + kPanelHeight, 60, 21);

    KaPanel6 = makePanel(this, "KaPanel6", 6 * kPanelHeight);
    KaLabel9 = makeLabel(this, KaPanel6, "KaLabel9", "Opotřebení:", 4);
    ResultLabel = makeLabel(this, KaPanel6, "ResultLabel", "0.00 %", 210, 120);
    ResultLabel->Font()->SetStyle(TFontStyles() << fsBold);
    SetHeight(7 * kPanelHeight);

    // Handlers are connected once all the controls exist, because they reach across panels.
    KaSelection1->OnSetParams = [this](TObject* s) { KaSelection1SetParams(s); };
    KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
    KaIntEdit1->OnChangeData = [this](TObject* s, int v, bool l) { KaIntEdit1ChangeData(s, v, l); };
    KaIntEdit2->OnChangeData = [this](TObject* s, int v, bool l) { KaIntEdit2ChangeData(s, v, l); };
    KaIntEdit3->OnChangeData = [this](TObject* s, int v, bool l) { KaIntEdit3ChangeData(s, v, l); };
    // The cubic panel's basic life is the total life: typed, it gives the
    // remaining life the cubic rule reads, as the total life does.
    KaIntEdit4->OnChangeData = [this](TObject* s, int v, bool l) { KaIntEdit3ChangeData(s, v, l); };
    KaStringEdit1->OnChangeData = [this](TObject* s, const TKaString& v, bool l) { KaStringEdit1ChangeData(s, v, l); };
    KaStringEdit1->OnValidate = [this](TObject* s, const TKaString& v, TKaString& m, bool& r) {
        KaStringEdit1Validate(s, v, m, r);
    };
    KaIntEdit1->OnValidate = [this](TObject* s, int v, TKaString& m, bool& r) { KaIntEdit1Validate(s, v, m, r); };
    KaIntEdit2->OnValidate = [this](TObject* s, int v, TKaString& m, bool& r) { KaIntEdit2Validate(s, v, m, r); };
    KaIntEdit3->OnValidate = [this](TObject* s, int v, TKaString& m, bool& r) { KaIntEdit3Validate(s, v, m, r); };
    KaDoubleEdit1->OnValidate = [this](TObject* s, double v, TKaString& m, bool& r) {
        KaDoubleEdit1Validate(s, v, m, r);
    };
}

void TFOpotrebeniFrame::UpdateFrame(int Mode, int Decree)
{
    FMode = Mode;
    // A decree of -1 is replaced by 16; any other number is cut to a byte.
    FDecree = Decree == -1 ? 16 : static_cast<unsigned char>(Decree);
    switch (Mode) {
    case 0:
        SetVisible(false);
        KaLabel2->SetVisible(true);
        KaSelection1->SetVisible(true);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        KaLabel2->SetVisible(true);
        KaSelection1->SetVisible(true);
        // The list of choices has to be in place before GetData below loads the stored one.
        KaSelection1SetParams(KaSelection1);
        break;
    case 5:
    case 6:
        KaLabel2->SetVisible(false);
        KaSelection1->SetVisible(false);
        KaPanel1->SetHeight(KaPanel1->Height() - 1);
        // Mode 6 settles its panels here, since KaSelection1ChangeData only computes in that mode
        // and shows or hides nothing.
        if (Mode == 6) {
            KaPanel3->SetVisible(false);
            KaPanel4->SetVisible(true);
            KaPanel5->SetVisible(false);
            KaPanel6->SetVisible(false);
        }
        break;
    default:
        // An unlisted mode is remembered in FMode, but the choice is not loaded.
        return;
    }
    KaSelection1->GetData();
    // Setting the frame up shows the stored choice; it is not an edit.
    KaSelection1->ChangeData(true);
}

void TFOpotrebeniFrame::KaSelection1SetParams(TObject*)
{
    // A mode with no list of its own falls back to the linear method and the estimate.
    const SelItem* list = DepreciationListOfMode(FMode);
    if (!list)
        list = DepreciationListLinearOrEstimate();
    KaSelection1->AutoEraseData = false;
    KaSelection1->SetParams(const_cast<SelItem*>(list));
}

// Places the given panels one under another below KaPanel1 and ends the frame after the last. With
// 28-high panels, three of them get the tops 28, 56 and 84 and the frame is 112 high. Panels left
// out are not hidden, so the caller has to do that.
void TFOpotrebeniFrame::Stack(std::initializer_list<TKaPanel*> panels)
{
    TKaPanel* above = KaPanel1;
    for (TKaPanel* p : panels) {
        p->SetTop(above->Top() + above->Height());
        p->SetVisible(true);
        above = p;
    }
    SetHeight(above->Top() + above->Height());
}

AnsiString TFOpotrebeniFrame::ResultText(double value)
{
    if (std::isnan(value))
        return "??? %";
    // The figure the price counts and the report prints: 33,333 %, never a
    // rounded 33,33 %.
    return FormatNumber(value, DepreciationShownDecimals(value), 7, false) + " %";
}

void TFOpotrebeniFrame::ShowResult(double value) { ResultLabel->SetCaption(ResultText(value)); }

AnsiString TFOpotrebeniFrame::AnalyticResultText(double value)
{
    // NaN means that no percentage could be worked out, and the question marks keep it apart from
    // a true zero.
    if (std::isnan(value))
        return "??? %";
    return FormatNumber(value, 3, 7, false) + " %";
}

double TFOpotrebeniFrame::AnalyticPercentOf(TKaDataObject* record)
{
    auto* stored = dynamic_cast<TKaDataClassObject*>(record);
    // Without a class record or its "Items" there are no constructions to work from, and the
    // answer is NaN.
    if (!stored || !stored->TestData("Items"))
        return std::nan("");
    // The method is written to a copy, so asking for the percentage does not alter the record.
    TKaDataClassObject copy(static_cast<const TKaDataClassObject*>(stored));
    copy.SetByte("Opotrebeni met", dmAnalytic);
    TKaConsistList findings;
    // The inputs are checked before the computation: an error among the findings gives NaN, and
    // thus question marks, rather than a figure from bad data.
    CheckDepreciation(&copy, findings);
    if (findings.IsError())
        return std::nan("");
    return DepreciationPercent(&copy, dmAnalytic);
}

void TFOpotrebeniFrame::ShowAnalyticResult()
{
    TKaDataObject* data = DataObject();
    // Only choice 2 in mode 2 shows the constructions' percentage. Elsewhere the label belongs to
    // the other handlers.
    if (!data || data->GetByte("Opotrebeni typ") != 2 || FMode != 2)
        return;
    const AnsiString text = AnalyticResultText(AnalyticPercentOf(data));
    // This runs on painting, and setting a caption can ask for another paint. Writing only a
    // changed text keeps that from going round endlessly.
    if (ResultLabel->Caption() != text)
        ResultLabel->SetCaption(text);
}

void TFOpotrebeniFrame::WndProc(TMessage& Message)
{
    // No handler in this frame follows edits of the constructions, so the label is brought up to
    // date whenever the frame is painted, before the base class handles the message.
    if (Message.Msg == WM_PAINT)
        ShowAnalyticResult();
    TKaFrame::WndProc(Message);
}

double TFOpotrebeniFrame::Complete(TKaDataObject* data, unsigned char method, unsigned char edited,
                                   std::uint16_t year)
{
    double result = 0.0;
    if (!data)
        return result;
    // On the bank's pages the estimate's computation keeps the wear (the
    // figure of the ages completed here, capped and rounded as it stores
    // it), in the same edit: the completion leaves the stored figure as it
    // was (the method writes its own uncapped one).
    const bool bank = Context() == dcBankPages;
    // Has to be read before the completion, which writes its own figure to the same field.
    const double kept = bank ? data->GetDouble("Opotrebeni") : 0.0;
    const bool completed = CompleteDepreciationInputs(data, method, edited, result, year);
    if (bank && method != dmEstimate) {
        // NaN compares unequal even to itself, so the second test is needed to see that an empty
        // figure stayed empty. The record is written only when the figure really changed.
        if (data->GetDouble("Opotrebeni") != kept && !(std::isnan(kept) && std::isnan(data->GetDouble("Opotrebeni"))))
            data->SetDouble("Opotrebeni", kept);
        // Only the returned figure is adapted for display; the stored one has just been put back.
        // A failed completion or a NaN goes back unchanged.
        if (completed && !std::isnan(result))
            result = DepreciationFigureInContext(result, dcBankPages);
    }
    return result;
}

void TFOpotrebeniFrame::KaSelection1ChangeData(TObject*, int Value, bool FromLoaded)
{
    TKaDataObject* data = DataObject();
    // Shown, not chosen: the percentage is worked out on a copy, so that
    // looking at a building leaves its stored record as it was (the price
    // works out its own method and percentage from the choice).
    std::unique_ptr<TKaDataClassObject> shown;
    // For a loaded choice, data is redirected to the copy, so the helpers below write the method
    // and the completed figures there. The copy lives until the method ends. A choice made by the
    // user works on the record itself.
    if (FromLoaded)
        if (auto* record = dynamic_cast<TKaDataClassObject*>(data)) {
            shown = std::make_unique<TKaDataClassObject>(static_cast<const TKaDataClassObject*>(record));
            data = shown.get();
        }
    double result = 0.0;
    auto complete = [&](unsigned char code) { result = Complete(data, code, deMethod, kNoYear); };
    // Does nothing without a record, while Complete then returns 0, so the panels are still
    // arranged when no data is attached.
    auto setMethod = [&](unsigned char code) {
        if (data)
            data->SetByte("Opotrebeni met", code);
    };
    // The choice in the list is not the method's code: the same choice can lead to another method
    // in another context.
    const unsigned char chosen = DepreciationMethodInContext(static_cast<unsigned char>(Value), Context());
    if (FMode >= 1 && FMode <= 4) {
        // In the branches below, the panels a method does not use are hidden and the rest stacked,
        // because Stack only shows panels.
        if (Value == 0) {
            setMethod(chosen);
            complete(chosen);
            KaPanel4->SetVisible(false);
            KaPanel5->SetVisible(false);
            Stack({KaPanel2, KaPanel3, KaPanel6});
        } else if (Value == 1) {
            KaPanel5->SetVisible(false);
            KaPanel6->SetVisible(false);
            // For the estimate the typed percentage in KaPanel4 takes the place of the result
            // panel.
            Stack({KaPanel2, KaPanel3, KaPanel4});
            KaDoubleEdit1->GetData();
            setMethod(chosen);
            complete(chosen);
        } else if (Value == 2 && FMode == 2) {
            setMethod(chosen);
            KaPanel2->SetVisible(false);
            KaPanel3->SetVisible(false);
            KaPanel4->SetVisible(false);
            KaPanel5->SetVisible(false);
            Stack({KaPanel6});
            // The result shows the percentage the price uses: the
            // constructions' (the linear figures are hidden and not used).
            ResultLabel->SetCaption(AnalyticResultText(AnalyticPercentOf(data)));
            // Leaves early because ShowResult at the end would overwrite the caption with the
            // initial 0.
            return;
        } else if (Value == 2 && FMode == 4) {
            setMethod(chosen);
            KaPanel2->SetVisible(false);
            KaPanel3->SetVisible(false);
            KaPanel4->SetVisible(false);
            KaPanel5->SetVisible(false);
            KaPanel6->SetVisible(false);
            // Nothing but the choice itself remains, so the frame closes up to the height of its
            // first panel.
            SetHeight(KaPanel1->Height());
        } else if ((Value == 3 || Value == 4) && FMode >= 3) {
            setMethod(chosen);
            complete(chosen);
            KaPanel4->SetVisible(false);
            KaPanel5->SetVisible(false);
            Stack({KaPanel2, KaPanel3, KaPanel6});
        } else if (Value == 5 && FMode >= 3) {
            setMethod(chosen);
            complete(chosen);
            KaPanel3->SetVisible(false);
            KaPanel4->SetVisible(false);
            Stack({KaPanel2, KaPanel5, KaPanel6});
        }
    } else if (FMode == 5) {
        // No choice: the linear method of the context.
        const unsigned char linear = DepreciationMethodInContext(0, Context());
        setMethod(linear);
        complete(linear);
        KaPanel4->SetVisible(false);
        KaPanel5->SetVisible(false);
        Stack({KaPanel2, KaPanel3, KaPanel6});
    } else if (FMode == 6) {
        // The estimate is computed without storing a method code, unlike in mode 5.
        complete(dmEstimate);
    }
    ShowResult(result);
}

// Common path for the age, the remaining life and the total life. The field code says which one
// was typed: Complete works out the others from it, and the typed one is not reloaded.
void TFOpotrebeniFrame::LifeEdited(int Value, bool FromLoaded, unsigned char field)
{
    // A value that was merely loaded is no edit and must not start a completion that writes to the
    // record.
    if (FromLoaded)
        return;
    TKaDataObject* data = DataObject();
    if (!data)
        return;
    // A blank field arrives as 0xFFFF or -1. The stored percentage becomes NaN and the label shows
    // question marks, so that no figure from the earlier inputs remains.
    if (static_cast<std::uint16_t>(Value) == 0xFFFF || Value == -1) {
        data->SetDouble("Opotrebeni", std::nan(""));
        ShowResult(std::nan(""));
        return;
    }
    const unsigned char key = data->GetByte("Opotrebeni typ");
    // Only the age needs the valuation year, which ties it to the year of construction.
    const std::uint16_t year = field == deAge ? static_cast<std::uint16_t>(GetAccountingYear(this)) : kNoYear;
    double result = 0.0;
    // Modes 1 and 2 compute for the linear method and the expert estimate
    // only; modes 3 and 4 for every choice (the analytic one computes
    // nothing here).
    if (((FMode == 1 || FMode == 2) && key <= 1) || FMode == 3 || FMode == 4)
        result = Complete(data, DepreciationMethodInContext(key, Context()), field, year);
    // Complete has changed the record, so the fields that were not typed are loaded again. This
    // must come after the completion, or they would show the old figures.
    if (FMode >= 1 && FMode <= 4) {
        // The age gives the year of construction from the valuation date.
        if (field == deAge)
            KaStringEdit1->GetData();
        if (field != deAge)
            KaIntEdit1->GetData();
        if (field != deRemainingLife)
            KaIntEdit2->GetData();
        if (field != deTotalLife)
            KaIntEdit3->GetData();
        KaIntEdit4->GetData();
    }
    ShowResult(result);
}

void TFOpotrebeniFrame::KaIntEdit1ChangeData(TObject*, int Value, bool FromLoaded)
{
    LifeEdited(Value, FromLoaded, deAge);
}

void TFOpotrebeniFrame::KaIntEdit2ChangeData(TObject*, int Value, bool FromLoaded)
{
    LifeEdited(Value, FromLoaded, deRemainingLife);
}

void TFOpotrebeniFrame::KaIntEdit3ChangeData(TObject*, int Value, bool FromLoaded)
{
    LifeEdited(Value, FromLoaded, deTotalLife);
}

void TFOpotrebeniFrame::KaStringEdit1ChangeData(TObject*, const TKaString& Value, bool FromLoaded)
{
    // Clearing the year changes nothing: the age and the percentage stay as they are.
    if (FromLoaded || Value.IsEmpty())
        return;
    TKaDataObject* data = DataObject();
    if (!data)
        return;
    const unsigned char key = data->GetByte("Opotrebeni typ");
    const std::uint16_t year = static_cast<std::uint16_t>(GetAccountingYear(this));
    double result = 0.0;
    if (((FMode == 1 || FMode == 2) && key <= 1) || FMode == 3 || FMode == 4) {
        result = Complete(data, DepreciationMethodInContext(key, Context()), deYear, year);
    } else if (FMode == 5 || FMode == 6) {
        // Modes 5 and 6 offer no choice, so the stored one is not consulted: mode 5 takes the
        // context's linear method and mode 6 the estimate. Of the number fields only the age is
        // reloaded.
        result = Complete(data, FMode == 5 ? DepreciationMethodInContext(0, Context()) : dmEstimate, deYear, year);
        KaIntEdit1->GetData();
    }
    if (FMode >= 1 && FMode <= 4) {
        KaIntEdit1->GetData();
        KaIntEdit2->GetData();
        KaIntEdit3->GetData();
    }
    ShowResult(result);
}

void TFOpotrebeniFrame::ShowComputed()
{
    // The ages, lives and typed wear as the record holds them, those of the
    // panels the chosen method hides too.
    ShowComputedFields(this);
    // A decree's price works out its own percentage: the label keeps what
    // the frame's handlers showed.
    TKaDataObject* data = DataObject();
    // Only on the bank's pages does the label repeat the stored percentage, and only while its
    // panel is on show. Mode 6, which hides that panel, is left out.
    if (!data || Context() != dcBankPages || FMode < 1 || FMode > 5 || !KaPanel6->Visible())
        return;
    // A wear typed by hand shows as typed; only a computed one is labelled.
    const unsigned char choice = data->GetByte("Opotrebeni typ");
    if (!DepreciationHoldsPercent(choice, dcBankPages) ||
        DepreciationMethodInContext(choice, dcBankPages) == dmEstimate)
        return;
    const AnsiString text = ResultText(data->GetDouble("Opotrebeni"));
    if (ResultLabel->Caption() != text)
        ResultLabel->SetCaption(text);
}

void TFOpotrebeniFrame::KaStringEdit1Validate(TObject*, const TKaString& Value, TKaString& Message, bool& Result)
{
    // The format is tested first, so the number is compared only when the text has passed. An
    // empty year is accepted if the format test accepts it.
    Result = KaValidate::ValidateStringPNUM4(Value.c_str(), Message);
    if (!Result || Value.IsEmpty())
        return;
    // A building not yet built has no age: the year may not follow the
    // valuation date's year.
    const int valuationYear = GetAccountingYear(this);
    // With a valuation year of 2020, the year 2020 passes and 2021 is refused.
    if (std::atoi(Value.c_str()) > valuationYear) {
        Message = TKaString("Rok výstavby nesmí být pozdější než rok ocenění (") +
                  TKaString(std::to_string(valuationYear).c_str()) + ").";
        Result = false;
    }
}

namespace {
// Accepts 0 to 9999 and refuses 10000. The result is only ever set to false, so on success the
// caller's value stands.
void validateYears(int value, const char* name, TKaString& message, bool& result)
{
    if (value < 0) {
        message = TKaString("Hodnota ") + name + " musí být kladné číslo.";
        result = false;
    } else if (value >= 10000) {
        message = TKaString("Hodnota ") + name + " musí být menší než 10 000 roků.";
        result = false;
    }
}
}  // namespace

void TFOpotrebeniFrame::KaIntEdit1Validate(TObject*, int Value, TKaString& Message, bool& Result)
{
    validateYears(Value, "Stáří", Message, Result);
}

void TFOpotrebeniFrame::KaIntEdit2Validate(TObject*, int Value, TKaString& Message, bool& Result)
{
    validateYears(Value, "Další životnost", Message, Result);
}

void TFOpotrebeniFrame::KaIntEdit3Validate(TObject*, int Value, TKaString& Message, bool& Result)
{
    validateYears(Value, "Celková životnost", Message, Result);
}

void TFOpotrebeniFrame::KaDoubleEdit1Validate(TObject*, double Value, TKaString& Message, bool& Result)
{
    // NaN needs its own test: both comparisons are false for it, and it would otherwise pass. The
    // limits 0 and 100 themselves are accepted.
    if (std::isnan(Value) || Value < 0) {
        Message = "Hodnota Opotřebení musí být zadána v rozsahu 0 - 100 %.";
        Result = false;
    } else if (Value > 100) {
        Message = "Hodnota Opotřebení musí být zadána v rozsahu 0 - 100 %";
        Result = false;
    }
}
