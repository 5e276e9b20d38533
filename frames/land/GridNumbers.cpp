#include "frames/land/GridNumbers.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/vcl/NumberFormat.h"

namespace {

constexpr int kSignificant = 5;

}  // namespace

AnsiString GridNumberText(double value, int decimals)
{
    if (!std::isfinite(value))
        return AnsiString();
    if (value == 0.0)
        return FormatNumber(0.0, decimals, kSignificant, false);
    // Rounded to five significant digits first: a value that rounds up to
    // 100 000 already needs the exponent.
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const double scale = std::pow(10.0, kSignificant - 1 - exponent);
    const double rounded = std::round(value * scale) / scale;
    exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    // Thousands grouped as in every other number the program shows
    // ("3 000,00"); the editor of the cell groups them alike.
    if (exponent < kSignificant)
        return FormatNumber(rounded, decimals, kSignificant, true);
    const double mantissa = rounded / std::pow(10.0, exponent);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", kSignificant - 1, mantissa);
    std::string text(buffer);
    for (char& c : text)
        if (c == '.')
            c = NumberFormatSettings().DecimalSeparator;
    std::snprintf(buffer, sizeof buffer, "E+%02d", exponent);
    text += buffer;
    return AnsiString(text.c_str());
}

AnsiString GridGeneralText(double value)
{
    if (!std::isfinite(value))
        return AnsiString();
    std::string text = FormatNumber(value, 15, 15, false).c_str();
    const char sep = NumberFormatSettings().DecimalSeparator;
    const std::size_t dot = text.find(sep);
    if (dot != std::string::npos) {
        std::size_t end = text.find_last_not_of('0');
        if (end == dot)
            --end;
        text.erase(end + 1);
    }
    return AnsiString(text.c_str());
}
