// The recovery pass of the start-up: documents a crashed run left in the
// recovery folder come back in their windows, marked, without a lock.
#include "ShellFixture.h"

#include "model/ReviewTypes.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"

namespace {

using shelltest::ShellFixture;

class StartupRecovery : public ShellFixture {};

// Writes two recovery files and one stray file, runs the pass and expects just two more documents,
// each with a window, a marked caption and no lock stream.
TEST_F(StartupRecovery, RecoveryFilesReopenTheirDocuments)
{
    RegisterReviewTypes();
    const TKaString recovery(KalixBasedApplication->GetRecoveryDir());
    ASSERT_FALSE(recovery.IsEmpty());
    TKaString dir = recovery;
    AddBackslash(dir);
    for (const char* name : {"a.pos", "b.pos"}) {
        TKaReview review(GetReviewTypeVyhlaska640());
        // The review carries the path of its original in the test folder, while its bytes go to
        // the recovery folder: a.pos is written as a.pos.rec.
        review.FileName = folder->File(name);
        review.WriteToFileWH(dir + name + ".rec");
    }
    // Something that is no recovery file opens nothing and says nothing.
    std::string junk = shelltest::Native(dir + "junk.txt");
    FILE* f = fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("not a document", f);
    fclose(f);

    // Counted beforehand, so the check measures only what the pass adds.
    const int before = DocumentCount();
    RecoverDocuments();
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), before + 2);
    EXPECT_TRUE(boxes.boxes.empty());
    int marked = 0;
    for (TKaDocument* doc : KalixBasedApplication->GetDocuments()) {
        EXPECT_EQ(doc->LockStream, nullptr);
        ASSERT_NE(doc->Window, nullptr);
        const std::string caption = KaGetWindowCaption(doc->Window).c_str();
        const std::string mark = " (obnovený)";  // apart from the name
        // The length is tested first because the subtraction is unsigned: with a caption shorter
        // than the mark it would wrap round and compare would throw.
        if (caption.size() >= mark.size() && caption.compare(caption.size() - mark.size(), mark.size(), mark) == 0)
            ++marked;
    }
    EXPECT_EQ(marked, 2);
    // The recovery files stay until the shut-down.
    EXPECT_TRUE(FileExist(dir + "a.pos.rec"));
    shelltest::Screenshot(main, "startup_recovered_documents");
}

TEST_F(StartupRecovery, MissingFolderIsCreatedPrivate)
{
    const TKaString recovery(KalixBasedApplication->GetRecoveryDir());
    RemoveFullDir(recovery);
    std::string native = shelltest::Native(recovery);
    // The result is not looked at: if the folder has already gone with its content, there is
    // nothing left to remove.
    rmdir(native.c_str());
    RecoverDocuments();
    struct stat st;
    ASSERT_EQ(stat(native.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask covers the rights of group and others: mode 0700 gives 0, while 0750 would give 050
    // and fail.
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace

namespace {

// Calls the handler directly with the texts a second start would hand over: an empty one, a quoted
// path, a plain path and a path without a file.
class OpenMessage : public shelltest::ShellFixture {};

TEST_F(OpenMessage, EmptyHandOverRestoresTheWindow)
{
    // Minimised first, and the messages processed, so that the normal state checked below can only
    // come from the handler.
    main->SetWindowState(wsMinimized);
    VclTest::ProcessMessages();
    OpenMessageHandler(TKaString(""));
    VclTest::ProcessMessages();
    EXPECT_EQ(main->WindowState(), wsNormal);
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OpenMessage, QuotedPathOpensTheDocumentOnce)
{
    RegisterReviewTypes();
    const TKaString path = folder->File("predany dokument.pos");
    {
        // The document is written as plain stream bytes and the file closed before the handler is
        // called, so the whole content is there to be read.
        TKaReview review(GetReviewTypeVyhlaska640());
        TMemoryStream ms;
        review.Write(&ms);
        FILE* f = fopen(shelltest::Native(path).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(ms.Memory(), 1, static_cast<size_t>(ms.Size()), f);
        fclose(f);
    }
    // The quotes belong to the handed-over text and not to the name; they also keep the space in
    // the path together. The document's FileName must come out without them.
    OpenMessageHandler(TKaString("\"") + path + "\"");
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 1);
    EXPECT_STREQ(KalixBasedApplication->GetDocument(0)->FileName.c_str(), path.c_str());
    // The same path again only brings its window forward.
    OpenMessageHandler(path);
    VclTest::ProcessMessages();
    EXPECT_EQ(DocumentCount(), 1);
    // A path that is not there: one warning, no window.
    TRecordingMessageBoxUI recorded;
    // From here on boxes go to this recorder, so the count below holds the missing file's warning
    // alone.
    TScopedMessageBoxUI scope(&recorded);
    OpenMessageHandler(folder->File("chybi.pos"));
    VclTest::ProcessMessages();
    EXPECT_EQ(DocumentCount(), 1);
    ASSERT_EQ(recorded.Boxes.size(), 1u);
    // Pos counts from 1 and gives 0 when the text is not found.
    EXPECT_NE(recorded.Boxes[0].Text.Pos("neexistuje"), 0);
}

}  // namespace
