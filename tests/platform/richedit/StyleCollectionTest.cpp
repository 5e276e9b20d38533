/*
 * Checks named styles that keep their settings as key and value text: lookup, INI text, and their
 * effect on a document. Text values become a TStyleRecord through TranslateToBinary, ApplyPar and
 * ApplyToChars put the record on a paragraph, and ReadFromPar turns the paragraph back into text.
 * Fonts and colours are compared through the document's lookups, because attributes hold only
 * numbers for them. The later tests let the collection find the styles by name and carry them into
 * paragraphs and the document's own style sheet.
 */
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/richedit/StyleCollection.h"

#include <gtest/gtest.h>

using richedit::afsBold;
using richedit::ApplyPar;
using richedit::ApplyToChars;
using richedit::brdBottom;
using richedit::brdOn;
using richedit::brdTop;
using richedit::paCenter;
using richedit::paJustify;
using richedit::paLeft;
using richedit::paprKeepN;
using richedit::TAttr;
using richedit::tkDecimal;
using richedit::TParagraph;
using richedit::TParStyle;
using richedit::TRichDocument;
using richedit::TRtfReader;
using richedit::TRtfWriter;
using richedit::TStyleCollection;
using richedit::TStyleRecord;
using richedit::TTabStop;
using richedit::wpseFontBold;
using richedit::wpseSpaceAfter;

TEST(StyleCollection, FindIsCaseInsensitiveAndAddReturnsTheExisting) {
  TStyleCollection c;
  TParStyle& a = c.Add("Nadpis 1");
  a.SetValue("Bold", "1");
  // The address is compared, not the content: a name that differs only in case must lead to the
  // stored style, or Bold would sit in one of two twins.
  EXPECT_EQ(&c.Add("NADPIS 1"), &a);
  EXPECT_EQ(c.Count(), 1u);
  ASSERT_NE(c.Find("nadpis 1"), nullptr);
  EXPECT_EQ(c.Find("nadpis 1")->GetValue("bold"), "1");
  EXPECT_EQ(c.Find("Jiný"), nullptr);
  TStyleCollection copy = c;
  copy.Find("Nadpis 1")->SetValue("Bold", "0");
  EXPECT_EQ(c.Find("Nadpis 1")->GetValue("Bold"), "1");   // Assign copies deeply
}

TEST(StyleCollection, IniTextRoundTrip) {
  TStyleCollection c;
  TParStyle& s = c.Add("Normální");
  s.SetValue("Font", "Arial");
  s.SetValue("Size", "9");
  s.SetValue("StyleTag", "1");
  // A style without values still writes its section line, so its name survives the round trip.
  c.Add("Prázdný");
  std::string ini = c.SaveToIni();
  EXPECT_EQ(ini,
            "[WPTOOLS-STYLES]\r\n[Normální]\r\nFont=Arial\r\nSize=9\r\nStyleTag=1\r\n[Prázdný]\r\n");
  TStyleCollection d;
  d.Add("normální").SetValue("Old", "x");   // taken over by the file's style of that name
  ASSERT_TRUE(d.AppendFromIni(ini));
  // Two, not three: the file's Normální lands on the existing normální, and only Prázdný is new.
  EXPECT_EQ(d.Count(), 2u);
  EXPECT_EQ(d.Find("Normální")->GetValue("Size"), "9");
  EXPECT_FALSE(d.Find("Normální")->HasValue("Old"));
  // Text without the [WPTOOLS-STYLES] line gives false.
  EXPECT_FALSE(d.AppendFromIni("[Other]\r\nx=1\r\n"));
}

