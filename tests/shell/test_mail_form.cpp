// The mail form, the mail entry points and the mail commands of the main
// window, against an SMTP server on 127.0.0.1 and a fake "xdg-email".
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMultiLineEdit.h"
#include "Kalix/controls/KaStringEdit.h"
#include "ShellFixture.h"
#include "model/ReviewTypes.h"
#include "platform/net/LoopbackServers.h"
#include "platform/net/NetClient.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListView.h"
#include "shell/CrashReport.h"
#include "shell/FMailForm.h"
#include "shell/ShellToolButton.h"
#include "platform/vcl/MenuBar.h"
#include "support/ScopedHook.h"
#include "support/SilentServer.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// Sends mail to a loopback server or to a shell script in the mail program's place, then checks
// what arrived, which boxes came up and what state the form ended in. MailTest puts the sender and
// server into the shell's memory options; a test then fills a TFMail and calls SendEmailClick, or
// chooses a menu command whose modal form is handled by the ModalRunner hook or by a timer. The
// recorder both keeps the message boxes and answers them from its Answers, so these are queued
// before the step that asks. InstallMailCommands goes before any menu choice.
std::string ReadMailFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MailTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // The base comes first, as the certificates below are made in its folder.
        ShellFixture::SetUp();
        pki = std::make_unique<loopback::TestPki>(folder->Native(""));
        // Without this the client would have no reason to accept the loopback server's
        // certificate, and the TLS test could not deliver.
        net::SetTrustedCaFile(pki->CaFile());
        ShellMemoryOptions().SetString("Komunikace", "Odesilatel jmeno", "Jan Novák");
        ShellMemoryOptions().SetString("Komunikace", "Odesilatel email", "jan@example.cz");
        // Boxes are recorded instead of shown, so none can hold up a test waiting for a click.
        boxesHook = vestora_test::ScopedHook(SetMessageBoxUI, &recorded);
    }
    void TearDown() override
    {
        // Runners installed by the tests capture locals by reference, and those are gone once the
        // test body has ended.
        modalRunner.Restore();
        net::SetTrustedCaFile("");
        // Empty means that FakeMailProgram never ran and PATH was left alone.
        if (!savedPath.empty())
            setenv("PATH", savedPath.c_str(), 1);
        pki.reset();
        ShellFixture::TearDown();
    }
    // Points the form at a server on this machine. The user name and password are stored even when
    // auth is false, so the flag alone decides between the two set-ups.
    void UseServer(unsigned port, bool auth = false)
    {
        ShellMemoryOptions().SetBool("Komunikace", "SMTP pouzit manual", true);
        ShellMemoryOptions().SetString("Komunikace", "SMTP server", "127.0.0.1");
        ShellMemoryOptions().SetDword("Komunikace", "SMTP port", port);
        ShellMemoryOptions().SetBool("Komunikace", "SMTP pouzit auth", auth);
        ShellMemoryOptions().SetString("Komunikace", "SMTP uzivatelske jmeno", "znalec");
        ShellMemoryOptions().SetString("Komunikace", "SMTP heslo", "Heslo-123");
    }
    std::string WriteFile(const char* name, std::size_t size)
    {
        std::string p = folder->Native(name);
        // The temporary stream closes at the end of the statement, so the file has its full size
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << std::string(size, 'a');
        return p;
    }
    // A fake mail program first on PATH, recording its arguments.
    std::string FakeMailProgram(int exitCode)
    {
        std::string dir = folder->Native("bin");
        std::filesystem::create_directories(dir);
        std::string script = dir + "/xdg-email";
        // Each argument goes on a line of its own, and an empty one leaves an empty line:
        // "--subject", "S", "--body", "" gives "--subject\nS\n--body\n\n". The script then ends
        // with the exit code the test asked for.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << dir
                              << "/args.txt\"\nexit " << exitCode << "\n";
        // The search along PATH needs an executable file; without the permission the script could
        // not be run.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // Only the first call saves PATH. A second one, as in
        // SendMailMapiReportsAFailingOrMissingProgram, would otherwise save the value that already
        // has the fake folder in front.
        if (savedPath.empty())
            savedPath = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
        setenv("PATH", (dir + ":" + savedPath).c_str(), 1);
        // The file appears only once the script has run.
        return dir + "/args.txt";
    }
    // The menu opened and the item chosen, as a user does; false when the
    // menu does not offer it.
    bool Choose(TMenuItem* menu, TMenuItem* item)
    {
        // The menu is opened before the item's state is read, so the item is judged as the user
        // would see it at that moment.
        main->MenuBar1->OpenMenu(menu);
        if (!item->Visible || !item->Enabled)
            return false;
        item->Click();
        // Runs the messages the click has queued before the caller looks at the outcome.
        VclTest::ProcessMessages();
        return true;
    }

    // Chooses "Odeslání logu e-mailem" and ends the program once the
    // composer is up; tells on stderr whether the composer closed and how
    // many questions came, and ends the process.
    [[noreturn]] void EndTheProgramWhileComposing()
    {
        InstallMailCommands(main);
        // Questions answered No, as a user keeping the mail would.
        recorded.Answers = {IDNO, IDNO, IDNO};
        TTimer timer(nullptr);
        timer.SetInterval(20);
        // Polls every 20 ms, because the click below does not return while the composer is open;
        // the end of the program has to be asked for from inside its modal loop.
        timer.OnTimer = [&timer](TObject*) {
            if (!WMail)
                return;
            timer.SetEnabled(false);
            Application->Terminate();
        };
        timer.SetEnabled(true);
        main->Odeslnloguemailem1->Click();
        // Reached once the command has returned. The parent process matches this line, so its
        // wording and the expected text of the death test belong together.
        std::fprintf(stderr, "closed=%d questions=%d\n", WMail == nullptr ? 1 : 0,
                     static_cast<int>(recorded.Boxes.size()));
        std::fflush(stderr);
        // Leaves at once, without destructors or exit handlers. The code is 0 whatever happened,
        // so the verdict lies in the printed line.
        std::_Exit(0);
    }

    std::unique_ptr<loopback::TestPki> pki;
    // Declared before boxesHook, which holds its address, so that it is destroyed after the hook.
    TRecordingMessageBoxUI recorded;
    vestora_test::ScopedHook boxesHook;
    std::string savedPath;
    vestora_test::ScopedHook modalRunner;
};

}  // namespace

