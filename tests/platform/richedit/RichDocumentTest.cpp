/*
 * Exercises the document model through its public calls: text, attributes, tables, fields and
 * objects go in through editing methods, and positions, runs, plain text and table entries are
 * read back. Ranges are given as positions counted across all paragraphs, one for each character
 * and one for each paragraph break, with the end excluded. The copying tests use a source and a
 * target whose tables are numbered differently, so a number carried over untranslated would show.
 * A TCopyState passed to AppendRange is changed by the call and can link one call to the next.
 */
#include "platform/richedit/RichDocument.h"

#include <gtest/gtest.h>

using richedit::afsBold;
using richedit::afsHidden;
using richedit::afsIsObject;
using richedit::atfSize;
using richedit::atfStyle;
using richedit::hfAllPages;
using richedit::kFixedTextColor;
using richedit::kMaxTabs;
using richedit::kPendingObjectRef;
using richedit::MakePicture;
using richedit::paCenter;
using richedit::paprKeepN;
using richedit::TAttr;
using richedit::TCopyState;
using richedit::tkCenter;
using richedit::tkDecimal;
using richedit::tkLeft;
using richedit::tkRight;
using richedit::TLocation;
using richedit::TMergeContents;
using richedit::TObjectKind;
using richedit::TPictureFormat;
using richedit::TPlainTextOptions;
using richedit::TRichDocument;
using richedit::TRichObject;
using richedit::TSelection;
using richedit::TStyleDef;
using richedit::TTabStop;

namespace {

// The attributes other than the size keep their defaults, so tests that compare runs start from
// uniform text.
TAttr Plain(uint16_t size = 20) {
  TAttr a;
  a.size = size;
  return a;
}

TRichDocument Doc(std::string_view text, TAttr a = Plain()) {
  TRichDocument d;
  d.InsertText(0, text, a);
  return d;
}

}  // namespace

TEST(RichDocumentPositions, EmptyDocumentHasOnePositionForItsBreak) {
  TRichDocument d;
  EXPECT_EQ(d.ParCount(), 1u);
  EXPECT_EQ(d.CharCount(true), 1u);
  EXPECT_EQ(d.CharCount(false), 0u);
  EXPECT_EQ(d.GetLocation(0), (TLocation{0, 0}));
  EXPECT_TRUE(d.GetLocation(1).IsNull());
  EXPECT_TRUE(d.IsEmpty());
}

TEST(RichDocumentPositions, EachParagraphBreakCountsOne) {
  // The paragraphs are 2, 3, 0 and 1 characters long. The empty one still takes up position 7
  // through its break.
  TRichDocument d = Doc("ab\rcde\r\rf");
  ASSERT_EQ(d.ParCount(), 4u);
  EXPECT_EQ(d.CharCount(true), 10u);   // 2+1 + 3+1 + 0+1 + 1+1
  EXPECT_EQ(d.CharCount(false), 6u);
  struct Case {
    uint32_t pos;
    TLocation loc;
  } cases[] = {
      {0, {0, 0}}, {2, {0, 2}},   // position 2 is paragraph 0's break
      {3, {1, 0}}, {6, {1, 3}}, {7, {2, 0}}, {8, {3, 0}}, {9, {3, 1}},
  };
  // Both directions are checked, so each position and its paragraph and offset must convert into
  // each other without loss.
  for (const auto& c : cases) {
    EXPECT_EQ(d.GetLocation(c.pos), c.loc) << c.pos;
    EXPECT_EQ(d.GetPosition(c.loc), c.pos) << c.pos;
  }
  // The count itself is one past the last position and already gives a null location.
  EXPECT_TRUE(d.GetLocation(10).IsNull());
  EXPECT_EQ(d.ParStart(2), 7u);
  EXPECT_EQ(d.ParStart(3), 8u);
}

