#include "shell/RecoveryCopies.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <unistd.h>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/InstanceLock.h"

namespace fs = std::filesystem;

namespace {

// The mark of copies named without one (an earlier version's): they belong
// to no run alive.
const char* const kUnmarked = "0000000000000000";

std::mutex g_lock;         // guards g_dir and g_mark, read by the worker
std::string g_dir;         // native, ending in '/'
std::string g_mark;        // 16 upper-case hexadecimal digits
platform::HeldLock g_own;  // this run's lock

// Runs whose copies this run took over: their marks and locks.
std::map<std::string, platform::HeldLock> g_takenRuns;
// The copies taken over and not yet deleted, with their runs' marks.
std::map<std::string, std::string> g_takenCopies;
// Those of them offered as documents whose content has not come back in a
// window yet: they are never deleted (only a copy whose work was opened,
// or saved, may go).
std::set<std::string> g_notYetOpened;
std::map<TKaDocument*, std::string> g_recoveredFrom;

// What a window that came back from a copy knows of it, for as long as the
// document shows the same file in the same window.
struct TRecovered {
    TKaForm* window = nullptr;
    TKaString file;
    fs::file_time_type copyTime{};
    bool haveCopyTime = false;
    // The version of the file the copy's document was based on, when the
    // copy's name says (nanoseconds since 1970).
    std::int64_t baseTime = 0;
    bool readOnly = false;  // the copy's document was open only for reading
    bool shared = false;    // another window came back with the same file
    // The copy's document was based on an older version of the file than
    // the one there when the copy was written (its name says so).
    bool olderBase = false;
    // The file as this document last wrote it (shared only).
    bool wroteFile = false;
    platform::FileInfo written;
};
std::map<TKaDocument*, TRecovered> g_recovered;

std::string native(const TKaString& s) { return Cp1250ToUtf8(std::string_view(s.c_str(), s.Length())); }
TKaString ansi(const std::string& s) { return TKaString(platform::AnsiPath(s).c_str()); }
std::string normal(const fs::path& p) { return p.lexically_normal().string(); }

bool isHex16(const std::string& s, std::size_t at)
{
    if (s.size() < at + 16)
        return false;
    for (std::size_t i = at; i < at + 16; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i])) || std::islower(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

// ".0123456789ABCDEF.lock": a run's lock file; the mark, or empty.
std::string lockFileMark(const std::string& name)
{
    if (name.size() == 22 && name[0] == '.' && name.compare(17, 5, ".lock") == 0 && isHex16(name, 1))
        return name.substr(1, 16);
    return std::string();
}

std::string lockFileName(const std::string& mark) { return "." + mark + ".lock"; }

// "<name>.tmp<process>.<n>": the file a save writes before it is renamed
// into place. One that a crash cut short is a left save copy, never a
// document.
bool isSaveCopyName(const std::string& name)
{
    std::size_t i = name.size();
    auto digits = [&] {
        const std::size_t end = i;
        while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1])))
            --i;
        return end - i;
    };
    if (digits() == 0 || i == 0 || name[i - 1] != '.')
        return false;
    --i;
    if (digits() == 0 || i < 4)
        return false;
    return name.compare(i - 4, 4, ".tmp") == 0;
}

// Where the mark "{…}" of a copy's name begins (before its extension, or at
// its end); npos for a name without one.
std::size_t markStart(const std::string& name)
{
    auto markAt = [&](std::size_t end) -> bool {
        return end >= 18 && name[end - 1] == '}' && name[end - 18] == '{' && isHex16(name, end - 17);
    };
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && markAt(dot))
        return dot - 18;
    if (markAt(name.size()))
        return name.size() - 18;
    return std::string::npos;
}

// The mark in a copy's name, or the mark of unmarked copies.
std::string copyMark(const std::string& name)
{
    const std::size_t at = markStart(name);
    return at == std::string::npos ? std::string(kUnmarked) : name.substr(at + 1, 16);
}

struct Entry {
    std::string path;  // native, normal
    std::string name;
    bool file = false;  // a regular file (a link counts as a file: it is deleted, never followed)
};

