/*
 * Keeps a rich text as paragraphs, each a string with a parallel array of one attribute record per
 * character, and implements editing, merging, copying and comparing on them. A position counts the
 * characters plus one break per paragraph; it is turned into paragraph and offset through a cached
 * table of paragraph starts, so an edit that changes lengths must call InvalidatePositions from
 * the first paragraph it touched. Fonts, colours, styles, tabs, tables and objects are referred to
 * by number in tables of the document, and TDocTranslator renumbers them when content passes to
 * another document. Edits that may leave a table cell last end with NormalizeEnd, which puts a
 * plain paragraph after it.
 */
#include "platform/richedit/RichDocument.h"

#include <algorithm>
#include <cctype>

namespace richedit {

namespace {

// A new document's colour table: automatic, the 16 standard colours,
// light yellow (background of hidden and automatic text) and black at the
// fixed number 18.
std::vector<TColorEntry> DefaultColors() {
  static const uint32_t rgb[] = {
      0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFFFF,
      0x000080, 0x008080, 0x008000, 0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0,
      0xFFFFE0, 0x000000};
  std::vector<TColorEntry> t;
  // The automatic entry takes number 0, which moves rgb[i] to number i + 1: the first black is 1
  // and the last one 18. ColorToNr searches upwards from 1 and so answers 1 for black.
  t.push_back(TColorEntry{0, true});
  for (uint32_t c : rgb) t.push_back(TColorEntry{c, false});
  return t;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    // Case is ignored for ASCII letters alone. Bytes from 0x80 up must be identical, so the result
    // does not depend on the locale's idea of accented letters.
    if (x < 0x80 && y < 0x80 && std::tolower(x) == std::tolower(y)) continue;
    return false;
  }
  return true;
}

// Strips what ties a record to an object. Attributes passed on to other text must go through this:
// two characters sharing one reference would both lose the object when either is deleted.
TAttr PlainCharAttr(TAttr a) {
  a.object = 0;
  a.style &= ~(afsIsObject | afsIsFootnote);
  return a;
}

}  // namespace

// ---------------------------------------------------------------------------
// TParagraph
// ---------------------------------------------------------------------------

void TParagraph::SetCharAttr(uint32_t offset, const TAttr& a) {
  if (offset >= attrs_.size()) return;
  TAttr& t = attrs_[offset];
  // The character keeps its own object reference and flags, because they link it to its entry in
  // the object table; the new record supplies formatting only.
  uint32_t keep = t.style & (afsIsObject | afsIsFootnote);
  uint32_t obj = t.object;
  t = a;
  t.style = (a.style & ~(afsIsObject | afsIsFootnote)) | keep;
  t.object = obj;
}

// Groups neighbouring characters with equal records. The records A A B give the runs (0, 2, A) and
// (2, 1, B); an empty paragraph gives none.
std::vector<TAttrRun> TParagraph::Runs() const {
  std::vector<TAttrRun> runs;
  uint32_t n = Length();
  uint32_t i = 0;
  while (i < n) {
    uint32_t j = i + 1;
    while (j < n && attrs_[j] == attrs_[i]) ++j;
    runs.push_back(TAttrRun{i, j - i, attrs_[i]});
    i = j;
  }
  return runs;
}

// ---------------------------------------------------------------------------
// Translation of one document's tables into another's
// ---------------------------------------------------------------------------

class TDocTranslator {
public:
  // Each number is translated once and remembered, so one translator must serve a whole copy for
  // repeated references to stay the same reference. In fonts_, -1 means not translated yet. Both
  // documents are held by reference and must outlive the translator.
  TDocTranslator(TRichDocument& dst, const TRichDocument& src) : dst_(dst), src_(src) {
    fonts_.fill(-1);
  }

  int Font(int nr) {
    // The mask keeps the index within the 256 entries of fonts_.
    nr &= 0xFF;
    if (fonts_[nr] < 0) fonts_[nr] = static_cast<int16_t>(dst_.TranslateFont(src_, nr));
    return fonts_[nr];
  }
  uint16_t Color(uint16_t nr) {
    // Number 0 is the automatic colour in either document and needs no entry.
    if (nr == 0) return 0;
    auto it = colors_.find(nr);
    if (it != colors_.end()) return it->second;
    int t = dst_.TranslateColor(src_, nr);
    uint16_t r = static_cast<uint16_t>(t < 0 ? 0 : t);
    colors_.emplace(nr, r);
    return r;
  }
  uint32_t Object(uint32_t ref) {
    if (ref == 0) return 0;
    auto it = objects_.find(ref);
    if (it != objects_.end()) return it->second;
    // The object is copied into the target when first met. A reference without an object in the
    // source becomes 0, and that answer is remembered too.
    const TRichObject* o = src_.Object(ref);
    uint32_t r = o ? dst_.AddObject(*o) : 0;
    objects_.emplace(ref, r);
    return r;
  }
  int32_t Table(int32_t nr) {
    auto it = tables_.find(nr);
    if (it != tables_.end()) return it->second;
    const TTableInfo* t = src_.FindTable(nr);
    // Remembering the new number keeps the cells of one source table together; otherwise each cell
    // would open a table of its own. A number the source has no entry for still gets a new table,
    // without name or settings.
    int32_t r = t ? dst_.NewTable(t->name, t->setting1, t->setting2, t->setting3) : dst_.NewTable();
    tables_.emplace(nr, r);
    return r;
  }
  int Style(int nr) {
    auto it = styles_.find(nr);
    if (it != styles_.end()) return it->second;
    int r = dst_.TranslateStyle(src_, nr);
    styles_.emplace(nr, r);
    return r;
  }

  TAttr Attr(const TAttr& a) {
    // Neighbouring characters often carry equal records, so the last translation is kept and
    // reused without going through the maps.
    if (haveLast_ && a == lastIn_) return lastOut_;
    TAttr r = a;
    r.font = static_cast<uint16_t>(Font(a.font));
    r.color = Color(a.color);
    r.bgColor = Color(a.bgColor);
    if (a.object) {
      r.object = Object(a.object);
      // The object could not be brought over, so the character must not keep the flags that
      // announce one.
      if (!r.object) r.style &= ~(afsIsObject | afsIsFootnote);
    }
    lastIn_ = a;
    lastOut_ = r;
    haveLast_ = true;
    return r;
  }

  // The record is stripped before it is translated, since Attr would otherwise copy an object into
  // the target that no character refers to.
  TAttr ParAttr(const TAttr& a) { return PlainCharAttr(Attr(PlainCharAttr(a))); }

  TParFormat Format(const TParFormat& f) {
    TParFormat r = f;
    r.style = static_cast<uint16_t>(Style(f.style));
    r.color = Color(f.color);
    r.shading.color = Color(f.shading.color);
    for (auto& c : r.border.colors) c = Color(c);
    // Tabs are bits that index the tab table of the document's header, so they cannot be copied as
    // they are. Each stop is registered in the target by position and kind, and may get another
    // bit there.
    r.tabs.reset();
    if (f.tabs.any()) {
      for (int i = 0; i < src_.header_.tabCount; ++i) {
        if (!f.tabs.test(i)) continue;
        const TTabStop& t = src_.header_.tabs[i];
        int k = dst_.header_.AddTab(t.pos, t.kind);
        if (k >= 0) r.tabs.set(k);   // a full table drops the tab
      }
    }
    return r;
  }

  // Translates the colours and leaves the table number as it was; the callers set that themselves.
  TCellInfo Cell(const TCellInfo& c) {
    TCellInfo r = c;
    r.def.bgColor = Color(c.def.bgColor);
    for (auto& x : r.def.border.colors) x = Color(x);
    return r;
  }

private:
  TRichDocument& dst_;
  const TRichDocument& src_;
  std::array<int16_t, 256> fonts_;
  std::unordered_map<uint16_t, uint16_t> colors_;
  std::unordered_map<uint32_t, uint32_t> objects_;
  std::unordered_map<int32_t, int32_t> tables_;
  std::unordered_map<int, int> styles_;
  TAttr lastIn_, lastOut_;
  bool haveLast_ = false;
};

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

TRichDocument::TRichDocument() {
  Reset();
}

