// The editor's dialogs, tool bar and rulers, its layout modes and zoom, page
// headers and the incremental layout after a keystroke.
#include "EditorTestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QToolButton>

#include "platform/richedit/WPDialogs.h"
#include "platform/richedit/WPEditorForm.h"
#include "platform/vcl/BarControls.h"
#include "platform/vcl/QtBridge.h"
#include "platform/richedit/WPRuler.h"
#include "platform/richedit/WPToolBar.h"

using richedit::afsBold;
using richedit::afsHyperlink;
using richedit::CreateWPDialog;
using richedit::cvaBottom;
using richedit::cvaCenter;
using richedit::HeaderForPage;
using richedit::hfAllPages;
using richedit::hfEvenPages;
using richedit::hfFirstPage;
using richedit::hfOddPages;
using richedit::paCenter;
using richedit::stHidden;
using richedit::stHyperlink;
using richedit::TAttr;
using richedit::TCharacterAttr;
using richedit::TPdfInfo;
using richedit::TPlacedPar;
using richedit::TRichDocument;
using richedit::TRichLayout;
using richedit::TTextHeader;
using richedit::TWPDialogKind;
using richedit::TWPEditorForm;
using richedit::TWPRuler;
using richedit::TWPToolBar;
using richedit::TWPViewOptions;
using richedit::wpAutoZoomFullPage;
using richedit::wpAutoZoomOff;
using richedit::wpdBullets;
using richedit::wpdFind;
using richedit::wpdFont;
using richedit::wpdReplace;
using richedit::wpdSymbol;
using richedit::wplayFullLayout;
using richedit::wplayPageGap;
using richedit::wpShowCR;
using richedit::wpShowGridlines;
using richedit::wpShowInvisibleText;
using richedit::wpShowSPC;
using richedit::wpShowTAB;
using edtest::EditorFixture;

namespace {

// The tests below drive a real editor in a real form: text goes in through Load, dialogs come up
// through Open, and the checks read the document or the layout back. Positions are character
// offsets from 0, and a \r in loaded text starts a new paragraph.
class EditorToolsTest : public EditorFixture {
protected:
  void Load(const char* text) {
    TRichDocument d;
    d.InsertText(0, text, d.GetAttr(0));
    editor->SetDocument(d);
  }
  // Uses show rather than a modal call, so control returns here and the test can work the dialog's
  // widgets itself. The caller owns the dialog, which is destroyed at the end of the test body,
  // before TearDown deletes the editor it works on.
  std::unique_ptr<QDialog> Open(TWPDialogKind k, const char* screen) {
    auto d = CreateWPDialog(k, editor);
    d->show();
    VclTest::ProcessMessages();
    edtest::SaveScreen(d.get(), screen);
    return d;
  }
};

TEST_F(EditorToolsTest, FindAndReplaceDialogWorksOnTheEditor) {
  Load("jablko hruska jablko");
  Show();
  auto d = Open(wpdReplace, "richedit_dialog_replace");
  // Widgets are looked up by object name. findChild gives null for a name that doesn't exist, so
  // renaming a dialog's widget breaks the tests here.
  d->findChild<QLineEdit*>(QStringLiteral("find"))->setText(QStringLiteral("jablko"));
  d->findChild<QLineEdit*>(QStringLiteral("replace"))->setText(QStringLiteral("švestka"));
  d->findChild<QPushButton*>(QStringLiteral("next"))->click();
  EXPECT_EQ(editor->SelStart(), 0u);
  EXPECT_EQ(editor->GetSelAsStr(), "jablko");
  d->findChild<QPushButton*>(QStringLiteral("replaceOne"))->click();
  // The document holds single-byte text while the dialog takes Unicode: š typed above arrives as
  // byte 0x9a, its Windows-1250 code.
  EXPECT_EQ(Text(), "\x9avestka hruska jablko");
  // Replacing also searches on. The new word is one letter longer, so the second "jablko" now
  // starts at 15 instead of 14.
  EXPECT_EQ(editor->GetSelAsStr(), "jablko") << "the next one is found";
  d->findChild<QPushButton*>(QStringLiteral("replaceAll"))->click();
  EXPECT_EQ(Text(), "\x9avestka hruska \x9avestka");
  d->findChild<QLineEdit*>(QStringLiteral("find"))->setText(QStringLiteral("nic"));
  d->findChild<QPushButton*>(QStringLiteral("next"))->click();
  // A search without a hit must report it in the status label; the wording is left open.
  EXPECT_FALSE(d->findChild<QLabel*>(QStringLiteral("status"))->text().isEmpty());
  auto f = Open(wpdFind, "richedit_dialog_find");
  EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("replace")), nullptr);
}

