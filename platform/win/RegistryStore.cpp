/*
 * Keeps a registry of keys and values in four files under the user's configuration folder, one for
 * each root key. A call that reads or changes a key takes the store's mutex, resolves the handle
 * to a hive and a path, and walks that path in the tree, which Store::Current reads again when its
 * file has changed. Changes go through Store::Modify, which takes a file lock, runs the change on
 * the current tree and writes the whole tree back. Handles hold paths rather than key pointers,
 * because reading a hive again replaces its tree.
 */
#include "platform/win/RegistryStore.h"

#include "platform/win/FileSystem.h"
#include "platform/win/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------
// The tree

struct Value {
  // May be empty: a null name passed to the value functions leads to the value with the empty
  // name.
  std::string name;
  uint32_t type = REG_NONE;
  std::vector<unsigned char> data;
};

struct Key {
  std::string name;
  // In 100-ns intervals since 1601, as FileTimeNow counts them.
  uint64_t lastWrite = 0;
  std::vector<Value> values;                  // in creation order
  std::vector<std::unique_ptr<Key>> subkeys;  // ordered by folded name
};

// Folds byte by byte, so the length stays the same. The result serves for ordering and as a map
// key; the name itself keeps the spelling it was created with.
std::string Folded(const std::string& s)
{
  std::string f(s);
  for (char& c : f) c = static_cast<char>(platform::FoldCp1250(static_cast<unsigned char>(c)));
  return f;
}

// One second after the start of 1970 gives 116444736000000000 + 10000000 = 116444736010000000.
uint64_t FileTimeNow()
{
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  // 100-ns intervals between 1601-01-01 and 1970-01-01.
  const uint64_t epochShift = 116444736000000000ull;
  return epochShift + static_cast<uint64_t>(ts.tv_sec) * 10000000ull +
         static_cast<uint64_t>(ts.tv_nsec) / 100u;
}

// The pointer stays good while sibling keys are added, since each key has its own allocation, but
// not after the key is erased or the hive is read again.
Key* FindSubkey(Key& key, const std::string& name)
{
  for (auto& k : key.subkeys)
    if (platform::EqualNoCase(k->name, name)) return k.get();
  return nullptr;
}

// The pointer leads into the vector itself, so adding or erasing a value may invalidate it.
Value* FindValue(Key& key, const std::string& name)
{
  for (auto& v : key.values)
    if (platform::EqualNoCase(v.name, name)) return &v;
  return nullptr;
}

// The caller must have made sure that no subkey has this name: a duplicate would be written to the
// file, and Reader would then refuse the whole file. The new key goes before the first one with a
// greater folded name, which keeps the strict order Reader demands. The parent gets the new key's
// write time.
Key* AddSubkey(Key& key, const std::string& name)
{
  auto k = std::make_unique<Key>();
  k->name = name;
  k->lastWrite = FileTimeNow();
  Key* raw = k.get();
  const std::string folded = Folded(name);
  auto pos = std::find_if(key.subkeys.begin(), key.subkeys.end(),
                          [&](const std::unique_ptr<Key>& o) { return Folded(o->name) > folded; });
  key.subkeys.insert(pos, std::move(k));
  key.lastWrite = raw->lastWrite;
  return raw;
}

