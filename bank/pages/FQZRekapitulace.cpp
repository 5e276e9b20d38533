/*
 * Builds the recapitulation page of a bank estimate and arranges it for the kind of estimate
 * shown: the value panels, the usual price with its variants, the building costs, the purchase
 * documents and the price indicators. The constructor creates the controls once, ties them to the
 * estimate by item names and collects those that hide together in lists such as FFutureControls
 * and FCostControls. UpdateFrame then chooses the panels and writes their sequence to FOrder,
 * ShowVariant fits the optional blocks to their check boxes, and Layout stacks the result. The
 * lists must therefore be filled before ShowVariant runs, and FOrder before Layout can place a
 * panel.
 */
#include "bank/pages/FQZRekapitulace.h"

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Validate.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/PriceIndicators.h"
#include "bank/pages/FCenoveUkazatele.h"
#include "bank/pages/QZPageControls.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"

using qzpage::AddColumns;
using qzpage::Amount;
using qzpage::Double;
using qzpage::Heading;
using qzpage::Label;
using qzpage::ReviewOf;
using qzpage::SetDouble;
using qzpage::ShownOf;
using qzpage::StackPanels;
using qzpage::StringField;
using kacontrols::Make;

namespace {

constexpr int kRekapitulaceWidth = 760;
constexpr int kRekapitulaceRow = 26;
// A 110 pixel field at 330 ends at 440, its "Kč" takes 444 to 468, and the future column begins at
// 480. Widening the field or moving one column has to keep this spacing.
constexpr int kNow = 330;     // the current state's column
constexpr int kFuture = 480;  // the future state's column

// The SEL_END row closes the table, so new choices go before it. The tables stand at namespace
// scope because the OnSetParams handlers use them long after the page is built.
SelItem kObchodovatelnost[] = {{0, "výborně", nullptr, 0}, {1, "dobře", nullptr, 0}, {2, "obtížně", nullptr, 0},
                              {SEL_END, nullptr, nullptr, 0}};
SelItem kTypNakladu[] = {{0, "celkové", nullptr, 0}, {1, "na dokončení", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};

}  // namespace

TFQZRekapitulace::TFQZRekapitulace(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZRekapitulace");
    Hint = "Rekapitulace";
    // The height of 1600 is provisional; Layout replaces it at the end of the constructor.
    SetBounds(0, 0, kRekapitulaceWidth, 1600);
    BuildValuePanels();
    BuildUsualPrice();
    BuildCosts();
    BuildDocuments();
    FCenoveUkazatele1 = new TFCenoveUkazatele(this);
    FCenoveUkazatele1->SetParent(this);
    FCenoveUkazatele1->SetLeft(0);
    // The Build methods put no panel into FOrder, so this call does not yet arrange them; the real
    // order comes with the first UpdateFrame.
    Layout();
}

// A review set in FReview wins over the one found from the page's place. The answer may be null,
// which UpdateFrame allows for.
TKaReview* TFQZRekapitulace::Review() { return FReview ? FReview : ReviewOf(this); }

namespace {

// Hands both fields of a row back, so that BuildValuePanels can keep those it needs in members;
// for the other rows the result is dropped.
struct ValueRow {
    TKaDoubleEdit* Now;
    TKaDoubleEdit* Future;
};

}  // namespace

// One row of a value panel: its caption, the current and the future field,
// each followed by "Kč"; the future ones join the controls the state shows.
static ValueRow AddValueRow(TFQZRekapitulace* page, std::vector<TControl*>& future, TKaPanel* panel, int& y,
                            const char* name, const char* caption, const char* item, bool readOnly)
{
    // The names of the helper controls grow from the row's base name: "KaDoubleEdit1" gives
    // KaDoubleEdit1L, KaDoubleEdit1K, KaDoubleEdit1B and KaDoubleEdit1BK. The page owns them all,
    // so each row needs a base name of its own.
    Label(page, panel, (AnsiString(name) + "L").c_str(), caption, 8, y + 2, 300);
    ValueRow r;
    r.Now = Amount(page, panel, name, item, kNow, y, 110, 0, readOnly);
    Label(page, panel, (AnsiString(name) + "K").c_str(), "Kč", kNow + 114, y + 2, 24);
    // The future value is bound to the same item name with " budoucí" appended: "VH stavby" pairs
    // with "VH stavby budoucí". Renaming an item in the estimate must keep the pair together.
    r.Future = Amount(page, panel, (AnsiString(name) + "B").c_str(), (AnsiString(item) + " budoucí").c_str(), kFuture,
                      y, 110, 0, readOnly);
    TKaLabel* kc = Label(page, panel, (AnsiString(name) + "BK").c_str(), "Kč", kFuture + 114, y + 2, 24);
    // The field and its "Kč" are both listed, otherwise a lone currency label would stay behind
    // when UpdateFrame hides the future column.
    future.push_back(r.Future);
    future.push_back(kc);
    // y belongs to the caller and moves on by one row: the first row of a panel stands at 24, the
    // second at 50.
    y += kRekapitulaceRow;
    return r;
}

// Starts a value panel with its two column headings and resets y to 24, just below them. The
// height of 40 is provisional: the caller adds the rows and then sets the height from the y they
// leave. Only the future heading joins the list, so the current one stays in both states.
static TKaPanel* ValuePanel(TFQZRekapitulace* page, std::vector<TControl*>& future, const char* name, int& y)
{
    TKaPanel* p = qzpage::Panel(page, page, name, 0, 0, kRekapitulaceWidth, 40);
    Label(page, p, (AnsiString(name) + "H1").c_str(), "stávající stav", kNow, 4, 140);
    future.push_back(Label(page, p, (AnsiString(name) + "H2").c_str(), "budoucí stav", kFuture, 4, 140));
    y = 24;
    return p;
}

void TFQZRekapitulace::BuildValuePanels()
{
    // One y serves the panels in turn, so each panel's height must be set before the next
    // ValuePanel call resets it.
    int y = 0;
    KaPanel1 = ValuePanel(this, FFutureControls, "KaPanel1", y);
    const ValueRow vh = AddValueRow(this, FFutureControls, KaPanel1, y, "KaDoubleEdit1", "Věcná hodnota:",
                                    "Věcná hodnota", true);
    KaDoubleEditVH = vh.Now;
    KaDoubleEditVHB = vh.Future;
    AddValueRow(this, FFutureControls, KaPanel1, y, "KaDoubleEdit2", "Věcná hodnota hlavní stavby:", "VH stavby", true);
    const ValueRow ost = AddValueRow(this, FFutureControls, KaPanel1, y, "KaDoubleEdit8",
                                     "Věcná hodnota ostatních staveb:", "VH ostatní", true);
    KaDoubleEdit8 = ost.Now;
    KaDoubleEdit17 = ost.Future;
    AddValueRow(this, FFutureControls, KaPanel1, y, "KaDoubleEdit3", "Věcná hodnota pozemků:", "VH pozemku", true);
    AddValueRow(this, FFutureControls, KaPanel1, y, "KaDoubleEdit4", "Reprodukční hodnota hlavní stavby:",
                "Reprodukční hodnota", true);
    const ValueRow repr = AddValueRow(this, FFutureControls, KaPanel1, y, "KaDoubleEdit6",
                                      "Reprodukční hodnota ostat. staveb:", "Reprodukční hodnota ostatní", true);
    KaDoubleEditReprOst = repr.Now;
    KaDoubleEditReprOstB = repr.Future;
    // Six rows from 24 leave y at 24 + 6 * 26 = 180, which makes the panel 186 high.
    KaPanel1->SetHeight(y + 6);

    // Shows the same "VH pozemku" item as a row of KaPanel1, under other control names.
    // UpdateFrame shows one panel or the other, not both.
    KaPanel17 = ValuePanel(this, FFutureControls, "KaPanel17", y);
    AddValueRow(this, FFutureControls, KaPanel17, y, "KaDoubleEdit9", "Věcná hodnota pozemků:", "VH pozemku", true);
    KaPanel17->SetHeight(y + 6);
    KaPanel18 = ValuePanel(this, FFutureControls, "KaPanel18", y);
    AddValueRow(this, FFutureControls, KaPanel18, y, "KaDoubleEdit10", "Porovnávací hodnota jednotky:", "VH stavby",
                true);
    KaPanel18->SetHeight(y + 6);
    KaPanel19 = ValuePanel(this, FFutureControls, "KaPanel19", y);
    // The only value row built with readOnly false: here the value of the other buildings is typed
    // in, while KaPanel1 shows the same item read-only.
    const ValueRow ost2 = AddValueRow(this, FFutureControls, KaPanel19, y, "KaDoubleEdit11",
                                      "Věcná hodnota ostatních staveb:", "VH ostatní", false);
    KaDoubleEdit8b = ost2.Now;
    KaDoubleEdit17b = ost2.Future;
    KaPanel19->SetHeight(y + 6);
    KaPanel2 = ValuePanel(this, FFutureControls, "KaPanel2", y);
    AddValueRow(this, FFutureControls, KaPanel2, y, "KaDoubleEdit12", "Výnosová hodnota:", "Výnosová hodnota", true);
    KaPanel2->SetHeight(y + 6);
    KaPanel21 = ValuePanel(this, FFutureControls, "KaPanel21", y);
    AddValueRow(this, FFutureControls, KaPanel21, y, "KaDoubleEdit13", "Porovnávací hodnota:", "Porovnávací hodnota",
                true);
    // The comparison's value is taken here rounded to thousands (its page
    // shows it in crowns): said where it happens.
    Label(this, KaPanel21, "KaDoubleEdit13R", "Porovnávací hodnota je zaokrouhlena na celé tisíce Kč.", 8, y + 2, 400);
    // Makes room for the note as if it were a row: the value row leaves y at 50, the note stands
    // at 52, and the panel ends up 82 high.
    y += kRekapitulaceRow;
    KaPanel21->SetHeight(y + 6);

}

namespace {

// A usual-price row: caption, amount, "Kč", "poznámka:" and the note.
std::vector<TControl*> PriceRow(TFQZRekapitulace* page, TWinControl* parent, const char* name, const char* caption,
                                const char* item, const char* note, int y, TKaDoubleEdit** edit)
{
    // The controls are collected so that the caller can hide the whole row at once.
    // BuildUsualPrice keeps the lists of the variant rows and drops those of the main prices,
    // which have no check box of their own.
    std::vector<TControl*> row;
    row.push_back(Label(page, parent, (AnsiString(name) + "L").c_str(), caption, 8, y + 2, 230));
    TKaDoubleEdit* e = Amount(page, parent, name, item, 240, y, 110);
    e->OnValidate = [](TObject*, double v, TKaString& m, bool& r) { r = KaValidate::ValidatePositiveDouble(v, m); };
    row.push_back(e);
    row.push_back(Label(page, parent, (AnsiString(name) + "K").c_str(), "Kč", 354, y + 2, 24));
    row.push_back(Label(page, parent, (AnsiString(name) + "P").c_str(), "poznámka:", 384, y + 2, 70));
    row.push_back(StringField(page, parent, (AnsiString(name) + "N").c_str(), note, 456, y, 270));
    // Optional: the variant rows pass nullptr, as the page reaches them through their control
    // lists alone.
    if (edit)
        *edit = e;
    return row;
}

}  // namespace

void TFQZRekapitulace::BuildUsualPrice()
{
    KaPanel4 = qzpage::Panel(this, this, "KaPanel4", 0, 0, kRekapitulaceWidth, 300);
    Heading(this, KaPanel4, "KaLabel40", "Stanovení obvyklé ceny:", 8, 4, 400);
    Label(this, KaPanel4, "KaLabel41", "Zdůvodnění obvyklé ceny (včetně komentáře ke kupní ceně):", 8, 26, 600);
    KaRichText1 = Make<TKaRichText>(this, KaPanel4, "KaRichText1", 8, 46, kRekapitulaceWidth - 16, 110);
    KaRichText1->SetReference("Zdůvodnění obvyklé ceny");
    KaRichText1->OnGetContext = [](TObject*, unsigned short& context) { context = 503; };
    int y = 164;
    // The row result is not kept, only the edit itself, through the last argument.
    PriceRow(this, KaPanel4, "KaDoubleEdit5", "Obvyklá cena stávající:", "Obvyklá cena stávající",
             "Poznámka stávající", y, &KaDoubleEdit5);
    y += kRekapitulaceRow;
    Label(this, KaPanel4, "KaLabel42", "Nemovitosti jsou obchodovatelné:", 8, y + 2, 230);
    auto* trade = Make<TKaSelection>(this, KaPanel4, "KaSelection1", 240, y, 110, 21);
    trade->SetReference("Obchodovatelnost");
    trade->OnSetParams = [trade](TObject*) { trade->SetParams(kObchodovatelnost); };
    StringField(this, KaPanel4, "KaStringEdit2", "Obchodovatelnost popis", 384, y, 342);
    y += kRekapitulaceRow;
    KaCheckBox2 = qzpage::Check(this, KaPanel4, "KaCheckBox2", "Is varianta stávající", "použít variantu obvyklé ceny stávající",
                        8, y, 400);
    y += kRekapitulaceRow;
    FVariantNow = PriceRow(this, KaPanel4, "KaDoubleEdit6v", "Obvyklá cena stávající - varianta:",
                           "Varianta cena stávající", "Poznámka stávající varianta", y, nullptr);
    // y still points at the variant row here, so this is the panel's height without it: 242 + 4 =
    // 246. ShowVariant adds one row of 26 when the box is ticked and gets 272, the same as the
    // full height set on the next line.
    FUsualPriceHeight = y + 4;
    KaPanel4->SetHeight(y + kRekapitulaceRow + 4);

    KaPanel12 = qzpage::Panel(this, this, "KaPanel12", 0, 0, kRekapitulaceWidth, kRekapitulaceRow + 8);
    PriceRow(this, KaPanel12, "KaDoubleEdit14", "Obvyklá cena budoucí:", "Obvyklá cena budoucí", "Poznámka budoucí", 4,
             &KaDoubleEdit14);
    // Two rows, the check box and the price it governs: 2 * 26 + 8 = 60. ShowVariant shrinks this
    // to 34 when the box is not ticked, and the same holds for KaPanel11.
    KaPanel10 = qzpage::Panel(this, this, "KaPanel10", 0, 0, kRekapitulaceWidth, 2 * kRekapitulaceRow + 8);
    KaCheckBox3 = qzpage::Check(this, KaPanel10, "KaCheckBox3", "Is varianta budoucí", "použít variantu obvyklé ceny budoucí", 8,
                        4, 400);
    FVariantFuture = PriceRow(this, KaPanel10, "KaDoubleEdit15", "Obvyklá cena budoucí - varianta:",
                              "Varianta cena budoucí", "Poznámka budoucí varianta", 4 + kRekapitulaceRow, nullptr);
    KaPanel11 = qzpage::Panel(this, this, "KaPanel11", 0, 0, kRekapitulaceWidth, 2 * kRekapitulaceRow + 8);
    KaCheckBox4 = qzpage::Check(this, KaPanel11, "KaCheckBox4", "Is varianta minimální", "použít budoucí cenu obvyklou - minimální",
                        8, 4, 400);
    FVariantMin = PriceRow(this, KaPanel11, "KaDoubleEdit16", "Obvyklá cena budoucí - minimální:",
                           "Minimální cena budoucí", "Poznámka budoucí minimální", 4 + kRekapitulaceRow, nullptr);

    // Connected after the panels and row lists exist, because ShowVariant uses them. The handlers
    // ignore the event's values, as ShowVariant reads the state from the box itself.
    KaCheckBox2->OnChangeData = [this](TObject*, bool, bool) { ShowVariant(KaCheckBox2, {}); };
    KaCheckBox3->OnChangeData = [this](TObject*, bool, bool) { ShowVariant(KaCheckBox3, {}); };
    KaCheckBox4->OnChangeData = [this](TObject*, bool, bool) { ShowVariant(KaCheckBox4, {}); };
}

void TFQZRekapitulace::BuildCosts()
{
    // Five rows, the check box line and four below it: 5 * 26 + 10 = 140. ShowVariant repeats this
    // formula, so a row added here has to be counted there too.
    KaPanel14 = qzpage::Panel(this, this, "KaPanel14", 0, 0, kRekapitulaceWidth, 5 * kRekapitulaceRow + 10);
    KaCheckBox5 = qzpage::Check(this, KaPanel14, "KaCheckBox5", "Posouzení nákladů", "Posouzení nákladů stavby", 8, 4, 300);
    int y = 4 + kRekapitulaceRow;
    // Registers a control in FCostControls on its way, so that the check box can hide it.
    // KaCheckBox5 is left out on purpose of the list's use: once hidden, it could not be ticked
    // again.
    auto add = [this](TControl* c) {
        FCostControls.push_back(c);
        return c;
    };
    add(Label(this, KaPanel14, "KaLabel50", "Náklady:", 8, y + 2, 120));
    auto* kind = Make<TKaSelection>(this, KaPanel14, "KaSelection2", 130, y, 120, 21);
    kind->SetReference("Typ nákladů");
    kind->OnSetParams = [kind](TObject*) { kind->SetParams(kTypNakladu); };
    add(kind);
    add(Label(this, KaPanel14, "KaLabel51", "Stavba prováděná:", 270, y + 2, 120));
    add(qzpage::RadioRow(this, KaPanel14, "KaGroupBox1", "Typ provádění stavby", 390, y,
                 {{1, "na klíč", 90}, {2, "subdodavatelsky", 130}, {3, "svépomocí", 100}}));
    y += kRekapitulaceRow;
    add(Label(this, KaPanel14, "KaLabel52", "Dle dokladu ze dne:", 8, y + 2, 120));
    KaStringEdit9 = StringField(this, KaPanel14, "KaStringEdit9", "Doklad ze dne", 130, y, 120);
    KaStringEdit9->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& r) {
        // An empty text passes; any other must be a date.
        const char* failure = KaValidate::ValidateAndConvertStrToDate(nullptr, v);
        // Both a null and an empty failure text mean that the entry is valid; m is written only on
        // a failure. The null first argument of the check says that the converted date is not
        // wanted here.
        r = !failure || !*failure;
        if (!r)
            m = failure;
    };
    add(KaStringEdit9);
    add(Label(this, KaPanel14, "KaLabel53", "Ve výši:", 270, y + 2, 120));
    TKaDoubleEdit* amount = Amount(this, KaPanel14, "KaDoubleEdit18", "Doklad ve výši", 390, y, 110);
    amount->OnValidate = [](TObject*, double v, TKaString& m, bool& r) { r = KaValidate::ValidatePositiveDouble(v, m); };
    add(amount);
    add(Label(this, KaPanel14, "KaLabel54", "Kč", 504, y + 2, 24));
    y += kRekapitulaceRow;
    add(Label(this, KaPanel14, "KaLabel55", "Jsou:", 8, y + 2, 120));
    add(qzpage::RadioRow(this, KaPanel14, "KaGroupBox2", "Reálnost nákladů", 130, y,
                 {{1, "reálné", 90}, {2, "podhodnocené", 120}, {3, "nadhodnocené", 120}}));
    y += kRekapitulaceRow;
    add(Label(this, KaPanel14, "KaLabel56", "pozn.:", 8, y + 2, 120));
    add(StringField(this, KaPanel14, "KaStringEdit10", "Poznámky k nákladům", 130, y, 610));
    KaCheckBox5->OnChangeData = [this](TObject*, bool, bool) { ShowVariant(KaCheckBox5, {}); };
}

