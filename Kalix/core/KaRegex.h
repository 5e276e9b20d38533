// Regular expressions of the program: Perl-like syntax (Boost.Regex with its
// normal syntax flags), matched against the whole of a text.
#pragma once

#include <string>
#include <string_view>

// True when the entire text matches the pattern. Texts are code page 1250
// bytes and are matched byte for byte. A pattern that does not compile, or a
// match too complex to finish, gives false.
bool RegexMatch(std::string_view pattern, std::string_view text);

// True when the pattern compiles.
bool RegexIsValid(std::string_view pattern);
