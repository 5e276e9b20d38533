// Value types of the rich-text document model: character attributes,
// paragraph format, borders, tab stops, table cells and the page header.
// Pure standard C++; texts are code page 1250 bytes.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string>

namespace richedit {

// ---------------------------------------------------------------------------
// Character attributes
// ---------------------------------------------------------------------------

// Style bits of a character (TAttr::style).
enum TOneWrtStyle : uint32_t {
  afsBold = 1u << 0,
  afsItalic = 1u << 1,
  afsUnderline = 1u << 2,
  afsStrikeOut = 1u << 3,
  afsSuper = 1u << 4,
  afsSub = 1u << 5,
  afsHidden = 1u << 6,       // hidden text (\v); the report templates' commands
  afsIsFootnote = 1u << 7,   // marker object of the report engine
  afsIsInsertpoint = 1u << 8,
  afsIsObject = 1u << 9,     // the character stands for an object (picture, field)
  afsAutomatic = 1u << 10,   // automatic text (may be protected from typing)
  afsProtected = 1u << 11,
  afsBookmark = 1u << 12,
  afsFieldObject = 1u << 13,
  afsHyperlink = 1u << 14,
};

// Style bits that RTF carries directly.
constexpr uint32_t kRtfStyleBits = afsBold | afsItalic | afsUnderline | afsStrikeOut |
                                   afsSuper | afsSub | afsHidden;
// Style bits that our extension word \vsstyle carries (the special text kinds).
constexpr uint32_t kExtStyleBits = afsIsInsertpoint | afsAutomatic | afsProtected |
                                   afsBookmark | afsFieldObject | afsHyperlink;

// Object reference that the report engine uses for "object still pending".
constexpr uint32_t kPendingObjectRef = 1000;

// Attribute record of one character (16 bytes, no padding).
struct TAttr {
  uint32_t style = 0;      // TOneWrtStyle bits
  uint32_t object = 0;     // object reference, 0 = none
  uint16_t font = 0;       // number in the document's font table (0..255)
  uint16_t color = 0;      // text colour number, 0 = automatic
  uint16_t bgColor = 0;    // background colour number, 0 = none
  uint16_t size = 24;      // font size in half points (24 = 12 pt)

