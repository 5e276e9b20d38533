// Documents, auto-save and recovery files, and the application status.
#include "Kalix/core/Kaappstatut.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "Kalix/core/Kaexception.h"
#include "platform/vcl/Loops.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"

KA_REGISTER_CLASS(TKaDocument, "TKaDocument", "TKaBasic", nullptr, nullptr)

TKaAppStatus* KalixBasedApplication = nullptr;

// ---------------------------------------------------------------------------
// Window services

namespace {

struct KeptCaptions {
    std::mutex lock;
    std::map<TKaForm*, TKaString> captions;
};

KeptCaptions& keptCaptions()
{
    static KeptCaptions kept;
    return kept;
}

void forgetCaption(TKaForm* window)
{
    KeptCaptions& k = keptCaptions();
    std::lock_guard<std::mutex> guard(k.lock);
    k.captions.erase(window);
}

// Native (UTF-8) form of a document path. Document paths are taken as they
// are written: no letter-case look-up, so a name in another letter case is
// another file, as the lock rules expect.
std::string native(const TKaString& path)
{
    return Cp1250ToUtf8(std::string_view(path.c_str(), path.Length()));
}

bool fileExists(const TKaString& path)
{
    return !path.IsEmpty() && platform::PathExists(native(path));
}

// The modification time of a document's file (nanoseconds), 0 when none.
std::int64_t modifiedTime(const TKaString& path)
{
    const platform::FileInfo info = platform::Examine(native(path));
    return info.exists ? static_cast<std::int64_t>(info.modifiedNs) : 0;
}

TKaString systemText(int err)
{
    return TKaString(platform::SystemErrorText(err).c_str());
}

// The wait window for the life of the object.
class WaitWindow {
public:
    explicit WaitWindow(const TKaString& text)
    {
        if (KaDocumentUI().BeginWait)
            KaDocumentUI().BeginWait(text);
    }
    ~WaitWindow()
    {
        try {
            if (KaDocumentUI().EndWait)
                KaDocumentUI().EndWait();
        } catch (...) {
        }
    }
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;
};

void writeText(TStream* stream, const char* text)
{
    TKaString(text).Write(stream);
}

// Whether the bytes are a whole document of the kind of `doc`: its reader
// takes them to their last byte (a copy cut short while it was written
// runs out before that).
bool readsWhole(const TKaDocument& doc, const std::vector<unsigned char>& bytes)
{
    std::unique_ptr<TKaBasic> created(TKaClass(doc.GetName()).CreateInstance());
    auto* scratch = dynamic_cast<TKaDocument*>(created.get());
    if (!scratch || bytes.empty())
        return false;
    scratch->FileName = doc.FileName;
    TMemoryStream body;
    body.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    body.SetPosition(0);
    try {
        scratch->Read(&body);
    } catch (...) {
        return false;
    }
    return body.Position() == body.Size();
}

// "14.12.2026 10:05:09", local time, of a file's time in nanoseconds since
// 1970.
TKaString dateTimeText(std::int64_t ns)
{
    const std::time_t t = static_cast<std::time_t>(ns / 1000000000);
    std::tm local{};
    if (const std::tm* p = std::localtime(&t))
        local = *p;
    char text[40];
    std::snprintf(text, sizeof text, "%d.%d.%d %d:%02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return TKaString(text);
}

// Asks whether a whole copy beside the file that nothing shows to come from
// the file's own save (no record of the file it replaces: another
// program's or another version's copy, say) is to take the file's place.
bool offerLeftCopy(const TKaDocument& doc, const std::string& copy, const platform::FileInfo& file)
{
    TKaString text = "Vedle souboru " + doc.FileName + " zůstala kopie z nedokončeného uložení (" +
                     TKaString(platform::AnsiPath(copy).c_str()) + ", zapsaná " +
                     dateTimeText(platform::Examine(copy).modifiedNs) + ")";
    if (file.exists)
        text += ", soubor byl uložen " + dateTimeText(file.modifiedNs);
    text += ". Nelze zjistit, zda kopie pochází z posledního uložení tohoto souboru.\r\nChcete otevřít kopii místo "
            "souboru? Soubor se pak stane zálohou. Odpovíte-li Ne, otevře se soubor a kopie zůstane beze změny.";
    return KaMessageBox(text, "Upozornění", KaBox::IconWarning | KaBox::YesNo) == KaBox::IdYes;
}

// A save of the document's file that a crash or a kill cut short once its
// new version was written whole: the save is finished, so that the file
// holds what the valuer saved and the version before it is the backup, as
// the save would have left them. A copy the kind's reader cannot take to
// its end (cut short while it was written), or older than the file (which
// was written again since), is no such version; it goes. A whole copy that
// nothing shows to come from this file's save is offered, never taken
// unasked. The file's lock is taken first and held until the save is
// finished, so that of two programs opening the file at once only one
// finishes it; nothing is done while another program holds the file. When
// that program is finishing the same save (its new version still beside the
// file), its end is waited for a moment: read before it, the file would
// show the version before the save.
void finishInterruptedSave(TKaDocument& doc)
{
    if (doc.FileName.IsEmpty())
        return;
    const std::string path = native(doc.FileName);
    const std::string backup = doc.Backup ? native(TKaDocument::BackupNameOf(doc.FileName)) : std::string();
    std::unique_ptr<TFileStream> lock;
    if (fileExists(doc.FileName)) {
        try {
            lock = std::make_unique<TFileStream>(AnsiString(doc.FileName), TKaDocument::LockMode);
        } catch (...) {
            // (A copy the other program's valuer chose to keep stays; the
            // file is read after the wait as it is.) The windows are served
            // meanwhile; the program's end cuts the wait short.
            vcl::TWaitScope waiting([] {});
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!waiting.Cancelled() && std::chrono::steady_clock::now() < until &&
                   !platform::LeftSaveCopiesOf(path).empty()) {
                waiting.Serve();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return;
        }
    }
    const std::vector<std::string> left = platform::LeftSaveCopiesOf(path);
    if (left.empty()) {
        // A save killed once its new version was in place leaves at most
        // the names it gave the backups meanwhile.
        if (doc.Backup)
            platform::RemoveLeftSaveCopiesOf(backup);
        return;
    }
    const platform::FileInfo file = platform::Examine(path);
    bool keptACopy = false;
    for (const std::string& copy : left) {
        if (file.exists && platform::Examine(copy).modifiedNs < file.modifiedNs)
            continue;
        std::vector<unsigned char> bytes;
        if (platform::ReadWholeFile(copy, bytes, static_cast<size_t>(1) << 31) != 0 || !readsWhole(doc, bytes))
            continue;
        if (file.exists && platform::FileHolds(path, bytes.data(), bytes.size()))
            break;
        if (platform::IsSaveCopyOf(path, copy, backup) || offerLeftCopy(doc, copy, file))
            platform::FinishLeftSave(path, copy, backup);
        else
            keptACopy = true;
        break;
    }
    // A copy the valuer chose to leave stays (a save of the file removes
    // it), and so does what else its save left.
    if (keptACopy)
        return;
    platform::RemoveLeftSaveCopiesOf(path);
    if (doc.Backup)
        platform::RemoveLeftSaveCopiesOf(backup);
}

// Writes `bytes` to the document file `fileName` through a file beside it
// that is renamed into place. With `keepBackup` the file being replaced
// becomes the backup (replacing an older backup) once the new file is
// complete; with `backupOnlyWhenMissing` that happens only when no backup
// exists yet. Raises EFCreateError when the file cannot be written; the
// previous file and its backup are then untouched.
void commitDocumentFile(const TKaString& fileName, const TMemoryStream& bytes, bool keepBackup,
                        bool backupOnlyWhenMissing)
{
    const std::string path = native(fileName);
    // The file holds these bytes already (saved again without a change, at
    // an ending right after an auto-save): nothing is written, and the
    // backup keeps the version it has.
    if (platform::FileHolds(path, bytes.Memory(), bytes.Bytes().size()))
        return;
    const std::string bak = keepBackup ? native(TKaDocument::BackupNameOf(fileName)) : std::string();
    const int err = platform::WriteFileMovingOldToBackup(path, bytes.Memory(), bytes.Bytes().size(), bak,
                                                  backupOnlyWhenMissing);
    if (err)
        throw EFCreateError(AnsiString("Nelze vytvořit soubor ") + AnsiString(fileName) + ". " +
                            AnsiString(systemText(err)));
}

// Refuses to replace a file that another program holds open for writing
// (locked). Returns the probe that holds the lock for the caller while it
// replaces the file, or none when the caller holds the lock itself or the
// file does not exist.
std::unique_ptr<TFileStream> guardAgainstOtherHolders(const TKaString& fileName, bool ownLock)
{
    if (ownLock || !fileExists(fileName))
        return nullptr;
    try {
        return std::make_unique<TFileStream>(AnsiString(fileName), TKaDocument::LockMode);
    } catch (const EFOpenError&) {
        throw EFCreateError(AnsiString("Nelze vytvořit soubor ") + AnsiString(fileName) +
                            ". Soubor je používán jiným procesem.");
    }
}

}  // namespace

TKaDocumentUI& KaDocumentUI()
{
    static TKaDocumentUI ui;
    return ui;
}

void KaSetWindowCaption(TKaForm* window, const TKaString& caption)
{
    // The window of a document that cannot be saved under its own name says
    // so in its caption.
    TKaString shown(caption);
    if (KalixBasedApplication && window) {
        for (TKaDocument* doc : KalixBasedApplication->GetDocuments()) {
            if (!doc || doc->Window != window || !doc->ReadOnly)
                continue;
            const TKaString mark(ReadOnlyCaptionMark);
            const bool marked = shown.Length() >= mark.Length() &&
                                std::strcmp(shown.c_str() + shown.Length() - mark.Length(), mark.c_str()) == 0;
            if (!marked)
                shown += mark;
            break;
        }
    }
    if (KaDocumentUI().SetCaption) {
        KaDocumentUI().SetCaption(window, shown);
        return;
    }
    KeptCaptions& k = keptCaptions();
    std::lock_guard<std::mutex> guard(k.lock);
    k.captions[window] = shown;
}

TKaString KaGetWindowCaption(TKaForm* window)
{
    if (KaDocumentUI().GetCaption)
        return KaDocumentUI().GetCaption(window);
    KeptCaptions& k = keptCaptions();
    std::lock_guard<std::mutex> guard(k.lock);
    auto it = k.captions.find(window);
    return it == k.captions.end() ? TKaString() : it->second;
}

void KaShowWindow(TKaForm* window)
{
    if (KaDocumentUI().Show)
        KaDocumentUI().Show(window);
}

// ---------------------------------------------------------------------------
// TKaDocument

TKaDocument::TKaDocument() = default;

TKaDocument::TKaDocument(const TKaDocument& other)
    : TKaBasic(other),
      FileName(other.FileName),
      RecoveryName(other.RecoveryName),
      ReadOnly(other.ReadOnly),
      Backup(other.Backup),
      Saved(other.Saved),
      FileNameConfirmed(other.FileNameConfirmed),
      FileBaseTime(other.FileBaseTime)
{
}

TKaDocument::~TKaDocument() = default;

TKaString TKaDocument::GetFileName() { return FileName; }
TKaString TKaDocument::GetExtension() { return TKaString(); }
TKaString TKaDocument::GetFilter() { return TKaString("Všechny soubory (*.*)|*.*"); }
TKaString TKaDocument::GetTitle() { return TKaString("soubor"); }
TKaString TKaDocument::GetWindowCaption() { return FileName; }

TKaString TKaDocument::BackupNameOf(const TKaString& fileName)
{
    // Only a dot of the file-name part counts: "/data/v1.2/dum" keeps its
    // folder and becomes "/data/v1.2/dum.bak".
    std::int64_t cut = -1;
    for (std::uint32_t i = 0; i < fileName.Length(); ++i) {
        const char c = fileName[i];
        if (c == '.')
            cut = i;
        else if (c == '/' || c == '\\')
            cut = -1;
    }
    TKaString name(fileName);
    if (cut >= 0)
        name.Cut(static_cast<std::uint32_t>(cut));
    name += ".bak";
    return name;
}

bool TKaDocument::CanAutoSaveOwnFile() const
{
    return !ReadOnly && !FileName.IsEmpty() && FileNameConfirmed;
}

std::unique_ptr<TMemoryStream> TKaDocument::WriteBody()
{
    auto body = std::make_unique<TMemoryStream>();
    // Room for a body of the size written last time, so that a large
    // document is not moved in memory again and again while it grows (for
    // kinds whose writer only appends).
    if (SequentialBody && m_lastBodySize > 0) {
        body->SetSize(m_lastBodySize + m_lastBodySize / 8);
        body->SetPosition(0);
    }
    Write(body.get());
    if (SequentialBody)
        body->SetSize(body->Position());
    m_lastBodySize = body->Size();
    body->SetPosition(0);
    return body;
}

void TKaDocument::TakeLock()
{
    LockStream.reset();
    try {
        LockStream = std::make_unique<TFileStream>(AnsiString(FileName), LockMode);
        ReadOnly = false;
    } catch (...) {
        LockStream.reset();
        ReadOnly = true;
    }
}

void TKaDocument::WriteToFile(const TKaString& name)
{
    if (!name.IsEmpty()) {
        FileName = name;
        FileNameConfirmed = true;
    }
    if (!FileNameConfirmed && !FileName.IsEmpty()) {
        KaMessageBox("Dokument byl obnoven po havárii programu a jméno souboru " + FileName +
                         " nebylo zvoleno uživatelem. Uložte jej příkazem Uložit jako.",
                     "Upozornění", KaBox::IconWarning);
        return;
    }
    KaProtect(
        [&] {
            // Everything is prepared in memory first: a failing body writer
            // leaves the file and the lock as they were.
            std::unique_ptr<TMemoryStream> body = WriteBody();
            if (FileName.IsEmpty())
                return;
            const bool ownLock = LockStream && LockStream->FileName() == AnsiString(FileName);
            std::unique_ptr<TFileStream> guard = guardAgainstOtherHolders(FileName, ownLock);
            commitDocumentFile(FileName, *body, Backup, false);
            Saved = true;
            FileBaseTime = modifiedTime(FileName);
            guard.reset();
            TakeLock();
        },
        [] { ShowExceptionMessage(); });
}

void TKaDocument::ReadFromFile(const TKaString& name)
{
    if (!name.IsEmpty()) {
        FileName = name;
        FileNameConfirmed = true;
    }
    if (KalixBasedApplication) {
        for (TKaDocument* doc : KalixBasedApplication->GetDocuments()) {
            if (doc != this && doc->FileName == FileName) {
                KaMessageBox("Soubor " + FileName +
                                 " je již otevřen. Soubor bude nyní pouze zobrazen a nebude znovu načítán z disku.",
                             "Upozornění", KaBox::Ok);
                KalixBasedApplication->ChangeActiveWnd(doc->Window);
                KalixBasedApplication->AddMRUItem(FileName);
                KaShowWindow(doc->Window);
                return;
            }
        }
    }
    WaitWindow wait("Probíhá načítání souboru ...");
    // What a killed save of another file of the folder left is judged by
    // the open of that file alone.
    finishInterruptedSave(*this);
    KaProtect(
        [&] {
            // A folder that carries the documents' extension is no document:
            // said at once, not after an offer to open it for reading.
            if (platform::IsFolder(native(FileName)))
                KA_THROW("soubor " + FileName + " není dokumentem programu Vestora");
            if (fileExists(FileName)) {
                try {
                    LockStream = std::make_unique<TFileStream>(AnsiString(FileName), LockMode);
                } catch (...) {
                    LockStream.reset();
                    KaMessageBox("Soubor nelze otevřít pro zápis, bude otevřen pro čtení", "Upozornění",
                                 KaBox::IconWarning | KaBox::TaskModal);
                    ReadOnly = true;
                    LockStream = std::make_unique<TFileStream>(AnsiString(FileName), ReadOnlyMode);
                }
                // The body is read from memory: one read of the file instead
                // of one per field.
                TMemoryStream body;
                body.LoadFromStream(LockStream.get());
                body.SetPosition(0);
                FileBaseTime = modifiedTime(FileName);
                Read(&body);
                // What was just read is what the file holds.
                Saved = true;
                if (ReadOnly && LockStream)
                    LockStream.reset();
            }
            Window = CreateWindow();
            if (KalixBasedApplication) {
                KalixBasedApplication->AddMRUItem(FileName);
                KalixBasedApplication->InsertDocWnd(Window, this);
                KalixBasedApplication->ChangeActiveWnd(Window);
            }
            KaSetWindowCaption(Window, GetWindowCaption());
            KaShowWindow(Window);
        },
        [] {
            // A file the user opened that cannot be read: the chain's box,
            // the cause in the user's words.
            ENextException chain("soubor nelze načíst");
            ShowExceptionChain(chain);
        });
}

void TKaDocument::OpenStream()
{
    if (!fileExists(FileName))
        return;
    LockStream.reset();
    try {
        LockStream = std::make_unique<TFileStream>(AnsiString(FileName), LockMode);
    } catch (...) {
        LockStream.reset();
        ReadOnly = true;
    }
}

void TKaDocument::CloseStream() { LockStream.reset(); }

void TKaDocument::WriteToAutoSaveStream(const TKaString&)
{
    RecoveryName.Clear();
    AutoSaveStream = WriteBody();
}

void TKaDocument::WriteToAutoSaveStreamWH(const TKaString& path)
{
    RecoveryName = path;
    auto snapshot = std::make_unique<TMemoryStream>();
    writeText(snapshot.get(), GetName());
    FileName.Write(snapshot.get());
    Write(snapshot.get());
    snapshot->SetPosition(0);
    AutoSaveStream = std::move(snapshot);
}

void TKaDocument::FlushAutoSaveStream()
{
    if (!AutoSaveStream)
        return;
    std::unique_ptr<TMemoryStream> snapshot = std::move(AutoSaveStream);
    try {
        if (!RecoveryName.IsEmpty()) {
            // Recovery file: private to the user, written whole or not at
            // all; any failure is ignored.
            platform::WriteFileAtomic(native(RecoveryName), snapshot->Memory(), snapshot->Bytes().size(), 0600,
                                      false);
            return;
        }
        if (!FileNameConfirmed || FileName.IsEmpty())
            return;
        KaProtect(
            [&] {
                const bool ownLock = LockStream && LockStream->FileName() == AnsiString(FileName);
                std::unique_ptr<TFileStream> guard = guardAgainstOtherHolders(FileName, ownLock);
                // The backup copy of the last manual save is kept; only a
                // document that has none yet gets the replaced file as one.
                commitDocumentFile(FileName, *snapshot, Backup, true);
                Saved = true;
                FileBaseTime = modifiedTime(FileName);
                guard.reset();
                TakeLock();
            },
            [] { ShowExceptionMessage(); });
    } catch (...) {
        // the worker never sees a failure
    }
}

void TKaDocument::WriteToFileWH(const TKaString& path)
{
    TMemoryStream file;
    writeText(&file, GetName());
    FileName.Write(&file);
    Write(&file);
    const int err = platform::WriteFileAtomic(native(path), file.Memory(), file.Bytes().size(), 0600, false);
    if (err)
        throw EFCreateError(AnsiString("Nelze vytvořit soubor ") + AnsiString(path) + ". " +
                            AnsiString(systemText(err)));
}

TKaDocument* OpenRecoveredDocument(const TKaString& path)
{
    // The recovery file is read whole and closed on every path.
    TMemoryStream file;
    {
        // Copies are written beside and renamed in, so a reader without the
        // lock never sees half a copy: where the folder keeps no record
        // locks (a network share without its lock service) the copy is read
        // all the same.
        std::unique_ptr<TFileStream> recovery;
        try {
            recovery = std::make_unique<TFileStream>(AnsiString(path), TKaDocument::LockMode);
        } catch (const EFOpenError&) {
            recovery = std::make_unique<TFileStream>(AnsiString(path), TKaDocument::ReadOnlyMode);
        }
        file.LoadFromStream(recovery.get());
    }
    file.SetPosition(0);
    TKaString className;
    className.Read(&file);
    TKaBasic* created = TKaClass(className.c_str()).CreateInstance();
    TKaDocument* doc = dynamic_cast<TKaDocument*>(created);
    if (!doc) {
        delete created;
        return nullptr;
    }
    std::unique_ptr<TKaDocument> owned(doc);
    doc->FileName.Read(&file);
    // The stored path is shown and remembered, but written only once the
    // user has chosen it.
    doc->FileNameConfirmed = doc->FileName.IsEmpty();
    try {
        doc->Read(&file);
        doc->Window = doc->CreateWindow();
    } catch (...) {
        return nullptr;
    }
    doc->LockStream.reset();
    if (!doc->Window)
        return nullptr;
    owned.release();
    if (KalixBasedApplication) {
        KalixBasedApplication->AddMRUItem(doc->FileName);
        KalixBasedApplication->InsertDocWnd(doc->Window, doc);
        KalixBasedApplication->ChangeActiveWnd(doc->Window);
    }
    KaSetWindowCaption(doc->Window, doc->GetWindowCaption());
    KaShowWindow(doc->Window);
    return doc;
}

// ---------------------------------------------------------------------------
// Private folders

bool KaMakePrivateFolder(const TKaString& folder)
{
    std::string path = native(folder);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return false;
    return platform::MakePrivateFolder(path) == 0;
}

// ---------------------------------------------------------------------------
// TKaAppStatus

TKaAppStatus::TKaAppStatus(TComponent* owner) : TComponent(owner) { KalixBasedApplication = this; }

TKaAppStatus::~TKaAppStatus()
{
    if (KalixBasedApplication == this)
        KalixBasedApplication = nullptr;
}

void TKaAppStatus::InsertDocWnd(TKaForm* window, TKaDocument* doc)
{
    DocWindows.push_back({window, nullptr, doc});
    Documents.push_back(doc);
    ActiveWindow = window;
    ActiveDocument = doc;
    if (doc)
        doc->Window = window;
}

void TKaAppStatus::InsertChildWnd(TKaForm* window, TKaForm* parent)
{
    TKaDocument* doc = nullptr;
    for (const WindowRecord& r : DocWindows) {
        if (r.window == parent) {
            doc = r.doc;
            break;
        }
    }
    ChildWindows.push_back({window, parent, doc});
    ActiveWindow = window;
    ActiveDocument = doc;
}

void TKaAppStatus::InsertPopupWnd(TKaForm* window) { PopupWindows.push_back(window); }

void TKaAppStatus::ChangeActiveWnd(TKaForm* window)
{
    ActiveWindow = window;
    [&] {
        for (const WindowRecord& r : DocWindows) {
            if (r.window == window) {
                ActiveDocument = r.doc;
                return;
            }
        }
        for (const WindowRecord& r : ChildWindows) {
            if (r.window == window) {
                ActiveDocument = r.doc;
                return;
            }
        }
    }();
    if (OnActiveWndChanged)
        OnActiveWndChanged();
}

bool TKaAppStatus::DeleteDocWnd(TKaForm* window)
{
    for (auto it = DocWindows.begin(); it != DocWindows.end(); ++it) {
        if (it->window != window)
            continue;
        TKaDocument* doc = it->doc;
        if (ActiveWindow == window)
            ActiveWindow = nullptr;
        const bool wasActive = ActiveDocument == doc;
        if (wasActive)
            ActiveDocument = nullptr;
        for (auto d = Documents.begin(); d != Documents.end(); ++d) {
            if (*d == doc) {
                Documents.erase(d);
                break;
            }
        }
        DocWindows.erase(it);
        forgetCaption(window);
        delete doc;
        // The commands that need a document follow when the active one goes
        // (another window, the main one, may be active by now).
        if (wasActive && OnActiveWndChanged)
            OnActiveWndChanged();
        return true;
    }
    return false;
}

bool TKaAppStatus::DeleteChildWnd(TKaForm* window)
{
    for (auto it = ChildWindows.begin(); it != ChildWindows.end(); ++it) {
        if (it->window == window) {
            if (ActiveWindow == window)
                ActiveWindow = nullptr;
            ChildWindows.erase(it);
            return true;
        }
    }
    return false;
}

bool TKaAppStatus::DeletePopupWnd(TKaForm* window)
{
    for (auto it = PopupWindows.begin(); it != PopupWindows.end(); ++it) {
        if (*it == window) {
            if (ActiveWindow == window)
                ActiveWindow = nullptr;
            PopupWindows.erase(it);
            return true;
        }
    }
    return false;
}

bool TKaAppStatus::DeleteWnd(TKaForm* window)
{
    if (ActiveWindow == window)
        ActiveWindow = nullptr;
    return DeleteDocWnd(window) || DeleteChildWnd(window) || DeletePopupWnd(window);
}

void TKaAppStatus::ForgetDestroyedWnd(TKaForm* window)
{
    if (ActiveWindow == window)
        ActiveWindow = nullptr;
    // A document's window freed without its close: the document stays, but
    // nothing (the main window's title, a command) reaches the freed window
    // through it.
    for (WindowRecord& r : DocWindows) {
        if (r.window != window)
            continue;
        r.window = nullptr;
        if (r.doc && r.doc->Window == window)
            r.doc->Window = nullptr;
    }
    DeleteChildWnd(window);
    DeletePopupWnd(window);
}

unsigned TKaAppStatus::GetNumChildWnd4Parent(TKaForm* parent) const
{
    unsigned n = 0;
    for (const WindowRecord& r : ChildWindows)
        if (r.parent == parent)
            ++n;
    return n;
}

TKaForm* TKaAppStatus::GetChildWindow4Parent(TKaForm* parent, unsigned n) const
{
    for (const WindowRecord& r : ChildWindows) {
        if (r.parent != parent)
            continue;
        if (n == 0)
            return r.window;
        --n;
    }
    return nullptr;
}

void TKaAppStatus::AddMRUItem(const TKaString& path)
{
    MRUList.insert(MRUList.begin(), path);
    for (size_t i = 1; i < MRUList.size();) {
        if (MRUList[i] == path)
            MRUList.erase(MRUList.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

TKaString TKaAppStatus::GetMRUItem(unsigned n) const
{
    unsigned counter = 0;
    TKaString found;
    for (const TKaString& entry : MRUList) {
        if (!fileExists(entry))
            continue;
        bool open = false;
        for (const TKaDocument* doc : Documents) {
            if (doc && doc->FileName == entry) {
                open = true;
                break;
            }
        }
        if (open)
            continue;
        if (counter == n)
            found = entry;
        ++counter;
    }
    return found;
}

void TKaAppStatus::OpenDocument(const TKaString& path, unsigned kind)
{
    if (kind == 0xFFFFFFFFu) {
        // The extension: the text after the last dot, upper-cased.
        TKaString ext;
        for (std::int64_t i = static_cast<std::int64_t>(path.Length()) - 1; i >= 0; --i) {
            if (path[static_cast<std::uint32_t>(i)] == '.') {
                ext = TKaString(path.c_str() + i + 1);
                break;
            }
        }
        ext.ToUpper();
        if (ext == "POS" || ext == "BAK")
            kind = 1;
        else if (ext == "RTF")
            kind = 2;
        else
            kind = 3;
    }
    const char* className = kind == 1 ? "TKaReview" : kind == 2 ? "TKaTextDocument" : kind == 3 ? "TKaFotoDocument"
                                                                                               : nullptr;
    if (!className)
        return;
    TKaBasic* created = nullptr;
    try {
        // A kind that cannot be made (its constructor has told the user why)
        // opens nothing.
        created = TKaClass(className).CreateInstance();
    } catch (...) {
        return;
    }
    TKaDocument* doc = dynamic_cast<TKaDocument*>(created);
    if (!doc) {
        delete created;
        return;
    }
    doc->ReadFromFile(path);
    // A document that was neither registered (already open elsewhere, or it
    // failed before its window) is not kept.
    for (TKaDocument* d : Documents)
        if (d == doc)
            return;
    delete doc;
}

AnsiString TKaAppStatus::GetDocFilter()
{
    return "Posudky a odhady programu Vestora (*.pos)|*.pos|Textové dokumenty (*.rtf)|*.rtf|Fotografie, obrázky "
           "|*.eps;*.pbm;*.pgm;*.ppm;*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;*.pcc;*.pcx;*.tiff;*.tif;*.gif;*."
           "jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|Záložní soubory programu Vestora (*.bak)|*.bak";
}

int TKaAppStatus::MessageBoxA(const TKaString& text, const TKaString& caption, int flags)
{
    return KaMessageBox(text, caption, static_cast<unsigned>(flags));
}

void TKaAppStatus::SetRecoveryDir(const AnsiString& dir)
{
    RecoveryDir.Clear();
    if (dir.IsEmpty())
        return;
    TKaString base(dir);
    for (std::uint32_t i = 0; i < base.Length(); ++i)
        if (base[i] == '\\')
            base[i] = '/';
    while (base.Length() > 1 && base[base.Length() - 1] == '/')
        base.Cut(base.Length() - 1);
    for (int n = 0; n < 16; ++n) {
        TKaString candidate(base);
        if (n > 0)
            candidate.PrintF(candidate.Length(), "-%d", n);
        if (KaMakePrivateFolder(candidate)) {
            RecoveryDir = candidate + "/";
            return;
        }
    }
}

bool TKaAppStatus::GetActive() const
{
    return KaDocumentUI().IsApplicationActive ? KaDocumentUI().IsApplicationActive() : false;
}
