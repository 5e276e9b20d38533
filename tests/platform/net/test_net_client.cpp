// The mail and web transfers against peers on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <atomic>
#include <chrono>

#include "platform/crypto/UpdateKey.h"
#include "platform/net/NetClient.h"
#include "platform/net/LoopbackServers.h"

namespace fs = std::filesystem;

namespace {

// Reads the file in binary, so its bytes compare exactly with what the server held; a file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Gives each test its own folder and a certificate authority that the client trusts. Tests create
// their servers as locals, which keep a pointer or reference to pki's object; the locals end with
// the test body, before TearDown frees pki.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart; tests within one
        // process reuse the name in turn, as TearDown removes the folder.
        dir = fs::temp_directory_path() / ("vestora-net-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        pki = std::make_unique<loopback::TestPki>(dir.string());
        // Must follow the creation of pki, whose constructor writes the CA file that is named
        // here.
        net::SetTrustedCaFile(pki->CaFile());
    }
    void TearDown() override
    {
        // Takes the setting back before the folder goes, so that the next user of the client is
        // not pointed at a deleted file. Some tests have already cleared it themselves, which does
        // no harm.
        net::SetTrustedCaFile("");
        pki.reset();
        fs::remove_all(dir);
    }
    std::string File(const std::string& name, const std::string& content)
    {
        std::string p = (dir / name).string();
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // file before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    fs::path dir;
    std::unique_ptr<loopback::TestPki> pki;
};

// A message with one recipient in To and one in Cc, so two envelope recipients are expected.
// Subject and body hold Czech letters, so neither can travel as plain ASCII.
net::MailMessage Message(const std::vector<std::string>& attachments)
{
    net::MailMessage m;
    m.fromName = "Jan Novák";
    m.fromAddress = "jan@example.cz";
    m.to = "urad@example.cz";
    m.cc = "kopie@example.cz";
    m.subject = "Posudek č. 12";
    m.body = "Dobrý den,\nv příloze posílám posudek.\n";
    m.attachments = attachments;
    return m;
}

}  // namespace

TEST_F(NetTest, PlainSmtpDeliversSubjectBodyAndAttachments)
{
    loopback::SmtpServer smtp(nullptr);
    // The length is given because the text holds a zero byte: without it the string would end
    // after "POS". Three letters, the bytes 00, 01 and FF, a space and "data" make 11.
    std::string a = File("posudek.pos", std::string("POS\0\x01\xff data", 11));
    std::string b = File("Vestora.log", "log line\n");
    std::vector<int> progress;
    net::TransferEvents ev;
    ev.progress = [&](int p) { progress.push_back(p); };
    net::TransferResult r = net::SendMail({"127.0.0.1", smtp.Port(), false, "", ""}, Message({a, b}), ev);
    ASSERT_TRUE(r.ok) << r.error;
    auto mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const auto& m = mails[0];
    // The server keeps whatever follows "MAIL FROM:" unchanged, so the angle brackets belong to
    // the expected value, and equality also shows that no parameter follows the address.
    EXPECT_EQ(m.from, "<jan@example.cz>");
    // A copy's recipient gets an RCPT TO of its own; a Cc header alone would deliver nothing to
    // it.
    ASSERT_EQ(m.rcpt.size(), 2u);
    EXPECT_EQ(m.rcpt[0], "<urad@example.cz>");
    EXPECT_EQ(m.rcpt[1], "<kopie@example.cz>");
    EXPECT_NE(m.data.find("Subject: =?UTF-8?B?"), std::string::npos);
    EXPECT_NE(m.data.find("filename=\"posudek.pos\""), std::string::npos) << m.data;
    EXPECT_NE(m.data.find("filename=\"Vestora.log\""), std::string::npos);
    // The attachment's bytes, base64: "POS\0\x01\xff data" -> UE9TAAH/IGRhdGE=
    EXPECT_NE(m.data.find("UE9TAAH/IGRhdGE="), std::string::npos);
    // "log line" and its line feed are 9 bytes, hence 12 base64 characters without padding. The
    // final K stands for a bare line feed, so the attachment's line end was not turned into CR LF.
    EXPECT_NE(m.data.find("bG9nIGxpbmUK"), std::string::npos);
    // The body goes out as quoted-printable in a single-byte character set: ý is the one byte FD
    // here, where UTF-8 would give =C3=BD. The subject above is UTF-8.
    EXPECT_NE(m.data.find("Dobr=FD den"), std::string::npos);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    // The server offers AUTH to every client that says EHLO, so zero shows that the client leaves
    // the offer alone when no account is given.
    EXPECT_EQ(smtp.PlainAuthAttempts(), 0);
}

