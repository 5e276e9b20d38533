// The program itself, started as a user starts it: status texts to the
// starter, the version record, a single instance per user and program file.
#include "test_startup_harness.h"

#include <QLibraryInfo>
#include <QString>

#include <algorithm>
#include <fstream>

#include "Kalix/core/Kadataobject.h"
#include "methods/BudovyAHaly.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Streams.h"
#include "platform/win/Codepage.h"
#include "platform/win/RegistryStore.h"
#include "shell/OptionGroups.h"
#include "shell/Startup.h"

namespace {

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;
using vestora_test::ProgramWorld;

const std::vector<std::string> kAllStatus = {
    "Načítají se data voleb ...",          "Ukládá se označení verze do registru ...",
    "Načítají se data editoru vybavení ...", "Načítají se data zásobníku textů ...",
    "Načítají se data Dorveny ...",        "Probíhá inicializace menu ...",
    "Probíhá inicializace stavu programu ...", "Zavádí se uživatelské rozhraní ...",
    "END",
};

// A valuation document as the program writes it: a new review under the
// decree 640/2004.
void WriteReviewFile(const std::string& path)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    RegisterBuildingMethodUnits();
    TKaReview review(GetReviewTypeVyhlaska640());
    TMemoryStream ms;
    review.Write(&ms);
    vestora_test::WriteText(path, std::string(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size())));
}

// Whether another process holds the document open (its lock denies writing
// to others).
bool HeldOpenByAnother(const std::string& path)
{
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    bool held = fcntl(fd, F_OFD_SETLK, &fl) != 0;
    close(fd);
    return held;
}

