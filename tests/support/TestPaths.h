// Where the tests find their data and the program folder.
//
// The folders are read at run time (ctest sets VESTORA_TEST_DATA_DIR and
// VESTORA_PROGRAM_DIR for every test program), so that a test's object file
// does not depend on where the repository or the build lies and a build in
// another folder reuses the compiler cache.  A test program started by hand
// finds them from its own place in the build folder.
#pragma once

#include <string>

namespace vestora_test {

// tests/data of the source tree, without a trailing slash.
const char* TestDataDir();
// The build's program folder (build/bin), without a trailing slash.
const char* ProgramDir();
// A file under those folders: the folder followed by rest ("/name").
std::string TestDataFile(const char* rest);
std::string ProgramFile(const char* rest);

}  // namespace vestora_test

#define VESTORA_TEST_DATA_DIR (::vestora_test::TestDataDir())
#define VESTORA_PROGRAM_DIR (::vestora_test::ProgramDir())
