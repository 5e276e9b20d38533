/*
 * Builds the SQLite lexicon database out of a folder of CSV sources. BuildLexikonDatabase has a
 * Builder read the register, names, validity periods, parts and post places into sorted maps,
 * cross-checked by code, and then write them in one transaction together with the dated fact
 * tables, which are read from their CSV files during the writing. CsvTable does the parsing and
 * raises faults with file and line; Inserter and Exec do the same for the database. The result
 * grows in a temporary file beside the target and takes its place once it is flushed to disk. Any
 * fault is an exception caught at that top level, which removes the unfinished file and hands back
 * the message.
 */
#include "platform/lexicon/LexikonBuilder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/lexicon/Lexikon.h"
#include "platform/lexicon/LexikonCollation.h"
#include "platform/lexicon/LexikonDate.h"
#include "platform/lexicon/LexikonSql.h"
#include "platform/win/Codepage.h"

namespace lexikon {
namespace {

// A fault in the sources; the message names the file and line.
struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A fault of the database being written (a write that failed: a full disk,
// a quota); the message is completed with the database's path.
struct DatabaseError : BuildError {
  using BuildError::BuildError;
};

// Checked against the size found by seeking, before the buffer for the text is allocated.
constexpr size_t kMaxSourceSize = 64u << 20;   // one CSV file
// The first day of a period that has no valid_from, the counterpart of kLexikonOpenEnd.
constexpr std::uint32_t kBegin = 1;

// --- CSV ---------------------------------------------------------------------

class CsvTable {
 public:
  // The file is opened in binary so that the size found by seeking equals the bytes read and Parse
  // sees the line ends as they are. Parse treats the header as an ordinary row; it is split off
  // afterwards. A file with a header and no data rows is accepted and gives Size() 0.
  CsvTable(const std::string& folder, const std::string& name) : name_(name) {
    const std::string path = folder + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BuildError(name + ": cannot be read");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > kMaxSourceSize)
      throw BuildError(name + ": file too large");
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    // A byte order mark would otherwise become part of the first header name, and Column would not
    // find that column.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    Parse(text);
    if (rows_.empty()) throw BuildError(name + ": no header row");
    // rows_ and lines_ lose their first entry together. If only one were shortened, the line
    // numbers in messages would be off by a row.
    header_ = rows_.front();
    rows_.erase(rows_.begin());
    lines_.erase(lines_.begin());
  }

  size_t Size() const { return rows_.size(); }
  const std::string& Name() const { return name_; }

  // Index of a column by its header name; raises when the file lacks it.
  size_t Column(const std::string& column) const {
    for (size_t i = 0; i < header_.size(); ++i)
      if (header_[i] == column) return i;
    throw BuildError(name_ + ": no column \"" + column + "\"");
  }

  // A row may have fewer cells than the header: the missing ones read as empty, so optional
  // trailing columns can be left out. The shared static string keeps the returned reference valid
  // in that case. The row index itself is not checked and must be below Size().
  const std::string& Cell(size_t row, size_t column) const {
    static const std::string kEmpty;
    const auto& r = rows_[row];
    return column < r.size() ? r[column] : kEmpty;
  }

  // Gives the line on which the row starts, which for a row with line breaks inside quotes is not
  // the line of the faulty cell.
  std::string Where(size_t row) const { return name_ + " line " + std::to_string(lines_[row]); }

  [[noreturn]] void Fail(size_t row, const std::string& what) const {
    throw BuildError(Where(row) + ": " + what);
  }

  // Accepts decimal digits alone: no sign, blank or decimal point. The limit of 12 characters
  // keeps the sum at 999999999999 or below, so the 64-bit value cannot overflow before the range
  // is tested. Leading zeros are allowed, so "007" gives 7.
  std::int64_t Int(size_t row, size_t column, std::int64_t lo, std::int64_t hi) const {
    const std::string& s = Cell(row, column);
    if (s.empty() || s.size() > 12) Fail(row, "\"" + header_[column] + "\" is not a number");
    std::int64_t v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') Fail(row, "\"" + header_[column] + "\" is not a number");
      v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) Fail(row, "\"" + header_[column] + "\" out of range");
    return v;
  }

  // The default stands for an empty cell and is not held to the range. Callers use this to get 0
  // for "none" where real codes start at 1; a written 0 is then refused.
  std::int64_t IntOr(size_t row, size_t column, std::int64_t lo, std::int64_t hi,
                     std::int64_t def) const {
    return Cell(row, column).empty() ? def : Int(row, column, lo, hi);
  }

  double Real(size_t row, size_t column) const {
    const std::string& s = Cell(row, column);
    if (s.empty()) return 0.0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The end pointer must reach the end of the cell, so "12x" is refused. The range is tested in
    // negated form because comparisons with NaN are false: strtod accepts "nan", and this way it
    // fails along with negative and huge values.
    if (end != s.c_str() + s.size() || !(v >= 0 && v < 1e12))
      Fail(row, "\"" + header_[column] + "\" is not a number");
    return v;
  }

  // A text of the program: valid UTF-8 that code page 1250 can hold.
  const std::string& Text(size_t row, size_t column, bool required) const {
    const std::string& s = Cell(row, column);
    if (required && s.empty()) Fail(row, "\"" + header_[column] + "\" is empty");
    if (s.size() > 1000) Fail(row, "\"" + header_[column] + "\" too long");
    // The text goes to code page 1250 and back and must return byte for byte. A character the code
    // page lacks is replaced on the way and comes back different. Names passing this test can
    // later be folded and sorted in code page 1250 without losing anything. The length limit above
    // counts UTF-8 bytes, not characters.
    if (Cp1250ToUtf8(Utf8ToCp1250(s, '\x01')) != s)
      Fail(row, "\"" + header_[column] + "\" is not UTF-8 text of code page 1250");
    return s;
  }

  // The half-open validity [from, until) of a row's valid_from and valid_to
  // columns (ISO dates, both inclusive, empty for "always").
  std::pair<std::uint32_t, std::uint32_t> Validity(size_t row) const {
    const size_t cf = Column("valid_from"), ct = Column("valid_to");
    std::uint32_t from = kBegin, until = kLexikonOpenEnd;
    if (!Cell(row, cf).empty() && !ParseIsoDate(Cell(row, cf), from))
      Fail(row, "valid_from is not a date YYYY-MM-DD");
    if (!Cell(row, ct).empty()) {
      std::uint32_t to = 0;
      if (!ParseIsoDate(Cell(row, ct), to)) Fail(row, "valid_to is not a date YYYY-MM-DD");
      // The source's last valid day becomes the first day no longer covered. With valid_to
      // 2000-12-31, serial 36891, until is 36892, so a period starting on 2001-01-01 follows
      // without gap or overlap.
      until = to + 1;
    }
    // A last day at or past the open end is cut to it, so such periods look the same as those with
    // an empty valid_to.
    if (until > kLexikonOpenEnd) until = kLexikonOpenEnd;
    // Equal valid_from and valid_to pass, as they give a period of one day; a valid_from later
    // than valid_to is refused here.
    if (from >= until) Fail(row, "the validity period is empty");
    return {from, until};
  }

