// What the model does not edit survives a read and a write: list numbering,
// footnotes, comments, bookmarks and nested tables are carried as read.
// Field instructions and OLE objects are never acted on.
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/win/Codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using richedit::kRtfFieldEnd;
using richedit::TAttr;
using richedit::TObjectKind;
using richedit::TRichDocument;
using richedit::TRichObject;
using richedit::TRtfReader;
using richedit::TRtfReadResult;
using richedit::TRtfWriter;
namespace fs = std::filesystem;

namespace {

// Paragraph 0 holds the footnote and the bookmark pair, 1 and 2 are list items, 3 carries the
// comment, and a table with a nested table follows. The tests below index paragraphs and
// characters by this layout, so inserting text near the front shifts their numbers. Accented
// letters are single CP1250 bytes, matching \ansicpg1250.
const char* const kKeepRtf =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0{\\leveltext \\'02\\'00.;}{\\levelnumbers\\'01;}"
    "\\fi-360\\li720}\\listid1}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
    "\\pard\\plain Úvod{\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain Poznámka pod čarou}} dál"
    "{\\*\\bkmkstart zalozka}{\\*\\bkmkend zalozka}.\\par "
    "\\pard\\plain{\\listtext 1.\\tab}\\ilvl0\\ls1\\li720\\fi-360 První bod\\par "
    "\\pard\\plain{\\listtext 2.\\tab}\\ilvl0\\ls1\\li720\\fi-360 Druhý bod\\par "
    "\\pard\\plain Text{\\*\\atnid ZN}{\\*\\atnauthor Znalec}\\chatn{\\*\\annotation\\pard\\plain Komentář znalce} "
    "zde.\\par "
    "\\trowd\\cellx3000\\cellx6000\\pard\\plain\\intbl Vnější A\\cell"
    "\\pard\\plain\\intbl\\itap2 Vnořená 1\\nestcell\\pard\\plain\\intbl\\itap2 Vnořená 2\\nestcell"
    "{\\*\\nesttableprops\\trowd\\cellx1500\\cellx3000\\nestrow}{\\nonesttables\\par}"
    "\\pard\\plain\\intbl Pod vnořenou\\cell\\row"
    "\\pard\\plain Závěr.\\par}";

// Walks every character position of every paragraph, because a kept piece hangs on the attribute
// of one character. Pictures and other object kinds are passed over.
size_t CountKept(const TRichDocument& d) {
  size_t n = 0;
  for (size_t p = 0; p < d.ParCount(); ++p)
    for (uint32_t i = 0; i < d.Par(p).Length(); ++i) {
      // Object number 0 means the character carries no object, so it must not be looked up.
      const TRichObject* o = d.Par(p).AttrAt(i).object ? d.Object(d.Par(p).AttrAt(i).object) : nullptr;
      if (o && o->kind == TObjectKind::RtfGroup) ++n;
    }
  return n;
}

// Binary mode hands over the bytes exactly as stored. A file that cannot be opened gives an empty
// string, which then fails the caller's checks.
std::string ReadKeptFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The search resumes one byte after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t i = s.find(what); i != std::string::npos; i = s.find(what, i + 1)) ++n;
  return n;
}

}  // namespace

