// The bank's code books answer the class library's code-book look-up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Kalix/controls/KaCodeBookProvider.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/CodeBooks.h"
#include "support/ScopedHook.h"

namespace {

// A null p1 or name leaves that field as the record's constructor made it, which lets a test build
// an entry without a name. Every record gets Key 1, so entries differ by code and order, not by
// key.
BookCodeRecord Rec(const char* p1, const char* name)
{
    BookCodeRecord r;
    r.Key = 1;
    if (p1) r.P1 = p1;
    if (name) r.Name = name;
    return r;
}

// Turns null into "(none)" so that EXPECT_EQ compares characters instead of addresses, while a
// null text still differs from an empty one.
std::string Str(const char* text) { return text ? text : "(none)"; }

class CodeBookProviderTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each starts with a null provider and must
    // install one before using it.
    vestora_test::ScopedHook provider{SetCodeBookProvider, nullptr};
};

TEST_F(CodeBookProviderTest, InstallingPutsTheBankProviderInPlace)
{
    EXPECT_EQ(CodeBookProvider(), nullptr);
    InstallCodeBookProvider();
    ASSERT_NE(CodeBookProvider(), nullptr);
    EXPECT_EQ(CodeBookProvider(), BankCodeBookProvider());
}

TEST_F(CodeBookProviderTest, TheProviderReadsBuiltTablesEntryByEntry)
{
    InstallCodeBookProvider();
    TKaCodeBookProvider* p = CodeBookProvider();
    BookCodeItem* book = BuildCodeBook({Rec("01", "vlastní"), Rec("02", nullptr), Rec("CP", "číslo popisné")});
    ASSERT_NE(book, nullptr);
    // Fatal on a mismatch, because the loop below reads entries 0 to 2.
    ASSERT_EQ(p->Count(book), 3u);
    const char* codes[] = {"01", "02", "CP"};
    const char* names[] = {"vlastní", nullptr, "číslo popisné"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Str(p->CodeText(book, i)), Str(codes[i]));
        EXPECT_EQ(Str(p->Name(book, i)), Str(names[i]));
    }
    EXPECT_EQ(p->Count(nullptr), 0u);
    EXPECT_EQ(p->CodeText(nullptr, 0), nullptr);
    // The table goes back to the code books' own free; none is allowed.
    p->Free(book);
    p->Free(nullptr);
}

TEST_F(CodeBookProviderTest, BuiltInTablesAnswerAsTheCodeBooksDo)
{
    InstallCodeBookProvider();
    TKaCodeBookProvider* p = CodeBookProvider();
    // An empty table would pass the loops below without a single comparison.
    ASSERT_GT(CodeBookCount(RoomKindsTable()), 0u);
    for (const BookCodeItem* table : {RoomKindsTable(), FlatRoomKindsTable(), BranchTable()}) {
        ASSERT_NE(table, nullptr);
        const std::size_t n = CodeBookCount(table);
        EXPECT_EQ(p->Count(table), n);
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Str(p->CodeText(table, i)), Str(table[i].P1));
            EXPECT_EQ(Str(p->Name(table, i)), Str(table[i].Name));
            // What the library finds by a code is what the code books find.
            int found = -1;
            // Stops at the first match: if entries 0 and 2 shared a code, both would have to be
            // found at 0. The comparison is byte for byte, and strcmp needs every code to be
            // non-null.
            for (std::size_t k = 0; k < n && found < 0; ++k)
                if (std::strcmp(p->CodeText(table, k), table[i].P1) == 0) found = static_cast<int>(k);
            EXPECT_EQ(found, FindBookCodeIndex(table[i].P1, table));
        }
    }
}

}  // namespace
