// TIFF through libtiff, from and to memory: every page of a file is read
// (bounded in number, size and memory) and written as one directory.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>

#include <tiffio.h>

#include "platform/imaging/Imaging.h"
#include "platform/win/LateLibrary.h"

namespace imaging {

namespace {

// The TIFF library (with the compression libraries it names), loaded when
// the first TIFF picture is read or written rather than by every start.
// When it cannot be loaded, no TIFF picture is read (as a damaged one) and
// none written.
struct TTiffLibrary {
// Each function the reading and the writing call.
#define VESTORA_TIFF_FUNCTIONS(F)                                                                        \
    F(TIFFClientOpenExt) F(TIFFClose) F(TIFFDefaultStripSize) F(TIFFGetField) F(TIFFGetFieldDefaulted)     \
    F(TIFFOpenOptionsAlloc) F(TIFFOpenOptionsFree) F(TIFFOpenOptionsSetErrorHandlerExtR)                   \
    F(TIFFOpenOptionsSetMaxSingleMemAlloc) F(TIFFOpenOptionsSetWarningHandlerExtR) F(TIFFRGBAImageOK)      \
    F(TIFFReadDirectory) F(TIFFReadRGBAImageOriented) F(TIFFSetField) F(TIFFWriteDirectory)                \
    F(TIFFWriteScanline)
    // Library calls go through this table, so a newly used function must be added to the list
    // above.
    VESTORA_LATE_TABLE(VESTORA_TIFF_FUNCTIONS)
};

// Loads the library once, on the first call. ReadTiff and WriteTiff test loaded before anything
// else, because the helpers below call through the table without testing it.
const TTiffLibrary& Tiff()
{
    static const TTiffLibrary library = VESTORA_LATE_LOAD(TTiffLibrary, VESTORA_TIFF_FUNCTIONS, "libtiff.so.6");
    return library;
}
#undef VESTORA_TIFF_FUNCTIONS

// The file in memory the library reads from or writes to.
struct TMemFile {
    // The bytes being written are owned here; those being read are only viewed and must outlive
    // the TIFF handle. The writing flag chooses between the two.
    std::string data;
    std::string_view in;
    bool writing = false;
    // The position shared by reading, writing and seeking. It may lie past the end after a seek: a
    // read there gives nothing, a write extends the data.
    toff_t at = 0;
    size_t size() const { return writing ? data.size() : in.size(); }
};

// Reads at most what is left: at position 90 of 100 bytes, a request for 32 gives 10.
tmsize_t readProc(thandle_t h, void* buf, tmsize_t n)
{
    auto* f = static_cast<TMemFile*>(h);
    if (n <= 0 || f->at >= f->size()) return 0;
    const size_t take = std::min<size_t>(static_cast<size_t>(n), f->size() - static_cast<size_t>(f->at));
    std::memcpy(buf, (f->writing ? f->data.data() : f->in.data()) + f->at, take);
    f->at += take;
    return static_cast<tmsize_t>(take);
}

// Overwrites existing bytes or grows the data, filling a gap left by a seek with zeros. With 8
// bytes held, writing 10 at position 4 grows them to 14. Overwriting is needed because the library
// goes back to fill in directory offsets.
tmsize_t writeProc(thandle_t h, void* buf, tmsize_t n)
{
    auto* f = static_cast<TMemFile*>(h);
    if (!f->writing || n < 0) return 0;
    const size_t end = static_cast<size_t>(f->at) + static_cast<size_t>(n);
    if (end > f->data.size()) f->data.resize(end);
    std::memcpy(f->data.data() + f->at, buf, static_cast<size_t>(n));
    f->at = end;
    return n;
}

// Offsets are unsigned, so a step back arrives as a huge number and the sum wraps round: from 100,
// an offset of -8 gives 92. A target before the start wraps to a value above the bound below and
// is refused, with the position unchanged.
toff_t seekProc(thandle_t h, toff_t off, int whence)
{
    auto* f = static_cast<TMemFile*>(h);
    toff_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? static_cast<toff_t>(f->size()) : 0;
    const toff_t to = base + off;
    // No seeking far beyond the data (a reader's offset from a damaged file).
    if (to > (std::uint64_t(1) << 40)) return static_cast<toff_t>(-1);
    f->at = to;
    return f->at;
}

// There is nothing to close: the TMemFile belongs to the caller, and WriteTiff still takes its
// data after the handle is gone.
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t h) { return static_cast<toff_t>(static_cast<TMemFile*>(h)->size()); }
// Zero means that mapping is not available, so the library goes through readProc.
int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

// Returning 1 marks the message as handled, which keeps the library's global handlers from
// printing it.
int quietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Options for a single open call, so the memory bound and the silent handlers do not touch global
// library state. The bound is MaxDecoded but at most 1 GiB for one allocation.
struct TOptions {
    TIFFOpenOptions* o;
    explicit TOptions(const TImageLimits& limits)
        : o(Tiff().TIFFOpenOptionsAlloc())
    {
        Tiff().TIFFOpenOptionsSetMaxSingleMemAlloc(o, static_cast<tmsize_t>(std::min<std::uint64_t>(limits.MaxDecoded, 1ull << 30)));
        Tiff().TIFFOpenOptionsSetErrorHandlerExtR(o, quietHandler, nullptr);
        Tiff().TIFFOpenOptionsSetWarningHandlerExtR(o, quietHandler, nullptr);
    }
    ~TOptions() { Tiff().TIFFOpenOptionsFree(o); }
};

// Lets unique_ptr close the handle on each path, exceptions included.
struct TTiffCloser {
    void operator()(TIFF* t) const { Tiff().TIFFClose(t); }
};

// Gives 0 when the tag is absent, out of range or without an absolute unit. The negated comparison
// also turns away NaN. A value of 118.11 per centimetre gives 300.
int tiffDpi(TIFF* t, ttag_t tag)
{
    float res = 0;
    uint16_t unit = RESUNIT_INCH;
    if (!Tiff().TIFFGetField(t, tag, &res) || !(res > 0) || res > 100000) return 0;
    Tiff().TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_CENTIMETER) return static_cast<int>(res * 2.54f + 0.5f);
    if (unit == RESUNIT_INCH) return static_cast<int>(res + 0.5f);
    return 0;
}

}  // namespace