// Checks three layers in turn: the visible text and the paragraph formats after reading, the
// literal fragments after writing, and the stability of a second round. Numbering is looked for in
// the paragraph format and the header, the other pieces as objects in the text.
TEST(RtfKeep, ListsFootnotesCommentsBookmarksAndNestedTablesSurviveAReadAndAWrite) {
  TRichDocument d;
  TRtfReadResult r = TRtfReader::Read(kKeepRtf, d);
  ASSERT_TRUE(r.ok) << r.error;
  // The text shows what the model edits; the kept pieces add no characters to it.
  std::string text = d.PlainText();
  // In the source the footnote stands between "Úvod" and " dál", and the bookmarks before the full
  // stop. Finding the phrase unbroken shows that neither left a placeholder in the plain text.
  EXPECT_NE(text.find("Úvod dál."), std::string::npos) << text;
  EXPECT_EQ(text.find("Poznámka"), std::string::npos) << text;
  EXPECT_EQ(text.find("Komentář"), std::string::npos) << text;
  EXPECT_EQ(text.find("Vnořená"), std::string::npos) << text;
  // The nested cells are hidden, but the outer cell's own text after them stays editable.
  EXPECT_NE(text.find("Pod vnořenou"), std::string::npos) << text;
  // footnote (mark + group), bookmarks, comment, nested table
  EXPECT_EQ(CountKept(d), 4u);
  // Fatal, because paragraphs 1 to 3 are indexed right below.
  ASSERT_GE(d.ParCount(), 4u);
  EXPECT_EQ(d.Par(1).fmt.listOverride, 1);
  EXPECT_EQ(d.Par(1).fmt.listLevel, 0);
  EXPECT_NE(d.Par(1).fmt.rtfListText.find("1."), std::string::npos);
  EXPECT_NE(d.Par(2).fmt.rtfListText.find("2."), std::string::npos);
  // The paragraph after the list starts with \pard and has no \ls, so neither the number text nor
  // the list reference of paragraph 2 may leak into it. A listOverride of 0 stands for no list.
  EXPECT_TRUE(d.Par(3).fmt.rtfListText.empty());
  EXPECT_EQ(d.Par(3).fmt.listOverride, 0);
  EXPECT_NE(d.Header().rtfListTables.find("\\listtemplateid1"), std::string::npos);

  std::string out = TRtfWriter::Write(d);
  // The longer fragments include their braces and inner control words, so a group that was taken
  // apart and rebuilt in another form fails here even if its text survived.
  for (const char* piece : {"{\\*\\listtable{\\list\\listtemplateid1", "\\listoverridetable", "\\ls1", "{\\listtext 2.\\tab}",
                            "{\\*\\footnote \\chftn\\pard\\plain Poznámka pod čarou}", "{\\*\\bkmkstart zalozka}",
                            "{\\*\\annotation\\pard\\plain Komentář znalce}", "\\chatn", "\\itap2 Vnořená 2\\nestcell",
                            "{\\*\\nesttableprops\\trowd\\cellx1500\\cellx3000\\nestrow}"})
    EXPECT_NE(out.find(piece), std::string::npos) << piece << "\n" << out;

  // Read again and written again: the same.
  TRichDocument d2;
  ASSERT_TRUE(TRtfReader::Read(out, d2).ok);
  // Compared with the first output and not with kKeepRtf: the writer may lay out the source
  // differently once, but its own output has to come back unchanged.
  EXPECT_EQ(TRtfWriter::Write(d2), out);
  EXPECT_EQ(d2.PlainText(), text);
}

TEST(RtfKeep, EditingAroundKeptPiecesKeepsThem) {
  TRichDocument d;
  ASSERT_TRUE(TRtfReader::Read(kKeepRtf, d).ok);
  // Inserting at position 0 moves every later character, so the kept pieces have to travel with
  // their characters and not stay at fixed offsets.
  d.InsertText(0, "Nový začátek. ", TAttr{});
  std::string out = TRtfWriter::Write(d);
  EXPECT_NE(out.find("{\\*\\footnote"), std::string::npos);
  TRichDocument reread;
  ASSERT_TRUE(TRtfReader::Read(out, reread).ok);
  // 23 is the length in CP1250 bytes: 14 for "Nový začátek. " with its trailing space and 9 for
  // "Úvod dál.". In an encoding with multi-byte letters the cut would fall elsewhere.
  EXPECT_EQ(reread.PlainText().substr(0, 23), "Nový začátek. Úvod dál.");
  // Deleting the footnote's character removes the footnote, nothing else.
  TRichDocument e;
  ASSERT_TRUE(TRtfReader::Read(kKeepRtf, e).ok);
  // "Úvod" fills positions 0 to 3, so the footnote sits at 4 and the half-open range 4 to 5 covers
  // just that character. A kept piece takes up a position in the document although PlainText
  // leaves it out.
  e.DeleteRange(4, 5);
  std::string out2 = TRtfWriter::Write(e);
  EXPECT_EQ(out2.find("footnote"), std::string::npos);
  EXPECT_NE(out2.find("annotation"), std::string::npos);
  TRichDocument back;
  EXPECT_TRUE(TRtfReader::Read(out2, back).ok);
}

