// Pagination, page fields, PDF export and printing to a PDF-file printer,
// checked with poppler's pdftotext, pdfinfo and pdffonts.
#include "EditorTestUtil.h"
#include <cctype>
#include <string>
#include <vector>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

#include "platform/richedit/RichLayout.h"
#include "platform/richedit/RichPrint.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/vcl/QtBridge.h"
#include "support/ScopedHook.h"

using richedit::afsHidden;
using richedit::ExportRichPdf;
using richedit::GetFieldTextHook;
using richedit::hfAllPages;
using richedit::hfEvenPages;
using richedit::hfFirstPage;
using richedit::hfOddPages;
using richedit::MakePicture;
using richedit::paCenter;
using richedit::paLeft;
using richedit::paprKeepN;
using richedit::paprNewPage;
using richedit::paRight;
using richedit::PrintRichDocument;
using richedit::SetFieldTextHook;
using richedit::SetPdfDocumentInfo;
using richedit::TAttr;
using richedit::TFieldContext;
using richedit::TPageInfo;
using richedit::TPaintOptions;
using richedit::TParLayout;
using richedit::TPdfInfo;
using richedit::TPlacedPar;
using richedit::TRichDocument;
using richedit::TRichLayout;
using richedit::TRichObject;
using richedit::TRichPrintJob;
using richedit::TRtfWriter;
using richedit::TTextHeader;
using richedit::TWPRichText;