bool EventuallyHeld(const std::string& path)
{
    for (int i = 0; i < 300; ++i) {
        if (HeldOpenByAnother(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The options a run saved.
std::unique_ptr<TKaDataClassObject> SavedOptions(const ProgramWorld& world)
{
    std::string bytes = vestora_test::ReadText(world.DataFolder() + "Options.dat");
    if (bytes.empty())
        return nullptr;
    TMemoryStream ms;
    ms.Write(bytes.data(), static_cast<int>(bytes.size()));
    ms.SetPosition(0);
    auto root = std::make_unique<TKaDataClassObject>(&DC_OPTIONS);
    root->Read(&ms);
    return root;
}

TEST(ProgramRun, StatusTextsVersionAndOptions)
{
    ProgramWorld world;
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    pid_t pid = world.Start({});
    ASSERT_GT(pid, 0);
    std::vector<std::string> got = vestora_test::ReceiveStatus(receiver, 9, 60s);
    EXPECT_EQ(got, kAllStatus);
    EXPECT_EQ(world.Stop(pid), 0);

    // version.ini: exactly these seven bytes.
    EXPECT_EQ(vestora_test::ReadText(world.program + "version.ini"), "1.5.76.");
    // The version record in the registry.
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        std::string previous = old ? old : "";
        setenv("XDG_CONFIG_HOME", world.config.c_str(), 1);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Vestora\\Version", 0, KEY_READ, &key),
                  ERROR_SUCCESS);
        const struct {
            const char* name;
            uint32_t value;
        } dwords[] = {{"Major", 1}, {"Minor", 5}, {"Release", 76}, {"Sub", 0}};
        for (const auto& d : dwords) {
            uint32_t type = 0, value = 99, size = sizeof value;
            EXPECT_EQ(RegQueryValueEx(key, d.name, nullptr, &type, &value, &size), ERROR_SUCCESS) << d.name;
            EXPECT_EQ(type, REG_DWORD) << d.name;
            EXPECT_EQ(value, d.value) << d.name;
        }
        char ext[16] = {'x'};
        uint32_t type = 0, size = sizeof ext;
        EXPECT_EQ(RegQueryValueEx(key, "Ext", nullptr, &type, ext, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        EXPECT_STREQ(ext, "");
        RegCloseKey(key);
        if (old)
            setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    // A fresh data folder: after the run, the options and their backup.
    EXPECT_TRUE(vestora_test::Exists(world.DataFolder() + "Options.dat"));
    EXPECT_TRUE(vestora_test::Exists(world.DataFolder() + "Options.bak"));
    auto saved = SavedOptions(world);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetDouble("Program.Interval AS"), 5.0);
    EXPECT_TRUE(vestora_test::LogLines(world.boxes).empty());
}

TEST(ProgramRun, DocumentOnTheCommandLineSendsSevenTexts)
{
    ProgramWorld world;
    const std::string doc = world.root + "odhad 1.pos";
    WriteReviewFile(doc);
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    pid_t pid = world.Start({doc});
    std::vector<std::string> got = vestora_test::ReceiveStatus(receiver, 7, 60s);
    // Nothing after the program state: no user-interface text and no "END".
    auto more = receiver.Receive(1500ms);
    EXPECT_FALSE(more) << *more;
    EXPECT_EQ(got, std::vector<std::string>(kAllStatus.begin(), kAllStatus.begin() + 7));
    // The document was read without a word and is open (locked) in the program.
    EXPECT_TRUE(EventuallyHeld(doc));
    EXPECT_EQ(world.Stop(pid), 0);
    EXPECT_TRUE(vestora_test::UnexpectedBoxes(world.boxes).empty()) << vestora_test::ReadText(world.boxes);
    EXPECT_FALSE(HeldOpenByAnother(doc));
}

TEST(ProgramRun, SecondStartHandsItsCommandLineOver)
{
    ProgramWorld world;
    ProgramWorld::RuntimeScope scope(world.runtime);
    // This test is the running instance of the program file.
    platform::InstanceChannel running;
    platform::InstanceChannel::Role role;
    ASSERT_EQ(running.Acquire(world.Executable(), role), 0);
    ASSERT_EQ(role, platform::InstanceChannel::Role::First);

    const struct {
        std::string arg;
        std::string expected;
    } cases[] = {
        {"/data/posudky/a.pos", "/data/posudky/a.pos"},
        {"\"/data/posudky/b c.pos\"", "/data/posudky/b c.pos"},
        {"", ""},                                     // only "come to the front"
        {"relativni.pos", world.root + "relativni.pos"},  // against the start's own folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        pid_t pid = c.arg.empty() ? world.Start({}, world.root) : world.Start({c.arg}, world.root);
        std::vector<std::string> got;
        auto deadline = std::chrono::steady_clock::now() + 30s;
        while (got.empty() && std::chrono::steady_clock::now() < deadline) {
            got = running.Poll();
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], c.expected);
        // The second start ends by itself, without a window of its own.
        EXPECT_EQ(world.Wait(pid, 20s), 0);
    }
    EXPECT_FALSE(vestora_test::Exists(world.program + "version.ini"));
}

TEST(ProgramRun, RunningInstanceTakesTheFileAndAKilledOneBlocksNothing)
{
    ProgramWorld world;
    const std::string doc = world.root + "predany.pos";
    WriteReviewFile(doc);
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    pid_t first = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);

    // A second start with the document ends and the first instance has it.
    EXPECT_FALSE(HeldOpenByAnother(doc));
    pid_t second = world.Start({"\"" + doc + "\""});
    EXPECT_EQ(world.Wait(second, 30s), 0);
    EXPECT_TRUE(EventuallyHeld(doc));
    EXPECT_EQ(world.Stop(first), 0);
    EXPECT_TRUE(vestora_test::UnexpectedBoxes(world.boxes).empty()) << vestora_test::ReadText(world.boxes);

    // A first instance killed outright leaves its lock behind in no way that
    // matters: the next start runs as the first.
    first = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    world.Kill(first);
    pid_t next = world.Start({});
    std::vector<std::string> got = vestora_test::ReceiveStatus(receiver, 9, 60s);
    EXPECT_EQ(got, kAllStatus);
    EXPECT_EQ(world.Stop(next), 0);
}

}  // namespace

namespace {

TEST(ProgramRun, ReadOnlyProgramFolderTakesVersionIniInTheDataFolder)
{
    using namespace std::chrono_literals;
    ProgramWorld world;
    // A system-wide installation: nothing can be created in the program folder.
    std::string cmd = "chattr +i '" + world.program + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0 && geteuid() == 0)
        GTEST_SKIP() << "the program folder cannot be made read-only here";
    if (geteuid() != 0)
        chmod(world.program.c_str(), 0500);
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    pid_t pid = world.Start({});
    EXPECT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    EXPECT_EQ(world.Stop(pid), 0);
    cmd = "chattr -i '" + world.program + "' 2>/dev/null";
    (void)!std::system(cmd.c_str());
    chmod(world.program.c_str(), 0700);
    EXPECT_FALSE(vestora_test::Exists(world.program + "version.ini"));
    EXPECT_EQ(vestora_test::ReadText(world.DataFolder() + "version.ini"), "1.5.76.");
    EXPECT_TRUE(vestora_test::UnexpectedBoxes(world.boxes).empty()) << vestora_test::ReadText(world.boxes);
}

}  // namespace

