// The program options store and its groups.
#include <gtest/gtest.h>

#include <optional>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/FileSystem.h"
#include "platform/win/RegistryStore.h"
#include "support/RegistryTree.h"
#include "support/ScopedEnv.h"
#include "shell/OptionGroups.h"
#include "shell/Options.h"
#include "shell/OptionsShellAccess.h"
#include "shell/ShellOptions.h"
#include "shell/Startup.h"
#include "support/ScopedHook.h"
#include "support/FileSizeLimit.h"

namespace {

// Turns a program path into the form the POSIX and stream calls here need. The pointer goes in
// together with the length, so the view does not depend on a search for the terminator.
std::string OptionsNative(const TKaString& p) { return platform::NativePath(std::string_view(p.c_str(), p.Length())); }

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string and no
// failure, so a test that must tell "missing" from "empty" asks access() or stat() instead.
std::string ReadOptionsFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Replaces the file's contents byte for byte; binary mode keeps line ends and control bytes as
// given. The stream closes on return, so a LoadOptions() that follows sees all the bytes.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// True when the text ends with the tail. The messages checked with it may carry an error text in
// front that the tests do not pin down.
bool EndsWithText(const AnsiString& text, const char* tail)
{
    const std::string& s = text.str();
    const std::string t(tail);
    // The size check must come first: sizes are unsigned, so with a 3-byte text and a 5-byte tail
    // the start 3 - 5 would wrap to a huge position and compare() would throw.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// A home folder of its own (with no "Documents" in it) under the temporary
// folder.
std::string EmptyHome(const char* name)
{
    const std::string home = std::filesystem::temp_directory_path().string() + "/" + name;
    // Clears what an earlier run left, since the tests expect no "Documents" or "POSUDKY" in it.
    // The folder stays after the test, so each caller uses a name of its own.
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    return home;
}

// Gives each test an empty store: no groups in memory, no option files in the data or program
// folder and no legacy registry key. Message boxes are recorded in m_boxes instead of shown, so a
// test can check both that one came and what it said.
class OptionsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data folder stays where it is when a test points HOME
        // elsewhere (ctest sets XDG_DATA_HOME, a hand run may not).
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // Falls back to HOME's ".local/share" when the variable is unset or empty. The value is
        // copied into a std::string before the variable is set, because setting it may invalidate
        // the pointer getenv() returned.
        m_dataHome.emplace("XDG_DATA_HOME", data && *data ? std::string(data)
                                                          : std::string(home ? home : "") + "/.local/share");
        // Drops groups an earlier test may have left, so that the next GetOptionGroup() starts
        // from defaults.
        FreeOptions();
        // Must come after XDG_DATA_HOME is fixed and before the tests write: WriteFile() does not
        // create folders.
        CreateProgramDataDir();
        m_data = OptionsNative(GetProgramDataDir());
        m_program = OptionsNative(GetExeDir());
        // The results of unlink() are ignored, as a file that is not there is the normal case.
        // Both folders are cleared because LoadOptions() also takes over files it finds in the
        // program folder.
        for (const char* f : {"Options.dat", "Options.bak", "Options.err"}) {
            unlink((m_data + f).c_str());
            unlink((m_program + f).c_str());
        }
        // LoadOptions() reads this key when it has no usable file, so a leftover tree would show
        // up as options in tests that expect defaults.
        vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kLegacyOptionsKey);
    }
    void TearDown() override
    {
        FreeOptions();
        for (const char* f : {"Options.dat", "Options.bak"})
            unlink((m_program + f).c_str());
        vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kLegacyOptionsKey);
    }
    std::optional<vestora_test::ScopedEnv> m_dataHome;
    std::string m_data, m_program;
    TRecordingMessageBoxUI m_boxes;
    // Declared after m_boxes because it holds its address: members are destroyed in reverse order,
    // so the redirection ends before the recorder goes.
    TScopedMessageBoxUI m_scope{&m_boxes};
};

