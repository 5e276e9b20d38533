/*
 * Checks the VCL-style streams, string list and AnsiString against real files and fixed literals.
 * The file tests write through a TFileStream in an inner scope, so that it is closed before the
 * path is opened again or loaded into a TMemoryStream. Their paths share one folder that is not
 * emptied between runs, so each test keeps to its own file name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/vcl/Classes.h"

namespace {

// Creates only the folder itself, not folders inside name: "none/missing.bin" therefore lies in a
// folder nobody made.
std::string TempPath(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "streams-test";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

}  // namespace

TEST(MemoryStream, WriteSeekReadAndShortReadRaises) {
  TMemoryStream m;
  m.WriteBuffer("abcdef", 6);
  EXPECT_EQ(m.Size(), 6);
  m.SetPosition(2);
  char buf[4] = {};
  m.ReadBuffer(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "cde");
  // Reading "cde" moved the position from 2 to 5 of 6, so Read returns the one byte left, while
  // ReadBuffer raises when it cannot deliver the full count.
  EXPECT_EQ(m.Read(buf, 4), 1);
  EXPECT_THROW(m.ReadBuffer(buf, 1), EReadError);
  m.SetPosition(10);  // writing past the end fills the gap
  m.WriteBuffer("z", 1);
  EXPECT_EQ(m.Size(), 11);
}

TEST(FileStream, CreateWriteAndReadBack) {
  const std::string path = TempPath("rw.bin");
  {
    TFileStream f(path.c_str(), fmCreate);
    f.WriteBuffer("hello", 5);
  }
  TMemoryStream m;
  m.LoadFromFile(path.c_str());
  EXPECT_EQ(std::string(static_cast<const char*>(m.Memory()), 5), "hello");
}

TEST(FileStream, MissingFileRaisesCzechError) {
  try {
    TFileStream f(TempPath("none/missing.bin").c_str(), fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    // Pos counts from 1, and 0 means not found.
    EXPECT_NE(e.Message.Pos("Nelze otevřít soubor"), 0);
  }
}

TEST(FileStream, DenyWriteShareIsHonoured) {
  const std::string path = TempPath("lock.bin");
  { TFileStream f(path.c_str(), fmCreate); f.WriteBuffer("data", 4); }
  {
    TFileStream holder(path.c_str(), fmOpenReadWrite | fmShareDenyWrite);
    // Reading without denying anything is allowed, writing is not.
    EXPECT_NO_THROW(TFileStream(path.c_str(), fmOpenRead | fmShareDenyNone));
    EXPECT_THROW(TFileStream(path.c_str(), fmOpenReadWrite | fmShareDenyNone), EFOpenError);
    EXPECT_THROW(TFileStream(path.c_str(), fmOpenReadWrite | fmShareDenyWrite), EFOpenError);
    // A create must fail without emptying the held file.
    EXPECT_THROW(TFileStream(path.c_str(), fmCreate), EFCreateError);
  }
  TMemoryStream m;
  m.LoadFromFile(path.c_str());
  // Still the four bytes of "data": the refused create did not truncate the file.
  EXPECT_EQ(m.Size(), 4);
  // Released: writable again.
  EXPECT_NO_THROW(TFileStream(path.c_str(), fmOpenReadWrite | fmShareDenyWrite));
}

TEST(FileStream, ReadersSharingDenyWriteCoexist) {
  const std::string path = TempPath("readers.bin");
  { TFileStream f(path.c_str(), fmCreate); }
  // Stays open to the end of the test. A second reader breaks neither stream's denial, but a
  // writer is refused even if it denies nothing itself.
  TFileStream a(path.c_str(), fmOpenRead | fmShareDenyWrite);
  EXPECT_NO_THROW(TFileStream(path.c_str(), fmOpenRead | fmShareDenyWrite));
  EXPECT_THROW(TFileStream(path.c_str(), fmOpenWrite | fmShareDenyNone), EFOpenError);
}

TEST(StringList, TextCommaTextAndValues) {
  TStringList l;
  // CRLF, LF and a lone CR each end a line, and the final CR adds no empty fourth item.
  l.SetText("a\r\nb c\nd=1\r");
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(l[1], "b c");
  EXPECT_EQ(l.Values("D"), "1");
  EXPECT_EQ(l.CommaText(), "a,\"b c\",d=1");
  TStringList m;
  m.SetCommaText(l.CommaText());
  EXPECT_EQ(m.Text(), l.Text());
  EXPECT_THROW(l.Get(3), EListError);
}

TEST(StringList, SortedAddAndFind) {
  TStringList l;
  // Set before the first Add, so that the second "apple" is recognised and dropped: four adds
  // leave three items.
  l.SetSorted(true);
  l.Duplicates = dupIgnore;
  for (const char* s : {"pear", "apple", "fig", "apple"}) l.Add(s);
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(l[0], "apple");
  // The order is apple, fig, pear, counted from 0, and the search ignores case.
  EXPECT_EQ(l.IndexOf("FIG"), 1);
}

TEST(AnsiString, VclShapedOperations) {
  AnsiString s("Příliš");
  // Six holds only while each accented letter is a single byte; positions below count from 1.
  EXPECT_EQ(s.Length(), 6);
  EXPECT_EQ(s[2], 'ř');
  EXPECT_EQ(s.SubString(2, 3), "říl");
  EXPECT_EQ(s.Pos("li"), 4);
  EXPECT_EQ(s.UpperCase(), "PŘÍLIŠ");
  EXPECT_EQ(AnsiString("ĽŠŤŽ").LowerCase(), "ľšťž");
  EXPECT_EQ(AnsiString(" x ").Trim(), "x");
  EXPECT_EQ(AnsiString("12").ToInt(), 12);
  EXPECT_THROW(AnsiString("1x").ToInt(), EConvertError);
  EXPECT_DOUBLE_EQ(AnsiString("1,5").ToDouble(), 1.5);
  EXPECT_EQ(AnsiString::Format("%d-%s", 3, "a"), "3-a");
}
