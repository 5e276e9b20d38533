// Auto-save: targets, recovery names, the worker's hand-over and failures.
#include <fstream>
#include <regex>

#include "ShellFixture.h"
#include "model/ReviewTypes.h"
#include "platform/win/FileSystem.h"
#include "shell/RecoveryCopies.h"

using shelltest::Native;
using shelltest::ShellFixture;

namespace {

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AutoSaveTest : public ShellFixture {
protected:
    // A review registered as an open document (without a window); named ones
    // are written to their file first.
    TKaReview* AddReview(const char* name, const char* note, const TKaString& dir = TKaString())
    {
        auto* r = new TKaReview(GetReviewTypeVyhlaska640());
        r->GetReviewData()->SetString("Datum započtení", note);
        if (name)
            r->WriteToFile((dir.IsEmpty() ? folder->Path() : dir) + name);
        KalixBasedApplication->InsertDocWnd(nullptr, r);
        return r;
    }
    std::string RecoveryDir() const { return Native(TKaString(KalixBasedApplication->GetRecoveryDir().c_str())); }
    std::vector<std::string> RecoveryFiles() const
    {
        std::vector<std::string> out;
        // (Not the run's lock file, ".XXXXXXXXXXXXXXXX.lock".)
        for (auto& e : std::filesystem::directory_iterator(RecoveryDir()))
            if (e.path().filename().string()[0] != '.')
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    void Run()
    {
        RunAutoSave(main);
        WaitForAutoSave();
    }
};

}  // namespace

TEST_F(AutoSaveTest, WithAutoSaveOnNamedDocumentsGoToTheirOwnFiles)
{
    TKaReview* named = AddReview("dum.pos", "1.1.2001");
    TKaReview* unnamed = AddReview(nullptr, "2.2.2002");
    TKaReview* backup = AddReview("zaloha.pos", "3.3.2003");
    backup->ReadOnly = true;
    const std::string namedFile = Native(named->FileName);
    const std::string backupBefore = bytesOf(Native(backup->FileName));
    named->GetReviewData()->SetString("Datum započtení", "9.9.2009");
    named->Saved = false;  // (as an edit's hook marks it)
    Run();
    EXPECT_NE(bytesOf(namedFile).find("9.9.2009"), std::string::npos);
    // The lock is the document's again, on the new file.
    ASSERT_TRUE(named->LockStream);
    EXPECT_FALSE(named->ReadOnly);
    EXPECT_EQ(bytesOf(Native(backup->FileName)), backupBefore);
    auto files = RecoveryFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex("Nepojmenovan\xC3\xBD\\[[0-9A-F]{8}\\]\\{[0-9A-F]{16}\\}\\.pos"))) << files[0];
    // The same name at the next run; its content follows the document.
    unnamed->GetReviewData()->SetString("Datum započtení", "7.7.2007");
    Run();
    EXPECT_EQ(RecoveryFiles(), files);
    EXPECT_NE(bytesOf(RecoveryDir() + "/" + files[0]).find("7.7.2007"), std::string::npos);
    EXPECT_FALSE(AutoSaveBusy);
    // A save after auto-save keeps working with the lock.
    named->GetReviewData()->SetString("Datum započtení", "8.8.2008");
    EXPECT_TRUE(TFMainWindow::SaveDocument(named));
    EXPECT_NE(bytesOf(namedFile).find("8.8.2008"), std::string::npos);
    EXPECT_TRUE(named->LockStream);
}

TEST_F(AutoSaveTest, WithAutoSaveOffEveryDocumentGetsARecoveryFile)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    TKaReview* a = AddReview("posudek.pos", "1.1.2001");
    std::filesystem::create_directories(Native(folder->Path() + "jinde"));
    TKaReview* b = AddReview("posudek.pos", "2.2.2002", folder->Path() + "jinde/");
    AddReview(nullptr, "3.3.2003");
    AddReview(nullptr, "4.4.2004");
    const std::string own = bytesOf(Native(a->FileName));
    a->GetReviewData()->SetString("Datum započtení", "9.9.2009");
    b->GetReviewData()->SetString("Datum započtení", "8.8.2008");
    a->Saved = b->Saved = false;  // (as an edit's hook marks them)
    // A stale copy this run wrote for a document closed since goes, once the
    // new ones are there.
    const TKaString mark = RecoveryMark(TKaString(KalixBasedApplication->GetRecoveryDir().c_str()));
    ASSERT_EQ(mark.Length(), 18u);
    std::ofstream(RecoveryDir() + "/stary[00000000]" + mark.c_str() + ".pos") << "x";
    Run();
    EXPECT_EQ(bytesOf(Native(a->FileName)), own);
    auto files = RecoveryFiles();
    ASSERT_EQ(files.size(), 4u) << files.size();
    int named = 0, unnamed = 0;
    for (const std::string& f : files) {
        named += std::regex_match(f, std::regex("posudek\\[[0-9A-F]{8}-[0-9A-F]{8}(-B[0-9A-F]{1,16})?\\]\\{[0-9A-F]{16}\\}\\.pos"));
        unnamed += std::regex_match(f, std::regex("Nepojmenovan\xC3\xBD\\[[0-9A-F]{8}\\]\\{[0-9A-F]{16}\\}\\.pos"));
    }
    EXPECT_EQ(named, 2);  // two "posudek.pos" from two folders do not collide
    EXPECT_EQ(unnamed, 2);
    // The recovery file brings the work back.
    const TKaString recovery = RecoveryFileName(a, TKaString(KalixBasedApplication->GetRecoveryDir().c_str()) + "/");
    (void)b;
    TKaDocument* back = OpenRecoveredDocument(recovery);
    ASSERT_NE(back, nullptr);
    auto* review = dynamic_cast<TKaReview*>(back);
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->FileName, a->FileName);
    EXPECT_FALSE(review->IsFileNameConfirmed());
    EXPECT_EQ(std::string(review->GetReviewData()->GetString("Datum započtení").c_str()), "9.9.2009");
}

