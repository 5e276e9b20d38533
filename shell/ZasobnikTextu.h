// The text store: named pieces of formatted text that the valuer keeps for
// re-use. An entry belongs to one kind of text (the context number of a rich
// text, 0 for texts offered everywhere), may carry a shortcut that the text
// editor frame expands when it is followed by ShortcutKey, and one entry per
// kind may be that kind's default text.
//
// This unit holds the entries and the look-ups the editors need; reading and
// writing "Zasobnik.dat" belongs to the store's own windows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/Streams.h"

constexpr char ShortcutKey = '+';

struct ZasobnikItem {
    TKaString Name;                        // at most 255 bytes
    TKaString Shortcut;                    // empty: no shortcut; at most 255 bytes
    std::unique_ptr<TMemoryStream> Body;   // the RTF; none: not read yet
    std::uint16_t Kind = 0xFFFF;           // 0 = global, else a context code
    std::uint32_t TimeStamp = 0xFFFFFFFFu;
    std::uint32_t Position = 0xFFFFFFFFu;  // offset of the body in the file
    std::uint32_t Size = 0xFFFFFFFFu;      // length of the body
    bool Dirty = false;
    bool Default = false;
};

class TZasobnikTextu {
public:
    // Sets the global pointer.
    TZasobnikTextu();
    // Clears the global pointer when it points here; frees every entry.
    ~TZasobnikTextu();
    TZasobnikTextu(const TZasobnikTextu&) = delete;
    TZasobnikTextu& operator=(const TZasobnikTextu&) = delete;

    int Count() const { return static_cast<int>(m_items.size()); }
    // The entry at a valid index.
    ZasobnikItem& ItemAt(int index) { return *m_items.at(static_cast<size_t>(index)); }
    // Appends the entry; the store takes it over.
    void AddItem(std::unique_ptr<ZasobnikItem> item);
    // Removes the entry at a valid index; later entries move one down.
    void DeleteItem(int index);
    int CountOfKind(std::uint16_t kind) const;
    // The body of the kind's default entry; none without one or when its
    // body cannot be had.
    TMemoryStream* GetDefaultText(std::uint16_t kind);
    // The body of the first entry of the kind or of kind 0 whose shortcut is
    // the text byte for byte; none for an empty text or no match.
    TMemoryStream* FindByShortcut(std::uint16_t kind, const TKaString& text);
    // Reads an entry's body when it is not in memory. The store without a
    // file has nothing to read: the hook answers false then.
    bool LoadBody(int index);

    // Installed by the store's file handling: reads an entry's body from
    // the store's file. Empty: bodies not in memory cannot be had.
    bool (*ReadBody)(TZasobnikTextu& store, ZasobnikItem& item) = nullptr;

private:
    std::vector<std::unique_ptr<ZasobnikItem>> m_items;
};

// The one store of the run; none before it is built and after it is gone.
extern TZasobnikTextu* ZasobnikTextu;
