// "Zásobník textů" from the main window: a selection stored under the
// rich text's context is inserted into another rich text of that context,
// and the rules of names and shortcuts.
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaListBox.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "shell/FTextEditor.h"
#include "shell/FZasobnik.h"
#include "shell/KaTextDocument.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ZasobnikTextu.h"
#include "tests/shell/ShellFixture.h"
#include "support/ScopedHook.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// Drives the text store through the main window's menu commands or through a TFZasobnik built by
// hand, then checks the store itself. No test hands the store to that window, which finds the
// current one on its own, so a store must exist before any command runs.
class TextStoreWindow : public ShellFixture {
protected:
    // The base comes first because the folder and the main window used below are taken from it.
    void SetUp() override
    {
        ShellFixture::SetUp();
        store = std::make_unique<TZasobnikTextu>();
        store->DataDir = TKaString(folder->Path().c_str());
        InstallTextStoreCommands(main);
    }
    // Hooks go first: a runner set by a test captures that test's locals by reference, and those
    // are gone by now. The store and the windows of the base may be taken down only after that.
    void TearDown() override
    {
        modalRunner.Restore();
        activeEditControl.Restore();
        store.reset();
        ShellFixture::TearDown();
    }
    // Returns null when no document became active or its window is of another type, so callers
    // check before use. The pointer is not owned by the caller.
    TFTextEditor* NewTextWindow()
    {
        ShellMemoryOptions().SetBool("Program", "Required name", false);
        main->BNewDoc->Click();
        TKaDocument* d = KalixBasedApplication->GetActiveDocument();
        auto* w = d ? dynamic_cast<TFTextEditor*>(d->Window) : nullptr;
        if (w) {
            // As the description texts of a review: context "QZ - Místopis a rizika".
            w->FTextEditorFrame1->KaRichText1->OnGetContext = [](TObject*, unsigned short& c) { c = 500; };
            // A control can take the focus only in a window that is shown, so this precedes
            // SetFocus.
            VclTest::ShowAndActivate(main);
            w->FTextEditorFrame1->KaRichText1->SetFocus();
            VclTest::ProcessMessages();
            // Makes the new rich text the one the main window's commands work on. A later call
            // replaces the hook, so with two windows open the commands follow the newer one.
            activeEditControl = vestora_test::ScopedHook(TFMainWindow::ActiveEditControl, w->FTextEditorFrame1->KaRichText1);
        }
        return w;
    }
    static richedit::TWPRichText* Ed(TFTextEditor* w) { return w->FTextEditorFrame1->KaRichText1->Editor(); }

    // Held by pointer so that a test can replace it with a fresh store, as a restart would.
    std::unique_ptr<TZasobnikTextu> store;
    TRecordingMessageBoxUI boxes;
    // Declared after boxes, whose address it keeps, and therefore destroyed before it.
    TScopedMessageBoxUI scope{&boxes};
    vestora_test::ScopedHook modalRunner;
    vestora_test::ScopedHook activeEditControl;
};

TEST_F(TextStoreWindow, ACopiedSelectionIsInsertedIntoAnotherRichTextOfTheContext)
{
    TFTextEditor* first = NewTextWindow();
    ASSERT_NE(first, nullptr);
    Ed(first)->InsertTextAtCP("Pozemek je rovinatý.");
    // Seven characters from the start, which is exactly "Pozemek".
    Ed(first)->SetSelection(0, 7);
    ASSERT_TRUE(main->MCopyz->Enabled);
    const std::uint16_t context = first->FTextEditorFrame1->KaRichText1->GetContext();
    int shown = 0;
    // Stands in for the modal loop: the menu click below calls this lambda with the window already
    // prepared, and the returned value is taken as the modal result. The counter proves that it
    // ran.
    modalRunner = vestora_test::ScopedHook(TFZasobnik::ModalRunner, [&](TFZasobnik* w) {
        ++shown;
        EXPECT_TRUE(w->Panel3->Visible());
        Screenshot(w, "text_store_store");
        w->KaStringEdit1->SetText("Pozemek");
        w->KaStringEdit2->SetText("po");
        w->KaButton2Click(w->KaButton2);
        EXPECT_EQ(w->KaListBox2->GetCount(), 1);
        return mrCancel;
    });
    main->MCopyz->Click();
    ASSERT_EQ(shown, 1);
    ASSERT_EQ(store->Count(), 1);
    EXPECT_EQ(context, 500);
    EXPECT_EQ(store->ItemAt(0).Kind, 500);
    // Nothing has called Save yet.
    EXPECT_TRUE(store->ItemAt(0).Dirty);
    EXPECT_EQ(Ed(first)->PlainText(), "Pozemek je rovinatý.") << "copying leaves the text";

    TFTextEditor* second = NewTextWindow();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    VclTest::ProcessMessages();
    EXPECT_TRUE(main->MPastez->Enabled);
    // Replaces the runner of the copy step, which would otherwise fill in the name again and store
    // a second entry.
    modalRunner = vestora_test::ScopedHook(TFZasobnik::ModalRunner, [&](TFZasobnik* w) {
        EXPECT_FALSE(w->Panel3->Visible());
        Screenshot(w, "text_store_insert");
        // The entry has kind 500, so it belongs to the local list and the global one stays empty.
        EXPECT_EQ(w->KaListBox1->GetCount(), 0);
        EXPECT_EQ(w->KaListBox2->GetCount(), 1);
        // Choosing a row sets the window's modal result, which is passed on so that the paste
        // command carries out the insertion.
        w->KaListBoxSelected(w->KaListBox2, 0);
        return w->ModalResult();
    });
    main->MPastez->Click();
    EXPECT_EQ(Ed(second)->PlainText(), "Pozemek");
    EXPECT_TRUE(boxes.Boxes.empty());
}

