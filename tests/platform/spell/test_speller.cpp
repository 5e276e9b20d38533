// The hunspell speller: the Czech dictionary, word lists and the CP1250 edge.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/spell/Speller.h"

namespace {

// Falls back to /tmp when TMPDIR is unset or empty. It only builds a path and creates nothing, and
// the names are fixed, so a file left by an earlier run can still be there: callers remove it
// before use.
std::string TempFile(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

TEST(Speller, CzechDictionaryInCodePage1250)
{
    spell::TSpeller s;
    ASSERT_TRUE(s.Open("cs_CZ"));
    // Words come in as CP1250 bytes (the sources are compiled to CP1250).
    struct Case {
        const char* word;
        bool known;
    } cases[] = {{"střecha", true}, {"Pozemek", true}, {"žluťoučký", true}, {"strecha", false}, {"xqzvw", false}};
    for (const Case& c : cases)
        EXPECT_EQ(s.CheckMain(c.word), c.known) << c.word;
    // The word may stand anywhere in the list here; that it comes first is checked by the test of
    // misspelt words below.
    bool found = false;
    for (const std::string& w : s.Suggest("strecha"))
        found = found || w == "střecha";
    EXPECT_TRUE(found);
    EXPECT_TRUE(s.Suggest("").empty());
}

TEST(Speller, UnknownOrUnsafeLanguageOpensNothing)
{
    spell::TSpeller s;
    EXPECT_FALSE(s.Open("xx_XX"));
    EXPECT_FALSE(s.Open("../../etc/passwd"));
    EXPECT_FALSE(s.Open(""));
    // Three refused calls leave the speller closed, and a closed speller still answers: even a
    // real word is unknown and the suggestions are empty.
    EXPECT_FALSE(s.IsOpen());
    EXPECT_FALSE(s.CheckMain("dům"));
    EXPECT_TRUE(s.Suggest("dum").empty());
}

TEST(Speller, WordListsSkipAndAdd)
{
    const std::string list = TempFile("speller_list.dic");
    std::remove(list.c_str());
    {
        // Binary mode writes the line ends exactly as given. The list has a trailing blank after
        // the second word and an empty line at its end, and "Kalixový" must still be found without
        // the blank.
        std::ofstream out(list, std::ios::binary);
        out << "Tarnel\r\nKalixový \r\n\r\n";
    }
    spell::TSpeller s;
    ASSERT_TRUE(s.Open("cs_CZ"));
    // A list that can't be found is reported by the return value only; the next call on the same
    // speller still works.
    EXPECT_FALSE(s.AddWordList(TempFile("no_such_list.dic")));
    ASSERT_TRUE(s.AddWordList(list));
    EXPECT_TRUE(s.Check("Tarnel"));
    EXPECT_TRUE(s.Check("Kalixový"));
    // CheckMain asks the main dictionary alone, so a word that Check accepts from a list stays
    // unknown to it.
    EXPECT_FALSE(s.CheckMain("Tarnel"));
    s.Skip("Qwrt");
    EXPECT_TRUE(s.Check("Qwrt"));
    const std::string user = TempFile("speller_user.dic");
    // The whole content of the file is compared below, so a leftover from an earlier run would
    // fail the test.
    std::remove(user.c_str());
    EXPECT_TRUE(s.AddToWordList(user, "Vestorový"));
    // The list holds one word a line, so a word with a line break would read back as two. The
    // comparison below also shows that neither refused word left anything in the file.
    EXPECT_FALSE(s.AddToWordList(user, "dva\nradky"));
    EXPECT_FALSE(s.AddToWordList(user, ""));
    std::ifstream in(user, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Vestorový\r\n");
    // A second speller knows the word only through the file, which rules out that it was merely
    // remembered by the first one.
    spell::TSpeller fresh;
    ASSERT_TRUE(fresh.Open("cs_CZ"));
    fresh.AddWordList(user);
    EXPECT_TRUE(fresh.Check("Vestorový"));
    std::remove(list.c_str());
    std::remove(user.c_str());
}

}  // namespace

namespace {

// Misspelt Czech words go to hunspell in the dictionary's encoding and their
// suggestions come back in code page 1250, the likeliest first.
TEST(Speller, MisspeltCzechWordsGetTheirFirstSuggestion)
{
    spell::TSpeller s;
    ASSERT_TRUE(s.Open("cs_CZ"));
    const struct {
        const char* word;
        const char* first;
    } cases[] = {
        {"domm", "domem"},         {"strecha", "střecha"},     {"budovaa", "budova"}, {"nemovitst", "nemovitost"},
        {"posudeek", "posudek"},   {"pozemeek", "pozemek"},    {"garaz", "garáž"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(s.CheckMain(c.word)) << c.word;
        const std::vector<std::string> words = s.Suggest(c.word);
        // Stops here on an empty list, since front() of an empty vector is undefined.
        ASSERT_FALSE(words.empty()) << c.word;
        EXPECT_EQ(words.front(), c.first) << c.word;
        // Each suggestion is a word the dictionary knows, as it came back.
        for (const std::string& w : words)
            if (w.find(' ') == std::string::npos && w.find('-') == std::string::npos)
                EXPECT_TRUE(s.CheckMain(w)) << c.word << " -> " << w;
    }
}

}  // namespace