TEST_F(OptionsStore, GroupsByNumber)
{
    // Number 0 is the root that holds the groups; the numbers from 1 to 11 are the groups
    // themselves.
    TKaDataObject* root = GetOptionGroup(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(static_cast<TKaDataClassObject*>(root)->GetDataClass(), &DC_OPTIONS);
    const struct {
        unsigned char group;
        TKaDataClass* cls;
    } groups[] = {{1, &DC_ADRESAR}, {2, &DC_PROGRAM}, {3, &DC_PAGE},     {4, &DC_PRINT},
                  {5, &DC_USER},    {6, &DC_USER},    {7, &DC_COUNT},    {8, &DC_COLOR},
                  {9, &DC_QZ_OPTION}, {10, &DC_KOMUNIKACE}, {11, &DC_ZD_OPTIONS}};
    for (const auto& g : groups) {
        TKaDataObject* o = GetOptionGroup(g.group);
        ASSERT_NE(o, nullptr) << int(g.group);
        EXPECT_EQ(static_cast<TKaDataClassObject*>(o)->GetDataClass(), g.cls) << int(g.group);
    }
    // Groups 5 and 6 share the class DC_USER, so the class check above cannot tell them apart;
    // only the pointers show that they are two objects.
    EXPECT_NE(GetOptionGroup(5), GetOptionGroup(6));
    // 12 is the first number past the last group and 255 the largest an unsigned char holds: both
    // give null, not a neighbouring group.
    EXPECT_EQ(GetOptionGroup(12), nullptr);
    EXPECT_EQ(GetOptionGroup(255), nullptr);
    // After the release a new root with defaults comes.
    GetOptionGroup(2)->SetDouble("Interval AS", 9.0);
    FreeOptions();
    EXPECT_EQ(GetOptionGroup(2)->GetDouble("Interval AS"), 5.0);
}

TEST_F(OptionsStore, Defaults)
{
    const TKaString program = GetExeDir();
    // The documents go to "POSUDKY" in the user's documents folder (here the
    // home folder, which has no "Documents"); the folder is made when used.
    const std::string home = EmptyHome("defaults-home");
    // HOME changes before the first GetOptionGroup() of the test, so the defaults are built with
    // the new home folder.
    vestora_test::ScopedEnv env("HOME", home);
    const std::string posudky = home + "/POSUDKY";
    TKaDataObject* a = GetOptionGroup(OG_ADRESAR);
    EXPECT_EQ(OptionsNative(a->GetString("Adresar")), posudky);
    EXPECT_EQ(OptionsNative(a->GetString("Adresar open")), posudky);
    // Covers the elements 0 to 14, with the index passed beside the key. Elsewhere the number
    // stands in the key itself, as in "MRU List.#9".
    for (unsigned short i = 0; i < 15; ++i)
        EXPECT_EQ(OptionsNative(a->GetString("Adresar multi save.%", i)), posudky);
    EXPECT_FALSE(std::filesystem::exists(posudky));
    for (const char* k : {"Adresar URS", "Adresar RTS", "Adresar splch"})
        EXPECT_STREQ(a->GetString(k).c_str(), program.c_str());
    EXPECT_EQ(a->GetDword("Adresare version"), 0xFFFFFFFFu);
    EXPECT_TRUE(a->GetBool("Is multi save"));

    TKaDataObject* p = GetOptionGroup(OG_PROGRAM);
    EXPECT_EQ(p->GetDouble("Interval AS"), 5.0);
    EXPECT_EQ(p->GetByte("EV count"), 10);
    EXPECT_EQ(p->GetWord("DPI"), 150);
    EXPECT_EQ(p->GetByte("Kvalita JPEG"), 50);
    EXPECT_EQ(p->GetByte("Calen months"), 255);
    EXPECT_EQ(p->GetByte("Format stranky"), 2);
    EXPECT_TRUE(p->GetBool("Auto save"));
    EXPECT_FALSE(p->GetBool("Enable LOG"));
    EXPECT_TRUE(p->GetString("MRU List.#9").IsEmpty());

    TKaDataObject* page = GetOptionGroup(OG_PAGE);
    EXPECT_EQ(page->GetDouble("Stranka LO"), 2.0);
    EXPECT_EQ(page->GetDouble("Stranka DO"), 2.5);
    TKaRichTextStorage* footer = page->GetRichText("FooterAll");
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->IsRtf());
    // The stored form is searched for pieces of RTF rather than compared whole: "\qc" centres the
    // paragraph and "\fs18" is the size in half points, so 18 means 9 pt.
    const std::string rtf = footer->GetStoredForm();
    EXPECT_NE(rtf.find("PAGE"), std::string::npos);
    EXPECT_NE(rtf.find("\\qc"), std::string::npos);
    EXPECT_NE(rtf.find("\\fs18"), std::string::npos);
    // The first page's footer is one space and not empty, unlike the first page's header, for
    // which IsEmpty() holds.
    EXPECT_STREQ(page->GetRichText("FooterFirst")->GetPlainText().c_str(), " ");
    EXPECT_TRUE(page->GetRichText("HeaderFirst")->IsEmpty());

    EXPECT_EQ(GetOptionGroup(OG_PRINT)->GetInt32("Profil"), 1);
    EXPECT_EQ(GetOptionGroup(OG_PRINT)->GetByte("First num"), 255);
    EXPECT_EQ(GetOptionGroup(OG_COUNT)->GetDouble("Zaokr C"), 100.0);
    EXPECT_FALSE(GetOptionGroup(OG_COUNT)->GetBool("Is fixed KI"));
    EXPECT_EQ(GetOptionGroup(OG_COUNT)->GetDouble("Koeficient inflace"), 1.0);
    EXPECT_TRUE(GetOptionGroup(OG_COLOR)->GetBool("Take widows colors"));
    // Compared with what GetSysColor() returns now, not with constants, since the system colours
    // depend on the machine the test runs on.
    EXPECT_EQ(GetOptionGroup(OG_COLOR)->GetDword("ColorItem.#0"), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetOptionGroup(OG_COLOR)->GetDword("ColorItem.#9"), GetSysColor(COLOR_BTNTEXT));
    TKaDataObject* qz = GetOptionGroup(OG_QUORVIA);
    EXPECT_STREQ(qz->GetString("Service").c_str(), "/soap/dorvenaconnector.asmx");
    EXPECT_EQ(qz->GetDword("ProxyPort"), 80u);
    EXPECT_EQ(qz->GetDword("Brand"), 0xFFFFFFFFu);
    EXPECT_FALSE(qz->GetBool("External"));
    EXPECT_EQ(GetOptionGroup(OG_KOMUNIKACE)->GetWord("SMTP port"), 25);
    TKaDataObject* zd = GetOptionGroup(OG_ZNALECKY_DENIK);
    EXPECT_EQ(zd->GetByte("Akce_znamy_odhad"), 1);
    ASSERT_NE(zd->GetDataObject("Filtr"), nullptr);
    EXPECT_EQ(zd->GetByte("Filtr.Metodiky"), 0);
    EXPECT_NE(GetOptionGroup(OG_USER)->GetDataObject("Znalec"), nullptr);
    EXPECT_EQ(GetOptionGroup(OG_USER)->GetByte("Pohlaví"), 255);
}

