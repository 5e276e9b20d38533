// Whole-text matching through Boost.Regex.
#include "Kalix/core/KaRegex.h"

#include <boost/regex.hpp>

bool RegexMatch(std::string_view pattern, std::string_view text)
{
    try {
        const boost::regex re(pattern.begin(), pattern.end(), boost::regex::normal);
        return boost::regex_match(text.begin(), text.end(), re);
    } catch (const std::exception&) {
        // A pattern that does not compile, or a match that exceeds the
        // library's complexity limit: the text is not accepted.
        return false;
    }
}

bool RegexIsValid(std::string_view pattern)
{
    try {
        const boost::regex re(pattern.begin(), pattern.end(), boost::regex::normal);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
