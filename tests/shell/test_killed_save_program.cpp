// The program itself killed while it saves an estimate (a crash, kill -9, the
// machine going down), stopped right after either rename of the file's
// writer, and the next open of the estimate: the save the valuer asked for
// is in the file, the version before it is the backup, and nothing of the
// save is left beside them.
#include <algorithm>
#include <filesystem>

#include "Kalix/core/Kadataobject.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Streams.h"
#include "platform/win/Codepage.h"
#include "ProgramOptions.h"
#include "test_startup_harness.h"

namespace {

using std::chrono_literals::operator""s;
using vestora_test::ProgramWorld;

// The files of the folder, by name.
std::vector<std::string> KilledSaveFiles(const std::string& dir)
{
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file())
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// An estimate's file with the text in its number.
void KilledSaveWriteVersion(const std::string& path, const char* number)
{
    TKaReview review(GetReviewTypeVyhlaska640());
    review.ReviewData.SetString("Číslo odhadu", number);
    TMemoryStream ms;
    review.Write(&ms);
    vestora_test::WriteText(path, std::string(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size())));
}

bool KilledSaveNoted(const std::string& notes, const std::string& line, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (vestora_test::ReadText(notes).find(line + "\n") != std::string::npos)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The world runs the driven program in place of the program.
void KilledSaveUseDrivenProgram(const ProgramWorld& world)
{
    vestora_test::WriteProgramOptions(world, false, 30);
    std::filesystem::remove(world.Executable());
    std::filesystem::copy_file(std::string(::vestora_test::TestProgramsDir()) + "/vestora_driven", world.Executable());
}

// The estimate "posudky/dum.pos" of the world's root (saved "SAVED-BEFORE",
// its backup "BACKUP-BEFORE"), edited and saved by the program, which is
// killed after the step of the file's writer; the estimate's path.
std::string KilledSaveLeaveASave(ProgramWorld& world, platform::StatusReceiver& receiver, int step)
{
    const std::string folder = world.root + "posudky/";
    std::filesystem::create_directories(folder);
    const std::string doc = folder + "dum.pos";
    KilledSaveWriteVersion(folder + "dum.bak", "BACKUP-BEFORE");
    KilledSaveWriteVersion(doc, "SAVED-BEFORE");
    const std::string notes = world.root + "notes.txt";
    world.extraEnv = {"VESTORA_DRIVE=save-killed", "VESTORA_DRIVE_FILE=" + doc, "VESTORA_DRIVE_NOTES=" + notes,
                      "VESTORA_DRIVE_SAVE_STEP=" + std::to_string(step)};
    const pid_t saving = world.Start({});
    EXPECT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    EXPECT_EQ(world.Wait(saving, 60s), 128 + SIGKILL) << vestora_test::ReadText(notes);
    EXPECT_TRUE(KilledSaveNoted(notes, "save begins", 0s)) << vestora_test::ReadText(notes);
    // (What the save left: the new version whole beside the file.)
    EXPECT_GT(KilledSaveFiles(folder).size(), 2u);
    return doc;
}

}  // namespace