TEST(RichDocumentText, InsertAndDeleteAcrossParagraphs) {
  TRichDocument d = Doc("first\rsecond\rthird");
  // Position 3 is the "s" of "first", 5 the break and 9 the "o" of "second". With the break gone
  // the rest of both paragraphs joins to "firond".
  d.DeleteRange(3, 9);   // "st\rsec"
  // PlainText writes a break between paragraphs as CR LF and adds none after the last one.
  EXPECT_EQ(d.PlainText(), "firond\r\nthird");
  EXPECT_EQ(d.ParCount(), 2u);
  // The \r splits the paragraph at the insertion point: what stood before it keeps "X", and what
  // stood after it follows "Y".
  d.InsertText(3, "X\rY", Plain());
  EXPECT_EQ(d.PlainText(), "firX\r\nYond\r\nthird");
  // The last paragraph break cannot be deleted.
  d.DeleteRange(0, d.CharCount(true));
  EXPECT_EQ(d.ParCount(), 1u);
  EXPECT_EQ(d.CharCount(true), 1u);
}

TEST(RichDocumentText, LineFeedStaysInsideTheParagraph) {
  // A lone line feed is an ordinary character, while CR LF counts as a single break. The second
  // paragraph is therefore "c", not "\nc".
  TRichDocument d = Doc("a\nb\r\nc");
  EXPECT_EQ(d.ParCount(), 2u);
  EXPECT_EQ(d.Par(0).Text(), "a\nb");
  EXPECT_EQ(d.Par(1).Text(), "c");
}

TEST(RichDocumentText, AttributesAndRuns) {
  TRichDocument d = Doc("hello world");
  TAttr b = Plain();
  b.style = afsBold | afsHidden;
  // The attribute carries bold and hidden, but the mask names only bold, so only that style bit of
  // "world" may change.
  d.SetAttr(6, 11, b, atfStyle, afsBold);
  auto runs = d.Par(0).Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].start, 6u);
  EXPECT_EQ(runs[1].length, 5u);
  EXPECT_TRUE(runs[1].attr.Has(afsBold));
  EXPECT_FALSE(runs[1].attr.Has(afsHidden));   // outside the mask
  EXPECT_FALSE(d.GetAttr(5).Has(afsBold));
  TPlainTextOptions noHidden;
  noHidden.includeHidden = false;
  // This time the mask picks hidden, for "hello " with its blank. Plain text without hidden
  // characters then leaves only "world".
  d.SetAttr(0, 6, b, atfStyle, afsHidden);
  EXPECT_EQ(d.PlainText(noHidden), "world");
  // The search also matches inside words and in hidden text: "o" stands at 4 in the hidden "hello
  // " and at 7 in "world", which makes two changes.
  EXPECT_EQ(d.ChangeAttrOfWord("o", Plain(40), atfSize), 2);
  EXPECT_EQ(d.GetAttr(4).size, 40);
}

TEST(RichDocumentFonts, FirstFreeEntryThenEntry255) {
  TRichDocument d;
  EXPECT_EQ(d.GetFontNr("Arial"), 0);
  EXPECT_EQ(d.GetFontNr("Times New Roman"), 1);
  EXPECT_EQ(d.FindFont("Times New Roman"), 1);
  // Fills entries 2 to 254, so that 255 is the only one left for the next new name.
  for (int i = 2; i < 255; ++i) d.GetFontNr("F" + std::to_string(i));
  EXPECT_EQ(d.GetFontNr("Extra"), 255);
  // With the table full, a new name still gets a valid number, at the cost of the name that held
  // entry 255 before. "Extra" can no longer be found afterwards.
  EXPECT_EQ(d.GetFontNr("Another"), 255);   // overwrites entry 255
  EXPECT_EQ(d.FontName(255), "Another");
  EXPECT_EQ(d.FindFont("Extra"), -1);
}

TEST(RichDocumentColors, LookupAndAddByValue) {
  TRichDocument d;
  EXPECT_EQ(d.NrToColor(kFixedTextColor), 0x000000u);
  // Red is found without permission to add, so it must be among the colours a new document starts
  // with.
  int red = d.ColorToNr(0xFF0000, false);
  EXPECT_GT(red, 0);
  EXPECT_EQ(d.ColorToNr(0x123456, false), -1);
  // An unknown colour is appended when adding is allowed, so its number is the last index. The
  // same lookup without adding gave -1.
  int n = d.ColorToNr(0x123456, true);
  EXPECT_EQ(static_cast<size_t>(n), d.ColorCount() - 1);
  EXPECT_EQ(d.NrToColor(n), 0x123456u);
  EXPECT_EQ(d.NrToColor(9999), 0u);
}

