// A camera's photograph (36 megapixels, 7360 x 4912) read for a photo
// sheet's field (10 x 8 cm at 300 dpi: 1181 x 944 points) against read
// whole: the time and the most memory one reading takes ("peak_MB", the
// growth of the resident set's peak).
// goal: BM_Jpeg36MpWhole under 10 x BM_Baseline/5000000
// goal: BM_Jpeg36MpToSheetField under 4 x BM_Baseline/1000000
// goal: BM_Png36MpWhole under 12 x BM_Baseline/5000000
// goal: BM_Png36MpToSheetField under 20 x BM_Baseline/5000000
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/vcl/PictureFit.h"
#include "platform/vcl/QtBridge.h"

namespace bench_photo_decode {
namespace {

std::string Photograph(const char* format)
{
    EnsureQtApplication();
    QImage image(7360, 4912, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x * 255 / 7360, y * 255 / 4912, 128 + ((x * 7 + y * 13) % 97) / 2);
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, format, 85);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

const std::string& Bytes(const char* format)
{
    static const std::string jpeg = Photograph("JPEG");
    static const std::string png = Photograph("PNG");
    return std::strcmp(format, "JPEG") == 0 ? jpeg : png;
}

long StatusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

void Read(benchmark::State& state, const char* format, int boxW, int boxH)
{
    const std::string& bytes = Bytes(format);
    double peakMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";
        }
        const long before = StatusKb("VmRSS:");
        state.ResumeTiming();
        TJPEGImage picture;
        LoadFittedPicture(picture, bytes, boxW, boxH);
        benchmark::DoNotOptimize(picture.Width());
        state.PauseTiming();
        peakMb = std::max(peakMb, (StatusKb("VmHWM:") - before) / 1024.0);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMb;
}

void BM_Jpeg36MpWhole(benchmark::State& state) { Read(state, "JPEG", 0, 0); }
BENCHMARK(BM_Jpeg36MpWhole)->Unit(benchmark::kMillisecond);

void BM_Jpeg36MpToSheetField(benchmark::State& state) { Read(state, "JPEG", 1181, 944); }
BENCHMARK(BM_Jpeg36MpToSheetField)->Unit(benchmark::kMillisecond);

void BM_Png36MpWhole(benchmark::State& state) { Read(state, "PNG", 0, 0); }
BENCHMARK(BM_Png36MpWhole)->Unit(benchmark::kMillisecond);

void BM_Png36MpToSheetField(benchmark::State& state) { Read(state, "PNG", 1181, 944); }
BENCHMARK(BM_Png36MpToSheetField)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_photo_decode