TEST_F(EditorToolsTest, SymbolDialogInsertsAWingdingsCheckBox) {
  Load("ano ");
  Show();
  // Position 4 is the end of "ano ", so the symbol becomes character 4, the one whose attributes
  // are read below.
  editor->SetCPPosition(4);
  auto d = Open(wpdSymbol, "richedit_dialog_symbol");
  auto* font = d->findChild<QComboBox*>(QStringLiteral("symfont"));
  font->setCurrentText(QStringLiteral("Wingdings"));
  auto* box = d->findChild<QToolButton*>(QStringLiteral("sym_FD"));
  ASSERT_NE(box, nullptr);
  // The button shows the Unicode look-alike U+2612, but the document must store the Wingdings code
  // 0xfd. That byte means a crossed box only together with the font, so both are checked.
  EXPECT_EQ(box->text(), QString(QChar(0x2612)));
  box->click();
  d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(Text(), "ano \xfd");
  TAttr a = editor->Document().GetAttr(4);
  EXPECT_EQ(editor->Document().FontName(a.font), "Wingdings");
  // The RTF keeps font and code.
  std::string rtf = editor->RtfText();
  EXPECT_NE(rtf.find("Wingdings"), std::string::npos);
  // RTF writes a byte above 0x7f as a backslash, an apostrophe and two hex digits.
  EXPECT_NE(rtf.find("\\'fd"), std::string::npos);
}

TEST_F(EditorToolsTest, FontAndBulletsDialogsChangeTheSelection) {
  Load("prvni\rdruhy");
  Show();
  editor->SelectAll();
  auto d = Open(wpdFont, "richedit_dialog_font");
  d->findChild<QCheckBox*>(QStringLiteral("bold"))->setChecked(true);
  d->findChild<QComboBox*>(QStringLiteral("size"))->setCurrentText(QStringLiteral("16"));
  d->findChild<QComboBox*>(QStringLiteral("font"))->setCurrentText(QStringLiteral("Times New Roman"));
  d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  // Offset 7 lies in the second paragraph, as "prvni" fills 0 to 4. This shows that the dialog
  // formats the whole selection and not just its first paragraph.
  TAttr a = editor->Document().GetAttr(7);
  EXPECT_TRUE(a.Has(afsBold));
  // Sizes are kept in half-points, so 16 pt is stored as 32.
  EXPECT_EQ(a.size, 32);
  EXPECT_EQ(editor->Document().FontName(a.font), "Times New Roman");
  editor->SelectAll();
  auto b = Open(wpdBullets, "richedit_dialog_bullets");
  b->findChild<QRadioButton*>(QStringLiteral("number"))->setChecked(true);
  b->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  // The number and its tab are real characters of the paragraph, not decoration added while
  // painting. SetBullets(0) therefore has to take them out of the text again.
  EXPECT_EQ(editor->Document().Par(0).Text(), "1.\tprvni");
  EXPECT_EQ(editor->Document().Par(1).Text(), "2.\tdruhy");
  // A negative first-line indent of 360 twips, a quarter of an inch, hangs the number to the left
  // of the text.
  EXPECT_EQ(editor->Document().Par(1).fmt.indentFirst, -360);
  editor->SelectAll();
  editor->SetBullets(0);
  EXPECT_EQ(Text(), "prvni\r\ndruhy");
}

