/*
 * Scales a picture in two one-dimensional passes, across the rows and then down the columns, with
 * filter weights worked out once per direction. The first pass leaves unrounded floats in a buffer
 * as wide as the target and as high as the source; the second reads that buffer and packs the
 * pixels. Each pass is split into bands of rows on several threads and must end completely before
 * the next one starts. Progress is told from the calling thread alone.
 */
#include "platform/vcl/Resample.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace vcl {

namespace {

// A sinc curve damped by a wider sinc: 1 at the centre, zero at the other whole distances,
// slightly negative between 1 and 2, and cut off from 3 on.
double Lanczos3(double x)
{
    x = std::fabs(x);
    // At the centre the formula below would be 0 / 0.
    if (x < 1e-8) return 1.0;
    if (x >= 3.0) return 0.0;
    const double px = M_PI * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// The weights of the source pixels of each target pixel of one direction:
// target i takes `count[i]` pixels from `first[i]`, weights from `offset[i]`.
struct TContributions {
    std::vector<int> first, count, offset;
    std::vector<float> weights;
};

// When shrinking, the filter is stretched so that each source pixel still counts. For 100 pixels
// to 50, scale is 0.5 and support 6; target 10 has its centre at 20.5 and takes pixels 14 to 27.
// When enlarging, the support stays at 3 source pixels.
TContributions Contributions(int src, int dst)
{
    TContributions out;
    out.first.resize(static_cast<size_t>(dst));
    out.count.resize(static_cast<size_t>(dst));
    out.offset.resize(static_cast<size_t>(dst));
    const double scale = static_cast<double>(dst) / src;
    const double support = scale < 1.0 ? 3.0 / scale : 3.0;
    const double filterScale = scale < 1.0 ? scale : 1.0;
    std::vector<double> w;
    for (int i = 0; i < dst; ++i) {
        // The halves match pixel centres rather than pixel edges; without them the picture would
        // shift.
        const double center = (i + 0.5) / scale - 0.5;
        const int left = std::max(static_cast<int>(std::floor(center - support)), 0);
        const int right = std::min(static_cast<int>(std::ceil(center + support)), src - 1);
        w.clear();
        double sum = 0;
        for (int j = left; j <= right; ++j) {
            w.push_back(Lanczos3((j - center) * filterScale));
            sum += w.back();
        }
        out.first[static_cast<size_t>(i)] = left;
        out.count[static_cast<size_t>(i)] = static_cast<int>(w.size());
        out.offset[static_cast<size_t>(i)] = static_cast<int>(out.weights.size());
        // Dividing by the sum makes the weights add up to 1, so a flat colour keeps its value even
        // at the borders, where the window is cut short.
        for (double v : w) out.weights.push_back(static_cast<float>(sum != 0 ? v / sum : v));
    }
    return out;
}

// Runs body(from, to) over the rows [0, rows) in bands on the machine's cores;
// the calling thread takes the first band, so its progress stays on it.
template <class Body>
void ForRowBands(int rows, const Body& body)
{
    // hardware_concurrency may answer 0, hence the lower bound of 1.
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    // A band has about 64 rows or more, so small pictures start no thread. With 8 cores, 200 rows
    // give 3 bands: 0-67, 67-134 and 134-200.
    const int bands = std::max(1, std::min(static_cast<int>(cores), rows / 64));
    if (bands == 1) {
        body(0, rows, true);
        return;
    }
    std::vector<std::thread> workers;
    const int per = (rows + bands - 1) / bands;
    for (int b = 1; b < bands; ++b) {
        const int from = b * per, to = std::min(rows, from + per);
        if (from < to) workers.emplace_back([&body, from, to] { body(from, to, false); });
    }
    body(0, std::min(rows, per), true);
    // The workers hold a reference to body, and the caller goes on to use their rows, so all must
    // end here.
    for (std::thread& t : workers) t.join();
}

// The negative lobes can push a sum outside a byte, such as -12 or 260; unclamped, it would spill
// into the neighbouring channels when packed.
inline std::uint32_t Channel(float v)
{
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

void ResampleLanczos3Pixels(const std::uint32_t* src, int sw, int sh, std::uint32_t* dst, int dw, int dh,
                            const std::function<void(int)>& progress)
{
    if (!src || !dst || sw < 1 || sh < 1 || dw < 1 || dh < 1) return;
    const TContributions cx = Contributions(sw, dw);
    const TContributions cy = Contributions(sh, dh);
    // Horizontal pass into floats (four per pixel), then vertical.
    std::vector<float> mid(static_cast<size_t>(dw) * static_cast<size_t>(sh) * 4);
    // Progress counts the rows of both passes as one sequence.
    const int total = sh + dh;
    int lastReported = -1;
    auto report = [&](int done) {
        if (!progress) return;
        // The long long factor keeps the product from overflowing; a percentage equal to the last
        // one is not repeated.
        const int p = static_cast<int>(100LL * done / total);
        if (p != lastReported) {
            lastReported = p;
            progress(p);
        }
    };
    // The first band's rows report for the whole pass (the bands are equal).
    ForRowBands(sh, [&](int from, int to, bool reports) {
        for (int y = from; y < to; ++y) {
            const std::uint32_t* row = src + static_cast<size_t>(y) * static_cast<size_t>(sw);
            float* m = &mid[static_cast<size_t>(y) * static_cast<size_t>(dw) * 4];
            for (int x = 0; x < dw; ++x, m += 4) {
                const std::uint32_t* p = row + cx.first[static_cast<size_t>(x)];
                const float* w = &cx.weights[static_cast<size_t>(cx.offset[static_cast<size_t>(x)])];
                const int n = cx.count[static_cast<size_t>(x)];
                float a = 0, r = 0, g = 0, b = 0;
                for (int k = 0; k < n; ++k) {
                    const std::uint32_t v = p[k];
                    a += static_cast<float>(v >> 24) * w[k];
                    r += static_cast<float>((v >> 16) & 0xFF) * w[k];
                    g += static_cast<float>((v >> 8) & 0xFF) * w[k];
                    b += static_cast<float>(v & 0xFF) * w[k];
                }
                m[0] = a, m[1] = r, m[2] = g, m[3] = b;
            }
            // Scales the first band's rows to the whole pass: at row 64 of a 67-row band with sh =
            // 200, 191 rows count as done.
            if (reports && ((y - from) & 63) == 0) report(static_cast<int>(static_cast<long long>(y - from) * sh / std::max(1, to - from)));
        }
    });
    // Adds up whole weighted rows instead of walking down each column, so memory is read in
    // sequence. Each band has its own acc, and bands write separate rows of dst, so no lock is
    // needed.
    ForRowBands(dh, [&](int from, int to, bool reports) {
        std::vector<float> acc(static_cast<size_t>(dw) * 4);
        for (int y = from; y < to; ++y) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            const int first = cy.first[static_cast<size_t>(y)];
            const int n = cy.count[static_cast<size_t>(y)];
            const float* w = &cy.weights[static_cast<size_t>(cy.offset[static_cast<size_t>(y)])];
            for (int k = 0; k < n; ++k) {
                const float* m = &mid[static_cast<size_t>(first + k) * static_cast<size_t>(dw) * 4];
                const float wk = w[k];
                float* o = acc.data();
                for (int i = 0; i < dw * 4; ++i) o[i] += m[i] * wk;
            }
            std::uint32_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(dw);
            const float* o = acc.data();
            for (int x = 0; x < dw; ++x, o += 4)
                out[x] = (Channel(o[0]) << 24) | (Channel(o[1]) << 16) | (Channel(o[2]) << 8) | Channel(o[3]);
            if (reports && ((y - from) & 63) == 0)
                report(sh + static_cast<int>(static_cast<long long>(y - from) * dh / std::max(1, to - from)));
        }
    });
    // The row reports stay below 100, because they are made before their row counts as done.
    if (progress) progress(100);
}

}  // namespace vcl
