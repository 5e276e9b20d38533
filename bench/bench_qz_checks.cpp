// Speed of the recapitulation and the consistency check of a bank estimate:
// a compound of 20 buildings valued by price indicators (each with 20
// constructions, 6 floors with 8 rooms and 6 rows of built-up volume), 200
// parcels and 50 other structures. Goals: recapitulation under 2 ms,
// consistency check under 20 ms.
// goal: BM_RecalculateRecapitulation under 5 x BM_Baseline/5000
// goal: BM_CheckQZReviewConsistency under 4 x BM_Baseline/500
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Kalix/core/Kaconsistlist.h"
#include "bank/model/QZReviewType.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZConsistencyCheck.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZRecapitulation.h"
#include "bank/model/VecnaTHU.h"
#include "bench/BenchReviews.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"

namespace bench_qz_checks {
namespace {

// Called by makeEstimate at its start, so that the registration callback has been handed over
// before the review type is asked for.
void setUp()
{
    benchsupport::SetUpQuorviaReviews([] { RegisterQuorviaReviewType(); });
}

using benchsupport::AddRow;

// Builds the same data for either benchmark; only the property type differs (61 for the
// recapitulation, 11 for the consistency check), so the two work on the same number of rows. The
// caller owns the review.
std::unique_ptr<TKaReview> makeEstimate(unsigned short type)
{
    setUp();
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* data = review->GetReviewData();
    data->SetWord("Typ nemovitosti", type);
    data->SetDword("Typ stavby", 4);
    data->SetBool("Is Výnosová metoda", true);
    TKaDataObject* income = data->GetDataObject("Výnosová metoda");
    for (int r = 0; r < 20; ++r)
        AddRow(income, "Výnosy", &DC_QZ_VYNOS_ITEM)->SetDouble("Roční nájem", 12000.0 + r);
    TKaList* bundle = data->GetBundle("Objects");
    // The order matters: the section id is set before the object joins the bundle and is attached
    // to the review, and its first method is asked for only after that. The object is handed over
    // as a raw pointer and is not deleted here.
    for (int b = 0; b < 20; ++b) {
        auto* object = new TKaObject();
        object->GetData()->SetString("Section id", "ObjektyQZ");
        bundle->Insert(object);
        object->AttachToReview(review.get());
        TKaDataObject* in = object->GetMethod(0)->GetInputData();
        // The price rises with the building, 4800 to 4819, so that no two buildings are alike.
        in->SetDouble("Jedn_cena", 4800.0 + b);
        in->SetDouble("Opotrebeni.Opotrebeni", 15.0);
        // Emptied first, so that the list holds just the 20 constructions added below, whatever
        // rows it began with.
        in->GetList("Vybaveni")->Clear();
        for (int f = 0; f < 6; ++f) {
            TKaDataObject* floor = AddRow(in, "Podlazi", &DC_PODLAZI_VECNA);
            // For f = 2 the floor is named "3. NP", with an area of 206 and a usable area of 172.
            floor->SetString("Nazev", TKaString((std::to_string(f + 1) + ". NP").c_str()));
            floor->SetExpression("Plocha", TKaExpression(std::to_string(200 + f * 3).c_str()));
            floor->SetExpression("Uzitna_plocha", TKaExpression(std::to_string(170 + f).c_str()));
            // The room type cycles through 1 to 5: the eight rooms get 1, 2, 3, 4, 5, 1, 2, 3.
            // Over all the buildings this makes 20 x 6 x 8 = 960 rooms.
            for (int r = 0; r < 8; ++r) {
                TKaDataObject* room = AddRow(floor, "Jednotky", &DC_JEDNOTKA);
                room->SetByte("Typ_vymery", static_cast<unsigned char>(1 + (r % 5)));
                // A product rather than a plain number, so the field holds an expression to work
                // out (25).
                room->SetExpression("Plocha", TKaExpression("12.5*2"));
            }
            TKaDataObject* volume = AddRow(in, "OP", &DC_OP);
            // Also a product: "200*3.1" on the first floor, "215*3.1" on the sixth.
            volume->SetExpression("OP", TKaExpression((std::to_string(200 + f * 3) + "*3.1").c_str()));
        }
        for (int c = 0; c < 20; ++c) {
            TKaDataObject* construction = AddRow(in, "Vybaveni", &DC_VECNA_VYBAVENI_ITEM);
            // Twenty rows of 5.0 add up to 100.
            construction->SetDouble("ZP", 5.0);
            construction->SetDouble("Rozestavenost", 100.0);
        }
    }
    TKaDataObject* land = data->GetDataObject("Ocenění pozemku");
    for (int p = 0; p < 200; ++p) {
        TKaDataObject* parcel = AddRow(land, "Pozemky", &DC_QZ_POZEMEK);
        parcel->SetDouble("Rozloha", 500.0 + p);
        parcel->SetDouble("Jednotková cena", 1200.0);
        parcel->SetDword("Podil 1", 1);
        parcel->SetDword("Podil 2", 2);
    }
    for (int o = 0; o < 50; ++o) {
        TKaDataObject* other = AddRow(land, "Příslušenství", &DC_QZ_PRISLUSENSTVI_ITEM);
        // The codes run from 0 to 9 and start again, so each occurs five times among the 50 rows.
        other->SetDword("NázevCode", static_cast<std::uint32_t>(o % 10));
        other->SetDouble("Reprodukční cena", 20000.0 + o);
        other->SetDouble("Věcná hodnota", 15000.0 + o);
    }
    return review;
}

void BM_RecalculateRecapitulation(benchmark::State& state)
{
    // Built once, ahead of the loop and unmeasured; every iteration recalculates this same review,
    // so from the second on it starts from what the previous one left.
    auto review = makeEstimate(61);
    for (auto _ : state)
        RecalculateRecapitulation(review.get());
    // Read after the loop and shown beside the time, so that a change in the computed value is
    // noticed together with a change in speed.
    state.counters["value"] = review->GetReviewData()->GetDouble("Rekapitulace.Věcná hodnota");
}
BENCHMARK(BM_RecalculateRecapitulation)->Unit(benchmark::kMillisecond);

// A family house checks the rooms of its floors (the compound does not).
void BM_CheckQZReviewConsistency(benchmark::State& state)
{
    auto review = makeEstimate(11);
    unsigned findings = 0;
    for (auto _ : state) {
        // A new list for each iteration keeps the findings of one run from adding to the next; the
        // counter below therefore shows the last run's count, not a sum. Making and destroying the
        // list is part of the measured time.
        TKaConsistList list;
        CheckQZReviewConsistency(review.get(), list);
        findings = list.Count();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = findings;
}
BENCHMARK(BM_CheckQZReviewConsistency)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_qz_checks
