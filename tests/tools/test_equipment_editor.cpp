// "Editor vybavení" and its text dialog, opened from the main window's tool
// command over the program's equipment store.
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaTreeView.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/FKVAMainFrame.h"
#include "methods/BudovyHalyTabulky.h"
#include "methods/RDTabulky.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TreeView.h"
#include "shell/FExpImp.h"
#include "shell/ShellFixture.h"
#include "shell/ShellSplitter.h"
#include "shell/ShellToolButton.h"
#include "shell/ToolCommands.h"
#include "support/RecordedBoxes.h"
#include "tools/FEditorVybaveni.h"
#include "tools/ToolsInstall.h"
#include "WindowIcon.h"
#include "support/ScopedHook.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;
using vestora_test::Raw;

namespace {

// Makes a text the way the store keeps it. Typ 0 is a standard text, 1 a user text and 2 a
// temporary one. stav goes into all 26 level bytes, where 1 is "P", 2 is "S" and 4 is "N". The
// tests hand the result to a store and do not delete it themselves.
TKaDataObject* EquipmentText(const char* name, unsigned element, unsigned char typ, unsigned char stav = 2)
{
    auto* t = new TKaDataClassObject(&DC_EDITOR_ITEM);
    t->SetString("Nazev", name);
    t->SetByte("Konstrukce", static_cast<unsigned char>(element));
    t->SetByte("Typ", typ);
    // The index takes the place of the % in the item name, so this fills 26 separate bytes, one
    // for each type a tab can list.
    for (unsigned short i = 0; i < 26; ++i)
        t->SetByte("Stav.%", stav, i);
    return t;
}

// A missing node gives a text that matches no name, so a failed lookup shows up as a failed
// comparison and not as a crash.
std::string Name(TTreeNode* n) { return n ? std::string(n->Text.c_str()) : std::string("<none>"); }

// Reads the level bytes back as numbers, so that a whole row of them can be compared in one go.
std::vector<unsigned> Stav(TKaDataObject* t, unsigned n = 26)
{
    std::vector<unsigned> v;
    for (unsigned short i = 0; i < n; ++i)
        v.push_back(t->GetByte("Stav.%", i));
    return v;
}

// Puts a store with a known set of texts in place of the program's own and opens the editor
// through the main window's command. Tabs are numbered from 0 in the order of their captions, and
// the second argument of AddItem is that number.
class EquipmentEditor : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        store = std::make_unique<TEditorVybaveni>();
        store->DataDir = TKaString(folder->Path().c_str());
        store->ProgramDir = TKaString((folder->Path() + "prog/").c_str());
        cihly = EquipmentText("Cihelné zdivo", 2, 0);
        beton = EquipmentText("Betonové zdivo", 2, 1);
        // Temporary and without any level set, unlike the texts around it, which have "S"
        // everywhere.
        stropy = EquipmentText("Dřevěné trámy", 3, 2, 0);
        store->AddItem(cihly, 0);
        store->AddItem(beton, 0);
        store->AddItem(stropy, 0);
        store->AddItem(EquipmentText("Hala - podlahy", 25, 1), 1);
        store->AddItem(EquipmentText("Garáž - vrata", 12, 1), 4);
        // An element the garage tab does not list: kept, never shown.
        lost = EquipmentText("Neznámý prvek", 30, 1);
        store->AddItem(lost, 4);
        pasy = EquipmentText("Betonové pasy", 1, 1);
        store->AddItem(pasy, 2);
        // The main window's command takes its store from here, so this has to be set before Open
        // is called.
        equipmentStore = vestora_test::ScopedHook(TFKVAMainFrame::EquipmentStore(), store.get());
    }
    void TearDown() override
    {
        // The editor shows texts that belong to the store, so it goes first. When a test has
        // already closed it the pointer is null, and deleting null does nothing.
        delete WEditorVybaveni;
        VclTest::ProcessMessages();
        toolModalRunner.Restore();
        // The program's pointer is put back before the store it points to is freed.
        equipmentStore.Restore();
        store.reset();
        ShellFixture::TearDown();
    }
    // The command stays disabled until the tools are installed, so the installation comes before
    // the click. Calling this again while the editor is open does not make a second one.
    TFEditorVybaveni* Open()
    {
        InstallTools();
        EXPECT_TRUE(main->Editorstandard1->Enabled);
        main->Editorstandard1->Click();
        return WEditorVybaveni;
    }
    // Gives the dialog opened last, or null when none is open. Several can be open at once, as
    // they are not modal.
    static TFEditorItem* Dialog(TFEditorVybaveni* e)
    {
        return e->OpenDialogs().empty() ? nullptr : e->OpenDialogs().back();
    }
    // Fills in the name and the element the way a user would, without pressing OK. The selection
    // reads the element through the address of a 32-bit number, hence the parameter's type.
    static void Choose(TFEditorItem* d, const char* name, std::int32_t element)
    {
        d->KaStringEdit1->SetText(name);
        d->KaSelection1->SetData(&element, sopWrite);
    }

    std::unique_ptr<TEditorVybaveni> store;
    // Plain pointers into the store. They stay good as long as the text is in it, so a test that
    // removes a text must not read through its pointer afterwards.
    TKaDataObject* cihly = nullptr;
    TKaDataObject* beton = nullptr;
    TKaDataObject* stropy = nullptr;
    TKaDataObject* lost = nullptr;
    TKaDataObject* pasy = nullptr;
    vestora_test::ScopedHook toolModalRunner;
    vestora_test::ScopedHook equipmentStore;
};

