/*
 * Lets the user edit a store of text entries grouped by kind: a tree on the left, the chosen
 * entry's rich text on the right, and a small dialog for its name, shortcut, kind and default
 * flag. Tree nodes refer to entries by their index in ZasobnikTextu, so they have to be renumbered
 * or rebuilt whenever the store changes. Typed text lives in the editor until CommitText copies it
 * into the entry given by FShownIndex, which happens before another entry is shown, before
 * commands that clear the view, and on closing. The dialog writes to the store itself and then has
 * the window refill its tree. The store is saved when the window is destroyed.
 */
#include "tools/FZasobnikEdit.h"

#include <cstdint>
#include <memory>
#include <string>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/lists/KaTreeView.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TreeView.h"
#include "platform/vcl/Windows.h"
#include "shell/FExpImp.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ToolCommands.h"
#include "shell/ZasobnikTextu.h"
#include "tools/ToolControls.h"

// The single editor window, null while none is open; ShowTextStoreEditor sets it and the
// destructor clears it.
TFZasobnikEdit* WZasobnikEdit = nullptr;

namespace {

using kacontrols::Make;

// Indexes into StateImages: a default entry, the selected entry, and an entry that is both. An
// ordinary unselected entry has -1, no picture.
constexpr int kDefaultImage = 5;
constexpr int kSelectedImage = 6;
constexpr int kSelectedDefaultImage = 7;

// The sentence is left open on purpose; each command appends its own ending, such as "zrušit.".
const char kNoEntry[] = "Nemáte vybranou žádnou položku.\nKlikněte nejprve na nějaký popis v seznamu,\n"
                        "(objeví se u něj šipka) a tu pak můžete ";

void storeWarn(const std::string& text, const char* caption)
{
    KaMessageBox(TKaString(text.c_str()), caption, KaBox::Ok | KaBox::IconWarning);
}

// A root's data is its row, an entry's the entry index; roots have no parent.
void* indexData(int i) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(i)); }
// Reads back what indexData stored. Whether the number is a row or an entry depends on the node
// having a parent, so callers check that first or go through EntryOf.
int indexOf(const TTreeNode* node) { return static_cast<int>(reinterpret_cast<std::intptr_t>(node->Data)); }

}  // namespace

// ---- the editor window --------------------------------------------------