void TFQZRekapitulace::BuildDocuments()
{
    KaPanel15 = qzpage::Panel(this, this, "KaPanel15", 0, 0, kRekapitulaceWidth, 250);
    KaCheckBox6 = qzpage::Check(this, KaPanel15, "KaCheckBox6", "Nabývací ceny", "Nabývací ceny", 8, 4, 300);
    KaSheet1 = Make<TKaSheet>(this, KaPanel15, "KaSheet1", 8, 28, kRekapitulaceWidth - 16, 130);
    KaSheet1->SetReference("Nabývací doklady");
    AddColumns(KaSheet1, {
        {"  Druh dokladu", "Druh dokladu code", gctSelection, 190, taLeftJustify},
        {"  Převodce, zhotovitel", "Převodce", gctEdit, 180, taLeftJustify},
        {"  Ze dne", "Datum", gctEdit, 100, taLeftJustify},
        {"  Nabývací cena", "Cena", gctEdit, 100, taRightJustify},
        {"Poznámka", "Poznámka", gctEdit, 150, taLeftJustify},
    });
    // Columns count from zero, so 3 is "Nabývací cena". Inserting or reordering columns above must
    // move this index along.
    KaSheet1->Columns()->GetItem(3)->AllowedNaN = true;
    // The handler does not look at the column, which is enough while "Druh dokladu" is the one
    // selection column. It offers the same code book as KaSelectionKC below, so a document's kind
    // and the sent kind come from one table.
    KaSheet1->OnSelectionSetSpecParams = [](TObject*, int, int, const AnsiString&, BookCodeItem*& table) {
        table = CodeBookTable(cbKupniCenaN);
    };
    // A document inserted or deleted is an edit: the estimate chooses the
    // sent purchase values again.
    KaSheet1->OnLineInserted = [this](TObject*, TKaDataObject*, TKaDataObject*, int) { NotifyEdit(KaSheet1); };
    KaSheet1->OnLineDeleted = [this](TObject*, int, TKaDataObject*) { NotifyEdit(KaSheet1); };
    // Makes the cells editable whatever their row or column.
    KaSheet1->OnEditControlEnable = [](TObject*, int, int, const AnsiString&, int& enabled) { enabled = ecEditable; };

    // A child of KaPanel15, so it moves and disappears with the documents panel; its top is set
    // again by ShowVariant when KaCheckBox6 is applied.
    KaPanel20 = qzpage::Panel(this, KaPanel15, "KaPanel20", 0, 162, kRekapitulaceWidth, 84);
    KaCheckBox8 = qzpage::Check(this, KaPanel20, "KaCheckBox8", "IsKupniCenaMan",
                        "Stanovit odesílané hodnoty na Vuvivir manuálně", 8, 4, 500);
    Label(this, KaPanel20, "KaLabel60", "Druh dokladu:", 8, 32, 100);
    KaSelectionKC = Make<TKaSelection>(this, KaPanel20, "KaSelection3", 110, 30, 300, 21);
    KaSelectionKC->SetReference("KCDruhDokladu");
    KaSelectionKC->IntType = TKaSelection::itBookCode;
    // The code book is given when the control asks for its choices, not while the page is being
    // built.
    KaSelectionKC->OnSetParams = [this](TObject*) { KaSelectionKC->SetSpecParams(CodeBookTable(cbKupniCenaN)); };
    Label(this, KaPanel20, "KaLabel61", "ze dne:", 8, 58, 100);
    KaStringEditKCDatum = StringField(this, KaPanel20, "KaStringEdit11", "KCDatum", 110, 56, 100);
    Label(this, KaPanel20, "KaLabel62", "kupní cena:", 240, 58, 90);
    KaDoubleEditKCCena = Amount(this, KaPanel20, "KaDoubleEdit19", "KCCena", 330, 56, 110);
    Label(this, KaPanel20, "KaLabel63", "Kč", 444, 58, 24);
    KaCheckBox6->OnChangeData = [this](TObject*, bool, bool) { ShowVariant(KaCheckBox6, {}); };
    // Unlike the other boxes, this one hides nothing: it only enables or disables the three sent
    // values, so no new layout is needed.
    KaCheckBox8->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox8ChangeData(s, v, l); };
}

