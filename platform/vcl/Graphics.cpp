/*
 * Draws for the controls through Qt while keeping a GDI and VCL shaped surface. A canvas holds
 * font, pen and brush objects; a change to one only marks it stale, and the next drawing call
 * copies its data into the device context before the primitive runs. The context then paints with
 * a Qt painter or onto a bitmap's image, or, for the recording context, stores the operation with
 * its state in device coordinates. Text measuring and layout sit in the base context on a
 * per-thread font cache, so painting and recording break lines alike. The free functions with GDI
 * names work on the same context state through handles that are plain pointers in disguise.
 */
#include "platform/vcl/Graphics.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Streams.h"
#include "platform/win/Codepage.h"

// ---------------------------------------------------------------------------
// Texts, colours and fonts at the Qt edge

QString QStringFromAnsi(const AnsiString& text) {
  // Goes through UTF-16 because that is QString's own storage; the size is passed along, so a zero
  // byte inside the text does not end it.
  std::u16string u = Cp1250ToUtf16(std::string_view(text.data(), static_cast<size_t>(text.Length())));
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

AnsiString AnsiFromQString(const QString& text) {
  return AnsiString(Utf16ToCp1250(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                      static_cast<size_t>(text.size()))));
}

// Answers the colour as a packed RGB value taken from the application's current palette at the
// time of the call, so a palette change shows in the next call. An index outside the list gives 0,
// which is black.
DWORD GetSysColor(int index) {
  // The palette belongs to the application object, so that has to exist first.
  EnsureQtApplication();
  const QPalette pal = QApplication::palette();
  QColor c;
  switch (index) {
    case COLOR_SCROLLBAR: c = pal.color(QPalette::Button); break;
    case COLOR_BACKGROUND: c = pal.color(QPalette::Dark); break;
    case COLOR_ACTIVECAPTION: c = pal.color(QPalette::Highlight); break;
    case COLOR_INACTIVECAPTION: c = pal.color(QPalette::Mid); break;
    case COLOR_MENU: c = pal.color(QPalette::Window); break;
    case COLOR_WINDOW: c = pal.color(QPalette::Base); break;
    case COLOR_WINDOWFRAME: c = pal.color(QPalette::Shadow); break;
    case COLOR_MENUTEXT: c = pal.color(QPalette::WindowText); break;
    case COLOR_WINDOWTEXT: c = pal.color(QPalette::Text); break;
    case COLOR_CAPTIONTEXT: c = pal.color(QPalette::HighlightedText); break;
    case COLOR_ACTIVEBORDER: c = pal.color(QPalette::Window); break;
    case COLOR_INACTIVEBORDER: c = pal.color(QPalette::Window); break;
    case COLOR_APPWORKSPACE: c = pal.color(QPalette::Mid); break;
    case COLOR_HIGHLIGHT: c = pal.color(QPalette::Highlight); break;
    case COLOR_HIGHLIGHTTEXT: c = pal.color(QPalette::HighlightedText); break;
    case COLOR_BTNFACE: c = pal.color(QPalette::Button); break;
    case COLOR_BTNSHADOW: c = pal.color(QPalette::Dark); break;
    case COLOR_GRAYTEXT: c = pal.color(QPalette::Disabled, QPalette::Text); break;
    case COLOR_BTNTEXT: c = pal.color(QPalette::ButtonText); break;
    case COLOR_INACTIVECAPTIONTEXT: c = pal.color(QPalette::Text); break;
    case COLOR_BTNHIGHLIGHT: c = pal.color(QPalette::Light); break;
    case COLOR_3DDKSHADOW: c = pal.color(QPalette::Shadow); break;
    case COLOR_3DLIGHT: c = pal.color(QPalette::Midlight); break;
    case COLOR_INFOTEXT: c = pal.color(QPalette::ToolTipText); break;
    case COLOR_INFOBK: c = pal.color(QPalette::ToolTipBase); break;
    default: return 0;
  }
  return static_cast<DWORD>(RGB(c.red(), c.green(), c.blue()));
}

// Turns a colour value into a plain RGB one. Negative values are system colours whose low byte is
// the index for GetSysColor; GetSysColorBrush builds such values as clSystemColor | index. The two
// markers clNone and clDefault are no real colours and come out black.
TColor ColorToRGB(TColor c) {
  if (c < 0) return static_cast<TColor>(GetSysColor(c & 0xFF));
  if (c == clNone || c == clDefault) return clBlack;
  return c & 0xFFFFFF;
}

QColor QColorFromTColor(TColor c) {
  TColor v = ColorToRGB(c);
  return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
}

// The alpha part is dropped, as a TColor has no room for it.
TColor TColorFromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Replaces the usual Windows families by fonts common on Linux. The name is compared in upper
// case, so its spelling in the data does not matter; a name not listed goes to Qt as it is, which
// picks a substitute when the family is not installed.
static QString MapFamily(const AnsiString& name) {
  AnsiString up = AnsiUpperCase(name);
  if (up == "MS SANS SERIF" || up == "MICROSOFT SANS SERIF" || up == "TAHOMA" || up == "SEGOE UI" ||
      up == "MS SHELL DLG" || up == "MS SHELL DLG 2" || up == "VERDANA")
    return QStringLiteral("DejaVu Sans");
  if (up == "ARIAL" || up == "ARIAL CE" || up == "HELVETICA") return QStringLiteral("Liberation Sans");
  if (up == "TIMES NEW ROMAN" || up == "TIMES NEW ROMAN CE" || up == "TIMES")
    return QStringLiteral("Liberation Serif");
  if (up == "COURIER NEW" || up == "COURIER" || up == "COURIER NEW CE")
    return QStringLiteral("Liberation Mono");
  return QStringFromAnsi(name);
}

// Reads the name, pitch, height and style. Whatever else is read here one day must also go into
// FontKey, or two different fonts would share one cache entry.
QFont QFontFromData(const TFontData& f) {
  QFont font(MapFamily(f.Name));
  font.setStyleHint(f.Pitch == fpFixed ? QFont::TypeWriter : QFont::SansSerif);
  // A negative height is the character size itself, a positive one the height of the whole line
  // cell, of which about four fifths are taken. So -13 gives 13 pixels and 16 gives (64 + 2) / 5 =
  // 13. Height 0 comes out as 0 and is lifted to 1 below, as Qt refuses a pixel size of 0.
  int px = f.Height < 0 ? -f.Height : (f.Height * 4 + 2) / 5;
  font.setPixelSize(std::max(1, px));
  font.setBold(f.Style.Contains(fsBold));
  font.setItalic(f.Style.Contains(fsItalic));
  font.setUnderline(f.Style.Contains(fsUnderline));
  font.setStrikeOut(f.Style.Contains(fsStrikeOut));
  return font;
}

// ---------------------------------------------------------------------------
// TDeviceContext: state, metrics and text layout

