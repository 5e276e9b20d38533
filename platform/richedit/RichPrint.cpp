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
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/richedit/RichLayout.h"
#include "platform/vcl/QtBridge.h"
#include "platform/win/FileSystem.h"

namespace richedit {

namespace {

// Twips become inches, then millimetres: 11906 / 1440 * 25.4 gives about 210, the width of A4. The
// fuzzy match lets such a nearly exact measure count as the standard size.
QPageSize PageSizeOf(const TRichDocument& doc) {
  const TTextHeader& h = doc.Header();
  return QPageSize(QSizeF(h.pageWidth / 1440.0 * 25.4, h.pageHeight / 1440.0 * 25.4), QPageSize::Millimeter,
                   QString(), QPageSize::FuzzyOrientationMatch);
}

// Hidden characters take no room here, so lines and pages can break elsewhere than in a view that
// shows them. Export and printing share these flags and so paginate by the same rules.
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
  // Setting bit 16 forces five hex digits, of which the first is dropped: "A" is 0x41, becomes
  // 10041 and leaves 0041. Each UTF-16 unit thus keeps its leading zeros, and hex needs no
  // escaping of brackets or backslashes.
  for (QChar c : s) hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
  hex += ">";
  return QString::fromLatin1(hex);
}

}  // namespace

namespace {

void PaintPage(QPainter& p, const TRichLayout& layout, int page, double dpi, const TPaintOptions& o) {
  p.save();
  // The layout paints in twips, 1440 to the inch; at 600 dpi an inch becomes 600 device units. The
  // save and restore around it keep the scale from building up from page to page.
  p.scale(dpi / 1440.0, dpi / 1440.0);
  layout.PaintPage(p, page, o);
  p.restore();
}

}  // namespace

void PaintRichPage(QPainter& p, const TRichLayout& layout, int page, double dpi, int jpegQuality) {
  TPaintOptions o;
  o.headers = true;
  o.jpegQuality = jpegQuality;
  PaintPage(p, layout, page, dpi, o);
}

namespace {

// The number after a key in a dictionary ("/Length 8 0 R" gives 8 and sets
// *indirect).
bool DictNumber(const QByteArray& dict, const char* key, long long& value, bool* indirect) {
  qsizetype at = dict.indexOf(key);
  if (at < 0) return false;
  QRegularExpression re(QStringLiteral("^\\s*(\\d+)(\\s+(\\d+)\\s+R)?"));
  // Forty bytes after the key are enough for a number or a reference such as " 8 0 R". For a
  // reference the value is the object's number, not the length itself.
  auto m = re.match(QString::fromLatin1(dict.mid(at + static_cast<qsizetype>(std::strlen(key)), 40)));
  if (!m.hasMatch()) return false;
  value = m.captured(1).toLongLong();
  if (indirect) *indirect = m.capturedLength(2) > 0;
  return true;
}

// Whether every pixel of the image is opaque (a picture stored with an
// alpha channel it does not use is).
bool Opaque(const QImage& image) {
  if (!image.hasAlphaChannel()) return true;
  // One known pixel format lets qAlpha read the rows whatever format the picture was decoded to.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(row[x]) != 255) return false;
  }
  return true;
}

// The pictures of an exported PDF, each stored once as its JPEG of the chosen
// quality: the pages draw a small stand-in image of the picture's own in its
// place (one pixel wide, a height that names the picture), and once the
// pages are written each stand-in's image object gets the picture's bytes as
// its stream, passed through (DCTDecode). A picture is decoded once and
// encoded once; one drawn twice is stored once. A picture with transparent
// pixels is left to the PDF writer.
class TPdfPictures {
public:
  explicit TPdfPictures(int quality) : quality_(quality) {}