// The server counts an AUTH that arrives before the handshake and notes the TLS state with the
// mail. Together they show that the account's data went out, and only after the switch to TLS.
TEST_F(NetTest, AuthenticationGoesOnlyOverVerifiedStartTls)
{
    loopback::SmtpServer smtp(pki.get());
    net::SmtpAccount acc{"127.0.0.1", smtp.Port(), true, "uzivatel", "tajne-heslo"};
    net::TransferResult r = net::SendMail(acc, Message({}));
    ASSERT_TRUE(r.ok) << r.error;
    auto mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1u);
    // Set only once the handshake has succeeded on the same connection that later brought the
    // mail.
    EXPECT_TRUE(mails[0].overTls);
    EXPECT_FALSE(mails[0].authLine.empty());
    EXPECT_EQ(smtp.PlainAuthAttempts(), 0);
}

// This server offers AUTH but no STARTTLS and would accept the login, so the refusal has to come
// from the client.
TEST_F(NetTest, AuthenticationOverAPlainServerIsRefused)
{
    loopback::SmtpServer smtp(nullptr);
    net::SmtpAccount acc{"127.0.0.1", smtp.Port(), true, "uzivatel", "tajne-heslo"};
    net::TransferResult r = net::SendMail(acc, Message({}));
    EXPECT_FALSE(r.ok);
    // The error text may end up before the user or in a log, so the password must not be quoted in
    // it.
    EXPECT_EQ(r.error.find("tajne-heslo"), std::string::npos);
    EXPECT_EQ(smtp.PlainAuthAttempts(), 0);
    EXPECT_TRUE(smtp.Mails().empty());
}

// The server offers STARTTLS and holds its certificate in memory, so clearing the client's CA file
// changes only the client's side. The handshake is then refused there, before AUTH or a message is
// sent.
TEST_F(NetTest, StartTlsWithAnUntrustedCertificateIsRefused)
{
    loopback::SmtpServer smtp(pki.get());
    net::SetTrustedCaFile("");  // the system store does not know the test CA
    net::SmtpAccount acc{"127.0.0.1", smtp.Port(), true, "u", "p"};
    EXPECT_FALSE(net::SendMail(acc, Message({})).ok);
    EXPECT_EQ(smtp.PlainAuthAttempts(), 0);
    EXPECT_TRUE(smtp.Mails().empty());
}

TEST_F(NetTest, AddressesThatCouldInjectHeadersAreRefused)
{
    loopback::SmtpServer smtp(nullptr);
    // A line break would start a header of its own, here a hidden Bcc. A space, ready-made angle
    // brackets and an empty address are refused as well.
    for (std::string bad : {"a@b.cz\r\nBcc: x@y.cz", "a b@c.cz", "<a@b.cz>", ""}) {
        net::MailMessage m = Message({});
        m.to = bad;
        EXPECT_FALSE(net::SendMail({"127.0.0.1", smtp.Port(), false, "", ""}, m).ok) << bad;
    }
    // The addresses are valid here and only the attachment is missing: the send fails as a whole
    // instead of leaving without it.
    net::MailMessage m = Message({(dir / "missing.pos").string()});
    EXPECT_FALSE(net::SendMail({"127.0.0.1", smtp.Port(), false, "", ""}, m).ok);
    // Covers the five sends above: none got as far as a message text.
    EXPECT_TRUE(smtp.Mails().empty());
}

