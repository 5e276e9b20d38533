// The building-cost catalogues: loading an ÚRS database of 20,000 records
// from its file and building its tree (goal: under 300 ms), and reading one
// record on demand.
// goal: BM_LoadUrsAndBuildTree under 3 x BM_Baseline/50000
// goal: BM_ReadUrsRecord under 5 x BM_Baseline/500
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "bank/model/VecnaTHU.h"
#include "platform/win/Codepage.h"
#include "tests/tools/CatalogueFixtures.h"
#include "tools/URS.h"

namespace bench_catalogues {
namespace {

using catalogue_fixture::Save;
using catalogue_fixture::UrsFile;
using catalogue_fixture::UrsRecord;
using catalogue_fixture::WriteUrs;

// A folder holding "URS.dat" with 20,000 records over every group and
// subgroup, written once.
std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::filesystem::path f = std::filesystem::path(tmp ? tmp : "/tmp") / "bench-catalogues";
        std::filesystem::create_directories(f);
        UrsFile file;
        for (int i = 0; i < 20000; ++i) {
            UrsRecord r;
            r.jkso1 = 801 + (i * 39 / 20000);
            r.jkso2 = 10 + ((i / 200) % 9) * 10;
            r.name = "Objekt číslo " + std::to_string(i);
            r.popis = "Popis objektu číslo " + std::to_string(i);
            r.zrn = 1000 + i;
            r.parts[0] = 400;
            r.parts[5] = 600 + i;
            file.records.push_back(r);
        }
        Save((f / "URS.dat").string(), WriteUrs(file));
        return f;
    }();
    return folder;
}

void BM_LoadUrsAndBuildTree(benchmark::State& state)
{
    const TKaString folder(Utf8ToCp1250(Folder().string()).c_str());
    for (auto _ : state) {
        TURS urs;
        urs.Load(folder);
        const std::vector<SelItem> tree = urs.BuildRecordTree(0);
        benchmark::DoNotOptimize(tree.data());
    }
}
BENCHMARK(BM_LoadUrsAndBuildTree)->Unit(benchmark::kMillisecond);

void BM_ReadUrsRecord(benchmark::State& state)
{
    RegisterVecnaTHUDataClasses();
    TURS urs;
    urs.Load(TKaString(Utf8ToCp1250(Folder().string()).c_str()));
    int record = 0;
    for (auto _ : state) {
        std::unique_ptr<TKaDataClassObject> item(urs.ReadItem(0, record));
        benchmark::DoNotOptimize(item.get());
        record = (record + 7919) % 20000;
    }
}
BENCHMARK(BM_ReadUrsRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench_catalogues
