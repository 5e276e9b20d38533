// The rich-text editor's paged layout on a 30-page report with tables and
// pictures: paginating it, repainting one A4 page at 100 %, one keystroke
// (only the touched paragraph is laid out again) and its PDF.
// goal: BM_Paginate30Pages under 6 x BM_Baseline/200000
// goal: BM_RepaintA4PageAt100Percent under 6 x BM_Baseline/10000
// goal: BM_KeystrokeIn30Pages under 5 x BM_Baseline/1000
// goal: BM_Pdf30Pages under 3 x BM_Baseline/5000000
#include "platform/richedit/RichLayout.h"
#include "platform/richedit/RichPrint.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/QtBridge.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

using richedit::paJustify;
using richedit::afsBold;
using richedit::afsHidden;
using richedit::ExportRichPdf;
using richedit::MakePicture;
using richedit::paprKeepN;
using richedit::TAttr;
using richedit::TPaintOptions;
using richedit::TPdfInfo;
using richedit::TRichDocument;
using richedit::TRichLayout;
using richedit::TRichObject;
using richedit::TWPRichText;

namespace bench_richedit_layout {
namespace {

// Without a display the benchmarks run offscreen.
const bool kOffscreen = [] {
  // The last argument 0 keeps a platform the caller has already set. This runs during static
  // initialisation, before Report() creates the Qt application, which reads the variable.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return true;
}();

// Draws a colour pattern and encodes it as PNG in memory, so the benchmark needs no picture file.
std::string PngBytes(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  // The masks wrap each channel into 0 to 255: at x = 40 red is 280 & 255 = 24.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  // Copied with its size, since PNG data contains zero bytes.
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// About 30 A4 pages: chapters of justified paragraphs with bold runs and
// hidden commands, a table of 4 x 5 cells and a picture every chapter.
TRichDocument MakeReport() {
  TRichDocument d;
  TAttr plain;
  plain.size = 20;
  plain.font = static_cast<uint16_t>(d.GetFontNr("Arial"));
  TAttr bold = plain;
  bold.style = afsBold;
  TAttr hidden = plain;
  hidden.style = afsHidden;
  TAttr head = plain;
  head.size = 28;
  head.style = afsBold;
  const char* sentence =
      "Oceňovaný pozemek parc. č. 1234/5 se nachází v zastavěném území obce, přístup je po "
      "zpevněné komunikaci, inženýrské sítě jsou na hranici pozemku. ";
  std::string png = PngBytes(200, 150);
  for (int ch = 0; ch < 21; ++ch) {
    uint32_t end = d.CharCount(true) - 1;
    end = d.InsertText(end, "Kapitola " + std::to_string(ch + 1) + "\r", head);
    // The heading's "\r" has opened a new last paragraph, so the heading itself is at ParCount() -
    // 2. The paragraphs below are formatted the same way, after their "\r".
    d.ParMutable(d.ParCount() - 2).fmt.Set(paprKeepN, true);
    for (int p = 0; p < 9; ++p) {
      end = d.CharCount(true) - 1;
      end = d.InsertText(end, "[příkaz]", hidden);
      for (int s = 0; s < 4; ++s) {
        end = d.InsertText(end, sentence, plain);
        if (s == 1) end = d.InsertText(end, "Důležitý údaj. ", bold);
      }
      end = d.InsertText(end, "\r", plain);
      d.ParMutable(d.ParCount() - 2).fmt.align = paJustify;
      d.ParMutable(d.ParCount() - 2).fmt.spaceAfter = 120;
    }
    // Columns come before rows in the call: 4 columns and 5 rows, as the loops below run.
    int32_t t = d.AddTable(d.ParCount() - 1, 4, 5);
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 4; ++c) {
        // Looked up for every cell, because the text of the cells before it has moved the
        // positions.
        int par = d.FindCellPar(t, r, c);
        d.InsertText(d.ParStart(static_cast<size_t>(par)), "Buňka " + std::to_string(r) + "/" + std::to_string(c), plain);
      }
    // The position from before the table is out of date, so the end is taken again.
    end = d.CharCount(true) - 1;
    TRichObject pic = MakePicture(png);
    // 3000 by 2250 keeps the 4:3 shape of the 200 by 150 pixel image.
    pic.widthTw = 3000;
    pic.heightTw = 2250;
    d.InsertPicture(end, pic, plain);
    d.InsertText(d.CharCount(true) - 1, "\r", plain);
  }
  return d;
}

const TRichDocument& Report() {
  // Creates the Qt application before the document. All four benchmarks call Report() first, so
  // the application also exists before they make a layout, a painter or an editor.
  static const TRichDocument doc = [] {
    EnsureQtApplication();
    return MakeReport();
  }();
  return doc;
}

void BM_Paginate30Pages(benchmark::State& state) {
  const TRichDocument& doc = Report();
  TRichLayout layout(&doc);
  for (auto _ : state) {
    // Drops the finished layout; otherwise passes after the first would have little or nothing
    // left to lay out.
    layout.InvalidateAll();
    layout.Update();
    benchmark::DoNotOptimize(layout.PageCount());
  }
  state.counters["pages"] = layout.PageCount();
  state.counters["paragraphs"] = static_cast<double>(doc.ParCount());
}
BENCHMARK(BM_Paginate30Pages)->Unit(benchmark::kMillisecond);

void BM_RepaintA4PageAt100Percent(benchmark::State& state) {
  const TRichDocument& doc = Report();
  TRichLayout layout(&doc);
  // Paginates ahead of the loop: the page size and count are needed below, and only painting is to
  // be timed.
  layout.Update();
  // Layout units are 1440 to the inch and the screen has 96 pixels to the inch, so an A4 width of
  // about 11906 units becomes 793 pixels.
  const double s = 96.0 / 1440.0;
  QImage img(static_cast<int>(layout.PageWidth() * s), static_cast<int>(layout.PageHeight() * s),
             QImage::Format_ARGB32_Premultiplied);
  // The sixth page, or the last one of a shorter report: with 3 pages the index is 2.
  int page = std::min(5, layout.PageCount() - 1);
  for (auto _ : state) {
    QPainter p(&img);
    // Wipes the previous pass. It must precede scale(), because the rectangle is in pixels; scaled
    // by 1/15 it would cover only a corner of the image.
    p.fillRect(img.rect(), Qt::white);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(s, s);
    TPaintOptions o;
    layout.PaintPage(p, page, o);
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  }
}
BENCHMARK(BM_RepaintA4PageAt100Percent)->Unit(benchmark::kMillisecond);

void BM_KeystrokeIn30Pages(benchmark::State& state) {
  const TRichDocument& doc = Report();
  TWPRichText editor(nullptr);
  editor.SetDocument(doc);
  // Asks for the layout once before the loop, so the first keystroke is not charged with laying
  // out the whole report.
  editor.Layout();
  // Ten characters into the middle paragraph, so that there is text both before and after the
  // caret.
  editor.SetCPPosition(doc.ParStart(doc.ParCount() / 2) + 10);
  int laid = 0;
  for (auto _ : state) {
    // Every pass types into the same paragraph, which grows by one character each time.
    editor.InputChar('x');
    // Keeps the count for the last keystroke. A counter that rises with the length of the report
    // means that more than the touched paragraph is laid out again.
    laid = editor.Layout().LaidOutCount();
    benchmark::DoNotOptimize(editor.PageCount());
  }
  state.counters["laid_out_pars"] = laid;
}
BENCHMARK(BM_KeystrokeIn30Pages)->Unit(benchmark::kMillisecond);

void BM_Pdf30Pages(benchmark::State& state) {
  const TRichDocument& doc = Report();
  QString file = QDir::temp().filePath(QStringLiteral("bench_richedit_layout.pdf"));
  TPdfInfo info;
  info.title = "Posudek";
  info.author = "Bench";
  info.producer = "Vestora";
  for (auto _ : state) {
    bool ok = ExportRichPdf(doc, AnsiFromQString(file), info);
    benchmark::DoNotOptimize(ok);
  }
  // Each pass wrote to this one path, so a single removal after the loop is enough.
  QFile::remove(file);
}
BENCHMARK(BM_Pdf30Pages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_richedit_layout
