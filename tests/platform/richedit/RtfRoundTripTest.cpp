/*
 * Checks that documents written as RTF and read back keep both their content and their bytes, that
 * the stored form marks its own end, and that RTF from other writers is understood. Most tests
 * build a TRichDocument in memory, pass it through TRtfWriter and TRtfReader, and compare the
 * model, the text or a second write with the first. The table of cases feeds one parameterised
 * test, where a builder fills an empty document and a shared helper does the comparing. Later
 * tests cover what that loop can't show: exact control words, hooks, the number of bytes consumed,
 * and input the writer would not produce itself.
 */
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include "support/ScopedHook.h"

using richedit::afsAutomatic;
using richedit::afsBold;
using richedit::afsHidden;
using richedit::afsIsFootnote;
using richedit::afsItalic;
using richedit::afsProtected;
using richedit::afsStrikeOut;
using richedit::afsSub;
using richedit::afsSuper;
using richedit::afsUnderline;
using richedit::atfBgColor;
using richedit::atfColor;
using richedit::atfFont;
using richedit::atfSize;
using richedit::atfStyle;
using richedit::brdBetween;
using richedit::brdBottom;
using richedit::brdDotted;
using richedit::brdDouble;
using richedit::brdLeft;
using richedit::brdOn;
using richedit::brdRight;
using richedit::brdTop;
using richedit::cvaBottom;
using richedit::cvaCenter;
using richedit::DocumentToPlainText;
using richedit::GetFieldTextHook;
using richedit::hfAllPages;
using richedit::hfEvenPages;
using richedit::hfFirstPage;
using richedit::hfOddPages;
using richedit::MakePicture;
using richedit::paCenter;
using richedit::paJustify;
using richedit::paprKeep;
using richedit::paprKeepN;
using richedit::paprMultSpacing;
using richedit::paprNewPage;
using richedit::paRight;
using richedit::PlainTextToDocument;
using richedit::SetFieldTextHook;
using richedit::TAttr;
using richedit::TBorder;
using richedit::TFieldContext;
using richedit::tkCenter;
using richedit::tkDecimal;
using richedit::tkRight;
using richedit::TObjectKind;
using richedit::TParagraph;
using richedit::TParFormat;
using richedit::TPictureFormat;
using richedit::TRichDocument;
using richedit::TRichObject;
using richedit::TRtfReader;
using richedit::TRtfReadResult;
using richedit::TRtfWriteOptions;
using richedit::TRtfWriter;
using richedit::TShading;
using richedit::TStyleDef;

