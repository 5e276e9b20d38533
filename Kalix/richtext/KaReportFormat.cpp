/*
 * Turns values into report text. Each number formatter tests its flags in a fixed order and the
 * first match returns, so the order of the tests is the order of precedence. Digits are first made
 * in plain form with a point, then KaRepNormalizeNumber puts in the decimal and grouping
 * characters chosen by the application. The expression, plural, index and picture helpers stand
 * alone, and nothing here keeps state between calls.
 */
#include "Kalix/richtext/KaReportFormat.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

TKaString Decimal(std::uint64_t v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%" PRIu64, v);
    return TKaString(b);
}

TKaString DecimalSigned(std::int64_t v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%" PRId64, v);
    return TKaString(b);
}

// Fixed notation. With tieAway a value exactly halfway between two results
// is rounded away from zero (1234.5 with no decimals gives 1235); the C
// library would round it to even.
TKaString Fixed(double v, int decimals, bool tieAway = true)
{
    // Below 1e15 the text has at most 15 digits, a point and 80 decimals, 96 characters, so it
    // fits the buffer.
    if (tieAway && std::isfinite(v) && std::fabs(v) < 1e15) {
        char exact[128];
        std::snprintf(exact, sizeof exact, "%.80f", std::fabs(v));
        const char* dot = std::strchr(exact, '.');
        // A tie shows in the long expansion as a 5 right after the kept decimals and nothing but
        // zeros behind it. 0.125 with two decimals is one; 0.15 with one decimal is not, its
        // binary value being slightly off.
        if (dot && std::strlen(dot) > static_cast<std::size_t>(decimals) + 1 && dot[decimals + 1] == '5') {
            bool tie = true;
            for (const char* q = dot + decimals + 2; *q; ++q)
                tie = tie && *q == '0';
            // One step away from zero breaks the tie, so printf rounds 0.125 to 0.13 and -2.5 to
            // -3.
            if (tie)
                v = std::nextafter(v, v > 0 ? HUGE_VAL : -HUGE_VAL);
        }
    }
    char b[400];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return TKaString(b);
}

TKaString Words(double v, bool cap)
{
    TKaString s;
    s.InWord(v);
    if (cap && !s.IsEmpty())
        s.ToUpper(0);
    return s;
}

}  // namespace

void KaRepNormalizeNumber(TKaString& text, bool noGrouping, const TKaRepNumberChars& chars)
{
    std::string s(text.c_str(), text.Length());
    std::size_t end = s.size();
    // Without a separator `end` stays at the length and the whole text is grouped. With one, the
    // characters behind it are appended unchanged.
    std::size_t dot = s.find_first_of(".,");
    if (dot != std::string::npos) {
        s[dot] = chars.Decimal;
        end = dot;
    }
    if (!noGrouping && chars.Thousands) {
        std::string head;
        head.reserve(end + end / 3);
        int count = 0;
        // Built from the right and then reversed: "1234567" becomes "765 432 1" and so "1 234
        // 567". A separator is added only when a further digit follows, and a sign is not counted,
        // so "-123" stays as it is.
        for (std::size_t i = end; i-- > 0;) {
            char c = s[i];
            if (c >= '0' && c <= '9') {
                if (count > 0 && count % 3 == 0)
                    head.push_back(chars.Thousands);
                ++count;
            }
            head.push_back(c);
        }
        std::string out(head.rbegin(), head.rend());
        out.append(s, end, std::string::npos);
        s.swap(out);
    }
    text = s.c_str();
}

void KaRepNormalizeExpression(TKaString& text, const TKaRepNumberChars& chars)
{
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        char& c = text[i];
        if (c == '*')
            c = chars.Multiply;
        else if (c == '/')
            c = chars.Divide;
        else if (c == '.' || c == ',')
            c = chars.Decimal;
    }
}

TKaString KaRepFormatUnsigned(std::uint64_t v, std::uint32_t flags, int digit, const TKaRepNumberChars& chars)
{
    const bool noGroup = (flags & QVF_NOGROUP) != 0;
    if (flags & QVF_ROMAN)
        return TKaString().InRoman(static_cast<int>(static_cast<std::uint32_t>(v)));
    if (flags & QVF_LOWER)
        return TKaString().InCharacter(static_cast<double>(v));
    if (flags & QVF_UPPER)
        return TKaString().InCharacterC(static_cast<double>(v));
    if (flags & (QVF_WORDS | QVF_WORDS_CAP))
        return Words(static_cast<double>(v), (flags & QVF_WORDS_CAP) && !(flags & QVF_WORDS));
    TKaString s = Decimal(v);
    // Padding comes before grouping, so 42 with digit 6 gives "000 042". This branch returns
    // before the money test: an unsigned value with a digit flag gets no currency text.
    if (flags & QVF_DIGIT) {
        while (s.Length() < static_cast<std::uint32_t>(digit))
            s.Insert(0, '0');
        KaRepNormalizeNumber(s, noGroup, chars);
        return s;
    }
    KaRepNormalizeNumber(s, noGroup, chars);
    if (flags & QVF_MONEY) {
        s += chars.MoneySuffix;
        s += " Kč";
    }
    return s;
}

