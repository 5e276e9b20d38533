// The bank estimate's title, location and supervision pages in the review
// window: opening a flat estimate with three title deeds and visiting the
// three pages (goal: under 300 ms together with the other pages), and one
// edit of the title page that recalculates through the data-changed hook
// (goal: under 20 ms).
// goal: BM_OpenEstimateAndVisitPages under 6 x BM_Baseline/500000
// goal: BM_TitlePageEdit under 6 x BM_Baseline/100000
#include <benchmark/benchmark.h>

#include <string>

#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZOdhad.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bench/BenchQZPages.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Forms.h"
#include "shell/FMainWindow.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"

namespace bench_qz_title_pages {
namespace {

struct Setup {
    Setup()
    {
        main = benchsupport::StartQZPagesWindow("vestora-bench-qz-pages.log", [] { InstallQZTitlePages(); });
    }
    TFMainWindow* main = nullptr;
};

Setup& S()
{
    static Setup s;
    return s;
}

TKaReview* newEstimate()
{
    auto* review = new TKaReview(GetReviewTypeQuorvia());
    TKaDataObject* e = review->GetReviewData();
    e->SetDword("Metodika", QZ_METHODOLOGY_QUORVIA);
    e->SetByte("Typ odhadu", 0);
    e->SetWord("Typ nemovitosti", 101);
    e->SetByte("Multi LV", 1);
    e->SetString("Objednatel.Jmeno", "Jana");
    e->SetString("Objednatel.Prijmeni", "Dvořáková");
    e->SetString("Datum prohlídky", "5.2.2024");
    e->SetDouble("Rekapitulace.Obvyklá cena stávající", 3450000);
    for (int i = 0; i < 3; ++i)
        review->AddPart()->GetData()->SetString("Název", std::to_string(100 + i).c_str());
    return review;
}

void visit(TFPosudekBar* w, const char* caption)
{
    TSideBarGroup* g = w->dxSideBar1->Groups(0);
    for (int i = 0; i < g->ItemCount(); ++i)
        if (g->Items(i)->Caption == AnsiString(caption)) {
            w->dxSideBar1ItemClick(nullptr, g->Items(i));
            return;
        }
}

void BM_OpenEstimateAndVisitPages(benchmark::State& state)
{
    S();
    for (auto _ : state) {
        TKaReview* review = newEstimate();
        TFPosudekBar* w = benchsupport::ShowEstimate(review);
        for (const char* page : {"Místopis a rizika", "Supervize", "Titulní strana"})
            visit(w, page);
        Application->ProcessMessages();
        state.PauseTiming();
        benchsupport::CloseEstimate(review);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEstimateAndVisitPages)->Unit(benchmark::kMillisecond);

void BM_TitlePageEdit(benchmark::State& state)
{
    S();
    TKaReview* review = newEstimate();
    TFPosudekBar* w = benchsupport::ShowEstimate(review);
    auto* page = dynamic_cast<TFQZTitulniStrana*>(w->CurrentPage());
    if (!page) {
        state.SkipWithError("no title page");
        return;
    }
    // A property-type choice: the XML codes, the pages' captions and
    // visibility, the side bar and the recalculation of the data-changed hook.
    std::int32_t types[2] = {101, 11};
    int n = 0;
    for (auto _ : state) {
        page->KaSelection1->SetData(&types[n++ & 1], sopWrite);
        Application->ProcessMessages();
    }
    benchsupport::CloseEstimate(review);
}
BENCHMARK(BM_TitlePageEdit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_qz_title_pages
