// Opening a bank estimate and visiting every page of its title, location,
// units, land, yield, recapitulation and supervision in the review window
// (goal: under 300 ms), for a set of flats and for a family house, both with
// their future state. A page the property type hides (the units overview of
// a house) is not in the side bar and is not visited.
// goal: BM_OpenEstimateAndVisitEveryPage under 5 x BM_Baseline/2000000
#include <benchmark/benchmark.h>

#include <string>

#include "Kalix/core/Kaappstatut.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/QZValuePages.h"
#include "bench/BenchQZPages.h"
#include "bench/BenchReviews.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Forms.h"
#include "shell/FMainWindow.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"

namespace bench_qz_estimate_pages {
namespace {

struct Setup {
    Setup()
    {
        main = benchsupport::StartQZPagesWindow("vestora-bench-qz-estimate-pages.log", [] {
            (void)VecnaTHUDataClasses();
            InstallQZTitlePages();
            InstallQZJednotkyPages();
            InstallQZValuePages();
        });
    }
    TFMainWindow* main = nullptr;
};

Setup& S()
{
    static Setup s;
    return s;
}

// A set of flats (102) or a family house (11) with two title deeds, parcels
// with an accessory, rented areas and a usual price.
TKaReview* newEstimate(bool flat)
{
    auto* review = new TKaReview(GetReviewTypeQuorvia());
    TKaDataObject* e = review->GetReviewData();
    e->SetDword("Metodika", QZ_METHODOLOGY_QUORVIA);
    e->SetByte("Typ odhadu", 0);
    // A set of flats with its units overview; both valued now and after
    // the planned works, so that the future state's pages show too.
    e->SetWord("Typ nemovitosti", flat ? 102 : 11);
    e->SetBool("Is Přehled jednotek", flat);
    e->SetDword("Typ stavby", 4);
    e->SetByte("Multi LV", 1);
    e->SetBool("Is Výnosová metoda", true);
    e->SetString("Objednatel.Jmeno", "Jana");
    e->SetString("Objednatel.Prijmeni", "Dvořáková");
    e->SetString("Datum prohlídky", "5.2.2024");
    for (int i = 0; i < 2; ++i)
        review->AddPart()->GetData()->SetString("Název", std::to_string(100 + i).c_str());
    TKaDataObject* land = e->GetDataObject("Ocenění pozemku");
    for (int i = 0; i < 5; ++i) {
        TKaDataObject* p = benchsupport::AddRow(land, "Pozemky", &DC_QZ_POZEMEK);
        p->SetDouble("Rozloha", 100.0 + i);
        p->SetDouble("Jednotková cena", 800.0);
    }
    TKaDataObject* a = benchsupport::AddRow(land, "Příslušenství", &DC_QZ_PRISLUSENSTVI_ITEM);
    a->SetDword("Typ", 4);
    a->SetDouble("Reprodukční cena", 100000.0);
    a->SetDouble("Opotřebení", 20.0);
    for (int i = 0; i < 4; ++i) {
        TKaDataObject* r = benchsupport::AddRow(e->GetDataObject("Výnosová metoda"), "Výnosy", &DC_QZ_VYNOS_ITEM);
        r->SetDouble("Roční nájem", 90000.0);
    }
    e->SetDouble("Rekapitulace.Obvyklá cena stávající", 3450000);
    return review;
}

// Clicks every page of the list the side bar shows; the number visited.
int visitAll(TFPosudekBar* w)
{
    static const std::int32_t pages[] = {QZ_PAGE_TITULNI_STRANA, QZ_PAGE_MISTOPIS, QZ_PAGE_POZEMKY,
                                         QZ_PAGE_VYNOSOVA,       QZ_PAGE_REKAPITULACE, QZ_PAGE_JEDNOTKY,
                                         QZ_PAGE_SUPERVIZE,      QZ_PAGE_VYNOSOVA_F, QZ_PAGE_JEDNOTKY_F};
    int visited = 0;
    TSideBarGroup* g = w->dxSideBar1->Groups(0);
    for (std::int32_t id : pages)
        for (int i = 0; i < g->ItemCount(); ++i) {
            auto* page = static_cast<TKaReviewInterfaceItem*>(g->Items(i)->Tag);
            if (page && page->PageId == id) {
                w->dxSideBar1ItemClick(w->dxSideBar1, g->Items(i));
                Application->ProcessMessages();
                visited += w->CurrentPage() != nullptr;
                break;
            }
        }
    return visited;
}

void BM_OpenEstimateAndVisitEveryPage(benchmark::State& state)
{
    S();
    const bool flat = state.range(0) != 0;
    int visited = 0;
    for (auto _ : state) {
        TKaReview* review = newEstimate(flat);
        TFPosudekBar* w = benchsupport::ShowEstimate(review);
        visited = visitAll(w);
        state.PauseTiming();
        benchsupport::CloseEstimate(review);
        state.ResumeTiming();
    }
    state.counters["pages"] = visited;
    state.SetLabel(flat ? "set of flats" : "family house");
}
BENCHMARK(BM_OpenEstimateAndVisitEveryPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_qz_estimate_pages
