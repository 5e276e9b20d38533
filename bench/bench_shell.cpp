// Speed of the shell: rebuilding the status bar after a calculation (goal
// under 1 ms), opening a review of 1,000 objects into its window (under
// 200 ms) and auto-save's main-thread part for that review (under 50 ms;
// the writing runs on the worker).
// goal: BM_StatusBarRebuild under 4 x BM_Baseline/100
// goal: BM_OpenReviewIntoItsWindow under 3 x BM_Baseline/500000
// goal: BM_AutoSaveMainThreadPart under 3 x BM_Baseline/100000
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/controls/KaBars.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "bench/BenchReviews.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Codepage.h"
#include "platform/win/Paths.h"
#include "shell/AutoSave.h"
#include "shell/FMainWindow.h"
#include "shell/ShellOptions.h"
#include "shell/StatusPanels.h"

namespace bench_shell {
namespace {

TKaDataClass DC_BENCH_SHELL_INPUT("DC_BENCH_SHELL_INPUT", 0, benchsupport::kBenchInputItems, 0, nullptr, nullptr,
                                  true);

using benchsupport::Catalogue;

// A review type whose objects carry three methods each.
Catalogue& BenchCatalogue()
{
    // Built on first use and kept for the whole run, so all reviews made here share one review
    // type.
    static Catalogue c = [] {
        Catalogue cat = benchsupport::MakeCatalogue({9002, "REV_BENCH_SHELL", "ObjektyBenchShell", "BenchShellDesc",
                                                     "Bench shell varianta ", 600, &DC_BENCH_SHELL_INPUT});
        // Connects the type with the shell's window for reviews; BM_OpenReviewIntoItsWindow checks
        // that a window is there after reading.
        cat.type->WindowCallback = OpenReviewWindow;
        static const char* captions[] = {"Titulní strana", "Identifikace", "Místopis", "Pozemky", "Stavby",
                                         "Porosty", "Věcná hodnota", "Výnosová hodnota", "Porovnávací hodnota",
                                         "Rekapitulace", "Přílohy", "Supervize"};
        int id = 1;
        for (const char* caption : captions) {
            // The type's page list holds plain pointers, so the pages are made with new and
            // outlive this function.
            auto* page = new TKaReviewInterfaceItem();
            page->Caption = caption;
            // Ids run from 1 to 12 in the order of the captions.
            page->PageId = id++;
            cat.type->Pages.push_back(page);
        }
        return cat;
    }();
    return c;
}

// Each call builds a new review with the given number of objects, and the caller owns it.
std::unique_ptr<TKaReview> BenchReview(int objects) { return benchsupport::BuildReview(BenchCatalogue(), objects); }

std::string BenchFolder()
{
    // The folder is created once, and later calls return the same path. Callers append a bare name
    // such as "Recovery", so the path has to end with a separator.
    static const std::string dir = benchsupport::CreateBenchFolder("bench-shell-");
    return dir;
}

TFMainWindow* BenchMainWindow()
{
    // One main window serves all benchmarks. The application is initialised before the window is
    // created, and the window becomes the main form before it is shown.
    static TFMainWindow* main = [] {
        Application->Initialize();
        auto* m = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        Application->SetMainForm(m);
        // Switched off before the window is shown, so that its ticks cannot fall into a measured
        // pass.
        m->Timer->SetEnabled(false);
        m->InstallConfigHooks();
        m->Show();
        // Recovery files go to the benchmark's folder instead of the user's own.
        KalixBasedApplication->SetRecoveryDir(AnsiString((BenchFolder() + "Recovery").c_str()));
        return m;
    }();
    return main;
}

void BM_StatusBarRebuild(benchmark::State& state)
{
    TFMainWindow* main = BenchMainWindow();
    // Filled once before the loop, so every pass rebuilds the bar from the same values.
    MethodPriceResult r;
    r.Mask = MPR_CC | MPR_OL | MPR_JC | MPR_ZC | MPR_K1 | MPR_K2 | MPR_K3 | MPR_K4 | MPR_K5 | MPR_KI | MPR_KP |
             MPR_ZCU | MPR_OP | MPR_PANEL_UNDO_STACK;
    r.TotalPrice = 2345678.4;
    r.UnitPrice = 4567;
    r.DepreciationRate = 23.5;
    for (auto _ : state) {
        TFMainWindow::UpdateStatusBar(main, r);
        benchmark::DoNotOptimize(main->KaStatusBar1->Panels()->Count());
    }
}
BENCHMARK(BM_StatusBarRebuild)->Unit(benchmark::kMicrosecond);

void BM_OpenReviewIntoItsWindow(benchmark::State& state)
{
    // Called for its effect only: the application and the main window must exist before a review
    // opens its window.
    BenchMainWindow();
    const TKaString file(Utf8ToCp1250(BenchFolder() + "Velky posudek.pos").c_str());
    {
        // The inner scope destroys this review once it is written, so that only the one read from
        // the file is alive during the measurement.
        std::unique_ptr<TKaReview> review = BenchReview(1000);
        review->WriteToFile(file);
    }
    for (auto _ : state) {
        auto* review = new TKaReview();
        review->ReadFromFile(file);
        // The window is tested first, then the count, which must match the 1000 objects written
        // above.
        if (!review->Window || review->GetAlternative(0)->GetObjectCount() != 1000)
            state.SkipWithError("open failed");
        // Closing the window and handling the messages left over are kept out of the time, which
        // covers only creating and reading the review and opening its window.
        state.PauseTiming();
        // Marked as saved, so that closing the window finds no unsaved changes.
        review->Saved = true;
        KalixBasedApplication->DeleteDocWnd(review->Window);
        Application->ProcessMessages();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenReviewIntoItsWindow)->Unit(benchmark::kMillisecond);

void BM_AutoSaveMainThreadPart(benchmark::State& state)
{
    TFMainWindow* main = BenchMainWindow();
    // The option is switched off because the loop starts each save itself.
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    std::unique_ptr<TKaReview> owned = BenchReview(1000);
    // The unique_ptr gives the review up before it is registered, so this function no longer
    // deletes it.
    TKaReview* review = owned.release();
    // Registered without a window; the null passed to DeleteDocWnd after the loop refers to this
    // entry.
    KalixBasedApplication->InsertDocWnd(nullptr, review);
    for (auto _ : state) {
        RunAutoSave(main);
        state.PauseTiming();
        // Waits for the worker with the clock stopped: its writing is not counted, and no pass
        // begins while the previous save is still running.
        WaitForAutoSave();
        state.ResumeTiming();
    }
    KalixBasedApplication->DeleteDocWnd(nullptr);
}
BENCHMARK(BM_AutoSaveMainThreadPart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_shell

