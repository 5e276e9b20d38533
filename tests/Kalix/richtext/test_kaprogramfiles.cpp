#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Kalix/richtext/KaProgramFiles.h"
#include "platform/win/Paths.h"

namespace fs = std::filesystem;

TEST(ProgramFiles, AWritableProgramFolderIsUsedForReadingAndWriting)
{
    const char* tmp = std::getenv("TMPDIR");
    fs::path prog = fs::path(tmp ? tmp : "/tmp") / "progfiles-writable";
    fs::create_directories(prog);
    kaprogfiles::SetProgramFolderForTesting(prog.string());
    EXPECT_EQ(kaprogfiles::PathForReading("kastyles.ini"), (prog / "kastyles.ini").string());
    EXPECT_EQ(kaprogfiles::PathForWriting("kastyles.ini"), (prog / "kastyles.ini").string());
    kaprogfiles::SetProgramFolderForTesting("");
}

TEST(ProgramFiles, WithoutAWritableProgramFolderTheDataFolderTakesTheFile)
{
    // A program folder that cannot be written (here: one that is not there).
    fs::path prog = "/nonexistent-vestora-program";
    kaprogfiles::SetProgramFolderForTesting(prog.string());
    fs::path data = fs::path(platform::XdgDataHome()) / "Tarnel-KVD" / "Vestora QZ";
    fs::remove(data / "partags.dat");
    // Nothing written yet: read from the program folder (the installation's copy).
    EXPECT_EQ(kaprogfiles::PathForReading("partags.dat"), (prog / "partags.dat").string());
    std::string w = kaprogfiles::PathForWriting("partags.dat");
    EXPECT_EQ(w, (data / "partags.dat").string());
    EXPECT_TRUE(fs::is_directory(data));
    std::ofstream(w) << "x";
    // Once written there, that copy is read.
    EXPECT_EQ(kaprogfiles::PathForReading("partags.dat"), w);
    fs::remove(w);
    kaprogfiles::SetProgramFolderForTesting("");
}
