// Whole-text regular expressions.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Kalix/core/KaRegex.h"
#include "support/TestPaths.h"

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

TEST(KaRegex, CommentsMeanNothing)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"a(?#jedna)b", "ab", true},
        {"a(?#(x)b", "ab", true},          // the comment ends at the first ")"
        {"a(?#x)+", "aaa", true},          // the repeat binds to what stands before it
        {"[(?#)]+", "(?#)", true},         // in a set these are characters
        {"\\(?#x", "(#x", true},           // an escaped bracket opens no comment
        {"\\(?#x", "#x", true},
        {"\\Q(?#\\E", "(?#", true},         // nor one quoted
        {"[]](?#x)", "]", true},
        {"[[:digit:]](?#x)a", "7a", true},
        {"a(?#", "a", false},               // a comment left open does not compile
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegexMatch(c.pattern, c.text), c.match) << c.pattern << " on " << c.text;
    EXPECT_FALSE(RegexIsValid("a(?#"));
}

// A possessive repeat followed by a comment and anything but another comment
// kept the library's parser in a loop for ever; the pattern compiles at once.
TEST(KaRegex, APossessiveRepeatBeforeACommentCompiles)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    } cases[] = {
        {"a++(?#)b", "aab", true},
        {"a++(?#x)(?#y)b", "ab", true},
        {"a*+(?#x)b", "b", true},
        {"a{2}+(?#x)b", "aab", true},
        {"[ab]++(?#)c", "abbac", true},
        {"(ab)++(?#)c", "ababc", true},
        {"a++(?#)b", "aa", false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(RegexIsValid(c.pattern)) << c.pattern;
        EXPECT_EQ(RegexMatch(c.pattern, c.text), c.match) << c.pattern << " on " << c.text;
    }
    // The pattern the fuzzing found in a facet of the XML export: its first
    // five bytes choose the facet, the next 24 are the pattern, the rest the
    // text.
    std::ifstream file(std::string(VESTORA_TEST_DATA_DIR "/xsdfacets/fuzz/regression-1.bin"), std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(input.size(), 52u);
    const std::string pattern = input.substr(5, 24);
    EXPECT_EQ(pattern, "L\\\\\\\xA5T++(?#{00.{)00.{0.{");
    EXPECT_TRUE(RegexIsValid(pattern));
    EXPECT_FALSE(RegexMatch(pattern, input.substr(29)));
    EXPECT_TRUE(RegexMatch(pattern, "L\\\xA5TT00x{0x{"));
}

// A pattern is bounded in size: one past the bound is an error of whoever
// wrote it, not compiled, and matches nothing.
TEST(KaRegex, APatternPastTheBoundDoesNotCompile)
{
    EXPECT_EQ(kMaxPatternBytes, 4096u);
    const std::string within = std::string(4095, 'a') + "b";
    EXPECT_TRUE(RegexIsValid(within));
    EXPECT_TRUE(RegexMatch(within, within));
    const std::string past = within + "c";
    EXPECT_FALSE(RegexIsValid(past));
    EXPECT_FALSE(RegexMatch(past, past));
    EXPECT_FALSE(RegexMatch(std::string(5000, '('), ""));
}

}  // namespace