TEST_F(EditorToolsTest, ToolBarFollowsTheCaretAndFormats) {
  auto* bar = new TWPToolBar(form);
  bar->SetParent(form);
  bar->SetBounds(0, 0, 680, 30);
  editor->SetBounds(0, 32, 680, 420);
  Load("normalni text");
  editor->SetToolBar(bar);
  Show();
  EXPECT_EQ(bar->Editor(), editor);
  auto* font = qobject_cast<QComboBox*>(bar->Item("font"));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->currentText(), QStringLiteral("Arial"));
  editor->SetSelection(0, 8);
  qobject_cast<QToolButton*>(bar->Item("B"))->click();
  EXPECT_TRUE(editor->Document().GetAttr(0).Has(afsBold));
  EXPECT_TRUE(qobject_cast<QToolButton*>(bar->Item("B"))->isChecked());
  // Qt sends textActivated only when the user picks an entry, not when code sets the text, so the
  // test emits it itself.
  emit font->textActivated(QStringLiteral("Courier New"));
  EXPECT_EQ(editor->Document().FontName(editor->Document().GetAttr(2).font), "Courier New");
  qobject_cast<QToolButton*>(bar->Item("C"))->click();
  EXPECT_EQ(editor->Document().Par(0).fmt.align, paCenter);
  // Offset 12 lies in "text", outside the bold word at 0 to 7, so moving the caret there must
  // release the B button.
  editor->SetCPPosition(12);
  EXPECT_FALSE(qobject_cast<QToolButton*>(bar->Item("B"))->isChecked());
  // A style collection of the program fills the style box and applies the choice.
  std::string applied;
  bar->OnApplyStyle = [&](TObject*, const std::string& name) { applied = name; };
  bar->SetStyleNames({"Normální", "Nadpis 1"});
  auto* style = qobject_cast<QComboBox*>(bar->Item("style"));
  // Must hold before itemText(1) is used. A count of exactly 2 also shows that the given names are
  // the box's whole content.
  ASSERT_EQ(style->count(), 2);
  emit style->textActivated(style->itemText(1));
  EXPECT_EQ(applied, "Nadpis 1");
  EXPECT_TRUE(edtest::SaveScreen(form->Peer(), "richedit_toolbar"));
  // The bar goes before the editor here, and the editor must forget its pointer to it.
  delete bar;
  EXPECT_EQ(editor->WPToolBar(), nullptr);
}

TEST_F(EditorToolsTest, RulerShowsTabsAndAClickSetsAndRemovesOne) {
  auto* ruler = new TWPRuler(form);
  ruler->SetParent(form);
  ruler->SetBounds(0, 0, 680, 24);
  auto* vruler = new TWPRuler(form, true);
  vruler->SetParent(form);
  vruler->SetBounds(0, 24, 24, 430);
  editor->SetBounds(24, 24, 656, 430);
  Load("a\tb");
  editor->SetRuler(ruler);
  editor->SetVRuler(vruler);
  Show();
  // The ruler lies over the editor: its x 0 is the editor's.
  ruler->SetBounds(24, 0, 656, 24);
  // The ruler counts from the left edge of the page, so the margin is added; the stored tab counts
  // from the margin. At 567 twips to a centimetre, 1417.5 is 2.5 cm.
  int x = ruler->TwipsToClient(editor->Document().Header().marginLeft + 1417.5);
  VclTest::Click(ruler, x, 12);
  ASSERT_EQ(editor->Document().ParTabs(0).size(), 1u);
  // The position passes through whole pixels, so 80 twips, about 1.4 mm, are allowed.
  EXPECT_NEAR(editor->Document().ParTabs(0)[0].pos, 1417, 80);
  // The same click on an existing tab removes it.
  VclTest::Click(ruler, x, 12);
  EXPECT_TRUE(editor->Document().ParTabs(0).empty());
  // Dragging the left indent marker by 1 cm indents the paragraph.
  const TTextHeader& h = editor->Document().Header();
  int xl = ruler->TwipsToClient(h.marginLeft);
  int x1 = ruler->TwipsToClient(h.marginLeft + 567);
  // The drag runs at y 20, low in the 24 pixel ruler, where it takes hold of the indent marker;
  // the tab clicks above were at y 12.
  VclTest::Drag(ruler, xl, 20, ruler, x1, 20);
  EXPECT_NEAR(editor->Document().Par(0).fmt.indentLeft, 567, 30);
  // The first-line indent is relative to the left one, so it must fall to about -567 as the left
  // one rises to 567.
  EXPECT_NEAR(editor->Document().Par(0).fmt.indentLeft + editor->Document().Par(0).fmt.indentFirst, 0, 1)
      << "the first line stays";
  int xr = ruler->TwipsToClient(h.pageWidth - h.marginRight);
  // Moves left by the same number of pixels as the drag before, since the right indent grows
  // inwards from the right margin.
  VclTest::Drag(ruler, xr, 20, ruler, xr - (x1 - xl), 20);
  EXPECT_NEAR(editor->Document().Par(0).fmt.indentRight, 567, 30);
  editor->SetLayoutMode(wplayFullLayout);
  EXPECT_TRUE(edtest::SaveScreen(form->Peer(), "richedit_rulers"));
}