namespace {

// A program that cannot be started or needs more than 20 seconds gives an empty string. Only
// standard output is returned; ToolErrors further down reads the other stream.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages count from 1 here. The same number as first and last page limits the output to that page,
// and "-" sends it to standard output. The -layout option keeps a header or footer together on its
// line, so whole lines can be searched for.
QString PageText(const QString& pdf, int page) {
  return RunTool(QStringLiteral("pdftotext"),
             {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
              QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int PdfPages(const QString& pdf) {
  QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  for (const QString& line : info.split('\n'))
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  // No page count in the output gives -1, which equals no expected number.
  return -1;
}

// A one-paragraph text with a page field.
TRichDocument HeaderText(const char* before, bool withCount) {
  TRichDocument h;
  // Even an empty text has attributes at position 0, those of its break. They serve as the
  // defaults here.
  TAttr a = h.GetAttr(0);
  h.InsertText(0, before, a);
  // The position before the last break is worked out anew for each piece, so the text and the
  // fields line up in the order of the calls.
  h.InsertTextField(h.CharCount(true) - 1, "PAGE", a);
  if (withCount) {
    h.InsertText(h.CharCount(true) - 1, " z ", a);
    h.InsertTextField(h.CharCount(true) - 1, "NUMPAGES", a);
  }
  return h;
}

// n pages: one paragraph per page, each after a page break, with headers
// for the first, odd and even pages and a footer on all pages.
TRichDocument PagedDocument(int n) {
  TRichDocument d;
  TAttr a = d.GetAttr(0);
  for (int i = 0; i < n; ++i) {
    // The new paragraph has to exist before its text and its page break can be set. The first
    // paragraph gets no break, so paragraph i stands on page i + 1.
    if (i > 0) d.InsertText(d.CharCount(true) - 1, "\r", a);
    d.InsertText(d.CharCount(true) - 1, "Obsah stranky " + std::to_string(i + 1), a);
    if (i > 0) d.ParMutable(d.ParCount() - 1).fmt.Set(paprNewPage, true);
  }
  TRichDocument first;
  first.InsertText(0, "Titulni list", first.GetAttr(0));
  // Page 1 gets this header in place of the one for odd pages, which therefore first shows on page
  // 3.
  d.SetPageHeader(hfFirstPage, &first);
  TRichDocument odd = HeaderText("Licha strana ", true);
  d.SetPageHeader(hfOddPages, &odd);
  TRichDocument even = HeaderText("Suda strana ", true);
  d.SetPageHeader(hfEvenPages, &even);
  TRichDocument foot = HeaderText("Strana ", true);
  TAttr fa = foot.GetAttr(0);
  foot.InsertText(foot.CharCount(true) - 1, " - ", fa);
  // This field is no page number. Its text comes from the callback installed by the fixture.
  foot.InsertTextField(foot.CharCount(true) - 1, "POSUDEK", fa);
  d.SetPageFooter(hfAllPages, &foot);
  return d;
}

class RichPrintTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    EnsureQtApplication();
    // Supplies the text of the fields while a test runs. Page numbers arrive counted from 1, and
    // an unknown field shows its own name.
    fields = vestora_test::ScopedHook(GetFieldTextHook, SetFieldTextHook, [](const std::string& name, const TFieldContext& ctx) -> std::string {
      if (name == "PAGE") return std::to_string(ctx.page);
      if (name == "NUMPAGES") return std::to_string(ctx.pageCount);
      if (name == "POSUDEK") return "Posudek 17/2026";
      return name;
    });
  }
  QString File(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
  vestora_test::ScopedHook fields;
  QTemporaryDir dir;
};

TEST_F(RichPrintTest, PageBreaksKeepWithNextAndPageStarts) {
  TRichDocument d = PagedDocument(3);
  TRichLayout l(&d);
  l.Update();
  ASSERT_EQ(l.PageCount(), 3);
  EXPECT_TRUE(l.Page(1).manualBreak);
  EXPECT_EQ(l.PageStart(0), 0u);
  EXPECT_EQ(l.PageStart(1), d.ParStart(1));
  // A page's length includes its paragraph breaks, so page 0 reaches up to the start of paragraph
  // 1.
  EXPECT_EQ(l.PageLength(0), d.ParStart(1));
  EXPECT_EQ(l.PageStart(2) + l.PageLength(2), d.CharCount(true));
  // A long text flows over pages; every line is placed once.
  TRichDocument big;
  std::string para(600, 'x');
  // A blank in every eighth place gives the layout somewhere to wrap the 600 characters.
  for (size_t i = 0; i < para.size(); i += 8) para[i] = ' ';
  for (int i = 0; i < 60; ++i) big.InsertText(big.CharCount(true) - 1, para + "\r", big.GetAttr(0));
  TRichLayout lb(&big);
  lb.Update();
  EXPECT_GT(lb.PageCount(), 2);
  // Compares the lines the layout made with the lines put on pages. A line lost or placed twice at
  // a page end would make the sums differ.
  size_t lines = 0, placed = 0;
  for (size_t p = 0; p < big.ParCount(); ++p) lines += lb.ParLayout(p).lines.size();
  for (int pg = 0; pg < lb.PageCount(); ++pg)
    for (const TPlacedPar& pp : lb.Page(pg).pars) {
      // lastLine is itself part of the piece, hence the 1. A paragraph split over two pages
      // contributes two pieces.
      placed += static_cast<size_t>(pp.lastLine - pp.firstLine + 1);
      EXPECT_LE(pp.clipBottom, lb.BodyTop() + lb.BodyHeight() + 1) << "page " << pg;
    }
  EXPECT_EQ(placed, lines);
  // Keep-with-next moves a heading to the page of its paragraph: the
  // heading is put on the last line of the first page.
  auto build = [](int lines) {
    TRichDocument kn;
    TAttr a = kn.GetAttr(0);
    for (int i = 0; i < lines; ++i) kn.InsertText(kn.CharCount(true) - 1, "radek\r", a);
    kn.InsertText(kn.CharCount(true) - 1, "Nadpis\rText pod nadpisem\rdalsi", a);
    return kn;
  };
  // How many lines fit on a page depends on the font, so the count is searched for: the first one
  // where the heading is on page 0 and the text below it on page 1.
  int found = -1;
  for (int lines = 20; lines < 80 && found < 0; ++lines) {
    TRichDocument kn = build(lines);
    TRichLayout lk(&kn);
    lk.Update();
    if (lk.PageOfPos(kn.ParStart(static_cast<size_t>(lines))) == 0 &&
        lk.PageOfPos(kn.ParStart(static_cast<size_t>(lines) + 1)) == 1)
      found = lines;
  }
  // Without such a count the check below would prove nothing, so the test stops here.
  ASSERT_GT(found, 0);
  TRichDocument kn = build(found);
  // The heading is paragraph number "found", since that many lines stand before it. Only the flag
  // differs from the layout just measured, so the move must come from it.
  kn.ParMutable(static_cast<size_t>(found)).fmt.Set(paprKeepN, true);
  TRichLayout lk(&kn);
  lk.Update();
  EXPECT_EQ(lk.PageOfPos(kn.ParStart(static_cast<size_t>(found))), 1);
  EXPECT_EQ(lk.PageOfPos(kn.ParStart(static_cast<size_t>(found) + 1)), 1);
}

// A run of paragraphs each kept with the next (a table's last line, the
// object's closing line, the next object's heading) moves to a new page as
// one: the closing line never stands on a page without the line above it,
// wherever the page ends.
TEST_F(RichPrintTest, AKeptRunMovesToTheNextPageWhole) {
  auto build = [](int lines) {
    TRichDocument kn;
    TAttr a = kn.GetAttr(0);
    for (int i = 0; i < lines; ++i) kn.InsertText(kn.CharCount(true) - 1, "radek\r", a);
    kn.InsertText(kn.CharCount(true) - 1, "Cena porostu celkem\rCena Chmelnice\rDalsi objekt\rText pod nadpisem", a);
    // The first three closing paragraphs are each tied to the next one. The fourth has no flag but
    // is held by the third.
    for (int k = 0; k < 3; ++k) kn.ParMutable(static_cast<size_t>(lines + k)).fmt.Set(paprKeepN, true);
    return kn;
  };
  int moved = 0;
  // Adding one line at a time lets the page end fall before, inside and behind the run.
  for (int lines = 20; lines < 80; ++lines) {
    TRichDocument kn = build(lines);
    TRichLayout lk(&kn);
    lk.Update();
    const size_t total = static_cast<size_t>(lines);
    const int page = lk.PageOfPos(kn.ParStart(total));
    for (size_t k = 1; k <= 3; ++k)
      EXPECT_EQ(lk.PageOfPos(kn.ParStart(total + k)), page) << lines << " lines, paragraph " << k;
    // Counts the layouts where the page ends exactly before the run: its first line is on page 1
    // while the line above it is still on page 0.
    if (page == 1 && lk.PageOfPos(kn.ParStart(total - 1)) == 0) ++moved;
  }
  // The run was moved at least once, with the line before it left behind.
  EXPECT_GE(moved, 1);
}

TEST_F(RichPrintTest, PdfShowsHeadersAndPageFieldsAndCarriesDocumentInformation) {
  TRichDocument d = PagedDocument(3);
  TPdfInfo info;
  info.title = "Znalecký posudek";
  info.author = "Ing. Jan Novák";
  info.producer = "Vestora";
  QString pdf = File("posudek.pdf");
  std::string err;
  ASSERT_TRUE(ExportRichPdf(d, AnsiFromQString(pdf), info, &err)) << err;
  ASSERT_EQ(PdfPages(pdf), 3);
  QString p1 = PageText(pdf, 1), p2 = PageText(pdf, 2), p3 = PageText(pdf, 3);
  EXPECT_TRUE(p1.contains(QStringLiteral("Titulni list"))) << p1.toStdString();
  EXPECT_FALSE(p1.contains(QStringLiteral("Licha strana")));
  // Text and fields of the footer come out as one line, with the page, the page count and the
  // callback's text filled in.
  EXPECT_TRUE(p1.contains(QStringLiteral("Strana 1 z 3 - Posudek 17/2026"))) << p1.toStdString();
  EXPECT_TRUE(p2.contains(QStringLiteral("Suda strana 2 z 3"))) << p2.toStdString();
  EXPECT_TRUE(p2.contains(QStringLiteral("Obsah stranky 2")));
  EXPECT_TRUE(p3.contains(QStringLiteral("Licha strana 3 z 3"))) << p3.toStdString();
  EXPECT_TRUE(p3.contains(QStringLiteral("Strana 3 z 3")));
  QString meta = RunTool(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(meta.contains(QStringLiteral("Znalecký posudek"))) << meta.toStdString();
  EXPECT_TRUE(meta.contains(QStringLiteral("Ing. Jan Novák")));
  // The tool pads its labels with blanks, so the pattern accepts whatever number of them.
  EXPECT_TRUE(meta.contains(QRegularExpression(QStringLiteral("Producer:\\s+Vestora"))));
  // Every font is embedded.
  QString fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
  QStringList rows = fonts.split('\n', Qt::SkipEmptyParts);
  // The listing begins with two heading lines. More than two rows means at least one font is there
  // to be checked.
  ASSERT_GT(rows.size(), 2);
  for (int i = 2; i < rows.size(); ++i) EXPECT_TRUE(rows[i].contains(QStringLiteral(" yes "))) << rows[i].toStdString();
}

TEST_F(RichPrintTest, HiddenTextIsNotExported) {
  TRichDocument d;
  TAttr a = d.GetAttr(0);
  d.InsertText(0, "viditelne ", a);
  a.Set(afsHidden, true);
  d.InsertText(d.CharCount(true) - 1, "SKRYTYPRIKAZ", a);
  QString pdf = File("hidden.pdf");
  ASSERT_TRUE(ExportRichPdf(d, AnsiFromQString(pdf), TPdfInfo{}));
  QString t = PageText(pdf, 1);
  EXPECT_TRUE(t.contains(QStringLiteral("viditelne")));
  // Only the beginning of the word is searched for, so that even a part of the hidden text would
  // be noticed.
  EXPECT_FALSE(t.contains(QStringLiteral("SKRYTY")));
}

TEST_F(RichPrintTest, PrintingEvenPagesInTwoCopiesToAPdfPrinter) {
  TRichDocument d = PagedDocument(5);
  TPrinter printer;
  QString pdf = File("tisk.pdf");
  printer.SetOutputFile(AnsiFromQString(pdf));
  TRichPrintJob job;
  job.pages = ppsEven;
  job.copies = 2;
  std::string err;
  ASSERT_TRUE(PrintRichDocument(d, job, &printer, &err)) << err;
  ASSERT_EQ(PdfPages(pdf), 4);
  // Collated copies repeat the whole selection: 2 and 4, then 2 and 4 again. The header still
  // shows 5 pages in total, so the count is the document's and not the number printed.
  const int expected[] = {2, 4, 2, 4};
  for (int i = 0; i < 4; ++i) {
    QString t = PageText(pdf, i + 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Obsah stranky %1").arg(expected[i]))) << i << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Suda strana %1 z 5").arg(expected[i]))) << i;
  }
  // Uncollated copies repeat every page; a range picks pages.
  job.collate = false;
  job.fromPage = 2;
  job.toPage = 3;
  job.pages = ppsAll;
  ASSERT_TRUE(PrintRichDocument(d, job, &printer, &err)) << err;
  ASSERT_EQ(PdfPages(pdf), 4);
  EXPECT_TRUE(PageText(pdf, 2).contains(QStringLiteral("Obsah stranky 2")));
  EXPECT_TRUE(PageText(pdf, 3).contains(QStringLiteral("Obsah stranky 3")));
  // An empty range prints nothing and says so.
  job.fromPage = 6;
  job.toPage = 0;
  job.pages = ppsEven;
  TRichDocument one;
  one.InsertText(0, "x", one.GetAttr(0));
  EXPECT_FALSE(PrintRichDocument(one, job, &printer, &err));
  EXPECT_FALSE(err.empty());
}

TEST_F(RichPrintTest, PageListsOfJobs) {
  struct Case {
    int count, from, to;
    TPrintPageSet set;
    std::vector<int> pages;
  } cases[] = {
      {5, 1, 0, ppsAll, {0, 1, 2, 3, 4}}, {5, 2, 4, ppsAll, {1, 2, 3}}, {5, 1, 0, ppsOdd, {0, 2, 4}},
      {5, 1, 0, ppsEven, {1, 3}},        {5, 0, 99, ppsEven, {1, 3}},  {1, 1, 0, ppsEven, {}},
      {0, 1, 0, ppsAll, {}},
  };
  // The range is given in page numbers from 1, the result in indexes from 0: pages 2 to 4 become
  // 1, 2, 3. A last page of 0 means the end of the document, and values outside it are cut to fit.
  // Odd and even go by the page number, so even pages have indexes 1 and 3.
  for (const Case& c : cases) EXPECT_EQ(PrintPageList(c.count, c.from, c.to, c.set), c.pages) << c.count << c.from;
  // Collated copies repeat the list as a whole, the others repeat each entry in its place.
  EXPECT_EQ(PrintJobPages({1, 3}, 2, true), (std::vector<int>{1, 3, 1, 3}));
  EXPECT_EQ(PrintJobPages({1, 3}, 2, false), (std::vector<int>{1, 1, 3, 3}));
}

TEST_F(RichPrintTest, DocumentInformationOfAForeignFileIsRefused) {
  QString bad = File("bad.pdf");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a pdf");
  f.close();
  // The refusal must also leave the file as it was, so its content is read back below.
  EXPECT_FALSE(SetPdfDocumentInfo(AnsiFromQString(bad), TPdfInfo{}));
  QFile g(bad);
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  EXPECT_EQ(g.readAll(), QByteArray("not a pdf"));
}

TEST_F(RichPrintTest, PrintDialogsRenderAndChooseThePdfPrinter) {
  QString pdf = File("dialog.pdf");
  int shown = 0;
  // The callback takes the user's part: it runs for each dialog, fills in the fields and arranges
  // for the dialog to be accepted. It captures local variables by reference, so it has to be taken
  // out before they end.
  vestora_test::ScopedHook dialogs(SetPrintDialogShowHook, [&](QDialog* d) {
    ++shown;
    d->adjustSize();
    // The whole caption fits beside the title bar's icon and buttons
    // (about 120 pixels): "Nastavení tiskárny" is not cut.
    EXPECT_GE(d->width(), d->fontMetrics().horizontalAdvance(d->windowTitle()) + 120)
        << d->windowTitle().toStdString();
    edtest::SaveScreen(d, "print_dialog_" + std::to_string(shown));
    auto* file = d->findChild<QLineEdit*>(QStringLiteral("file"));
    // A dialog without both of these fields is only measured, saved as a picture and accepted.
    if (auto* printer = d->findChild<QComboBox*>(QStringLiteral("printer")); printer && file) {
      printer->setCurrentIndex(printer->count() - 1);
      file->setText(pdf);
      d->findChild<QComboBox*>(QStringLiteral("pageset"))->setCurrentIndex(2);
      d->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(2);
    }
    // The timer fires once the dialog runs its event loop. Calling accept() directly at this point
    // would come before the dialog waits for an answer.
    QTimer::singleShot(0, d, &QDialog::accept);
  });
  TPrintDialog pd(nullptr);
  pd.MaxPage = 5;
  ASSERT_TRUE(pd.Execute());
  // Entry 2 of the list of page sets stands for the even pages, and the 2 copies come from the
  // number field.
  EXPECT_EQ(pd.PageSet, ppsEven);
  EXPECT_EQ(pd.Copies, 2);
  EXPECT_EQ(AnsiFromQString(pdf), Printer()->OutputFile());
  TPrinterSetupDialog sd(nullptr);
  EXPECT_TRUE(sd.Execute());
  TPageSetupDialog pg(nullptr);
  EXPECT_TRUE(pg.Execute());
  // Margins are in twips, 1440 to the inch, so the default left margin is one inch.
  EXPECT_EQ(pg.MarginLeftTw, 1440);
  dialogs.Restore();
  // Printer() is shared beyond this test, so the output file chosen here is cleared again.
  Printer()->SetOutputFile(AnsiString());
  EXPECT_EQ(shown, 3);
}

}  // namespace

namespace {

// Damaged and odd RTF (the reader's regression files and mutations of a
// report) is laid out, painted and exported without harm.
TEST_F(RichPrintTest, DamagedTextsAreLaidOutPaintedAndExported) {
  std::vector<std::string> inputs;
  // This local name hides the fixture's temporary directory. File() is a member and still uses the
  // temporary one.
  QDir dir(QString::fromStdString(VESTORA_TEST_DATA_DIR "/richedit/fuzz"));
  for (const QString& f : dir.entryList({QStringLiteral("*.rtf")}, QDir::Files)) {
    QFile file(dir.filePath(f));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray b = file.readAll();
    inputs.emplace_back(b.constData(), static_cast<size_t>(b.size()));
  }
  // The base text gets a table and hidden characters besides its headers and fields, so the
  // mutations can hit many kinds of control words.
  TRichDocument base = PagedDocument(3);
  base.AddTable(1, 3, 2);
  TAttr a = base.GetAttr(0);
  a.Set(afsHidden, true);
  base.InsertText(3, "skryte", a);
  std::string rtf = base.ToRtf();
  // The fixed seed makes each mutation repeatable, so the index printed on a failure is enough to
  // find the input again.
  uint32_t seed = 7;
  for (int i = 0; i < 150; ++i) {
    std::string m = rtf;
    // Six changes are applied to each copy, each at a place drawn anew from the text's current
    // length.
    for (int k = 0; k < 6; ++k) {
      seed = seed * 1664525u + 1013904223u;
      size_t at = (seed >> 4) % m.size();
      switch ((seed >> 28) % 3) {
        // Bits 20 to 27 of the seed become the new byte, which may be a brace, a backslash or a
        // control character.
        case 0: m[at] = static_cast<char>(seed >> 20); break;
        // Removes up to 39 bytes. A count that reaches beyond the end is cut there by erase.
        case 1: m.erase(at, (seed >> 12) % 40); break;
        // Inserts extreme values for cell edge, row offset, indent, font size and line spacing,
        // whatever the surrounding group is.
        default: m.insert(at, "\\cellx999999999\\trleft-99999\\li-32768\\fs32000\\sl-32000 "); break;
      }
    }
    inputs.push_back(m);
  }
  QImage img(200, 280, QImage::Format_ARGB32_Premultiplied);
  for (size_t i = 0; i < inputs.size(); ++i) {
    TRichDocument d = TRichDocument::FromRtf(inputs[i]);
    TRichLayout l(&d);
    l.Update();
    // Even an unreadable text must give one page. The upper limit catches a layout that goes on
    // making pages out of absurd sizes.
    ASSERT_GE(l.PageCount(), 1);
    ASSERT_LT(l.PageCount(), 5000) << i;
    QPainter p(&img);
    // Both axes take the same factor from the page's width, so the page keeps its proportions.
    p.scale(200 / l.PageWidth(), 200 / l.PageWidth());
    for (int pg = 0; pg < std::min(3, l.PageCount()); ++pg) l.PaintPage(p, pg, TPaintOptions());
    p.end();
    // Only every fortieth input is also exported, starting with the first. Each export overwrites
    // the same file.
    if (i % 40 == 0) {
      QString pdf = File("damaged.pdf");
      EXPECT_TRUE(ExportRichPdf(d, AnsiFromQString(pdf), TPdfInfo{})) << i;
    }
  }
}

}  // namespace

namespace {

// Runs a tool for its complaints: an empty result is what the callers expect of a PDF the tool
// could read without trouble.
QString ToolErrors(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardError());
}

// A 300 × 200 colour picture with detail everywhere, so that the encoder
// has work to do.
QImage NoisyPicture(uint32_t seed) {
  QImage img(300, 200, QImage::Format_RGB32);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      // The seed is a parameter passed by value, so the same number gives the same picture in each
      // call.
      seed = seed * 1103515245u + 12345u;
      img.setPixel(x, y, qRgb((x + (seed >> 16)) & 255, (y * 3 + (seed >> 8)) & 255, (x * y) & 255));
    }
  return img;
}

