// "Editor zásobníku textů" and its entry dialog, opened from the main
// window's tool command over a text store with a file in the data folder.
#include <fstream>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaTreeView.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TreeView.h"
#include "shell/FExpImp.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ShellFixture.h"
#include "shell/ShellToolButton.h"
#include "support/RecordedBoxes.h"
#include "shell/ToolCommands.h"
#include "shell/ZasobnikTextu.h"
#include "tools/FZasobnikEdit.h"
#include "WindowIcon.h"
#include "tools/ToolsInstall.h"
#include "support/ScopedHook.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;
using vestora_test::Raw;

namespace {

// Opens the text store editor over a small store saved in the fixture's folder, works it as a user
// would, and checks the tree, the store in memory and the file read back. Entries are built here
// in memory with an RTF body and marked dirty, saved by one store, and then read by a second one
// that starts with the directory alone. The main window's command opens the editor on that store;
// typed text passes from the editor into its entry when the view changes and into the file when
// the editor goes. Entry dialogs are answered by a replaced modal runner, or by a timer where the
// real modal loop is wanted.
std::unique_ptr<ZasobnikItem> Entry(const char* name, std::uint16_t kind, const std::string& text,
                                    const char* shortcut = "")
{
    auto item = std::make_unique<ZasobnikItem>();
    item->Name = name;
    item->Shortcut = shortcut;
    item->Kind = kind;
    // The text is placed in the RTF as it stands, so it must hold no braces or backslashes. The
    // wrapping adds 17 bytes: "abc" gives a body of 20.
    const std::string rtf = "{\\rtf1\\ansi " + text + "\\par}";
    item->Body = std::make_unique<TMemoryStream>();
    item->Body->Write(rtf.data(), static_cast<int>(rtf.size()));
    // Writing leaves the stream at its end; it is wound back so that a reader starts from the
    // first byte.
    item->Body->Seek(0, soFromBeginning);
    item->Size = static_cast<std::uint32_t>(rtf.size());
    item->Position = 0;
    item->Dirty = true;
    return item;
}

std::string PlainBody(ZasobnikItem& item)
{
    if (!item.Body)
        return "<none>";
    std::string rtf(static_cast<const char*>(item.Body->Memory()), static_cast<size_t>(item.Body->Size()));
    richedit::TRichDocument d;
    richedit::TRtfReader::Read(rtf, d);
    return richedit::DocumentToPlainText(d, false);
}

std::string NodeText(TTreeNode* n) { return n ? std::string(n->Text.c_str()) : std::string("<none>"); }

// Holds the store the editor works on and the replaced dialogs. Tests refer to entries by their
// index in the store, which SetUp fixes: Rovina 0, Svah 1, Úvod 2, Stará 3, Stavba 4.
class TextStoreEditor : public ShellFixture {
protected:
    // The entries go through the file once, so that the tests start with a store whose bodies
    // still lie on disk, not with the objects made here.
    void SetUp() override
    {
        ShellFixture::SetUp();
        RegisterZasobnikClasses();
        ZasobnikTextu = nullptr;
        store = std::make_unique<TZasobnikTextu>();
        store->DataDir = TKaString(folder->Path().c_str());
        store->ProgramDir = TKaString((folder->Path() + "prog/").c_str());
        store->AddItem(Entry("Rovina", 500, "Pozemek je rovinatý.", "ro"));
        store->AddItem(Entry("Svah", 500, "Pozemek je ve svahu."));
        store->AddItem(Entry("Úvod", 0, "Posudek byl vypracován."));
        // Kind 150 belongs to none of the tree's roots. The entry is there to show that texts the
        // editor does not display survive its rewriting of the file.
        store->AddItem(Entry("Stará", 150, "Text starého druhu."));
        store->AddItem(Entry("Stavba", 501, "Stavba je zděná."));
        store->Save();
        // As at start-up: the directory only.
        store = std::make_unique<TZasobnikTextu>();
        store->DataDir = TKaString(folder->Path().c_str());
        TKaString error;
        ASSERT_TRUE(store->ReadFile(store->FilePath(), error)) << error.c_str();
    }
    void TearDown() override
    {
        // The editor hands its text to the store and saves as it goes, so it must be deleted while
        // the store and the folder still exist. After a test that closed the window the pointer is
        // null and the delete does nothing.
        delete WZasobnikEdit;
        toolModalRunner.Restore();
        store.reset();
        ShellFixture::TearDown();
    }
    TFZasobnikEdit* Open()
    {
        // The menu command is disabled until the tools are installed, so this has to come before
        // the click.
        InstallTools();
        EXPECT_TRUE(main->Editorzsobnkutext1->Enabled);
        main->Editorzsobnkutext1->Click();
        return WZasobnikEdit;
    }
    // The entries of a root, as the tree shows them: name and entry index.
    std::vector<std::pair<std::string, int>> Children(TFZasobnikEdit* e, int row)
    {
        std::vector<std::pair<std::string, int>> v;
        // A row without a root yields an empty list, because the loop tests the pointer before it
        // asks for the count.
        TTreeNode* root = e->KaTreeView1->Items()->Root(row);
        for (int i = 0; root && i < root->Count(); ++i)
            v.emplace_back(NodeText(root->Item(i)), TFZasobnikEdit::EntryOf(root->Item(i)));
        return v;
    }
    // Reads the saved file into a fresh store, bodies included.
    std::unique_ptr<TZasobnikTextu> Reread()
    {
        // The global store pointer is kept and put back around the second store, so the rest of
        // the test goes on with the store it had.
        TZasobnikTextu* current = ZasobnikTextu;
        auto other = std::make_unique<TZasobnikTextu>();
        other->DataDir = TKaString(folder->Path().c_str());
        TKaString error;
        EXPECT_TRUE(other->ReadFile(other->FilePath(), error)) << error.c_str();
        for (int i = 0; i < other->Count(); ++i)
            other->LoadBody(i);
        ZasobnikTextu = current;
        return other;
    }
    // Answers the entry dialog: the fields as given, then "Ok".
    void AnswerDialog(const char* name, const char* shortcut, int row, bool isDefault, int* seenRow = nullptr)
    {
        // The answers are captured by value because the lambda runs after this method has
        // returned. The strings and seenRow are still bare pointers, so what they point to must
        // live until the dialog has been answered.
        toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [=](TCustomForm* f) {
            auto* d = dynamic_cast<TFZasobnikItem*>(f);
            if (!d)
                return int(mrCancel);
            // Read before anything is written, so it tells the row the dialog itself opened on.
            if (seenRow)
                *seenRow = d->DataObject()->GetByte("Typ");
            if (row == 2)
                Screenshot(d, "text_store_item");
            std::int32_t key = row;
            // The kind is written before the check box: a change of kind clears the default mark,
            // so the other order could lose the tick.
            d->KaSelection1->SetData(&key, sopWrite);
            d->KaCheckBox1->SetChecked(isDefault);
            d->KaStringEdit1->SetText(name);
            d->KaStringEdit2->SetText(shortcut);
            d->OKButton->Click();
            return d->ModalResult();
        });
    }