TEST_F(EquipmentEditor, TheToolCommandOpensOneEditorWithTheElementsOfEachTab)
{
    EXPECT_FALSE(main->Editorstandard1->Enabled);
    TFEditorVybaveni* e = Open();
    ASSERT_NE(e, nullptr);
    const char* tabs[6] = {"Budova", "Hala", "Rodinný dům", "Chata", "Garáž", "Vedlejší stavba"};
    ASSERT_EQ(e->TabControl1->PageCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Raw(e->TabControl1->Pages(i)->Caption()), tabs[i]);
    TTreeNodes* items = e->TreeView->Items();
    ASSERT_EQ(items->RootCount(), 26);
    // Roots follow the element table by index, while elements are counted from 1: element 3 is the
    // root with index 2.
    EXPECT_EQ(Name(items->Root(2)), Raw(TKaString(BuildingElementTable(10)[2].text)));
    // Texts under the root of their element, pictured by their kind.
    TTreeNode* walls = items->Root(1);
    ASSERT_EQ(walls->Count(), 2);
    EXPECT_EQ(Name(walls->Item(0)), "Cihelné zdivo");
    // The picture tells the kind: 7 for a standard text, 6 for a user text and 8 for a temporary
    // one.
    EXPECT_EQ(walls->Item(0)->StateIndex, 7);
    EXPECT_EQ(walls->Item(1)->StateIndex, 6);
    ASSERT_EQ(items->Root(2)->Count(), 1);
    EXPECT_EQ(items->Root(2)->Item(0)->StateIndex, 8);
    ASSERT_NE(e->TreeView->StateImages(), nullptr);
    // Index 8 is in use, so the image list must hold at least nine pictures.
    EXPECT_GE(e->TreeView->StateImages()->Count(), 9);
    EXPECT_EQ(e->Grid->RowCount(), 19);

    // What a tab should show: its number, its roots, its type rows, the one text it holds, the
    // root that text lies under and the caption of the last type. A null pointer means that there
    // is no text or that the caption is not checked.
    struct Case { int tab; int roots; int typeRows; const char* onlyText; int at; const char* lastType; };
    const Case cases[] = {{1, 25, 13, "Hala - podlahy", 24, nullptr},
                          {4, 12, 3, "Garáž - vrata", 11, "Typ C - kovové, neumožňující podkroví"},
                          {2, 26, 16, "Betonové pasy", 0, "Typ O - dřevěné, dvě NP, podsklpený"},
                          {3, 22, 9, nullptr, 0, "Typ CH - dřevěné jednostraně ob., neumožňující p."},
                          {5, 12, 7, nullptr, 0, "Typ G - přístřešky, neumožňující podkroví"}};
    for (const Case& c : cases) {
        e->SetTab(c.tab);
        EXPECT_EQ(items->RootCount(), c.roots) << tabs[c.tab];
        EXPECT_EQ(e->Grid->RowCount(), c.typeRows) << tabs[c.tab];
        int shown = 0;
        for (int r = 0; r < items->RootCount(); ++r)
            shown += items->Root(r)->Count();
        // Counts the texts under all roots together. For the garage this is 1 although its store
        // list has 2, because element 30 has no root among the 12.
        EXPECT_EQ(shown, c.onlyText ? 1 : 0) << tabs[c.tab];
        if (c.onlyText)
            EXPECT_EQ(Name(items->Root(c.at)->Item(0)), c.onlyText);
        // The grid has no heading row, so the last type stands in row typeRows - 1; for the
        // garage's three rows that is row 2.
        if (c.lastType)
            EXPECT_EQ(Raw(e->Grid->Cells(0, c.typeRows - 1)), c.lastType);
    }
    EXPECT_EQ(store->CountOf(4), 2u) << "the text of an unlisted element stays in the store";

    // The splitter leaves the tree more than 250 pixels.
    VclTest::Drag(e->Splitter, 2, 100, e->Splitter, -300, 100);
    // The drag asks for far less than the limit and stops at the narrowest width allowed.
    EXPECT_EQ(e->TreeView->Width(), 251);
    VclTest::Drag(e->Splitter, 2, 100, e->Splitter, 150, 100);
    // Grabbed at 2 and let go at 150, the splitter moves by 148, and 251 + 148 = 399.
    EXPECT_EQ(e->TreeView->Width(), 399);

    main->BEquipment->Click();
    EXPECT_EQ(WEditorVybaveni, e) << "a second command shows the same window";
    toolstest::ExpectWindowIcon(e, "equipment", "textstore");
    // The loop above ended on tab 5. Showing the window again must not put it back on the first
    // one.
    EXPECT_EQ(e->Tab(), 5);
    e->SetTab(0);
    items->Root(1)->Expand(false);
    e->TreeView->SetSelected(items->Root(1)->Item(1));
    Screenshot(e, "equipment_editor");
}