 private:
  // Reads the text one character at a time. Inside quotes, commas and line breaks belong to the
  // cell; outside, they end a cell or a row. Cells are not trimmed, and rows may differ in length,
  // which Cell allows for.
  void Parse(const std::string& text) {
    std::vector<std::string> row;
    std::string cell;
    // `any` records that the current line held a quote, a comma or a character. It tells a blank
    // line, which gives no row, from a line holding just two quotes, which gives a row with one
    // empty cell.
    bool quoted = false, any = false;
    size_t line = 1, rowLine = 1;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (quoted) {
        if (c == '"') {
          // Two quotes in a row inside a quoted cell stand for one quote character; the second is
          // skipped so that it does not end the cell.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            cell += '"';
            ++i;
          } else {
            quoted = false;
          }
        } else {
          if (c == '\n') ++line;
          cell += c;
        }
        continue;
      }
      // A quote opens a quoted cell only as its first character. Later in an unquoted cell it is
      // kept as text, so a"b stays as written.
      if (c == '"' && cell.empty()) {
        quoted = any = true;
      } else if (c == ',') {
        row.push_back(std::move(cell));
        // A moved-from string has an unspecified content, so it is cleared before it takes the
        // next cell.
        cell.clear();
        any = true;
      } else if (c == '\r') {
        // line ends may be CR LF
      } else if (c == '\n') {
        if (any || !cell.empty()) {
          row.push_back(std::move(cell));
          rows_.push_back(std::move(row));
          lines_.push_back(rowLine);
        }
        row.clear();
        cell.clear();
        any = false;
        rowLine = ++line;
      } else {
        cell += c;
        any = true;
      }
    }
    // A missing closing quote would have swallowed the remaining rows into one cell, so the file
    // is refused instead of being taken short.
    if (quoted) throw BuildError(name_ + ": unterminated quote");
    // Keeps the last row when the file does not end with a line break.
    if (any || !cell.empty()) {
      row.push_back(std::move(cell));
      rows_.push_back(std::move(row));
      lines_.push_back(rowLine);
    }
  }

  std::string name_;
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
  // The starting line of each row, index for index with rows_.
  std::vector<size_t> lines_;
};

// --- The model being built ------------------------------------------------------

struct Period {
  // Day serials, half open: `from` is the first day covered and `until` the first day after it.
  // The validity columns of the database hold the same two values.
  std::uint32_t from;
  std::uint32_t until;
};

// Touching periods do not overlap: for [1, 100) and [100, 200) the second test is 100 < 100, which
// is false. A period may therefore begin on the day the previous one ends.
bool Overlaps(const Period& a, const Period& b) { return a.from < b.until && b.from < a.until; }

// A name that replaces the register's name for a time. `kind` is one of the kName constants, and
// it is needed beside the code because each kind has codes of its own.
struct NameRow {
  int kind;
  std::int64_t code;
  std::string text;   // UTF-8
  Period period;
};

// The parent a code belongs to during a period: a district id for a municipality, a municipality
// code for a cadastral area. A code that changes its parent has several of these with separate
// periods.
struct Membership {
  std::int64_t parent;
  Period period;
};

// The register's present state of a cadastral area. The municipality is always a key of
// municipalities_, as ReadRegister refuses others; workplace is 0 when the source names none.
struct Area {
  std::string name;
  std::int64_t municipality;
  std::int64_t workplace;
};

// A part of a municipality (RÚIAN) with the post codes used in it.
struct Part {
  std::string name;
  std::int64_t municipality;
};

// A place as the post code source lists it. Zero in `municipality` or `area` means not tied. The
// first may come from the source; LinkPostPlaces fills in what it can, and may also replace the
// district by that of the municipality it finds.
struct PostPlace {
  std::int64_t postCode;
  std::string place;
  std::int64_t district;
  std::int64_t municipality = 0;
  std::int64_t area = 0;
};

// Holds the sources between reading and writing. The maps are ordered by code, so rows are written
// in the same order for the same sources. Codes that occur in validity.csv but not in the register
// are kept apart in the two extra sets, because they have no register name, district or
// municipality to fall back on.
class Builder {
 public:
  explicit Builder(std::string folder) : folder_(std::move(folder)) {}

  // The order is binding. ReadValidity looks into the register and into names_, ReadParts accepts
  // municipalities that ReadValidity added, and LinkPostPlaces needs partsByPost_ complete.
  void Read() {
    ReadRegister();
    ReadNames();
    ReadValidity();
    ReadParts();
    LinkPostPlaces();
  }

  void Write(sqlite3* db);

 private:
  void ReadRegister();
  void ReadNames();
  void ReadValidity();
  void ReadParts();
  void LinkPostPlaces();

  // Accepts codes of the register and codes known from validity.csv alone, so facts can be given
  // for municipalities that no longer exist. DatedTable calls this and CheckArea through a member
  // pointer.
  void CheckMunicipality(const CsvTable& t, size_t row, std::int64_t code) const {
    if (!municipalityNames_.count(code) && !extraMunicipalities_.count(code))
      t.Fail(row, "unknown municipality " + std::to_string(code));
  }
  void CheckArea(const CsvTable& t, size_t row, std::int64_t code) const {
    if (!areas_.count(code) && !extraAreas_.count(code))
      t.Fail(row, "unknown cadastral area " + std::to_string(code));
  }

  std::string folder_;
  std::map<std::int64_t, std::pair<int, std::string>> regions_;                 // id -> number, name
  std::map<std::int64_t, std::tuple<std::int64_t, int, std::string>> districts_;  // id -> region, number, name
  std::map<std::int64_t, std::pair<std::int64_t, std::string>> municipalities_;   // code -> district, name
  std::map<std::int64_t, std::string> municipalityNames_;
  std::map<std::int64_t, Area> areas_;
  std::vector<PostPlace> places_;
  std::vector<NameRow> names_;                                     // names.csv rows
  std::map<std::int64_t, std::vector<Membership>> municipalityValidity_;
  std::map<std::int64_t, std::vector<Membership>> areaValidity_;
  std::set<std::int64_t> extraMunicipalities_, extraAreas_;       // only in validity.csv
  std::map<std::int64_t, Part> parts_;                             // code -> part
  // (post code, folded name) -> the municipalities with a part of that name
  // and post code.
  std::map<std::pair<std::int64_t, std::string>, std::set<std::int64_t>> partsByPost_;
};

// The kind must match exactly, lower case included. Fail does not return, so no value is needed
// after the last test.
int KindOf(const CsvTable& t, size_t row, const std::string& kind) {
  if (kind == "region") return kNameRegion;
  if (kind == "district") return kNameDistrict;
  if (kind == "municipality") return kNameMunicipality;
  if (kind == "cadastral_area") return kNameArea;
  t.Fail(row, "unknown kind \"" + kind + "\"");
}

