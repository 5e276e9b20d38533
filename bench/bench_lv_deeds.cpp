// Title deeds: the checks over 20 deeds of 50 items, the copy of the deeds'
// items into the estimate (land rows, other structures, units table) and the
// whole computation an edit runs, each over 1, 10 and 50 such deeds, and the
// reading of a 1 MB cadastre reply of 2,000 parcels. The copy's cost grows
// with the deeds, no faster: its time per deed ("per_deed") stays alike from
// 1 to 50 deeds, and a line through the three (the "_BigO" line, N) fits
// them closely (its "_RMS" small). The goals hold the time at 1 deed
// against the baseline beside it, and how the work grows from 1 deed to 10
// and 50 twice: by the list items one run visits ("visits", a count the
// class library keeps, Kalix/core/KaVisits.h) per deed, the same on every
// machine, quiet or busy, so that its goal stands close to linear and a
// walk of every deed's items for each item fails it (the buildings walked
// for each unit, a look-up per parcel); and by the time per deed, whose
// goal is loose (a busy machine moves it twofold) but sees what a count
// cannot (a slow step that walks no list).
// goal: BM_CheckLVDeeds under 3 x BM_Baseline/200000
// goal: BM_RebuildAllFromLV/1 under 5 x BM_Baseline/1000
// goal: BM_RebuildAllFromLV visits count growth under 1.1
// goal: BM_RebuildAllFromLV per_deed growth under 4
// goal: BM_ComputeEstimate/1 under 4 x BM_Baseline/2000
// goal: BM_ComputeEstimate visits count growth under 1.1
// goal: BM_ComputeEstimate per_deed growth under 4
// goal: BM_ReadParcelReply under 3 x BM_Baseline/500000
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchReviews.h"
#include "Kalix/core/KaVisits.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZLVCopy.h"
#include "bank/model/QZVazby.h"
#include "bank/services/FKatastr.h"
#include "bank/services/QZLVCheck.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/win/Codepage.h"

