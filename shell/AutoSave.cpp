// Auto-save: snapshots on the main thread, writes on one worker.
#include "shell/AutoSave.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/Threads.h"
#include "platform/win/Codepage.h"
#include "Kalix/lists/KaActiveControl.h"
#include "shell/Ending.h"
#include "shell/FDBPorovTrhMsg.h"
#include "shell/FMainWindow.h"
#include "shell/RecoveryCopies.h"
#include "shell/ShellOptions.h"

std::atomic<bool> AutoSaveBusy{false};

namespace {

thread_local bool t_inWorker = false;

// Boxes the document layer raises on the worker are not shown there: they
// are kept and the main thread reports the failure.
class TWorkerMessageSink : public IKaMessageSink {
public:
    IKaMessageSink* previous = nullptr;
    std::mutex lock;
    TKaString kept;
    int ShowMessageBox(const TKaString& text, const TKaString& caption, unsigned flags) override
    {
        if (t_inWorker) {
            std::lock_guard<std::mutex> guard(lock);
            if (kept.IsEmpty())
                kept = text;
            return KaBox::IdOk;
        }
        IKaMessageSink* target = previous ? previous : &KaDefaultMessageSink();
        return target->ShowMessageBox(text, caption, flags);
    }
};

TWorkerMessageSink& workerSink()
{
    static TWorkerMessageSink sink;
    return sink;
}

// Puts the worker's sink in front of the installed one (again when the user
// interface has installed another since).
void installWorkerSink()
{
    TWorkerMessageSink& sink = workerSink();
    IKaMessageSink* current = GetKaMessageSink();
    if (current == &sink)
        return;
    sink.previous = current == &KaDefaultMessageSink() ? nullptr : current;
    SetKaMessageSink(&sink);
}

// A document's snapshot as the worker writes it: the document layer's
// writer on a carrier that holds the names, flags, buffer and lock.
class TSnapshotCarrier : public TKaDocument {
public:
    TKaForm* CreateWindow() override { return nullptr; }
    void Write(TStream*) override {}
    void Read(TStream*) override {}
};

struct TAutoSaveJob {
    TKaDocument* document = nullptr;  // for the hand-back only; never read on the worker
    TKaString fileName;
    bool ownFile = false;
    std::unique_ptr<TSnapshotCarrier> carrier;
    bool written = false;
    // The copy the document had before this run (native, normal; empty for
    // none): it stays while the new one is not in place.
    std::string previousCopy;
};

struct TAutoSaveRun {
    std::vector<std::shared_ptr<TAutoSaveJob>> jobs;
    TKaString recoveryDir;
    std::set<std::string> recoveryFiles;  // native names written by this run
    std::vector<std::string> takenOver;   // copies of ended runs, deleted once this run has written
    bool takenOverRemoved = false;
    TKaString failure;
};

class TAutoSaveWorker : public TThread {
public:
    explicit TAutoSaveWorker(std::shared_ptr<TAutoSaveRun> run) : TThread(true), m_run(std::move(run)) {}

protected:
    void Execute() override
    {
        t_inWorker = true;
        struct Done {
            ~Done()
            {
                t_inWorker = false;
                AutoSaveBusy = false;
            }
        } done;
        try {
            for (auto& job : m_run->jobs) {
                const TKaString target = job->ownFile ? job->fileName : job->carrier->RecoveryName;
                job->carrier->FlushAutoSaveStream();
                job->written = job->ownFile ? job->carrier->Saved : FileExist(target);
                if (!job->written && m_run->failure.IsEmpty())
                    m_run->failure = TKaString("Automatické uložení souboru ") + target + " se nezdařilo.";
            }
            removeStaleRecoveryFiles();
        } catch (...) {
            if (m_run->failure.IsEmpty())
                m_run->failure = "Automatické ukládání se nezdařilo.";
        }
        {
            std::lock_guard<std::mutex> guard(workerSink().lock);
            if (!workerSink().kept.IsEmpty() && m_run->failure.IsEmpty())
                m_run->failure = workerSink().kept;
            workerSink().kept.Clear();
        }
        // The documents get their locks back as soon as the main thread is
        // free.
        TThread::Queue([] { WaitForAutoSave(); });
    }

private:
    // This run's own copies of documents closed or saved since go, and the
    // copies taken over from ended runs once every document has its new
    // copy; the copies of other runs stay. A copy is removed only when its
    // replacement is in place: a document whose new copy or own file could
    // not be written (a full disk) keeps the copy it had.
    void removeStaleRecoveryFiles()
    {
        if (m_run->recoveryDir.IsEmpty())
            return;
        std::error_code ec;
        std::set<std::string> keep = m_run->recoveryFiles;
        for (const auto& job : m_run->jobs)
            if (!job->written && !job->previousCopy.empty())
                keep.insert(job->previousCopy);
        for (const std::string& p : OwnRecoveryCopiesExcept(m_run->recoveryDir, keep))
            std::filesystem::remove(std::filesystem::path(p), ec);
        if (!m_run->failure.IsEmpty())
            return;
        for (const auto& job : m_run->jobs)
            if (!job->written)
                return;
        for (const std::string& p : m_run->takenOver)
            std::filesystem::remove(std::filesystem::path(p), ec);
        m_run->takenOverRemoved = true;
    }

