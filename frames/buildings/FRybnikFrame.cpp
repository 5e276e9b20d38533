// The pond frame.
#include "frames/buildings/FRybnikFrame.h"

#include <cmath>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/buildings/FrameControls.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/NumberFormat.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::IntEdit;
using framebuild::Label;
using framebuild::Panel;

namespace {

// Builds the pond form in code and keeps its visible rows in step with the decree, the kind of
// pond and its age. The constructor ties the controls to the data object by reference strings and
// stacks their panels in the scroll box. UpdateFrame then hides the panels of the other decree
// group, while the kind and age handlers show or hide the dam, state and classification rows.
// FKind carries the chosen kind over to ShowSurcharges, and a change of visibility is followed by
// Restack to close the gaps. The drains grid is filled by its own handlers straight from the
// "Stoky" list.
SelItem kKinds[] = {{0, "rybníky určené pro chov ryb a vodní drůbeže", nullptr, 0},
                    {1, "ostatní rybníky a malé vodní nádrže", nullptr, 0},
                    {2, "velké vodní nádrže, ostatní vodní nádrže a ostatní vodní plochy", nullptr, 0},
                    {SEL_END, nullptr, nullptr, 0}};
SelItem kDams[] = {{0, "údolního typu", nullptr, 0},
                   {1, "boční", nullptr, 0},
                   {2, "hráze zahloubených rybníků", nullptr, 0},
                   {SEL_END, nullptr, nullptr, 0}};
// The first number is the code of the choice, not its place in the list, so 6 and 5 can stand
// first. Codes 0 to 3 carry the same short text here as in kImportanceEarly; keep them equal,
// since both tables serve the same "Vyznam rybnika" value.
SelItem kImportanceLate[] = {
    {6, "rybník s intenzivním chovem ryb", "rybník s intenzivním chovem ryb", 0},
    {5, "rybník s hospodářskou těžbou na udici(úplatně)", "rybník s těžbou na udici", 0},
    {0, "rybník s chovem ryb a nebo vodní drůbeže postavený vedle toku (boční)", "rybník s chovem ryb boční", 0},
    {1, "rybník s chovem ryb a nebo vodní drůbeže postavený na toku (údolní)", "rybník s chovem ryb údolní", 0},
    {2, "ostatní rybníky a malé vodní nádrže", "ostatní rybníky a malé vodní nádrže", 0},
    {3, "všechny rybníky a malé vodní nádrže v přírodní rezervaci", "rybníky a nádrže v přírodní rezervaci", 0},
    {4, "bez zohlednění úbytku produkce", "bez zohlednění úbytku produkce", 0},
    {SEL_END, nullptr, nullptr, 0}};
SelItem kImportanceEarly[] = {
    {0, "rybník s chovem ryb a vodní drůbeže postavený vedle toku (boční)", "rybník s chovem ryb boční", 0},
    {1, "rybník s chovem ryb a vodní drůbeže postavený na toku (údolní)", "rybník s chovem ryb údolní", 0},
    {2, "ostatní rybníky a malé vodní nádrže", "ostatní rybníky a malé vodní nádrže", 0},
    {3, "všechny rybníky a malé vodní nádrže v přírodní rezervaci", "rybníky a nádrže v přírodní rezervaci", 0},
    {SEL_END, nullptr, nullptr, 0}};
SelItem kFlow[] = {{0, "rybník nuceně průtočný", nullptr, 0},
                   {1, "rybník s regulovaným průtokem", nullptr, 0},
                   {SEL_END, nullptr, nullptr, 0}};
SelItem kSilting[] = {{0, "běžné zazemnění", nullptr, 0},
                      {1, "0.25 až 0.5 KP", nullptr, 0},
                      {2, "0.5 až 0.75 KP", nullptr, 0},
                      {3, "nad 0.75 KP", nullptr, 0},
                      {SEL_END, nullptr, nullptr, 0}};
SelItem kSystem[] = {
    {0, "součást kompaktní soustavy samostatně napájených a vypouštěných rybníků", "součást kompaktní soustavy", 0},
    {1, "umístění v soustavě navazujích rybníků bez obtokových stok", "v soustavě navazujících rybníků", 0},
    {2, "ostatní případy", "ostatní případy", 0},
    {SEL_END, nullptr, nullptr, 0}};
SelItem kAccess[] = {{0, "přístupný pro všechny dopravní prostředky", nullptr, 0},
                     {1, "přístupný pouze pro teréní vozidla", nullptr, 0},
                     {2, "ve vegetační sezóně bez přístupové komunikace", nullptr, 0},
                     {SEL_END, nullptr, nullptr, 0}};
SelItem kMud[] = {{0, "méně než 20 cm", nullptr, 0},
                  {1, "20 až 40 cm", nullptr, 0},
                  {2, "více než 40 cm", nullptr, 0},
                  {SEL_END, nullptr, nullptr, 0}};
SelItem kToxic[] = {{0, "neovlivňující kvalitu tržních ryb", nullptr, 0},
                    {1, "zvyšující koncentraci v tržních rybách", nullptr, 0},
                    {SEL_END, nullptr, nullptr, 0}};
// KaGrid1GetData indexes this table directly with the stored "Typ", so the codes must equal the
// positions: 0 first, 1 second. A new kind also needs the range test there widened.
SelItem kDrains[] = {{0, "Zemní stoky", nullptr, 0}, {1, "Zatrubněné stoky", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};

// One line of a check-box panel. The number gives both the component name and the index in
// KaCheckBox, so it must stay below 40; ref is the reference the box is bound to, such as
// "Prirazky.#0".
struct Box {
    int n;
    const char* caption;
    const char* ref;
};

// The exclusive pairs by check-box number.
int partnerOf(int box)
{
    // The pairs are listed in both directions, so either box finds the other. A box without a
    // partner gives 0, and KaCheckBox[0] is left null, which PairChangeData tests for.
    switch (box) {
    case 5: return 6;
    case 6: return 5;
    case 22: return 23;
    case 23: return 22;
    case 24: return 25;
    case 25: return 24;
    case 36: return 37;
    case 37: return 36;
    default: return 0;
    }
}

}  // namespace

TFRybnikFrame::TFRybnikFrame(TComponent* AOwner) : TFStructureFrameBase(AOwner)
{
    // The panels of both decree groups are built here, whatever the decree, and UpdateFrame hides
    // those that do not apply. The rows are made from top to bottom, with FTop as the running
    // position.
    SetName("FRybnikFrame");
    auto selection = [this](TWinControl* parent, const char* name, const char* ref, SelItem* table, int x, int y,
                            int w) {
        // The frame owns the selection, while the given panel is its visual parent and sets its
        // coordinates.
        auto* s = new TKaSelection(this);
        s->SetName(name);
        s->SetParent(parent);
        s->SetReference(ref);
        s->SetBounds(x, y, w, 21);
        // The table goes to the selection that asks: a grid's editor made
        // from this pattern asks for its own (given to the pattern, the
        // editor of a new drain row showed "Neuvedeno" for the kind the row
        // is stored with).
        s->OnSetParams = [table](TObject* sender) {
            // The sender is checked by type, so an object other than a selection is passed over
            // instead of being given the table.
            if (auto* asking = dynamic_cast<TKaSelection*>(sender))
                asking->SetParams(table);
        };
        return s;
    };
    auto boxes = [this](TKaPanel* panel, const char* heading, std::initializer_list<Box> list) {
        // Lines are 22 pixels apart and a heading takes one of them. KaPanel12, with a heading and
        // three boxes, ends at 2 + 22 + 66 = 90 and becomes 92 high; KaPanel11, with seven boxes
        // and no heading, becomes 158 high.
        int y = 2;
        if (heading) {
            Label(this, panel, (AnsiString(panel->Name()) + "H").c_str(), heading, 8, y, 520);
            y += 22;
        }
        for (const Box& b : list) {
            // The box is stored under its own number, so the handlers below can reach it without
            // searching by name.
            KaCheckBox[b.n] = CheckBox(this, panel, (AnsiString("KaCheckBox") + AnsiString(b.n)).c_str(), b.caption,
                                       b.ref, 4, y, 560);
            y += 22;
        }
        panel->SetHeight(y + 2);
    };

    TKaPanel* first = Row("KaPanel0", 30);
    Label(this, first, "KaLabel1", "Rozloha:", 8, 6, 80);
    KaExpEdit1 = new TKaExpEdit(this);
    KaExpEdit1->SetName("KaExpEdit1");
    KaExpEdit1->SetParent(first);
    KaExpEdit1->SetReference("Rozloha");
    KaExpEdit1->SetEditWidth(120);
    KaExpEdit1->SetResultText("= % m2");
    KaExpEdit1->SetDecimalPlaces(2);
    KaExpEdit1->SetBounds(90, 4, 260, 21);
    Label(this, first, "KaLabel2", "Druh:", 360, 6, 50);
    KaSelection2 = selection(first, "KaSelection2", "Druh", kKinds, 410, 4, 340);

    KaPanel14 = Row("KaPanel14", 50);
    KaCheckBox[31] = CheckBox(this, KaPanel14, "KaCheckBox31",
                              "Pozemek v zastavěné části obce nebo do vzdálenosti 200 m od souvisle zast. části obce",
                              "Poloha poz", 4, 2, 740);
    KaCheckBox[32] = CheckBox(this, KaPanel14, "KaCheckBox32",
                              "Pozemek vedený v katastru nemovitostí jako močály a bažiny", "Is bazina", 4, 26, 740);

    KaPanel1 = Row("KaPanel1", 300);
    Label(this, KaPanel1, "KaLabel3", "Stáří:", 8, 6, 200);
    KaIntEdit1 = IntEdit(this, KaPanel1, "KaIntEdit1", "Stari", itWord, 220, 4, 70);
    // A new pond has no age yet (the check asks for it): the field is empty
    // then, not 65 535, and may be emptied again.
    KaIntEdit1->allowedNaN = true;
    Label(this, KaPanel1, "KaLabel4", "Typ hráze:", 8, 32, 200);
    KaSelection3 = selection(KaPanel1, "KaSelection3", "Typ hraze", kDams, 220, 30, 300);
    // Caption and reference of the five dam measures. Their order sets the names KaDoubleEdit1 to
    // KaDoubleEdit5, so a new measure put in the middle would rename those after it.
    const char* dams[5][2] = {{"Délka hráze:", "Delka hraze"},
                              {"Šířka koruny hráze:", "Sirka koruny"},
                              {"Normální výška hladiny:", "Hloubka vody"},
                              {"Převýšení koruny hráze:", "Vyska hraze"},
                              {"Bezpečnostní přeliv - šířka:", "Preliv"}};
    // The rows are 26 pixels apart: the labels run from 58 to 162, and the next control follows at
    // 188. A sixth row would need everything below it moved down and the panel made higher.
    for (int i = 0; i < 5; ++i) {
        Label(this, KaPanel1, (AnsiString("KaLabelD") + AnsiString(i)).c_str(), dams[i][0], 8, 58 + 26 * i, 200);
        DoubleEdit(this, KaPanel1, (AnsiString("KaDoubleEdit") + AnsiString(i + 1)).c_str(), dams[i][1], 2, 220,
                   56 + 26 * i, 90);
        Label(this, KaPanel1, (AnsiString("KaLabelM") + AnsiString(i)).c_str(), "m", 314, 58 + 26 * i, 20);
    }
    KaCheckBox[1] = CheckBox(this, KaPanel1, "KaCheckBox1", "Kbel", "Kbel", 4, 188, 200);
    Label(this, KaPanel1, "KaLabel5", "Stoky:", 8, 214, 100);
    // This selection and the two number fields after it are patterns for the grid's cells, not
    // fields of the form itself. They are hidden and have no position of their own; the grid finds
    // them by the names listed in ColControls, so the names must match.
    KaSelection1 = selection(KaPanel1, "KaSelection1", "Typ", kDrains, 0, 0, 128);
    KaSelection1->SetControlFunction(cfGridPattern);
    KaSelection1->SetVisible(false);
    auto* w = DoubleEdit(this, KaPanel1, "KaDoubleEdit6", "Sirka", 2, 0, 0, 64);
    w->SetControlFunction(cfGridPattern);
    w->SetVisible(false);
    auto* l = DoubleEdit(this, KaPanel1, "KaDoubleEdit7", "Delka", 2, 0, 0, 70);
    l->SetControlFunction(cfGridPattern);
    l->SetVisible(false);
    KaGrid1 = new TKaGrid(this);
    KaGrid1->SetName("KaGrid1");
    KaGrid1->SetParent(KaPanel1);
    KaGrid1->SetBounds(4, 234, 480, 60);
    KaGrid1->SetGridLineWidth(0);
    KaGrid1->SetColCount(8);
    // One width for each of the eight column entries below. They add up to 473, which fits the
    // grid's width of 480.
    const int widths[8] = {48, 128, 64, 65, 23, 58, 70, 17};
    for (int i = 0; i < 8; ++i)
        KaGrid1->SetColWidths(i, widths[i]);
    KaGrid1->SetDefaultRowHeight(22);
    KaGrid1->AutoHeight = true;
    KaGrid1->SetReference("Stoky");
    KaGrid1->SetReferenceType(rtSeqEditor);
    // The entries follow the column order. Those with an asterisk are fixed texts, the others name
    // the pattern controls, which puts editors in columns 1, 3 and 6; KaGrid1EnableCell opens the
    // same three, so the two must change together.
    for (const char* s : {"*Druh:", "KaSelection1", "*Šířka:", "KaDoubleEdit6", "*m", "*Délka:", "KaDoubleEdit7", "*m"})
        KaGrid1->ColControls()->Add(s);
    // With the starting height of 60 the panel comes to 234 + 60 + 6 = 300, the height it was made
    // with; more drains make the grid and then the panel higher.
    GrowWithGrid(KaPanel1, KaGrid1);
    KaGrid1->OnGetData = [this](TObject* s, bool& c) { KaGrid1GetData(s, c); };
    KaGrid1->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { KaGrid1EnableCell(s, c, r, e); };
    KaGrid1->OnDataChanged = [this](TObject* s, int c, int r) { KaGrid1DataChanged(s, c, r); };

    // A sub-frame is not made by Row, so its top, its alignment, the advance of FTop and its place
    // among the rows are set by hand here.
    FVPodilFrame1 = new TFVPodilFrame(this);
    FVPodilFrame1->SetName("FVPodilFrame1");
    FVPodilFrame1->Hint = "VPodil";
    FVPodilFrame1->SetParent(KaScrollBox1);
    FVPodilFrame1->SetTop(FTop);
    FVPodilFrame1->SetAlign(alTop);
    FTop += FVPodilFrame1->Height();
    AddRow(FVPodilFrame1);

    // The state: surcharges, then deductions.
    KaPanel7 = Row("KaPanel7", 10);
    // Made with Panel instead of Row because its height is known only once the three inner panels
    // are filled. FTop is therefore moved on further down, after the height is set.
    KaPanel2 = Panel(this, KaScrollBox1, "KaPanel2", FTop, 760, 10);
    KaPanel2->SetAlign(alTop);
    AddRow(KaPanel2);
    auto sub = [this](TKaPanel* parent, const char* name) {
        // A top of 10000 lies below the panels already there, so top alignment docks a new panel
        // under the earlier ones, in the order of creation.
        TKaPanel* p = Panel(this, parent, name, 10000, 760, 10);
        p->SetAlign(alTop);
        return p;
    };
    const char* good = "V případě velmi dobrého stavu konstrukce tuto zatrhněte";
    const char* bad = "V případě znehodnocení konstrukce tuto zatrhněte";
    KaPanel12 = sub(KaPanel2, "KaPanel12");
    boxes(KaPanel12, good,
          {{2, "hráz - kamenné zpevnění", "Prirazky.#0"},
           {3, "        - koruna hráze a vzdušný svah", "Prirazky.#1"},
           {4, "        - sjezd pro nákladní automobily", "Prirazky.#2"}});
    KaPanel13 = sub(KaPanel2, "KaPanel13");
    // Some boxes here share a reference with KaPanel12: boxes 2 and 22 are both "Prirazky.#0", 3
    // and 26 are "#1", 4 and 27 are "#2". UpdateFrame hides one of the two panels for a known
    // decree, so a single box stands for the value on screen.
    boxes(KaPanel13, good,
          {{22, "hráz - kamenné zpevnění nad 30 cm", "Prirazky.#0"},
           {23, "        - kamenné zpevnění do 30cm", "Prirazky.#10"},
           {24, "        - zpevnění asfaltovou, betonovou vozovkou", "Prirazky.#11"},
           {25, "        - zpevnění štěrkovou vozovkou", "Prirazky.#12"},
           {26, "        - upravený vzdušný svah a odvodnění paty", "Prirazky.#1"},
           {27, "        - sjezd pro nákladní automobily", "Prirazky.#2"},
           {28, "        - upravené loviště pro mechanizaci", "Prirazky.#13"},
           {29, "        - přisypaná stabilizační lavice k návodnímu svahu", "Prirazky.#14"},
           {30, "        - zdravé stromy z tvrdých dřevin (min 4ks/100m)", "Prirazky.#15"}});
    KaPanel11 = sub(KaPanel2, "KaPanel11");
    boxes(KaPanel11, nullptr,
          {{5, "přeliv betonový - opraven", "Prirazky.#3"},
           {6, "                          - rekonstruován", "Prirazky.#4"},
           {7, "dřevěný kbel nový", "Prirazky.#5"},
           {8, "elektropřípojka", "Prirazky.#8"},
           {9, "výpustní potrubí", "Prirazky.#7"},
           {10, "betonový kbel", "Prirazky.#6"},
           {11, "obtoková stoka", "Prirazky.#9"}});
    // The heights are 92, 224 and 158, so the panel starts 474 high.
    KaPanel2->SetHeight(KaPanel12->Height() + KaPanel13->Height() + KaPanel11->Height());
    FTop += KaPanel2->Height();
    KaPanel3 = Panel(this, KaScrollBox1, "KaPanel3", FTop, 760, 10);
    KaPanel3->SetAlign(alTop);
    AddRow(KaPanel3);
    KaPanel10 = sub(KaPanel3, "KaPanel10");
    boxes(KaPanel10, bad,
          {{21, "hráz - bez nebo se silně narušeným zpevněním", "Srazky.#0"},
           {33, "        - značně narušená koruna hráze", "Srazky.#1"},
           {34, "        - značně narušený vzdušný svah", "Srazky.#6"},
           {35, "        - měkké, nebezpečné nebo nemocné stromy na hrázi", "Srazky.#7"}});
    KaPanel9 = sub(KaPanel3, "KaPanel9");
    // Boxes 19 and 20 use the same references as 21 and 33 in KaPanel10, "Srazky.#0" and
    // "Srazky.#1"; here too the decree decides which panel stays.
    boxes(KaPanel9, bad,
          {{19, "hráz - bez nebo se silně narušeným zpevněním", "Srazky.#0"},
           {20, "        - značně narušená koruna hráze", "Srazky.#1"}});
    KaPanel8 = sub(KaPanel3, "KaPanel8");
    boxes(KaPanel8, nullptr,
          {{36, "přeliv - značně narušené betonové konstrukce", "Srazky.#2"},
           {37, "          - porušené těleso hráze", "Srazky.#3"},
           {38, "výpusť - porušené konstrukční prvky kbelu", "Srazky.#4"},
           {39, "            - porušené výpustní potrubí", "Srazky.#5"}});
    // The water line goes under the last box: the panel is 92 high at this point, so the line
    // starts at 92 and the panel then grows to 118. Being a child of KaPanel8, it also disappears
    // together with KaPanel3.
    WaterPanel = Panel(this, KaPanel8, "WaterPanel", KaPanel8->Height(), 760, 26);
    Label(this, WaterPanel, "KaLabel6", "Zásobení vodou (Z1 nebo Z2):", 8, 4, 220);
    DoubleEdit(this, WaterPanel, "KaDoubleEdit8", "Zasobeni vodou", 2, 230, 2, 100);
    Label(this, WaterPanel, "KaLabel7", "m3/rok", 334, 4, 60);
    KaPanel8->SetHeight(KaPanel8->Height() + 26);
    KaPanel3->SetHeight(KaPanel10->Height() + KaPanel9->Height() + KaPanel8->Height());
    FTop += KaPanel3->Height();

    // The height of 190 is the sum of its two parts, KaPanel5 with 82 and KaPanel6 with 108. They
    // are separate panels because the lower one is shown for kind 0 alone.
    KaPanel4 = Row("KaPanel4", 190);
    KaPanel5 = Panel(this, KaPanel4, "KaPanel5", 0, 760, 82);
    Label(this, KaPanel5, "KaLabel8", "Vodohospodářský význam:", 8, 6, 220);
    KaSelection5 = new TKaSelection(this);
    KaSelection5->SetName("KaSelection5");
    KaSelection5->SetParent(KaPanel5);
    KaSelection5->SetReference("Vyznam rybnika");
    KaSelection5->SetBounds(230, 4, 500, 21);
    // The decree is looked up when the selection asks for its table, not while the frame is being
    // built, so the choices follow the decree in force then. Index 5 gives the early table, index
    // 6 the late one with codes 4 to 6 added.
    KaSelection5->OnSetParams = [this](TObject*) {
        KaSelection5->SetParams(IsDecreeAtLeast(GetDecreeIndexOfControl(this), 6) ? kImportanceLate : kImportanceEarly);
    };
    Label(this, KaPanel5, "KaLabel9", "Průtok:", 8, 32, 220);
    selection(KaPanel5, "KaSelection6", "Prutok", kFlow, 230, 30, 400);
    Label(this, KaPanel5, "KaLabel10", "Úroveň zazemnění:", 8, 58, 220);
    selection(KaPanel5, "KaSelection7", "Zazemneni", kSilting, 230, 56, 300);
    KaPanel6 = Panel(this, KaPanel4, "KaPanel6", 82, 760, 108);
    Label(this, KaPanel6, "KaLabel11", "Začlenění do soustav:", 8, 6, 220);
    selection(KaPanel6, "KaSelection8", "Zacleneni", kSystem, 230, 4, 500);
    Label(this, KaPanel6, "KaLabel12", "Přístupnost rybníka:", 8, 32, 220);
    selection(KaPanel6, "KaSelection9", "Pristupnost", kAccess, 230, 30, 400);
    Label(this, KaPanel6, "KaLabel13", "Vrstva bahna:", 8, 58, 220);
    selection(KaPanel6, "KaSelection10", "Zabahneni", kMud, 230, 56, 300);
    Label(this, KaPanel6, "KaLabel14", "Kontaminace toxickými látkami:", 8, 84, 220);
    selection(KaPanel6, "KaSelection11", "Kontaminace", kToxic, 230, 82, 400);

    // The last row, so FTop is not moved on after it.
    FKorekceKPFrame1 = new TFKorekceKPFrame(this);
    FKorekceKPFrame1->SetName("FKorekceKPFrame1");
    FKorekceKPFrame1->Hint = "KP";
    FKorekceKPFrame1->SetParent(KaScrollBox1);
    FKorekceKPFrame1->SetTop(FTop);
    FKorekceKPFrame1->SetAlign(alTop);
    AddRow(FKorekceKPFrame1);

    // The handlers are attached last because they reach panels that are made after the control
    // that fires them: the kind sits in the first row but switches KaPanel6 and WaterPanel.
    KaSelection2->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection2ChangeData(s, v, l); };
    KaIntEdit1->OnChangeData = [this](TObject* s, int v, bool l) { KaIntEdit1ChangeData(s, v, l); };
    // These are the boxes partnerOf knows. A new pair has to be added both there and here.
    for (int n : {5, 6, 22, 23, 24, 25, 36, 37})
        KaCheckBox[n]->OnChangeData = [this, n](TObject*, bool v, bool l) { PairChangeData(n, v, l); };
}

