// The program itself asked to end by the desktop (log-out, shut-down) with
// unsaved work open, and started where there is no display.
#include <sys/file.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "Kalix/core/Kadataobject.h"
#include "methods/BudovyAHaly.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "Kalix/core/Kaconsistlist.h"
#include "platform/imaging/Imaging.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Streams.h"
#include "platform/win/InstanceLock.h"
#include "platform/win/Codepage.h"
#include "shell/Options.h"
#include "support/XDisplays.h"
#include "tests/bank/services/FakeDorvena.h"
#include "tests/bank/services/SignerPki.h"
#include "Kalix/core/Kaappstatut.h"
#include "ProgramOptions.h"
#include "test_startup_harness.h"

namespace {

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;
using vestora_test::ProgramWorld;

void WriteOptions(const ProgramWorld& world, bool autoSave)
{
    // No auto-save run comes during the test: what the recovery folder
    // holds afterwards was written on the termination request.
    vestora_test::WriteProgramOptions(world, autoSave, 30);
}

// Now, by the clock the file system stamps files with (coarser than the
// program's own): a file written after this has a time no earlier.
std::filesystem::file_time_type FileClockNow(const ProgramWorld& world)
{
    const std::string mark = world.root + "now.mark";
    vestora_test::WriteText(mark, "now");
    return std::filesystem::last_write_time(mark);
}

// The recovery copies of the folder (not the runs' lock files,
// ".XXXXXXXXXXXXXXXX.lock"), by name.
std::vector<std::filesystem::path> CopiesOf(const std::string& dir)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string()[0] != '.')
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ProgramTermination, ATerminationRequestKeepsTheWorkAndEnds)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    struct Case {
        const char* name;
        bool autoSave;
        bool twice;  // the desktop asks again soon after
    } cases[] = {
        {"auto-save on", true, false},
        {"auto-save off", false, false},
        {"auto-save off, asked twice", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramWorld world;
        WriteOptions(world, c.autoSave);
        // An unnamed estimate with its edit, which an earlier crash left in
        // the recovery folder: the program reopens it unsaved.
        const std::string recovery = world.temp + "/Recovery-" + std::to_string(geteuid());
        mkdir(recovery.c_str(), 0700);
        {
            TKaReview unnamed(GetReviewTypeVyhlaska640());
            unnamed.ReviewData.SetString("Číslo odhadu", "EDIT-BEFORE-TERM");
            unnamed.WriteToFileWH(TKaString(Utf8ToCp1250(recovery).c_str()) + "/Nepojmenovaný[0000002A].pos");
        }
        platform::StatusReceiver receiver;
        ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
        const pid_t pid = world.Start({});
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
        {
            // Up and in its message loop: it answers the hand-over of a
            // later start ("come to the front").
            ProgramWorld::RuntimeScope scope(world.runtime);
            platform::InstanceChannel later;
            platform::InstanceChannel::Role role;
            ASSERT_EQ(later.Acquire(world.Executable(), role), 0);
            ASSERT_EQ(role, platform::InstanceChannel::Role::Second);
            ASSERT_EQ(later.Send("", 60s), 0);
        }

        const auto asked = FileClockNow(world);
        kill(pid, SIGTERM);
        if (c.twice) {
            std::this_thread::sleep_for(50ms);
            kill(pid, SIGTERM);
        }
        // It ends by itself, within a few seconds, without a question that
        // nobody would answer.
        EXPECT_EQ(world.Wait(pid, 5s), 0);
        // The work is in the recovery folder, written on the request (the
        // copy the run started from is gone), for the next start.
        const std::vector<std::filesystem::path> files = CopiesOf(recovery);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                                     std::regex("Nepojmenovan\xC3\xBD\\[00000001\\]\\{[0-9A-F]{16}\\}\\.pos")))
            << files[0];
        EXPECT_GE(std::filesystem::last_write_time(files[0]), asked);
        EXPECT_NE(vestora_test::ReadText(files[0].string()).find("EDIT-BEFORE-TERM"), std::string::npos);
        // No question about saving was put to anybody (the log is UTF-8).
        for (const std::string& line : vestora_test::LogLines(world.boxes))
            EXPECT_EQ(line.find("ulo\xC5\xBEit"), std::string::npos) << line;
        // A termination is no crash: no report for the next start to offer.
        EXPECT_FALSE(vestora_test::Exists(world.program + "Vestora.elf"));
    }
}