TEST_F(RichPrintTest, PicturesGoIntoThePdfAsJpegOfTheChosenQuality) {
  QImage img = NoisyPicture(3);
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  TRichDocument d;
  d.InsertText(0, "Foto: ", d.GetAttr(0));
  TRichObject pic = MakePicture(std::string(png.constData(), static_cast<size_t>(png.size())));
  // 4500 by 3000 twips keeps the 3 to 2 shape of the 300 by 200 pixels.
  pic.widthTw = 4500;
  pic.heightTw = 3000;
  // "Foto: " has six characters, so position 6 is directly behind its blank.
  d.InsertPicture(6, pic, d.GetAttr(0));
  TPdfInfo q75;
  q75.title = "Foto";
  TPdfInfo asQt = q75;
  // The two exports differ only in this value. The default corresponds to quality 75, while 0
  // gives the file to compare with.
  asQt.jpegQuality = 0;
  QString a = File("q75.pdf"), b = File("qt.pdf");
  ASSERT_TRUE(ExportRichPdf(d, AnsiFromQString(a), q75));
  ASSERT_TRUE(ExportRichPdf(d, AnsiFromQString(b), asQt));
  // The file at quality 75 must be more than a tenth smaller than the other, so a mere difference
  // in overhead does not pass.
  EXPECT_LT(QFileInfo(a).size(), QFileInfo(b).size() * 9 / 10);
  // The rewritten file is sound: the tools read it without complaint.
  EXPECT_EQ(ToolErrors(QStringLiteral("pdfinfo"), {a}), QString());
  EXPECT_EQ(ToolErrors(QStringLiteral("pdftotext"), {a, QStringLiteral("-")}), QString());
  EXPECT_TRUE(PageText(a, 1).contains(QStringLiteral("Foto:")));
  QString list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), a});
  EXPECT_TRUE(list.contains(QStringLiteral("jpeg"))) << list.toStdString();
  EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {a}).contains(QStringLiteral("Foto")));
}

