// The rich-text document model: a chain of paragraphs with one attribute
// record per character, paragraph formats, the per-document font, colour
// and style tables, tables, embedded objects, the page header and the page
// headers and footers.
//
// Positions count characters with every paragraph break counting as one
// character (the last paragraph's included), so an empty document has
// CharCount(true) == 1.
#pragma once

#include "platform/richedit/RichObject.h"
#include "platform/richedit/RichTypes.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace richedit {

class TRichDocument;
namespace detail {
class TRtfParser;
class TRtfEmitter;
}  // namespace detail

// One paragraph: its characters (CP1250 bytes, a line feed 10 allowed),
// one attribute per character, its format, the attribute record of the
// paragraph mark (the attributes of an empty paragraph) and, in a table,
// its cell.
class TParagraph {
public:
  TParFormat fmt;
  TAttr parAttr;
  TCellInfo cell;        // meaningful when fmt.Has(paprIsTable)

  const std::string& Text() const { return text_; }
  const std::vector<TAttr>& Attrs() const { return attrs_; }
  uint32_t Length() const { return static_cast<uint32_t>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  bool InTable() const { return fmt.Has(paprIsTable); }
  // Attribute at an offset; the paragraph mark's record at the end.
  const TAttr& AttrAt(uint32_t offset) const {
    return offset < attrs_.size() ? attrs_[offset] : parAttr;
  }
  // Changes the attribute of one character. Object references are not
  // changed through here.
  void SetCharAttr(uint32_t offset, const TAttr& a);
  // Runs of equal attributes.
  std::vector<TAttrRun> Runs() const;

private:
  friend class TRichDocument;
  friend class detail::TRtfParser;
  friend class detail::TRtfEmitter;
  std::string text_;
  std::vector<TAttr> attrs_;
};

enum THeaderFooterKind : uint8_t {
  hfAllPages = 0,   // \header, \footer
  hfFirstPage = 1,  // \headerf, \footerf
  hfOddPages = 2,   // \headerr, \footerr (right pages)
  hfEvenPages = 3,  // \headerl, \footerl (left pages)
};

struct TPlainTextOptions {
  bool includeHidden = true;       // hidden characters are part of the text
  bool expandFields = true;        // text fields give the field hook's text
  const char* parBreak = "\r\n";   // written between paragraphs
};

// State of a CopyRange call chain, kept by the caller (the report engine
// keeps it across the copies of one report).
struct TCopyState {
  bool inTable = false;      // the last copied paragraph was a table paragraph
  int32_t lastCol = 0;
  int32_t lastRow = 0;
  int32_t lastTable = 0;     // source table of the last copied table paragraph
  int32_t outRow = 0;        // row of the receiving table that the last one went to
  bool join = false;         // a range starting with a paragraph break joins instead
  bool keepNext = false;     // every paragraph whose format is copied gets paprKeepN
  int32_t currentTable = 0;  // table of this document that receives copied table paragraphs
  // The copy may leave a table paragraph last: no empty paragraph is added
  // after it, so that the next copy or insertion continues in that cell
  // (the report engine's output while it is being built).
  bool openEnd = false;
};

// Callback of FastMergeText: gets the field name and the contents (text and
// its attribute, preset to the current contents); returns false to leave
// the field unchanged.
struct TMergeContents {
  std::string text;
  TAttr attr;
};
using TMergeCallback = std::function<bool(const std::string& name, TMergeContents& contents)>;

class TRichDocument {
public:
  TRichDocument();
  TRichDocument(const TRichDocument& o);
  TRichDocument& operator=(const TRichDocument& o);
  TRichDocument(TRichDocument&&) noexcept;
  TRichDocument& operator=(TRichDocument&&) noexcept;
  ~TRichDocument();

  // The text becomes one empty paragraph; objects, tables, headers and
  // footers go. Font, colour and style tables and the page header stay.
  void Clear();
  // Everything back to a new document's state.
  void Reset();
  // One empty paragraph and neither header nor footer.
  bool IsEmpty() const;

