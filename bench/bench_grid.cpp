// A full repaint of a data-bound grid over 10,000 rows, drawn offscreen into
// a bitmap, with the view scrolled through the list.
// goal: BM_GridFullRepaint under 4 x BM_Baseline/1000
#include <benchmark/benchmark.h>

#include <memory>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace bench_grid {
namespace {

DataItem rowItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Hotovo", DT_BOOL, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_BG_ROW("DC_BG_ROW", 0, rowItems);
DataItem mainItems[] = {
    {"Podlazi", DT_LIST, &DC_BG_ROW, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_BG_MAIN("DC_BG_MAIN", 0, mainItems);

template <class T>
T* Pattern(TKaForm* form, const char* name, const char* reference, int width)
{
    auto* p = new T(form);
    p->SetName(name);
    p->SetParent(form);
    p->SetBounds(0, 0, width, 20);
    p->SetReference(reference);
    p->SetVisible(false);
    return p;
}

void BM_GridFullRepaint(benchmark::State& state)
{
    auto data = std::make_unique<TKaDataClassObject>(&DC_BG_MAIN);
    TKaList* list = data->GetList("Podlazi");
    for (int i = 0; i < 10000; ++i) {
        auto* o = new TKaDataClassObject(&DC_BG_ROW);
        o->SetString("Nazev", AnsiString::Format("Podlaží %d", i).c_str());
        o->SetDouble("Plocha", i * 1.25);
        o->SetBool("Hotovo", i % 2 == 0);
        list->Insert(o);
    }
    SetPendingFormData(data.get(), nullptr);
    auto* form = CreateComponent<TKaForm>(nullptr);
    form->SetBounds(0, 0, 900, 700);
    Pattern<TKaStringEdit>(form, "pNazev", "Nazev", 200);
    Pattern<TKaDoubleEdit>(form, "pPlocha", "Plocha", 100)->SetAlignment(almRight);
    Pattern<TKaCheckBox>(form, "pHotovo", "Hotovo", 80)->SetCaption("Hotovo");
    auto* g = new TKaGrid(form);
    g->SetParent(form);
    g->SetColCount(4);
    for (const char* s : {"*Název:", "pNazev", "pPlocha", "pHotovo"}) g->ColControls()->Add(s);
    g->SetColWidths(0, 80);
    g->SetColWidths(1, 204);
    g->SetColWidths(2, 104);
    g->SetColWidths(3, 84);
    g->SetDefaultRowHeight(22);
    g->SetGridLineWidth(0);
    g->SetReference("Podlazi");
    g->SetReferenceType(rtSeqEditor);
    g->SetColumnObjects();
    g->GetData();
    g->SetBounds(0, 0, 500, 660);  // thirty rows in view
    TBitmap bitmap;
    bitmap.SetWidth(500);
    bitmap.SetHeight(660);
    int top = 0;
    for (auto _ : state) {
        g->SetTopRow(top);
        g->PaintTo(bitmap.Canvas()->Handle(), 0, 0);
        top = (top + 997) % 9970;
    }
    delete form;
}
BENCHMARK(BM_GridFullRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_grid
