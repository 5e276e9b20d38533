// The X displays the program's tests start or need: each on a number that
// nothing else on the machine holds, kept while the test needs it, so that
// test commands side by side never meet on one display.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "support/ReadSome.h"
#include "support/XDisplays.h"
#include "test_startup_harness.h"

namespace {

using vestora_test::HeldDisplay;
using vestora_test::XServer;

// A listening socket at the socket file of the display (as a server started
// from another network namespace, where the abstract name is its own, has
// one); -1 when it could not be made.
int XDisplaysTestSocketFile(int display)
{
    const std::string path = vestora_test::XSocketPath(display);
    ::mkdir("/tmp/.X11-unix", 01777);
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// The pid a display's lock file names; 0 when there is none.
int XDisplaysTestLockHolder(int display)
{
    return std::atoi(vestora_test::ReadText(vestora_test::XLockPath(display)).c_str());
}

int XDisplaysTestNumber(const std::string& display) { return std::atoi(display.c_str() + 1); }

// A number another test command holds (its lock made, the socket file of
// its server there, as a server in another network namespace has it) is
// the lowest free one, the one a server that takes the first number without
// a lock file would take: the test's server starts on another, and is the
// one that answers on its display.
TEST(TestXDisplays, AServerStartsOnANumberOfItsOwnBesideOneHeldElsewhere)
{
    HeldDisplay elsewhere;
    ASSERT_GE(elsewhere.Number(), 0);
    const int theirs = XDisplaysTestSocketFile(elsewhere.Number());
    ASSERT_GE(theirs, 0);

    int number = -1;
    {
        XServer x;
        ASSERT_FALSE(x.Display().empty());
        number = XDisplaysTestNumber(x.Display());
        EXPECT_NE(x.Display(), elsewhere.Name());
        EXPECT_TRUE(vestora_test::XServerOfProcessAnswers(number, x.Pid())) << x.Display();
        // The number is the test's while the server lives, and after it has
        // gone (a program that lost its display reaches no other server
        // there).
        EXPECT_EQ(XDisplaysTestLockHolder(number), ::getpid());
        x.Kill();
        EXPECT_EQ(XDisplaysTestLockHolder(number), ::getpid());
        EXPECT_EQ(XDisplaysTestLockHolder(elsewhere.Number()), ::getpid());
    }
    EXPECT_EQ(XDisplaysTestLockHolder(number), 0);
    ::close(theirs);
    ::unlink(vestora_test::XSocketPath(elsewhere.Number()).c_str());
}

bool XDisplaysTestExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A server leaves nothing of itself in the X folders: neither when the
// display is taken away at once (the program's display-loss tests) nor when
// it is ended with the test; its number is free again afterwards.
TEST(TestXDisplays, AServerEndedLeavesNoFilesBehind)
{
    for (bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "taken away" : "ended with the test");
        int number = -1;
        {
            XServer x;
            ASSERT_FALSE(x.Display().empty());
            number = XDisplaysTestNumber(x.Display());
            ASSERT_TRUE(XDisplaysTestExists(vestora_test::XSocketPath(number)));
            if (killed) {
                x.Kill();
                EXPECT_FALSE(XDisplaysTestExists(vestora_test::XSocketPath(number)));
            }
        }
        EXPECT_FALSE(XDisplaysTestExists(vestora_test::XSocketPath(number)));
        EXPECT_FALSE(XDisplaysTestExists(vestora_test::XLockPath(number)));
    }
}

// Two servers of one test at a time: two numbers.
TEST(TestXDisplays, TwoServersAtATimeHaveTwoNumbers)
{
    XServer first;
    XServer second;
    ASSERT_FALSE(first.Display().empty());
    ASSERT_FALSE(second.Display().empty());
    EXPECT_NE(first.Display(), second.Display());
    EXPECT_TRUE(vestora_test::XServerOfProcessAnswers(XDisplaysTestNumber(first.Display()), first.Pid()));
    EXPECT_TRUE(vestora_test::XServerOfProcessAnswers(XDisplaysTestNumber(second.Display()), second.Pid()));
}

// A display held for nobody to answer on: a connection to either socket
// name or to its TCP port is refused, and an X server that minds no lock
// files and takes the first free number passes over it too.
TEST(TestXDisplays, ADisplayHeldWithItsSocketsCannotBeTaken)
{
    HeldDisplay none(0, true);
    ASSERT_GE(none.Number(), 0);
    EXPECT_EQ(XDisplaysTestLockHolder(none.Number()), ::getpid());
    for (bool abstract : {true, false}) {
        SCOPED_TRACE(abstract ? "abstract name" : "socket file");
        const std::string path = vestora_test::XSocketPath(none.Number());
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        socklen_t len = sizeof addr;
        if (abstract) {
            std::memcpy(addr.sun_path + 1, path.data(), path.size());
            len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        } else {
            std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        EXPECT_NE(::connect(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
        ::close(fd);
    }
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<unsigned short>(6000 + none.Number()));
        EXPECT_NE(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(errno, ECONNREFUSED);
        ::close(fd);
    }
    // An X server that takes the first number it can listen on.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string readyFd = std::to_string(ready[1]);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(ready[0]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", readyFd.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    // Its number and a newline; a server that has said nothing within a
    // minute fails the test.
    const std::string said = vestora_test::ReadSome(ready[0], 16, 60, '\n');
    ::close(ready[0]);
    // Ended as a server is asked to end: it takes its lock and socket files
    // away. A server of another test running beside this one may take the
    // freed number at once; the files there are then that server's, its
    // lock naming it.
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    ASSERT_FALSE(said.empty());
    EXPECT_NE(":" + said, none.Name());
    const int number = std::atoi(said.c_str());
    const int holder = XDisplaysTestLockHolder(number);
    EXPECT_NE(holder, pid);
    if (holder == 0) {
        EXPECT_FALSE(XDisplaysTestExists(vestora_test::XLockPath(number)));
        EXPECT_FALSE(XDisplaysTestExists(vestora_test::XSocketPath(number)));
    }
}

}  // namespace