// Sources are read from parent to child: regions, districts, municipalities, areas, post codes.
// Each row can then be checked against parents already loaded, and later code may look up an
// area's municipality or a municipality's district without testing for it.
void Builder::ReadRegister() {
  CsvTable regions(folder_, "regions.csv");
  {
    const size_t cId = regions.Column("region_code"), cName = regions.Column("region_name"),
                 cNum = regions.Column("region_number_before_2008");
    // Region numbers are a second key: the region table declares them unique. Testing here gives a
    // message with the line instead of a failed insert.
    std::set<std::int64_t> numbers;
    for (size_t r = 0; r < regions.Size(); ++r) {
      const std::int64_t id = regions.Int(r, cId, 1, 999999);
      const int number = static_cast<int>(regions.Int(r, cNum, 1, 255));
      if (regions_.count(id) || !numbers.insert(number).second)
        regions.Fail(r, "duplicate region");
      regions_[id] = {number, regions.Text(r, cName, true)};
    }
  }
  CsvTable districts(folder_, "districts.csv");
  {
    const size_t cId = districts.Column("district_code"), cName = districts.Column("district_name"),
                 cRegion = districts.Column("region_code"),
                 cNum = districts.Column("district_number_in_region");
    // A district's number is unique within its region only, so two regions may both have a
    // district 1. The pair is the key tested.
    std::set<std::pair<std::int64_t, int>> numbers;
    for (size_t r = 0; r < districts.Size(); ++r) {
      const std::int64_t id = districts.Int(r, cId, 1, 999999);
      const std::int64_t region = districts.Int(r, cRegion, 1, 999999);
      const int number = static_cast<int>(districts.Int(r, cNum, 0, 255));
      if (!regions_.count(region)) districts.Fail(r, "unknown region");
      if (districts_.count(id) || !numbers.insert({region, number}).second)
        districts.Fail(r, "duplicate district");
      districts_[id] = {region, number, districts.Text(r, cName, true)};
    }
  }
  CsvTable municipalities(folder_, "municipalities.csv");
  {
    const size_t cCode = municipalities.Column("municipality_code"),
                 cName = municipalities.Column("municipality_name"),
                 cDistrict = municipalities.Column("district_code");
    for (size_t r = 0; r < municipalities.Size(); ++r) {
      // The upper bound keeps codes within the unsigned 32-bit values the lexicon's interface
      // hands out. The lower bound leaves 0 free to mean "none".
      const std::int64_t code = municipalities.Int(r, cCode, 1, 0xFFFFFFFE);
      const std::int64_t district = municipalities.Int(r, cDistrict, 1, 999999);
      if (!districts_.count(district)) municipalities.Fail(r, "unknown district");
      if (municipalities_.count(code)) municipalities.Fail(r, "duplicate municipality");
      municipalities_[code] = {district, municipalities.Text(r, cName, true)};
      municipalityNames_[code] = municipalities_[code].second;
    }
  }
  CsvTable areas(folder_, "cadastral_areas.csv");
  {
    const size_t cCode = areas.Column("cadastral_area_code"), cName = areas.Column("cadastral_area_name"),
                 cMun = areas.Column("municipality_code"),
                 cWork = areas.Column("cadastral_workplace_code");
    for (size_t r = 0; r < areas.Size(); ++r) {
      const std::int64_t code = areas.Int(r, cCode, 1, 0xFFFFFFFE);
      const std::int64_t mun = areas.Int(r, cMun, 1, 0xFFFFFFFE);
      if (!municipalities_.count(mun)) areas.Fail(r, "unknown municipality");
      // Municipalities and areas share one range of codes, since SelectCode takes either kind and
      // has just the number to tell them apart. A code present in both would be ambiguous. The
      // test relies on the municipalities having been read before.
      if (areas_.count(code) || municipalities_.count(code))
        areas.Fail(r, "duplicate code " + std::to_string(code));
      areas_[code] = {areas.Text(r, cName, true), mun, areas.IntOr(r, cWork, 0, 999999, 0)};
    }
  }
  CsvTable posts(folder_, "post_codes.csv");
  {
    const size_t cCode = posts.Column("post_code"), cPlace = posts.Column("place_name"),
                 cDistrict = posts.Column("district_code"),
                 cMun = posts.Column("municipality_code_by_name");
    for (size_t r = 0; r < posts.Size(); ++r) {
      PostPlace p;
      p.postCode = posts.Int(r, cCode, 10000, 99999);
      p.place = posts.Text(r, cPlace, true);
      p.district = posts.Int(r, cDistrict, 1, 999999);
      if (!districts_.count(p.district)) posts.Fail(r, "unknown district");
      // The municipality is optional in this source; 0 leaves the place for LinkPostPlaces to tie.
      p.municipality = posts.IntOr(r, cMun, 1, 0xFFFFFFFE, 0);
      if (p.municipality && !municipalities_.count(p.municipality))
        posts.Fail(r, "unknown municipality");
      places_.push_back(std::move(p));
    }
  }
}

void Builder::ReadNames() {
  CsvTable t(folder_, "names.csv");
  const size_t cKind = t.Column("kind"), cCode = t.Column("code"), cName = t.Column("name");
  for (size_t r = 0; r < t.Size(); ++r) {
    NameRow n;
    n.kind = KindOf(t, r, t.Cell(r, cKind));
    n.code = t.Int(r, cCode, 1, 0xFFFFFFFE);
    n.text = t.Text(r, cName, true);
    const auto v = t.Validity(r);
    n.period = {v.first, v.second};
    // Each row is compared with those read before it, so every pair is tested once. The code
    // itself is not looked up yet: it may be known from validity.csv alone, which is read later,
    // so Write makes that check.
    for (const NameRow& o : names_)
      if (o.kind == n.kind && o.code == n.code && Overlaps(o.period, n.period))
        t.Fail(r, "overlaps another name of the same code");
    names_.push_back(std::move(n));
  }
}

void Builder::ReadValidity() {
  CsvTable t(folder_, "validity.csv");
  const size_t cKind = t.Column("kind"), cCode = t.Column("code"), cParent = t.Column("parent_code");
  for (size_t r = 0; r < t.Size(); ++r) {
    const int kind = KindOf(t, r, t.Cell(r, cKind));
    const std::int64_t code = t.Int(r, cCode, 1, 0xFFFFFFFE);
    const auto v = t.Validity(r);
    // 0 marks an empty parent_code, which is replaced below by the register's parent. That works
    // for codes in the register; a row for any other code has to name its parent.
    Membership m{t.IntOr(r, cParent, 1, 0xFFFFFFFE, 0), {v.first, v.second}};
    std::vector<Membership>* list = nullptr;
    if (kind == kNameMunicipality) {
      if (!m.parent) {
        if (!municipalities_.count(code)) t.Fail(r, "parent_code needed for a code not in the register");
        m.parent = municipalities_[code].first;
      }
      if (!districts_.count(m.parent)) t.Fail(r, "unknown district");
      if (!municipalities_.count(code)) extraMunicipalities_.insert(code);
      list = &municipalityValidity_[code];
    } else if (kind == kNameArea) {
      if (!m.parent) {
        if (!areas_.count(code)) t.Fail(r, "parent_code needed for a code not in the register");
        m.parent = areas_[code].municipality;
      }
      // A parent missing from the register is accepted if it already has a validity row. In
      // validity.csv, a municipality known from that file alone must therefore stand above the
      // rows of its areas.
      if (!municipalities_.count(m.parent) && !municipalityValidity_.count(m.parent))
        t.Fail(r, "unknown municipality");
      if (!areas_.count(code)) extraAreas_.insert(code);
      list = &areaValidity_[code];
    } else {
      // Fail throws, so `list` is set whenever the loop below is reached. The pointer stays good
      // because references into a std::map survive later insertions.
      t.Fail(r, "only municipalities and cadastral areas have validity rows");
    }
    for (const Membership& o : *list)
      if (Overlaps(o.period, m.period)) t.Fail(r, "overlaps another period of the same code");
    list->push_back(m);
  }
  // A code known only from validity.csv needs a name from names.csv.
  for (std::int64_t code : extraMunicipalities_) {
    // One row in names.csv is enough, whatever its period. Days that row does not cover stay
    // without a name, as there is no register name to fill them.
    const bool named = std::any_of(names_.begin(), names_.end(), [&](const NameRow& n) {
      return n.kind == kNameMunicipality && n.code == code;
    });
    if (!named) throw BuildError("validity.csv: municipality " + std::to_string(code) + " has no name in names.csv");
  }
  for (std::int64_t code : extraAreas_) {
    const bool named = std::any_of(names_.begin(), names_.end(), [&](const NameRow& n) {
      return n.kind == kNameArea && n.code == code;
    });
    if (!named) throw BuildError("validity.csv: cadastral area " + std::to_string(code) + " has no name in names.csv");
  }
}

void Builder::ReadParts() {
  CsvTable t(folder_, "municipality_parts.csv");
  const size_t cCode = t.Column("part_code"), cName = t.Column("part_name"),
               cPost = t.Column("post_code"), cMun = t.Column("municipality_code");
  for (size_t r = 0; r < t.Size(); ++r) {
    const std::int64_t code = t.Int(r, cCode, 1, 999999);
    const std::string& name = t.Text(r, cName, true);
    const std::int64_t post = t.Int(r, cPost, 10000, 99999);
    const std::int64_t mun = t.Int(r, cMun, 1, 0xFFFFFFFE);
    CheckMunicipality(t, r, mun);
    // emplace leaves an existing entry alone and reports `added` as false, so the first row of a
    // part sets its name and municipality and later rows are compared with it.
    const auto [it, added] = parts_.emplace(code, Part{name, mun});
    // One part is one row per post code: every row names it alike.
    if (!added && (it->second.name != name || it->second.municipality != mun))
      t.Fail(r, "part " + std::to_string(code) + " has another name or municipality");
    // The name is folded exactly as LinkPostPlaces folds the place names it looks up here; the two
    // must stay the same or no place would be found through its part. A set is kept because parts
    // of several municipalities can share a name and post code.
    partsByPost_[{post, FoldCp1250Text(Utf8ToCp1250(name))}].insert(mun);
  }
}