// A picture's bytes in a file format, and the JPEG of quality 75 its image
// gives.
struct TEncoded {
  std::string file;
  QByteArray jpeg75;
};

TEncoded Encoded(const QImage& img, const char* format) {
  QByteArray file;
  QBuffer buf(&file);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, format);
  // The expected JPEG is made from the picture as read back. The document holds only the encoded
  // file, and where that is a JPEG, decoding it no longer gives the original pixels.
  QImage back;
  back.loadFromData(file);
  QByteArray jpeg;
  QBuffer out(&jpeg);
  out.open(QIODevice::WriteOnly);
  QImageWriter w(&out, "jpeg");
  w.setQuality(75);
  // A grey image stays grey and gives a JPEG with one component. Other formats are brought to RGB,
  // which also drops an alpha channel.
  w.write(back.format() == QImage::Format_Grayscale8 ? back : back.convertToFormat(QImage::Format_RGB32));
  return {std::string(file.constData(), static_cast<size_t>(file.size())), jpeg};
}

// The PDF without its creation times.
QByteArray WithoutCreationTimes(QByteArray pdf) {
  static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9+\\-Z']*\\)"));
  // Latin-1 maps each byte to one character and back, so the binary streams survive the
  // replacement unchanged.
  return QString::fromLatin1(pdf).replace(date, QStringLiteral("/CreationDate ()")).toLatin1();
}

