/*
 * Turns a rich document into RTF text in code page 1250. An emitter first builds one number map
 * per document, for the main text and each header and footer; this fills the shared font and
 * colour tables, so the maps have to be complete before those tables are written. Tables, page
 * setup, headers and footers, and the body then follow in that order. The body goes paragraph by
 * paragraph: each resets the state, writes its full format and splits its characters into runs,
 * which write just their differences from the paragraph's attributes. All output is appended to
 * one string, with a flag recording whether the last control word still needs a space before text.
 */
#include "platform/richedit/RtfWriter.h"

#include <cctype>

#include <algorithm>
#include <charconv>

namespace richedit {

namespace detail {

// Serves one Write call: Run moves the output string out at the end, and the font and colour
// tables grow while it works.
class TRtfEmitter {
public:
  // Keeps references to both arguments, so the document and the options have to outlive the
  // emitter.
  TRtfEmitter(const TRichDocument& doc, const TRtfWriteOptions& opt) : main_(doc), opt_(opt) {}

  std::string Run();

private:
  // How a (sub)document's numbers map into the written tables.
  struct Ctx {
    // The document the numbers belong to; objects, paragraphs and tab stops are looked up here and
    // not in the main document.
    const TRichDocument* doc = nullptr;
    // Indexed by the document's own font number, gives the number in the written font table.
    std::array<uint16_t, 256> font{};
    // The same for colours; 0 is the automatic colour, which most callers express by writing
    // nothing.
    std::vector<uint16_t> color;
    std::unordered_map<int, int> style;   // empty: identity
  };

  // ---- output primitives ----------------------------------------------------
  void W(std::string_view s) {
    // The string has to be finished RTF: nothing is escaped, and a pending delimiter space is
    // dropped. After a control word it must therefore start with a backslash, a brace or its own
    // space.
    o_.append(s);
    space_ = false;
  }
  // Leaves the delimiter open. A following backslash or brace ends the word by itself, so the
  // space is added later, and just when plain text comes next.
  void Word(std::string_view w) {
    o_.push_back('\\');
    o_.append(w);
    space_ = true;
  }
  void Word(std::string_view w, int64_t n) {
    o_.push_back('\\');
    o_.append(w);
    // 24 characters hold any 64-bit number with its sign, so to_chars cannot run out of room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    o_.append(buf, static_cast<size_t>(r.ptr - buf));
    space_ = true;
  }
  void Open() {
    o_.push_back('{');
    space_ = false;
  }
  void Close() {
    o_.push_back('}');
    space_ = false;
  }
  // Leaves space_ as it is. That works because a control word, a group or picture data follows
  // each call, not text.
  void Eol() {
    o_.append("\r\n");
  }
  // Exactly two digits follow the apostrophe, so the escape needs no delimiter: byte 0xE1 gives
  // \'e1 and text may follow at once.
  void Hex(unsigned char b) {
    static const char* hx = "0123456789abcdef";
    char t[4] = {'\\', '\'', hx[b >> 4], hx[b & 15]};
    o_.append(t, 4);
    space_ = false;
  }
  void EscapedText(std::string_view s);

  // ---- pieces -------------------------------------------------------------
  void FontTable();
  void ColorTable();
  void StyleSheet();
  void PageSetup();
  void Body(const Ctx& c);
  void ParProps(const Ctx& c, const TParFormat& f, bool withStyle);
  void CharProps(const Ctx& c, const TAttr& a);
  // Whether two characters' attributes are written alike: a run is not cut
  // where only what the file does not carry differs (read back, it would be
  // one run, and written again one group).
  bool WrittenAlike(const Ctx& c, const TAttr& x, const TAttr& y) const;
  void CharDiff(const Ctx& c, const TAttr& base, const TAttr& a);
  void BorderProps(const Ctx& c, const TBorder& b, bool cell);
  void RowDef(const Ctx& c, size_t firstPar);
  void Runs(const Ctx& c, const TParagraph& p, uint32_t from, uint32_t to, bool startAsText = false);
  void Object(const Ctx& c, const TParagraph& p, uint32_t& i, uint32_t to);
  void Picture(const TRichObject& o);

  // The mask keeps the index inside the 256 entries whatever number the attribute holds.
  uint16_t Font(const Ctx& c, uint16_t nr) const { return c.font[nr & 0xFF]; }
  // A number beyond the document's colour table falls back to 0, the automatic colour.
  uint16_t Color(const Ctx& c, uint16_t nr) const {
    return nr < c.color.size() ? c.color[nr] : 0;
  }
  // A number missing from a filled map is one whose name matches in the main document too, so it
  // stays as it is.
  int Style(const Ctx& c, int nr) const {
    if (c.style.empty()) return nr;
    auto it = c.style.find(nr);
    return it == c.style.end() ? nr : it->second;
  }
  Ctx MakeCtx(const TRichDocument& d);

