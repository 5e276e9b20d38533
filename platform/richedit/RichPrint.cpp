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
#include <cstring>

#include "platform/richedit/RichLayout.h"
#include "platform/vcl/QtBridge.h"
#include "platform/win/FileSystem.h"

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
      PaintRichPage(p, layout, i, w.resolution());
    }
    if (!p.end()) {
      if (error) *error = "Soubor PDF nelze zapsat.";
      return false;
    }
  }
  if (info.jpegQuality > 0 && info.jpegQuality < 100 && !RecompressPdfJpegs(fileName, info.jpegQuality)) {
    if (error) *error = "Soubor PDF nelze zapsat.";
    return false;
  }
  if (!SetPdfDocumentInfo(fileName, info)) {
    if (error) *error = "Soubor PDF nelze zapsat.";
    return false;
  }
  return true;
}

namespace {

// The first and last line (1-based, from the document's start) of a page.
void PageLines(const TRichLayout& layout, int page, int& first, int& last) {
  int before = 0;
  for (int i = 0; i < page && i < layout.PageCount(); ++i)
    for (const TPlacedPar& pp : layout.Page(i).pars) before += pp.lastLine - pp.firstLine + 1;
  int on = 0;
  if (page < layout.PageCount())
    for (const TPlacedPar& pp : layout.Page(page).pars) on += pp.lastLine - pp.firstLine + 1;
  first = on > 0 ? before + 1 : 0;
  last = on > 0 ? before + on : 0;
}

void RunPageHooks(QPainter& p, const TRichDocument& doc, const TRichLayout& layout, int page, double dpi,
                  const TRichPrintHooks& hooks) {
  const TTextHeader& h = doc.Header();
  auto px = [dpi](double tw) { return static_cast<int>(tw * dpi / 1440.0 + 0.5); };
  int first = 0, last = 0;
  PageLines(layout, page, first, last);
  const int x = px(h.marginLeft), w = px(h.pageWidth - h.marginLeft - h.marginRight);
  if (hooks.header) hooks.header(p, x, 0, w, px(h.marginTop), page + 1, first);
  if (hooks.footer)
    hooks.footer(p, x, px(h.pageHeight - h.marginBottom), w, px(h.marginBottom), page + 1, last);
}

}  // namespace

bool PrintRichDocument(const TRichDocument& doc, const TRichPrintJob& job, TPrinter* printer, std::string* error,
                       const TRichPrintHooks* hooks) {
  EnsureQtApplication();
  TPrinter* pr = printer ? printer : Printer();
  TRichLayout layout(&doc);
  layout.SetView(PrintFlags());
  layout.Update();
  std::vector<int> pages;
  if (job.pageList.empty()) {
    pages = PrintPageList(layout.PageCount(), job.fromPage, job.toPage, job.pages);
  } else {
    for (int n : job.pageList) {
      if (n < 1 || n > layout.PageCount()) continue;
      if (job.pages == ppsOdd && n % 2 == 0) continue;
      if (job.pages == ppsEven && n % 2 != 0) continue;
      pages.push_back(n - 1);
    }
  }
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
    if (hooks) RunPageHooks(*p, doc, layout, order[i], dpi, *hooks);
  }
  pr->EndDoc();
  return !pr->Aborted();
}

namespace {

// The number after a key in a dictionary ("/Length 8 0 R" gives 8 and sets
// *indirect).
bool DictNumber(const QByteArray& dict, const char* key, long long& value, bool* indirect) {
  qsizetype at = dict.indexOf(key);
  if (at < 0) return false;
  QRegularExpression re(QStringLiteral("^\\s*(\\d+)(\\s+(\\d+)\\s+R)?"));
  auto m = re.match(QString::fromLatin1(dict.mid(at + static_cast<qsizetype>(std::strlen(key)), 40)));
  if (!m.hasMatch()) return false;
  value = m.captured(1).toLongLong();
  if (indirect) *indirect = m.capturedLength(2) > 0;
  return true;
}

}  // namespace

