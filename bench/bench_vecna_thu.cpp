// Speed of the bank's cost value: an estimate with 20 buildings valued by
// price indicators, each with 30 constructions, 10 floors and 10 rows of
// built-up volume, all calculated. Goal: under 5 ms.
// goal: BM_CalculateVecnaTHU under 3 x BM_Baseline/10000
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "bank/model/QZReviewType.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/VecnaTHU.h"
#include "bench/BenchReviews.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"

namespace bench_vecna_thu {
namespace {

// Has to run before a review is created, because it registers the review type that makeEstimate
// then asks for.
void setUp()
{
    benchsupport::SetUpQuorviaReviews([] { RegisterQuorviaReviewType(); });
}

using benchsupport::AddRow;

// The methods are plain pointers into the review's objects and are not deleted here. Moving the
// struct keeps them valid, as the review itself stays at its address on the heap.
struct Estimate {
    std::unique_ptr<TKaReview> review;
    std::vector<TKaMethod*> methods;
};

// Builds the whole input once, outside the timing: 20 objects in the review's bundle, with the
// first method of each collected for the benchmark.
Estimate makeEstimate()
{
    setUp();
    Estimate e;
    e.review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* data = e.review->GetReviewData();
    data->SetWord("Typ nemovitosti", 21);
    data->SetDword("Typ stavby", 4);
    TKaList* bundle = data->GetBundle("Objects");
    for (int b = 0; b < 20; ++b) {
        auto* object = new TKaObject();
        // The order matters: the section id is set first, the object goes into the bundle and is
        // attached to the review, and only then is its method asked for.
        object->GetData()->SetString("Section id", "ObjektyQZ");
        bundle->Insert(object);
        object->AttachToReview(e.review.get());
        TKaMethod* method = object->GetMethod(0);
        TKaDataObject* in = method->GetInputData();
        in->SetDouble("Jedn_cena", 4800.0 + b);
        in->SetDouble("Opotrebeni.Opotrebeni", 15.0);
        // Emptied first so that each building has exactly the 30 constructions added below.
        in->GetList("Vybaveni")->Clear();
        for (int f = 0; f < 10; ++f) {
            TKaDataObject* floor = AddRow(in, "Podlazi", &DC_PODLAZI_VECNA);
            floor->SetByte("Typ", f < 8 ? 0 : 2);
            floor->SetExpression("Plocha", TKaExpression(std::to_string(200 + f * 3).c_str()));
            floor->SetExpression("Uzitna_plocha", TKaExpression(std::to_string(170 + f).c_str()));
            TKaDataObject* volume = AddRow(in, "OP", &DC_OP);
            // The volume is a real product such as "200*3.1" for the first floor and "227*3.1" for
            // the tenth, so there is an expression to work out and not just a number.
            volume->SetExpression("OP", TKaExpression((std::to_string(200 + f * 3) + "*3.1").c_str()));
        }
        for (int c = 0; c < 30; ++c) {
            TKaDataObject* construction = AddRow(in, "Vybaveni", &DC_VECNA_VYBAVENI_ITEM);
            // Twenty shares of 4 and ten of 2 add up to 80 + 20 = 100.
            construction->SetDouble("ZP", c < 20 ? 4.0 : 2.0);
            construction->SetString("Název konstrukce", TKaString(("Konstrukce " + std::to_string(c)).c_str()));
            construction->SetString("Popis", "provedení standardní");
            // Constructions 0, 7, 14, 21 and 28 are set to 60, the other 25 to 100.
            construction->SetDouble("Rozestavenost", c % 7 == 0 ? 60.0 : 100.0);
        }
        e.methods.push_back(method);
    }
    return e;
}

void BM_CalculateVecnaTHU(benchmark::State& state)
{
    Estimate e = makeEstimate();
    double total = 0.0;
    for (auto _ : state) {
        // Reset in each pass, so the "price" counter shows the sum of the 20 buildings once,
        // however many passes the library chooses.
        total = 0.0;
        for (TKaMethod* m : e.methods) {
            // Each calculation gets a fresh record, so nothing carries over from one building to
            // the next.
            MethodPriceResult record;
            total += m->Calculate(record);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["price"] = total;
}
BENCHMARK(BM_CalculateVecnaTHU)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_vecna_thu