// Takes the decree from the control, not from the argument, and hides what the other group uses.
// Indexes 1 to 5 keep KaPanel12 and KaPanel9, indexes from 6 keep KaPanel13, KaPanel10 and
// KaPanel14; KaPanel11 and KaPanel8 belong to both. An index outside the range changes no panel
// and just restacks.
void TFRybnikFrame::UpdateFrame(Byte)
{
    const unsigned char d = GetDecreeIndexOfControl(this);
    FDecree = d;
    if (d >= 1 && d <= 5) {
        KaPanel13->SetVisible(false);
        KaPanel10->SetVisible(false);
        KaPanel14->SetVisible(false);
        FKorekceKPFrame1->UpdateFrame(0, -1);
        FVPodilFrame1->UpdateFrame(-1, -1);
    } else if (d >= 6 && d <= DECREE_COUNT) {
        KaPanel12->SetVisible(false);
        KaPanel9->SetVisible(false);
        // The correction mode is 1 for indexes 6 and 7, 2 for 8 and 9, and 3 from 10 on, the same
        // steps as in the well's table of modes.
        FKorekceKPFrame1->UpdateFrame(d <= 7 ? 1 : d <= 9 ? 2 : 3, -1);
        FVPodilFrame1->UpdateFrame(-1, -1);
    }
    Restack();
}

