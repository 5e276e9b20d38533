// The program itself asked to end while its recovery copies no longer fit
// on the disk: a copy goes only when its replacement is in place.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "Kalix/core/Kadataobject.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Streams.h"
#include "platform/win/Codepage.h"
#include "shell/Options.h"
#include "ProgramOptions.h"
#include "test_startup_harness.h"

namespace {

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;
using vestora_test::ProgramWorld;

// The copies of this run (marked) holding the text, by path.
std::vector<std::filesystem::path> MarkedCopiesWith(const std::string& dir, const std::string& text)
{
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (std::regex_match(name, std::regex(".*\\{[0-9A-F]{16}\\}\\.pos")) &&
            vestora_test::ReadText(e.path().string()).find(text) != std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// Restores the file-size signal's handling when the test ends.
struct IgnoredSignal {
    explicit IgnoredSignal(int s) : signal(s) { previous = std::signal(s, SIG_IGN); }
    ~IgnoredSignal() { std::signal(signal, previous); }
    int signal;
    void (*previous)(int);
};

TEST(ProgramRecoveryDisk, AFullDiskAtATerminationKeepsTheOlderCopy)
{
    ProgramWorld world;
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    // Auto-save off: every estimate goes into a recovery copy, every 1.2 s.
    vestora_test::WriteProgramOptions(world, false, 0.02);
    // Two estimates an earlier crash left: a small one and a large one.
    const std::string recovery = world.temp + "/Recovery-" + std::to_string(geteuid());
    mkdir(recovery.c_str(), 0700);
    const std::string large = "LARGE-EDIT" + std::string(300000, 'x');
    {
        TKaReview small(GetReviewTypeVyhlaska640());
        small.ReviewData.SetString("Číslo odhadu", "SMALL-EDIT");
        small.WriteToFileWH(TKaString(Utf8ToCp1250(recovery).c_str()) + "/Nepojmenovaný[00000001].pos");
        TKaReview big(GetReviewTypeVyhlaska640());
        big.ReviewData.SetString("Číslo odhadu", large.c_str());
        big.WriteToFileWH(TKaString(Utf8ToCp1250(recovery).c_str()) + "/Nepojmenovaný[00000002].pos");
    }
    // The file-size limit below stands for the full disk: a write beyond it
    // fails (EFBIG) instead of ending the program.
    IgnoredSignal ignored(SIGXFSZ);
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    // Auto-save keeps both under this run's mark.
    std::vector<std::filesystem::path> smallCopies, largeCopies;
    for (int i = 0; i < 600 && (smallCopies.empty() || largeCopies.empty()); ++i) {
        std::this_thread::sleep_for(50ms);
        smallCopies = MarkedCopiesWith(recovery, "SMALL-EDIT");
        largeCopies = MarkedCopiesWith(recovery, "LARGE-EDIT");
    }
    ASSERT_EQ(smallCopies.size(), 1u);
    ASSERT_EQ(largeCopies.size(), 1u);
    const std::uintmax_t smallSize = std::filesystem::file_size(smallCopies[0]);
    const std::uintmax_t largeSize = std::filesystem::file_size(largeCopies[0]);
    ASSERT_LT(smallSize + 50000, largeSize);

    // The disk fills: the small estimate still fits, the large one no more.
    struct rlimit limit {};
    ASSERT_EQ(prlimit(pid, RLIMIT_FSIZE, nullptr, &limit), 0);
    limit.rlim_cur = static_cast<rlim_t>(smallSize + 20000);
    ASSERT_EQ(prlimit(pid, RLIMIT_FSIZE, &limit, nullptr), 0);
    kill(pid, SIGTERM);
    EXPECT_EQ(world.Wait(pid, 20s), 0);

    // The small estimate has its new copy; the large one keeps the copy it
    // had, whole.
    EXPECT_EQ(MarkedCopiesWith(recovery, "SMALL-EDIT").size(), 1u);
    const std::vector<std::filesystem::path> kept = MarkedCopiesWith(recovery, "LARGE-EDIT");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], largeCopies[0]);
    EXPECT_NE(vestora_test::ReadText(kept[0].string()).find(large), std::string::npos);
}

}  // namespace