    std::unique_ptr<TZasobnikTextu> store;
    TRecordingMessageBoxUI platformBoxes;
    // Declared after the recorder it points to, and so destroyed before it.
    TScopedMessageBoxUI scope{&platformBoxes};
    vestora_test::ScopedHook toolModalRunner;
};

TEST_F(TextStoreEditor, TheToolCommandOpensOneEditorWithTheNamedKindsAndKeepsTheOthersInTheFile)
{
    EXPECT_FALSE(main->Editorzsobnkutext1->Enabled);
    TFZasobnikEdit* e = Open();
    ASSERT_NE(e, nullptr);
    // Opening the editor already asks for a full rewrite of the file, which is what makes the
    // entry of the undisplayed kind worth checking at the end.
    EXPECT_TRUE(store->FullRewrite);
    TTreeNodes* items = e->KaTreeView1->Items();
    ASSERT_EQ(items->RootCount(), 5);
    const char* roots[5] = {"Globální popisy", "QZ - Místopis a rizika", "QZ - Ocenění staveb", "QZ - Ocenění pozemku",
                            "QZ - Rekapitulace"};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(NodeText(items->Root(r)), roots[r]);
    using V = std::vector<std::pair<std::string, int>>;
    // The number beside a name is the entry's index in the store, not its place in the tree: Úvod
    // is the first child here and entry 2 there.
    EXPECT_EQ(Children(e, 0), (V{{"Úvod", 2}}));
    EXPECT_EQ(Children(e, 1), (V{{"Rovina", 0}, {"Svah", 1}}));
    EXPECT_EQ(Children(e, 2), (V{{"Stavba", 4}}));
    EXPECT_TRUE(Children(e, 3).empty());
    // The state images are pictures of a list, not bare numbers.
    ASSERT_NE(e->KaTreeView1->StateImages(), nullptr);
    EXPECT_GE(e->KaTreeView1->StateImages()->Count(), 8);
    main->BTextStore->Click();
    EXPECT_EQ(WZasobnikEdit, e) << "a second command shows the same window";
    toolstest::ExpectWindowIcon(e, "textstore", "equipment");

    items->Root(1)->Expand(false);
    e->KaTreeView1->SetSelected(items->Root(1)->Item(0));
    Screenshot(e, "text_store_editor");
    // Deleting the window is enough to save: the file is read back without any call to Save in the
    // test.
    delete e;
    EXPECT_EQ(WZasobnikEdit, nullptr);
    // The kind the tree does not show keeps its text through the full rewrite.
    auto saved = Reread();
    ASSERT_EQ(saved->Count(), 5);
    EXPECT_EQ(std::string(saved->ItemAt(3).Name.c_str()), "Stará");
    EXPECT_EQ(saved->ItemAt(3).Kind, 150);
    EXPECT_EQ(PlainBody(saved->ItemAt(3)), "Text starého druhu.");
}

