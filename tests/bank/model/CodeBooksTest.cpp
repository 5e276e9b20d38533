// The code books: the file format and its checksum, the loader's answers to
// damaged files, the program's set of code books and the look-ups.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexception.h"
#include "bank/model/CodeBooks.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Paths.h"
#include "support/RecordedBoxes.h"

namespace {

// Code books are taken through their whole life here: records are encoded, the bytes decoded or
// written to a folder and loaded, and the resulting tables searched. The decoder reports failure
// through an eCodeBookError, the loader through a message box, which the fixture records. A table
// handed out by the decoder, the builder or LoadCodeBookFrom belongs to the test and is held in a
// TTable. The program's own set of books is shared state instead: LoadCodeBooksFrom fills it and
// FreeCodeBooks empties it.
BookCodeRecord Rec(std::int32_t key, const char* p1, const char* name, const char* t3 = nullptr,
                   const char* t4 = nullptr)
{
    BookCodeRecord r;
    r.Key = key;
    if (p1) r.P1 = p1;
    if (name) r.Name = name;
    if (t3) r.Text3 = t3;
    if (t4) r.Text4 = t4;
    return r;
}

class CodeBooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[64];
        std::snprintf(name, sizeof name, "codebooks-%d", ::testing::UnitTest::GetInstance()->random_seed());
        // The test's name in the path keeps the tests' files apart: one test writes BC_rpz.dat,
        // while another relies on that file being missing.
        folder = platform::TempDir() + "/" + name + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(platform::MakeFolders(folder + "/CodeBooks"), 0);
    }
    void TearDown() override
    {
        FreeCodeBooks();
    }
    std::string Path(const char* file) const { return folder + "/CodeBooks/" + file; }
    // The loader puts the file name straight after this text, so the trailing separator is needed;
    // the path is also converted to the program's form, unlike in Path.
    TKaString Folder() const { return TKaString(platform::AnsiPath(folder + "/").c_str()); }
    void Write(const char* file, const std::vector<unsigned char>& bytes) const
    {
        ASSERT_EQ(platform::WriteFileAtomic(Path(file), bytes.data(), bytes.size()), 0);
    }

    // Every box recorded instead of shown, answered OK.
    vestora_test::Boxes boxes{KaBox::IdOk};
    std::string folder;
};

// Tables have to go back through FreeCodeBook, so the default delete of unique_ptr will not do.
struct TTableDeleter {
    void operator()(BookCodeItem* t) const { FreeCodeBook(t); }
};
using TTable = std::unique_ptr<BookCodeItem, TTableDeleter>;

TEST(CodeBookCrcTest, FeedsEachByteLowestBitFirst)
{
    // No bits: the initial register.
    EXPECT_EQ(CodeBookCrc16("", 0), 1);
    // One zero byte shifts the register left eight times: 1 << 8.
    const unsigned char zero = 0;
    EXPECT_EQ(CodeBookCrc16(&zero, 1), 0x0100);
    // Bit 0 of 0x01 comes in first and ends 7 places up.
    const unsigned char one = 1;
    // The initial 1 ends as 0x0100 and the data bit as 0x0080, together 0x0180.
    EXPECT_EQ(CodeBookCrc16(&one, 1), 0x0180);
    // Once bit 15 is set before a shift the polynomial comes in.
    const unsigned char two[2] = {0, 0};
    // 1 << 16 overflows on the 16th shift: (0x8000 << 1) ^ 0x1083.
    EXPECT_EQ(CodeBookCrc16(two, 2), 0x1083);
}

