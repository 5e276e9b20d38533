// Spelling a long report: every word of a 30-page text through the speller
// (main dictionary, then the word lists), as the editor does when it checks
// a whole text.
// goal: BM_SpellThirtyPages under 5 x BM_Baseline/200000
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/spell/Speller.h"

namespace bench_spelling {
namespace {

std::vector<std::string> ThirtyPages()
{
    // About 500 words a page; a mix of correct Czech and misspelled words.
    const char* const words[] = {"Pozemek", "je", "rovinatý", "střecha", "strecha", "budova", "zahrada", "oplocení",
                                 "přípojka", "vodovodu", "kanalizace", "nemovitost", "cena", "obvyklá", "Vestorex",
                                 "posudek", "stavba", "podlaží", "sklep", "půda"};
    std::vector<std::string> text;
    for (int i = 0; i < 30 * 500; ++i)
        text.push_back(words[(i * 7) % 20]);
    return text;
}

void BM_SpellThirtyPages(benchmark::State& state)
{
    spell::TSpeller speller;
    if (!speller.Open("cs_CZ")) {
        state.SkipWithError("Czech dictionary not installed");
        return;
    }
    speller.Skip("Vestorex");
    const std::vector<std::string> text = ThirtyPages();
    for (auto _ : state) {
        int wrong = 0;
        for (const std::string& w : text)
            wrong += speller.Check(w) ? 0 : 1;
        benchmark::DoNotOptimize(wrong);
    }
}
BENCHMARK(BM_SpellThirtyPages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_spelling
