// Builds the town lexicon's database from its readable sources: a folder of
// UTF-8 CSV files (the national register and the program's own tables; see
// resources/lexicon/README.md for the files and their columns).
#pragma once

#include <string>

namespace lexikon {

// Reads every source file of sourceDir and writes the database to dbPath
// (native paths).  The database is written beside dbPath and renamed into
// place, so a failed build leaves an existing database untouched.  Returns
// false with a message naming the file and line on any fault of the sources.
bool BuildLexikonDatabase(const std::string& sourceDir, const std::string& dbPath,
                          std::string& error);

}  // namespace lexikon
