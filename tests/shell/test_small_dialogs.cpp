// The new-document dialog, the about box and the wait window.
#include "support/CaptionCheck.h"
#include <filesystem>

#include "shell/DirectoryDialog.h"
#include "shell/ToolCommands.h"
#include "tools/FDirectories.h"
#include "tools/ToolsInstall.h"
#include <fstream>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaListBox.h"
#include "ShellFixture.h"
#include "shell/FAbout.h"
#include "shell/FCreateFileDialog.h"
#include "shell/FDBPorovTrhMsg.h"
#include "support/ScopedHook.h"

using shelltest::Native;
using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// Drives the new-document dialog, the about box and the wait window from code, mostly by calling
// their button handlers directly. For the dialog, the fixture builds the form, puts a name in its
// field, runs the OK handler and then compares the modal result, the path left in result, the
// recorded message boxes and the files on disk. A test makes the dialog with NewDialog before it
// calls Confirm, and sets boxes.answers before the step that asks the question. The result string
// outlives a single confirmation, so a path from one attempt stays there until it is overwritten
// or cleared.
class DialogTest : public ShellFixture {
protected:
    // The fixture keeps ownership: the returned pointer is valid only until the next call or the
    // end of the test.
    TFCreateFileDialog* NewDialog()
    {
        dialog.reset(CreateComponent<TFCreateFileDialog>(static_cast<TComponent*>(nullptr)));
        // The dialog hands over the accepted path through this pointer, not through a return
        // value.
        dialog->ResultPath = &result;
        return dialog.get();
    }
    // Types a name and presses OK; answers the modal result.
    int Confirm(const char* name)
    {
        // Clears the outcome of an earlier attempt, so that a refused name cannot show the mrOk of
        // the name before it.
        dialog->SetModalResult(mrNone);
        dialog->KaStringEdit2->SetText(name);
        dialog->OKButtonClick(dialog->OKButton);
        return dialog->ModalResult();
    }
    std::unique_ptr<TFCreateFileDialog> dialog;
    AnsiString result;
};

}  // namespace

TEST_F(DialogTest, NewFileNames)
{
    NewDialog();
    EXPECT_EQ(TKaString(dialog->PathLabel->Caption().c_str()), folder->Path());
    EXPECT_EQ(dialog->KaStringEdit2->Text(), "");
    EXPECT_EQ(dialog->Extension, "pos");
    // Each kind gets its own extension: a text document is no estimate.
    struct Case {
        // The extension the dialog is set to, without its dot; typed is the entered name and file
        // the name expected in the folder.
        const char* kind;
        const char* typed;
        const char* file;
    } cases[] = {{"pos", "posudek", "posudek.pos"},  {"pos", "x.POS", "x.POS"},
                 {"pos", "x.pos.txt", "x.pos.txt.pos"}, {"pos", "x.rtf", "x.rtf.pos"},
                 {"rtf", "zprava", "zprava.rtf"},   {"rtf", "zprava.RTF", "zprava.RTF"},
                 {"rtf", "zprava.pos", "zprava.pos.rtf"}};
    // Only the last ending counts, whatever its case: with "pos", "x.POS" stays as typed, while
    // "x.pos.txt" ends in .txt and becomes "x.pos.txt.pos".
    for (const Case& c : cases) {
        result = "";
        dialog->Extension = c.kind;
        EXPECT_EQ(Confirm(c.typed), mrOk) << c.typed;
        EXPECT_EQ(TKaString(result.c_str()), folder->Path() + c.file) << c.kind << " " << c.typed;
    }
    // The last case left "rtf" here, which would turn the name below into "a.rtf".
    dialog->Extension = "pos";
    // A folder without a trailing separator gets one.
    TKaString bare = folder->Path();
    bare.Cut(bare.Length() - 1);
    dialog->PathLabel->SetCaption(bare.c_str());
    Confirm("a");
    EXPECT_EQ(TKaString(result.c_str()), folder->Path() + "a.pos");
    Screenshot(dialog.get(), "create_file_dialog");
}

// Enter in the name field confirms as "Ok" does; with no name the dialog
// stays and says why.
TEST_F(DialogTest, EnterInTheNameFieldConfirms)
{
    NewDialog();
    // Key presses go to the focused control, so the window has to be shown and active first.
    VclTest::ShowAndActivate(dialog.get());
    dialog->KaStringEdit2->SetFocus();
    VclTest::PressKey(VK_RETURN);
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    EXPECT_TRUE(boxes.Has("Musí být vyplněn název souboru."));
    dialog->KaStringEdit2->SetFocus();
    VclTest::TypeText("novy");
    VclTest::PressKey(VK_RETURN);
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_EQ(TKaString(result.c_str()), folder->Path() + "novy.pos");
}

TEST_F(DialogTest, EmptyNameAndForbiddenCharactersKeepTheDialogOpen)
{
    NewDialog();
    EXPECT_EQ(Confirm(""), mrNone);
    EXPECT_TRUE(boxes.Has("Musí být vyplněn název souboru."));
    // The answer must be in place beforehand, because the question comes up while the OK handler
    // runs.
    boxes.answers = {KaBox::IdNo};
    EXPECT_EQ(Confirm("a:b"), mrNone);
    EXPECT_TRUE(boxes.Has("Soubor zadaného jména obsahuje nepovolené znaky.\nMají se automaticky opravit?"));
    EXPECT_EQ(dialog->KaStringEdit2->Text(), "a:b");
    boxes.answers = {KaBox::IdYes};
    // Yes only corrects the text, ':' and '*' each becoming '-'. The dialog stays open, so the
    // corrected name needs a second confirmation.
    EXPECT_EQ(Confirm("a:b*c"), mrNone);
    EXPECT_EQ(dialog->KaStringEdit2->Text(), "a-b-c");
    EXPECT_TRUE(result.IsEmpty());
}

