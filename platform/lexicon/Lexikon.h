// The town lexicon: Czech regions, districts, municipalities, cadastral areas,
// post codes and the facts the valuation needs about them, for a reference
// date.
//
// `ILexikon` is the raw interface: every operation returns a `LexResult`
// (LEX_OK or an error code) and hands its values back through out-parameters.
// `Lexikon` is its implementation over the SQLite database "Lexikon.db" in the
// program folder.  `TCOMILexikonT` is the reference-counted wrapper the
// program uses: its operations return the values directly and raise
// `ELexikonError` when the call fails.
//
// Texts are code page 1250.  Texts handed out in list records (`TStrCode`,
// `TObceList`) belong to the lexicon: they stay valid for the rest of the run,
// callers copy them and never free them.  Dates are whole-day serials (days
// since 30 December 1899); every answer refers to the date set with
// `put_Datum`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/vcl/System.h"

// --- Results ----------------------------------------------------------------

typedef std::int32_t LexResult;

constexpr LexResult LEX_OK = 0;
// The database file is missing or cannot be opened.
constexpr LexResult LEX_E_NOTFOUND = static_cast<LexResult>(0x80040001u);
// The file is not a town-lexicon database of this program, or it is damaged.
constexpr LexResult LEX_E_DAMAGED = static_cast<LexResult>(0x80040002u);
// A query of the database failed while reading.
constexpr LexResult LEX_E_DATABASE = static_cast<LexResult>(0x80040003u);
// An argument is out of range (a null out-parameter, a date outside 1..9999).
constexpr LexResult LEX_E_INVALIDARG = static_cast<LexResult>(0x80070057u);
// The wrapper holds no lexicon.
constexpr LexResult LEX_E_NOTBOUND = static_cast<LexResult>(0x80004003u);

// The Czech text of a result code.
AnsiString LexikonErrorText(LexResult code);

// The message the program shows when no lexicon can be created.
extern const char* const kLexikonNotFoundText;

// Date serial standing for "no end" in validity periods.
constexpr std::uint32_t kLexikonOpenEnd = 72051;

// --- Records ------------------------------------------------------------------

// One entry of a list: a name and its code.  A list ends with an entry whose
// Text is null.
struct TStrCode {
  const char* Text;
  std::uint32_t Code;
};

// One place found for a post code or a town name.  The list ends with a record
// whose CastObce is null.  Value identifies the place for `GetKodKUForObec`.
struct TObceList {
  const char* CastObce;   // the place: a part of a municipality or the municipality
  const char* Obec;       // the municipality ("" when the place is not tied to one)
  const char* Okres;      // the district
  std::uint32_t Value;
  const char* Kraj;       // the region
  std::uint32_t PSC;      // the post code, five digits
};

// One change date of a municipality.  Kind is a non-zero set of the
// LEX_CHANGE_* bits telling what changes on that day; the list ends with an
// entry of Kind 0.
struct TChangeDate {
  std::uint16_t Kind;
  std::uint32_t Date;
};

enum : std::uint16_t {
  LEX_CHANGE_EXISTENCE = 0x0001,   // the municipality or one of its areas begins or ends
  LEX_CHANGE_NAME = 0x0002,
  LEX_CHANGE_STATUS = 0x0004,
  LEX_CHANGE_PRICE_CLASS = 0x0008,
  LEX_CHANGE_POPULATION = 0x0010,
  LEX_CHANGE_FACTS = 0x0020,        // area, amenities, agricultural land
  LEX_CHANGE_PRICE_MAP = 0x0040,
};

// Bits of `get_Vybaveni`.
enum : std::uint8_t {
  LEX_VYBAVENI_POSTA = 0x01,
  LEX_VYBAVENI_SKOLA_1 = 0x02,       // first-stage school only
  LEX_VYBAVENI_ZAKLADNI_SKOLA = 0x04,
  LEX_VYBAVENI_ZDRAVOTNICTVI = 0x08,
  LEX_VYBAVENI_POLICIE = 0x10,
  LEX_VYBAVENI_KANALIZACE = 0x20,
  LEX_VYBAVENI_VODOVOD = 0x40,
  LEX_VYBAVENI_PLYN = 0x80,
};

// --- The raw interface -------------------------------------------------------------

// List operations: called with a null buffer they store in *count the number
// of entries the list needs, the closing entry included; called with a buffer
// they fill it and store the same number.  `capacity` is the number of entries
// the buffer holds, or -1 when the caller sized it by the first call; a list
// longer than a given capacity is cut so that its last stored entry is the
// closing one.
class ILexikon {
 public:
  virtual ~ILexikon() = default;

  virtual LexResult get_Datum(double* value) = 0;
  // 0 (or less than 1) means today; a fraction of a day is dropped.
  virtual LexResult put_Datum(double value) = 0;

