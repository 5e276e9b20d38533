// The text store's entries and look-ups.
#include "shell/ZasobnikTextu.h"

#include <cstring>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/Dialogs.h"
#include "shell/StoreFiles.h"
#include "shell/Startup.h"
#include "shell/ZasobnikDirectory.h"

// Keeps a list of text entries in memory and their file on disk in step. Loading reads the file's
// directory alone; an entry's body stays in the file until LoadBody fetches it through the
// ReadBody hook, using the Position and Size the directory gave. Changed entries carry a Dirty
// flag, which decides whether Save writes at all and which bodies it appends behind the ones that
// stay in place. Two flags set while reading steer the rest: after a newer program's file nothing
// is saved, and after a damaged one the next save builds the file anew. The pointer below names
// the store built last.
TZasobnikTextu* ZasobnikTextu = nullptr;

namespace {
// Declared ahead because the constructor takes its address; the body follows in a later unnamed
// namespace, which is the same one within this source file.
bool ReadBodyOfStore(TZasobnikTextu& store, ZasobnikItem& item);
}

// A new store reads bodies from its own file unless ReadBody is set to something else, and it
// becomes the one the global pointer names, even when another store still lives.
TZasobnikTextu::TZasobnikTextu() : ReadBody(&ReadBodyOfStore) { ZasobnikTextu = this; }

TZasobnikTextu::~TZasobnikTextu()
{
    // A store built later may have taken over the global pointer; it must not be cleared by the
    // end of an earlier one.
    if (ZasobnikTextu == this)
        ZasobnikTextu = nullptr;
}

// Takes ownership; a null item is ignored. Dirty is left as the caller set it, so an entry that is
// to reach the file through an ordinary save must come in with the flag set.
void TZasobnikTextu::AddItem(std::unique_ptr<ZasobnikItem> item)
{
    if (item)
        m_items.push_back(std::move(item));
}

void TZasobnikTextu::DeleteItem(int index)
{
    if (index < 0 || index >= Count())
        return;
    // The entries behind this one move down by one index, and the removed entry's body stream dies
    // with it. No entry is marked dirty by a removal, so Save writes it out only when FullRewrite
    // is set or another entry is dirty.
    m_items.erase(m_items.begin() + index);
}

int TZasobnikTextu::CountOfKind(std::uint16_t kind) const
{
    int n = 0;
    for (const auto& item : m_items)
        n += item->Kind == kind ? 1 : 0;
    return n;
}

// Makes sure the body of an entry is in memory: true at once when it is there already, otherwise
// through the ReadBody hook. False for an index outside the list or when the body cannot be had.
bool TZasobnikTextu::LoadBody(int index)
{
    if (index < 0 || index >= Count())
        return false;
    ZasobnikItem& item = *m_items[static_cast<size_t>(index)];
    if (item.Body)
        return true;
    // The hook's answer alone is not enough: callers go on to use item.Body, so it has to be there
    // as well.
    return ReadBody && ReadBody(*this, item) && item.Body;
}

// The stream handed back still belongs to the entry; it must not be freed and ends with the entry.
// The first default of the kind decides: when its body cannot be loaded the answer is null and the
// search does not go on.
TMemoryStream* TZasobnikTextu::GetDefaultText(std::uint16_t kind)
{
    for (int i = 0; i < Count(); ++i) {
        ZasobnikItem& item = *m_items[static_cast<size_t>(i)];
        if (item.Kind == kind && item.Default)
            return LoadBody(i) ? item.Body.get() : nullptr;
    }
    return nullptr;
}

