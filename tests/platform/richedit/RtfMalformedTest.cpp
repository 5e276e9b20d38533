#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using richedit::TAttr;
using richedit::TRichDocument;
using richedit::TRtfLimits;
using richedit::TRtfReader;
using richedit::TRtfReadResult;
using richedit::TRtfWriter;

namespace {

std::string ReadableText(const TRichDocument& d) { return d.PlainText(); }

}  // namespace

TEST(RtfMalformed, TruncatedDocumentKeepsWhatWasRead) {
  TRichDocument d;
  d.InsertText(0, "první odstavec\rdruhý {odstavec}", TAttr{});
  std::string rtf = TRtfWriter::Write(d);
  for (size_t cut : {rtf.size() - 1, rtf.size() / 2, size_t{10}, size_t{1}}) {
    TRichDocument back;
    TRtfReadResult r = TRtfReader::Read(rtf.substr(0, cut), back);
    EXPECT_FALSE(r.ok) << cut;
    EXPECT_EQ(r.error, "Chybná data RTF: neočekávaný konec dat.") << cut;
    EXPECT_GE(back.ParCount(), 1u);
  }
  TRichDocument back;
  TRtfReader::Read(rtf.substr(0, rtf.size() - 1), back);
  EXPECT_EQ(ReadableText(back), "první odstavec\r\ndruhý {odstavec}");
}

TEST(RtfMalformed, NotRtfAtAll) {
  TRichDocument d;
  TRtfReadResult r = TRtfReader::Read("just text", d);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Data nejsou ve formátu RTF.");
  EXPECT_TRUE(d.IsEmpty());
}

TEST(RtfMalformed, DeepNestingIsBounded) {
  std::string rtf = "{\\rtf1 before";
  for (int i = 0; i < 100000; ++i) rtf += "{\\b ";
  rtf += "deep";
  for (int i = 0; i < 100000; ++i) rtf += "}";
  rtf += " after}";
  TRichDocument d;
  TRtfReadResult r = TRtfReader::Read(rtf, d);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Chybná data RTF: příliš hluboké vnoření skupin.");
  EXPECT_EQ(r.consumed, rtf.size());
  std::string t = d.PlainText();
  EXPECT_EQ(t.substr(0, 6), "before");
  EXPECT_EQ(t.substr(t.size() - 6), " after");
}

TEST(RtfMalformed, UnbalancedDeepNestingEndsAtTheData) {
  std::string rtf = "{\\rtf1 x" + std::string(1000000, '{');
  TRichDocument d;
  TRtfReadResult r = TRtfReader::Read(rtf, d);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(d.PlainText(), "x");
}

TEST(RtfMalformed, HugeNumbersAreClamped) {
  const char* rtf =
      "{\\rtf1{\\colortbl;\\red99999999999999\\green-5\\blue3;}"
      "\\paperw-99999999999999999\\margl99999999999\\pard\\li999999999\\fi-999999999"
      "\\sl99999999999999999999\\fs999999999\\f99999999999\\cf4000000000\\tx-2147483648 "
      "\\u99999999999999 x\\uc999999999 y\\bin99999999999999}";
  TRichDocument d;
  TRtfReadResult r = TRtfReader::Read(rtf, d);
  (void)r;
  EXPECT_EQ(d.Par(0).fmt.indentLeft, 32767);
  EXPECT_EQ(d.Par(0).fmt.indentFirst, -32768);
  EXPECT_GE(d.Header().pageWidth, 144);
  EXPECT_EQ(d.NrToColor(1), 0xFF0003u);
  // Whatever was read writes and reads again.
  std::string out = TRtfWriter::Write(d);
  TRichDocument back;
  EXPECT_TRUE(TRtfReader::Read(out, back).ok);
}

TEST(RtfMalformed, PictureSizeIsBounded) {
  TRtfLimits lim;
  lim.maxPictureBytes = 1000;
  std::string rtf = "{\\rtf1 a{\\pict\\pngblip " + std::string(5000, 'a') + "}b{\\pict\\pngblip\\bin2000 " +
                    std::string(2000, '{') + "}c}";
  TRichDocument d;
  TRtfReadResult r = TRtfReader::Read(rtf, d, lim);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Chybná data RTF: obrázek je příliš velký.");
  EXPECT_EQ(d.PlainText(), "abc");
  EXPECT_EQ(d.ObjectCount(), 0u);
}