bool RecompressPdfJpegs(const AnsiString& fileName, int quality) {
  if (quality < 1 || quality > 100) return false;
  QString name = QStringFromAnsi(fileName);
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = f.readAll();
  f.close();
  // The cross-reference table.
  qsizetype sx = data.lastIndexOf("startxref");
  if (sx < 0) return false;
  bool ok = false;
  qlonglong xrefPos = data.mid(sx + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
  if (!ok || xrefPos <= 0 || xrefPos >= data.size() || !data.mid(xrefPos, 4).startsWith("xref")) return false;
  qsizetype tpos = data.indexOf("trailer", xrefPos);
  if (tpos < 0) return false;
  QList<QByteArray> lines = data.mid(xrefPos, tpos - xrefPos).split('\n');
  if (lines.size() < 3) return false;
  QList<QByteArray> head = lines[1].trimmed().split(' ');
  if (head.size() != 2 || head[0] != "0") return false;
  int count = head[1].toInt(&ok);
  if (!ok || count <= 1 || count > 1000000 || lines.size() < count + 2) return false;
  std::vector<long long> offsets(static_cast<size_t>(count), -1);
  for (int i = 0; i < count; ++i) {
    QByteArray e = lines[i + 2].trimmed();
    if (e.size() < 18) return false;
    if (e.endsWith('n')) {
      offsets[static_cast<size_t>(i)] = e.left(10).toLongLong(&ok);
      if (!ok || offsets[static_cast<size_t>(i)] <= 0 || offsets[static_cast<size_t>(i)] >= xrefPos) return false;
    }
  }
  // Objects in file order and their byte ranges.
  std::vector<std::pair<long long, int>> order;
  for (int i = 1; i < count; ++i)
    if (offsets[static_cast<size_t>(i)] > 0) order.emplace_back(offsets[static_cast<size_t>(i)], i);
  std::sort(order.begin(), order.end());
  if (order.empty()) return false;
  std::vector<QByteArray> body(static_cast<size_t>(count));
  for (size_t k = 0; k < order.size(); ++k) {
    long long from = order[k].first, to = k + 1 < order.size() ? order[k + 1].first : xrefPos;
    body[static_cast<size_t>(order[k].second)] = data.mid(from, to - from);
  }
  auto lengthOf = [&](const QByteArray& obj, long long& len, int& lenObj) {
    bool indirect = false;
    long long v = 0;
    qsizetype ds = obj.indexOf(">>");
    if (ds < 0 || !DictNumber(obj.left(ds), "/Length", v, &indirect)) return false;
    lenObj = -1;
    if (indirect) {
      if (v <= 0 || v >= count || body[static_cast<size_t>(v)].isEmpty()) return false;
      lenObj = static_cast<int>(v);
      QList<QByteArray> parts = body[static_cast<size_t>(v)].split('\n');
      if (parts.size() < 2) return false;
      v = parts[1].trimmed().toLongLong(&ok);
      if (!ok) return false;
    }
    len = v;
    return true;
  };
  bool changed = false;
  for (int i = 1; i < count; ++i) {
    QByteArray& obj = body[static_cast<size_t>(i)];
    qsizetype dictEnd = obj.indexOf("stream");
    if (dictEnd < 0) continue;
    QByteArray dict = obj.left(dictEnd);
    if (!dict.contains("/Subtype /Image") || !dict.contains("/DCTDecode")) continue;
    long long len = 0;
    int lenObj = -1;
    if (!lengthOf(obj, len, lenObj)) continue;
    qsizetype start = dictEnd + 6;
    if (start < obj.size() && obj[start] == '\r') ++start;
    if (start < obj.size() && obj[start] == '\n') ++start;
    if (len <= 0 || start + len > obj.size()) continue;
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(obj.constData() + start), static_cast<int>(len), "JPEG"))
      continue;
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "jpeg");
    w.setQuality(quality);
    if (!w.write(img) || jpeg.isEmpty()) continue;
    obj = obj.left(start) + jpeg + obj.mid(start + static_cast<qsizetype>(len));
    if (lenObj > 0) {
      body[static_cast<size_t>(lenObj)] = QByteArray::number(lenObj) + " 0 obj\n" + QByteArray::number(jpeg.size()) +
                                           "\nendobj\n";
    } else {
      qsizetype at = obj.indexOf("/Length");
      qsizetype numStart = at + 7;
      while (numStart < obj.size() && obj[numStart] == ' ') ++numStart;
      qsizetype numEnd = numStart;
      while (numEnd < obj.size() && obj[numEnd] >= '0' && obj[numEnd] <= '9') ++numEnd;
      obj = obj.left(numStart) + QByteArray::number(jpeg.size()) + obj.mid(numEnd);
    }
    changed = true;
  }
  if (!changed) return true;
  QByteArray out = data.left(order.front().first);
  std::vector<long long> fresh(static_cast<size_t>(count), -1);
  for (const auto& [off, nr] : order) {
    fresh[static_cast<size_t>(nr)] = out.size();
    out += body[static_cast<size_t>(nr)];
  }
  long long newXref = out.size();
  out += "xref\n0 " + QByteArray::number(count) + "\n";
  out += "0000000000 65535 f \n";
  for (int i = 1; i < count; ++i) {
    if (fresh[static_cast<size_t>(i)] < 0) out += "0000000000 65535 f \n";
    else out += QByteArray::number(fresh[static_cast<size_t>(i)]).rightJustified(10, '0') + " 00000 n \n";
  }
  out += data.mid(tpos, sx - tpos);
  out += "startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n";
  // Replaced whole or not at all, through a private new file.
  return platform::WriteFileAtomic(name.toUtf8().toStdString(), out.constData(), static_cast<size_t>(out.size())) == 0;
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
