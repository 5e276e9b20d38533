// The options as the shell sees them, and the in-memory defaults.
#include "shell/ShellOptions.h"

#include "Kalix/core/Kastream.h"
#include "platform/win/FileSystem.h"

namespace {
// Not owned: whoever installs an object keeps it alive while it is installed. Null means that the
// in-memory options serve.
IShellOptions* g_installed = nullptr;
}

TShellMemoryOptions& ShellMemoryOptions()
{
    static TShellMemoryOptions options;
    return options;
}

IShellOptions& ShellOptions() { return g_installed ? *g_installed : ShellMemoryOptions(); }

// The previous object is returned so that a caller can put it back later; passing null returns to
// the in-memory options.
IShellOptions* SetShellOptions(IShellOptions* options)
{
    IShellOptions* previous = g_installed;
    g_installed = options;
    return previous;
}

TShellMemoryOptions::TShellMemoryOptions() { Reset(); }

// Both maps are emptied first, so an item without a default below is gone afterwards and reads as
// 0 or as an empty text.
void TShellMemoryOptions::Reset()
{
    m_numbers.clear();
    m_texts.clear();
    const TKaString program = GetExeDir();
    SetBool("Program", "Auto save", true);
    SetBool("Program", "Required name", true);
    SetDouble("Program", "Interval AS", 5.0);
    // A double holds every 32-bit whole number exactly, so this value comes back from GetDword
    // unchanged.
    SetDword("Program", "Last Save Time", 0xFFFFFFFFu);
    SetBool("Program", "Enable LOG", false);
    SetString("Program", "LOG file", program + "Vestora.log");
    SetByte("Program", "Format stranky", 2);
    SetString("Adresar", "Adresar", DefaultDocumentFolder());
    SetString("Adresar", "Adresar open", DefaultDocumentFolder());
}

// The '\x01' between the parts keeps "ab" with "c" apart from "a" with "bc". A null group or item
// counts as an empty text.
std::string TShellMemoryOptions::Key(const char* group, const char* item)
{
    return std::string(group ? group : "") + '\x01' + (item ? item : "");
}

// Bool, byte and dword items share one map of doubles, so an item written as one kind can be read
// as another; an item never set reads as 0 or false.
bool TShellMemoryOptions::GetBool(const char* group, const char* item) { return GetDouble(group, item) != 0.0; }
void TShellMemoryOptions::SetBool(const char* group, const char* item, bool value)
{
    SetDouble(group, item, value ? 1.0 : 0.0);
}
std::uint8_t TShellMemoryOptions::GetByte(const char* group, const char* item)
{
    return static_cast<std::uint8_t>(GetDouble(group, item));
}
void TShellMemoryOptions::SetByte(const char* group, const char* item, std::uint8_t value)
{
    SetDouble(group, item, value);
}
std::uint32_t TShellMemoryOptions::GetDword(const char* group, const char* item)
{
    return static_cast<std::uint32_t>(GetDouble(group, item));
}
void TShellMemoryOptions::SetDword(const char* group, const char* item, std::uint32_t value)
{
    SetDouble(group, item, value);
}
double TShellMemoryOptions::GetDouble(const char* group, const char* item)
{
    auto it = m_numbers.find(Key(group, item));
    return it == m_numbers.end() ? 0.0 : it->second;
}
void TShellMemoryOptions::SetDouble(const char* group, const char* item, double value)
{
    m_numbers[Key(group, item)] = value;
}
TKaString TShellMemoryOptions::GetString(const char* group, const char* item)
{
    auto it = m_texts.find(Key(group, item));
    return it == m_texts.end() ? TKaString() : it->second;
}
void TShellMemoryOptions::SetString(const char* group, const char* item, const TKaString& value)
{
    m_texts[Key(group, item)] = value;
}

namespace {
AnsiString& versionText()
{
    static AnsiString text("1.5.76");
    return text;
}
}  // namespace

AnsiString ShellVersionText() { return versionText(); }
void SetShellVersionText(const AnsiString& text) { versionText() = text; }

namespace {

// The folder without trailing separators, '\\' as '/'.
std::string PlainFolder(const TKaString& folder)
{
    std::string s(folder.c_str(), folder.Length());
    for (char& c : s)
        if (c == '\\')
            c = '/';
    // Turns "A\B\" into "A/B". A lone "/" is kept, as the loop stops at one character.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

}  // namespace

TKaString DefaultDocumentFolder()
{
    TKaString documents = GetDocumentsDir(false);
    if (!documents.IsEmpty() && documents[documents.Length() - 1] != '/')
        documents += "/";
    return documents + "POSUDKY";
}

bool PrepareDocumentFolder(const TKaString& folder)
{
    if (folder.IsEmpty())
        return false;
    if (DirExist(folder))
        return true;
    // Only the default folder is ever made here; any other missing folder returns false. Both are
    // compared in plain form, so a trailing separator makes no difference.
    if (PlainFolder(folder) != PlainFolder(DefaultDocumentFolder()))
        return false;
    // 0700 gives access to the owner alone. Success is judged by looking for the folder again.
    platform::MakeFolders(platform::NativePath(PlainFolder(folder)), 0700);
    return DirExist(folder);
}