  QImage StandIn(const TRichObject& picture, const QImage& image) {
    if (!Opaque(image) || !picture.data) return QImage();
    // Pictures are told apart by the address of their shared data, not by content, so the document
    // must keep the data alive while pages are painted. Equal bytes held in two strings make two
    // entries.
    auto at = byData_.find(picture.data.get());
    if (at != byData_.end()) return stored_[at->second].standIn;
    TStored s;
    // The flag must agree with the JPEG's components, because Store picks /DeviceGray or
    // /DeviceRGB by it.
    s.gray = image.format() == QImage::Format_Grayscale8;
    s.width = image.width();
    s.height = image.height();
    QBuffer buf(&s.jpeg);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "jpeg");
    w.setQuality(quality_);
    if (!w.write(s.gray ? image : image.convertToFormat(QImage::Format_RGB32)) || s.jpeg.isEmpty())
      return QImage();
    // The height carries the index the picture is about to get in stored_: the third one has index
    // 2 and height 7003. It must therefore be worked out before the push_back below.
    s.standIn = QImage(1, kFirstHeight + static_cast<int>(stored_.size()), QImage::Format_RGB32);
    s.standIn.fill(Qt::white);
    byData_.emplace(picture.data.get(), stored_.size());
    stored_.push_back(std::move(s));
    return stored_.back().standIn;
  }

  bool Empty() const { return stored_.empty(); }

  // The PDF with each stand-in's image object holding its picture (a
  // stand-in the writer left out, drawn nowhere, has none); false when the
  // PDF is not one this understands.
  bool Store(QByteArray& data) const;

private:
  static constexpr int kFirstHeight = 7001;
  struct TStored {
    QByteArray jpeg;
    int width = 0, height = 0;
    bool gray = false;
    QImage standIn;
  };
  int quality_;
  // Holds indexes into stored_, which stay right when the vector grows and moves its elements.
  std::map<const std::string*, size_t> byData_;
  std::vector<TStored> stored_;
};

bool TPdfPictures::Store(QByteArray& data) const {
  // The cross-reference table.
  qsizetype sx = data.lastIndexOf("startxref");
  if (sx < 0) return false;
  bool ok = false;
  // The keyword is 9 characters long, and the first line after it holds the table's offset.
  qlonglong xrefPos = data.mid(sx + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
  // Only a plain table that begins with "xref" is accepted; a cross-reference stream has an object
  // at that offset and is refused.
  if (!ok || xrefPos <= 0 || xrefPos >= data.size() || !data.mid(xrefPos, 4).startsWith("xref")) return false;
  qsizetype tpos = data.indexOf("trailer", xrefPos);
  if (tpos < 0) return false;
  QList<QByteArray> lines = data.mid(xrefPos, tpos - xrefPos).split('\n');
  if (lines.size() < 3) return false;
  QList<QByteArray> head = lines[1].trimmed().split(' ');
  // The table must be a single section counted from object 0, as the loops below use the entry's
  // index as the object number.
  if (head.size() != 2 || head[0] != "0") return false;
  int count = head[1].toInt(&ok);
  // Two lines, "xref" and the section head, come before the entries, hence count + 2. This check
  // keeps lines[i + 2] in range.
  if (!ok || count <= 1 || count > 1000000 || lines.size() < count + 2) return false;
  std::vector<long long> offsets(static_cast<size_t>(count), -1);
  for (int i = 0; i < count; ++i) {
    QByteArray e = lines[i + 2].trimmed();
    // An entry is a 10-digit offset, a 5-digit generation and a letter with blanks between: 10 + 1
    // + 5 + 1 + 1 = 18. Entries not ending in "n" keep the offset -1.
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
    // An object runs up to the start of the next one, the last up to the table. With objects at 15
    // and 80 and the table at 200, the second has 120 bytes.
    long long from = order[k].first, to = k + 1 < order.size() ? order[k + 1].first : xrefPos;
    body[static_cast<size_t>(order[k].second)] = data.mid(from, to - from);
  }
  for (int i = 1; i < count; ++i) {
    QByteArray& obj = body[static_cast<size_t>(i)];
    qsizetype dictEnd = obj.indexOf("stream");
    if (dictEnd < 0) continue;
    // Only the part before the stream is searched, so picture bytes cannot pass for dictionary
    // keys.
    const QByteArray dict = obj.left(dictEnd);
    long long width = 0, height = 0, length = 0;
    bool indirect = false;
    if (!dict.contains("/Subtype /Image") || dict.contains("/SMask") || !DictNumber(dict, "/Width", width, nullptr) ||
        width != 1 || !DictNumber(dict, "/Height", height, nullptr) || height < kFirstHeight ||
        height >= kFirstHeight + static_cast<long long>(stored_.size()) ||
        !DictNumber(dict, "/Length", length, &indirect))
      continue;
    // Turns the height back into the index StandIn gave: 7003 - 7001 = 2. The range test above
    // keeps it inside stored_.
    const size_t nr = static_cast<size_t>(height - kFirstHeight);
    const TStored& s = stored_[nr];
    // The new object keeps the number i, so the references pages make to it still hold.
    QByteArray out = QByteArray::number(i) + " 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n/Width " +
                     QByteArray::number(s.width) + "\n/Height " + QByteArray::number(s.height) +
                     "\n/BitsPerComponent 8\n/ColorSpace " + (s.gray ? "/DeviceGray" : "/DeviceRGB") +
                     "\n/Filter /DCTDecode\n/Length " + QByteArray::number(s.jpeg.size()) + "\n";
    if (dict.contains("/Interpolate true")) out += "/Interpolate true\n";
    out += ">>\nstream\n" + s.jpeg + "\nendstream\nendobj\n";
    obj = out;
    // The length the stand-in's stream had, in an object of its own, is
    // the picture's now too.
    if (indirect && length > 0 && length < count && !body[static_cast<size_t>(length)].isEmpty())
      body[static_cast<size_t>(length)] = QByteArray::number(length) + " 0 obj\n" +
                                          QByteArray::number(s.jpeg.size()) + "\nendobj\n";
  }
  // Whatever stands before the first object, such as the PDF header, is kept unchanged.
  QByteArray out = data.left(order.front().first);
  std::vector<long long> fresh(static_cast<size_t>(count), -1);
  for (const auto& [off, nr] : order) {
    // The offset is taken before the object is appended, so it points at its first byte.
    fresh[static_cast<size_t>(nr)] = out.size();
    out += body[static_cast<size_t>(nr)];
  }
  long long newXref = out.size();
  out += "xref\n0 " + QByteArray::number(count) + "\n";
  out += "0000000000 65535 f \n";
  for (int i = 1; i < count; ++i) {
    // Entries have a fixed length of 20 bytes, which is why the blank before the line feed and the
    // leading zeros matter. Numbers without an object are written as free.
    if (fresh[static_cast<size_t>(i)] < 0) out += "0000000000 65535 f \n";
    else out += QByteArray::number(fresh[static_cast<size_t>(i)]).rightJustified(10, '0') + " 00000 n \n";
  }
  // The old trailer can be reused because no object was added, removed or renumbered.
  out += data.mid(tpos, sx - tpos);
  out += "startxref\n" + QByteArray::number(newXref) + "\n%%EOF\n";
  data = out;
  return true;
}

// Adds the document information to a PDF by an incremental update; false
// when the PDF is not one this understands (then it is unchanged).
bool AppendPdfDocumentInfo(QByteArray& data, const TPdfInfo& info);

}  // namespace

