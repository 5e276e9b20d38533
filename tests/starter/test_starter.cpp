// VestoraStart: the splash's start-up decision, the status relay from a fake
// Vestora, and the update check, download and installation against an HTTPS
// update server on 127.0.0.1 with a fake installer.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaPanel.h"
#include "platform/crypto/UpdateKey.h"
#include "platform/net/NetClient.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/Testing.h"
#include "platform/vcl/Threads.h"
#include "platform/win/RegistryStore.h"
#include "starter/StartFMainWindow.h"
#include "starter/StartUpdateThread.h"
#include "starter/common/UpdateInfo.h"
#include "starter/common/UpdateLocation.h"
#include "tests/platform/net/LoopbackServers.h"
#include "tests/starter/TestSystemConfig.h"
#include "support/MainFormHook.h"
#include "support/RecordedBoxes.h"

namespace fs = std::filesystem;

namespace {

// Each fixture test gets its own scratch folder with a copied fake Vestora, a version file and a
// fresh signing key, then drives the real splash form in it. StartServer and Publish prepare the
// server side, Prepare puts files on disk, and MakeForm followed by RunStartupStep sets the
// start-up decision going. The check runs on a worker thread, so tests pump messages through
// WaitUntil before they read its outcome. Results are read from captions and counters on the form
// and from two log files, which the fake programs append to when they really run.
const char* const kProgramKey = "Software\\Tarnel-KVD\\Vestora\\Program";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The rfind with position 0 is a prefix test, so "started" also matches a line that carries
// arguments after it. A file that does not exist yet gives 0, which lets callers poll for a log
// before its first line is written.
int CountLines(const std::string& path, const std::string& word)
{
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.rfind(word, 0) == 0;
    return n;
}

template <class F>
bool WaitUntil(F condition, int seconds = 20)
{
    // A steady clock keeps the limit independent of changes to the system time. The condition is
    // tested before the deadline, so a condition that already holds succeeds whatever the limit.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Work that the worker hands to the main thread runs only when this thread asks for it. A
        // plain sleep here would leave the check's result undelivered and the wait would run into
        // its limit.
        CheckSynchronize();
        VclTest::ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void SetCheckUpdate(HKEY root, int value)
{
    HKEY key = nullptr;
    // In a void helper ASSERT_EQ leaves only the helper. The calling test goes on after a failure
    // here, without the value set.
    ASSERT_EQ(RegCreateKeyEx(root, kProgramKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    uint32_t v = static_cast<uint32_t>(value);
    RegSetValueEx(key, "Check update", 0, REG_DWORD, &v, sizeof v);
    RegCloseKey(key);
}

void ClearCheckUpdate()
{
    // Both roots are cleared because the setting can come from either. The results are ignored,
    // since the key is often not there.
    RegDeleteKey(HKEY_CURRENT_USER, kProgramKey);
    RegDeleteKey(HKEY_LOCAL_MACHINE, kProgramKey);
}

std::string Caption(TKaLabel* l) { return l->Caption().c_str(); }

using vestora_test::Screenshot;

// The SHA-512 of bytes in hex, as the system's own tool gives it.
std::string Sha512Hex(const std::string& bytes, const std::string& scratch)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before sha512sum reads it.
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
    // SHA-512 has 512 bits, so 128 hex digits, and the tool prints them before the file name. If
    // the tool could not be run, out is empty and so is the result.
    return out.substr(0, 128);
}

// A signed description naming the installer by its digest.
std::string InfoFor(const std::string& version, const std::string& installer, const std::string& scratch)
{
    // The order of lines matters: the name, the version, the digest, then the changes. The two
    // Czech lines are what the form's memo is expected to show.
    return "Vestora\r\n" + version + "\r\nSHA-512: " + Sha512Hex(installer, scratch) +
           "\r\nOpravy chyb výpočtu\r\nNové tiskové sestavy\r\n";
}

// Fixture that owns the form, the server and the settings of one test. The form is a raw pointer
// that DropForm or TearDown deletes, so a test that makes a second form must drop the first one
// before it.
class StarterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter tells apart the tests of one process and the process id tells apart parallel
        // runs, so no two tests share a folder or a log.
        static int counter = 0;
        const char* tmp = std::getenv("TMPDIR");
        base = (fs::path(tmp && *tmp ? tmp : "/tmp") /
                ("starter-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                   .string() +
               "/";
        fs::remove_all(base);
        program = base + "program/";
        fs::create_directories(program);
        // The stand-in is built beside the test programs.
        fs::copy_file(fs::path(VESTORA_PROGRAM_DIR "/../tests/fake_vestora"), program + "Vestora");
        ::chmod((program + "Vestora").c_str(), 0755);
        // The version counts as readable in this form, with three numbers and a closing dot. It
        // also decides the server folder the tests publish under, /Vestora/1.5.76/.
        std::ofstream(program + "version.ini") << "1.5.76.";
        SetUpdateProgramFolderForTests(program.c_str());
        // With a writable program folder the updates land beside the program, so this path must
        // match what the starter works out from the folder set above.
        update = program + "Update/";
        log = base + "vestora.log";
        setenv("FAKE_VESTORA_LOG", log.c_str(), 1);
        setenv("FAKE_VESTORA_TEXTS", "Načítají se data voleb ...|END", 1);
        ClearCheckUpdate();
        // Signatures made by this test's signer are accepted only after its public key is
        // installed here. TearDown puts the usual key back.
        updatekey::SetKeyForTests(signer.PublicKey());
        Application->ClearTerminated();
    }
    void TearDown() override
    {
        // The form goes first, while the server and the settings it was working with still exist.
        // Deleting a null pointer does nothing, so tests that dropped their form need no special
        // case.
        delete form;
        form = nullptr;
        mainForm.Restore();
        Application->ClearTerminated();
        VclTest::ProcessMessages();
        // The server was built from pki, so it is released before it. Releasing config also puts
        // $XDG_CONFIG_DIRS back.
        web.reset();
        config.reset();
        net::SetTrustedCaFile("");
        pki.reset();
        ClearCheckUpdate();
        updatekey::ResetKey();
        SetUpdateProgramFolderForTests("");
        unsetenv("FAKE_VESTORA_TEXTS");
        // Every fake Vestora has ended before the next test counts.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    void MakeForm()
    {
        form = CreateComponent<TStartFMainWindow>(static_cast<TComponent*>(nullptr));
        StartFMainWindow = form;
        mainForm = vestora_test::ScopedMainForm(form);
        // Short times keep the tests quick: 50 empty polls of 10 ms end the relay after about 500
        // ms of silence. The fields are set before RunStartupStep, so a test can still change them
        // between the two calls.
        form->PollMs = 10;
        form->SilentPolls = 50;
        form->EndGraceMs = 300;
        form->ClosePauseMs = 0;
        form->Show();
    }
    // The update server with the installed version's folder, and the
    // system configuration that names it.
    void StartServer()
    {
        // The order is fixed by what each step needs: the certificates exist before the server
        // that uses them, and the server before the configuration, because the port is known only
        // once the server is there.
        pki = std::make_unique<loopback::TestPki>(base);
        net::SetTrustedCaFile(pki->CaFile());
        web = std::make_unique<loopback::HttpsServer>(*pki);
        config = std::make_unique<TestSystemConfig>(base + "etc", TestSystemConfig::UpdateServer("127.0.0.1",
                                                                                                 web->Port()));
        installerLog = base + "installer.log";
        // The script logs its own path and its argument count, so a run without arguments leaves
        // "ran <path> 0". The padding is one long comment after the exit, which makes the file
        // over 200,000 bytes without changing what it does.
        installer = "#!/bin/sh\necho \"ran $0 $#\" >> '" + installerLog + "'\nexit 0\n" + std::string(200000, '#');
        // The description carries the digest of exactly these installer bytes. A test that serves
        // other bytes therefore breaks the match unless it also builds a new description.
        kInfo = InfoFor("1.5.80", installer, base + "digest.tmp");
    }
    // Puts body and its signature beside each other. The declared length changes only what the
    // server announces, not the bytes or the signature; by default the announced size is the real
    // one.
    void Publish(const std::string& path, const std::string& body, long long declared = -1)
    {
        web->Put(path, {200, body, declared});
        web->Put(path + ".sig", {200, signer.Sign(body)});
    }
    void PublishUpdate()
    {
        Publish("/Vestora/1.5.76/Update.info", kInfo);
        Publish("/Vestora/1.5.76/Update.exe", installer);
    }
    // A prepared update in the update folder, signed or not.
    void Prepare(const std::string& info, bool withExe = true, bool goodSignature = true)
    {
        fs::create_directories(update);
        // These streams are temporaries too, so each file is complete on disk before the next
        // statement runs.
        std::ofstream(update + "Update.info", std::ios::binary) << info;
        std::ofstream(update + "Update.info.sig", std::ios::binary) << signer.Sign(info);
        if (withExe) {
            std::ofstream(update + "Update.exe", std::ios::binary) << installer;
            // The wrong signature is a genuine one over other bytes, so it fails by content and
            // not because it is malformed.
            std::ofstream(update + "Update.exe.sig", std::ios::binary)
                << signer.Sign(goodSignature ? installer : installer + "x");
        }
    }
    // The server offers the update; the starter, with "Check update" on,
    // has found it.
    bool CheckWithUpdate()
    {
        StartServer();
        SetCheckUpdate(HKEY_CURRENT_USER, 1);
        PublishUpdate();
        MakeForm();
        form->RunStartupStep();
        // True means only that the worker ended in time. Whether an update was found has to be
        // read from the form.
        return WaitForCheck();
    }
    // Clears the terminated flag as well, because Ended() reads it from the shared Application and
    // the next form would otherwise seem to have ended before it began.
    void DropForm()
    {
        delete form;
        form = nullptr;
        Application->ClearTerminated();
    }
    bool Ended() { return Application->Terminated(); }
    // Counts the fake processes that really ran, over all forms of the test, while
    // MainProgramStarts belongs to one form. The process writes its line a little after it is
    // started, so tests wait for this number.
    int VestoraStarts() { return CountLines(log, "started"); }
    bool WaitForCheck() { return WaitUntil([this] { return !form->WorkerRunning(); }); }

    loopback::TestSigner signer;
    std::unique_ptr<loopback::TestPki> pki;
    std::unique_ptr<loopback::HttpsServer> web;
    std::unique_ptr<TestSystemConfig> config;
    vestora_test::ScopedHook mainForm;
    TStartFMainWindow* form = nullptr;
    std::string base, program, update, log, installer, installerLog, kInfo;
};

}  // namespace

// ------------------------------------------------------------ small rules

TEST(UpdateInfoText, SizesPathsAndLines)
{
    // Sizes are in units of 1024 bytes with the thousands set apart: 1263616 / 1024 = 1234 gives
    // "1 234  kB". Anything from 0 up to 1023 bytes reads "< 1 kB", and -1 stands for an unknown
    // size.
    const std::pair<long long, const char*> sizes[] = {
        {-1, "???"}, {0, "< 1 kB"}, {1023, "< 1 kB"}, {524288, "512  kB"}, {1263616, "1 234  kB"},
        {1264200000LL, "1 234 570  kB"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(FormatUpdateSize(bytes), text) << bytes;

    // The label holds slashes and dots on purpose. Only the three numbers may reach the path, or a
    // label could lead to another folder on the server.
    TVestoraVersion labelled(1, 5, 76, "beta/../x", 3);
    EXPECT_EQ(UpdateServerPath(labelled, "Update.info"), "/Vestora/1.5.76/Update.info");

    // Plain LF line ends and a description that stops after the version are both valid.
    TUpdateInfo two = ParseUpdateInfo("Vestora\n1.5.80\n");
    EXPECT_EQ(two.Version.Release, 80u);
    EXPECT_TRUE(two.Changes.empty());
    // Covers CRLF ends, a version with a closing dot and a last line without an end. The escape
    // and bell characters are dropped, which leaves the harmless "[31m", and the tab becomes a
    // space.
    TUpdateInfo dirty = ParseUpdateInfo(std::string("x\r\n1.6.0.\r\n\r\nA\x1b[31m\tB\x07\r\nC"));
    EXPECT_EQ(dirty.Version.Minor, 6u);
    ASSERT_EQ(dirty.Changes.size(), 2u);
    EXPECT_EQ(dirty.Changes[0], "A[31m B");
    EXPECT_EQ(dirty.Changes[1], "C");
    // Only the first 64 KB count.
    TUpdateInfo big = ParseUpdateInfo("x\n1.6.0\n\n" + std::string(70000, 'a') + "\nlast\n");
    // The 70,000 letters alone exceed 65,536 bytes, so the cut falls inside them and "last" is
    // never reached. The nine bytes before them count too, which keeps the line shorter than 64
    // KB.
    ASSERT_EQ(big.Changes.size(), 1u);
    EXPECT_LT(big.Changes[0].size(), 64u * 1024);
}

// An installer download writes no more than the server announced and, when
// it announced nothing, no more than a few times a real installer (128 MiB),
// not the 512 MiB any download may take.
TEST(UpdateInfoText, AnInstallerDownloadIsCappedNearAnInstallersSize)
{
    const std::pair<std::int64_t, std::int64_t> caps[] = {
        {-1, 134217728},              // no length announced
        {0, 134217728},               // a length of nothing
        {48119000, 48119000},         // a real installer's announced length
        {134217729, 134217728},       // just over the ceiling
        {536870912, 134217728},       // the general download ceiling
    };
    // An announced length is the limit only when it is above zero and below the ceiling. Taking 0
    // literally would refuse every byte of an installer whose length is not known.
    for (const auto& [announced, cap] : caps)
        EXPECT_EQ(InstallerDownloadCap(announced), cap) << announced;
}

TEST_F(StarterTest, CheckUpdateSetting)
{
    // The user's value wins over the machine's, and the machine's over the system configuration:
    // user 0 with machine 1 is off, and machine 0 with configuration 1 is off. With no value
    // anywhere the check is off.
    struct Case {
        int user, machine, config;  // -1: no key (no section)
        bool on;
    } cases[] = {
        {0, 1, -1, false}, {-1, -1, -1, false}, {1, -1, -1, true},
        {-1, 1, -1, true}, {-1, -1, 1, true},   {-1, 0, 1, false},
    };
    for (const Case& c : cases) {
        ClearCheckUpdate();
        if (c.user >= 0)
            SetCheckUpdate(HKEY_CURRENT_USER, c.user);
        if (c.machine >= 0)
            SetCheckUpdate(HKEY_LOCAL_MACHINE, c.machine);
        // Lives for one turn of the loop, so its destructor restores the environment before the
        // next case sets its own.
        TestSystemConfig sys(base + "etc" + std::to_string(c.config),
                             c.config < 0 ? "" : "[Software\\Tarnel-KVD\\Vestora\\Program]\nCheck update=" +
                                                     std::to_string(c.config) + "\n");
        EXPECT_EQ(TStartFMainWindow::IsUpdateCheckEnabled(), c.on) << c.user << " " << c.machine << " " << c.config;
    }
}

// ------------------------------------------------------------ start-up

TEST_F(StarterTest, UnknownVersionStartsVestoraAtOnce)
{
    for (const char* text : {"1.2", ""}) {
        std::ofstream(program + "version.ini") << text;
        // The check is switched on although no server runs. That Vestora starts without any wait
        // shows that an unknown version skips the check.
        SetCheckUpdate(HKEY_CURRENT_USER, 1);
        MakeForm();
        form->RunStartupStep();
        EXPECT_TRUE(Ended()) << text;
        EXPECT_TRUE(form->SpeedButton1->Visible());
        // Fails only when the label is visible with a text other than "verze 1.1.1". A hidden
        // label passes whatever it says.
        EXPECT_FALSE(form->Label4->Visible() && Caption(form->Label4) != "verze 1.1.1");
        EXPECT_EQ(form->MainProgramStarts, 1);
        DropForm();
    }
    EXPECT_TRUE(WaitUntil([this] { return VestoraStarts() == 2; }));
}

TEST_F(StarterTest, RelayShowsStatusTextsUntilEnd)
{
    MakeForm();
    // "END " is a status like any other; the relay ends at "END" alone.
    setenv("FAKE_VESTORA_TEXTS", "Načítají se data voleb ...|~100|END |~100|Otevírá se okno\x01\x1b|END", 1);
    const auto start = std::chrono::steady_clock::now();
    // Returns only when the relay is over, so the captions can be read straight away. The texts
    // pause for 100 ms at a time, well below the 500 ms of silence that would end it.
    form->RunStartupStep();
    EXPECT_TRUE(Ended());
    // The control characters at the end of the sent text are gone, and the closing "END" has not
    // replaced the last status.
    EXPECT_EQ(Caption(form->Label3), "Akce: Otevírá se okno");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(form->Relayed);
    EXPECT_EQ(Caption(form->Label1), "Spouští se program");
    EXPECT_EQ(Caption(form->Label4), "verze 1.5.76");
    Screenshot(form, "starter_relay");
}

TEST_F(StarterTest, RelayInOneBurstEndsAtOnce)
{
    MakeForm();
    form->SilentPolls = 1000;  // only "END" can end it soon
    const auto start = std::chrono::steady_clock::now();
    form->RunStartupStep();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Caption(form->Label3), "Akce: Načítají se data voleb ...");
    // 1000 polls of 10 ms would take 10 seconds, so a relay that missed "END" and waited for
    // silence would break this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(StarterTest, RelayEndsOnSilenceNotWhileTextsComeIn)
{
    // A text every 40 polls keeps it going; 50 empty polls end it.
    setenv("FAKE_VESTORA_TEXTS", "a|~400|b|~400|c|~400|d", 1);
    MakeForm();
    const auto start = std::chrono::steady_clock::now();
    form->RunStartupStep();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Caption(form->Label3), "Akce: d");
    // The three pauses add up to 1200 ms. If the empty polls were counted from the start and not
    // from the last text, the relay would end near 500 ms and show "b".
    EXPECT_GT(took, std::chrono::milliseconds(1200));
    EXPECT_LT(took, std::chrono::seconds(6));
}

TEST_F(StarterTest, RelayWithTheRealTimingEndsAfterFiveSilentSeconds)
{
    setenv("FAKE_VESTORA_TEXTS", "a", 1);
    MakeForm();
    form->PollMs = 50;
    form->SilentPolls = 100;
    // 100 polls of 50 ms give the five silent seconds. Waiting out this grace time as well would
    // bring the total to about 15 seconds, beyond the limit of nine below.
    form->EndGraceMs = 10000;
    const auto start = std::chrono::steady_clock::now();
    form->RunStartupStep();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(Ended());
    EXPECT_GE(took, std::chrono::milliseconds(4900));
    // The fake has ended, so the wait for its "END" stops at once.
    EXPECT_LT(took, std::chrono::seconds(9));
}

// ------------------------------------------------------------ prepared update

TEST_F(StarterTest, PreparedUpdateOfferedOnlyWhenNewerCompleteAndSigned)
{
    // Needed here for the installer and kInfo it fills in. It must come before the cases, which
    // copy kInfo when the array is built.
    StartServer();
    struct Case {
        std::string info;
        bool exe, good, offered;
    } cases[] = {
        {kInfo, true, true, true},
        {"Vestora\r\n1.5.76\r\n\r\nstejná\r\n", true, true, false},
        {kInfo, false, true, false},
        {kInfo, true, false, false},
        // A signed description without the installer's digest binds none.
        {"Vestora\r\n1.5.80\r\n\r\nOpravy chyb výpočtu\r\n", true, true, false},
        // A signed description naming another installer than the signed one beside it.
        {InfoFor("1.5.80", "#!/bin/sh\nexit 0\n", base + "other.tmp"), true, true, false},
    };
    for (const Case& c : cases) {
        // Without this, an Update.exe from an earlier case would stay and complete the case that
        // is meant to lack one.
        fs::remove_all(update);
        Prepare(c.info, c.exe, c.good);
        MakeForm();
        // CheckPreparedUpdate is called directly, without RunStartupStep, so the test supplies the
        // version to compare with.
        form->InstalledVersion.Parse("1.5.76.");
        EXPECT_EQ(form->CheckPreparedUpdate(), c.offered) << c.info << c.exe << c.good;
        delete form;
        form = nullptr;
    }
    // A file changed after it was verified once is refused on the next run.
    fs::remove_all(update);
    Prepare(kInfo);
    std::ofstream(update + "Update.exe", std::ios::app) << "tampered";
    MakeForm();
    form->InstalledVersion.Parse("1.5.76.");
    EXPECT_FALSE(form->CheckPreparedUpdate());
}

TEST_F(StarterTest, PreparedUpdateInstalledThenVestoraStarts)
{
    StartServer();
    Prepare(kInfo);
    MakeForm();
    form->RunStartupStep();
    EXPECT_EQ(Caption(form->Label3), "Stav:  Na disku počítače je aktualizace připravená k instalaci");
    EXPECT_EQ(std::string(form->KaButton1->Caption().c_str()), "Spustit aktualizaci");
    EXPECT_TRUE(form->KaPanel1->Visible());
    // This button only downloads, and there is nothing left to download when the files are already
    // on disk.
    EXPECT_FALSE(form->KaButton2->Visible());
    EXPECT_EQ(Caption(form->KaLabel7), "Nalezená verze:  1.5.80");
    // The two change lines only: the digest line of the description is not shown to the user.
    ASSERT_EQ(form->Memo1->Lines()->Count(), 2);
    Screenshot(form, "starter_prepared");
    form->KaButton1->Click();
    EXPECT_TRUE(Ended());
    // The click returns after the installer has finished, so its log needs no wait. Vestora is
    // left running on its own, so the next line has to wait for it.
    EXPECT_EQ(CountLines(installerLog, "ran " + update + "Update.exe 0"), 1);
    EXPECT_TRUE(WaitUntil([this] { return VestoraStarts() == 1; }));
    EXPECT_FALSE(form->KaPanel1->Visible());
    Screenshot(form, "starter_after_install");
    // Nothing is deleted after the installer: the update stays prepared.
    EXPECT_TRUE(fs::exists(update + "Update.exe"));
}

// ------------------------------------------------------------ check

TEST_F(StarterTest, CheckOutcomesAgainstTheServer)
{
    StartServer();
    SetCheckUpdate(HKEY_CURRENT_USER, 1);
    // No folder for the installed version: no connection.
    MakeForm();
    form->RunStartupStep();
    // Read before WaitForCheck starts pumping, while the check's outcome has not yet replaced this
    // text.
    EXPECT_EQ(Caption(form->Label3), "Akce:  Zjišťují se nové aktualizace .....");
    ASSERT_TRUE(WaitForCheck());
    EXPECT_TRUE(Ended());
    // Vestora's own status has already replaced the check's message, because the relay runs once
    // the check has failed.
    EXPECT_EQ(Caption(form->Label3).rfind("Akce: Načítají", 0), 0u);
    EXPECT_EQ(form->MainProgramStarts, 1);
    EXPECT_EQ(web->Requests().front(), "GET /Vestora/1.5.76/Update.info");
    DropForm();

    // Info without its installer: no update.
    setenv("FAKE_VESTORA_TEXTS", "", 1);
    Publish("/Vestora/1.5.76/Update.info", kInfo);
    MakeForm();
    form->RunStartupStep();
    ASSERT_TRUE(WaitForCheck());
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Caption(form->Label3),
              "Stav:  Nové aktualizace programu nejsou k dispozici. Spouští se program Vestora .....");
    // Kept in a local so that begin and end below belong to the same list.
    const auto req = web->Requests();
    EXPECT_NE(std::find(req.begin(), req.end(), "HEAD /Vestora/1.5.76/Update.exe"), req.end());
    DropForm();
    // The log is shared by both forms of this test, so the total is two although each form started
    // Vestora once.
    EXPECT_TRUE(WaitUntil([this] { return VestoraStarts() == 2; }));
}

TEST_F(StarterTest, CheckWithoutConnectionShowsTheMessage)
{
    StartServer();
    SetCheckUpdate(HKEY_CURRENT_USER, 1);
    setenv("FAKE_VESTORA_TEXTS", "", 1);
    MakeForm();
    form->RunStartupStep();
    ASSERT_TRUE(WaitForCheck());
    // The server is running but nothing is published on it. A description that cannot be fetched
    // is reported as a failed connection, not as a lack of updates.
    EXPECT_EQ(Caption(form->Label3),
              "Stav:  Nepodařilo se spojit s internetovým serverem. Spouští se program Vestora .....");
}

TEST_F(StarterTest, TwoLineInfoAndNoLengthAreOffered)
{
    StartServer();
    SetCheckUpdate(HKEY_CURRENT_USER, 1);
    Publish("/Vestora/1.5.76/Update.info", "Vestora\n1.5.80\nSHA-512: " + Sha512Hex(installer, base + "d.tmp") + "\n");
    Publish("/Vestora/1.5.76/Update.exe", installer, -2);
    MakeForm();
    form->RunStartupStep();
    ASSERT_TRUE(WaitForCheck());
    EXPECT_FALSE(Ended());
    EXPECT_EQ(Caption(form->Label3), "Stav:  Byla nalezena aktualizace programu Vestora");
    EXPECT_EQ(Caption(form->KaLabel8), "Velikost aktualizace:  < 1 kB");
    EXPECT_EQ(form->Memo1->Lines()->Count(), 0);
    EXPECT_TRUE(form->KaButton1->Enabled());
    EXPECT_EQ(form->MainProgramStarts, 0);
}

TEST_F(StarterTest, DownloadVerifyInstallThenStartVestora)
{
    ASSERT_TRUE(CheckWithUpdate());
    EXPECT_EQ(Caption(form->KaLabel7), "Nalezená verze:  1.5.80");
    EXPECT_EQ(Caption(form->KaLabel8), "Velikost aktualizace:  " + FormatUpdateSize(installer.size()));
    EXPECT_EQ(std::string(form->KaButton1->Caption().c_str()), "Stáhnout a provést aktualizaci");
    Screenshot(form, "starter_update_found");
    form->KaButton1->Click();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(CountLines(installerLog, "ran " + update + "Update.exe 0"), 1);
    EXPECT_TRUE(WaitUntil([this] { return VestoraStarts() == 1; }));
    EXPECT_EQ(form->MainProgramStarts, 1);
    EXPECT_EQ(ReadAll(update + "Update.exe"), installer);
    // The download is written under the ".part" name, so a leftover would mean that it was not
    // moved into place or cleaned up.
    EXPECT_FALSE(fs::exists(update + "Update.exe.part"));
    // The download's progress: whole percents, each shown once, rising.
    int last = 0, shown = 0;
    for (const std::string& line : form->StatusLog) {
        int percent = -1;
        // Other status lines do not match the text before the number and are passed over. The
        // double percent sign stands for a literal one.
        if (std::sscanf(line.c_str(), "Akce:  Stahuje se aktualizace programu Vestora [ %d %% ]", &percent) == 1) {
            // Since last begins at 0, the first percentage shown has to be at least 1, and a
            // repeated value fails as well.
            EXPECT_GT(percent, last) << line;
            last = percent;
            ++shown;
        }
    }
    EXPECT_GT(shown, 0);
    EXPECT_LE(last, 100);
    form->ShowDownloadPercent(42);
    EXPECT_EQ(Caption(form->Label3), "Akce:  Stahuje se aktualizace programu Vestora [ 42 % ]");
}

TEST_F(StarterTest, TamperedPayloadOrUntrustedServerRunsNothing)
{
    for (int variant = 0; variant < 3; ++variant) {
        ASSERT_TRUE(CheckWithUpdate());
        // The change is made after the check has found a good update, so it is the download that
        // has to refuse it. Variant 0 keeps the old signature beside the changed bytes, and
        // variant 1 takes away the certificate that the server is checked against.
        if (variant == 0)
            web->Put("/Vestora/1.5.76/Update.exe", {200, installer + "evil"});
        else if (variant == 2)
            // An older installer, signed, served with the newer description.
            Publish("/Vestora/1.5.76/Update.exe", "#!/bin/sh\necho \"ran $0 $#\" >> '" + installerLog + "'\n");
        else
            net::SetTrustedCaFile(base + "missing-ca.pem");
        form->KaButton1->Click();
        EXPECT_TRUE(Ended());
        // The older installer of variant 2 writes to the same log, so a missing file shows that
        // neither of them ran.
        EXPECT_FALSE(fs::exists(installerLog)) << variant;
        EXPECT_TRUE(!fs::exists(update) || fs::is_empty(update)) << variant;
        EXPECT_EQ(form->MainProgramStarts, 1);
        DropForm();
        web.reset();
        // Must be released before StartServer runs again. Assigning over it would build the new
        // configuration first and then destroy the old one, whose destructor would put the earlier
        // $XDG_CONFIG_DIRS back over the new value.
        config.reset();
        pki.reset();
    }
    EXPECT_TRUE(WaitUntil([this] { return VestoraStarts() == 3; }));
}

// A download that fails in any way leaves the update prepared before as it
// was, still verified.
TEST_F(StarterTest, FailedDownloadKeepsTheUpdatePreparedBefore)
{
    StartServer();
    const std::string older = "#!/bin/sh\nexit 3\n";
    struct Case {
        const char* what;
        std::function<void()> serve;
    } cases[] = {
        {"short installer",
         [&] {
             // Each case first publishes a complete good update and then spoils one part, which
             // also undoes what the case before it spoiled.
             PublishUpdate();
             web->Put("/Vestora/1.5.76/Update.exe", {200, installer.substr(0, 1000), (long long)installer.size()});
         }},
        {"installer signature wrong",
         [&] {
             PublishUpdate();
             web->Put("/Vestora/1.5.76/Update.exe.sig", {200, signer.Sign(installer + "x")});
         }},
        {"description signature wrong",
         [&] {
             PublishUpdate();
             web->Put("/Vestora/1.5.76/Update.info.sig", {200, signer.Sign(kInfo + "x")});
         }},
        {"signed installer of another digest",
         [&] {
             PublishUpdate();
             Publish("/Vestora/1.5.76/Update.exe", older);
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(update);
        Prepare(kInfo);
        c.serve();
        TVestoraVersion installed;
        installed.Parse("1.5.76.");
        TStartUpdateThread worker(TStartUpdateThread::Download, UpdateServer{"127.0.0.1", web->Port()}, installed,
                                  update);
        // Set by hand because no check runs before this download, and before Start so that the
        // thread sees it from the beginning.
        worker.ExeSize = static_cast<long long>(installer.size());
        worker.Start();
        worker.WaitFor();
        EXPECT_EQ(worker.Outcome, TStartUpdateThread::NoUpdate) << c.what;
        EXPECT_EQ(ReadAll(update + "Update.exe"), installer) << c.what;
        EXPECT_EQ(ReadAll(update + "Update.info"), kInfo) << c.what;
        TUpdateInfo info;
        // Comparing two files is not enough: this also checks their signatures and the digest, so
        // it would catch an old installer left with a new signature.
        EXPECT_TRUE(VerifyPreparedUpdate(update, info)) << c.what;
        EXPECT_FALSE(fs::exists(update + "Update.exe.part")) << c.what;
    }
}

TEST_F(StarterTest, DownloadOnlyLeavesTheUpdateForTheNextStart)
{
    ASSERT_TRUE(CheckWithUpdate());
    form->KaButton2->Click();
    EXPECT_TRUE(Ended());
    // With the download-only button the splash closes without following Vestora's status texts.
    EXPECT_FALSE(form->Relayed);
    EXPECT_EQ(form->MainProgramStarts, 1);
    EXPECT_FALSE(fs::exists(installerLog));
    EXPECT_EQ(ReadAll(update + "Update.info"), kInfo);
    DropForm();
    // The next start offers the verified files.
    MakeForm();
    form->RunStartupStep();
    EXPECT_EQ(std::string(form->KaButton1->Caption().c_str()), "Spustit aktualizaci");
    // A new form counts from zero. The single start in the log below comes from the first form,
    // and this one waits for the user's choice.
    EXPECT_EQ(form->MainProgramStarts, 0);
    EXPECT_TRUE(WaitUntil([this] { return VestoraStarts() == 1; }));
}

TEST_F(StarterTest, FailedDownloadOnlyLeavesNothingAndVestoraRunsOnce)
{
    ASSERT_TRUE(CheckWithUpdate());
    // The installer announces more than it sends: a short download.
    web->Put("/Vestora/1.5.76/Update.exe", {200, installer.substr(0, 1000), (long long)installer.size()});
    form->KaButton2->Click();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(form->MainProgramStarts, 1);
    EXPECT_TRUE(!fs::exists(update) || fs::is_empty(update));
    EXPECT_TRUE(WaitUntil([this] { return VestoraStarts() == 1; }));
}

TEST_F(StarterTest, SkipDuringTheCheckStartsExactlyOneVestora)
{
    StartServer();
    SetCheckUpdate(HKEY_CURRENT_USER, 1);
    web->Put("/Vestora/1.5.76/Update.info", {200, kInfo, -1, 1500});
    // Published by hand, since Publish has no parameter for the extra field in the answer above.
    web->Put("/Vestora/1.5.76/Update.info.sig", {200, signer.Sign(kInfo)});
    // The rest of the update is complete, so the late check would really find one. Otherwise the
    // hidden panel below would prove nothing.
    Publish("/Vestora/1.5.76/Update.exe", installer);
    setenv("FAKE_VESTORA_TEXTS", "", 1);
    MakeForm();
    form->RunStartupStep();
    Screenshot(form, "starter_checking");
    form->SpeedButton1->Click();
    // The skip button goes away and the status line says what happens now.
    EXPECT_FALSE(form->SpeedButton1->Visible());
    EXPECT_EQ(Caption(form->Label3), "Stav:  Spouští se program Vestora .....");
    EXPECT_TRUE(Ended());
    // The check's late result changes nothing.
    WaitUntil([] { return false; }, 2);
    EXPECT_EQ(form->MainProgramStarts, 1);
    EXPECT_FALSE(form->KaPanel1->Visible());
    EXPECT_TRUE(WaitUntil([this] { return VestoraStarts() == 1; }));
}
