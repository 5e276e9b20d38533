// The user channels: status datagrams and the single-instance lock with its
// hand-over socket.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/win/UserChannels.h"
#include "shell/Startup.h"

namespace {

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;

// A private runtime folder for each test.
class UserChannels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A runtime folder holds sockets, whose names are short: the test's
        // temporary folder lies under the build folder, which lies wherever
        // the checkout does, so a deep one takes /tmp instead.
        const char* tmp = std::getenv("TMPDIR");
        const std::string parent = tmp && *tmp && std::strlen(tmp) <= 40 ? tmp : "/tmp";
        std::string base = parent + "/rt-XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        m_dir = base;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadOld)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::string cmd = "rm -rf '" + m_dir + "'";
        (void)std::system(cmd.c_str());
    }
    std::string m_dir, m_old;
    bool m_hadOld = false;
};

TEST_F(UserChannels, RuntimeFolderIsPrivate)
{
    EXPECT_EQ(platform::UserRuntimeDir(), m_dir + "/");
    // A runtime folder that others can enter is not used: a private one in
    // the temporary folder is taken instead.
    chmod(m_dir.c_str(), 0755);
    std::string dir = platform::UserRuntimeDir();
    EXPECT_NE(dir, m_dir + "/");
    ASSERT_FALSE(dir.empty());
    struct stat st;
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    // Unset: the same fall-back.
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::UserRuntimeDir(), dir);
}

TEST_F(UserChannels, StatusDatagrams)
{
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(), 0);
    platform::StatusSender sender;
    ASSERT_EQ(sender.Open(), 0);
    sender.Send("Načítají se data voleb ...");
    sender.Send("");
    sender.Send(std::string(400, 'x'));  // cut to 255 characters and the NUL
    auto first = receiver.Receive(2s);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "Načítají se data voleb ...");
    auto empty = receiver.Receive(2s);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, "");
    auto longText = receiver.Receive(2s);
    ASSERT_TRUE(longText);
    EXPECT_EQ(longText->size(), 255u);
    EXPECT_FALSE(receiver.Receive(50ms));
}

TEST_F(UserChannels, NoListenerIsNoError)
{
    platform::StatusSender sender;
    ASSERT_EQ(sender.Open(), 0);
    sender.Send("END");  // nobody listens: nothing happens
    // A receiver that died left its socket file: a new one replaces it.
    {
        platform::StatusReceiver r;
        ASSERT_EQ(r.Bind(), 0);
    }
    int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    close(fd);
    platform::StatusReceiver again;
    EXPECT_EQ(again.Bind(), 0);
    // A live receiver is not taken over.
    platform::StatusReceiver third;
    EXPECT_NE(third.Bind(), 0);
}

TEST_F(UserChannels, FirstAndSecondInstance)
{
    platform::InstanceChannel first, second, other;
    platform::InstanceChannel::Role role;
    ASSERT_EQ(first.Acquire("/opt/vestora/Vestora", role), 0);
    EXPECT_EQ(role, platform::InstanceChannel::Role::First);
    ASSERT_EQ(second.Acquire("/opt/vestora/Vestora", role), 0);
    EXPECT_EQ(role, platform::InstanceChannel::Role::Second);
    // Another copy of the program runs side by side.
    ASSERT_EQ(other.Acquire("/home/user/vestora/Vestora", role), 0);
    EXPECT_EQ(role, platform::InstanceChannel::Role::First);

    // Each hand-over is its own message and comes once, in order; the
    // sender gets its answer only once the first instance took the text.
    std::thread sender([&] {
        EXPECT_EQ(second.Send("/data/a.pos", 5s), 0);
        EXPECT_EQ(second.Send("", 5s), 0);
        EXPECT_EQ(second.Send(std::string(1000, 'p'), 5s), 0);
    });
    std::vector<std::string> got;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (got.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        for (auto& t : first.Poll())
            got.push_back(t);
        std::this_thread::sleep_for(5ms);
    }
    sender.join();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "/data/a.pos");
    EXPECT_EQ(got[1], "");
    EXPECT_EQ(got[2], std::string(1000, 'p'));
    EXPECT_TRUE(first.Poll().empty());
    EXPECT_TRUE(other.Poll().empty());

    // Too long a text is refused before anything is sent.
    EXPECT_EQ(second.Send(std::string(platform::kHandoverMaxText + 1, 'x'), 1s), E2BIG);

    // Released: the next start is the first.
    first.Release();
    platform::InstanceChannel next;
    ASSERT_EQ(next.Acquire("/opt/vestora/Vestora", role), 0);
    EXPECT_EQ(role, platform::InstanceChannel::Role::First);
}

TEST_F(UserChannels, GarbageOnTheSocketIsDropped)
{
    platform::InstanceChannel first;
    platform::InstanceChannel::Role role;
    ASSERT_EQ(first.Acquire("/opt/x/Vestora", role), 0);
    std::string path = platform::InstanceChannel::SocketPathFor("/opt/x/Vestora");
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // A wrong header, and a length far beyond the limit.
    const char junk[] = "XXXX\xff\xff\xff\x7f";
    ASSERT_EQ(write(fd, junk, 8), 8);
    close(fd);
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const char big[] = "VOPN\xff\xff\xff\x7f";
    ASSERT_EQ(write(fd, big, 8), 8);
    close(fd);
    EXPECT_TRUE(first.Poll().empty());
}

