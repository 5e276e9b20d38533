// Speed of an import: the exchange record of 5 title deeds with 200 parcels
// between them, 3 buildings and their parts, and a valued building with its
// floor areas, read from the plug-in's stream and turned into a new bank
// estimate. Goal: under 50 ms.
// goal: BM_ImportEstimate under 4 x BM_Baseline/10000
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Kalix/core/Kalist.h"
#include "bank/model/QZReviewType.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/SuperData.h"
#include "bench/BenchReviews.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Classes.h"

namespace bench_import {
namespace {

// Builds one exchange record in memory, flattens it to bytes and times turning those bytes back
// into an estimate. record() grows a tree of data objects under one root through add(), which puts
// a new child into a named list of its owner and returns it for filling. Each timed run wraps the
// same bytes in a fresh stream, reads them with ReadSuperData and passes the result to
// BuildImportedEstimate.
TKaDataObject* add(TKaDataObject* owner, const char* list, TKaDataClass* c)
{
    auto* o = new TKaDataClassObject(c);
    owner->GetList(list)->Insert(o);
    return o;
}

std::string record()
{
    TKaDataClassObject data(&DC_SUPER_DATA);
    data.SetDword("Predmet oceneni", 101);
    data.SetDword("Typ stavby", 0);
    data.SetByte("Druh casti", 1);
    data.SetByte("Druh dopravy", 0x1B);
    data.SetBool("Check hluk", true);
    for (int d = 0; d < 5; ++d) {
        TKaDataObject* deed = add(&data, "Listy vlastnictvi", &DC_SUPER_LV);
        deed->SetDword("Id", static_cast<std::uint32_t>(d + 1));
        deed->SetString("Název", TKaString(("LV " + std::to_string(100 + d)).c_str()));
        deed->SetDword("Kód KU", 600001);
        for (int p = 0; p < 40; ++p) {
            TKaDataObject* parcel = add(deed, "Pozemky", &DC_SUPER_LV_POZEMEK);
            // Numbers run on across the deeds without repeating, 1000 to 1199: deed 2, parcel 3
            // gives 1083.
            parcel->SetString("PCKmen", TKaString(std::to_string(1000 + d * 40 + p).c_str()));
            parcel->SetDword("Vymera", static_cast<std::uint32_t>(150 + p));
            parcel->SetString("DruhPozemku", "zahrada");
        }
        // Only the first three deeds get a building, numbered 10 to 12; the last two have none.
        if (d < 3)
            add(deed, "Stavby", &DC_SUPER_LV_STAVBA)->SetString("CP", TKaString(std::to_string(10 + d).c_str()));
        add(deed, "Vlastnici", &DC_SUPER_LV_VLASTNIK)->SetString("Nazev", "Novák Jan");
    }
    TKaDataObject* building = add(&data, "Objects", &DC_SUPER_OBJECT);
    building->SetByte("Typ", 0);
    building->SetString("Name", "Rodinný dům");
    building->SetByte("Opotrebeni typ", 1);
    for (int f = 0; f < 12; ++f) {
        TKaDataObject* area = add(building, "Plocha jednotky", &DC_SUPER_JEDNOTKA);
        area->SetByte("Druh", static_cast<unsigned char>(f % 3));
        area->SetString("Nazev", "Pokoj");
    }
    TMemoryStream ms;
    data.Write(&ms);
    // Built from a range, so any zero bytes in the stream are kept; a C string would end at the
    // first one.
    return std::string(ms.Bytes().begin(), ms.Bytes().end());
}

void BM_ImportEstimate(benchmark::State& state)
{
    benchsupport::SetUpQuorviaReviews([] { RegisterQuorviaReviewType(); });
    // Made once before the loop, so building the record stays out of the measured time.
    const std::string bytes = record();
    for (auto _ : state) {
        TMemoryStream ms;
        ms.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
        std::unique_ptr<TKaDataClassObject> read = ReadSuperData(&ms);
        // Declared after read and so destroyed before it; freeing both counts in the run's time.
        std::unique_ptr<TKaReview> review = BuildImportedEstimate(read.get());
        benchmark::DoNotOptimize(review.get());
    }
}
BENCHMARK(BM_ImportEstimate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_import