    std::shared_ptr<TAutoSaveRun> m_run;
};

std::unique_ptr<TAutoSaveWorker> g_worker;
std::shared_ptr<TAutoSaveRun> g_run;
TKaString g_reportedFailure;
bool g_failureReported = false;

// The number of each document in the names of its copies, given once for
// the document's life in this run: two windows of one file (both came back
// after a crash) never write one copy.
std::map<TKaDocument*, unsigned> g_documentNumbers;
unsigned g_nextDocumentNumber = 0;

std::string utf8Of(const TKaString& path) { return Cp1250ToUtf8(std::string_view(path.c_str(), path.Length())); }

std::uint32_t fnv1a(const TKaString& text)
{
    std::uint32_t h = 2166136261u;
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        h ^= static_cast<unsigned char>(text[i]);
        h *= 16777619u;
    }
    return h;
}


// Main thread, after the worker: locks go back to the documents that are
// still open under the same name; the failure is reported once.
void finishRun()
{
    if (!g_run)
        return;
    std::shared_ptr<TAutoSaveRun> run = std::move(g_run);
    g_run.reset();
    if (run->takenOverRemoved)
        ForgetTakenOverCopies(run->takenOver);
    for (auto& job : run->jobs) {
        // A document whose own file could not be written still has the
        // copy it had before: a later run keeps it while it fails again.
        if (job->ownFile && !job->written && !job->previousCopy.empty() && IsOpenDocument(job->document) &&
            job->document->RecoveryName.IsEmpty())
            job->document->RecoveryName = TKaString(Utf8ToCp1250(job->previousCopy).c_str());
        if (!job->ownFile || !job->carrier)
            continue;
        if (job->written && IsOpenDocument(job->document) && job->document->FileName == job->fileName) {
            job->document->FileBaseTime = job->carrier->FileBaseTime;
            NoteOwnFileWritten(job->document);
        }
        if (IsOpenDocument(job->document) && job->document->FileName == job->fileName && !job->document->LockStream &&
            job->carrier->LockStream)
            job->document->LockStream = std::move(job->carrier->LockStream);
    }
    if (run->failure.IsEmpty()) {
        g_failureReported = false;
        g_reportedFailure.Clear();
        return;
    }
    if (!g_failureReported) {
        g_failureReported = true;
        g_reportedFailure = run->failure;
        KaMessageBox(run->failure + "\r\nAutomatické ukládání pokračuje.", "Upozornění", KaBox::IconWarning);
    }
}

}  // namespace

TKaString AutoSaveLastFailure() { return g_reportedFailure; }

bool AutoSaveShowsWaitWindow(bool applicationActive, std::uint32_t lastSaveTime, bool listDropped)
{
    return applicationActive && lastSaveTime != 0xFFFFFFFFu && lastSaveTime > 500 && !listDropped;
}

