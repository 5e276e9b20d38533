// Reading RTF (and the stored form of formatted texts) into a
// TRichDocument. RTF is outside input: every count and size is bounded and
// malformed data gives what could be read plus a Czech error text.
#pragma once

#include "platform/richedit/RichDocument.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace richedit {

struct TRtfReadResult {
  bool ok = true;
  std::string error;      // Czech text (CP1250) of the first problem, empty when ok
  size_t consumed = 0;    // bytes used, up to and including the outermost closing brace
};

// Limits of the reader.
struct TRtfLimits {
  int maxGroupDepth = 256;
  size_t maxPictureBytes = 64u << 20;   // one picture, decoded
  int maxTableColumns = 63;
  int maxTableRows = 100000;            // rows of one table
  int maxColors = 4096;
  int maxStyles = 4096;
  size_t maxFieldInstruction = 4096;
};

class TRtfReader {
public:
  // Reads an RTF document into `doc`, replacing its text, tables, objects,
  // headers and footers. Reading stops after the brace that closes the
  // outermost group.
  static TRtfReadResult Read(std::string_view rtf, TRichDocument& doc,
                             const TRtfLimits& limits = {});

  // Reads the stored form of a formatted text: after blanks, tabs, CR, LF
  // and backspaces, "{\rtf" starts an RTF document; anything else is plain
  // CP1250 text up to and including the first NUL byte.
  static TRtfReadResult ReadStored(std::string_view data, TRichDocument& doc);

  // Loads RTF at a position of an existing document, keeping its text
  // (fonts, colours, styles, tabs and objects are translated into doc's).
  // Returns the position after the inserted text in `endPos`.
  static TRtfReadResult InsertAt(std::string_view rtf, TRichDocument& doc, uint32_t pos,
                                 uint32_t* endPos = nullptr);

  // True when the data (after leading blanks, tabs, CR, LF, BS) begins with "{\rtf".
  static bool LooksLikeRtf(std::string_view data);
};

// Plain ("ANSI") text in CP1250: CR LF, CR or LF end a paragraph.
TRichDocument PlainTextToDocument(std::string_view text, const TAttr& attr = TAttr{});
// Plain text of the document, paragraphs ended by CR LF (none after the last).
std::string DocumentToPlainText(const TRichDocument& doc, bool includeHidden = true);

}  // namespace richedit