namespace {

TEST(ProgramRun, DamagedOptionsComeBackFromTheBackup)
{
    using namespace std::chrono_literals;
    ProgramWorld world;
    const std::string dataDir = world.DataFolder();
    std::string cmd = "mkdir -p '" + dataDir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    {
        TKaDataClassObject backup(&DC_OPTIONS);
        backup.SetString("User.Vypracoval", "ze zálohy");
        backup.SetDouble("Page.Stranka LO", 0.0);
        backup.SetDouble("Page.Stranka HO", 0.0);
        TMemoryStream ms;
        backup.Write(&ms);
        vestora_test::WriteText(dataDir + "Options.bak",
                                std::string(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size())));
    }
    const std::string damaged("\x0a\x00\x00\x00DC_OPTIONS\xff\xff damaged", 25);
    vestora_test::WriteText(dataDir + "Options.dat", damaged);

    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    pid_t pid = world.Start({});
    EXPECT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    EXPECT_EQ(world.Stop(pid), 0);

    EXPECT_EQ(vestora_test::ReadText(dataDir + "Options.err"), damaged);
    std::vector<std::string> boxes = vestora_test::LogLines(world.boxes);
    ASSERT_EQ(boxes.size(), 1u) << vestora_test::ReadText(world.boxes);
    const std::string warning = Cp1250ToUtf8("Upozornění\t");
    const std::string restored = Cp1250ToUtf8("Nastavení programu se podařilo obnovit, ze záložního souboru.");
    EXPECT_EQ(boxes[0].rfind(warning, 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(restored), std::string::npos) << boxes[0];
    // The settings of the backup, with the margins mended, were saved again.
    auto saved = SavedOptions(world);
    ASSERT_TRUE(saved);
    EXPECT_STREQ(saved->GetString("User.Vypracoval").c_str(), "ze zálohy");
    EXPECT_EQ(saved->GetDouble("Page.Stranka LO"), 2.0);
    EXPECT_EQ(saved->GetDouble("Page.Stranka HO"), 2.5);
}

}  // namespace

// The bank's code books are read when the program starts, before any
// estimate or export asks for them: a damaged code book beside the program
// is reported by its box during the start, a sound one gives none.
// The libraries a started program has mapped, by file name.
std::vector<std::string> MappedLibraries(pid_t pid)
{
    std::vector<std::string> names;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            names.push_back(line.substr(slash + 1));
    }
    return names;
}

