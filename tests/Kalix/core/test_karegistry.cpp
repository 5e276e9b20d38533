/*
 * Exercises TKaRegistry against a key store kept under a temporary folder, with raw Reg* calls as
 * a second view of what was stored. The fixture points XDG_CONFIG_HOME at that folder, opens one
 * writable key, and afterwards puts the environment back, so values written by one test do not
 * reach the next. The tests write through the wrapper, then check the stored form, the defaults
 * handed back and the code left in GetLastError. Where rights or key visibility matter, a second
 * TKaRegistry object opens keys beside the fixture's. The access table needs no store: it only
 * runs SetAccess and GetAccess.
 */
#include "Kalix/core/Karegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/win/Paths.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {
// Each test writes into a store of its own.
class KaRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string base = platform::TempDir() + "kareg-XXXXXX";
        // mkdtemp replaces the XXXXXX inside the buffer it is given, so it needs writable storage,
        // and dir_ can be taken from base only after the call.
        ASSERT_NE(::mkdtemp(base.data()), nullptr);
        dir_ = base;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        // The text is copied before setenv runs, because the pointer from getenv may stop being
        // valid once the environment changes.
        if (old) old_ = old;
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        reg_.SetAccess(0x100);
        ASSERT_TRUE(reg_.OpenKey(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Test", true));
    }
    // gtest calls this even when a test body stopped at a failed ASSERT, so the environment and
    // the folder are put back in that case too.
    void TearDown() override
    {
        // Some tests close the key themselves, hence the check.
        if (reg_.IsOpen()) reg_.CloseKey();
        // An unset variable and an empty one are different states, so hadOld_, not the text in
        // old_, decides between restoring and removing.
        if (hadOld_) ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        // This overload reports failure through ec instead of throwing out of the cleanup.
        std::filesystem::remove_all(dir_, ec);
    }

    TKaRegistry reg_;
    std::string dir_, old_;
    bool hadOld_ = false;
};

// The value in back is not an echo of flags: 0x400 and 0x100 both come back as 0x37F, and 0x001
// comes back as 0x101, with 0x100 reported beside it.
struct AccessCase {
    DWORD flags;
    DWORD back;
};

class AccessFlags : public ::testing::TestWithParam<AccessCase> {};

TEST_P(AccessFlags, MapToRightsAndBack)
{
    const AccessCase& c = GetParam();
    TKaRegistry reg;
    reg.SetAccess(c.flags);
    EXPECT_EQ(reg.GetAccess(), c.back) << std::hex << c.flags;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AccessFlags,
    // Every right is a bit of KEY_ALL_ACCESS, so any right also gives 0x100.
    ::testing::Values(AccessCase{0x400, 0x37F}, AccessCase{0x100, 0x37F}, AccessCase{0x200, 0x33C},
                      AccessCase{0x008, 0x33C}, AccessCase{0x001, 0x101}, AccessCase{0x002, 0x102},
                      AccessCase{0x040, 0x140}, AccessCase{0x020, 0x328}, AccessCase{0x000, 0x000}));

// A 64-bit number is kept as two DWORD values named with _hi and _lo. 0x0000000100000002 gives 1
// and 2. ReadQword needs both halves: with either one gone it returns the whole default, never a
// number built from the half that is left.
TEST_F(KaRegistryTest, QwordIsTwoDwords)
{
    EXPECT_TRUE(reg_.WriteQword("Size", 0x0000000100000002ull));
    EXPECT_EQ(reg_.ReadDword("Size_hi", 99), 1u);
    EXPECT_EQ(reg_.ReadDword("Size_lo", 99), 2u);
    EXPECT_EQ(reg_.GetValueType("Size_hi"), REG_DWORD);
    EXPECT_EQ(reg_.ReadQword("Size", 7), 0x0000000100000002ull);
    EXPECT_TRUE(reg_.DeleteValue("Size_lo"));
    EXPECT_EQ(reg_.ReadQword("Size", 7), 7u);
    EXPECT_TRUE(reg_.WriteDword("Half_lo", 5));
    EXPECT_EQ(reg_.ReadQword("Half", 8), 8u);
}