TEST_F(OptionsStore, SaveAndLoadRoundTrip)
{
    GetOptionGroup(OG_USER)->SetString("Vypracoval", "Ing. Jan Novák");
    GetOptionGroup(OG_PROGRAM)->SetString("MRU List.#1", "/data/b.pos");
    GetOptionGroup(OG_KOMUNIKACE)->SetString("SMTP heslo", "tajné");
    GetOptionGroup(OG_PAGE)->SetDouble("Stranka LO", 0.5);
    SaveOptions();
    EXPECT_TRUE(m_boxes.Boxes.empty());
    struct stat st;
    ASSERT_EQ(stat((m_data + "Options.dat").c_str(), &st), 0);
    // It holds the SMTP password: the user's alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((m_data + "Options.bak").c_str(), &st), 0);
    // Looser than the check of the data file: with the mask 077 only the bits of the group and of
    // others must be clear, and the owner's bits are left open.
    EXPECT_EQ(st.st_mode & 077, 0u);

    // Without the release the checks below would read the values still in memory and pass even if
    // nothing had been written.
    FreeOptions();
    LoadOptions();
    EXPECT_TRUE(m_boxes.Boxes.empty());
    EXPECT_STREQ(GetOptionGroup(OG_USER)->GetString("Vypracoval").c_str(), "Ing. Jan Novák");
    EXPECT_STREQ(GetOptionGroup(OG_PROGRAM)->GetString("MRU List.#1").c_str(), "/data/b.pos");
    EXPECT_STREQ(GetOptionGroup(OG_KOMUNIKACE)->GetString("SMTP heslo").c_str(), "tajné");
    EXPECT_EQ(GetOptionGroup(OG_PAGE)->GetDouble("Stranka LO"), 0.5);  // not 0.0: stays
}

TEST_F(OptionsStore, SavingTwiceKeepsTheFirstInTheBackup)
{
    GetOptionGroup(OG_USER)->SetString("Vypracoval", "první");
    SaveOptions();
    // Kept as bytes, so that the backup can be compared exactly with the file the first save
    // wrote.
    const std::string first = ReadOptionsFile(m_data + "Options.dat");
    GetOptionGroup(OG_USER)->SetString("Vypracoval", "druhý");
    SaveOptions();
    // The second save in the same run leaves the backup alone: it still holds the first save's
    // file, while "Options.dat" has moved on.
    EXPECT_EQ(ReadOptionsFile(m_data + "Options.bak"), first);
    EXPECT_NE(ReadOptionsFile(m_data + "Options.dat"), first);
}

