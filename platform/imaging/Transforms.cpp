/*
 * Derives new pictures from a source raster: scaling, cropping, turning and tone changes, plus two
 * functions that paint into an existing image. The ones that make a picture refuse an empty source
 * first, get a white target with the source's resolution from Like, and fill it row by row while
 * TRowProgress reports. Gamma, Brightness and Contrast first work out a table of 256 values and
 * send the colour channels through it with MapChannels, which like Grey rests on MapPixels.
 * DrawBorder and CopyInto change the image they are given and report no progress; CopyInto scales
 * its picture with ResizeLanczos3 before copying the rows.
 */
#include "platform/imaging/Transforms.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/vcl/Resample.h"

namespace imaging {

namespace {

// Reports the rows done now and then, never the same per cent twice.
class TRowProgress {
public:
    // Keeps a reference to the callback, so the callback must outlive this object. At least one
    // row is assumed, which keeps the division in Row away from zero.
    TRowProgress(const TProgress& progress, int rows) : FProgress(progress), FRows(std::max(rows, 1)) {}
    void Row(int y)
    {
        // Looks at one row in 128 (0, 128, 256 and so on), so the cost per row stays a bit test.
        // With 1000 rows, row 128 reports 12 and row 256 reports 25.
        if (!FProgress || (y & 127) != 0) return;
        // The product is taken in 64 bits, because 100 * y would overflow an int from about 21
        // million rows on.
        const int p = static_cast<int>(100LL * y / FRows);
        if (p != FLast && p < 100) {
            FLast = p;
            FProgress(p);
        }
    }
    void Done()
    {
        // The closing 100 comes from here alone; Row holds back anything from 100 up, so a
        // listener can take 100 as the end.
        if (FProgress) FProgress(100);
    }

private:
    const TProgress& FProgress;
    int FRows;
    // Starts at -1 so that the 0 per cent of row 0 counts as new and is reported.
    int FLast = -1;
};

// Makes the target raster: opaque white, with the source's resolution. Rotate depends on the
// white, as it leaves the pixels outside the turned picture untouched.
TRaster Like(const TRaster& source, int width, int height)
{
    TRaster out(width, height, 0xFFFFFFFFu);
    out.XDpi = source.XDpi;
    out.YDpi = source.YDpi;
    return out;
}

// Each pixel through `f`, row by row with progress.
template <class F>
TRaster MapPixels(const TRaster& source, const TProgress& progress, F f)
{
    TRaster out = Like(source, source.Width, source.Height);
    TRowProgress rows(progress, source.Height);
    for (int y = 0; y < source.Height; ++y) {
        // The index is worked out in size_t, since rows times width can exceed an int. The target
        // has the same width, so the same offset serves both rasters.
        const std::uint32_t* in = &source.Pixels[static_cast<size_t>(y) * static_cast<size_t>(source.Width)];
        std::uint32_t* o = &out.Pixels[static_cast<size_t>(y) * static_cast<size_t>(source.Width)];
        for (int x = 0; x < source.Width; ++x) o[x] = f(in[x]);
        rows.Row(y);
    }
    rows.Done();
    return out;
}

// Maps the three colour channels through a table (alpha kept).
TRaster MapChannels(const TRaster& source, const std::array<std::uint8_t, 256>& lut, const TProgress& progress)
{
    // The table is captured by reference, which holds because MapPixels has finished with the
    // lambda before it returns.
    return MapPixels(source, progress, [&lut](std::uint32_t p) {
        // Alpha sits in the top 8 bits and passes unchanged; red, green and blue follow in bits
        // 16, 8 and 0, each looked up in the same table.
        return (p & 0xFF000000u) | (std::uint32_t(lut[(p >> 16) & 0xFF]) << 16) |
               (std::uint32_t(lut[(p >> 8) & 0xFF]) << 8) | lut[p & 0xFF];
    });
}

// Rounds first and then limits, so 254.5 becomes 255 and -3.2 becomes 0. The limits are long to
// match the type lround returns.
std::uint8_t Clamp8(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// Hands the callback straight to the resampler, so no TRowProgress is used here. Sizes below 1 are
// turned away before the casts, where a negative number would become a huge unsigned one.
TRaster ResizeLanczos3(const TRaster& source, int width, int height, const TProgress& progress)
{
    if (source.Empty() || width < 1 || height < 1) return TRaster();
    CheckSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), TImageLimits());
    TRaster out = Like(source, width, height);
    vcl::ResampleLanczos3Pixels(source.Pixels.data(), source.Width, source.Height, out.Pixels.data(), width, height,
                                progress);
    return out;
}

// Takes the nearest source pixel towards the top left without mixing colours, so the result holds
// no colour that the source lacks.
TRaster ResizePlain(const TRaster& source, int width, int height, const TProgress& progress)
{
    if (source.Empty() || width < 1 || height < 1) return TRaster();
    CheckSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), TImageLimits());
    TRaster out = Like(source, width, height);
    TRowProgress rows(progress, height);
    // The source column of each target column is the same in every row, so it is worked out once.
    // From 10 columns to 4 the entries are 0, 2, 5 and 7.
    std::vector<int> xs(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        xs[static_cast<size_t>(x)] = static_cast<int>(static_cast<long long>(x) * source.Width / width);
    for (int y = 0; y < height; ++y) {
        // Since y is below height, the quotient stays below the source height; the 64-bit product
        // keeps large pictures from overflowing.
        const int sy = static_cast<int>(static_cast<long long>(y) * source.Height / height);
        for (int x = 0; x < width; ++x) out.At(x, y) = source.At(xs[static_cast<size_t>(x)], sy);
        rows.Row(y);
    }
    rows.Done();
    return out;
}

