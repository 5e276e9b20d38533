// The directory of "Zasobnik.dat": reading (all versions) and writing.
#include "shell/ZasobnikDirectory.h"

#include "Kalix/core/Kaexception.h"
#include "platform/vcl/Streams.h"

namespace {

const char kBadFile[] = "Soubor se zásobníkem textů obsahuje chybná data nebo se jedná o novou verzi";
const char kBadLength[] = "Špatná délka načítaných dat";
const char kNewerFile[] = "Načítaný soubor je uložen novější verzí programu";

// Reads little-endian numbers and texts from a byte run, never past its end.
class TDirectoryReader {
public:
    TDirectoryReader(const std::string& bytes) : FBytes(bytes) {}
    std::size_t Left() const { return FBytes.size() - FPos; }
    const unsigned char* Take(std::size_t n)
    {
        if (n > Left())
            throw EKaException(kBadLength);
        const auto* p = reinterpret_cast<const unsigned char*>(FBytes.data()) + FPos;
        FPos += n;
        return p;
    }
    std::uint8_t U8() { return *Take(1); }
    std::uint16_t U16()
    {
        const unsigned char* p = Take(2);
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    std::uint32_t U32()
    {
        const unsigned char* p = Take(4);
        return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    std::string Text()
    {
        const std::uint8_t n = U8();
        const unsigned char* p = Take(n);
        return std::string(reinterpret_cast<const char*>(p), n);
    }

private:
    const std::string& FBytes;
    std::size_t FPos = 0;
};

void PutU16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, const std::string& text)
{
    const std::size_t n = text.size() > 255 ? 255 : text.size();
    out += static_cast<char>(n);
    out.append(text, 0, n);
}

}  // namespace

std::uint16_t ConvertOldContext(std::uint16_t kind)
{
    switch (kind) {
    case 3: return 5;
    case 17: return 3;
    case 18: return 24;
    case 106:
    case 107: return 151;
    default: break;
    }
    if (kind >= 4 && kind <= 16)
        return static_cast<std::uint16_t>(kind + 4);
    if ((kind >= 100 && kind <= 105) || (kind >= 108 && kind <= 110))
        return 150;
    return kind;
}

bool ConvertV1Kind(std::uint16_t stored, std::uint16_t& kind)
{
    static const struct {
        std::uint16_t stored, kind;
    } table[] = {{0x8263, 1},  {0x8265, 2},  {0x822B, 9},  {0x822C, 12}, {0x822D, 13}, {0x8038, 18},
                 {0x82B8, 14}, {0x82A4, 15}, {0x8298, 16}, {0x828E, 17}, {0x8636, 20}, {0x803B, 19},
                 {0x803A, 19}, {0x8039, 20}, {0x803D, 3},  {0x8029, 24}, {0x803C, 19}, {0x803E, 3}};
    for (const auto& row : table)
        if (row.stored == stored) {
            kind = row.kind;
            return true;
        }
    return false;
}

void ReadZasobnikDirectory(TStream& file, std::uint64_t fileSize, std::uint32_t& directoryOffset,
                           std::vector<ZasobnikDirectoryEntry>& entries, std::uint32_t now)
{
    directoryOffset = kZasobnikBodiesStart;
    unsigned char head[5];
    if (fileSize < 1)
        throw EKaException(kBadLength);
    file.SetPosition(0);
    file.ReadBuffer(head, 1);
    const std::uint8_t version = head[0];
    std::uint32_t offset = 0;
    if (fileSize >= 5) {
        file.ReadBuffer(head + 1, 4);
        offset = head[1] | head[2] << 8 | head[3] << 16 | static_cast<std::uint32_t>(head[4]) << 24;
    }
    // The directory's count must lie inside the file; 0 is the mark of a
    // save that never finished.
    const bool directoryInside =
        fileSize >= 5 && offset >= kZasobnikBodiesStart && static_cast<std::uint64_t>(offset) + 4 <= fileSize;
    if (version > kZasobnikVersion) {
        // Only a header a newer program could have written is taken for
        // one: a version a little above ours and a directory inside the
        // file. Any other first byte is damage, and the backup is read.
        if (version <= kZasobnikNewestPlausibleVersion && directoryInside)
            throw EZasobnikNewerVersion(kNewerFile);
        throw EKaException(kBadFile);
    }
    if (version < 1)
        throw EKaException(kBadFile);
    if (!directoryInside)
        throw EKaException(kBadLength);
    const std::uint64_t rest = fileSize - offset;
    if (rest > 0x7FFFFFFFu)
        throw EKaException(kBadLength);
    std::string bytes(static_cast<std::size_t>(rest), '\0');
    file.SetPosition(offset);
    file.ReadBuffer(bytes.data(), static_cast<int>(rest));
    TDirectoryReader r(bytes);
    const std::uint32_t count = r.U32();
    // The smallest entry of the version: a count the rest of the file
    // cannot hold is refused before anything is reserved for it.
    const std::size_t smallest = version <= 2 ? 11 : 17;
    if (count > r.Left() / smallest)
        throw EKaException(kBadLength);
    std::vector<ZasobnikDirectoryEntry> read;
    read.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        ZasobnikDirectoryEntry e;
        e.Name = r.Text();
        bool keep = true;
        if (version <= 2) {
            const std::uint16_t kind = r.U16();
            e.Position = r.U32();
            e.Size = r.U32();
            e.TimeStamp = version == 1 ? 0xFFFFFFFFu : now;
            if (version == 1 && kind >= 0x8000)
                keep = ConvertV1Kind(kind, e.Kind);
            else
                e.Kind = ConvertOldContext(kind);
        } else {
            e.Shortcut = r.Text();
            const std::uint16_t kind = r.U16();
            e.Position = r.U32();
            e.Size = r.U32();
            e.TimeStamp = r.U32();
            const bool isDefault = r.U8() != 0;
            e.Kind = version == 3 ? ConvertOldContext(kind) : kind;
            e.Default = version == 4 && isDefault;
        }
        // A body outside the file is damage, not an entry to drop: the
        // file is set aside whole rather than saved again without it.
        if (static_cast<std::uint64_t>(e.Position) + e.Size > fileSize)
            throw EKaException(kBadLength);
        if (keep)
            read.push_back(std::move(e));
    }
    directoryOffset = offset;
    entries = std::move(read);
}

void WriteZasobnikDirectory(const std::vector<ZasobnikDirectoryEntry>& entries, std::string& out)
{
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const auto& e : entries) {
        PutText(out, e.Name);
        PutText(out, e.Shortcut);
        PutU16(out, e.Kind);
        PutU32(out, e.Position);
        PutU32(out, e.Size);
        PutU32(out, e.TimeStamp);
        out += static_cast<char>(e.Default ? 1 : 0);
    }
}
