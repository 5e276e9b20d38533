// Format detection, the dispatch to the codecs, files and scaling.
#include "platform/imaging/Imaging.h"

#include "platform/win/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/win/Codepage.h"

namespace imaging {

// Shared by the size check, the decoding dispatch and the file reader, so empty, unrecognised and
// undecodable input all give the user the same message.
const char* const DamagedImageText = "Obrázek nelze načíst, soubor je poškozen nebo jde o nepodporovaný formát.";

// Each side is clamped before the multiplication, so a negative size gives an empty raster instead
// of a huge allocation, and Pixels starts with exactly Width × Height elements.
TRaster::TRaster(int w, int h, std::uint32_t fill)
    : Width(std::max(w, 0)), Height(std::max(h, 0)),
      Pixels(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), fill)
{
}

// True for a raster without pixels as well, because all_of holds on an empty range.
bool TRaster::Opaque() const
{
    return std::all_of(Pixels.begin(), Pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; });
}

// Unknown yields an empty string, so CannotWriteText puts its own words in its place.
const char* FormatName(TImageFormat format)
{
    switch (format) {
    case TImageFormat::Jpeg: return "JPEG";
    case TImageFormat::Png: return "PNG";
    case TImageFormat::Tiff: return "TIFF";
    case TImageFormat::Bmp: return "BMP";
    case TImageFormat::Gif: return "GIF";
    case TImageFormat::Pnm: return "PNM";
    case TImageFormat::Ico: return "ICO";
    case TImageFormat::Eps: return "EPS";
    case TImageFormat::Wmf: return "WMF";
    case TImageFormat::Emf: return "EMF";
    case TImageFormat::Pcx: return "PCX";
    case TImageFormat::Dcx: return "DCX";
    case TImageFormat::Tga: return "TGA";
    case TImageFormat::Afi: return "AFI";
    case TImageFormat::Vst: return "VST";
    case TImageFormat::Unknown: break;
    }
    return "";
}

// Looks only at the leading bytes and also recognises formats that CanRead refuses, so that
// ReadImage can name them in its error. TGA, AFI and VST are not detected here; they are known by
// extension alone.
TImageFormat DetectFormat(std::string_view b)
{
    // The signatures are passed as sv literals because several contain zero bytes, at which a
    // plain C string would end.
    auto starts = [b](std::string_view magic) { return b.size() >= magic.size() && b.substr(0, magic.size()) == magic; };
    using namespace std::string_view_literals;
    if (starts("\xFF\xD8\xFF"sv)) return TImageFormat::Jpeg;
    if (starts("\x89PNG\r\n\x1A\n"sv)) return TImageFormat::Png;
    // Classic TIFF (42, '*') and BigTIFF (43, '+'), each in little-endian and big-endian order.
    if (starts("II*\0"sv) || starts("MM\0*"sv) || starts("II+\0"sv) || starts("MM\0+"sv)) return TImageFormat::Tiff;
    if (starts("BM"sv)) return TImageFormat::Bmp;
    if (starts("GIF87a"sv) || starts("GIF89a"sv)) return TImageFormat::Gif;
    // The character after the digit must be white space or the start of a comment, otherwise
    // ordinary text beginning with "P1" would pass for a picture.
    if (b.size() >= 3 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6' &&
        (b[2] == ' ' || b[2] == '\n' || b[2] == '\r' || b[2] == '\t' || b[2] == '#'))
        return TImageFormat::Pnm;
    // Bytes 4 and 5 hold the number of images in the icon file; a file announcing none is not
    // taken as an icon.
    if (starts("\0\0\1\0"sv) && b.size() >= 6 && (b[4] != 0 || b[5] != 0)) return TImageFormat::Ico;
    if (starts("%!PS"sv) || starts("\xC5\xD0\xD3\xC6"sv)) return TImageFormat::Eps;
    if (starts("\xD7\xCD\xC6\x9A"sv) || starts("\x01\0\x09\0"sv) || starts("\x02\0\x09\0"sv)) return TImageFormat::Wmf;
    // The first four bytes are too common to decide alone, so the " EMF" mark at offset 40 is
    // required too, hence the minimum of 44 bytes.
    if (starts("\x01\0\0\0"sv) && b.size() >= 44 && b.substr(40, 4) == " EMF"sv) return TImageFormat::Emf;
    if (starts("\xB1\x68\xDE\x3A"sv)) return TImageFormat::Dcx;
    // The cast matters where char is signed: a byte such as 0x90 would be negative and pass the <=
    // 5 test. This is a weak three-byte test, so it comes after the longer signatures.
    if (b.size() >= 4 && b[0] == 0x0A && static_cast<unsigned char>(b[1]) <= 5 && b[2] == 1) return TImageFormat::Pcx;
    return TImageFormat::Unknown;
}