TRichDocument::TRichDocument(const TRichDocument& o)
    : pars_(o.pars_),
      fonts_(o.fonts_),
      defaultFont_(o.defaultFont_),
      colors_(o.colors_),
      styles_(o.styles_),
      header_(o.header_),
      tables_(o.tables_),
      nextTable_(o.nextTable_),
      objects_(o.objects_),
      nextObject_(o.nextObject_) {
  // Headers and footers are owned through pointers and are copied deeply. The position cache is
  // not copied; the new document counts its own on first use.
  for (size_t i = 0; i < hf_.size(); ++i)
    if (o.hf_[i]) hf_[i] = std::make_unique<TRichDocument>(*o.hf_[i]);
}

TRichDocument& TRichDocument::operator=(const TRichDocument& o) {
  if (this != &o) {
    // The copy is complete before anything here changes, so a failed copy leaves this document as
    // it was. It also allows assigning from one of this document's own headers, which the move
    // destroys.
    TRichDocument t(o);
    *this = std::move(t);
  }
  return *this;
}

TRichDocument::TRichDocument(TRichDocument&&) noexcept = default;
TRichDocument& TRichDocument::operator=(TRichDocument&&) noexcept = default;
TRichDocument::~TRichDocument() = default;

void TRichDocument::Clear() {
  TParFormat fmt;
  TAttr attr;
  // The first paragraph's format and attributes are saved before the text goes, so typing
  // continues in the same look. Fonts, colours, styles and page settings stay as well, unlike in
  // Reset.
  if (!pars_.empty()) {
    fmt = pars_.front().fmt;
    // The new paragraph gets default cell data, so it must not claim to be in a table.
    fmt.props &= ~paprIsTable;
    attr = PlainCharAttr(pars_.front().parAttr);
  }
  pars_.clear();
  pars_.emplace_back();
  pars_.back().fmt = fmt;
  pars_.back().parAttr = attr;
  objects_.clear();
  // Numbering may start again because no character is left that could refer to an old object.
  nextObject_ = 1;
  tables_.clear();
  nextTable_ = 1;
  for (auto& h : hf_) h.reset();
  InvalidatePositions();
}

void TRichDocument::Reset() {
  pars_.clear();
  // The document has at least one paragraph at all times; other methods call back() and subtract 1
  // from the count without testing.
  pars_.emplace_back();
  for (auto& f : fonts_) f = TFontEntry{};
  fonts_[0] = TFontEntry{"Arial", 238, 2};
  defaultFont_ = 0;
  colors_ = DefaultColors();
  styles_.clear();
  header_ = TTextHeader{};
  tables_.clear();
  nextTable_ = 1;
  objects_.clear();
  nextObject_ = 1;
  for (auto& h : hf_) h.reset();
  InvalidatePositions();
}

bool TRichDocument::IsEmpty() const {
  // Formatting does not count: one blank paragraph in any style is empty. SetPageHeader and
  // SetPageFooter use this to drop blank texts.
  return pars_.size() == 1 && pars_[0].text_.empty() && !HasHeadersOrFooters();
}

size_t TRichDocument::AppendParagraph() {
  TParagraph p;
  // The new paragraph continues the last one, including its table cell. NormalizeEnd is not
  // called, so after a table cell the document ends in a cell until the caller changes that.
  p.fmt = pars_.back().fmt;
  p.parAttr = PlainCharAttr(pars_.back().parAttr);
  p.cell = pars_.back().cell;
  pars_.push_back(std::move(p));
  InvalidatePositions(pars_.size() - 1);
  return pars_.size() - 1;
}

size_t TRichDocument::AddParagraph(size_t after) {
  // An index past the end means after the last paragraph.
  if (after >= pars_.size()) after = pars_.size() - 1;
  // The new paragraph is filled completely before the insert, which may move the elements of pars_
  // and make references to them invalid.
  TParagraph p;
  p.fmt = pars_[after].fmt;
  p.fmt.Set(paprMustReformat, true);
  p.parAttr = PlainCharAttr(pars_[after].parAttr);
  p.cell = pars_[after].cell;
  pars_.insert(pars_.begin() + static_cast<std::ptrdiff_t>(after + 1), std::move(p));
  InvalidatePositions(after + 1);
  return after + 1;
}

size_t TRichDocument::InsertParagraphAt(size_t before, const TParagraph& format, std::string_view text) {
  if (before > pars_.size()) before = pars_.size();
  // format may be a paragraph of this same document, so its parts are copied before the insert
  // shifts them.
  TParagraph p;
  p.fmt = format.fmt;
  p.fmt.Set(paprMustReformat, true);
  p.parAttr = PlainCharAttr(format.parAttr);
  p.cell = format.cell;
  p.text_.assign(text.begin(), text.end());
  // A carriage return stands for a paragraph break in InsertText, but here the text must stay one
  // paragraph. Replacing it by a space keeps the length.
  for (char& c : p.text_)
    if (c == '\r') c = ' ';
  p.attrs_.assign(p.text_.size(), p.parAttr);
  pars_.insert(pars_.begin() + static_cast<std::ptrdiff_t>(before), std::move(p));
  InvalidatePositions(before);
  NormalizeEnd();
  // NormalizeEnd can only add at the end, so the index still names the new paragraph.
  return before;
}

void TRichDocument::RemoveParagraphs(size_t first, size_t count) {
  if (first >= pars_.size() || count == 0) return;
  // Limits count by subtraction, as first + count could overflow for a very large count.
  count = std::min(count, pars_.size() - first);
  // The objects are found through the attributes, so they go before the paragraphs do.
  for (size_t i = first; i < first + count; ++i) RemoveObjectsOf(pars_[i], 0, pars_[i].Length());
  pars_.erase(pars_.begin() + static_cast<std::ptrdiff_t>(first),
              pars_.begin() + static_cast<std::ptrdiff_t>(first + count));
  InvalidatePositions(first == 0 ? 0 : first - 1);
  if (pars_.empty()) pars_.emplace_back();
  NormalizeEnd();
}

// ---------------------------------------------------------------------------
// Positions
// ---------------------------------------------------------------------------

void TRichDocument::EnsurePositions() const {
  const size_t n = pars_.size();
  if (validUpTo_ == n + 1 && parStarts_.size() == n + 1) return;
  // Entries before validUpTo_ are still right: only the rest is recounted,
  // so appending at the end stays cheap.
  size_t k = std::min(validUpTo_, std::min(parStarts_.size(), n + 1));
  // The table has one entry more than there are paragraphs: the start of each and, last, the total
  // with breaks. The paragraphs "ab" and "c" give 0, 3, 5.
  parStarts_.resize(n + 1);
  if (k == 0) {
    parStarts_[0] = 0;
    k = 1;
  }
  for (size_t i = k; i <= n; ++i)
    parStarts_[i] = parStarts_[i - 1] + static_cast<uint32_t>(pars_[i - 1].text_.size()) + 1;
  validUpTo_ = n + 1;
}

uint32_t TRichDocument::CharCount(bool withBreaks) const {
  EnsurePositions();
  uint32_t total = parStarts_.back();
  // One break per paragraph is taken off: for "ab" and "c" the count is 5 with breaks and 3
  // without.
  return withBreaks ? total : total - static_cast<uint32_t>(pars_.size());
}

TLocation TRichDocument::GetLocation(uint32_t pos) const {
  EnsurePositions();
  if (pos >= parStarts_.back()) return TLocation{};
  // Finds the first start beyond pos; the paragraph before it holds pos. With the starts 0, 3, 5,
  // position 2 gives paragraph 0, offset 2, which is the break after "ab". Position 5 is past the
  // end and gives the null location.
  auto it = std::upper_bound(parStarts_.begin(), parStarts_.end(), pos);
  int par = static_cast<int>(it - parStarts_.begin()) - 1;
  return TLocation{par, static_cast<int>(pos - parStarts_[static_cast<size_t>(par)])};
}

uint32_t TRichDocument::GetPosition(const TLocation& loc) const {
  // Out-of-range input is clamped, not refused: a negative paragraph gives 0, one past the end
  // means the last, and an offset beyond the text lands on the paragraph's break.
  if (loc.par < 0) return 0;
  size_t p = std::min(static_cast<size_t>(loc.par), pars_.size() - 1);
  EnsurePositions();
  uint32_t off = static_cast<uint32_t>(std::max(0, loc.offset));
  off = std::min(off, pars_[p].Length());
  return parStarts_[p] + off;
}

