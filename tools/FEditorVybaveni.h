// "Editor vybavení": the texts of the equipment store by building group
// (one tab each), element by element, with the standard level each text has
// for each building type of the group; and "Položka editoru vybavení:", the
// dialog that adds a user text or changes one.
//
// The window works on the program's one equipment store. It never saves the
// store: its changes reach "Evyb_usr.dat" with the shut-down save. Text
// dialogs are not modal; one whose text was removed, or whose tab is no
// longer shown, closes on "Ok" without touching the store or the tree.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"

class TEditorVybaveni;
class TImageList;
class TKaButton;
class TKaCheckBox;
class TKaDataObject;
class TKaLabel;
class TKaMemo;
class TKaPopupMenu;
class TKaSelection;
class TKaStringEdit;
class TKaTreeView;
class TMenuItem;
class TPageControl;
class TPanel;
class TTreeNode;
class TFEditorItem;
class TStringGrid;
class TShellSplitter;
struct TElementChoices;

// The building-type rows of the family-house, chalet, garage and
// secondary-building tabs (key = row = the index into a text's Stav).
extern const SelItem HouseTypeTable[];
extern const SelItem ChaletTypeTable[];
extern const SelItem GarageTypeTable[];
extern const SelItem SecondaryTypeTable[];

// One tab: its group, its elements (tree roots), its building types (grid
// rows) and the dialog's label.
struct TEquipmentTab {
    const char* Caption;
    unsigned Group;
    const char* DialogLabel;
};
extern const TEquipmentTab EquipmentTabs[6];
// The element table of a group (keys 1..), its type table and the number
// of rows of each; none and 0 for another code.
const SelItem* EquipmentElements(unsigned group);
const SelItem* EquipmentTypes(unsigned group);
unsigned EquipmentElementCount(unsigned group);
unsigned EquipmentTypeCount(unsigned group);
// The statutory standard description of the element (1-based) for the
// building type `row` of the group, as the building frames show it.
TKaString EquipmentStandardText(unsigned group, unsigned element, unsigned row);

class TFEditorVybaveni : public TKaForm {
public:
    TFEditorVybaveni(TComponent* AOwner, TEditorVybaveni* store);
    ~TFEditorVybaveni() override;

    TPanel* ToolPanel = nullptr;
    TKaButton* AddButton = nullptr;     // "Přidat konstrukci"
    TKaButton* DelButton = nullptr;     // "Odebrat konstrukci"
    TKaButton* EditButton = nullptr;    // "Upravit konstrukci"
    TKaButton* KeepButton = nullptr;    // keeps a temporary text
    TKaButton* ImportButton = nullptr;  // "Importovat data"
    TKaButton* ExportButton = nullptr;  // "Exportovat data"
    TPageControl* TabControl1 = nullptr;
    TKaTreeView* TreeView = nullptr;
    TImageList* StateImages = nullptr;
    TShellSplitter* Splitter = nullptr;
    TKaLabel* UcelLabel = nullptr;      // "Účel užití stavby"
    TKaButton* LevelButtons[4] = {};    // "P", "S", "N", "C"
    TKaLabel* KonstrukceLabel = nullptr;
    TStringGrid* Grid = nullptr;  // the types and their level boxes
    TKaMemo* KaMemo1 = nullptr;
    TKaPopupMenu* PopupMenu = nullptr;
    TMenuItem* PopupAdd = nullptr;
    TMenuItem* PopupEdit = nullptr;
    TMenuItem* PopupDel = nullptr;
    TMenuItem* PopupKeep = nullptr;

    unsigned Group() const;
    TEditorVybaveni* Store() const { return FStore; }
    // The tab shown (0 to 5); changing it fills the tree and the grid.
    void SetTab(int tab);
    int Tab() const;
    void Refresh();
    void FillTree();
    void FillGrid();
    // The root of an element (1-based); none outside the tab's elements.
    TTreeNode* RootOf(unsigned element) const;
    // The node of a text of the tab; none when the tree does not show it.
    TTreeNode* NodeOf(TKaDataObject* text) const;
    // The text of a node; none for a root.
    static TKaDataObject* TextOf(TTreeNode* node);

