// The folders the system keeps its files in, as Linux names them.
//
// Every path here is a native path: UTF-8, '/' separators.  Folders are
// returned with a trailing '/' where noted.  Nothing here creates a folder.
#pragma once

#include <string>

namespace platform {

// The user's home folder: $HOME when it is an absolute path, else the
// password database's entry; empty when neither names one.
std::string HomeDir();

// $XDG_DATA_HOME when set to an absolute path, else ~/.local/share; empty when
// there is no home folder.  No trailing '/'.
std::string XdgDataHome();

// $XDG_CONFIG_HOME when set to an absolute path, else ~/.config; empty when
// there is no home folder.  No trailing '/'.
std::string XdgConfigHome();

// The user's documents folder: XDG_DOCUMENTS_DIR of the user-dirs file in the
// configuration folder when it names an existing folder, else ~/Documents when
// it exists, else the home folder.  No trailing '/'.
std::string XdgDocumentsDir();

// The temporary folder: $TMPDIR when set to an absolute path, else /tmp.
// With a trailing '/'.
std::string TempDir();

// Full path of the running executable (from /proc/self/exe); empty when the
// system does not tell.
std::string ExecutablePath();

// Folder of the running executable, with a trailing '/'; empty when unknown.
std::string ExecutableDir();

}  // namespace platform