TEST_F(CodeBooksTest, AFileRoundTripsWithAbsentTextsAndTheTerminatingEntry)
{
    std::vector<BookCodeRecord> records = {Rec(7, "02", "Druhý", "i", "15"), Rec(7, "CP", nullptr),
                                           Rec(7, "X", "", "c", "-")};
    std::vector<unsigned char> bytes = EncodeCodeBook(records);
    // The body is scrambled: the version byte is not stored as 1.
    EXPECT_EQ(bytes[0], static_cast<unsigned char>(1 ^ CodeBookMask));
    eCodeBookError error = cbeNone;
    TTable t(DecodeCodeBook(bytes.data(), bytes.size(), false, error));
    ASSERT_TRUE(t);
    EXPECT_EQ(error, cbeNone);
    ASSERT_EQ(CodeBookCount(t.get()), 3u);
    EXPECT_STREQ(t.get()[0].P1, "02");
    EXPECT_STREQ(t.get()[0].Name, "Druhý");
    EXPECT_STREQ(t.get()[0].Text3, "i");
    EXPECT_EQ(t.get()[0].Key, 7);
    EXPECT_EQ(t.get()[0].Value, 0);
    // Length 0 is an absent text.
    EXPECT_EQ(t.get()[1].Name, nullptr);
    // This record had an empty name, not an absent one. Both are stored as length 0, so the
    // difference is lost and both come back as null.
    EXPECT_EQ(t.get()[2].Name, nullptr);
    // Walks over a table stop at the null code text, so one entry more than the count must exist.
    const BookCodeItem& end = t.get()[3];
    EXPECT_EQ(end.P1, nullptr);
    EXPECT_EQ(end.Name, nullptr);
    EXPECT_EQ(end.Key, 0);
    // Name look-ups skip the absent names without failing.
    EXPECT_EQ(BookCodeNameByCodeText("CP", t.get()), "");
    EXPECT_EQ(BookCodeNameByCodeText("02", t.get()), "Druhý");
}

