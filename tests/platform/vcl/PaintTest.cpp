// Painting through the device-context seam: the recording context, text
// layout, shapes, panels, graphic children, and a form saved as a PNG.
#include <QFontMetrics>
#include <QImage>

#include <cstdio>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/StdCtrls.h"
#include "VclTestUtil.h"

namespace {

using PaintTest = VclFixture;

TEST(DrawTextTest, AlignsAndWrapsAsWindowsDoes) {
  TRecordingDC dc;
  TSize w = dc.TextExtent("W");
  // Expected positions are worked out from the context's own measures, so the checks hold in
  // whatever font the machine supplies.
  int lh = dc.TextMetrics().tmHeight;
  TRect r(0, 0, 200, 40);
  // The recorded Rect is where the text landed, not the rectangle passed in. Half of what the text
  // leaves free lies to its left and half above it: a text 20 wide would start at (200 - 20) / 2 =
  // 90.
  dc.DrawText("abc", r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  const auto* op = dc.FindText("abc");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->Rect.left, (200 - dc.TextExtent("abc").cx) / 2);
  EXPECT_EQ(op->Rect.top, (40 - lh) / 2);
  dc.Clear();
  TRect r2(10, 0, 100, 40);
  dc.DrawText("right", r2, DT_SINGLELINE | DT_RIGHT);
  EXPECT_EQ(dc.FindText("right")->Rect.right, 100);
  // Word wrap breaks at blanks; the prefix character is hidden.
  dc.Clear();
  // One pixel less than the whole text needs: the two words cannot share a line, yet each fits
  // alone. The second one then starts exactly one line height down.
  int narrow = dc.TextExtent("aaaa bbbb").cx - 1;
  TRect r3(0, 0, narrow, 100);
  dc.DrawText("aaaa bbbb", r3, DT_WORDBREAK);
  EXPECT_EQ(dc.Texts(), (std::vector<AnsiString>{"aaaa", "bbbb"}));
  EXPECT_EQ(dc.FindText("bbbb")->Rect.top, lh);
  dc.Clear();
  TRect r4(0, 0, 200, 20);
  // A single & is dropped and marks the next letter, while && stands for one real ampersand, so
  // only the second survives in the recorded text.
  dc.DrawText("&Soubor && konec", r4, DT_SINGLELINE);
  EXPECT_EQ(dc.Texts(), (std::vector<AnsiString>{"Soubor & konec"}));
  // DT_CALCRECT only measures.
  dc.Clear();
  TRect calc(0, 0, 0, 0);
  // The height comes back as the return value and the width through the rectangle, which starts
  // out empty and is widened to the text.
  int h = dc.DrawText("xy", calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(h, lh);
  EXPECT_EQ(calc.right, dc.TextExtent("xy").cx);
  EXPECT_TRUE(dc.Ops().empty());
  (void)w;
}

TEST(DrawTextTest, EllipsisShortensWhatDoesNotFit) {
  TRecordingDC dc;
  // Half of the full width is too narrow in any font, so the text has to be cut.
  int width = dc.TextExtent("abcdefgh").cx / 2;
  TRect r(0, 0, width, 20);
  dc.DrawText("abcdefgh", r, DT_SINGLELINE | DT_END_ELLIPSIS);
  ASSERT_EQ(dc.Texts().size(), 1u);
  AnsiString t = dc.Texts()[0];
  // AnsiString counts from 1, so the last three characters start at Length() - 2: in a text of 7
  // they are 5, 6 and 7.
  EXPECT_EQ(t.SubString(t.Length() - 2, 3), "...");
  EXPECT_LE(dc.TextExtent(t).cx, width);
}

TEST(CanvasTest, CanvasRealizesItsObjectsIntoTheContext) {
  TRecordingDC dc;
  TCanvas canvas;
  canvas.SetHandle(dc.Handle());
  canvas.Brush()->SetColor(clYellow);
  canvas.Pen()->SetColor(clRed);
  canvas.Rectangle(1, 2, 30, 40);
  canvas.Font()->SetColor(clBlue);
  canvas.Brush()->SetStyle(bsClear);
  canvas.TextOut(5, 6, "Ahoj");
  // Setting colours and styles records nothing; only the two drawing calls do. Each operation
  // keeps the brush and pen of its own moment, so the later bsClear leaves the rectangle yellow
  // and shows only in the text's transparent background.
  ASSERT_EQ(dc.Ops().size(), 2u);
  EXPECT_EQ(dc.Ops()[0].Kind, TRecordingDC::opRectangle);
  EXPECT_EQ(dc.Ops()[0].Rect, TRect(1, 2, 30, 40));
  EXPECT_EQ(dc.Ops()[0].Brush.Color, clYellow);
  EXPECT_EQ(dc.Ops()[0].Pen.Color, clRed);
  EXPECT_EQ(dc.Ops()[1].TextColor, clBlue);
  EXPECT_EQ(dc.Ops()[1].BkMode, TRANSPARENT);
  canvas.SetHandle(nullptr);
}

TEST(ColorTest, SystemColoursComeFromThePalette) {
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
  TColor window = ColorToRGB(clWindow);
  // clWindow names a palette entry, not a colour, so it has to be resolved before it can be
  // compared. The cast brings both sides to the same unsigned type.
  EXPECT_EQ(static_cast<DWORD>(window), GetSysColor(COLOR_WINDOW));
  EXPECT_NE(ColorToRGB(clHighlight), ColorToRGB(clHighlightText));
  // Red sits in the lowest byte: 1 + 2 * 0x100 + 3 * 0x10000 gives 0x030201. That is also why
  // clRed is 0x0000FF above.
  EXPECT_EQ(RGB(1, 2, 3), 0x030201);
}

TEST(FontTest, SizeAndHeightFollowPixelsPerInch) {
  TFont f;
  f.SetSize(10);
  // A negative height is the character height without the leading. At 96 pixels per inch, 10
  // points are 10 * 96 / 72 = 13.3, kept as -13; the other way, 11 * 72 / 96 = 8.25 gives size 8.
  EXPECT_EQ(f.Height(), -13);
  f.SetHeight(-11);
  EXPECT_EQ(f.Size(), 8);
  int changes = 0;
  f.OnChange = [&](TObject*) { ++changes; };
  // Setting the style it already has must not report a change, so the second call leaves the count
  // at 1. The handler is attached after the size changes, which are therefore not counted.
  f.SetStyle(TFontStyles{fsBold});
  f.SetStyle(TFontStyles{fsBold});
  EXPECT_EQ(changes, 1);
}

TEST_F(PaintTest, GraphicChildrenPaintInTheirOwnCoordinates) {
  TTestForm* f = NewForm();
  auto* shape = new TShape(f);
  shape->SetParent(f);
  shape->SetBounds(20, 30, 40, 20);
  shape->Brush()->SetColor(clLime);
  auto* label = new TLabel(f);
  label->SetParent(f);
  // Ten pixels are too narrow for the caption; the last check shows that the label took its text's
  // width instead.
  label->SetBounds(100, 10, 10, 10);
  label->SetCaption("Kraj:");
  TRecordingDC dc;
  f->PaintTo(dc.Handle(), 0, 0);
  bool sawShape = false;
  for (const auto& op : dc.Ops())
    if (op.Kind == TRecordingDC::opRectangle && op.Brush.Color == clLime) {
      sawShape = true;
      // The operation is in the form's coordinates: the shape's corner at 20, 30 plus its size of
      // 40 x 20 ends at 60, 50.
      EXPECT_EQ(op.Rect, TRect(20, 30, 60, 50));
    }
  EXPECT_TRUE(sawShape);
  const auto* text = dc.FindText("Kraj:");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Rect.left, 100);
  EXPECT_EQ(text->Rect.top, 10);
  // The auto-sized label fits its text.
  EXPECT_EQ(label->Width(), dc.TextExtent("Kraj:").cx);
}

TEST_F(PaintTest, PanelDrawsBevelsAndCentredCaption) {
  TTestForm* f = NewForm();
  auto* p = new TPanel(f);
  p->SetParent(f);
  p->SetBounds(0, 0, 200, 40);
  p->SetCaption("Střed");
  TRecordingDC dc;
  p->PaintTo(dc.Handle(), 0, 0);
  const auto* t = dc.FindText("Střed");
  ASSERT_NE(t, nullptr);
  int w = dc.TextExtent("Střed").cx;
  // When the free width is odd the half pixel has to go to one side, hence the tolerance of one.
  EXPECT_NEAR(t->Rect.left, (200 - w) / 2, 1);
  int highlights = 0;
  for (const auto& op : dc.Ops())
    if (op.Kind == TRecordingDC::opFillRect && op.Brush.Color == clBtnHighlight) ++highlights;
  EXPECT_EQ(highlights, 2);  // top and left of the raised bevel
}

TEST_F(PaintTest, FormIsSavedAsAPng) {
  TTestForm* f = NewForm();
  f->SetCaption("Náhled");
  auto* p = new TPanel(f);
  p->SetParent(f);
  p->SetBounds(10, 10, 120, 30);
  p->SetCaption("Panel");
  VclTest::ShowAndActivate(f);
  std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/form.png";
  ASSERT_TRUE(SaveControlImage(f, AnsiString(path)));
  QImage img(QString::fromStdString(path));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), f->Width());
  EXPECT_EQ(img.height(), f->Height());
  std::remove(path.c_str());
}

