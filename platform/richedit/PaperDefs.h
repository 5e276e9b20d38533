// The papers a page can be set to: name, width and height in twips and an
// id. Init(true) takes the papers of the default printer CUPS reports and,
// without a printer, the editor's own list of common papers (Qt's standard
// page sizes).
#pragma once

#include <string>
#include <vector>

namespace richedit {

struct TWPPaperDefinition {
  std::string name;     // code page 1250
  int width = 0;        // twips, portrait
  int height = 0;
  int id = 0;           // unique in its collection
};

class TWPPaperDefinitionCollection {
public:
  // Fills the list: the printer's papers when fromPrinter and a printer is
  // installed, else the built-in list.
  void Init(bool fromPrinter);
  // The built-in list alone.
  void InitBuiltIn();
  int Count() const { return static_cast<int>(items_.size()); }
  const TWPPaperDefinition& At(int i) const { return items_[static_cast<size_t>(i)]; }
  void Clear() { items_.clear(); }
  void Add(const std::string& name, int width, int height);
  // The last paper whose width and height each differ from the given ones by
  // less than 14 twips; -1 when none does.
  int FindWH(int width, int height) const;
  // Whether the list came from a printer.
  bool FromPrinter() const { return fromPrinter_; }

private:
  std::vector<TWPPaperDefinition> items_;
  bool fromPrinter_ = false;
};

}  // namespace richedit