bool ExportRichPdf(const TRichDocument& doc, const AnsiString& fileName, const TPdfInfo& info, std::string* error) {
  // Qt needs its application object before fonts can be measured, so this comes ahead of the
  // layout.
  EnsureQtApplication();
  TRichLayout layout(&doc);
  layout.SetView(PrintFlags());
  layout.Update();
  // The pages are written into memory; the file gets the whole PDF at once.
  QByteArray pdf;
  const bool own = info.jpegQuality > 0 && info.jpegQuality < 100;
  TPdfPictures pictures(own ? info.jpegQuality : 75);
  {
    // The buffer, writer and painter live only in this block, so they are finished with pdf before
    // Store changes it. The pictures object stands outside because Store still needs it.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter w(&buffer);
    // At 1440 dpi a device unit is one twip, so PaintPage scales by 1.
    w.setResolution(1440);
    w.setTitle(QStringFromAnsi(AnsiString(info.title)));
    w.setCreator(QStringFromAnsi(AnsiString(info.creator.empty() ? info.producer : info.creator)));
    // The writer gets no margins, since the layout's page origin is the paper's corner and the
    // document's own margins are already part of its positions.
    w.setPageLayout(QPageLayout(PageSizeOf(doc), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&w)) {
      if (error) *error = "Soubor PDF nelze zapsat.";
      return false;
    }
    TPaintOptions o;
    o.headers = true;
    if (own)
      o.pictureStandIn = [&pictures](const TRichObject& picture, const QImage& image) {
        return pictures.StandIn(picture, image);
      };
    for (int i = 0; i < layout.PageCount(); ++i) {
      // The painter's begin has already opened the first page.
      if (i > 0) w.newPage();
      PaintPage(p, layout, i, w.resolution(), o);
    }
    if (!p.end()) {
      if (error) *error = "Soubor PDF nelze zapsat.";
      return false;
    }
  }
  // Store has to run first: it needs a last table that starts at object 0, while the update
  // appended after it has a table with just the one new object.
  if ((!pictures.Empty() && !pictures.Store(pdf)) || !AppendPdfDocumentInfo(pdf, info)) {
    if (error) *error = "Soubor PDF nelze zapsat.";
    return false;
  }
  // A file that cannot be written says why (a full disk, no right to the
  // folder).
  if (const int err = platform::WriteFileAtomic(QStringFromAnsi(fileName).toUtf8().toStdString(), pdf.constData(),
                                                static_cast<size_t>(pdf.size()))) {
    if (error) *error = platform::SystemErrorText(err);
    return false;
  }
  return true;
}

