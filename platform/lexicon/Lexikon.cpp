/*
 * Answers questions about Czech municipalities and cadastral areas from a read-only SQLite
 * database, as they stood at a chosen date. CreateLexikon opens the database at the set path once,
 * keeps it in a shared table and gives each caller a Lexikon object with its own date and
 * selection. Selecting a code or changing the date reads the facts into one record, from which the
 * getters then answer; lists and searches run their statements at each call. Database lets one
 * statement run at a time, and TCOMILexikonT turns result codes into exceptions.
 */
#include "platform/lexicon/Lexikon.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/lexicon/LexikonCollation.h"
#include "platform/lexicon/LexikonDate.h"
#include "platform/lexicon/LexikonSql.h"
#include "platform/win/Codepage.h"
#include "platform/win/Paths.h"

// Thrown by TCOMILexikonT::Create for any failure to open; the exception carries the exact code
// beside this text.
const char* const kLexikonNotFoundText =
    "Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován.";

// Success gives an empty text. A code outside the list is shown in hexadecimal, so that it can
// still be told from a report.
AnsiString LexikonErrorText(LexResult code) {
  switch (code) {
    case LEX_OK: return AnsiString();
    case LEX_E_NOTFOUND: return "Soubor lexikonu měst a obcí nelze otevřít.";
    case LEX_E_DAMAGED:
      return "Soubor lexikonu měst a obcí je poškozený nebo nepatří této verzi programu.";
    case LEX_E_DATABASE: return "Chyba při čtení lexikonu měst a obcí.";
    case LEX_E_INVALIDARG: return "Chybný parametr.";
    case LEX_E_NOTBOUND: return "Lexikon měst a obcí není vytvořen.";
    default:
      return AnsiString::Format("Neznámá chyba lexikonu měst a obcí (0x%08X).",
                                static_cast<unsigned>(code));
  }
}

namespace lexikon {
namespace {

// --- Texts handed out by pointer ------------------------------------------------

// Texts from the database in code page 1250, kept for the rest of the run so
// that pointers in list records stay valid whatever the caller keeps them for.
// The pool holds each distinct text once, so it never outgrows the database.
const char* Intern(std::string_view utf8) {
  static std::mutex mutex;
  // The pool is created on the heap and never deleted, so the pointers stay good even while the
  // process is ending.
  static std::unordered_map<std::string, std::string>* pool =
      new std::unordered_map<std::string, std::string>();
  std::lock_guard<std::mutex> lock(mutex);
  // Looked up by the UTF-8 text, which holds the code page 1250 form. Entries of an unordered_map
  // do not move when it grows, and none is changed or removed, so the pointer from c_str() lasts.
  auto it = pool->find(std::string(utf8));
  if (it == pool->end()) it = pool->emplace(std::string(utf8), Utf8ToCp1250(utf8)).first;
  return it->second.c_str();
}

// --- The shared database ------------------------------------------------------------

LexResult ResultOf(int sqliteCode) {
  // The low byte is SQLite's primary code; the bits above it only refine it.
  switch (sqliteCode & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR:   // a table or column the statement names is missing
      return LEX_E_DAMAGED;
    case SQLITE_CANTOPEN: return LEX_E_NOTFOUND;
    // Whatever is left, such as a read error or a lock, says nothing about the file's content and
    // counts as a reading error.
    default: return LEX_E_DATABASE;
  }
}

// The files read whole and found sound in this run, by path, size and time
// of change: a lexicon opened over one of them is not read whole again.
// Never freed, so that a worker checking a file may still record it while
// the process ends.
struct SoundFiles {
  // Guards `files`, since databases may be opened on several threads at once.
  std::mutex mutex;
  std::set<std::string> files;
};

SoundFiles& Sound() {
  static SoundFiles* sound = new SoundFiles();
  return *sound;
}

// A file that is replaced or rewritten changes its size or time and so gets a new key, which makes
// Open read it whole again.
std::string FileKey(const std::string& path, const struct stat& st) {
  return path + '\n' + std::to_string(st.st_size) + ':' + std::to_string(st.st_mtim.tv_sec) + '.' +
         std::to_string(st.st_mtim.tv_nsec);
}

// The lock covers the lookup alone, so two threads may both find a file missing here and both
// check it; the set then simply keeps one entry.
bool FoundSound(const std::string& key) {
  std::lock_guard<std::mutex> lock(Sound().mutex);
  return Sound().files.count(key) != 0;
}

// The file's header against its length: the header names the page size and,
// when that count is current, the number of pages; a file cut short or
// grown is damaged.  Reads the header's 100 bytes only.
bool HeaderFitsFile(const std::string& path, const struct stat& st) {
  unsigned char h[100];
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return true;  // opening reports it
  const bool whole = std::fread(h, 1, sizeof h, f) == sizeof h;
  std::fclose(f);
  // Sixteen bytes are compared, so the zero that ends the text is part of the mark. A file shorter
  // than the header fails as well.
  if (!whole || std::memcmp(h, "SQLite format 3", 16) != 0) return false;
  // Numbers in the header are stored with the highest byte first, whatever the machine.
  auto be32 = [&](int at) {
    return (std::uint32_t(h[at]) << 24) | (std::uint32_t(h[at + 1]) << 16) |
           (std::uint32_t(h[at + 2]) << 8) | std::uint32_t(h[at + 3]);
  };
  // The page size takes two bytes, which cannot hold 65536, so the value 1 stands for it. The
  // bytes 0x10 0x00 give 4096.
  const std::uint32_t sizeField = std::uint32_t(h[16]) << 8 | h[17];
  const std::uint32_t pageSize = sizeField == 1 ? 65536u : sizeField;
  // The page count counts as current only when the change counter at 24 equals the copy at 92,
  // which is written along with the count.
  const std::uint32_t pages = be32(28);
  if (pages == 0 || be32(24) != be32(92)) return true;  // the count is not kept current
  // Multiplied in 64 bits, as a database may exceed 4 GB. 300 pages of 4096 bytes must make a file
  // of exactly 1228800 bytes.
  return std::uint64_t(pages) * pageSize == static_cast<std::uint64_t>(st.st_size);
}

// One SQLite connection with its prepared statements, shared by the Lexikon objects over the same
// path. The connection is opened without SQLite's own locking, so access to it must go through
// Query and its mutex.
class Database {
 public:
  ~Database() {
    // The statements go before the connection, because sqlite3_close refuses to close one that
    // still has statements open.
    cache_.clear();
    if (db_) Sqlite().sqlite3_close(db_);
  }

  // Opens the database: its header, schema and format mark are read; with
  // `whole` every page is read as well, unless the file was found sound
  // before in this run.
  static LexResult Open(const std::string& path, std::shared_ptr<Database>& out,
                        bool whole = true) {
    struct stat st {};
    // Directories and devices are turned away along with missing files, all as not found.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return LEX_E_NOTFOUND;
    if (!HeaderFitsFile(path, st)) return LEX_E_DAMAGED;
    // Without the database library the file cannot be opened.
    if (!Sqlite().loaded) return LEX_E_NOTFOUND;
    // The constructor is private, so make_shared cannot be used. From here on an early return
    // closes the connection through the destructor.
    auto db = std::shared_ptr<Database>(new Database());
    if (Sqlite().sqlite3_open_v2(path.c_str(), &db->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                 nullptr) != SQLITE_OK)
      return LEX_E_NOTFOUND;
    // With extended codes off, SQLite reports primary codes.
    Sqlite().sqlite3_extended_result_codes(db->db_, 0);
    std::string format;
    // This is also the first real read of the file, as SQLite may put off reading until a
    // statement runs. A file that cannot be opened is still told apart here from one with the
    // wrong content.
    LexResult hr = db->Query(
        "SELECT value FROM meta WHERE key = 'format'", [](SqlStatement&) {},
        [&](SqlStatement& s) { format = s.Text(0); });
    if (hr != LEX_OK) return hr == LEX_E_NOTFOUND ? LEX_E_NOTFOUND : LEX_E_DAMAGED;
    // A missing row leaves `format` empty, which matches no number, so a database without the mark
    // is refused too.
    if (format != std::to_string(kLexikonFormat)) return LEX_E_DAMAGED;
    const std::string key = FileKey(path, st);
    if (whole && !FoundSound(key)) {
      std::string check;
      // quick_check gives the single row "ok" for a sound file and otherwise one row per problem,
      // so the first row decides.
      hr = db->Query("PRAGMA quick_check", [](SqlStatement&) {},
                     [&](SqlStatement& s) { if (check.empty()) check = s.Text(0); });
      if (hr != LEX_OK || check != "ok") return LEX_E_DAMAGED;
      // Locked after the check and not during it, as reading a whole file takes long and other
      // threads should not wait for it. Only a file that passed gets here.
      std::lock_guard<std::mutex> lock(Sound().mutex);
      Sound().files.insert(key);
    }
    // `out` is set at success alone; on failure the caller's pointer stays as it was.
    out = std::move(db);
    return LEX_OK;
  }

