/*
 * Builds the supervision page of a bank estimate, stores what the user enters and shows pledge
 * values worked out from the usual prices. Build makes the panels and binds the input controls to
 * data items by name; the money labels have no binding, so RefreshValues reads the prices and the
 * coefficient from the estimate and fills them. That method runs when the page is created, after a
 * computation and after a typed coefficient. Stack closes the gaps whenever the client address
 * panel appears or disappears. The two free functions at the top hold the rounding and client
 * number rules and need no page.
 */
#include "bank/pages/FQZSupervize.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZOdhad.h"
#include "bank/pages/QZPageControls.h"
#include "bank/pages/QZPageSupport.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "shell/StatusPanels.h"

using kacontrols::Make;
using qzpage::PageBitBox;
using qzpage::PageEdit;
using qzpage::PageLabel;
using qzpage::PagePanel;
using qzpage::SetStringIfDiffers;

namespace {

// The first number is the value kept for the choice and the SEL_END row ends the list, so a new
// choice goes before that row and the existing numbers have to stay as they are.
SelItem kPledgeAlternatives[] = {
    {0, "stavba(y) i pozemek(y)", nullptr, 0},
    {1, "pouze stavba", nullptr, 0},
    {2, "pouze pozemek", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

struct PurposeBit {
    int bit;
    const char* text;
};
// Each row ties a bit number in "Účel úvěru code" to its check box text. The numbers have gaps (3
// is followed by 7), so the bit can't be derived from the row's position. Reordering rows only
// moves the boxes, while changing a number changes what already stored estimates mean.
const PurposeBit kPurposes[] = {
    {1, "Nákup nemovitosti"},
    {2, "Výstavba nemovitosti"},
    {3, "Rekonstrukce nemovitosti"},
    {7, "Vypořádání dědického podílu na nemovitosti"},
    {8, "Vypořádání úvěru na investice nemovitosti"},
    {9, "Vypořádání půjčky na investice do nemovitosti"},
    {10, "Jiné"},
    {11, "Vypořádání SJM na nemovitosti"},
    {12, "Neúčelový"},
    {13, "Úhrada členského podílu"},
    {14, "Úhrada za převod členských práv a povinností"},
};

// A whole number of decimal digits only (at most nine); false otherwise.
bool parseWholeNumber(const std::string& s, long& value)
{
    // Nine digits at most keep the result within a 32-bit long: 999999999 is below 2147483647. The
    // count includes leading zeros, so ten characters are refused even when the number itself is
    // small.
    if (s.empty() || s.size() > 9)
        return false;
    // strtol alone would accept a sign, leading blanks or trailing text; checking each character
    // first refuses "+5", " 5" and "5a".
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    value = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

}  // namespace

// Multiplies the price by the coefficient and brings the result to whole thousands. A price of
// 1234567 with 0.9 gives 1111110.3, scaled to 1111.1103, rounded to 1111 and returned as 1111000.
// An unset price (NaN) counts as zero, but the coefficient is not checked here, so the caller must
// pass a real number, as RefreshValues does.
double QZPledgeValue(double price, double coefficient)
{
    if (std::isnan(price))
        price = 0.0;
    return RoundInt(price * coefficient * 0.001) * 1000.0;
}

// Accepts a number of the form 1 to 999999, slash, 1 to 999. The checks run from left to right and
// stop at the first failure, so the message names one problem only; on success the message is left
// untouched. Leading zeros pass, as in "123456/001".
bool ValidateQZClientNumber(const TKaString& text, TKaString& message)
{
    const std::string s(text.c_str(), text.Length());
    // An empty field is valid: the client number is optional as far as this check goes.
    if (s.empty())
        return true;
    // The split is at the first slash, so a second one ends up in the last part: "12/3/4" leaves
    // "3/4", which fails the digits check there.
    const std::size_t slash = s.find('/');
    if (slash == std::string::npos) {
        message = "Klientské číslo je ve špatném tvaru. Klientské číslo neobsahuje povinný znak lomítko.";
        return false;
    }
    long before = 0, after = 0;
    // An empty part counts as not numeric, so "/5" is refused here. "1000000/1" passes this step
    // and is caught by the range check below.
    if (!parseWholeNumber(s.substr(0, slash), before)) {
        message = "Klientské číslo je ve špatném tvaru. Část před lomítkem musí obsahovat pouze číslice.";
        return false;
    }
    if (before < 1 || before > 999999) {
        message = "Klientské číslo je ve špatném tvaru. Část před lomítkem musí být v intervalu 1 až 999999.";
        return false;
    }
    if (!parseWholeNumber(s.substr(slash + 1), after)) {
        message = "Klientské číslo je ve špatném tvaru. Část za lomítkem musí obsahovat pouze číslice.";
        return false;
    }
    if (after < 1 || after > 999) {
        message = "Klientské číslo je ve špatném tvaru. Část za lomítkem musí být v intervalu 1 až 999.";
        return false;
    }
    return true;
}

TFQZSupervize::TFQZSupervize(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZSupervize");
    SetBounds(0, 0, 940, 840);
    Build();
}

TFQZSupervize::~TFQZSupervize() = default;

// Creates the controls from top to bottom at fixed coordinates that suit the page with the client
// address shown, then attaches the change handlers and stacks the panels. The handlers use panels
// and edits from all over the page, which is why they are attached only once everything exists.
void TFQZSupervize::Build()
{
    using S = TKaSelection;
    // Client and loan.
    KaPanel1 = PagePanel(this, this, "KaPanel1", 0, 0, 940, 34);
    KaCheckBox1 = Make<TKaCheckBox>(this, KaPanel1, "KaCheckBox1", 8, 6, 220, 20);
    KaCheckBox1->SetReference("Klient je objednatel");
    KaCheckBox1->SetCaption("Klient stejný objednatele:");
    PageLabel(this, KaPanel1, "Klientské č.:", 250, 8, 90);
    KaStringEdit1 = PageEdit(this, KaPanel1, "", "Klientské číslo", 340, 6, 120);
    KaStringEdit1->SetName("KaStringEdit1");
    PageLabel(this, KaPanel1, "Výše úvěru:", 490, 8, 90);
    KaDoubleEdit1 = Make<TKaDoubleEdit>(this, KaPanel1, "KaDoubleEdit1", 580, 6, 130, 20);
    KaDoubleEdit1->SetReference("Výše úvěru");
    KaDoubleEdit1->SetDecimalPlaces(0);
    PageLabel(this, KaPanel1, "Kč", 716, 8, 30);

    // Client address.
    KaPanel8 = PagePanel(this, this, "KaPanel8", 0, 34, 940, 84);
    PageLabel(this, KaPanel8, "Klient:", 8, 2, 100)->Font()->SetStyle(TFontStyles() << fsBold);
    struct Field {
        const char* caption;
        const char* item;
        int x, y, lw, w;
    };
    const Field address[] = {
        {"Titul:", "Klient.Titul pred", 8, 22, 50, 60},     {"Jméno:", "Klient.Jmeno", 130, 22, 50, 110},
        {"Příjmení:", "Klient.Prijmeni", 300, 22, 60, 130}, {"Společnost:", "Klient.Spolecnost", 500, 22, 80, 250},
        {"Oslovení:", "Klient.Osloveni", 8, 48, 70, 140},   {"Ulice:", "Klient.Ulice", 230, 48, 45, 150},
        {"č. p.:", "Klient.CP", 435, 48, 40, 50},            {"č. o.:", "Klient.CO", 535, 48, 40, 50},
        {"Město:", "Klient.Mesto", 635, 48, 45, 140},        {"PSČ:", "Klient.PSC", 830, 48, 35, 60},
    };
    // x is where the caption starts and lw its width, so the edit begins at x + lw. "Jméno:"
    // starts at 130, its edit at 180 and ends at 290, just before the next caption at 300. These
    // edits are not kept in members; KaCheckBox1ChangeData finds them again through their parent
    // panel.
    for (const Field& f : address) {
        PageLabel(this, KaPanel8, f.caption, f.x, f.y + 2, f.lw);
        PageEdit(this, KaPanel8, "", f.item, f.x + f.lw, f.y, f.w);
    }

    // Loan.
    KaPanel2 = PagePanel(this, this, "KaPanel2", 0, 118, 940, 214);
    PageLabel(this, KaPanel2, "Typ úvěru:", 8, 6, 100);
    KaSelection1 = Make<TKaSelection>(this, KaPanel2, "KaSelection1", 110, 4, 330, 20);
    KaSelection1->SetReference("Typ úvěru");
    KaSelection1->IntType = S::itBookCode;
    KaSelection1->SetAutoWidth(false);
    // The code book is looked up when the control asks for its parameters, not while the page is
    // being built.
    KaSelection1->OnSetParams = [this](TObject*) { KaSelection1->SetSpecParams(CodeBookTable(cbTypUverSup)); };
    PageLabel(this, KaPanel2, "Účel úvěru:", 8, 32, 100);
    int i = 0;
    // Fills two columns row by row. The fourth purpose (i = 3, bit 7) lands in the right column of
    // the second row, at x 440 and y 52. Eleven entries take six rows, the last at y 140, above
    // the label at 168; an eighth row would run into it.
    for (const PurposeBit& p : kPurposes) {
        PageBitBox(this, KaPanel2, "Účel úvěru code", p.bit, p.text, 110 + (i % 2) * 330, 30 + (i / 2) * 22, 325);
        ++i;
    }
    PageLabel(this, KaPanel2, "Sup. požaduje útvar:", 8, 168, 170)->Font()->SetStyle(TFontStyles() << fsBold);
    KaSelection2 = Make<TKaSelection>(this, KaPanel2, "KaSelection2", 180, 166, 200, 20);
    KaSelection2->SetReference("SP útvar");
    KaSelection2->IntType = S::itBookCode;
    KaSelection2->SetAutoWidth(false);
    // Starts hidden because the free text edit "SP útvar txt" made below occupies the same place,
    // 180, 166.
    KaSelection2->SetVisible(false);
    // BranchTable returns a const table while SetSpecParams takes a plain pointer, hence the cast;
    // the shared table must not be changed through it.
    KaSelection2->OnSetParams = [this](TObject*) {
        KaSelection2->SetSpecParams(const_cast<BookCodeItem*>(BranchTable()));
    };
    PageEdit(this, KaPanel2, "", "SP útvar txt", 180, 166, 300);
    const Field requester[] = {
        {"Titul:", "SP titul", 8, 190, 45, 50},      {"Jméno:", "SP jméno", 110, 190, 50, 110},
        {"Příjmení:", "SP příjmení", 280, 190, 60, 130}, {"Datum:", "SP datum", 480, 190, 50, 90},
        {"Zvláštní požadavky:", "SP poznámka", 630, 190, 130, 170},
    };
    // The requester row is drawn 20 lower than its table says, at y 210, and would not fit in the
    // initial height of 214. With 240 the panel ends at 118 + 240 = 358, where KaPanel3 starts.
    KaPanel2->SetHeight(240);
    for (const Field& f : requester) {
        PageLabel(this, KaPanel2, f.caption, f.x, f.y + 2 + 20, f.lw);
        PageEdit(this, KaPanel2, "", f.item, f.x + f.lw, f.y + 20, f.w);
    }

    // Coefficient and pledge values.
    KaPanel3 = PagePanel(this, this, "KaPanel3", 0, 358, 940, 190);
    KaCheckBox7 = Make<TKaCheckBox>(this, KaPanel3, "KaCheckBox7", 8, 4, 400, 20);
    KaCheckBox7->SetReference("Koeficient automaticky");
    KaCheckBox7->SetCaption("Určit koeficient nemovitosti automaticky");
    PageLabel(this, KaPanel3, "Koeficient nemovitosti:", 8, 30, 160);
    KaDoubleEdit2 = Make<TKaDoubleEdit>(this, KaPanel3, "KaDoubleEdit2", 170, 28, 70, 20);
    KaDoubleEdit2->SetReference("Koeficient nemovitosti");
    KaDoubleEdit2->SetDecimalPlaces(2);
    // With the coefficient held between 0.01 and 1, a typed value can't be zero and can't lift the
    // pledge value above the price, apart from the rounding to thousands.
    KaDoubleEdit2->SetMinValue(0.01);
    KaDoubleEdit2->SetMaxValue(1.0);
    PageLabel(this, KaPanel3, "Zdůvodnění:", 260, 30, 90);
    PageEdit(this, KaPanel3, "", "Zdůvodnění koeficientu", 350, 28, 580);
    PageLabel(this, KaPanel3, "Číslo supervize:", 8, 56, 160);
    PageEdit(this, KaPanel3, "", "Číslo supervize", 170, 54, 150);
    PageLabel(this, KaPanel3, "Zástavní hodnota se vztahuje:", 340, 56, 200);
    KaSelection3 = Make<TKaSelection>(this, KaPanel3, "KaSelection3", 545, 54, 220, 20);
    KaSelection3->SetReference("Zástavní hodnota alt");
    KaSelection3->IntType = S::itByte;
    KaSelection3->SetAutoWidth(false);
    KaSelection3->SetParams(kPledgeAlternatives);
    const char* rows[3] = {"stávající:", "budoucí:", "bud. minimální:"};
    for (int col = 0; col < 2; ++col) {
        const int x = col == 0 ? 8 : 470;
        PageLabel(this, KaPanel3, col == 0 ? "Zástavní hodnota:" : "Obvyklá cena:", x, 84, 150)
            ->Font()->SetStyle(TFontStyles() << fsBold);
        if (col == 1)
            PageLabel(this, KaPanel3, "*", x + 118, 84, 10);
        VariantHeads[col] = PageLabel(this, KaPanel3, "varianta:", x + 280, 84, 120);
        VariantHeads[col]->SetVisible(false);
        for (int r = 0; r < 3; ++r) {
            RowLabels[col][r] = PageLabel(this, KaPanel3, rows[r], x, 106 + r * 24, 110);
            // A reference to the member array itself, so the same loop fills PledgeValue for the
            // left column and UsualPrice for the right. Both are indexed by row and then variant
            // (0 main, 1 variant), unlike RowLabels, which takes the column first.
            TKaLabel* (&values)[3][2] = col == 0 ? PledgeValue : UsualPrice;
            values[r][0] = PageLabel(this, KaPanel3, "", x + 115, 106 + r * 24, 150);
            values[r][0]->SetAlignment(almRight);
            values[r][1] = PageLabel(this, KaPanel3, "", x + 280, 106 + r * 24, 150);
            values[r][1]->SetAlignment(almRight);
        }
    }

    // Notes.
    KaPanel5 = PagePanel(this, this, "KaPanel5", 0, 548, 940, 196);
    PageLabel(this, KaPanel5, "Přílohy:", 8, 4, 200);
    KaRichText1 = Make<TKaRichText>(this, KaPanel5, "KaRichText1", 8, 24, 920, 70);
    KaRichText1->SetReference("Přílohy");
    PageLabel(this, KaPanel5, "Poznámky - doporučení:", 8, 100, 200);
    KaRichText2 = Make<TKaRichText>(this, KaPanel5, "KaRichText2", 8, 120, 920, 70);
    KaRichText2->SetReference("Poznámky");
    for (TKaRichText* r : {KaRichText1, KaRichText2})
        r->OnGetContext = [](TObject*, unsigned short& context) { context = 503; };

    // Approval.
    KaPanel4 = PagePanel(this, this, "KaPanel4", 0, 744, 940, 90);
    PageLabel(this, KaPanel4, "Schválení supervize", 8, 2, 300)->Font()->SetStyle(TFontStyles() << fsBold);
    auto* approval = Make<TKaGroupBox>(this, KaPanel4, "KaGroupBox1", 8, 20, 440, 60);
    approval->SetReference("Supervizi schválí");
    approval->SetHideBorder(true);
    const char* approvals[] = {"Supervizi provedl a schválí zpracovatel", "Supervizi zaslat  ke schválení"};
    // Index follows the order of the texts, 0 for approval by the author and 1 for sending it on,
    // so swapping them would swap the meaning of the choice.
    for (int a = 0; a < 2; ++a) {
        auto* b = Make<TKaRadioButton>(this, approval, "", 4, 4 + 26 * a, 420, 20);
        b->Index = a;
        b->SetCaption(approvals[a]);
    }
    PageLabel(this, KaPanel4, "Technik banky:", 470, 50, 110);
    KaSelection4 = Make<TKaSelection>(this, KaPanel4, "KaSelection4", 580, 48, 300, 20);
    KaSelection4->SetReference("Supervizi schválí ID");
    KaSelection4->IntType = S::itBookCode;
    KaSelection4->SetAutoWidth(false);
    KaSelection4->OnSetParams = [this](TObject*) {
        KaSelection4->SetSpecParams(const_cast<BookCodeItem*>(EstimatorsTable()));
    };

    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
    KaCheckBox7->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox7ChangeData(s, v, l); };
    // A typed coefficient changes the pledge values shown as well.
    KaDoubleEdit2->OnChangeData = [this](TObject*, double, bool FromLoaded) {
        if (!FromLoaded)
            RefreshValues();
    };
    KaSelection2->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection2ChangeData(s, v, l); };
    KaStringEdit1->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& r) {
        r = ValidateQZClientNumber(v, m);
    };
    Stack();
}

