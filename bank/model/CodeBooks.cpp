/*
 * Turns code books from records into a masked, checksummed file form and back, keeps the loaded
 * books as tables in memory and answers look-ups in them. Loading runs from the file bytes through
 * DecodeCodeBookRecords to BuildCodeBook, which packs rows and texts into one block. A table is a
 * plain array that ends at the first row with a null P1, and the look-ups and counts rely on that
 * end row. The loaded tables, the estimator list and the tech state choice are shared globals;
 * LoadCodeBooksFrom frees and refills them together, so pointers taken from them earlier must not
 * be used after a reload.
 */
#include "bank/model/CodeBooks.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/win/FileSystem.h"

// ---------------------------------------------------------------------------
// Checksum

std::uint16_t CodeBookCrc16(const void* bytes, std::size_t length, std::uint16_t polynomial, std::uint16_t initial)
{
    // Bits enter at the low end of the register, lowest bit of each byte first, and the polynomial
    // is applied when a set bit leaves at the top. No zero bits are appended after the data. From
    // an initial value of 0 the single byte 0x01 gives 0x0080, because nothing has reached the top
    // yet.
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::uint16_t reg = initial;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char b = p[i];
        for (int bit = 0; bit < 8; ++bit) {
            unsigned in = (b >> bit) & 1u;
            bool top = (reg & 0x8000u) != 0;
            reg = static_cast<std::uint16_t>((reg << 1) | in);
            if (top) reg = static_cast<std::uint16_t>(reg ^ polynomial);
        }
    }
    return reg;
}

// ---------------------------------------------------------------------------
// Tables in one block

namespace {

// The block of a table: the entries, then the texts. The header in front
// keeps nothing but makes the block recognisable in a debugger.
constexpr std::size_t kEntryAlign = alignof(BookCodeItem);

// The extra byte is the closing zero. A present but empty text thus takes one byte and gets a real
// pointer, while an absent one takes none and becomes null.
std::size_t TextSpace(const std::optional<std::string>& t) { return t ? t->size() + 1 : 0; }

}  // namespace

// Works in two passes: the first adds up the space for the texts, the second places the rows and
// copies the texts behind them. Both must agree on the size of a text, so a change to put needs
// the same change in TextSpace. The caller owns the result and releases it with FreeCodeBook. A
// record without P1 would read as the end of the table.
BookCodeItem* BuildCodeBook(const std::vector<BookCodeRecord>& records)
{
    const std::size_t entries = records.size() + 1;
    std::size_t texts = 0;
    for (const BookCodeRecord& r : records)
        texts += TextSpace(r.P1) + TextSpace(r.Name) + TextSpace(r.Text3) + TextSpace(r.Text4);
    std::size_t head = entries * sizeof(BookCodeItem);
    head = (head + kEntryAlign - 1) / kEntryAlign * kEntryAlign;
    char* block = new char[head + texts + 1];
    auto* table = reinterpret_cast<BookCodeItem*>(block);
    char* text = block + head;
    // Captures the write position by reference, so each call continues where the last one stopped.
    auto put = [&text](const std::optional<std::string>& t) -> const char* {
        if (!t) return nullptr;
        char* at = text;
        std::memcpy(at, t->data(), t->size());
        at[t->size()] = '\0';
        text += t->size() + 1;
        return at;
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const BookCodeRecord& r = records[i];
        BookCodeItem* e = new (&table[i]) BookCodeItem{};
        e->Key = r.Key;
        e->P1 = put(r.P1);
        e->Name = put(r.Name);
        e->Text3 = put(r.Text3);
        e->Text4 = put(r.Text4);
        e->Value = r.Value;
    }
    // The closing row: its null P1 is what stops the loops that walk a table.
    new (&table[records.size()]) BookCodeItem{0, nullptr, nullptr, nullptr, nullptr, 0};
    return table;
}

void FreeCodeBook(BookCodeItem* table)
{
    // The block was allocated as a char array and must be released as one. The texts lie in the
    // same block and go with it; a null table is allowed.
    delete[] reinterpret_cast<char*>(table);
}