uint32_t TRichDocument::ParStart(size_t par) const {
  EnsurePositions();
  // An index equal to the paragraph count gives the total, so ParStart(p + 1) is valid for the
  // last paragraph too.
  return parStarts_[std::min(par, pars_.size())];
}

TLocation TRichDocument::EndLocation() const {
  // This is the place of the final break, at position CharCount(true) - 1.
  return TLocation{static_cast<int>(pars_.size()) - 1, static_cast<int>(pars_.back().Length())};
}

// ---------------------------------------------------------------------------
// Text and attributes
// ---------------------------------------------------------------------------

uint32_t TRichDocument::InsertText(uint32_t pos, std::string_view text, const TAttr& attrIn) {
  TAttr attr = PlainCharAttr(attrIn);
  uint32_t total = CharCount(true);
  // The final break stays last, so text for the end of the document goes in front of it.
  if (pos >= total) pos = total - 1;
  TLocation loc = GetLocation(pos);
  size_t p = static_cast<size_t>(loc.par);
  const size_t firstPar = p;
  size_t off = static_cast<size_t>(loc.offset);
  size_t i = 0;
  // Each round inserts one piece up to a carriage return and then splits the paragraph. Inserting
  // "a\rb" at position 1 of "XY" gives "Xa" and "bY" and returns 4, just behind the b.
  while (i <= text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != '\r') ++j;
    // Taken anew in each round, because the insert into pars_ below may move the paragraphs.
    TParagraph& par = pars_[p];
    size_t n = j - i;
    if (n) {
      par.text_.insert(off, text.data() + i, n);
      par.attrs_.insert(par.attrs_.begin() + static_cast<std::ptrdiff_t>(off), n, attr);
      off += n;
    }
    if (j >= text.size()) break;
    // Paragraph break.
    TParagraph np;
    np.fmt = par.fmt;
    // The old break now ends the second half, so its attributes move there; the break just
    // inserted takes those of the inserted text.
    np.parAttr = par.parAttr;
    np.cell = par.cell;
    np.text_.assign(par.text_, off, std::string::npos);
    np.attrs_.assign(par.attrs_.begin() + static_cast<std::ptrdiff_t>(off), par.attrs_.end());
    par.text_.resize(off);
    par.attrs_.resize(off);
    par.parAttr = attr;
    pars_.insert(pars_.begin() + static_cast<std::ptrdiff_t>(p + 1), std::move(np));
    ++p;
    off = 0;
    i = j + 1;
    // "\r\n" is one break. A line feed without a carriage return before it stays in the text as a
    // character.
    if (i < text.size() && text[i] == '\n') ++i;
  }
  // This must come before ParStart, which would otherwise count with the old starts.
  InvalidatePositions(firstPar);
  return ParStart(p) + static_cast<uint32_t>(off);
}

void TRichDocument::InsertParagraphBreak(uint32_t pos) {
  uint32_t total = CharCount(true);
  if (pos >= total) pos = total - 1;
  TLocation loc = GetLocation(pos);
  TParagraph& par = pars_[static_cast<size_t>(loc.par)];
  size_t off = static_cast<size_t>(loc.offset);
  // Splits as InsertText does for a carriage return, except that both halves keep the attributes
  // of the old break. At offset 0 the first half is left empty.
  TParagraph np;
  np.fmt = par.fmt;
  np.parAttr = par.parAttr;
  np.cell = par.cell;
  np.text_.assign(par.text_, off, std::string::npos);
  np.attrs_.assign(par.attrs_.begin() + static_cast<std::ptrdiff_t>(off), par.attrs_.end());
  par.text_.resize(off);
  par.attrs_.resize(off);
  pars_.insert(pars_.begin() + loc.par + 1, std::move(np));
  InvalidatePositions(static_cast<size_t>(loc.par));
}

void TRichDocument::RemoveObjectsOf(const TParagraph& p, uint32_t from, uint32_t to) {
  // Erases table entries only; the caller has to remove the characters afterwards. The end is
  // exclusive and may lie beyond the text.
  for (uint32_t i = from; i < to && i < p.attrs_.size(); ++i)
    if (p.attrs_[i].object) objects_.erase(p.attrs_[i].object);
}

void TRichDocument::DeleteRange(uint32_t start, uint32_t end) {
  uint32_t total = CharCount(true);
  if (end > total - 1) end = total - 1;   // the last paragraph break stays
  if (start >= end) return;
  // end is exclusive and, after the limit above, at most the final break, so both locations exist.
  // Deleting from 2 to 3 in "ab", "c" removes just the break: a is (0, 2), b is (1, 0) and "abc"
  // remains.
  TLocation a = GetLocation(start), b = GetLocation(end);
  size_t pa = static_cast<size_t>(a.par), pb = static_cast<size_t>(b.par);
  uint32_t oa = static_cast<uint32_t>(a.offset), ob = static_cast<uint32_t>(b.offset);
  if (pa == pb) {
    TParagraph& p = pars_[pa];
    RemoveObjectsOf(p, oa, ob);
    p.text_.erase(oa, ob - oa);
    p.attrs_.erase(p.attrs_.begin() + oa, p.attrs_.begin() + ob);
  } else {
    TParagraph& first = pars_[pa];
    RemoveObjectsOf(first, oa, first.Length());
    for (size_t k = pa + 1; k < pb; ++k) RemoveObjectsOf(pars_[k], 0, pars_[k].Length());
    TParagraph& last = pars_[pb];
    RemoveObjectsOf(last, 0, ob);
    // The first paragraph keeps what precedes the cut and takes over what follows it in the last
    // one. The last can therefore be erased together with those between.
    first.text_.resize(oa);
    first.attrs_.resize(oa);
    first.text_.append(last.text_, ob, std::string::npos);
    first.attrs_.insert(first.attrs_.end(), last.attrs_.begin() + ob, last.attrs_.end());
    if (oa == 0 && first.text_.size() == last.text_.size() - ob) {
      // The whole first paragraph went: the remaining one keeps its format.
      first.fmt = last.fmt;
      first.cell = last.cell;
      first.parAttr = last.parAttr;
    }
    pars_.erase(pars_.begin() + static_cast<std::ptrdiff_t>(pa + 1),
                pars_.begin() + static_cast<std::ptrdiff_t>(pb + 1));
  }
  InvalidatePositions(pa);
  NormalizeEnd();
}

TAttr TRichDocument::GetAttr(uint32_t pos) const {
  TLocation l = GetLocation(pos);
  // A position past the end gives the attributes of the final break.
  if (l.IsNull()) return pars_.back().parAttr;
  return pars_[static_cast<size_t>(l.par)].AttrAt(static_cast<uint32_t>(l.offset));
}

namespace {
inline void ApplyAttr(TAttr& t, const TAttr& v, uint32_t fields, uint32_t mask) {
  if (fields & atfStyle) {
    // Formatting must not turn a character into an object or back, so these two bits are taken out
    // of the mask. For the rest, the bits in the mask come from v: style 0110 with value 0001 and
    // mask 0011 becomes 0101.
    mask &= ~(afsIsObject | afsIsFootnote);
    t.style = (t.style & ~mask) | (v.style & mask);
  }
  if (fields & atfFont) t.font = v.font;
  if (fields & atfColor) t.color = v.color;
  if (fields & atfBgColor) t.bgColor = v.bgColor;
  if (fields & atfSize) t.size = v.size;
}
}  // namespace

void TRichDocument::SetAttr(uint32_t start, uint32_t end, const TAttr& value, uint32_t fields,
                            uint32_t styleMask) {
  uint32_t total = CharCount(true);
  if (end > total) end = total;
  if (start >= end) return;
  TLocation a = GetLocation(start);
  size_t p = static_cast<size_t>(a.par);
  uint32_t off = static_cast<uint32_t>(a.offset);
  uint32_t remaining = end - start;
  while (remaining > 0 && p < pars_.size()) {
    TParagraph& par = pars_[p];
    // n is 0 when the range starts at a break. From 1 to 4 in "ab", "c", the walk changes b, the
    // first break and c. Lengths stay the same, so the positions need no invalidating.
    uint32_t n = std::min(par.Length() - off, remaining);
    for (uint32_t i = 0; i < n; ++i) ApplyAttr(par.attrs_[off + i], value, fields, styleMask);
    remaining -= n;
    if (remaining == 0) break;
    ApplyAttr(par.parAttr, value, fields, styleMask);  // the break's own record
    --remaining;
    ++p;
    off = 0;
  }
}