TEST_F(EditorToolsTest, LayoutModesZoomAndOffsets) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "Radek cislo " + std::to_string(i) + "\r";
  Load(text.c_str());
  int modeEvents = 0;
  editor->OnSetLayoutMode = [&](TObject*) { ++modeEvents; };
  Show();
  int normal = editor->ViewHeight();
  editor->SetLayoutMode(wplayPageGap);
  editor->SetLayoutMode(wplayPageGap);
  // Setting the mode already in force must not fire the event again.
  EXPECT_EQ(modeEvents, 1);
  editor->SetLayoutMode(wplayFullLayout);
  int full = editor->ViewHeight();
  EXPECT_GT(full, normal) << "whole pages with their margins";
  editor->SetZooming(50);
  // Half the zoom should give about half the height; the limit of 60 % leaves room for rounding
  // and for parts that don't scale exactly.
  EXPECT_LT(editor->ViewHeight(), full * 6 / 10);
  editor->SetAutoZoom(wpAutoZoomFullPage);
  EXPECT_LT(editor->Zooming(), 100);
  // Automatic zoom is switched off before 100 is set, so that the pixel checks below run at a
  // fixed scale.
  editor->SetAutoZoom(wpAutoZoomOff);
  editor->SetZooming(100);
  // The wheel scrolls; the caret keeps in view.
  VclTest::Wheel(editor, 100, 100, -120);
  EXPECT_GT(editor->YOffset(), 0);
  editor->SetCPPosition(editor->GetCharCount() - 1);
  TRect r;
  ASSERT_TRUE(editor->CaretClientRect(r));
  EXPECT_GE(r.top, 0);
  EXPECT_LE(r.bottom, editor->Height());
  // A click lands where the caret rectangle of a position says.
  editor->SetCPPosition(40);
  ASSERT_TRUE(editor->CaretClientRect(r));
  // The caret is moved away first; otherwise the last check would pass even if the click did
  // nothing.
  editor->SetCPPosition(41);
  VclTest::Click(editor, r.left + 1, (r.top + r.bottom) / 2);
  EXPECT_EQ(editor->GetCPPosition(), 40u);
}

TEST_F(EditorToolsTest, AKeystrokeLaysOutOnlyItsParagraph) {
  std::string text;
  // With 400 paragraphs, a layout of everything would stand out clearly against the counts of 1
  // and 2 expected below.
  for (int i = 0; i < 400; ++i) text += "Odstavec textu s nekolika slovy, ktery se zalomi do vice radku na strance. \r";
  Load(text.c_str());
  Show();
  EXPECT_GT(editor->PageCount(), 3);
  editor->SetCPPosition(editor->Document().ParStart(200) + 5);
  VclTest::TypeText("x");
  EXPECT_EQ(editor->Layout().LaidOutCount(), 1);
  VclTest::PressKey(VK_RETURN);
  // Return splits the paragraph, so both halves need a layout. Backspace joins them again and
  // leaves one.
  EXPECT_EQ(editor->Layout().LaidOutCount(), 2);
  VclTest::PressKey(VK_BACK);
  EXPECT_EQ(editor->Layout().LaidOutCount(), 1);
  // And the result equals a layout from scratch.
  TRichLayout fresh(&editor->Document());
  fresh.Update();
  // The page counts must agree first, because the loop asks both layouts for each page of the
  // fresh one.
  ASSERT_EQ(fresh.PageCount(), editor->PageCount());
  for (int p = 0; p < fresh.PageCount(); ++p) EXPECT_EQ(fresh.PageStart(p), editor->GetPageStart(p));
}

