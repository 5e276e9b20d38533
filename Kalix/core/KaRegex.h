// Regular expressions of the program: Perl-like syntax (Boost.Regex with its
// normal syntax flags), matched against the whole of a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest pattern compiled: a longer one is an error of whoever wrote it
// (the schema's longest is under 600 bytes).
inline constexpr std::size_t kMaxPatternBytes = 4096;

// True when the entire text matches the pattern. Texts are code page 1250
// bytes and are matched byte for byte. A pattern that does not compile (one
// longer than kMaxPatternBytes among them), or a match too complex to finish,
// gives false. Comments "(?#...)" are allowed and mean nothing.
bool RegexMatch(std::string_view pattern, std::string_view text);

// True when the pattern compiles, within the bound.
bool RegexIsValid(std::string_view pattern);
