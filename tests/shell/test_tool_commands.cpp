// The tool, options, window and help commands of the main window.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ShellFixture.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/ShellOpen.h"
#include "shell/FJournal.h"
#include "shell/FMailForm.h"
#include "shell/FOptions.h"
#include "shell/ShellToolButton.h"
#include "shell/ToolCommands.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

using shelltest::Native;
using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {
// Texts as their code page 1250 bytes (the literals here are compiled so).
}  // namespace

namespace {

// Clicks the main window's menu items and tool buttons and checks what comes of it: a started
// opener, a message box, a window or a changed tick. The fixture builds a program folder with a
// help folder under the temporary folder and a private bin folder for PATH. A fake opener script
// there writes its arguments to the record file, which Opened() waits for and reads. Program
// folder, tool settings, journal pointers and PATH belong to the whole process, so TearDown puts
// them back for the next test. The settings test at the end needs no window and works on a
// configuration folder of its own.
class ToolCommandsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        // The text is copied because a later setenv may invalidate the pointer.
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        root = std::filesystem::path(Native(folder->Path()));
        bin = root / "bin";
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(HelpDir());
        // The path given here and HelpDir() must name the same prog folder. Path() ends in a
        // separator, so names are simply appended to it.
        SetToolProgramFolder(folder->Path() + "prog/");
        record = root / "opened.txt";
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        SetToolProgramFolder(TKaString());
        // The About test's runner holds a reference to a local variable of the test body, which is
        // gone by now. It has to be taken out before anything else can open a modal form.
        toolModalRunner.Restore();
        ToolSettings() = TToolSettings();
        if (WZnaleckyDenik) {
            delete WZnaleckyDenik;
            // Both globals point at the journal just deleted. Left as they were, the next test
            // would find a freed window instead of none.
            WZnaleckyDenik = FZnaleckyDenik = nullptr;
        }
        if (KalixBasedApplication) {
            // Works on its own copy of the list, since cancelling an options window may change the
            // application's list during the loop.
            std::vector<TKaForm*> open = KalixBasedApplication->GetPopupWindows();
            for (TKaForm* f : open)
                if (auto* o = dynamic_cast<TFOptions*>(f))
                    o->CancelButtonClick(o);
        }
        VclTest::ProcessMessages();
        ShellFixture::TearDown();
    }
    // A fake desktop opener first on PATH that writes its arguments to a file.
    void InstallFakeOpener()
    {
        const std::filesystem::path script = bin / "xdg-open";
        // Each argument is followed by a bar, so one argument x gives "x|" and two give "x|y|".
        // The script writes to a .part name and renames it, so whoever sees the record file sees
        // it complete. The stream is a temporary and closes at the end of the statement, before
        // the script can be run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << record.string() << ".part\"\nmv \""
                              << record.string() << ".part\" \"" << record.string() << "\"\n";
        chmod(script.c_str(), 0755);
        // The fake comes first, so it is found before a real xdg-open. The old PATH stays behind
        // it because the script itself needs mv.
        setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    }
    // What the fake opener received ("" when it was not started in time).
    std::string Opened()
    {
        // Waits up to about five seconds (500 times 10 ms), as the opener runs in a process of its
        // own. An existing record ends the wait at once, so a test that clicks twice must remove
        // the record in between.
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Touch(const std::filesystem::path& p) { std::ofstream(p) << "help"; }
    // The help folder on disk (its name in UTF-8).
    std::filesystem::path HelpDir() const { return root / "prog" / Cp1250ToUtf8("Nápověda"); }

    std::string savedPath;
    std::filesystem::path root, bin, record;
    vestora_test::ScopedHook toolModalRunner;
};

}  // namespace

