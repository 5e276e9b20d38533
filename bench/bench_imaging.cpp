// A 24-megapixel photograph (6000 x 4000 JPEG) read and shown fitted in a
// picture view, as opening a picture document does. Goal: the picture
// window shows such a photograph fitted in under 400 ms
// (BM_OpenJpegInPictureWindow).
// goal: BM_JpegToFittedView under 8 x BM_Baseline/5000000
// goal: BM_JpegLoadFittedView under 4 x BM_Baseline/1000000
// goal: BM_JpegDecodeOnly under 6 x BM_Baseline/5000000
// goal: BM_FitScaling under 5 x BM_Baseline/5000000
// goal: BM_OpenJpegInPictureWindow under 6 x BM_Baseline/1000000
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kastream.h"
#include "bench/BenchPictures.h"
#include "photo/FFotoEditorFrame.h"
#include "photo/FFotoEditorMDI.h"
#include "platform/imaging/ImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtBridge.h"
#include "platform/win/Codepage.h"
#include "platform/win/Paths.h"
#include "shell/FMainWindow.h"
#include "shell/KaFotoDocument.h"

namespace bench_imaging {
namespace {

// The photograph, encoded once a program.
const std::string& Photograph()
{
    static const std::string jpeg =
        imaging::WriteImage({benchsupport::DetailedPhotograph(6000, 4000)}, imaging::TImageFormat::Jpeg, 85);
    return jpeg;
}

// A window-sized form with an image view filling it.
imaging::TImageView* FittedView(std::unique_ptr<TForm>& form)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EnsureQtApplication();
    form.reset(CreateComponent<TForm>(nullptr));
    form->SetBounds(0, 0, 1200, 850);
    auto* view = new imaging::TImageView(form.get());
    view->SetParent(form.get());
    view->SetAlign(alClient);
    return view;
}

void BM_JpegToFittedView(benchmark::State& state)
{
    std::unique_ptr<TForm> form;
    imaging::TImageView* view = FittedView(form);
    const std::string& jpeg = Photograph();
    for (auto _ : state) {
        view->SetPages(imaging::ReadImage(jpeg).Pages, true);
        benchmark::DoNotOptimize(view->Shown());
    }
}
BENCHMARK(BM_JpegToFittedView)->Unit(benchmark::kMillisecond);

// The same through the view's own reading, which decodes the photograph
// only as large as it is shown (reduced by libjpeg's DCT scaling).
void BM_JpegLoadFittedView(benchmark::State& state)
{
    std::unique_ptr<TForm> form;
    imaging::TImageView* view = FittedView(form);
    const std::string& jpeg = Photograph();
    for (auto _ : state) {
        view->LoadFitted(jpeg);
        benchmark::DoNotOptimize(view->Shown());
    }
    state.counters["reduction"] = view->Reduction();
}
BENCHMARK(BM_JpegLoadFittedView)->Unit(benchmark::kMillisecond);

void BM_JpegDecodeOnly(benchmark::State& state)
{
    const std::string& jpeg = Photograph();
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

TFMainWindow* BenchMainWindow(const std::string& folder)
{
    static TFMainWindow* main = [&] {
        Application->Initialize();
        InstallFotoEditorWindow();
        SetFotoEditorGraphicsFolder(GetExeDir() + "../bin/Graphics");
        auto* m = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        Application->SetMainForm(m);
        m->Timer->SetEnabled(false);
        m->InstallConfigHooks();
        m->SetBounds(0, 0, 1280, 960);
        m->Show();
        KalixBasedApplication->SetRecoveryDir(AnsiString((folder + "Recovery").c_str()));
        return m;
    }();
    return main;
}

// Opening a picture document of a 24-megapixel JPEG: the file read, the
// picture window created and the photograph shown fitted in it.
void BM_OpenJpegInPictureWindow(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EnsureQtApplication();
    const std::string folder = platform::TempDir() + "bench-imaging-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(folder);
    BenchMainWindow(folder);
    const std::string path = folder + "foto.jpg";
    std::ofstream(path, std::ios::binary) << Photograph();
    const TKaString file(Utf8ToCp1250(path).c_str());
    for (auto _ : state) {
        auto* doc = new TKaFotoDocument();
        doc->ReadFromFile(file);
        auto* window = dynamic_cast<TFFotoEditorMDI*>(doc->Window);
        if (!window || window->ImageView->Empty() || !window->ImageView->Fitting() || !window->ImageView->Shown())
            state.SkipWithError("open failed");
        else
            state.counters["shown_width"] = window->ImageView->Shown()->Width();
        state.PauseTiming();
        doc->Saved = true;
        KalixBasedApplication->DeleteDocWnd(doc->Window);
        Application->ProcessMessages();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenJpegInPictureWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_imaging