namespace bench_lv_deeds {
namespace {

// Deeds, each with 5 owners, 15 buildings, 25 parcels and 5 units, all
// entered by hand (nothing goes to the cadastre), the buildings linked.
std::unique_ptr<TKaReview> Deeds(int count = 20)
{
    benchsupport::SetUpQuorviaReviews([] {});
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    review->GetReviewData()->SetByte("Multi LV", 1);
    std::uint32_t index = 1;
    for (int d = 0; d < count; ++d) {
        TKaDataObject* deed = review->AddPart()->GetData();
        deed->SetString("Název", std::to_string(100 + d).c_str());
        deed->SetDword("KU", 727181);
        deed->SetDword("Kód KU", 727181);
        auto add = [&](const char* list, TKaDataClass* cls) {
            auto* e = new TKaDataClassObject(cls);
            e->SetDword("Index", index++);
            e->SetBool("IsManual", true);
            e->SetBool("IsUsed", true);
            deed->GetList(list)->Insert(e);
            return e;
        };
        for (int i = 0; i < 5; ++i) {
            TKaDataObject* o = add("Vlastnici", &DC_LV_VLASTNIK);
            o->SetString("Vlastnik.ICO", std::to_string(d * 100 + i).c_str());
            o->SetDword("Podil 1", 1);
            o->SetDword("Podil 2", 5);
        }
        std::vector<std::uint32_t> buildings;
        for (int i = 0; i < 15; ++i) {
            TKaDataObject* b = add("Stavby", &DC_LV_STAVBA);
            b->SetString("CP", std::to_string(d * 100 + i).c_str());
            b->SetString("CastObce", "Nusle");
            buildings.push_back(b->GetDword("Index"));
        }
        for (int i = 0; i < 25; ++i) {
            TKaDataObject* p = add("Pozemky", &DC_LV_POZEMEK);
            p->SetString("PCKmen", std::to_string(d * 100 + i).c_str());
            p->SetDword("Vymera", 100 + i);
            LinkParcelToBuilding(review.get(), buildings[i % 15], p->GetDword("Index"), false);
        }
        for (int i = 0; i < 5; ++i) {
            TKaDataObject* u = add("Jednotky", &DC_LV_JEDNOTKA);
            u->SetDword("StavbaIdx", buildings[i]);
            u->SetString("CisloStavby", "15");
            u->SetString("CisloJednotky", std::to_string(i).c_str());
        }
    }
    return review;
}

void BM_CheckLVDeeds(benchmark::State& state)
{
    auto review = Deeds();
    for (auto _ : state) {
        std::vector<TKaString> messages;
        benchmark::DoNotOptimize(CheckLVDeeds(review.get(), messages));
    }
}
BENCHMARK(BM_CheckLVDeeds)->Unit(benchmark::kMillisecond);

// The time per deed, beside the time of the whole run.
void PerDeed(benchmark::State& state)
{
    state.SetComplexityN(state.range(0));
    state.counters["per_deed"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// Runs the work once an iteration and reports the list items one run
// visits ("visits"); a run that visits another number than the one before
// it is an error (the count would mean nothing).
template <class Work>
void CountedRuns(benchmark::State& state, Work&& work)
{
    std::uint64_t visits = 0;
    bool first = true;
    for (auto _ : state) {
        const std::uint64_t before = KaListVisits();
        work();
        const std::uint64_t now = KaListVisits() - before;
        if (!first && now != visits) {
            state.SkipWithError("the list items visited differ from one run to the next");
            break;
        }
        visits = now;
        first = false;
    }
    state.counters["visits"] = static_cast<double>(visits);
    PerDeed(state);
}

void BM_RebuildAllFromLV(benchmark::State& state)
{
    // The first rebuild makes the rows, the others find them made.
    auto review = Deeds(static_cast<int>(state.range(0)));
    RebuildAllFromLV(review.get());
    CountedRuns(state, [&] { RebuildAllFromLV(review.get()); });
}
BENCHMARK(BM_RebuildAllFromLV)->Arg(1)->Arg(10)->Arg(50)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// One edit's computation: the routine the review runs after every edit.
void BM_ComputeEstimate(benchmark::State& state)
{
    auto review = Deeds(static_cast<int>(state.range(0)));
    review->ComputeDerived();
    CountedRuns(state, [&] { review->ComputeDerived(); });
}
BENCHMARK(BM_ComputeEstimate)->Arg(1)->Arg(10)->Arg(50)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_ReadParcelReply(benchmark::State& state)
{
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
                       "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                       "<ns1:najdiParceluResponse xmlns:ns1=\"urn:x\"><result><isknResponse><PARCList>";
    for (int i = 0; i < 2000; ++i)
        body += "<PARC><vymeraParcely>" + std::to_string(100 + i) + "</vymeraParcely><idPARC>" +
                std::to_string(2450000 + i) +
                "</idPARC><parType>PKN</parType><katuzeKod>727181</katuzeKod><katuzePuv>727181</katuzePuv>"
                "<kmenoveCisloPar>" + std::to_string(i) +
                "</kmenoveCisloPar><poddeleniCislaPar>4</poddeleniCislaPar><dilParcely></dilParcely><zpurvyKod>0"
                "</zpurvyKod><drupozKod>13</drupozKod><zpuvypaKod>12</zpuvypaKod><typParcely>1</typParcely>"
                "<druhCislovaniPar>1</druhCislovaniPar><typZE></typZE><idLV>88001</idLV><staId>5500</staId>"
                "<poznamka>zahrada u domu, oplocená, s příjezdem z ulice Lipová; údaje převzaté z katastru "
                "nemovitostí k datu vyhotovení odhadu, bez věcných břemen a bez zástavních práv třetích osob"
                "</poznamka></PARC>";
    body += "</PARCList></isknResponse></result></ns1:najdiParceluResponse></soapenv:Body></soapenv:Envelope>";
    body = Cp1250ToUtf8(body);  // the relay's bytes
    const std::vector<const char*> fields = {"vymeraParcely", "idPARC", "parType", "katuzeKod", "katuzePuv",
                                             "kmenoveCisloPar", "poddeleniCislaPar", "dilParcely", "zpurvyKod",
                                             "drupozKod", "zpuvypaKod", "typParcely", "druhCislovaniPar", "typZE",
                                             "idLV", "staId"};
    state.counters["bytes"] = static_cast<double>(body.size());
    for (auto _ : state) {
        TKatastrReply reply = ReadKatastrReply(body, "najdiParcelu", "PARCList", fields);
        if (reply.rows.size() != 2000)
            state.SkipWithError("not all parcels read");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_ReadParcelReply)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_lv_deeds
