// Fuzz target of "Update.info" as the starter reads it from the update
// server or the update folder: the parse must finish without a memory error,
// keep no more than the first 64 KB, and leave no control character in the
// lines it shows.  The same bytes go through "version.ini"'s reading rule.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"

#include "starter/common/UpdateInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TUpdateInfo info = ParseUpdateInfo(text);
    std::size_t total = 0;
    for (const std::string& line : info.Changes) {
        total += line.size();
        for (char ch : line) {
            const unsigned char c = static_cast<unsigned char>(ch);
            FuzzInvariant(c >= 0x20 && c != 0x7f, "a shown line holds a control character");
        }
    }
    FuzzInvariant(total <= kMaxUpdateInfo, "more than 64 KB of changes");
    FuzzInvariant(info.Version.Major != 0 || (info.Version.Minor == 0 && info.Version.Release == 0),
                  "a version without major number keeps other numbers");
    FuzzInvariant(PrintableText(text).size() <= text.size(), "printable text grew");
    return 0;
}
