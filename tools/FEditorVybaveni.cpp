/*
 * Edits the store's descriptions of building elements, one tab per kind of building, and runs the
 * small dialog that adds or changes one. The tree shows elements as roots and texts as their
 * children. Choosing a text binds it to the window, and the grid reads its levels from that bound
 * object; FBlank stands in when there is none. The dialogs are not modal: each works on its own
 * object and hands it back through AddTextNode() or ReplaceText() on Ok. A tab change or the
 * removal of their text makes them stale, so a late Ok changes nothing.
 */
#include "tools/FEditorVybaveni.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/lists/KaTreeView.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/FKVAMainFrame.h"
#include "methods/BudovyHalyTabulky.h"
#include "methods/RDTabulky.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/Windows.h"
#include "shell/FExpImp.h"
#include "shell/ShellSplitter.h"
#include "tools/ToolControls.h"

// The single open editor or null. ShowEquipmentEditor() sets it and the window's destructor clears
// it, so the next command makes a new one.
TFEditorVybaveni* WEditorVybaveni = nullptr;

// ---- the tables ---------------------------------------------------------

const SelItem HouseTypeTable[] = {
    {0, "Typ A - zděné, jedno NP, nepodsklpený", nullptr, 0},
    {1, "Typ B - zděné, dvě NP, nepodsklpený", nullptr, 0},
    {2, "Typ C - zděné, jedno NP, podsklpený", nullptr, 0},
    {3, "Typ D - zděné, dvě NP, podsklpený", nullptr, 0},
    {4, "Typ E - monolitické, jedno NP, nepodsklpený", nullptr, 0},
    {5, "Typ F - monolitické, dvě NP, nepodsklpený", nullptr, 0},
    {6, "Typ G - monolitické, jedno NP, podsklpený", nullptr, 0},
    {7, "Typ H - monolitické, dvě NP, podsklpený", nullptr, 0},
    {8, "Typ CH - montované, jedno NP, nepodsklpený", nullptr, 0},
    {9, "Typ I - montované, dvě NP, nepodsklpený", nullptr, 0},
    {10, "Typ J - montované, jedno NP, podsklpený", nullptr, 0},
    {11, "Typ K - montované, dvě NP, podsklpený", nullptr, 0},
    {12, "Typ L - dřevěné, jedno NP, nepodsklpený", nullptr, 0},
    {13, "Typ M - dřevěné, dvě NP, nepodsklpený", nullptr, 0},
    {14, "Typ N - dřevěné, jedno NP, podsklpený", nullptr, 0},
    {15, "Typ O - dřevěné, dvě NP, podsklpený", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// Row order carries meaning: EquipmentStandardText() computes the construction from row / 2 and
// the attic from row % 2, so rows cannot be moved or inserted freely. Row 3, "Typ D", gives
// construction 1 without an attic.
const SelItem ChaletTypeTable[] = {
    {0, "Typ A - zděné, umožňující podkroví", nullptr, 0},
    {1, "Typ B - zděné, neumožňující podkroví", nullptr, 0},
    {2, "Typ C - dřevěné srubové, umožňující p.", nullptr, 0},
    {3, "Typ D - dřevěné srubové, neumožňující p.", nullptr, 0},
    {4, "Typ E - dřevěné oboustraně ob., umožňující p.", nullptr, 0},
    {5, "Typ F - dřevěné oboustraně ob., neumožňující p.", nullptr, 0},
    {6, "Typ G - montované, umožňující podkroví", nullptr, 0},
    {7, "Typ H - montované, neumožňující podkroví", nullptr, 0},
    {8, "Typ CH - dřevěné jednostraně ob., neumožňující p.", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

const SelItem GarageTypeTable[] = {
    {0, "Typ A - zděné, umožňující podkroví", nullptr, 0},
    {1, "Typ B - zděné, neumožňující podkroví", nullptr, 0},
    {2, "Typ C - kovové, neumožňující podkroví", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// As in the other type tables, the row is also the index under which a text keeps its level for
// the type, in "Stav.%", so a moved row would shift the levels of stored texts.
const SelItem SecondaryTypeTable[] = {
    {0, "Typ A - zděné, umožňující podkroví", nullptr, 0},
    {1, "Typ B - zděné, neumožňující podkroví", nullptr, 0},
    {2, "Typ C - dřevěné oboustraně ob., umožňující p.", nullptr, 0},
    {3, "Typ D - dřevěné oboustraně ob., neumožňující p.", nullptr, 0},
    {4, "Typ E - dřev. nebo kov. jednostr. ob., umožňující p.", nullptr, 0},
    {5, "Typ F - dřev. nebo kov. jednostr. ob., neumožňující p.", nullptr, 0},
    {6, "Typ G - přístřešky, neumožňující podkroví", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// Tab index and group are separate numbers: the sixth tab has index 5 but group 9. Tab() indexes
// this table, while the store, the element and type tables and the dialogs are addressed by Group.
const TEquipmentTab EquipmentTabs[6] = {
    {"Budova", 0, "Zatřídit do Budov"},
    {"Hala", 1, "Zatřídit do Hal"},
    {"Rodinný dům", 2, "Zatřídit do Rodinných domků"},
    {"Chata", 3, "Zatřídit do Rekreačních chat"},
    {"Garáž", 4, "Zatřídit do Garáží"},
    {"Vedlejší stavba", 9, "Zatřídit do Vedlejších staveb"},
};

namespace {

// Every table of the window is the latest decree's.
constexpr unsigned char kDecree = 10;

unsigned rows(const SelItem* table)
{
    unsigned n = 0;
    while (table && table[n].key != SEL_END)
        ++n;
    return n;
}

// Odd rows of the chalet, garage and secondary tables are the types
// without an attic: the description masks take "Krov" 0 for them.
unsigned roofOf(unsigned row) { return row % 2 ? 0 : 1; }

}  // namespace

const SelItem* EquipmentElements(unsigned group)
{
    switch (group) {
    case 0: return BuildingElementTable(kDecree);
    case 1: return HallElementTable(kDecree);
    case 2: return HouseElementTable(kDecree);
    case 3: return ChaletElementTable(kDecree);
    case 4: return GarageElementTable(kDecree);
    case 9: return SecondaryElementTable(kDecree);
    default: return nullptr;
    }
}

const SelItem* EquipmentTypes(unsigned group)
{
    switch (group) {
    case 0: return BuildingKindTable(kDecree, false);
    case 1: return HallKindTable(kDecree);
    case 2: return HouseTypeTable;
    case 3: return ChaletTypeTable;
    case 4: return GarageTypeTable;
    case 9: return SecondaryTypeTable;
    default: return nullptr;
    }
}

unsigned EquipmentElementCount(unsigned group) { return rows(EquipmentElements(group)); }
// The cap of 26 holds for the grid's rows, the level bytes and the standard texts alike, so they
// agree on which types exist; a longer table is cut after row 25.
unsigned EquipmentTypeCount(unsigned group) { return std::min(26u, rows(EquipmentTypes(group))); }

// The element counts from 1, with 0 for none chosen, while the row counts from 0. A value outside
// the group's tables gives an empty text. The row is split into the parts of the type that the
// kind-bit functions expect.
TKaString EquipmentStandardText(unsigned group, unsigned element, unsigned row)
{
    TKaString text;
    if (element == 0 || element > EquipmentElementCount(group) || row >= EquipmentTypeCount(group))
        return text;
    const unsigned k = element - 1;
    switch (group) {
    case 0: BuildingElementTexts(text, kDecree, BuildingTypeBit(row), k); break;
    case 1: HallElementTexts(text, kDecree, BuildingTypeBit(row), k); break;
    // House rows run by storeys, then cellar, then construction. Row 6, "Typ G", gives 6 / 4 = 1
    // (monolithic), (6 / 2) % 2 = 1 (with a cellar) and 6 % 2 = 0 (one storey).
    case 2: HouseElementTexts(text, kDecree, k, HouseKindBit(row / 4, (row / 2) % 2, row % 2)); break;
    case 3: ChaletElementTexts(text, kDecree, k, ChaletKindBit(row / 2, roofOf(row))); break;
    case 4: GarageElementTexts(text, kDecree, k, GarageKindBit(row / 2, roofOf(row))); break;
    case 9: SecondaryElementTexts(text, kDecree, k, SecondaryKindBit(row / 2, roofOf(row))); break;
    default: break;
    }
    return text;
}

// ---- the grid of levels -------------------------------------------------

// Column 0 the building type, columns 1 to 4 the check boxes of the levels
// "P", "S", "N", "C"; a click or the space bar on a box ticks or unticks it.
class TStavGrid : public TStringGrid {
public:
    // The grid itself holds just the texts "1" and "0"; a tick goes through FEditor, which writes
    // the data object and then the cells.
    TStavGrid(TComponent* owner, TFEditorVybaveni* editor) : TStringGrid(owner), FEditor(editor) {}

protected:
    void DrawCell(int col, int row, TRect r, TGridDrawState state) override
    {
        TCanvas* c = Canvas();
        const bool current = state.Contains(gdSelected) || state.Contains(gdFocused);
        c->Brush()->SetColor(col == 0 ? TColor(0x00F0F0F0) : current ? TColor(0x00F0D8C0) : clWhite);
        c->FillRect(r);
        c->Font()->SetColor(clBlack);
        if (col == 0) {
            c->TextOut(r.Left + 4, r.Top + 3, Cells(col, row));
            return;
        }
        // Centres a box of 13 pixels: in a cell 34 wide and 22 high it starts 10 pixels in and 4
        // down.
        const int x = r.Left + (r.Right - r.Left - 13) / 2;
        const int y = r.Top + (r.Bottom - r.Top - 13) / 2;
        c->Brush()->SetColor(clWhite);
        c->Pen()->SetColor(TColor(0x00606060));
        c->Rectangle(Rect(x, y, x + 13, y + 13));
        if (Cells(col, row) == "1") {
            c->Pen()->SetColor(clBlack);
            c->MoveTo(x + 3, y + 6);
            c->LineTo(x + 5, y + 9);
            c->LineTo(x + 10, y + 3);
        }
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override
    {
        TStringGrid::MouseDown(button, shift, x, y);
        int col = -1, row = -1;
        MouseToCell(x, y, col, row);
        if (button == mbLeft && col >= 1 && col <= 4 && row >= 0)
            FEditor->GridCheck(col, row, Cells(col, row) != "1");
    }
    void KeyDown(Word& key, TShiftState shift) override
    {
        // On a box the space bar is used up, with the key zeroed; in column 0 it goes on to the
        // grid like other keys.
        if (key == VK_SPACE && Col() >= 1 && Col() <= 4) {
            FEditor->GridCheck(Col(), Row(), Cells(Col(), Row()) != "1");
            key = 0;
            return;
        }
        TStringGrid::KeyDown(key, shift);
    }

private:
    TFEditorVybaveni* FEditor;
};

namespace {

using kacontrols::Make;

// Positions in StateImages, whose first six entries are blank fillers so that "U", "S" and "D"
// land on 6, 7 and 8. The constants and that list must be changed together.
constexpr int kUserImage = 6;
constexpr int kStandardImage = 7;
constexpr int kTemporaryImage = 8;
constexpr int kTypeColumn = 330;
constexpr int kLevelColumn = 34;

const char kNoText[] = "Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci v seznamu,";

void warn(const std::string& text)
{
    KaMessageBox(TKaString(text.c_str()), "Upozornění", KaBox::Ok | KaBox::IconWarning);
}

// Typ 0 is a standard text, which UpdateConst() and DelConst() refuse to touch; 2 is a temporary
// one, which Tmp2UsrConst() turns into 1. Values other than 0 and 2 show as the user's own.
int imageOf(TKaDataObject* text)
{
    switch (text->GetByte("Typ")) {
    case 0: return kStandardImage;
    case 2: return kTemporaryImage;
    default: return kUserImage;
    }
}

// Roots carry their row, texts the text object; roots have no parent.
void* rowData(unsigned row) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(row)); }

TKaDataObject* newText()
{
    return new TKaDataClassObject(&DC_EDITOR_ITEM);
}

}  // namespace

// ---- the editor window --------------------------------------------------

TFEditorVybaveni::TFEditorVybaveni(TComponent* AOwner, TEditorVybaveni* store)
    : TKaForm(AOwner), FStore(store), FBlank(newText())
{
    SetName("FEditorVybaveni");
    SetCaption("Editor vybavení");
    SetFormStyle(fsMDIChild);
    Position = poDefault;
    SetBounds(0, 0, 1000, 720);

    ToolPanel = Make<TPanel>(this, this, "ToolPanel", 0, 0, 1000, 34);
    ToolPanel->SetAlign(alTop);
    ToolPanel->SetBevelOuter(bvNone);
    AddButton =
        MakeToolButton(this, ToolPanel, "AddButton", "Přidat", "Přidat konstrukci", 4, 4, 80, [this] { AddConst(); });
    DelButton = MakeToolButton(this, ToolPanel, "DelButton", "Odebrat", "Odebrat konstrukci", 90, 4, 80,
                               [this] { DelConst(); });
    EditButton = MakeToolButton(this, ToolPanel, "EditButton", "Upravit", "Upravit konstrukci", 176, 4, 80,
                                [this] { UpdateConst(); });
    KeepButton =
        MakeToolButton(this, ToolPanel, "KeepButton", "Uložit dočasnou", "", 262, 4, 120, [this] { Tmp2UsrConst(); });
    ImportButton = MakeToolButton(this, ToolPanel, "ImportButton", "Import", "Importovat data", 400, 4, 80,
                                  [this] { ImportData(); });
    ExportButton = MakeToolButton(this, ToolPanel, "ExportButton", "Export", "Exportovat data", 486, 4, 80,
                                  [this] { ExportData(); });

    TabControl1 = Make<TPageControl>(this, this, "TabControl1", 0, 34, 1000, 26);
    TabControl1->SetAlign(alTop);
    // The sheets hold no controls: all tabs share one tree and one grid, refilled on a change.
    // They are added in table order, so the page index is also the index into EquipmentTabs.
    for (const TEquipmentTab& tab : EquipmentTabs) {
        auto* sheet = new TTabSheet(this);
        sheet->SetPageControl(TabControl1);
        sheet->SetCaption(tab.Caption);
    }
    TabControl1->SetActivePageIndex(0);
    // The order counts: the dialogs become stale first, FillTree() binds the blank object, and
    // FillGrid() then reads the levels from what is bound.
    TabControl1->OnChange = [this](TObject*) {
        ForgetDialogsOf(nullptr, true);
        FillTree();
        FillGrid();
    };

    StateImages = MakeToolImages(this, {{clWhite, ""},
                                        {clWhite, ""},
                                        {clWhite, ""},
                                        {clWhite, ""},
                                        {clWhite, ""},
                                        {clWhite, ""},
                                        {TColor(0x00C06000), "U"},
                                        {TColor(0x00808080), "S"},
                                        {TColor(0x000080C0), "D"}});
    TreeView = new TKaTreeView(this);
    TreeView->SetName("TreeView");
    TreeView->SetParent(this);
    TreeView->SetAlign(alLeft);
    TreeView->SetWidth(400);
    TreeView->SetReadOnly(true);
    TreeView->SetStateImages(StateImages);
    // Adding and deleting nodes can move the selection; while FFilling is set, such a change must
    // not bind a text halfway through the work.
    TreeView->OnChange = [this](TObject*, TTreeNode* node) {
        if (!FFilling)
            TreeSelect(node);
    };
    // Insert works on a heading and on a text, as AddConst() takes the element from either. Enter
    // edits a text but opens or closes a heading. Delete on a heading is left unhandled.
    TreeView->Tree()->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
        TTreeNode* node = TreeView->Selected();
        if (!node)
            return;
        if (key == VK_INSERT) {
            key = 0;
            AddConst();
        } else if (key == VK_RETURN) {
            key = 0;
            if (TextOf(node))
                UpdateConst();
            else
                node->SetExpanded(!node->Expanded);
        } else if (key == VK_DELETE && TextOf(node)) {
            key = 0;
            DelConst();
        }
    };
    // The tree keeps more than 250 pixels.
    Splitter = new TShellSplitter(this);
    Splitter->SetName("Splitter");
    Splitter->SetParent(this);
    Splitter->SetAlign(alLeft);
    Splitter->SetBounds(400, 60, 4, 600);
    Splitter->Target = TreeView;
    Splitter->MinSize = 251;
    PopupMenu = new TKaPopupMenu(this);
    PopupAdd = AddToolMenuItem(this, PopupMenu, "Přidat konstrukci", [this] { AddConst(); });
    PopupEdit = AddToolMenuItem(this, PopupMenu, "Upravit konstrukci", [this] { UpdateConst(); });
    PopupDel = AddToolMenuItem(this, PopupMenu, "Odstranit konstrukci", [this] { DelConst(); });
    PopupKeep = AddToolMenuItem(this, PopupMenu, "Uložit dočasnou konstrukci", [this] { Tmp2UsrConst(); });
    PopupMenu->OnPopup = [this](TObject*) { PopupMenuPopup(); };
    TreeView->OnContextPopup = [this](TObject*, TPoint pos, bool& handled) {
        PopupMenuPopup();
        const TPoint screen = TreeView->Tree()->ClientToScreen(pos);
        PopupMenu->Popup(screen.X, screen.Y);
        handled = true;
    };

    TPanel* right = Make<TPanel>(this, this, "RightPanel", 404, 60, 596, 600);
    right->SetAlign(alClient);
    right->SetBevelOuter(bvNone);
    kacontrols::MakeLabel(this, right, "KonstrukceCaption", "Konstrukce:", 8, 8, 84);
    KonstrukceLabel = kacontrols::MakeLabel(this, right, "KonstrukceLabel", "", 94, 8, 490);
    UcelLabel = kacontrols::MakeLabel(this, right, "UcelLabel", "Účel užití stavby", 12, 36, kTypeColumn - 12);
    static const char* const kLevels[4] = {"P", "S", "N", "C"};
    static const unsigned char kFlags[4] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i) {
        const std::string name = std::string("Level") + kLevels[i];
        // Placed over the grid's level columns: 8 + 330 + i * 34 gives 338, 372, 406 and 440. The
        // flag is captured by value, since the lambda runs long after the loop has ended.
        LevelButtons[i] = MakeToolButton(this, right, name.c_str(), kLevels[i], "", 8 + kTypeColumn + i * kLevelColumn,
                                         32, kLevelColumn, [this, f = kFlags[i]] { SetAllLevels(f); });
    }
    Grid = new TStavGrid(this, this);
    Grid->SetName("Grid");
    Grid->SetParent(right);
    Grid->SetBounds(8, 60, kTypeColumn + 4 * kLevelColumn + 20, 19 * 23 + 6);
    Grid->SetColCount(5);
    Grid->SetColWidths(0, kTypeColumn);
    for (int c = 1; c <= 4; ++c)
        Grid->SetColWidths(c, kLevelColumn);
    Grid->SetDefaultRowHeight(22);
    // The cell about to be chosen: its row is not yet the grid's.
    Grid->OnSelectCell = [this](TObject*, int, int row, bool& can) {
        can = true;
        if (TKaDataObject* d = DataObject())
            ShowStandardText(d->GetByte("Konstrukce"), row);
    };
    kacontrols::MakeLabel(this, right, "MemoCaption", "Popis standardu konstrukce:", 8, 514, 300);
    KaMemo1 = Make<TKaMemo>(this, right, "KaMemo1", 8, 534, 580, 110);

    // FillGrid() reads the levels from the bound object, so the blank one is bound first. The tree
    // is not filled here; ShowEquipmentEditor() does that through Refresh().
    SetDataObjects(this, FBlank.get(), nullptr);
    EnableTextCommands(false);
    FillGrid();
    if (FStore) {
        // The store can be gone before this window; the token tells the destructor whether the
        // callback may still be reset.
        FStoreAlive = FStore->Alive();
        FStore->OnRemoving = [this](TKaDataObject* text) { TextRemoved(text); };
    }
    OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
}

TFEditorVybaveni::~TFEditorVybaveni()
{
    // The callback holds a pointer to this window, so it must not stay behind in a store that
    // lives on.
    if (FStore && !FStoreAlive.expired())
        FStore->OnRemoving = nullptr;
    // The dialogs are created with Application as owner and can outlive the window. They are told,
    // because their destructor and their Ok call back through FOpener.
    for (TFEditorItem* d : FDialogs)
        d->ForgetOpener();
    FDialogs.clear();
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(this);
    if (WEditorVybaveni == this)
        WEditorVybaveni = nullptr;
    // The bound object may be FBlank, which is freed with the members right after this body.
    SetDataObjects(this, nullptr, nullptr);
}

// No active page gives -1, which becomes 0 so that the result can index EquipmentTabs.
int TFEditorVybaveni::Tab() const { return std::max(0, TabControl1->ActivePageIndex()); }

unsigned TFEditorVybaveni::Group() const { return EquipmentTabs[Tab()].Group; }

void TFEditorVybaveni::SetTab(int tab)
{
    // Ignores an unknown index and the tab already open, so a repeated call keeps the chosen text
    // and leaves the dialogs valid. Otherwise the steps are those of TabControl1->OnChange.
    if (tab < 0 || tab >= 6 || tab == Tab())
        return;
    TabControl1->SetActivePageIndex(tab);
    ForgetDialogsOf(nullptr, true);
    FillTree();
    FillGrid();
}

TKaDataObject* TFEditorVybaveni::TextOf(TTreeNode* node)
{
    // A root's Data is a row number dressed as a pointer, so the parent test decides whether the
    // cast may be made. No node and a heading both give null.
    return node && node->Parent() ? static_cast<TKaDataObject*>(node->Data) : nullptr;
}

TTreeNode* TFEditorVybaveni::RootOf(unsigned element) const
{
    // The element counts from 1, so element 1 is FRoots[0]. Zero, for none chosen, and elements
    // the tab does not list give null.
    return element >= 1 && element <= FRoots.size() ? FRoots[element - 1] : nullptr;
}

TTreeNode* TFEditorVybaveni::NodeOf(TKaDataObject* text) const
{
    // Compares the object's address, not its name, so two texts with the same name stay apart. The
    // roots themselves are not compared, as their Data is no object.
    for (TTreeNode* root : FRoots)
        for (int i = 0; i < root->Count(); ++i)
            if (root->Item(i)->Data == text)
                return root->Item(i);
    return nullptr;
}

void TFEditorVybaveni::Refresh()
{
    if (KaDocumentUI().BeginWait)
        KaDocumentUI().BeginWait("Připravují se data pro Editor vybavení ...");
    FillTree();
    if (KaDocumentUI().EndWait)
        KaDocumentUI().EndWait();
}

TTreeNode* TFEditorVybaveni::AddNode(TKaDataObject* text)
{
    TTreeNode* root = RootOf(text->GetByte("Konstrukce"));
    if (!root)
        return nullptr;
    // The node keeps the text's bare pointer, so it must not outlive the text; TextRemoved()
    // deletes it when the store drops one.
    TTreeNode* node = TreeView->Items()->AddChildObject(root, AnsiString(text->GetString("Nazev").c_str()), text);
    node->StateIndex = imageOf(text);
    return node;
}

void TFEditorVybaveni::FillTree()
{
    FFilling = true;
    TTreeNodes* items = TreeView->Items();
    items->BeginUpdate();
    items->Clear();
    // The roots it points to went with the cleared tree. They are added again in table order,
    // which is what lets RootOf() find an element by its number.
    FRoots.clear();
    const unsigned group = Group();
    const SelItem* elements = EquipmentElements(group);
    for (unsigned row = 0; row < EquipmentElementCount(group); ++row)
        FRoots.push_back(items->AddChildObject(nullptr, elements[row].text, rowData(row)));
    // A text whose element the tab does not list stays in the store, unshown.
    for (unsigned i = 0; FStore && i < FStore->CountOf(group); ++i)
        if (TKaDataObject* text = FStore->ItemAt(group, i))
            AddNode(text);
    items->EndUpdate();
    FFilling = false;
    SetDataObjects(this, FBlank.get(), nullptr);
    KaMemo1->Lines()->Clear();
    KaMemo1->Invalidate();
    KonstrukceLabel->SetCaption("");
    EnableTextCommands(false);
}

void TFEditorVybaveni::FillGrid()
{
    const unsigned group = Group();
    const SelItem* types = EquipmentTypes(group);
    const unsigned n = EquipmentTypeCount(group);
    Grid->SetRowCount(static_cast<int>(std::max(1u, n)));
    TKaDataObject* d = DataObject();
    for (unsigned row = 0; row < n; ++row) {
        Grid->SetCells(0, static_cast<int>(row), types[row].text);
        // Each type has one byte of levels, indexed by its row, and column c shows bit c - 1: the
        // value 4 ticks column 3, "N".
        const unsigned char stav = d ? d->GetByte("Stav.%", static_cast<unsigned short>(row)) : 0;
        for (int c = 1; c <= 4; ++c)
            Grid->SetCells(c, static_cast<int>(row), stav & (1u << (c - 1)) ? "1" : "0");
    }
    Grid->Invalidate();
}

void TFEditorVybaveni::GridCheck(int col, int row, bool on)
{
    TKaDataObject* d = DataObject();
    if (!d || col < 1 || col > 4 || row < 0 || static_cast<unsigned>(row) >= EquipmentTypeCount(Group()))
        return;
    d->SetDword("Datum", GetTimeStamp());
    const unsigned char flag = static_cast<unsigned char>(1u << (col - 1));
    // The byte is replaced, not combined, so a tick leaves the type with one level. Ticking "N"
    // where "P" (1) was set writes 1 << 2 = 4, and the loop below unticks "P"; unticking writes 0.
    d->SetByte("Stav.%", on ? flag : 0, static_cast<unsigned short>(row));
    for (int c = 1; c <= 4; ++c)
        Grid->SetCells(c, row, on && c == col ? "1" : "0");
    Grid->Invalidate();
}

void TFEditorVybaveni::SetAllLevels(unsigned char flag)
{
    TKaDataObject* d = DataObject();
    if (!d)
        return;
    for (unsigned row = 0; row < EquipmentTypeCount(Group()); ++row)
        d->SetByte("Stav.%", flag, static_cast<unsigned short>(row));
    FillGrid();
}

void TFEditorVybaveni::ShowStandardText(unsigned element, int row)
{
    // A negative row means the grid's current row. Should that be negative too, row 0 is used
    // below rather than a huge unsigned number.
    if (row < 0)
        row = Grid->Row();
    const TKaString text = EquipmentStandardText(Group(), element, static_cast<unsigned>(std::max(0, row)));
    KaMemo1->Lines()->SetText(AnsiString(text.c_str()));
    KaMemo1->Invalidate();
}

void TFEditorVybaveni::EnableTextCommands(bool on)
{
    DelButton->SetEnabled(on);
    EditButton->SetEnabled(on);
    KeepButton->SetEnabled(on);
}

void TFEditorVybaveni::PopupMenuPopup()
{
    const bool text = TextOf(TreeView->Selected()) != nullptr;
    PopupEdit->Enabled = text;
    PopupDel->Enabled = text;
    PopupKeep->Enabled = text;
}

void TFEditorVybaveni::TreeSelect(TTreeNode* node)
{
    TKaDataObject* text = TextOf(node);
    if (!text) {
        // A heading just turns the text commands off; the text bound before stays in the fields.
        EnableTextCommands(false);
        return;
    }
    SetDataObjects(this, text, nullptr);
    FillGrid();
    ShowStandardText(text->GetByte("Konstrukce"));
    KonstrukceLabel->SetCaption(AnsiString(text->GetString("Nazev").c_str()));
    EnableTextCommands(true);
}

void TFEditorVybaveni::ShowTextNode(TTreeNode* node)
{
    if (!node)
        return;
    if (node->Parent())
        node->Parent()->Expand(false);
    // With FFilling off, this selection goes on to TreeSelect(), which binds the text and fills
    // the fields.
    TreeView->SetSelected(node);
}

// The list holds open dialogs without owning them: each enters in SetMode() and leaves after a
// completed Ok or in its destructor.
void TFEditorVybaveni::AttachDialog(TFEditorItem* dialog) { FDialogs.push_back(dialog); }

void TFEditorVybaveni::DetachDialog(TFEditorItem* dialog)
{
    FDialogs.erase(std::remove(FDialogs.begin(), FDialogs.end(), dialog), FDialogs.end());
}

void TFEditorVybaveni::ForgetDialogsOf(TKaDataObject* text, bool all)
{
    for (TFEditorItem* d : FDialogs)
        if (all || (text && d->EditedText() == text))
            d->MakeStale();
}

void TFEditorVybaveni::AddConst()
{
    if (!FStore)
        return;
    TTreeNode* node = TreeView->Selected();
    // The new text starts with the element of the chosen node: a text gives its own, a heading its
    // row + 1, so row 2 is element 3. Without a selection it stays 0, and the dialog's Ok asks for
    // one.
    unsigned element = 0;
    if (TKaDataObject* text = TextOf(node))
        element = text->GetByte("Konstrukce");
    else if (node)
        element = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(node->Data)) + 1;
    TKaDataObject* data = newText();
    if (element)
        data->SetByte("Konstrukce", static_cast<unsigned char>(element));
    // Must come before the dialog is created: its constructor takes the pending object with
    // DataObject() and owns it from then on.
    SetPendingFormData(data, nullptr);
    auto* dialog = CreateComponent<TFEditorItem>(Application);
    if (KalixBasedApplication)
        KalixBasedApplication->InsertPopupWnd(dialog);
    dialog->SetMode(0, Group(), nullptr, this);
    dialog->Show();
}

void TFEditorVybaveni::UpdateConst()
{
    TKaDataObject* text = TextOf(TreeView->Selected());
    if (!text) {
        warn(std::string(kNoText) + "\n(objeví se u ní šipka) a tu pak můžete dále upravovat.");
        return;
    }
    if (text->GetByte("Typ") == 0) {
        warn("Tato konstrukce nelze upravovat!\nUpravovat lze pouze konstrukce přidané uživatelem.");
        return;
    }
    // The dialog edits a copy, so Cancel leaves the stored text as it was. The original goes along
    // in SetMode() as the one to overwrite on Ok.
    TKaDataObject* copy = newText();
    copy->Assign(text);
    SetPendingFormData(copy, nullptr);
    auto* dialog = CreateComponent<TFEditorItem>(Application);
    if (KalixBasedApplication)
        KalixBasedApplication->InsertPopupWnd(dialog);
    dialog->SetMode(1, Group(), text, this);
    dialog->Show();
}

void TFEditorVybaveni::DelConst()
{
    TTreeNode* node = TreeView->Selected();
    TKaDataObject* text = TextOf(node);
    if (!text) {
        warn(std::string(kNoText) + "(objeví se u ní šipka) a tu pak můžete odstranit.");
        return;
    }
    if (text->GetByte("Typ") == 0) {
        warn("Tato konstrukce nelze smazat!\nMazat lze pouze konstrukce přidané uživatelem.");
        return;
    }
    const std::string question =
        "Chystáte se odstranit konstrukci - " + std::string(node->Text.c_str()) + ".\nChcete jí opravdu odstranit?";
    const bool yes =
        KaMessageBox(TKaString(question.c_str()), "Upozornění", KaBox::YesNo | KaBox::IconWarning) == KaBox::IdYes;
    // The fields let go of the text before the store removes it. The node and the open dialogs are
    // the task of TextRemoved(), which is hooked to the store's OnRemoving.
    SetDataObjects(this, FBlank.get(), nullptr);
    if (yes)
        FStore->RemoveItem(text, Group());
    KaMemo1->Lines()->Clear();
    KaMemo1->Invalidate();
    KonstrukceLabel->SetCaption("");
    FillGrid();
}

void TFEditorVybaveni::TextRemoved(TKaDataObject* text)
{
    // Whatever still refers to the text lets go of it in turn: the dialogs, the bound fields, then
    // the tree node.
    ForgetDialogsOf(text, false);
    if (DataObject() == text) {
        SetDataObjects(this, FBlank.get(), nullptr);
        KaMemo1->Lines()->Clear();
        KaMemo1->Invalidate();
        KonstrukceLabel->SetCaption("");
        FillGrid();
    }
    if (TTreeNode* node = NodeOf(text)) {
        // The tree may choose a neighbour when the node goes. FFilling keeps that from
        // TreeSelect(), so the commands are set from the new selection at the end.
        FFilling = true;
        node->Delete();
        FFilling = false;
    }
    EnableTextCommands(TextOf(TreeView->Selected()) != nullptr);
}

void TFEditorVybaveni::Tmp2UsrConst()
{
    TTreeNode* node = TreeView->Selected();
    TKaDataObject* text = TextOf(node);
    if (!text) {
        warn(std::string(kNoText) + "(objeví se u ní šipka) a tu pak můžete uložit.");
        return;
    }
    if (text->GetByte("Typ") != 2) {
        warn("Tato konstrukce je již uložena!\nUložit lze pouze dočasně přidané konstrukce.");
        return;
    }
    text->SetByte("Typ", 1);
    // The icon was picked when the node was made, so it has to be changed along with Typ.
    node->StateIndex = kUserImage;
    TreeView->Tree()->Invalidate();
}

void TFEditorVybaveni::ImportData() { ShowExpImpDialog(0, this); }

void TFEditorVybaveni::ExportData() { ShowExpImpDialog(1, nullptr); }

void TFEditorVybaveni::AddTextNode(TKaDataObject* text, unsigned group)
{
    text->SetDword("Datum", GetTimeStamp());
    FStore->AddItem(text, group);
    ShowTextNode(AddNode(text));
}

void TFEditorVybaveni::ReplaceText(TKaDataObject* copy, TKaDataObject* text)
{
    copy->SetDword("Datum", GetTimeStamp());
    // Editing a temporary text also saves it: Typ 2 becomes 1.
    if (copy->GetByte("Typ") == 2)
        copy->SetByte("Typ", 1);
    KonstrukceLabel->SetCaption(AnsiString(copy->GetString("Nazev").c_str()));
    // The node is replaced, not changed, because the element may be another: going from 3 to 5
    // moves the text from FRoots[2] to FRoots[4].
    if (TTreeNode* old = NodeOf(text)) {
        FFilling = true;
        old->Delete();
        FFilling = false;
    }
    // The contents are copied into the stored object, so its address, and with it the store's
    // entry, stays the same. AddNode() has to follow, as it reads the new element, name and Typ
    // from it.
    text->Assign(copy);
    TTreeNode* node = AddNode(text);
    ShowStandardText(text->GetByte("Konstrukce"));
    ShowTextNode(node);
}

// ---- the text dialog ----------------------------------------------------

struct TElementChoices {
    // Owns the rows KaSelection1 points to, so it has to last as long as the selection uses them.
    std::unique_ptr<TElementNumberedList> List;
};

// Takes over the object left by SetPendingFormData(), so that call has to come before the dialog
// is created. The fields are tied to its data by the names given to SetReference(). SetMode() must
// follow to supply the element list and the opener.
TFEditorItem::TFEditorItem(TComponent* AOwner) : TKaForm(AOwner), FObject(DataObject())
{
    SetName("FEditorItem");
    SetCaption("Položka editoru vybavení:");
    SetBorderStyle(bsDialog);
    Position = poMainFormCenter;
    kacontrols::MakeLabel(this, this, "KaLabel1", "Název konstrukce:", 10, 14, 130);
    KaStringEdit1 = Make<TKaStringEdit>(this, this, "KaStringEdit1", 144, 10, 380, 22);
    KaStringEdit1->SetReference("Nazev");
    LimitToolText(KaStringEdit1);
    GroupLabel = kacontrols::MakeLabel(this, this, "GroupLabel", "", 10, 44, 130);
    KaSelection1 = Make<TKaSelection>(this, this, "KaSelection1", 144, 40, 380, 22);
    KaSelection1->SetAutoWidth(false);
    KaSelection1->SetReference("Konstrukce");
    KaCheckBox1 = Make<TKaCheckBox>(this, this, "KaCheckBox1", 144, 70, 300, 22);
    KaCheckBox1->SetCaption("Private construction");
    KaCheckBox1->SetReference("Private");
    KaCheckBox1->SetVisible(false);
    OKButton = Make<TKaButton>(this, this, "OKButton", 344, 80, 86, 26);
    OKButton->SetCaption("Ok");
    OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
    CancelButton = Make<TKaButton>(this, this, "CancelButton", 438, 80, 86, 26);
    CancelButton->SetCaption("Zrušit");
    CancelButton->OnClick = [this](TObject*) { CancelButtonClick(); };
    SetClientWidth(534);
    SetClientHeight(116);
    OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
}

TFEditorItem::~TFEditorItem()
{
    if (FOpener)
        FOpener->DetachDialog(this);
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(this);
    // The element rows and FObject are freed with the members, while the controls go later with
    // the base class, so both ties are cut here.
    if (KaSelection1)
        KaSelection1->SetParams(nullptr);
    SetDataObjects(this, nullptr, nullptr);
}

void TFEditorItem::SetMode(int mode, unsigned group, TKaDataObject* text, TFEditorVybaveni* opener)
{
    FMode = mode;
    FGroup = group;
    // Just an edit (mode 1) has a stored text to overwrite; for a new text (mode 0) this stays
    // null.
    FText = mode == 1 ? text : nullptr;
    if (FOpener)
        FOpener->DetachDialog(this);
    FOpener = opener;
    if (FOpener)
        FOpener->AttachDialog(this);
    FChoices = std::make_unique<TElementChoices>();
    switch (group) {
    case 0: FChoices->List = BuildingElementNumberedList(10); break;
    case 1: FChoices->List = HallElementNumberedList(10); break;
    case 2: FChoices->List = HouseElementNumberedList(10); break;
    case 3: FChoices->List = ChaletElementNumberedList(10); break;
    case 4: FChoices->List = GarageElementNumberedList(10); break;
    case 9: FChoices->List = SecondaryElementNumberedList(10); break;
    default: break;
    }
    for (const TEquipmentTab& tab : EquipmentTabs)
        if (tab.Group == group)
            GroupLabel->SetCaption(tab.DialogLabel);
    KaSelection1->SetParams(FChoices->List ? const_cast<SelItem*>(FChoices->List->Get()) : nullptr);
    KaCheckBox1->SetVisible(false);
    // The fields show the object handed over.
    SetDataObjects(this, FObject.get(), nullptr);
}

void TFEditorItem::OKButtonClick()
{
    TKaDataObject* data = FObject.get();
    // Puts the name from the edit into the object first; if the edit refuses, the dialog stays
    // open.
    if (!data || !KaStringEdit1->SetData(nullptr, sopWrite))
        return;
    // A stale dialog leaves everything as it is.
    if (FStale || !FOpener || FOpener->Group() != FGroup) {
        CloseForm();
        return;
    }
    // Element 0 means none chosen, and one without a root could not be shown in the tree. RootOf()
    // knows just the open tab's elements, so the group test above has to come first.
    if (data->GetByte("Konstrukce") == 0 || !FOpener->RootOf(data->GetByte("Konstrukce"))) {
        KaMessageBox("Vyberte konstrukci, ke které text patří.", "Upozornění", KaBox::Ok | KaBox::IconWarning);
        return;
    }
    TFEditorVybaveni* opener = FOpener;
    if (FMode == 0) {
        // The text passes to the store, so release() keeps the dialog from freeing it.
        opener->AddTextNode(FObject.release(), FGroup);
    } else {
        opener->ReplaceText(data, FText);
        FObject.reset();
    }
    SetDataObjects(this, nullptr, nullptr);
    opener->DetachDialog(this);
    FOpener = nullptr;
    CloseForm();
}

// Nothing is written to the store: the edited object goes with the dialog, whose destructor also
// takes it off the opener's list.
void TFEditorItem::CancelButtonClick() { CloseForm(); }

// ---- the command --------------------------------------------------------

TFEditorVybaveni* ShowEquipmentEditor()
{
    // One window is kept and reused. Without a store there is nothing to edit, and the result is
    // null.
    if (!WEditorVybaveni) {
        TEditorVybaveni* store = TFKVAMainFrame::EquipmentStore();
        if (!store)
            return nullptr;
        WEditorVybaveni = CreateComponent<TFEditorVybaveni>(Application, store);
        SetToolWindowIcon(WEditorVybaveni, "equipment");
        if (KalixBasedApplication)
            KalixBasedApplication->InsertPopupWnd(WEditorVybaveni);
    }
    // Filled on each call, since the store may have changed while the window was open; this also
    // drops the current choice.
    WEditorVybaveni->Refresh();
    WEditorVybaveni->Show();
    WEditorVybaveni->BringToFront();
    return WEditorVybaveni;
}
