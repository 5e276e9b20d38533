/*
 * Lets processes of one user reach each other through Unix sockets in a folder closed to other
 * users. UserRuntimeDir picks that folder, and the status, lock and socket paths are built on it.
 * Status texts go as single datagrams from StatusSender to StatusReceiver and may be lost.
 * InstanceChannel uses a file lock to settle which process is First; a Second then hands its text
 * over a stream connection, which First serves whenever it calls Poll. The rest keeps a
 * termination flag that signals or code can set, and can end the process after a delay.
 */
#include "platform/win/UserChannels.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/win/FileSystem.h"
#include "platform/win/Paths.h"

namespace platform {

namespace {

// Opens the 8-byte header that Send writes and Poll checks. There is no terminating NUL, so it
// must be copied and compared with an explicit length of 4.
constexpr char kHandoverMagic[4] = {'V', 'O', 'P', 'N'};

// A folder that is ours alone: a real folder (no link), owned by this user,
// without rights for group and others.
bool IsPrivateFolder(const std::string& path)
{
  struct stat st;
  // lstat judges a link itself instead of its target, so a link to a private folder is refused.
  // Mode 0700 passes; 0750 leaves 050 under the mask and fails.
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Fills addr and len for a filesystem socket path. False means the path is empty or leaves no room
// for its NUL; callers report both as ENAMETOOLONG.
bool MakeSocketAddress(const std::string& path, sockaddr_un& addr, socklen_t& len)
{
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  // The length covers the family field, the path and its NUL, which the memset above has already
  // put in place.
  len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  return true;
}

// The user id of a connected or datagram peer; -1 when unknown.
long PeerUid(int fd)
{
  struct ucred cred;
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return -1;
  return static_cast<long>(cred.uid);
}

// A 64-bit FNV-1a hash of the text, as 16 hex digits.
std::string HashName(const std::string& text)
{
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // 16 digits and the NUL. The zero padding keeps every name equally long, which the space
  // reserved in UserRuntimeDir relies on.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Waits until fd is ready for `events` or the deadline passes.
bool WaitFd(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      // A deadline already passed (a wait of zero) still looks once.
      struct pollfd p{fd, events, 0};
      return ::poll(&p, 1, 0) > 0;
    }
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
    struct pollfd p{fd, events, 0};
    // The conversion to milliseconds rounds down, so a remainder of 0.4 ms would become 0 and the
    // loop would spin until the deadline; at least 1 ms is waited instead. A poll that times out
    // goes round once more and ends in the final look above.
    int r = ::poll(&p, 1, ms < 1 ? 1 : ms);
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

// Sends all the bytes and returns 0 or an errno value. The deadline is consulted only when send
// reports a full buffer, so fd must be non-blocking for it to have effect.
int SendAll(int fd, const void* data, size_t size, std::chrono::steady_clock::time_point deadline)
{
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE result; without it SIGPIPE would end the
    // process by default.
    ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n > 0) {
      p += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFd(fd, POLLOUT, deadline)) return ETIMEDOUT;
      continue;
    }
    return n < 0 ? errno : EPIPE;
  }
  return 0;
}

// Reads exactly size bytes; 0, or an errno value (EPIPE on an early end).
int ReadAll(int fd, void* data, size_t size, std::chrono::steady_clock::time_point deadline)
{
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::recv(fd, p, size, 0);
    if (n > 0) {
      p += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n == 0) return EPIPE;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitFd(fd, POLLIN, deadline)) return ETIMEDOUT;
      continue;
    }
    return errno;
  }
  return 0;
}

}  // namespace

// Returns the folder with a trailing slash, or an empty string when no candidate can be used.
// Callers must test for empty before appending a name.
std::string UserRuntimeDir()
{
    // Socket names are short: the folder leaves room for the longest of ours
    // ("/vestora-" + 16 hex digits + ".sock" and the NUL).
    constexpr size_t kMaxDir = sizeof(sockaddr_un::sun_path) - 31;
    const char* v = std::getenv("XDG_RUNTIME_DIR");
    if (v && v[0] == '/') {
        std::string dir(v);
        // With a trailing slash lstat would follow a link, so the slashes go before the folder is
        // checked. One is added again on return.
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        if (dir.size() <= kMaxDir && IsPrivateFolder(dir))
            return dir + "/";
    }
    // A private folder in the temporary folder (or in /tmp when that name
    // would be too long).  A name somebody else holds (a file, a link, a
    // folder of another user) is passed over for the next one; the sequence
    // is fixed, so every process of the user finds the same folder.
    const std::string first = RuntimeFolderFallback();
    for (int n = 0; n <= 15; ++n) {
        std::string dir = first;
        if (n > 0)
            dir += "-" + std::to_string(n);
        if (MakePrivateFolder(dir) == 0)
            return dir + "/";
    }
    return std::string();
}