TEST(RichDocumentStyles, NumbersByNameCaseInsensitive) {
  TRichDocument d;
  // Asking for an unknown name creates the style and returns its number. Passing false as the
  // second argument turns this off and gives -1 instead.
  int a = d.GetStyleNrForName("Nadpis 1");
  int b = d.GetStyleNrForName("Odstavec");
  EXPECT_NE(a, b);
  EXPECT_EQ(d.GetStyleNrForName("NADPIS 1"), a);
  EXPECT_EQ(d.GetStyleNameForNr(b), "Odstavec");
  EXPECT_EQ(d.GetStyleNrForName("Chybí", false), -1);
  EXPECT_EQ(d.GetStyleNameForNr(77), "");
}

TEST(RichDocumentTabs, ParagraphTabsThroughTheTabTable) {
  TRichDocument d = Doc("a\rb");
  // Both paragraphs ask for the same stop, position 1000 and right-aligned, and share one entry.
  // The stop at 500 adds the second, so the count is 2 and not 3.
  EXPECT_TRUE(d.SetParTab(0, 1000, tkRight));
  EXPECT_TRUE(d.SetParTab(1, 1000, tkRight));
  EXPECT_TRUE(d.SetParTab(1, 500, tkLeft));
  EXPECT_EQ(d.Header().tabCount, 2);   // one entry shared by both paragraphs
  auto t = d.ParTabs(1);
  ASSERT_EQ(t.size(), 2u);
  // The stops come back in order of position, although 500 was set after 1000.
  EXPECT_EQ(t[0], (TTabStop{500, tkLeft}));
  // The last argument removes the stop from this paragraph instead of setting it.
  d.SetParTab(1, 500, tkLeft, true);
  EXPECT_EQ(d.ParTabs(1).size(), 1u);
  // A full table refuses further stops.
  for (int i = 0; i < kMaxTabs; ++i) d.Header().AddTab(10000 + i, tkLeft);
  EXPECT_FALSE(d.SetParTab(0, 99, tkCenter));
}

TEST(RichDocumentTables, AddTableAndCellQueries) {
  TRichDocument d = Doc("before");
  // The arguments are columns, rows and column width. Each of the 6 cells starts as one paragraph,
  // and the table is closed by an ordinary paragraph behind it.
  int32_t t = d.AddTable(d.ParCount(), 3, 2, 1000);
  EXPECT_EQ(d.GetTableColCount(t), 3);
  EXPECT_EQ(d.GetTableRowCount(t), 2);
  ASSERT_EQ(d.ParCount(), 1u + 6u + 1u);   // a paragraph follows the table
  EXPECT_FALSE(d.LastPar().InTable());
  int p = d.FindCellPar(t, 1, 2);
  ASSERT_GE(p, 0);
  // The right edge is summed over the row: the third column ends at 3 * 1000. Rows and columns are
  // counted from 0.
  EXPECT_EQ(d.Par(p).cell.def.rightX, 3000);
  EXPECT_TRUE(d.InTable(d.ParStart(p)));
  EXPECT_FALSE(d.InTable(0));
}

TEST(RichDocumentObjects, MergeFieldsAreFilledByTheCallback) {
  TRichDocument d = Doc("Dear , hello");
  // The field is an object character "[" at position 5 followed by its text "jmeno]" from position
  // 6 on. The name "jmeno" is kept with the object.
  uint32_t ref = d.InputField(5, '[', "jmeno]", "jmeno", Plain());
  ASSERT_NE(ref, 0u);
  // Hides only the opening mark at position 5. The replaceable text behind it stays visible.
  d.SetAttr(5, 6, TAttr{afsHidden}, atfStyle, afsHidden);
  EXPECT_EQ(d.PlainText(), "Dear [jmeno], hello");
  int n = d.FastMergeText([](const std::string& name, TMergeContents& c) {
    EXPECT_EQ(name, "jmeno");
    // The callback receives the text after the mark, closing bracket included, so its replacement
    // takes the bracket away too.
    EXPECT_EQ(c.text, "jmeno]");
    c.text = "Jan Novák";
    return true;
  });
  EXPECT_EQ(n, 1);
  TPlainTextOptions o;
  o.includeHidden = false;
  EXPECT_EQ(d.PlainText(o), "Dear Jan Novák, hello");
  // The merged text begins at position 6, right behind the hidden mark, and must not take over its
  // hidden style.
  EXPECT_FALSE(d.GetAttr(6).Has(afsHidden));
}

