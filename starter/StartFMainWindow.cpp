/*
 * Runs the splash window that starts Vestora and, before that, may offer, download and install an
 * update. RunStartupStep picks the path: start at once, offer an update already on disk, or start
 * a worker thread whose result comes back through CheckDone. The paths that go on to the program
 * call StartMainProgram, which opens the status receiver before spawning it, and most then call
 * RelayStartupStatus to show its messages until "END" or silence. Waiting is done by Pause, which
 * keeps handling events, so button clicks and worker results can arrive inside any wait; FSkipped,
 * Finished, FWorkerRunning and FAlive keep late ones in check.
 */
#include "starter/StartFMainWindow.h"

#include <chrono>
#include <thread>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaPanel.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/StringList.h"
#include "platform/win/ChildProcess.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MachineConfig.h"
#include "platform/win/RegistryStore.h"
#include "platform/win/UserChannels.h"
#include "starter/StartUpdateThread.h"
#include "starter/common/UpdateLocation.h"

// The constructor does not set this; the destructor clears it, but only when it points to the
// window being destroyed.
TStartFMainWindow* StartFMainWindow = nullptr;

namespace {

// Used twice by IsUpdateCheckEnabled: as the registry path and, in the fallback, as the section
// name of the machine's ini file.
const char* const kProgramKey = "Software\\Tarnel-KVD\\Vestora\\Program";

std::string Native(const TKaString& s) { return platform::NativePath(std::string_view(s.c_str(), s.Length())); }

// Creates a control with separate parent and owner: the parent is where it is shown, the owner
// frees it. Callers therefore keep plain pointers and must not delete them.
template <class T>
T* make(TWinControl* parent, TComponent* owner, const char* name, int x, int y, int w, int h)
{
    T* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    return c;
}

TKaLabel* label(TWinControl* parent, TComponent* owner, const char* name, const char* text, int x, int y, int w,
                int h, int px, bool bold)
{
    TKaLabel* l = make<TKaLabel>(parent, owner, name, x, y, w, h);
    l->SetCaption(text);
    l->Font()->SetName("DejaVu Sans");
    // A negative font height asks for the character height in pixels; a positive one would mean
    // the whole cell and give smaller letters.
    l->Font()->SetHeight(-px);
    if (bold)
        l->Font()->SetStyle(TFontStyles() << fsBold);
    l->SetTransparent(true);
    return l;
}

// "Check update" of an open key: a 4-byte number, non-zero means on.
bool ReadCheckUpdate(HKEY key)
{
    uint32_t type = 0, value = 0, size = sizeof value;
    // The type and the returned size are both checked, so a text value "1" or a number of another
    // width counts as off, just like a missing value.
    return RegQueryValueEx(key, "Check update", nullptr, &type, &value, &size) == ERROR_SUCCESS &&
           type == REG_DWORD && size == sizeof value && value != 0;
}

}  // namespace

// Draws the splash into the bitmap at the given size. The gradient and the bottom band follow
// width and height, while the logo has fixed coordinates starting at 36, 40, so a small bitmap
// shows it relatively larger.
void PaintStartSplash(TBitmap& bitmap, int width, int height)
{
    bitmap.SetSize(width, height);
    TCanvas* c = bitmap.Canvas();
    // A calm vertical gradient from deep blue to a light slate.
    for (int y = 0; y < height; ++y) {
        // Integer interpolation from the top colour towards the bottom one, multiplying before
        // dividing to keep precision. With height 324, row 0 gives 18, 42, 92 and row 323 gives
        // 199, 213, 229; the end colour itself is never quite reached.
        const int r = 18 + (200 - 18) * y / height, g = 42 + (214 - 42) * y / height,
                  b = 92 + (230 - 92) * y / height;
        // TColor keeps red in the lowest byte and blue in the third, so row 0 becomes 0x5c2a12,
        // the same value the constructor gives Panel1.
        c->Brush()->SetColor(static_cast<TColor>(r | (g << 8) | (b << 16)));
        c->FillRect(TRect(0, y, width, y + 1));
    }
    // The logo: a house outline with a rising price line through it.
    c->Pen()->SetColor(clWhite);
    c->Pen()->SetWidth(3);
    const int x0 = 36, y0 = 40;
    c->Polyline({TPoint(x0, y0 + 40), TPoint(x0 + 40, y0), TPoint(x0 + 80, y0 + 40), TPoint(x0 + 80, y0 + 90),
                 TPoint(x0, y0 + 90), TPoint(x0, y0 + 40)});
    c->Pen()->SetColor(static_cast<TColor>(0x30c0f0));
    c->Polyline({TPoint(x0 + 8, y0 + 80), TPoint(x0 + 30, y0 + 62), TPoint(x0 + 48, y0 + 70),
                 TPoint(x0 + 74, y0 + 44)});
    c->Pen()->SetWidth(1);
    c->Brush()->SetColor(static_cast<TColor>(0x703010));
    // A 28-pixel band at the bottom. In the 324-pixel splash it starts at 296, behind the status
    // line Label3, which is placed at 300 and is 20 high.
    c->FillRect(TRect(0, height - 28, width, height));
}

