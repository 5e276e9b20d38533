// Whole-text matching through Boost.Regex.
//
// A pattern is bounded before the library sees it: no longer than
// kMaxPatternBytes, and without comments "(?#...)". The comments mean nothing
// to the match, and the library's parser loops for ever on a possessive
// repeat followed by a comment and anything but another comment ("a++(?#)b"),
// so they are taken out first. What is left compiles in time and memory in
// proportion to its length; matching is bounded by the library's complexity
// limit. A pattern past the bound is an error of whoever wrote it: it does not
// compile and matches nothing.
#include "Kalix/core/KaRegex.h"

#include <optional>
#include <string>

#include <boost/regex.hpp>

namespace {

// The pattern as compiled: comments removed; none for a pattern past the
// bound or with a comment left open.
std::optional<std::string> boundedPattern(std::string_view pattern)
{
    if (pattern.size() > kMaxPatternBytes)
        return std::nullopt;
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    const std::size_t n = pattern.size();
    while (i < n) {
        const char c = pattern[i];
        if (c == '\\') {
            if (i + 1 < n && pattern[i + 1] == 'Q') {
                // Quoted to "\E" (or the end): copied as it stands.
                const std::size_t end = pattern.find("\\E", i + 2);
                const std::size_t stop = end == std::string_view::npos ? n : end + 2;
                out.append(pattern.substr(i, stop - i));
                i = stop;
                continue;
            }
            out.append(pattern.substr(i, std::min<std::size_t>(2, n - i)));
            i += 2;
            continue;
        }
        if (c == '[') {
            // A set: "]" right after "[" or "[^" is one of its characters, a
            // backslash escapes the next one, "[:", "[." and "[=" open a class
            // name that ends with ":]", ".]" or "=]".
            std::size_t j = i + 1;
            if (j < n && pattern[j] == '^')
                ++j;
            if (j < n && pattern[j] == ']')
                ++j;
            while (j < n && pattern[j] != ']') {
                if (pattern[j] == '\\') {
                    j += 2;
                    continue;
                }
                if (pattern[j] == '[' && j + 1 < n &&
                    (pattern[j + 1] == ':' || pattern[j + 1] == '.' || pattern[j + 1] == '=')) {
                    const char close[] = {pattern[j + 1], ']', '\0'};
                    const std::size_t end = pattern.find(close, j + 2);
                    if (end != std::string_view::npos) {
                        j = end + 2;
                        continue;
                    }
                }
                ++j;
            }
            const std::size_t stop = std::min(n, j + 1);
            out.append(pattern.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (c == '(' && i + 2 < n && pattern[i + 1] == '?' && pattern[i + 2] == '#') {
            // A comment ends at the first ")": nothing in it is escaped.
            const std::size_t end = pattern.find(')', i + 3);
            if (end == std::string_view::npos)
                return std::nullopt;
            i = end + 1;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

std::optional<boost::regex> compiled(std::string_view pattern)
{
    const std::optional<std::string> bounded = boundedPattern(pattern);
    if (!bounded)
        return std::nullopt;
    try {
        return boost::regex(bounded->begin(), bounded->end(), boost::regex::normal);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool RegexMatch(std::string_view pattern, std::string_view text)
{
    const std::optional<boost::regex> re = compiled(pattern);
    if (!re)
        return false;
    try {
        return boost::regex_match(text.begin(), text.end(), *re);
    } catch (const std::exception&) {
        // A match that exceeds the library's complexity limit: the text is not
        // accepted.
        return false;
    }
}

bool RegexIsValid(std::string_view pattern) { return compiled(pattern).has_value(); }
