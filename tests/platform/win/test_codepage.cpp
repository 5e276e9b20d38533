/*
 * Checks the conversions between code page 1250 and UTF-8, UTF-16 and single code points in both
 * directions, then the shortening of file names, whose limit is measured on the converted UTF-8
 * bytes.
 */
#include <gtest/gtest.h>

#include "platform/win/Codepage.h"
#include "platform/win/FileNameFit.h"

TEST(Codepage, CzechLettersRoundTripThroughUtf8) {
  // The literal is code page 1250 at run time.
  const std::string cz = "Příliš žluťoučký kůň úpěl ďábelské ódy ŘŠČŽÝÁÍÉÚŮĎŤŇĚ";
  const std::string utf8 = Cp1250ToUtf8(cz);
  // The letters b, e and d are written as escapes where they follow one, because a hex escape
  // would otherwise take them in as further digits.
  EXPECT_EQ(utf8, "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 \xC3\xBAp\xC4\x9Bl "
                  "\xC4\x8F\xC3\xA1\x62\x65lsk\xC3\xA9 \xC3\xB3\x64y "
                  "\xC5\x98\xC5\xA0\xC4\x8C\xC5\xBD\xC3\x9D\xC3\x81\xC3\x8D\xC3\x89\xC3\x9A\xC5\xAE\xC4\x8E\xC5\xA4\xC5\x87\xC4\x9A");
  EXPECT_EQ(Utf8ToCp1250(utf8), cz);
}

TEST(Codepage, SingleCharacters) {
  struct Case { unsigned char byte; char32_t cp; };
  const Case cases[] = {{0xE8, 0x010D}, {0x8A, 0x0160}, {0x80, 0x20AC}, {0x9E, 0x017E},
                        {0xA0, 0x00A0}, {0xB9, 0x0105}, {0x41, 0x0041}, {0x00, 0x0000}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1250ToUnicode(c.byte), c.cp) << int(c.byte);
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(UnicodeToCp1250(c.cp)), c.byte) << int(c.byte);
  }
  EXPECT_EQ(Cp1250ToUnicode(0x81), 0xFFFDu);  // undefined in the code page
}

TEST(Codepage, UnknownAndInvalidInputBecomesFallback) {
  EXPECT_EQ(Utf8ToCp1250("\xE4\xB8\xAD"), "?");       // a character the code page lacks
  EXPECT_EQ(Utf8ToCp1250("a\xC4"), "a?");             // truncated sequence
  EXPECT_EQ(Utf8ToCp1250("\x80x", '_'), "_x");        // stray continuation byte
  EXPECT_EQ(Utf8ToCp1250("\xF0\x9F\x98\x80"), "?");   // outside the basic plane
}

TEST(Codepage, Utf16) {
  const std::string cz = "Ňůž";
  const std::u16string w = Cp1250ToUtf16(cz);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0], 0x0147);
  EXPECT_EQ(Utf16ToCp1250(w), cz);
}

namespace {
std::string Times(int n, const char* piece) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}
}  // namespace

TEST(Codepage, FileNamesFitTheFileSystemsBytes) {
  // The limit is 255 bytes. ".pdf" leaves 251, so 125 "č" fit with 250 bytes and a 126th would
  // not; 83 "‰" take 249. Without an extension, "a" and 127 "č" fill exactly 255, and a name
  // already that long is unchanged.
  const struct {
    std::string name, fitted;
  } cases[] = {
      // 200 "č" take 400 bytes of UTF-8: 125 of them and the extension fit.
      {Times(200, "č") + ".pdf", Times(125, "č") + ".pdf"},
      {Times(300, "a") + ".jpg", Times(251, "a") + ".jpg"},
      {"a" + Times(200, "č"), "a" + Times(127, "č")},
      // "‰" takes three bytes; none is split.
      {Times(100, "‰") + ".tif", Times(83, "‰") + ".tif"},
      {"Zpráva o stavu.pdf", "Zpráva o stavu.pdf"},
      {Times(127, "č") + "a", Times(127, "č") + "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.fitted, FitFileName(c.name)) << Cp1250ToUtf8(c.name);
    EXPECT_LE(Cp1250ToUtf8(FitFileName(c.name)).size(), 255u);
  }
}