TEST(RtfMalformed, TableColumnsAndRowsAreBounded) {
  std::string rtf = "{\\rtf1\\trowd";
  for (int i = 1; i <= 500; ++i) rtf += "\\cellx" + std::to_string(i * 10);
  for (int i = 0; i < 200; ++i) rtf += "\\pard\\intbl c\\cell";
  rtf += "\\row\\pard after}";
  TRichDocument d;
  TRtfReadResult r = TRtfReader::Read(rtf, d);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Chybná data RTF: tabulka je příliš velká.");
  ASSERT_GE(d.ParCount(), 2u);
  int32_t t = d.Par(0).cell.table;
  EXPECT_EQ(d.GetTableColCount(t), 63);
  EXPECT_EQ(d.LastPar().Text(), "after");

  TRtfLimits lim;
  lim.maxTableRows = 10;
  std::string rows = "{\\rtf1";
  for (int i = 0; i < 25; ++i) rows += "\\trowd\\cellx1000\\pard\\intbl x\\cell\\row";
  rows += "}";
  TRichDocument e;
  TRtfReader::Read(rows, e, lim);
  for (size_t i = 0; i < e.ParCount(); ++i) {
    if (e.Par(i).InTable()) {
      EXPECT_LT(e.Par(i).cell.row, 10);
    }
  }
}

TEST(RtfMalformed, StrayBracesAndBadEscapes) {
  const char* cases[] = {
      "{\\rtf1 a}}}}b",
      "{\\rtf1 \\'zz\\'4",
      "{\\rtf1 \\",
      "{\\rtf1 {\\*}{\\*\\}x}",
      "{\\rtf1 {\\field{\\*\\fldinst MERGEFIELD \\vsmfstart x}{\\fldrslt}}{\\field{\\fldrslt {\\field}}",
      "{\\rtf1 {\\header {\\header x}{\\footer y}",
      "{\\rtf1 \\cell\\cell\\row\\row\\intbl\\par\\nestcell\\nestrow\\trowd\\cellx-5\\row}",
      "{\\rtf1 {\\stylesheet{\\s99999999 ;}{;}{\\s1{\\s2 x;}}}\\s99999999 t}",
      "{\\rtf1 {\\fonttbl\\f0;\\f1 ;{\\f2 {\\f3 x;}}}\\f3 t}",
      "{\\rtf1 {\\*\\vsmarker\\vsmtype0 \\par}{\\*\\vspict\\vsfmt99 00}}",
  };
  for (const char* c : cases) {
    TRichDocument d;
    TRtfReader::Read(c, d);
    // Still a sound document that writes and reads again.
    std::string out = TRtfWriter::Write(d);
    TRichDocument back;
    TRtfReadResult r = TRtfReader::Read(out, back);
    EXPECT_TRUE(r.ok) << c << " -> " << r.error;
    EXPECT_EQ(TRtfWriter::Write(back), out) << c;
  }
}

// Blanks between a group's brace and the field or destination kept whole
// are text; they are read once, not kept inside the group as well (where
// each write and read added them again).
TEST(RtfMalformed, BlanksBeforeAKeptGroupAreReadOnce) {
  const char* cases[] = {
      "{\\rtf1\\ansi A{ \\field{\\*\\fldinst HYPERLINK \"http://x/\"}{\\fldrslt odkaz}}}",
      "{\\rtf1\\ansi A{\r\n \\field{\\*\\fldinst REF x}{\\fldrslt y}}}",
      "{\\rtf1\\ansi A{ \\*\\bkmkstart kotva}B{ \\*\\bkmkend kotva}}",
  };
  for (const char* c : cases) {
    TRichDocument d;
    TRtfReader::Read(c, d);
    const std::string once = TRtfWriter::Write(d);
    std::string again = once;
    for (int round = 0; round < 3; ++round) {
      TRichDocument back;
      TRtfReader::Read(again, back);
      again = TRtfWriter::Write(back);
    }
    EXPECT_EQ(again, once) << c;
    EXPECT_EQ(once.find("A  "), std::string::npos) << once;
  }
}