TEST_F(UserChannels, LockOfAKilledHolderIsFree)
{
    // The child holds the lock as a first instance does; it makes only plain
    // system calls between fork and its end.
    const std::string lockPath = platform::InstanceChannel::LockPathFor("/opt/y/Vestora");
    const std::string sockPath = platform::InstanceChannel::SocketPathFor("/opt/y/Vestora");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        char ok = (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
        // The socket file a dead first instance leaves behind.
        int s = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, sockPath.c_str(), sockPath.size() + 1);
        if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ok = 'n';
        (void)!write(ready[1], &ok, 1);
        for (;;)
            pause();
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    platform::InstanceChannel::Role role;
    {
        platform::InstanceChannel probe;
        ASSERT_EQ(probe.Acquire("/opt/y/Vestora", role), 0);
        EXPECT_EQ(role, platform::InstanceChannel::Role::Second);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The kernel freed the lock; the socket file left behind is replaced.
    platform::InstanceChannel after;
    ASSERT_EQ(after.Acquire("/opt/y/Vestora", role), 0);
    EXPECT_EQ(role, platform::InstanceChannel::Role::First);
    platform::InstanceChannel second;
    ASSERT_EQ(second.Acquire("/opt/y/Vestora", role), 0);
    std::thread t([&] { EXPECT_EQ(second.Send("/a.pos", 5s), 0); });
    std::vector<std::string> got;
    for (int i = 0; i < 500 && got.empty(); ++i) {
        got = after.Poll();
        std::this_thread::sleep_for(5ms);
    }
    t.join();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "/a.pos");
    close(ready[0]);
    close(ready[1]);
}

TEST(CommandLine, Unquoting)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/data/a.pos", "/data/a.pos"},
        {"\"/data/a b.pos\"", "/data/a b.pos"},
        {"\"/data/a.pos", "/data/a.po"},  // a missing closing quote costs the last character
        {"\"", ""},
        {"\"\"", ""},
        {"", ""},
        {"a\"b\"", "a\"b\""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(UnquoteCommandLine(TKaString(c.in)).c_str(), c.out) << c.in;
}

TEST(CommandLine, RelativePathsBecomeAbsolute)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_STREQ(AbsoluteCommandLinePath(TKaString("/x/a.pos")).c_str(), "/x/a.pos");
    EXPECT_STREQ(AbsoluteCommandLinePath(TKaString("a.pos")).c_str(), (std::string(cwd) + "/a.pos").c_str());
    EXPECT_TRUE(AbsoluteCommandLinePath(TKaString("")).IsEmpty());
}

TEST(AutoSave, IntervalIsTruncated)
{
    EXPECT_EQ(AutoSaveIntervalMs(0.5), 30000u);
    EXPECT_EQ(AutoSaveIntervalMs(1.99999), 119999u);
    EXPECT_EQ(AutoSaveIntervalMs(5.0), 300000u);
    EXPECT_EQ(AutoSaveIntervalMs(0.0), 0u);
    EXPECT_EQ(AutoSaveIntervalMs(-3.0), 0u);
    EXPECT_EQ(AutoSaveIntervalMs(std::nan("")), 0u);
    EXPECT_EQ(AutoSaveIntervalMs(1e12), 0xFFFFFFFFu);
}

}  // namespace

namespace {

TEST(UserRuntime, SquattedNameIsPassedOver)
{
    // A short temporary folder, so that its own name is used.
    std::string base = "/tmp/vestora-test-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    const char* oldTmp = std::getenv("TMPDIR");
    std::string savedTmp = oldTmp ? oldTmp : "";
    const char* oldRt = std::getenv("XDG_RUNTIME_DIR");
    std::string savedRt = oldRt ? oldRt : "";
    setenv("TMPDIR", base.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    // Somebody made the first name a link to a folder of theirs.
    const std::string uid = std::to_string(geteuid());
    mkdir((base + "/elsewhere").c_str(), 0777);
    ASSERT_EQ(symlink((base + "/elsewhere").c_str(), (base + "/vestora-" + uid).c_str()), 0);
    std::string dir = platform::UserRuntimeDir();
    EXPECT_EQ(dir, base + "/vestora-" + uid + "-1/");
    EXPECT_EQ(platform::UserRuntimeDir(), dir);  // every process finds the same
    // A temporary folder with a very long name: the sockets still fit.
    std::string longDir = base + "/" + std::string(120, 'd');
    mkdir(longDir.c_str(), 0700);
    setenv("TMPDIR", longDir.c_str(), 1);
    dir = platform::UserRuntimeDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_LE(dir.size() + 30, sizeof(sockaddr_un::sun_path));
    if (oldTmp)
        setenv("TMPDIR", savedTmp.c_str(), 1);
    if (oldRt)
        setenv("XDG_RUNTIME_DIR", savedRt.c_str(), 1);
    std::string cmd = "rm -rf '" + base + "'";
    (void)!std::system(cmd.c_str());
}

}  // namespace
