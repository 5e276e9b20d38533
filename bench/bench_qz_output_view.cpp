// Speed of the output view of a bank estimate: a set of units on five title
// deeds with 200 parcels, 20 buildings and 300 units (each paired with a row
// of the unit table, with rooms), owners on every deed and every parcel
// linked to a building. Goal: one run of the view under 50 ms.
// goal: BM_OutputView under 6 x BM_Baseline/200000
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Kalix/core/Kaexpression.h"
#include "bank/model/QZReviewType.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOutputView.h"
#include "bank/model/QZVazby.h"
#include "bank/model/VecnaTHU.h"
#include "bench/BenchReviews.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"

namespace bench_qz_output_view {
namespace {

using benchsupport::AddRow;

// Fills one estimate with linked deeds, parcels, buildings and units, then times turning it into
// an output view again and again. makeEstimate() runs once before the loop, and BM_OutputView
// passes the same review to BuildQZOutputView() on each pass and deletes the view it gets back.
// The rows are tied together by Index numbers, so the order in which makeEstimate() adds them and
// advances its counters matters. This helper turns the composed strings into the type the setters
// are given.
TKaString text(const std::string& s) { return TKaString(s.c_str()); }

// The caller owns the returned review and must keep it for as long as rows inside it are used. The
// set-up call comes first, since the review is created from the registered type.
std::unique_ptr<TKaReview> makeEstimate()
{
    benchsupport::SetUpQuorviaReviews([] { RegisterQuorviaReviewType(); });
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* data = review->GetReviewData();
    data->SetWord("Typ nemovitosti", 102);
    data->SetDword("Typ stavby", 1);
    data->SetByte("Multi LV", 1);
    data->SetString("Email", "a@example.cz; b@example.cz");

    // The object is put in the bundle and attached to the review before its first method is asked
    // for input data.
    auto* object = new TKaObject();
    object->GetData()->SetString("Section id", "ObjektyQZ");
    data->GetBundle("Objects")->Insert(object);
    object->AttachToReview(review.get());
    TKaDataObject* input = object->GetMethod(0)->GetInputData();
    // Building numbers start at 1 below, so this ties the object to the first building of the
    // first deed.
    input->SetDword("IdStavbaLV", 1);
    for (int i = 0; i < 20; ++i)
        AddRow(input, "Vybaveni", &DC_VECNA_VYBAVENI_ITEM)->SetString("Popis", text("popis " + std::to_string(i)));

    // The counters run on across the deeds instead of restarting. Buildings get 1 to 20, parcels
    // 1000 to 1199 and units 5000 to 5299, so the ranges never meet.
    std::uint32_t parcel = 1000, building = 1, unit = 5000;
    for (int d = 0; d < 5; ++d) {
        TKaDataObject* deed = review->AddPart()->GetData();
        deed->SetString("Název", text(std::to_string(100 + d)));
        for (int o = 0; o < 3; ++o) {
            TKaDataObject* owner = AddRow(deed, "Vlastnici", &DC_LV_VLASTNIK);
            owner->SetDword("TypVlastnictviCode", o == 2 ? 2 : 0);
            owner->SetString("Id", text("OS-" + std::to_string(o)));
            owner->SetString("Nazev", text("Vlastník " + std::to_string(o)));
            owner->SetString("Vlastnik.ICO", text(std::to_string(700000 + o)));
            owner->SetString("Vlastnik 2.ICO", text(std::to_string(800000 + o)));
            owner->SetDword("Podil 1", 1);
            owner->SetDword("Podil 2", 3);
        }
        // Kept before the loop moves the counter on, because parcels and units below refer back to
        // this deed's own four buildings. For the second deed it is 5, while building ends at 9.
        const std::uint32_t firstBuilding = building;
        for (int b = 0; b < 4; ++b, ++building) {
            TKaDataObject* row = AddRow(deed, "Stavby", &DC_LV_STAVBA);
            row->SetDword("Index", building);
            row->SetDword("TypStavbyCode", 2);
            row->SetString("CP", text(std::to_string(building)));
        }
        for (int p = 0; p < 40; ++p, ++parcel) {
            TKaDataObject* row = AddRow(deed, "Pozemky", &DC_LV_POZEMEK);
            row->SetDword("Index", parcel);
            row->SetString("PCKmen", text(std::to_string(parcel)));
            // Both rows exist by now, and the link names them by Index. The remainder gives each
            // building ten parcels: in the second deed p = 5 is parcel 1045, linked to building 5
            // + 1 = 6.
            LinkParcelToBuilding(review.get(), firstBuilding + static_cast<std::uint32_t>(p % 4), parcel, false);
            TKaDataObject* land = AddRow(data, "Ocenění pozemku.Pozemky", &DC_QZ_POZEMEK);
            // The valuation row repeats the Index and number of the deed's parcel, so the two
            // describe the same land.
            land->SetDword("Index", parcel);
            land->SetString("Parcelní číslo.Kmen", text(std::to_string(parcel)));
            land->SetDouble("Rozloha", 100.0 + p);
            land->SetDouble("Jednotková cena", 1200.0);
        }
        for (int u = 0; u < 60; ++u, ++unit) {
            TKaDataObject* row = AddRow(deed, "Jednotky", &DC_LV_JEDNOTKA);
            row->SetDword("Index", unit);
            row->SetDword("StavbaIdx", firstBuilding + static_cast<std::uint32_t>(u % 4));
            row->SetString("CisloStavby", text(std::to_string(firstBuilding + u % 4)));
            row->SetString("CisloJednotky", text(std::to_string(u + 1)));
            // One table row is added for each deed unit, in the same order; the table runs on
            // through all five deeds to 300 rows.
            TKaDataObject* table = AddRow(data, "Tabulka jednotek.Jednotky", &DC_QZ_JEDNOTKY_ITEM);
            table->SetDouble("Cena jednotky", 2500000.0 + u);
            // The codes run from 0 to 14 and start again, so each occurs four times among the 60
            // units of a deed.
            table->SetDword("Typ bytu kód", static_cast<std::uint32_t>(u % 15));
            for (int r = 0; r < 4; ++r) {
                TKaDataObject* room = AddRow(table, "Jednotky", &DC_JEDNOTKA);
                room->SetByte("Typ_vymery", 4);
                // The area is given as an expression, not a plain number. The four rooms are 12,
                // 13, 14 and 15, together 54.
                room->SetExpression("Plocha", TKaExpression(std::to_string(12 + r).c_str()));
            }
        }
    }
    return review;
}

void BM_OutputView(benchmark::State& state)
{
    auto review = makeEstimate();
    for (auto _ : state) {
        TKaDataObject* view = nullptr;
        BuildQZOutputView(review.get(), &view);
        benchmark::DoNotOptimize(view);
        // Freeing the view is inside the timed loop, so the result covers building and deleting
        // it.
        delete view;
    }
}
BENCHMARK(BM_OutputView)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_qz_output_view

