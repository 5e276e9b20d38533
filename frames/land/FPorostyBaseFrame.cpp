// What the growth frames share.
#include "frames/land/FPorostyBaseFrame.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaTabPages.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/richtext/KaRichText.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/buildings/FrameControls.h"
#include "frames/land/GridNumbers.h"
#include "methods/LesyTables.h"
#include "methods/PorostyTables.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Threads.h"
#include "shell/MTextEditorFrame.h"

using framebuild::DoubleEdit;
using framebuild::IntEdit;
using framebuild::Label;
using framebuild::Panel;
using framebuild::StringEdit;

namespace {

// Width of the panels; the frame itself is 20 wider.
constexpr int kTabWidth = 900;
// Serves both as the grids' row height and as the line step of the deduction and guidance panels.
constexpr int kRowHeight = 22;

// The largest 32-bit value has ten digits, so the buffer has room to spare.
AnsiString unsignedText(unsigned v)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u", v);
    return AnsiString(buffer);
}

bool isLabel(const TFPorostyBaseFrame::Column& c)
{
    return c.Kind == TFPorostyBaseFrame::ckLabel;
}

// Width of the cell and of its pattern control. A label gets 7 per byte plus 6, but at least 22:
// "Bonita:" gives 7 * 7 + 6 = 55, while "ks" gives 20 and is raised to 22. The length counts
// bytes, so accented letters stored as several bytes widen the column.
int columnWidth(const TFPorostyBaseFrame::Column& c)
{
    switch (c.Kind) {
    case TFPorostyBaseFrame::ckLabel: {
        const int n = static_cast<int>(std::char_traits<char>::length(c.Text));
        return std::max(22, n * 7 + 6);
    }
    case TFPorostyBaseFrame::ckKind: return 240;
    case TFPorostyBaseFrame::ckText: return 140;
    case TFPorostyBaseFrame::ckButton: return 60;
    case TFPorostyBaseFrame::ckQuantity:
    case TFPorostyBaseFrame::ckGeneral: return 80;
    default: return 50;
    }
}

}  // namespace

// Builds the page control and the classification tab that derived frames rely on: AddClassRow and
// AddPodilFrame place their controls on TabSheet1.
TFPorostyBaseFrame::TFPorostyBaseFrame(TComponent* AOwner) : TKaMainFrame(AOwner)
{
    SetBounds(0, 0, kTabWidth + 20, 600);
    KaPageControl1 = new TKaPageControl(this);
    KaPageControl1->SetName("KaPageControl1");
    KaPageControl1->SetParent(this);
    KaPageControl1->SetAlign(alClient);
    TabSheet1 = AddTab("TabSheet1", "Zatřídění");
    SubFrameContainer = Box(TabSheet1);
}

// The frame's own window is made first, because the page control's window needs it as parent.
void TFPorostyBaseFrame::CreateWindowHandle(const TCreateParams& Params)
{
    TKaMainFrame::CreateWindowHandle(Params);
    if (KaPageControl1)
        KaPageControl1->HandleNeeded();
}

// Nothing is cached, so each caller gets the decree that applies at that moment.
unsigned char TFPorostyBaseFrame::FindDecree()
{
    return GetDecreeIndexOfControl(this);
}

// ---------------------------------------------------------------------------
// Layout

TTabSheet* TFPorostyBaseFrame::AddTab(const char* name, const char* caption)
{
    TTabSheet* tab = nullptr;
    // The scroll box is named after the tab, "TabSheet2" giving "TabSheet2Box". Content goes into
    // this box, not directly onto the tab.
    TKaScrollBox* box =
        kacontrols::AddScrollingTab(this, KaPageControl1, name, caption, (std::string(name) + "Box").c_str(), &tab);
    // Registers the tab for Box, AddBlock and Restack; a tab made without AddTab is unknown to all
    // three.
    FTabs.push_back(TabBlocks{tab, box, {}});
    return tab;
}

TKaScrollBox* TFPorostyBaseFrame::Box(TTabSheet* tab) const
{
    for (const TabBlocks& t : FTabs)
        if (t.Tab == tab)
            return t.Box;
    // Reached for a tab not made by AddTab, such as the description tab.
    return nullptr;
}

// Appends the block to the tab's vertical order. The block must already have its parent, since
// only its top is set here, and a tab that isn't registered is ignored.
void TFPorostyBaseFrame::AddBlock(TTabSheet* tab, TControl* block)
{
    for (TabBlocks& t : FTabs)
        if (t.Tab == tab) {
            t.Blocks.push_back(block);
            Restack(tab);
            return;
        }
}

// Lays the visible blocks one under another with a gap of 4. Two blocks of heights 20 and 100 land
// at 4 and 28, and a third would start at 132. It has to run again whenever a block changes its
// height or visibility.
void TFPorostyBaseFrame::Restack(TTabSheet* tab)
{
    for (TabBlocks& t : FTabs) {
        if (t.Tab != tab)
            continue;
        int top = 4;
        for (TControl* c : t.Blocks) {
            // A hidden block takes no space and keeps its old top until a later restack finds it
            // visible.
            if (!c->Visible())
                continue;
            c->SetTop(top);
            top += c->Height() + 4;
        }
    }
}

void TFPorostyBaseFrame::RestackAll()
{
    for (TabBlocks& t : FTabs)
        Restack(t.Tab);
}

TKaLabel* TFPorostyBaseFrame::AddTitle(TTabSheet* tab, const char* name, const char* text)
{
    TKaLabel* l = Label(this, Box(tab), name, text, 8, 0, 600);
    AddBlock(tab, l);
    return l;
}

