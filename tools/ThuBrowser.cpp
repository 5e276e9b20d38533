/*
 * Lays out the common controls of a catalogue browser window and adds copies of the shown record
 * to the caller's list. The constructor of a derived window creates its controls with the Make
 * helpers, which make the form their owner, and ends with FinishCreation, which binds the database
 * choice, refreshes the controls and clears FLoading. The texts in the shares grid come from
 * FillShares, which writes them from the data object whenever the grid asks for data or a cell
 * changes. The record belongs to the window and is deleted with it, so KaButton1Click gives
 * FTarget a new object instead.
 */
#include "tools/ThuBrowser.h"

#include <cmath>
#include <cstdio>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/lists/KaTreeView.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NumberFormat.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "platform/vcl/BarControls.h"
#include "platform/vcl/TreeView.h"
#include "bank/model/VecnaTHU.h"
#include "tools/ThuTables.h"

TThuBrowser::TThuBrowser(TComponent* AOwner) : TKaForm(AOwner) {}

TThuBrowser::~TThuBrowser()
{
    // The application object may be missing, in which case there is no popup list to leave.
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(this);
    // The data object is not owned by the form's base class here, so this delete ends its life;
    // FTarget is the caller's and stays untouched.
    delete DataObject();
}

// Must run last in a derived constructor: the refresh reaches only controls that exist by then,
// and FLoading stays true until it is over.
void TThuBrowser::FinishCreation(TKaSelection* choice, std::vector<SelItem> choices)
{
    // The selection receives a bare pointer into the table, so the table is kept in a member that
    // lives as long as the form, not in the parameter.
    FChoices = std::move(choices);
    // An empty vector has no element to point at; the single SEL_END entry gives the control a
    // valid table that ends at once.
    if (FChoices.empty())
        FChoices.push_back({SEL_END, nullptr, nullptr, 0});
    choice->SetParams(FChoices.data());
    TKaForm::RefreshControls(this, this);
    FLoading = false;
    Realign();
}

// Can be called again for another database: the old nodes are cleared before the tree is filled
// from the new table, which FTree keeps alive behind the pointer given to SetParams.
void TThuBrowser::FillTree(TKaTreeView* tree, std::vector<SelItem> table)
{
    FTree = std::move(table);
    if (FTree.empty())
        FTree.push_back({SEL_END, nullptr, nullptr, 0});
    tree->Items()->Clear();
    tree->SetParams(FTree.data());
    tree->FillByParams();
}

// Positions are computed from the client size once, when the window is built. With a height of 600
// the buttons span 538 to 566 and the 22-pixel status bar starts at 578, which leaves a gap of 12.
void TThuBrowser::MakeCommon(int width, int height, int panelWidth)
{
    SetClientWidth(width);
    SetClientHeight(height);
    StatusBar = new TStatusBar(this);
    StatusBar->SetParent(this);
    StatusBar->SetHeight(22);
    StatusBar->SetAlign(alBottom);
    for (int i = 0; i < 3; ++i)
        StatusBar->Panels()->Add()->SetWidth(panelWidth);
    KaButton1 = new TKaButton(this);
    KaButton1->SetParent(this);
    KaButton1->SetCaption("Přidat nemovitost do seznamu porovnatelných nemovitostí");
    KaButton1->SetBounds(8, height - 62, 430, 28);
    KaButton1->OnClick = [this](TObject*) { KaButton1Click(); };
    KaButton2 = new TKaButton(this);
    KaButton2->SetParent(this);
    KaButton2->SetCaption("Uzavřít databázi");
    KaButton2->SetBounds(width - 168, height - 62, 160, 28);
    KaButton2->OnClick = [this](TObject*) { KaButton2Click(); };
}

TKaLabel* TThuBrowser::Label(TWinControl* parent, const char* caption, int x, int y, int w)
{
    auto* l = new TKaLabel(this);
    l->SetParent(parent);
    l->SetCaption(caption);
    l->SetBounds(x, y, w, 18);
    return l;
}

TKaDoubleEdit* TThuBrowser::Number(TWinControl* parent, const char* ref, int x, int y, int w, int decimals)
{
    auto* e = new TKaDoubleEdit(this);
    e->SetParent(parent);
    e->SetReference(ref);
    e->SetDecimalPlaces(decimals);
    e->SetBounds(x, y, w, 22);
    return e;
}