// Brings one optional block in line with its check box: shows or hides its controls, fits the
// height of its panel and stacks the page again. The boxes are not in the lists they govern, so
// they stay in view to be ticked again. Calling it repeatedly with the same state gives the same
// result, which UpdateFrame relies on.
void TFQZRekapitulace::ShowVariant(TKaCheckBox* box, std::initializer_list<TControl*>)
{
    const bool on = box->GetChecked();
    // Stays null for KaCheckBox6, whose sheet and panel are handled separately at the end.
    const std::vector<TControl*>* controls = nullptr;
    if (box == KaCheckBox2)
        controls = &FVariantNow;
    else if (box == KaCheckBox3)
        controls = &FVariantFuture;
    else if (box == KaCheckBox4)
        controls = &FVariantMin;
    else if (box == KaCheckBox5)
        controls = &FCostControls;
    if (controls)
        for (TControl* c : *controls)
            c->SetVisible(on);
    // A hidden block gives its room to the panels below.
    if (box == KaCheckBox2)
        KaPanel4->SetHeight(FUsualPriceHeight + (on ? kRekapitulaceRow : 0));
    else if (box == KaCheckBox3)
        KaPanel10->SetHeight((on ? 2 : 1) * kRekapitulaceRow + 8);
    else if (box == KaCheckBox4)
        KaPanel11->SetHeight((on ? 2 : 1) * kRekapitulaceRow + 8);
    else if (box == KaCheckBox5)
        KaPanel14->SetHeight(on ? 5 * kRekapitulaceRow + 10 : kRekapitulaceRow + 8);
    // KaCheckBox6 is left out because its panel has not got its new height yet; its own branch
    // calls Layout once that is set.
    if (box != KaCheckBox6)
        Layout();
    if (box == KaCheckBox6) {
        KaSheet1->SetVisible(on);
        KaPanel20->SetVisible(on);
        // Placed by the sheet's current bottom edge, and before the next line, which computes the
        // panel's height from this top. With the sheet as built, the top is 28 + 130 + 3 = 161 and
        // the height 161 + 84 + 1 = 246.
        KaPanel20->SetTop(KaSheet1->Top() + KaSheet1->Height() + 3);
        // Unticked, 28 pixels remain, just the strip with the check box above the sheet.
        KaPanel15->SetHeight(on ? KaPanel20->Top() + KaPanel20->Height() + 1 : 28);
        Layout();
    }
}

