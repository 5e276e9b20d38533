// Start-up pieces on their own: the escaping-exception text, the import
// plug-in list, the data folder, version.ini.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/FileSystem.h"
#include "platform/win/RegistryStore.h"
#include "shell/Startup.h"
#include "support/RegistryTree.h"
#include "support/RecordedBoxes.h"
#include "support/ScopedHook.h"

namespace {

struct LocalError {};

TEST(StartupUnits, UnexpectedExceptionTextNamesTypeAndPlace)
{
    try {
        throw EKaException("chyba", "Kafile.cpp", 123);
    } catch (...) {
        EXPECT_STREQ(UnexpectedExceptionText().c_str(),
                     "Aplikace Vestora vyvolala neočekávanou vyjímku EKaException v modulu Kafile.cpp na řádku 123.");
    }
    try {
        throw std::runtime_error("x");
    } catch (...) {
        EXPECT_STREQ(UnexpectedExceptionText().c_str(),
                     "Aplikace Vestora vyvolala neočekávanou vyjímku std::runtime_error.");
    }
    try {
        throw LocalError();
    } catch (...) {
        EXPECT_STREQ(UnexpectedExceptionText().c_str(),
                     "Aplikace Vestora vyvolala neočekávanou vyjímku (anonymous namespace)::LocalError.");
    }
}

void AddFilterPlugin(const std::string& key, const char* name, const char* path)
{
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, ("Software\\TARNEL-KVD\\Filtry\\" + key).c_str(), 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    if (name)
        RegSetValueEx(k, "Name", 0, REG_SZ, name, static_cast<uint32_t>(strlen(name) + 1));
    if (path)
        RegSetValueEx(k, "Path", 0, REG_SZ, path, static_cast<uint32_t>(strlen(path) + 1));
    RegCloseKey(k);
}

TEST(StartupUnits, ImportPlugins)
{
    vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Filtry");
    EXPECT_TRUE(ReadImportPlugins().empty());
    AddFilterPlugin("A", "Import A", "/opt/a.so");
    AddFilterPlugin("B", nullptr, nullptr);  // missing values read as empty texts
    AddFilterPlugin("C", "Import Č", "/opt/c.so");
    auto plugins = ReadImportPlugins();
    ASSERT_EQ(plugins.size(), 3u);
    EXPECT_EQ(plugins[0].Index, 0);
    EXPECT_STREQ(plugins[0].Name.c_str(), "Import A");
    EXPECT_STREQ(plugins[0].Path.c_str(), "/opt/a.so");
    EXPECT_EQ(plugins[1].Index, 1);
    EXPECT_TRUE(plugins[1].Name.IsEmpty());
    EXPECT_EQ(plugins[2].Index, 2);
    EXPECT_STREQ(plugins[2].Name.c_str(), "Import Č");
    // The table has 20 places: further keys are left out.
    for (int i = 0; i < 25; ++i) {
        char key[8];
        snprintf(key, sizeof key, "K%02d", i);
        AddFilterPlugin(key, key, "/opt/k.so");
    }
    plugins = ReadImportPlugins();
    ASSERT_EQ(plugins.size(), 20u);
    for (size_t i = 0; i < plugins.size(); ++i)
        EXPECT_EQ(plugins[i].Index, static_cast<int>(i));
    vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Filtry");
}

TEST(StartupUnits, DataFolder)
{
    TKaString dir = GetProgramDataDir();
    TKaString expected = GetDataApplicationDir(true);
    AddBackslash(expected);
    expected += "Tarnel-KVD/Vestora QZ/";
    EXPECT_STREQ(dir.c_str(), expected.c_str());
    CreateProgramDataDir();
    struct stat st;
    const std::string native = platform::NativePath(std::string_view(dir.c_str(), dir.Length()));
    ASSERT_EQ(stat(native.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
}

// A data folder that cannot be made is told at start-up, not found out when
// the run's settings are lost at its end.
TEST(StartupUnits, DataFolderThatCannotBeMadeIsReported)
{
    const std::string base = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/blocked-data";
    mkdir(base.c_str(), 0700);
    // A file where the maker's folder belongs: no folder can be made there,
    // whoever runs the program.
    std::ofstream(base + "/Tarnel-KVD") << "x";
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    TRecordingMessageBoxUI boxes;
    {
        TScopedMessageBoxUI scope(&boxes);
        CreateProgramDataDir();
    }
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Caption, AnsiString("Upozornění"));
    const std::string text = boxes.Boxes[0].Text.str();
    EXPECT_EQ(text.rfind("Adresář pro data programu " + base + "/Tarnel-KVD/Vestora QZ/ nelze vytvořit: ", 0), 0u)
        << text;
    EXPECT_NE(text.find("Nastavení programu a uživatelská data se v tomto běhu neuloží."), std::string::npos);
    // A folder that can be made says nothing.
    boxes.Boxes.clear();
    {
        TScopedMessageBoxUI scope(&boxes);
        CreateProgramDataDir();
    }
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST(StartupUnits, VersionIniText) { EXPECT_EQ(VersionIniText(), "1.5.76."); }

// Runs the start-up with the two settings cleared and its boxes answered,
// tells the settings it left on stderr and ends the process.
[[noreturn]] void StartAndTellTheTextPackSettings()
{
    vestora_test::Boxes boxes(vestora_test::Boxes::kYesToYesNo, true);
    GlobalLanguage = 0;
    GlobalValueUnit = 0;
    StartApplication("");
    std::fprintf(stderr, "language=%d unit=%d\n", GlobalLanguage, GlobalValueUnit);
    std::fflush(stderr);
    std::_Exit(0);
}

// What the start-up leaves in the editor pack: its language 1600 and its
// measuring unit 2. The whole start-up runs, in a process of its own (it
// loads the options, registers the review types and writes the version
// record), with the two settings cleared before; its boxes are answered.
TEST(StartupUnits, TheStartUpLeavesTheTextPacksLanguageAndUnit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartAndTellTheTextPackSettings(), ::testing::ExitedWithCode(0), "language=1600 unit=2");
}

}  // namespace

#include "methods/PriceIndex.h"
#include "shell/Options.h"

namespace {

TEST(StartupUnits, MethodsReadTheFixedPriceIndexOption)
{
    FreeOptions();
    vestora_test::ScopedHook optionGroups(SetOptionGroupProvider, nullptr);
    InstallOptionGroupProvider();
    double value = 0.0;
    EXPECT_FALSE(FixedPriceIndex(value));
    GetOptionGroup(OG_COUNT)->SetBool("Is fixed KI", true);
    GetOptionGroup(OG_COUNT)->SetDouble("Koeficient inflace", 1.35);
    EXPECT_TRUE(FixedPriceIndex(value));
    EXPECT_DOUBLE_EQ(value, 1.35);
    FreeOptions();
    EXPECT_FALSE(FixedPriceIndex(value));  // a new root holds the default
}

}  // namespace

namespace {

TEST(StartupUnits, ImportPluginsOfTheInstallation)
{
    vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Filtry");
    const char* tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/xdg-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    mkdir((base + "/second").c_str(), 0700);
    mkdir((base + "/second/Tarnel-KVD").c_str(), 0700);
    {
        std::ofstream ini(base + "/second/Tarnel-KVD/machine.ini", std::ios::binary);
        ini << "[Software\\TARNEL-KVD\\Vestora]\r\nHost=x\r\n"
            << "[software\\tarnel-kvd\\filtry\\Zeta]\r\nName=Import Z\r\nPath=/opt/z.so\r\n"
            << "[Software\\TARNEL-KVD\\Filtry\\alfa]\r\nName=Import A\r\nPath=/opt/a.so\r\n"
            << "[Software\\TARNEL-KVD\\Filtry\\alfa\\deeper]\r\nName=no\r\n";
    }
    const char* old = std::getenv("XDG_CONFIG_DIRS");
    std::string saved = old ? old : "";
    // The first folder that has the file counts; relative entries do not.
    setenv("XDG_CONFIG_DIRS", ("relative:" + base + "/first:" + base + "/second").c_str(), 1);
    auto plugins = ReadImportPlugins();
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_STREQ(plugins[0].Name.c_str(), "Import A");
    EXPECT_STREQ(plugins[0].Path.c_str(), "/opt/a.so");
    EXPECT_EQ(plugins[1].Index, 1);
    EXPECT_STREQ(plugins[1].Name.c_str(), "Import Z");
    // The user's own machine settings come first.
    AddFilterPlugin("Vlastni", "Import V", "/home/v.so");
    plugins = ReadImportPlugins();
    ASSERT_EQ(plugins.size(), 1u);
    EXPECT_STREQ(plugins[0].Name.c_str(), "Import V");
    vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Filtry");
    if (old)
        setenv("XDG_CONFIG_DIRS", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_DIRS");
    std::string cmd = "rm -rf '" + base + "'";
    (void)!std::system(cmd.c_str());
}

}  // namespace