std::vector<Entry> listTop(const std::string& dir)
{
    std::vector<Entry> out;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(dir), ec), end; !ec && it != end; it.increment(ec)) {
        Entry e;
        e.path = normal(it->path());
        e.name = it->path().filename().string();
        std::error_code ec2;
        e.file = it->is_symlink(ec2) || !it->is_directory(ec2);
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

// A run's mark: its process number (eight hexadecimal digits), so that a
// start knows a live run by its process even when the run's lock file was
// removed, then eight random ones.
std::string newMark()
{
    std::random_device device;
    std::uint32_t value = device();
    value ^= static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    char text[17];
    std::snprintf(text, sizeof text, "%08lX%08X", static_cast<unsigned long>(::getpid()) & 0xFFFFFFFFul,
                  static_cast<unsigned>(value));
    return text;
}

// The process number in a run's mark (0 for the unmarked copies).
long markProcess(const std::string& mark)
{
    if (mark.size() != 16 || mark == kUnmarked)
        return 0;
    return std::stol(mark.substr(0, 8), nullptr, 16);
}

// A run whose process is alive and already ran when its newest file was
// written is alive, whether its lock file is there or not (a cleaner of the
// temporary folder may have removed it before the run made it again).
bool runProcessAlive(const std::string& mark, const std::vector<Entry>& entries)
{
    const long pid = markProcess(mark);
    if (pid <= 0 || pid == static_cast<long>(::getpid()))
        return false;
    std::int64_t newest = 0;
    for (const Entry& e : entries) {
        if (!e.file || (lockFileMark(e.name) != mark && copyMark(e.name) != mark))
            continue;
        const platform::FileInfo info = platform::Examine(e.path, true);
        if (info.exists)
            newest = std::max(newest, static_cast<std::int64_t>(info.modifiedNs));
    }
    return newest > 0 && platform::ProcessRanAt(pid, newest);
}

// "14.12.2026 10:05" (with seconds "14.12.2026 10:05:09"), local time.
TKaString dateText(fs::file_time_type when, bool seconds = false)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(when));
    std::tm local{};
    if (const std::tm* p = std::localtime(&t))
        local = *p;
    char text[40];
    if (seconds)
        std::snprintf(text, sizeof text, "%d.%d.%d %d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                      local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    else
        std::snprintf(text, sizeof text, "%d.%d.%d %d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                      local.tm_hour, local.tm_min);
    return TKaString(text);
}

int removeFile(const std::string& path)
{
    std::error_code ec;
    fs::remove(fs::path(path), ec);
    return ec ? ec.value() : 0;
}

}  // namespace

namespace {

std::string slashedFolder(const TKaString& dir)
{
    std::string d = native(dir);
    if (!d.empty() && d.back() != '/')
        d += '/';
    return normal(fs::path(d));
}

// g_lock held.
void beginLocked(const std::string& dir)
{
    g_own.Release(false);
    // What was taken over in another folder is let go as it is.
    g_takenRuns.clear();
    g_takenCopies.clear();
    g_notYetOpened.clear();
    g_recoveredFrom.clear();
    g_recovered.clear();
    g_dir = dir;
    g_mark.clear();
    if (dir.empty())
        return;
    // A mark nobody has: its lock file is made new.
    for (int attempt = 0; attempt < 16; ++attempt) {
        g_mark = newMark();
        if (g_own.Create(g_dir + lockFileName(g_mark)) == 0)
            break;
    }
}

}  // namespace

void BeginRecoveryOwnership(const TKaString& dir)
{
    std::lock_guard<std::mutex> guard(g_lock);
    beginLocked(slashedFolder(dir));
}

TKaString RecoveryMark(const TKaString& dir)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const std::string d = slashedFolder(dir);
    if (d.empty())
        return TKaString();
    if (d != g_dir)
        beginLocked(d);
    else if (!g_own.Held())
        g_own.Create(g_dir + lockFileName(g_mark));  // the folder may have come since
    return TKaString(("{" + g_mark + "}").c_str());
}