// Gives only the first candidate name and creates nothing; UserRuntimeDir adds the suffixes and
// makes the folder.
std::string RuntimeFolderFallback()
{
    constexpr size_t kMaxDir = sizeof(sockaddr_un::sun_path) - 31;
    std::string base = TempDir();
    const std::string uid = std::to_string(static_cast<unsigned long>(::geteuid()));
    // Room is kept for the longest suffix, "-15", so that each candidate fits. With a 108-byte
    // sun_path the limit is 77: user id 1000 takes 11 + 4 characters, leaving 62 for the base.
    if (base.size() + std::strlen("vestora--15") + uid.size() > kMaxDir)
        base = "/tmp/";
    return base + "vestora-" + uid;
}

// ---------------------------------------------------------------------------
// Status channel

std::string StatusChannelPath()
{
  std::string dir = UserRuntimeDir();
  return dir.empty() ? std::string() : dir + "VestoraMailSlot";
}

StatusSender::~StatusSender()
{
  if (fd_ >= 0) ::close(fd_);
}

// Only checks the path and creates a socket; no listener is needed yet. After a failure fd_ is -1
// and Send does nothing.
int StatusSender::Open(const std::string& path)
{
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  sockaddr_un addr;
  socklen_t len;
  if (!MakeSocketAddress(path, addr, len)) return ENAMETOOLONG;
  fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return errno;
  path_ = path;
  return 0;
}

// The socket is never connected; each call addresses the path anew, so a receiver that starts
// later or is restarted gets the texts sent from then on.
void StatusSender::Send(std::string_view text)
{
  if (fd_ < 0) return;
  sockaddr_un addr;
  socklen_t len;
  if (!MakeSocketAddress(path_, addr, len)) return;
  size_t n = text.size();
  // One byte is kept for the NUL, so longer texts are cut to kStatusDatagramMax - 1 bytes.
  if (n > kStatusDatagramMax - 1) n = kStatusDatagramMax - 1;
  // The text ends at its first NUL, as a C string would.
  const void* nul = std::memchr(text.data(), 0, n);
  if (nul) n = static_cast<size_t>(static_cast<const char*>(nul) - text.data());
  char buf[kStatusDatagramMax];
  std::memcpy(buf, text.data(), n);
  buf[n] = 0;
  // A full queue or a missing listener must never hold start-up back.
  (void)::sendto(fd_, buf, n + 1, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr), len);
}

StatusReceiver::~StatusReceiver() { Close(); }

// fd_ and path_ are set only once everything has succeeded. A failed call therefore leaves the
// receiver closed, and Close will not remove a socket file that belongs to somebody else.
int StatusReceiver::Bind(const std::string& path)
{
  Close();
  sockaddr_un addr;
  socklen_t len;
  if (!MakeSocketAddress(path, addr, len)) return ENAMETOOLONG;
  int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  // A socket file left by a receiver that died: nobody can be bound to it
  // any more (a live receiver answers a probe), so it is replaced.
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      ::close(fd);
      return EEXIST;
    }
    int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool live = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&addr), len) == 0;
    if (probe >= 0) ::close(probe);
    if (live) {
      ::close(fd);
      return EADDRINUSE;
    }
    ::unlink(path.c_str());
  }
  // bind creates the socket file with rights limited by the umask. The umask belongs to the whole
  // process, so it is put back at once, after errno has been saved.
  mode_t old = ::umask(077);
  int r = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
  int err = errno;
  ::umask(old);
  if (r != 0) {
    ::close(fd);
    return err;
  }
  // Asks the kernel to attach the sender's credentials to each datagram. Receive drops whatever
  // comes without them.
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
  fd_ = fd;
  path_ = path;
  return 0;
}