namespace {

// The font made from a font's data, its metrics and the widths of the texts
// measured in it. Sheets and lists measure the same few texts in the same
// few fonts on every paint; shaping a text again costs far more than looking
// its width up. Kept per thread and dropped when the application object
// changes (the fonts belong to it).
struct TFontMetricsCache {
  QFont Font;
  QFontMetrics Metrics;
  // Not set by the constructor; CachedFont fills it before the entry goes into the map.
  TTextMetric Text;
  // Keyed by the text's bytes in its code page, so a hit needs no conversion to Unicode.
  std::unordered_map<std::string, int> Widths;
  explicit TFontMetricsCache(const QFont& f) : Font(f), Metrics(f) {}
  int Width(const AnsiString& text) {
    auto it = Widths.find(text.str());
    if (it != Widths.end()) return it->second;
    // A bound on the texts kept: a long report measures many texts once.
    if (Widths.size() >= 4096) Widths.clear();
    // The advance is where the next text would start, not the extent of the ink, so widths of
    // neighbouring texts fit together.
    const int w = Metrics.horizontalAdvance(QStringFromAnsi(text));
    Widths.emplace(text.str(), w);
    return w;
  }
};

// Builds the cache key from the same fields QFontFromData reads. Colour and character set are left
// out because they change neither the QFont nor its metrics. Tahoma, height -13, bold gives
// "Tahoma", the separator, then "-13b----".
std::string FontKey(const TFontData& f) {
  std::string key = f.Name.str();
  // The separator keeps a name that ends in digits from running into the height.
  key += '\x01';
  key += std::to_string(f.Height);
  key += f.Style.Contains(fsBold) ? 'b' : '-';
  key += f.Style.Contains(fsItalic) ? 'i' : '-';
  key += f.Style.Contains(fsUnderline) ? 'u' : '-';
  key += f.Style.Contains(fsStrikeOut) ? 's' : '-';
  key += f.Pitch == fpFixed ? 'f' : '-';
  return key;
}

// Finds or builds the entry for a font. The reference stays good until the map is cleared, which a
// later call may do, so use it at once and do not keep it over a call for another font.
TFontMetricsCache& CachedFont(const TFontData& data) {
  // Never destroyed: the fonts must not outlive the application object in
  // the order of destruction at exit.
  thread_local auto& fonts = *new std::unordered_map<std::string, std::unique_ptr<TFontMetricsCache>>();
  thread_local const QCoreApplication* owner = nullptr;
  // Both cases empty the whole map: another application object makes the fonts invalid, and 256
  // entries are the limit. The test comes before the lookup so that no entry of an old application
  // is handed out.
  if (owner != QCoreApplication::instance() || fonts.size() >= 256) {
    fonts.clear();
    owner = QCoreApplication::instance();
  }
  std::string key = FontKey(data);
  auto it = fonts.find(key);
  if (it != fonts.end()) return *it->second;
  const QFont font = QFontFromData(data);
  auto entry = std::make_unique<TFontMetricsCache>(font);
  const QFontMetrics& fm = entry->Metrics;
  TTextMetric& tm = entry->Text;
  tm.tmHeight = fm.height();
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  // What the line cell has beyond the character size: a cell of 16 for a 13 pixel font gives 3. It
  // is held at 0 for fonts whose cell is smaller than their size.
  tm.tmInternalLeading = std::max(0, fm.height() - font.pixelSize());
  tm.tmExternalLeading = std::max(0, fm.leading());
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
  // The map owns the entry through a pointer, so adding more fonts does not move it.
  return *fonts.emplace(std::move(key), std::move(entry)).first->second;
}

}  // namespace

TDeviceContext::TDeviceContext() = default;
TDeviceContext::~TDeviceContext() = default;

void TDeviceContext::MoveTo(int x, int y) { PenPos = TPoint(x, y); }

// Measures with the font data of the context alone and needs no open painter. The height is that
// of the line cell, so an empty text measures 0 wide but still one line high. Line breaks are not
// looked at; DrawText splits the text before measuring.
TSize TDeviceContext::TextExtent(const AnsiString& text) {
  EnsureQtApplication();
  TFontMetricsCache& f = CachedFont(Font);
  return TSize(f.Width(text), f.Text.tmHeight);
}

TTextMetric TDeviceContext::TextMetrics() {
  EnsureQtApplication();
  return CachedFont(Font).Text;
}

// Pushes the drawing state, so calls may be nested. The values must stand in the order of TState's
// fields. The pen position is not among them and stays where later drawing leaves it.
void TDeviceContext::SaveState() {
  FSaved.push_back(TState{Font, Pen, Brush, TextColor, BkColor, BkMode, Origin, Clip, HasClip});
}

// Takes back the newest saved state; without a matching SaveState nothing changes.
void TDeviceContext::RestoreState() {
  if (FSaved.empty()) return;
  const TState& s = FSaved.back();
  Font = s.Font;
  Pen = s.Pen;
  Brush = s.Brush;
  TextColor = s.TextColor;
  BkColor = s.BkColor;
  BkMode = s.BkMode;
  Origin = s.Origin;
  Clip = s.Clip;
  HasClip = s.HasClip;
  // Popped last, because s refers to the element that goes away here.
  FSaved.pop_back();
}

namespace {

// Removes the prefix characters: "&x" shows x, "&&" shows "&".
AnsiString StripPrefix(const AnsiString& s) {
  // The character after the prefix is copied and skipped in one step, so the second "&" of a pair
  // is not taken for a new prefix: "A&&B" gives "A&B" and "&File" gives "File". A single "&" at
  // the very end vanishes.
  std::string out;
  const std::string& in = s.str();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size()) {
        out += in[i + 1];
        ++i;
      }
      continue;
    }
    out += in[i];
  }
  return AnsiString(out);
}

// Replaces each tab by the blanks up to the next tab stop. The width must be above 0, since it is
// a divisor.
AnsiString ExpandTabs(const AnsiString& s, int tabWidthChars) {
  std::string out;
  for (char c : s.str()) {
    if (c == '\t') {
      // With a width of 8, a tab after "ab" gives 8 - 2 = 6 blanks; a tab right on a stop gives
      // the full 8, never none.
      int n = tabWidthChars - static_cast<int>(out.size() % static_cast<size_t>(tabWidthChars));
      out.append(static_cast<size_t>(n), ' ');
    } else {
      out += c;
    }
  }
  return AnsiString(out);
}

// Splits at CR, LF or the pair of them, which counts as one break. An empty text gives one empty
// line and "a\n" gives "a" and an empty line, so the result is never empty.
std::vector<AnsiString> SplitLines(const AnsiString& s) {
  std::vector<AnsiString> lines;
  std::string cur;
  const std::string& in = s.str();
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  lines.emplace_back(cur);
  return lines;
}

}  // namespace

// Lays the text out in stages: clean it, split it into lines, shorten lines that are too wide,
// then either report the size or draw. All stages measure with TextExtent, so the size answered
// under DT_CALCRECT matches what is drawn with the same flags. The rectangle is changed only under
// DT_CALCRECT.
int TDeviceContext::DrawText(const AnsiString& textIn, TRect& rect, UINT flags) {
  AnsiString text = textIn;
  // Done before anything is measured, so prefix characters take no width.
  if (!(flags & DT_NOPREFIX)) text = StripPrefix(text);
  if (flags & DT_EXPANDTABS) text = ExpandTabs(text, 8);
  const int lineH = TextMetrics().tmHeight;
  const int width = rect.Width();

  std::vector<AnsiString> lines;
  if (flags & DT_SINGLELINE) {
    // Breaks are removed without leaving a blank: "a\r\nb" becomes "ab".
    std::string one;
    for (char c : text.str())
      if (c != '\r' && c != '\n') one += c;
    lines.emplace_back(one);
  } else {
    for (const AnsiString& para : SplitLines(text)) {
      if (!(flags & DT_WORDBREAK)) {
        lines.push_back(para);
        continue;
      }
      // Word wrap: break at blanks; a word wider than the rectangle is cut
      // by characters only for edit-control layout.
      const std::string& p = para.str();
      std::string line;
      size_t i = 0;
      // An empty paragraph never enters the loop below, yet it has to keep its height as a blank
      // line.
      if (p.empty()) lines.emplace_back("");
      // Each round takes one word with the blanks after it. At least one of the two is not empty,
      // so i always moves on.
      while (i < p.size()) {
        size_t j = i;
        while (j < p.size() && p[j] != ' ') ++j;
        std::string word = p.substr(i, j - i);
        size_t k = j;
        while (k < p.size() && p[k] == ' ') ++k;
        std::string spaces = p.substr(j, k - j);
        std::string candidate = line + word;
        // The blanks after the new word are not measured, so they cannot push it to the next line.
        // With 10 pixels a character and a width of 50, "aaa bbb" would need 70: "aaa" is closed
        // and "bbb" starts the next line. On an empty line the word stays however wide it is.
        if (!line.empty() && TextExtent(AnsiString(candidate)).cx > width) {
          // Trailing blanks of a broken line are dropped.
          while (!line.empty() && line.back() == ' ') line.pop_back();
          lines.emplace_back(line);
          line.clear();
          candidate = word;
        }
        // Reached with an empty line, either at the start of a paragraph or after the break above,
        // so full pieces become lines of their own.
        if ((flags & DT_EDITCONTROL) && line.empty() && TextExtent(AnsiString(word)).cx > width) {
          std::string part;
          for (char c : word) {
            // A piece gets at least one character even when the rectangle is narrower than that;
            // otherwise empty lines would be added before it.
            if (!part.empty() && TextExtent(AnsiString(part + c)).cx > width) {
              lines.emplace_back(part);
              part.clear();
            }
            part += c;
          }
          // The last piece stays open, so the next word can still join it on the same line.
          candidate = part;
        }
        line = candidate + spaces;
        i = k;
      }
      // The rest is always pending here, as a line is stored only when a later word breaks it. A
      // paragraph of blanks alone ends as one empty line.
      if (!p.empty()) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.emplace_back(line);
      }
    }
  }

  // Shortens each line that is too wide, not just the last one.
  if (flags & DT_END_ELLIPSIS) {
    for (AnsiString& l : lines) {
      if (TextExtent(l).cx <= width) continue;
      // Characters go from the end until the rest fits together with the dots. In a very narrow
      // rectangle only "..." remains, even if that is too wide itself.
      std::string s = l.str();
      while (!s.empty() && TextExtent(AnsiString(s + "...")).cx > width) s.pop_back();
      l = AnsiString(s + "...");
    }
  }

  // Measured after the shortening, so the width reported is that of the lines as they would be
  // drawn.
  int maxW = 0;
  for (const AnsiString& l : lines) maxW = std::max(maxW, TextExtent(l).cx);
  const int totalH = lineH * static_cast<int>(lines.size());

  if (flags & DT_CALCRECT) {
    // Text that really wrapped keeps the width given, since its lines were broken for it;
    // otherwise the right edge moves to the widest line. Two lines of 16 pixels from top 10 put
    // the bottom at 42.
    if (!(flags & DT_WORDBREAK) || lines.size() <= 1) rect.right = rect.left + maxW;
    rect.bottom = rect.top + totalH;
    return totalH;
  }

  int y = rect.top;
  // Vertical placing counts for a single line alone; several lines start at the top whatever the
  // flags say. In a rectangle 30 high, a line of 16 is centred with (30 - 16) / 2 = 7 pixels above
  // it.
  if (flags & DT_SINGLELINE) {
    if (flags & DT_VCENTER)
      y = rect.top + (rect.Height() - lineH) / 2;
    else if (flags & DT_BOTTOM)
      y = rect.bottom - lineH;
  }
  const TRect* clip = (flags & DT_NOCLIP) ? nullptr : &rect;
  for (const AnsiString& l : lines) {
    int w = TextExtent(l).cx;
    int x = rect.left;
    if (flags & DT_CENTER)
      x = rect.left + (width - w) / 2;
    else if (flags & DT_RIGHT)
      x = rect.right - w;
    // An empty line draws nothing, but y still moves on below so that it keeps its place.
    if (!l.IsEmpty()) TextOut(x, y, l, clip);
    y += lineH;
  }
  // For centred or bottom text the answer is the distance from the rectangle's top to the end of
  // the text: 7 + 16 = 23 in the example above, not 16.
  if (flags & (DT_VCENTER | DT_BOTTOM)) return y - rect.top;
  return totalH;
}