// The include fields name a file that really exists, so a reader that followed them would have
// something to bring in. An absent file would let the test pass for the wrong reason.
TEST(RtfKeep, FieldInstructionsAndOleObjectsAreNeverActedOn) {
  // A file whose contents must never come into the text.
  const char* tmp = std::getenv("TMPDIR");
  fs::path secret = fs::path(tmp && *tmp ? tmp : "/tmp") / "rtfkeep_secret.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before anything is read.
  std::ofstream(secret) << "TAJNY OBSAH";
  std::string path = secret.string();
  std::string rtf = "{\\rtf1\\ansi "
                    "{\\field{\\*\\fldinst INCLUDETEXT \"" + path + "\"}{\\fldrslt starý text}} "
                    "{\\field{\\*\\fldinst INCLUDEPICTURE \"" + path + "\" \\\\d}{\\fldrslt obrázek}} "
                    "{\\field{\\*\\fldinst HYPERLINK \"http://127.0.0.1:9/x\"}{\\fldrslt odkaz}} "
                    "{\\object\\objemb{\\*\\objclass Package}{\\*\\objdata 0105000002000000}"
                    "{\\result výsledek objektu}} "
                    "{\\object\\objautlink{\\*\\objclass Word.Document}{\\*\\objdata 01050000}}"
                    "konec}";
  TRichDocument d;
  TRtfReader::Read(rtf, d);
  std::string text = d.PlainText();
  // Each field gives its \fldrslt text and the embedded object its \result. The linked object has
  // no \result and adds nothing, so "konec" follows directly after the single space before it.
  EXPECT_EQ(text, "starý text obrázek odkaz výsledek objektu konec");
  EXPECT_EQ(text.find("TAJNY"), std::string::npos);
  // No picture, no object: only the kept instructions around the results.
  for (size_t p = 0; p < d.ParCount(); ++p)
    for (uint32_t i = 0; i < d.Par(p).Length(); ++i)
      if (uint32_t ref = d.Par(p).AttrAt(i).object) EXPECT_EQ(d.Object(ref)->kind, TObjectKind::RtfGroup);
  // Written back, the field instructions stand as read around their
  // results; the OLE object is gone, its result is plain text.
  std::string out = TRtfWriter::Write(d);
  // In the document a field is an opening piece, its editable result and an end piece. The writer
  // has to join the three into one group again.
  EXPECT_NE(out.find("{\\field{\\*\\fldinst HYPERLINK \"http://127.0.0.1:9/x\"}{\\fldrslt odkaz}}"), std::string::npos)
      << out;
  EXPECT_NE(out.find("INCLUDETEXT"), std::string::npos);
  EXPECT_EQ(out.find("objdata"), std::string::npos);
  TRichDocument back;
  ASSERT_TRUE(TRtfReader::Read(out, back).ok);
  EXPECT_EQ(TRtfWriter::Write(back), out);
  // A kept field whose end was deleted is written as its plain result.
  TRichDocument cut = d;
  // Written as pos + 1 < count so that an empty document cannot make the unsigned bound wrap
  // around.
  for (uint32_t pos = 0; pos + 1 < cut.CharCount(true); ++pos) {
    uint32_t ref = cut.GetAttr(pos).object;
    const TRichObject* o = ref ? cut.Object(ref) : nullptr;
    // The first end piece met belongs to the INCLUDETEXT field, as that field comes first in the
    // text. This is why the checks below expect INCLUDETEXT to vanish and HYPERLINK to stay.
    if (o && o->kind == TObjectKind::RtfGroup && o->tag == kRtfFieldEnd) {
      cut.DeleteRange(pos, pos + 1);
      // One end piece is enough, and the deletion has shifted the positions after it.
      break;
    }
  }
  std::string out2 = TRtfWriter::Write(cut);
  EXPECT_EQ(out2.find("INCLUDETEXT"), std::string::npos) << out2;
  EXPECT_NE(out2.find("HYPERLINK"), std::string::npos);
  TRichDocument back2;
  EXPECT_TRUE(TRtfReader::Read(out2, back2).ok);
  // Removed last, so that the file is still there while the written documents are read back.
  fs::remove(secret);
}

