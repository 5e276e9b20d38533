// A valuation document without any window system: a 640/2004 review is
// created, saved, reopened (also read-only while another program instance
// holds it), snapshotted into a recovery file and restored from it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "Kalix/core/Kastream.h"
#include "ModelTestSupport.h"
#include "platform/win/Codepage.h"

using modeltest::BoxRecorder;
using modeltest::FakeShell;
using modeltest::NewReview640;
using modeltest::ReadFileBytes;
using modeltest::TempFolder;

namespace {

class ReviewDocument : public ::testing::Test {
protected:
    TempFolder dir;
    BoxRecorder boxes;
    FakeShell shell;
    TKaAppStatus status;

    TKaReview* OpenedReview(int index)
    {
        return dynamic_cast<TKaReview*>(status.GetDocument(index));
    }
};

// Holds the document's lock in another process until the returned function
// is called.
class OtherInstance {
public:
    explicit OtherInstance(const TKaString& path)
    {
        if (pipe(ready_) != 0 || pipe(done_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            int code = 1;
            try {
                TFileStream lock(AnsiString(path), TKaDocument::LockMode);
                code = 0;
                char c = 1;
                (void)!write(ready_[1], &c, 1);
                (void)!read(done_[0], &c, 1);
            } catch (...) {
                char c = 0;
                (void)!write(ready_[1], &c, 1);
            }
            _exit(code);
        }
        char c = 0;
        holding_ = read(ready_[0], &c, 1) == 1 && c == 1;
    }
    ~OtherInstance()
    {
        char c = 1;
        (void)!write(done_[1], &c, 1);
        int status = 0;
        if (pid_ > 0)
            waitpid(pid_, &status, 0);
        for (int fd : {ready_[0], ready_[1], done_[0], done_[1]})
            close(fd);
    }
    bool Holding() const { return holding_; }

private:
    int ready_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool holding_ = false;
};

TEST_F(ReviewDocument, CreateSaveReopenRecover)
{
    // A new valuation document with the defaults of its type.
    auto* review = NewReview640(3);
    ASSERT_EQ(review->GetReviewType(), TKaRegReviewHierarchy::FindReview("REV_VYHLASKA640"));
    EXPECT_EQ(review->ReviewData.GetDword("Metodika"), 138u);
    EXPECT_EQ(review->ReviewData.GetDword("Kód obce"), 110050u);
    EXPECT_TRUE(review->StaticData.GetBool("Is640"));
    review->ReviewData.SetString("Číslo odhadu", "7/2024");
    review->AddPart()->Data.SetString("Název", "Pozemek a dům");
    TKaForm* window = review->CreateWindow();
    ASSERT_NE(window, nullptr);
    status.InsertDocWnd(window, review);

    // Saved with backup and lock.
    const TKaString path = dir.File("Dům u lesa.pos");
    review->WriteToFile(path);
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.LastText();
    EXPECT_TRUE(review->Saved);
    EXPECT_TRUE(review->LockStream);
    review->ReviewData.SetString("Číslo odhadu", "8/2024");
    review->WriteToFile();
    EXPECT_TRUE(std::filesystem::exists(dir.Native("Dům u lesa.bak")));
    const std::string saved = ReadFileBytes(path);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[0], '\0');

    // Opening the same path again shows the open window.
    status.OpenDocument(path);
    EXPECT_EQ(status.GetDocumentCount(), 1);
    EXPECT_EQ(boxes.LastCaption(), "Upozornění");
    boxes.boxes.clear();

    // Closed and reopened.
    status.DeleteDocWnd(window);
    status.OpenDocument(path);
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.LastText();
    ASSERT_EQ(status.GetDocumentCount(), 1);
    TKaReview* reopened = OpenedReview(0);
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->ReadOnly);
    EXPECT_TRUE(reopened->LockStream);
    EXPECT_TRUE(reopened->Saved) << "a document just read holds what its file holds";
    EXPECT_STREQ(reopened->ReviewData.GetString("Číslo odhadu").c_str(), "8/2024");
    EXPECT_STREQ(reopened->GetPart(0)->Data.GetString("Název").c_str(), "Pozemek a dům");
    EXPECT_DOUBLE_EQ(SumAlternativePrices(reopened, nullptr), 6000.0);
    // A review outside the program folder is named by its whole path.
    EXPECT_STREQ(KaGetWindowCaption(reopened->Window).c_str(), (TKaString("Posudek - ") + path).c_str());
    EXPECT_STREQ(status.GetMRUList().front().c_str(), path.c_str());
    EXPECT_EQ(status.GetActiveDocument(), reopened);

