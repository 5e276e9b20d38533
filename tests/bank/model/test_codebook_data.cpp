// The code books the program ships: every table builds into the file the
// build laid into the program folder, the tool's conversion goes both ways
// byte for byte, and the books hold the rows the program relies on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "QZTestSupport.h"
#include "bank/model/CodeBookText.h"
#include "bank/model/CodeBooks.h"

namespace {

// A UTF-8 text as the tables hold it (the program's own literals are code page 1250).
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Binary mode keeps the bytes as they are, which the byte for byte comparison needs. A file that
// cannot be opened gives an empty string, so callers have to check for that where it matters.
std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tests run on the books as built into the program folder. The loader reports damage by a box,
// so a recorded box in SetUp stops the test before its body. A missing file raises no box, which
// is why the tests look at the tables too.
class CodeBookData : public ::testing::Test {
protected:
    void SetUp() override
    {
        qztest::LoadBuiltCodeBooks();
        ASSERT_TRUE(boxes.boxes.empty());
    }
    void TearDown() override { FreeCodeBooks(); }
    qztest::BoxRecorder boxes;
};

TEST_F(CodeBookData, EveryBookLoadsAndRoundTripsByteForByte)
{
    for (int b = 0; b < CODE_BOOK_COUNT; ++b) {
        const char* file = CodeBookFileName(static_cast<eCodeBook>(b));
        SCOPED_TRACE(file);
        std::string name = file;
        // The four characters of ".dat" give way to ".txt", the table the book was built from.
        name.replace(name.size() - 4, 4, ".txt");
        const std::string table = readAll(std::filesystem::path(qztest::CodeBookSources()) / name);
        const std::string built = readAll(std::filesystem::path(VESTORA_PROGRAM_DIR) / "CodeBooks" / file);
        ASSERT_FALSE(table.empty());
        std::vector<BookCodeRecord> records;
        std::string error;
        ASSERT_TRUE(ParseCodeBookText(table, records, error)) << error;
        const std::vector<unsigned char> encoded = EncodeCodeBook(records);
        // One direction: the source table, parsed and encoded, must equal the built file, which
        // also catches a build left behind by a changed table.
        EXPECT_EQ(std::string(encoded.begin(), encoded.end()), built);
        std::vector<BookCodeRecord> decoded;
        eCodeBookError why = cbeNone;
        ASSERT_TRUE(DecodeCodeBookRecords(reinterpret_cast<const unsigned char*>(built.data()), built.size(), decoded,
                                          why));
        // The other direction: the built file, decoded and formatted, must give the source text
        // back with nothing lost.
        EXPECT_EQ(FormatCodeBookText(decoded), table);

        const BookCodeItem* loaded = CodeBookTable(static_cast<eCodeBook>(b));
        ASSERT_NE(loaded, nullptr);
        std::size_t n = 0;
        for (const BookCodeItem* e = loaded; e->P1; ++e, ++n) {
            // This holds for the added "not stated" entry as well, because it takes the first
            // record's key.
            EXPECT_EQ(e->Key, CodeBookListNumber(static_cast<eCodeBook>(b)));
            EXPECT_GT(std::strlen(e->P1), 0u);
            EXPECT_NE(e->Name, nullptr);
        }
        // Loading puts the "not stated" entry in front of cbRpz, so that book has one row more in
        // memory than in its file.
        EXPECT_EQ(n, records.size() + (b == cbRpz ? 1 : 0));
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// A missing code gives the shared empty entry, so a missing row and a row without a name both come
// back as "". The checks against "" below therefore catch either. The text belongs to the loaded
// table and must not be used after FreeCodeBooks.
const char* nameOf(eCodeBook book, const char* code)
{
    const BookCodeItem* e = FindBookCodeByCodeText(code, CodeBookTable(book));
    return e && e->Name ? e->Name : "";
}

TEST_F(CodeBookData, RowsTheProgramReliesOn)
{
    EXPECT_EQ(CodeBookListNumber(cbUvrUcel), 0x39FF);
    EXPECT_STREQ(CodeBookTable(cbRpz)[0].P1, "NAN");
    EXPECT_STREQ(CodeBookTable(cbRpz)[0].Name, "neuvedeno");
    EXPECT_STRNE(nameOf(cbTechStavN, "02"), "");
    EXPECT_STRNE(nameOf(cbFormUziv, "02"), "");
    EXPECT_STREQ(nameOf(cbKonstrukceN, "06"), "jiná");
    for (const char* kind : {"KSKN", "KSN", "KSP", "BKSP", "BKSN", "SDEL"})
        EXPECT_STRNE(nameOf(cbKupniCenaN, kind), "") << kind;
    // The risk kinds are addressed by position 0 to 10 and carry those codes.
    const BookCodeItem* risks = CodeBookTable(cbRizikaNem);
    // Position and code have to agree, 0 at index 0 up to 10 at index 10; inserting or reordering
    // rows would break this.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(CodeBookCodeOf(risks[i].P1), i);
    for (int i = 1; i <= 14; ++i) {
        char code[3];
        // Codes are compared as text, so 1 must be written "01"; the buffer holds two digits and
        // the end mark.
        std::snprintf(code, sizeof code, "%02d", i);
        EXPECT_STRNE(nameOf(cbUvrUcel, code), "") << code;
    }
    // Valuation kinds 1 to 5 at positions 0 to 4.
    const BookCodeItem* kinds = CodeBookTable(cbTypOceneni);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CodeBookCodeOf(kinds[i].P1), i + 1);
    // Building kinds by the title deeds' numbers, and the estimate's "CP".
    const BookCodeItem* buildings = CodeBookTable(cbTypBudov);
    EXPECT_STREQ(buildings[2].P1, "CP");
    // The look-up by number uses the packed form of "CP" and must land on the same row as the
    // position does.
    EXPECT_EQ(FindBookCodeByCode(CodeBookCodeOf("CP"), buildings), &buildings[2]);
    // The estimators' table: categories "i" and "c" only.
    std::size_t estimators = 0;
    for (const BookCodeItem* e = EstimatorsTable(); e->P1; ++e, ++estimators)
        EXPECT_TRUE(std::strcmp(e->Text3, "i") == 0 || std::strcmp(e->Text3, "c") == 0);
    EXPECT_EQ(estimators, 4u);
    // "17" is an old estimator number and becomes the code 101; "5" matches none and stays 5.
    EXPECT_EQ(TranslateBookCode("17"), 101);
    EXPECT_EQ(TranslateBookCode("5"), 5);
    // The built-in room kinds borrow their key from the loaded book of countable areas, so this
    // holds after loading.
    EXPECT_EQ(RoomKindsTable()[0].Key, CodeBookListNumber(cbZapocPlochy));
}

TEST(CodeBookBranches, SixteenRowsEndingWithNotStated)
{
    // No fixture is needed, as this table is there without loading any files.
    const BookCodeItem* t = BranchTable();
    std::size_t n = CodeBookCount(t);
    ASSERT_EQ(n, 16u);
    EXPECT_STREQ(t[15].P1, "PXXX");
    EXPECT_STREQ(t[15].Name, "Neuvedeno");
    // The look-up goes by Value, which does not follow the order of the codes: 0 belongs to P013
    // and 23 to P016, while -1 marks the "not stated" row.
    EXPECT_STREQ(CodeTextOfValue(-1, t), "PXXX");
    EXPECT_STREQ(CodeTextOfValue(0, t), "P013");
    EXPECT_STREQ(CodeTextOfValue(23, t), "P016");
    EXPECT_EQ(BookCodeNameByCodeText("P003", t), TKaString("pobočka Brno"));
}

TEST(CodeBookText, RefusesUnsoundTables)
{
    // Most rows below start with this sound header, so that the refusal comes from the fault named
    // beside them and not from the header.
    const std::string header = std::string(kCodeBookTextHeader) + "\n";
    struct Row {
        std::string text;
        const char* why;
    } rows[] = {
        {header + "1\t\tname\t\t\n", "empty code text"},
        {header + "1\t01\tname\t\n", "four fields"},
        {header + "x\t01\tname\t\t\n", "key no number"},
        {header + "01\t01\tname\t\t\n", "key with a leading zero"},
        {header + U8(u8"1\t01\tsnowman \u2603\t\t\n"), "character outside code page 1250"},
        {header + "1\t01\tbad \xC3\t\t\n", "no UTF-8"},
        {header + "1\t01\tname\t\t\r\n", "carriage return"},
        {header + "1\t01\tname\t\t", "no final line feed"},
        {"Key\tP1\n1\t01\n", "wrong header"},
        {"", "empty"},
    };
    for (const Row& r : rows) {
        std::vector<BookCodeRecord> records;
        std::string error;
        EXPECT_FALSE(ParseCodeBookText(r.text, records, error)) << r.why;
        EXPECT_FALSE(error.empty()) << r.why;
    }
    std::vector<BookCodeRecord> records;
    std::string error;
    // A sound row has five fields, here with a negative key and an empty fourth field.
    ASSERT_TRUE(ParseCodeBookText(header + U8(u8"-5\tč\tŽluťoučký kůň\t\tx\n"), records, error)) << error;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Key, -5);
    // The parser turns UTF-8 into code page 1250, where "č" is the single byte E8; formatting
    // below turns it back.
    EXPECT_EQ(*records[0].P1, "\xE8");
    EXPECT_FALSE(records[0].Text3.has_value());
    EXPECT_EQ(*records[0].Text4, "x");
    EXPECT_EQ(FormatCodeBookText(records), header + U8(u8"-5\tč\tŽluťoučký kůň\t\tx\n"));
}

TEST_F(CodeBookData, ChangedRowReadsIntoAStoredEstimate)
{
    // The valuer's way: one row of a table changed, the book rebuilt, and an
    // estimate that stores the entry's code shows the new name.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("codebook-change-" + std::to_string(::getpid()));
    // The process id in the name keeps runs at the same time apart, and the shipped tables stay
    // untouched.
    std::filesystem::create_directories(folder / "CodeBooks");
    std::string table = readAll(std::filesystem::path(qztest::CodeBookSources()) / "BC_tech_stav_n.txt");
    // The tabs on both sides tie the match to whole fields, so a longer name containing the same
    // word is not hit.
    const std::string before = U8(u8"\t02\tdobrý\t");
    const std::size_t at = table.find(before);
    // Replacing at npos would throw, so the test stops here if the row is not found.
    ASSERT_NE(at, std::string::npos);
    table.replace(at, before.size(), U8(u8"\t02\tvelmi dobrý\t"));
    std::vector<BookCodeRecord> records;
    std::string error;
    ASSERT_TRUE(ParseCodeBookText(table, records, error)) << error;
    ASSERT_EQ(WriteCodeBookFile((folder / "CodeBooks" / "BC_tech_stav_n.dat").string(), records), 0);
    // This load takes the place of the books SetUp loaded, and the folder holds this one book
    // alone.
    LoadCodeBooksFrom(TKaString((folder.string() + "/").c_str()));
    const BookCodeItem* entry = FindBookCodeByCodeText("02", CodeBookTable(cbTechStavN));
    // The entry itself is not null even on a miss, so the name is what has to be checked.
    ASSERT_NE(entry->Name, nullptr);
    EXPECT_STREQ(entry->Name, "velmi dobrý");
    std::filesystem::remove_all(folder);
}

}  // namespace
