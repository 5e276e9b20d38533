// The library string: buffer rules, editing, collation, tables, numbers in
// words, letters and Roman numerals, UTF-8 and the stream forms.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/Classes.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {
// Checks TKaString together with the free functions str_cmp, ToUpper and ToLower. Each test builds
// its own strings, edits them and compares the result. Czech letters in the literals are single
// code page bytes; they become UTF-8 only through ToUTF8. A plain comparison ends at the first
// NUL, so tests that care about the exact bytes go through Raw or check Length as well. Collation
// and numbers in words run from value tables, and stream tests rewind the stream between writing
// and reading.
TEST(KaString, BufferFollowsTheBlockRule)
{
    TKaString s;
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_EQ(s.Capacity(), 16u);
    EXPECT_EQ(s.c_str()[0], '\0');
    s = "0123456789abcde";  // 15
    EXPECT_EQ(s.Capacity(), 16u);
    s += 'f';  // 16
    // The terminator counts towards the capacity: 15 characters and the NUL fill one block of 16,
    // while 16 characters need 17 bytes and so two blocks.
    EXPECT_EQ(s.Capacity(), 32u);
    EXPECT_EQ(s.c_str()[16], '\0');
    // Cutting also gives blocks back: 3 characters and the NUL fit in one block again.
    s.Cut(3);
    EXPECT_EQ(s.Capacity(), 16u);
    EXPECT_EQ(s, "012");

    TKaString sized(40, 16);
    EXPECT_EQ(sized.Length(), 40u);
    // 40 characters and the NUL make 41 bytes, rounded up to three blocks of 16.
    EXPECT_EQ(sized.Capacity(), 48u);
    EXPECT_EQ(sized.c_str()[40], '\0');

    TKaString nullText(static_cast<const char*>(nullptr));
    EXPECT_TRUE(nullText.IsEmpty());
    TKaString fromEmptyAnsi{AnsiString()};
    EXPECT_TRUE(fromEmptyAnsi.IsEmpty());
}

TEST(KaString, CopyTakesItsOwnBlock)
{
    TKaString a("abc", 32);
    TKaString b(a, 8);
    EXPECT_EQ(b.Block(), 8);
    EXPECT_EQ(b, "abc");
    // A copy made without a block size gets 16, not the 32 of its source.
    TKaString c(a);
    EXPECT_EQ(c.Block(), 16);
    b = TKaString("xyz", 64);
    EXPECT_EQ(b.Block(), 8);  // assignment keeps the string's block
}

TEST(KaString, ComparisonOperators)
{
    TKaString s("abc");
    const char* none = nullptr;
    EXPECT_EQ(s, "abc");
    // A null pointer is unordered here: it is unequal, and neither smaller nor greater. It is not
    // taken as an empty text, which "abc" would be greater than.
    EXPECT_FALSE(s == none);
    EXPECT_TRUE(s != none);
    EXPECT_FALSE(s < none);
    EXPECT_FALSE(s > none);
    EXPECT_EQ(TKaString(), AnsiString());
    EXPECT_EQ(s, AnsiString("abc"));
    EXPECT_TRUE(TKaString("a") < TKaString("b"));
    // Byte order would put 'c' before 'd'. The operators follow the Czech order, in which "ch" is
    // a letter after "h".
    EXPECT_TRUE(TKaString("chata") > "dům");
    // Comparison stops at the first NUL.
    TKaString withNul("ab");
    // The NUL goes in as a single character and is counted, so the length becomes 4 although
    // comparison sees only "ab".
    withNul += '\0';
    withNul += 'x';
    EXPECT_EQ(withNul.Length(), 4u);
    EXPECT_EQ(withNul, "ab");
}

TEST(KaString, ConcatenationAndConversion)
{
    TKaString s("ab");
    const char* none = nullptr;
    EXPECT_EQ(s + none, "ab");
    EXPECT_EQ(s + "cd", "abcd");
    EXPECT_EQ(s + TKaString("x"), "abx");
    s += none;
    EXPECT_EQ(s, "ab");
    s += AnsiString("č");
    EXPECT_EQ(s, "abč");
    AnsiString a = s;
    EXPECT_EQ(a, "abč");
}