std::string TRichDocument::GetText(uint32_t start, uint32_t end, const TPlainTextOptions& o) const {
  std::string out;
  uint32_t total = CharCount(true);
  if (end > total) end = total;
  if (start >= end) return out;
  TLocation a = GetLocation(start);
  size_t p = static_cast<size_t>(a.par);
  uint32_t off = static_cast<uint32_t>(a.offset);
  uint32_t remaining = end - start;
  out.reserve(remaining);
  while (remaining > 0 && p < pars_.size()) {
    const TParagraph& par = pars_[p];
    uint32_t n = std::min(par.Length() - off, remaining);
    const char* t = par.text_.data();
    const TAttr* at = par.attrs_.data();
    for (uint32_t i = off; i < off + n; ++i) {
      const TAttr& ca = at[i];
      if (!o.includeHidden && (ca.style & afsHidden)) continue;
      if (ca.object) {
        const TRichObject* obj = Object(ca.object);
        if (obj) {
          // A text field's placeholder character is not written; its value is, when asked for. The
          // start of a merge field does write its visible character, while its end and other
          // objects write nothing. A reference without an object falls through as plain text.
          if (obj->kind == TObjectKind::TextField) {
            if (o.expandFields) out += FieldText(obj->name, TFieldContext{});
            continue;
          }
          if (obj->kind != TObjectKind::MergeFieldStart) continue;
        }
      }
      out.push_back(t[i]);
    }
    remaining -= n;
    if (remaining == 0) break;
    --remaining;
    // The document's final break writes nothing: "ab" and "c" with the break "\n" give "ab\nc".
    if (p + 1 < pars_.size()) out += o.parBreak;
    ++p;
    off = 0;
  }
  return out;
}

std::string TRichDocument::PlainText(const TPlainTextOptions& o) const {
  return GetText(0, CharCount(true), o);
}

int TRichDocument::ChangeAttrOfWord(std::string_view word, const TAttr& value, uint32_t fields,
                                    uint32_t styleMask) {
  // An empty word would match at the same place again and again without advancing.
  if (word.empty()) return 0;
  int count = 0;
  for (auto& par : pars_) {
    size_t at = 0;
    // The search is case-sensitive, stays within one paragraph and also finds the word inside
    // longer ones. Matches do not overlap: "aa" occurs once in "aaa".
    while ((at = par.text_.find(word, at)) != std::string::npos) {
      for (size_t i = at; i < at + word.size(); ++i)
        ApplyAttr(par.attrs_[i], value, fields, styleMask);
      at += word.size();
      ++count;
    }
  }
  return count;
}

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

int TRichDocument::FindFont(std::string_view name) const {
  // Unused slots have empty names, so an empty name would otherwise match one of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kMaxFonts - 1; ++i)
    if (fonts_[i].name == name) return i;
  return -1;
}

int TRichDocument::GetFontNr(std::string_view name, uint8_t charset, uint8_t family) {
  int i = FindFont(name);
  // A font already present is taken by name alone; its character set and family stay as they are.
  if (i >= 0) return i;
  if (name.empty()) return defaultFont_;
  // Takes the first unused slot. With all the searched slots in use, i ends at the last one, which
  // the fonts that do not fit share.
  for (i = 0; i < kMaxFonts - 1; ++i)
    if (fonts_[i].name.empty()) break;
  fonts_[i] = TFontEntry{std::string(name), charset, family};
  return i;
}

int TRichDocument::TranslateFont(const TRichDocument& src, int nr) {
  const TFontEntry& f = src.Font(nr);
  // An unnamed source slot says nothing about a font, so the default font stands in.
  if (f.name.empty()) return defaultFont_;
  return GetFontNr(f.name, f.charset, f.family);
}

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

const TColorEntry& TRichDocument::ColorEntry(int nr) const {
  // A static entry, because the method returns a reference. Numbers outside the table read as
  // automatic.
  static const TColorEntry autoEntry{0, true};
  if (nr < 0 || static_cast<size_t>(nr) >= colors_.size()) return autoEntry;
  return colors_[static_cast<size_t>(nr)];
}

uint32_t TRichDocument::NrToColor(int nr) const {
  const TColorEntry& e = ColorEntry(nr);
  // Automatic reads as 0, the same value as black; a caller who must tell them apart needs
  // ColorEntry.
  return e.automatic ? 0 : e.rgb;
}

int TRichDocument::ColorToNr(uint32_t rgb, bool add) {
  rgb &= 0xFFFFFF;
  // Entry 0 is the automatic colour and is passed over.
  for (size_t i = 1; i < colors_.size(); ++i)
    if (!colors_[i].automatic && colors_[i].rgb == rgb) return static_cast<int>(i);
  // Colour numbers are kept in 16 bits, which bounds the table. With the table full, or without
  // add, an unknown colour gives -1.
  if (!add || colors_.size() >= 0xFFFF) return -1;
  if (colors_.empty()) colors_.push_back(TColorEntry{0, true});
  colors_.push_back(TColorEntry{rgb, false});
  return static_cast<int>(colors_.size() - 1);
}

void TRichDocument::SetColorTable(std::vector<TColorEntry> t) {
  if (t.size() > 0xFFFF) t.resize(0xFFFF);
  // Attributes in the text keep their numbers and take on whatever colours the new table gives
  // them.
  colors_ = std::move(t);
}

int TRichDocument::TranslateColor(const TRichDocument& src, int nr) {
  if (nr <= 0) return 0;
  // The same-number test below also keeps duplicates apart: between two new documents 18 stays 18,
  // where ColorToNr would answer 1, the first black.
  const TColorEntry& e = src.ColorEntry(nr);
  if (e.automatic) return 0;
  // The same number is kept when it already means the same colour.
  if (static_cast<size_t>(nr) < colors_.size() && colors_[static_cast<size_t>(nr)] == e) return nr;
  int r = ColorToNr(e.rgb, true);
  return r < 0 ? 0 : r;
}

// ---------------------------------------------------------------------------
// Styles
// ---------------------------------------------------------------------------

const TStyleDef* TRichDocument::Style(int nr) const {
  auto it = styles_.find(nr);
  return it == styles_.end() ? nullptr : &it->second;
}

void TRichDocument::SetStyle(int nr, const TStyleDef& def) {
  if (nr < 0 || nr > 0xFFFF) return;
  TStyleDef& d = styles_[nr];
  d = def;
  // The style's paragraph format must name the style itself, whatever number def carried.
  d.par.style = static_cast<uint16_t>(nr);
}

int TRichDocument::GetStyleNrForName(std::string_view name, bool add) {
  for (const auto& [nr, s] : styles_)
    if (EqualNoCase(s.name, name)) return nr;
  if (!add || name.empty()) return -1;
  // Takes the lowest free number: with 0, 1 and 3 in use, the new style becomes 2.
  int nr = 0;
  while (styles_.count(nr)) ++nr;
  TStyleDef d;
  d.name = std::string(name);
  d.attr.font = static_cast<uint16_t>(defaultFont_);
  d.par.style = static_cast<uint16_t>(nr);
  styles_[nr] = d;
  return nr;
}

std::string TRichDocument::GetStyleNameForNr(int nr) const {
  const TStyleDef* s = Style(nr);
  return s ? s->name : std::string();
}

