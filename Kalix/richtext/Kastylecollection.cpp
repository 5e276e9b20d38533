/*
 * Keeps paragraph styles of several types in one collection and moves them to and from INI files,
 * one type to a file. The type is an ordinary value of the style, so it is saved with the style
 * and comes back on loading. Loading appends a file's styles first and sets types afterwards;
 * saving filters by type and replaces the file in one step.
 */
#include "Kalix/richtext/Kastylecollection.h"

#include <vector>

#include "platform/vcl/IniFiles.h"
#include "platform/win/FileSystem.h"

using richedit::TParStyle;

TKaStyleCollection::TKaStyleCollection(TComponent* AOwner) : TComponent(AOwner) {}

// A missing tag and any value other than "1", "2" or "3" both count as stNone.
TKaStyleCollection::TStyleType TKaStyleCollection::GetStyleType(const TParStyle& style)
{
    if (!style.HasValue("StyleTag")) return stNone;
    std::string v = style.GetValue("StyleTag");
    if (v == "1") return stSystem;
    if (v == "2") return stUser;
    if (v == "3") return stModified;
    return stNone;
}

void TKaStyleCollection::SetStyleType(TParStyle& style, TStyleType type)
{
    if (type == stNone)
        style.RemoveValue("StyleTag");
    else
        style.SetValue("StyleTag", std::to_string(static_cast<int>(type)));
}

// A style that already exists under this name is kept but takes the new type.
TParStyle& TKaStyleCollection::Add(std::string_view name, TStyleType type)
{
    TParStyle& s = richedit::TStyleCollection::Add(name);
    SetStyleType(s, type);
    return s;
}

// The StyleTag line is written along with the other values. When no style has the type, the text
// is the header line alone, which StyleFileProblem still accepts.
std::string TKaStyleCollection::IniText(TStyleType type) const
{
    std::string out = "[WPTOOLS-STYLES]\r\n";
    for (size_t i = 0; i < Count(); ++i) {
        const TParStyle& s = At(i);
        if (GetStyleType(s) != type) continue;
        out += "[" + s.Name() + "]\r\n";
        for (const auto& [k, v] : s.Values()) out += k + "=" + v + "\r\n";
    }
    return out;
}

void TKaStyleCollection::SaveToINIStream(TStream* stream, TStyleType type) const
{
    if (!stream) return;
    std::string t = IniText(type);
    stream->WriteBuffer(t.data(), static_cast<int>(t.size()));
}

void TKaStyleCollection::SaveTyped(const AnsiString& fileName, TStyleType type) const
{
    std::string t = IniText(type);
    // Zero means success; any other code supplies the system's error text for the exception.
    int rc = platform::WriteFileAtomic(platform::NativePath(fileName.str()), t.data(), t.size());
    if (rc != 0)
        throw EFCreateError("Nelze vytvořit soubor " + fileName + ". " + AnsiString(platform::SystemErrorText(rc)));
}

bool TKaStyleCollection::AppendStyleFile(richedit::TStyleCollection& collection, const std::string& nativePath)
{
    std::vector<unsigned char> data;
    if (platform::ReadWholeFile(nativePath, data, kMaxStyleFileSize) != 0) return false;
    return collection.AppendFromIni(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// Reports the first problem found. The test for an empty file must precede text.back(), which
// needs at least one character.
std::string TKaStyleCollection::StyleFileProblem(const std::string& nativePath)
{
    std::vector<unsigned char> bytes;
    if (platform::ReadWholeFile(nativePath, bytes, kMaxStyleFileSize) != 0)
        return "Soubor nelze přečíst.";
    if (bytes.empty())
        return "Soubor je prázdný.";
    std::string text(bytes.begin(), bytes.end());
    std::size_t start = text.find_first_not_of(" \t\r\n");
    // The header is 16 characters long and may follow blanks or empty lines. A shorter text
    // compares as different.
    if (start == std::string::npos || text.compare(start, 16, "[WPTOOLS-STYLES]") != 0)
        return "Soubor neobsahuje styly odstavců.";
    if (text.back() != '\n')
        return "Soubor je zkrácený.";
    return std::string();
}

bool TKaStyleCollection::SaveStyleFile(const richedit::TStyleCollection& collection, const std::string& nativePath)
{
    std::string t = collection.SaveToIni();
    return platform::WriteFileAtomic(nativePath, t.data(), t.size()) == 0;
}

// Goes through the whole collection, not just the styles a load appended, and leaves types already
// set alone.
void TKaStyleCollection::TypeUntyped(TStyleType type)
{
    for (size_t i = 0; i < Count(); ++i)
        if (GetStyleType(At(i)) == stNone) SetStyleType(At(i), type);
}

void TKaStyleCollection::LoadSystemStyles(const AnsiString& fileName)
{
    if (!AppendStyleFile(*this, platform::NativePath(fileName.str()))) return;
    TypeUntyped(stSystem);
}

void TKaStyleCollection::LoadUserStyles(const AnsiString& fileName)
{
    std::string path = platform::NativePath(fileName.str());
    // A missing user file just means there is nothing to add.
    if (!platform::PathExists(path)) return;
    if (!AppendStyleFile(*this, path)) return;
    TypeUntyped(stUser);
}

void TKaStyleCollection::LoadModifiedStyles(const AnsiString& fileName)
{
    std::string path = platform::NativePath(fileName.str());
    if (!platform::PathExists(path)) return;
    if (!AppendStyleFile(*this, path)) return;
    // Reads the file again for its section names, because these styles become stModified whatever
    // type they had before. TypeUntyped would pass over those with a type.
    TMemIniFile ini(fileName);
    TStringList sections;
    ini.ReadSections(&sections);
    // Section 0 is the [WPTOOLS-STYLES] header, so the style names start at 1.
    for (int i = 1; i < sections.Count(); ++i) {
        TParStyle* s = Find(sections.Get(i).str());
        if (s) SetStyleType(*s, stModified);
    }
}