  bool Has(uint32_t bits) const { return (style & bits) != 0; }
  void Set(uint32_t bits, bool on) { style = on ? (style | bits) : (style & ~bits); }
  double SizePt() const { return size / 2.0; }
  void SetSizePt(double pt) {
    double hp = pt * 2.0 + 0.5;
    size = hp < 1 ? 1 : hp > 3276 ? 3276 : static_cast<uint16_t>(hp);
  }
  friend bool operator==(const TAttr& a, const TAttr& b) {
    return std::memcmp(&a, &b, sizeof(TAttr)) == 0;
  }
  friend bool operator!=(const TAttr& a, const TAttr& b) { return !(a == b); }
};
static_assert(sizeof(TAttr) == 16, "TAttr must stay compact");

// Field selectors for TRichDocument::SetAttr.
enum TAttrField : uint32_t {
  atfStyle = 1u << 0,  // with the style-bit mask of SetAttr
  atfFont = 1u << 1,
  atfColor = 1u << 2,
  atfBgColor = 1u << 3,
  atfSize = 1u << 4,
  atfAll = atfStyle | atfFont | atfColor | atfBgColor | atfSize,
};

// ---------------------------------------------------------------------------
// Paragraph format
// ---------------------------------------------------------------------------

enum TParProp : uint32_t {
  paprMustReformat = 1u << 0,
  paprMultSpacing = 1u << 1,   // line spacing is a multiple, 240 = one line
  paprKeepN = 1u << 2,         // keep with next
  paprKeep = 1u << 3,          // keep lines together
  paprNewPage = 1u << 4,       // page break before
  paprIsTable = 1u << 5,       // paragraph lies in a table cell
};

enum TParAlign : uint8_t { paLeft = 0, paCenter = 1, paRight = 2, paJustify = 3 };

// Border flags (TBorder::flags).
enum TBorderFlag : uint16_t {
  brdOn = 1u << 0,
  brdTop = 1u << 1,
  brdBottom = 1u << 2,
  brdLeft = 1u << 3,
  brdRight = 1u << 4,
  brdBetween = 1u << 5,
  brdDouble = 1u << 6,
  brdDotted = 1u << 7,
  brdThin = 1u << 8,
};

enum TBorderSide { bsTop = 0, bsBottom = 1, bsLeft = 2, bsRight = 3 };

struct TBorder {
  uint16_t flags = 0;
  int16_t width = 0;                  // twips
  std::array<uint16_t, 4> colors{};   // colour numbers top, bottom, left, right
  int16_t spacing = 0;                // points
  bool operator==(const TBorder&) const = default;
};

struct TShading {
  uint16_t color = 0;    // colour number of the pattern
  uint16_t percent = 0;  // 0..100
  bool operator==(const TShading&) const = default;
};

// 128 bits: bit n = entry n of the page header's tab table.
using TTabSet = std::bitset<128>;

struct TParFormat {
  int16_t indentFirst = 0;
  int16_t indentLeft = 0;
  int16_t indentRight = 0;
  int16_t spaceBefore = 0;
  int16_t spaceAfter = 0;
  int16_t lineSpacing = 0;   // see paprMultSpacing; else <0 exact, >0 at least, 0 single
  uint8_t align = paLeft;
  uint16_t color = 0;        // paragraph background colour number
  uint16_t style = 0;        // style number of the document's style sheet
  uint32_t parID = 0;        // paragraph tag
  uint32_t props = 0;        // TParProp bits
  TTabSet tabs;
  TBorder border;
  TShading shading;
  // List numbering: the list override (\ls, 0 = none) and level (\ilvl)
  // into the document's list tables (TTextHeader::rtfListTables), the
  // older paragraph numbering group ({\*\pn ...}) and the number text
  // written for readers without lists ({\listtext ...}), both as read.
  uint16_t listOverride = 0;
  uint8_t listLevel = 0;
  std::string rtfPn;
  std::string rtfListText;

  bool Has(uint32_t p) const { return (props & p) != 0; }
  void Set(uint32_t p, bool on) { props = on ? (props | p) : (props & ~p); }
  bool operator==(const TParFormat&) const = default;
};

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

enum TCellVAlign : uint8_t { cvaTop = 0, cvaCenter = 1, cvaBottom = 2 };
enum TCellMerge : uint8_t {
  cmNone = 0,
  cmFirst = 1,      // first of horizontally merged cells (\clmgf)
  cmMerged = 2,     // merged into the previous cell (\clmrg)
  cmVFirst = 4,     // first of vertically merged cells (\clvmgf)
  cmVMerged = 8,    // merged into the cell above (\clvmrg)
};

struct TCellDef {
  int32_t rightX = 0;        // right boundary in twips (\cellx)
  uint8_t valign = cvaTop;
  uint8_t merge = cmNone;
  TBorder border;            // cell borders (flags per side)
  uint16_t bgColor = 0;      // \clcbpat
  uint16_t shading = 0;      // percent
  bool operator==(const TCellDef&) const = default;
};

struct TRowDef {
  int32_t left = 0;          // \trleft
  int32_t gap = 108;         // \trgaph
  int32_t height = 0;        // \trrh
  uint8_t align = paLeft;    // \trql \trqc \trqr
  bool keep = false;         // \trkeep: don't break the row across pages
  bool header = false;       // \trhdr
  bool operator==(const TRowDef&) const = default;
};

// Where a table paragraph lies and the definition of its cell (TWPCell).
struct TCellInfo {
  int32_t table = 0;         // table number of the document, 0 = none
  int32_t row = 0;
  int32_t col = 0;
  TCellDef def;
  TRowDef rowDef;
  bool operator==(const TCellInfo&) const = default;
};

struct TTableInfo {
  int32_t number = 0;
  std::string name;
  int32_t setting1 = 0, setting2 = 0, setting3 = 0;
};

// ---------------------------------------------------------------------------
// Page header
// ---------------------------------------------------------------------------

enum TTabKind : uint8_t { tkLeft = 0, tkRight = 1, tkCenter = 2, tkDecimal = 3 };

struct TTabStop {
  int32_t pos = 0;           // twips
  uint8_t kind = tkLeft;
  bool operator==(const TTabStop&) const = default;
};

constexpr int kMaxTabs = 128;

enum TPageSizeCode : uint8_t { wp_Custom = 0, wp_DinA4 = 1, wp_DinA5 = 2, wp_Letter = 3, wp_Legal = 4 };

struct TTextHeader {
  int32_t pageWidth = 11906;     // A4, twips
  int32_t pageHeight = 16838;
  bool landscape = false;
  int32_t marginLeft = 1440, marginRight = 1440, marginTop = 1440, marginBottom = 1440;
  int32_t headerDistance = 720, footerDistance = 720;
  int32_t defMarginLeft = 1440, defMarginRight = 1440, defMarginTop = 1440, defMarginBottom = 1440;
  uint8_t pageSize = wp_DinA4, defaultPageSize = wp_DinA4;
  int32_t defaultTabstop = 720;
  bool roundTabs = false;
  char decimalTabChar = ',';
  int tabCount = 0;
  std::array<TTabStop, kMaxTabs> tabs{};
  // A report's text: the report engine marks its output, whose rows laid
  // out by tabs keep every value in its column on any page width (RTF
  // "\vsreport"). The valuer's own texts are laid out as they stand.
  bool reportColumns = false;
  // The document's list definitions ({\*\listtable ...} and
  // {\*\listoverridetable ...}) as read, written back unchanged.
  std::string rtfListTables;

