// The update check against an HTTPS update server on 127.0.0.1, with its
// windows driven as the user drives them.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "ShellFixture.h"
#include "platform/crypto/UpdateKey.h"
#include "platform/net/LoopbackServers.h"
#include "platform/net/NetClient.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Threads.h"
#include "shell/FUpdateWindows.h"
#include "shell/UpdateCheck.h"
#include "tests/starter/TestSystemConfig.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;
namespace fs = std::filesystem;

namespace {

// The SHA-512 of bytes in hex, as the system's own tool gives it.
std::string Sha512Hex(const std::string& bytes, const std::string& scratch)
{
    // The temporary stream closes at the end of this statement, so all bytes are on disk before
    // sha512sum reads the file.
    std::ofstream(scratch, std::ios::binary) << bytes;
    std::string cmd = "sha512sum '" + scratch + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[256] = {};
    std::string out;
    if (p) {
        if (std::fgets(buf, sizeof buf, p))
            out = buf;
        ::pclose(p);
    }
    // The tool prints the digest first and the file name after it. 512 bits make 128 hex digits.
    // If the tool gave nothing, the result is an empty string.
    return out.substr(0, 128);
}

// The running version is 1.5.76. The line to 1.5.90 is the highest but starts from 1.5.75, so it
// must be passed over; of the two lines from 1.5.76 the one to 1.5.80 wins. The last line also
// shows that a remark after the path is ignored.
const char* const kList =
    "#!TARNEL-KVD/VESTORA_V3/UPDATE_INFO\r\n"
    "# from\tto\tpath\r\n"
    "1.5.75\t1.5.90\t1.5.75/Update.exe\r\n"
    "1.5.76\t1.5.78\t1.5.76/Update.exe\r\n"
    "1.5.76\t1.5.80\t1.5.80/Update.exe\t# the newest\r\n";

std::string ReadUpdateFile(const std::string& path)
{
    // Binary mode keeps the line breaks as they are, so the text can be compared and its signature
    // checked byte for byte. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pumps the main thread (the check's synchronised steps) until the
// condition holds; false after ten seconds.
template <class F>
bool UpdateWaitUntil(F condition)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before anything is pumped, so one that already holds returns at once
    // and leaves waiting messages alone.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // The check's thread hands its window steps to the main thread and waits for them. Without
        // this call it would stand still and the condition would never come true.
        CheckSynchronize();
        VclTest::ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string Text(TKaLabel* l) { return l->Caption().c_str(); }

// Sets up a complete update server for each test: certificate, signing key, list, installer and
// description, all matching. A test spoils or delays one of them, calls StartUpdateCheck, waits
// for a window, clicks in it and calls Ended() before it looks at the message and the files. The
// windows and the running thread are reached through global pointers, which are null while there
// is none.
class UpdateTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        pki = std::make_unique<loopback::TestPki>(folder->Native(""));
        // Without this the client would not accept the certificate of the test server.
        net::SetTrustedCaFile(pki->CaFile());
        // The program must check signatures with the key that Publish signs with, or every answer
        // would be refused.
        updatekey::SetKeyForTests(signer.PublicKey());
        web = std::make_unique<loopback::HttpsServer>(*pki);
        // Comes after the server, because the port to write into the configuration is known only
        // once the server exists.
        systemConfig = std::make_unique<TestSystemConfig>(folder->Native("etc"),
                                                          TestSystemConfig::UpdateServer("127.0.0.1", web->Port()));
        updateDir = folder->Native("Update/");
        SetUpdateFolderForTests(folder->Path() + "Update/");
        Publish("/Vestora/Update.lst", kList);
        // 300000 bytes show as 292 kB in the found window (300000 / 1024 = 292.9, rounded down).
        payload = std::string(300000, 'P');
        Publish("/Vestora/1.5.80/Update.exe", payload);
        // The description carries the digest of exactly this payload. A test that publishes
        // another installer must publish a matching description too, or the download is refused.
        info = "Vestora\r\n1.5.80\r\nSHA-512: " + Sha512Hex(payload, folder->Native("digest.tmp")) +
               "\r\nOpravy chyb\r\n";
        Publish("/Vestora/1.5.80/Update.info", info);
    }
    void TearDown() override
    {
        if (TAktualizaceThread* t = AktualizaceThread)
            t->Cancel();
        // The thread uses the server, the key and the update folder, so nothing may be taken down
        // before the last check has ended. A cancelled check may run on for a while.
        UpdateWaitUntil([] { return UpdateChecksRunning() == 0; });
        for (TKaForm* w : std::initializer_list<TKaForm*>{WAktualizaceMsg, WAktualizace, WAktualizacePripojeni,
                                                          WAktualizaceProgress})
            if (w)
                w->CloseForm();
        VclTest::ProcessMessages();
        // The server was built from the certificates in pki, so it goes first.
        web.reset();
        systemConfig.reset();
        SetUpdateFolderForTests("");
        updatekey::ResetKey();
        net::SetTrustedCaFile("");
        pki.reset();
        ShellFixture::TearDown();
    }
    // A file and its signature.
    void Publish(const std::string& path, const std::string& body, int delayMs = 0)
    {
        // A length of -1 announces the real size of the body. The delay holds back only the file;
        // its signature is answered at once.
        web->Put(path, {200, body, -1, delayMs});
        web->Put(path + ".sig", {200, signer.Sign(body)});
    }
    // Counts running checks instead of looking at AktualizaceThread, because that pointer is
    // already null after a cancel while the thread may still be at work.
    bool Ended() { return UpdateWaitUntil([] { return UpdateChecksRunning() == 0; }); }
    std::string Message() { return WAktualizaceMsg ? Text(WAktualizaceMsg->KaLabel1) : std::string(); }
    // The partial file counts as well: an update that was not finished must not leave its .part
    // file either.
    bool NothingKept()
    {
        return !fs::exists(updateDir + "Update.exe") && !fs::exists(updateDir + "Update.info") &&
               !fs::exists(updateDir + "Update.exe.part");
    }

