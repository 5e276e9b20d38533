// Import plug-ins from the main window's menu: the installation's
// machine.ini lists the test plug-in, start-up makes its item, choosing it
// opens the imported estimate new and unsaved; failures show "Import se
// nezdařil." and open nothing; a plug-in that others could have changed is
// not loaded at all.
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/MessageWindow.h"
#include "Kalix/core/Kalist.h"
#include "ShellFixture.h"
#include "bank/model/SuperData.h"
#include "model/Posudek.h"
#include "platform/win/ImportPlugin.h"
#include "platform/win/RegistryStore.h"
#include "shell/FPosudek.h"
#include "shell/Ending.h"
#include "shell/ImportPlugins.h"
#include "shell/Startup.h"
#include "shell/StartupMainWindow.h"
#include "support/RegistryTree.h"
#include "support/ScopedEnv.h"
#include "support/ScopedHook.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;
using vestora_test::ScopedEnv;

namespace {

bool CopyFile(const std::string& from, const std::string& to, mode_t mode)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    out.close();
    return in.good() && chmod(to.c_str(), mode) == 0;
}

class ImportPlugins : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Filtry");
        const char* tmp = std::getenv("TMPDIR");
        base = std::string(tmp && *tmp ? tmp : "/tmp") + "/import-XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        chmod(base.c_str(), 0755);
        plugins = base + "/plugins";
        ASSERT_EQ(mkdir(plugins.c_str(), 0755), 0);
        chmod(plugins.c_str(), 0755);  // whatever the umask
        plugin = plugins + "/import.so";
        ASSERT_TRUE(CopyFile(std::string(::vestora_test::TestProgramsDir()) + "/test_import_plugin.so", plugin, 0755));
        mark = base + "/called";
        env.push_back(std::make_unique<ScopedEnv>("VESTORA_TEST_IMPORT_MARK", mark));
        env.push_back(std::make_unique<ScopedEnv>("VESTORA_TEST_IMPORT_RESULT", "0"));
        env.push_back(std::make_unique<ScopedEnv>("VESTORA_TEST_IMPORT_RECORD", ""));
        InstallImportPlugins();
    }
    void TearDown() override
    {
        env.clear();
        ShellFixture::TearDown();
        runImportPlugin.Restore();
        std::string cmd = "chmod -R u+w '" + base + "' && rm -rf '" + base + "'";
        (void)std::system(cmd.c_str());
    }
    // The installation's machine.ini listing one plug-in.
    void ListInMachineIni(const std::string& path)
    {
        const std::string dir = base + "/xdg/Tarnel-KVD";
        ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
        std::ofstream ini(dir + "/machine.ini", std::ios::binary);
        ini << "[Software\\TARNEL-KVD\\Filtry\\Terén]\r\nName=Import z terénu\r\nPath=" << path << "\r\n";
        ini.close();
        env.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_DIRS", base + "/xdg"));
    }
    // The record the plug-in hands over.
    void HandOver(TKaDataClassObject& record)
    {
        TMemoryStream ms;
        record.Write(&ms);
        HandOverBytes(std::string(ms.Bytes().begin(), ms.Bytes().end()));
    }
    void HandOverBytes(const std::string& bytes)
    {
        const std::string file = base + "/record.bin";
        std::ofstream(file, std::ios::binary) << bytes;
        env.push_back(std::make_unique<ScopedEnv>("VESTORA_TEST_IMPORT_RECORD", file));
    }
    // Start-up's menu item, chosen as the user does.
    void Choose()
    {
        PrepareMainWindowCommands(main);
        ASSERT_TRUE(main->BImportMain->Enabled);
        ASSERT_NE(main->ImportItems[0], nullptr);
        EXPECT_EQ(main->ImportItems[0]->Caption, AnsiString("Import z terénu"));
        main->ImportItems[0]->Click();
        VclTest::ProcessMessages();
    }
    bool Called() const { return access(mark.c_str(), F_OK) == 0; }
    int Failures() const
    {
        int n = 0;
        for (const auto& b : boxes.boxes)
            if (std::string(b.Text.c_str()) == "Import se nezdařil.") {
                EXPECT_EQ(std::string(b.Caption.c_str()), "Zpráva");
                ++n;
            }
        return n;
    }

    std::string base, plugins, plugin, mark;
    std::vector<std::unique_ptr<ScopedEnv>> env;
    vestora_test::ScopedHook runImportPlugin;
};