// Builds the whole form in code. The update panel, its heading and the three lower buttons start
// hidden and are shown by UnfoldUpdatePanel; until then only the splash, the headings, the status
// line and the skip button are visible.
TStartFMainWindow::TStartFMainWindow(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Spouštění programu Vestora");
    SetBorderStyle(bsNone);
    SetBorderIcons(TBorderIcons());
    SetFormStyle(fsStayOnTop);
    Position = poDesktopCenter;
    SetClientWidth(644);
    SetClientHeight(324);

    Panel1 = make<TPanel>(this, this, "Panel1", 0, 0, 644, 324);
    Panel1->SetAlign(alClient);
    Panel1->SetCaption(" ");
    // The splash's own deep blue shows once the picture gives way.
    Panel1->SetColor(static_cast<TColor>(0x5c2a12));
    Image2 = make<TImage>(Panel1, this, "Image2", 0, 0, 644, 324);
    Image2->SetStretch(true);
    {
        TBitmap splash;
        PaintStartSplash(splash, 644, 324);
        // Assign copies the picture, so the local bitmap may go at the end of this block.
        Image2->Picture()->Assign(&splash);
    }
    Image1 = make<TImage>(Panel1, this, "Image1", 540, 8, 96, 48);
    Image1->SetStretch(true);
    {
        TBitmap logo;
        PaintStartSplash(logo, 160, 140);
        Image1->Picture()->Assign(&logo);
    }
    Image1->SetVisible(false);

    Label1 = label(Panel1, this, "Label1", "Automatická aktualizace programu ", 140, 60, 490, 28, 21, true);
    Label1->Font()->SetColor(clWhite);
    Label2 = label(Panel1, this, "Label2", "Vestora", 140, 92, 200, 36, 27, true);
    Label2->Font()->SetColor(clWhite);
    Label4 = label(Panel1, this, "Label4", "verze 1.1.1", 354, 96, 260, 28, 21, true);
    Label4->Font()->SetColor(clWhite);
    Label4->SetVisible(false);
    Label3 = label(Panel1, this, "Label3", "Akce:  Probíhá inicializace aplikace ......", 12, 300, 620, 20, 13, true);
    Label3->Font()->SetColor(clWhite);

    SpeedButton1 = make<TKaButton>(Panel1, this, "SpeedButton1", 384, 262, 250, 26);
    SpeedButton1->SetCaption("[ Přeskočit kontrolu aktualizace ]");
    // The same handler as KaButton3: skipping the check and starting the program from the update
    // panel are one action.
    SpeedButton1->OnClick = [this](TObject* s) { KaButton3Click(s); };

    KaLabel5 = label(Panel1, this, "KaLabel5", " Informace o verzi:", 12, 8, 300, 20, 13, true);
    KaLabel5->Font()->SetColor(clWhite);
    KaLabel5->SetVisible(false);
    KaPanel1 = make<TKaPanel>(Panel1, this, "KaPanel1", 12, 30, 520, 228);
    KaPanel1->SetCaption(" ");
    KaPanel1->SetVisible(false);
    KaLabel6 = label(KaPanel1, this, "KaLabel6", "Stávající verze:", 8, 8, 500, 18, 13, false);
    KaLabel7 = label(KaPanel1, this, "KaLabel7", "Nalezená verze:", 8, 28, 500, 18, 13, false);
    KaLabel8 = label(KaPanel1, this, "KaLabel8", "Velikost aktualizace:", 8, 48, 500, 18, 13, false);
    KaLabel4 = label(KaPanel1, this, "KaLabel4", "Přehled provedených změn:", 8, 74, 500, 18, 13, true);
    Memo1 = make<TKaMemo>(KaPanel1, this, "Memo1", 8, 94, 504, 126);
    Memo1->SetReadOnly(true);

    KaButton1 = make<TKaButton>(Panel1, this, "KaButton1", 12, 264, 222, 28);
    KaButton1->SetCaption("Stáhnout aktualizaci");
    KaButton1->SetVisible(false);
    // Only the initial handler; RunStartupStep binds the button again, to installing a prepared
    // update or to downloading and installing one.
    KaButton1->OnClick = [this](TObject* s) { KaButton1AClick(s); };
    KaButton2 = make<TKaButton>(Panel1, this, "KaButton2", 240, 264, 186, 28);
    KaButton2->SetCaption("Stáhnout aktualizaci");
    KaButton2->SetVisible(false);
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };
    KaButton3 = make<TKaButton>(Panel1, this, "KaButton3", 432, 264, 200, 28);
    KaButton3->SetCaption("Spustit program Vestora");
    KaButton3->Hint = "Přerušit proces aktualizace a rovnou spustit program Vestora.";
    KaButton3->ShowHint = true;
    KaButton3->SetVisible(false);
    KaButton3->OnClick = [this](TObject* s) { KaButton3Click(s); };
    // A token for the worker's callbacks: they hold a weak reference to it and do nothing once it
    // has gone.
    FAlive = std::make_shared<int>(0);
}

