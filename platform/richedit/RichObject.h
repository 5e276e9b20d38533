// Objects embedded in a rich-text document: pictures, merge fields, text
// fields (page number, page count, named fields) and the report engine's
// marker objects. A character whose TAttr::object is non-zero refers to one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace richedit {

enum class TObjectKind : uint8_t {
  Picture = 1,
  MergeFieldStart = 2,   // the field's start character (e.g. a hidden "[")
  MergeFieldEnd = 3,     // invisible end of the field's contents
  TextField = 4,         // PAGE, NUMPAGES or a named field, text supplied by the field hook
  Marker = 5,            // the report engine's command marker
  // RTF that this model does not edit (a footnote, a comment, a nested
  // table, a bookmark), kept as read: `name` holds the RTF text, which the
  // writer puts back where the character stands. `tag` kRtfGroupEndsPars:
  // the text ends paragraphs of its own (a nested table).
  RtfGroup = 6,
};

constexpr int32_t kRtfGroupEndsPars = 1;
// The two pieces of another program's field kept around its result text:
// the start ("{\field{\*\fldinst ...}{\fldrslt ") and the end ("}}"), paired
// by `writeMode`. The writer writes a pair only when both stand in one
// paragraph, start first; otherwise the result stays as plain text.
constexpr int32_t kRtfFieldStart = 2;
constexpr int32_t kRtfFieldEnd = 3;

enum class TPictureFormat : uint8_t {
  Unknown = 0, Jpeg = 1, Png = 2, Bmp = 3, Gif = 4, Tiff = 5, Wmf = 6, Emf = 7,
};

// Format from a file extension ("jpg", ".PNG" ...); Unknown when not a picture.
TPictureFormat PictureFormatForExtension(std::string_view ext);
// Format from the first bytes of picture data; Unknown when not recognised.
TPictureFormat PictureFormatFromData(std::string_view data);

struct TRichObject {
  TObjectKind kind = TObjectKind::Picture;
  // Picture: object name. Merge field start: field name. Text field: the
  // field name ("PAGE", "NUMPAGES", "NP", ...). Marker: its short text.
  std::string name;
  int32_t tag = 0;               // object tag (999 = placeholder picture)
  char markerType = 0;           // marker: type character ("@")
  // Pictures.
  TPictureFormat format = TPictureFormat::Unknown;
  std::shared_ptr<const std::string> data;   // encoded picture bytes (BMP as a file)
  int32_t contentsWidth = 0, contentsHeight = 0;   // pixels (\picw, \pich)
  int32_t widthTw = 0, heightTw = 0;               // shown size in twips
  int32_t writeMode = 0;                           // RTF write mode of the pack

  bool SameContents(const TRichObject& o) const;
};

// Pixel size from the picture data (JPEG, PNG, BMP, GIF); false when unknown.
bool PictureSizeFromData(std::string_view data, int32_t& width, int32_t& height);

// A picture object of the given bytes: format from the data (or the file
// extension when the data tell nothing), contents size in pixels and shown
// size at 96 dpi.
TRichObject MakePicture(std::string data, std::string_view extension = {});

// The text a text field shows: page number and page count are known at
// layout and print time; the RTF writer passes page 1 and count 0.
struct TFieldContext {
  int page = 1;
  int pageCount = 0;
};
using TFieldTextHook = std::function<std::string(const std::string& name, const TFieldContext&)>;

// The global field-text hook (PAGE, NUMPAGES and named fields). Without a
// hook, PAGE gives the page number, NUMPAGES the page count and a named
// field its own name.
void SetFieldTextHook(TFieldTextHook hook);
std::string FieldText(const std::string& name, const TFieldContext& ctx);
// The hook installed now (none: the default texts above), so that a new
// hook can pass on what it does not answer itself.
TFieldTextHook GetFieldTextHook();
// The text without any hook.
std::string DefaultFieldText(const std::string& name, const TFieldContext& ctx);

}  // namespace richedit