TEST_F(EditorToolsTest, CellsAlignVerticallyAndFormattingMarksShow) {
  Load("a b\tc");
  Show();
  editor->SetCPPosition(editor->GetCharCount() - 1);
  editor->AddTable(2, 1);
  // The first cell gets three lines.
  editor->SetCPPosition(editor->Document().ParStart(static_cast<size_t>(editor->Document().FindCellPar(1, 0, 0))));
  VclTest::TypeText("1");
  VclTest::PressKey(VK_RETURN);
  VclTest::TypeText("2");
  VclTest::PressKey(VK_RETURN);
  VclTest::TypeText("3");
  // Looked up only now, because the two Returns typed in the first cell pushed the later
  // paragraphs down by two.
  int second = editor->Document().FindCellPar(1, 0, 1);
  ASSERT_GT(second, 0);
  editor->SetCPPosition(editor->Document().ParStart(static_cast<size_t>(second)));
  VclTest::TypeText("dole");
  // Gives the paragraph's y on the first page, or -1 when it isn't placed there.
  auto placedY = [&](int par) {
    for (const TPlacedPar& pp : editor->Layout().Page(0).pars)
      if (pp.par == par) return pp.y;
    return -1.0;
  };
  double top = placedY(second);
  editor->SetVertAlign(cvaBottom);
  double bottom = placedY(second);
  editor->SetVertAlign(cvaCenter);
  double centre = placedY(second);
  // The row is three lines high and "dole" takes one. Bottom alignment leaves two free lines above
  // it and centring leaves one, hence the midpoint checked next.
  EXPECT_GT(bottom, top + 200);
  EXPECT_NEAR(centre, (top + bottom) / 2, 2);
  // The marks are judged by eye in the screenshot; the code only checks that the picture was
  // saved.
  editor->SetViewOptions(TWPViewOptions{wpShowInvisibleText, wpShowGridlines, wpShowCR, wpShowSPC, wpShowTAB});
  EXPECT_TRUE(edtest::SaveScreen(form->Peer(), "richedit_marks"));
}

TEST_F(EditorToolsTest, HeadersGetATrailingParagraphAndPageFieldsShowPageNumbers) {
  Load("text");
  TRichDocument h;
  h.InsertText(0, "Hlavicka ", h.GetAttr(0));
  h.InsertTextField(h.CharCount(true) - 1, "PAGE", h.GetAttr(0));
  editor->AssignToHeader(&h, hfAllPages);
  ASSERT_NE(editor->Document().PageHeader(hfAllPages), nullptr);
  // The assigned document has one paragraph, and assigning it adds an empty one at the end.
  EXPECT_EQ(editor->Document().PageHeader(hfAllPages)->ParCount(), 2u);
  editor->AssignToHeader(nullptr);
  EXPECT_EQ(editor->Document().PageHeader(hfAllPages), nullptr);
  // The header choice per page.
  TRichDocument d;
  TRichDocument first, odd, even, all;
  first.InsertText(0, "F", first.GetAttr(0));
  odd.InsertText(0, "O", odd.GetAttr(0));
  even.InsertText(0, "E", even.GetAttr(0));
  all.InsertText(0, "A", all.GetAttr(0));
  d.SetPageHeader(hfAllPages, &all);
  // Pages count from 0, so index 0 is the first page, 1 an even page and 2 an odd one.
  EXPECT_EQ(HeaderForPage(d, 0, true)->Par(0).Text(), "A");
  d.SetPageHeader(hfEvenPages, &even);
  EXPECT_EQ(HeaderForPage(d, 1, true)->Par(0).Text(), "E");
  // No odd header is set yet, so page index 2 falls back to the one for all pages.
  EXPECT_EQ(HeaderForPage(d, 2, true)->Par(0).Text(), "A");
  d.SetPageHeader(hfOddPages, &odd);
  d.SetPageHeader(hfFirstPage, &first);
  // Index 0 is also an odd page, but the first-page header wins over the odd one.
  EXPECT_EQ(HeaderForPage(d, 0, true)->Par(0).Text(), "F");
  EXPECT_EQ(HeaderForPage(d, 2, true)->Par(0).Text(), "O");
  EXPECT_EQ(HeaderForPage(d, 0, false), nullptr);
}

}  // namespace