std::vector<TRaster> ReadTiff(std::string_view bytes, const TImageLimits& limits)
{
    if (!Tiff().loaded) throw EImageError(DamagedImageText);
    // Declared before the options and the handle, so it is destroyed last: closing the handle may
    // still call the procedures that use it.
    TMemFile file;
    file.in = bytes;
    TOptions options(limits);
    std::unique_ptr<TIFF, TTiffCloser> tif(Tiff().TIFFClientOpenExt("memory", "rm", &file, readProc, writeProc, seekProc,
                                                              closeProc, sizeProc, mapProc, unmapProc, options.o));
    if (!tif) throw EImageError(DamagedImageText);
    std::vector<TRaster> pages;
    std::uint64_t decoded = 0;
    // Opening has already read the first directory, so the loop moves on only after a page.
    // TIFFReadDirectory gives 0 at the end and also for a directory it cannot read; the pages
    // before it are then returned.
    do {
        // Tested before the page is decoded: with the default limit, 256 pages pass and a 257th
        // raises the error.
        if (static_cast<int>(pages.size()) >= limits.MaxPages) {
            char text[160];
            std::snprintf(text, sizeof text, "Obrázek nelze načíst, má víc než %d stran.", limits.MaxPages);
            throw EImageError(text);
        }
        uint32_t w = 0, h = 0;
        if (!Tiff().TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w) || !Tiff().TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h))
            throw EImageError(DamagedImageText);
        // Comes before the pixels are allocated and counts the earlier pages, so many modest pages
        // cannot add up past the memory limit.
        CheckSize(w, h, limits, decoded);
        char message[1024] = "";
        // Asks whether the library can convert this kind of page to RGBA, before memory is taken
        // for it.
        if (!Tiff().TIFFRGBAImageOK(tif.get(), message)) throw EImageError(DamagedImageText);
        TRaster page(static_cast<int>(w), static_cast<int>(h), 0);
        // The last argument of 0 lets the library carry on past data it fails to decode instead of
        // stopping there.
        if (!Tiff().TIFFReadRGBAImageOriented(tif.get(), w, h, page.Pixels.data(), ORIENTATION_TOPLEFT, 0))
            throw EImageError(DamagedImageText);
        // The library gives A, B, G, R from the high byte down.
        // Its colours are multiplied by the alpha: they are taken back.
        for (std::uint32_t& p : page.Pixels) {
            // Swaps red and blue, leaving alpha and green in place: 0x80402010 becomes 0x80102040.
            p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
            const std::uint32_t a = p >> 24;
            // An opaque pixel needs no change, and an alpha of 0 would divide by zero.
            if (a == 0xFF || a == 0) continue;
            // Each colour is divided by alpha with rounding: 64 at alpha 128 gives (64 * 255 + 64)
            // / 128 = 128. The cap at 255 is for a colour larger than its alpha, which would
            // otherwise spill into the next channel.
            std::uint32_t out = a << 24;
            for (int s = 0; s < 24; s += 8)
                out |= std::min<std::uint32_t>(255, (((p >> s) & 0xFF) * 255 + a / 2) / a) << s;
            p = out;
        }
        page.XDpi = tiffDpi(tif.get(), TIFFTAG_XRESOLUTION);
        page.YDpi = tiffDpi(tif.get(), TIFFTAG_YRESOLUTION);
        // Widened first, so that the product is not cut to 32 bits.
        decoded += std::uint64_t(w) * h * 4;
        pages.push_back(std::move(page));
    } while (Tiff().TIFFReadDirectory(tif.get()));
    return pages;
}