TEST(MailAddress, ShapeCheck)
{
    struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"a@b.cd", true},     {"ab@c.d", false},     {"a@b.c", false},     {"@bc.de", false},
        {"abcdef", false},    {"a@.bcd", false},     {"a@bcd.", false},    {"a@bc.d", false},
        {"jan.novak@firma.cz", true}, {"a@b.c.de", true}, {"", false},     {"a@bcdef", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFMail::IsValidMailAddress(c.text), c.valid) << c.text;
}

// Units step at 1024 with a decimal comma: 1023 stays in bytes, 1536 / 1024 gives "1,5 kB", and
// 1024 * 1024 = 1048576 gives "1,00 MB" with two places. A negative size becomes "?".
TEST(MailAddress, SizeTexts)
{
    EXPECT_STREQ(TFMail::AttachmentSizeText(0).c_str(), "0 B");
    EXPECT_STREQ(TFMail::AttachmentSizeText(1023).c_str(), "1023 B");
    EXPECT_STREQ(TFMail::AttachmentSizeText(1024).c_str(), "1,0 kB");
    EXPECT_STREQ(TFMail::AttachmentSizeText(1536).c_str(), "1,5 kB");
    EXPECT_STREQ(TFMail::AttachmentSizeText(1048576).c_str(), "1,00 MB");
    EXPECT_STREQ(TFMail::AttachmentSizeText(-1).c_str(), "?");
}