TKaString RecoveryFileName(TKaDocument* doc, const TKaString& dir)
{
    auto it = g_documentNumbers.find(doc);
    if (it == g_documentNumbers.end())
        it = g_documentNumbers.emplace(doc, ++g_nextDocumentNumber).first;
    // A document open only for reading (or come back from the copy of one)
    // says so in its copy's name, and its window at the next start.
    const char* readOnly = doc->ReadOnly || RecoveredFromReadOnlyCopy(doc) ? "-R" : "";
    TKaString name(dir);
    if (!doc->FileName.IsEmpty()) {
        const TKaString file = GetName(doc->FileName);
        const TKaString ext = GetExtension(file);
        // So does one based on an older version of its file than the file
        // holds now, for as long as it is.
        const char* olderBase = BasedOnOlderFile(doc) ? "-S" : "";
        // And the time of the version it is based on: the file as the
        // document read or last wrote it, or as the copy it came back from
        // says.
        const std::int64_t base = doc->FileBaseTime != 0 ? doc->FileBaseTime : RecoveredBaseTime(doc);
        char baseTag[24] = "";
        if (base > 0)
            std::snprintf(baseTag, sizeof baseTag, "-B%llX", static_cast<unsigned long long>(base));
        char tag[72];
        std::snprintf(tag, sizeof tag, "[%08X-%08X%s%s%s]", fnv1a(doc->FileName), it->second, readOnly, olderBase,
                      baseTag);
        name += TrimExtension(file);
        name += tag;
        name += RecoveryMark(dir);
        if (!ext.IsEmpty()) {
            name += ".";
            name += ext;
        }
        return name;
    }
    char text[64];
    std::snprintf(text, sizeof text, "Nepojmenovaný[%08X%s]", it->second, readOnly);
    name += text;
    name += RecoveryMark(dir);
    name += ".pos";
    return name;
}

void WaitForAutoSave()
{
    static bool waiting = false;
    if (waiting)
        return;
    waiting = true;
    struct Reset {
        ~Reset() { waiting = false; }
    } reset;
    if (g_worker) {
        g_worker->WaitFor();
        g_worker.reset();
    }
    finishRun();
}

