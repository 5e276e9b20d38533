/*
 * Parses RTS catalogue files into memory and answers lookups on them by database index, record
 * index and price column. Load fills the shared FItems, and the query methods are const and read
 * from it, so they find nothing until a file has loaded. Out-of-range indices yield null, zero or
 * empty results instead of exceptions. The choice builders turn the same data into flat selection
 * tables closed by SEL_END, whose ids are the indices that the lookups accept.
 */
#include "tools/RTS.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Kalix/core/Kadataobject.h"
#include "bank/model/VecnaTHU.h"
#include "methods/Rounding.h"
#include "platform/win/FileSystem.h"
#include "tools/CatalogueFile.h"
#include "tools/ThuTables.h"

namespace {

// "Datový soubor RTS Brno" in code page 1250, 0x1A, 0x00.
const char kRtsHeader[] = "Datový soubor RTS Brno\x1A";
// Holds only while ý takes one byte: 22 characters, 0x1A and the closing NUL. Compiled as UTF-8
// the literal would have 25 bytes and no longer match the 24 that ReadFile compares.
static_assert(sizeof kRtsHeader == 24);

// The smallest record entry: an empty JKSO text and the numbers.
constexpr std::uint64_t kMinRecord = 4 + 1 + 40 + 2 + 2 + 2;
// 59 constructions with ten 16-bit shares each, 1180 bytes per table.
constexpr std::uint64_t kShareTableBytes = 590 * 2;

// Splits bytes at NULs into at most max names; a last name may end at the
// end of the bytes.
std::vector<std::string> splitNames(const std::uint8_t* p, std::size_t n, std::size_t max)
{
    // Empty names are kept, so positions still match record or row numbers: "A", NUL, NUL, "B"
    // gives "A", "" and "B". Bytes left after max names are ignored.
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i < n && names.size() < max; ++i)
        if (p[i] == 0) {
            names.emplace_back(reinterpret_cast<const char*>(p + start), i - start);
            start = i + 1;
        }
    if (names.size() < max && start < n)
        names.emplace_back(reinterpret_cast<const char*>(p + start), n - start);
    return names;
}

const std::array<std::uint16_t, 59>& emptyShares()
{
    static const std::array<std::uint16_t, 59> zeros{};
    return zeros;
}

}  // namespace

TRTSItem TRTS::ReadFile(const std::vector<std::uint8_t>& bytes, const TKaString& path)
{
    // The cursor only moves forward, so the reads must follow the file's layout exactly; values
    // that are not needed are still read to step over them.
    TCatalogueCursor in(bytes);
    TRTSItem item;
    item.Path = path;
    if (std::memcmp(in.Bytes(24), kRtsHeader, 24) != 0)
        throw ECatalogueDamaged("soubor nemá hlavičku katalogu RTS");
    item.Reserved = in.U16();
    const std::uint16_t titleLength = in.U16();
    const std::uint8_t* title = in.Bytes(titleLength);
    item.Title.assign(reinterpret_cast<const char*>(title), titleLength);
    item.Title = item.Title.c_str();  // up to a NUL
    const std::uint16_t count = in.U16();
    in.U32();
    const std::uint32_t endOfNames = in.U32();
    in.U32();
    // Checked before the resize, so a damaged count cannot cause a huge allocation. With 510 bytes
    // left, at most 10 records of 51 bytes pass.
    if (count > in.Remaining() / kMinRecord)
        throw ECatalogueDamaged("soubor je kratší, než udává jeho obsah");
    item.Records.resize(count);
    for (TRTSRecord& r : item.Records) {
        const std::uint32_t m = in.U32();
        const std::uint8_t* jkso = in.Bytes(m);
        r.Jkso.assign(reinterpret_cast<const char*>(jkso), m);
        // Cuts the text at its first NUL; the cursor has already passed all m bytes, so the next
        // field is still read from the right place.
        r.Jkso = r.Jkso.c_str();
        r.Level = in.U8();
        for (auto& p : r.Prices)
            p = in.U32();
        r.Unit = in.U16();
        r.ShareTable = in.U16();
        r.NameRow = in.U16();
    }
    // endOfNames is an offset from the start of the file. The lower bound matters as much as the
    // upper one: an offset behind the cursor would wrap the unsigned subtraction below.
    if (endOfNames < in.Position() || endOfNames > in.Size())
        throw ECatalogueDamaged("odkaz ukazuje za konec souboru");
    const std::size_t blockLength = endOfNames - in.Position();
    const std::vector<std::string> names = splitNames(in.Bytes(blockLength), blockLength, count);
    if (names.size() < count)
        throw ECatalogueDamaged("soubor obsahuje méně názvů, než udává jeho obsah");
    for (std::size_t i = 0; i < count; ++i)
        item.Records[i].Name = names[i];
    const std::uint16_t tables = in.U16();
    if (tables > in.Remaining() / kShareTableBytes)
        throw ECatalogueDamaged("soubor je kratší, než udává jeho obsah");
    item.Shares.resize(tables);
    // The file runs construction by construction, ten columns each; storing by column first lets a
    // lookup fix the column and walk the 59 constructions.
    for (TRTSShareTable& t : item.Shares)
        for (int j = 0; j < 59; ++j)
            for (int k = 0; k < 10; ++k) {
                // Tenths of a per cent of the price: a construction's share
                // is never more than the whole price.
                t.Values[k][j] = in.U16();
                if (t.Values[k][j] > 1000)
                    throw ECatalogueDamaged("podíl konstrukce je větší než 100 %");
            }
    const std::uint16_t rows = in.U16();
    const std::size_t rest = in.Remaining();
    const std::vector<std::string> rowNames = splitNames(in.Bytes(rest), rest, std::size_t(rows) * 9);
    if (rowNames.size() < std::size_t(rows) * 9)
        throw ECatalogueDamaged("soubor obsahuje méně názvů, než udává jeho obsah");
    item.NameRows.resize(rows);
    // Names lie row after row, nine to a row: row 2, column 3 is rowNames[21].
    for (std::size_t r = 0; r < rows; ++r)
        for (int k = 0; k < 9; ++k)
            item.NameRows[r][k] = rowNames[r * 9 + k];
    return item;
}

