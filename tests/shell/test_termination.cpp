// A termination request keeps the work without asking; private folders
// that another user squatted are never used and are reported once.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ShellFixture.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/win/UserChannels.h"
#include "shell/FPosudek.h"
#include "platform/win/FileSystem.h"
#include "shell/AutoSave.h"
#include "shell/RecoveryCopies.h"
#include "shell/Ending.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"
#include "support/ScopedEnv.h"

using shelltest::Native;
using shelltest::ShellFixture;

namespace {

std::string readTerminationBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class TerminationTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // The estimates read the program's lexicon (another test may have
        // pointed elsewhere).
        SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
        ShellFixture::SetUp();
    }
    TKaDocument* Active() const { return KalixBasedApplication->GetActiveDocument(); }
    // An edit of the active estimate, as a page's field makes it.
    void Edit(const char* number)
    {
        auto* review = dynamic_cast<TKaReview*>(Active());
        ASSERT_NE(review, nullptr);
        review->ReviewData.SetString("Číslo odhadu", number);
        Globals->OnControlDataChanged(main);
        ASSERT_FALSE(review->Saved);
    }
    // The files of the recovery folder that hold the text.
    int RecoveryCopiesWith(const std::string& text)
    {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(Native(KalixBasedApplication->GetRecoveryDir().c_str())))
            if (readTerminationBytes(e.path()).find(text) != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(TerminationTest, WorkIsSavedOrKeptForRecoveryWithoutAQuestion)
{
    struct Case {
        const char* name;
        bool autoSave;
        bool namedInItsFile;  // the named estimate's edit is in its own file
    } cases[] = {
        {"auto-save on", true, true},
        {"auto-save off", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellMemoryOptions().SetBool("Program", "Auto save", c.autoSave);
        ShellMemoryOptions().SetBool("Program", "Required name", false);
        const TKaString named = WriteReviewFile("named.pos");
        const TKaString bak = folder->File("named.bak");
        std::filesystem::remove(Native(bak));
        std::filesystem::copy_file(Native(named), Native(bak));
        // A copy this run wrote earlier for a document saved since.
        const TKaString dir(KalixBasedApplication->GetRecoveryDir().c_str());
        const std::string stale = Native(dir) + "old[00000000]" + RecoveryMark(dir).c_str() + ".pos";
        std::ofstream(stale) << "stale";

        // A named estimate, an unnamed one and a read-only backup, each edited.
        AnswerFileDialog(named, 1);
        main->BOpen->Click();
        Edit("EDIT-NAMED");
        main->BNewQZ->Click();
        Edit("EDIT-UNNAMED");
        AnswerFileDialog(bak, 4);
        main->BOpen->Click();
        ASSERT_TRUE(Active()->ReadOnly);
        Edit("EDIT-READONLY");
        ASSERT_EQ(DocumentCount(), 3);
        boxes.boxes.clear();
        int dialogs = 0;
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [&](TOpenDialog*) {
            ++dialogs;
            return false;
        });

        EXPECT_TRUE(SaveWorkForTermination());

        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(dialogs, 0);
        const std::string file = readTerminationBytes(Native(named));
        EXPECT_EQ(file.find("EDIT-NAMED") != std::string::npos, c.namedInItsFile);
        EXPECT_EQ(RecoveryCopiesWith("EDIT-NAMED"), c.namedInItsFile ? 0 : 1);
        EXPECT_EQ(RecoveryCopiesWith("EDIT-UNNAMED"), 1);
        EXPECT_EQ(RecoveryCopiesWith("EDIT-READONLY"), 1);
        EXPECT_FALSE(std::filesystem::exists(stale));
        // The backup opened read-only is never written over.
        EXPECT_EQ(readTerminationBytes(Native(bak)).find("EDIT-READONLY"), std::string::npos);
        EXPECT_TRUE(WorkKeptForRecovery());
        // Closing now asks nothing.
        bool can = false;
        main->FormCloseQuery(main, can);
        VclTest::ProcessMessages();
        EXPECT_TRUE(can);
        EXPECT_EQ(DocumentCount(), 0);
        if (c.autoSave) {
            // Only the program's own question ("Data všech odhadů budou
            // automaticky uložena") remains, which a termination answers.
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_TRUE(boxes.Has("Chcete opravdu zavřít aplikaci Vestora"));
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
        }
        EXPECT_EQ(dialogs, 0);
        std::filesystem::remove_all(Native(KalixBasedApplication->GetRecoveryDir().c_str()));
        KaMakePrivateFolder(TKaString(KalixBasedApplication->GetRecoveryDir().c_str()));
    }
}

// A termination right after auto-save wrote an estimate over its file (the
// estimate not changed since): nothing is written again, and the backup
// keeps the version from before this run of the program.
TEST_F(TerminationTest, ATerminationRightAfterAnAutoSaveLeavesTheBackupAsItWas)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    const TKaString file = WriteReviewFile("dum.pos");
    const TKaString bak = folder->File("dum.bak");
    {
        TKaReview before(GetReviewTypeVyhlaska640());
        before.ReviewData.SetString("Číslo odhadu", "BEFORE-THIS-RUN");
        TMemoryStream ms;
        before.Write(&ms);
        std::ofstream(Native(bak), std::ios::binary)
            .write(static_cast<const char*>(ms.Memory()), static_cast<std::streamsize>(ms.Size()));
    }
    AnswerFileDialog(file, 1);
    main->BOpen->Click();
    Edit("EDIT-AUTO-SAVED");
    RunAutoSave(main);
    WaitForAutoSave();
    ASSERT_NE(readTerminationBytes(Native(file)).find("EDIT-AUTO-SAVED"), std::string::npos);
    ASSERT_NE(readTerminationBytes(Native(bak)).find("BEFORE-THIS-RUN"), std::string::npos);
    const platform::FileInfo autoSaved = platform::Examine(Native(file));

    SaveWorkForTermination();

    EXPECT_NE(readTerminationBytes(Native(bak)).find("BEFORE-THIS-RUN"), std::string::npos);
    EXPECT_NE(readTerminationBytes(Native(file)).find("EDIT-AUTO-SAVED"), std::string::npos);
    EXPECT_EQ(platform::Examine(Native(file)).inode, autoSaved.inode);
    EXPECT_TRUE(Active()->Saved);
    bool can = false;
    main->FormCloseQuery(main, can);
    VclTest::ProcessMessages();
    EXPECT_EQ(DocumentCount(), 0);
}