namespace {

// Sets only the size; the other attributes keep the defaults of TAttr. The default of 20 goes out
// as \fs20, which later tests look for literally, so changing it breaks their expected strings.
TAttr PlainAttr(uint16_t size = 20) {
  TAttr a;
  a.size = size;
  return a;
}

// Opened in binary mode so that line ends and NUL bytes arrive unchanged on every platform. A file
// that can't be opened gives an empty string and no error, so a caller that needs the data has to
// check for that.
std::string ReadRoundTripFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string Png() { return ReadRoundTripFile(std::string(VESTORA_TEST_DATA_DIR) + "/richedit/picture.png"); }

// A JPEG header with a frame of 40 x 30 pixels, enough for the model.
std::string Jpeg() {
  // The explicit length of 21 is needed because the literal holds NUL bytes, at which the plain
  // constructor would stop. In the frame segment the height comes first: 00 1E is 30, then 00 28
  // is 40 for the width.
  std::string j("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x0B\x08\x00\x1E\x00\x28\x01\x01\x11\x00", 21);
  // Filler in place of image data, closed by the end-of-image marker FF D9. Nothing here can be
  // decoded as a picture, so these bytes serve only tests that carry them along.
  j += std::string(64, '\x55');
  j += "\xFF\xD9";
  return j;
}

// Writes, reads back and writes again: the model and the bytes must hold.
void ExpectRoundTrip(const TRichDocument& d) {
  std::string rtf = TRtfWriter::Write(d);
  TRichDocument back;
  TRtfReadResult r = TRtfReader::Read(rtf, back);
  EXPECT_TRUE(r.ok) << r.error;
  // The reader has to stop exactly behind the last brace, so a byte left over counts as a failure
  // even when the model is right.
  EXPECT_EQ(r.consumed, rtf.size());
  // Comparing the bytes alone is not enough: a property the writer leaves out would be absent from
  // both writes and they would still agree. The model comparison catches that loss.
  EXPECT_TRUE(back == d) << rtf;
  EXPECT_EQ(TRtfWriter::Write(back), rtf);
}

// The name becomes the last part of the test's name, so it has to be unique in the table and made
// of letters, digits and underscores.
struct RoundTripCase {
  const char* name;
  std::function<void(TRichDocument&)> build;
};

// Each builder starts from an empty document. Positions in the builders are absolute and count
// what was inserted before, so reordering the calls of a case moves its content.
const RoundTripCase kCases[] = {
    {"escapes_and_czech",
     [](TRichDocument& d) {
       d.InsertText(0, "Příliš žluťoučký kůň {úpěl} \\ ďábelské ódy\tTab\nLF „quote” €", PlainAttr());
     }},
    {"character_attributes",
     [](TRichDocument& d) {
       d.InsertText(0, "bold italic under strike super sub hidden colour", PlainAttr());
       // The spans are half-open ranges over the words above: 18 to 24 is "strike", and the blank
       // at 24 stays plain. The last one, 0 to 11, overlaps the first two, so bold and italic
       // characters carry further bits as well.
       struct {
         uint32_t a, b, bits;
       } spans[] = {{0, 4, afsBold}, {5, 11, afsItalic}, {12, 17, afsUnderline},
                    {18, 24, afsStrikeOut}, {25, 30, afsSuper}, {31, 34, afsSub},
                    {35, 41, afsHidden}, {0, 11, afsAutomatic | afsProtected}};
       for (auto& s : spans) {
         TAttr a;
         a.style = s.bits;
         d.SetAttr(s.a, s.b, a, atfStyle, s.bits);
       }
       TAttr c = PlainAttr(28);
       // Fonts and colours are held in the attribute as numbers of the document's tables, so both
       // are looked up in this document first. The mask in SetAttr must name each changed field;
       // the style is left out of it on purpose of keeping this span to font, colours and size.
       c.font = static_cast<uint16_t>(d.GetFontNr("Times New Roman", 238, 1));
       c.color = static_cast<uint16_t>(d.ColorToNr(0xAA5500, true));
       c.bgColor = 17;
       d.SetAttr(42, 48, c, atfFont | atfColor | atfBgColor | atfSize);
     }},
    {"paragraph_format",
     [](TRichDocument& d) {
       // The closing \r leaves an empty fourth paragraph, so the three formatted ones are each
       // ended by a paragraph mark and the last keeps its defaults.
       d.InsertText(0, "a\rb\rc\r", PlainAttr());
       TParFormat& f = d.ParMutable(0).fmt;
       // A negative first indent makes a hanging one: RTF counts it from the left indent, so the
       // first line starts at 567 - 283 = 284.
       f.indentFirst = -283;
       f.indentLeft = 567;
       f.indentRight = 100;
       f.spaceBefore = 120;
       f.spaceAfter = 240;
       // With the multiple flag set, RTF counts 240 as a single line, so 360 means one and a half.
       // The next paragraph uses -300 without the flag, where the minus sign means an exact
       // height; the sign must survive the trip.
       f.lineSpacing = 360;
       f.Set(paprMultSpacing | paprKeep | paprKeepN, true);
       f.align = paJustify;
       f.parID = 123456;
       TParFormat& g = d.ParMutable(1).fmt;
       g.lineSpacing = -300;
       g.align = paRight;
       g.Set(paprNewPage, true);
       g.color = 5;
       g.shading = TShading{3, 25};
       // The tabs are set in falling order, 3000 before 1000, so the case also covers how the
       // order of the calls shows in the model that is compared after reading.
       d.SetParTab(1, 3000, tkRight);
       d.SetParTab(1, 1000, tkCenter);
       d.SetParTab(2, 4000, tkDecimal);
       d.ParMutable(2).fmt.align = paCenter;
     }},
    {"borders",
     [](TRichDocument& d) {
       d.InsertText(0, "boxed\rtop and between\r", PlainAttr());
       TBorder& b = d.ParMutable(0).fmt.border;
       // The switch, the sides and the kind of line share one flag word. This border also sets its
       // colours and spacing, while the second one leaves them at their defaults, so both explicit
       // and default values make the trip.
       b.flags = brdOn | brdTop | brdBottom | brdLeft | brdRight | brdDouble;
       b.width = 30;
       b.colors = {6, 6, 2, 2};
       b.spacing = 4;
       TBorder& c = d.ParMutable(1).fmt.border;
       c.flags = brdOn | brdTop | brdBetween | brdDotted;
       c.width = 15;
     }},
    {"styles",
     [](TRichDocument& d) {
       // Asking for a name the empty document doesn't have yet adds the style, which is why
       // Style(h) can be dereferenced right below.
       int n = d.GetStyleNrForName("Normální");
       int h = d.GetStyleNrForName("Nadpis 1");
       // Works on a copy and hands it back through SetStyle, so the definition is replaced in one
       // step once it is complete.
       TStyleDef hs = *d.Style(h);
       hs.basedOn = n;
       hs.next = n;
       hs.attr.style = afsBold;
       hs.attr.size = 32;
       hs.par.spaceAfter = 120;
       hs.par.Set(paprKeepN, true);
       d.SetStyle(h, hs);
       d.InsertText(0, "Nadpis\rText", PlainAttr());
       // Only the style number is set. The characters keep size 20 without bold although the
       // heading style says 32 and bold, so reading must not let the style override what the text
       // itself carries.
       d.ParMutable(0).fmt.style = static_cast<uint16_t>(h);
       d.ParMutable(1).fmt.style = static_cast<uint16_t>(n);
     }},
    {"tables",
     [](TRichDocument& d) {
       d.InsertText(0, "Před", PlainAttr());
       int32_t t = d.AddTable(d.ParCount() - 1, 3, 2, 1800);
       for (size_t i = 0; i < d.ParCount(); ++i) {
         TParagraph& p = d.ParMutable(i);
         if (!p.InTable()) continue;
         // The row's properties are stored with every paragraph of the row, so they are set on all
         // table paragraphs alike; paragraphs outside the table are skipped above.
         p.cell.rowDef.left = 50;
         p.cell.rowDef.align = paCenter;
         p.cell.rowDef.keep = true;
         if (p.cell.col == 1) {
           p.cell.def.valign = cvaCenter;
           p.cell.def.bgColor = 16;
           p.cell.def.border.flags = brdOn | brdTop | brdBottom;
           p.cell.def.border.width = 10;
         }
         if (p.cell.col == 2) p.cell.def.valign = cvaBottom;
       }
       // The start of each cell is looked up anew in every step, because each insert of four
       // characters moves the cells behind it.
       for (int r = 0; r < 2; ++r)
         for (int c = 0; c < 3; ++c)
           d.InsertText(d.ParStart(static_cast<size_t>(d.FindCellPar(t, r, c))),
                        "r" + std::to_string(r) + "c" + std::to_string(c), PlainAttr());
       // A cell of two paragraphs.
       int p = d.FindCellPar(t, 1, 1);
       // Splits "r1c1" after two characters, into "r1" and "c1", both in the same cell.
       d.InsertText(d.ParStart(static_cast<size_t>(p)) + 2, "\r", PlainAttr());
       d.InsertText(d.CharCount() - 1, "Za", PlainAttr());
     }},
    {"pictures",
     [](TRichDocument& d) {
       // A picture takes one position, so each insert shifts what follows. With P, J, G and B for
       // the four pictures, the text grows from "ab" to aPb, JaPb, JaPGb and finally JaPGBb.
       d.InsertText(0, "ab", PlainAttr());
       TRichObject png = MakePicture(Png());
       png.tag = 999;
       png.name = "Fotka domu č. 1";
       d.InsertPicture(1, png, PlainAttr());
       TRichObject jpg = MakePicture(Jpeg());
       // Changes the width alone, so the size that comes back has to be the one stored in the
       // object and not one worked out again from the pixels.
       jpg.widthTw = 1200;
       d.InsertPicture(0, jpg, PlainAttr());
       // The length of 10 keeps the NUL bytes of the header, which gives 5 x 3 pixels with the low
       // byte first.
       TRichObject gif = MakePicture(std::string("GIF89a\x05\x00\x03\x00", 10) + "rest", "gif");
       d.InsertPicture(3, gif, PlainAttr());
       // The smallest bitmap with real sizes: 14 bytes of file header and 40 of info header make
       // 54, where the pixels start. A row of 2 pixels at 24 bits is 6 bytes, padded to 8, so two
       // rows take 16 and the whole file 70.
       std::string bmp(54, '\0');
       bmp[0] = 'B';
       bmp[1] = 'M';
       bmp[2] = 54 + 16;
       bmp[10] = 54;
       bmp[14] = 40;
       bmp[18] = 2;
       bmp[22] = 2;
       bmp[28] = 24;
       bmp += std::string(16, '\x7F');
       d.InsertPicture(4, MakePicture(bmp), PlainAttr());
     }},
    {"fields_and_markers",
     [](TRichDocument& d) {
       d.InsertText(0, "Strana  z . Posudek: \r", PlainAttr());
       // A field takes one position. PAGE at 7 lands between the two blanks, and NUMPAGES goes to
       // 11 instead of 10 to stand before the full stop, because the first field has already moved
       // the text by one.
       d.InsertTextField(7, "PAGE", PlainAttr());
       d.InsertTextField(11, "NUMPAGES", PlainAttr());
       d.InsertTextField(d.ParStart(0) + 22, "POSUDEK", PlainAttr());
       TAttr hidden = PlainAttr();
       hidden.style = afsHidden;
       uint32_t f = d.InputField(d.ParStart(1), '[', "cena]", "cena", PlainAttr());
       (void)f;
       // Hides just the first position of the paragraph, so hidden and visible characters meet
       // inside the input field.
       d.SetAttr(d.ParStart(1), d.ParStart(1) + 1, hidden, atfStyle, afsHidden);
       // Comes last because an insert at position 0 shifts everything counted above. Its text is
       // all punctuation, and its size of 30 sets it apart from the text that follows.
       d.InsertMarker(0, '@', "!\"#$%", PlainAttr(30));
     }},
    {"headers_and_footers",
     [](TRichDocument& d) {
       d.InsertText(0, "Tělo", PlainAttr());
       TRichDocument h;
       h.InsertText(0, "Záhlaví\r", PlainAttr(16));
       // Position 8 is behind the seven letters and the paragraph end, so the field stands in the
       // header's second paragraph.
       h.InsertTextField(8, "PAGE", PlainAttr(16));
       d.SetPageHeader(hfAllPages, &h);
       TRichDocument f;
       f.InsertText(0, "První strana", PlainAttr());
       // The same two small documents serve two slots each, with different content in neighbouring
       // slots, so a mix-up of pages or of header and footer shows in the comparison.
       d.SetPageHeader(hfFirstPage, &f);
       d.SetPageFooter(hfOddPages, &f);
       d.SetPageFooter(hfEvenPages, &h);
       d.Header().landscape = true;
       d.Header().pageWidth = 16838;
       d.Header().pageHeight = 11906;
       d.Header().marginLeft = 567;
       d.Header().headerDistance = 400;
     }},
    {"line_feeds_and_empty_paragraphs",
     [](TRichDocument& d) { d.InsertText(0, "\r\ra\nb\r\r", PlainAttr()); }},
};

// Carries no state of its own; it only gives the test its parameter type.
class RtfRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

}  // namespace