// Each picture goes into the PDF once, as the JPEG of the chosen quality its
// image gives, passed through: a colour photograph drawn twice, a grey one,
// one with an alpha channel it leaves opaque, and a picture with
// transparency, which the PDF writer keeps as it does.
// The same text written twice gives the same bytes but for the creation time.
TEST_F(RichPrintTest, EachPictureIsStoredOnceAsTheJpegOfItsImage) {
  // The four pictures cover one case each: colour, grey, partly transparent with alpha 100, and an
  // alpha channel where each pixel has 255. They go in as encoded files, since the exporter starts
  // from those.
  const QImage colour = NoisyPicture(7);
  QImage grey(120, 90, QImage::Format_Grayscale8);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) grey.setPixel(x, y, qRgb((x * 2 + y) & 255, (x * 2 + y) & 255, (x * 2 + y) & 255));
  QImage clear(40, 30, QImage::Format_ARGB32);
  clear.fill(qRgba(200, 0, 0, 100));
  QImage opaque(60, 40, QImage::Format_ARGB32);
  opaque.fill(qRgba(10, 120, 30, 255));
  const TEncoded photo = Encoded(colour, "JPEG"), scan = Encoded(grey, "PNG"), mark = Encoded(clear, "PNG"),
                 logo = Encoded(opaque, "PNG");

  TRichDocument d;
  d.InsertText(0, "A B C D", d.GetAttr(0));
  TRichObject photoPic = MakePicture(photo.file);
  photoPic.widthTw = 3000;
  photoPic.heightTw = 2000;
  TRichObject scanPic = MakePicture(scan.file);
  TRichObject markPic = MakePicture(mark.file);
  // Inserted from the back so that the earlier positions stay valid. Position 7 is behind "D" and
  // is used twice, which puts the transparent picture before the opaque one. The photograph ends
  // up behind both "A" and "B".
  d.InsertPicture(7, MakePicture(logo.file), d.GetAttr(0));
  d.InsertPicture(7, markPic, d.GetAttr(0));
  d.InsertPicture(5, scanPic, d.GetAttr(0));
  d.InsertPicture(3, photoPic, d.GetAttr(0));
  d.InsertPicture(1, photoPic, d.GetAttr(0));
  TPdfInfo info;
  info.title = "Fotky";
  const QString a = File("pictures-a.pdf"), b = File("pictures-b.pdf");
  ASSERT_TRUE(ExportRichPdf(d, AnsiFromQString(a), info));
  QFile fa(a);
  ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
  const QByteArray pdf = fa.readAll();
  fa.close();

  // Searching for the complete JPEG proves that the bytes were passed through unaltered. A second
  // stored copy would raise the count to 2.
  EXPECT_EQ(pdf.count(photo.jpeg75), 1) << "the photograph once, drawn twice";
  EXPECT_EQ(pdf.count(scan.jpeg75), 1);
  EXPECT_EQ(pdf.count(logo.jpeg75), 1) << "an alpha channel every pixel leaves opaque";
  // The length ties this dictionary to the photograph, since the other pictures are stored under
  // the same filter.
  EXPECT_EQ(pdf.count("/Filter /DCTDecode\n/Length " + QByteArray::number(photo.jpeg75.size())), 1);
  // The grey picture must also be declared grey, because its JPEG has one component and not three.
  EXPECT_EQ(pdf.count("/ColorSpace /DeviceGray\n/Filter /DCTDecode\n/Length " + QByteArray::number(scan.jpeg75.size())),
            1);
  // The tools read the pictures: the two JPEGs at their sizes, and the
  // transparent one with its mask.
  EXPECT_EQ(ToolErrors(QStringLiteral("pdfinfo"), {a}), QString());
  const QString list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), a});
  // The columns are width, height, colour space, components, bits for each component and encoding.
  static const QRegularExpression photoRow(QStringLiteral("image +300 +200 +rgb +3 +8 +jpeg"));
  static const QRegularExpression scanRow(QStringLiteral("image +120 +90 +gray +1 +8 +jpeg"));
  static const QRegularExpression logoRow(QStringLiteral("image +60 +40 +rgb +3 +8 +jpeg"));
  static const QRegularExpression maskRow(QStringLiteral("smask +40 +30 "));
  // The tool lists a picture for each time it is drawn, so two rows here agree with the single
  // stored stream counted above.
  EXPECT_EQ(list.count(photoRow), 2) << list.toStdString();
  EXPECT_EQ(list.count(scanRow), 1) << list.toStdString();
  EXPECT_EQ(list.count(logoRow), 1) << list.toStdString();
  // The transparency is stored as a mask of its own, with the size of its picture.
  EXPECT_EQ(list.count(maskRow), 1) << list.toStdString();
  EXPECT_TRUE(PageText(a, 1).contains(QStringLiteral("A")));

  ASSERT_TRUE(ExportRichPdf(d, AnsiFromQString(b), info));
  QFile fb(b);
  ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
  const QByteArray again = fb.readAll();
  // Only the creation time may differ, so the order of objects and the compressed data must not
  // vary between exports.
  EXPECT_EQ(WithoutCreationTimes(again), WithoutCreationTimes(pdf)) << "the same text gives the same PDF";
}

}  // namespace