TEST_F(NetTest, HttpsGetHeadAndDownload)
{
    loopback::HttpsServer web(*pki);
    // A TLS record carries at most 16384 bytes, so this body arrives in at least 19 of them and
    // the progress has several points at which to rise.
    std::string payload(300000, 'x');
    web.Put("/Vestora/a.txt", {200, "hello"});
    web.Put("/Vestora/big.bin", {200, payload});
    net::HttpsTarget t{"127.0.0.1", web.Port()};
    std::string body;
    ASSERT_TRUE(net::HttpsGet(t, "/Vestora/a.txt", body, 1000).ok);
    EXPECT_EQ(body, "hello");
    // The body is 5 bytes long and the limit 3, so the call fails rather than returning a
    // shortened text.
    EXPECT_FALSE(net::HttpsGet(t, "/Vestora/a.txt", body, 3).ok) << "limit";
    EXPECT_FALSE(net::HttpsGet(t, "/Vestora/none", body, 1000).ok);
    std::int64_t len = 0;
    // For HEAD the server sends the same Content-Length as for GET but no body, so the size is
    // learned without the transfer.
    ASSERT_TRUE(net::HttpsHead(t, "/Vestora/big.bin", len).ok);
    EXPECT_EQ(len, 300000);
    std::vector<int> progress;
    net::TransferEvents ev;
    ev.progress = [&](int p) { progress.push_back(p); };
    std::string dest = (dir / "big.bin").string();
    ASSERT_TRUE(net::HttpsDownload(t, "/Vestora/big.bin", dest, ev).ok);
    EXPECT_EQ(ReadAll(dest), payload);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    // Progress must rise strictly: a percentage is not reported twice and never falls back. The
    // loop starts at 1 because each value is compared with the one before it.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
}

// The downloads share one destination, so a file left by an earlier one would also show in the
// checks after it.
TEST_F(NetTest, FailedShortOrCancelledDownloadsLeaveNoFile)
{
    loopback::HttpsServer web(*pki);
    // Announces 5000 bytes, sends 1000 and closes the connection, which the client has to see as a
    // cut transfer and not as a short file.
    web.Put("/short", {200, std::string(1000, 'y'), 5000});
    web.Put("/error", {500, "oops"});
    web.Put("/ok", {200, std::string(200000, 'z')});
    net::HttpsTarget t{"127.0.0.1", web.Port()};
    std::string dest = (dir / "out.bin").string();
    EXPECT_FALSE(net::HttpsDownload(t, "/short", dest).ok);
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_FALSE(net::HttpsDownload(t, "/error", dest).ok);
    EXPECT_FALSE(fs::exists(dest));
    // The path is not in the server's table, so it answers 404 with a small body, which must not
    // be saved as the file.
    EXPECT_FALSE(net::HttpsDownload(t, "/missing", dest).ok);
    EXPECT_FALSE(fs::exists(dest));
    // Set before the call, so the transfer is already cancelled when it begins.
    std::atomic<bool> cancel{true};
    net::TransferEvents ev;
    ev.cancel = &cancel;
    net::TransferResult r = net::HttpsDownload(t, "/ok", dest, ev);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(fs::exists(dest));
}

TEST_F(NetTest, UntrustedHttpsPeerIsRefused)
{
    loopback::HttpsServer web(*pki);
    web.Put("/a", {200, "x"});
    net::SetTrustedCaFile("");
    std::string body;
    EXPECT_FALSE(net::HttpsGet({"127.0.0.1", web.Port()}, "/a", body, 100).ok);
    // Nothing from a peer that failed verification may reach the caller, not even part of a reply.
    EXPECT_TRUE(body.empty());
}

TEST(NetPaths, OnlySafeRelativePathsPass)
{
    // Accepted are names of letters, digits, dots, hyphens and underscores, joined by single
    // slashes.
    for (const char* good : {"1.5.76/Update.exe", "Update.exe", "a_b-c/d.e"})
        EXPECT_TRUE(net::IsSafeRelativePath(good)) << good;
    // Refused are absolute paths, dot segments, empty segments, spaces, line breaks and
    // backslashes. A question mark would start a query, and %2e is an encoded dot that could bring
    // a dot segment back in.
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../b", "a//b", "a b", "a\nb", "a\\b", "a/", "./a", "a?b",
                            "a%2e"})
        EXPECT_FALSE(net::IsSafeRelativePath(bad)) << bad;
}