// Text widths are kept between paints; a width kept for one font never
// answers for another (size, weight, slant, family), and a text keeps its
// own width whichever texts and fonts were measured before.
TEST_F(PaintTest, KeptTextWidthsBelongToTheirFont) {
  // Each variant differs from the regular font in one attribute only, so a kept width looked up
  // without that attribute would come back wrong here.
  TFontData regular;
  regular.Name = "Tahoma";
  regular.Height = -11;
  TFontData bigger = regular;
  bigger.Height = -20;
  TFontData bold = regular;
  bold.Style = TFontStyles() << fsBold;
  TFontData italic = regular;
  italic.Style = TFontStyles() << fsItalic;
  TFontData mono = regular;
  mono.Name = "Courier New";
  // The regular and the bigger font come again at the end, so their widths are asked for once more
  // after other fonts were measured in between.
  const std::vector<TFontData> fonts = {regular, bigger, bold, italic, mono, regular, bigger};
  // The fourth text is the first with a blank added, so the two must not share a width.
  const std::vector<AnsiString> texts = {"Plocha místností", "1 234,50", "W", "Plocha místností ", "iiii"};
  TRecordingDC dc;
  dc.TextExtent("W");  // the application the fonts need
  // In the second round every pair has been measured before. The expected numbers come from fresh
  // Qt metrics each time, never from the context, so a wrongly kept width cannot confirm itself.
  for (int round = 0; round < 2; ++round)
    for (const TFontData& f : fonts) {
      dc.Font = f;
      const QFontMetrics fm(QFontFromData(f));
      for (const AnsiString& t : texts) {
        EXPECT_EQ(dc.TextExtent(t).cx, fm.horizontalAdvance(QStringFromAnsi(t))) << t.c_str() << " " << f.Height;
        EXPECT_EQ(dc.TextExtent(t).cy, fm.height());
      }
      EXPECT_EQ(dc.TextMetrics().tmAscent, fm.ascent());
    }
  // The bigger font is wider for the same text: the widths are not shared.
  dc.Font = regular;
  const int small = dc.TextExtent("Plocha").cx;
  dc.Font = bigger;
  EXPECT_GT(dc.TextExtent("Plocha").cx, small);
}

}  // namespace
