// Documents and the application status.
//
// TKaDocument is the base of every document the application shows in a
// window of its own: it ties a document object to its file (name, lock,
// backup copy, read-only fallback), to its window, and to the auto-save
// snapshots and recovery files. A document kind supplies its body format
// (Write and Read of TKaBasic) and its window (CreateWindow).
//
// TKaAppStatus knows the open documents, their windows, the active window
// and the recently used files. The one instance is reached through the
// global KalixBasedApplication.
//
// Saving is atomic: the new content is written beside the file and renamed
// into place, so a failed or interrupted save never leaves the user without
// a readable document. Recovery files live in a folder private to the user.
//
// The document layer touches windows only through TKaDocumentUI, which the
// user interface installs; without it captions are kept here and nothing is
// shown, so documents work without a display.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Streams.h"

class TKaForm;
class TKaAppStatus;

// ---------------------------------------------------------------------------
// The window services of the document layer

// Filled by the user interface; every empty slot falls back to the headless
// behaviour described at it.
struct TKaDocumentUI {
    // Sets a window's caption. Empty: the caption is kept by the document
    // layer (KaGetWindowCaption answers it).
    void (*SetCaption)(TKaForm* window, const TKaString& caption) = nullptr;
    // A window's caption. Empty: the caption kept by the document layer.
    TKaString (*GetCaption)(TKaForm* window) = nullptr;
    // Shows a window. Empty: nothing.
    void (*Show)(TKaForm* window) = nullptr;
    // Puts up and takes down the wait window with its text. Empty: nothing.
    void (*BeginWait)(const TKaString& text) = nullptr;
    void (*EndWait)() = nullptr;
    // Whether the application is the active application of the desktop.
    // Empty: false.
    bool (*IsApplicationActive)() = nullptr;
};

TKaDocumentUI& KaDocumentUI();

// What the caption of a read-only document's window ends with.
inline constexpr const char* ReadOnlyCaptionMark = " (pouze pro čtení)";

// Window caption through TKaDocumentUI (or the kept captions); the window of
// a read-only document gets ReadOnlyCaptionMark after the caption.
void KaSetWindowCaption(TKaForm* window, const TKaString& caption);
TKaString KaGetWindowCaption(TKaForm* window);
void KaShowWindow(TKaForm* window);

// ---------------------------------------------------------------------------
// Document

class TKaDocument : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    TKaDocument();
    // Names and flags are copied; the copy has no lock, no window and no
    // snapshot.
    TKaDocument(const TKaDocument& other);
    TKaDocument& operator=(const TKaDocument&) = delete;
    // Closes the lock; the window is not closed.
    ~TKaDocument() override;

    // --- What a document kind overrides ---
    // FileName.
    virtual TKaString GetFileName();
    // "" in the base.
    virtual TKaString GetExtension();
    // "Všechny soubory (*.*)|*.*".
    virtual TKaString GetFilter();
    // "soubor".
    virtual TKaString GetTitle();
    // FileName.
    virtual TKaString GetWindowCaption();
    // Creates the window that shows the document.
    virtual TKaForm* CreateWindow() = 0;

    // --- Files ---
    // Saves the document; an empty name keeps FileName, another replaces it
    // first (save under a new name, which also confirms the name). The new
    // content is written beside the file and renamed into place; with Backup
    // the previous file is kept as the backup copy. Failures are reported to
    // the user here; the previous file and the lock then stay as they were.
    // A document whose name came from a recovery file is not saved under that
    // name until the user chooses it (a box says so).
    void WriteToFile(const TKaString& name = TKaString());
    // Opens the document from a file, creates its window and registers both
    // with the application status; an empty name keeps FileName.
    void ReadFromFile(const TKaString& name = TKaString());
    // Takes the lock on FileName again; failing that the document becomes
    // read-only. No message.
    void OpenStream();
    // Releases the lock.
    void CloseStream();

    // --- Auto-save ---
    // Main thread: prepares a snapshot of the body for the document's own
    // file. The argument is not used.
    void WriteToAutoSaveStream(const TKaString& name = TKaString());
    // Main thread: prepares a recovery snapshot (class name, FileName, body)
    // for the recovery file `path`.
    void WriteToAutoSaveStreamWH(const TKaString& path);
    // Auto-save worker: writes the prepared snapshot, if any, and frees it.
    // Never raises. A snapshot for the own file replaces the file atomically
    // and leaves the backup copy of the last manual save alone.
    void FlushAutoSaveStream();
    // Writes a recovery file at once from the current state; changes no
    // field; failures raise.
    void WriteToFileWH(const TKaString& path);

    // Whether FileName may be written without asking the user: false for a
    // name read from a recovery file until the user saves under a name of
    // their choosing (WriteToFile with a name, or ReadFromFile).
    bool IsFileNameConfirmed() const { return FileNameConfirmed; }
    // Whether an own-file auto-save is allowed: a named, writable document
    // whose name is confirmed.
    bool CanAutoSaveOwnFile() const;

    // The backup name of a file: cut at the last "." of the file-name part
    // (a name without a dot stays whole) and ".bak" appended.
    static TKaString BackupNameOf(const TKaString& fileName);

    // --- State (see the class comment) ---
    TKaString FileName;
    TKaString RecoveryName;
    std::unique_ptr<TMemoryStream> AutoSaveStream;
    std::unique_ptr<TFileStream> LockStream;
    bool ReadOnly = false;
    bool Backup = false;
    bool Saved = false;
    TKaForm* Window = nullptr;
    bool FileNameConfirmed = true;
    // The modification time (nanoseconds) of FileName as this document last
    // read or wrote it; 0 when unknown. A file changed later than that holds
    // a version this document is not based on.
    std::int64_t FileBaseTime = 0;

    friend TKaDocument* OpenRecoveredDocument(const TKaString& path);
    // The lock modes of documents, for the document kinds and tests.
    static constexpr Word LockMode = fmOpenReadWrite | fmShareDenyWrite;
    static constexpr Word ReadOnlyMode = fmOpenRead | fmShareDenyNone;

