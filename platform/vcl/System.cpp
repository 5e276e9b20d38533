/*
 * Implements the 1-based string class over std::string, together with conversions between numbers
 * and text, case mapping for code page 1250, and run-time class names. String methods that convert
 * or change case hand over to the free functions further down, so each rule lives in one place.
 * Bad numeric text leaves those functions as EConvertError, which the variant with a default
 * catches. All printf-style methods pass through one formatter that sizes its own buffer.
 */
#include "platform/vcl/System.h"

#include <cxxabi.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "platform/win/Codepage.h"

namespace {

// Keeps what follows the last "::", so "VclTest::Foo" becomes "Foo". If demangling fails, the
// mangled name itself is used. __cxa_demangle allocates with malloc, hence std::free as the
// deleter.
AnsiString Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && name ? name.get() : mangled;
  const auto pos = full.rfind("::");
  if (pos != std::string::npos) full = full.substr(pos + 2);
  return AnsiString(full);
}

// Tries a stack buffer first and formats again on the heap only when the result is too long. The
// first pass works on a copy because vsnprintf consumes its va_list and the second pass still
// needs the arguments. A null format or a formatting error gives an empty string.
std::string VFormat(const char* format, va_list args) {
  if (!format) return {};
  va_list copy;
  va_copy(copy, args);
  char small[256];
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
  // The terminating zero needs a byte too: 255 characters still fit, while n = 256 means the text
  // was cut.
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  // One byte extra for the terminator, removed again by the resize: n = 300 allocates 301 and ends
  // at 300.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

// Control characters, zero included, count as blanks. Without the unsigned cast, accented letters
// would be negative where char is signed and would be trimmed away.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

// A null pointer or a length of zero or less leaves the string empty; zero bytes inside the given
// length are kept.
AnsiString::AnsiString(const char* text, int length) {
  if (text && length > 0) s_.assign(text, static_cast<size_t>(length));
}
AnsiString::AnsiString(int value) : s_(std::to_string(value)) {}
AnsiString::AnsiString(unsigned value) : s_(std::to_string(value)) {}
AnsiString::AnsiString(long long value) : s_(std::to_string(value)) {}
AnsiString::AnsiString(double value) : s_(FloatToStr(value).str()) {}

AnsiString AnsiString::SubString(int index, int count) const {
  // Positions before the first character use up part of the count: SubString(-1, 4) becomes index
  // 1, count 2. A count that runs past the end is clipped by substr.
  if (index < 1) { count += index - 1; index = 1; }
  if (count <= 0 || index > Length()) return AnsiString();
  return AnsiString(s_.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

int AnsiString::Pos(const AnsiString& sub) const {
  // std::string::find reports an empty string at offset 0, which would come out as position 1.
  if (sub.IsEmpty()) return 0;
  const auto p = s_.find(sub.s_);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// Changes the string in place. An index outside the text is clamped, so the insertion lands at the
// start or the end.
AnsiString& AnsiString::Insert(const AnsiString& text, int index) {
  if (index < 1) index = 1;
  if (index > Length() + 1) index = Length() + 1;
  s_.insert(static_cast<size_t>(index - 1), text.s_);
  return *this;
}

// Unlike Insert, a start outside the text is not clamped but leaves the string unchanged; an
// overlong count just deletes to the end.
AnsiString& AnsiString::Delete(int index, int count) {
  if (index < 1 || index > Length() || count <= 0) return *this;
  s_.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
  return *this;
}

AnsiString AnsiString::Trim() const { return TrimLeft().TrimRight(); }

AnsiString AnsiString::TrimLeft() const {
  size_t i = 0;
  while (i < s_.size() && IsBlank(s_[i])) ++i;
  return AnsiString(s_.substr(i));
}

AnsiString AnsiString::TrimRight() const {
  size_t n = s_.size();
  while (n > 0 && IsBlank(s_[n - 1])) --n;
  return AnsiString(s_.substr(0, n));
}

AnsiString AnsiString::UpperCase() const { return AnsiUpperCase(*this); }
AnsiString AnsiString::LowerCase() const { return AnsiLowerCase(*this); }

int AnsiString::ToInt() const { return StrToInt(*this); }
int AnsiString::ToIntDef(int def) const { return StrToIntDef(*this, def); }
double AnsiString::ToDouble() const { return StrToFloat(*this); }

AnsiString& AnsiString::sprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The text is complete before s_ is replaced, so an argument may point into this same string.
  s_ = VFormat(format, args);
  va_end(args);
  return *this;
}

AnsiString& AnsiString::cat_sprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  s_ += VFormat(format, args);
  va_end(args);
  return *this;
}

AnsiString AnsiString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AnsiString out(VFormat(format, args));
  va_end(args);
  return out;
}

AnsiString AnsiString::FormatV(const char* format, va_list args) { return AnsiString(VFormat(format, args)); }

AnsiString IntToStr(long long value) { return AnsiString(std::to_string(value)); }

// Writes at most 15 significant digits without trailing zeros, so 0.1 + 0.2 gives "0,3".
AnsiString FloatToStr(double value) {
  if (std::isnan(value)) return AnsiString("NAN");
  if (std::isinf(value)) return AnsiString(value > 0 ? "INF" : "-INF");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  // The Czech regional setting writes a decimal comma.
  for (char* p = buf; *p; ++p)
    if (*p == '.') *p = ',';
  return AnsiString(buf);
}

int StrToInt(const AnsiString& text) {
  const std::string t = text.Trim().str();
  if (t.empty()) throw EConvertError("'" + text + "' není platné celé číslo");
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  // The whole trimmed text must be used up, so "12a" fails. Parsing in the wider type lets
  // 2147483648 be seen as out of range instead of wrapping.
  if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
    throw EConvertError("'" + text + "' není platné celé číslo");
  return static_cast<int>(v);
}

int StrToIntDef(const AnsiString& text, int def) {
  try {
    return StrToInt(text);
  } catch (const EConvertError&) {
    return def;
  }
}

double StrToFloat(const AnsiString& text) {
  std::string t = text.Trim().str();
  // Comma and dot are both accepted: "1,5" reaches strtod as "1.5". The error messages still quote
  // the text as it was given.
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) throw EConvertError("'" + text + "' není platné číslo");
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (*end != '\0') throw EConvertError("'" + text + "' není platné číslo");
  return v;
}

char AnsiUpperChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  if (u < 0x80) return c;
  // Map through Unicode: the code page's upper-case partner, when it has one.
  const char32_t cp = Cp1250ToUnicode(u);
  char32_t up = cp;
  // Latin-1 pairs lie 0x20 apart. U+00F7 is the division sign, not a letter, and must stay as it
  // is.
  if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) up = cp - 0x20;
  else if (cp >= 0x100 && cp <= 0x17F) {
    // Latin Extended-A: pairs are (even upper, odd lower) except 0x139-0x148
    // and 0x179-0x17E where the lower case sits on the even code.
    const bool oddLower = !((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E));
    // For example, U+010D is odd and goes to U+010C, while U+017E lies in an excepted range, where
    // even is lower, and goes to U+017D.
    if (oddLower ? (cp & 1) : !(cp & 1)) up = cp - 1;
  }
  if (up == cp) return c;
  return UnicodeToCp1250(up, c);
}

char AnsiLowerChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  if (u < 0x80) return c;
  const char32_t cp = Cp1250ToUnicode(u);
  char32_t low = cp;
  // Mirrors the upper-case mapping; U+00D7 is the multiplication sign and is left out. The parity
  // test below is inverted too: U+010C goes to U+010D, U+017D to U+017E.
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) low = cp + 0x20;
  else if (cp >= 0x100 && cp <= 0x17F) {
    const bool oddLower = !((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E));
    if (oddLower ? !(cp & 1) : (cp & 1)) low = cp + 1;
  }
  if (low == cp) return c;
  return UnicodeToCp1250(low, c);
}

// Maps byte for byte, so the length and the character positions stay the same.
AnsiString AnsiUpperCase(const AnsiString& text) {
  std::string s = text.str();
  for (char& c : s) c = AnsiUpperChar(c);
  return AnsiString(std::move(s));
}

AnsiString AnsiLowerCase(const AnsiString& text) {
  std::string s = text.str();
  for (char& c : s) c = AnsiLowerChar(c);
  return AnsiString(std::move(s));
}

// typeid on a polymorphic object yields its dynamic type, so a derived class reports its own name
// without overriding anything.
AnsiString TObject::ClassName() const { return Demangle(typeid(*this).name()); }
AnsiString Exception::ClassName() const { return Demangle(typeid(*this).name()); }

void Abort() { throw EAbort("Operace přerušena"); }
