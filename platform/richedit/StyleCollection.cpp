/*
 * Keeps paragraph styles as ordered text lines and carries them between three forms: INI text, the
 * name=value list and the binary record. Loading an INI fills the lists; applying a style parses
 * its list into a record whose element bits say which values were given, and just those reach the
 * paragraph. Colours and fonts stay RGB and names until a document is at hand, because their
 * numbers belong to that document's own tables. Reading a paragraph runs the other way, from
 * format to record to lines.
 */
#include "platform/richedit/StyleCollection.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace richedit {

namespace {

// Folds case for ASCII letters only; bytes from 0x80 up must match exactly, so "Bold" equals
// "BOLD" but accented letters of different case stay different names.
bool EqNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y && !(x < 0x80 && y < 0x80 && std::tolower(x) == std::tolower(y))) return false;
  }
  return true;
}

// The whole text apart from outer spaces must be a number: " 12 " gives 12, while "", "12x" and
// values too large for int64_t fail. After a failure v may still have been overwritten, as "12x"
// leaves 12 in it, so callers use v only on true.
bool ToInt(std::string_view s, int64_t& v) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Accepts exactly "#" and six hex digits. rgb is written on success only, so a bad colour line
// leaves the record's default in place.
bool ToRgb(std::string_view s, uint32_t& rgb) {
  if (s.size() != 7 || s[0] != '#') return false;
  unsigned v = 0;
  auto r = std::from_chars(s.data() + 1, s.data() + 7, v, 16);
  if (r.ec != std::errc() || r.ptr != s.data() + 7) return false;
  rgb = v;
  return true;
}

// The buffer holds "#", six digits and the terminator; the mask keeps the number to six digits.
// 255 becomes "#0000FF", which ToRgb reads back.
std::string RgbText(uint32_t rgb) {
  char b[8];
  std::snprintf(b, sizeof b, "#%06X", rgb & 0xFFFFFF);
  return b;
}

int16_t C16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); }

// Border lines and border type share one flags word. These masks let "BrdLines" and "BrdType" each
// replace their own bits without disturbing the other's.
constexpr uint16_t kLineFlags = brdOn | brdTop | brdBottom | brdLeft | brdRight | brdBetween;
constexpr uint16_t kTypeFlags = brdDouble | brdDotted | brdThin;

struct IntElement {
  const char* name;
  uint32_t element;
};

}  // namespace

// ---------------------------------------------------------------------------
// TParStyle
// ---------------------------------------------------------------------------

std::string TParStyle::GetValue(std::string_view name) const {
  for (const auto& [k, v] : values_)
    if (EqNoCase(k, name)) return v;
  return {};
}

bool TParStyle::HasValue(std::string_view name) const {
  for (const auto& kv : values_)
    if (EqNoCase(kv.first, name)) return true;
  return false;
}

// A replaced line keeps its position and the spelling of its name, so saving after an edit does
// not reorder the style.
void TParStyle::SetValue(std::string_view name, std::string_view value) {
  for (auto& kv : values_)
    if (EqNoCase(kv.first, name)) {
      kv.second = std::string(value);
      return;
    }
  values_.emplace_back(std::string(name), std::string(value));
}

void TParStyle::RemoveValue(std::string_view name) {
  values_.erase(std::remove_if(values_.begin(), values_.end(),
                               [&](const auto& kv) { return EqNoCase(kv.first, name); }),
                values_.end());
}

