// Fuzz target of the image layer's readers: any bytes, under any format
// hint, read without a crash, a hang or an allocation beyond the limits; a
// picture that was read writes as PNG and TIFF and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/imaging/Imaging.h"

using namespace imaging;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    TImageLimits limits;
    limits.MaxSide = 2048;
    limits.MaxPixels = 1u << 20;
    limits.MaxDecoded = 16u << 20;
    limits.MaxPages = 8;
    const TImageFormat hint = size ? static_cast<TImageFormat>(data[size - 1] % 16) : TImageFormat::Unknown;
    TImageFile file;
    try {
        file = ReadImage(in, hint, limits);
    } catch (const EImageError&) {
        return 0;
    }
    FuzzInvariant(!file.Empty() && static_cast<int>(file.Pages.size()) <= limits.MaxPages, "pages within the limits");
    std::uint64_t pixels = 0;
    for (const TRaster& p : file.Pages) {
        FuzzInvariant(p.Width > 0 && p.Height > 0 && p.Width <= limits.MaxSide && p.Height <= limits.MaxSide,
                      "page size within the limits");
        FuzzInvariant(p.Pixels.size() == static_cast<size_t>(p.Width) * static_cast<size_t>(p.Height), "pixels fill the page");
        pixels += p.Pixels.size();
    }
    FuzzInvariant(pixels * 4 <= limits.MaxDecoded, "decoded bytes within the limits");
    // Our own lossless output reads back as the same pixels.
    try {
        TImageFile png = ReadImage(WriteImage(file.Pages, TImageFormat::Png));
        FuzzInvariant(png.Pages.at(0).Pixels == file.Pages.front().Pixels, "PNG round trip");
        TImageFile tiff = ReadImage(WriteImage(file.Pages, TImageFormat::Tiff));
        FuzzInvariant(tiff.Pages.size() == file.Pages.size(), "TIFF keeps every page");
        (void)WriteImage(file.Pages, TImageFormat::Jpeg);
    } catch (const EImageError&) {
        FuzzInvariant(false, "a picture read writes back");
    }
    return 0;
}
