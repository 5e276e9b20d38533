/*
 * Works out which update server to ask, where updates are stored and which "version.ini" counts.
 * The folder choices rest on whether the program folder takes new files; this is probed again on
 * each call and not remembered, so the answer can change while the program runs. Two file-wide
 * overrides, empty by default, let tests redirect the program folder and the update folder.
 */
#include "starter/common/UpdateLocation.h"

#include <cstdlib>
#include <vector>

#include "Kalix/core/Kastream.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MachineConfig.h"

const char* const kDefaultUpdateHost = "aktualizace.tarnel-kvd.cz";
const char* const kUpdateServerSection = "Software\\TARNEL-KVD\\Vestora\\Aktualizace";

namespace {

TKaString g_testFolder;
TKaString g_testProgramFolder;

std::string Native(const TKaString& s) { return platform::NativePath(std::string_view(s.c_str(), s.Length())); }

}  // namespace

// Host and port are judged separately: a rejected host keeps the built-in name but still uses the
// configured port.
UpdateServer ReadUpdateServer()
{
    UpdateServer s;
    s.host = kDefaultUpdateHost;
    const std::string file = platform::MachineConfigFile();
    if (file.empty())
        return s;
    TMemIniFile ini(AnsiString(platform::AnsiPath(file)));
    const AnsiString host = ini.ReadString(kUpdateServerSection, "Server", "").Trim();
    // A host name is one word of printable characters; anything else is a
    // broken configuration and the built-in host stays.
    bool plain = !host.IsEmpty() && host.Length() <= 253;
    // AnsiString counts its characters from 1, hence the loop's bounds.
    for (int i = 1; plain && i <= host.Length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(host[i]);
        plain = c > ' ' && c != '/' && c != '?' && c != '#' && c != '@' && c != '\\' && c < 0x7f;
    }
    if (plain)
        s.host = std::string(host.c_str(), host.Length());
    const int port = ini.ReadInteger(kUpdateServerSection, "Port", 443);
    // Values outside 1 to 65535 fall back to 443, for example 0 or 70000.
    s.port = port <= 0 || port > 65535 ? 443 : static_cast<unsigned>(port);
    return s;
}

TKaString ProgramDataFolder()
{
    TKaString dir = GetDataApplicationDir(true);
    AddBackslash(dir);
    dir += "Tarnel-KVD/Vestora QZ";
    AddBackslash(dir);
    return dir;
}

bool FolderIsWritable(const TKaString& folder) { return platform::FolderTakesNewFiles(Native(folder)); }

TKaString UpdateProgramFolder() { return g_testProgramFolder.IsEmpty() ? GetExeDir() : g_testProgramFolder; }

void SetUpdateProgramFolderForTests(const TKaString& folder) { g_testProgramFolder = folder; }

// A test folder is returned exactly as given, with no "Update/" or separator added.
TKaString UpdateFolder()
{
    if (!g_testFolder.IsEmpty())
        return g_testFolder;
    const TKaString program = UpdateProgramFolder();
    return (FolderIsWritable(program) ? program : ProgramDataFolder()) + "Update/";
}

void SetUpdateFolderForTests(const TKaString& folder) { g_testFolder = folder; }

TKaString VersionIniWritePath()
{
    const TKaString program = UpdateProgramFolder();
    return (FolderIsWritable(program) ? program : ProgramDataFolder()) + "version.ini";
}

TKaString VersionIniReadPath()
{
    // A copy in the data folder is looked at only while the program folder cannot be written;
    // otherwise it is ignored even if it exists. The returned path may name a file that does not
    // exist, which ReadVersionIni answers with the zero version.
    const TKaString program = UpdateProgramFolder();
    if (!FolderIsWritable(program)) {
        const TKaString data = ProgramDataFolder() + "version.ini";
        if (platform::PathExists(Native(data)))
            return data;
    }
    return program + "version.ini";
}

TVestoraVersion ReadVersionIni(const TKaString& path)
{
    TVestoraVersion v;
    std::vector<unsigned char> bytes;
    if (platform::ReadWholeFile(Native(path), bytes, 1 << 16) != 0)
        return v;
    // A zero-filled buffer of 128 bytes: the text always ends within it.
    char buffer[128] = {};
    // Stops at 127 bytes so that the last zero remains and Parse finds the end of the text.
    for (size_t i = 0; i < bytes.size() && i < sizeof buffer - 1; ++i)
        buffer[i] = static_cast<char>(bytes[i]);
    v.Parse(buffer);
    // Major 0 marks a failed parse; the reset drops whatever minor or release was read before it
    // failed.
    if (v.Major == 0)
        v = TVestoraVersion();
    return v;
}

// Without a readable version this gives 0.0.0, which any release with a major number above 0
// exceeds.
TVestoraVersion ReadInstalledVersion() { return ReadVersionIni(VersionIniReadPath()); }