// Splits a key path at '\'; empty levels are skipped.  False when a level is
// too long or the path too deep.
bool SplitPath(const char* path, std::vector<std::string>& parts)
{
  parts.clear();
  // A null path means no levels, that is, the key the handle itself names.
  if (!path) return true;
  std::string cur;
  for (const char* p = path;; ++p) {
    // The end of the string closes the last level just as a separator does. "\Software\\Test\"
    // gives the two levels Software and Test.
    if (*p == '\\' || *p == '\0') {
      if (!cur.empty()) {
        if (cur.size() > kRegMaxKeyNameLength) return false;
        parts.push_back(cur);
        if (parts.size() > kRegMaxKeyDepth) return false;
        cur.clear();
      }
      if (*p == '\0') break;
    } else {
      cur += *p;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The file form
//
//   8 bytes   "KVDREG" 0x1A 0x01
//   the root key record
//   4 bytes   CRC-32 of everything before
//
// A key record: name (u16 length, bytes), last write time (u64), value count
// (u32), each value as name (u16 length, bytes), type (u32), data (u32
// length, bytes), then the subkey count (u32) and the subkey records.  All
// numbers little-endian.

const unsigned char kMagic[8] = {'K', 'V', 'D', 'R', 'E', 'G', 0x1A, 0x01};
// 268435456 bytes; a longer file is not taken as a store.
const size_t kMaxStoreFile = 256u << 20;

// The common reflected CRC-32, as zlib computes it: the nine bytes "123456789" give 0xCBF43926.
// The table is filled once, whichever thread comes first.
uint32_t Crc32(const unsigned char* data, size_t size)
{
  static uint32_t table[256];
  static std::once_flag once;
  std::call_once(once, [] {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
  });
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Builds the file form in memory. Numbers go out lowest byte first whatever the machine's own
// order: U32 of 0x12345678 appends 78 56 34 12.
class Writer {
 public:
  std::vector<unsigned char> out;
  // Only the low 16 bits are kept, so the name length limits must not exceed 65535; a longer name
  // would get a wrong length and shift everything after it.
  void U16(uint32_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i))); }
  void U32(uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i))); }
  void U64(uint64_t v) { for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i))); }
  void Bytes(const void* p, size_t n)
  {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
  }
  // The order of the fields must match Reader::KeyRecord exactly, for the records carry no tags.
  // Subkeys follow depth first, each record complete before the next begins.
  void KeyRecord(const Key& k)
  {
    U16(static_cast<uint32_t>(k.name.size()));
    Bytes(k.name.data(), k.name.size());
    U64(k.lastWrite);
    U32(static_cast<uint32_t>(k.values.size()));
    for (const Value& v : k.values) {
      U16(static_cast<uint32_t>(v.name.size()));
      Bytes(v.name.data(), v.name.size());
      U32(v.type);
      U32(static_cast<uint32_t>(v.data.size()));
      Bytes(v.data.data(), v.data.size());
    }
    U32(static_cast<uint32_t>(k.subkeys.size()));
    for (const auto& s : k.subkeys) KeyRecord(*s);
  }
};

std::vector<unsigned char> Serialize(const Key& root)
{
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.KeyRecord(root);
  // The checksum is computed before its own four bytes are appended, so it covers the magic and
  // the records only.
  w.U32(Crc32(w.out.data(), w.out.size()));
  return std::move(w.out);
}

// Reads a store file; every count and length is checked against the bytes
// that remain, so a damaged file cannot make it read or allocate past them.
class Reader {
 public:
  // Holds pointers into the caller's bytes, which must outlive it.
  Reader(const unsigned char* p, size_t n) : p_(p), end_(p + n) {}

  // On failure k may be partly filled, which is why Parse reads into a tree of its own. The root
  // record has depth 0 and is the only one that may have an empty name.
  bool KeyRecord(Key& k, uint32_t depth, bool isRoot)
  {
    // Also bounds the recursion, so a file of deeply nested records cannot exhaust the stack.
    if (depth > kRegMaxKeyDepth) return false;
    uint32_t nameLen;
    if (!U16(nameLen) || nameLen > kRegMaxKeyNameLength) return false;
    if (!isRoot && nameLen == 0) return false;
    if (!Text(k.name, nameLen)) return false;
    // Such a key could never be reached: SplitPath takes the backslash as a separator, and paths
    // arrive as strings ended by a zero byte.
    if (k.name.find('\\') != std::string::npos || k.name.find('\0') != std::string::npos) return false;
    if (!U64(k.lastWrite)) return false;
    uint32_t count;
    // Name length 2, type 4 and data length 4 make the 10. With 40 bytes left a count above 4 is
    // refused before reserve allocates anything for it.
    if (!U32(count) || count > Left() / 10) return false;  // a value takes at least 10 bytes
    k.values.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      Value v;
      uint32_t len;
      if (!U16(len) || len > kRegMaxValueNameLength || !Text(v.name, len)) return false;
      // The length is checked against the rest before p_ + len is formed.
      if (!U32(v.type) || !U32(len) || len > kRegMaxValueSize || len > Left()) return false;
      v.data.assign(p_, p_ + len);
      p_ += len;
      // Lookups stop at the first match, so a second value of the same name would be out of reach.
      if (FindValue(k, v.name)) return false;
      k.values.push_back(std::move(v));
    }
    // Name length 2, write time 8 and two counts of 4 make the 18.
    if (!U32(count) || count > Left() / 18) return false;  // a subkey takes at least 18 bytes
    std::string previous;
    for (uint32_t i = 0; i < count; ++i) {
      auto s = std::make_unique<Key>();
      if (!KeyRecord(*s, depth + 1, false)) return false;
      std::string folded = Folded(s->name);
      // The comparison is strict, so two names that fold alike are refused as well.
      if (i > 0 && !(previous < folded)) return false;  // duplicates or out of order
      previous = folded;
      k.subkeys.push_back(std::move(s));
    }
    return true;
  }

  bool AtEnd() const { return p_ == end_; }

 private:
  size_t Left() const { return static_cast<size_t>(end_ - p_); }
  bool U16(uint32_t& v)
  {
    if (Left() < 2) return false;
    v = p_[0] | (static_cast<uint32_t>(p_[1]) << 8);
    p_ += 2;
    return true;
  }
  bool U32(uint32_t& v)
  {
    if (Left() < 4) return false;
    v = 0;
    // Goes from the highest byte down: 78 56 34 12 is read as 0x12345678.
    for (int i = 3; i >= 0; --i) v = (v << 8) | p_[i];
    p_ += 4;
    return true;
  }
  bool U64(uint64_t& v)
  {
    if (Left() < 8) return false;
    v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p_[i];
    p_ += 8;
    return true;
  }
  bool Text(std::string& s, uint32_t len)
  {
    if (len > Left()) return false;
    s.assign(reinterpret_cast<const char*>(p_), len);
    p_ += len;
    return true;
  }

  const unsigned char* p_;
  const unsigned char* end_;
};

