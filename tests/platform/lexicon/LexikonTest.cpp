/*
 * Checks TCOMILexikonT against the fixture's small data set, where names, codes and dates can be
 * stated exactly. Most tests give a day with put_Datum and a place with SelectCode, in either
 * order, and then read the getters. The list tests take a count from a first call with nullptr,
 * fill a buffer of that size through Fetch and compare it by value through Pairs. lex_ keeps its
 * date and selection from one call to the next, so the order of calls within a test matters. The
 * last test gives a second object and several threads their own date or selection over the same
 * database.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/lexicon/LexikonFixture.h"

using lexikon_test::LexikonFixture;

namespace {

// Second half of the two-call protocol: count is what the call with nullptr returned and includes
// the closing entry, so it must be at least 1. A count of 4 gives back three entries.
std::vector<TStrCode> Fetch(int count, const std::function<int(TStrCode*)>& fill) {
  // Filled with a non-null text beforehand, so that the null Text expected at the end can only
  // come from the call itself.
  std::vector<TStrCode> items(static_cast<size_t>(count), TStrCode{"x", 0xDEAD});
  EXPECT_EQ(fill(items.data()), count);
  EXPECT_EQ(items.back().Text, nullptr);
  items.pop_back();
  return items;
}

// Copies the texts into strings, so that lists compare by content and not by pointer. A null Text
// cannot become a string, which is why Fetch drops the closing entry first.
std::vector<std::pair<std::string, std::uint32_t>> Pairs(const std::vector<TStrCode>& items) {
  std::vector<std::pair<std::string, std::uint32_t>> out;
  for (const TStrCode& e : items) out.emplace_back(e.Text, e.Code);
  return out;
}

using PairList = std::vector<std::pair<std::string, std::uint32_t>>;

}  // namespace

TEST_F(LexikonFixture, SelectingACadastralAreaAnswersEveryFact) {
  lex_.put_Datum(Date(2006, 1, 1));
  lex_.SelectCode(620001);
  // Asserted, not just expected: without a valid selection the facts below would be empty and each
  // would fail for the same reason.
  ASSERT_EQ(lex_.get_ValidData(), 1);
  EXPECT_EQ(lex_.get_ErrorMessage(), "");
  EXPECT_EQ(lex_.get_KodKU(), 620001u);
  EXPECT_EQ(lex_.get_KodObce(), 500011u);
  EXPECT_EQ(lex_.get_KodKraje(), 62);
  EXPECT_EQ(lex_.get_KodOkresu(), 3);
  EXPECT_EQ(lex_.get_NazevKraje(), "Jihomoravský kraj");
  EXPECT_EQ(lex_.get_NazevOkresu(), "Brno-venkov");
  EXPECT_EQ(lex_.get_NazevObce(), "Hrušky");
  EXPECT_EQ(lex_.get_NazevKU(), "Hrušky");
  EXPECT_EQ(lex_.get_Statut(), 0);
  EXPECT_EQ(lex_.get_StatutText(), "obec");
  EXPECT_EQ(lex_.get_KodCenySP(), 11);
  EXPECT_EQ(lex_.get_PocetObyvatel(), 1600u);
  EXPECT_EQ(lex_.get_PocetPracujicich(), 950u);
  EXPECT_EQ(lex_.get_Vymera(), 1234u);
  // Compared as a whole, so a further equipment bit would fail here as well as a lacking one.
  EXPECT_EQ(lex_.get_Vybaveni(), LEX_VYBAVENI_POSTA | LEX_VYBAVENI_ZAKLADNI_SKOLA);
  EXPECT_EQ(lex_.get_PSC(), 66461u);
  EXPECT_EQ(lex_.get_TextPrirazkyZP(), "poloha 2, přirážka 10 %");
  EXPECT_DOUBLE_EQ(lex_.get_PrumCenaZem(), 12.34);
  EXPECT_EQ(lex_.get_IsSatelit(), 0);
  EXPECT_EQ(lex_.get_KPNazev(), "Katastrální pracoviště Brno-venkov");
  EXPECT_EQ(lex_.get_KPAdresa(), "Moravské nám. 1");
  EXPECT_EQ(lex_.get_KPTelefon(), "541 000 000");
  EXPECT_EQ(lex_.get_KPFax(), "541 000 001");
  EXPECT_EQ(lex_.get_KPEmail(), "kp@example.cz");
  // Where no price map is valid the name is empty and both dates are 0, unlike a map without an
  // end, which reports kLexikonOpenEnd.
  EXPECT_EQ(lex_.get_CMNazev(), "");
  EXPECT_EQ(lex_.get_CMPlatnostOd(), 0u);
  EXPECT_EQ(lex_.get_CMPlatnostDo(), 0u);
}

// A municipality's code still ends in a cadastral area: 500011 (Hrušky) selects 620001, the area
// of the same name, though the municipality has had other areas too.
TEST_F(LexikonFixture, MunicipalityCodeSelectsTheAreaOfItsName) {
  lex_.SelectCode(500011);
  ASSERT_EQ(lex_.get_ValidData(), 1);
  EXPECT_EQ(lex_.get_KodKU(), 620001u);
  EXPECT_EQ(lex_.get_KodObce(), 500011u);
  // Brno has no area of its name: the first in alphabetical order.
  lex_.SelectCode(582786);
  // Brno's areas are Bystrc and Veveří, so Bystrc is the one chosen.
  ASSERT_EQ(lex_.get_ValidData(), 1);
  EXPECT_EQ(lex_.get_KodKU(), 610003u);
  EXPECT_EQ(lex_.get_NazevKU(), "Bystrc");
  EXPECT_EQ(lex_.get_Statut(), 4);
  EXPECT_EQ(lex_.get_StatutText(), "statutární město");
}

// Each reason has its own message: no code given, a number that is no such code, and a code that
// names nothing on the day. The last one quotes the date without leading zeros.
TEST_F(LexikonFixture, InvalidCodesGiveReasonsAndEmptyFacts) {
  struct Case {
    std::uint32_t code;
    std::uint32_t date;
    const char* message;
  };
  // 500062 is a real municipality, but one that begins only in 2005, so on 30 June 2004 it is
  // refused like the unknown 639999.
  const Case cases[] = {
      {0, Date(2006, 1, 1), "Nebyl zadán kód obce ani katastrálního území."},
      {123456, Date(2006, 1, 1), "Kód 123456 není kódem obce ani katastrálního území."},
      {639999, Date(2006, 1, 1), "Obec ani katastrální území s kódem 639999 k datu 1.1.2006 neexistuje."},
      {500062, Date(2004, 6, 30), "Obec ani katastrální území s kódem 500062 k datu 30.6.2004 neexistuje."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A valid place is selected first, so that facts left over from it would show up after the
    // failed selection.
    lex_.SelectCode(620001);
    lex_.put_Datum(c.date);
    lex_.SelectCode(c.code);
    EXPECT_EQ(lex_.get_ValidData(), 0);
    EXPECT_EQ(lex_.get_ErrorMessage(), c.message);
    EXPECT_EQ(lex_.get_KodObce(), 0u);
    EXPECT_EQ(lex_.get_NazevObce(), "");
    EXPECT_EQ(lex_.get_PocetObyvatel(), 0u);
  }
}

TEST_F(LexikonFixture, AnswersFollowTheDate) {
  // Selected once; only the date moves afterwards. The getters have to answer for the new day
  // without another SelectCode.
  lex_.SelectCode(620010);
  // Dvorce belonged to Hrušky until the end of 2004, then to Nová Obec.
  lex_.put_Datum(Date(2004, 12, 31));
  EXPECT_EQ(lex_.get_KodObce(), 500011u);
  EXPECT_EQ(lex_.get_PocetObyvatel(), 1600u);
  // Validity changes between two neighbouring days: 31 December still belongs to the old
  // municipality, 1 January already to the new one.
  lex_.put_Datum(Date(2005, 1, 1));
  EXPECT_EQ(lex_.get_KodObce(), 500062u);
  EXPECT_EQ(lex_.get_NazevObce(), "Nová Obec");
  EXPECT_EQ(lex_.get_IsSatelit(), 1);
  // Population and price class of Hrušky change on 1 January 2004.
  lex_.SelectCode(500011);
  lex_.put_Datum(Date(2003, 12, 31));
  EXPECT_EQ(lex_.get_PocetObyvatel(), 1500u);
  // Class 0 stands for a day on which the municipality has no price class; 11 applies from the
  // next day.
  EXPECT_EQ(lex_.get_KodCenySP(), 0);
  lex_.put_Datum(Date(2004, 1, 1));
  EXPECT_EQ(lex_.get_PocetObyvatel(), 1600u);
  EXPECT_EQ(lex_.get_KodCenySP(), 11);
  // Renamed municipality and region.
  lex_.SelectCode(500046);
  lex_.put_Datum(Date(2003, 12, 31));
  EXPECT_EQ(lex_.get_NazevObce(), "Stará Cvrčovice");
  EXPECT_EQ(lex_.get_NazevKraje(), "Jihomoravský kraj");
  lex_.put_Datum(Date(2004, 1, 1));
  EXPECT_EQ(lex_.get_NazevObce(), "Cvrčovice");
  // The date may also go backwards with the selection kept: the region has its earlier name, and
  // the municipality is still an "obec".
  lex_.put_Datum(Date(2001, 5, 29));
  EXPECT_EQ(lex_.get_NazevKraje(), "Brněnský kraj");
  EXPECT_EQ(lex_.get_StatutText(), "obec");
  lex_.put_Datum(Date(2006, 10, 10));
  EXPECT_EQ(lex_.get_StatutText(), "město");
}

// A population of 0 is ambiguous by itself, so get_MaPocetObyvatel tells whether there is a figure
// at all. The shipped data has the other case, a municipality with a recorded 0 for which it
// answers 1.
TEST_F(LexikonFixture, AMunicipalityWithoutFiguresHasNoPopulation) {
  lex_.put_Datum(Date(2006, 1, 1));
  lex_.SelectCode(500011);
  EXPECT_EQ(lex_.get_MaPocetObyvatel(), 1);
  lex_.SelectCode(620010);  // Dvorce, in Nová Obec from 2005
  ASSERT_EQ(lex_.get_ValidData(), 1);
  ASSERT_EQ(lex_.get_KodObce(), 500062u);
  EXPECT_EQ(lex_.get_PocetObyvatel(), 0u);
  EXPECT_EQ(lex_.get_MaPocetObyvatel(), 0);
  // A selection that failed has no figure either.
  lex_.SelectCode(999999);
  EXPECT_EQ(lex_.get_MaPocetObyvatel(), 0);
}

// Both ends of a map's validity are inclusive: Brno's is there from 1 March 2004 but not on 29
// February, Prague's still on 31 December 2003 but not the day after.
TEST_F(LexikonFixture, PriceMapValidityAndOpenEnd) {
  lex_.SelectCode(582786);
  lex_.put_Datum(Date(2004, 2, 29));
  EXPECT_EQ(lex_.get_CMNazev(), "");
  lex_.put_Datum(Date(2004, 3, 1));
  EXPECT_EQ(lex_.get_CMNazev(), "Cenová mapa města Brna");
  EXPECT_EQ(lex_.get_CMVyhlaska(), "vyhl. 1/2004");
  EXPECT_EQ(lex_.get_CMVestnik(), "CV 2/2004");
  EXPECT_EQ(lex_.get_CMPlatnostOd(), Date(2004, 3, 1));
  EXPECT_EQ(lex_.get_CMPlatnostDo(), kLexikonOpenEnd);
  lex_.SelectCode(554782);
  lex_.put_Datum(Date(2003, 12, 31));
  EXPECT_EQ(lex_.get_CMNazev(), "Cenová mapa Prahy");
  EXPECT_EQ(lex_.get_CMPlatnostOd(), Date(2002, 1, 1));
  EXPECT_EQ(lex_.get_CMPlatnostDo(), Date(2003, 12, 31));
  lex_.put_Datum(Date(2004, 1, 1));
  EXPECT_EQ(lex_.get_CMNazev(), "");
}

TEST_F(LexikonFixture, DateArgumentsAndToday) {
  // The time of day is cut off, not rounded: 38061.75 becomes 38061.
  lex_.put_Datum(38061.75);
  EXPECT_EQ(lex_.get_Datum(), 38061.0);
  // Zero is not a date but a request for today.
  lex_.put_Datum(0);
  EXPECT_EQ(lex_.get_Datum(), static_cast<double>(lexikon::TodaySerial()));
  // NaN needs its own case because every ordered comparison with it is false, so a range check can
  // let it through.
  for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity(), 3e6}) {
    // Caught by hand because the code and the text of the error are checked, not only its type.
    try {
      lex_.put_Datum(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const ELexikonError& e) {
      EXPECT_EQ(e.Code, LEX_E_INVALIDARG);
      EXPECT_NE(e.Message.Pos("put_Datum"), 0);
    }
  }
  // The refused values left the date as it was before the loop.
  EXPECT_EQ(lex_.get_Datum(), static_cast<double>(lexikon::TodaySerial()));
}

// Counts include the closing entry, so 4 means three regions. Entries come ordered by name, not by
// code, and in Czech order, where "Ch" follows "H": Hrušky stands before Chrlice Nové.
TEST_F(LexikonFixture, ListsUseTheTwoCallProtocol) {
  lex_.put_Datum(Date(2006, 1, 1));
  const int n = lex_.GetRegions(nullptr);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(Pairs(Fetch(n, [&](TStrCode* b) { return lex_.GetRegions(b); })),
            (PairList{{"Hlavní město Praha", 11}, {"Jihomoravský kraj", 62}, {"Středočeský kraj", 21}}));
  EXPECT_EQ(Pairs(Fetch(lex_.GetDistricts(62, nullptr), [&](TStrCode* b) { return lex_.GetDistricts(62, b); })),
            (PairList{{"Brno-město", 2}, {"Brno-venkov", 3}}));
  EXPECT_EQ(Pairs(Fetch(lex_.GetMunicipalities(62, 3, nullptr),
                        [&](TStrCode* b) { return lex_.GetMunicipalities(62, 3, b); })),
            (PairList{{"Cvrčovice", 500046}, {"Hrušky", 500011}, {"Chrlice Nové", 500020}, {"Nová Obec", 500062}}));
  EXPECT_EQ(Pairs(Fetch(lex_.GetCadastralAreas(554782, nullptr),
                        [&](TStrCode* b) { return lex_.GetCadastralAreas(554782, b); })),
            (PairList{{"Nové Město", 727181}, {"Vinohrady", 728001}}));
  // The parts of a municipality are the register's parts with their own
  // codes, not its cadastral areas; a part with two post codes is listed once.
  const auto parts = [&](std::uint32_t municipality) {
    return Pairs(Fetch(lex_.GetMunicipalityParts(municipality, nullptr),
                       [&](TStrCode* b) { return lex_.GetMunicipalityParts(municipality, b); }));
  };
  EXPECT_EQ(parts(500011), (PairList{{"Hrušky", 414913}, {"Lhota", 55247}, {"Zahrádky", 414930}}));
  EXPECT_EQ(parts(554782), (PairList{{"Nové Město", 730001}, {"Vinohrady", 400416}}));
  // A municipality without parts gives an empty list, not an error.
  EXPECT_EQ(parts(500020), PairList{});
  EXPECT_EQ(Pairs(Fetch(lex_.GetDistrictCadastralAreas(62, 3, nullptr),
                        [&](TStrCode* b) { return lex_.GetDistrictCadastralAreas(62, 3, b); })),
            (PairList{{"Cvrčovice", 620030}, {"Dvorce", 620010}, {"Hrušky", 620001}, {"Chrlice", 620020}}));
  // Unknown arguments give only the closing entry.
  EXPECT_EQ(lex_.GetDistricts(99, nullptr), 1);
  EXPECT_EQ(lex_.GetCadastralAreas(999999, nullptr), 1);
}

TEST_F(LexikonFixture, ListsFollowTheDate) {
  lex_.put_Datum(Date(2004, 6, 30));
  EXPECT_EQ(Pairs(Fetch(lex_.GetCadastralAreas(500011, nullptr),
                        [&](TStrCode* b) { return lex_.GetCadastralAreas(500011, b); })),
            (PairList{{"Dvorce", 620010}, {"Hrušky", 620001}}));
  // Three municipalities and the closing entry; the same call lists four of them in 2006.
  EXPECT_EQ(lex_.GetMunicipalities(62, 3, nullptr), 4);   // no Nová Obec yet
  // Nor its parts.
  EXPECT_EQ(lex_.GetMunicipalityParts(500062, nullptr), 1);
  lex_.put_Datum(Date(2005, 1, 1));
  EXPECT_EQ(Pairs(Fetch(lex_.GetMunicipalityParts(500062, nullptr),
                        [&](TStrCode* b) { return lex_.GetMunicipalityParts(500062, b); })),
            (PairList{{"Nová Obec", 414950}}));
  lex_.put_Datum(Date(1995, 1, 1));
  EXPECT_EQ(lex_.GetCadastralAreas(500011, nullptr), 4);  // with Zaniklé
  lex_.put_Datum(Date(2001, 1, 1));
  // The order follows the names of the day as well: as "Brněnský kraj" region 62 comes before
  // "Hlavní město Praha", as "Jihomoravský kraj" after it.
  EXPECT_EQ(Pairs(Fetch(lex_.GetRegions(nullptr), [&](TStrCode* b) { return lex_.GetRegions(b); }))[0],
            (std::pair<std::string, std::uint32_t>{"Brněnský kraj", 62}));
}

// The capacity counts the closing entry too: with 2 the buffer takes one municipality and the end
// mark. The return value stays the full count of 5, so a caller can tell that the list was cut.
TEST_F(LexikonFixture, CapacityCutsTheListAtItsClosingEntry) {
  TStrCode buffer[3] = {{"x", 1}, {"x", 1}, {"x", 1}};
  const int n = lex_.GetMunicipalities(62, 3, buffer, 2);
  EXPECT_EQ(n, 5);
  EXPECT_STREQ(buffer[0].Text, "Cvrčovice");
  EXPECT_EQ(buffer[1].Text, nullptr);
  EXPECT_STREQ(buffer[2].Text, "x");   // untouched
  // With capacity 0 not even the closing entry is written, so the buffer keeps what the call
  // before left in it.
  EXPECT_EQ(lex_.GetMunicipalities(62, 3, buffer, 0), 5);
  EXPECT_STREQ(buffer[0].Text, "Cvrčovice");
  // Room for one entry takes only the closing one, whose Kind of 0 replaces the 7.
  TChangeDate dates[1] = {{7, 7}};
  EXPECT_EQ(lex_.GetChangeDates(500011, dates, 1), 4);
  EXPECT_EQ(dates[0].Kind, 0);
  EXPECT_THROW(lex_.GetRegions(buffer, -2), ELexikonError);
}

// The codes are those of municipalities, also for the names of areas: Bystrc carries Brno's
// 582786. Hrušky is both a municipality and its area, yet appears once.
TEST_F(LexikonFixture, NameListIsInCompareNamesOrder) {
  lex_.put_Datum(Date(2006, 1, 1));
  const auto list = Fetch(lex_.GetNameList(nullptr), [&](TStrCode* b) { return lex_.GetNameList(b); });
  // Municipalities and their areas, each name once per municipality.
  EXPECT_EQ(Pairs(list),
            (PairList{{"Brno", 582786},    {"Bystrc", 582786},  {"Cvrčovice", 500046},
                      {"Čáslavky", 500054}, {"Dvorce", 500062},  {"Hrušky", 500011},
                      {"Chrlice", 500020},  {"Chrlice Nové", 500020}, {"Nová Obec", 500062},
                      {"Nové Město", 554782}, {"Praha", 554782}, {"Veveří", 582786},
                      {"Vinohrady", 554782}}));
  for (size_t i = 1; i < list.size(); ++i)
    EXPECT_LE(lex_.CompareNames(list[i - 1].Text, list[i].Text), 0) << list[i].Text;
  // The halving search of the lexicon window lands on the typed name.
  const std::string typed = "Hrušky";
  // Over the 13 names mid goes 6 (Chrlice, too far), 3 (Čáslavky), 4 (Dvorce) and 5 (Hrušky). The
  // search depends on CompareNames agreeing with the list's order: comparing plain bytes would put
  // "Chrlice" before "Hrušky" and turn the first step the wrong way.
  size_t lo = 0, hi = list.size(), mid = 0;
  while (hi - lo >= 2) {
    mid = lo + (hi - lo) / 2;
    const int c = lex_.CompareNames(list[mid].Text, typed.c_str());
    if (c == 0) break;
    if (c < 0) lo = mid; else hi = mid;
  }
  EXPECT_EQ(std::string(list[mid].Text), typed);
}

// Changes falling on one day share an entry with their kinds combined, and the entries run by
// date. The fourth is the closing one, known by its Kind of 0.
TEST_F(LexikonFixture, ChangeDatesOfAMunicipality) {
  const int n = lex_.GetChangeDates(500011, nullptr);
  std::vector<TChangeDate> dates(static_cast<size_t>(n));
  ASSERT_EQ(lex_.GetChangeDates(500011, dates.data()), n);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(dates[0].Date, Date(1996, 1, 1));   // Zaniklé ends
  EXPECT_EQ(dates[0].Kind, LEX_CHANGE_EXISTENCE | LEX_CHANGE_NAME);
  EXPECT_EQ(dates[1].Date, Date(2004, 1, 1));
  EXPECT_EQ(dates[1].Kind, LEX_CHANGE_PRICE_CLASS | LEX_CHANGE_POPULATION);
  EXPECT_EQ(dates[2].Date, Date(2005, 1, 1));   // Dvorce leaves
  // An area that moves to another municipality counts as a change of existence for the one it
  // leaves, though the area itself goes on.
  EXPECT_EQ(dates[2].Kind, LEX_CHANGE_EXISTENCE);
  EXPECT_EQ(dates[3].Kind, 0);
  // Open ends and "since ever" are no change dates.
  EXPECT_EQ(lex_.GetChangeDates(500020, nullptr), 1);
  // One date and the closing entry.
  EXPECT_EQ(lex_.GetChangeDates(582786, nullptr), 2);   // the price map begins
}

// The text depends on the two arguments alone, with no date or place set here. A pair without a
// text, or a negative class, gives an empty string and no error.
TEST_F(LexikonFixture, PositionTextByClassAndDecree) {
  EXPECT_EQ(lex_.GetBuildingLandPositionText(11, 10), "cenová skupina 11: 4 × F");
  EXPECT_EQ(lex_.GetBuildingLandPositionText(11, 9), "cenová skupina 11: 4 × F");
  EXPECT_EQ(lex_.GetBuildingLandPositionText(11, 7), "cenová skupina 11: 350 Kč/m2");
  EXPECT_EQ(lex_.GetBuildingLandPositionText(11, 8), "");
  EXPECT_EQ(lex_.GetBuildingLandPositionText(-5, 10), "");
}

TEST_F(LexikonFixture, FindObceByPostCodeAndByName) {
  lex_.put_Datum(Date(2006, 1, 1));
  auto find = [&](const char* text) {
    const int n = lex_.FindObceByPSC(text, nullptr);
    std::vector<TObceList> out(static_cast<size_t>(n));
    EXPECT_EQ(lex_.FindObceByPSC(text, out.data()), n);
    EXPECT_EQ(out.back().CastObce, nullptr);
    out.pop_back();
    return out;
  };
  // A post code is found with the space or, as below, without it.
  auto bystrc = find("635 00");
  ASSERT_EQ(bystrc.size(), 1u);
  EXPECT_STREQ(bystrc[0].CastObce, "Bystrc");
  EXPECT_STREQ(bystrc[0].Obec, "Brno");
  EXPECT_STREQ(bystrc[0].Okres, "Brno-město");
  EXPECT_STREQ(bystrc[0].Kraj, "Jihomoravský kraj");
  EXPECT_EQ(bystrc[0].PSC, 63500u);
  // Value ties a found place to the selection: GetKodKUForObec turns it into the code of a
  // cadastral area, which SelectCode accepts.
  EXPECT_EQ(lex_.GetKodKUForObec(bystrc[0].Value), 610003u);

  auto hrusky = find("66461");
  ASSERT_EQ(hrusky.size(), 2u);
  EXPECT_STREQ(hrusky[0].CastObce, "Dvorce");
  EXPECT_STREQ(hrusky[0].Obec, "Nová Obec");   // Dvorce's municipality at the date
  EXPECT_EQ(lex_.GetKodKUForObec(hrusky[0].Value), 620010u);
  EXPECT_STREQ(hrusky[1].CastObce, "Hrušky");
  EXPECT_EQ(lex_.GetKodKUForObec(hrusky[1].Value), 620001u);

  // A town name, in any letter case; the post locality of Prague by its tail.
  auto byName = find("  hRUŠKY ");
  ASSERT_EQ(byName.size(), 1u);
  EXPECT_EQ(byName[0].PSC, 66461u);
  auto prague = find("Praha 1-Nové Město");
  ASSERT_EQ(prague.size(), 1u);
  EXPECT_STREQ(prague[0].Obec, "Praha");
  EXPECT_EQ(lex_.GetKodKUForObec(prague[0].Value), 727181u);
  // A place tied to no municipality keeps its post code but selects nothing.
  auto lonely = find("Samota");
  ASSERT_EQ(lonely.size(), 1u);
  EXPECT_STREQ(lonely[0].Obec, "");
  EXPECT_EQ(lex_.GetKodKUForObec(lonely[0].Value), 0u);
  // Places the name match leaves untied are tied by the parts of
  // municipalities with their post code and name: to the municipality of
  // the part (of two, the one in the place's district), whose district they
  // then name, and to its main area.
  const struct {
    const char* postCode;
    const char* place;
    const char* municipality;
    const char* district;
    const char* region;
    // 0 where the place is tied to no municipality; such a row still names a district and a
    // region.
    std::uint32_t area;
  } tied[] = {
      {"66462", "Lhota", "Hrušky", "Brno-venkov", "Jihomoravský kraj", 620001},
      {"66465", "Zahrádky", "Hrušky", "Brno-venkov", "Jihomoravský kraj", 620001},
      {"66463", "Kocourov", "Čáslavky", "Praha-východ", "Středočeský kraj", 630001},
      {"66462", "Samota", "", "Brno-venkov", "Jihomoravský kraj", 0},
  };
  for (const auto& c : tied) {
    SCOPED_TRACE(c.place);
    const TObceList* row = nullptr;
    // Held in a variable because row points into it and is read after the loop.
    const auto places = find(c.postCode);
    for (const TObceList& p : places)
      if (std::string(p.CastObce) == c.place) row = &p;
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->Obec, c.municipality);
    EXPECT_STREQ(row->Okres, c.district);
    EXPECT_STREQ(row->Kraj, c.region);
    EXPECT_EQ(lex_.GetKodKUForObec(row->Value), c.area);
  }
  // Brno by its name: the place of that name.
  auto brno = find("Brno");
  ASSERT_EQ(brno.size(), 1u);
  EXPECT_EQ(lex_.GetKodKUForObec(brno[0].Value), 610003u);

  // Finding nothing gives just the closing entry, for an empty or null text too. The text with a
  // quote in it is looked up like any other name.
  EXPECT_EQ(lex_.FindObceByPSC("99999", nullptr), 1);
  EXPECT_EQ(lex_.FindObceByPSC("Nikde", nullptr), 1);
  EXPECT_EQ(lex_.FindObceByPSC("", nullptr), 1);
  EXPECT_EQ(lex_.FindObceByPSC(nullptr, nullptr), 1);
  EXPECT_EQ(lex_.FindObceByPSC("' OR 1=1 --", nullptr), 1);
  EXPECT_EQ(lex_.GetKodKUForObec(987654), 0u);
}

// The two objects get different dates and places in turn before either is read, so state shared
// between them would give lex_ the answers of the other.
TEST_F(LexikonFixture, InstancesShareTheDatabaseButNotTheirState) {
  TCOMILexikonT other = TCOMILexikonT::Create();
  lex_.put_Datum(Date(2003, 1, 1));
  other.put_Datum(Date(2006, 1, 1));
  lex_.SelectCode(500011);
  other.SelectCode(582786);
  EXPECT_EQ(lex_.get_PocetObyvatel(), 1500u);
  EXPECT_EQ(other.get_NazevObce(), "Brno");
  EXPECT_EQ(lex_.get_NazevObce(), "Hrušky");

  // Lexicons of several threads read the shared database at once.
  std::vector<std::thread> threads;
  // One slot for each thread, so the counting needs no lock; the slots are read only after all
  // threads are joined.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &wrong] {
      // Each thread has its own object, since a selection made by another thread would change the
      // answers between the two calls.
      TCOMILexikonT mine = TCOMILexikonT::Create();
      for (int i = 0; i < 200; ++i) {
        // Odd threads select an area of Hrušky and even ones an area of Brno, so a mixed-up answer
        // shows as the wrong municipality.
        mine.SelectCode(t % 2 ? 620001 : 610020);
        if (mine.get_KodObce() != (t % 2 ? 500011u : 582786u)) ++wrong[static_cast<size_t>(t)];
        if (mine.GetCadastralAreas(582786, nullptr) != 3) ++wrong[static_cast<size_t>(t)];
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}