TEST(UpdateSignature, VerifiesOnlyWhatTheKeySigned)
{
    loopback::TestSigner signer;
    loopback::TestSigner other;
    // Replaces the key the checks use until ResetKey below; the tests after this one must not run
    // with it.
    updatekey::SetKeyForTests(signer.PublicKey());
    const std::string data = "installer bytes";
    std::string sig = signer.Sign(data);
    EXPECT_TRUE(updatekey::VerifyBytes(data, sig));
    EXPECT_FALSE(updatekey::VerifyBytes(data + "!", sig));
    EXPECT_FALSE(updatekey::VerifyBytes(data, other.Sign(data)));
    // An Ed25519 signature has 64 bytes; one byte less must be refused and not read past its end.
    EXPECT_FALSE(updatekey::VerifyBytes(data, sig.substr(0, 63)));
    std::string flipped = sig;
    // Changes a single bit, the smallest damage a signature can take.
    flipped[10] ^= 1;
    EXPECT_FALSE(updatekey::VerifyBytes(data, flipped));
    std::string path = (fs::temp_directory_path() / "vestora-sig-test.bin").string();
    std::ofstream(path, std::ios::binary) << data;
    EXPECT_TRUE(updatekey::VerifyFile(path, sig));
    EXPECT_FALSE(updatekey::VerifyFile(path + ".none", sig));
    fs::remove(path);
    updatekey::ResetKey();
    // The same data and signature passed above, so this shows that the test key is really gone
    // after the reset.
    EXPECT_FALSE(updatekey::VerifyBytes(data, sig));
}

TEST_F(NetTest, HttpPostSendsItsHeadersAndCapsTheReply)
{
    loopback::HttpsServer web(*pki);
    web.Put("/svc", {200, "<ok/>"});
    web.Put("/fault", {500, "<fault/>"});
    net::HttpPostRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(web.Port()) + "/svc";
    request.contentType = "text/xml";
    request.headers = {"SOAPAction: urn:x#"};
    request.body = "<a/>";
    std::string reply;
    ASSERT_TRUE(net::HttpPost(request, reply).ok);
    EXPECT_EQ(reply, "<ok/>");
    EXPECT_EQ(web.Requests().back(), "POST /svc");
    // The reply "<ok/>" has 5 bytes and the cap is 3. The call fails and empties the reply, so the
    // caller never takes a fragment for an answer.
    request.maxReply = 3;
    EXPECT_FALSE(net::HttpPost(request, reply).ok) << "longer than the cap";
    EXPECT_TRUE(reply.empty());
    request.maxReply = 1000;
    request.url = "https://127.0.0.1:" + std::to_string(web.Port()) + "/fault";
    const net::TransferResult fault = net::HttpPost(request, reply);
    EXPECT_FALSE(fault.ok);
    // A status of 500 makes the call fail, yet unlike the capped reply its body is kept, since a
    // service explains its fault there.
    EXPECT_EQ(fault.status, 500);
    EXPECT_EQ(reply, "<fault/>") << "a fault's body stays for the caller";

    // Refused before anything is sent: plain http without the switch, a
    // header with a line break, an untrusted peer.
    const std::size_t sent = web.Requests().size();
    request.url = "http://127.0.0.1:" + std::to_string(web.Port()) + "/svc";
    EXPECT_EQ(net::HttpPost(request, reply).error, "plain http refused");
    request.url = "https://127.0.0.1:" + std::to_string(web.Port()) + "/svc";
    request.headers = {"SOAPAction: x\r\nX-Evil: 1"};
    EXPECT_EQ(net::HttpPost(request, reply).error, "invalid request");
    // The server lists a request once it has read its head, so an unchanged count shows that
    // neither refused call got that far.
    EXPECT_EQ(web.Requests().size(), sent);
    // Clears the bad header, so that the missing trust is the only cause left for the next
    // failure.
    request.headers = {};
    net::SetTrustedCaFile("");
    EXPECT_FALSE(net::HttpPost(request, reply).ok);
    // The request's own CA file is enough for trust although the general setting is empty.
    request.caFile = pki->CaFile();
    EXPECT_TRUE(net::HttpPost(request, reply).ok) << "the request's own bundle";
}