int TRichDocument::TranslateStyle(const TRichDocument& src, int nr) {
  const TStyleDef* s = src.Style(nr);
  // A number undefined in the source is kept while it is undefined here too. If it names a style
  // here, 0 is returned, so the text does not pick up an unrelated style.
  if (!s) return Style(nr) ? 0 : nr;
  // A style of the same name here wins, and the source's definition is not looked at. Copied text
  // then takes on this document's look for that style.
  int mine = GetStyleNrForName(s->name, false);
  if (mine >= 0) return mine;
  int newNr = 0;
  while (styles_.count(newNr)) ++newNr;
  if (newNr > 0xFFFF) return 0;
  {
    TStyleDef placeholder;
    placeholder.name = s->name;
    styles_[newNr] = placeholder;   // reserves the number against recursion
  }
  TDocTranslator tr(*this, src);
  TStyleDef d = *s;
  d.attr = tr.ParAttr(s->attr);
  TParFormat f = s->par;
  f.style = 0;
  d.par = tr.Format(f);
  // Set after Format, which has put its own translation of the cleared number there.
  d.par.style = static_cast<uint16_t>(newNr);
  // Links to a style present here by name and copies no further ones. A base or following style
  // that has not come over yet becomes kNoStyle, and a style that refers to itself gets its new
  // number.
  auto byName = [&](int n) {
    if (n == nr) return newNr;
    const TStyleDef* o = src.Style(n);
    if (!o) return n == kNoStyle ? kNoStyle : -1;
    int m = GetStyleNrForName(o->name, false);
    return m >= 0 ? m : kNoStyle;
  };
  d.basedOn = s->basedOn == kNoStyle ? kNoStyle : byName(s->basedOn);
  d.next = s->next < 0 ? -1 : byName(s->next);
  styles_[newNr] = d;
  return newNr;
}

// ---------------------------------------------------------------------------
// Tabs
// ---------------------------------------------------------------------------

std::vector<TTabStop> TRichDocument::ParTabs(size_t par) const {
  std::vector<TTabStop> r;
  if (par >= pars_.size()) return r;
  const TTabSet& s = pars_[par].fmt.tabs;
  for (int i = 0; i < header_.tabCount; ++i)
    if (s.test(static_cast<size_t>(i))) r.push_back(header_.tabs[static_cast<size_t>(i)]);
  // The bits follow the header's tab table, which need not be ordered by position.
  std::sort(r.begin(), r.end(), [](const TTabStop& a, const TTabStop& b) { return a.pos < b.pos; });
  return r;
}

bool TRichDocument::SetParTab(size_t par, int32_t pos, uint8_t kind, bool remove) {
  if (par >= pars_.size()) return false;
  TTabSet& s = pars_[par].fmt.tabs;
  if (remove) {
    // Clears the paragraph's bit but leaves the stop in the header's table, where other paragraphs
    // may use it. Removing a stop that is not set still returns true.
    for (int i = 0; i < header_.tabCount; ++i)
      if (s.test(static_cast<size_t>(i)) && header_.tabs[static_cast<size_t>(i)].pos == pos)
        s.reset(static_cast<size_t>(i));
    return true;
  }
  int k = header_.AddTab(pos, kind);
  // A negative index means the stop could not be registered; the paragraph is unchanged.
  if (k < 0) return false;
  s.set(static_cast<size_t>(k));
  return true;
}

// ---------------------------------------------------------------------------
// Headers and footers
// ---------------------------------------------------------------------------

void TRichDocument::SetPageHeader(THeaderFooterKind k, const TRichDocument* text) {
  if (!text || text->IsEmpty()) {
    hf_[k].reset();
    return;
  }
  // The copy is made before the old header is released, so text may be that very header. Its own
  // headers and footers are dropped, which keeps the nesting to one level.
  auto d = std::make_unique<TRichDocument>(*text);
  for (auto& h : d->hf_) h.reset();
  hf_[k] = std::move(d);
}

void TRichDocument::SetPageFooter(THeaderFooterKind k, const TRichDocument* text) {
  if (!text || text->IsEmpty()) {
    // Headers and footers share one array; the footer of a kind lies four slots after its header.
    hf_[4 + k].reset();
    return;
  }
  auto d = std::make_unique<TRichDocument>(*text);
  for (auto& h : d->hf_) h.reset();
  hf_[4 + k] = std::move(d);
}

bool TRichDocument::HasHeadersOrFooters() const {
  for (const auto& h : hf_)
    if (h) return true;
  return false;
}

void TRichDocument::EnsureTrailingEmptyParagraph() {
  // A document of one paragraph gets a second even if the first is empty, so the trailing
  // paragraph is distinct from the text.
  if (pars_.size() == 1 || !pars_.back().IsEmpty() || pars_.back().InTable()) {
    size_t i = AppendParagraph();
    // AppendParagraph copied the table cell of the paragraph before, so flag and cell are both
    // reset.
    pars_[i].fmt.props &= ~paprIsTable;
    pars_[i].cell = TCellInfo{};
  }
}

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

int32_t TRichDocument::NewTable(std::string_view name, int32_t a, int32_t b, int32_t c) {
  // Numbers go up and are not reused before Clear or Reset, so a cell cannot end up in a later
  // table by accident.
  int32_t nr = nextTable_++;
  tables_.push_back(TTableInfo{nr, std::string(name), a, b, c});
  return nr;
}

const TTableInfo* TRichDocument::FindTable(int32_t nr) const {
  for (const auto& t : tables_)
    if (t.number == nr) return &t;
  return nullptr;
}

int32_t TRichDocument::AddTable(size_t beforePar, int cols, int rows, int32_t cellWidth) {
  cols = std::clamp(cols, 1, 63);
  rows = std::clamp(rows, 1, 32767);
  if (beforePar > pars_.size()) beforePar = pars_.size();
  if (cellWidth <= 0) {
    int32_t usable = header_.pageWidth - header_.marginLeft - header_.marginRight;
    // Without a given width, the space between the margins is divided evenly, with 144 as the
    // minimum. A usable width of 9072 and 4 columns give cells of 2268.
    cellWidth = std::max<int32_t>(usable / cols, 144);
  }
  int32_t nr = NewTable();
  // Refers into pars_ and is valid only until the insert below; hence the cells are collected in a
  // separate vector first.
  const TParagraph& model = pars_[std::min(beforePar, pars_.size() - 1)];
  std::vector<TParagraph> add;
  add.reserve(static_cast<size_t>(cols * rows));
  // A cell is one paragraph to begin with, stored row by row from left to right.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      TParagraph p;
      p.fmt = model.fmt;
      p.fmt.Set(paprIsTable, true);
      p.parAttr = PlainCharAttr(model.parAttr);
      p.cell.table = nr;
      p.cell.row = r;
      p.cell.col = c;
      // The right edge is measured from the start of the row: cells of 2268 end at 2268, 4536,
      // 6804 and 9072.
      p.cell.def.rightX = cellWidth * (c + 1);
      add.push_back(std::move(p));
    }
  }
  pars_.insert(pars_.begin() + static_cast<std::ptrdiff_t>(beforePar),
               std::make_move_iterator(add.begin()), std::make_move_iterator(add.end()));
  InvalidatePositions(beforePar);
  NormalizeEnd();
  return nr;
}

bool TRichDocument::InTable(uint32_t pos) const {
  TLocation l = GetLocation(pos);
  return !l.IsNull() && pars_[static_cast<size_t>(l.par)].InTable();
}

int TRichDocument::GetTableColCount(int32_t table, int32_t row) const {
  int n = 0;
  // The highest column plus one, so gaps count: cells in columns 0 and 2 give 3. An unknown table
  // or row gives 0.
  for (const auto& p : pars_)
    if (p.InTable() && p.cell.table == table && p.cell.row == row) n = std::max(n, p.cell.col + 1);
  return n;
}

int TRichDocument::GetTableRowCount(int32_t table) const {
  int n = 0;
  for (const auto& p : pars_)
    if (p.InTable() && p.cell.table == table) n = std::max(n, p.cell.row + 1);
  return n;
}

int TRichDocument::FindCellPar(int32_t table, int32_t row, int32_t col) const {
  // A cell may hold several paragraphs, for instance after InsertDocument into it; the first one
  // is returned.
  for (size_t i = 0; i < pars_.size(); ++i) {
    const auto& p = pars_[i];
    if (p.InTable() && p.cell.table == table && p.cell.row == row && p.cell.col == col)
      return static_cast<int>(i);
  }
  return -1;
}

