// The dial-up fallback of the update check: the dial state machine on a
// scripted dialler, and the check falling back to it when the server is out
// of reach.
#include <chrono>
#include <thread>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "ShellFixture.h"
#include "platform/crypto/UpdateKey.h"
#include "platform/net/LoopbackServers.h"
#include "platform/net/NetClient.h"
#include "platform/vcl/Threads.h"
#include "shell/DialUp.h"
#include "shell/FUpdateWindows.h"
#include "shell/UpdateCheck.h"
#include "tests/starter/TestSystemConfig.h"
#include "support/ScopedHook.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// Feeds the dial state machine events by hand and then runs the whole update check through its
// windows. The recording host keeps the messages and wake-ups a session reports and can pose as a
// cancelled check. The fixture puts a signed update list on a loopback HTTPS server and stops it,
// so the check has to turn to the scripted dialler; a test restarts the server where the dialled
// line should reach it. The check runs beside the test, so tests wait by pumping messages, and
// teardown ends the check before it removes the server and settings.
struct RecordingHost : TDialUpSession::Host {
    std::vector<DialMessage> messages;
    int wakes = 0;
    bool terminated = false;
    void ShowDialMessage(const DialMessage& m) override { messages.push_back(m); }
    void WakeCheck() override { ++wakes; }
    bool CheckTerminated() override { return terminated; }
};

// Polls the condition about every 2 ms and gives up after 10 seconds. The condition is tried
// first, so one that already holds returns true without any messages being processed.
template <class F>
bool WaitUntil(F condition)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Runs the calls that worker threads have queued for the main thread. A plain sleep here
        // would leave a check waiting on such a call until the time ran out.
        CheckSynchronize();
        VclTest::ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

