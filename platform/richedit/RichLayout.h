// Paged layout of a rich-text document: every paragraph is laid out with one
// QTextLayout (cached until the paragraph changes), table rows side by side,
// then the lines are distributed over pages. One painter draws a page for
// the editor, the printer and PDF alike. All coordinates are twips; a page's
// origin is its top left corner.
#pragma once

#include "platform/richedit/RichDocument.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFont;
class QImage;
class QPainter;
class QPointF;
class QRectF;
class QString;
class QTextLayout;

namespace richedit {

// How one kind of special text is shown (on top of its own attributes).
struct TCharacterAttr {
  bool useTextColor = false;
  uint32_t textColor = 0;       // 0xRRGGBB
  bool useBackground = false;
  uint32_t background = 0;      // 0xRRGGBB; not printed
  bool underline = false;
  bool operator==(const TCharacterAttr&) const = default;
};

// The kinds of special text, in the order of TViewFlags::special.
enum TSpecialText {
  stHidden = 0,
  stAutomatic,
  stInsertPoint,
  stProtected,
  stBookmark,
  stFieldObject,
  stHyperlink,
  stCount
};

// Background of hidden and automatic text on the screen.
constexpr uint32_t kHiddenTextBackground = 0xFFFFE0;   // light yellow

// What the layout shows.
struct TViewFlags {
  TViewFlags();
  bool showHidden = true;        // hidden characters are laid out (else they take no room)
  bool showGridlines = false;    // table cells without borders get a dotted frame
  bool greyTables = false;       // table cells get a grey background
  bool showMarks = false;        // paragraph ends get a mark
  bool showSpaces = false;       // blanks (and hard blanks) get a dot
  bool showTabs = false;         // tabs get an arrow
  bool showLineFeeds = false;    // line feeds inside a paragraph get a mark
  bool showPageBreaks = false;   // a page break before a paragraph gets a line
  TCharacterAttr special[stCount];
  bool forPrint = false;         // no marks, no special-text background
  bool operator==(const TViewFlags& o) const;
};

// The Qt font family that draws a document font (Arial and Times New Roman
// with the metric-compatible Liberation fonts).
QString QtFontFamily(const std::string& name);
// The font of a character, sized in twips (pixel size = twips).
QFont QtFontFor(const TRichDocument& doc, const TAttr& a);
// The Unicode character a code page 1250 byte shows in a font (symbol
// fonts such as Wingdings map their check boxes to ☐ and ☒).
char16_t DisplayChar(unsigned char c, const std::string& fontName);

struct TLineInfo {
  uint32_t start = 0, end = 0;   // model offsets of the line's characters [start, end)
  double y = 0;                  // top of the line, relative to the paragraph's top
  double height = 0;
  double ascent = 0;
};

// One laid-out paragraph.
struct TParLayout {
  std::unique_ptr<QTextLayout> layout;
  std::vector<int> toDisp;        // model offset -> display index (length + 1 entries)
  std::vector<uint32_t> toModel;  // display index -> model offset (display length + 1)
  std::vector<TLineInfo> lines;
  double width = 0;               // width it was laid out for
  double height = 0;              // with space before and after
  double textTop = 0;             // space before
  bool hasFields = false;         // shows text fields (re-laid per page when painted)
  bool valid = false;

  TParLayout();
  ~TParLayout();
  TParLayout(TParLayout&&) noexcept;
  TParLayout& operator=(TParLayout&&) noexcept;
  // The line holding a model offset (the last line for the paragraph end).
  int LineOf(uint32_t offset) const;
};

// A run of lines of one paragraph placed on a page.
struct TPlacedPar {
  int par = 0;
  int firstLine = 0, lastLine = 0;   // inclusive
  double x = 0, y = 0;               // page position of the paragraph layout's origin
  double clipTop = 0, clipBottom = 0;   // page y range of the placed lines
};

// A table cell placed on a page.
struct TPlacedCell {
  double x = 0, y = 0, w = 0, h = 0;
  int32_t table = 0, row = 0, col = 0;
  int firstPar = 0;
};

struct TPageInfo {
  std::vector<TPlacedPar> pars;
  std::vector<TPlacedCell> cells;
  uint32_t start = 0;        // first position on the page
  uint32_t length = 0;       // positions on the page (paragraph breaks included)
  bool manualBreak = false;  // the page starts with a page break before its first paragraph
  double bodyHeight = 0;     // twips used in the body
  double bodyTop = 0;        // top of the body (below a header taller than the top margin)
  double bodyLimit = 0;      // height available to the body
};

struct TPaintOptions {
  bool headers = true;          // page headers and footers
  uint32_t selStart = 0, selEnd = 0;   // selection to highlight
  uint32_t highlightRgb = 0x3399FF;
  uint32_t highlightTextRgb = 0xFFFFFF;
  bool bodyOnly = false;        // only the body area (normal layout)
  int jpegQuality = 0;          // > 0: pictures drawn from a JPEG encoding of this quality (PDF)
  // When set, what a picture is drawn as, given the picture and its image: a
  // PDF that stores each picture's bytes itself draws a stand-in in its
  // place. A null image: the picture's image.
  std::function<QImage(const TRichObject& picture, const QImage& image)> pictureStandIn;
  // Words (code page 1250) to mark as misspelled with a red wavy line.
  std::function<bool(const std::string& word)> misspelled;
};

class TRichLayout {
public:
  explicit TRichLayout(const TRichDocument* doc = nullptr);
  ~TRichLayout();
  TRichLayout(const TRichLayout&) = delete;
  TRichLayout& operator=(const TRichLayout&) = delete;