  // Runs one statement: `bind` binds its parameters, `row` takes each row.
  // Statements are prepared once and kept, keyed by their text's address.
  template <typename Bind, typename Row>
  LexResult Query(const char* sql, Bind bind, Row row) {
    // Held until the last row is taken, including the calls of `bind` and `row`. The mutex is not
    // recursive, so neither may call Query on the same database; callers collect the rows first
    // and ask further afterwards.
    std::lock_guard<std::mutex> lock(mutex_);
    // The key is the pointer, not the text, so `sql` must be a constant that lives as long as the
    // database. A buffer reused for another text would find the wrong statement.
    auto& slot = cache_[sql];
    if (!slot) {
      slot = std::make_unique<SqlStatement>();
      if (!slot->Prepare(db_, sql)) {
        // The code is read before the failed statement is dropped, since later calls may overwrite
        // it. With the slot empty, the next call prepares the statement again.
        const int code = Sqlite().sqlite3_errcode(db_);
        slot.reset();
        return ResultOf(code);
      }
    }
    SqlStatement& s = *slot;
    // Takes the statement back to its start before binding, as SQLite does not accept new
    // parameters in the middle of a run.
    s.Reset();
    bind(s);
    for (;;) {
      const int rc = s.Step();
      if (rc == SQLITE_ROW) {
        row(s);
        continue;
      }
      const LexResult hr = rc == SQLITE_DONE ? LEX_OK : ResultOf(rc);
      // Reset at the end as well, on success and on error, so that the idle statement in the cache
      // does not hold a read lock on the file.
      s.Reset();
      return hr;
    }
  }