TEST_P(RtfRoundTrip, WriteReadWriteIsStable) {
  TRichDocument d;
  GetParam().build(d);
  ExpectRoundTrip(d);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfWriter, ShapeOfTheDocument) {
  TRichDocument d;
  // Added before any other style, so it gets number 0, which the two \s0 checks below rely on.
  d.GetStyleNrForName("Normal");
  d.InsertText(0, "x", PlainAttr());
  std::string rtf = TRtfWriter::Write(d);
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1250", 0), 0u);
  EXPECT_EQ(rtf.substr(rtf.size() - 3), "\r\n}");
  // The shapes the report engine's style renumbering reads.
  EXPECT_NE(rtf.find("{\\stylesheet{\\s0"), std::string::npos);
  EXPECT_NE(rtf.find("\\pard\\plain \\s0"), std::string::npos);
}

TEST(RtfWriter, LineFeedsAsParagraphEnds) {
  TRichDocument d;
  d.InsertText(0, "a\nb", PlainAttr());
  TRtfWriteOptions o;
  o.lineBreaksAsParagraphs = true;
  TRichDocument back;
  // The first write would otherwise keep the LF inside one paragraph; with the option it reads
  // back as a real paragraph end, which plain text shows as \r\n.
  TRtfReader::Read(TRtfWriter::Write(d, o), back);
  EXPECT_EQ(back.ParCount(), 2u);
  EXPECT_EQ(back.PlainText(), "a\r\nb");
}

