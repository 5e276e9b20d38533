// The database library (SQLite), loaded the first time a lexicon is opened or
// built rather than with the program: the lexicon's check runs beside the
// main window's building, and nothing before the window needs the library.
#pragma once

#include <sqlite3.h>

#include "platform/win/LateLibrary.h"

namespace lexikon {

struct TSqliteLibrary {
#define VESTORA_SQLITE_FUNCTIONS(F)                                                                          \
    F(sqlite3_bind_double) F(sqlite3_bind_int64) F(sqlite3_bind_text) F(sqlite3_clear_bindings)              \
    F(sqlite3_close) F(sqlite3_column_bytes) F(sqlite3_column_double) F(sqlite3_column_int64)                \
    F(sqlite3_column_text) F(sqlite3_errcode) F(sqlite3_errmsg) F(sqlite3_exec)                              \
    F(sqlite3_extended_result_codes) F(sqlite3_file_control) F(sqlite3_finalize) F(sqlite3_free)             \
    F(sqlite3_open_v2) F(sqlite3_prepare_v2) F(sqlite3_reset) F(sqlite3_step) F(sqlite3_system_errno)
    VESTORA_LATE_TABLE(VESTORA_SQLITE_FUNCTIONS)
};

// The library, loaded at the first call (from any thread). When it cannot be
// loaded, `loaded` is false: a lexicon is not opened (as a file that cannot
// be opened) and none is built.
const TSqliteLibrary& Sqlite();

// The library's file name, for the messages of the callers.
extern const char* const kSqliteLibraryName;

}  // namespace lexikon
