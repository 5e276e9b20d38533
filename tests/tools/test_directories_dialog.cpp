// "Výběr adresáře:": the directory dialog opened for a bound edit or a
// string, walked as the user walks it (double clicks on the folders) over a
// small tree with Czech names.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kacomdef.h"
#include "ToolsFixture.h"
#include "platform/vcl/ListView.h"
#include "shell/DirectoryDialog.h"
#include "shell/FExpImp.h"
#include "shell/ToolCommands.h"
#include "tools/FDirectories.h"
#include "tools/ToolsInstall.h"
#include "support/ScopedHook.h"

using vestora_test::Raw;
using vestora_test::Screenshot;
using toolstest::ToolsFixture;

namespace {

namespace fs = std::filesystem;

// Builds a small folder tree on disk and a form whose edit is bound to the "Adresar" item of a
// data object. Each test puts its own function in place of the modal run, works the dialog inside
// it, and then looks at what reached the item, the edit and the change counter.
class DirectoriesDialog : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        tree = root / "tree";
        // create_directories makes the whole chain, so "Odhady" comes into being here together
        // with its sub-folder.
        fs::create_directories(tree / "Odhady" / Utf8Path("Žďár nad Sázavou"));
        fs::create_directories(tree / "Archiv");
        // The hidden folder and the plain file after it are there to be left out: the first test
        // expects the list to end with "Archiv" and "Odhady".
        fs::create_directories(tree / ".skryta");
        std::ofstream(tree / "soubor.txt") << "x";
        form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 400, 100);
        edit = kacontrols::Make<TKaStringEdit>(form, form, "Edit", 8, 8, 380, 21);
        edit->SetReference("Adresar");
        data = std::make_unique<TKaDataClassObject>(&DC_EXPIMP);
        data->SetString("Adresar", Program(tree).c_str());
        // The data object has to be attached before GetData, which fills the edit from its
        // "Adresar" item.
        TKaForm::SetDataObjects(form, data.get(), nullptr);
        edit->GetData();
        // Hooked after the first load, so that the counter holds changes made by a test and not
        // the filling of the edit.
        edit->OnChangeData = [this](TObject*, const TKaString&, bool) { ++changes; };
    }
    void TearDown() override
    {
        // The runner's function holds references to locals of the test body, which are gone by
        // now, so it is taken out before anything else runs.
        toolModalRunner.Restore();
        // The form goes while the data object it is bound to still lives; the object is freed
        // later, with the fixture.
        delete form;
        VclTest::ProcessMessages();
        ToolsFixture::TearDown();
    }
    static fs::path Utf8Path(const char* cp1250) { return fs::path(Cp1250ToUtf8(cp1250)); }
    // The program's form of a path on disk.
    static std::string Program(const fs::path& p) { return Utf8ToCp1250(p.string()); }
    // Gives the captions from top to bottom with their leading blanks, since the depth of a folder
    // shows in its indent.
    static std::vector<std::string> Lines(TFDirectories* d)
    {
        std::vector<std::string> v;
        for (int i = 0; i < d->DirectoryListBox1->Items()->Count(); ++i)
            v.push_back(d->DirectoryListBox1->Items()->Item(i)->Caption.c_str());
        return v;
    }
    // Double-clicks the line whose text (without its indent) is the name.
    static void Open(TFDirectories* d, const char* name)
    {
        TListView* list = d->DirectoryListBox1;
        for (int i = 0; i < list->Items()->Count(); ++i) {
            std::string text = list->Items()->Item(i)->Caption.c_str();
            // For a caption of blanks alone find_first_not_of gives npos, and the erase then
            // empties the text, which matches no folder name.
            text.erase(0, text.find_first_not_of(' '));
            if (text != name)
                continue;
            VclTest::Click(list, 20, list->ItemRect(i).top + 4);
            VclTest::DoubleClick(list, 20, list->ItemRect(i).top + 4);
            VclTest::ProcessMessages();
            // Opening a folder changes the lines of the list, so the index and the count of this
            // loop mean nothing afterwards.
            return;
        }
        ADD_FAILURE() << "no folder " << name;
    }

    fs::path tree;
    TKaForm* form = nullptr;
    TKaStringEdit* edit = nullptr;
    std::unique_ptr<TKaDataClassObject> data;
    int changes = 0;
    vestora_test::ScopedHook toolModalRunner;
};

}  // namespace