// False when the bytes are not a whole, undamaged store.
bool Parse(const std::vector<unsigned char>& bytes, Key& root)
{
  // The caller's tree is emptied first and filled only at the end, so a failed parse leaves an
  // empty root and no partial tree.
  root = Key();
  // Magic 8, checksum 4 and an empty root record 18: no store is shorter than 30 bytes.
  if (bytes.size() < sizeof kMagic + 4 + 18) return false;
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  const size_t body = bytes.size() - 4;
  uint32_t stored = 0;
  for (int i = 3; i >= 0; --i) stored = (stored << 8) | bytes[body + static_cast<size_t>(i)];
  if (Crc32(bytes.data(), body) != stored) return false;
  Reader r(bytes.data() + sizeof kMagic, body - sizeof kMagic);
  Key parsed;
  // Bytes left over after the root record make the file invalid even though the checksum fits.
  if (!r.KeyRecord(parsed, 0, true) || !r.AtEnd()) return false;
  root = std::move(parsed);
  return true;
}

// ---------------------------------------------------------------------------
// Roots, hives and handles

enum { kClasses, kUser, kMachine, kUsers, kHiveCount };
// Indexed by the enumeration above, whose order follows the root handles' numbers; all three must
// change together.
const char* const kHiveFiles[kHiveCount] = {"registry-classes.dat", "registry-user.dat",
                                            "registry-machine.dat", "registry-users.dat"};

// The root handles are the fixed numbers 0x80000000 to 0x80000003, so 0x80000001 gives 1, the user
// hive. Other handles give -1 and are looked up in the store's table.
int HiveOfRoot(HKEY key)
{
  const uintptr_t v = reinterpret_cast<uintptr_t>(key);
  if (v >= 0x80000000u && v <= 0x80000003u) return static_cast<int>(v - 0x80000000u);
  return -1;
}

// Asked anew on each use, so a changed $XDG_CONFIG_HOME moves the store during the run; Current
// notices by the file name.
std::string StoreFolder()
{
  std::string config = platform::XdgConfigHome();
  if (config.empty()) return std::string();
  return config + "/Tarnel-KVD";
}

// The cached tree of one file, with what is needed to tell whether the file has changed since it
// was read.
struct Hive {
  std::string file;  // the file the tree below was read from
  bool known = false;
  bool damaged = false;  // the file exists but is not a readable store
  bool existed = false;
  // The file's stat data when the tree was read or last written.
  struct stat seen {};
  Key root;
};

// What an open handle stands for. The path is looked up again at each use, so a handle outlives a
// re-read of the tree, and its key may meanwhile have been deleted by another handle or process.
struct Handle {
  int hive;
  std::vector<std::string> path;
  // The rights asked for at opening; roots have all of them.
  uint32_t access;
};

class Store {
 public:
  static Store& Instance()
  {
    static Store store;
    return store;
  }

  // Guards the trees, the handles and the list of loaded trees. The functions that take an HKEY
  // lock it and the helpers do not: it is not recursive, so locking it again inside would hang.
  std::mutex mutex;

  // The hive's tree as the file holds it now.
  Hive& Current(int h)
  {
    // The caller holds the mutex. A re-read destroys the old tree, so key pointers from an earlier
    // call must not be kept. Without a configuration folder the file name is empty and the hive
    // reads as an empty tree.
    Hive& hive = hives_[h];
    const std::string folder = StoreFolder();
    const std::string file = folder.empty() ? std::string() : folder + "/" + kHiveFiles[h];
    struct stat st {};
    const bool exists = !file.empty() && ::stat(file.c_str(), &st) == 0;
    // Device, inode, size and the time to the nanosecond are compared, so a file replaced by
    // another process is noticed even when its size is the same. A file that appeared or vanished
    // counts as a change too.
    const bool same = hive.known && hive.file == file && hive.existed == exists &&
                      (!exists || (st.st_ino == hive.seen.st_ino && st.st_dev == hive.seen.st_dev &&
                                   st.st_size == hive.seen.st_size &&
                                   st.st_mtim.tv_sec == hive.seen.st_mtim.tv_sec &&
                                   st.st_mtim.tv_nsec == hive.seen.st_mtim.tv_nsec));
    if (same) return hive;
    hive.file = file;
    hive.known = true;
    hive.existed = exists;
    // This stat was taken before the reading: if the file is replaced in between, the next
    // comparison differs and the file is read again.
    hive.seen = st;
    hive.damaged = false;
    hive.root = Key();
    if (exists) {
      std::vector<unsigned char> bytes;
      // A damaged hive reads as an empty tree; the flag makes Modify set the file aside before it
      // writes.
      if (platform::ReadWholeFile(file, bytes, kMaxStoreFile) != 0 || !Parse(bytes, hive.root))
        hive.damaged = true;
    }
    return hive;
  }