 private:
  Database() = default;
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
  std::unordered_map<const char*, std::unique_ptr<SqlStatement>> cache_;
};

// Guards both gPath and gOpened. It is not recursive, so LexikonDatabasePath must not be called
// while it is held.
std::mutex gPathMutex;
std::string gPath;
// Opened databases by path. Entries are added by CreateLexikon and not removed, so a database
// stays open when the path changes and is found again when the path comes back.
std::map<std::string, std::shared_ptr<Database>> gOpened;

// --- Statements ----------------------------------------------------------------------
// ?2 (or the named parameter) is always the reference date.

#define VALID(t) t ".valid_from <= ?2 AND ?2 < " t ".valid_until"

// The span is half open: a row holds from valid_from up to the day before valid_until. With rows
// 100 to 200 and 200 to 300, day 200 belongs to the second alone. The order of the columns is
// relied on by the callbacks that read them by number.
const char* const kAreaAt =
    "SELECT municipality, workplace, post_code FROM area a WHERE code = ?1 AND " VALID("a")
    " LIMIT 1";
// Asks whether the code exists at any date, which lets ResolveFacts tell a code not valid at the
// date from one that is unknown.
const char* const kAreaAny = "SELECT 1 FROM area WHERE code = ?1 LIMIT 1";
const char* const kMunicipalityAt =
    "SELECT district_id FROM municipality m WHERE code = ?1 AND " VALID("m") " LIMIT 1";
const char* const kMunicipalityAny = "SELECT 1 FROM municipality WHERE code = ?1 LIMIT 1";
// One table holds the names of all levels, told apart by kind: the lists below use 1 for regions,
// 2 for districts, 3 for municipalities and 4 for cadastral areas.
const char* const kName =
    "SELECT text FROM name n WHERE kind = ?1 AND code = ?3 AND " VALID("n") " LIMIT 1";
// Gives both the region's id, by which its name is found, and its number, which callers get.
// Neither depends on the date.
const char* const kDistrict =
    "SELECT d.number, d.region_id, r.number FROM district d JOIN region r ON r.id = d.region_id "
    "WHERE d.id = ?1";
const char* const kStatus =
    "SELECT status FROM status s WHERE municipality = ?1 AND " VALID("s") " LIMIT 1";
const char* const kStatusText = "SELECT text FROM status_text WHERE status = ?1";
const char* const kPriceClass =
    "SELECT class FROM price_class c WHERE municipality = ?1 AND " VALID("c") " LIMIT 1";
const char* const kPopulation =
    "SELECT population, working_age FROM population p WHERE municipality = ?1 AND " VALID("p")
    " LIMIT 1";
// Before the first figure of a municipality its earliest one stands.
const char* const kPopulationEarliest =
    "SELECT population, working_age FROM population WHERE municipality = ?1 AND ?2 < valid_from "
    "ORDER BY valid_from LIMIT 1";
const char* const kMunicipalityFacts =
    "SELECT area_ha, amenities FROM municipality_facts f WHERE municipality = ?1 AND " VALID("f")
    " LIMIT 1";
const char* const kAreaFacts =
    "SELECT agricultural_position, agricultural_price, satellite FROM area_facts f "
    "WHERE area = ?1 AND " VALID("f") " LIMIT 1";
const char* const kPriceMap =
    "SELECT name, decree, bulletin, valid_from, valid_until FROM price_map p "
    "WHERE municipality = ?1 AND " VALID("p") " LIMIT 1";
const char* const kWorkplace =
    "SELECT name, address, phone, fax, email FROM workplace WHERE code = ?1";
// Sorted by the stored rank of the name, so no comparison of Czech texts is needed here; the
// number settles equal ranks.
const char* const kRegions =
    "SELECT n.text, r.number FROM region r JOIN name n ON n.kind = 1 AND n.code = r.id AND "
    VALID("n") " ORDER BY n.rank, r.number";
// The caller's region is its number, which is matched to r.number and not to the internal id.
const char* const kDistricts =
    "SELECT n.text, d.number FROM region r JOIN district d ON d.region_id = r.id "
    "JOIN name n ON n.kind = 2 AND n.code = d.id AND " VALID("n")
    " WHERE r.number = ?1 ORDER BY n.rank, d.number";
const char* const kMunicipalities =
    "SELECT n.text, m.code FROM region r JOIN district d ON d.region_id = r.id "
    "JOIN municipality m ON m.district_id = d.id AND " VALID("m")
    " JOIN name n ON n.kind = 3 AND n.code = m.code AND " VALID("n")
    " WHERE r.number = ?1 AND d.number = ?3 ORDER BY n.rank, m.code";
const char* const kAreasOfMunicipality =
    "SELECT n.text, a.code FROM area a JOIN name n ON n.kind = 4 AND n.code = a.code AND "
    VALID("n") " WHERE a.municipality = ?1 AND " VALID("a") " ORDER BY n.rank, a.code";
// The parts of a municipality that exists at the date.
const char* const kPartsOfMunicipality =
    "SELECT p.name, p.code FROM part p WHERE p.municipality = ?1 AND EXISTS("
    "SELECT 1 FROM municipality m WHERE m.code = ?1 AND " VALID("m") ") ORDER BY p.rank, p.code";
const char* const kAreasOfDistrict =
    "SELECT n.text, a.code FROM region r JOIN district d ON d.region_id = r.id "
    "JOIN municipality m ON m.district_id = d.id AND " VALID("m")
    " JOIN area a ON a.municipality = m.code AND " VALID("a")
    " JOIN name n ON n.kind = 4 AND n.code = a.code AND " VALID("n")
    " WHERE r.number = ?1 AND d.number = ?3 ORDER BY n.rank, a.code";
// Names of municipalities and of their areas in one list, each with the municipality's code. UNION
// drops equal rows, so an area with the same name and rank as its municipality appears once.
// Sorting is by the third column, the rank, and then by code; List reads the first two alone.
const char* const kNameList =
    "SELECT n.text, m.code, n.rank FROM municipality m "
    "JOIN name n ON n.kind = 3 AND n.code = m.code AND " VALID("n") " WHERE " VALID("m")
    " UNION "
    "SELECT n.text, a.municipality, n.rank FROM area a "
    "JOIN municipality m ON m.code = a.municipality AND " VALID("m")
    " JOIN name n ON n.kind = 4 AND n.code = a.code AND " VALID("n") " WHERE " VALID("a")
    " ORDER BY 3, 2";
// Both ends of each validity span, with a bit for what changes: 1 for existence, 2 for names, 4
// for status, 8 for price class, 16 for population, 32 for other facts and 64 for the price map.
// The reference date plays no part, as the whole history is wanted.
const char* const kChanges =
    "SELECT valid_from, valid_until, 1 FROM municipality WHERE code = ?1 "
    "UNION ALL SELECT valid_from, valid_until, 2 FROM name WHERE kind = 3 AND code = ?1 "
    "UNION ALL SELECT valid_from, valid_until, 4 FROM status WHERE municipality = ?1 "
    "UNION ALL SELECT valid_from, valid_until, 8 FROM price_class WHERE municipality = ?1 "
    "UNION ALL SELECT valid_from, valid_until, 16 FROM population WHERE municipality = ?1 "
    "UNION ALL SELECT valid_from, valid_until, 32 FROM municipality_facts WHERE municipality = ?1 "
    "UNION ALL SELECT valid_from, valid_until, 64 FROM price_map WHERE municipality = ?1 "
    "UNION ALL SELECT valid_from, valid_until, 1 FROM area WHERE municipality = ?1 "
    "UNION ALL SELECT n.valid_from, n.valid_until, 2 FROM name n "
    "  WHERE n.kind = 4 AND n.code IN (SELECT code FROM area WHERE municipality = ?1) "
    "UNION ALL SELECT f.valid_from, f.valid_until, 32 FROM area_facts f "
    "  WHERE f.area IN (SELECT code FROM area WHERE municipality = ?1)";
// Here ?3 is the decree's index and both ends of its range count, unlike the date spans above.
const char* const kPositionText =
    "SELECT text FROM position_text WHERE class = ?1 AND decree_from <= ?3 AND ?3 <= decree_to "
    "LIMIT 1";
// This statement and the next two must give the same six columns in the same order, since
// FindObceByPSC reads them all with one callback.
const char* const kPlacesByCode =
    "SELECT id, place, municipality, district_id, post_code, area FROM post_place "
    "WHERE post_code = ?1 "
    "ORDER BY rank, id";
const char* const kPlacesByName =
    "SELECT id, place, municipality, district_id, post_code, area FROM post_place WHERE fold = ?1 "
    "ORDER BY post_code, id";
// Finds places through the folded name that the municipality bears at the date, so places whose
// own name differs are reached too.
const char* const kPlacesByMunicipalityName =
    "SELECT p.id, p.place, p.municipality, p.district_id, p.post_code, p.area FROM name n "
    "JOIN post_place p ON p.municipality = n.code "
    "WHERE n.kind = 3 AND n.fold = ?1 AND " VALID("n") " ORDER BY p.post_code, p.rank, p.id";
const char* const kPlace = "SELECT municipality, area FROM post_place WHERE id = ?1";

#undef VALID

// --- The lexicon ------------------------------------------------------------------------

struct Selection {
  // Becomes true as the last step of ResolveFacts; until then the record keeps its zeros and empty
  // texts, and the getters give those.
  bool valid = false;
  std::uint32_t area = 0, municipality = 0, postCode = 0, areaHa = 0;
  std::uint32_t population = 0, workingAge = 0, mapFrom = 0, mapTo = 0;
  std::uint8_t region = 0, district = 0, satellite = 0, amenities = 0;
  std::uint8_t hasPopulation = 0;
  std::int8_t status = 0, priceClass = 0;
  double agriculturalPrice = 0;
  // The texts here and below are already in code page 1250, so the getters hand them out without
  // converting.
  std::string regionName, districtName, municipalityName, areaName, statusText;
  std::string agriculturalPosition, mapName, mapDecree, mapBulletin;
  std::string kpName, kpAddress, kpPhone, kpFax, kpEmail;
};

// One row of a list before it is copied out; `text` comes from Intern and is not owned here.
struct ListItem {
  const char* text;
  std::uint32_t code;
};

// The lexicon of one caller. The database behind it has a lock, but the date, the selection and
// the search scratch have none, so threads need an object each.
class Lexikon final : public ILexikon {
 public:
  // Starts at today's date with nothing selected.
  explicit Lexikon(std::shared_ptr<Database> db) : db_(std::move(db)), date_(TodaySerial()) {}

  LexResult get_Datum(double* value) override {
    if (!value) return LEX_E_INVALIDARG;
    *value = date_;
    return LEX_OK;
  }

  LexResult put_Datum(double value) override {
    // Infinite and not-a-number values are refused before the cast below, which would be undefined
    // for them. Any time of day on the last serial is still accepted.
    if (!std::isfinite(value) || value < 0 || value >= kLastSerial + 1.0) return LEX_E_INVALIDARG;
    // A value below 1 asks for today; otherwise the time of day is dropped, so 45000.75 becomes
    // 45000.
    date_ = value < 1 ? TodaySerial() : static_cast<std::uint32_t>(std::floor(value));
    // The facts depend on the date, so a code selected earlier is read anew and may turn invalid.
    // The new date stays in force even if that reading fails.
    return selected_ ? Resolve() : LEX_OK;
  }

  // Takes the code of a cadastral area or of a municipality. LEX_OK means that the database could
  // be read, not that the code exists; that is told by get_ValidData and get_ErrorMessage.
  LexResult SelectCode(std::uint32_t code) override {
    selected_ = true;
    code_ = code;
    return Resolve();
  }

  // The getters from here on read the record left by the last Resolve and do not touch the
  // database, so they cost little and agree with one another.
  LexResult get_ValidData(std::uint8_t* value) override { return Put(value, sel_.valid ? 1 : 0); }
  LexResult get_ErrorMessage(AnsiString* value) override { return Put(value, AnsiString(error_)); }