TEST_F(CodeBooksTest, TheNotStatedEntryComesFirstWithTheFirstRecordsKey)
{
    // The two keys differ so that the test can tell which record lends its key to the added entry:
    // 42 is the first one's.
    WriteCodeBookFile(Path("BC_rpz.dat"), {Rec(42, "A1", "první"), Rec(43, "A2", "druhý")});
    BookCodeItem* t = nullptr;
    LoadCodeBookFrom(Folder(), "BC_rpz.dat", t, true);
    // From here the table is freed even when an ASSERT leaves the test early.
    TTable hold(t);
    ASSERT_TRUE(t);
    // Two records and the added entry make 3, so file row 0 moves to index 1 and the terminating
    // entry to index 3.
    ASSERT_EQ(CodeBookCount(t), 3u);
    EXPECT_STREQ(t[0].P1, "NAN");
    EXPECT_STREQ(t[0].Name, "neuvedeno");
    EXPECT_EQ(t[0].Key, 42);
    EXPECT_EQ(t[0].Text3, nullptr);
    EXPECT_STREQ(t[1].P1, "A1");
    EXPECT_EQ(t[3].P1, nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CodeBooksTest, DamagedFilesAreReportedByNameAndGiveNoTable)
{
    std::vector<unsigned char> good = EncodeCodeBook({Rec(1, "A", "a"), Rec(1, "B", "b")});
    // Rescrambles and re-sums a body so that only the layout is wrong.
    auto resum = [](std::vector<unsigned char> plain) {
        for (unsigned char& b : plain) b ^= CodeBookMask;
        // The sum covers the scrambled bytes, so the mask has to go on first. It is stored low
        // byte first.
        std::uint16_t crc = CodeBookCrc16(plain.data(), plain.size());
        plain.push_back(static_cast<unsigned char>(crc & 0xFF));
        plain.push_back(static_cast<unsigned char>(crc >> 8));
        return plain;
    };
    // Drop the two checksum bytes; applying the same XOR mask again then gives back the plain
    // body.
    std::vector<unsigned char> plain(good.begin(), good.end() - 2);
    for (unsigned char& b : plain) b ^= CodeBookMask;

    std::vector<unsigned char> badCrc = good;
    // One bit changes and the old sum stays, so this file must fail on the checksum. The other
    // damaged bodies go through resum, or the checksum would hide the fault they are meant to
    // show.
    badCrc[3] ^= 0x10;
    std::vector<unsigned char> badVersion = plain;
    badVersion[0] = 2;
    std::vector<unsigned char> hugeCount = plain;
    // The count takes bytes 1 to 4, low byte first: FF FF FF 7F is 2147483647, the largest signed
    // value and far more than the body can hold.
    hugeCount[1] = hugeCount[2] = hugeCount[3] = 0xFF;
    hugeCount[4] = 0x7F;
    std::vector<unsigned char> negativeCount = plain;
    // The good count is 2, so setting the top byte to 0x80 gives 0x80000002, negative as a signed
    // number.
    negativeCount[4] = 0x80;
    std::vector<unsigned char> longText = plain;
    // The first record's code length (after version, count and key).
    longText[9] = 0xF0;
    // Low byte first, F0 FF reads as 0xFFF0 or 65520, well past the end of this short body.
    longText[10] = 0xFF;
    // The count still promises two records, but the last one now ends three bytes early.
    std::vector<unsigned char> truncated(plain.begin(), plain.end() - 3);

    // A lone byte is too short even for the two-byte sum. The body summed from nothing has a
    // matching sum but no version byte, and counts as damaged, not as a wrong version.
    struct TCase {
        const char* file;
        std::vector<unsigned char> bytes;
        const char* message;
    } cases[] = {
        {"BC_crc.dat", badCrc, "Souubor má chybný crc součet - BC_crc.dat"},
        {"BC_short.dat", {0x12}, "Souubor je poškozený - BC_short.dat"},
        {"BC_version.dat", resum(badVersion), "Souubor je v chybné verzi - BC_version.dat"},
        {"BC_empty.dat", resum({}), "Souubor je poškozený - BC_empty.dat"},
        {"BC_count.dat", resum(hugeCount), "Souubor je poškozený - BC_count.dat"},
        {"BC_negative.dat", resum(negativeCount), "Souubor je poškozený - BC_negative.dat"},
        {"BC_text.dat", resum(longText), "Souubor je poškozený - BC_text.dat"},
        {"BC_truncated.dat", resum(truncated), "Souubor je poškozený - BC_truncated.dat"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.bytes);
        boxes.boxes.clear();
        // A pointer that is neither null nor valid shows that the loader itself sets the result to
        // null on failure; it is never followed.
        BookCodeItem* t = reinterpret_cast<BookCodeItem*>(1);
        LoadCodeBookFrom(Folder(), c.file, t, false);
        EXPECT_EQ(t, nullptr);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].Text, c.message);
        EXPECT_EQ(boxes.boxes[0].Caption, "Chyba!");
        // The mask keeps the icon bits alone, so the box's buttons do not matter here.
        EXPECT_EQ(boxes.boxes[0].Flags & 0xF0, unsigned(KaBox::IconError));
    }
    // A missing file is no error.
    boxes.boxes.clear();
    BookCodeItem* t = nullptr;
    LoadCodeBookFrom(Folder(), "BC_missing.dat", t, false);
    EXPECT_EQ(t, nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CodeBooksTest, EveryTruncationOfAGoodFileIsRefusedWithoutHarm)
{
    std::vector<unsigned char> good =
        EncodeCodeBook({Rec(1, "AB", "první položka", "i", "12"), Rec(2, "CD", "druhá", nullptr, "-")});
    // The loop stops one byte short of the full length, which would decode. Which error a cut
    // gives is left open; it must merely not be cbeNone.
    for (std::size_t n = 0; n < good.size(); ++n) {
        eCodeBookError error = cbeNone;
        TTable t(DecodeCodeBook(good.data(), n, false, error));
        EXPECT_FALSE(t) << n;
        EXPECT_NE(error, cbeNone) << n;
    }
}

TEST_F(CodeBooksTest, ArbitraryBytesWithAMatchingChecksumNeverOverrun)
{
    // Bodies of random bytes (version 1 at the front half of the time),
    // scrambled and summed as a writer would: the reader must either refuse
    // them or build a table that stays inside them.
    std::uint32_t seed = 12345;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same bodies on
    // each run, so a failure can be repeated.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<unsigned char>(seed >> 16);
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<unsigned char> plain(static_cast<std::size_t>(next() % 64));
        // About one byte in eight is arbitrary and the rest lie between 0 and 5. Small numbers
        // make plausible counts and lengths, so that some bodies get past the first checks.
        for (unsigned char& b : plain) b = next() % 8 == 0 ? next() : next() % 6;
        if (!plain.empty() && round % 2 == 0) plain[0] = 1;
        for (unsigned char& b : plain) b ^= CodeBookMask;
        std::uint16_t crc = CodeBookCrc16(plain.data(), plain.size());
        plain.push_back(static_cast<unsigned char>(crc & 0xFF));
        plain.push_back(static_cast<unsigned char>(crc >> 8));
        eCodeBookError error = cbeNone;
        // Every third round also asks for the "not stated" entry, in rounds with and without the
        // forced version byte.
        TTable t(DecodeCodeBook(plain.data(), plain.size(), round % 3 == 0, error));
        if (t) {
            EXPECT_EQ(error, cbeNone);
            // A generous limit: a record needs at least its four-byte key, and the size includes
            // the checksum, so even the added entry fits under it. A count above it would mean
            // reading outside the bytes.
            EXPECT_LE(CodeBookCount(t.get()), plain.size());
        } else {
            EXPECT_NE(error, cbeNone);
        }
    }
}

