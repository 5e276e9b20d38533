// The main program's update check "Aktualizace programu": one worker thread
// asks the update server (HTTPS, peer verified) for the update information,
// picks the update for the running version, shows it, and on request
// downloads it into "Update/" for the starter.  Every file from the server
// is kept or announced only after its detached signature checks out
// (platform/crypto/UpdateKey.h).
//
// Server layout, below "/Vestora/":
//   "Update.lst", "Update.lst.sig"  the update information (triples of
//                                   from-version, to-version, path)
//   <path>, <path>.sig              the installer named by a triple
//   <folder of path>/"Update.info", "Update.info.sig"
//                                   the starter's description of the update
// The download leaves "Update/Update.exe" and "Update/Update.info" as the
// starter expects them; nothing is left when a step fails.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/Threads.h"
#include "shell/DialUp.h"
#include "shell/VestoraVersion.h"

class TFAktualizaceProgress;

// Result codes of one exchange with the server.
enum : int {
    UPD_OK = 0,
    UPD_UNRESOLVED = 3,
    UPD_UNREACHABLE = 5,
    UPD_RECEIVE = 7,
    UPD_WRITE = 8,
    UPD_INVALID = 9,
    UPD_CANCELLED = 10,
    UPD_BAD_SIGNATURE = 11,
};

// The update server and the update folder (shared with the starter).
#include "starter/common/UpdateLocation.h"

class TAktualizaceThread : public TThread, public TDialUpSession::Host {
public:
    // Created running; frees itself when its body returns.
    explicit TAktualizaceThread(const UpdateServer& server);
    ~TAktualizaceThread() override;

    // --- What the windows call (main thread) ---
    std::atomic<bool> Answer{false};
    // Wakes the check waiting for an answer; a wake raised before the wait
    // starts is not lost.
    void Wake();
    // Ends the check silently at its next step.
    void Cancel();
    bool Cancelled() const { return FCancel; }
    void SetConnectionChoice(const TKaString& entry, bool hangUpWhenDone);
    // The dial-up state (for the connection window).
    TDialUpSession& DialUp() { return *FDial; }

    // --- The parsing steps, usable on their own ---
    // Skips separators and comments from pos and collects one token; false
    // when the token ran to the end of the text (it then does not count).
    static bool ReadInfoToken(const std::string& text, std::size_t& pos, std::string& token);
    // The greatest "to" version among the triples starting from running.
    static bool SelectUpdate(const std::string& text, const TVestoraVersion& running, TVestoraVersion& found,
                             std::string& path);
    static TKaString FormatSize(std::int64_t size);
    static const char* const kOpeningLine;

    TKaString FoundVersion;
    std::string UpdatePath;
    std::int64_t FileSize = -1;
    TKaString SizeText;

protected:
    void Execute() override;

private:
    void ShowDialMessage(const DialMessage& m) override;
    void WakeCheck() override { Wake(); }
    bool CheckTerminated() override { return Terminated() || FCancel; }

    void ShowMessageWindow(const TKaString& caption, const TKaString& text, const TKaString& button,
                           unsigned char mode);
    void ArmWait();
    void WaitForWake();
    int FromTransfer(bool ok, bool cancelled, bool unresolved, bool unreachable) const;
    int GetUpdateInfo();
    bool CheckUpdate();
    bool DialUpFallback();
    bool CheckFileInfo();
    int DownloadFile();
    void Download();
    void HangUpWhenDone();
    void Finish();

    UpdateServer FServer;
    std::string FInfo;
    std::atomic<bool> FCancel{false};
    std::mutex FWaitMutex;
    std::condition_variable FWaitCv;
    bool FWoken = false;
    std::unique_ptr<TDialUpSession> FDial;
};

// The running check, or none.
extern std::atomic<TAktualizaceThread*> AktualizaceThread;
// How many checks have not yet ended (tests wait for 0).
int UpdateChecksRunning();

// The command "Aktualizace programu": starts a check unless one runs.
void StartUpdateCheck();

class TFMainWindow;
// Binds the command to the main window's menu item and tool button (both
// hidden on the main window's form).
void InstallUpdateCommand(TFMainWindow* main);
