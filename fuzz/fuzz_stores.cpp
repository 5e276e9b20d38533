// Fuzz target of the two user stores' readers: the text store's directory
// ("Zasobnik.dat", first byte of the input even) and the equipment store's
// file ("Evyb_usr.dat", odd). Any input must be refused with the system's
// error or read; a text store directory that was read writes and reads back
// to the same entries, and an equipment file that was read writes back to
// a file that reads again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "frames/buildings/EditorVybaveniFile.h"
#include "platform/vcl/Streams.h"
#include "shell/ZasobnikDirectory.h"
#include "FuzzCheck.h"

namespace {

bool SameEntries(const std::vector<ZasobnikDirectoryEntry>& a, const std::vector<ZasobnikDirectoryEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Name != b[i].Name || a[i].Shortcut != b[i].Shortcut || a[i].Kind != b[i].Kind ||
            a[i].Position != b[i].Position || a[i].Size != b[i].Size || a[i].TimeStamp != b[i].TimeStamp ||
            a[i].Default != b[i].Default)
            return false;
    return true;
}

void FuzzTextStore(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream in;
    in.Write(data, static_cast<int>(size));
    std::vector<ZasobnikDirectoryEntry> entries;
    std::uint32_t offset = 0;
    try {
        ReadZasobnikDirectory(in, size, offset, entries, 1);
    } catch (const std::exception&) {
        return;
    }
    FuzzInvariant(offset >= kZasobnikBodiesStart && offset + 4 <= size, "directory offset inside the file");
    for (const auto& e : entries)
        FuzzInvariant(static_cast<std::uint64_t>(e.Position) + e.Size <= size, "body inside the file");
    // The whole file kept as it is (bodies may lie anywhere in it), a
    // version-4 directory behind it.
    std::string out(reinterpret_cast<const char*>(data), size);
    out[0] = 4;
    const auto newOffset = static_cast<std::uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[1 + i] = static_cast<char>(newOffset >> (8 * i) & 0xFF);
    WriteZasobnikDirectory(entries, out);
    TMemoryStream again;
    again.Write(out.data(), static_cast<int>(out.size()));
    std::vector<ZasobnikDirectoryEntry> back;
    std::uint32_t offset2 = 0;
    try {
        ReadZasobnikDirectory(again, out.size(), offset2, back, 1);
    } catch (const std::exception&) {
        FuzzInvariant(false, "a written directory reads back");
        return;
    }
    FuzzInvariant(offset2 == newOffset && SameEntries(entries, back), "directory round trip");
}

std::string WriteTexts(TEquipmentTexts (&groups)[kEquipmentGroups])
{
    std::vector<TKaDataClassObject*> lists[kEquipmentGroups];
    for (int g = 0; g < kEquipmentGroups; ++g)
        for (auto& t : groups[g])
            lists[g].push_back(t.get());
    TMemoryStream out;
    WriteEquipmentFile(out, lists);
    return std::string(out.Bytes().begin(), out.Bytes().end());
}

void FuzzEquipment(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream in;
    in.Write(data, static_cast<int>(size));
    in.SetPosition(0);
    TEquipmentTexts groups[kEquipmentGroups];
    try {
        ReadEquipmentFile(in, groups, false);
    } catch (const std::exception&) {
        return;
    }
    const std::string first = WriteTexts(groups);
    TMemoryStream again;
    again.Write(first.data(), static_cast<int>(first.size()));
    again.SetPosition(0);
    TEquipmentTexts back[kEquipmentGroups];
    try {
        ReadEquipmentFile(again, back, false);
    } catch (const std::exception&) {
        FuzzInvariant(false, "a written equipment file reads back");
        return;
    }
    FuzzInvariant(WriteTexts(back) == first, "equipment file round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    if (data[0] & 1)
        FuzzEquipment(data + 1, size - 1);
    else
        FuzzTextStore(data + 1, size - 1);
    return 0;
}