TEST(RtfWriter, PictureConverterIsUsedForGif) {
  TRichDocument d;
  d.InsertPicture(0, MakePicture(std::string("GIF89a\x01\x00\x01\x00", 10), "gif"), PlainAttr());
  TRtfWriteOptions o;
  o.convertToPng = [](const TRichObject& ob) {
    // This check runs only if the writer calls the converter. That it did is shown by \pngblip
    // below, since the document itself holds just a GIF.
    EXPECT_EQ(ob.format, TPictureFormat::Gif);
    return Png();
  };
  std::string rtf = TRtfWriter::Write(d, o);
  EXPECT_NE(rtf.find("\\pngblip"), std::string::npos);
  TRichDocument back;
  TRtfReader::Read(rtf, back);
  const TRichObject* ob = back.Object(back.Par(0).AttrAt(0).object);
  ASSERT_NE(ob, nullptr);
  EXPECT_EQ(ob->format, TPictureFormat::Png);
}

TEST(RtfWriter, FieldHookGivesTheResultText) {
  vestora_test::ScopedHook fields(GetFieldTextHook, SetFieldTextHook, [](const std::string& name, const TFieldContext&) {
    return name == "VYHOTOVENI" ? std::string("15. 3. 2024") : std::string("?");
  });
  TRichDocument d;
  d.InsertTextField(0, "VYHOTOVENI", PlainAttr());
  std::string rtf = TRtfWriter::Write(d);
  // Restored before the last check because the field's text is asked for when it is needed and not
  // stored: the RTF already holds the date, while the same document now gives the field's name.
  fields.Restore();
  EXPECT_NE(rtf.find("{\\fldrslt 15. 3. 2024}"), std::string::npos);
  EXPECT_EQ(d.PlainText(), "VYHOTOVENI");   // without a hook the name
}