    loopback::TestSigner signer;
    std::unique_ptr<loopback::TestPki> pki;
    std::unique_ptr<loopback::HttpsServer> web;
    std::unique_ptr<TestSystemConfig> systemConfig;
    std::string updateDir;
    std::string payload;
    std::string info;
};

}  // namespace

TEST(UpdateInfo, SelectionAmongTriples)
{
    // A release version without a label. The beta line in the table has the same three numbers but
    // is another version, so it does not match.
    const TVestoraVersion running(1, 5, 76, "", 0);
    struct {
        const char* text;
        bool found;
        const char* version;
        const char* path;
    } cases[] = {
        {kList, true, "1.5.80", "1.5.80/Update.exe"},
        // Among equal versions the first triple wins.
        {"#!x\n1.5.76\t1.5.80\ta/U.exe\n1.5.76\t1.5.80\tb/U.exe\n", true, "1.5.80", "a/U.exe"},
        // Only triples from the running version count.
        {"#!x\n1.5.75\t1.5.80\ta/U.exe\n", false, "", ""},
        {"#!x\n1.5.76/\"beta\":1\t1.5.80\ta/U.exe\n", false, "", ""},
        // The last token needs its line break.
        {"#!x\n1.5.76\t1.5.80\ta/U.exe", false, "", ""},
        // An incomplete last triple spoils an earlier match.
        {"#!x\n1.5.76\t1.5.80\ta/U.exe\n1.5.76\n", false, "", ""},
        {"#!x\n1.5.76\t1.5.70\ta/U.exe\n", false, "", ""},
        {"#!x\n", false, "", ""},
    };
    // The version and path are compared only where an update is expected; the empty texts in the
    // other rows are mere fillers.
    for (const auto& c : cases) {
        TVestoraVersion found;
        std::string path;
        EXPECT_EQ(TAktualizaceThread::SelectUpdate(c.text, running, found, path), c.found) << c.text;
        if (c.found) {
            EXPECT_STREQ(found.ToText().c_str(), c.version) << c.text;
            EXPECT_EQ(path, c.path) << c.text;
        }
    }
}