namespace {

TEST_F(RichPrintTest, ARowTallerThanAPageIsSplitAndLosesNoLine) {
  TRichDocument d;
  d.InsertText(0, "Pred tabulkou", d.GetAttr(0));
  int32_t t = d.AddTable(d.ParCount(), 2, 2);
  int cell = d.FindCellPar(t, 0, 0);
  std::string text;
  // Together with the closing line the cell gets 151 paragraphs, more than a page holds, while its
  // neighbour has just one.
  for (int i = 1; i <= 150; ++i) text += "Radek bunky cislo " + std::to_string(i) + "\r";
  text += "Posledni radek bunky";
  d.InsertText(d.ParStart(static_cast<size_t>(cell)), text, d.GetAttr(0));
  // The cells are looked up only after the text before them is in: the 150 breaks inserted above
  // have moved the following cells by 150 paragraphs.
  int right = d.FindCellPar(t, 0, 1);
  d.InsertText(d.ParStart(static_cast<size_t>(right)), "Vedlejsi bunka", d.GetAttr(0));
  int below = d.FindCellPar(t, 1, 0);
  d.InsertText(d.ParStart(static_cast<size_t>(below)), "Druhy radek tabulky", d.GetAttr(0));
  TRichLayout l(&d);
  l.Update();
  ASSERT_GE(l.PageCount(), 3);
  // The same sums as for running text: the pieces of the split row must add up to the lines laid
  // out, and none may reach below the body.
  size_t lines = 0, placed = 0;
  for (size_t p = 0; p < d.ParCount(); ++p) lines += l.ParLayout(p).lines.size();
  for (int pg = 0; pg < l.PageCount(); ++pg)
    for (const TPlacedPar& pp : l.Page(pg).pars) {
      placed += static_cast<size_t>(pp.lastLine - pp.firstLine + 1);
      EXPECT_LE(pp.clipBottom, l.BodyTop() + l.BodyHeight() + 1) << "page " << pg << " par " << pp.par;
    }
  EXPECT_EQ(placed, lines);
  QString pdf = File("tall.pdf");
  ASSERT_TRUE(ExportRichPdf(d, AnsiFromQString(pdf), TPdfInfo{}));
  int pages = PdfPages(pdf);
  QString all;
  // Joins the text of all pages, since the page on which a line of the row lands is not fixed.
  for (int p = 1; p <= pages; ++p) all += PageText(pdf, p);
  for (const char* s : {"Radek bunky cislo 1 ", "Radek bunky cislo 75", "Radek bunky cislo 150", "Posledni radek bunky",
                        "Vedlejsi bunka", "Druhy radek tabulky"})
    EXPECT_TRUE(all.contains(QString::fromLatin1(s).trimmed())) << s;
}

}  // namespace