// A review set on the page explicitly wins; otherwise it is looked up through the owner document.
// The result can be null, which Estimate passes on.
TKaReview* TFQZSupervize::Review() const
{
    return FReview ? FReview : FindOwnerDocument<TKaReview>(const_cast<TFQZSupervize*>(this));
}

// The whole estimate, from which prices are read by full path such as "Rekapitulace.…", in
// contrast to DataObject, which KaSelection2ChangeData uses for the supervision's own items.
TKaDataObject* TFQZSupervize::Estimate() const
{
    TKaReview* review = Review();
    return review ? review->GetReviewData() : nullptr;
}

void TFQZSupervize::KaCheckBox1ChangeData(TObject*, bool Value, bool)
{
    // The client is the orderer: the client's own address is not asked for
    // (the outputs take the orderer's), and the panels below close up.
    // Unticked, the address comes back right below the client panel, read
    // afresh.
    KaPanel8->SetVisible(!Value);
    Stack();
    if (Value)
        return;
    // The address edits are picked out by type and parent among the components this frame owns. An
    // edit added to KaPanel8 is therefore reread without a change here, provided the frame is its
    // owner.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* e = dynamic_cast<TKaStringEdit*>(Components(i)); e && e->Parent() == KaPanel8)
            e->GetData();
}

