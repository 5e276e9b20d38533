// How the report engine turns values into text: number formats behind the
// field flags, digit grouping, Czech plural choice, check-box characters,
// the hierarchical numbering of the index mask and the scaling of pictures
// into placeholders.
#pragma once

#include <cstdint>
#include <functional>

#include "Kalix/core/Kastring.h"

// Field flags of a field command.
enum : std::uint32_t {
    QVF_LOWER = 0x1,      // l: integer as lower-case letters
    QVF_UPPER = 0x2,      // L: integer as upper-case letters
    QVF_MONEY = 0x4,      // -
    QVF_CAP = 0x8,        // c: text, first letter upper case
    QVF_CAPS = 0x10,      // C: text, all upper case
    QVF_WORDS = 0x20,     // w
    QVF_WORDS_CAP = 0x40, // W
    QVF_ABS = 0x80,       // a
    QVF_SIGN = 0x100,     // s
    QVF_NSIGN = 0x200,    // n
    QVF_DIGIT = 0x400,    // 0..9, the digit in the number field
    QVF_UNIT = 0x800,     // j: a unit text follows
    QVF_ZERO = 0x1000,    // z: zero prints nothing
    QVF_NOGROUP = 0x2000, // t
    QVF_ROMAN = 0x4000,   // R
};

// The characters the application sets from its print options.
struct TKaRepNumberChars {
    char Multiply = 'x';
    char Divide = '\xF7';
    char Decimal = ',';
    char Thousands = ' ';   // 0: no grouping
    TKaString MoneySuffix;
};

// The first "." or "," becomes the decimal character; digits before it are
// grouped by three with the thousands character unless noGrouping.
void KaRepNormalizeNumber(TKaString& text, bool noGrouping, const TKaRepNumberChars& chars);
// "*" and "/" become the multiply and divide characters, "." and "," the
// decimal character.
void KaRepNormalizeExpression(TKaString& text, const TKaRepNumberChars& chars);

// Text of an unsigned, signed and real value under the field flags;
// `digit` is the digit flag's value.
TKaString KaRepFormatUnsigned(std::uint64_t v, std::uint32_t flags, int digit, const TKaRepNumberChars& chars);
TKaString KaRepFormatSigned(std::int64_t v, std::uint32_t flags, int digit, const TKaRepNumberChars& chars);
TKaString KaRepFormatReal(double v, std::uint32_t flags, int digit, const TKaRepNumberChars& chars);

// 1: form one, 2: form few, 3: form many.
int KaRepPluralForm(std::uint64_t n);

// Ticked and empty check-box characters (font "Wingdings").
constexpr char KA_REP_CHECK_ON = '\xFD';
constexpr char KA_REP_CHECK_OFF = '\xA8';

// Appends the number of the numbering command: `list` holds the item names
// separated by commas; `value` gives each item's value as an unsigned
// number (0 when not found). Groups of the mask beyond its end, and lists of
// 256 characters or more, add nothing further.
void KaRepIndexResult(TKaString& out, const char* list, const TKaString& mask,
                      const std::function<std::uint64_t(const char* name)>& value);

// Scales a picture of the given natural size into a placeholder's box,
// keeping its proportions; sizes in twips.
void KaRepFitPicture(std::int32_t& width, std::int32_t& height, std::int32_t boxWidth, std::int32_t boxHeight);