namespace {

TEST_F(RichPrintTest, ATallHeaderOrFooterPushesTheBodyBack) {
  TRichDocument d;
  std::string text;
  // 120 paragraphs give more than one page, so the space is checked on a following page as well.
  for (int i = 0; i < 120; ++i) text += "Text tela " + std::to_string(i) + "\r";
  d.InsertText(0, text, d.GetAttr(0));
  TRichDocument h;
  h.InsertText(0, "Firma\rUlice 1\rMesto\rTelefon\rE-mail\rIC", h.GetAttr(0));
  d.SetPageHeader(hfAllPages, &h);
  TRichDocument f;
  f.InsertText(0, "Pata 1\rPata 2\rPata 3\rPata 4\rPata 5", f.GetAttr(0));
  d.SetPageFooter(hfAllPages, &f);
  TRichLayout l(&d);
  l.Update();
  ASSERT_GE(l.PageCount(), 2);
  const TTextHeader& hd = d.Header();
  for (int pg = 0; pg < l.PageCount(); ++pg) {
    const TPageInfo& page = l.Page(pg);
    // The body starts lower than the margin asks, because the header's six lines need more room
    // than that.
    EXPECT_GT(page.bodyTop, hd.marginTop) << "six header lines do not fit the margin";
    for (const TPlacedPar& pp : page.pars) {
      // Both edges have a tolerance of 1 for rounding. The lower edge of the body is bodyTop plus
      // bodyLimit, so the limit is a height and not a position.
      EXPECT_GE(pp.clipTop, page.bodyTop - 1);
      EXPECT_LE(pp.clipBottom, page.bodyTop + page.bodyLimit + 1);
    }
    // The five footer lines take room from below in the same way, so the body ends above where the
    // bottom margin begins.
    EXPECT_LT(page.bodyTop + page.bodyLimit, hd.pageHeight - hd.marginBottom) << "nor five footer lines";
  }
}

}  // namespace

namespace {

TEST_F(RichPrintTest, CentredAndRightAlignedRowsMoveAsAWhole) {
  for (uint8_t align : {paLeft, paCenter, paRight}) {
    TRichDocument d;
    // Two columns of one inch each leave free space beside the row, without which the three
    // alignments would look alike.
    int32_t t = d.AddTable(0, 2, 1, 1440);
    // The row's alignment is stored with each cell paragraph, so it is set on all of them.
    for (size_t i = 0; i < d.ParCount(); ++i)
      if (d.Par(i).InTable() && d.Par(i).cell.table == t) d.ParMutable(i).cell.rowDef.align = align;
    TRichLayout l(&d);
    l.Update();
    ASSERT_EQ(l.Page(0).cells.size(), 2u);
    // Measures the free space on both sides: from the body's left edge to the first cell, and from
    // the end of the second cell to the body's right edge.
    double left = l.Page(0).cells[0].x - l.BodyLeft();
    double right = l.BodyLeft() + l.BodyWidth() - (l.Page(0).cells[1].x + l.Page(0).cells[1].w);
    if (align == paLeft) EXPECT_NEAR(left, 0, 1);
    if (align == paCenter) EXPECT_NEAR(left, right, 2);
    if (align == paRight) EXPECT_NEAR(right, 0, 1);
  }
}

}  // namespace

// The editor's header and footer events draw on every printed page, given
// the margins' areas, the page number and the page's first or last line.
TEST_F(RichPrintTest, PrintHeaderAndFooterEventsDrawOnEveryPrintedPage) {
  EnsureQtApplication();
  TForm* form = CreateComponent<TForm>(nullptr);
  auto* editor = new TWPRichText(form);
  editor->SetParent(form);
  TRichDocument d = PagedDocument(3);
  editor->SetDocument(d);
  struct Call {
    int x, y, w, h, page, line;
  };
  std::vector<Call> headers, footers;
  // The arguments are the area's left, top, width and height, then the page number and a line
  // number. The header handler also draws, so its text can be searched for in the PDF.
  editor->PrintHeader = [&](TObject* sender, TCanvas* canvas, int x, int y, int w, int h, int page, int line) {
    EXPECT_EQ(sender, editor);
    headers.push_back({x, y, w, h, page, line});
    canvas->Font()->SetSize(12);
    canvas->TextOut(x, y + h / 3, AnsiString("Hlavicka tisku " + std::to_string(page)));
  };
  editor->PrintFooter = [&](TObject*, TCanvas*, int x, int y, int w, int h, int page, int line) {
    footers.push_back({x, y, w, h, page, line});
  };
  TPrinter printer;
  QString pdf = File("udalosti.pdf");
  printer.SetOutputFile(AnsiFromQString(pdf));
  TRichPrintJob job;
  std::string err;
  ASSERT_TRUE(editor->Print(job, &printer, &err)) << err;
  ASSERT_EQ(PdfPages(pdf), 3);
  ASSERT_EQ(headers.size(), 3u);
  ASSERT_EQ(footers.size(), 3u);
  // The areas are in printer pixels and the margins in twips, so a margin of 1440 twips at 600
  // dots an inch would be 600 pixels.
  const double dpi = printer.XDpi();
  const TTextHeader& h = editor->Document().Header();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(headers[i].page, i + 1);
    // One line a page: page n holds line n.
    EXPECT_EQ(headers[i].line, i + 1);
    EXPECT_EQ(footers[i].line, i + 1);
    // The header's area runs from the top of the sheet down to the margin. The footer's area ends
    // at the bottom edge of the page.
    EXPECT_EQ(headers[i].y, 0);
    EXPECT_NEAR(headers[i].x, h.marginLeft * dpi / 1440.0, 1.0);
    EXPECT_NEAR(headers[i].h, h.marginTop * dpi / 1440.0, 1.0);
    EXPECT_NEAR(footers[i].y + footers[i].h, h.pageHeight * dpi / 1440.0, 1.0);
    EXPECT_TRUE(PageText(pdf, i + 1).contains(QStringLiteral("Hlavicka tisku %1").arg(i + 1))) << i;
  }
  // The editor was created with the form as its owner, so this deletes both.
  delete form;
}

