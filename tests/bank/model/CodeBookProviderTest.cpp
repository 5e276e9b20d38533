// The bank's code books answer the class library's code-book look-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kalix/controls/KaCodeBookProvider.h"
#include "bank/model/CodeBookProvider.h"
#include "bank/model/CodeBooks.h"

namespace {

// Look-ups made through the Kalix functions are checked against the bank's tables, first without a
// provider and then with the bank's one installed. The fixture clears the provider before a test
// and puts the old one back afterwards, so each test has to install the bank's itself. One test
// uses a small table built here, the other compares a built-in table with the answers of the
// bank's own functions.
BookCodeRecord Rec(const char* p1, const char* name)
{
    BookCodeRecord r;
    r.Key = 1;
    if (p1) r.P1 = p1;
    if (name) r.Name = name;
    return r;
}

class CodeBookProviderTest : public ::testing::Test {
protected:
    // The provider is shared by the whole program; without putting the old one back, a test's
    // installation would leak into the next.
    void SetUp() override { previous = SetCodeBookProvider(nullptr); }
    void TearDown() override { SetCodeBookProvider(previous); }
    TKaCodeBookProvider* previous = nullptr;
};

TEST_F(CodeBookProviderTest, InstallingPutsTheBankProviderInPlace)
{
    EXPECT_EQ(CodeBookProvider(), nullptr);
    InstallCodeBookProvider();
    EXPECT_EQ(CodeBookProvider(), BankCodeBookProvider());
}

TEST_F(CodeBookProviderTest, TheLibraryReadsLoadedTablesThroughTheProvider)
{
    BookCodeItem* book = BuildCodeBook({Rec("01", "vlastní"), Rec("02", nullptr), Rec("CP", "číslo popisné")});
    ASSERT_NE(book, nullptr);
    // Without a provider the library finds nothing in any table.
    EXPECT_EQ(KaCodeBookCount(book), 0u);
    EXPECT_EQ(KaFindCodeBookIndex("CP", book), -1);

    InstallCodeBookProvider();
    EXPECT_EQ(KaCodeBookCount(book), 3u);
    // Row "02" was built without a name and must read as an empty text, not null. "cp" misses
    // because case counts.
    struct Case {
        const char* code;
        int index;
        const char* name;
    } cases[] = {{"01", 0, "vlastní"}, {"02", 1, ""}, {"CP", 2, "číslo popisné"}, {"cp", -1, ""}, {"", -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(KaFindCodeBookIndex(c.code, book), c.index);
        // An index of -1 must not reach the cast below, where it would become a huge position.
        if (c.index >= 0) {
            EXPECT_STREQ(KaCodeBookCodeText(book, static_cast<std::size_t>(c.index)), c.code);
            EXPECT_STREQ(KaCodeBookName(book, static_cast<std::size_t>(c.index)), c.name);
        }
    }
    // Past the end and without a table: the empty text, nothing found.
    EXPECT_STREQ(KaCodeBookName(book, 3), "");
    EXPECT_EQ(KaCodeBookCount(nullptr), 0u);
    EXPECT_EQ(KaFindCodeBookIndex("01", nullptr), -1);
    // The caller owns a built table, so it is freed after the last look-up.
    KaFreeCodeBook(book);
}

TEST_F(CodeBookProviderTest, BuiltInTablesAnswerAsTheCodeBooksDo)
{
    InstallCodeBookProvider();
    const BookCodeItem* rooms = RoomKindsTable();
    ASSERT_NE(rooms, nullptr);
    const std::size_t n = CodeBookCount(rooms);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(KaCodeBookCount(rooms), n);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // A null Name cannot make a std::string, so it is compared as the empty text the library
        // gives.
        EXPECT_EQ(std::string(KaCodeBookName(rooms, i)), std::string(rooms[i].Name ? rooms[i].Name : ""));
        EXPECT_EQ(KaFindCodeBookIndex(rooms[i].P1, rooms), FindBookCodeIndex(rooms[i].P1, rooms));
    }
}

}  // namespace