TEST_F(MailTest, FillingListsAttachmentsOnceWithTheirSizes)
{
    // The two sizes lie on either side of the step to kB, so the rows must read "1023 B" and "1,0
    // kB".
    std::string small = WriteFile("male.txt", 1023);
    std::string big = WriteFile("velke.pos", 1024);
    auto* f = new TFMail(Application);
    // The list ends in a separator, which must not add a third, empty row.
    f->FillMailForm("urad@example.cz", "", "Předmět", TKaString((small + ";" + big + ";").c_str()), "Text");
    // The sender line is put together from the name and address that SetUp stored in the options.
    EXPECT_STREQ(f->KaStringEdit1->Text().c_str(), "Jan Novák <jan@example.cz>");
    ASSERT_EQ(f->KaListView1->Items()->Count(), 2);
    EXPECT_STREQ(f->KaListView1->Items()->Item(0)->Caption.c_str(), "male.txt");
    EXPECT_STREQ(f->KaListView1->Items()->Item(0)->SubItems()->Strings(0).c_str(), "1023 B");
    EXPECT_STREQ(f->KaListView1->Items()->Item(1)->SubItems()->Strings(0).c_str(), "1,0 kB");
    // A path already listed is not added again: the call returns 1 and the count stays at 2.
    EXPECT_EQ(f->AddAttachment(TKaString(small.c_str())), 1);
    EXPECT_EQ(f->KaListView1->Items()->Count(), 2);
    // Several paths: missing files are skipped; one path is listed as given.
    f->AddAttachmentList(TKaString((folder->Native("nic.txt") + ";" + folder->Native("nic2.txt")).c_str()));
    EXPECT_EQ(f->KaListView1->Items()->Count(), 2);
    // A single path takes the other way: this file does not exist either, yet it gets a row.
    f->AddAttachmentList(TKaString(folder->Native("nic.txt").c_str()));
    EXPECT_EQ(f->KaListView1->Items()->Count(), 3);
    // Selecting a row enables "Odebrat", which removes it.
    EXPECT_FALSE(f->DelButton->Enabled());
    f->KaListView1->SetSelected(f->KaListView1->Items()->Item(2));
    // The handler is called directly, so the button's state does not depend on the list sending
    // its own selection event.
    f->KaListView1SelectItem(f, f->KaListView1->Items()->Item(2), true);
    EXPECT_TRUE(f->DelButton->Enabled());
    f->DelButton->Click();
    EXPECT_EQ(f->KaListView1->Items()->Count(), 2);
    f->SetBounds(0, 0, 560, 520);
    f->Show();
    Screenshot(f, "mail_form");
    delete f;
}

TEST_F(MailTest, InvalidRecipientsAreRefusedAndNothingIsSent)
{
    // Without certificates the server speaks plain SMTP. It really listens, so an empty mail list
    // at the end shows that nothing was delivered.
    loopback::SmtpServer smtp(nullptr);
    UseServer(smtp.Port());
    auto* f = new TFMail(Application);
    f->FillMailForm("ab@c.d", "", "x", "", "y");
    f->SendEmailClick(f);
    ASSERT_EQ(recorded.Boxes.size(), 1u);
    EXPECT_STREQ(recorded.Boxes[0].Text.c_str(), "Adresa příjemce není platnou adresou elektronické pošty");
    EXPECT_STREQ(recorded.Boxes[0].Caption.c_str(), "Chyba");
    // The recipient is put right so that the second attempt gets past the first check and reaches
    // the one for the copy.
    f->KaStringEdit2->SetText("urad@example.cz");
    f->KaStringEdit3->SetText("@kopie.cz");
    f->SendEmailClick(f);
    ASSERT_EQ(recorded.Boxes.size(), 2u);
    EXPECT_STREQ(recorded.Boxes[1].Text.c_str(), "Adresa příjemce kopie není platnou adresou elektronické pošty");
    // A refused address leaves the form in its composing state, where the user can correct it and
    // send again.
    EXPECT_EQ(f->State(), TFMail::ssComposing);
    EXPECT_TRUE(smtp.Mails().empty());
    delete f;
}

