// Speed of a bank estimate's document: an estimate with 50 parcels, 20
// buildings and 100 units on its title deed, in its land valuation and its
// units overview, with a link per building, saved (the .pos body) and opened
// again. Goal: saving and reopening under 50 ms.
// goal: BM_BankEstimateSaveAndReopen under 4 x BM_Baseline/100000
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchReviews.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZReviewType.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZVazby.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/vcl/Streams.h"

namespace bench_bank_model {
namespace {

// Times a round trip of one estimate through memory: it is built once, then written to a stream
// and read back into a fresh review on each pass. makeEstimate calls setUp first, because the
// review type it asks for is registered there. The records refer to each other by index, in ranges
// that do not overlap: parcels from 100, buildings from 200, units from 300.
void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Set before the first review is created, so that new reviews get the empty lexicon.
    SetReviewLexikonFactory(benchsupport::CreateEmptyLexikon);
    RegisterReviewTypes();
    RegisterQuorviaReviewType();
}

std::unique_ptr<TKaReview> makeEstimate()
{
    setUp();
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* estimate = review->GetReviewData();
    estimate->SetString("Číslo odhadu", "123/45/2024");
    TKaDataObject* deed = review->AddPart()->GetData();
    deed->SetString("Název", "1234");
    // Each pass enters the same land twice, as a parcel of the deed and as a row of the land
    // valuation: i = 7 gives number 1007 and area 507 in both.
    for (std::uint32_t i = 0; i < 50; ++i) {
        auto* parcel = new TKaDataClassObject(&DC_LV_POZEMEK);
        parcel->SetDword("Index", 100 + i);
        parcel->SetString("PCKmen", std::to_string(1000 + i).c_str());
        parcel->SetString("PCPoddeleni", "2");
        parcel->SetDword("Vymera", 500 + i);
        deed->GetList("Pozemky")->Insert(parcel);
        auto* land = new TKaDataClassObject(&DC_QZ_POZEMEK);
        land->SetString("Název", "zahrada");
        land->SetString("Parcelní číslo.Kmen", std::to_string(1000 + i).c_str());
        land->SetDouble("Rozloha", 500.0 + i);
        land->SetDouble("Jednotková cena", 1500.0);
        estimate->GetList("Ocenění pozemku.Pozemky")->Insert(land);
    }
    for (std::uint32_t i = 0; i < 20; ++i) {
        auto* building = new TKaDataClassObject(&DC_LV_STAVBA);
        building->SetDword("Index", 200 + i);
        building->SetString("CastObce", "Nusle");
        building->SetString("CP", std::to_string(10 + i).c_str());
        deed->GetList("Stavby")->Insert(building);
        // Done when both records are already in the deed: building 203 goes with parcel 103, and
        // parcels 120 to 149 stay without a building.
        LinkParcelToBuilding(review.get(), 200 + i, 100 + i, false);
    }
    for (std::uint32_t i = 0; i < 100; ++i) {
        auto* unit = new TKaDataClassObject(&DC_LV_JEDNOTKA);
        unit->SetDword("Index", 300 + i);
        // The remainder spreads the 100 units evenly, five to a building: i = 47 refers to
        // building 207.
        unit->SetDword("StavbaIdx", 200 + i % 20);
        unit->SetString("CisloJednotky", std::to_string(i + 1).c_str());
        deed->GetList("Jednotky")->Insert(unit);
        auto* row = new TKaDataClassObject(&DC_QZ_JEDNOTKY_ITEM);
        row->SetString("Číslo", std::to_string(i + 1).c_str());
        row->SetDouble("PPJ", 55.5);
        row->SetDouble("Obvyklá cena stávající", 3500000.0);
        estimate->GetList("Tabulka jednotek.Jednotky")->Insert(row);
    }
    return review;
}

void BM_BankEstimateSaveAndReopen(benchmark::State& state)
{
    std::unique_ptr<TKaReview> review = makeEstimate();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        TMemoryStream stream;
        review->Write(&stream);
        bytes = stream.Size();
        // Writing leaves the position at the end, so reading needs it back at the start.
        stream.SetPosition(0);
        // Created and destroyed within the pass, like the stream, so both lifetimes are part of
        // the measured time.
        TKaReview back;
        back.Read(&stream);
        benchmark::DoNotOptimize(back.GetPartCount());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BankEstimateSaveAndReopen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_bank_model
