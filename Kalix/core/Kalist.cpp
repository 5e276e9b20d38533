// The owning list.
#include "Kalix/core/Kalist.h"
#include "Kalix/core/KaVisits.h"

#include <cstring>
#include <memory>
#include <typeinfo>
#include <utility>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "platform/vcl/Classes.h"

// The name given here is what a nested list is stored under in a stream, and ReadFrom looks the
// record up by it, so changing the string would make such stored lists unreadable.
KA_REGISTER_CLASS(TKaList, "TKaList", "TKaBasic", TKaList::CreateObj, TKaList::CopyObj)

namespace {

// A list's count stays below 0xFFFF, which means "append" as an index.
constexpr std::size_t kMaxItems = 0xFFFE;

[[noreturn]] void indexError(unsigned index)
{
    throw EListError(AnsiString::Format("Index seznamu mimo rozsah (%u)", index));
}

TKaListPos g_position = {0, nullptr};

// The items this thread's lists handed out or searched (KaVisits.h).
thread_local std::uint64_t g_listVisits = 0;

}  // namespace

std::uint64_t KaListVisits() { return g_listVisits; }

// ---------------------------------------------------------------------------
// Position

TKaListPos& TKaListPos::operator++()
{
    // Stepping stops at the count, so a finished position stays at the end and Index cannot wrap
    // round to 0. A null List never moves.
    if (List && Index < List->GetSize())
        ++Index;
    return *this;
}

// The count is read afresh on each call, so a walk notices items added or removed meanwhile. A
// null List counts as the end, which keeps a loop that tests IsEnd first from calling GetItem
// through it.
bool TKaListPos::IsEnd() const { return !List || Index >= List->GetSize(); }

TKaBasic* TKaListPos::GetItem() const { return List->GetItem(Index); }

// ---------------------------------------------------------------------------
// Construction

TKaList::TKaList() = default;

// Owned items are duplicated so that each list deletes its own object. A reference keeps the same
// pointer and flag, so neither list deletes it, and a null item stays null.
TKaList::TKaList(const TKaList& other) : TKaBasic(other)
{
    m_items.reserve(other.m_items.size());
    m_reference.reserve(other.m_items.size());
    for (std::size_t i = 0; i < other.m_items.size(); ++i) {
        TKaBasic* item = other.m_items[i];
        if (item && other.m_reference[i] == 0)
            item = item->Duplicate();
        m_items.push_back(item);
        m_reference.push_back(other.m_reference[i]);
    }
}

TKaList::~TKaList()
{
    if (!m_items.empty())
        Clear(true);
}

TKaBasic* TKaList::CreateObj() { return new TKaList(); }

// A source that is null or not a list gives a new empty list rather than null.
TKaBasic* TKaList::CopyObj(const TKaBasic* source)
{
    const TKaList* list = dynamic_cast<const TKaList*>(source);
    return list ? new TKaList(*list) : new TKaList();
}

// ---------------------------------------------------------------------------
// Access and editing

TKaBasic* TKaList::GetItem(unsigned short index) const
{
    // The vector's own indexing does no range check; this test is what turns a bad index into
    // EListError.
    if (index >= m_items.size())
        indexError(index);
    ++g_listVisits;
    return m_items[index];
}

bool TKaList::IsReference(unsigned short index) const
{
    if (index >= m_items.size())
        indexError(index);
    return m_reference[index] != 0;
}

// Each call overwrites the record an earlier call returned. Two nested walks that both kept the
// reference would therefore step one shared position.
TKaListPos& TKaList::GetPtr(TKaList* list, unsigned short index)
{
    g_position.Index = index;
    g_position.List = list;
    return g_position;
}