TEST(UpdateInfo, SizeTexts)
{
    // A size of -1 stands for unknown.
    EXPECT_STREQ(TAktualizaceThread::FormatSize(-1).c_str(), "???");
    EXPECT_STREQ(TAktualizaceThread::FormatSize(1000).c_str(), "< 1 kB");
    // 5242880 / 1024 = 5120, with a blank between the groups of three digits.
    EXPECT_STREQ(TAktualizaceThread::FormatSize(5242880).c_str(), "5 120 kB");
    EXPECT_STREQ(TAktualizaceThread::FormatSize(1024).c_str(), "1 kB");
    EXPECT_STREQ(TAktualizaceThread::FormatSize(1234LL * 1024 * 1024).c_str(), "1 263 616 kB");
    // Five gigabytes do not fit into 32 bits, so this row fails if the size is cut to an int on
    // the way.
    EXPECT_STREQ(TAktualizaceThread::FormatSize(5LL * 1024 * 1024 * 1024).c_str(), "5 242 880 kB");
}

TEST_F(UpdateTest, FindsTheNewestUpdateAndDownloadsItForTheStarter)
{
    StartUpdateCheck();
    // The thread pointer is kept to show that the second call neither replaces the running check
    // nor starts another.
    TAktualizaceThread* first = AktualizaceThread;
    StartUpdateCheck();  // a second press while the check runs does nothing
    EXPECT_EQ(AktualizaceThread, first);
    ASSERT_TRUE(UpdateWaitUntil([] { return WAktualizace != nullptr; })) << Message();
    EXPECT_EQ(Text(WAktualizace->KaLabel4), "1.5.76");
    EXPECT_EQ(Text(WAktualizace->KaLabel5), "1.5.80");
    EXPECT_EQ(Text(WAktualizace->KaLabel6), "292 kB");
    EXPECT_EQ(WAktualizaceMsg, nullptr);
    Screenshot(WAktualizace, "update_found");
    // The size in the window comes from asking about the file, not from fetching it. The download
    // starts only with the button below.
    EXPECT_TRUE(NothingKept());
    WAktualizace->KaButton1->Click();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Message(), "Stahování dokončeno. Program bude aktualizován při příštím spuštění.");
    Screenshot(WAktualizaceMsg, "update_message");
    EXPECT_EQ(ReadUpdateFile(updateDir + "Update.exe"), payload);
    EXPECT_EQ(ReadUpdateFile(updateDir + "Update.info"), info);
    // The starter takes it as a verified update: both signatures are there
    // and the installer is the one the description names.
    EXPECT_TRUE(updatekey::VerifyBytes(info, ReadUpdateFile(updateDir + "Update.info.sig")));
    EXPECT_TRUE(updatekey::VerifyFile(updateDir + "Update.exe", ReadUpdateFile(updateDir + "Update.exe.sig")));
    EXPECT_FALSE(fs::exists(updateDir + "Update.exe.part"));
    EXPECT_EQ(AktualizaceThread, nullptr);
    // The final message stays and its OK only closes it.
    WAktualizaceMsg->KaButton1->Click();
    EXPECT_EQ(WAktualizaceMsg, nullptr);
}

TEST_F(UpdateTest, NoUpdateForTheRunningVersion)
{
    // The list is well formed and signed but has no line from 1.5.76. That gives the message about
    // no update, not an error.
    Publish("/Vestora/Update.lst", "#!TARNEL-KVD/VESTORA_V3/UPDATE_INFO\n1.5.75\t1.5.80\tx/Update.exe\n");
    StartUpdateCheck();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Message(), "Aktualizace pro vaši verzi programu není na serveru k dispozici.");
}

TEST_F(UpdateTest, AnswersThatAreNoUpdateInformationAreRefused)
{
    // Each of these is correctly signed and differs from the good list only by what stands before
    // it: a blank, a byte order mark or HTTP header lines. The list must begin with its mark at
    // the very first byte.
    for (std::string bad : {std::string(" ") + kList, std::string("\xEF\xBB\xBF") + kList,
                            std::string("HTTP/1.0 200 OK\r\n\r\n") + kList}) {
        Publish("/Vestora/Update.lst", bad);
        StartUpdateCheck();
        ASSERT_TRUE(Ended());
        EXPECT_EQ(Message(), "Chyba při zjišťování aktualizací!");
    }
    // A list whose signature does not match is not believed.
    web->Put("/Vestora/Update.lst", {200, kList});
    // Put directly, because Publish would sign the list itself. This signature is made with the
    // right key, but over other bytes.
    web->Put("/Vestora/Update.lst.sig", {200, signer.Sign("something else")});
    StartUpdateCheck();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Message(), "Informace o aktualizacích ze serveru nemají platný podpis!");
    EXPECT_EQ(WAktualizace, nullptr);
}