// ---------------------------------------------------------------------------
// The screen context (a Qt painter)

namespace {

// Styles without a Qt counterpart here, such as psInsideFrame, are drawn solid.
Qt::PenStyle QtPenStyle(TPenStyle s) {
  switch (s) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

Qt::BrushStyle QtBrushStyle(TBrushStyle s) {
  switch (s) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::BDiagPattern;
    case bsBDiagonal: return Qt::FDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

// A TRect excludes its right and bottom edge. Passing width and height keeps the same pixels, but
// QRect's right() and bottom() then name the last pixel inside.
QRect QtRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Paints with a painter: either a fixed one (a widget's paint event, a
// printer page) or one opened on an image for each primitive.
class TQtDC : public TDeviceContext {
 public:
  // The painter is borrowed and must be active whenever something is drawn.
  explicit TQtDC(QPainter* painter) : FPainter(painter) {}
  // The image is borrowed too; it may be null or replaced between calls, because Run looks at it
  // afresh for each primitive.
  explicit TQtDC(QImage* image) : FImage(image) {}

  void LineTo(int x, int y) override {
    Run([&](QPainter& p) {
      // Leaves only the lambda, so the pen position below still moves with a clear pen.
      if (Pen.Style == psClear) return;
      p.setPen(QtPen());
      p.drawLine(Dev(PenPos), Dev(TPoint(x, y)));
    });
    // Kept in logical coordinates, without the origin; Dev adds that when the next line starts
    // here.
    PenPos = TPoint(x, y);
  }
  void Rectangle(const TRect& r) override {
    Run([&](QPainter& p) {
      QRect q = QtRect(Shift(r));
      // The inside is filled first and the outline drawn over it, so the border lies within the
      // rectangle.
      if (Brush.Style != bsClear) p.fillRect(q, QBrush(QColorFromTColor(Brush.Color), QtBrushStyle(Brush.Style)));
      if (Pen.Style != psClear && q.width() > 0 && q.height() > 0) {
        p.setPen(QtPen());
        p.setBrush(Qt::NoBrush);
        // Qt's outline reaches one pixel beyond the given width and height. With a one pixel pen,
        // a rectangle from 0 to 10 is drawn as 9 by 9 and covers pixels 0 to 9.
        p.drawRect(q.adjusted(0, 0, -1, -1));
      }
    });
  }
  void FillRect(const TRect& r, const TBrushData& b) override {
    if (b.Style == bsClear) return;
    Run([&](QPainter& p) { p.fillRect(QtRect(Shift(r)), QBrush(QColorFromTColor(b.Color), QtBrushStyle(b.Style))); });
  }
  void FrameRect(const TRect& r, const TBrushData& b) override {
    Run([&](QPainter& p) {
      QRect q = QtRect(Shift(r));
      if (q.width() <= 0 || q.height() <= 0) return;
      QColor c = QColorFromTColor(b.Color);
      // Four fills one pixel thick instead of a pen, as the frame takes the brush's colour. The
      // last row and column come from bottom() and right(), which lie inside.
      p.fillRect(QRect(q.left(), q.top(), q.width(), 1), c);
      p.fillRect(QRect(q.left(), q.bottom(), q.width(), 1), c);
      p.fillRect(QRect(q.left(), q.top(), 1, q.height()), c);
      p.fillRect(QRect(q.right(), q.top(), 1, q.height()), c);
    });
  }
  void Ellipse(const TRect& r) override {
    Run([&](QPainter& p) {
      // Needs no resetting: Run restores a borrowed painter and drops the one it opened on an
      // image.
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QtPen());
      p.setBrush(QtBrush());
      p.drawEllipse(QtRect(Shift(r)).adjusted(0, 0, -1, -1));
    });
  }
  void RoundRect(const TRect& r, int cw, int ch) override {
    Run([&](QPainter& p) {
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QtPen());
      p.setBrush(QtBrush());
      // The corner sizes come as full width and height of the corner ellipse, while Qt wants
      // radii: 8 becomes 4.
      p.drawRoundedRect(QtRect(Shift(r)).adjusted(0, 0, -1, -1), cw / 2.0, ch / 2.0);
    });
  }
  void Polygon(const std::vector<TPoint>& pts) override {
    Run([&](QPainter& p) {
      QPolygon poly;
      for (const TPoint& pt : pts) poly << Dev(pt);
      p.setPen(QtPen());
      p.setBrush(QtBrush());
      p.drawPolygon(poly);
    });
  }
  void Polyline(const std::vector<TPoint>& pts) override {
    Run([&](QPainter& p) {
      QPolygon poly;
      for (const TPoint& pt : pts) poly << Dev(pt);
      p.setPen(QtPen());
      p.drawPolyline(poly);
    });
  }
  // The point is the top left corner of the text's cell, not its baseline.
  void TextOut(int x, int y, const AnsiString& text, const TRect* clip) override {
    Run([&](QPainter& p) {
      TFontMetricsCache& f = CachedFont(Font);
      p.setFont(f.Font);
      // Run has already set the context's clip if there is one, so the text's own clip must narrow
      // it; replacing it would let the text out of the context's clip.
      if (clip) p.setClipRect(QtRect(Shift(*clip)), HasClip ? Qt::IntersectClip : Qt::ReplaceClip);
      QString s = QStringFromAnsi(text);
      QPoint at = Dev(TPoint(x, y));
      // The background covers the whole cell as measured and has to be painted before the letters.
      if (BkMode == OPAQUE)
        p.fillRect(QRect(at.x(), at.y(), f.Width(text), f.Text.tmHeight), QColorFromTColor(BkColor));
      p.setPen(QColorFromTColor(TextColor));
      // Qt places text by its baseline, hence the ascent: y 100 with an ascent of 12 draws at 112.
      p.drawText(at.x(), at.y() + f.Text.tmAscent, s);
    });
  }
  void DrawFocusRect(const TRect& r) override {
    Run([&](QPainter& p) {
      // A pen of its own, so the context's pen plays no part. The dots are painted, not inverted:
      // drawing the same rectangle twice does not remove it.
      QPen pen(QColor(0, 0, 0));
      pen.setStyle(Qt::DotLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(QtRect(Shift(r)).adjusted(0, 0, -1, -1));
    });
  }
  void DrawBitmap(const TRect& dest, const TBitmap& bmp, const TRect& src, bool transparent) override {
    Run([&](QPainter& p) {
      QImage img = bmp.Image();
      if (transparent) {
        TColor key = bmp.TransparentColor;
        // Without a colour set, the bottom left pixel of the picture says which colour is
        // transparent.
        if (key == clNone && !img.isNull()) key = TColorFromQColor(img.pixelColor(0, img.height() - 1));
        // The bitmaps loaded here have no alpha channel, so the mask is made on a converted copy
        // and the bitmap itself stays unchanged.
        QImage a = img.convertToFormat(QImage::Format_ARGB32);
        // Alpha is masked off on both sides of the comparison, so only red, green and blue decide.
        QRgb k = QColorFromTColor(key).rgb() & 0xFFFFFF;
        for (int yy = 0; yy < a.height(); ++yy) {
          // A matching pixel becomes 0, which in this format is fully transparent.
          QRgb* line = reinterpret_cast<QRgb*>(a.scanLine(yy));
          for (int xx = 0; xx < a.width(); ++xx)
            if ((line[xx] & 0xFFFFFF) == k) line[xx] = 0;
        }
        img = a;
      }
      p.drawImage(QtRect(Shift(dest)), img, QtRect(src));
    });
  }
  void SetPixel(int x, int y, TColor c) override {
    Run([&](QPainter& p) {
      p.setPen(QColorFromTColor(c));
      p.drawPoint(Dev(TPoint(x, y)));
    });
  }
  TColor GetPixel(int x, int y) override {
    // A painter cannot be read back, so pixels are known only when drawing on an image; otherwise,
    // as outside the image, the answer is clNone.
    if (!FImage) return clNone;
    QPoint d = Dev(TPoint(x, y));
    if (!FImage->valid(d)) return clNone;
    return TColorFromQColor(FImage->pixelColor(d));
  }

 private:
  template <class F>
  void Run(F&& draw) {
    // A borrowed painter is put back as it was after each primitive, so pen, clip and hints do not
    // leak into the next one or into the owner's painting.
    if (FPainter) {
      FPainter->save();
      // Intersected, so that a clip the painter already carries keeps its effect.
      if (HasClip) FPainter->setClipRect(QtRect(Shift(Clip)), Qt::IntersectClip);
      draw(*FPainter);
      FPainter->restore();
    } else if (FImage && !FImage->isNull()) {
      // Opened for one primitive and closed at the end of the block, so no painter is left active
      // on an image that its bitmap may resize or replace.
      QPainter p(FImage);
      if (HasClip) p.setClipRect(QtRect(Shift(Clip)));
      draw(p);
    }
  }
  QPen QtPen() const {
    if (Pen.Style == psClear) return QPen(Qt::NoPen);
    QPen pen(QColorFromTColor(Pen.Color));
    // A pen width of 0 has a special meaning in Qt, so the least is 1.
    pen.setWidth(std::max(1, Pen.Width));
    pen.setStyle(QtPenStyle(Pen.Style));
    return pen;
  }
  QBrush QtBrush() const {
    if (Brush.Style == bsClear) return QBrush(Qt::NoBrush);
    return QBrush(QColorFromTColor(Brush.Color), QtBrushStyle(Brush.Style));
  }
  // Logical to device coordinates. The clip goes through here as well, so changing the origin
  // moves the clip along with the drawing.
  TRect Shift(const TRect& r) const {
    return TRect(r.left + Origin.x, r.top + Origin.y, r.right + Origin.x, r.bottom + Origin.y);
  }
  QPoint Dev(const TPoint& p) const { return QPoint(p.x + Origin.x, p.y + Origin.y); }

  QPainter* FPainter = nullptr;
  QImage* FImage = nullptr;
};

}  // namespace

// The caller owns the context returned, while the painter stays the property of whoever made it
// and must outlive the drawing.
TDeviceContext* CreatePainterDC(QPainter* painter) { return new TQtDC(painter); }

// ---------------------------------------------------------------------------
// TRecordingDC

TRecordingDC::TOp TRecordingDC::Base(TOpKind kind) const {
  // A copy of the state at the time of the call, so later changes of font or colours do not touch
  // what is already recorded.
  TOp op;
  op.Kind = kind;
  op.Pen = Pen;
  op.Brush = Brush;
  op.Font = Font;
  op.TextColor = TextColor;
  op.BkColor = BkColor;
  op.BkMode = BkMode;
  return op;
}

TRect TRecordingDC::Dev(const TRect& r) const {
  return TRect(r.left + Origin.x, r.top + Origin.y, r.right + Origin.x, r.bottom + Origin.y);
}

void TRecordingDC::LineTo(int x, int y) {
  TOp op = Base(opLine);
  // Recorded points include the origin, the pen position does not. With origin (5, 5) and the pen
  // at (10, 10), a line to (20, 10) is stored as (15, 15) to (25, 15), and the pen stands at (20,
  // 10).
  op.From = TPoint(PenPos.x + Origin.x, PenPos.y + Origin.y);
  op.To = TPoint(x + Origin.x, y + Origin.y);
  FOps.push_back(op);
  PenPos = TPoint(x, y);
}

void TRecordingDC::Rectangle(const TRect& r) {
  TOp op = Base(opRectangle);
  op.Rect = Dev(r);
  FOps.push_back(op);
}

void TRecordingDC::FillRect(const TRect& r, const TBrushData& brush) {
  TOp op = Base(opFillRect);
  op.Rect = Dev(r);
  // The brush handed in replaces the context's one that Base copied.
  op.Brush = brush;
  FOps.push_back(op);
}

void TRecordingDC::FrameRect(const TRect& r, const TBrushData& brush) {
  TOp op = Base(opFrameRect);
  op.Rect = Dev(r);
  op.Brush = brush;
  FOps.push_back(op);
}

void TRecordingDC::Ellipse(const TRect& r) {
  TOp op = Base(opEllipse);
  op.Rect = Dev(r);
  FOps.push_back(op);
}

// The corner sizes are not recorded, only the rectangle.
void TRecordingDC::RoundRect(const TRect& r, int, int) {
  TOp op = Base(opRoundRect);
  op.Rect = Dev(r);
  FOps.push_back(op);
}

void TRecordingDC::Polygon(const std::vector<TPoint>& points) {
  TOp op = Base(opPolygon);
  for (const TPoint& p : points) op.Points.emplace_back(p.x + Origin.x, p.y + Origin.y);
  FOps.push_back(op);
}

void TRecordingDC::Polyline(const std::vector<TPoint>& points) {
  TOp op = Base(opPolyline);
  for (const TPoint& p : points) op.Points.emplace_back(p.x + Origin.x, p.y + Origin.y);
  FOps.push_back(op);
}

// Stores the measured cell of the text as its rectangle. The clip is not kept, so a text cut off
// on the screen is recorded whole.
void TRecordingDC::TextOut(int x, int y, const AnsiString& text, const TRect*) {
  TOp op = Base(opText);
  TSize sz = TextExtent(text);
  op.Rect = Dev(TRect(x, y, x + sz.cx, y + sz.cy));
  op.Text = text;
  FOps.push_back(op);
}

void TRecordingDC::DrawFocusRect(const TRect& r) {
  TOp op = Base(opFocusRect);
  op.Rect = Dev(r);
  FOps.push_back(op);
}

// Only the place is recorded, not the picture or the part taken from it.
void TRecordingDC::DrawBitmap(const TRect& dest, const TBitmap&, const TRect&, bool) {
  TOp op = Base(opBitmap);
  op.Rect = Dev(dest);
  FOps.push_back(op);
}

void TRecordingDC::SetPixel(int x, int y, TColor c) {
  TOp op = Base(opPixel);
  op.Rect = Dev(TRect(x, y, x + 1, y + 1));
  // The pixel's colour travels in TextColor, as an operation has no colour field of its own for
  // it.
  op.TextColor = c;
  FOps.push_back(op);
}

// In the order drawn, with duplicates kept.
std::vector<AnsiString> TRecordingDC::Texts() const {
  std::vector<AnsiString> r;
  for (const TOp& op : FOps)
    if (op.Kind == opText) r.push_back(op.Text);
  return r;
}

// Finds the first text equal as a whole, not as a part; null when there is none. The pointer leads
// into the recording and is no copy.
const TRecordingDC::TOp* TRecordingDC::FindText(const AnsiString& text) const {
  for (const TOp& op : FOps)
    if (op.Kind == opText && op.Text == text) return &op;
  return nullptr;
}

int TRecordingDC::Count(TOpKind kind) const {
  return static_cast<int>(std::count_if(FOps.begin(), FOps.end(), [&](const TOp& o) { return o.Kind == kind; }));
}

// ---------------------------------------------------------------------------
// Graphics objects

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

// The kind tells SelectObject which part of the handle's object to read.
TFont::TFont() { FHandle.Kind = TGdiObject::gkFont; }
TFont::~TFont() = default;

void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    // Set before the data, so a listener told by SetData already sees the new resolution.
    PixelsPerInch = f->PixelsPerInch;
    SetData(f->FData);
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TFont::SetData(const TFontData& d) {
  // Equal data raises no event, which spares a canvas from copying the font again.
  if (d == FData) return;
  FData = d;
  Changed();
}

void TFont::SetName(const AnsiString& v) {
  // An empty name is ignored, so the font keeps the family it has.
  if (v.IsEmpty() || v == FData.Name) return;
  FData.Name = v;
  Changed();
}

void TFont::SetHeight(int v) {
  if (v == FData.Height) return;
  FData.Height = v;
  Changed();
}

// Height in points, rounded by MulDiv and positive for either sign of the height. At 96 pixels per
// inch, -13 gives 13 * 72 / 96 = 9.75, so 10.
int TFont::Size() const {
  if (FData.Height < 0) return -MulDiv(FData.Height, 72, PixelsPerInch);
  return MulDiv(FData.Height, 72, PixelsPerInch);
}

// Stores a negative height, that is the character size without the cell's extra space. At 96
// pixels per inch, 10 points give 13.33 and so -13, which Size turns back into 10.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, PixelsPerInch, 72)); }

void TFont::SetColor(TColor v) {
  if (v == FData.Color) return;
  FData.Color = v;
  Changed();
}

void TFont::SetStyle(TFontStyles v) {
  if (v == FData.Style) return;
  FData.Style = v;
  Changed();
}

void TFont::SetCharset(TFontCharset v) {
  if (v == FData.Charset) return;
  FData.Charset = v;
  Changed();
}

void TFont::SetPitch(TFontPitch v) {
  if (v == FData.Pitch) return;
  FData.Pitch = v;
  Changed();
}

// The handle points at a member of the font, so it lives no longer than the font and is not the
// caller's to delete. Its data is a copy renewed by each call; later changes of the font show in
// it only after the next one.
HFONT TFont::Handle() {
  FHandle.Font = FData;
  return reinterpret_cast<HFONT>(&FHandle);
}

TPen::TPen() { FHandle.Kind = TGdiObject::gkPen; }

void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    // Unlike the setters, this notifies even when the data is the same.
    FData = p->FData;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor v) {
  if (v == FData.Color) return;
  FData.Color = v;
  Changed();
}

void TPen::SetStyle(TPenStyle v) {
  if (v == FData.Style) return;
  FData.Style = v;
  Changed();
}

void TPen::SetWidth(int v) {
  if (v == FData.Width) return;
  FData.Width = v;
  Changed();
}

void TPen::SetMode(TPenMode v) {
  if (v == FData.Mode) return;
  FData.Mode = v;
  Changed();
}

HPEN TPen::Handle() {
  FHandle.Pen = FData;
  return reinterpret_cast<HPEN>(&FHandle);
}

TBrush::TBrush() { FHandle.Kind = TGdiObject::gkBrush; }

void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    FData = b->FData;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor v) {
  // The same colour still counts as a change on a clear brush, because giving a colour makes such
  // a brush solid.
  if (v == FData.Color && FData.Style != bsClear) return;
  FData.Color = v;
  if (FData.Style == bsClear) FData.Style = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle v) {
  if (v == FData.Style) return;
  FData.Style = v;
  Changed();
}

