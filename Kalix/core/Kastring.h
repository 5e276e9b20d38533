// The class library's own string: an owned, growable buffer of 8-bit
// characters in code page 1250, always ended by a NUL byte.
//
// Besides the string itself the unit holds the Czech collation (str_cmp), the
// code page 1250 case and diacritics tables, numbers written in Czech words,
// letters and Roman numerals, and the conversions between code page 1250 and
// UTF-8.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <iosfwd>

#include "platform/vcl/System.h"

class TStream;

class TKaString {
public:
    // "Up to the end" for counts and positions (Insert, Cut).
    static constexpr std::uint32_t npos = 0xFFFFFFFFu;

    // Empty string, allocation block 16.
    TKaString();
    // A string of `length` characters whose contents are unset; the NUL at
    // index `length` is set.
    TKaString(std::uint32_t length, std::uint16_t block);
    // Copy of a C string; a null pointer gives the empty string.
    TKaString(const char* text, std::uint16_t block = 16);
    // Copy; the copy gets the block passed here, not the source's.
    TKaString(const TKaString& other, std::uint16_t block = 16);
    // Copy of a VCL string; an empty VCL string gives the empty string.
    TKaString(const AnsiString& text, std::uint16_t block = 16);
    ~TKaString();

    // Assignment keeps the string's own allocation block.
    TKaString& operator=(char c);
    TKaString& operator=(const char* text);
    TKaString& operator=(const TKaString& other);
    TKaString& operator=(const AnsiString& text);

    // Concatenation: a new string with block 16. A null C string adds nothing.
    TKaString operator+(const char* text) const;
    TKaString operator+(const TKaString& other) const;
    TKaString operator+(char c) const;

    TKaString& operator+=(char c);
    TKaString& operator+=(const char* text);
    TKaString& operator+=(const TKaString& other);
    TKaString& operator+=(const AnsiString& text);

    // Byte-exact comparison up to the first NUL. A null C string is unequal
    // to every string; an empty AnsiString compares as "".
    bool operator==(const char* text) const;
    bool operator==(const TKaString& other) const;
    bool operator==(const AnsiString& text) const;
    bool operator!=(const char* text) const;
    bool operator!=(const TKaString& other) const;
    bool operator!=(const AnsiString& text) const;

    // Czech collation (str_cmp). With a null C string both give false.
    bool operator<(const char* text) const;
    bool operator<(const TKaString& other) const;
    bool operator<(const AnsiString& text) const;
    bool operator>(const char* text) const;
    bool operator>(const TKaString& other) const;
    bool operator>(const AnsiString& text) const;

    // Copy into a VCL string (the full length, embedded NULs included).
    operator AnsiString() const;

    // Character data and length.
    const char* c_str() const { return m_data; }
    char* Data() { return m_data; }
    std::uint32_t Length() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }
    std::uint16_t Block() const { return m_block; }
    // Bytes held by the buffer (block × (length div block + 1)).
    std::uint32_t Capacity() const;
    char& operator[](std::uint32_t pos) { return m_data[pos]; }
    char operator[](std::uint32_t pos) const { return m_data[pos]; }
    // Sets a new length; new characters are unset, the NUL is written.
    TKaString& SetLength(std::uint32_t length);

    // Editing. Positions are 0-based; each operation returns the string.
    TKaString& Insert(std::uint32_t pos, char c);
    // Inserts `count` characters of `text`; npos means up to its NUL.
    // A null text changes nothing.
    TKaString& Insert(std::uint32_t pos, const char* text, std::uint32_t count = npos);
    TKaString& Insert(std::uint32_t pos, const TKaString& text);
    TKaString& Insert(std::uint32_t pos, const AnsiString& text);
    // Removes `count` characters from pos; more than there are removes to the end.
    TKaString& Remove(std::uint32_t pos, std::uint32_t count);
    // Overwrites `count` characters from pos with the first `count`
    // characters of source; the length becomes max(length, pos + count).
    TKaString& Replace(std::uint32_t pos, const char* source, std::uint32_t count);
    TKaString& Replace(std::uint32_t pos, const TKaString& source, std::uint32_t count);
    TKaString& Replace(std::uint32_t pos, const AnsiString& source, std::uint32_t count);
    TKaString& Clear();
    // Truncates to n characters when n is below the length.
    TKaString& Cut(std::uint32_t n);
    // Removes leading and trailing blanks (0x20 only).
    TKaString& Trim();
    // Returns the text before the first `sep` (all of it when there is none)
    // and keeps only what follows that separator (nothing when there is none).
    TKaString RemoveSubStringSep(char sep);

    // printf-style formatting (C conventions, "." as the decimal point)
    // replacing the contents; any length.
    TKaString& PrintF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Cuts the string at pos and appends the formatted text there.
    TKaString& PrintF(std::uint32_t pos, const char* format, ...) __attribute__((format(printf, 3, 4)));
    TKaString& PrintF(int pos, const char* format, ...) __attribute__((format(printf, 3, 4)));
    TKaString& VPrintF(std::uint32_t pos, const char* format, va_list args);

    // Case and diacritics tables over the whole string or one character.
    TKaString& ToUpper();
    TKaString& ToLower();
    TKaString& ToANSI();
    TKaString& ToUpper(std::uint32_t pos);
    TKaString& ToLower(std::uint32_t pos);
    TKaString& ToANSI(std::uint32_t pos);

    // Replaces the contents by the number in Czech words ("nula" for 0).
    TKaString& InWord(double value);
    // Append the number as letters a..z, aa.. (upper case for InCharacterC);
    // 0 appends a blank.
    TKaString& InCharacter(double value);
    TKaString& InCharacterC(double value);
    // Appends 1..3999 in Roman numerals; other values append nothing.
    TKaString& InRoman(int value);

    // In-place conversions between code page 1250 and UTF-8.
    TKaString& ToUTF8();
    TKaString& FromUTF8();

    // Stream forms: 32-bit little-endian length and the bytes (no NUL).
    void Write(TStream* stream) const;
    void Read(TStream* stream);
    // Older form: 16-bit length, 0xFFFF announcing a 32-bit length.
    void ReadOld(TStream* stream);

private:
    void _resize(std::uint32_t length);
    void _move(std::uint32_t to, std::uint32_t from, std::uint32_t count);
    void _copy(std::uint32_t to, const char* from, std::uint32_t count);
    void _assign(const char* text, std::uint32_t count);
    void _readBody(TStream* stream, std::uint32_t length);

    char* m_data;
    std::uint32_t m_length;
    std::uint16_t m_block;
};

TKaString operator+(const char* left, const TKaString& right);

// One byte through the upper-case, lower-case or diacritics table.
char ToUpper(char c);
char ToLower(char c);
char ToANSI(char c);

// Czech collation of two C strings: exactly -1, 0 or 1. A null pointer
// counts as the empty string.
int str_cmp(const char* left, const char* right);
inline int str_cmp(const TKaString& left, const TKaString& right)
{
    return str_cmp(left.c_str(), right.c_str());
}

// Writes the text converted to UTF-8 (for diagnostics and test output).
std::ostream& operator<<(std::ostream& out, const TKaString& text);
