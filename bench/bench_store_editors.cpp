// The editors of the two user stores over large stores: filling the text
// store editor's tree over 5,000 entries (bodies in memory) and the
// equipment editor's tab over 5,000 texts of one group. Each fill runs in
// one go, without giving the event loop a turn, so it has to stay short.
// goal: BM_FillTextStoreEditor under 4 x BM_Baseline/5000
// goal: BM_FillEquipmentEditor under 4 x BM_Baseline/10000
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaTreeView.h"
#include "platform/vcl/TreeView.h"
#include "bench/BenchMainWindow.h"
#include "frames/buildings/EditorVybaveni.h"
#include "platform/vcl/Streams.h"
#include "shell/ZasobnikTextu.h"
#include "tools/FEditorVybaveni.h"
#include "tools/FZasobnikEdit.h"

namespace bench_store_editors {
namespace {

TFMainWindow* Main()
{
    static TFMainWindow* main = benchsupport::StartMainWindow("bench_store_editors.log");
    return main;
}

TZasobnikTextu& TextStore()
{
    static TZasobnikTextu* store = [] {
        RegisterZasobnikClasses();
        auto* s = new TZasobnikTextu();
        const auto dir = std::filesystem::temp_directory_path() / "bench-store-editors";
        std::filesystem::create_directories(dir);
        s->DataDir = (dir.string() + "/").c_str();
        const std::uint16_t kinds[5] = {0, 500, 501, 502, 503};
        for (int i = 0; i < 5000; ++i) {
            auto item = std::make_unique<ZasobnikItem>();
            item->Name = ("Popis " + std::to_string(i)).c_str();
            item->Kind = kinds[i % 5];
            const std::string rtf = "{\\rtf1\\ansi Text " + std::to_string(i) + "\\par}";
            item->Body = std::make_unique<TMemoryStream>();
            item->Body->Write(rtf.data(), static_cast<int>(rtf.size()));
            item->Size = static_cast<std::uint32_t>(rtf.size());
            s->AddItem(std::move(item));
        }
        return s;
    }();
    return *store;
}

void BM_FillTextStoreEditor(benchmark::State& state)
{
    Main();
    TZasobnikTextu& store = TextStore();
    ZasobnikTextu = &store;
    auto* e = CreateComponent<TFZasobnikEdit>(Application);
    for (auto _ : state)
        e->FillTree(4999);
    state.counters["nodes"] = e->KaTreeView1->Items()->Count();
    // Closing would write the file; the benchmark keeps the folder clean.
    ZasobnikTextu = nullptr;
    delete e;
    ZasobnikTextu = &store;
}
BENCHMARK(BM_FillTextStoreEditor)->Unit(benchmark::kMillisecond);

void BM_FillEquipmentEditor(benchmark::State& state)
{
    Main();
    static TEditorVybaveni store;
    if (store.CountOf(0) == 0)
        for (int i = 0; i < 5000; ++i) {
            auto* t = new TKaDataClassObject(&DC_EDITOR_ITEM);
            t->SetString("Nazev", ("Text " + std::to_string(i)).c_str());
            t->SetByte("Konstrukce", static_cast<unsigned char>(1 + i % 26));
            t->SetByte("Typ", static_cast<unsigned char>(i % 3));
            store.AddItem(t, 0);
        }
    auto* e = CreateComponent<TFEditorVybaveni>(Application, &store);
    for (auto _ : state)
        e->FillTree();
    state.counters["nodes"] = e->TreeView->Items()->Count();
    delete e;
}
BENCHMARK(BM_FillEquipmentEditor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_store_editors