bool IsOwnRecoveryCopyName(const std::string& name)
{
    std::lock_guard<std::mutex> guard(g_lock);
    return !g_mark.empty() && lockFileMark(name).empty() && copyMark(name) == g_mark;
}

namespace {

// Whether the copy's name carries the flag ("R", "S") after the document's
// number: "posudek[1A2B3C4D-00000002-R-S]{…}.pos".
bool copyNameFlag(const std::string& name, const char* flag)
{
    const std::size_t at = markStart(name);
    if (at == std::string::npos || at == 0 || name[at - 1] != ']')
        return false;
    const std::size_t open = name.rfind('[', at - 1);
    if (open == std::string::npos)
        return false;
    const std::string inner = name.substr(open + 1, at - 1 - open - 1);
    std::size_t from = 0;
    for (int field = 0;; ++field) {
        const std::size_t dash = inner.find('-', from);
        const std::string part = inner.substr(from, dash == std::string::npos ? std::string::npos : dash - from);
        // The hash and the number come first (the number alone for an
        // unnamed document); flags are single letters.
        if (field > 0 && part == flag)
            return true;
        if (dash == std::string::npos)
            return false;
        from = dash + 1;
    }
}

}  // namespace

bool IsReadOnlyCopyName(const std::string& name) { return copyNameFlag(name, "R"); }

std::int64_t BaseTimeOfCopyName(const std::string& name)
{
    const std::size_t at = markStart(name);
    if (at == std::string::npos || at == 0 || name[at - 1] != ']')
        return 0;
    const std::size_t open = name.rfind('[', at - 1);
    if (open == std::string::npos)
        return 0;
    const std::string inner = name.substr(open + 1, at - 1 - open - 1);
    // A field of its own after the hash and the number: "B" and 1 to 16
    // hexadecimal digits.
    for (std::size_t dash = inner.find('-'); dash != std::string::npos; dash = inner.find('-', dash + 1)) {
        const std::size_t end = inner.find('-', dash + 1);
        const std::string part = inner.substr(dash + 1, end == std::string::npos ? std::string::npos : end - dash - 1);
        if (part.size() < 2 || part.size() > 17 || part[0] != 'B' ||
            part.find_first_not_of("0123456789ABCDEF", 1) != std::string::npos)
            continue;
        const std::uint64_t value = std::stoull(part.substr(1), nullptr, 16);
        return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? 0 : static_cast<std::int64_t>(value);
    }
    return 0;
}

bool IsOlderBaseCopyName(const std::string& name) { return copyNameFlag(name, "S"); }

std::vector<TKaString> TakeOverEndedRecoveryCopies()
{
    std::string dir, own;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        dir = g_dir;
        own = g_mark;
    }
    std::vector<TKaString> offered;
    if (dir.empty())
        return offered;
    // The copies that saves of ended runs left half written go; those a
    // live run is writing stay. Neither is a run's copy.
    platform::RemoveLeftSaveCopies(dir);
    std::vector<Entry> entries = listTop(dir);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const Entry& e) { return e.file && isSaveCopyName(e.name); }),
                  entries.end());
    // The runs that left something: a lock file or a copy. Unmarked
    // leftovers of every kind (sub-folders too) belong to no run.
    std::set<std::string> runs;
    for (const Entry& e : entries) {
        if (!e.file) {
            runs.insert(kUnmarked);
            continue;
        }
        const std::string lock = lockFileMark(e.name);
        runs.insert(lock.empty() ? copyMark(e.name) : lock);
    }
    runs.erase(own);
    for (const std::string& run : runs) {
        if (g_takenRuns.count(run) || runProcessAlive(run, entries))
            continue;
        platform::HeldLock lock;
        // A run alive holds its lock; so does another start that took its
        // copies over.
        if (lock.Take(dir + lockFileName(run)) == 0)
            g_takenRuns.emplace(run, std::move(lock));
    }
    for (const Entry& e : entries) {
        if (!e.file) {
            if (!g_takenRuns.count(kUnmarked))
                continue;
            std::error_code ec;
            for (fs::recursive_directory_iterator it(fs::path(e.path), ec), end; !ec && it != end; it.increment(ec)) {
                std::error_code ec2;
                if (it->is_symlink(ec2) || !it->is_directory(ec2))
                    g_takenCopies.emplace(normal(it->path()), kUnmarked);
            }
            continue;
        }
        if (!lockFileMark(e.name).empty())
            continue;
        const std::string run = copyMark(e.name);
        if (!g_takenRuns.count(run))
            continue;
        g_takenCopies.emplace(e.path, run);
        g_notYetOpened.insert(e.path);
        offered.push_back(ansi(e.path));
    }
    // Runs that left no copy have nothing more to give.
    ForgetTakenOverCopies({});
    return offered;
}