// The crypto, the transfer and the XML library are loaded when a digest,
// a signature, a transfer or a SOAP envelope first needs them, the JPEG and
// the TIFF library at the first picture of their format, the zip library at
// the first archive written and the database library when a lexicon is
// first opened: a start that has come up has mapped none of them.
// Two of the start's workers would load some of them for their own ends,
// which the world here leaves out: the lexicon's check (beside the main
// window's building) opens the lexicon, with the database library, and the
// toolkit's image-format plug-ins (loaded once the window is up) bring the
// TIFF and the JPEG library. The program folder has no lexicon, and its
// qt.conf offers the toolkit its platform plug-ins and, of the image
// formats, only the icon's.
TEST(ProgramRun, AStartMapsNoLibraryLoadedAtFirstUse)
{
    ProgramWorld world;
    ASSERT_EQ(unlink((world.program + "Lexikon.db").c_str()), 0);
    const std::string systemPlugins = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    const std::string plugins = world.root + "plugins";
    ASSERT_EQ(mkdir(plugins.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((plugins + "/imageformats").c_str(), 0700), 0);
    ASSERT_EQ(symlink((systemPlugins + "/platforms").c_str(), (plugins + "/platforms").c_str()), 0);
    ASSERT_EQ(symlink((systemPlugins + "/imageformats/libqico.so").c_str(),
                      (plugins + "/imageformats/libqico.so").c_str()),
              0);
    {
        std::ofstream conf(world.program + "qt.conf");
        conf << "[Paths]\nPlugins=" << plugins << "\nTranslations="
             << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString() << "\n";
        ASSERT_TRUE(conf.good());
    }
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    pid_t pid = world.Start({});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s), kAllStatus);
    const std::vector<std::string> mapped = MappedLibraries(pid);
    EXPECT_EQ(world.Stop(pid), 0);
    // The toolkit's widgets are there: the list was read from a live program.
    EXPECT_TRUE(std::any_of(mapped.begin(), mapped.end(),
                            [](const std::string& n) { return n.rfind("libQt6Widgets.so", 0) == 0; }));
    // The toolkit took its plug-ins from the world's folder: none of the
    // image formats that bring a library checked below.
    for (const char* plugin : {"libqtiff.so", "libqjpeg.so", "libqmng.so"})
        EXPECT_TRUE(std::none_of(mapped.begin(), mapped.end(), [&](const std::string& n) { return n == plugin; }))
            << plugin;
    for (const char* library : {"libcrypto.so", "libssl.so", "libcurl.so", "libQt6Network.so", "libxml2.so",
                                "libsqlite3.so", "libtiff.so", "libjpeg.so", "libminizip.so"})
        EXPECT_TRUE(std::none_of(mapped.begin(), mapped.end(),
                                 [&](const std::string& n) { return n.rfind(library, 0) == 0; }))
            << library;
}

TEST(ProgramRun, CodeBooksAreReadAtStart)
{
    using namespace std::chrono_literals;
    ProgramWorld world;
    const std::string books = world.program + "CodeBooks/";
    ASSERT_EQ(mkdir(books.c_str(), 0700), 0);
    const std::string built = std::string(VESTORA_PROGRAM_DIR) + "/CodeBooks/";
    const std::string sound = vestora_test::ReadText(built + "BC_typ_oceneni.dat");
    std::string damaged = vestora_test::ReadText(built + "BC_rpz.dat");
    ASSERT_GT(sound.size(), 8u);
    ASSERT_GT(damaged.size(), 8u);
    damaged[7] = static_cast<char>(damaged[7] ^ 0x40);
    vestora_test::WriteText(books + "BC_typ_oceneni.dat", sound);
    vestora_test::WriteText(books + "BC_rpz.dat", damaged);

    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    pid_t pid = world.Start({});
    std::vector<std::string> got = vestora_test::ReceiveStatus(receiver, 9, 60s);
    EXPECT_EQ(got, kAllStatus);
    EXPECT_EQ(world.Stop(pid), 0);

    std::vector<std::string> boxes = vestora_test::LogLines(world.boxes);
    ASSERT_EQ(boxes.size(), 1u) << vestora_test::ReadText(world.boxes);
    EXPECT_EQ(boxes[0].rfind("Chyba!\t", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(Cp1250ToUtf8("Souubor má chybný crc součet - BC_rpz.dat")), std::string::npos)
        << boxes[0];
}