HBRUSH TBrush::Handle() {
  FHandle.Brush = FData;
  return reinterpret_cast<HBRUSH>(&FHandle);
}

// ---------------------------------------------------------------------------
// TCanvas

TCanvas::TCanvas() : FFont(new TFont), FPen(new TPen), FBrush(new TBrush) {
  // Only a mark: nothing is copied until the next drawing call realizes the tool. Code that puts
  // its own handler here takes the mark away, and its changes would no longer reach the context.
  FFont->OnChange = [this](TObject*) { FFontValid = false; };
  FPen->OnChange = [this](TObject*) { FPenValid = false; };
  FBrush->OnChange = [this](TObject*) { FBrushValid = false; };
}

TCanvas::~TCanvas() {
  delete FFont;
  delete FPen;
  delete FBrush;
}

HDC TCanvas::Handle() { return DC()->Handle(); }

// Draws on somebody else's context from now on without owning it. The marks are cleared because
// the new context has not yet received this canvas's tools.
void TCanvas::SetHandle(HDC dc) {
  FDC = TDeviceContext::FromHandle(dc);
  FFontValid = FPenValid = FBrushValid = false;
}

// Without a target the canvas gets a measuring context of its own, so text can be measured before
// there is anything to draw on. Descendants override this to supply a real target and must set
// FDC.
void TCanvas::CreateHandle() {
  if (!FOwnDC) FOwnDC = std::make_unique<TMeasureDC>();
  FDC = FOwnDC.get();
}

