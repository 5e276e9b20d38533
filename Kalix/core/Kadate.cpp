// Dates and times of the library.
#include "Kalix/core/Kadate.h"

#include <chrono>

#include <cmath>
#include <cstring>
#include <ctime>

#include "Kalix/core/Kaexception.h"
#include "platform/vcl/Classes.h"

// Keeps a moment as one floating-point count of days, Value, where 1 January of the counted year 0
// is day 0 and the fraction is the time of day. Calendar helpers turn years and months into day
// counts; the encoding methods build Value from them and the decoding methods search back through
// the same tables. Text parsing, clock reading and formatting all go through these two directions,
// while stream storage and VCL conversion work on Value directly. Parsers report a refusal by
// returning false with a message in ErrorText, and change Value only after every check has passed.
const char* const KA_DATE_FORMAT_ERROR = "Zadané datum je ve špatném formátu.";
const char* const KA_DATE_YEAR_ERROR = "Zadaný rok je neplatný.";
const char* const KA_DATE_MONTH_ERROR = "Zadaný měsíc je neplatný.";
const char* const KA_DATE_DAY_ERROR = "Zadaný den je neplatný.";
const char* const KA_TIME_FORMAT_ERROR = "Zadaný čas je ve špatném formátu.";
const char* const KA_TIME_HOUR_ERROR = "Zadaná hodina je neplatná.";
const char* const KA_TIME_MINUTE_ERROR = "Zadané minuty jsou neplatné.";
const char* const KA_TIME_SECOND_ERROR = "Zadané sekundy jsou neplatné.";

KA_REGISTER_CLASS(TKaDateTime, "TKaDateTime", "TKaBasic", TKaDateTime::CreateObj, TKaDateTime::CopyObj)