// Closes up the panels in the order listed, which is the order on screen, and fits the page height
// to them. In the full layout the last panel ends at 744 + 90 = 834, and the 6 added gives the 840
// set in the constructor.
void TFQZSupervize::Stack()
{
    SetHeight(qzpage::StackPanels({KaPanel1, KaPanel8, KaPanel2, KaPanel3, KaPanel5, KaPanel4}) + 6);
}

void TFQZSupervize::KaCheckBox7ChangeData(TObject*, bool Value, bool FromLoaded)
{
    // The estimate computes the coefficient while the box is ticked (the
    // edit's computation); the page shows it.
    KaDoubleEdit2->SetEnabled(!Value);
    if (FromLoaded || !Value)
        return;
    // A class taken from a population the lexicon does not know is no class
    // at all: the valuer who asks for the coefficient is told.
    const TKaString unknownPopulation = QZSupervisionPopulationWarning(Review());
    if (!unknownPopulation.IsEmpty())
        KaMessageBox(unknownPopulation, "Upozornění", KaBox::Ok | KaBox::IconWarning);
}

// The bound fields come first, then the money labels, which hold plain text and would otherwise
// keep the figures from before the computation.
void TFQZSupervize::ShowComputed()
{
    ShowComputedFields(this);
    RefreshValues();
}