  LexResult get_NazevKraje(AnsiString* v) override { return PutText(v, sel_.regionName); }
  LexResult get_NazevOkresu(AnsiString* v) override { return PutText(v, sel_.districtName); }
  LexResult get_NazevObce(AnsiString* v) override { return PutText(v, sel_.municipalityName); }
  LexResult get_NazevKU(AnsiString* v) override { return PutText(v, sel_.areaName); }
  LexResult get_StatutText(AnsiString* v) override { return PutText(v, sel_.statusText); }
  LexResult get_TextPrirazkyZP(AnsiString* v) override { return PutText(v, sel_.agriculturalPosition); }
  LexResult get_CMNazev(AnsiString* v) override { return PutText(v, sel_.mapName); }
  LexResult get_CMVyhlaska(AnsiString* v) override { return PutText(v, sel_.mapDecree); }
  LexResult get_CMVestnik(AnsiString* v) override { return PutText(v, sel_.mapBulletin); }
  LexResult get_KPNazev(AnsiString* v) override { return PutText(v, sel_.kpName); }
  LexResult get_KPAdresa(AnsiString* v) override { return PutText(v, sel_.kpAddress); }
  LexResult get_KPTelefon(AnsiString* v) override { return PutText(v, sel_.kpPhone); }
  LexResult get_KPFax(AnsiString* v) override { return PutText(v, sel_.kpFax); }
  LexResult get_KPEmail(AnsiString* v) override { return PutText(v, sel_.kpEmail); }
  LexResult get_KodObce(std::uint32_t* v) override { return Put(v, sel_.municipality); }
  LexResult get_KodKU(std::uint32_t* v) override { return Put(v, sel_.area); }
  LexResult get_PSC(std::uint32_t* v) override { return Put(v, sel_.postCode); }
  LexResult get_Vymera(std::uint32_t* v) override { return Put(v, sel_.areaHa); }
  LexResult get_PocetObyvatel(std::uint32_t* v) override { return Put(v, sel_.population); }
  LexResult get_PocetPracujicich(std::uint32_t* v) override { return Put(v, sel_.workingAge); }
  LexResult get_MaPocetObyvatel(std::uint8_t* v) override { return Put(v, sel_.hasPopulation); }
  LexResult get_CMPlatnostOd(std::uint32_t* v) override { return Put(v, sel_.mapFrom); }
  LexResult get_CMPlatnostDo(std::uint32_t* v) override { return Put(v, sel_.mapTo); }
  LexResult get_KodKraje(std::uint8_t* v) override { return Put(v, sel_.region); }
  LexResult get_KodOkresu(std::uint8_t* v) override { return Put(v, sel_.district); }
  LexResult get_Statut(std::int8_t* v) override { return Put(v, sel_.status); }
  LexResult get_KodCenySP(std::int8_t* v) override { return Put(v, sel_.priceClass); }
  LexResult get_IsSatelit(std::uint8_t* v) override { return Put(v, sel_.satellite); }
  LexResult get_Vybaveni(std::uint8_t* v) override { return Put(v, sel_.amenities); }
  LexResult get_PrumCenaZem(double* v) override { return Put(v, sel_.agriculturalPrice); }

  // This list and those below pass through List, which binds the reference date; an argument that
  // a statement has no use for is given as 0.
  LexResult GetRegions(TStrCode* buffer, int capacity, int* count) override {
    return List(kRegions, 0, 0, buffer, capacity, count);
  }
  LexResult GetDistricts(std::uint8_t region, TStrCode* buffer, int capacity, int* count) override {
    return List(kDistricts, region, 0, buffer, capacity, count);
  }
  LexResult GetMunicipalities(std::uint8_t region, std::uint8_t district, TStrCode* buffer,
                              int capacity, int* count) override {
    return List(kMunicipalities, region, district, buffer, capacity, count);
  }
  LexResult GetCadastralAreas(std::uint32_t municipality, TStrCode* buffer, int capacity,
                              int* count) override {
    return List(kAreasOfMunicipality, municipality, 0, buffer, capacity, count);
  }
  LexResult GetDistrictCadastralAreas(std::uint8_t region, std::uint8_t district,
                                      TStrCode* buffer, int capacity, int* count) override {
    return List(kAreasOfDistrict, region, district, buffer, capacity, count);
  }
  LexResult GetNameList(TStrCode* buffer, int capacity, int* count) override {
    return List(kNameList, 0, 0, buffer, capacity, count);
  }
  // The register's parts of the municipality with their RÚIAN codes (the
  // codes a building's part is searched and filed by).
  LexResult GetMunicipalityParts(std::uint32_t municipality, TStrCode* buffer, int capacity,
                                 int* count) override {
    return List(kPartsOfMunicipality, municipality, 0, buffer, capacity, count);
  }

  LexResult GetChangeDates(std::uint32_t municipality, TChangeDate* buffer, int capacity,
                           int* count) override {
    if (!count || capacity < -1) return LEX_E_INVALIDARG;
    // The map puts the dates in order and merges equal ones: a name (2) and a status (4) changing
    // on the same day make one entry with kind 6.
    std::map<std::uint32_t, std::uint16_t> changes;
    auto add = [&](std::int64_t date, std::int64_t kind) {
      // A span beginning at 1 or earlier, or ending at the open end, has no real change there, so
      // those bounds are left out.
      if (date > 1 && date < kLexikonOpenEnd)
        changes[static_cast<std::uint32_t>(date)] |= static_cast<std::uint16_t>(kind);
    };
    const LexResult hr = db_->Query(
        kChanges, [&](SqlStatement& s) { s.Bind(1, municipality); },
        [&](SqlStatement& s) {
          add(s.Int(0), s.Int(2));
          // The end of a span is the first day on which it no longer holds, so it counts as a
          // change like the beginning.
          add(s.Int(1), s.Int(2));
        });
    if (hr != LEX_OK) return hr;
    // Counts the closing entry too and is given even when the buffer is too small, so the caller
    // can see how much room is needed.
    const int needed = static_cast<int>(changes.size()) + 1;
    *count = needed;
    if (!buffer) return LEX_OK;
    const int room = capacity < 0 ? needed : capacity;
    if (room == 0) return LEX_OK;
    int i = 0;
    for (const auto& [date, kind] : changes) {
      // Keeps the last place for the closing entry: a buffer of 3 takes two dates at most.
      if (i >= room - 1) break;
      buffer[i++] = {kind, date};
    }
    buffer[i] = {0, 0};
    return LEX_OK;
  }

  // A null name compares as an empty one.
  LexResult CompareNames(const char* a, const char* b, int* result) override {
    if (!result) return LEX_E_INVALIDARG;
    *result = CompareCzech(a ? a : "", b ? b : "");
    return LEX_OK;
  }

  // A class and decree without a text give an empty value and LEX_OK. Neither the selection nor
  // the reference date has any influence.
  LexResult GetBuildingLandPositionText(std::int8_t priceClass, std::uint8_t decreeIndex,
                                        AnsiString* value) override {
    if (!value) return LEX_E_INVALIDARG;
    std::string text;
    const LexResult hr = db_->Query(
        kPositionText,
        [&](SqlStatement& s) {
          s.Bind(1, priceClass);
          s.Bind(3, decreeIndex);
        },
        [&](SqlStatement& s) { text = s.Text(0); });
    if (hr != LEX_OK) return hr;
    *value = AnsiString(Utf8ToCp1250(text));
    return LEX_OK;
  }

