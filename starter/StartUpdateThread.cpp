/*
 * Checks for, downloads and verifies an update, and tells whether the update folder already holds
 * a usable one. Both the download and the folder test demand the same chain: a signature over the
 * description, a signature over the installer, and an installer digest equal to the one the
 * description names. Execute runs one mode on the worker thread, leaves the result in the public
 * fields and then queues OnDone for the main thread. A download takes its size limit from ExeSize,
 * which has to be set on that worker beforehand if the size found by a check is to count.
 */
#include "starter/StartUpdateThread.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/crypto/UpdateKey.h"
#include "platform/net/NetClient.h"
#include "platform/win/FileSystem.h"

namespace fs = std::filesystem;

namespace {

const std::size_t kMaxSignature = 1024;

// The output is assigned only after a successful read, so a failure leaves the caller's string as
// it was.
bool ReadSmallFile(const std::string& path, std::string& out, std::size_t limit)
{
    std::vector<unsigned char> bytes;
    if (platform::ReadWholeFile(path, bytes, limit) != 0)
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// The error_code overload keeps a missing file from throwing; after a successful download all four
// temporary names are already gone when this is called.
void RemoveQuietly(const std::string& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

}  // namespace

// SHA-512 is 64 bytes, hence 128 hex digits; the length test also turns away the empty string that
// stands for no digest.
bool InstallerMatchesInfo(const std::string& path, const TUpdateInfo& info)
{
    if (info.InstallerSha512.size() != 128)
        return false;
    std::array<std::uint8_t, 64> digest{};
    if (!updatekey::FileDigest(path, digest))
        return false;
    static const char hex[] = "0123456789abcdef";
    std::string text;
    // High half first: byte 0xA7 becomes "a7". The digits must be lower case, because
    // ParseUpdateInfo lower-cases the digest this text is compared with.
    for (std::uint8_t b : digest) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text == info.InstallerSha512;
}

bool VerifyPreparedUpdate(const std::string& folder, TUpdateInfo& info)
{
    std::string text, infoSig, exeSig;
    if (!ReadSmallFile(folder + "Update.info", text, kMaxUpdateInfo) ||
        !ReadSmallFile(folder + "Update.info.sig", infoSig, kMaxSignature) ||
        !ReadSmallFile(folder + "Update.exe.sig", exeSig, kMaxSignature))
        return false;
    if (!updatekey::VerifyBytes(text, infoSig))
        return false;
    if (!updatekey::VerifyFile(folder + "Update.exe", exeSig))
        return false;
    // Parsed only once the signature holds. The digest test ties the two files together: without
    // it, a signed installer of one release would pass beside the signed description of another.
    TUpdateInfo read = ParseUpdateInfo(text);
    // The installer is the one the signed description names.
    if (!InstallerMatchesInfo(folder + "Update.exe", read))
        return false;
    info = read;
    return true;
}

// The thread is created suspended, so callbacks and ExeSize can be set before it starts.
TStartUpdateThread::TStartUpdateThread(Mode mode, const UpdateServer& server, const TVestoraVersion& installed,
                                       const std::string& updateFolder)
    : TThread(true), FMode(mode), FServer(server), FInstalled(installed), FFolder(updateFolder)
{
}

TStartUpdateThread::~TStartUpdateThread() = default;

void TStartUpdateThread::Execute()
{
    if (FMode == Check)
        RunCheck();
    else
        RunDownload();
    // Queued after every outcome, cancelled runs included. The call carries a bare pointer, so
    // this object must still exist when the main thread gets to it.
    if (OnDone) {
        auto done = OnDone;
        TThread::Queue([done, self = this] { done(self); });
    }
}

void TStartUpdateThread::RunCheck()
{
    const net::HttpsTarget target{FServer.host, FServer.port};
    net::TransferEvents events;
    events.cancel = &FCancel;
    std::string text, sig;
    // Only a failure of this first request counts as no connection; once the server has answered,
    // later failures are reported as no update.
    if (!net::HttpsGet(target, UpdateServerPath(FInstalled, "Update.info"), text, kMaxUpdateInfo, events).ok) {
        Outcome = NoConnection;
        return;
    }
    // Info is filled before the signature is tested, so it means something only when Outcome is
    // Found.
    Info = ParseUpdateInfo(text);
    // A description that is not signed by the update key is no update.
    if (!net::HttpsGet(target, UpdateServerPath(FInstalled, "Update.info.sig"), sig, kMaxSignature, events).ok ||
        !updatekey::VerifyBytes(text, sig) || !(Info.Version > FInstalled) || Info.InstallerSha512.empty()) {
        Outcome = NoUpdate;
        return;
    }
    std::int64_t length = -1;
    if (!net::HttpsHead(target, UpdateServerPath(FInstalled, "Update.exe"), length, events).ok) {
        Outcome = NoUpdate;
        return;
    }
    // A length the server did not give stays negative and becomes 0, which InstallerDownloadCap
    // treats as unknown.
    ExeSize = length < 0 ? 0 : length;
    Outcome = Found;
}

void TStartUpdateThread::RunDownload()
{
    // A failed creation is tolerated when the folder exists all the same.
    if (platform::MakeFolders(FFolder, 0755) != 0 && !fs::is_directory(FFolder)) {
        ErrorText = "Nelze vytvořit adresář na lokálním disku";
        Outcome = Error;
        return;
    }
    const net::HttpsTarget target{FServer.host, FServer.port};
    net::TransferEvents quiet;
    quiet.cancel = &FCancel;
    // The copy shares the cancel flag but adds progress, so percentages come from the installer
    // alone and not from the small files.
    net::TransferEvents events = quiet;
    events.progress = [this](int percent) {
        // Runs on the worker thread. Zero and repeats are dropped: 0, 1, 1, 2 reports 1 and 2.
        if (percent != FLastPercent && percent > 0) {
            FLastPercent = percent;
            if (OnPercent)
                OnPercent(percent);
        }
    };
    // Everything is fetched under names of its own; an update prepared
    // before is replaced only by one whose files all verify.
    const std::string infoPart = FFolder + "Update.info.part";
    const std::string exePart = FFolder + "Update.exe.part";
    const std::string infoSigPart = FFolder + "Update.info.sig.part";
    const std::string exeSigPart = FFolder + "Update.exe.sig.part";
    std::string text, infoSig, exeSig;
    // Each step runs only if those before it succeeded, so an unsigned description stops the work
    // before the installer is requested.
    bool ok = net::HttpsGet(target, UpdateServerPath(FInstalled, "Update.info"), text, kMaxUpdateInfo, quiet).ok &&
              net::HttpsGet(target, UpdateServerPath(FInstalled, "Update.info.sig"), infoSig, kMaxSignature, quiet)
                  .ok &&
              updatekey::VerifyBytes(text, infoSig) && !FCancel;
    const TUpdateInfo fetched = ParseUpdateInfo(text);
    ok = ok && !fetched.InstallerSha512.empty();
    // Never more than the check announced, nor than an installer's ceiling.
    const std::int64_t cap = InstallerDownloadCap(ExeSize);
    ok = ok && net::HttpsDownload(target, UpdateServerPath(FInstalled, "Update.exe"), exePart, events, cap).ok &&
         net::HttpsGet(target, UpdateServerPath(FInstalled, "Update.exe.sig"), exeSig, kMaxSignature, quiet).ok &&
         updatekey::VerifyFile(exePart, exeSig) && InstallerMatchesInfo(exePart, fetched) && !FCancel;
    if (ok) {
        // All holds: the files are written beside the old ones, then renamed
        // in, the installer last but one and the description last.
        ok = platform::WriteFileAtomic(infoSigPart, infoSig.data(), infoSig.size(), 0644, false) == 0 &&
             platform::WriteFileAtomic(exeSigPart, exeSig.data(), exeSig.size(), 0644, false) == 0 &&
             platform::WriteFileAtomic(infoPart, text.data(), text.size(), 0644, false) == 0;
        // A stop between these renames leaves new signatures beside old files, a mix that
        // VerifyPreparedUpdate refuses.
        std::error_code ec;
        if (ok)
            fs::rename(infoSigPart, FFolder + "Update.info.sig", ec);
        // A successful rename clears ec, so each step must test it first or an earlier failure
        // would be lost.
        if (ok && !ec)
            fs::rename(exeSigPart, FFolder + "Update.exe.sig", ec);
        if (ok && !ec)
            fs::rename(exePart, FFolder + "Update.exe", ec);
        if (ok && !ec)
            fs::rename(infoPart, FFolder + "Update.info", ec);
        ok = ok && !ec;
    }
    // Nothing half-fetched or unverified stays behind; a complete update
    // prepared before stays as it was.
    for (const std::string& f : {exePart, infoPart, infoSigPart, exeSigPart})
        RemoveQuietly(f);
    // Failed transfers, failed verification, failed writes and cancellation all end here alike.
    if (!ok) {
        Outcome = NoUpdate;
        return;
    }
    Info = ParseUpdateInfo(text);
    Outcome = Downloaded;
}