namespace {

TEST(WPEditorFormTest, ADemoWindowEditsSwitchesLayoutZoomsAndExports) {
  auto* form = CreateComponent<TWPEditorForm>(nullptr);
  VclTest::ShowAndActivate(form);
  form->Editor()->SetFocus();
  VclTest::ProcessMessages();
  VclTest::TypeText("Posudek o cene nemovitosti");
  VclTest::PressKey(VK_RETURN);
  VclTest::TypeText("Druhy odstavec.");
  EXPECT_EQ(form->Editor()->Document().ParCount(), 2u);
  EXPECT_NE(form->MenuBar(), nullptr);
  // Trigger runs an action by its name and returns false for an unknown one, as "noSuchAction"
  // shows below.
  EXPECT_TRUE(form->Trigger("tableInsert"));
  EXPECT_TRUE(form->Editor()->InTable());
  EXPECT_TRUE(form->Trigger("tableRowAdd"));
  // The inserted table starts with three rows, so one more makes four.
  EXPECT_EQ(form->Editor()->GetTableRowCount(), 4);
  EXPECT_TRUE(form->Trigger("viewFullLayout"));
  EXPECT_EQ(form->Editor()->LayoutMode(), wplayFullLayout);
  EXPECT_TRUE(form->Trigger("viewZoomOut"));
  EXPECT_EQ(form->Editor()->Zooming(), 90);
  EXPECT_EQ(form->StatusBar()->Panels()->Items(1)->Text(), AnsiString("Lupa 90 %"));
  EXPECT_EQ(form->StatusBar()->Panels()->Items(0)->Text(), AnsiString("Strana 1 z 1"));
  // The layout mode and the zoom were changed after the row was added, yet undo takes back the
  // row: view settings are not undo steps.
  EXPECT_TRUE(form->Trigger("editUndo"));
  EXPECT_EQ(form->Editor()->GetTableRowCount(), 3);
  EXPECT_FALSE(form->Trigger("noSuchAction"));
  VclTest::ProcessMessages();
  EXPECT_TRUE(edtest::SaveScreen(form->Peer(), "richedit_editor_window"));
  // Exports as the menu's PDF item does.
  QTemporaryDir dir;
  QString pdf = dir.filePath(QStringLiteral("okno.pdf"));
  TPdfInfo info;
  info.producer = "Vestora";
  EXPECT_TRUE(form->Editor()->ExportPdf(AnsiFromQString(pdf), info));
  EXPECT_TRUE(QFile::exists(pdf));
  delete form;
}

}  // namespace

namespace {

class SpecialTextTest : public edtest::EditorFixture {};

TEST_F(SpecialTextTest, SpecialTextIsShownAsItsAttributeSays) {
  TRichDocument d;
  TAttr a = d.GetAttr(0);
  d.InsertText(0, "x", a);
  TAttr link = a;
  link.Set(afsHyperlink, true);
  d.InsertText(1, "odkaz", link);
  editor->SetDocument(d);
  // Finds the format that the layout applies at one character, with each range running from start
  // up to but not including start + length. A character outside all ranges gives an empty format
  // without underline.
  auto formatAt = [&](int disp) {
    for (const auto& r : editor->Layout().ParLayout(0).layout->formats())
      if (r.start <= disp && disp < r.start + r.length) return r.format;
    return QTextCharFormat();
  };
  // Offset 2 is the "d" of "odkaz", which starts at 1. Blue and underlined is the look before any
  // setting is made.
  EXPECT_EQ(formatAt(2).foreground().color(), QColor(0, 0, 255));
  EXPECT_TRUE(formatAt(2).font().underline());
  EXPECT_FALSE(formatAt(0).font().underline());
  // Only the text colour is switched on. The new attribute replaces the old one as a whole, so the
  // underline disappears along with the blue.
  TCharacterAttr green;
  green.useTextColor = true;
  green.textColor = 0x008000;
  editor->SetSpecialTextAttr(stHyperlink, green);
  EXPECT_EQ(formatAt(2).foreground().color(), QColor(0, 128, 0));
  EXPECT_FALSE(formatAt(2).font().underline());
  EXPECT_TRUE(editor->SpecialTextAttr(stHidden).useBackground);
}

}  // namespace