// --- Squatted private folders ------------------------------------------------

enum class Squat { File, Link, OthersFolder, OthersOpenFolder };

const char* squatName(Squat s)
{
    switch (s) {
        case Squat::File: return "a file";
        case Squat::Link: return "a link to a folder open to all";
        case Squat::OthersFolder: return "a folder of another user";
        case Squat::OthersOpenFolder: return "a folder of another user, open to all";
    }
    return "";
}

// Lays the squat on the name as user 4242 would; false when it cannot be
// made here (another owner needs root, as the tests have in CI).
bool laySquat(const std::string& path, Squat s)
{
    switch (s) {
        case Squat::File:
            std::ofstream(path) << "squat";
            return true;
        case Squat::Link: {
            const std::string target = path + "-target";
            mkdir(target.c_str(), 0777);
            chmod(target.c_str(), 0777);
            return symlink(target.c_str(), path.c_str()) == 0;
        }
        case Squat::OthersFolder:
        case Squat::OthersOpenFolder:
            mkdir(path.c_str(), 0700);
            chmod(path.c_str(), s == Squat::OthersOpenFolder ? 0777 : 0700);
            return chown(path.c_str(), 4242, 4242) == 0;
    }
    return false;
}

class SquatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A short temporary folder: the runtime folder's own names fit.
        base = "/tmp/squat-XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        tmp = std::make_unique<vestora_test::ScopedEnv>("TMPDIR", base);
        runtime = std::make_unique<vestora_test::ScopedEnv>("XDG_RUNTIME_DIR", "");
        unsetenv("XDG_RUNTIME_DIR");
        uid = std::to_string(geteuid());
    }
    void TearDown() override
    {
        runtime.reset();
        tmp.reset();
        std::filesystem::remove_all(base);
    }
    // Lays the squat on every name of a folder's sequence ("<first>",
    // "<first>-1" ... "-15").
    bool SquatAll(const std::string& first, Squat s)
    {
        bool laid = true;
        for (int n = 0; n < 16; ++n)
            laid = laySquat(n == 0 ? first : first + "-" + std::to_string(n), s) && laid;
        return laid;
    }
    std::string base, uid;
    std::unique_ptr<vestora_test::ScopedEnv> tmp, runtime;
};

const Squat kSquats[] = {Squat::File, Squat::Link, Squat::OthersFolder, Squat::OthersOpenFolder};