TFZasobnikEdit::TFZasobnikEdit(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FZasobnikEdit");
    SetCaption("Editor zásobníku textů");
    SetFormStyle(fsMDIChild);
    Position = poDefault;
    SetBounds(0, 0, 940, 620);

    ToolPanel = Make<TPanel>(this, this, "ToolPanel", 0, 0, 940, 34);
    ToolPanel->SetAlign(alTop);
    ToolPanel->SetBevelOuter(bvNone);
    DefaultButton = MakeToolButton(this, ToolPanel, "DefaultButton", "Výchozí", "Nastavit jako výchozí text", 4, 4, 80,
                                   [this] { SetDefaultText(); });
    AddButton =
        MakeToolButton(this, ToolPanel, "AddButton", "Přidat", "Přidat položku", 90, 4, 80, [this] { AddText(); });
    DelButton = MakeToolButton(this, ToolPanel, "DelButton", "Odstranit", "Odstranit položku", 176, 4, 80,
                               [this] { DelText(); });
    EditButton = MakeToolButton(this, ToolPanel, "EditButton", "Upravit", "Upravit položku", 262, 4, 80,
                                [this] { UpdateText(); });
    ImportButton = MakeToolButton(this, ToolPanel, "ImportButton", "Import", "Importovat data", 360, 4, 80,
                                  [this] { ImportText(); });
    ExportButton = MakeToolButton(this, ToolPanel, "ExportButton", "Export", "Exportovat data", 446, 4, 80,
                                  [this] { ExportText(); });

    // The five blank pictures fill places 0 to 4, so that the marks land on the indexes 5, 6 and 7
    // used by the constants above.
    StateImages = MakeToolImages(this, {{clWhite, ""},
                                        {clWhite, ""},
                                        {clWhite, ""},
                                        {clWhite, ""},
                                        {clWhite, ""},
                                        {TColor(0x00008000), "V"},
                                        {TColor(0x00C06000), ">"},
                                        {TColor(0x00008000), ">V"}});
    KaTreeView1 = new TKaTreeView(this);
    KaTreeView1->SetName("KaTreeView1");
    KaTreeView1->SetParent(this);
    KaTreeView1->SetAlign(alLeft);
    KaTreeView1->SetWidth(280);
    // Names cannot be edited in the tree itself; they change through the entry dialog, which also
    // checks for duplicates.
    KaTreeView1->SetReadOnly(true);
    KaTreeView1->SetStateImages(StateImages);
    // The handler passes the node still selected, the one being left, because its arrow has to be
    // taken off.
    KaTreeView1->OnChanging = [this](TObject*, TTreeNode*, bool&) { TreeChanging(KaTreeView1->Selected()); };
    KaTreeView1->OnChange = [this](TObject*, TTreeNode* node) { TreeSelect(node); };
    KaTreeView1->Tree()->OnKeyDown = [this](TObject*, Word& key, TShiftState shift) {
        // Ctrl+Delete removes the entry; zeroing the key keeps the tree from handling it as well.
        if (key == VK_DELETE && shift.Contains(ssCtrl)) {
            key = 0;
            DelText();
        }
    };
    KaPopupMenu1 = new TKaPopupMenu(this);
    PopupDefault = AddToolMenuItem(this, KaPopupMenu1, "Nastavit jako výchozí", [this] { SetDefaultText(); });
    PopupAdd = AddToolMenuItem(this, KaPopupMenu1, "Přidat položku", [this] { AddText(); });
    PopupDel = AddToolMenuItem(this, KaPopupMenu1, "Odstranit položku", [this] { DelText(); });
    PopupEdit = AddToolMenuItem(this, KaPopupMenu1, "Upravit položku", [this] { UpdateText(); });
    KaPopupMenu1->OnPopup = [this](TObject*) { KaPopupMenu1Popup(); };
    KaTreeView1->OnContextPopup = [this](TObject*, TPoint pos, bool& handled) {
        // The commands are enabled for the current selection before the menu opens. The position
        // is relative to the tree and the menu wants screen coordinates; handled stops the default
        // menu.
        KaPopupMenu1Popup();
        const TPoint screen = KaTreeView1->Tree()->ClientToScreen(pos);
        KaPopupMenu1->Popup(screen.X, screen.Y);
        handled = true;
    };

    // Right of the tree: the entry's name and shortcut above its text.
    TPanel* right = Make<TPanel>(this, this, "RightPanel", 280, 34, 660, 586);
    right->SetAlign(alClient);
    right->SetBevelOuter(bvNone);
    TPanel* labels = Make<TPanel>(this, right, "LabelPanel", 0, 0, 660, 48);
    labels->SetAlign(alTop);
    labels->SetBevelOuter(bvNone);
    kacontrols::MakeLabel(this, labels, "NazevCaption", "Název:", 8, 6, 70);
    NazevLabel = kacontrols::MakeLabel(this, labels, "NazevLabel", "", 80, 6, 560);
    kacontrols::MakeLabel(this, labels, "ShortcutCaption", "Zkratka:", 8, 26, 70);
    ShortcutLabel = kacontrols::MakeLabel(this, labels, "ShortcutLabel", "", 80, 26, 560);

    FTextEditorFrame1 = new TFTextEditorFrame(this);
    FTextEditorFrame1->SetName("FTextEditorFrame1");
    FTextEditorFrame1->SetParent(right);
    FTextEditorFrame1->SetAlign(alClient);
    TKaRichText* rich = FTextEditorFrame1->KaRichText1;
    // The options are read, extended and written back, so the ones already set are kept.
    richedit::TWPViewOptions view = rich->ViewOptions();
    view << richedit::wpShowGridlines;
    rich->SetViewOptions(view);
    rich->Editor()->SetShowInvisibleText(true);
    EnableEntryCommands(false);
    // Closing ends the window (and with it saves the store).
    OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
}

TFZasobnikEdit::~TFZasobnikEdit()
{
    // Closing keeps what was typed and writes the store.
    CommitText();
    // Saved after the commit above, otherwise the last typed text would be missing from the
    // written store.
    if (ZasobnikTextu)
        ZasobnikTextu->Save();
    // The text is already committed, so nothing may take it from the editor again while the window
    // goes down.
    FShown = false;
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(this);
    if (WZasobnikEdit == this)
        WZasobnikEdit = nullptr;
}