// On a main window smaller than the editor's 1000 x 720 the editor opens
// inside the main window's client, its title bar with the close box in
// reach; on a larger one it keeps its size.
TEST_F(EquipmentEditor, TheEditorOpensInsideTheMainWindowsClient)
{
    main->SetBounds(0, 0, 900, 600);
    VclTest::ProcessMessages();
    TFEditorVybaveni* e = Open();
    ASSERT_NE(e, nullptr);
    VclTest::ProcessMessages();
    TMDIClient* client = main->MDIClient;
    const TRect area = client->ChildArea();
    // Makes sure the case is a real one: with a client of 720 or more the checks below would hold
    // even for an editor that ignores the client.
    ASSERT_LT(area.Height(), 720) << "the client is smaller than the editor";
    const TRect frame = client->ChildFrameRect(e);
    EXPECT_GE(frame.left, 0);
    EXPECT_GE(frame.top, 0);
    EXPECT_LE(frame.right, area.right) << "the close box lies in the client";
    EXPECT_LE(frame.bottom, area.bottom);
    // Fitting inside must not mean shrinking to a bare title bar: more than half of the client's
    // height has to be used.
    EXPECT_GT(frame.Height(), area.Height() / 2);
    Screenshot(main, "equipment_editor_small_main_window");
    // The open editor would just be shown again by the command. It is deleted so that the next
    // Open makes a new one, which chooses its size anew.
    delete e;
    VclTest::ProcessMessages();

    main->SetBounds(0, 0, 1300, 950);
    VclTest::ProcessMessages();
    e = Open();
    ASSERT_NE(e, nullptr);
    VclTest::ProcessMessages();
    EXPECT_EQ(e->Width(), 1000);
    EXPECT_EQ(e->Height(), 720);
    const TRect big = client->ChildFrameRect(e);
    EXPECT_LE(big.right, client->ChildArea().right);
    EXPECT_LE(big.bottom, client->ChildArea().bottom);
}

