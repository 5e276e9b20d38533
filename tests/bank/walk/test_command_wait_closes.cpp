// Every command that waits (save, "Uložit jako", open, PDF, RTF, XML, print,
// mail, the cadastre's verification, the e-filing, the import), with every
// way a valuer closes something while it waits: two estimates open and
// edited, the command run on the first from its menu (the cadastre from its
// parcel's button) while the second is edited through its page and the
// close comes (Escape, the wait's close box, the estimate window's close
// box, the main window's close box answered "Ano", "Soubor → Konec", the
// desktop's end of the session). Nothing is freed while the command runs, the program lives
// or ends by its own shut-down, a value typed meanwhile is either shown and
// stored or never shown, and every edit of both estimates is in its file or
// its recovery copy afterwards.
//
// The user's input is queued as the window system queues it while the
// program is busy: at the moment the command's wait stands (its wait window
// shown, its file being written, its worker waited for).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QApplication>
#include <QWidget>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "BankWalkFixture.h"
#include "support/ChildWait.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/MessageWindow.h"
#include "bank/model/SuperData.h"
#include "bank/pages/EFilingCommand.h"
#include "bank/pages/FKatastrEval.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/LVDialogs.h"
#include "bank/pages/QZLVPlace.h"
#include "platform/vcl/ComponentLink.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Threads.h"
#include "platform/win/FileWriteHook.h"
#include "shell/Ending.h"
#include "shell/FMailForm.h"
#include "shell/FTisk.h"
#include "shell/ImportPlugins.h"
#include "shell/Startup.h"
#include "shell/StartupMainWindow.h"
#include "support/RegistryTree.h"
#include "support/ScopedEnv.h"
#include "support/SilentServer.h"
#include "support/XSession.h"
#include "tests/bank/services/FakeDorvenaProgram.h"