// Gives -1 for no node and for a root, whose number is a row of the kind table and must not be
// used as an entry index.
int TFZasobnikEdit::EntryOf(TTreeNode* node) { return node && node->Parent() ? indexOf(node) : -1; }

// Searches the two levels of the tree by stored index, since entries of one kind need not be
// neighbours in the store; null when the entry has no node.
TTreeNode* TFZasobnikEdit::NodeOfEntry(int index) const
{
    TTreeNodes* items = KaTreeView1->Items();
    for (int r = 0; r < items->RootCount(); ++r)
        for (int i = 0; i < items->Root(r)->Count(); ++i)
            if (indexOf(items->Root(r)->Item(i)) == index)
                return items->Root(r)->Item(i);
    return nullptr;
}

TTreeNode* TFZasobnikEdit::SelectedEntryNode() const
{
    TTreeNode* node = KaTreeView1->Selected();
    return EntryOf(node) >= 0 ? node : nullptr;
}

// Covers the commands that need an entry. Adding, import and export work without one and stay
// enabled.
void TFZasobnikEdit::EnableEntryCommands(bool on)
{
    DelButton->SetEnabled(on);
    EditButton->SetEnabled(on);
    DefaultButton->SetEnabled(on);
}

// Rebuilds the tree from the store and selects the entry `select` if it has a node. Entries are
// grouped by kind but keep their store index: with entries 0 and 2 of the first kind and 1 of the
// second, the first root holds 0 and 2, the second holds 1. An entry whose kind is not in the
// table gets no node.
void TFZasobnikEdit::FillTree(int select)
{
    if (!ZasobnikTextu)
        return;
    // Goes together with the loop below, which loads missing bodies and marks the listed entries
    // dirty.
    ZasobnikTextu->FullRewrite = true;
    TTreeNodes* items = KaTreeView1->Items();
    // The selection goes with the nodes: nothing is committed on the way.
    KaTreeView1->OnChanging = nullptr;
    KaTreeView1->OnChange = nullptr;
    items->BeginUpdate();
    items->Clear();
    TTreeNode* chosen = nullptr;
    for (int row = 0; ZasobnikKindTable[row].key != SEL_END; ++row) {
        TTreeNode* root = items->AddChildObject(nullptr, ZasobnikKindTable[row].text, indexData(row));
        // The kind stored in an entry is the table's value, not its row; the row is kept just in
        // the root node.
        const auto kind = static_cast<std::uint16_t>(ZasobnikKindTable[row].value);
        for (int i = 0; i < ZasobnikTextu->Count(); ++i) {
            ZasobnikItem& item = ZasobnikTextu->ItemAt(i);
            if (item.Kind != kind)
                continue;
            if (!item.Body)
                ZasobnikTextu->LoadBody(i);
            item.Dirty = true;
            TTreeNode* node = items->AddChildObject(root, AnsiString(item.Name.c_str()), indexData(i));
            node->StateIndex = item.Default ? kDefaultImage : -1;
            if (i == select)
                chosen = node;
        }
    }
    items->EndUpdate();
    // The handlers return before the selection below, because selecting has to run TreeSelect,
    // which shows the entry and enables its commands.
    KaTreeView1->OnChanging = [this](TObject*, TTreeNode*, bool&) { TreeChanging(KaTreeView1->Selected()); };
    KaTreeView1->OnChange = [this](TObject*, TTreeNode* node) { TreeSelect(node); };
    EnableEntryCommands(false);
    if (!chosen)
        return;
    if (chosen->Parent())
        chosen->Parent()->Expand(false);
    KaTreeView1->SetSelected(chosen);
    TKaRichText* rich = FTextEditorFrame1->KaRichText1;
    // Focusing a control that cannot take the focus raises an exception in the VCL, for example
    // while the window is not yet shown.
    if (rich->CanFocus())
        rich->SetFocus();
}

// Takes the arrow off the node being left and keeps its default mark. The typed text is not
// touched here; TreeSelect commits it.
void TFZasobnikEdit::TreeChanging(TTreeNode* leaving)
{
    const int entry = EntryOf(leaving);
    if (entry >= 0 && ZasobnikTextu && entry < ZasobnikTextu->Count())
        leaving->StateIndex = ZasobnikTextu->ItemAt(entry).Default ? kDefaultImage : -1;
}