TEST_F(EquipmentEditor, TheGridSetsOneLevelPerTypeAndTheButtonsSetItForEveryRow)
{
    TFEditorVybaveni* e = Open();
    ASSERT_NE(e, nullptr);
    TTreeNode* node = e->NodeOf(beton);
    e->TreeView->SetSelected(node);
    EXPECT_EQ(e->DataObject(), beton) << "the grid edits the text itself";
    EXPECT_EQ(Raw(e->KonstrukceLabel->Caption()), "Betonové zdivo");
    EXPECT_TRUE(e->DelButton->Enabled());
    // Row 0 has "S"; a click on its "P" box leaves only "P".
    const TRect p = e->Grid->CellRect(1, 0);
    VclTest::Click(e->Grid, p.Left + 5, p.Top + 5);
    EXPECT_EQ(beton->GetByte("Stav.%", 0), 1);
    EXPECT_EQ(Raw(e->Grid->Cells(1, 0)), "1");
    EXPECT_EQ(Raw(e->Grid->Cells(2, 0)), "0");
    // EquipmentText sets no date, so a value other than zero comes from the click on the grid.
    EXPECT_NE(beton->GetDword("Datum"), 0u);
    // The arguments are column, row and state. Columns 1, 2 and 3 stand for the values 1, 2 and 4,
    // and a row holds one level at most.
    e->GridCheck(2, 0, true);
    EXPECT_EQ(beton->GetByte("Stav.%", 0), 2) << "ticking S over P leaves S";
    e->GridCheck(2, 0, false);
    EXPECT_EQ(beton->GetByte("Stav.%", 0), 0) << "unticking leaves no level";
    // The memo shows the statutory description of the element for the type
    // of the chosen row, as the garage frame shows it.
    e->SetTab(4);
    TKaDataObject* zdi = EquipmentText("Zdi z tvárnic", 2, 1);
    store->AddItem(zdi, 4);
    // The text was added straight to the store, which the open tree does not show until it is
    // filled again.
    e->FillTree();
    e->TreeView->SetSelected(e->NodeOf(zdi));
    const char* descriptions[3] = {"Zděné, betonové tl. 15 - 20 cm", "Zděné, betonové tl. 15 - 30 cm",
                                   "Kovová kostra opláštěná plechem"};
    // The order makes each step a move to another row, so a memo that did not follow the row would
    // keep the wrong description.
    for (int row : {2, 0, 1}) {
        e->Grid->SetRow(row);
        // Position 0 means that the memo begins with the description; more text may follow it.
        EXPECT_EQ(Raw(e->KaMemo1->Lines()->Text()).find(descriptions[row]), 0u) << row;
    }
    Screenshot(e, "equipment_editor_garage_texts");
    e->SetTab(0);

    // "N" on the garage tab: its three rows, the other bytes as they were.
    e->SetTab(4);
    // The first garage text. The one with the unlisted element was added after it and has index 1.
    TKaDataObject* vrata = store->ItemAt(4, 0);
    e->TreeView->SetSelected(e->NodeOf(vrata));
    // Button 2 is "N", stored as 4 and shown in grid column 3, the columns of the levels starting
    // at 1.
    e->LevelButtons[2]->Click();
    // All 26 bytes were 2. The garage lists three types, so bytes 0 to 2 become 4 and the other
    // 23, which no row stands for, must keep their value.
    std::vector<unsigned> want(26, 2);
    want[0] = want[1] = want[2] = 4;
    EXPECT_EQ(Stav(vrata), want);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Raw(e->Grid->Cells(3, r)), "1");
    Screenshot(e, "equipment_editor_garage");
}

