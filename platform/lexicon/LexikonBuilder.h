// Builds the town lexicon's database from its readable sources: a folder of
// UTF-8 CSV files (the national register and the program's own tables; see
// resources/lexicon/README.md for the files and their columns).
#pragma once

#include <string>

namespace lexikon {

// Reads every source file of sourceDir and writes the database to dbPath
// (native paths).  The database is written beside dbPath, put on the disk
// and renamed into place, so a failed build leaves an existing database
// untouched and nothing half-written beside it.  Returns false with a
// message naming the file and line on any fault of the sources, and with one
// naming dbPath and the cause ("database or disk is full", "File too large",
// "Input/output error") on any write that fails, its flush to the disk
// included; a build whose renamed database may not stand in the folder (the
// folder's flush failed) leaves none there.
bool BuildLexikonDatabase(const std::string& sourceDir, const std::string& dbPath,
                          std::string& error);

}  // namespace lexikon
