// The program itself, one estimate open in two program folders of one user
// (writable in the first, only for reading in the second, which another run
// holds): the run with the read-only window keeps its edit in a recovery
// copy as auto-save goes; the first run is killed, the second asked to end
// by the desktop. The next start takes both copies over, its two windows
// say which is which, and its auto-save and its own end keep a copy for
// each window, each with its edit.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>

#include "Kalix/core/Kadataobject.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Streams.h"
#include "platform/win/Codepage.h"
#include "ProgramOptions.h"
#include "test_startup_harness.h"

namespace {

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;
using vestora_test::ProgramWorld;

// A world whose program folder holds the driven program (the program itself,
// which takes a user's steps from inside), auto-save every 1,2 s into
// recovery copies only, and the temporary folder `temp` (one user's).
void TwoWindowsPrepare(ProgramWorld& world, const std::string& temp)
{
    vestora_test::WriteProgramOptions(world, false, 0.02);
    std::filesystem::remove(world.Executable());
    std::filesystem::copy_file(std::string(::vestora_test::TestProgramsDir()) + "/vestora_driven", world.Executable());
    world.temp = temp;
}

bool TwoWindowsNoted(const std::string& notes, const std::string& line, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (vestora_test::ReadText(notes).find(line + "\n") != std::string::npos)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

// The recovery copies of the folder (not the runs' lock files, nor the
// file a copy is written to before it is renamed into place, which a run
// killed while it wrote leaves and the next start removes), by name.
std::vector<std::string> TwoWindowsCopies(const std::string& dir)
{
    static const std::regex beingWritten(R"(.*\.tmp[0-9]+\.[0-9]+)");
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string()[0] != '.' && e.is_regular_file(ec) &&
            !std::regex_match(e.path().filename().string(), beingWritten))
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The copies that hold the text and whose names carry the run's process
// number (empty: any run).
int TwoWindowsCopiesWith(const std::string& dir, const std::string& text, pid_t run = 0)
{
    char mark[16] = "";
    if (run)
        std::snprintf(mark, sizeof mark, "{%08X", static_cast<unsigned>(run));
    int n = 0;
    for (const std::string& name : TwoWindowsCopies(dir))
        if (name.find(mark) != std::string::npos &&
            vestora_test::ReadText(dir + "/" + name).find(text) != std::string::npos)
            ++n;
    return n;
}

bool TwoWindowsWaitFor(const std::function<bool()>& done, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// The captions the driven program noted, sorted.
std::vector<std::string> TwoWindowsCaptions(const std::string& notes)
{
    std::vector<std::string> out;
    for (const std::string& line : vestora_test::LogLines(notes))
        if (line.rfind("caption: ", 0) == 0)
            out.push_back(line.substr(9));
    std::sort(out.begin(), out.end());
    return out;
}

// Whether the captions are the estimate's two recovered windows: both name
// the file and the time of their copy, one says it was open only for
// reading.
void ExpectTwoWindowsTold(const std::vector<std::string>& captions, const std::string& doc)
{
    ASSERT_EQ(captions.size(), 2u);
    const std::string time = "[0-9]{1,2}\\.[0-9]{1,2}\\.[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2}";
    int readOnly = 0;
    for (const std::string& c : captions) {
        const std::string head = "Posudek - " + doc + " - kopie z ";
        ASSERT_EQ(c.compare(0, head.size(), head), 0) << c;
        const std::string rest = c.substr(head.size());
        const bool plain = std::regex_match(rest, std::regex(time + " \\(obnoven\xC3\xBD\\)"));
        const bool marked = std::regex_match(
            rest, std::regex(time + ", otev\xC5\x99" "en jen pro \xC4\x8Dten\xC3\xAD \\(obnoven\xC3\xBD\\)"));
        EXPECT_TRUE(plain || marked) << c;
        readOnly += marked;
    }
    EXPECT_EQ(readOnly, 1);
}

}  // namespace

TEST(ProgramRecovery, TwoWindowsOfOneFileKeepACopyEach)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    // Three program folders of one user: one temporary folder.
    ProgramWorld first, second, next;
    const std::string temp = first.temp;
    for (ProgramWorld* w : {&first, &second, &next})
        TwoWindowsPrepare(*w, temp);
    const std::string recovery = temp + "/Recovery-" + std::to_string(geteuid());
    const std::string doc = first.root + "a.pos";
    {
        TKaReview review(GetReviewTypeVyhlaska640());
        review.ReviewData.SetString("Číslo odhadu", "SAVED-BEFORE");
        TMemoryStream ms;
        review.Write(&ms);
        vestora_test::WriteText(doc, std::string(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size())));
    }

