// The program itself after a crash: work that auto-save kept in recovery
// files comes back at the next start.
#include <algorithm>
#include <filesystem>
#include <regex>

#include "Kalix/core/Kadataobject.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Streams.h"
#include "platform/win/Codepage.h"
#include "shell/Options.h"
#include "support/TestPaths.h"
#include "ProgramOptions.h"
#include "test_startup_harness.h"

namespace {

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;
using vestora_test::ProgramWorld;

// The recovery files of the folder whose last change is not older than
// `since`, by name.
std::vector<std::string> FreshFiles(const std::string& dir, std::filesystem::file_time_type since)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && e.last_write_time(ec) >= since)
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool HasBoth(const std::vector<std::string>& names)
{
    bool named = false, unnamed = false;
    for (const std::string& n : names) {
        named = named || std::regex_match(n, std::regex("posudek\\[[0-9A-F]{8}-[0-9A-F]{8}(-B[0-9A-F]{1,16})?\\]\\{[0-9A-F]{16}\\}\\.pos"));
        unnamed = unnamed || std::regex_match(n, std::regex("Nepojmenovan\xC3\xBD\\[[0-9A-F]{8}\\]\\{[0-9A-F]{16}\\}\\.pos"));
    }
    return named && unnamed;
}

std::vector<std::string> WaitForBoth(const std::string& dir, std::filesystem::file_time_type since)
{
    std::vector<std::string> got;
    for (int i = 0; i < 600 && !HasBoth(got); ++i) {
        std::this_thread::sleep_for(50ms);
        got = FreshFiles(dir, since);
    }
    return got;
}

}  // namespace

TEST(ProgramRecovery, AfterAKillTheNextStartReopensTheWork)
{
    ProgramWorld world;
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    // Options: "Auto save" off, auto-save every 1.2 s.
    vestora_test::WriteProgramOptions(world, false, 0.02);
    // A named review on disk, and an unnamed estimate that an earlier crash
    // left in the recovery folder.
    const std::string doc = world.root + "posudek.pos";
    {
        TKaReview review(GetReviewTypeVyhlaska640());
        TMemoryStream ms;
        review.Write(&ms);
        vestora_test::WriteText(doc, std::string(static_cast<const char*>(ms.Memory()),
                                                 static_cast<size_t>(ms.Size())));
    }
    const std::string recovery = world.temp + "/Recovery-" + std::to_string(geteuid());
    mkdir(recovery.c_str(), 0700);
    {
        TKaReview unnamed(GetReviewTypeVyhlaska640());
        unnamed.WriteToFileWH(TKaString(Utf8ToCp1250(recovery + "/Nepojmenovaný[00000001].pos").c_str()));
    }

    // The program itself takes the user's steps: it opens the review as a
    // later start hands it over, and edits it.
    std::filesystem::remove(world.Executable());
    std::filesystem::copy_file(std::string(::vestora_test::TestProgramsDir()) + "/vestora_driven", world.Executable());
    world.extraEnv = {"VESTORA_DRIVE=edit", "VESTORA_DRIVE_FILE=" + doc};

    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const auto firstStart = std::filesystem::file_time_type::clock::now();
    pid_t first = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    // Auto-save keeps both.
    std::vector<std::string> kept = WaitForBoth(recovery, firstStart);
    ASSERT_TRUE(HasBoth(kept)) << kept.size();

    // The program is killed; the next start brings both back: its own
    // auto-save writes their recovery files anew.
    world.Kill(first);
    world.extraEnv = {};
    std::this_thread::sleep_for(50ms);
    const auto restart = std::filesystem::file_time_type::clock::now();
    pid_t next = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    std::vector<std::string> back = WaitForBoth(recovery, restart);
    EXPECT_TRUE(HasBoth(back)) << back.size();
    // (Ending it normally would ask about the unsaved estimates.)
    world.Kill(next);
}
