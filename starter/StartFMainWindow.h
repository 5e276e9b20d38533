// VestoraStart's one window: the splash that shows the installed version,
// offers a verified update (prepared in the update folder, or found on the
// update server by a worker thread), installs it on request, starts Vestora
// and shows Vestora's start-up steps from the status channel until Vestora
// reports "END" or falls silent.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "starter/common/VestoraVersion.h"

class TKaLabel;
class TKaButton;
class TKaPanel;
class TKaMemo;
class TImage;
class TPanel;
class TStartUpdateThread;
namespace platform {
class StatusReceiver;
}

class TStartFMainWindow : public TKaForm {
public:
    explicit TStartFMainWindow(TComponent* AOwner);
    ~TStartFMainWindow() override;

    TPanel* Panel1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image1 = nullptr;
    TKaLabel* Label1 = nullptr;
    TKaLabel* Label2 = nullptr;
    TKaLabel* Label3 = nullptr;
    TKaLabel* Label4 = nullptr;
    TKaButton* SpeedButton1 = nullptr;
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton2 = nullptr;
    TKaButton* KaButton3 = nullptr;
    TKaPanel* KaPanel1 = nullptr;
    TKaLabel* KaLabel4 = nullptr;
    TKaLabel* KaLabel5 = nullptr;
    TKaLabel* KaLabel6 = nullptr;
    TKaLabel* KaLabel7 = nullptr;
    TKaLabel* KaLabel8 = nullptr;
    TKaMemo* Memo1 = nullptr;

    TVestoraVersion InstalledVersion;
    TVestoraVersion FoundVersion;
    std::vector<std::string> Changes;
    long long UpdateSize = 0;
    std::string UpdateSizeText;
    std::string ErrorText;

    // The start-up decision, run once when the message loop first idles.
    void RunStartupStep();
    bool CheckPreparedUpdate();
    static bool IsUpdateCheckEnabled();
    void StartMainProgram();
    void RelayStartupStatus();
    void UnfoldUpdatePanel();

    // Result steps (main thread).
    void ShowNoConnection();
    void ShowNoUpdate();
    void ShowUpdateFound();
    void ShowWorkerError();
    void ShowDownloadPercent(int percent);

    void KaButton1AClick(TObject* Sender);
    void KaButton1BClick(TObject* Sender);
    void KaButton2Click(TObject* Sender);
    void KaButton3Click(TObject* Sender);

    // Starts the worker: 0 checks the server, 1 downloads the update.
    void StartWorker(int mode);
    bool WorkerRunning() const;
    void WaitForWorker();
    void RunInstaller();
    int WaitForInstaller();

    // Shows a status text from outside (control characters dropped).
    void ShowStatus(const std::string& text);
    // Every status line shown, in order (for the log of a failed start).
    std::vector<std::string> StatusLog;

    // How many times Vestora was started, and its process id.
    int MainProgramStarts = 0;
    int MainProgramPid = -1;
    int InstallerPid = -1;
    // Whether the relay ran (the command "Pouze stáhnout" shows none).
    bool Relayed = false;
    // Set once the window has been asked to close.
    bool Finished = false;

    // The relay's timing: empty polls of PollMs until SilentPolls in a row,
    // then up to EndGraceMs more for "END", then ClosePauseMs before closing.
    int PollMs = 50;
    int SilentPolls = 100;
    int EndGraceMs = 10000;
    int ClosePauseMs = 1000;

private:
    void Pause(int ms);
    // Runs the prepared installer (when install is set) and waits for it,
    // then starts Vestora and relays its start-up.
    void InstallThenStartVestora(bool install);
    void Finish();
    void CheckDone(TStartUpdateThread* worker);
    bool ReceiveBatch(bool& done);

    std::unique_ptr<platform::StatusReceiver> FReceiver;
    std::unique_ptr<TStartUpdateThread> FWorker;
    std::atomic<bool> FWorkerRunning{false};
    // Set by "Přeskočit": a check result that arrives afterwards is ignored.
    bool FSkipped = false;
    bool FDownloading = false;
    std::shared_ptr<int> FAlive;
    int FLastPercent = 0;
};

extern TStartFMainWindow* StartFMainWindow;

// The splash picture, drawn in code (free fonts only).
void PaintStartSplash(class TBitmap& bitmap, int width, int height);