  // Index of the tab-table entry with this position and kind, or -1.
  int FindMatchingTab(int32_t pos, uint8_t kind) const {
    for (int i = 0; i < tabCount; ++i)
      if (tabs[i].pos == pos && tabs[i].kind == kind) return i;
    return -1;
  }
  // The existing or a new entry; -1 when the table is full.
  int AddTab(int32_t pos, uint8_t kind) {
    int i = FindMatchingTab(pos, kind);
    if (i >= 0) return i;
    if (tabCount >= kMaxTabs) return -1;
    tabs[tabCount] = TTabStop{pos, kind};
    return tabCount++;
  }
  void Assign(const TTextHeader& o) { *this = o; }
};

// ---------------------------------------------------------------------------
// Fonts, colours, styles
// ---------------------------------------------------------------------------

constexpr int kMaxFonts = 256;

struct TFontEntry {
  std::string name;          // empty = free entry
  uint8_t charset = 238;     // the two per-font values: \fcharset and family
  uint8_t family = 0;        // 0 nil, 1 roman, 2 swiss, 3 modern, 4 script, 5 decor, 6 tech
  bool operator==(const TFontEntry&) const = default;
};

struct TColorEntry {
  uint32_t rgb = 0;          // 0x00RRGGBB
  bool automatic = false;    // the "auto" entry (empty in \colortbl)
  bool operator==(const TColorEntry&) const = default;
};

constexpr int kNoStyle = 222;   // \sbasedon222: based on nothing

struct TStyleDef {
  std::string name;
  int basedOn = kNoStyle;
  int next = -1;                // -1: the style itself
  TParFormat par;
  TAttr attr;
  bool operator==(const TStyleDef&) const = default;
};

// A location in the text: paragraph index and offset in its text.
// Layout lines are the editor's business; the model holds one character
// string per paragraph.
struct TLocation {
  int par = -1;
  int offset = 0;
  bool IsNull() const { return par < 0; }
  bool operator==(const TLocation&) const = default;
};

// A selection: start position and length (positions as TLocation's).
struct TSelection {
  uint32_t start = 0;
  uint32_t length = 0;
  uint32_t End() const { return start + length; }
  bool Empty() const { return length == 0; }
  bool operator==(const TSelection&) const = default;
};

struct TAttrRun {
  uint32_t start = 0;   // offset in the paragraph
  uint32_t length = 0;
  TAttr attr;
};

}  // namespace richedit