  // Selects a municipality (its main cadastral area) or a cadastral area.
  // An unknown code, or one not valid at the date, is not an error of the
  // call: get_ValidData then answers 0 and get_ErrorMessage tells why.
  virtual LexResult SelectCode(std::uint32_t code) = 0;
  virtual LexResult get_ValidData(std::uint8_t* value) = 0;
  virtual LexResult get_ErrorMessage(AnsiString* value) = 0;

  // Getters of the selection; without a valid selection they give 0 or "".
  virtual LexResult get_NazevKraje(AnsiString* value) = 0;
  virtual LexResult get_NazevOkresu(AnsiString* value) = 0;
  virtual LexResult get_NazevObce(AnsiString* value) = 0;
  virtual LexResult get_NazevKU(AnsiString* value) = 0;
  virtual LexResult get_StatutText(AnsiString* value) = 0;
  virtual LexResult get_TextPrirazkyZP(AnsiString* value) = 0;
  virtual LexResult get_CMNazev(AnsiString* value) = 0;
  virtual LexResult get_CMVyhlaska(AnsiString* value) = 0;
  virtual LexResult get_CMVestnik(AnsiString* value) = 0;
  virtual LexResult get_KPNazev(AnsiString* value) = 0;
  virtual LexResult get_KPAdresa(AnsiString* value) = 0;
  virtual LexResult get_KPTelefon(AnsiString* value) = 0;
  virtual LexResult get_KPFax(AnsiString* value) = 0;
  virtual LexResult get_KPEmail(AnsiString* value) = 0;
  virtual LexResult get_KodObce(std::uint32_t* value) = 0;
  virtual LexResult get_KodKU(std::uint32_t* value) = 0;
  virtual LexResult get_PSC(std::uint32_t* value) = 0;
  virtual LexResult get_Vymera(std::uint32_t* value) = 0;
  virtual LexResult get_PocetObyvatel(std::uint32_t* value) = 0;
  virtual LexResult get_PocetPracujicich(std::uint32_t* value) = 0;
  // 1 when the lexicon holds a population of the selected municipality (the
  // figure valid at the date, else its earliest one), 0 when it holds none
  // and get_PocetObyvatel's 0 means "not known".  A lexicon without
  // population figures of its own answers 1.
  virtual LexResult get_MaPocetObyvatel(std::uint8_t* value) {
    if (!value) return LEX_E_INVALIDARG;
    *value = 1;
    return LEX_OK;
  }
  virtual LexResult get_CMPlatnostOd(std::uint32_t* value) = 0;
  virtual LexResult get_CMPlatnostDo(std::uint32_t* value) = 0;
  virtual LexResult get_KodKraje(std::uint8_t* value) = 0;
  virtual LexResult get_KodOkresu(std::uint8_t* value) = 0;
  virtual LexResult get_Statut(std::int8_t* value) = 0;
  virtual LexResult get_KodCenySP(std::int8_t* value) = 0;
  virtual LexResult get_IsSatelit(std::uint8_t* value) = 0;
  virtual LexResult get_Vybaveni(std::uint8_t* value) = 0;
  virtual LexResult get_PrumCenaZem(double* value) = 0;

  // Lists (see above).  Region and district are the two-digit region number
  // and the district's number within its region.
  virtual LexResult GetRegions(TStrCode* buffer, int capacity, int* count) = 0;
  virtual LexResult GetDistricts(std::uint8_t region, TStrCode* buffer, int capacity,
                                 int* count) = 0;
  virtual LexResult GetMunicipalities(std::uint8_t region, std::uint8_t district,
                                      TStrCode* buffer, int capacity, int* count) = 0;
  virtual LexResult GetCadastralAreas(std::uint32_t municipality, TStrCode* buffer,
                                      int capacity, int* count) = 0;
  virtual LexResult GetDistrictCadastralAreas(std::uint8_t region, std::uint8_t district,
                                              TStrCode* buffer, int capacity, int* count) = 0;
  // Names of municipalities and of their parts, each with its municipality's
  // code, in the order of CompareNames.
  virtual LexResult GetNameList(TStrCode* buffer, int capacity, int* count) = 0;
  virtual LexResult GetMunicipalityParts(std::uint32_t municipality, TStrCode* buffer,
                                         int capacity, int* count) = 0;
  virtual LexResult GetChangeDates(std::uint32_t municipality, TChangeDate* buffer,
                                   int capacity, int* count) = 0;

  // Negative, zero or positive as a sorts before, with or after b.
  virtual LexResult CompareNames(const char* a, const char* b, int* result) = 0;
  virtual LexResult GetBuildingLandPositionText(std::int8_t priceClass,
                                                std::uint8_t decreeIndex,
                                                AnsiString* value) = 0;
  // `text` is a post code (five digits, blanks allowed) or a town name.
  virtual LexResult FindObceByPSC(const char* text, TObceList* buffer, int capacity,
                                  int* count) = 0;
  // The code to select for a found place (0 when it belongs to no known area).
  virtual LexResult GetKodKUForObec(std::uint32_t value, std::uint32_t* code) = 0;
};

// --- Creation ------------------------------------------------------------------