namespace {

std::string Trimmed(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The name without a trailing part number or note: "chrudim iv",
// "petrkov 3.díl", "havířov (město)" give "chrudim", "petrkov", "havířov".
// Folded code page 1250 text.
std::string WithoutPartNumber(std::string s) {
  // Each pass removes one ending and starts again, so stacked endings go too. For "petrkov 3. díl"
  // the first pass drops "díl", the second reduces "3." to "3" and drops it, and "petrkov" is left
  // with no blank to split at.
  for (;;) {
    s = Trimmed(s);
    if (!s.empty() && s.back() == ')') {
      const size_t open = s.rfind('(');
      // A name that consists of a bracketed note alone is kept, since removing the note would
      // leave nothing.
      if (open == std::string::npos || open == 0) return s;
      s.erase(open);
      continue;
    }
    const size_t space = s.rfind(' ');
    // A single word is returned unchanged, even if it looks like a number, so a name that is not
    // blank never becomes empty.
    if (space == std::string::npos) return s;
    std::string last = s.substr(space + 1);
    const std::string dil = "d\xEDl";  // "díl" folded
    if (last == dil || last == "dil") {
      s.erase(space);
      continue;
    }
    // Handles the number and the word written together: "3.díl" becomes "3." here and "3" once the
    // dots are taken off below.
    if (last.size() > dil.size() && last.compare(last.size() - dil.size(), dil.size(), dil) == 0)
      last.erase(last.size() - dil.size());
    while (!last.empty() && last.back() == '.') last.pop_back();
    const bool digits = !last.empty() && last.find_first_not_of("0123456789") == std::string::npos;
    // Folded text is lower case, so lower-case letters suffice. Any last word made up of these
    // four letters counts as a Roman number.
    const bool roman = !last.empty() && last.find_first_not_of("ivxl") == std::string::npos;
    if (!digits && !roman) return s;
    s.erase(space);
  }
}

// The names a place may stand for, most likely first: the whole name, then
// each part between hyphens ("rochlice-liberec vi", "pardubice-staré
// město"), each also without its part number.
std::vector<std::string> PlaceNameCandidates(const std::string& fold) {
  std::vector<std::string> out;
  auto add = [&out](const std::string& name) {
    // Drops empty names and repeats while keeping the order, which LinkPostPlaces treats as the
    // order of preference.
    if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  };
  std::vector<std::string> parts{fold};
  // Without a hyphen the loop does not run, as the only part would be the whole name again. For
  // "rochlice-liberec vi" the result is "rochlice-liberec vi", "rochlice-liberec", "rochlice",
  // "liberec vi", "liberec". The last part sets e to the size, so b passes it and the loop ends.
  for (size_t b = 0, e; fold.find('-') != std::string::npos && b <= fold.size(); b = e + 1) {
    e = fold.find('-', b);
    if (e == std::string::npos) e = fold.size();
    parts.push_back(Trimmed(fold.substr(b, e - b)));
  }
  for (const std::string& p : parts) {
    add(Trimmed(p));
    add(WithoutPartNumber(p));
  }
  return out;
}

}  // namespace

// Ties each post-code place to a municipality and, where the name allows, to
// a cadastral area: the register's name match first, then an area of that
// name in the district, then the part after the last hyphen ("Praha
// 10-Malešice") as an area or municipality name, then the name, its parts
// between hyphens and these without a part number ("Chrudim IV",
// "Pardubice-Staré Město", "Petrkov 3.díl") as an area or municipality name
// or as the beginning of one area's name in the district ("Hostovice" for
// "Hostovice u Pardubic"), then the only municipality of the district.
void Builder::LinkPostPlaces() {
  // The indexes are keyed by district and folded register name, so a place is matched within its
  // own district. Their lists may hold several codes for one name; the steps below take a match
  // when the list has a single code and otherwise go on to the next step.
  std::map<std::pair<std::int64_t, std::string>, std::vector<std::int64_t>> areasByName;
  std::map<std::pair<std::int64_t, std::string>, std::vector<std::int64_t>> munsByName;
  std::map<std::int64_t, std::vector<std::int64_t>> munsOfDistrict;
  for (const auto& [code, m] : municipalities_) {
    munsByName[{m.first, FoldCp1250Text(Utf8ToCp1250(m.second))}].push_back(code);
    munsOfDistrict[m.first].push_back(code);
  }
  for (const auto& [code, a] : areas_)
    areasByName[{municipalities_[a.municipality].first, FoldCp1250Text(Utf8ToCp1250(a.name))}]
        .push_back(code);

  // The area of a municipality that bears the name, if one does.
  auto areaNamed = [&](std::int64_t municipality, const std::string& fold) -> std::int64_t {
    // Searches in the municipality's own district, and returns 0 when no area of that name belongs
    // to the municipality, even if a neighbour has one.
    const auto hits = areasByName.find({municipalities_[municipality].first, fold});
    if (hits != areasByName.end())
      for (std::int64_t a : hits->second)
        if (areas_[a].municipality == municipality) return a;
    return 0;
  };
  for (PostPlace& p : places_) {
    const std::string fold = FoldCp1250Text(Utf8ToCp1250(p.place));
    // The register's parts tie a post code and a name to their municipality
    // by its code; of several, the one in the place's district.
    const auto byPart = partsByPost_.find({p.postCode, fold});
    if (byPart != partsByPost_.end()) {
      // A single municipality is taken even if it lies in another district than the source says.
      // Among several, the one in the place's district is taken; if two of them lie there, tie
      // goes back to 0 and the names decide.
      std::int64_t tie = byPart->second.size() == 1 ? *byPart->second.begin() : 0;
      if (!tie)
        for (std::int64_t m : byPart->second)
          if (municipalities_.count(m) && municipalities_[m].first == p.district) {
            if (tie) {
              tie = 0;
              break;
            }
            tie = m;
          }
      // The part may belong to a municipality known from validity.csv alone, which has no entry in
      // municipalities_ to take a district from. Such a place goes on to the name steps.
      if (tie && municipalities_.count(tie)) {
        p.municipality = tie;
        // The municipality's district replaces the one in the source, so that the written row has
        // both from the same place in the register.
        p.district = municipalities_[tie].first;
        p.area = areaNamed(tie, fold);
        continue;
      }
    }
    const auto areaHits = areasByName.find({p.district, fold});
    // A municipality given by the source is final: only an area of the same name within it is
    // looked for, and without one the area stays 0.
    if (p.municipality) {
      if (areaHits != areasByName.end())
        for (std::int64_t a : areaHits->second)
          if (areas_[a].municipality == p.municipality) p.area = a;
      continue;
    }
    if (areaHits != areasByName.end() && areaHits->second.size() == 1) {
      p.area = areaHits->second.front();
      p.municipality = areas_[p.area].municipality;
      continue;
    }
    // For "praha 10-malešice" the tail is "malešice". The part after the last hyphen is tried here
    // before the list of candidates, in which the parts stand from left to right.
    std::string tail = fold;
    const size_t dash = tail.rfind('-');
    if (dash != std::string::npos) {
      tail = tail.substr(dash + 1);
      while (!tail.empty() && tail.front() == ' ') tail.erase(0, 1);
      const auto tailAreas = areasByName.find({p.district, tail});
      if (tailAreas != areasByName.end() && tailAreas->second.size() == 1) {
        p.area = tailAreas->second.front();
        p.municipality = areas_[p.area].municipality;
        continue;
      }
      const auto tailMuns = munsByName.find({p.district, tail});
      if (tailMuns != munsByName.end() && tailMuns->second.size() == 1) {
        p.municipality = tailMuns->second.front();
        continue;
      }
    }
    const std::vector<std::string> candidates = PlaceNameCandidates(fold);
    bool tied = false;
    // The first candidate with a single match wins. For each one areas come before municipalities,
    // because an area gives its municipality as well, while a match on a municipality leaves the
    // area at 0.
    for (const std::string& name : candidates) {
      const auto a = areasByName.find({p.district, name});
      if (a != areasByName.end() && a->second.size() == 1) {
        p.area = a->second.front();
        p.municipality = areas_[p.area].municipality;
        tied = true;
        break;
      }
      const auto m = munsByName.find({p.district, name});
      if (m != munsByName.end() && m->second.size() == 1) {
        p.municipality = m->second.front();
        tied = true;
        break;
      }
    }
    for (size_t i = 0; !tied && i < candidates.size(); ++i) {
      // The one area of the district whose name begins with the name and a space.
      const std::string prefix = candidates[i] + ' ';
      std::int64_t found = 0;
      int hits = 0;
      // The map is sorted by district and then name, so names with this prefix stand next to each
      // other. lower_bound finds the first, and the loop stops at the first key that differs. The
      // blank at the end of the prefix keeps "hostovice" from matching a longer word that merely
      // starts with it.
      for (auto it = areasByName.lower_bound({p.district, prefix});
           it != areasByName.end() && it->first.first == p.district &&
           it->first.second.compare(0, prefix.size(), prefix) == 0;
           ++it) {
        // Counts areas, not names, so two areas sharing one matching name make the place ambiguous
        // just as two different names do.
        hits += static_cast<int>(it->second.size());
        found = it->second.front();
      }
      if (hits == 1) {
        p.area = found;
        p.municipality = areas_[found].municipality;
        tied = true;
      }
    }
    if (tied) continue;
    // A district without municipalities gets an empty list here, and the place stays untied with
    // municipality 0.
    const auto& inDistrict = munsOfDistrict[p.district];
    if (inDistrict.size() == 1) p.municipality = inDistrict.front();
  }
}

// --- Writing ------------------------------------------------------------------------

// The library's message and, where an operation of the system failed under
// it, the system's cause ("File too large", "No space left on device"): the
// library keeps it for a failed statement, the database file for a failed
// write of a transaction's end.
[[noreturn]] void DatabaseFault(sqlite3* db, const std::string& message) {
  std::string text = "database: " + message;
  // Asked for before any other library call on this connection, which could replace the kept
  // cause. With no connection, or no cause from either source, the library's message stands alone.
  int cause = db ? Sqlite().sqlite3_system_errno(db) : 0;
  if (!cause && db) Sqlite().sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &cause);
  if (cause) text += std::string(" (") + std::strerror(cause) + ")";
  throw DatabaseError(text);
}

void Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (Sqlite().sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The message belongs to the caller and has to be released with the library's own function. It
    // is copied first because DatabaseFault throws and nothing after it would run.
    const std::string text = message ? message : "unknown error";
    Sqlite().sqlite3_free(message);
    DatabaseFault(db, text);
  }
}

// One prepared insert used for many rows: bind the values, then Run. A statement that cannot be
// prepared raises at once, so an Inserter that exists is ready to use. It must be destroyed before
// the connection is closed, which the scopes in Write see to.
class Inserter {
 public:
  Inserter(sqlite3* db, const char* sql) : db_(db), stmt_(db, sql) {
    if (!stmt_.Ok()) DatabaseFault(db, Sqlite().sqlite3_errmsg(db));
  }
  SqlStatement& operator*() { return stmt_; }
  SqlStatement* operator->() { return &stmt_; }
  void Run() {
    // An insert yields no rows, so SQLITE_DONE is its one good result. The reset makes the
    // statement ready for the next row and ends its hold on the database.
    if (stmt_.Step() != SQLITE_DONE) DatabaseFault(db_, Sqlite().sqlite3_errmsg(db_));
    stmt_.Reset();
  }

 private:
  sqlite3* db_;
  SqlStatement stmt_;
};

// Tables with valid_from and valid_until may have several rows per code, one for each period, so
// their code columns are indexed but not unique. `fold` is the text to search by and `rank` the
// integer to sort by; both are computed in Write. The inserts below name these columns and must be
// changed along with them.
const char* const kSchema = R"SQL(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE region(id INTEGER PRIMARY KEY, number INTEGER NOT NULL UNIQUE);
CREATE TABLE district(id INTEGER PRIMARY KEY, region_id INTEGER NOT NULL, number INTEGER NOT NULL);
CREATE INDEX district_region ON district(region_id, number);
CREATE TABLE municipality(code INTEGER NOT NULL, district_id INTEGER NOT NULL,
  valid_from INTEGER NOT NULL, valid_until INTEGER NOT NULL);
CREATE INDEX municipality_code ON municipality(code, valid_from);
CREATE INDEX municipality_district ON municipality(district_id);
CREATE TABLE area(code INTEGER NOT NULL, municipality INTEGER NOT NULL, workplace INTEGER NOT NULL,
  post_code INTEGER NOT NULL, valid_from INTEGER NOT NULL, valid_until INTEGER NOT NULL);
CREATE INDEX area_code ON area(code, valid_from);
CREATE INDEX area_municipality ON area(municipality);
CREATE TABLE name(kind INTEGER NOT NULL, code INTEGER NOT NULL, text TEXT NOT NULL, fold TEXT NOT NULL,
  rank INTEGER NOT NULL, valid_from INTEGER NOT NULL, valid_until INTEGER NOT NULL);
CREATE INDEX name_code ON name(kind, code, valid_from);
CREATE INDEX name_fold ON name(kind, fold);
CREATE TABLE status(municipality INTEGER NOT NULL, status INTEGER NOT NULL,
  valid_from INTEGER NOT NULL, valid_until INTEGER NOT NULL);
CREATE INDEX status_municipality ON status(municipality, valid_from);
CREATE TABLE status_text(status INTEGER PRIMARY KEY, text TEXT NOT NULL);
CREATE TABLE price_class(municipality INTEGER NOT NULL, class INTEGER NOT NULL,
  valid_from INTEGER NOT NULL, valid_until INTEGER NOT NULL);
CREATE INDEX price_class_municipality ON price_class(municipality, valid_from);
CREATE TABLE position_text(class INTEGER NOT NULL, decree_from INTEGER NOT NULL,
  decree_to INTEGER NOT NULL, text TEXT NOT NULL);
CREATE INDEX position_text_class ON position_text(class);
CREATE TABLE population(municipality INTEGER NOT NULL, population INTEGER NOT NULL,
  working_age INTEGER NOT NULL, valid_from INTEGER NOT NULL, valid_until INTEGER NOT NULL);
CREATE INDEX population_municipality ON population(municipality, valid_from);
CREATE TABLE municipality_facts(municipality INTEGER NOT NULL, area_ha INTEGER NOT NULL,
  amenities INTEGER NOT NULL, valid_from INTEGER NOT NULL, valid_until INTEGER NOT NULL);
CREATE INDEX municipality_facts_municipality ON municipality_facts(municipality, valid_from);
CREATE TABLE area_facts(area INTEGER NOT NULL, agricultural_position TEXT NOT NULL,
  agricultural_price REAL NOT NULL, satellite INTEGER NOT NULL,
  valid_from INTEGER NOT NULL, valid_until INTEGER NOT NULL);
CREATE INDEX area_facts_area ON area_facts(area, valid_from);
CREATE TABLE price_map(municipality INTEGER NOT NULL, name TEXT NOT NULL, decree TEXT NOT NULL,
  bulletin TEXT NOT NULL, valid_from INTEGER NOT NULL, valid_until INTEGER NOT NULL);
CREATE INDEX price_map_municipality ON price_map(municipality, valid_from);
CREATE TABLE workplace(code INTEGER PRIMARY KEY, name TEXT NOT NULL, address TEXT NOT NULL,
  phone TEXT NOT NULL, fax TEXT NOT NULL, email TEXT NOT NULL);
CREATE TABLE post_place(id INTEGER PRIMARY KEY, post_code INTEGER NOT NULL, place TEXT NOT NULL,
  fold TEXT NOT NULL, rank INTEGER NOT NULL, district_id INTEGER NOT NULL,
  municipality INTEGER NOT NULL, area INTEGER NOT NULL);