// Kind 2, the large reservoirs, loses the dam, state and classification rows; kinds 0 and 1 keep
// them, and kind 0 alone has the pond-system panel and the water supply. Loading a document runs
// the same path as a choice by the user, so an opened pond gets its proper rows.
void TFRybnikFrame::KaSelection2ChangeData(TObject*, int Value, bool)
{
    // A value that is none of the three kinds, such as one not chosen yet, leaves the rows and
    // FKind as they are.
    if (Value < 0 || Value > 2)
        return;
    FKind = Value;
    const bool pond = Value != 2;
    KaPanel1->SetVisible(pond);
    KaPanel7->SetVisible(pond);
    KaPanel3->SetVisible(pond);
    KaPanel4->SetVisible(pond);
    KaPanel6->SetVisible(Value == 0);
    WaterPanel->SetVisible(Value == 0);
    // The surcharges depend on the age as well, so for a pond that decision is left to
    // ShowSurcharges. FKind is already set above, as that method reads it.
    if (pond)
        ShowSurcharges();
    else
        KaPanel2->SetVisible(false);
    Restack();
}

// The age is read from the data object, not from the edit, so the handlers of the kind and of the
// age can both call this without passing anything.
void TFRybnikFrame::ShowSurcharges()
{
    // An age not given is 0xFFFF, and a missing data object counts the same. That is greater than
    // 25, so the surcharges are shown then; an age of 25 hides them and 26 shows them.
    const unsigned age = DataObject() ? DataObject()->GetWord("Stari") : 0xFFFF;
    KaPanel2->SetVisible(FKind != 2 && age > 25);
    Restack();
}