// Shows the chosen entry in the editor. Choosing a root just disables the entry commands: the
// former entry stays in the editor and what is typed there still goes to it.
void TFZasobnikEdit::TreeSelect(TTreeNode* node)
{
    const int entry = EntryOf(node);
    if (entry < 0 || !ZasobnikTextu || entry >= ZasobnikTextu->Count()) {
        EnableEntryCommands(false);
        return;
    }
    EnableEntryCommands(true);
    // Has to run while FShownIndex still names the former entry; after the change below the old
    // text would land in the new entry.
    CommitText();
    ClearView();
    ZasobnikItem& item = ZasobnikTextu->ItemAt(entry);
    node->StateIndex = item.Default ? kSelectedDefaultImage : kSelectedImage;
    KaTreeView1->Tree()->Invalidate();
    TKaRichText* rich = FTextEditorFrame1->KaRichText1;
    // A body not yet in memory is loaded on demand. If that fails the editor stays empty.
    if (item.Body || ZasobnikTextu->LoadBody(entry)) {
        TMemoryStream* body = item.Body.get();
        // The stream may stand anywhere after earlier use, so it is rewound before reading and
        // again afterwards for the next reader.
        body->Seek(0, soFromBeginning);
        std::string rtf(static_cast<std::size_t>(body->Size()), '\0');
        if (!rtf.empty())
            body->ReadBuffer(rtf.data(), static_cast<int>(rtf.size()));
        body->Seek(0, soFromBeginning);
        rich->SetRtfText(rtf);
    }
    // From here on CommitText takes the editor's content as the text of this entry, so both are
    // set after the body has been put in.
    FShownIndex = entry;
    FShown = true;
    rich->Editor()->SetCPPosition(0);
    NazevLabel->SetCaption(AnsiString(item.Name.c_str()));
    ShortcutLabel->SetCaption(AnsiString(item.Shortcut.c_str()));
}

// Copies the editor's content as RTF into the shown entry. It does nothing when no entry is shown
// or the index has fallen out of the store, and can be called repeatedly. It does not compare
// texts, so an unchanged entry becomes dirty too.
void TFZasobnikEdit::CommitText()
{
    if (!FShown || !ZasobnikTextu || FShownIndex >= ZasobnikTextu->Count())
        return;
    ZasobnikItem& item = ZasobnikTextu->ItemAt(FShownIndex);
    // Without a body the entry's text was not loaded, and the empty editor must not replace it.
    if (!item.Body)
        return;
    const std::string rtf = FTextEditorFrame1->KaRichText1->RtfText();
    // A new stream instead of overwriting the old one, so that a shorter text leaves no remains of
    // a longer one.
    item.Body = std::make_unique<TMemoryStream>();
    if (!rtf.empty())
        item.Body->Write(rtf.data(), static_cast<int>(rtf.size()));
    item.Body->Seek(0, soFromBeginning);
    // Size has to match the body just written.
    item.Size = static_cast<std::uint32_t>(rtf.size());
    item.Dirty = true;
}

void TFZasobnikEdit::ClearView()
{
    // What was typed into the entry shown goes into it first: "Přidat",
    // "Odstranit" answered "Ne", import and export clear the view too.
    CommitText();
    // Lowered before the editor is emptied; otherwise the next commit would store the empty text
    // in the entry.
    FShown = false;
    NazevLabel->SetCaption("");
    ShortcutLabel->SetCaption("");
    FTextEditorFrame1->KaRichText1->SetRtfText("");
}

// Enables the menu commands by the same rule as the buttons: they need a selected entry, while
// "Přidat položku" stays available.
void TFZasobnikEdit::KaPopupMenu1Popup()
{
    const bool entry = SelectedEntryNode() != nullptr;
    PopupEdit->Enabled = entry;
    PopupDel->Enabled = entry;
    PopupDefault->Enabled = entry;
}