TEST_F(UpdateTest, BadSignatureOrTruncatedDownloadLeavesNothing)
{
    // The first case sends the whole file with a signature over one byte more. The second
    // announces 300000 bytes and sends 1000, with a signature that is right for the whole file.
    // Each has its own message.
    struct {
        loopback::Resource exe;
        std::string sig;
        const char* message;
    } cases[] = {
        {{200, payload}, signer.Sign(payload + "x"),
         "Stažený soubor aktualizace nemá platný podpis, aktualizace nebyla uložena!"},
        {{200, payload.substr(0, 1000), (long long)payload.size()}, signer.Sign(payload),
         "Chyba při stahování souboru ze serveru!"},
    };
    for (auto& c : cases) {
        web->Put("/Vestora/1.5.80/Update.exe", c.exe);
        web->Put("/Vestora/1.5.80/Update.exe.sig", {200, c.sig});
        StartUpdateCheck();
        // The found window opens in both cases, as the fault shows only when the file itself is
        // fetched.
        ASSERT_TRUE(UpdateWaitUntil([] { return WAktualizace != nullptr; })) << Message();
        WAktualizace->KaButton1->Click();
        ASSERT_TRUE(Ended());
        EXPECT_EQ(Message(), c.message);
        EXPECT_TRUE(NothingKept());
        WAktualizaceMsg->KaButton1->Click();
    }
    // A file the server cannot give is reported at the file information.
    web->Put("/Vestora/1.5.80/Update.exe", {500, "oops"});
    StartUpdateCheck();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Message(), "Chyba při zjišťování informací o aktualizaci!");
    EXPECT_EQ(WAktualizace, nullptr);
    // An Update.info that names another version is not kept either.
    web->Put("/Vestora/1.5.80/Update.exe", {200, payload});
    // The installer and its signature are good again, so that only the description published next
    // can be the cause of the failure.
    web->Put("/Vestora/1.5.80/Update.exe.sig", {200, signer.Sign(payload)});
    // Publish signs this text, so its signature holds. It is refused because it names 1.5.99 where
    // the list promised 1.5.80.
    Publish("/Vestora/1.5.80/Update.info", "Vestora\r\n1.5.99\r\n");
    StartUpdateCheck();
    ASSERT_TRUE(UpdateWaitUntil([] { return WAktualizace != nullptr; }));
    WAktualizace->KaButton1->Click();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Message(), "Chyba při stahování souboru ze serveru!");
    EXPECT_TRUE(NothingKept());
}

// A failed download leaves the update prepared before as it was.
TEST_F(UpdateTest, FailedDownloadKeepsTheUpdatePreparedBefore)
{
    // An older update, 1.5.78, stands for the one already prepared. Its bytes differ from
    // everything the server sends, so any overwriting would show.
    const std::string oldInfo = "Vestora\r\n1.5.78\r\n\r\nStarší opravy\r\n";
    const std::string oldExe = "#!/bin/sh\nexit 0\n";
    struct {
        loopback::Resource exe;
        std::string sig;
    } cases[] = {
        {{200, payload}, signer.Sign(payload + "x")},
        {{200, payload.substr(0, 1000), (long long)payload.size()}, signer.Sign(payload)},
        // Signed, but not the installer the description names.
        {{200, std::string(1000, 'Q')}, signer.Sign(std::string(1000, 'Q'))},
    };
    for (auto& c : cases) {
        fs::create_directories(updateDir);
        // Written anew in each round, so that one case cannot pass or fail because of what the
        // case before left behind.
        std::ofstream(updateDir + "Update.exe", std::ios::binary) << oldExe;
        std::ofstream(updateDir + "Update.info", std::ios::binary) << oldInfo;
        web->Put("/Vestora/1.5.80/Update.exe", c.exe);
        web->Put("/Vestora/1.5.80/Update.exe.sig", {200, c.sig});
        StartUpdateCheck();
        ASSERT_TRUE(UpdateWaitUntil([] { return WAktualizace != nullptr; })) << Message();
        WAktualizace->KaButton1->Click();
        ASSERT_TRUE(Ended());
        // Installer and description are compared together: a new one beside an old one would be a
        // pair that does not match.
        EXPECT_EQ(ReadUpdateFile(updateDir + "Update.exe"), oldExe);
        EXPECT_EQ(ReadUpdateFile(updateDir + "Update.info"), oldInfo);
        EXPECT_FALSE(fs::exists(updateDir + "Update.exe.part"));
        EXPECT_FALSE(fs::exists(updateDir + "Update.info.part"));
        WAktualizaceMsg->KaButton1->Click();
    }
}

