// "Editor zásobníku textů": the editor of the whole text store, a window
// with a tree of the named kinds and their entries and a rich-text editor
// for the chosen entry; and "Položka zásobníku textů", the dialog that adds
// an entry or changes an entry's name, shortcut, kind and default flag.
//
// Filling the tree reads the body of every entry it shows and puts the
// store into full-rewrite mode for the rest of the run. The text shown in
// the editor goes back into its entry when another entry is chosen and when
// the window closes; closing saves the store.
#pragma once

#include <cstdint>

#include "Kalix/controls/KaForm.h"

class TFTextEditorFrame;
class TImageList;
class TKaButton;
class TKaCheckBox;
class TKaLabel;
class TKaPopupMenu;
class TKaSelection;
class TKaStringEdit;
class TKaTreeView;
class TMenuItem;
class TPanel;
class TTreeNode;

class TFZasobnikEdit : public TKaForm {
public:
    explicit TFZasobnikEdit(TComponent* AOwner);
    ~TFZasobnikEdit() override;

    TPanel* ToolPanel = nullptr;
    TKaButton* DefaultButton = nullptr;  // "Nastavit jako výchozí text"
    TKaButton* AddButton = nullptr;      // "Přidat položku"
    TKaButton* DelButton = nullptr;      // "Odstranit položku"
    TKaButton* EditButton = nullptr;     // "Upravit položku"
    TKaButton* ImportButton = nullptr;   // "Importovat data"
    TKaButton* ExportButton = nullptr;   // "Exportovat data"
    TKaTreeView* KaTreeView1 = nullptr;
    TImageList* StateImages = nullptr;
    TKaLabel* NazevLabel = nullptr;
    TKaLabel* ShortcutLabel = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    TKaPopupMenu* KaPopupMenu1 = nullptr;
    TMenuItem* PopupDefault = nullptr;
    TMenuItem* PopupAdd = nullptr;
    TMenuItem* PopupDel = nullptr;
    TMenuItem* PopupEdit = nullptr;

    // Rebuilds the tree; a valid index selects that entry's node.
    void FillTree(int select = -1);
    // Stores the editor's text into the shown entry.
    void CommitText();
    // No entry shown: labels and editor emptied.
    void ClearView();

    void SetDefaultText();
    void AddText();
    void DelText();
    void UpdateText();
    void ImportText();
    void ExportText();
    // Enables the pop-up menu's items for the selected node.
    void KaPopupMenu1Popup();

    // The entry shown in the editor; -1 none.
    int ShownEntry() const { return FShown ? FShownIndex : -1; }
    // The node of an entry; none when the tree does not show it.
    TTreeNode* NodeOfEntry(int index) const;
    // The entry of a node; -1 for a root or none.
    static int EntryOf(TTreeNode* node);

private:
    void TreeSelect(TTreeNode* node);
    void TreeChanging(TTreeNode* leaving);
    void EnableEntryCommands(bool on);
    TTreeNode* SelectedEntryNode() const;
    int FShownIndex = 0;
    bool FShown = false;
};

class TFZasobnikItem : public TKaForm {
public:
    // Takes the DC_ZT_ITEM object handed over with SetPendingFormData.
    explicit TFZasobnikItem(TComponent* AOwner);

    TKaStringEdit* KaStringEdit1 = nullptr;  // "Název:"
    TKaStringEdit* KaStringEdit2 = nullptr;  // "Zkratka:"
    TKaSelection* KaSelection1 = nullptr;    // "Zatřídění:"
    TKaCheckBox* KaCheckBox1 = nullptr;      // the default flag
    TKaButton* OKButton = nullptr;
    TKaButton* StornoButton = nullptr;

    // 0 adds an entry, 1 changes the entry `index`; the opener's tree is
    // filled again after "Ok".
    void SetMode(int mode, int index = -1, TFZasobnikEdit* opener = nullptr);
    int Mode() const { return FMode; }
    // The entry added or changed by "Ok"; -1 before.
    int Entry() const { return FEntry; }

    void OKButtonClick();
    void StornoButtonClick();

private:
    void NameChanged(const TKaString& name);
    void KindChanged();
    int FMode = 0;
    int FEntry = -1;
    TFZasobnikEdit* FOpener = nullptr;
    bool FLoading = true;
};

// The open editor (none while none is open).
extern TFZasobnikEdit* WZasobnikEdit;
// "Editor zásobníku textů": opens the editor once, later shows it again.
TFZasobnikEdit* ShowTextStoreEditor();
