/*
 * Builds the page that values a property by its yield: a sheet of rents, the yearly costs and the
 * computed results. An edit in the sheet goes to KaSheet1DataChanged, which works out the other
 * rent figures of the same row and redraws the cells it changed. Insurance and depreciation can
 * each be an amount or a percentage, and SetCostKind switches their fields. The page serves the
 * current state's record and the future state's one; UpdateFrame has to run with the state so that
 * the copy button and the cost fields suit the bound record.
 */
#include "bank/pages/FQZVynos.h"

#include <cmath>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Validate.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/QZRecapitulation.h"
#include "bank/pages/QZPageControls.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"

using qzpage::AddColumns;
using qzpage::Amount;
using qzpage::Double;
using qzpage::Heading;
using qzpage::Label;
using qzpage::RefreshCells;
using qzpage::ReviewOf;
using qzpage::SetDouble;
using qzpage::StringField;
using kacontrols::Make;

namespace {

constexpr int kVynosWidth = 1000;
constexpr int kVynosRow = 26;

// The first number of each row is what the record stores and what SetCostKind receives as its
// kind. The table is static because both selections are handed a pointer to it.
SelItem kCostKinds[] = {{0, "stanovené částkou", nullptr, 0},
                        {1, "stanovené procentem z reprodukční ceny", nullptr, 0},
                        {SEL_END, nullptr, nullptr, 0}};

void ValidateAmount(TObject*, double v, TKaString& m, bool& r) { r = KaValidate::ValidatePositiveDouble(v, m); }

// An area counts when it is a number above 0.005 m2.
bool Counts(double area) { return !std::isnan(area) && area > 0.005; }

}  // namespace