// Writes each page as tags, then rows, then its directory. Any failure raises the error, and no
// partial file is returned.
std::string WriteTiff(const std::vector<TRaster>& pages)
{
    if (!Tiff().loaded) throw EImageError("Obrázek nelze zapsat ve formátu TIFF.");
    TMemFile file;
    file.writing = true;
    // The default limits serve only to bound the library's allocations; page sizes are not checked
    // against them here.
    TImageLimits limits;
    TOptions options(limits);
    std::unique_ptr<TIFF, TTiffCloser> tif(Tiff().TIFFClientOpenExt("memory", "w", &file, readProc, writeProc, seekProc,
                                                              closeProc, sizeProc, mapProc, unmapProc, options.o));
    if (!tif) throw EImageError("Obrázek nelze zapsat ve formátu TIFF.");
    // The page number tag holds 16-bit values, which sets this bound.
    const uint16_t count = static_cast<uint16_t>(std::min<size_t>(pages.size(), 65535));
    for (uint16_t n = 0; n < count; ++n) {
        const TRaster& page = pages[n];
        const bool alpha = !page.Opaque();
        const uint16_t samples = alpha ? 4 : 3;
        TIFF* t = tif.get();
        // TIFFSetField takes variable arguments, so the compiler does not check them: each value
        // must have the type its tag expects.
        Tiff().TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(page.Width));
        Tiff().TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(page.Height));
        Tiff().TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        Tiff().TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
        Tiff().TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        Tiff().TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        Tiff().TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        Tiff().TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        // The predictor belongs to the compression codec, so it can be set only after the
        // compression.
        Tiff().TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        if (alpha) {
            // Colours are stored as they are, not multiplied by alpha. The tag must follow the
            // samples per pixel, which have to cover the extra one.
            const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
            Tiff().TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        if (count > 1) {
            Tiff().TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
            Tiff().TIFFSetField(t, TIFFTAG_PAGENUMBER, n, count);
        }
        if (page.XDpi > 0 && page.YDpi > 0) {
            Tiff().TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(page.XDpi));
            Tiff().TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(page.YDpi));
            Tiff().TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        }
        // The strip size is worked out from the width, samples and bits set above, so this has to
        // come after them.
        Tiff().TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, Tiff().TIFFDefaultStripSize(t, 0));
        std::vector<unsigned char> row(static_cast<size_t>(page.Width) * samples);
        for (int y = 0; y < page.Height; ++y) {
            const std::uint32_t* s = page.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(page.Width);
            unsigned char* d = row.data();
            for (int x = 0; x < page.Width; ++x) {
                *d++ = static_cast<unsigned char>(s[x] >> 16);
                *d++ = static_cast<unsigned char>(s[x] >> 8);
                *d++ = static_cast<unsigned char>(s[x]);
                if (alpha) *d++ = static_cast<unsigned char>(s[x] >> 24);
            }
            if (Tiff().TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0) < 0)
                throw EImageError("Obrázek nelze zapsat ve formátu TIFF.");
        }
        // Ends the page and starts an empty directory, which is why the tags are set anew for each
        // page.
        if (!Tiff().TIFFWriteDirectory(t)) throw EImageError("Obrázek nelze zapsat ve formátu TIFF.");
    }
    // Closing may still write pending data through writeProc, so the handle goes before the bytes
    // are looked at.
    tif.reset();
    if (file.data.empty()) throw EImageError("Obrázek nelze zapsat ve formátu TIFF.");
    return file.data;
}

}  // namespace imaging
