// Pictures on the clipboard as file bytes, read by the image layer's own
// readers (with their size limits) rather than by the platform's.
#pragma once

#include <string>

#include "platform/imaging/Imaging.h"

namespace imaging {

// The bytes of the clipboard's picture in the first format it offers of
// BMP, PNG and TIFF (in this order); a picture offered only as pixels is
// taken as PNG. Empty when the clipboard holds no picture.
std::string ClipboardImageBytes();
// Puts picture bytes on the clipboard under the format's type ("image/png",
// "image/bmp", "image/tiff"), as another program would.
void SetClipboardImageBytes(const std::string& bytes, TImageFormat format);

}  // namespace imaging
