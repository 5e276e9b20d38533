// The layout of "Zasobnik.dat", the text store's file: a version byte, the
// u32 offset of the directory, the bodies from offset 5 and, at the
// directory offset, a u32 count and the directory entries. All numbers are
// little-endian; texts are code page 1250 without a terminating NUL.
//
// The reader takes the bytes from the directory on only: the bodies stay in
// the file until somebody needs them. Every count, length and position it
// reads is checked against the file's size, so damaged bytes raise
// EKaException and never reach the store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Kalix/core/Kaexception.h"

class TStream;

// The file was written by a newer version of the program: it is neither
// read nor touched.
class EZasobnikNewerVersion : public EKaException {
public:
    using EKaException::EKaException;
};

// The version every save writes.
constexpr std::uint8_t kZasobnikVersion = 4;
// The highest version byte a newer program's file is taken to carry; a
// higher one is damage.
constexpr std::uint8_t kZasobnikNewestPlausibleVersion = kZasobnikVersion + 16;
// Offset of the first body (and the directory offset of an empty file).
constexpr std::uint32_t kZasobnikBodiesStart = 5;

struct ZasobnikDirectoryEntry {
    std::string Name;      // at most 255 bytes
    std::string Shortcut;  // at most 255 bytes
    std::uint16_t Kind = 0;
    std::uint32_t Position = 0;
    std::uint32_t Size = 0;
    std::uint32_t TimeStamp = 0xFFFFFFFFu;
    bool Default = false;
};

// The context codes of the versions before 4 in today's numbering.
std::uint16_t ConvertOldContext(std::uint16_t kind);
// The kind of a version-1 code of 0x8000 or more; false when the table
// does not know the code.
bool ConvertV1Kind(std::uint16_t stored, std::uint16_t& kind);

// Reads the directory of a file of fileSize bytes from the stream (at its
// beginning), converting older versions; now is the time stamp given to
// the entries of version 2. Raises EZasobnikNewerVersion for a version
// above 4 whose header is otherwise plausible, EKaException with the store's Czech message for version 0 and
// with the stream layer's message for a count, length or offset the file
// cannot hold, a body outside the file among them.
void ReadZasobnikDirectory(TStream& file, std::uint64_t fileSize, std::uint32_t& directoryOffset,
                           std::vector<ZasobnikDirectoryEntry>& entries, std::uint32_t now);

// Appends the u32 count and the version-4 entries to out. Names and
// shortcuts longer than 255 bytes are cut there.
void WriteZasobnikDirectory(const std::vector<ZasobnikDirectoryEntry>& entries, std::string& out);
