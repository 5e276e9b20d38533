// The database the build lays into the program folder, from the national
// register and the program's own tables.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/lexicon/Lexikon.h"
#include "platform/lexicon/LexikonDate.h"

namespace {

class ShippedLexikon : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    lex_ = TCOMILexikonT::Create();
    lex_.put_Datum(lexikon::SerialFromDate(2006, 6, 1));
  }
  void TearDown() override { SetLexikonDatabasePath(std::string()); }

  std::vector<TStrCode> List(int n, const std::function<int(TStrCode*)>& fill) {
    std::vector<TStrCode> v(static_cast<size_t>(n));
    EXPECT_EQ(fill(v.data()), n);
    v.pop_back();
    return v;
  }

  TCOMILexikonT lex_;
};

TEST_F(ShippedLexikon, RegionsCarryTheTwoDigitNumbers) {
  const auto regions = List(lex_.GetRegions(nullptr), [&](TStrCode* b) { return lex_.GetRegions(b); });
  std::set<std::uint32_t> numbers;
  for (const TStrCode& r : regions) numbers.insert(r.Code);
  EXPECT_EQ(numbers, (std::set<std::uint32_t>{11, 21, 31, 32, 41, 42, 51, 52, 53, 61, 62, 71, 72, 81}));
  EXPECT_STREQ(regions.front().Text, "Hlavní město Praha");
  const auto districts = List(lex_.GetDistricts(21, nullptr), [&](TStrCode* b) { return lex_.GetDistricts(21, b); });
  EXPECT_EQ(districts.size(), 12u);
}

TEST_F(ShippedLexikon, TownsOfTheBasePriceRules) {
  struct Town {
    std::uint32_t code;
    const char* name;
    std::uint8_t region, district;
    std::int8_t status, priceClass;
  };
  const Town towns[] = {
      {554782, "Praha", 11, 0, 5, 1},
      {582786, "Brno", 62, 2, 4, 2},
      {554821, "Ostrava", 81, 6, 4, 2},
      {544256, "České Budějovice", 31, 1, 4, 3},
      {555134, "Pardubice", 53, 2, 4, 3},
      {554529, "Františkovy Lázně", 41, 1, 0, 3},
      {537683, "Poděbrady", 21, 8, 0, 4},
      {536385, "Jeseník", 71, 1, 3, 0},
      {500011, "Želechovice nad Dřevnicí", 72, 4, 0, 0},
  };
  for (const Town& t : towns) {
    SCOPED_TRACE(t.name);
    lex_.SelectCode(t.code);
    ASSERT_EQ(lex_.get_ValidData(), 1);
    EXPECT_EQ(lex_.get_NazevObce(), t.name);
    EXPECT_EQ(lex_.get_KodObce(), t.code);
    EXPECT_EQ(lex_.get_KodKraje(), t.region);
    EXPECT_EQ(lex_.get_KodOkresu(), t.district);
    EXPECT_EQ(lex_.get_Statut(), t.status);
    EXPECT_EQ(lex_.get_KodCenySP(), t.priceClass);
  }
  // Mladá Boleslav joins the 500 Kč towns with 452/2003.
  lex_.SelectCode(535419);
  EXPECT_EQ(lex_.get_KodCenySP(), 4);
  lex_.put_Datum(lexikon::SerialFromDate(2003, 12, 31));
  EXPECT_EQ(lex_.get_KodCenySP(), 0);
  EXPECT_EQ(lex_.get_StatutText(), "okresní město");
  lex_.put_Datum(lexikon::SerialFromDate(2001, 9, 30));
  lex_.SelectCode(554782);
  EXPECT_EQ(lex_.get_KodCenySP(), 0);
  EXPECT_EQ(lex_.get_StatutText(), "hlavní město");
}

// ČSÚ's figures of 1 January of each year from 2004 to 2024; before the
// first one the earliest stands.
TEST_F(ShippedLexikon, PopulationValidAtTheDate) {
  struct Case {
    std::uint32_t code;
    int year, month, day;
    std::uint32_t population;
  } const cases[] = {
      {500861, 2021, 6, 1, 1522},   // Bouzov
      {500861, 2021, 1, 1, 1522},
      {500861, 2020, 12, 31, 1502},
      {500861, 2004, 1, 1, 1490},
      {500861, 1998, 3, 15, 1490},  // before the first figure: the earliest
      {500861, 2031, 1, 1, 1594},   // the last figure has no end
      {504441, 2011, 7, 1, 1498},   // Náklo
      {582786, 2004, 6, 30, 369559},  // Brno
      {500101, 2010, 1, 1, 219},    // Bražec, created in 2016 out of a training area
      {503941, 2015, 1, 1, 972},    // Libavá, the military training area
      {503941, 2020, 1, 1, 0},      // with no inhabitants from 2016 on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.year) + "-" + std::to_string(c.month));
    lex_.put_Datum(lexikon::SerialFromDate(c.year, c.month, c.day));
    lex_.SelectCode(c.code);
    ASSERT_EQ(lex_.get_ValidData(), 1);
    EXPECT_EQ(lex_.get_PocetObyvatel(), c.population);
    EXPECT_EQ(lex_.get_MaPocetObyvatel(), 1);
  }
}