TEST_F(MailTest, SendingDeliversSubjectBodyAndAttachmentsToTheServer)
{
    // Given the certificates, the server offers TLS, which the form requires before it hands over
    // the password.
    loopback::SmtpServer smtp(pki.get());
    UseServer(smtp.Port(), true);
    std::string att = WriteFile("posudek.pos", 3000);
    auto* f = new TFMail(Application);
    f->FillMailForm("urad@example.cz", "kopie@example.cz", "Posudek", TKaString(att.c_str()), "Dobrý den");
    f->Show();
    // The call comes back only when the transfer has ended, so the state and the server's mails
    // can be checked right after it.
    f->SendEmailClick(f);
    EXPECT_TRUE(recorded.Boxes.empty()) << (recorded.Boxes.empty() ? "" : recorded.Boxes[0].Text.c_str());
    EXPECT_EQ(f->State(), TFMail::ssSent);
    EXPECT_STREQ(f->Status->Caption().c_str(), "E-mail byl úspěšně odeslán");
    EXPECT_FALSE(f->SendButton->Enabled());
    EXPECT_STREQ(f->CancelButton->Caption().c_str(), "Zavřít");
    Screenshot(f, "mail_form_sent");
    auto mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].overTls);
    EXPECT_EQ(mails[0].from, "<jan@example.cz>");
    // The recipient and the copy each get an envelope entry, though only one message is stored.
    ASSERT_EQ(mails[0].rcpt.size(), 2u);
    EXPECT_NE(mails[0].data.find("Subject: Posudek"), std::string::npos);
    // The body travels as quoted-printable UTF-8: "ý" is the two bytes C3 BD, written "=C3=BD".
    EXPECT_NE(mails[0].data.find("Dobr=C3=BD den"), std::string::npos);
    EXPECT_NE(mails[0].data.find("filename=\"posudek.pos\""), std::string::npos);
    // After a successful send the form closes without a question.
    bool canClose = false;
    // The flag went in as false, so the true below must come from the handler.
    f->FormCloseQuery(f, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(recorded.Boxes.empty());
    delete f;
}

TEST_F(MailTest, AuthenticationOverAPlainConnectionIsRefused)
{
    loopback::SmtpServer smtp(nullptr);
    UseServer(smtp.Port(), true);
    auto* f = new TFMail(Application);
    f->FillMailForm("urad@example.cz", "", "Posudek", "", "text");
    f->SendEmailClick(f);
    // The failed send leaves the state at ssSending, and the close question further down depends
    // on that.
    EXPECT_EQ(f->State(), TFMail::ssSending);
    ASSERT_EQ(recorded.Boxes.size(), 1u);
    // The server offers no encryption: said so, in the user's words.
    EXPECT_EQ(std::string(recorded.Boxes[0].Text.c_str()),
              "Odeslání e-mailu se nezdařilo.\nPoštovní server 127.0.0.1:" + std::to_string(smtp.Port()) +
                  " nenabízí šifrované spojení, a proto mu heslo nebylo odesláno.");
    EXPECT_STREQ(recorded.Boxes[0].Caption.c_str(), "Chyba");
    EXPECT_TRUE(SaveMessageBoxImage(recorded.Boxes[0].Text, recorded.Boxes[0].Caption, recorded.Boxes[0].Flags,
                                    AnsiString((vestora_test::ScreensDir() + "/mail_no_encryption_box.png").c_str())));
    // The password must not turn up in the text shown to the user, nor, by the next check, have
    // been offered to the server.
    EXPECT_EQ(std::string(recorded.Boxes[0].Text.c_str()).find("Heslo-123"), std::string::npos);
    EXPECT_EQ(smtp.PlainAuthAttempts(), 0);
    EXPECT_TRUE(smtp.Mails().empty());
    // Closing while the state is "sending" asks: "Ne" keeps the form,
    // "Ano" closes it (no transfer runs any more).
    recorded.Answers = {IDNO, IDYES};
    // Starts as true, so that the false after "Ne" is the handler's doing; the second call then
    // has to turn it back.
    bool canClose = true;
    f->FormCloseQuery(f, canClose);
    EXPECT_FALSE(canClose);
    f->FormCloseQuery(f, canClose);
    EXPECT_TRUE(canClose);
    delete f;
}

