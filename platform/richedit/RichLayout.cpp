/*
 * Turns a rich-text document into lines, pages and painted output through Qt's QTextLayout, in
 * twips. Update groups the paragraphs into single paragraphs and table rows, gives cell paragraphs
 * their column width, lays out the paragraphs whose stored layout is stale and then lets Paginate
 * place the pieces on pages. Caret, hit-test, line and paint methods read the stored paragraph
 * layouts and pages, so after an edit or a view change Update has to run before them. Two maps in
 * each paragraph layout, toDisp and toModel, translate between character offsets and positions in
 * the shown text, which differ where characters are hidden or a field expands.
 */
#include "platform/richedit/RichLayout.h"

#include <QBuffer>
#include <QFont>
#include <QImageWriter>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/richedit/Cp1250Table.h"

namespace richedit {

namespace {

// The number is read as 0xRRGGBB, so 0x0000FF comes out as blue.
QColor Rgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The lengths are compared first, so the loop can index both strings. The casts to unsigned char
// are needed because tolower is undefined for negative values, which bytes from 0x80 up could be.
bool IEquals(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IsSymbolFont(const std::string& name) {
  return IEquals(name, "Wingdings") || IEquals(name, "Wingdings 2") || IEquals(name, "Symbol");
}

// One byte gives exactly one QChar, so offsets into the result equal offsets into the bytes. A
// table entry of 0 has no character and shows as U+FFFD.
QString AnsiToQ(const std::string& s) {
  QString out;
  out.reserve(static_cast<int>(s.size()));
  for (unsigned char c : s) {
    if (c < 0x80) out += QChar(c);
    else {
      uint16_t u = cp::kCp1250High[c - 0x80];
      out += QChar(u ? u : 0xFFFD);
    }
  }
  return out;
}

// A picture in the text being laid out: disp is the position of its placeholder in the shown text,
// w and h its size in twips and ref its object reference.
struct TPicture {
  int disp = 0;
  double w = 0, h = 0;
  uint32_t ref = 0;
};

// Decoded pictures, shared by every layout (keyed by the encoded bytes).
std::mutex g_imgMutex;
// The map compares the pointers and not the bytes, so two separate copies of one picture are
// decoded separately. The key shares ownership of the bytes, which keeps their address from being
// reused while the entry stands.
std::map<std::shared_ptr<const std::string>, QImage> g_images;

// A picture that cannot be decoded is stored as a null image too, so damaged data is not decoded
// again on each paint. Callers test for the null image.
QImage PictureImage(const TRichObject& o) {
  if (!o.data) return QImage();
  std::lock_guard<std::mutex> lock(g_imgMutex);
  auto it = g_images.find(o.data);
  if (it != g_images.end()) return it->second;
  QImage img;
  img.loadFromData(reinterpret_cast<const uchar*>(o.data->data()), static_cast<int>(o.data->size()));
  // The cache is emptied as a whole when an insertion finds more than 256 entries. Images handed
  // out earlier stay good, since QImage shares its pixels by reference count.
  if (g_images.size() > 256) g_images.clear();
  g_images.emplace(o.data, img);
  return img;
}

// A picture as a JPEG of the given quality shows it (opaque pictures only).
QImage JpegImage(const TRichObject& o, int quality) {
  // PictureImage has released its own mutex by the time it returns, so the two locks are never
  // held together.
  QImage img = PictureImage(o);
  // JPEG has no alpha channel, so a picture with one is returned as it is, like a null image or a
  // quality of 0 or less.
  if (img.isNull() || quality <= 0 || img.hasAlphaChannel()) return img;
  static std::mutex m;
  static std::map<std::pair<std::shared_ptr<const std::string>, int>, QImage> cache;
  std::lock_guard<std::mutex> lock(m);
  auto key = std::make_pair(o.data, quality);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  QImageWriter w(&buf, "jpeg");
  w.setQuality(quality);
  QImage out = img;
  // When the encoder fails, out still holds the undegraded picture, and that is what gets cached
  // for this quality.
  if (w.write(img.convertToFormat(QImage::Format_RGB32))) out.loadFromData(bytes, "JPEG");
  if (cache.size() > 64) cache.clear();
  cache.emplace(key, out);
  return out;
}

// An explicit twip size wins; otherwise the contents size is multiplied by 15, so a contents width
// of 96 gives 1440. When neither is positive the side becomes 1440. Layout and painting both call
// this, so the room reserved and the picture drawn agree.
void PictureSize(const TRichObject& o, double& w, double& h) {
  w = o.widthTw > 0 ? o.widthTw : o.contentsWidth * 15.0;
  h = o.heightTw > 0 ? o.heightTw : o.contentsHeight * 15.0;
  if (w <= 0) w = 1440;
  if (h <= 0) h = 1440;
  // No picture is larger than a big sheet (damaged sizes would stall the layout).
  w = std::min(w, 31680.0);
  h = std::min(h, 31680.0);
}

// The character's own colours go in first and the special kinds after them, so a special text
// colour replaces the character's own, while a special background yields to it. With several kinds
// set on one character the later one in the table wins.
QTextCharFormat FormatFor(const TRichDocument& doc, const TAttr& a, const TViewFlags& v) {
  QTextCharFormat f;
  QFont font = QtFontFor(doc, a);
  if (a.Has(afsSuper)) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  else if (a.Has(afsSub)) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  f.setForeground(a.color ? Rgb(doc.NrToColor(a.color)) : QColor(Qt::black));
  if (a.bgColor) f.setBackground(Rgb(doc.NrToColor(a.bgColor)));
  // The same index is used for this table and for v.special, so the order here must match the
  // order of the st constants.
  static const uint32_t kBits[stCount] = {afsHidden, afsAutomatic, afsIsInsertpoint, afsProtected,
                                          afsBookmark, afsFieldObject, afsHyperlink};
  for (int k = 0; k < stCount; ++k) {
    if (!a.Has(kBits[k])) continue;
    const TCharacterAttr& s = v.special[k];
    if (s.useTextColor) f.setForeground(Rgb(s.textColor));
    // Special backgrounds are a screen aid and are left out when printing; special text colours
    // and underlines are printed.
    if (s.useBackground && !v.forPrint && !a.bgColor) f.setBackground(Rgb(s.background));
    if (s.underline) font.setUnderline(true);
  }
  // The font is set last because the loop above may still have underlined it. FontPropertiesAll
  // makes it replace the layout's base font in full, including the properties left at their
  // defaults.
  f.setFont(font, QTextCharFormat::FontPropertiesAll);
  return f;
}

// The text shown for a paragraph and the formats of its runs.
void LayoutParagraph(const TRichDocument& doc, size_t pi, double width, const TFieldContext& ctx,
                     const TViewFlags& view, TParLayout& out, std::vector<TPicture>* picsOut) {
  // First the shown text, its formats and the two offset maps are built, then layOut breaks the
  // text into lines. For a report the tab stops are then adjusted and layOut is run again until
  // nothing moves. The result goes into out, whose width and valid fields let Update reuse it.
  const TParagraph& par = doc.Par(pi);
  const std::string& text = par.Text();
  const uint32_t len = par.Length();
  QString disp;
  disp.reserve(static_cast<int>(len));
  // One entry more than there are characters, so that the paragraph break, at offset len, has a
  // shown position as well.
  out.toDisp.assign(len + 1, 0);
  out.toModel.clear();
  out.toModel.reserve(len + 1);
  out.hasFields = false;
  QList<QTextLayout::FormatRange> formats;
  std::vector<TPicture> pics;
  TAttr lastAttr;
  bool haveLast = false;
  for (uint32_t i = 0; i < len; ++i) {
    // Set before any of the skips below, so a character that shows nothing maps to the place where
    // the next shown one stands.
    out.toDisp[i] = static_cast<int>(disp.size());
    const TAttr& a = par.AttrAt(i);
    if (a.Has(afsHidden) && !view.showHidden) continue;
    unsigned char c = static_cast<unsigned char>(text[i]);
    QString piece;
    bool picture = false;
    if (a.object) {
      const TRichObject* obj = doc.Object(a.object);
      if (obj) {
        switch (obj->kind) {
          case TObjectKind::Picture: {
            TPicture pic;
            pic.disp = static_cast<int>(disp.size());
            PictureSize(*obj, pic.w, pic.h);
            pic.ref = a.object;
            pics.push_back(pic);
            // A no-break blank holds the picture's place in the text; its advance is stretched
            // below to the picture's width.
            piece = QChar(0xA0);
            picture = true;
            break;
          }
          case TObjectKind::TextField:
            // The text may be of a different length than the single character that stands for the
            // field, and it may depend on the page. hasFields tells PaintPage to lay the paragraph
            // out again with the real page number.
            piece = AnsiToQ(FieldText(obj->name, ctx));
            out.hasFields = true;
            break;
          case TObjectKind::MergeFieldEnd:
          // The continue belongs to the loop over the characters: these kinds add nothing to the
          // shown text, and their toDisp entry is already set.
          case TObjectKind::Marker:
          case TObjectKind::RtfGroup:   // kept RTF (a footnote, a comment): not laid out
            continue;
          case TObjectKind::MergeFieldStart:
            piece = QChar(DisplayChar(c, doc.FontName(a.font)));
            break;
        }
      } else if (a.object == kPendingObjectRef) {
        // A pending reference shows nothing, while another reference without an object falls
        // through and shows its plain character.
        continue;
      }
    }
    if (piece.isEmpty() && !picture) {
      if (c == '\t') piece = QChar('\t');
      else if (c == '\n') piece = QChar(QChar::LineSeparator);
      else piece = QChar(DisplayChar(c, doc.FontName(a.font)));
    }
    int from = static_cast<int>(disp.size());
    disp += piece;
    // Each shown unit points back to its character: a field at offset 3 shown as "12" adds 3
    // twice, so a click on either digit lands on the field.
    for (int k = 0; k < piece.size(); ++k) out.toModel.push_back(i);
    // Neighbours with equal attributes share one format run. A picture takes a run of its own and
    // clears haveLast, or its letter spacing would stretch the text after it.
    if (haveLast && !picture && a == lastAttr && !formats.isEmpty() &&
        formats.back().start + formats.back().length == from) {
      formats.back().length += static_cast<int>(piece.size());
    } else {
      QTextLayout::FormatRange r;
      r.start = from;
      r.length = static_cast<int>(piece.size());
      r.format = FormatFor(doc, a, view);
      if (picture) {
        QFont f = r.format.font();
        double nb = QFontMetricsF(f).horizontalAdvance(QChar(0xA0));
        // Letter spacing is added to the glyph's own advance, so the blank's width is taken off
        // first: a picture 1440 wide over a blank of 67 needs a spacing of 1373.
        f.setLetterSpacing(QFont::AbsoluteSpacing, std::max(0.0, pics.back().w - nb));
        r.format.setFont(f, QTextCharFormat::FontPropertiesAll);
        r.format.clearBackground();
      }
      formats.push_back(r);
    }
    lastAttr = a;
    haveLast = !picture;
  }
  out.toDisp[len] = static_cast<int>(disp.size());
  // The rules of a report's tab rows below apply only to the report
  // engine's output; any other text is laid out as it stands.
  const bool report = doc.Header().reportColumns;
  // The short value after a paragraph's last tab (a price "21 250 Kč") is
  // never parted at its blanks: it wraps whole. Shown only; the text keeps
  // its blanks.
  if (const int lastTab = disp.lastIndexOf(QChar('\t')); report && lastTab >= 0 && disp.size() - lastTab <= 25)
    for (int k = lastTab + 1; k < disp.size(); ++k)
      if (disp[k] == QChar(' ')) disp[k] = QChar(0xA0);
  // A figure is one word and keeps the word after it, its unit: a blank
  // after a figure ("1 000,00 m2", "780,- Kč", "3 roky") is no place to end
  // a line, wherever the figure came from (a field, a table's note, the
  // template's text). Shown only, as above.
  if (report)
    for (int k = 1; k + 1 < disp.size(); ++k) {
      // Blanks are exchanged one for one, so both offset maps and the format runs still fit the
      // text.
      if (disp[k] != QChar(' ')) continue;
      const QChar before = disp[k - 1], after = disp[k + 1];
      // A hyphen counts as the end of a figure only straight after a comma, as in "780,- Kč"; the
      // blanks in "a - b" stay places to break.
      const bool figureEnds = before.isDigit() || (before == QChar('-') && k >= 2 && disp[k - 2] == QChar(','));
      if (figureEnds && !after.isSpace() && after != QChar('\t')) disp[k] = QChar(0xA0);
    }
  // The closing entry maps the end of the shown text to the paragraph break; hit tests past the
  // last character depend on it.
  out.toModel.push_back(len);

  const TParFormat& fmt = par.fmt;
  out.layout = std::make_unique<QTextLayout>(disp, QtFontFor(doc, par.parAttr));
  // Keeps the shaping results after the layout ends, since the caret, hit-test and paint methods
  // go on asking the same lines.
  out.layout->setCacheEnabled(true);
  QTextOption opt;
  switch (fmt.align) {
    case paCenter: opt.setAlignment(Qt::AlignHCenter); break;
    case paRight: opt.setAlignment(Qt::AlignRight); break;
    case paJustify: opt.setAlignment(Qt::AlignJustify); break;
    default: opt.setAlignment(Qt::AlignLeft); break;
  }
  // A word longer than the line is broken inside rather than running out of the paragraph.
  opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  const TTextHeader& hd = doc.Header();
  opt.setTabStopDistance(hd.defaultTabstop > 0 ? hd.defaultTabstop : 720);
  const double left = fmt.indentLeft, right = fmt.indentRight, first = fmt.indentFirst;
  // The floor keeps a narrow cell with large indents usable: a width of 300 with indents of 100 on
  // both sides would leave 100 and gets 200.
  const double avail = std::max(200.0, width - left - right);
  // A right-aligned (centred, decimal) stop beyond the text's right edge
  // aligns at that edge: a column laid out for narrower margins keeps its
  // values on their line instead of pushing them onto the next.
  const double edge = std::max(200.0, avail - first);
  QList<QTextOption::Tab> tabs;
  for (const TTabStop& t : doc.ParTabs(pi)) {
    QTextOption::Tab tab;
    tab.position = t.pos;
    tab.type = t.kind == tkRight ? QTextOption::RightTab
               : t.kind == tkCenter ? QTextOption::CenterTab
               : t.kind == tkDecimal ? QTextOption::DelimiterTab
                                      : QTextOption::LeftTab;
    if (t.kind == tkDecimal) tab.delimiter = QChar(hd.decimalTabChar ? hd.decimalTabChar : ',');
    if (report && tab.type != QTextOption::LeftTab && tab.position > edge) tab.position = edge;
    tabs.push_back(tab);
  }
  auto byPosition = [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; };
  // The tab table need not be in order of position, and moving stops to the edge above can change
  // the order too.
  std::sort(tabs.begin(), tabs.end(), byPosition);
  out.layout->setFormats(formats);

  size_t pic = 0;
  int rightLine = -1;        // the line that holds only the last value
  // Everything it fills is reset at the start, so it can be run again after tabs, disp or
  // rightLine change; it sees them by reference. It returns the y below the last line, without the
  // space after the paragraph.
  auto layOut = [&]() {
    opt.setTabs(tabs);
    out.layout->setTextOption(opt);
    out.lines.clear();
    out.textTop = std::max<int16_t>(0, fmt.spaceBefore);
    double y = out.textTop;
    pic = 0;
    out.layout->beginLayout();
    bool firstLine = true;
    for (;;) {
      QTextLine line = out.layout->createLine();
      if (!line.isValid()) break;
      // A negative first-line indent hangs: with -300 the first line starts 300 further left and
      // is 300 wider, so the right edge stays the same.
      double lw = std::max(200.0, avail - (firstLine ? first : 0));
      line.setLineWidth(lw);
      double x = left + (firstLine ? first : 0);
      if (static_cast<int>(out.lines.size()) == rightLine) x = left + std::max(0.0, lw - line.naturalTextWidth());
      int ds = line.textStart(), de = ds + line.textLength();
      double asc = line.ascent(), desc = line.descent();
      // Lines and pictures both come in text order, so one index running forward is enough. A
      // picture stands on the baseline and so raises the line's ascent, never its descent.
      while (pic < pics.size() && pics[pic].disp < de) {
        if (pics[pic].disp >= ds) asc = std::max(asc, pics[pic].h);
        ++pic;
      }
      double h = asc + desc + line.leading();
      // With paprMultSpacing the spacing is in 240ths of the natural height, so 360 gives one and
      // a half. Without it a negative value is an exact height (-300 gives 300) and a positive one
      // a minimum.
      if (fmt.Has(paprMultSpacing) && fmt.lineSpacing > 0) h = h * fmt.lineSpacing / 240.0;
      else if (fmt.lineSpacing < 0) h = -fmt.lineSpacing;
      else if (fmt.lineSpacing > 0) h = std::max(h, static_cast<double>(fmt.lineSpacing));
      // Lowers the Qt line so that its baseline falls at the raised ascent: with a picture 500
      // high in a line of ascent 200 the text moves down by 300.
      line.setPosition(QPointF(x, y + (asc - line.ascent())));
      TLineInfo li;
      // A line ends where the next one's first shown character begins, so hidden characters
      // between them belong to the earlier line.
      li.start = out.toModel[static_cast<size_t>(ds)];
      li.end = de >= static_cast<int>(disp.size()) ? len : out.toModel[static_cast<size_t>(de)];
      li.y = y;
      li.height = h;
      li.ascent = asc;
      out.lines.push_back(li);
      y += h;
      firstLine = false;
    }
    out.layout->endLayout();
    return y;
  };
  double y = layOut();
  // A right-aligned text that does not fit before its stop would start
  // right after the text before its tab ("cena3,00 ks"), and a name that
  // passes its column sends its value to a stop further right, leaving the
  // next value none but a line of its own. Such a tab gets a left stop a
  // gap after the text before it (an aligned stop lying in that gap gives
  // way) and the paragraph is laid out again.
  const double gap = std::max(60.0, QFontMetricsF(QtFontFor(doc, par.parAttr)).horizontalAdvance(QChar(' ')) * 2);
  // Finds the last tab of the next row of tabs, the one a value follows; a tab that ends the text
  // does not count.
  auto nextTab = [&disp](int from) {
    for (int k = from; k + 1 < disp.size(); ++k)
      if (disp[k] == QChar('\t') && disp[k + 1] != QChar('\t')) return k;
    return -1;
  };
  // A round makes one change and lays out again, because the positions measured before the change
  // no longer hold. The limit of 32 ends the work even if the changes do not settle.
  for (int round = 0; report && round < 32 && !tabs.isEmpty(); ++round) {
    bool moved = false;
    for (int d = 0; d < disp.size() && !moved; ++d) {
      // Only the first tab of a row with text before it can be the one its text has run into.
      if (disp[d] != QChar('\t') || d == 0 || disp[d - 1] == QChar('\t')) continue;
      QTextLine line = out.layout->lineForTextPosition(d);
      // A tab at the start of its line has no text before it there, and one at the end of the text
      // has no value after it.
      if (!line.isValid() || line.textStart() == d || d + 1 >= disp.size()) continue;
      const double before = line.cursorToX(d);
      bool fix = false;
      if (disp[d + 1] != QChar('\t')) {
        // First case: the tab has shrunk to less than one unit, so the value on the same line
        // touches the text before it.
        fix = out.layout->lineForTextPosition(d + 1).lineNumber() == line.lineNumber() &&
              line.cursorToX(d + 1) - before < 1.0;
      }
      if (!fix) {
        // Second case: this tab is on the line, but the value after the next tab has slipped to
        // another one, so this tab went too far to the right.
        const int next = nextTab(d + 1);
        fix = next > d && out.layout->lineForTextPosition(next).lineNumber() == line.lineNumber() &&
              out.layout->lineForTextPosition(next + 1).lineNumber() != line.lineNumber();
      }
      if (!fix) continue;
      // Stops count from the line's own start.
      const double from = before - line.x(), at = from + gap;
      // A left stop already in the gap means this tab needs no further one; without the test the
      // same stop would be added round after round. The extra 1.0 absorbs rounding.
      bool have = false;
      for (const QTextOption::Tab& t : tabs)
        have = have || (t.type == QTextOption::LeftTab && t.position > from && t.position <= at + 1.0);
      if (have) continue;
      // An aligned stop inside the gap would be reached before the new one and catch the tab
      // again.
      tabs.erase(std::remove_if(tabs.begin(), tabs.end(),
                                [&](const QTextOption::Tab& t) {
                                  return t.type != QTextOption::LeftTab && t.position > from && t.position <= at;
                                }),
                 tabs.end());
      tabs.push_back(QTextOption::Tab(at, QTextOption::LeftTab));
      std::sort(tabs.begin(), tabs.end(), byPosition);
      moved = true;
    }
    // Tabs in a row skip an empty column; when the text before them already
    // reaches past it, the row acts as one tab, so that the value after it
    // stays on the line instead of following a tab beyond the last stop.
    for (int d = 0; d + 1 < disp.size() && !moved; ++d) {
      if (disp[d] != QChar('\t') || disp[d + 1] != QChar('\t')) continue;
      int e = d + 1;
      while (e < disp.size() && disp[e] == QChar('\t')) ++e;
      // The tabs run to the end of the text, so no value follows that could be brought back to the
      // line.
      if (e >= disp.size()) break;
      // The value is on the line of its first tab, so the empty columns are skipped as intended
      // and the search goes on behind it.
      if (out.layout->lineForTextPosition(d).lineNumber() == out.layout->lineForTextPosition(e).lineNumber()) {
        d = e;
        continue;
      }
      // The first tab stays and the others are replaced one for one, so the lengths, both maps and
      // the format runs remain right. In "name", tab, tab, "price" the value then follows a single
      // tab.
      for (int k = d + 1; k < e; ++k) disp[k] = QChar(0x2060);   // a word joiner: no width, no break
      out.layout->setText(disp);
      out.layout->setFormats(formats);
      moved = true;
    }
    if (!moved) break;
    y = layOut();
  }
  // A row too long for its line leaves its last value (the price after the
  // last tab) alone on the next line: there it stands at the right edge, in
  // the column its right-aligned stop gives it, not under the row's name.
  if (const int last = disp.lastIndexOf(QChar('\t')); report && last > 0 && last + 1 < disp.size()) {
    const QTextLine tabLine = out.layout->lineForTextPosition(last);
    const QTextLine valueLine = out.layout->lineForTextPosition(last + 1);
    // The value has to lie wholly on the paragraph's last line; one that itself wraps over several
    // lines stays at the left.
    if (tabLine.isValid() && valueLine.isValid() && valueLine.lineNumber() > tabLine.lineNumber() &&
        valueLine.lineNumber() == out.layout->lineCount() - 1 && valueLine.textStart() <= last + 1) {
      bool rightAligned = false;
      for (const QTextOption::Tab& t : tabs) rightAligned = rightAligned || t.type != QTextOption::LeftTab;
      if (rightAligned) {
        // rightLine changes where the line starts and not where lines break, so the line number
        // found here still holds in the final pass.
        rightLine = valueLine.lineNumber();
        y = layOut();
      }
    }
  }
  // There is at least one line in every finished layout, because pagination and painting take the
  // first or last line without testing.
  if (out.lines.empty()) {
    TLineInfo li;
    li.y = y;
    li.height = QFontMetricsF(QtFontFor(doc, par.parAttr)).height();
    out.lines.push_back(li);
    y += li.height;
  }
  // Hidden characters at the end of the paragraph count to the last line, so LineOf finds a line
  // for them.
  out.lines.back().end = len;
  out.height = y + std::max<int16_t>(0, fmt.spaceAfter);
  // Update compares this with the width now wanted, which is how a changed margin or column is
  // noticed.
  out.width = width;
  out.valid = true;
  if (picsOut) *picsOut = std::move(pics);
}

void PaintBorderLine(QPainter& p, const QPointF& a, const QPointF& b, const TBorder& br, int side,
                     const TRichDocument& doc) {
  QPen pen(br.colors[side] ? Rgb(doc.NrToColor(br.colors[side])) : QColor(Qt::black));
  // An explicit width wins; without one a thin border is 10 wide and another one 15. Colour number
  // 0 means black.
  pen.setWidthF(br.width > 0 ? br.width : (br.flags & brdThin) ? 10 : 15);
  if (br.flags & brdDotted) pen.setStyle(Qt::DotLine);
  p.setPen(pen);
  p.drawLine(a, b);
  if (br.flags & brdDouble) {
    // The second line of a double border lies two pen widths below a horizontal line or to the
    // right of a vertical one: 30 for a width of 15.
    QPointF d = (a.y() == b.y()) ? QPointF(0, pen.widthF() * 2) : QPointF(pen.widthF() * 2, 0);
    p.drawLine(a + d, b + d);
  }
}

}  // namespace

// ---------------------------------------------------------------------------

QString QtFontFamily(const std::string& name) {
  // The Liberation families have the same character widths as the fonts they replace here, so
  // lines break much as with those fonts. An empty name counts as Arial.
  if (name.empty() || IEquals(name, "Arial") || IEquals(name, "Helvetica") || IEquals(name, "Arial CE"))
    return QStringLiteral("Liberation Sans");
  if (IEquals(name, "Times New Roman") || IEquals(name, "Times") || IEquals(name, "Times New Roman CE"))
    return QStringLiteral("Liberation Serif");
  if (IEquals(name, "Courier New") || IEquals(name, "Courier")) return QStringLiteral("Liberation Mono");
  // DisplayChar turns the bytes of these fonts into Unicode signs, so the family must be one that
  // has the signs and not the symbol font itself.
  if (IsSymbolFont(name)) return QStringLiteral("DejaVu Sans");
  return AnsiToQ(name);
}

// One font pixel is one twip of the layout, so a size of 24 gives a font 240 high; the lower limit
// of 1 is there because Qt rejects a pixel size of 0. Kerning and hinting are off to keep the
// advances independent of the output device, so screen and print break lines alike.
QFont QtFontFor(const TRichDocument& doc, const TAttr& a) {
  QFont f(QtFontFamily(doc.FontName(a.font)));
  f.setPixelSize(std::max(1, static_cast<int>(a.size) * 10));
  f.setBold(a.Has(afsBold));
  f.setItalic(a.Has(afsItalic));
  f.setUnderline(a.Has(afsUnderline));
  f.setStrikeOut(a.Has(afsStrikeOut));
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// One byte gives one character, which the offset maps count on. A symbol font's byte without an
// entry here is read as ordinary CP1250 text.
char16_t DisplayChar(unsigned char c, const std::string& fontName) {
  if (IsSymbolFont(fontName)) {
    switch (c) {
      case 0xA8: return 0x2610;   // ☐
      case 0xFD: return 0x2612;   // ☒
      case 0xFE: return 0x2611;   // ☑
      case 0x6F: return 0x25A1;   // □
      case 0x6E: return 0x25A0;   // ■
      case 0x9F: return 0x2022;
      case 0xA7: return 0x25AA;
      case 0xFC: return 0x2713;
      default: break;
    }
  }
  if (c < 0x80) return c;
  uint16_t u = cp::kCp1250High[c - 0x80];
  return u ? u : 0xFFFD;
}

// Hidden and automatic text share one background, and hyperlinks are blue and underlined. These
// are starting values that a caller may replace before SetView.
TViewFlags::TViewFlags() {
  special[stHidden].useBackground = true;
  special[stHidden].background = kHiddenTextBackground;
  special[stAutomatic].useBackground = true;
  special[stAutomatic].background = kHiddenTextBackground;
  special[stHyperlink].useTextColor = true;
  special[stHyperlink].textColor = 0x0000FF;
  special[stHyperlink].underline = true;
}

// SetView drops the stored layouts only when this reports a difference, so a new flag has to be
// compared here or switching it would leave the old layout standing.
bool TViewFlags::operator==(const TViewFlags& o) const {
  if (showHidden != o.showHidden || showGridlines != o.showGridlines || greyTables != o.greyTables ||
      showMarks != o.showMarks || showSpaces != o.showSpaces || showTabs != o.showTabs ||
      showLineFeeds != o.showLineFeeds || showPageBreaks != o.showPageBreaks || forPrint != o.forPrint)
    return false;
  for (int k = 0; k < stCount; ++k)
    if (!(special[k] == o.special[k])) return false;
  return true;
}

// The special members are defined here, where QTextLayout is a complete type, as deleting the
// layout requires.
TParLayout::TParLayout() = default;
TParLayout::~TParLayout() = default;
TParLayout::TParLayout(TParLayout&&) noexcept = default;
TParLayout& TParLayout::operator=(TParLayout&&) noexcept = default;

int TParLayout::LineOf(uint32_t offset) const {
  for (size_t k = 0; k < lines.size(); ++k)
    if (offset < lines[k].end) return static_cast<int>(k);
  return lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
}

// pageIndex counts from 0, so index 1 is page 2 and even. The first page's own text goes before
// the odd one, and a kind that is not set falls back to the one for all pages. The result is null
// when that is missing too.
const TRichDocument* HeaderForPage(const TRichDocument& doc, int pageIndex, bool header) {
  auto get = [&](THeaderFooterKind k) { return header ? doc.PageHeader(k) : doc.PageFooter(k); };
  if (pageIndex == 0 && get(hfFirstPage)) return get(hfFirstPage);
  bool even = ((pageIndex + 1) % 2) == 0;
  if (even && get(hfEvenPages)) return get(hfEvenPages);
  if (!even && get(hfOddPages)) return get(hfOddPages);
  return get(hfAllPages);
}

// ---------------------------------------------------------------------------

struct TRichLayout::TBlock {
  // True for a table row, whose block spans the paragraphs of its cells; an ordinary paragraph has
  // first equal to last.
  bool row = false;
  int first = 0, last = 0;   // paragraphs, inclusive
};

TRichLayout::TRichLayout(const TRichDocument* doc) { SetDocument(doc); }
TRichLayout::~TRichLayout() = default;

// Only the pointer is kept, so the document must outlive its use here. Null is allowed and leaves
// no paragraphs and no pages. Nothing is laid out until Update.
void TRichLayout::SetDocument(const TRichDocument* doc) {
  doc_ = doc;
  pars_.clear();
  pages_.clear();
  if (doc_) pars_.resize(doc_->ParCount());
}

// An equal view keeps the stored layouts; a different one marks them stale, and the next Update
// does the work.
void TRichLayout::SetView(const TViewFlags& v) {
  if (v == view_) return;
  view_ = v;
  InvalidateAll();
}

void TRichLayout::InvalidateAll() {
  for (auto& p : pars_) p.valid = false;
}

void TRichLayout::InvalidatePar(size_t par) {
  if (par < pars_.size()) pars_[par].valid = false;
}

// Call it after the document has changed, so that the layouts behind the change move along with
// their paragraphs and are not made again. Splitting paragraph 3 is (3, 1, 2): one entry goes and
// two fresh ones come in. Values past the end are limited to what is stored.
void TRichLayout::ParagraphsChanged(size_t first, size_t oldCount, size_t newCount) {
  if (first > pars_.size()) first = pars_.size();
  oldCount = std::min(oldCount, pars_.size() - first);
  auto it = pars_.begin() + static_cast<std::ptrdiff_t>(first);
  pars_.erase(it, it + static_cast<std::ptrdiff_t>(oldCount));
  std::vector<TParLayout> fresh(newCount);
  pars_.insert(pars_.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(fresh.begin()),
               std::make_move_iterator(fresh.end()));
}

double TRichLayout::PageWidth() const { return doc_ ? doc_->Header().pageWidth : 11906; }
double TRichLayout::PageHeight() const { return doc_ ? doc_->Header().pageHeight : 16838; }
double TRichLayout::BodyLeft() const { return doc_ ? doc_->Header().marginLeft : 1440; }
double TRichLayout::BodyTop() const { return doc_ ? doc_->Header().marginTop : 1440; }
// A width of 0 or less goes back to the page's body width; a positive one is raised to at least
// 720. The same width again keeps the layouts.
void TRichLayout::SetWrapWidth(double twips) {
  twips = twips > 0 ? std::max(720.0, twips) : 0;
  if (twips == wrapWidth_) return;
  wrapWidth_ = twips;
  InvalidateAll();
}

// A wrap width goes before the page's margins. Without a document the figures fit the defaults
// above: 11906 - 2 * 1440 is 9026. Margins that nearly fill the page still leave 1440.
double TRichLayout::BodyWidth() const {
  if (wrapWidth_ > 0) return wrapWidth_;
  if (!doc_) return 9026;
  const TTextHeader& h = doc_->Header();
  return std::max(1440, h.pageWidth - h.marginLeft - h.marginRight);
}
double TRichLayout::BodyHeight() const {
  if (!doc_) return 13958;
  const TTextHeader& h = doc_->Header();
  return std::max(1440, h.pageHeight - h.marginTop - h.marginBottom);
}

// Needs a document. It also gives every paragraph the body width as a start, and Update narrows
// the ones in cells afterwards. A row whose cells hold one, two and one paragraphs becomes one
// block of four.
void TRichLayout::BuildBlocks(std::vector<TBlock>& blocks) {
  const size_t n = doc_->ParCount();
  blocks.clear();
  parWidth_.assign(n, BodyWidth());
  for (size_t i = 0; i < n;) {
    const TParagraph& p = doc_->Par(i);
    TBlock b;
    b.first = static_cast<int>(i);
    // A table paragraph with table number 0 belongs to no table and is laid out like ordinary
    // text.
    if (p.InTable() && p.cell.table != 0) {
      b.row = true;
      size_t j = i;
      // Only neighbouring paragraphs are joined, so the paragraphs of a row must stand together in
      // the document.
      while (j + 1 < n && doc_->Par(j + 1).InTable() && doc_->Par(j + 1).cell.table == p.cell.table &&
             doc_->Par(j + 1).cell.row == p.cell.row)
        ++j;
      b.last = static_cast<int>(j);
      i = j + 1;
    } else {
      b.last = b.first;
      ++i;
    }
    blocks.push_back(b);
  }
}

namespace {
// Cell columns of a table row: left and right of each column number (twips,
// relative to the body's left edge).
struct TCellCol {
  int32_t col;
  double left, right;
};

// The first paragraph of a cell supplies its right edge, and a column starts where the one before
// it ends. Update takes the text widths from here and Paginate the cell places, so both see the
// same columns.
std::vector<TCellCol> RowColumns(const TRichDocument& doc, int first, int last, double bodyWidth) {
  std::vector<TCellCol> cols;
  for (int i = first; i <= last; ++i) {
    const TCellInfo& c = doc.Par(static_cast<size_t>(i)).cell;
    if (!cols.empty() && cols.back().col == c.col) continue;
    bool seen = false;
    for (auto& x : cols) seen |= x.col == c.col;
    if (seen) continue;
    cols.push_back(TCellCol{c.col, 0, static_cast<double>(c.def.rightX)});
  }
  std::sort(cols.begin(), cols.end(), [](const TCellCol& a, const TCellCol& b) { return a.col < b.col; });
  const TRowDef& rd = doc.Par(static_cast<size_t>(first)).cell.rowDef;
  double x = rd.left;
  bool valid = true;
  for (auto& c : cols) {
    // Right edges that do not rise by more than 50 are unusable, and one bad column makes the
    // whole row fall back to equal widths: three columns in a body of 9000 get 3000 each.
    if (c.right <= x + 50) valid = false;
    c.left = x;
    x = c.right;
  }
  if (!valid) {
    double w = bodyWidth / std::max<size_t>(1, cols.size());
    for (size_t k = 0; k < cols.size(); ++k) {
      cols[k].left = rd.left + w * static_cast<double>(k);
      cols[k].right = cols[k].left + w;
    }
  }
  // A centred or right-aligned row moves as a whole.
  if (!cols.empty() && (rd.align == paCenter || rd.align == paRight)) {
    double width = cols.back().right - cols.front().left;
    // With a body of 9000 and a row of 6000 starting at 0, centring shifts by 1500 and right
    // alignment by 3000. A row wider than the body gives no positive shift and stays where it is.
    double shift = (rd.align == paCenter ? (bodyWidth - width) / 2 : bodyWidth - width) - cols.front().left;
    if (shift > 0)
      for (auto& c : cols) {
        c.left += shift;
        c.right += shift;
      }
  }
  return cols;
}
}  // namespace

// The order is fixed: the blocks give the columns, the columns the paragraph widths, the widths
// the line breaks, and the line heights the pages. laidOut_ counts the paragraphs that had to be
// laid out this time.
void TRichLayout::Update() {
  laidOut_ = 0;
  pages_.clear();
  if (!doc_) return;
  // The count differs when a change was not reported through ParagraphsChanged; the stored layouts
  // can no longer be matched to paragraphs, so they are dropped.
  if (pars_.size() != doc_->ParCount()) {
    pars_.clear();
    pars_.resize(doc_->ParCount());
  }
  std::vector<TBlock> blocks;
  BuildBlocks(blocks);
  for (const TBlock& b : blocks) {
    if (!b.row) continue;
    auto cols = RowColumns(*doc_, b.first, b.last, BodyWidth());
    double gap = doc_->Par(static_cast<size_t>(b.first)).cell.rowDef.gap;
    for (int i = b.first; i <= b.last; ++i) {
      int32_t col = doc_->Par(static_cast<size_t>(i)).cell.col;
      // The gap is taken off on both sides: a cell 3000 wide with a gap of 70 leaves 2860 for
      // text, and at least 300 is given.
      for (auto& c : cols)
        if (c.col == col) parWidth_[static_cast<size_t>(i)] = std::max(300.0, c.right - c.left - 2 * gap);
    }
  }
  // The pages are not known yet, so fields are measured as on page 1 with the page count of the
  // previous Update. PaintPage lays them out again with the real numbers.
  TFieldContext ctx{1, lastPageCount_};
  for (size_t i = 0; i < pars_.size(); ++i) {
    if (pars_[i].valid && pars_[i].width == parWidth_[i]) continue;
    LayoutParagraph(*doc_, i, parWidth_[i], ctx, view_, pars_[i], nullptr);
    ++laidOut_;
  }
  Paginate(blocks);
  lastPageCount_ = PageCount();
}

// Walks the blocks once from top to bottom, opening a page when the next piece does not fit.
// Positions in pages_ are measured from the page's top left corner, while y counts from the top of
// the body.
void TRichLayout::Paginate(const std::vector<TBlock>& blocks) {
  pages_.clear();
  pages_.emplace_back();
  const double left = BodyLeft();
  // A header or footer taller than its margin pushes the body back.
  std::map<const TRichDocument*, double> hfHeight;
  if (doc_->HasHeadersOrFooters()) {
    TFieldContext ctx{1, lastPageCount_};
    for (int k = 0; k < 4; ++k)
      for (const TRichDocument* hd : {doc_->PageHeader(static_cast<THeaderFooterKind>(k)),
                                      doc_->PageFooter(static_cast<THeaderFooterKind>(k))}) {
        // Each text is measured once, however many pages will show it.
        if (!hd || hfHeight.count(hd)) continue;
        double h = 0;
        for (size_t i = 0; i < hd->ParCount(); ++i) {
          TParLayout pl;
          LayoutParagraph(*hd, i, BodyWidth(), ctx, view_, pl, nullptr);
          h += pl.height;
        }
        hfHeight[hd] = h;
      }
  }
  double top = BodyTop(), bodyH = BodyHeight();
  // Sets the body's place for one page, which may differ from page to page with its header and
  // footer. With a top margin of 1440, a header distance of 700 and a header 900 high the body
  // starts at 700 + 900 + 60 = 1660. At least 1440 is left for the body.
  auto geometry = [&](int page) {
    const TTextHeader& hd = doc_->Header();
    double t = hd.marginTop, b = hd.pageHeight - hd.marginBottom;
    if (const TRichDocument* h = HeaderForPage(*doc_, page, true)) t = std::max(t, hd.headerDistance + hfHeight[h] + 60);
    if (const TRichDocument* f = HeaderForPage(*doc_, page, false))
      b = std::min(b, hd.pageHeight - hd.footerDistance - hfHeight[f] - 60);
    top = t;
    bodyH = std::max(1440.0, b - t);
    pages_.back().bodyTop = top;
    pages_.back().bodyLimit = bodyH;
  };
  geometry(0);
  double y = 0;   // used height of the current page's body
  // Stores the height used on the old page before y is reset. top and bodyH change with the page,
  // so a position worked out before this call must be computed again after it.
  auto newPage = [&](bool manual) {
    pages_.back().bodyHeight = y;
    pages_.emplace_back();
    pages_.back().manualBreak = manual;
    geometry(static_cast<int>(pages_.size()) - 1);
    y = 0;
  };
  // Guards the page changes below: without it a piece too tall for a page would open one empty
  // page after another.
  auto pageEmpty = [&] { return pages_.back().pars.empty(); };
  // The last block of a run of paragraphs kept each with the next whose
  // start found room for the whole run: its other paragraphs follow it
  // without a page check of their own.
  size_t keptUntil = 0;
  bool inKeptRun = false;
  for (size_t bi = 0; bi < blocks.size(); ++bi) {
    const TBlock& b = blocks[bi];
    if (!b.row) {
      const size_t pi = static_cast<size_t>(b.first);
      const TParagraph& par = doc_->Par(pi);
      const TParLayout& pl = pars_[pi];
      // A break asked for on a page that is still empty adds no second page; if the page is not
      // the first, it is only marked as a manual break.
      if (par.fmt.Has(paprNewPage) && !pageEmpty()) newPage(true);
      else if (par.fmt.Has(paprNewPage) && pages_.size() > 1) pages_.back().manualBreak = true;
      if (inKeptRun && bi > keptUntil) inKeptRun = false;
      double need = pl.height;
      if (par.fmt.Has(paprKeepN) && !inKeptRun) {
        // A run of paragraphs kept each with the next goes to a new page as
        // one, with the first line of the paragraph after it (so that the
        // last line of a table is not left behind by the line it is kept
        // with); a run taller than a page keeps only each paragraph with the
        // next line.
        double run = 0;
        // Collects the run: it ends at a table row, at a paragraph with its own page break, or at
        // the first one not kept with its next, which adds just the space and first line.
        size_t k = bi;
        for (; k < blocks.size() && !blocks[k].row; ++k) {
          const TParagraph& pk = doc_->Par(static_cast<size_t>(blocks[k].first));
          const TParLayout& lk = pars_[static_cast<size_t>(blocks[k].first)];
          if (k > bi && pk.fmt.Has(paprNewPage)) break;
          if (k > bi && !pk.fmt.Has(paprKeepN)) {
            if (!lk.lines.empty()) run += lk.textTop + lk.lines.front().height;
            break;
          }
          run += lk.height;
        }
        // Two kept paragraphs of 400 each and a following first line of 250 need 1050; at y 12200
        // in a body of 13000 they move together. keptUntil is the last kept paragraph, not the one
        // after the run.
        if (k > bi + 1 && run <= bodyH) {
          need = run;
          keptUntil = k - 1;
          inKeptRun = true;
        } else if (bi + 1 < blocks.size() && !blocks[bi + 1].row) {
          const TParLayout& nx = pars_[static_cast<size_t>(blocks[bi + 1].first)];
          if (!nx.lines.empty()) need += nx.textTop + nx.lines.front().height;
        }
        // A need larger than a whole body would not fit on a new page either, so such a paragraph
        // starts here and is split by lines.
        if (!pageEmpty() && y + need > bodyH && need <= bodyH) newPage(false);
      } else if (par.fmt.Has(paprKeep) && !pageEmpty() && y + need > bodyH && need <= bodyH) {
        // A paragraph to be kept whole moves only when a full page can hold it; a taller one is
        // split below.
        newPage(false);
      }
      TPlacedPar pp;
      pp.par = static_cast<int>(pi);
      pp.firstLine = 0;
      pp.x = left;
      pp.y = top + y;
      double parTopY = y;   // body y of the paragraph's origin
      for (size_t li = 0; li < pl.lines.size(); ++li) {
        const TLineInfo& ln = pl.lines[li];
        double bottom = parTopY + ln.y + ln.height;
        bool placedAny = static_cast<int>(li) > pp.firstLine;
        // The first line on an empty page is accepted even when it is too tall, since another page
        // would give it no more room. The half unit allows for rounding.
        if (bottom > bodyH + 0.5 && (placedAny || !pageEmpty())) {
          if (placedAny) {
            pp.lastLine = static_cast<int>(li) - 1;
            // The first piece includes the space before the paragraph; a later piece begins right
            // at its first line.
            pp.clipTop = pp.y + pl.lines[static_cast<size_t>(pp.firstLine)].y -
                         (pp.firstLine == 0 ? pl.textTop : 0);
            const TLineInfo& last = pl.lines[static_cast<size_t>(pp.lastLine)];
            pp.clipBottom = pp.y + last.y + last.height;
            pages_.back().pars.push_back(pp);
            // Has to be set before newPage, which records y as the height used on the page being
            // left.
            y = pp.clipBottom - top;
          }
          newPage(false);
          pp.firstLine = static_cast<int>(li);
          // The origin moves above the body so that line li lands at its top: a line at y 600
          // inside the paragraph gives an origin of -600. The lines above it are cut off by the
          // clip range when painting.
          parTopY = -ln.y;
          pp.y = top + parTopY;
        }
      }
      pp.lastLine = static_cast<int>(pl.lines.size()) - 1;
      pp.clipTop = pp.y + pl.lines[static_cast<size_t>(pp.firstLine)].y - (pp.firstLine == 0 ? pl.textTop : 0);
      // The last piece takes the full height, which includes the space after the paragraph.
      pp.clipBottom = pp.y + pl.height;
      pages_.back().pars.push_back(pp);
      y = pp.clipBottom - top;
      continue;
    }
    // A table row: its cells side by side, never split.
    auto cols = RowColumns(*doc_, b.first, b.last, BodyWidth());
    const TRowDef& rd = doc_->Par(static_cast<size_t>(b.first)).cell.rowDef;
    double gap = rd.gap;
    std::vector<double> cellH(cols.size(), 0);
    for (int i = b.first; i <= b.last; ++i) {
      int32_t col = doc_->Par(static_cast<size_t>(i)).cell.col;
      for (size_t k = 0; k < cols.size(); ++k)
        if (cols[k].col == col) cellH[k] += pars_[static_cast<size_t>(i)].height;
    }
    double rowH = 0;
    // The 30 is the room of 15 above and 15 below the text; the tallest cell decides for the row.
    for (double h : cellH) rowH = std::max(rowH, h + 30);
    // A positive row height is a minimum and a negative one an exact height, so -500 gives 500
    // even if the text needs more.
    if (rd.height > 0) rowH = std::max(rowH, static_cast<double>(rd.height));
    else if (rd.height < 0) rowH = -rd.height;
    if (doc_->Par(static_cast<size_t>(b.first)).fmt.Has(paprNewPage) && !pageEmpty()) newPage(true);
    if (rowH > bodyH + 0.5) {
      // A row taller than a page is split between its cells' lines, so no
      // text runs off the page.
      if (bodyH - y < 1000) newPage(false);
      std::vector<std::vector<int>> cellPars(cols.size());
      for (int i = b.first; i <= b.last; ++i)
        for (size_t k = 0; k < cols.size(); ++k)
          if (cols[k].col == doc_->Par(static_cast<size_t>(i)).cell.col) cellPars[k].push_back(i);
      // A cursor for each cell: the next paragraph in its list and that paragraph's next line. On
      // a new page every cell goes on from its own cursor.
      std::vector<size_t> pi(cols.size(), 0);
      std::vector<int> li(cols.size(), 0);
      auto allDone = [&] {
        for (size_t k = 0; k < cols.size(); ++k)
          if (pi[k] < cellPars[k].size()) return false;
        return true;
      };
      const TCellInfo& ci0 = doc_->Par(static_cast<size_t>(b.first)).cell;
      for (;;) {
        const bool fresh = pageEmpty() && y == 0;
        const double avail = bodyH - y;
        const double rowTop = top + y;
        double used = 0;
        for (size_t k = 0; k < cols.size(); ++k) {
          double cyk = 15;
          while (pi[k] < cellPars[k].size()) {
            const int par = cellPars[k][pi[k]];
            const TParLayout& pl = pars_[static_cast<size_t>(par)];
            const int first = li[k], n = static_cast<int>(pl.lines.size());
            // Puts line first at cyk: for a continued paragraph the height of the lines already
            // placed is taken off, so its origin lies above the row piece.
            const double originY = rowTop + cyk - (first == 0 ? 0 : pl.lines[static_cast<size_t>(first)].y);
            int last = first - 1;
            for (int l = first; l < n; ++l) {
              const TLineInfo& ln = pl.lines[static_cast<size_t>(l)];
              double bottom = originY - rowTop + ln.y + ln.height;
              // On a fresh page the first line of a cell is placed whatever its height. Without
              // this a line taller than the body would never be placed and the loop would not end.
              bool forced = fresh && cyk == 15 && l == first;
              if (bottom > avail + 0.5 && !forced) break;
              last = l;
            }
            if (last >= first) {
              TPlacedPar pp;
              pp.par = par;
              pp.firstLine = first;
              pp.lastLine = last;
              pp.x = left + cols[k].left + gap;
              pp.y = originY;
              pp.clipTop = first == 0 ? originY : originY + pl.lines[static_cast<size_t>(first)].y;
              const TLineInfo& lastLn = pl.lines[static_cast<size_t>(last)];
              pp.clipBottom = last + 1 == n ? originY + pl.height : originY + lastLn.y + lastLn.height;
              pages_.back().pars.push_back(pp);
              cyk = pp.clipBottom - rowTop;
            }
            // A finished paragraph lets the next one of the cell follow on the same page; an
            // unfinished one keeps its cursor and ends the cell for this page.
            if (last + 1 == n) {
              ++pi[k];
              li[k] = 0;
            } else {
              li[k] = last + 1;
              break;   // the rest of this cell goes to the next page
            }
          }
          used = std::max(used, cyk);
        }
        bool done = allDone();
        // Pieces before the last fill the page to the bottom of the body; the last is as high as
        // its longest cell plus 15.
        double h = done ? std::min(avail, used + 15) : avail;
        // A cell whose text is already finished gets its rectangle here too, so backgrounds and
        // borders run on through all pieces of the row.
        for (size_t k = 0; k < cols.size(); ++k) {
          TPlacedCell pc;
          pc.x = left + cols[k].left;
          pc.y = rowTop;
          pc.w = cols[k].right - cols[k].left;
          pc.h = h;
          pc.table = ci0.table;
          pc.row = ci0.row;
          pc.col = cols[k].col;
          pc.firstPar = cellPars[k].empty() ? -1 : cellPars[k].front();
          pages_.back().cells.push_back(pc);
        }
        y += h;
        if (done) break;
        newPage(false);
      }
      continue;
    }
    if (!pageEmpty() && y + rowH > bodyH + 0.5) newPage(false);
    // The y of the next paragraph in each cell, counted from the row's top.
    std::vector<double> cy(cols.size(), 15);
    // Cells aligned to the centre or the bottom of the row.
    for (size_t k = 0; k < cols.size(); ++k) {
      for (int i = b.first; i <= b.last; ++i) {
        const TCellInfo& ci = doc_->Par(static_cast<size_t>(i)).cell;
        if (ci.col != cols[k].col) continue;
        // The cell's first paragraph decides the alignment. In a row 1000 high a text of 370
        // leaves 600 free, so centring moves it down by 300 and bottom alignment by 600.
        double free = std::max(0.0, rowH - 30 - cellH[k]);
        if (ci.def.valign == cvaCenter) cy[k] += free / 2;
        else if (ci.def.valign == cvaBottom) cy[k] += free;
        break;
      }
    }
    for (size_t k = 0; k < cols.size(); ++k) {
      TPlacedCell pc;
      pc.x = left + cols[k].left;
      pc.y = top + y;
      pc.w = cols[k].right - cols[k].left;
      pc.h = rowH;
      const TCellInfo& ci = doc_->Par(static_cast<size_t>(b.first)).cell;
      pc.table = ci.table;
      pc.row = ci.row;
      pc.col = cols[k].col;
      pc.firstPar = -1;
      for (int i = b.first; i <= b.last; ++i)
        if (doc_->Par(static_cast<size_t>(i)).cell.col == cols[k].col) {
          pc.firstPar = i;
          break;
        }
      pages_.back().cells.push_back(pc);
    }
    // Paragraphs of one cell stack downwards through cy[k], while the cells share the row's top.
    for (int i = b.first; i <= b.last; ++i) {
      int32_t col = doc_->Par(static_cast<size_t>(i)).cell.col;
      size_t k = 0;
      while (k < cols.size() && cols[k].col != col) ++k;
      if (k == cols.size()) continue;
      const TParLayout& pl = pars_[static_cast<size_t>(i)];
      TPlacedPar pp;
      pp.par = i;
      pp.firstLine = 0;
      pp.lastLine = static_cast<int>(pl.lines.size()) - 1;
      pp.x = left + cols[k].left + gap;
      pp.y = top + y + cy[k];
      pp.clipTop = pp.y;
      pp.clipBottom = pp.y + pl.height;
      cy[k] += pl.height;
      pages_.back().pars.push_back(pp);
    }
    y += rowH;
  }
  pages_.back().bodyHeight = y;
  // Page starts and lengths.
  for (auto& pg : pages_) {
    // The smallest position on the page is taken, because the pieces of a split row lie side by
    // side and the first one placed need not be decisive.
    uint32_t best = UINT32_MAX;
    for (const TPlacedPar& pp : pg.pars) {
      uint32_t s = doc_->ParStart(static_cast<size_t>(pp.par)) +
                   pars_[static_cast<size_t>(pp.par)].lines[static_cast<size_t>(pp.firstLine)].start;
      best = std::min(best, s);
    }
    pg.start = best == UINT32_MAX ? 0 : best;
  }
  const uint32_t total = doc_->CharCount(true);
  for (size_t i = 0; i < pages_.size(); ++i) {
    // A page reaches to the start of the next one and the last page to the end of the text, its
    // final paragraph break included.
    uint32_t next = i + 1 < pages_.size() ? pages_[i + 1].start : total;
    pages_[i].length = next > pages_[i].start ? next - pages_[i].start : 0;
  }
}

uint32_t TRichLayout::PageStart(int page) const {
  return page >= 0 && page < PageCount() ? pages_[static_cast<size_t>(page)].start : 0;
}
uint32_t TRichLayout::PageLength(int page) const {
  return page >= 0 && page < PageCount() ? pages_[static_cast<size_t>(page)].length : 0;
}

// Goes by where the caret would stand, so a position past the end gives the page of the text's
// end. The result is 0 when the paragraph is not laid out or placed.
int TRichLayout::PageOfPos(uint32_t pos) const {
  int pg = 0;
  double x, y, h;
  if (CaretRect(pos, pg, x, y, h)) return pg;
  return 0;
}

// A paragraph split over pages has one entry per piece, so the line number is needed to pick the
// right one. page is written only when a piece is found.
const TPlacedPar* TRichLayout::FindPlaced(int par, int line, int* page) const {
  for (size_t pg = 0; pg < pages_.size(); ++pg)
    for (const TPlacedPar& pp : pages_[pg].pars)
      if (pp.par == par && line >= pp.firstLine && line <= pp.lastLine) {
        if (page) *page = static_cast<int>(pg);
        return &pp;
      }
  return nullptr;
}

// Gives page coordinates and the full line height. It returns false while the paragraph's layout
// is stale, so Update must have run. A position past the end is treated as the end of the text.
bool TRichLayout::CaretRect(uint32_t pos, int& page, double& x, double& y, double& h) const {
  if (!doc_) return false;
  TLocation loc = doc_->GetLocation(pos);
  if (loc.IsNull()) loc = doc_->EndLocation();
  if (static_cast<size_t>(loc.par) >= pars_.size()) return false;
  const TParLayout& pl = pars_[static_cast<size_t>(loc.par)];
  if (!pl.valid || !pl.layout) return false;
  int li = pl.LineOf(static_cast<uint32_t>(loc.offset));
  const TPlacedPar* pp = FindPlaced(loc.par, li, &page);
  if (!pp) return false;
  int disp = pl.toDisp[static_cast<size_t>(loc.offset)];
  QTextLine ql = pl.layout->lineAt(li);
  const TLineInfo& ln = pl.lines[static_cast<size_t>(li)];
  x = pp->x + (ql.isValid() ? ql.cursorToX(disp) : 0);
  y = pp->y + ln.y;
  h = ln.height;
  return true;
}

// Takes the nearest placed paragraph, then the line under y, then the character under x, and maps
// that back through toModel. A point outside the text thus still gives a position on the page; a
// page that does not exist gives 0.
uint32_t TRichLayout::HitTest(int page, double x, double y) const {
  if (!doc_ || page < 0 || page >= PageCount()) return 0;
  const TPageInfo& pg = pages_[static_cast<size_t>(page)];
  const TPlacedPar* best = nullptr;
  double bestDist = 1e18;
  for (const TPlacedPar& pp : pg.pars) {
    const TParLayout& pl = pars_[static_cast<size_t>(pp.par)];
    double dy = y < pp.clipTop ? pp.clipTop - y : y >= pp.clipBottom ? y - pp.clipBottom + 1 : 0;
    double dx = x < pp.x ? pp.x - x : x > pp.x + pl.width ? x - pp.x - pl.width : 0;
    // Vertical distance counts four times, so a point beside a short line prefers the text at its
    // own height: 100 below costs 400, 300 to the side only 300.
    double d = dy * 4 + dx;
    if (d < bestDist) {
      bestDist = d;
      best = &pp;
    }
  }
  if (!best) return pg.start;
  const TParLayout& pl = pars_[static_cast<size_t>(best->par)];
  int li = best->firstLine;
  // The last line starting at or above y wins; a point above the piece keeps its first line.
  for (int k = best->firstLine; k <= best->lastLine; ++k) {
    const TLineInfo& ln = pl.lines[static_cast<size_t>(k)];
    if (y >= best->y + ln.y) li = k;
  }
  QTextLine ql = pl.layout->lineAt(li);
  int disp = ql.isValid() ? ql.xToCursor(x - best->x) : 0;
  // The end of a wrapped line is the same position as the start of the next one, so the caret
  // would jump down a line; one unit back keeps it on the line that was hit.
  if (ql.isValid() && li + 1 < static_cast<int>(pl.lines.size()) && disp >= ql.textStart() + ql.textLength())
    disp = std::max(ql.textStart(), ql.textStart() + ql.textLength() - 1);
  disp = std::clamp(disp, 0, static_cast<int>(pl.toModel.size()) - 1);
  return doc_->ParStart(static_cast<size_t>(best->par)) + pl.toModel[static_cast<size_t>(disp)];
}

// x is a page coordinate that the caller keeps, so the caret holds its column over short lines.
// The step follows the order of paragraphs, so in a table it goes to the neighbouring paragraph
// and not to the cell below. Past the first or last line pos comes back unchanged.
uint32_t TRichLayout::LineStep(uint32_t pos, int dir, double x) const {
  if (!doc_) return pos;
  TLocation loc = doc_->GetLocation(pos);
  if (loc.IsNull()) loc = doc_->EndLocation();
  int par = loc.par;
  int li = pars_[static_cast<size_t>(par)].LineOf(static_cast<uint32_t>(loc.offset)) + dir;
  if (li < 0) {
    if (par == 0) return pos;
    --par;
    li = static_cast<int>(pars_[static_cast<size_t>(par)].lines.size()) - 1;
  } else if (li >= static_cast<int>(pars_[static_cast<size_t>(par)].lines.size())) {
    if (par + 1 >= static_cast<int>(pars_.size())) return pos;
    ++par;
    li = 0;
  }
  const TParLayout& pl = pars_[static_cast<size_t>(par)];
  const TPlacedPar* pp = FindPlaced(par, li, nullptr);
  QTextLine ql = pl.layout ? pl.layout->lineAt(li) : QTextLine();
  // Without a placed piece there is no x to compare with, so the start of the line is the answer.
  if (!pp || !ql.isValid()) return doc_->ParStart(static_cast<size_t>(par)) + pl.lines[static_cast<size_t>(li)].start;
  int disp = ql.xToCursor(x - pp->x);
  if (li + 1 < static_cast<int>(pl.lines.size()) && disp >= ql.textStart() + ql.textLength())
    disp = std::max(ql.textStart(), ql.textStart() + ql.textLength() - 1);
  disp = std::clamp(disp, 0, static_cast<int>(pl.toModel.size()) - 1);
  return doc_->ParStart(static_cast<size_t>(par)) + pl.toModel[static_cast<size_t>(disp)];
}

// Both values are document positions. On a paragraph's last line the end is the position of the
// paragraph break. Without a document or lines both stay at pos.
void TRichLayout::LineBounds(uint32_t pos, uint32_t& start, uint32_t& end) const {
  start = end = pos;
  if (!doc_) return;
  TLocation loc = doc_->GetLocation(pos);
  if (loc.IsNull()) loc = doc_->EndLocation();
  const TParLayout& pl = pars_[static_cast<size_t>(loc.par)];
  if (pl.lines.empty()) return;
  int li = pl.LineOf(static_cast<uint32_t>(loc.offset));
  uint32_t ps = doc_->ParStart(static_cast<size_t>(loc.par));
  const TLineInfo& ln = pl.lines[static_cast<size_t>(li)];
  start = ps + ln.start;
  end = ps + ln.end;
  // A wrapped line ends before its break (the next line's first character).
  if (li + 1 < static_cast<int>(pl.lines.size()) && end > start) --end;
}

// Means the first line of the whole text and not of the paragraph; true when there is no document.
bool TRichLayout::OnFirstLine(uint32_t pos) const {
  if (!doc_) return true;
  TLocation loc = doc_->GetLocation(pos);
  if (loc.IsNull()) loc = doc_->EndLocation();
  return loc.par == 0 && pars_[0].LineOf(static_cast<uint32_t>(loc.offset)) == 0;
}

// Means the last line of the last paragraph; a position past the end counts as the end and gives
// true.
bool TRichLayout::OnLastLine(uint32_t pos) const {
  if (!doc_) return true;
  TLocation loc = doc_->GetLocation(pos);
  if (loc.IsNull()) loc = doc_->EndLocation();
  const TParLayout& pl = pars_[static_cast<size_t>(loc.par)];
  return loc.par + 1 == static_cast<int>(pars_.size()) &&
         pl.LineOf(static_cast<uint32_t>(loc.offset)) + 1 >= static_cast<int>(pl.lines.size());
}

// ---------------------------------------------------------------------------

void TRichLayout::PaintPar(QPainter& p, const TPlacedPar& pp, const TParLayout& plIn, const TRichDocument& doc,
                           const TPaintOptions& o, uint32_t parStart) const {
  // Paints one piece of a paragraph from back to front: background, borders, text with the
  // selection, pictures, misspelling waves and formatting marks. The layout passed in may belong
  // to a header or be a fresh one with real field values, so pars_ is not used here.
  const TParLayout* pl = &plIn;
  const TParagraph& par = doc.Par(static_cast<size_t>(pp.par));
  const TParFormat& fmt = par.fmt;
  double left = pp.x + fmt.indentLeft, right = pp.x + pl->width - fmt.indentRight;
  // Background and borders of the paragraph.
  if (fmt.color || fmt.shading.percent) {
    QColor c = fmt.color ? Rgb(doc.NrToColor(fmt.color)) : QColor(Qt::white);
    if (fmt.shading.percent) {
      QColor s = fmt.shading.color ? Rgb(doc.NrToColor(fmt.shading.color)) : QColor(Qt::black);
      double k = fmt.shading.percent / 100.0;
      // Mixes the shading colour into the background by its percentage: 25 percent black on white
      // gives 255 * 0.75, so 191 on each channel.
      c = QColor(static_cast<int>(c.red() * (1 - k) + s.red() * k), static_cast<int>(c.green() * (1 - k) + s.green() * k),
                 static_cast<int>(c.blue() * (1 - k) + s.blue() * k));
    }
    p.fillRect(QRectF(left, pp.clipTop, right - left, pp.clipBottom - pp.clipTop), c);
  }
  const TBorder& br = fmt.border;
  if (br.flags & brdOn) {
    double t = pp.clipTop, b = pp.clipBottom;
    if (br.flags & brdTop) PaintBorderLine(p, {left, t}, {right, t}, br, bsTop, doc);
    if (br.flags & (brdBottom | brdBetween)) PaintBorderLine(p, {left, b}, {right, b}, br, bsBottom, doc);
    if (br.flags & brdLeft) PaintBorderLine(p, {left, t}, {left, b}, br, bsLeft, doc);
    if (br.flags & brdRight) PaintBorderLine(p, {right, t}, {right, b}, br, bsRight, doc);
  }
  QList<QTextLayout::FormatRange> sel;
  const uint32_t len = par.Length();
  // The selection as offsets in this paragraph, with len + 1 meaning that the break is selected
  // too. For a paragraph of 10 characters starting at 100, a selection from 95 to 111 gives 0 and
  // 11.
  uint32_t s0 = o.selStart > parStart ? o.selStart - parStart : 0;
  uint32_t s1 = o.selEnd > parStart ? std::min<uint32_t>(o.selEnd - parStart, len + 1) : 0;
  if (o.selEnd > o.selStart && s1 > s0 && s0 <= len) {
    QTextLayout::FormatRange r;
    r.start = pl->toDisp[std::min(s0, len)];
    int e = pl->toDisp[std::min(s1, len)];
    r.length = e - r.start;
    r.format.setBackground(Rgb(o.highlightRgb));
    r.format.setForeground(Rgb(o.highlightTextRgb));
    // The length is 0 when just the break or characters that show nothing are selected.
    if (r.length > 0) sel.push_back(r);
    if (s1 > len) {   // the paragraph break is selected
      const TLineInfo& ln = pl->lines.back();
      QTextLine ql = pl->layout->lineAt(static_cast<int>(pl->lines.size()) - 1);
      double x = ql.isValid() ? ql.naturalTextWidth() + ql.x() : 0;
      // The selected break shows as a strip 120 wide after the text, and only in the piece that
      // holds the last line.
      if (pp.lastLine + 1 == static_cast<int>(pl->lines.size()))
        p.fillRect(QRectF(pp.x + x, pp.y + ln.y, 120, ln.height), Rgb(o.highlightRgb));
    }
  }
  p.save();
  // Cuts off the lines that belong to other pages. The clip is 2000 wider on both sides, so
  // hanging indents and overlong text stay visible.
  p.setClipRect(QRectF(pp.x - 2000, pp.clipTop, pl->width + 4000, pp.clipBottom - pp.clipTop), Qt::IntersectClip);
  for (int li = pp.firstLine; li <= pp.lastLine; ++li) {
    QTextLine ql = pl->layout->lineAt(li);
    if (!ql.isValid()) continue;
    if (sel.isEmpty()) {
      ql.draw(&p, QPointF(pp.x, pp.y));
    } else {
      // QTextLayout applies a selection only when it draws itself, so the whole layout is drawn
      // with the clip limited to this one line.
      pl->layout->draw(&p, QPointF(pp.x, pp.y), sel.toVector(),
                       QRectF(pp.x - 2000, pp.y + pl->lines[static_cast<size_t>(li)].y, pl->width + 4000,
                              pl->lines[static_cast<size_t>(li)].height));
    }
  }
  // Pictures.
  for (uint32_t i = 0; i < len; ++i) {
    const TAttr& a = par.AttrAt(i);
    if (!a.object || (a.Has(afsHidden) && !view_.showHidden)) continue;
    const TRichObject* obj = doc.Object(a.object);
    if (!obj || obj->kind != TObjectKind::Picture) continue;
    int li = pl->LineOf(i);
    if (li < pp.firstLine || li > pp.lastLine) continue;
    QTextLine ql = pl->layout->lineAt(li);
    if (!ql.isValid()) continue;
    double w, h;
    PictureSize(*obj, w, h);
    double x = pp.x + ql.cursorToX(pl->toDisp[i]);
    double base = pp.y + pl->lines[static_cast<size_t>(li)].y + pl->lines[static_cast<size_t>(li)].ascent;
    // The picture stands on the baseline; layout has raised the line's ascent to its height, so it
    // does not reach into the line above.
    QRectF r(x, base - h, w, h);
    QImage img = o.jpegQuality > 0 ? JpegImage(*obj, o.jpegQuality) : PictureImage(*obj);
    if (o.pictureStandIn && !img.isNull()) {
      // The callback gets the decoded image and may return another one; a null result keeps the
      // one at hand.
      QImage standIn = o.pictureStandIn(*obj, img);
      if (!standIn.isNull()) img = standIn;
    }
    // A picture that cannot be decoded still shows its place and size as a grey frame.
    if (img.isNull()) {
      p.setPen(QPen(Qt::gray, 10));
      p.drawRect(r);
    } else {
      p.drawImage(r, img);
    }
    // The image covers the highlighted background of its placeholder, so a selected picture is
    // tinted on top.
    if (s0 <= i && i < s1 && o.selEnd > o.selStart) p.fillRect(r, QColor(51, 153, 255, 90));
  }
  // Misspelled words.
  if (o.misspelled && !view_.forPrint) {
    const std::string& t = par.Text();
    // Letters are judged as CP1250 characters, so accented ones count; digits and punctuation end
    // a word. The empty font name keeps DisplayChar from using its symbol table.
    auto wordByte = [](unsigned char c) { return c == '_' || QChar(DisplayChar(c, std::string())).isLetter(); };
    QPen pen(QColor(220, 0, 0));
    pen.setWidthF(12);
    for (uint32_t i = 0; i < len;) {
      if (!wordByte(static_cast<unsigned char>(t[i]))) {
        ++i;
        continue;
      }
      uint32_t e = i;
      while (e < len && wordByte(static_cast<unsigned char>(t[e]))) ++e;
      // Single letters are not checked. The callback gets the word as the document's own bytes.
      if (e - i > 1 && o.misspelled(t.substr(i, e - i))) {
        int li = pl->LineOf(i);
        int le = pl->LineOf(e - 1);
        // A word broken over two lines gets no wave, as its two ends have no common baseline.
        if (li == le && li >= pp.firstLine && li <= pp.lastLine) {
          QTextLine ql = pl->layout->lineAt(li);
          double x0 = pp.x + ql.cursorToX(pl->toDisp[i]), x1 = pp.x + ql.cursorToX(pl->toDisp[e]);
          double y = pp.y + pl->lines[static_cast<size_t>(li)].y + pl->lines[static_cast<size_t>(li)].ascent + 30;
          QPainterPath path(QPointF(x0, y));
          bool up = true;
          // The wave goes in steps of 30, up by 25 and back, so a word 300 wide gets ten strokes.
          for (double x = x0 + 30; x < x1 + 0.1; x += 30, up = !up) path.lineTo(x, up ? y - 25 : y);
          p.setPen(pen);
          p.setBrush(Qt::NoBrush);
          p.drawPath(path);
        }
      }
      i = e;
    }
  }
  // Formatting marks of blanks, tabs and line feeds.
  if (!view_.forPrint && (view_.showSpaces || view_.showTabs || view_.showLineFeeds)) {
    p.setPen(QColor(90, 90, 160));
    const std::string& t = par.Text();
    for (uint32_t i = 0; i < len; ++i) {
      unsigned char c = static_cast<unsigned char>(t[i]);
      QChar mark;
      // The stored byte decides and not the shown text, so a blank made unbreakable for display
      // still gets the dot of an ordinary blank.
      if ((c == ' ' || c == 0xA0) && view_.showSpaces) mark = QChar(c == ' ' ? 0x00B7 : 0x00B0);
      else if (c == '\t' && view_.showTabs) mark = QChar(0x2192);
      else if (c == '\n' && view_.showLineFeeds) mark = QChar(0x21B5);
      if (mark.isNull()) continue;
      const TAttr& a = par.AttrAt(i);
      if (a.Has(afsHidden) && !view_.showHidden) continue;
      int li = pl->LineOf(i);
      if (li < pp.firstLine || li > pp.lastLine) continue;
      QTextLine ql = pl->layout->lineAt(li);
      if (!ql.isValid()) continue;
      double x0 = ql.cursorToX(pl->toDisp[i]), x1 = ql.cursorToX(pl->toDisp[i + 1]);
      QFont f = QtFontFor(doc, a);
      p.setFont(f);
      double w = QFontMetricsF(f).horizontalAdvance(mark);
      // Tabs and line feeds carry their sign at the start; a blank's sign is centred: between 100
      // and 167 a sign 40 wide goes to 113.5.
      double x = c == '\t' || c == '\n' ? x0 : (x0 + x1 - w) / 2;
      p.drawText(QPointF(pp.x + x, pp.y + pl->lines[static_cast<size_t>(li)].y + pl->lines[static_cast<size_t>(li)].ascent),
                 QString(mark));
    }
  }
  if (view_.showPageBreaks && !view_.forPrint && fmt.Has(paprNewPage) && pp.firstLine == 0) {
    QPen pen(QColor(90, 90, 160), 10, Qt::DashLine);
    p.setPen(pen);
    p.drawLine(QPointF(pp.x, pp.clipTop + 5), QPointF(pp.x + pl->width, pp.clipTop + 5));
  }
  // Paragraph marks.
  if (view_.showMarks && !view_.forPrint && pp.lastLine + 1 == static_cast<int>(pl->lines.size())) {
    QTextLine ql = pl->layout->lineAt(pp.lastLine);
    if (ql.isValid()) {
      QFont f = QtFontFor(doc, par.parAttr);
      p.setFont(f);
      p.setPen(QColor(90, 90, 160));
      const TLineInfo& ln = pl->lines.back();
      p.drawText(QPointF(pp.x + ql.x() + ql.naturalTextWidth() + 20, pp.y + ln.y + ln.ascent),
                 QString(QChar(0x00B6)));
    }
  }
  p.restore();
}

// The text is laid out afresh for each page, since page numbers in it differ. A header starts at
// its distance from the top; a footer is placed by its total height, so that it ends at its
// distance from the bottom.
void TRichLayout::PaintHeaderFooter(QPainter& p, int page, bool header) const {
  const TRichDocument* hd = HeaderForPage(*doc_, page, header);
  if (!hd) return;
  TFieldContext ctx{page + 1, PageCount()};
  std::vector<TParLayout> ls(hd->ParCount());
  double total = 0;
  for (size_t i = 0; i < hd->ParCount(); ++i) {
    LayoutParagraph(*hd, i, BodyWidth(), ctx, view_, ls[i], nullptr);
    total += ls[i].height;
  }
  const TTextHeader& h = doc_->Header();
  double y = header ? h.headerDistance : PageHeight() - h.footerDistance - total;
  // The selection belongs to the body's positions, so none is shown in headers and footers.
  TPaintOptions none;
  none.selStart = none.selEnd = 0;
  for (size_t i = 0; i < ls.size(); ++i) {
    TPlacedPar pp;
    pp.par = static_cast<int>(i);
    pp.firstLine = 0;
    pp.lastLine = static_cast<int>(ls[i].lines.size()) - 1;
    pp.x = BodyLeft();
    pp.y = y;
    pp.clipTop = y;
    pp.clipBottom = y + ls[i].height;
    PaintPar(p, pp, ls[i], *hd, none, 0);
    y += ls[i].height;
  }
}

// Cells go first, so their fills lie under the text. The painter is expected to be scaled to twips
// with the page's corner at 0, 0.
void TRichLayout::PaintPage(QPainter& p, int page, const TPaintOptions& o) const {
  if (!doc_ || page < 0 || page >= PageCount()) return;
  const TPageInfo& pg = pages_[static_cast<size_t>(page)];
  p.save();
  // Table cells.
  for (const TPlacedCell& c : pg.cells) {
    QRectF r(c.x, c.y, c.w, c.h);
    const TCellInfo* ci = c.firstPar >= 0 ? &doc_->Par(static_cast<size_t>(c.firstPar)).cell : nullptr;
    if (ci && (ci->def.bgColor || ci->def.shading)) {
      QColor c = ci->def.bgColor ? Rgb(doc_->NrToColor(ci->def.bgColor)) : QColor(Qt::white);
      if (!ci->def.bgColor) {
        // Shading without a colour darkens white by its percentage.
        int v = 255 - 255 * std::min<int>(ci->def.shading, 100) / 100;
        // Shading of 25 gives 255 - 63 = 192 on each channel; values above 100 count as 100 and
        // give black.
        c = QColor(v, v, v);
      }
      p.fillRect(r, c);
    } else if (view_.greyTables && !view_.forPrint) {
      p.fillRect(r, QColor(235, 235, 235));
    }
    bool any = false;
    if (ci) {
      const TBorder& br = ci->def.border;
      TBorder b2 = br;
      // PaintBorderLine would draw an unset width as 15 unless the border is thin; cells take 10
      // in both cases.
      if (b2.width == 0) b2.width = 10;
      if (br.flags & brdTop) { PaintBorderLine(p, r.topLeft(), r.topRight(), b2, bsTop, *doc_); any = true; }
      if (br.flags & brdBottom) { PaintBorderLine(p, r.bottomLeft(), r.bottomRight(), b2, bsBottom, *doc_); any = true; }
      if (br.flags & brdLeft) { PaintBorderLine(p, r.topLeft(), r.bottomLeft(), b2, bsLeft, *doc_); any = true; }
      if (br.flags & brdRight) { PaintBorderLine(p, r.topRight(), r.bottomRight(), b2, bsRight, *doc_); any = true; }
    }
    // Gridlines are a screen aid for cells without a border of their own. A pen of width 0 stays
    // one device pixel wide at every scale.
    if (!any && view_.showGridlines && !view_.forPrint) {
      QPen pen(QColor(160, 160, 160), 0, Qt::DotLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
    }
  }
  TFieldContext ctx{page + 1, PageCount()};
  for (const TPlacedPar& pp : pg.pars) {
    const TParLayout& pl = pars_[static_cast<size_t>(pp.par)];
    if (!pl.valid) continue;
    uint32_t ps = doc_->ParStart(static_cast<size_t>(pp.par));
    // Pagination measured fields with page 1, so the paragraph is laid out again for this page.
    // The new text may break into fewer lines, so the line range is limited to what exists; the
    // piece's place and clip range stay as paginated.
    if (pl.hasFields) {
      TParLayout again;
      LayoutParagraph(*doc_, static_cast<size_t>(pp.par), pl.width, ctx, view_, again, nullptr);
      TPlacedPar p2 = pp;
      p2.lastLine = std::min(pp.lastLine, static_cast<int>(again.lines.size()) - 1);
      p2.firstLine = std::min(pp.firstLine, p2.lastLine);
      PaintPar(p, p2, again, *doc_, o, ps);
    } else {
      PaintPar(p, pp, pl, *doc_, o, ps);
    }
  }
  // Headers and footers need both options: headers set and bodyOnly not.
  if (o.headers && !o.bodyOnly) {
    PaintHeaderFooter(p, page, true);
    PaintHeaderFooter(p, page, false);
  }
  p.restore();
}

}  // namespace richedit
