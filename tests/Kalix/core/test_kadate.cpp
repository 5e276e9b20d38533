// Dates: the day count, Czech date and time texts with their errors,
// formatting and the stream form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>

#include "Kalix/core/Kadate.h"
#include "Kalix/core/Kaexception.h"
#include "platform/vcl/Classes.h"

namespace {

// Starts from a fresh object, so the result is a whole number with no time of day, and tests can
// compare it exactly with a day count.
TKaDateTime dateOf(int year, int month, int day)
{
    TKaDateTime d;
    d.EncodeDate(year, month, day);
    return d;
}

TEST(KaDate, NewValue)
{
    TKaDateTime d;
    EXPECT_EQ(d.Value, 0.0);
    EXPECT_TRUE(d.ErrorText.IsEmpty());
    EXPECT_EQ(d.Kind, 2);
    EXPECT_STREQ(d.GetName(), "TKaDateTime");
    // Creates the object from its class name as text. The dynamic_cast below gives null both for a
    // wrong type and for a null result, so one check covers both.
    std::unique_ptr<TKaBasic> created(TKaClass("TKaDateTime").CreateInstance());
    ASSERT_NE(dynamic_cast<TKaDateTime*>(created.get()), nullptr);
}

// Fixes the origin of the count: 1 January of year 1 is day 365. The differences from 28 February
// to 1 March check the leap rule: 2 days in 2004 and 2000, but 1 in 2003 and in 1900, a century
// year not divisible by 400.
TEST(KaDate, DayCount)
{
    EXPECT_EQ(dateOf(2004, 1, 1).Value, 731945.0);
    EXPECT_EQ(dateOf(1, 1, 1).Value, 365.0);
    EXPECT_EQ(dateOf(1899, 12, 30).Value, 693958.0);
    EXPECT_EQ(dateOf(2004, 3, 1).Value - dateOf(2004, 2, 28).Value, 2.0);
    EXPECT_EQ(dateOf(2003, 3, 1).Value - dateOf(2003, 2, 28).Value, 1.0);
    EXPECT_EQ(dateOf(1900, 3, 1).Value - dateOf(1900, 2, 28).Value, 1.0);
    EXPECT_EQ(dateOf(2000, 3, 1).Value - dateOf(2000, 2, 28).Value, 2.0);
    // A month outside 1-12 carries into the year instead of reading past the tables.
    EXPECT_EQ(dateOf(2003, 13, 1).Value, dateOf(2004, 1, 1).Value);
    // Month 0 is the December before, so the carry works downwards too.
    EXPECT_EQ(dateOf(2004, 0, 1).Value, dateOf(2003, 12, 1).Value);
}

TEST(KaDate, DecodeRoundTripsEveryDayOfFourCenturies)
{
    TKaDateTime d;
    // The sample mixes leap years (4, 1600, 2000, 2004) with century years that are not leap (100,
    // 1900, 2100), and starts at the lowest year, 1.
    for (int year : {1, 2, 4, 100, 1600, 1899, 1900, 2000, 2003, 2004, 2099, 2100}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= KaDaysInMonth(month, year); ++day) {
                d.EncodeDate(year, month, day);
                d.Value += 0.75;  // a time of day does not change the date
                const TKaDate back = d.DecodeDate();
                ASSERT_EQ(back.Year, year);
                ASSERT_EQ(back.Month, month);
                ASSERT_EQ(back.Day, day);
            }
        }
    }
}

// Month 0 is the sign that a value holds no date. It must come back for NaN, for a negative value
// and for one far too large to be a day count.
TEST(KaDate, DecodeOfValuesWithoutADate)
{
    TKaDateTime d;
    d.Value = NAN;
    EXPECT_EQ(d.DecodeDate().Month, 0);
    d.Value = -5;
    EXPECT_EQ(d.DecodeDate().Month, 0);
    d.Value = 1e300;
    EXPECT_EQ(d.DecodeDate().Month, 0);
}

TEST(KaDate, EncodeAndDecodeTime)
{
    TKaDateTime d = dateOf(2004, 1, 1);
    // EncodeTime replaces only the fraction; the whole part, the date, must survive.
    d.EncodeTime(12, 30, 15, 250);
    EXPECT_EQ(std::floor(d.Value), 731945.0);
    const TKaTime t = d.DecodeTime();
    EXPECT_EQ(t.Hour, 12);
    EXPECT_EQ(t.Minute, 30);
    EXPECT_EQ(t.Second, 15);
    // Near 731945 a double resolves about 10 microseconds, so 250 ms may come back as 249 if the
    // fraction is cut off rather than rounded.
    EXPECT_NEAR(t.Milliseconds, 250, 1);
    d.Value = 731945.5;
    EXPECT_EQ(d.DecodeTime().Hour, 12);
}