// Turns the text lines into typed values. A line that is absent or does not parse leaves its
// element bit clear, and the apply functions then keep whatever the paragraph already has. Only
// this style's own lines are read; the base style is not consulted.
TStyleRecord TParStyle::TranslateToBinary() const {
  TStyleRecord r;
  int64_t v = 0;
  // Stores the value and sets the element bit together, so a set bit means that the value came
  // from a line.
  auto num = [&](const char* n, uint32_t el, auto set) {
    if (ToInt(GetValue(n), v)) {
      set(v);
      r.parElements |= el;
    }
  };
  num("IndentLeft", wpseIndentLeft, [&](int64_t x) { r.par.indentLeft = C16(x); });
  num("IndentRight", wpseIndentRight, [&](int64_t x) { r.par.indentRight = C16(x); });
  num("IndentFirst", wpseIndentFirst, [&](int64_t x) { r.par.indentFirst = C16(x); });
  num("SpaceBefore", wpseSpaceBefore, [&](int64_t x) { r.par.spaceBefore = C16(x); });
  num("SpaceAfter", wpseSpaceAfter, [&](int64_t x) { r.par.spaceAfter = C16(x); });
  num("SpaceBetween", wpseSpaceBetween, [&](int64_t x) { r.par.lineSpacing = C16(x); });
  num("MultSpaceBetween", wpseMultSpaceBetween, [&](int64_t x) { r.par.Set(paprMultSpacing, x != 0); });
  num("Align", wpseAlign, [&](int64_t x) { r.par.align = static_cast<uint8_t>(std::clamp<int64_t>(x, 0, 3)); });
  num("KeepTogether", wpseKeepTogether, [&](int64_t x) { r.par.Set(paprKeep, x != 0); });
  num("KeepNext", wpseKeepNext, [&](int64_t x) { r.par.Set(paprKeepN, x != 0); });
  num("PageBreakBefore", wpsePageBreak, [&](int64_t x) { r.par.Set(paprNewPage, x != 0); });
  // Bits outside the mask are discarded, so a number in the text cannot set unrelated border
  // flags.
  num("BrdLines", wpseBrdLines, [&](int64_t x) {
    r.par.border.flags = static_cast<uint16_t>((r.par.border.flags & ~kLineFlags) | (x & kLineFlags));
  });
  num("BrdType", wpseBrdType, [&](int64_t x) {
    r.par.border.flags = static_cast<uint16_t>((r.par.border.flags & ~kTypeFlags) | (x & kTypeFlags));
  });
  num("BrdWidth", wpseBrdWidth, [&](int64_t x) { r.par.border.width = C16(x); });
  num("BorderSpacing", wpseBorderSpacing, [&](int64_t x) { r.par.border.spacing = C16(x); });
  num("Shading", wpseShading, [&](int64_t x) {
    r.par.shading.percent = static_cast<uint16_t>(std::clamp<int64_t>(x, 0, 100));
  });
  if (ToRgb(GetValue("BrdColor"), r.borderColor)) r.parElements |= wpseBrdColor;
  if (ToRgb(GetValue("ParColor"), r.parColor)) r.parElements |= wpseColor;
  if (ToRgb(GetValue("ShadingColor"), r.shadingColor)) r.parElements |= wpseShadingColor;
  // Presence is tested rather than content: an empty "Tabs" line still sets the bit and, when
  // applied, clears the paragraph's tab stops.
  if (HasValue("Tabs")) {
    r.parElements |= wpseTabs;
    std::string t = GetValue("Tabs");
    size_t i = 0;
    // Items are separated by semicolons, with an optional kind letter at the end: "1440;2880R"
    // gives a left stop at 1440 and a right stop at 2880. Empty and unparsable items are skipped,
    // and reading stops once kMaxTabs stops are held.
    while (i < t.size() && r.tabs.size() < static_cast<size_t>(kMaxTabs)) {
      size_t j = t.find(';', i);
      if (j == std::string::npos) j = t.size();
      std::string_view item(t.data() + i, j - i);
      if (!item.empty()) {
        uint8_t kind = tkLeft;
        switch (item.back()) {
          case 'R': kind = tkRight; item.remove_suffix(1); break;
          case 'C': kind = tkCenter; item.remove_suffix(1); break;
          case 'D': kind = tkDecimal; item.remove_suffix(1); break;
          case 'L': item.remove_suffix(1); break;
          default: break;
        }
        if (ToInt(item, v)) r.tabs.push_back(TTabStop{static_cast<int32_t>(std::clamp<int64_t>(v, -31680, 31680 * 4)), kind});
      }
      i = j + 1;
    }
  }
  // Any number other than 1 defines the attribute as off, which differs from a missing line, where
  // the attribute is left alone.
  auto flag = [&](const char* n, uint32_t el, bool& out) {
    if (ToInt(GetValue(n), v)) {
      out = v == 1;
      r.charElements |= el;
    }
  };
  flag("Bold", wpseFontBold, r.bold);
  flag("Italic", wpseFontItalic, r.italic);
  flag("Underline", wpseFontUnderline, r.underline);
  flag("StrikeOut", wpseFontStrikeOut, r.strikeOut);
  std::string font = GetValue("Font");
  if (!font.empty()) {
    r.fontName = font;
    r.charElements |= wpseFontFont;
  }
  {
    std::string s = GetValue("Size");
    double pt = 0;
    size_t dot = s.find('.');
    int64_t whole = 0, frac = 0;
    bool ok = dot == std::string::npos ? ToInt(s, whole)
                                       : ToInt(s.substr(0, dot), whole) && ToInt(s.substr(dot + 1), frac);
    // The size is kept in half points: "10.5" gives whole 10 and frac 5, so 21 is stored, and "10"
    // gives 20. Outside 1 to 1638 points the size stays undefined.
    if (ok) {
      pt = static_cast<double>(whole) + (dot != std::string::npos && frac == 5 ? 0.5 : 0.0);
      if (pt >= 1 && pt <= 1638) {
        r.size = static_cast<uint16_t>(pt * 2);
        r.charElements |= wpseFontSize;
      }
    }
  }
  if (ToRgb(GetValue("Color"), r.textColor)) r.charElements |= wpseFontColor;
  return r;
}