// What an earlier version left in its recovery folder without the user's id
// comes over to the new one at the start, so the start-up offers it.
TEST_F(SquatTest, AnEarlierVersionsRecoveryCopiesAreOfferedFromTheNewFolder)
{
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base + "/Recovery");
    ::chmod((base + "/Recovery").c_str(), 0700);
    std::ofstream(base + "/Recovery/dum.pos", std::ios::binary) << "rozpracovaný dům";
    TKaAppStatus status;
    vestora_test::Boxes boxes(KaBox::IdOk, true);
    PrepareRecoveryFolder();
    EXPECT_EQ(std::string(status.GetRecoveryDir().c_str()), base + "/Recovery-" + uid + "/");
    std::ifstream moved(base + "/Recovery-" + uid + "/dum.pos", std::ios::binary);
    std::stringstream text;
    text << moved.rdbuf();
    EXPECT_EQ(text.str(), "rozpracovaný dům");
    EXPECT_FALSE(std::filesystem::exists(base + "/Recovery"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SquatTest, RecoveryFolderCarriesTheUserAndASquatIsReportedOnce)
{
    for (Squat s : kSquats) {
        SCOPED_TRACE(squatName(s));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        TKaAppStatus status;
        vestora_test::Boxes boxes(KaBox::IdOk, true);
        // The name carries the user's id.
        EXPECT_EQ(std::string(RecoveryFolderBase().c_str()), base + "/Recovery-" + uid + "/");
        // The first name squatted: the next one, private.
        if (!laySquat(base + "/Recovery-" + uid, s)) {
            ADD_FAILURE() << "the squat cannot be laid here";
            continue;
        }
        PrepareRecoveryFolder();
        EXPECT_EQ(std::string(status.GetRecoveryDir().c_str()), base + "/Recovery-" + uid + "-1/");
        struct stat st;
        ASSERT_EQ(lstat((base + "/Recovery-" + uid + "-1").c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, geteuid());
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_TRUE(boxes.boxes.empty());
        // Every name squatted: no recovery folder, and one box that says so.
        std::filesystem::remove_all(base + "/Recovery-" + uid + "-1");
        SquatAll(base + "/Recovery-" + uid, s);
        PrepareRecoveryFolder();
        EXPECT_STREQ(status.GetRecoveryDir().c_str(), "");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()),
                  std::string("Složku pro obnovu rozpracovaných odhadů po havárii programu ") + base + "/Recovery-" + uid +
                      " (ani žádnou z náhradních) nelze použít: patří jinému uživateli, nebo je na jejím místě "
                      "soubor či odkaz.\r\n\r\nObnova odhadů po havárii programu je vypnuta; ukládejte "
                      "rozpracované odhady častěji.");
        EXPECT_EQ(std::string(boxes.boxes[0].Caption.c_str()), "Upozornění");
        // Nothing another user owns was changed.
        if (s == Squat::OthersOpenFolder) {
            ASSERT_EQ(lstat((base + "/Recovery-" + uid).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0777u);
            EXPECT_EQ(st.st_uid, 4242u);
        }
    }
}

TEST_F(SquatTest, RuntimeFolderSquattedRunsAloneAndSaysSoOnce)
{
    for (Squat s : kSquats) {
        SCOPED_TRACE(squatName(s));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        const std::string first = base + "/vestora-" + uid;
        ASSERT_TRUE(laySquat(first, s));
        // The first name squatted: the next one, private.
        EXPECT_EQ(platform::UserRuntimeDir(), first + "-1/");
        struct stat st;
        ASSERT_EQ(lstat((first + "-1").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, geteuid());
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Every name squatted: no runtime folder; the program runs on its
        // own (no lock, no hand-over) and says so in one box.
        std::filesystem::remove_all(first + "-1");
        SquatAll(first, s);
        EXPECT_EQ(platform::UserRuntimeDir(), "");
        vestora_test::Boxes boxes(KaBox::IdOk, true);
        EXPECT_FALSE(FindRunningInstance());
        ReportInstanceProblem();
        ReportInstanceProblem();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()),
                  std::string("Soukromou složku programu ") + first +
                      " (ani žádnou z náhradních) nelze použít: patří jinému uživateli, nebo je na jejím místě "
                      "soubor či odkaz.\r\n\r\nProgram poběží bez ní: další spuštění programu neotevřou své "
                      "soubory v tomto okně, ale spustí program znovu.");
        ReleaseInstanceBlock();
        if (s == Squat::OthersOpenFolder) {
            ASSERT_EQ(lstat(first.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0777u);
            EXPECT_EQ(st.st_uid, 4242u);
        }
    }
}

// With every name of the runtime folder squatted the start tells it in one
// Czech box; the status channel, which would live in that folder, adds no
// second box about it.
TEST_F(SquatTest, ASquattedRuntimeFolderIsToldInOneBoxAtTheStart)
{
    for (Squat s : kSquats) {
        SCOPED_TRACE(squatName(s));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        const std::string first = base + "/vestora-" + uid;
        ASSERT_TRUE(laySquat(first, s));
        SquatAll(first, s);
        vestora_test::Boxes boxes(KaBox::IdOk, true);
        // The start's steps in their order.
        EXPECT_FALSE(FindRunningInstance());
        ReportInstanceProblem();
        OpenStartupStatusChannel();
        SendStartupStatus("Načítají se data voleb ...");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()).rfind("Soukromou složku programu " + first, 0), 0u);
        EXPECT_EQ(std::string(boxes.boxes[0].Caption.c_str()), "Upozornění");
        ReleaseInstanceBlock();
    }
}

}  // namespace