void NoteRecoveredFrom(TKaDocument* doc, const TKaString& path)
{
    if (!doc)
        return;
    g_recoveredFrom[doc] = normal(fs::path(native(path)));
    g_notYetOpened.erase(g_recoveredFrom[doc]);
    TRecovered& recovered = g_recovered[doc];
    recovered = TRecovered();
    recovered.window = doc->Window;
    recovered.file = doc->FileName;
    recovered.readOnly = IsReadOnlyCopyName(fs::path(native(path)).filename().string());
    recovered.olderBase = IsOlderBaseCopyName(fs::path(native(path)).filename().string());
    recovered.baseTime = BaseTimeOfCopyName(fs::path(native(path)).filename().string());
    {
        std::error_code ec;
        recovered.copyTime = fs::last_write_time(fs::path(native(path)), ec);
        recovered.haveCopyTime = !ec;
    }
    // A copy older than the file it names is no newer work: the valuer is
    // told so, with both dates, before taking it for the latest state.
    if (doc->FileName.IsEmpty())
        return;
    std::error_code ec1, ec2;
    const fs::file_time_type copyTime = fs::last_write_time(fs::path(native(path)), ec1);
    const fs::file_time_type fileTime = fs::last_write_time(fs::path(native(doc->FileName)), ec2);
    if (ec1 || ec2 || fileTime <= copyTime)
        return;
    KaMessageBox(TKaString("Kopie dokumentu ") + doc->FileName + " obnovená po havárii programu pochází z " +
                     dateText(copyTime) + ", soubor dokumentu však byl uložen později, " + dateText(fileTime) +
                     ".\r\nKopie proto nemusí obsahovat novější práci než soubor. Uložením kopie soubor přepíšete.",
                 "Upozornění", KaBox::IconWarning);
}

bool IsOpenDocument(TKaDocument* doc)
{
    if (!KalixBasedApplication)
        return false;
    for (TKaDocument* d : KalixBasedApplication->GetDocuments())
        if (d == doc)
            return true;
    return false;
}

namespace {

// The record of a window that came back from a copy, while the document is
// open and shows the same file in the same window; none otherwise.
TRecovered* recoveredOf(TKaDocument* doc)
{
    auto it = g_recovered.find(doc);
    if (it == g_recovered.end())
        return nullptr;
    if (!IsOpenDocument(doc)) {
        g_recovered.erase(it);
        return nullptr;
    }
    if (it->second.window != doc->Window || it->second.file != doc->FileName)
        return nullptr;
    return &it->second;
}

bool sameFileState(const platform::FileInfo& a, const platform::FileInfo& b)
{
    return a.exists == b.exists && a.size == b.size && a.modifiedNs == b.modifiedNs && a.device == b.device &&
           a.inode == b.inode;
}

}  // namespace