TEST_F(DialogTest, AnExistingFileIsEmptiedOnlyWhenTheUserAgrees)
{
    const std::string native = Native(folder->File("stary.pos"));
    // The temporary stream closes at the end of this statement, so the five bytes are on disk
    // before the dialog looks at the file.
    std::ofstream(native) << "obsah";
    NewDialog();
    boxes.answers = {KaBox::IdNo};
    EXPECT_EQ(Confirm("stary"), mrNone);
    EXPECT_EQ(std::filesystem::file_size(native), 5u);
    boxes.answers = {KaBox::IdYes};
    EXPECT_EQ(Confirm("stary"), mrOk);
    // The OK handler itself empties the file; it does not leave that to whoever opens the path
    // later.
    EXPECT_EQ(std::filesystem::file_size(native), 0u);
    EXPECT_TRUE(boxes.Has("Soubor zadaného jména již existuje.\nChcete ho opravdu přepsat?"));
}

TEST_F(DialogTest, RecentlyUsedFilesNumberedWithoutGaps)
{
    std::vector<TKaString> files;
    for (const char* n : {"d.pos", "c.pos", "b.pos", "a.pos"}) {
        files.push_back(folder->File(n));
        std::ofstream(Native(files.back())) << "x";
        KalixBasedApplication->AddMRUItem(files.back());
    }
    // Removed before the dialog is built, since the list is already filled when creation returns:
    // four files were registered, three are left to show.
    std::filesystem::remove(Native(folder->File("b.pos")));
    NewDialog();
    ASSERT_EQ(dialog->KaListBox1->GetCount(), 3);
    EXPECT_FALSE(dialog->KaListBox1->Enabled());
}

TEST_F(DialogTest, ChangingTheFolder)
{
    NewDialog();
    // "Výběr adresáře:" chooses the folder into the dialog's path.
    InstallDirectoryDialogs();
    const std::string target = std::string(folder->Path().c_str()) + "odhady";
    std::filesystem::create_directories(target);
    // Stands in for the modal loop: it runs inside the KaButton1Click call below, works the folder
    // dialog and returns its modal result.
    vestora_test::ScopedHook modalRunner(SetToolModalRunner, [&](TCustomForm* f) {
        auto* d = dynamic_cast<TFDirectories*>(f);
        if (!d)
            return static_cast<int>(mrCancel);
        std::string start(folder->Path().c_str());
        start.pop_back();  // the label's folder, without its separator
        EXPECT_EQ(std::string(d->Directory().c_str()), start);
        d->SetDirectory(TKaString(target.c_str()));
        d->KaButton1Click();
        return d->ModalResult();
    });
    dialog->KaButton1Click(dialog->KaButton1);
    EXPECT_EQ(dialog->PathLabel->Caption(), AnsiString(target.c_str()));
    // Swaps the runner for one that cancels; the label must then keep the folder chosen in the
    // first round.
    SetToolModalRunner([&](TCustomForm* f) {
        if (auto* d = dynamic_cast<TFDirectories*>(f))
            d->KaButton2Click();
        return static_cast<int>(mrCancel);
    });
    dialog->KaButton1Click(dialog->KaButton1);
    EXPECT_EQ(dialog->PathLabel->Caption(), AnsiString(target.c_str()));
    modalRunner.Restore();
    // Empties the shared set of dialogs that InstallDirectoryDialogs filled, so that later tests
    // do not inherit it.
    DirectoryDialogs() = {};
}

TEST_F(DialogTest, AboutBoxAndWaitWindow)
{
    std::unique_ptr<TFAbout> about(CreateComponent<TFAbout>(static_cast<TComponent*>(nullptr)));
    // The version is a literal here and has to change together with the one the box shows.
    EXPECT_EQ(about->Label4->Caption(), "1.5.76.0");
    EXPECT_EQ(about->Caption(), "O aplikaci Vestora");
    // The window is as wide as the right edge of the picture plus 3 pixels.
    EXPECT_EQ(about->ClientWidth(), about->Image2->Left() + about->Image2->Width() + 3);
    about->Show();
    Screenshot(about.get(), "about_box");
    // Every line whole, the web address too; nothing past the box.
    EXPECT_EQ(captiontest::CutCaptions(about.get()), "");
    bool web = false;
    for (int i = 0; i < about->ControlCount(); ++i) {
        TControl* c = about->Controls(i);
        // One pixel of overhang is tolerated at the right edge, none at the bottom.
        EXPECT_LE(c->Left() + c->Width(), about->ClientWidth() + 1) << i;
        EXPECT_LE(c->Top() + c->Height(), about->ClientHeight()) << i;
        if (auto* l = dynamic_cast<TKaLabel*>(c); l && std::string(l->Caption().c_str()).find("www.") != std::string::npos)
            web = true;
    }
    EXPECT_TRUE(web);
    std::unique_ptr<TFDBPorovTrhMsg> wait(CreateComponent<TFDBPorovTrhMsg>(static_cast<TComponent*>(nullptr)));
    EXPECT_FALSE(wait->Visible());
    wait->SetMessage("Probíhá automatické ukládání odhadu ...", "Upozornění programu Vestora");
    // Returns while the window is still open, unlike a modal call, so the checks below see it on
    // screen until FormStaticHide.
    wait->FormStaticShow();
    EXPECT_TRUE(wait->Visible());
    EXPECT_EQ(wait->Caption(), "Upozornění programu Vestora");
    Screenshot(wait.get(), "wait_window");
    wait->FormStaticHide();
    EXPECT_FALSE(wait->Visible());
}