TEST_F(ToolCommandsTest, HelpFilesReachTheOpenerFoundWithoutRegardToCase)
{
    // The file on disk is written in another case than the program asks for.
    Touch(HelpDir() / "NAPOVEDA.CHM");
    Touch(HelpDir() / "vyhlaska_279.chm");
    // Comes after the files are created, because the lines below read the enabled state straight
    // away: the 279 text has its file, the 640 text has none.
    InstallToolCommands(main);
    EXPECT_TRUE(main->MHelp->Enabled);
    EXPECT_TRUE(main->BHelp->Enabled());
    EXPECT_TRUE(main->MText279->Enabled);
    EXPECT_FALSE(main->MText640->Enabled);  // no file
    InstallFakeOpener();
    main->MHelp->Click();
    // The opener must get the name as it is on disk, not the lower-case name the program uses. The
    // single bar at the end shows that it came as one argument.
    EXPECT_EQ(Opened(), (HelpDir() / "NAPOVEDA.CHM").string() + "|");
    EXPECT_TRUE(boxes.boxes.empty());
    std::filesystem::remove(record);
    main->MText279->Click();
    EXPECT_EQ(Opened(), (HelpDir() / "vyhlaska_279.chm").string() + "|");
    // A name with a quote or a blank goes over as one argument, never through a shell.
    std::filesystem::remove(record);
    // A shell would split this path at the blank, the quote and the semicolon. The file is not
    // created here: the remote help path is handed over as it is set.
    ToolSettings().RemoteHelp = AnsiString((folder->Path() + "a b'; touch x").c_str());
    main->VzdalenaPomoc->Click();
    EXPECT_EQ(Opened(), (root / "a b'; touch x").string() + "|");
    EXPECT_FALSE(std::filesystem::exists(root / "x"));
}

TEST_F(ToolCommandsTest, AHelpFolderNamedInAnotherCaseStillHoldsTheHelpFiles)
{
    // SetUp has made the folder with a capital N. It must go, or the help folder would also be
    // found under its usual name and the test would prove nothing.
    std::filesystem::remove_all(HelpDir());
    // This local path hides the fixture's member of the same name for the rest of the test.
    const std::filesystem::path folder = root / "prog" / Cp1250ToUtf8("nápověda");
    std::filesystem::create_directories(folder);
    Touch(folder / "vyhlaska_640.chm");
    InstallToolCommands(main);
    EXPECT_TRUE(main->MText640->Enabled);
    EXPECT_FALSE(main->MText279->Enabled);  // no file
}

TEST_F(ToolCommandsTest, WithoutAnOpenerOrAFileTheCzechBoxAppears)
{
    Touch(HelpDir() / "napoveda.chm");
    InstallToolCommands(main);
    // Only the test's own bin folder is left on PATH, and it is still empty here.
    setenv("PATH", bin.string().c_str(), 1);  // no xdg-open anywhere
    main->MHelp->Click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The box says where the file lies, to open it by hand.
    EXPECT_EQ(Raw(boxes.boxes[0].Text),
              "Nápovědu nelze zobrazit. Pravděpodobně není \nnainstalován Internet Explorer 4,0 (nebo vyšší).\n\n"
              "Soubor nápovědy je uložen v: " +
                  Raw(folder->Path()) + "prog/Nápověda/napoveda.chm");
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Chyba");
    // The mask 0xF0 keeps the icon bits of the flags, so the buttons chosen for the box do not
    // matter.
    EXPECT_EQ(boxes.boxes[0].Flags & 0xF0u, unsigned(KaBox::IconError));
    // A help file that is not there.
    InstallFakeOpener();
    // An opener is on PATH again, so the false result and the second box can come only from the
    // missing file.
    EXPECT_FALSE(ShowHelpFile("Nápověda\\Zakon_151.chm"));
    EXPECT_EQ(boxes.boxes.size(), 2u);
    // Remote help without its program.
    main->VzdalenaPomoc->Click();
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(Raw(boxes.boxes[2].Text),
              "Vzdálenou pomoc nelze spustit. Pravděpodobně není \nprogram správně nainstalován.");
    // Names leaving the program folder are not looked up.
    EXPECT_TRUE(FindHelpFile("..\\opened.txt").IsEmpty());
}