// Waits until the message-box log has a line with the text.
bool BoxShown(const ProgramWorld& world, const std::string& text, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (vestora_test::ReadText(world.boxes).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST(ProgramTermination, ATerminationWhileABoxWaitsAnswersItAndEndsInOrder)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    ProgramWorld world;
    WriteOptions(world, false);
    const std::string options = world.DataFolder() + "Options.dat";
    const std::string beforeTheOpen = vestora_test::ReadText(options);
    ASSERT_EQ(beforeTheOpen.find("odhad.pos"), std::string::npos);
    // The boxes are on the screen and wait for an answer.
    world.extraEnv = {"VESTORA_MESSAGE_LOG_SHOW=1"};
    const std::string doc = world.root + "odhad.pos";
    {
        TKaReview review(GetReviewTypeVyhlaska640());
        review.WriteToFile(TKaString(Utf8ToCp1250(doc).c_str()));
        review.CloseStream();
    }
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    // The document handed over twice: the second time the program says it
    // is open already, in a box that waits.
    for (int i = 0; i < 2; ++i) {
        const pid_t second = world.Start({"\"" + doc + "\""});
        ASSERT_EQ(world.Wait(second, 30s), 0);
    }
    ASSERT_TRUE(BoxShown(world, "je ji\xC5\xBE otev\xC5\x99" "en", 60s)) << vestora_test::ReadText(world.boxes);
    // The open kept the document among the recent files on disk at once.
    // The file is put back as it was before the open: what the options hold
    // after the end is the end's own write.
    ASSERT_NE(vestora_test::ReadText(options).find("odhad.pos"), std::string::npos);
    vestora_test::WriteText(options, beforeTheOpen);

    kill(pid, SIGTERM);
    // The box is answered, the document window closes from the message
    // loop, and the shut-down runs: no crash, no end by the watchdog. The
    // end writes the options, the document among the recent files.
    EXPECT_EQ(world.Wait(pid, 15s), 0);
    EXPECT_NE(vestora_test::ReadText(options).find("odhad.pos"), std::string::npos);
}

// The driven program (the program itself, which takes a user's steps from
// inside) in the world's program folder, in place of the program.
void UseDrivenProgram(const ProgramWorld& world)
{
    std::filesystem::remove(world.Executable());
    std::filesystem::copy_file(::vestora_test::TestProgramsDir() + "/vestora_driven", world.Executable());
}

bool Noted(const std::string& notes, const std::string& line, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (vestora_test::ReadText(notes).find(line + "\n") != std::string::npos)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Whether a file under the folder holds the text.
bool AnyFileHolds(const std::string& folder, const std::string& text)
{
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && vestora_test::ReadText(it->path().string()).find(text) != std::string::npos)
            return true;
    return false;
}

TEST(ProgramTermination, ATerminationUnderAQuestionOrDuringASaveEndsInOrder)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    struct Case {
        const char* name;
        const char* step;
        bool heldByAnother;  // another program holds the file: opened read-only
        const char* box;     // the question the termination comes under
    } cases[] = {
        {"the save question of a closing estimate", "close", false, "chcete jej ulo\xC5\xBEit"},
        {"the read-only close question", "close", true, "pouze pro \xC4\x8Dten\xC3\xAD a obsahuje neulo\xC5\xBE" "en\xC3\xA9"},
        {"a save with F2", "save", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramWorld world;
        WriteOptions(world, false);
        UseDrivenProgram(world);
        const std::string doc = world.root + "odhad.pos";
        {
            TKaReview review(GetReviewTypeVyhlaska640());
            if (!c.box)  // a large estimate: its save takes a while
                review.ReviewData.SetString("Číslo dokladu", std::string(40 << 20, 'x').c_str());
            review.WriteToFile(TKaString(Utf8ToCp1250(doc).c_str()));
            review.CloseStream();
        }
        std::unique_ptr<TFileStream> held;
        if (c.heldByAnother)
            held = std::make_unique<TFileStream>(AnsiString(Utf8ToCp1250(doc).c_str()), TKaDocument::LockMode);
        const std::string notes = world.root + "notes.txt";
        world.extraEnv = {std::string("VESTORA_DRIVE=") + c.step, "VESTORA_DRIVE_FILE=" + doc,
                          "VESTORA_DRIVE_NOTES=" + notes};
        // The save comes with a second estimate open and edited.
        const std::string second = world.root + "druhy.pos";
        if (!c.box) {
            TKaReview review(GetReviewTypeVyhlaska640());
            review.WriteToFile(TKaString(Utf8ToCp1250(second).c_str()));
            review.CloseStream();
            world.extraEnv.push_back("VESTORA_DRIVE_FILE2=" + second);
        }
        platform::StatusReceiver receiver;
        ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
        const pid_t pid = world.Start({});
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
        if (c.box) {
            ASSERT_TRUE(BoxShown(world, c.box, 60s)) << vestora_test::ReadText(world.boxes);
            kill(pid, SIGTERM);
        }
        // (The driven save asks for the end itself as soon as it begins.)
        // No crash, and no end by the watchdog, which comes before the
        // options (with the recent files) are written.
        EXPECT_EQ(world.Wait(pid, 30s), 0) << vestora_test::ReadText(notes);
        EXPECT_NE(vestora_test::ReadText(world.DataFolder() + "Options.dat").find("odhad.pos"), std::string::npos);
        if (c.box) {
            // The question's window was still there when the question
            // returned to the code that asked it.
            EXPECT_NE(vestora_test::ReadText(notes).find("window alive after its box\n"), std::string::npos)
                << vestora_test::ReadText(notes);
            EXPECT_EQ(vestora_test::ReadText(notes).find("window freed"), std::string::npos);
            // The edit is kept for the next start.
            EXPECT_TRUE(AnyFileHolds(world.temp, "EDIT-DRIVEN"));
        } else {
            // The save ran to its end (messages were handled while it went
            // on, the termination request among them).
            EXPECT_NE(vestora_test::ReadText(notes).find("messages handled during the save\n"), std::string::npos)
                << vestora_test::ReadText(notes);
            EXPECT_NE(vestora_test::ReadText(doc).find("EDIT-DRIVEN"), std::string::npos);
            // The second estimate's edit is in its file or its copy.
            EXPECT_NE(vestora_test::ReadText(notes).find("second edited\n"), std::string::npos)
                << vestora_test::ReadText(notes);
            EXPECT_TRUE(vestora_test::ReadText(second).find("EDIT-SECOND") != std::string::npos ||
                        AnyFileHolds(world.temp, "EDIT-SECOND"));
        }
    }
}

// The desktop asks the program to end while "Rychlé vkládání obrázků" puts
// thirty large photographs into a bank estimate (auto-save on: the work is
// saved over the estimate's own file). The closing dialog changes the
// estimate once more after the work was kept, and that change is kept too;
// yet it is one termination and one save of the file: the backup keeps the
// version the estimate was opened with, the file every photograph.
TEST(ProgramTermination, ATerminationDuringTheQuickInsertKeepsTheOpenedVersionAsTheBackup)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    ProgramWorld world;
    WriteOptions(world, true);
    UseDrivenProgram(world);
    const std::string doc = world.root + "d1.pos";
    std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", doc);
    const std::string opened = vestora_test::ReadText(doc);
    // Thirty photographs of a camera's size, one picture under thirty names.
    const std::string pictures = world.root + "fotky/";
    std::filesystem::create_directories(pictures);
    imaging::TRaster photo(4000, 3000, 0xFF305070u);
    for (int x = 0; x < 4000; x += 9)
        photo.At(x, 1500) = 0xFFFFFF00u;
    const std::string jpeg = imaging::WriteJpeg(photo, 85);
    for (int i = 1; i <= 30; ++i)
        vestora_test::WriteText(pictures + (i < 10 ? "foto0" : "foto") + std::to_string(i) + ".jpg", jpeg);
    const std::string notes = world.root + "notes.txt";
    world.extraEnv = {"VESTORA_DRIVE=quick-insert", "VESTORA_DRIVE_FILE=" + doc, "VESTORA_DRIVE_NOTES=" + notes,
                      "VESTORA_DRIVE_DIR=" + pictures};
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    // It ends by itself, in order.
    EXPECT_EQ(world.Wait(pid, 60s), 0) << vestora_test::ReadText(notes);
    const std::string said = vestora_test::ReadText(notes);
    EXPECT_NE(said.find("30 pictures chosen\n"), std::string::npos) << said;
    EXPECT_NE(said.find("quick insert returned\n"), std::string::npos) << said;
    // The backup is the version the estimate was opened with.
    EXPECT_TRUE(vestora_test::ReadText(world.root + "d1.bak") == opened) << "the backup is not the opened version";
    // The file holds the new entry with every photograph.
    const std::string saved = vestora_test::ReadText(doc);
    EXPECT_NE(saved, opened);
    for (int i = 1; i <= 30; ++i) {
        const std::string name = (i < 10 ? "foto0" : "foto") + std::to_string(i) + ".jpg";
        EXPECT_NE(saved.find(name), std::string::npos) << name;
    }
    for (const std::string& line : vestora_test::LogLines(world.boxes))
        EXPECT_EQ(line.find("ulo\xC5\xBEit"), std::string::npos) << line;
}

