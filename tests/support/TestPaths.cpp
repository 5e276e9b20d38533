// Where the tests find their data and the program folder.
#include "support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vestora_test {

namespace {

namespace fs = std::filesystem;

// The folder of the running test program.
fs::path ProgramFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// The build folder: the test programs lie in its "tests" folder.
fs::path BuildDir() { return ProgramFolder().parent_path(); }

// The source folder the build was configured from, as CMake's cache names it.
std::string SourceDirFromCache()
{
    std::ifstream cache(BuildDir() / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
        if (line.compare(0, key.size(), key) == 0)
            return line.substr(key.size());
    return std::string();
}

std::string FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    std::string s = value ? value : "";
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

}  // namespace

const TestPath& TestDataDir()
{
    static const TestPath dir([] {
        std::string s = FromEnvironment("VESTORA_TEST_DATA_DIR");
        return s.empty() ? SourceDirFromCache() + "/tests/data" : s;
    }());
    return dir;
}

const TestPath& ProgramDir()
{
    static const TestPath dir([] {
        std::string s = FromEnvironment("VESTORA_PROGRAM_DIR");
        return s.empty() ? (BuildDir() / "bin").string() : s;
    }());
    return dir;
}

const TestPath& TestProgramsDir()
{
    static const TestPath dir(ProgramFolder().string());
    return dir;
}

}  // namespace vestora_test