TEST_F(ShippedLexikon, AreasTheTitleDeedFramesName) {
  lex_.SelectCode(738557);
  ASSERT_EQ(lex_.get_ValidData(), 1);
  EXPECT_EQ(lex_.get_NazevKU(), "Radošovice u Českých Budějovic");
  EXPECT_EQ(lex_.get_KodObce(), 544965u);
  const auto strycice =
      List(lex_.GetCadastralAreas(536032, nullptr), [&](TStrCode* b) { return lex_.GetCadastralAreas(536032, b); });
  ASSERT_EQ(strycice.size(), 1u);
  EXPECT_EQ(strycice[0].Code, 738565u);
  lex_.SelectCode(638471);
  EXPECT_EQ(lex_.get_NazevKU(), "Heřmanice v Podještědí");
  // Praha: one municipality with its many areas.
  EXPECT_GT(lex_.GetCadastralAreas(554782, nullptr), 100);
  lex_.SelectCode(727181);
  EXPECT_EQ(lex_.get_NazevKU(), "Nové Město");
  EXPECT_EQ(lex_.get_KodObce(), 554782u);
  EXPECT_GT(lex_.get_PSC(), 10000u);
}

// The "Lhota" places of the post codes, most of which the name match left
// without a municipality, name theirs from the register's parts; a place
// tied by its part names the municipality's district ("Lhota", 301 00, is a
// part of Plzeň, district Plzeň-město, though the post code's district is
// Plzeň-jih).
TEST_F(ShippedLexikon, LhotaPlacesNameTheirMunicipality) {
  const struct {
    const char* postCode;
    const char* municipality;
    const char* district;
  } cases[] = {
      {"25241", "Dolní Břežany", "Praha-západ"},
      {"25744", "Netvořice", "Benešov"},
      {"27034", "Čistá", "Rakovník"},
      {"30100", "Plzeň", "Plzeň-město"},
      {"37312", "Mladošovice", "České Budějovice"},
      {"53501", "Přelouč", "Pardubice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.postCode);
    const int n = lex_.FindObceByPSC(c.postCode, nullptr);
    ASSERT_GT(n, 1);
    std::vector<TObceList> found(static_cast<size_t>(n));
    lex_.FindObceByPSC(c.postCode, found.data());
    const TObceList* row = nullptr;
    for (int i = 0; i + 1 < n; ++i)
      if (std::string(found[static_cast<size_t>(i)].CastObce) == "Lhota") row = &found[static_cast<size_t>(i)];
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->Obec, c.municipality);
    EXPECT_STREQ(row->Okres, c.district);
    // The municipality's area is selected for it.
    lex_.SelectCode(lex_.GetKodKUForObec(row->Value));
    ASSERT_EQ(lex_.get_ValidData(), 1);
    EXPECT_EQ(lex_.get_NazevObce(), c.municipality);
  }
}

// A building's part of a municipality is one of the register's parts with the
// code the cadastre and the bank's schema take (six digits, the first 0, 1,
// 3 or 4, written with leading zeros), never a cadastral area's code.
TEST_F(ShippedLexikon, PartsOfAMunicipalityHaveTheirOwnCodes) {
  const auto parts = List(lex_.GetMunicipalityParts(595209, nullptr),
                          [&](TStrCode* b) { return lex_.GetMunicipalityParts(595209, b); });
  std::vector<std::pair<std::string, std::uint32_t>> some;
  for (const TStrCode& p : parts)
    if (std::string(p.Text).rfind("Žďár nad Sázavou ", 0) == 0 || std::string(p.Text) == "Stržanov")
      some.emplace_back(p.Text, p.Code);
  EXPECT_EQ(some, (std::vector<std::pair<std::string, std::uint32_t>>{{"Stržanov", 125521},
                                                                        {"Žďár nad Sázavou 1", 412805},
                                                                        {"Žďár nad Sázavou 2", 412813},
                                                                        {"Žďár nad Sázavou 3", 412821},
                                                                        {"Žďár nad Sázavou 4", 412830},
                                                                        {"Žďár nad Sázavou 5", 412848},
                                                                        {"Žďár nad Sázavou 6", 412864},
                                                                        {"Žďár nad Sázavou 7", 412856},
                                                                        {"Žďár nad Sázavou 8", 331198}}));
  for (const TStrCode& p : parts) {
    SCOPED_TRACE(p.Text);
    EXPECT_LT(p.Code, 500000u);
    EXPECT_NE(p.Code, 795232u);  // the cadastral area Žďár nad Sázavou
  }
  // Every municipality has parts.
  for (std::uint32_t municipality : {554782u, 582786u, 500011u, 544965u})
    EXPECT_GT(lex_.GetMunicipalityParts(municipality, nullptr), 1) << municipality;
}