TEST(ProgramTermination, AWindowThatWouldKeepItselfOpenDoesNotKeepTheProgram)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    RegisterBuildingMethodUnits();
    ProgramWorld world;
    WriteOptions(world, false);
    UseDrivenProgram(world);
    // An estimate with a building that has no storey yet: its window asks
    // "Chcete chybu hned napravit?" when it closes.
    const std::string doc = world.root + "odhad.pos";
    {
        const unsigned char decree = 10;
        TKaReview review(GetDecreeReviewType(decree));
        TKaMSection* section = nullptr;
        TKaMethodDesc* descriptor = nullptr;
        TKaMVariant* variant = nullptr;
        for (TKaMSection* s : review.GetReviewType()->Sections)
            for (TKaMethodDesc* d : s->Descriptors)
                for (TKaMVariant* v : d->Variants)
                    if (!variant && std::string(v->Id) == std::string("Budova ") + DecreeShortNumber(decree)) {
                        section = s;
                        descriptor = d;
                        variant = v;
                    }
        ASSERT_NE(variant, nullptr);
        TKaObject* object = review.GetAlternative(0)->AddObject(section);
        object->GetMethod(0)->SetDescriptor(descriptor);
        object->GetMethod(0)->SetVariant(variant);
        TKaConsistList list;
        object->IsConsistent(list);
        ASSERT_TRUE(list.IsError());
        review.WriteToFile(TKaString(Utf8ToCp1250(doc).c_str()));
        review.CloseStream();
    }
    const std::string notes = world.root + "notes.txt";
    world.extraEnv = {"VESTORA_DRIVE=object", "VESTORA_DRIVE_FILE=" + doc, "VESTORA_DRIVE_NOTES=" + notes};
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    ASSERT_TRUE(Noted(notes, "object window", 60s)) << vestora_test::ReadText(notes);
    kill(pid, SIGTERM);
    // Every window closes and the shut-down runs (the watchdog would end
    // the program before the options with the recent files are written).
    EXPECT_EQ(world.Wait(pid, 30s), 0);
    EXPECT_NE(vestora_test::ReadText(world.DataFolder() + "Options.dat").find("odhad.pos"), std::string::npos);
    // Nobody was asked to mend the error.
    EXPECT_EQ(vestora_test::ReadText(world.boxes).find("napravit"), std::string::npos)
        << vestora_test::ReadText(world.boxes);
}