TRaster Crop(const TRaster& source, int left, int top, int right, int bottom, const TProgress& progress)
{
    if (source.Empty()) return TRaster();
    left = std::max(left, 0), top = std::max(top, 0), right = std::max(right, 0), bottom = std::max(bottom, 0);
    // Worked out in 64 bits, so that very large margins give a negative size, caught below,
    // instead of overflowing. A width of 10 with margins 3 and 4 leaves 3.
    const long long w = static_cast<long long>(source.Width) - left - right;
    const long long h = static_cast<long long>(source.Height) - top - bottom;
    if (w < 1 || h < 1) {
        if (progress) progress(100);
        return source;
    }
    TRaster out = Like(source, static_cast<int>(w), static_cast<int>(h));
    TRowProgress rows(progress, static_cast<int>(h));
    for (int y = 0; y < h; ++y) {
        // Start of the kept part of the row: `top` rows down and `left` pixels in.
        const std::uint32_t* in =
            &source.Pixels[static_cast<size_t>(y + top) * static_cast<size_t>(source.Width) + static_cast<size_t>(left)];
        std::copy(in, in + w, &out.Pixels[static_cast<size_t>(y) * static_cast<size_t>(w)]);
        rows.Row(y);
    }
    rows.Done();
    return out;
}

// Takes one of three ways: a copy for a whole turn, an exact move of pixels for quarter turns, and
// bilinear sampling for other angles.
TRaster Rotate(const TRaster& source, double degrees, const TProgress& progress)
{
    if (source.Empty()) return TRaster();
    // fmod keeps the sign, so a negative rest is lifted by a full turn: -90 becomes 270, which is
    // three clockwise quarters.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0) degrees += 360.0;
    const int sw = source.Width, sh = source.Height;
    const double quarter = degrees / 90.0;
    // The tolerance lets an angle with a tiny rounding error still take the exact way.
    if (std::fabs(quarter - std::round(quarter)) < 1e-9) {
        // The remainder is needed because an angle just under 360 rounds to 4 quarters, which is
        // no turn at all.
        const int turns = static_cast<int>(std::lround(quarter)) % 4;
        if (turns == 0) {
            if (progress) progress(100);
            return source;
        }
        const bool swap = turns % 2 == 1;
        TRaster out = Like(source, swap ? sh : sw, swap ? sw : sh);
        // Width and height change places, so the horizontal and vertical resolutions must follow
        // them.
        if (swap) std::swap(out.XDpi, out.YDpi);
        TRowProgress rows(progress, sh);
        if (!swap) {
            for (int y = 0; y < sh; ++y) {
                // A half turn mirrors both coordinates, so the first pixel lands last.
                for (int x = 0; x < sw; ++x) out.At(sw - 1 - x, sh - 1 - y) = source.At(x, y);
                rows.Row(y);
            }
            rows.Done();
            return out;
        }
        // A source row becomes a column: turned in square tiles, so that
        // the rows a tile writes across stay in the cache.
        constexpr int tile = 64;
        const std::uint32_t* in = source.Pixels.data();
        std::uint32_t* o = out.Pixels.data();
        // The target's row length is the source's height, as the sides are exchanged.
        const size_t ow = static_cast<size_t>(sh), iw = static_cast<size_t>(sw);
        for (int y0 = 0; y0 < sh; y0 += tile) {
            const int y1 = std::min(y0 + tile, sh);
            for (int x0 = 0; x0 < sw; x0 += tile) {
                const int x1 = std::min(x0 + tile, sw);
                for (int y = y0; y < y1; ++y) {
                    const std::uint32_t* row = in + static_cast<size_t>(y) * iw;
                    // Source (x, y) goes to column sh - 1 - y of row x. In a picture 3 wide and 2
                    // high the top left pixel lands in column 1 of row 0, the top right corner.
                    if (turns == 1) {  // clockwise
                        const size_t col = static_cast<size_t>(sh - 1 - y);
                        for (int x = x0; x < x1; ++x) o[static_cast<size_t>(x) * ow + col] = row[x];
                    } else {  // counter-clockwise
                        for (int x = x0; x < x1; ++x) o[static_cast<size_t>(sw - 1 - x) * ow + static_cast<size_t>(y)] = row[x];
                    }
                }
            }
            // Rows are reported once their whole band of tiles is done, since until then each of
            // them is only partly moved.
            for (int y = y0; y < y1; ++y) rows.Row(y);
        }
        rows.Done();
        return out;
    }
    const double a = degrees * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Size of the upright box around the turned picture. For 100 × 50 at 30 degrees it is 111.6 ×
    // 93.3, so 112 × 94. The small deduction stops a rounding error from adding an empty column or
    // row.
    const int w = static_cast<int>(std::ceil(std::fabs(sw * c) + std::fabs(sh * s) - 1e-6));
    const int h = static_cast<int>(std::ceil(std::fabs(sw * s) + std::fabs(sh * c) - 1e-6));
    CheckSize(static_cast<std::uint64_t>(std::max(w, 1)), static_cast<std::uint64_t>(std::max(h, 1)), TImageLimits());
    TRaster out = Like(source, std::max(w, 1), std::max(h, 1));
    // Both pictures turn about their centres. Pixel centres lie at half coordinates, hence the 0.5
    // added to the target position and taken off the source position.
    const double cxo = out.Width / 2.0, cyo = out.Height / 2.0, cxs = sw / 2.0, cys = sh / 2.0;
    TRowProgress rows(progress, out.Height);
    for (int y = 0; y < out.Height; ++y) {
        const double dy = y + 0.5 - cyo;
        for (int x = 0; x < out.Width; ++x) {
            const double dx = x + 0.5 - cxo;
            // The source point of this pixel: the inverse (counter-clockwise) turn.
            const double fx = dx * c + dy * s + cxs - 0.5;
            const double fy = -dx * s + dy * c + cys - 0.5;
            // Half a pixel beyond the outer pixel centres still belongs to the picture; further
            // out the target keeps the white from Like.
            if (fx < -0.5 || fy < -0.5 || fx > sw - 0.5 || fy > sh - 0.5) continue;  // white
            // In the outer half pixel floor can give -1, so the index is held inside the picture.
            const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, sw - 1);
            const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, sh - 1);
            // On the last column or row the neighbour is the pixel itself, so no read goes past
            // the edge.
            const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
            const double wx = std::clamp(fx - x0, 0.0, 1.0), wy = std::clamp(fy - y0, 0.0, 1.0);
            std::uint32_t result = 0;
            // The four bytes, alpha included, are mixed separately: first along x on both rows,
            // then between the rows. Values 100 and 200 with wx 0.25 give 125.
            for (int shift = 0; shift < 32; shift += 8) {
                auto ch = [&](int xx, int yy) { return static_cast<double>((source.At(xx, yy) >> shift) & 0xFF); };
                const double v = (ch(x0, y0) * (1 - wx) + ch(x1, y0) * wx) * (1 - wy) +
                                 (ch(x0, y1) * (1 - wx) + ch(x1, y1) * wx) * wy;
                result |= std::uint32_t(Clamp8(v)) << shift;
            }
            out.At(x, y) = result;
        }
        rows.Row(y);
    }
    rows.Done();
    return out;
}