// The handler gets its own copy of change, so the caller's function object may go out of scope;
// whatever it captures must last as long as the tree.
TKaTreeView* TThuBrowser::MakeTree(int height, std::function<void(TTreeNode*)> change)
{
    auto* t = new TKaTreeView(this);
    t->SetParent(this);
    t->SetBounds(8, 8, 300, height);
    t->OnChange = [change](TObject*, TTreeNode* node) { change(node); };
    return t;
}

TKaSelection* TThuBrowser::MakeDatabaseChoice(int width, std::function<void()> change)
{
    Label(this, "Databáze:", 320, 10, 70);
    auto* s = new TKaSelection(this);
    s->SetParent(this);
    s->SetReference("ROCNIK");
    s->SetBounds(400, 8, width, 22);
    s->OnChangeData = [change](TObject*, std::int32_t, bool fromLoaded) {
        // Changes flagged as coming from loaded data are dropped, so refreshing the controls from
        // the record does not start the reaction meant for a pick by the user.
        if (!fromLoaded)
            change();
    };
    return s;
}

TKaStringEdit* TThuBrowser::MakeTextField(const char* caption, const char* ref, int y, int width)
{
    Label(this, caption, 320, y + 2, 70);
    auto* e = new TKaStringEdit(this);
    e->SetParent(this);
    e->SetReference(ref);
    e->SetBounds(400, y, width, 22);
    return e;
}

TTabSheet* TThuBrowser::MakePage(TKaPageControl* pages, const char* caption)
{
    auto* sheet = new TTabSheet(this);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
    return sheet;
}

// Returns the grid without storing it in KaGrid1. Until the caller has done that, events that
// reach FillShares find a null member and do nothing.
TKaGrid* TThuBrowser::MakeSharesGrid(TWinControl* parent)
{
    // Headings above the columns.
    constexpr int kName = 240, kShare = 90, kPercent = 24, kPrice = 110, kCurrency = 30;
    auto* headings = new TKaPanel(this);
    headings->SetParent(parent);
    headings->SetBevelOuter(bvNone);
    headings->SetHeight(24);
    headings->SetAlign(alTop);
    Label(headings, "Název konstrukce:", 4, 4, kName - 4);
    Label(headings, "Obj. podíl:", kName, 4, kShare);
    // The price column starts after the name, share and percent columns, at 240 + 90 + 24 = 354.
    Label(headings, "Cena:", kName + kShare + kPercent, 4, kPrice);
    // The hidden patterns the grid copies into its cells.
    SharePattern = new TKaDoubleEdit(this);
    // The name is the link between pattern and column: the column list below must use the same
    // text, and the same holds for KaIntEditPC.
    SharePattern->SetName("KaDoubleEditOP");
    SharePattern->SetParent(parent);
    SharePattern->SetReference("OP");
    SharePattern->SetDecimalPlaces(4);
    SharePattern->UseNrSeparator = false;
    // A share may be NaN, which stands for a record without shares, so the edit has to accept it.
    SharePattern->allowedNaN = true;
    SharePattern->SetControlFunction(cfGridPattern);
    SharePattern->SetBounds(0, 0, kShare - 4, 21);
    SharePattern->SetVisible(false);
    PricePattern = new TKaIntEdit(this);
    PricePattern->SetName("KaIntEditPC");
    PricePattern->SetParent(parent);
    PricePattern->SetReference("PC");
    PricePattern->SetIntType(itDWord);
    PricePattern->UseNrSeparator = false;
    PricePattern->SetControlFunction(cfGridPattern);
    PricePattern->SetBounds(0, 0, kPrice - 4, 21);
    PricePattern->SetVisible(false);

    auto* g = new TKaGrid(this);
    g->SetName("KaGrid1");
    g->SetParent(parent);
    g->SetAlign(alClient);
    g->SetGridLineWidth(0);
    g->SetColCount(5);
    const int widths[5] = {kName, kShare, kPercent, kPrice, kCurrency};
    for (int i = 0; i < 5; ++i)
        g->SetColWidths(i, widths[i]);
    g->SetDefaultRowHeight(22);
    g->SetRowCount(kConstructionParts);
    // Fixed items OP.i and PC.i, row i: the paths "OP.#i" and "PC.#i".
    g->SetReferenceType(rtVector);
    // One entry a column, in the order of the widths above: names, share, percent sign, price,
    // currency. The patterns have to exist before SetColumnObjects runs.
    for (const char* column : {"*", "KaDoubleEditOP", "*%", "KaIntEditPC", "*Kč"})
        g->ColControls()->Add(column);
    g->SetColumnObjects();
    g->OnGetData = [this](TObject*, bool& custom) {
        // Tells the grid that the handler supplies the data itself; FillShares then writes the
        // cell texts.
        custom = true;
        FillShares();
    };
    // A stored cell shows its value as the grid shows it (an RTS price with
    // its two decimals); nothing else follows from it.
    g->OnDataChanged = [this](TObject*, int, int) { FillShares(); };
    // The names and units are labels; the share and the price are edited.
    g->OnEnableCell = [](TObject*, int col, int, eEnableCell& enabled) {
        enabled = col == 1 || col == 3 ? ecEditable : ecReadOnly;
    };
    return g;
}