// ---------------------------------------------------------------------------
// Stored form
// ---------------------------------------------------------------------------

TEST(RtfStoredForm, EmptyTextIsASingleNul) {
  TRichDocument d;
  EXPECT_EQ(TRtfWriter::WriteStored(d), std::string(1, '\0'));
  TRichDocument back;
  // The old text proves that reading the empty form clears the target. Just the NUL is consumed,
  // so "next" stays for whoever reads the stream further.
  back.InsertText(0, "old", PlainAttr());
  TRtfReadResult r = TRtfReader::ReadStored(std::string(1, '\0') + "next", back);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.consumed, 1u);
  EXPECT_TRUE(back.IsEmpty());
  EXPECT_EQ(TRtfWriter::WriteStored(back), std::string(1, '\0'));
}

TEST(RtfStoredForm, EmptyTextWithAHeaderIsRtf) {
  TRichDocument d;
  TRichDocument h;
  h.InsertText(0, "hlavička", PlainAttr());
  d.SetPageHeader(hfAllPages, &h);
  // The body is empty here too, but the single NUL would lose the header, so the full RTF form has
  // to be chosen.
  std::string s = TRtfWriter::WriteStored(d);
  EXPECT_EQ(s.rfind("{\\rtf", 0), 0u);
  TRichDocument back;
  TRtfReader::ReadStored(s, back);
  ASSERT_NE(back.PageHeader(hfAllPages), nullptr);
  EXPECT_EQ(TRtfWriter::WriteStored(back), s);
}

