#include "platform/lexicon/SqliteLibrary.h"

#include "platform/win/LateLibrary.h"

namespace lexikon {

const char* const kSqliteLibraryName = "libsqlite3.so.0";

const TSqliteLibrary& Sqlite()
{
    static const TSqliteLibrary library = [] {
        TSqliteLibrary api;
        platform::TLateLibrary library(kSqliteLibraryName);
#define VESTORA_SQLITE_GET(name) library.Get(api.name, #name);
        VESTORA_SQLITE_FUNCTIONS(VESTORA_SQLITE_GET)
#undef VESTORA_SQLITE_GET
        api.loaded = library.Complete();
        return api;
    }();
    return library;
}

}  // namespace lexikon