// The height may be provisional: callers that pass 10 add their rows, set the real height and
// restack the tab.
TKaPanel* TFPorostyBaseFrame::AddPanel(TTabSheet* tab, const char* name, int height)
{
    TKaPanel* p = Panel(this, Box(tab), name, 0, kTabWidth, height);
    AddBlock(tab, p);
    return p;
}

// Adds one line to the classification panel: a text and a button that opens the tab and moves the
// focus to its grid.
TKaButton* TFPorostyBaseFrame::AddClassRow(const char* buttonName, const char* text, TTabSheet* tab,
                                           std::vector<TKaGrid*> grids, TKaLabel** label)
{
    // The panel is created with the first row, so that call fixes its place among the blocks of
    // the tab.
    if (!KaMainPanel) {
        KaMainPanel = Panel(this, Box(TabSheet1), "KaMainPanel", 0, kTabWidth, 8);
        AddBlock(TabSheet1, KaMainPanel);
    }
    const AnsiString n(buttonName);
    TKaLabel* l = Label(this, KaMainPanel, ("KaLabelC" + n).c_str(), text, 8, FClassTop + 6, 780);
    if (label)
        *label = l;
    auto* b = new TKaButton(this);
    b->SetName(buttonName);
    b->SetParent(KaMainPanel);
    b->SetCaption("Zobrazit");
    b->SetBounds(796, FClassTop + 2, 90, 24);
    // The tab and the list of grids are captured by value, because the click comes long after this
    // call has returned.
    b->OnClick = [this, tab, grids](TObject*) {
        // The page is switched first, as a control on a hidden page can't take the focus; then the
        // first grid able to take it gets it.
        KaPageControl1->SetActivePage(tab);
        for (TKaGrid* g : grids)
            if (g && g->CanFocus()) {
                g->SetFocus();
                break;
            }
    };
    // FClassTop is the running top of the next row. Each row takes 30, and the panel ends 6 below
    // the last one.
    FClassTop += 30;
    KaMainPanel->SetHeight(FClassTop + 6);
    // The panel has grown, so the blocks beneath it must move down.
    Restack(TabSheet1);
    return b;
}

// Must have run before a frame's UpdateFrame, which uses FVPodilFrame1 without a null check.
void TFPorostyBaseFrame::AddPodilFrame()
{
    FVPodilFrame1 = new TFVPodilFrame(this);
    FVPodilFrame1->SetName("FVPodilFrame1");
    FVPodilFrame1->Hint = "VPodil";
    FVPodilFrame1->SetParent(Box(TabSheet1));
    FVPodilFrame1->SetLeft(0);
    AddBlock(TabSheet1, FVPodilFrame1);
}

TKaLabel* TFPorostyBaseFrame::AddHeading(TKaPanel* panel, int& y, const char* text)
{
    // The vertical position makes the name unique within the panel: a heading at y = 2 of
    // KaPanel21 is called "KaLabelHKaPanel212".
    TKaLabel* l = Label(this, panel, ("KaLabelH" + AnsiString(panel->Name().c_str()) + AnsiString(y)).c_str(), text,
                        8, y + 3, 600);
    // Only y moves on. Unlike AddByteRow, this leaves the panel's height alone, so a heading at
    // the end needs the caller to set it.
    y += kRowHeight;
    return l;
}

// Adds a percentage line bound to path and moves y to the next one. The sign is just a label: the
// stored value runs from 0 to max for deductions and surcharges alike.
TKaIntEdit* TFPorostyBaseFrame::AddByteRow(TKaPanel* panel, int& y, const char* name, const char* path, int max,
                                          const char* sign, const char* text)
{
    const AnsiString n(name);
    Label(this, panel, ("KaLabelT" + n).c_str(), text, 8, y + 3, 620);
    Label(this, panel, ("KaLabelS" + n).c_str(), sign, 640, y + 3, 12);
    TKaIntEdit* e = IntEdit(this, panel, name, path, itByte, 656, y, 50);
    e->SetMinValue(0);
    e->SetMaxValue(max);
    Label(this, panel, ("KaLabelP" + n).c_str(), "%", 710, y + 3, 20);
    y += kRowHeight;
    // Keeps the height at y + 4, from which AddNewerForestPanels works back to y to go on adding
    // rows.
    panel->SetHeight(y + 4);
    return e;
}

TKaDoubleEdit* TFPorostyBaseFrame::AddDoubleRow(TKaPanel* panel, int& y, const char* name, const char* path,
                                               double max, const char* text)
{
    const AnsiString n(name);
    Label(this, panel, ("KaLabelT" + n).c_str(), text, 8, y + 3, 620);
    Label(this, panel, ("KaLabelS" + n).c_str(), "-", 640, y + 3, 12);
    TKaDoubleEdit* e = DoubleEdit(this, panel, name, path, 2, 656, y, 50);
    // A max of 0 or less leaves the field without limits.
    if (max > 0) {
        e->SetMinValue(0);
        e->SetMaxValue(max);
    }
    Label(this, panel, ("KaLabelP" + n).c_str(), "%", 710, y + 3, 20);
    y += kRowHeight;
    panel->SetHeight(y + 4);
    return e;
}

