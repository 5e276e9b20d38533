// Writing a TRichDocument as RTF (code page 1250) and in the stored form of
// formatted texts.
//
// Besides standard RTF the writer uses a few words of our own, which other
// readers ignore: \vsparidN (paragraph tag), \vsattrN (special text kinds),
// {\*\vsobjname ...}, \vsobjtagN and \vswritemodeN in pictures,
// {\*\vspict ...} for pictures that RTF cannot carry, \vsmfstart and
// \vstextfield in field instructions, and {\*\vsmarker\vsmtypeN text} for
// the report engine's markers.
#pragma once

#include "platform/richedit/RichDocument.h"

#include <functional>
#include <string>

namespace richedit {

struct TRtfWriteOptions {
  // Line feeds inside paragraphs are written as paragraph ends.
  bool lineBreaksAsParagraphs = false;
  // Page headers and footers are written.
  bool writeHeadersFooters = true;
  // Turns a picture that RTF cannot carry (GIF, TIFF) into PNG bytes; empty
  // result or no converter: the picture is written in our own destination.
  std::function<std::string(const TRichObject&)> convertToPng;
  // Page number and count passed to the field-text hook.
  TFieldContext fieldContext;
};

class TRtfWriter {
public:
  // A complete RTF document, beginning with "{\rtf1" and ending with CR LF "}".
  static std::string Write(const TRichDocument& doc, const TRtfWriteOptions& options = {});
  // The stored form: the single NUL byte for an empty text (one empty
  // paragraph, no header or footer), otherwise the RTF document.
  static std::string WriteStored(const TRichDocument& doc);
};

}  // namespace richedit
