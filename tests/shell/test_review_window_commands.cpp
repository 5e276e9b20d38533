// The review window and the main window's commands as the valuer meets
// them: the window's caption names the review's file by its whole path, "Odeslat
// na Vuvivir" is offered for the bank's estimate only, and "Editor zásobníku
// textů" opened over a maximised estimate comes up in front of it.
#include <QMdiSubWindow>

#include <string>

#include "ShellFixture.h"
#include "model/DecreeIndex.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/QtBridge.h"
#include "shell/FPosudek.h"
#include "shell/ZasobnikTextu.h"
#include "tools/FZasobnikEdit.h"
#include "tools/ToolsInstall.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;
using vestora_test::Utf8;

namespace {

class ReviewWindowCommands : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        RegisterReviewTypes();
        ShellMemoryOptions().SetBool("Program", "Required name", false);
    }
    void TearDown() override
    {
        delete WZasobnikEdit;
        ShellFixture::TearDown();
    }
    // A review of the type written into the folder (sub-folders made).
    TKaString WriteReview(TKaMReview* type, const std::string& relative)
    {
        const std::string path = std::string(folder->Path().c_str()) + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        TKaReview review(type);
        review.WriteToFile(TKaString(path.c_str()));
        review.CloseStream();
        return TKaString(path.c_str());
    }
    // "Otevřít" of the file: its review window, active.
    TFPosudek* Open(const TKaString& path)
    {
        AnswerFileDialog(path, 1);
        main->BOpen->Click();
        VclTest::ProcessMessages();
        return dynamic_cast<TFPosudek*>(KalixBasedApplication->GetActiveWindow());
    }
    // The menu "Výstup" opened with the window active: whether "Odeslat na
    // Vuvivir" is offered.
    bool VuvivirOffered(TFPosudek* window)
    {
        KalixBasedApplication->ChangeActiveWnd(window);
        window->BringToFront();
        VclTest::ProcessMessages();
        main->MenuBar1->OpenMenu(main->Vstup1);
        return main->ExportdoXML1->Visible && main->ExportdoXML1->Enabled;
    }
};

TEST_F(ReviewWindowCommands, TheCaptionNamesTheReviewByItsWholePath)
{
    const TKaString path = WriteReview(GetDecreeReviewType(10), "Documents/POSUDKY/Posudek640.pos");
    // The folder lies outside the program's: the caption shows it whole.
    ASSERT_EQ(std::string(path.c_str()).rfind(std::string(VESTORA_PROGRAM_DIR), 0), std::string::npos);
    TFPosudek* window = Open(path);
    ASSERT_NE(window, nullptr);
    const std::string expected = "Posudek - " + std::string(folder->Path().c_str()) + "Documents/POSUDKY/Posudek640.pos";
    ASSERT_EQ(expected.rfind("Posudek - /", 0), 0u);
    EXPECT_EQ(std::string(window->Caption().c_str()), expected);
    // The frame's title bar shows the same.
    QWidget* frame = MDIFrameOf(PeerWidget(window));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(), Utf8(TKaString(expected.c_str())));
    Screenshot(main, "review_caption_whole_path");
}

TEST_F(ReviewWindowCommands, OdeslatNaVuvivirIsOfferedForTheBanksEstimateOnly)
{
    // "Odeslat na Vuvivir" is wired by the bank's e-filing module; a handler
    // that counts its calls stands for it here.
    int filings = 0;
    main->InstallCommand(main->ExportdoXML1, nullptr, [&filings](TObject*) { ++filings; });
    TFPosudek* decree = Open(WriteReview(GetDecreeReviewType(10), "Posudek640.pos"));
    ASSERT_NE(decree, nullptr);
    TFPosudek* estimate = Open(WriteReview(GetReviewTypeQuorvia(), "odhad.pos"));
    ASSERT_NE(estimate, nullptr);
    ASSERT_NE(decree, estimate);
    struct Case {
        const char* active;
        TFPosudek* window;
        bool offered;
    } cases[] = {{"the decree review", decree, false},
                 {"the bank's estimate", estimate, true},
                 {"the decree review again", decree, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        EXPECT_EQ(VuvivirOffered(c.window), c.offered);
        // The other output commands serve both.
        EXPECT_TRUE(main->MPreview->Enabled && main->MRTF->Enabled);
    }
    // Its shortcut-less item, disabled, does nothing when the menu is used.
    VuvivirOffered(decree);
    EXPECT_EQ(filings, 0);
    VuvivirOffered(estimate);
    main->ExportdoXML1->Click();
    EXPECT_EQ(filings, 1);
}

TEST_F(ReviewWindowCommands, TheTextStoreEditorComesUpInFrontOfAMaximisedEstimate)
{
    InstallTools();
    TFPosudek* estimate = Open(WriteReview(GetReviewTypeQuorvia(), "odhad.pos"));
    ASSERT_NE(estimate, nullptr);
    QWidget* estimateFrame = MDIFrameOf(PeerWidget(estimate));
    ASSERT_NE(estimateFrame, nullptr);
    if (!estimateFrame->isMaximized())
        estimate->SetWindowState(wsMaximized);
    VclTest::ProcessMessages();
    ASSERT_TRUE(estimateFrame->isMaximized());
    ASSERT_EQ(main->MDIClient->TopChild(), estimate);

    main->MenuBar1->OpenMenu(main->Nstroje1);
    ASSERT_TRUE(main->Editorzsobnkutext1->Visible && main->Editorzsobnkutext1->Enabled);
    main->Editorzsobnkutext1->Click();
    VclTest::ProcessMessages();
    ASSERT_NE(WZasobnikEdit, nullptr);
    EXPECT_TRUE(WZasobnikEdit->Visible());
    EXPECT_EQ(main->MDIClient->TopChild(), WZasobnikEdit);
    EXPECT_EQ(main->MDIClient->ActiveChild(), WZasobnikEdit);
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), WZasobnikEdit);
    Screenshot(main, "text_store_editor_over_maximised_estimate");

    // Chosen again with the estimate in front: the open editor comes up.
    KalixBasedApplication->ChangeActiveWnd(estimate);
    estimate->BringToFront();
    VclTest::ProcessMessages();
    ASSERT_EQ(main->MDIClient->TopChild(), estimate);
    main->MenuBar1->OpenMenu(main->Nstroje1);
    main->Editorzsobnkutext1->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(main->MDIClient->TopChild(), WZasobnikEdit);
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), WZasobnikEdit);
}

}  // namespace
