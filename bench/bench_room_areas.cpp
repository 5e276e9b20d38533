// Speed of the rooms and counted areas: a flat of 60 rooms (main rooms,
// balconies sharing the 20 % allowance, galleries) recomputed (goal under
// 5 ms), and one edit of a room's area in the flat's rooms frame with the
// row, the totals and the repaint of the changed cells (under 20 ms).
// goal: BM_FlatOf60RoomsRecomputed under 2.5 x BM_Baseline/500
// goal: BM_EditOfARoomsAreaInTheFrame under 3 x BM_Baseline/100000
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/RoomAreas.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/pages/FJednotkyFrame.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"

namespace bench_room_areas {
namespace {

// A unit with 60 rooms: every fifth a balcony, every seventh a gallery.
std::unique_ptr<TKaDataClassObject> flatOf60()
{
    auto unit = std::make_unique<TKaDataClassObject>(&DC_QZ_JEDNOTKY_ITEM);
    unit->SetDouble("JC jednotka", 52000);
    for (int i = 0; i < 60; ++i) {
        auto* row = new TKaDataClassObject(&DC_JEDNOTKA);
        unit->GetList("Jednotky")->Insert(row);
        const int type = i % 5 == 4 ? 1 : i % 7 == 6 ? 2 : 4;
        row->SetByte("Typ_vymery", static_cast<unsigned char>(type));
        row->SetDouble("Koeficient", roomareas::Coefficient(type));
        row->SetExpression("Plocha", TKaExpression((std::to_string(8 + i % 13) + "+2.5").c_str()));
        roomareas::ComputeRowCountedArea(row);
    }
    return unit;
}

void BM_FlatOf60RoomsRecomputed(benchmark::State& state)
{
    auto unit = flatOf60();
    for (auto _ : state)
        benchmark::DoNotOptimize(roomareas::ComputeFlatTotals(unit.get()));
}
BENCHMARK(BM_FlatOf60RoomsRecomputed)->Unit(benchmark::kMicrosecond);

void BM_EditOfARoomsAreaInTheFrame(benchmark::State& state)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    auto unit = flatOf60();
    std::unique_ptr<TKaForm> form(CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr)));
    form->SetBounds(0, 0, 840, 700);
    TKaForm::SetDataObjects(form.get(), unit.get(), nullptr);
    TKaForm::PrepareFrame(form.get(), form.get(), unit.get(), nullptr);
    auto* frame = CreateComponent<TFJednotkyFrame>(static_cast<TComponent*>(form.get()));
    frame->SetParent(form.get());
    VclTest::ShowAndActivate(form.get());
    VclTest::ProcessMessages();
    TKaDataObject* row = unit->GetList("Jednotky")->GetItem(10)->GetInternalData();
    int n = 0;
    for (auto _ : state) {
        row->SetExpression("Plocha", TKaExpression(std::to_string(10 + (++n % 9)).c_str()));
        frame->SheetDataChanged(10, TFRoomListFrame::colArea);
        VclTest::ProcessMessages();
    }
    benchmark::DoNotOptimize(unit->GetDouble("Zapocitatelna plocha"));
}
BENCHMARK(BM_EditOfARoomsAreaInTheFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_room_areas