std::optional<std::string> StatusReceiver::Receive(std::chrono::milliseconds timeout)
{
  if (fd_ < 0) return std::nullopt;
  // The deadline is fixed once, so dropped datagrams and interrupted calls do not restart the
  // timeout.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (!WaitFd(fd_, POLLIN, deadline)) return std::nullopt;
    char buf[kStatusDatagramMax + 1];
    char control[CMSG_SPACE(sizeof(struct ucred))];
    // One byte less than buf holds, so that buf[n] below stays inside the array even for a full
    // datagram.
    struct iovec iov{buf, kStatusDatagramMax};
    struct msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n = ::recvmsg(fd_, &msg, MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return std::nullopt;
    }
    bool ours = false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
        struct ucred cred;
        std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
        ours = cred.uid == ::geteuid();
      }
    }
    // Datagrams of another user, or without credentials, are discarded and the wait goes on.
    if (!ours) continue;
    buf[n] = 0;
    return std::string(buf, ::strnlen(buf, static_cast<size_t>(n)));
  }
}

void StatusReceiver::Close()
{
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  fd_ = -1;
}

// ---------------------------------------------------------------------------
// Single instance

InstanceChannel::~InstanceChannel() { Release(); }

// The text is hashed as it stands: two spellings of the same program path give different locks and
// so two separate First instances.
std::string InstanceChannel::LockPathFor(const std::string& programPath)
{
  std::string dir = UserRuntimeDir();
  return dir.empty() ? std::string() : dir + "vestora-" + HashName(programPath) + ".lock";
}

std::string InstanceChannel::SocketPathFor(const std::string& programPath)
{
  std::string dir = UserRuntimeDir();
  return dir.empty() ? std::string() : dir + "vestora-" + HashName(programPath) + ".sock";
}

// Returns 0 for both roles, so the caller must look at role. First holds the lock and a listening
// socket until Release; Second holds neither and only remembers where to send.
int InstanceChannel::Acquire(const std::string& programPath, Role& role)
{
  Release();
  role = Role::None;
  std::string lockPath = LockPathFor(programPath);
  std::string sockPath = SocketPathFor(programPath);
  if (lockPath.empty()) return EACCES;
  sockaddr_un addr;
  socklen_t len;
  if (!MakeSocketAddress(sockPath, addr, len)) return ENAMETOOLONG;

  // The lock file is never deleted. If it were, a process still holding the old file and one
  // locking a newly created file could both become First.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return EPERM;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      programPath_ = programPath;
      socketPath_ = sockPath;
      role_ = role = Role::Second;
      return 0;
    }
    return err;
  }
  // We are the first: a socket file left by a holder that died goes.
  ::unlink(sockPath.c_str());
  // Non-blocking, so that accept4 in Poll returns EAGAIN when nobody waits instead of stopping the
  // caller.
  int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) {
    int err = errno;
    ::close(fd);
    return err;
  }
  mode_t old = ::umask(077);
  int r = ::bind(s, reinterpret_cast<sockaddr*>(&addr), len);
  int err = errno;
  ::umask(old);
  if (r != 0 || ::listen(s, 16) != 0) {
    // err still holds the value saved after bind; when bind succeeded, the failure came from
    // listen and errno is read again.
    if (r == 0) err = errno;
    ::close(s);
    ::close(fd);
    return err;
  }
  lock_ = fd;
  listen_ = s;
  socketPath_ = sockPath;
  programPath_ = programPath;
  role_ = role = Role::First;
  return 0;
}