TEST(RichDocumentObjects, MarkersAreFoundInOrder) {
  TRichDocument d = Doc("abc\rdef");
  // This marker pushes the rest along by one: the break moves from 3 to 4 and "d" to 5. Position 6
  // in the next call is therefore between "d" and "e".
  uint32_t r1 = d.InsertMarker(1, '@', "!!!!!", Plain());
  uint32_t r2 = d.InsertMarker(6, '@', "\"!!!!", Plain());
  uint32_t pos = 0, ref = 0;
  // The search starts at pos and moves it to the marker found. The caller has to step past that
  // marker before searching again, hence each pos += 1 below.
  ASSERT_TRUE(d.FindNextMarker(pos, ref));
  EXPECT_EQ(pos, 1u);
  EXPECT_EQ(ref, r1);
  pos += 1;
  ASSERT_TRUE(d.FindNextMarker(pos, ref));
  EXPECT_EQ(ref, r2);
  EXPECT_EQ(d.Object(r2)->name, "\"!!!!");
  pos += 1;
  EXPECT_FALSE(d.FindNextMarker(pos, ref));
  // A search without a result also resets the reference to 0, the number that stands for no
  // object.
  EXPECT_EQ(ref, 0u);
  // Deleting the character removes its object.
  d.DeleteRange(1, 2);
  // Looking up a removed object gives null. The other reference stays valid, so objects are not
  // renumbered on deletion.
  EXPECT_EQ(d.Object(r1), nullptr);
  EXPECT_NE(d.Object(r2), nullptr);
}

TEST(RichDocumentObjects, ReferencesSkipThePendingNumber) {
  TRichDocument d;
  // A long series of additions lets the numbering run far enough to meet reserved values. Neither
  // kPendingObjectRef nor 0 may be given to a real object.
  for (int i = 0; i < 1100; ++i) {
    TRichObject o;
    o.kind = TObjectKind::TextField;
    uint32_t r = d.AddObject(o);
    ASSERT_NE(r, kPendingObjectRef);
    ASSERT_NE(r, 0u);
  }
}

// ---------------------------------------------------------------------------
// Copying between documents
// ---------------------------------------------------------------------------

class RichCopyTest : public ::testing::Test {
protected:
  // Sets up conflicting numbers on purpose: font 1 is "Courier New" in the source but "Tahoma" in
  // the target. The source text has "one two" at 0 to 6, "three" at 8 to 12 and "four" at 14 to
  // 17, with breaks at 7, 13 and 18.
  void SetUp() override {
    src.GetFontNr("Arial");
    TAttr a = Plain();
    a.font = static_cast<uint16_t>(src.GetFontNr("Courier New"));
    a.color = static_cast<uint16_t>(src.ColorToNr(0x336699, true));
    src.InsertText(0, "one two\rthree\rfour", a);
    int st = src.GetStyleNrForName("Citace");
    // The definition is copied, changed and stored back through SetStyle.
    TStyleDef def = *src.Style(st);
    def.par.indentLeft = 567;
    src.SetStyle(st, def);
    // Only the middle paragraph gets the style, the number and the tab stop, so the tests can tell
    // which paragraph's format arrived where.
    src.ParMutable(1).fmt.style = static_cast<uint16_t>(st);
    src.ParMutable(1).fmt.parID = 42;
    src.SetParTab(1, 2000, tkDecimal);
    dst.GetFontNr("Arial");
    dst.GetFontNr("Tahoma");
  }
  TRichDocument src, dst;
};

