// Recovery copies belong to the run of the program that wrote them: a run
// leaves the copies of another run of the user alone, a start reopens only
// the copies of runs that have ended, a saved document's copy goes, and a
// reopened estimate may be dropped when its window closes.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "ShellFixture.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/win/InstanceLock.h"
#include "shell/FPosudek.h"
#include "shell/Startup.h"

using shelltest::Native;
using shelltest::ShellFixture;

namespace {

std::string readFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class RecoveryOwnersTest : public ShellFixture {
protected:
    void SetUp() override
    {
        SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
        ShellFixture::SetUp();
        RegisterReviewTypes();
        // A folder of its own for each test: the start's take-over is once
        // per run of the program.
        static int n = 0;
        dir = folder->Path() + ("Recovery" + std::to_string(++n) + "/").c_str();
        KalixBasedApplication->SetRecoveryDir(AnsiString(dir.c_str()));
        std::filesystem::create_directories(Native(dir));
        ::chmod(Native(dir).c_str(), 0700);
    }
    // A recovery copy of an estimate with the text in its number.
    void WriteCopy(const char* name, const char* number, const char* file = nullptr)
    {
        TKaReview review(GetReviewTypeVyhlaska640());
        review.ReviewData.SetString("Číslo odhadu", number);
        if (file)
            review.FileName = folder->File(file);
        review.WriteToFileWH(dir + name);
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(Native(dir)))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    int CopiesWith(const std::string& text) const
    {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(Native(dir)))
            n += readFileBytes(e.path()).find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> OpenNumbers() const
    {
        std::vector<std::string> out;
        for (TKaDocument* d : KalixBasedApplication->GetDocuments())
            if (auto* r = dynamic_cast<TKaReview*>(d))
                out.push_back(r->ReviewData.GetString("Číslo odhadu").c_str());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Another run of the user, alive: its lock file held.
    void LiveRun(platform::HeldLock& lock, const char* mark)
    {
        ASSERT_EQ(lock.Create(Native(dir) + "." + mark + ".lock"), 0);
    }

    TKaString dir;
};

TEST_F(RecoveryOwnersTest, AStartReopensOnlyTheCopiesOfRunsThatHaveEnded)
{
    platform::HeldLock live;
    LiveRun(live, "2222222222222222");
    WriteCopy("Nepojmenovaný[00000001]{2222222222222222}.pos", "LIVE");
    // An ended run's copy (its lock file left, not held), one whose lock
    // file is gone, and one of an earlier version without a mark.
    WriteCopy("Nepojmenovaný[00000001]{3333333333333333}.pos", "ENDED-LOCK");
    std::ofstream(Native(dir) + ".3333333333333333.lock");
    WriteCopy("dum[0A0B0C0D]{4444444444444444}.pos", "ENDED-NOLOCK", "dum.pos");
    WriteCopy("chata[01020304].pos", "EARLIER", "chata.pos");

    RecoverDocuments();
    VclTest::ProcessMessages();

    EXPECT_EQ(OpenNumbers(), (std::vector<std::string>{"EARLIER", "ENDED-LOCK", "ENDED-NOLOCK"}));
    EXPECT_TRUE(boxes.boxes.empty());
    // The live run's copy and lock stay as they were.
    EXPECT_EQ(CopiesWith("LIVE"), 1);
    EXPECT_TRUE(std::filesystem::exists(Native(dir) + ".2222222222222222.lock"));
}

TEST_F(RecoveryOwnersTest, AnAutoSaveRunLeavesAnotherRunsCopiesAlone)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    platform::HeldLock live;
    LiveRun(live, "2222222222222222");
    WriteCopy("Nepojmenovaný[00000001]{2222222222222222}.pos", "LIVE");
    WriteCopy("dum[0A0B0C0D]{2222222222222222}.pos", "LIVE-NAMED", "dum.pos");
    // This run's own estimate.
    main->BNewQZ->Click();
    auto* own = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    ASSERT_NE(own, nullptr);
    own->ReviewData.SetString("Číslo odhadu", "OWN");
    Globals->OnControlDataChanged(main);

    RunAutoSave(main);
    WaitForAutoSave();

    EXPECT_EQ(CopiesWith("LIVE"), 2);
    EXPECT_EQ(CopiesWith("OWN"), 1);
    // Closed, its copy goes at the next run; the other run's stay.
    own->Saved = true;
    VclTest::CloseWindow(own->Window);
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 0);
    RunAutoSave(main);
    WaitForAutoSave();
    EXPECT_EQ(CopiesWith("OWN"), 0);
    EXPECT_EQ(CopiesWith("LIVE"), 2);
}

