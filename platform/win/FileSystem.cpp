#include "platform/win/FileSystem.h"

#include "platform/win/FileWriteHook.h"

#include "platform/win/Codepage.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <csignal>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {
std::atomic<RecordLockFunction> g_lockFunction{nullptr};
}  // namespace

RecordLockFunction SetRecordLockFunction(RecordLockFunction lock) { return g_lockFunction.exchange(lock); }

int LockWholeFile(int fd, short type)
{
  if (RecordLockFunction f = g_lockFunction.load()) return f(fd, type);
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
  return errno == EACCES || errno == EAGAIN ? EAGAIN : errno;
}

bool StillNamed(int dirFd, const char* name, int fd)
{
  struct stat open, named;
  return ::fstat(fd, &open) == 0 && ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// --- Texts ----------------------------------------------------------------

std::string SystemErrorText(int err)
{
  switch (err) {
    case 0: return "Operace byla úspěšně dokončena.";
    case ENOENT: return "Systém nemůže nalézt uvedený soubor.";
    case ENOTDIR: return "Systém nemůže nalézt uvedenou cestu.";
    case EACCES:
    case EPERM: return "Přístup byl odepřen.";
    case EEXIST: return "Soubor již existuje.";
    case EISDIR: return "Uvedená cesta je složka, ne soubor.";
    case ENOSPC: return "Na disku není dostatek místa.";
    case EDQUOT: return "Byla překročena kvóta disku.";
    case EROFS: return "Médium je chráněno proti zápisu.";
    case EBUSY:
    case ETXTBSY: return "Soubor je používán jiným procesem.";
    case ENOTEMPTY: return "Složka není prázdná.";
    case ENAMETOOLONG: return "Název souboru nebo cesta je příliš dlouhá.";
    case EIO: return "Chyba vstupu nebo výstupu zařízení.";
    case EMFILE:
    case ENFILE: return "Systém nemůže otevřít další soubor.";
    case ELOOP: return "Cesta obsahuje příliš mnoho symbolických odkazů.";
    case EXDEV: return "Soubor nelze přesunout na jiný disk.";
    case EFBIG: return "Soubor je příliš velký.";
    case EINVAL: return "Parametr je nesprávný.";
    case ENOMEM: return "Nedostatek paměti.";
    default: break;
  }
  char buf[256];
  const char* text = ::strerror_r(err, buf, sizeof buf);
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "Systémová chyba %d: ", err);
  return std::string(prefix) + Utf8ToCp1250(text ? text : "");
}

