// The update check's worker thread.
#include "shell/UpdateCheck.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Kalix/core/Kastream.h"
#include "platform/crypto/UpdateKey.h"
#include "platform/net/NetClient.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"
#include "shell/FMainWindow.h"
#include "shell/FUpdateWindows.h"
#include "shell/ShellOptions.h"
#include "shell/ShellToolButton.h"
#include "shell/Startup.h"
#include "starter/common/UpdateInfo.h"
#include "shell/NativePath.h"

// Looks for a newer program version on the update server and, when the user agrees, downloads and
// verifies its installer. One worker thread runs Execute from top to bottom: fetch the signed
// list, pick a version, ask for the file size, show the offer, then download. Windows are touched
// only through Synchronize or Queue; they reply through Answer, SetConnectionChoice, Wake and
// Cancel. Before each wait the thread must call ArmWait and only then open the window or start
// dialling, or the reply could be wiped. FCancel is checked between steps and passed to the
// transfers, so a cancelled run ends without a message.
std::atomic<TAktualizaceThread*> AktualizaceThread{nullptr};
// It starts with '#', so ReadInfoToken later skips the whole line as a comment and the triples
// begin right after it.
const char* const TAktualizaceThread::kOpeningLine = "#!TARNEL-KVD/VESTORA_V3/UPDATE_INFO";

