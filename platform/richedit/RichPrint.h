// Printing and PDF of a rich-text document: the pages of its paged layout
// with headers, footers and page fields, through Qt's printer (TPrinter) or
// QPdfWriter. Hidden text is neither printed nor exported.
#pragma once

#include "platform/richedit/RichDocument.h"
#include "platform/vcl/Printers.h"

#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace richedit {

class TRichLayout;

// Document information of an exported PDF (code page 1250 texts).
struct TPdfInfo {
  std::string title;
  std::string author;
  std::string producer;
  std::string creator;
  // Pictures are stored as JPEG of this quality, each encoded once from the
  // picture (a picture with transparency, and every picture at 0 or 100, as
  // Qt writes it).
  int jpegQuality = 75;
};

struct TRichPrintJob {
  int fromPage = 1;                 // 1-based range; toPage 0 = the last page
  int toPage = 0;
  TPrintPageSet pages = ppsAll;     // all, odd or even pages of the range
  // When not empty, the pages to print (1-based, in this order) in place
  // of the range; pages the document does not have are left out.
  std::vector<int> pageList;
  int copies = 1;
  bool collate = true;
  std::string title;                // the job's name
};

// Paints one page (0-based) of a laid-out document on a painter whose
// device has `dpi` dots per inch, the page's top left corner at the origin.
void PaintRichPage(QPainter& p, const TRichLayout& layout, int page, double dpi, int jpegQuality = 0);

// Writes the document as PDF (fonts embedded, the given document
// information). False, with a Czech message in *error, when the file
// cannot be written.
bool ExportRichPdf(const TRichDocument& doc, const AnsiString& fileName, const TPdfInfo& info,
                   std::string* error = nullptr);

// Called after a printed page is painted, with the page's header area (the
// top margin) or footer area (the bottom margin) between the side margins,
// in device pixels of the painter; the page number (1-based) and the number
// of the page's first line (header) or last line (footer), counted from the
// start of the document (1-based, 0 for a page without lines).
using TRichPrintAreaHook =
    std::function<void(QPainter& p, int x, int y, int w, int h, int pageNumber, int lineNumber)>;
struct TRichPrintHooks {
  TRichPrintAreaHook header, footer;
};

// Prints the document on the printer (Printer() when none). Copies the
// printer does not make itself are printed page by page. False, with a
// Czech message, when the printer cannot start or the range is empty.
bool PrintRichDocument(const TRichDocument& doc, const TRichPrintJob& job, TPrinter* printer = nullptr,
                       std::string* error = nullptr, const TRichPrintHooks* hooks = nullptr);

// Replaces the document information of a PDF file by an incremental
// update (title, author, producer, creator). False when the file is not a
// PDF this function understands; the file is then unchanged.
bool SetPdfDocumentInfo(const AnsiString& fileName, const TPdfInfo& info);

}  // namespace richedit