TEST(RtfKeep, DamagedKeptPiecesStayBounded) {
  // A footnote that never ends, a nested table without row properties, a
  // list table that is cut: what could be read stays, nothing runs away.
  const char* cases[] = {
      "{\\rtf1 A{\\*\\footnote never ends",
      "{\\rtf1 \\trowd\\cellx100\\pard\\intbl\\itap2 X\\nestcell}",
      "{\\rtf1 {\\*\\listtable{\\list",
      "{\\rtf1 \\pard\\itap5{{{{\\*\\nesttableprops}}}} B\\par}",
  };
  for (const char* c : cases) {
    TRichDocument d;
    // The result is not checked, since damaged input may be refused. What counts is that reading
    // returns and leaves a document that can be written.
    TRtfReader::Read(c, d);
    std::string out = TRtfWriter::Write(d);
    TRichDocument back;
    TRtfReader::Read(out, back);
    // Braces of what we write balance.
    int depth = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      // A backslash takes the next character with it, so the escaped braces \{ and \} are not
      // counted, and in \\{ the brace still is.
      if (out[i] == '\\') {
        ++i;
        continue;
      }
      if (out[i] == '{') ++depth;
      if (out[i] == '}') --depth;
      // Checked at every step, because "}{" would also end at depth 0 although it closes a group
      // that was never opened.
      EXPECT_GE(depth, 0) << c;
    }
    EXPECT_EQ(depth, 0) << c << "\n" << out;
  }
}

// ---------------------------------------------------------------------------
// RTF written by LibreOffice, opened, edited, saved and opened by LibreOffice

namespace {

bool HaveSoffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// A flat ODF text with one footnote, a two-item numbered list, one comment, and a table whose
// second cell holds another table. The XML header declares UTF-8 while the literal's bytes are
// CP1250, so it must be converted before it is written to disk.
const char* const kFodt = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
<text:list-style style:name="L1"><text:list-level-style-number text:level="1" style:num-suffix="." style:num-format="1"/></text:list-style>
</office:automatic-styles>
<office:body><office:text>
<text:p>Úvodní odstavec<text:note text:id="n1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>Poznámka pod čarou</text:p></text:note-body></text:note> pokračuje.</text:p>
<text:list text:style-name="L1"><text:list-item><text:p>První bod</text:p></text:list-item><text:list-item><text:p>Druhý bod</text:p></text:list-item></text:list>
<text:p>Text s komentářem<office:annotation><dc:creator>Znalec</dc:creator><dc:date>2024-01-01T00:00:00</dc:date><text:p>Komentář znalce</text:p></office:annotation> zde.</text:p>
<table:table table:name="T1"><table:table-column table:number-columns-repeated="2"/>
<table:table-row><table:table-cell><text:p>Vnější A</text:p></table:table-cell><table:table-cell>
<table:table table:name="T2"><table:table-column table:number-columns-repeated="2"/><table:table-row><table:table-cell><text:p>Vnořená 1</text:p></table:table-cell><table:table-cell><text:p>Vnořená 2</text:p></table:table-cell></table:table-row></table:table>
<text:p>Pod vnořenou</text:p></table:table-cell></table:table-row>
</table:table>
<text:p>Závěr.</text:p>
</office:text></office:body></office:document>
)";

