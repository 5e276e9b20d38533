// Speed of the land frames: opening the object window of a land method with
// its frame built and its grids filled, for each frame's decree (goal under
// 100 ms), and filling a land grid of 200 plots (under 10 ms).
// goal: BM_LandFrameInObjectWindow under 10 x BM_Baseline/200000
// goal: BM_LandGridOf200Plots under 6 x BM_Baseline/5000
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaGrid.h"
#include "bench/BenchReviews.h"
#include "frames/land/FPozemkyBase.h"
#include "frames/land/LandFrames.h"
#include "methods/Pozemky.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Forms.h"
#include "shell/FMainWindow.h"
#include "shell/FObjekt.h"

namespace bench_land_frames {
namespace {

TFMainWindow* BenchMainWindow()
{
    static TFMainWindow* main = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        Application->Initialize();
        SetReviewLexikonFactory(benchsupport::CreateEmptyLexikon);
        auto* m = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        Application->SetMainForm(m);
        m->Timer->SetEnabled(false);
        m->InstallConfigHooks();
        m->Show();
        InstallObjectWindow();
        InstallLandFrames();
        return m;
    }();
    return main;
}

// A review of the decree with one land object of `rows` plots in each list.
std::unique_ptr<TKaReview> LandReview(unsigned char decree, int rows, TKaObject*& object)
{
    TKaMReview* type = GetDecreeReviewType(decree);
    auto review = std::make_unique<TKaReview>(type);
    review->GetReviewData()->SetDouble("Cena SPoz", 250.0);
    review->GetReviewData()->SetDouble("Cena ZPoz", 6.0);
    object = review->GetAlternative(0)->AddObject(type->FindSectionByGroup("SG_POZEMKY"));
    TKaMethod* method = object->GetMethod(0);
    for (const char* list : {"Stav1", "Stav2", "Stav3", "Zem", "Les", "Jine", "Vodni"})
        for (int i = 0; i < rows; ++i) {
            TKaDataObject* row = AddLandRow(method, list);
            row->SetString("Jmeno", "Pozemek");
            row->SetString("Parcela", "123/4");
            row->SetDouble("Rozloha", 100.0 + i * 12.5);
        }
    return review;
}

void BM_LandFrameInObjectWindow(benchmark::State& state)
{
    BenchMainWindow();
    TKaObject* object = nullptr;
    auto review = LandReview(static_cast<unsigned char>(state.range(0)), 5, object);
    for (auto _ : state) {
        TFObjekt* w = OpenObjectWindow(object, nullptr, nullptr);
        benchmark::DoNotOptimize(w->MethodFrame());
        state.PauseTiming();
        delete w;
        Application->ProcessMessages();
        state.ResumeTiming();
    }
}
// One decree per frame: 178/1994, 279/1997, 127/1999, 173/2000, 540/2002,
// 640/2004.
BENCHMARK(BM_LandFrameInObjectWindow)->Arg(1)->Arg(3)->Arg(4)->Arg(5)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_LandGridOf200Plots(benchmark::State& state)
{
    BenchMainWindow();
    TKaObject* object = nullptr;
    auto review = LandReview(10, 200, object);
    TFObjekt* w = OpenObjectWindow(object, nullptr, nullptr);
    auto* frame = dynamic_cast<TFPozemkyFrameBase*>(w->MethodFrame());
    for (auto _ : state) {
        frame->KaGrid2->GetData();
        benchmark::DoNotOptimize(frame->KaGrid2->RowCount());
    }
    delete w;
    Application->ProcessMessages();
}
BENCHMARK(BM_LandGridOf200Plots)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_land_frames