// Builds the deduction panel common to the forest stands, elements 0 to 21 of "Srazky". The last
// parameter is not used.
TKaPanel* TFPorostyBaseFrame::AddForestDeductions(TTabSheet* tab, const char* name, int)
{
    TKaPanel* p = AddPanel(tab, name, 10);
    int y = 2;
    struct Row {
        // Index into "Srazky", and so part of the stored data: a row may move on screen but must
        // keep its number.
        int element;  // -1: heading
        int max;
        const char* text;
    };
    static const Row kRows[] = {
        {-1, 0, "Imisní lesy:"},
        {0, 20, "Stupeň poškození I: až do -20%"},
        {1, 30, "Stupeň poškození II: až do -30%"},
        {2, 40, "Stupeň poškození IIIa: až do -40%"},
        {3, 60, "Stupeň poškození IIIb: až do -60%"},
        {4, 80, "Stupeň poškození IV: až do -80%"},
        {-1, 0, "Ochranné lesy:"},
        {5, 80, "Lesy na mimořádně nepříznivých stanovištích: až do -80%"},
        {6, 80, "Lesy vysokohorské pod horní hranicí vegetace: až do -80%"},
        {7, 80, "Lesy v klečovém vegetačním stupni: až do -80%"},
        {-1, 0, "Lesy zvláštního určení:"},
        {8, 20, "Lesy v pásmu ochrany vodních zdrojů 1. stupně: až do -20%"},
        {9, 20, "Lesy v ochranném pasmu zdrojů léčivých vod: až do -20%"},
        {10, 40, "Lesy národních parků - 1. zóna: až do -40%"},
        {11, 20, "Lesy národních parků - 2.zóna: až do -20%"},
        {12, 20, "Lesy ve zvláštně cháněných územích: až do -20%"},
        {-1, 0, "Kvalitativní znaky:"},
        {13, 25, "Kmeny postižené v horní části zlomem:"},
        {14, 26, "Kmeny postižené v dolní čáti hnilobou jádra v průměrné délce 2 m:"},
        {15, 30, "Kmeny postižené v dolní čáti hnilobou jádra v průměrné délce 3 m:"},
        {16, 38, "Kmeny postižené v dolní čáti hnilobou jádra v průměrné délce 4 m:"},
        {17, 52, "Kmeny postižené v dolní čáti hnilobou jádra v průměrné délce 5 m:"},
        {18, 36, "Kmeny postižené zlomem a hnilobou:"},
        {19, 40, "Mimořádně kvalitní porosty s výřezy 1. jakostní třídy:"},
        {20, 40, "Les nízký:"},
        {21, 15, "Výskyt souší v porostu mimo imisní lesy:"},
    };
    for (const Row& r : kRows) {
        if (r.element < 0) {
            AddHeading(p, y, r.text);
            continue;
        }
        // Element 5, for example, is bound to "Srazky.#5" and edited in "KaIntEditS5".
        const AnsiString path = "Srazky.#" + AnsiString(r.element);
        // Element 19, for stands of exceptional quality, is the one surcharge in the list and so
        // shows a plus; its value is stored like the others.
        AddByteRow(p, y, ("KaIntEditS" + AnsiString(r.element)).c_str(), path.c_str(), r.max,
                   r.element == 19 ? "+" : "-", r.text);
    }
    p->SetHeight(y + 4);
    // AddPanel stacked the panel at its provisional height of 10, so the tab is laid out again at
    // the full height.
    Restack(tab);
    return p;
}

// Shows the limits as text only; no field is bound and none of the percentages is enforced here.
TKaPanel* TFPorostyBaseFrame::AddOrnamentalGuidance(TTabSheet* tab, const char* name)
{
    TKaPanel* p = AddPanel(tab, name, 10);
    int y = 2;
    AddHeading(p, y, "Úprava cen okrasných rostlin:");
    static const char* const kLines[5] = {
        "3.1. Stromy v částečném zápoji: až do - 50%",
        "3.2. Stromy v plném zápoji s výrazně deformovaným vzhledem: až do 90 %",
        "3.3. Keře v zapojených, udržovaných výsadbách: až - 50%",
        "3.4. Keře v zapojených, neudržovaných výsadbách: až do - 90%",
        "3.5. Neudržované dřeviny vzniklé přirozeným způsobem: až do - 90%",
    };
    for (int i = 0; i < 5; ++i) {
        Label(this, p, (AnsiString(name) + "L" + AnsiString(i)).c_str(), kLines[i], 24, y + 3, 700);
        y += kRowHeight;
    }
    p->SetHeight(y + 4);
    Restack(tab);
    return p;
}

TKaPanel* TFPorostyBaseFrame::AddPlantingKinds(TTabSheet* tab, const char* panelName, const char* groupName,
                                              std::vector<PlantingKind> kinds, TKaGroupBox** group)
{
    // A caption area of 24, 22 for each kind and 8 below: nine kinds give 24 + 198 + 8 = 230, and
    // the panel is 4 higher.
    const int height = 24 + 22 * static_cast<int>(kinds.size()) + 8;
    TKaPanel* p = AddPanel(tab, panelName, height + 4);
    auto* box = new TKaGroupBox(this);
    box->SetName(groupName);
    box->SetParent(p);
    box->SetCaption("Druh výsadby okrasných rostlin:");
    box->SetReference("Druh okr");
    // Once a kind is chosen, it can be replaced by another but not cleared by a click.
    box->AllowUncheck = false;
    box->SetBounds(4, 2, 860, height);
    int i = 0;
    for (const PlantingKind& k : kinds) {
        auto* r = new TKaRadioButton(this);
        r->SetName((AnsiString(groupName) + "R" + AnsiString(i)).c_str());
        r->SetParent(box);
        r->SetCaption(k.Text);
        // The Index is the kind's own value, not its position i, so the display order does not
        // touch the stored number.
        r->Index = k.Value;
        r->SetBounds(10, 20 + 22 * i, 840, 20);
        ++i;
    }
    if (group)
        *group = box;
    return p;
}