TEST_F(ShippedLexikon, NameListIsSortedAndComplete) {
  const auto names = List(lex_.GetNameList(nullptr), [&](TStrCode* b) { return lex_.GetNameList(b); });
  EXPECT_GT(names.size(), 13000u);
  std::set<std::uint32_t> municipalities;
  for (size_t i = 0; i < names.size(); ++i) {
    municipalities.insert(names[i].Code);
    if (i) {
      ASSERT_LE(lex_.CompareNames(names[i - 1].Text, names[i].Text), 0) << names[i].Text;
    }
  }
  EXPECT_EQ(municipalities.size(), 6258u);
}

TEST_F(ShippedLexikon, PostCodeLookUps) {
  const int n = lex_.FindObceByPSC("463 12", nullptr);
  ASSERT_GT(n, 1);
  std::vector<TObceList> found(static_cast<size_t>(n));
  lex_.FindObceByPSC("463 12", found.data());
  for (int i = 0; i + 1 < n; ++i) EXPECT_EQ(found[static_cast<size_t>(i)].PSC, 46312u);
  const int brno = lex_.FindObceByPSC("brno", nullptr);
  EXPECT_GT(brno, 1);
}

// One post code for a town: the title page looks "Pardubice" up by its name,
// the lexicon window shows the area Pardubice; both say 530 12 (while other
// places of the town, "Pardubice-Staré Město" among them, have 530 02).
TEST_F(ShippedLexikon, ANameAndItsAreaHaveOnePostCode) {
  ASSERT_EQ(lex_.FindObceByPSC("Pardubice", nullptr), 2);
  TObceList found[2];
  lex_.FindObceByPSC("Pardubice", found);
  EXPECT_EQ(found[0].PSC, 53012u);
  lex_.SelectCode(lex_.GetKodKUForObec(found[0].Value));
  EXPECT_EQ(lex_.get_KodKU(), 717657u);
  EXPECT_EQ(lex_.get_PSC(), 53012u);
  lex_.SelectCode(717657);
  EXPECT_EQ(lex_.get_PSC(), 53012u);
}

// The municipality picker names the municipality of a place whose name is a
// part of a town ("Pardubice-Staré Město", "Chrudim IV"), the beginning of a
// cadastral area's name ("Hostovice" for "Hostovice u Pardubic") or carries a
// note ("Havířov (Město)").
TEST_F(ShippedLexikon, PlacesOfAPostCodeNameTheirMunicipality) {
  const struct {
    const char* postCode;
    const char* place;
    const char* municipality;
  } cases[] = {
      {"53002", "Hostovice", "Pardubice"},
      {"53002", "Pardubice-Staré Město", "Pardubice"},
      {"53002", "Drozdice", "Pardubice"},
      {"53701", "Chrudim IV", "Chrudim"},
      {"73601", "Havířov (Město)", "Havířov"},
      {"46006", "Rochlice-Liberec VI", "Liberec"},
  };
  for (const auto& c : cases) {
    const int n = lex_.FindObceByPSC(c.postCode, nullptr);
    ASSERT_GT(n, 1) << c.postCode;
    std::vector<TObceList> found(static_cast<size_t>(n));
    lex_.FindObceByPSC(c.postCode, found.data());
    const TObceList* row = nullptr;
    for (int i = 0; i + 1 < n; ++i)
      if (std::string(found[static_cast<size_t>(i)].CastObce) == c.place) row = &found[static_cast<size_t>(i)];
    ASSERT_NE(row, nullptr) << c.place;
    EXPECT_STREQ(row->Obec, c.municipality) << c.place;
  }
}

}  // namespace