// Both lists of the window in Czech alphabetical order, whatever the store's
// order: ch after h, č after c, ř after r, š after s.
TEST_F(TextStoreWindow, GlobalAndLocalListsAreSortedByName)
{
    // Kind 0 belongs to the global list and 500 to the local one. The entry of kind 501 must
    // appear in neither, which leaves five and four of the ten.
    const std::pair<const char*, std::uint16_t> entries[] = {
        {"Zeď", 0},   {"Šachta", 500}, {"Chodník", 0}, {"Čerpadlo", 0}, {"Sklep", 500},
        {"Hřiště", 0}, {"Řeka", 500},   {"Cesta", 0},   {"Rampa", 500},  {"Jiný kontext", 501},
    };
    for (const auto& [name, kind] : entries) {
        auto item = std::make_unique<ZasobnikItem>();
        item->Name = name;
        item->Kind = kind;
        store->AddItem(std::move(item));
    }
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    std::vector<std::string> global, local;
    modalRunner = vestora_test::ScopedHook(TFZasobnik::ModalRunner, [&](TFZasobnik* z) {
        // The row number can't serve as the store index: "Cesta" is added eighth but stands in row
        // 0. The item data carries the index instead.
        for (auto [list, out] : {std::pair{z->KaListBox1, &global}, std::pair{z->KaListBox2, &local}})
            for (int i = 0; i < list->GetCount(); ++i) {
                out->push_back(list->GetItemText(i).c_str());
                // Each line still names its own entry of the store.
                EXPECT_EQ(std::string(store->ItemAt(static_cast<int>(list->GetItemData(i))).Name.c_str()),
                          out->back());
            }
        return mrCancel;
    });
    main->MPastez->Click();
    // Plain byte order would fail here, putting "Chodník" before "Hřiště" and "Čerpadlo" after
    // "Zeď".
    EXPECT_EQ(global, (std::vector<std::string>{"Cesta", "Čerpadlo", "Hřiště", "Chodník", "Zeď"}));
    EXPECT_EQ(local, (std::vector<std::string>{"Rampa", "Řeka", "Sklep", "Šachta"}));
}