// A server that trickles its reply one byte at a time keeps curl's
// low-speed guard content; the deadline still ends the transfer.
TEST_F(NetTest, ATricklingReplyEndsAtTheDeadline)
{
    loopback::HttpsServer web(*pki);
    // 300 bytes, one every 100 ms: half a minute to the end.
    web.Put("/Update.info", {200, std::string(300, 'v'), -1, 0, 100});
    net::HttpsTarget t{"127.0.0.1", web.Port()};
    std::string body;
    net::TransferEvents ev;
    ev.deadlineSeconds = 2;
    const auto start = std::chrono::steady_clock::now();
    const net::TransferResult r = net::HttpsGet(t, "/Update.info", body, 1000, ev);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.timedOut);
    EXPECT_TRUE(r.deadlinePassed) << "the caller is told it was the overall deadline";
    // Some twenty bytes had come by the deadline (2 s at one per 100 ms); they are dropped.
    EXPECT_TRUE(body.empty());
    // The bound lies between the 2 s deadline and the 30 s of the full reply, with room for a slow
    // machine.
    EXPECT_LT(seconds, 20) << "ended long before the reply would have";

    // The same deadline holds a POST whose reply trickles.
    net::HttpPostRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(web.Port()) + "/Update.info";
    request.contentType = "text/xml";
    // A POST takes its deadline from the request, whereas the GET above took it from the events.
    request.timeoutSeconds = 2;
    const auto postStart = std::chrono::steady_clock::now();
    // The server handles one connection at a time. It is free for this one because its trickling
    // stops at the first write that fails after the GET's client has gone.
    const net::TransferResult post = net::HttpPost(request, body);
    EXPECT_TRUE(post.timedOut);
    EXPECT_TRUE(post.deadlinePassed);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - postStart).count(),
              20);
}

// Cancelling from another thread ends a trickling transfer at once, not at
// the next byte or the next second.
TEST_F(NetTest, CancelEndsATricklingTransfer)
{
    loopback::HttpsServer web(*pki);
    web.Put("/svc", {200, std::string(300, 'r'), -1, 0, 100});
    net::HttpPostRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(web.Port()) + "/svc";
    request.contentType = "text/xml";
    // Far longer than the reply's 30 s, so the deadline cannot be what ends this transfer.
    request.timeoutSeconds = 600;
    std::atomic<bool> cancel{false};
    net::TransferEvents ev;
    ev.cancel = &cancel;
    std::chrono::steady_clock::time_point cancelledAt;
    std::thread user([&] {
        // Long enough for the request to arrive and the reply to be trickling when the cancel
        // comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        // Written before the flag is set and read only after the join, so the two threads need no
        // lock for it.
        cancelledAt = std::chrono::steady_clock::now();
        cancel = true;
    });
    std::string reply;
    const net::TransferResult r = net::HttpPost(request, reply, ev);
    // Taken before the join, so that waiting for the thread is not counted as part of the
    // transfer.
    const auto ended = std::chrono::steady_clock::now();
    user.join();
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(reply.empty());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancelledAt).count();
    std::printf("[ figure ] a trickling POST ended %lld ms after its cancel\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 5000) << "long before the reply's end (30 s)";
}

namespace {

// A peer that takes the connection and says nothing: no secure channel, no
// reply.
class SilentPeer : public loopback::Server {
public:
    SilentPeer() { Start(); }
    // The serving thread calls this class's Serve, so it has to be joined here, while the object
    // is still a SilentPeer; the base destructor would come too late.
    ~SilentPeer() override { Stop(); }

protected:
    void Serve(loopback::Conn&) override
    {
        // Returning closes the connection, so the loop holds it open until Stop clears the flag.
        // Without that check Stop would wait for the thread forever.
        while (Running())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

}  // namespace

// A POST to a peer that never answers waits its whole deadline (a filing's
// "Casovy limit", 300 s unless set): no shorter limit of the connection
// ends it sooner, and a cancel still ends it at once.
TEST_F(NetTest, APostToAPeerThatNeverAnswersWaitsItsWholeDeadline)
{
    SilentPeer peer;
    net::HttpPostRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(peer.Port()) + "/svc";
    request.contentType = "text/xml";
    request.timeoutSeconds = 300;
    std::atomic<bool> cancel{false};
    net::TransferEvents ev;
    ev.cancel = &cancel;
    // Past the half minute a connection's own limit would have given.
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(32000));
        cancel = true;
    });
    const auto start = std::chrono::steady_clock::now();
    std::string reply;
    const net::TransferResult r = net::HttpPost(request, reply, ev);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    user.join();
    EXPECT_TRUE(r.cancelled) << "ended after " << seconds << " s: " << r.error;
    // The flags tell the two endings apart: the cancel ended the call, not a time limit.
    EXPECT_FALSE(r.timedOut);
    // The canceller's 32 s begin slightly before the start is taken and the count drops fractions,
    // so 31 is a correct result.
    EXPECT_GE(seconds, 31);
    EXPECT_LT(seconds, 40);
}