TEST_F(OptionsStore, TheBackupKeepsTheFileFromBeforeTheRunsFirstChange)
{
    // The file an earlier run left.
    GetOptionGroup(OG_USER)->SetString("Vypracoval", "včera");
    SaveOptions();
    const std::string before = ReadOptionsFile(m_data + "Options.dat");
    // FreeOptions() followed by LoadOptions() stands for a program restart: the next changing save
    // then counts as the first of a new run and renews the backup.
    FreeOptions();
    LoadOptions();
    ASSERT_STREQ(GetOptionGroup(OG_USER)->GetString("Vypracoval").c_str(), "včera");

    // This run saves three times (an edit, the termination's early save,
    // the shut-down's): the backup stays the file from before the run.
    GetOptionGroup(OG_USER)->SetString("Vypracoval", "dnes ráno");
    SaveOptions();
    GetOptionGroup(OG_USER)->SetString("Vypracoval", "dnes večer");
    SaveOptions();
    // Nothing changed since the save before it; this one must not push the evening's file into the
    // backup either.
    SaveOptions();
    EXPECT_EQ(ReadOptionsFile(m_data + "Options.bak"), before);
    // The text is searched for directly in the file's bytes, which works because strings are
    // stored there as they are.
    EXPECT_NE(ReadOptionsFile(m_data + "Options.dat").find("dnes večer"), std::string::npos);

    struct stat st;
    ASSERT_EQ(stat((m_data + "Options.bak").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    // A run that changes nothing writes nothing: file and backup stay.
    const std::string tonight = ReadOptionsFile(m_data + "Options.dat");
    FreeOptions();
    LoadOptions();
    ASSERT_EQ(stat((m_data + "Options.dat").c_str(), &st), 0);
    // A file renamed into place would bring another inode number. The same inode together with the
    // same bytes shows that the file was neither replaced nor rewritten with other contents.
    const ino_t inode = st.st_ino;
    SaveOptions();
    ASSERT_EQ(stat((m_data + "Options.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(ReadOptionsFile(m_data + "Options.dat"), tonight);
    EXPECT_EQ(ReadOptionsFile(m_data + "Options.bak"), before);
}

// A full disk at the run's first save: "Options.bak" is replaced in one
// step, so the earlier run's options and their backup both stay whole and
// the box says the options were not saved; with room again the save goes
// through and the backup is the file from before the run.
TEST_F(OptionsStore, AFullDiskAtTheRunsFirstSaveKeepsTheFileAndItsBackup)
{
    GetOptionGroup(OG_USER)->SetString("Vypracoval", "včera");
    SaveOptions();
    const std::string before = ReadOptionsFile(m_data + "Options.dat");
    // A text that differs from anything SaveOptions() writes, so the checks can tell an untouched
    // backup from a renewed one. LoadOptions() does not mind it, because "Options.dat" is good and
    // the backup is not needed.
    WriteFile(m_data + "Options.bak", "an older backup");
    FreeOptions();
    LoadOptions();
    ASSERT_TRUE(m_boxes.Boxes.empty());

    GetOptionGroup(OG_USER)->SetString("Vypracoval", "dnes");
    {
        vestora_test::FileSizeLimit full;
        // If the limit did not take hold, the save would succeed and the checks below would fail
        // for the wrong reason.
        ASSERT_TRUE(full.Active());
        SaveOptions();
    }
    EXPECT_EQ(ReadOptionsFile(m_data + "Options.dat"), before);
    EXPECT_EQ(ReadOptionsFile(m_data + "Options.bak"), "an older backup");
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_STREQ(m_boxes.Boxes[0].Caption.c_str(), "Upozornění");
    // rfind() with position 0 can match only at the very start, so this is a "starts with" test;
    // the system's own error text follows the prefix and is not checked.
    EXPECT_EQ(std::string(m_boxes.Boxes[0].Text.c_str()).rfind("Při ukládání nastavení programu došlo k následující chybě:\r\n", 0),
              0u)
        << m_boxes.Boxes[0].Text.c_str();

    // The limit ended with the block above. The failed save must leave both the change and the
    // backup still due: this one writes "dnes" and puts the file from before the run into the
    // backup.
    SaveOptions();
    EXPECT_EQ(ReadOptionsFile(m_data + "Options.bak"), before);
    EXPECT_NE(ReadOptionsFile(m_data + "Options.dat").find("dnes"), std::string::npos);
}

TEST_F(OptionsStore, LoadFixups)
{
    TKaDataObject* page = GetOptionGroup(OG_PAGE);
    // A side stored as 0.0 gets its default on load, each on its own: LO and PO become 2.0 and HO
    // becomes 2.5, while DO keeps its 1.25. The save itself stores the zeros unchanged.
    page->SetDouble("Stranka LO", 0.0);
    page->SetDouble("Stranka PO", 0.0);
    page->SetDouble("Stranka HO", 0.0);
    page->SetDouble("Stranka DO", 1.25);
    GetOptionGroup(OG_PROGRAM)->SetByte("Format stranky", 0);
    GetOptionGroup(OG_ADRESAR)->SetBool("Is multi save", false);
    // The earlier default in the program folder, which does not exist, and
    // a folder of the user's choice that does not exist either.
    GetOptionGroup(OG_ADRESAR)->SetString("Adresar", GetExeDir() + "POSUDKY");
    // Ends in the same folder name as the earlier default above, yet must survive the load: the
    // whole path decides, not its last part, and a missing folder is no reason to replace it.
    GetOptionGroup(OG_ADRESAR)->SetString("Adresar open", "/mnt/odhady/POSUDKY");
    // With the system colours switched off, the load hands the stored items on to Globals: item 0
    // feeds three of the colours checked below and item 11 the font of the selected tab.
    GetOptionGroup(OG_COLOR)->SetBool("Take widows colors", false);
    GetOptionGroup(OG_COLOR)->SetDword("ColorItem.#0", 0x123456);
    GetOptionGroup(OG_COLOR)->SetDword("ColorItem.#11", 0x654321);
    SaveOptions();
    FreeOptions();
    // "Brand" and "External" are not stored: a load leaves them as they are.
    GetOptionGroup(OG_QUORVIA)->SetBool("External", true);
    GetOptionGroup(OG_QUORVIA)->SetDword("Brand", 1);
    const std::string home = EmptyHome("fixups-home");
    // Set only after the save, so the path expected for "Adresar" can come only from the load
    // working out the documents folder anew.
    vestora_test::ScopedEnv env("HOME", home);
    LoadOptions();
    EXPECT_EQ(OptionsNative(GetOptionGroup(OG_ADRESAR)->GetString("Adresar")), home + "/POSUDKY");
    EXPECT_EQ(OptionsNative(GetOptionGroup(OG_ADRESAR)->GetString("Adresar open")), "/mnt/odhady/POSUDKY");
    page = GetOptionGroup(OG_PAGE);
    EXPECT_EQ(page->GetDouble("Stranka LO"), 2.0);
    EXPECT_EQ(page->GetDouble("Stranka PO"), 2.0);
    EXPECT_EQ(page->GetDouble("Stranka HO"), 2.5);
    EXPECT_EQ(page->GetDouble("Stranka DO"), 1.25);
    EXPECT_EQ(GetOptionGroup(OG_PROGRAM)->GetByte("Format stranky"), 2);
    EXPECT_TRUE(GetOptionGroup(OG_ADRESAR)->GetBool("Is multi save"));
    EXPECT_TRUE(GetOptionGroup(OG_QUORVIA)->GetBool("External"));
    EXPECT_EQ(GetOptionGroup(OG_QUORVIA)->GetDword("Brand"), 1u);
    ASSERT_NE(Globals, nullptr);
    EXPECT_EQ(Globals->ActiveColor, static_cast<TColor>(0x123456));
    EXPECT_EQ(Globals->ListSelectedColor, static_cast<TColor>(0x123456));
    EXPECT_EQ(Globals->CheckActiveColor, static_cast<TColor>(0x123456));
    EXPECT_EQ(Globals->SelectedTabFontColor, static_cast<TColor>(0x654321));
    // The load put the test's colours into Globals; they are put back so that later tests do not
    // meet them.
    Globals->SetDefaults();
}

// No window asks for a proxy password and nothing uses one: a password an
// earlier version stored in the options is gone once they are read, and the
// file written next holds the item empty.
TEST_F(OptionsStore, AProxyPasswordStoredEarlierIsDropped)
{
    GetOptionGroup(OG_QUORVIA)->SetString("ProxyServer", "proxy.local");
    GetOptionGroup(OG_QUORVIA)->SetString("ProxyPassword", "tajne-heslo-proxy");
    SaveOptions();
    // Shows that the password really was in the file; otherwise the last check, that it is absent,
    // would prove nothing.
    ASSERT_NE(ReadOptionsFile(m_data + "Options.dat").find("tajne-heslo-proxy"), std::string::npos);
    FreeOptions();
    LoadOptions();
    EXPECT_TRUE(m_boxes.Boxes.empty());
    EXPECT_STREQ(GetOptionGroup(OG_QUORVIA)->GetString("ProxyPassword").c_str(), "");
    EXPECT_STREQ(GetOptionGroup(OG_QUORVIA)->GetString("ProxyServer").c_str(), "proxy.local");
    // Dropping the password has to count as a change. A run without changes writes nothing, and
    // the old text would then stay in "Options.dat".
    SaveOptions();
    EXPECT_EQ(ReadOptionsFile(m_data + "Options.dat").find("tajne-heslo-proxy"), std::string::npos);
}

TEST_F(OptionsStore, DamagedFileWithGoodBackup)
{
    GetOptionGroup(OG_USER)->SetString("Vypracoval", "ze zálohy");
    // Goes into the backup as 0.0 and is read back as 2.5 below: the corrections on load apply to
    // options restored from the backup as well.
    GetOptionGroup(OG_PAGE)->SetDouble("Stranka HO", 0.0);
    SaveOptions();  // the first save keeps its backup at once
    ASSERT_EQ(access((m_data + "Options.bak").c_str(), F_OK), 0);
    const std::string damaged = "DC_OPTIONS\x01\x02 not an options stream";
    WriteFile(m_data + "Options.dat", damaged);
    FreeOptions();
    LoadOptions();
    // The damaged file is set aside with its exact bytes before the good options take over.
    EXPECT_EQ(ReadOptionsFile(m_data + "Options.err"), damaged);
    EXPECT_NE(access((m_data + "Options.bak").c_str(), F_OK), 0);  // consumed
    EXPECT_STREQ(GetOptionGroup(OG_USER)->GetString("Vypracoval").c_str(), "ze zálohy");
    EXPECT_EQ(GetOptionGroup(OG_PAGE)->GetDouble("Stranka HO"), 2.5);
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_EQ(m_boxes.Boxes[0].Caption, AnsiString("Upozornění"));
    // The mask 0xF0 picks the icon part out of the box's flags, so the buttons and other bits do
    // not matter.
    EXPECT_EQ(m_boxes.Boxes[0].Flags & 0xF0, MB_ICONWARNING);
    EXPECT_TRUE(EndsWithText(m_boxes.Boxes[0].Text, "\r\nNastavení programu se podařilo obnovit, ze záložního souboru."))
        << m_boxes.Boxes[0].Text.str();
}

TEST_F(OptionsStore, DamagedFileWithoutBackupReadsTheRegistry)
{
    // The length is given explicitly: four 0xFF bytes and the eight characters of " garbage" make
    // 12.
    WriteFile(m_data + "Options.dat", std::string("\xff\xff\xff\xff garbage", 12));
    // The older versions' settings.
    {
        // A separate options object, not the store's root, so filling it leaves GetOptionGroup()
        // untouched. Its keys therefore start with the group's name, as in "User.Vypracoval".
        TKaDataClassObject legacy(&DC_OPTIONS);
        legacy.SetString("User.Vypracoval", "z registru");
        legacy.SetByte("Program.Format stranky", 0);
        legacy.WriteToRegistry(HKEY_LOCAL_MACHINE, TKaString(kLegacyOptionsKey));
    }
    LoadOptions();
    EXPECT_STREQ(GetOptionGroup(OG_USER)->GetString("Vypracoval").c_str(), "z registru");
    // One box in all: falling back to the registry adds no second message.
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_EQ(m_boxes.Boxes[0].Caption, AnsiString("Upozornění"));
    // No backup was loaded, so none is claimed.
    EXPECT_EQ(m_boxes.Boxes[0].Text.Pos("ze záložního souboru"), 0) << m_boxes.Boxes[0].Text.str();
    EXPECT_TRUE(EndsWithText(m_boxes.Boxes[0].Text, "\r\nZáložní soubor nastavení neexistuje, program použije původní nastavení."));
    EXPECT_EQ(access((m_data + "Options.err").c_str(), F_OK), 0);
}

TEST_F(OptionsStore, DamagedFileAndDamagedBackup)
{
    WriteFile(m_data + "Options.dat", "broken one");
    WriteFile(m_data + "Options.bak", "broken two");
    LoadOptions();
    // Two files failed to load but one box reports both, this time with the caption "Chyba"
    // instead of the "Upozornění" used when only the main file is bad.
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_EQ(m_boxes.Boxes[0].Caption, AnsiString("Chyba"));
    // Pos() counts from 1 and returns 0 when the text is not found, so "not 0" means it is there.
    EXPECT_NE(m_boxes.Boxes[0].Text.Pos("Nastavení programu se nepodařilo obnovit, ze záložního souboru. Chyba:\r\n"), 0);
    EXPECT_TRUE(EndsWithText(m_boxes.Boxes[0].Text,
                         "\r\nProgram Vestora se nyní spustí, ale nastavení programu nebudou pravděpodobně načtena."));
    // The program runs with the defaults.
    EXPECT_EQ(GetOptionGroup(OG_PROGRAM)->GetDouble("Interval AS"), 5.0);
    // It holds the main file's bytes, not the backup's: the failed backup does not overwrite what
    // was set aside first.
    EXPECT_EQ(ReadOptionsFile(m_data + "Options.err"), "broken one");
}

TEST_F(OptionsStore, FirstStartReadsRegistryWithoutFixups)
{
    {
        TKaDataClassObject legacy(&DC_OPTIONS);
        legacy.SetByte("Program.Format stranky", 1);
        // 0.0 is the value a load from the file would turn into 2.0. It comes back as 0.0 below,
        // which shows that values read from the registry on a first start are taken as they are.
        legacy.SetDouble("Page.Stranka LO", 0.0);
        legacy.WriteToRegistry(HKEY_LOCAL_MACHINE, TKaString(kLegacyOptionsKey));
    }
    LoadOptions();
    EXPECT_TRUE(m_boxes.Boxes.empty());
    EXPECT_EQ(GetOptionGroup(OG_PROGRAM)->GetByte("Format stranky"), 1);
    EXPECT_EQ(GetOptionGroup(OG_PAGE)->GetDouble("Stranka LO"), 0.0);
    // Nothing at all: the defaults, no message.
    vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, kLegacyOptionsKey);
    // The values read from the registry are still in memory; without the release the second load
    // would not start from defaults.
    FreeOptions();
    LoadOptions();
    EXPECT_TRUE(m_boxes.Boxes.empty());
    EXPECT_EQ(GetOptionGroup(OG_PAGE)->GetDouble("Stranka LO"), 2.0);
}

TEST_F(OptionsStore, MigrationFromTheProgramFolder)
{
    GetOptionGroup(OG_USER)->SetString("Vypracoval", "ze složky programu");
    SaveOptions();
    FreeOptions();
    // Move what was saved into the program folder, as older versions kept it.
    ASSERT_EQ(rename((m_data + "Options.dat").c_str(), (m_program + "Options.dat").c_str()), 0);
    // rename() works only within one file system, so the data and program folders must share one;
    // the assertion stops the test here if they do not.
    ASSERT_EQ(rename((m_data + "Options.bak").c_str(), (m_program + "Options.bak").c_str()), 0);
    LoadOptions();
    EXPECT_STREQ(GetOptionGroup(OG_USER)->GetString("Vypracoval").c_str(), "ze složky programu");
    // The load moves the files and does not copy them: both are gone from the program folder and
    // present in the data folder.
    EXPECT_NE(access((m_program + "Options.dat").c_str(), F_OK), 0);
    EXPECT_NE(access((m_program + "Options.bak").c_str(), F_OK), 0);
    EXPECT_EQ(access((m_data + "Options.dat").c_str(), F_OK), 0);
    EXPECT_EQ(access((m_data + "Options.bak").c_str(), F_OK), 0);

    // In both folders: the program folder's copies go, the data folder's loads.
    WriteFile(m_program + "Options.dat", "old");
    // "old" is no readable options file. Had the load taken either copy, the recorded boxes would
    // not be empty at the end.
    WriteFile(m_program + "Options.bak", "old");
    FreeOptions();
    LoadOptions();
    EXPECT_STREQ(GetOptionGroup(OG_USER)->GetString("Vypracoval").c_str(), "ze složky programu");
    EXPECT_NE(access((m_program + "Options.dat").c_str(), F_OK), 0);
    EXPECT_NE(access((m_program + "Options.bak").c_str(), F_OK), 0);
    EXPECT_TRUE(m_boxes.Boxes.empty());
}

TEST_F(OptionsStore, ResetGroups)
{
    // ResetOptionGroup() works on the object it is given, so a separate copy can be reset without
    // touching the store.
    TKaDataClassObject copy(&DC_OPTIONS);
    copy.SetString("User.Os cislo", "123");
    // Set through the group object with the shorter key and read below from the root as
    // "User.Znalec.Jmeno": both ways lead to the same nested item.
    copy.GetDataObject("User")->SetString("Znalec.Jmeno", "Jan");
    copy.SetDouble("Program.Interval AS", 1.0);
    copy.SetBool("Quorvia.External", true);
    copy.SetDword("Quorvia.Brand", 1);
    // Takes the same numbers as GetOptionGroup(): 5 is the first of the two user groups. The reset
    // reaches nested objects too, so the name under "Znalec" goes as well.
    ResetOptionGroup(&copy, 5);
    EXPECT_TRUE(copy.GetString("User.Os cislo").IsEmpty());
    EXPECT_TRUE(copy.GetString("User.Znalec.Jmeno").IsEmpty());
    EXPECT_EQ(copy.GetDouble("Program.Interval AS"), 1.0);  // other groups stay
    ResetOptionGroup(&copy, 12);  // nothing
    EXPECT_TRUE(copy.GetBool("Quorvia.External"));
    // Number 0 resets the whole root, including "External" and "Brand", which a load leaves alone
    // because they are not stored.
    ResetOptionGroup(&copy, 0);
    EXPECT_EQ(copy.GetDouble("Program.Interval AS"), 5.0);
    EXPECT_FALSE(copy.GetBool("Quorvia.External"));
    EXPECT_EQ(copy.GetDword("Quorvia.Brand"), 0xFFFFFFFFu);
}

TEST_F(OptionsStore, FailedSaveIsReported)
{
    // The data folder replaced by a file: nothing can be written there.
    std::string dir = m_data;
    // The folder's path ends with a separator; without it the path can name the plain file that
    // takes the folder's place.
    dir.pop_back();
    ASSERT_EQ(rename(dir.c_str(), (dir + ".away").c_str()), 0);
    // A plain file where a folder is expected makes each path below it fail, even for root, which
    // removed write permissions would not stop.
    WriteFile(dir, "x");
    SaveOptions();
    // The folder is put back before any check of the boxes, since a failed ASSERT leaves the test
    // at once and the later tests need the data folder.
    unlink(dir.c_str());
    ASSERT_EQ(rename((dir + ".away").c_str(), dir.c_str()), 0);
    ASSERT_EQ(m_boxes.Boxes.size(), 1u);
    EXPECT_EQ(m_boxes.Boxes[0].Caption, AnsiString("Upozornění"));
    EXPECT_NE(m_boxes.Boxes[0].Text.Pos("Při ukládání nastavení programu došlo k následující chybě:"), 0);
}

TEST_F(OptionsStore, ShellAccessorReadsTheStore)
{
    // Comes before the installation, so that the accessor set by InstallOptionsForShell() does not
    // outlast this test.
    vestora_test::ScopedHook shellOptions(SetShellOptions, nullptr);
    InstallOptionsForShell();
    GetOptionGroup(OG_PROGRAM)->SetDouble("Interval AS", 7.5);
    EXPECT_EQ(ShellOptions().GetDouble("Program", "Interval AS"), 7.5);
    // The opposite direction: a value written through the shell's accessor is read from the store,
    // so both work on one set of options and nothing has to be synchronised.
    ShellOptions().SetString("Program", "MRU List.#2", "/x.pos");
    EXPECT_STREQ(GetOptionGroup(OG_PROGRAM)->GetString("MRU List.#2").c_str(), "/x.pos");
    EXPECT_TRUE(ShellOptions().GetBool("Program", "Auto save"));
    EXPECT_EQ(ShellOptions().GetByte("Program", "Format stranky"), 2);
    // An unknown group or item is no error for the accessor: a number reads as 0.0 and a string as
    // empty.
    EXPECT_EQ(ShellOptions().GetDouble("Nic", "Interval AS"), 0.0);
    EXPECT_TRUE(ShellOptions().GetString("Program", "Neznámá").IsEmpty());
    // The same pointer, not a copy: changes made through it are changes to the store.
    EXPECT_EQ(ShellOptions().GetGroupObject("User"), GetOptionGroup(OG_USER));
}

}  // namespace

// Two programs ending at once, neither of which found options on the disk
// when it started: the other one has written "Options.dat" and made its
// backup just before this one keeps its backup. Both saves succeed: this
// one's options are in the file, the backup already made stays, and no box
// says "Soubor již existuje.".
TEST_F(OptionsStore, AnotherProgramsBackupMadeInBetweenIsNoFailure)
{
    GetOptionGroup(OG_USER)->SetString("Vypracoval", "tento program");
    // SetUp() removed "Options.dat", so for this program it is the first save ever, with no
    // earlier file to keep. The backup appears only after the options were touched, as if another
    // program had just made it.
    WriteFile(m_data + "Options.bak", "the other program's first backup");
    SaveOptions();
    EXPECT_TRUE(m_boxes.Boxes.empty()) << (m_boxes.Boxes.empty() ? "" : m_boxes.Boxes[0].Text.c_str());
    EXPECT_NE(ReadOptionsFile(m_data + "Options.dat").find("tento program"), std::string::npos);
    // Here the existing backup wins. In the full-disk test an older backup was replaced, because
    // there a file from before the run had to be kept.
    EXPECT_EQ(ReadOptionsFile(m_data + "Options.bak"), "the other program's first backup");
}
