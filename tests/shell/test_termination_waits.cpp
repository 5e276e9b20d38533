// The end of a session that comes while the program waits (for the user in
// a window's own loop, for the network under a wait window), when the
// display goes away, and the recovery copies of a start with a document on
// its command line: the program itself, driven from inside, in a child
// process.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/win/Codepage.h"
#include "shell/Options.h"
#include "support/SilentServer.h"
#include "support/XDisplays.h"
#include "ProgramOptions.h"
#include "test_startup_harness.h"

namespace {

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;
using vestora_test::ProgramWorld;
using vestora_test::SilentServer;
using vestora_test::XServer;

void WaitsWriteOptions(const ProgramWorld& world, double intervalMinutes)
{
    vestora_test::WriteProgramOptions(world, false, intervalMinutes);
}

// The driven program (the program itself, which takes a user's steps from
// inside) in the world's program folder, in place of the program.
void WaitsUseDrivenProgram(const ProgramWorld& world)
{
    std::filesystem::remove(world.Executable());
    std::filesystem::copy_file(std::string(::vestora_test::TestProgramsDir()) + "/vestora_driven", world.Executable());
}

bool WaitsNoted(const std::string& notes, const std::string& line, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (vestora_test::ReadText(notes).find(line + "\n") != std::string::npos)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

std::string RecoveryFolder(const ProgramWorld& world) { return world.temp + "/Recovery-" + std::to_string(geteuid()); }

// The recovery copies of the folder (not the runs' lock files) that hold the
// text.
int WaitsCopiesWith(const std::string& dir, const std::string& text)
{
    int n = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string()[0] != '.' && e.is_regular_file(ec))
            n += vestora_test::ReadText(e.path().string()).find(text) != std::string::npos;
    return n;
}

// An estimate saved at the path, its number given.
void WriteEstimate(const std::string& path, const char* number)
{
    TKaReview review(GetReviewTypeVyhlaska640());
    review.ReviewData.SetString("Číslo odhadu", number);
    review.WriteToFile(TKaString(Utf8ToCp1250(path).c_str()));
    review.CloseStream();
}

// An environment variable of this process (copied into the program's) for
// the life of the object.
class WaitsEnvScope {
public:
    WaitsEnvScope(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~WaitsEnvScope()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// The system configuration with a cadastre relay on the port (plain http
// allowed), and the user's account for it.
std::string WriteCadastreConfiguration(const ProgramWorld& world, unsigned port)
{
    const std::string machine = world.root + "xdg/";
    std::filesystem::create_directories(machine + "Tarnel-KVD");
    vestora_test::WriteText(machine + "Tarnel-KVD/machine.ini",
                            "[Software\\TARNEL-KVD\\Vestora\\Katastr]\r\nURL=http://127.0.0.1:" + std::to_string(port) +
                                "/isknws/vyhledavani\r\nPovolit http=1\r\n");
    std::filesystem::create_directories(world.config + "/Tarnel-KVD");
    const std::string account = world.config + "/Tarnel-KVD/katastr-ucet";
    vestora_test::WriteText(account, "username=znalec\npassword=heslo\n");
    chmod(account.c_str(), 0600);
    return machine;
}

TEST(ProgramTerminationDuringAWait, TheWorkIsKeptFirstThenTheWaitEndsAndSoDoesTheProgram)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    struct Case {
        const char* name;
        const char* step;
        const char* waiting;  // the note once the wait has begun
        const char* ended;    // the note once it has returned
    } cases[] = {
        {"the cadastre verification window waits for its OK", "katastr", "verification waits", "verification ended"},
        {"a cadastre relay that never answers", "relay", "search waits", "search ended"},
        {"an e-filing exchange that never answers", "efiling", "exchange waits", "exchange ended"},
        {"the mail form sending to a server that never answers", "mail", "mail sends", "mail send ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramWorld world;
        WaitsWriteOptions(world, 30);
        const std::string options = world.DataFolder() + "Options.dat";
        const std::string beforeTheOpen = vestora_test::ReadText(options);
        ASSERT_EQ(beforeTheOpen.find("odhad.pos"), std::string::npos);
        WaitsUseDrivenProgram(world);
        // Two estimates with edits: an unnamed one a crashed run left (it
        // comes back unsaved) and a named one edited by the step.
        const std::string recovery = RecoveryFolder(world);
        mkdir(recovery.c_str(), 0700);
        {
            TKaReview unnamed(GetReviewTypeVyhlaska640());
            unnamed.ReviewData.SetString("Číslo odhadu", "EDIT-OF-THE-FIRST");
            unnamed.WriteToFileWH(TKaString(Utf8ToCp1250(recovery).c_str()) + "/Nepojmenovaný[0000002A].pos");
        }
        const std::string doc = world.root + "odhad.pos";
        WriteEstimate(doc, "SAVED-BEFORE");
        SilentServer silent;
        ASSERT_NE(silent.Port(), 0u);
        const std::string machine = WriteCadastreConfiguration(world, silent.Port());
        WaitsEnvScope dirs("XDG_CONFIG_DIRS", machine);
        const std::string notes = world.root + "notes.txt";
        world.extraEnv = {std::string("VESTORA_DRIVE=") + c.step, "VESTORA_DRIVE_FILE=" + doc,
                          "VESTORA_DRIVE_NOTES=" + notes, "VESTORA_DRIVE_PORT=" + std::to_string(silent.Port())};
        platform::StatusReceiver receiver;
        ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
        const pid_t pid = world.Start({});
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
        ASSERT_TRUE(WaitsNoted(notes, c.waiting, 60s)) << vestora_test::ReadText(notes);
        std::this_thread::sleep_for(300ms);
        ASSERT_EQ(vestora_test::ReadText(notes).find(c.ended), std::string::npos) << vestora_test::ReadText(notes);
        // The open kept the estimate among the recent files on disk at
        // once; the file is put back as it was before the open, so that
        // what it holds after the end is the end's own write.
        ASSERT_NE(vestora_test::ReadText(options).find("odhad.pos"), std::string::npos);
        vestora_test::WriteText(options, beforeTheOpen);

        kill(pid, SIGTERM);
        // It ends by itself in order, long before the watchdog of a
        // termination (20 s) would end it.
        EXPECT_EQ(world.Wait(pid, 10s), 0) << vestora_test::ReadText(notes);
        // The wait returned to the code that began it (the process was not
        // ended under it).
        EXPECT_TRUE(WaitsNoted(notes, c.ended, 0s)) << vestora_test::ReadText(notes);
        // Both edits are in recovery copies for the next start; the file
        // itself is as it was saved.
        EXPECT_EQ(WaitsCopiesWith(recovery, "EDIT-OF-THE-FIRST"), 1);
        EXPECT_EQ(WaitsCopiesWith(recovery, "EDIT-DRIVEN"), 1);
        EXPECT_EQ(vestora_test::ReadText(doc).find("EDIT-DRIVEN"), std::string::npos);
        // The end wrote the options, the estimate among the recent files.
        EXPECT_NE(vestora_test::ReadText(options).find("odhad.pos"), std::string::npos);
        if (std::string(c.step) == "relay") {
            // The search says that the program's end stopped it, not the
            // user (the notes are UTF-8).
            const std::string notes_ = vestora_test::ReadText(notes);
            EXPECT_NE(notes_.find("search said: Ov\xC4\x9B\xC5\x99" "en\xC3\xAD v katastru nemovitost\xC3\xAD "
                                  "nebylo dokon\xC4\x8D" "eno, proto\xC5\xBE" "e byl program ukon\xC4\x8D" "en.\n"),
                      std::string::npos)
                << notes_;
            EXPECT_EQ(notes_.find("u\xC5\xBE" "ivatelem"), std::string::npos) << notes_;
        }
    }
}

// Waits until the message-box log has a line with the text.
bool WaitsBoxShown(const ProgramWorld& world, const std::string& text, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (vestora_test::ReadText(world.boxes).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST(ProgramTerminationAnswers, TheOverwriteQuestionIsAnsweredNoAndTheUsersFileStays)
{
    ProgramWorld world;
    WaitsWriteOptions(world, 30);
    WaitsUseDrivenProgram(world);
    // The valuer's own RTF in the folder of new documents.
    const std::string folder = world.root + "dokumenty/";
    std::filesystem::create_directories(folder);
    const std::string rtf = folder + "q1.rtf";
    vestora_test::WriteText(rtf, "{\\rtf1 THE-VALUERS-OWN-TEXT}");
    const std::string notes = world.root + "notes.txt";
    world.extraEnv = {"VESTORA_DRIVE=newdoc", "VESTORA_DRIVE_DIR=" + folder, "VESTORA_DRIVE_NOTES=" + notes};
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    // A new text document named "q1": the question waits on the screen.
    ASSERT_TRUE(WaitsBoxShown(world, "Soubor zadan\xC3\xA9ho jm\xC3\xA9na ji\xC5\xBE existuje.", 60s))
        << vestora_test::ReadText(world.boxes) << vestora_test::ReadText(notes);
    kill(pid, SIGTERM);
    EXPECT_EQ(world.Wait(pid, 15s), 0) << vestora_test::ReadText(notes);
    EXPECT_TRUE(WaitsNoted(notes, "new document ended", 0s)) << vestora_test::ReadText(notes);
    // Nothing was written over the valuer's file.
    EXPECT_EQ(vestora_test::ReadText(rtf), "{\\rtf1 THE-VALUERS-OWN-TEXT}");
}

TEST(ProgramStartWithADocument, AutoSaveRunsAndACrashLeavesTheEditInARecoveryCopy)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    ProgramWorld world;
    // Auto-save every 1,2 s, recovery copies only.
    WaitsWriteOptions(world, 0.02);
    WaitsUseDrivenProgram(world);
    const std::string doc = world.root + "z file manageru.pos";
    WriteEstimate(doc, "SAVED-BEFORE");
    const std::string notes = world.root + "notes.txt";
    world.extraEnv = {"VESTORA_DRIVE=edit", "VESTORA_DRIVE_NOTES=" + notes};
    // Opened from the file manager: the path on the command line.
    const pid_t pid = world.Start({doc});
    ASSERT_TRUE(WaitsNoted(notes, "edited", 60s)) << vestora_test::ReadText(notes);
    const std::string recovery = RecoveryFolder(world);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (WaitsCopiesWith(recovery, "EDIT-DRIVEN") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    // A crash: the copy auto-save wrote is there for the next start.
    world.Kill(pid);
    EXPECT_EQ(WaitsCopiesWith(recovery, "EDIT-DRIVEN"), 1);
    EXPECT_EQ(vestora_test::ReadText(doc).find("EDIT-DRIVEN"), std::string::npos);
}

// A version-4 text store of one global entry "Alfa" whose text is "A".
std::string WaitsTextStoreFile()
{
    std::string f("\x04\0\0\0\0", 5);
    f += "{\\rtf1 A}";
    const std::uint32_t offset = static_cast<std::uint32_t>(f.size());
    f[1] = static_cast<char>(offset);
    f += std::string("\x01\0\0\0", 4);
    f += "\x04" "Alfa" "\x02" "al";
    f += std::string("\0\0\x05\0\0\0\x09\0\0\0\x80\x51\x01\0\0", 15);
    return f;
}

// Starts the program of the world on the X display with the toolkit's own
// platform for it, its error output into a file.
pid_t StartOnDisplay(const ProgramWorld& world, const std::string& display, const std::string& errors)
{
    std::vector<std::string> env;
    const char* overridden[] = {"XDG_DATA_HOME=",  "XDG_CONFIG_HOME=",     "XDG_RUNTIME_DIR=", "TMPDIR=",
                                "QT_QPA_PLATFORM=", "VESTORA_MESSAGE_LOG=", "DISPLAY=",         "WAYLAND_DISPLAY="};
    for (char** e = environ; e && *e; ++e) {
        bool skip = false;
        for (const char* o : overridden)
            skip = skip || std::strncmp(*e, o, std::strlen(o)) == 0;
        if (!skip)
            env.push_back(*e);
    }
    for (const std::string& e :
         {"XDG_DATA_HOME=" + world.data, "XDG_CONFIG_HOME=" + world.config, "XDG_RUNTIME_DIR=" + world.runtime,
          "TMPDIR=" + world.temp, std::string("QT_QPA_PLATFORM=xcb"), "DISPLAY=" + display,
          "VESTORA_MESSAGE_LOG=" + world.boxes})
        env.push_back(e);
    env.insert(env.end(), world.extraEnv.begin(), world.extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = world.Executable();
    char* argv[] = {exe.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        int out = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execve(exe.c_str(), argv, envp.data());
        _exit(127);
    }
    return pid;
}

TEST(ProgramDisplayGone, TheWorkIsKeptAsOnATermination)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    ProgramWorld world;
    WaitsWriteOptions(world, 30);
    WaitsUseDrivenProgram(world);
    vestora_test::WriteText(world.DataFolder() + "Zasobnik.dat", WaitsTextStoreFile());
    const std::string doc = world.root + "odhad.pos";
    WriteEstimate(doc, "SAVED-BEFORE");
    XServer x;
    ASSERT_FALSE(x.Display().empty());
    const std::string notes = world.root + "notes.txt";
    const std::string errors = world.root + "stderr.txt";
    // An estimate edited, and a text typed into the text store's editor.
    world.extraEnv = {"VESTORA_DRIVE=store", "VESTORA_DRIVE_FILE=" + doc, "VESTORA_DRIVE_NOTES=" + notes};
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = StartOnDisplay(world, x.Display(), errors);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u) << vestora_test::ReadText(errors);
    ASSERT_TRUE(WaitsNoted(notes, "typed", 60s)) << vestora_test::ReadText(notes) << vestora_test::ReadText(errors);
    std::this_thread::sleep_for(300ms);

    x.Kill();
    const int status = world.Wait(pid, 20s);
    EXPECT_NE(status, -1) << "still running";
    EXPECT_LT(status, 128) << "ended by a signal\n" << vestora_test::ReadText(errors);
    // The estimate's edit in its recovery copy, the typed text in the store,
    // the options written.
    EXPECT_EQ(WaitsCopiesWith(RecoveryFolder(world), "EDIT-DRIVEN"), 1) << vestora_test::ReadText(errors);
    const std::string store = vestora_test::ReadText(world.DataFolder() + "Zasobnik.dat");
    EXPECT_NE(store.find("NAPSANO-PRED-KONCEM A"), std::string::npos) << store;
    EXPECT_NE(vestora_test::ReadText(world.DataFolder() + "Options.dat").find("ZMENENO-PRED-KONCEM"), std::string::npos);
    // It said why it ended.
    EXPECT_NE(vestora_test::ReadText(errors).find("rozpracovan\xC3\xA1 pr\xC3\xA1" "ce se ukl\xC3\xA1" "d\xC3\xA1"),
              std::string::npos)
        << vestora_test::ReadText(errors);
}

// The display goes away while a save runs, a second estimate edited: the
// save runs to its end first (the estimate's own file holds the edit), then
// the work is kept when the toolkit finds the display gone (the second
// estimate's edit in its recovery copy).
TEST(ProgramDisplayGone, ASaveUnderWayRunsToItsEndFirst)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    ProgramWorld world;
    WaitsWriteOptions(world, 30);
    WaitsUseDrivenProgram(world);
    const std::string doc = world.root + "odhad.pos";
    WriteEstimate(doc, "SAVED-BEFORE");
    XServer x;
    ASSERT_FALSE(x.Display().empty());
    const std::string notes = world.root + "notes.txt";
    const std::string errors = world.root + "stderr.txt";
    // A second estimate open and edited.
    const std::string second = world.root + "druhy.pos";
    WriteEstimate(second, "SAVED-BEFORE");
    world.extraEnv = {"VESTORA_DRIVE=save-display", "VESTORA_DRIVE_FILE=" + doc, "VESTORA_DRIVE_NOTES=" + notes,
                      "VESTORA_DRIVE_XPID=" + std::to_string(x.Pid()), "VESTORA_DRIVE_FILE2=" + second};
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = StartOnDisplay(world, x.Display(), errors);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u) << vestora_test::ReadText(errors);
    const int status = world.Wait(pid, 30s);
    EXPECT_NE(status, -1) << "still running";
    EXPECT_LT(status, 128) << "ended by a signal\n" << vestora_test::ReadText(errors);
    const std::string said = vestora_test::ReadText(notes);
    EXPECT_NE(said.find("display killed\n"), std::string::npos) << said;
    // The save returned to the code that began it, and the file holds the
    // edit.
    EXPECT_NE(said.find("saved\n"), std::string::npos) << said << vestora_test::ReadText(errors);
    EXPECT_NE(vestora_test::ReadText(doc).find("EDIT-DRIVEN"), std::string::npos);
    // The second estimate's edit is in its recovery copy (or its file).
    EXPECT_NE(said.find("second edited\n"), std::string::npos) << said;
    EXPECT_TRUE(vestora_test::ReadText(second).find("EDIT-SECOND") != std::string::npos ||
                WaitsCopiesWith(RecoveryFolder(world), "EDIT-SECOND") == 1)
        << vestora_test::ReadText(errors);
    // The program said why it ended.
    EXPECT_NE(vestora_test::ReadText(errors).find("rozpracovan\xC3\xA1 pr\xC3\xA1" "ce se ukl\xC3\xA1" "d\xC3\xA1"),
              std::string::npos)
        << vestora_test::ReadText(errors);
}

// The display goes away while "Editor profilů" holds an unsaved template
// edit: the edit is saved when the toolkit finds the display gone, and the
// program ends without a crash.
TEST(ProgramDisplayGone, TheProfileEditorsUnsavedEditIsSaved)
{
    ProgramWorld world;
    WaitsWriteOptions(world, 30);
    WaitsUseDrivenProgram(world);
    for (const char* f : {"sysprof.dat", "sysvar.rtf"})
        std::filesystem::copy_file(std::string(VESTORA_PROGRAM_DIR) + "/" + f, world.program + f);
    XServer x;
    ASSERT_FALSE(x.Display().empty());
    const std::string notes = world.root + "notes.txt";
    const std::string errors = world.root + "stderr.txt";
    world.extraEnv = {"VESTORA_DRIVE=profile", "VESTORA_DRIVE_NOTES=" + notes};
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = StartOnDisplay(world, x.Display(), errors);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u) << vestora_test::ReadText(errors);
    ASSERT_TRUE(WaitsNoted(notes, "profile edited", 60s)) << vestora_test::ReadText(notes) << vestora_test::ReadText(errors);
    std::this_thread::sleep_for(300ms);

