#include "platform/richedit/RichPrint.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>

#include "platform/richedit/RichLayout.h"
#include "platform/vcl/QtBridge.h"

namespace richedit {

namespace {

QPageSize PageSizeOf(const TRichDocument& doc) {
  const TTextHeader& h = doc.Header();
  return QPageSize(QSizeF(h.pageWidth / 1440.0 * 25.4, h.pageHeight / 1440.0 * 25.4), QPageSize::Millimeter,
                   QString(), QPageSize::FuzzyOrientationMatch);
}

TViewFlags PrintFlags() {
  TViewFlags v;
  v.showHidden = false;
  v.forPrint = true;
  return v;
}

QString PdfString(const std::string& ansi) {
  QString s = QStringFromAnsi(AnsiString(ansi));
  QByteArray hex;
  hex += "<FEFF";
  for (QChar c : s) hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
  hex += ">";
  return QString::fromLatin1(hex);
}

}  // namespace

void PaintRichPage(QPainter& p, const TRichLayout& layout, int page, double dpi, int jpegQuality) {
  p.save();
  p.scale(dpi / 1440.0, dpi / 1440.0);
  TPaintOptions o;
  o.headers = true;
  o.jpegQuality = jpegQuality;
  layout.PaintPage(p, page, o);
  p.restore();
}

bool ExportRichPdf(const TRichDocument& doc, const AnsiString& fileName, const TPdfInfo& info, std::string* error) {
  EnsureQtApplication();
  TRichLayout layout(&doc);
  layout.SetView(PrintFlags());
  layout.Update();
  QString name = QStringFromAnsi(fileName);
  {
    QPdfWriter w(name);
    w.setResolution(1440);
    w.setTitle(QStringFromAnsi(AnsiString(info.title)));
    w.setCreator(QStringFromAnsi(AnsiString(info.creator.empty() ? info.producer : info.creator)));
    w.setPageLayout(QPageLayout(PageSizeOf(doc), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&w)) {
      if (error) *error = "Soubor PDF nelze zapsat.";
      return false;
    }
    for (int i = 0; i < layout.PageCount(); ++i) {
      if (i > 0) w.newPage();
      PaintRichPage(p, layout, i, w.resolution(), info.jpegQuality);
    }
    if (!p.end()) {
      if (error) *error = "Soubor PDF nelze zapsat.";
      return false;
    }
  }
  if (!SetPdfDocumentInfo(fileName, info)) {
    if (error) *error = "Soubor PDF nelze zapsat.";
    return false;
  }
  return true;
}

bool PrintRichDocument(const TRichDocument& doc, const TRichPrintJob& job, TPrinter* printer, std::string* error) {
  EnsureQtApplication();
  TPrinter* pr = printer ? printer : Printer();
  TRichLayout layout(&doc);
  layout.SetView(PrintFlags());
  layout.Update();
  std::vector<int> pages = PrintPageList(layout.PageCount(), job.fromPage, job.toPage, job.pages);
  if (pages.empty()) {
    if (error) *error = "Ve zvoleném rozsahu není žádná stránka.";
    return false;
  }
  pr->Title = AnsiString(job.title);
  pr->PaperWidthTw = doc.Header().pageWidth;
  pr->PaperHeightTw = doc.Header().pageHeight;
  pr->SetOrientation(poPortrait);
  pr->SetCopies(job.copies);
  pr->Collate = job.collate;
  bool own = pr->SupportsCopies();
  std::vector<int> order = own ? pages : PrintJobPages(pages, job.copies, job.collate);
  if (!pr->BeginDoc()) {
    if (error) *error = "Tiskárnu nelze použít.";
    return false;
  }
  QPainter* p = pr->QtPainter();
  double dpi = pr->XDpi();
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0) pr->NewPage();
    PaintRichPage(*p, layout, order[i], dpi);
  }
  pr->EndDoc();
  return !pr->Aborted();
}

bool SetPdfDocumentInfo(const AnsiString& fileName, const TPdfInfo& info) {
  QString name = QStringFromAnsi(fileName);
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray data = f.readAll();
  f.close();
  if (!data.startsWith("%PDF-")) return false;
  // The last trailer: its root and size, and the last cross-reference offset.
  qsizetype tpos = data.lastIndexOf("trailer");
  qsizetype spos = data.lastIndexOf("startxref");
  if (tpos < 0 || spos < 0 || spos < tpos) return false;
  QByteArray trailer = data.mid(tpos, spos - tpos);
  QRegularExpression rootRe(QStringLiteral("/Root\\s+(\\d+)\\s+(\\d+)\\s+R"));
  QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
  auto rm = rootRe.match(QString::fromLatin1(trailer));
  auto sm = sizeRe.match(QString::fromLatin1(trailer));
  if (!rm.hasMatch() || !sm.hasMatch()) return false;
  QByteArray tail = data.mid(spos + 9).trimmed();
  qsizetype nl = tail.indexOf('\n');
  bool ok = false;
  qlonglong prev = (nl < 0 ? tail : tail.left(nl)).trimmed().toLongLong(&ok);
  if (!ok || prev <= 0 || prev >= data.size()) return false;
  int size = sm.captured(1).toInt(&ok);
  if (!ok || size <= 0 || size > 10000000) return false;
  QByteArray add;
  if (!data.endsWith('\n')) add += '\n';
  qsizetype objPos = data.size() + add.size();
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
  add += QByteArray::number(size) + " 0 obj\n<<\n";
  add += "/Title " + PdfString(info.title).toLatin1() + "\n";
  add += "/Author " + PdfString(info.author).toLatin1() + "\n";
  add += "/Producer " + PdfString(info.producer).toLatin1() + "\n";
  add += "/Creator " + PdfString(info.creator.empty() ? info.producer : info.creator).toLatin1() + "\n";
  add += "/CreationDate (D:" + now.toLatin1() + ")\n";
  add += ">>\nendobj\n";
  qsizetype xrefPos = data.size() + add.size();
  add += "xref\n" + QByteArray::number(size) + " 1\n";
  add += QByteArray::number(objPos).rightJustified(10, '0') + " 00000 n \n";
  add += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Root " + rm.captured(1).toLatin1() + " " +
         rm.captured(2).toLatin1() + " R\n/Info " + QByteArray::number(size) + " 0 R\n/Prev " +
         QByteArray::number(prev) + "\n>>\nstartxref\n" + QByteArray::number(xrefPos) + "\n%%EOF\n";
  if (!f.open(QIODevice::Append)) return false;
  bool written = f.write(add) == add.size();
  f.close();
  return written;
}

}  // namespace richedit