TEST_F(ToolCommandsTest, F1WithoutTheHelpFileSaysWhichFileIsMissingAndWhere)
{
    InstallToolCommands(main);
    // No help file in the program folder: F1 still answers.
    ASSERT_TRUE(main->MHelp->Visible && main->MHelp->Enabled);
    // No key is pressed in this test. The shortcut ties F1 to the menu item, and the click below
    // stands for the key.
    EXPECT_EQ(main->MHelp->ShortCut, ::ShortCut(VK_F1, TShiftState()));
    EXPECT_TRUE(main->BHelp->Enabled());
    // The decree texts stay off without their files.
    EXPECT_FALSE(main->MText640->Enabled);
    // With a working opener in place, the box cannot be the one for a missing opener; the texts of
    // the two differ.
    InstallFakeOpener();
    main->MHelp->Click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "Nápovědu nelze zobrazit: soubor „Nápověda/napoveda.chm“ není ve složce programu " +
                                            Raw(folder->Path()) + "prog/.");
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Chyba");
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(ToolCommandsTest, AnOpenerThatFailsAfterTheWaitIsToldAllTheSame)
{
    Touch(HelpDir() / "napoveda.chm");
    InstallToolCommands(main);
    // The desktop's opener tries its programs for longer than the program
    // waits, then gives up (xdg-open's 4: the opening failed).
    const std::filesystem::path script = bin / "xdg-open";
    // The script fails only after 0.4 s, while the wait set below is 100 ms. The click therefore
    // returns before the exit code is known.
    std::ofstream(script) << "#!/bin/sh\nsleep 0.4\nexit 4\n";
    chmod(script.c_str(), 0755);
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    vestora_test::ScopedHook wait(SetShellOpenAnswerWait, 100);
    main->MHelp->Click();
    // Counted as opening while the opener runs on.
    EXPECT_TRUE(boxes.boxes.empty());
    // The click is long over, so the late failure can show its box only while messages are pumped.
    // The loop allows about three seconds for it.
    for (int i = 0; i < 300 && boxes.boxes.empty(); ++i) {
        VclTest::ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text),
              "Nápovědu nelze zobrazit. Pravděpodobně není \nnainstalován Internet Explorer 4,0 (nebo vyšší).\n\n"
              "Soubor nápovědy je uložen v: " +
                  Raw(folder->Path()) + "prog/Nápověda/napoveda.chm");
    // An opener that opens after the wait says nothing.
    std::ofstream(script) << "#!/bin/sh\nsleep 0.4\nexit 0\n";
    // Rewriting the script kept its execute permission, so no second chmod is needed.
    main->MHelp->Click();
    // Runs for about 0.8 s, twice the script's 0.4 s, so that a wrong box would have had time to
    // appear. The count of one is the box from the failure before.
    for (int i = 0; i < 80; ++i) {
        VclTest::ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(ToolCommandsTest, TheJournalIsOneWindow)
{
    EXPECT_TRUE(main->Znaleckdenk1->Enabled);
    main->Znaleckdenk1->Click();
    VclTest::ProcessMessages();
    TFZnaleckyDenik* first = WZnaleckyDenik;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Visible());
    // The window is hidden, not destroyed. The tool button must then show this same object again
    // and not make a second one.
    first->Hide();
    main->BDiary->Click();
    EXPECT_EQ(WZnaleckyDenik, first);
    EXPECT_TRUE(first->Visible());
}

TEST_F(ToolCommandsTest, CommandsOfOtherModulesWaitForTheirSlots)
{
    EXPECT_FALSE(main->Kalkulaka1->Enabled);
    EXPECT_FALSE(main->BCalc->Enabled());
    // Holds when the item is disabled or has no handler; either is enough to keep the command from
    // running.
    EXPECT_FALSE(main->Editorstandard1->Enabled == true && main->Editorstandard1->OnClick);
    int calls = 0;
    // One handler serves both the menu item and the tool button, so the two clicks below make two
    // calls.
    InstallToolCommand(TToolCommand::Calculator, [&calls](TObject*) { ++calls; });
    EXPECT_TRUE(main->Kalkulaka1->Enabled);
    EXPECT_TRUE(main->BCalc->Enabled());
    main->Kalkulaka1->Click();
    main->BCalc->Click();
    EXPECT_EQ(calls, 2);
    // "&Rozvázat metody" keeps its own tick.
    EXPECT_FALSE(main->Rozvazatmetody->Checked);
    main->Rozvazatmetody->Click();
    EXPECT_TRUE(main->Rozvazatmetody->Checked);
    main->Rozvazatmetody->Click();
    EXPECT_FALSE(main->Rozvazatmetody->Checked);
}