// As a new user: a paragraph stored with a shortcut expands in another
// text of the same context, and again after the program started anew.
TEST_F(TextStoreWindow, AStoredShortcutExpandsInAnotherTextAndAfterARestart)
{
    TFTextEditor* first = NewTextWindow();
    ASSERT_NE(first, nullptr);
    Ed(first)->InsertTextAtCP("Pozemek je rovinatý, bez porostů.");
    Ed(first)->SelectAll();
    modalRunner = vestora_test::ScopedHook(TFZasobnik::ModalRunner, [&](TFZasobnik* w) {
        w->KaStringEdit1->SetText("Rovina");
        w->KaStringEdit2->SetText("rv");
        w->KaButton2Click(w->KaButton2);
        return int(mrCancel);
    });
    main->MCopyz->Click();
    ASSERT_EQ(store->Count(), 1);
    // Opens a new window on each call, so the shortcut is typed into an empty text. A missing
    // window gives a marker string, since ASSERT macros can't be used in a lambda that returns a
    // value.
    auto typeShortcut = [&]() {
        TFTextEditor* w = NewTextWindow();
        if (!w)
            return std::string("<no window>");
        // The plus sign sets off the expansion. The whole text is compared afterwards, so neither
        // "rv" nor the sign may remain.
        VclTest::TypeText("rv+");
        VclTest::ProcessMessages();
        return Ed(w)->PlainText();
    };
    EXPECT_EQ(typeShortcut(), "Pozemek je rovinatý, bez porostů.");
    // The end of the run saves the store; the next start reads it.
    store->Save();
    store = std::make_unique<TZasobnikTextu>();
    store->DataDir = TKaString(folder->Path().c_str());
    // Both folders are set before Load. The count of one below also shows that the program folder
    // contributes no entry.
    store->ProgramDir = TKaString((folder->Path() + "prog/").c_str());
    store->Load();
    ASSERT_EQ(store->Count(), 1);
    EXPECT_EQ(typeShortcut(), "Pozemek je rovinatý, bez porostů.");
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(TextStoreWindow, NamesAndShortcutsFollowTheStoresRules)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    Ed(w)->InsertTextAtCP("Text");
    Ed(w)->SelectAll();
    TFZasobnik window(nullptr);
    window.SetMode(0);
    window.SetRichText(w->FTextEditorFrame1->KaRichText1);
    const std::uint16_t context = window.Context();
    ASSERT_EQ(context, 500);
    // Returns the text of the first message box, or an empty string when the entry was accepted.
    // Clearing the boxes first keeps an earlier refusal from being reported again.
    auto add = [&](const char* name, const char* shortcut, bool global) {
        boxes.Boxes.clear();
        window.KaStringEdit1->SetText(name);
        window.KaStringEdit2->SetText(shortcut);
        global ? window.KaButton1Click(nullptr) : window.KaButton2Click(nullptr);
        return boxes.Boxes.empty() ? std::string() : std::string(boxes.Boxes[0].Text.c_str());
    };
    // One character over the limit of 255. It must outlive the table, which keeps a pointer into
    // it.
    const std::string longName(256, 'x');
    // The order of rows matters, since each runs on the store its predecessors left. "Druhý" may
    // take "pp" although a global entry has it, and "Čtvrtý" is then refused because "Druhý" holds
    // it in the same kind.
    struct Case {
        const char* name;
        const char* shortcut;
        bool global;
        std::string refusal;
    } cases[] = {
        {"Popis", "pp", true, ""},
        {"", "", true, "Nelze zadat prázdný název"},
        {"Jiný", "p", true, "Zkratka musí mít alespoň dva znaky"},
        {"Popis", "", true, "Nelze zadat již použitý název"},
        {"Popis", "", false, ""},  // the same name under another kind
        {"Druhý", "pp", false, ""},  // a local shortcut is unique within its kind only
        {"Čtvrtý", "pp", false, "Nelze zadat již použitou zkratku"},
        {"Místní", "mm", false, ""},
        {"Třetí", "mm", true, "Nelze zadat již použitou zkratku"},  // a global shortcut is unique in the store
        {longName.c_str(), "", true, "Název ani zkratka nesmí být delší než 255 znaků"},
    };
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.shortcut);
        EXPECT_EQ(add(c.name, c.shortcut, c.global), c.refusal);
        // A refused row must leave the count unchanged, so the total grows only with rows that
        // expect no message.
        stored += c.refusal.empty() ? 1 : 0;
        EXPECT_EQ(store->Count(), stored);
    }
    // Four rows are accepted: the global "Popis", and the local "Popis", "Druhý" and "Místní".
    EXPECT_EQ(window.KaListBox1->GetCount(), 1);
    EXPECT_EQ(window.KaListBox2->GetCount(), 3);
    // Index 1 is the second accepted row, the local "Popis".
    EXPECT_EQ(store->ItemAt(1).Kind, context);
}

// A rich text of context 0 has no local list of its own: its local button
// stores a global entry.
TEST_F(TextStoreWindow, ARichTextOfContextZeroStoresGlobally)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    // Without the handler the context is 0. It is removed before the window receives the rich
    // text.
    w->FTextEditorFrame1->KaRichText1->OnGetContext = nullptr;
    Ed(w)->InsertTextAtCP("Text");
    Ed(w)->SelectAll();
    TFZasobnik window(nullptr);
    window.SetMode(0);
    window.SetRichText(w->FTextEditorFrame1->KaRichText1);
    window.KaStringEdit1->SetText("Globální text");
    window.KaButton2Click(nullptr);
    ASSERT_EQ(store->Count(), 1);
    EXPECT_EQ(store->ItemAt(0).Kind, 0);
    window.SetRichText(w->FTextEditorFrame1->KaRichText1);
    EXPECT_EQ(window.KaListBox1->GetCount(), 1);
    // The entry's kind equals the text's context here, yet it must not be listed a second time as
    // local.
    EXPECT_EQ(window.KaListBox2->GetCount(), 0);
}

}  // namespace