    // The first run opens the estimate for writing and edits it; auto-save
    // keeps the edit in its copy.
    const std::string notes1 = first.root + "notes.txt";
    first.extraEnv = {"VESTORA_DRIVE=edit", "VESTORA_DRIVE_TEXT=LV-1111", "VESTORA_DRIVE_NOTES=" + notes1};
    const pid_t run1 = first.Start({doc});
    ASSERT_TRUE(TwoWindowsNoted(notes1, "edited", 60s)) << vestora_test::ReadText(notes1);
    ASSERT_TRUE(TwoWindowsWaitFor([&] { return TwoWindowsCopiesWith(recovery, "LV-1111", run1) == 1; }, 30s));

    // The second opens it only for reading (the first holds it) and edits
    // it: its copy comes with auto-save too.
    const std::string notes2 = second.root + "notes.txt";
    second.extraEnv = {"VESTORA_DRIVE=edit", "VESTORA_DRIVE_TEXT=LV-3333", "VESTORA_DRIVE_NOTES=" + notes2};
    const pid_t run2 = second.Start({doc});
    ASSERT_TRUE(TwoWindowsNoted(notes2, "edited", 60s)) << vestora_test::ReadText(notes2);
    EXPECT_NE(vestora_test::ReadText(second.boxes).find("bude otev\xC5\x99" "en pro \xC4\x8Dten\xC3\xAD"),
              std::string::npos);
    EXPECT_TRUE(TwoWindowsWaitFor([&] { return TwoWindowsCopiesWith(recovery, "LV-3333", run2) == 1; }, 30s))
        << "no periodic copy of the read-only window";

    // The first is killed, the second asked to end.
    first.Kill(run1);
    EXPECT_EQ(second.Stop(run2, 15s), 0);
    ASSERT_EQ(TwoWindowsCopiesWith(recovery, "LV-1111", run1), 1);
    ASSERT_EQ(TwoWindowsCopiesWith(recovery, "LV-3333", run2), 1);
    EXPECT_EQ(vestora_test::ReadText(doc).find("LV-"), std::string::npos);

    // The next start takes both over: two windows, told apart.
    const std::string notes3 = next.root + "notes3.txt";
    next.extraEnv = {"VESTORA_DRIVE=captions", "VESTORA_DRIVE_NOTES=" + notes3};
    const pid_t run3 = next.Start({});
    ASSERT_TRUE(TwoWindowsNoted(notes3, "captions noted", 60s)) << vestora_test::ReadText(notes3);
    ExpectTwoWindowsTold(TwoWindowsCaptions(notes3), doc);
    // Its auto-save: a copy for each window; the two copies taken over go
    // once both are written.
    const bool ticked = TwoWindowsWaitFor(
        [&] {
            return TwoWindowsCopiesWith(recovery, "LV-1111", run1) + TwoWindowsCopiesWith(recovery, "LV-3333", run2) ==
                   0;
        },
        30s);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(TwoWindowsCopiesWith(recovery, "LV-1111", run3), 1);
    EXPECT_EQ(TwoWindowsCopiesWith(recovery, "LV-3333", run3), 1);
    EXPECT_EQ(TwoWindowsCopies(recovery).size(), 2u);

    // Asked to end, it keeps both again, for the start after.
    EXPECT_EQ(next.Stop(run3, 15s), 0);
    EXPECT_EQ(TwoWindowsCopiesWith(recovery, "LV-1111", run3), 1);
    EXPECT_EQ(TwoWindowsCopiesWith(recovery, "LV-3333", run3), 1);
    const std::string notes4 = next.root + "notes4.txt";
    next.extraEnv = {"VESTORA_DRIVE=captions", "VESTORA_DRIVE_NOTES=" + notes4};
    const pid_t run4 = next.Start({});
    ASSERT_TRUE(TwoWindowsNoted(notes4, "captions noted", 60s)) << vestora_test::ReadText(notes4);
    ExpectTwoWindowsTold(TwoWindowsCaptions(notes4), doc);
    EXPECT_EQ(vestora_test::ReadText(doc).find("LV-"), std::string::npos);
    next.Kill(run4);
}

namespace {

// The lines the driven program noted that begin with the text, the text
// taken off.
std::vector<std::string> OlderBaseNotedLines(const std::string& notes, const std::string& head)
{
    std::vector<std::string> out;
    for (const std::string& line : vestora_test::LogLines(notes))
        if (line.rfind(head, 0) == 0)
            out.push_back(line.substr(head.size()));
    return out;
}

}  // namespace