// Follows typed text along both ways out of the editor: to the store when another entry is chosen,
// and to the file when the window closes.
TEST_F(TextStoreEditor, TypedTextGoesIntoItsEntryOnTheNextChoiceAndOnClosing)
{
    TFZasobnikEdit* e = Open();
    ASSERT_NE(e, nullptr);
    TTreeNode* rovina = e->NodeOfEntry(0);
    TTreeNode* svah = e->NodeOfEntry(1);
    e->KaTreeView1->SetSelected(rovina);
    richedit::TWPRichText* ed = e->FTextEditorFrame1->KaRichText1->Editor();
    EXPECT_EQ(ed->PlainText(), "Pozemek je rovinatý.");
    EXPECT_EQ(Raw(e->NazevLabel->Caption()), "Rovina");
    EXPECT_EQ(Raw(e->ShortcutLabel->Caption()), "ro");
    // The state images used in these tests are 6 for the entry shown, 7 for a shown entry that is
    // the default, 5 for a default not shown and -1 for no mark.
    EXPECT_EQ(rovina->StateIndex, 6);
    EXPECT_TRUE(e->EditButton->Enabled());
    ed->SetCPPosition(0);
    ed->InsertTextAtCP("Celý ");
    e->KaTreeView1->SetSelected(svah);
    EXPECT_EQ(rovina->StateIndex, -1) << "the entry left behind loses its arrow";
    // Checked in memory, before any save, so the change of selection alone must have moved the
    // text into the entry.
    EXPECT_EQ(PlainBody(store->ItemAt(0)), "Celý Pozemek je rovinatý.");
    EXPECT_EQ(ed->PlainText(), "Pozemek je ve svahu.");
    // A root shows no entry's commands; the text shown stays.
    e->KaTreeView1->SetSelected(e->KaTreeView1->Items()->Root(0));
    EXPECT_FALSE(e->EditButton->Enabled());
    EXPECT_FALSE(e->DelButton->Enabled());
    // The tree stands on a root, yet entry 1 is still the one in the editor. What is typed next
    // must therefore go to Svah, although its node is no longer selected.
    EXPECT_EQ(e->ShownEntry(), 1);
    ed->SetCPPosition(0);
    ed->InsertTextAtCP("Mírný ");
    VclTest::CloseWindow(e);
    // The window is looked for after the queued messages have run, since closing may finish
    // through them.
    VclTest::ProcessMessages();
    EXPECT_EQ(WZasobnikEdit, nullptr) << "closing ends the window";
    auto saved = Reread();
    EXPECT_EQ(PlainBody(saved->ItemAt(0)), "Celý Pozemek je rovinatý.");
    EXPECT_EQ(PlainBody(saved->ItemAt(1)), "Mírný Pozemek je ve svahu.");
}