TEST(RtfStoredForm, ReadingStopsAfterTheOutermostBrace) {
  TRichDocument d;
  d.InsertText(0, "text } with { braces", PlainAttr());
  std::string s = TRtfWriter::WriteStored(d);
  // Blanks and control characters before the opening brace are skipped, yet they count in
  // r.consumed, which is an offset into the whole stream. The braces in the text are escaped when
  // written and must not be taken for the end of the outermost group.
  std::string stream = " \r\n\t\b" + s + "FOLLOWING DATA";
  TRichDocument back;
  TRtfReadResult r = TRtfReader::ReadStored(stream, back);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(stream.substr(r.consumed), "FOLLOWING DATA");
  EXPECT_EQ(back.PlainText(), "text } with { braces");
  EXPECT_EQ(TRtfWriter::WriteStored(back), s);
}

TEST(RtfStoredForm, PlainTextFormUpToTheNul) {
  TRichDocument back;
  // The NUL is appended as a character, since inside the literal it would end the string. It
  // closes the text form and is consumed with it, hence the + 1 below.
  std::string stream = std::string("řádek 1\r\nřádek 2") + '\0' + "rest";
  TRtfReadResult r = TRtfReader::ReadStored(stream, back);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.consumed, stream.find('\0') + 1);
  EXPECT_EQ(back.ParCount(), 2u);
  EXPECT_EQ(back.PlainText(), "řádek 1\r\nřádek 2");
}

// ---------------------------------------------------------------------------
// RTF from other writers
// ---------------------------------------------------------------------------

TEST(RtfReaderForeign, UnknownDestinationsAndWordHabits) {
  const char* rtf =
      "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238{\\*\\panose 0}Times;}"
      "{\\f1\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\*\\generator Some writer}{\\info{\\title Titulek}{\\author Já}}"
      "{\\*\\wpxyz {nested {deeper}} data}{\\*\\listtable{\\list}}"
      "\\pard\\plain\\f1\\fs20 Dobr\\'fd {\\b den}\\par"
      "\\pard {\\cf1 \\u269?ervená} {\\*\\bkmkstart x}text{\\*\\bkmkend x}"
      "{\\footnote pozn\\'e1mka}\\par}";
  TRichDocument d;
  TRtfReadResult r = TRtfReader::Read(rtf, d);
  EXPECT_TRUE(r.ok) << r.error;
  ASSERT_EQ(d.ParCount(), 2u);   // the last \par ends the last paragraph
  EXPECT_EQ(d.Par(0).Text(), "Dobrý den");
  // Bookmarks and the footnote are kept as read, outside the text.
  EXPECT_EQ(d.PlainText(), "Dobrý den\r\nčervená text");
  EXPECT_EQ(d.FontName(d.Par(0).AttrAt(0).font), "Arial");
  // Position 6 is the "d" of "den": five letters and a blank come before it, with the escaped \'fd
  // counting as one character.
  EXPECT_TRUE(d.Par(0).AttrAt(6).Has(afsBold));
  EXPECT_EQ(d.NrToColor(d.Par(1).AttrAt(0).color), 0xFF0000u);
}

TEST(RtfReaderForeign, UnicodeAndCodePages) {
  struct Case {
    const char* rtf;
    const char* text;
  } cases[] = {
      {"{\\rtf1\\ansi\\ansicpg1250 \\'e8\\'ed\\'f8}", "číř"},
      {"{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", "café €"},
      {"{\\rtf1\\ansi\\uc1 \\u382?lu\\u357?ou\\u269?k\\u253?}", "žluťoučký"},
      {"{\\rtf1\\ansi\\uc2 \\u8364\\'80\\'80 x}", "€ x"},
      {"{\\rtf1\\ansi \\u20013?}", "?"},   // not in the code page: the fallback
      {"{\\rtf1\\ansi a\\~b\\-c\\_d\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}",
       "a\xA0" "bc-d\x97\x96\x91\x92\x93\x94\x95"},
  };
  for (const auto& c : cases) {
    TRichDocument d;
    TRtfReader::Read(c.rtf, d);
    EXPECT_EQ(d.PlainText(), c.text) << c.rtf;
  }
}