// A field of another program that is damaged (control bytes inside, words
// or text before its instruction other than the field's own flags) is read
// as its result text, not kept as it stands: kept, what stood there changed
// how the text read back, and a second write differed.
TEST(RtfMalformed, ADamagedKeptFieldIsReadAsText) {
  const std::string head = "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 A;}{\\f1 B;}}x";
  const std::string tail = "{\\*\\fldinst SEQ}{\\fldrslt {\\f0 12}}}}";
  const std::string cases[] = {
      head + "{\\field\\f" + std::string("\x01\0\x02", 3) + " k" + tail,
      head + "{\\field\\f\x82ldlock" + tail,
      head + "{\\field text " + tail,
  };
  for (const std::string& in : cases) {
    TRichDocument d;
    TRtfReader::Read(in, d);
    const std::string out = TRtfWriter::Write(d);
    EXPECT_EQ(out.find("SEQ"), std::string::npos) << out;
    EXPECT_NE(d.PlainText().find("12"), std::string::npos) << out;
    TRichDocument back;
    TRtfReader::Read(out, back);
    EXPECT_EQ(TRtfWriter::Write(back), out);
  }
  // The field's own flags keep it.
  TRichDocument kept;
  TRtfReader::Read(head + "{\\field\\fldlock " + tail, kept);
  EXPECT_NE(TRtfWriter::Write(kept).find("{\\field\\fldlock {\\*\\fldinst SEQ}"), std::string::npos)
      << TRtfWriter::Write(kept);
}

// The same after the instruction: between the instruction's group and the
// result only blanks stand in a field. A control word, a group or text
// there was kept with the field's start, and applied to the result when
// the document was read again: "abc", plain when first read, came back
// bold, and the second write differed from the first.
TEST(RtfMalformed, AFieldWithAnythingBetweenItsInstructionAndResultIsReadAsText) {
  const std::string head = "{\\rtf1\\ansi x{\\field{\\*\\fldinst REF kotva}";
  const std::string tail = "{\\fldrslt \\plain abc}} def}";
  const std::string cases[] = {
      head + "\\b " + tail,
      head + "{\\footerf\\pard foot}{\\stylesheet{\\s1\\b Nadpis;}}\\b\\par " + tail,
      head + "stray " + tail,
  };
  for (const std::string& in : cases) {
    TRichDocument d;
    TRtfReader::Read(in, d);
    const std::string out = TRtfWriter::Write(d);
    EXPECT_EQ(out.find("REF kotva"), std::string::npos) << out;
    EXPECT_EQ(out.find("\\b"), std::string::npos) << out;
    EXPECT_NE(out.find("abc def"), std::string::npos) << out;
    TRichDocument back;
    TRtfReader::Read(out, back);
    EXPECT_EQ(TRtfWriter::Write(back), out) << in;
  }
  // Blanks there keep the field as it stands.
  TRichDocument kept;
  TRtfReader::Read(head + " \r\n" + tail, kept);
  EXPECT_NE(TRtfWriter::Write(kept).find("{\\field{\\*\\fldinst REF kotva} \r\n{\\fldrslt"), std::string::npos)
      << TRtfWriter::Write(kept);
}

// Inputs that once broke the reader or the write-read-write stability.
TEST(RtfMalformed, RegressionInputsStayStable) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(VESTORA_TEST_DATA_DIR) / "richedit" / "fuzz";
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    TRichDocument d;
    TRtfReader::Read(ss.str(), d);
    std::string out = TRtfWriter::Write(d);
    TRichDocument back;
    TRtfReadResult r = TRtfReader::Read(out, back);
    EXPECT_TRUE(r.ok) << e.path();
    EXPECT_EQ(r.consumed, out.size()) << e.path();
    EXPECT_EQ(TRtfWriter::Write(back), out) << e.path();
    ++n;
  }
  EXPECT_GT(n, 0);
}
