/*
 * Builds the land page as a stack of panels whose controls are bound to fields of the estimate by
 * name, and adapts it to the kind of page and state. The constructor creates everything once;
 * UpdateFrame then only switches panels and future-state controls on or off and has Layout stack
 * the panels anew. The sheets ask the handlers here about choices, editing and lines by row and
 * column index, so those indices must follow the column lists in the constructor. KaSheet1 and
 * KaSheet3 show the same list, "Příslušenství", in two forms and share most handlers, which reach
 * a row through Accessory.
 */
#include "bank/pages/FQZOceneniPozemku.h"

#include <cmath>
#include <cstring>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Validate.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/pages/FOstatniDetail.h"
#include "bank/pages/QZPageControls.h"
#include "platform/vcl/NumberFormat.h"

using qzpage::AddColumns;
using qzpage::Amount;
using qzpage::Heading;
using qzpage::Label;
using qzpage::RefreshCells;
using qzpage::ReviewOf;
using qzpage::SheetColumn;
using qzpage::ShownOf;
using qzpage::StackPanels;
using qzpage::StringField;
using kacontrols::Make;

namespace {

// Panels take the full width; MakeSheet leaves 8 on either side, which gives sheets of 1014.
constexpr int kOceneniPozemkuWidth = 1030;

// Kinds of accessories ("Typ"): the long text and the short one the cells show.
#define QZ_KIND(k, t, s) {k, t, s, 0}
// Each code equals its position, and KindsFor cuts the table by position. A kind put in the middle
// would shift both parts and the codes tested in NamesFor and KaSheet1EditControlEnable, so these
// have to change together. "ostatní" stands here twice, as 4 and 9, so that each part has its own.
SelItem kKinds[] = {
    QZ_KIND(0, "bazén nad 10m2 užit. plochy", "bazén"),
    QZ_KIND(1, "objekt do 20 m2 užit. plochy (vedlejší stavby- kolna, dílna, pracovna apod.)", "objekt do 20 m2 UP"),
    QZ_KIND(2, "objekt nad 20 m2 užit. plochy (vedlejší stavby- kolna, dílna, pracovna apod.)", "objekt nad 20 m2 UP"),
    QZ_KIND(3, "atraktivní parková úprava", "parková úprava"),
    QZ_KIND(4, "ostatní", "ostatní"),
    QZ_KIND(5, "nebytová jednotka - sklep, komora", "sklep"),
    QZ_KIND(6, "nebytová jednotka - gar. stání", "garážové stání"),
    QZ_KIND(7, "nebytová jednotka - uzamykatelné gar. stání", "uzamykatelné gar. stání"),
    QZ_KIND(8, "garáž (samostatný objekt)", "samostatná garáž"),
    QZ_KIND(9, "ostatní", "ostatní"),
    {SEL_END, nullptr, nullptr, 0},
};
#undef QZ_KIND
// Names of accessories ("NázevCode").
SelItem kNames[] = {
    {0, "bazén", nullptr, 0},
    {1, "hobby dílna", nullptr, 0},
    {2, "hospodářská budova (stodola, chlév apod.)", nullptr, 0},
    {3, "jiná", nullptr, 0},
    {4, "čistírna odpadních vod", nullptr, 0},
    {5, "studna", nullptr, 0},
    {6, "zásobník plynu", nullptr, 0},
    {7, "oplocení", nullptr, 0},
    {8, "komunikace", nullptr, 0},
    {9, "jiná", nullptr, 0},
    {10, "jiná", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// A part of a table: the entries from..to followed by the end entry.
struct SubTable {
    // Both bounds are inclusive and must lie within the table, as they are not checked. From 0 to
    // 4 gives five entries and the end entry. The entries are copied, but their texts still point
    // to the literals of the source table.
    SubTable(const SelItem* table, unsigned from, unsigned to)
    {
        for (unsigned i = from; i <= to; ++i)
            items.push_back(table[i]);
        items.push_back({SEL_END, nullptr, nullptr, 0});
    }
    std::vector<SelItem> items;
};

SelItem* KindsFor(unsigned kindOfStructure)
{
    // Built on the first call and kept for the rest of the run, so the pointers handed to the
    // sheets stay valid. They are shared by all callers and must not be changed through the
    // result. A structure kind other than 1 or 3 is offered the whole table.
    static SubTable first(kKinds, 0, 4), second(kKinds, 5, 9);
    if (kindOfStructure == 1)
        return first.items.data();
    if (kindOfStructure == 3)
        return second.items.data();
    return kKinds;
}

SelItem* NamesFor(unsigned kind)
{
    // Kind 0 offers only the pool, 1 and 2 the entries 1 to 3, 4 and 9 the entries 4 to 9, and the
    // other kinds only code 10. "jiná" therefore has three codes, 3, 9 and 10, one for each part
    // that needs it, and a code alone tells which part it came from.
    static SubTable pool(kNames, 0, 0), small(kNames, 1, 3), other(kNames, 4, 9), rest(kNames, 10, 10);
    switch (kind) {
    case 0:
        return pool.items.data();
    case 1:
    case 2:
        return small.items.data();
    case 4:
    case 9:
        return other.items.data();
    default:
        return rest.items.data();
    }
}

TKaSheet* MakeSheet(TComponent* owner, TWinControl* parent, const char* name, const char* list,
                    std::initializer_list<SheetColumn> columns, int y, int h)
{
    auto* s = Make<TKaSheet>(owner, parent, name, 8, y, kOceneniPozemkuWidth - 16, h);
    // The reference names the list that supplies the rows; the reference of each column then names
    // a field within a row.
    s->SetReference(list);
    AddColumns(s, columns);
    return s;
}

}  // namespace

TFQZOceneniPozemku::TFQZOceneniPozemku(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZOceneniPozemku");
    Hint = "Ocenění pozemku";
    SetBounds(0, 0, kOceneniPozemkuWidth, 1200);

    // The panels are created at the top of the page, one over another; Layout at the end of the
    // constructor gives them their places. Controls are placed relative to their panel, so a panel
    // can move without touching them.
    PozemkyPanel = qzpage::Panel(this, this, "PozemkyPanel", 0, 0, kOceneniPozemkuWidth, 128);
    Label(this, PozemkyPanel, "KaLabel1", "Pozemky:", 8, 8, 80);
    StringField(this, PozemkyPanel, "KaStringEdit1", "Název", 90, 6, 600);
    Label(this, PozemkyPanel, "KaLabel2", "Popis:", 8, 34, 80);
    auto* text = Make<TKaRichText>(this, PozemkyPanel, "KaRichText1", 90, 32, kOceneniPozemkuWidth - 100, 90);
    text->SetReference("Popis pozemku");
    text->OnGetContext = [](TObject*, unsigned short& context) { context = 502; };

    KaPanel1 = qzpage::Panel(this, this, "KaPanel1", 0, 0, kOceneniPozemkuWidth, 226);
    Heading(this, KaPanel1, "KaLabel3", "Seznam oceňovaných pozemků:", 8, 4, 300);
    Label(this, KaPanel1, "KaLabel4", "SJC ... jednotková cena pro současný stav", 320, 4, 320);
    KaLabelBJC = Label(this, KaPanel1, "KaLabel5", "BJC ... jednotková cena pro budoucí stav", 650, 4, 320);
    KaSheet2 = MakeSheet(this, KaPanel1, "KaSheet2", "Pozemky", {
        {"Katastrální území", "Název kú", gctEdit, 135, taLeftJustify},
        {"Parcelní číslo", "Parcelní číslo.Kmen", gctEdit, 60, taRightJustify},
        {"/", "", gctStatic, 12, taCenter},
        {"poddělení", "Parcelní číslo.PozDíl", gctEdit, 60, taLeftJustify},
        {"Druh pozemku", "Název", gctEdit, 200, taLeftJustify},
        {"Zastavěno hlavní stavbou", "Zastavěno", gctCheck, 160, taCenter},
        {"Výměra [m2]", "Rozloha", gctEdit, 80, taRightJustify},
        {"SJC [Kč/m2]", "Jednotková cena", gctEdit, 80, taRightJustify},
        {"BJC [Kč/m2]", "Jednotková cena B", gctEdit, 80, taRightJustify},
    }, 26, 168);
    // The heading "Parcelní číslo" stretches over the narrow slash column, so that a parcel reads
    // as number, slash and subdivision across three cells.
    KaSheet2->Columns()->GetItem(1)->HeaderColSpan = 2;
    KaSheet2->Columns()->GetItem(2)->StaticText = "/";
    // Area and both unit prices may stay without a value, as parcels that are not valued carry no
    // price.
    for (int c : {6, 7, 8}) {
        KaSheet2->Columns()->GetItem(c)->DblDecimalPlaces = 2;
        KaSheet2->Columns()->GetItem(c)->AllowedNaN = true;
    }
    KaSheet2->SetShowExtraLine(false);
    Label(this, KaPanel1, "KaLabel6", "U cizích (neoceňovaných) pozemků pouze parcelní čísla bez uvedení jednotkových cen.",
          8, 200, 700);

    KaPanel2 = qzpage::Panel(this, this, "KaPanel2", 0, 0, kOceneniPozemkuWidth, 30);
    Label(this, KaPanel2, "KaLabel7", "Celková výměra oceňovaných pozemků:", 8, 6, 300);
    Amount(this, KaPanel2, "KaDoubleEdit1", "Výměra celkem", 320, 4, 110, 2, true);
    Label(this, KaPanel2, "KaLabel8", "m2", 436, 6, 30);

    KaPanel3 = qzpage::Panel(this, this, "KaPanel3", 0, 0, kOceneniPozemkuWidth, 8 * 24 + 8);
    Heading(this, KaPanel3, "KaLabel9", "Napojení na sítě:", 8, 4, 200);
    Label(this, KaPanel3, "KaLabel10", "stávající stav", 300, 4, 140);
    KaLabelFuture = Label(this, KaPanel3, "KaLabel11", "budoucí stav", 480, 4, 140);
    // Whatever belongs to the future state is gathered in FFutureControls, which UpdateFrame shows
    // or hides as a whole. A new control for that state has to be added there too, or it stays
    // visible on pages of the current state.
    FFutureControls.push_back(KaLabelFuture);
    Label(this, KaPanel3, "KaLabel12", "vlastní", 290, 26, 60);
    Label(this, KaPanel3, "KaLabel13", "veřejné", 360, 26, 60);
    FFutureControls.push_back(Label(this, KaPanel3, "KaLabel14", "vlastní", 470, 26, 60));
    FFutureControls.push_back(Label(this, KaPanel3, "KaLabel15", "veřejné", 540, 26, 60));
    struct Network {
        const char* caption;
        const char* own;     // none: no own supply
        const char* pub;
    };
    static const Network networks[] = {
        {"Elektro:", nullptr, "Elektřina"},
        {"Vodovod:", "Vodovod vlastní", "Vodovod"},
        {"Kanalizace (splašková):", "Kanalizace vlastní", "Kanalizace"},
        {"Plynovod:", "Plynovod vlastní", "Plynovod"},
        {"Přístup po zpevněné komunikaci:", nullptr, "Přístup"},
        {"Kabelová síť", nullptr, "Kabel"},
    };
    // The row number n becomes part of the control names: row 2 gets KaCheckBoxN2L, N2O, N2OF, N2P
    // and N2PF. It also picks out row 4, the gas supply, whose own boxes get the caption "(PB)",
    // so moving the rows of the table moves both.
    int y = 48, n = 0;
    for (const Network& net : networks) {
        const AnsiString base = AnsiString("KaCheckBoxN") + AnsiString(++n);
        Label(this, KaPanel3, (base + "L").c_str(), net.caption, 8, y + 2, 260);
        // Rows without an own supply leave out both the current and the future box, so the six
        // networks give nine future boxes: six public and three own.
        if (net.own) {
            qzpage::Check(this, KaPanel3, (base + "O").c_str(), net.own, n == 4 ? "(PB)" : "", 300, y, 50);
            auto* f = qzpage::Check(this, KaPanel3, (base + "OF").c_str(), (AnsiString(net.own) + " BS").c_str(),
                            n == 4 ? "(PB)" : "", 480, y, 50);
            FutureBoxes.push_back(f);
        }
        qzpage::Check(this, KaPanel3, (base + "P").c_str(), net.pub, "", 370, y, 24);
        // The future value lives in a field named like the current one with " BS" added, for
        // example "Vodovod" and "Vodovod BS".
        FutureBoxes.push_back(
            qzpage::Check(this, KaPanel3, (base + "PF").c_str(), (AnsiString(net.pub) + " BS").c_str(), "", 550, y, 24));
        y += 24;
    }
    for (TKaCheckBox* b : FutureBoxes)
        FFutureControls.push_back(b);
    // The height follows from the rows placed: six rows of 24 starting at 48 end at 192, which
    // makes 198. It replaces the estimate given when the panel was created, so a further network
    // needs no other change.
    KaPanel3->SetHeight(y + 6);

    KaPanel4 = qzpage::Panel(this, this, "KaPanel4", 0, 0, kOceneniPozemkuWidth, 5 * 26 + 10);
    Label(this, KaPanel4, "KaLabel20", "Stavebně právní vztah:", 8, 8, 250);
    StringField(this, KaPanel4, "KaStringEdit2", "Stavebně právní vztah", 260, 6, 600);
    const struct {
        const char* item;
        const char* caption;
    } law[] = {{"Územní plán", "Schválený územní plán:"},
               {"Regulační plán", "Schválený regulační plán:"},
               {"Územní rozhodnutí", "Vydáno územní rozhodnutí:"},
               {"Stavební povolení", "Vydáno stavební povolení:"}};
    // y and n are used again from the networks above and must start afresh here. Four rows of 26
    // from 32 end at 136, just inside the panel's 140.
    y = 32;
    n = 0;
    for (const auto& l : law) {
        const AnsiString base = AnsiString("KaGroupBox") + AnsiString(++n);
        Label(this, KaPanel4, (base + "L").c_str(), l.caption, 8, y + 2, 250);
        qzpage::RadioRow(this, KaPanel4, base.c_str(), l.item, 260, y, {{1, "ano", 70}, {0, "ne", 70}});
        y += 26;
    }

    KaPanel12 = qzpage::Panel(this, this, "KaPanel12", 0, 0, kOceneniPozemkuWidth, 190);
    Heading(this, KaPanel12, "KaLabel30", "Ostatní stavby s cenovým vlivem na obvyklou cenu", 8, 4, 500);
    // Here the name is free text in "Název", while KaSheet3 picks a code in "NázevCode".
    // UpdateFrame shows either this panel or KaPanel7, not both.
    KaSheet1 = MakeSheet(this, KaPanel12, "KaSheet1", "Příslušenství", {
        {"Identifikace", "Identifikace", gctEdit, 220, taLeftJustify},
        {"KN", "IsKN", gctCheck, 25, taCenter},
        {"Typ stavby", "Typ", gctSelection, 120, taLeftJustify},
        {"Název", "Název", gctEdit, 120, taLeftJustify},
        {"Popis", "Popis", gctEdit, 200, taLeftJustify},
        {"Pozemek p.č.", "Parcelní číslo", gctEdit, 80, taLeftJustify},
        {"Poznámka", "Poznámka", gctEdit, 175, taLeftJustify},
    }, 26, 160);

    KaPanel7 = qzpage::Panel(this, this, "KaPanel7", 0, 0, kOceneniPozemkuWidth, 190);
    Heading(this, KaPanel7, "KaLabel31", "Ostatní stavby s cenovým vlivem na obvyklou cenu", 8, 4, 500);
    KaSheet3 = MakeSheet(this, KaPanel7, "KaSheet3", "Příslušenství", {
        {"Identifikace", "Identifikace", gctEdit, 220, taLeftJustify},
        {"KN", "IsKN", gctCheck, 25, taCenter},
        {"Typ stavby", "Typ", gctSelection, 120, taLeftJustify},
        {"Název", "NázevCode", gctSelection, 120, taLeftJustify},
        {"Popis", "Popis", gctEdit, 200, taLeftJustify},
        {"Pozemek p.č.", "Parcelní číslo", gctEdit, 80, taLeftJustify},
        {"Reproduční hodnota", "Reprodukční cena", gctEdit, 110, taRightJustify},
        {"Opotřebení", "Opotřebení", gctEdit, 70, taRightJustify},
        {"Detail", "", gctButton, 70, taCenter},
    }, 26, 160);
    KaSheet3->Columns()->GetItem(3)->SelAlwaysChange = true;
    KaSheet3->Columns()->GetItem(6)->AllowedNaN = true;
    // The wear is a percentage that may be missing; its upper limit of 100 is set here and tested
    // again in OnValidateField below.
    KaSheet3->Columns()->GetItem(7)->AllowedNaN = true;
    KaSheet3->Columns()->GetItem(7)->DblDecimalPlaces = 2;
    KaSheet3->Columns()->GetItem(7)->SetMaxValue(100);
    KaSheet3->Columns()->GetItem(8)->StaticText = "Detail";

    // The first six columns stand in the same order in both sheets, which lets the shared handlers
    // go by column index. From column 6 on the sheets differ.
    for (TKaSheet* s : {KaSheet1, KaSheet3}) {
        s->LineName = "ostatní stavbu";
        s->OnSelectionSetParams = [this](TObject* o, int r, int c, const AnsiString& n, SelItem*& t) {
            KaSheet1SelectionSetParams(o, r, c, n, t);
        };
        s->OnEditControlEnable = [this](TObject* o, int r, int c, const AnsiString& n, int& e) {
            KaSheet1EditControlEnable(o, r, c, n, e);
        };
        s->OnCanInsertLine = [this](TObject* o, int p, bool& can) { KaSheet1CanInsertLine(o, p, can); };
        s->OnCanDeleteLine = [this](TObject* o, int r, bool& can) { KaSheet1CanDeleteLine(o, r, can); };
        // A structure added or removed is an edit of the estimate.
        s->OnLineInserted = [s](TObject*, TKaDataObject*, TKaDataObject*, int) { NotifyEdit(s); };
        // As in the handler above, s is captured by value: the loop variable is gone by the time
        // the event comes.
        s->OnLineDeleted = [s](TObject*, int, TKaDataObject*) { NotifyEdit(s); };
    }
    KaSheet2->OnEditControlEnable = [this](TObject* o, int r, int c, const AnsiString& n, int& e) {
        KaSheet2EditControlEnable(o, r, c, n, e);
    };
    KaSheet2->OnColumnShow = [this](TObject* o, int c, const AnsiString& n, bool& v) { KaSheet2ColumnShow(o, c, n, v); };
    // The parcels are taken over from the title deeds, so lines can be neither added nor removed
    // by hand.
    KaSheet2->OnCanInsertLine = [](TObject*, int, bool& can) { can = false; };
    KaSheet2->OnCanDeleteLine = [](TObject*, int, bool& can) { can = false; };
    KaSheet3->OnValidateField = [](TObject*, int Col, int, void* Value, const AnsiString&, TKaString& Message,
                                   bool& Result) {
        // Values are not negative and the wear is at most 100 %: a value
        // computed from them would turn negative.
        const double v = Value ? *static_cast<double*>(Value) : 0.0;
        // A missing value pointer counts as 0 and a NaN wear passes the comparison, so an empty
        // cell is accepted. A wear of 100 is still allowed, 100.5 is refused with the message. For
        // a wear within the range Result is not touched and keeps what the sheet passed in.
        if (Col == 6) {
            Result = KaValidate::ValidatePositiveDouble(v, Message);
        } else if (Col == 7 && (v < 0 || v > 100)) {
            Result = false;
            Message = (AnsiString("Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n") +
                       FormatNumber(0, 2, 15, true) + " - " + FormatNumber(100, 2, 15, true))
                          .c_str();
        }
    };
    KaSheet3->OnDataChanged = [this](TObject* o, int r, int c, const AnsiString& n) { KaSheet3DataChanged(o, r, c, n); };
    KaSheet3->OnButtonClick = [this](TObject* o, int r, int c, const AnsiString& n) { KaSheet3ButtonClick(o, r, c, n); };

    // The order here is the order from top to bottom. It has to be filled before Layout, which
    // stacks just the panels it finds in it, and ShownPanels reads the same list.
    FOrder = {PozemkyPanel, KaPanel1, KaPanel2, KaPanel3, KaPanel4, KaPanel12, KaPanel7};
    // A sheet wider than its panel widens the panel (and the page scrolls).
    for (TKaPanel* p : FOrder)
        p->GrowToContent = true;
    Layout();
}

// A review set from outside takes precedence over the one found through the page.
TKaReview* TFQZOceneniPozemku::Review() { return FReview ? FReview : ReviewOf(this); }

TKaDataObject* TFQZOceneniPozemku::Accessory(TKaSheet* sheet, int row) const
{
    // Indices come from the sheet and the document: out of range is no line.
    TKaList* list = sheet ? sheet->BoundList() : nullptr;
    // The range test has to come before the cast to unsigned short, which would turn a row of -1
    // into 65535. Callers take null as "no such accessory", which covers a sheet with no list as
    // well.
    if (!list || row < 0 || row >= static_cast<int>(list->GetSize()))
        return nullptr;
    return sheet->GetRowDataObject(static_cast<unsigned short>(row));
}

void TFQZOceneniPozemku::UpdateFrame(int P1, int P2)
{
    // Each branch sets all five switchable panels, so the page can go from any kind to any other
    // without leftovers. Kind 4 shows all but KaPanel7, kind 3 only KaPanel12 of the five, and the
    // remaining kinds the land panels with KaPanel7. PozemkyPanel and KaPanel3 are not switched
    // here.
    if (P1 == 4) {
        KaPanel4->SetVisible(true);
        KaPanel7->SetVisible(false);
        for (TKaPanel* p : {KaPanel1, KaPanel2, KaPanel12})
            p->SetVisible(true);
        // The building-law status right below the networks.
        FOrder = {PozemkyPanel, KaPanel1, KaPanel2, KaPanel3, KaPanel4, KaPanel12, KaPanel7};
    } else if (P1 == 3) {
        for (TKaPanel* p : {KaPanel1, KaPanel2, KaPanel4, KaPanel7})
            p->SetVisible(false);
        KaPanel12->SetVisible(true);
    } else {
        KaPanel1->SetVisible(true);
        KaPanel2->SetVisible(true);
        KaPanel4->SetVisible(false);
        KaPanel12->SetVisible(false);
        KaPanel7->SetVisible(true);
    }
    // Must be set before CheckColVisibility, because KaSheet2ColumnShow decides about the BJC
    // column from it. Layout comes last, when it is settled which panels are shown.
    FFuture = P2 != 0;
    KaLabelBJC->SetVisible(FFuture);
    for (TControl* c : FFutureControls)
        c->SetVisible(FFuture);
    KaSheet2->CheckColVisibility();
    Layout();
}

// Needed after every change of visibility or order, since the page height comes from the stacked
// panels plus a margin of 8.
void TFQZOceneniPozemku::Layout() { SetHeight(StackPanels(FOrder) + 8); }

std::vector<TKaPanel*> TFQZOceneniPozemku::ShownPanels() const { return ShownOf(FOrder); }

void TFQZOceneniPozemku::KaSheet1SelectionSetParams(TObject* Sender, int Row, int Col, const AnsiString&,
                                                    SelItem*& Table)
{
    TKaDataObject* row = Accessory(dynamic_cast<TKaSheet*>(Sender) ? static_cast<TKaSheet*>(Sender) : nullptr, Row);
    if (!row) {
        // The cell's editor asks with itself as the sender.
        row = Accessory(KaSheet3, Row);
        if (!row && Sender != KaSheet3)
            row = Accessory(KaSheet1, Row);
    }
    // The kinds depend on the row's "DruhOstatniStavby" and the names on its "Typ"; an accessory
    // of Typ 1 is offered codes 1 to 3. Without a row the full table is used, and for other
    // columns Table stays as it came.
    if (Col == 2)
        Table = row ? KindsFor(row->GetDword("DruhOstatniStavby")) : kKinds;
    else if (Col == 3)
        Table = row ? NamesFor(row->GetDword("Typ")) : kNames;
}

void TFQZOceneniPozemku::KaSheet1EditControlEnable(TObject* Sender, int Row, int Col, const AnsiString&, int& Enabled)
{
    auto* sheet = dynamic_cast<TKaSheet*>(Sender);
    TKaDataObject* row = Accessory(sheet ? sheet : KaSheet3, Row);
    // Starts from editable and then takes cells away. The identification and the KN mark are
    // locked before the row is looked at, so they are locked even where there is no accessory yet;
    // the other cells of such a line stay open.
    Enabled = ecEditable;
    if (Col == 0 || Col == 1) {
        Enabled = ecReadOnly;
        return;
    }
    if (!row)
        return;
    // An accessory from the land register keeps its parcel number; one entered by hand may have it
    // changed.
    if (Col == 5 && row->GetBool("IsKN"))
        Enabled = ecReadOnly;
    // Only Typ 2 has a detail. For it columns 6 and 7 are locked and the Detail button works; for
    // Typ 1 the two columns are open and the button is locked.
    const bool detailed = row->GetDword("Typ") == 2;
    if (detailed && (Col == 6 || Col == 7))
        Enabled = ecReadOnly;
    if (!detailed && Col == 8)
        Enabled = ecReadOnly;
}

void TFQZOceneniPozemku::KaSheet1CanInsertLine(TObject* Sender, int Position, bool& Can)
{
    auto* sheet = dynamic_cast<TKaSheet*>(Sender);
    TKaList* list = sheet ? sheet->BoundList() : nullptr;
    const int count = list ? static_cast<int>(list->GetSize()) : 0;
    // A sheet without a list counts as empty, so position 0 is the one place accepted there. With
    // three accessories of which the first two come from the land register, positions 0 and 3 are
    // allowed and 1 and 2 refused.
    if (Position < 0 || Position > count) {
        Can = false;
        return;
    }
    // At the end and before the first line always; elsewhere not right
    // after an accessory from the land register.
    if (Position == count || Position == 0) {
        Can = true;
        return;
    }
    // Position lies between 1 and count - 1 here, so the line before it exists in the list.
    TKaDataObject* before = Accessory(sheet, Position - 1);
    Can = before && !before->GetBool("IsKN");
}

void TFQZOceneniPozemku::KaSheet1CanDeleteLine(TObject* Sender, int Row, bool& Can)
{
    // There is no other sheet to fall back on here: a sender that is not a sheet, or a row out of
    // range, gives null and the deletion is refused.
    TKaDataObject* row = Accessory(dynamic_cast<TKaSheet*>(Sender), Row);
    Can = row && !row->GetBool("IsKN");
}

void TFQZOceneniPozemku::KaSheet2EditControlEnable(TObject*, int, int Col, const AnsiString&, int& Enabled)
{
    // Only the two unit prices are typed in; the rest describes the parcel as taken from the title
    // deeds.
    Enabled = Col == 7 || Col == 8 ? ecEditable : ecReadOnly;
}

void TFQZOceneniPozemku::KaSheet2ColumnShow(TObject*, int Col, const AnsiString&, bool& Visible)
{
    // Other columns keep the visibility they came with. UpdateFrame triggers this question through
    // CheckColVisibility.
    if (Col == 8)
        Visible = FFuture;
}

void TFQZOceneniPozemku::KaSheet3DataChanged(TObject*, int Row, int Col, const AnsiString&)
{
    TKaDataObject* row = Accessory(KaSheet3, Row);
    if (!row)
        return;
    // Column 3 takes its choices from the kind, and 6 to 8 are locked or opened by it in
    // KaSheet1EditControlEnable; a further column that depends on the kind belongs in this list.
    if (Col == 2) {
        // Another kind: the name's choices change; the dependent cells are
        // drawn anew.
        RefreshCells(KaSheet3, Row, {3, 6, 7, 8});
    } else if (Col == 3) {
        // The chosen code is also stored as text in "Název", the field KaSheet1 shows: code 5
        // writes "studna". The full table will do for the search, since no code occurs in two
        // parts. An unknown code empties the text.
        const SelItem* name = FindSelItem(row->GetDword("NázevCode"), kNames);
        const char* text = name && name->text ? name->text : "";
        // Writes only when the text differs, so an unchanged name does not touch the document.
        if (std::strcmp(row->GetString("Název").c_str(), text) != 0)
            row->SetString("Název", text);
    }
    // A new replacement value or wear: the estimate computes the value
    // after the edit (the accessories' step of its computation), and the
    // page shows it then.
}

void TFQZOceneniPozemku::KaSheet3ButtonClick(TObject*, int Row, int Col, const AnsiString&)
{
    if (Col != 8)
        return;
    TKaDataObject* row = Accessory(KaSheet3, Row);
    if (!row)
        return;
    // The detail gets the accessory's own row, so the sheet is redrawn afterwards to show its
    // values, and the edit is then reported so that the estimate can compute anew.
    TFOstatniDetail::Execute(row);
    KaSheet3->Refresh();
    NotifyEdit(KaSheet3);
}

void TFQZOceneniPozemku::ShowComputed()
{
    // The rows the estimate took from the title deeds and its totals.
    for (TKaSheet* sheet : {KaSheet1, KaSheet2, KaSheet3})
        sheet->Invalidate();
    // Called after the sheets were marked for redrawing; it brings the computed fields of the
    // page, such as the total area, up to date.
    ShowComputedFields(this);
}

TFrame* CreateQZOceneniPozemkuPage(TComponent* Owner, TWinControl* Parent)
{
    // The owner frees the page together with its other components; the parent only gives it a
    // place on the screen.
    auto* page = CreateComponent<TFQZOceneniPozemku>(Owner);
    page->SetParent(Parent);
    return page;
}