void TRichDocument::NormalizeEnd() {
  if (pars_.empty()) pars_.emplace_back();
  if (pars_.back().InTable()) {
    // A table at the very end would leave no place for text behind it. The added paragraph takes
    // the last cell's look but default cell data, and it is built before push_back moves what
    // back() refers to.
    TParagraph p;
    p.fmt = pars_.back().fmt;
    p.fmt.props &= ~paprIsTable;
    p.parAttr = PlainCharAttr(pars_.back().parAttr);
    pars_.push_back(std::move(p));
    InvalidatePositions(pars_.size() - 1);
  }
}

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

const TRichObject* TRichDocument::Object(uint32_t ref) const {
  auto it = objects_.find(ref);
  return it == objects_.end() ? nullptr : &it->second;
}

TRichObject* TRichDocument::ObjectMutable(uint32_t ref) {
  auto it = objects_.find(ref);
  return it == objects_.end() ? nullptr : &it->second;
}

uint32_t TRichDocument::NewObjectRef() {
  for (;;) {
    uint32_t r = nextObject_++;
    // After the counter has wrapped around, old references may still be in use, so each candidate
    // is checked. 0 means no object and kPendingObjectRef is reserved, so neither is given out.
    if (nextObject_ == 0) nextObject_ = 1;
    if (r == 0 || r == kPendingObjectRef) continue;
    if (!objects_.count(r)) return r;
  }
}

uint32_t TRichDocument::AddObject(TRichObject obj) {
  uint32_t r = NewObjectRef();
  objects_.emplace(r, std::move(obj));
  return r;
}

uint32_t TRichDocument::InsertObject(uint32_t pos, TRichObject obj, const TAttr& attrIn) {
  // An object occupies one character of text, and its attribute record carries the reference. The
  // start of a merge field uses a visible character, the others the byte 1.
  char ch = '\x01';
  uint32_t flags = afsIsObject;
  if (obj.kind == TObjectKind::Marker) flags = afsIsFootnote;
  bool start = obj.kind == TObjectKind::MergeFieldStart;
  if (start) ch = obj.markerType ? obj.markerType : '[';
  // obj is moved from here, so its kind and marker type have been read above.
  uint32_t ref = AddObject(std::move(obj));
  uint32_t total = CharCount(true);
  if (pos >= total) pos = total - 1;
  TLocation l = GetLocation(pos);
  TParagraph& p = pars_[static_cast<size_t>(l.par)];
  TAttr a = PlainCharAttr(attrIn);
  a.style |= flags;
  a.object = ref;
  p.text_.insert(p.text_.begin() + l.offset, ch);
  // Text and attributes grow together; their equal length is what indexing one by the other
  // depends on.
  p.attrs_.insert(p.attrs_.begin() + l.offset, a);
  InvalidatePositions(static_cast<size_t>(l.par));
  return ref;
}

uint32_t TRichDocument::InputField(uint32_t pos, char startChar, std::string_view text,
                                   std::string_view name, const TAttr& attr) {
  TRichObject s;
  s.kind = TObjectKind::MergeFieldStart;
  s.name = std::string(name);
  s.markerType = startChar;
  uint32_t total = CharCount(true);
  // Clamped here as well, because pos + 1 is used below and InsertObject corrects its own copy
  // only.
  if (pos >= total) pos = total - 1;
  uint32_t ref = InsertObject(pos, std::move(s), attr);
  // With pos 5 and the text "abc", the start is at 5, the text at 6 to 8 and the end goes to 9. A
  // carriage return in the text would put the end in another paragraph, where FastMergeText does
  // not look for it.
  uint32_t after = InsertText(pos + 1, text, attr);
  TRichObject e;
  e.kind = TObjectKind::MergeFieldEnd;
  // The end takes the attribute of the character before it.
  TAttr ea = PlainCharAttr(GetAttr(after - 1));
  // For an empty text the character before is the field's start; its object link has been
  // stripped, so just its formatting carries over.
  InsertObject(after, std::move(e), ea);
  return ref;
}

uint32_t TRichDocument::InsertTextField(uint32_t pos, std::string_view name, const TAttr& attr) {
  TRichObject o;
  o.kind = TObjectKind::TextField;
  o.name = std::string(name);
  return InsertObject(pos, std::move(o), attr);
}

uint32_t TRichDocument::InsertMarker(uint32_t pos, char type, std::string_view text,
                                     const TAttr& attr) {
  TRichObject o;
  o.kind = TObjectKind::Marker;
  o.markerType = type;
  o.name = std::string(text);
  return InsertObject(pos, std::move(o), attr);
}

bool TRichDocument::FindNextMarker(uint32_t& pos, uint32_t& ref) const {
  TLocation l = GetLocation(pos);
  if (l.IsNull()) {
    ref = 0;
    return false;
  }
  for (size_t p = static_cast<size_t>(l.par); p < pars_.size(); ++p) {
    const auto& par = pars_[p];
    // The character at pos itself is included, so a caller going on from a hit has to pass its
    // position plus 1. Paragraphs after the first are searched from their beginning.
    for (uint32_t i = (p == static_cast<size_t>(l.par)) ? static_cast<uint32_t>(l.offset) : 0;
         i < par.Length(); ++i) {
      if (par.attrs_[i].style & afsIsFootnote) {
        ref = par.attrs_[i].object;
        pos = ParStart(p) + i;
        return true;
      }
    }
  }
  ref = 0;
  pos = CharCount(true) - 1;
  return false;
}

int TRichDocument::FastMergeText(const TMergeCallback& cb) {
  if (!cb) return 0;
  int merged = 0;
  // The callback runs in the middle of this walk and must not edit the document, as that could
  // invalidate the paragraph being read.
  for (auto& par : pars_) {
    for (uint32_t i = 0; i < par.Length(); ++i) {
      const TAttr& sa = par.attrs_[i];
      if (!sa.object) continue;
      const TRichObject* so = Object(sa.object);
      if (!so || so->kind != TObjectKind::MergeFieldStart) continue;
      uint32_t j = i + 1;
      // Another start before an end also stops the search: the outer field then counts as
      // unterminated, and the walk goes on to the inner one.
      while (j < par.Length()) {
        const TRichObject* eo = par.attrs_[j].object ? Object(par.attrs_[j].object) : nullptr;
        if (eo && (eo->kind == TObjectKind::MergeFieldEnd || eo->kind == TObjectKind::MergeFieldStart))
          break;
        ++j;
      }
      const TRichObject* eo = j < par.Length() && par.attrs_[j].object ? Object(par.attrs_[j].object) : nullptr;
      if (!eo || eo->kind != TObjectKind::MergeFieldEnd) continue;   // unterminated field
      TMergeContents c;
      c.text.assign(par.text_, i + 1, j - i - 1);
      // The new text takes the look of the first character of the old contents, or of the start
      // character when the field is empty, and is made visible.
      c.attr = PlainCharAttr(j > i + 1 ? par.attrs_[i + 1] : sa);
      c.attr.style &= ~afsHidden;
      std::string name = so->name;
      if (!cb(name, c)) {
        // A refusal leaves the field as it is; the walk goes on behind its end.
        i = j;
        continue;
      }
      std::string t;
      t.reserve(c.text.size());
      // Carriage returns are dropped, so the contents stay within their paragraph.
      for (char ch : c.text)
        if (ch != '\r') t.push_back(ch);
      TAttr ca = PlainCharAttr(c.attr);
      par.text_.replace(i + 1, j - i - 1, t);
      par.attrs_.erase(par.attrs_.begin() + i + 1, par.attrs_.begin() + j);
      par.attrs_.insert(par.attrs_.begin() + i + 1, t.size(), ca);
      // For a start at 0, contents "abc" and an end at 4, the new text "xy" moves the end to 3,
      // which is 0 + 1 + 2. Merged text is thus not searched for fields again.
      i = i + 1 + static_cast<uint32_t>(t.size());   // the end character
      ++merged;
    }
  }
  // Once is enough, since the walk works with paragraphs and offsets and reads no positions.
  InvalidatePositions();
  return merged;
}

// ---------------------------------------------------------------------------
// Copying
// ---------------------------------------------------------------------------

