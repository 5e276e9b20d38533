// X displays of a test's own (see XDisplays.h).
#include "support/XDisplays.h"

#include "support/ReadSome.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vestora_test {

namespace {

// Display numbers are tried up to here (the X server's own limit of TCP
// ports is far above it).
constexpr int kXDisplaysLast = 999;
// How many numbers a server is tried on before a test gives up.
constexpr int kXDisplaysStartTries = 20;

// The two names of a display's local socket: the abstract name (tried
// first by the X clients of Linux) and the socket file.
socklen_t XDisplaysAddress(int display, bool abstract, sockaddr_un& addr)
{
    addr = sockaddr_un{};
    addr.sun_family = AF_UNIX;
    const std::string path = XSocketPath(display);
    if (abstract) {
        std::memcpy(addr.sun_path + 1, path.data(), path.size());
        return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    }
    std::memcpy(addr.sun_path, path.data(), path.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
}

// A connection to one name of the display's socket; -1 when nothing takes it.
int XDisplaysConnect(int display, bool abstract)
{
    sockaddr_un addr;
    const socklen_t len = XDisplaysAddress(display, abstract, addr);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool XDisplaysAnswers(int display)
{
    for (bool abstract : {true, false}) {
        const int fd = XDisplaysConnect(display, abstract);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

// The pid written in a lock file as X servers write it ("%10d\n"); 0 when
// it holds none.
pid_t XDisplaysLockHolder(const std::string& path)
{
    char text[32] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return n > 0 ? static_cast<pid_t>(std::atol(text)) : 0;
}

}  // namespace

std::string XLockPath(int display) { return "/tmp/.X" + std::to_string(display) + "-lock"; }

std::string XSocketPath(int display) { return "/tmp/.X11-unix/X" + std::to_string(display); }

HeldDisplay::HeldDisplay(int first, bool sockets)
{
    for (int n = first < 0 ? 0 : first; n <= kXDisplaysLast && number_ < 0; ++n)
        Take(n, sockets);
}

HeldDisplay::~HeldDisplay() { Release(); }

std::string HeldDisplay::Name() const { return ":" + std::to_string(number_); }

bool HeldDisplay::Take(int n, bool sockets)
{
    const std::string lock = XLockPath(n);
    if (::access(lock.c_str(), F_OK) == 0)
        return false;
    // The lock is written whole under a name of its own and then linked to
    // its name, which fails when the name is there: whoever links first
    // holds the number.
    const std::string mine = "/tmp/.tX" + std::to_string(n) + "-lock." + std::to_string(::getpid());
    ::unlink(mine.c_str());
    const int fd = ::open(mine.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
    if (fd < 0)
        return false;
    char text[16];
    const int len = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
    const bool written = ::write(fd, text, static_cast<std::size_t>(len)) == len;
    ::close(fd);
    const bool linked = written && ::link(mine.c_str(), lock.c_str()) == 0;
    ::unlink(mine.c_str());
    if (!linked)
        return false;
    number_ = n;
    // A server that minds no lock files may serve the number all the same.
    bool free = !XDisplaysAnswers(n);
    if (free) {
        tcp_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<unsigned short>(6000 + n));
        free = tcp_ >= 0 && ::bind(tcp_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    if (free && sockets) {
        // The socket file of a server gone before is no one's any more.
        ::unlink(XSocketPath(n).c_str());
        ::mkdir("/tmp/.X11-unix", 01777);
        abstract_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr;
        const socklen_t alen = XDisplaysAddress(n, true, addr);
        free = abstract_ >= 0 && ::bind(abstract_, reinterpret_cast<sockaddr*>(&addr), alen) == 0;
    }
    if (!free)
        Release();
    return free;
}

void HeldDisplay::Release()
{
    if (tcp_ >= 0)
        ::close(tcp_);
    if (abstract_ >= 0)
        ::close(abstract_);
    tcp_ = abstract_ = -1;
    if (number_ >= 0 && XDisplaysLockHolder(XLockPath(number_)) == ::getpid())
        ::unlink(XLockPath(number_).c_str());
    number_ = -1;
}

bool XServerOfProcessAnswers(int display, pid_t pid)
{
    for (bool abstract : {true, false}) {
        const int fd = XDisplaysConnect(display, abstract);
        if (fd < 0)
            return false;
        ucred peer{};
        socklen_t len = sizeof peer;
        bool ok = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) == 0 && peer.pid == pid;
        if (ok) {
            // The connection set-up of a client of this byte order ('l'),
            // protocol 11.0, without authorisation; the answer's first byte
            // is 1 on success.
            const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            ok = ::write(fd, setup, sizeof setup) == static_cast<ssize_t>(sizeof setup) &&
                 ReadSome(fd, 1, 5) == std::string(1, '\x01');
        }
        ::close(fd);
        if (!ok)
            return false;
    }
    return true;
}

XServer::XServer()
{
    int from = 0;
    for (int tries = 0; tries < kXDisplaysStartTries && display_.empty(); ++tries) {
        held_ = std::make_unique<HeldDisplay>(from);
        if (held_->Number() < 0)
            break;
        from = held_->Number() + 1;
        if (!StartOn(held_->Number()))
            Kill();
    }
    if (display_.empty())
        held_.reset();
}

XServer::~XServer()
{
    End(SIGTERM);
    held_.reset();
}

bool XServer::StartOn(int display)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const std::string number = std::to_string(display), name = ":" + number, readyFd = std::to_string(fds[1]);
    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid_ == 0) {
        // The server ends with the test program, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The server writes the number here once it takes connections.
        ::fcntl(fds[1], F_SETFD, 0);
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
        }
        // The test holds the number's lock, so the server makes none; the
        // server is not reset when its last client leaves (the check that
        // it answers would otherwise leave it resetting as the test's own
        // client connects).
        ::execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-nolock", "-noreset", "-displayfd", readyFd.c_str(),
                "-nolisten", "tcp", "-screen", "0", "1280x1024x24", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The number and a newline once it is ready; nothing when it ended
    // (another server had the socket).
    const std::string said = ReadSome(fds[0], 16, 60, '\n');
    ::close(fds[0]);
    if (said != number || !XServerOfProcessAnswers(display, pid_))
        return false;
    display_ = name;
    return true;
}

void XServer::Kill() { End(SIGKILL); }

void XServer::End(int signal)
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, signal);
    bool ended = false;
    if (signal != SIGKILL) {
        // Asked to end, the server closes its clients and takes its socket
        // file away; one that has not ended after ten seconds is killed.
        for (int i = 0; i < 1000 && !ended; ++i) {
            ended = ::waitpid(pid_, nullptr, WNOHANG) != 0;
            if (!ended)
                ::usleep(10000);
        }
        if (!ended)
            ::kill(pid_, SIGKILL);
    }
    if (!ended)
        ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    // A killed server leaves its socket file; the number is still held, so
    // no other server can have made the one there now.
    if (held_ && held_->Number() >= 0)
        ::unlink(XSocketPath(held_->Number()).c_str());
}

}  // namespace vestora_test