TEST_F(TextStoreEditor, AddingPreselectsTheKindAndAGlobalDefaultIsRefused)
{
    TFZasobnikEdit* e = Open();
    ASSERT_NE(e, nullptr);
    // "QZ - Ocenění staveb" chosen: the dialog opens on its row.
    e->KaTreeView1->SetSelected(e->KaTreeView1->Items()->Root(2));
    int seen = -1;
    // Row 2 is both what the dialog should open on and what is written back, so seen is what
    // proves the preselection.
    AnswerDialog("Hala", "ha", 2, true, &seen);
    e->AddButton->Click();
    EXPECT_EQ(seen, 2);
    ASSERT_EQ(store->Count(), 6);
    ZasobnikItem& added = store->ItemAt(5);
    EXPECT_EQ(std::string(added.Name.c_str()), "Hala");
    EXPECT_EQ(std::string(added.Shortcut.c_str()), "ha");
    // Rows of the dialog and kinds of the store are different numbers: row 0 is kind 0, row 1 is
    // 500, row 2 is 501 and row 3 is 502.
    EXPECT_EQ(added.Kind, 501);
    EXPECT_TRUE(added.Default);
    EXPECT_TRUE(added.Dirty);
    // A new entry gets a body at once, with size 0, so it is not taken for one whose text has
    // still to be loaded.
    ASSERT_NE(added.Body, nullptr);
    EXPECT_EQ(added.Size, 0u);
    EXPECT_NE(added.TimeStamp, 0xFFFFFFFFu);
    EXPECT_EQ(TFZasobnikEdit::EntryOf(e->KaTreeView1->Selected()), 5) << "the new entry is chosen";
    EXPECT_EQ(e->KaTreeView1->Selected()->StateIndex, 7);

    // The global kind has no default text: the entry is stored without it.
    e->KaTreeView1->SetSelected(e->KaTreeView1->Items()->Root(0));
    AnswerDialog("Závěr", "", 0, true, &seen);
    e->AddButton->Click();
    EXPECT_EQ(seen, 0);
    ASSERT_EQ(store->Count(), 7);
    EXPECT_EQ(store->ItemAt(6).Kind, 0);
    // The tick was asked for and dropped, yet the entry itself was added: a refused default does
    // not refuse the entry.
    EXPECT_FALSE(store->ItemAt(6).Default);
    // Two recorders are at work: platformBoxes takes the platform's message boxes and the
    // fixture's boxes the others. The refusal has to be in the first and the second has to stay
    // empty.
    ASSERT_EQ(platformBoxes.Boxes.size(), 1u);
    EXPECT_EQ(Raw(platformBoxes.Boxes[0].Text), "Globální zásobník nemůže mít výchozí text!");
    EXPECT_TRUE(boxes.boxes.empty());
}