  // Looks for post office places by post code, by name, or failing that by the name of the
  // municipality, and then adds the names of municipality, district and region. No match is no
  // error: the list then holds its closing entry alone.
  LexResult FindObceByPSC(const char* text, TObceList* buffer, int capacity, int* count) override {
    if (!count || capacity < -1) return LEX_E_INVALIDARG;
    std::string query = text ? std::string(text) : std::string();
    // Spaces are skipped, so "110 00" gives 11000. Any other character makes the text a name.
    std::string digits;
    bool onlyDigits = true;
    for (char c : query) {
      if (c >= '0' && c <= '9') digits += c;
      else if (c != ' ') onlyDigits = false;
    }
    std::vector<TObceList> found;
    LexResult hr = LEX_OK;
    auto take = [&](SqlStatement& s) {
      TObceList r{};
      // The place's id, which GetKodKUForObec takes to find the area.
      r.Value = static_cast<std::uint32_t>(s.Int(0));
      r.CastObce = Intern(s.Text(1));
      r.PSC = static_cast<std::uint32_t>(s.Int(4));
      // Pushed together with the entry in `found`, so the same index in both belongs to one place.
      rows_.push_back({s.Int(2), s.Int(3), s.Int(5)});
      found.push_back(r);
    };
    rows_.clear();
    // Digits of another length are looked up as a name. An empty text lands there too and, as its
    // folded form is empty, no statement is run.
    if (onlyDigits && digits.size() == 5) {
      hr = db_->Query(kPlacesByCode, [&](SqlStatement& s) { s.Bind(1, std::stoll(digits)); }, take);
    } else {
      size_t b = 0, e = query.size();
      while (b < e && query[b] == ' ') ++b;
      while (e > b && query[e - 1] == ' ') --e;
      // Folding works on code page 1250, while the database keeps its folded names in UTF-8, so
      // the result is converted before it is compared.
      const std::string fold = Cp1250ToUtf8(FoldCp1250Text(query.substr(b, e - b)));
      if (!fold.empty()) {
        hr = db_->Query(kPlacesByName, [&](SqlStatement& s) { s.BindText(1, fold); }, take);
        // Tried only when no place bears the name itself.
        if (hr == LEX_OK && found.empty())
          hr = db_->Query(kPlacesByMunicipalityName,
                          [&](SqlStatement& s) {
                            s.BindText(1, fold);
                            // Of the three searches this one alone depends on the date, through
                            // the municipality's name.
                            s.Bind(2, date_);
                          },
                          take);
      }
    }
    if (hr != LEX_OK) return hr;
    // Names of the municipality, district and region at the date.
    for (size_t i = 0; i < found.size(); ++i) {
      // Done after the search has ended, because Query must not be called from within its own row
      // callback.
      std::string mun, district, region;
      // Copied from the scratch row, so replacing the municipality below leaves rows_ as it was.
      auto [municipality, districtId, areaCode] = rows_[i];
      const auto area = areaCode;  // a plain variable: lambdas below capture it
      // A place tied to an area belongs to the area's municipality at the date.
      if (area) {
        // Stays -1 when the area does not exist at the date; the municipality stored with the
        // place is then used.
        std::int64_t atDate = -1;
        hr = db_->Query(
            kAreaAt,
            [&](SqlStatement& s) {
              s.Bind(1, area);
              s.Bind(2, date_);
            },
            [&](SqlStatement& s) { atDate = s.Int(0); });
        if (hr != LEX_OK) return hr;
        if (atDate > 0) municipality = atDate;
      }
      // Asked for in UTF-8, because Intern takes UTF-8 and converts it itself.
      if (municipality && (hr = NameAt(kNameMunicipality, static_cast<std::uint32_t>(municipality), mun, true)) != LEX_OK)
        return hr;
      // The district is the one stored with the place, even where the municipality was replaced
      // above.
      if ((hr = DistrictNames(districtId, district, region)) != LEX_OK) return hr;
      found[i].Obec = Intern(mun);
      found[i].Okres = Intern(district);
      found[i].Kraj = Intern(region);
    }
    const int needed = static_cast<int>(found.size()) + 1;
    *count = needed;
    if (!buffer) return LEX_OK;
    // With -1 the caller vouches for enough room; otherwise the list is cut so that the closing
    // entry still fits.
    const int room = capacity < 0 ? needed : capacity;
    if (room == 0) return LEX_OK;
    int i = 0;
    for (; i < static_cast<int>(found.size()) && i < room - 1; ++i) buffer[i] = found[static_cast<size_t>(i)];
    // A null name marks the end, so a reader can stop there without the count.
    buffer[i] = TObceList{nullptr, nullptr, nullptr, 0, nullptr, 0};
    return LEX_OK;
  }

  // Turns the id of a place found by FindObceByPSC into the code of a cadastral area. An unknown
  // id leaves the code 0 with LEX_OK.
  LexResult GetKodKUForObec(std::uint32_t value, std::uint32_t* code) override {
    if (!code) return LEX_E_INVALIDARG;
    *code = 0;
    std::int64_t municipality = 0, area = 0;
    LexResult hr = db_->Query(
        kPlace, [&](SqlStatement& s) { s.Bind(1, value); },
        [&](SqlStatement& s) {
          municipality = s.Int(0);
          area = s.Int(1);
        });
    if (hr != LEX_OK) return hr;
    // The place's own area is preferred, but only if it exists at the reference date; if not, the
    // municipality's main area stands in.
    if (area) {
      bool valid = false;
      hr = db_->Query(
          kAreaAt,
          [&](SqlStatement& s) {
            s.Bind(1, area);
            s.Bind(2, date_);
          },
          [&](SqlStatement&) { valid = true; });
      if (hr != LEX_OK) return hr;
      if (valid) {
        *code = static_cast<std::uint32_t>(area);
        return LEX_OK;
      }
    }
    if (municipality) return MainArea(static_cast<std::uint32_t>(municipality), *code);
    return LEX_OK;
  }

 private:
  template <typename T, typename V>
  static LexResult Put(T* out, V value) {
    // The casts below narrow the stored value to the getter's type, and nothing is written for a
    // null pointer.
    if (!out) return LEX_E_INVALIDARG;
    *out = static_cast<T>(value);
    return LEX_OK;
  }
  static LexResult PutText(AnsiString* out, const std::string& cp1250) {
    if (!out) return LEX_E_INVALIDARG;
    *out = AnsiString(cp1250);
    return LEX_OK;
  }

  // A list of (text, code) rows; ?1 and ?3 take the two arguments.
  LexResult List(const char* sql, std::int64_t first, std::int64_t second, TStrCode* buffer,
                 int capacity, int* count) {
    // Checked before the query, so a wrong call costs no reading and leaves the count untouched.
    if (!count || capacity < -1) return LEX_E_INVALIDARG;
    std::vector<ListItem> items;
    const LexResult hr = db_->Query(
        sql,
        [&](SqlStatement& s) {
          s.Bind(1, first);
          s.Bind(2, date_);
          s.Bind(3, second);
        },
        [&](SqlStatement& s) {
          // Interned at once, because the statement's text is good only until the next step, while
          // the caller may keep the pointer.
          items.push_back({Intern(s.Text(0)), static_cast<std::uint32_t>(s.Int(1))});
        });
    if (hr != LEX_OK) return hr;
    // One more than the rows found, for the closing entry. A call with a null buffer ends right
    // after giving this number, which tells a caller how much to allocate.
    const int needed = static_cast<int>(items.size()) + 1;
    *count = needed;
    if (!buffer) return LEX_OK;
    const int room = capacity < 0 ? needed : capacity;
    if (room == 0) return LEX_OK;
    int i = 0;
    // With capacity 1 no row is copied and the closing entry stands alone; with capacity 0 the
    // function has already returned.
    for (; i < static_cast<int>(items.size()) && i < room - 1; ++i)
      buffer[i] = {items[static_cast<size_t>(i)].text, items[static_cast<size_t>(i)].code};
    buffer[i] = {nullptr, 0};
    return LEX_OK;
  }

  // The name of a code at the date, in code page 1250 (or as stored, UTF-8,
  // with `utf8`); "" when it has none then.
  LexResult NameAt(int kind, std::uint32_t code, std::string& out, bool utf8Out = false) {
    // Cleared first, so that an error leaves no name from an earlier call behind.
    out.clear();
    std::string utf8;
    const LexResult hr = db_->Query(
        kName,
        [&](SqlStatement& s) {
          s.Bind(1, kind);
          // The parameters are numbered by meaning: ?1 is the kind, ?2 the date and ?3 the code.
          s.Bind(2, date_);
          s.Bind(3, code);
        },
        [&](SqlStatement& s) { utf8 = s.Text(0); });
    if (hr == LEX_OK) out = utf8Out ? utf8 : Utf8ToCp1250(utf8);
    return hr;
  }