CREATE INDEX post_place_code ON post_place(post_code);
CREATE INDEX post_place_fold ON post_place(fold);
CREATE INDEX post_place_municipality ON post_place(municipality);
CREATE TABLE part(code INTEGER PRIMARY KEY, municipality INTEGER NOT NULL, name TEXT NOT NULL,
  rank INTEGER NOT NULL);
CREATE INDEX part_municipality ON part(municipality, rank);
)SQL";

// Splits [begin, open end) around the given periods: the register's value
// holds wherever no override does.
std::vector<Period> Complement(std::vector<Period> overrides) {
  // With the one override [100, 200) the result is [1, 100) and [200, 72051); with none it is the
  // whole range. The sort is needed because `at` moves forward only, while rows come in the order
  // of the file.
  std::sort(overrides.begin(), overrides.end(),
            [](const Period& a, const Period& b) { return a.from < b.from; });
  std::vector<Period> out;
  std::uint32_t at = kBegin;
  for (const Period& p : overrides) {
    // A period starting where the previous one ended, or on the first day, leaves no gap and adds
    // no empty period.
    if (p.from > at) out.push_back({at, p.from});
    at = std::max(at, p.until);
  }
  if (at < kLexikonOpenEnd) out.push_back({at, kLexikonOpenEnd});
  return out;
}

// A dated fact table of per-municipality or per-area rows: reads it, checks
// codes and overlaps, and inserts its rows.
template <typename Fill>
void DatedTable(const std::string& folder, const std::string& file, const char* codeColumn,
                const Builder* builder, Inserter& ins, Fill fill,
                void (Builder::*check)(const CsvTable&, size_t, std::int64_t) const) {
  // The caller's statement has to follow a fixed numbering: ?1 is the code, ?10 and ?11 are the
  // period, and `fill` binds the numbers between for the table's own columns. SQLite allows unused
  // numbers in a statement, so tables with one column of their own and with three can share this
  // routine.
  CsvTable t(folder, file);
  const size_t cCode = t.Column(codeColumn);
  std::map<std::int64_t, std::vector<Period>> seen;
  for (size_t r = 0; r < t.Size(); ++r) {
    const std::int64_t code = t.Int(r, cCode, 1, 0xFFFFFFFE);
    (builder->*check)(t, r, code);
    const auto v = t.Validity(r);
    const Period p{v.first, v.second};
    // Two rows valid on the same day would leave it open which one applies, so they are refused.
    // Gaps are allowed; no row is made up for them.
    for (const Period& o : seen[code])
      if (Overlaps(o, p)) t.Fail(r, "overlaps another row of the same code");
    seen[code].push_back(p);
    ins->Reset();
    ins->Bind(1, code);
    fill(t, r, *ins);
    ins->Bind(10, p.from);
    ins->Bind(11, p.until);
    ins.Run();
  }
}