// The inverse of TranslateToBinary. Lines for elements the record does not define are neither
// changed nor removed, so clear the values first when an exact copy is wanted.
void TParStyle::AssignRecord(const TStyleRecord& r) {
  auto num = [&](const char* n, uint32_t el, int64_t x) {
    if (r.parElements & el) SetValue(n, std::to_string(x));
  };
  num("IndentLeft", wpseIndentLeft, r.par.indentLeft);
  num("IndentRight", wpseIndentRight, r.par.indentRight);
  num("IndentFirst", wpseIndentFirst, r.par.indentFirst);
  num("SpaceBefore", wpseSpaceBefore, r.par.spaceBefore);
  num("SpaceAfter", wpseSpaceAfter, r.par.spaceAfter);
  num("SpaceBetween", wpseSpaceBetween, r.par.lineSpacing);
  num("MultSpaceBetween", wpseMultSpaceBetween, r.par.Has(paprMultSpacing) ? 1 : 0);
  num("Align", wpseAlign, r.par.align);
  num("KeepTogether", wpseKeepTogether, r.par.Has(paprKeep) ? 1 : 0);
  num("KeepNext", wpseKeepNext, r.par.Has(paprKeepN) ? 1 : 0);
  num("PageBreakBefore", wpsePageBreak, r.par.Has(paprNewPage) ? 1 : 0);
  num("BrdLines", wpseBrdLines, r.par.border.flags & kLineFlags);
  num("BrdType", wpseBrdType, r.par.border.flags & kTypeFlags);
  num("BrdWidth", wpseBrdWidth, r.par.border.width);
  num("BorderSpacing", wpseBorderSpacing, r.par.border.spacing);
  num("Shading", wpseShading, r.par.shading.percent);
  if (r.parElements & wpseBrdColor) SetValue("BrdColor", RgbText(r.borderColor));
  if (r.parElements & wpseColor) SetValue("ParColor", RgbText(r.parColor));
  if (r.parElements & wpseShadingColor) SetValue("ShadingColor", RgbText(r.shadingColor));
  // An empty stop list still writes an empty "Tabs" line, which keeps "no tab stops" distinct from
  // "not defined". The kind letter is written for left stops too, as in "1440L;2880R".
  if (r.parElements & wpseTabs) {
    std::string t;
    for (const TTabStop& s : r.tabs) {
      if (!t.empty()) t += ';';
      t += std::to_string(s.pos);
      t += s.kind == tkRight ? "R" : s.kind == tkCenter ? "C" : s.kind == tkDecimal ? "D" : "L";
    }
    SetValue("Tabs", t);
  }
  auto flag = [&](const char* n, uint32_t el, bool b) {
    if (r.charElements & el) SetValue(n, b ? "1" : "0");
  };
  flag("Bold", wpseFontBold, r.bold);
  flag("Italic", wpseFontItalic, r.italic);
  flag("Underline", wpseFontUnderline, r.underline);
  flag("StrikeOut", wpseFontStrikeOut, r.strikeOut);
  if (r.charElements & wpseFontFont) SetValue("Font", r.fontName);
  // An odd number of half points gets ".5": 21 is written as "10.5" and 20 as "10".
  if (r.charElements & wpseFontSize)
    SetValue("Size", std::to_string(r.size / 2) + (r.size % 2 ? ".5" : ""));
  if (r.charElements & wpseFontColor) SetValue("Color", RgbText(r.textColor));
}