// Rewrites all 59 rows from the record, so it can be repeated at will. It needs both KaGrid1 and a
// data object and returns quietly without them.
void TThuBrowser::FillShares()
{
    TKaDataObject* d = DataObject();
    if (!KaGrid1 || !d)
        return;
    for (unsigned short i = 0; i < kConstructionParts; ++i) {
        const int row = i;
        KaGrid1->SetCells(0, row, ConstructionPartName(i));
        // A record without shares shows empty cells.
        const double op = d->GetDouble("OP.%", i);
        const std::uint32_t pc = d->GetDword("PC.%", i);
        const bool none = std::isnan(op);
        KaGrid1->SetCells(1, row, none ? AnsiString() : FormatNumber(op, 4, 8, false));
        KaGrid1->SetCells(2, row, "%");
        // A missing share blanks the price as well, even if one is stored; a missing price alone
        // leaves the share visible. Otherwise a stored 1250 appears as a whole number or with two
        // decimals, as WholePrices decides.
        if (none || pc == NaN_DWORD)
            KaGrid1->SetCells(3, row, AnsiString());
        else
            KaGrid1->SetCells(3, row,
                              WholePrices() ? FormatInteger(pc, false) : FormatNumber(static_cast<double>(pc), 2, 0, false));
        KaGrid1->SetCells(4, row, "Kč");
    }
}

void TThuBrowser::KaGrid1GetData()
{
    if (KaGrid1)
        KaGrid1->GetData();
}

// Adds the record before asking the question, so the answer only decides whether the window stays
// open; "no" does not take the record back.
void TThuBrowser::KaButton1Click()
{
    if (!FTarget || !DataObject())
        return;
    // The list needs an object of its own, because the destructor deletes the one shown here.
    auto* copy = new TKaDataClassObject(&DC_THU_ITEM);
    copy->Assign(DataObject());
    FTarget->Insert(copy);
    const std::string question = std::string("Nemovitost byla přidána do seznamu porovnatelných nemovitostí.\n"
                                             "Chcete přidat další nemovitost ze seznamu ") +
                                 CatalogueText() + "?";
    if (KaMessageBox(question.c_str(), "Zpráva - dotaz", KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes)
        return;
    // A modal window ends with "OK", a non-modal one closes.
    if (FormState.Contains(fsModal))
        SetModalResult(mrOk);
    else
        CloseForm();
}

void TThuBrowser::KaButton2Click()
{
    SetModalResult(mrOk);
    CloseForm();
}

namespace {

// Checks the node before its children, which gives the first match in tree order. The node must
// not be null.
TTreeNode* findIn(TTreeNode* node, std::uint32_t value)
{
    // Data is a pointer-sized slot used as a number; only its low 32 bits are compared. A node
    // whose Data is null therefore matches the value 0.
    if (static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(node->Data)) == value)
        return node;
    for (int i = 0; i < node->Count(); ++i)
        if (TTreeNode* found = findIn(node->Item(i), value))
            return found;
    return nullptr;
}

}  // namespace

TTreeNode* FindNodeWithData(TTreeNodes* nodes, std::uint32_t value)
{
    // The null test sits in the loop condition, so a missing node list simply finds nothing.
    for (int i = 0; nodes && i < nodes->RootCount(); ++i)
        if (TTreeNode* found = findIn(nodes->Root(i), value))
            return found;
    return nullptr;
}