TEST_F(ToolCommandsTest, WindowListShowsDocumentsThenPopupWindows)
{
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    main->BNewQZ->Click();
    main->BNewQZ->Click();
    main->Options1->Click();
    VclTest::ProcessMessages();
    main->Uspodat1->Click();  // "&Kaskáda"
    VclTest::ProcessMessages();
    TCustomForm* a = main->MDIClient->Children(0);
    TCustomForm* b = main->MDIClient->Children(1);
    ASSERT_TRUE(a && b);
    main->Dladice1->Click();  // "&Dlaždice"
    VclTest::ProcessMessages();
    // Opening the menu builds the list anew. The second round shows that the old entries are
    // replaced: appended ones would give ten instead of five.
    for (int round = 0; round < 2; ++round) {
        main->Okno1->Click();
        std::vector<std::string> list;
        // The menu also holds fixed commands such as the cascade and tile items, so only entries
        // with the list's tag are counted.
        for (int i = 0; i < main->Okno1->Count(); ++i)
            if (main->Okno1->Items(i)->Tag == WINDOW_LIST_TAG)
                list.push_back(Raw(TKaString(main->Okno1->Items(i)->Caption.c_str())));
        // Separator, two documents, separator, the options window.
        ASSERT_EQ(list.size(), 5u) << round;
        EXPECT_EQ(list[0], "-");
        EXPECT_EQ(list[3], "-");
        EXPECT_EQ(list[4], "Nastavení");
    }
    Screenshot(main, "tool_commands_window_list");
}

TEST_F(ToolCommandsTest, AboutOpensModally)
{
    TCustomForm* shown = nullptr;
    // Takes the place of the modal loop, which would block the test until somebody closed the
    // form. It notes the form, shows it for the picture, hides it and answers OK. The hook is kept
    // in the fixture so that TearDown can restore it.
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&shown](TCustomForm* f) {
        shown = f;
        VclTest::ShowAndActivate(f);
        Screenshot(f, "about_from_help_menu");
        f->Hide();
        return int(mrOk);
    });
    EXPECT_TRUE(main->OprogramuOrbast1->Enabled);
    main->OprogramuOrbast1->Click();
    ASSERT_NE(shown, nullptr);
    TCustomForm* first = shown;
    main->OprogramuOrbast1->Click();
    EXPECT_EQ(shown, first);  // created once
}

TEST(ToolSettingsTest, AnInstallationSetsRemoteHelpAndTheSupportAddress)
{
    // The process number keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("vestora-tools-" + std::to_string(getpid()));
    std::filesystem::create_directories(base / "Tarnel-KVD");
    const char* old = std::getenv("XDG_CONFIG_DIRS");
    // The value is copied before setenv can invalidate the pointer. After that, old only tells
    // whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_DIRS", base.string().c_str(), 1);
    // No file: the defaults, and support mail goes to the maker.
    TToolSettings none = ReadToolSettings();
    EXPECT_TRUE(none.RemoteHelp.IsEmpty());
    EXPECT_TRUE(none.SupportEmail.IsEmpty());
    {
        // The inner block closes the file, so its text is on disk before the next read.
        std::ofstream ini(base / "Tarnel-KVD" / "machine.ini", std::ios::binary);
        ini << "[Software\\TARNEL-KVD\\Vestora\\Nastroje]\r\n"
            << "Vzdalena pomoc=/opt/pomoc/start\r\nEmail podpory=servis@example.org\r\n";
    }
    // The same call gave empty settings a moment ago, so the file is read on each call and not
    // remembered from the first.
    TToolSettings set = ReadToolSettings();
    EXPECT_STREQ(set.RemoteHelp.c_str(), "/opt/pomoc/start");
    EXPECT_STREQ(set.SupportEmail.c_str(), "servis@example.org");
    const TToolSettings kept = ToolSettings();
    ToolSettings() = set;
    EXPECT_STREQ(SupportMailAddress().c_str(), "servis@example.org");
    ToolSettings() = TToolSettings();
    // With an empty address in the settings, the built-in one is used.
    EXPECT_STREQ(SupportMailAddress().c_str(), kSupportMailAddress);
    ToolSettings() = kept;
    // A variable that was not set before is removed again, not left behind as an empty one.
    if (old)
        setenv("XDG_CONFIG_DIRS", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_DIRS");
    std::filesystem::remove_all(base);
}