TRichDocument TRichDocument::Extract(uint32_t start, uint32_t end) const {
  TRichDocument d;
  // The tables are taken over whole, so the numbers in the copied text stay valid without a
  // translator. Headers and footers are not taken along.
  d.fonts_ = fonts_;
  d.defaultFont_ = defaultFont_;
  d.colors_ = colors_;
  d.styles_ = styles_;
  d.header_ = header_;
  d.tables_ = tables_;
  d.nextTable_ = nextTable_;
  d.nextObject_ = nextObject_;
  d.pars_.clear();
  uint32_t total = CharCount(true);
  if (end > total) end = total;
  // An empty range still gives one empty paragraph, with the format and attributes of the place
  // asked for.
  if (start >= end) {
    d.pars_.emplace_back();
    TLocation l = GetLocation(std::min(start, total - 1));
    d.pars_.back().fmt = pars_[static_cast<size_t>(l.par)].fmt;
    d.pars_.back().fmt.props &= ~paprIsTable;
    d.pars_.back().parAttr = PlainCharAttr(pars_[static_cast<size_t>(l.par)].AttrAt(static_cast<uint32_t>(l.offset)));
    return d;
  }
  TLocation a = GetLocation(start);
  size_t p = static_cast<size_t>(a.par);
  uint32_t off = static_cast<uint32_t>(a.offset);
  uint32_t remaining = end - start;
  for (;;) {
    const TParagraph& sp = pars_[p];
    TParagraph np;
    np.fmt = sp.fmt;
    np.parAttr = sp.parAttr;
    np.cell = sp.cell;
    uint32_t n = std::min(sp.Length() - off, remaining);
    np.text_.assign(sp.text_, off, n);
    np.attrs_.assign(sp.attrs_.begin() + off, sp.attrs_.begin() + off + n);
    for (const TAttr& at : np.attrs_)
      if (at.object) {
        auto it = objects_.find(at.object);
        // Objects keep their references, and with nextObject_ taken over, later ones are numbered
        // onwards from the source's count.
        if (it != objects_.end()) d.objects_.insert(*it);
      }
    d.pars_.push_back(std::move(np));
    remaining -= n;
    if (remaining == 0) break;
    --remaining;   // the break
    ++p;
    off = 0;
    // For "ab", "c" the range 0 to 5 ends here with two paragraphs, while 0 to 3 goes on to add an
    // empty one after "ab".
    if (p >= pars_.size()) break;
    if (remaining == 0) {
      // The range ends with a break: an empty last paragraph.
      TParagraph last;
      last.fmt = pars_[p].fmt;
      last.parAttr = PlainCharAttr(pars_[p].AttrAt(0));
      last.cell = pars_[p].cell;
      d.pars_.push_back(std::move(last));
      break;
    }
  }
  d.NormalizeEnd();
  d.InvalidatePositions();
  return d;
}

uint32_t TRichDocument::InsertDocument(uint32_t pos, const TRichDocument& srcIn) {
  if (&srcIn == this) {
    // Inserting a document into itself would change the paragraphs while they are being read.
    TRichDocument copy(srcIn);
    return InsertDocument(pos, copy);
  }
  const TRichDocument& src = srcIn;
  TDocTranslator tr(*this, src);
  uint32_t total = CharCount(true);
  if (pos >= total) pos = total - 1;
  TLocation l = GetLocation(pos);
  size_t P = static_cast<size_t>(l.par);
  size_t o = static_cast<size_t>(l.offset);
  const bool targetInTable = pars_[P].InTable();
  const TCellInfo targetCell = pars_[P].cell;

  // Translated copies of the source paragraphs; source rows renumbered from 0.
  std::vector<TParagraph> tp;
  tp.reserve(src.pars_.size());
  std::unordered_map<int32_t, int32_t> firstRow;
  for (const auto& sp : src.pars_) {
    TParagraph np;
    np.fmt = tr.Format(sp.fmt);
    np.parAttr = tr.ParAttr(sp.parAttr);
    np.text_ = sp.text_;
    np.attrs_.resize(sp.attrs_.size());
    for (size_t i = 0; i < sp.attrs_.size(); ++i) np.attrs_[i] = tr.Attr(sp.attrs_[i]);
    if (targetInTable) {
      np.fmt.Set(paprIsTable, true);
      // Inside a table the inserted paragraphs all join the target's cell; tables of the source
      // dissolve into plain paragraphs there.
      np.cell = targetCell;
    } else if (sp.InTable()) {
      np.cell = tr.Cell(sp.cell);
      // emplace keeps the first row met for each source table, so a piece with rows 5 and 6
      // arrives as rows 0 and 1.
      auto fr = firstRow.emplace(sp.cell.table, sp.cell.row).first->second;
      np.cell.row = sp.cell.row - fr;
      np.cell.table = tr.Table(sp.cell.table);
    } else {
      np.cell = TCellInfo{};
    }
    tp.push_back(std::move(np));
  }
  const size_t K = tp.size();
  TParagraph& tgt = pars_[P];
  // A single paragraph goes in as characters only, and the target keeps its own format.
  if (K == 1) {
    tgt.text_.insert(o, tp[0].text_);
    tgt.attrs_.insert(tgt.attrs_.begin() + static_cast<std::ptrdiff_t>(o), tp[0].attrs_.begin(),
                      tp[0].attrs_.end());
    InvalidatePositions(P);
    return pos + tp[0].Length();
  }
  // Split the target paragraph: head + first source paragraph ... last source paragraph + tail.
  TParagraph tail;
  tail.text_.assign(tgt.text_, o, std::string::npos);
  tail.attrs_.assign(tgt.attrs_.begin() + static_cast<std::ptrdiff_t>(o), tgt.attrs_.end());
  // Saved now, because tgt may take the source's format below while the tail still needs the old
  // one.
  TParFormat tgtFmt = tgt.fmt;
  TAttr tgtParAttr = tgt.parAttr;
  TCellInfo tgtCell = tgt.cell;
  tgt.text_.resize(o);
  tgt.attrs_.resize(o);
  tgt.text_ += tp[0].text_;
  tgt.attrs_.insert(tgt.attrs_.end(), tp[0].attrs_.begin(), tp[0].attrs_.end());
  // Nothing of the target stands before the insertion, so the paragraph is entirely the source's
  // and takes its format.
  if (o == 0) {
    tgt.fmt = tp[0].fmt;
    tgt.parAttr = tp[0].parAttr;
    tgt.cell = tp[0].cell;
  }
  TParagraph& last = tp[K - 1];
  // Measured before the tail is appended, so that the result points between the inserted text and
  // the tail. Inserting "a", "b" at 1 into "XY" gives "Xa", "bY" and returns 4.
  uint32_t lastLen = last.Length();
  // With text behind the insertion, the joined paragraph keeps the target's format; without any,
  // the source's last paragraph keeps its own.
  if (!tail.text_.empty()) {
    last.fmt = tgtFmt;
    last.parAttr = tgtParAttr;
    last.cell = tgtCell;
  }
  last.text_ += tail.text_;
  last.attrs_.insert(last.attrs_.end(), tail.attrs_.begin(), tail.attrs_.end());
  pars_.insert(pars_.begin() + static_cast<std::ptrdiff_t>(P + 1),
               std::make_move_iterator(tp.begin() + 1), std::make_move_iterator(tp.end()));
  InvalidatePositions(P);
  NormalizeEnd();
  return ParStart(P + K - 1) + lastLen;
}

