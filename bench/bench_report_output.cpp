// A 30-page valuation built into the main window's report text and written
// as PDF beside its file, as "Výstup do P&DF ..." does.
// goal: BM_BuildReport30Pages under 5 x BM_Baseline/20000
// goal: BM_BuildAndWritePdf30Pages under 3 x BM_Baseline/2000000
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "bench/BenchMainWindow.h"
#include "model/Posudek.h"
#include "model/ReviewView.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Forms.h"
#include "shell/FMainWindow.h"
#include "shell/Options.h"
#include "shell/OutputCommands.h"
#include "shell/PageFields.h"
#include "shell/ReportBuild.h"

namespace bench_report_output {
namespace {

// Wraps a command in an RTF group with \v, the hidden-text property: H("endtemplate") gives {\v
// endtemplate}. The braces end the hidden run, so the text after it stays visible.
std::string H(const std::string& cmd) { return "{\\v " + cmd + "}"; }

// About 30 pages: 30 sections of a heading, the review number and twelve
// paragraphs of text, a page break between sections.
std::string Template()
{
    std::string body;
    for (int p = 1; p <= 30; ++p) {
        // The break goes in front of sections 2 to 30, which gives 29 breaks and no empty page
        // after the last section.
        if (p > 1)
            body += "\\page ";
        // The hidden field name must match the key that Setup sets on the review's data, or the
        // report has no number to show here.
        body += "{\\b\\fs28 Oddil " + std::to_string(p) + "}\\par Posudek c. " + H("[Číslo odhadu]") + "\\par ";
        for (int i = 0; i < 12; ++i)
            body += "Stavba je ocenena nakladovym zpusobem podle platneho predpisu; koeficienty a ceny jsou "
                    "uvedeny v tabulkach tohoto oddilu a v rekapitulaci na konci posudku.\\par ";
    }
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
           "{\\stylesheet{\\s0\\fs20 Normal;}}\r\n\\pard\\plain " +
           body + H("endtemplate") + "}";
}

// Holds what both benchmarks need: the main window, a print profile whose variant is the template
// above, and a review to report on. There is no destructor, so the window and the review stay
// until the process ends.
struct Setup {
    Setup()
    {
        main = benchsupport::StartMainWindow("vestora-bench-report.log");
        TKaReporter* r = main->KaReporter1;
        r->ProgramDir = "/nonexistent-vestora-program/";
        r->InitProfiles(true, false);
        r->Profiles()->pridejProfil("Základní", false);
        // The print options refer to the profile by its Id. It must be the same profile, number 0,
        // that gets the variant in Volby below.
        GetOptionGroup(OG_PRINT)->SetInt32("Profil", r->Profiles()->Profily.At(0)->Id);
        TSouborProfilu* st = r->Profiles();
        const std::string rtf = Template();
        std::int32_t tid = st->pridejSablonu("Vyhlaska");
        std::int32_t vid = st->pridejVariantu("v", tid, false);
        // Emptied first, so that the body holds nothing but the template's RTF.
        st->Varianty[vid]->Body->Clear();
        st->Varianty[vid]->Body->WriteBuffer(rtf.data(), static_cast<int>(rtf.size()));
        // Volby is indexed by the template's id and holds the id of the variant chosen for it.
        st->Profily.At(0)->Volby[tid] = vid;
        InstallPageFieldHook();
        // The types are registered before the review asks for one of them.
        RegisterReviewTypes();
        review = new TKaReview(GetReviewTypeVyhlaska640());
        review->GetReviewData()->SetString("Číslo odhadu", "1/2026");
        dir = std::filesystem::temp_directory_path() / "vestora-bench-report";
        std::filesystem::create_directories(dir);
    }
    TFMainWindow* main = nullptr;
    TKaReview* review = nullptr;
    std::filesystem::path dir;
};

Setup& S()
{
    // Built at the first call, which both benchmarks make before their loops, so the start of the
    // window is not timed.
    static Setup s;
    return s;
}

void BM_BuildReport30Pages(benchmark::State& state)
{
    Setup& s = S();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildReportText(s.main, TReviewView::Of(*s.review)));
    // Asked for after the loop, so counting the pages is not part of the measured time.
    state.counters["pages"] = s.main->KaRichText1->Editor()->PageCount();
}
BENCHMARK(BM_BuildReport30Pages)->Unit(benchmark::kMillisecond);

void BM_BuildAndWritePdf30Pages(benchmark::State& state)
{
    Setup& s = S();
    const TKaString target((s.dir / "posudek.pdf").string().c_str());
    for (auto _ : state) {
        TKaRichText* text = BuildReportText(s.main, TReviewView::Of(*s.review));
        // The null test comes first, so WriteReportPdf gets only a text that was built.
        if (!text || !WriteReportPdf(text, target))
            state.SkipWithError("no PDF written");
    }
}
BENCHMARK(BM_BuildAndWritePdf30Pages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_report_output