TEST_F(EquipmentEditor, AddingUnderARootPreselectsItsElementAndTheTextIsOfferedAndSaved)
{
    TFEditorVybaveni* e = Open();
    ASSERT_NE(e, nullptr);
    // "Stropy", the third root of "Budova".
    e->TreeView->SetSelected(e->TreeView->Items()->Root(2));
    e->AddButton->Click();
    TFEditorItem* d = Dialog(e);
    ASSERT_NE(d, nullptr);
    // The root with index 2 gives element 3, which is set in the dialog's own data before the user
    // touches anything.
    EXPECT_EQ(d->DataObject()->GetByte("Konstrukce"), 3);
    EXPECT_FALSE(d->KaCheckBox1->Visible());
    EXPECT_EQ(Raw(d->GroupLabel->Caption()), "Zatřídit do Budov");
    d->KaStringEdit1->SetText("Železobetonové desky");
    Screenshot(d, "equipment_item");
    d->OKButton->Click();
    VclTest::ProcessMessages();
    EXPECT_TRUE(e->OpenDialogs().empty());
    ASSERT_EQ(store->CountOf(0), 4u);
    // Three texts were there before, so the new one is the fourth and has index 3.
    TKaDataObject* added = store->ItemAt(0, 3);
    EXPECT_EQ(Raw(added->GetString("Nazev")), "Železobetonové desky");
    EXPECT_EQ(added->GetByte("Konstrukce"), 3);
    // Whatever is added by hand is a user text, and it is dated at once.
    EXPECT_EQ(added->GetByte("Typ"), 1);
    EXPECT_NE(added->GetDword("Datum"), 0u);
    TTreeNode* node = e->NodeOf(added);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Parent(), e->TreeView->Items()->Root(2));
    EXPECT_EQ(node->StateIndex, 6);

    // The Insert key in the tree opens the dialog on the chosen root's element.
    e->TreeView->SetSelected(e->TreeView->Items()->Root(4));
    // A key press goes to the control with the focus, so the main window must be active and the
    // inner tree focused before Insert is sent.
    VclTest::ShowAndActivate(main);
    e->TreeView->Tree()->SetFocus();
    VclTest::ProcessMessages();
    VclTest::PressKey(VK_INSERT);
    d = Dialog(e);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DataObject()->GetByte("Konstrukce"), 5);
    d->CancelButton->Click();
    VclTest::ProcessMessages();
    EXPECT_TRUE(e->OpenDialogs().empty());
    EXPECT_EQ(store->CountOf(0), 4u);

    // A text without an element is not taken.
    e->TreeView->SetSelected(nullptr);
    // With no node selected there is no root to take the element from, so the dialog opens without
    // one.
    e->AddConst();
    d = Dialog(e);
    ASSERT_NE(d, nullptr);
    d->KaStringEdit1->SetText("Bez prvku");
    d->OKButton->Click();
    // The refusal shows one box and leaves the dialog open, which is why it has to be cancelled
    // below.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "Vyberte konstrukci, ke které text patří.");
    EXPECT_EQ(store->CountOf(0), 4u);
    d->CancelButton->Click();
    VclTest::ProcessMessages();

    // The building frames' list offers what the editor added.
    TKaForm* form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    auto* combo = new TKaComboBox(form);
    combo->SetParent(form);
    form->Show();
    // Asks for the texts of tab 0 and element 3, the ones just seen under "Stropy".
    store->FillComboBox(combo, 0, 3, 0);
    std::vector<std::string> offered;
    for (int i = 0; i < combo->GetCount(); ++i) {
        // The combo box gives the text of its current line, so the lines are selected one after
        // another to read them all.
        combo->SetCurSel(i);
        offered.push_back(Raw(combo->GetCurSelText()));
    }
    // The form owns the combo box and deletes it as well.
    delete form;
    EXPECT_EQ(offered, (std::vector<std::string>{"Dřevěné trámy", "Železobetonové desky"}));
    // The shut-down save keeps it.
    store->Save();
    // A second store reads the file back, so the check covers what was written and not what is
    // still in memory.
    TEditorVybaveni again;
    again.DataDir = store->DataDir;
    TKaString error;
    ASSERT_TRUE(again.ReadFile(store->DataDir + "Evyb_usr.dat", error, false)) << error.c_str();
    // Of the four texts on the tab the standard "Cihelné zdivo" is left out. The other three keep
    // their order, which gives the new one index 2.
    ASSERT_EQ(again.CountOf(0), 3u) << "standard texts are not saved";
    EXPECT_EQ(Raw(again.ItemAt(0, 2)->GetString("Nazev")), "Železobetonové desky");
}

