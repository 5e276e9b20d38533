// The library's date and time value: a day count with the time of day as its
// fraction, Czech date and time texts (parsing with Czech error messages,
// formatting) and a versioned stream form.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

struct TKaDate {
    std::uint8_t Day;
    std::uint8_t Month;
    std::uint16_t Year;
};

struct TKaTime {
    std::uint8_t Hour;
    std::uint8_t Minute;
    std::uint8_t Second;
    std::uint16_t Milliseconds;
};

// Date formats. Parsing: the separators and order each accepts; writing: the
// pattern (see TKaDateTime::DateToString).
enum EDateFormat : std::uint8_t {
    dfAny = 0,          // ".", "/" or "-" (the same twice) or a month name; writes nothing
    dfDotShort = 1,     // d.m.yy
    dfDot = 2,          // d.m.yyyy
    dfSlashShort = 3,   // d/m/yy
    dfSlash = 4,        // d/m/yyyy
    dfDashShort = 5,    // d-m-yy
    dfDash = 6,         // d-m-yyyy
    dfYearMonthDay = 7, // yyyy-m-d
    dfMonthName = 8,    // d. Měsíce yyyy (parsing requires the month's name)
};

// Time formats for writing.
enum ETimeFormat : std::uint8_t {
    tfNone = 0,
    tfHMS = 1,        // %d:%d:%d
    tfHMS2 = 2,       // %.2d:%.2d:%.2d
    tfHM = 3,         // %d:%d
    tfHM2 = 4,        // %.2d:%.2d
};

// The day count of the first day of a year (1 January of year 1 is 365; a
// year 0 of 365 days comes before it).
std::int64_t KaFirstDayOfYear(std::int64_t year);
bool KaIsLeapYear(std::int64_t year);
// Days of a month (1-12) of a year; 0 for another month.
int KaDaysInMonth(int month, std::int64_t year);

class TKaDateTime : public TKaBasic {
    KA_DECLARE_CLASS()
public:
    TKaDateTime();
    TKaDateTime(const TKaDateTime& other) = default;
    TKaDateTime& operator=(const TKaDateTime& other) = default;
    ~TKaDateTime() override;

    static TKaBasic* CreateObj();
    // Copies Value and Kind; the copy's ErrorText is empty.
    static TKaBasic* CopyObj(const TKaBasic* source);

    // Whole part: the day count; fraction: the time of day.
    double Value;
    // The Czech message of the last failed parse.
    TKaString ErrorText;
    // Carried, streamed and copied; 2 for every new value.
    std::uint8_t Kind;

    void EncodeDate(int year, int month, int day);
    void EncodeDate(const TKaDate& date);
    void EncodeTime(int hour, int minute, int second, int milliseconds);
    void EncodeTime(const TKaTime& time);
    TKaDate DecodeDate() const;
    TKaTime DecodeTime() const;

    void CurrentDate();
    void CurrentTime();
    void CurrentDateTime();
    static TKaDateTime Today();

    // Parses a date; false with ErrorText set and Value unchanged on failure.
    bool DateFromString(const TKaString& text, EDateFormat format);
    TKaString DateToString(EDateFormat format) const;
    // Parses a time of day and keeps the date; false with ErrorText set.
    bool TimeFromString(const TKaString& text, ETimeFormat format);
    TKaString TimeToString(ETimeFormat format) const;

    // Stream form: version byte 0, Kind as a 32-bit integer, Value as a double.
    void Write(TStream* stream) override;
    void Read(TStream* stream) override;
    void BasicAssign(TKaBasic* source) override;

    // The value on the VCL's calendar (day 0 = 30 December 1899).
    double GetVCLDateTime() const;
    int GetVCLDate() const;
    void SetVCLDateTime(double vclDateTime);
};

// Error texts of the parsers.
extern const char* const KA_DATE_FORMAT_ERROR;  // "Zadané datum je ve špatném formátu."
extern const char* const KA_DATE_YEAR_ERROR;    // "Zadaný rok je neplatný."
extern const char* const KA_DATE_MONTH_ERROR;   // "Zadaný měsíc je neplatný."
extern const char* const KA_DATE_DAY_ERROR;     // "Zadaný den je neplatný."
extern const char* const KA_TIME_FORMAT_ERROR;  // "Zadaný čas je ve špatném formátu."
extern const char* const KA_TIME_HOUR_ERROR;    // "Zadaná hodina je neplatná."
extern const char* const KA_TIME_MINUTE_ERROR;  // "Zadané minuty jsou neplatné."
extern const char* const KA_TIME_SECOND_ERROR;  // "Zadané sekundy jsou neplatné."