void TRTS::Load(const TKaString& folder)
{
    // A damaged file is recorded in FErrors and the loop goes on. It takes no place in FItems, so
    // the files after it get lower database indices. Other exceptions leave the loop.
    for (const TKaString& path : CatalogueFiles(folder, "rts*.dat")) {
        try {
            FItems.push_back(ReadFile(ReadCatalogueFile(platform::NativePath(path.c_str())), path));
        } catch (const ECatalogueDamaged& e) {
            FErrors.push_back(CatalogueLoadError(path, e.what()));
        }
    }
}

const TRTSItem* TRTS::Database(int db) const { return db >= 0 && db < DatabaseCount() ? &FItems[db] : nullptr; }

const TRTSRecord* TRTS::GetRecord(unsigned char db, unsigned record) const
{
    const TRTSItem* item = Database(db);
    return item && record < item->Records.size() ? &item->Records[record] : nullptr;
}

std::uint32_t TRTS::GetValue(unsigned char db, unsigned record, unsigned kmch) const
{
    const TRTSRecord* r = GetRecord(db, record);
    // Zero stands both for a missing record or column and for a stored zero price.
    return r && kmch < 10 ? r->Prices[kmch] : 0;
}

std::array<std::uint16_t, 59> TRTS::GetShares(unsigned char db, unsigned record, unsigned kmch) const
{
    const TRTSItem* item = Database(db);
    const TRTSRecord* r = GetRecord(db, record);
    if (!r || kmch >= 10)
        return emptyShares();
    // Only the low byte selects the table, and 0xFF means none. Using item unchecked is sound
    // because GetRecord returns a record only when the database exists.
    const unsigned table = r->ShareTable & 0xFF;
    if (table == 0xFF || table >= item->Shares.size())
        return emptyShares();
    std::array<std::uint16_t, 59> shares{};
    for (int j = 0; j < 59; ++j)
        shares[j] = item->Shares[table].Values[kmch][j];
    return shares;
}

std::array<std::string, 9> TRTS::GetKmchNames(unsigned char db, unsigned record) const
{
    const TRTSItem* item = Database(db);
    const TRTSRecord* r = GetRecord(db, record);
    if (!r || r->NameRow >= item->NameRows.size())
        return {};
    return item->NameRows[r->NameRow];
}

bool TRTS::IsAvailable(unsigned char db, unsigned record, unsigned kmch) const
{
    // Rows hold nine names, so column 9 has a price but no name and must be stopped before the
    // array is indexed.
    if (kmch > 8)
        return false;
    return !GetKmchNames(db, record)[kmch].empty() && GetValue(db, record, kmch) != 0;
}

