// Speed of the bank estimate's value pages: one edit with its recalculation
// on the land page (an accessory's wear), the yield page (a line's yearly
// rent) and the recapitulation page (the outdoor-works rate of the price
// indicators), each in the estimate's window with the main window's
// data-changed hook running (goal under 20 ms per edit).
// goal: BM_LandAccessoryWearEdit under 5 x BM_Baseline/1000
// goal: BM_YieldRentEdit under 4 x BM_Baseline/2000
// goal: BM_RecapOutdoorRateEdit under 6 x BM_Baseline/2000
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FCenoveUkazatele.h"
#include "bank/pages/FQZOceneniPozemku.h"
#include "bank/pages/FQZRekapitulace.h"
#include "bank/pages/FQZVynos.h"
#include "bank/pages/QZValuePages.h"
#include "bench/BenchReviews.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Forms.h"
#include "shell/FMainWindow.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"

namespace bench_qz_value_pages {
namespace {

// Opens an estimate on one chosen value page and times single edits there together with the
// recalculation they set off. Main() creates the main window once, after the data classes, code
// books and pages have been installed, and keeps it for all three benchmarks. Each benchmark then
// makes its own Estimate, which builds the data, opens the window and clicks through to the page,
// and whose destructor closes it again. The land and yield edits write to the data row and call
// the handlers themselves, while the recapitulation edit goes through the control.
TFMainWindow* Main()
{
    static TFMainWindow* main = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        Application->Initialize();
        benchsupport::SetUpQuorviaReviews([] {});
        (void)VecnaTHUDataClasses();
        InstallCodeBookProvider();
        InstallQZValuePages();
        auto* m = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        Application->SetMainForm(m);
        // Switched off so that timer ticks cannot add work to the measured passes.
        m->Timer->SetEnabled(false);
        m->InstallConfigHooks();
        m->Show();
        return m;
    }();
    return main;
}

// A family house with a cost-value object, twenty parcels, ten accessories
// and twenty rented areas, open in its window on the page.
struct Estimate {
    TKaReview* review = nullptr;
    TFPosudekBar* window = nullptr;