  const TRichDocument& main_;
  const TRtfWriteOptions& opt_;
  std::string o_;
  bool space_ = false;
  // Holds the writeMode value shared by the start and end pieces, which is how the end is
  // recognised; 0 means that no field is open.
  int32_t openField_ = 0;   // the kept field whose start was written and end not yet
  std::array<TFontEntry, kMaxFonts> fonts_;   // the written font table
  std::vector<TColorEntry> colors_;           // the written colour table
};

// Copies stretches of plain ASCII in one go and escapes the rest byte by byte. For example, a{b
// comes out as a\{b, and a tab followed by x as \tab x.
void TRtfEmitter::EscapedText(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    size_t j = i;
    while (j < n) {
      unsigned char c = static_cast<unsigned char>(s[j]);
      if (c < 0x20 || c >= 0x80 || c == '\\' || c == '{' || c == '}') break;
      ++j;
    }
    if (j > i) {
      // A reader swallows one space after a control word. Without this one the text would join the
      // word, or lose its own leading space.
      if (space_) o_.push_back(' ');
      o_.append(s.data() + i, j - i);
      space_ = false;
      i = j;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(s[i++]);
    switch (c) {
      case '\\': W("\\\\"); break;
      case '{': W("\\{"); break;
      case '}': W("\\}"); break;
      case '\t': Word("tab"); break;
      case '\n':
        if (opt_.lineBreaksAsParagraphs) {
          Word("par");
        } else {
          Word("line");
        }
        break;
      // Reached by bytes from 0x80 up and by the control characters without a case above; a CR,
      // for instance, becomes \'0d.
      default:
        Hex(c);
        break;
    }
  }
}

// Builds the map of one document and may append to fonts_ and colors_ as it goes. Those tables
// start as copies of the main document's, so its own numbers stay put where possible and the
// others are fitted in around them.
TRtfEmitter::Ctx TRtfEmitter::MakeCtx(const TRichDocument& d) {
  Ctx c;
  c.doc = &d;
  // Fonts: the same number when the written table has the same name there,
  // else the name's entry, added when missing.
  for (int i = 0; i < kMaxFonts; ++i) {
    const TFontEntry& f = d.fonts_[static_cast<size_t>(i)];
    // An unnamed font is not written to the font table, so text using it is pointed at the default
    // font, to which Run gives a name.
    if (f.name.empty()) {
      c.font[static_cast<size_t>(i)] = static_cast<uint16_t>(main_.defaultFont_);
      continue;
    }
    if (fonts_[static_cast<size_t>(i)].name == f.name) {
      c.font[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
      continue;
    }
    int found = -1, freeIdx = -1;
    // Looks for the name and remembers the first empty slot on the way, in case the name is not
    // there.
    for (int k = 0; k < kMaxFonts - 1; ++k) {
      if (fonts_[static_cast<size_t>(k)].name == f.name) {
        found = k;
        break;
      }
      if (freeIdx < 0 && fonts_[static_cast<size_t>(k)].name.empty()) freeIdx = k;
    }
    if (found < 0) {
      found = freeIdx >= 0 ? freeIdx : kMaxFonts - 1;
      fonts_[static_cast<size_t>(found)] = f;
    }
    c.font[static_cast<size_t>(i)] = static_cast<uint16_t>(found);
  }
  c.color.resize(d.colors_.size());
  for (size_t i = 0; i < d.colors_.size(); ++i) {
    const TColorEntry& e = d.colors_[i];
    // Further automatic entries collapse to 0 as well, so that they are treated like the default
    // colour wherever a colour is written.
    if (i == 0 || e.automatic) {
      c.color[i] = 0;
      continue;
    }
    // Tried before the search so that a colour occurring twice in the table keeps its own number.
    if (i < colors_.size() && colors_[i] == e) {
      c.color[i] = static_cast<uint16_t>(i);
      continue;
    }
    size_t k = 1;
    for (; k < colors_.size(); ++k)
      if (colors_[k] == e) break;
    // When the search runs off the end, k is already the index the new entry gets: with 5 entries
    // in the table, a new colour becomes number 5.
    if (k == colors_.size()) colors_.push_back(e);
    c.color[i] = static_cast<uint16_t>(std::min<size_t>(k, 0xFFFF));
  }
  // The written style sheet is the main document's, so a header's or footer's styles are matched
  // to it by name. A style with the same number and name is left out of the map, one found under
  // another number is redirected, and an unknown one becomes style 0.
  if (&d != &main_) {
    for (const auto& [nr, s] : d.styles_) {
      const TStyleDef* m = main_.Style(nr);
      if (m && m->name == s.name) continue;
      int byName = -1;
      for (const auto& [mnr, ms] : main_.styles_)
        if (ms.name == s.name) {
          byName = mnr;
          break;
        }
      c.style[nr] = byName >= 0 ? byName : 0;
    }
  }
  return c;
}

// Fixes the order of the whole file. The tables come before the text that refers to them, and each
// header and footer is written as a group ahead of the body.
std::string TRtfEmitter::Run() {
  // An estimate that saves reallocations: a quarter extra for escapes and 48 bytes of format per
  // paragraph. Pictures are not counted, and the string grows when it is too low.
  size_t est = 4096;
  for (const auto& p : main_.pars_) est += p.text_.size() + p.text_.size() / 4 + 48;
  o_.reserve(est);

  for (int i = 0; i < kMaxFonts; ++i) fonts_[static_cast<size_t>(i)] = main_.fonts_[static_cast<size_t>(i)];
  // Unnamed fonts are mapped to the default one, so that entry has to exist in the written table.
  if (fonts_[static_cast<size_t>(main_.defaultFont_)].name.empty())
    fonts_[static_cast<size_t>(main_.defaultFont_)] = TFontEntry{"Arial", 238, 2};
  colors_ = main_.colors_;
  // Number 0 has to exist as the automatic colour, since real colours are searched for and
  // appended from 1 on.
  if (colors_.empty()) colors_.push_back(TColorEntry{0, true});

  // All maps are made before any output, because a header may add fonts and colours that FontTable
  // and ColorTable then have to list.
  Ctx mainCtx = MakeCtx(main_);
  std::vector<std::pair<int, Ctx>> subs;
  if (opt_.writeHeadersFooters)
    for (int k = 0; k < 8; ++k)
      if (main_.hf_[static_cast<size_t>(k)]) subs.emplace_back(k, MakeCtx(*main_.hf_[static_cast<size_t>(k)]));

  W("{");
  Word("rtf", 1);
  Word("ansi");
  Word("ansicpg", 1250);
  Word("deff", main_.defaultFont_);
  Eol();
  FontTable();
  ColorTable();
  StyleSheet();
  if (!main_.header_.rtfListTables.empty()) {
    W(main_.header_.rtfListTables);
    Eol();
  }
  PageSetup();
  // Readers use the first-page header and footer just when \titlepg is set. Footers sit four slots
  // after the headers, so both slots are checked.
  bool first = false;
  for (auto& s : subs)
    if (s.first == hfFirstPage || s.first == 4 + hfFirstPage) first = true;
  if (first) Word("titlepg");
  for (auto& [slot, ctx] : subs) {
    static const char* names[] = {"header", "headerf", "headerr", "headerl",
                                  "footer", "footerf", "footerr", "footerl"};
    Open();
    Word(names[slot]);
    Eol();
    Body(ctx);
    Close();
    Eol();
  }
  Body(mainCtx);
  W("\r\n}");
  return std::move(o_);
}

// Entries keep their index as the font number, so skipping unnamed ones leaves gaps in the
// numbering but shifts nothing.
void TRtfEmitter::FontTable() {
  static const char* fam[] = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor", "ftech"};
  Open();
  Word("fonttbl");
  for (int i = 0; i < kMaxFonts; ++i) {
    const TFontEntry& f = fonts_[static_cast<size_t>(i)];
    if (f.name.empty()) continue;
    Open();
    Word("f", i);
    // A family number outside the seven known words is written as \fnil.
    Word(fam[f.family < 7 ? f.family : 0]);
    // The text is written in code page 1250, so every font but a symbol
    // font (charset 2) says so; a Western charset read from another
    // program's file would make its readers take the letters for CP1252.
    Word("fcharset", f.charset == 2 ? 2 : 238);
    EscapedText(f.name);
    W(";");
    Close();
  }
  Close();
  Eol();
}

// Colours are numbered by their position, so each entry writes its semicolon even when automatic;
// leaving one out would shift all later colours. For example, 0xFF8000 gives
// \red255\green128\blue0;.
void TRtfEmitter::ColorTable() {
  Open();
  Word("colortbl");
  // The empty first entry is the automatic colour, number 0.
  W(";");
  for (size_t i = 1; i < colors_.size(); ++i) {
    const TColorEntry& c = colors_[i];
    if (!c.automatic) {
      Word("red", (c.rgb >> 16) & 0xFF);
      Word("green", (c.rgb >> 8) & 0xFF);
      Word("blue", c.rgb & 0xFF);
    }
    W(";");
  }
  Close();
  Eol();
}

// Each style is a group of its own, so its properties end with it and the next style starts
// afresh.
void TRtfEmitter::StyleSheet() {
  if (main_.styles_.empty()) return;
  Ctx c = MakeCtx(main_);
  Open();
  Word("stylesheet");
  for (const auto& [nr, s] : main_.styles_) {
    Open();
    Word("s", nr);
    // The style's number was written just above, so ParProps is told to leave out its own \s word.
    ParProps(c, s.par, false);
    CharProps(c, s.attr);
    if (s.basedOn != kNoStyle) Word("sbasedon", s.basedOn);
    // A negative next style means that the style is followed by itself.
    Word("snext", s.next < 0 ? nr : s.next);
    EscapedText(s.name);
    W(";");
    Close();
    Eol();
  }
  Close();
  Eol();
}

// These words describe the whole document and so come before the headers and the first paragraph.
void TRtfEmitter::PageSetup() {
  const TTextHeader& h = main_.header_;
  Word("paperw", h.pageWidth);
  Word("paperh", h.pageHeight);
  Word("margl", h.marginLeft);
  Word("margr", h.marginRight);
  Word("margt", h.marginTop);
  Word("margb", h.marginBottom);
  Word("headery", h.headerDistance);
  Word("footery", h.footerDistance);
  Word("deftab", h.defaultTabstop);
  if (h.landscape) Word("landscape");
  if (h.reportColumns) Word("vsreport");
  Eol();
}

// Writes one side after the other. All sides share the line style and width, while the colour is
// kept per side; colour 0 is left out.
void TRtfEmitter::BorderProps(const Ctx& c, const TBorder& b, bool cell) {
  if (!(b.flags & (brdTop | brdBottom | brdLeft | brdRight | brdBetween))) return;
  // Where several style bits are set, double wins over dotted and dotted over thin; with none of
  // them the line is a plain single one.
  const char* style = (b.flags & brdDouble) ? "brdrdb"
                      : (b.flags & brdDotted) ? "brdrdot"
                      : (b.flags & brdThin) ? "brdrhair"
                                            : "brdrs";
  static const uint16_t flag[] = {brdTop, brdBottom, brdLeft, brdRight};
  static const char* parWord[] = {"brdrt", "brdrb", "brdrl", "brdrr"};
  static const char* cellWord[] = {"clbrdrt", "clbrdrb", "clbrdrl", "clbrdrr"};
  for (int s = 0; s < 4; ++s) {
    if (!(b.flags & flag[s])) continue;
    Word(cell ? cellWord[s] : parWord[s]);
    Word(style);
    Word("brdrw", b.width);
    uint16_t col = Color(c, b.colors[static_cast<size_t>(s)]);
    if (col) Word("brdrcf", col);
    // Spacing is stored in units of 20 twips: 4 gives \brsp80. Table cells have no such word.
    if (!cell && b.spacing) Word("brsp", static_cast<int64_t>(b.spacing) * 20);
  }
  if (!cell && (b.flags & brdBetween)) {
    Word("brdrbtw");
    Word(style);
    Word("brdrw", b.width);
    if (b.spacing) Word("brsp", static_cast<int64_t>(b.spacing) * 20);
  }
}

// Leaves out what equals the RTF default, so it is correct just after a reset such as \pard or at
// the start of a style's group; otherwise values of the previous paragraph would remain.
void TRtfEmitter::ParProps(const Ctx& c, const TParFormat& f, bool withStyle) {
  if (withStyle) Word("s", Style(c, f.style));
  if (f.Has(paprIsTable)) Word("intbl");
  switch (f.align) {
    case paCenter: Word("qc"); break;
    case paRight: Word("qr"); break;
    case paJustify: Word("qj"); break;
    default: break;
  }
  if (f.indentFirst) Word("fi", f.indentFirst);
  if (f.indentLeft) Word("li", f.indentLeft);
  if (f.indentRight) Word("ri", f.indentRight);
  if (f.spaceBefore) Word("sb", f.spaceBefore);
  if (f.spaceAfter) Word("sa", f.spaceAfter);
  // The multiple flag is enough to write the pair even when the spacing is 0, so that the flag is
  // not lost.
  if (f.lineSpacing || f.Has(paprMultSpacing)) {
    Word("sl", f.lineSpacing);
    Word("slmult", f.Has(paprMultSpacing) ? 1 : 0);
  }
  if (f.listOverride) {
    Word("ilvl", f.listLevel);
    Word("ls", f.listOverride);
  }
  if (!f.rtfPn.empty()) W(f.rtfPn);
  if (f.Has(paprKeep)) Word("keep");
  if (f.Has(paprKeepN)) Word("keepn");
  if (f.Has(paprNewPage)) Word("pagebb");
  // The bits of f.tabs are indexes into the tab table of the document that owns the paragraph,
  // which for a header is not the main one.
  if (f.tabs.any()) {
    const TTextHeader& h = c.doc->header_;
    std::vector<TTabStop> stops;
    for (int i = 0; i < h.tabCount; ++i)
      if (f.tabs.test(static_cast<size_t>(i))) stops.push_back(h.tabs[static_cast<size_t>(i)]);
    // By position, then kind: two stops at one position (a left and a right
    // one) come out in the same order however the tab table was filled.
    std::sort(stops.begin(), stops.end(), [](const TTabStop& a, const TTabStop& b) {
      return a.pos != b.pos ? a.pos < b.pos : a.kind < b.kind;
    });
    for (const TTabStop& t : stops) {
      // A left tab has no word for its kind. The kind has to stand before \tx, which completes the
      // stop.
      if (t.kind == tkRight) Word("tqr");
      else if (t.kind == tkCenter) Word("tqc");
      else if (t.kind == tkDecimal) Word("tqdec");
      Word("tx", t.pos);
    }
  }
  BorderProps(c, f.border, false);
  // RTF counts shading in hundredths of a percent: 25 gives \shading2500.
  if (f.shading.percent) Word("shading", static_cast<int64_t>(f.shading.percent) * 100);
  if (uint16_t sc = Color(c, f.shading.color)) Word("cfpat", sc);
  if (uint16_t pc = Color(c, f.color)) Word("cbpat", pc);
  // Written as a signed 32-bit number like every RTF parameter, so the
  // reader gets the same tag back.
  if (f.parID) Word("vsparid", static_cast<int32_t>(f.parID));
}

// Writes the full set of attributes and relies on \plain, or a new style group, for everything it
// omits. The body writes a paragraph's attributes this way, and CharDiff then works against them.
void TRtfEmitter::CharProps(const Ctx& c, const TAttr& a) {
  Word("f", Font(c, a.font));
  Word("fs", std::clamp<int>(a.size, 1, 3276));
  if (a.style & afsBold) Word("b");
  if (a.style & afsItalic) Word("i");
  if (a.style & afsUnderline) Word("ul");
  if (a.style & afsStrikeOut) Word("strike");
  if (a.style & afsSuper) Word("super");
  if (a.style & afsSub) Word("sub");
  if (a.style & afsHidden) Word("v");
  if (uint16_t col = Color(c, a.color)) Word("cf", col);
  if (uint16_t bg = Color(c, a.bgColor)) Word("highlight", bg);
  // Style bits without a standard RTF word travel together as one number in a private word.
  if (a.style & kExtStyleBits) Word("vsattr", a.style & kExtStyleBits);
}

// Compares values as they come out after mapping and clamping, not as stored. Sizes 0 and 1 both
// give \fs1, and two unnamed fonts both give the default font, so neither pair splits a run.
bool TRtfEmitter::WrittenAlike(const Ctx& c, const TAttr& x, const TAttr& y) const {
  // \super wins over \sub when both are set.
  auto supSub = [](uint32_t s) { return (s & afsSuper) ? 1 : (s & afsSub) ? 2 : 0; };
  constexpr uint32_t kFlags = (kRtfStyleBits & ~(afsSuper | afsSub)) | kExtStyleBits;
  return x.object == y.object && Font(c, x.font) == Font(c, y.font) &&
         std::clamp<int>(x.size, 1, 3276) == std::clamp<int>(y.size, 1, 3276) &&
         (x.style & kFlags) == (y.style & kFlags) && supSub(x.style) == supSub(y.style) &&
         Color(c, x.color) == Color(c, y.color) && Color(c, x.bgColor) == Color(c, y.bgColor);
}

// Writes just what changes from the paragraph's attributes, inside a group whose closing brace
// restores them. Dropped attributes need explicit off words: from bold to italic gives \b0\i.
void TRtfEmitter::CharDiff(const Ctx& c, const TAttr& base, const TAttr& a) {
  if (Font(c, a.font) != Font(c, base.font)) Word("f", Font(c, a.font));
  if (a.size != base.size) Word("fs", std::clamp<int>(a.size, 1, 3276));
  uint32_t d = (a.style ^ base.style);
  auto flag = [&](uint32_t bit, const char* w) {
    if (!(d & bit)) return;
    if (a.style & bit) Word(w);
    else Word(w, 0);
  };
  flag(afsBold, "b");
  flag(afsItalic, "i");
  if (d & afsUnderline) {
    if (a.style & afsUnderline) Word("ul");
    else Word("ulnone");
  }
  flag(afsStrikeOut, "strike");
  // Superscript and subscript are one state in RTF, so a change in either bit writes the resulting
  // state, with \nosupersub for neither.
  if (d & (afsSuper | afsSub)) {
    if (a.style & afsSuper) Word("super");
    else if (a.style & afsSub) Word("sub");
    else Word("nosupersub");
  }
  flag(afsHidden, "v");
  // Unlike in CharProps, 0 is written here too: \cf0 is needed to get back from a coloured
  // paragraph to the automatic colour.
  if (Color(c, a.color) != Color(c, base.color)) Word("cf", Color(c, a.color));
  if (Color(c, a.bgColor) != Color(c, base.bgColor)) Word("highlight", Color(c, a.bgColor));
  if (d & kExtStyleBits) Word("vsattr", a.style & kExtStyleBits);
}

// Picks the data and its format word first, then writes the group: name and tag, format, sizes,
// and the bytes as hex digits. An object without data gives a group with no digits.
void TRtfEmitter::Picture(const TRichObject& ob) {
  const std::string empty;
  const std::string& data0 = ob.data ? *ob.data : empty;
  std::string converted;
  std::string_view data = data0;
  const char* blip = nullptr;
  int ownFormat = -1;
  switch (ob.format) {
    case TPictureFormat::Jpeg: blip = "jpegblip"; break;
    case TPictureFormat::Png: blip = "pngblip"; break;
    case TPictureFormat::Wmf: blip = "wmetafile"; break;
    case TPictureFormat::Emf: blip = "emfblip"; break;
    case TPictureFormat::Bmp:
      blip = "dibitmap";
      // \dibitmap data begins with the bitmap's info header, so the 14-byte file header that
      // starts with BM is cut off.
      if (data.size() >= 14 && data[0] == 'B' && data[1] == 'M') data.remove_prefix(14);
      break;
    default:
      // Formats without an RTF word are converted to PNG when the caller supplies a converter.
      // Without one, or when it returns nothing, the bytes are kept as they are together with the
      // format's number.
      if (opt_.convertToPng) converted = opt_.convertToPng(ob);
      if (!converted.empty()) {
        blip = "pngblip";
        data = converted;
      } else {
        ownFormat = static_cast<int>(ob.format);
      }
      break;
  }
  Open();
  if (ownFormat >= 0) {
    // The \* mark lets readers that do not know the private group skip it whole instead of showing
    // its digits as text.
    Word("*");
    Word("vspict");
    Word("vsfmt", ownFormat);
  } else {
    Word("pict");
  }
  if (!ob.name.empty()) {
    Open();
    Word("*");
    Word("vsobjname");
    EscapedText(ob.name);
    Close();
  }
  if (ob.tag) Word("vsobjtag", ob.tag);
  if (ob.writeMode) Word("vswritemode", ob.writeMode);
  if (blip) {
    Word(blip);
    // Appended straight after the word, the digit becomes its number, giving \wmetafile8, or
    // \dibitmap0 on the next line.
    if (ob.format == TPictureFormat::Wmf) o_.append("8");
    if (ob.format == TPictureFormat::Bmp) o_.append("0");
  }
  Word("picw", ob.contentsWidth);
  Word("pich", ob.contentsHeight);
  Word("picwgoal", ob.widthTw);
  Word("pichgoal", ob.heightTw);
  Eol();
  static const char* hx = "0123456789abcdef";
  size_t start = o_.size();
  // Two digits per byte plus a CR LF after every 64 bytes: 130 bytes need 260 + 4 = 264
  // characters. Nothing may be appended to o_ while w points into it.
  o_.resize(start + data.size() * 2 + data.size() / 64 * 2);
  char* w = o_.data() + start;
  for (size_t i = 0; i < data.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(data[i]);
    *w++ = hx[b >> 4];
    *w++ = hx[b & 15];
    if ((i + 1) % 64 == 0) {
      *w++ = '\r';
      *w++ = '\n';
    }
  }
  o_.resize(static_cast<size_t>(w - o_.data()));
  Close();
}

// Writes the object at i and moves i past everything it covered: one character as a rule, a whole
// merge field up to and including its end character. An unknown object number writes nothing, but
// i still advances, or Runs would loop forever.
void TRtfEmitter::Object(const Ctx& c, const TParagraph& p, uint32_t& i, uint32_t to) {
  const TAttr& a = p.attrs_[i];
  const TRichObject* ob = c.doc->Object(a.object);
  if (!ob) {
    ++i;
    return;
  }
  switch (ob->kind) {
    case TObjectKind::Picture:
      Picture(*ob);
      ++i;
      return;
    case TObjectKind::Marker:
      Open();
      Word("*");
      Word("vsmarker");
      Word("vsmtype", static_cast<unsigned char>(ob->markerType));
      EscapedText(ob->name);
      Close();
      ++i;
      return;
    case TObjectKind::TextField: {
      Open();
      Word("field");
      Open();
      Word("*");
      Word("fldinst");
      // These two are standard field names that other programs can update; other names are put
      // behind a private word.
      if (ob->name == "PAGE" || ob->name == "NUMPAGES") {
        EscapedText(ob->name);
      } else {
        Word("vstextfield");
        EscapedText(ob->name);
      }
      Close();
      Open();
      Word("fldrslt");
      // The result group holds the field's current text, for readers that show it without updating
      // the field.
      EscapedText(FieldText(ob->name, opt_.fieldContext));
      Close();
      Close();
      ++i;
      return;
    }
    case TObjectKind::MergeFieldEnd:
      ++i;   // an end without its start
      return;
    case TObjectKind::RtfGroup:
      if (ob->tag == kRtfFieldStart || ob->tag == kRtfFieldEnd) {
        // A kept field's pieces: a pair in one paragraph, or nothing.
        if (ob->tag == kRtfFieldStart) {
          // The stored start piece leaves groups open that the end piece closes, so it is written
          // just when an end with the same writeMode follows in this range; otherwise the braces
          // would not balance.
          bool endFollows = false;
          for (uint32_t j = i + 1; j < to && !endFollows; ++j) {
            const TRichObject* e = p.attrs_[j].object ? c.doc->Object(p.attrs_[j].object) : nullptr;
            // Not across a merge field, whose result is a group of its own.
            if (e && (e->kind == TObjectKind::MergeFieldStart || e->kind == TObjectKind::MergeFieldEnd)) break;
            endFollows = e && e->kind == TObjectKind::RtfGroup && e->tag == kRtfFieldEnd &&
                         e->writeMode == ob->writeMode;
          }
          // One kept field is open at a time; the start of another inside it is dropped, and its
          // end then fails the check below.
          if (endFollows && !openField_) {
            W(ob->name);
            if (!ob->name.empty() && std::isalnum(static_cast<unsigned char>(ob->name.back()))) space_ = true;
            openField_ = ob->writeMode;
          }
        } else if (openField_ && openField_ == ob->writeMode) {
          // Reached when the start was really written, so a stray end adds no surplus closing
          // braces.
          W(ob->name);
          openField_ = 0;
        }
        ++i;
        return;
      }
      // Written back as read; a nested table in a group of its own, so
      // that the paragraph state it sets ends with it.
      if (ob->tag == kRtfGroupEndsPars) {
        Open();
        W(ob->name);
        Close();
        // The paragraph that holds it goes on in its own format.
        W("\\pard\\plain ");
        ParProps(c, p.fmt, true);
        CharProps(c, p.parAttr);
        ++i;
        return;
      }
      W(ob->name);
      // A control word at its end needs its delimiter before text follows.
      if (!ob->name.empty() && std::isalnum(static_cast<unsigned char>(ob->name.back()))) space_ = true;
      ++i;
      return;
    case TObjectKind::MergeFieldStart:
      break;
  }
  // A merge field: its start character and contents form the result.
  uint32_t j = i + 1;
  // Stops at another start as well as at an end, so a start followed by a second start counts as
  // having no end.
  while (j < to) {
    const TRichObject* e = p.attrs_[j].object ? c.doc->Object(p.attrs_[j].object) : nullptr;
    if (e && (e->kind == TObjectKind::MergeFieldEnd || e->kind == TObjectKind::MergeFieldStart)) break;
    ++j;
  }
  const TRichObject* e = j < to && p.attrs_[j].object ? c.doc->Object(p.attrs_[j].object) : nullptr;
  if (!e || e->kind != TObjectKind::MergeFieldEnd) {
    // No end: the start character is written as text.
    EscapedText(std::string_view(&p.text_[i], 1));
    ++i;
    return;
  }
  Open();
  Word("field");
  Open();
  Word("*");
  Word("fldinst");
  Word("vsmfstart");
  // The leading space ends \vsmfstart; the trailing one separates the keyword from the field's
  // name.
  W(" MERGEFIELD ");
  EscapedText(ob->name);
  Close();
  Open();
  Word("fldrslt");
  // The last argument makes Runs write the start character as text. Without it, Runs would hand
  // the same object back to this method without end.
  Runs(c, p, i, j, true);
  Close();
  Close();
  // Skips the end character. With the start at 3 and the end at 9, characters 3 to 8 form the
  // result and i becomes 10.
  i = j + 1;
}

// Writes the characters from `from` up to but not including `to`. Runs that look like the
// paragraph are written bare, the others in a group with their differences. Merge fields come back
// here for their contents, with the same paragraph attributes as the base.
void TRtfEmitter::Runs(const Ctx& c, const TParagraph& p, uint32_t from, uint32_t to,
                       bool startAsText) {
  const TAttr& base = p.parAttr;
  // Objects that write nothing (an end of a merge field without its start).
  auto writesNothing = [&](uint32_t k) {
    if (!p.attrs_[k].object) return false;
    const TRichObject* ob = c.doc->Object(p.attrs_[k].object);
    return !ob || ob->kind == TObjectKind::MergeFieldEnd;
  };
  uint32_t i = from;
  while (i < to) {
    TAttr a = p.attrs_[i];
    const bool isObject = a.object != 0;
    // Objects that write nothing get no group either.
    if (isObject && !(startAsText && i == from) && writesNothing(i)) {
      ++i;
      continue;
    }
    const bool fieldStartAsText = isObject && startAsText && i == from;
    uint32_t j = i + 1;
    // Text runs alike in what is written are one run, also across an object
    // that writes nothing: read back, they are one run.
    bool skipsNothing = false;
    if (fieldStartAsText) {
      while (j < to && p.attrs_[j] == a) ++j;
    } else if (!isObject) {
      // The run's end moves just on matching characters. With ab, a stray merge end and a matching
      // c, j reaches 4 and the text is abc; silent objects after the last match are left for the
      // next round.
      for (uint32_t k = j; k < to; ++k) {
        if (WrittenAlike(c, p.attrs_[k], a)) {
          j = k + 1;
        } else if (writesNothing(k)) {
          skipsNothing = true;
        } else {
          break;
        }
      }
    }
    // The object number and its marking bits are not character formatting, so they are cleared
    // before the comparison; otherwise each object would get a group.
    TAttr cmp = a;
    cmp.object = 0;
    cmp.style &= ~(afsIsObject | afsIsFootnote);
    bool mergeStart = isObject && !fieldStartAsText && c.doc->Object(a.object) &&
                      c.doc->Object(a.object)->kind == TObjectKind::MergeFieldStart;
    // A merge field writes the attributes of its characters inside its
    // result; a kept field's pieces are written without a group of their own.
    const TRichObject* kob = isObject ? c.doc->Object(a.object) : nullptr;
    bool fieldPiece = kob && kob->kind == TObjectKind::RtfGroup &&
                      (kob->tag == kRtfFieldStart || kob->tag == kRtfFieldEnd);
    bool group = !(cmp == base) && !mergeStart && !fieldPiece;
    if (group) {
      // Differences that the written tables do not show (a font number of
      // an empty entry, say) need no group.
      const size_t mark = o_.size();
      const bool space = space_;
      Open();
      CharDiff(c, base, cmp);
      // Just the opening brace was added, so it is taken back, and space_, which Open cleared, is
      // restored for the text that follows.
      if (o_.size() == mark + 1) {
        o_.resize(mark);
        space_ = space;
        group = false;
      }
    }
    // Object decides how far it got; a merge field can take many characters, so j is taken from it
    // and not from the loop above.
    if (isObject && !fieldStartAsText) {
      uint32_t k = i;
      Object(c, p, k, to);
      j = k;
    } else if (skipsNothing) {
      std::string text;
      for (uint32_t k = i; k < j; ++k)
        if (!writesNothing(k)) text += p.text_[k];
      EscapedText(text);
    } else {
      EscapedText(std::string_view(p.text_.data() + i, j - i));
    }
    if (group) Close();
    i = j;
  }
}

// Describes a whole row before its first cell. Row settings come from the row's first paragraph,
// and each cell's from the first paragraph found in that column.
void TRtfEmitter::RowDef(const Ctx& c, size_t first) {
  const auto& pars = c.doc->pars_;
  const TCellInfo& ci = pars[first].cell;
  std::vector<const TCellDef*> defs;
  for (size_t k = first; k < pars.size(); ++k) {
    const TParagraph& q = pars[k];
    if (!q.InTable() || q.cell.table != ci.table || q.cell.row != ci.row) break;
    // Columns are clamped to 0..62, which bounds the list at 63 cells.
    size_t col = static_cast<size_t>(std::clamp(q.cell.col, 0, 62));
    if (defs.size() <= col) defs.resize(col + 1, nullptr);
    if (!defs[col]) defs[col] = &q.cell.def;
  }
  const TRowDef& r = ci.rowDef;
  Word("trowd");
  Word("trgaph", r.gap);
  Word("trleft", r.left);
  if (r.align == paCenter) Word("trqc");
  else if (r.align == paRight) Word("trqr");
  if (r.height) Word("trrh", r.height);
  if (r.keep) Word("trkeep");
  if (r.header) Word("trhdr");
  int32_t lastX = r.left;
  for (const TCellDef* d : defs) {
    TCellDef def;
    // A column without a paragraph still needs an entry, or later cells would move left. It gets a
    // width of 1440 twips: after an edge at 2000 it ends at 3440.
    if (d) def = *d;
    else def.rightX = lastX + 1440;
    if (def.valign == cvaCenter) Word("clvertalc");
    else if (def.valign == cvaBottom) Word("clvertalb");
    if (def.merge & cmFirst) Word("clmgf");
    if (def.merge & cmMerged) Word("clmrg");
    if (def.merge & cmVFirst) Word("clvmgf");
    if (def.merge & cmVMerged) Word("clvmrg");
    BorderProps(c, def.border, true);
    if (uint16_t bg = Color(c, def.bgColor)) Word("clcbpat", bg);
    if (def.shading) Word("clshdng", static_cast<int64_t>(def.shading) * 100);
    // \cellx completes a cell's definition, so all its other properties have to come before it.
    Word("cellx", def.rightX);
    lastX = def.rightX;
  }
  Eol();
}

// Writes the paragraphs of one document, main text or header alike, with row definitions where a
// new table row begins.
void TRtfEmitter::Body(const Ctx& c) {
  const auto& pars = c.doc->pars_;
  for (size_t i = 0; i < pars.size(); ++i) {
    const TParagraph& p = pars[i];
    const bool tbl = p.InTable();
    if (tbl) {
      // A row starts at the first paragraph, after text outside tables, or where the table or row
      // number changes.
      bool newRow = i == 0 || !pars[i - 1].InTable() || pars[i - 1].cell.table != p.cell.table ||
                    pars[i - 1].cell.row != p.cell.row;
      if (newRow) RowDef(c, i);
    }
    // Each paragraph starts from a full reset, which is what allows ParProps and CharProps to
    // leave out defaults.
    W("\\pard\\plain ");
    ParProps(c, p.fmt, true);
    CharProps(c, p.parAttr);
    if (!p.fmt.rtfListText.empty()) W(p.fmt.rtfListText);
    Runs(c, p, 0, p.Length());
    if (openField_) {
      // Never left open past its paragraph.
      W("}}");
      openField_ = 0;
    }
    const bool last = i + 1 == pars.size();
    if (tbl) {
      const TParagraph* n = last ? nullptr : &pars[i + 1];
      // Within a cell, paragraphs are separated by \par; the cell's last one ends with \cell, and
      // the row's last one with \row as well. Two paragraphs in cell 0 and one in cell 1 give
      // \par, \cell, then \cell\row.
      bool sameCell = n && n->InTable() && n->cell.table == p.cell.table &&
                      n->cell.row == p.cell.row && n->cell.col == p.cell.col;
      bool sameRow = n && n->InTable() && n->cell.table == p.cell.table && n->cell.row == p.cell.row;
      if (sameCell) {
        Word("par");
      } else {
        Word("cell");
        if (!sameRow) Word("row");
      }
      Eol();
    } else if (!last) {
      // Written between paragraphs outside tables; the document's last one is ended by the closing
      // brace instead.
      Word("par");
      Eol();
    }
  }
}

}  // namespace detail

std::string TRtfWriter::Write(const TRichDocument& doc, const TRtfWriteOptions& options) {
  detail::TRtfEmitter e(doc, options);
  return e.Run();
}

// An empty document is stored as a single NUL byte, which ReadStored takes as plain text without
// characters. Anything else is stored as RTF with the default options.
std::string TRtfWriter::WriteStored(const TRichDocument& doc) {
  if (doc.IsEmpty()) return std::string(1, '\0');
  return Write(doc);
}

// Unlike WriteStored, gives a complete RTF file for an empty document too.
std::string TRichDocument::ToRtf() const {
  return TRtfWriter::Write(*this);
}

}  // namespace richedit