TEST_F(RichCopyTest, ExtractAndInsertTranslateTables) {
  TRichDocument part = src.Extract(4, 13);   // "two\rthree"
  EXPECT_EQ(part.PlainText(), "two\r\nthree");
  uint32_t end = dst.InsertDocument(0, part);
  EXPECT_EQ(dst.PlainText(), "two\r\nthree");
  // The returned position is just behind the inserted text, which here is the target's own last
  // break.
  EXPECT_EQ(end, dst.CharCount(true) - 1);
  const TAttr& a = dst.Par(0).AttrAt(0);
  EXPECT_EQ(dst.FontName(a.font), "Courier New");
  EXPECT_EQ(a.font, 2);   // first free entry of the target
  EXPECT_EQ(dst.NrToColor(a.color), 0x336699u);
  EXPECT_EQ(dst.GetStyleNameForNr(dst.Par(1).fmt.style), "Citace");
  EXPECT_EQ(dst.Style(dst.Par(1).fmt.style)->par.indentLeft, 567);
  EXPECT_EQ(dst.Par(1).fmt.parID, 42u);
  auto tabs = dst.ParTabs(1);
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs[0], (TTabStop{2000, tkDecimal}));
}

TEST_F(RichCopyTest, InsertInTheMiddleKeepsTheTargetParagraphFormats) {
  dst.InsertText(0, "AB", Plain());
  dst.ParMutable(0).fmt.align = paCenter;
  // "A" and "B" are parted by the insertion. The target's paragraph format wins on both sides of
  // the new break, so the centring reaches the second paragraph as well.
  dst.InsertDocument(1, src.Extract(0, 10));   // "one two\rth"
  ASSERT_EQ(dst.ParCount(), 2u);
  EXPECT_EQ(dst.Par(0).Text(), "Aone two");
  EXPECT_EQ(dst.Par(1).Text(), "thB");
  EXPECT_EQ(dst.Par(0).fmt.align, paCenter);
  EXPECT_EQ(dst.Par(1).fmt.align, paCenter);
}

TEST_F(RichCopyTest, AppendRangeGivesTheFirstFormatToTheLastParagraph) {
  dst.InsertText(0, "X", Plain());
  TCopyState st;
  // The first copied paragraph merges into the existing "X", and that paragraph then takes the
  // style of the copied one. "four" becomes a paragraph of its own.
  dst.AppendRange(src, 8, 18, st);   // "three\rfour"
  ASSERT_EQ(dst.ParCount(), 2u);
  EXPECT_EQ(dst.Par(0).Text(), "Xthree");
  EXPECT_EQ(dst.GetStyleNameForNr(dst.Par(0).fmt.style), "Citace");
  EXPECT_EQ(dst.Par(1).Text(), "four");
}

TEST_F(RichCopyTest, AppendRangeFromAParagraphEndWithJoin) {
  dst.InsertText(0, "X", Plain());
  TCopyState st;
  st.join = true;
  // The range starts on the break at 7. With join set that break is dropped and "three" continues
  // the target's last paragraph. The flag is cleared by the call, so it serves one join only.
  dst.AppendRange(src, 7, 13, st);   // break + "three"
  ASSERT_EQ(dst.ParCount(), 1u);
  EXPECT_EQ(dst.Par(0).Text(), "Xthree");
  EXPECT_FALSE(st.join);
  TCopyState st2;
  dst.AppendRange(src, 7, 13, st2);  // without join the break is copied
  ASSERT_EQ(dst.ParCount(), 2u);
  EXPECT_EQ(dst.Par(1).Text(), "three");
}

TEST_F(RichCopyTest, KeepNextIsAddedToEveryCopiedParagraph) {
  TCopyState st;
  st.keepNext = true;
  // The range includes the last break. The loop also covers the target's original paragraph, which
  // takes in the first copied one.
  dst.AppendRange(src, 0, src.CharCount(true), st);
  for (size_t i = 0; i < dst.ParCount(); ++i) EXPECT_TRUE(dst.Par(i).fmt.Has(paprKeepN)) << i;
}

