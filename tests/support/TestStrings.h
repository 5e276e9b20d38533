// The program's texts (code page 1250 bytes) in the tests: as plain bytes,
// to compare with the tests' own literals (compiled to the same code page),
// or as UTF-8, for what leaves the program (files, messages of other
// programs).
#pragma once

#include <string>
#include <string_view>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/System.h"
#include "platform/win/Codepage.h"

namespace vestora_test {

inline std::string Raw(const TKaString& s) { return std::string(s.c_str(), s.Length()); }
inline std::string Raw(const AnsiString& s) { return std::string(s.c_str(), s.Length()); }
inline std::string Raw(const char* s) { return s ? s : ""; }

inline std::string Utf8(const TKaString& s) { return Cp1250ToUtf8(std::string_view(s.c_str(), s.Length())); }
inline std::string Utf8(const AnsiString& s) { return Cp1250ToUtf8(std::string_view(s.c_str(), s.Length())); }
inline std::string Utf8(const char* s) { return s ? Cp1250ToUtf8(s) : std::string(); }

}  // namespace vestora_test