TEST_F(ImportPlugins, TheMenuItemOpensTheImportedEstimateUnsaved)
{
    TKaDataClassObject record(&DC_SUPER_DATA);
    record.SetDword("Metodika", 1025);
    record.SetString("LV", "1234");
    for (const char* name : {"Lhota", "Dolní Lhota"}) {
        auto* deed = new TKaDataClassObject(&DC_SUPER_LV);
        deed->SetString("Název", name);
        record.GetList("Listy vlastnictvi")->Insert(deed);
    }
    HandOver(record);
    ListInMachineIni(plugin);
    const int before = DocumentCount();
    Choose();
    EXPECT_TRUE(Called());
    EXPECT_EQ(Failures(), 0);
    ASSERT_EQ(DocumentCount(), before + 1);
    auto* review = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->FileName.IsEmpty()) << "a new document";
    EXPECT_FALSE(review->Saved);
    EXPECT_EQ(review->GetReviewType(), GetReviewTypeQuorvia());
    // The estimate's items are taken over (the conversion itself is the bank
    // model's test); one part per title deed.
    EXPECT_EQ(review->GetReviewData()->GetDword("Metodika"), 1025u);
    ASSERT_EQ(review->GetPartCount(), 2u);
    EXPECT_EQ(std::string(review->GetPart(1)->GetData()->GetString("Název").c_str()), "Dolní Lhota");
    auto* window = dynamic_cast<TFPosudekBar*>(review->Window);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), window);
    Screenshot(window, "import_estimate");
}

TEST_F(ImportPlugins, FailuresShowTheMessageAndOpenNothing)
{
    TKaDataClassObject record(&DC_SUPER_DATA);
    TMemoryStream good;
    record.Write(&good);
    const std::string bytes(good.Bytes().begin(), good.Bytes().end());
    struct Case {
        const char* name;
        const char* result;
        std::string bytes;
    } cases[] = {
        {"the plug-in answers 1", "1", bytes},
        {"a stream cut short", "0", bytes.substr(0, bytes.size() / 2)},
        {"an empty stream", "0", std::string()},
        {"bytes of another kind", "0", std::string(64, 'x')},
    };
    ListInMachineIni(plugin);
    PrepareMainWindowCommands(main);
    int failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv result("VESTORA_TEST_IMPORT_RESULT", c.result);
        HandOverBytes(c.bytes);
        const int before = DocumentCount();
        main->ImportItems[0]->Click();
        VclTest::ProcessMessages();
        EXPECT_EQ(Failures(), ++failures);
        EXPECT_EQ(DocumentCount(), before);
    }
}

// A building whose wear kind the bank's cost page does not offer (the
// analytic method, whose wear the estimate would count as none beside the
// 30 % it sends; no kind at all; a code of no method): the import is
// refused with its reason in words, and no estimate opens.
TEST_F(ImportPlugins, AWearKindTheCostPageDoesNotOfferIsRefusedWithItsReason)
{
    const std::string offers = " Stránka Stavba nabízí: Lineární metoda, Semikvadratická metoda, Kvadratická "
                               "metoda, Kubická metoda, Odborný odhad opotřebení. Zvolte jeden z nich v programu, "
                               "ze kterého odhad importujete, a import opakujte.";
    const struct {
        unsigned char kind;
        const char* reason;
    } cases[] = {
        {2, "uvádí analytický způsob výpočtu opotřebení, který stránka Stavba odhadu nenabízí (opotřebení stavby "
            "by se nezapočetlo)."},
        {255, "neuvádí způsob výpočtu opotřebení."},
        {7, "uvádí způsob výpočtu opotřebení s kódem 7, který program nenabízí."},
    };
    ListInMachineIni(plugin);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TKaDataClassObject record(&DC_SUPER_DATA);
        auto* building = new TKaDataClassObject(&DC_SUPER_OBJECT);
        building->SetByte("Typ", 0);
        building->SetString("Name", "Dům");
        building->SetByte("Opotrebeni typ", c.kind);
        building->SetDouble("Opotrebeni", 30.0);
        record.GetList("Objects")->Insert(building);
        HandOver(record);
        const int before = DocumentCount();
        boxes.boxes.clear();
        Choose();
        EXPECT_TRUE(Called());
        EXPECT_EQ(DocumentCount(), before);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()),
                  "Import se nezdařil: stavba „Dům“ " + std::string(c.reason) + offers);
        EXPECT_EQ(std::string(boxes.boxes[0].Caption.c_str()), "Zpráva");
    }
}