// Entries of kind 0 answer for whatever kind is asked. The first match in list order wins, so a
// kind 0 entry that stands before one of the wanted kind with the same shortcut is the one
// returned. The entry keeps ownership of the stream.
TMemoryStream* TZasobnikTextu::FindByShortcut(std::uint16_t kind, const TKaString& text)
{
    // Without this an empty text would match the first entry that has no shortcut.
    if (text.IsEmpty())
        return nullptr;
    for (int i = 0; i < Count(); ++i) {
        ZasobnikItem& item = *m_items[static_cast<size_t>(i)];
        if (item.Kind != kind && item.Kind != 0)
            continue;
        // Byte for byte, so upper and lower case differ; the lengths are compared first, which
        // also keeps memcmp within both texts.
        if (item.Shortcut.Length() != text.Length() ||
            std::memcmp(item.Shortcut.c_str(), text.c_str(), text.Length()) != 0)
            continue;
        return LoadBody(i) ? item.Body.get() : nullptr;
    }
    return nullptr;
}

using storefiles::Copy;
using storefiles::DeleteIfPresent;
using storefiles::Exists;
using storefiles::MessageOf;
using storefiles::Move;
using storefiles::MoveFromProgramFolder;
using storefiles::NoteTakenOver;
using storefiles::ReadWhole;
using storefiles::SameFile;
using storefiles::SetAsideForBackup;
using storefiles::TakenOverBefore;
using storefiles::WriteKeepingRunBackup;

// --- The file -------------------------------------------------------------

