// The image layer: pictures read from and written to their files. JPEG, PNG
// and TIFF (any number of pages) are read and written; BMP, GIF, PNM (PBM,
// PGM, PPM) and ICO are read. Every reader bounds the picture's size, its
// page count and the memory it decodes into; a damaged or unsupported file
// raises EImageError with a Czech message and never crashes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Graphics.h"

namespace imaging {

// A picture of 32-bit pixels 0xAARRGGBB, rows top to bottom.
struct TRaster {
    int Width = 0;
    int Height = 0;
    // The resolution stored with the picture, dots per inch (0: none).
    int XDpi = 0;
    int YDpi = 0;
    std::vector<std::uint32_t> Pixels;

    TRaster() = default;
    TRaster(int w, int h, std::uint32_t fill = 0xFFFFFFFFu);
    bool Empty() const { return Width <= 0 || Height <= 0; }
    std::uint32_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)]; }
    std::uint32_t At(int x, int y) const
    {
        return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
    bool Opaque() const;
    bool operator==(const TRaster& other) const = default;
};

enum class TImageFormat {
    Unknown,
    Jpeg,
    Png,
    Tiff,
    Bmp,
    Gif,
    Pnm,
    Ico,
    // Listed in the picture dialogs but not read by this program.
    Eps,
    Wmf,
    Emf,
    Pcx,
    Dcx,
    Tga,
    Afi,
    Vst,
};

// "JPEG", "PNG", "TIFF", "BMP", "GIF", "PNM", "ICO", "EPS", ...; "" for none.
const char* FormatName(TImageFormat format);
// The format a file's first bytes announce; Unknown when none does (TGA,
// AFI and VST carry no mark and are known by their extension only).
TImageFormat DetectFormat(std::string_view bytes);
// The format of a file extension (with or without its dot, any letter case).
TImageFormat FormatForExtension(std::string_view ext);
// Whether this program reads / writes the format.
bool CanRead(TImageFormat format);
bool CanWrite(TImageFormat format);

// The bounds every reader keeps.
struct TImageLimits {
    int MaxSide = 32768;                                   // pixels per side
    std::uint64_t MaxPixels = std::uint64_t(120) << 20;    // per page
    std::uint64_t MaxDecoded = std::uint64_t(768) << 20;   // bytes of all pages
    int MaxPages = 256;
    std::uint64_t MaxFileBytes = std::uint64_t(512) << 20;
};

// A failure of the image layer; Message is the Czech text shown to the user.
VESTORA_DECLARE_EXCEPTION(EImageError, EInvalidGraphic)

// The texts of the errors.
extern const char* const DamagedImageText;  // "Obrázek nelze načíst, ..."

// A picture file's pages (one for every format but TIFF) and its format.
struct TImageFile {
    TImageFormat Format = TImageFormat::Unknown;
    std::vector<TRaster> Pages;
    bool Empty() const { return Pages.empty() || Pages.front().Empty(); }
};

// Reads a picture from its bytes, the format by the bytes; `hint` names
// the format of a file without a mark (by its extension). Raises EImageError.
TImageFile ReadImage(std::string_view bytes, TImageFormat hint = TImageFormat::Unknown,
                     const TImageLimits& limits = TImageLimits());
// Reads a picture file (the name in the system's code page).
TImageFile ReadImageFile(const AnsiString& fileName, const TImageLimits& limits = TImageLimits());

// The Czech error for a format that is not written.
AnsiString CannotWriteText(TImageFormat format);

// The bytes of the pages in a written format (JPEG and PNG take the first
// page). Raises EImageError for a format that is not written.
std::string WriteImage(const std::vector<TRaster>& pages, TImageFormat format, int jpegQuality = 90);
// Writes the pages to a file in the format of its extension; raises
// EImageError when the extension names no written format or the file cannot
// be written (the file is replaced only when the new bytes are complete).
void WriteImageFile(const AnsiString& fileName, const std::vector<TRaster>& pages, int jpegQuality = 90);

// The codecs, one per library.
TRaster ReadJpeg(std::string_view bytes, const TImageLimits& limits);
// A JPEG decoded reduced by 1/reduction (1, 2, 4 or 8; anything else reads
// it whole) through libjpeg's DCT scaling, which skips most of the work of a
// full decoding: ceil(width / reduction) × ceil(height / reduction) pixels.
// The limits apply to the picture's own size; damaged data raises the same
// errors as at full size.
TRaster ReadJpeg(std::string_view bytes, const TImageLimits& limits, int reduction);
// The size a JPEG's header announces, nothing decoded; false for other
// bytes, a damaged header or a size beyond the limits.
bool ReadJpegSize(std::string_view bytes, int& width, int& height, const TImageLimits& limits = TImageLimits());
// The largest reduction (8, 4 or 2; 1 for none) whose reduced decoding of
// a width × height JPEG still is at least needWidth × needHeight.
int JpegReduction(int width, int height, int needWidth, int needHeight);
std::string WriteJpeg(const TRaster& image, int quality);
TRaster ReadPng(std::string_view bytes, const TImageLimits& limits);
std::string WritePng(const TRaster& image);
std::vector<TRaster> ReadTiff(std::string_view bytes, const TImageLimits& limits);
std::string WriteTiff(const std::vector<TRaster>& pages);
// BMP, GIF, PNM and ICO through the platform's image readers.
TRaster ReadOther(std::string_view bytes, TImageFormat format, const TImageLimits& limits);

// Checks a page's size against the limits, with what `decoded` pages already
// took; raises EImageError.
void CheckSize(std::uint64_t width, std::uint64_t height, const TImageLimits& limits, std::uint64_t decoded = 0);

// The formats the loader offers; RegisterFormats makes every one of them
// available (readers of the platform loaded) and is safe to call again.
void RegisterFormats();
std::vector<TImageFormat> AvailableFormats();

// Scales a picture to the size (area averaging when shrinking, bilinear when
// enlarging); an empty picture or a size below 1 gives an empty picture.
TRaster Scaled(const TRaster& image, int width, int height);
// The largest zoom (per cent, at least 1) at which the picture fits the box.
int FitZoom(int imageWidth, int imageHeight, int boxWidth, int boxHeight);

}  // namespace imaging