// "Konec" with a submission whose state was never verified in the e-filing
// register: after the program's windows have closed the question about it
// stands on the screen, "Ano" opens the submissions window, and the program
// then ends in order with the register written.
TEST(ProgramEnd, KonecAsksAboutAnUnverifiedSubmissionAndAnoOpensTheWindow)
{
    ProgramWorld world;
    WriteOptions(world, false);
    UseDrivenProgram(world);
    const std::string notes = world.root + "notes.txt";
    world.extraEnv = {"VESTORA_DRIVE=konec", "VESTORA_DRIVE_NOTES=" + notes};
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    EXPECT_EQ(world.Wait(pid, 60s), 0) << vestora_test::ReadText(notes);
    const std::string noted = vestora_test::ReadText(notes);
    const std::size_t konec = noted.find("konec\nloop ends\n");
    ASSERT_NE(konec, std::string::npos) << noted;
    const std::size_t asked = noted.find(
        "answered Ano: Na Vuvivir Quorvia bylo odesl\xC3\xA1no pod\xC3\xA1n\xC3\xAD, jeho\xC5\xBE stav jste dosud "
        "neov\xC4\x9B\xC5\x99ili.  P\xC5\x99" "ejete si stav pod\xC3\xA1n\xC3\xAD ov\xC4\x9B\xC5\x99it nyn\xC3\xAD?\n",
        konec);
    ASSERT_NE(asked, std::string::npos) << noted;
    EXPECT_NE(noted.find("submissions window shown\n", asked), std::string::npos) << noted;
    // The register the shut-down wrote holds the submission.
    EXPECT_NE(vestora_test::ReadText(world.DataFolder() + "Podatelna.dat").find("015/02/2026"), std::string::npos);
}