TEST(RichCopyTables, TablesAreRecreatedInTheTarget) {
  TRichDocument s;
  int32_t t = s.AddTable(0, 2, 2, 1500);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      s.InsertText(s.ParStart(static_cast<size_t>(s.FindCellPar(t, r, c))),
                   std::string(1, static_cast<char>('a' + r * 2 + c)), Plain());
  TRichDocument d;
  TCopyState st;
  // The same state is used for both copies. The source's closing paragraph comes along each time,
  // and it keeps the second table from becoming more rows of the first.
  d.AppendRange(s, 0, s.CharCount(true), st);
  d.AppendRange(s, 0, s.CharCount(true), st);
  // Two tables: the paragraph after the first one ends the first.
  std::vector<int32_t> tables;
  // Collects each table number once, in order of appearance, so that tables[1] is the second copy.
  for (size_t i = 0; i < d.ParCount(); ++i)
    if (d.Par(i).InTable() &&
        std::find(tables.begin(), tables.end(), d.Par(i).cell.table) == tables.end())
      tables.push_back(d.Par(i).cell.table);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(d.GetTableColCount(tables[1]), 2);
  EXPECT_EQ(d.GetTableRowCount(tables[1]), 2);
  int p = d.FindCellPar(tables[1], 1, 1);
  ASSERT_GE(p, 0);
  EXPECT_EQ(d.Par(static_cast<size_t>(p)).Text(), "d");
  // The cells hold "a" to "d" by row, so row 1, column 1 is "d", and its right edge is 2 * 1500.
  EXPECT_EQ(d.Par(static_cast<size_t>(p)).cell.def.rightX, 3000);
}

TEST(RichCopyObjects, ObjectsAreCopiedIntoTheTarget) {
  TRichDocument s = Doc("ab");
  // The eight signature bytes are enough for the format to come out as PNG. The zero bytes behind
  // them are no real picture data.
  TRichObject pic = MakePicture(std::string("\x89PNG\r\n\x1A\n", 8) + std::string(20, '\0'));
  pic.tag = 999;
  pic.name = "foto";
  s.InsertPicture(1, pic, Plain());
  TRichDocument d;
  d.InsertDocument(0, s);
  // The object number is read from the copied character and looked up in the target, so it must be
  // valid in the target's own list.
  const TAttr& a = d.Par(0).AttrAt(1);
  ASSERT_TRUE(a.Has(afsIsObject));
  const TRichObject* o = d.Object(a.object);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->tag, 999);
  EXPECT_EQ(o->name, "foto");
  EXPECT_EQ(o->format, TPictureFormat::Png);
}

TEST(RichCopyText, AppendTextIgnoreTablesJoinsWithLineFeeds) {
  TRichDocument s = Doc("x\ry");
  TRichDocument d = Doc("A");
  // The source's breaks arrive as line feeds, so the target keeps its single paragraph and the
  // first text joins "A" directly.
  d.AppendTextIgnoreTables(s);
  EXPECT_EQ(d.ParCount(), 1u);
  EXPECT_EQ(d.Par(0).Text(), "Ax\ny");
}

TEST(RichDocumentHeaders, TrailingEmptyParagraph) {
  TRichDocument one = Doc("Záhlaví");
  one.EnsureTrailingEmptyParagraph();
  EXPECT_EQ(one.ParCount(), 2u);
  one.EnsureTrailingEmptyParagraph();   // already ends with an empty paragraph
  EXPECT_EQ(one.ParCount(), 2u);
  TRichDocument d;
  d.SetPageHeader(hfAllPages, &one);
  // A page header alone makes the document count as not empty, although its body has no text.
  // Passing null removes the header again.
  EXPECT_FALSE(d.IsEmpty());
  ASSERT_NE(d.PageHeader(hfAllPages), nullptr);
  d.SetPageHeader(hfAllPages, nullptr);
  EXPECT_TRUE(d.IsEmpty());
}

