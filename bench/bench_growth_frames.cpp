// Creating each growth frame on a shown form over a growths method with 200
// rows in every list: the frame is built, bound and every grid filled.
// goal: BM_GrowthFrame under 4 x BM_Baseline/100000
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/land/FPorosty1Frame.h"
#include "frames/land/FPorosty2Frame.h"
#include "frames/land/FPorosty3Frame.h"
#include "methods/Porosty.h"
#include "platform/vcl/Forms.h"

namespace bench_growth_frames {
namespace {

constexpr int kRows = 200;

void Fill(TKaDataObject& data)
{
    const char* lists[] = {"Ovocne", "Ovocne2", "Okrasne", "Vinice", "Chmelnice", "Lesni", "Male lesni"};
    for (const char* name : lists) {
        TKaList* list = data.GetList(name);
        for (int i = 0; i < kRows; ++i) {
            auto* row = new TKaDataClassObject(data.GetListClass(name));
            row->SetByte("Typ", static_cast<unsigned char>(i % 23));
            row->SetDouble("Mnozstvi", 10.0 + i * 137.25);
            row->SetWord("Stari", static_cast<unsigned short>(1 + i % 40));
            list->Insert(row);
        }
    }
}

template <class F>
void BM_GrowthFrame(benchmark::State& state)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    Globals->SetDefaults();
    TKaDataClassObject data(&DC_POROSTY);
    Fill(data);
    SetPendingFormData(&data, nullptr);
    auto* form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    form->SetBounds(0, 0, 1000, 700);
    form->Show();
    Application->ProcessMessages();
    for (auto _ : state) {
        auto* frame = CreateComponent<F>(form);
        frame->SetParent(form);
        frame->SetAlign(alClient);
        frame->SetVisible(true);
        Application->ProcessMessages();
        state.PauseTiming();
        // Every grid holds its rows and the empty one.
        for (const char* name : {"KaGrid1", "KaGrid4", "KaGrid5", "KaGrid6"}) {
            auto* g = dynamic_cast<TKaGrid*>(frame->FindComponent(name));
            if (!g || g->RowCount() != kRows + 1 || g->Cells(3, kRows - 1).IsEmpty())
                state.SkipWithError("a grid was not filled");
        }
        delete frame;
        Application->ProcessMessages();
        state.ResumeTiming();
    }
    delete form;
    Application->ProcessMessages();
}

BENCHMARK_TEMPLATE(BM_GrowthFrame, TFPorosty1Frame)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_GrowthFrame, TFPorosty2Frame)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_GrowthFrame, TFPorosty3Frame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_growth_frames
