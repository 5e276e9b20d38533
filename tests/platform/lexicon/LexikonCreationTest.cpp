/*
 * Tests how a lexicon comes into being: which result or exception a missing, damaged or foreign
 * database gives, and what the wrapper TCOMILexikonT does with failed calls. The tests set the
 * database path, which later calls pick up, and then check the file with CheckLexikonDatabase or
 * create a lexicon over it. Files are made by the builder, written through SQLite, or copied from
 * the shipped database with chosen bytes changed. The last test also covers the memory of a file
 * found sound, so the order of its checks, writes and time stamps matters.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/lexicon/FixedLexikon.h"
#include "platform/lexicon/LexikonFixture.h"
#include "support/WithoutLibraries.h"

using lexikon_test::FixtureFiles;
using lexikon_test::TempFolder;
using lexikon_test::WriteFile;
using lexikon_test::WriteSources;

namespace {

class LexikonCreation : public ::testing::Test {
 protected:
  // The path set by a test outlives it, while folder_ is removed with the fixture object, so the
  // path is reset before the folder goes.
  void TearDown() override { SetLexikonDatabasePath(std::string()); }

  // Besides returning the result, checks that a lexicon is handed out exactly when the result is
  // LEX_OK. The lexicon is released on return, so callers see only the code.
  LexResult CreateAt(const std::string& path) {
    SetLexikonDatabasePath(path);
    std::shared_ptr<ILexikon> lex;
    const LexResult hr = CreateLexikon(lex);
    EXPECT_EQ(hr == LEX_OK, lex != nullptr);
    return hr;
  }

  std::string BuildFixture(const std::map<std::string, std::string>& files) {
    WriteSources(folder_.Path(), files);
    const std::string db = folder_.Path() + "/built.db";
    std::string error;
    // An ASSERT needs a function returning void, so a failed build is only recorded here and the
    // path is returned all the same.
    EXPECT_TRUE(lexikon::BuildLexikonDatabase(folder_.Path(), db, error)) << error;
    return db;
  }

  TempFolder folder_;
};

TEST_F(LexikonCreation, MissingDatabaseGivesTheInstallationMessage) {
  EXPECT_EQ(CreateAt(folder_.Path() + "/none.db"), LEX_E_NOTFOUND);
  EXPECT_EQ(CreateAt(folder_.Path()), LEX_E_NOTFOUND);   // a folder
  // The call before left the path at the folder itself, so the missing file is set again for the
  // wrapper's turn.
  SetLexikonDatabasePath(folder_.Path() + "/none.db");
  try {
    TCOMILexikonT::Create();
    ADD_FAILURE() << "created";
  } catch (const ELexikonError& e) {
    // The text is compared with the constant and then with its wording, so changing the constant
    // alone does not go unnoticed.
    EXPECT_EQ(e.Message, kLexikonNotFoundText);
    EXPECT_EQ(e.Message, "Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován.");
    EXPECT_EQ(e.Code, LEX_E_NOTFOUND);
  }
  TCOMILexikonT lex;
  // CreateInstance reports by result where Create throws, and leaves the wrapper unbound on
  // failure.
  EXPECT_EQ(lex.CreateInstance(), LEX_E_NOTFOUND);
  EXPECT_FALSE(lex.IsBound());
}

// The database library is loaded when a lexicon is first opened or built.
// Where it cannot be loaded, a sound database is not opened, as a file that
// cannot be opened is not, and no database is built: the lexicon's users get
// their error, the program goes on.
TEST(LexikonWithoutLibrary, NoLexiconOpensAndNoneIsBuilt) {
  vestora_test::ExpectWithoutLibraries(
      {"libsqlite3.so.0"},
      [] {
        // The sources and a database built from them, for the rest of the run.
        static TempFolder folder;
        // The folder is static because it must outlive this function: its path is returned, and
        // the second function opens built.db in it.
        WriteSources(folder.Path(), FixtureFiles());
        const std::string db = folder.Path() + "/built.db";
        std::string error;
        EXPECT_TRUE(lexikon::BuildLexikonDatabase(folder.Path(), db, error)) << error;
        SetLexikonDatabasePath(db);
        // Shows that the database is sound while the library can be loaded, so the refusal below
        // comes from the missing library and not from the file.
        EXPECT_EQ(CheckLexikonDatabase(TLexikonCheck::WholeFile), LEX_OK);
        SetLexikonDatabasePath(std::string());
        return folder.Path();
      },
      [](const std::string& folder) {
        // Faults are gathered as text and returned, one line for each failed check, so a single
        // run shows them all.
        std::string faults;
        SetLexikonDatabasePath(folder + "/built.db");
        if (CheckLexikonDatabase(TLexikonCheck::Opening) != LEX_E_NOTFOUND) faults += "checked\n";
        std::shared_ptr<ILexikon> lex;
        if (CreateLexikon(lex) != LEX_E_NOTFOUND || lex) faults += "created\n";
        // LexikonErrorText words this code as a file that cannot be opened; the exception from
        // Create carries the installation message for the same code.
        if (std::string(LexikonErrorText(LEX_E_NOTFOUND).c_str()) !=
            "Soubor lexikonu měst a obcí nelze otevřít.")
          faults += "text\n";
        const std::string rebuilt = folder + "/rebuilt.db";
        std::string error;
        if (lexikon::BuildLexikonDatabase(folder, rebuilt, error)) faults += "built\n";
        if (error.find("libsqlite3.so.0 cannot be loaded") == std::string::npos) faults += "error: " + error + "\n";
        struct stat st {};
        // Neither the target nor its .part file may exist after the failed build.
        if (::stat(rebuilt.c_str(), &st) == 0 || ::stat((rebuilt + ".part").c_str(), &st) == 0)
          faults += "a file left\n";
        return faults;
      });
}

TEST_F(LexikonCreation, DamagedDatabasesAreRefused) {
  const std::string good = BuildFixture(FixtureFiles());
  std::ifstream in(good, std::ios::binary);
  // The extra brackets around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Guards the cases below: the flipping starts at offset 4096, and a shorter file could pass
  // through unchanged.
  ASSERT_GT(bytes.size(), 8192u);

  struct Case {
    const char* name;
    std::string content;
  };
  std::string flipped = bytes;
  // Changes every 97th byte from offset 4096 on. XOR with a value other than zero always alters a
  // byte, and the first 4096 bytes with SQLite's header stay whole, so the damage has to be found
  // further in.
  for (size_t i = 4096; i < flipped.size(); i += 97) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
  // SQLite itself takes an empty file for an empty database, so empty.db shows that the lexicon
  // refuses it by its own check, as damaged and not as missing.
  const Case cases[] = {
      {"text.db", "This is no database at all, only some text."},
      {"empty.db", ""},
      {"half.db", bytes.substr(0, bytes.size() / 2)},
      {"flipped.db", flipped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_.Path() + "/" + c.name;
    WriteFile(path, c.content);
    EXPECT_EQ(CreateAt(path), LEX_E_DAMAGED);
  }
  // The untouched file still opens, so the refusals come from the changes and do not carry over to
  // another path.
  EXPECT_EQ(CreateAt(good), LEX_OK);
}

// Both files are valid SQLite databases and fail only on their content: the first has a format
// mark other than the builder's, the second has no meta table.
TEST_F(LexikonCreation, DatabaseOfAnotherLayoutIsRefused) {
  const std::string path = folder_.Path() + "/other.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE meta(key TEXT, value TEXT); INSERT INTO meta VALUES('format', '99');",
                         nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(CreateAt(path), LEX_E_DAMAGED);
  const std::string plain = folder_.Path() + "/plain.db";
  ASSERT_EQ(sqlite3_open(plain.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x);", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(CreateAt(plain), LEX_E_DAMAGED);
}

TEST_F(LexikonCreation, FailedCallsRaiseNamingTheCall) {
  TCOMILexikonT unbound;
  try {
    unbound.get_KodKU();
    ADD_FAILURE() << "no exception";
  } catch (const ELexikonError& e) {
    EXPECT_EQ(e.Code, LEX_E_NOTBOUND);
    // Pos gives 0 for no match, so any other value means that the message names the call.
    EXPECT_NE(e.Message.Pos("this->get_KodKU((unsigned_long*)&Value)"), 0);
  }
  auto broken = std::make_shared<FixedLexikon>();
  broken->Result = LEX_E_DATABASE;
  TCOMILexikonT failing(broken);
  try {
    failing.get_KodKU();
    ADD_FAILURE() << "no exception";
  } catch (const ELexikonError& e) {
    EXPECT_EQ(e.Code, LEX_E_DATABASE);
    // The whole message is compared here: the text for the code, then the failed call in brackets.
    EXPECT_EQ(e.Message,
              "Chyba při čtení lexikonu měst a obcí. (this->get_KodKU((unsigned_long*)&Value))");
  }
  // Each of these must throw too, whether it returns a number or a text or only selects a code.
  EXPECT_THROW(failing.GetRegions(nullptr), ELexikonError);
  EXPECT_THROW(failing.SelectCode(1), ELexikonError);
  EXPECT_THROW(failing.get_NazevObce(), ELexikonError);
  EXPECT_THROW(failing.GetKodKUForObec(1), ELexikonError);
  // Set answers serve the wrapper like the real lexicon.
  auto values = std::make_shared<FixedLexikon>();
  values->KodObce = 582786;
  values->KodCenySP = 21;
  values->PocetObyvatel = 11000;
  TCOMILexikonT fixed(values);
  fixed.SelectCode(610003);
  EXPECT_EQ(values->SelectedCode, 610003u);
  EXPECT_EQ(fixed.get_KodObce(), 582786u);
  EXPECT_EQ(fixed.get_KodCenySP(), 21);
  EXPECT_EQ(fixed.get_PocetObyvatel(), 11000u);
  // The same call with nullptr threw above, so the null argument was not the cause there; the set
  // Result was.
  EXPECT_EQ(fixed.GetRegions(nullptr), 1);
  // A code without a text of its own is shown in hexadecimal, so it can still be reported.
  EXPECT_EQ(LexikonErrorText(static_cast<LexResult>(0x80001234u)),
            "Neznámá chyba lexikonu měst a obcí (0x80001234).");
}

TEST_F(LexikonCreation, OpenedDatabaseIsSharedAndOutlivesTheFile) {
  const std::string db = BuildFixture(FixtureFiles());
  SetLexikonDatabasePath(db);
  TCOMILexikonT first = TCOMILexikonT::Create();
  // Later lexicons reuse the open connection even when the file has gone.
  ASSERT_EQ(std::remove(db.c_str()), 0);
  TCOMILexikonT second = TCOMILexikonT::Create();
  // Selecting a code and reading a name shows that the second lexicon can query data and was not
  // merely created.
  second.SelectCode(620001);
  EXPECT_EQ(second.get_NazevObce(), "Hrušky");
}

// What opening needs (the header, the schema, the format mark) is read at
// once; a page damaged deep in the file only when the file is read whole,
// which a lexicon does when it is first opened and which is not done again
// for the same, unchanged file once it was found sound.
TEST_F(LexikonCreation, OpeningReadsTheHeaderAndFormatTheWholeFileItsPages) {
  std::ifstream in(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db", std::ios::binary);
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t page = 4096, pages = shipped.size() / page;
  ASSERT_EQ(shipped.size() % page, 0u);
  // With this many pages, the page at three quarters of the file lies far from the first ones,
  // which opening reads.
  ASSERT_GT(pages, 1000u);
  std::string deep = shipped;
  // Evaluated from left to right, the offset falls on a page boundary: 1001 pages give 3003 / 4 =
  // 750, and 750 * 4096 = 3072000. The page is replaced by one of equal size, so the file's length
  // stays the same.
  deep.replace(pages * 3 / 4 * page, page, std::string(page, '\xAB'));
  std::string header = shipped;
  // The new text has exactly 16 characters, the length of the signature that starts an SQLite
  // file, so nothing behind it moves.
  header.replace(0, 16, "Vestora lexikon!");
  std::string formatMark = shipped;  // the page of the format mark (the second) zeroed
  formatMark.replace(page, page, std::string(page, '\0'));
  const struct {
    const char* name;
    std::string bytes;
    // Expected results of the two checks. They differ only for deep.db; a file cut or grown by one
    // page is already refused on opening.
    LexResult opening, whole;
  } cases[] = {
      {"sound.db", shipped, LEX_OK, LEX_OK},
      {"deep.db", deep, LEX_OK, LEX_E_DAMAGED},
      {"header.db", header, LEX_E_DAMAGED, LEX_E_DAMAGED},
      {"cut.db", shipped.substr(0, shipped.size() - page), LEX_E_DAMAGED, LEX_E_DAMAGED},
      {"grown.db", shipped + std::string(page, '\0'), LEX_E_DAMAGED, LEX_E_DAMAGED},
      {"format.db", formatMark, LEX_E_DAMAGED, LEX_E_DAMAGED},
      {"none.db", "", LEX_E_NOTFOUND, LEX_E_NOTFOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_.Path() + "/" + c.name;
    if (std::string(c.name) != "none.db") WriteFile(path, c.bytes);
    SetLexikonDatabasePath(path);
    EXPECT_EQ(CheckLexikonDatabase(TLexikonCheck::Opening), c.opening);
    EXPECT_EQ(CheckLexikonDatabase(TLexikonCheck::WholeFile), c.whole);
    // Creating a lexicon must agree with the whole-file check: deep.db passes the opening check
    // and still gives no lexicon.
    EXPECT_EQ(CreateAt(path), c.whole);
  }

  // Found sound read whole: a lexicon opened over the same, unchanged file
  // does not read it whole again (a page damaged since, the file's length
  // and time kept, goes unseen); a changed file is read whole again.
  const std::string path = folder_.Path() + "/checked.db";
  WriteFile(path, shipped);
  SetLexikonDatabasePath(path);
  ASSERT_EQ(CheckLexikonDatabase(TLexikonCheck::WholeFile), LEX_OK);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  {
    // Opened for both reading and writing, the file is not truncated, so only the one page
    // changes. The block closes the stream, and so writes its buffer out, before the times are put
    // back; a later write would set a new modification time.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(pages * 3 / 4 * page));
    f << std::string(page, '\xAB');
  }
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  // LEX_OK although the page is now damaged: length and time match the file found sound, so the
  // pages are not read again.
  EXPECT_EQ(CreateAt(path), LEX_OK);
  const std::string changed = folder_.Path() + "/changed.db";
  WriteFile(changed, shipped);
  SetLexikonDatabasePath(changed);
  ASSERT_EQ(CheckLexikonDatabase(TLexikonCheck::WholeFile), LEX_OK);
  // deep is as long as shipped, so the length cannot give the change away; the modification time
  // has to.
  WriteFile(changed, deep);
  struct timespec later[2] = {before.st_atim, before.st_mtim};
  // Index 1 is the modification time. Setting it explicitly keeps the test from depending on how
  // finely the file system records times.
  later[1].tv_sec += 5;
  ASSERT_EQ(::utimensat(AT_FDCWD, changed.c_str(), later, 0), 0);
  EXPECT_EQ(CheckLexikonDatabase(TLexikonCheck::WholeFile), LEX_E_DAMAGED);
  EXPECT_EQ(CreateAt(changed), LEX_E_DAMAGED);
}

}  // namespace