void RunAutoSave(TFMainWindow* main)
{
    // 1. A run (or its worker) is still going; or the display has gone:
    // the work is kept once, when the toolkit finds it so; or the program is
    // ending: the ending has kept every document, and the recovery copies it
    // wrote for the next start are this run's last.
    if (AutoSaveBusy || vcl::DisplayLost() || EndingOnTerminationRequest())
        return;
    // 2. The last worker has ended: its results are taken over.
    WaitForAutoSave();
    // 3. Snapshots are made again and again: their memory stays mapped, as
    // the program keeps large freed blocks from its start (apps/Vestora.cpp).
    AutoSaveBusy = true;
    const auto started = std::chrono::steady_clock::now();
    IShellOptions& options = ShellOptions();
    const bool autoSave = options.GetBool("Program", "Auto save");
    const std::uint32_t lastSaveTime = options.GetDword("Program", "Last Save Time");
    // 4.
    const TCursor cursor = Screen ? Screen->Cursor() : crDefault;
    if (Screen)
        Screen->SetCursor(crAppStart);
    auto run = std::make_shared<TAutoSaveRun>();
    std::unique_ptr<TFDBPorovTrhMsg> wait;
    try {
        // 5.
        const bool active = KalixBasedApplication && KalixBasedApplication->GetActive();
        if (AutoSaveShowsWaitWindow(active, lastSaveTime, Globals && Globals->SelectionOpen)) {
            wait = std::make_unique<TFDBPorovTrhMsg>(nullptr);
            wait->SetMessage("Probíhá automatické ukládání odhadu ...", "Upozornění programu Vestora");
            wait->FormStaticShow();
        }
        TKaString dir = KalixBasedApplication ? TKaString(KalixBasedApplication->GetRecoveryDir().c_str()) : TKaString();
        if (!dir.IsEmpty())
            AddBackslash(dir);
        run->recoveryDir = dir;
        if (!dir.IsEmpty()) {
            KeepRecoveryOwnership();
            run->takenOver = TakenOverRecoveryCopies();
        }
        // Numbers of documents that are no longer open are forgotten.
        for (auto it = g_documentNumbers.begin(); it != g_documentNumbers.end();)
            it = IsOpenDocument(it->first) ? std::next(it) : g_documentNumbers.erase(it);
        // 7. The list is read again at every step: documents may close while
        // messages are handled.
        for (int i = 0; KalixBasedApplication && i < KalixBasedApplication->GetDocumentCount(); ++i) {
            if (Application)
                Application->ProcessMessages();
            if (!KalixBasedApplication || i >= KalixBasedApplication->GetDocumentCount())
                break;
            TKaDocument* doc = KalixBasedApplication->GetDocument(i);
            // A document its file holds as it is (only looked at, or saved
            // since its last edit) needs neither a copy nor a write. One
            // open only for reading gets its copy once it is edited (it is
            // never written over its file).
            if (!doc || doc->Saved)
                continue;
            auto job = std::make_shared<TAutoSaveJob>();
            job->document = doc;
            job->fileName = doc->FileName;
            job->carrier = std::make_unique<TSnapshotCarrier>();
            if (!doc->RecoveryName.IsEmpty())
                job->previousCopy = std::filesystem::path(utf8Of(doc->RecoveryName)).lexically_normal().string();
            if (autoSave && doc->CanAutoSaveOwnFile() && MayWriteOwnFileUnasked(doc)) {
                doc->WriteToAutoSaveStream();
                job->ownFile = true;
                // The worker replaces the file under the document's lock
                // and takes the lock on the new file, which goes back to the
                // document afterwards.
                job->carrier->LockStream = std::move(doc->LockStream);
            } else {
                if (dir.IsEmpty())
                    continue;
                const TKaString path = RecoveryFileName(doc, dir);
                doc->WriteToAutoSaveStreamWH(path);
                run->recoveryFiles.insert(std::filesystem::path(utf8Of(path)).lexically_normal().string());
            }
            job->carrier->FileName = doc->FileName;
            job->carrier->FileNameConfirmed = doc->FileNameConfirmed;
            job->carrier->Backup = doc->Backup;
            job->carrier->RecoveryName = doc->RecoveryName;
            job->carrier->AutoSaveStream = std::move(doc->AutoSaveStream);
            run->jobs.push_back(std::move(job));
        }
    } catch (...) {
        // A snapshot that fails ends this run; the next tick tries again.
        if (wait)
            wait->FormStaticHide();
        if (Screen)
            Screen->SetCursor(cursor);
        for (auto& job : run->jobs)
            if (job->ownFile && IsOpenDocument(job->document) && !job->document->LockStream)
                job->document->LockStream = std::move(job->carrier->LockStream);
        AutoSaveBusy = false;
        throw;
    }
    // 8, 9.
    if (wait)
        wait->FormStaticHide();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    options.SetDword("Program", "Last Save Time", static_cast<std::uint32_t>(elapsed));
    if (Screen)
        Screen->SetCursor(cursor);
    (void)main;
    // 10.
    installWorkerSink();
    g_run = run;
    try {
        g_worker = std::make_unique<TAutoSaveWorker>(run);
        g_worker->SetPriority(tpLower);
        g_worker->Start();
    } catch (const std::exception& e) {
        g_worker.reset();
        AutoSaveBusy = false;
        finishRun();
        throw EKaException(TKaString("Nelze spustit automatické ukládání: ") + e.what());
    }
}

// ---------------------------------------------------------------------------
// A termination request

namespace {
bool g_keptForRecovery = false;
// The copies the termination wrote: a later call (a document changed after
// the first) keeps them.
std::set<std::string> g_writtenAtTermination;
// The documents' own files the termination wrote over: one changed again
// after its work was kept (a dialog that closed under the termination) is
// written there again without moving the backup, which keeps the version
// from before the termination.
std::set<std::string> g_ownFilesWrittenAtTermination;
}  // namespace