  // ---- paragraphs -------------------------------------------------------
  size_t ParCount() const { return pars_.size(); }
  const TParagraph& Par(size_t i) const { return pars_[i]; }
  // For format changes (fmt, parAttr, cell, character attributes).
  TParagraph& ParMutable(size_t i) { return pars_[i]; }
  const TParagraph& LastPar() const { return pars_.back(); }
  // Appends a paragraph (copy of the format of the last one, empty text)
  // and returns its index.
  size_t AppendParagraph();
  // Inserts an empty paragraph with the given format after paragraph i.
  size_t AddParagraph(size_t after);
  // Inserts a paragraph (format, cell and, when given, text with one
  // attribute) before paragraph `before`; returns its index.
  size_t InsertParagraphAt(size_t before, const TParagraph& format, std::string_view text = {});
  // Removes whole paragraphs with their objects; one empty paragraph stays
  // when everything goes.
  void RemoveParagraphs(size_t first, size_t count);

  // ---- positions ----------------------------------------------------------
  uint32_t CharCount(bool withBreaks = true) const;
  // Null location when pos >= CharCount(true). A position equal to a
  // paragraph's length lies on that paragraph's break.
  TLocation GetLocation(uint32_t pos) const;
  // The position of a location (offset limited to the paragraph's length).
  uint32_t GetPosition(const TLocation& loc) const;
  uint32_t ParStart(size_t par) const;
  // Location of the end of the text (the last paragraph's break).
  TLocation EndLocation() const;

  // ---- text and attributes ---------------------------------------------
  // Inserts text with one attribute: "\r" or "\r\n" starts a new paragraph
  // (taking the current paragraph's format), a lone "\n" is a line feed
  // inside the paragraph. Returns the position after the insertion.
  uint32_t InsertText(uint32_t pos, std::string_view text, const TAttr& attr);
  // Splits the paragraph at pos; the new paragraph takes the format.
  void InsertParagraphBreak(uint32_t pos);
  // Deletes [start, end); a deleted paragraph break joins two paragraphs.
  // Objects referenced only by deleted characters are removed.
  void DeleteRange(uint32_t start, uint32_t end);
  // The attribute of the character at pos (the paragraph mark's at a break).
  TAttr GetAttr(uint32_t pos) const;
  // Sets fields of the attributes of [start, end): the fields selected by
  // `fields` (TAttrField); for atfStyle only the style bits in styleMask.
  void SetAttr(uint32_t start, uint32_t end, const TAttr& value, uint32_t fields,
               uint32_t styleMask = 0xFFFFFFFFu);
  // Plain text of [start, end); paragraph breaks as options.parBreak,
  // pictures, markers and field ends leave nothing.
  std::string GetText(uint32_t start, uint32_t end, const TPlainTextOptions& o = {}) const;
  std::string PlainText(const TPlainTextOptions& o = {}) const;
  // The selected text (GetSelAsStr), with hidden characters.
  std::string GetSelAsStr(const TSelection& sel) const { return GetText(sel.start, sel.End()); }
  void DeleteSelection(const TSelection& sel) { DeleteRange(sel.start, sel.End()); }
  // Every occurrence of the word takes the selected parts of the attribute.
  int ChangeAttrOfWord(std::string_view word, const TAttr& value, uint32_t fields,
                       uint32_t styleMask = 0xFFFFFFFFu);

  // ---- font table ---------------------------------------------------------
  const TFontEntry& Font(int nr) const { return fonts_[static_cast<size_t>(nr) & 0xFF]; }
  std::string FontName(int nr) const { return Font(nr).name; }
  // Number of the font of that name (entries 0..254, exact name), -1 when absent.
  int FindFont(std::string_view name) const;
  // The font's number, adding it at the first free entry 0..254, else
  // overwriting entry 255.
  int GetFontNr(std::string_view name, uint8_t charset = 238, uint8_t family = 0);
  // Translates a font number of another document into this one.
  int TranslateFont(const TRichDocument& src, int nr);
  void SetFont(int nr, const TFontEntry& f) { fonts_[static_cast<size_t>(nr) & 0xFF] = f; }
  int DefaultFont() const { return defaultFont_; }
  void SetDefaultFont(int nr) { defaultFont_ = nr & 0xFF; }

