// The program itself asked to end by the desktop (log-out, shut-down) with
// unsaved work open, and started where there is no display.
#include <sys/file.h>

#include <filesystem>

#include "Kalix/core/Kadataobject.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Streams.h"
#include "platform/win/Codepage.h"
#include "shell/Options.h"
#include "test_startup_harness.h"

namespace {

using namespace std::chrono_literals;
using vestora_test::ProgramWorld;

void WriteOptions(const ProgramWorld& world, bool autoSave)
{
    TKaDataObject* program = GetOptionGroup(OG_PROGRAM);
    program->SetBool("Auto save", autoSave);
    // No auto-save run comes during the test: what the recovery folder
    // holds afterwards was written on the termination request.
    program->SetDouble("Interval AS", 30);
    TMemoryStream ms;
    GetOptionGroup(OG_ROOT)->Write(&ms);
    std::filesystem::create_directories(world.DataFolder());
    vestora_test::WriteText(world.DataFolder() + "Options.dat",
                            std::string(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size())));
    FreeOptions();
}

std::vector<std::filesystem::path> FilesOf(const std::string& dir)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        files.push_back(e.path());
    return files;
}

TEST(ProgramTermination, ATerminationRequestKeepsTheWorkAndEnds)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    struct Case {
        const char* name;
        bool autoSave;
        bool twice;  // the desktop asks again soon after
    } cases[] = {
        {"auto-save on", true, false},
        {"auto-save off", false, false},
        {"auto-save off, asked twice", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramWorld world;
        WriteOptions(world, c.autoSave);
        // An unnamed estimate with its edit, which an earlier crash left in
        // the recovery folder: the program reopens it unsaved.
        const std::string recovery = world.temp + "/Recovery-" + std::to_string(geteuid());
        mkdir(recovery.c_str(), 0700);
        {
            TKaReview unnamed(GetReviewTypeVyhlaska640());
            unnamed.ReviewData.SetString("Číslo odhadu", "EDIT-BEFORE-TERM");
            unnamed.WriteToFileWH(TKaString(Utf8ToCp1250(recovery).c_str()) + "/Nepojmenovaný[0000002A].pos");
        }
        platform::StatusReceiver receiver;
        ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
        const pid_t pid = world.Start({});
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
        {
            // Up and in its message loop: it answers the hand-over of a
            // later start ("come to the front").
            ProgramWorld::RuntimeScope scope(world.runtime);
            platform::InstanceChannel later;
            platform::InstanceChannel::Role role;
            ASSERT_EQ(later.Acquire(world.Executable(), role), 0);
            ASSERT_EQ(role, platform::InstanceChannel::Role::Second);
            ASSERT_EQ(later.Send("", 60s), 0);
        }

        const auto asked = std::filesystem::file_time_type::clock::now();
        kill(pid, SIGTERM);
        if (c.twice) {
            std::this_thread::sleep_for(50ms);
            kill(pid, SIGTERM);
        }
        // It ends by itself, within a few seconds, without a question that
        // nobody would answer.
        EXPECT_EQ(world.Wait(pid, 5s), 0);
        // The work is in the recovery folder, written on the request (the
        // copy the run started from is gone), for the next start.
        const std::vector<std::filesystem::path> files = FilesOf(recovery);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].filename().string(), "Nepojmenovan\xC3\xBD[00000001].pos");
        EXPECT_GE(std::filesystem::last_write_time(files[0]), asked);
        EXPECT_NE(vestora_test::ReadText(files[0].string()).find("EDIT-BEFORE-TERM"), std::string::npos);
        // No question about saving was put to anybody (the log is UTF-8).
        for (const std::string& line : vestora_test::LogLines(world.boxes))
            EXPECT_EQ(line.find("ulo\xC5\xBEit"), std::string::npos) << line;
    }
}

// Starts the program with the environment given, its error output into a
// file.
pid_t StartWithEnvironment(const ProgramWorld& world, std::vector<std::string> env, const std::string& errors)
{
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = world.Executable();
    char* argv[] = {exe.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        int out = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0)
            dup2(out, 2);
        execve(exe.c_str(), argv, envp.data());
        _exit(127);
    }
    return pid;
}

TEST(ProgramDisplay, WithoutADisplayTheProgramSaysSoAndEndsHoldingNothing)
{
    ProgramWorld world;
    const std::string errors = world.root + "stderr.txt";
    std::vector<std::string> env = {"HOME=" + world.root,          "PATH=/usr/bin:/bin",
                                    "XDG_DATA_HOME=" + world.data,  "XDG_CONFIG_HOME=" + world.config,
                                    "XDG_RUNTIME_DIR=" + world.runtime, "TMPDIR=" + world.temp};
    const pid_t pid = StartWithEnvironment(world, env, errors);
    ASSERT_GT(pid, 0);
    const int status = world.Wait(pid, 10s);
    EXPECT_NE(status, -1) << "still running";
    EXPECT_NE(status, 0);
    EXPECT_LT(status, 128) << "ended by a signal";
    const std::string said = vestora_test::ReadText(errors);
    EXPECT_NE(said.find("DISPLAY"), std::string::npos) << said;
    EXPECT_NE(said.find("grafick\xC3\xA9 prost\xC5\x99" "ed\xC3\xAD"), std::string::npos) << said;
    // Nothing is held: the next start is the first instance.
    ProgramWorld::RuntimeScope scope(world.runtime);
    platform::InstanceChannel next;
    platform::InstanceChannel::Role role;
    ASSERT_EQ(next.Acquire(world.Executable(), role), 0);
    EXPECT_EQ(role, platform::InstanceChannel::Role::First);
    // Nor was anything written for a run that never began.
    EXPECT_FALSE(vestora_test::Exists(world.DataFolder()));
}

}  // namespace