void TRichDocument::CopyParFormat(const TRichDocument& src, size_t sp, size_t dp, TCopyState* st) {
  if (sp >= src.pars_.size() || dp >= pars_.size()) return;
  TDocTranslator tr(*this, src);
  const TParagraph& s = src.pars_[sp];
  TParagraph& d = pars_[dp];
  d.fmt = tr.Format(s.fmt);
  d.parAttr = tr.ParAttr(s.parAttr);
  if (st && st->keepNext) d.fmt.Set(paprKeepN, true);
  if (s.InTable()) {
    d.cell = tr.Cell(s.cell);
    if (st) {
      // Coming from ordinary text, a new table is opened here; later calls with the same state add
      // their cells to it until a paragraph outside a table ends it.
      if (!st->inTable) {
        const TTableInfo* t = src.FindTable(s.cell.table);
        st->currentTable = t ? NewTable(t->name, t->setting1, t->setting2, t->setting3) : NewTable();
        st->outRow = s.cell.row;
      } else if (st->lastTable == 0) {
        // A state carried over by a caller that keeps no table: the source's row.
        st->outRow = s.cell.row;
      } else if (s.cell.table != st->lastTable || s.cell.row != st->lastRow || s.cell.col < st->lastCol) {
        // Another source row, or the cells of the same row once more (a
        // report loop over a table row): a row of its own in the copy.
        ++st->outRow;
      }
      // The source cell is remembered for the next call. If row 2 with columns 0 and 1 is copied
      // twice, the output rows are 2, 2, 3, 3, as the return to column 0 starts a new row.
      st->lastCol = s.cell.col;
      st->lastRow = s.cell.row;
      st->lastTable = s.cell.table;
      d.cell.table = st->currentTable;
      d.cell.row = st->outRow;
      st->inTable = true;
    } else {
      d.cell.table = tr.Table(s.cell.table);
    }
  } else {
    d.cell = TCellInfo{};
    d.fmt.props &= ~paprIsTable;
    if (st) st->inTable = false;
  }
}

void TRichDocument::AppendRange(const TRichDocument& srcIn, uint32_t start, uint32_t end,
                                TCopyState& st) {
  if (start >= end) return;
  if (&srcIn == this) {
    TRichDocument copy(srcIn);
    AppendRange(copy, start, end, st);
    return;
  }
  const TRichDocument& src = srcIn;
  TLocation l = src.GetLocation(start);
  if (l.IsNull()) return;
  uint32_t srcTotal = src.CharCount(true);
  if (end > srcTotal) end = srcTotal;
  uint32_t remaining = end - start;
  // Appending continues in the last paragraph, behind the text it already has.
  size_t cur = pars_.size() - 1;
  size_t sp = static_cast<size_t>(l.par);
  uint32_t off = static_cast<uint32_t>(l.offset);
  TDocTranslator tr(*this, src);
  const size_t firstPar = cur;
  if (off == src.pars_[sp].Length()) {
    // The range begins with a paragraph break.
    if (st.join) {
      // The request to join holds for one break: it is swallowed, and what follows continues in
      // the current paragraph.
      st.join = false;
      st.inTable = false;
    } else {
      // A cell's closing break carries the cell itself, so the current paragraph must become that
      // cell before the next one is started.
      if (src.pars_[sp].InTable()) CopyParFormat(src, sp, cur, &st);
      cur = AddParagraph(cur);
    }
    --remaining;
    ++sp;
    off = 0;
    if (sp >= src.pars_.size() || remaining == 0) {
      // NormalizeEnd would put a paragraph after a final table cell; openEnd prevents that, so a
      // further call can continue the table.
      if (!st.openEnd) NormalizeEnd();
      return;
    }
  }
  CopyParFormat(src, sp, cur, &st);
  while (sp < src.pars_.size() && remaining > 0) {
    const TParagraph& s = src.pars_[sp];
    uint32_t n = std::min(s.Length() - off, remaining);
    // Taken anew in each round, because AddParagraph may move the paragraphs.
    TParagraph& d = pars_[cur];
    d.text_.append(s.text_, off, n);
    size_t base = d.attrs_.size();
    d.attrs_.resize(base + n);
    for (uint32_t i = 0; i < n; ++i) d.attrs_[base + i] = tr.Attr(s.attrs_[off + i]);
    remaining -= n;
    off = 0;
    if (remaining == 0) break;
    // The range 1 to 4 of "ab", "c" appends "b", starts a paragraph and appends "c". A range that
    // ends with a break leaves the new paragraph empty and already formatted.
    cur = AddParagraph(cur);
    ++sp;
    if (sp < src.pars_.size()) CopyParFormat(src, sp, cur, &st);
    --remaining;
  }
  InvalidatePositions(firstPar);
  if (!st.openEnd) NormalizeEnd();
}

void TRichDocument::AppendTextIgnoreTables(const TRichDocument& srcIn) {
  if (&srcIn == this) {
    TRichDocument copy(srcIn);
    AppendTextIgnoreTables(copy);
    return;
  }
  TDocTranslator tr(*this, srcIn);
  // The reference stays valid because the loop adds no paragraphs: the whole source goes into this
  // one.
  TParagraph& d = pars_.back();
  for (size_t p = 0; p < srcIn.pars_.size(); ++p) {
    const TParagraph& s = srcIn.pars_[p];
    d.text_ += s.text_;
    for (const TAttr& a : s.attrs_) d.attrs_.push_back(tr.Attr(a));
    if (p + 1 < srcIn.pars_.size()) {
      // A source break becomes a line feed character, so "ab", "c" arrive as "ab\nc" and a target
      // cell is not split. It takes the look of the character before it, or the paragraph's own
      // attributes when the source paragraph is empty.
      TAttr a = s.IsEmpty() ? tr.ParAttr(s.parAttr) : PlainCharAttr(d.attrs_.back());
      d.text_.push_back('\n');
      d.attrs_.push_back(a);
    }
  }
  InvalidatePositions(pars_.size() - 1);
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------

bool TRichDocument::operator==(const TRichDocument& o) const {
  if (pars_.size() != o.pars_.size() || fonts_ != o.fonts_ || defaultFont_ != o.defaultFont_ ||
      colors_ != o.colors_ || styles_ != o.styles_)
    return false;
  // Only the page measurements are compared. The headers' tab tables are left out, since the same
  // stops may be registered in a different order.
  const TTextHeader& h1 = header_;
  const TTextHeader& h2 = o.header_;
  if (h1.pageWidth != h2.pageWidth || h1.pageHeight != h2.pageHeight ||
      h1.landscape != h2.landscape || h1.marginLeft != h2.marginLeft ||
      h1.marginRight != h2.marginRight || h1.marginTop != h2.marginTop ||
      h1.marginBottom != h2.marginBottom || h1.headerDistance != h2.headerDistance ||
      h1.footerDistance != h2.footerDistance || h1.defaultTabstop != h2.defaultTabstop)
    return false;
  // Table numbers may differ between equal documents, but a table here must go with the same table
  // there throughout: 3 may stand for 7, but not for 7 and later 8.
  std::unordered_map<int32_t, int32_t> tableMap;
  for (size_t i = 0; i < pars_.size(); ++i) {
    const TParagraph& a = pars_[i];
    const TParagraph& b = o.pars_[i];
    if (a.text_ != b.text_ || !(a.parAttr == b.parAttr)) return false;
    // Tab sets are compared by the stops they select.
    TParFormat fa = a.fmt, fb = b.fmt;
    fa.tabs.reset();
    fb.tabs.reset();
    // The reformat mark concerns pending layout and not content.
    fa.props &= ~paprMustReformat;
    fb.props &= ~paprMustReformat;
    if (!(fa == fb) || ParTabs(i) != o.ParTabs(i)) return false;
    if (a.InTable()) {
      TCellInfo ca = a.cell, cb = b.cell;
      auto it = tableMap.emplace(ca.table, cb.table).first;
      if (it->second != cb.table) return false;
      ca.table = cb.table = 0;
      if (!(ca == cb)) return false;
    }
    // The texts were found equal above, so both attribute arrays have the same length and k is
    // valid in either.
    for (size_t k = 0; k < a.attrs_.size(); ++k) {
      TAttr x = a.attrs_[k], y = b.attrs_[k];
      if ((x.object == 0) != (y.object == 0)) return false;
      if (x.object) {
        const TRichObject* ox = Object(x.object);
        const TRichObject* oy = o.Object(y.object);
        if ((ox == nullptr) != (oy == nullptr)) return false;
        // References are numbered per document, so the objects behind them are compared and the
        // numbers cleared before the records are.
        if (ox && !ox->SameContents(*oy)) return false;
      }
      x.object = y.object = 0;
      if (!(x == y)) return false;
    }
  }
  for (size_t k = 0; k < hf_.size(); ++k) {
    if ((hf_[k] == nullptr) != (o.hf_[k] == nullptr)) return false;
    // Compares header and footer texts by this same operator; the setters leave these without
    // headers of their own, so the recursion stops after one level.
    if (hf_[k] && !(*hf_[k] == *o.hf_[k])) return false;
  }
  return true;
}

}  // namespace richedit