// A namespace of its own: the file shares its compile unit with others.
namespace waitcloses {

using bankwalk::Utf8;
namespace fs = std::filesystem;

enum class Wait { Save, SaveAs, Open, Pdf, Rtf, Xml, Print, Mail, Cadastre, EFiling, Import };
enum class Way {
    Escape,
    WaitCloseBox,
    EstimateCloseBox,
    MainCloseBoxYes,
    SouborKonec,
    Termination,
    // Given through the X server as a keyboard and a mouse give it (the
    // window system's suite below): keys typed into the first estimate's
    // focused field; a click into the second estimate's field, then keys;
    // Escape; the first estimate's close box; the main window's close box.
    XKeys,
    XClickOtherThenKeys,
    XEscape,
    XEstimateCloseBox,
    XMainCloseBox,
};

bool ThroughX(Way w) { return w >= Way::XKeys; }

const char* WaitName(Wait w)
{
    switch (w) {
    case Wait::Save: return "Save";
    case Wait::SaveAs: return "SaveAs";
    case Wait::Open: return "Open";
    case Wait::Pdf: return "Pdf";
    case Wait::Rtf: return "Rtf";
    case Wait::Xml: return "Xml";
    case Wait::Print: return "Print";
    case Wait::Mail: return "Mail";
    case Wait::Cadastre: return "Cadastre";
    case Wait::EFiling: return "EFiling";
    case Wait::Import: return "Import";
    }
    return "";
}

const char* WayName(Way w)
{
    switch (w) {
    case Way::Escape: return "Escape";
    case Way::WaitCloseBox: return "WaitCloseBox";
    case Way::EstimateCloseBox: return "EstimateCloseBox";
    case Way::MainCloseBoxYes: return "MainCloseBoxYes";
    case Way::SouborKonec: return "SouborKonec";
    case Way::Termination: return "Termination";
    case Way::XKeys: return "Keys";
    case Way::XClickOtherThenKeys: return "ClickOtherThenKeys";
    case Way::XEscape: return "Escape";
    case Way::XEstimateCloseBox: return "EstimateCloseBox";
    case Way::XMainCloseBox: return "MainCloseBox";
    }
    return "";
}

using Case = std::tuple<Wait, Way>;

// The second estimate's number typed while the command waits.
const char* const kTypedMeanwhile = "33/03/2026";

// Set in a run of this program started by the test of an import that returns
// at the program's end (below): the import's record is held back until then.
const char* const kImportReturnsAtExit = "VESTORA_TEST_IMPORT_RETURNS_AT_EXIT";
// The writing end of the import's pipe, held open (the plug-in waits for its
// record meanwhile) until the program's end.
int g_heldRecord = -1;

// (Read with the system's calls alone: it runs after the program's static
// objects are gone.)
int ThreadsOfThisProcess()
{
    char status[4096];
    const int fd = open("/proc/self/status", O_RDONLY);
    if (fd < 0)
        return -1;
    const ssize_t n = read(fd, status, sizeof status - 1);
    close(fd);
    if (n <= 0)
        return -1;
    status[n] = '\0';
    const char* threads = std::strstr(status, "\nThreads:");
    return threads ? std::atoi(threads + 9) : -1;
}

// Runs after every static object of the program has been destroyed (it is
// registered before any was made): the held pipe closes, so the stopped
// plug-in returns now, and the process ends once its call has ended.
void ReleaseImportAtExit()
{
    if (g_heldRecord < 0)
        return;
    const int before = ThreadsOfThisProcess();
    close(g_heldRecord);
    g_heldRecord = -1;
    for (int i = 0; i < 1000; ++i) {
        if (ThreadsOfThisProcess() < before) {
            std::fputs("the import plug-in returned at the program's end\n", stderr);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

__attribute__((constructor(101))) void ArmImportReturnsAtExit()
{
    if (std::getenv(kImportReturnsAtExit))
        std::atexit(&ReleaseImportAtExit);
}

std::string ReadWhole(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The wait window that stands now (the one a command shows; the mail form
// while it sends), or none.
TCustomForm* StandingWait()
{
    if (WMail && WMail->Visible())
        return WMail;
    if (FKatastrEval && FKatastrEval->Visible() && FKatastrEval->Searching())
        return FKatastrEval;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* f = dynamic_cast<TFMessage*>(Screen->Forms(i)); f && f->Visible())
            return f;
    return nullptr;
}

class CommandWaitCloses : public bankwalk::MainWindowWalk, public ::testing::WithParamInterface<Case> {
protected:
    CommandWaitCloses() : MainWindowWalk("command-wait-closes", 1000, 700) {}

    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallMainWindowHooks();
        NameTheBankTechnician();
        ShellMemoryOptions().SetBool("Program", "Auto save", true);
        ShellMemoryOptions().SetBool("Program", "Required name", true);
        KalixBasedApplication->SetRecoveryDir(AnsiString(Utf8ToCp1250((dir / "Recovery").string()).c_str()));
        mainAlive = main->AliveToken();
        // The cadastre's verification window as the program makes it at its
        // start, and a relay of the installation that never answers.
        evalWindow = CreateComponent<TFKatastrEval>(static_cast<TComponent*>(nullptr));
        FKatastrEval = evalWindow;
        savedConfigDirs = std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "/etc/xdg";
        fs::create_directories(dir / "sys" / "Tarnel-KVD");
        std::ofstream(dir / "sys" / "Tarnel-KVD" / "machine.ini", std::ios::binary)
            << "[Software\\TARNEL-KVD\\Vestora\\Katastr]\r\nURL=http://127.0.0.1:" << silent.Port()
            << "/isknws/vyhledavani\r\nPovolit http=1\r\nCasovy limit=60\r\n";
        std::ofstream(dir / "sys" / "Tarnel-KVD" / "katastr-ucet", std::ios::binary)
            << "username=zkouska\npassword=zkouska\n";
        chmod((dir / "sys" / "Tarnel-KVD" / "katastr-ucet").c_str(), 0600);
        setenv("XDG_CONFIG_DIRS", (dir / "sys").c_str(), 1);
        lvDialogs = vestora_test::ScopedHook(LVRunDialog(), [](TKaForm*) { return static_cast<int>(mrCancel); });
        // A file dialog not answered otherwise (the save of an imported
        // estimate at the end) names a file of the folder.
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [this](TOpenDialog* d) {
            d->FileName = AnsiString(Utf8ToCp1250((dir / "jiny.pos").string()).c_str());
            return true;
        });
        // The platform's own boxes (a field's refusal) are recorded and
        // answered too.
        platformBoxes = vestora_test::ScopedHook(SetMessageBoxUI, static_cast<TMessageBoxUI*>(&boxes));
    }
    void TearDown() override
    {
        if (releaser.joinable())
            releaser.join();
        platform::SetFileWriteHook(nullptr);
        beginWait.Restore();
        onWaiting.Restore();
        printDialog.Restore();
        mailRunner.Restore();
        searching.Restore();
        lvDialogs.Restore();
        copyHook.Restore();
        printerHook.Restore();
        env.clear();
        ForgetEndingForTests();
        Application->ClearTerminated();
        if (mainAlive.expired())
            main = nullptr;
        // A box the closing of the windows brings (a field left with a
        // value it refuses, after a failed case) is answered as the case's
        // own were, not left on the screen until the test's deadline.
        MainWindowWalk::TearDown();
        platformBoxes.Restore();
        efiling.reset();
        FKatastrEval = nullptr;
        delete evalWindow;
        setenv("XDG_CONFIG_DIRS", savedConfigDirs.c_str(), 1);
    }

    // The first estimate: a stored house estimate, opened; its number typed
    // on its title page.
    void OpenFirst()
    {
        a = OpenCopy(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos");
        ASSERT_NE(a, nullptr);
        aFile = dir / "qz_dum.pos";
        a->GetReviewData()->SetBool("IsValidated", true);
        aTitle = dynamic_cast<TFQZTitulniStrana*>(ShowPage(a, "Titulní strana"));
        ASSERT_NE(aTitle.Get(), nullptr);
        TypeNumber(aTitle->KaStringEdit16, "11/01/2026");
        ASSERT_EQ(Utf8(a->GetReviewData()->GetString("Číslo odhadu")), "11/01/2026");
    }
    // The second: a new estimate named "b", its number typed.
    void NewSecond()
    {
        b = NewEstimate("b");
        ASSERT_NE(b, nullptr);
        bFile = dir / "b.pos";
        bTitle = dynamic_cast<TFQZTitulniStrana*>(ShowPage(b, "Titulní strana"));
        ASSERT_NE(bTitle.Get(), nullptr);
        TypeNumber(bTitle->KaStringEdit16, "22/02/2026");
        ASSERT_EQ(Utf8(b->GetReviewData()->GetString("Číslo odhadu")), "22/02/2026");
    }

    // An estimate's number typed into its field.
    virtual void TypeNumber(TWinControl* field, const char* text) { Type(field, text); }

    // What the valuer does while the command waits, queued once.
    void Act(Way way)
    {
        if (acted)
            return;
        acted = true;
        if (ThroughX(way)) {
            ActThroughX(way);
            return;
        }
        TCustomForm* wait = StandingWait();
        // The second estimate edited: its number field clicked, typed into,
        // left with Tab.
        if (bTitle && !bAlive.expired()) {
            VclTest::QueueClick(bTitle->KaStringEdit16, 6, 6);
            VclTest::QueueKey(bTitle->KaStringEdit16, VK_END);
            for (int i = 0; i < 12; ++i)
                VclTest::QueueKey(bTitle->KaStringEdit16, VK_BACK);
            VclTest::QueueTypedText(bTitle->KaStringEdit16, kTypedMeanwhile);
            VclTest::QueueKey(bTitle->KaStringEdit16, VK_TAB);
        }
        TKaForm* aWindow = a && !aAlive.expired() ? a->Window : nullptr;
        switch (way) {
        case Way::Escape:
            // Escape goes where the keyboard is: a wait that takes the
            // input alone, or else the first estimate's field clicked.
            if (wait && (wait->IsShownModal() || wait == FKatastrEval)) {
                VclTest::QueueKey(wait, VK_ESCAPE);
            } else if (aWindow && aTitle) {
                // The first estimate's page clicked beside its fields: its
                // window is the active one, its field has the focus again.
                VclTest::QueueClick(aTitle->KaStringEdit16->Parent(), 20, aTitle->KaStringEdit16->Top() + 6);
                VclTest::QueueKey(aTitle->KaStringEdit16, VK_ESCAPE);
            }
            break;
        case Way::WaitCloseBox:
            if (wait)
                VclTest::QueueCloseWindow(wait);
            break;
        case Way::EstimateCloseBox:
            if (aWindow)
                VclTest::QueueCloseWindow(aWindow);
            break;
        case Way::MainCloseBoxYes:
            VclTest::QueueCloseWindow(main);
            break;
        case Way::SouborKonec: {
            // The menu's command reaches the program as a queued call.
            std::weak_ptr<int> alive = mainAlive;
            TFMainWindow* m = main;
            TThread::Queue([alive, m] {
                if (!alive.expired() && m->KOnec1->Enabled)
                    m->KOnec1->Click();
            });
            break;
        }
        case Way::Termination:
            TThread::Queue([] { HandleTerminationRequest(); });
            break;
        default:
            break;
        }
    }

    // The screen position of a point of a control.
    static TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(TPoint{x, y}); }
    // A field's text replaced by keys: End, its old text rubbed out, the
    // new text typed, Tab.
    void RetypeThroughX(vestora_test::XSession* x)
    {
        x->Key("End");
        for (int i = 0; i < 12; ++i)
            x->Key("BackSpace");
        x->Type(kTypedMeanwhile);
        x->Key("Tab");
    }
    // The input given to the X server while the command waits; the
    // command's write is then held a moment, as a slow share holds it, so
    // that the toolkit has it all before the command ends.
    void ActThroughX(Way way)
    {
        vestora_test::XSession* x = vestora_test::ThisProgramsSession();
        if (!x)
            return;
        // A modal wait window is given the input once it holds the keyboard,
        // as the valuer sees it come up.
        if (TCustomForm* wait = StandingWait(); wait && wait->IsShownModal())
            if (QWidget* peer = PeerWidget(wait))
                x->WaitFor([&] { return x->FocusWindow() == static_cast<unsigned long>(peer->winId()); },
                           [] { VclTest::ProcessMessages(); }, 2000);
        switch (way) {
        case Way::XKeys:
            RetypeThroughX(x);
            break;
        case Way::XClickOtherThenKeys:
            if (bTitle && !bAlive.expired()) {
                const TPoint p = At(bTitle->KaStringEdit16, 6, 6);
                x->Click(p.x, p.y);
                // A hand types once the click has given the window the
                // keyboard: the window manager holds a click on a window
                // without it until it has given it (on a busy machine longer
                // than the click's own pause), and keys typed meanwhile go to
                // the window that still has it. A modal wait keeps it.
                TCustomForm* wait = StandingWait();
                TCustomForm* taking = wait && wait->IsShownModal() ? wait : main;
                if (QWidget* peer = taking ? PeerWidget(taking) : nullptr) {
                    const auto window = static_cast<unsigned long>(peer->winId());
                    x->WaitFor([&] { return x->FocusWindow() == window; }, nullptr, 2000);
                }
                RetypeThroughX(x);
            }
            break;
        case Way::XEscape:
            x->Key("Escape");
            break;
        case Way::XEstimateCloseBox:
            if (a && !aAlive.expired()) {
                const TPoint p = VclTest::MdiCloseBoxOnScreen(a->Window);
                x->Click(p.x, p.y);
            }
            break;
        case Way::XMainCloseBox:
            x->PressCloseBox(static_cast<unsigned long>(PeerWidget(main)->winId()));
            break;
        default:
            break;
        }
        x->Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }

    // Acts at the first moment the command waits: a file of it is written,
    // its wait window comes up, the wait for its worker begins, or the
    // program handles messages under it.
    void ArmWhileWaiting(Way way)
    {
        platform::SetFileWriteHook([this, way](const std::string&) {
            if (TThread::IsMainThread())
                Act(way);
        });
        beginWait = vestora_test::ScopedHook(KaDocumentUI().BeginWait, KaDocumentUI().BeginWait);
        static CommandWaitCloses* self = nullptr;
        static Way armed;
        static void (*original)(const TKaString&) = nullptr;
        self = this;
        armed = way;
        original = KaDocumentUI().BeginWait;
        KaDocumentUI().BeginWait = [](const TKaString& text) {
            if (original)
                original(text);
            self->Act(armed);
        };
        onWaiting = vestora_test::ScopedHook(MessageWindow::OnWaiting,
                                             [this, way](MessageWindow&) { Act(way); });
        timer = std::make_unique<TTimer>(nullptr);
        timer->SetInterval(1);
        timer->OnTimer = [this, way](TObject*) {
            if (!inCommand)
                return;
            timer->SetEnabled(false);
            Act(way);
        };
    }

    // The import plug-in of the installation, which hands over a record
    // read from a pipe: it waits until the test writes the record.
    void PrepareImport()
    {
        vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Filtry");
        const fs::path plugins = dir / "plugins";
        fs::create_directories(plugins);
        chmod(dir.c_str(), 0755);
        chmod(plugins.c_str(), 0755);
        const fs::path plugin = plugins / "import.so";
        fs::copy_file(std::string(::vestora_test::TestProgramsDir()) + "/test_import_plugin.so", plugin);
        chmod(plugin.c_str(), 0755);
        // Listed in the installation's machine.ini, beside the relay.
        std::ofstream(dir / "sys" / "Tarnel-KVD" / "machine.ini", std::ios::binary | std::ios::app)
            << "[Software\\TARNEL-KVD\\Filtry\\Teren]\r\nName=Import z terenu\r\nPath=" << plugin.string() << "\r\n";
        fifo = dir / "record.fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        env.push_back(std::make_unique<vestora_test::ScopedEnv>("VESTORA_TEST_IMPORT_RECORD", fifo.string()));
        env.push_back(std::make_unique<vestora_test::ScopedEnv>("VESTORA_TEST_IMPORT_RESULT", "0"));
        env.push_back(std::make_unique<vestora_test::ScopedEnv>("VESTORA_TEST_IMPORT_MARK", ""));
        InstallImportPlugins();
        PrepareMainWindowCommands(main);
    }
    // The plug-in's record written into its pipe a moment after the
    // import was chosen (it returns then), from a thread of the test: the
    // plug-in may hold the program's own thread meanwhile.
    void ReleaseImportLater()
    {
        TKaDataClassObject data(&DC_SUPER_DATA);
        data.SetString("LV", "1234");
        TMemoryStream ms;
        data.Write(&ms);
        std::string bytes(static_cast<const char*>(ms.Memory()), static_cast<size_t>(ms.Size()));
        if (std::getenv(kImportReturnsAtExit)) {
            // The pipe opened for writing once the plug-in reads it, and
            // held: the plug-in waits until the program's end.
            releaser = std::thread([path = fifo] {
                for (int i = 0; i < 1000 && g_heldRecord < 0; ++i) {
                    g_heldRecord = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                    if (g_heldRecord < 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            });
            return;
        }
        // (Through the window system later: what the valuer gave comes
        // first.)
        const int delay = ThroughX(std::get<1>(GetParam())) ? 1500 : 500;
        releaser = std::thread([path = fifo, bytes, delay] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            for (int i = 0; i < 1000; ++i) {
                const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    (void)!write(fd, bytes.data(), bytes.size());
                    close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }

    // The valuer gives up a wait with its "Přerušit" unless it has ended:
    // at once, or through the window system a moment later, so that what
    // was given there comes first.
    void StopLater(std::function<void()> stop)
    {
        if (!ThroughX(std::get<1>(GetParam()))) {
            TThread::Queue(std::move(stop));
            return;
        }
        stopTimer = std::make_unique<TTimer>(nullptr);
        stopTimer->SetInterval(500);
        stopTimer->OnTimer = [this, stop = std::move(stop)](TObject*) {
            stopTimer->SetEnabled(false);
            stop();
        };
        stopTimer->SetEnabled(true);
    }

    // Runs the command from its menu on the first estimate.
    void Run(Wait wait)
    {
        TFMainWindow* m = main;
        KalixBasedApplication->ChangeActiveWnd(a->Window);
        aTitle->KaStringEdit16->SetFocus();
        VclTest::ProcessMessages();
        TMenuItem* command = nullptr;
        TMenuItem* menu = m->BSoubor;
        switch (wait) {
        case Wait::Save:
            command = m->BSave;
            break;
        case Wait::SaveAs:
            command = m->BSaveAs;
            fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [this](TOpenDialog* d) {
                d->FileName = AnsiString(Utf8ToCp1250((dir / "dum2.pos").string()).c_str());
                return true;
            });
            aFile = dir / "dum2.pos";
            break;
        case Wait::Open: {
            TKaReview third(GetReviewTypeQuorvia());
            third.GetReviewData()->SetString("Číslo odhadu", "THIRD");
            third.WriteToFile(TKaString(Utf8ToCp1250((dir / "c.pos").string()).c_str()));
            third.CloseStream();
            command = m->BOpen;
            fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [this](TOpenDialog* d) {
                d->FileName = AnsiString(Utf8ToCp1250((dir / "c.pos").string()).c_str());
                d->FilterIndex = 1;
                return true;
            });
            break;
        }
        case Wait::Pdf:
            menu = m->Vstup1;
            command = m->MPDF;
            break;
        case Wait::Rtf:
            menu = m->Vstup1;
            command = m->MRTF;
            break;
        case Wait::Xml:
            menu = m->Vstup1;
            command = m->VstupdoXML1;
            WireXmlEvaluation();
            GetOptionGroup(OG_QUORVIA)->SetBool("External", true);
            GetOptionGroup(OG_USER)->SetString("Os cislo", "17");
            fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [this](TOpenDialog* d) {
                d->FileName = AnsiString(Utf8ToCp1250((dir / "dum.xml").string()).c_str());
                return true;
            });
            break;
        case Wait::Print:
            // The print goes to a file; its dialog is answered "Tisk".
            menu = m->Vstup1;
            command = m->MPrint;
            printerHook = vestora_test::ScopedHook(SetReportPrinter, &printer);
            copyHook = vestora_test::ScopedHook(SetBeforeCopyHook, [this](int copy) {
                printer.SetOutputFile(AnsiString(Utf8ToCp1250((dir / ("tisk" + std::to_string(copy) + ".pdf")).string()).c_str()));
            });
            // The valuer acts as "Tisk" is pressed: the print runs on.
            printDialog = vestora_test::ScopedHook(SetPrintDialogRunner, [this](TFTisk*) {
                Act(std::get<1>(GetParam()));
                return static_cast<int>(mrOk);
            });
            break;
        case Wait::Mail:
            // "Elektronická pošta" with the program's own mail form, sent
            // to a server that never answers; the valuer gives up a moment
            // after acting ("Zrušit e-mail"), as the end of a session does.
            InstallMailCommands(m);
            menu = m->Nstroje1;
            command = m->Elektronickpota1;
            ShellOptions().SetBool("Komunikace", "Pouzit interni e-mail", true);
            ShellOptions().SetBool("Komunikace", "SMTP pouzit manual", true);
            ShellOptions().SetString("Komunikace", "SMTP server", "127.0.0.1");
            ShellOptions().SetDword("Komunikace", "SMTP port", silent.Port());
            ShellOptions().SetBool("Komunikace", "SMTP pouzit auth", false);
            ShellOptions().SetString("Komunikace", "Odesilatel email", "znalec@example.cz");
            mailRunner = vestora_test::ScopedHook(TFMail::ModalRunner, [this](TFMail* form) {
                TTimer send(nullptr);
                send.SetInterval(20);
                send.OnTimer = [&send, form](TObject*) {
                    send.SetEnabled(false);
                    form->SendButton->Click();
                };
                send.SetEnabled(true);
                TTimer meanwhile(nullptr);
                meanwhile.SetInterval(100);
                meanwhile.OnTimer = [this, &meanwhile](TObject*) {
                    meanwhile.SetEnabled(false);
                    Act(std::get<1>(GetParam()));
                };
                meanwhile.SetEnabled(true);
                TTimer giveUp(nullptr);
                // (Through the window system a moment later: what the valuer
                // gave comes first.)
                giveUp.SetInterval(ThroughX(std::get<1>(GetParam())) ? 900 : 400);
                giveUp.OnTimer = [this, &giveUp, form](TObject*) {
                    giveUp.SetEnabled(false);
                    if (WMail == form) {
                        stoppedByTest = true;
                        form->CancelButton->Click();
                    }
                };
                giveUp.SetEnabled(true);
                return form->ShowModal();
            });
            break;
        case Wait::Cadastre: {
            // "Ověřit v KN" of the first estimate's parcel, the relay never
            // answering: the search waits in the verification window; the
            // valuer acts, then gives up with "Přerušit".
            auto* deed = dynamic_cast<TFQZLVFrame*>(ShowPage(a, "Identifikace nemovitosti"));
            ASSERT_NE(deed, nullptr);
            Type(deed->Place->KaIntEdit3, "727181");
            TKaSheet* parcels = deed->KaSheet3;
            if (parcels->GetLineCnt() < 2) {
                // A deed without a parcel gets one.
                TGridLine* extra = parcels->GetLine(parcels->GetLineCnt() - 1);
                ASSERT_TRUE(extra && extra->IsExtraLine());
                VclTest::Click(parcels, 40, extra->Top() + extra->Height() / 2);
                VclTest::ProcessMessages();
            }
            TypeCell(parcels, 0, 0, "1517");
            searching = vestora_test::ScopedHook(TFKatastrEval::OnSearchWaiting(), [this](TFKatastrEval& eval) {
                Act(std::get<1>(GetParam()));
                TKaButton* stop = eval.BPrerusit;
                StopLater([this, stop] {
                    if (FKatastrEval && FKatastrEval->Searching() && stop->Enabled()) {
                        stoppedByTest = true;
                        stop->Click();
                    }
                });
            });
            inCommand = true;
            timer->SetEnabled(false);
            parcels->SetFocus();
            VclTest::ProcessMessages();
            parcels->FocusOnColRow(parcels->GetColCnt() - 1, 0);
            VclTest::ProcessMessages();
            auto* verify = dynamic_cast<TKaButton*>(parcels->FocusedEditor());
            ASSERT_NE(verify, nullptr);
            for (TWinControl* p = verify->Parent(); p; p = p->Parent())
                if (auto* box = dynamic_cast<TScrollingWinControl*>(p))
                    box->ScrollInView(verify);
            VclTest::ProcessMessages();
            VclTest::Click(verify, 4, 4);
            inCommand = false;
            platform::SetFileWriteHook(nullptr);
            return;
        }
        case Wait::EFiling: {
            // "Odeslat na Vuvivir" to a service on 127.0.0.1 that answers
            // the estimate's document a byte every 300 ms: the valuer acts
            // while the filing waits for it, then gives up with "Přerušit".
            efiling = std::make_unique<FakeDorvenaProgram>(dir);
            efiling->service->SetReply("Dokument_New_Podani",
                                       {200, fakedorvena::Envelope("<R><ID>7</ID></R>"), false, -1, 300});
            WireXmlEvaluation();
            InstallEFiling(m);
            GetOptionGroup(OG_QUORVIA)->SetBool("External", false);
            GetOptionGroup(OG_QUORVIA)->SetDword("IdOdh", 4711);
            GetOptionGroup(OG_QUORVIA)->SetString("Technik", "Ing. Adam Vzorový");
            a->GetReviewData()->SetString("ID Workflow", "A1B2C3D4");
            // The third exchange is the estimate's document, the slow one.
            onWaiting = vestora_test::ScopedHook(MessageWindow::OnWaiting, [this](MessageWindow& w) {
                if (++efilingWaits != 3)
                    return;
                Act(std::get<1>(GetParam()));
                std::weak_ptr<int> alive = w.Form() ? w.Form()->AliveToken() : std::weak_ptr<int>();
                TKaButton* stop = w.Form() ? w.Form()->BPrerusit : nullptr;
                StopLater([this, alive, stop] {
                    if (!alive.expired() && stop->Visible() && stop->Enabled()) {
                        stoppedByTest = true;
                        stop->Click();
                    }
                });
            });
            menu = m->Vstup1;
            command = m->ExportdoXML1;
            break;
        }
        case Wait::Import:
            command = m->ImportItems[0];
            ReleaseImportLater();
            break;
        }
        ASSERT_NE(command, nullptr);
        m->MenuBar1->OpenMenu(menu);
        ASSERT_TRUE(command->Enabled) << Utf8(command->Caption);
        inCommand = true;
        // The program handling messages under the command is a moment the
        // valuer acts in too (the mail acts once its sending is under way;
        // through the window system the import acts once its wait window
        // stands).
        timer->SetEnabled(wait != Wait::Mail && !(wait == Wait::Import && ThroughX(std::get<1>(GetParam()))));
        command->Click();
        inCommand = false;
        timer->SetEnabled(false);
        platform::SetFileWriteHook(nullptr);
    }

    // Whether the file or a recovery copy holds the text.
    bool Kept(const fs::path& file, const std::string& text)
    {
        if (ReadWhole(file).find(text) != std::string::npos)
            return true;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir / "Recovery", ec))
            if (e.is_regular_file(ec) && ReadWhole(e.path()).find(text) != std::string::npos)
                return true;
        return false;
    }

    TKaReview *a = nullptr, *b = nullptr;
    // (A page goes when another page of its window is shown.)
    TComponentPtr<TFQZTitulniStrana> aTitle, bTitle;
    fs::path aFile, bFile, fifo;
    std::weak_ptr<int> mainAlive, aAlive, bAlive;
    // Whether the test itself gave up the wait ("Přerušit" pressed for the
    // valuer, or the mail given up), not the valuer's input.
    bool acted = false, inCommand = false, bTypedStored = false, stoppedByTest = false;
    std::thread releaser;
    std::unique_ptr<TTimer> timer, stopTimer;
    vestora_test::ScopedHook beginWait, onWaiting, platformBoxes, printerHook, copyHook, printDialog, mailRunner,
        searching, lvDialogs;
    std::string savedConfigDirs;
    TFKatastrEval* evalWindow = nullptr;
    vestora_test::SilentServer silent;
    std::unique_ptr<FakeDorvenaProgram> efiling;
    int efilingWaits = 0;
    TPrinter printer;
    std::vector<std::unique_ptr<vestora_test::ScopedEnv>> env;
};

TEST_P(CommandWaitCloses, NothingIsFreedUnderTheCommandAndEveryEditIsKept)
{
    const Wait wait = std::get<0>(GetParam());
    const Way way = std::get<1>(GetParam());
    if (wait == Wait::Import)
        ASSERT_NO_FATAL_FAILURE(PrepareImport());
    ASSERT_NO_FATAL_FAILURE(OpenFirst());
    ASSERT_NO_FATAL_FAILURE(NewSecond());
    // Both windows in view, side by side.
    main->MDIClient->Tile();
    VclTest::ProcessMessages();
    aAlive = a->Window->AliveToken();
    bAlive = b->Window->AliveToken();
    // A window (or the document with it) that goes while the command is on
    // the stack is noted.
    bool freedUnder = false;
    TComponentPtr<TKaForm> aWindow(a->Window), bWindow(b->Window);
    aWindow.SetOnGone([&](TComponent*) { freedUnder = freedUnder || inCommand; });
    bWindow.SetOnGone([&](TComponent*) { freedUnder = freedUnder || inCommand; });
    TKaReview* const firstDoc = a;
    TKaReview* const secondDoc = b;
    auto open = [](TKaDocument* d) {
        const auto& docs = KalixBasedApplication->GetDocuments();
        return std::find(docs.begin(), docs.end(), d) != docs.end();
    };
    boxes.answers.clear();

    ArmWhileWaiting(way);
    ASSERT_NO_FATAL_FAILURE(Run(wait));
    const bool bothOpenAtTheEnd = open(firstDoc) && open(secondDoc);
    EXPECT_TRUE(acted) << "the command never waited";
    EXPECT_FALSE(freedUnder) << "a window went while the command ran";
    EXPECT_TRUE(bothOpenAtTheEnd) << "an estimate was closed while the command ran";

    // What the valuer did meanwhile comes now; the end of the session goes
    // on from the program's timer.
    for (int i = 0; i < 5; ++i) {
        VclTest::ProcessMessages();
        if (way == Way::Termination)
            PollTermination();
    }
    // The program still runs unless it was closed on purpose.
    if (way != Way::MainCloseBoxYes && way != Way::SouborKonec && way != Way::Termination)
        EXPECT_FALSE(Application->Terminated());
    // A value typed into the second estimate is stored when it is shown.
    if (!bAlive.expired() && bTitle) {
        const bool shown = Utf8(AnsiString(bTitle->KaStringEdit16->Text())).find(kTypedMeanwhile) != std::string::npos;
        const bool stored = Utf8(b->GetReviewData()->GetString("Číslo odhadu")).find(kTypedMeanwhile) != std::string::npos;
        std::string said;
        for (const auto& box : boxes.boxes)
            said += "\n  " + Utf8(box.Caption) + ": " + Utf8(box.Text);
        EXPECT_EQ(shown, stored) << "shown: " << Utf8(AnsiString(bTitle->KaStringEdit16->Text()))
                                 << ", stored: " << Utf8(b->GetReviewData()->GetString("Číslo odhadu"))
                                 << "; boxes:" << said;
        bTypedStored = stored;
        std::printf("[ typed  ] %s %s: the value typed meanwhile %s\n", WaitName(wait), WayName(way),
                    shown ? (stored ? "shown and stored" : "shown, not stored") : "never shown");
    }
    // The desktop ends the session (unless the program has ended): the work
    // is kept and the windows close from the program's own loop.
    if (!Application->Terminated()) {
        TTimer poll(nullptr);
        poll.SetInterval(10);
        poll.OnTimer = [](TObject*) { PollTermination(); };
        poll.SetEnabled(true);
        bool overdue = false;
        TTimer watchdog(nullptr);
        watchdog.SetInterval(20000);
        watchdog.OnTimer = [&overdue](TObject*) {
            overdue = true;
            Application->Terminate();
        };
        watchdog.SetEnabled(true);
        if (!EndingOnTerminationRequest())
            TThread::Queue([] { HandleTerminationRequest(); });
        Application->Run();
        poll.SetEnabled(false);
        watchdog.SetEnabled(false);
        EXPECT_FALSE(overdue) << "the program did not end";
    }

    std::string said;
    for (const auto& box : boxes.boxes)
        said += "\n  " + Utf8(box.Caption) + ": " + Utf8(box.Text);
    // (A click queued while an estimate opens lands where the windows stand
    // once it is open: what was typed may have gone into the first
    // estimate's field, over its own number.)
    EXPECT_TRUE(Kept(aFile, "11/01/2026") || (wait == Wait::Open && Kept(aFile, kTypedMeanwhile)))
        << "the first estimate's edit is lost; boxes:" << said;
    EXPECT_TRUE(Kept(bFile, "22/02/2026") || Kept(bFile, kTypedMeanwhile)) << "the second estimate's edit is lost";
    if (bTypedStored)
        EXPECT_TRUE(Kept(bFile, kTypedMeanwhile)) << "the value typed while the command waited is lost";
}

// An import stopped with Escape: its plug-in goes on until it returns, and it
// returns only as the program ends, after the program's static objects have
// gone (a run of this program, the one case of the table, its record held
// back until then). The process ends normally: nothing the returning call
// touches was freed under it.
TEST(CommandWaitClosesAtTheEnd, AnImportReturningAsTheProgramEndsLeavesItsHeapWhole)
{
    const fs::path out = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "import-at-the-end.txt";
    fs::remove(out);
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::string_view(*e).rfind("GTEST_", 0) != 0 && std::string_view(*e).rfind("LD_PRELOAD=", 0) != 0 &&
            std::string_view(*e).rfind("MALLOC_CHECK_=", 0) != 0)
            env.emplace_back(*e);
    env.push_back(std::string(kImportReturnsAtExit) + "=1");
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The C library's checking heap (a sanitizer's heap does the same): a
    // block freed twice, or written past its end, ends the process at once,
    // whichever thread frees it.
    env.push_back("LD_PRELOAD=libc_malloc_debug.so.0");
    env.push_back("MALLOC_CHECK_=3");
#endif
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=Waits/CommandWaitCloses.NothingIsFreedUnderTheCommandAndEveryEditIsKept/"
                         "Import_Escape";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execve(exe.c_str(), argv, envp.data());
        _exit(127);
    }
    int status = 0;
    const bool ended = vestora_test::WaitForChild(pid, status, std::chrono::seconds(120));
    const std::string said = ReadWhole(out);
    ASSERT_TRUE(ended) << "the program did not end:\n" << said;
    EXPECT_NE(said.find("[  PASSED  ] 1 test."), std::string::npos) << said;
    EXPECT_NE(said.find("the import plug-in returned at the program's end"), std::string::npos) << said;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                : "exit status " + std::to_string(WEXITSTATUS(status)))
        << ":\n" << said;
}

