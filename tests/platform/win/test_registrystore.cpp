/*
 * Exercises a Win32-style registry interface whose roots are kept in ordinary files under the
 * user's configuration folder. The fixture points XDG_CONFIG_HOME at a fresh folder before each
 * test, so tests start with no stored keys and may damage the files freely. Tests go through the
 * Reg calls, mostly by way of the fixture's helpers, and some also read or replace the store
 * file's bytes directly to check what happens behind an open handle. Handles from Create and Open
 * belong to the test, which closes them with RegCloseKey.
 */
#include "platform/win/RegistryStore.h"

#include "platform/win/FileSystem.h"
#include "platform/win/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets its own configuration folder, so its own store.
class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    std::string base = platform::TempDir() + "reg-XXXXXX";
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against the
    // user's real configuration.
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    dir_ = base;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadOld_ = old != nullptr;
    // The text is copied before setenv runs, because setenv may invalidate the pointer that getenv
    // returned.
    if (old) old_ = old;
    ::setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
  }
  void TearDown() override
  {
    if (hadOld_) ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    // With an error code argument, remove_all reports a failed removal there instead of throwing
    // out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A failed call is recorded as a non-fatal failure and the test goes on, so a test that cannot
  // continue without the key has to check the returned handle itself.
  HKEY Create(HKEY root, const char* path, uint32_t access = KEY_ALL_ACCESS)
  {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, "", REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }
  HKEY Open(HKEY root, const char* path, uint32_t access = KEY_ALL_ACCESS)
  {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(root, path, 0, access, &key), ERROR_SUCCESS);
    return key;
  }
  // Returns the result code unchecked, so tests can also use it where the write must be refused.
  static long SetDword(HKEY key, const char* name, uint32_t v)
  {
    return RegSetValueEx(key, name, 0, REG_DWORD, &v, 4);
  }
  static uint32_t GetDword(HKEY key, const char* name)
  {
    // size goes in as the room available in v. If the query fails without writing, the caller gets
    // 0 besides the recorded failure.
    uint32_t v = 0, size = 4;
    EXPECT_EQ(RegQueryValueEx(key, name, nullptr, nullptr, &v, &size), ERROR_SUCCESS) << name;
    return v;
  }
  static std::string FileBytes(const std::string& path)
  {
    // Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty
    // string.
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Replaces the file as another writer would: a new file renamed over it
  // (a new file, so the store cannot mistake it for the one it has read).
  static void PutBytes(const std::string& path, const std::string& bytes)
  {
    {
      // The inner block closes the stream before the rename, so the complete content is in place
      // when the file takes over the real name.
      std::ofstream f(path + ".put", std::ios::binary | std::ios::trunc);
      f << bytes;
    }
    // ASSERT needs a function returning void, and a failure here leaves only PutBytes, not the
    // test that called it.
    ASSERT_EQ(::rename((path + ".put").c_str(), path.c_str()), 0);
  }

  std::string dir_;
  std::string old_;
  // Tells an unset variable from an empty one, which old_ alone cannot do.
  bool hadOld_ = false;
};

