// An estimate opened read-only (a backup, a file another program holds) and
// then edited: closing its window or the program asks, and offers
// "Uložit jako"; its caption says it is read-only.
#include <filesystem>

#include "ShellFixture.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/MDI.h"
#include "shell/FPosudek.h"

using shelltest::Native;
using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// Tests what happens when a read-only estimate is closed or saved under another name. Each test
// writes an estimate, copies it to dum.bak and opens that through the open dialog. The main test
// then reports an edit, queues answers for the message boxes, and closes the window or asks the
// program to close. It checks the recorded boxes, the number of save dialogs, the files on disk
// and the count of open documents. Rounds share one backup and one main window, so each must end
// with no document open.
class ReadOnlyCloseTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // The estimates read the program's lexicon (another test may have
        // pointed elsewhere).
        SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
        ShellFixture::SetUp();
    }
    TKaDocument* Active() const { return KalixBasedApplication->GetActiveDocument(); }
};

// Compared as a whole, line ends included. It names the file without its folder, unlike the window
// caption.
const char* kQuestion =
    "Odhad dum.bak je otevřen pouze pro čtení a obsahuje neuložené změny.\r\n\r\n"
    "Chcete jej uložit pod jiným názvem (Uložit jako)?\r\n\r\n"
    "POZOR, pokud stisknete tlačítko Ne, budou provedené změny nenávratně ztraceny!\r\n";

TEST_F(ReadOnlyCloseTest, ChangedReadOnlyEstimateAsksOnClosingTheWindowOrTheProgram)
{
    const TKaString pos = WriteReviewFile("dum.pos");
    const TKaString bak = folder->File("dum.bak");
    std::filesystem::copy_file(Native(pos), Native(bak));
    // Taken once before the loop, so a write to the backup that changes its size shows up in
    // whichever round makes it.
    const auto bakSize = std::filesystem::file_size(Native(bak));

    enum Via { Window, Program };
    // Ano brings up the save dialog and then closes, Ne closes without saving, and Storno leaves
    // the estimate open. Auto-save does not change this, because a read-only estimate cannot be
    // written back to its own file.
    struct Case {
        const char* name;
        Via via;
        bool autoSave;
        int answer;
        bool saveAsDialog;  // the "Uložit jako" dialog comes up
        bool closes;        // the window (and with it the document) goes
    } cases[] = {
        {"window, Ano", Window, false, KaBox::IdYes, true, true},
        {"window, Ne", Window, false, KaBox::IdNo, false, true},
        {"window, Storno", Window, false, KaBox::IdCancel, false, false},
        {"window with auto-save, Ano", Window, true, KaBox::IdYes, true, true},
        {"program, Ano", Program, false, KaBox::IdYes, true, true},
        {"program, Ne", Program, false, KaBox::IdNo, false, true},
        {"program, Storno", Program, false, KaBox::IdCancel, false, false},
        {"program with auto-save, Ano", Program, true, KaBox::IdYes, true, true},
        {"program with auto-save, Ne", Program, true, KaBox::IdNo, false, true},
        {"program with auto-save, Storno", Program, true, KaBox::IdCancel, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellMemoryOptions().SetBool("Program", "Auto save", c.autoSave);
        // The backup is opened as the user opens it: row 4 of the open
        // dialog, read-only with its warning.
        AnswerFileDialog(bak, 4);
        main->BOpen->Click();
        ASSERT_EQ(DocumentCount(), 1);
        TKaDocument* doc = Active();
        ASSERT_TRUE(doc->ReadOnly);
        TFPosudek* window = dynamic_cast<TFPosudek*>(doc->Window);
        ASSERT_NE(window, nullptr);
        // (The folder part is shown relative to the program's: only the end is compared.)
        const std::string caption = window->Caption().c_str();
        const std::string end = "/dum.bak (pouze pro čtení)";
        // rfind with position 0 tests the beginning of the caption. The size is compared before
        // the subtraction, which would wrap around for a caption shorter than the ending.
        EXPECT_TRUE(caption.rfind("Posudek - ", 0) == 0 && caption.size() > end.size() &&
                    caption.compare(caption.size() - end.size(), end.size(), end) == 0)
            << caption;
        if (n == 0)
            Screenshot(main, "readonly_review_caption");
        // An edit.
        Globals->OnControlDataChanged(main);
        // The edit is just the notification, with no field altered. It must have cleared Saved, or
        // closing would have nothing to ask about.
        ASSERT_FALSE(doc->Saved);

        // A new name per round, kopie1.pos, kopie2.pos and so on, so a file saved earlier cannot
        // pass for this round's. The increment also limits the screenshot above to the first
        // round.
        const TKaString copy = folder->File(("kopie" + std::to_string(++n) + ".pos").c_str());
        int dialogs = 0;
        // The handler refers to copy and dialogs, which live for one round, so it must not be
        // called after the round ends.
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [&](TOpenDialog* d) {
            ++dialogs;
            d->FileName = AnsiString(copy.c_str());
            d->FilterIndex = 1;
            return true;
        });
        // Opening the backup gave a warning of its own. Clearing leaves just the boxes that
        // closing brings up.
        boxes.boxes.clear();
        boxes.answers.clear();
        if (c.via == Program && c.autoSave)
            boxes.answers.push_back(KaBox::IdYes);  // "Chcete opravdu zavřít aplikaci ..."
        // Answers are used in the order they were queued. For "program with auto-save, Ne" the
        // queue is Yes for closing the application, then No for the estimate.
        boxes.answers.push_back(c.answer);
        bool can = true;
        if (c.via == Window) {
            VclTest::CloseWindow(window);
            VclTest::ProcessMessages();
        } else {
            // Asks the main form whether it may close without closing it, so the next round can
            // use it again. Storno must turn can to false.
            main->FormCloseQuery(main, can);
            VclTest::ProcessMessages();
            EXPECT_EQ(can, c.closes);
        }
        // The question, as a warning with Yes, No and Cancel.
        const TKaRecordedBox* asked = nullptr;
        // Looks through all the boxes, since closing the program with auto-save on asks another
        // question as well.
        for (const TKaRecordedBox& b : boxes.boxes)
            if (std::string(b.Text.c_str()).find("pouze pro čtení a obsahuje") != std::string::npos)
                asked = &b;
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(std::string(asked->Text.c_str()), kQuestion);
        EXPECT_EQ(std::string(asked->Caption.c_str()), "Varování");
        EXPECT_EQ(asked->Flags, unsigned(KaBox::YesNoCancel | KaBox::IconWarning));

        EXPECT_EQ(dialogs, c.saveAsDialog ? 1 : 0);
        EXPECT_EQ(FileExist(copy), c.saveAsDialog);
        EXPECT_EQ(DocumentCount(), c.closes ? 0 : 1);
        // The backup itself is never written.
        EXPECT_EQ(std::filesystem::file_size(Native(bak)), bakSize);
        // After Storno the document is still open and changed. Marking it saved lets its window
        // close without a question, and the next round expects to start from none. Where the
        // window has closed, doc and window point to destroyed objects and must not be used.
        if (!c.closes) {
            EXPECT_FALSE(doc->Saved);
            doc->Saved = true;
            VclTest::CloseWindow(window);
            VclTest::ProcessMessages();
            ASSERT_EQ(DocumentCount(), 0);
        }
    }
}

