// Where the tests find their data and the program folder.
//
// The folders are read at run time (ctest sets VESTORA_TEST_DATA_DIR and
// VESTORA_PROGRAM_DIR for every test program), so that a test's object file
// does not depend on where the repository or the build lies and a build in
// another folder reuses the compiler cache.  A test program started by hand
// finds them from its own place in the build folder.
//
// The two macros keep the forms the tests write: alone or followed by a
// string literal (VESTORA_PROGRAM_DIR "/sysprof.dat"), where a std::string,
// a path or the library's strings are wanted.  Not as QStringLiteral's
// argument, nor where only a C string will do (add .c_str()).
#pragma once

#include <string>

namespace vestora_test {

// A path: a std::string that stays one when a C string is appended.
class TestPath : public std::string {
public:
    TestPath() = default;
    explicit TestPath(std::string s) : std::string(std::move(s)) {}
};

inline TestPath operator+(const TestPath& a, const char* b)
{
    return TestPath(static_cast<const std::string&>(a) + b);
}

// tests/data of the source tree, without a trailing slash.
const TestPath& TestDataDir();
// The build's program folder (build/bin), without a trailing slash.
const TestPath& ProgramDir();
// The folder of the test programs and their helper programs and plug-ins
// (build/tests), without a trailing slash.
const TestPath& TestProgramsDir();

}  // namespace vestora_test

// `+ ""` lets a string literal that follows join the empty one.
#define VESTORA_TEST_DATA_DIR ::vestora_test::TestDataDir() + ""
#define VESTORA_PROGRAM_DIR ::vestora_test::ProgramDir() + ""