// Gives each test a scratch directory with its own home and LibreOffice profile, and skips the
// test where soffice is not installed.
class RtfKeepLibreOffice : public ::testing::Test {
protected:
  void SetUp() override {
    // The skip leaves SetUp before dir_ is set. TearDown still runs afterwards and relies on the
    // empty path to know there is nothing to delete.
    if (!HaveSoffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test runs going on at the same time out of each other's directory.
    // Leftovers under a reused id are cleared before use.
    dir_ = fs::path(tmp && *tmp ? tmp : "/tmp") / ("rtfkeep_lo_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "home");
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // Returns the path where soffice puts its result, the input's stem with the new extension:
  // src.fodt converted to rtf into lo becomes lo/src.rtf. The caller has to check that the file
  // exists.
  fs::path Convert(const fs::path& in, const std::string& to, const fs::path& outDir) {
    fs::create_directories(outDir);
    // With a private profile the conversion does not depend on the user's settings or on a
    // LibreOffice already running. A hang is ended by timeout after 180 seconds and shows up as a
    // nonzero exit status.
    std::string cmd = "HOME='" + (dir_ / "home").string() + "' timeout 180 soffice -env:UserInstallation=file://" +
                      (dir_ / "profile").string() + " --headless --norestore --convert-to " + to + " --outdir '" +
                      outDir.string() + "' '" + in.string() + "' >/dev/null 2>&1";
    // Not fatal, because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return outDir / (in.stem().string() + "." + to);
  }
  fs::path dir_;
};

}  // namespace

// LibreOffice writes the RTF and later reads ours, so the kept pieces are judged by an independent
// reader and not just by our own.
TEST_F(RtfKeepLibreOffice, OpenedEditedAndSavedLosesNothing) {
  // Our literals are CP1250; the ODF text is UTF-8.
  {
    // The inner block closes the stream, so the whole file is on disk before soffice opens it.
    std::ofstream f(dir_ / "src.fodt", std::ios::binary);
    f << Cp1250ToUtf8(kFodt);
  }
  fs::path rtf = Convert(dir_ / "src.fodt", "rtf", dir_ / "lo");
  ASSERT_TRUE(fs::exists(rtf));
  TRichDocument d;
  TRtfReadResult r = TRtfReader::Read(ReadKeptFile(rtf), d);
  ASSERT_TRUE(r.ok) << r.error;
  // A lower bound, as LibreOffice decides which further groups it writes. The numbering is not
  // among them, since it is held in the paragraph format.
  EXPECT_GE(CountKept(d), 3u);
  // Edited: a sentence in front of the last paragraph.
  uint32_t at = d.ParStart(d.ParCount() - 1);
  // The new text takes the attributes of the character it stands before. With other attributes the
  // export could split the sentence into separate spans, and the search for "Doplněno. Závěr."
  // would miss it.
  d.InsertText(at, "Doplněno. ", d.GetAttr(at));
  fs::path ours = dir_ / "ours" / "upraveno.rtf";
  fs::create_directories(ours.parent_path());
  {
    std::ofstream f(ours, std::ios::binary);
    f << TRtfWriter::Write(d);
  }
  fs::path back = Convert(ours, "fodt", dir_ / "back");
  ASSERT_TRUE(fs::exists(back));
  std::string x = ReadKeptFile(back);
  EXPECT_NE(x.find(Cp1250ToUtf8("Doplněno. Závěr.")), std::string::npos);
  EXPECT_NE(x.find("<text:note "), std::string::npos) << "the footnote was lost";
  EXPECT_NE(x.find(Cp1250ToUtf8("Poznámka pod čarou")), std::string::npos);
  EXPECT_NE(x.find("<office:annotation"), std::string::npos) << "the comment was lost";
  EXPECT_NE(x.find(Cp1250ToUtf8("Komentář znalce")), std::string::npos);
  EXPECT_NE(x.find("<text:list "), std::string::npos) << "the numbering was lost";
  // Two tables are the outer and the nested one. The trailing space in the search text keeps
  // <table:table-row and similar elements out of the count, and the searches for text:note and
  // text:list end in a space for the same reason.
  EXPECT_GE(Count(x, "<table:table "), 2u) << "the nested table was lost";
  EXPECT_NE(x.find(Cp1250ToUtf8("Vnořená 2")), std::string::npos);
  EXPECT_NE(x.find(Cp1250ToUtf8("Pod vnořenou")), std::string::npos);
}

TEST(RtfKeep, NestedTablesWithoutTheirOwnParagraphStartStayStable) {
  // \itap without a \pard of its own, and a \pard in a group that closed.
  const char* cases[] = {
      "{\\rtf1 \\trowd\\cellx2000\\intbl A\\cell{\\pard}\\intbl\\itap2 B\\nestcell"
      "{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\\pard\\intbl C\\cell\\row}",
      "{\\rtf1 \\trowd\\cellx2000\\pard\\intbl {\\itap2 B\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}}"
      "\\pard\\intbl C\\cell\\row}",
  };
  for (const char* c : cases) {
    TRichDocument d;
    TRtfReader::Read(c, d);
    std::string out = TRtfWriter::Write(d);
    TRichDocument back;
    ASSERT_TRUE(TRtfReader::Read(out, back).ok) << out;
    EXPECT_EQ(TRtfWriter::Write(back), out) << c;
    EXPECT_NE(out.find("\\nestcell"), std::string::npos);
    // B stands in the nested cell alone, so finding it in the plain text would mean that kept
    // content had turned into editable text.
    EXPECT_EQ(back.PlainText().find('B'), std::string::npos);
  }
}

// What was read, written and read again writes the same bytes, wherever a
// kept bookmark stands.
TEST(RtfKeep, BookmarksWriteTheSameBytesOnEveryRoundTrip) {
  // The bookmark is moved through the places where a writer could put it differently the second
  // time: the paragraph's start and end, a document without \par, around \cell, inside a closing
  // format group, hidden text, a field result and a header. Some inputs are cut short or nested on
  // purpose.
  const char* const cases[] = {
      "{\\rtf1 a{\\*\\bkmkend z}b\\par}",
      "{\\rtf1 {\\*\\bkmkend z}\\par}",
      "{\\rtf1 {\\*\\bkmkend z}}",
      "{\\rtf1 a\\par{\\*\\bkmkend z}}",
      "{\\rtf1 {\\*\\bkmkstart z}{\\*\\bkmkend z}}",
      "{\\rtf1 \\trowd\\cellx1000\\pard\\intbl{\\*\\bkmkend z}\\cell\\row}",
      "{\\rtf1 \\trowd\\cellx1000\\pard\\intbl a\\cell{\\*\\bkmkend z}\\row}",
      "{\\rtf1 {\\b{\\*\\bkmkend z}}x}",
      "{\\rtf1 {\\*\\bkmkend z}{\\*\\bkmkend y}}",
      "{\\rtf1 \\v a{\\*\\bkmkend z}\\v0 b}",
      "{\\rtf1 {\\*\\bkmkend}}",
      "{\\rtf1 {\\*\\bkmkend z",
      "{\\rtf1 {\\*\\bkmkend {\\*\\bkmkend z}}}",
      "{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt {\\*\\bkmkend z}1}}}",
      "{\\rtf1 {\\header {\\*\\bkmkend z}h\\par}t}",
      // A footnote mark after a bookmark, in a paragraph that turns out to
      // be a nested table's.
      "{\\rtf1 {\\*\\bkmkend z}{\\*\\bkmkend z}\\plain \\pard \\chftn \\itap2 \\par \\v0 \\nestcell "
      "{\\*\\bkmkstart z}}",
      "{\\rtf1 \\chftn \\qc \\pard \\trowd\\cellx1000 {\\*\\bkmkend z}\\v0 \\pard \\v \\pard \\cell }",
      "{\\rtf1 \\par {\\*\\bkmkstart z}\\pard \\v0 \\b {\\*\\bkmkend z}",
  };
  for (const char* in : cases) {
    // All cases share the same assertions, so the trace is what tells which input failed.
    SCOPED_TRACE(in);
    TRichDocument first;
    TRtfReader::Read(in, first);
    const std::string once = TRtfWriter::Write(first);
    TRichDocument second;
    // The first read may fail on a damaged input, but what the writer produced must always be
    // readable.
    ASSERT_TRUE(TRtfReader::Read(once, second).ok);
    const std::string twice = TRtfWriter::Write(second);
    EXPECT_EQ(twice, once);
    TRichDocument third;
    ASSERT_TRUE(TRtfReader::Read(twice, third).ok);
    EXPECT_EQ(TRtfWriter::Write(third), twice);
    // Nothing read is kept twice (a group cut short is not kept at all).
    auto count = [](const std::string& text, const std::string& word) {
      size_t n = 0;
      for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
      return n;
    };
    const std::string input(in);
    // Equal rounds alone would not show a piece that was doubled by the very first read, because
    // the doubled form could then be stable. Comparing with the input catches it: an input with
    // two bkmkend may give two or fewer, not three.
    EXPECT_LE(count(once, "\\chftn"), count(input, "\\chftn"));
    EXPECT_LE(count(once, "bkmkend"), count(input, "bkmkend"));
  }
}