namespace {

// The first and last line (1-based, from the document's start) of a page.
void PageLines(const TRichLayout& layout, int page, int& first, int& last) {
  // Adds up the lines of the pages before this one. If they hold 40 lines and this page 38, the
  // result is 41 to 78; a page without lines gives 0 and 0. Paragraphs in neighbouring table cells
  // are counted one by one.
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
  // Adding a half before the cut rounds to the nearest pixel: 1000 twips at 600 dpi are 416.67 and
  // give 417.
  auto px = [dpi](double tw) { return static_cast<int>(tw * dpi / 1440.0 + 0.5); };
  int first = 0, last = 0;
  PageLines(layout, page, first, last);
  const int x = px(h.marginLeft), w = px(h.pageWidth - h.marginLeft - h.marginRight);
  // The hooks get device pixels, a page number counted from 1, and the strip of the top or bottom
  // margin between the side margins. The header is told the page's first line, the footer its
  // last.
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
    // A page list takes the place of the from and to range. Its order and repeats are kept and
    // numbers outside the document dropped: 3, 1, 3 with odd pages chosen gives the indexes 2, 0,
    // 2.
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
  // The paper size above already has the document's own width and height, so a wide page needs no
  // turning as well.
  pr->SetOrientation(poPortrait);
  pr->SetCopies(job.copies);
  pr->Collate = job.collate;
  bool own = pr->SupportsCopies();
  // Either the printer makes the copies and each chosen page is sent once, or the page order
  // itself is repeated. Doing both would multiply the copies.
  std::vector<int> order = own ? pages : PrintJobPages(pages, job.copies, job.collate);
  if (!pr->BeginDoc()) {
    if (error) *error = pr->StartError().IsEmpty() ? std::string("Tiskárnu nelze použít.") : pr->StartError().str();
    return false;
  }
  // The painter and resolution are asked for only once BeginDoc has succeeded.
  QPainter* p = pr->QtPainter();
  double dpi = pr->XDpi();
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0) pr->NewPage();
    PaintRichPage(*p, layout, order[i], dpi);
    if (hooks) RunPageHooks(*p, doc, layout, order[i], dpi, *hooks);
  }
  pr->EndDoc();
  // A job aborted on the way returns false with *error untouched, so a caller can meet a failure
  // without a text.
  return !pr->Aborted();
}

namespace {

bool AppendPdfDocumentInfo(QByteArray& data, const TPdfInfo& info) {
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
  // The offset of the present last table goes into /Prev below, which is how a reader still finds
  // all the older objects.
  qlonglong prev = (nl < 0 ? tail : tail.left(nl)).trimmed().toLongLong(&ok);
  if (!ok || prev <= 0 || prev >= data.size()) return false;
  // /Size is one above the highest object number, so it serves as the number of the new object:
  // with /Size 12 the information becomes object 12 and the new trailer says 13.
  int size = sm.captured(1).toInt(&ok);
  if (!ok || size <= 0 || size > 10000000) return false;
  QByteArray add;
  if (!data.endsWith('\n')) add += '\n';
  // Offsets count from the start of the whole file, so the line feed that may have been added just
  // before is included.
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
  // The old bytes stay in front unchanged; SetPdfDocumentInfo relies on this when it writes only
  // the tail.
  data += add;
  return true;
}

}  // namespace

bool SetPdfDocumentInfo(const AnsiString& fileName, const TPdfInfo& info) {
  QString name = QStringFromAnsi(fileName);
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray data = f.readAll();
  f.close();
  const qsizetype before = data.size();
  if (!AppendPdfDocumentInfo(data, info)) return false;
  if (!f.open(QIODevice::Append)) return false;
  // Just the new section is appended to the file, and the bytes already on disk are not written
  // again.
  const QByteArray add = data.mid(before);
  bool written = f.write(add) == add.size();
  f.close();
  return written;
}

}  // namespace richedit
