// Speed of the .pos body: a review of 1,000 objects with 3,000 methods
// written and read back through the document layer (atomic save with backup
// and lock, open with lock) and in memory. Goal: open plus save under 50 ms.
// goal: BM_PosSave under 8 x BM_Baseline/200000
// goal: BM_PosOpen under 8 x BM_Baseline/200000
// goal: BM_PosOpenAndSave under 5 x BM_Baseline/500000
// goal: BM_PosWriteMemory under 3 x BM_Baseline/50000
// goal: BM_PosReadMemory under 12 x BM_Baseline/50000
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/core/Kaexception.h"
#include "bench/BenchReviews.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/win/Codepage.h"
#include "platform/win/Paths.h"

namespace bench_pos {
namespace {

TKaDataClass DC_BENCH_INPUT("DC_BENCH_INPUT", 0, benchsupport::kBenchInputItems, 0, nullptr, nullptr, true);

using benchsupport::Catalogue;

// A review type whose objects carry three methods each.
Catalogue& BenchCatalogue()
{
    static Catalogue c = benchsupport::MakeCatalogue(
        {9001, "REV_BENCH", "ObjektyBench", "BenchDesc", "Bench varianta ", 500, &DC_BENCH_INPUT});
    return c;
}

std::unique_ptr<TKaReview> BenchReview(int objects) { return benchsupport::BuildReview(BenchCatalogue(), objects); }

std::string BenchFolder()
{
    static const std::string dir = benchsupport::CreateBenchFolder("bench-pos-");
    return dir;
}

TKaString BenchFile() { return TKaString(Utf8ToCp1250(BenchFolder() + "Velky posudek.pos").c_str()); }

void BM_PosSave(benchmark::State& state)
{
    std::unique_ptr<TKaReview> review = BenchReview(1000);
    const TKaString path = BenchFile();
    for (auto _ : state)
        review->WriteToFile(path);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(BenchFolder() + "Velky posudek.pos"));
}
BENCHMARK(BM_PosSave)->Unit(benchmark::kMillisecond);

void BM_PosOpen(benchmark::State& state)
{
    {
        std::unique_ptr<TKaReview> review = BenchReview(1000);
        review->WriteToFile(BenchFile());
    }
    for (auto _ : state) {
        TKaReview review;
        review.ReadFromFile(BenchFile());
        if (review.GetAlternative(0)->GetObjectCount() != 1000)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_PosOpen)->Unit(benchmark::kMillisecond);

void BM_PosOpenAndSave(benchmark::State& state)
{
    {
        std::unique_ptr<TKaReview> review = BenchReview(1000);
        review->WriteToFile(BenchFile());
    }
    for (auto _ : state) {
        TKaReview review;
        review.ReadFromFile(BenchFile());
        review.WriteToFile();
    }
}
BENCHMARK(BM_PosOpenAndSave)->Unit(benchmark::kMillisecond);

void BM_PosWriteMemory(benchmark::State& state)
{
    std::unique_ptr<TKaReview> review = BenchReview(1000);
    for (auto _ : state) {
        TMemoryStream s;
        review->Write(&s);
        benchmark::DoNotOptimize(s.Memory());
    }
}
BENCHMARK(BM_PosWriteMemory)->Unit(benchmark::kMillisecond);

void BM_PosReadMemory(benchmark::State& state)
{
    std::unique_ptr<TKaReview> review = BenchReview(1000);
    TMemoryStream s;
    review->Write(&s);
    for (auto _ : state) {
        s.SetPosition(0);
        TKaReview back;
        back.Read(&s);
    }
}
BENCHMARK(BM_PosReadMemory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_pos