// An estimate opened and only looked at: its file holds it as it is, so
// auto-save makes no recovery copy of it ("Auto save" off) and does not
// write its file again ("Auto save" on: the same file, no backup made).
// Once it is edited, auto-save keeps the edit as before.
TEST_F(AutoSaveTest, AnEstimateOnlyLookedAtIsNeitherCopiedNorWrittenAgain)
{
    for (const bool autoSave : {false, true}) {
        SCOPED_TRACE(autoSave ? "auto save on" : "auto save off");
        ShellMemoryOptions().SetBool("Program", "Auto save", autoSave);
        const std::string stem = autoSave ? "prohlizeny2" : "prohlizeny1";
        const TKaString file = folder->File((stem + ".pos").c_str());
        {
            TKaReview review(GetReviewTypeVyhlaska640());
            review.WriteToFile(file);
            review.CloseStream();
        }
        const platform::FileInfo before = platform::Examine(Native(file));
        KalixBasedApplication->OpenDocument(file);
        VclTest::ProcessMessages();
        auto* doc = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        Run();
        EXPECT_TRUE(RecoveryFiles().empty());
        const platform::FileInfo after = platform::Examine(Native(file));
        EXPECT_EQ(after.inode, before.inode);
        EXPECT_EQ(after.modifiedNs, before.modifiedNs);
        EXPECT_FALSE(std::filesystem::exists(Native(folder->File((stem + ".bak").c_str()))));

        // Edited, as a page's field edits it.
        doc->ReviewData.SetString("Číslo odhadu", "EDIT-AFTER-LOOKING");
        Globals->OnControlDataChanged(main);
        Run();
        if (autoSave) {
            EXPECT_NE(bytesOf(Native(file)).find("EDIT-AFTER-LOOKING"), std::string::npos);
            EXPECT_TRUE(RecoveryFiles().empty());
        } else {
            ASSERT_EQ(RecoveryFiles().size(), 1u);
            EXPECT_NE(bytesOf(RecoveryDir() + "/" + RecoveryFiles()[0]).find("EDIT-AFTER-LOOKING"), std::string::npos);
        }
        doc->Saved = true;
        VclTest::CloseWindow(doc->Window);
        VclTest::ProcessMessages();
        Run();
    }
}

TEST_F(AutoSaveTest, ARunWhileBusyDoesNothing)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    AddReview(nullptr, "1.1.2001");
    AutoSaveBusy = true;
    RunAutoSave(main);
    EXPECT_TRUE(RecoveryFiles().empty());
    AutoSaveBusy = false;
    Run();
    EXPECT_EQ(RecoveryFiles().size(), 1u);
    EXPECT_NE(ShellOptions().GetDword("Program", "Last Save Time"), 0xFFFFFFFFu);
}

TEST_F(AutoSaveTest, ClosingADocumentWhileTheWorkerWritesTouchesNothingFreed)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    for (int i = 0; i < 5; ++i) {
        TKaReview* r = AddReview(("d" + std::to_string(i) + ".pos").c_str(), "1.1.2001");
        r->GetReviewData()->SetString("Datum započtení", "5.5.2005");
        r->Saved = false;  // (as an edit's hook marks it)
    }
    RunAutoSave(main);
    // Closed at once, while the worker may still write.
    while (KalixBasedApplication->GetDocumentCount() > 0)
        KalixBasedApplication->DeleteDocWnd(KalixBasedApplication->GetDocument(0)->Window);
    WaitForAutoSave();
    EXPECT_FALSE(AutoSaveBusy);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(bytesOf(Native(folder->File(("d" + std::to_string(i) + ".pos").c_str()))).find("5.5.2005"),
                  std::string::npos);
}

TEST_F(AutoSaveTest, AFailedWriteIsReportedOnceAndAutoSaveGoesOn)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    AddReview(nullptr, "1.1.2001");
    const std::string dir = RecoveryDir();
    std::filesystem::remove_all(dir);
    Run();
    EXPECT_FALSE(AutoSaveBusy);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_FALSE(AutoSaveLastFailure().IsEmpty());
    Run();
    EXPECT_EQ(boxes.boxes.size(), 1u);  // not again
    // Once the folder is back the next run writes.
    std::filesystem::create_directories(dir);
    Run();
    EXPECT_EQ(RecoveryFiles().size(), 1u);
    EXPECT_TRUE(AutoSaveLastFailure().IsEmpty());
}

TEST(AutoSaveWaitWindow, ShownOnlyAfterASlowRunInTheForeground)
{
    EXPECT_TRUE(AutoSaveShowsWaitWindow(true, 501, false));
    EXPECT_FALSE(AutoSaveShowsWaitWindow(true, 500, false));
    EXPECT_FALSE(AutoSaveShowsWaitWindow(false, 900, false));
    EXPECT_FALSE(AutoSaveShowsWaitWindow(true, 900, true));
    EXPECT_FALSE(AutoSaveShowsWaitWindow(true, 0xFFFFFFFFu, false));
}