TEST(StyleCollection, RecordTranslationAndApplication) {
  TParStyle s("Citace");
  s.SetValue("Bold", "1");
  s.SetValue("Italic", "2");   // only 1 counts as on
  s.SetValue("Font", "Times New Roman");
  s.SetValue("Size", "11");
  s.SetValue("Color", "#336699");
  s.SetValue("IndentLeft", "567");
  s.SetValue("Align", "3");
  s.SetValue("KeepNext", "1");
  // Each tab is a position followed by a letter for its kind: 2500D comes out below as {2500,
  // tkDecimal}.
  s.SetValue("Tabs", "1000R;2500D");
  s.SetValue("BrdLines", std::to_string(brdOn | brdTop | brdBottom));
  s.SetValue("BrdColor", "#FF0000");
  // A value that is no number leaves its bit in parElements unset, so applying the record does not
  // touch that property.
  s.SetValue("SpaceAfter", "not a number");
  TStyleRecord r = s.TranslateToBinary();
  EXPECT_TRUE(r.charElements & wpseFontBold);
  EXPECT_TRUE(r.bold);
  EXPECT_FALSE(r.italic);
  EXPECT_FALSE(r.parElements & wpseSpaceAfter);
  // The text value 11 is held doubled in the record, and ReadFromPar halves it again to "11".
  EXPECT_EQ(r.size, 22);

  TRichDocument d;
  d.InsertText(0, "text", TAttr{});
  d.ParMutable(0).fmt.spaceAfter = 99;
  ApplyPar(d, 0, r);
  ApplyToChars(d, 0, r);
  const TParagraph& p = d.Par(0);
  EXPECT_EQ(p.fmt.indentLeft, 567);
  EXPECT_EQ(p.fmt.align, paJustify);
  EXPECT_TRUE(p.fmt.Has(paprKeepN));
  EXPECT_EQ(p.fmt.spaceAfter, 99);   // not defined by the style
  EXPECT_EQ(d.NrToColor(p.fmt.border.colors[0]), 0xFF0000u);
  ASSERT_EQ(d.ParTabs(0).size(), 2u);
  EXPECT_EQ(d.ParTabs(0)[1], (TTabStop{2500, tkDecimal}));
  EXPECT_EQ(d.FontName(p.AttrAt(2).font), "Times New Roman");
  EXPECT_TRUE(p.AttrAt(2).Has(afsBold));
  EXPECT_EQ(d.NrToColor(p.AttrAt(2).color), 0x336699u);
  EXPECT_EQ(p.parAttr.size, 22);

  // Reading the style back from the paragraph gives the same record.
  TParStyle back("x");
  back.ReadFromPar(d, 0);
  TStyleRecord r2 = back.TranslateToBinary();
  EXPECT_EQ(r2.par.indentLeft, 567);
  EXPECT_EQ(r2.fontName, "Times New Roman");
  EXPECT_EQ(r2.textColor, 0x336699u);
  EXPECT_EQ(r2.tabs.size(), 2u);
  EXPECT_EQ(back.GetValue("Size"), "11");
}

TEST(StyleCollection, UpdateAllAppliesCurrentDefinitions) {
  TRichDocument d;
  // Both names are registered so that they have separate numbers; only paragraph 0 gets the second
  // one, and paragraph 1 shows that other text stays as it was.
  d.GetStyleNrForName("Normální");
  int nr = d.GetStyleNrForName("Nadpis");
  d.InsertText(0, "a\rb", TAttr{});
  d.ParMutable(0).fmt.style = static_cast<uint16_t>(nr);
  TStyleCollection c;
  c.Add("nadpis").SetValue("SpaceBefore", "240");
  c.Find("nadpis")->SetValue("Bold", "1");
  c.UpdateAll(d);
  EXPECT_EQ(d.Par(0).fmt.spaceBefore, 240);
  EXPECT_TRUE(d.Par(0).parAttr.Has(afsBold));
  EXPECT_EQ(d.Par(1).fmt.spaceBefore, 0);
  // UpdateAll also writes the definition into the document's style sheet, which is what the RTF
  // check below reads back under the same number.
  EXPECT_EQ(d.Style(nr)->par.spaceBefore, 240);
  // The updated style sheet survives RTF.
  TRichDocument back;
  TRtfReader::Read(TRtfWriter::Write(d), back);
  EXPECT_EQ(back.Style(nr)->par.spaceBefore, 240);
  EXPECT_TRUE(back.Style(nr)->attr.Has(afsBold));
}

TEST(StyleCollection, ApplyStyleToParByName) {
  TRichDocument d;
  d.InsertText(0, "a", TAttr{});
  TStyleCollection c;
  c.Add("Zvýrazněný").SetValue("Align", "1");
  EXPECT_FALSE(c.ApplyStyleToPar(d, 0, "Neznámý"));
  EXPECT_EQ(d.Par(0).fmt.align, paLeft);
  ASSERT_TRUE(c.ApplyStyleToPar(d, 0, "zvýrazněný"));
  EXPECT_EQ(d.Par(0).fmt.align, paCenter);
  // The document takes the collection's spelling of the name, not the caller's lower case.
  EXPECT_EQ(d.GetStyleNameForNr(d.Par(0).fmt.style), "Zvýrazněný");
}