// A mail send cancelled while the server holds the message's text
// unanswered (and would hold a QUIT too) ends at once: the connection is
// closed under the wait for the reply, nothing waits for QUIT.
TEST_F(NetTest, CancelEndsAMailSendTheServerHoldsInItsText)
{
    loopback::HoldingSmtpServer smtp;
    std::atomic<bool> cancel{false};
    net::TransferEvents ev;
    ev.cancel = &cancel;
    std::chrono::steady_clock::time_point cancelledAt;
    std::thread user([&] {
        // Waits up to 10 s for the text to arrive and then cancels in any case, so a send that
        // gets stuck earlier still ends.
        for (int i = 0; i < 1000 && !smtp.TextReceived(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Leaves the client time to settle into its wait for the reply to the final dot, which is
        // the state under test.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancelledAt = std::chrono::steady_clock::now();
        cancel = true;
    });
    const net::TransferResult r = net::SendMail({"127.0.0.1", smtp.Port(), false, "", ""}, Message({}), ev);
    const auto ended = std::chrono::steady_clock::now();
    user.join();
    EXPECT_TRUE(smtp.TextReceived());
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.ok);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancelledAt).count();
    std::printf("[ figure ] a held mail send ended %lld ms after its cancel\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 5000) << "long before the reply's own time-out (120 s)";
}

// A server that takes the message but never answers QUIT does not hold the
// send: the message went, and the connection is closed soon after.
TEST_F(NetTest, AMailServerThatNeverAnswersQuitDoesNotHoldTheSend)
{
    // With true the server answers the text's final dot but stays silent on QUIT, so the message
    // counts as accepted before the wait begins.
    loopback::HoldingSmtpServer smtp(true);
    const auto began = std::chrono::steady_clock::now();
    const net::TransferResult r = net::SendMail({"127.0.0.1", smtp.Port(), false, "", ""}, Message({}));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(smtp.TextReceived());
    std::printf("[ figure ] a send whose QUIT went unanswered ended after %lld ms\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 10000) << "long before the reply's own time-out (120 s)";
}

// With "Server vyžaduje ověření přístupu" a server that offers no
// encryption is told apart: nothing of the account left.
TEST_F(NetTest, AuthenticationAgainstAServerWithoutEncryptionSaysSo)
{
    loopback::SmtpServer smtp(nullptr);
    const net::TransferResult r =
        net::SendMail({"127.0.0.1", smtp.Port(), true, "uzivatel", "tajne-heslo"}, Message({}));
    EXPECT_FALSE(r.ok);
    // A flag of its own lets the caller tell this refusal from other failures without reading the
    // error text.
    EXPECT_TRUE(r.notEncrypted);
    EXPECT_EQ(smtp.PlainAuthAttempts(), 0);
    // Any other failure is not that one.
    loopback::HoldingSmtpServer held;
    // Already set, so this send fails through its cancel; no login is asked for, and the flag must
    // stay clear.
    std::atomic<bool> cancel{true};
    net::TransferEvents ev;
    ev.cancel = &cancel;
    EXPECT_FALSE(net::SendMail({"127.0.0.1", held.Port(), false, "", ""}, Message({}), ev).notEncrypted);
}

// A download never writes more than the server announced nor more than the
// ceiling: an announced length over the ceiling is refused at once, a body
// longer than announced or than the ceiling is cut and no file is left.
TEST_F(NetTest, DownloadsAreCappedByTheAnnouncedSizeAndTheCeiling)
{
    loopback::HttpsServer web(*pki);
    web.Put("/huge", {200, std::string(4000, 'h')});
    // The -2 leaves out Content-Length, so the excess can only be noticed while the body is
    // arriving. "/huge" announces its 4000 bytes and can be refused from the head alone.
    web.Put("/unannounced", {200, std::string(4000, 'u'), -2});
    web.Put("/fits", {200, std::string(900, 'f')});
    net::HttpsTarget t{"127.0.0.1", web.Port()};
    const std::string dest = (dir / "Update.exe.part").string();
    struct Case {
        const char* path;
        bool ok;
        std::size_t size;
    } cases[] = {{"/huge", false, 0}, {"/unannounced", false, 0}, {"/fits", true, 900}};
    for (const Case& c : cases) {
        // The last argument is the ceiling of 1000 bytes: 4000 exceeds it, 900 fits.
        const net::TransferResult r = net::HttpsDownload(t, c.path, dest, {}, 1000);
        EXPECT_EQ(r.ok, c.ok) << c.path;
        // The flag must be set exactly when the download fails, which shows that the length was
        // the cause and not some other error.
        EXPECT_EQ(r.tooLong, !c.ok) << c.path;
        // A missing file counts as 0 bytes; asking for its size directly would throw.
        EXPECT_EQ(fs::exists(dest) ? fs::file_size(dest) : 0u, c.size) << c.path;
    }
}

// How far an exchange got decides whether the peer may hold the request: a
// request that never left (no connection, no trusted peer, refused before
// sending), one that may have arrived without a whole reply (cut short,
// longer than allowed, stopped while the answer came), and a whole reply of
// any status (a gateway's error page among them).
TEST_F(NetTest, AnExchangeIsToldByHowFarItGot)
{
    loopback::HttpsServer web(*pki);
    web.Put("/svc", {200, "<ok/>"});
    web.Put("/gateway", {502, "<html><body>Bad Gateway</body></html>"});
    // Sends 11 of the 400 bytes it announces and then closes.
    web.Put("/cut", {200, "<soap:Envel", 400});
    web.Put("/long", {200, std::string(4000, 'l')});
    // Takes half a minute to send, so there is time to cancel while the answer is coming.
    web.Put("/slow", {200, std::string(300, 's'), -1, 0, 100});
    const std::string at = "https://127.0.0.1:" + std::to_string(web.Port());
    struct Case {
        const char* what;
        std::string url;
        net::Delivery expected;
    } cases[] = {
        {"a whole reply", at + "/svc", net::Delivery::Answered},
        {"a gateway's error page", at + "/gateway", net::Delivery::Answered},
        {"a reply cut short", at + "/cut", net::Delivery::Unanswered},
        {"a reply longer than allowed", at + "/long", net::Delivery::Unanswered},
        {"stopped once the request arrived", at + "/slow", net::Delivery::Unanswered},
        {"plain http refused before sending", "http://127.0.0.1:" + std::to_string(web.Port()) + "/svc",
         net::Delivery::NotSent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        net::HttpPostRequest request;
        request.url = c.url;
        request.contentType = "text/xml";
        request.body = "<a/>";
        // Below the 4000 bytes of "/long" and above the other bodies, so the cap decides that case
        // alone.
        request.maxReply = 1000;
        // Made anew for each case, so the cancel of one does not carry over to the next.
        std::atomic<bool> cancel{false};
        net::TransferEvents ev;
        ev.cancel = &cancel;
        std::thread user;
        if (c.url == at + "/slow") {
            // The user stops it once the request has arrived.
            request.timeoutSeconds = 600;
            user = std::thread([&] {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                // Earlier cases have already filled the list, so the loop waits for this case's
                // own entry. The server adds it before it starts to answer, so the cancel falls
                // within the reply.
                while (web.Requests().empty() || web.Requests().back() != "POST /slow") {
                    // Gives up after 30 s and cancels anyway, so the join below cannot wait
                    // forever.
                    if (std::chrono::steady_clock::now() > until)
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                cancel = true;
            });
        }
        std::string reply;
        const net::TransferResult r = net::HttpPost(request, reply, ev);
        // Only the "/slow" case starts the thread. It must be joined before the flag it refers to
        // goes out of scope, and destroying a running std::thread would end the program.
        if (user.joinable())
            user.join();
        EXPECT_EQ(net::DeliveryOf(r), c.expected);
    }

    // Nobody listening, and a peer nobody trusts: nothing left.
    net::HttpPostRequest request;
    request.contentType = "text/xml";
    std::string reply;
    request.url = at + "/svc";
    net::SetTrustedCaFile("");
    EXPECT_EQ(net::DeliveryOf(net::HttpPost(request, reply)), net::Delivery::NotSent) << "untrusted";
    // Trust is restored, so the missing listener is the only cause of the next failure.
    net::SetTrustedCaFile(pki->CaFile());
    const std::size_t requests = web.Requests().size();
    // The stopped server keeps its port bound without listening, so the connection is refused and
    // no other program can answer in its place.
    web.Stop();
    EXPECT_EQ(net::DeliveryOf(net::HttpPost(request, reply)), net::Delivery::NotSent) << "nobody listening";
    // The five are /svc, /gateway, /cut, /long and /slow; the plain http case was refused before
    // sending and adds none.
    EXPECT_EQ(requests, 5u) << "the untrusted exchange reached no request";
}

// The transfer texts are one table: the sentences of the e-filing, and the
// short phrases of the other messages made from them.
TEST(NetTexts, OneTableOfTransferTexts)
{
    // Each row ties a transfer library code to the number used for e-filing and to both wordings.
    // The phrase is the sentence with a small first letter and no full stop; the first letter may
    // be Č, two bytes in UTF-8, so lowering a single ASCII byte would not do.
    struct Case {
        int curlCode;
        int internetCode;
        const char* sentence;
        const char* phrase;
    } cases[] = {
        {28, 12002, "Časový limit požadavku vypršel.", "časový limit požadavku vypršel"},
        {6, 12007, "Název serveru nelze přeložit na adresu.", "název serveru nelze přeložit na adresu"},
        {7, 12029, "K serveru se nepodařilo připojit.", "k serveru se nepodařilo připojit"},
        {52, 12030, "Server ukončil spojení bez úplné odpovědi.", "server ukončil spojení bez úplné odpovědi"},
        {56, 12031, "Spojení se serverem bylo přerušeno.", "spojení se serverem bylo přerušeno"},
        {58, 12044, "Server požaduje ověření klienta certifikátem.", "server požaduje ověření klienta certifikátem"},
        {60, 12045, "Certifikát serveru nevydala důvěryhodná certifikační autorita.",
         "certifikát serveru nevydala důvěryhodná certifikační autorita"},
        {35, 12169, "Certifikát SSL je neplatný.", "certifikát SSL je neplatný"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.internetCode);
        net::TransferResult r;
        r.code = c.curlCode;
        EXPECT_EQ(net::InternetErrorCode(r), c.internetCode);
        EXPECT_EQ(net::InternetErrorText(c.internetCode), c.sentence);
        EXPECT_EQ(net::TransferFailureText(r), c.phrase);
    }
    // A number without a sentence gives an empty text, not a general one.
    EXPECT_EQ(net::InternetErrorText(12056), "");
    // This sentence is reached by its number alone; no row above leads to it from a transfer code.
    EXPECT_EQ(net::InternetErrorText(12170), "Certifikát SSL byl odvolán.");
    net::TransferResult status;
    // With only a status set, the text is built from that number.
    status.status = 503;
    EXPECT_EQ(net::TransferFailureText(status), "server odpověděl chybou HTTP 503");
    // A reply over its cap, which the transfer library ends as a failed write.
    net::TransferResult tooLong;
    tooLong.code = 23;
    // The flag chooses the wording; the code alone would say no more than that a write failed.
    tooLong.tooLong = true;
    EXPECT_EQ(net::TransferFailureText(tooLong), "odpověď serveru je delší, než program přijme");
}
