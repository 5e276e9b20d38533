// The photo editor's transforms on a 12-megapixel photograph (4000 × 3000),
// each on one core but the Lanczos-3 resize, which runs in row bands on the
// machine's cores. Goals: Lanczos-3 resize to 50 % under 300 ms
// (BM_ResizeLanczosHalf); crop, rotation by 90, grey, gamma, brightness and
// contrast each under 150 ms; a fill of a 4-megapixel region under 200 ms
// (BM_Fill4Megapixels); undo and redo in the editor under 20 ms each
// (BM_UndoRedo, per step: an iteration is an undo and a redo).
//
// Each is held against a baseline of its kind made in the state the work
// runs in: large freed blocks are kept (BenchMain.cpp, as the program keeps
// them) and every run is warmed up first, so that the baseline and the
// work both take blocks already mapped (a copy that mapped its block anew
// moved fivefold with the heap's state, and the goals held against it were
// met at 92-98 % on busy machines). The crop, a copy of rows, against a
// copy of the photograph (BM_CopyBaseline, 2.9-3.4 ms); the transforms,
// which compute each pixel, against a pass that maps each pixel's channels
// through a table into a new picture (BM_PixelBaseline): a copy runs at the
// memory's speed and a busy machine slowed the transforms by half against
// it (the fill from 10.7-13.1 times the copy to 18.9), where the pass slows
// with them. Each goal stands about half again above the worst figure of
// five runs beside the builds of five other checkouts and other benchmarks
// (load 25-45 on 8 cores), in times the baseline: brightness 0.82-0.92,
// contrast 0.87-1.30, gamma 0.84-1.36, grey 1.32-1.49, rotation 1.31-1.94,
// the fill 2.05-2.34, the resize (on every core, the pass on one)
// 6.4-8.7; the crop 1.8-3.1 times the copy. The fill, which walks the
// region from a queue rather than in the pass's order, moved further in the
// whole test command's runs on clean clones (eight cores, every other test
// beside it): 1.20-3.82 times the pass in 27 runs, over 3.5 in four of
// them; its goal stands half again above that.
//
// The editor's first actions after the program's start, on a 24-megapixel
// photograph (6000 × 4000) in the editor window: opening it from a JPEG file
// (BM_EditorOpen24Megapixels), a move of the brightness bar
// (BM_EditorBrightness24Megapixels) and a rotation by 90
// (BM_EditorRotate24Megapixels), each under 100 ms on two cores, held
// against a copy of that photograph (BM_CopyBaseline24Megapixels). The
// program keeps large freed blocks from its start, as these programs do
// (BenchMain.cpp): each action takes a picture's block the last one freed,
// where a block mapped anew cost a page fault for every page (the
// brightness 130-200 ms before the program's first auto-save, 60-70 ms
// after). Eleven busy runs: opening 11.7-16.8 times the copy, brightness
// 10.0-16.1, rotation (the picture kept for undo, then turned) 24.3-35.4.
// The rotation copied the picture twice for undo and turned it a column at
// a time; it now hands the picture to the history and turns it in tiles,
// the same work as the brightness's (a pass and the view): 9.0-12.5 times
// the copy in nine runs on two cores (taskset, load 3-23; 60-68 ms against
// 171-192 ms before), held to the brightness's goal.
// goal: BM_ResizeLanczosHalf under 13 x BM_PixelBaseline
// goal: BM_Crop under 5 x BM_CopyBaseline
// goal: BM_Rotate90 under 3 x BM_PixelBaseline
// goal: BM_Grey under 2.2 x BM_PixelBaseline
// goal: BM_Gamma under 2 x BM_PixelBaseline
// goal: BM_Brightness under 1.5 x BM_PixelBaseline
// goal: BM_Contrast under 2 x BM_PixelBaseline
// goal: BM_Fill4Megapixels under 5.5 x BM_PixelBaseline
// goal: BM_UndoRedo under 4 x BM_Baseline/1000000
// goal: BM_EditorOpen24Megapixels under 25 x BM_CopyBaseline24Megapixels
// goal: BM_EditorBrightness24Megapixels under 24 x BM_CopyBaseline24Megapixels
// goal: BM_EditorRotate24Megapixels under 24 x BM_CopyBaseline24Megapixels
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Kalix/core/Kastream.h"
#include "bench/BenchPictures.h"
#include "photo/FFotoEditor.h"
#include "photo/FFotoEditorFrame.h"
#include "platform/imaging/ImageView.h"
#include "platform/imaging/Imaging.h"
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

