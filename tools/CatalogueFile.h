// Reading the building-cost catalogues' data files: the whole file (or a
// stretch of it) in memory and a cursor that checks every count, offset and
// length against what the file holds. A read past the end throws
// ECatalogueDamaged, which the readers turn into the Czech error naming the
// file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Kalix/core/Kastring.h"

// The file's contents do not fit its layout; what() is the Czech reason.
class ECatalogueDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCatalogueCursor {
public:
    TCatalogueCursor(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
    explicit TCatalogueCursor(const std::vector<std::uint8_t>& bytes) : TCatalogueCursor(bytes.data(), bytes.size()) {}

    std::size_t Position() const { return FPos; }
    std::size_t Size() const { return FSize; }
    std::size_t Remaining() const { return FSize - FPos; }
    // Moves to an offset from the start; past the end is damage.
    void Seek(std::uint64_t offset);
    // Throws unless n more bytes are there.
    void Need(std::uint64_t n) const;

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    // n raw bytes (checked first).
    const std::uint8_t* Bytes(std::uint64_t n);
    // A 32-bit length followed by that many bytes of text.
    std::string Counted();

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

// The bytes of a file (native path); throws ECatalogueDamaged with the
// system's Czech message when it cannot be read.
std::vector<std::uint8_t> ReadCatalogueFile(const std::string& nativePath);

// At most length bytes of a file from the offset (fewer at its end); throws
// ECatalogueDamaged when it cannot be read.
std::vector<std::uint8_t> ReadCatalogueRange(const std::string& nativePath, std::uint64_t offset,
                                             std::uint64_t length);

// The Czech error for a catalogue file that cannot be used: names the file.
TKaString CatalogueLoadError(const TKaString& path, const std::string& reason);

// The data files of a catalogue folder that match the mask (without regard
// to case), ordered by their upper-cased names; at most 255.
std::vector<TKaString> CatalogueFiles(const TKaString& folder, const char* mask);

// Shows the errors of the catalogue files left out in one box ("Chyba").
void ReportCatalogueErrors(const std::vector<TKaString>& errors);
// The folder an option of the group "Adresar" names.
TKaString CatalogueOptionFolder(const char* key);
// Whether the file is in the folder (found without regard to case).
bool CataloguePresent(const TKaString& folder, const char* file);