TStartFMainWindow::~TStartFMainWindow()
{
    // Dropped before the wait, so a callback delivered while the thread winds down, or queued for
    // later, finds the token expired and does not touch the window. Cancel comes before WaitFor so
    // that the wait can be short.
    FAlive.reset();
    if (FWorker) {
        FWorker->Cancel();
        FWorker->WaitFor();
    }
    if (StartFMainWindow == this)
        StartFMainWindow = nullptr;
}

// Waits at least ms milliseconds while handling window messages and calls queued by the worker.
// Handlers can therefore run inside this call, and callers must expect members to have changed
// when it returns. With ms at 0 it returns without handling anything.
void TStartFMainWindow::Pause(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        Application->ProcessMessages();
        CheckSynchronize();
        // Sleeps at most 10 ms a pass, so Pause(100) looks at the queues about ten times and does
        // not load the processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 10)));
    }
}

// Adds the printable form of the text to StatusLog and shows that same form. The immediate repaint
// makes it visible even when the caller goes on to something that blocks.
void TStartFMainWindow::ShowStatus(const std::string& text)
{
    StatusLog.push_back(PrintableText(text));
    Label3->SetCaption(AnsiString(StatusLog.back().c_str()));
    Label3->Repaint();
}

void TStartFMainWindow::RunStartupStep()
{
    InstalledVersion = ReadInstalledVersion();
    // A major version of 0 is taken as no known installed version: there is nothing to compare an
    // update with, so the program is started without any check.
    if (InstalledVersion.Major == 0) {
        StartMainProgram();
        RelayStartupStatus();
        return;
    }
    const TKaString text = InstalledVersion.ToText();
    Label4->SetCaption(AnsiString("verze ") + text.c_str());
    KaLabel6->SetCaption(AnsiString("Stávající verze:  ") + text.c_str());
    // An update already on disk comes before the online check and is offered even when that check
    // is turned off.
    if (CheckPreparedUpdate()) {
        ShowStatus("Stav:  Na disku počítače je aktualizace připravená k instalaci");
        Pause(1000);
        KaButton1->SetCaption("Spustit aktualizaci");
        KaButton1->OnClick = [this](TObject* s) { KaButton1AClick(s); };
        UnfoldUpdatePanel();
        // Must follow UnfoldUpdatePanel, which shows KaButton2 halfway through. There is nothing
        // left to download here, so that button and the size line are hidden again.
        KaLabel8->SetVisible(false);
        KaButton2->SetVisible(false);
        return;
    }
    if (IsUpdateCheckEnabled()) {
        ShowStatus("Akce:  Zjišťují se nové aktualizace .....");
        Pause(1000);
        KaButton1->SetCaption("Stáhnout a provést aktualizaci");
        KaButton2->SetCaption("Pouze stáhnout aktualizaci");
        // Both download buttons stay disabled until ShowUpdateFound enables them. This path
        // returns with the worker running, and CheckDone decides what follows.
        KaButton1->SetEnabled(false);
        KaButton2->SetEnabled(false);
        KaButton1->OnClick = [this](TObject* s) { KaButton1BClick(s); };
        StartWorker(TStartUpdateThread::Check);
        return;
    }
    SpeedButton1->SetVisible(false);
    StartMainProgram();
    RelayStartupStatus();
}

