/*
 * Tells what kind of picture a run of bytes holds, reads its pixel size from the header, builds
 * picture objects and supplies the text of fields. MakePicture joins the picture functions: the
 * data decide the format, the extension is asked only when they tell nothing, and a size that can
 * be read is kept in pixels and in twips. Field texts go through one global hook, guarded by a
 * mutex, with DefaultFieldText as the fallback.
 */
#include "platform/richedit/RichObject.h"

#include <cctype>
#include <mutex>

namespace richedit {

TPictureFormat PictureFormatForExtension(std::string_view ext) {
  if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
  std::string e;
  for (char c : ext) e += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (e == "jpg" || e == "jpeg" || e == "jpe" || e == "jfif") return TPictureFormat::Jpeg;
  if (e == "png") return TPictureFormat::Png;
  if (e == "bmp" || e == "dib") return TPictureFormat::Bmp;
  if (e == "gif") return TPictureFormat::Gif;
  if (e == "tif" || e == "tiff") return TPictureFormat::Tiff;
  if (e == "wmf") return TPictureFormat::Wmf;
  if (e == "emf") return TPictureFormat::Emf;
  return TPictureFormat::Unknown;
}

TPictureFormat PictureFormatFromData(std::string_view d) {
  auto starts = [&](std::string_view p) { return d.substr(0, p.size()) == p; };
  if (starts("\xFF\xD8\xFF")) return TPictureFormat::Jpeg;
  if (starts("\x89PNG\r\n\x1A\n")) return TPictureFormat::Png;
  if (starts("BM")) return TPictureFormat::Bmp;
  if (starts("GIF87a") || starts("GIF89a")) return TPictureFormat::Gif;
  // These signatures hold a NUL byte, so their length is passed; a view made from the bare literal
  // would end at the NUL.
  if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4)))
    return TPictureFormat::Tiff;
  if (starts("\xD7\xCD\xC6\x9A") || starts(std::string_view("\x01\x00\x09\x00", 4)))
    return TPictureFormat::Wmf;
  // The first four bytes are too plain to prove an EMF, so the signature at offset 40 must follow.
  // The size test comes first because substr throws when its start lies past the end.
  if (d.size() >= 44 && starts(std::string_view("\x01\x00\x00\x00", 4)) &&
      d.substr(40, 4) == " EMF")
    return TPictureFormat::Emf;
  return TPictureFormat::Unknown;
}

bool PictureSizeFromData(std::string_view d, int32_t& width, int32_t& height) {
  // Bytes past the end read as 0, so the readers built on this stay in bounds. For the bytes 01
  // 2C, be16 gives 300 and le16 gives 11265.
  auto u8 = [&](size_t i) -> uint32_t { return i < d.size() ? static_cast<unsigned char>(d[i]) : 0; };
  auto be16 = [&](size_t i) { return (u8(i) << 8) | u8(i + 1); };
  auto be32 = [&](size_t i) { return (be16(i) << 16) | be16(i + 2); };
  auto le16 = [&](size_t i) { return u8(i) | (u8(i + 1) << 8); };
  auto le32 = [&](size_t i) { return le16(i) | (le16(i + 2) << 16); };
  switch (PictureFormatFromData(d)) {
    case TPictureFormat::Png:
      if (d.size() < 24) return false;
      width = static_cast<int32_t>(be32(16));
      height = static_cast<int32_t>(be32(20));
      return width > 0 && height > 0;
    case TPictureFormat::Gif:
      if (d.size() < 10) return false;
      width = static_cast<int32_t>(le16(6));
      height = static_cast<int32_t>(le16(8));
      return width > 0 && height > 0;
    case TPictureFormat::Bmp:
      if (d.size() < 26) return false;
      width = static_cast<int32_t>(le32(18));
      height = static_cast<int32_t>(le32(22));
      // A negative height marks a BMP stored top row first; the size is its magnitude.
      if (height < 0) height = -height;
      return width > 0 && height > 0;
    case TPictureFormat::Jpeg: {
      size_t i = 2;
      while (i + 9 < d.size()) {
        if (u8(i) != 0xFF) return false;
        uint32_t m = u8(i + 1);
        if (m == 0xFF) {
          ++i;
          continue;
        }
        // These markers stand alone with no length after them; taking the next bytes for one would
        // skip to a wrong place.
        if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) {
          i += 2;
          continue;
        }
        uint32_t len = be16(i + 2);
        // Frame headers carry the size; C4, C8 and CC lie in the same range but are no frame
        // headers. Marker, length and precision take five bytes, so the height stands at i + 5 and
        // the width at i + 7.
        if ((m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC) {
          height = static_cast<int32_t>(be16(i + 5));
          width = static_cast<int32_t>(be16(i + 7));
          return width > 0 && height > 0;
        }
        if (len < 2) return false;
        i += 2 + len;
      }
      return false;
    }
    default:
      return false;
  }
}

TRichObject MakePicture(std::string data, std::string_view extension) {
  TRichObject o;
  o.kind = TObjectKind::Picture;
  o.format = PictureFormatFromData(data);
  if (o.format == TPictureFormat::Unknown) o.format = PictureFormatForExtension(extension);
  int32_t w = 0, h = 0;
  if (PictureSizeFromData(data, w, h)) {
    o.contentsWidth = w;
    o.contentsHeight = h;
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so 200 pixels give 3000.
    o.widthTw = w * 15;
    o.heightTw = h * 15;
  }
  o.data = std::make_shared<const std::string>(std::move(data));
  return o;
}

bool TRichObject::SameContents(const TRichObject& o) const {
  if (kind != o.kind || name != o.name || tag != o.tag || markerType != o.markerType)
    return false;
  if (kind != TObjectKind::Picture) return true;
  if (format != o.format || contentsWidth != o.contentsWidth ||
      contentsHeight != o.contentsHeight || widthTw != o.widthTw || heightTw != o.heightTw)
    return false;
  // Missing data compare equal to empty data.
  const std::string empty;
  const std::string& a = data ? *data : empty;
  const std::string& b = o.data ? *o.data : empty;
  return a == b;
}

namespace {
std::mutex g_hookMutex;
TFieldTextHook g_hook;
}  // namespace

void SetFieldTextHook(TFieldTextHook hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_hook = std::move(hook);
}

std::string FieldText(const std::string& name, const TFieldContext& ctx) {
  TFieldTextHook hook;
  {
    // The hook is copied under the lock and called after its release, so a hook may itself call
    // FieldText or GetFieldTextHook without blocking on the mutex.
    std::lock_guard<std::mutex> lock(g_hookMutex);
    hook = g_hook;
  }
  if (hook) return hook(name, ctx);
  return DefaultFieldText(name, ctx);
}

TFieldTextHook GetFieldTextHook() {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  return g_hook;
}

std::string DefaultFieldText(const std::string& name, const TFieldContext& ctx) {
  if (name == "PAGE") return std::to_string(ctx.page);
  if (name == "NUMPAGES") return std::to_string(ctx.pageCount);
  return name;
}

}  // namespace richedit