    // pageId selects the page to open; p1 and p2 are passed on unchanged as its parameters.
    explicit Estimate(std::int32_t pageId, int p1, int p2)
    {
        // Called for its effect: the review below needs the set-up that the first call performs.
        // Later calls just return the window.
        Main();
        review = new TKaReview(GetReviewTypeQuorvia());
        TKaDataObject* e = review->GetReviewData();
        e->SetWord("Typ nemovitosti", 11);
        e->SetDword("Typ stavby", 1);
        e->SetBool("Is Výnosová metoda", true);
        auto* object = new TKaObject();
        object->GetData()->SetString("Section id", "ObjektyQZ");
        e->GetBundle("Objects")->Insert(object);
        object->AttachToReview(review);
        // The two inputs are written only if the object has a method to hold them; asking for
        // method 0 without one would have nothing to return.
        if (object->GetMethodCount()) {
            TKaDataObject* input = object->GetMethod(0)->GetInputData();
            input->SetDouble("Cena garáže", 250000.0);
            input->SetDouble("AdditionalQZ.UP celkem", 140.0);
        }
        TKaDataObject* land = e->GetDataObject("Ocenění pozemku");
        for (int i = 0; i < 20; ++i) {
            TKaDataObject* p = benchsupport::AddRow(land, "Pozemky", &DC_QZ_POZEMEK);
            p->SetDouble("Rozloha", 100.0 + i);
            p->SetDouble("Jednotková cena", 800.0);
        }
        // Ten equal accessories, each worth 100000 with wear of 20. The land benchmark later
        // changes the wear of one of them.
        for (int i = 0; i < 10; ++i) {
            TKaDataObject* a = benchsupport::AddRow(land, "Příslušenství", &DC_QZ_PRISLUSENSTVI_ITEM);
            a->SetDword("Typ", 4);
            a->SetDouble("Reprodukční cena", 100000.0);
            a->SetDouble("Opotřebení", 20.0);
        }
        for (int i = 0; i < 20; ++i) {
            TKaDataObject* r = benchsupport::AddRow(e->GetDataObject("Výnosová metoda"), "Výnosy", &DC_QZ_VYNOS_ITEM);
            r->SetExpression("Plocha", TKaExpression("45.5"));
            r->SetDouble("Roční nájem", 90000.0);
        }
        e->SetDouble("Rekapitulace.Obvyklá cena stávající", 4500000.0);
        // The parameters and the visibility are set before the window is created, because the loop
        // below can click only a page that is present in the side bar.
        review->SetPageParams(pageId, p1, p2);
        review->SetPageVisible(pageId, true);
        window = dynamic_cast<TFPosudekBar*>(review->CreateWindow());
        review->Window = window;
        KalixBasedApplication->InsertDocWnd(window, review);
        KaShowWindow(window);
        TSideBarGroup* group = window->dxSideBar1->Groups(0);
        for (int i = 0; i < group->ItemCount(); ++i) {
            // The item's Tag carries a pointer to its page description, and the cast does not
            // check this. Items without one are skipped, and the page is matched by its id, so
            // captions may change freely.
            auto* page = static_cast<TKaReviewInterfaceItem*>(group->Items(i)->Tag);
            if (page && page->PageId == pageId)
                window->dxSideBar1ItemClick(window->dxSideBar1, group->Items(i));
        }
        Application->ProcessMessages();
    }
    ~Estimate()
    {
        // The benchmark has altered the data, so the review is marked as saved before its window
        // is closed.
        review->Saved = true;
        // The window is taken off the application's list while the pointer is still valid, and
        // deleted afterwards.
        KalixBasedApplication->DeleteDocWnd(window);
        delete window;
        Application->ProcessMessages();
    }
    // Gives null when the page now open is of another type. The callers test for that before they
    // touch its controls.
    template <class T>
    T* Page() const
    {
        return dynamic_cast<T*>(window->CurrentPage());
    }
};

void BM_LandAccessoryWearEdit(benchmark::State& state)
{
    Estimate e(QZ_PAGE_POZEMKY, 5, 0);
    auto* page = e.Page<TFQZOceneniPozemku>();
    if (!page) {
        state.SkipWithError("no land page");
        return;
    }
    TKaDataObject* row = page->KaSheet3->GetRowDataObject(3);
    double wear = 10.0;
    for (auto _ : state) {
        // The wear moves on every pass, so there is always a change to recalculate. It runs 11, 12
        // and so on up to 90, then returns to 10.
        wear = wear >= 90.0 ? 10.0 : wear + 1.0;
        row->SetDouble("Opotřebení", wear);
        // Writing to the row does not pass through the sheet, so the page's handler is called by
        // hand with the same row number, and the global hook after it. Without these calls only
        // the data write would be timed.
        page->KaSheet3DataChanged(page->KaSheet3, 3, 7, "Opotřebení");
        Globals->OnControlDataChanged(page->KaSheet3);
    }
}
BENCHMARK(BM_LandAccessoryWearEdit)->Unit(benchmark::kMillisecond);

void BM_YieldRentEdit(benchmark::State& state)
{
    Estimate e(QZ_PAGE_VYNOSOVA, 0, 0);
    auto* page = e.Page<TFQZVynos>();
    if (!page) {
        state.SkipWithError("no yield page");
        return;
    }
    TKaDataObject* row = page->KaSheet1->GetRowDataObject(5);
    double rent = 60000.0;
    for (auto _ : state) {
        // The rent grows without returning to its start (60012, 60024, 60036), so no pass repeats
        // an earlier value.
        rent += 12.0;
        row->SetDouble("Roční nájem", rent);
        page->KaSheet1DataChanged(page->KaSheet1, 5, 8, "Roční nájem");
        Globals->OnControlDataChanged(page->KaSheet1);
    }
}
BENCHMARK(BM_YieldRentEdit)->Unit(benchmark::kMillisecond);

void BM_RecapOutdoorRateEdit(benchmark::State& state)
{
    Estimate e(QZ_PAGE_REKAPITULACE, 11, 1);
    auto* page = e.Page<TFQZRekapitulace>();
    if (!page) {
        state.SkipWithError("no recapitulation page");
        return;
    }
    TKaDoubleEdit* rate = page->FCenoveUkazatele1->KaDoubleEdit2;
    double value = 3.0;
    for (auto _ : state) {
        // Starts with 3.5 and climbs in halves to 9.0, then goes back to 3.0. Halves are exact in
        // a double, so 9.0 is hit precisely.
        value = value >= 9.0 ? 3.0 : value + 0.5;
        // No handler is called here, unlike in the other two benchmarks; whatever follows the edit
        // has to start from the control's own write.
        rate->SetData(&value, sopWrite);
    }
}
BENCHMARK(BM_RecapOutdoorRateEdit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_qz_value_pages