// Extends the common deductions with elements 22 to 24 and adds the position panel. Both panels
// are handed back through the reference parameters.
void TFPorostyBaseFrame::AddNewerForestPanels(TTabSheet* tab, TKaPanel*& deductions, TKaPanel*& position)
{
    deductions = AddForestDeductions(tab, "KaPanel21");
    // Takes up the line where AddForestDeductions stopped: its 26 lines from y = 2 end at 574, the
    // height is 578, and 578 - 4 gives 574 again.
    int y = deductions->Height() - 4;
    AddByteRow(deductions, y, "KaIntEditS22", "Srazky.#22", 50, "-",
               "Ostatní vlivy, např škody způsobené střelbou, poddolováním lesa apod:");
    // The text of element 23 needs three lines. The first two are bare labels with a step of 18,
    // and the third comes from AddByteRow, so the field stands beside the last line.
    Label(this, deductions, "KaLabelS23a", "Porosty dřevin s výrazně nižší produkční shopností nebo nižším ", 8,
          y + 3, 620);
    y += 18;
    Label(this, deductions, "KaLabelS23b", "zpeněřením sortimentů opriti úrovni skupiny dřevin, ve které jsou ", 8,
          y + 3, 620);
    y += 18;
    AddByteRow(deductions, y, "KaIntEditS23", "Srazky.#23", 40, "-", "zařazeny (např. habr): až do - 40%");
    AddByteRow(deductions, y, "KaIntEditS24", "Srazky.#24", 50, "-",
               "Porosty borovice černé a ceru s mimořádně nekvalitními výřezy:");

    position = AddPanel(tab, "KaPanel23", 10);
    y = 2;
    AddHeading(position, y, "Vliv polohy:");
    struct Row {
        double max;
        const char* text;
    };
    // The limit is the largest of the figures in the text: "6, 10 nebo 14%" gives 14. The field
    // does not enforce the smaller ones. The first row is charged for each 100 m, so it is capped
    // at 100.
    static const Row kRows[9] = {
        {100, "Prodloužení přibližovací vzdálenosti [srážky za každých 100m nad 600m až do 2, 3 nebo 3%]"},
        {7, "Přibližování na svahu od 21 do 33% [srážky až do 2, 3 nebo 7%]"},
        {14, "Přibližování na svahu od 34 do 50% [srážky až do 6, 10 nebo 14%]"},
        {22, "Přibližování na svahu od 51 do 70% [srážky až do 10, 17 nebo 22%]"},
        {57, "Přibližování na svahu nad 70% [srážky až do 26, 49 nebo 57%]"},
        {21, "Přibližování na trvale neůnosném podlaží [srážky až do 9, 16 nebo 21%]"},
        {11, "Přibližování na podmíněně neúnosném podlaží [srážky až do  5, 8 nebo11%]"},
        {6, "Přibližování v terénu s význačnými překážkami [srážky až do 3, 6 nebo 6%]"},
        {90, "Přibližování v prostorech do 60 let na svazích nad 70% [srážky až do 43, 82 nebo 90%]"},
    };
    // The position i is the element of "D srazky", so these rows must not be reordered: row 3 is
    // stored in "D srazky.#3".
    for (int i = 0; i < 9; ++i)
        AddDoubleRow(position, y, ("KaDoubleEditD" + AnsiString(i)).c_str(), ("D srazky.#" + AnsiString(i)).c_str(),
                     kRows[i].max, kRows[i].text);
    // One restack serves both panels, since they are on the same tab and the first has grown since
    // it was stacked.
    Restack(tab);
}

// The sheet is made directly instead of through AddTab, because the editor fills the whole page
// and needs no scroll box or stacking.
void TFPorostyBaseFrame::AddDescriptionTab()
{
    TabSheet4 = new TTabSheet(this);
    TabSheet4->SetName("TabSheet4");
    TabSheet4->SetPageControl(KaPageControl1);
    TabSheet4->SetCaption("Popis");
    FTextEditorFrame1 = new TFTextEditorFrame(this);
    FTextEditorFrame1->SetName("FTextEditorFrame1");
    FTextEditorFrame1->SetParent(TabSheet4);
    FTextEditorFrame1->SetAlign(alClient);
    TKaRichText* text = FTextEditorFrame1->KaRichText1;
    text->DataObjectType = dotExtra;
    text->SetReference("Description");
    text->OnGetContext = [this](TObject* s, unsigned short& c) { FTextEditorFrame1KaRichText1GetContext(s, c); };
    // The frame is to open on the classification tab, whatever adding the pages has made active.
    KaPageControl1->SetActivePage(TabSheet1);
}

void TFPorostyBaseFrame::FTextEditorFrame1KaRichText1GetContext(TObject*, unsigned short& Context)
{
    Context = DescriptionContext;
}

// ---------------------------------------------------------------------------
// Grids

std::vector<TFPorostyBaseFrame::Column> TFPorostyBaseFrame::FruitColumns(bool minimumPrice)
{
    // The plant columns are followed by either a minimum price or a surcharge. Both are ckByte, so
    // a stored 0xFF is shown as an empty cell.
    std::vector<Column> c = PlantColumns();
    if (minimumPrice) {
        c.push_back({ckLabel, "Min. cena:"});
        c.push_back({ckByte, "Min cena"});
        c.push_back({ckLabel, "Kč"});
    } else {
        c.push_back({ckLabel, "Přirážka:"});
        c.push_back({ckByte, "Prirazka"});
        c.push_back({ckLabel, "%"});
    }
    return c;
}

