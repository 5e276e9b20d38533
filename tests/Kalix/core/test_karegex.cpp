// Whole-text regular expressions.
#include <gtest/gtest.h>

#include <string>

#include "Kalix/core/KaRegex.h"

namespace {

const char* const kCadastralArea =
    "^(([69]([0-9][0-9][0-9][1-9](                # rozsahy 6---1, 9---1                ){0}|[0-9][0-9][1-9][0-9](  "
    "              # rozsahy 6--1-, 9--1-                ){0}|[0-9][1-9][0-9][0-9](                # rozsahy 6-1--, "
    "9-1--                ){0}|[1-9][0-9][0-9][0-9])(                # rozsahy 61---, 91---                "
    "){0}|7[0-9]{4})(                # rozsahy 70000-79999                ){0}[0-9](                # kontrolní "
    "císlice MODULO 11-ADDO                ){0})$";

TEST(KaRegex, MatchesTheWholeTextOnly)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"\\d{2}", "12", true},
        {"\\d{2}", "123", false},      // a prefix is not enough
        {"\\d{2}", "x12", false},
        {"\\d{2,3}/\\d{2}/\\d{2,4}(-D\\d{1,2})?.*", "123/05/2024-D1 cokoli", true},
        {"\\d{2}/\\d{2}/\\d{2,4}-P\\d{1,2}.*", "12/05/2024", false},
        {"^\\d{1,3}[A-Za-z]?$", "12a", true},
        {"^\\d{1,3}[A-Za-z]?$", "1234", false},
        {"[A-Fa-f0-9]+", "00ffAB", true},
        {"(-)?([1-9]|\\d{2,3})", "-3", true},
        {"(-)?([1-9]|\\d{2,3})", "0", false},
        {"(a)\\1", "aa", true},
        {"[\\d]+", "42", true},
        {"Žluť.*", "Žluťoučký", true},  // code page 1250 bytes
        {kCadastralArea, "600011", true},
        {kCadastralArea, "712345", true},
        {kCadastralArea, "600001", false},
        {kCadastralArea, "512345", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegexMatch(c.pattern, c.text), c.match) << c.pattern << " on " << c.text;
}

TEST(KaRegex, ABadPatternMatchesNothing)
{
    EXPECT_FALSE(RegexIsValid("(abc"));
    EXPECT_FALSE(RegexMatch("(abc", "(abc"));
    EXPECT_TRUE(RegexIsValid("abc"));
    EXPECT_FALSE(RegexMatch("", "x"));
    EXPECT_TRUE(RegexMatch("", ""));
}

TEST(KaRegex, AHeavyBacktrackEndsWithoutAMatch)
{
    // Exponential backtracking hits the library's complexity limit: no match,
    // no exception.
    EXPECT_FALSE(RegexMatch("(a*)*b", std::string(64, 'a')));
}

}  // namespace