    x.Kill();
    const int status = world.Wait(pid, 20s);
    EXPECT_NE(status, -1) << "still running";
    EXPECT_LT(status, 128) << "ended by a signal\n" << vestora_test::ReadText(errors);
    EXPECT_NE(vestora_test::ReadText(world.program + "sysvar.rtf").find("PROFILPREDKONCEM"), std::string::npos)
        << vestora_test::ReadText(errors);
}

// The display goes away while an import plug-in waits (its record cannot be
// read yet) behind the import's wait window, after the valuer had worked a
// while (auto-save had run): the work is kept once, when the program finds
// the display gone, and the process ends as on a display loss, without a
// crash on its way out (no exit handler touches the documents afterwards,
// nor the plug-in's call, which still waits).
TEST(ProgramDisplayGone, AnImportThatBlockedThroughTheLossEndsWithTheWorkKeptAndNoCrash)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    ProgramWorld world;
    // Auto-save every 1,2 s, into recovery copies.
    WaitsWriteOptions(world, 0.02);
    WaitsUseDrivenProgram(world);
    const std::string doc = world.root + "odhad.pos";
    {
        // A large estimate: auto-save's worker takes a while to write it.
        TKaReview review(GetReviewTypeVyhlaska640());
        review.ReviewData.SetString("Číslo odhadu", "SAVED-BEFORE");
        review.ReviewData.SetString("Číslo dokladu", std::string(40 << 20, 'x').c_str());
        review.WriteToFile(TKaString(Utf8ToCp1250(doc).c_str()));
        review.CloseStream();
    }
    // The installation's import plug-in; it reads its record from a FIFO
    // that nobody writes yet.
    const std::string plugins = world.root + "plugins";
    ASSERT_EQ(mkdir(plugins.c_str(), 0755), 0);
    chmod(plugins.c_str(), 0755);
    const std::string plugin = plugins + "/import.so";
    std::filesystem::copy_file(std::string(::vestora_test::TestProgramsDir()) + "/test_import_plugin.so", plugin);
    chmod(plugin.c_str(), 0755);
    std::filesystem::create_directories(world.root + "xdg/Tarnel-KVD");
    vestora_test::WriteText(world.root + "xdg/Tarnel-KVD/machine.ini",
                            "[Software\\TARNEL-KVD\\Filtry\\Teren]\r\nName=Import z terenu\r\nPath=" +
                                plugin + "\r\n");
    WaitsEnvScope dirs("XDG_CONFIG_DIRS", world.root + "xdg");
    const std::string fifo = world.root + "record.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    XServer x;
    ASSERT_FALSE(x.Display().empty());
    const std::string notes = world.root + "notes.txt";
    const std::string errors = world.root + "stderr.txt";
    // (The plug-in reads its settings from the environment the program
    // gets from this process.)
    WaitsEnvScope record("VESTORA_TEST_IMPORT_RECORD", fifo);
    WaitsEnvScope result("VESTORA_TEST_IMPORT_RESULT", "0");
    WaitsEnvScope mark("VESTORA_TEST_IMPORT_MARK", "");
    world.extraEnv = {"VESTORA_DRIVE=import", "VESTORA_DRIVE_FILE=" + doc, "VESTORA_DRIVE_NOTES=" + notes,
                      "VESTORA_DRIVE_AFTER_MS=2500"};
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = StartOnDisplay(world, x.Display(), errors);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u) << vestora_test::ReadText(errors);
    ASSERT_TRUE(WaitsNoted(notes, "import begins", 60s)) << vestora_test::ReadText(notes) << vestora_test::ReadText(errors);
    // The plug-in waits for its record: the FIFO has its reader (opened for
    // writing, it reads and waits for the bytes).
    int fd = -1;
    for (int i = 0; i < 3000 && fd < 0; ++i) {
        fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            std::this_thread::sleep_for(20ms);
    }
    ASSERT_GE(fd, 0) << vestora_test::ReadText(notes) << vestora_test::ReadText(errors);

    x.Kill();
    const int status = world.Wait(pid, 20s);
    close(fd);
    // Ended as on a display loss: the toolkit's exit status, no abort; the
    // import never opened its estimate.
    EXPECT_EQ(status, 1) << vestora_test::ReadText(errors);
    EXPECT_FALSE(WaitsNoted(notes, "import ended", 0s)) << vestora_test::ReadText(notes);
    // The edit is in its recovery copy for the next start; the file is as it
    // was saved.
    EXPECT_EQ(WaitsCopiesWith(RecoveryFolder(world), "EDIT-DRIVEN"), 1) << vestora_test::ReadText(errors);
    EXPECT_EQ(vestora_test::ReadText(doc).find("EDIT-DRIVEN"), std::string::npos);
    // It said why it ended, once.
    const std::string said = vestora_test::ReadText(errors);
    const std::string keeping = "rozpracovan\xC3\xA1 pr\xC3\xA1" "ce se ukl\xC3\xA1" "d\xC3\xA1";
    const std::size_t first = said.find(keeping);
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find(keeping, first + 1), std::string::npos) << said;

    // The next start brings the edit back and asks nothing about a crash;
    // the desktop ends it, and the start after asks nothing either.
    world.extraEnv = {"VESTORA_DRIVE=captions", "VESTORA_DRIVE_NOTES=" + notes};
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        vestora_test::WriteText(notes, "");
        const pid_t next = world.Start({});
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
        ASSERT_TRUE(WaitsNoted(notes, "captions noted", 60s)) << vestora_test::ReadText(notes);
        EXPECT_NE(vestora_test::ReadText(notes).find("odhad.pos (obnoven\xC3\xBD)\n"), std::string::npos)
            << vestora_test::ReadText(notes);
        EXPECT_EQ(world.Stop(next), 0);
    }
    EXPECT_EQ(vestora_test::ReadText(world.boxes).find("do\xC5\xA1lo v programu k chyb\xC4\x9B"), std::string::npos)
        << vestora_test::ReadText(world.boxes);
    EXPECT_FALSE(vestora_test::Exists(world.program + "Vestora.elf"));
}

