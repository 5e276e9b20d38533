// The photograph of the picture benchmarks: detail in every part (a
// gradient with a fine pattern over it), so that the decoders, encoders
// and transforms have work to do.
#pragma once

#include <cstdint>

#include "platform/imaging/Imaging.h"

namespace benchsupport {

inline imaging::TRaster DetailedPhotograph(int width, int height)
{
    imaging::TRaster p(width, height);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            p.At(x, y) = 0xFF000000u | (static_cast<std::uint32_t>(x * 255 / width) << 16) |
                         (static_cast<std::uint32_t>(y * 255 / height) << 8) |
                         static_cast<std::uint32_t>(128 + ((x * 7 + y * 13) % 97) / 2);
    return p;
}

}  // namespace benchsupport