TEST(DialUpSession, EventsGiveTheirMessages)
{
    TScriptedDialUp backend;
    RecordingHost host;
    TDialUpSession s(backend, host);
    s.Entry = "Modem";
    ASSERT_TRUE(s.Dial());
    struct {
        unsigned state;
        const char* text;
    } steps[] = {
        {DIAL_OPEN_PORT, "Otevírání portu..."},
        {DIAL_CONNECT_DEVICE, "Připojování zařízení..."},
        {DIAL_AUTHENTICATE, "Ověřování uživatelského jména a hesla..."},
        {DIAL_AUTHENTICATED, "Přihlašování do sítě..."},
    };
    for (const auto& step : steps) {
        // Emptied for each step, so a size of 1 proves that this event alone gave exactly one
        // message.
        host.messages.clear();
        s.OnDialEvent(step.state, 0);
        ASSERT_EQ(host.messages.size(), 1u) << step.state;
        EXPECT_STREQ(host.messages[0].text.c_str(), step.text);
        EXPECT_STREQ(host.messages[0].caption.c_str(), "Připojení k internetu - Modem");
        EXPECT_STREQ(host.messages[0].button.c_str(), "Přerušit");
        EXPECT_EQ(host.messages[0].mode, 2);
    }
    host.messages.clear();
    s.OnDialEvent(3, 0);  // other states are ignored
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.wakes, 0);
    // The connected state gives no message; it sets Connected and wakes the host once, while none
    // of the earlier states woke it.
    s.OnDialEvent(DIAL_CONNECTED, 0);
    EXPECT_TRUE(s.Connected);
    EXPECT_EQ(host.wakes, 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST(DialUpSession, AnErrorHangsUpAndLaterEventsAreIgnored)
{
    TScriptedDialUp backend;
    RecordingHost host;
    TDialUpSession s(backend, host);
    s.Entry = "ISDN";
    ASSERT_TRUE(s.Dial());
    // A nonzero error outweighs the state it comes with: DIAL_CONNECT_DEVICE with 691 gives the
    // failure text, not "Připojování zařízení...". The session also hangs up by itself and wakes
    // the host, so a waiting check learns of the failure too.
    s.OnDialEvent(DIAL_CONNECT_DEVICE, 691);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_STREQ(host.messages[0].text.c_str(), "Připojení se nezdařilo (kód chyby: 691).");
    EXPECT_STREQ(host.messages[0].caption.c_str(), "Připojení k internetu - ISDN");
    EXPECT_STREQ(host.messages[0].button.c_str(), "OK");
    EXPECT_EQ(host.messages[0].mode, 0);
    EXPECT_EQ(backend.HangUps, 1);
    EXPECT_EQ(host.wakes, 1);
    // A late success after the failure must not revive the session, whose line has already been
    // hung up.
    s.OnDialEvent(DIAL_CONNECTED, 0);
    EXPECT_FALSE(s.Connected);
    EXPECT_EQ(host.messages.size(), 1u);
    // Hanging up again does not reach the dialler, so its count stays at 1.
    s.HangUp();
    EXPECT_EQ(backend.HangUps, 1);
    // Events after the check was cancelled are ignored too.
    host.terminated = true;
    TDialUpSession t(backend, host);
    // Both sessions share the host, which still holds the one message of the first; a count of 1
    // means this event added nothing.
    t.OnDialEvent(DIAL_OPEN_PORT, 0);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST(DialUpSession, PhoneBookTableAndMissingPassword)
{
    TScriptedDialUp backend;
    RecordingHost host;
    TDialUpSession s(backend, host);
    EXPECT_FALSE(s.EnumPhoneBook());
    EXPECT_EQ(s.PhoneBook(), nullptr);
    backend.Entries = {"Modem", "ISDN"};
    ASSERT_TRUE(s.EnumPhoneBook());
    // Keys count from 0 and a row with PHONE_BOOK_END and a null text closes the table, so two
    // entries make three rows.
    SelItem* t = s.PhoneBook();
    EXPECT_EQ(t[0].key, 0u);
    EXPECT_STREQ(t[0].text, "Modem");
    EXPECT_EQ(t[1].key, 1u);
    EXPECT_STREQ(t[1].text, "ISDN");
    EXPECT_EQ(t[2].key, PHONE_BOOK_END);
    EXPECT_EQ(t[2].text, nullptr);
    backend.HasPassword = false;
    s.Entry = "Modem";
    EXPECT_FALSE(s.Dial());
    // The Linux dialler has no phone book to offer, which is what ends the check with code 1
    // further down.
    TLinuxDialUp linuxBackend;
    std::vector<TKaString> names;
    EXPECT_FALSE(linuxBackend.EnumPhoneBook(names));
}

namespace {

class DialUpCheckTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The certificate files go into the test's own folder, so the base SetUp has to run first.
        pki = std::make_unique<loopback::TestPki>(folder->Native(""));
        net::SetTrustedCaFile(pki->CaFile());
        updatekey::SetKeyForTests(signer.PublicKey());
        web = std::make_unique<loopback::HttpsServer>(*pki);
        const std::string list = "#!TARNEL-KVD/VESTORA_V3/UPDATE_INFO\n1.5.76\t1.5.80\t1.5.80/Update.exe\n";
        web->Put("/Vestora/Update.lst", {200, list});
        // The signature must cover the very bytes served as the list, so both are made from the
        // same string.
        web->Put("/Vestora/Update.lst.sig", {200, signer.Sign(list)});
        web->Put("/Vestora/1.5.80/Update.exe", {200, "exe"});
        // The server is out of reach until the test "dials".
        web->Stop();
        // The address is written down while the server is stopped; the dialling tests rely on
        // Restart answering on this same port.
        systemConfig = std::make_unique<TestSystemConfig>(folder->Native("etc"),
                                                          TestSystemConfig::UpdateServer("127.0.0.1", web->Port()));
        SetUpdateFolderForTests(folder->Path() + "Update/");
        backend.Entries = {"Modem", "ISDN"};
        backend.EventDelayMs = 5;
        hook = vestora_test::ScopedHook(SetDialUpBackend, &backend);
    }
    void TearDown() override
    {
        // A failed assertion can leave a check running. It is cancelled and waited for first,
        // because it may still be using the server, the settings and the dialler dismantled below.
        if (TAktualizaceThread* t = AktualizaceThread)
            t->Cancel();
        WaitUntil([] { return UpdateChecksRunning() == 0; });
        for (TKaForm* w : std::initializer_list<TKaForm*>{WAktualizaceMsg, WAktualizace, WAktualizacePripojeni,
                                                          WAktualizaceProgress})
            if (w)
                w->CloseForm();
        VclTest::ProcessMessages();
        // The server was built on a reference to the certificates, so it goes before pki.
        web.reset();
        systemConfig.reset();
        SetUpdateFolderForTests("");
        updatekey::ResetKey();
        net::SetTrustedCaFile("");
        pki.reset();
        ShellFixture::TearDown();
    }
    bool Ended() { return WaitUntil([] { return UpdateChecksRunning() == 0; }); }
    // Gives an empty text while there is no message window, so it can be polled before the window
    // appears.
    std::string Message() { return WAktualizaceMsg ? WAktualizaceMsg->KaLabel1->Caption().c_str() : ""; }
    std::string Caption() { return WAktualizaceMsg ? WAktualizaceMsg->Caption().c_str() : ""; }

    loopback::TestSigner signer;
    std::unique_ptr<loopback::TestPki> pki;
    std::unique_ptr<loopback::HttpsServer> web;
    std::unique_ptr<TestSystemConfig> systemConfig;
    TScriptedDialUp backend;
    // Declared last and so destroyed before backend, the object whose address it was given.
    vestora_test::ScopedHook hook;
};

}  // namespace

TEST_F(DialUpCheckTest, WithoutAPhoneBookTheCheckEndsWithCode1)
{
    SetDialUpBackend(nullptr);  // the Linux dialler
    StartUpdateCheck();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Message(), "Připojení k serveru se nezdařilo (1)!");
    EXPECT_EQ(Caption(), "Aktualizace programu");
}

TEST_F(DialUpCheckTest, AnActiveConnectionEndsWithCode2)
{
    // With a connection already up, the check ends without anything being clicked, and code 2
    // tells this case from the missing phone book.
    backend.ActiveConnection = true;
    StartUpdateCheck();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Message(), "Připojení k serveru se nezdařilo (2)!");
}