// Column order matters: the label right after "Mnozstvi" becomes the unit cell, and "Počet:" is
// recognised as the quantity label. Columns keep bare pointers to their texts, so deductionLabel
// must outlive the grid.
std::vector<TFPorostyBaseFrame::Column> TFPorostyBaseFrame::PlantColumns(const char* deductionLabel)
{
    return {{ckKind, "Typ"},      {ckText, "Jiny popis"},     {ckLabel, "Počet:"}, {ckQuantity, "Mnozstvi", 2},
            {ckLabel, "ks"},      {ckLabel, "Stáří:"},        {ckWord, "Stari"},   {ckLabel, deductionLabel},
            {ckByte, "Srazka"},   {ckLabel, "%"}};
}

std::vector<TFPorostyBaseFrame::Column> TFPorostyBaseFrame::ForestColumns(bool small)
{
    std::vector<Column> c = {{ckKind, "Typ"},        {ckText, "Jmeno"},         {ckLabel, "Výměra:"},
                             {ckQuantity, "Mnozstvi", 2}, {ckLabel, "m2"},     {ckLabel, "Stáří:"},
                             {ckWord, "Stari"},      {ckLabel, "Obmýtí:"},      {ckWord, "Obmyti"},
                             {ckLabel, "Zastoupení:"}};
    // Small stands hold their share as a floating number in "Podil", the others as a byte in
    // "Zastoupeni". The latter is ckUnsigned, so 255 would be shown as a number, not as an empty
    // cell.
    if (small)
        c.push_back({ckGeneral, "Podil"});
    else
        c.push_back({ckUnsigned, "Zastoupeni"});
    c.push_back({ckLabel, "%"});
    c.push_back({ckLabel, "Bonita:"});
    c.push_back({ckUnsigned, "Bonita"});
    c.push_back({ckLabel, "Zakmenění:"});
    c.push_back({ckQuantity, "Zakmeneni", 1});
    return c;
}