// The context is made on first use; the tools are then marked stale, since it starts with
// defaults.
TDeviceContext* TCanvas::DC() {
  if (!FDC) {
    CreateHandle();
    FFontValid = FPenValid = FBrushValid = false;
  }
  return FDC;
}

void TCanvas::RealizeFont() {
  // Fetched before the mark is tested: DC() may create the context and clear the marks, and
  // testing first could skip the copying.
  TDeviceContext* dc = DC();
  if (FFontValid) return;
  dc->Font = FFont->Data();
  dc->TextColor = FFont->Color();
  // Kept so that SelectObject can hand it back as the font selected before.
  dc->SelectedFont = FFont->Handle();
  FFontValid = true;
}

void TCanvas::RealizePen() {
  TDeviceContext* dc = DC();
  if (FPenValid) return;
  dc->Pen = FPen->Data();
  dc->SelectedPen = FPen->Handle();
  FPenValid = true;
}

void TCanvas::RealizeBrush() {
  TDeviceContext* dc = DC();
  if (FBrushValid) return;
  dc->Brush = FBrush->Data();
  // Text takes its background from the brush: its colour behind the letters, or no background when
  // the brush is clear.
  dc->BkColor = FBrush->Color();
  dc->BkMode = FBrush->Style() == bsClear ? TRANSPARENT : OPAQUE;
  dc->SelectedBrush = FBrush->Handle();
  FBrushValid = true;
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

// Does not create a context just to answer.
TPoint TCanvas::PenPos() const { return FDC ? FDC->PenPos : TPoint(); }

void TCanvas::SetPenPos(const TPoint& p) { DC()->MoveTo(p.x, p.y); }

TRect TCanvas::ClipRect() {
  TDeviceContext* dc = DC();
  if (dc->HasClip) return dc->Clip;
  // Without a clip a very large area stands for "everything".
  return TRect(0, 0, 32767, 32767);
}

void TCanvas::MoveTo(int x, int y) { DC()->MoveTo(x, y); }

void TCanvas::LineTo(int x, int y) {
  // The drawing methods share this order: announce, bring the tools up to date, draw, report. A
  // listener of OnChanging may therefore still change a tool and have it used.
  Changing();
  RealizePen();
  DC()->LineTo(x, y);
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  RealizePen();
  RealizeBrush();
  DC()->Rectangle(TRect(x1, y1, x2, y2));
  Changed();
}

void TCanvas::FillRect(const TRect& r) {
  Changing();
  RealizeBrush();
  DC()->FillRect(r, FBrush->Data());
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  Changing();
  RealizeBrush();
  DC()->FrameRect(r, FBrush->Data());
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Changing();
  RealizePen();
  RealizeBrush();
  DC()->Ellipse(TRect(x1, y1, x2, y2));
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Changing();
  RealizePen();
  RealizeBrush();
  DC()->RoundRect(TRect(x1, y1, x2, y2), x3, y3);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  Changing();
  RealizePen();
  RealizeBrush();
  DC()->Polygon(points);
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  Changing();
  RealizePen();
  DC()->Polyline(points);
  Changed();
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  Changing();
  RealizeFont();
  RealizeBrush();
  DC()->TextOut(x, y, text, nullptr);
  // The pen moves to the end of the text at the same height, so a following line starts there.
  DC()->PenPos = TPoint(x + DC()->TextExtent(text).cx, y);
  Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text) {
  Changing();
  RealizeFont();
  RealizeBrush();
  TDeviceContext* dc = DC();
  // The whole rectangle is filled, not only the cell behind the letters that TextOut paints
  // itself; with a clear brush what lies below stays visible.
  if (dc->BkMode == OPAQUE) dc->FillRect(r, FBrush->Data());
  dc->TextOut(x, y, text, &r);
  Changed();
}

TSize TCanvas::TextExtent(const AnsiString& text) {
  RealizeFont();
  return DC()->TextExtent(text);
}

int TCanvas::TextWidth(const AnsiString& text) { return TextExtent(text).cx; }
int TCanvas::TextHeight(const AnsiString& text) { return TextExtent(text).cy; }

void TCanvas::DrawFocusRect(const TRect& r) {
  Changing();
  // No tool is realized, as the focus rectangle uses none of them.
  DC()->DrawFocusRect(r);
  Changed();
}

void TCanvas::Draw(int x, int y, const TBitmap* bitmap) {
  // Leaves before OnChanging, so an empty picture raises no events.
  if (!bitmap || bitmap->Empty()) return;
  Changing();
  TRect src(0, 0, bitmap->Width(), bitmap->Height());
  DC()->DrawBitmap(TRect(x, y, x + src.right, y + src.bottom), *bitmap, src, bitmap->Transparent);
  Changed();
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap* bitmap) {
  if (!bitmap || bitmap->Empty()) return;
  Changing();
  DC()->DrawBitmap(r, *bitmap, TRect(0, 0, bitmap->Width(), bitmap->Height()), bitmap->Transparent);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  (void)dest;
  (void)canvas;
  (void)source;
}

TColor TCanvas::Pixels(int x, int y) { return DC()->GetPixel(x, y); }

void TCanvas::SetPixel(int x, int y, TColor c) {
  Changing();
  DC()->SetPixel(x, y, c);
  Changed();
}

int TCanvas::DrawText(const AnsiString& text, TRect& rect, UINT flags) {
  RealizeFont();
  RealizeBrush();
  // Measuring alone changes nothing on the canvas, so it raises neither event.
  if (!(flags & DT_CALCRECT)) Changing();
  int h = DC()->DrawText(text, rect, flags);
  if (!(flags & DT_CALCRECT)) Changed();
  return h;
}

// ---------------------------------------------------------------------------
// TBitmap

namespace {

// The canvas of a bitmap: its context draws straight into the bitmap's image.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(QImage* image) : FImage(image) {}

 protected:
  void CreateHandle() override {
    if (!FOwnDC) FOwnDC.reset(new TQtDC(FImage));
    FDC = FOwnDC.get();
  }

 private:
  // The address of the image member, which stays the same when another image is assigned to it; so
  // the canvas goes on working after loading or resizing.
  QImage* FImage;
};

}  // namespace