// Offers the new entry the kind of the selected root, or the kind of the selected entry. With
// nothing selected, Typ keeps the value a new data object has.
void TFZasobnikEdit::AddText()
{
    if (!ZasobnikTextu)
        return;
    TTreeNode* node = KaTreeView1->Selected();
    int row = -1;
    if (node && !node->Parent())
        row = indexOf(node);
    else if (const int entry = EntryOf(node); entry >= 0)
        row = ZasobnikKindRow(ZasobnikTextu->ItemAt(entry).Kind);
    ClearView();
    auto data = std::make_unique<TKaDataClassObject>(&DC_ZT_ITEM);
    if (row >= 0)
        data->SetByte("Typ", static_cast<unsigned char>(row));
    // The dialog works on this object without owning it here; `data` is declared first, so it is
    // destroyed after the dialog.
    SetPendingFormData(data.get(), nullptr);
    // Created without an owner component, so the unique_ptr alone deletes it.
    std::unique_ptr<TFZasobnikItem> dialog(CreateComponent<TFZasobnikItem>(static_cast<TComponent*>(nullptr)));
    dialog->SetMode(0, -1, this);
    // On Ok the dialog has already added the entry and refilled the tree with it selected; what
    // remains is to move to the editor for typing.
    if (RunToolModal(dialog.get()) == mrOk) {
        TKaRichText* rich = FTextEditorFrame1->KaRichText1;
        if (rich->CanFocus())
            rich->SetFocus();
    }
}

void TFZasobnikEdit::UpdateText()
{
    TTreeNode* node = SelectedEntryNode();
    if (!node || !ZasobnikTextu) {
        storeWarn(std::string(kNoEntry) + "dále upravovat.", "Upozornění");
        return;
    }
    const int entry = EntryOf(node);
    // What is typed so far stays with the entry.
    CommitText();
    const ZasobnikItem& item = ZasobnikTextu->ItemAt(entry);
    auto data = std::make_unique<TKaDataClassObject>(&DC_ZT_ITEM);
    data->SetString("Nazev", item.Name);
    data->SetString("Shortcut", item.Shortcut);
    // Typ holds a row of the kind table, not the kind itself. A kind without a row gives a
    // negative number, which is raised to 0, the first row.
    data->SetByte("Typ", static_cast<unsigned char>(std::max(0, ZasobnikKindRow(item.Kind))));
    data->SetBool("Default", item.Default);
    SetPendingFormData(data.get(), nullptr);
    std::unique_ptr<TFZasobnikItem> dialog(CreateComponent<TFZasobnikItem>(static_cast<TComponent*>(nullptr)));
    // The index tells the dialog which entry to write to and which one to leave out of the
    // duplicate check.
    dialog->SetMode(1, entry, this);
    RunToolModal(dialog.get());
}

void TFZasobnikEdit::DelText()
{
    // Beyond emptying the editor this drops FShown, so that after the removal no late commit can
    // write into the entry that moved to the old index.
    ClearView();
    TTreeNode* node = SelectedEntryNode();
    if (!node || !ZasobnikTextu) {
        storeWarn(std::string(kNoEntry) + "zrušit.", "Upozornění");
        return;
    }
    const std::string question = "Chystáte se odstranit položku - " + std::string(node->Text.c_str());
    if (KaMessageBox(TKaString(question.c_str()), "Upozornění", KaBox::YesNo | KaBox::IconWarning) != KaBox::IdYes)
        return;
    const int removed = EntryOf(node);
    // Deleting a node may move the selection. The handlers are off meanwhile, as TreeSelect would
    // work with indexes that do not match the store yet.
    KaTreeView1->OnChanging = nullptr;
    KaTreeView1->OnChange = nullptr;
    node->Delete();
    KaTreeView1->OnChanging = [this](TObject*, TTreeNode*, bool&) { TreeChanging(KaTreeView1->Selected()); };
    KaTreeView1->OnChange = [this](TObject*, TTreeNode* n) { TreeSelect(n); };
    ZasobnikTextu->DeleteItem(removed);
    TTreeNodes* items = KaTreeView1->Items();
    // The entries behind the removed one moved down by one, so the nodes follow: after removing 3,
    // node 4 becomes 3, 5 becomes 4 and 2 stays.
    for (int r = 0; r < items->RootCount(); ++r)
        for (int i = 0; i < items->Root(r)->Count(); ++i) {
            TTreeNode* n = items->Root(r)->Item(i);
            if (indexOf(n) > removed)
                n->Data = indexData(indexOf(n) - 1);
        }
    // The tree may have selected a neighbour by itself while the handlers were off, so the
    // commands are set by the current selection.
    EnableEntryCommands(SelectedEntryNode() != nullptr);
}

void TFZasobnikEdit::SetDefaultText()
{
    TTreeNode* node = SelectedEntryNode();
    if (!node || !ZasobnikTextu) {
        storeWarn(std::string(kNoEntry) + "nastavit jako výchozí.", "Upozornění");
        return;
    }
    const int entry = EntryOf(node);
    CommitText();
    // The text is committed, so the selection made by FillTree need not commit it again.
    FShown = false;
    ZasobnikTextu->SetDefault(entry);
    // The whole tree is rebuilt because the default mark may also have changed on another entry.
    FillTree(entry);
}