  // ---- colour table -------------------------------------------------------
  size_t ColorCount() const { return colors_.size(); }
  const TColorEntry& ColorEntry(int nr) const;
  // RGB of a colour number (black for auto and numbers out of range).
  uint32_t NrToColor(int nr) const;
  // Number of the RGB colour; -1 when absent and not added. Number 0 (auto)
  // is never returned for an explicit colour.
  int ColorToNr(uint32_t rgb, bool add);
  void SetColorTable(std::vector<TColorEntry> t);
  const std::vector<TColorEntry>& ColorTable() const { return colors_; }
  int TranslateColor(const TRichDocument& src, int nr);

  // ---- styles ---------------------------------------------------------
  const std::map<int, TStyleDef>& Styles() const { return styles_; }
  const TStyleDef* Style(int nr) const;
  void SetStyle(int nr, const TStyleDef& def);
  void RemoveStyle(int nr) { styles_.erase(nr); }
  // The style number of the name (case-insensitive); a new style of that
  // name is added when `add` is set, else -1.
  int GetStyleNrForName(std::string_view name, bool add = true);
  std::string GetStyleNameForNr(int nr) const;
  // Translates a style number of another document into this one by name,
  // taking over the source's definition when the style is new here.
  int TranslateStyle(const TRichDocument& src, int nr);

  // ---- page header and tab stops -------------------------------------------
  TTextHeader& Header() { return header_; }
  const TTextHeader& Header() const { return header_; }
  // Tab stops of a paragraph, in table order.
  std::vector<TTabStop> ParTabs(size_t par) const;
  // Sets or removes a tab stop of a paragraph; false when the table is full.
  bool SetParTab(size_t par, int32_t pos, uint8_t kind, bool remove = false);

  // ---- headers and footers -----------------------------------------------
  const TRichDocument* PageHeader(THeaderFooterKind k) const { return hf_[k].get(); }
  const TRichDocument* PageFooter(THeaderFooterKind k) const { return hf_[4 + k].get(); }
  TRichDocument* PageHeaderMutable(THeaderFooterKind k) { return hf_[k].get(); }
  TRichDocument* PageFooterMutable(THeaderFooterKind k) { return hf_[4 + k].get(); }
  // Sets (a copy of) the text; null or an empty text removes it. The text
  // keeps its own tables; the RTF writer merges them into the document's.
  void SetPageHeader(THeaderFooterKind k, const TRichDocument* text);
  void SetPageFooter(THeaderFooterKind k, const TRichDocument* text);
  bool HasHeadersOrFooters() const;
  // Gives the text a trailing empty paragraph unless it ends with one.
  void EnsureTrailingEmptyParagraph();

  // ---- tables -------------------------------------------------------------
  const std::vector<TTableInfo>& Tables() const { return tables_; }
  // A new table number.
  int32_t NewTable(std::string_view name = {}, int32_t a = 0, int32_t b = 0, int32_t c = 0);
  const TTableInfo* FindTable(int32_t nr) const;
  // Inserts a table of empty cells as new paragraphs before paragraph
  // `beforePar` (ParCount() appends; a trailing empty paragraph is kept
  // after a table at the end). Returns its number.
  int32_t AddTable(size_t beforePar, int cols, int rows, int32_t cellWidth = 0);
  bool InTable(uint32_t pos) const;
  int GetTableColCount(int32_t table, int32_t row = 0) const;
  int GetTableRowCount(int32_t table) const;
  // First paragraph of the cell, or -1.
  int FindCellPar(int32_t table, int32_t row, int32_t col) const;