namespace {

// Counts thread objects from constructor to destructor. It can exceed one, because a cancelled
// check gives up AktualizaceThread before its body has returned.
std::atomic<int> g_running{0};

const char* const kCaption = "Aktualizace programu";
// Upper limit of 1 MiB for the list held in memory.
const std::size_t kMaxInfo = 1 << 20;

using shellpath::Native;

// A space is not a separator, so it stays part of a token; versions and paths have to be parted by
// tabs or line ends.
bool IsSeparator(char c) { return c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int UpdateChecksRunning() { return g_running; }

// The thread is created suspended, which lets StartUpdateCheck publish the pointer before Execute
// runs. The dial-up session gets this object as its host and reports back through ShowDialMessage,
// WakeCheck and CheckTerminated.
TAktualizaceThread::TAktualizaceThread(const UpdateServer& server)
    : TThread(true), FServer(server), FDial(std::make_unique<TDialUpSession>(DialUpBackend(), *this))
{
    ++g_running;
    FreeOnTerminate = true;
}

TAktualizaceThread::~TAktualizaceThread() { --g_running; }

void TAktualizaceThread::Wake()
{
    {
        std::lock_guard<std::mutex> l(FWaitMutex);
        FWoken = true;
    }
    FWaitCv.notify_all();
}

// Clears an old wake. It must run before the window opens or dialling starts, because a wake
// raised after that has to survive until WaitForWake looks at it.
void TAktualizaceThread::ArmWait()
{
    std::lock_guard<std::mutex> l(FWaitMutex);
    FWoken = false;
}

void TAktualizaceThread::WaitForWake()
{
    std::unique_lock<std::mutex> l(FWaitMutex);
    // The predicate is tested before sleeping, so a wake that came first returns at once. FCancel
    // is part of it so that a Cancel made before ArmWait cleared the flag still ends the wait.
    FWaitCv.wait(l, [this] { return FWoken || FCancel.load(); });
}

void TAktualizaceThread::Cancel()
{
    // Set before Wake, since the woken thread decides by this flag whether to go on.
    FCancel = true;
    Terminate();
    TAktualizaceThread* self = this;
    // Clears the global only while it still points to this check, so a newer one is not dropped.
    // From here a new check may start although this one is still winding down.
    AktualizaceThread.compare_exchange_strong(self, nullptr);
    Wake();
}

void TAktualizaceThread::SetConnectionChoice(const TKaString& entry, bool hangUpWhenDone)
{
    FDial->Entry = entry;
    FDial->HangUpWhenDone = hangUpWhenDone;
}

// Leaves pos on the character that ended the token. In "#x", line end, "3.1", tab, "3.2" the first
// call skips the comment and gives "3.1"; the second collects "3.2" but returns false, as nothing
// follows it.
bool TAktualizaceThread::ReadInfoToken(const std::string& text, std::size_t& pos, std::string& token)
{
    token.clear();
    // Separators and comments.
    while (pos < text.size()) {
        if (IsSeparator(text[pos])) {
            ++pos;
        } else if (text[pos] == '#') {
            while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n')
                ++pos;
        } else {
            break;
        }
    }
    while (pos < text.size() && !IsSeparator(text[pos]) && text[pos] != '#')
        token += text[pos++];
    // A token counts only when something ends it inside the text.
    return pos < text.size() && !token.empty();
}

bool TAktualizaceThread::SelectUpdate(const std::string& text, const TVestoraVersion& running,
                                      TVestoraVersion& found, std::string& path)
{
    TVestoraVersion best = running;
    std::size_t pos = 0;
    std::string token;
    while (true) {
        // Running out of text is a normal end only here, at the start of a triple. A triple broken
        // off later makes the whole result false, even after a match, so the last path needs a
        // separator or comment behind it.
        if (!ReadInfoToken(text, pos, token)) {
            found = best;
            return best > running;
        }
        TVestoraVersion from;
        from.Parse(token.c_str());
        if (!ReadInfoToken(text, pos, token))
            return false;
        TVestoraVersion to;
        to.Parse(token.c_str());
        if (from.IsValid() && from == running && from.Build == running.Build && to > best) {
            best = to;
            if (!ReadInfoToken(text, pos, token))
                return false;
            // Written only for a new best, so path belongs to the version in best.
            path = token;
        } else if (!ReadInfoToken(text, pos, token)) {
            return false;
        }
    }
}

TKaString TAktualizaceThread::FormatSize(std::int64_t size)
{
    if (size < 0)
        return "???";
    std::int64_t kb = size / 1024;
    if (kb == 0)
        return "< 1 kB";
    std::string digits = std::to_string(kb);
    std::string grouped;
    int n = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (n > 0 && n % 3 == 0)
            grouped.insert(grouped.begin(), ' ');
        grouped.insert(grouped.begin(), *it);
        ++n;
    }
    return TKaString((grouped + " kB").c_str());
}

void TAktualizaceThread::ShowMessageWindow(const TKaString& caption, const TKaString& text,
                                           const TKaString& button, unsigned char mode)
{
    Answer = false;
    // The captured references stay valid because Synchronize returns only after the main thread
    // has run the call.
    Synchronize([&] { ShowUpdateMessage(caption, text, button, mode); });
}

void TAktualizaceThread::ShowDialMessage(const DialMessage& m)
{
    // Dial events arrive on the dialler's thread: the window is filled on
    // the main thread without waiting for it.
    DialMessage copy = m;
    Queue([copy] { ShowUpdateMessage(copy.caption, copy.text, copy.button, copy.mode); });
}

// Cancellation outranks success, so a transfer that finished just as the user cancelled still
// counts as cancelled.
int TAktualizaceThread::FromTransfer(bool ok, bool cancelled, bool unresolved, bool unreachable) const
{
    if (FCancel || Terminated() || cancelled)
        return UPD_CANCELLED;
    if (ok)
        return UPD_OK;
    if (unresolved)
        return UPD_UNRESOLVED;
    if (unreachable)
        return UPD_UNREACHABLE;
    return UPD_RECEIVE;
}

// FInfo is filled only at the very end, after the signature has matched; on every other path it
// stays empty.
int TAktualizaceThread::GetUpdateInfo()
{
    FInfo.clear();
    net::TransferEvents ev;
    ev.cancel = &FCancel;
    net::HttpsTarget t{FServer.host, FServer.port};
    std::string text;
    net::TransferResult r = net::HttpsGet(t, "/Vestora/Update.lst", text, kMaxInfo, ev);
    int code = FromTransfer(r.ok, r.cancelled, r.unresolved, r.unreachable);
    if (code != UPD_OK)
        return code;
    // Only the beginning is compared, so more text may follow on the same line. A reply of another
    // kind is turned away before the signature is requested.
    if (text.compare(0, std::strlen(kOpeningLine), kOpeningLine) != 0)
        return UPD_INVALID;
    std::string sig;
    r = net::HttpsGet(t, "/Vestora/Update.lst.sig", sig, 1024, ev);
    code = FromTransfer(r.ok, r.cancelled, r.unresolved, r.unreachable);
    if (code != UPD_OK)
        return code;
    if (!updatekey::VerifyBytes(text, sig))
        return UPD_BAD_SIGNATURE;
    if (FCancel || Terminated())
        return UPD_CANCELLED;
    FInfo = text;
    return UPD_OK;
}

// Tried when the server could not be resolved or reached. It returns true only with FInfo filled
// over the new connection. The hang-up is handled here on failure, since Execute does not do it
// when CheckUpdate fails.
bool TAktualizaceThread::DialUpFallback()
{
    if (!FDial->EnumPhoneBook()) {
        ShowMessageWindow(kCaption, "Připojení k serveru se nezdařilo (1)!", "OK", 0);
        return false;
    }
    if (FDial->HasRasConnection()) {
        ShowMessageWindow(kCaption, "Připojení k serveru se nezdařilo (2)!", "OK", 0);
        return false;
    }
    ArmWait();
    Answer = false;
    // The table belongs to the session and the window only borrows it, so the window must let go
    // of it before FreePhoneBook below.
    SelItem* table = FDial->PhoneBook();
    Synchronize([table] {
        CloseUpdateMessage();
        ShowUpdateConnection(table);
    });
    WaitForWake();
    Synchronize([] {
        // The window may already be gone by the time the main thread gets here.
        if (WAktualizacePripojeni)
            WAktualizacePripojeni->SetTable(nullptr);
    });
    FDial->FreePhoneBook();
    if (!Answer || FCancel)
        return false;
    // The wake that ended the connection window is still set; without clearing it the wait for the
    // dialler would return at once.
    ArmWait();
    if (!FDial->Dial()) {
        ShowMessageWindow(kCaption, "Nepodařilo se zjistit vlastnosti položky tel. seznamu", "OK", 0);
        return false;
    }
    WaitForWake();
    if (!FDial->Connected || FCancel || Terminated()) {
        FDial->HangUp();
        return false;
    }
    int code = GetUpdateInfo();
    if (code == UPD_OK)
        return true;
    if (code == UPD_CANCELLED) {
        FDial->HangUp();
        return false;
    }
    ShowMessageWindow(kCaption, "Chyba při zjišťování aktualizací!", "OK", 0);
    // Unlike the cancelled case above, the line is dropped here only if the user chose that.
    HangUpWhenDone();
    return false;
}

bool TAktualizaceThread::CheckUpdate()
{
    ShowMessageWindow(kCaption, "Probíhá zjišťování aktualizací...", "Zrušit", 1);
    int code = GetUpdateInfo();
    if (code == UPD_OK)
        return true;
    if (code == UPD_CANCELLED)
        return false;
    // Only a server that cannot be found or reached leads to dialling; a bad reply or signature
    // would not be cured by another connection.
    if (code == UPD_UNRESOLVED || code == UPD_UNREACHABLE)
        return DialUpFallback();
    ShowMessageWindow(kCaption,
                      code == UPD_BAD_SIGNATURE ? "Informace o aktualizacích ze serveru nemají platný podpis!"
                                                : "Chyba při zjišťování aktualizací!",
                      "OK", 0);
    return false;
}

bool TAktualizaceThread::CheckFileInfo()
{
    ShowMessageWindow(kCaption, "Probíhá zjišťování informací o souboru aktualizace...", "Zrušit", 1);
    net::TransferEvents ev;
    ev.cancel = &FCancel;
    std::int64_t length = -1;
    net::TransferResult r = net::HttpsHead({FServer.host, FServer.port}, "/Vestora/" + UpdatePath, length, ev);
    int code = FromTransfer(r.ok, r.cancelled, r.unresolved, r.unreachable);
    if (code == UPD_CANCELLED)
        return false;
    if (code != UPD_OK) {
        ShowMessageWindow(kCaption, "Chyba při zjišťování informací o aktualizaci!", "OK", 0);
        return false;
    }
    FileSize = length;
    SizeText = FormatSize(FileSize);
    return true;
}

namespace {

// Whether the file is the installer the signed description names by its
// SHA-512 (false when it names none).
bool InstallerIsTheNamedOne(const std::string& path, const std::string& infoText)
{
    const std::string named = ParseUpdateInfo(infoText).InstallerSha512;
    std::array<std::uint8_t, 64> digest{};
    // A SHA-512 digest has 64 bytes, thus 128 hex digits; an empty or shortened entry fails here.
    if (named.size() != 128 || !updatekey::FileDigest(path, digest))
        return false;
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : digest) {
        // High half first, in lower case: byte 0xA7 adds "a7". The comparison below is exact, so
        // case matters.
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text == named;
}

}  // namespace

int TAktualizaceThread::DownloadFile()
{
    // File names are appended directly, so the folder has to end with a separator.
    const std::string folder = Native(UpdateFolder());
    if (platform::MakeFolders(folder, 0755) != 0 && !platform::IsFolder(folder))
        return FCancel ? UPD_CANCELLED : UPD_WRITE;
    const std::string exe = folder + "Update.exe";
    const std::string info = folder + "Update.info";
    const std::string part = folder + "Update.exe.part";
    const std::string infoPart = folder + "Update.info.part";
    // An earlier prepared update stays until a verified one replaces it.
    platform::DeleteFileAt(part);

    net::TransferEvents ev;
    ev.cancel = &FCancel;
    net::HttpsTarget t{FServer.host, FServer.port};
    const std::string remote = "/Vestora/" + UpdatePath;
    // For the path "V3/setup.exe" this gives "/Vestora/V3/", where the description lies beside the
    // installer.
    const std::string remoteFolder = remote.substr(0, remote.rfind('/') + 1);

    std::string exeSig, infoText, infoSig;
    // The small files come first and stay in memory, so a failure here costs no large download and
    // writes nothing to disk.
    for (auto [path, out, max] : {std::tuple{remote + ".sig", &exeSig, std::size_t(1024)},
                                  std::tuple{remoteFolder + "Update.info", &infoText, std::size_t(1) << 20},
                                  std::tuple{remoteFolder + "Update.info.sig", &infoSig, std::size_t(1024)}}) {
        net::TransferResult r = net::HttpsGet(t, path, *out, max, ev);
        int code = FromTransfer(r.ok, r.cancelled, r.unresolved, r.unreachable);
        if (code != UPD_OK)
            return code;
    }
    if (!updatekey::VerifyBytes(infoText, infoSig))
        return UPD_BAD_SIGNATURE;
    // The starter takes the version from the second line: it must be the
    // version announced here.
    {
        std::vector<std::string> lines;
        std::string line;
        // Runs one step past the last character so that a final line without a line end is stored
        // too. CR LF counts as one end, and empty lines are kept so that the second line keeps its
        // place.
        for (std::size_t i = 0; i <= infoText.size(); ++i) {
            if (i == infoText.size() || infoText[i] == '\r' || infoText[i] == '\n') {
                lines.push_back(line);
                line.clear();
                if (i + 1 < infoText.size() && infoText[i] == '\r' && infoText[i + 1] == '\n')
                    ++i;
            } else {
                line += infoText[i];
            }
        }
        TVestoraVersion v;
        if (lines.size() >= 2)
            v.Parse(lines[1].c_str());
        TVestoraVersion announced;
        announced.Parse(FoundVersion);
        if (!v.IsValid() || !(v == announced))
            return UPD_INVALID;
    }

    TFAktualizaceProgress* window = nullptr;
    Synchronize([&] { window = WAktualizaceProgress; });
    ev.progress = [this](int percent) {
        // Only while the size is known; at most once per whole percent.
        if (FileSize > 0)
            Synchronize([percent] {
                // Tested on the main thread at the moment of use, as the window can close during
                // the transfer.
                if (WAktualizaceProgress)
                    UpdateProgressCallback(WAktualizaceProgress, percent);
            });
    };
    (void)window;
    // Never more than the size announced before, nor than an installer's
    // ceiling.
    const std::int64_t cap = InstallerDownloadCap(FileSize);
    net::TransferResult r = net::HttpsDownload(t, remote, part, ev, cap);
    int code = FromTransfer(r.ok, r.cancelled, r.unresolved, r.unreachable);
    if (code != UPD_OK) {
        platform::DeleteFileAt(part);
        return code == UPD_UNRESOLVED || code == UPD_UNREACHABLE ? UPD_RECEIVE : code;
    }
    // Signed, and the very installer the signed description names.
    if (!updatekey::VerifyFile(part, exeSig) || !InstallerIsTheNamedOne(part, infoText)) {
        platform::DeleteFileAt(part);
        return UPD_BAD_SIGNATURE;
    }
    // The last point where cancelling takes effect; the writes and moves below run without asking
    // again.
    if (FCancel || Terminated()) {
        platform::DeleteFileAt(part);
        return UPD_CANCELLED;
    }
    // Verified: the description and both signatures are written beside the
    // old files, then everything goes into place, the description last; the
    // starter checks all of them again before it runs the installer.
    const std::string infoSigPart = folder + "Update.info.sig.part", exeSigPart = folder + "Update.exe.sig.part";
    // Goes through all four names whichever step failed, so some of them may not exist.
    auto dropParts = [&] {
        for (const std::string& f : {part, infoPart, infoSigPart, exeSigPart})
            platform::DeleteFileAt(f);
    };
    if (platform::WriteFileAtomic(infoPart, infoText.data(), infoText.size(), 0644, true) != 0 ||
        platform::WriteFileAtomic(infoSigPart, infoSig.data(), infoSig.size(), 0644, true) != 0 ||
        platform::WriteFileAtomic(exeSigPart, exeSig.data(), exeSig.size(), 0644, true) != 0) {
        dropParts();
        return UPD_WRITE;
    }
    if (platform::MovePath(infoSigPart, folder + "Update.info.sig") != 0 ||
        platform::MovePath(exeSigPart, folder + "Update.exe.sig") != 0 || platform::MovePath(part, exe) != 0 ||
        platform::MovePath(infoPart, info) != 0) {
        dropParts();
        return UPD_WRITE;
    }
    return UPD_OK;
}

void TAktualizaceThread::Download()
{
    Synchronize([] { OpenUpdateProgress(); });
    int code = DownloadFile();
    if (code == UPD_CANCELLED) {
        Synchronize([] { CloseUpdateProgress(); });
        return;
    }
    Synchronize([] { CloseUpdateProgress(); });
    const char* text = code == UPD_OK ? "Stahování dokončeno. Program bude aktualizován při příštím spuštění."
                       : code == UPD_WRITE ? "Chyba při ukládání souboru!"
                       : code == UPD_BAD_SIGNATURE
                           ? "Stažený soubor aktualizace nemá platný podpis, aktualizace nebyla uložena!"
                           : "Chyba při stahování souboru ze serveru!";
    ShowMessageWindow(kCaption, text, "OK", 0);
}

// Does nothing when the check never dialled, so the end paths in Execute can call it freely.
void TAktualizaceThread::HangUpWhenDone()
{
    if (FDial->Connected && FDial->HangUpWhenDone)
        FDial->HangUp();
}

// Releases the global so the command can start a new check, unless Cancel has already done so and
// a newer check holds it. The object frees itself once Execute returns.
void TAktualizaceThread::Finish()
{
    TAktualizaceThread* self = this;
    AktualizaceThread.compare_exchange_strong(self, nullptr);
    FCancel = true;
    Terminate();
}

void TAktualizaceThread::Execute()
{
    if (!CheckUpdate()) {
        Finish();
        return;
    }
    TVestoraVersion found;
    if (!SelectUpdate(FInfo, RunningVersion(), found, UpdatePath)) {
        ShowMessageWindow(kCaption, "Aktualizace pro vaši verzi programu není na serveru k dispozici.", "OK", 0);
        HangUpWhenDone();
        Finish();
        return;
    }
    FoundVersion = found.ToText();
    // The path comes from the list and is joined to "/Vestora/" in every later request, so it is
    // tested before the first of them.
    if (!net::IsSafeRelativePath(UpdatePath)) {
        ShowMessageWindow(kCaption, "Chyba při zjišťování aktualizací!", "OK", 0);
        HangUpWhenDone();
        Finish();
        return;
    }
    if (!CheckFileInfo()) {
        HangUpWhenDone();
        Finish();
        return;
    }
    ArmWait();
    Answer = false;
    const TKaString running = RunningVersion().ToText();
    Synchronize([&] {
        CloseUpdateMessage();
        ShowUpdateFound(running, FoundVersion, SizeText);
    });
    WaitForWake();
    // Waking alone is not consent: without Answer, or after Cancel, the download is skipped but
    // the line is still hung up as chosen.
    if (Answer && !FCancel)
        Download();
    HangUpWhenDone();
    Finish();
}

void StartUpdateCheck()
{
    if (AktualizaceThread)
        return;
    auto* t = new TAktualizaceThread(ReadUpdateServer());
    // Stored before Start, because a check that ended quickly would otherwise clear the global
    // first and leave it pointing to a freed thread.
    AktualizaceThread = t;
    t->Start();
}

void InstallUpdateCommand(TFMainWindow* main)
{
    if (!main)
        return;
    // The menu item and the button are each optional; both run the same command, so a second click
    // during a check does nothing.
    if (main->Aktualizaceprogramu1)
        main->Aktualizaceprogramu1->OnClick = [](TObject*) { StartUpdateCheck(); };
    if (main->BUpdate)
        main->BUpdate->OnClick = [](TObject*) { StartUpdateCheck(); };
}