TEST_F(EquipmentEditor, EditingRemovingAndKeepingFollowTheKindOfText)
{
    TFEditorVybaveni* e = Open();
    ASSERT_NE(e, nullptr);
    // Nothing chosen.
    for (auto command : {&TFEditorVybaveni::UpdateConst, &TFEditorVybaveni::DelConst, &TFEditorVybaveni::Tmp2UsrConst})
        (e->*command)();
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci "
                                        "v seznamu,\n(objeví se u ní šipka) a tu pak můžete dále upravovat.");
    EXPECT_EQ(Raw(boxes.boxes[2].Text), "Nemáte vybranou žádnou konstrukci.\nKlikněte nejprve na nějakou konstrukci "
                                        "v seznamu,(objeví se u ní šipka) a tu pak můžete uložit.");
    boxes.boxes.clear();
    // A standard text can be neither changed nor removed.
    e->TreeView->SetSelected(e->NodeOf(cihly));
    e->UpdateConst();
    e->DelConst();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text),
              "Tato konstrukce nelze upravovat!\nUpravovat lze pouze konstrukce přidané uživatelem.");
    EXPECT_EQ(Raw(boxes.boxes[1].Text), "Tato konstrukce nelze smazat!\nMazat lze pouze konstrukce přidané uživatelem.");
    EXPECT_EQ(store->CountOf(0), 3u);
    boxes.boxes.clear();

    // A temporary text edited moves to its new element as a user text.
    e->TreeView->SetSelected(e->NodeOf(stropy));
    e->EditButton->Click();
    TFEditorItem* d = Dialog(e);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Raw(d->KaStringEdit1->Text()), "Dřevěné trámy");
    Choose(d, "Dřevěné trámy s podbitím", 4);
    d->OKButton->Click();
    VclTest::ProcessMessages();
    // The text is edited in place: the same object gets the new name and element, so the pointer
    // still leads to it and the number of texts does not change.
    EXPECT_EQ(Raw(stropy->GetString("Nazev")), "Dřevěné trámy s podbitím");
    EXPECT_EQ(stropy->GetByte("Konstrukce"), 4);
    // Editing turns the temporary text (2) into a user text (1), and its picture changes from 8 to
    // 6 with it.
    EXPECT_EQ(stropy->GetByte("Typ"), 1);
    ASSERT_NE(e->NodeOf(stropy), nullptr);
    EXPECT_EQ(e->NodeOf(stropy)->Parent(), e->TreeView->Items()->Root(3));
    EXPECT_EQ(e->NodeOf(stropy)->StateIndex, 6);
    EXPECT_EQ(e->TreeView->Items()->Root(2)->Count(), 0);
    EXPECT_EQ(store->CountOf(0), 3u);

    // "Ne" removes nothing but empties the memo and the label.
    e->TreeView->SetSelected(e->NodeOf(beton));
    // Filled by hand so that the emptying after "Ne" can be seen.
    e->KaMemo1->Lines()->SetText("popis");
    // The answer the next question box will get.
    boxes.answers = {KaBox::IdNo};
    e->DelButton->Click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text),
              "Chystáte se odstranit konstrukci - Betonové zdivo.\nChcete jí opravdu odstranit?");
    EXPECT_EQ(store->CountOf(0), 3u);
    EXPECT_TRUE(e->KaMemo1->Lines()->Text().IsEmpty());
    EXPECT_EQ(Raw(e->KonstrukceLabel->Caption()), "");

    // Keeping: a temporary text becomes a user text, any other is refused.
    TKaDataObject* typed = EquipmentText("Vepřovice", 5, 2, 0);
    store->AddItem(typed, 0);
    e->FillTree();
    e->TreeView->SetSelected(e->NodeOf(typed));
    // The popup's handler decides which entries are enabled, so it is called before the entry is
    // checked and clicked, as opening the menu would do.
    e->PopupMenuPopup();
    EXPECT_TRUE(e->PopupKeep->Enabled);
    e->PopupKeep->Click();
    EXPECT_EQ(typed->GetByte("Typ"), 1);
    EXPECT_EQ(e->NodeOf(typed)->StateIndex, 6);
    boxes.boxes.clear();
    // The same text again: it is a user text since the popup entry was used, so keeping it a
    // second time is refused.
    e->KeepButton->Click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text),
              "Tato konstrukce je již uložena!\nUložit lze pouze dočasně přidané konstrukce.");
}