  // Runs change on the hive's current tree under the store's file lock and
  // writes the tree when change succeeds and reports that it changed it.
  template <class Change>
  long Modify(int h, Change change)
  {
    // Unlike reading, a change needs a real folder, so without one it is refused.
    const std::string folder = StoreFolder();
    if (folder.empty()) return ERROR_ACCESS_DENIED;
    if (platform::MakeFolders(folder, 0700) != 0) return ERROR_ACCESS_DENIED;
    // The lock sits on a file of its own, because the store file can be renamed aside below and
    // would take a lock on it along. The lock file is left in place afterwards.
    const std::string lockName = folder + "/" + kHiveFiles[h] + ".lock";
    int lock = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return ERROR_ACCESS_DENIED;
    while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Must come after the lock: a tree read earlier could lack what another process has just
    // written, and writing it back would lose that change.
    Hive& hive = Current(h);
    bool changed = false;
    // A change that returns an error must have left the tree as it was, since nothing here takes
    // it back; the callers make their checks before they alter anything. If it succeeds but
    // reports no change, no file is written.
    long rc = change(hive.root, changed);
    if (rc == ERROR_SUCCESS && changed) {
      if (hive.damaged && hive.existed) {
        // Keep what could not be read instead of writing over it.
        const std::string aside = hive.file + ".damaged";
        ::rename(hive.file.c_str(), aside.c_str());
      }
      std::vector<unsigned char> bytes = Serialize(hive.root);
      if (platform::WriteFileAtomic(hive.file, bytes.data(), bytes.size(), 0600, false) != 0) {
        rc = ERROR_CANTWRITE;
        // The tree in memory now differs from the file; the next Current reads the file again.
        hive.known = false;  // drop the change made in memory
      } else {
        struct stat st {};
        ::stat(hive.file.c_str(), &st);
        // Remembering the stat of the file just written spares the next call from parsing it
        // again. The lock is still held, so no other Modify can have replaced it in between.
        hive.seen = st;
        hive.existed = true;
        hive.damaged = false;
      }
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return rc;
  }

  // Resolution of a handle to its hive and path; false for an unknown handle.
  bool Resolve(HKEY key, Handle& out)
  {
    // Roots need no entry in the table: each resolves to the empty path with full access.
    int root = HiveOfRoot(key);
    if (root >= 0) {
      out.hive = root;
      out.path.clear();
      out.access = KEY_ALL_ACCESS;
      return true;
    }
    auto it = handles_.find(reinterpret_cast<uintptr_t>(key));
    if (it == handles_.end()) return false;
    out = it->second;
    return true;
  }

  // Numbers start at 0x10000 and go up by 4: 0x10000, 0x10004 and so on. A closed handle's number
  // is not given out again, so a stale handle is refused rather than naming another key.
  HKEY NewHandle(const Handle& h)
  {
    uintptr_t id = next_;
    next_ += 4;
    handles_[id] = h;
    return reinterpret_cast<HKEY>(id);
  }

  bool CloseHandle(HKEY key)
  {
    return handles_.erase(reinterpret_cast<uintptr_t>(key)) > 0;
  }

  // Loaded trees: (hive, folded path) to their native file name.
  std::map<std::pair<int, std::string>, std::string> loaded;

 private:
  Hive hives_[kHiveCount];
  std::map<uintptr_t, Handle> handles_;
  uintptr_t next_ = 0x10000;
};

// An empty path gives the root itself; a missing level gives null.
Key* Walk(Key& root, const std::vector<std::string>& path)
{
  Key* k = &root;
  for (const std::string& part : path) {
    k = FindSubkey(*k, part);
    if (!k) return nullptr;
  }
  return k;
}

// Each level ends in a backslash, so the levels A and B cannot be confused with one level AB.
// Spellings that differ only in case give the same string.
std::string JoinFolded(const std::vector<std::string>& path)
{
  std::string s;
  for (const std::string& p : path) {
    s += Folded(p);
    s += '\\';
  }
  return s;
}

std::string NameOf(const char* name)
{
  return name ? std::string(name) : std::string();
}

// The open key of a handle in the hive's current tree, with the access check.
long OpenedKey(Store& s, HKEY key, uint32_t need, Handle& h, Key*& k)
{
  if (!s.Resolve(key, h)) return ERROR_INVALID_HANDLE;
  if ((h.access & need) != need) return ERROR_ACCESS_DENIED;
  // ERROR_KEY_DELETED means that the handle is fine but its path no longer leads to a key.
  k = Walk(s.Current(h.hive).root, h.path);
  return k ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Runs before the callers take the mutex or touch the store, so a missing or damaged file leaves
// the hive as it was. A file that cannot be read and one that is no valid store give different
// errors.
long ReadTreeFile(const char* file, Key& tree)
{
  if (!file || !*file) return ERROR_INVALID_PARAMETER;
  std::vector<unsigned char> bytes;
  int err = platform::ReadWholeFile(platform::NativePath(file), bytes, kMaxStoreFile);
  if (err == ENOENT || err == ENOTDIR) return ERROR_FILE_NOT_FOUND;
  if (err == EACCES || err == EPERM) return ERROR_ACCESS_DENIED;
  if (err) return ERROR_CANTREAD;
  return Parse(bytes, tree) ? ERROR_SUCCESS : ERROR_BADDB;
}

long WriteTreeFile(const std::string& nativeFile, const Key& tree)
{
  // The saved tree's root record carries the key's own name.
  std::vector<unsigned char> bytes = Serialize(tree);
  int err = platform::WriteFileAtomic(nativeFile, bytes.data(), bytes.size(), 0600, false);
  if (err == EACCES || err == EPERM) return ERROR_ACCESS_DENIED;
  return err ? ERROR_CANTWRITE : ERROR_SUCCESS;
}

// A deep copy, needed because subkeys have a single owner. Write times are copied as well, so
// restored subkeys keep those of the file.
std::unique_ptr<Key> CloneKey(const Key& k)
{
  auto c = std::make_unique<Key>();
  c->name = k.name;
  c->lastWrite = k.lastWrite;
  c->values = k.values;
  for (const auto& s : k.subkeys) c->subkeys.push_back(CloneKey(*s));
  return c;
}

}  // namespace

// ---------------------------------------------------------------------------

long RegOpenKeyEx(HKEY key, const char* subKey, uint32_t, uint32_t access, HKEY* result)
{
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle base;
  if (!s.Resolve(key, base)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  if (!SplitPath(subKey, parts)) return ERROR_INVALID_PARAMETER;
  Key* k = Walk(s.Current(base.hive).root, base.path);
  if (!k) return ERROR_KEY_DELETED;
  // Bits outside KEY_ALL_ACCESS are dropped; what remains is checked when the handle is used, not
  // here.
  Handle h{base.hive, base.path, access & KEY_ALL_ACCESS};
  // A null or empty subKey skips the loop and gives a second handle to the same key.
  for (const std::string& part : parts) {
    k = FindSubkey(*k, part);
    if (!k) return ERROR_FILE_NOT_FOUND;
    // The stored spelling goes into the path, not the caller's.
    h.path.push_back(k->name);
  }
  if (h.path.size() > kRegMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  *result = s.NewHandle(h);
  return ERROR_SUCCESS;
}

long RegCreateKeyEx(HKEY key, const char* subKey, uint32_t, const char*, uint32_t, uint32_t access,
                    const void*, HKEY* result, uint32_t* disposition)
{
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle base;
  if (!s.Resolve(key, base)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  if (!SplitPath(subKey, parts) || base.path.size() + parts.size() > kRegMaxKeyDepth)
    return ERROR_INVALID_PARAMETER;

  Handle h{base.hive, base.path, access & KEY_ALL_ACCESS};
  bool created = false;
  // The lock is taken even when the key turns out to exist, because only the tree read under it
  // can tell whether the key is missing.
  long rc = s.Modify(base.hive, [&](Key& root, bool& changed) -> long {
    h.path = base.path;
    created = false;
    Key* k = Walk(root, base.path);
    if (!k) return ERROR_KEY_DELETED;
    for (const std::string& part : parts) {
      Key* next = FindSubkey(*k, part);
      if (!next) {
        // The right to create is checked at the first missing level only; levels below it lie in a
        // key this call has made. For A\B\C with A present, B is checked and C is not. The refusal
        // comes before any change to the tree.
        if (!created && (base.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
        next = AddSubkey(*k, part);
        created = changed = true;
      }
      k = next;
      h.path.push_back(k->name);
    }
    return ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  // A new key is reported when at least one level had to be made.
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = s.NewHandle(h);
  return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key)
{
  // Roots are not in the table; closing one succeeds and does nothing.
  if (HiveOfRoot(key) >= 0) return ERROR_SUCCESS;
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  return s.CloseHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

long RegDeleteKey(HKEY key, const char* subKey)
{
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle base;
  if (!s.Resolve(key, base)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts;
  if (!subKey || !SplitPath(subKey, parts)) return ERROR_INVALID_PARAMETER;
  // With an empty subKey the full path is the handle's own, so the call deletes the key the handle
  // stands for. Handles left open on it then give ERROR_KEY_DELETED.
  std::vector<std::string> full = base.path;
  full.insert(full.end(), parts.begin(), parts.end());
  if (full.empty()) return ERROR_ACCESS_DENIED;  // a root stays
  return s.Modify(base.hive, [&](Key& root, bool& changed) -> long {
    if (!Walk(root, base.path)) return ERROR_KEY_DELETED;
    std::vector<std::string> parentPath(full.begin(), full.end() - 1);
    Key* parent = Walk(root, parentPath);
    Key* victim = parent ? FindSubkey(*parent, full.back()) : nullptr;
    if (!victim) return ERROR_FILE_NOT_FOUND;
    // Only a key without subkeys goes; its values go with it.
    if (!victim->subkeys.empty()) return ERROR_ACCESS_DENIED;
    // Searched by address, as erase needs a position and FindSubkey gives only a pointer. After
    // this victim is destroyed.
    parent->subkeys.erase(std::find_if(parent->subkeys.begin(), parent->subkeys.end(),
                                       [&](const std::unique_ptr<Key>& p) { return p.get() == victim; }));
    parent->lastWrite = FileTimeNow();
    changed = true;
    return ERROR_SUCCESS;
  });
}

long RegSetValueEx(HKEY key, const char* name, uint32_t, uint32_t type, const void* data, uint32_t size)
{
  if (size > 0 && !data) return ERROR_INVALID_PARAMETER;
  if (size > kRegMaxValueSize) return ERROR_INVALID_PARAMETER;
  const std::string valueName = NameOf(name);
  if (valueName.size() > kRegMaxValueNameLength) return ERROR_INVALID_PARAMETER;
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  if (!s.Resolve(key, h)) return ERROR_INVALID_HANDLE;
  if ((h.access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  return s.Modify(h.hive, [&](Key& root, bool& changed) -> long {
    Key* k = Walk(root, h.path);
    if (!k) return ERROR_KEY_DELETED;
    Value* v = FindValue(*k, valueName);
    if (!v) {
      // A new value goes to the end, keeping creation order. An existing one keeps its place and
      // the spelling of its name; only type and data are replaced.
      k->values.push_back(Value());
      v = &k->values.back();
      v->name = valueName;
    }
    v->type = type;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    v->data.assign(bytes, bytes + size);
    k->lastWrite = FileTimeNow();
    changed = true;
    return ERROR_SUCCESS;
  });
}

// Size is the buffer's length on entry and the value's on return. With data null only type and
// length are reported, so a caller can ask for the length first.
long RegQueryValueEx(HKEY key, const char* name, uint32_t*, uint32_t* type, void* data, uint32_t* size)
{
  if (data && !size) return ERROR_INVALID_PARAMETER;
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  Key* k = nullptr;
  if (long rc = OpenedKey(s, key, KEY_QUERY_VALUE, h, k)) return rc;
  Value* v = FindValue(*k, NameOf(name));
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  const uint32_t len = static_cast<uint32_t>(v->data.size());
  if (data) {
    // For a value of 5 bytes and a buffer of 4, *size becomes 5 and the buffer stays untouched,
    // while the type has already been set.
    if (*size < len) {
      *size = len;
      return ERROR_MORE_DATA;
    }
    // Exactly the stored bytes are copied and no terminator is added; an empty value copies
    // nothing.
    if (len) std::memcpy(data, v->data.data(), len);
  }
  if (size) *size = len;
  return ERROR_SUCCESS;
}

long RegDeleteValue(HKEY key, const char* name)
{
  const std::string valueName = NameOf(name);
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  if (!s.Resolve(key, h)) return ERROR_INVALID_HANDLE;
  if ((h.access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  return s.Modify(h.hive, [&](Key& root, bool& changed) -> long {
    Key* k = Walk(root, h.path);
    if (!k) return ERROR_KEY_DELETED;
    auto it = std::find_if(k->values.begin(), k->values.end(),
                           [&](const Value& v) { return platform::EqualNoCase(v.name, valueName); });
    if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
    k->values.erase(it);
    k->lastWrite = FileTimeNow();
    changed = true;
    return ERROR_SUCCESS;
  });
}

// Lengths are in bytes without a terminator, the longest of each kind, or 0 when there is none.
// Null outputs are skipped.
long RegQueryInfoKey(HKEY key, uint32_t* subKeys, uint32_t* maxSubKeyLength, uint32_t* values,
                     uint32_t* maxValueNameLength, uint32_t* maxValueLength, uint64_t* lastWriteTime)
{
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  Key* k = nullptr;
  if (long rc = OpenedKey(s, key, KEY_QUERY_VALUE, h, k)) return rc;
  uint32_t maxSub = 0, maxName = 0, maxData = 0;
  for (const auto& sk : k->subkeys) maxSub = std::max<uint32_t>(maxSub, static_cast<uint32_t>(sk->name.size()));
  for (const Value& v : k->values) {
    maxName = std::max<uint32_t>(maxName, static_cast<uint32_t>(v.name.size()));
    maxData = std::max<uint32_t>(maxData, static_cast<uint32_t>(v.data.size()));
  }
  if (subKeys) *subKeys = static_cast<uint32_t>(k->subkeys.size());
  if (maxSubKeyLength) *maxSubKeyLength = maxSub;
  if (values) *values = static_cast<uint32_t>(k->values.size());
  if (maxValueNameLength) *maxValueNameLength = maxName;
  if (maxValueLength) *maxValueLength = maxData;
  if (lastWriteTime) *lastWriteTime = k->lastWrite;
  return ERROR_SUCCESS;
}

// The index follows the order of the folded names. Each call looks at the current tree, so
// creating or deleting keys between calls can shift the numbers.
long RegEnumKeyEx(HKEY key, uint32_t index, std::string& name)
{
  name.clear();
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  Key* k = nullptr;
  if (long rc = OpenedKey(s, key, KEY_ENUMERATE_SUB_KEYS, h, k)) return rc;
  if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  name = k->subkeys[index]->name;
  return ERROR_SUCCESS;
}

// Values come in creation order; deleting one moves those after it down by one.
long RegEnumValue(HKEY key, uint32_t index, std::string& name, uint32_t* type)
{
  name.clear();
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  Key* k = nullptr;
  if (long rc = OpenedKey(s, key, KEY_QUERY_VALUE, h, k)) return rc;
  if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  name = k->values[index].name;
  if (type) *type = k->values[index].type;
  return ERROR_SUCCESS;
}

// Nothing waits to be written, since Modify writes the file before it returns; only the handle is
// checked.
long RegFlushKey(HKEY key)
{
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  return s.Resolve(key, h) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

long RegSaveKey(HKEY key, const char* file, const void*)
{
  if (!file || !*file) return ERROR_INVALID_PARAMETER;
  const std::string native = platform::NativePath(file);
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  Key* k = nullptr;
  if (long rc = OpenedKey(s, key, 0, h, k)) return rc;
  // An existing file is refused rather than replaced.
  if (platform::Examine(native, true).exists) return ERROR_ALREADY_EXISTS;
  return WriteTreeFile(native, *k);
}

// Replaces the key's values and subkeys with those of the file. The key keeps its own name,
// whatever name the file's root record carries.
long RegRestoreKey(HKEY key, const char* file, uint32_t)
{
  Key tree;
  if (long rc = ReadTreeFile(file, tree)) return rc;
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  if (!s.Resolve(key, h)) return ERROR_INVALID_HANDLE;
  return s.Modify(h.hive, [&](Key& root, bool& changed) -> long {
    Key* k = Walk(root, h.path);
    if (!k) return ERROR_KEY_DELETED;
    k->values = tree.values;
    k->subkeys.clear();
    for (const auto& sk : tree.subkeys) k->subkeys.push_back(CloneKey(*sk));
    k->lastWrite = FileTimeNow();
    changed = true;
    return ERROR_SUCCESS;
  });
}

// Copies the file's tree into the hive as a new subkey exactly one level below the key, so it is
// written to the hive's own file. Later changes go there; the source file is written again only by
// RegUnLoadKey.
long RegLoadKey(HKEY key, const char* subKey, const char* file)
{
  std::vector<std::string> parts;
  if (!subKey || !SplitPath(subKey, parts) || parts.size() != 1) return ERROR_INVALID_PARAMETER;
  Key tree;
  if (long rc = ReadTreeFile(file, tree)) return rc;
  const std::string native = platform::NativePath(file);
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  if (!s.Resolve(key, h)) return ERROR_INVALID_HANDLE;
  long rc = s.Modify(h.hive, [&](Key& root, bool& changed) -> long {
    Key* k = Walk(root, h.path);
    if (!k) return ERROR_KEY_DELETED;
    if (FindSubkey(*k, parts[0])) return ERROR_ALREADY_EXISTS;
    Key* added = AddSubkey(*k, parts[0]);
    added->values = tree.values;
    for (const auto& sk : tree.subkeys) added->subkeys.push_back(CloneKey(*sk));
    changed = true;
    return ERROR_SUCCESS;
  });
  // Recorded only once the hive is written. The record lives in memory, so only the process that
  // loaded the tree can unload it.
  if (rc == ERROR_SUCCESS) {
    std::vector<std::string> full = h.path;
    full.push_back(parts[0]);
    s.loaded[{h.hive, JoinFolded(full)}] = native;
  }
  return rc;
}

long RegUnLoadKey(HKEY key, const char* subKey)
{
  std::vector<std::string> parts;
  if (!subKey || !SplitPath(subKey, parts) || parts.size() != 1) return ERROR_INVALID_PARAMETER;
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  if (!s.Resolve(key, h)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> full = h.path;
  full.push_back(parts[0]);
  auto it = s.loaded.find({h.hive, JoinFolded(full)});
  if (it == s.loaded.end()) return ERROR_INVALID_PARAMETER;
  const std::string file = it->second;
  // The tree is saved to its file before it leaves the hive: if saving fails, the key and its
  // record both stay and the call can be repeated.
  long rc = s.Modify(h.hive, [&](Key& root, bool& changed) -> long {
    Key* parent = Walk(root, h.path);
    Key* k = parent ? FindSubkey(*parent, parts[0]) : nullptr;
    if (!k) return ERROR_FILE_NOT_FOUND;
    if (long w = WriteTreeFile(file, *k)) return w;
    parent->subkeys.erase(std::find_if(parent->subkeys.begin(), parent->subkeys.end(),
                                       [&](const std::unique_ptr<Key>& p) { return p.get() == k; }));
    parent->lastWrite = FileTimeNow();
    changed = true;
    return ERROR_SUCCESS;
  });
  // A key that was deleted in the meantime has nothing left to save, so its record is dropped too.
  if (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) s.loaded.erase({h.hive, JoinFolded(full)});
  return rc;
}

// Swaps a key's content: the present tree goes to oldFile, then that of newFile takes its place.
// Saving comes first, so a failure there leaves the key unchanged. An empty subKey means the
// handle's own key.
long RegReplaceKey(HKEY key, const char* subKey, const char* newFile, const char* oldFile)
{
  std::vector<std::string> parts;
  if (!subKey || !SplitPath(subKey, parts) || !oldFile || !*oldFile) return ERROR_INVALID_PARAMETER;
  Key tree;
  if (long rc = ReadTreeFile(newFile, tree)) return rc;
  const std::string oldNative = platform::NativePath(oldFile);
  Store& s = Store::Instance();
  std::lock_guard<std::mutex> guard(s.mutex);
  Handle h;
  if (!s.Resolve(key, h)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> full = h.path;
  full.insert(full.end(), parts.begin(), parts.end());
  return s.Modify(h.hive, [&](Key& root, bool& changed) -> long {
    Key* k = Walk(root, full);
    if (!k) return ERROR_FILE_NOT_FOUND;
    if (long w = WriteTreeFile(oldNative, *k)) return w;
    k->values = tree.values;
    k->subkeys.clear();
    for (const auto& sk : tree.subkeys) k->subkeys.push_back(CloneKey(*sk));
    k->lastWrite = FileTimeNow();
    changed = true;
    return ERROR_SUCCESS;
  });
}

// Accepts this computer only. The result is the root handle itself, so it uses no table entry and
// closing it does nothing.
long RegConnectRegistry(const char* machine, HKEY key, HKEY* result)
{
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (HiveOfRoot(key) < 0) return ERROR_INVALID_HANDLE;
  std::string name = NameOf(machine);
  while (!name.empty() && name[0] == '\\') name.erase(0, 1);
  bool local = name.empty() || name == "." || platform::EqualNoCase(name, "localhost");
  if (!local) {
    char host[256] = {0};
    // The last byte of the zeroed buffer is never offered to gethostname, so the name is always
    // terminated.
    if (::gethostname(host, sizeof host - 1) == 0) {
      std::string h(host);
      // Either the full host name or its first label will do: for the host pc1.example both
      // pc1.example and \\PC1 match.
      local = platform::EqualNoCase(name, h) ||
              platform::EqualNoCase(name, h.substr(0, h.find('.')));
    }
  }
  if (!local) return ERROR_BAD_NETPATH;
  *result = key;
  return ERROR_SUCCESS;
}

// Gives the path whether or not the file exists yet; empty for a handle that is not a root or when
// there is no configuration folder.
std::string RegistryStoreFile(HKEY root)
{
  int h = HiveOfRoot(root);
  if (h < 0) return std::string();
  std::string folder = StoreFolder();
  return folder.empty() ? std::string() : folder + "/" + kHiveFiles[h];
}