    void AddConst();
    void UpdateConst();
    void DelConst();
    void Tmp2UsrConst();
    void ImportData();
    void ExportData();
    void PopupMenuPopup();
    // Ticks (or unticks) the level of column 1 to 4 of a grid row.
    void GridCheck(int col, int row, bool on);
    // "P", "S", "N", "C": the level for every row.
    void SetAllLevels(unsigned char flag);
    // The description for the grid's current row, or for `row`.
    void ShowStandardText(unsigned element, int row = -1);

    // The dialog's "Ok": mode 0 adds its text, mode 1 puts the copy's
    // values into the store's text.
    void AddTextNode(TKaDataObject* text, unsigned group);
    void ReplaceText(TKaDataObject* copy, TKaDataObject* text);

    // Open text dialogs learn of removed texts and of a tab change here.
    void AttachDialog(TFEditorItem* dialog);
    void DetachDialog(TFEditorItem* dialog);
    const std::vector<TFEditorItem*>& OpenDialogs() const { return FDialogs; }

private:
    void TreeSelect(TTreeNode* node);
    void EnableTextCommands(bool on);
    void ShowTextNode(TTreeNode* node);
    void ForgetDialogsOf(TKaDataObject* text, bool all);
    // The store is about to destroy the text: its node, the dialogs that
    // edit it and the grid let go of it.
    void TextRemoved(TKaDataObject* text);
    TTreeNode* AddNode(TKaDataObject* text);
    TEditorVybaveni* FStore;
    std::weak_ptr<int> FStoreAlive;
    std::unique_ptr<TKaDataObject> FBlank;
    std::vector<TTreeNode*> FRoots;
    std::vector<TFEditorItem*> FDialogs;
    bool FFilling = false;
};

class TFEditorItem : public TKaForm {
public:
    // Takes the DC_EDITOR_ITEM object handed over with SetPendingFormData
    // and owns it until "Ok" hands it over.
    explicit TFEditorItem(TComponent* AOwner);
    ~TFEditorItem() override;

    TKaStringEdit* KaStringEdit1 = nullptr;  // "Název konstrukce:"
    TKaLabel* GroupLabel = nullptr;          // "Zatřídit do ..."
    TKaSelection* KaSelection1 = nullptr;    // the element
    TKaCheckBox* KaCheckBox1 = nullptr;      // "Private construction", hidden
    TKaButton* OKButton = nullptr;
    TKaButton* CancelButton = nullptr;

    // Mode 0 adds a text to the group, mode 1 changes `text` (the object of
    // the dialog is then a copy of it).
    void SetMode(int mode, unsigned group, TKaDataObject* text = nullptr, TFEditorVybaveni* opener = nullptr);
    int Mode() const { return FMode; }
    unsigned Group() const { return FGroup; }
    TKaDataObject* EditedText() const { return FText; }
    // The editor tells: the text is gone, or the tab changed; "Ok" then
    // closes without a change.
    void MakeStale() { FStale = true; }
    bool Stale() const { return FStale; }
    void ForgetOpener() { FOpener = nullptr; FStale = true; }

    void OKButtonClick();
    void CancelButtonClick();

private:
    std::unique_ptr<TKaDataObject> FObject;
    std::unique_ptr<TElementChoices> FChoices;
    int FMode = 0;
    unsigned FGroup = 0xFFFFFFFFu;
    TKaDataObject* FText = nullptr;
    TFEditorVybaveni* FOpener = nullptr;
    bool FStale = false;
};

// The open editor (none while none is open).
extern TFEditorVybaveni* WEditorVybaveni;
// "Editor vybavení": opens the editor over the program's equipment store,
// or fills the open one again and shows it. None without a store.
TFEditorVybaveni* ShowEquipmentEditor();