TEST_F(DialUpCheckTest, AnEntryWithoutPasswordCannotBeDialled)
{
    // The missing password comes to light only after an entry is confirmed, so the connection
    // window still opens first.
    backend.HasPassword = false;
    StartUpdateCheck();
    ASSERT_TRUE(WaitUntil([] { return WAktualizacePripojeni != nullptr; }));
    WAktualizacePripojeni->KaButton1->Click();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Message(), "Nepodařilo se zjistit vlastnosti položky tel. seznamu");
}

TEST_F(DialUpCheckTest, DiallingTheFirstEntryReachesTheServerAndHangsUpWhenDone)
{
    backend.Events = {{DIAL_OPEN_PORT, 0}, {DIAL_CONNECT_DEVICE, 0}, {DIAL_AUTHENTICATE, 0},
                      {DIAL_AUTHENTICATED, 0}, {DIAL_CONNECTED, 0}};
    StartUpdateCheck();
    ASSERT_TRUE(WaitUntil([] { return WAktualizacePripojeni != nullptr; }));
    EXPECT_STREQ(WAktualizacePripojeni->Choice.c_str(), "Modem");
    EXPECT_TRUE(WAktualizacePripojeni->KaCheckBox1->GetChecked());
    Screenshot(WAktualizacePripojeni, "update_connection");
    // Restarted before the click, so that the server already answers when the scripted
    // DIAL_CONNECTED lets the check go on.
    web->Restart();
    WAktualizacePripojeni->KaButton1->Click();
    ASSERT_TRUE(WaitUntil([] { return WAktualizace != nullptr; })) << Message();
    EXPECT_STREQ(backend.DialledEntry.c_str(), "Modem");
    // The line is held while the update window is open; the hang-up comes only when the check
    // ends, because the box was left checked.
    EXPECT_EQ(backend.HangUps, 0);
    WAktualizace->KaButton2->Click();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(backend.HangUps, 1);
}

TEST_F(DialUpCheckTest, WithTheBoxClearedTheConnectionStaysUp)
{
    backend.Events = {{DIAL_CONNECTED, 0}};
    StartUpdateCheck();
    ASSERT_TRUE(WaitUntil([] { return WAktualizacePripojeni != nullptr; }));
    WAktualizacePripojeni->KaCheckBox1->SetChecked(false);
    web->Restart();
    WAktualizacePripojeni->KaButton1->Click();
    ASSERT_TRUE(WaitUntil([] { return WAktualizace != nullptr; })) << Message();
    WAktualizace->KaButton2->Click();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(backend.HangUps, 0);
}

TEST_F(DialUpCheckTest, InterruptingTheDialHangsUpWithoutAMessage)
{
    // The script stops after the first state, so the dial stays pending and its message stays up
    // to be interrupted.
    backend.Events = {{DIAL_OPEN_PORT, 0}};
    StartUpdateCheck();
    ASSERT_TRUE(WaitUntil([] { return WAktualizacePripojeni != nullptr; }));
    // The cleared box keeps a finished connection up, but not an interrupted dial: one hang-up is
    // still expected below.
    WAktualizacePripojeni->KaCheckBox1->SetChecked(false);
    WAktualizacePripojeni->KaButton1->Click();
    ASSERT_TRUE(WaitUntil([this] { return Message() == "Otevírání portu..."; }));
    EXPECT_STREQ(WAktualizaceMsg->KaButton1->Caption().c_str(), "Přerušit");
    Screenshot(WAktualizaceMsg, "update_dialling");
    WAktualizaceMsg->KaButton1->Click();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(backend.HangUps, 1);
    EXPECT_EQ(WAktualizaceMsg, nullptr);
}

TEST_F(DialUpCheckTest, ADialErrorIsReported)
{
    backend.Events = {{DIAL_OPEN_PORT, 0}, {DIAL_CONNECT_DEVICE, 678}};
    StartUpdateCheck();
    ASSERT_TRUE(WaitUntil([] { return WAktualizacePripojeni != nullptr; }));
    WAktualizacePripojeni->KaButton1->Click();
    ASSERT_TRUE(Ended());
    // Polled once more, since the message may show only after the check has stopped counting as
    // running.
    ASSERT_TRUE(WaitUntil([this] { return Message() == "Připojení se nezdařilo (kód chyby: 678)."; })) << Message();
    EXPECT_EQ(Caption(), "Připojení k internetu - Modem");
    // The box was left checked, yet the hang-up on the error and the end of the check together
    // reach the dialler only once.
    EXPECT_EQ(backend.HangUps, 1);
}

TEST_F(DialUpCheckTest, CancellingTheConnectionWindowEndsTheCheck)
{
    StartUpdateCheck();
    ASSERT_TRUE(WaitUntil([] { return WAktualizacePripojeni != nullptr; }));
    WAktualizacePripojeni->KaButton2->Click();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(WAktualizaceMsg, nullptr);
    EXPECT_TRUE(backend.DialledEntry.IsEmpty());
}