TEST(KaString, InsertRemoveReplace)
{
    TKaString s("held");
    s.Insert(2, 'l');
    EXPECT_EQ(s, "helld");
    // The count takes 6 characters of the text, leaving out "!!". Position 5 is the length, so
    // this insert appends.
    s.Insert(5, " world!!", 6);
    EXPECT_EQ(s, "helld world");
    s.Insert(0, static_cast<const char*>(nullptr));
    EXPECT_EQ(s, "helld world");
    s.Remove(3, 1);
    EXPECT_EQ(s, "held world");
    s.Replace(0, "HE", 2);
    EXPECT_EQ(s, "HEld world");
    // The string has 10 characters and the write ends at 8 + 3 = 11: "ld" is overwritten and the
    // 'S' is added.
    s.Replace(8, "LDS", 3);  // grows to pos + count
    EXPECT_EQ(s, "HEld worLDS");
    // The source is the buffer being changed, so the insert must not read characters it has
    // already moved or freed.
    s.Insert(0, s);  // itself
    EXPECT_EQ(s, "HEld worLDSHEld worLDS");
    // A count past the end is limited to what is there.
    s.Remove(0, 1000);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(KaString, TrimCutClear)
{
    TKaString blanks("   ");
    blanks.Trim();
    EXPECT_EQ(blanks.Length(), 0u);
    EXPECT_EQ(blanks, "");

    TKaString tabs(" \ta b\t ");
    // Only spaces are trimmed. The tabs stop the trimming at both ends and stay.
    tabs.Trim();
    EXPECT_EQ(tabs, "\ta b\t");

    TKaString s("abcdef");
    // Cut only shortens, so a length beyond the end does nothing. This one would wrap to 0 in 32
    // bits if one were added for the terminator.
    s.Cut(0xFFFFFFFF);
    EXPECT_EQ(s, "abcdef");
    s.Cut(10);
    EXPECT_EQ(s, "abcdef");
    s.Cut(0);
    EXPECT_EQ(s, "");
    EXPECT_EQ(s.Length(), 0u);
}

TEST(KaString, RemoveSubStringSep)
{
    TKaString s("12:34:56");
    // The part before the separator is returned, and both it and the separator leave the string.
    EXPECT_EQ(s.RemoveSubStringSep(':'), "12");
    EXPECT_EQ(s, "34:56");
    EXPECT_EQ(s.RemoveSubStringSep(':'), "34");
    EXPECT_EQ(s, "56");
    // Without a separator the whole rest is returned and the string becomes empty, which lets a
    // caller loop until nothing is left.
    EXPECT_EQ(s.RemoveSubStringSep(':'), "56");
    EXPECT_EQ(s, "");
    EXPECT_EQ(s.Length(), 0u);
}

TEST(KaString, PrintFFormatsLikeTheCRuntime)
{
    TKaString s("old");
    // 2.25 is exact in binary, so one decimal is a tie and goes to the even digit, 2.2. The width
    // 5 pads 3.14 with one space.
    s.PrintF("%d|%5.2f|%s|%.*f", 42, 3.14159, "x", 1, 2.25);
    EXPECT_EQ(s, "42| 3.14|x|2.2");
    // The leading number is the position where the formatted text starts: the first 2 characters
    // stay and the rest is replaced.
    s.PrintF(2, "-%03d", 7);
    EXPECT_EQ(s, "42-007");
    s.PrintF(s.Length(), "%c", '!');
    EXPECT_EQ(s, "42-007!");
}

TEST(KaString, PrintFTakesTextsOfAnyLength)
{
    const std::string longText(5000, 'x');
    TKaString s;
    s.PrintF("<%s>", longText.c_str());
    EXPECT_EQ(s.Length(), 5002u);
    EXPECT_EQ(Raw(s), "<" + longText + ">");

    // An argument that points into the string itself.
    TKaString self(longText.c_str());
    // Writing starts at 0, over the very text the argument points to, so the result must be
    // complete before the old buffer is overwritten or freed.
    self.PrintF(0, "%s%s", self.c_str(), "!");
    EXPECT_EQ(Raw(self), longText + "!");
}

namespace {

// Sets a number format with a decimal comma: the Czech locale that
// scripts/install-deps.sh generates, or, where it was not run, one built
// here from the system's locale sources into a folder of the test.
bool UseDecimalCommaLocale()
{
    if (setlocale(LC_NUMERIC, "cs_CZ.UTF-8") || setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/kastring-locale-XXXXXX";
    // mkdtemp replaces the X characters in place, so afterwards dir holds the real folder name.
    if (!mkdtemp(dir.data()))
        return false;
    const std::string build = "localedef -i cs_CZ -f UTF-8 '" + dir + "/cs_CZ.UTF-8' >/dev/null 2>&1";
    bool set = false;
    if (std::system(build.c_str()) == 0) {
        // The C library looks in LOCPATH while setlocale loads the locale, so the variable is
        // needed just around that call.
        setenv("LOCPATH", dir.c_str(), 1);
        set = setlocale(LC_NUMERIC, "cs_CZ.UTF-8") != nullptr;
        unsetenv("LOCPATH");
    }
    std::filesystem::remove_all(dir);
    return set;
}

}  // namespace

TEST(KaString, PrintFUsesADecimalPointWhateverTheLocale)
{
    const char* old = setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the text that the pointer
    // refers to.
    const std::string saved = old ? old : "C";
    ASSERT_TRUE(UseDecimalCommaLocale()) << "no locale with a decimal comma (scripts/install-deps.sh makes one)";
    // Without a real decimal comma the test would pass without proving anything.
    ASSERT_EQ(std::string(localeconv()->decimal_point), ",");
    TKaString s;
    s.PrintF("%.*f", 2, 1.5);
    // Put back before the comparison, so the tests that follow run with the earlier number format.
    setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(s, "1.50");
}

// The result is exactly -1, 0 or 1, because the test also swaps the sides and expects the negated
// value.
struct CmpCase {
    const char* left;
    const char* right;
    int result;
};

class StrCmp : public ::testing::TestWithParam<CmpCase> {};

TEST_P(StrCmp, CzechCollation)
{
    const CmpCase& c = GetParam();
    EXPECT_EQ(str_cmp(c.left, c.right), c.result) << c.left << " vs " << c.right;
    EXPECT_EQ(str_cmp(c.right, c.left), -c.result) << c.right << " vs " << c.left;
}

// The rows fix the order space, letters, digits, other signs: "a b" < "ab", "žába" < "0", "9" <
// "-". Letter case is ignored and an accented letter follows its plain one. Digits compare one by
// one, so "Praha 10" comes before "Praha 2" because '1' < '2'.
INSTANTIATE_TEST_SUITE_P(
    KaString, StrCmp,
    ::testing::Values(CmpCase{"a", "A", 0}, CmpCase{"á", "a", 1}, CmpCase{"Ch", "ch", 0},
                      CmpCase{"h", "ch", -1}, CmpCase{"ch", "i", -1}, CmpCase{"cz", "ch", -1},
                      CmpCase{"d", "chata", -1}, CmpCase{"ab", "abc", -1}, CmpCase{"a-b", "a.b", -1},
                      CmpCase{"a!", "az", 1}, CmpCase{"a!", "a?", -1}, CmpCase{"c", "č", -1},
                      CmpCase{"čaj", "dům", -1}, CmpCase{"r", "ř", -1}, CmpCase{"řeka", "sad", -1},
                      CmpCase{"z", "ž", -1}, CmpCase{"žába", "0", -1}, CmpCase{"9", "-", -1},
                      CmpCase{"a b", "ab", -1}, CmpCase{"Praha 10", "Praha 2", -1},
                      CmpCase{"", "", 0}, CmpCase{"", "a", -1}));

TEST(KaString, StrCmpTakesNullAsEmpty)
{
    EXPECT_EQ(str_cmp(nullptr, ""), 0);
    EXPECT_EQ(str_cmp(nullptr, "a"), -1);
}

TEST(KaString, CaseTables)
{
    // The two texts pair up by position, so a letter added to one needs its partner at the same
    // place in the other.
    const char* lower = "abcxyzšśťžźłąşľżŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ";
    const char* upper = "ABCXYZŠŚŤŽŹŁĄŞĽŻŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢ";
    TKaString s(lower);
    s.ToUpper();
    EXPECT_EQ(s, upper);
    s.ToLower();
    EXPECT_EQ(s, lower);
    EXPECT_EQ(ToLower('Ľ'), 'ľ');
    EXPECT_EQ(ToUpper('ľ'), 'Ľ');
    // Bytes without a pair stay.
    for (char c : std::string("0123456789 .,!ßµ×÷"))
        EXPECT_EQ(ToUpper(c), c);
    EXPECT_EQ(ToUpper('\x80'), '\x80');  // the euro sign
    EXPECT_EQ(ToLower('\x80'), '\x80');

    // The tables agree with the system's conversion of the code page.
    for (int c = 0; c < 256; ++c) {
        // Where char is signed, the values from 128 up arrive negative, so this also checks that
        // the tables are indexed by the unsigned byte.
        EXPECT_EQ(ToUpper(static_cast<char>(c)), AnsiUpperChar(static_cast<char>(c))) << c;
        EXPECT_EQ(ToLower(static_cast<char>(c)), AnsiLowerChar(static_cast<char>(c))) << c;
    }

    TKaString one("ľubo");
    // With an index, only the character at that position changes.
    one.ToUpper(0);
    EXPECT_EQ(one, "Ľubo");
    TKaString empty;
    empty.ToUpper(0);  // nothing happens
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(KaString, DiacriticsTable)
{
    TKaString s("Příliš žluťoučký kůň úpěl ďábelské ódy ŁłĐđ ô Ąą");
    // Letters outside the table pass through: Ą and ą keep their accents, so the result need not
    // be plain ASCII.
    s.ToANSI();
    EXPECT_EQ(s, "Prilis zlutoucky kun upel dabelske ody LlDd o Ąą");
}

struct WordCase {
    double value;
    const char* words;
};

class InWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(InWord, CzechWords)
{
    TKaString s("junk");
    // InWord replaces the old content, whereas InCharacter and InRoman append to it.
    s.InWord(GetParam().value);
    EXPECT_EQ(s, GetParam().words) << GetParam().value;
}

// The noun follows the count: 1000 gives "tisíc", 2000 "tisíce", 5000 "tisíc" again. Fractions are
// dropped, so 3.7 reads as 3. Only the part below 10^12 is put in words: 1000000000005 gives
// "pět", and 10^12 itself gives "nula".
INSTANTIATE_TEST_SUITE_P(
    KaString, InWord,
    ::testing::Values(WordCase{0, "nula"}, WordCase{2, "dvě"}, WordCase{21, "dvacetjedna"},
                      WordCase{100, "jednosto"}, WordCase{200, "dvěstě"}, WordCase{300, "třista"},
                      WordCase{400, "čtyřista"}, WordCase{500, "pětset"}, WordCase{1000, "jedentisíc"},
                      WordCase{2000, "dvatisíce"}, WordCase{5000, "pěttisíc"},
                      WordCase{22000, "dvacetdvatisíc"},
                      WordCase{123456, "jednostodvacettřitisícčtyřistapadesátšest"},
                      WordCase{1000001, "jedenmilionjedna"}, WordCase{3000000, "třimiliony"},
                      WordCase{7000000, "sedmmilionů"}, WordCase{1000000000, "jednamiliarda"},
                      WordCase{2000000000, "dvěmiliardy"}, WordCase{3.7, "tři"},
                      WordCase{19, "devatenáct"}, WordCase{90, "devadesát"},
                      WordCase{1000000000000.0, "nula"}, WordCase{1000000000005.0, "pět"}));

TEST(KaString, InCharacter)
{
    // Letters count like spreadsheet columns, without a zero digit: 52 = 1*26 + 26 gives "az", and
    // 703 = 1*676 + 1*26 + 1 gives "aaa". Zero gives a single space.
    struct {
        double value;
        const char* lower;
    } cases[] = {{1, "a"}, {26, "z"}, {27, "aa"}, {52, "az"}, {53, "ba"}, {702, "zz"}, {703, "aaa"}, {0, " "}};
    for (const auto& c : cases) {
        TKaString s;
        s.InCharacter(c.value);
        EXPECT_EQ(s, c.lower) << c.value;
        TKaString u;
        u.InCharacterC(c.value);
        TKaString expected(c.lower);
        expected.ToUpper();
        EXPECT_EQ(u, expected) << c.value;
    }
    TKaString x("x");
    x.InCharacter(28);
    EXPECT_EQ(x, "xab");
    TKaString y("x");
    y.InCharacter(0);
    EXPECT_EQ(y, "x ");
}

TEST(KaString, InRoman)
{
    // Numbers from 1 to 3999 can be written: 1994 = 1000 + 900 + 90 + 4 gives M, CM, XC, IV.
    // Others append nothing, so only the prefix remains.
    struct {
        int value;
        const char* roman;
    } cases[] = {{1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {4, "IV"}, {9, "IX"}, {14, "XIV"},
                 {40, "XL"},        {0, ""},            {4000, ""}, {-5, ""}};
    for (const auto& c : cases) {
        TKaString s("R:");
        s.InRoman(c.value);
        EXPECT_EQ(s, std::string("R:") + c.roman) << c.value;
    }
}

TEST(KaString, Utf8RoundTrip)
{
    TKaString s("č");
    s.ToUTF8();
    EXPECT_EQ(Raw(s), "\xC4\x8D");
    s.FromUTF8();
    EXPECT_EQ(s, "č");

    // Every defined byte of the code page survives the round trip.
    TKaString all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    TKaString copy(all);
    copy.ToUTF8();
    copy.FromUTF8();
    EXPECT_EQ(Raw(copy), Raw(all));

    TKaString euro("€");
    euro.ToUTF8();
    EXPECT_EQ(Raw(euro), "\xE2\x82\xAC");
}

TEST(KaString, FromUtf8OfBadBytes)
{
    // A stray continuation byte, a lead byte without its followers and a
    // character the code page lacks each become '?'.
    TKaString s("a\x80" "b\xE4\xBD" "");
    // E4 announces two followers but only BD comes before the end, so each of these two bytes
    // gives its own '?'.
    s.FromUTF8();
    EXPECT_EQ(s, "a?b??");
    // This sequence is complete, so its three bytes are one character and give one '?'.
    TKaString cjk("\xE4\xB8\xAD!");
    cjk.FromUTF8();
    EXPECT_EQ(cjk, "?!");
}

TEST(KaString, StreamRoundTripKeepsEmbeddedNuls)
{
    TKaString s("ab");
    s += '\0';
    s += "cd";
    TMemoryStream m;
    s.Write(&m);
    // The stored form is a four-byte length and then the characters, without a terminator.
    EXPECT_EQ(m.Size(), 4 + 5);
    m.SetPosition(0);
    TKaString r("previous");
    r.Read(&m);
    EXPECT_EQ(r.Length(), 5u);
    EXPECT_EQ(Raw(r), Raw(s));

    TMemoryStream e;
    TKaString().Write(&e);
    ASSERT_EQ(e.Size(), 4);
    EXPECT_EQ(std::string(static_cast<const char*>(e.Memory()), 4), std::string(4, '\0'));
}

TEST(KaString, ReadOldForms)
{
    // The long form is the marker FF FF, a four-byte length and the text, 2 + 4 + 3 = 9 bytes. The
    // short form has just a two-byte length, 2 + 3 = 5. The literals are split before "abc"
    // because its letters would otherwise be read as hex digits.
    const char longForm[] = "\xFF\xFF\x03\x00\x00\x00" "abc";
    const char shortForm[] = "\x03\x00" "abc";
    for (auto form : {std::string(longForm, 9), std::string(shortForm, 5)}) {
        TMemoryStream m;
        m.Write(form.data(), static_cast<int>(form.size()));
        m.SetPosition(0);
        TKaString s;
        s.ReadOld(&m);
        EXPECT_EQ(s, "abc");
        // The position must end right after the text, or whatever is stored next would be read
        // from the wrong place.
        EXPECT_EQ(m.Position(), static_cast<Int64>(form.size()));
    }
}

TEST(KaString, ReadRefusesALengthBeyondTheStream)
{
    // A damaged length of 4 GB must not allocate; it raises the read error.
    const char damaged[] = "\xFF\xFF\xFF\xFF" "abc";
    TMemoryStream m;
    m.Write(damaged, 7);
    m.SetPosition(0);
    TKaString s("x");
    EXPECT_THROW(s.Read(&m), EReadError);

    const char shortOld[] = "\x10\x00" "abc";
    TMemoryStream o;
    o.Write(shortOld, 5);
    o.SetPosition(0);
    // The length says 16 while only 3 bytes follow.
    EXPECT_THROW(s.ReadOld(&o), EReadError);

    TMemoryStream truncated;
    truncated.Write("\x05", 1);
    truncated.SetPosition(0);
    // Here the stream ends inside the length itself, after one of its four bytes.
    EXPECT_THROW(s.Read(&truncated), EReadError);
}

}  // namespace