unsigned char FoldCp1250(unsigned char c)
{
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c != 0xF7 && c != 0xFF) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // ś
    case 0x9D: return 0x8D;  // ť
    case 0x9E: return 0x8E;  // ž
    case 0x9F: return 0x8F;  // ź
    case 0xB3: return 0xA3;  // ł
    case 0xB9: return 0xA5;  // ą
    case 0xBA: return 0xAA;  // ş
    case 0xBE: return 0xBC;  // ľ
    case 0xBF: return 0xAF;  // ż
    default: return c;
  }
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCp1250(static_cast<unsigned char>(a[i])) != FoldCp1250(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool HasWildcards(std::string_view text)
{
  return text.find_first_of("*?") != std::string_view::npos;
}

namespace {

bool MatchFrom(std::string_view p, std::string_view n)
{
  // Iterative matcher with one back-tracking point for the last '*'.
  size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() &&
               (p[pi] == '?' || FoldCp1250(static_cast<unsigned char>(p[pi])) ==
                                    FoldCp1250(static_cast<unsigned char>(n[ni])))) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
  if (MatchFrom(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return MatchFrom(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

namespace {

bool Exists(const std::string& path)
{
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name regardless of case; empty when
// there is none.  Names compare in code page 1250.
std::string FindNoCase(const std::string& folder, const std::string& name)
{
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return std::string();
  const std::string wanted = Utf8ToCp1250(name);
  std::string best;
  while (struct dirent* e = ::readdir(d)) {
    std::string entry(e->d_name);
    if (entry == "." || entry == "..") continue;
    if (EqualNoCase(Utf8ToCp1250(entry), wanted) && (best.empty() || entry < best)) best = entry;
  }
  ::closedir(d);
  return best;
}

}  // namespace

std::string NativePath(std::string_view ansiPath)
{
  std::string path = Cp1250ToUtf8(ansiPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || Exists(path)) return path;

  // Resolve component by component; stop at the first that has no match.
  std::string resolved;
  size_t pos = 0;
  if (path[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string comp = path.substr(pos, next - pos);
    std::string candidate = resolved + comp;
    if (!comp.empty() && comp != "." && comp != ".." && !Exists(candidate)) {
      std::string folder = resolved.empty() ? std::string(".") : resolved;
      std::string found = FindNoCase(folder, comp);
      if (found.empty()) return resolved + path.substr(pos);
      candidate = resolved + found;
    }
    resolved = candidate;
    if (next == path.size()) break;
    resolved += '/';
    pos = next + 1;
  }
  return resolved;
}

std::string AnsiPath(std::string_view nativePath)
{
  return Utf8ToCp1250(nativePath);
}

// --- Queries --------------------------------------------------------------

FileInfo Examine(const std::string& path, bool noFollow)
{
  FileInfo info;
  struct stat st;
  if (path.empty()) return info;
  if (::lstat(path.c_str(), &st) != 0) return info;
  info.isLink = S_ISLNK(st.st_mode);
  if (info.isLink && !noFollow) {
    struct stat target;
    if (::stat(path.c_str(), &target) == 0) st = target;
  }
  info.exists = true;
  info.isFolder = S_ISDIR(st.st_mode);
  info.readOnly = (st.st_mode & S_IWUSR) == 0;
  info.size = static_cast<uint64_t>(st.st_size);
  info.mode = st.st_mode;
  info.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  info.device = static_cast<uint64_t>(st.st_dev);
  info.inode = static_cast<uint64_t>(st.st_ino);
  return info;
}

bool SameFile(const std::string& a, const std::string& b)
{
  const FileInfo x = Examine(a), y = Examine(b);
  return x.exists && y.exists && x.device == y.device && x.inode == y.inode;
}

bool PathExists(const std::string& path)
{
  return Examine(path).exists;
}

bool IsFolder(const std::string& path)
{
  FileInfo i = Examine(path);
  return i.exists && i.isFolder;
}

int ListFolder(const std::string& folder, std::string_view mask, std::vector<FolderEntry>& entries)
{
  entries.clear();
  DIR* d = ::opendir(folder.c_str());
  if (!d) {
    int err = errno;
    return err == ENOENT ? ENOTDIR : err;
  }
  const int fd = ::dirfd(d);
  bool matchedAny = false;
  errno = 0;
  while (struct dirent* e = ::readdir(d)) {
    std::string native(e->d_name);
    std::string name = Utf8ToCp1250(native);
    if (!WildcardMatch(mask, name)) continue;
    matchedAny = true;
    if (native == "." || native == "..") continue;
    struct stat st;
    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished meanwhile
    FolderEntry entry;
    entry.name = name;
    entry.isFolder = S_ISDIR(st.st_mode);
    entry.readOnly = (st.st_mode & S_IWUSR) == 0;
    entry.hidden = native[0] == '.';
    entries.push_back(std::move(entry));
    errno = 0;
  }
  int err = errno;
  ::closedir(d);
  if (err != 0) return err;
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return matchedAny ? 0 : ENOENT;
}

// --- Changes --------------------------------------------------------------

namespace {

std::string FolderOf(const std::string& path)
{
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The start of this process, for telling a copy left by an earlier process
// that had our process number from one of our own.
const struct timespec g_processStart = [] {
  struct timespec t {};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t;
}();

struct timespec ProcessStart() { return g_processStart; }

// "<target>.tmp<pid>.<n>": the number of the process that wrote it, or -1
// when name is not of that form for target.
long TempOwner(const std::string& name, const std::string& target)
{
  if (name.size() <= target.size() + 4 || name.compare(0, target.size(), target) != 0) return -1;
  size_t i = target.size();
  if (name.compare(i, 4, ".tmp") != 0) return -1;
  i += 4;
  size_t digits = i;
  long pid = 0;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digits < 10) pid = pid * 10 + (name[i++] - '0');
  if (i == digits || i >= name.size() || name[i] != '.') return -1;
  size_t n = ++i;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - n < 10) ++i;
  if (i == n || i != name.size()) return -1;
  return pid;
}

// Whether the copy in folder fd may have been left behind: a regular file
// of this user (a link is never followed) whose writer, the process of its
// number, has ended (or is this process, and wrote it before this run).
bool WriterEnded(int dirFd, const char* name, long pid)
{
  struct stat st;
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if (pid <= 0) return false;
  if (pid == static_cast<long>(::getpid())) {
    struct timespec start = ProcessStart();
    if (st.st_mtim.tv_sec >= start.tv_sec - 1) return false;  // this run's own save
  } else if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
    return false;  // still running here
  }
  return true;
}

// Whether no process holds a lock on the open file.
bool NobodyHolds(int fd)
{
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type == F_UNLCK;
}

// Removes the copy in folder fd when it was left behind: a regular file of
// this user (a link is never followed) whose writer has ended.  The writer
// of a copy holds a lock on it from its first byte until the copy is in
// place, which a network file system keeps for every computer that uses
// the folder; a number in the name that no process here has may be of
// another computer's program, so only a copy that nobody holds is removed,
// and it is held while it is removed.
bool RemoveIfLeft(int dirFd, const char* name, long pid)
{
  if (!WriterEnded(dirFd, name, pid)) return false;
  int fd = ::openat(dirFd, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    const bool taken = LockWholeFile(fd, F_WRLCK) == 0 && StillNamed(dirFd, name, fd) &&
                       ::unlinkat(dirFd, name, 0) == 0;
    ::close(fd);
    return taken;
  }
  if (errno != EACCES) return false;
  // A copy its writer already gave read-only permission (that comes after
  // its lock): asked whether anybody holds it.
  fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool taken = NobodyHolds(fd) && StillNamed(dirFd, name, fd) && ::unlinkat(dirFd, name, 0) == 0;
  ::close(fd);
  return taken;
}

// Whether the copy in folder fd was left behind (the rules of RemoveIfLeft),
// without touching it.
bool IsLeft(int dirFd, const char* name, long pid)
{
  if (!WriterEnded(dirFd, name, pid)) return false;
  int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool unheld = NobodyHolds(fd);
  ::close(fd);
  return unheld;
}

// Whether the copy "<target>.tmp<pid>.<n>" in folder fd is the new content
// of a save that had begun to put it in place when it was cut short: the
// copy has no other name, while the file it replaces has a second one (its
// backup-to-be beside it, or already its backup). The copy was written
// whole and flushed before that began.
bool IsPlacedSaveCopy(int dirFd, const std::string& name, const std::string& target)
{
  struct stat copy, file;
  return ::fstatat(dirFd, name.c_str(), &copy, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(copy.st_mode) &&
         copy.st_nlink == 1 && ::fstatat(dirFd, target.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(file.st_mode) && file.st_nlink >= 2;
}

// Removes the copies of one name (or of every name when base is empty) that
// an interrupted save left in folder. Of every name: the copies of a save
// cut short while it put a whole new content in place (IsPlacedSaveCopy)
// stay, with the other copies of its process, for the next open of that
// file, which finishes the save.
int RemoveStaleTemps(const std::string& folder, const std::string& base)
{
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (dfd < 0) return 0;
  DIR* d = ::fdopendir(dfd);
  if (!d) {
    ::close(dfd);
    return 0;
  }
  struct Left {
    std::string name;
    long pid;
  };
  std::vector<Left> left;
  std::vector<long> placing;
  while (struct dirent* e = ::readdir(d)) {
    std::string name(e->d_name);
    long pid = -1;
    if (!base.empty()) {
      pid = TempOwner(name, base);
    } else {
      size_t at = name.rfind(".tmp");
      if (at == std::string::npos || at == 0) continue;
      pid = TempOwner(name, name.substr(0, at));
      if (pid > 0 && IsPlacedSaveCopy(dfd, name, name.substr(0, at))) placing.push_back(pid);
    }
    if (pid < 0) continue;
    left.push_back({name, pid});
  }
  int removed = 0;
  for (const Left& l : left)
    if (std::find(placing.begin(), placing.end(), l.pid) == placing.end() && RemoveIfLeft(dfd, l.name.c_str(), l.pid))
      ++removed;
  ::closedir(d);
  return removed;
}

// The name of path without its folder.
std::string NameOf(const std::string& path)
{
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::atomic<unsigned> g_copyCounter{0};

// A new, empty temporary file "<path>.tmp<pid>.<n>" beside path; fd >= 0 on
// success, open for writing and locked (see RemoveIfLeft) until it is closed.
int NewCopyName(const std::string& path, mode_t mode, std::string& tempPath, int& fd)
{
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp%ld.%u", static_cast<long>(::getpid()), g_copyCounter++);
    tempPath = path + suffix;
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno != EEXIST) return errno;
      continue;
    }
    const int locked = LockWholeFile(fd, F_WRLCK);
    // A clean-up that took the new file before its lock (it removes it):
    // another name.  A file system without locks: the copy stays unlocked.
    if (locked == EAGAIN || (locked == 0 && !StillNamed(AT_FDCWD, tempPath.c_str(), fd))) {
      ::close(fd);
      fd = -1;
      continue;
    }
    return 0;
  }
  return EEXIST;
}

// NewCopyName; the copies of the same file that an interrupted save left
// behind go first.
int CreateTempBeside(const std::string& path, mode_t mode, std::string& tempPath, int& fd)
{
  {
    size_t slash = path.rfind('/');
    RemoveStaleTemps(FolderOf(path), slash == std::string::npos ? path : path.substr(slash + 1));
  }
  return NewCopyName(path, mode, tempPath, fd);
}

// Closes a copy that is about to be put in place, keeping its lock: the
// close reports what the file system could not write (a network file
// system writes on close), and the duplicate in held keeps the copy locked.
int CloseKeepingLock(int& fd, int& held)
{
  held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  int err = held < 0 ? errno : 0;
  if (::close(fd) != 0 && !err) err = errno;
  fd = -1;
  return err;
}

void CloseFd(int& fd)
{
  if (fd >= 0) ::close(fd);
  fd = -1;
}

int WriteAll(int fd, const void* data, size_t size)
{
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

// Puts temp at target: replacing it, or only when target does not exist.
int PlaceFile(const std::string& temp, const std::string& target, bool replace)
{
  if (replace) return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
  // File systems without that rename: a hard link fails on an existing name too.
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    return 0;
  }
  err = errno;
  if (err == EEXIST) return err;
  if (Exists(target)) return EEXIST;
  return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

int CopyContents(int in, int out)
{
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    if (int err = WriteAll(out, buf, static_cast<size_t>(n))) return err;
  }
}

}  // namespace

int RemoveLeftSaveCopies(const std::string& folder)
{
  return RemoveStaleTemps(folder, std::string());
}

int RemoveLeftSaveCopiesOf(const std::string& path)
{
  return RemoveStaleTemps(FolderOf(path), NameOf(path));
}

std::vector<std::string> LeftSaveCopiesOf(const std::string& path)
{
  const std::string folder = FolderOf(path), base = NameOf(path);
  std::vector<std::pair<std::int64_t, std::string>> found;
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (dfd < 0) return {};
  DIR* d = ::fdopendir(dfd);
  if (!d) {
    ::close(dfd);
    return {};
  }
  while (struct dirent* e = ::readdir(d)) {
    const long pid = TempOwner(e->d_name, base);
    struct stat st;
    if (pid < 0 || !IsLeft(dfd, e->d_name, pid) || ::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    found.emplace_back(static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                       folder + "/" + e->d_name);
  }
  ::closedir(d);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

unsigned long CurrentUserId() { return static_cast<unsigned long>(::geteuid()); }

int RemoveLeftPrivateFolders(const std::string& tempFolder)
{
  int dfd = ::open(tempFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return 0;
  DIR* d = ::fdopendir(dfd);
  if (!d) {
    ::close(dfd);
    return 0;
  }
  std::vector<std::string> candidates;
  while (struct dirent* e = ::readdir(d)) {
    // "vestora-<process>-" and the six characters mkdtemp chose.
    const std::string name(e->d_name);
    if (name.compare(0, 8, "vestora-") != 0) continue;
    size_t i = 8;
    long pid = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i < 18) pid = pid * 10 + (name[i++] - '0');
    if (i == 8 || i >= name.size() || name[i] != '-' || name.size() - i - 1 != 6 || pid <= 0) continue;
    if (pid == static_cast<long>(::getpid())) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to know
    candidates.push_back(name);
  }
  int removed = 0;
  for (const std::string& name : candidates) {
    struct stat st;
    if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    int sub = ::openat(dfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (sub < 0) continue;
    DIR* inner = ::fdopendir(sub);
    if (!inner) {
      ::close(sub);
      continue;
    }
    // Only what such a run leaves: regular files of this user.
    while (struct dirent* f = ::readdir(inner)) {
      if (std::strcmp(f->d_name, ".") == 0 || std::strcmp(f->d_name, "..") == 0) continue;
      struct stat fs;
      if (::fstatat(sub, f->d_name, &fs, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(fs.st_mode) && fs.st_uid == ::geteuid())
        ::unlinkat(sub, f->d_name, 0);
    }
    ::closedir(inner);
    if (::unlinkat(dfd, name.c_str(), AT_REMOVEDIR) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

int MakePrivateFolder(const std::string& path)
{
  if (path.empty()) return ENOENT;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    const std::string parent = FolderOf(path);
    if (parent != path && parent != "." && parent != "/" && !IsFolder(parent)) {
      if (int err = MakeFolders(parent, 0700)) return err;
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (::lstat(path.c_str(), &st) != 0) return errno;
  }
  // Judged by the entry itself: a link is never followed, and the owner is
  // compared (a change of mode proves nothing when run as root).
  if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) return ENOTDIR;
  if (st.st_uid != ::geteuid()) return EPERM;
  if ((st.st_mode & 07777) != 0700) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? ENOTDIR : errno;
    struct stat opened;
    int err = 0;
    if (::fstat(fd, &opened) != 0)
      err = errno;
    else if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino || opened.st_uid != ::geteuid())
      err = EPERM;  // replaced meanwhile
    else if (::fchmod(fd, 0700) != 0)
      err = errno;
    ::close(fd);
    if (err) return err;
    if (::lstat(path.c_str(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) return ENOTDIR;
    if (st.st_uid != ::geteuid()) return EPERM;
    if ((st.st_mode & 07777) != 0700) return EACCES;
  }
  return 0;
}

int AdoptPrivateFolderFiles(const std::string& from, const std::string& to)
{
  // Only a real folder of this user (never through a link), and only its
  // regular files of this user: nothing somebody else planted moves along.
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0 || S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::geteuid())
    return 0;
  DIR* d = ::opendir(from.c_str());
  if (!d) return 0;
  const std::string src = from.empty() || from.back() == '/' ? from : from + "/";
  const std::string dst = to.empty() || to.back() == '/' ? to : to + "/";
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);
  int moved = 0;
  for (const std::string& name : names) {
    struct stat f;
    if (::lstat((src + name).c_str(), &f) != 0 || !S_ISREG(f.st_mode) || f.st_uid != ::geteuid()) continue;
    struct stat there;
    if (::lstat((dst + name).c_str(), &there) == 0) continue;  // never over a file of the new folder
    if (::rename((src + name).c_str(), (dst + name).c_str()) == 0) ++moved;
  }
  ::rmdir(from.c_str());  // only when nothing is left in it
  return moved;
}

// Copies the open file `in` into `out` with the mode and times of `st`
// (the file's own) and flushes it to the disk.
static int WriteCopyOf(int in, int out, const struct stat& st) {
  int err = CopyContents(in, out);
  if (!err && ::fchmod(out, st.st_mode & 07777) != 0) err = errno;
  if (!err) {
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
  }
  if (!err && ::fsync(out) != 0) err = errno;
  return err;
}

int CopyFileTo(const std::string& source, const std::string& target, bool overwrite)
{
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st;
  if (::fstat(in, &st) != 0) {
    int err = errno;
    ::close(in);
    return err;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(in);
    return EISDIR;
  }
  if (!overwrite && Exists(target)) {
    ::close(in);
    return EEXIST;
  }
  std::string temp;
  int out = -1;
  int err = CreateTempBeside(target, 0600, temp, out);
  if (err) {
    ::close(in);
    return err;
  }
  err = WriteCopyOf(in, out, st);
  ::close(in);
  int held = -1;
  if (int closeErr = CloseKeepingLock(out, held); !err) err = closeErr;
  if (!err) err = PlaceFile(temp, target, overwrite);
  if (err) ::unlink(temp.c_str());
  CloseFd(held);
  return err;
}

int MovePath(const std::string& source, const std::string& target)
{
  struct stat st;
  if (::lstat(source.c_str(), &st) != 0) return errno;
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    if (Exists(target)) return EEXIST;
    if (::rename(source.c_str(), target.c_str()) == 0) return 0;
    err = errno;
  }
  if (err != EXDEV) return err;
  // Another file system: copy, then delete the original.
  if (IsFolder(source)) return EXDEV;
  err = CopyFileTo(source, target, false);
  if (err) return err;
  if (::unlink(source.c_str()) != 0) {
    err = errno;
    ::unlink(target.c_str());
    return err;
  }
  return 0;
}

int DeleteFileAt(const std::string& path)
{
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int MakeFolder(const std::string& path, mode_t mode)
{
  return ::mkdir(path.c_str(), mode) == 0 ? 0 : errno;
}

int MakeFolders(const std::string& path, mode_t mode)
{
  if (path.empty()) return ENOENT;
  if (IsFolder(path)) return 0;
  std::string parent = FolderOf(path);
  if (parent != path && parent != "." && parent != "/" && !IsFolder(parent)) {
    if (int err = MakeFolders(parent, mode)) return err;
  }
  if (::mkdir(path.c_str(), mode) == 0) return 0;
  int err = errno;
  if (err == EEXIST && IsFolder(path)) return 0;
  return err;
}

int SetMode(const std::string& path, mode_t mode)
{
  return ::chmod(path.c_str(), mode) == 0 ? 0 : errno;
}

namespace {

// Makes the backup-to-be of path beside backupPath: a second name of the
// same bytes "<backupPath>.tmp<pid>.<n>", or a copy where the file system
// has no second names.  held keeps it from the clean-ups of others until it
// is renamed to backupPath or removed.  False when none could be made.
bool MakeBackupCopy(const std::string& path, const std::string& backupPath, std::string& name, int& held)
{
  held = -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp%ld.%u", static_cast<long>(::getpid()), g_copyCounter++);
    name = backupPath + suffix;
    if (::link(path.c_str(), name.c_str()) == 0) {
      // A read lock: the document's own lock on these bytes may be a read
      // lock, and a clean-up asks for a write lock, which either refuses.
      held = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (held >= 0) (void)LockWholeFile(held, F_RDLCK);
      return true;
    }
    if (errno != EEXIST) break;
  }
  // No second names here: a copy.
  int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  int err = ::fstat(in, &st) != 0 ? errno : 0;
  int out = -1;
  if (!err) err = NewCopyName(backupPath, 0600, name, out);
  const bool created = out >= 0;
  if (!err) err = WriteCopyOf(in, out, st);
  ::close(in);
  if (out >= 0) {
    if (int closeErr = CloseKeepingLock(out, held); !err) err = closeErr;
  }
  if (err) {
    CloseFd(out);
    if (created) ::unlink(name.c_str());
    CloseFd(held);
    name.clear();
    return false;
  }
  return true;
}

// Whether backupPath is the very entry path names (a backup opened and
// saved under its own name: "x.bak" is its own backup), not a second name
// of its bytes.
bool IsSameEntry(const std::string& path, const std::string& backupPath)
{
  if (path == backupPath) return true;
  const std::string nameA = NameOf(path), nameB = NameOf(backupPath);
  if (nameA.size() != nameB.size()) return false;
  const std::string folderA = FolderOf(path), folderB = FolderOf(backupPath);
  if (folderA != folderB && !SameFile(folderA, folderB)) return false;
  if (nameA == nameB) return true;
  // A folder that ignores letter case finds one entry under both spellings.
  for (size_t i = 0; i < nameA.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(nameA[i])) != std::tolower(static_cast<unsigned char>(nameB[i])))
      return false;
  return SameFile(path, backupPath);
}

// The backup a save of path keeps: none when the given one is the very
// entry path names (a file that is its own backup keeps none: the new bytes
// are what it holds afterwards, never the old ones moved back over them).
std::string BackupKeptFor(const std::string& path, const std::string& givenBackupPath)
{
  return !givenBackupPath.empty() && IsSameEntry(path, givenBackupPath) ? std::string() : givenBackupPath;
}

std::atomic<SaveStepHook> g_saveStepHook{nullptr};

std::mutex g_writeHookLock;
FileWriteHook g_writeHook;

void SaveStep(int step)
{
  if (SaveStepHook hook = g_saveStepHook.load()) hook(step);
}

// The modes of a file that replaces path: the one it is created with and,
// where the replaced file's permission bits are kept, those bits (set before
// the rename; the new file is private while it is written). A new file gets
// mode as the umask allows (what the folder's creation rights give), never
// more.
struct ReplacingModes {
  mode_t create;
  mode_t final = 0;
  bool setFinal = false;
};

ReplacingModes ModesReplacing(const std::string& path, mode_t mode, bool keepMode)
{
  ReplacingModes modes{mode};
  struct stat st;
  if (keepMode && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    modes.final = st.st_mode & 07777;
    modes.setFinal = true;
    modes.create = 0600;
  }
  return modes;
}

// Makes the renames in path's folder durable.
void SyncFolderOf(const std::string& path)
{
  int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

int WriteFileReplacing(const std::string& path, const void* data, size_t size, mode_t mode, bool keepMode,
                       const std::string& givenBackupPath, bool backupOnlyWhenMissing)
{
  const std::string backupPath = BackupKeptFor(path, givenBackupPath);
  // The file being replaced keeps its permission bits.
  const ReplacingModes modes = ModesReplacing(path, mode, keepMode);
  std::string temp;
  int fd = -1;
  int err = CreateTempBeside(path, modes.create, temp, fd);
  if (err) return err;
  // What earlier saves cut short left of the backup goes too.
  if (!backupPath.empty()) RemoveStaleTemps(FolderOf(backupPath), NameOf(backupPath));
  // The file being replaced gets its second name (its backup-to-be) before
  // the new content is written: beside a copy that a kill leaves, it records
  // which file the copy was made to replace, so that the next open of that
  // file knows the copy for its own save's (IsSaveCopyOf).
  std::string backup, older;
  int backupHeld = -1, olderHeld = -1;
  const bool backingUp =
      !backupPath.empty() && Exists(path) && !(backupOnlyWhenMissing && Exists(backupPath)) &&
      MakeBackupCopy(path, backupPath, backup, backupHeld);
  BeforeFileWrite(path);
  err = WriteAll(fd, data, size);
  if (!err && modes.setFinal && ::fchmod(fd, modes.final) != 0) err = errno;
  if (!err && ::fsync(fd) != 0) err = errno;
  int held = -1;
  if (int closeErr = CloseKeepingLock(fd, held); !err) err = closeErr;
  if (err) {
    ::unlink(temp.c_str());
    CloseFd(held);
    if (backingUp) ::unlink(backup.c_str());
    CloseFd(backupHeld);
    return err;
  }
  // The new file is complete on disk.  The file it replaces becomes the
  // backup before the new one takes its place, so that whenever a save is
  // cut short (killed, a crash) the backup beside the file is whole and is
  // the generation before the file's: the older backup while the file is
  // the old one, the old file once the new one is there (never only a copy
  // that a later clean-up removes).  The older backup keeps a second name
  // meanwhile: a save that fails puts it back, so the file and its backup
  // are as they were; a backup that cannot be made keeps the older one and
  // the save goes on.
  SaveStep(1);
  bool backupPlaced = false, hadBackup = false;
  if (backingUp) {
    SaveStep(2);
    hadBackup = Exists(backupPath);
    if (hadBackup && !MakeBackupCopy(backupPath, backupPath, older, olderHeld)) older.clear();
    SaveStep(3);
    backupPlaced = ::rename(backup.c_str(), backupPath.c_str()) == 0;
    // A rename between two names of one file (the backup was the file
    // already) leaves both names: the spare one goes.
    ::unlink(backup.c_str());
    if (!backupPlaced) {
      if (!older.empty()) ::unlink(older.c_str());
      older.clear();
      CloseFd(olderHeld);
    }
    CloseFd(backupHeld);
    SaveStep(4);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    CloseFd(held);
    if (backupPlaced) {
      // The older backup back in its place; none when there was none.
      // (Where no second name of it could be kept, the backup holds the
      // file as it still is.)
      if (!hadBackup)
        ::unlink(backupPath.c_str());
      else if (!older.empty() && ::rename(older.c_str(), backupPath.c_str()) != 0)
        ::unlink(older.c_str());
    }
    CloseFd(olderHeld);
    return err;
  }
  CloseFd(held);
  SaveStep(5);
  if (!older.empty()) ::unlink(older.c_str());
  CloseFd(olderHeld);
  SaveStep(6);
  SyncFolderOf(path);
  return 0;
}

}  // namespace

int WriteFileAtomic(const std::string& path, const void* data, size_t size, mode_t mode, bool keepMode)
{
  return WriteFileReplacing(path, data, size, mode, keepMode, std::string(), false);
}

int WriteFileThrough(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                     mode_t mode, bool keepMode)
{
  const ReplacingModes modes = ModesReplacing(path, mode, keepMode);
  std::string temp;
  int fd = -1;
  int err = CreateTempBeside(path, modes.create, temp, fd);
  if (err) return err;
  // The bits the file ends with: those of the file it replaces, or those a
  // new file gets (its creation mode as the umask allowed).
  mode_t finalMode = modes.final;
  if (!modes.setFinal) {
    struct stat made;
    if (::fstat(fd, &made) != 0) {
      err = errno;
      CloseFd(fd);
      ::unlink(temp.c_str());
      return err;
    }
    finalMode = made.st_mode & 07777;
  }
  bool written = false;
  try {
    BeforeFileWrite(path);
    written = write(temp);
  } catch (...) {
    CloseFd(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (!written) err = EIO;
  // The writer may have written the name through a file of its own, put
  // there beside it and renamed in (as WriteFileAtomic does): the file the
  // name holds now gets the bits and the flush, whichever file it is.
  int named = -1;
  if (!err) {
    named = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (named < 0)
      err = errno;
    else if (::fstat(named, &st) != 0)
      err = errno;
    else if (!S_ISREG(st.st_mode))
      err = EIO;
    else if ((st.st_mode & 07777) != finalMode && ::fchmod(named, finalMode) != 0)
      err = errno;
  }
  if (!err && ::fsync(named) != 0) err = errno;
  CloseFd(named);
  int held = -1;
  if (int closeErr = CloseKeepingLock(fd, held); !err) err = closeErr;
  if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err) ::unlink(temp.c_str());
  CloseFd(held);
  if (err) return err;
  SyncFolderOf(path);
  return 0;
}

int WriteFileBeside(const std::string& path, const void* data, size_t size, std::string& written)
{
  written.clear();
  const ReplacingModes modes = ModesReplacing(path, 0666, true);
  std::string temp;
  int fd = -1;
  int err = CreateTempBeside(path, modes.create, temp, fd);
  if (err) return err;
  BeforeFileWrite(path);
  err = WriteAll(fd, data, size);
  if (!err && modes.setFinal && ::fchmod(fd, modes.final) != 0) err = errno;
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    return err;
  }
  written = temp;
  return 0;
}

int PlaceFileWrittenBeside(const std::string& written, const std::string& path)
{
  if (::rename(written.c_str(), path.c_str()) != 0) return errno;
  SyncFolderOf(path);
  return 0;
}

int WriteFileMovingOldToBackup(const std::string& path, const void* data, size_t size,
                               const std::string& backupPath, bool backupOnlyWhenMissing)
{
  return WriteFileReplacing(path, data, size, 0666, true, backupPath, backupOnlyWhenMissing);
}

SaveStepHook SetSaveStepHook(SaveStepHook hook) { return g_saveStepHook.exchange(hook); }

FileWriteHook SetFileWriteHook(FileWriteHook hook)
{
  std::lock_guard<std::mutex> guard(g_writeHookLock);
  std::swap(hook, g_writeHook);
  return hook;
}

void BeforeFileWrite(const std::string& path)
{
  FileWriteHook hook;
  {
    std::lock_guard<std::mutex> guard(g_writeHookLock);
    hook = g_writeHook;
  }
  if (hook) hook(path);
}

bool IsSaveCopyOf(const std::string& path, const std::string& copy, const std::string& givenBackupPath)
{
  const long pid = TempOwner(NameOf(copy), NameOf(path));
  const std::string backupPath = BackupKeptFor(path, givenBackupPath);
  if (pid < 0 || FolderOf(copy) != FolderOf(path) || backupPath.empty() || !Exists(path)) return false;
  // The save had made the file its backup already (between its renames).
  if (SameFile(path, backupPath)) return true;
  // The file's second name that the save made before it wrote the copy.
  bool recorded = false;
  const std::string folder = FolderOf(backupPath), base = NameOf(backupPath);
  if (DIR* d = ::opendir(folder.c_str())) {
    while (struct dirent* e = ::readdir(d))
      if (TempOwner(e->d_name, base) == pid && SameFile(folder + "/" + e->d_name, path)) {
        recorded = true;
        break;
      }
    ::closedir(d);
  }
  return recorded;
}

int FinishLeftSave(const std::string& path, const std::string& copy, const std::string& givenBackupPath)
{
  const long pid = TempOwner(NameOf(copy), NameOf(path));
  if (pid < 0 || FolderOf(copy) != FolderOf(path)) return EINVAL;
  // The copy is held while the save is finished, and must still be there:
  // another program finishing the same save at the same moment holds it,
  // or has put it in place already (a name it no longer has); either way
  // nothing is done here.
  int copyFd = ::open(copy.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (copyFd < 0) return errno;
  struct CopyHold {
    int& fd;
    ~CopyHold() { CloseFd(fd); }
  } hold{copyFd};
  if (const int locked = LockWholeFile(copyFd, F_WRLCK)) return locked == EAGAIN ? EBUSY : locked;
  if (!StillNamed(AT_FDCWD, copy.c_str(), copyFd)) return ENOENT;
  const std::string backupPath = BackupKeptFor(path, givenBackupPath);
  // The save's copies beside the backup: the file's second name while its
  // move to the backup was not done yet, and the older backup's, which the
  // save gives up once the new content is in place.
  std::vector<std::string> older;
  if (!backupPath.empty()) {
    std::string toBackup;
    const std::string folder = FolderOf(backupPath), base = NameOf(backupPath);
    if (DIR* d = ::opendir(folder.c_str())) {
      while (struct dirent* e = ::readdir(d)) {
        if (TempOwner(e->d_name, base) != pid) continue;
        const std::string name = folder + "/" + e->d_name;
        if (toBackup.empty() && Exists(path) && SameFile(name, path))
          toBackup = name;
        else
          older.push_back(name);
      }
      ::closedir(d);
    }
    // The file the new content replaces becomes the backup (where the save
    // had made it so already, it is).
    if (!toBackup.empty()) {
      if (::rename(toBackup.c_str(), backupPath.c_str()) != 0) return errno;
    } else if (Exists(path) && !SameFile(path, backupPath)) {
      if (::rename(path.c_str(), backupPath.c_str()) != 0) return errno;
    }
  }
  if (::rename(copy.c_str(), path.c_str()) != 0) return errno;
  for (const std::string& name : older) ::unlink(name.c_str());
  SyncFolderOf(path);
  return 0;
}

int BackUpOncePerRun(const std::string& path, const std::string& backupPath, bool& backedUp)
{
  if (backedUp) return 0;
  const FileInfo info = Examine(path);
  if (info.exists) {
    // Never deleted first: a run killed, or a disk full, between a delete
    // and a copy would leave no backup at all.
    if (const int err = CopyFileTo(path, backupPath, true)) return err;
  }
  backedUp = true;
  return 0;
}

int WriteFileKeepingRunBackup(const std::string& path, const std::string& backupPath, const void* data,
                              size_t size, bool& backedUp, bool& written)
{
  written = false;
  const bool exists = Examine(path).exists;
  if (exists && FileHolds(path, data, size)) return 0;
  // A store written for the first time has nothing to keep yet; its first
  // change later in the run still backs up what this run found.
  if (exists) {
    if (const int err = BackUpOncePerRun(path, backupPath, backedUp)) return err;
  }
  if (const int err = WriteFileAtomic(path, data, size, 0600, false)) return err;
  written = true;
  return 0;
}

int ReadWholeFile(const std::string& path, std::vector<unsigned char>& data, size_t maxSize)
{
  data.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return err;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  if (static_cast<uint64_t>(st.st_size) > maxSize) {
    ::close(fd);
    return EFBIG;
  }
  data.reserve(static_cast<size_t>(st.st_size));
  unsigned char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      data.clear();
      return err;
    }
    if (n == 0) break;
    if (data.size() + static_cast<size_t>(n) > maxSize) {
      ::close(fd);
      data.clear();
      return EFBIG;
    }
    data.insert(data.end(), buf, buf + n);
  }
  ::close(fd);
  return 0;
}

bool FileHolds(const std::string& path, const void* data, size_t size)
{
  std::vector<unsigned char> now;
  if (ReadWholeFile(path, now, size + 1) != 0) return false;
  return now.size() == size && (size == 0 || std::memcmp(now.data(), data, size) == 0);
}

// --- Disks ----------------------------------------------------------------

std::string DriveRoot(char letter)
{
  if (letter == 'C' || letter == 'c') return "/";
  return std::string();
}

int DiskSpace(const std::string& path, uint64_t& total, uint64_t& free)
{
  total = free = 0;
  struct statvfs sv;
  if (path.empty()) return ENOENT;
  if (::statvfs(path.c_str(), &sv) != 0) return errno;
  total = static_cast<uint64_t>(sv.f_blocks) * sv.f_frsize;
  free = static_cast<uint64_t>(sv.f_bavail) * sv.f_frsize;
  return 0;
}

}  // namespace platform

namespace platform {

int ReadWholeFileLocked(const std::string& path, std::string& data, size_t maxSize)
{
  data.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  if (int err = LockWholeFile(fd, F_RDLCK)) {
    ::close(fd);
    return err;
  }
  char buf[65536];
  int err = 0;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) break;
    if (data.size() + static_cast<size_t>(n) > maxSize) {
      err = EFBIG;
      break;
    }
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (err) data.clear();
  return err;
}

bool CanWrite(const std::string& path)
{
  if (path.empty()) return false;
  struct stat st;
  const bool folder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return ::access(path.c_str(), folder ? (W_OK | X_OK) : W_OK) == 0;
}

bool FolderTakesNewFiles(const std::string& folder)
{
  if (folder.empty()) return false;
  std::string probe = folder;
  if (probe.back() != '/') probe += '/';
  probe += ".vestora-write-probe-XXXXXX";
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace platform
