// The title-deed page of a bank estimate: opening the page on a deed of
// 100 owners, 100 buildings, 100 parcels and 100 units (goal: under 100 ms),
// and a change of region running the cascade through the town lexicon to the
// first district, municipality and cadastral area (goal: under 30 ms).
// goal: BM_OpenTitleDeedPage under 5 x BM_Baseline/200000
// goal: BM_RegionCascade under 4 x BM_Baseline/100000
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchMainWindow.h"
#include "BenchReviews.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/QZLVPlace.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Forms.h"

namespace bench_qz_lv_page {
namespace {

// Builds one deed page's worth of data, then times a fresh page frame being opened on it and a
// region choice running through an already open frame. Both benchmarks share the review, deed and
// visible host form that Setup() keeps in a static Page, so Setup() must come before Open().
// Open() hands back a new frame, and the benchmark that asked for it deletes it and pumps the
// messages. This constant sets the rows put in each list and is also the least number of lines the
// units sheet must show.
constexpr int kLines = 100;

struct Page {
    std::unique_ptr<TKaReview> review;
    TKaDataObject* deed = nullptr;
    TKaForm* form = nullptr;
};

// The static page is filled on the first call; later calls see that review is set and return at
// once, so the second benchmark reuses the same form and deed.
Page& Setup()
{
    static Page page;
    if (page.review)
        return page;
    // Qt picks its platform plugin when the application starts, so this has to precede
    // Initialize(). A platform already set in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    Globals->SetDefaults();
    benchsupport::SetUpQuorviaReviews([] {});
    page.review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    // The town lexicon of the installation, for real lists of places.
    SetLexikonDatabasePath(benchsupport::ProgramFolder() + "Lexikon.db");
    page.review->GetLexikon().CreateInstance();
    page.deed = page.review->AddPart()->GetData();
    page.deed->SetString("Název", "123");
    // One counter numbers the rows of all four lists, so no two share an Index. The first pass
    // gives owner 1, building 2, parcel 3 and unit 4.
    std::uint32_t index = 1;
    for (int i = 0; i < kLines; ++i) {
        auto add = [&](const char* list, TKaDataClass* cls) {
            TKaDataObject* e = benchsupport::AddRow(page.deed, list, cls);
            e->SetDword("Index", index++);
            return e;
        };
        TKaDataObject* o = add("Vlastnici", &DC_LV_VLASTNIK);
        o->SetString("Vlastnik.ICO", std::to_string(8000000000LL + i).c_str());
        o->SetString("Nazev", "Jan Novák");
        TKaDataObject* b = add("Stavby", &DC_LV_STAVBA);
        b->SetDword("TypStavbyCode", 2);
        b->SetString("CP", std::to_string(100 + i).c_str());
        b->SetString("CPAll", std::to_string(100 + i).c_str());
        add("Pozemky", &DC_LV_POZEMEK)->SetString("PCKmen", std::to_string(1000 + i).c_str());
        TKaDataObject* u = add("Jednotky", &DC_LV_JEDNOTKA);
        // Index 2 is the building added in the first pass, so all the units refer to that one
        // building.
        u->SetDword("StavbaIdx", 2);
        u->SetString("CisloJednotky", std::to_string(i + 1).c_str());
    }
    // The counter stands at 401 here, above the last Index given out, which is 400.
    page.review->GetReviewData()->SetDword("Last LV ID", index);
    page.form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    page.form->SetBounds(0, 0, 1000, 900);
    page.form->Show();
    Application->ProcessMessages();
    return page;
}

TFQZLVFrame* Open(Page& page)
{
    TKaForm::PrepareFrame(page.form, page.form, page.deed, nullptr);
    auto* frame = CreateComponent<TFQZLVFrame>(page.form);
    frame->SetReview(page.review.get());
    frame->SetAlign(alClient);
    frame->UpdateFrame(-1, -1);
    frame->SetVisible(true);
    Application->ProcessMessages();
    return frame;
}

void BM_OpenTitleDeedPage(benchmark::State& state)
{
    Page& page = Setup();
    for (auto _ : state) {
        TFQZLVFrame* frame = Open(page);
        // The check and the teardown stay off the clock. The messages are pumped before timing
        // resumes, so that work queued by the deletion does not fall into the next measured
        // opening.
        state.PauseTiming();
        if (frame->KaSheet4->GetLineCnt() < kLines)
            state.SkipWithError("the units sheet is not filled");
        // Leaving the page copies the items into the valuation (not timed).
        delete frame;
        Application->ProcessMessages();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTitleDeedPage)->Unit(benchmark::kMillisecond);

void BM_RegionCascade(benchmark::State& state)
{
    Page& page = Setup();
    TFQZLVFrame* frame = Open(page);
    const std::vector<TStrCode> regions = LVRegions(page.review->GetLexikon());
    // The loop alternates between entries 0 and 1, so it needs two regions. The early exit deletes
    // the frame because the form under it outlives this function.
    if (regions.size() < 2) {
        state.SkipWithError("the town lexicon has no regions");
        delete frame;
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        // Neighbouring passes take different regions (0, 1, 0, 1), so from the second pass on the
        // choice is a real change.
        std::int32_t region = static_cast<std::int32_t>(regions[next++ % 2].Code);
        frame->Place->KaSelection4->SetData(&region, sopWrite);
        Application->ProcessMessages();
    }
    // All bits set counts as no area chosen. The deed is checked once, after the last pass.
    if (page.deed->GetDword("Kód KU") == 0xFFFFFFFFu)
        state.SkipWithError("the cascade chose no cadastral area");
    delete frame;
    Application->ProcessMessages();
}
BENCHMARK(BM_RegionCascade)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_qz_lv_page