// "Editor profilů" holding an unsaved template edit when the desktop ends the
// program: the edit is saved into the template pair, as the answer Yes to
// its close question saves it, and the program ends in order.
TEST(ProgramEditorsAtAnEnd, TheProfileEditorsUnsavedEditIsSaved)
{
    ProgramWorld world;
    WaitsWriteOptions(world, 30);
    WaitsUseDrivenProgram(world);
    // The template pair the build lays into the program folder.
    for (const char* f : {"sysprof.dat", "sysvar.rtf"})
        std::filesystem::copy_file(std::string(VESTORA_PROGRAM_DIR) + "/" + f, world.program + f);
    const std::string before = vestora_test::ReadText(world.program + "sysvar.rtf");
    ASSERT_EQ(before.find("PROFILPREDKONCEM"), std::string::npos);
    const std::string notes = world.root + "notes.txt";
    world.extraEnv = {"VESTORA_DRIVE=profile", "VESTORA_DRIVE_NOTES=" + notes};
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    ASSERT_TRUE(WaitsNoted(notes, "profile edited", 60s)) << vestora_test::ReadText(notes);

    kill(pid, SIGTERM);
    EXPECT_EQ(world.Wait(pid, 10s), 0) << vestora_test::ReadText(notes);
    // The typed text is in the variants' file the next start reads.
    EXPECT_NE(vestora_test::ReadText(world.program + "sysvar.rtf").find("PROFILPREDKONCEM"), std::string::npos);
    // Nobody was asked whether to save it.
    for (const std::string& line : vestora_test::LogLines(world.boxes))
        EXPECT_EQ(line.find("nejsou ulo\xC5\xBE" "eny"), std::string::npos) << line;
}

}  // namespace
