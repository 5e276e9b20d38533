// The main of every benchmark program: the library's, with the
// registrations files make at the start (BenchMain.h), and the heap set as
// the program sets it at its start: large freed blocks are kept for the next
// allocation, so that a benchmark and the copy it is held against both reuse
// the blocks the warm-up mapped (with the allocator's defaults a 48 MB copy
// took five times as long whenever its block was mapped anew, and a goal
// held against it moved with the heap's state).
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/LargeBlocks.h"

namespace {

std::vector<std::pair<std::string, void (*)()>>& Registrations()
{
    static std::vector<std::pair<std::string, void (*)()>> registrations;
    return registrations;
}

// Whether the filter may select a run of the benchmark: every filter the
// name or its runs match, and a filter that leaves out (a leading "-").
bool Selects(const std::string& filter, const std::string& name)
{
    if (filter.empty() || filter == "." || filter == "all" || filter[0] == '-')
        return true;
    try {
        const std::regex pattern(filter, std::regex::extended);
        return std::regex_search(name, pattern) || std::regex_search(name + "/", pattern);
    } catch (const std::regex_error&) {
        return true;  // the library tells what is wrong with it
    }
}

}  // namespace

bool benchsupport::RegisterAtStart(const char* name, void (*registration)())
{
    Registrations().emplace_back(name, registration);
    return true;
}

int main(int argc, char** argv)
{
    KeepLargeBlocksForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::string filter = benchmark::GetBenchmarkFilter();
    for (const auto& [name, registration] : Registrations())
        if (Selects(filter, name))
            registration();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
