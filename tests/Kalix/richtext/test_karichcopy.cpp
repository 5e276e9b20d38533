// Copying between rich texts as the report engine does it: ranges by
// position, the join and keep-with-next flags, the translation of styles,
// fonts, colours, tab stops and tables, inserted texts, post-processing and
// the header hand-over.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/RtfReader.h"

using richedit::afsIsInsertpoint;
using richedit::afsSuper;
using richedit::atfColor;
using richedit::atfFont;
using richedit::hfAllPages;
using richedit::paprKeepN;
using richedit::PlainTextToDocument;
using richedit::TAttr;
using richedit::TFontEntry;
using richedit::tkLeft;
using richedit::tkRight;
using richedit::TRichDocument;
using richedit::TStyleCollection;

namespace {

struct CopyTest : ::testing::Test {
    std::unique_ptr<TKaRichText> src{new TKaRichText(nullptr)};
    std::unique_ptr<TKaRichText> dst{new TKaRichText(nullptr)};
    bool inTable = false, join = false, keepNext = false;
    int lastCol = 0, lastRow = 0;

    void SetSource(const char* text)
    {
        src->Editor()->SetDocument(PlainTextToDocument(text));
    }
    void Copy(uint32_t start, uint32_t end)
    {
        dst->CopyFrom(src.get(), start, end, inTable, lastCol, lastRow, join, keepNext);
    }
    std::string Text() const { return dst->Document().PlainText(); }
};

}  // namespace

TEST_F(CopyTest, AnEmptyTextCountsItsOneParagraphBreak)
{
    EXPECT_EQ(dst->GetCharCount(true), 1u);
    EXPECT_EQ(dst->GetCharCount(false), 0u);
    EXPECT_TRUE(dst->GetLocation(1).IsNull());
    EXPECT_EQ(dst->GetLocation(0).par, 0);
}

TEST_F(CopyTest, RangesStartAndEndInsideLinesAndBreaks)
{
    SetSource("abcdef\rghij");
    Copy(2, 9);  // "cdef", the break, "gh"
    EXPECT_EQ(Text(), "cdef\r\ngh");
    Copy(3, 3);  // empty: nothing
    EXPECT_EQ(Text(), "cdef\r\ngh");
    // From a paragraph's end: the break opens a new paragraph ...
    Copy(6, 11);
    EXPECT_EQ(Text(), "cdef\r\ngh\r\nghij");
    // ... unless the join flag is set; the flag is spent.
    join = true;
    Copy(6, 11);
    EXPECT_EQ(Text(), "cdef\r\ngh\r\nghijghij");
    EXPECT_FALSE(join);
    // The location of a position and back.
    TLocationInRichText l = dst->GetLocation(dst->GetParStart(1) + 1);
    EXPECT_EQ(l.par, 1);
    EXPECT_EQ(l.offset, 1);
    EXPECT_TRUE(dst->SetLocation(l));
    EXPECT_EQ(dst->GetCPPosition(), dst->GetParStart(1) + 1);
}

