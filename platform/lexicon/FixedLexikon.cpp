/*
 * Answers the lexicon's calls from plain fields, so that a caller can be run against chosen facts
 * without a database. Result governs every call: while it holds an error, that error is returned
 * before anything else is looked at or changed. Single values go through Answer and lists through
 * Empty, which gives a list holding its closing entry alone. CompareNames is the one call with
 * real work behind it, as it uses the lexicon's Czech comparison.
 */
#include "platform/lexicon/FixedLexikon.h"

#include "platform/lexicon/LexikonCollation.h"

namespace {

// The set error comes before the test of the pointer, so a failing lexicon returns its own code
// even for a null `out`. The target is left untouched in both error cases.
template <typename T, typename V>
LexResult Answer(LexResult result, T* out, const V& value) {
  if (result != LEX_OK) return result;
  if (!out) return LEX_E_INVALIDARG;
  *out = value;
  return LEX_OK;
}

// An empty list: only the closing entry.
template <typename Entry>
LexResult Empty(LexResult result, Entry* buffer, int capacity, int* count) {
  if (result != LEX_OK) return result;
  // A capacity of -1 is accepted as in the real lexicon, where it means that the buffer is large
  // enough; anything lower is an error.
  if (!count || capacity < -1) return LEX_E_INVALIDARG;
  *count = 1;
  // The count is 1 even without a buffer, since the closing entry is counted too. The
  // value-initialised entry is written only where there is room for it.
  if (buffer && capacity != 0) buffer[0] = Entry{};
  return LEX_OK;
}

}  // namespace

// This getter and those below read their field at the moment of the call, so a change of the field
// shows at once, without a new selection.
LexResult FixedLexikon::get_Datum(double* v) { return Answer(Result, v, Datum); }
// Stores the date as given, with no range test and no replacement by today's date; the other
// fields do not follow it.
LexResult FixedLexikon::put_Datum(double v) {
  if (Result == LEX_OK) Datum = v;
  return Result;
}
// Records the code and counts the call only when it succeeds, so with an error set both fields
// keep their earlier values. No answer depends on the code.
LexResult FixedLexikon::SelectCode(std::uint32_t code) {
  if (Result == LEX_OK) {
    SelectedCode = code;
    ++Selections;
  }
  return Result;
}
LexResult FixedLexikon::get_ValidData(std::uint8_t* v) { return Answer(Result, v, ValidData); }
LexResult FixedLexikon::get_ErrorMessage(AnsiString* v) { return Answer(Result, v, ErrorMessage); }
LexResult FixedLexikon::get_NazevKraje(AnsiString* v) { return Answer(Result, v, NazevKraje); }
LexResult FixedLexikon::get_NazevOkresu(AnsiString* v) { return Answer(Result, v, NazevOkresu); }
LexResult FixedLexikon::get_NazevObce(AnsiString* v) { return Answer(Result, v, NazevObce); }
LexResult FixedLexikon::get_NazevKU(AnsiString* v) { return Answer(Result, v, NazevKU); }
LexResult FixedLexikon::get_StatutText(AnsiString* v) { return Answer(Result, v, StatutText); }
LexResult FixedLexikon::get_TextPrirazkyZP(AnsiString* v) { return Answer(Result, v, TextPrirazkyZP); }
LexResult FixedLexikon::get_CMNazev(AnsiString* v) { return Answer(Result, v, CMNazev); }
LexResult FixedLexikon::get_CMVyhlaska(AnsiString* v) { return Answer(Result, v, CMVyhlaska); }
LexResult FixedLexikon::get_CMVestnik(AnsiString* v) { return Answer(Result, v, CMVestnik); }
LexResult FixedLexikon::get_KPNazev(AnsiString* v) { return Answer(Result, v, KPNazev); }
LexResult FixedLexikon::get_KPAdresa(AnsiString* v) { return Answer(Result, v, KPAdresa); }
LexResult FixedLexikon::get_KPTelefon(AnsiString* v) { return Answer(Result, v, KPTelefon); }
LexResult FixedLexikon::get_KPFax(AnsiString* v) { return Answer(Result, v, KPFax); }
LexResult FixedLexikon::get_KPEmail(AnsiString* v) { return Answer(Result, v, KPEmail); }
LexResult FixedLexikon::get_KodObce(std::uint32_t* v) { return Answer(Result, v, KodObce); }
LexResult FixedLexikon::get_KodKU(std::uint32_t* v) { return Answer(Result, v, KodKU); }
LexResult FixedLexikon::get_PSC(std::uint32_t* v) { return Answer(Result, v, PSC); }
LexResult FixedLexikon::get_Vymera(std::uint32_t* v) { return Answer(Result, v, Vymera); }
LexResult FixedLexikon::get_PocetObyvatel(std::uint32_t* v) { return Answer(Result, v, PocetObyvatel); }
LexResult FixedLexikon::get_PocetPracujicich(std::uint32_t* v) { return Answer(Result, v, PocetPracujicich); }
LexResult FixedLexikon::get_MaPocetObyvatel(std::uint8_t* v) { return Answer(Result, v, MaPocetObyvatel); }
LexResult FixedLexikon::get_CMPlatnostOd(std::uint32_t* v) { return Answer(Result, v, CMPlatnostOd); }
LexResult FixedLexikon::get_CMPlatnostDo(std::uint32_t* v) { return Answer(Result, v, CMPlatnostDo); }
LexResult FixedLexikon::get_KodKraje(std::uint8_t* v) { return Answer(Result, v, KodKraje); }
LexResult FixedLexikon::get_KodOkresu(std::uint8_t* v) { return Answer(Result, v, KodOkresu); }
LexResult FixedLexikon::get_Statut(std::int8_t* v) { return Answer(Result, v, Statut); }
LexResult FixedLexikon::get_KodCenySP(std::int8_t* v) { return Answer(Result, v, KodCenySP); }
LexResult FixedLexikon::get_IsSatelit(std::uint8_t* v) { return Answer(Result, v, IsSatelit); }
LexResult FixedLexikon::get_Vybaveni(std::uint8_t* v) { return Answer(Result, v, Vybaveni); }
LexResult FixedLexikon::get_PrumCenaZem(double* v) { return Answer(Result, v, PrumCenaZem); }

