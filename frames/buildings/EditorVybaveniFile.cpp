// Reading and writing the equipment store's files.
#include "frames/buildings/EditorVybaveniFile.h"

#include <cstring>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "frames/buildings/EditorVybaveni.h"
#include "platform/vcl/Streams.h"

namespace {

// Turns the six groups of texts into the store's binary file and back. Reading checks the version,
// header, counts and record class in turn and hands the groups over only once all six blocks are
// complete; any failure raises an exception. Writing uses the same layout but leaves out the texts
// with Typ 0. Both directions, and the store itself, rely on the fields that DC_EDITOR_ITEM
// describes.
constexpr unsigned char kVersion = 4;
// The reader compares this text byte for byte, so changing a single character would make existing
// files unreadable.
const char kHeader[] = "Editor vybaveni pro Vestora";
const char kBadData[] = "Soubor editoru vybavení obsahuje chybná data";

// The entry with a null name ends the table. The 26 of Stav is repeated in the loops that fill it
// and in the bound on typeIndex in FillComboBox, so these numbers must agree.
DataItem editorItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Counter", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Datum", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Konstrukce", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Stav", DT_ARRAY, DT_BYTE, 26, 0, 1, nullptr},
    {"Private", DT_BOOL, 0, 0, 0, 0, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};

// A fresh text counts as the user's own. Its level byte of 2 is shown by FillComboBox as picture
// 1.
void EditorItemDefaults(TKaDataClassObject* o)
{
    o->SetByte("Counter", 0);
    o->SetByte("Typ", 1);
    o->SetByte("Konstrukce", 0);
    for (unsigned short i = 0; i < 26; ++i)
        o->SetByte("Stav.%", 2, i);
}

}  // namespace

// ReadEquipmentFile recognises its records by the address of this object, so there must be just
// one of it.
TKaDataClass DC_EDITOR_ITEM("DC_EDITOR_ITEM", 0, editorItems, 0, EditorItemDefaults, nullptr, true);

const unsigned kEquipmentGroupCodes[kEquipmentGroups] = {0, 1, 2, 3, 4, 9};

void ReadEquipmentFile(TStream& stream, TEquipmentTexts (&groups)[kEquipmentGroups], bool standard)
{
    unsigned char version = 0;
    stream.ReadBuffer(&version, 1);
    // A higher version and a lower one are refused with different messages: 5 may be a newer file,
    // 3 is the old format.
    if (version > kVersion)
        throw EKaException("Soubor editoru vybavení obsahuje chybná data nebo se jedná o novější verzi");
    if (version < kVersion)
        throw EKaException("Načítání starého formátu souboru editoru vybavení není podporováno");
    unsigned char n[4];
    stream.ReadBuffer(n, 4);
    // The bytes are joined low byte first, whatever the machine's own order. The top byte is cast
    // before its shift because a value from 128 up would not fit a signed int.
    const std::uint32_t length = n[0] | n[1] << 8 | n[2] << 16 | static_cast<std::uint32_t>(n[3]) << 24;
    // Checked before the header is read, so the length cannot exceed the 200-byte buffer.
    if (length > 199)
        throw EKaException("Špatná délka načítaných dat");
    char header[200] = {};
    stream.ReadBuffer(header, static_cast<int>(length));
    if (length != std::strlen(kHeader) || std::memcmp(header, kHeader, length) != 0)
        throw EKaException(kBadData);
    // The texts gather here first, so an exception halfway frees them and leaves the caller's
    // groups as they were.
    TEquipmentTexts read[kEquipmentGroups];
    const Int64 size = stream.Size();
    for (auto& group : read) {
        unsigned char c[2];
        stream.ReadBuffer(c, 2);
        // The bytes 44 and 1 give 44 + 256 = 300 texts.
        const unsigned count = c[0] | c[1] << 8;
        // A record takes more than 8 bytes: a count the rest cannot hold is
        // refused before anything is read for it.
        if (static_cast<Int64>(count) * 8 > size - stream.Position())
            throw EKaException("Špatná délka načítaných dat");
        for (unsigned i = 0; i < count; ++i) {
            auto text = std::make_unique<TKaDataClassObject>(&DC_EDITOR_ITEM);
            text->Read(&stream);
            // A record of another class is no equipment text.
            if (text->GetDataClass() != &DC_EDITOR_ITEM)
                throw EKaException(kBadData);
            // Overrides the Typ stored in the file. It also keeps these texts out of the user's
            // file, because WriteEquipmentFile skips Typ 0.
            if (standard)
                text->SetByte("Typ", 0);
            group.push_back(std::move(text));
        }
    }
    // Replaces whatever the caller's groups held; nothing is appended to them.
    for (int g = 0; g < kEquipmentGroups; ++g)
        groups[g] = std::move(read[g]);
}

void WriteEquipmentFile(TStream& stream, const std::vector<TKaDataClassObject*> (&groups)[kEquipmentGroups])
{
    stream.WriteBuffer(&kVersion, 1);
    const auto length = static_cast<std::uint32_t>(std::strlen(kHeader));
    // One byte is enough for the length, as the header has 27 characters. A header of 256 or more
    // would need the other bytes, and the reader refuses more than 199.
    const unsigned char n[4] = {static_cast<unsigned char>(length), 0, 0, 0};
    stream.WriteBuffer(n, 4);
    stream.WriteBuffer(kHeader, static_cast<int>(length));
    for (const auto& group : groups) {
        // The texts are filtered before anything of the block is written, because the count stands
        // ahead of the records.
        std::vector<TKaDataClassObject*> kept;
        for (TKaDataClassObject* text : group)
            if (text && text->GetByte("Typ") != 0)
                kept.push_back(text);
        // The count has two bytes, so a block holds at most 65535 texts; those beyond that are not
        // written.
        const std::size_t count = kept.size() > 0xFFFF ? 0xFFFF : kept.size();
        const unsigned char c[2] = {static_cast<unsigned char>(count & 0xFF), static_cast<unsigned char>(count >> 8)};
        stream.WriteBuffer(c, 2);
        for (std::size_t i = 0; i < count; ++i)
            kept[i]->Write(&stream);
    }
}