// Positions stay right through a long mixed sequence of edits (the start
// table is updated incrementally).
TEST(RichDocumentPositions, StayRightThroughManyEdits) {
  TRichDocument d;
  // The fixed seed gives the same edits in every run, so a failing step can be repeated.
  uint32_t seed = 12345;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after a short cycle, so they are shifted out. The
    // divisor is never 0, since a document keeps at least its last break.
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 3000; ++step) {
    uint32_t total = d.CharCount(true);
    switch (rnd(5)) {
      case 0: d.InsertText(total - 1, "abc\rde", TAttr{}); break;
      case 1: d.InsertText(rnd(total), std::string(rnd(4), 'x'), TAttr{}); break;
      case 2: d.InsertParagraphBreak(rnd(total)); break;
      case 3: {
        uint32_t a = rnd(total);
        // The range may be empty or reach beyond the end of the document; both must leave the
        // positions right.
        d.DeleteRange(a, a + rnd(6));
        break;
      }
      default: {
        TRichDocument s;
        s.InsertText(0, "q\rr", TAttr{});
        TCopyState st;
        d.AppendRange(s, 0, 3, st);
      }
    }
    if (step % 50 == 0) {
      // The starts are added up from scratch out of the paragraph lengths. Length leaves the break
      // out, hence the 1 added for each paragraph.
      uint32_t sum = 0;
      for (size_t i = 0; i < d.ParCount(); ++i) {
        ASSERT_EQ(d.ParStart(i), sum) << step;
        sum += d.Par(i).Length() + 1;
      }
      ASSERT_EQ(d.CharCount(true), sum);
      TSelection sel{0, sum};
      ASSERT_EQ(d.GetSelAsStr(sel), d.PlainText());
    }
  }
}

// A report loop copies the cells of one table row again and again: every pass
// is a row of its own in the target, not more cells of the same row.
TEST(RichCopyTables, ARowCopiedAgainBecomesTheNextRow) {
  TRichDocument s;
  int32_t t = s.AddTable(0, 3, 1, 1500);
  for (int c = 0; c < 3; ++c)
    s.InsertText(s.ParStart(static_cast<size_t>(s.FindCellPar(t, 0, c))), std::string(1, static_cast<char>('a' + c)),
                 Plain());
  const uint32_t rowStart = s.ParStart(static_cast<size_t>(s.FindCellPar(t, 0, 0)));
  // "a", "b", "c" and the row's end, up to the paragraph after the table.
  const uint32_t rowEnd = s.ParStart(static_cast<size_t>(s.FindCellPar(t, 0, 2))) + 2;
  ASSERT_GT(s.ParCount(), static_cast<size_t>(s.FindCellPar(t, 0, 2)) + 1);
  // As the report engine: the passes into its output chunk, then the chunk
  // into the finished document.
  TRichDocument chunk;
  // One state goes through all three passes, so the later ones can continue the table the first
  // began. A fresh state for each pass would lose that link.
  TCopyState st;
  st.openEnd = true;
  for (int pass = 0; pass < 3; ++pass)
    chunk.AppendRange(s, rowStart, rowEnd, st);
  TRichDocument d;
  TCopyState fin;
  // The end leaves out the chunk's last break, so only what the passes produced goes into the
  // finished document.
  d.AppendRange(chunk, 0, chunk.CharCount(true) - 1, fin);
  std::vector<std::pair<int32_t, int32_t>> cells;   // (row, col) of "a", "b", "c", three times
  int32_t table = 0;
  for (size_t i = 0; i < d.ParCount(); ++i) {
    if (!d.Par(i).InTable())
      continue;
    table = table ? table : d.Par(i).cell.table;
    EXPECT_EQ(d.Par(i).cell.table, table) << i;
    cells.emplace_back(d.Par(i).cell.row, d.Par(i).cell.col);
  }
  ASSERT_EQ(cells.size(), 9u);
  // Nine cells in reading order give row k / 3 and column k % 3: the sixth, k = 5, is row 1,
  // column 2.
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(cells[static_cast<size_t>(k)], std::make_pair(int32_t(k / 3), int32_t(k % 3))) << k;
  EXPECT_EQ(d.GetTableRowCount(table), 3);
  EXPECT_EQ(d.GetTableColCount(table), 3);
}