TEST_F(KaRegistryTest, StringsAreStoredWithoutTheirNul)
{
    EXPECT_TRUE(reg_.WriteString("Ext", TKaString("beta č.2")));
    uint32_t size = 0, type = 0;
    EXPECT_EQ(RegQueryValueEx(reg_.GetKey(), "Ext", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // The text has eight characters and č takes one byte in the program's code page, so eight
    // bytes means that no NUL was stored. In UTF-8 it would be nine.
    EXPECT_EQ(size, 8u);
    TKaString s;
    EXPECT_TRUE(reg_.ReadString("Ext", s, "def"));
    EXPECT_EQ(Raw(s), "beta č.2");

    EXPECT_TRUE(reg_.WriteString("Empty", TKaString()));
    EXPECT_EQ(RegQueryValueEx(reg_.GetKey(), "Empty", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    s = "x";
    // An empty string is a stored value of size 0, so the read succeeds and replaces "x" with ""
    // instead of falling back to "def".
    EXPECT_TRUE(reg_.ReadString("Empty", s, "def"));
    EXPECT_EQ(Raw(s), "");

    // A missing value fills the output with the default and still returns false, so callers can
    // tell a default from stored text.
    EXPECT_FALSE(reg_.ReadString("Missing", s, "def"));
    EXPECT_EQ(Raw(s), "def");
    EXPECT_EQ(reg_.GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // Stored characters up to the first NUL.
    ASSERT_EQ(RegSetValueEx(reg_.GetKey(), "Nul", 0, REG_SZ, "ab\0cd", 5), ERROR_SUCCESS);
    EXPECT_TRUE(reg_.ReadString("Nul", s));
    EXPECT_EQ(Raw(s), "ab");
}

TEST_F(KaRegistryTest, DwordsAndBools)
{
    EXPECT_TRUE(reg_.WriteDword("Major", 0xDEADBEEF));
    EXPECT_EQ(reg_.ReadDword("Major", 0), 0xDEADBEEFu);
    EXPECT_EQ(reg_.ReadDword("Missing", 42), 42u);
    EXPECT_TRUE(reg_.WriteDword("Five", 5));
    // A stored 5 counts as true, while WriteBool itself stores exactly 0 or 1 as a DWORD.
    EXPECT_TRUE(reg_.ReadBool("Five", false));
    EXPECT_TRUE(reg_.WriteBool("No", false));
    EXPECT_FALSE(reg_.ReadBool("No", true));
    EXPECT_EQ(reg_.ReadDword("No", 9), 0u);
    EXPECT_TRUE(reg_.WriteBool("Yes", true));
    EXPECT_EQ(reg_.ReadDword("Yes", 9), 1u);
    EXPECT_TRUE(reg_.ReadBool("Missing", true));
    // Values of another size give the default rather than a half-read number.
    const unsigned char two[2] = {1, 2};
    ASSERT_TRUE(reg_.WriteBinary("Two", two, 2));
    EXPECT_EQ(reg_.ReadDword("Two", 77), 77u);
    // Asking with both defaults shows that the result is the default itself and not something read
    // from the two bytes.
    EXPECT_TRUE(reg_.ReadBool("Two", true));
    EXPECT_FALSE(reg_.ReadBool("Two", false));
    ASSERT_TRUE(reg_.WriteBinary("Eight", "12345678", 8));
    EXPECT_EQ(reg_.ReadDword("Eight", 77), 77u);
}

// The length argument works both ways: it brings in the buffer's size and takes out the size of
// the value. This holds for the failed read as well, where 4 goes in and 8 comes out, so a caller
// can allocate and try again.
TEST_F(KaRegistryTest, BinaryValues)
{
    const double value = 3.25;
    EXPECT_TRUE(reg_.WriteBinary("Double", &value, sizeof value));
    EXPECT_EQ(reg_.GetValueType("Double"), REG_BINARY);

    // The caller's buffer.
    double back = 0;
    DWORD length = sizeof back;
    EXPECT_EQ(reg_.ReadBinary("Double", &back, length), &back);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(back, 3.25);

    // Allocated here when both are 0.
    length = 0;
    void* data = reg_.ReadBinary("Double", nullptr, length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(std::memcmp(data, &value, 8), 0);
    // The array now belongs to the caller and has to be released as an unsigned char array.
    delete[] static_cast<unsigned char*>(data);

    // Too small a buffer: null, and the size needed.
    char small[4];
    length = sizeof small;
    EXPECT_EQ(reg_.ReadBinary("Double", small, length), nullptr);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(reg_.GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));

    length = 0;
    EXPECT_EQ(reg_.ReadBinary("Missing", nullptr, length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST_F(KaRegistryTest, ValueQueriesNeedAnOpenKey)
{
    EXPECT_TRUE(reg_.WriteDword("v", 1));
    EXPECT_TRUE(reg_.ValueExists("v"));
    EXPECT_FALSE(reg_.ValueExists("w"));
    // 0xFFFFFFFF is the answer for "no type", given both for a missing value and, further down,
    // for a closed key.
    EXPECT_EQ(reg_.GetValueType("w"), 0xFFFFFFFFu);
    EXPECT_TRUE(reg_.CloseKey());
    EXPECT_FALSE(reg_.IsOpen());
    EXPECT_FALSE(reg_.ValueExists("v"));
    EXPECT_EQ(reg_.GetValueType("v"), 0xFFFFFFFFu);
    EXPECT_FALSE(reg_.DeleteValue("v"));
    // The other value operations go to the store and fail there.
    EXPECT_FALSE(reg_.WriteDword("v", 2));
    EXPECT_EQ(reg_.GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(reg_.ReadDword("v", 3), 3u);
}

TEST_F(KaRegistryTest, OpeningAMissingKeyWithoutCreate)
{
    TKaRegistry fresh;
    fresh.SetAccess(0x200);
    EXPECT_FALSE(fresh.OpenKey(HKEY_CURRENT_USER, "Software\\Nobody\\Here"));
    EXPECT_EQ(fresh.GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(fresh.IsOpen());
    EXPECT_FALSE(fresh.KeyExists(HKEY_CURRENT_USER, "Software\\Nobody\\Here"));
    // CreateKey also leaves the new key open in the object, so no OpenKey has to follow.
    EXPECT_TRUE(fresh.CreateKey(HKEY_CURRENT_USER, "Software\\Nobody\\Here"));
    EXPECT_TRUE(fresh.IsOpen());
    EXPECT_TRUE(fresh.KeyExists(HKEY_CURRENT_USER, "Software\\Nobody\\Here"));
}

TEST_F(KaRegistryTest, ReadAccessCannotWrite)
{
    ASSERT_TRUE(reg_.WriteDword("v", 1));
    TKaRegistry reader;
    reader.SetAccess(0x200);
    ASSERT_TRUE(reader.OpenKey(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Test"));
    EXPECT_EQ(reader.ReadDword("v", 0), 1u);
    // The rights belong to each object's own open key: reg_ can write here while reader, on the
    // same key, is refused and the stored 1 stays.
    EXPECT_FALSE(reader.WriteDword("v", 2));
    EXPECT_EQ(reader.GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(reader.ReadDword("v", 0), 1u);
}

// The version record is written under one spelling of the key and read under
// another; keys compare without regard to case.
TEST_F(KaRegistryTest, VersionRecordRoundTrip)
{
    TKaRegistry writer;
    writer.SetAccess(0x400);
    ASSERT_TRUE(writer.OpenKey(HKEY_LOCAL_MACHINE, TKaString("Software\\TARNEL-KVD\\Vestora") + "\\Version", true));
    EXPECT_TRUE(writer.WriteDword("Major", 1));
    EXPECT_TRUE(writer.WriteDword("Minor", 5));
    EXPECT_TRUE(writer.WriteDword("Release", 76));
    EXPECT_TRUE(writer.WriteDword("Sub", 0));
    EXPECT_TRUE(writer.WriteString("Ext", TKaString()));
    EXPECT_TRUE(writer.CloseKey());

    TKaRegistry reader;
    reader.SetAccess(0x200);
    ASSERT_TRUE(reader.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Tarnel-KVD\\Vestora\\Version"));
    EXPECT_EQ(reader.ReadDword("Major", 0), 1u);
    EXPECT_EQ(reader.ReadDword("Minor", 0), 5u);
    EXPECT_EQ(reader.ReadDword("Release", 0), 76u);
    // The string starts as "x", so the empty result proves that the stored empty text was read
    // into it.
    TKaString ext("x");
    EXPECT_TRUE(reader.ReadString("Ext", ext, "def"));
    EXPECT_EQ(Raw(ext), "");
    // Under the user's root there is nothing.
    EXPECT_FALSE(reader.KeyExists(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Vestora\\Version"));
}

TEST_F(KaRegistryTest, KeysInfoAndDeletion)
{
    TKaRegistry other;
    other.SetAccess(0x100);
    ASSERT_TRUE(other.OpenKey(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Test\\Child", true));
    other.CloseKey();
    EXPECT_TRUE(reg_.WriteString("Dlouhý název", TKaString("12345")));
    registry_info info;
    ASSERT_TRUE(reg_.GetKeyInfo(info));
    EXPECT_EQ(info.sub_keys, 1u);
    // "Child" has 5 characters, and the value name below has 12, with ý and á counted once each.
    // The data length of 5 for "12345" again leaves out a NUL.
    EXPECT_EQ(info.max_sub_key_len, 5u);
    EXPECT_EQ(info.values, 1u);
    EXPECT_EQ(info.max_value_name_len, 12u);
    EXPECT_EQ(info.max_value_len, 5u);
    EXPECT_GT(info.last_write_time, 116444736000000000ull);  // after 1970
    EXPECT_TRUE(reg_.HasSubkeys());

    // DeleteKey takes leaf keys only: this key still holds Test, so the call is refused, while
    // Child below has nothing under it and goes.
    EXPECT_FALSE(reg_.DeleteKey(HKEY_CURRENT_USER, "Software\\Tarnel-KVD"));  // has subkeys
    EXPECT_TRUE(reg_.DeleteKey(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Test\\Child"));
    EXPECT_FALSE(reg_.HasSubkeys());
    EXPECT_FALSE(reg_.KeyExists(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Test\\Child"));
    // KeyExists leaves the open key alone.
    EXPECT_TRUE(reg_.IsOpen());
    EXPECT_TRUE(reg_.WriteDword("still", 1));
}

TEST_F(KaRegistryTest, OpeningAnotherKeyClosesTheFirst)
{
    const HKEY first = reg_.GetKey();
    ASSERT_TRUE(reg_.OpenKey(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Second", true));
    EXPECT_NE(reg_.GetKey(), first);
    // The raw handle was kept from before the second OpenKey. Closing it by hand must fail, which
    // shows that OpenKey released it and that the object does not leak one handle per opened key.
    EXPECT_EQ(RegCloseKey(first), ERROR_INVALID_HANDLE);  // already closed
    EXPECT_TRUE(reg_.CloseKey(reg_.GetKey()));
    EXPECT_FALSE(reg_.IsOpen());
}

TEST_F(KaRegistryTest, SecurityHasNothingToGrant)
{
    EXPECT_TRUE(reg_.CreateSecurityAttributes(0));
    EXPECT_EQ(reg_.GetSecurityAttributes(), nullptr);
    EXPECT_TRUE(reg_.SetKeySecurity(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Test"));
    EXPECT_FALSE(reg_.SetKeySecurity(HKEY_CURRENT_USER, "Software\\Missing"));
    int attributes = 0;
    // The pointer is kept as given and comes back as the same address, so the caller's object has
    // to live as long as it is in use. An int is enough here because only the address is compared.
    reg_.SetSecurityAttributes(&attributes);
    EXPECT_EQ(reg_.GetSecurityAttributes(), &attributes);
    // Keys are still created with caller's attributes in place.
    TKaRegistry other;
    other.SetAccess(0x100);
    other.SetSecurityAttributes(&attributes);
    EXPECT_TRUE(other.OpenKey(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Secured", true));
}

TEST_F(KaRegistryTest, SaveRestoreAndConnect)
{
    ASSERT_TRUE(reg_.WriteDword("v", 11));
    const std::string file = dir_ + "/saved.hive";
    EXPECT_TRUE(reg_.SaveKey(file.c_str()));
    // SaveKey does not overwrite: the second save to the same path fails, and the file keeps the
    // 11 that RestoreKey brings back over the later 12.
    EXPECT_FALSE(reg_.SaveKey(file.c_str()));
    EXPECT_EQ(reg_.GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_TRUE(reg_.WriteDword("v", 12));
    EXPECT_TRUE(reg_.RestoreKey(file.c_str()));
    EXPECT_EQ(reg_.ReadDword("v", 0), 11u);

    // The saved file is mounted below the open key, so its values appear under Test\\Loaded until
    // UnLoadKey takes the name away. The second object closes its key there before the unload.
    EXPECT_TRUE(reg_.LoadKey("Loaded", file.c_str()));
    TKaRegistry loaded;
    loaded.SetAccess(0x200);
    ASSERT_TRUE(loaded.OpenKey(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Test\\Loaded"));
    EXPECT_EQ(loaded.ReadDword("v", 0), 11u);
    loaded.CloseKey();
    EXPECT_TRUE(reg_.UnLoadKey("Loaded"));
    EXPECT_FALSE(reg_.KeyExists(HKEY_CURRENT_USER, "Software\\Tarnel-KVD\\Test\\Loaded"));

    TKaRegistry remote;
    EXPECT_FALSE(remote.RegistryConnect("\\\\server", HKEY_LOCAL_MACHINE));
    EXPECT_EQ(remote.GetLastError(), static_cast<DWORD>(ERROR_BAD_NETPATH));
    // A null machine name means the local store, and the object then holds the predefined root
    // itself as its key.
    EXPECT_TRUE(remote.RegistryConnect(nullptr, HKEY_LOCAL_MACHINE));
    EXPECT_EQ(remote.GetKey(), HKEY_LOCAL_MACHINE);
}

}  // namespace