// The same commands with the valuer's input given through the window system
// (a desktop of the test's own, keys and clicks through the X server's test
// extension, which addresses them as a keyboard and a mouse are addressed).
// A wait the valuer cannot stop holds what is typed and clicked and gives it
// afterwards, in order, where it was aimed; when the command opened a window
// it is dropped with the bell instead; a close box clicked meanwhile is
// carried out on its own window. A wait the valuer can stop is modal and
// takes the input. Afterwards every open estimate is looked at: which is
// open, and which number it shows and holds.
class XInputDuringCommands : public CommandWaitCloses {
protected:
    // Before the command the numbers are only the scene: put into each
    // estimate and its field directly (what is typed while the command
    // waits is what is given through the X server).
    void TypeNumber(TWinControl* field, const char* text) override
    {
        TKaReview* review = aTitle && field == aTitle->KaStringEdit16 ? a : b;
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        review->GetReviewData()->SetString("Číslo odhadu", text);
        Edit();
        field->SetText(text);
        VclTest::ProcessMessages();
    }
    static void Pump() { VclTest::ProcessMessages(); }
    static bool Stoppable(Wait w)
    {
        return w == Wait::Mail || w == Wait::Cadastre || w == Wait::EFiling || w == Wait::Import;
    }
    static std::string Number(TKaDocument* d)
    {
        auto* review = dynamic_cast<TKaReview*>(d);
        return review ? Utf8(review->GetReviewData()->GetString("Číslo odhadu")) : std::string();
    }
};