void TellRecoveredWindowsApart()
{
    std::map<std::string, std::vector<TKaDocument*>> byFile;
    std::vector<TKaDocument*> docs;
    for (const auto& [doc, recovered] : g_recovered)
        docs.push_back(doc);
    for (TKaDocument* doc : docs)
        if (TRecovered* recovered = recoveredOf(doc); recovered && !recovered->file.IsEmpty())
            byFile[std::string(recovered->file.c_str(), recovered->file.Length())].push_back(doc);
    for (auto& [file, group] : byFile) {
        // One window says so as well while its copy is of an older version
        // of the file than the file holds now.
        if (group.size() < 2 && !BasedOnOlderFile(group[0]))
            continue;
        for (TKaDocument* doc : group) {
            TRecovered& recovered = g_recovered[doc];
            recovered.shared = group.size() > 1;
            if (!doc->Window)
                continue;
            TKaString caption = doc->GetWindowCaption();
            // The time of the version the copy is based on (a copy that
            // does not say: the copy's own time).
            const bool timed = recovered.baseTime > 0 || recovered.haveCopyTime;
            if (recovered.baseTime > 0)
                caption += TKaString(" - kopie z ") +
                           dateText(std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::nanoseconds>(
                                        std::chrono::nanoseconds(recovered.baseTime))),
                                    true);
            else if (recovered.haveCopyTime)
                caption += TKaString(" - kopie z ") + dateText(recovered.copyTime, true);
            if (recovered.readOnly)
                caption += timed ? ", otevřen jen pro čtení" : " - otevřen jen pro čtení";
            KaSetWindowCaption(doc->Window, caption + " (obnovený)");
        }
    }
}

std::int64_t RecoveredBaseTime(TKaDocument* doc)
{
    const TRecovered* recovered = recoveredOf(doc);
    return recovered ? recovered->baseTime : 0;
}

bool RecoveredFromReadOnlyCopy(TKaDocument* doc)
{
    const TRecovered* recovered = recoveredOf(doc);
    return recovered && recovered->readOnly;
}

bool BasedOnOlderFile(TKaDocument* doc)
{
    if (!doc || doc->FileName.IsEmpty())
        return false;
    const platform::FileInfo file = platform::Examine(native(doc->FileName));
    if (!file.exists)
        return false;
    if (const TRecovered* recovered = recoveredOf(doc)) {
        // Written by the document itself: older once somebody wrote it since.
        if (recovered->wroteFile)
            return !sameFileState(recovered->written, file);
        if (recovered->olderBase)
            return true;
        // The copy was of the file as it was then: the file written after
        // the copy is newer than its base.
        return recovered->haveCopyTime &&
               static_cast<std::int64_t>(file.modifiedNs) >
                   static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                 std::chrono::file_clock::to_sys(recovered->copyTime).time_since_epoch())
                                                 .count());
    }
    return doc->FileBaseTime != 0 && static_cast<std::int64_t>(file.modifiedNs) > doc->FileBaseTime;
}

bool MayWriteOwnFileUnasked(TKaDocument* doc)
{
    const TRecovered* recovered = recoveredOf(doc);
    if (!recovered)
        return true;
    if (!recovered->shared)
        return !BasedOnOlderFile(doc);
    return recovered->wroteFile && sameFileState(recovered->written, platform::Examine(native(doc->FileName)));
}

bool ConfirmOwnFileOverwrite(TKaDocument* doc, const TKaString& path)
{
    const TRecovered* recovered = doc ? recoveredOf(doc) : nullptr;
    if (!recovered || path != doc->FileName)
        return true;
    if (!MayWriteOwnFileUnasked(doc) && platform::Examine(native(path)).exists) {
        TKaString question;
        if (recovered->shared)
            question.PrintF("Soubor %s byl po havárii programu obnoven ve více oknech a mohl být mezitím uložen z "
                            "jiného z nich. Chcete jej opravdu přepsat?",
                            path.c_str());
        else
            question.PrintF("Obnovená kopie dokumentu vychází ze starší verze souboru %s, než jakou soubor nyní "
                            "obsahuje. Chcete soubor opravdu přepsat?",
                            path.c_str());
        if (KaMessageBox(question, "Upozornění", KaBox::YesNo | KaBox::IconQuestion) != KaBox::IdYes)
            return false;
    }
    // The window that saved the file last holds it: it lets go, so that
    // this one can write it (and holds it afterwards).
    if (KalixBasedApplication)
        for (TKaDocument* other : KalixBasedApplication->GetDocuments())
            if (other != doc && other->FileName == doc->FileName)
                other->CloseStream();
    return true;
}

void NoteOwnFileWritten(TKaDocument* doc)
{
    TRecovered* recovered = recoveredOf(doc);
    if (!recovered)
        return;
    recovered->written = platform::Examine(native(doc->FileName));
    recovered->wroteFile = recovered->written.exists;
}