// m_items and m_reference run in parallel: entry i of one describes entry i of the other. Any
// change must hit both at the same position, or ownership flags slide onto the wrong items.
void TKaList::insertAt(TKaBasic* item, unsigned short index, unsigned char reference)
{
    // With at most 0xFFFE items the highest index is 0xFFFD, so a real index never equals 0xFFFF
    // and the count fits the 16 bits of GetSize and of the stream.
    if (m_items.size() >= kMaxItems)
        throw EListError("Seznam nemůže mít více položek");
    // In a list of 3, index 1 moves items 1 and 2 up by one, while 3 or 0xFFFF appends.
    if (index >= m_items.size()) {
        m_items.push_back(item);
        m_reference.push_back(reference);
    } else {
        m_items.insert(m_items.begin() + index, item);
        m_reference.insert(m_reference.begin() + index, reference);
    }
}

void TKaList::Insert(TKaBasic* item, unsigned short index) { insertAt(item, index, 0); }

void TKaList::InsertRef(TKaBasic* item, unsigned short index) { insertAt(item, index, 1); }

unsigned short TKaList::IndexOf(const TKaBasic* item) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == item) {
            // The counter grows by the entries compared: a match at index 2 adds 3, and a miss in
            // a list of 5 adds 5.
            g_listVisits += i + 1;
            return static_cast<unsigned short>(i);
        }
    }
    g_listVisits += m_items.size();
    return 0xFFFF;
}

void TKaList::InsertAfter(TKaBasic* item, TKaBasic* anchor)
{
    const unsigned short i = IndexOf(anchor);
    // The highest i is 0xFFFD, so i + 1 cannot turn into the append mark by accident. For an
    // anchor in last place i + 1 equals the count, which appends.
    insertAt(item, i == 0xFFFF ? 0xFFFF : static_cast<unsigned short>(i + 1), 0);
}

// A missing anchor needs no test here, since the 0xFFFF from IndexOf already means append.
void TKaList::InsertBefore(TKaBasic* item, TKaBasic* anchor) { insertAt(item, IndexOf(anchor), 0); }

void TKaList::InsertRefAfter(TKaBasic* item, TKaBasic* anchor)
{
    const unsigned short i = IndexOf(anchor);
    insertAt(item, i == 0xFFFF ? 0xFFFF : static_cast<unsigned short>(i + 1), 1);
}

void TKaList::InsertRefBefore(TKaBasic* item, TKaBasic* anchor) { insertAt(item, IndexOf(anchor), 1); }

// The reference flag is dropped together with the entry, so a caller unsure whether it must delete
// the item has to ask IsReference first.
TKaBasic* TKaList::Extract(unsigned short index)
{
    if (index >= m_items.size())
        indexError(index);
    TKaBasic* item = m_items[index];
    m_items.erase(m_items.begin() + index);
    m_reference.erase(m_reference.begin() + index);
    return item;
}

TKaBasic* TKaList::Extract(TKaBasic* item)
{
    const unsigned short i = IndexOf(item);
    // An absent item leaves the list as it was and is still returned, so the result does not tell
    // whether it was found.
    if (i != 0xFFFF) {
        m_items.erase(m_items.begin() + i);
        m_reference.erase(m_reference.begin() + i);
    }
    return item;
}

bool TKaList::Remove(TKaBasic* item)
{
    const unsigned short i = IndexOf(item);
    if (i == 0xFFFF)
        return false;
    // The flag has to be read before the erase, which moves the next item's flag into slot i.
    const bool owned = m_reference[i] == 0;
    m_items.erase(m_items.begin() + i);
    m_reference.erase(m_reference.begin() + i);
    if (owned)
        delete item;
    return true;
}

void TKaList::Clear(bool deleteItems)
{
    while (!m_items.empty()) {
        TKaBasic* item = m_items.back();
        const bool owned = m_reference.back() == 0;
        // The entry leaves both vectors before the delete, so an item's destructor that looks at
        // this list no longer finds itself there.
        m_items.pop_back();
        m_reference.pop_back();
        if (deleteItems && owned && item)
            delete item;
    }
}

