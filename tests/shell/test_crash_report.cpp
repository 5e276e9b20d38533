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

#include "platform/win/CrashHandler.h"
#include "shell/CrashReport.h"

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
int RunChild(const std::string& report, const char* how)
{
    std::string filter = "--gtest_filter=CrashChild.Crash";
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> env = {"VESTORA_CRASH_REPORT=" + report, std::string("VESTORA_CRASH_HOW=") + how};
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {exe.data(), filter.data(), nullptr};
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
