// E-filing: the request that carries a 20 MB PDF to the service (goal: under
// 150 ms), and the same with its log entry, written only when the request
// log is switched on; the reading of a list of 200,000 submission types and
// of 200,000 submissions (goal: under 1 s each, linear in the reply).
// goal: BM_DocumentRequest20MBRequest under 5 x BM_Baseline/200000
// goal: BM_DocumentRequest20MBWithLog under 3 x BM_Baseline/5000000
// goal: BM_ParseTypes200k under 10 x BM_Baseline/500000
// goal: BM_ParseSubmissions200k under 5 x BM_Baseline/5000000
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "bank/services/Podatelna.h"

namespace bench_efiling {
namespace {

void DocumentRequest(benchmark::State& state, bool withLog)
{
    std::string pdf(20u << 20, '\0');
    for (std::size_t i = 0; i < pdf.size(); ++i)
        pdf[i] = static_cast<char>(i * 2654435761u >> 13);
    for (auto _ : state) {
        efiling::TLines body, header;
        efiling::BeginSoapEnvelope(body, header, "Dokument_New_Podani");
        efiling::AddDokumentNewPodani(body, 4711, "Odhad 12-2026.pdf", "PDF", pdf, "Priloha");
        efiling::EndSoapEnvelope(body);
        const std::string text = efiling::JoinLines(std::move(body));
        benchmark::DoNotOptimize(text.data());
        if (withLog) {
            const std::string log = efiling::RequestLogEntry(efiling::JoinLines(header), text);
            benchmark::DoNotOptimize(log.data());
        }
    }
}

void BM_DocumentRequest20MBRequest(benchmark::State& state) { DocumentRequest(state, false); }
void BM_DocumentRequest20MBWithLog(benchmark::State& state) { DocumentRequest(state, true); }
BENCHMARK(BM_DocumentRequest20MBRequest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentRequest20MBWithLog)->Unit(benchmark::kMillisecond);

std::string TypesReply(int count)
{
    std::string reply = "<soap:Envelope><soap:Body><PodaniTyp_FilterResponse><PodaniTyp_FilterResult>";
    for (int i = 0; i < count; ++i)
        reply += "<PodaniTyp><ID>" + std::to_string(i + 1) + "</ID><Key>Typ" + std::to_string(i) +
                 "</Key><DisplayName>Typ podání " + std::to_string(i) + "</DisplayName></PodaniTyp>";
    return reply + "</PodaniTyp_FilterResult></PodaniTyp_FilterResponse></soap:Body></soap:Envelope>";
}

void BM_ParseTypes200k(benchmark::State& state)
{
    const std::string reply = TypesReply(200000);
    for (auto _ : state) {
        efiling::TSeznamTypuPodani list;
        std::string error;
        if (!efiling::ParseTypyPodani(reply, list, error) || list.size() != 200000)
            state.SkipWithError("the list was not read whole");
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["MB"] = static_cast<double>(reply.size()) / 1e6;
}
BENCHMARK(BM_ParseTypes200k)->Unit(benchmark::kMillisecond);

void BM_ParseSubmissions200k(benchmark::State& state)
{
    std::string reply = "<soap:Envelope><soap:Body>";
    for (int i = 0; i < 200000; ++i)
        reply += "<Podani><ID>" + std::to_string(i + 1) + "</ID><CP>CP" + std::to_string(i) +
                 "</CP><Predmet>Posudek</Predmet><ID_PodaniStav>Odmitnuto</ID_PodaniStav><DatumPrevzeti>"
                 "2026-01-02T10:00:00</DatumPrevzeti><DuvodOdmitnuti>Chyb\xC3\xAD podpis</DuvodOdmitnuti></Podani>";
    reply += "</soap:Body></soap:Envelope>";
    for (auto _ : state) {
        efiling::TSeznamFilterPodani list;
        std::string error;
        if (!efiling::ParseFilterPodani(reply, list, error) || list.size() != 200000)
            state.SkipWithError("the list was not read whole");
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["MB"] = static_cast<double>(reply.size()) / 1e6;
}
BENCHMARK(BM_ParseSubmissions200k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_efiling
