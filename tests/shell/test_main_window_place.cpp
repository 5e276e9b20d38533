// The main window names the active estimate's file in its title (two
// estimates are told apart on the task bar), and it opens where, as large
// and as maximised as the last run left it.
#include <filesystem>

#include "ShellFixture.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/MDI.h"
#include "shell/FPosudek.h"
#include "shell/Options.h"
#include "shell/OptionsShellAccess.h"
#include "shell/Startup.h"
#include "support/ScopedEnv.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using shelltest::ShellFixture;
using vestora_test::Raw;

namespace {

class MainWindowPlaceTest : public ShellFixture {
protected:
    TKaDocument* OpenFile(const TKaString& path)
    {
        AnswerFileDialog(path, 1);
        main->BOpen->Click();
        VclTest::ProcessMessages();
        return KalixBasedApplication->GetActiveDocument();
    }
    // A new main window, as the next start makes it before its options are
    // read: maximised.
    void NewMainWindow()
    {
        main = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        mainForm = vestora_test::ScopedMainForm(main);
        main->Timer->SetEnabled(false);
        main->InstallConfigHooks();
    }
    // "Konec" (the options written at the end) and the program started
    // again: its main window shown where its options put it.
    void Restart()
    {
        CloseMainWindow();
        SaveOptions();
        FreeOptions();
        LoadOptions();
        NewMainWindow();
        main->TakePlaceFromOptions();
        VclTest::ShowAndActivate(main);
    }
    void CloseMainWindow()
    {
        TCloseAction a = caFree;
        main->FormClose(main, a);
        VclTest::ProcessMessages();
        delete main;
        main = nullptr;
        mainForm.Restore();
        VclTest::ProcessMessages();
    }
};

}  // namespace

TEST_F(MainWindowPlaceTest, TheTitleNamesTheActiveEstimatesFile)
{
    const std::string program = "Vestora QZ, verze 1.5.76";
    EXPECT_EQ(Raw(main->Caption()), program);
    TKaDocument* a = OpenFile(WriteReviewFile("Novákovi.pos"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Raw(main->Caption()), "Novákovi.pos - " + program);
    TKaDocument* b = OpenFile(WriteReviewFile("Dvořákovi.pos"));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    EXPECT_EQ(Raw(main->Caption()), "Dvořákovi.pos - " + program);
    // The other estimate's window brought to the front.
    main->MDIClient->ActivateChild(a->Window);
    VclTest::ProcessMessages();
    EXPECT_EQ(Raw(main->Caption()), "Novákovi.pos - " + program);
    // Saved under another name: the title follows.
    AnswerFileDialog(folder->File("Novákovi 2.pos"), 1);
    main->BSaveAs->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(Raw(main->Caption()), "Novákovi 2.pos - " + program);
    // The last window closed: the program alone.
    for (TKaDocument* d : KalixBasedApplication->GetDocuments())
        d->Saved = true;
    while (KalixBasedApplication->GetDocumentCount() > 0) {
        KalixBasedApplication->GetDocuments().front()->Window->CloseForm();
        VclTest::ProcessMessages();
    }
    EXPECT_EQ(Raw(main->Caption()), program);
}

TEST_F(MainWindowPlaceTest, PlaceSizeAndMaximisedStateAreKeptFromOneRunToTheNext)
{
    // The options as the program keeps them, in a data folder of the test.
    vestora_test::ScopedEnv data("XDG_DATA_HOME", Raw(folder->Path()) + "data");
    std::filesystem::create_directories(Raw(folder->Path()) + "data");
    vestora_test::ScopedHook store(SetShellOptions, &OptionsStoreShellOptions());
    CreateProgramDataDir();
    FreeOptions();
    LoadOptions();

    // The first run opens maximised (nothing kept yet) and is restored to
    // a place and size of the valuer's.
    CloseMainWindow();
    NewMainWindow();
    main->TakePlaceFromOptions();
    VclTest::ShowAndActivate(main);
    EXPECT_EQ(main->WindowState(), wsMaximized);
    main->SetWindowState(wsNormal);
    main->SetBounds(60, 40, 900, 600);
    VclTest::ProcessMessages();
    ASSERT_EQ(main->WindowState(), wsNormal);

    // The next run: where it was left, not maximised.
    Restart();
    EXPECT_EQ(main->WindowState(), wsNormal);
    EXPECT_EQ(main->Left(), 60);
    EXPECT_EQ(main->Top(), 40);
    EXPECT_EQ(main->Width(), 900);
    EXPECT_EQ(main->Height(), 600);
    // Maximised at the end: maximised at the next start, and restored to
    // the place it had before.
    main->SetWindowState(wsMaximized);
    VclTest::ProcessMessages();
    ASSERT_EQ(main->WindowState(), wsMaximized);
    Restart();
    EXPECT_EQ(main->WindowState(), wsMaximized);
    const TRect restored = main->RestoredBounds();
    EXPECT_EQ(restored.left, 60);
    EXPECT_EQ(restored.top, 40);
    EXPECT_EQ(restored.Width(), 900);
    EXPECT_EQ(restored.Height(), 600);
    FreeOptions();
}