// Returns true only for a verified update strictly newer than the installed version; an equal one
// is refused, so an update that has been installed is not offered again. FoundVersion, Changes and
// the panel's texts are touched only on success.
bool TStartFMainWindow::CheckPreparedUpdate()
{
    TUpdateInfo info;
    // Verified again on every run: a file changed since the download is
    // never offered.
    if (!VerifyPreparedUpdate(Native(UpdateFolder()), info) || !(info.Version > InstalledVersion))
        return false;
    FoundVersion = info.Version;
    Changes = info.Changes;
    Memo1->Lines()->Clear();
    for (const std::string& line : Changes)
        Memo1->Lines()->Add(AnsiString(line.c_str()));
    KaLabel7->SetCaption(AnsiString("Nalezená verze:  ") + FoundVersion.ToText().c_str());
    return true;
}

bool TStartFMainWindow::IsUpdateCheckEnabled()
{
    // The user's key is tried before the machine's, and the first one that opens decides alone.
    // The ini file is read only when neither opens, and without a file or a value there the check
    // is off.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, kProgramKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            const bool on = ReadCheckUpdate(key);
            RegCloseKey(key);
            return on;
        }
    }
    const std::string file = platform::MachineConfigFile();
    if (file.empty())
        return false;
    TMemIniFile ini(AnsiString(platform::AnsiPath(file)));
    return ini.ReadInteger(kProgramKey, "Check update", 0) != 0;
}

void TStartFMainWindow::StartMainProgram()
{
    // The receiver is bound before the program is spawned, so that its first messages have
    // somewhere to arrive. If binding fails, the error is shown and the program still starts; with
    // no receiver, ReceiveBatch simply reports nothing.
    if (!FReceiver) {
        FReceiver = std::make_unique<platform::StatusReceiver>();
        if (const int err = FReceiver->Bind()) {
            ShowMessageBox(AnsiString(platform::SystemErrorText(err).c_str()), "CreateMailslot error",
                           MB_OK | MB_ICONERROR);
            FReceiver.reset();
        }
    }
    // After an offered update the splash comes back for Vestora's start.
    if (KaPanel1->Visible()) {
        for (TControl* c : std::initializer_list<TControl*>{KaPanel1, KaLabel5, KaButton1, KaButton2, KaButton3,
                                                            Image1})
            c->SetVisible(false);
        // UnfoldUpdatePanel has shrunk and hidden the picture, so its full size is restored before
        // it is shown again.
        Image2->SetBounds(0, 0, Panel1->Width(), Panel1->Height());
        Image2->SetVisible(true);
    }
    Label1->SetVisible(true);
    Label2->SetVisible(true);
    Label1->SetCaption("Spouští se program");
    Label2->SetLeft(194);
    Label4->SetLeft(354);
    Label4->SetVisible(true);
    Repaint();
    // The program beside the starter, by its absolute path, no shell.
    MainProgramPid = platform::SpawnProgram(Native(UpdateProgramFolder() + "Vestora"));
    ++MainProgramStarts;
}

// Takes every waiting message without blocking and tells whether there was any. done is only ever
// set, never cleared, so the caller must start it at false; an "END" is not shown as a status.
bool TStartFMainWindow::ReceiveBatch(bool& done)
{
    bool any = false;
    while (FReceiver) {
        std::optional<std::string> text = FReceiver->Receive(std::chrono::milliseconds(0));
        if (!text)
            break;
        any = true;
        if (*text == "END")
            done = true;
        else
            ShowStatus("Akce: " + *text);
    }
    return any;
}

// Shows the started program's messages, then closes the starter. The first loop ends on "END" or
// after SilentPolls empty polls in a row, about SilentPolls times PollMs of silence; each message
// starts the count again.
void TStartFMainWindow::RelayStartupStatus()
{
    Relayed = true;
    bool done = false;
    int silent = 0;
    while (!done) {
        if (ReceiveBatch(done)) {
            silent = 0;
            continue;
        }
        Pause(PollMs);
        if (++silent >= SilentPolls)
            break;
    }
    // Vestora fell silent: its window may still be coming up; up to
    // EndGraceMs more for its "END".
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(EndGraceMs);
    while (!done && MainProgramPid > 0 && std::chrono::steady_clock::now() < end) {
        int code = 0;
        // Messages are read before the process is polled, so an "END" sent just before the program
        // exits is still seen. The wait ends early when the program is no longer running.
        ReceiveBatch(done);
        if (done || platform::PollChild(MainProgramPid, code) != platform::ChildState::Running)
            break;
        Pause(PollMs);
    }
    Pause(ClosePauseMs);
    Finish();
}