// The floor of a transform: each pixel's channels mapped through a table
// (a fixed one, unlike any transform's) into a new picture.
void BM_PixelBaseline(benchmark::State& s)
{
    static const auto table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 7 + 13) & 0xFF);
        return t;
    }();
    Run(s, [](const imaging::TRaster& p) {
        imaging::TRaster out(p.Width, p.Height);
        for (std::size_t i = 0; i < p.Pixels.size(); ++i) {
            const std::uint32_t v = p.Pixels[i];
            out.Pixels[i] = (v & 0xFF000000u) | (std::uint32_t(table[(v >> 16) & 0xFF]) << 16) |
                            (std::uint32_t(table[(v >> 8) & 0xFF]) << 8) | table[v & 0xFF];
        }
        return out;
    });
}
BENCHMARK(BM_PixelBaseline)->Unit(benchmark::kMillisecond);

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

const imaging::TRaster& Photograph24()
{
    static const imaging::TRaster img = benchsupport::DetailedPhotograph(6000, 4000);
    return img;
}

// The floor of the editor's actions: one copy of the 24-megapixel photograph.
void BM_CopyBaseline24Megapixels(benchmark::State& state)
{
    const imaging::TRaster& photo = Photograph24();
    for (auto _ : state) {
        imaging::TRaster out = photo;
        benchmark::DoNotOptimize(out.Pixels.data());
    }
}
BENCHMARK(BM_CopyBaseline24Megapixels)->Unit(benchmark::kMillisecond);

// The editor window, shown, with the photograph opened.
struct TEditor24 {
    TEditor24()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureQtApplication();
        SetFotoEditorGraphicsFolder(GetExeDir() + "../bin/Graphics");
        window.reset(CreateComponent<TFFotoEditor>(nullptr));
        frame = window->FFotoEditorFrame1;
        window->Show();
        frame->SetPicture(Photograph24());
    }
    std::unique_ptr<TFFotoEditor> window;
    TFFotoEditorFrame* frame = nullptr;
};

// Opening the photograph from its JPEG file (quality 85, as a camera's).
void BM_EditorOpen24Megapixels(benchmark::State& state)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path file =
        std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "vestora-bench-24mp.jpg";
    {
        const std::string jpeg = imaging::WriteImage({Photograph24()}, imaging::TImageFormat::Jpeg, 85);
        std::ofstream(file, std::ios::binary).write(jpeg.data(), static_cast<std::streamsize>(jpeg.size()));
    }
    TEditor24 editor;
    for (auto _ : state) {
        editor.frame->LoadFromFile(TKaString(file.string().c_str()));
        benchmark::DoNotOptimize(editor.frame->Picture().Pixels.data());
    }
    if (editor.frame->Picture().Width != 6000)
        state.SkipWithError("the photograph was not opened");
    std::filesystem::remove(file);
}
BENCHMARK(BM_EditorOpen24Megapixels)->Unit(benchmark::kMillisecond);

// The brightness bar moved, one step after another (each computed from the
// picture as it was before the bar was first moved).
void BM_EditorBrightness24Megapixels(benchmark::State& state)
{
    TEditor24 editor;
    int value = 5;
    for (auto _ : state) {
        value = value == 5 ? 10 : 5;
        editor.frame->BrightnessTrackBarChangeData(nullptr, value, false);
        benchmark::DoNotOptimize(editor.frame->Picture().Pixels.data());
    }
}
BENCHMARK(BM_EditorBrightness24Megapixels)->Unit(benchmark::kMillisecond);

// A rotation to the right, undone between the measures (untimed), so that
// the editor's history stays at one step.
void BM_EditorRotate24Megapixels(benchmark::State& state)
{
    TEditor24 editor;
    for (auto _ : state) {
        editor.frame->RotationRightButtonClick(nullptr);
        benchmark::DoNotOptimize(editor.frame->Picture().Pixels.data());
        state.PauseTiming();
        editor.frame->UndoButtonClick(nullptr);
        state.ResumeTiming();
    }
    if (editor.frame->Picture().Width != 6000)
        state.SkipWithError("the rotation was not undone");
}
BENCHMARK(BM_EditorRotate24Megapixels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_photo_editor