// Builds a grid bound to a list of the document, with one hidden pattern control for each editable
// column, and wires it to the shared handlers. Passing a null parent puts the grid straight into
// the tab's box as a block.
TFPorostyBaseFrame::GrowthGrid& TFPorostyBaseFrame::AddGrid(TTabSheet* tab, TWinControl* parent, const char* name,
                                                           const char* list, std::vector<Column> columns,
                                                           const char* kindName, KindText mode, GridRole role,
                                                           std::function<GrowthChoiceList()> choices)
{
    auto owned = std::make_unique<GrowthGrid>();
    GrowthGrid* gp = owned.get();
    // The object moves into FGrids, but its address stays the same, so gp can be captured by the
    // callbacks below and returned by reference.
    FGrids.push_back(std::move(owned));
    gp->Columns = std::move(columns);
    gp->Mode = mode;
    gp->Role = role;
    gp->Choices = std::move(choices);
    if (!parent)
        parent = Box(tab);

    auto* g = new TKaGrid(this);
    gp->Grid = g;
    g->SetName(name);
    g->SetParent(parent);
    g->SetGridLineWidth(0);
    g->SetColCount(static_cast<int>(gp->Columns.size()));
    g->SetDefaultRowHeight(kRowHeight);
    g->AutoHeight = true;
    g->SetReference(list);
    g->SetReferenceType(rtSeqEditor);

    const AnsiString base(name);
    int width = 4;
    // Calls Choices once just to learn which sort of list it gives. Freshly built lists are to be
    // freed by the selection, shared tables must never be, so a Choices callback has to keep to
    // one sort.
    const bool copies = gp->Choices && static_cast<bool>(gp->Choices().Owned);
    for (std::size_t i = 0; i < gp->Columns.size(); ++i) {
        const Column& c = gp->Columns[i];
        const int col = static_cast<int>(i);
        g->SetColWidths(col, columnWidth(c));
        width += columnWidth(c);
        if (isLabel(c)) {
            // Labels are entered as text behind an asterisk, editable columns as the name of a
            // pattern. Each column adds one entry, because Pattern finds a control by its column
            // number.
            g->ColControls()->Add(("*" + AnsiString(c.Text)).c_str());
            const AnsiString t(c.Text);
            // Remembers the label cell that RowUnits may change with the kind; a quantity label
            // with another text would stay fixed.
            if (t == "Počet:" || t == "Výměra:" || t == "Délka:")
                gp->QtyLabelCol = col;
            continue;
        }
        TKaWinControl* pattern = nullptr;
        // Grid name, "P" and column number, such as "KaGrid1P3", keep the pattern names apart
        // between grids.
        const AnsiString pname = base + "P" + AnsiString(col);
        switch (c.Kind) {
        case ckKind: {
            auto* s = new TKaSelection(this);
            s->SetName(kindName);
            s->SetParent(parent);
            s->SetReference("Typ");
            s->ResetData4Unknown = false;
            s->AutoEraseData = copies;
            s->SetBounds(0, 0, columnWidth(c), 21);
            // The list is fetched when the selection asks for it, so it follows the decree then in
            // force.
            s->OnSetParams = [this, gp](TObject* sender) { KindSetParams(sender, *gp); };
            gp->KindCol = col;
            gp->KindPattern = s;
            pattern = s;
            break;
        }
        case ckText:
            pattern = StringEdit(this, parent, pname.c_str(), c.Text, 0, 0, columnWidth(c));
            break;
        case ckQuantity:
        case ckGeneral: {
            auto* e = new TKaDoubleEdit(this);
            e->SetName(pname.c_str());
            e->SetParent(parent);
            e->SetReference(c.Text);
            e->SetBounds(0, 0, columnWidth(c), 21);
            // In the other grids the quantity editor keeps its own default precision, although
            // WriteRow formats the cell with the column's decimals.
            if (c.Kind == ckQuantity && (AnsiString(c.Text) == "Zakmeneni" || role == grFruit || role == grOrchard3))
                e->SetDecimalPlaces(c.Decimals);
            if (AnsiString(c.Text) == "Mnozstvi") {
                gp->QtyCol = col;
                // A label right after the quantity is taken as its unit; without one UnitCol stays
                // unset and no unit is changed.
                if (col + 1 < static_cast<int>(gp->Columns.size()) && isLabel(gp->Columns[i + 1]))
                    gp->UnitCol = col + 1;
            }
            pattern = e;
            break;
        }
        case ckWord:
            pattern = IntEdit(this, parent, pname.c_str(), c.Text, itWord, 0, 0, columnWidth(c));
            break;
        case ckByte:
        // Both kinds are edited as bytes and differ in WriteRow, where ckByte shows 0xFF as empty.
        case ckUnsigned:
            pattern = IntEdit(this, parent, pname.c_str(), c.Text, itByte, 0, 0, columnWidth(c));
            if (AnsiString(c.Text) == "Min cena")
                gp->MinCenaCol = col;
            break;
        case ckButton: {
            auto* b = new TKaButton(this);
            b->SetName(pname.c_str());
            b->SetParent(parent);
            b->SetCaption(c.Text);
            b->SetBounds(0, 0, columnWidth(c), 21);
            pattern = b;
            break;
        }
        default:
            break;
        }
        if (!pattern)
            continue;
        // The control serves the grid as a pattern for its column and is not to appear on the form
        // itself.
        pattern->SetControlFunction(cfGridPattern);
        pattern->SetVisible(false);
        g->ColControls()->Add(pattern->Name());
    }
    g->SetBounds(4, 0, width, 2 * kRowHeight + 4);
    g->OnGetData = [this](TObject* s, bool& c) { GridGetData(s, c); };
    g->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { GridEnableCell(s, c, r, e); };
    g->OnDataChanged = [this](TObject* s, int c, int r) { GridDataChanged(s, c, r); };
    // A row the grid adds shows its values as the fill writes them once
    // the grid has filled it from its patterns.
    g->OnInsertLine = [this, gp](TObject*, TKaDataObject*, TKaDataObject*&) {
        // The refresh is queued since the grid fills the new row after this event. The token
        // expires with the grid, so a refresh still waiting when the grid is destroyed does
        // nothing.
        std::weak_ptr<int> alive = gp->Grid->AliveToken();
        TThread::Queue([this, gp, alive] {
            if (!alive.expired())
                RefreshRows(*gp);
        });
    };
    // Rows below a deleted one move up, so their cells and the kinds remembered by row number must
    // be written again, once the deletion is done.
    g->OnDeleteLine = [this, gp](TObject*, TKaDataObject*, int) {
        std::weak_ptr<int> alive = gp->Grid->AliveToken();
        TThread::Queue([this, gp, alive] {
            if (!alive.expired())
                RefreshRows(*gp);
        });
    };
    // The grid's height follows its rows, so each change must move the blocks beneath it.
    g->OnResize = [this, g, tab](TObject*) {
        // A grid inside a panel carries the panel's height.
        if (auto* p = dynamic_cast<TKaPanel*>(g->Parent()))
            p->SetHeight(g->Top() + g->Height() + 2);
        Restack(tab);
    };
    // A grid inside a panel is not a block of its own: the panel is stacked and carries it along.
    if (parent == Box(tab))
        AddBlock(tab, g);
    return *gp;
}

// Compares pointers only. The handlers use it to map their sender to its description, and a null
// or foreign sender gives null.
const TFPorostyBaseFrame::GrowthGrid* TFPorostyBaseFrame::FindGrid(const TObject* grid) const
{
    if (!grid)
        return nullptr;
    for (const auto& g : FGrids)
        if (g->Grid == grid)
            return g.get();
    return nullptr;
}

// Finds the editor of a data item through the column list and the name stored in ColControls. The
// answer is null if the grid has no such column.
TKaWinControl* TFPorostyBaseFrame::Pattern(const GrowthGrid& g, const char* item) const
{
    for (std::size_t i = 0; i < g.Columns.size(); ++i) {
        if (isLabel(g.Columns[i]) || AnsiString(g.Columns[i].Text) != item)
            continue;
        const int col = static_cast<int>(i);
        if (col >= g.Grid->ColControls()->Count())
            return nullptr;
        // The cast removes const just to call FindComponent; the lookup changes nothing in the
        // frame.
        return dynamic_cast<TKaWinControl*>(
            const_cast<TFPorostyBaseFrame*>(this)->FindComponent(g.Grid->ColControls()->Strings(col)));
    }
    return nullptr;
}

