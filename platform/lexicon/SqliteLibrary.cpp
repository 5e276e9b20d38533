/*
 * Holds the one table of SQLite functions; its static is initialised once, whatever the load's
 * outcome.
 */
#include "platform/lexicon/SqliteLibrary.h"

namespace lexikon {

const char* const kSqliteLibraryName = "libsqlite3.so.0";

const TSqliteLibrary& Sqlite()
{
    static const TSqliteLibrary library = VESTORA_LATE_LOAD(TSqliteLibrary, VESTORA_SQLITE_FUNCTIONS, kSqliteLibraryName);
    return library;
}

}  // namespace lexikon
