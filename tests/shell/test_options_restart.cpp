// Tried as a new user would: the valuer opens "Nastavení", sets the page
// margins and his name, confirms with "Ok" and quits; the program started
// again (the real program, in a private data folder) keeps both, and the
// next report is laid out with the margins and signed with the name.
#include <filesystem>
#include <memory>

#include "DecreeReportSupport.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaSelection.h"
#include "platform/vcl/ComCtrls.h"
#include "Kalix/controls/KaStringEdit.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/win/UserChannels.h"
#include "support/ScopedEnv.h"
#include "model/ReviewView.h"
#include "shell/FOptions.h"
#include "shell/FStrankaOptionsFrame.h"
#include "shell/OptionPages.h"
#include "shell/ReportBuild.h"
#include "shell/Shutdown.h"
#include "shell/Startup.h"
#include "test_startup_harness.h"
#include "support/ScopedHook.h"

using decreereport::DecreeReportFixture;
using decreereport::Dump;
using decreereport::FixturePath;
using vestora_test::Utf8;

namespace {

using std::chrono_literals::operator""s;

using EnvScope = vestora_test::ScopedEnv;

class OptionsRestartTest : public DecreeReportFixture {
protected:
    void SetUp() override
    {
        DecreeReportFixture::SetUp();
        TNumberFormatSettings czech;
        czech.DecimalSeparator = ',';
        formatHook = vestora_test::ScopedHook(SetNumberFormatSettings, czech);
        // The program's own page "Stránka", as the program installs it.
        strankaPageFactory = vestora_test::ScopedHook(SetStrankaPageFactory, [](TComponent* owner) -> TKaFrame* { return new TFStrankaOptionsFrame(owner); });
    }
    void TearDown() override
    {
        strankaPageFactory.Restore();
        DecreeReportFixture::TearDown();
    }
    TFOptions* OpenOptions()
    {
        main->Options1->Click();
        VclTest::ProcessMessages();
        TFOptions* found = nullptr;
        for (TKaForm* f : KalixBasedApplication->GetPopupWindows())
            if (auto* o = dynamic_cast<TFOptions*>(f))
                found = o;
        return found;
    }
    // Types into a field and leaves it with Tab.
    void Type(TKaMainEdit* field, const char* text)
    {
        field->SetFocus();
        VclTest::ProcessMessages();
        VclTest::TypeText(text);
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
    }
    // The main window closed and freed, as at the end of a run.
    void CloseMainWindow()
    {
        for (TKaDocument* d : KalixBasedApplication->GetDocuments())
            d->Saved = true;
        TCloseAction a = caFree;
        main->FormClose(main, a);
        VclTest::ProcessMessages();
        delete main;
        main = nullptr;
        Application->SetMainForm(nullptr);
        VclTest::ProcessMessages();
    }
    // A new main window with its report engine, as start-up makes it.
    void OpenMainWindow()
    {
        main = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        Application->SetMainForm(main);
        main->Timer->SetEnabled(false);
        main->InstallConfigHooks();
        main->DisableEditCommandsAtStart();
        main->SetBounds(0, 0, 1000, 700);
        VclTest::ShowAndActivate(main);
        main->KaReporter1->ProgramDir = VESTORA_PROGRAM_DIR "/";
        InitMainWindowReportProfiles(main);
        RegisterMainWindowReportFunctions(main);
    }
    vestora_test::ScopedHook formatHook;
    vestora_test::ScopedHook strankaPageFactory;
};

TEST_F(OptionsRestartTest, MarginsAndTheValuersNameSurviveARestartAndReachTheReport)
{
    const std::string firstData = Utf8(folder->Path()) + "first-data";
    std::filesystem::create_directories(firstData);
    // The program's own boxes (load and save of the options) are recorded.
    TRecordingMessageBoxUI programBoxes;
    TScopedMessageBoxUI recording(&programBoxes);

    // First run: the options of a new installation, read as start-up reads them.
    {
        EnvScope data("XDG_DATA_HOME", firstData);
        CreateProgramDataDir();
        FreeOptions();
        LoadOptions();
        EXPECT_EQ(GetOptionGroup(OG_USER)->GetString("Znalec.Prijmeni"), TKaString(""));

        // "Nastavení": the margins on "Stránka", the name on "Uživatel", "Ok".
        TFOptions* w = OpenOptions();
        ASSERT_NE(w, nullptr);
        w->PageControl1->SetActivePageIndex(2);
        VclTest::ProcessMessages();
        auto* page = dynamic_cast<TFStrankaOptionsFrame*>(w->StrankaPage);
        ASSERT_NE(page, nullptr);
        Type(page->LeftMargin, "3,25");
        Type(page->TopMargin, "1,5");
        shelltest::Screenshot(w, "options_restart_stranka");
        // The valuer's own data are on "Uživatel", shown for an outside
        // valuer ("Verze programu pro" on the bank page).
        w->PageControl1->SetActivePageIndex(7);
        VclTest::ProcessMessages();
        EXPECT_FALSE(w->Sheets[3]->TabVisible());
        std::int32_t outside = 1;
        w->QZPage->InterniOdhad->SetData(&outside, sopWrite);
        VclTest::ProcessMessages();
        ASSERT_TRUE(w->Sheets[3]->TabVisible());
        w->PageControl1->SetActivePageIndex(3);
        VclTest::ProcessMessages();
        Type(w->UserPage->Titul, "Ing.");
        Type(w->UserPage->Jmeno, "Jana");
        Type(w->UserPage->Prijmeni, "Dvořáková");
        shelltest::Screenshot(w, "options_restart_user");
        w->OkButton->Click();
        VclTest::ProcessMessages();
        EXPECT_DOUBLE_EQ(GetOptionGroup(OG_PAGE)->GetDouble("Stranka LO"), 3.25);
        EXPECT_DOUBLE_EQ(GetOptionGroup(OG_PAGE)->GetDouble("Stranka HO"), 1.5);
        EXPECT_EQ(GetOptionGroup(OG_USER)->GetString("Znalec.Prijmeni"), TKaString("Dvořáková"));

        // Quit: shut-down writes the options into the data folder.
        CloseMainWindow();
        StoreRecentlyUsedList();
        SaveOptions();
        FreeOptions();
    }
    const std::string saved = firstData + "/Tarnel-KVD/Vestora QZ/Options.dat";
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(boxes.boxes.empty());
    for (const auto& b : programBoxes.Boxes)
        ADD_FAILURE() << Utf8(TKaString(b.Text.c_str()));

    // The program itself started with these options and ended as the desktop
    // ends it: its start-up reads them and its shut-down writes them back.
    vestora_test::ProgramWorld world;
    std::filesystem::create_directories(world.DataFolder());
    std::filesystem::copy_file(saved, world.DataFolder() + "Options.dat");
    {
        platform::StatusReceiver receiver;
        ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
        const pid_t pid = world.Start({});
        ASSERT_GT(pid, 0);
        const std::vector<std::string> status = vestora_test::ReceiveStatus(receiver, 9, 60s);
        ASSERT_FALSE(status.empty());
        EXPECT_EQ(status.back(), "END");
        EXPECT_EQ(world.Stop(pid), 0);
    }
    EXPECT_TRUE(vestora_test::UnexpectedBoxes(world.boxes).empty());
    EXPECT_TRUE(std::filesystem::exists(world.DataFolder() + "Options.bak"));

    // Started again: the options are the ones set before the restart.
    EnvScope data("XDG_DATA_HOME", world.data);
    CreateProgramDataDir();
    FreeOptions();
    LoadOptions();
    EXPECT_TRUE(programBoxes.Boxes.empty());
    OpenMainWindow();
    TKaDataObject* pageOptions = GetOptionGroup(OG_PAGE);
    EXPECT_DOUBLE_EQ(pageOptions->GetDouble("Stranka LO"), 3.25);
    EXPECT_DOUBLE_EQ(pageOptions->GetDouble("Stranka HO"), 1.5);
    TKaDataObject* user = GetOptionGroup(OG_USER);
    EXPECT_EQ(user->GetString("Znalec.Titul pred"), TKaString("Ing."));
    EXPECT_EQ(user->GetString("Znalec.Jmeno"), TKaString("Jana"));
    EXPECT_EQ(user->GetString("Znalec.Prijmeni"), TKaString("Dvořáková"));
    // The options window shows them too.
    TFOptions* w = OpenOptions();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Sheets[3]->TabVisible());
    auto* page = dynamic_cast<TFStrankaOptionsFrame*>(w->StrankaPage);
    ASSERT_NE(page, nullptr);
    EXPECT_DOUBLE_EQ(page->LeftMargin->ReadItem(), 3.25);
    w->CancelButtonClick(w);
    VclTest::ProcessMessages();

    // The next report: laid out with the margins, signed with the name.
    const std::string path = Utf8(folder->Path()) + "posudek.pos";
    std::filesystem::copy_file(FixturePath(10), path);
    auto* review = new TKaReview();
    review->ReadFromFile(TKaString(Utf8ToCp1250(path).c_str()));
    ASSERT_FALSE(KalixBasedApplication->GetDocuments().empty());
    TKaRichText* text = BuildReportText(main, TReviewView::Of(*review));
    ASSERT_NE(text, nullptr);
    const richedit::TTextHeader& h = text->Editor()->Header();
    EXPECT_EQ(h.marginLeft, CentimetresToTwips(3.25));
    EXPECT_EQ(h.marginTop, CentimetresToTwips(1.5));
    EXPECT_EQ(h.marginRight, CentimetresToTwips(pageOptions->GetDouble("Stranka PO")));
    const std::string dump = Dump(text->Document());
    EXPECT_NE(dump.find(Utf8("\\tIng. Jana Dvořáková\n")), std::string::npos);
}

}  // namespace