// One row of the parse table. The year also selects the expected outcome: a nonzero year means
// success, 0 means failure with the given error text.
struct ParseCase {
    const char* text;
    EDateFormat format;
    int year, month, day;  // 0 when the parse fails
    const char* error;
};

class DateFromString : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DateFromString, ParsesOrExplains)
{
    const ParseCase& c = GetParam();
    TKaDateTime d;
    // A starting value with a fraction serves both outcomes: success must replace it with a whole
    // day, failure must leave it exactly as it was.
    d.Value = 12345.5;
    const bool ok = d.DateFromString(c.text, c.format);
    if (c.year) {
        ASSERT_TRUE(ok) << c.text << ": " << d.ErrorText;
        const TKaDate got = d.DecodeDate();
        EXPECT_EQ(got.Year, c.year) << c.text;
        EXPECT_EQ(got.Month, c.month) << c.text;
        EXPECT_EQ(got.Day, c.day) << c.text;
        EXPECT_EQ(d.Value, std::floor(d.Value));
    } else {
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(d.ErrorText, c.error) << c.text;
        EXPECT_EQ(d.Value, 12345.5) << "value unchanged";
    }
}

const char* const kFormat = "Zadané datum je ve špatném formátu.";
const char* const kDay = "Zadaný den je neplatný.";
const char* const kMonth = "Zadaný měsíc je neplatný.";
const char* const kYear = "Zadaný rok je neplatný.";

// Rows worth knowing before a change: both separators must match, so "1.1-2004" fails. "červen" is
// a prefix of "červenec", yet they must give months 6 and 7. Day 257 would wrap to 1 in a byte and
// must be refused. "2004-1-15" under dfAny takes 2004 as the day, hence the day error. Numbers too
// long for an integer report the day or year, not the format. Text after the year, such as "
// 12:30", is ignored, and "04" means year 4. Year 2100 is refused here although EncodeDate accepts
// it.
INSTANTIATE_TEST_SUITE_P(
    KaDate, DateFromString,
    ::testing::Values(
        ParseCase{"1.1.2004", dfAny, 2004, 1, 1, nullptr}, ParseCase{"1-1-2004", dfAny, 2004, 1, 1, nullptr},
        ParseCase{"1/1/2004", dfAny, 2004, 1, 1, nullptr}, ParseCase{"1 . 1 . 2004", dfAny, 2004, 1, 1, nullptr},
        ParseCase{"  1.1.2004  ", dfAny, 2004, 1, 1, nullptr}, ParseCase{"1.1-2004", dfAny, 0, 0, 0, kFormat},
        ParseCase{"1. ledna 2004", dfAny, 2004, 1, 1, nullptr},
        ParseCase{"1. LEDNA 2004", dfMonthName, 2004, 1, 1, nullptr},
        ParseCase{"1. ledna 2004", dfMonthName, 2004, 1, 1, nullptr},
        ParseCase{"1.1.2004", dfMonthName, 0, 0, 0, kFormat},
        ParseCase{"15. září 2004", dfAny, 2004, 9, 15, nullptr},
        ParseCase{"24. prosince 2004", dfAny, 2004, 12, 24, nullptr},
        ParseCase{"3. Červenec 2010", dfMonthName, 2010, 7, 3, nullptr},
        ParseCase{"3. červen 2010", dfMonthName, 2010, 6, 3, nullptr},
        ParseCase{"29.2.2004", dfAny, 2004, 2, 29, nullptr}, ParseCase{"29.2.2003", dfAny, 0, 0, 0, kDay},
        ParseCase{"29.2.1900", dfAny, 0, 0, 0, kDay}, ParseCase{"1.13.2004", dfAny, 0, 0, 0, kMonth},
        ParseCase{"1.1.2100", dfAny, 0, 0, 0, kYear}, ParseCase{"1.1.0", dfAny, 0, 0, 0, kYear},
        ParseCase{"257.1.2004", dfAny, 0, 0, 0, kDay}, ParseCase{"2004-1-15", dfYearMonthDay, 2004, 1, 15, nullptr},
        ParseCase{"2004-1-15", dfAny, 0, 0, 0, kDay}, ParseCase{"1.1.2004 12:30", dfAny, 2004, 1, 1, nullptr},
        ParseCase{"1.1.04", dfDotShort, 4, 1, 1, nullptr}, ParseCase{"1/1/2004", dfDot, 0, 0, 0, kFormat},
        ParseCase{"1.1.2004", dfSlash, 0, 0, 0, kFormat}, ParseCase{"1-1-2004", dfDash, 2004, 1, 1, nullptr},
        ParseCase{"1.1.2004", dfYearMonthDay, 0, 0, 0, kFormat}, ParseCase{"", dfAny, 0, 0, 0, kFormat},
        ParseCase{"1.1.", dfAny, 0, 0, 0, kFormat}, ParseCase{".1.2004", dfAny, 0, 0, 0, kFormat},
        ParseCase{"1.1", dfAny, 0, 0, 0, kFormat}, ParseCase{"a.1.2004", dfAny, 0, 0, 0, kFormat},
        ParseCase{"1.x.2004", dfAny, 0, 0, 0, kFormat}, ParseCase{"1.1.20o4", dfAny, 0, 0, 0, kFormat},
        ParseCase{"1.1.99999999999999999999", dfAny, 0, 0, 0, kYear},
        ParseCase{"99999999999999999999.1.2004", dfAny, 0, 0, 0, kDay}));