// The new value and the loading flag are not needed: the stored age is read again, and a loaded
// age must set the panel just as a typed one does.
void TFRybnikFrame::KaIntEdit1ChangeData(TObject*, int, bool) { ShowSurcharges(); }

void TFRybnikFrame::PairChangeData(int box, bool Value, bool FromLoaded)
{
    // Unticking stops here, so clearing the partner below cannot come back and clear the first
    // box, even if it fires this handler.
    if (FromLoaded || !Value)
        return;
    TKaCheckBox* partner = KaCheckBox[partnerOf(box)];
    // The partner's stored state is read through its own reference. If it is off already, nothing
    // is written. Ticking box 22 while "Prirazky.#10" is set goes on to clear box 23.
    if (!partner || !DataObject() || !DataObject()->GetBool(partner->Reference().c_str()))
        return;
    Byte off = 0;
    // Writes the cleared value through the partner control to its data, then reads it back so that
    // the box on screen agrees.
    partner->SetData(&off, sopWrite);
    partner->GetData();
}

void TFRybnikFrame::KaGrid1GetData(TObject*, bool& Custom)
{
    // Tells the grid that its cells are filled here.
    Custom = true;
    TKaList* list = DataObject() ? DataObject()->GetList("Stoky") : nullptr;
    const int count = list ? list->GetSize() : 0;
    // One row more than the list holds, for entering a new drain: two drains give three rows, and
    // an empty or missing list gives one.
    KaGrid1->SetRowCount(count + 1);
    for (int r = 0; r <= count; ++r) {
        // The extra row has no item behind it, so it must not be looked up in the list. Its kind
        // counts as 0, which gives it the captions of an open drain and empty values.
        TKaDataObject* row = r < count ? list->GetItem(static_cast<unsigned short>(r))->GetInternalData() : nullptr;
        const unsigned kind = row ? row->GetByte("Typ") : 0;
        KaGrid1->SetCell(0, r, "Druh:");
        // A kind above 1 has no text in kDrains, so the cell stays empty instead of reading the
        // end mark or beyond it.
        KaGrid1->SetCell(1, r, row && kind <= 1 ? AnsiString(kDrains[kind].text) : AnsiString());
        // Kind 0 is described by its width in metres, a piped drain by its diameter in
        // millimetres. Both are kept in "Sirka", so caption and unit must change together.
        KaGrid1->SetCell(2, r, kind == 0 ? "Šířka:" : "Průměr:");
        const double w = row ? row->GetDouble("Sirka") : NAN;
        // A width not given is NaN and shows as an empty cell; the length below is treated the
        // same way.
        KaGrid1->SetCell(3, r, row && !std::isnan(w) ? FormatNumber(w, 2, 0, false) : AnsiString());
        KaGrid1->SetCell(4, r, kind == 0 ? "m" : "mm");
        KaGrid1->SetCell(5, r, "Délka:");
        const double l = row ? row->GetDouble("Delka") : NAN;
        KaGrid1->SetCell(6, r, row && !std::isnan(l) ? FormatNumber(l, 2, 0, false) : AnsiString());
        KaGrid1->SetCell(7, r, "m");
    }
}

void TFRybnikFrame::KaGrid1EnableCell(TObject*, int Col, int, eEnableCell& Enabled)
{
    // Columns 1, 3 and 6 hold the kind, the width or diameter, and the length. The row makes no
    // difference, so the extra row can be filled in too.
    Enabled = Col == 1 || Col == 3 || Col == 6 ? ecEditable : ecReadOnly;
}

void TFRybnikFrame::KaGrid1DataChanged(TObject*, int Col, int Row)
{
    // The kind is the one column whose change affects other cells of its row.
    if (Col != 1)
        return;
    TKaList* list = DataObject() ? DataObject()->GetList("Stoky") : nullptr;
    // The row may be the extra one at the end, which has no item in the list yet.
    if (!list || Row < 0 || Row >= list->GetSize())
        return;
    const unsigned kind = list->GetItem(static_cast<unsigned short>(Row))->GetInternalData()->GetByte("Typ");
    // Sets the same caption and unit as KaGrid1GetData, for this row alone, without filling the
    // grid again. The stored number is not converted between metres and millimetres.
    KaGrid1->SetCell(2, Row, kind == 0 ? "Šířka:" : "Průměr:");
    KaGrid1->SetCell(4, Row, kind == 0 ? "m" : "mm");
}
