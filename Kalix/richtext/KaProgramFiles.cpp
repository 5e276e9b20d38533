/*
 * Builds file paths on one of two base folders. Both are worked out anew on each call, and reading
 * and writing share one writability test, so a changed override or access right shows in the next
 * path.
 */
#include "Kalix/richtext/KaProgramFiles.h"


#include "platform/win/FileSystem.h"
#include "platform/win/Paths.h"

namespace kaprogfiles {

namespace {

std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

std::string ProgramFolder() {
    std::string dir = FolderOverride().empty() ? platform::ExecutableDir() : FolderOverride();
    // Names are appended directly, so "/opt/app" must become "/opt/app/"; an empty folder stays
    // empty instead of turning into the root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string DataFolder() {
    std::string base = platform::XdgDataHome();
    if (base.empty()) return {};
    return base + "/Tarnel-KVD/Vestora QZ/";
}

bool ProgramFolderWritable() {
    std::string dir = ProgramFolder();
    return !dir.empty() && platform::CanWrite(dir);
}

}  // namespace

void SetProgramFolderForTesting(const std::string& folder) { FolderOverride() = folder; }

std::string ProgramFolderPath(const std::string& name) { return ProgramFolder() + name; }

std::string DataFolderPath(const std::string& name) {
    std::string d = DataFolder();
    return d.empty() ? std::string() : d + name;
}

std::string PathForReading(const std::string& name) {
    if (!ProgramFolderWritable()) {
        std::string data = DataFolderPath(name);
        if (!data.empty() && platform::PathExists(data)) return data;
    }
    return ProgramFolderPath(name);
}

std::string PathForWriting(const std::string& name) {
    // Without a data folder the program folder's path is returned even when that folder is not
    // writable.
    if (ProgramFolderWritable() || DataFolder().empty()) return ProgramFolderPath(name);
    platform::MakeFolders(DataFolder());
    return DataFolderPath(name);
}

}  // namespace kaprogfiles