void TParStyle::ReadFromPar(const TRichDocument& doc, size_t par, uint32_t parElements,
                            uint32_t charElements) {
  if (par >= doc.ParCount()) return;
  // Everything is selected only when both masks are zero. With one mask given, a zero in the other
  // means none of that group.
  if (parElements == 0 && charElements == 0) {
    parElements = wpseAllPar;
    charElements = wpseAllChar;
  }
  const TParagraph& p = doc.Par(par);
  const TAttr& a = p.AttrAt(0);
  TStyleRecord r;
  r.parElements = parElements;
  r.charElements = charElements;
  r.par = p.fmt;
  r.tabs = doc.ParTabs(par);
  r.parColor = doc.NrToColor(p.fmt.color);
  r.shadingColor = doc.NrToColor(p.fmt.shading.color);
  r.borderColor = doc.NrToColor(p.fmt.border.colors[0]);
  // Elements with nothing to record are dropped from the selection: a border colour without border
  // lines, colour number 0 and an unnamed font. Otherwise the style would later force black or a
  // nameless font on other paragraphs.
  if (!(p.fmt.border.flags & kLineFlags)) r.parElements &= ~(wpseBrdColor);
  if (!p.fmt.color) r.parElements &= ~wpseColor;
  if (!p.fmt.shading.color) r.parElements &= ~wpseShadingColor;
  r.bold = a.Has(afsBold);
  r.italic = a.Has(afsItalic);
  r.underline = a.Has(afsUnderline);
  r.strikeOut = a.Has(afsStrikeOut);
  r.fontName = doc.FontName(a.font);
  if (r.fontName.empty()) r.charElements &= ~wpseFontFont;
  r.size = a.size;
  r.textColor = doc.NrToColor(a.color);
  if (!a.color) r.charElements &= ~wpseFontColor;
  AssignRecord(r);
}

// ---------------------------------------------------------------------------
// Application
// ---------------------------------------------------------------------------

void ApplyPa(TRichDocument& doc, TAttr& a, const TStyleRecord& r, uint32_t mask) {
  // Both the record and the caller must name an element before it is touched; other attributes of
  // the text survive.
  uint32_t el = r.charElements & mask;
  if (el & wpseFontBold) a.Set(afsBold, r.bold);
  if (el & wpseFontItalic) a.Set(afsItalic, r.italic);
  if (el & wpseFontUnderline) a.Set(afsUnderline, r.underline);
  if (el & wpseFontStrikeOut) a.Set(afsStrikeOut, r.strikeOut);
  if (el & wpseFontFont) a.font = static_cast<uint16_t>(doc.GetFontNr(r.fontName));
  if (el & wpseFontSize) a.size = r.size;
  if (el & wpseFontColor) {
    // Looking up the colour may add it to the document's table. When no number can be given, 0 is
    // used, since a negative result would wrap in the 16-bit field.
    int c = doc.ColorToNr(r.textColor, true);
    a.color = static_cast<uint16_t>(c < 0 ? 0 : c);
  }
}