TEST_F(ReadOnlyCloseTest, UnchangedReadOnlyEstimateClosesWithoutAQuestion)
{
    const TKaString pos = WriteReviewFile("dum.pos");
    const TKaString bak = folder->File("dum.bak");
    std::filesystem::copy_file(Native(pos), Native(bak));
    AnswerFileDialog(bak, 4);
    main->BOpen->Click();
    ASSERT_EQ(DocumentCount(), 1);
    // Drops the warning shown on opening, so the list stays empty only if closing asked nothing.
    boxes.boxes.clear();
    VclTest::CloseWindow(dynamic_cast<TFPosudek*>(Active()->Window));
    VclTest::ProcessMessages();
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ReadOnlyCloseTest, SavedUnderANewNameTheCaptionLosesTheMark)
{
    const TKaString pos = WriteReviewFile("dum.pos");
    const TKaString bak = folder->File("dum.bak");
    std::filesystem::copy_file(Native(pos), Native(bak));
    AnswerFileDialog(bak, 4);
    main->BOpen->Click();
    ASSERT_EQ(DocumentCount(), 1);
    const TKaString copy = folder->File("kopie.pos");
    AnswerFileDialog(copy, 1);
    main->BSaveAs->Click();
    // The window is taken from the active document after the save, and its caption is read only
    // then.
    auto* window = dynamic_cast<TFPosudek*>(Active()->Window);
    ASSERT_NE(window, nullptr);
    const std::string caption = window->Caption().c_str();
    const std::string end = "/kopie.pos";
    // The caption must end right after the new name, so a read-only mark left behind it would fail
    // here.
    EXPECT_TRUE(caption.size() > end.size() && caption.compare(caption.size() - end.size(), end.size(), end) == 0)
        << caption;
}

}  // namespace
