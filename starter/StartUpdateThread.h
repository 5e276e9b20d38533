// The starter's update worker: in check mode it reads "Update.info" of the
// installed version's folder on the update server (its signature verified)
// and asks for the size of "Update.exe"; in download mode it fetches both
// files with their signatures into the update folder under temporary names
// and renames them in only once both signatures verify.  Results are handed
// to the main thread; a cancelled worker hands over nothing that counts.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Threads.h"
#include "starter/common/UpdateInfo.h"
#include "starter/common/UpdateLocation.h"

class TStartUpdateThread : public TThread {
public:
    enum Mode { Check = 0, Download = 1 };
    enum Result { None, NoConnection, NoUpdate, Found, Error, Downloaded };

    TStartUpdateThread(Mode mode, const UpdateServer& server, const TVestoraVersion& installed,
                       const std::string& updateFolder);
    ~TStartUpdateThread() override;

    // Called from the worker with each new whole percent of the download.
    std::function<void(int)> OnPercent;
    // Called on the main thread once the work has ended.
    std::function<void(TStartUpdateThread*)> OnDone;

    void Cancel() { FCancel = true; Terminate(); }
    bool Cancelled() const { return FCancel; }

    // Results (read on the main thread after OnDone).
    Result Outcome = None;
    TUpdateInfo Info;
    long long ExeSize = 0;
    std::string ErrorText;

protected:
    void Execute() override;

private:
    void RunCheck();
    void RunDownload();

    Mode FMode;
    UpdateServer FServer;
    TVestoraVersion FInstalled;
    std::string FFolder;  // native, with a trailing separator
    std::atomic<bool> FCancel{false};
    int FLastPercent = -1;
};

// Whether the update folder holds a verified update: "Update.info" and
// "Update.exe" with signatures that check out.  info receives the parsed
// description.
bool VerifyPreparedUpdate(const std::string& folder, TUpdateInfo& info);

// Whether the file's SHA-512 is the installer digest the description names
// (false when it names none).
bool InstallerMatchesInfo(const std::string& path, const TUpdateInfo& info);