TRaster Gamma(const TRaster& source, double gamma, const TProgress& progress)
{
    if (source.Empty()) return TRaster();
    // The lower limit also keeps 1 / gamma finite.
    gamma = std::clamp(gamma, 0.1, 7.0);
    std::array<std::uint8_t, 256> lut{};
    // 0 and 255 stay where they are and the middle moves: with gamma 2, the value 64 becomes 128.
    for (int v = 0; v < 256; ++v) lut[static_cast<size_t>(v)] = Clamp8(255.0 * std::pow(v / 255.0, 1.0 / gamma));
    return MapChannels(source, lut, progress);
}

TRaster Brightness(const TRaster& source, int percent, const TProgress& progress)
{
    if (source.Empty()) return TRaster();
    // 20 per cent adds 51, so 100 becomes 151 and 230 stops at 255. A negative percentage darkens.
    const long add = std::lround(2.55 * percent);
    std::array<std::uint8_t, 256> lut{};
    for (int v = 0; v < 256; ++v) lut[static_cast<size_t>(v)] = Clamp8(static_cast<double>(v + add));
    return MapChannels(source, lut, progress);
}

TRaster Contrast(const TRaster& source, int factor, bool increase, const TProgress& progress)
{
    if (source.Empty()) return TRaster();
    // k runs from 1 to 3, so the division when decreasing cannot meet zero. With factor 10, k is 2
    // and the value 100 becomes 72 when increasing or 114 when decreasing, while 128 stays.
    const double k = 1.0 + std::clamp(factor, 0, 20) / 10.0;
    std::array<std::uint8_t, 256> lut{};
    for (int v = 0; v < 256; ++v)
        lut[static_cast<size_t>(v)] = Clamp8(increase ? 128.0 + (v - 128) * k : 128.0 + (v - 128) / k);
    return MapChannels(source, lut, progress);
}

