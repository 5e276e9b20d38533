// The library's validators.
#include "Kalix/core/Validate.h"

#include "Kalix/core/KaRegex.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

namespace KaValidate {

namespace {

// The platform's conversion of a whole number (signed 32-bit).
bool toInt(const char* text, int& value)
{
    // StrToInt reports bad text by throwing. The exception ends here as false, and value is then
    // left as it was, because the assignment never happens.
    try {
        value = StrToInt(AnsiString(text));
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// Replace discards what the message text held; Prepend keeps it and sets the error directly in
// front, with no separator added.
enum class MessageMode { Replace, Prepend };

// Shared body of the PNUM checks. The range is 1 to upper, both ends included, and the message is
// touched only on failure. tooBig is a fixed text that spells out the limit, so it must be changed
// together with upper. With upper 9, "9" passes, "10" gives tooBig and "0" gives the "větší než 0"
// text.
bool validatePnum(const char* text, TKaString& message, int upper, const char* tooBig, MessageMode mode)
{
    if (!text || !*text)
        return true;
    const char* error = nullptr;
    int value = 0;
    if (!toInt(text, value))
        error = "Zadaný údaj není platné číslo.";
    else if (value < 1)
        error = "Zadané číslo musí být větší než 0.";
    else if (value > upper)
        error = tooBig;
    if (!error)
        return true;
    if (mode == MessageMode::Replace)
        message = error;
    else
        message.Insert(0, error);
    return false;
}

// ---------------------------------------------------------------------------
// The e-mail pattern: an address is atom(.atom)*@atom(.atom)*.tld with a
// top-level domain of 2 to 6 ASCII letters; the whole text is an address
// followed by any number of further addresses, each preceded by ";" and
// exactly one arbitrary character.

#define KA_EMAIL_ATOM "[A-Za-z0-9!#$%&'*+\\-/=?^_{|}~`]+"
#define KA_EMAIL_ADDRESS KA_EMAIL_ATOM "(\\." KA_EMAIL_ATOM ")*@" KA_EMAIL_ATOM "(\\." KA_EMAIL_ATOM ")*\\.[A-Za-z]{2,6}"
const char* const kEmailPattern = KA_EMAIL_ADDRESS "(;[\\s\\S]" KA_EMAIL_ADDRESS ")*";
#undef KA_EMAIL_ADDRESS
#undef KA_EMAIL_ATOM

// ---------------------------------------------------------------------------
// Dates on the VCL's calendar

const double kVclEpochDays = 693958.0;  // day count of 30 December 1899

// Each year counts 365 days plus one for every leap year before y; y itself is left out because
// its own leap day comes later, in vclDate.
long long firstDayOfYear(long long y)
{
    return y * 365 + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400;
}

bool leap(long long y) { return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0); }

// Does no range check: month indexes the table, so callers must pass 1 to 12. For 1 March 2000 the
// year starts at 730484, 59 days and the leap day make 730544, and less the epoch that is 36586.
double vclDate(int year, int month, int day)
{
    static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    long long days = firstDayOfYear(year) + before[month - 1] + (month > 2 && leap(year) ? 1 : 0) + day - 1;
    return static_cast<double>(days) - kVclEpochDays;
}

int currentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // Local time, so the year changes at local midnight; the result goes into the caller's own
    // struct rather than a shared buffer.
    localtime_r(&now, &tm);
    return tm.tm_year + 1900;
}

// A number of one to four digits, blanks around it skipped.
bool scanNumber(const char*& p, int& value, int& digits)
{
    while (*p == ' ')
        ++p;
    value = 0;
    digits = 0;
    while (*p >= '0' && *p <= '9') {
        // A fifth digit fails the scan, which keeps value at 9999 or less and free of overflow. p
        // may already have moved by then, so callers give up on false.
        if (digits >= 4)
            return false;
        value = value * 10 + (*p - '0');
        ++digits;
        ++p;
    }
    while (*p == ' ')
        ++p;
    return digits > 0;
}

}  // namespace

// Reads the text once from left to right through p, then checks the numbers against the calendar.
// date is written only when everything has passed, so a failed call leaves the caller's value
// alone.
bool KaStrToDate(const char* text, TDateTime& date)
{
    if (!text)
        return false;
    const char* p = text;
    int day = 0, month = 0, year = 0, digits = 0, yearDigits = 0;
    if (!scanNumber(p, day, digits) || *p != '.')
        return false;
    ++p;
    if (!scanNumber(p, month, digits))
        return false;
    const int nowYear = currentYear();
    if (*p == '.') {
        ++p;
        // Blanks are skipped before the end test so that "1.1. " also counts as a date without a
        // year.
        while (*p == ' ')
            ++p;
        if (*p == 0) {
            year = nowYear;  // "1.1." is this year's date
            yearDigits = 4;
        } else if (!scanNumber(p, year, yearDigits)) {
            return false;
        }
    } else {
        year = nowYear;
        yearDigits = 4;
    }
    if (*p != 0)
        return false;
    // The number of digits decides, not the value: "0024" stays year 24. If the current year is
    // 2024, "74" becomes 2074 and stays, while "75" becomes 2075, past the limit of 2074, and
    // turns into 1975. The second branch serves the later part of a century: in 2060, "05" becomes
    // 2105.
    if (yearDigits <= 2) {
        year += nowYear / 100 * 100;
        if (year > nowYear + 50)
            year -= 100;
        else if (year < nowYear - 50)
            year += 100;
    }
    // This must come before the day check, which uses month as an index into daysIn.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static const int daysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > daysIn[month - 1] + (month == 2 && leap(year) ? 1 : 0))
        return false;
    date = vclDate(year, month, day);
    return true;
}

TDateTime KaToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_mon counts from 0 and tm_year from 1900, hence the two corrections.
    return vclDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// ---------------------------------------------------------------------------

bool ValidateStringPNUM1(const char* text, TKaString& message)
{
    return validatePnum(text, message, 9, "Zadané číslo musí být maximálně 9.", MessageMode::Replace);
}

bool ValidateStringPNUM3(const char* text, TKaString& message)
{
    return validatePnum(text, message, 999, "Zadané číslo musí být maximálně 999.", MessageMode::Replace);
}

bool ValidateStringPNUM4(const char* text, TKaString& message)
{
    return validatePnum(text, message, 9999, "Zadané číslo musí být maximálně 9 999.", MessageMode::Prepend);
}

bool ValidateStringPNUM5(const char* text, TKaString& message)
{
    return validatePnum(text, message, 99999, "Zadané číslo musí být maximálně 99 999.", MessageMode::Prepend);
}

bool ValidateStringPNUM6(const char* text, TKaString& message)
{
    return validatePnum(text, message, 999999, "Zadané číslo musí být maximálně 999 999.", MessageMode::Prepend);
}

bool ValidateDate(const char* text, TKaString& message)
{
    if (!text || !*text)
        return true;
    // Only the verdict matters here; the parsed date is dropped.
    TDateTime date = 0;
    if (KaStrToDate(text, date))
        return true;
    message = "Chybně zadané datum.";
    return false;
}

bool ValidateEmail(const char* text, TKaString& message)
{
    if (!text || !*text)
        return true;
    if (RegexMatch(kEmailPattern, text))
        return true;
    message = "Emailová adresa je v nesprávném tvaru.";
    return false;
}

namespace {

// The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 letters, would be
// negative and pass for blanks.
bool blankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The part of the list before the next ";" without the blanks and control
// characters around it; rest loses the part and its ";". False when the
// part was the last one.
bool nextEmailPart(std::string& rest, std::string& part)
{
    const std::size_t cut = rest.find(';');
    std::size_t b = 0, e = cut == std::string::npos ? rest.size() : cut;
    while (b < e && blankOrControl(rest[b]))
        ++b;
    while (e > b && blankOrControl(rest[e - 1]))
        --e;
    part = rest.substr(b, e - b);
    if (cut == std::string::npos)
        return false;
    rest.erase(0, cut + 1);
    return true;
}

void addBadEmailLine(TKaString& message, int number)
{
    message += (std::to_string(number) + ". emailová adresa je v nesprávném tvaru.\r\n").c_str();
}

}  // namespace

bool ValidateEmails(const char* text, TKaString& message)
{
    if (!text || !*text)
        return true;
    message = "";
    std::string rest(text), part;
    bool ok = true;
    for (int number = 1;; ++number) {
        // The answer is kept until after the check, because the last part arrives together with
        // false and still has to be examined.
        const bool more = nextEmailPart(rest, part);
        // ValidateEmail replaces the message it is given, which would wipe out the lines collected
        // so far, so its text goes to a throwaway.
        TKaString ignored;
        if (!ValidateEmail(part.c_str(), ignored)) {
            ok = false;
            // Empty parts pass but are counted, so the number is the position in the list: "x;;y"
            // reports 1 and 3.
            addBadEmailLine(message, number);
        }
        if (!more)
            return ok;
    }
}

bool ValidateEmailsUpToFirstBad(const char* text, TKaString& message)
{
    if (!text || !*text)
        return true;
    message = "";
    std::string rest(text), part;
    for (int number = 1;; ++number) {
        const bool more = nextEmailPart(rest, part);
        TKaString ignored;
        if (!ValidateEmail(part.c_str(), ignored)) {
            addBadEmailLine(message, number);
            return false;
        }
        if (!more)
            return true;
    }
}

bool ValidateNonZeroInt(int value, TKaString& message)
{
    if (value > 0)
        return true;
    message = "Zadaná hodnota musí být nejméně 1.";
    return false;
}

bool ValidatePositiveDouble(double value, TKaString& message)
{
    // Negative zero passes too, as it compares equal to 0.0.
    if (value >= 0.0)  // false for NaN
        return true;
    message = "Zadaná hodnota musí být kladná.";
    return false;
}

bool ValidateNonZeroString(const char* text, TKaString& message)
{
    if (!text || !*text)
        return true;
    int value = 0;
    if (!toInt(text, value)) {
        message = "Zadaná hodnota musí být kladné číslo.";
        return false;
    }
    if (value <= 0) {
        message = "Zadaná hodnota musí být kladná.";
        return false;
    }
    return true;
}

bool ValidateRCICO(const char* text, TKaString& message)
{
    if (!text)
        return true;
    // An empty text passes because the loop never runs. Only the characters are checked, not the
    // length or the place of the slash.
    for (const char* p = text; *p; ++p) {
        if (!((*p >= '0' && *p <= '9') || *p == '/')) {
            message = "Položka RČ/IČO obsahuje neplatné znaky. Povolené znaky jsou číslice 0-9 a znak /.";
            return false;
        }
    }
    return true;
}

bool ValidateNonZeroDword(unsigned value, TKaString& message)
{
    if (value != 0)
        return true;
    message = "Zadaná hodnota musí být nejméně 1.";
    return false;
}

bool ValidateHashId(const char* text, TKaString& message)
{
    if (!text || !*text)
        return true;
    if (std::strlen(text) == 15)
        return true;
    message = "Identifikátor zakázky musí obsahovat 15 znaků. Pokud identifikátor zakázky neznáte nechte pole "
              "prázdné.";
    return false;
}

const char* ValidateAndConvertStrToDate(TDateTime* out, const char* text)
{
    if (!text || !*text)
        return "";
    // Today is stored before parsing, so it remains as the fallback when the text is refused.
    if (out)
        *out = KaToday();
    TDateTime date = 0;
    if (!KaStrToDate(text, date))
        return "Chybně zadané datum!";
    if (out)
        *out = date;
    // Null is the success result, while an empty text gives a non-null "", so callers have to tell
    // the two apart.
    return nullptr;
}

const char* ValidateAndConvertStrToDate(TDateTime* out, const TKaString& text)
{
    // The returned pointer is null or a string literal, never part of text, so it stays valid
    // after text is gone.
    return ValidateAndConvertStrToDate(out, text.c_str());
}

const char* ValidateAndConvertStrToDate(TDateTime* out, const AnsiString& text)
{
    return ValidateAndConvertStrToDate(out, text.c_str());
}

}  // namespace KaValidate