TEST_F(RichPrintTest, DocumentInformationIsWrittenWithoutFollowingALinkPlantedBesideThePdf) {
  // Another user of a shared folder may plant a link at any name beside
  // the file; the rewrite goes through a private new file all the same.
  QString victim = File("cizi.txt");
  {
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("keep");
  }
  QString pdf = File("sdileny.pdf");
  // The link is named after the PDF with ".tmp" added and points to the other file. Writing
  // through that name would replace "keep", which is read back below.
  ASSERT_TRUE(QFile::link(victim, pdf + QStringLiteral(".tmp")));
  TPdfInfo info;
  info.title = "Odhad";
  std::string err;
  ASSERT_TRUE(ExportRichPdf(PagedDocument(1), AnsiFromQString(pdf), info, &err)) << err;
  QFile v(victim);
  ASSERT_TRUE(v.open(QIODevice::ReadOnly));
  EXPECT_EQ(v.readAll(), QByteArray("keep"));
  // The title must have reached the PDF as well, so leaving out the rewrite does not pass.
  EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Odhad")));
}

namespace {

// A right-aligned stop beyond the text's right edge: a report (the report
// engine's output, marked "\vsreport") keeps the value on its row, aligned
// at the edge; any other text, a valuer's own in the editor, is laid out as
// it stands, the value following its stop onto the next line.
TEST(ReportColumnsLayout, OnlyAReportPullsAStopBeyondTheEdgeBack) {
  EnsureQtApplication();
  for (bool report : {false, true}) {
    // The paper is 11906 twips wide and each margin 1134, which leaves 9638 for text. The tab stop
    // at 12000 is thus well beyond the right edge.
    const std::string rtf = std::string("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                                        "\\paperw11906\\paperh16838\\margl1134\\margr1134") +
                            (report ? "\\vsreport" : "") + "\\pard\\tqr\\tx12000\\f0\\fs20 Cena\\tab 100 K\\'e8\\par}";
    TRichDocument doc = TRichDocument::FromRtf(rtf);
    // The mark in the RTF sets this flag, and the layout's two behaviours below depend on it.
    ASSERT_EQ(doc.Header().reportColumns, report);
    TRichLayout layout(&doc);
    layout.Update();
    const TParLayout& pl = layout.ParLayout(0);
    // The text layout is a pointer, checked here before its line count is read.
    ASSERT_TRUE(pl.layout);
    EXPECT_EQ(pl.layout->lineCount(), report ? 1 : 2) << (report ? "report" : "editor");
    // Written again, a report stays a report.
    EXPECT_EQ(TRichDocument::FromRtf(TRtfWriter::Write(doc)).Header().reportColumns, report);
  }
}

// A report never ends a line inside a figure or between a figure and the
// word after it: under every left margin from 1 to 5 cm the area "1 000,00"
// stays with its "m2" and the price "780,-" with its "Kč". A valuer's own
// text in the editor is laid out as it stands.
TEST(ReportColumnsLayout, AFigureKeepsItsDigitsAndItsUnitOnOneLine) {
  EnsureQtApplication();
  auto lineStarts = [](bool report, int left) {
    const std::string rtf =
        std::string("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                    "\\paperw11906\\paperh16838\\margr1134\\margl") +
        std::to_string(left) + (report ? "\\vsreport" : "") +
        "\\pard\\f0\\fs20 Pozemek parc. \\'e8. 120/4 v katastr\\'e1lnim \\'fazem\\'ed Brno o v\\'fdm\\'ee\\'f8e "
        "1 000,00 m2 za cenu 780,- K\\'e8 a dal\\'b9\\'ed pozemek o v\\'fdm\\'ee\\'f8e 12 345 678,90 m2 za "
        "cenu 1 250 000,- K\\'e8 podle vyhl\\'e1\\'9aky z roku 2004 celkem\\par}";
    TRichDocument doc = TRichDocument::FromRtf(rtf);
    TRichLayout layout(&doc);
    layout.Update();
    const TParLayout& pl = layout.ParLayout(0);
    std::vector<std::string> starts;
    // Starts with the second line, because the first one does not begin at a wrap. A paragraph
    // without a text layout gives an empty list.
    for (int l = 1; pl.layout && l < pl.layout->lineCount(); ++l) {
      // The line's start is a position in the laid-out text and has to be mapped back to the
      // paragraph's own characters.
      const uint32_t s = pl.toModel[static_cast<size_t>(pl.layout->lineAt(l).textStart())];
      // Takes two characters before the wrap and four after it. A start below 2 begins at 0
      // instead, since the unsigned subtraction would wrap around.
      starts.push_back(doc.Par(0).Text().substr(s > 1 ? s - 2 : 0, 6));
    }
    return starts;
  };
  // A wrap counts as parting a figure when the line before it ends in a digit or "-" followed by a
  // blank. "0 m2 z" splits the area from its unit, "1 000," splits the figure itself, and "- K"
  // splits the price from its currency.
  auto parted = [](const std::string& around) {
    // The two characters before the line's start, then its first four.
    const bool figureBefore = around.size() >= 2 && (std::isdigit(static_cast<unsigned char>(around[0])) ||
                                                    around[0] == '-') && around[1] == ' ';
    return figureBefore;
  };
  int editorParts = 0;
  // 567 twips are about 1 cm and the step of 57 about 1 mm. The 40 margins move the wraps through
  // the text, so that many of its blanks come to stand at a line's end.
  for (int left = 567; left <= 2835; left += 57) {
    for (const std::string& around : lineStarts(true, left))
      EXPECT_FALSE(parted(around)) << "margin " << left << ": \"" << around << "\"";
    // The same text without the report mark is the control: it has to break at a figure under at
    // least one margin, or the check on the report would show nothing.
    for (const std::string& around : lineStarts(false, left))
      editorParts += parted(around);
  }
  EXPECT_GT(editorParts, 0) << "the editor's own text should break at its blanks";
}

}  // namespace
