// The yardstick of the benchmarks' goals, in every benchmark program: a
// fixed computation of a given number of units, BM_Baseline/<units>, alike
// on every run and unrelated to the program. A unit is the kind of work the
// program's own code mostly does: a name formatted, looked up in an ordered
// map, and a figure added into a block of memory (a megabyte, reached at
// random); it takes some tens of nanoseconds on a desktop of today. A goal
// states a benchmark's time against the baseline of about its size
// measured in the same run (scripts/check-bench.py), so that a slower or
// busier machine moves both.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

struct TBaselineData {
    std::map<std::string, std::uint64_t> names;
    std::vector<std::uint64_t> block = std::vector<std::uint64_t>(1 << 17);
    TBaselineData()
    {
        for (std::uint64_t i = 0; i < 64; i += 2)
            names.emplace("item " + std::to_string(i), i);
    }
};

void BM_Baseline(benchmark::State& state)
{
    static TBaselineData data;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        for (std::int64_t unit = 0; unit < state.range(0); ++unit) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            const std::string name = "item " + std::to_string(seed >> 58);
            const auto found = data.names.find(name);
            data.block[(seed >> 32) % data.block.size()] += found != data.names.end() ? found->second : name.size();
        }
        benchmark::DoNotOptimize(data.block.data());
    }
}
// The sizes a goal may name (1, 2, 5, 10 ... 10 000 000 units); a
// benchmark program runs only those its goals name.
BENCHMARK(BM_Baseline)
    ->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Arg(1000)->Arg(2000)
    ->Arg(5000)->Arg(10000)->Arg(20000)->Arg(50000)->Arg(100000)->Arg(200000)->Arg(500000)->Arg(1000000)
    ->Arg(2000000)->Arg(5000000)->Arg(10000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