// "Přidat" on the editor's tool bar and "Přidat položku" in its pop-up menu
// open the entry dialog in its own modal loop, as the program runs it; the
// valuer types the name and the shortcut and presses "Ok".
TEST_F(TextStoreEditor, AddOpensTheEntryDialogAndTheTypedEntryJoinsTheTree)
{
    TFZasobnikEdit* e = Open();
    ASSERT_NE(e, nullptr);
    VclTest::ShowAndActivate(e);
    e->KaTreeView1->SetSelected(e->KaTreeView1->Items()->Root(1));
    struct Case {
        const char* how;
        const char* name;
        const char* shortcut;
    } cases[] = {{"tool button", "Sever", "se"}, {"pop-up menu", "Jih", "ji"}};
    int expectedCount = store->Count();
    for (const Case& c : cases) {
        int shown = 0, stuck = 0;
        // Opening the dialog does not return until it closes, so the test cannot type after the
        // click. The timer fires inside the dialog's own loop and plays the user from there.
        TTimer driver(nullptr);
        driver.SetInterval(10);
        driver.OnTimer = [&](TObject*) {
            // The dialog is looked up among the open forms on every tick, because the test gets no
            // pointer to it from the click.
            for (int i = 0; i < Screen->FormCount(); ++i) {
                auto* d = dynamic_cast<TFZasobnikItem*>(Screen->Forms(i));
                if (!d)
                    continue;
                if (!d->Visible()) {
                    // A dialog that never shows would hold its loop for ever.
                    if (++stuck > 50)
                        d->SetModalResult(mrCancel);
                    return;
                }
                // The count goes up before any typing, so a tick that arrives while the keys are
                // being handled returns here and does not type them again.
                if (shown++)
                    return;
                d->KaStringEdit1->SetFocus();
                VclTest::TypeText(c.name);
                // Tab moves from the name to the shortcut, and the second one leaves the shortcut
                // field before "Ok" is pressed.
                VclTest::PressKey(VK_TAB);
                VclTest::TypeText(c.shortcut);
                VclTest::PressKey(VK_TAB);
                VclTest::ProcessMessages();
                VclTest::Click(d->OKButton, 4, 4);
                return;
            }
        };
        driver.SetEnabled(true);
        if (std::string(c.how) == "tool button") {
            ASSERT_TRUE(e->AddButton->Enabled());
            VclTest::Click(e->AddButton, 4, 4);
        } else {
            // The popup handler is what sets the items' enabled state for the current selection,
            // so it is called before that state is looked at.
            e->KaPopupMenu1Popup();
            ASSERT_TRUE(e->PopupAdd->Enabled);
            e->PopupAdd->Click();
        }
        VclTest::ProcessMessages();
        driver.SetEnabled(false);
        EXPECT_EQ(shown, 1) << c.how << ": the dialog shows once";
        // The expected count rises inside the check and is used right after it: the first case
        // goes from 5 to 6, and its entry is number 5.
        ASSERT_EQ(store->Count(), ++expectedCount) << c.how;
        ZasobnikItem& added = store->ItemAt(expectedCount - 1);
        EXPECT_EQ(std::string(added.Name.c_str()), c.name) << c.how;
        EXPECT_EQ(std::string(added.Shortcut.c_str()), c.shortcut) << c.how;
        // In the second case the selection is no longer the root but the entry Sever just added
        // under it; the kind is still taken from that branch.
        EXPECT_EQ(added.Kind, 500) << c.how << ": the kind of the chosen root";
        EXPECT_EQ(NodeText(e->KaTreeView1->Selected()), c.name) << c.how << ": the new entry is chosen";
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TextStoreEditor, TheDialogWarnsOfARepeatedNameRefusesLongTextsAndAKindChangeClearsTheDefault)
{
    TFZasobnikEdit* e = Open();
    ASSERT_NE(e, nullptr);
    // Without an entry chosen there is nothing to change.
    e->UpdateText();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text),
              "Nemáte vybranou žádnou položku.\nKlikněte nejprve na nějaký popis v seznamu,\n"
              "(objeví se u něj šipka) a tu pak můžete dále upravovat.");
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Upozornění");
    // Emptied so that the dialog's own messages are counted from zero below.
    boxes.boxes.clear();

    // Svah is made the default before it is chosen, so that the dialog opens with a mark the
    // change of kind can clear.
    store->SetDefault(1);
    e->KaTreeView1->SetSelected(e->NodeOfEntry(1));
    bool defaultShown = false;
    bool defaultAfterKind = true;
    std::string longRefused;
    // The results are captured by reference; the click on EditButton below runs the lambda while
    // they are still in scope.
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        auto* d = dynamic_cast<TFZasobnikItem*>(f);
        defaultShown = d->KaCheckBox1->GetChecked();
        // "Rovina" is taken in this kind: said, and still accepted.
        d->KaStringEdit1->SetText("Rovina");
        d->KaStringEdit1->SetData(nullptr, sopWrite);
        // A name the file cannot hold is refused and nothing closes.
        d->KaStringEdit1->SetText(std::string(256, 'x').c_str());
        // The name is 256 characters, one over the limit, and the result must stay mrNone for the
        // dialog to remain open.
        d->OKButton->Click();
        longRefused = d->ModalResult() == mrNone ? "refused" : "closed";
        d->KaStringEdit1->SetText("Rovina");
        std::int32_t row = 3;
        d->KaSelection1->SetData(&row, sopWrite);
        // Read before "Ok", so it is the change of kind in the dialog that clears the tick, not
        // the storing of the entry.
        defaultAfterKind = d->KaCheckBox1->GetChecked();
        d->OKButton->Click();
        return d->ModalResult();
    });
    e->EditButton->Click();
    EXPECT_TRUE(defaultShown);
    EXPECT_FALSE(defaultAfterKind);
    EXPECT_EQ(longRefused, "refused");
    // "Rovina" is put into the field twice, yet the repeated name is reported once for the whole
    // dialog.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "Tento název je již použit.");
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "");
    ASSERT_EQ(platformBoxes.Boxes.size(), 1u);
    EXPECT_EQ(Raw(platformBoxes.Boxes[0].Text), "Text může mít nejvýše 255 znaků.");
    ZasobnikItem& changed = store->ItemAt(1);
    EXPECT_EQ(std::string(changed.Name.c_str()), "Rovina");
    // Row 3 stands for kind 502. The entry keeps its index 1 while its node moves under another
    // root, as the last two checks show.
    EXPECT_EQ(changed.Kind, 502);
    EXPECT_FALSE(changed.Default);
    EXPECT_EQ(PlainBody(changed), "Pozemek je ve svahu.") << "the body stays";
    EXPECT_EQ(TFZasobnikEdit::EntryOf(e->KaTreeView1->Selected()), 1);
    EXPECT_EQ(NodeText(e->KaTreeView1->Selected()->Parent()), "QZ - Ocenění pozemku");
}

