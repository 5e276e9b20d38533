/*
 * Loads catalogue files into memory and decodes them through a cursor that checks the remaining
 * length before it touches a byte. Each read goes through Need and advances only after the check,
 * so a failed read leaves the position alone. Damage and I/O errors both surface as
 * ECatalogueDamaged with a short reason, which CatalogueLoadError wraps into the full message.
 * CatalogueFiles fixes the order of the files, on which database indices depend.
 */
#include "tools/CatalogueFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Kalix/core/Kastream.h"
#include "platform/win/FileSystem.h"

namespace {

const char* const kTooShort = "soubor je kratší, než udává jeho obsah";

}  // namespace

void TCatalogueCursor::Need(std::uint64_t n) const
{
    // FPos never exceeds FSize, so the subtraction cannot wrap, while FPos + n could for a huge n.
    // With size 10 and position 8, n = 2 passes and 3 throws.
    if (n > FSize - FPos)
        throw ECatalogueDamaged(kTooShort);
}

void TCatalogueCursor::Seek(std::uint64_t offset)
{
    // The end itself is allowed; only a read from there throws.
    if (offset > FSize)
        throw ECatalogueDamaged("odkaz ukazuje za konec souboru");
    FPos = static_cast<std::size_t>(offset);
}

std::uint8_t TCatalogueCursor::U8()
{
    Need(1);
    return FData[FPos++];
}

std::uint16_t TCatalogueCursor::U16()
{
    Need(2);
    // Low byte first, whatever the host's order: 34 12 gives 0x1234.
    const std::uint16_t v = static_cast<std::uint16_t>(FData[FPos] | (FData[FPos + 1] << 8));
    FPos += 2;
    return v;
}

std::uint32_t TCatalogueCursor::U32()
{
    Need(4);
    const std::uint32_t v = static_cast<std::uint32_t>(FData[FPos]) | (static_cast<std::uint32_t>(FData[FPos + 1]) << 8) |
                            (static_cast<std::uint32_t>(FData[FPos + 2]) << 16) |
                            (static_cast<std::uint32_t>(FData[FPos + 3]) << 24);
    FPos += 4;
    return v;
}

// Points into the caller's buffer without a copy, so it is valid only as long as that buffer.
const std::uint8_t* TCatalogueCursor::Bytes(std::uint64_t n)
{
    Need(n);
    const std::uint8_t* p = FData + FPos;
    FPos += static_cast<std::size_t>(n);
    return p;
}

std::string TCatalogueCursor::Counted()
{
    const std::uint32_t n = U32();
    const std::uint8_t* p = Bytes(n);
    // The program's texts end at a NUL.
    const void* nul = std::memchr(p, 0, n);
    // Only the text is cut; the position has already passed all n bytes.
    const std::size_t len = nul ? static_cast<const std::uint8_t*>(nul) - p : n;
    return std::string(reinterpret_cast<const char*>(p), len);
}

std::vector<std::uint8_t> ReadCatalogueFile(const std::string& nativePath)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(nativePath.c_str(), "rb"), &std::fclose);
    if (!f)
        throw ECatalogueDamaged(platform::SystemErrorText(errno));
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        bytes.insert(bytes.end(), buffer, buffer + n);
        // A short read means end or error, and ferror tells them apart. A file of exactly 65536
        // bytes ends with an empty second read.
        if (n < sizeof buffer) {
            if (std::ferror(f.get()))
                throw ECatalogueDamaged(platform::SystemErrorText(EIO));
            break;
        }
    }
    return bytes;
}

std::vector<std::uint8_t> ReadCatalogueRange(const std::string& nativePath, std::uint64_t offset,
                                             std::uint64_t length)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(nativePath.c_str(), "rb"), &std::fclose);
    if (!f)
        throw ECatalogueDamaged(platform::SystemErrorText(errno));
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        throw ECatalogueDamaged(platform::SystemErrorText(errno));
    const long size = std::ftell(f.get());
    if (size < 0 || offset >= static_cast<std::uint64_t>(size))
        return {};
    // Size 100, offset 90 and length 50 give 10 bytes.
    const std::uint64_t n = std::min<std::uint64_t>(length, static_cast<std::uint64_t>(size) - offset);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    if (std::fseek(f.get(), static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw ECatalogueDamaged(platform::SystemErrorText(EIO));
    return bytes;
}

TKaString CatalogueLoadError(const TKaString& path, const std::string& reason)
{
    // The full stop is added here, so reasons come without one.
    const std::string text =
        std::string("Soubor katalogu THU \"") + path.c_str() + "\" nelze načíst: " + reason + ".";
    return TKaString(text.c_str());
}

std::vector<TKaString> CatalogueFiles(const TKaString& folder, const char* mask)
{
    std::vector<TKaString> files;
    try {
        DirIterator walk(folder, mask, false, TKaPathMethod([&files](const TKaString& p) { files.push_back(p); }),
                         TKaPathMethod(), 0x3F);
        walk.Run();
    } catch (const std::exception&) {
        // No file matches: no databases.
    }
    // Compares bare file names; the paths themselves stay unchanged.
    auto upper = [](const TKaString& p) {
        std::string s(p.c_str());
        const std::size_t slash = s.find_last_of("/\\");
        if (slash != std::string::npos)
            s = s.substr(slash + 1);
        for (char& c : s)
            c = static_cast<char>(platform::FoldCp1250(static_cast<unsigned char>(c)));
        return s;
    };
    std::stable_sort(files.begin(), files.end(),
                     [&upper](const TKaString& a, const TKaString& b) { return upper(a) < upper(b); });
    // Cut after sorting, so the names decide which files stay. Indices then run from 0 to 254,
    // leaving 255 free for callers that use it to mean the last database.
    if (files.size() > 255)
        files.resize(255);
    return files;
}