TEST_F(CopyTest, StylesFontsColoursAndTabsAreTranslated)
{
    TRichDocument s = PlainTextToDocument("Nadpis\rtext");
    int style = s.GetStyleNrForName("Nadpis kapitoly");
    s.ParMutable(0).fmt.style = static_cast<uint16_t>(style);
    TAttr a;
    a.font = static_cast<uint16_t>(s.GetFontNr("Georgia"));
    a.color = static_cast<uint16_t>(s.ColorToNr(0xFF0000, true));
    s.SetAttr(0, 6, a, atfFont | atfColor);
    s.SetParTab(0, 2268, tkRight);
    src->Editor()->SetDocument(s);
    // The target's font table is full: the new font overwrites entry 255.
    TRichDocument full;
    for (int i = 0; i < 256; ++i) full.SetFont(i, TFontEntry{"Font " + std::to_string(i), 238, 0});
    full.SetFont(0, TFontEntry{src->Document().FontName(0), 238, 0});  // the source's plain font is known
    full.SetParTab(0, 500, tkLeft);
    dst->Editor()->SetDocument(full);
    Copy(0, src->GetCharCount(true));
    const TRichDocument& d = dst->Document();
    ASSERT_GE(d.ParCount(), 2u);
    EXPECT_EQ(d.GetStyleNameForNr(d.Par(0).fmt.style), "Nadpis kapitoly");
    const TAttr& c = d.Par(0).AttrAt(0);
    EXPECT_EQ(c.font, 255);
    EXPECT_EQ(d.FontName(255), "Georgia");
    EXPECT_EQ(d.NrToColor(c.color), 0xFF0000u);
    auto tabs = d.ParTabs(0);
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].pos, 2268);
    EXPECT_EQ(tabs[0].kind, tkRight);
    // By name too: a known font keeps its number, a new one is added.
    EXPECT_EQ(dst->KaGetFontNr("Font 3"), 3);
    EXPECT_EQ(d.FontName(0), src->Document().FontName(0));
    EXPECT_EQ(dst->KaGetFontNr(src.get(), a.font), 255);
}