void TStartFMainWindow::Finish()
{
    // Set before closing, so that CheckDone ignores a worker result that arrives from now on.
    Finished = true;
    FReceiver.reset();
    CloseForm();
}

void TStartFMainWindow::UnfoldUpdatePanel()
{
    // Without alignment the picture keeps the bounds set below. Each of the 50 steps moves it by 2
    // and takes 4 off both sizes, so from 644 by 324 at 0, 0 it ends as 444 by 124 at 100, 100.
    Image2->SetAlign(alNone);
    SpeedButton1->SetVisible(false);
    for (int i = 0; i < 50; ++i) {
        Image2->SetBounds(Image2->Left() + 2, Image2->Top() + 2, Image2->Width() - 4, Image2->Height() - 4);
        if (i == 25) {
            KaButton1->SetVisible(true);
            KaButton2->SetVisible(true);
            KaButton3->SetVisible(true);
        }
        Repaint();
    }
    // The headings under the update panel give way to it.
    Label1->SetVisible(false);
    Label2->SetVisible(false);
    Label4->SetVisible(false);
    KaPanel1->SetVisible(true);
    KaLabel5->SetVisible(true);
    Image2->SetVisible(false);
    Image1->SetVisible(true);
}

void TStartFMainWindow::ShowNoConnection()
{
    SpeedButton1->SetVisible(false);
    ShowStatus("Stav:  Nepodařilo se spojit s internetovým serverem. Spouští se program Vestora .....");
    StartMainProgram();
    RelayStartupStatus();
}

void TStartFMainWindow::ShowNoUpdate()
{
    SpeedButton1->SetVisible(false);
    ShowStatus("Stav:  Nové aktualizace programu nejsou k dispozici. Spouští se program Vestora .....");
    StartMainProgram();
    RelayStartupStatus();
}

void TStartFMainWindow::ShowUpdateFound()
{
    SpeedButton1->SetVisible(false);
    ShowStatus("Stav:  Byla nalezena aktualizace programu Vestora");
    UnfoldUpdatePanel();
    KaButton1->SetEnabled(true);
    KaButton2->SetEnabled(true);
    KaLabel7->SetCaption(AnsiString("Nalezená verze:  ") + FoundVersion.ToText().c_str());
    KaLabel8->SetCaption(AnsiString("Velikost aktualizace:  ") + UpdateSizeText.c_str());
    Memo1->Lines()->Clear();
    for (const std::string& line : Changes)
        Memo1->Lines()->Add(AnsiString(line.c_str()));
}

// Only reports: the program is not started from here. After a failed check the skip button is
// still visible and leads on to it.
void TStartFMainWindow::ShowWorkerError()
{
    Label3->Font()->SetColor(clRed);
    ShowStatus("Chyba:  " + ErrorText);
}

void TStartFMainWindow::ShowDownloadPercent(int percent)
{
    // Repeated reports of the same percentage are dropped, so StatusLog gets one line per change.
    if (percent == FLastPercent)
        return;
    FLastPercent = percent;
    ShowStatus("Akce:  Stahuje se aktualizace programu Vestora [ " + std::to_string(percent) + " % ]");
}

void TStartFMainWindow::StartWorker(int mode)
{
    // The previous worker is destroyed before the next is built, so at most one exists and FWorker
    // names the current one.
    FWorker.reset();
    FWorker = std::make_unique<TStartUpdateThread>(static_cast<TStartUpdateThread::Mode>(mode), ReadUpdateServer(),
                                                   InstalledVersion, Native(UpdateFolder()));
    std::weak_ptr<int> alive = FAlive;
    // The percentage is queued and shown later from CheckSynchronize, so the token is tested when
    // the queued call runs, not when it is queued.
    FWorker->OnPercent = [this, alive](int percent) {
        TThread::Queue([this, alive, percent] {
            if (alive.lock())
                ShowDownloadPercent(percent);
        });
    };
    FWorker->OnDone = [this, alive](TStartUpdateThread* w) {
        if (alive.lock())
            CheckDone(w);
    };
    // Set before Start, so that a worker finishing at once clears the flag after it was set and
    // WaitForWorker cannot wait for a result already delivered.
    FWorkerRunning = true;
    FWorker->Start();
}