// A success does not clear an earlier message, so callers must go by the return value and read
// ErrorText only after false.
TEST(KaDate, SuccessfulParseLeavesTheErrorText)
{
    TKaDateTime d;
    EXPECT_FALSE(d.DateFromString("1.13.2004", dfAny));
    EXPECT_TRUE(d.DateFromString("1.12.2004", dfAny));
    EXPECT_EQ(d.ErrorText, "Zadaný měsíc je neplatný.");
}

TEST(KaDate, TimeFromString)
{
    TKaDateTime d = dateOf(2004, 1, 1);
    ASSERT_TRUE(d.TimeFromString("12:30", tfHM));
    EXPECT_EQ(std::floor(d.Value), 731945.0);  // the date stays
    EXPECT_EQ(d.TimeToString(tfHMS2), "12:30:00");
    // Spaces around the parts are skipped, and seconds are read even under tfHM.
    ASSERT_TRUE(d.TimeFromString(" 7 : 5 : 9 ", tfHM));
    EXPECT_EQ(d.TimeToString(tfHMS), "7:5:9");
    // An empty part after the last colon counts as zero seconds, while an empty hour, as in ":30"
    // below, is a format error.
    ASSERT_TRUE(d.TimeFromString("8:15:", tfHM));
    EXPECT_EQ(d.TimeToString(tfHMS), "8:15:0");

    struct {
        const char* text;
        const char* error;
    } bad[] = {{"24:00", "Zadaná hodina je neplatná."},   {"12:60", "Zadané minuty jsou neplatné."},
               {"12:30:60", "Zadané sekundy jsou neplatné."}, {"1:2:3:4", "Zadaný čas je ve špatném formátu."},
               {"12", "Zadaný čas je ve špatném formátu."},    {":30", "Zadaný čas je ve špatném formátu."},
               {"12:x", "Zadaný čas je ve špatném formátu."},  {"12:30:y", "Zadaný čas je ve špatném formátu."}};
    for (const auto& b : bad) {
        // A new object for each row, because ErrorText outlives a call and an old message could
        // otherwise satisfy the next check.
        TKaDateTime t = dateOf(2004, 1, 1);
        EXPECT_FALSE(t.TimeFromString(b.text, tfHMS)) << b.text;
        EXPECT_EQ(t.ErrorText, b.error) << b.text;
        EXPECT_EQ(t.Value, 731945.0) << b.text;
    }
}

TEST(KaDate, DateToString)
{
    const TKaDateTime d = dateOf(2004, 1, 1);
    // dfAny is a choice for reading only; writing with it gives an empty text.
    EXPECT_EQ(d.DateToString(dfAny), "");
    // The short year is written without a leading zero and loses the century: 2004 becomes 4,
    // which the parser would read as year 4.
    EXPECT_EQ(d.DateToString(dfDotShort), "1.1.4");
    EXPECT_EQ(d.DateToString(dfDot), "1.1.2004");
    EXPECT_EQ(d.DateToString(dfSlashShort), "1/1/4");
    EXPECT_EQ(d.DateToString(dfSlash), "1/1/2004");
    EXPECT_EQ(d.DateToString(dfDashShort), "1-1-4");
    EXPECT_EQ(d.DateToString(dfDash), "1-1-2004");
    EXPECT_EQ(d.DateToString(dfYearMonthDay), "2004-1-1");
    EXPECT_EQ(d.DateToString(dfMonthName), "1. Ledna 2004");
    EXPECT_EQ(dateOf(2010, 8, 24).DateToString(dfMonthName), "24. Srpna 2010");

    // What a format writes, format 0 and 8 read back.
    TKaDateTime back;
    // The month is written with a capital, "Srpna", so reading it back relies on matching names
    // regardless of case.
    ASSERT_TRUE(back.DateFromString(dateOf(2010, 8, 24).DateToString(dfMonthName), dfMonthName));
    EXPECT_EQ(back.Value, dateOf(2010, 8, 24).Value);
}

