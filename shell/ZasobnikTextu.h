// The text store: named pieces of formatted text that the valuer keeps for
// re-use. An entry belongs to one kind of text (the context number of a rich
// text, 0 for texts offered everywhere), may carry a shortcut that the text
// editor frame expands when it is followed by ShortcutKey, and one entry per
// kind may be that kind's default text.
//
// The store lives in "Zasobnik.dat" in the data folder. Start-up reads only
// the file's directory; each body is read the first time it is needed. A
// save writes the whole new file beside the old one and renames it in, after
// copying the old one to "Zasobnik.bak"; a damaged file is set aside as
// "Zasobnik.err" and the backup is read in its place; a missing file is
// restored from its backup. A file of a newer version is left untouched and
// the store is not saved in that run.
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

    // Makes the entry the one default of its kind; a kind-0 entry gets a
    // warning and nothing changes.
    void SetDefault(int index);

    // Start-up: moves a store left in the program folder, reads the file
    // and recovers a damaged one from its backup, with the messages; a
    // store left in the program folder beside the data folder's one gives
    // the texts the store lacks and is then kept under another name.
    void Load();
    // Reads the file's directory into the store; on failure the store keeps
    // nothing of the file and error holds the message.
    bool ReadFile(const TKaString& path, TKaString& error);
    // Writes the store to its file (see above); errors are shown. Nothing
    // is written when the file was of a newer version or already holds
    // these bytes. The first write of a run that changes the file keeps the
    // file as it was in "Zasobnik.bak"; later writes leave the backup.
    void Save();
    bool NewerFile() const { return m_newerFile; }

    // Set by the editor window: every later save writes the whole file.
    bool FullRewrite = false;
    std::uint32_t DirectoryOffset() const { return m_directoryOffset; }
    // The store's file and the program folder it may be moved from; the
    // data folder and the program's folder unless set (tests set them).
    TKaString DataDir;
    TKaString ProgramDir;
    TKaString FilePath() const;

    // Reads an entry's body from the store's file. Replaced by tests only.
    bool (*ReadBody)(TZasobnikTextu& store, ZasobnikItem& item) = nullptr;

private:
    // Load's steps: the data folder's file with its recovery, then what an
    // older program left in the program folder beside it.
    void LoadOwnFile(const TKaString& programDir);
    void TakeOverProgramFolderStore(const TKaString& programDir);
    // An entry of the kind, name and shortcut of other with the same text.
    bool HoldsTheSameText(const ZasobnikItem& other);

    std::vector<std::unique_ptr<ZasobnikItem>> m_items;
    std::uint32_t m_directoryOffset = 5;
    // The last read of the file failed: its bytes are not kept by a save.
    bool m_fileDamaged = false;
    // The file is of a newer version: it is left as it is, never saved over.
    bool m_newerFile = false;
    // This run has copied the file to its backup before its first change.
    bool m_backedUp = false;
};

// Builds the store of the run and registers DC_ZT_ITEM (start-up); the
// shut-down saves it.
void RegisterZasobnikClasses();

// The kinds the editor window and its entry dialog name: key = row, value =
// the kind ("Globální popisy" 0, the bank pages 500 to 503).
struct SelItem;
extern const SelItem ZasobnikKindTable[];
// The row of a kind in ZasobnikKindTable; -1 for a kind it does not name.
int ZasobnikKindRow(std::uint16_t kind);

class TKaDataClass;
// The data class of the entry dialog: Nazev, Shortcut, Default, Typ.
extern TKaDataClass DC_ZT_ITEM;

// The one store of the run; none before it is built and after it is gone.
extern TZasobnikTextu* ZasobnikTextu;
