// The picture transforms of the photo editor. Each computes from a source
// picture into a new one and tells `progress` (when given) the part done in
// per cent, 0 to 100, ending with 100. An empty source gives an empty
// picture.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/imaging/Imaging.h"

namespace imaging {

using TProgress = std::function<void(int percent)>;

// Interpolated resize with the Lanczos-3 filter (the filter of the VCL
// layer's ResampleLanczos3). A size below 1 gives an empty picture.
TRaster ResizeLanczos3(const TRaster& source, int width, int height, const TProgress& progress = {});
// Plain resize: each target pixel the source pixel it falls on.
TRaster ResizePlain(const TRaster& source, int width, int height, const TProgress& progress = {});
// Cuts the margins off each side (pixels); margins below 0 count as 0. When
// nothing would be left the picture stays as it is.
TRaster Crop(const TRaster& source, int left, int top, int right, int bottom, const TProgress& progress = {});
// Turns the picture by the angle in degrees (−360 to 360), clockwise for a
// positive angle. A whole quarter turn moves the pixels exactly; any other
// angle enlarges the picture to hold the turned one, interpolates bilinearly
// and fills what lies outside the picture with white.
TRaster Rotate(const TRaster& source, double degrees, const TProgress& progress = {});
// Gamma correction: v = 255 × (v / 255)^(1 / gamma), gamma kept within 0.1
// and 7; 1 leaves the picture as it is.
TRaster Gamma(const TRaster& source, double gamma, const TProgress& progress = {});
// Brightness: round(2.55 × percent) added to each channel, within 0..255.
TRaster Brightness(const TRaster& source, int percent, const TProgress& progress = {});
// Contrast of factor c (0 to 20): v → 128 + (v − 128) × (1 + c / 10) when
// increasing, 128 + (v − 128) / (1 + c / 10) when decreasing; rounded,
// within 0..255. 0 leaves the picture as it is.
TRaster Contrast(const TRaster& source, int factor, bool increase, const TProgress& progress = {});
// Shades of grey: 0.299 red + 0.587 green + 0.114 blue, rounded.
TRaster Grey(const TRaster& source, const TProgress& progress = {});
// Draws `width` one-pixel frames of the colour around the picture's edge.
void DrawBorder(TRaster& image, int width = 6, std::uint32_t colour = 0xFF000000u);
// Copies `picture` into the rectangle [left, right) × [top, bottom) of the
// image, resized to it with the Lanczos-3 filter; the rectangle is kept
// within the image.
void CopyInto(TRaster& image, const TRaster& picture, int left, int top, int right, int bottom);

}  // namespace imaging
