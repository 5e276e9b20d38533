// Building, loading (every bound control reads its item) and showing a form
// of 300 data-bound controls, offscreen.
// goal: BM_BuildLoadShowForm under 4 x BM_Baseline/200000
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/Forms.h"

namespace bench_kalix_forms {
namespace {

// Times a form from construction to first display, with one record feeding its labels. The item
// table describes the record's class, and the record is handed over just before each form is
// created. Labels find their item by name, so the table, the setters and the form's refs must
// agree.
DataItem benchItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Pocet", DT_WORD, 0, 0, 0, 1, nullptr},
    {nullptr},
};
// The table is passed without a length, so its null-named entry must stay last.
TKaDataClass DC_BENCH_FORM("DC_BENCH_FORM", 0, benchItems);

class TBenchForm : public TKaForm {
public:
    explicit TBenchForm(TComponent* owner) : TKaForm(owner)
    {
        SetBounds(0, 0, 800, 600);
        auto* box = new TKaScrollBox(this);
        box->SetParent(this);
        box->SetAlign(alClient);
        const char* refs[] = {"Nazev", "Cena", "Pocet"};
        for (int i = 0; i < 300; ++i) {
            auto* l = new TKaLabel(this);
            l->SetParent(box);
            // Three columns of 100 rows: label 7 lands at 140, 58, and the last row at 2386, far
            // below the form's height of 600.
            l->SetBounds(10 + (i % 3) * 130, 10 + (i / 3) * 24, 120, 20);
            l->SetReference(refs[i % 3]);
        }
    }
};

void BM_BuildLoadShowForm(benchmark::State& state)
{
    // Qt picks its platform when the application object is made, so this precedes Initialize; a
    // value already set is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TKaDataClassObject data(&DC_BENCH_FORM);
    data.SetString("Nazev", "Rodinný dům");
    data.SetDouble("Cena", 1145000.0);
    data.SetWord("Pocet", 3);
    Application->Initialize();
    for (auto _ : state) {
        SetPendingFormData(&data, nullptr);
        auto* f = CreateComponent<TBenchForm>(nullptr);
        f->Show();
        Application->ProcessMessages();
        // Destruction is left out of the time, and its messages are handled before the clock
        // restarts.
        state.PauseTiming();
        delete f;
        Application->ProcessMessages();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLoadShowForm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_kalix_forms
