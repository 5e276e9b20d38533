// What Vestora and VestoraStart both need to agree on, in one small unit that
// links without the rest of the shell: the update server an installation
// configured, the folder updates land in, and where "version.ini" lies.
#pragma once

#include <string>

#include "Kalix/core/Kastring.h"
#include "starter/common/VestoraVersion.h"

// The update server: values "Server" and "Port" of the system configuration's
// section "Software\TARNEL-KVD\Vestora\Aktualizace"; the built-in host on
// port 443 where the installation set none.
struct UpdateServer {
    std::string host;
    unsigned port = 443;
};
UpdateServer ReadUpdateServer();
extern const char* const kDefaultUpdateHost;
extern const char* const kUpdateServerSection;

// The user's data folder of the program ("…/Tarnel-KVD/Vestora QZ/").
TKaString ProgramDataFolder();

// True when files can be created in the folder (probed by writing one).
bool FolderIsWritable(const TKaString& folder);

// The program folder: the executable's own folder, or the one tests set.
TKaString UpdateProgramFolder();
void SetUpdateProgramFolderForTests(const TKaString& folder);

// The folder the download lands in: "Update/" in the program folder while it
// can be written, else in the data folder.  Tests point it elsewhere.
TKaString UpdateFolder();
void SetUpdateFolderForTests(const TKaString& folder);

// "version.ini": Vestora writes it into the program folder while that folder
// can be written, else into the data folder; the starter reads it from the
// same place (the program folder's own file where the data folder has none).
TKaString VersionIniWritePath();
TKaString VersionIniReadPath();

// The version a "version.ini" names: only its first 127 bytes count; a
// missing file or a text that does not parse gives the zero version.
TVestoraVersion ReadVersionIni(const TKaString& path);
TVestoraVersion ReadInstalledVersion();