TKaDataClassObject* TRTS::ReadItem(unsigned char db, unsigned record) const
{
    // The pair 255 and 0xFFFF asks for the first record of the last loaded database; the replaced
    // values are also what INDEX and ROCNIK receive.
    if (db == 255 && record == 0xFFFF) {
        if (FItems.empty())
            return nullptr;
        db = static_cast<unsigned char>(FItems.size() - 1);
        record = 0;
    }
    const TRTSRecord* r = GetRecord(db, record);
    if (!r)
        return nullptr;
    // Nothing here keeps the new object, so it passes to the caller.
    auto* o = new TKaDataClassObject(&DC_THU_ITEM);
    o->SetByte("Typ", 1);
    o->SetDword("INDEX", record);
    // Column 9 supplies both the price and the shares here, the column GetKmchChoices offers as
    // "Neurčeno".
    const std::uint32_t price = r->Prices[9];
    o->SetDouble("JC.#0", static_cast<double>(price));
    o->SetByte("MJ.#0", static_cast<unsigned char>(r->Unit & 0xFF));
    const TRtsUnit* unit = RtsUnit(r->Unit & 0xFF);
    o->SetString("JEDNOTKA", unit ? unit->Unit : "");
    const unsigned table = r->ShareTable & 0xFF;
    if (table != 0xFF && table < FItems[db].Shares.size()) {
        for (unsigned short i = 0; i < 59; ++i) {
            const double op = FItems[db].Shares[table].Values[9][i] * 0.1;
            o->SetDouble("OP.%", op, i);
            // At most the whole price (the reader refuses larger shares).
            const double part = std::trunc(price * std::min(op, 100.0) * 0.01);
            // Each part is cut to a whole number, so the parts can add up to less than the price:
            // 4500 with a stored share of 125 is 12.5 %, or 562.5, kept as 562. The upper bound
            // keeps 0xFFFFFFFF from being stored.
            o->SetDword("PC.%", static_cast<std::uint32_t>(std::clamp(part, 0.0, 4294967294.0)), i);
        }
    }
    o->SetDouble("U CENA", RoundHundredths(price));
    o->SetString("NAZEV", r->Name.c_str());
    o->SetString("JKSO", r->Jkso.c_str());
    o->SetByte("ROCNIK", db);
    return o;
}

std::vector<SelItem> TRTS::GetCatalogueChoices() const
{
    std::vector<SelItem> t;
    for (std::size_t i = 0; i < FItems.size(); ++i)
        t.push_back({static_cast<std::uint32_t>(i), FItems[i].Title.c_str(), nullptr, 0});
    t.push_back({SEL_END, nullptr, nullptr, 0});
    return t;
}

std::vector<SelItem> TRTS::BuildChoiceTable(unsigned char db) const
{
    std::vector<SelItem> t;
    if (const TRTSItem* item = Database(db)) {
        const std::size_t n = item->Records.size();
        int open = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const int a = item->Records[i].Level;
            // The records form a tree in depth-first order, and a record is a group when the next
            // one is deeper. The -1 after the last record makes it a leaf. Levels 0, 1, 1, 0 give
            // a group, two items, a group end and an item.
            const int b = i + 1 < n ? item->Records[i + 1].Level : -1;
            const char* name = item->Records[i].Name.c_str();
            if (a >= b) {
                t.push_back({static_cast<std::uint32_t>(i), name, nullptr, 0});
            } else {
                // A group carries its record index in the last field, a leaf in the first.
                t.push_back({SEL_GROUP, name, nullptr, static_cast<std::uint32_t>(i)});
                ++open;
            }
            // A closing entry for every level left, never more than are open
            // (a damaged file's levels must not unbalance the tree).
            for (int k = 0; k < a - b && open > 0; ++k, --open)
                t.push_back({SEL_GROUP_END, nullptr, nullptr, 0});
        }
        for (; open > 0; --open)
            t.push_back({SEL_GROUP_END, nullptr, nullptr, 0});
    }
    t.push_back({SEL_END, nullptr, nullptr, 0});
    return t;
}

std::vector<SelItem> TRTS::GetKmchChoices(unsigned char db, unsigned record) const
{
    std::vector<SelItem> t;
    const TRTSItem* item = Database(db);
    const TRTSRecord* r = GetRecord(db, record);
    if (r && r->NameRow < item->NameRows.size())
        for (unsigned j = 0; j < 9; ++j)
            if (IsAvailable(db, record, j))
                t.push_back({j, item->NameRows[r->NameRow][j].c_str(), nullptr, 0});
    // Offered even when the record does not exist, so the list has at least one choice.
    t.push_back({9, "Neurčeno", nullptr, 0});
    t.push_back({SEL_END, nullptr, nullptr, 0});
    return t;
}

unsigned TRTS::GetDefaultRecord(unsigned char db) const
{
    const TRTSItem* item = Database(db);
    if (!item || item->Records.empty())
        return 0;
    const std::size_t n = item->Records.size();
    // Finds the first leaf by the same rule as BuildChoiceTable, so a group is not preselected:
    // levels 0, 1, 2, 2 give record 2. The 0 returned for an empty or unknown database is not a
    // valid record there.
    for (std::size_t i = 0; i < n; ++i)
        if (i + 1 == n || item->Records[i].Level >= item->Records[i + 1].Level)
            return static_cast<unsigned>(i);
    return static_cast<unsigned>(n - 1);
}

unsigned char TRTS::GetDefaultKmch(unsigned char db, unsigned record) const
{
    // Takes the lowest available column; 9 is the fallback and matches the "Neurčeno" choice.
    for (unsigned j = 0; j < 9; ++j)
        if (IsAvailable(db, record, j))
            return static_cast<unsigned char>(j);
    return 9;
}