TEST_F(ImportPlugins, APluginOthersCouldChangeIsNotLoaded)
{
    TKaDataClassObject record(&DC_SUPER_DATA);
    HandOver(record);
    // Writable by its group: the menu item does nothing at all.
    ASSERT_EQ(chmod(plugin.c_str(), 0775), 0);
    ListInMachineIni(plugin);
    const int before = DocumentCount();
    Choose();
    EXPECT_FALSE(Called());
    EXPECT_EQ(DocumentCount(), before);
    EXPECT_TRUE(boxes.boxes.empty()) << "refused silently";
    ASSERT_EQ(chmod(plugin.c_str(), 0755), 0);

    // The other refusals, straight at the loader.
    const std::string noEntry = plugins + "/noentry.so";
    ASSERT_TRUE(CopyFile(std::string(::vestora_test::TestProgramsDir()) + "/test_import_noentry.so", noEntry, 0755));
    const std::string open = base + "/open";
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_TRUE(CopyFile(plugin, open + "/import.so", 0755));
    const std::string linkToOpen = plugins + "/link.so";
    ASSERT_EQ(symlink((open + "/import.so").c_str(), linkToOpen.c_str()), 0);
    ASSERT_TRUE(CopyFile(plugin, plugins + "/others.so", 0757));
    // A folder two levels up that anyone may write: whoever may could rename
    // the folder below and put another one in its place. With the sticky
    // bit (as /tmp has) no one else can.
    const std::string wide = base + "/wide", sticky = base + "/sticky";
    for (const std::string& top : {wide, sticky}) {
        ASSERT_EQ(mkdir(top.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((top + "/plugins").c_str(), 0755), 0);
        ASSERT_EQ(chmod((top + "/plugins").c_str(), 0755), 0);
        ASSERT_TRUE(CopyFile(plugin, top + "/plugins/import.so", 0755));
    }
    ASSERT_EQ(chmod(wide.c_str(), 0777), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    struct Case {
        std::string path;
        platform::PluginRefusal why;
    } cases[] = {
        {"plugins/import.so", platform::PluginRefusal::RelativePath},
        {"", platform::PluginRefusal::RelativePath},
        {plugins + "/missing.so", platform::PluginRefusal::NotFound},
        {plugins, platform::PluginRefusal::NotFound},
        {plugins + "/others.so", platform::PluginRefusal::Writable},
        {open + "/import.so", platform::PluginRefusal::Writable},
        {linkToOpen, platform::PluginRefusal::Writable},
        {wide + "/plugins/import.so", platform::PluginRefusal::Writable},
        {sticky + "/plugins/import.so", platform::PluginRefusal::None},
        {noEntry, platform::PluginRefusal::NoEntry},
        {plugin, platform::PluginRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::PluginRefusal why = platform::PluginRefusal::NotLoadable;
        VestoraImportSS entry = platform::LoadImportPlugin(c.path, &why);
        EXPECT_EQ(static_cast<int>(why), static_cast<int>(c.why));
        EXPECT_EQ(entry != nullptr, c.why == platform::PluginRefusal::None);
    }
    EXPECT_FALSE(Called());
}

TEST_F(ImportPlugins, AnIndexOutsideTheListDoesNothing)
{
    ListInMachineIni(plugin);
    PrepareMainWindowCommands(main);
    const int before = DocumentCount();
    for (int index : {-1, 1, 19, 20, 1000})
        RunImportPlugin(main, index);
    RunImportPlugin(nullptr, 0);
    EXPECT_FALSE(Called());
    EXPECT_EQ(DocumentCount(), before);
}

}  // namespace

namespace {

// A plug-in that waits (for a device, the network): it reads its record from
// a pipe the test writes only later. The program waits for it behind the
// wait window with "Přerušit" and keeps handling its messages; stopped by
// "Přerušit", Escape, the wait's close box or the program's end, the import
// returns at once, and what the plug-in hands over afterwards is dropped.
class BlockingImport : public ImportPlugins {
protected:
    void SetUp() override
    {
        ImportPlugins::SetUp();
        fifo = base + "/record.fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        done = base + "/returned";
        env.push_back(std::make_unique<ScopedEnv>("VESTORA_TEST_IMPORT_RECORD", fifo));
        env.push_back(std::make_unique<ScopedEnv>("VESTORA_TEST_IMPORT_DONE", done));
        ListInMachineIni(plugin);
        PrepareMainWindowCommands(main);
    }
    void TearDown() override
    {
        Release();
        ImportPlugins::TearDown();
    }
    // The record written into the pipe: the plug-in returns.
    void Release()
    {
        if (released)
            return;
        released = true;
        TKaDataClassObject record(&DC_SUPER_DATA);
        record.SetDword("Metodika", 1025);
        TMemoryStream ms;
        record.Write(&ms);
        const std::string bytes(ms.Bytes().begin(), ms.Bytes().end());
        for (int i = 0; i < 500; ++i) {
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
                close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the plug-in never read its pipe";
    }
    bool Returned() const { return access(done.c_str(), F_OK) == 0; }
    // Until the plug-in has returned (a few seconds at most), the program's
    // messages handled meanwhile.
    bool WaitUntilReturned()
    {
        for (int i = 0; i < 500 && !Returned(); ++i) {
            VclTest::ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        VclTest::ProcessMessages();
        return Returned();
    }
    std::string fifo, done;
    bool released = false;
};

TEST_F(BlockingImport, ItWaitsBehindTheWaitWindowAndItsEstimateOpensWhenItReturns)
{
    // The program goes on meanwhile: its timers run, the wait window stands
    // with "Přerušit" in reach, and the plug-in is released from there.
    int ticks = 0;
    TTimer ticker(nullptr);
    ticker.SetInterval(5);
    ticker.OnTimer = [&ticks](TObject*) { ++ticks; };
    ticker.SetEnabled(true);
    bool waitShown = false;
    vestora_test::ScopedHook waiting(MessageWindow::OnWaiting, [&](MessageWindow& w) {
        TFMessage* form = w.Form();
        waitShown = form && form->Visible() && form->BPrerusit->Visible() && form->BPrerusit->Enabled() &&
                    std::string(form->Zprava1->Text().c_str()) == "Probíhá import dat ...";
        if (form)
            Screenshot(form, "import_wait");
        const int before = ticks;
        for (int i = 0; i < 20; ++i) {
            VclTest::ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GT(ticks, before) << "the program stood still while the plug-in waited";
        EXPECT_FALSE(Returned());
        std::thread([this] { Release(); }).detach();
    });
    const int before = DocumentCount();
    Choose();
    ticker.SetEnabled(false);
    EXPECT_TRUE(waitShown);
    EXPECT_TRUE(Returned());
    EXPECT_EQ(Failures(), 0);
    ASSERT_EQ(DocumentCount(), before + 1);
    auto* review = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->GetReviewData()->GetDword("Metodika"), 1025u);
}

TEST_F(BlockingImport, StoppedItReturnsAtOnceAndWhatThePluginHandsOverLaterIsDropped)
{
    enum class Way { Prerusit, Escape, CloseBox, ProgramEnd };
    const struct {
        Way way;
        const char* name;
    } ways[] = {{Way::Prerusit, "Přerušit"},
                {Way::Escape, "Escape"},
                {Way::CloseBox, "the wait's close box"},
                {Way::ProgramEnd, "the end of the session"}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        released = false;
        std::filesystem::remove(done);
        vestora_test::ScopedHook waiting(MessageWindow::OnWaiting, [&](MessageWindow& wait) {
            TFMessage* form = wait.Form();
            ASSERT_NE(form, nullptr);
            switch (w.way) {
            case Way::Prerusit:
                VclTest::Click(form->BPrerusit, 10, 10);
                break;
            case Way::Escape:
                VclTest::PressKey(VK_ESCAPE);
                break;
            case Way::CloseBox:
                VclTest::CloseWindow(form);
                break;
            case Way::ProgramEnd:
                HandleTerminationRequest();
                break;
            }
        });
        const int before = DocumentCount();
        Choose();
        waiting.Restore();
        // Back before the plug-in returned; nothing opened, nothing said.
        EXPECT_FALSE(Returned());
        EXPECT_EQ(DocumentCount(), before);
        EXPECT_TRUE(boxes.boxes.empty());
        if (w.way == Way::ProgramEnd) {
            ForgetEndingForTests();
            Application->ClearTerminated();
        } else {
            // The same plug-in chosen again while its stopped call still
            // runs: refused with a word, not called a second time.
            main->ImportItems[0]->Click();
            VclTest::ProcessMessages();
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()),
                      "Import nelze spustit, předchozí import z tohoto zdroje ještě neskončil.");
            boxes.boxes.clear();
        }
        // The plug-in returns later: its record opens nothing.
        Release();
        ASSERT_TRUE(WaitUntilReturned());
        for (int i = 0; i < 10; ++i) {
            VclTest::ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(DocumentCount(), before);
        EXPECT_TRUE(boxes.boxes.empty());
    }
}

}  // namespace
