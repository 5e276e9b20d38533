// Filling an owner-drawn list box with 10,000 texts and repainting it
// scrolled to the middle, offscreen.
// goal: BM_ListBoxFill under 6 x BM_Baseline/100000
// goal: BM_ListBoxRepaint under 3 x BM_Baseline/5000
#include <benchmark/benchmark.h>

#include <memory>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/lists/KaListBox.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace bench_listbox {
namespace {

// Measures two costs of a long list separately. The fill benchmark creates, fills and deletes a
// box in every run, on one form that outlives them all. The repaint benchmark fills its box once
// before the loop, then each run only moves the selection and paints the box into a bitmap of the
// same size.
constexpr int kItems = 10000;

void BM_ListBoxFill(benchmark::State& state)
{
    std::unique_ptr<TKaForm> form(CreateComponent<TKaForm>(nullptr));
    form->SetBounds(0, 0, 400, 400);
    for (auto _ : state) {
        auto* box = new TKaListBox(form.get());
        box->SetParent(form.get());
        box->SetBounds(10, 10, 300, 300);
        box->SetType(tStrings);
        box->SetVScroll(true);
        for (int i = 0; i < kItems; ++i) box->AddString(AnsiString::Format("Položka seznamu %d", i));
        benchmark::DoNotOptimize(box->GetCount());
        // Deleted here although the form owns it, so that boxes do not pile up on the form from
        // run to run; the deletion is timed too.
        delete box;
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ListBoxFill)->Unit(benchmark::kMillisecond);

void BM_ListBoxRepaint(benchmark::State& state)
{
    std::unique_ptr<TKaForm> form(CreateComponent<TKaForm>(nullptr));
    form->SetBounds(0, 0, 400, 400);
    auto* box = new TKaListBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(10, 10, 300, 300);
    box->SetType(tStrings);
    box->SetVScroll(true);
    for (int i = 0; i < kItems; ++i) box->AddString(AnsiString::Format("Položka seznamu %d", i));
    TBitmap target;
    target.SetSize(300, 300);
    int top = 0;
    for (auto _ : state) {
        box->SetCurSel(top, true);
        // 97 shares no factor with 10,000, so the selection reaches every item before repeating;
        // after 9991 it wraps to 88.
        top = (top + 97) % kItems;
        box->PaintTo(target.Canvas()->Handle(), 0, 0);
    }
}
BENCHMARK(BM_ListBoxRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench_listbox