bool WorkKeptForRecovery() { return g_keptForRecovery; }

bool SaveWorkForTermination()
{
    // A run going on finishes first: its snapshots are older than the
    // documents.
    WaitForAutoSave();
    if (!KalixBasedApplication)
        return false;
    // The edit in the focused field goes into its document (a value that
    // does not pass its check stays out, as on any other save).
    try {
        CommitActiveControl(KalixBasedApplication->GetActiveWindow());
    } catch (...) {
    }
    const bool autoSave = ShellOptions().GetBool("Program", "Auto save");
    TKaString dir(KalixBasedApplication->GetRecoveryDir().c_str());
    if (!dir.IsEmpty())
        AddBackslash(dir);
    if (!dir.IsEmpty())
        KeepRecoveryOwnership();
    std::set<std::string> written;
    std::set<std::string> keptCopies;
    bool allKept = true;
    const std::vector<TKaDocument*> docs = KalixBasedApplication->GetDocuments();
    for (TKaDocument* doc : docs) {
        if (!doc || doc->Saved)
            continue;
        bool kept = false;
        // As the main window's question promises with auto-save on: saved
        // over its own file.
        if (autoSave && doc->CanAutoSaveOwnFile() && MayWriteOwnFileUnasked(doc)) {
            const std::string own = std::filesystem::path(utf8Of(doc->FileName)).lexically_normal().string();
            try {
                if (g_ownFilesWrittenAtTermination.count(own) != 0) {
                    // One termination, one save: written as an auto-save
                    // writes the file, the backup left as it is.
                    doc->WriteToAutoSaveStream();
                    doc->FlushAutoSaveStream();
                } else {
                    doc->WriteToFile();
                }
            } catch (...) {
            }
            kept = doc->Saved;
            if (kept) {
                NoteOwnFileWritten(doc);
                g_ownFilesWrittenAtTermination.insert(own);
            }
        }
        // Otherwise (or when that failed) its recovery copy, which the next
        // start reopens; a read-only or unnamed document included.
        if (!kept && !dir.IsEmpty()) {
            const TKaString path = RecoveryFileName(doc, dir);
            try {
                doc->WriteToFileWH(path);
                kept = true;
                written.insert(std::filesystem::path(utf8Of(path)).lexically_normal().string());
            } catch (...) {
            }
        }
        // Nothing more to ask about when its window closes.
        if (kept)
            doc->Saved = true;
        allKept = allKept && kept;
        // A document whose work could not be kept (a full disk) keeps the
        // copy it has: a copy goes only when its replacement is in place.
        if (!kept && !dir.IsEmpty()) {
            keptCopies.insert(std::filesystem::path(utf8Of(RecoveryFileName(doc, dir))).lexically_normal().string());
            if (!doc->RecoveryName.IsEmpty())
                keptCopies.insert(std::filesystem::path(utf8Of(doc->RecoveryName)).lexically_normal().string());
        }
    }
    if (written.empty())
        return false;
    // This run's copies of documents saved since, and the copies it took
    // over at its start (their documents have new ones), would come back as
    // duplicates; the copies of other runs stay.
    std::error_code ec;
    g_writtenAtTermination.insert(written.begin(), written.end());
    std::set<std::string> keep = g_writtenAtTermination;
    keep.insert(keptCopies.begin(), keptCopies.end());
    for (const std::string& p : OwnRecoveryCopiesExcept(dir, keep))
        std::filesystem::remove(std::filesystem::path(p), ec);
    std::vector<std::string> removed;
    if (allKept)
        for (const std::string& p : TakenOverRecoveryCopies())
            if (std::filesystem::remove(std::filesystem::path(p), ec) || !ec)
                removed.push_back(p);
    ForgetTakenOverCopies(removed);
    g_keptForRecovery = true;
    return true;
}
