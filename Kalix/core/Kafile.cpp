/*
 * Holds a file's name and bytes in memory and moves them between the disk, another object and a
 * document's stream. The bytes sit in one memory stream that is created with the object, refilled
 * in place and deleted with it. Loading, assigning and reading clear the object first, so a
 * failure does not bring the old contents back. The name decides what a document keeps: contents
 * without a name are not written to the stream.
 */
#include "Kalix/core/Kafile.h"

#include <cerrno>
#include <limits>
#include <vector>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/crypto/Sha1.h"
#include "platform/win/FileSystem.h"

namespace {

// The largest file that fits the stream form's signed 32-bit size.
const size_t kMaxContents = static_cast<size_t>(std::numeric_limits<std::int32_t>::max());

std::int32_t ReadInt32(TStream* stream)
{
    std::int32_t v;
    Read(stream, v);
    return v;
}

// Called before memory is set aside for a length taken from the stream, so a damaged length fails
// here: with 10 bytes left, 11 throws.
void RequireBytes(TStream* stream, std::int64_t count)
{
    if (count > stream->Size() - stream->Position()) throw EReadError("Chyba při čtení z proudu");
}

}  // namespace

TKaFile::TKaFile() : m_contents(new TMemoryStream)
{
}

TKaFile::TKaFile(const TKaString& path) : m_contents(new TMemoryStream)
{
    LoadFile(path);
}

TKaFile::TKaFile(const TKaFile& other) : m_contents(new TMemoryStream), m_name(other.m_name)
{
    // The bytes are copied, since each object deletes its own stream. Going through Memory leaves
    // the other's position alone.
    const Int64 size = other.m_contents->Size();
    if (size > 0) m_contents->WriteBuffer(other.m_contents->Memory(), static_cast<int>(size));
    m_contents->SetPosition(0);
}

TKaFile& TKaFile::operator=(const TKaFile& other)
{
    // Without this test the Clear below would wipe the source as well.
    if (this == &other) return *this;
    Clear();
    m_name = other.m_name;
    const Int64 size = other.m_contents->Size();
    if (size > 0) m_contents->WriteBuffer(other.m_contents->Memory(), static_cast<int>(size));
    m_contents->SetPosition(0);
    return *this;
}

TKaFile::~TKaFile()
{
    delete m_contents;
}

void TKaFile::Clear()
{
    m_name = AnsiString();
    m_contents->Clear();
}

void TKaFile::ClearContents()
{
    m_contents->Clear();
}

void TKaFile::LoadFile(const TKaString& path)
{
    Clear();
    const std::string native = platform::NativePath(path.c_str());
    const platform::FileInfo info = platform::Examine(native);
    if (!info.exists || info.isFolder) return;
    std::vector<unsigned char> bytes;
    const int err = platform::ReadWholeFile(native, bytes, kMaxContents);
    if (err == ENOENT) return;  // gone meanwhile: as missing
    if (err != 0) KA_THROW(TKaString(platform::SystemErrorText(err).c_str()));
    // Set only after the read has succeeded, so a failed load leaves no name. An existing file of
    // zero bytes gets its name, which tells it from a missing one.
    m_name = AnsiString(::GetName(path).c_str());
    if (!bytes.empty()) m_contents->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    m_contents->SetPosition(0);
}

void TKaFile::SaveFile(const TKaString& path) const
{
    const Int64 size = m_contents->Size();
    // Returning here also leaves a file already at the path as it is, not cut to zero length.
    if (size <= 0) return;
    WriteOutputFile(path, m_contents->Memory(), static_cast<size_t>(size));
}

TMemoryStream* TKaFile::GetFile() const
{
    // Rewinds the one shared stream, so a position held by an earlier caller is lost.
    m_contents->SetPosition(0);
    return m_contents;
}

void TKaFile::ChangeName(const AnsiString& name)
{
    m_name = name;
}

std::uint32_t TKaFile::GetSize() const
{
    return static_cast<std::uint32_t>(m_contents->Size());
}

TKaString TKaFile::GetSHA1Hash() const
{
    const Int64 size = m_contents->Size();
    // Covers the bytes alone, so ChangeName does not alter the digest.
    const std::string hex = Sha1::HexOf(m_contents->Memory(), static_cast<size_t>(size > 0 ? size : 0));
    return TKaString(hex.c_str());
}

void TKaFile::Write(TStream* stream) const
{
    const std::int32_t nameLength = m_name.Length();
    ::Write(stream, nameLength);
    // Read stops at a zero length too, so nothing may follow it. A name of 2 characters with 3
    // bytes of contents takes 4 + 2 + 4 + 3 = 13 bytes.
    if (nameLength <= 0) return;
    ::WriteBuffer(stream, m_name.c_str(), static_cast<std::uint32_t>(nameLength));
    const Int64 size = m_contents->Size();
    if (size > std::numeric_limits<std::int32_t>::max()) throw EWriteError("Soubor je příliš velký");
    ::Write(stream, static_cast<std::int32_t>(size));
    if (size > 0) ::WriteBuffer(stream, m_contents->Memory(), static_cast<std::uint32_t>(size));
}

void TKaFile::Read(TStream* stream)
{
    Clear();
    const std::int32_t nameLength = ReadInt32(stream);
    if (nameLength <= 0) return;
    RequireBytes(stream, nameLength);
    std::string name(static_cast<size_t>(nameLength), '\0');
    ::ReadBuffer(stream, name.data(), static_cast<std::uint32_t>(nameLength));
    m_name = AnsiString(std::move(name));
    const std::int32_t size = ReadInt32(stream);
    if (size <= 0) return;
    RequireBytes(stream, size);
    // Sized first because the read below writes straight into the stream's memory.
    m_contents->SetSize(size);
    m_contents->SetPosition(0);
    ::ReadBuffer(stream, m_contents->Memory(), static_cast<std::uint32_t>(size));
    m_contents->SetPosition(0);
}