// Copies the P1 text of the chosen branch into "SP útvar P1". The code is read from the data
// object and not from the event's argument, so the choice has to be stored before this runs.
// Loading is skipped so that opening an estimate does not write to it. With no matching entry or
// an empty P1, the earlier text stays.
void TFQZSupervize::KaSelection2ChangeData(TObject*, std::int32_t, bool FromLoaded)
{
    TKaDataObject* supervision = DataObject();
    if (FromLoaded || !supervision)
        return;
    const BookCodeItem* entry = FindBookCodeEntry(supervision->GetBookCode("SP útvar"), BranchTable());
    if (entry && entry->P1 && *entry->P1)
        SetStringIfDiffers(supervision, "SP útvar P1", entry->P1);
}

// Recomputes the whole table of pledge values and usual prices and decides which rows and variant
// cells are visible. It only reads the estimate, so it can be called repeatedly, and without an
// estimate it leaves the labels as they are.
void TFQZSupervize::RefreshValues()
{
    TKaDataObject* estimate = Estimate();
    if (!estimate)
        return;
    double k = estimate->GetDouble("Supervize.Koeficient nemovitosti");
    // Without a coefficient the pledge value is simply the price in whole thousands.
    if (std::isnan(k))
        k = 1.0;
    const auto price = [&](const char* item) {
        const double p = estimate->GetDouble((std::string("Rekapitulace.") + item).c_str());
        return std::isnan(p) ? 0.0 : p;
    };
    // Fills one cell in both columns from the same price: 2500400 with a coefficient of 0.85 shows
    // 2125000 as the pledge value and 2500400 as the usual price. A hidden cell keeps its old
    // caption, which is rewritten when the cell is shown again.
    const auto show = [&](int row, int col, const char* item, bool shown) {
        PledgeValue[row][col]->SetVisible(shown);
        UsualPrice[row][col]->SetVisible(shown);
        if (!shown)
            return;
        const double p = price(item);
        PledgeValue[row][col]->SetCaption(CzechMoneyText(QZPledgeValue(p, k)));
        UsualPrice[row][col]->SetCaption(CzechMoneyText(RoundHundredths(p)));
    };
    const bool variantNow = estimate->GetBool("Rekapitulace.Is varianta stávající");
    const bool future = HasFutureState(estimate);
    // A future variant counts only while there is a future state, so a flag left ticked does not
    // bring up a cell in a hidden row. The minimal price depends on its own flag alone.
    const bool variantFuture = future && estimate->GetBool("Rekapitulace.Is varianta budoucí");
    const bool minimal = estimate->GetBool("Rekapitulace.Is varianta minimální");
    for (TKaLabel* h : VariantHeads)
        h->SetVisible(variantNow || variantFuture);
    show(0, 0, "Obvyklá cena stávající", true);
    show(0, 1, "Varianta cena stávající", variantNow);
    show(1, 0, "Obvyklá cena budoucí", future);
    show(1, 1, "Varianta cena budoucí", variantFuture);
    show(2, 0, "Minimální cena budoucí", minimal);
    // The minimal price has no variant, so this cell stays hidden and its empty item name is never
    // read.
    show(2, 1, "", false);
    for (int col = 0; col < 2; ++col) {
        RowLabels[col][1]->SetVisible(future);
        RowLabels[col][2]->SetVisible(minimal);
    }
}

// Creates the page, gives it the parent if it has none yet, and fills the money labels last, since
// Build leaves them blank.
TFrame* CreateQZSupervizePage(TComponent* Owner, TWinControl* Parent)
{
    auto* page = CreateComponent<TFQZSupervize>(Owner);
    if (!page->Parent())
        page->SetParent(Parent);
    page->RefreshValues();
    return page;
}