TEST(RtfReaderForeign, WordPictureGroupsAndBinaryData) {
  std::string png = Png();
  std::string hex;
  // The bytes must be unsigned: a PNG starts with 0x89, which as a signed char would give a
  // negative index into the digits.
  for (unsigned char ch : png) {
    static const char* hx = "0123456789ABCDEF";
    hex += hx[ch >> 4];
    hex += hx[ch & 15];
  }
  // The first picture comes twice, as \shppict and as the \nonshppict copy for older readers, and
  // must be taken once. The second follows \bin as raw bytes, so its length has to be trusted over
  // any braces inside the data.
  std::string rtf = "{\\rtf1\\ansi x{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn a}{\\sv b}}}\\pngblip\\picw16\\pich8"
                    "\\picwgoal240\\pichgoal120\\picscalex50\\picscaley200 " + hex +
                    "}}{\\nonshppict{\\pict\\wmetafile8 0102}}y{\\pict\\pngblip\\bin" +
                    std::to_string(png.size()) + " " + png + "}z}";
  TRichDocument d;
  TRtfReadResult r = TRtfReader::Read(rtf, d);
  EXPECT_TRUE(r.ok) << r.error;
  ASSERT_EQ(d.Par(0).Length(), 5u);   // x, picture, y, picture, z
  const TRichObject* a = d.Object(d.Par(0).AttrAt(1).object);
  const TRichObject* b = d.Object(d.Par(0).AttrAt(3).object);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a->data, png);
  EXPECT_EQ(*b->data, png);
  // The goal size times the scale in percent: 240 at 50 % is 120, and 120 at 200 % is 240.
  EXPECT_EQ(a->widthTw, 120);
  EXPECT_EQ(a->heightTw, 240);
}

TEST(RtfReaderInsert, LoadAtAPositionKeepsTheText) {
  TRichDocument d;
  d.InsertText(0, "AB", PlainAttr());
  TRichDocument src;
  src.InsertText(0, "x\ry", PlainAttr());
  src.ParMutable(0).fmt.parID = 7;
  uint32_t end = 0;
  TRtfReader::InsertAt(TRtfWriter::Write(src), d, 1, &end);
  EXPECT_EQ(d.PlainText(), "Ax\r\nyB");
  // A paragraph end counts as one position although plain text shows it as \r\n: A is 0, x 1, the
  // end 2, y 3 and B 4.
  EXPECT_EQ(end, 4u);   // the position of "B"
  EXPECT_EQ(d.Par(0).fmt.parID, 0u);   // the target paragraph keeps its format
}

TEST(PlainText, LoadAndSaveInCp1250) {
  TRichDocument d = PlainTextToDocument("první\r\ndruhý\ntřetí\rčtvrtý");
  // Each of the three kinds of line end counts once; were \r\n taken as two, there would be five
  // paragraphs. Saving turns them all into \r\n.
  EXPECT_EQ(d.ParCount(), 4u);
  EXPECT_EQ(DocumentToPlainText(d), "první\r\ndruhý\r\ntřetí\r\nčtvrtý");
  TAttr h = PlainAttr();
  h.style = afsHidden;
  d.SetAttr(0, 2, h, atfStyle, afsHidden);
  // With false, hidden characters are left out: positions 0 and 1 are hidden, so "první" starts at
  // its third letter.
  EXPECT_EQ(DocumentToPlainText(d, false).substr(0, 3), "vní");
}