namespace {

// Shared by paragraphs and style sheet entries. It works on a format held by the caller, while
// colours and tab stops are entered in the document's tables and referred to by number.
void ApplyParFormat(TRichDocument& doc, TParFormat& f, const TStyleRecord& r, uint32_t parMask) {
  uint32_t el = r.parElements & parMask;
  if (el & wpseIndentLeft) f.indentLeft = r.par.indentLeft;
  if (el & wpseIndentRight) f.indentRight = r.par.indentRight;
  if (el & wpseIndentFirst) f.indentFirst = r.par.indentFirst;
  if (el & wpseSpaceBefore) f.spaceBefore = r.par.spaceBefore;
  if (el & wpseSpaceAfter) f.spaceAfter = r.par.spaceAfter;
  if (el & wpseSpaceBetween) f.lineSpacing = r.par.lineSpacing;
  if (el & wpseMultSpaceBetween) f.Set(paprMultSpacing, r.par.Has(paprMultSpacing));
  if (el & wpseAlign) f.align = r.par.align;
  if (el & wpseKeepTogether) f.Set(paprKeep, r.par.Has(paprKeep));
  if (el & wpseKeepNext) f.Set(paprKeepN, r.par.Has(paprKeepN));
  if (el & wpsePageBreak) f.Set(paprNewPage, r.par.Has(paprNewPage));
  if (el & wpseBrdLines)
    f.border.flags = static_cast<uint16_t>((f.border.flags & ~kLineFlags) | (r.par.border.flags & kLineFlags));
  if (el & wpseBrdType)
    f.border.flags = static_cast<uint16_t>((f.border.flags & ~kTypeFlags) | (r.par.border.flags & kTypeFlags));
  if (el & wpseBrdWidth) f.border.width = r.par.border.width;
  if (el & wpseBorderSpacing) f.border.spacing = r.par.border.spacing;
  if (el & wpseShading) f.shading.percent = r.par.shading.percent;
  auto color = [&](uint32_t rgb) {
    int c = doc.ColorToNr(rgb, true);
    return static_cast<uint16_t>(c < 0 ? 0 : c);
  };
  // A style holds one border colour, so it goes to all sides; ReadFromPar accordingly takes just
  // the first.
  if (el & wpseBrdColor) f.border.colors.fill(color(r.borderColor));
  if (el & wpseColor) f.color = color(r.parColor);
  if (el & wpseShadingColor) f.shading.color = color(r.shadingColor);
  if (el & wpseTabs) {
    // The style's stops replace the old ones instead of joining them. The paragraph keeps only a
    // set of indexes into the table in the document header.
    f.tabs.reset();
    for (const TTabStop& t : r.tabs) {
      int k = doc.Header().AddTab(t.pos, t.kind);
      if (k >= 0) f.tabs.set(static_cast<size_t>(k));   // a full table drops the stop
    }
  }
}

}  // namespace

// Changes the format and the paragraph attribute, not the attributes of existing characters;
// ApplyToChars does that. Work is done on copies because applying may extend the document's
// tables, and the result is written back afterwards.
void ApplyPar(TRichDocument& doc, size_t par, const TStyleRecord& r, uint32_t parMask,
              uint32_t charMask) {
  if (par >= doc.ParCount()) return;
  TParFormat f = doc.Par(par).fmt;
  ApplyParFormat(doc, f, r, parMask);
  doc.ParMutable(par).fmt = f;
  TAttr a = doc.Par(par).parAttr;
  ApplyPa(doc, a, r, charMask);
  doc.ParMutable(par).parAttr = a;
}

// Goes character by character, so attributes that the record does not define may still differ
// within the paragraph.
void ApplyToChars(TRichDocument& doc, size_t par, const TStyleRecord& r, uint32_t charMask) {
  if (par >= doc.ParCount()) return;
  TParagraph& p = doc.ParMutable(par);
  for (uint32_t i = 0; i < p.Length(); ++i) {
    TAttr a = p.AttrAt(i);
    ApplyPa(doc, a, r, charMask);
    doc.ParMutable(par).SetCharAttr(i, a);
  }
}

// ---------------------------------------------------------------------------
// TStyleCollection
// ---------------------------------------------------------------------------

TParStyle* TStyleCollection::Find(std::string_view name) {
  for (auto& s : styles_)
    if (EqNoCase(s->Name(), name)) return s.get();
  return nullptr;
}

const TParStyle* TStyleCollection::Find(std::string_view name) const {
  for (const auto& s : styles_)
    if (EqNoCase(s->Name(), name)) return s.get();
  return nullptr;
}

// Styles are held by pointer, so the returned reference stays valid when later additions grow the
// list; deleting, clearing or assigning ends it.
TParStyle& TStyleCollection::Add(std::string_view name) {
  if (TParStyle* s = Find(name)) return *s;
  styles_.push_back(std::make_unique<TParStyle>(std::string(name)));
  return *styles_.back();
}

bool TStyleCollection::Delete(std::string_view name) {
  for (auto it = styles_.begin(); it != styles_.end(); ++it)
    if (EqNoCase((*it)->Name(), name)) {
      styles_.erase(it);
      return true;
    }
  return false;
}

