// Numbers and texts under test.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "bank/model/XsdValues.h"

using XSD::BasicTypeEx;
using XSD::FormatDefault;

namespace {

// Checks BasicTypeEx holding a number and holding a text, and the short notation of FormatDefault.
// A number is written in fixed form at its precision and read from the start of a text, keeping
// its old value when nothing can be read. A text keeps its first word unless it is set raw. Each
// test makes its own values; only the locale test changes process-wide state, and it puts that
// back.
TEST(XsdValues, NumberTextFollowsThePrecision)
{
    // Halves that binary holds exactly go to the even digit: 1234.5 becomes 1234 and -0.125
    // becomes -0.12.
    struct Case {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {1234.5, 0, "1234"},  // rounded half to even at .5 by the fixed form
        {1234.5, 2, "1234.50"}, {2.5, 2, "2.50"}, {1234567, 0, "1234567"}, {-0.125, 2, "-0.12"},
        {4294967295.0, 0, "4294967295"}, {0.005, 1, "0.0"},
    };
    for (const Case& c : cases) {
        BasicTypeEx<double> v(c.value);
        v.SetPrecision(c.precision);
        EXPECT_EQ(v.GetString(), c.text) << c.value << " at " << c.precision;
    }
    BasicTypeEx<double> v(12.5);
    v.SetPrecision(2);
    // The length is that of the formatted text: 12.5 at precision 2 is "12.50", five characters.
    EXPECT_EQ(v.GetTokensLen(), 5);
}

TEST(XsdValues, NumberReadsFromTheStartWithoutSkippingBlanks)
{
    // Starting from 7 makes a refused text visible: the value stays 7 instead of turning into 0.
    BasicTypeEx<double> v(7);
    v.SetString("", false);
    EXPECT_EQ(v.GetDouble(), 7);
    v.SetString(" 3", false);
    EXPECT_EQ(v.GetDouble(), 7);
    v.SetString("abc", false);
    EXPECT_EQ(v.GetDouble(), 7);
    v.SetString("2.14748e+09", false);
    EXPECT_EQ(v.GetDouble(), 2147480000.0);
    v.SetString("12.5xyz", false);
    EXPECT_EQ(v.GetDouble(), 12.5);
    v.SetString("-3", true);  // raw is read the same way
    EXPECT_EQ(v.GetDouble(), -3);
    v.SetString("inf", false);
    EXPECT_EQ(v.GetDouble(), -3);
}

TEST(XsdValues, NumberRoundTripsAtItsPrecisionWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the storage behind the returned
    // pointer.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8");  // may be missing; then "C" stays
    BasicTypeEx<double> v(3.14159);
    v.SetPrecision(3);
    EXPECT_EQ(v.GetString(), "3.142");
    BasicTypeEx<double> back;
    // Czech writes a decimal comma, so both writing and reading must keep to the point; the digits
    // beyond the precision are lost on the way.
    back.SetString(v.GetString(), false);
    EXPECT_DOUBLE_EQ(back.GetDouble(), 3.142);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(XsdValues, NumberComparisonsAndStep)
{
    BasicTypeEx<double> v(5);
    EXPECT_TRUE(v < 6);
    EXPECT_FALSE(v < 5);
    EXPECT_TRUE(v > 4);
    EXPECT_TRUE(v == 5);
    EXPECT_FALSE(v == 5.5);
    BasicTypeEx<double> nan(std::nan(""));
    // NaN counts as smaller than a number here, whereas the built-in operator would answer false
    // to both comparisons.
    EXPECT_TRUE(nan < 1);
    EXPECT_FALSE(nan > 1);

    EXPECT_EQ(v.GetStep(), "1");
    v.SetStep("0.01");
    EXPECT_EQ(v.GetStep(), "0.01");
    v.SetStep("1234567");
    // The step passes through the six-digit notation, so 1234567 comes back rounded.
    EXPECT_EQ(v.GetStep(), "1.23457e+06");
}

TEST(XsdValues, TextStoresItsFirstWordUnlessRaw)
{
    BasicTypeEx<std::string> t("start");
    t.SetString("ab cd", false);
    EXPECT_EQ(t.GetString(), "ab");
    t.SetString("ab cd", true);
    EXPECT_EQ(t.GetString(), "ab cd");
    // The leading blank ends the first word at once, so the stored text is empty.
    t.SetString(" ab", false);
    EXPECT_EQ(t.GetString(), "");
    t.SetString("x", false);
    // An empty text does replace the old one, unlike with numbers, where it changes nothing.
    t.SetString("", false);
    EXPECT_EQ(t.GetString(), "");
    t.SetString("Žluťoučký\tkůň", false);
    EXPECT_EQ(t.GetString(), "Žluťoučký");
    EXPECT_EQ(t.GetTokensLen(), 9);  // code page 1250: one byte a character

    EXPECT_EQ(t.GetStep(), "1");
    // SetStep skips leading blanks, which SetString does not, and also stops at the next one.
    t.SetStep("  0.01 zbytek");
    EXPECT_EQ(t.GetStep(), "0.01");
    t.SetPrecision(4);
    EXPECT_EQ(t.GetPrecision(), 4);
    EXPECT_EQ(t.GetString(), "Žluťoučký");
    EXPECT_TRUE(t < 1 && t > 1 && t == 1);  // the base answers
}

TEST(XsdValues, DefaultNotationHasSixSignificantDigits)
{
    EXPECT_EQ(FormatDefault(2147483647.0), "2.14748e+09");
    EXPECT_EQ(FormatDefault(1), "1");
    EXPECT_EQ(FormatDefault(0.01), "0.01");
    // Six digits still fit without an exponent; the ten of 2147483647 do not.
    EXPECT_EQ(FormatDefault(600016), "600016");
    EXPECT_EQ(FormatDefault(99), "99");
}

}  // namespace
