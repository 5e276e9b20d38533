// PNG through libpng: read with the library's simplified interface after a
// check of the header's size, written with the resolution chunk.
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "platform/imaging/Imaging.h"

namespace imaging {

namespace {
// Errors leave the library by its long jump; warnings are not printed.
void onPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}
}  // namespace

// Two passes over the same bytes: the first decodes the pixels and alone decides whether the
// picture is read. The second looks for the resolution only; when it fails, the pixels are still
// returned and both resolutions stay 0.
TRaster ReadPng(std::string_view bytes, const TImageLimits& limits)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    // The simplified interface wants a zeroed structure with its version set before the first
    // call.
    png.version = PNG_IMAGE_VERSION;
    // This reads the header only, so the size is known before memory for the pixels is taken.
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        png_image_free(&png);
        throw EImageError(DamagedImageText);
    }
    // The structure owns memory of the library, which no destructor frees, so it is released
    // before the exception goes on.
    try {
        CheckSize(png.width, png.height, limits);
    } catch (...) {
        png_image_free(&png);
        throw;
    }
    // B, G, R, A bytes: 0xAARRGGBB words on this little-endian machine.
    png.format = PNG_FORMAT_BGRA;
    TRaster out(static_cast<int>(png.width), static_cast<int>(png.height), 0);
    // The row stride is counted in components, four per pixel, and being positive it puts the top
    // row first. No background is needed because the output keeps its alpha.
    if (!png_image_finish_read(&png, nullptr, out.Pixels.data(), static_cast<png_int_32>(png.width * 4), nullptr)) {
        png_image_free(&png);
        throw EImageError(DamagedImageText);
    }
    png_image_free(&png);
    // The resolution is read with the library's full interface.
    png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onWarning);
    png_infop info = read ? png_create_info_struct(read) : nullptr;
    // Reading starts after the 8 signature bytes, which must agree with the count given to
    // png_set_sig_bytes. The first pass has accepted the file, so these bytes exist.
    struct Source {
        std::string_view bytes;
        size_t at = 8;
    } source{bytes};
    // An error in the block returns here with a nonzero value and goes on to the clean-up below.
    // No object with a destructor may be created inside the block, since the jump would skip it.
    if (read && info && !setjmp(png_jmpbuf(read))) {
        png_set_sig_bytes(read, 8);
        png_set_read_fn(read, &source, [](png_structp p, png_bytep data, png_size_t n) {
            auto* s = static_cast<Source*>(png_get_io_ptr(p));
            // png_error does not return, so the copy below is not reached with too few bytes.
            if (s->at + n > s->bytes.size()) png_error(p, "truncated");
            std::memcpy(data, s->bytes.data() + s->at, n);
            s->at += n;
        });
        png_set_keep_unknown_chunks(read, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
        // Reads the chunks up to the first image data. pHYs has to stand before it, so the pixels
        // are not decoded again.
        png_read_info(read, info);
        png_uint_32 rx = 0, ry = 0;
        int unit = 0;
        // With an unknown unit the two numbers give only the pixel's aspect ratio, so no
        // resolution is set.
        if (png_get_pHYs(read, info, &rx, &ry, &unit) && unit == PNG_RESOLUTION_METER) {
            out.XDpi = static_cast<int>(rx * 0.0254 + 0.5);
            out.YDpi = static_cast<int>(ry * 0.0254 + 0.5);
        }
    }
    png_destroy_read_struct(read ? &read : nullptr, info ? &info : nullptr, nullptr);
    return out;
}

std::string WritePng(const TRaster& image)
{
    png_structp write = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onWarning);
    png_infop info = write ? png_create_info_struct(write) : nullptr;
    // The text and the row live on the heap behind plain pointers, so that a long jump skips no
    // destructor and both outcomes reach the deletes below.
    std::string* volatile bytes = new std::string;
    const bool alpha = !image.Opaque();
    std::vector<png_byte>* volatile row = new std::vector<png_byte>(static_cast<size_t>(image.Width) * (alpha ? 4 : 3));
    // Becomes true only after png_write_end has returned, so a jump from an earlier call leaves it
    // false.
    volatile bool ok = false;
    if (write && info && !setjmp(png_jmpbuf(write))) {
        png_set_write_fn(
            write, bytes,
            [](png_structp p, png_bytep data, png_size_t n) {
                static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
            },
            [](png_structp) {});
        png_set_IHDR(write, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height), 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // PNG stores whole dots per metre: 300 dpi becomes 11811, which ReadPng turns back into
        // 300.
        if (image.XDpi > 0 && image.YDpi > 0)
            png_set_pHYs(write, info, static_cast<png_uint_32>(image.XDpi / 0.0254 + 0.5),
                         static_cast<png_uint_32>(image.YDpi / 0.0254 + 0.5), PNG_RESOLUTION_METER);
        png_write_info(write, info);
        for (int y = 0; y < image.Height; ++y) {
            png_byte* d = row->data();
            const std::uint32_t* s = image.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Width);
            for (int x = 0; x < image.Width; ++x) {
                *d++ = static_cast<png_byte>(s[x] >> 16);
                *d++ = static_cast<png_byte>(s[x] >> 8);
                *d++ = static_cast<png_byte>(s[x]);
                if (alpha) *d++ = static_cast<png_byte>(s[x] >> 24);
            }
            png_write_row(write, row->data());
        }
        png_write_end(write, info);
        ok = true;
    }
    png_destroy_write_struct(write ? &write : nullptr, info ? &info : nullptr);
    std::string result;
    // Bytes of a picture broken off midway are not handed out; the empty result leads to the
    // exception.
    if (ok) result.swap(*bytes);
    delete bytes;
    delete row;
    if (!ok || result.empty()) throw EImageError("Obrázek nelze zapsat ve formátu PNG.");
    return result;
}

}  // namespace imaging