void TKaList::Assign(const TKaList* other)
{
    Clear(true);
    if (!other)
        return;
    // Copies are owned here even where the source held a reference, and null items keep their
    // place as null.
    for (TKaBasic* item : other->m_items) {
        TKaBasic* copy = nullptr;
        if (item) {
            if (auto* d = dynamic_cast<TKaDataClassObject*>(item))
                copy = new TKaDataClassObject(static_cast<const TKaDataClassObject*>(d));
            else
                copy = item->Duplicate();
        }
        insertAt(copy, 0xFFFF, 0);
    }
}

void TKaList::AssignRef(const TKaList* other)
{
    // Items this list owned are let go without being deleted, so someone else must hold them. The
    // new entries are references too and must outlive their use here.
    Clear(false);
    if (!other)
        return;
    for (TKaBasic* item : other->m_items)
        insertAt(item, 0xFFFF, 1);
}

unsigned short TKaList::ExtractFrom(TKaList* other, bool clearFirst)
{
    if (clearFirst)
        Clear(true);
    if (!other || other == this)
        return 0;
    unsigned short moved = 0;
    while (!other->m_items.empty()) {
        // The check comes before each move, so when the limit is reached the items moved so far
        // stay here and the rest, with their flags, remain in the other list.
        if (m_items.size() >= kMaxItems)
            throw EListError("Seznam nemůže mít více položek");
        m_items.push_back(other->m_items.front());
        m_reference.push_back(other->m_reference.front());
        other->m_items.erase(other->m_items.begin());
        other->m_reference.erase(other->m_reference.begin());
        ++moved;
    }
    return moved;
}

// ---------------------------------------------------------------------------
// Sort

void TKaList::Sort(TKaListCompare compare)
{
    if (m_items.size() < 2 || !compare)
        return;
    // quickSort and its recursion take the comparison from this member, which is set only while a
    // sort runs.
    m_compare = compare;
    quickSort(0, static_cast<int>(m_items.size()) - 1);
    m_compare = nullptr;
}

void TKaList::quickSort(int lo, int hi)
{
    // Hoare partitioning around the middle item. The scans are also bounded
    // by the range, so a comparison that is not a strict order cannot make
    // them run off the list. The smaller part is sorted by recursion and the
    // larger one in the loop, which keeps the depth logarithmic.
    while (lo < hi) {
        // The pivot is kept as a pointer, not an index, because the swaps below may move it to
        // another slot.
        TKaBasic* pivot = m_items[static_cast<std::size_t>((lo + hi) / 2)];
        int i = lo;
        int j = hi;
        // For keys 3, 1, 2 the pivot is 1: i stays at 0, j stops at 1, and the swap gives 1, 3, 2
        // with i = 1 and j = 0. The next round takes the range 1 to 2 with pivot 3 and swaps to 1,
        // 2, 3.
        do {
            while (i < hi && m_compare(m_items[i], pivot))
                ++i;
            while (j > lo && m_compare(pivot, m_items[j]))
                --j;
            if (i <= j) {
                std::swap(m_items[i], m_items[j]);
                // Flags travel with their items; otherwise sorting would change which items get
                // deleted.
                std::swap(m_reference[i], m_reference[j]);
                ++i;
                --j;
            }
        } while (j >= i);
        if (j - lo < hi - i) {
            if (lo < j)
                quickSort(lo, j);
            lo = i;
        } else {
            if (i < hi)
                quickSort(i, hi);
            hi = j;
        }
    }
}

// ---------------------------------------------------------------------------
// Stream form

void TKaList::Write(TStream* stream)
{
    TKaDataWriter writer(stream);
    WriteTo(writer);
    writer.Flush();
}

void TKaList::WriteTo(TKaDataWriter& writer)
{
    // An empty list takes 4 bytes, and one null item adds 4 more. Reference flags are not stored,
    // so everything read back is owned.
    writer.PutU16(0);
    writer.PutU16(static_cast<std::uint16_t>(m_items.size()));
    for (TKaBasic* item : m_items) {
        if (!item) {
            // A null item: an empty class name and no body.
            writer.PutU32(0);
            continue;
        }
        const char* name = item->GetName();
        writer.PutText(name, std::strlen(name));
        // The types are compared exactly because a derived class may have its own stream form,
        // which only its virtual Write knows. ReadFrom must branch in the same way.
        if (typeid(*item) == typeid(TKaDataClassObject))
            static_cast<TKaDataClassObject*>(item)->WriteTo(writer);
        else if (typeid(*item) == typeid(TKaList))
            static_cast<TKaList*>(item)->WriteTo(writer);
        else
            item->Write(writer.Stream());
    }
}