// The question a close of the form asks while the message goes to a mail
// server that never answers (Escape, the close box): "Ano" stops the send
// as "Zrušit e-mail" does, and the form closes without another question.
// (Should the send go on, "Zrušit e-mail" is pressed after a while, so that
// the test ends.)
TEST_F(MailTest, AnoToTheCloseQuestionStopsASendThatWaits)
{
    vestora_test::SilentServer silent;
    ASSERT_NE(silent.Port(), 0u);
    UseServer(silent.Port());
    auto* f = new TFMail(Application);
    f->FillMailForm("urad@example.cz", "", "Posudek", "", "text");
    f->Show();
    // Only the first answer should be used. The second is there so that an unwanted further
    // question is counted in Boxes and still gets an answer.
    recorded.Answers = {IDYES, IDNO};
    int ticks = 0;
    bool asked = false, refused = false, pressedCancel = false;
    TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        // At 50 ms a tick, the close is tried after about half a second and the fallback comes at
        // tick 200, about ten seconds in. The state is checked so that neither acts on a send that
        // is already over.
        if (ticks == 10 && f->State() == TFMail::ssSending) {
            asked = true;
            bool canClose = true;
            f->FormCloseQuery(f, canClose);
            // Even after "Ano" this one query refuses to close: the transfer is still on the stack
            // below the timer, and the form may go only when it has unwound.
            refused = !canClose;
        } else if (ticks == 200 && f->State() == TFMail::ssSending) {
            pressedCancel = true;
            f->CancelButton->Click();
        }
    };
    // Started before the send, which does not return until it is over but keeps handling messages,
    // so the ticks arrive meanwhile.
    timer.SetEnabled(true);
    f->SendEmailClick(f);
    timer.SetEnabled(false);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(refused) << "closed while the transfer ran";
    ASSERT_EQ(recorded.Boxes.size(), 1u) << recorded.Boxes.back().Text.c_str();
    EXPECT_STREQ(recorded.Boxes[0].Text.c_str(), "Zrušit odesílání e-mailu?");
    EXPECT_FALSE(pressedCancel) << "\"Ano\" left the send going";
    EXPECT_EQ(f->State(), TFMail::ssCancelled);
    // The cancelled send sets the modal result itself, which is what closes the form without a
    // second question.
    EXPECT_EQ(f->ModalResult(), mrCancel);
    delete f;
}

TEST_F(MailTest, ClosingAComposedMessageAsks)
{
    // Nothing has been filled in, and the question still comes: the composing state is enough.
    auto* f = new TFMail(Application);
    recorded.Answers = {IDNO};
    bool canClose = true;
    f->FormCloseQuery(f, canClose);
    EXPECT_FALSE(canClose);
    ASSERT_EQ(recorded.Boxes.size(), 1u);
    EXPECT_STREQ(recorded.Boxes[0].Text.c_str(), "Zrušit psaní e-mailové zprávy?");
    EXPECT_STREQ(recorded.Boxes[0].Caption.c_str(), "Dotaz");
    delete f;
}