// Answers null without a document or list, for a negative row, and for the empty last row, whose
// number equals the list's size. Callers use that to tell real rows from the empty one.
TKaDataObject* TFPorostyBaseFrame::RowOf(const GrowthGrid& g, int row) const
{
    TKaDataObject* data = DataObject();
    if (!data || row < 0)
        return nullptr;
    TKaList* list = data->GetList(g.Grid->Reference().c_str());
    if (!list || row >= list->GetSize())
        return nullptr;
    TKaBasic* item = list->GetItem(static_cast<unsigned short>(row));
    return item ? item->GetInternalData() : nullptr;
}

AnsiString TFPorostyBaseFrame::KindCellText(const SelItem* list, unsigned key, KindText mode)
{
    // These keys mark groups and the end of a list, so they are not kinds and show nothing.
    if (key == SEL_GROUP || key == SEL_GROUP_END || key == SEL_END)
        return AnsiString();
    const SelItem* item = FindSelItem(key, list);
    if (!item)
        return AnsiString();
    // ktMenu shows text and ktGrid shows text2, even if that leaves the cell empty. ktGridOrMenu
    // prefers text2 and falls back to text when there is none.
    const char* text = item->text;
    if (mode == ktGrid)
        text = item->text2;
    else if (mode == ktGridOrMenu && item->text2)
        text = item->text2;
    return AnsiString(text ? text : "");
}

void TFPorostyBaseFrame::FruitUnits(unsigned kind, const char*& label, const char*& unit)
{
    // Kinds 55 and 56 are measured by area, all others counted: 55 gives "Výměra:" and "m2", 54
    // gives "Počet:" and "ks".
    const bool area = kind == 55 || kind == 56;
    label = area ? "Výměra:" : "Počet:";
    unit = area ? "m2" : "ks";
}

void TFPorostyBaseFrame::OrnamentalUnits(unsigned kind, const char*& label, const char*& unit)
{
    if (kind == 13) {
        label = "Délka:";
        unit = "m";
    } else if (kind == 14 || kind == 15) {
        label = "Výměra:";
        unit = "m2";
    } else {
        label = "Počet:";
        unit = "ks";
    }
}

// Starts from the texts and decimals of the column definitions, then lets the fruit, orchard and
// ornamental roles replace them by kind. The vineyard, hop and forest grids keep their column
// texts.
void TFPorostyBaseFrame::RowUnits(const GrowthGrid& g, unsigned kind, bool fill, const char*& label,
                                  const char*& unit, int& decimals) const
{
    label = g.QtyLabelCol >= 0 ? g.Columns[g.QtyLabelCol].Text : "";
    unit = g.UnitCol >= 0 ? g.Columns[g.UnitCol].Text : "";
    decimals = g.QtyCol >= 0 ? g.Columns[g.QtyCol].Decimals : 2;
    switch (g.Role) {
    case grFruit:
        FruitUnits(kind, label, unit);
        break;
    case grOrchard3:
        // Kind 55 shows "Množství:" without decimals after a fill, but "Výměra:" with the column's
        // decimals right after an edit of the row.
        if (fill && (kind == 55 || kind == 56)) {
            label = "Množství:";
            unit = "m2";
            decimals = 0;
        } else {
            FruitUnits(kind, label, unit);
        }
        break;
    case grOrnamental:
        OrnamentalUnits(kind, label, unit);
        break;
    default:
        break;
    }
}

// Writes all cells of one row, for fills and edits alike, and remembers the row's kind. With null
// data it writes the empty last row: labels, but no values.
void TFPorostyBaseFrame::WriteRow(const GrowthGrid& g, const SelItem* list, int row, TKaDataObject* data,
                                  bool fill)
{
    TKaGrid* grid = g.Grid;
    const unsigned kind = data ? data->GetByte("Typ") : 0;
    if (data && row >= 0) {
        // New entries start at -1, which equals no byte, so a row not written yet counts as
        // changed in GridDataChanged.
        if (static_cast<int>(g.Kinds.size()) <= row)
            g.Kinds.resize(static_cast<std::size_t>(row) + 1, -1);
        g.Kinds[static_cast<std::size_t>(row)] = static_cast<int>(kind);
    }
    const char* label = nullptr;
    const char* unit = nullptr;
    int decimals = 2;
    RowUnits(g, kind, fill, label, unit, decimals);
    if (!data) {
        // The empty row: the labels of a new row, empty values.
        RowUnits(g, 0, true, label, unit, decimals);
    }
    for (std::size_t i = 0; i < g.Columns.size(); ++i) {
        const Column& c = g.Columns[i];
        const int col = static_cast<int>(i);
        AnsiString text;
        if (c.Kind == ckLabel) {
            if (col == g.QtyLabelCol)
                text = label;
            else if (col == g.UnitCol)
                text = unit;
            else
                text = c.Text;
        } else if (data) {
            switch (c.Kind) {
            case ckKind: text = KindCellText(list, kind, g.Mode); break;
            case ckText: text = data->GetString(c.Text).c_str(); break;
            case ckQuantity:
                // The decimals by kind apply to the quantity column alone; "Zakmeneni" keeps its
                // own single decimal.
                text = GridNumberText(data->GetDouble(c.Text), col == g.QtyCol ? decimals : c.Decimals);
                break;
            case ckGeneral: text = GridGeneralText(data->GetDouble(c.Text)); break;
            case ckWord: text = unsignedText(data->GetWord(c.Text)); break;
            case ckByte: {
                // 0xFF means that no value is set and leaves the cell empty, whereas 0 is a real
                // value and shows as "0".
                const unsigned b = data->GetByte(c.Text);
                if (b != 0xFF)
                    text = unsignedText(b);
                break;
            }
            case ckUnsigned: text = unsignedText(data->GetByte(c.Text)); break;
            default: break;
            }
        }
        grid->SetCell(col, row, text);
    }
}

