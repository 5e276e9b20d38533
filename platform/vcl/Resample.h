// Resampling of 32-bit pixels with the Lanczos-3 filter (separable, three
// lobes), shared by the bitmaps of this layer and the image layer's resize.
#pragma once

#include <cstdint>
#include <functional>

namespace vcl {

// Resamples `src` (sw × sh pixels 0xAARRGGBB, rows top to bottom) into `dst`
// (dw × dh pixels), each of the four channels on its own. `progress`, when
// given, is told the part done in per cent (0 to 100) as the rows go.
// Nothing happens for a size below 1.
void ResampleLanczos3Pixels(const std::uint32_t* src, int sw, int sh, std::uint32_t* dst, int dw, int dh,
                            const std::function<void(int)>& progress = {});

}  // namespace vcl