TRaster Grey(const TRaster& source, const TProgress& progress)
{
    if (source.Empty()) return TRaster();
    // Fixed point: 0.299, 0.587 and 0.114 in 1/65536.
    return MapPixels(source, progress, [](std::uint32_t p) {
        // The weights add up to 65536, so white stays 255, and the 32768 rounds to the nearest
        // value. Pure red gives 76.
        const std::uint32_t g =
            (19595u * ((p >> 16) & 0xFF) + 38470u * ((p >> 8) & 0xFF) + 7471u * (p & 0xFF) + 32768u) >> 16;
        return (p & 0xFF000000u) | (g << 16) | (g << 8) | g;
    });
}

void DrawBorder(TRaster& image, int width, std::uint32_t colour)
{
    for (int i = 0; i < width; ++i) {
        // The frame (i, i, W − i − 1, H − i − 1), one pixel wide.
        const int l = i, t = i, r = image.Width - i - 1, b = image.Height - i - 1;
        // Stops once the frames have met in the middle, so a width larger than the picture paints
        // it full without leaving its bounds.
        if (r < l || b < t) break;
        for (int x = l; x <= r; ++x) image.At(x, t) = image.At(x, b) = colour;
        for (int y = t; y <= b; ++y) image.At(l, y) = image.At(r, y) = colour;
    }
}

void CopyInto(TRaster& image, const TRaster& picture, int left, int top, int right, int bottom)
{
    if (image.Empty() || picture.Empty()) return;
    // The picture is scaled to the rectangle left after this limiting, not cut: a rectangle
    // reaching past the edge gets the whole picture, squeezed into the part inside the image.
    left = std::clamp(left, 0, image.Width), right = std::clamp(right, 0, image.Width);
    top = std::clamp(top, 0, image.Height), bottom = std::clamp(bottom, 0, image.Height);
    if (right <= left || bottom <= top) return;
    const TRaster part = ResizeLanczos3(picture, right - left, bottom - top);
    // Rows replace the image's pixels, alpha included; nothing is blended.
    for (int y = 0; y < part.Height; ++y)
        std::copy(&part.Pixels[static_cast<size_t>(y) * static_cast<size_t>(part.Width)],
                  &part.Pixels[static_cast<size_t>(y) * static_cast<size_t>(part.Width)] + part.Width,
                  &image.Pixels[static_cast<size_t>(y + top) * static_cast<size_t>(image.Width) + static_cast<size_t>(left)]);
}

}  // namespace imaging