void Builder::Write(sqlite3* db) {
  // The two settings come before BEGIN because SQLite does not change them inside a transaction.
  // Without a journal a failed build cannot be rolled back, which is acceptable since the file is
  // a temporary one that gets deleted. Without syncing, the flush is left to PutOnDisk. One
  // transaction for the whole build spares a commit per row.
  Exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;");
  Exec(db, kSchema);

  // Ranks: the Czech order of every distinct name.
  std::set<std::string> texts;
  // Each text later passed to rank.at must be collected here, or the look-up throws. A new source
  // of names needs a line in this group.
  for (const auto& [id, r] : regions_) texts.insert(r.second);
  for (const auto& [id, d] : districts_) texts.insert(std::get<2>(d));
  for (const auto& [code, m] : municipalities_) texts.insert(m.second);
  for (const auto& [code, a] : areas_) texts.insert(a.name);
  for (const NameRow& n : names_) texts.insert(n.text);
  for (const PostPlace& p : places_) texts.insert(p.place);
  for (const auto& [code, part] : parts_) texts.insert(part.name);
  // CompareCzech is given code page 1250 text, while the database and the rank map use UTF-8, so
  // both forms travel together and each name is converted once, not at every comparison.
  std::vector<std::pair<std::string, std::string>> ordered;   // cp1250, utf8
  ordered.reserve(texts.size());
  for (const std::string& t : texts) ordered.push_back({Utf8ToCp1250(t), t});
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    return CompareCzech(a.first, b.first) < 0;
  });
  std::unordered_map<std::string, std::int64_t> rank;
  // Ranks start at 1 and are distinct, also for names that CompareCzech holds equal. Sorting by
  // this integer gives the Czech order without a collation of its own in the database.
  for (size_t i = 0; i < ordered.size(); ++i) rank[ordered[i].second] = static_cast<std::int64_t>(i + 1);
  // Folding works on code page 1250, hence the way there and back to the UTF-8 the database
  // stores.
  auto fold = [](const std::string& utf8) { return Cp1250ToUtf8(FoldCp1250Text(Utf8ToCp1250(utf8))); };

  {
    Inserter ins(db, "INSERT INTO meta(key, value) VALUES(?1, ?2)");
    const std::pair<const char*, std::string> meta[] = {
        {"format", std::to_string(kLexikonFormat)},
        // Literals are code page 1250 bytes; the database holds UTF-8.
        {"source", Cp1250ToUtf8("Zdroj: ČÚZK (RÚIAN, stav k lednu 2019), ČSÚ; "
                                "části obcí: ČÚZK (RÚIAN); "
                                "PSČ: GeoNames (www.geonames.org), CC BY")},
    };
    for (const auto& [k, v] : meta) {
      ins->BindText(1, k);
      ins->BindText(2, v);
      ins.Run();
    }
  }

  Inserter insName(db, "INSERT INTO name(kind, code, text, fold, rank, valid_from, valid_until) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  auto addName = [&](int kind, std::int64_t code, const std::string& text, Period p) {
    insName->Bind(1, kind);
    insName->Bind(2, code);
    insName->BindText(3, text);
    insName->BindText(4, fold(text));
    insName->Bind(5, rank.at(text));
    insName->Bind(6, p.from);
    insName->Bind(7, p.until);
    insName.Run();
  };
  // Every code's names: the names.csv periods, and the register's name in
  // the rest of time (codes known only from validity.csv have no register name).
  auto addNames = [&](int kind, std::int64_t code, const std::string* registerName) {
    // For a register name and one override [100, 200) this writes three rows: the override, then
    // the register's name for [1, 100) and for [200, 72051). Together they cover the whole range
    // once, so a date finds exactly one name.
    std::vector<Period> overrides;
    for (const NameRow& n : names_)
      if (n.kind == kind && n.code == code) {
        addName(kind, code, n.text, n.period);
        overrides.push_back(n.period);
      }
    if (registerName)
      for (const Period& p : Complement(overrides)) addName(kind, code, *registerName, p);
  };
  // addNames goes by the codes it is given, so a names.csv row with a mistyped code would be
  // dropped without a word. This check turns it into an error.
  for (const NameRow& n : names_) {
    const bool known = (n.kind == kNameRegion && regions_.count(n.code)) ||
                       (n.kind == kNameDistrict && districts_.count(n.code)) ||
                       (n.kind == kNameMunicipality &&
                        (municipalities_.count(n.code) || extraMunicipalities_.count(n.code))) ||
                       (n.kind == kNameArea && (areas_.count(n.code) || extraAreas_.count(n.code)));
    if (!known) throw BuildError("names.csv: unknown code " + std::to_string(n.code));
  }

  {
    Inserter ins(db, "INSERT INTO region(id, number) VALUES(?1, ?2)");
    for (const auto& [id, r] : regions_) {
      ins->Bind(1, id);
      ins->Bind(2, r.first);
      ins.Run();
      addNames(kNameRegion, id, &r.second);
    }
  }
  {
    Inserter ins(db, "INSERT INTO district(id, region_id, number) VALUES(?1, ?2, ?3)");
    for (const auto& [id, d] : districts_) {
      ins->Bind(1, id);
      ins->Bind(2, std::get<0>(d));
      ins->Bind(3, std::get<1>(d));
      ins.Run();
      addNames(kNameDistrict, id, &std::get<2>(d));
    }
  }
  {
    Inserter ins(db, "INSERT INTO municipality(code, district_id, valid_from, valid_until) "
                     "VALUES(?1, ?2, ?3, ?4)");
    std::set<std::int64_t> codes;
    for (const auto& [code, m] : municipalities_) codes.insert(code);
    // Merges the municipalities known from validity.csv alone into the register's, in order of
    // code and without repeats.
    codes.insert(extraMunicipalities_.begin(), extraMunicipalities_.end());
    for (std::int64_t code : codes) {
      std::vector<Membership> rows;
      const auto v = municipalityValidity_.find(code);
      // Rows of validity.csv replace the default of "always valid" entirely; they are not added to
      // it. A code without such rows is always one of the register, because the extra codes come
      // from validity rows, so the look-up in the other branch finds an entry.
      if (v != municipalityValidity_.end()) rows = v->second;
      else rows.push_back({municipalities_[code].first, {kBegin, kLexikonOpenEnd}});
      for (const Membership& m : rows) {
        ins->Bind(1, code);
        ins->Bind(2, m.parent);
        ins->Bind(3, m.period.from);
        ins->Bind(4, m.period.until);
        ins.Run();
      }
      const auto reg = municipalities_.find(code);
      // A null name tells addNames that there is no register name to fill the gaps with.
      addNames(kNameMunicipality, code, reg != municipalities_.end() ? &reg->second.second : nullptr);
    }
  }

  // Post codes of areas: the lowest of the places named as the area and tied
  // to it (the post code a look-up of the area's name finds), else of any
  // place tied to it, else of the municipality's places named as the
  // municipality, else of any of its places.
  std::map<std::int64_t, std::int64_t> areaNamedPost, areaPost, munNamedPost, munPost;
  auto keepLowest = [](std::map<std::int64_t, std::int64_t>& m, std::int64_t key, std::int64_t v) {
    auto it = m.find(key);
    // Taking the lowest makes the result independent of the order of rows in the source.
    if (it == m.end() || v < it->second) m[key] = v;
  };
  for (const PostPlace& p : places_) {
    if (p.area) keepLowest(areaPost, p.area, p.postCode);
    if (p.area) {
      const auto a = areas_.find(p.area);
      // Compares the names as written, not folded, so a place that differs in case alone counts as
      // an ordinary place of the area.
      if (a != areas_.end() && a->second.name == p.place) keepLowest(areaNamedPost, p.area, p.postCode);
    }
    if (p.municipality) {
      keepLowest(munPost, p.municipality, p.postCode);
      const auto m = municipalities_.find(p.municipality);
      if (m != municipalities_.end() && m->second.second == p.place)
        keepLowest(munNamedPost, p.municipality, p.postCode);
    }
  }
  {
    Inserter ins(db, "INSERT INTO area(code, municipality, workplace, post_code, valid_from, valid_until) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    std::set<std::int64_t> codes;
    for (const auto& [code, a] : areas_) codes.insert(code);
    codes.insert(extraAreas_.begin(), extraAreas_.end());
    for (std::int64_t code : codes) {
      const auto reg = areas_.find(code);
      std::vector<Membership> rows;
      const auto v = areaValidity_.find(code);
      if (v != areaValidity_.end()) rows = v->second;
      else rows.push_back({reg->second.municipality, {kBegin, kLexikonOpenEnd}});
      for (const Membership& m : rows) {
        // Chosen anew for each period, because the fallback depends on the municipality the area
        // belonged to then. An area with places 53009 of another name and 53012 of its own name
        // gets 53012: the name counts before the lower number. 0 is stored when neither the area
        // nor that municipality has a place.
        std::int64_t post = 0;
        if (areaNamedPost.count(code)) post = areaNamedPost[code];
        else if (areaPost.count(code)) post = areaPost[code];
        else if (munNamedPost.count(m.parent)) post = munNamedPost[m.parent];
        else if (munPost.count(m.parent)) post = munPost[m.parent];
        ins->Bind(1, code);
        ins->Bind(2, m.parent);
        // Areas known from validity.csv alone have no register entry and so no workplace; 0 stands
        // for that. In the default branch above, `reg` is always a real entry.
        ins->Bind(3, reg != areas_.end() ? reg->second.workplace : 0);
        ins->Bind(4, post);
        ins->Bind(5, m.period.from);
        ins->Bind(6, m.period.until);
        ins.Run();
      }
      addNames(kNameArea, code, reg != areas_.end() ? &reg->second.name : nullptr);
    }
  }
  {
    Inserter ins(db, "INSERT INTO post_place(id, post_code, place, fold, rank, district_id, municipality, area) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    std::int64_t id = 0;
    for (const PostPlace& p : places_) {
      // Ids count from 1 in the order of post_codes.csv, so they identify a place within one built
      // database and shift when rows are inserted in the source.
      ins->Bind(1, ++id);
      ins->Bind(2, p.postCode);
      ins->BindText(3, p.place);
      ins->BindText(4, fold(p.place));
      ins->Bind(5, rank.at(p.place));
      ins->Bind(6, p.district);
      ins->Bind(7, p.municipality);
      ins->Bind(8, p.area);
      ins.Run();
    }
  }

  {
    Inserter ins(db, "INSERT INTO part(code, municipality, name, rank) VALUES(?1, ?2, ?3, ?4)");
    for (const auto& [code, part] : parts_) {
      ins->Bind(1, code);
      ins->Bind(2, part.municipality);
      ins->BindText(3, part.name);
      ins->Bind(4, rank.at(part.name));
      ins.Run();
    }
  }

  // The program's own tables.
  const auto checkMun = &Builder::CheckMunicipality;
  // The two checks are private members. Their addresses can be taken here, inside a member
  // function, and DatedTable can then call them although it is not part of the class.
  const auto checkArea = &Builder::CheckArea;
  {
    Inserter ins(db, "INSERT INTO status(municipality, status, valid_from, valid_until) "
                     "VALUES(?1, ?2, ?10, ?11)");
    DatedTable(folder_, "statuses.csv", "municipality_code", this, ins,
               [](const CsvTable& t, size_t r, SqlStatement& s) {
                 s.Bind(2, t.Int(r, t.Column("status"), 0, 127));
               }, checkMun);
  }
  {
    CsvTable t(folder_, "status_texts.csv");
    Inserter ins(db, "INSERT INTO status_text(status, text) VALUES(?1, ?2)");
    std::set<std::int64_t> seen;
    for (size_t r = 0; r < t.Size(); ++r) {
      const std::int64_t status = t.Int(r, t.Column("status"), 0, 127);
      // status is the table's primary key; testing here reports the offending line instead of a
      // failed insert.
      if (!seen.insert(status).second) t.Fail(r, "duplicate status");
      ins->Bind(1, status);
      ins->BindText(2, t.Text(r, t.Column("text"), true));
      ins.Run();
    }
  }
  {
    Inserter ins(db, "INSERT INTO price_class(municipality, class, valid_from, valid_until) "
                     "VALUES(?1, ?2, ?10, ?11)");
    DatedTable(folder_, "price_classes.csv", "municipality_code", this, ins,
               [](const CsvTable& t, size_t r, SqlStatement& s) {
                 s.Bind(2, t.Int(r, t.Column("price_class"), 0, 127));
               }, checkMun);
  }
  {
    CsvTable t(folder_, "building_land_positions.csv");
    Inserter ins(db, "INSERT INTO position_text(class, decree_from, decree_to, text) VALUES(?1, ?2, ?3, ?4)");
    for (size_t r = 0; r < t.Size(); ++r) {
      const std::int64_t from = t.Int(r, t.Column("decree_from"), 1, 255);
      const std::int64_t to = t.Int(r, t.Column("decree_to"), 1, 255);
      // Both ends are inclusive, so equal values give a row that applies to a single index.
      if (from > to) t.Fail(r, "decree_from after decree_to");
      ins->Bind(1, t.Int(r, t.Column("price_class"), 0, 127));
      ins->Bind(2, from);
      ins->Bind(3, to);
      ins->BindText(4, t.Text(r, t.Column("text"), true));
      ins.Run();
    }
  }
  {
    Inserter ins(db, "INSERT INTO population(municipality, population, working_age, valid_from, valid_until) "
                     "VALUES(?1, ?2, ?3, ?10, ?11)");
    DatedTable(folder_, "populations.csv", "municipality_code", this, ins,
               [](const CsvTable& t, size_t r, SqlStatement& s) {
                 // The population has to be written out, while an empty working_age becomes 0. A
                 // municipality of unknown population is left out of the file, so that a stored 0
                 // is not confused with "not known".
                 s.Bind(2, t.Int(r, t.Column("population"), 0, 0xFFFFFFFF));
                 s.Bind(3, t.IntOr(r, t.Column("working_age"), 0, 0xFFFFFFFF, 0));
               }, checkMun);
  }
  {
    Inserter ins(db, "INSERT INTO municipality_facts(municipality, area_ha, amenities, valid_from, valid_until) "
                     "VALUES(?1, ?2, ?3, ?10, ?11)");
    DatedTable(folder_, "municipality_facts.csv", "municipality_code", this, ins,
               [](const CsvTable& t, size_t r, SqlStatement& s) {
                 s.Bind(2, t.IntOr(r, t.Column("area_ha"), 0, 0xFFFFFFFF, 0));
                 // Up to 255, so the value fits in one byte; an empty cell gives 0.
                 s.Bind(3, t.IntOr(r, t.Column("amenities"), 0, 255, 0));
               }, checkMun);
  }
  {
    Inserter ins(db, "INSERT INTO area_facts(area, agricultural_position, agricultural_price, satellite, "
                     "valid_from, valid_until) VALUES(?1, ?2, ?3, ?4, ?10, ?11)");
    DatedTable(folder_, "cadastral_area_facts.csv", "cadastral_area_code", this, ins,
               [](const CsvTable& t, size_t r, SqlStatement& s) {
                 s.BindText(2, t.Text(r, t.Column("agricultural_position"), false));
                 // An empty price gives 0, as does an empty satellite cell below; the position
                 // text may be empty as well.
                 s.BindDouble(3, t.Real(r, t.Column("agricultural_price")));
                 s.Bind(4, t.IntOr(r, t.Column("satellite"), 0, 1, 0));
               }, checkArea);
  }
  {
    Inserter ins(db, "INSERT INTO price_map(municipality, name, decree, bulletin, valid_from, valid_until) "
                     "VALUES(?1, ?2, ?3, ?4, ?10, ?11)");
    DatedTable(folder_, "price_maps.csv", "municipality_code", this, ins,
               [](const CsvTable& t, size_t r, SqlStatement& s) {
                 // The map's name is required, while its decree and bulletin may be empty and are
                 // then stored as empty texts, as the columns allow no NULL.
                 s.BindText(2, t.Text(r, t.Column("name"), true));
                 s.BindText(3, t.Text(r, t.Column("decree"), false));
                 s.BindText(4, t.Text(r, t.Column("bulletin"), false));
               }, checkMun);
  }
  {
    CsvTable t(folder_, "cadastral_workplaces.csv");
    Inserter ins(db, "INSERT INTO workplace(code, name, address, phone, fax, email) "
                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    std::set<std::int64_t> seen;
    const char* const columns[] = {"name", "address", "phone", "fax", "email"};
    for (size_t r = 0; r < t.Size(); ++r) {
      const std::int64_t code = t.Int(r, t.Column("workplace_code"), 1, 999999);
      if (!seen.insert(code).second) t.Fail(r, "duplicate workplace");
      ins->Bind(1, code);
      // Column i goes to parameter 2 + i, so the order of `columns` has to match the insert
      // statement. The name is required, the other four may be empty.
      for (int i = 0; i < 5; ++i) ins->BindText(2 + i, t.Text(r, t.Column(columns[i]), i == 0));
      ins.Run();
    }
  }
  // ANALYZE runs after the commit and stores statistics about the indexes in the file, which
  // SQLite uses to choose between them when the database is queried.
  Exec(db, "COMMIT; ANALYZE;");
}

// Puts what was written to a file (or a folder's entries) on the disk. A
// disk that runs full, a quota or a failing device may report a lost write
// only here, when the data is put on the disk; the database library, left
// without its flushes while it builds, would not see it. A file system that
// cannot flush (EINVAL, ENOTSUP) has nothing to report.
void PutOnDisk(const std::string& path, bool folder, const std::string& named) {
  // A descriptor open for reading is enough for fsync. `named` is the path to show in messages, as
  // the caller flushes a temporary file or a folder while the user knows the database by its own
  // name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) throw BuildError(named + ": cannot be written: " + std::strerror(errno));
  // errno is saved at once because close may change it. The first cause is kept; a failure of
  // close counts only when fsync reported none, and an interrupted close is not taken as a lost
  // write.
  int cause = ::fsync(fd) == 0 ? 0 : errno;
  if (cause == EINVAL || cause == ENOTSUP) cause = 0;
  if (::close(fd) != 0 && !cause && errno != EINTR) cause = errno;
  if (cause) throw BuildError(named + ": cannot be written: " + std::strerror(cause));
}

}  // namespace

bool BuildLexikonDatabase(const std::string& sourceDir, const std::string& dbPath,
                          std::string& error) {
  // Beside the target, so both are in one folder and the rename can replace the old database in a
  // single step. Until then readers find the earlier database untouched.
  const std::string temp = dbPath + ".part";
  std::string folder = std::filesystem::path(dbPath).parent_path().string();
  // A path without a folder part, such as "Lexikon.db", refers to the current folder, which
  // PutOnDisk needs as a name it can open.
  if (folder.empty()) folder = ".";
  // Removes what an interrupted build may have left. Otherwise SQLite would open that file and the
  // schema would meet existing tables.
  std::remove(temp.c_str());
  sqlite3* db = nullptr;
  bool renamed = false;
  try {
    Builder builder(sourceDir);
    builder.Read();
    if (!Sqlite().loaded)
      throw BuildError(temp + ": the database library " + kSqliteLibraryName + " cannot be loaded");
    if (Sqlite().sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr) != SQLITE_OK)
      throw BuildError(temp + ": " + (db ? Sqlite().sqlite3_errmsg(db) : "cannot be created"));
    builder.Write(db);
    // VACUUM cannot run inside a transaction or beside running statements. By now Write has
    // committed and its inserters are gone, which the close below also depends on, since it
    // refuses while statements are left.
    Exec(db, "VACUUM;");
    if (Sqlite().sqlite3_close(db) != SQLITE_OK) throw BuildError(temp + ": cannot be closed");
    // Tells the handler below that the connection is already closed, so that it is not closed
    // twice.
    db = nullptr;
    // Whole on the disk before it takes the place of an earlier database, and
    // its place in the folder on the disk before the build counts as done.
    PutOnDisk(temp, false, dbPath);
    if (std::rename(temp.c_str(), dbPath.c_str()) != 0)
      throw BuildError(dbPath + ": cannot be written: " + std::strerror(errno));
    renamed = true;
    PutOnDisk(folder, true, dbPath);
  } catch (const std::exception& e) {
    // Closed before the file is deleted. This also covers an open that failed, where SQLite
    // usually hands back a connection that still has to be closed.
    if (db) Sqlite().sqlite3_close(db);
    std::remove(temp.c_str());
    // A database whose place in the folder may be lost is not left as if it
    // were sound.
    if (renamed) std::remove(dbPath.c_str());
    // A DatabaseError carries the library's text without a path, so the target's is put in front.
    // The other messages already name their file.
    error = dynamic_cast<const DatabaseError*>(&e) ? dbPath + ": " + e.what() : e.what();
    return false;
  }
  return true;
}

}  // namespace lexikon