// The program killed while a filing's signature is on its way to the
// e-filing service (the service has it and its answer trickles): the
// submission is in the register as unverified, and the next start asks
// about it.
TEST(ProgramEnd, AKillWhileTheSignatureIsOnItsWayLeavesTheSubmissionForTheNextStartsQuestion)
{
    ProgramWorld world;
    WriteOptions(world, false);
    UseDrivenProgram(world);
    loopback::TestPki pki(world.root);
    SignerPki signer(world.root, "heslo");
    fakedorvena::FakeDorvena service(pki, "http://www.dorvena.cz/soap/", signer.caFile);
    fakedorvena::Reply signed_;
    signed_.body = fakedorvena::Envelope("<Podani_Edit_PodepsanoResponse xmlns=\"http://www.dorvena.cz/soap/\">"
                                         "</Podani_Edit_PodepsanoResponse>");
    signed_.dripMs = 500;
    service.SetReply("Podani_Edit_Podepsano", signed_);
    const std::string notes = world.root + "notes.txt";
    world.extraEnv = {"VESTORA_DRIVE=sign", "VESTORA_DRIVE_NOTES=" + notes,
                      "VESTORA_DRIVE_PORT=" + std::to_string(service.Port()), "VESTORA_DRIVE_CA=" + pki.CaFile(),
                      "VESTORA_DRIVE_P12=" + signer.p12};
    {
        platform::StatusReceiver receiver;
        ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
        const pid_t pid = world.Start({});
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (service.Trickling() != "Podani_Edit_Podepsano" && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        std::string asked;
        for (const auto& x : service.Exchanges())
            asked += x.operation + " ";
        ASSERT_EQ(service.Trickling(), "Podani_Edit_Podepsano")
            << vestora_test::ReadText(notes) << asked << "\n" << vestora_test::ReadText(world.boxes);
        kill(pid, SIGKILL);
        EXPECT_EQ(world.Wait(pid, 10s), 128 + SIGKILL);
    }
    EXPECT_EQ(vestora_test::ReadText(notes).find("filing ended"), std::string::npos);
    const std::string registerFile = vestora_test::ReadText(world.DataFolder() + "Podatelna.dat");
    EXPECT_NE(registerFile.find("077/02/2026"), std::string::npos) << "the submission is not in the register";
    EXPECT_NE(registerFile.find("neov\xEC\xF8" "eno"), std::string::npos);

    // The next start, with no estimate named, asks about it ("Ano" opens
    // the submissions window, which waits; a termination ends the run).
    world.extraEnv = {};
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t next = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    EXPECT_TRUE(BoxShown(world, "bylo odesl\xC3\xA1no pod\xC3\xA1n\xC3\xAD, jeho\xC5\xBE stav jste dosud neov\xC4\x9B\xC5\x99ili",
                         60s))
        << vestora_test::ReadText(world.boxes);
    kill(next, SIGTERM);
    EXPECT_EQ(world.Wait(next, 30s), 0);
}

// A version-4 text store of one global entry "Alfa" whose text is "A".
std::string TextStoreFileBytes()
{
    std::string f("\x04\0\0\0\0", 5);
    f += "{\\rtf1 A}";
    const std::uint32_t offset = static_cast<std::uint32_t>(f.size());
    f[1] = static_cast<char>(offset);
    f += std::string("\x01\0\0\0", 4);
    f += "\x04" "Alfa" "\x02" "al";
    f += std::string("\0\0\x05\0\0\0\x09\0\0\0\x80\x51\x01\0\0", 15);
    return f;
}

TEST(ProgramTermination, TextTypedInTheStoreEditorIsKeptWhenTheProgramEnds)
{
    struct Case {
        const char* name;
        const char* step;
        bool termination;
    } cases[] = {
        {"a termination", "store", true},
        {"the main window's close box", "store-end", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramWorld world;
        WriteOptions(world, false);
        UseDrivenProgram(world);
        vestora_test::WriteText(world.DataFolder() + "Zasobnik.dat", TextStoreFileBytes());
        const std::string notes = world.root + "notes.txt";
        world.extraEnv = {std::string("VESTORA_DRIVE=") + c.step, "VESTORA_DRIVE_NOTES=" + notes};
        platform::StatusReceiver receiver;
        ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
        const pid_t pid = world.Start({});
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
        ASSERT_TRUE(Noted(notes, "typed", 60s)) << vestora_test::ReadText(notes);
        if (c.termination)
            kill(pid, SIGTERM);
        EXPECT_EQ(world.Wait(pid, 30s), 0);
        const std::string store = vestora_test::ReadText(world.DataFolder() + "Zasobnik.dat");
        EXPECT_NE(store.find("NAPSANO-PRED-KONCEM A"), std::string::npos) << store;
    }
}

// The copies of the folder that hold the text.
int CopiesWith(const std::string& dir, const std::string& text)
{
    int n = 0;
    for (const std::filesystem::path& p : CopiesOf(dir))
        n += vestora_test::ReadText(p.string()).find(text) != std::string::npos;
    return n;
}

// Two runs of one user (two program folders) share the recovery folder. Both
// have an unsaved estimate and are ended by the desktop, as at log-out:
// every estimate is kept, and the next start offers each copy once.
TEST(ProgramTermination, TwoRunsOfOneUserKeepEachOthersWork)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    const struct {
        const char* name;
        bool together;  // else the run of the first folder ends first
    } cases[] = {
        {"ended together", true},
        {"one after the other", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramWorld world;
        WriteOptions(world, false);
        const std::string first = world.program;
        const std::string second = world.root + "program2/";
        mkdir(second.c_str(), 0700);
        for (const char* f : {"Vestora", "Lexikon.db", "Evyb_own.dat"})
            ASSERT_EQ(link((first + f).c_str(), (second + f).c_str()), 0) << f;
        const std::string recovery = world.temp + "/Recovery-" + std::to_string(geteuid());
        mkdir(recovery.c_str(), 0700);
        auto writeCopy = [&](const std::string& name, const char* number) {
            TKaReview unnamed(GetReviewTypeVyhlaska640());
            unnamed.ReviewData.SetString("Číslo odhadu", number);
            unnamed.WriteToFileWH(TKaString(Utf8ToCp1250(recovery + "/" + name).c_str()));
        };
        platform::StatusReceiver receiver;
        ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);

        // The second folder's program reopens what an earlier version left.
        writeCopy("Nepojmenovan\xC3\xBD[0000002B].pos", "EDIT-B");
        world.program = second;
        const pid_t b = world.Start({});
        world.program = first;
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
        // The first folder's program reopens what a killed run left.
        writeCopy("Nepojmenovan\xC3\xBD[0000002A]{1111111111111111}.pos", "EDIT-A");
        const pid_t a = world.Start({});
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);

        if (c.together) {
            kill(a, SIGTERM);
            kill(b, SIGTERM);
            EXPECT_EQ(world.Wait(a, 30s), 0);
            EXPECT_EQ(world.Wait(b, 30s), 0);
        } else {
            EXPECT_EQ(world.Stop(a), 0);
            EXPECT_EQ(world.Stop(b), 0);
        }
        EXPECT_EQ(CopiesOf(recovery).size(), 2u);
        EXPECT_EQ(CopiesWith(recovery, "EDIT-A"), 1);
        EXPECT_EQ(CopiesWith(recovery, "EDIT-B"), 1);

        // The next start offers both, once each: ended in turn, it has
        // written each again, and the copies it came from are gone.
        const auto asked = FileClockNow(world);
        const pid_t next = world.Start({});
        ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
        EXPECT_EQ(world.Stop(next), 0);
        const std::vector<std::filesystem::path> copies = CopiesOf(recovery);
        EXPECT_EQ(copies.size(), 2u);
        EXPECT_EQ(CopiesWith(recovery, "EDIT-A"), 1);
        EXPECT_EQ(CopiesWith(recovery, "EDIT-B"), 1);
        for (const std::filesystem::path& p : copies)
            EXPECT_GE(std::filesystem::last_write_time(p), asked) << p;
        for (const std::string& line : vestora_test::LogLines(world.boxes))
            EXPECT_EQ(line.find("ulo\xC5\xBEit"), std::string::npos) << line;
    }
}

