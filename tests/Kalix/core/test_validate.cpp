// The library's validators.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include "Kalix/core/Validate.h"

using namespace KaValidate;

namespace {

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
    EXPECT_FALSE(ValidateStringPNUM3("99999999999", msg));
    EXPECT_EQ(msg, "Zadaný údaj není platné číslo.");
}

TEST(Validate, PnumBounds)
{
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
        TKaString msg;
        EXPECT_TRUE(c.check(c.ok, msg)) << c.ok;
        EXPECT_FALSE(c.check(c.tooBig, msg)) << c.tooBig;
        EXPECT_EQ(msg, c.message);
        TKaString neg;
        EXPECT_FALSE(c.check("-3", neg));
        EXPECT_EQ(neg, "Zadané číslo musí být větší než 0.");
    }
}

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
    msg.Clear();
    EXPECT_TRUE(ValidatePositiveDouble(0.0, msg));
    EXPECT_TRUE(msg.IsEmpty());
    EXPECT_FALSE(ValidatePositiveDouble(-0.5, msg));
    EXPECT_EQ(msg, "Zadaná hodnota musí být kladná.");
    msg.Clear();
    EXPECT_FALSE(ValidatePositiveDouble(std::numeric_limits<double>::quiet_NaN(), msg));
    EXPECT_EQ(msg, "Zadaná hodnota musí být kladná.");

    msg.Clear();
    EXPECT_TRUE(ValidateNonZeroString("", msg));
    EXPECT_TRUE(ValidateNonZeroString("5", msg));
    EXPECT_FALSE(ValidateNonZeroString("x5", msg));
    EXPECT_EQ(msg, "Zadaná hodnota musí být kladné číslo.");
    EXPECT_FALSE(ValidateNonZeroString("0", msg));
    EXPECT_EQ(msg, "Zadaná hodnota musí být kladná.");

    EXPECT_TRUE(ValidateNonZeroDword(1, msg));
    EXPECT_FALSE(ValidateNonZeroDword(0, msg));
    EXPECT_EQ(msg, "Zadaná hodnota musí být nejméně 1.");
}

TEST(Validate, RcIco)
{
    TKaString msg;
    EXPECT_TRUE(ValidateRCICO("0123456789/", msg));
    EXPECT_TRUE(ValidateRCICO("", msg));
    EXPECT_TRUE(msg.IsEmpty());
    for (const char* bad : {"800101 1234", "800101-1234", "12a"}) {
        TKaString m;
        EXPECT_FALSE(ValidateRCICO(bad, m)) << bad;
        EXPECT_EQ(m, "Položka RČ/IČO obsahuje neplatné znaky. Povolené znaky jsou číslice 0-9 a znak /.");
    }
}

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

struct EmailCase {
    const char* text;
    bool valid;
};

class Email : public ::testing::TestWithParam<EmailCase> {};

TEST_P(Email, MatchesTheWholeText)
{
    TKaString msg;
    EXPECT_EQ(ValidateEmail(GetParam().text, msg), GetParam().valid) << GetParam().text;
    if (!GetParam().valid)
        EXPECT_EQ(msg, "Emailová adresa je v nesprávném tvaru.");
    else
        EXPECT_TRUE(msg.IsEmpty());
}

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

TEST(Validate, EmailsStopsAtTheFirstBadAddress)
{
    TKaString msg("stará zpráva");
    EXPECT_FALSE(ValidateEmails("a@b.cz; spatna; taky spatna", msg));
    EXPECT_EQ(msg, "2. emailová adresa je v nesprávném tvaru.\r\n");

    TKaString msg2("stará zpráva");
    EXPECT_FALSE(ValidateEmails("a@b.cz;jan@example;c@d.cz", msg2));
    EXPECT_EQ(msg2, "2. emailová adresa je v nesprávném tvaru.\r\n");

    TKaString ok("stará zpráva");
    EXPECT_TRUE(ValidateEmails(" a@b.cz ; c@d.cz;", ok));
    EXPECT_TRUE(ok.IsEmpty());

    TKaString blanks("x");
    EXPECT_TRUE(ValidateEmails("   ", blanks));
    TKaString empty("x");
    EXPECT_TRUE(ValidateEmails("", empty));
    EXPECT_EQ(empty, "x");
}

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
    EXPECT_EQ(d, 37987.0);
    ASSERT_TRUE(KaStrToDate("30.12.1899", d));
    EXPECT_EQ(d, 0.0);
    ASSERT_TRUE(KaStrToDate("1.1.04", d));
    EXPECT_EQ(d, 37987.0);
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    TDateTime thisYear = 0;
    ASSERT_TRUE(KaStrToDate("1.1", thisYear));
    TDateTime explicitYear = 0;
    ASSERT_TRUE(KaStrToDate(("1.1." + std::to_string(tm.tm_year + 1900)).c_str(), explicitYear));
    EXPECT_EQ(thisYear, explicitYear);
}

TEST(Validate, ValidateAndConvertStrToDate)
{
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

    EXPECT_EQ(ValidateAndConvertStrToDate(nullptr, "2.2.2002"), nullptr);
}

}  // namespace
