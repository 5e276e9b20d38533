// Basic VCL-shaped types: integer aliases, the 8-bit string AnsiString, the
// root object TObject and the Exception family.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

typedef std::uint8_t Byte;
typedef std::uint16_t Word;
typedef std::uint32_t DWORD;
typedef std::uint32_t Cardinal;
typedef std::int32_t Longint;
typedef std::int64_t Int64;
typedef std::uint64_t UInt64;
typedef double TDateTime;

// A string of 8-bit characters in code page 1250, indexed from 1 as in the VCL.
class AnsiString {
 public:
  AnsiString() = default;
  AnsiString(const char* text) : s_(text ? text : "") {}
  AnsiString(const char* text, int length);
  AnsiString(const std::string& text) : s_(text) {}
  AnsiString(std::string&& text) : s_(std::move(text)) {}
  AnsiString(std::string_view text) : s_(text) {}
  explicit AnsiString(char c) : s_(1, c) {}
  explicit AnsiString(int value);
  explicit AnsiString(unsigned value);
  explicit AnsiString(long long value);
  explicit AnsiString(double value);

  const char* c_str() const { return s_.c_str(); }
  const char* data() const { return s_.data(); }
  int Length() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void SetLength(int length) { s_.resize(length < 0 ? 0 : static_cast<size_t>(length)); }
  const std::string& str() const { return s_; }
  std::string& str() { return s_; }

  // 1-based character access.
  char& operator[](int index) { return s_[static_cast<size_t>(index - 1)]; }
  char operator[](int index) const { return s_[static_cast<size_t>(index - 1)]; }

  // Characters from the 1-based index; out-of-range parts are clipped.
  AnsiString SubString(int index, int count) const;
  // 1-based position of the first occurrence, 0 when absent.
  int Pos(const AnsiString& sub) const;
  AnsiString& Insert(const AnsiString& text, int index);
  AnsiString& Delete(int index, int count);

  AnsiString Trim() const;
  AnsiString TrimLeft() const;
  AnsiString TrimRight() const;
  // Case mapping over the letters of code page 1250.
  AnsiString UpperCase() const;
  AnsiString LowerCase() const;

  // Number conversion; ToInt and ToDouble raise EConvertError on bad text.
  int ToInt() const;
  int ToIntDef(int def) const;
  double ToDouble() const;

  AnsiString& sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  AnsiString& cat_sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  static AnsiString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static AnsiString FormatV(const char* format, va_list args);

  AnsiString& operator+=(const AnsiString& o) { s_ += o.s_; return *this; }
  AnsiString& operator+=(const char* o) { if (o) s_ += o; return *this; }
  AnsiString& operator+=(char c) { s_ += c; return *this; }

  friend AnsiString operator+(const AnsiString& a, const AnsiString& b) { return AnsiString(a.s_ + b.s_); }
  friend AnsiString operator+(const AnsiString& a, const char* b) { return b ? AnsiString(a.s_ + b) : a; }
  friend AnsiString operator+(const char* a, const AnsiString& b) { return AnsiString((a ? std::string(a) : std::string()) + b.s_); }
  friend AnsiString operator+(const AnsiString& a, char b) { return AnsiString(a.s_ + b); }

  friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.s_ == b.s_; }
  friend bool operator==(const AnsiString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator!=(const AnsiString& a, const AnsiString& b) { return a.s_ != b.s_; }
  friend bool operator!=(const AnsiString& a, const char* b) { return !(a == b); }
  friend bool operator<(const AnsiString& a, const AnsiString& b) { return a.s_ < b.s_; }
  friend bool operator>(const AnsiString& a, const AnsiString& b) { return a.s_ > b.s_; }
  friend bool operator<=(const AnsiString& a, const AnsiString& b) { return a.s_ <= b.s_; }
  friend bool operator>=(const AnsiString& a, const AnsiString& b) { return a.s_ >= b.s_; }

 private:
  std::string s_;
};

AnsiString IntToStr(long long value);
AnsiString FloatToStr(double value);
int StrToInt(const AnsiString& text);
int StrToIntDef(const AnsiString& text, int def);
double StrToFloat(const AnsiString& text);
// Case mapping of one code-page-1250 byte.
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);
AnsiString AnsiUpperCase(const AnsiString& text);
AnsiString AnsiLowerCase(const AnsiString& text);

// Root of the VCL-shaped class tree.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject() = default;
  // The class name as the C++ type names it (without namespaces).
  AnsiString ClassName() const;
};

// Root of the VCL-shaped exceptions; the message is code-page-1250 text.
class Exception : public std::exception {
 public:
  explicit Exception(const AnsiString& message) : Message(message) {}
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;
  ~Exception() override = default;
  const char* what() const noexcept override { return Message.c_str(); }
  // The class name as the C++ type names it.
  AnsiString ClassName() const;

  AnsiString Message;
};

#define VESTORA_DECLARE_EXCEPTION(Name, Base)                      \
  class Name : public Base {                                      \
   public:                                                        \
    explicit Name(const AnsiString& message) : Base(message) {}   \
  };

VESTORA_DECLARE_EXCEPTION(EAbort, Exception)
VESTORA_DECLARE_EXCEPTION(EConvertError, Exception)
VESTORA_DECLARE_EXCEPTION(EListError, Exception)
VESTORA_DECLARE_EXCEPTION(EOutOfMemory, Exception)
VESTORA_DECLARE_EXCEPTION(EStreamError, Exception)
VESTORA_DECLARE_EXCEPTION(EReadError, EStreamError)
VESTORA_DECLARE_EXCEPTION(EWriteError, EStreamError)
VESTORA_DECLARE_EXCEPTION(EFOpenError, EStreamError)
VESTORA_DECLARE_EXCEPTION(EFCreateError, EStreamError)
VESTORA_DECLARE_EXCEPTION(EInOutError, Exception)

// Raises EAbort, the silent exception.
[[noreturn]] void Abort();
