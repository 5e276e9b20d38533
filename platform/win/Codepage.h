// Conversions between the system's 8-bit code page 1250 and Unicode.
// The program keeps its texts in code page 1250; these run only at the edges
// (widgets, file names, OS calls, XML and web services).
#pragma once

#include <string>
#include <string_view>

// The Unicode code point of one code-page-1250 byte. Bytes the code page
// leaves undefined map to U+FFFD.
char32_t Cp1250ToUnicode(unsigned char c);

// The code-page-1250 byte of a code point, or `fallback` when the code page
// lacks the character.
char UnicodeToCp1250(char32_t cp, char fallback = '?');

// Whole texts. Invalid UTF-8 sequences become the fallback character.
std::string Cp1250ToUtf8(std::string_view text);
std::string Utf8ToCp1250(std::string_view text, char fallback = '?');

// Whole texts to and from UTF-16 code units (what the wide functions take).
std::u16string Cp1250ToUtf16(std::string_view text);
std::string Utf16ToCp1250(std::u16string_view text, char fallback = '?');