TEST_F(UpdateTest, CancelInTheMessageWindowEndsSilently)
{
    // The list is held back for 1.5 s, so the check is still waiting for it when Cancel is
    // pressed.
    Publish("/Vestora/Update.lst", kList, 1500);
    StartUpdateCheck();
    ASSERT_TRUE(UpdateWaitUntil([] { return WAktualizaceMsg != nullptr; }));
    EXPECT_EQ(Message(), "Probíhá zjišťování aktualizací...");
    EXPECT_STREQ(WAktualizaceMsg->KaButton1->Caption().c_str(), "Zrušit");
    WAktualizaceMsg->KaButton1->Click();
    // The pointer is cleared by the click itself, without waiting for the thread. Ended() below
    // then waits for the thread, and no message may come after the cancel.
    EXPECT_EQ(AktualizaceThread, nullptr);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(WAktualizaceMsg, nullptr);
    EXPECT_EQ(WAktualizace, nullptr);
}

TEST_F(UpdateTest, CancelInTheFoundWindowDownloadsNothing)
{
    StartUpdateCheck();
    ASSERT_TRUE(UpdateWaitUntil([] { return WAktualizace != nullptr; }));
    WAktualizace->KaButton2->Click();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(WAktualizaceMsg, nullptr);
    EXPECT_TRUE(NothingKept());
    // Asking for the size is allowed, so only GET requests count. The text searched for is also
    // the beginning of the signature's address, so fetching that would be caught too.
    for (const std::string& r : web->Requests())
        EXPECT_EQ(r.find("GET /Vestora/1.5.80/Update.exe"), std::string::npos) << r;
}

TEST_F(UpdateTest, CancelInTheProgressWindowDeletesThePartialFile)
{
    // The delay keeps the download from finishing before the progress window has been looked at
    // and cancelled.
    Publish("/Vestora/1.5.80/Update.exe", payload, 1500);
    StartUpdateCheck();
    ASSERT_TRUE(UpdateWaitUntil([] { return WAktualizace != nullptr; }));
    WAktualizace->KaButton1->Click();
    ASSERT_TRUE(UpdateWaitUntil([] { return WAktualizaceProgress != nullptr; }));
    EXPECT_EQ(Text(WAktualizaceProgress->KaLabel2), "0%");
    Screenshot(WAktualizaceProgress, "update_progress");
    // Called directly, so that the percentage does not depend on how fast the server sends. The
    // starting text "0%" has no blank, while the callback writes one before the sign.
    UpdateProgressCallback(WAktualizaceProgress, 42);
    EXPECT_EQ(Text(WAktualizaceProgress->KaLabel2), "42 %");
    WAktualizaceProgress->KaButton1->Click();
    EXPECT_EQ(WAktualizaceProgress, nullptr);
    // The window closes with the click, but the thread may still hold the partial file. Only after
    // the check has ended can the folder be judged.
    ASSERT_TRUE(Ended());
    EXPECT_EQ(WAktualizaceMsg, nullptr);
    EXPECT_TRUE(NothingKept());
}

TEST_F(UpdateTest, HeadWithoutLengthShowsUnknownSize)
{
    // The -2 makes the server answer without a length. The update is still offered, with the text
    // for an unknown size.
    web->Put("/Vestora/1.5.80/Update.exe", {200, payload, -2});
    StartUpdateCheck();
    ASSERT_TRUE(UpdateWaitUntil([] { return WAktualizace != nullptr; })) << Message();
    EXPECT_EQ(Text(WAktualizace->KaLabel6), "???");
    WAktualizace->KaButton2->Click();
    ASSERT_TRUE(Ended());
}
