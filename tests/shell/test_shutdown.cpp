// Shut-down: every step runs, each failure is reported once, nothing outside
// the program's own folders is touched.
#include "test_startup_harness.h"

#include <linux/fs.h>
#include <sys/ioctl.h>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kastream.h"
#include "shell/Options.h"
#include "shell/Shutdown.h"
#include "platform/win/Codepage.h"

namespace {

using std::chrono_literals::operator""s;
using vestora_test::Exists;
using vestora_test::ProgramWorld;
using vestora_test::ReadText;
using vestora_test::WriteText;

// Makes a file that this user cannot delete: immutable where the file system
// and the rights allow it, else in a folder without write permission (which
// does not stop root).  False when neither works.
bool MakeUndeletable(const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    WriteText(path, "locked");
    int fd = open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            if (ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) {
                close(fd);
                return true;
            }
        }
        close(fd);
    }
    if (geteuid() == 0)
        return false;
    return chmod(folder.c_str(), 0500) == 0;
}

// Takes the immutable flag off again (the world's clean-up can then delete).
struct ImmutableGuard {
    std::string path;
    ~ImmutableGuard()
    {
        int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0)
            return;
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        close(fd);
    }
};

TEST(ShutDown, EveryStepRunsAfterAFailedDelete)
{
    ProgramWorld world;
    const std::string recovery = world.temp + "/Recovery-" + std::to_string(geteuid());
    ASSERT_EQ(mkdir(recovery.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((recovery + "/locked").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((recovery + "/sub").c_str(), 0700), 0);
    WriteText(recovery + "/a.rec", "x");
    WriteText(recovery + "/sub/b.rec", "x");
    ImmutableGuard guard{recovery + "/locked/keep.rec"};
    if (!MakeUndeletable(recovery + "/locked", "keep.rec"))
        GTEST_SKIP() << "no way to make a file undeletable here";
    // A delivered starter, the old one, and temporary files.
    WriteText(world.program + "VestoraStart", "old starter");
    WriteText(world.program + "VestoraStartA", "new starter");
    ASSERT_EQ(mkdir((world.program + "Temp").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((world.program + "Temp/deep").c_str(), 0700), 0);
    WriteText(world.program + "Temp/t1.tmp", "x");
    WriteText(world.program + "Temp/deep/t2.tmp", "x");

    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    pid_t pid = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    EXPECT_EQ(world.Stop(pid), 0);

    // The recovery folder: what could go went, the folders stay; a copy
    // that could not be read ("x" is no document) stays for the next start.
    EXPECT_TRUE(Exists(recovery + "/a.rec"));
    EXPECT_FALSE(Exists(recovery + "/sub/b.rec"));
    EXPECT_TRUE(Exists(recovery + "/sub"));
    EXPECT_TRUE(Exists(recovery + "/locked/keep.rec"));
    // The later steps ran: the starter swap, the options, "Temp/".
    EXPECT_EQ(ReadText(world.program + "VestoraStart"), "new starter");
    EXPECT_FALSE(Exists(world.program + "VestoraStartA"));
    EXPECT_TRUE(Exists(world.DataFolder() + "Options.dat"));
    EXPECT_TRUE(Exists(world.program + "kastyles.ini"));
    EXPECT_FALSE(Exists(world.program + "Temp/t1.tmp"));
    EXPECT_FALSE(Exists(world.program + "Temp/deep/t2.tmp"));
    EXPECT_TRUE(Exists(world.program + "Temp/deep"));
    // One report, of the one failure.
    std::vector<std::string> boxes = vestora_test::LogLines(world.boxes);
    ASSERT_EQ(boxes.size(), 1u) << ReadText(world.boxes);
    EXPECT_NE(boxes[0].find("smazat soubory obnovy"), std::string::npos) << boxes[0];
}

// The paragraph styles read at start-up are written back at shut-down only
// when their file was read whole; the last good file stays as ".bak".
TEST(ShutDown, AStyleFileReadInPartIsNeverWrittenBack)
{
    const std::string good = "[WPTOOLS-STYLES]\r\n[Nadpis]\r\nSize=14\r\nBold=1\r\n[Text]\r\nSize=11\r\n";
    const std::string head = "Chyba\tSoubor ";
    const struct {
        const char* what;
        std::string styles;
        std::string backup;  // empty: none
        const char* problem;  // empty: a sound file
    } cases[] = {
        {"cut", good.substr(0, good.size() - 5), "", "Soubor je zkrácený."},
        {"cut, with a backup", good.substr(0, good.size() - 5), good, "Soubor je zkrácený."},
        {"not a style file", "Size=14\r\n", "", "Soubor neobsahuje styly odstavců."},
        {"sound", good, "", ""},
    };
    for (const auto& c : cases) {
        ProgramWorld world;
        const std::string styles = world.program + "kastyles.ini";
        WriteText(styles, c.styles);
        if (!c.backup.empty())
            WriteText(styles + ".bak", c.backup);
        platform::StatusReceiver receiver;
        ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
        pid_t pid = world.Start({});
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u) << c.what;
        EXPECT_EQ(world.Stop(pid), 0) << c.what;
        const std::vector<std::string> boxes = vestora_test::LogLines(world.boxes);
        if (*c.problem) {
            // The file and its backup are as they were.
            EXPECT_EQ(ReadText(styles), c.styles) << c.what;
            if (c.backup.empty())
                EXPECT_FALSE(Exists(styles + ".bak")) << c.what;
            else
                EXPECT_EQ(ReadText(styles + ".bak"), c.backup) << c.what;
            std::string message = head + styles + " se styly odstavců se nepodařilo načíst. Nastala chyba:  " +
                                  c.problem + "  ";
            if (!c.backup.empty())
                message += "Předchozí úplná verze zůstává v souboru " + styles + ".bak.  ";
            ASSERT_EQ(boxes.size(), 1u) << c.what << ": " << ReadText(world.boxes);
            // The log is UTF-8.
            EXPECT_EQ(boxes[0], Cp1250ToUtf8(message)) << c.what;
        } else {
            // Written again with the same styles; the file read is the backup.
            EXPECT_TRUE(boxes.empty()) << c.what << ": " << ReadText(world.boxes);
            EXPECT_EQ(ReadText(styles + ".bak"), good) << c.what;
            const std::string saved = ReadText(styles);
            EXPECT_NE(saved.find("[Nadpis]\r\n"), std::string::npos) << saved;
            EXPECT_NE(saved.find("[Text]\r\nSize=11\r\n"), std::string::npos) << saved;
        }
    }
}

class ShutDownSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/sd-XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        m_dir = base + "/";
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + m_dir + "'";
        (void)!std::system(cmd.c_str());
    }
    std::string m_dir;
};

