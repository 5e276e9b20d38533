// The library's validators.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include "Kalix/core/Validate.h"

using KaValidate::KaStrToDate;
using KaValidate::KaToday;
using KaValidate::ValidateAndConvertStrToDate;
using KaValidate::ValidateDate;
using KaValidate::ValidateEmail;
using KaValidate::ValidateEmails;
using KaValidate::ValidateEmailsUpToFirstBad;
using KaValidate::ValidateHashId;
using KaValidate::ValidateNonZeroDword;
using KaValidate::ValidateNonZeroInt;
using KaValidate::ValidateNonZeroString;
using KaValidate::ValidatePositiveDouble;
using KaValidate::ValidateRCICO;
using KaValidate::ValidateStringPNUM1;
using KaValidate::ValidateStringPNUM3;
using KaValidate::ValidateStringPNUM4;
using KaValidate::ValidateStringPNUM5;
using KaValidate::ValidateStringPNUM6;

namespace {

// One message object is carried through the whole test on purpose. The three accepted texts leave
// "před" in it, so success writes nothing, and each refusal replaces the text that was there.
// Empty text is accepted as a field that was not filled in.
TEST(Validate, Pnum3)
{
    TKaString msg("před");
    EXPECT_TRUE(ValidateStringPNUM3("999", msg));
    EXPECT_TRUE(ValidateStringPNUM3("1", msg));
    EXPECT_TRUE(ValidateStringPNUM3("", msg));
    EXPECT_EQ(msg, "před");
    EXPECT_FALSE(ValidateStringPNUM3("1000", msg));
    EXPECT_EQ(msg, "Zadané číslo musí být maximálně 999.");
    EXPECT_FALSE(ValidateStringPNUM3("0", msg));
    EXPECT_EQ(msg, "Zadané číslo musí být větší než 0.");
    EXPECT_FALSE(ValidateStringPNUM3("abc", msg));
    EXPECT_EQ(msg, "Zadaný údaj není platné číslo.");
    // This number does not fit a 32-bit integer. It is reported as not being a number, not as
    // being over 999.
    EXPECT_FALSE(ValidateStringPNUM3("99999999999", msg));
    EXPECT_EQ(msg, "Zadaný údaj není platné číslo.");
}

TEST(Validate, PnumBounds)
{
    // Each row pairs a check with the largest number it takes and the first one it refuses, such
    // as 9 and 10 for one digit. From four digits up the limit is written with its thousands
    // grouped.
    struct {
        bool (*check)(const char*, TKaString&);
        const char* ok;
        const char* tooBig;
        const char* message;
    } cases[] = {
        {ValidateStringPNUM1, "9", "10", "Zadané číslo musí být maximálně 9."},
        {ValidateStringPNUM3, "999", "1000", "Zadané číslo musí být maximálně 999."},
        {ValidateStringPNUM4, "9999", "10000", "Zadané číslo musí být maximálně 9 999."},
        {ValidateStringPNUM5, "99999", "100000", "Zadané číslo musí být maximálně 99 999."},
        {ValidateStringPNUM6, "999999", "1000000", "Zadané číslo musí být maximálně 999 999."},
    };
    for (const auto& c : cases) {
        // A fresh message for each row is needed because some of these checks keep the earlier
        // text behind their own. With an empty start the exact comparison holds for all the rows.
        TKaString msg;
        EXPECT_TRUE(c.check(c.ok, msg)) << c.ok;
        EXPECT_FALSE(c.check(c.tooBig, msg)) << c.tooBig;
        EXPECT_EQ(msg, c.message);
        TKaString neg;
        // A negative number is still read as a number, so the answer is the lower limit's message
        // and not the one for invalid text.
        EXPECT_FALSE(c.check("-3", neg));
        EXPECT_EQ(neg, "Zadané číslo musí být větší než 0.");
    }
}

// PNUM4 and PNUM5 put their message before the text already there, with no separator, while PNUM1
// overwrites it as PNUM3 does. A caller that passes a message with text in it therefore gets a
// different result depending on the check.
TEST(Validate, Pnum456PutTheirMessageInFront)
{
    TKaString msg("Parcela");
    EXPECT_FALSE(ValidateStringPNUM5("100000", msg));
    EXPECT_EQ(msg, "Zadané číslo musí být maximálně 99 999.Parcela");
    TKaString m4("X");
    EXPECT_FALSE(ValidateStringPNUM4("x", m4));
    EXPECT_EQ(m4, "Zadaný údaj není platné číslo.X");
    TKaString m1("X");
    EXPECT_FALSE(ValidateStringPNUM1("0", m1));
    EXPECT_EQ(m1, "Zadané číslo musí být větší než 0.");
}

TEST(Validate, NumbersAndStrings)
{
    TKaString msg;
    EXPECT_TRUE(ValidateNonZeroInt(1, msg));
    EXPECT_FALSE(ValidateNonZeroInt(0, msg));
    EXPECT_EQ(msg, "Zadaná hodnota musí být nejméně 1.");
    // Emptied so that the IsEmpty check below proves that an accepted value writes nothing.
    msg.Clear();
    // Zero passes here, unlike in the integer checks, where the lowest accepted value is 1. Only
    // values below zero are refused.
    EXPECT_TRUE(ValidatePositiveDouble(0.0, msg));
    EXPECT_TRUE(msg.IsEmpty());
    EXPECT_FALSE(ValidatePositiveDouble(-0.5, msg));
    EXPECT_EQ(msg, "Zadaná hodnota musí být kladná.");
    msg.Clear();
    // NaN compares false with every number, so a condition written as "less than zero is bad"
    // would let it through. It has to be refused with the same message as a negative value.
    EXPECT_FALSE(ValidatePositiveDouble(std::numeric_limits<double>::quiet_NaN(), msg));
    EXPECT_EQ(msg, "Zadaná hodnota musí být kladná.");

    msg.Clear();
    EXPECT_TRUE(ValidateNonZeroString("", msg));
    EXPECT_TRUE(ValidateNonZeroString("5", msg));
    // There are two different refusals: text that is no number asks for a positive number, while a
    // readable "0" is told that the value must be positive.
    EXPECT_FALSE(ValidateNonZeroString("x5", msg));
    EXPECT_EQ(msg, "Zadaná hodnota musí být kladné číslo.");
    EXPECT_FALSE(ValidateNonZeroString("0", msg));
    EXPECT_EQ(msg, "Zadaná hodnota musí být kladná.");

    EXPECT_TRUE(ValidateNonZeroDword(1, msg));
    EXPECT_FALSE(ValidateNonZeroDword(0, msg));
    // The message was not cleared after the "0" above, so the exact match also shows that this
    // check replaces the old text.
    EXPECT_EQ(msg, "Zadaná hodnota musí být nejméně 1.");
}

// Only the set of characters is checked. "0123456789/" passes although the slash stands at its
// end, so neither the length nor the position of the slash matters to this check.
TEST(Validate, RcIco)
{
    TKaString msg;
    EXPECT_TRUE(ValidateRCICO("0123456789/", msg));
    EXPECT_TRUE(ValidateRCICO("", msg));
    EXPECT_TRUE(msg.IsEmpty());
    // One bad text for each kind of stray character: a space, a hyphen and a letter.
    for (const char* bad : {"800101 1234", "800101-1234", "12a"}) {
        TKaString m;
        EXPECT_FALSE(ValidateRCICO(bad, m)) << bad;
        EXPECT_EQ(m, "Položka RČ/IČO obsahuje neplatné znaky. Povolené znaky jsou číslice 0-9 a znak /.");
    }
}

// An identifier is either left out or exactly 15 characters long. The two bad ones have 14 and 16,
// so both sides of the limit are held.
TEST(Validate, HashId)
{
    TKaString msg;
    EXPECT_TRUE(ValidateHashId("", msg));
    EXPECT_TRUE(ValidateHashId("ABCDEFGHIJKLMNO", msg));
    EXPECT_TRUE(msg.IsEmpty());
    for (const char* bad : {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMNOP"}) {
        TKaString m;
        EXPECT_FALSE(ValidateHashId(bad, m)) << bad;
        EXPECT_EQ(m, "Identifikátor zakázky musí obsahovat 15 znaků. Pokud identifikátor zakázky neznáte nechte "
                     "pole prázdné.");
    }
}

// The text is both the input and the label printed on a failure. The flag also decides which
// message is expected, the fixed error text or none.
struct EmailCase {
    const char* text;
    bool valid;
};

class Email : public ::testing::TestWithParam<EmailCase> {};

// The match covers the text from end to end: a valid address followed by a single space or
// semicolon is refused, and empty text is accepted.
TEST_P(Email, MatchesTheWholeText)
{
    TKaString msg;
    EXPECT_EQ(ValidateEmail(GetParam().text, msg), GetParam().valid) << GetParam().text;
    if (!GetParam().valid)
        EXPECT_EQ(msg, "Emailová adresa je v nesprávném tvaru.");
    else
        EXPECT_TRUE(msg.IsEmpty());
}

// This check also takes several addresses parted by semicolons, yet refuses a closing semicolon,
// which the list checks below accept. The last part of the domain is held to letters: "c" is too
// short, "museum" with six passes, "toolong" with seven does not, and "c2" fails for its digit.
INSTANTIATE_TEST_SUITE_P(
    Validate, Email,
    ::testing::Values(EmailCase{"", true}, EmailCase{"jan.novak@example.cz", true},
                      EmailCase{"jan@mail.example.museum", true}, EmailCase{"o'brien+tag@x-y.org", true},
                      EmailCase{"a@b.cz; c@d.com", true}, EmailCase{"a@b.cz;;c@d.com", true},
                      EmailCase{"jan@example", false}, EmailCase{"jan@example.c", false},
                      EmailCase{"jan novak@example.cz", false}, EmailCase{"jan..novak@example.cz", false},
                      EmailCase{".jan@example.cz", false}, EmailCase{"jan@example.toolong", false},
                      EmailCase{"jan@example.c2", false}, EmailCase{"jan@@example.cz", false},
                      EmailCase{"jan@example.cz;", false}, EmailCase{"jan@example.cz ", false},
                      EmailCase{"jiří@example.cz", false}, EmailCase{"@example.cz", false}));

// The forms' list check reports every bad address; the library's other
// form stops at the first one. Both start from an emptied message, and an
// empty text leaves the message alone.
TEST(Validate, EmailListsTable)
{
    // Each reported line ends with CR LF, so the text expected for several bad addresses is simply
    // their lines joined.
    const std::string line2 = "2. emailová adresa je v nesprávném tvaru.\r\n";
    const std::string line1 = "1. emailová adresa je v nesprávném tvaru.\r\n";
    const std::string line3 = "3. emailová adresa je v nesprávném tvaru.\r\n";
    struct Case {
        const char* text;
        bool ok;                // both forms agree on the answer
        std::string every;      // ValidateEmails's message afterwards
        std::string firstOnly;  // ValidateEmailsUpToFirstBad's message afterwards
    } cases[] = {
        {"", true, "stará zpráva", "stará zpráva"},
        {"   ", true, "", ""},
        {"a@b.cz", true, "", ""},
        {" a@b.cz ; c@d.cz;", true, "", ""},
        {"a@b.cz;\tc@d.com\r\n", true, "", ""},
        {"a@b.cz;;c@d.com", true, "", ""},
        {"a@b.cz; spatna; taky spatna", false, line2 + line3, line2},
        {"a@b.cz;jan@example;c@d.cz", false, line2, line2},
        {"x;a@b.cz;y", false, line1 + line3, line1},
        {"jan@example.c", false, line1, line1},
        {"a@b.cz; jan novak@b.cz", false, line2, line2},
    };
    for (const Case& c : cases) {
        // The old text lets the table tell a message left alone from one that was emptied.
        TKaString every("stará zpráva");
        EXPECT_EQ(ValidateEmails(c.text, every), c.ok) << c.text;
        EXPECT_EQ(std::string(every.c_str(), every.Length()), c.every) << c.text;
        TKaString firstOnly("stará zpráva");
        EXPECT_EQ(ValidateEmailsUpToFirstBad(c.text, firstOnly), c.ok) << c.text;
        EXPECT_EQ(std::string(firstOnly.c_str(), firstOnly.Length()), c.firstOnly) << c.text;
    }
}

// The checks that used to have a second, shell-side copy: one rule each.
TEST(Validate, DateAndPositiveDoubleTable)
{
    // Spaces after the dots and a two-digit year are accepted, other separators and trailing
    // characters are not. The day is checked against the calendar: 29 February exists in 2004 but
    // not in 2003.
    const struct {
        const char* text;
        bool ok;
    } dates[] = {{"", true},           {"29.2.2004", true},  {"1. 1. 2004", true}, {"1.1.04", true},
                 {"31.12.1999", true}, {"29.2.2003", false}, {"32.1.2004", false}, {"1.13.2004", false},
                 {"2004-01-01", false}, {"1/1/2004", false}, {"abc", false},       {"1.1.2004x", false}};
    for (const auto& c : dates) {
        TKaString m("původní");
        EXPECT_EQ(ValidateDate(c.text, m), c.ok) << c.text;
        EXPECT_EQ(m, c.ok ? "původní" : "Chybně zadané datum.") << c.text;
    }
    const struct {
        double value;
        bool ok;
    } doubles[] = {{0.0, true}, {0.01, true}, {1e9, true}, {-0.01, false}, {-1.0, false},
                   {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const auto& c : doubles) {
        TKaString m("původní");
        EXPECT_EQ(ValidatePositiveDouble(c.value, m), c.ok) << c.value;
        EXPECT_EQ(m, c.ok ? "původní" : "Zadaná hodnota musí být kladná.") << c.value;
    }
}

// Empty text counts as a valid date, so a caller that requires a date must test for emptiness
// itself.
TEST(Validate, Date)
{
    TKaString msg;
    EXPECT_TRUE(ValidateDate("", msg));
    EXPECT_TRUE(ValidateDate("29.2.2004", msg));
    EXPECT_TRUE(ValidateDate("1. 1. 2004", msg));
    EXPECT_TRUE(msg.IsEmpty());
    for (const char* bad : {"29.2.2003", "32.1.2004", "1.13.2004", "abc", "1/1/2004", "1.1.2004x"}) {
        TKaString m;
        EXPECT_FALSE(ValidateDate(bad, m)) << bad;
        EXPECT_EQ(m, "Chybně zadané datum.");
    }
}

TEST(Validate, ShortDateConversion)
{
    TDateTime d = 0;
    ASSERT_TRUE(KaStrToDate("1.1.2004", d));
    // The value counts days from 30 December 1899, which is therefore 0.0 below. 1 January 2004 is
    // day 37987.
    EXPECT_EQ(d, 37987.0);
    ASSERT_TRUE(KaStrToDate("30.12.1899", d));
    EXPECT_EQ(d, 0.0);
    // The two-digit year 04 is read as 2004 and gives the same day number.
    ASSERT_TRUE(KaStrToDate("1.1.04", d));
    EXPECT_EQ(d, 37987.0);
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    TDateTime thisYear = 0;
    // A date without a year takes the current one. The expected date is built from the local
    // clock, where tm_year counts from 1900.
    ASSERT_TRUE(KaStrToDate("1.1", thisYear));
    TDateTime explicitYear = 0;
    ASSERT_TRUE(KaStrToDate(("1.1." + std::to_string(tm.tm_year + 1900)).c_str(), explicitYear));
    EXPECT_EQ(thisYear, explicitYear);
}

// There are three outcomes. Null means the date was stored, a text with content means it was
// unreadable and today was stored instead, and an empty text means nothing was entered and the
// target was left alone.
TEST(Validate, ValidateAndConvertStrToDate)
{
    // -1 is none of the expected results, so it shows whether the target was written.
    TDateTime out = -1;
    EXPECT_EQ(ValidateAndConvertStrToDate(&out, "1.1.2004"), nullptr);
    EXPECT_EQ(out, 37987.0);

    out = -1;
    const char* bad = ValidateAndConvertStrToDate(&out, TKaString("hodně špatně"));
    ASSERT_NE(bad, nullptr);
    EXPECT_STREQ(bad, "Chybně zadané datum!");
    EXPECT_EQ(out, KaToday());

    out = -1;
    const char* empty = ValidateAndConvertStrToDate(&out, AnsiString());
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(out, -1);

    // The target may be null when only the answer is wanted.
    EXPECT_EQ(ValidateAndConvertStrToDate(nullptr, "2.2.2002"), nullptr);
}

}  // namespace
