/*
 * Orders and folds code page 1250 text by way of Unicode. Elements lowers a text's letters and
 * gives each one a weight of three parts: letter, accent and case. CompareCzech then compares two
 * such lists over their whole length, one part at a time, and goes on to the next part only on a
 * tie. Folding uses the same lowering for bytes from 0x80 up.
 */
#include "platform/lexicon/LexikonCollation.h"

#include <cstdint>
#include <vector>

#include "platform/win/Codepage.h"

namespace lexikon {
namespace {

char32_t LowerCodePoint(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  // U+00D7 is the multiplication sign; adding 0x20 would turn it into the division sign.
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  if (cp >= 0x100 && cp <= 0x17F) {
    // Latin Extended-A pairs: upper on the even code, lower on the odd one,
    // except 0x139-0x148 and 0x179-0x17E where the upper case is odd.
    const bool upperEven = !((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E));
    if (upperEven ? !(cp & 1) : (cp & 1)) return cp + 1;
  }
  return cp;
}

// Primary weights.
constexpr std::uint16_t kBlank = 1;
// The ranges must not overlap: punctuation ends at 10 + 127 = 137, digits at 289 and letters at
// 300 + 2 * 30 = 360.
constexpr std::uint16_t kPunctuation = 10;   // + ASCII code
constexpr std::uint16_t kSymbol = 270;
constexpr std::uint16_t kDigit = 280;        // + digit
constexpr std::uint16_t kLetter = 300;       // + 2 * position in the alphabet
constexpr std::uint16_t kOther = 1000;       // + code point

// The Czech alphabet; "ch" (index 9) is a letter of its own.
const char32_t kAlphabet[] = {U'a', U'b', U'c', U'č', U'd', U'e', U'f', U'g', U'h', 0 /* ch */,
                              U'i', U'j', U'k', U'l', U'm', U'n', U'o', U'p', U'q', U'r',
                              U'ř', U's', U'š', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'ž'};
// Must match the position of the 0 in kAlphabet. AlphabetIndex refuses 0, so a NUL byte does not
// pass for "ch".
constexpr int kChIndex = 9;

int AlphabetIndex(char32_t lower) {
  for (int i = 0; i < static_cast<int>(sizeof(kAlphabet) / sizeof(kAlphabet[0])); ++i)
    if (kAlphabet[i] == lower && lower != 0) return i;
  return -1;
}

// Accented letters that sort with a base letter: (letter, base, accent rank).
struct Accent {
  char32_t letter;
  char32_t base;
  std::uint8_t rank;
};
// Letters with their own place in kAlphabet, such as č, are absent. Ranks under one base must
// differ to decide the order: ň weighs 300 + 2 * 15 = 330, as n does, with rank 2.
const Accent kAccents[] = {
    {U'á', U'a', 1}, {U'ä', U'a', 2}, {U'â', U'a', 3}, {U'ă', U'a', 4}, {U'ą', U'a', 5},
    {U'ć', U'c', 1}, {U'ç', U'c', 2}, {U'ď', U'd', 1}, {U'đ', U'd', 2}, {U'é', U'e', 1},
    {U'ě', U'e', 2}, {U'ë', U'e', 3}, {U'ę', U'e', 4}, {U'í', U'i', 1}, {U'î', U'i', 2},
    {U'ĺ', U'l', 1}, {U'ľ', U'l', 2}, {U'ł', U'l', 3}, {U'ń', U'n', 1}, {U'ň', U'n', 2},
    {U'ó', U'o', 1}, {U'ô', U'o', 2}, {U'ö', U'o', 3}, {U'ő', U'o', 4}, {U'ŕ', U'r', 1},
    {U'ś', U's', 1}, {U'ş', U's', 2}, {U'ß', U's', 3}, {U'ť', U't', 1}, {U'ţ', U't', 2},
    {U'ú', U'u', 1}, {U'ů', U'u', 2}, {U'ü', U'u', 3}, {U'ű', U'u', 4}, {U'ý', U'y', 1},
    {U'ź', U'z', 1}, {U'ż', U'z', 2},
};

struct Element {
  std::uint16_t primary;
  std::uint8_t secondary;
  std::uint8_t tertiary;
};

struct Weights {
  std::uint16_t primary;
  std::uint8_t secondary;
};

// Expects a lowered code point. Letters are looked up first, since the test below 0x80 would take
// a to z for punctuation.
Weights WeighLower(char32_t lower) {
  const int index = AlphabetIndex(lower);
  if (index >= 0) return {static_cast<std::uint16_t>(kLetter + 2 * index), 0};
  for (const Accent& a : kAccents)
    if (a.letter == lower)
      return {static_cast<std::uint16_t>(kLetter + 2 * AlphabetIndex(a.base)), a.rank};
  if (lower == U' ' || lower == 0xA0 || lower == U'\t') return {kBlank, 0};
  if (lower >= U'0' && lower <= U'9') return {static_cast<std::uint16_t>(kDigit + (lower - U'0')), 0};
  if (lower < 0x80) return {static_cast<std::uint16_t>(kPunctuation + lower), 0};
  // Symbols tie on the primary weight and differ by the low byte of their code point: U+20AC gets
  // 0xAC.
  if (lower < 0xC0 || lower == 0xD7 || lower == 0xF7 || lower > 0x17F)
    return {kSymbol, static_cast<std::uint8_t>(lower & 0xFF)};
  return {static_cast<std::uint16_t>(kOther + lower), 0};
}

void Elements(std::string_view text, std::vector<Element>& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t cp = Cp1250ToUnicode(static_cast<unsigned char>(text[i]));
    const char32_t lower = LowerCodePoint(cp);
    const std::uint8_t upper = lower != cp ? 1 : 0;
    if (lower == U'c' && i + 1 < text.size() && (text[i + 1] == 'h' || text[i + 1] == 'H')) {
      const std::uint8_t upperH = text[i + 1] == 'H' ? 1 : 0;
      // Two bytes become one element, with case 0 to 3 for ch, cH, Ch and CH.
      out.push_back({static_cast<std::uint16_t>(kLetter + 2 * kChIndex), 0,
                     static_cast<std::uint8_t>(upper * 2 + upperH)});
      ++i;
      continue;
    }
    const Weights w = WeighLower(lower);
    out.push_back({w.primary, w.secondary, upper});
  }
}

// A text that begins the other sorts first. Unequal lengths are settled at the primary level, so
// the later levels see lists of equal length.
template <typename Get>
int CompareLevel(const std::vector<Element>& a, const std::vector<Element>& b, Get get) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const int x = get(a[i]), y = get(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

}  // namespace

unsigned char LowerCp1250(unsigned char c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
  const char32_t cp = Cp1250ToUnicode(c);
  const char32_t lower = LowerCodePoint(cp);
  if (lower == cp) return c;
  return static_cast<unsigned char>(UnicodeToCp1250(lower, static_cast<char>(c)));
}

std::string FoldCp1250Text(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(LowerCp1250(static_cast<unsigned char>(c)));
  return out;
}

// An accent counts only when all letters tie: máta sorts before matka, as a (300) is below k (324)
// in fourth place. The buffers are per thread, so repeated comparisons reuse their memory.
int CompareCzech(std::string_view a, std::string_view b) {
  thread_local std::vector<Element> ea, eb;
  Elements(a, ea);
  Elements(b, eb);
  int r = CompareLevel(ea, eb, [](const Element& e) { return static_cast<int>(e.primary); });
  if (r == 0) r = CompareLevel(ea, eb, [](const Element& e) { return static_cast<int>(e.secondary); });
  if (r == 0) r = CompareLevel(ea, eb, [](const Element& e) { return static_cast<int>(e.tertiary); });
  if (r == 0) {
    // A space and a no-break space have equal weights; without this step they would compare as
    // equal.
    const int c = a.compare(b);   // std::string_view compares as unsigned bytes
    r = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return r;
}

}  // namespace lexikon