protected:
    // Writes the body into a memory stream (positioned at 0).
    std::unique_ptr<TMemoryStream> WriteBody();
    // Set by a kind whose Write only appends to the stream (never seeks
    // back or to the end): its body stream is then sized ahead.
    bool SequentialBody = false;

private:
    void TakeLock();
    Int64 m_lastBodySize = 0;
};

// The recovery reader: rebuilds a document from a recovery file, opens its
// window, registers it with the application status and returns it; none when
// the file names no document kind, its body cannot be read or no window
// results. A file whose two names cannot be read raises. The rebuilt
// document holds no lock and its name is not confirmed for writing.
TKaDocument* OpenRecoveredDocument(const TKaString& path);

// ---------------------------------------------------------------------------
// Application status

// One document kind of the status's collection (the program adds none).
struct TKaDocumentType {
    TKaString Header;
    TKaString Extension;
    TKaString Filter;
};

class TKaAppStatus : public TComponent {
public:
    // Stores itself in KalixBasedApplication.
    explicit TKaAppStatus(TComponent* owner = nullptr);
    // Frees the lists; destroys no document. Clears KalixBasedApplication
    // when it points here.
    ~TKaAppStatus() override;
    TKaAppStatus(const TKaAppStatus&) = delete;
    TKaAppStatus& operator=(const TKaAppStatus&) = delete;

    // --- Windows ---
    void InsertDocWnd(TKaForm* window, TKaDocument* doc);
    void InsertChildWnd(TKaForm* window, TKaForm* parent);
    void InsertPopupWnd(TKaForm* window);
    void ChangeActiveWnd(TKaForm* window);
    // Called after ChangeActiveWnd: the program's commands follow the active
    // document however its window became the active one.
    void (*OnActiveWndChanged)() = nullptr;
    bool DeleteDocWnd(TKaForm* window);
    bool DeleteChildWnd(TKaForm* window);
    bool DeletePopupWnd(TKaForm* window);
    // The popup windows, in the order they were registered.
    const std::vector<TKaForm*>& GetPopupWindows() const { return PopupWindows; }
    bool DeleteWnd(TKaForm* window);
    // A window being destroyed without its close: it is no longer the active
    // one, and child and popup records of it go; a document's record is left
    // to the document's own close.
    void ForgetDestroyedWnd(TKaForm* window);
    unsigned GetNumChildWnd4Parent(TKaForm* parent) const;
    TKaForm* GetChildWindow4Parent(TKaForm* parent, unsigned n) const;

    // --- Recently used files ---
    void AddMRUItem(const TKaString& path);
    TKaString GetMRUItem(unsigned n) const;
    const std::vector<TKaString>& GetMRUList() const { return MRUList; }

    // --- Documents ---
    // Opens a file as a document: 1 review, 2 text, 3 picture; 0xFFFFFFFF
    // picks the kind by extension ("POS"/"BAK" review, "RTF" text, any
    // other picture). Other kinds open nothing.
    void OpenDocument(const TKaString& path, unsigned kind = 0xFFFFFFFFu);
    static AnsiString GetDocFilter();
    int GetDocumentCount() const { return static_cast<int>(Documents.size()); }
    TKaDocument* GetDocument(int index) const { return Documents[static_cast<size_t>(index)]; }
    const std::vector<TKaDocument*>& GetDocuments() const { return Documents; }

    // --- Other ---
    int MessageBoxA(const TKaString& text, const TKaString& caption, int flags);
    // The recovery folder. Setting it makes the folder private to the user
    // (created with mode 0700, or an existing one of ours set to 0700); a
    // folder that is a link or belongs to somebody else is not used: the
    // next of "<dir>-1" .. "<dir>-15" that can be made private is taken, and
    // when none can, the recovery folder stays empty (no recovery files).
    void SetRecoveryDir(const AnsiString& dir);
    AnsiString GetRecoveryDir() const { return AnsiString(RecoveryDir); }
    bool GetActive() const;

    TKaForm* GetActiveWindow() const { return ActiveWindow; }
    TKaDocument* GetActiveDocument() const { return ActiveDocument; }
    int MaxMRUItems = 4;
    std::vector<TKaDocumentType> DocumentTypes;

private:
    struct WindowRecord {
        TKaForm* window;
        TKaForm* parent;
        TKaDocument* doc;
    };

    std::vector<TKaDocument*> Documents;
    std::vector<TKaString> MRUList;
    std::vector<WindowRecord> DocWindows;
    std::vector<WindowRecord> ChildWindows;
    std::vector<TKaForm*> PopupWindows;
    TKaForm* ActiveWindow = nullptr;
    TKaDocument* ActiveDocument = nullptr;
    TKaString RecoveryDir;
};

// The one application status, or none.
extern TKaAppStatus* KalixBasedApplication;

// Makes `folder` (program path) a folder private to the user: creates it
// with its missing parents (mode 0700) or takes an existing one that is a
// real folder (not a link) of this user, and sets its mode to 0700. False
// when that cannot be done.
bool KaMakePrivateFolder(const TKaString& folder);