// An estimate open only for reading (another program holds it) is edited
// while the other program saves the file: the run is ended (by the desktop,
// or killed outright). At the next start and at the one after, the window
// that comes back from the copy says that it is a copy of its time, made
// open only for reading, and "Uložit" asks before it writes the copy over
// the newer file ("Ne" keeps the file).
TEST(ProgramRecovery, ACopyOfAnOlderVersionKeepsItsMarksAndTheQuestionAcrossRestarts)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"ended by the desktop", SIGTERM}, {"killed outright", SIGKILL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramWorld world;
        TwoWindowsPrepare(world, world.temp);
        const std::string recovery = world.temp + "/Recovery-" + std::to_string(geteuid());
        const std::string doc = world.root + "a.pos";
        auto writeVersion = [&](const char* number) {
            TKaReview review(GetReviewTypeVyhlaska640());
            review.ReviewData.SetString("Číslo odhadu", number);
            TMemoryStream ms;
            review.Write(&ms);
            vestora_test::WriteText(
                doc, std::string(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size())));
        };
        writeVersion("SAVED-BEFORE");

        // The run that opens it only for reading and edits it.
        const std::string notes1 = world.root + "notes1.txt";
        world.extraEnv = {"VESTORA_DRIVE=edit", "VESTORA_DRIVE_TEXT=EDIT-READ-ONLY", "VESTORA_DRIVE_NOTES=" + notes1};
        pid_t run = 0;
        {
            TFileStream held(AnsiString(Utf8ToCp1250(doc).c_str()), TKaDocument::LockMode);
            run = world.Start({doc});
            ASSERT_TRUE(TwoWindowsNoted(notes1, "edited", 60s)) << vestora_test::ReadText(notes1);
            ASSERT_NE(vestora_test::ReadText(world.boxes).find("bude otev\xC5\x99" "en pro \xC4\x8Dten\xC3\xAD"),
                      std::string::npos);
            // The other program saves its own edit meanwhile.
            std::this_thread::sleep_for(50ms);
            writeVersion("SAVED-ELSEWHERE");
        }
        const auto savedElsewhere = std::filesystem::last_write_time(doc);
        if (c.signal == SIGKILL) {
            // Killed once auto-save has kept the edit after the file's save.
            // A file listed may be gone when it is read (a copy's temporary
            // file, renamed into the copy as it is written).
            ASSERT_TRUE(TwoWindowsWaitFor(
                [&] {
                    for (const std::string& name : TwoWindowsCopies(recovery)) {
                        std::error_code gone;
                        const auto written = std::filesystem::last_write_time(recovery + "/" + name, gone);
                        if (!gone && written > savedElsewhere &&
                            vestora_test::ReadText(recovery + "/" + name).find("EDIT-READ-ONLY") != std::string::npos)
                            return true;
                    }
                    return false;
                },
                30s));
            world.Kill(run);
        } else {
            EXPECT_EQ(world.Stop(run, 15s), 0);
        }
        ASSERT_EQ(TwoWindowsCopiesWith(recovery, "EDIT-READ-ONLY"), 1);

        // Two starts in a row: each time the one window says what it is,
        // "Uložit" asks, "Ne" keeps the file, and the desktop ends the run.
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            const std::string notes = world.root + "notes-next" + std::to_string(start) + ".txt";
            world.extraEnv = {"VESTORA_DRIVE=save-ne", "VESTORA_DRIVE_NOTES=" + notes};
            const pid_t next = world.Start({});
            ASSERT_TRUE(TwoWindowsNoted(notes, "save ended", 60s)) << vestora_test::ReadText(notes);
            const std::vector<std::string> captions = OlderBaseNotedLines(notes, "caption: ");
            ASSERT_EQ(captions.size(), 1u) << vestora_test::ReadText(notes);
            EXPECT_TRUE(std::regex_match(
                captions[0], std::regex("Posudek - " + doc +
                                        " - kopie z [0-9]{1,2}\\.[0-9]{1,2}\\.[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2}, "
                                        "otev\xC5\x99" "en jen pro \xC4\x8Dten\xC3\xAD \\(obnoven\xC3\xBD\\)")))
                << captions[0];
            // The dialog offered the file itself; the question came, "Ne"
            // wrote nothing (and the dialog, shown again, was cancelled).
            EXPECT_EQ(OlderBaseNotedLines(notes, "save dialog: ").size(), 2u) << vestora_test::ReadText(notes);
            EXPECT_EQ(OlderBaseNotedLines(notes, "answered Ne: "),
                      std::vector<std::string>{"Obnoven\xC3\xA1 kopie dokumentu vych\xC3\xA1z\xC3\xAD ze star\xC5\xA1\xC3\xAD "
                                               "verze souboru " + doc + ", ne\xC5\xBE jakou soubor nyn\xC3\xAD obsahuje. "
                                               "Chcete soubor opravdu p\xC5\x99" "epsat?"})
                << vestora_test::ReadText(notes);
            const std::string file = vestora_test::ReadText(doc);
            EXPECT_NE(file.find("SAVED-ELSEWHERE"), std::string::npos);
            EXPECT_EQ(file.find("EDIT-READ-ONLY"), std::string::npos);
            EXPECT_EQ(world.Stop(next, 15s), 0);
            EXPECT_EQ(TwoWindowsCopiesWith(recovery, "EDIT-READ-ONLY"), 1);
        }
    }
}
