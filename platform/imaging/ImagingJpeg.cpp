// JPEG through libjpeg: errors come back by a long jump out of the library
// and become the Czech error; nothing the library allocated is kept.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

#include "platform/imaging/Imaging.h"
#include "platform/win/LateLibrary.h"

namespace imaging {

namespace {

// The JPEG library, loaded when the first JPEG picture is read or written
// rather than by every start. When it cannot be loaded, no JPEG picture is
// read (as a damaged one) and none written.
struct TJpegLibrary {
// Each function the reading and the writing call.
#define VESTORA_JPEG_FUNCTIONS(F)                                                                        \
    F(jpeg_CreateCompress) F(jpeg_CreateDecompress) F(jpeg_abort_decompress) F(jpeg_destroy_compress)      \
    F(jpeg_destroy_decompress) F(jpeg_finish_compress) F(jpeg_mem_dest) F(jpeg_mem_src)                    \
    F(jpeg_read_header) F(jpeg_read_scanlines) F(jpeg_set_defaults) F(jpeg_set_quality)                    \
    F(jpeg_start_compress) F(jpeg_start_decompress) F(jpeg_std_error) F(jpeg_write_scanlines)
    VESTORA_LATE_TABLE(VESTORA_JPEG_FUNCTIONS)
};

const TJpegLibrary& Jpeg()
{
    static const TJpegLibrary library = VESTORA_LATE_LOAD(TJpegLibrary, VESTORA_JPEG_FUNCTIONS, "libjpeg.so.62");
    return library;
}
#undef VESTORA_JPEG_FUNCTIONS

struct TJpegError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void onError(j_common_ptr info)
{
    auto* err = reinterpret_cast<TJpegError*>(info->err);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr, int) {}

int dpiOf(int unit, int density)
{
    if (density <= 0) return 0;
    if (unit == 1) return density;
    if (unit == 2) return static_cast<int>(density * 2.54 + 0.5);
    return 0;
}

// The decoding, kept apart from the caller's objects with destructors so
// that a long jump out of the library skips none of them. `reduction` (1, 2,
// 4 or 8) scales the picture down in the library's inverse DCT; the limits
// apply to the picture's own size. Only the header is read when `out` is null.
bool decode(std::string_view bytes, const TImageLimits& limits, int reduction, TRaster* out, bool& tooLarge,
            std::uint64_t& w, std::uint64_t& h)
{
    const TJpegLibrary& jpeg = Jpeg();
    if (!jpeg.loaded) return false;
    jpeg_decompress_struct info;
    TJpegError err;
    info.err = jpeg.jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    JSAMPLE* volatile row = nullptr;
    if (setjmp(err.jump)) {
        std::free(row);
        jpeg.jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg.jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    // A limit on the memory of the library's own tables and buffers.
    info.mem->max_memory_to_use = static_cast<long>(std::min<std::uint64_t>(limits.MaxDecoded, 1ull << 30));
    jpeg.jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg.jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg.jpeg_destroy_decompress(&info);
        return false;
    }
    w = info.image_width;
    h = info.image_height;
    const std::uint64_t side = static_cast<std::uint64_t>(limits.MaxSide);
    if (w == 0 || h == 0 || w > side || h > side || w * h > limits.MaxPixels || w * h * 4 > limits.MaxDecoded) {
        tooLarge = w != 0 && h != 0;
        jpeg.jpeg_destroy_decompress(&info);
        return false;
    }
    if (!out) {
        jpeg.jpeg_destroy_decompress(&info);
        return true;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // B, G, R, A bytes: 0xAARRGGBB words on this little-endian machine,
    // decoded straight into the picture's rows.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    const bool inverted = cmyk && info.saw_Adobe_marker;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(reduction);
    jpeg.jpeg_start_decompress(&info);
    const int comps = info.output_components;
    // The library rounds a reduced size up: ceil(w / reduction).
    const std::uint64_t ow = (w + static_cast<std::uint64_t>(reduction) - 1) / static_cast<std::uint64_t>(reduction);
    const std::uint64_t oh = (h + static_cast<std::uint64_t>(reduction) - 1) / static_cast<std::uint64_t>(reduction);
    if (comps != 4 || info.output_width != ow || info.output_height != oh) {
        jpeg.jpeg_destroy_decompress(&info);
        return false;
    }
    out->Width = static_cast<int>(ow);
    out->Height = static_cast<int>(oh);
    out->Pixels.assign(static_cast<size_t>(ow * oh), 0xFF000000u);
    out->XDpi = dpiOf(info.density_unit, info.X_density);
    out->YDpi = dpiOf(info.density_unit, info.Y_density);
    if (cmyk) row = static_cast<JSAMPLE*>(std::malloc(static_cast<size_t>(ow) * 4));
    if (cmyk && !row) {
        jpeg.jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        std::uint32_t* dst = out->Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(ow);
        if (!cmyk) {
            JSAMPROW rows[1] = {reinterpret_cast<JSAMPLE*>(dst)};
            if (jpeg.jpeg_read_scanlines(&info, rows, 1) != 1) break;
            continue;
        }
        JSAMPROW rows[1] = {row};
        if (jpeg.jpeg_read_scanlines(&info, rows, 1) != 1) break;
        for (std::uint64_t x = 0; x < ow; ++x) {
            const JSAMPLE* p = row + x * 4;
            unsigned c = p[0], m = p[1], yy = p[2], k = p[3];
            if (!inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
            const unsigned r = c * k / 255, g = m * k / 255, b = yy * k / 255;
            dst[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    std::free(row);
    row = nullptr;
    // A truncated file keeps the rows read so far (grey below), as viewers do.
    jpeg.jpeg_abort_decompress(&info);
    jpeg.jpeg_destroy_decompress(&info);
    return true;
}

bool encode(const TRaster& image, int quality, unsigned char*& buffer, unsigned long& size)
{
    const TJpegLibrary& jpeg = Jpeg();
    if (!jpeg.loaded) return false;
    jpeg_compress_struct info;
    TJpegError err;
    info.err = jpeg.jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    JSAMPLE* volatile row = nullptr;
    if (setjmp(err.jump)) {
        std::free(row);
        jpeg.jpeg_destroy_compress(&info);
        return false;
    }
    jpeg.jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg.jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.Width);
    info.image_height = static_cast<JDIMENSION>(image.Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg.jpeg_set_defaults(&info);
    jpeg.jpeg_set_quality(&info, quality, TRUE);
    if (image.XDpi > 0 && image.YDpi > 0 && image.XDpi <= 65535 && image.YDpi <= 65535) {
        info.density_unit = 1;
        info.X_density = static_cast<UINT16>(image.XDpi);
        info.Y_density = static_cast<UINT16>(image.YDpi);
    }
    jpeg.jpeg_start_compress(&info, TRUE);
    row = static_cast<JSAMPLE*>(std::malloc(static_cast<size_t>(image.Width) * 3));
    if (!row) {
        jpeg.jpeg_destroy_compress(&info);
        return false;
    }
    while (info.next_scanline < info.image_height) {
        const std::uint32_t* src = image.Pixels.data() + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(image.Width);
        for (int x = 0; x < image.Width; ++x) {
            // Transparent parts lie on white, as the picture is shown.
            const std::uint32_t p = src[x];
            const unsigned a = p >> 24;
            for (int c = 0; c < 3; ++c) {
                const unsigned v = (p >> (16 - 8 * c)) & 0xFF;
                row[x * 3 + c] = static_cast<JSAMPLE>((v * a + 255 * (255 - a)) / 255);
            }
        }
        JSAMPROW rows[1] = {row};
        jpeg.jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg.jpeg_finish_compress(&info);
    std::free(row);
    jpeg.jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

TRaster ReadJpeg(std::string_view bytes, const TImageLimits& limits) { return ReadJpeg(bytes, limits, 1); }

TRaster ReadJpeg(std::string_view bytes, const TImageLimits& limits, int reduction)
{
    if (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8) reduction = 1;
    TRaster out;
    bool tooLarge = false;
    std::uint64_t w = 0, h = 0;
    if (!decode(bytes, limits, reduction, &out, tooLarge, w, h)) {
        if (tooLarge) CheckSize(w, h, limits);
        throw EImageError(DamagedImageText);
    }
    return out;
}

bool ReadJpegSize(std::string_view bytes, int& width, int& height, const TImageLimits& limits)
{
    bool tooLarge = false;
    std::uint64_t w = 0, h = 0;
    if (DetectFormat(bytes) != TImageFormat::Jpeg || !decode(bytes, limits, 1, nullptr, tooLarge, w, h)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

int JpegReduction(int width, int height, int needWidth, int needHeight)
{
    if (width <= 0 || height <= 0) return 1;
    needWidth = std::max(needWidth, 1);
    needHeight = std::max(needHeight, 1);
    for (int d : {8, 4, 2})
        if ((width + d - 1) / d >= needWidth && (height + d - 1) / d >= needHeight) return d;
    return 1;
}

std::string WriteJpeg(const TRaster& image, int quality)
{
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = encode(image, quality, buffer, size);
    std::string bytes;
    if (ok && buffer) bytes.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    if (!ok || bytes.empty()) throw EImageError("Obrázek nelze zapsat ve formátu JPEG.");
    return bytes;
}

}  // namespace imaging
