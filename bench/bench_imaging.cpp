// A 24-megapixel photograph (6000 x 4000 JPEG) read and shown fitted in a
// picture view, as opening a picture document does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/imaging/ImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtBridge.h"

namespace {

std::string Photograph()
{
    imaging::TRaster img(6000, 4000);
    for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < img.Width; ++x)
            img.At(x, y) = 0xFF000000u | (static_cast<std::uint32_t>(x * 255 / 6000) << 16) |
                           (static_cast<std::uint32_t>(y * 255 / 4000) << 8) |
                           static_cast<std::uint32_t>(128 + ((x * 7 + y * 13) % 97) / 2);
    return imaging::WriteImage({img}, imaging::TImageFormat::Jpeg, 85);
}

void BM_JpegToFittedView(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EnsureQtApplication();
    const std::string jpeg = Photograph();
    std::unique_ptr<TForm> form(CreateComponent<TForm>(nullptr));
    form->SetBounds(0, 0, 1200, 850);
    auto* view = new imaging::TImageView(form.get());
    view->SetParent(form.get());
    view->SetAlign(alClient);
    for (auto _ : state) {
        view->SetPages(imaging::ReadImage(jpeg).Pages, true);
        benchmark::DoNotOptimize(view->Shown());
    }
}
BENCHMARK(BM_JpegToFittedView)->Unit(benchmark::kMillisecond);

void BM_JpegDecodeOnly(benchmark::State& state)
{
    const std::string jpeg = Photograph();
    for (auto _ : state) benchmark::DoNotOptimize(imaging::ReadImage(jpeg).Pages.front().Pixels.data());
}
BENCHMARK(BM_JpegDecodeOnly)->Unit(benchmark::kMillisecond);

void BM_FitScaling(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EnsureQtApplication();
    std::vector<imaging::TRaster> pages = imaging::ReadImage(Photograph()).Pages;
    std::unique_ptr<TForm> form(CreateComponent<TForm>(nullptr));
    form->SetBounds(0, 0, 1200, 850);
    auto* view = new imaging::TImageView(form.get());
    view->SetParent(form.get());
    view->SetAlign(alClient);
    for (auto _ : state) {
        view->SetPages(pages, true);
        benchmark::DoNotOptimize(view->Shown());
    }
}
BENCHMARK(BM_FitScaling)->Unit(benchmark::kMillisecond);

}  // namespace