TFQZVynos::TFQZVynos(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZVynos");
    SetBounds(0, 0, kVynosWidth, 760);
    Heading(this, this, "KaLabel1", "Výnosy:", 8, 10, 100);
    LoadFromSSButton = Make<TKaButton>(this, this, "LoadFromSSButton", 120, 4, 260, 26);
    LoadFromSSButton->SetCaption("Převzít data za stávajícího stavu");
    LoadFromSSButton->OnClick = [this](TObject* s) { LoadFromSSButtonClick(s); };

    KaSheet1 = Make<TKaSheet>(this, this, "KaSheet1", 8, 36, kVynosWidth - 16, 200);
    KaSheet1->SetReference("Výnosy");
    // The handlers below address columns by their position here: 2 and 3 are the area as typed and
    // as a result, 4 the monthly rent, 6 the yearly rent per m2 and 8 the yearly rent. Inserting a
    // column shifts these numbers in the validation, the formats and KaSheet1DataChanged.
    AddColumns(KaSheet1, {
        {"Plocha - účel", "Název", gctEdit, 180, taLeftJustify},
        {"Podlaží", "Podlaží", gctEdit, 55, taLeftJustify},
        {"Podlahová plocha", "Plocha", gctExpression, 130, taLeftJustify},
        {"", "Plocha", gctExprResult, 90, taRightJustify},
        {"Čistý nájem", "Měsíční nájem", gctEdit, 110, taRightJustify},
        {"", "", gctStatic, 60, taLeftJustify},
        {"Nájem", "Roční nájem m2", gctEdit, 100, taRightJustify},
        {"", "", gctStatic, 70, taLeftJustify},
        {"Roční nájem", "Roční nájem", gctEdit, 110, taRightJustify},
        {"", "", gctStatic, 50, taLeftJustify},
    });
    // An empty number is stored as NaN. The sheet has to accept it, since KaSheet1DataChanged
    // blanks a rent cell by writing NaN into it.
    for (int i = 0; i < KaSheet1->GetColCnt(); ++i)
        KaSheet1->Columns()->GetItem(i)->AllowedNaN = true;
    // The monthly rent and the rent per m2 keep their hundredths.
    KaSheet1->Columns()->GetItem(4)->DblDecimalPlaces = 2;
    KaSheet1->Columns()->GetItem(6)->DblDecimalPlaces = 2;
    KaSheet1->Columns()->GetItem(3)->StaticText = "= % m2";
    KaSheet1->Columns()->GetItem(5)->StaticText = "Kč/měsíc";
    KaSheet1->Columns()->GetItem(7)->StaticText = "Kč/m2/rok";
    KaSheet1->Columns()->GetItem(9)->StaticText = "Kč/rok";
    KaSheet1->OnDataChanged = [this](TObject* o, int r, int c, const AnsiString& n) { KaSheet1DataChanged(o, r, c, n); };
    // The value is read as a double only for the three rent columns, because other columns hold
    // other types. A missing value and the other columns leave Result as it came.
    KaSheet1->OnValidateField = [](TObject*, int Col, int, void* Value, const AnsiString&, TKaString& Message,
                                   bool& Result) {
        // Rents are not negative.
        if (Value && (Col == 4 || Col == 6 || Col == 8))
            Result = KaValidate::ValidatePositiveDouble(*static_cast<double*>(Value), Message);
    };

    const int x = 520;
    int y = 246;
    // The helper captures y by reference and moves it down a row on each call, so the order of the
    // calls is the order on the page. The first row is at 246, the next at 272.
    auto result = [&](const char* name, const char* caption, const char* item) {
        Label(this, this, (AnsiString(name) + "L").c_str(), caption, 8, y + 2, 500);
        TKaDoubleEdit* e = Amount(this, this, name, item, x, y, 120, 0, true);
        Label(this, this, (AnsiString(name) + "K").c_str(), "Kč", x + 126, y + 2, 30);
        y += kVynosRow;
        return e;
    };
    auto amount = [&](const char* name, const char* caption, const char* item, int decimals, const char* unit) {
        Label(this, this, (AnsiString(name) + "L").c_str(), caption, 8, y + 2, 500);
        TKaDoubleEdit* e = Amount(this, this, name, item, x, y, 120, decimals);
        Label(this, this, (AnsiString(name) + "K").c_str(), unit, x + 126, y + 2, 30);
        y += kVynosRow;
        return e;
    };
    KaDoubleEditHruby = result("KaDoubleEdit1", "Hrubý výnos:", "Hrubý výnos");
    TKaDoubleEdit* loss = amount("KaDoubleEdit2", "Ztráta nájemného:", "Ztráta nájemného", 2, "%");
    loss->SetMaxValue(100);
    KaDoubleEditUpraveny = result("KaDoubleEdit3", "Upravený hrubý výnos:", "Hrubý výnos celkem");
    Heading(this, this, "KaLabel10", "Roční výdaje:", 8, y + 2, 200);
    y += kVynosRow;
    // The helper returns the new edit, which lets the validator be attached in the same statement.
    amount("KaDoubleEdit4", "daň z nemovitosti:", "Daň", 0, "Kč")->OnValidate = ValidateAmount;

    // Insurance and depreciation are laid out by hand because a selection stands between caption
    // and amount, and because their unit label is kept for SetCostKind to change.
    Label(this, this, "KaLabel11", "pojištění:", 8, y + 2, 240);
    KaSelection1 = Make<TKaSelection>(this, this, "KaSelection1", 250, y, 264, 21);
    KaSelection1->SetReference("Pojištění typ");
    KaDoubleEditPojisteni = Amount(this, this, "KaDoubleEdit5", "Pojištění", x, y, 120);
    KaLabelPojisteni = Label(this, this, "KaLabel12", "Kč", x + 126, y + 2, 30);
    y += kVynosRow;
    Label(this, this, "KaLabel13", "odpisy vyjadřující \"střádací funkci\":", 8, y + 2, 240);
    KaSelection2 = Make<TKaSelection>(this, this, "KaSelection2", 250, y, 264, 21);
    KaSelection2->SetReference("Odpisy typ");
    KaDoubleEditOdpisy = Amount(this, this, "KaDoubleEdit6", "Odpisy", x, y, 120);
    KaLabelOdpisy = Label(this, this, "KaLabel14", "Kč", x + 126, y + 2, 30);
    y += kVynosRow;
    amount("KaDoubleEdit7", "běžná údržba a správa:", "Údržba", 0, "Kč")->OnValidate = ValidateAmount;
    amount("KaDoubleEdit8", "ostatní:", "Ostatní výdaje", 0, "Kč")->OnValidate = ValidateAmount;
    // The call before has already moved y on, so one row is taken off to put the description
    // beside its amount.
    StringField(this, this, "KaStringEdit1", "Ostatní výdaje popis", x + 160, y - kVynosRow, 300);
    KaDoubleEditVydaje = result("KaDoubleEdit9", "Výdaje celkem:", "Výdaje celkem");
    KaDoubleEditVynos = result("KaDoubleEdit10", "Čistý výnos za rok celkem:", "Výnos");
    TKaDoubleEdit* rate = amount("KaDoubleEdit11", "Uvažovaná míra kapitalizace:", "Kapitalizace", 2, "%");
    rate->SetMaxValue(100);
    KaDoubleEditHodnota = result("KaDoubleEdit12", "Stanovená výnosová hodnota:", "Výnosová hodnota");
    Label(this, this, "KaLabel15", "Poznámky:", 8, y + 2, 120);
    auto* notes = Make<TKaRichText>(this, this, "KaRichText1", 8, y + 22, kVynosWidth - 16, 110);
    notes->SetReference("Popis");
    notes->OnGetContext = [](TObject*, unsigned short& context) { context = 503; };
    SetHeight(y + 140);

    for (TKaSelection* s : {KaSelection1, KaSelection2}) {
        s->SetAutoWidth(false);
        // The handler captures s by value: the loop variable is gone by the time the event comes.
        s->OnSetParams = [s](TObject*) { s->SetParams(kCostKinds); };
    }
    KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
    KaSelection2->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection2ChangeData(s, v, l); };
}