// Sets the page up for the estimate given by C and B. Visibility, the panel order, the indicators'
// mode and the check box blocks are all derived again, so it can be called whenever these change.
// FOrder has to be complete before the ShowVariant calls, because each of them ends in Layout.
void TFQZRekapitulace::UpdateFrame(int C, int B)
{
    FC = C;
    FB = B;
    // Integer division groups the codes by tens: 131 and 139 both give 13, while 101 gives 10.
    const int g = C / 10;
    const bool current = Current();
    // Hides the future column inside the value panels; the panels that hold nothing but future
    // prices are hidden whole in the next loop.
    for (TControl* c : FFutureControls)
        c->SetVisible(!current);
    for (TKaPanel* p : {KaPanel12, KaPanel10, KaPanel11})
        p->SetVisible(!current);
    // These fields of the other buildings accept input only when the estimate has a future state.
    for (TKaDoubleEdit* e : {KaDoubleEdit8, KaDoubleEdit17, KaDoubleEditReprOst, KaDoubleEditReprOstB})
        e->SetEnabled(!current);
    // Rebuilt from nothing at each call; without clearing, a second call would list the panels
    // twice.
    FOrder.clear();
    KaPanel18->SetVisible(false);
    // For 10 and 11 none of the three panels is shown and FOrder stays empty here, so the page
    // begins with the panels added below.
    if (g == 10 || g == 11) {
        for (TKaPanel* p : {KaPanel1, KaPanel17, KaPanel19})
            p->SetVisible(false);
    } else if (g == 13 || g == 14) {
        // For 13 and 14 the separate panels of land and other buildings take the place of
        // KaPanel1, which would show the same items again.
        KaPanel1->SetVisible(false);
        KaPanel17->SetVisible(true);
        KaPanel19->SetVisible(true);
        FOrder = {KaPanel17, KaPanel19};
    } else {
        KaPanel1->SetVisible(true);
        KaPanel17->SetVisible(false);
        KaPanel19->SetVisible(false);
        FOrder = {KaPanel1};
    }
    // The yield value only where the estimate has a yield page: valued by
    // its yield too, and no land (an estimate without it would show a yield
    // value of 0 that nothing computed).
    TKaReview* review = Review();
    // Without a review there is no estimate, and byYield below then comes out false instead of
    // reading through a null pointer.
    TKaDataObject* estimate = review ? review->GetReviewData() : nullptr;
    const bool byYield = estimate && estimate->GetBool("Is Výnosová metoda") && g != 13 && g != 14;
    KaPanel2->SetVisible(byYield);
    // Added even when hidden: FOrder holds the sequence, visibility is kept by the panels
    // themselves, and ShownPanels picks the visible ones.
    FOrder.push_back(KaPanel2);
    for (TKaPanel* p : {KaPanel21, KaPanel14}) {
        p->SetVisible(true);
        FOrder.push_back(p);
    }
    // The three future price panels are listed in the current state too, although they were hidden
    // above.
    for (TKaPanel* p : {KaPanel4, KaPanel12, KaPanel10, KaPanel11, KaPanel15})
        FOrder.push_back(p);

    // Mode 1 applies to 101, 103 and the 110s except 117, mode 0 to codes 10 to 19, and -1 means
    // no indicators. So 112 gives 1 and 12 gives 0, while 102 and 117 fall through both tests to
    // -1.
    const int mode = C == 101 || C == 103 || (g == 11 && C != 117) ? 1 : g == 1 ? 0 : -1;
    FCenoveUkazatele1->SetVisible(mode >= 0);
    if (mode >= 0)
        FCenoveUkazatele1->SetMode(mode, B);
    // Applied by hand, so that rows and heights match the boxes even if no change event has come
    // since the page was built or other data were loaded.
    for (TKaCheckBox* box : {KaCheckBox2, KaCheckBox3, KaCheckBox4, KaCheckBox5, KaCheckBox6})
        ShowVariant(box, {});
    // The handler takes the state from its argument and not from the box, so the current state is
    // passed in.
    KaCheckBox8ChangeData(KaCheckBox8, KaCheckBox8->GetChecked(), true);
    Layout();
    // The layout settles with a width one pixel less.
    SetWidth(Width() - 1);
}