    // A recovery snapshot of the modified document, restored as after a crash.
    status.SetRecoveryDir(AnsiString(dir.File("Recovery\\")));
    const TKaString recoveryDir = TKaString(status.GetRecoveryDir());
    ASSERT_FALSE(recoveryDir.IsEmpty());
    reopened->ReviewData.SetString("Číslo odhadu", "9/2024");
    reopened->GetAlternative(0)->GetObject(2)->GetMethod(0)->InputData.SetDouble("Cena", 10000.0);
    reopened->Saved = false;  // the edits, as the data-changed hook marks them
    const TKaString recoveryFile = recoveryDir + "Dům u lesa.pos";
    reopened->WriteToAutoSaveStreamWH(recoveryFile);
    reopened->FlushAutoSaveStream();
    EXPECT_FALSE(reopened->Saved);
    const std::string snapshot = ReadFileBytes(recoveryFile);
    EXPECT_EQ(snapshot.substr(0, 13), std::string("\x09\0\0\0TKaReview", 13));

    // The crash: the document is gone without a save.
    status.DeleteDocWnd(reopened->Window);
    TKaDocument* restored = OpenRecoveredDocument(recoveryFile);
    ASSERT_NE(restored, nullptr);
    auto* restoredReview = dynamic_cast<TKaReview*>(restored);
    ASSERT_NE(restoredReview, nullptr);
    EXPECT_STREQ(restoredReview->ReviewData.GetString("Číslo odhadu").c_str(), "9/2024");
    EXPECT_DOUBLE_EQ(SumAlternativePrices(restoredReview, nullptr), 13000.0);
    EXPECT_STREQ(restored->FileName.c_str(), path.c_str());
    EXPECT_FALSE(restored->LockStream);
    EXPECT_FALSE(restored->IsFileNameConfirmed());
    EXPECT_EQ(status.GetDocumentCount(), 1);
    // The file on disk is still the last saved one until the user saves.
    EXPECT_EQ(ReadFileBytes(path), saved);
    restored->WriteToFile(path);
    EXPECT_TRUE(restored->Saved);
    std::unique_ptr<TKaReview> check(new TKaReview());
    TMemoryStream s;
    s.LoadFromFile(AnsiString(path));
    s.SetPosition(0);
    check->Read(&s);
    EXPECT_STREQ(check->ReviewData.GetString("Číslo odhadu").c_str(), "9/2024");
    status.DeleteDocWnd(restored->Window);
}

TEST_F(ReviewDocument, OpensReadOnlyWhileAnotherInstanceHoldsTheFile)
{
    std::unique_ptr<TKaReview> review(NewReview640(2));
    const TKaString path = dir.File("drzeny.pos");
    review->WriteToFile(path);
    review->CloseStream();
    review.reset();

    OtherInstance other(path);
    ASSERT_TRUE(other.Holding());
    status.OpenDocument(path);
    ASSERT_EQ(status.GetDocumentCount(), 1);
    TKaReview* opened = OpenedReview(0);
    EXPECT_TRUE(opened->ReadOnly);
    EXPECT_FALSE(opened->LockStream);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()), "Soubor nelze otevřít pro zápis, bude otevřen pro čtení");
    EXPECT_EQ(opened->GetAlternative(0)->GetObjectCount(), 2);
    // Saved under a new name it is a writable document again.
    opened->WriteToFile(dir.File("kopie.pos"));
    EXPECT_FALSE(opened->ReadOnly);
    EXPECT_TRUE(opened->LockStream);
    status.DeleteDocWnd(opened->Window);
}

TEST_F(ReviewDocument, NewDocumentsTakeTheNewestDecreeAndTheLexiconFindsTheDecreeOfADate)
{
    std::unique_ptr<TKaReview> review(new TKaReview(GetReviewTypeVyhlaska640()));
    EXPECT_EQ(GetDecreeIndexOfReview(review.get()), 10);
    // 31 December 2004 and 1 January 2005; 18 and 19 July 2002.
    EXPECT_EQ(GetDecreeIndexForDate(38352.0), 9);
    EXPECT_EQ(GetDecreeIndexForDate(38353.0), 10);
    EXPECT_EQ(GetDecreeIndexForDate(37455.0), 6);
    EXPECT_EQ(GetDecreeIndexForDate(37456.0), 7);
    EXPECT_EQ(GetReviewTypeQuorvia()->Pages.size(), 15u);
}

}  // namespace
