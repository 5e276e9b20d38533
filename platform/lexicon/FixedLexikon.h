// A lexicon that answers values set by its owner instead of reading the
// database: every getter gives its field, whatever code was selected, and the
// lists are empty.  Tests of the lexicon's callers use it to put a
// municipality of any region, status, population or price class before the
// code under test (wrap it: TCOMILexikonT(std::make_shared<FixedLexikon>())).
#pragma once

#include <cstdint>

#include "platform/lexicon/Lexikon.h"

class FixedLexikon : public ILexikon {
 public:
  // The answers.
  double Datum = 0;
  std::uint8_t ValidData = 1;
  AnsiString ErrorMessage;
  AnsiString NazevKraje, NazevOkresu, NazevObce, NazevKU, StatutText, TextPrirazkyZP;
  AnsiString CMNazev, CMVyhlaska, CMVestnik, KPNazev, KPAdresa, KPTelefon, KPFax, KPEmail;
  std::uint32_t KodObce = 0, KodKU = 0, PSC = 0, Vymera = 0, PocetObyvatel = 0;
  std::uint32_t PocetPracujicich = 0, CMPlatnostOd = 0, CMPlatnostDo = 0;
  std::uint8_t KodKraje = 0, KodOkresu = 0, IsSatelit = 0, Vybaveni = 0;
  std::uint8_t MaPocetObyvatel = 1;
  std::int8_t Statut = 0, KodCenySP = 0;
  double PrumCenaZem = 0;
  AnsiString BuildingLandPositionText;
  // Every call returns this result (LEX_OK, or an error to test failures).
  LexResult Result = LEX_OK;
  // The last code passed to SelectCode, and the number of selections.
  std::uint32_t SelectedCode = 0;
  int Selections = 0;

  LexResult get_Datum(double* v) override;
  LexResult put_Datum(double v) override;
  LexResult SelectCode(std::uint32_t code) override;
  LexResult get_ValidData(std::uint8_t* v) override;
  LexResult get_ErrorMessage(AnsiString* v) override;
  LexResult get_NazevKraje(AnsiString* v) override;
  LexResult get_NazevOkresu(AnsiString* v) override;
  LexResult get_NazevObce(AnsiString* v) override;
  LexResult get_NazevKU(AnsiString* v) override;
  LexResult get_StatutText(AnsiString* v) override;
  LexResult get_TextPrirazkyZP(AnsiString* v) override;
  LexResult get_CMNazev(AnsiString* v) override;
  LexResult get_CMVyhlaska(AnsiString* v) override;
  LexResult get_CMVestnik(AnsiString* v) override;
  LexResult get_KPNazev(AnsiString* v) override;
  LexResult get_KPAdresa(AnsiString* v) override;
  LexResult get_KPTelefon(AnsiString* v) override;
  LexResult get_KPFax(AnsiString* v) override;
  LexResult get_KPEmail(AnsiString* v) override;
  LexResult get_KodObce(std::uint32_t* v) override;
  LexResult get_KodKU(std::uint32_t* v) override;
  LexResult get_PSC(std::uint32_t* v) override;
  LexResult get_Vymera(std::uint32_t* v) override;
  LexResult get_PocetObyvatel(std::uint32_t* v) override;
  LexResult get_PocetPracujicich(std::uint32_t* v) override;
  LexResult get_MaPocetObyvatel(std::uint8_t* v) override;
  LexResult get_CMPlatnostOd(std::uint32_t* v) override;
  LexResult get_CMPlatnostDo(std::uint32_t* v) override;
  LexResult get_KodKraje(std::uint8_t* v) override;
  LexResult get_KodOkresu(std::uint8_t* v) override;
  LexResult get_Statut(std::int8_t* v) override;
  LexResult get_KodCenySP(std::int8_t* v) override;
  LexResult get_IsSatelit(std::uint8_t* v) override;
  LexResult get_Vybaveni(std::uint8_t* v) override;
  LexResult get_PrumCenaZem(double* v) override;
  LexResult GetRegions(TStrCode* buffer, int capacity, int* count) override;
  LexResult GetDistricts(std::uint8_t, TStrCode* buffer, int capacity, int* count) override;
  LexResult GetMunicipalities(std::uint8_t, std::uint8_t, TStrCode* buffer, int capacity,
                              int* count) override;
  LexResult GetCadastralAreas(std::uint32_t, TStrCode* buffer, int capacity, int* count) override;
  LexResult GetDistrictCadastralAreas(std::uint8_t, std::uint8_t, TStrCode* buffer, int capacity,
                                      int* count) override;
  LexResult GetNameList(TStrCode* buffer, int capacity, int* count) override;
  LexResult GetMunicipalityParts(std::uint32_t, TStrCode* buffer, int capacity, int* count) override;
  LexResult GetChangeDates(std::uint32_t, TChangeDate* buffer, int capacity, int* count) override;
  LexResult CompareNames(const char* a, const char* b, int* result) override;
  LexResult GetBuildingLandPositionText(std::int8_t, std::uint8_t, AnsiString* v) override;
  LexResult FindObceByPSC(const char*, TObceList* buffer, int capacity, int* count) override;
  LexResult GetKodKUForObec(std::uint32_t, std::uint32_t* code) override;
};