TEST_F(RecoveryOwnersTest, ATerminationLeavesAnotherRunsCopiesAlone)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    platform::HeldLock live;
    LiveRun(live, "2222222222222222");
    WriteCopy("Nepojmenovaný[00000001]{2222222222222222}.pos", "LIVE");
    WriteCopy("Nepojmenovaný[00000007].pos", "EARLIER");
    RecoverDocuments();
    VclTest::ProcessMessages();
    ASSERT_EQ(OpenNumbers(), (std::vector<std::string>{"EARLIER"}));
    main->BNewQZ->Click();
    auto* own = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    ASSERT_NE(own, nullptr);
    own->ReviewData.SetString("Číslo odhadu", "OWN");
    Globals->OnControlDataChanged(main);

    EXPECT_TRUE(SaveWorkForTermination());

    EXPECT_EQ(CopiesWith("LIVE"), 1);
    EXPECT_EQ(CopiesWith("OWN"), 1);
    // The reopened estimate has its new copy; the one it came from is gone.
    EXPECT_EQ(CopiesWith("EARLIER"), 1);
    EXPECT_FALSE(std::filesystem::exists(Native(dir) + "Nepojmenovan\xC3\xBD[00000007].pos"));
}

// A copy reopened at the start, then the estimate saved by hand: the copy
// is gone at once (and this run's own copy of it, when an auto-save run has
// written one), so a run killed later brings no older state back.
TEST_F(RecoveryOwnersTest, SavingAReopenedEstimateRemovesItsCopies)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    const struct {
        const char* name;
        const char* mark;
        bool autoSaveRun;  // an auto-save run between the start and the save
    } cases[] = {
        {"saved before any auto-save run", "3333333333333333", false},
        {"saved after an auto-save run", "5555555555555555", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCopy((std::string("dum[0A0B0C0D]{") + c.mark + "}.pos").c_str(), "KEPT-BY-TERMINATION", "dum.pos");
        RecoverDocuments();
        VclTest::ProcessMessages();
        ASSERT_EQ(DocumentCount(), 1);
        TKaDocument* doc = KalixBasedApplication->GetActiveDocument();
        if (c.autoSaveRun) {
            RunAutoSave(main);
            WaitForAutoSave();
        }
        ASSERT_EQ(CopiesWith("KEPT-BY-TERMINATION"), 1);

        // Saved by hand: its name is chosen in the dialog.
        AnswerFileDialog(folder->File("dum.pos"));
        main->BSave->Click();
        VclTest::ProcessMessages();
        ASSERT_TRUE(doc->Saved);
        ASSERT_TRUE(FileExist(folder->File("dum.pos")));

        EXPECT_EQ(CopiesWith("KEPT-BY-TERMINATION"), 0);
        for (const std::string& f : Files())
            EXPECT_EQ(f[0], '.') << f;
        VclTest::CloseWindow(doc->Window);
        VclTest::ProcessMessages();
        ASSERT_EQ(DocumentCount(), 0);
        std::filesystem::remove(Native(folder->File("dum.pos")));
        std::filesystem::remove(Native(folder->File("dum.bak")));
    }
}

// A reopened estimate with auto-save on: its close box asks, and the valuer
// may save it, drop it, or keep the window.
TEST_F(RecoveryOwnersTest, AReopenedEstimateMayBeDroppedWhenItsWindowCloses)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    const struct {
        const char* name;
        int answer;
        bool dialog;
        bool closes;
    } cases[] = {
        {"Ano", KaBox::IdYes, true, true},
        {"Ne", KaBox::IdNo, false, true},
        {"Storno", KaBox::IdCancel, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = "dum" + std::to_string(++n) + ".pos";
        WriteCopy(("dum" + std::to_string(n) + "[0A0B0C0D].pos").c_str(), "RECOVERED", file.c_str());
        RecoverDocumentFile(dir + ("dum" + std::to_string(n) + "[0A0B0C0D].pos").c_str());
        VclTest::ProcessMessages();
        ASSERT_EQ(DocumentCount(), 1);
        TKaDocument* doc = KalixBasedApplication->GetActiveDocument();
        ASSERT_FALSE(doc->Saved);
        int dialogs = 0;
        const TKaString target = folder->File(("ulozeny" + std::to_string(n) + ".pos").c_str());
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [&](TOpenDialog* d) {
            ++dialogs;
            d->FileName = AnsiString(target.c_str());
            d->FilterIndex = 1;
            return true;
        });
        boxes.boxes.clear();
        boxes.answers.clear();
        boxes.answers.push_back(c.answer);
        VclTest::CloseWindow(doc->Window);
        VclTest::ProcessMessages();

        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()), "Odhad " + file + "\r\nnení uložen, chcete jej uložit.\r\n");
        EXPECT_EQ(boxes.boxes[0].Flags, unsigned(KaBox::YesNoCancel | KaBox::IconQuestion));
        EXPECT_EQ(dialogs, c.dialog ? 1 : 0);
        EXPECT_EQ(FileExist(target), c.dialog);
        EXPECT_EQ(DocumentCount(), c.closes ? 0 : 1);
        if (!c.closes) {
            doc->Saved = true;
            VclTest::CloseWindow(doc->Window);
            VclTest::ProcessMessages();
            ASSERT_EQ(DocumentCount(), 0);
        }
    }
}

}  // namespace
