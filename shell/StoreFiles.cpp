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

TKaString MessageOf(const std::exception& e)
{
    if (const auto* ve = dynamic_cast<const Exception*>(&e))
        return TKaString(ve->Message.c_str());
    return TKaString(e.what());
}

}  // namespace storefiles