// Fills the whole grid from the document list. It sets Custom once the grid is known, even when
// there is no list and just the empty row is shown.
void TFPorostyBaseFrame::GridGetData(TObject* Sender, bool& Custom)
{
    const GrowthGrid* g = FindGrid(Sender);
    if (!g)
        return;
    Custom = true;
    // The grid may ask for data before the frame is bound, so the binding is completed first and
    // the data object read again.
    if (!DataObject())
        CompleteBinding();
    TKaDataObject* data = DataObject();
    TKaList* list = data ? data->GetList(g->Grid->Reference().c_str()) : nullptr;
    const int count = list ? list->GetSize() : 0;
    // One row more than the list has items, for the entry of a new one: three items give four
    // rows, no list gives one.
    if (g->Grid->RowCount() != count + 1)
        g->Grid->SetRowCount(count + 1);
    GrowthChoiceList choices;
    // Fetched once for all rows and kept until the end, since the cell texts are read from this
    // list.
    if (g->Choices)
        choices = g->Choices();
    for (int r = 0; r < count; ++r) {
        TKaBasic* item = list->GetItem(static_cast<unsigned short>(r));
        WriteRow(*g, choices.Get(), r, item ? item->GetInternalData() : nullptr, true);
    }
    WriteRow(*g, choices.Get(), count, nullptr, true);
}

// Makes the label columns read-only and all others editable. A column out of range leaves the
// grid's own answer in place.
void TFPorostyBaseFrame::GridEnableCell(TObject* Sender, int Col, int, eEnableCell& Enabled)
{
    const GrowthGrid* g = FindGrid(Sender);
    if (!g || Col < 0 || Col >= static_cast<int>(g->Columns.size()))
        return;
    Enabled = isLabel(g->Columns[static_cast<std::size_t>(Col)]) ? ecReadOnly : ecEditable;
}

void TFPorostyBaseFrame::KindSetParams(TObject* Sender, const GrowthGrid& g)
{
    auto* sel = dynamic_cast<TKaSelection*>(Sender);
    if (!sel || !g.Choices)
        return;
    // A key the list lacks is a row written under another decree: it stays.
    sel->ResetData4Unknown = false;
    GrowthChoiceList list = g.Choices();
    // release() hands a built list over to the selection, whose AutoEraseData was set for this
    // case in AddGrid. A shared table goes in as a plain pointer and stays with its owner.
    if (list.Owned)
        sel->SetParams(list.Owned.release());
    else
        sel->SetParams(const_cast<SelItem*>(list.Table));
}

// Runs after an edit: a new kind first updates the values that depend on it, then the row is
// written again.
void TFPorostyBaseFrame::GridDataChanged(TObject* Sender, int Col, int Row)
{
    const GrowthGrid* g = FindGrid(Sender);
    if (!g)
        return;
    TKaDataObject* data = RowOf(*g, Row);
    if (!data)
        return;
    if (Col == g->KindCol) {
        const unsigned kind = data->GetByte("Typ");
        // The editor stores the kind whenever it leaves the cell: only a new
        // kind replaces what the row holds.
        const bool changed = Row >= static_cast<int>(g->Kinds.size()) || g->Kinds[Row] != static_cast<int>(kind);
        // This applies even where the grid shows a surcharge instead of the minimum price: the
        // value is still kept in the row's data.
        if (g->Role == grFruit || g->Role == grOrchard3) {
            // The kind's minimum price, whole Kč (0 for a kind the table
            // lacks); also for a row that has none yet.
            if (changed || data->GetByte("Min cena") == 0xFF) {
                const unsigned minimum = FruitKindRow(FindDecree(), kind);
                data->SetByte("Min cena", static_cast<unsigned char>(minimum));
            }
        } else if (g->Role == grForest && changed) {
            // The species name is copied only for a new kind, so a name typed over it survives
            // when the kind cell is merely left again. An unknown key keeps the old name.
            const SelItem* species = FindSelItem(kind, TreeSpeciesTable());
            if (species && species->text && kind != SEL_GROUP && kind != SEL_GROUP_END)
                data->SetString("Jmeno", TKaString(species->text));
        }
    }
    // The row shows its values as a fill does, with the labels of its kind.
    GrowthChoiceList choices;
    if (g->Choices)
        choices = g->Choices();
    // Comes last, because WriteRow overwrites the remembered kind with which the comparison above
    // was made.
    WriteRow(*g, choices.Get(), Row, data, false);
}

// Rewrites the rows after an insertion or deletion without changing the number of rows.
void TFPorostyBaseFrame::RefreshRows(const GrowthGrid& g)
{
    TKaDataObject* data = DataObject();
    TKaList* list = data ? data->GetList(g.Grid->Reference().c_str()) : nullptr;
    const int count = list ? list->GetSize() : 0;
    // The grid and the list disagree on their length, so row numbers can't be matched yet and
    // nothing is written.
    if (g.Grid->RowCount() != count + 1)
        return;
    GrowthChoiceList choices;
    if (g.Choices)
        choices = g.Choices();
    // Covers just the rows that have items; the empty last row keeps its cells.
    for (int r = 0; r < count; ++r) {
        TKaBasic* item = list->GetItem(static_cast<unsigned short>(r));
        WriteRow(g, choices.Get(), r, item ? item->GetInternalData() : nullptr, true);
    }
}