// Entry indexes close up after a deletion, so every node behind the deleted entry has to be
// renumbered or it would open its neighbour's text.
TEST_F(TextStoreEditor, DeletingTheFirstEntryKeepsEveryOtherNodeOnItsEntry)
{
    TFZasobnikEdit* e = Open();
    ASSERT_NE(e, nullptr);
    e->KaTreeView1->SetSelected(e->NodeOfEntry(0));
    // "Ne" deletes nothing.
    boxes.answers = {KaBox::IdNo};
    e->DelButton->Click();
    EXPECT_EQ(store->Count(), 5);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "Chystáte se odstranit položku - Rovina");
    // The entry is chosen again before the second attempt, because the delete command clears the
    // view even when the answer is "Ne".
    e->KaTreeView1->SetSelected(e->NodeOfEntry(0));
    // Ctrl+Delete in the tree.
    VclTest::ShowAndActivate(main);
    // The shortcut belongs to the tree, so the tree needs the focus before the key is sent.
    e->KaTreeView1->Tree()->SetFocus();
    VclTest::ProcessMessages();
    VclTest::PressKey(VK_DELETE, TShiftState() << ssCtrl);
    ASSERT_EQ(store->Count(), 4);
    using V = std::vector<std::pair<std::string, int>>;
    // Rovina was entry 0, so the indexes behind it drop by one: Úvod from 2 to 1, Svah from 1 to
    // 0, Stavba from 4 to 3.
    EXPECT_EQ(Children(e, 0), (V{{"Úvod", 1}}));
    EXPECT_EQ(Children(e, 1), (V{{"Svah", 0}}));
    EXPECT_EQ(Children(e, 2), (V{{"Stavba", 3}}));
    // Roots carry -1 in place of an entry index, and the renumbering must leave that alone.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(TFZasobnikEdit::EntryOf(e->KaTreeView1->Items()->Root(r)), -1);
    // Compares each node's name with the entry its number leads to, which would catch a number
    // that is plausible but wrong.
    for (const auto& [name, index] : Children(e, 1))
        EXPECT_EQ(std::string(store->ItemAt(index).Name.c_str()), name);
    EXPECT_EQ(std::string(store->ItemAt(3).Name.c_str()), "Stavba");
}