TKaString KaRepFormatSigned(std::int64_t v, std::uint32_t flags, int digit, const TKaRepNumberChars& chars)
{
    const bool noGroup = (flags & QVF_NOGROUP) != 0;
    // INT64_MIN has no positive counterpart, and negating it would overflow, so it keeps its sign.
    if ((flags & QVF_ABS) && v < 0 && v != INT64_MIN)
        v = -v;
    if (flags & QVF_ROMAN)
        return TKaString().InRoman(static_cast<int>(static_cast<std::uint32_t>(v)));
    if (flags & QVF_LOWER)
        return TKaString().InCharacter(static_cast<double>(v));
    if (flags & QVF_UPPER)
        return TKaString().InCharacterC(static_cast<double>(v));
    // Tested before the digit flag, unlike in the unsigned version, so a signed amount keeps its
    // currency text whatever the digit.
    if (flags & QVF_MONEY) {
        TKaString s = DecimalSigned(v);
        KaRepNormalizeNumber(s, noGroup, chars);
        s += chars.MoneySuffix;
        s += " Kč";
        return s;
    }
    if (flags & (QVF_WORDS | QVF_WORDS_CAP))
        return Words(static_cast<double>(v), (flags & QVF_WORDS_CAP) && !(flags & QVF_WORDS));
    if (flags & QVF_SIGN)
        return TKaString(v > 0 ? "+" : "-");
    if (flags & QVF_NSIGN)
        return TKaString(v > 0 ? "-" : "+");
    TKaString s = DecimalSigned(v);
    if (flags & QVF_DIGIT) {
        // The zeros go in behind the minus sign, which counts in the width: -5 with digit 3 gives
        // "-05".
        std::uint32_t at = s.Length() && s[0] == '-' ? 1 : 0;
        while (s.Length() < static_cast<std::uint32_t>(digit))
            s.Insert(at, '0');
    }
    KaRepNormalizeNumber(s, noGroup, chars);
    return s;
}

TKaString KaRepFormatReal(double v, std::uint32_t flags, int digit, const TKaRepNumberChars& chars)
{
    const bool noGroup = (flags & QVF_NOGROUP) != 0;
    if ((flags & QVF_ABS) && v < 0)
        v = -v;
    if (flags & QVF_MONEY) {
        // "-0": an amount in whole crowns, the half away from zero.
        if ((flags & QVF_DIGIT) && digit == 0 && std::isfinite(v))
            v = std::round(v);
        // Rounded to hundredths just below the half, as the system always did.
        volatile double product = static_cast<double>(static_cast<long double>(v) * (100.0L - 2.1e-15L));
        // The volatile variables make each product be stored as a double, so extra register
        // precision cannot change the rounding.
        volatile double hundredths = product * 0.01;
        TKaString s = Fixed(hundredths, 2, false);
        // Whole amounts lose ".00" and get the suffix instead: 1234 gives "1 234" and the suffix,
        // 1234.5 gives "1 234,50" without it.
        bool whole = s.Length() >= 3 && s[s.Length() - 1] == '0' && s[s.Length() - 2] == '0';
        if (whole)
            s.Cut(s.Length() - 3);
        KaRepNormalizeNumber(s, noGroup, chars);
        if (whole)
            s += chars.MoneySuffix;
        return s;
    }
    if (flags & (QVF_WORDS | QVF_WORDS_CAP))
        return Words(v, (flags & QVF_WORDS_CAP) && !(flags & QVF_WORDS));
    if (flags & QVF_SIGN)
        return TKaString(v > 0 ? "+" : "-");
    if (flags & QVF_NSIGN)
        return TKaString(v > 0 ? "-" : "+");
    // Without a digit flag six decimals are printed, so 1.5 gives "1,500000".
    TKaString s = Fixed(v, (flags & QVF_DIGIT) ? digit : 6);
    KaRepNormalizeNumber(s, noGroup, chars);
    return s;
}

int KaRepPluralForm(std::uint64_t n)
{
    // The whole number decides, not its last digit: 0, 5 and 22 all take form 3.
    if (n == 1)
        return 1;
    if (n >= 2 && n <= 4)
        return 2;
    return 3;
}

void KaRepIndexResult(TKaString& out, const char* list, const TKaString& mask,
                      const std::function<std::uint64_t(const char* name)>& value)
{
    if (!list)
        return;
    std::size_t len = strnlen(list, 256);
    if (len >= 256)
        return;
    std::string buf(list, len);
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = buf.find(',', start);
        items.push_back(buf.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    for (std::size_t k = 0; k < items.size(); ++k) {
        // A level takes four characters: number style, skip mark, text when levels follow, text
        // after the last. Mask "1-.)1-.)" with values 2 and 3 gives "2.3)".
        if ((k + 1) * 4 > mask.Length())
            return;  // no group of the mask for this level
        const char* g = mask.c_str() + k * 4;
        const bool more = k + 1 < items.size();
        // A level marked "n" prints only when it is the last one of the list.
        if (g[1] == 'n' && more)
            continue;
        std::uint64_t v = value ? value(items[k].c_str()) : 0;
        switch (g[0]) {
        case '1':
            out += Decimal(v);
            break;
        case 'A':
            out.InCharacterC(static_cast<double>(v));
            break;
        case 'a':
            out.InCharacter(static_cast<double>(v));
            break;
        default:
            break;
        }
        out += more ? g[2] : g[3];
    }
}

void KaRepFitPicture(std::int32_t& width, std::int32_t& height, std::int32_t boxWidth, std::int32_t boxHeight)
{
    double rh = boxHeight < 1 ? 1.0 : static_cast<double>(height) / boxHeight;
    double rw = boxWidth < 1 ? 1.0 : static_cast<double>(width) / boxWidth;
    // The larger ratio divides both sides: 2000 x 1000 in a box of 1000 x 1000 has ratios 2 and 1
    // and becomes 1000 x 500. A ratio below 1 enlarges. A box side under 1 counts as ratio 1.
    double r = rh > rw ? rh : rw;
    if (r > 0) {
        height = static_cast<std::int32_t>(height / r);
        width = static_cast<std::int32_t>(width / r);
    } else {
        height = boxHeight;
        width = boxWidth;
    }
}