TEST_F(MailTest, MailCommandWithTheInternalMailReleasesAndRetakesTheLock)
{
    loopback::SmtpServer smtp(nullptr);
    UseServer(smtp.Port());
    ShellMemoryOptions().SetBool("Komunikace", "Pouzit interni e-mail", true);
    auto* r = new TKaReview(GetReviewTypeVyhlaska640());
    // Saving gives the review a file and with it the LockStream asserted below, which the command
    // has to let go while the form is open.
    r->WriteToFile(folder->Path() + "dum.pos");
    KalixBasedApplication->InsertDocWnd(nullptr, r);
    ASSERT_TRUE(r->LockStream);
    // Starts as the opposite of what is expected, so the test also fails if the runner is never
    // called.
    bool lockedWhileOpen = true;
    modalRunner = vestora_test::ScopedHook(TFMail::ModalRunner, [&](TFMail* f) {
        lockedWhileOpen = r->LockStream != nullptr;
        EXPECT_EQ(WMail, f);
        EXPECT_STREQ(f->KaStringEdit2->Text().c_str(), kSupportMailAddress);
        EXPECT_STREQ(f->KaStringEdit4->Text().c_str(), "Program Vestora");
        // Sent first, then closed: after a successful send the cancel button closes without
        // asking, which the empty box list at the end confirms.
        f->SendEmailClick(f);
        f->CancelButton->Click();
        return static_cast<int>(f->ModalResult());
    });
    InstallMailCommands(main);
    ASSERT_TRUE(Choose(main->Nstroje1, main->Elektronickpota1));
    EXPECT_FALSE(lockedWhileOpen);
    // The lock is taken again once the form has closed, so the open document does not stay
    // unlocked.
    EXPECT_TRUE(r->LockStream);
    EXPECT_EQ(WMail, nullptr);
    auto mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].data.find("filename=\"dum.pos\""), std::string::npos);
    EXPECT_TRUE(recorded.Boxes.empty());
}

TEST_F(MailTest, MailCommandWithoutTheInternalMailStartsTheMailProgram)
{
    ShellMemoryOptions().SetBool("Komunikace", "Pouzit interni e-mail", false);
    auto* r = new TKaReview(GetReviewTypeVyhlaska640());
    // Blanks, a semicolon and a letter outside ASCII show that the path reaches the program as one
    // argument and is not split by a shell.
    r->WriteToFile(folder->Path() + "dům; rm -rf.pos");
    KalixBasedApplication->InsertDocWnd(nullptr, r);
    std::string args = FakeMailProgram(0);
    InstallMailCommands(main);
    ASSERT_TRUE(Choose(main->Nstroje1, main->Elektronickpota1));
    EXPECT_TRUE(recorded.Boxes.empty());
    // Unlike with the built-in form, the document is still locked after the command.
    EXPECT_TRUE(r->LockStream);
    // One line for each argument: the empty line after "--body" is the empty body, and the address
    // comes last without an option.
    std::string expected = std::string("--subject\nProgram Vestora\n--body\n\n--attach\n") +
                           folder->Native("dům; rm -rf.pos") + "\n" + kSupportMailAddress + "\n";
    EXPECT_EQ(ReadMailFile(args), expected);
    // The tool bar's "Poslat e-mail" does the same.
    std::filesystem::remove(args);
    ASSERT_TRUE(main->BMail->Visible() && main->BMail->Enabled());
    VclTest::Click(main->BMail, 5, 5);
    VclTest::ProcessMessages();
    // The argument file was deleted before this click, so the same content can only come from a
    // second run of the program.
    EXPECT_EQ(ReadMailFile(args), expected);
}

TEST_F(MailTest, SendMailMapiReportsAFailingOrMissingProgram)
{
    FakeMailProgram(3);
    // The script's exit code 3 is not passed on; a failing program and, further down, a missing
    // one both give 2.
    EXPECT_EQ(SendMailMapi("a@b.cd", "c@d.ef", "S", "", "B"), 2);
    FakeMailProgram(0);
    EXPECT_EQ(SendMailMapi("a@b.cd", "c@d.ef", "S", "", "B"), 0);
    // A folder that was never made, so no mail program is found. TearDown can still restore PATH,
    // as the first FakeMailProgram call saved it.
    setenv("PATH", folder->Native("nowhere").c_str(), 1);
    EXPECT_EQ(SendMailMapi("a@b.cd", "", "S", "", "B"), 2);
    // The command tells the user.
    ShellMemoryOptions().SetBool("Komunikace", "Pouzit interni e-mail", false);
    // PATH still leads nowhere, so the command fails and has to report it in a box.
    MailCommand();
    ASSERT_EQ(recorded.Boxes.size(), 1u);
    EXPECT_STREQ(recorded.Boxes[0].Text.c_str(),
                 "Odeslání e-mailu se nezdařilo. Došlo k chybě při spouštění standardního poštovního klienta.");
}