TEST_F(DirectoriesDialog, TheChosenFolderIsWrittenThroughTheEdit)
{
    int shown = 0;
    // The function must return an int, so the ASSERT macros, which return nothing, cannot be used
    // in it. It checks with EXPECT and leaves by hand with mrCancel.
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        auto* d = dynamic_cast<TFDirectories*>(f);
        EXPECT_NE(d, nullptr);
        if (!d)
            return static_cast<int>(mrCancel);
        ++shown;
        EXPECT_EQ(Raw(d->Caption()), "Výběr adresáře:");
        EXPECT_EQ(d->FormStyle(), fsStayOnTop);
        EXPECT_EQ(Raw(d->KaButton1->Caption()), "Přenes");
        EXPECT_EQ(Raw(d->KaButton2->Caption()), "Zrušit");
        // It starts in the edit's folder: the folder under its parents, then
        // its sub-folders (no files, no hidden ones).
        EXPECT_EQ(Raw(d->Directory()), Program(tree));
        std::vector<std::string> lines = Lines(d);
        // The checks below take size() - 2, which would wrap round for an unsigned size under 2,
        // and front() needs at least one line.
        if (lines.size() < 3) {
            ADD_FAILURE() << "too few lines";
            return static_cast<int>(mrCancel);
        }
        EXPECT_EQ(lines.front(), "/");
        // Two blanks stand for one level. For /a/b/tree the lines are "/", "a", "b", "tree",
        // "Archiv" and "Odhady": six lines, so the sub-folders lie at depth 6 - 2 = 4 and have 8
        // blanks.
        EXPECT_EQ(lines[lines.size() - 2], std::string(2 * (lines.size() - 2), ' ') + "Archiv");
        EXPECT_EQ(lines.back(), std::string(2 * (lines.size() - 2), ' ') + "Odhady");
        Open(d, "Odhady");
        EXPECT_EQ(Raw(d->Directory()), Program(tree / "Odhady"));
        Open(d, "Žďár nad Sázavou");
        EXPECT_EQ(Raw(d->Directory()), Program(tree / "Odhady" / Utf8Path("Žďár nad Sázavou")));
        d->Show();
        VclTest::ProcessMessages();
        Screenshot(d, "directories_dialog");
        VclTest::Click(d->KaButton1, 10, 10);
        // The messages are handled before ModalResult is read, so that the effect of the click is
        // in it.
        VclTest::ProcessMessages();
        return d->ModalResult();
    });
    ShowDirectoriesForEdit(edit);
    // Without this count a dialog that did not open would pass unnoticed, as the expectations in
    // the runner would not be run at all.
    EXPECT_EQ(shown, 1);
    const std::string chosen = Program(tree / "Odhady" / Utf8Path("Žďár nad Sázavou"));
    EXPECT_EQ(Raw(data->GetString("Adresar")), chosen);
    EXPECT_EQ(Raw(edit->Text()), chosen);
    EXPECT_EQ(changes, 1) << "written as the user's own change of the field";
}

// "Přenes" is one undo step of the field, as if the user had typed the
// folder: undoing it puts the folder before back into the item and the
// field, redoing it the chosen one.
TEST_F(DirectoriesDialog, TheChosenFolderIsOneUndoStepOfTheEdit)
{
    TKaUndoStack stack(nullptr);
    // Declared after the stack and so destroyed before it: the global pointer is put back while
    // the stack still exists.
    vestora_test::ScopedHook undo(Globals->UndoStack, &stack);
    VclTest::ShowAndActivate(form);
    const std::string before = Program(tree);
    const std::string chosen = Program(tree / "Archiv");
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        auto* d = dynamic_cast<TFDirectories*>(f);
        if (!d)
            return static_cast<int>(mrCancel);
        Open(d, "Archiv");
        VclTest::Click(d->KaButton1, 10, 10);
        VclTest::ProcessMessages();
        return d->ModalResult();
    });
    ShowDirectoriesForEdit(edit);
    ASSERT_EQ(Raw(data->GetString("Adresar")), chosen);
    // The field's change, inside the group of the button press that made it.
    int fieldItems = 0;
    // The group may hold items of other controls as well, so the field's own are picked out by its
    // window handle.
    for (const TKaUndoItem& i : stack.UndoList())
        if (i.Control == edit->Handle()) {
            ++fieldItems;
            EXPECT_STREQ(i.Description, "Změna hodnoty editačního políčka");
        }
    ASSERT_EQ(fieldItems, 1);
    stack.Undo();
    VclTest::ProcessMessages();
    // One Undo has to empty the undo side whatever number of items the group holds; anything left
    // would mean a second step for the user.
    EXPECT_FALSE(stack.IsUndo()) << "one step";
    EXPECT_EQ(Raw(data->GetString("Adresar")), before);
    EXPECT_EQ(Raw(edit->Text()), before);
    ASSERT_TRUE(stack.IsRedo());
    stack.Redo();
    VclTest::ProcessMessages();
    EXPECT_EQ(Raw(data->GetString("Adresar")), chosen);
    EXPECT_EQ(Raw(edit->Text()), chosen);
}