TEST_F(EquipmentEditor, ADialogWhoseTextWentOrWhoseTabChangedTouchesNothing)
{
    TFEditorVybaveni* e = Open();
    ASSERT_NE(e, nullptr);
    // The text of an open dialog is removed.
    e->TreeView->SetSelected(e->NodeOf(beton));
    e->UpdateConst();
    TFEditorItem* edit = Dialog(e);
    ASSERT_NE(edit, nullptr);
    Choose(edit, "Změněno", 2);
    // Selected once more before the removal, so that DelConst works on the very text the open
    // dialog is editing.
    e->TreeView->SetSelected(e->NodeOf(beton));
    e->DelConst();
    EXPECT_EQ(store->CountOf(0), 2u);
    // The dialog stays open but is marked stale. Pressing OK then closes it without writing, as
    // its text is no longer in the store.
    EXPECT_TRUE(edit->Stale());
    edit->OKButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(store->CountOf(0), 2u);
    for (unsigned i = 0; i < store->CountOf(0); ++i)
        EXPECT_NE(Raw(store->ItemAt(0, i)->GetString("Nazev")), "Změněno");

    // A new text's dialog outlives its tab.
    e->TreeView->SetSelected(e->TreeView->Items()->Root(0));
    e->AddConst();
    TFEditorItem* add = Dialog(e);
    ASSERT_NE(add, nullptr);
    Choose(add, "Pasy", 1);
    // The dialog was opened for tab 0 and now tab 1 is shown. Its OK may add the text to neither,
    // so the counts stay at 2 and 1.
    e->SetTab(1);
    add->OKButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(store->CountOf(0), 2u);
    EXPECT_EQ(store->CountOf(1), 1u);
    int shown = 0;
    for (int r = 0; r < e->TreeView->Items()->RootCount(); ++r)
        shown += e->TreeView->Items()->Root(r)->Count();
    EXPECT_EQ(shown, 1) << "nothing was placed under the hall's roots";

    // A dialog left open when the editor closes does nothing either.
    e->AddConst();
    TFEditorItem* orphan = Dialog(e);
    ASSERT_NE(orphan, nullptr);
    Choose(orphan, "Sirotek", 1);
    // The dialog outlives the editor that opened it, so its OK must not reach back to the deleted
    // window.
    delete e;
    orphan->OKButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(store->CountOf(1), 1u);
}

