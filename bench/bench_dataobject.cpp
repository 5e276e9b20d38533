// Data objects: item access by path, and writing and reading the stream form.
// goal: BM_PathAccess under 2.5 x BM_Baseline/1
// goal: BM_PathAccessIndexArgument under 3 x BM_Baseline/1
// goal: BM_SimpleItemAccess under 2 x BM_Baseline/1
// goal: BM_WriteAndRead10000x20 under 3 x BM_Baseline/200000
// goal: BM_Write10000x20 under 4 x BM_Baseline/50000
// goal: BM_Read10000x20 under 4 x BM_Baseline/100000
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "platform/vcl/Classes.h"

namespace bench_dataobject {
namespace {

// "a.#3.b": a list "a" of elements with a Double "b" among other items.
DataItem pathElemItems[] = {
    {"x", DT_DWORD, 0, 0, 0, 1, nullptr},  {"y", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr}, {"b", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"z", DT_WORD, 0, 0, 0, 1, nullptr},   {nullptr},
};
TKaDataClass DC_B_PATH_ELEM("DC_B_PATH_ELEM", 0, pathElemItems);

DataItem pathItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"a", DT_LIST, &DC_B_PATH_ELEM, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_B_PATH("DC_B_PATH", 0, pathItems);

std::unique_ptr<TKaDataClassObject> pathObject()
{
    auto o = std::make_unique<TKaDataClassObject>(&DC_B_PATH);
    for (int i = 0; i < 10; ++i) {
        auto* e = new TKaDataClassObject(&DC_B_PATH_ELEM);
        e->SetDouble("b", i * 1.5);
        o->GetList("a")->Insert(e);
    }
    return o;
}

void BM_PathAccess(benchmark::State& state)
{
    auto o = pathObject();
    for (auto _ : state)
        benchmark::DoNotOptimize(o->GetDouble("a.#3.b"));
}
BENCHMARK(BM_PathAccess);

void BM_PathAccessIndexArgument(benchmark::State& state)
{
    auto o = pathObject();
    unsigned short i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(o->GetDouble("a.%.b", i));
        i = static_cast<unsigned short>((i + 1) % 10);
    }
}
BENCHMARK(BM_PathAccessIndexArgument);

void BM_SimpleItemAccess(benchmark::State& state)
{
    auto o = pathObject();
    for (auto _ : state)
        benchmark::DoNotOptimize(o->GetDouble("Plocha"));
}
BENCHMARK(BM_SimpleItemAccess);

// A list of 10,000 elements of 20 items: 8 Double, 4 Dword, 4 String,
// 2 Word, 2 Bool.
DataItem rowItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},        {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Koeficient", DT_DOUBLE, 0, 0, 0, 1, nullptr},  {"Opotřebení", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Výška", DT_DOUBLE, 0, 0, 0, 1, nullptr},       {"Délka", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Šířka", DT_DOUBLE, 0, 0, 0, 1, nullptr},       {"Podíl", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Typ", DT_DWORD, 0, 0, 0, 1, nullptr},          {"Kód", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Index", DT_DWORD, 0, 0, 0, 1, nullptr},        {"Stav", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},       {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Poznámka", DT_STRING, 0, 0, 0, 1, nullptr},    {"Jednotka", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Stáří", DT_WORD, 0, 0, 0, 1, nullptr},         {"Životnost", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Použít", DT_BOOL, 0, 0, 0, 1, nullptr},        {"Ručně", DT_BOOL, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_B_ROW("DC_B_ROW", 0, rowItems);

DataItem tableItems[] = {
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Řádky", DT_LIST, &DC_B_ROW, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_B_TABLE("DC_B_TABLE", 0, tableItems);

std::unique_ptr<TKaDataClassObject> tableObject()
{
    auto o = std::make_unique<TKaDataClassObject>(&DC_B_TABLE);
    o->SetString("Název", "Tabulka");
    TKaList* rows = o->GetList("Řádky");
    for (int i = 0; i < 10000; ++i) {
        auto* r = new TKaDataClassObject(&DC_B_ROW);
        for (unsigned long k = 0; k < DC_B_ROW.GetCount(); ++k) {
            const DataItem* it = DC_B_ROW.GetItem(k);
            switch (it->type) {
            case DT_DOUBLE:
                r->SetDouble(it->name, i * 0.25 + k);
                break;
            case DT_DWORD:
                r->SetDword(it->name, static_cast<std::uint32_t>(i + k));
                break;
            case DT_STRING:
                r->SetString(it->name, ("text " + std::to_string(i)).c_str());
                break;
            case DT_WORD:
                r->SetWord(it->name, static_cast<unsigned short>(i));
                break;
            default:
                r->SetBool(it->name, (i & 1) != 0);
                break;
            }
        }
        rows->Insert(r);
    }
    return o;
}

void BM_WriteAndRead10000x20(benchmark::State& state)
{
    auto o = tableObject();
    std::int64_t size = 0;
    for (auto _ : state) {
        TMemoryStream ms;
        o->Write(&ms);
        size = ms.Size();
        ms.SetPosition(0);
        TKaDataClassObject back;
        back.Read(&ms);
        benchmark::DoNotOptimize(back.GetList("Řádky"));
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["record_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_WriteAndRead10000x20)->Unit(benchmark::kMillisecond);

void BM_Write10000x20(benchmark::State& state)
{
    auto o = tableObject();
    std::int64_t size = 0;
    for (auto _ : state) {
        TMemoryStream ms;
        o->Write(&ms);
        size = ms.Size();
        benchmark::DoNotOptimize(ms.Memory());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_Write10000x20)->Unit(benchmark::kMillisecond);

void BM_Read10000x20(benchmark::State& state)
{
    auto o = tableObject();
    TMemoryStream ms;
    o->Write(&ms);
    for (auto _ : state) {
        ms.SetPosition(0);
        TKaDataClassObject back;
        back.Read(&ms);
        benchmark::DoNotOptimize(back.GetList("Řádky"));
    }
    state.SetBytesProcessed(state.iterations() * ms.Size());
}
BENCHMARK(BM_Read10000x20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_dataobject
