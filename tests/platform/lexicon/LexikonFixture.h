// A small town-lexicon source folder written by the tests, built into a
// database of its own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "platform/lexicon/Lexikon.h"
#include "platform/lexicon/LexikonBuilder.h"
#include "platform/lexicon/LexikonDate.h"
#include "platform/win/Codepage.h"
#include "platform/win/Paths.h"

namespace lexikon_test {

// Literals of the tests are code page 1250; the sources are UTF-8.
inline std::map<std::string, std::string> FixtureFiles() {
  // Returned by value, so a test can change its own copy. Codes tie the files together: cadastral
  // area 620010 belongs to municipality 500011 until 2004-12-31 and to 500062 from 2005-01-01, the
  // day on which 500062 begins. 500062 is missing from municipalities.csv and gets its name from
  // names.csv and its district from validity.csv. Each text must end with a line break, because
  // tests append rows, and the builder's error tests expect line numbers that follow from the
  // number of rows here.
  return {
      {"regions.csv",
       "region_code,region_name,nuts3_code,region_number_before_2008\n"
       "19,Hlavní město Praha,CZ010,11\n"
       "27,Středočeský kraj,CZ020,21\n"
       "116,Jihomoravský kraj,CZ064,62\n"},
      {"districts.csv",
       "district_code,district_name,region_code,district_number_in_region\n"
       "3100,Hlavní město Praha,19,0\n"
       "3209,Praha-východ,27,9\n"
       "3702,Brno-město,116,2\n"
       "3703,Brno-venkov,116,3\n"},
      {"municipalities.csv",
       "municipality_code,municipality_name,district_code\n"
       "554782,Praha,3100\n"
       "582786,Brno,3702\n"
       "500011,Hrušky,3703\n"
       "500020,Chrlice Nové,3703\n"
       "500046,Cvrčovice,3703\n"
       "500054,Čáslavky,3209\n"},
      {"cadastral_areas.csv",
       "cadastral_area_code,cadastral_area_name,municipality_code,cadastral_workplace_code\n"
       "727181,Nové Město,554782,101\n"
       "728001,Vinohrady,554782,101\n"
       "610003,Bystrc,582786,702\n"
       "610020,Veveří,582786,702\n"
       "620001,Hrušky,500011,701\n"
       "620010,Dvorce,500011,701\n"
       "620020,Chrlice,500020,701\n"
       "620030,Cvrčovice,500046,701\n"
       "630001,Čáslavky,500054,209\n"},
      {"post_codes.csv",
       "post_code,place_name,district_code,district_name,municipality_code_by_name\n"
       "11000,Praha 1-Nové Město,3100,Hlavní město Praha,\n"
       "12000,Vinohrady,3100,Hlavní město Praha,\n"
       "60200,Brno,3702,Brno-město,582786\n"
       "63500,Bystrc,3702,Brno-město,\n"
       "66461,Hrušky,3703,Brno-venkov,500011\n"
       "66461,Dvorce,3703,Brno-venkov,\n"
       "66462,Samota,3703,Brno-venkov,\n"
       "66462,Lhota,3703,Brno-venkov,\n"
       "66465,Zahrádky,3703,Brno-venkov,\n"
       "66463,Kocourov,3703,Brno-venkov,\n"},
      // Parts of municipalities: Lhota is a part of Hrušky and of Čáslavky
      // under one post code (the place's district tells them apart);
      // Vinohrady has two post codes; Kocourov lies in another district than
      // the post places say.
      {"municipality_parts.csv",
       "part_code,part_name,post_code,municipality_code,municipality_name,district_code,region_code\n"
       "400416,Vinohrady,12000,554782,Praha,3100,19\n"
       "400416,Vinohrady,13000,554782,Praha,3100,19\n"
       "730001,Nové Město,11000,554782,Praha,3100,19\n"
       "414913,Hrušky,66461,500011,Hrušky,3703,116\n"
       "414930,Zahrádky,66465,500011,Hrušky,3703,116\n"
       "55247,Lhota,66462,500011,Hrušky,3703,116\n"
       "411001,Lhota,66462,500054,Čáslavky,3209,27\n"
       "601101,Kocourov,66463,500054,Čáslavky,3209,27\n"
       "414950,Nová Obec,66464,500062,Nová Obec,3703,116\n"},
      {"names.csv",
       "kind,code,name,valid_from,valid_to\n"
       "municipality,500046,Stará Cvrčovice,,2003-12-31\n"
       "region,116,Brněnský kraj,2000-01-01,2001-05-29\n"
       "cadastral_area,639999,Zaniklé,,1995-12-31\n"
       "municipality,500062,Nová Obec,2005-01-01,\n"},
      {"validity.csv",
       "kind,code,parent_code,valid_from,valid_to\n"
       "municipality,500062,3703,2005-01-01,\n"
       "cadastral_area,620010,500011,,2004-12-31\n"
       "cadastral_area,620010,500062,2005-01-01,\n"
       "cadastral_area,639999,500011,,1995-12-31\n"},
      {"statuses.csv",
       "municipality_code,status,valid_from,valid_to,note\n"
       "554782,5,,,\n"
       "582786,4,,,\n"
       "500046,2,2006-10-10,,\n"},
      {"status_texts.csv",
       "status,text\n"
       "0,obec\n"
       "2,město\n"
       "4,statutární město\n"
       "5,hlavní město\n"},
      {"price_classes.csv",
       "municipality_code,price_class,valid_from,valid_to,note\n"
       "554782,1,2001-10-01,,\n"
       "500011,11,2004-01-01,,\n"},
      {"building_land_positions.csv",
       "price_class,decree_from,decree_to,text\n"
       "11,9,10,cenová skupina 11: 4 × F\n"
       "11,6,7,cenová skupina 11: 350 Kč/m2\n"},
      {"populations.csv",
       "municipality_code,population,working_age,valid_from,valid_to\n"
       "500011,1500,900,,2003-12-31\n"
       "500011,1600,950,2004-01-01,\n"},
      {"municipality_facts.csv",
       "municipality_code,area_ha,amenities,valid_from,valid_to\n"
       "500011,1234,5,,\n"},
      {"cadastral_area_facts.csv",
       "cadastral_area_code,agricultural_position,agricultural_price,satellite,valid_from,valid_to\n"
       "620001,\"poloha 2, přirážka 10 %\",12.34,0,,\n"
       "620010,,3.5,1,,\n"},
      {"price_maps.csv",
       "municipality_code,name,decree,bulletin,valid_from,valid_to\n"
       "582786,Cenová mapa města Brna,vyhl. 1/2004,CV 2/2004,2004-03-01,\n"
       "554782,Cenová mapa Prahy,vyhl. 5/2002,CV 1/2002,2002-01-01,2003-12-31\n"},
      {"cadastral_workplaces.csv",
       "workplace_code,name,address,phone,fax,email\n"
       "701,Katastrální pracoviště Brno-venkov,Moravské nám. 1,541 000 000,541 000 001,kp@example.cz\n"},
  };
}

// A temporary folder removed with its files at the end.
class TempFolder {
 public:
  // Creates the folder at once, so Path can be used straight away. One object stands for one
  // folder: a copy would remove the same folder when destroyed, so keep it as a member, a local or
  // behind a pointer.
  TempFolder() {
    std::string pattern = platform::TempDir() + "lexikon-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the string's writable buffer,
    // and the final name can be taken from pattern only afterwards. ADD_FAILURE is used because an
    // ASSERT cannot return from a constructor.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempFolder() {
    // The quotes keep a path with blanks together as one argument for the shell.
    std::string cmd = "rm -rf '" + path_ + "'";
    // A failure is only printed: a static TempFolder is destroyed after the tests have ended, when
    // there is no test left to fail.
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", path_.c_str());
  }
  // Has no trailing slash, so callers add "/" before a file name.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Replaces the whole file. Binary mode keeps the bytes as given, which the tests with damaged
// databases depend on. The stream is closed on return, so the next call can already read the
// content.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Writes the source files (code page 1250 literals, written as UTF-8).
inline void WriteSources(const std::string& folder, const std::map<std::string, std::string>& files) {
  // Text that a test adds to the fixture is converted here as well, so it has to be in code page
  // 1250 too. Files absent from the map are not deleted from the folder, so a missing source can
  // be tested only in a new folder.
  for (const auto& [name, text] : files) WriteFile(folder + "/" + name, Cp1250ToUtf8(text));
}

// Builds the fixture database once per test suite and points new lexicons at it.
class LexikonFixture : public ::testing::Test {
 protected:
  // Runs once before the first test of a suite, so its tests share one built database and should
  // not change it. Suites deriving from this class run one after the other and each build their
  // own.
  static void SetUpTestSuite() {
    folder_ = new TempFolder();
    WriteSources(folder_->Path(), FixtureFiles());
    dbPath_ = folder_->Path() + "/Lexikon.db";
    std::string error;
    // An ASSERT is possible here because the function returns void; without the database none of
    // the tests could work.
    ASSERT_TRUE(lexikon::BuildLexikonDatabase(folder_->Path(), dbPath_, error)) << error;
  }
  static void TearDownTestSuite() {
    // The path is reset before the folder goes, so that later tests do not start with a path into
    // a removed folder.
    SetLexikonDatabasePath(std::string());
    delete folder_;
    // Each suite sets the pointer anew in SetUpTestSuite; null marks the time between suites.
    folder_ = nullptr;
  }
  void SetUp() override {
    // Set again for each test, since a test may have pointed the path elsewhere.
    SetLexikonDatabasePath(dbPath_);
    // Each test gets a new lexicon, so a code selected in one test does not carry over into the
    // next. Create throws if the database cannot be opened, which fails the test before its body
    // runs.
    lex_ = TCOMILexikonT::Create();
  }

  // Shortens dates in the tests: Date(2004, 3, 15) gives 38061. A day that does not exist gives 0,
  // so a mistyped date does not raise an error here.
  static std::uint32_t Date(int y, int m, int d) { return lexikon::SerialFromDate(y, m, d); }

  // A pointer, so that the folder lives from SetUpTestSuite to TearDownTestSuite and not until the
  // program ends. Being inline, the static members can be defined in this header without a source
  // file of their own.
  static inline TempFolder* folder_ = nullptr;
  static inline std::string dbPath_;
  // Released with the fixture object after each test, and so before TearDownTestSuite removes the
  // folder with the database.
  TCOMILexikonT lex_;
};

}  // namespace lexikon_test
