/*
 * Finds the user's folders and the program's own path from the environment, the password database
 * and /proc. The lookups build on each other: HomeDir is the fallback under the XDG folders, and
 * an empty string, meaning unknown, is passed upwards. Nothing is cached, so a changed environment
 * counts from the next call.
 */
#include "platform/win/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "platform/win/FileSystem.h"

namespace platform {

namespace {

// An environment value that names an absolute path, without trailing '/'
// (the root stays "/"); empty when unset, empty or relative.
std::string AbsoluteEnv(const char* name)
{
  const char* v = std::getenv(name);
  if (!v || v[0] != '/') return std::string();
  std::string s(v);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// An empty base stays empty, so a missing home folder never turns into "/.local/share".
std::string Join(const std::string& base, const char* sub)
{
  if (base.empty()) return std::string();
  if (base.back() == '/') return base + sub;
  return base + "/" + sub;
}

// The value of one line KEY="..." of the user-dirs file, with $HOME expanded.
std::string UserDirsEntry(const std::string& file, const char* key)
{
  FILE* f = std::fopen(file.c_str(), "r");
  if (!f) return std::string();
  std::string result;
  char line[4096];
  const size_t keyLen = std::strlen(key);
  // The file is small; a bounded number of lines is read.
  for (int n = 0; n < 1000 && std::fgets(line, sizeof line, f); ++n) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    // The '=' must follow at once, or a longer name beginning with the key would match too.
    if (std::strncmp(p, key, keyLen) != 0 || p[keyLen] != '=') continue;
    p += keyLen + 1;
    if (*p != '"') continue;
    ++p;
    const char* end = std::strchr(p, '"');
    if (!end) continue;
    std::string value(p, end);
    if (value.compare(0, 5, "$HOME") == 0) {
      std::string home = HomeDir();
      if (home.empty()) continue;
      value = home + value.substr(5);
    }
    // A later line for the same key wins; a relative value leaves the earlier result. "$HOME/Docs"
    // with home /home/u gives /home/u/Docs.
    if (!value.empty() && value[0] == '/') result = value;
  }
  std::fclose(f);
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

}  // namespace

std::string HomeDir()
{
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit.
  if (size <= 0 || size > (1 << 20)) size = 16384;
  std::vector<char> buf(static_cast<size_t>(size));
  struct passwd pw;
  struct passwd* res = nullptr;
  // A user without an entry also returns 0, with res null. The strings of pw lie in buf, so the
  // folder is copied out before buf goes.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &res) == 0 && res &&
      res->pw_dir && res->pw_dir[0] == '/') {
    std::string s(res->pw_dir);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
  }
  return std::string();
}

std::string XdgDataHome()
{
  std::string v = AbsoluteEnv("XDG_DATA_HOME");
  if (!v.empty()) return v;
  return Join(HomeDir(), ".local/share");
}

std::string XdgConfigHome()
{
  std::string v = AbsoluteEnv("XDG_CONFIG_HOME");
  if (!v.empty()) return v;
  return Join(HomeDir(), ".config");
}

std::string XdgDocumentsDir()
{
  std::string config = XdgConfigHome();
  if (!config.empty()) {
    std::string dir = UserDirsEntry(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR");
    if (IsFolder(dir)) return dir;
  }
  std::string home = HomeDir();
  std::string docs = Join(home, "Documents");
  if (IsFolder(docs)) return docs;
  return home;
}

std::string TempDir()
{
  std::string v = AbsoluteEnv("TMPDIR");
  if (v.empty()) v = "/tmp";
  if (v.back() != '/') v += '/';
  return v;
}

std::string ExecutablePath()
{
  std::vector<char> buf(1024);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::string();
    // readlink cuts a long path silently and adds no terminator, so a full buffer may hold only a
    // part. The buffer doubles from 1024 up to 65536 bytes before the search gives up.
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    if (buf.size() >= (1u << 16)) return std::string();
    buf.resize(buf.size() * 2);
  }
}

std::string ExecutableDir()
{
  std::string exe = ExecutablePath();
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return std::string();
  return exe.substr(0, slash + 1);
}

}  // namespace platform