// A run of the user that is still alive (its lock held) keeps its copies
// when another run ends normally.
TEST(ProgramTermination, ANormalEndLeavesTheCopiesOfARunAlive)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    ProgramWorld world;
    WriteOptions(world, false);
    const std::string recovery = world.temp + "/Recovery-" + std::to_string(geteuid());
    mkdir(recovery.c_str(), 0700);
    platform::HeldLock live;
    ASSERT_EQ(live.Create(recovery + "/.2222222222222222.lock"), 0);
    {
        TKaReview unnamed(GetReviewTypeVyhlaska640());
        unnamed.ReviewData.SetString("Číslo odhadu", "EDIT-OF-A-RUN-ALIVE");
        unnamed.WriteToFileWH(
            TKaString(Utf8ToCp1250(recovery + "/Nepojmenovan\xC3\xBD[00000001]{2222222222222222}.pos").c_str()));
    }
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    EXPECT_EQ(world.Stop(pid), 0);
    // Nothing was reopened, so nothing unsaved: an ordinary end.
    EXPECT_TRUE(vestora_test::UnexpectedBoxes(world.boxes).empty());
    // The live run's copy stays as it is, under its name, and nobody else
    // has one of that estimate.
    EXPECT_NE(vestora_test::ReadText(recovery + "/Nepojmenovan\xC3\xBD[00000001]{2222222222222222}.pos")
                  .find("EDIT-OF-A-RUN-ALIVE"),
              std::string::npos);
    EXPECT_EQ(CopiesWith(recovery, "EDIT-OF-A-RUN-ALIVE"), 1);
    EXPECT_TRUE(vestora_test::Exists(recovery + "/.2222222222222222.lock"));
}