// A building frame records typed texts while the editor is open: a
// temporary text that ages out leaves the tree, the grid and its dialog.
TEST_F(EquipmentEditor, ATemporaryTextAgedOutByAFrameLeavesTheOpenEditor)
{
    TFEditorVybaveni* e = Open();
    ASSERT_NE(e, nullptr);
    // Two newer texts are enough to push a temporary one out. The first AddRecentItem brings its
    // counter to 1 and the dialog stays good; the second brings it to 2.
    store->EvCount = 2;
    e->TreeView->SetSelected(e->NodeOf(stropy));
    ASSERT_EQ(e->DataObject(), stropy);
    e->UpdateConst();
    TFEditorItem* d = Dialog(e);
    ASSERT_NE(d, nullptr);
    store->AddRecentItem("Trámový strop", 0, 3);
    EXPECT_FALSE(d->Stale());
    store->AddRecentItem("Panelový strop", 0, 3);
    // The counter of "Dřevěné trámy" reached 2: it is gone.
    for (unsigned i = 0; i < store->CountOf(0); ++i)
        EXPECT_NE(Raw(store->ItemAt(0, i)->GetString("Nazev")), "Dřevěné trámy");
    // The test no longer reads through stropy: the text has left the store, and the pointer serves
    // just as a value to look for.
    EXPECT_EQ(e->NodeOf(stropy), nullptr);
    // The two recorded texts belong to this root as well, but the tree takes them in later, when
    // FillTree is called.
    EXPECT_EQ(e->TreeView->Items()->Root(2)->Count(), 0);
    EXPECT_NE(e->DataObject(), stropy);
    EXPECT_FALSE(e->EditButton->Enabled());
    EXPECT_TRUE(d->Stale());
    Choose(d, "Nic", 3);
    d->OKButton->Click();
    VclTest::ProcessMessages();
    // Three texts at the start, less the aged one, plus two recorded: 3 - 1 + 2 = 4. The stale
    // dialog's OK adds nothing.
    EXPECT_EQ(store->CountOf(0), 4u) << "two standard and user texts and the two typed ones";
    // Both the grid and the filling of the tree are used once more after the loss, to show that
    // neither still holds on to the text that went.
    e->GridCheck(1, 0, true);
    e->FillTree();
    EXPECT_EQ(e->TreeView->Items()->Root(2)->Count(), 2);
}

TEST_F(EquipmentEditor, ImportAndExportOpenTheSharedDialogInTheEquipmentModes)
{
    TFEditorVybaveni* e = Open();
    ASSERT_NE(e, nullptr);
    // Keeps the mode and the owner form of each dialog while it is open; they are compared after
    // both buttons have been pressed.
    std::vector<std::pair<int, TCustomForm*>> opened;
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        if (auto* d = dynamic_cast<TFExpImp*>(f)) {
            opened.emplace_back(d->Mode(), d->OwnerForm);
            Screenshot(d, "equipment_import");
        }
        // Cancelled both times, so the store must hold the same number of texts afterwards.
        return int(mrCancel);
    });
    e->ImportButton->Click();
    e->ExportButton->Click();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], std::make_pair(0, static_cast<TCustomForm*>(e)));
    // Import (mode 0) gets the editor as its owner form, export (mode 1) gets none.
    EXPECT_EQ(opened[1], std::make_pair(1, static_cast<TCustomForm*>(nullptr)));
    EXPECT_EQ(store->CountOf(0), 3u) << "the dialog moves no data";
    VclTest::CloseWindow(e);
    VclTest::ProcessMessages();
    // The editor's pointer e is not used after this; the global is the one to ask whether a window
    // exists.
    EXPECT_EQ(WEditorVybaveni, nullptr) << "closing ends the window";
    EXPECT_EQ(store->CountOf(0), 3u);
}

}  // namespace