void KeepRecoveryOwnership()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_dir.empty() || g_mark.empty() || g_own.StillNamed())
        return;
    // The lock file was removed or replaced (cleaners of the temporary
    // folder remove old untouched files): it is made again, so that no
    // start takes this run's copies for those of an ended one. A file
    // another holds under the name means the copies went to another start:
    // this run goes on under a new mark.
    g_own.Release(false);
    if (g_own.Take(g_dir + lockFileName(g_mark)) == 0)
        return;
    for (int attempt = 0; attempt < 16; ++attempt) {
        g_mark = newMark();
        if (g_own.Create(g_dir + lockFileName(g_mark)) == 0)
            break;
    }
}

std::vector<std::string> TakenOverRecoveryCopies()
{
    std::vector<std::string> out;
    for (const auto& [path, run] : g_takenCopies)
        if (!g_notYetOpened.count(path))
            out.push_back(path);
    return out;
}

void KeepUnreadRecoveryCopies()
{
    std::vector<std::string> unread(g_notYetOpened.begin(), g_notYetOpened.end());
    for (const std::string& path : unread) {
        const std::string line = "Vestora: " +
                                 Cp1250ToUtf8("kopii pro obnovení se nepodařilo načíst, zůstává ve složce: ") +
                                 path + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        // Its run is let go (once it has nothing else here), so that the
        // next start tries the copy again.
        g_takenCopies.erase(path);
    }
    g_notYetOpened.clear();
    if (!unread.empty())
        ForgetTakenOverCopies({});
}

std::vector<std::string> OwnRecoveryCopiesExcept(const TKaString& folder, const std::set<std::string>& keep)
{
    const std::string dir = slashedFolder(folder);
    std::vector<std::string> out;
    if (dir.empty())
        return out;
    for (const Entry& e : listTop(dir))
        if (e.file && IsOwnRecoveryCopyName(e.name) && !keep.count(e.path))
            out.push_back(e.path);
    return out;
}

void ForgetTakenOverCopies(const std::vector<std::string>& removed)
{
    for (const std::string& path : removed)
        g_takenCopies.erase(path);
    for (auto it = g_recoveredFrom.begin(); it != g_recoveredFrom.end();)
        it = g_takenCopies.count(it->second) ? std::next(it) : g_recoveredFrom.erase(it);
    // A run none of whose copies is left is let go, its lock file removed.
    for (auto it = g_takenRuns.begin(); it != g_takenRuns.end();) {
        bool left = false;
        for (const auto& [path, run] : g_takenCopies)
            left = left || run == it->first;
        if (left) {
            ++it;
            continue;
        }
        it->second.Release(true);
        it = g_takenRuns.erase(it);
    }
}

void DropRecoveryCopies(TKaDocument* doc)
{
    if (!doc)
        return;
    std::vector<std::string> removed;
    if (!doc->RecoveryName.IsEmpty()) {
        const fs::path own(native(doc->RecoveryName));
        if (IsOwnRecoveryCopyName(own.filename().string()) && removeFile(own.string()) == 0)
            doc->RecoveryName.Clear();
    }
    auto from = g_recoveredFrom.find(doc);
    if (from != g_recoveredFrom.end()) {
        if (removeFile(from->second) == 0)
            removed.push_back(from->second);
        g_recoveredFrom.erase(from);
    }
    ForgetTakenOverCopies(removed);
}

int RemoveRecoveryCopiesAtEnd()
{
    int first = 0;
    std::vector<std::string> removed;
    std::string dir;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        dir = g_dir;
    }
    for (const std::string& path : OwnRecoveryCopiesExcept(ansi(dir), {})) {
        const int err = removeFile(path);
        first = first ? first : err;
    }
    for (const std::string& path : TakenOverRecoveryCopies()) {
        const int err = removeFile(path);
        if (!err)
            removed.push_back(path);
        first = first ? first : err;
    }
    ForgetTakenOverCopies(removed);
    std::lock_guard<std::mutex> guard(g_lock);
    g_own.Release(true);
    return first;
}