// Starts the program with the environment given, its error output into a
// file.
pid_t StartWithEnvironment(const ProgramWorld& world, std::vector<std::string> env, const std::string& errors)
{
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = world.Executable();
    char* argv[] = {exe.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        int out = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0)
            dup2(out, 2);
        execve(exe.c_str(), argv, envp.data());
        _exit(127);
    }
    return pid;
}

TEST(ProgramDisplay, WithoutADisplayTheProgramSaysSoAndEndsHoldingNothing)
{
    ProgramWorld world;
    const std::string errors = world.root + "stderr.txt";
    std::vector<std::string> env = {"HOME=" + world.root,          "PATH=/usr/bin:/bin",
                                    "XDG_DATA_HOME=" + world.data,  "XDG_CONFIG_HOME=" + world.config,
                                    "XDG_RUNTIME_DIR=" + world.runtime, "TMPDIR=" + world.temp};
    const pid_t pid = StartWithEnvironment(world, env, errors);
    ASSERT_GT(pid, 0);
    const int status = world.Wait(pid, 10s);
    EXPECT_NE(status, -1) << "still running";
    EXPECT_NE(status, 0);
    EXPECT_LT(status, 128) << "ended by a signal";
    const std::string said = vestora_test::ReadText(errors);
    EXPECT_NE(said.find("DISPLAY"), std::string::npos) << said;
    EXPECT_NE(said.find("grafick\xC3\xA9 prost\xC5\x99" "ed\xC3\xAD"), std::string::npos) << said;
    // Nothing is held: the next start is the first instance.
    ProgramWorld::RuntimeScope scope(world.runtime);
    platform::InstanceChannel next;
    platform::InstanceChannel::Role role;
    ASSERT_EQ(next.Acquire(world.Executable(), role), 0);
    EXPECT_EQ(role, platform::InstanceChannel::Role::First);
    // Nor was anything written for a run that never began.
    EXPECT_FALSE(vestora_test::Exists(world.DataFolder()));
}

