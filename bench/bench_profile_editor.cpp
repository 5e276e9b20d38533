// The profile editor: opening it on a store of 200 templates with 600
// variants (goal: under 300 ms) and switching the editor to another
// variant's body (goal: under 50 ms).
// goal: BM_OpenProfileEditor under 4 x BM_Baseline/50000
// goal: BM_SwitchVariant under 8 x BM_Baseline/500
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/lists/KaTreeView.h"
#include "Kalix/richtext/KaReporter.h"
#include "bench/BenchMainWindow.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/TreeView.h"
#include "tools/FProfil.h"

namespace bench_profile_editor {
namespace {

// The main window with its engine's store filled once.
TFMainWindow* Main()
{
    // The lambda runs on the first call only, so both benchmarks share one window and one filled
    // store. Each of them calls Main() ahead of its loop, which keeps the filling out of the
    // measured time.
    static TFMainWindow* main = [] {
        TFMainWindow* m = benchsupport::StartMainWindow("bench_profile_editor.log");
        const auto dir = std::filesystem::temp_directory_path() / "bench-profile-editor";
        std::filesystem::create_directories(dir);
        TKaReporter* r = m->KaReporter1;
        r->ProgramDir = (dir.string() + "/").c_str();
        r->InitProfiles(true, false);
        TSouborProfilu* st = r->Profiles();
        st->pridejProfil("Základní", false);
        TProfil* p = st->Profily.At(0);
        // 200 templates with three variants each make the 600 variants; the ids returned by the
        // store, not the loop counters, are the keys used below.
        for (int t = 0; t < 200; ++t) {
            const std::int32_t tid = st->pridejSablonu(("Šablona " + std::to_string(t)).c_str());
            for (int v = 0; v < 3; ++v) {
                const std::int32_t vid = st->pridejVariantu(("Varianta " + std::to_string(v)).c_str(), tid, false);
                // Each body is 40 paragraphs, each with a hidden run ({\v ...}) between visible
                // text, so that loading one is more than reading plain text.
                std::string rtf = "{\\rtf1\\ansi\\ansicpg1250 ";
                for (int k = 0; k < 40; ++k)
                    rtf += "Odstavec " + std::to_string(k) + " {\\v [Polozka]} text šablony.\\par ";
                rtf += "}";
                TVariantaSablony* var = st->Varianty[vid];
                var->Body = std::make_unique<TMemoryStream>();
                var->Body->Write(rtf.data(), static_cast<int>(rtf.size()));
                // The profile's choice for each template is its first variant.
                if (v == 0)
                    p->Volby[tid] = vid;
            }
        }
        r->SetIdProfilu(p->Id);
        return m;
    }();
    return main;
}

void BM_OpenProfileEditor(benchmark::State& state)
{
    TFMainWindow* m = Main();
    for (auto _ : state) {
        auto* e = CreateComponent<TFProfil>(Application, m->KaReporter1);
        benchmark::DoNotOptimize(e);
        // The deletion is inside the loop, so an iteration is an opening and a closing, and no
        // editors pile up between iterations.
        delete e;
    }
}
BENCHMARK(BM_OpenProfileEditor)->Unit(benchmark::kMillisecond);

void BM_SwitchVariant(benchmark::State& state)
{
    TFMainWindow* m = Main();
    auto* e = CreateComponent<TFProfil>(Application, m->KaReporter1);
    TTreeNodes* items = e->KaTreeView1->Items();
    // The two nodes lie under different roots and at different positions, so a switch changes both
    // the parent and the child.
    TTreeNode* first = items->Root(0)->Item(0);
    TTreeNode* second = items->Root(1)->Item(1);
    bool flip = false;
    for (auto _ : state) {
        // flip starts false, so second is selected first; from then on each iteration selects the
        // node the last one left, and never the same one twice running.
        e->KaTreeView1->SetSelected(flip ? first : second);
        flip = !flip;
    }
    delete e;
}
BENCHMARK(BM_SwitchVariant)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_profile_editor