// Accepts "jpg", ".jpg" and ".JPG" alike; an empty or unlisted extension gives Unknown.
TImageFormat FormatForExtension(std::string_view ext)
{
    if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
    std::string e(ext);
    // Goes through unsigned char because tolower is undefined for negative values other than EOF.
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const struct {
        const char* ext;
        TImageFormat format;
    } table[] = {{"jpg", TImageFormat::Jpeg}, {"jpeg", TImageFormat::Jpeg}, {"jpe", TImageFormat::Jpeg},
                 {"png", TImageFormat::Png},  {"tif", TImageFormat::Tiff},  {"tiff", TImageFormat::Tiff},
                 {"bmp", TImageFormat::Bmp},  {"dib", TImageFormat::Bmp},   {"gif", TImageFormat::Gif},
                 {"pbm", TImageFormat::Pnm},  {"pgm", TImageFormat::Pnm},   {"ppm", TImageFormat::Pnm},
                 {"pnm", TImageFormat::Pnm},  {"ico", TImageFormat::Ico},   {"eps", TImageFormat::Eps},
                 {"wmf", TImageFormat::Wmf},  {"emf", TImageFormat::Emf},   {"pcx", TImageFormat::Pcx},
                 {"pcc", TImageFormat::Pcx},  {"dcx", TImageFormat::Dcx},   {"tga", TImageFormat::Tga},
                 {"afi", TImageFormat::Afi},  {"vst", TImageFormat::Vst}};
    for (const auto& t : table)
        if (e == t.ext) return t.format;
    return TImageFormat::Unknown;
}

// Must agree with the cases of the switch in ReadImage and with the list in RegisterFormats; a new
// readable format has to be added in all three.
bool CanRead(TImageFormat f)
{
    switch (f) {
    case TImageFormat::Jpeg:
    case TImageFormat::Png:
    case TImageFormat::Tiff:
    case TImageFormat::Bmp:
    case TImageFormat::Gif:
    case TImageFormat::Pnm:
    case TImageFormat::Ico: return true;
    default: return false;
    }
}

// Must agree with the formats that WriteImage dispatches.
bool CanWrite(TImageFormat f) { return f == TImageFormat::Jpeg || f == TImageFormat::Png || f == TImageFormat::Tiff; }

// Takes the size at four bytes per pixel and adds it to `decoded`, the bytes already counted by
// the caller. A 1000 × 500 picture adds 2,000,000 bytes, and reaching MaxDecoded exactly is still
// allowed.
void CheckSize(std::uint64_t width, std::uint64_t height, const TImageLimits& limits, std::uint64_t decoded)
{
    if (width == 0 || height == 0) throw EImageError(DamagedImageText);
    // A limit below 1 counts as 1; a negative one converted to unsigned would otherwise allow
    // nearly any side.
    const std::uint64_t side = static_cast<std::uint64_t>(std::max(limits.MaxSide, 1));
    const std::uint64_t bytes = width * height * 4;
    // The sides are tested first: sizes large enough to wrap the products are refused there, and
    // for sides within an int limit width × height × 4 fits in 64 bits.
    if (width > side || height > side || width * height > limits.MaxPixels || decoded + bytes > limits.MaxDecoded) {
        char text[200];
        std::snprintf(text, sizeof text, "Obrázek nelze načíst, je příliš velký (%llu × %llu bodů).",
                      static_cast<unsigned long long>(width), static_cast<unsigned long long>(height));
        throw EImageError(text);
    }
}

namespace {
[[noreturn]] void unsupported(TImageFormat f)
{
    throw EImageError(AnsiString("Obrázek nelze načíst, formát ") + FormatName(f) + " tento program neumí číst.");
}
}  // namespace