// One runner serves both calls. The edit starts in "tree", whose last line is "Odhady"; the string
// starts in "Odhady", whose last line is its sub-folder. Both dialogs move to another folder
// before they are cancelled, so an unchanged value shows that the move was dropped.
TEST_F(DirectoriesDialog, CancelLeavesTheEditAndTheStringAndNullOpensNothing)
{
    int shown = 0;
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        auto* d = dynamic_cast<TFDirectories*>(f);
        ++shown;
        // Into the last folder of the list, then "Zrušit".
        std::string last = Lines(d).back();
        last.erase(0, last.find_first_not_of(' '));
        Open(d, last.c_str());
        // Compares the end of the path with the opened name: a directory ending in "tree/Odhady"
        // has "Odhady" as its last six characters.
        EXPECT_EQ(Raw(d->Directory()).substr(Raw(d->Directory()).size() - last.size()), last);
        VclTest::Click(d->KaButton2, 10, 10);
        VclTest::ProcessMessages();
        EXPECT_EQ(d->Edit, nullptr);
        return d->ModalResult();
    });
    ShowDirectoriesForEdit(edit);
    EXPECT_EQ(Raw(data->GetString("Adresar")), Program(tree));
    EXPECT_EQ(changes, 0);
    TKaString text = Program(tree / "Odhady").c_str();
    ShowDirectoriesForString(&text);
    EXPECT_EQ(Raw(text), Program(tree / "Odhady"));
    EXPECT_EQ(shown, 2);
    // With null there is nothing to write to, so both calls must return without a dialog and the
    // count stays at 2.
    ShowDirectoriesForEdit(nullptr);
    ShowDirectoriesForString(nullptr);
    EXPECT_EQ(shown, 2);
}

TEST_F(DirectoriesDialog, AStringTakesTheFolderAndAMissingOneStartsAsFarAsItExists)
{
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        auto* d = dynamic_cast<TFDirectories*>(f);
        EXPECT_EQ(Raw(d->Directory()), Program(tree / "Odhady"));
        Open(d, "Žďár nad Sázavou");
        VclTest::Click(d->KaButton1, 10, 10);
        VclTest::ProcessMessages();
        return d->ModalResult();
    });
    // Neither "zrušeno" nor "2003" exists under "Odhady", so the dialog has to climb two levels to
    // find a folder it can start in.
    TKaString text = Program(tree / "Odhady" / Utf8Path("zrušeno") / "2003").c_str();
    ShowDirectoriesForString(&text);
    EXPECT_EQ(Raw(text), Program(tree / "Odhady" / Utf8Path("Žďár nad Sázavou")));
}

// The program's folder buttons reach the dialog once the tools are
// installed.
TEST_F(DirectoriesDialog, TheToolsFillTheShellsSlots)
{
    // The slots are emptied first, so that the dialogs opened below can only come from the
    // installation that follows.
    DirectoryDialogs() = {};
    InstallDirectoryDialogs();
    int shown = 0;
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        // The comparison adds 1 for a directory dialog and 0 for any other form, so 2 at the end
        // means that both slots lead to the right dialog.
        shown += dynamic_cast<TFDirectories*>(f) != nullptr;
        return static_cast<int>(mrCancel);
    });
    ChooseDirectoryForEdit(edit);
    TKaString text;
    ChooseDirectoryForString(&text);
    EXPECT_EQ(shown, 2);
}
