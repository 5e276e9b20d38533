// Files the program keeps in its own folder (kastyles.ini, partags.dat):
// they are read from and written to the program folder while that folder is
// writable (a user's own installation, the build tree); when it is not (a
// system-wide installation), the program writes them into its data folder
// ($XDG_DATA_HOME/Tarnel-KVD/Vestora QZ/) and reads that copy first.
#pragma once

#include <string>

namespace kaprogfiles {

// Native paths (UTF-8). `name` is the plain file name ("kastyles.ini").
std::string ProgramFolderPath(const std::string& name);
std::string DataFolderPath(const std::string& name);
// Where the file is read from: the data folder's copy when the program
// folder is not writable and that copy exists, else the program folder's.
std::string PathForReading(const std::string& name);
// Where the file is written: the program folder while it is writable, else
// the data folder (created when missing).
std::string PathForWriting(const std::string& name);

// Overrides the program folder (tests); empty restores the executable's.
void SetProgramFolderForTesting(const std::string& folder);

}  // namespace kaprogfiles