// A review set on the page takes precedence; otherwise it is looked up from the page's place among
// the controls.
TKaReview* TFQZVynos::Review() { return FReview ? FReview : ReviewOf(this); }

void TFQZVynos::UpdateFrame(int P1, int)
{
    // The record's state ("Stav") is the estimate's: 0 for the current
    // state's record, 1 for the future state's.
    TKaDataObject* data = DataObject();
    LoadFromSSButton->SetVisible(P1 != 0);
    if (data) {
        // The fields were created without regard to the kind, so the unit, decimals and limits are
        // set again for each record shown. Only insurance has its validator switched.
        SetCostKind(KaDoubleEditPojisteni, KaLabelPojisteni, data->GetByte("Pojištění typ"), true);
        SetCostKind(KaDoubleEditOdpisy, KaLabelOdpisy, data->GetByte("Odpisy typ"), false);
    }
}

void TFQZVynos::ShowComputed()
{
    // The results as every field: by the refresh's one rule.
    ShowComputedFields(this);
}

// Keeps the three rents of a row consistent, starting from the one just edited. With an area of 50
// m2, a yearly rent of 60000 gives 5000 a month and 1200 per m2. A typed monthly or per m2 rent
// sets the yearly one and blanks the other, so the row shows which figure it was based on. An
// unbound sheet or a row outside the list is ignored.
void TFQZVynos::KaSheet1DataChanged(TObject*, int Row, int Col, const AnsiString&)
{
    TKaList* list = KaSheet1->BoundList();
    if (!list || Row < 0 || Row >= static_cast<int>(list->GetSize()))
        return;
    TKaDataObject* line = KaSheet1->GetRowDataObject(static_cast<unsigned short>(Row));
    if (!line)
        return;
    const double area = line->GetExpression("Plocha").Evaluate();
    const double perM2 = Double(line, "Roční nájem m2");
    bool fromYear = Col == 8;
    if (Col == 2 || Col == 3) {
        // A new area recomputes the year only from a rent per m2: 60 m2 at 1200 gives 72000.
        // Without that rent, or with an area too small to count, the yearly figure stays.
        if (Counts(area) && !std::isnan(perM2))
            SetDouble(line, "Roční nájem", RoundInt(area * perM2));
        RefreshCells(KaSheet1, Row, {8});
    } else if (Col == 4) {
        const double monthly = Double(line, "Měsíční nájem");
        if (!std::isnan(monthly)) {
            // The area plays no part here, so a monthly rent of 5000 gives 60000 a year even in a
            // row without an area.
            SetDouble(line, "Roční nájem", RoundInt(12 * monthly));
            SetDouble(line, "Roční nájem m2", std::nan(""));
            RefreshCells(KaSheet1, Row, {6, 8});
        }
    } else if (Col == 6) {
        // Emptying the rent per m2 does not clear the row. It is treated like an edit of the
        // yearly rent, so the monthly and per m2 rents are derived from the year again.
        if (std::isnan(perM2)) {
            fromYear = true;
        } else if (Counts(area)) {
            SetDouble(line, "Roční nájem", RoundInt(area * perM2));
            SetDouble(line, "Měsíční nájem", std::nan(""));
            RefreshCells(KaSheet1, Row, {4, 8});
        }
    }
    if (fromYear) {
        // The area test also guards the division by the area below. A yearly rent that is empty
        // counts as 0, which makes both derived rents 0 and not NaN.
        if (Counts(area)) {
            const double yearly = Double(line, "Roční nájem");
            const double y = std::isnan(yearly) ? 0.0 : yearly;
            SetDouble(line, "Měsíční nájem", RoundInt(y / 12));
            SetDouble(line, "Roční nájem m2", RoundInt(y / area));
        }
        RefreshCells(KaSheet1, Row, {4, 6});
    }
}