namespace {

DataItem ztItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Shortcut", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Default", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Typ", DT_BYTE, 0, 0, 0, 0, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};

void ZtItemDefaults(TKaDataClassObject* o)
{
    o->SetBool("Default", false);
    o->SetByte("Typ", 0);
}

const char kFileName[] = "Zasobnik.dat";
const char kStoreContinueText[] = "Program Vestora se nyní spustí, ale data zásobníku textů nebudou načtena.";


// Cuts the last four characters, so the path must end in a dot and three letters: "Zasobnik.dat"
// becomes "Zasobnik", to which the callers add ".bak".
TKaString WithoutExtension(const TKaString& path)
{
    return TKaString(std::string(path.c_str(), path.Length() - 4).c_str());
}

// Reads an entry's body from the file; false (and the reason in error) when
// it cannot be had. The body must lie inside the file.
bool ReadBodyFrom(const TKaString& path, ZasobnikItem& item, TKaString& error, bool warnNewVersion)
{
    try {
        TFileStream file(AnsiString(path.c_str()), fmOpenRead | fmShareDenyWrite);
        const std::uint64_t size = static_cast<std::uint64_t>(file.Size());
        std::uint8_t version = 0;
        file.ReadBuffer(&version, 1);
        // The warning does not stop the read; Position and Size are still tried against this file.
        if (version > kZasobnikVersion && warnNewVersion)
            ShowMessageBox("Soubor se zásobníkem textů obsahuje chybná data\n nebo se jedná o novou verzi", "Chyba!",
                           MB_OK | MB_ICONWARNING);
        // Summed in 64 bits, as two 32-bit values near their top would wrap and pass. The second
        // limit keeps the size within the int that ReadBuffer takes, and both are checked before
        // memory is claimed for the body.
        if (static_cast<std::uint64_t>(item.Position) + item.Size > size || item.Size > 0x7FFFFFFFu)
            throw EKaException("Špatná délka načítaných dat");
        auto body = std::make_unique<TMemoryStream>();
        std::string bytes(item.Size, '\0');
        file.SetPosition(item.Position);
        file.ReadBuffer(bytes.data(), static_cast<int>(item.Size));
        body->Write(bytes.data(), static_cast<int>(bytes.size()));
        // The write left the stream at its end; readers expect to start at the beginning.
        body->SetPosition(0);
        // Handed over last, so a read that fails part way leaves the entry's body as it was.
        item.Body = std::move(body);
        return true;
    } catch (const std::exception& e) {
        error = MessageOf(e);
        return false;
    }
}

// The entry of a directory as the store holds it, its body not read.
std::unique_ptr<ZasobnikItem> ItemOf(const ZasobnikDirectoryEntry& e)
{
    auto item = std::make_unique<ZasobnikItem>();
    item->Name = TKaString(e.Name.c_str());
    item->Shortcut = TKaString(e.Shortcut.c_str());
    item->Kind = e.Kind;
    item->TimeStamp = e.TimeStamp;
    item->Position = e.Position;
    item->Size = e.Size;
    item->Default = e.Default;
    return item;
}

// The standard ReadBody hook. A missing file gives a silent false; a file that is there but does
// not yield the body is reported to the user, without the reason that ReadBodyFrom gave.
bool ReadBodyOfStore(TZasobnikTextu& store, ZasobnikItem& item)
{
    const TKaString path = store.FilePath();
    if (!Exists(path))
        return false;
    TKaString error;
    if (ReadBodyFrom(path, item, error, true))
        return true;
    ShowMessageBox("Při načítání dat zásobníku textů došlo k neočekávané chybě.\r\n", "Chyba", MB_OK | MB_ICONERROR);
    return false;
}

// Overwrites four bytes in place, lowest first; out must already reach to at + 4. The value 0x1234
// at position 1 puts 34 12 00 00 into bytes 1 to 4.
void PutU32At(std::string& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Owns the program's store, made by RegisterZasobnikClasses; other code reaches it through the
// global pointer.
std::unique_ptr<TZasobnikTextu> g_store;

}  // namespace

const SelItem ZasobnikKindTable[] = {
    {0, "Globální popisy", nullptr, 0},
    {1, "QZ - Místopis a rizika", nullptr, 500},
    {2, "QZ - Ocenění staveb", nullptr, 501},
    {3, "QZ - Ocenění pozemku", nullptr, 502},
    {4, "QZ - Rekapitulace", nullptr, 503},
    {SEL_END, nullptr, nullptr, 0},
};

// Gives the index of the row, not its key: kind 502 is found in the fourth row, so the answer is
// 3. A kind the table does not list gives -1, which callers must test before they index with it.
int ZasobnikKindRow(std::uint16_t kind)
{
    for (int row = 0; ZasobnikKindTable[row].key != SEL_END; ++row)
        if (ZasobnikKindTable[row].value == kind)
            return row;
    return -1;
}

TKaDataClass DC_ZT_ITEM("DC_ZT_ITEM", 0, ztItems, 0, ZtItemDefaults, nullptr, true);

// The folder and the name are joined as they are, so a DataDir that is set must end with a path
// separator.
TKaString TZasobnikTextu::FilePath() const
{
    return (DataDir.IsEmpty() ? GetProgramDataDir() : DataDir) + kFileName;
}

// Keeps at most one default for a kind by clearing the others first. Both the entry that loses the
// mark and the one that gains it become dirty; the file changes with the next Save.
void TZasobnikTextu::SetDefault(int index)
{
    if (index < 0 || index >= Count())
        return;
    ZasobnikItem& item = ItemAt(index);
    if (item.Kind == 0) {
        ShowMessageBox("Globální zásobník nemůže mít výchozí text!", "Upozornění", MB_OK | MB_ICONWARNING);
        return;
    }
    for (auto& other : m_items)
        if (other->Kind == item.Kind && other->Default) {
            other->Default = false;
            other->Dirty = true;
        }
    item.Default = true;
    item.Dirty = true;
}

// Appends the file's entries to the list without clearing it, so it counts on an empty list or on
// an earlier attempt that failed and added nothing. The outcome is left in m_newerFile and
// m_fileDamaged, which Load and Save go by.
bool TZasobnikTextu::ReadFile(const TKaString& path, TKaString& error)
{
    m_directoryOffset = kZasobnikBodiesStart;
    try {
        TFileStream file(AnsiString(path.c_str()), fmOpenRead | fmShareDenyWrite);
        std::vector<ZasobnikDirectoryEntry> entries;
        std::uint32_t offset = kZasobnikBodiesStart;
        ReadZasobnikDirectory(file, static_cast<std::uint64_t>(file.Size()), offset, entries, GetTimeStamp());
        // Nothing of the file reaches the store before all of it was read.
        for (const auto& e : entries)
            m_items.push_back(ItemOf(e));
        m_directoryOffset = offset;
        m_fileDamaged = false;
        return true;
    } catch (const EZasobnikNewerVersion&) {
        m_newerFile = true;
        error = TKaString("Soubor se zásobníkem textů ") + path +
                " je uložen novější verzí programu.\r\nZásobník textů se v tomto běhu nenačte ani neuloží, soubor "
                "zůstane beze změny.";
        return false;
    } catch (const std::exception& e) {
        m_fileDamaged = true;
        error = TKaString("Soubor se zásobníkem textů se nepodařilo načíst. Nastala chyba:\r\n") + MessageOf(e) + "\r\n";
        return false;
    }
}

void TZasobnikTextu::Load()
{
    const TKaString programDir = ProgramDir.IsEmpty() ? GetExeDir() : ProgramDir;
    LoadOwnFile(programDir);
    // The program folder's store is compared with the entries just loaded. Had the own file failed
    // to load, every text there would seem to be lacking, so the step is left out.
    if (!m_newerFile && !m_fileDamaged)
        TakeOverProgramFolderStore(programDir);
}

// Same kind, name, shortcut and body bytes; the default mark and the time stamp do not count. The
// other entry's body must be loaded already, while the store's own bodies are fetched just for
// entries whose names match.
bool TZasobnikTextu::HoldsTheSameText(const ZasobnikItem& other)
{
    for (int i = 0; i < Count(); ++i) {
        const ZasobnikItem& item = *m_items[static_cast<size_t>(i)];
        if (item.Kind != other.Kind || std::strcmp(item.Name.c_str(), other.Name.c_str()) != 0 ||
            std::strcmp(item.Shortcut.c_str(), other.Shortcut.c_str()) != 0)
            continue;
        if (!LoadBody(i))
            continue;
        TMemoryStream& a = *item.Body;
        TMemoryStream& b = *other.Body;
        if (a.Size() == b.Size() && std::memcmp(a.Memory(), b.Memory(), static_cast<std::size_t>(a.Size())) == 0)
            return true;
    }
    return false;
}

void TZasobnikTextu::TakeOverProgramFolderStore(const TKaString& programDir)
{
    // A store an older program left in its own folder beside the data
    // folder's one: its texts that the store lacks are taken over, saved,
    // and the file is renamed so that it is not taken over again. It is
    // never deleted, and the user is told where it is.  One that has to stay
    // where it is (it cannot be read, or the program folder cannot be
    // written) is taken over, and told of, once.
    const TKaString p = programDir + kFileName;
    // The program folder and the data folder may be one folder under two
    // paths: the store is then the store itself.
    if (!Exists(p) || p == FilePath() || SameFile(p, FilePath()))
        return;
    const TKaString dataDir = DataDir.IsEmpty() ? GetProgramDataDir() : DataDir;
    // Noted on an earlier run as one that could not be moved away; without this test the same
    // message would return at each start.
    if (TakenOverBefore(dataDir, "Zasobnik", p))
        return;
    std::vector<ZasobnikDirectoryEntry> entries;
    try {
        TFileStream file(AnsiString(p.c_str()), fmOpenRead | fmShareDenyWrite);
        std::uint32_t offset = kZasobnikBodiesStart;
        ReadZasobnikDirectory(file, static_cast<std::uint64_t>(file.Size()), offset, entries, GetTimeStamp());
    } catch (const std::exception& e) {
        ShowMessageBox(AnsiString("V programové složce zůstal soubor se zásobníkem textů ") + p.c_str() +
                           ", který nelze načíst:\r\n" + MessageOf(e).c_str() +
                           "\r\nProgram Vestora používá zásobník textů " + FilePath().c_str() +
                           "; soubor v programové složce zůstává beze změny.",
                       "Upozornění", MB_OK | MB_ICONWARNING);
        NoteTakenOver(dataDir, "Zasobnik", p);
        return;
    }
    int added = 0;
    for (const auto& e : entries) {
        std::unique_ptr<ZasobnikItem> item = ItemOf(e);
        TKaString error;
        // The positions belong to the file in the program folder, so the body has to be read from
        // there now; the store's hook would look in the wrong file. The comparison comes second
        // because it needs that body. Entries added here take part in it too, so a text that
        // stands twice in the old file is taken once.
        if (!ReadBodyFrom(p, *item, error, false) || HoldsTheSameText(*item))
            continue;
        // The store's own default of the kind stays the default.
        item->Default = false;
        // Makes Save append the body and give it a position in the store's own file.
        item->Dirty = true;
        m_items.push_back(std::move(item));
        ++added;
    }
    bool saved = true;
    if (added > 0) {
        Save();
        // Save returns nothing and reports its errors itself; it clears the flags once the file is
        // written, so a flag still set means that it did not succeed.
        for (const auto& item : m_items)
            saved = saved && !item->Dirty;
    }
    if (!saved)
        return;  // Save told why; the file stays and is taken over next time.
    // An earlier kept file is never replaced.
    TKaString kept = programDir + "Zasobnik-prevzaty.dat";
    // Tries "-2", "-3" and so on up to "-99" while the name is taken. When all are taken, kept
    // still names an existing file, and the test before the move leaves the old store where it is.
    for (int n = 2; Exists(kept) && n < 100; ++n)
        kept = programDir + "Zasobnik-prevzaty-" + std::to_string(n).c_str() + ".dat";
    bool renamed = false;
    try {
        if (!Exists(kept)) {
            Move(p, kept);
            renamed = true;
        }
    } catch (const std::exception&) {
        // A read-only program folder: the file stays, noted as taken over,
        // so that texts deleted from the store later do not come back.
    }
    if (!renamed)
        NoteTakenOver(dataDir, "Zasobnik", p);
    ShowMessageBox(AnsiString("V programové složce zůstal soubor se zásobníkem textů ") + p.c_str() + ". " +
                       (added > 0 ? "Texty, které v zásobníku textů chyběly (" + std::to_string(added) +
                                        "), byly převzaty do zásobníku " + FilePath().c_str() + "."
                                  : std::string("Všechny jeho texty už zásobník textů ") + FilePath().c_str() +
                                        " obsahuje.") +
                       (renamed ? std::string("\r\nSoubor byl ponechán pod názvem ") + kept.c_str() + "."
                                : std::string("\r\nSoubor zůstává na svém místě.")),
                   "Upozornění", MB_OK | MB_ICONINFORMATION);
}

// Tries the store's file, then its backup, and tells the user of each result except a plain
// success or no file at all. Errors end here in a message, so the program starts even without its
// texts.
void TZasobnikTextu::LoadOwnFile(const TKaString& programDir)
{
    try {
        const TKaString d = FilePath();
        const TKaString dataDir = DataDir.IsEmpty() ? GetProgramDataDir() : DataDir;
        // Comes before the look for the file, so that a store brought over from the program folder
        // is found and read as the own one.
        MoveFromProgramFolder(programDir, dataDir, "Zasobnik");
        const TKaString bak = WithoutExtension(d) + ".bak";
        if (!Exists(d)) {
            if (!Exists(bak))
                return;
            // The file went missing (a save cut short outside the program,
            // a user's hand): its backup takes its place.
            Copy(bak, d);
            TKaString e0;
            if (ReadFile(d, e0)) {
                ShowMessageBox("Soubor se zásobníkem textů chyběl.\r\nData zásobníku textů se podařilo obnovit, ze "
                               "záložního souboru.",
                               "Upozornění", MB_OK | MB_ICONWARNING);
                return;
            }
            // The unreadable copy goes, while the backup it was made from stays; the next start
            // finds the file missing again and takes the same path.
            DeleteIfPresent(d);
            if (m_newerFile) {
                ShowMessageBox(AnsiString(e0.c_str()), "Upozornění", MB_OK | MB_ICONWARNING);
                return;
            }
            ShowMessageBox(AnsiString("Soubor se zásobníkem textů chyběl a ze záložního souboru jej nelze obnovit. "
                                      "Chyba:\r\n") +
                               e0.c_str() + "\r\n" + kStoreContinueText,
                           "Chyba", MB_OK | MB_ICONERROR);
            return;
        }
        TKaString e1;
        if (ReadFile(d, e1))
            return;
        if (m_newerFile) {
            // Neither set aside nor replaced by the backup: the newer
            // program still reads it.
            ShowMessageBox(AnsiString(e1.c_str()), "Upozornění", MB_OK | MB_ICONWARNING);
            return;
        }
        // The damaged file has to leave its name before the backup can be read under it. The
        // second ReadFile, when it succeeds, also clears m_fileDamaged, so later saves may again
        // keep bodies in place.
        SetAsideForBackup(dataDir, "Zasobnik");
        TKaString e2;
        if (Exists(d) && ReadFile(d, e2)) {
            ShowMessageBox(AnsiString(e1.c_str()) + "Data zásobníku textů se podařilo obnovit, ze záložního souboru.",
                           "Upozornění", MB_OK | MB_ICONWARNING);
            return;
        }
        // Still empty when no file stood in place after the step above, as a ReadFile that fails
        // fills in its reason.
        if (e2.IsEmpty())
            e2 = "Záložní soubor neexistuje.\r\n";
        ShowMessageBox(AnsiString(e1.c_str()) +
                           "Data zásobníku textů se nepodařilo obnovit, ze záložního souboru. Chyba:\r\n" + e2.c_str() +
                           "\r\n" + kStoreContinueText,
                       "Chyba", MB_OK | MB_ICONERROR);
    } catch (const std::exception& e) {
        ShowMessageBox(AnsiString("Při načítání dat zásobníku textů došlo k neočekávané chybě. Chyba:\r\n") +
                           MessageOf(e).c_str() +
                           "\r\nProgram Vestora se nyní spustí, ale data zásobníku textů nebudou pravděpodobně načtena.",
                       "Chyba", MB_OK | MB_ICONERROR);
    }
}

// Builds the complete new file in memory, then writes it in one step. Normally the old bytes up to
// the directory are kept and changed bodies go behind them. With a directory at 105 and one
// changed body of 30 bytes, that body lands at 105 and the new directory at 135; the body's former
// bytes remain as unused space until a full rewrite.
void TZasobnikTextu::Save()
{
    try {
        if (m_newerFile)
            return;
        const TKaString d = FilePath();
        const TKaString b = WithoutExtension(d) + ".bak";
        const bool exists = Exists(d);
        bool dirty = false;
        for (const auto& item : m_items)
            dirty = dirty || item->Dirty;
        if (!FullRewrite && !dirty)
            return;

        std::string out;
        // Bodies can be kept in place only if there is an old file and its directory was read;
        // otherwise the positions held in memory mean nothing.
        bool whole = FullRewrite || !exists || m_fileDamaged;
        if (!whole) {
            // The bodies that stay where they are: the old file up to its
            // directory. A body that reaches past it is written again.
            std::vector<unsigned char> old;
            ReadWhole(d, old);
            // The file is shorter than when its directory was read, so the kept part cannot be
            // trusted to hold the bodies.
            if (old.size() < m_directoryOffset)
                whole = true;
            else
                out.assign(reinterpret_cast<const char*>(old.data()), m_directoryOffset);
            for (int i = 0; !whole && i < Count(); ++i) {
                ZasobnikItem& item = ItemAt(i);
                const bool pastDirectory =
                    static_cast<std::uint64_t>(item.Position) + item.Size > m_directoryOffset;
                if (item.Dirty || pastDirectory) {
                    // A changed entry whose body was never read keeps it.
                    TKaString error;
                    // Has to happen before the loop below assigns new positions, since the read
                    // uses the old one.
                    if (!item.Body)
                        ReadBodyFrom(d, item, error, false);
                    // For an entry that merely reached past the directory, the flag makes the loop
                    // below append it like a changed one.
                    item.Dirty = true;
                }
            }
        }
        if (whole) {
            // Every body not in memory is taken from the old file first, so
            // that a full rewrite keeps the texts of every kind.
            for (auto& item : m_items) {
                TKaString error;
                if (!item->Body && exists && !m_fileDamaged)
                    ReadBodyFrom(d, *item, error, false);
            }
            // Room for the header, one version byte and four bytes of directory offset, so that
            // the first body starts at 5.
            out.assign(kZasobnikBodiesStart, '\0');
        }
        // Set in both cases: a file read in an older version keeps its bodies in place but gets a
        // version 4 directory, and its first byte has to say so.
        out[0] = static_cast<char>(kZasobnikVersion);
        std::vector<ZasobnikDirectoryEntry> directory;
        // The index advances at the end of the body alone, because a removed entry lets the next
        // one slip into its place.
        for (int i = 0; i < Count();) {
            ZasobnikItem& item = ItemAt(i);
            if (whole || item.Dirty) {
                // Nothing can be written for an entry without a body, so it leaves the list
                // instead of getting a directory entry that points nowhere.
                if (!item.Body) {
                    DeleteItem(i);
                    continue;
                }
                // Positions and sizes are stored in 32 bits. The sum is made in 64 bits and held a
                // little below the top; the throw comes before the file on disk is touched.
                if (out.size() + static_cast<std::uint64_t>(item.Body->Size()) > 0xFFFFFFF0u)
                    throw EKaException("Soubor se zásobníkem textů je příliš velký.");
                item.Position = static_cast<std::uint32_t>(out.size());
                item.Size = static_cast<std::uint32_t>(item.Body->Size());
                out.append(static_cast<const char*>(item.Body->Memory()), item.Size);
            }
            ZasobnikDirectoryEntry e;
            e.Name.assign(item.Name.c_str(), item.Name.Length());
            e.Shortcut.assign(item.Shortcut.c_str(), item.Shortcut.Length());
            e.Kind = item.Kind;
            e.Position = item.Position;
            e.Size = item.Size;
            e.TimeStamp = item.TimeStamp;
            e.Default = item.Default;
            directory.push_back(std::move(e));
            ++i;
        }
        // The directory starts right behind the last body. The place is known only now, so the
        // header's offset field is filled in afterwards.
        const auto offset = static_cast<std::uint32_t>(out.size());
        WriteZasobnikDirectory(directory, out);
        PutU32At(out, 1, offset);
        // Written beside the old file and renamed in: a failed save leaves
        // the old file (and its backup) whole. A file that holds these very
        // bytes is not written, and its backup stays the one from before.
        WriteKeepingRunBackup(d, b, out.data(), out.size(), m_backedUp);
        // Reached only when the write did not throw; TakeOverProgramFolderStore reads these flags
        // to learn whether the save succeeded.
        for (auto& item : m_items)
            item->Dirty = false;
        m_directoryOffset = offset;
        m_fileDamaged = false;
    } catch (const std::exception& e) {
        ShowMessageBox(AnsiString("Při ukládání dat zásobníku textů došlo k následující chybě:\r\n") +
                           MessageOf(e).c_str() +
                           "\r\nRestartujte počítač a postup opakujte. Pokud chyba přetrvává kontaktujte prosím "
                           "firmu TARNEL-KVD.",
                       "Upozornění", MB_OK | MB_ICONWARNING);
    }
}

// May be called more than once: the class is registered and the store made just the first time.
// The store's constructor sets the global pointer; its texts are not loaded here, that takes a
// call of Load.
void RegisterZasobnikClasses()
{
    if (!TKaDataClass::IsRegistredDC(&DC_ZT_ITEM))
        TKaDataClass::RegisterDataClass(&DC_ZT_ITEM);
    if (!g_store)
        g_store = std::make_unique<TZasobnikTextu>();
}