// Paragraph tags use all 32 bits; the high ones go out as negative RTF
// parameters and come back unchanged, also from the older unsigned form.
TEST(RtfWriter, ParagraphTagKeepsAllBits) {
  for (uint32_t tag : {1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF9u, 0xFFFFFFFFu}) {
    TRichDocument d;
    d.InsertText(0, "x", PlainAttr());
    d.ParMutable(0).fmt.parID = tag;
    std::string rtf = TRtfWriter::Write(d);
    // The tag is written as a signed number: 0xFFFFFFF9 goes out as -7 and 0x80000000 as
    // -2147483648.
    EXPECT_NE(rtf.find("\\vsparid" + std::to_string(static_cast<int32_t>(tag))), std::string::npos) << tag;
    TRichDocument back;
    TRtfReadResult r = TRtfReader::Read(rtf, back);
    ASSERT_TRUE(r.ok) << tag;
    EXPECT_EQ(r.consumed, rtf.size()) << tag;
    EXPECT_EQ(back.Par(0).fmt.parID, tag);
    EXPECT_EQ(TRtfWriter::Write(back), rtf) << tag;

    TRichDocument old;
    // The unsigned form can exceed the signed range, as 4294967289 does for 0xFFFFFFF9. It has to
    // come back as the same 32 bits and must not be cut to the largest signed value.
    TRtfReader::Read("{\\rtf1 \\pard\\vsparid" + std::to_string(tag) + " x\\par}", old);
    EXPECT_EQ(old.Par(0).fmt.parID, tag);
  }
}

// Characters whose attributes differ only in what the file does not carry
// (both sub- and superscript, a marker bit) are one run: read back they are
// one, so written in two groups the second write would differ from the first.
TEST(RtfWriter, RunsDifferingOnlyInWhatIsNotWrittenAreOne) {
  struct Case {
    const char* name;
    std::function<void(TAttr&)> change;
  } cases[] = {
      {"marker bit", [](TAttr& a) { a.style |= afsIsFootnote; }},
      {"sub under super", [](TAttr& a) { a.style |= afsSub; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRichDocument d;
    TAttr first = PlainAttr();
    first.style |= afsSuper;
    TAttr second = first;
    c.change(second);
    d.InsertText(0, "ab", first);
    d.InsertText(2, "cd", second);
    const std::string rtf = TRtfWriter::Write(d);
    // The closing brace right after "abcd" is part of the check, so two groups with the same
    // attributes would not match.
    EXPECT_NE(rtf.find("{\\fs20\\super abcd}"), std::string::npos) << rtf;
    TRichDocument back;
    TRtfReader::Read(rtf, back);
    EXPECT_EQ(TRtfWriter::Write(back), rtf);
  }
}

// The end of a merge field whose start is gone writes nothing; the runs on
// either side of it, alike in what is written, are one run, as they read
// back. Before, they were written as two groups and the second write
// differed from the first.
TEST(RtfWriter, AMergeFieldEndWithoutItsStartDoesNotCutARun) {
  struct Case {
    const char* name;
    bool hidden;
    const char* expected;  // the run as written
  } cases[] = {
      {"hidden", true, "{\\fs20\\v ker1NP}"},
      {"plain", false, "{\\fs20 ker1NP}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRichDocument d;
    TAttr a = PlainAttr();
    if (c.hidden) a.style |= afsHidden;
    d.InsertText(0, "ker1NP", a);
    TRichObject end;
    end.kind = TObjectKind::MergeFieldEnd;
    // Put between "ker1" and "NP" with the same attributes as the text, so the object alone could
    // cut the run.
    d.InsertObject(4, std::move(end), a);
    const std::string rtf = TRtfWriter::Write(d);
    EXPECT_NE(rtf.find(c.expected), std::string::npos) << rtf;
    TRichDocument back;
    ASSERT_TRUE(TRtfReader::Read(rtf, back).ok);
    EXPECT_EQ(TRtfWriter::Write(back), rtf);
  }
}

// Inputs the fuzzing found: read, written, read and written again, the bytes
// hold.
TEST(RtfWriter, FuzzRegressionsWriteTheSameBytesTwice) {
  // The files are numbered without gaps, and the upper bound has to grow when one is added.
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    const std::string in =
        ReadRoundTripFile(std::string(VESTORA_TEST_DATA_DIR) + "/richedit/fuzz/regression-" + std::to_string(n) + ".rtf");
    // Stops here because an unreadable file comes back as an empty string, and the checks below
    // would then say nothing about the input.
    ASSERT_FALSE(in.empty());
    TRichDocument doc;
    // The result is not checked, since the input may be malformed. What counts is that the
    // document read from it is written the same way twice.
    TRtfReader::Read(in, doc);
    const std::string once = TRtfWriter::Write(doc);
    TRichDocument back;
    TRtfReader::Read(once, back);
    EXPECT_EQ(TRtfWriter::Write(back), once);
  }
}