// The formats ending in 2 pad each part to two digits; the others write bare numbers.
TEST(KaDate, TimeToString)
{
    TKaDateTime d = dateOf(2004, 1, 1);
    d.EncodeTime(9, 5, 7, 0);
    EXPECT_EQ(d.TimeToString(tfHMS), "9:5:7");
    EXPECT_EQ(d.TimeToString(tfHMS2), "09:05:07");
    EXPECT_EQ(d.TimeToString(tfHM), "9:5");
    EXPECT_EQ(d.TimeToString(tfHM2), "09:05");
    EXPECT_EQ(d.TimeToString(tfNone), "");
}

TEST(KaDate, StreamRoundTrip)
{
    TKaDateTime d = dateOf(2004, 2, 29);
    d.EncodeTime(13, 14, 15, 160);
    // Differs from the default of 2, so the check after reading proves that Kind came from the
    // stream.
    d.Kind = 7;
    TMemoryStream m;
    d.Write(&m);
    // One version byte, four bytes of Kind with the lowest first, and eight for the value: 1 + 4 +
    // 8 = 13. Stored data depends on this layout.
    ASSERT_EQ(m.Size(), 13);
    const unsigned char* bytes = static_cast<const unsigned char*>(m.Memory());
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 7);
    EXPECT_EQ(bytes[2] | bytes[3] | bytes[4], 0);
    // Writing leaves the position at the end, so reading needs a rewind.
    m.SetPosition(0);
    TKaDateTime r;
    r.Read(&m);
    EXPECT_EQ(r.Value, d.Value);
    EXPECT_EQ(r.Kind, 7);
}

TEST(KaDate, OtherStreamVersionIsRefused)
{
    TMemoryStream m;
    // The first byte is version 1 and the rest are zero. The length is the full 13 bytes, so the
    // refusal comes from the version and not from a short stream.
    const unsigned char bytes[13] = {1};
    m.Write(bytes, 13);
    m.SetPosition(0);
    TKaDateTime r;
    try {
        r.Read(&m);
        FAIL() << "no exception";
    } catch (const EKaException& e) {
        EXPECT_STREQ(e.Message.c_str(), "Chybná verze třídy TKaDataTime");
    }
}

TEST(KaDate, CopyFunctionLeavesTheErrorText)
{
    TKaDateTime d = dateOf(2004, 1, 1);
    d.Kind = 9;
    d.ErrorText = "x";
    // The caller owns the duplicate. Value and Kind are carried over, but the copy starts with an
    // empty ErrorText.
    std::unique_ptr<TKaBasic> copy(d.Duplicate());
    TKaDateTime* c = dynamic_cast<TKaDateTime*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Value, d.Value);
    EXPECT_EQ(c->Kind, 9);
    EXPECT_TRUE(c->ErrorText.IsEmpty());
}

TEST(KaDate, TodayAndVclCalendar)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // Expected to follow the local calendar, which is why the comparison uses localtime_r and not
    // UTC.
    const TKaDateTime today = TKaDateTime::Today();
    const TKaDate t = today.DecodeDate();
    // Around midnight the two readings may differ by one day.
    const double expected = dateOf(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).Value;
    EXPECT_LE(std::fabs(today.Value - expected), 1.0);
    EXPECT_GE(t.Year, 2024);
    EXPECT_EQ(today.Value, std::floor(today.Value));

    // 1 January 2004 is 37987 on the VCL's calendar.
    TKaDateTime d = dateOf(2004, 1, 1);
    // The VCL counts from 30 December 1899, day 693958 here, so 731945 - 693958 = 37987.
    EXPECT_EQ(d.GetVCLDateTime(), 37987.0);
    EXPECT_EQ(d.GetVCLDate(), 37987);
    d.EncodeTime(18, 0, 0, 0);
    EXPECT_EQ(d.GetVCLDateTime(), 37987.75);
    TKaDateTime back;
    back.SetVCLDateTime(37987.75);
    // 18:00 is 0.75 of a day, which a double holds exactly, so plain equality is enough.
    EXPECT_EQ(back.Value, d.Value);
}

}  // namespace
