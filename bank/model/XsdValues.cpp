// Numbers and texts under test.
#include "bank/model/XsdValues.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace XSD {

namespace {

// Converts between numbers and text without using the locale, and implements the setters of the
// two value classes. ReadNumberPrefix serves both classes and writes its outputs only on success.
// Its callers rely on that: the numeric value and step keep their old contents after unreadable
// text, and a text value reads as 0.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::string FormatFixed(double value, int precision)
{
    if (precision < 0)
        precision = 0;
    // The limit keeps the result inside the buffer: the largest double has 309 integer digits, and
    // with a sign, a point and 60 decimals that makes 371 characters, below 400.
    if (precision > 60)
        precision = 60;
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    if (r.ec != std::errc())
        return std::string();
    return std::string(buf, r.ptr);
}

std::string FormatDefault(double value)
{
    char buf[64];
    // Six significant digits turn 1234567 into "1.23457e+06" and leave 0.5 as "0.5".
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    if (r.ec != std::errc())
        return std::string();
    return std::string(buf, r.ptr);
}

bool ReadNumberPrefix(const std::string& text, double& value, std::size_t* used)
{
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    const char* p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        // The sign is taken by hand because from_chars does not accept a plus. The test that
        // follows then also refuses a second sign, as in "+-5".
        negative = *p == '-';
        ++p;
    }
    // Only digits or a decimal point may start the number (no "inf", "nan").
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.'))
        return false;
    double v = 0;
    auto r = std::from_chars(p, end, v, std::chars_format::general);
    // A lone "." gets past the test above but holds no digits, and is refused here.
    if (r.ec == std::errc::invalid_argument)
        return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: as a stream would, refuse it.
        return false;
    }
    value = negative ? -v : v;
    // Counted from the start of the text, sign included: "-12.5abc" gives the value -12.5 and 5
    // bytes used.
    if (used)
        *used = static_cast<std::size_t>(r.ptr - begin);
    return true;
}

void BasicTypeEx<double>::SetString(const std::string& text, bool)
{
    double v = 0;
    if (ReadNumberPrefix(text, v))
        m_value = v;
}

void BasicTypeEx<double>::SetStep(const std::string& text)
{
    double v = 0;
    if (ReadNumberPrefix(text, v))
        m_step = v;
}

void BasicTypeEx<std::string>::SetString(const std::string& text, bool raw)
{
    if (raw) {
        m_value = text;
        return;
    }
    std::size_t n = 0;
    while (n < text.size() && !isSpace(text[n]))
        ++n;
    m_value.assign(text, 0, n);
}

double BasicTypeEx<std::string>::GetDouble() const
{
    double v = 0;
    ReadNumberPrefix(m_value, v);
    return v;
}

void BasicTypeEx<std::string>::SetStep(const std::string& text)
{
    // Leading white space is skipped here, unlike in SetString: "  0.5 x" gives the step "0.5",
    // and a blank text gives an empty step.
    std::size_t b = 0;
    while (b < text.size() && isSpace(text[b]))
        ++b;
    std::size_t e = b;
    while (e < text.size() && !isSpace(text[e]))
        ++e;
    m_step.assign(text, b, e - b);
}

}  // namespace XSD
