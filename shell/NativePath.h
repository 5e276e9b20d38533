// A path in the library's strings (code page 1250) as the file system names
// it: the one conversion the shell's file code shares.
#pragma once

#include <string>
#include <string_view>

#include "Kalix/core/Kastring.h"
#include "platform/win/FileSystem.h"

namespace shellpath {

inline std::string Native(const TKaString& path)
{
    return platform::NativePath(std::string_view(path.c_str(), path.Length()));
}

}  // namespace shellpath
