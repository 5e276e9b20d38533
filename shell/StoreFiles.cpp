// File steps of the user stores.
#include "shell/StoreFiles.h"

#include <string>

#include "Kalix/core/Kaexception.h"
#include "platform/win/FileSystem.h"

namespace storefiles {

namespace {

std::string Native(const TKaString& path) { return platform::NativePath(std::string_view(path.c_str(), path.Length())); }

void Check(int err)
{
    if (err != 0)
        throw EKaException(TKaString(platform::SystemErrorText(err).c_str()));
}

}  // namespace

bool Exists(const TKaString& path) { return platform::Examine(Native(path), true).exists; }

void DeleteIfPresent(const TKaString& path)
{
    if (Exists(path))
        Check(platform::DeleteFileAt(Native(path)));
}

void Move(const TKaString& from, const TKaString& to) { Check(platform::MovePath(Native(from), Native(to))); }

void Copy(const TKaString& from, const TKaString& to) { Check(platform::CopyFileTo(Native(from), Native(to), true)); }

void WriteWhole(const TKaString& path, const void* data, std::size_t size)
{
    Check(platform::WriteFileAtomic(Native(path), data, size, 0600, false));
}

void ReadWhole(const TKaString& path, std::vector<unsigned char>& data)
{
    Check(platform::ReadWholeFile(Native(path), data, 0xFFFFFFFFu));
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
    Move(p, d);
    DeleteIfPresent(dBak);
    if (Exists(pBak))
        Move(pBak, dBak);
}

void SetAsideForBackup(const TKaString& dataDir, const char* stem)
{
    const TKaString d = dataDir + stem + ".dat";
    const TKaString dBak = dataDir + stem + ".bak";
    const TKaString dErr = dataDir + stem + ".err";
    DeleteIfPresent(dErr);
    Move(d, dErr);
    if (Exists(dBak))
        Move(dBak, d);
}

TKaString MessageOf(const std::exception& e)
{
    if (const auto* ve = dynamic_cast<const Exception*>(&e))
        return TKaString(ve->Message.c_str());
    return TKaString(e.what());
}

}  // namespace storefiles