TEST_F(CopyTest, TablesAreMadeAnewInTheTarget)
{
    TRichDocument s = PlainTextToDocument("před");
    int32_t t = s.AddTable(s.ParCount(), 2, 2, 2000);
    const char* cells[2][2] = {{"A1", "B1"}, {"A2", "B2"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) s.InsertText(s.ParStart(static_cast<size_t>(s.FindCellPar(t, r, c))), cells[r][c], TAttr{});
    src->Editor()->SetDocument(s);
    uint32_t tableStart = s.ParStart(1);
    uint32_t tableEnd = s.ParStart(s.ParCount() - 1);
    // The table with the break after it, the plain paragraph, then from
    // that paragraph's end the table again.
    Copy(tableStart, tableEnd);
    EXPECT_FALSE(inTable);  // the copy ended in the paragraph after the table
    Copy(0, 4);
    Copy(4, tableEnd - 1);
    EXPECT_TRUE(inTable);
    const TRichDocument& d = dst->Document();
    std::set<int32_t> tables;
    int cellsSeen = 0;
    for (size_t i = 0; i < d.ParCount(); ++i)
        if (d.Par(i).InTable()) {
            tables.insert(d.Par(i).cell.table);
            ++cellsSeen;
        }
    EXPECT_EQ(tables.size(), 2u);
    EXPECT_EQ(cellsSeen, 8);
    int32_t first = *tables.begin();
    EXPECT_EQ(d.GetTableRowCount(first), 2);
    EXPECT_EQ(d.GetTableColCount(first), 2);
    int bottomRight = d.FindCellPar(first, 1, 1);
    ASSERT_GE(bottomRight, 0);
    EXPECT_EQ(d.Par(static_cast<size_t>(bottomRight)).Text(), "B2");
    EXPECT_EQ(d.Par(static_cast<size_t>(bottomRight)).cell.def.rightX, s.Par(static_cast<size_t>(s.FindCellPar(t, 1, 1))).cell.def.rightX);
}

TEST_F(CopyTest, KeepWithNextMarksEveryCopiedParagraph)
{
    SetSource("a\rb\rc");
    keepNext = true;
    Copy(0, src->GetCharCount(true));
    for (size_t i = 0; i < dst->Document().ParCount(); ++i)
        EXPECT_TRUE(dst->Document().Par(i).fmt.Has(paprKeepN)) << i;
}

TEST_F(CopyTest, InsertedTextsRaiseSuperscriptsAndPostProcessingDropsInsertPoints)
{
    TAttr a;
    dst->InsertTextAtCP("plocha 12 m{\\super 2} celkem", a);
    EXPECT_EQ(Text(), "plocha 12 m2 celkem");
    EXPECT_TRUE(dst->Document().GetAttr(11).Has(afsSuper));
    EXPECT_FALSE(dst->Document().GetAttr(10).Has(afsSuper));
    EXPECT_FALSE(dst->Document().GetAttr(12).Has(afsSuper));
    // Without the closing brace the text goes in as it stands.
    dst->InsertTextAtCP(" {\\super x", a);
    EXPECT_EQ(Text(), "plocha 12 m2 celkem {\\super x");
    TAttr ip = a;
    ip.style = afsIsInsertpoint;
    dst->Editor()->SetCPPosition(6);
    dst->InsertTextAtCP("@", ip);
    EXPECT_EQ(Text(), "plocha@ 12 m2 celkem {\\super x");
    dst->PostProcess();
    EXPECT_EQ(Text(), "plocha 12 m2 celkem {\\super x");
    EXPECT_EQ(dst->GetCPPosition(), 0u);
}

TEST_F(CopyTest, AppendingIgnoringTablesTurnsBreaksIntoLineFeeds)
{
    SetSource("první\rdruhý");
    dst->Editor()->SetDocument(PlainTextToDocument("Začátek: "));
    dst->AppendTextIgnoreTables(src.get());
    ASSERT_EQ(dst->Document().ParCount(), 1u);
    EXPECT_EQ(dst->Document().Par(0).Text(), "Začátek: první\ndruhý");
}

TEST_F(CopyTest, MarkersAreFoundInTextOrder)
{
    dst->InsertTextAtCP("ab", TAttr{});
    uint32_t r1 = dst->FootNoteInsert('@', 5, "00001xyz");
    dst->InsertTextAtCP("cd", TAttr{});
    uint32_t r2 = dst->FootNoteInsert('@', 5, "00002");
    uint32_t ref = 0, pos = 0;
    ASSERT_TRUE(dst->FootnoteFindNext(ref, pos));
    EXPECT_EQ(ref, r1);
    EXPECT_EQ(pos, 2u);
    EXPECT_EQ(dst->Document().Object(r1)->name, "00001");
    pos += 1;
    ASSERT_TRUE(dst->FootnoteFindNext(ref, pos));
    EXPECT_EQ(ref, r2);
    pos += 1;
    EXPECT_FALSE(dst->FootnoteFindNext(ref, pos));
    EXPECT_EQ(ref, 0u);
}

TEST_F(CopyTest, AOneParagraphHeaderGetsItsTrailingEmptyParagraph)
{
    TRichDocument h = PlainTextToDocument("Znalecký posudek č. 12/2024");
    dst->AssignToHeader(&h);
    const TRichDocument* got = dst->Document().PageHeader(hfAllPages);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->ParCount(), 2u);
    EXPECT_TRUE(got->Par(1).IsEmpty());
    // A text that already ends with an empty paragraph is taken as it is.
    TRichDocument f = PlainTextToDocument("Strana\r");
    dst->AssignToFooter(&f);
    EXPECT_EQ(dst->Document().PageFooter(hfAllPages)->ParCount(), 2u);
}

TEST_F(CopyTest, LoadsThroughTheEditorTakeTheCollectionsStyleDefinitions)
{
    TStyleCollection own;
    own.Add("Nadpis").SetValue("IndentLeft", "567");
    dst->SetUseGlobalStyCol(false);
    dst->SetWPStyleCollection(&own);
    const std::string rtf = "{\\rtf1\\ansi{\\stylesheet{\\s1 Nadpis;}}\\pard\\s1 Text\\par}";
    TMemoryStream m;
    m.WriteBuffer(rtf.data(), static_cast<int>(rtf.size()));
    m.SetPosition(0);
    ASSERT_TRUE(dst->LoadFromStreamNoStyleSync(&m));
    EXPECT_EQ(dst->Document().Par(0).fmt.indentLeft, 0);
    m.SetPosition(0);
    // Through the inner editor, as every load goes.
    ASSERT_TRUE(dst->Editor()->LoadFromStream(&m));
    EXPECT_EQ(dst->Document().PlainText(), "Text");
    EXPECT_EQ(dst->Document().Par(0).fmt.indentLeft, 567);
}