TEST_F(TextStoreEditor, DefaultPopupAndDataCommands)
{
    TFZasobnikEdit* e = Open();
    ASSERT_NE(e, nullptr);
    e->KaTreeView1->SetSelected(e->KaTreeView1->Items()->Root(1));
    // With a root selected there is no entry to delete or make the default, while adding is still
    // possible because the root gives the kind.
    e->KaPopupMenu1Popup();
    EXPECT_FALSE(e->PopupDefault->Enabled);
    EXPECT_FALSE(e->PopupDel->Enabled);
    EXPECT_TRUE(e->PopupAdd->Enabled);
    e->KaTreeView1->SetSelected(e->NodeOfEntry(1));
    e->KaPopupMenu1Popup();
    EXPECT_TRUE(e->PopupDefault->Enabled);
    e->PopupDefault->Click();
    EXPECT_TRUE(store->ItemAt(1).Default);
    // Setting the default must not lose the selection: the same entry stays chosen and its mark
    // becomes that of a shown default.
    EXPECT_EQ(TFZasobnikEdit::EntryOf(e->KaTreeView1->Selected()), 1);
    EXPECT_EQ(e->KaTreeView1->Selected()->StateIndex, 7);
    e->KaTreeView1->SetSelected(e->NodeOfEntry(0));
    EXPECT_EQ(e->NodeOfEntry(1)->StateIndex, 5) << "a default left behind shows its mark";

    // Import and export open the shared dialog in the text store's modes.
    std::vector<std::pair<int, TCustomForm*>> opened;
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        if (auto* d = dynamic_cast<TFExpImp*>(f)) {
            opened.emplace_back(d->Mode(), d->OwnerForm);
            Screenshot(d, "text_store_import");
        }
        // Cancelled each time, so nothing is imported or exported; what matters is how the dialog
        // was set up.
        return int(mrCancel);
    });
    e->ImportButton->Click();
    e->ExportButton->Click();
    ASSERT_EQ(opened.size(), 2u);
    // Import opens in mode 4 and is given the editor as its owner form; export opens in mode 5
    // with none.
    EXPECT_EQ(opened[0], std::make_pair(4, static_cast<TCustomForm*>(e)));
    EXPECT_EQ(opened[1], std::make_pair(5, static_cast<TCustomForm*>(nullptr)));
    EXPECT_EQ(e->ShownEntry(), -1) << "the view is cleared first";
}