TEST_F(MailTest, CrashHookAtSendingEmailOpensTheFormAndSuppressesItsOwnSending)
{
    SetCrashReportFileForTests(folder->Path() + "Vestora.elf");
    std::ofstream(folder->Native("Vestora.elf")) << "report";
    InstallCrashReporter();
    ShellMemoryOptions().SetBool("Komunikace", "Pouzit interni e-mail", true);
    int opened = 0;
    modalRunner = vestora_test::ScopedHook(TFMail::ModalRunner, [&](TFMail* f) {
        ++opened;
        EXPECT_STREQ(f->KaStringEdit2->Text().c_str(), kCrashReportAddress);
        EXPECT_STREQ(f->KaStringEdit4->Text().c_str(), "Chyba programu Vestora QZ");
        EXPECT_STREQ(f->KaRichText1->Text().c_str(), "Zpráva programu Vestora QZ 1.5.54\r\n");
        EXPECT_EQ(f->Attachments().size(), 1u);
        return static_cast<int>(mrCancel);
    });
    // The hook may change this flag: true lets the reporter carry on with the action, false stops
    // it.
    bool execute = true;
    DMEureka->EurekaLog1ExceptionActionNotify(atSavingLogFile, execute);
    EXPECT_TRUE(execute);
    EXPECT_EQ(opened, 0);
    DMEureka->EurekaLog1ExceptionActionNotify(atSendingEmail, execute);
    // The form took over the sending, so the reporter must not send as well, even though the form
    // was cancelled.
    EXPECT_FALSE(execute);
    EXPECT_EQ(opened, 1);
    // With the internal mail off the reporter keeps its own way.
    ShellMemoryOptions().SetBool("Komunikace", "Pouzit interni e-mail", false);
    // Set again, as the call before left it false.
    execute = true;
    DMEureka->EurekaLog1ExceptionActionNotify(atSendingEmail, execute);
    EXPECT_TRUE(execute);
    EXPECT_EQ(opened, 1);
    // The file name is program-wide, so it is cleared for the tests that follow.
    SetCrashReportFileForTests("");
}

TEST_F(MailTest, AddButtonAttachesTheChosenFile)
{
    std::string p = WriteFile("foto.jpg", 10);
    auto* f = new TFMail(Application);
    // The answer has to be waiting before the click, which opens the file dialog and needs its
    // result at once.
    AnswerFileDialog(TKaString(p.c_str()));
    f->AddButton->Click();
    ASSERT_EQ(f->KaListView1->Items()->Count(), 1);
    EXPECT_STREQ(f->KaListView1->Items()->Item(0)->Caption.c_str(), "foto.jpg");
    EXPECT_STREQ(f->KaListView1->Items()->Item(0)->SubItems()->Strings(0).c_str(), "10 B");
    delete f;
}

TEST_F(MailTest, LogMailAttachesTheExistingLogFiles)
{
    std::string log = WriteFile("Vestora.log", 5);
    ShellMemoryOptions().SetString("Program", "LOG file", TKaString(log.c_str()));
    // This file is never created, so only the first log may end up among the attachments.
    ShellMemoryOptions().SetString("Program", "ZLOG file", folder->File("Zadny.log"));
    std::vector<TKaString> attached;
    modalRunner = vestora_test::ScopedHook(TFMail::ModalRunner, [&](TFMail* f) {
        // Copied while the form is there; after the command has returned, its list can no longer
        // be asked.
        attached = f->Attachments();
        return static_cast<int>(mrCancel);
    });
    InstallMailCommands(main);
    ASSERT_TRUE(Choose(main->Nstroje1, main->Odeslnloguemailem1));
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_STREQ(attached[0].c_str(), log.c_str());
    EXPECT_TRUE(recorded.Boxes.empty());
}

