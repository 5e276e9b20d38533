// The crash reporter: a crashing process leaves its report, and the report
// can be packed for mailing.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unzip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "ShellFixture.h"
#include "platform/win/CrashHandler.h"
#include "shell/CrashReport.h"
#include "shell/Startup.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs this test program again with one child test, the report path and the
// way to crash in its environment; answers the wait status.
int RunChild(const std::string& report, const char* how, const std::string& boxLog = std::string())
{
    std::string filter = "--gtest_filter=CrashChild.Crash";
    // An exception of the test body leaves it, as one leaves the program.
    std::string uncaught = "--gtest_catch_exceptions=0";
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> env = {"VESTORA_CRASH_REPORT=" + report, std::string("VESTORA_CRASH_HOW=") + how,
                                    "VESTORA_MESSAGE_LOG=" + boxLog};
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {exe.data(), filter.data(), uncaught.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::string TempReport(const char* name)
{
    fs::path dir = fs::temp_directory_path() / ("vestora-crash-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return (dir / name).string();
}

}  // namespace

// The child's side: crashes as told (runs only when started by RunChild).
TEST(CrashChild, Crash)
{
    const char* report = std::getenv("VESTORA_CRASH_REPORT");
    const char* how = std::getenv("VESTORA_CRASH_HOW");
    if (!report || !how)
        GTEST_SKIP() << "started by the crash tests only";
    if (std::string(how).rfind("startup-", 0) == 0) {
        // The program's own order: the entry installs the crash reporter,
        // the start-up the message log and then its step 3.
        SetCrashReportFileForTests(report);
        InstallCrashReporter();
        InstallMessageLogFromEnvironment();
        InstallUnexpectedExceptionHandler();
        if (std::string(how) == "startup-worker")
            std::thread([] { throw std::runtime_error("chyba ve vlakne"); }).join();
        throw Exception("Neplatná data posudku");
    }
    platform::InstallCrashHandler(report, "1.5.76");
    if (std::string(how) == "abort") {
        std::abort();
    } else if (std::string(how) == "segv") {
        volatile int* p = nullptr;
        *p = 1;
    } else {
        // An exception that leaves a thread ends the program.
        std::thread([] {
            platform::NoteThrowSite("Posudek.cpp", 42);
            throw std::runtime_error("chybna data");
        }).join();
    }
}

TEST(CrashReport, AnAbortingProcessLeavesTheReport)
{
    std::string report = TempReport("Vestora.elf");
    int status = RunChild(report, "abort");
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    std::string text = ReadAll(report);
    EXPECT_NE(text.find("Signal: 6 SIGABRT"), std::string::npos) << text;
    EXPECT_NE(text.find("Version: 1.5.76"), std::string::npos) << text;
    EXPECT_NE(text.find("Backtrace:"), std::string::npos) << text;
    EXPECT_NE(text.find("End of report"), std::string::npos) << text;
    EXPECT_EQ(fs::status(report).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST(CrashReport, AnInvalidMemoryAccessLeavesTheReport)
{
    std::string report = TempReport("segv.elf");
    int status = RunChild(report, "segv");
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_NE(ReadAll(report).find("SIGSEGV"), std::string::npos);
}

TEST(CrashReport, AnUnhandledExceptionNamesItsTypeTextAndSite)
{
    std::string report = TempReport("exception.elf");
    int status = RunChild(report, "throw");
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string text = ReadAll(report);
    EXPECT_NE(text.find("Kind: unhandled exception"), std::string::npos) << text;
    EXPECT_NE(text.find("Exception type: std::runtime_error"), std::string::npos) << text;
    EXPECT_NE(text.find("Exception: chybna data"), std::string::npos) << text;
    EXPECT_NE(text.find("Throw site: Posudek.cpp:42"), std::string::npos) << text;
    // The terminate handler's report is not overwritten by the abort after it.
    EXPECT_EQ(text.find("SIGABRT"), std::string::npos) << text;
}

// The program installs the crash reporter first and its own box in start-up
// step 3: the box must not replace the reporter, and the report is written
// before the box, with the exception's type and text.
TEST(CrashReport, StartupOrderKeepsTheReportAndShowsTheBoxOnTheMainThreadOnly)
{
    struct Case {
        const char* how;
        const char* type;
        const char* text;
        bool box;
    } cases[] = {
        {"startup-main", "Exception type: Exception", "Exception: Neplatná data posudku", true},
        {"startup-worker", "Exception type: std::runtime_error", "Exception: chyba ve vlakne", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::string report = TempReport((std::string(c.how) + ".elf").c_str());
        std::string log = report + ".boxes";
        int status = RunChild(report, c.how, log);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGABRT);
        std::string text = ReadAll(report);
        EXPECT_NE(text.find("Kind: unhandled exception"), std::string::npos) << text;
        EXPECT_NE(text.find(c.type), std::string::npos) << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_NE(text.find("End of report"), std::string::npos) << text;
        std::string boxes = Utf8ToCp1250(ReadAll(log));
        if (c.box)
            EXPECT_EQ(boxes, "Upozornění\tAplikace Vestora vyvolala neočekávanou vyjímku Exception.\n");
        else
            EXPECT_EQ(boxes, "");
    }
}

namespace {

class TestExceptionItem : public shelltest::ShellFixture {
protected:
    void TearDown() override
    {
        SetCrashReportFileForTests("");
        ShellFixture::TearDown();
    }
};

}  // namespace

// "Testovací vyjímka" is hidden; its key raises the test exception, which
// leaves a report and reaches the user as an error box.
TEST_F(TestExceptionItem, CtrlAltEWritesTheReportAndShowsTheException)
{
    const std::string report = folder->Native("Vestora.elf");
    SetCrashReportFileForTests(TKaString(report.c_str()));
    InstallCrashReporter();
    ASSERT_FALSE(main->Test->Visible);
    ASSERT_TRUE(main->Test->Enabled);
    VclTest::PressKey('E', TShiftState() << ssCtrl << ssAlt);
    VclTest::ProcessMessages();
    const std::string text = ReadAll(report);
    EXPECT_NE(text.find("Kind: test exception"), std::string::npos) << text;
    EXPECT_NE(text.find("Exception type: Exception"), std::string::npos) << text;
    EXPECT_NE(text.find("Exception: Vyjímka pro testování funkce Eureka Logu."), std::string::npos) << text;
    EXPECT_TRUE(boxes.Has("Vyjímka pro testování funkce Eureka Logu.")) << boxes.boxes.size();
}

TEST(CrashReport, PacksTheReportIntoAZip)
{
    std::string report = TempReport("pack.elf");
    std::ofstream(report, std::ios::binary) << "Vestora crash report\nVersion: 1.5.76\n";
    std::string zip = report + ".zip";
    ASSERT_TRUE(PackCrashReport(report.c_str(), zip.c_str()));
    unzFile uf = unzOpen64(zip.c_str());
    ASSERT_NE(uf, nullptr);
    ASSERT_EQ(unzLocateFile(uf, "Vestora.elf", 1), UNZ_OK);
    ASSERT_EQ(unzOpenCurrentFile(uf), UNZ_OK);
    char buf[256];
    int n = unzReadCurrentFile(uf, buf, sizeof buf);
    unzCloseCurrentFile(uf);
    unzClose(uf);
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "Vestora crash report\nVersion: 1.5.76\n");
    EXPECT_FALSE(PackCrashReport((report + ".none").c_str(), (report + ".none.zip").c_str()));
    EXPECT_FALSE(fs::exists(report + ".none.zip"));
}
