/*
 * Checks the ini class against real files: each test takes a path from the temp helper, most write
 * exact bytes there first, and the results are read through the object or back from disk. Edits
 * stay in the object's text until UpdateFile writes them out. File names are fixed, so a rerun
 * overwrites what the last one left.
 */
#include <gtest/gtest.h>
#include "support/FileSizeLimit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/vcl/IniFiles.h"

namespace {

std::string TempIni(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "inifiles-test";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

std::string ReadAll(const std::string& p) {
  // Binary mode keeps CR and LF as stored, which the byte-for-byte comparisons depend on.
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteAll(const std::string& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
}

}  // namespace

TEST(MemIniFile, ReadsSectionsKeysAndValuesWithoutRegardToCase) {
  std::string p = TempIni("read.ini");
  // The first section has no keys: ReadSections still lists it, while SectionExists denies it.
  // Spaces around " Size = 14 " belong to neither key nor value.
  WriteAll(p, "; komentář\r\n[WPTOOLS-STYLES]\r\n[Nadpis 1]\r\nStyleBaseOn=Normální\r\n Size = 14 \r\n[Text]\r\nBold=1\r\n");
  TMemIniFile ini(p.c_str());
  TStringList sections;
  ini.ReadSections(&sections);
  ASSERT_EQ(sections.Count(), 3);
  EXPECT_EQ(sections.Get(0), "WPTOOLS-STYLES");
  EXPECT_EQ(sections.Get(1), "Nadpis 1");
  EXPECT_EQ(ini.ReadString("nadpis 1", "styleBaseOn", "x"), "Normální");
  EXPECT_EQ(ini.ReadInteger("NADPIS 1", "Size", 0), 14);
  EXPECT_EQ(ini.ReadInteger("Text", "Missing", 7), 7);
  EXPECT_TRUE(ini.ReadBool("Text", "Bold", false));
  EXPECT_FALSE(ini.SectionExists("WPTOOLS-STYLES"));  // no keys
  EXPECT_TRUE(ini.ValueExists("text", "BOLD"));
  TStringList keys;
  ini.ReadSection("Nadpis 1", &keys);
  ASSERT_EQ(keys.Count(), 2);
  EXPECT_EQ(keys.Get(1), "Size");
}

TEST(MemIniFile, UnchangedTextIsWrittenByteForByteAndChangesTouchOnlyTheirLine) {
  std::string p = TempIni("stable.ini");
  const std::string text = "[A]\nx=1\n\n; c\n[B]\ny = 2\nz=3";  // LF ends, no final line end
  WriteAll(p, text);
  {
    TMemIniFile ini(p.c_str());
    ini.UpdateFile();
  }
  EXPECT_EQ(ReadAll(p), text);
  TMemIniFile ini(p.c_str());
  // Matches "y = 2" despite the case and rewrites the whole line as "Y=5", in the caller's
  // spelling and without the spaces.
  ini.WriteString("b", "Y", "5");
  // A new key goes after the section's last key, before the blank line, not at the section's end.
  ini.WriteString("A", "w", "new");
  ini.WriteInteger("C", "n", -4);
  ini.DeleteKey("B", "z");
  ini.UpdateFile();
  EXPECT_EQ(ReadAll(p), "[A]\nx=1\nw=new\n\n; c\n[B]\nY=5\n[C]\nn=-4");
  // Erasing takes everything up to the next header, so the blank line and "; c" go too.
  ini.EraseSection("a");
  EXPECT_EQ(ini.Text(), "[B]\nY=5\n[C]\nn=-4");
}

TEST(MemIniFile, FailedSaveKeepsTheOldFileAndRaises) {
  std::string dir = TempIni("ro");
  std::filesystem::create_directories(dir);
  std::string p = dir + "/kept.ini";
  WriteAll(p, "[A]\r\nx=1\r\n");
  TMemIniFile ini(p.c_str());
  ini.WriteString("A", "x", "2");
  {
    // No byte can be written (a full disk), whoever runs the test.
    vestora_test::FileSizeLimit full;
    ASSERT_TRUE(full.Active());
    EXPECT_THROW(ini.UpdateFile(), EFCreateError);
  }
  EXPECT_EQ(ReadAll(p), "[A]\r\nx=1\r\n");
}

TEST(MemIniFile, MissingFileIsEmptyAndBadNumbersGiveTheDefault) {
  TMemIniFile ini(TempIni("does-not-exist.ini").c_str());
  TStringList s;
  ini.ReadSections(&s);
  EXPECT_EQ(s.Count(), 0);
  // "12x" has a trailing letter and 99999999999 exceeds 32 bits, so both give the default; $1F is
  // hexadecimal, 16 + 15 = 31.
  ini.SetText("[N]\r\na=12x\r\nb=$1F\r\nc=99999999999\r\n");
  EXPECT_EQ(ini.ReadInteger("N", "a", -1), -1);
  EXPECT_EQ(ini.ReadInteger("N", "b", -1), 31);
  EXPECT_EQ(ini.ReadInteger("N", "c", -1), -1);
}