void TFZasobnikEdit::ImportText()
{
    // Commits the typed text and forgets the shown index before the import dialog can change the
    // store.
    ClearView();
    ShowExpImpDialog(4, this);
}

void TFZasobnikEdit::ExportText()
{
    // Commits the typed text first, so that the export works with what the editor showed.
    ClearView();
    ShowExpImpDialog(5, nullptr);
}

// ---- the entry dialog ---------------------------------------------------

TFZasobnikItem::TFZasobnikItem(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FZasobnikItem");
    SetCaption("Položka zásobníku textů");
    SetBorderStyle(bsDialog);
    Position = poMainFormCenter;
    kacontrols::MakeLabel(this, this, "KaLabel1", "Název:", 10, 14, 90);
    KaStringEdit1 = Make<TKaStringEdit>(this, this, "KaStringEdit1", 104, 10, 330, 22);
    // The references tie the fields to the object handed over: Nazev, Shortcut, Typ and Default.
    // AddText and UpdateText fill the same names.
    KaStringEdit1->SetReference("Nazev");
    kacontrols::MakeLabel(this, this, "KaLabel2", "Zkratka:", 10, 44, 90);
    KaStringEdit2 = Make<TKaStringEdit>(this, this, "KaStringEdit2", 104, 40, 160, 22);
    KaStringEdit2->SetReference("Shortcut");
    kacontrols::MakeLabel(this, this, "KaLabel3", "Zatřídění:", 10, 74, 90);
    KaSelection1 = Make<TKaSelection>(this, this, "KaSelection1", 104, 70, 330, 22);
    KaSelection1->SetAutoWidth(false);
    // The choice uses the table that also makes the tree's roots, so Typ means the same row in
    // both. The cast is needed because SetParams takes a non-const pointer.
    KaSelection1->SetParams(const_cast<SelItem*>(ZasobnikKindTable));
    KaSelection1->SetReference("Typ");
    KaCheckBox1 = Make<TKaCheckBox>(this, this, "KaCheckBox1", 10, 104, 424, 22);
    KaCheckBox1->SetCaption("Použít tento text jako výchozí při tvorbě posudků");
    KaCheckBox1->SetTextAlignment(taRight);
    KaCheckBox1->SetReference("Default");
    OKButton = Make<TKaButton>(this, this, "OKButton", 254, 140, 86, 26);
    OKButton->SetCaption("Ok");
    OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
    StornoButton = Make<TKaButton>(this, this, "StornoButton", 348, 140, 86, 26);
    StornoButton->SetCaption("Zrušit");
    StornoButton->OnClick = [this](TObject*) { StornoButtonClick(); };
    SetClientWidth(444);
    SetClientHeight(176);
    LimitToolText(KaStringEdit1);
    LimitToolText(KaStringEdit2);
    // Values coming from the data object are ignored, as is anything before FLoading is lowered at
    // the end; otherwise opening an entry could bring up the duplicate warning or clear its
    // default flag.
    KaStringEdit1->OnChangeData = [this](TObject*, const TKaString& value, bool fromLoaded) {
        if (!fromLoaded && !FLoading)
            NameChanged(value);
    };
    KaSelection1->OnChangeData = [this](TObject*, std::int32_t, bool fromLoaded) {
        if (!fromLoaded && !FLoading)
            KindChanged();
    };
    // The fields show the object handed over.
    SetDataObjects(this, DataObject(), nullptr);
    FLoading = false;
}

// Called between creation and the modal run. Mode 0 adds and has no entry, so FEntry is -1 and the
// duplicate check compares with the whole store; mode 1 edits entry `index`.
void TFZasobnikItem::SetMode(int mode, int index, TFZasobnikEdit* opener)
{
    FMode = mode;
    FEntry = mode == 1 ? index : -1;
    FOpener = opener;
}

namespace {
// Turns the row held in Typ into the kind stored in entries. Walking to SEL_END instead of
// indexing directly makes a row beyond the table give 0 rather than a read past its end.
std::uint16_t kindOfRow(unsigned row)
{
    for (unsigned r = 0; ZasobnikKindTable[r].key != SEL_END; ++r)
        if (r == row)
            return static_cast<std::uint16_t>(ZasobnikKindTable[r].value);
    return 0;
}
}  // namespace