// Sends the header, then the text, then waits for the single byte 'K'. A single deadline covers
// all three, and 0 means that the other side has read the whole text, so First must call Poll
// within that time.
int InstanceChannel::Send(std::string_view text, std::chrono::milliseconds wait)
{
  if (role_ != Role::Second) return EINVAL;
  if (text.size() > kHandoverMaxText) return E2BIG;
  sockaddr_un addr;
  socklen_t len;
  if (!MakeSocketAddress(socketPath_, addr, len)) return ENAMETOOLONG;
  int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return errno;
  if (::connect(s, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
    int err = errno;
    ::close(s);
    return err;
  }
  if (PeerUid(s) != static_cast<long>(::geteuid())) {
    ::close(s);
    return EPERM;
  }
  ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) | O_NONBLOCK);
  auto deadline = std::chrono::steady_clock::now() + wait;
  unsigned char header[8];
  std::memcpy(header, kHandoverMagic, 4);
  uint32_t n = static_cast<uint32_t>(text.size());
  // The length goes lowest byte first, whatever the machine's byte order: 300 is sent as 2C 01 00
  // 00. Poll puts it together the same way.
  for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<unsigned char>(n >> (8 * i));
  int err = SendAll(s, header, sizeof header, deadline);
  if (err == 0) err = SendAll(s, text.data(), text.size(), deadline);
  if (err == 0) {
    char ack = 0;
    err = ReadAll(s, &ack, 1, deadline);
    if (err == 0 && ack != 'K') err = EPROTO;
  }
  ::close(s);
  return err;
}

// Collects the texts that waiting Second instances hand over; an empty result is normal, and so is
// an empty text within it. Connections that break off or send a wrong header are dropped without
// an answer.
std::vector<std::string> InstanceChannel::Poll()
{
  std::vector<std::string> texts;
  if (listen_ < 0) return texts;
  // Bounds one call to 64 rounds, so a steady stream of connections cannot keep the caller here;
  // the rest wait for the next call.
  for (int guard = 0; guard < 64; ++guard) {
    int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (c < 0) {
      if (errno == EINTR) continue;
      break;  // EAGAIN: nothing waits
    }
    if (PeerUid(c) != static_cast<long>(::geteuid())) {
      ::close(c);
      continue;
    }
    // Each connection gets its own half second, so a silent client delays the caller by about that
    // long.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    unsigned char header[8];
    if (ReadAll(c, header, sizeof header, deadline) != 0 || std::memcmp(header, kHandoverMagic, 4) != 0) {
      ::close(c);
      continue;
    }
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(header[4 + i]) << (8 * i);
    // The length comes from the peer and is checked before that much memory is allocated.
    if (n > kHandoverMaxText) {
      ::close(c);
      continue;
    }
    std::string text(n, '\0');
    if (n > 0 && ReadAll(c, text.data(), n, deadline) != 0) {
      ::close(c);
      continue;
    }
    (void)SendAll(c, "K", 1, deadline);
    ::close(c);
    // The text is kept even if the acknowledgement could not be delivered, so a sender may report
    // an error for a text that did arrive.
    texts.push_back(std::move(text));
  }
  return texts;
}

// The socket file is removed while the lock is still held. In the other order a new First could
// bind its socket in between and have it deleted here. Repeated calls do nothing more.
void InstanceChannel::Release()
{
  if (listen_ >= 0) {
    ::close(listen_);
    listen_ = -1;
    ::unlink(socketPath_.c_str());
  }
  if (lock_ >= 0) {
    ::close(lock_);  // frees the flock
    lock_ = -1;
  }
  role_ = Role::None;
}

}  // namespace platform

namespace platform {

namespace {

// A signal handler may only touch very little; a volatile sig_atomic_t is a type it can write at
// any moment.
volatile std::sig_atomic_t g_terminationRequested = 0;

extern "C" void OnTerminationRequest(int) { g_terminationRequested = 1; }

}  // namespace

void CatchTerminationRequests()
{
    // The flags stay zero, without SA_RESTART, so a signal can interrupt a blocking call with
    // EINTR. The loops above simply retry, and the request is noticed when TerminationRequested is
    // next asked.
    struct sigaction sa = {};
    sa.sa_handler = OnTerminationRequest;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

bool TerminationRequested() { return g_terminationRequested != 0; }

void ClearTerminationRequest() { g_terminationRequested = 0; }

void RequestTermination() { g_terminationRequested = 1; }

// Returns at once and cannot be called off. The detached thread copies both arguments because it
// outlives this call, and _exit skips destructors and atexit handlers, so the process ends even
// when the main thread hangs.
void EndProcessAfter(std::chrono::milliseconds wait, int status)
{
    std::thread([wait, status] {
        std::this_thread::sleep_for(wait);
        ::_exit(status);
    }).detach();
}

}  // namespace platform
