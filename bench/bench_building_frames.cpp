// Speed of the building frames: opening a building's object window (the
// cost-method frame with its storeys, adjustment, income and description
// sub-frames) under each decree. Goal: under 100 ms.
// goal: BM_OpenBuildingFrame under 20 x BM_Baseline/100000
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Kalix/core/Kaappstatut.h"
#include "bench/BenchReviews.h"
#include "frames/buildings/BuildingFrames.h"
#include "methods/BudovyAHaly.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Forms.h"
#include "shell/FMainWindow.h"
#include "shell/FObjekt.h"

namespace bench_building_frames {
namespace {

TFMainWindow* BenchMainWindow()
{
    static TFMainWindow* main = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        Application->Initialize();
        RegisterReviewTypes();
        RegisterBuildingMethodUnits();
        InstallObjectWindow();
        InstallBuildingFrames(nullptr);
        SetReviewLexikonFactory(benchsupport::CreateEmptyLexikon);
        auto* m = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        Application->SetMainForm(m);
        m->Timer->SetEnabled(false);
        m->Show();
        return m;
    }();
    return main;
}

void BM_OpenBuildingFrame(benchmark::State& state)
{
    BenchMainWindow();
    const auto d = static_cast<unsigned char>(state.range(0));
    auto review = std::make_unique<TKaReview>(GetDecreeReviewType(d));
    const std::string id = std::string("Budova ") + DecreeShortNumber(d);
    TKaObject* object = nullptr;
    for (TKaMSection* sec : review->GetReviewType()->Sections)
        for (TKaMethodDesc* desc : sec->Descriptors)
            for (TKaMVariant* v : desc->Variants)
                if (!object && id == v->Id) {
                    object = review->GetAlternative(0)->AddObject(sec);
                    object->GetMethod(0)->SetDescriptor(desc);
                    object->GetMethod(0)->SetVariant(v);
                }
    if (!object) {
        state.SkipWithError("no building variant");
        return;
    }
    for (auto _ : state) {
        TFObjekt* window = OpenObjectWindow(object, nullptr, nullptr);
        Application->ProcessMessages();
        state.PauseTiming();
        if (KalixBasedApplication)
            KalixBasedApplication->DeleteWnd(window);
        delete window;
        Application->ProcessMessages();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBuildingFrame)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_building_frames
