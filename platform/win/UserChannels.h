// Channels between the program's own processes of one user: the start-up
// status channel to the starter and the single-instance lock with its
// hand-over socket.
//
// Both live in the user's runtime folder: $XDG_RUNTIME_DIR when it names a
// private folder of this user, else "vestora-<uid>" in the temporary folder,
// created 0700 and refused when it is a link or belongs to somebody else.
// Nothing here shows a message; failures come back as errno values.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The runtime folder (native path, trailing '/'); empty when no private
// folder can be had.
std::string UserRuntimeDir();

// The first name of the runtime folder in the temporary folder
// ("<tmp>/vestora-<uid>", no trailing '/'), for a message when none of the
// names could be had.
std::string RuntimeFolderFallback();

// ---------------------------------------------------------------------------
// Status channel: one Unix datagram socket name shared by the program (which
// sends) and the starter (which binds and receives).  A datagram is the text
// in code page 1250 followed by its NUL, at most kStatusDatagramMax bytes.

constexpr size_t kStatusDatagramMax = 256;

// The socket's path in the runtime folder ("VestoraMailSlot"); empty when
// there is no runtime folder.
std::string StatusChannelPath();

class StatusSender {
 public:
  StatusSender() = default;
  ~StatusSender();
  StatusSender(const StatusSender&) = delete;
  StatusSender& operator=(const StatusSender&) = delete;

  // Makes the sending socket and fixes the target path; 0 or an errno value.
  // That nobody listens is no error.
  int Open(const std::string& path = StatusChannelPath());
  bool IsOpen() const { return fd_ >= 0; }
  // Sends the text (cut to 255 bytes) and its NUL; a failed send is ignored.
  void Send(std::string_view text);

 private:
  int fd_ = -1;
  std::string path_;
};

// The receiving end, for the starter and for tests: binds the path (a stale
// socket left at it is replaced; the socket is 0600).
class StatusReceiver {
 public:
  StatusReceiver() = default;
  ~StatusReceiver();
  StatusReceiver(const StatusReceiver&) = delete;
  StatusReceiver& operator=(const StatusReceiver&) = delete;

  int Bind(const std::string& path = StatusChannelPath());
  // The next datagram's text (up to its first NUL); nothing when none came
  // within the timeout.  Datagrams of another user's processes are dropped.
  std::optional<std::string> Receive(std::chrono::milliseconds timeout);
  void Close();

 private:
  int fd_ = -1;
  std::string path_;
};

// ---------------------------------------------------------------------------
// Single instance: a lock file held with flock for the life of the first
// instance (the kernel frees it when that process dies, however it dies) and
// a stream socket on which the first instance takes hand-overs.  Both names
// derive from the program's full path, so copies of the program in other
// folders run side by side.  Each hand-over is one connection carrying one
// command line; the first instance answers it once it has taken the text.
// Peers of another user are refused on both ends.

constexpr size_t kHandoverMaxText = 64 * 1024;

class InstanceChannel {
 public:
  enum class Role { None, First, Second };

  InstanceChannel() = default;
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // Takes the lock for programPath.  First: this process holds the lock and
  // listens.  Second: another process holds it.  Returns 0 or an errno value
  // (the role then stays None).
  int Acquire(const std::string& programPath, Role& role);
  Role GetRole() const { return role_; }

  // Second instance: hands the text (may be empty: "come to the front") to
  // the first instance and waits up to `wait` for its answer.  0, or an errno
  // value: ECONNREFUSED/ENOENT when nobody listens (yet), EPERM when the
  // listener belongs to another user, ETIMEDOUT when no answer came (the
  // text may still have been taken).
  int Send(std::string_view text, std::chrono::milliseconds wait);

  // First instance: the hand-overs waiting now, each command line once, in
  // the order they came.  Never blocks for long: a peer that does not send
  // its text within a short time is dropped.
  std::vector<std::string> Poll();
  // The listening socket (for waiting on it), -1 when none.
  int ListenFd() const { return listen_; }

  // Stops listening and frees the lock (the socket file is removed).
  void Release();

  // The paths used for a program path (for tests and diagnostics).
  static std::string LockPathFor(const std::string& programPath);
  static std::string SocketPathFor(const std::string& programPath);

 private:
  Role role_ = Role::None;
  int lock_ = -1;
  int listen_ = -1;
  std::string socketPath_;
  std::string programPath_;
};

}  // namespace platform

namespace platform {

// The desktop's requests to end (SIGTERM at log-out, SIGINT, SIGHUP): from
// now on they only raise a flag that TerminationRequested answers, which the
// program polls to close its main window and shut down in order.
void CatchTerminationRequests();
bool TerminationRequested();
void ClearTerminationRequest();
// The same request raised from inside: the desktop asked through its
// session manager (log-out).
void RequestTermination();

// Ends the process with the status after the wait, whatever it is doing
// then (a thread of its own sleeps and calls _exit).
void EndProcessAfter(std::chrono::milliseconds wait, int status);

}  // namespace platform