bool TStartFMainWindow::WorkerRunning() const { return FWorkerRunning; }

void TStartFMainWindow::CheckDone(TStartUpdateThread* w)
{
    // A result from a worker that has since been replaced is dropped before it can clear the flag
    // of the current one.
    if (w != FWorker.get())
        return;
    FWorkerRunning = false;
    // A result that arrives after "Přeskočit" is ignored.
    if (FSkipped || Finished)
        return;
    switch (w->Outcome) {
    case TStartUpdateThread::NoConnection:
        ShowNoConnection();
        break;
    case TStartUpdateThread::NoUpdate:
        // A failed download is only reported; the waiting command goes on.
        if (w == FWorker.get() && FDownloading)
            ShowStatus("Stav:  Aktualizaci se nepodařilo stáhnout.");
        else
            ShowNoUpdate();
        break;
    case TStartUpdateThread::Found:
        FoundVersion = w->Info.Version;
        Changes = w->Info.Changes;
        UpdateSize = w->ExeSize;
        UpdateSizeText = FormatUpdateSize(static_cast<int32_t>(w->ExeSize & 0xffffffff));
        ShowUpdateFound();
        break;
    case TStartUpdateThread::Error:
        ErrorText = w->ErrorText;
        ShowWorkerError();
        break;
    // A finished download needs nothing shown here: clearing FWorkerRunning lets the waiting click
    // handler go on, and it reads Outcome itself.
    default:
        break;
    }
}

void TStartFMainWindow::WaitForWorker()
{
    while (FWorkerRunning)
        Pause(100);
}

void TStartFMainWindow::RunInstaller()
{
    InstallerPid = -1;
    TUpdateInfo info;
    // The file name is appended directly, so UpdateFolder must end with a separator.
    const std::string folder = Native(UpdateFolder());
    // Run only what verifies now, just before it runs.
    if (!VerifyPreparedUpdate(folder, info) || !platform::MakeExecutableForOwner(folder + "Update.exe"))
        return;
    InstallerPid = platform::SpawnProgram(folder + "Update.exe");
}

// Polls instead of blocking, so the starter keeps handling events while the installer runs. The
// caller does not use the returned code: Vestora is started however the installer ended.
int TStartFMainWindow::WaitForInstaller()
{
    int code = -1;
    while (platform::PollChild(InstallerPid, code) == platform::ChildState::Running)
        Pause(100);
    InstallerPid = -1;
    return code;
}

void TStartFMainWindow::InstallThenStartVestora(bool install)
{
    if (install) {
        ShowStatus("Akce:  Spouští se aktualizace programu .....");
        // The form has the stay-on-top style and would cover other windows, so it is hidden until
        // the installer is done.
        Hide();
        RunInstaller();
        WaitForInstaller();
        Show();
    }
    ShowStatus("Akce:  Spouští se program Vestora .....");
    StartMainProgram();
    RelayStartupStatus();
}

void TStartFMainWindow::KaButton1AClick(TObject*) { InstallThenStartVestora(true); }

void TStartFMainWindow::KaButton1BClick(TObject*)
{
    ShowStatus("Akce:  Stahuje se aktualizace programu Vestora .....");
    FDownloading = true;
    StartWorker(TStartUpdateThread::Download);
    WaitForWorker();
    // Only a download whose signatures verified is installed.
    InstallThenStartVestora(FWorker && FWorker->Outcome == TStartUpdateThread::Downloaded);
}

// Starts Vestora while the download is still running and keeps the starter alive until the worker
// ends. The program's status messages are not relayed on this path. What the download leaves in
// the update folder is for CheckPreparedUpdate to judge at a later start.
void TStartFMainWindow::KaButton2Click(TObject*)
{
    ShowStatus("Akce:  Stahuje se aktualizace programu Vestora .....");
    FDownloading = true;
    StartWorker(TStartUpdateThread::Download);
    StartMainProgram();
    WaitForWorker();
    Finish();
}

void TStartFMainWindow::KaButton3Click(TObject*)
{
    // Skip: a running check is abandoned and its result ignored.
    FSkipped = true;
    // Cancel only asks the worker to stop; waiting for it here would delay the program, so that is
    // left to the destructor.
    if (FWorker)
        FWorker->Cancel();
    FWorkerRunning = false;
    SpeedButton1->SetVisible(false);
    ShowStatus("Stav:  Spouští se program Vestora .....");
    StartMainProgram();
    RelayStartupStatus();
}
