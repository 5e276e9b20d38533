// An embedded file: a file's name and bytes carried inside a document.
#pragma once

#include <cstdint>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/Classes.h"

class TKaFile {
public:
    // Empty name, empty contents.
    TKaFile();
    // The file at path when it exists (name without folders and bytes), else
    // empty.
    explicit TKaFile(const TKaString& path);
    TKaFile(const TKaFile& other);
    TKaFile& operator=(const TKaFile& other);
    ~TKaFile();

    // Empty name and contents.
    void Clear();
    // Empty contents; the name stays.
    void ClearContents();

    // Clear, then, when the file at path exists, its name and bytes.  A
    // missing file leaves the embedded file empty; a file that exists but
    // cannot be read throws EKaException with the system's message.
    void LoadFile(const TKaString& path);
    // Writes the bytes to path, replacing the file there; empty contents write
    // nothing.  The file is complete or untouched: it is written beside the
    // target and renamed into place.  Failure raises EFCreateError.
    void SaveFile(const TKaString& path) const;

    // The contents, positioned at 0 and still owned by the embedded file.
    TMemoryStream* GetFile() const;
    // The file's name without folders; empty for an empty embedded file.
    const AnsiString& GetFileName() const { return m_name; }
    void ChangeName(const AnsiString& name);
    // Bytes of the contents.
    std::uint32_t GetSize() const;

    // SHA-1 digest of all the bytes: 40 upper-case hexadecimal digits.
    TKaString GetSHA1Hash() const;

    // Stream form: name length (signed 32-bit), the name; when the length is
    // above 0 the contents size (signed 32-bit) and the bytes.  A file without
    // a name is written as a zero length alone.
    void Write(TStream* stream) const;
    // Clear, then the stream form.  Lengths beyond the stream's end raise the
    // stream's read error; the file may then be partly filled.
    void Read(TStream* stream);

private:
    TMemoryStream* m_contents;
    AnsiString m_name;
};