// Copies the styles themselves, so the collections stay independent. The list is emptied first,
// which is why the assignment operator checks for self-assignment.
void TStyleCollection::Assign(const TStyleCollection& o) {
  styles_.clear();
  for (const auto& s : o.styles_) styles_.push_back(std::make_unique<TParStyle>(*s));
}

std::string TStyleCollection::SaveToIni() const {
  std::string out = "[WPTOOLS-STYLES]\r\n";
  for (const auto& s : styles_) {
    out += "[" + s->Name() + "]\r\n";
    for (const auto& [k, v] : s->Values()) out += k + "=" + v + "\r\n";
  }
  return out;
}

// The style file header must come before any other content except blank and ";" lines. Every false
// return happens before the first style is taken, so a rejected text leaves the collection
// unchanged.
bool TStyleCollection::AppendFromIni(std::string_view text) {
  constexpr size_t kMaxStyles = 10000, kMaxLines = 1000;
  TParStyle* cur = nullptr;
  bool header = false;
  size_t lines = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find('\n', i);
    if (j == std::string_view::npos) j = text.size();
    std::string_view line = text.substr(i, j - i);
    i = j + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      std::string_view name = line.substr(1, line.size() - 2);
      if (!header) {
        if (!EqNoCase(name, "WPTOOLS-STYLES")) return false;
        header = true;
        continue;
      }
      // At the limit existing styles can still be updated, but new ones are passed over. Clearing
      // cur keeps their lines from landing in the preceding style.
      if (!Find(name) && styles_.size() >= kMaxStyles) {
        cur = nullptr;
        continue;
      }
      cur = &Add(name);
      // A style in the text replaces the old definition as a whole; lines it no longer has must
      // not linger.
      cur->ClearValues();
      lines = 0;
      continue;
    }
    if (!header) return false;
    size_t eq = line.find('=');
    // Lines without "=", lines outside an accepted style and those beyond the limit are ignored.
    // The split is at the first "=", so a value may contain that sign.
    if (!cur || eq == std::string_view::npos || ++lines > kMaxLines) continue;
    cur->SetValue(line.substr(0, eq), line.substr(eq + 1));
  }
  return header;
}

// An empty file fails as well, because it has no header section.
bool TStyleCollection::AppendFromFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::stringstream ss;
  ss << f.rdbuf();
  if (f.bad()) return false;
  return AppendFromIni(ss.str());
}

bool TStyleCollection::SaveToFile(const std::string& path) const {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  std::string t = SaveToIni();
  f.write(t.data(), static_cast<std::streamsize>(t.size()));
  return static_cast<bool>(f);
}

// Each definition is parsed once and keyed by the document's style number. The records are
// gathered before any entry is changed, so the style sheet is not modified while it is being
// walked.
void TStyleCollection::UpdateAll(TRichDocument& doc) const {
  std::unordered_map<int, TStyleRecord> records;
  for (const auto& [nr, def] : doc.Styles()) {
    const TParStyle* s = Find(def.name);
    if (s) records.emplace(nr, s->TranslateToBinary());
  }
  for (auto& [nr, rec] : records) {
    // The document's style sheet entry takes the definition.
    TStyleDef def = *doc.Style(nr);
    ApplyParFormat(doc, def.par, rec, wpseAllPar);
    ApplyPa(doc, def.attr, rec, wpseAllChar);
    doc.SetStyle(nr, def);
  }
  // Defined elements overwrite direct formatting of the paragraph; undefined ones keep it.
  // Paragraphs whose style is not in the collection are passed over.
  for (size_t i = 0; i < doc.ParCount(); ++i) {
    auto it = records.find(doc.Par(i).fmt.style);
    if (it != records.end()) ApplyPar(doc, i, it->second);
  }
}

bool TStyleCollection::ApplyStyleToPar(TRichDocument& doc, size_t par, std::string_view name) const {
  const TParStyle* s = Find(name);
  if (!s || par >= doc.ParCount()) return false;
  int nr = doc.GetStyleNrForName(s->Name());
  if (nr < 0) return false;
  // The number must be set before ApplyPar, which copies the current format, style included, and
  // writes it back. The name passed on is the collection's spelling, not the caller's.
  doc.ParMutable(par).fmt.style = static_cast<uint16_t>(nr);
  ApplyPar(doc, par, s->TranslateToBinary());
  return true;
}

}  // namespace richedit