  // Names of a district and its region at the date, UTF-8.
  LexResult DistrictNames(std::int64_t districtId, std::string& district, std::string& region) {
    std::int64_t regionId = 0;
    // An unknown district is no error; both names are then empty.
    bool found = false;
    LexResult hr = db_->Query(
        kDistrict, [&](SqlStatement& s) { s.Bind(1, districtId); },
        [&](SqlStatement& s) {
          regionId = s.Int(1);
          found = true;
        });
    if (hr != LEX_OK) return hr;
    district.clear();
    region.clear();
    if (!found) return LEX_OK;
    if ((hr = NameAt(kNameDistrict, static_cast<std::uint32_t>(districtId), district, true)) != LEX_OK)
      return hr;
    return NameAt(kNameRegion, static_cast<std::uint32_t>(regionId), region, true);
  }

  // The area a municipality's code selects: the one named as the municipality,
  // else the first in the Czech order of names; 0 when it has none at the date.
  LexResult MainArea(std::uint32_t municipality, std::uint32_t& area) {
    area = 0;
    std::string name;
    LexResult hr = NameAt(kNameMunicipality, municipality, name);
    if (hr != LEX_OK) return hr;
    // The list's rows come in UTF-8, so the name is brought back to UTF-8 for the comparison.
    const std::string utf8 = Cp1250ToUtf8(name);
    std::uint32_t first = 0, named = 0;
    hr = db_->Query(
        kAreasOfMunicipality,
        [&](SqlStatement& s) {
          s.Bind(1, municipality);
          s.Bind(2, date_);
        },
        [&](SqlStatement& s) {
          const auto code = static_cast<std::uint32_t>(s.Int(1));
          // The rows arrive sorted by the rank of the name, so the first one is kept in case none
          // bears the municipality's name.
          if (!first) first = code;
          if (!named && s.Text(0) == utf8) named = code;
        });
    if (hr == LEX_OK) area = named ? named : first;
    return hr;
  }

  // Reads every fact of the selected code at the date.
  LexResult Resolve() {
    // The old facts go first, so a failing or unknown code cannot leave those of the previous
    // selection in view.
    sel_ = Selection();
    error_.clear();
    const LexResult hr = ResolveFacts();
    if (hr != LEX_OK) {
      // A database error clears the record and puts its text into the message. A code that is
      // merely unknown returns LEX_OK, with the message set by ResolveFacts.
      sel_ = Selection();
      error_ = LexikonErrorText(hr).str();
    }
    return hr;
  }

  // Any row at all means yes; the columns are not read.
  LexResult Exists(const char* sql, std::uint32_t code, bool& exists) {
    exists = false;
    return db_->Query(
        sql,
        [&](SqlStatement& s) {
          s.Bind(1, code);
          s.Bind(2, date_);
        },
        [&](SqlStatement&) { exists = true; });
  }

  LexResult ResolveFacts() {
    const std::uint32_t code = code_;
    const std::string date = FormatSerial(date_);
    if (code == 0) {
      error_ = "Nebyl zadán kód obce ani katastrálního území.";
      return LEX_OK;
    }
    // Filled apart from sel_ and moved there at the very end, so the early returns below leave the
    // selection empty and invalid.
    Selection s;
    // The -1 means that no area was found; the tests below rely on it.
    std::int64_t municipality = -1, workplace = 0, postCode = 0;
    auto areaRow = [&](SqlStatement& q) {
      municipality = q.Int(0);
      workplace = q.Int(1);
      postCode = q.Int(2);
    };
    // Builds a binder for ?1 and ?2 that holds its own copy of the code, so it can be kept and
    // used for several statements.
    auto bindCodeDate = [&](std::uint32_t c) {
      return [this, c](SqlStatement& q) {
        q.Bind(1, c);
        q.Bind(2, date_);
      };
    };
    // The code is tried as a cadastral area first, so a number that is both an area and a
    // municipality selects the area.
    LexResult hr = db_->Query(kAreaAt, bindCodeDate(code), areaRow);
    if (hr != LEX_OK) return hr;
    std::uint32_t area = code;
    if (municipality < 0) {
      bool isMunicipality = false;
      if ((hr = Exists(kMunicipalityAt, code, isMunicipality)) != LEX_OK) return hr;
      if (isMunicipality) {
        // A municipality is represented by one of its areas, so that the facts tied to an area
        // have something to refer to.
        if ((hr = MainArea(code, area)) != LEX_OK) return hr;
        if (!area) {
          error_ = AnsiString::Format("Obec s kódem %u nemá k datu %s žádné katastrální území.",
                                      code, date.c_str()).str();
          return LEX_OK;
        }
        // Read again for the chosen area, which gives its municipality, workplace and post code.
        if ((hr = db_->Query(kAreaAt, bindCodeDate(area), areaRow)) != LEX_OK) return hr;
      }
    }
    if (municipality < 0) {
      bool known = false, knownMunicipality = false;
      // Reached when the code is neither an area nor a municipality at the date. Asking without
      // the date decides between "does not exist at this date" and "is no such code"; the second
      // question is put only if the first finds nothing.
      if ((hr = Exists(kAreaAny, code, known)) != LEX_OK) return hr;
      if (!known && (hr = Exists(kMunicipalityAny, code, knownMunicipality)) != LEX_OK) return hr;
      if (known || knownMunicipality)
        error_ = AnsiString::Format("Obec ani katastrální území s kódem %u k datu %s neexistuje.",
                                    code, date.c_str()).str();
      else
        error_ = AnsiString::Format("Kód %u není kódem obce ani katastrálního území.", code).str();
      return LEX_OK;
    }
    s.area = area;
    s.municipality = static_cast<std::uint32_t>(municipality);
    s.postCode = static_cast<std::uint32_t>(postCode);

    std::int64_t districtId = -1;
    // An area may name a municipality that has no row at the date; that is reported as an invalid
    // selection below and not as a database error.
    if ((hr = db_->Query(kMunicipalityAt, bindCodeDate(s.municipality),
                         [&](SqlStatement& q) { districtId = q.Int(0); })) != LEX_OK)
      return hr;
    if (districtId < 0) {
      error_ = AnsiString::Format("Obec s kódem %u k datu %s neexistuje.", s.municipality,
                                  date.c_str()).str();
      return LEX_OK;
    }
    std::int64_t regionId = 0;
    if ((hr = db_->Query(
             kDistrict, [&](SqlStatement& q) { q.Bind(1, districtId); },
             [&](SqlStatement& q) {
               s.district = static_cast<std::uint8_t>(q.Int(0));
               // The id serves to find the region's name just below; callers get the number
               // instead.
               regionId = q.Int(1);
               s.region = static_cast<std::uint8_t>(q.Int(2));
             })) != LEX_OK)
      return hr;
    // The chain stops at the first database error. A name missing at the date is left empty and
    // does not make the selection invalid.
    if ((hr = NameAt(kNameRegion, static_cast<std::uint32_t>(regionId), s.regionName)) != LEX_OK ||
        (hr = NameAt(kNameDistrict, static_cast<std::uint32_t>(districtId), s.districtName)) != LEX_OK ||
        (hr = NameAt(kNameMunicipality, s.municipality, s.municipalityName)) != LEX_OK ||
        (hr = NameAt(kNameArea, s.area, s.areaName)) != LEX_OK)
      return hr;

    const auto byMunicipality = bindCodeDate(s.municipality);
    // Without a row the status stays 0, and its text is then looked up for 0.
    std::int64_t status = 0;
    if ((hr = db_->Query(kStatus, byMunicipality, [&](SqlStatement& q) { status = q.Int(0); })) != LEX_OK)
      return hr;
    s.status = static_cast<std::int8_t>(status);
    std::string text;
    if ((hr = db_->Query(kStatusText, [&](SqlStatement& q) { q.Bind(1, status); },
                         [&](SqlStatement& q) { text = q.Text(0); })) != LEX_OK)
      return hr;
    s.statusText = Utf8ToCp1250(text);
    if ((hr = db_->Query(kPriceClass, byMunicipality, [&](SqlStatement& q) {
           s.priceClass = static_cast<std::int8_t>(q.Int(0));
         })) != LEX_OK)
      return hr;
    // Shared by the two statements below; hasPopulation tells a real figure of 0 from no figure.
    const auto takePopulation = [&](SqlStatement& q) {
      s.population = static_cast<std::uint32_t>(q.Int(0));
      s.workingAge = static_cast<std::uint32_t>(q.Int(1));
      s.hasPopulation = 1;
    };
    if ((hr = db_->Query(kPopulation, byMunicipality, takePopulation)) != LEX_OK)
      return hr;
    // For a date before the first figure the earliest one is used: if figures begin at day 40000,
    // day 39000 gets that of 40000. hasPopulation is set in that case as well.
    if (!s.hasPopulation &&
        (hr = db_->Query(kPopulationEarliest, byMunicipality, takePopulation)) != LEX_OK)
      return hr;
    if ((hr = db_->Query(kMunicipalityFacts, byMunicipality, [&](SqlStatement& q) {
           s.areaHa = static_cast<std::uint32_t>(q.Int(0));
           s.amenities = static_cast<std::uint8_t>(q.Int(1));
         })) != LEX_OK)
      return hr;
    if ((hr = db_->Query(kPriceMap, byMunicipality, [&](SqlStatement& q) {
           s.mapName = Utf8ToCp1250(q.Text(0));
           s.mapDecree = Utf8ToCp1250(q.Text(1));
           s.mapBulletin = Utf8ToCp1250(q.Text(2));
           s.mapFrom = static_cast<std::uint32_t>(q.Int(3));
           const auto until = static_cast<std::uint32_t>(q.Int(4));
           // The database stores the first day after the map's validity, callers get the last
           // valid day: 45000 becomes 44999. The open end is passed on as it is.
           s.mapTo = until >= kLexikonOpenEnd ? kLexikonOpenEnd : until - 1;
           // A start at 1 or earlier is no real date and is given as 0.
           if (s.mapFrom <= 1) s.mapFrom = 0;
         })) != LEX_OK)
      return hr;
    // Bound to the area and not to the municipality, so areas of one municipality can differ here.
    if ((hr = db_->Query(kAreaFacts, bindCodeDate(s.area), [&](SqlStatement& q) {
           s.agriculturalPosition = Utf8ToCp1250(q.Text(0));
           s.agriculturalPrice = q.Double(1);
           s.satellite = q.Int(2) ? 1 : 0;
         })) != LEX_OK)
      return hr;
    // 0 means that no workplace is stored; its texts then stay empty.
    if (workplace &&
        (hr = db_->Query(kWorkplace, [&](SqlStatement& q) { q.Bind(1, workplace); },
                         [&](SqlStatement& q) {
                           s.kpName = Utf8ToCp1250(q.Text(0));
                           s.kpAddress = Utf8ToCp1250(q.Text(1));
                           s.kpPhone = Utf8ToCp1250(q.Text(2));
                           s.kpFax = Utf8ToCp1250(q.Text(3));
                           s.kpEmail = Utf8ToCp1250(q.Text(4));
                         })) != LEX_OK)
      return hr;
    // Set only now that every statement has succeeded, and then the whole record replaces the
    // empty one.
    s.valid = true;
    sel_ = std::move(s);
    return LEX_OK;
  }