TEST(ProgramDisplay, ADisplayThatDoesNotAnswerIsSaidSoAndNothingCrashes)
{
    // A display number nothing answers on, held while the test runs (no
    // server, of this test command or any other, can start there).
    const vestora_test::HeldDisplay none(0, true);
    ASSERT_GE(none.Number(), 0);
    struct Case {
        const char* name;
        std::vector<std::string> display;
    } cases[] = {
        // An X server that is not there (a start before the server, a stale
        // forwarded display).
        {"no X server", {"DISPLAY=" + none.Name()}},
        {"no X server over the network", {"DISPLAY=127.0.0.1" + none.Name()}},
        {"a Wayland display that is not there", {"WAYLAND_DISPLAY=wayland-87"}},
        {"a Wayland session without its display", {"WAYLAND_DISPLAY=wayland-87", "XDG_SESSION_TYPE=wayland"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramWorld world;
        const std::string errors = world.root + "stderr.txt";
        std::vector<std::string> env = {"HOME=" + world.root,          "PATH=/usr/bin:/bin",
                                        "XDG_DATA_HOME=" + world.data,  "XDG_CONFIG_HOME=" + world.config,
                                        "XDG_RUNTIME_DIR=" + world.runtime, "TMPDIR=" + world.temp};
        env.insert(env.end(), c.display.begin(), c.display.end());
        const pid_t pid = StartWithEnvironment(world, env, errors);
        ASSERT_GT(pid, 0);
        // Status 2, as without any display: no abort, no crash report.
        EXPECT_EQ(world.Wait(pid, 20s), 2);
        const std::string said = vestora_test::ReadText(errors);
        EXPECT_NE(said.find("grafick\xC3\xA9 prost\xC5\x99" "ed\xC3\xAD"), std::string::npos) << said;
        EXPECT_NE(said.find(c.display[0]), std::string::npos) << said;
        EXPECT_FALSE(vestora_test::Exists(world.DataFolder()));
    }
}

}  // namespace