struct TBitmap::TImpl {
  QImage image;
  // Declared after the image it points to, and therefore destroyed before it.
  std::unique_ptr<TBitmapCanvas> canvas;
};

TBitmap::TBitmap() : FImpl(std::make_unique<TImpl>()) {}
TBitmap::~TBitmap() = default;

void TBitmap::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    // A deep copy, so drawing on one bitmap does not show in the other.
    FImpl->image = b->FImpl->image.copy();
    Transparent = b->Transparent;
    TransparentColor = b->TransparentColor;
    if (OnChange) OnChange(this);
    return;
  }
  if (!Source) {
    FImpl->image = QImage();
    return;
  }
  TGraphic::Assign(Source);
}

int TBitmap::Width() const { return FImpl->image.width(); }
int TBitmap::Height() const { return FImpl->image.height(); }
bool TBitmap::Empty() const { return FImpl->image.isNull(); }

void TBitmap::SetSize(int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  if (w == Width() && h == Height()) return;
  if (w == 0 || h == 0) {
    FImpl->image = QImage();
    return;
  }
  // The old picture stays at the top left on a white ground and is cut where it no longer fits:
  // from 10 x 10 to 20 x 5 keeps the upper five rows and adds ten white columns.
  QImage n(w, h, QImage::Format_RGB32);
  n.fill(Qt::white);
  if (!FImpl->image.isNull()) {
    QPainter p(&n);
    p.drawImage(0, 0, FImpl->image);
  }
  FImpl->image = n;
}

void TBitmap::SetWidth(int w) { SetSize(w, Height()); }
void TBitmap::SetHeight(int h) { SetSize(Width(), h); }

TCanvas* TBitmap::Canvas() {
  if (!FImpl->canvas) FImpl->canvas = std::make_unique<TBitmapCanvas>(&FImpl->image);
  return FImpl->canvas.get();
}

// Pointers got from Canvas() are dead after this; the next call makes a new canvas with default
// tools.
void TBitmap::FreeCanvas() { FImpl->canvas.reset(); }

void TBitmap::LoadFromFile(const AnsiString& fileName) {
  EnsureQtApplication();
  QFile file(QString::fromStdString(Cp1250ToUtf8(fileName.str())));
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError("Nelze otevřít soubor " + fileName);
  // Checked before reading, so an empty file or one above 1 GiB is refused without taking memory
  // for it.
  if (file.size() <= 0 || file.size() > (qint64(1) << 30)) throw EInvalidGraphic("Neznámý formát obrázku: " + fileName);
  const QByteArray bytes = file.readAll();
  QImage img;
  try {
    img = DecodePicture(bytes.constData(), static_cast<size_t>(bytes.size()));
  } catch (const EInvalidGraphic& e) {
    // An error saying the picture is too large passes through as it is; the others are replaced by
    // one that names the file. This hangs on the wording of the message, so a change there must be
    // made here too.
    if (std::string(e.Message.c_str()).find("příliš velký") != std::string::npos) throw;
    throw EInvalidGraphic("Neznámý formát obrázku: " + fileName);
  }
  // Replaced only after decoding succeeded, so a failed load leaves the old picture. The
  // conversion drops any alpha channel.
  FImpl->image = img.convertToFormat(QImage::Format_RGB32);
  if (OnChange) OnChange(this);
}

void TBitmap::SaveToFile(const AnsiString& fileName) const {
  EnsureQtApplication();
  // Qt chooses the format by the extension of the file name.
  if (!FImpl->image.save(QString::fromStdString(Cp1250ToUtf8(fileName.str()))))
    throw EFCreateError("Nelze uložit obrázek: " + fileName);
}

void TBitmap::LoadFromStream(TStream* stream) {
  if (!stream) return;
  // Takes everything from the current position to the end, so the picture must be the last thing
  // in the stream.
  Int64 size = stream->Size() - stream->Position();
  if (size <= 0 || size > (Int64(1) << 30)) throw EInvalidGraphic("Neznámý formát obrázku");
  QByteArray bytes(static_cast<qsizetype>(size), '\0');
  stream->ReadBuffer(bytes.data(), static_cast<int>(size));
  FImpl->image = DecodePicture(bytes.constData(), static_cast<size_t>(bytes.size())).convertToFormat(QImage::Format_RGB32);
  if (OnChange) OnChange(this);
}

void TBitmap::SaveToStream(TStream* stream) const {
  if (!stream) return;
  // Qt writes to its own devices and not to a TStream, so the BMP data is collected in memory
  // first.
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  FImpl->image.save(&buf, "BMP");
  stream->WriteBuffer(bytes.constData(), static_cast<int>(bytes.size()));
}

const QImage& TBitmap::Image() const { return FImpl->image; }
// Changes made through this reference raise no OnChange.
QImage& TBitmap::Image() { return FImpl->image; }