  // Shared with the table of opened databases, so the connection lives at least as long as this
  // object.
  std::shared_ptr<Database> db_;
  std::uint32_t date_;
  // Tells whether a code was ever selected, so that put_Datum does not resolve one before the
  // first SelectCode.
  bool selected_ = false;
  std::uint32_t code_ = 0;
  Selection sel_;
  std::string error_;   // code page 1250
  // Scratch of FindObceByPSC: municipality, district and area of each place.
  std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> rows_;
};

}  // namespace
}  // namespace lexikon

// --- Creation --------------------------------------------------------------------------

std::string LexikonDatabasePath() {
  std::lock_guard<std::mutex> lock(lexikon::gPathMutex);
  // A path set by SetLexikonDatabasePath goes first; without one the file is looked for beside the
  // program.
  if (!lexikon::gPath.empty()) return lexikon::gPath;
  const std::string dir = platform::ExecutableDir();
  // The file name is appended directly, so the directory must end with its separator. An empty
  // result makes Open answer that the file was not found.
  return dir.empty() ? std::string() : dir + "Lexikon.db";
}

// Takes effect at the next CreateLexikon or check; existing lexicons keep the database they have.
// An empty path brings back the default.
void SetLexikonDatabasePath(const std::string& nativePath) {
  std::lock_guard<std::mutex> lock(lexikon::gPathMutex);
  lexikon::gPath = nativePath;
}

LexResult CheckLexikonDatabase(TLexikonCheck how) {
  // Fetched before the lock below, because LexikonDatabasePath takes the same mutex.
  const std::string path = LexikonDatabasePath();
  {
    // An opened database was read whole when it was opened.
    std::lock_guard<std::mutex> lock(lexikon::gPathMutex);
    if (lexikon::gOpened.count(path)) return LEX_OK;
  }
  std::shared_ptr<lexikon::Database> db;
  // The database opened here is closed again on return. What remains of a whole-file check is the
  // record that the file is sound, which spares a later CreateLexikon the reading.
  return lexikon::Database::Open(path, db, how == TLexikonCheck::WholeFile);
}

// Gives a new lexicon over the shared database, with its own date and selection. On failure `out`
// is left as it was.
LexResult CreateLexikon(std::shared_ptr<ILexikon>& out) {
  const std::string path = LexikonDatabasePath();
  std::shared_ptr<lexikon::Database> db;
  {
    std::lock_guard<std::mutex> lock(lexikon::gPathMutex);
    auto it = lexikon::gOpened.find(path);
    if (it != lexikon::gOpened.end()) db = it->second;
  }
  if (!db) {
    // Opened without the lock, since reading the whole file may take long and would hold up other
    // callers.
    const LexResult hr = lexikon::Database::Open(path, db);
    if (hr != LEX_OK) return hr;
    std::lock_guard<std::mutex> lock(lexikon::gPathMutex);
    auto& slot = lexikon::gOpened[path];
    // Two threads may have opened the same path at once. The first one stored wins, and the other
    // connection is closed when `db` is replaced.
    if (!slot) slot = db;
    db = slot;
  }
  out = std::make_shared<lexikon::Lexikon>(std::move(db));
  return LEX_OK;
}

// --- The wrapper ---------------------------------------------------------------------------

namespace {

// Names the failed call in the message and keeps the code in the exception, so a handler can tell
// the causes apart.
void Check(LexResult hr, const char* call) {
  if (hr != LEX_OK) throw ELexikonError(LexikonErrorText(hr) + " (" + call + ")", hr);
}

}  // namespace

// The throwing counterpart of CreateInstance: the returned wrapper is bound to a lexicon.
TCOMILexikonT TCOMILexikonT::Create() {
  TCOMILexikonT t;
  const LexResult hr = t.CreateInstance();
  if (hr != LEX_OK) throw ELexikonError(kLexikonNotFoundText, hr);
  return t;
}

LexResult TCOMILexikonT::CreateInstance() {
  std::shared_ptr<ILexikon> intf;
  const LexResult hr = CreateLexikon(intf);
  // Replaced only on success, so a failed attempt keeps a lexicon bound before.
  if (hr == LEX_OK) intf_ = std::move(intf);
  return hr;
}

// The calls of the wrapper go through here, so using an unbound one throws with the name of the
// call instead of following a null pointer.
ILexikon& TCOMILexikonT::Checked(const char* call) const {
  if (!intf_) throw ELexikonError(LexikonErrorText(LEX_E_NOTBOUND) + " (" + call + ")", LEX_E_NOTBOUND);
  return *intf_;
}