TEST_F(CodeBooksTest, TheProgramsCodeBooksAndTheDerivedTables)
{
    // Text3 holds the category and Text4 the old number; "-" stands where there is none. Dvořák's
    // "x" must keep him out of the estimators' table.
    WriteCodeBookFile(Path("BC_odhadce.dat"), {Rec(5, "101", "Novák", "i", "7"), Rec(5, "102", "Dvořák", "x", "8"),
                                               Rec(5, "103", "Svoboda", "c", "-")});
    WriteCodeBookFile(Path("BC_zapoc_plochy.dat"), {Rec(77, "Z1", "plocha")});
    WriteCodeBookFile(Path("BC_tech_stav_n.dat"), {Rec(3, "DOBRY", "dobrý")});
    LoadCodeBooksFrom(Folder());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_STREQ(CodeBookFileName(cbRpz), "BC_rpz.dat");
    EXPECT_EQ(CodeBookTable(cbRpz), nullptr);  // missing
    ASSERT_NE(CodeBookTable(cbOdhadce), nullptr);
    // Pointers are compared: the choice table is the loaded book itself, not a copy.
    EXPECT_EQ(TechStateChoiceTable(), CodeBookTable(cbTechStavN));
    // Estimators of categories i and c, in file order.
    const BookCodeItem* est = EstimatorsTable();
    ASSERT_EQ(CodeBookCount(est), 2u);
    EXPECT_STREQ(est[0].Name, "Novák");
    EXPECT_STREQ(est[1].Name, "Svoboda");
    // The room kinds take the key of the first countable-area record.
    EXPECT_EQ(RoomKindsTable()[0].Key, 77);
    EXPECT_EQ(FlatRoomKindsTable()[0].Key, 77);
    EXPECT_EQ(CodeBookCount(FlatRoomKindsTable()), 11u);
    EXPECT_EQ(CodeBookCount(RoomKindsTable()), 28u);
    // Old estimator numbers translate to codes.
    EXPECT_EQ(TranslateBookCode("7"), 101);
    // No row has the old number 9, so the number comes back unchanged; a text that is no number
    // gives 0.
    EXPECT_EQ(TranslateBookCode("9"), 9);
    EXPECT_EQ(TranslateBookCode("x"), 0);
    // Without an estimator of those categories only the terminating entry.
    FreeCodeBooks();
    // The derived table is made while loading, so the changed file shows up after another load.
    WriteCodeBookFile(Path("BC_odhadce.dat"), {Rec(5, "102", "Dvořák", "x", "8")});
    LoadCodeBooksFrom(Folder());
    EXPECT_EQ(CodeBookCount(EstimatorsTable()), 0u);
    // With no rows the table is still not null, and its first entry is the terminating one.
    EXPECT_EQ(EstimatorsTable()[0].P1, nullptr);
}

TEST(CodeBookLookupTest, CodesOfTexts)
{
    // Numbers give their value, and "NAN" or no text gives -1. Other texts pack their first four
    // characters, each entering at the top byte and pushing the earlier ones down: "X" is
    // 0x58000000, "CP" is 0x43 below 0x50, and the E of "ABCDE" is dropped. "99999999999" does not
    // fit 32 bits, so it is packed as text, four times 0x39.
    struct TCase {
        const char* text;
        std::int32_t code;
    } cases[] = {
        {"02", 2},        {"NAN", -1},         {nullptr, -1},        {"ABCDE", 0x44434241},
        {"X", 0x58000000}, {"CP", 0x50430000}, {"-15", -15},         {"99999999999", 0x39393939},
    };
    for (const TCase& c : cases) EXPECT_EQ(CodeBookCodeOf(c.text), c.code) << (c.text ? c.text : "(none)");
}