void TFQZRekapitulace::Layout()
{
    // Stacks the panels in FOrder and goes on from the bottom they leave. The indicators always
    // come last; they are positioned even when hidden but add height only when visible, and 8
    // pixels remain as a margin below.
    int y = StackPanels(FOrder);
    if (FCenoveUkazatele1) {
        FCenoveUkazatele1->SetTop(y);
        if (FCenoveUkazatele1->Visible())
            y += FCenoveUkazatele1->Height();
    }
    SetHeight(y + 8);
}

// Gives the panels in page order, without the hidden ones that FOrder also carries.
std::vector<TKaPanel*> TFQZRekapitulace::ShownPanels() const { return ShownOf(FOrder); }

void TFQZRekapitulace::ShowComputed()
{
    // Every field shows what the estimate computed (the one being typed
    // into keeps its text).
    ShowComputedFields(this);
    // The sent purchase values, chosen by the estimate from the documents.
    if (!KaSelectionKC->Focused())
        KaSelectionKC->GetData();
}

void TFQZRekapitulace::KaCheckBox8ChangeData(TObject*, bool Value, bool)
{
    // Unticked, the estimate sends what the documents give (computed after
    // the edit and shown by ShowComputed).
    for (TControl* c : std::initializer_list<TControl*>{KaSelectionKC, KaStringEditKCDatum, KaDoubleEditKCCena})
        c->SetEnabled(Value);
}

// Creates the page under Owner, which frees it, and then gives it the Parent it is displayed in.
// The constructor runs before the parent is set, so it must not depend on one. The panels are not
// in their final order until UpdateFrame is called.
TFrame* CreateQZRekapitulacePage(TComponent* Owner, TWinControl* Parent)
{
    auto* page = CreateComponent<TFQZRekapitulace>(Owner);
    page->SetParent(Parent);
    return page;
}
