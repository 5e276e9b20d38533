// The bank's building cost frame: built over an input of 30 constructions,
// 10 floors and 60 rooms, and one edit of a floor's area with the totals,
// the grid and the method's calculation that follow it.
// goal: BM_VecnaFrameBuild under 5 x BM_Baseline/50000
// goal: BM_VecnaFrameEditFloor under 4 x BM_Baseline/10000
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "bank/model/QZReviewType.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/VecnaEdits.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "bench/BenchReviews.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Forms.h"

namespace bench_vecna_frame {
namespace {

using benchsupport::AddRow;

// The method belongs to the review's object tree, so the pointer is good only while the review
// lives. The host is the form in which the frames are built.
struct Estimate {
    std::unique_ptr<TKaReview> review;
    TKaMethod* method = nullptr;
    TKaForm* host = nullptr;
};

// Builds the estimate on the first call and returns the same one afterwards. Both benchmarks share
// it, so a floor area changed by the edit benchmark stays changed for whatever runs later.
Estimate& estimate()
{
    static Estimate e = [] {
        // Qt reads this variable when the application starts, so it has to be set before
        // Initialize. A value from the environment wins, which allows a run on a real display.
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        Application->Initialize();
        // The review type is registered and the pages installed before the review is created from
        // that type.
        benchsupport::SetUpQuorviaReviews([] { RegisterQuorviaReviewType(); });
        InstallVecnaPages();
        Estimate x;
        x.review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        x.review->GetReviewData()->SetWord("Typ nemovitosti", 21);
        ComputeEstimate(x.review.get());
        TKaObject* object = VecnaPageObject(x.review.get(), false);
        x.method = VecnaPageMethod(object);
        TKaDataObject* in = x.method->GetInputData();
        // ApplyBuildingType gets only the input record and no type of its own, so the type must be
        // stored there first.
        in->SetDword("Typ", 9);
        vecnaedits::ApplyBuildingType(in, false);
        for (int i = 0; i < 4; ++i) {
            TKaDataClassObject added(&DC_VECNA_VYBAVENI_ITEM);
            added.SetString("Název konstrukce", "Přidaná");
            added.SetDouble("Cena konstrukce", 10000.0 + i);
            vecnaedits::AddConstruction(in, &added);
        }
        // Drops whatever floors the steps above left, so that the list holds exactly the ten added
        // here.
        in->GetList("Podlazi")->Clear();
        for (int f = 0; f < 10; ++f) {
            TKaDataObject* floor = AddRow(in, "Podlazi", &DC_PODLAZI_VECNA);
            floor->SetByte("Idx", static_cast<unsigned char>(f));
            // Floors 0 to 7 get type 0, the last two type 2.
            floor->SetByte("Typ", f < 8 ? 0 : 2);
            floor->SetString("Nazev", (std::to_string(f + 1) + ". NP").c_str());
            // Areas are stored as expressions, 180 for the first floor up to 189 for the tenth, as
            // a valuer would type them.
            floor->SetExpression("Plocha", TKaExpression(std::to_string(180 + f).c_str()));
            floor->SetDouble("Vyska", 2.9);
            for (int r = 0; r < 6; ++r) {
                TKaDataObject* room = AddRow(floor, "Jednotky", &DC_JEDNOTKA);
                // The sixth room of each floor differs from the other five: type 1 with
                // coefficient 0.5 instead of type 4 with 1.0. The ten floors have 60 rooms
                // together.
                room->SetByte("Typ_vymery", static_cast<unsigned char>(r == 5 ? 1 : 4));
                room->SetExpression("Plocha", TKaExpression(std::to_string(20 + r).c_str()));
                room->SetDouble("Koeficient", r == 5 ? 0.5 : 1.0);
                room->SetDouble("Prepoctena_plocha", 20.0 + r);
            }
        }
        // Runs after the loop because it works from the floors, whose areas and heights must
        // already be set.
        vecnaedits::VolumeFromFloors(in);
        in->SetDouble("Jedn_cena", 5200.0);
        // The form has no owner and is kept in the static estimate, so it stays there for every
        // frame built later.
        x.host = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        x.host->SetBounds(0, 0, 1000, 800);
        return x;
    }();
    return e;
}

// Builds the frame in the shared host. PrepareFrame comes first, since it hands over the method's
// input and the object's data, or null when the method has no object. The result is null if the
// creator returns another frame type. The caller deletes the frame.
TFQZVecnaFrame* makeFrame(Estimate& e)
{
    TKaObject* object = e.method->GetObject();
    TKaForm::PrepareFrame(e.host, e.host, e.method->GetInputData(), object ? object->GetData() : nullptr);
    return dynamic_cast<TFQZVecnaFrame*>(CreateQZVecnaFrame(e.method, e.host));
}

void BM_VecnaFrameBuild(benchmark::State& state)
{
    Estimate& e = estimate();
    for (auto _ : state) {
        TFQZVecnaFrame* frame = makeFrame(e);
        benchmark::DoNotOptimize(frame);
        // The old frame is deleted with the clock stopped: only the building counts, and frames
        // don't pile up in the host from pass to pass.
        state.PauseTiming();
        delete frame;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_VecnaFrameBuild)->Unit(benchmark::kMillisecond);

void BM_VecnaFrameEditFloor(benchmark::State& state)
{
    Estimate& e = estimate();
    // One frame serves all passes, so its building is not timed. It is deleted on return, while
    // the host and the estimate live on.
    std::unique_ptr<TFQZVecnaFrame> frame(makeFrame(e));
    TKaDataObject* in = e.method->GetInputData();
    int step = 0;
    for (auto _ : state) {
        auto* floor = dynamic_cast<TKaDataObject*>(in->GetList("Podlazi")->GetItem(0));
        // The area runs through 181 to 186, then 180, and round again. Two successive passes never
        // write the same value, so each one is a real edit.
        floor->SetExpression("Plocha", TKaExpression(std::to_string(180 + (++step % 7)).c_str()));
        // The area was written straight into the data and not typed into the grid, so the grid is
        // called here, before the estimate is computed.
        frame->FPodlaziFrameVecna1->KaSheet1->GetData();
        // What an edit runs: the estimate computes itself, the frame shows it.
        ComputeEstimate(e.review.get());
        frame->ShowComputed();
    }
}
BENCHMARK(BM_VecnaFrameEditFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_vecna_frame