TEST_P(XInputDuringCommands, LandsWhereItWasAimedOrIsDroppedWithTheBell)
{
    vestora_test::XSession* x = vestora_test::ThisProgramsSession();
    ASSERT_NE(x, nullptr) << vestora_test::XSessionMissing();
    const Wait wait = std::get<0>(GetParam());
    const Way way = std::get<1>(GetParam());
    // The main window framed by the window manager and holding the
    // keyboard's focus.
    QWidget* mainPeer = PeerWidget(main);
    const auto mainWindow = static_cast<unsigned long>(mainPeer->winId());
    vestora_test::XSession::Frame frame;
    ASSERT_TRUE(x->WaitFor([&] { return x->FrameOf(mainWindow, frame); }, Pump)) << "the main window was never framed";
    ASSERT_TRUE(x->WaitFor(
        [&] { return x->FocusWindow() == mainWindow && QApplication::activeWindow() == mainPeer; }, Pump))
        << "the main window never had the keyboard";
    if (wait == Wait::Import)
        ASSERT_NO_FATAL_FAILURE(PrepareImport());
    ASSERT_NO_FATAL_FAILURE(OpenFirst());
    ASSERT_NO_FATAL_FAILURE(NewSecond());
    main->MDIClient->Tile();
    VclTest::ProcessMessages();
    ASSERT_TRUE(x->WaitFor([&] { return x->FocusWindow() == mainWindow; }, Pump))
        << "the main window lost the keyboard";
    aAlive = a->Window->AliveToken();
    bAlive = b->Window->AliveToken();
    TKaReview* const first = a;
    TKaReview* const second = b;
    boxes.answers.clear();
    const int bellsBefore = x->BellsRung();

    ArmWhileWaiting(way);
    ASSERT_NO_FATAL_FAILURE(Run(wait));
    EXPECT_TRUE(acted) << "the command never waited";
    // What was given meanwhile comes now.
    x->Settle(Pump, 1000);
    const bool bell = x->BellsRung() > bellsBefore;

    // What the valuer should find.
    std::string wantA = "11/01/2026", wantB = "22/02/2026";
    bool aOpen = true, ended = false, wantBell = false;
    if (!Stoppable(wait)) {
        const bool openedAWindow = wait == Wait::Open;
        switch (way) {
        case Way::XKeys:
            if (openedAWindow)
                wantBell = true;
            else
                wantA = kTypedMeanwhile;
            break;
        case Way::XClickOtherThenKeys:
            if (openedAWindow)
                wantBell = true;
            else
                wantB = kTypedMeanwhile;
            break;
        case Way::XEscape:
            if (openedAWindow)
                wantBell = true;
            else
                aOpen = false;
            break;
        case Way::XEstimateCloseBox:
            aOpen = false;
            break;
        case Way::XMainCloseBox:
            ended = true;
            break;
        default:
            break;
        }
    }
    // What is there.
    std::string found;
    bool aFound = false, bFound = false;
    int others = 0;
    for (TKaDocument* d : KalixBasedApplication->GetDocuments()) {
        const std::string number = Number(d);
        found += "\n  " + std::string(d == first ? "A" : d == second ? "B" : "new") + ": " + number;
        if (d == first) {
            aFound = true;
            EXPECT_EQ(number, wantA) << "the first estimate";
        } else if (d == second) {
            bFound = true;
            EXPECT_EQ(number, wantB) << "the second estimate";
        } else {
            ++others;
            EXPECT_EQ(number, wait == Wait::Open ? "THIRD" : "") << "an estimate the command opened";
        }
    }
    std::string said;
    for (const auto& box : boxes.boxes)
        said += "\n  " + Utf8(box.Caption) + ": " + Utf8(box.Text);
    EXPECT_EQ(Application->Terminated(), ended) << "estimates open:" << found << "\nboxes:" << said;
    if (!ended) {
        EXPECT_EQ(aFound, aOpen) << "the first estimate; open:" << found << "\nboxes:" << said;
        EXPECT_TRUE(bFound) << "the second estimate was closed; open:" << found;
    }
    // A field shows what its estimate holds.
    if (aFound && aTitle && !aAlive.expired())
        EXPECT_EQ(Utf8(AnsiString(aTitle->KaStringEdit16->Text())), Number(first)) << "the first estimate's field";
    if (bFound && bTitle && !bAlive.expired())
        EXPECT_EQ(Utf8(AnsiString(bTitle->KaStringEdit16->Text())), Number(second)) << "the second estimate's field";
    if (wantBell)
        EXPECT_TRUE(bell) << "input was dropped without the bell";
    // Under a wait the valuer can stop, Escape is its "Přerušit": the wait
    // ends by it (the imported record is never taken).
    if (Stoppable(wait) && way == Way::XEscape) {
        EXPECT_FALSE(stoppedByTest) << "Escape did not stop the wait";
        if (wait == Wait::Import)
            EXPECT_EQ(others, 0) << "the import went on after Escape; open:" << found;
    }
    if (ended) {
        EXPECT_TRUE(Kept(aFile, "11/01/2026")) << "the first estimate's edit is lost; boxes:" << said;
        EXPECT_TRUE(Kept(bFile, "22/02/2026")) << "the second estimate's edit is lost";
    }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(WaitName(std::get<0>(info.param))) + "_" + WayName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Waits, CommandWaitCloses,
                         ::testing::Combine(::testing::Values(Wait::Save, Wait::SaveAs, Wait::Open, Wait::Pdf,
                                                              Wait::Rtf, Wait::Xml, Wait::Print, Wait::Mail,
                                                              Wait::Cadastre, Wait::EFiling, Wait::Import),
                                            ::testing::Values(Way::Escape, Way::WaitCloseBox, Way::EstimateCloseBox,
                                                              Way::MainCloseBoxYes, Way::SouborKonec,
                                                              Way::Termination)),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(Waits, XInputDuringCommands,
                         ::testing::Combine(::testing::Values(Wait::Save, Wait::SaveAs, Wait::Open, Wait::Pdf,
                                                              Wait::Rtf, Wait::Xml, Wait::Print, Wait::Mail,
                                                              Wait::Cadastre, Wait::EFiling, Wait::Import),
                                            ::testing::Values(Way::XKeys, Way::XClickOtherThenKeys, Way::XEscape,
                                                              Way::XEstimateCloseBox, Way::XMainCloseBox)),
                         CaseName);

}  // namespace waitcloses
