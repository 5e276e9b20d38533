// The end of a session that comes while the mail form sends and the mail
// server holds the message's text unanswered: the program itself, driven
// from inside, in a child process.
#include <filesystem>

#include "Kalix/core/Kadataobject.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/net/LoopbackServers.h"
#include "platform/vcl/Streams.h"
#include "platform/win/Codepage.h"
#include "shell/Options.h"
#include "ProgramOptions.h"
#include "test_startup_harness.h"

namespace {

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;
using vestora_test::ProgramWorld;

// Options of the world: auto-save off (the document keeps a recovery copy).
void MailEndWriteOptions(const ProgramWorld& world)
{
    vestora_test::WriteProgramOptions(world, false, 30);
}

bool MailEndNoted(const std::string& notes, const std::string& line, std::chrono::seconds timeout)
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

}  // namespace

// The send is stopped as "Zrušit e-mail" would stop it, its connection
// closed under the wait for the server's reply: the program ends within the
// promised seconds (not at its twenty-second watchdog), and what it could not
// show says that the message was not sent.
TEST(ProgramTerminationDuringAMailSend, TheSendEndsAtOnceAndTheMessageIsSaidNotSent)
{
    SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    RegisterReviewTypes();
    ProgramWorld world;
    MailEndWriteOptions(world);
    std::filesystem::remove(world.Executable());
    std::filesystem::copy_file(std::string(::vestora_test::TestProgramsDir()) + "/vestora_driven", world.Executable());
    const std::string doc = world.root + "odhad.pos";
    {
        TKaReview review(GetReviewTypeVyhlaska640());
        review.ReviewData.SetString("Číslo odhadu", "SAVED-BEFORE");
        review.WriteToFile(TKaString(Utf8ToCp1250(doc).c_str()));
        review.CloseStream();
    }
    loopback::HoldingSmtpServer smtp;
    const std::string notes = world.root + "notes.txt";
    world.extraEnv = {"VESTORA_DRIVE=mail", "VESTORA_DRIVE_FILE=" + doc, "VESTORA_DRIVE_NOTES=" + notes,
                      "VESTORA_DRIVE_PORT=" + std::to_string(smtp.Port())};
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    const pid_t pid = world.Start({});
    ASSERT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    ASSERT_TRUE(MailEndNoted(notes, "mail sends", 60s)) << vestora_test::ReadText(notes);
    // The server has the whole text and holds it unanswered.
    const auto textDeadline = std::chrono::steady_clock::now() + 60s;
    while (!smtp.TextReceived() && std::chrono::steady_clock::now() < textDeadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(smtp.TextReceived()) << vestora_test::ReadText(notes) << vestora_test::ReadText(world.boxes);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(vestora_test::ReadText(notes).find("mail send ended"), std::string::npos);

    kill(pid, SIGTERM);
    // In order, well before the watchdog (20 s) would end it.
    EXPECT_EQ(world.Wait(pid, 5s), 0) << vestora_test::ReadText(notes);
    EXPECT_TRUE(MailEndNoted(notes, "mail send ended", 0s)) << vestora_test::ReadText(notes);
    // The box nobody could answer (it went to the error output and the
    // message log): the message did not leave.
    const std::string boxes = vestora_test::ReadText(world.boxes);
    EXPECT_NE(boxes.find("E-mail nebyl odesl\xC3\xA1n, proto\xC5\xBE" "e byl program ukon\xC4\x8D" "en."),
              std::string::npos)
        << boxes;
}