void TKaList::Read(TStream* stream, bool classless)
{
    TKaDataReader reader(stream);
    ReadFrom(reader, classless);
}

namespace {

// The record of a registered class that can be created by name; a name that
// is not registered, or that names a class without create function, cannot
// be read (its body has no stored length).
ClassRecord* creatableListClass(std::string_view name)
{
    // Callers use r->create without a test of their own, so both the record and its create
    // function are checked here.
    ClassRecord* r = TKaClass::FindClass(name.data(), name.size());
    if (!r || !r->create)
        KaStreamReadError(name);
    return r;
}

}  // namespace

void TKaList::ReadFrom(TKaDataReader& reader, bool classless)
{
    // A list inside a list recurses through here with the same reader, so each level holds its own
    // Nest until it returns.
    TKaDataReader::Nest nest(reader);
    const std::uint16_t version = reader.U16();
    if (version != 0)
        throw EKaException("chybná verze třídy TKaList");
    // For a count of 3 at least 12 bytes must remain. These header checks come before Clear, so a
    // bad version or count leaves the present items in place.
    const std::uint16_t count = reader.U16();
    // Every item takes at least its 4-byte name length.
    reader.Require(std::uint64_t(count) * 4);
    if (count >= 0xFFFF)
        KaStreamReadError();
    Clear(true);
    m_items.reserve(count);
    m_reference.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        const std::string_view name = reader.Text();
        if (name.empty()) {
            insertAt(nullptr, 0xFFFF, 0);
            continue;
        }
        ClassRecord* r = creatableListClass(name);
        TKaBasic* item = r->create();
        if (!item)
            KaStreamReadError();
        insertAt(item, 0xFFFF, 0);  // owned from now on, also when reading fails
        if (typeid(*item) == typeid(TKaDataClassObject)) {
            auto* d = static_cast<TKaDataClassObject*>(item);
            if (classless)
                d->ReadUnknownExFrom(reader);
            else
                d->ReadFrom(reader);
        } else if (typeid(*item) == typeid(TKaList)) {
            // classless applies to this list's own data objects; a nested list reads its items in
            // the ordinary way.
            static_cast<TKaList*>(item)->ReadFrom(reader, false);
        } else {
            // Other classes read from the TStream itself, so the reader hands it over with Sync
            // and must call Resync afterwards to continue behind the item's body.
            TStream* s = reader.Sync();
            item->Read(s);
            reader.Resync();
        }
    }
}

// Walks the same layout as ReadFrom without building a list, so a change to the stream form has to
// be made in both.
void TKaList::SkipList(TKaDataReader& reader)
{
    TKaDataReader::Nest nest(reader);
    const std::uint16_t version = reader.U16();
    if (version != 0)
        throw EKaException("chybná verze třídy TKaList");
    const std::uint16_t count = reader.U16();
    reader.Require(std::uint64_t(count) * 4);
    for (unsigned i = 0; i < count; ++i) {
        const std::string_view name = reader.Text();
        if (name.empty())
            continue;
        ClassRecord* r = creatableListClass(name);
        if (r == TKaDataClassObject::class_desc.GetRecord()) {
            TKaDataClassObject::SkipRecord(reader);
        } else if (r == TKaList::class_desc.GetRecord()) {
            SkipList(reader);
        } else {
            // The body has no stored length, so the way past it is to let a temporary object read
            // it. The object is deleted at the end of the round, also when reading throws.
            std::unique_ptr<TKaBasic> item(r->create());
            if (!item)
                KaStreamReadError();
            TStream* s = reader.Sync();
            item->Read(s);
            reader.Resync();
        }
    }
}
