// File steps of the user stores.
#include "shell/StoreFiles.h"

#include <cerrno>
#include <string>

#include "Kalix/core/Kaexception.h"
#include "platform/win/FileSystem.h"
#include "shell/NativePath.h"

namespace storefiles {

namespace {

using shellpath::Native;

}  // namespace

EStoreFileError::EStoreFileError(int error, const char* file, int line)
    : EKaException(TKaString(platform::SystemErrorText(error).c_str()), file, line), m_error(error)
{
}

bool IsDiskFull(const std::exception& e)
{
    const auto* step = dynamic_cast<const EStoreFileError*>(&e);
    return step && (step->Error() == ENOSPC || step->Error() == EDQUOT);
}

void CheckFileStep(int error)
{
    if (error != 0)
        throw EStoreFileError(error);
}

bool Exists(const TKaString& path) { return platform::Examine(Native(path), true).exists; }

void DeleteIfPresent(const TKaString& path)
{
    if (Exists(path))
        CheckFileStep(platform::DeleteFileAt(Native(path)));
}

void Move(const TKaString& from, const TKaString& to) { CheckFileStep(platform::MovePath(Native(from), Native(to))); }

void Copy(const TKaString& from, const TKaString& to) { CheckFileStep(platform::CopyFileTo(Native(from), Native(to), true)); }

void WriteWhole(const TKaString& path, const void* data, std::size_t size)
{
    CheckFileStep(platform::WriteFileAtomic(Native(path), data, size, 0600, false));
}

void ReadWhole(const TKaString& path, std::vector<unsigned char>& data)
{
    CheckFileStep(platform::ReadWholeFile(Native(path), data, 0xFFFFFFFFu));
}

bool WriteKeepingRunBackup(const TKaString& path, const TKaString& backup, const void* data, std::size_t size,
                           bool& backedUp)
{
    bool written = false;
    CheckFileStep(platform::WriteFileKeepingRunBackup(Native(path), Native(backup), data, size, backedUp, written));
    return written;
}

void MoveFromProgramFolder(const TKaString& programDir, const TKaString& dataDir, const char* stem)
{
    const TKaString p = programDir + stem + ".dat";
    const TKaString pBak = programDir + stem + ".bak";
    const TKaString d = dataDir + stem + ".dat";
    const TKaString dBak = dataDir + stem + ".bak";
    if (!Exists(p))
        return;
    // With a file of its own in the data folder, the program folder's one
    // is left where it is: it is never deleted without a word.
    if (Exists(d))
        return;
    if (platform::MovePath(Native(p), Native(d)) != 0) {
        // A program folder this user cannot change (read-only, immutable):
        // its file stays where it is and the data folder gets a copy.
        Copy(p, d);
        if (Exists(pBak) && !Exists(dBak))
            (void)platform::CopyFileTo(Native(pBak), Native(dBak), false);
        return;
    }
    DeleteIfPresent(dBak);
    if (Exists(pBak) && platform::MovePath(Native(pBak), Native(dBak)) != 0)
        (void)platform::CopyFileTo(Native(pBak), Native(dBak), true);
}

void SetAsideForBackup(const TKaString& dataDir, const char* stem)
{
    const TKaString d = dataDir + stem + ".dat";
    const TKaString dBak = dataDir + stem + ".bak";
    const TKaString dErr = dataDir + stem + ".err";
    DeleteIfPresent(dErr);
    Move(d, dErr);
    // The backup stays as well: a run that changes nothing writes nothing,
    // and the good texts are kept twice.
    if (Exists(dBak))
        Copy(dBak, d);
}

bool SameFile(const TKaString& a, const TKaString& b) { return platform::SameFile(Native(a), Native(b)); }

namespace {

// "<device> <inode> <size> <modified>", empty when the file is not there.
std::string IdentityOf(const TKaString& path)
{
    const platform::FileInfo info = platform::Examine(Native(path));
    if (!info.exists || info.isFolder)
        return std::string();
    return std::to_string(info.device) + " " + std::to_string(info.inode) + " " + std::to_string(info.size) + " " +
           std::to_string(info.modifiedNs);
}

TKaString NoteOf(const TKaString& dataDir, const char* stem) { return dataDir + stem + "-prevzaty.txt"; }

// The noted identities; none when the note is missing, unreadable or not
// ours (more than a few lines).
std::vector<std::string> NotedIdentities(const TKaString& note)
{
    std::vector<std::string> lines;
    std::vector<unsigned char> bytes;
    if (platform::ReadWholeFile(Native(note), bytes, 4096) != 0)
        return lines;
    std::string line;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

bool TakenOverBefore(const TKaString& dataDir, const char* stem, const TKaString& programFile)
{
    const std::string identity = IdentityOf(programFile);
    if (identity.empty())
        return false;
    for (const std::string& line : NotedIdentities(NoteOf(dataDir, stem)))
        if (line == identity)
            return true;
    return false;
}

void NoteTakenOver(const TKaString& dataDir, const char* stem, const TKaString& programFile)
{
    const std::string identity = IdentityOf(programFile);
    if (identity.empty())
        return;
    const TKaString note = NoteOf(dataDir, stem);
    std::vector<std::string> lines = NotedIdentities(note);
    // A few program folders at most: the oldest notes give way.
    while (lines.size() >= 8)
        lines.erase(lines.begin());
    lines.push_back(identity);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    // Not noted: the file is taken over again at the next start, no worse.
    (void)platform::WriteFileAtomic(Native(note), text.data(), text.size(), 0600, false);
}

TKaString MessageOf(const std::exception& e)
{
    // A damaged file is said so as a sentence of its own; the read error's
    // own text names the program's items.
    TKaString text = FailureTextForUser(e);
    if (dynamic_cast<const EReadError*>(&e)) {
        text.ToUpper(0);
        text += ".";
    }
    return text;
}

}  // namespace storefiles