// The bytes alone decide which codec runs. The hint only selects the error text when no signature
// matches, so a PNG named .jpg is still read as PNG.
TImageFile ReadImage(std::string_view bytes, TImageFormat hint, const TImageLimits& limits)
{
    RegisterFormats();
    if (bytes.empty() || bytes.size() > limits.MaxFileBytes) throw EImageError(DamagedImageText);
    TImageFile file;
    file.Format = DetectFormat(bytes);
    if (file.Format == TImageFormat::Unknown) {
        // For example, unrecognised bytes with the hint TGA report that TGA cannot be read, while
        // the hint JPEG reports damaged data.
        if (hint != TImageFormat::Unknown && !CanRead(hint)) unsupported(hint);
        throw EImageError(DamagedImageText);
    }
    switch (file.Format) {
    case TImageFormat::Jpeg: file.Pages.push_back(ReadJpeg(bytes, limits)); break;
    case TImageFormat::Png: file.Pages.push_back(ReadPng(bytes, limits)); break;
    case TImageFormat::Tiff: file.Pages = ReadTiff(bytes, limits); break;
    case TImageFormat::Bmp:
    case TImageFormat::Gif:
    case TImageFormat::Pnm:
    case TImageFormat::Ico: file.Pages.push_back(ReadOther(bytes, file.Format, limits)); break;
    // Reached by formats that are detected but have no reader here, such as EPS or WMF.
    default: unsupported(file.Format);
    }
    if (file.Empty()) throw EImageError(DamagedImageText);
    return file;
}

namespace {
// Converts a Windows-1250 file name to the UTF-8 that the system calls here are given.
std::string nativeName(const AnsiString& fileName) { return Cp1250ToUtf8(fileName.str()); }
}  // namespace

TImageFile ReadImageFile(const AnsiString& fileName, const TImageLimits& limits)
{
    const std::string name = nativeName(fileName);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EImageError("Obrázek nelze načíst, soubor " + fileName + " nelze otevřít.");
    struct stat st {};
    std::string bytes;
    // Checked on the open descriptor, before any memory is reserved for the contents. Directories
    // and devices are refused because their st_size does not tell how much can be read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
              static_cast<std::uint64_t>(st.st_size) <= limits.MaxFileBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        // read may deliver less than asked or be interrupted by a signal, so it is repeated until
        // the size is reached; a file that became shorter meanwhile ends the loop with 0.
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    if (!ok || bytes.empty()) throw EImageError(DamagedImageText);
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    // A dot before the last slash belongs to a directory: "scans.old/page" has no extension,
    // "scans.old/page.tif" has "tif".
    const TImageFormat hint = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                  ? TImageFormat::Unknown
                                  : FormatForExtension(std::string_view(name).substr(dot + 1));
    return ReadImage(bytes, hint, limits);
}

// Only TIFF stores all the pages; JPEG and PNG take the first one. Nevertheless every page is
// checked, and one whose Pixels do not match its Width × Height is refused before a codec gets it.
std::string WriteImage(const std::vector<TRaster>& pages, TImageFormat format, int jpegQuality)
{
    if (pages.empty() || pages.front().Empty()) throw EImageError("Prázdný obrázek nelze zapsat.");
    for (const TRaster& p : pages)
        if (p.Empty() || p.Pixels.size() != static_cast<size_t>(p.Width) * static_cast<size_t>(p.Height))
            throw EImageError("Prázdný obrázek nelze zapsat.");
    switch (format) {
    case TImageFormat::Jpeg: return WriteJpeg(pages.front(), std::clamp(jpegQuality, 1, 100));
    case TImageFormat::Png: return WritePng(pages.front());
    case TImageFormat::Tiff: return WriteTiff(pages);
    default: break;
    }
    throw EImageError(CannotWriteText(format));
}

AnsiString CannotWriteText(TImageFormat format)
{
    return AnsiString("Obrázek nelze zapsat ve formátu ") +
           (format == TImageFormat::Unknown ? "bez přípony" : FormatName(format)) + ", zapisuje se jen JPEG, PNG a TIFF.";
}

void WriteImageFile(const AnsiString& fileName, const std::vector<TRaster>& pages, int jpegQuality)
{
    const std::string name = nativeName(fileName);
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    const TImageFormat format = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                    ? TImageFormat::Unknown
                                    : FormatForExtension(std::string_view(name).substr(dot + 1));
    // Encoding comes first, so an unsupported extension or an empty picture raises before the
    // target file is touched.
    const std::string bytes = WriteImage(pages, format, jpegQuality);
    // The new bytes go to a private new file beside the old one, which they
    // replace only once complete (keeping its permissions).
    const bool ok = platform::WriteFileAtomic(name, bytes.data(), bytes.size()) == 0;
    if (!ok) throw EImageError("Obrázek nelze zapsat do souboru " + fileName + ".");
}

namespace {
// Guards `formats`, whose being non-empty also marks that the platform's readers have been loaded.
std::mutex formatsMutex;
std::vector<TImageFormat> formats;
void loadPlatformReaders();
}  // namespace