  void SetDocument(const TRichDocument* doc);
  const TRichDocument* Document() const { return doc_; }
  void SetView(const TViewFlags& v);
  const TViewFlags& View() const { return view_; }

  // Everything is laid out anew on the next Update.
  void InvalidateAll();
  // Paragraph `par` changed (text or format).
  void InvalidatePar(size_t par);
  // Paragraphs [first, first + oldCount) were replaced by newCount paragraphs.
  void ParagraphsChanged(size_t first, size_t oldCount, size_t newCount);
  // Lays out what changed and paginates.
  void Update();
  // Paragraphs laid out by the last Update.
  int LaidOutCount() const { return laidOut_; }

  // ---- pages --------------------------------------------------------------
  int PageCount() const { return static_cast<int>(pages_.size()); }
  const TPageInfo& Page(int i) const { return pages_[static_cast<size_t>(i)]; }
  double PageWidth() const;
  double PageHeight() const;
  double BodyLeft() const;
  double BodyTop() const;
  double BodyWidth() const;
  double BodyHeight() const;
  // Lines wrap at this width (twips) in place of the page's text width;
  // 0 goes back to the page's. Everything is laid out anew on a change.
  void SetWrapWidth(double twips);
  double WrapWidth() const { return wrapWidth_; }
  uint32_t PageStart(int page) const;
  uint32_t PageLength(int page) const;
  // The page that shows a position.
  int PageOfPos(uint32_t pos) const;

  // ---- positions ------------------------------------------------------------
  // The caret's rectangle (page coordinates) of a position; false when the
  // position is not laid out.
  bool CaretRect(uint32_t pos, int& page, double& x, double& y, double& h) const;
  // The position nearest to a page point.
  uint32_t HitTest(int page, double x, double y) const;
  // Line navigation: the position on the line above (dir -1) or below (+1)
  // nearest to x; pos itself at the first or last line.
  uint32_t LineStep(uint32_t pos, int dir, double x) const;
  // Start and end positions of the visual line holding pos.
  void LineBounds(uint32_t pos, uint32_t& start, uint32_t& end) const;
  // Whether pos lies on the first or the last line of the text.
  bool OnFirstLine(uint32_t pos) const;
  bool OnLastLine(uint32_t pos) const;

  const TParLayout& ParLayout(size_t par) const { return pars_[par]; }

  // ---- painting -------------------------------------------------------------
  // Paints a page in page coordinates (twips; the painter's transform maps
  // them to the device).
  void PaintPage(QPainter& p, int page, const TPaintOptions& o) const;

private:
  struct TBlock;
  void LayoutPar(size_t par, double width, const TFieldContext& ctx, TParLayout& out) const;
  void BuildBlocks(std::vector<TBlock>& blocks);
  void Paginate(const std::vector<TBlock>& blocks);
  void PaintPar(QPainter& p, const TPlacedPar& pp, const TParLayout& pl, const TRichDocument& doc,
                const TPaintOptions& o, uint32_t parStart) const;
  void PaintHeaderFooter(QPainter& p, int page, bool header) const;
  const TPlacedPar* FindPlaced(int par, int line, int* page) const;

  const TRichDocument* doc_ = nullptr;
  double wrapWidth_ = 0;
  TViewFlags view_;
  std::vector<TParLayout> pars_;
  std::vector<double> parWidth_;
  std::vector<TPageInfo> pages_;
  int laidOut_ = 0;
  int lastPageCount_ = 1;
};

// The header or footer text a page shows: first page, even or odd pages,
// else the one of all pages; null when none.
const TRichDocument* HeaderForPage(const TRichDocument& doc, int pageIndex, bool header);

}  // namespace richedit