// The database every new lexicon opens: the path set by SetLexikonDatabasePath,
// else "Lexikon.db" in the folder of the executable.  Native path (UTF-8).
std::string LexikonDatabasePath();
// Points new lexicons at another database (tests, other installations); an
// empty path restores the default.
void SetLexikonDatabasePath(const std::string& nativePath);

// How much of the database CheckLexikonDatabase reads: what opening it needs
// (its header, schema and format mark: a few pages), or every page.
enum class TLexikonCheck { Opening, WholeFile };
// Checks the database of LexikonDatabasePath() without keeping it open; any
// thread.  A file found sound read whole is not read whole again in this
// run (nor by CreateLexikon) until it changes.  LEX_E_NOTFOUND for a missing file,
// LEX_E_DAMAGED for a damaged one.
LexResult CheckLexikonDatabase(TLexikonCheck how);

// Creates a lexicon over the database of LexikonDatabasePath().  The opened
// database is shared, read-only, by every lexicon of the process, so after the
// first call creation costs a small allocation.  The first call reads the
// whole file unless CheckLexikonDatabase found it sound.  The date starts as
// today.
LexResult CreateLexikon(std::shared_ptr<ILexikon>& out);

// --- The wrapper --------------------------------------------------------------------

// A failed lexicon call: the message names the call and gives the Czech text
// of the result code.
class ELexikonError : public Exception {
 public:
  ELexikonError(const AnsiString& message, LexResult code) : Exception(message), Code(code) {}
  LexResult Code;
};

class TCOMILexikonT {
 public:
  TCOMILexikonT() = default;
  explicit TCOMILexikonT(std::shared_ptr<ILexikon> intf) : intf_(std::move(intf)) {}

  // A wrapper bound to a new lexicon; raises ELexikonError with the text
  // kLexikonNotFoundText when none can be created.
  static TCOMILexikonT Create();
  // Binds a new lexicon; returns the result without raising.
  LexResult CreateInstance();

  bool IsBound() const { return intf_ != nullptr; }
  void Bind(std::shared_ptr<ILexikon> intf) { intf_ = std::move(intf); }
  void Unbind() { intf_.reset(); }
  ILexikon* Interface() const { return intf_.get(); }

  double get_Datum();
  void put_Datum(double value);

  void SelectCode(std::uint32_t code);
  std::uint8_t get_ValidData();
  AnsiString get_ErrorMessage();

  AnsiString get_NazevKraje();
  AnsiString get_NazevOkresu();
  AnsiString get_NazevObce();
  AnsiString get_NazevKU();
  AnsiString get_StatutText();
  AnsiString get_TextPrirazkyZP();
  AnsiString get_CMNazev();
  AnsiString get_CMVyhlaska();
  AnsiString get_CMVestnik();
  AnsiString get_KPNazev();
  AnsiString get_KPAdresa();
  AnsiString get_KPTelefon();
  AnsiString get_KPFax();
  AnsiString get_KPEmail();
  std::uint32_t get_KodObce();
  std::uint32_t get_KodKU();
  std::uint32_t get_PSC();
  std::uint32_t get_Vymera();
  std::uint32_t get_PocetObyvatel();
  std::uint32_t get_PocetPracujicich();
  std::uint8_t get_MaPocetObyvatel();
  std::uint32_t get_CMPlatnostOd();
  std::uint32_t get_CMPlatnostDo();
  std::uint8_t get_KodKraje();
  std::uint8_t get_KodOkresu();
  std::int8_t get_Statut();
  std::int8_t get_KodCenySP();
  std::uint8_t get_IsSatelit();
  std::uint8_t get_Vybaveni();
  double get_PrumCenaZem();

  // Lists: with a null buffer the number of entries needed (closing entry
  // included), with a buffer the same number after filling it.
  int GetRegions(TStrCode* buffer, int capacity = -1);
  int GetDistricts(std::uint8_t region, TStrCode* buffer, int capacity = -1);
  int GetMunicipalities(std::uint8_t region, std::uint8_t district, TStrCode* buffer,
                        int capacity = -1);
  int GetCadastralAreas(std::uint32_t municipality, TStrCode* buffer, int capacity = -1);
  int GetDistrictCadastralAreas(std::uint8_t region, std::uint8_t district, TStrCode* buffer,
                                int capacity = -1);
  int GetNameList(TStrCode* buffer, int capacity = -1);
  int GetMunicipalityParts(std::uint32_t municipality, TStrCode* buffer, int capacity = -1);
  int GetChangeDates(std::uint32_t municipality, TChangeDate* buffer, int capacity = -1);

  int CompareNames(const char* a, const char* b);
  AnsiString GetBuildingLandPositionText(std::int8_t priceClass, std::uint8_t decreeIndex);
  int FindObceByPSC(const char* text, TObceList* buffer, int capacity = -1);
  std::uint32_t GetKodKUForObec(std::uint32_t value);

 private:
  ILexikon& Checked(const char* call) const;

  std::shared_ptr<ILexikon> intf_;
};
