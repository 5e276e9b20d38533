/*
 * Builds the page on the location and risks of an estimate as a column of panels. Build creates
 * the controls, binds the inputs to named data items and attaches the change handlers. When a
 * handler changes the height of a panel it calls Arrange, which stacks the visible panels again
 * and fits the page to them. The risk panels come from one table whose row number is also the bit
 * number in the stored masks. UpdateFrame sets the population text and adapts the page to a land
 * estimate.
 */
#include "bank/pages/FQZNalez.h"

#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Validate.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/CodeBooks.h"
#include "bank/pages/QZPageSupport.h"
#include "platform/vcl/ExtCtrls.h"

using kacontrols::Make;
using qzpage::PageLabel;
using qzpage::PagePanel;

namespace {

// One risk panel: the caption of its box, the data item of its description and an optional hint. A
// null hint means no hint line; otherwise the description starts at 44 instead of 26.
struct RiskRow {
    const char* caption;
    const char* description;
    const char* hint;
};

// The position of a row is its bit in "Druhy rizik" and "Druhy rizik ano", so reordering would
// give stored bits another meaning. RiskChanged also relies on row 0 being the flood zone and on
// rows 5 to 8 being those with a hint.
const RiskRow kRisks[13] = {
    {"Záplavová oblast", "Záplavová oblast popis", nullptr},
    {"Zánik stavby", "Zánik stavby popis", nullptr},
    {"Riziko přístupu a příjezdu (nedořešený přístup)", "Nedořešený přístup popis", nullptr},
    {"Věcná břemena", "Věcné břemeno popis", nullptr},
    {"Evidence v KN", "Evidence KN popis", nullptr},
    {"Riziko hluku / vibrací", "Hluk popis", "(doprava, výroba, jiné zdroje)"},
    {"Riziko znečištění", "Znecisteni popis", "(voda, ovzduší, půda, jiné zdroje)"},
    {"Ostatní přírodní rizika", "Prirodni rizika popis", "(radon, zápach, hmyz, vítr, jiné zdroje)"},
    {"Sociální riziko", "Socialni riziko popis",
     "(soc. vyloučená lokalita, negativní vlivy sousedství, kriminalita, vandalismus)"},
    {"Stavba na cizím pozemku", "Cizi pozemek popis", nullptr},
    {"Ostatní rizika", "Ostatní omezení popis", nullptr},
    {"Předkupní právo", "Předkupní právo popis", nullptr},
    {"Ostatní finanční / právní omezení", "Ostatní FP omezení popis", nullptr},
};

// The keys, not the positions, are what the data item holds, so texts may change but keys must
// not. The SEL_END row is required in each of these tables, as radios reads until it finds that
// key.
SelItem kUse[] = {{0, "výborná", nullptr, 0}, {1, "dobrá", nullptr, 0}, {2, "neutrální", nullptr, 0},
                  {3, "nevhodná", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
SelItem kSurroundings[] = {{0, "bytová zóna", nullptr, 0}, {1, "průmyslová zóna", nullptr, 0},
                           {2, "nákupní zóna", nullptr, 0}, {3, "ostatní", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
SelItem kYesNo[] = {{1, "ano", nullptr, 0}, {2, "ne", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
SelItem kInsurance[] = {{1, "doporučuji", nullptr, 0}, {2, "není nutné", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
// The first key, 0xFFFFFFFF, is -1 for the selector, which is bound as a 32-bit signed integer.
// "No influence" is thus kept apart from rating A, which is 0.
SelItem kRating[] = {{0xFFFFFFFFu, "bez vlivu na OC", nullptr, 0},
                     {0, "A - dopad na snížení OC do 15 %", nullptr, 0},
                     {1, "B - dopad na snížení OC do 15-30 %", nullptr, 0},
                     {2, "C - dopad na snížení OC nad 30 %", nullptr, 0},
                     {SEL_END, nullptr, nullptr, 0}};

// A collapsed panel has room for the row of the check box, from 4 to 24. An expanded one also
// holds the description, which reaches from 26 to 90.
constexpr int kRiskCollapsed = 30;
constexpr int kRiskExpanded = 112;

TKaRichText* rich(TComponent* owner, TWinControl* parent, const char* item, int x, int y, int w, int h)
{
    auto* r = Make<TKaRichText>(owner, parent, "", x, y, w, h);
    r->SetReference(item);
    r->OnGetContext = [](TObject*, unsigned short& context) { context = 500; };
    return r;
}

// A group of radio buttons on an integer item, laid out in a row.
TKaGroupBox* radios(TComponent* owner, TWinControl* parent, const char* name, const char* item, const SelItem* items,
                    int x, int y, int w, int buttonWidth, TKaGroupBox::eIntType type)
{
    auto* g = Make<TKaGroupBox>(owner, parent, name, x, y, w, 24);
    g->SetReference(item);
    g->IntType = type;
    g->SetHideBorder(true);
    // The user may clear the choice again, so handlers must cope with a value that matches none of
    // the keys.
    g->AllowUncheck = true;
    int i = 0;
    // The place of a button follows its position i, its stored value follows the key. In kYesNo
    // with a width of 80 "ano" has key 1 at x 2, and "ne" has key 2 at x 82.
    for (const SelItem* s = items; s->key != SEL_END; ++s, ++i) {
        auto* b = Make<TKaRadioButton>(owner, g, "", 2 + i * buttonWidth, 2, buttonWidth - 4, 20);
        b->Index = static_cast<int>(s->key);
        b->SetCaption(s->text);
    }
    return g;
}

}  // namespace

TFQZNalez::TFQZNalez(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZNalez");
    Hint = "Místopis a rizika";
    SetBounds(0, 0, 940, 1200);
    Build();
}

// Called once from the constructor. The panels are created with top 0, and only the Arrange call
// at the end gives them their real positions.
void TFQZNalez::Build()
{
    // Location description.
    KaPanel1 = PagePanel(this, this, "KaPanel1", 0, 0, 940, 120);
    PageLabel(this, KaPanel1, "Místopis:", 8, 4, 200)->Font()->SetStyle(TFontStyles() << fsBold);
    KaRichText1 = rich(this, KaPanel1, "Popis", 8, 24, 920, 90);

    // Location.
    KaPanel2 = PagePanel(this, this, "KaPanel2", 0, 0, 940, 250);
    PageLabel(this, KaPanel2, "Poloha vzhledem k užívání:", 8, 6, 190);
    radios(this, KaPanel2, "KaGroupBox5", "Poloha vzhledem k užívání", kUse, 200, 2, 480, 110, TKaGroupBox::itByte);
    PageLabel(this, KaPanel2, "Poloha v obci:", 8, 32, 190);
    auto* position = Make<TKaSelection>(this, KaPanel2, "KaSelection1", 200, 30, 300, 20);
    position->SetReference("Poloha v obci kód");
    position->IntType = TKaSelection::itBookCode;
    position->SetAutoWidth(false);
    // The code book is fetched when the selector asks for its rows, not while the page is being
    // built.
    position->OnSetParams = [position](TObject*) { position->SetSpecParams(CodeBookTable(cbPolohaNem)); };
    PageLabel(this, KaPanel2, "Okolí nemovitosti:", 8, 58, 190);
    radios(this, KaPanel2, "KaGroupBox6", "Okolí nemovitosti kód", kSurroundings, 200, 54, 620, 150,
           TKaGroupBox::itDWord);
    PageLabel(this, KaPanel2, "Počet obyvatel:", 8, 84, 190);
    // Written by the title page from the town lexicon; shown only.
    KaLabelObyvatel = PageLabel(this, KaPanel2, "", 200, 84, 120);
    PageLabel(this, KaPanel2, "Dopravní dostupnost:", 8, 110, 190)->Font()->SetStyle(TFontStyles() << fsBold);
    PageLabel(this, KaPanel2, "do 10 minut pěšky:", 8, 132, 190);
    const char* walk[] = {"MHD", "železnice", "autobus"};
    // The boxes share one data item, each with its own bit: "MHD" is bit 0, "železnice" bit 1 and
    // "autobus" bit 2. The order of the captions is therefore part of the stored format.
    for (int b = 0; b < 3; ++b)
        qzpage::PageBitBox(this, KaPanel2, "DostupnostPesky", b, walk[b], 200 + b * 120, 130, 115);
    PageLabel(this, KaPanel2, "do 10 minut autem:", 8, 156, 190);
    const char* car[] = {"dálnice / silnice I. třídy", "silnice II. třídy"};
    for (int b = 0; b < 2; ++b)
        qzpage::PageBitBox(this, KaPanel2, "DostupnostAutem", b, car[b], 200 + b * 220, 154, 215);
    KaCheckBox5 = Make<TKaCheckBox>(this, KaPanel2, "KaCheckBox5", 8, 180, 300, 20);
    KaCheckBox5->SetReference("Is Majetkoprávní vztah");
    KaCheckBox5->SetCaption("Majetkoprávní vztahy");
    KaRichText2 = rich(this, KaPanel2, "Majetkoprávní vztah", 8, 202, 920, 44);

    // Land register.
    KaPanel3 = PagePanel(this, this, "KaPanel3", 0, 0, 940, 140);
    Shape1 = Make<TShape>(this, KaPanel3, "Shape1", 0, 0, 940, 2);
    PageLabel(this, KaPanel3, "Omezení a rizika:", 8, 6, 300)->Font()->SetStyle(TFontStyles() << fsBold);
    PageLabel(this, KaPanel3, "Vztah nemovitosti ke KN:", 8, 26, 300);
    KaLabel20 = PageLabel(this, KaPanel3, "Nemovitost / jednotka je řádně zapsána v katastru nemovitostí:", 8, 48, 630);
    KaGroupBox1 = radios(this, KaPanel3, "KaGroupBox1", "Nemovitost v KN", kYesNo, 650, 44, 200, 80,
                         TKaGroupBox::itByte);
    KaLabel22 = PageLabel(this, KaPanel3, "Poznámka:", 650, 70, 80);
    KaStringEdit2 = Make<TKaStringEdit>(this, KaPanel3, "KaStringEdit2", 730, 68, 200, 20);
    KaStringEdit2->SetReference("Poznámka vztah ke KN");
    KaLabel21 = PageLabel(this, KaPanel3,
                      "Stav stavby / jednotky umožňuje z právního hlediska podpis zástavní smlouvy (vznikla věc):", 8,
                      92, 640);
    radios(this, KaPanel3, "KaGroupBox2", "Vznikla věc", kYesNo, 650, 88, 200, 80, TKaGroupBox::itByte);
    KaLabel23 = PageLabel(this, KaPanel3, "Pojištění proti povodni / záplavě:", 8, 116, 300);
    KaGroupBox3 = radios(this, KaPanel3, "KaGroupBox3", "Pojištění proti povodni", kInsurance, 650, 112, 260, 130,
                         TKaGroupBox::itByte);

    // Risks.
    for (int bit = 0; bit < 13; ++bit) {
        Risk r;
        r.Panel = PagePanel(this, this, "", 0, 0, 940, kRiskCollapsed);
        r.Check = Make<TKaCheckBox>(this, r.Panel, "", 8, 4, 420, 20);
        // Two masks share the same bit number: "Druhy rizik" says that the risk applies, "Druhy
        // rizik ano" that it is included in the price. With 13 risks, bits 0 to 12 are used.
        r.Check->SetReference("Druhy rizik");
        r.Check->IntType = TKaCheckBox::itDword;
        r.Check->BitNr = bit;
        r.Check->SetCaption(kRisks[bit].caption);
        if (kRisks[bit].hint)
            PageLabel(this, r.Panel, kRisks[bit].hint, 28, 24, 600);
        r.Included = Make<TKaCheckBox>(this, r.Panel, "", 740, 4, 190, 20);
        r.Included->SetReference("Druhy rizik ano");
        r.Included->IntType = TKaCheckBox::itDword;
        r.Included->BitNr = bit;
        r.Included->SetCaption("Zahrnuto v ceně:  ano");
        r.Description = rich(this, r.Panel, kRisks[bit].description, 28, kRisks[bit].hint ? 44 : 26, 900, 64);
        // The flood zone alone has further fields under its description. They end at 180, and the
        // expanded height of 112 + 76 = 188 leaves room for them.
        if (bit == 0) {
            // The flood zone's extras.
            r.Panel->SetHeight(kRiskExpanded + 76);
            KaLabelRPZ = PageLabel(this, r.Panel, "RPZ:", 28, 114, 60);
            KaSelection2 = Make<TKaSelection>(this, r.Panel, "KaSelection2", 90, 112, 260, 20);
            KaSelection2->SetReference("RPZ");
            KaSelection2->IntType = TKaSelection::itBookCode;
            KaSelection2->SetAutoWidth(false);
            KaSelection2->OnSetParams = [this](TObject*) { KaSelection2->SetSpecParams(CodeBookTable(cbRpz)); };
            auto* noteLabel =
                PageLabel(this, r.Panel, "Poznámka k hodnocení rizika povodňové zóny (RPZ):", 28, 138, 360);
            auto* note = Make<TKaStringEdit>(this, r.Panel, "KaStringEdit3", 390, 136, 540, 20);
            note->SetReference("RPZ txt");
            auto* yearLabel = PageLabel(this, r.Panel, "Rok poškození:", 28, 162, 120);
            KaStringEdit4 = Make<TKaStringEdit>(this, r.Panel, "KaStringEdit4", 150, 160, 70, 20);
            KaStringEdit4->SetReference("Rok poškození");
            KaStringEdit4->OnValidate = [](TObject*, const TKaString& v, TKaString& m, bool& ok) {
                ok = KaValidate::ValidateStringPNUM4(v.c_str(), m);
            };
            // Collected so that RiskChanged can show and hide all the extras together with the
            // description.
            FloodExtras = {KaLabelRPZ, KaSelection2, noteLabel, note, yearLabel, KaStringEdit4};
        }
        const int b = bit;
        // The bit is captured by value, so each handler keeps its own number after the loop has
        // moved on.
        r.Check->OnChangeData = [this, b](TObject*, bool v, bool) { RiskChanged(b, v); };
        // Risks are added in bit order, which lets RiskChanged use the bit as the index into the
        // vector.
        Risks.push_back(r);
    }

    // Rating and lease.
    KaPanel5 = PagePanel(this, this, "KaPanel5", 0, 0, 940, 150);
    PageLabel(this, KaPanel5, "Rating rizika:", 8, 6, 120);
    auto* rating = Make<TKaSelection>(this, KaPanel5, "KaSelection3", 130, 4, 320, 20);
    rating->SetReference("Rating rizika");
    rating->IntType = TKaSelection::itInt32;
    rating->SetAutoWidth(false);
    rating->SetParams(kRating);
    PageLabel(this, KaPanel5, "Pronájem nemovitosti/jednotky:", 8, 34, 300)->Font()->SetStyle(TFontStyles() << fsBold);
    PageLabel(this, KaPanel5, "Nemovitost / jednotka je v době ocenění pronajata:", 8, 56, 380);
    KaGroupBox4 = radios(this, KaPanel5, "KaGroupBox4", "Nemovitost pronajata", kYesNo, 400, 52, 200, 80,
                         TKaGroupBox::itByte);
    // Everything that describes the lease goes into LeaseControls, so one loop in
    // KaGroupBox4ChangeData can switch it. A new lease field has to be added here to be hidden
    // with the others.
    LeaseControls.push_back(PageLabel(this, KaPanel5, "Zhodnocení nájemního vztahu:", 8, 80, 300));
    struct Field {
        const char* caption;
        const char* item;
        int x, y, lw, w;
    };
    const Field lease[] = {{"Typ smlouvy:", "Typ smlouvy", 8, 102, 100, 200},
                           {"Doba nájmu:", "Doba nájmu", 330, 102, 90, 150},
                           {"Výše nájmu:", "Výše nájmu", 600, 102, 90, 200}};
    for (const Field& f : lease) {
        // The edit begins where its label ends, and the label sits 2 lower to line up with the
        // text. "Typ smlouvy:" is at 8, 104 with a width of 100, so its edit is at 108, 102.
        LeaseControls.push_back(PageLabel(this, KaPanel5, f.caption, f.x, f.y + 2, f.lw));
        auto* e = Make<TKaStringEdit>(this, KaPanel5, "", f.x + f.lw, f.y, f.w, 20);
        e->SetReference(f.item);
        LeaseControls.push_back(e);
    }

    // These handlers are attached when all the controls they touch exist, so none of them can run
    // on a null pointer during the build.
    KaCheckBox5->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox5ChangeData(s, v, l); };
    KaGroupBox1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaGroupBox1ChangeData(s, v, l); };
    KaGroupBox4->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaGroupBox4ChangeData(s, v, l); };
    Arrange();
}

// Gives each visible panel the top at which the previous one ends. With KaPanel1 at 120 and
// KaPanel2 at 250 high, KaPanel3 starts at 370; when KaPanel2 shrinks to 204, it starts at 324. It
// must run after each change of height or visibility of a panel.
void TFQZNalez::Arrange()
{
    int top = 0;
    const auto place = [&](TControl* c) {
        // A hidden panel keeps its old top and takes up no space, so the next one moves up.
        if (!c->Visible())
            return;
        c->SetTop(top);
        top += c->Height();
    };
    place(KaPanel1);
    place(KaPanel2);
    place(KaPanel3);
    for (Risk& r : Risks)
        place(r.Panel);
    place(KaPanel5);
    SetHeight(top + 8);
}

// Opens or closes one risk panel. The controls are switched first, then the height is set to
// match, and Arrange moves the panels below.
void TFQZNalez::RiskChanged(int bit, bool value)
{
    // A handler is attached before its risk is added to Risks, so a change that arrived in between
    // would have no entry yet and is ignored.
    if (bit < 0 || bit >= static_cast<int>(Risks.size()))
        return;
    Risk& r = Risks[static_cast<std::size_t>(bit)];
    r.Description->SetVisible(value);
    r.Included->SetVisible(value);
    // For bit 1 the height is 30 or 112, for bit 0 it is 30 or 188, and for bit 5 it is 48 or 130.
    int height = value ? kRiskExpanded : kRiskCollapsed;
    if (bit == 0) {
        for (TControl* c : FloodExtras)
            c->SetVisible(value);
        if (value)
            height += 76;
    } else if (bit >= 5 && bit <= 8) {
        // The hint stays visible when the risk is not ticked, so its 18 are added in both states.
        height += 18;
    }
    r.Panel->SetHeight(height);
    Arrange();
}

// Without the text box the panel ends just below the check box, at 204 instead of 250.
void TFQZNalez::KaCheckBox5ChangeData(TObject*, bool Value, bool)
{
    KaRichText2->SetVisible(Value);
    KaPanel2->SetHeight(Value ? 250 : 204);
    Arrange();
}

// The note is wanted only for the answer "ne", key 2. "ano" and a cleared choice hide it. The
// panel keeps its height, so no new arrangement is needed.
void TFQZNalez::KaGroupBox1ChangeData(TObject*, std::int32_t Value, bool)
{
    KaLabel22->SetVisible(Value == 2);
    KaStringEdit2->SetVisible(Value == 2);
}

// The lease details appear only for "ano", key 1. They leave their space empty when hidden, so the
// panels do not move.
void TFQZNalez::KaGroupBox4ChangeData(TObject*, std::int32_t Value, bool)
{
    for (TControl* c : LeaseControls)
        c->SetVisible(Value == 1);
}

// Can be called repeatedly: it sets each state outright instead of toggling it, so nothing from an
// earlier kind of estimate remains. The second parameter is not used.
void TFQZNalez::UpdateFrame(int A, int)
{
    if (TKaDataObject* data = DataObject()) {
        // 0xFFFFFFFF means that the population is not known and shows as blank, while 0 is
        // displayed as a number. Without a data object the label keeps its former text.
        const std::uint32_t people = data->GetDword("Počet obyvatel");
        KaLabelObyvatel->SetCaption(people == 0xFFFFFFFFu ? "" : std::to_string(people).c_str());
    }
    // Parameter 1: 2 for a land estimate, 0 otherwise.
    for (TKaPanel* p : {KaPanel1, KaPanel2})
        p->SetVisible(true);
    Risks[1].Panel->SetVisible(true);
    Risks[2].Panel->SetVisible(true);
    Risks[0].Panel->SetVisible(true);
    // The panel for "Evidence v KN" is hidden for every kind of estimate. Its entry must stay in
    // Risks all the same, or the bits of the later risks would shift.
    Risks[4].Panel->SetVisible(false);
    KaLabel20->SetCaption("Nemovitost / jednotka je řádně zapsána v katastru nemovitostí:");
    KaLabel21->SetCaption("Stav stavby / jednotky umožňuje z právního hlediska podpis zástavní smlouvy (vznikla věc):");
    KaLabelRPZ->SetEnabled(true);
    KaSelection2->SetEnabled(true);
    Shape1->SetVisible(true);
    const bool land = A == 2;
    // Flood insurance has no use for a land estimate, so its label and choice are greyed but keep
    // their place.
    KaLabel23->SetEnabled(!land);
    KaGroupBox3->SetEnabled(!land);
    // The visibility of panels was set above, so the stack has to be computed again.
    Arrange();
}

// The page belongs to Owner, which destroys it; the caller gets a pointer it must not delete while
// Owner lives.
TFrame* CreateQZNalezPage(TComponent* Owner, TWinControl* Parent)
{
    auto* page = CreateComponent<TFQZNalez>(Owner);
    // A parent that the page already has is respected, and Parent is used only when there is none.
    if (!page->Parent())
        page->SetParent(Parent);
    return page;
}