TEST_F(ShutDownSteps, EmptyingNeverFollowsLinks)
{
    const std::string tree = m_dir + "tree", outside = m_dir + "outside";
    mkdir(tree.c_str(), 0700);
    mkdir(outside.c_str(), 0700);
    WriteText(outside + "/precious.pos", "data");
    WriteText(tree + "/r1", "x");
    ASSERT_EQ(symlink(outside.c_str(), (tree + "/link").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/precious.pos").c_str(), (tree + "/filelink").c_str()), 0);
    EmptyFolderTree(TKaString(tree.c_str()));
    EXPECT_FALSE(Exists(tree + "/r1"));
    EXPECT_FALSE(Exists(tree + "/link"));
    EXPECT_FALSE(Exists(tree + "/filelink"));
    EXPECT_TRUE(Exists(tree));
    EXPECT_EQ(ReadText(outside + "/precious.pos"), "data");
    // A folder that is itself a link is not entered: nothing is deleted.
    ASSERT_EQ(symlink(outside.c_str(), (m_dir + "tree2").c_str()), 0);
    EmptyFolderTree(TKaString((m_dir + "tree2").c_str()));
    EXPECT_EQ(ReadText(outside + "/precious.pos"), "data");
    // A folder that is not there: nothing to do.
    EXPECT_NO_THROW(EmptyFolderTree(TKaString((m_dir + "none").c_str())));
}

TEST_F(ShutDownSteps, DeliveredStarter)
{
    const TKaString dir(m_dir.c_str());
    // Without a delivered starter nothing is touched.
    WriteText(m_dir + "VestoraStart", "old");
    InstallDeliveredStarter(dir);
    EXPECT_EQ(ReadText(m_dir + "VestoraStart"), "old");
    WriteText(m_dir + "VestoraStartA", "new");
    chmod((m_dir + "VestoraStartA").c_str(), 0755);
    InstallDeliveredStarter(dir);
    EXPECT_EQ(ReadText(m_dir + "VestoraStart"), "new");
    EXPECT_FALSE(Exists(m_dir + "VestoraStartA"));
    struct stat st;
    ASSERT_EQ(stat((m_dir + "VestoraStart").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // No old starter at all: the new one simply takes its name.
    unlink((m_dir + "VestoraStart").c_str());
    WriteText(m_dir + "VestoraStartA", "newer");
    InstallDeliveredStarter(dir);
    EXPECT_EQ(ReadText(m_dir + "VestoraStart"), "newer");
}

TEST_F(ShutDownSteps, RecentlyUsedListGoesIntoTheOptions)
{
    FreeOptions();
    TKaAppStatus status;
    const std::string a = m_dir + "a.pos", b = m_dir + "b.pos";
    WriteText(a, "x");
    WriteText(b, "x");
    TKaDataObject* program = GetOptionGroup(OG_PROGRAM);
    for (unsigned short i = 0; i < 10; ++i)
        program->SetString("MRU List.%", "stored", i);
    status.AddMRUItem(TKaString(a.c_str()));
    status.AddMRUItem(TKaString(b.c_str()));
    StoreRecentlyUsedList();
    EXPECT_STREQ(program->GetString("MRU List.#0").c_str(), b.c_str());
    EXPECT_STREQ(program->GetString("MRU List.#1").c_str(), a.c_str());
    EXPECT_TRUE(program->GetString("MRU List.#2").IsEmpty());
    EXPECT_TRUE(program->GetString("MRU List.#3").IsEmpty());
    for (unsigned short i = 4; i < 10; ++i)
        EXPECT_STREQ(program->GetString("MRU List.%", i).c_str(), "stored");
    FreeOptions();
}

}  // namespace