// Turns a cost field into an amount in whole crowns or a percentage with two decimals, so that a
// rate such as 0.25 % can be shown. The number itself is not converted when the kind changes.
void TFQZVynos::SetCostKind(TKaDoubleEdit* field, TKaLabel* unit, int kind, bool validated)
{
    const bool percent = kind == 1;
    unit->SetCaption(percent ? "%" : "Kč");
    field->SetDecimalPlaces(percent ? 2 : 0);
    field->SetMinValue(0);
    field->SetMaxValue(percent ? 100 : 0);
    // A percentage is held by its limits of 0 to 100, so the amount's validator is removed with an
    // empty event. With validated false the field's validator is left untouched.
    if (validated)
        field->OnValidate = percent ? TKaDoubleValidateEvent() : TKaDoubleValidateEvent(ValidateAmount);
    // The value is loaded again last, so that it is shown with the new decimals and limits.
    field->GetData();
}

// The field is switched whether the kind was chosen by the user or came from the record, so
// FromLoaded makes no difference here or in the handler below.
void TFQZVynos::KaSelection1ChangeData(TObject*, std::int32_t Value, bool FromLoaded)
{
    SetCostKind(KaDoubleEditPojisteni, KaLabelPojisteni, Value, true);
}

void TFQZVynos::KaSelection2ChangeData(TObject*, std::int32_t Value, bool FromLoaded)
{
    SetCostKind(KaDoubleEditOdpisy, KaLabelOdpisy, Value, false);
}

// Copies the current state's record, taken from the review's data, over the future state's. It
// does nothing when either is missing or when the page is bound to the current record itself. What
// the future record held before is replaced.
void TFQZVynos::LoadFromSSButtonClick(TObject*)
{
    TKaReview* review = Review();
    TKaDataObject* estimate = review ? review->GetReviewData() : nullptr;
    TKaDataObject* current = estimate ? estimate->GetDataObject("Výnosová metoda") : nullptr;
    TKaDataObject* future = DataObject();
    if (!current || !future || current == future)
        return;
    future->Assign(current);
    // The copy stays the future state's.
    future->SetByte("Stav", 1);
    // The rows come from the copied record now, so the sheet is rebuilt before the other controls
    // are refreshed. UpdateFrame then sets the cost fields for the copied kinds, and its 1 keeps
    // the button visible.
    KaSheet1->RecreateSheet();
    TKaCustomFrame::RefreshControls(this);
    UpdateFrame(1, 0);
    // The copy goes past the fields, so the edit is reported explicitly, with the button as its
    // source.
    NotifyEdit(LoadFromSSButton);
}

// The page belongs to Owner, which destroys it with its other components; the caller gets a
// pointer it need not delete.
TFrame* CreateQZVynosPage(TComponent* Owner, TWinControl* Parent)
{
    auto* page = CreateComponent<TFQZVynos>(Owner);
    page->SetParent(Parent);
    return page;
}