namespace {

// Days that precede each month, row 0 for common years and row 1 for leap years. Each row must
// start at 0 and ascend, because DecodeDate searches it for the last entry not above the day of
// the year.
const int kDaysBefore[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};
// February holds its common-year length here; KaDaysInMonth adds the leap day.
const int kDaysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Month names: nominative and genitive, upper case.
const char* const kMonthNames[12][2] = {
    {"LEDEN", "LEDNA"},       {"ÚNOR", "ÚNORA"},       {"BŘEZEN", "BŘEZNA"},   {"DUBEN", "DUBNA"},
    {"KVĚTEN", "KVĚTNA"},     {"ČERVEN", "ČERVNA"},    {"ČERVENEC", "ČERVENCE"}, {"SRPEN", "SRPNA"},
    {"ZÁŘÍ", "ZÁŘÍ"},         {"ŘÍJEN", "ŘÍJNA"},      {"LISTOPAD", "LISTOPADU"}, {"PROSINEC", "PROSINCE"},
};

const std::int64_t kMaxYear = 65535;  // what a TKaDate holds
// Day count of 30 December 1899, day 0 of the VCL's calendar.
const double kVclEpoch = 693958.0;

inline bool isSeparator(char c) { return c == '.' || c == '/' || c == '-'; }
inline bool isDateDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits as a number; saturates far above every valid value so
// that a long run fails the range checks instead of overflowing. False for a
// text that is empty or holds anything but digits (and, with allowSign, one
// leading sign).
bool toInteger(const TKaString& text, long long& value, bool allowSign = false)
{
    const char* s = text.c_str();
    const char* end = s + text.Length();
    bool negative = false;
    if (allowSign && s < end && (*s == '+' || *s == '-')) {
        negative = *s == '-';
        ++s;
    }
    if (s == end)
        return false;
    long long v = 0;
    for (; s < end; ++s) {
        if (!isDateDigit(*s))
            return false;
        // After ten digits the number stops growing, but the remaining characters are still
        // checked: 123456789012 ends as 1234567890, and 12345678901x is refused.
        if (v < 1000000000LL)
            v = v * 10 + (*s - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Gives 1 to 12, or 0 when the text is no month name. The table is in upper case, so the caller
// converts its text first.
int monthByName(const TKaString& part)
{
    for (int m = 0; m < 12; ++m)
        if (part == kMonthNames[m][0] || part == kMonthNames[m][1])
            return m + 1;
    return 0;
}

void localNow(std::tm& tm, int& milliseconds)
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    localtime_r(&t, &tm);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // Integer division drops the last digit, so 987 ms becomes 980.
    milliseconds = static_cast<int>(ms / 10) * 10;  // hundredths × 10
}

// Shifting the value out byte by byte, lowest first, makes the stored form independent of the
// machine's byte order; getLE is the inverse.
void putLE(unsigned char* out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint64_t getLE(const unsigned char* in, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | in[i];
    return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Calendar

bool KaIsLeapYear(std::int64_t year)
{
    // Must agree with KaFirstDayOfYear, which puts year 1 at day 365. By the plain rule year 0
    // would be leap, and its 31 December would fall on that same day.
    if (year == 0)
        return false;  // the counted year 0 has 365 days
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

// Day number of 1 January. The terms with year - 1 count the leap days of the finished years only:
// for 2024 it is 738760 + 505 - 20 + 5 = 739250. Years of 0 and below all give 0.
std::int64_t KaFirstDayOfYear(std::int64_t year)
{
    if (year <= 0)
        return 0;
    return year * 365 + (year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400;
}

int KaDaysInMonth(int month, std::int64_t year)
{
    // Returns 0 for an invalid month, so no day can pass a check against the result.
    if (month < 1 || month > 12)
        return 0;
    return kDaysIn[month - 1] + (month == 2 && KaIsLeapYear(year) ? 1 : 0);
}

// ---------------------------------------------------------------------------
// TKaDateTime

TKaDateTime::TKaDateTime() : Value(0.0), Kind(2) {}

TKaDateTime::~TKaDateTime() = default;

TKaBasic* TKaDateTime::CreateObj() { return new TKaDateTime(); }

// Returns a newly allocated object. A null source or one of another type yields a
// default-constructed object; ErrorText is not carried over.
TKaBasic* TKaDateTime::CopyObj(const TKaBasic* source)
{
    TKaDateTime* copy = new TKaDateTime();
    if (const TKaDateTime* s = dynamic_cast<const TKaDateTime*>(source)) {
        copy->Value = s->Value;
        copy->Kind = s->Kind;
    }
    return copy;
}

// A null source or one of another type leaves this object unchanged.
void TKaDateTime::BasicAssign(TKaBasic* source)
{
    if (const TKaDateTime* s = dynamic_cast<const TKaDateTime*>(source)) {
        Value = s->Value;
        Kind = s->Kind;
    }
}

// Replaces the whole of Value, so any time of day is lost and the result is midnight. The day is
// not checked and simply counts on from the month's start: day 0 is the last day of the month
// before.
void TKaDateTime::EncodeDate(int year, int month, int day)
{
    // A month outside 1 to 12 carries into the year, so that the tables are
    // never indexed out of range.
    std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
    std::int64_t carry = m0 / 12;
    // Division truncates towards zero, so negative remainders need one more step down. Month 0 of
    // 2024 gives m0 = -1, carry -1 and then m0 = 11, December 2023; month 14 of 2023 gives carry 1
    // and m0 = 1, February 2024.
    if (m0 % 12 < 0)
        --carry;  // floor division
    m0 -= carry * 12;
    const std::int64_t y = year + carry;
    Value = static_cast<double>(KaFirstDayOfYear(y) + kDaysBefore[KaIsLeapYear(y) ? 1 : 0][m0] + day - 1);
}

void TKaDateTime::EncodeDate(const TKaDate& date) { EncodeDate(date.Year, date.Month, date.Day); }

void TKaDateTime::EncodeTime(int hour, int minute, int second, int milliseconds)
{
    // The floating-point factors keep the sum out of int arithmetic. Arguments are not
    // range-checked, so hour 24 lands on the following midnight.
    const double ms = hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + milliseconds;
    // The floor keeps the day and discards the old time, which is why a date has to be encoded
    // before its time.
    Value = std::floor(Value) + ms / 86400000.0;
}

void TKaDateTime::EncodeTime(const TKaTime& time)
{
    EncodeTime(time.Hour, time.Minute, time.Second, time.Milliseconds);
}

TKaDate TKaDateTime::DecodeDate() const
{
    TKaDate date{0, 0, 0};
    // Values outside the years a date holds decode to the zero date.
    if (!std::isfinite(Value) || Value < 0 || Value >= static_cast<double>(KaFirstDayOfYear(kMaxYear + 1)))
        return date;
    const double whole = std::floor(Value);
    // A first guess that the two loops below correct. Day 365 gives 365 / 365.25, hence year 0,
    // and the first loop moves it to year 1, whose first day is 365.
    std::int64_t year = static_cast<std::int64_t>(std::floor(whole / 365.25));
    while (KaFirstDayOfYear(year + 1) <= Value)
        ++year;
    while (year > 0 && KaFirstDayOfYear(year) > Value)
        --year;
    const int d = static_cast<int>(Value - static_cast<double>(KaFirstDayOfYear(year)));
    const int* before = kDaysBefore[KaIsLeapYear(year) ? 1 : 0];
    int month = 0;
    // Stops at the first month that starts after day d. The first entry is 0, so month ends as at
    // least 1 and month - 1 is a valid index. For 1 March 2024, d is 60, the leap row has 60 at
    // index 2, month becomes 3 and the day 60 - 60 + 1 = 1.
    while (month < 12 && before[month] <= d)
        ++month;
    date.Year = static_cast<std::uint16_t>(year);
    date.Month = static_cast<std::uint8_t>(month);
    date.Day = static_cast<std::uint8_t>(d - before[month - 1] + 1);
    return date;
}

TKaTime TKaDateTime::DecodeTime() const
{
    TKaTime time{0, 0, 0, 0};
    if (!std::isfinite(Value))
        return time;
    // Subtracting the floor gives a non-negative fraction for negative values too: -0.25 is 18:00
    // of the day before day 0.
    long long ms = static_cast<long long>((Value - std::floor(Value)) * 86400000.0);
    if (ms < 0)
        ms = 0;
    if (ms > 86399999)
        ms = 86399999;
    time.Hour = static_cast<std::uint8_t>(ms / 3600000);
    time.Minute = static_cast<std::uint8_t>(ms % 3600000 / 60000);
    time.Second = static_cast<std::uint8_t>(ms % 60000 / 1000);
    time.Milliseconds = static_cast<std::uint16_t>(ms % 1000);
    return time;
}

void TKaDateTime::CurrentDate()
{
    std::tm tm{};
    int ms = 0;
    localNow(tm, ms);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

void TKaDateTime::CurrentTime()
{
    std::tm tm{};
    int ms = 0;
    localNow(tm, ms);
    // tm_sec can be 60 in a leap second; it is held at 59 so that the time does not run into the
    // next minute. The day already in Value stays.
    EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, ms);
}

void TKaDateTime::CurrentDateTime()
{
    std::tm tm{};
    int ms = 0;
    localNow(tm, ms);  // one reading, so that date and time agree
    // The date goes first: EncodeDate overwrites all of Value, whereas EncodeTime keeps the day.
    EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, ms);
}

TKaDateTime TKaDateTime::Today()
{
    TKaDateTime today;
    today.CurrentDate();
    return today;
}

// Splits the text into number, separator, number or month name, separator, number, then checks the
// separators against the format and the values against the calendar. A successful call does not
// clear an earlier ErrorText, so the return value is what tells the outcome.
bool TKaDateTime::DateFromString(const TKaString& input, EDateFormat format)
{
    TKaString text(input);
    text.Trim();
    text.ToUpper();
    const char* s = text.c_str();
    const char* end = s + text.Length();
    auto formatError = [this] {
        ErrorText = KA_DATE_FORMAT_ERROR;
        return false;
    };
    if (format > dfMonthName)
        return formatError();

    // First number, up to the first separator.
    const char* p = s;
    while (p < end && isDateDigit(*p))
        ++p;
    // Cut is applied to a temporary copy because s, end and p point into the buffer of text, which
    // must stay unchanged while they are in use.
    const TKaString first(TKaString(text).Cut(static_cast<std::uint32_t>(p - s)));
    while (p < end && *p == ' ')
        ++p;  // blanks before the separator
    if (p >= end || !isSeparator(*p))
        return formatError();
    const char sep1 = *p++;

    // Second part, up to a blank, a separator or the end.
    while (p < end && *p == ' ')
        ++p;
    const char* secondStart = p;
    while (p < end && *p != ' ' && !isSeparator(*p))
        ++p;
    if (p >= end)
        return formatError();
    TKaString second;
    second.Insert(0, secondStart, static_cast<std::uint32_t>(p - secondStart));
    char sep2 = *p++;
    // A blank ended the second part. If a separator follows, as in "5 . 3 . 2024", it becomes
    // sep2; otherwise sep2 stays a blank, which is accepted only after a month name.
    if (sep2 == ' ') {
        while (p < end && *p == ' ')
            ++p;
        if (p < end && isSeparator(*p))
            sep2 = *p++;  // a blank before the separator
    }
    while (p < end && *p == ' ')
        ++p;

    // Third number, up to a blank or the end; what follows a blank is ignored.
    const char* thirdStart = p;
    while (p < end && *p != ' ') {
        if (!isDateDigit(*p))
            return formatError();
        ++p;
    }
    TKaString third;
    third.Insert(0, thirdStart, static_cast<std::uint32_t>(p - thirdStart));

    // In "5. března 2024" no separator follows the name, so sep2 is set equal to sep1 to pass the
    // comparison below, and the name is replaced by its number for toInteger. With the other
    // formats a name is left as it is and fails in toInteger.
    if (format == dfAny || format == dfMonthName) {
        const int month = monthByName(second);
        if (month) {
            second.PrintF("%d", month);
            sep2 = sep1;
        } else if (format == dfMonthName) {
            return formatError();
        }
    }
    if (sep1 != sep2)
        return formatError();
    switch (format) {
    case dfDotShort:
    case dfDot:
        if (sep1 != '.')
            return formatError();
        break;
    case dfSlashShort:
    case dfSlash:
        if (sep1 != '/')
            return formatError();
        break;
    case dfDashShort:
    case dfDash:
    case dfYearMonthDay:
        if (sep1 != '-')
            return formatError();
        break;
    default:
        break;
    }

    long long a = 0, b = 0, c = 0;
    // Also refuses empty parts, such as the middle one of "5..2024".
    if (!toInteger(first, a) || !toInteger(second, b) || !toInteger(third, c))
        return formatError();
    const long long year = format == dfYearMonthDay ? a : c;
    const long long month = b;
    const long long day = format == dfYearMonthDay ? c : a;
    // The year counts as written, in the short formats too: 24 means the year 24. The range checks
    // also make the later casts to int lossless.
    if (year < 1 || year > 2099) {
        ErrorText = KA_DATE_YEAR_ERROR;
        return false;
    }
    if (month < 1 || month > 12) {
        ErrorText = KA_DATE_MONTH_ERROR;
        return false;
    }
    // Needs the year and month already checked, since the length of February depends on the year:
    // 29.2.2023 stops here, 29.2.2024 passes.
    if (day < 1 || day > KaDaysInMonth(static_cast<int>(month), year)) {
        ErrorText = KA_DATE_DAY_ERROR;
        return false;
    }
    EncodeDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    return true;
}

// The numeric formats print without leading zeros, and a Value that DecodeDate cannot represent
// appears as zeros. A format with no case of its own, such as dfAny, puts nothing into the text.
TKaString TKaDateTime::DateToString(EDateFormat format) const
{
    const TKaDate d = DecodeDate();
    TKaString text;
    switch (format) {
    case dfDotShort:
        text.PrintF("%d.%d.%d", d.Day, d.Month, d.Year % 100);
        break;
    case dfDot:
        text.PrintF("%d.%d.%d", d.Day, d.Month, d.Year);
        break;
    case dfSlashShort:
        text.PrintF("%d/%d/%d", d.Day, d.Month, d.Year % 100);
        break;
    case dfSlash:
        text.PrintF("%d/%d/%d", d.Day, d.Month, d.Year);
        break;
    case dfDashShort:
        text.PrintF("%d-%d-%d", d.Day, d.Month, d.Year % 100);
        break;
    case dfDash:
        text.PrintF("%d-%d-%d", d.Day, d.Month, d.Year);
        break;
    case dfYearMonthDay:
        text.PrintF("%d-%d-%d", d.Year, d.Month, d.Day);
        break;
    case dfMonthName: {
        // The zero date has month 0, which would index the name table at -1.
        if (d.Month < 1 || d.Month > 12)
            break;
        // Column 1 is the genitive, the form Czech uses after a day number.
        TKaString name(kMonthNames[d.Month - 1][1]);
        name.ToLower();
        name.ToUpper(0);
        text.PrintF("%d. %s %d", d.Day, name.c_str(), d.Year);
        break;
    }
    default:
        break;
    }
    return text;
}

// Accepts hours and minutes with optional seconds, whatever format is passed. The day in Value is
// kept and the milliseconds become 0.
bool TKaDateTime::TimeFromString(const TKaString& input, ETimeFormat)
{
    TKaString text(input);
    text.Trim();
    auto formatError = [this] {
        ErrorText = KA_TIME_FORMAT_ERROR;
        return false;
    };
    TKaString parts[3];
    int count = 0;
    bool more = true;
    while (more && count < 3) {
        // The colon is looked for before the part is taken off, so that a trailing colon counts as
        // announcing one more, empty part.
        const char* colon = static_cast<const char*>(std::memchr(text.c_str(), ':', text.Length()));
        more = colon != nullptr;
        parts[count] = text.RemoveSubStringSep(':');
        parts[count].Trim();
        ++count;
    }
    if (more)
        return formatError();  // text left after the third part
    long long hours = 0, minutes = 0, seconds = 0;
    // Signs are let through so that "-1:30" is reported as an invalid hour and not as a wrong
    // format.
    if (count < 2 || !toInteger(parts[0], hours, true) || !toInteger(parts[1], minutes, true))
        return formatError();
    // Empty seconds are allowed and stay 0, so "12:30:" is read as 12:30:00.
    if (count == 3 && !parts[2].IsEmpty() && !toInteger(parts[2], seconds, true))
        return formatError();
    if (hours < 0 || hours > 23) {
        ErrorText = KA_TIME_HOUR_ERROR;
        return false;
    }
    if (minutes < 0 || minutes > 59) {
        ErrorText = KA_TIME_MINUTE_ERROR;
        return false;
    }
    if (seconds < 0 || seconds > 59) {
        ErrorText = KA_TIME_SECOND_ERROR;
        return false;
    }
    EncodeTime(static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds), 0);
    return true;
}

// The formats ending in 2 pad each number to two digits, 9:05 giving "09:05" where tfHM gives
// "9:5". Milliseconds are not printed.
TKaString TKaDateTime::TimeToString(ETimeFormat format) const
{
    const TKaTime t = DecodeTime();
    TKaString text;
    switch (format) {
    case tfHMS:
        text.PrintF("%d:%d:%d", t.Hour, t.Minute, t.Second);
        break;
    case tfHMS2:
        text.PrintF("%.2d:%.2d:%.2d", t.Hour, t.Minute, t.Second);
        break;
    case tfHM:
        text.PrintF("%d:%d", t.Hour, t.Minute);
        break;
    case tfHM2:
        text.PrintF("%.2d:%.2d", t.Hour, t.Minute);
        break;
    default:
        break;
    }
    return text;
}

// Writes 13 bytes: the version, Kind in four bytes and the bit pattern of Value in eight, both
// lowest byte first. Read depends on exactly this layout.
void TKaDateTime::Write(TStream* stream)
{
    unsigned char bytes[13];
    bytes[0] = 0;  // class version
    putLE(bytes + 1, static_cast<std::uint32_t>(static_cast<std::int32_t>(Kind)), 4);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &Value, 8);
    putLE(bytes + 5, bits, 8);
    stream->WriteBuffer(bytes, 13);
}

void TKaDateTime::Read(TStream* stream)
{
    unsigned char version = 0;
    stream->ReadBuffer(&version, 1);
    // Checked before the rest is read, because the layout of the following bytes is known only for
    // version 0.
    if (version != 0)
        KA_THROW("Chybná verze třídy TKaDataTime");
    unsigned char bytes[12];
    stream->ReadBuffer(bytes, 12);
    // Kind and Value are assigned only after both reads are done. Of the four stored bytes of Kind
    // just the lowest is kept.
    Kind = static_cast<std::uint8_t>(getLE(bytes, 4));
    const std::uint64_t bits = getLE(bytes + 4, 8);
    std::memcpy(&Value, &bits, 8);
}

// Both calendars count whole days and differ only in their day 0: 1 January 1900 is 693960 here
// and 2 in the VCL.
double TKaDateTime::GetVCLDateTime() const { return Value - kVclEpoch; }

int TKaDateTime::GetVCLDate() const { return static_cast<int>(Value - kVclEpoch); }

// Takes over the number without a range check; DecodeDate returns the zero date for results it
// cannot hold.
void TKaDateTime::SetVCLDateTime(double vclDateTime) { Value = vclDateTime + kVclEpoch; }