// The lists ignore region, district, municipality and search text; the entry type follows from the
// buffer, so one template serves the three kinds of list.
LexResult FixedLexikon::GetRegions(TStrCode* b, int c, int* n) { return Empty(Result, b, c, n); }
LexResult FixedLexikon::GetDistricts(std::uint8_t, TStrCode* b, int c, int* n) { return Empty(Result, b, c, n); }
LexResult FixedLexikon::GetMunicipalities(std::uint8_t, std::uint8_t, TStrCode* b, int c, int* n) {
  return Empty(Result, b, c, n);
}
LexResult FixedLexikon::GetCadastralAreas(std::uint32_t, TStrCode* b, int c, int* n) {
  return Empty(Result, b, c, n);
}
LexResult FixedLexikon::GetDistrictCadastralAreas(std::uint8_t, std::uint8_t, TStrCode* b, int c, int* n) {
  return Empty(Result, b, c, n);
}
LexResult FixedLexikon::GetNameList(TStrCode* b, int c, int* n) { return Empty(Result, b, c, n); }
LexResult FixedLexikon::GetMunicipalityParts(std::uint32_t, TStrCode* b, int c, int* n) {
  return Empty(Result, b, c, n);
}
LexResult FixedLexikon::GetChangeDates(std::uint32_t, TChangeDate* b, int c, int* n) {
  return Empty(Result, b, c, n);
}
LexResult FixedLexikon::CompareNames(const char* a, const char* b, int* result) {
  // Null names compare as empty ones. The comparison is worked out before Answer looks at Result,
  // but an error still keeps it from the caller.
  return Answer(Result, result, lexikon::CompareCzech(a ? a : "", b ? b : ""));
}
LexResult FixedLexikon::GetBuildingLandPositionText(std::int8_t, std::uint8_t, AnsiString* v) {
  // One text stands for all price classes and decrees.
  return Answer(Result, v, BuildingLandPositionText);
}
LexResult FixedLexikon::FindObceByPSC(const char*, TObceList* b, int c, int* n) {
  return Empty(Result, b, c, n);
}
LexResult FixedLexikon::GetKodKUForObec(std::uint32_t, std::uint32_t* code) {
  // The code is 0, which the real lexicon also gives when it finds no area.
  return Answer(Result, code, std::uint32_t{0});
}