// ---------------------------------------------------------------------------
// GDI-shaped functions

static TDeviceContext* Dc(HDC dc) { return TDeviceContext::FromHandle(dc); }
// A handle is simply the object's address; nothing checks that it is a valid one.
static TGdiObject* Obj(HGDIOBJ o) { return reinterpret_cast<TGdiObject*>(o); }

// Answers the former mode so that the caller can put it back. The context is changed behind the
// back of a canvas using it: the canvas sets its own mode again only once its brush is marked
// stale.
int SetBkMode(HDC dc, int mode) {
  if (!dc) return 0;
  int old = Dc(dc)->BkMode;
  Dc(dc)->BkMode = mode;
  return old;
}

int GetBkMode(HDC dc) { return dc ? Dc(dc)->BkMode : 0; }

TColor SetTextColor(HDC dc, TColor color) {
  if (!dc) return clNone;
  TColor old = Dc(dc)->TextColor;
  Dc(dc)->TextColor = color;
  return old;
}

TColor GetTextColor(HDC dc) { return dc ? Dc(dc)->TextColor : clNone; }

TColor SetBkColor(HDC dc, TColor color) {
  if (!dc) return clNone;
  TColor old = Dc(dc)->BkColor;
  Dc(dc)->BkColor = color;
  return old;
}

int DrawText(HDC dc, const char* text, int count, TRect* rect, UINT format) {
  if (!dc || !text || !rect) return 0;
  // A negative count means the text ends at its zero byte.
  AnsiString s = count < 0 ? AnsiString(text) : AnsiString(text, count);
  return Dc(dc)->DrawText(s, *rect, format);
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, TSize* size) {
  if (!dc || !text || !size) return FALSE;
  *size = Dc(dc)->TextExtent(count < 0 ? AnsiString(text) : AnsiString(text, count));
  return TRUE;
}

BOOL GetTextMetrics(HDC dc, TTextMetric* tm) {
  if (!dc || !tm) return FALSE;
  *tm = Dc(dc)->TextMetrics();
  return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int count) {
  if (!dc || !text) return FALSE;
  Dc(dc)->TextOut(x, y, count < 0 ? AnsiString(text) : AnsiString(text, count), nullptr);
  return TRUE;
}

// One shared set of objects, filled on the first call. The Stock mark makes DeleteObject leave
// them alone, as they are static and must not be freed.
static TGdiObject* StockObjects() {
  static TGdiObject stock[18];
  static bool init = false;
  if (!init) {
    init = true;
    for (auto& o : stock) o.Stock = true;
    auto brush = [&](int i, TColor c, TBrushStyle s) {
      stock[i].Kind = TGdiObject::gkBrush;
      stock[i].Brush.Color = c;
      stock[i].Brush.Style = s;
    };
    brush(WHITE_BRUSH, clWhite, bsSolid);
    brush(LTGRAY_BRUSH, clSilver, bsSolid);
    brush(GRAY_BRUSH, clGray, bsSolid);
    brush(DKGRAY_BRUSH, RGB(64, 64, 64), bsSolid);
    brush(BLACK_BRUSH, clBlack, bsSolid);
    brush(NULL_BRUSH, clWhite, bsClear);
    auto pen = [&](int i, TColor c, TPenStyle s) {
      stock[i].Kind = TGdiObject::gkPen;
      stock[i].Pen.Color = c;
      stock[i].Pen.Style = s;
    };
    pen(WHITE_PEN, clWhite, psSolid);
    pen(BLACK_PEN, clBlack, psSolid);
    pen(NULL_PEN, clBlack, psClear);
    for (int i : {SYSTEM_FONT, DEFAULT_GUI_FONT}) {
      stock[i].Kind = TGdiObject::gkFont;
      stock[i].Font = TFontData();
    }
    // The two stock fonts differ only in this: the system font is bold.
    stock[SYSTEM_FONT].Font.Style << fsBold;
  }
  return stock;
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= 18) return nullptr;
  return reinterpret_cast<HGDIOBJ>(&StockObjects()[index]);
}

// Copies the object's data into the context, so later changes to the object are not seen until it
// is selected again. The handle is remembered as well and returned by the next selection of the
// same kind.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
  if (!dc || !obj) return nullptr;
  TDeviceContext* d = Dc(dc);
  TGdiObject* o = Obj(obj);
  HGDIOBJ old = nullptr;
  switch (o->Kind) {
    case TGdiObject::gkFont:
      // If nothing was selected yet, a stock object is answered, so the usual pattern of selecting
      // the old one back works from the first call.
      old = d->SelectedFont ? d->SelectedFont : GetStockObject(SYSTEM_FONT);
      d->Font = o->Font;
      d->SelectedFont = obj;
      break;
    case TGdiObject::gkPen:
      old = d->SelectedPen ? d->SelectedPen : GetStockObject(BLACK_PEN);
      d->Pen = o->Pen;
      d->SelectedPen = obj;
      break;
    case TGdiObject::gkBrush:
      old = d->SelectedBrush ? d->SelectedBrush : GetStockObject(WHITE_BRUSH);
      d->Brush = o->Brush;
      d->SelectedBrush = obj;
      break;
    default: break;
  }
  return old;
}

BOOL DeleteObject(HGDIOBJ obj) {
  if (!obj) return FALSE;
  TGdiObject* o = Obj(obj);
  // Reported as success without freeing anything.
  if (o->Stock) return TRUE;
  delete o;
  return TRUE;
}

// The caller owns the object and frees it with DeleteObject; the same goes for CreatePen.
HBRUSH CreateSolidBrush(TColor color) {
  auto* o = new TGdiObject;
  o->Kind = TGdiObject::gkBrush;
  o->Brush.Color = color;
  return reinterpret_cast<HBRUSH>(o);
}

HPEN CreatePen(int style, int width, TColor color) {
  auto* o = new TGdiObject;
  o->Kind = TGdiObject::gkPen;
  // A number outside the pen styles, such as -1, becomes a solid pen.
  o->Pen.Style = static_cast<TPenStyle>(style >= 0 && style <= psInsideFrame ? style : psSolid);
  o->Pen.Width = width;
  o->Pen.Color = color;
  return reinterpret_cast<HPEN>(o);
}

HBRUSH GetSysColorBrush(int index) {
  static TGdiObject brushes[25];
  if (index < 0 || index >= 25) return nullptr;
  brushes[index].Kind = TGdiObject::gkBrush;
  brushes[index].Stock = true;
  // The index is stored, not the colour it stands for now. ColorToRGB resolves it at each drawing,
  // so the brush follows a change of the palette.
  brushes[index].Brush.Color = clSystemColor | index;
  return reinterpret_cast<HBRUSH>(&brushes[index]);
}

int FillRect(HDC dc, const TRect* rect, HBRUSH brush) {
  if (!dc || !rect || !brush) return 0;
  // The brush goes in as an argument, so the one selected in the context stays as it is.
  Dc(dc)->FillRect(*rect, Obj(brush)->Brush);
  return 1;
}

int FrameRect(HDC dc, const TRect* rect, HBRUSH brush) {
  if (!dc || !rect || !brush) return 0;
  Dc(dc)->FrameRect(*rect, Obj(brush)->Brush);
  return 1;
}

BOOL DrawFocusRect(HDC dc, const TRect* rect) {
  if (!dc || !rect) return FALSE;
  Dc(dc)->DrawFocusRect(*rect);
  return TRUE;
}

BOOL Rectangle(HDC dc, int l, int t, int r, int b) {
  if (!dc) return FALSE;
  Dc(dc)->Rectangle(TRect(l, t, r, b));
  return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, TPoint* old) {
  if (!dc) return FALSE;
  // Read before the move overwrites it.
  if (old) *old = Dc(dc)->PenPos;
  Dc(dc)->MoveTo(x, y);
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  if (!dc) return FALSE;
  Dc(dc)->LineTo(x, y);
  return TRUE;
}

BOOL SetRect(TRect* r, int l, int t, int rr, int b) {
  if (!r) return FALSE;
  *r = TRect(l, t, rr, b);
  return TRUE;
}