// The valuer adds an entry, types its text, and then leaves it by a command
// that clears the view ("Přidat" for the next entry, "Odstranit" answered
// "Ne", "Export"): the typed text stays with its entry and reaches the file
// when the editor closes.
TEST_F(TextStoreEditor, TheTextTypedIntoAnEntryIsKeptByTheCommandsThatClearTheView)
{
    struct Case {
        const char* how;
    } cases[] = {{"Přidat"}, {"Odstranit, Ne"}, {"Export"}};
    // Each round opens a new editor on the same store, so it relies on the previous round having
    // closed its window and removed its entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TFZasobnikEdit* e = Open();
        ASSERT_NE(e, nullptr);
        VclTest::ShowAndActivate(e);
        e->KaTreeView1->SetSelected(e->KaTreeView1->Items()->Root(1));
        // The name typed into the entry dialog, "Ok".
        toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [](TCustomForm* f) {
            auto* d = dynamic_cast<TFZasobnikItem*>(f);
            if (!d)
                return int(mrCancel);
            VclTest::ShowAndActivate(d);
            d->KaStringEdit1->SetFocus();
            VclTest::TypeText("Louka");
            VclTest::PressKey(VK_TAB);
            VclTest::ProcessMessages();
            VclTest::Click(d->OKButton, 4, 4);
            return d->ModalResult();
        });
        ASSERT_TRUE(e->AddButton->Enabled());
        VclTest::Click(e->AddButton, 4, 4);
        VclTest::ProcessMessages();
        ASSERT_EQ(NodeText(e->KaTreeView1->Selected()), "Louka");
        const int added = TFZasobnikEdit::EntryOf(e->KaTreeView1->Selected());
        // The index holds in every round because the end of the loop brings the store back to five
        // entries.
        ASSERT_EQ(added, 5);
        // The text typed into the editor.
        TKaRichText* rich = e->FTextEditorFrame1->KaRichText1;
        VclTest::ShowAndActivate(e);
        rich->SetFocus();
        VclTest::ProcessMessages();
        // Typed through the keyboard into the focused editor, not inserted by a call, so the text
        // arrives the way a user's would.
        VclTest::TypeText("Louka je kosená.");
        VclTest::ProcessMessages();
        ASSERT_EQ(rich->Editor()->PlainText(), "Louka je kosená.");
        if (std::string(c.how) == "Přidat") {
            // The second dialog is cancelled, so the command clears the view but adds nothing, and
            // the file must end with six entries.
            toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [](TCustomForm*) { return int(mrCancel); });
            VclTest::Click(e->AddButton, 4, 4);
        } else if (std::string(c.how) == "Export") {
            toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [](TCustomForm*) { return int(mrCancel); });
            ASSERT_TRUE(e->ExportButton->Enabled());
            VclTest::Click(e->ExportButton, 4, 4);
        } else {
            boxes.answers = {KaBox::IdNo};
            ASSERT_TRUE(e->DelButton->Enabled());
            VclTest::Click(e->DelButton, 4, 4);
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(Raw(boxes.boxes[0].Text), "Chystáte se odstranit položku - Louka");
            // The question is taken off the record so that it does not count in a later round.
            boxes.boxes.clear();
        }
        VclTest::ProcessMessages();
        // Checked while the editor is still open: the command itself must have put the text into
        // the entry, before closing has a chance to do so.
        EXPECT_EQ(PlainBody(store->ItemAt(added)), "Louka je kosená.");
        VclTest::CloseWindow(e);
        VclTest::ProcessMessages();
        ASSERT_EQ(WZasobnikEdit, nullptr);
        auto saved = Reread();
        ASSERT_EQ(saved->Count(), 6);
        EXPECT_EQ(std::string(saved->ItemAt(5).Name.c_str()), "Louka");
        EXPECT_EQ(PlainBody(saved->ItemAt(5)), "Louka je kosená.");
        // The next case starts from the five entries again.
        store->DeleteItem(5);
        // The full rewrite is asked for by hand, since no editor is open to do it, so that the
        // file as well as the store is back to five entries.
        store->FullRewrite = true;
        store->Save();
    }
}

}  // namespace