TEST(ProgramKilledSave, TheNextOpenFinishesASaveKilledBetweenOrAfterItsRenames)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    const struct {
        const char* name;
        int step;
    } cases[] = {
        {"killed once the old file became the backup", 4},
        {"killed once the new file took its place", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramWorld world;
        KilledSaveUseDrivenProgram(world);
        platform::StatusReceiver receiver;
        ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
        const std::string doc = KilledSaveLeaveASave(world, receiver, c.step);
        ASSERT_FALSE(::testing::Test::HasFailure());
        const std::string folder = world.root + "posudky/";

        // The next start opens the estimate: it shows the version saved.
        const std::string notes2 = world.root + "notes2.txt";
        world.extraEnv = {"VESTORA_DRIVE=captions", "VESTORA_DRIVE_FILE=" + doc, "VESTORA_DRIVE_NOTES=" + notes2};
        const pid_t next = world.Start({});
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
        ASSERT_TRUE(KilledSaveNoted(notes2, "captions noted", 60s)) << vestora_test::ReadText(notes2);
        EXPECT_TRUE(KilledSaveNoted(notes2, "number: EDIT-DRIVEN", 0s)) << vestora_test::ReadText(notes2);
        EXPECT_EQ(world.Stop(next), 0);
        // The file holds the save, the backup the version before it; the
        // save's files beside them are gone, as after a save that ran
        // through.
        EXPECT_NE(vestora_test::ReadText(doc).find("EDIT-DRIVEN"), std::string::npos);
        const std::string backup = vestora_test::ReadText(folder + "dum.bak");
        EXPECT_NE(backup.find("SAVED-BEFORE"), std::string::npos);
        EXPECT_EQ(backup.find("EDIT-DRIVEN"), std::string::npos);
        EXPECT_EQ(KilledSaveFiles(folder), (std::vector<std::string>{"dum.bak", "dum.pos"}));
        EXPECT_TRUE(vestora_test::UnexpectedBoxes(world.boxes).empty())
            << vestora_test::ReadText(world.boxes);
    }
}

// Two programs (of two program folders) started at once on an estimate whose
// save was killed between its renames: the open of each takes the file's
// lock before it finishes the save, so only one finishes it. The file holds
// the version saved and the backup the one before it, each program shows
// the version saved, nothing of the save is left, and neither program's
// options failed ("Soubor již existuje.").
TEST(ProgramKilledSave, TwoProgramsOpeningALeftSaveAtOnceFinishItOnce)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    ProgramWorld world, other;
    KilledSaveUseDrivenProgram(world);
    KilledSaveUseDrivenProgram(other);
    platform::StatusReceiver receiver, otherReceiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    ASSERT_EQ(otherReceiver.Bind(other.StatusPath()), 0);
    const std::string doc = KilledSaveLeaveASave(world, receiver, 4);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::string folder = world.root + "posudky/";

    const std::string notesA = world.root + "notesA.txt", notesB = other.root + "notesB.txt";
    world.extraEnv = {"VESTORA_DRIVE=captions", "VESTORA_DRIVE_FILE=" + doc, "VESTORA_DRIVE_NOTES=" + notesA};
    other.extraEnv = {"VESTORA_DRIVE=captions", "VESTORA_DRIVE_FILE=" + doc, "VESTORA_DRIVE_NOTES=" + notesB};
    const pid_t a = world.Start({});
    const pid_t b = other.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    ASSERT_EQ(vestora_test::ReceiveStatus(otherReceiver, 9, 60s).size(), 9u);
    ASSERT_TRUE(KilledSaveNoted(notesA, "captions noted", 60s)) << vestora_test::ReadText(notesA);
    ASSERT_TRUE(KilledSaveNoted(notesB, "captions noted", 60s)) << vestora_test::ReadText(notesB);
    EXPECT_TRUE(KilledSaveNoted(notesA, "number: EDIT-DRIVEN", 0s)) << vestora_test::ReadText(notesA);
    EXPECT_TRUE(KilledSaveNoted(notesB, "number: EDIT-DRIVEN", 0s)) << vestora_test::ReadText(notesB);
    EXPECT_EQ(world.Stop(a), 0);
    EXPECT_EQ(other.Stop(b), 0);
    EXPECT_NE(vestora_test::ReadText(doc).find("EDIT-DRIVEN"), std::string::npos);
    const std::string backup = vestora_test::ReadText(folder + "dum.bak");
    EXPECT_NE(backup.find("SAVED-BEFORE"), std::string::npos);
    EXPECT_EQ(backup.find("EDIT-DRIVEN"), std::string::npos);
    EXPECT_EQ(KilledSaveFiles(folder), (std::vector<std::string>{"dum.bak", "dum.pos"}));
    for (ProgramWorld* w : {&world, &other})
        EXPECT_EQ(vestora_test::ReadText(w->boxes).find("již existuje"), std::string::npos)
            << vestora_test::ReadText(w->boxes);
}