// The loader runs under the lock, so it must not call RegisterFormats or AvailableFormats: the
// mutex is not recursive. If it throws, the list stays empty and the next call tries again.
void RegisterFormats()
{
    std::lock_guard<std::mutex> lock(formatsMutex);
    if (!formats.empty()) return;
    loadPlatformReaders();
    for (TImageFormat f : {TImageFormat::Jpeg, TImageFormat::Png, TImageFormat::Tiff, TImageFormat::Bmp,
                           TImageFormat::Gif, TImageFormat::Pnm, TImageFormat::Ico})
        formats.push_back(f);
}

// Returns a copy made under the lock; it is empty until RegisterFormats has run, directly or
// through ReadImage.
std::vector<TImageFormat> AvailableFormats()
{
    std::lock_guard<std::mutex> lock(formatsMutex);
    return formats;
}

TRaster Scaled(const TRaster& image, int width, int height)
{
    if (image.Empty() || width < 1 || height < 1) return TRaster();
    TRaster out(width, height, 0);
    const double sx = static_cast<double>(image.Width) / width;
    const double sy = static_cast<double>(image.Height) / height;
    // Averaging is used only when neither side grows; if even one does, both axes are
    // interpolated.
    if (sx >= 1.0 && sy >= 1.0) {
        // Area averaging over the whole source pixels each target covers.
        for (int y = 0; y < height; ++y) {
            const int y0 = static_cast<int>(y * sy);
            const int y1 = std::max(y0 + 1, std::min(image.Height, static_cast<int>((y + 1) * sy)));
            for (int x = 0; x < width; ++x) {
                const int x0 = static_cast<int>(x * sx);
                // Five pixels reduced to two give sx = 2.5 and the ranges 0–1 and 2–4. The lower
                // bound of x0 + 1 keeps at least one pixel in the block, so n is never zero in the
                // divisions.
                const int x1 = std::max(x0 + 1, std::min(image.Width, static_cast<int>((x + 1) * sx)));
                // 64-bit sums, since a block of about 17 million bright pixels would overflow 32
                // bits.
                std::uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx) {
                        const std::uint32_t p = image.At(xx, yy);
                        a += p >> 24, r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF, ++n;
                    }
                out.At(x, y) = static_cast<std::uint32_t>(((a / n) << 24) | ((r / n) << 16) | ((g / n) << 8) | (b / n));
            }
        }
        return out;
    }
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres to pixel centres. Enlarging two rows to four, row 1 gives 1.5 × 0.5 −
        // 0.5 = 0.25, a quarter of the way from row 0 to row 1; row 0 gives −0.25, clamped to the
        // edge.
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, static_cast<double>(image.Height - 1));
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, image.Height - 1);
        const double wy = fy - y0;
        for (int x = 0; x < width; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, static_cast<double>(image.Width - 1));
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, image.Width - 1);
            const double wx = fx - x0;
            std::uint32_t result = 0;
            // Interpolates the four 8-bit channels separately, alpha like the colours; adding 0.5
            // rounds to the nearest value.
            for (int shift = 0; shift < 32; shift += 8) {
                auto c = [&](int xx, int yy) { return static_cast<double>((image.At(xx, yy) >> shift) & 0xFF); };
                const double v = (c(x0, y0) * (1 - wx) + c(x1, y0) * wx) * (1 - wy) + (c(x0, y1) * (1 - wx) + c(x1, y1) * wx) * wy;
                result |= static_cast<std::uint32_t>(std::clamp(static_cast<int>(v + 0.5), 0, 255)) << shift;
            }
            out.At(x, y) = result;
        }
    }
    out.XDpi = image.XDpi;
    out.YDpi = image.YDpi;
    return out;
}

// Rounds down to a whole per cent so that the page does not outgrow the box: 4000 × 3000 in 800 ×
// 500 gives min(20, 16) = 16. Small pictures give more than 100, and the result never falls below
// 1.
int FitZoom(int imageWidth, int imageHeight, int boxWidth, int boxHeight)
{
    if (imageWidth <= 0 || imageHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return 100;
    const long long zx = 100LL * boxWidth / imageWidth;
    const long long zy = 100LL * boxHeight / imageHeight;
    return static_cast<int>(std::max(1LL, std::min(zx, zy)));
}

}  // namespace imaging

// The platform's readers live in ImagingOther.cpp.
namespace imaging {
// Declared outside the unnamed namespace, since inside it the name would mean a separate function
// local to this source file.
void LoadPlatformImageReaders();
namespace {
void loadPlatformReaders() { LoadPlatformImageReaders(); }
}  // namespace
}  // namespace imaging
