// TKaStyleCollection: the class library's paragraph style collection. Each
// style carries its type among its values ("StyleTag=N": 1 system, 2 user,
// 3 a system style the user modified; no line: type 0), and each type is
// read and written as its own INI file.
#pragma once

#include <string>

#include "platform/richedit/StyleCollection.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Streams.h"

class TKaStyleCollection : public TComponent, public richedit::TStyleCollection {
public:
    enum TStyleType { stNone = 0, stSystem = 1, stUser = 2, stModified = 3 };

    explicit TKaStyleCollection(TComponent* AOwner);

    // The style of that name (added when there is none), given the type.
    richedit::TParStyle& Add(std::string_view name, TStyleType type);
    // The style of that name, added when there is none; its type stays.
    richedit::TParStyle& Add(std::string_view name) { return richedit::TStyleCollection::Add(name); }

    static TStyleType GetStyleType(const richedit::TParStyle& style);
    // Type 0 removes the "StyleTag" line.
    static void SetStyleType(richedit::TParStyle& style, TStyleType type);

    // The INI text of the styles of one type: "[WPTOOLS-STYLES]", then for
    // each such style in collection order "[name]" and its value lines, all
    // ended by CR LF.
    std::string IniText(TStyleType type) const;
    void SaveToINIStream(TStream* stream, TStyleType type) const;

    // Write the styles of one type to the file (beside it, then renamed in);
    // EFCreateError when it cannot be written, the old file then stays.
    void SaveSystemStyles(const AnsiString& fileName) const { SaveTyped(fileName, stSystem); }
    void SaveUserStyles(const AnsiString& fileName) const { SaveTyped(fileName, stUser); }
    void SaveModifiedStyles(const AnsiString& fileName) const { SaveTyped(fileName, stModified); }

    // Append the styles of the file and type them; a missing or damaged file
    // ends the load silently, keeping what was appended.
    void LoadSystemStyles(const AnsiString& fileName);
    void LoadUserStyles(const AnsiString& fileName);
    void LoadModifiedStyles(const AnsiString& fileName);

    // Style files are small: a larger file is not read.
    static constexpr size_t kMaxStyleFileSize = 4u << 20;
    // Appends the styles of an INI file, bounded in size; false when the
    // file is missing, too large or no style file.
    static bool AppendStyleFile(richedit::TStyleCollection& collection, const std::string& nativePath);
    // What is wrong with a style file, in the words the start-up message
    // uses ("Soubor je zkrácený." ...), or empty for a sound one. The file is
    // written line by line, every line ended: a last line without its end
    // is a cut file. A missing file is "Soubor nelze přečíst.".
    static std::string StyleFileProblem(const std::string& nativePath);
    // Writes the whole collection as INI text beside the file and renames it
    // in; false when it cannot be written (the old file stays).
    static bool SaveStyleFile(const richedit::TStyleCollection& collection, const std::string& nativePath);

private:
    void SaveTyped(const AnsiString& fileName, TStyleType type) const;
    void TypeUntyped(TStyleType type);
};
