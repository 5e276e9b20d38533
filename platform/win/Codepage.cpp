/*
 * Converts text between code page 1250 and Unicode one character at a time, and shortens file
 * names by their UTF-8 size. Bytes below 0x80 are ASCII and pass unchanged; the upper half goes
 * through kHigh one way and through a reverse map built from it the other way. UTF-8 and UTF-16
 * input is decoded to code points first, and what the code page lacks becomes the fallback.
 * FitFileName measures with Cp1250ToUtf8, so its limit counts the bytes that conversion yields.
 */
#include "platform/win/Codepage.h"
#include "platform/win/FileNameFit.h"

#include <algorithm>

#include <array>
#include <unordered_map>

namespace {

// Upper half of code page 1250 (0x80-0xFF). 0xFFFD marks undefined bytes.
constexpr char32_t kHigh[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Built from kHigh on the first call and only read afterwards, so a change to kHigh carries over
// to both directions. The undefined slots are left out: U+FFFD therefore finds no byte and takes
// the caller's fallback.
const std::unordered_map<char32_t, unsigned char>& ReverseTable() {
  static const std::unordered_map<char32_t, unsigned char> table = [] {
    std::unordered_map<char32_t, unsigned char> t;
    for (int i = 0; i < 128; ++i)
      if (kHigh[i] != 0xFFFD) t.emplace(kHigh[i], static_cast<unsigned char>(0x80 + i));
    return t;
  }();
  return table;
}

// Example: U+0160 (byte 0x8A) lies below 0x800 and becomes 0xC0 | 5 = 0xC5, then 0x80 | 0x20 =
// 0xA0.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns 0xFFFFFFFF on an
// invalid sequence (i then advances by one byte).
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) { ++i; return b0; }
  int extra;
  char32_t cp;
  if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
  else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
  else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
  else { ++i; return 0xFFFFFFFF; }
  // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
  // text counts as invalid and is not read past the end.
  if (i + extra >= text.size()) { ++i; return 0xFFFFFFFF; }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    // Only the lead byte is given up, so the byte that broke the sequence is decoded afresh: 0xC5
    // 0x41 gives one fallback and then "A".
    if ((b & 0xC0) != 0x80) { ++i; return 0xFFFFFFFF; }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace

char32_t Cp1250ToUnicode(unsigned char c) {
  return c < 0x80 ? static_cast<char32_t>(c) : kHigh[c - 0x80];
}

char UnicodeToCp1250(char32_t cp, char fallback) {
  if (cp < 0x80) return static_cast<char>(cp);
  const auto& t = ReverseTable();
  auto it = t.find(cp);
  return it == t.end() ? fallback : static_cast<char>(it->second);
}

std::string Cp1250ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char c : text) {
    if (c < 0x80) out += static_cast<char>(c);
    else AppendUtf8(out, kHigh[c - 0x80]);
  }
  return out;
}

std::string Utf8ToCp1250(std::string_view text, char fallback) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = DecodeUtf8(text, i);
    out += cp == 0xFFFFFFFF ? fallback : UnicodeToCp1250(cp, fallback);
  }
  return out;
}

std::u16string Cp1250ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // One code unit per byte is enough, as every entry of kHigh lies below 0x10000.
  for (unsigned char c : text) out += static_cast<char16_t>(Cp1250ToUnicode(c));
  return out;
}

std::string Utf16ToCp1250(std::u16string_view text, char fallback) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A surrogate pair is joined so that it yields one fallback and not two: 0xD83D 0xDE00 gives
    // 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired surrogate is looked up as it is, and finds
    // no byte.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    out += UnicodeToCp1250(cp, fallback);
  }
  return out;
}

std::string FitFileName(std::string_view name, std::size_t maxBytes) {
  const auto utf8Length = [](std::string_view text) { return Cp1250ToUtf8(text).size(); };
  if (utf8Length(name) <= maxBytes) return std::string(name);
  // An extension is what follows the last dot, when it is short enough to
  // leave room for a stem.
  std::string_view stem = name;
  std::string_view ext;
  const std::size_t dot = name.find_last_of('.');
  // A leading dot starts no extension, so ".profile" is all stem. The 16 counts the dot itself,
  // and the extension must take less than half the limit in UTF-8.
  if (dot != std::string_view::npos && dot > 0 && name.size() - dot <= 16 && utf8Length(name.substr(dot)) < maxBytes / 2) {
    stem = name.substr(0, dot);
    ext = name.substr(dot);
  }
  // Example with maxBytes 10: "abcdefgh.txt" has an extension of 4 bytes (below 5), which leaves
  // room for 6, so the result is "abcdef.txt".
  std::size_t room = maxBytes - std::min(maxBytes, utf8Length(ext));
  std::string out;
  for (unsigned char c : stem) {
    const std::size_t bytes = utf8Length(std::string_view(reinterpret_cast<const char*>(&c), 1));
    // Stops at the first character that does not fit, even if a narrower one follows, so the stem
    // stays a true beginning of the name.
    if (bytes > room) break;
    room -= bytes;
    out += static_cast<char>(c);
  }
  return out + std::string(ext);
}