// Warns when another entry of the same kind has this name; the same name under a different kind is
// accepted. It is a warning and does not take the name back.
void TFZasobnikItem::NameChanged(const TKaString& name)
{
    TKaDataObject* data = DataObject();
    if (!data || !ZasobnikTextu)
        return;
    const std::uint16_t kind = kindOfRow(data->GetByte("Typ"));
    for (int i = 0; i < ZasobnikTextu->Count(); ++i) {
        const ZasobnikItem& other = ZasobnikTextu->ItemAt(i);
        if (i != FEntry && other.Kind == kind && other.Name == name) {
            KaMessageBox("Tento název je již použit.", "", KaBox::Ok | KaBox::IconWarning);
            return;
        }
    }
}

// A default tick made for the former kind is not carried over to the new one. The flag is cleared
// in the data object and the check box rereads it.
void TFZasobnikItem::KindChanged()
{
    if (TKaDataObject* data = DataObject()) {
        data->SetBool("Default", false);
        KaCheckBox1->GetData();
    }
}

// Writes the fields into the store, into a new entry in mode 0 or the given one in mode 1. If a
// field refuses its content the dialog stays open and the store is unchanged.
void TFZasobnikItem::OKButtonClick()
{
    TKaDataObject* data = DataObject();
    if (!data || !ZasobnikTextu)
        return;
    // What stands in the fields is taken as the fields would take it on leaving.
    if (!KaStringEdit1->SetData(nullptr, sopWrite) || !KaStringEdit2->SetData(nullptr, sopWrite))
        return;
    const std::uint16_t kind = kindOfRow(data->GetByte("Typ"));
    int entry = FEntry;
    if (FMode == 0) {
        auto item = std::make_unique<ZasobnikItem>();
        // The new entry gets an empty body at once, because CommitText skips entries without one
        // and the text typed later would be lost.
        item->Body = std::make_unique<TMemoryStream>();
        item->Size = 0;
        item->Position = 0;
        ZasobnikTextu->AddItem(std::move(item));
        // The index is taken right after adding, as the new entry is expected at the end of the
        // store.
        entry = ZasobnikTextu->Count() - 1;
    } else if (entry < 0 || entry >= ZasobnikTextu->Count()) {
        // The entry to edit is no longer in the store, so the dialog ends as cancelled.
        SetModalResult(mrCancel);
        return;
    }
    ZasobnikItem& item = ZasobnikTextu->ItemAt(entry);
    item.Name = data->GetString("Nazev");
    item.Shortcut = data->GetString("Shortcut");
    item.Kind = kind;
    item.TimeStamp = GetTimeStamp();
    item.Dirty = true;
    // Cleared first, so an unticked box removes the flag; a ticked one sets it again through
    // SetDefault, after Kind has its new value.
    item.Default = false;
    // SetDefault warns for the global kind and leaves the flag clear.
    if (data->GetBool("Default"))
        ZasobnikTextu->SetDefault(entry);
    FEntry = entry;
    // Refilling with this entry selected shows it in the editor window, whether it was added or
    // edited, and under its new kind if that changed.
    if (FOpener)
        FOpener->FillTree(entry);
    SetModalResult(mrOk);
}

void TFZasobnikItem::StornoButtonClick() { SetModalResult(mrCancel); }

// ---- the command --------------------------------------------------------

TFZasobnikEdit* ShowTextStoreEditor()
{
    if (!WZasobnikEdit) {
        // The wait message is an optional hook and may not be set. It covers the filling of the
        // tree, which loads the missing bodies and can take a while.
        if (KaDocumentUI().BeginWait)
            KaDocumentUI().BeginWait("Načítá se zásobník textů ...");
        WZasobnikEdit = CreateComponent<TFZasobnikEdit>(Application);
        SetToolWindowIcon(WZasobnikEdit, "textstore");
        // Done once for a new window; an open one is just brought forward and keeps its selection
        // and text.
        WZasobnikEdit->FillTree();
        if (KaDocumentUI().EndWait)
            KaDocumentUI().EndWait();
        if (KalixBasedApplication)
            KalixBasedApplication->InsertPopupWnd(WZasobnikEdit);
    }
    WZasobnikEdit->Show();
    WZasobnikEdit->BringToFront();
    return WZasobnikEdit;
}
