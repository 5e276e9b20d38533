// Fuzz target of the value checks of the XML export.
//
// The first bytes choose a facet and its parameter; the rest is the value,
// checked once as a text and once as a number read from it. Every facet must
// finish without a memory error and keep its promises (a cut text is no
// longer than its bound, a passing enumeration value is one of the symbols).
// The same bytes go through the date and number readers, the escaping of the
// writer and a whole-text pattern built from them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"

#include "Kalix/core/KaRegex.h"
#include "bank/model/XmlExporter.h"
#include "bank/model/XmlOutputTree.h"
#include "bank/model/XsdFacets.h"
#include "bank/model/XsdLog.h"

using namespace XSD;

namespace {

Restriction& facetFor(std::uint8_t which, std::int32_t n, double bound, const std::string& symbols)
{
    switch (which % 12) {
    case 0: return maxLen(n);
    case 1: return maxTextLen(n);
    case 2: return minLen(n);
    case 3: return length(n);
    case 4: return fracDigits(n);
    case 5: return totalDgts(n);
    case 6: return minIncl(bound);
    case 7: return minExcl(bound);
    case 8: return maxIncl(bound);
    case 9: return maxExcl(bound);
    case 10: return tEnum(symbols.c_str());
    default: return tPattern(symbols.c_str());
    }
}

void checkFacet(std::uint8_t which, std::int32_t n, double bound, const std::string& symbols, const std::string& text)
{
    // A fresh restriction each time would grow the garbage list without end:
    // check it, then release it.
    Restriction& facet = facetFor(which, n, bound, symbols);
    std::vector<Restriction*>& garbage = Restriction::garbage();

    Log::ReInit();
    BasicTypeEx<std::string> t(text);
    const bool passed = facet.Evaluate(t);
    const std::string after = t.GetString();
    if (which % 12 == 0 || which % 12 == 1)
        FuzzInvariant(static_cast<std::int64_t>(after.size()) <= std::max<std::int32_t>(n, 0) ||
                          after.size() == text.size(),
                      "a length facet leaves the text within its bound");
    if (which % 12 == 1)
        FuzzInvariant(passed, "maxTextLen never fails");
    if (which % 12 == 10 && passed) {
        const std::string used(symbols.c_str());  // the facet takes the symbols as a C string
        FuzzInvariant(("|" + used + "|").find("|" + after + "|") != std::string::npos,
                      "a passing enumeration value is one of the symbols");
    }
    if (!passed && which % 12 != 1)
        FuzzInvariant(!Log::IsEmpty(), "a failing facet explains itself");

    Log::ReInit();
    BasicTypeEx<double> v;
    v.SetString(text, false);
    v.SetPrecision(n < 0 ? 0 : n % 20);
    facet.Evaluate(v);
    (void)v.GetString();
    (void)v.GetTokensLen();
    Log::ReInit();

    if (!garbage.empty() && garbage.back() == &facet) {
        garbage.pop_back();
        delete &facet;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    const std::uint8_t which = data[0];
    const std::int32_t n = static_cast<std::int8_t>(data[1]) * 3;
    const double bound = static_cast<std::int16_t>(data[2] | (data[3] << 8)) / 4.0;
    const std::size_t split = 4 + data[4] % 24;
    const std::string rest(reinterpret_cast<const char*>(data) + 5, size - 5);
    const std::string symbols = rest.substr(0, std::min(split, rest.size()));
    const std::string text = rest.size() > split ? rest.substr(split) : std::string();

    checkFacet(which, n, bound, symbols, text);

    // The readers of the exporter.
    int y = 0, m = 0, d = 0;
    if (ParseDate(text, y, m, d)) {
        FuzzInvariant(m >= 1 && m <= 12 && d >= 1 && d <= 31 && y >= 1, "a parsed date is a calendar day");
    }
    double number = 0;
    if (ParseNumberText(text, number)) {
        FuzzInvariant(std::isfinite(number), "a parsed number is finite");
        const std::string written = NumberText(number);
        double back = 0;
        FuzzInvariant(ParseNumberText(written, back), "a written number reads back");
    }

    // The writer's escaping keeps no control character but CR and LF.
    const std::string escaped = Escape(text);
    for (char c : escaped) {
        const auto u = static_cast<unsigned char>(c);
        FuzzInvariant(u >= 0x20 || u == '\r' || u == '\n', "escaped text holds no control characters");
        FuzzInvariant(c != '<' && c != '>' && c != '"', "escaped text holds no markup");
    }
    (void)TrimValue(text);

    // A short pattern from the bytes, whole-text matched.
    (void)RegexMatch(symbols, text.substr(0, 64));

    // The description split.
    std::string caption, page;
    ExtractHlaska(text.c_str(), caption, page);
    return 0;
}