// Writes one getter: the value starts at zero or empty, the interface fills it, and any code other
// than LEX_OK throws. `Cast` goes into the message text alone and has no effect on the call.
#define LEX_GETTER(Type, Name, Cast)                                      \
  Type TCOMILexikonT::Name() {                                            \
    Type value{};                                                         \
    static const char* const kCall = "this->" #Name "(" Cast "&Value)";   \
    Check(Checked(kCall).Name(&value), kCall);                            \
    return value;                                                         \
  }

// The type named here must be the one the interface's getter writes to, as the address of the
// local value is passed without a cast.
LEX_GETTER(double, get_Datum, "(double*)")
LEX_GETTER(std::uint8_t, get_ValidData, "(unsigned_char*)")
LEX_GETTER(AnsiString, get_ErrorMessage, "(char**)")
LEX_GETTER(AnsiString, get_NazevKraje, "(char**)")
LEX_GETTER(AnsiString, get_NazevOkresu, "(char**)")
LEX_GETTER(AnsiString, get_NazevObce, "(char**)")
LEX_GETTER(AnsiString, get_NazevKU, "(char**)")
LEX_GETTER(AnsiString, get_StatutText, "(char**)")
LEX_GETTER(AnsiString, get_TextPrirazkyZP, "(char**)")
LEX_GETTER(AnsiString, get_CMNazev, "(char**)")
LEX_GETTER(AnsiString, get_CMVyhlaska, "(char**)")
LEX_GETTER(AnsiString, get_CMVestnik, "(char**)")
LEX_GETTER(AnsiString, get_KPNazev, "(char**)")
LEX_GETTER(AnsiString, get_KPAdresa, "(char**)")
LEX_GETTER(AnsiString, get_KPTelefon, "(char**)")
LEX_GETTER(AnsiString, get_KPFax, "(char**)")
LEX_GETTER(AnsiString, get_KPEmail, "(char**)")
LEX_GETTER(std::uint32_t, get_KodObce, "(unsigned_long*)")
LEX_GETTER(std::uint32_t, get_KodKU, "(unsigned_long*)")
LEX_GETTER(std::uint32_t, get_PSC, "(unsigned_long*)")
LEX_GETTER(std::uint32_t, get_Vymera, "(unsigned_long*)")
LEX_GETTER(std::uint32_t, get_PocetObyvatel, "(unsigned_long*)")
LEX_GETTER(std::uint32_t, get_PocetPracujicich, "(unsigned_long*)")
LEX_GETTER(std::uint8_t, get_MaPocetObyvatel, "(unsigned_char*)")
LEX_GETTER(std::uint32_t, get_CMPlatnostOd, "(unsigned_long*)")
LEX_GETTER(std::uint32_t, get_CMPlatnostDo, "(unsigned_long*)")
LEX_GETTER(std::uint8_t, get_KodKraje, "(unsigned_char*)")
LEX_GETTER(std::uint8_t, get_KodOkresu, "(unsigned_char*)")
LEX_GETTER(std::int8_t, get_Statut, "(signed_char*)")
LEX_GETTER(std::int8_t, get_KodCenySP, "(signed_char*)")
LEX_GETTER(std::uint8_t, get_IsSatelit, "(unsigned_char*)")
LEX_GETTER(std::uint8_t, get_Vybaveni, "(unsigned_char*)")
LEX_GETTER(double, get_PrumCenaZem, "(double*)")

#undef LEX_GETTER

void TCOMILexikonT::put_Datum(double value) {
  // A date outside the accepted range throws, and so does a failed reading of the code selected
  // earlier.
  static const char* const kCall = "this->put_Datum(Value)";
  Check(Checked(kCall).put_Datum(value), kCall);
}

void TCOMILexikonT::SelectCode(std::uint32_t code) {
  static const char* const kCall = "this->SelectCode(Code)";
  // An unknown code does not throw; ask get_ValidData afterwards.
  Check(Checked(kCall).SelectCode(code), kCall);
}

// Body of a list method. It returns the full number of entries, the closing one included, even
// when fewer were copied. Call it with a null buffer for the number, then again with a buffer of
// that size.
#define LEX_LIST(Call, Expr)                       \
  do {                                             \
    int count = 0;                                 \
    static const char* const kCall = Call;         \
    Check(Checked(kCall).Expr, kCall);             \
    return count;                                  \
  } while (0)

// The pointers in the entries are not the caller's to free; in the database lexicon they come from
// the pool of texts and last for the whole run.
int TCOMILexikonT::GetRegions(TStrCode* buffer, int capacity) {
  LEX_LIST("this->GetRegions(Buffer, &Count)", GetRegions(buffer, capacity, &count));
}
int TCOMILexikonT::GetDistricts(std::uint8_t region, TStrCode* buffer, int capacity) {
  LEX_LIST("this->GetDistricts(Region, Buffer, &Count)", GetDistricts(region, buffer, capacity, &count));
}
int TCOMILexikonT::GetMunicipalities(std::uint8_t region, std::uint8_t district, TStrCode* buffer,
                                     int capacity) {
  LEX_LIST("this->GetMunicipalities(Region, District, Buffer, &Count)",
           GetMunicipalities(region, district, buffer, capacity, &count));
}
int TCOMILexikonT::GetCadastralAreas(std::uint32_t municipality, TStrCode* buffer, int capacity) {
  LEX_LIST("this->GetCadastralAreas(Obec, Buffer, &Count)",
           GetCadastralAreas(municipality, buffer, capacity, &count));
}
int TCOMILexikonT::GetDistrictCadastralAreas(std::uint8_t region, std::uint8_t district,
                                             TStrCode* buffer, int capacity) {
  LEX_LIST("this->GetDistrictCadastralAreas(Region, District, Buffer, &Count)",
           GetDistrictCadastralAreas(region, district, buffer, capacity, &count));
}
int TCOMILexikonT::GetNameList(TStrCode* buffer, int capacity) {
  LEX_LIST("this->GetNameList(Buffer, &Count)", GetNameList(buffer, capacity, &count));
}
int TCOMILexikonT::GetMunicipalityParts(std::uint32_t municipality, TStrCode* buffer, int capacity) {
  LEX_LIST("this->GetMunicipalityParts(Obec, Buffer, &Count)",
           GetMunicipalityParts(municipality, buffer, capacity, &count));
}
int TCOMILexikonT::GetChangeDates(std::uint32_t municipality, TChangeDate* buffer, int capacity) {
  LEX_LIST("this->GetChangeDates(Obec, Buffer, &Count)",
           GetChangeDates(municipality, buffer, capacity, &count));
}
// The number returned is 1 when nothing was found, as the closing entry counts.
int TCOMILexikonT::FindObceByPSC(const char* text, TObceList* buffer, int capacity) {
  LEX_LIST("this->FindObceByPSC(Text, Buffer, &Count)", FindObceByPSC(text, buffer, capacity, &count));
}

#undef LEX_LIST

// Depends on neither the date nor the selection, but still needs a bound lexicon.
int TCOMILexikonT::CompareNames(const char* a, const char* b) {
  int result = 0;
  static const char* const kCall = "this->CompareNames(A, B, &Result)";
  Check(Checked(kCall).CompareNames(a, b, &result), kCall);
  return result;
}

// An empty text is a regular answer, given when no row fits the class and decree.
AnsiString TCOMILexikonT::GetBuildingLandPositionText(std::int8_t priceClass,
                                                      std::uint8_t decreeIndex) {
  AnsiString text;
  static const char* const kCall = "this->GetBuildingLandPositionText(KodCenySP, Vyhlaska, &Value)";
  Check(Checked(kCall).GetBuildingLandPositionText(priceClass, decreeIndex, &text), kCall);
  return text;
}

// A returned 0 means that no area was found at the date; it does not throw.
std::uint32_t TCOMILexikonT::GetKodKUForObec(std::uint32_t value) {
  std::uint32_t code = 0;
  static const char* const kCall = "this->GetKodKUForObec(Value, &Code)";
  Check(Checked(kCall).GetKodKUForObec(value, &code), kCall);
  return code;
}