TEST(CodeBookLookupTest, LookUpsByCodeTextValueAndIndex)
{
    std::vector<BookCodeRecord> recs = {Rec(1, "10", "deset"), Rec(1, "CP", "číslo popisné"), Rec(1, "20", "dvacet")};
    // Rows 0 and 2 share the value 4 on purpose: the look-up by value must return the first, code
    // 10 and not 20.
    recs[0].Value = 4;
    recs[1].Value = 9;
    recs[2].Value = 4;
    TTable t(BuildCodeBook(recs));
    const BookCodeItem* tb = t.get();
    EXPECT_STREQ(FindBookCodeByCode(0x50430000, tb)->Name, "číslo popisné");
    EXPECT_STREQ(FindBookCodeByCode(20, tb)->Name, "dvacet");
    // Not found: the shared empty entry.
    const BookCodeItem* none = FindBookCodeByCode(5, tb);
    // A miss gives an entry and not null, so callers may read its fields without a check.
    // FindBookCodeEntry below differs and returns null.
    EXPECT_EQ(none, EmptyBookCodeItem());
    EXPECT_EQ(none->Key, static_cast<std::int32_t>(0xFFFFFFFF));
    EXPECT_STREQ(none->P1, "");
    EXPECT_EQ(FindBookCodeByCodeText("20", tb), &tb[2]);
    // The whole text must match; "2" is not taken for the start of "20".
    EXPECT_EQ(FindBookCodeByCodeText("2", tb), EmptyBookCodeItem());
    EXPECT_EQ(FindBookCodeEntry("CP", tb), &tb[1]);
    EXPECT_EQ(FindBookCodeEntry("cp", tb), nullptr);
    EXPECT_EQ(BookCodeNameOfCode(10, tb), "deset");
    EXPECT_EQ(BookCodeNameOfCode(11, tb), "");
    EXPECT_EQ(CodeOfValue(4, tb), 10);
    EXPECT_EQ(CodeOfValue(5, tb), -1);
    EXPECT_STREQ(CodeTextOfValue(9, tb), "CP");
    EXPECT_EQ(CodeTextOfValue(1, tb), nullptr);
    std::size_t index = 99;
    EXPECT_EQ(FindBookCodeByValue(9, tb, index), &tb[1]);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(FindBookCodeByValue(8, tb, index), nullptr);
    // After a miss the index holds the number of entries, here 3, so it must not be used as a
    // position without checking the result.
    EXPECT_EQ(index, 3u);
    // Positions count from 1 here, so 0 and 4 both lie outside a table of three.
    EXPECT_EQ(BookCodeAtIndex(0, tb), nullptr);
    EXPECT_EQ(BookCodeAtIndex(1, tb), &tb[0]);
    EXPECT_EQ(BookCodeAtIndex(3, tb), &tb[2]);
    EXPECT_EQ(BookCodeAtIndex(4, tb), nullptr);
    // Null tables find nothing.
    EXPECT_EQ(FindBookCodeByCode(1, nullptr), EmptyBookCodeItem());
    EXPECT_EQ(BookCodeAtIndex(1, nullptr), nullptr);
    EXPECT_EQ(CodeBookCount(nullptr), 0u);

    // The caller owns the array. Its keys are the positions from 1, with SEL_END after the last
    // row.
    std::unique_ptr<SelItem[]> numbered(NumberedChoices(tb));
    EXPECT_EQ(numbered[0].key, 1u);
    EXPECT_EQ(numbered[2].key, 3u);
    EXPECT_STREQ(numbered[1].text, "číslo popisné");
    EXPECT_EQ(numbered[1].text2, nullptr);
    EXPECT_EQ(numbered[1].value, 0xFFFFu);
    EXPECT_EQ(numbered[3].key, SEL_END);
    // Keys come from Value this time. Both rows with the value 4 are kept, since the end mark
    // still stands at index 3.
    std::unique_ptr<SelItem[]> byValue(ChoicesFromCodeTable(tb));
    EXPECT_EQ(byValue[1].key, 9u);
    EXPECT_EQ(byValue[3].key, SEL_END);
}

}  // namespace