  // ---- objects ------------------------------------------------------------
  const TRichObject* Object(uint32_t ref) const;
  TRichObject* ObjectMutable(uint32_t ref);
  size_t ObjectCount() const { return objects_.size(); }
  // Stores an object and returns its new reference (never 0 or 1000).
  uint32_t AddObject(TRichObject obj);
  // Inserts a character standing for a new object at pos; returns the reference.
  uint32_t InsertObject(uint32_t pos, TRichObject obj, const TAttr& attr);
  uint32_t InsertPicture(uint32_t pos, TRichObject picture, const TAttr& attr) {
    return InsertObject(pos, std::move(picture), attr);
  }
  // A merge field: the start character, then `text` (usually name + "]"),
  // then the invisible end. Returns the field's reference.
  uint32_t InputField(uint32_t pos, char startChar, std::string_view text,
                      std::string_view name, const TAttr& attr);
  // PAGE, NUMPAGES or a named field.
  uint32_t InsertTextField(uint32_t pos, std::string_view name, const TAttr& attr);
  // The report engine's marker (type character and short text).
  uint32_t InsertMarker(uint32_t pos, char type, std::string_view text, const TAttr& attr);
  // The first marker character at or after pos: its position and reference.
  bool FindNextMarker(uint32_t& pos, uint32_t& ref) const;
  // Asks the callback for the contents of every merge field and puts them
  // between the field's start and end. Returns the number of fields merged.
  int FastMergeText(const TMergeCallback& cb);

  // ---- copying ------------------------------------------------------------
  // A new document holding [start, end) with this document's tables.
  TRichDocument Extract(uint32_t start, uint32_t end) const;
  TRichDocument Extract(const TSelection& sel) const { return Extract(sel.start, sel.End()); }
  // Inserts a whole document at pos, translating fonts, colours, styles,
  // tabs, tables and objects. Returns the position after the inserted text.
  uint32_t InsertDocument(uint32_t pos, const TRichDocument& src);
  // Appends the source range [start, end) at the end of this document, the
  // first source paragraph's format going to this document's last
  // paragraph; state carries the table, join and keep-with-next handling
  // from call to call.
  void AppendRange(const TRichDocument& src, uint32_t start, uint32_t end, TCopyState& state);
  // Gives paragraph `dst` the format of paragraph `srcPar` of src (style by
  // name, colours, fonts, tabs, ParID, cell), the report engine's CopyPar.
  void CopyParFormat(const TRichDocument& src, size_t srcPar, size_t dst, TCopyState* state);
  // Appends the whole source text to the last paragraph, paragraph breaks
  // becoming line feeds.
  void AppendTextIgnoreTables(const TRichDocument& src);

  // ---- whole-document forms -------------------------------------------------
  // See RtfReader.h / RtfWriter.h / PlainText.h for the options.
  static TRichDocument FromRtf(std::string_view rtf, std::string* error = nullptr);
  std::string ToRtf() const;

  bool operator==(const TRichDocument& o) const;

private:
  friend class detail::TRtfParser;
  friend class detail::TRtfEmitter;
  friend class TDocTranslator;

  // Paragraph starts from paragraph fromPar + 1 on are stale.
  void InvalidatePositions(size_t fromPar = 0) {
    if (validUpTo_ > fromPar + 1) validUpTo_ = fromPar + 1;
  }
  void EnsurePositions() const;
  void RemoveObjectsOf(const TParagraph& p, uint32_t from, uint32_t to);
  void NormalizeEnd();
  uint32_t NewObjectRef();

  std::vector<TParagraph> pars_;
  std::array<TFontEntry, kMaxFonts> fonts_;
  int defaultFont_ = 0;
  std::vector<TColorEntry> colors_;
  std::map<int, TStyleDef> styles_;
  TTextHeader header_;
  std::vector<TTableInfo> tables_;
  int32_t nextTable_ = 1;
  std::unordered_map<uint32_t, TRichObject> objects_;
  uint32_t nextObject_ = 1;
  std::array<std::unique_ptr<TRichDocument>, 8> hf_;

  mutable std::vector<uint32_t> parStarts_;   // start of each paragraph, then the total
  mutable size_t validUpTo_ = 0;              // leading entries of parStarts_ that hold
};

// Colour numbers of a new document's colour table.
constexpr int kColorAuto = 0;
constexpr int kColorBlack = 1;
constexpr int kFixedTextColor = 18;   // black, used by the style functions

}  // namespace richedit
