/*
 * Tests the lexicon builder from both sides: a faulty source folder is refused with the expected
 * message, and a sound one becomes a database that SQLite can read back. Both tests start from
 * FixtureFiles and let WriteSources put the texts into a TempFolder of their own. The faulty cases
 * are rows of a parameter table run by a single test body, which alters its copy of the fixture
 * before writing it. The sound case asks SQLite directly instead of going through a lexicon
 * object.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "platform/lexicon/LexikonFixture.h"

using lexikon_test::FixtureFiles;
using lexikon_test::TempFolder;
using lexikon_test::WriteFile;
using lexikon_test::WriteSources;

namespace {

// append wins over replace; with both null the file is left out of the folder, which is how a
// missing source is tested.
struct BadSource {
  const char* file;
  const char* append;     // added to the file's fixture text
  const char* replace;    // or the file's whole text (when append is null)
  const char* message;    // part of the builder's message
};

class LexikonBuilderErrors : public ::testing::TestWithParam<BadSource> {};

TEST_P(LexikonBuilderErrors, FaultySourceIsRefusedWithItsPlace) {
  const BadSource& c = GetParam();
  TempFolder folder;
  auto files = FixtureFiles();
  if (c.append) files[c.file] += c.append;
  else if (c.replace) files[c.file] = c.replace;
  else files.erase(c.file);
  WriteSources(folder.Path(), files);
  // An older database at the target stays as it was.
  const std::string db = folder.Path() + "/Lexikon.db";
  // The content need not be a database, but it must be a single word: it is read back below with
  // >>, which stops at a blank.
  WriteFile(db, "older");
  std::string error;
  EXPECT_FALSE(lexikon::BuildLexikonDatabase(folder.Path(), db, error));
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  std::ifstream in(db);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "older");
  // A refused build must not leave its .part file beside the target either.
  EXPECT_FALSE(std::ifstream(db + ".part").good());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LexikonBuilderErrors,
    ::testing::Values(
        BadSource{"populations.csv", nullptr, nullptr, "populations.csv: cannot be read"},
        BadSource{"regions.csv", nullptr, "region_code,region_name\n19,Praha\n",
                  "regions.csv: no column \"region_number_before_2008\""},
        BadSource{"populations.csv", "582786,many,,,\n", nullptr, "populations.csv line 4: \"population\" is not a number"},
        BadSource{"populations.csv", "500011,10,,2003-06-01,2003-07-01\n", nullptr,
                  "populations.csv line 4: overlaps"},
        BadSource{"statuses.csv", "123456,2,,,\n", nullptr, "statuses.csv line 5: unknown municipality 123456"},
        BadSource{"cadastral_area_facts.csv", "500011,x,1,0,,\n", nullptr, "unknown cadastral area 500011"},
        BadSource{"names.csv", "municipality,500011,Hrušky \x81,,\n", nullptr, "not UTF-8 text of code page 1250"},
        BadSource{"names.csv", "municipality,500011,\"Hrušky,,\n", nullptr, "names.csv: unterminated quote"},
        BadSource{"names.csv", "town,500011,Hrušky,,\n", nullptr, "names.csv line 6: unknown kind"},
        BadSource{"price_maps.csv", "582786,Mapa,,,2005-01-01,2004-12-31\n", nullptr, "the validity period is empty"},
        BadSource{"price_maps.csv", "582786,Mapa,,,2005-02-30,\n", nullptr, "valid_from is not a date"},
        BadSource{"validity.csv", "cadastral_area,640000,,,\n", nullptr, "parent_code needed"},
        BadSource{"validity.csv", "municipality,500099,3703,,\n", nullptr, "municipality 500099 has no name"},
        BadSource{"cadastral_areas.csv", "727181,Znovu,554782,101\n", nullptr, "duplicate code 727181"},
        BadSource{"post_codes.csv", "123,Nikde,3703,Brno-venkov,\n", nullptr, "\"post_code\" out of range"},
        BadSource{"municipality_parts.csv", nullptr, nullptr, "municipality_parts.csv: cannot be read"},
        BadSource{"municipality_parts.csv", "414913,Hruška,66461,500011,Hrušky,3703,116\n", nullptr,
                  "municipality_parts.csv line 11: part 414913 has another name or municipality"},
        BadSource{"municipality_parts.csv", "414999,Nikde,66461,123456,Nikde,3703,116\n", nullptr,
                  "municipality_parts.csv line 11: unknown municipality 123456"},
        BadSource{"municipality_parts.csv", "414999,Nikde,6646,500011,Hrušky,3703,116\n", nullptr,
                  "municipality_parts.csv line 11: \"post_code\" out of range"}));

TEST(LexikonBuilder, WritesATaggedReadOnlyDatabase) {
  TempFolder folder;
  WriteSources(folder.Path(), FixtureFiles());
  const std::string db = folder.Path() + "/Lexikon.db";
  std::string error;
  ASSERT_TRUE(lexikon::BuildLexikonDatabase(folder.Path(), db, error)) << error;
  // Rebuilding replaces the database in place.
  ASSERT_TRUE(lexikon::BuildLexikonDatabase(folder.Path(), db, error)) << error;
  // Opening read-only does not create a file, so a missing database fails here instead of turning
  // up as an empty one.
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT value FROM meta WHERE key = 'format'", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The text belongs to the statement, so it is compared before sqlite3_finalize releases it.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "2");
  sqlite3_finalize(st);
  // Names are kept as UTF-8.
  ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT text FROM name WHERE kind = 3 AND code = 500011", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // C5 A1 is the letter š in UTF-8; the escapes keep the expected bytes independent of this
  // source's own encoding.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), "Hru\xC5\xA1ky");
  sqlite3_finalize(st);
  sqlite3_close(h);
}

}  // namespace