// Grows the rectangle on all sides; negative values shrink it, so (10, 10, 20, 20) with -1 becomes
// (11, 11, 19, 19).
BOOL InflateRect(TRect* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(TRect* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(TRect* dst, const TRect* a, const TRect* b) {
  if (!dst || !a || !b) return FALSE;
  // Worked out in a local first, so the destination may be one of the sources. (0, 0, 10, 10) and
  // (5, 5, 20, 20) share (5, 5, 10, 10).
  TRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
          std::min(a->bottom, b->bottom));
  if (r.IsEmpty()) {
    *dst = TRect();
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL UnionRect(TRect* dst, const TRect* a, const TRect* b) {
  if (!dst || !a || !b) return FALSE;
  // An empty rectangle counts as nothing; its corner must not stretch the result.
  if (a->IsEmpty()) {
    *dst = *b;
  } else if (b->IsEmpty()) {
    *dst = *a;
  } else {
    *dst = TRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom));
  }
  return !dst->IsEmpty();
}

BOOL PtInRect(const TRect* r, TPoint p) { return r && r->Contains(p); }
// No rectangle at all counts as empty.
BOOL IsRectEmpty(const TRect* r) { return !r || r->IsEmpty(); }
BOOL EqualRect(const TRect* a, const TRect* b) { return a && b && *a == *b; }

// Paints the chosen sides as fills one pixel thick. Bottom and right come last, so their colour
// takes the top right and bottom left corners the sides share.
static void EdgeLines(TDeviceContext* d, const TRect& r, TColor tl, TColor br, UINT flags) {
  TBrushData b;
  if (flags & BF_TOP) {
    b.Color = tl;
    d->FillRect(TRect(r.left, r.top, r.right, r.top + 1), b);
  }
  if (flags & BF_LEFT) {
    b.Color = tl;
    d->FillRect(TRect(r.left, r.top, r.left + 1, r.bottom), b);
  }
  if (flags & BF_BOTTOM) {
    b.Color = br;
    d->FillRect(TRect(r.left, r.bottom - 1, r.right, r.bottom), b);
  }
  if (flags & BF_RIGHT) {
    b.Color = br;
    d->FillRect(TRect(r.right - 1, r.top, r.right, r.bottom), b);
  }
}

BOOL DrawEdge(HDC dc, TRect* rect, UINT edge, UINT flags) {
  if (!dc || !rect) return FALSE;
  TDeviceContext* d = Dc(dc);
  TRect r = *rect;
  // Outer line pair, then inner.
  if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    bool raised = edge & BDR_RAISEDOUTER;
    EdgeLines(d, r, raised ? cl3DLight : clBtnShadow, raised ? cl3DDkShadow : clBtnHighlight, flags);
    // Only sides that were drawn move inwards, so the inner pair lies directly inside the outer
    // one and untouched sides keep their full length.
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
  }
  if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    bool raised = edge & BDR_RAISEDINNER;
    EdgeLines(d, r, raised ? clBtnHighlight : cl3DDkShadow, raised ? clBtnShadow : cl3DLight, flags);
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
  }
  if (flags & BF_MIDDLE) {
    TBrushData b;
    b.Color = clBtnFace;
    d->FillRect(r, b);
  }
  // Hands back the space inside the edge: (0, 0, 20, 20) with both line pairs on all four sides
  // gives (2, 2, 18, 18).
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, TRect* rect, UINT type, UINT state) {
  if (!dc || !rect) return FALSE;
  TDeviceContext* d = Dc(dc);
  TRect r = *rect;
  TBrushData face;
  switch (type) {
    case DFC_BUTTON:
      // The low byte tells the kind of button; the higher bits carry states such as pushed,
      // checked or inactive.
      if ((state & 0xFF) == DFCS_BUTTONPUSH) {
        face.Color = clBtnFace;
        d->FillRect(r, face);
        DrawEdge(dc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      } else {
        // Check box or radio button: a white box with a mark.
        bool radio = (state & 0xFF) == DFCS_BUTTONRADIO;
        face.Color = (state & DFCS_INACTIVE) ? clBtnFace : clWindow;
        if (radio) {
          // Ellipse reads pen and brush from the context, so both are lent out here and put back
          // afterwards for the caller.
          TBrushData saved = d->Brush;
          TPenData pen = d->Pen;
          d->Brush = face;
          d->Pen.Color = clBtnShadow;
          d->Ellipse(r);
          if (state & DFCS_CHECKED) {
            d->Brush.Color = (state & DFCS_INACTIVE) ? clGrayText : clWindowText;
            d->Pen.Color = d->Brush.Color;
            // The mark keeps a quarter of the box and one more pixel free on each side: in a 13 x
            // 13 box that is 3 + 1, leaving a dot of 5 x 5.
            int w = r.Width() / 4, h = r.Height() / 4;
            d->Ellipse(TRect(r.left + w + 1, r.top + h + 1, r.right - w - 1, r.bottom - h - 1));
          }
          d->Brush = saved;
          d->Pen = pen;
        } else {
          d->FillRect(r, face);
          DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
          if (state & DFCS_CHECKED) {
            TPenData pen = d->Pen;
            d->Pen.Color = (state & DFCS_INACTIVE) ? clGrayText : clWindowText;
            d->Pen.Width = 2;
            // Two strokes, down to the low point and up to the right. In a 13 x 13 box at the
            // origin they run from (3, 6) over (5, 9) to (10, 3).
            int x0 = r.left + r.Width() / 4, y0 = r.top + r.Height() / 2;
            d->MoveTo(x0, y0);
            d->LineTo(r.left + r.Width() / 2 - 1, r.bottom - r.Height() / 4 - 1);
            d->LineTo(r.right - r.Width() / 4, r.top + r.Height() / 4);
            d->Pen = pen;
          }
        }
      }
      return TRUE;
    case DFC_SCROLL: {
      face.Color = clBtnFace;
      d->FillRect(r, face);
      TRect e = r;
      DrawEdge(dc, &e, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      // The arrow: a small triangle pointing the way of the part.
      int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
      // Half the triangle's base and also its height, at least 2 so that it stays visible on tiny
      // buttons. A 16 x 16 button gives 4, and its up arrow has the corners (4, 10), (12, 10) and
      // (8, 6).
      int s = std::max(2, std::min(r.Width(), r.Height()) / 4);
      std::vector<TPoint> tri;
      switch (state & 0xFF) {
        case DFCS_SCROLLUP: tri = {TPoint(cx - s, cy + s / 2), TPoint(cx + s, cy + s / 2), TPoint(cx, cy - s / 2)}; break;
        case DFCS_SCROLLLEFT: tri = {TPoint(cx + s / 2, cy - s), TPoint(cx + s / 2, cy + s), TPoint(cx - s / 2, cy)}; break;
        case DFCS_SCROLLRIGHT: tri = {TPoint(cx - s / 2, cy - s), TPoint(cx - s / 2, cy + s), TPoint(cx + s / 2, cy)}; break;
        // The down arrow, also used for any part not named above.
        default: tri = {TPoint(cx - s, cy - s / 2), TPoint(cx + s, cy - s / 2), TPoint(cx, cy + s / 2)}; break;
      }
      TBrushData saved = d->Brush;
      TPenData pen = d->Pen;
      d->Brush.Color = (state & DFCS_INACTIVE) ? clGrayText : clBtnText;
      d->Brush.Style = bsSolid;
      d->Pen.Color = d->Brush.Color;
      d->Polygon(tri);
      d->Brush = saved;
      d->Pen = pen;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Draws nested frames one pixel thick and shrinks the caller's rectangle by each, leaving it at
// the free inside: (0, 0, 100, 50) with width 2 ends as (2, 2, 98, 48). It paints on the context
// directly, so the canvas's tools are not used and its change events do not fire.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  if (!canvas) return;
  TDeviceContext* d = canvas->DC();
  for (int i = 0; i < width; ++i) {
    TRect r = rect;
    // From here right and bottom name the last pixels inside. The light lines stop short of them,
    // which gives the shared corners to the bottom colour.
    --r.bottom;
    --r.right;
    TBrushData b;
    b.Color = topColor;
    d->FillRect(TRect(r.left, r.top, r.right, r.top + 1), b);
    d->FillRect(TRect(r.left, r.top, r.left + 1, r.bottom), b);
    b.Color = bottomColor;
    d->FillRect(TRect(r.right, r.top, r.right + 1, r.bottom + 1), b);
    d->FillRect(TRect(r.left, r.bottom, r.right, r.bottom + 1), b);
    InflateRect(&rect, -1, -1);
  }
}
