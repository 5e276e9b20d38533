// Speed of the bank's market comparison: a comparison of 50 comparables with
// 12 coefficients, recalculated after an edit (a price changed, the total
// coefficient of the edited comparable brought up to date, the method
// calculated). Goal: under 1 ms.
// goal: BM_RecalculateComparison under 4 x BM_Baseline/200
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Kalix/core/Kalist.h"
#include "bank/model/QZReviewType.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bench/BenchReviews.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"

namespace bench_comparison {
namespace {

void setUp()
{
    benchsupport::SetUpQuorviaReviews([] { RegisterQuorviaReviewType(); });
}

void BM_RecalculateComparison(benchmark::State& state)
{
    setUp();
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* data = review->GetReviewData();
    data->SetWord("Typ nemovitosti", 21);
    data->SetDword("Typ stavby", 1);
    auto* object = new TKaObject();
    object->GetData()->SetString("Section id", "QZPorovnání");
    data->GetBundle("Objects")->Insert(object);
    object->AttachToReview(review.get());
    TKaMethod* method = object->GetMethod(0);
    TKaDataObject* in = method->GetInputData();
    in->SetDouble("Plocha", 120.5);
    for (int k = 0; k < 12; ++k)
        AddComparisonCoefficient(in, TKaString(("Kritérium " + std::to_string(k + 1)).c_str()));
    TKaList* rows = in->GetList("Seznam");
    for (int r = 0; r < 50; ++r) {
        auto* row = new TKaDataClassObject(&DC_POROV_TRH_ITEM);
        row->SetString("Nazev", TKaString(("Srovnatelná nemovitost " + std::to_string(r + 1)).c_str()));
        row->SetDouble("Cena", 3000000.0 + 25000.0 * r);
        row->SetDouble("Plocha", 90.0 + r % 40);
        rows->Insert(row);
        SyncComparableCoefficients(in, row);
        TKaList* values = row->GetList("Koeficienty");
        for (unsigned short k = 0; k < values->GetSize(); ++k)
            dynamic_cast<TKaDataObject*>(values->GetItem(k))->SetDouble("Hodnota", 0.95 + 0.01 * ((r + k) % 10));
        row->SetDouble("KC", ComparableTotalCoefficient(row));
    }
    double value = 0.0;
    int edit = 0;
    for (auto _ : state) {
        auto* row = dynamic_cast<TKaDataObject*>(rows->GetItem(static_cast<unsigned short>(edit % 50)));
        row->SetDouble("Cena", 3100000.0 + edit % 7);
        row->SetDouble("KC", ComparableTotalCoefficient(row));
        ++edit;
        MethodPriceResult record;
        value = method->Calculate(record);
        benchmark::DoNotOptimize(value);
    }
    state.counters["value"] = value;
}
BENCHMARK(BM_RecalculateComparison)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench_comparison
