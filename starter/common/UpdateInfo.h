// "Update.info", the update's description beside "Update.exe" on the server
// and in the update folder: line 1 free, line 2 the version the update
// brings, line 3 free, the rest the list of changes.  Read as plain 8-bit
// text, at most kMaxUpdateInfo bytes; control characters other than the line
// ends and tabs are dropped from the lines shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "starter/common/VestoraVersion.h"

constexpr std::size_t kMaxUpdateInfo = 64 * 1024;

// The most an installer ("Update.exe") may take: a few times the size of a
// real one. A download whose length the server does not announce stops
// there instead of filling the disk before its signature is checked.
constexpr std::int64_t kMaxInstallerBytes = std::int64_t(128) << 20;
// The bytes an installer download may write: what the server announced
// (length <= 0: nothing), never more than kMaxInstallerBytes.
std::int64_t InstallerDownloadCap(std::int64_t announcedLength);

struct TUpdateInfo {
    TVestoraVersion Version;           // major 0 when line 2 is no version
    std::vector<std::string> Changes;  // the lines after the third
    // The installer's SHA-512 named by a line "SHA-512: <128 hex digits>"
    // (any line after the second; it is no change line), in lower-case hex;
    // empty when there is none. The signed description binds the installer
    // by it: an installer of another digest is never offered nor run.
    std::string InstallerSha512;
};

// Parses the text (anything beyond kMaxUpdateInfo bytes is ignored).
TUpdateInfo ParseUpdateInfo(const std::string& text);

// The text with control characters dropped (tabs become blanks): what a
// status line or a memo line may show of outside text.
std::string PrintableText(const std::string& text);

// "/Vestora/<major>.<minor>.<release>/<file>": the server folder of a
// version, named by its three numbers alone.
std::string UpdateServerPath(const TVestoraVersion& version, const char* file);

// FormatUpdateSize: "???" for -1, "< 1 kB" below 1024 bytes, else the
// kilobytes in groups of three digits, each group followed by a blank.
std::string FormatUpdateSize(long long bytes);
