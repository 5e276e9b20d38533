// Small RAII helpers over the SQLite C interface, shared by the lexicon's
// database builder and its reader.  Every value reaches SQL as a bound
// parameter.  The library's functions are taken from the table loaded at the
// first use (SqliteLibrary.h); a statement is never prepared without it.
#pragma once

#include "platform/lexicon/SqliteLibrary.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lexikon {

class SqlStatement {
 public:
  SqlStatement() = default;
  SqlStatement(sqlite3* db, std::string_view sql) { Prepare(db, sql); }
  ~SqlStatement() {
    if (stmt_) Sqlite().sqlite3_finalize(stmt_);
  }
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  bool Prepare(sqlite3* db, std::string_view sql) {
    if (stmt_) Sqlite().sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return db && Sqlite().loaded &&
           Sqlite().sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) ==
           SQLITE_OK;
  }
  bool Ok() const { return stmt_ != nullptr; }
  sqlite3_stmt* Get() const { return stmt_; }

  // Resets the statement and clears its parameters for a new run.
  void Reset() {
    if (stmt_) {
      Sqlite().sqlite3_reset(stmt_);
      Sqlite().sqlite3_clear_bindings(stmt_);
    }
  }
  // Without a prepared statement nothing is bound or read and a step fails,
  // as the library answers for one.
  void Bind(int index, std::int64_t value) {
    if (stmt_) Sqlite().sqlite3_bind_int64(stmt_, index, value);
  }
  void BindDouble(int index, double value) {
    if (stmt_) Sqlite().sqlite3_bind_double(stmt_, index, value);
  }
  void BindText(int index, std::string_view text) {
    if (stmt_)
      Sqlite().sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT);
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return stmt_ ? Sqlite().sqlite3_step(stmt_) : SQLITE_MISUSE; }

  std::int64_t Int(int column) const {
    return stmt_ ? Sqlite().sqlite3_column_int64(stmt_, column) : 0;
  }
  double Double(int column) const {
    return stmt_ ? Sqlite().sqlite3_column_double(stmt_, column) : 0.0;
  }
  std::string Text(int column) const {
    if (!stmt_) return std::string();
    const unsigned char* p = Sqlite().sqlite3_column_text(stmt_, column);
    const int n = Sqlite().sqlite3_column_bytes(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The database's layout version; the reader refuses any other.
constexpr int kLexikonFormat = 2;

// Kinds of the name table.
enum NameKind : int {
  kNameRegion = 1,
  kNameDistrict = 2,
  kNameMunicipality = 3,
  kNameArea = 4,
};

}  // namespace lexikon
