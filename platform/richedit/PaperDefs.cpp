/*
 * Fills a list of papers from Qt's page sizes, converted from points to twips. Both sources, the
 * printer's sizes and the fixed list, go through Add, which numbers the papers in order from 1.
 * Init clears the old list only once a printer has reported sizes, and falls back to InitBuiltIn
 * when none of them is usable.
 */
#include "platform/richedit/PaperDefs.h"

#include <QPageSize>
#include <QPrinterInfo>

#include <cstdlib>

namespace richedit {

namespace {

// A point is 20 twips, and the added half rounds to the nearest: 595 points give 11900.
int ToTwips(double points) { return static_cast<int>(points * 20.0 + 0.5); }

// Page names are Latin text; anything else is dropped to keep the names
// valid code page 1250.
std::string Cp1250Name(const QString& s)
{
  std::string out;
  for (QChar c : s) {
    ushort u = c.unicode();
    if (u >= 32 && u < 127) out += static_cast<char>(u);
  }
  return out;
}

}  // namespace

void TWPPaperDefinitionCollection::Add(const std::string& name, int width, int height)
{
  TWPPaperDefinition d;
  d.name = name;
  d.width = width;
  d.height = height;
  // Unique because the list only grows or is cleared whole.
  d.id = static_cast<int>(items_.size()) + 1;
  items_.push_back(d);
}

void TWPPaperDefinitionCollection::InitBuiltIn()
{
  items_.clear();
  fromPrinter_ = false;
  const QPageSize::PageSizeId ids[] = {
      QPageSize::A3,     QPageSize::A4,      QPageSize::A5,        QPageSize::A6,
      QPageSize::B4,     QPageSize::B5,      QPageSize::Letter,    QPageSize::Legal,
      QPageSize::Executive, QPageSize::Tabloid, QPageSize::EnvelopeDL, QPageSize::EnvelopeC5,
      QPageSize::EnvelopeC4, QPageSize::Envelope10};
  for (QPageSize::PageSizeId id : ids) {
    QSizeF pt = QPageSize::definitionSize(id);
    QPageSize ps(id);
    QSizeF size = QPageSize::size(id, QPageSize::Point);
    (void)pt;
    Add(Cp1250Name(ps.name()), ToTwips(size.width()), ToTwips(size.height()));
  }
}

void TWPPaperDefinitionCollection::Init(bool fromPrinter)
{
  if (fromPrinter) {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
      const auto all = QPrinterInfo::availablePrinters();
      if (!all.isEmpty()) info = all.first();
    }
    if (!info.isNull()) {
      const auto sizes = info.supportedPageSizes();
      if (!sizes.isEmpty()) {
        items_.clear();
        fromPrinter_ = true;
        for (const QPageSize& ps : sizes) {
          if (!ps.isValid()) continue;
          QSizeF size = ps.size(QPageSize::Point);
          int w = ToTwips(size.width()), h = ToTwips(size.height());
          if (w <= 0 || h <= 0) continue;
          Add(Cp1250Name(ps.name()), w, h);
        }
        // Sizes may have been reported and all skipped; the built-in list then replaces them and
        // resets fromPrinter_.
        if (!items_.empty()) return;
      }
    }
  }
  InitBuiltIn();
}

int TWPPaperDefinitionCollection::FindWH(int width, int height) const
{
  // A later match overwrites an earlier one. A request of 11906 x 16838 finds a paper of 11900 x
  // 16840, the differences being 6 and 2.
  int found = -1;
  for (int i = 0; i < Count(); ++i)
    if (std::abs(items_[static_cast<size_t>(i)].width - width) < 14 &&
        std::abs(items_[static_cast<size_t>(i)].height - height) < 14)
      found = i;
  return found;
}

}  // namespace richedit
