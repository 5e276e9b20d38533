// The photo editor's transforms on a 12-megapixel photograph (4000 × 3000),
// each on one core but the Lanczos-3 resize, which runs in row bands on the
// machine's cores. Goals: Lanczos-3 resize to 50 % under 300 ms
// (BM_ResizeLanczosHalf); crop, rotation by 90, grey, gamma, brightness and
// contrast each under 150 ms; a fill of a 4-megapixel region under 200 ms
// (BM_Fill4Megapixels); undo and redo in the editor under 20 ms each
// (BM_UndoRedo, per step: an iteration is an undo and a redo).
// goal: BM_ResizeLanczosHalf under 12 x BM_CopyBaseline
// goal: BM_Crop under 5 x BM_CopyBaseline
// goal: BM_Rotate90 under 6 x BM_CopyBaseline
// goal: BM_Grey under 4 x BM_CopyBaseline
// goal: BM_Gamma under 5 x BM_CopyBaseline
// goal: BM_Brightness under 6 x BM_CopyBaseline
// goal: BM_Contrast under 5 x BM_CopyBaseline
// goal: BM_Fill4Megapixels under 4 x BM_CopyBaseline
// goal: BM_UndoRedo under 4 x BM_Baseline/1000000
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "Kalix/core/Kastream.h"
#include "bench/BenchPictures.h"
#include "photo/FFotoEditor.h"
#include "photo/FFotoEditorFrame.h"
#include "platform/imaging/ImageView.h"
#include "platform/imaging/Transforms.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtBridge.h"

namespace bench_photo_editor {
namespace {

const imaging::TRaster& Photograph()
{
    static const imaging::TRaster img = benchsupport::DetailedPhotograph(4000, 3000);
    return img;
}

template <class F>
void Run(benchmark::State& state, F transform)
{
    const imaging::TRaster& photo = Photograph();
    for (auto _ : state) {
        imaging::TRaster out = transform(photo);
        benchmark::DoNotOptimize(out.Pixels.data());
    }
}

// The floor on this machine: one copy of the photograph.
void BM_CopyBaseline(benchmark::State& s) { Run(s, [](const auto& p) { return p; }); }
BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond);

void BM_ResizeLanczosHalf(benchmark::State& s) { Run(s, [](const auto& p) { return imaging::ResizeLanczos3(p, 2000, 1500); }); }
void BM_Crop(benchmark::State& s) { Run(s, [](const auto& p) { return imaging::Crop(p, 100, 100, 100, 100); }); }
void BM_Rotate90(benchmark::State& s) { Run(s, [](const auto& p) { return imaging::Rotate(p, 90); }); }
void BM_Grey(benchmark::State& s) { Run(s, [](const auto& p) { return imaging::Grey(p); }); }
void BM_Gamma(benchmark::State& s) { Run(s, [](const auto& p) { return imaging::Gamma(p, 1.8); }); }
void BM_Brightness(benchmark::State& s) { Run(s, [](const auto& p) { return imaging::Brightness(p, 20); }); }
void BM_Contrast(benchmark::State& s) { Run(s, [](const auto& p) { return imaging::Contrast(p, 5, true); }); }
BENCHMARK(BM_ResizeLanczosHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gamma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brightness)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contrast)->Unit(benchmark::kMillisecond);

// A 2000 × 2000 white square bounded by black, filled green.
void BM_Fill4Megapixels(benchmark::State& state)
{
    imaging::TRaster base(2002, 2002, 0xFF000000u);
    for (int y = 1; y <= 2000; ++y)
        for (int x = 1; x <= 2000; ++x) base.At(x, y) = 0xFFFFFFFFu;
    for (auto _ : state) {
        state.PauseTiming();
        imaging::TRaster img = base;
        state.ResumeTiming();
        FloodFill(img, 1000, 1000, 0xFFFFFFFFu, 0xFF00FF00u, 15);
        benchmark::DoNotOptimize(img.Pixels.data());
    }
}
BENCHMARK(BM_Fill4Megapixels)->Unit(benchmark::kMillisecond);

// Undo then redo in the editor window on the photograph, shown fitted.
void BM_UndoRedo(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EnsureQtApplication();
    SetFotoEditorGraphicsFolder(GetExeDir() + "../bin/Graphics");
    std::unique_ptr<TFFotoEditor> window(CreateComponent<TFFotoEditor>(nullptr));
    TFFotoEditorFrame* frame = window->FFotoEditorFrame1;
    window->Show();
    frame->SetPicture(Photograph());
    frame->GrayButtonClick(nullptr);
    frame->BrightnessTrackBarChangeData(nullptr, 10, false);
    for (auto _ : state) {
        frame->UndoButtonClick(nullptr);
        frame->KaButton4Click(nullptr);
        benchmark::DoNotOptimize(frame->Picture().Pixels.data());
    }
    state.counters["steps"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_photo_editor