std::size_t CodeBookCount(const BookCodeItem* table)
{
    // An empty P1 still counts as a row, only a null one ends the count; a null table has 0 rows.
    std::size_t n = 0;
    if (table)
        while (table[n].P1) ++n;
    return n;
}

// ---------------------------------------------------------------------------
// The file form

namespace {

void PutU32(std::vector<unsigned char>& out, std::uint32_t v)
{
    // Low byte first whatever the machine's own order: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutText(std::vector<unsigned char>& out, const std::optional<std::string>& t)
{
    // An absent text and an empty one are both stored with length 0.
    if (!t || t->empty()) {
        PutU32(out, 0);
        return;
    }
    // The length counts the bytes of the text alone; no closing zero is stored.
    PutU32(out, static_cast<std::uint32_t>(t->size()));
    out.insert(out.end(), t->begin(), t->end());
}

// Reads the unscrambled body; every count and length is checked against the
// bytes left before it is used.
class TBodyReader {
public:
    // Keeps only a pointer into the bytes, so the buffer must outlive the reader.
    TBodyReader(const unsigned char* p, std::size_t n) : m_p(p), m_left(n) {}
    bool U8(std::uint8_t& v)
    {
        if (m_left < 1) return false;
        v = *m_p++;
        --m_left;
        return true;
    }
    bool I32(std::int32_t& v)
    {
        // On failure neither the position nor v changes.
        if (m_left < 4) return false;
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(m_p[i]) << (8 * i);
        v = static_cast<std::int32_t>(u);
        m_p += 4;
        m_left -= 4;
        return true;
    }
    bool Text(std::optional<std::string>& t)
    {
        std::int32_t len = 0;
        // The sign is tested before the cast, since a negative length would turn into a huge
        // unsigned one. When the length is refused its four bytes are already consumed, so the
        // caller has to give up rather than read on.
        if (!I32(len) || len < 0 || static_cast<std::size_t>(len) > m_left) return false;
        if (len == 0) {
            t.reset();
        } else {
            t.emplace(reinterpret_cast<const char*>(m_p), static_cast<std::size_t>(len));
            m_p += len;
            m_left -= static_cast<std::size_t>(len);
        }
        return true;
    }
    std::size_t Left() const { return m_left; }

private:
    const unsigned char* m_p;
    std::size_t m_left;
};

// The smallest stored record: the key and four empty texts.
constexpr std::size_t kMinRecord = 4 + 4 * 4;

}  // namespace

// The layout is the version byte, the count, the records and two checksum bytes. Value is not part
// of it, so it is lost on the way through a file.
std::vector<unsigned char> EncodeCodeBook(const std::vector<BookCodeRecord>& records)
{
    std::vector<unsigned char> out;
    out.push_back(CodeBookVersion);
    PutU32(out, static_cast<std::uint32_t>(records.size()));
    for (const BookCodeRecord& r : records) {
        PutU32(out, static_cast<std::uint32_t>(r.Key));
        PutText(out, r.P1);
        PutText(out, r.Name);
        PutText(out, r.Text3);
        PutText(out, r.Text4);
    }
    // Masking comes before the checksum because DecodeCodeBookRecords checks the bytes as stored,
    // before it unmasks them. The two checksum bytes themselves stay unmasked.
    for (unsigned char& b : out) b ^= CodeBookMask;
    std::uint16_t crc = CodeBookCrc16(out.data(), out.size());
    // Low byte first, as the decoder puts them together: a checksum of 0xABCD is stored as CD AB.
    out.push_back(static_cast<unsigned char>(crc & 0xFF));
    out.push_back(static_cast<unsigned char>(crc >> 8));
    return out;
}

int WriteCodeBookFile(const std::string& nativePath, const std::vector<BookCodeRecord>& records)
{
    std::vector<unsigned char> bytes = EncodeCodeBook(records);
    return platform::WriteFileAtomic(nativePath, bytes.data(), bytes.size(), 0644, false);
}

// Checks in the order size, checksum, version, count and records, and error names the first that
// fails. On each failure records is left empty.
bool DecodeCodeBookRecords(const unsigned char* bytes, std::size_t size, std::vector<BookCodeRecord>& records,
                           eCodeBookError& error)
{
    error = cbeNone;
    records.clear();
    if (!bytes || size < 2) {
        error = cbeDamaged;
        return false;
    }
    // With a size of 2 the body is empty; if the checksum matches, reading the version byte then
    // fails and the result is cbeDamaged.
    const std::size_t bodySize = size - 2;
    std::uint16_t stored = static_cast<std::uint16_t>(bytes[bodySize] | (bytes[bodySize + 1] << 8));
    if (CodeBookCrc16(bytes, bodySize) != stored) {
        error = cbeChecksum;
        return false;
    }
    std::vector<unsigned char> body(bytes, bytes + bodySize);
    for (unsigned char& b : body) b ^= CodeBookMask;
    TBodyReader in(body.data(), body.size());
    std::uint8_t version = 0;
    if (!in.U8(version)) {
        error = cbeDamaged;
        return false;
    }
    if (version != CodeBookVersion) {
        error = cbeVersion;
        return false;
    }
    // Dividing the bytes left by kMinRecord avoids a multiplication that could overflow: with 45
    // bytes left, 45 / 20 allows 2 records, so a count of 3 is refused.
    std::int32_t count = 0;
    // A count the remaining bytes cannot hold is a damaged file, whatever
    // its checksum says.
    if (!in.I32(count) || count < 0 || static_cast<std::size_t>(count) > in.Left() / kMinRecord) {
        error = cbeDamaged;
        return false;
    }
    // The count is bounded by the body size by now, so the reservation is too. The spare place
    // lets DecodeCodeBook insert its extra row without a new allocation.
    records.reserve(static_cast<std::size_t>(count) + 1);
    for (std::int32_t i = 0; i < count; ++i) {
        BookCodeRecord r;
        if (!in.I32(r.Key) || !in.Text(r.P1) || !in.Text(r.Name) || !in.Text(r.Text3) || !in.Text(r.Text4)) {
            error = cbeDamaged;
            records.clear();
            return false;
        }
        r.Value = 0;
        records.push_back(std::move(r));
    }
    return true;
}

BookCodeItem* DecodeCodeBook(const unsigned char* bytes, std::size_t size, bool withNotStated, eCodeBookError& error)
{
    std::vector<BookCodeRecord> records;
    if (!DecodeCodeBookRecords(bytes, size, records, error))
        return nullptr;
    // The added row goes to the front and moves the stored records back by one, which shifts the
    // positions that FindBookCodeIndex and BookCodeAtIndex work with. CodeBookCodeOf turns its
    // "NAN" into -1.
    if (withNotStated) {
        BookCodeRecord ns;
        // Takes over the key of the first stored record, so it must be read before the insertion;
        // an empty book gives 0.
        ns.Key = records.empty() ? 0 : records.front().Key;
        ns.P1 = "NAN";
        ns.Name = "neuvedeno";
        records.insert(records.begin(), std::move(ns));
    }
    return BuildCodeBook(records);
}

void LoadCodeBookFrom(const TKaString& folder, const char* fileName, BookCodeItem*& table, bool withNotStated)
{
    // The old pointer is overwritten, not freed, so the caller must have released the table
    // before; LoadCodeBooksFrom does this through FreeCodeBooks.
    table = nullptr;
    if (!fileName) return;
    TKaString path = folder;
    // Adds a separator only where one is needed; an empty folder gives a path that starts with
    // "CodeBooks/".
    if (!path.IsEmpty() && path[path.Length() - 1] != '/' && path[path.Length() - 1] != '\\') path += "/";
    path += "CodeBooks/";
    path += fileName;
    const std::string native = platform::NativePath(std::string_view(path.c_str(), path.Length()));
    platform::FileInfo info = platform::Examine(native);
    // A file that does not exist is passed over without a message and the table stays null; only
    // one that exists but cannot be used is reported.
    if (!info.exists) return;

    // Starts as damaged so that a folder of that name or a failed read, where DecodeCodeBook never
    // runs, gets the general message.
    eCodeBookError error = cbeDamaged;
    std::vector<unsigned char> bytes;
    if (!info.isFolder && platform::ReadWholeFile(native, bytes, CodeBookMaxFileSize) == 0)
        table = DecodeCodeBook(bytes.data(), bytes.size(), withNotStated, error);
    if (table) return;
    const char* text = error == cbeChecksum  ? "Souubor má chybný crc součet - "
                       : error == cbeVersion ? "Souubor je v chybné verzi - "
                                             : "Souubor je poškozený - ";
    KaMessageBox(TKaString(text) + fileName, "Chyba!", KaBox::Ok | KaBox::IconError);
}

void LoadCodeBook(const char* fileName, BookCodeItem*& table, bool withNotStated)
{
    LoadCodeBookFrom(GetExeDir(), fileName, table, withNotStated);
}

// ---------------------------------------------------------------------------
// The program's code books

namespace {

// The position in this list is the eCodeBook value. It also picks the place in g_tables and enters
// the number from CodeBookListNumber, so the order must match the enumeration.
const char* const kFileNames[CODE_BOOK_COUNT] = {
    "BC_dostup_nem_a.dat", "BC_dostup_nem_p.dat", "BC_form_uziv.dat",    "BC_konstrukce_n.dat",
    "BC_lvdr_pozemku.dat", "BC_lvzp_vyuziti.dat", "BC_okoli_nem.dat",    "BC_orientace_b.dat",
    "BC_ost_stav_nem.dat", "BC_poloha_nem.dat",   "BC_poz_veden.dat",    "BC_rizika_nem.dat",
    "BC_rpz.dat",          "BC_site_nem.dat",     "BC_tech_stav_n.dat",  "BC_typ_budov.dat",
    "BC_typ_oceneni.dat",  "BC_typ_parc1.dat",    "BC_typ_parc2.dat",    "BC_typ_rekon1_n.dat",
    "BC_typ_rekon2_n.dat", "BC_typ_rekon3_n.dat", "BC_typ_uver_sup.dat", "BC_uvr_ucel.dat",
    "BC_vytapeni_nem.dat", "BC_zp_urc_vymer.dat", "BC_kupni_cena_n.dat", "BC_odhadce.dat",
    "BC_zapoc_plochy.dat",
};

// Owns the loaded blocks; an entry is null while its book is not loaded.
BookCodeItem* g_tables[CODE_BOOK_COUNT] = {};
// Holds the closing row from the start, so EstimatorsTable can be walked before anything is
// loaded. The rows are copies, but their text pointers lead into the block of cbOdhadce.
std::vector<BookCodeItem> g_estimators{BookCodeItem{0, nullptr, nullptr, nullptr, nullptr, 0}};
// Owns nothing: loading sets it to the table of cbTechStavN.
BookCodeItem* g_techStateChoice = nullptr;

// As signed numbers these are -65536 and -65535, clear of the room values 1 to 26. In the table
// below a non-residential value is its residential counterpart plus 13, for example 2 and 15 for
// the two gallery rows.
constexpr std::int32_t kGroup = static_cast<std::int32_t>(0xFFFF0000u);
constexpr std::int32_t kGroupEnd = static_cast<std::int32_t>(0xFFFF0001u);

// Room kinds: the residential rows, a group of the non-residential ones and
// its end. The group rows carry an empty code so that the table goes on
// past them.
BookCodeItem g_roomKinds[] = {
    {0, "OBYT", "obytná/hlavní místnost", nullptr, nullptr, 4},
    {0, "ZK_NAD1_3", "místnosti se zkoseným stropem nad 1.3 m výšky", nullptr, nullptr, 11},
    {0, "ZK_POD1_3", "místnosti se zkoseným stropem pod 1.3 m výšky", nullptr, nullptr, 12},
    {0, "GAL_MIN1_7", "galerie", nullptr, nullptr, 2},
    {0, "SCHODISTE", "schodiště - samostatné vnitřní", nullptr, nullptr, 6},
    {0, "SCHOD_OTEV", "schodiště - otevřené schodiště v\xA0místnosti", nullptr, nullptr, 7},
    {0, "TECH_VNITR", "komora/sklep/tech. míst.  (uvnitř jedn./RD)", nullptr, nullptr, 9},
    {0, "TECH_MIMO", "komora/sklep/tech. míst. (mimo jedn./v  suterénu)", nullptr, nullptr, 8},
    {0, "BALKON", "balkon, lodžie, terasa", nullptr, nullptr, 1},
    {0, "ZIMNI_ZAHR", "zimní zahrada", nullptr, nullptr, 10},
    {0, "PRUJEZD", "průjezdy budovou", nullptr, nullptr, 5},
    {0, "GARAZ", "garáž", nullptr, nullptr, 13},
    {0, "NEUPRAVENO", "místnosti stavebně neupravené", nullptr, nullptr, 3},
    {0, "", "nebytové prostory", nullptr, nullptr, kGroup},
    {0, "NOBYT", "obytná/hlavní místnost (nebytový prostor)", nullptr, nullptr, 17},
    {0, "NZK_NAD13", "místnosti se zkoseným stropem nad 1.3 m výšky (nebytový prostor)", nullptr, nullptr, 24},
    {0, "NZK_POD13", "místnosti se zkoseným stropem pod 1.3 m výšky (nebytový prostor)", nullptr, nullptr, 25},
    {0, "NGAL_MIN17", "galerie (nebytový prostor)", nullptr, nullptr, 15},
    {0, "NSCHODISTE", "schodiště - samostatné vnitřní (nebytový prostor)", nullptr, nullptr, 19},
    {0, "NSCHOD_OTE", "schodiště - otevřené schodiště v\xA0místnosti (nebytový prostor)", nullptr, nullptr, 20},
    {0, "NTECH_VNIT", "komora/sklep/tech. míst.  (uvnitř jedn./RD) (nebytový prostor)", nullptr, nullptr, 22},
    {0, "NTECH_MIMO", "komora/sklep/tech. míst. (mimo jedn./v  suterénu) (nebytový prostor)", nullptr, nullptr, 21},
    {0, "NBALKON", "balkon, lodžie, terasa (nebytový prostor)", nullptr, nullptr, 14},
    {0, "NZIMNI_ZAH", "zimní zahrada (nebytový prostor)", nullptr, nullptr, 23},
    {0, "NPRUJEZD", "průjezdy budovou (nebytový prostor)", nullptr, nullptr, 18},
    {0, "NGARAZ", "garáž (nebytový prostor)", nullptr, nullptr, 26},
    {0, "NNEUPRAVEN", "místnosti stavebně neupravené (nebytový prostor)", nullptr, nullptr, 16},
    {0, "", nullptr, nullptr, nullptr, kGroupEnd},
    {0, nullptr, nullptr, nullptr, nullptr, 0},
};

// The residential rows of g_roomKinds without SCHODISTE and PRUJEZD. Codes and values are the same
// in both tables, so a change to a shared row has to be made twice.
BookCodeItem g_flatRoomKinds[] = {
    {0, "OBYT", "obytná/hlavní místnost", nullptr, nullptr, 4},
    {0, "ZK_NAD1_3", "místnosti se zkoseným stropem nad 1.3 m výšky", nullptr, nullptr, 11},
    {0, "ZK_POD1_3", "místnosti se zkoseným stropem pod 1.3 m výšky", nullptr, nullptr, 12},
    {0, "GAL_MIN1_7", "galerie", nullptr, nullptr, 2},
    {0, "SCHOD_OTEV", "schodiště - otevřené schodiště v\xA0místnosti", nullptr, nullptr, 7},
    {0, "TECH_VNITR", "komora/sklep/tech. míst.  (uvnitř jedn./RD)", nullptr, nullptr, 9},
    {0, "TECH_MIMO", "komora/sklep/tech. míst. (mimo jedn./v  suterénu)", nullptr, nullptr, 8},
    {0, "BALKON", "balkon, lodžie, terasa", nullptr, nullptr, 1},
    {0, "ZIMNI_ZAHR", "zimní zahrada", nullptr, nullptr, 10},
    {0, "GARAZ", "garáž", nullptr, nullptr, 13},
    {0, "NEUPRAVENO", "místnosti stavebně neupravené", nullptr, nullptr, 3},
    {0, nullptr, nullptr, nullptr, nullptr, 0},
};

// The bank's branches: code text, name and the number older estimates stored
// (0xFFFFFFFF for a branch not stated).
const BookCodeItem g_branches[] = {
    {kBranchBookKey, "P001", "pobočka Hradec Králové", nullptr, nullptr, 1},
    {kBranchBookKey, "P002", "pobočka Pardubice", nullptr, nullptr, 2},
    {kBranchBookKey, "P003", "pobočka Brno", nullptr, nullptr, 9},
    {kBranchBookKey, "P004", "pobočka České Budějovice", nullptr, nullptr, 7},
    {kBranchBookKey, "P005", "pobočka Teplice", nullptr, nullptr, 4},
    {kBranchBookKey, "P006", "pobočka Plzeň", nullptr, nullptr, 6},
    {kBranchBookKey, "P007", "pobočka Olomouc", nullptr, nullptr, 11},
    {kBranchBookKey, "P008", "pobočka Ostrava", nullptr, nullptr, 12},
    {kBranchBookKey, "P009", "pobočka Zlín", nullptr, nullptr, 10},
    {kBranchBookKey, "P010", "pobočka Liberec", nullptr, nullptr, 3},
    {kBranchBookKey, "P011", "pobočka Karlovy Vary", nullptr, nullptr, 5},
    {kBranchBookKey, "P013", "pobočka Praha 1", nullptr, nullptr, 0},
    {kBranchBookKey, "P015", "obchodní centrum", nullptr, nullptr, 21},
    {kBranchBookKey, "P017", "pobočka Praha 4", nullptr, nullptr, 24},
    {kBranchBookKey, "P016", "pobočka Praha 5", nullptr, nullptr, 23},
    {kBranchBookKey, "PXXX", "Neuvedeno", nullptr, nullptr, -1},
    {0, nullptr, nullptr, nullptr, nullptr, 0},
};

// Returned by some look-ups in place of null, so their callers can read the fields directly. A
// miss is recognised by comparing with EmptyBookCodeItem; P1 is an empty text here, not null.
const BookCodeItem g_empty = {static_cast<std::int32_t>(0xFFFFFFFFu), "", nullptr, nullptr, nullptr, 0};

void SetRoomKindKeys(std::int32_t key)
{
    // The group rows have an empty P1 and get the key too; the loop ends at the null P1, so the
    // closing row keeps key 0.
    for (BookCodeItem* t : {g_roomKinds, g_flatRoomKinds})
        for (BookCodeItem* e = t; e->P1; ++e) e->Key = key;
}

}  // namespace

// Position 0 gives 14801 and position 3 gives 14804; cbUvrUcel does not follow the rule and has
// 14847 (0x39FF). A value outside the enumeration gives -1.
std::int32_t CodeBookListNumber(eCodeBook book)
{
    if (book < 0 || book >= CODE_BOOK_COUNT)
        return -1;
    if (book == cbUvrUcel)
        return 0x39FF;
    return 14801 + static_cast<std::int32_t>(book);
}

const char* CodeBookFileName(eCodeBook book)
{
    return book >= 0 && book < CODE_BOOK_COUNT ? kFileNames[book] : nullptr;
}

BookCodeItem* CodeBookTable(eCodeBook book)
{
    // Null can mean a book out of range or one that is not loaded.
    return book >= 0 && book < CODE_BOOK_COUNT ? g_tables[book] : nullptr;
}

void FreeCodeBooks()
{
    for (BookCodeItem*& t : g_tables) {
        FreeCodeBook(t);
        t = nullptr;
    }
    // The estimator rows and the tech state choice point into the blocks just freed, so they must
    // be reset together with them.
    g_estimators.assign(1, BookCodeItem{0, nullptr, nullptr, nullptr, nullptr, 0});
    g_techStateChoice = nullptr;
}

void LoadCodeBooksFrom(const TKaString& folder)
{
    FreeCodeBooks();
    // Only cbRpz gets the additional "NAN" row.
    for (int i = 0; i < CODE_BOOK_COUNT; ++i)
        LoadCodeBookFrom(folder, kFileNames[i], g_tables[i], i == cbRpz);
    // The estimators of categories "i" and "c".
    g_estimators.clear();
    if (const BookCodeItem* t = g_tables[cbOdhadce])
        for (; t->P1; ++t)
            if (t->Text3 && (std::strcmp(t->Text3, "i") == 0 || std::strcmp(t->Text3, "c") == 0))
                g_estimators.push_back(*t);
    // The clear above removed the closing row too, so it is put back even when no estimator was
    // found.
    g_estimators.push_back(BookCodeItem{0, nullptr, nullptr, nullptr, nullptr, 0});
    // Without a first row in cbZapocPlochy the room kinds keep the key they had, also one from an
    // earlier load.
    if (const BookCodeItem* areas = g_tables[cbZapocPlochy]; areas && areas->P1) SetRoomKindKeys(areas->Key);
    g_techStateChoice = g_tables[cbTechStavN];
}

void LoadCodeBooks() { LoadCodeBooksFrom(GetExeDir()); }

const BookCodeItem* EstimatorsTable() { return g_estimators.data(); }
// Returns a reference, so a caller can point the choice at another table; the next load or
// FreeCodeBooks overwrites it without freeing that table.
BookCodeItem*& TechStateChoiceTable() { return g_techStateChoice; }
const BookCodeItem* RoomKindsTable() { return g_roomKinds; }
const BookCodeItem* FlatRoomKindsTable() { return g_flatRoomKinds; }
const BookCodeItem* BranchTable() { return g_branches; }

// ---------------------------------------------------------------------------
// Look-ups

const BookCodeItem* EmptyBookCodeItem() { return &g_empty; }

namespace {

// The value of a whole number (an optional sign and decimal digits within
// the int32 range).
bool WholeNumber(const char* text, std::int32_t& value)
{
    // On failure value is left untouched. Unlike the keys of the text table, a plus sign and
    // leading zeros are accepted here, so "+07" is 7.
    if (!text) return false;
    const char* p = text;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    // A sign alone is no number.
    if (!*p) return false;
    long long v = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        // Stops long before long long could overflow, yet lets 2147483648 through, because
        // "-2147483648" is valid; without the minus the range check below refuses it.
        if (v > static_cast<long long>(INT32_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// Null equals nothing, not even another null.
bool SameText(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

// Null and "NAN" give -1 and a whole number gives its value. Other texts are packed from their
// first four characters, so texts that begin alike share a code: SCHODISTE and SCHOD_OTEV both
// count as "SCHO". Where that matters, search by the code text instead.
std::int32_t CodeBookCodeOf(const char* text)
{
    if (!text || std::strcmp(text, "NAN") == 0) return -1;
    std::int32_t v = 0;
    if (WholeNumber(text, v)) return v;
    std::size_t n = std::strlen(text);
    if (n > 4) n = 4;
    unsigned char b[4] = {0, 0, 0, 0};
    // Short texts are moved to the end of the four bytes and the last character becomes the
    // highest byte: "P001" gives 0x31303050 and "ZK" gives 0x4B5A0000.
    for (std::size_t i = 0; i < n; ++i) b[4 - n + i] = static_cast<unsigned char>(text[i]);
    std::uint32_t u = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return static_cast<std::int32_t>(u);
}

// Looks for the number in Text4 and returns the P1 of that row: with P1 "120" and Text4 "7", the
// text "7" becomes 120. A number that no row lists comes back unchanged, as it does without a
// table; a text that is no number gives 0.
std::int32_t TranslateBookCode(const char* text, const BookCodeItem* estimatorsBook)
{
    std::int32_t v = 0;
    if (!WholeNumber(text, v)) return 0;
    if (estimatorsBook)
        for (const BookCodeItem* e = estimatorsBook; e->P1; ++e) {
            // Must come before the number check, where "-" would fail and end the search with 0.
            if (SameText(e->Text4, "-")) continue;
            std::int32_t old = 0;
            if (!WholeNumber(e->Text4, old)) return 0;
            if (old != v) continue;
            std::int32_t code = 0;
            return WholeNumber(e->P1, code) ? code : 0;
        }
    return v;
}

std::int32_t TranslateBookCode(const char* text) { return TranslateBookCode(text, g_tables[cbOdhadce]); }

// Compares the code computed from P1, not the Key field, and takes the first match; a miss gives
// the shared empty item, never null.
const BookCodeItem* FindBookCodeByCode(std::int32_t code, const BookCodeItem* table)
{
    if (table)
        for (const BookCodeItem* e = table; e->P1; ++e)
            if (CodeBookCodeOf(e->P1) == code) return e;
    return &g_empty;
}

const BookCodeItem* FindBookCodeByCodeText(const char* text, const BookCodeItem* table)
{
    if (table && text)
        for (const BookCodeItem* e = table; e->P1; ++e)
            if (std::strcmp(e->P1, text) == 0) return e;
    return &g_empty;
}

// Counts from 0, with -1 for a miss, while BookCodeAtIndex counts from 1.
int FindBookCodeIndex(const char* text, const BookCodeItem* table)
{
    if (table && text)
        for (int i = 0; table[i].P1; ++i)
            if (std::strcmp(table[i].P1, text) == 0) return i;
    return -1;
}

const BookCodeItem* FindBookCodeEntry(const TKaString& text, const BookCodeItem* table)
{
    int i = FindBookCodeIndex(text.c_str(), table);
    // Here a miss is null, unlike in FindBookCodeByCodeText, so the result must be tested before
    // use.
    return i < 0 ? nullptr : &table[i];
}

TKaString BookCodeNameByCodeText(const char* text, const BookCodeItem* table)
{
    int i = FindBookCodeIndex(text, table);
    return i < 0 ? TKaString() : TKaString(table[i].Name);
}

TKaString BookCodeNameOfCode(std::int32_t code, const BookCodeItem* table)
{
    if (table)
        for (const BookCodeItem* e = table; e->P1; ++e)
            if (CodeBookCodeOf(e->P1) == code) return TKaString(e->Name);
    return TKaString();
}

// Rows decoded from a file have Value 0, so this search suits tables with their own values: in
// g_branches 9 leads to "P003". The -1 for a miss is also the code of "NAN".
std::int32_t CodeOfValue(std::int32_t value, const BookCodeItem* table)
{
    if (table)
        for (const BookCodeItem* e = table; e->P1; ++e)
            if (e->Value == value) return CodeBookCodeOf(e->P1);
    return -1;
}

const char* CodeTextOfValue(std::int32_t value, const BookCodeItem* table)
{
    if (table)
        for (const BookCodeItem* e = table; e->P1; ++e)
            if (e->Value == value) return e->P1;
    return nullptr;
}

const BookCodeItem* FindBookCodeByValue(std::int32_t value, const BookCodeItem* table, std::size_t& index)
{
    // After a miss index holds the number of rows, or 0 for a null table, so it is a valid
    // position only when the result is not null.
    index = 0;
    if (!table) return nullptr;
    for (; table[index].P1; ++index)
        if (table[index].Value == value) return &table[index];
    return nullptr;
}

const BookCodeItem* BookCodeAtIndex(std::size_t n, const BookCodeItem* table)
{
    // The number is the one NumberedChoices assigns: 1 is the first row, and 0 or a number past
    // the last row gives null.
    if (!table || n == 0 || n > CodeBookCount(table)) return nullptr;
    return &table[n - 1];
}

namespace {

// The array has one item more than the table has rows, for the SEL_END item; a null table gives
// that item alone. It comes from new[], and the caller has to release it.
SelItem* Choices(const BookCodeItem* table, bool numbered)
{
    std::size_t n = CodeBookCount(table);
    auto* out = new SelItem[n + 1];
    // Without numbering the Value is taken as unsigned, so the -1 of the branch "PXXX" becomes
    // 0xFFFFFFFF.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = SelItem{numbered ? static_cast<std::uint32_t>(i + 1) : static_cast<std::uint32_t>(table[i].Value),
                         table[i].Name, nullptr, 0xFFFF};
    out[n] = SelItem{SEL_END, nullptr, nullptr, 0xFFFF};
    return out;
}

}  // namespace

SelItem* NumberedChoices(const BookCodeItem* table) { return Choices(table, true); }
// A chosen number is a Value here, so it leads back to its row through FindBookCodeByValue and not
// through BookCodeAtIndex.
SelItem* ChoicesFromCodeTable(const BookCodeItem* table) { return Choices(table, false); }
