// E-filing: the request that carries a 20 MB PDF to the service (goal: under
// 150 ms), and the same with its log entry, written only when the request
// log is switched on.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "bank/services/Podatelna.h"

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

}  // namespace