TEST_F(MailTest, AReportFromAnEarlierRunIsOfferedOnceThroughTheMailProgram)
{
    SetCrashReportFileForTests(folder->Path() + "Vestora.elf");
    std::ofstream(folder->Native("Vestora.elf")) << "Vestora crash report\n";
    InstallCrashReporter();
    ShellMemoryOptions().SetBool("Komunikace", "Pouzit interni e-mail", false);
    std::string args = FakeMailProgram(0);
    recorded.Answers = {IDYES};
    OfferCrashReport();
    ASSERT_EQ(recorded.Boxes.size(), 1u);
    std::string a = ReadMailFile(args);
    // What is mailed is a zip made from the report, not the report itself.
    EXPECT_NE(a.find("--attach\n" + folder->Native("Vestora.elf.zip") + "\n"), std::string::npos) << a;
    EXPECT_NE(a.find(kCrashReportAddress), std::string::npos);
    // The report is renamed to ".old" once it has been offered, which is why the second
    // OfferCrashReport finds nothing and asks nothing.
    EXPECT_FALSE(std::filesystem::exists(folder->Native("Vestora.elf")));
    EXPECT_TRUE(std::filesystem::exists(folder->Native("Vestora.elf.old")));
    OfferCrashReport();  // nothing left to offer
    EXPECT_EQ(recorded.Boxes.size(), 1u);
    SetCrashReportFileForTests("");
}

// "Odeslání logu e-mailem" as the user chooses it: the composer comes up
// visible and in front, and "Zrušit e-mail" closes it after its one
// question; the command then returns.
TEST_F(MailTest, TheLogMailFormOpensInFrontAndClosesOnItsQuestion)
{
    std::string log = WriteFile("Vestora.log", 5);
    ShellMemoryOptions().SetString("Program", "LOG file", TKaString(log.c_str()));
    InstallMailCommands(main);
    bool visible = false, inFront = false;
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.OnTimer = [&](TObject*) {
        // The count rises only while the form exists, as the left side is tested first. The third
        // such tick acts, which gives the form time to be shown.
        if (!WMail || ++ticks < 3)
            return;
        timer.SetEnabled(false);
        TFMail* f = WMail;
        // HandleAllocated is asked first, because reading Handle can itself create the window and
        // would hide that it was never shown.
        visible = f->HandleAllocated() && IsWindowVisible(f->Handle());
        inFront = Screen->ActiveForm() == f;
        if (!visible) {
            // Ends the modal loop all the same, so that the test fails
            // rather than waits for ever.
            f->SetModalResult(mrCancel);
            return;
        }
        Screenshot(f, "mail_form_log");
        // Queued before the click, whose question is answered while the click is still being
        // handled.
        recorded.Answers = {IDYES};
        VclTest::Click(f->CancelButton, 10, 10);
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(Choose(main->Nstroje1, main->Odeslnloguemailem1));
    // Covers the case that the form never came up and the handler did not stop the timer itself.
    timer.SetEnabled(false);
    EXPECT_TRUE(visible) << "the mail form never showed";
    EXPECT_TRUE(inFront);
    EXPECT_EQ(WMail, nullptr);
    ASSERT_EQ(recorded.Boxes.size(), 1u);
    EXPECT_STREQ(recorded.Boxes[0].Text.c_str(), "Zrušit psaní e-mailové zprávy?");
    EXPECT_STREQ(recorded.Boxes[0].Caption.c_str(), "Dotaz");
}

// The program ended (by the desktop, or its main window closed) while the
// composer is open: the composer closes without asking, as no answer can
// come any more, and the program goes on to its end. Run in a process of
// its own, as the program's end cannot be taken back.
TEST_F(MailTest, EndingTheProgramClosesTheComposerWithoutAQuestion)
{
    // The threadsafe style starts the test program anew for the child, instead of going on in a
    // bare fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The command must have come back with the composer gone and with none of the three prepared
    // answers used.
    EXPECT_EXIT(EndTheProgramWhileComposing(), ::testing::ExitedWithCode(0), "closed=1 questions=0");
}