TEST_F(RegistryStoreTest, ValuesOfEachTypeRoundTrip)
{
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Vestora");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(RegSetValueEx(key, "Název", 0, REG_SZ, "Žluť", 4), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(key, "Major", 1), ERROR_SUCCESS);
  // The leading zero would cut the data short if it were handled as a C string, and 0xFF is no
  // valid UTF-8, so the value must travel as counted bytes.
  const unsigned char bin[] = {0, 1, 2, 0xFF};
  EXPECT_EQ(RegSetValueEx(key, "Data", 0, REG_BINARY, bin, 4), ERROR_SUCCESS);
  // A null pointer is accepted when the length is 0, and the value then exists with no data, which
  // differs from a missing value.
  EXPECT_EQ(RegSetValueEx(key, "Empty", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  key = Open(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Vestora", KEY_READ);
  char text[16] = {0};
  uint32_t type = 0, size = sizeof text;
  EXPECT_EQ(RegQueryValueEx(key, "Název", nullptr, &type, text, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::string(text, size), "Žluť");
  EXPECT_EQ(GetDword(key, "Major"), 1u);
  unsigned char got[8];
  size = sizeof got;
  EXPECT_EQ(RegQueryValueEx(key, "Data", nullptr, &type, got, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  ASSERT_EQ(size, 4u);
  EXPECT_EQ(std::memcmp(got, bin, 4), 0);
  // Starts at a wrong number so that the 0 expected below must have been written by the call.
  size = 99;
  // Passing no buffer asks only for the length and succeeds.
  EXPECT_EQ(RegQueryValueEx(key, "Empty", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryStoreTest, StoreIsPrivateToTheUser)
{
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\X");
  EXPECT_EQ(SetDword(key, "v", 7), ERROR_SUCCESS);
  RegCloseKey(key);
  // SetUp creates only dir_, so the config folder and the one below it are made by the store
  // itself on the first write. All the modes checked here therefore come from the store.
  const std::string file = RegistryStoreFile(HKEY_CURRENT_USER);
  EXPECT_EQ(file, dir_ + "/config/Tarnel-KVD/registry-user.dat");
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((dir_ + "/config/Tarnel-KVD").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((dir_ + "/config").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // No temporary file is left beside the store.
  for (auto& e : std::filesystem::directory_iterator(dir_ + "/config/Tarnel-KVD")) {
    const std::string name = e.path().filename().string();
    // The lock file may stay behind after a write; any other name would be a leftover.
    EXPECT_TRUE(name == "registry-user.dat" || name == "registry-user.dat.lock") << name;
  }
}

TEST_F(RegistryStoreTest, RootsAreSeparateStores)
{
  HKEY user = Create(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Vestora");
  HKEY machine = Create(HKEY_LOCAL_MACHINE, "Software\\Tarnel-KVD\\Vestora");
  // Both keys have the same path and are open at once, so a store shared between the roots would
  // make the second write replace the first.
  SetDword(user, "Which", 1);
  SetDword(machine, "Which", 2);
  EXPECT_EQ(GetDword(user, "Which"), 1u);
  EXPECT_EQ(GetDword(machine, "Which"), 2u);
  RegCloseKey(user);
  RegCloseKey(machine);
  EXPECT_TRUE(platform::PathExists(RegistryStoreFile(HKEY_LOCAL_MACHINE)));
  EXPECT_NE(RegistryStoreFile(HKEY_LOCAL_MACHINE), RegistryStoreFile(HKEY_CURRENT_USER));
}

TEST_F(RegistryStoreTest, NamesCompareWithoutCaseAndKeepTheirSpelling)
{
  HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Vestora\\Version");
  SetDword(key, "Major", 3);
  RegCloseKey(key);
  key = Open(HKEY_LOCAL_MACHINE, "software\\Tarnel-KVD\\VESTORA\\version");
  EXPECT_EQ(GetDword(key, "MAJOR"), 3u);
  SetDword(key, "major", 4);  // the same value
  uint32_t values = 0;
  // The count stays at 1 because the lower-case write updated the existing value instead of adding
  // another.
  EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, &values, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(values, 1u);
  std::string name;
  EXPECT_EQ(RegEnumValue(key, 0, name, nullptr), ERROR_SUCCESS);
  // The spelling from the first write survives a later write under another one.
  EXPECT_EQ(name, "Major");
  RegCloseKey(key);
  key = Open(HKEY_LOCAL_MACHINE, "Software");
  EXPECT_EQ(RegEnumKeyEx(key, 0, name), ERROR_SUCCESS);
  EXPECT_EQ(name, "TARNEL-KVD");
  RegCloseKey(key);
  // Czech letters fold too.
  key = Create(HKEY_CURRENT_USER, "Úložiště");
  RegCloseKey(key);
  // An ASCII-only comparison would miss this key, since Ú, Ž, Š and Ě lie outside ASCII.
  key = Open(HKEY_CURRENT_USER, "ÚLOŽIŠTĚ");
  EXPECT_NE(key, nullptr);
  RegCloseKey(key);
}

TEST_F(RegistryStoreTest, SubkeysEnumerateInNameOrder)
{
  HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Filtry");
  // The keys are created out of order, so the sorted result below cannot come from creation order.
  // Closing each handle at once leaves its key in the store.
  for (const char* n : {"zeta", "Alfa", "beta"}) RegCloseKey(Create(key, n));
  std::vector<std::string> names;
  std::string name;
  // Any result other than success ends the loop, so the check of index 3 below confirms that it
  // stopped because the subkeys ran out.
  for (uint32_t i = 0; RegEnumKeyEx(key, i, name) == ERROR_SUCCESS; ++i) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Alfa", "beta", "zeta"}));
  EXPECT_EQ(RegEnumKeyEx(key, 3, name), ERROR_NO_MORE_ITEMS);
  uint32_t subKeys = 0, maxLen = 0;
  EXPECT_EQ(RegQueryInfoKey(key, &subKeys, &maxLen, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  // The longest name is counted in characters without a terminator: "Alfa", "beta" and "zeta" all
  // have 4.
  EXPECT_EQ(maxLen, 4u);
  RegCloseKey(key);
}

TEST_F(RegistryStoreTest, SmallBufferGetsMoreData)
{
  HKEY key = Create(HKEY_CURRENT_USER, "K");
  RegSetValueEx(key, "s", 0, REG_SZ, "abcdef", 6);
  char buf[4];
  uint32_t size = sizeof buf;
  // Six bytes do not fit into four. The call fails but still sets size to the 6 bytes needed, so a
  // caller can allocate and ask again.
  EXPECT_EQ(RegQueryValueEx(key, "s", nullptr, nullptr, buf, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  // A buffer without a size is refused, since the call could not know how much fits.
  EXPECT_EQ(RegQueryValueEx(key, "s", nullptr, nullptr, buf, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegistryStoreTest, AccessRightsOfTheHandleAreEnforced)
{
  RegCloseKey(Create(HKEY_CURRENT_USER, "K"));
  // Rights belong to the handle and not to the key: the key was created with full access, yet this
  // handle may only read.
  HKEY reader = Open(HKEY_CURRENT_USER, "K", KEY_READ);
  EXPECT_EQ(SetDword(reader, "v", 1), ERROR_ACCESS_DENIED);
  // The value does not exist, so this result also shows that rights are checked before the value
  // is looked up.
  EXPECT_EQ(RegDeleteValue(reader, "v"), ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyEx(reader, "New", 0, "", 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
  RegCloseKey(reader);
  HKEY writer = Open(HKEY_CURRENT_USER, "K", KEY_SET_VALUE);
  EXPECT_EQ(SetDword(writer, "v", 1), ERROR_SUCCESS);
  uint32_t size = 0;
  // The right to set values does not include reading them, and even a query for the length alone
  // is refused.
  EXPECT_EQ(RegQueryValueEx(writer, "v", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  RegCloseKey(writer);
}

TEST_F(RegistryStoreTest, HandlesAndKeyDeletion)
{
  // Creating "A\\B" also creates the missing parent A.
  HKEY parent = Create(HKEY_CURRENT_USER, "A\\B");
  HKEY child = Create(parent, "C");
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "A\\B"), ERROR_ACCESS_DENIED);  // has a subkey
  EXPECT_EQ(RegDeleteKey(parent, "C"), ERROR_SUCCESS);
  // The child handle outlives its key. Writing through it reports the deletion instead of bringing
  // the key back, and the handle must still be closed, which works exactly once.
  EXPECT_EQ(SetDword(child, "v", 1), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteKey(parent, "C"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(child), ERROR_INVALID_HANDLE);
  // Closing a predefined root succeeds and has no effect on it: the calls below go on using
  // HKEY_CURRENT_USER.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  HKEY none = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A\\B\\C", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(none, nullptr);
  // An invented handle value must be rejected by lookup and not followed as a pointer.
  EXPECT_EQ(RegOpenKeyEx(reinterpret_cast<HKEY>(uintptr_t{12345}), "A", 0, KEY_READ, &none),
            ERROR_INVALID_HANDLE);
  uint32_t disposition = 0;
  HKEY again = nullptr;
  // The trailing backslash is ignored, so this names the existing key B, as the disposition
  // confirms.
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A\\B\\", 0, "", 0, KEY_READ, nullptr, &again, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(again);
  RegCloseKey(parent);
}

TEST_F(RegistryStoreTest, LimitsOfNamesAndPaths)
{
  // One name of 256 characters is too long for a path component.
  const std::string longName(256, 'k');
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, longName.c_str(), 0, "", 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  std::string deep;
  // Each name is a single letter here, so it is the whole path, 600 levels and 1200 characters,
  // that gets refused.
  for (int i = 0; i < 600; ++i) deep += "d\\";
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, deep.c_str(), 0, "", 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryStoreTest, ChangesByAnotherProcessAreSeen)
{
  HKEY key = Create(HKEY_CURRENT_USER, "Shared");
  SetDword(key, "v", 1);
  const std::string file = RegistryStoreFile(HKEY_CURRENT_USER);
  // Keeps the file as it was with v at 1. Putting it back after v became 2 imitates a change from
  // outside.
  const std::string first = FileBytes(file);
  SetDword(key, "v", 2);
  PutBytes(file, first);
  // The handle was opened before the file was replaced. It must stay usable and show the file's 1,
  // not a remembered 2.
  EXPECT_EQ(GetDword(key, "v"), 1u);
  RegCloseKey(key);
}

TEST_F(RegistryStoreTest, ConcurrentWritersLoseNothing)
{
  RegCloseKey(Create(HKEY_CURRENT_USER, "Shared"));
  const int perWriter = 25;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    // Each child inherits the environment, so both work on the same store file as the parent.
    children[c] = ::fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      HKEY key = nullptr;
      int failures = 0;
      // The child uses exit codes, because a failed EXPECT would be recorded only in its own copy
      // of the test state. _exit also keeps it from returning into GoogleTest and running
      // TearDown, which would delete the folder under the other writer.
      if (RegOpenKeyEx(HKEY_CURRENT_USER, "Shared", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) ::_exit(2);
      for (int i = 0; i < perWriter; ++i) {
        // The writer number makes the names distinct, such as w0_3 and w1_3, so no write replaces
        // another.
        const std::string name = "w" + std::to_string(c) + "_" + std::to_string(i);
        uint32_t v = static_cast<uint32_t>(i);
        if (RegSetValueEx(key, name.c_str(), 0, REG_DWORD, &v, 4) != ERROR_SUCCESS) ++failures;
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, so a child killed by a signal fails the
    // first half.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  HKEY key = Open(HKEY_CURRENT_USER, "Shared", KEY_READ);
  uint32_t values = 0;
  EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, &values, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // Two writers with 25 values each must leave 50. A writer that saved a stale copy of the tree
  // would drop the other's values and lower the count.
  EXPECT_EQ(values, 2u * perWriter);
  RegCloseKey(key);
}

// A damaged store reads as empty, never crashes, and is kept aside before a
// change is written over it.
TEST_F(RegistryStoreTest, DamagedStoreIsKeptAside)
{
  RegCloseKey(Create(HKEY_CURRENT_USER, "K"));
  const std::string file = RegistryStoreFile(HKEY_CURRENT_USER);
  PutBytes(file, "this is not a store");
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "K", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // This is the first change after the damage, so the unreadable bytes must be moved to the
  // .damaged file here before a new store takes their place.
  key = Create(HKEY_CURRENT_USER, "K");
  SetDword(key, "v", 5);
  EXPECT_EQ(GetDword(key, "v"), 5u);
  RegCloseKey(key);
  EXPECT_EQ(FileBytes(file + ".damaged"), "this is not a store");
}

TEST_F(RegistryStoreTest, EveryTruncationOrFlippedByteIsHandled)
{
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Vestora");
  SetDword(key, "Major", 1);
  RegSetValueEx(key, "Ext", 0, REG_SZ, "beta", 4);
  RegCloseKey(Create(key, "Sub"));
  RegCloseKey(key);
  const std::string file = RegistryStoreFile(HKEY_CURRENT_USER);
  const std::string good = FileBytes(file);
  // Guards the loops below, which would check next to nothing if the file were almost empty.
  ASSERT_GT(good.size(), 40u);
  // Accepts two outcomes: the key is not found, or it opens with the right value. The text in what
  // names the cut or the byte in a failure message.
  auto readsEither = [&](const std::string& what) {
    HKEY k = nullptr;
    long rc = RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Vestora", 0, KEY_READ, &k);
    if (rc == ERROR_SUCCESS) {
      // Only the intact store opens the key, and then it is whole.
      EXPECT_EQ(GetDword(k, "Major"), 1u) << what;
      RegCloseKey(k);
    } else {
      EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND) << what;
    }
  };
  // Runs from the empty file up to one byte short of the whole.
  for (size_t len = 0; len < good.size(); ++len) {
    PutBytes(file, good.substr(0, len));
    readsEither("cut at " + std::to_string(len));
  }
  for (size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    // XOR with a non-zero mask changes the byte whatever its value, so every round really damages
    // the store.
    bad[i] = static_cast<char>(bad[i] ^ 0x5A);
    PutBytes(file, bad);
    readsEither("flipped " + std::to_string(i));
  }
  PutBytes(file, good);
  readsEither("whole");
}

// A store whose checksum is right but whose counts are absurd is refused
// without reading or allocating past the file.
TEST_F(RegistryStoreTest, AbsurdCountsAreRefused)
{
  // Computes the common reflected CRC-32 bit by bit, so the test can sign its own files without
  // relying on the store's code.
  auto crc32 = [](const std::string& s) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : s) {
      crc ^= c;
      for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
  };
  auto le32 = [](uint32_t v) {
    std::string s(4, '\0');
    // Lowest byte first: 0x7FFFFFFF becomes FF FF FF 7F.
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
  };
  const std::string magic("KVDREG\x1A\x01", 8);
  // Ten zero bytes: two for the name length and eight for the time. The value count and the subkey
  // count follow.
  const std::string root = std::string(2, '\0') + std::string(8, '\0');  // empty name, time
  // Each body makes one number far larger than the file. The last one announces 0x7FFFFFFF bytes
  // of data while only four bytes and the checksum follow. The explicit length 2 is needed there
  // because the literal contains a zero byte.
  const std::vector<std::string> bodies = {
      magic + root + le32(0xFFFFFFFFu) + le32(0),                                      // values
      magic + root + le32(0) + le32(0xFFFFFFFFu),                                      // subkeys
      magic + root + le32(1) + std::string("\x01\x00", 2) + "v" + le32(4) + le32(0x7FFFFFFF) + le32(0),  // data
  };
  RegCloseKey(Create(HKEY_CURRENT_USER, "K"));
  const std::string file = RegistryStoreFile(HKEY_CURRENT_USER);
  for (const std::string& body : bodies) {
    // The checksum matches, so the file gets past that test and only the bounds checks on the
    // counts can refuse it.
    PutBytes(file, body + le32(crc32(body)));
    uint32_t values = 99;
    EXPECT_EQ(RegQueryInfoKey(HKEY_CURRENT_USER, nullptr, nullptr, &values, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // The root itself still opens and reads as empty. The starting 99 shows that the call wrote
    // the 0.
    EXPECT_EQ(values, 0u);
  }
  // And a valid empty store built the same way is read.
  const std::string body = magic + root + le32(0) + le32(0);
  // The smallest valid file has 30 bytes: 8 of magic, 10 for the root, 8 for two zero counts and 4
  // of checksum.
  PutBytes(file, body + le32(crc32(body)));
  HKEY none = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "K", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegSetValueEx(HKEY_CURRENT_USER, "top", 0, REG_SZ, "x", 1), ERROR_SUCCESS);
  // The write above found a valid store, so nothing was set aside. The refused files left no copy
  // either, as they were only read and never written over.
  EXPECT_FALSE(platform::PathExists(file + ".damaged"));
}

TEST_F(RegistryStoreTest, SaveAndRestoreATree)
{
  HKEY key = Create(HKEY_CURRENT_USER, "Src");
  SetDword(key, "v", 9);
  HKEY sub = Create(key, "Child");
  RegSetValueEx(sub, "s", 0, REG_SZ, "abc", 3);
  RegCloseKey(sub);
  const std::string hive = dir_ + "/saved.hive";
  EXPECT_EQ(RegSaveKey(key, hive.c_str(), nullptr), ERROR_SUCCESS);
  // Saving never overwrites: the file from the first call is still there.
  EXPECT_EQ(RegSaveKey(key, hive.c_str(), nullptr), ERROR_ALREADY_EXISTS);
  RegCloseKey(key);

  HKEY target = Create(HKEY_LOCAL_MACHINE, "Dst");
  SetDword(target, "old", 1);
  // Restoring replaces the content of the target instead of merging into it, so "old" disappears
  // while v and Child arrive. The tree may come from another root.
  EXPECT_EQ(RegRestoreKey(target, hive.c_str(), 0), ERROR_SUCCESS);
  EXPECT_EQ(GetDword(target, "v"), 9u);
  uint32_t size = 0;
  EXPECT_EQ(RegQueryValueEx(target, "old", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  HKEY child = Open(target, "Child", KEY_READ);
  char s[4];
  size = sizeof s;
  EXPECT_EQ(RegQueryValueEx(child, "s", nullptr, nullptr, s, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::string(s, size), "abc");
  RegCloseKey(child);
  EXPECT_EQ(RegRestoreKey(target, (dir_ + "/none.hive").c_str(), 0), ERROR_FILE_NOT_FOUND);
  PutBytes(dir_ + "/bad.hive", "garbage");
  // A file that exists but cannot be parsed gets its own result, apart from the one for a missing
  // file.
  EXPECT_EQ(RegRestoreKey(target, (dir_ + "/bad.hive").c_str(), 0), ERROR_BADDB);
  RegCloseKey(target);
}

TEST_F(RegistryStoreTest, LoadAndUnloadATree)
{
  HKEY src = Create(HKEY_CURRENT_USER, "Src");
  SetDword(src, "v", 1);
  const std::string hive = dir_ + "/h.hive";
  ASSERT_EQ(RegSaveKey(src, hive.c_str(), nullptr), ERROR_SUCCESS);
  RegCloseKey(src);

  // Attaches the file as a key under HKEY_USERS. A name already in use there is refused, as the
  // second call shows.
  EXPECT_EQ(RegLoadKey(HKEY_USERS, "Loaded", hive.c_str()), ERROR_SUCCESS);
  EXPECT_EQ(RegLoadKey(HKEY_USERS, "Loaded", hive.c_str()), ERROR_ALREADY_EXISTS);
  HKEY loaded = Open(HKEY_USERS, "Loaded");
  EXPECT_EQ(GetDword(loaded, "v"), 1u);
  SetDword(loaded, "v", 2);
  RegCloseKey(loaded);
  EXPECT_EQ(RegUnLoadKey(HKEY_USERS, "Loaded"), ERROR_SUCCESS);
  HKEY none = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_USERS, "Loaded", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
  // The name is no longer a loaded tree, which is reported as a bad parameter and not as a missing
  // key.
  EXPECT_EQ(RegUnLoadKey(HKEY_USERS, "Loaded"), ERROR_INVALID_PARAMETER);
  // The change went back to the file.
  HKEY check = Create(HKEY_CURRENT_USER, "Check");
  // Restoring the file into an unrelated key is the way to look inside it: it must hold the 2 set
  // while loaded, not the saved 1.
  ASSERT_EQ(RegRestoreKey(check, hive.c_str(), 0), ERROR_SUCCESS);
  EXPECT_EQ(GetDword(check, "v"), 2u);
  RegCloseKey(check);
}

TEST_F(RegistryStoreTest, ReplaceKeepsTheOldTree)
{
  HKEY a = Create(HKEY_CURRENT_USER, "A");
  SetDword(a, "v", 1);
  const std::string newHive = dir_ + "/new.hive";
  ASSERT_EQ(RegSaveKey(a, newHive.c_str(), nullptr), ERROR_SUCCESS);
  // From here the file holds v = 1 and the live key v = 2, so the two trees can be told apart
  // after the exchange.
  SetDword(a, "v", 2);
  RegCloseKey(a);
  const std::string oldHive = dir_ + "/old.hive";
  // The live tree goes to old.hive and new.hive takes its place at once: A then reads 1, and
  // restoring old.hive brings back the 2.
  EXPECT_EQ(RegReplaceKey(HKEY_CURRENT_USER, "A", newHive.c_str(), oldHive.c_str()), ERROR_SUCCESS);
  a = Open(HKEY_CURRENT_USER, "A");
  EXPECT_EQ(GetDword(a, "v"), 1u);
  ASSERT_EQ(RegRestoreKey(a, oldHive.c_str(), 0), ERROR_SUCCESS);
  EXPECT_EQ(GetDword(a, "v"), 2u);
  RegCloseKey(a);
}

TEST_F(RegistryStoreTest, OnlyTheLocalMachineConnects)
{
  HKEY key = nullptr;
  // A null machine name means the local one. The result is the predefined root itself, so the test
  // has nothing to close.
  EXPECT_EQ(RegConnectRegistry(nullptr, HKEY_LOCAL_MACHINE, &key), ERROR_SUCCESS);
  EXPECT_EQ(key, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(RegConnectRegistry("\\\\localhost", HKEY_CURRENT_USER, &key), ERROR_SUCCESS);
  EXPECT_EQ(key, HKEY_CURRENT_USER);
  EXPECT_EQ(RegConnectRegistry("\\\\far-away-server", HKEY_LOCAL_MACHINE, &key), ERROR_BAD_NETPATH);
  // key still held HKEY_CURRENT_USER from the call before, so the failing call must have cleared
  // it.
  EXPECT_EQ(key, nullptr);
}

}  // namespace
