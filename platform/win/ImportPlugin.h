// Import plug-ins: shared libraries an installation lists, each exporting
// ImportSS, which fills the program's stream with one exchange record.
//
// The stream crosses the library boundary as a plain C structure (a plug-in
// is built apart from the program): the plug-in hands the record's bytes to
// Write, which appends them to the program's memory stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" {
struct VestoraImportStream {
    void* Context;
    // Appends the bytes; 0 on success, non-zero when the stream takes no more.
    int (*Write)(void* Context, const void* Data, size_t Size);
};
// 0: success, the stream holds one record; anything else: the import failed.
typedef std::int32_t (*VestoraImportSS)(VestoraImportStream* Stream);
}

namespace platform {

// Why a plug-in was not loaded.
enum class PluginRefusal {
    None,
    RelativePath,   // not an absolute path
    NotFound,       // no such file, or not a regular file
    Ownership,      // the file or a folder above it is owned by another user than root or this one
    Writable,       // the file or a folder above it is writable by its group or others
    NotLoadable,    // the loader refused the library
    NoEntry,        // no ImportSS
};

// Loads the plug-in at the native (UTF-8) path and finds its ImportSS. Only
// an absolute path is taken, and only when the file and the folder holding it
// are owned by root or the running user and writable by no one else, and
// every folder above up to the root is owned by root or the user and
// writable by no one else unless it has the sticky bit (as /tmp); the path's
// symbolic links are resolved first and the checks apply to what they lead
// to. The file checked is the file loaded (through its open descriptor). A library without ImportSS is released; one with it stays loaded
// for the rest of the run. Null (with the reason) when refused.
VestoraImportSS LoadImportPlugin(const std::string& nativePath, PluginRefusal* why = nullptr);

}  // namespace platform
