// Named paragraph styles kept apart from any document: each style is a name
// and an ordered list of name=value lines ("StyleBaseOn", "StyleNextName"
// and "StyleTag" are fixed names, the rest describe the format). A style
// translates into a style record that applies to a paragraph of a
// TRichDocument and to its characters, and can be read back from one.
#pragma once

#include "platform/richedit/RichDocument.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace richedit {

// Elements of a style record.
enum TStyleParElement : uint32_t {
  wpseIndentLeft = 1u << 0,
  wpseIndentRight = 1u << 1,
  wpseIndentFirst = 1u << 2,
  wpseSpaceBefore = 1u << 3,
  wpseMultSpaceBetween = 1u << 4,
  wpseSpaceBetween = 1u << 5,
  wpseSpaceAfter = 1u << 6,
  wpseAlign = 1u << 7,
  wpseKeepTogether = 1u << 8,
  wpseKeepNext = 1u << 9,
  wpseTabs = 1u << 10,
  wpseBrdLines = 1u << 11,
  wpseBrdWidth = 1u << 12,
  wpseBrdColor = 1u << 13,
  wpseBrdType = 1u << 14,
  wpseColor = 1u << 15,
  wpseShading = 1u << 16,
  wpseShadingColor = 1u << 17,
  wpseBorderSpacing = 1u << 18,
  wpsePageBreak = 1u << 19,
  wpseAllPar = (1u << 20) - 1,
};

enum TStyleCharElement : uint32_t {
  wpseFontBold = 1u << 0,
  wpseFontItalic = 1u << 1,
  wpseFontUnderline = 1u << 2,
  wpseFontStrikeOut = 1u << 3,
  wpseFontFont = 1u << 4,
  wpseFontSize = 1u << 5,
  wpseFontColor = 1u << 6,
  wpseAllChar = (1u << 7) - 1,
};

// The binary form of a style: values with colours as RGB and the font as a
// name, so that it applies to any document.
struct TStyleRecord {
  uint32_t parElements = 0;    // elements the style defines
  uint32_t charElements = 0;
  TParFormat par;              // measures, alignment, flags, border flags/width/spacing, shading percent
  std::vector<TTabStop> tabs;
  uint32_t parColor = 0, shadingColor = 0, borderColor = 0;   // RGB
  bool bold = false, italic = false, underline = false, strikeOut = false;
  std::string fontName;
  uint16_t size = 24;          // half points
  uint32_t textColor = 0;      // RGB
};

class TParStyle {
public:
  explicit TParStyle(std::string name = {}) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::vector<std::pair<std::string, std::string>>& Values() const { return values_; }
  // The value of a line (names compared without regard to case); empty when absent.
  std::string GetValue(std::string_view name) const;
  bool HasValue(std::string_view name) const;
  // Replaces the line's value, or appends the line.
  void SetValue(std::string_view name, std::string_view value);
  void RemoveValue(std::string_view name);
  void ClearValues() { values_.clear(); }

  std::string BasedOnStyle() const { return GetValue("StyleBaseOn"); }
  std::string NextStyle() const { return GetValue("StyleNextName"); }

  // The style record of the values.
  TStyleRecord TranslateToBinary() const;
  // Sets the values from a record (only the elements it defines).
  void AssignRecord(const TStyleRecord& r);
  // Reads the values of the selected elements (0 = all) from a paragraph
  // and the attribute of its first character.
  void ReadFromPar(const TRichDocument& doc, size_t par, uint32_t parElements = 0,
                   uint32_t charElements = 0);

private:
  std::string name_;
  std::vector<std::pair<std::string, std::string>> values_;
};

// Applies the record's defined elements (limited to the masks) to the
// paragraph's format and paragraph attribute record.
void ApplyPar(TRichDocument& doc, size_t par, const TStyleRecord& r,
              uint32_t parMask = wpseAllPar, uint32_t charMask = wpseAllChar);
// Applies the record's character elements to an attribute of doc.
void ApplyPa(TRichDocument& doc, TAttr& attr, const TStyleRecord& r, uint32_t charMask = wpseAllChar);
// ApplyPa to every character of a paragraph.
void ApplyToChars(TRichDocument& doc, size_t par, const TStyleRecord& r,
                  uint32_t charMask = wpseAllChar);

class TStyleCollection {
public:
  TStyleCollection() = default;
  TStyleCollection(const TStyleCollection& o) { Assign(o); }
  TStyleCollection& operator=(const TStyleCollection& o) {
    if (this != &o) Assign(o);
    return *this;
  }

  size_t Count() const { return styles_.size(); }
  TParStyle& At(size_t i) { return *styles_[i]; }
  const TParStyle& At(size_t i) const { return *styles_[i]; }
  // Case-insensitive.
  TParStyle* Find(std::string_view name);
  const TParStyle* Find(std::string_view name) const;
  // The style of that name, added when there is none.
  TParStyle& Add(std::string_view name);
  bool Delete(std::string_view name);
  void Clear() { styles_.clear(); }
  void Assign(const TStyleCollection& o);

  // INI text: "[WPTOOLS-STYLES]", then "[name]" and the value lines, CR LF ended.
  std::string SaveToIni() const;
  // Takes every style of the text into the style of the same name or a new one.
  // False when the text is no style file.
  bool AppendFromIni(std::string_view text);
  bool AppendFromFile(const std::string& path);
  bool SaveToFile(const std::string& path) const;

  // Gives every paragraph whose style name the collection holds the
  // style's current definition (format and paragraph attribute record) and
  // updates the document's style sheet entry.
  void UpdateAll(TRichDocument& doc) const;

  // Gives the paragraph the document's style number of the name and the
  // style's format and paragraph attribute record; false (nothing changed)
  // when the collection has no style of that name.
  bool ApplyStyleToPar(TRichDocument& doc, size_t par, std::string_view name) const;

private:
  std::vector<std::unique_ptr<TParStyle>> styles_;
};

}  // namespace richedit
