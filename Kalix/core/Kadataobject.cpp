// Data classes, data objects, their stream form and their registry form.
#include "Kalix/core/Kadataobject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <typeinfo>
#include <unordered_map>

#include "Kalix/core/KaItemMiss.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Karegistry.h"
#include "platform/vcl/Classes.h"
#include "platform/win/Codepage.h"

// Keeps the values of a data object in one raw buffer laid out by a class description, and moves
// them to and from streams and the registry. TKaDataClass turns its items into slots, each with a
// state byte and an aligned value; TKaDataClassObject allocates the buffer from them and owns the
// objects most pointer slots hold. Accessors go through GetTypedData(), which walks a dotted path
// with resolve() and checks the type. Streams pass through TKaDataWriter, which must be flushed,
// and TKaDataReader, which puts the stream's position back when it ends. A class may gain items
// while objects exist, so ensureLayout() comes before slots are used.
KA_REGISTER_CLASS(TKaDataObject, "TKaDataObject", "TKaBasic", nullptr, nullptr)
KA_REGISTER_CLASS(TKaDataClassObject, "TKaDataClassObject", "TKaDataObject", TKaDataClassObject::CreateObj,
                  TKaDataClassObject::CopyObj)
KA_REGISTER_CLASS(TKaDataEmptyObject, "TKaDataEmptyObject", "TKaDataObject", TKaDataEmptyObject::CreateObj,
                  TKaDataEmptyObject::CopyObj)

namespace {

// Registered under its name only; no class of the system uses it.
const TKaClass g_dataBaseObjectClass(TKaClass::RegistryClass("TKaDataBaseObject", "TKaDataObject", nullptr, nullptr));

// Thrown by ReadFrom() when a record carries a higher version than the registered class of its
// name.
const char* const kNewerVersion = "Načítaný soubor je uložen novější verzí programu";

// Deepest nesting of records and lists a reader follows.
constexpr int kMaxNesting = 100;
// Counted per thread and not per reader: an object that reads itself from the plain stream opens a
// reader of its own, and its depth must add to that of the records around it.
thread_local int t_nesting = 0;

// ---------------------------------------------------------------------------
// Type tables

bool isNumeric(unsigned char t) { return (t >= DT_BOOL && t <= DT_DOUBLE) || t == DT_INT64 || t == DT_QWORD; }

// A type code the stream form knows as an item type.
bool isStreamType(unsigned char t) { return t >= DT_BOOL && t <= DT_QWORD && t != DT_LIST_CLASS; }

// Element types an array may have in the stream form.
bool isStreamElement(unsigned char t)
{
    return (t >= DT_BOOL && t <= DT_EXPRESSION) || t == DT_TEMPLATE || t == DT_FILE || (t >= DT_BOOK_CODE && t <= DT_QWORD);
}

// Element types an array may have in memory (the Pointer elements are never
// streamed).
bool isMemoryElement(unsigned char t) { return isStreamElement(t) || t == DT_POINTER; }

// The three types hold the same kind of object, a TKaRichTextStorage, so their accessors may reach
// each other's items.
bool isText(unsigned char t) { return t == DT_RICH_STRING || t == DT_RICH_TEXT || t == DT_TEMPLATE; }

// Value size in memory; 0 for types without a value.
std::uint32_t valueSize(unsigned char t)
{
    // Arrays and records fall to the default and give 0: addSlot() sizes an array by its elements,
    // and a records item gets a state byte but no room for a value.
    switch (t) {
    case DT_BOOL:
    case DT_BYTE:
    case DT_INT8:
        return 1;
    case DT_WORD:
    case DT_INT16:
        return 2;
    case DT_DWORD:
    case DT_INT32:
        return 4;
    case DT_DOUBLE:
    case DT_INT64:
    case DT_QWORD:
        return 8;
    case DT_STRING:
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_EXPRESSION:
    case DT_RESERVED13:
    case DT_RESERVED14:
    case DT_RESERVED15:
    case DT_TEMPLATE:
    case DT_POINTER:
    case DT_RESERVED18:
    case DT_LIST:
    case DT_DATA_OBJECT:
    case DT_BASIC:
    case DT_FILE:
    case DT_BUNDLE:
    case DT_DATA_OBJECT_REF:
    case DT_BOOK_CODE:
        return sizeof(void*);
    default:
        return 0;
    }
}

// Value size in the nominal layout of the class (pointers take 4 bytes).
std::uint32_t nominalSize(unsigned char t)
{
    // With 8-byte pointers a Double or Int64 is as wide as a pointer; the isNumeric() test keeps
    // these at 8 while a string or list item counts as 4.
    const std::uint32_t s = valueSize(t);
    return s == sizeof(void*) && !isNumeric(t) ? 4 : s;
}

// The fewest bytes a stored value of the type takes.
std::uint32_t minStoredSize(unsigned char t)
{
    // Readers multiply this by a stored count and call Require() before they loop or allocate. An
    // array said to hold 1000 doubles is refused at once unless 8000 bytes remain. A string takes
    // at least its 4-byte length, an expression two such lengths, a formatted text its closing
    // NUL.
    switch (t) {
    case DT_STRING:
    case DT_BOOK_CODE:
    case DT_FILE:
        return 4;
    case DT_EXPRESSION:
        return 8;
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE:
        return 1;
    default:
        return valueSize(t);
    }
}

// Rounds v up to a multiple of a: alignUp(13, 8) is 20 / 8 * 8 = 16. An alignment of 0 comes from
// types without a value; the test keeps it from being divided by.
std::uint32_t alignUp(std::uint32_t v, std::uint32_t a) { return a > 1 ? (v + a - 1) / a * a : v; }

std::uint32_t hashName(const char* s, std::size_t n)
{
    // FNV-1a over the raw bytes, wrapping at 32 bits. Case counts, so "Name" and "NAME" are
    // different items. Slots store this hash, so addSlot(), rehash() and FindSlot() must keep
    // using the same function.
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ static_cast<unsigned char>(s[i])) * 16777619u;
    return h;
}

template <class T>
T& at(unsigned char* buffer, std::uint32_t offset)
{
    // No check is made: the offset must be a slot's valueOffset and T the type initValue() put
    // there.
    return *reinterpret_cast<T*>(buffer + offset);
}

// ---------------------------------------------------------------------------
// Item paths

// One component of a path: [begin, end); next is where the following
// component starts (end itself at the end of the path).
struct Component {
    // Both pointers point into the caller's path, so a component is good only as long as that
    // string.
    const char* begin;
    const char* end;
    const char* next;
    bool last;
};

Component component(const char* p)
{
    // For "A.B" the first call gives "A" with next at "B" and last false, the second gives "B"
    // with last true. A path ending in a dot yields one more, empty component, which no ordinary
    // item name matches.
    const char* e = p;
    while (*e && *e != '.')
        ++e;
    return {p, e, *e ? e + 1 : e, *e == 0};
}

// An index component: "%" takes the index argument, "#N" the number N modulo
// 65536. Anything else is not an index.
bool parseIndex(const Component& c, unsigned short argument, unsigned& out)
{
    const std::size_t n = static_cast<std::size_t>(c.end - c.begin);
    // The argument is taken as it stands, also when it is the default 0xFFFF; the caller compares
    // the result with the count.
    if (n == 1 && c.begin[0] == '%') {
        out = argument;
        return true;
    }
    // A lone "#" has no digits and is refused here, before the loop could let it pass as 0.
    if (n < 2 || c.begin[0] != '#')
        return false;
    unsigned v = 0;
    for (const char* p = c.begin + 1; p < c.end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        // Cutting to 16 bits at each digit gives the same result as cutting at the end and cannot
        // overflow: "#65537" becomes 1.
        v = (v * 10 + static_cast<unsigned>(*p - '0')) & 0xFFFF;
    }
    out = v;
    return true;
}

// ---------------------------------------------------------------------------
// The data-class registry

struct ClassRegistry {
    // The order of registration, which the hash map does not keep; GetRegisteredClasses() hands it
    // out.
    std::vector<TKaDataClass*> order;
    // The keys are views of the classes' own name strings, so a name must stay in place until its
    // class is unregistered.
    std::unordered_map<std::string_view, TKaDataClass*> byName;
};

// A plain pointer, null before any constructor runs: data classes may be static objects of other
// source files, whose order of construction is not fixed. The first one to need the registry
// creates it, and a destructor that finds it without entries deletes it.
ClassRegistry* g_classes = nullptr;

// Older class names and the names that replaced them.
const char* const kRenamed[][2] = {
    {"DC_QZ_KONSTRUKCE", "DC_KONSTRUKCE"},
    {"DC_QZ_POZEMEK", "DC_POZEMEK"},
    {"DC_QZ_PROTOKOLY_ITEM", "DC_PROTOKOLY_ITEM"},
    {"DC_QZ_PROTOKOLY_SUBITEM", "DC_PROTOKOLY_SUBITEM"},
    {"DC_QZ_PODKLADY", "DC_PODKLADY"},
    {"DC_QZ_SOUBOR", "DC_SOUBOR"},
    {"DC_PODLAZI_VECNA", "DC_PODLAZI"},
};

}  // namespace

// ---------------------------------------------------------------------------
// Errors

void KaStreamReadError(std::string_view detail)
{
    // Throws in every case and does not return; callers such as readItems() go on after a failed
    // check as if it had passed. The detail is often a name taken from the stream, so it is cut to
    // 200 bytes.
    AnsiString text("Chyba při čtení z proudu");
    if (!detail.empty()) {
        text += " [";
        text += AnsiString(detail.substr(0, 200));
        text += "]";
    }
    throw EReadError(text);
}

// ---------------------------------------------------------------------------
// TKaDataClass

TKaDataClass::TKaDataClass(const char* name, unsigned short version, DataItem* items, unsigned char,
                           TKaInitHook init, TKaUpgradeHook upgrade, bool registerClass)
    : m_name(name), m_version(version), m_ownsItems(items == nullptr), m_register(registerClass), m_init(init),
      m_upgrade(upgrade)
{
    // Created even for a class that is not to be registered; the destructor removes it again if it
    // holds no entry.
    if (!g_classes)
        g_classes = new ClassRegistry();
    if (items) {
        // The table has no count: an entry with a null name must end it. Without a table nothing
        // is inserted and nothing registered here, whatever registerClass says; such a class gets
        // its items later through InsertItem().
        for (DataItem* i = items; i->name; ++i)
            InsertItem(i);
        if (name && registerClass)
            RegisterDataClass(this);
    }
}

TKaDataClass::~TKaDataClass()
{
    // Holds just the items made by the InsertItem() that copies its name. Items of a static table
    // are not in it and must not be deleted.
    for (DataItem* i : m_owned) {
        delete[] i->name;
        delete i;
    }
    // Needs m_name and g_classes, so it comes before the registry may be deleted.
    if (m_register)
        UnRegisterDataClass(this);
    // Tests the registered classes and not the living ones: an unregistered class that goes last
    // also clears the registry away.
    if (g_classes && g_classes->order.empty()) {
        delete g_classes;
        g_classes = nullptr;
    }
}

std::uint32_t TKaDataClass::InsertItem(DataItem* item)
{
    // The offset returned is a nominal one, with one state byte per value and no alignment: a
    // string takes 4 + 1 = 5 bytes, an array of 10 words 10 * (2 + 1) = 30. Objects do not use it;
    // their buffers follow the slots made by addSlot().
    std::uint32_t size = nominalSize(item->type) + 1;
    if (item->type == DT_ARRAY)
        size = item->count * (nominalSize(item->sub.ElementType()) + 1);
    else if (item->type == DT_RECORDS)
        size = item->count * (item->sub.Class() ? item->sub.Class()->GetSize() : 0);
    const std::uint32_t offset = m_size;
    item->offset = offset;
    m_size += size;
    const std::size_t len = item->name ? std::strlen(item->name) : 0;
    // A second item of the same name takes nominal room, so later offsets stay put, but gets no
    // slot: paths, streams and GetItem() know the first one.
    if (!FindSlot(item->name ? item->name : "", len))
        addSlot(item);
    return offset;
}

std::uint32_t TKaDataClass::InsertItem(const char* name, unsigned char type, DataItemSub sub, std::uint32_t count)
{
    // The name is copied because the caller's may change at once: readUnknownBody() passes the
    // text of a string it reuses for the next entry. The item goes into m_owned before it is
    // inserted, and the destructor frees both.
    const std::size_t len = name ? std::strlen(name) : 0;
    char* copy = new char[len + 1];
    if (len)
        std::memcpy(copy, name, len);
    copy[len] = 0;
    DataItem* item = new DataItem{copy, type, sub, 0, 0, 0, nullptr};
    // For other types the count stays 0, whatever was passed.
    if (type == DT_ARRAY || type == DT_RECORDS)
        item->count = count;
    m_owned.push_back(item);
    return InsertItem(item);
}

void TKaDataClass::addSlot(DataItem* item)
{
    TKaItemSlot s{};
    s.item = item;
    s.name = item->name ? item->name : "";
    s.nameLength = static_cast<std::uint32_t>(std::strlen(s.name));
    s.type = item->type;
    s.hash = hashName(s.name, s.nameLength);
    // The state byte follows the previous slot directly, and the value is aligned after it. A
    // Dword as first item has its state at 0, its value at 4 and ends at 8; a Bool after it has
    // its state at 8, its value at 9 and ends at 10.
    s.stateOffset = m_physicalSize;
    if (s.type == DT_ARRAY) {
        s.elementType = item->sub.ElementType();
        // An element type that memory cannot hold makes an array of 0 elements: it keeps its place
        // and one state byte, and any index into it is out of range.
        s.count = isMemoryElement(s.elementType) ? item->count : 0;
        s.elementSize = valueSize(s.elementType);
        // One state byte per element (at least one: the array's own).
        const std::uint32_t states = std::max<std::uint32_t>(s.count, 1);
        // The state bytes stand together before the values. Three words from offset 10 on have
        // their states at 10 to 12, their values at 14, 16 and 18, and end at 20.
        s.valueOffset = alignUp(m_physicalSize + states, s.elementSize);
        s.end = s.valueOffset + s.count * s.elementSize;
    } else {
        const std::uint32_t vs = valueSize(s.type);
        s.valueOffset = alignUp(m_physicalSize + 1, vs);
        s.end = s.valueOffset + vs;
    }
    m_physicalSize = s.end;
    m_slots.push_back(s);
    // Keeps the table at most half full. FindSlot() stops at an empty cell, so a full table would
    // make the search for an unknown name endless. The first slot also comes this way, as the
    // table then has size 0.
    if (m_slots.size() * 2 > m_hash.size())
        rehash();
    else {
        const std::size_t mask = m_hash.size() - 1;
        std::size_t h = s.hash & mask;
        while (m_hash[h])
            h = (h + 1) & mask;
        // Holds the slot's index plus 1, since 0 marks an empty cell.
        m_hash[h] = static_cast<std::int32_t>(m_slots.size());
    }
}

void TKaDataClass::rehash()
{
    // The size stays a power of two because the hash is cut with size - 1 as a mask. Growing to at
    // least four cells per slot leaves room: the ninth slot takes the table from 16 to 64.
    std::size_t n = 16;
    while (n < m_slots.size() * 4)
        n *= 2;
    m_hash.assign(n, 0);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        std::size_t h = m_slots[i].hash & (n - 1);
        while (m_hash[h])
            h = (h + 1) & (n - 1);
        m_hash[h] = static_cast<std::int32_t>(i + 1);
    }
}

const TKaItemSlot* TKaDataClass::FindSlot(const char* name, std::size_t length) const
{
    // A class without items has no table, and the mask below would be made from size 0.
    if (m_hash.empty())
        return nullptr;
    const std::uint32_t h = hashName(name, length);
    const std::size_t mask = m_hash.size() - 1;
    // Goes from the hash's own cell to the next ones, wrapping at the end, in the same steps by
    // which the slot was placed. The result points into m_slots, which may move when an item is
    // added; fetch the slot again after InsertItem().
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const std::int32_t k = m_hash[i];
        if (!k)
            return nullptr;
        const TKaItemSlot& s = m_slots[static_cast<std::size_t>(k - 1)];
        if (s.hash == h && s.nameLength == length && std::memcmp(s.name, name, length) == 0)
            return &s;
    }
}

DataItem* TKaDataClass::GetItem(const char* name) const
{
    if (!name)
        return nullptr;
    const TKaItemSlot* s = FindSlot(name, std::strlen(name));
    return s ? s->item : nullptr;
}

DataItem* TKaDataClass::GetItem(std::string_view name) const
{
    const TKaItemSlot* s = FindSlot(name.data(), name.size());
    return s ? s->item : nullptr;
}

DataItem* TKaDataClass::GetItem(unsigned long index) const
{
    // Counts slots, so an item left out for its repeated name has no index.
    return index < m_slots.size() ? m_slots[index].item : nullptr;
}

DataItem* TKaDataClass::GetItemEx(const char* path, unsigned short) const
{
    if (!path || !*path)
        return nullptr;
    // Walks class descriptions alone, without an object, so the answer says what a path could
    // reach and not whether a list is long enough or a nested object exists.
    const TKaDataClass* cls = this;
    const char* p = path;
    for (int guard = 0; cls && guard < 256; ++guard) {
        const Component c = component(p);
        const TKaItemSlot* s = cls->FindSlot(c.begin, static_cast<std::size_t>(c.end - c.begin));
        if (!s)
            return nullptr;
        if (c.last)
            return s->item;
        switch (s->type) {
        case DT_DATA_OBJECT:
        case DT_DATA_OBJECT_REF:
            // May be null, as a nested object need not declare its class; the loop then ends and
            // the item counts as not found.
            cls = s->item->sub.Class();
            p = c.next;
            break;
        case DT_LIST:
        case DT_RECORDS: {
            // The component after a list is passed over without a look at its form, and a path
            // that ends there names an element and not an item. "LIST.#0.NAME" gives the item NAME
            // of the list's class, "LIST.#0" gives null.
            const Component idx = component(c.next);
            if (idx.last)
                return nullptr;
            cls = s->item->sub.Class();
            p = idx.next;
            break;
        }
        case DT_BUNDLE:
        case DT_BASIC:
            return nullptr;
        default:
            return s->item;  // a simple item or an array ends the walk
        }
    }
    return nullptr;
}

TKaDataClass* TKaDataClass::FindDataClass(std::string_view name)
{
    if (!g_classes)
        return nullptr;
    auto it = g_classes->byName.find(name);
    if (it != g_classes->byName.end())
        return it->second;
    // Tried after the direct search, so a class registered under an old name still wins. A stored
    // record named DC_QZ_SOUBOR is read with DC_SOUBOR if that class is registered.
    for (const auto& r : kRenamed) {
        if (name == r[0]) {
            auto n = g_classes->byName.find(r[1]);
            return n != g_classes->byName.end() ? n->second : nullptr;
        }
    }
    return nullptr;
}

TKaDataClass* TKaDataClass::FindDataClass(const char* name)
{
    if (!name)
        return nullptr;
    return FindDataClass(std::string_view(name));
}

void TKaDataClass::RegisterDataClass(TKaDataClass* dataClass)
{
    if (!dataClass || !dataClass->m_register || !dataClass->m_name)
        return;
    if (!g_classes)
        g_classes = new ClassRegistry();
    // The first class of a name keeps it: emplace() changes nothing for a second one, and order
    // then gets no entry either, so the two stay in step.
    if (g_classes->byName.emplace(dataClass->m_name, dataClass).second)
        g_classes->order.push_back(dataClass);
}

void TKaDataClass::UnRegisterDataClass(TKaDataClass* dataClass)
{
    if (!dataClass || !dataClass->m_register || !dataClass->m_name || !g_classes)
        return;
    // Only the class's own entry: a second class of the same name was never
    // entered and must not take the first one's entry with it.
    auto it = g_classes->byName.find(dataClass->m_name);
    if (it == g_classes->byName.end() || it->second != dataClass)
        return;
    g_classes->byName.erase(it);
    auto& o = g_classes->order;
    o.erase(std::remove(o.begin(), o.end(), dataClass), o.end());
}

bool TKaDataClass::IsRegistredDC(TKaDataClass* dataClass)
{
    // Goes by the name and not by the pointer: a second class of a registered name gets true as
    // well.
    return dataClass && dataClass->m_name && g_classes && g_classes->byName.count(dataClass->m_name) != 0;
}

bool TKaDataClass::IsCorrectSubType(DataItem* item)
{
    if (!item)
        return false;
    switch (item->type) {
    case DT_BUNDLE: {
        const char* n = item->sub.ClassName();
        return n && TKaClass::FindClass(n) != nullptr;
    }
    case DT_RECORDS:
    case DT_LIST:
        // List elements and records cannot be made without their class, so it must be present and
        // registered. A nested object, below, may leave it open.
        return item->sub.Class() && IsRegistredDC(item->sub.Class());
    case DT_ARRAY:
        // The raw value is tested besides the element type, so a sub field that holds more than a
        // type code is refused.
        return item->sub.ElementType() >= 1 && item->sub.ElementType() <= 30 && item->sub.Raw() <= 30;
    case DT_DATA_OBJECT:
    case DT_DATA_OBJECT_REF:
        return !item->sub.Class() || IsRegistredDC(item->sub.Class());
    default:
        return true;
    }
}

void TKaDataClass::ImportClasses(const std::vector<TKaDataClass*>& list)
{
    for (TKaDataClass* c : list) {
        // The search also tries the old names, so a class called DC_QZ_POZEMEK is left out when
        // DC_POZEMEK is there.
        if (c && c->m_name && !FindDataClass(std::string_view(c->m_name))) {
            // Set first, because RegisterDataClass() returns at once without it; it also makes the
            // destructor take the entry out again.
            c->m_register = true;
            RegisterDataClass(c);
        }
    }
}

std::vector<TKaDataClass*> TKaDataClass::GetRegisteredClasses()
{
    // A copy, so the caller may go through it while classes come and go.
    return g_classes ? g_classes->order : std::vector<TKaDataClass*>();
}

// ---------------------------------------------------------------------------
// Writer

namespace {
constexpr std::size_t kChunk = TKaDataWriter::kChunk;
}

TKaDataWriter::TKaDataWriter(TStream* stream) : m_stream(stream), m_buffer(new char[kChunk]) {}

// Does not flush: what is still buffered is lost unless Flush() or Stream() was called before. A
// destructor could not report a failed write without throwing.
TKaDataWriter::~TKaDataWriter() = default;

void TKaDataWriter::putLarge(const void* data, std::size_t count)
{
    // The bytes already buffered belong before these.
    Flush();
    if (count < kChunk) {
        std::memcpy(m_buffer.get(), data, count);
        m_used = count;
        return;
    }
    const char* p = static_cast<const char*>(data);
    while (count) {
        // WriteBuffer() takes an int, so a large block goes in pieces of at most 0x40000000 bytes:
        // 3 GB makes three calls.
        const std::size_t n = std::min<std::size_t>(count, 0x40000000);
        m_stream->WriteBuffer(p, static_cast<int>(n));
        p += n;
        count -= n;
    }
}

void TKaDataWriter::Flush()
{
    if (m_used) {
        m_stream->WriteBuffer(m_buffer.get(), static_cast<int>(m_used));
        m_used = 0;
    }
}

// The way out for objects that write to a plain stream themselves. Flushing first puts their bytes
// after what was written so far; the writer may go on afterwards, as its buffer is empty.
TStream* TKaDataWriter::Stream()
{
    Flush();
    return m_stream;
}

// ---------------------------------------------------------------------------
// Reader

TKaDataReader::TKaDataReader(TStream* stream) : m_stream(stream), m_memory(dynamic_cast<TMemoryStream*>(stream) != nullptr)
{
    // A memory stream is read in place without a buffer; any other stream fills m_own in chunks.
    // The mode is settled once, by the cast above, and Resync() sets the pointers for it.
    Resync();
}

// The buffer has usually read ahead of what was used. Sync() moves the stream back to the first
// unused byte, so code that goes on with the stream after the reader finds the next value.
TKaDataReader::~TKaDataReader()
{
    try {
        Sync();
    } catch (...) {
        // The position is only a courtesy to the caller; a stream that cannot
        // seek now has failed already.
    }
}

void TKaDataReader::Resync()
{
    // Takes the stream's own position as the new starting point. Needed after anyone else has read
    // from the stream, as the pointers kept here know nothing of it.
    if (m_memory) {
        auto* ms = static_cast<TMemoryStream*>(m_stream);
        const char* base = static_cast<const char*>(ms->Memory());
        m_size = ms->Size();
        std::int64_t pos = ms->Position();
        // A memory stream may stand beyond its end; the pointer must stay within the block.
        pos = std::clamp<std::int64_t>(pos, 0, m_size);
        m_cur = base + pos;
        m_end = base + m_size;
        m_endPos = m_size;
    } else {
        const std::int64_t pos = m_stream->Position();
        // At least the present position, so that a stream standing past its end has 0 bytes left
        // and not a negative number.
        m_size = std::max<std::int64_t>(m_stream->Size(), pos);
        m_cur = m_end = m_own.get();
        // Kept throughout the reader: m_endPos is the stream position that belongs to m_end,
        // whatever part of the buffer has been used.
        m_endPos = pos;
    }
}

TStream* TKaDataReader::Sync()
{
    // The position of the next unused byte: with m_endPos at 5000 and 200 bytes unread it is 4800.
    const std::int64_t pos = m_endPos - (m_end - m_cur);
    if (m_memory) {
        m_stream->SetPosition(pos);
    } else {
        // Seeks only when it must, so a stream that was read exactly to its buffer's end need not
        // be able to.
        if (m_stream->Position() != pos)
            m_stream->SetPosition(pos);
        // Drops the buffer, because the caller may move the stream next. Resync() must follow
        // before reading on.
        m_cur = m_end = m_own.get();
        m_endPos = pos;
    }
    return m_stream;
}

std::uint64_t TKaDataReader::Remaining() const
{
    // Counts the buffered bytes that are still unread as well as those the stream has yet to give.
    const std::int64_t pos = m_endPos - (m_end - m_cur);
    return m_size > pos ? static_cast<std::uint64_t>(m_size - pos) : 0;
}

void TKaDataReader::fail() const { KaStreamReadError(); }

void TKaDataReader::Require(std::uint64_t count) const
{
    // Consumes nothing. Called with a size computed from a stored count, so that a damaged count
    // fails before memory is allocated or a long loop begins.
    if (count > Remaining())
        fail();
}

void TKaDataReader::fill(std::size_t count)
{
    const std::size_t have = static_cast<std::size_t>(m_end - m_cur);
    // Compares with what is buffered, so a repeated request costs nothing.
    if (have >= count)
        return;
    // In memory mode m_end is already the end of the data, so a shortage cannot be mended.
    if (m_memory || count > Remaining())
        fail();
    // Keep what is buffered, read at least a chunk more.
    const std::uint64_t more = std::min<std::uint64_t>(Remaining() - have, std::max<std::size_t>(count - have, kChunk));
    const std::size_t need = have + static_cast<std::size_t>(more);
    // A new buffer at least doubles, so a long text fetched step by step is not copied at every
    // step.
    if (need > m_ownSize) {
        std::size_t size = std::max<std::size_t>(m_ownSize * 2, kChunk);
        while (size < need)
            size *= 2;
        std::unique_ptr<char[]> n(new char[size]);
        if (have)
            std::memcpy(n.get(), m_cur, have);
        m_own = std::move(n);
        m_ownSize = size;
    } else if (have) {
        // Unread bytes slide to the front of the same buffer, and the two ranges may overlap,
        // hence memmove. Views taken from the reader before this point no longer show their bytes:
        // use or copy a name before reading on.
        std::memmove(m_own.get(), m_cur, have);
    }
    m_cur = m_own.get();
    m_end = m_cur + have;
    std::size_t left = static_cast<std::size_t>(more);
    while (left) {
        const int n = static_cast<int>(std::min<std::size_t>(left, 0x40000000));
        // m_end and m_endPos move together after each piece, so the position is still right if a
        // later piece throws.
        m_stream->ReadBuffer(const_cast<char*>(m_end), n);
        m_end += n;
        m_endPos += n;
        left -= static_cast<std::size_t>(n);
    }
}

void TKaDataReader::Skip(std::uint64_t count)
{
    const std::uint64_t have = static_cast<std::uint64_t>(m_end - m_cur);
    if (count <= have) {
        m_cur += count;
        return;
    }
    // Checked before anything moves, so a failed skip leaves the position where it was.
    Require(count);
    if (m_memory) {
        m_cur += count;
        return;
    }
    // Passes the rest by seeking, without reading it. With 100 bytes buffered and 300 to skip,
    // m_endPos moves on by 200.
    m_endPos += static_cast<std::int64_t>(count - have);
    m_cur = m_end = m_own.get();
    m_stream->SetPosition(m_endPos);
}

std::string_view TKaDataReader::Lookahead(std::size_t count)
{
    // Near the end of the data the view is shorter than asked, with no error; callers must look at
    // its size. Nothing is consumed.
    const std::uint64_t rem = Remaining();
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, rem));
    if (static_cast<std::size_t>(m_end - m_cur) < n)
        fill(n);
    return std::string_view(m_cur, n);
}

int TKaDataReader::Peek(std::size_t ahead)
{
    // Asks for one byte more than the distance, so that the wanted byte is the last of the view;
    // -1 means it lies past the end.
    const std::string_view v = Lookahead(ahead + 1);
    return v.size() > ahead ? static_cast<unsigned char>(v[ahead]) : -1;
}

TKaDataReader::Nest::Nest(TKaDataReader&)
{
    // Tested before counting: a constructor that throws gets no destructor call, so the count must
    // still be untouched. The hundredth level passes, the one after it throws.
    if (t_nesting >= kMaxNesting)
        KaStreamReadError("příliš hluboké vnoření");
    ++t_nesting;
}

TKaDataReader::Nest::~Nest() { --t_nesting; }

// ---------------------------------------------------------------------------
// Formatted text

namespace {

// Takes an int so that the -1 a source gives past its end is no blank; the loops that pass over
// blanks stop there.
bool isRtfBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\b'; }

bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Bytes of a source of stored bytes, fetched on demand.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The byte at i, or -1 past the end.
    virtual int At(std::size_t i) = 0;
};

class ViewSource : public ByteSource {
public:
    explicit ViewSource(std::string_view v) : m_v(v) {}
    int At(std::size_t i) override { return i < m_v.size() ? static_cast<unsigned char>(m_v[i]) : -1; }

private:
    std::string_view m_v;
};

class ReaderSource : public ByteSource {
public:
    // The total is taken once, so the reader must not move on while this source is in use. It just
    // looks ahead; the caller consumes the value afterwards.
    explicit ReaderSource(TKaDataReader& r) : m_reader(r), m_total(r.Remaining()) {}
    int At(std::size_t i) override
    {
        if (i >= m_view.size()) {
            if (i >= m_total)
                return -1;
            // Fetches the view anew, as the reader may have moved its buffer. Its size grows from
            // 256 to 768 to 1792 bytes and so on, so walking a long text byte by byte asks the
            // reader rarely.
            m_view = m_reader.Lookahead(std::max<std::size_t>(i + 1, m_view.size() * 2 + 256));
        }
        return static_cast<unsigned char>(m_view[i]);
    }

private:
    TKaDataReader& m_reader;
    std::uint64_t m_total;
    std::string_view m_view;
};

// The length of the self-delimiting value at the start of the source, or 0
// when the source ends inside it.
std::size_t storedLength(ByteSource& src)
{
    // Stored texts carry no length, so the end has to be found from the content: the closing brace
    // of an RTF text, the first NUL of a plain one. A byte more or less would put the reader out
    // of step with all that follows.
    std::size_t k = 0;
    while (isRtfBlank(src.At(k)))
        ++k;
    static const char kRtf[] = "{\\rtf";
    bool rtf = true;
    for (std::size_t j = 0; j < 5; ++j) {
        if (src.At(k + j) != static_cast<unsigned char>(kRtf[j])) {
            rtf = false;
            break;
        }
    }
    // Counted from the start and not from k: leading blanks belong to a plain text.
    if (!rtf) {
        // Plain text up to and including the first NUL.
        for (std::size_t i = 0;; ++i) {
            const int c = src.At(i);
            if (c < 0)
                return 0;
            if (c == 0)
                return i + 1;
        }
    }
    // Starts behind the opening brace, with that group already counted. In {\rtf1 a\}b} the
    // escaped brace is passed over as a symbol and the last one brings the depth to 0, so the
    // length is 12.
    std::size_t i = k + 1;
    int depth = 1;
    for (;;) {
        const int c = src.At(i);
        if (c < 0)
            return 0;
        if (c == '\\') {
            const int d = src.At(i + 1);
            if (d < 0)
                return 0;
            if (!isLetter(d)) {
                i += 2;  // a control symbol: \{ \} \\ \' \* ...
                continue;
            }
            std::size_t j = i + 1;
            while (isLetter(src.At(j)))
                ++j;
            const bool bin = j - (i + 1) == 3 && src.At(i + 1) == 'b' && src.At(i + 2) == 'i' && src.At(i + 3) == 'n';
            bool negative = false;
            // A control word may be followed by a signed number and one space; all of them belong
            // to the word and are passed together.
            if (src.At(j) == '-') {
                negative = true;
                ++j;
            }
            std::uint64_t param = 0;
            bool hasParam = false;
            while (isDigit(src.At(j))) {
                // Held at 2 to the 40th, so a long run of digits cannot overflow and turn into a
                // small number.
                param = std::min<std::uint64_t>(param * 10 + static_cast<unsigned>(src.At(j) - '0'), 1ull << 40);
                hasParam = true;
                ++j;
            }
            if (src.At(j) == ' ')
                ++j;
            if (bin && hasParam && !negative) {
                // Raw bytes follow; they may hold braces.
                if (param > 0 && src.At(j + static_cast<std::size_t>(param) - 1) < 0)
                    return 0;
                // Without this jump a brace among the raw bytes would change the depth. The test
                // above makes sure that the last of them exists.
                j += static_cast<std::size_t>(param);
            }
            i = j;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // Bytes behind the closing brace are not counted: ReadFrom() leaves them for the next
            // value, SetStoredForm() refuses a text that has any.
            if (--depth == 0)
                return i + 1;
        }
        ++i;
    }
}

// Destinations whose text is not part of the document's text.
bool isSkippedDestination(std::string_view w)
{
    // Compared as whole words, so a control word that merely begins like one of these is not
    // skipped.
    static const char* const kSkip[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
                                        "header", "headerl", "headerr", "headerf", "footer", "footerl",
                                        "footerr", "footerf", "listtable", "listoverridetable", "fldinst",
                                        "themedata", "colorschememapping", "latentstyles", "datastore",
                                        "xmlnstbl", "rsidtbl", "generator", "filetbl", "revtbl", "pgdsctbl",
                                        "listtext", "pntext", "pntxta", "pntxtb", "footnote", "bkmkstart",
                                        "bkmkend"};
    for (const char* s : kSkip) {
        if (w == s)
            return true;
    }
    return false;
}

TKaString builtinPlainText(std::string_view stored)
{
    std::string out;
    std::size_t k = 0;
    while (k < stored.size() && isRtfBlank(static_cast<unsigned char>(stored[k])))
        ++k;
    if (stored.substr(k, 5) != "{\\rtf") {
        // A text without a NUL gives npos, and substr() then takes it whole.
        const std::size_t nul = stored.find('\0');
        return TKaString(AnsiString(stored.substr(0, nul)));
    }
    struct Group {
        bool skip;
        int uc;
    };
    std::vector<Group> groups;
    // Stands for the document's outer group, whose brace is passed below; one substitute character
    // is the RTF default.
    groups.push_back({false, 1});
    int pendingSkip = 0;  // characters to drop after \uN
    std::size_t i = k + 1;
    bool groupStart = true;
    auto emit = [&](char c) {
        // Counted before the skip test: substitutes are dropped inside a skipped group too, so
        // none is left over to swallow text after it.
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!groups.back().skip)
            out += c;
    };
    while (i < stored.size()) {
        const char c = stored[i];
        if (c == '{') {
            groups.push_back({groups.back().skip, groups.back().uc});
            groupStart = true;
            ++i;
            continue;
        }
        if (c == '}') {
            // The brace that closes the outer group ends the text, and the vector keeps at least
            // one group for emit() to look at.
            if (groups.size() > 1)
                groups.pop_back();
            else
                break;
            groupStart = false;
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < stored.size()) {
            const char d = stored[i + 1];
            // The symbol \* directly behind an opening brace marks a destination a reader may
            // ignore. Its whole group is skipped, with the groups inside it, as they copy the
            // flag.
            if (d == '*' && groupStart) {
                groups.back().skip = true;
                i += 2;
                continue;
            }
            groupStart = false;
            // Two hex digits give one byte of the text as it is: \'e8 adds the byte 0xE8.
            if (d == '\'' && i + 3 < stored.size()) {
                const std::string hex(stored.substr(i + 2, 2));
                emit(static_cast<char>(std::strtol(hex.c_str(), nullptr, 16)));
                i += 4;
                continue;
            }
            if (!isLetter(static_cast<unsigned char>(d))) {
                // A hard space becomes the byte 0xA0, a hard hyphen a plain one, and escaped
                // braces and backslashes themselves. Other symbols add nothing.
                if (d == '~')
                    emit(static_cast<char>(0xA0));
                else if (d == '_')
                    emit('-');
                else if (d == '{' || d == '}' || d == '\\')
                    emit(d);
                i += 2;
                continue;
            }
            std::size_t j = i + 1;
            while (j < stored.size() && isLetter(static_cast<unsigned char>(stored[j])))
                ++j;
            const std::string_view word = stored.substr(i + 1, j - i - 1);
            bool negative = false;
            if (j < stored.size() && stored[j] == '-') {
                negative = true;
                ++j;
            }
            long long param = 0;
            bool hasParam = false;
            while (j < stored.size() && isDigit(static_cast<unsigned char>(stored[j]))) {
                param = std::min<long long>(param * 10 + (stored[j] - '0'), 1ll << 40);
                hasParam = true;
                ++j;
            }
            if (negative)
                param = -param;
            if (j < stored.size() && stored[j] == ' ')
                ++j;
            i = j;
            if (word == "bin") {
                // The raw bytes are jumped over, as they could hold braces or backslashes. The
                // index may pass the end here; the loop then stops.
                i += static_cast<std::size_t>(std::max<long long>(param, 0));
            } else if (isSkippedDestination(word)) {
                // Set on the group the word stands in, so the text is heard again after that
                // group's closing brace.
                groups.back().skip = true;
            } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
                emit('\r');
                emit('\n');
            } else if (word == "tab") {
                emit('\t');
            } else if (word == "uc" && hasParam) {
                groups.back().uc = static_cast<int>(std::max<long long>(param, 0));
            } else if (word == "u" && hasParam) {
                // RTF writes the number as a signed 16-bit value, so codes from 32768 on come
                // negative: -4096 stands for 61440.
                long long cp = param < 0 ? param + 65536 : param;
                emit(UnicodeToCp1250(static_cast<char32_t>(cp)));
                pendingSkip = groups.back().uc;
            } else if (word == "emdash" || word == "endash") {
                emit(static_cast<char>(word == "emdash" ? 0x97 : 0x96));
            }
            continue;
        }
        groupStart = false;
        // Line breaks in the RTF source only lay out the file; those of the text come from \par
        // and its like.
        if (c != '\r' && c != '\n')
            emit(c);
        ++i;
    }
    // The last paragraph's own end, and empty lines after it, are not wanted in the plain text.
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0)
        out.resize(out.size() - 2);
    return TKaString(AnsiString(std::move(out)));
}

// One setting for the whole program, used by GetPlainText() in place of builtinPlainText() once it
// is set.
TKaRichTextStorage::PlainTextConverter g_plainTextConverter = nullptr;

}  // namespace

bool TKaRichTextStorage::IsEmpty() const { return m_stored.empty(); }

bool TKaRichTextStorage::IsRtf() const
{
    std::size_t k = 0;
    while (k < m_stored.size() && isRtfBlank(static_cast<unsigned char>(m_stored[k])))
        ++k;
    // k is at most the length, which compare() accepts, so a text of nothing but blanks gives
    // false and no exception.
    return m_stored.compare(k, 5, "{\\rtf") == 0;
}

// An empty text is kept as no bytes but stored as one NUL, the shortest form whose end
// storedLength() can find.
std::string TKaRichTextStorage::GetStoredForm() const { return m_stored.empty() ? std::string(1, '\0') : m_stored; }

bool TKaRichTextStorage::SetStoredForm(std::string_view bytes)
{
    ViewSource src(bytes);
    const std::size_t n = storedLength(src);
    // The bytes must be exactly one value: "abc" without its NUL has no end, and anything behind
    // the end is refused too. The old text then stays.
    if (n == 0 || n != bytes.size())
        return false;
    if (bytes.size() == 1 && bytes[0] == 0)
        m_stored.clear();
    else
        m_stored.assign(bytes);
    return true;
}

void TKaRichTextStorage::SetPlainText(const TKaString& text)
{
    if (text.IsEmpty()) {
        m_stored.clear();
        return;
    }
    // Names code page 1250, the one in which the \' bytes written below are to be read.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\pard\\plain\\f0\\fs20 ";
    const char* p = text.c_str();
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        // Drops the CR of a CR LF pair, so the pair gives one \par through its LF; a lone CR or LF
        // gives one as well.
        if (c == '\r' && i + 1 < text.Length() && p[i + 1] == '\n')
            continue;
        if (c == '\r' || c == '\n') {
            // The space ends the control word. Without it a following letter would be taken as
            // part of the word.
            rtf += "\\par ";
        } else if (c == '\t') {
            rtf += "\\tab ";
        } else if (c == '\\' || c == '{' || c == '}') {
            rtf += '\\';
            rtf += static_cast<char>(c);
        } else if (c >= 0x80 || c < 0x20) {
            // Bytes outside plain ASCII and control characters go out as hex digits: 0xE8 becomes
            // \'e8, since 0xE8 >> 4 is 14 and 0xE8 & 15 is 8.
            static const char hex[] = "0123456789abcdef";
            rtf += "\\'";
            rtf += hex[c >> 4];
            rtf += hex[c & 15];
        } else {
            rtf += static_cast<char>(c);
        }
    }
    rtf += "\r\n}";
    m_stored = std::move(rtf);
}

TKaString TKaRichTextStorage::GetPlainText() const
{
    if (m_stored.empty())
        return TKaString();
    if (g_plainTextConverter)
        return g_plainTextConverter(m_stored);
    return builtinPlainText(m_stored);
}

TKaRichTextStorage::PlainTextConverter TKaRichTextStorage::SetPlainTextConverter(PlainTextConverter converter)
{
    // The former converter goes back to the caller, who can set it again when done.
    PlainTextConverter old = g_plainTextConverter;
    g_plainTextConverter = converter;
    return old;
}

void TKaRichTextStorage::SaveToStream(TStream* stream) const
{
    TKaDataWriter w(stream);
    WriteTo(w);
    // Without this the text would stay in the writer's buffer.
    w.Flush();
}

void TKaRichTextStorage::LoadFromStream(TStream* stream)
{
    // The reader's destructor leaves the stream directly behind the text, although more was read
    // ahead.
    TKaDataReader r(stream);
    ReadFrom(r);
}

void TKaRichTextStorage::WriteTo(TKaDataWriter& writer) const
{
    if (m_stored.empty())
        writer.PutU8(0);
    else
        writer.Put(m_stored.data(), m_stored.size());
}

void TKaRichTextStorage::ReadFrom(TKaDataReader& reader)
{
    ReaderSource src(reader);
    const std::size_t n = storedLength(src);
    if (n == 0)
        KaStreamReadError();
    // The search for the end consumed nothing, so the view begins with the text's first byte. It
    // is copied before the reader is used again.
    const char* p = reader.View(n);
    if (n == 1 && p[0] == 0)
        m_stored.clear();
    else
        m_stored.assign(p, n);
}

// ---------------------------------------------------------------------------
// TKaDataObject: typed access

namespace {

// What an element path gives the pointer accessors (through a reference).
TKaBasic* g_basicHolder = nullptr;
// This holder and the one above are shared by all objects. A reference got through a path that
// ends at a list element shows the next such element after the next such call, so copy the pointer
// at once.
TKaDataObject* g_dataHolder = nullptr;

template <class T>
T& sharedValue(T value)
{
    // One variable for each type T, set anew on every call: a value a caller wrote into it is gone
    // at the next miss. Two missed reads of one type in an expression give references to the same
    // variable.
    static T shared;
    shared = value;
    return shared;
}

}  // namespace

TKaDataObject::~TKaDataObject() = default;

void* TKaDataObject::GetTypedData(const char* path, unsigned char accessorType, unsigned short index, bool)
{
    // A copy, because GetData() takes the type by reference and may change it. This plain version
    // checks no types; TKaDataClassObject and TKaDataEmptyObject put their own in its place.
    unsigned char type = accessorType;
    return GetData(path, type, index);
}

// The getter returns a reference into the object's buffer, so writing through it changes the item.
// It stays good until the buffer is freed or grows with the class. A path that leads nowhere, or
// to an item that does not fit, reads as the sentinel, and the setter then does nothing.
#define KA_NUMERIC_ACCESSORS(Name, T, code, sentinel)                                   \
    T& TKaDataObject::Get##Name(const char* path, unsigned short index)                 \
    {                                                                                  \
        if (void* p = GetTypedData(path, code, index, false))                           \
            return *static_cast<T*>(p);                                                 \
        return sharedValue<T>(sentinel);                                               \
    }                                                                                  \
    void TKaDataObject::Set##Name(const char* path, T value, unsigned short index)      \
    {                                                                                  \
        if (void* p = GetTypedData(path, code, index, true))                            \
            *static_cast<T*>(p) = value;                                                \
    }

// A Bool read reaches the low byte of any numeric item. A byte other than 0
// or 1 (a Byte item's 255, say) is true; since a bool may hold nothing else,
// such a byte is answered through a shared true and the item stays as it is.
bool& TKaDataObject::GetBool(const char* path, unsigned short index)
{
    if (void* p = GetTypedData(path, DT_BOOL, index, false)) {
        unsigned char raw;
        std::memcpy(&raw, p, 1);
        if (raw <= 1)
            return *static_cast<bool*>(p);
        return sharedValue<bool>(true);
    }
    return sharedValue<bool>(false);
}

// Stores 0 or 1 in the item's low byte.
void TKaDataObject::SetBool(const char* path, bool value, unsigned short index)
{
    if (void* p = GetTypedData(path, DT_BOOL, index, true)) {
        const unsigned char raw = value ? 1 : 0;
        std::memcpy(p, &raw, 1);
    }
}

// Apart from Double the sentinels are the values initValue() gives a new item, so a missing Word
// item and one not yet set read alike. A missing Double gives NaN, while a new single Double item
// holds 0.0.
KA_NUMERIC_ACCESSORS(Byte, unsigned char, DT_BYTE, NaN_BYTE)
KA_NUMERIC_ACCESSORS(Word, unsigned short, DT_WORD, NaN_WORD)
KA_NUMERIC_ACCESSORS(Dword, std::uint32_t, DT_DWORD, NaN_DWORD)
KA_NUMERIC_ACCESSORS(Qword, std::uint64_t, DT_QWORD, NaN_QWORD)
KA_NUMERIC_ACCESSORS(Int8, signed char, DT_INT8, NaN_INT8)
KA_NUMERIC_ACCESSORS(Int16, short, DT_INT16, NaN_INT16)
KA_NUMERIC_ACCESSORS(Int32, std::int32_t, DT_INT32, NaN_INT32)
KA_NUMERIC_ACCESSORS(Int64, std::int64_t, DT_INT64, NaN_INT64)
KA_NUMERIC_ACCESSORS(Double, double, DT_DOUBLE, KaNaN())

#undef KA_NUMERIC_ACCESSORS

namespace {

TKaString& sharedString()
{
    // Created once and kept to the end of the program, so it can still be used while other static
    // objects are destroyed.
    static TKaString* s = new TKaString();
    s->Clear();
    return *s;
}

}  // namespace

TKaString& TKaDataObject::GetString(const char* path, unsigned short index)
{
    void* p = GetTypedData(path, DT_STRING, index, false);
    // The item holds a pointer to its string, so there are two ways to find nothing: no such item,
    // or an item with a null pointer. Both give the shared empty string.
    TKaString* s = p ? *static_cast<TKaString**>(p) : nullptr;
    return s ? *s : sharedString();
}

TKaString& TKaDataObject::GetBookCode(const char* path, unsigned short index)
{
    void* p = GetTypedData(path, DT_BOOK_CODE, index, false);
    TKaString* s = p ? *static_cast<TKaString**>(p) : nullptr;
    return s ? *s : sharedString();
}

// Returns a reference to the pointer in the buffer. Assigning through it replaces the pointer and
// frees nothing; the former object is then the caller's to delete.
#define KA_POINTER_GETTER(Name, T, code)                               \
    T*& TKaDataObject::Get##Name(const char* path, unsigned short index) \
    {                                                                 \
        if (void* p = GetTypedData(path, code, index, false))          \
            return *static_cast<T**>(p);                               \
        return sharedValue<T*>(nullptr);                              \
    }

KA_POINTER_GETTER(RichString, TKaRichTextStorage, DT_RICH_STRING)
KA_POINTER_GETTER(RichText, TKaRichTextStorage, DT_RICH_TEXT)
KA_POINTER_GETTER(Template, TKaRichTextStorage, DT_TEMPLATE)
KA_POINTER_GETTER(List, TKaList, DT_LIST)
KA_POINTER_GETTER(Bundle, TKaList, DT_BUNDLE)
KA_POINTER_GETTER(Basic, TKaBasic, DT_BASIC)
KA_POINTER_GETTER(File, TKaFile, DT_FILE)
KA_POINTER_GETTER(DataObject, TKaDataObject, DT_DATA_OBJECT)

#undef KA_POINTER_GETTER

void*& TKaDataObject::GetPointer(const char* path, unsigned short index)
{
    if (void* p = GetTypedData(path, DT_POINTER, index, false))
        return *static_cast<void**>(p);
    return sharedValue<void*>(nullptr);
}

TKaExpression& TKaDataObject::GetExpression(const char* path, unsigned short index)
{
    void* p = GetTypedData(path, DT_EXPRESSION, index, false);
    TKaExpression* e = p ? *static_cast<TKaExpression**>(p) : nullptr;
    if (e)
        return *e;
    static TKaExpression* shared = new TKaExpression();
    // The text and the data block are emptied separately, so neither is left from an earlier
    // caller.
    shared->Clear();
    shared->ClearDataBlock();
    return *shared;
}

TKaDataClass* TKaDataObject::GetListClass(const char* path, unsigned short index)
{
    // For this type GetTypedData() returns the class itself and not the address of a pointer, so
    // nothing is dereferenced here.
    return static_cast<TKaDataClass*>(GetTypedData(path, DT_LIST_CLASS, index, false));
}

void TKaDataObject::SetString(const char* path, const TKaString& value, unsigned short index)
{
    if (void* p = GetTypedData(path, DT_STRING, index, true)) {
        // The value is copied into the item's own string, which is created if the item has none;
        // references got earlier from GetString() then see the new text.
        TKaString*& s = *static_cast<TKaString**>(p);
        if (!s)
            s = new TKaString();
        *s = value;
    }
}

void TKaDataObject::SetBookCode(const char* path, const TKaString& value, unsigned short index)
{
    if (void* p = GetTypedData(path, DT_BOOK_CODE, index, true)) {
        TKaString*& s = *static_cast<TKaString**>(p);
        if (!s)
            s = new TKaString();
        *s = value;
    }
}

void TKaDataObject::SetRichString(const char* path, const TKaRichTextStorage* value, unsigned short index)
{
    if (void* p = GetTypedData(path, DT_RICH_STRING, index, true)) {
        TKaRichTextStorage*& t = *static_cast<TKaRichTextStorage**>(p);
        if (!t)
            t = new TKaRichTextStorage();
        // A null value empties the text, and the item keeps its object.
        if (value)
            t->Assign(*value);
        else
            t->Clear();
    }
}

void TKaDataObject::SetRichText(const char* path, const TKaRichTextStorage* value, unsigned short index)
{
    if (void* p = GetTypedData(path, DT_RICH_TEXT, index, true)) {
        TKaRichTextStorage*& t = *static_cast<TKaRichTextStorage**>(p);
        if (!t)
            t = new TKaRichTextStorage();
        if (value)
            t->Assign(*value);
        else
            t->Clear();
        // A text set by the caller is no longer the default one, and IsDefault() must say so.
        // SetRichString() leaves the bit alone. The path is walked again because GetTypedData()
        // gives the value and not its state byte.
        unsigned char type = DT_RICH_TEXT;
        if (unsigned char* state = GetFlagData(path, type, index))
            *state &= static_cast<unsigned char>(~DS_DEFAULT);
    }
}

void TKaDataObject::SetTemplate(const char* path, TKaRichTextStorage* value, unsigned short index)
{
    // Unlike SetRichText(), stores the pointer itself. The item owns the object from now on and
    // freeSlot() will delete it; the object held before is not freed here.
    if (void* p = GetTypedData(path, DT_TEMPLATE, index, true))
        *static_cast<TKaRichTextStorage**>(p) = value;
}

void TKaDataObject::SetExpression(const char* path, const TKaExpression& value, unsigned short index)
{
    if (void* p = GetTypedData(path, DT_EXPRESSION, index, true)) {
        TKaExpression*& e = *static_cast<TKaExpression**>(p);
        if (!e)
            e = new TKaExpression();
        *e = value;
    }
}

void TKaDataObject::SetList(const char* path, TKaList* value, unsigned short index)
{
    // The list is taken over and not copied, with the same rule for the former one. SetBundle()
    // and SetBasic() work alike.
    if (void* p = GetTypedData(path, DT_LIST, index, true))
        *static_cast<TKaList**>(p) = value;
}

void TKaDataObject::SetBundle(const char* path, TKaList* value, unsigned short index)
{
    if (void* p = GetTypedData(path, DT_BUNDLE, index, true))
        *static_cast<TKaList**>(p) = value;
}

void TKaDataObject::SetPointer(const char* path, void* value, unsigned short index)
{
    // Plain pointers are not owned: freeValue() leaves what they point to alone.
    if (void* p = GetTypedData(path, DT_POINTER, index, true))
        *static_cast<void**>(p) = value;
}

void TKaDataObject::SetBasic(const char* path, TKaBasic* value, unsigned short index)
{
    if (void* p = GetTypedData(path, DT_BASIC, index, true))
        *static_cast<TKaBasic**>(p) = value;
}

void TKaDataObject::SetDataObject(const char* path, TKaDataObject* value, unsigned short index)
{
    // Whether the object is taken over depends on the item: a DT_DATA_OBJECT item deletes it in
    // the end, a DT_DATA_OBJECT_REF item just points to it and needs it to live long enough.
    if (void* p = GetTypedData(path, DT_DATA_OBJECT, index, true))
        *static_cast<TKaDataObject**>(p) = value;
}

unsigned char TKaDataObject::TestData(const char* path, unsigned short index)
{
    // Asks with type 0 and returns the type GetData() fills in, so 0 means that the path reaches
    // nothing.
    unsigned char type = 0;
    return GetData(path, type, index) ? type : 0;
}

bool TKaDataObject::IsDefault(const char* path, unsigned short index)
{
    unsigned char type = 0;
    const unsigned char* state = GetFlagData(path, type, index);
    // Also false when there is no state byte to ask, as for list elements and references.
    return state && (*state & DS_DEFAULT);
}

// ---------------------------------------------------------------------------
// TKaDataClassObject: life

TKaDataClassObject::TKaDataClassObject() = default;

TKaDataClassObject::TKaDataClassObject(TKaDataClass* dataClass) : m_class(dataClass)
{
    if (m_class) {
        // The order matters: the buffer must exist before values are put in it, and the class's
        // hook may then use the object through its accessors.
        allocate();
        Initialize(false);
        if (m_class->GetInitHook())
            m_class->GetInitHook()(this);
    }
}

TKaDataClassObject::TKaDataClassObject(const TKaDataClassObject* source)
{
    if (source && source->m_class) {
        m_class = source->m_class;
        // Shared, so that a class built from a record lives as long as any object made with it.
        m_classOwner = source->m_classOwner;
        allocate();
        Initialize(false);
        if (m_class->GetInitHook())
            m_class->GetInitHook()(this);
        // The constness is cast away because Assign() may have to enlarge the source's buffer to
        // the present layout. The hook has run before, so it sets the items the source does not
        // supply.
        Assign(const_cast<TKaDataClassObject*>(source));
    }
}

TKaDataClassObject::TKaDataClassObject(const TKaDataClassObject& source)
    : TKaDataClassObject(static_cast<const TKaDataClassObject*>(&source))
{
}

TKaDataClassObject::~TKaDataClassObject() { PurgeData(); }

TKaBasic* TKaDataClassObject::CreateObj() { return new TKaDataClassObject(); }

TKaBasic* TKaDataClassObject::CopyObj(const TKaBasic* source)
{
    // A source of another kind, or none, makes the cast null, and the copy is an object without
    // class.
    return new TKaDataClassObject(dynamic_cast<const TKaDataClassObject*>(source));
}

TKaDataClassObject* TKaDataClassObject::CreateDCO(TKaDataClass* dataClass)
{
    return dataClass ? new TKaDataClassObject(dataClass) : nullptr;
}

unsigned short TKaDataClass::WrittenVersion(TKaDataClassObject* object) const
{
    // The callback can lower the version written but not raise it: for a class of version 5 an
    // answer of 3 gives 3, an answer of 7 gives 5. A higher one would make ReadFrom() refuse the
    // record.
    if (!m_writtenVersion || !object)
        return m_version;
    const unsigned short version = m_writtenVersion(object);
    return version < m_version ? version : m_version;
}

unsigned short TKaDataClassObject::GetVersion() const { return m_class ? m_class->GetVersion() : 0xFFFF; }

void TKaDataClassObject::allocate()
{
    // Overwrites m_buffer without freeing it, so call this on a new object or after PurgeData().
    // The bytes start as zero; Initialize() puts the real start values in.
    const std::uint32_t size = m_class->PhysicalSize();
    m_bufferCapacity = std::max<std::uint32_t>(size, 8);
    m_buffer = new unsigned char[m_bufferCapacity]();
    m_bufferSize = size;
}

void TKaDataClassObject::ensureLayout()
{
    // Brings the buffer up to a class that has gained items since it was made. Pointers into the
    // old buffer are invalid after it grows.
    const std::uint32_t size = m_class->PhysicalSize();
    if (m_bufferSize >= size)
        return;
    if (size > m_bufferCapacity) {
        // Doubling keeps an object that gets its items one by one, as in readUnknownBody(), from
        // being copied at each of them.
        const std::uint32_t capacity = std::max<std::uint32_t>(size, m_bufferCapacity * 2);
        unsigned char* n = new unsigned char[capacity]();
        // The slots are numbers and plain pointers, so copying the bytes hands the owned objects
        // over; the old block is freed without freeValue().
        std::memcpy(n, m_buffer, m_bufferSize);
        delete[] m_buffer;
        m_buffer = n;
        m_bufferCapacity = capacity;
    }
    const std::uint32_t old = m_bufferSize;
    m_bufferSize = size;
    // The layout only grows at its end: every slot from the old size on is new.
    for (std::size_t i = m_class->GetCount(); i-- > 0;) {
        const TKaItemSlot& s = m_class->Slot(i);
        // Goes back from the last slot and stops at the first one that was there before: its
        // values are in use and must not be set again.
        if (s.stateOffset < old)
            break;
        initSlot(s);
    }
}

namespace {

void initValue(unsigned char type, unsigned char* v, bool element)
{
    // Writes over whatever is there and frees nothing. Apart from Bool and a single Double,
    // numbers start with their NaN value, which tells an unset item from a 0; text, list and file
    // items get an empty object at once.
    switch (type) {
    case DT_BOOL:
        *v = 0;
        break;
    case DT_BYTE:
        *v = NaN_BYTE;
        break;
    case DT_INT8:
        *reinterpret_cast<std::int8_t*>(v) = NaN_INT8;
        break;
    case DT_WORD:
        *reinterpret_cast<std::uint16_t*>(v) = NaN_WORD;
        break;
    case DT_INT16:
        *reinterpret_cast<std::int16_t*>(v) = NaN_INT16;
        break;
    case DT_DWORD:
        *reinterpret_cast<std::uint32_t*>(v) = NaN_DWORD;
        break;
    case DT_INT32:
        *reinterpret_cast<std::int32_t*>(v) = NaN_INT32;
        break;
    case DT_DOUBLE:
        *reinterpret_cast<double*>(v) = element ? KaNaN() : 0.0;
        break;
    case DT_INT64:
        *reinterpret_cast<std::int64_t*>(v) = NaN_INT64;
        break;
    case DT_QWORD:
        *reinterpret_cast<std::uint64_t*>(v) = NaN_QWORD;
        break;
    case DT_STRING:
    case DT_BOOK_CODE:
        *reinterpret_cast<TKaString**>(v) = new TKaString();
        break;
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE:
        *reinterpret_cast<TKaRichTextStorage**>(v) = new TKaRichTextStorage();
        break;
    case DT_EXPRESSION:
        *reinterpret_cast<TKaExpression**>(v) = new TKaExpression();
        break;
    case DT_FILE:
        *reinterpret_cast<TKaFile**>(v) = new TKaFile();
        break;
    case DT_LIST:
    case DT_BUNDLE:
        *reinterpret_cast<TKaList**>(v) = new TKaList();
        break;
    default:
        // Nested objects, references, pointers and the reserved types start as null. A records
        // item has size 0 and no bytes to write to.
        if (valueSize(type) == sizeof(void*))
            *reinterpret_cast<void**>(v) = nullptr;
        break;
    }
}

void freeValue(unsigned char type, unsigned char* v)
{
    switch (type) {
    case DT_STRING:
    case DT_BOOK_CODE:
        delete *reinterpret_cast<TKaString**>(v);
        break;
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE:
        delete *reinterpret_cast<TKaRichTextStorage**>(v);
        break;
    case DT_EXPRESSION:
        delete *reinterpret_cast<TKaExpression**>(v);
        break;
    case DT_FILE:
        delete *reinterpret_cast<TKaFile**>(v);
        break;
    case DT_LIST:
    case DT_BUNDLE:
        delete *reinterpret_cast<TKaList**>(v);
        break;
    case DT_DATA_OBJECT:
        delete *reinterpret_cast<TKaDataObject**>(v);
        break;
    case DT_BASIC:
        delete *reinterpret_cast<TKaBasic**>(v);
        break;
    default:
        // Leaves before the pointer is set to null below: numbers may be narrower than a pointer,
        // so that would overwrite their neighbours, and plain pointers and references are not
        // owned.
        return;
    }
    *reinterpret_cast<void**>(v) = nullptr;
}

}  // namespace

void TKaDataClassObject::initSlot(const TKaItemSlot& s)
{
    unsigned char* b = m_buffer;
    if (s.type == DT_ARRAY) {
        // An array has a state byte for each element, and one even when it has no elements.
        std::memset(b + s.stateOffset, DS_NEW, std::max<std::uint32_t>(s.count, 1));
        for (std::uint32_t i = 0; i < s.count; ++i)
            initValue(s.elementType, b + s.valueOffset + i * s.elementSize, true);
    } else {
        b[s.stateOffset] = DS_NEW;
        initValue(s.type, b + s.valueOffset, false);
    }
}

void TKaDataClassObject::freeSlot(const TKaItemSlot& s)
{
    unsigned char* b = m_buffer;
    if (s.type == DT_ARRAY) {
        // The state bytes stay as they are, since the buffer goes next.
        for (std::uint32_t i = 0; i < s.count; ++i)
            freeValue(s.elementType, b + s.valueOffset + i * s.elementSize);
    } else {
        freeValue(s.type, b + s.valueOffset);
    }
}

void TKaDataClassObject::Initialize(bool lastOnly)
{
    if (!m_class)
        return;
    if (!m_buffer)
        allocate();
    // The class may have grown since the buffer was made. Values already there are overwritten and
    // not freed, so a full initialization belongs directly after allocate().
    ensureLayout();
    const std::size_t n = m_class->GetCount();
    // With lastOnly just the newest item is set; for a class without items the loop does not run.
    for (std::size_t i = lastOnly && n ? n - 1 : 0; i < n; ++i)
        initSlot(m_class->Slot(i));
}

void TKaDataClassObject::PurgeData()
{
    if (!m_buffer)
        return;
    if (m_class) {
        for (std::size_t i = 0; i < m_class->GetCount(); ++i) {
            const TKaItemSlot& s = m_class->Slot(i);
            // The class may have gained items this object has not caught up with; their slots lie
            // beyond the buffer and hold nothing to free.
            if (s.end <= m_bufferSize)
                freeSlot(s);
        }
    }
    delete[] m_buffer;
    // m_class stays, so the object keeps its class but has no values until allocate() runs again.
    m_buffer = nullptr;
    m_bufferSize = 0;
    m_bufferCapacity = 0;
}

void TKaDataClassObject::setClass(TKaDataClass* newClass, std::shared_ptr<TKaDataClass> owner)
{
    if (!newClass) {
        PurgeData();
        m_class = nullptr;
        m_classOwner.reset();
        return;
    }
    // The same class keeps its values, and the hook does not run again.
    if (newClass == m_class)
        return;
    // The old values move into a temporary object, which is assigned from
    // and then deleted with them.
    TKaDataClassObject old;
    old.m_class = m_class;
    old.m_classOwner = std::move(m_classOwner);
    old.m_buffer = m_buffer;
    old.m_bufferSize = m_bufferSize;
    old.m_bufferCapacity = m_bufferCapacity;
    // The buffer now belongs to old, whose destructor frees it; keeping the pointer here as well
    // would free it twice.
    m_buffer = nullptr;
    m_bufferSize = m_bufferCapacity = 0;
    m_class = newClass;
    m_classOwner = std::move(owner);
    allocate();
    Initialize(false);
    // Runs before the old values are assigned, so these win over what the hook sets. Items the new
    // class has no match for go with the old object.
    if (m_class->GetInitHook())
        m_class->GetInitHook()(this);
    if (!old.IsEmpty())
        Assign(&old);
}

void TKaDataClassObject::SetDataClass(TKaDataClass* newClass)
{
    // A class given by pointer has no shared owner and must outlive the object, unless it is the
    // present one.
    setClass(newClass, newClass == m_class ? m_classOwner : nullptr);
}

void TKaDataClassObject::SetDataClass(const TKaDataClassObject* other)
{
    if (!other)
        setClass(nullptr, nullptr);
    else
        setClass(other->m_class, other->m_classOwner);
}

std::uint32_t TKaDataClassObject::InsertItem(DataItem* item)
{
    if (!m_class)
        return 0;
    // The item goes into the class, so other objects of that class have it too and make room for
    // it when they are next used. An object without class returns 0, which is also the offset of a
    // first item.
    const std::uint32_t offset = m_class->InsertItem(item);
    if (m_buffer)
        ensureLayout();
    return offset;
}

std::uint32_t TKaDataClassObject::InsertItem(const char* name, unsigned char type, DataItemSub sub, std::uint32_t count)
{
    if (!m_class)
        return 0;
    const std::uint32_t offset = m_class->InsertItem(name, type, sub, count);
    if (m_buffer)
        ensureLayout();
    return offset;
}

unsigned char* TKaDataClassObject::SlotValue(const TKaItemSlot& slot)
{
    if (IsEmpty())
        return nullptr;
    // The slot must come from this object's class; its offsets mean nothing in another layout.
    ensureLayout();
    return slot.end <= m_bufferSize ? m_buffer + slot.valueOffset : nullptr;
}

void TKaDataClassObject::CreateDataObject(const char* path, unsigned short)
{
    if (IsEmpty() || !path)
        return;
    ensureLayout();
    // Looks at the first component alone, so the object is made directly in this one and not
    // further down.
    const Component c = component(path);
    const TKaItemSlot* s = m_class->FindSlot(c.begin, static_cast<std::size_t>(c.end - c.begin));
    if (!s || s->type != DT_DATA_OBJECT || !s->item->sub.Class())
        return;
    TKaDataObject*& d = at<TKaDataObject*>(m_buffer, s->valueOffset);
    // Made before the old one is deleted: if its constructor throws, the item keeps what it had.
    TKaDataObject* made = new TKaDataClassObject(s->item->sub.Class());
    delete d;
    d = made;
}

// ---------------------------------------------------------------------------
// TKaDataClassObject: item paths

struct TKaDataClassObject::Resolved {
    // What the walk found. Value is a slot or an array element, Element a member of a list,
    // ElementData the data object inside such a member, Class the element class of a list. Foreign
    // means that the walk must go on in an object of another kind.
    enum Kind { None, Value, Element, ElementData, Class, Foreign };
    // Why the walk failed. The miss reports and GetRichTextDefaultEC() treat the reasons
    // differently: a wrong name lies in the path, a short list in the data.
    enum Fail { NoFail, NoClass, NoName, OutOfRange, ArrayNoIndex, BadIndex, AtElement, Other };
    Kind kind = None;
    Fail fail = NoFail;
    // For a Value the address of the value, so a pointer to a pointer for strings and lists. For
    // the other kinds the object or class itself.
    void* ptr = nullptr;
    unsigned char type = 0;  // of the value at ptr (the element type for arrays)
    unsigned char* state = nullptr;
    const TKaItemSlot* slot = nullptr;
    TKaBasic* element = nullptr;
    TKaDataObject* foreign = nullptr;  // continue there with rest and index
    const char* rest = nullptr;
    unsigned short index = 0xFFFF;
    // Where the walk stopped on a NoName or BadIndex: the class and the
    // component it could not use.
    const TKaDataClass* missClass = nullptr;
    std::string_view missComponent;
};

bool TKaDataClassObject::resolve(const char* path, unsigned char request, unsigned short index, Resolved& r)
{
    if (!path) {
        r.fail = Resolved::Other;
        return false;
    }
    // Walks the path one component at a time. For "A.#2.B", with A a list, it finds the slot A,
    // takes element 2, goes on in that element's data object and ends at its slot B. The request
    // matters where a path touches a list, as the same path may mean the list's class, the element
    // or the element's data.
    TKaDataClassObject* obj = this;
    const char* p = path;
    int components = 0;
    // Continues the walk in a nested object or element; false when the walk
    // leaves the data-class objects (r then names where to continue).
    auto descend = [&](TKaDataObject* d, const char* next) -> bool {
        p = next;
        // Tests the exact type: a derived class may have its own way of finding data, so it is
        // asked through its virtual methods and not through its slots.
        if (typeid(*d) == typeid(TKaDataClassObject)) {
            obj = static_cast<TKaDataClassObject*>(d);
            return true;
        }
        r.kind = Resolved::Foreign;
        r.foreign = d;
        r.rest = next;
        r.index = index;
        return false;
    };
    for (;;) {
        if (!obj->m_class || !obj->m_buffer) {
            r.fail = Resolved::NoClass;
            return false;
        }
        // Every object on the way may have a class that grew, and its slots are read directly
        // below.
        obj->ensureLayout();
        const Component c = component(p);
        if (++components > 255) {
            r.fail = Resolved::Other;
            return false;
        }
        const TKaItemSlot* s = obj->m_class->FindSlot(c.begin, static_cast<std::size_t>(c.end - c.begin));
        if (!s) {
            r.fail = Resolved::NoName;
            r.missClass = obj->m_class;
            r.missComponent = std::string_view(c.begin, static_cast<std::size_t>(c.end - c.begin));
            return false;
        }
        unsigned char* b = obj->m_buffer;
        const unsigned char t = s->type;
        // Noted before anything can fail, so a report can name the item the walk had reached.
        r.slot = s;
        switch (t) {
        case DT_ARRAY: {
            if (c.last) {
                r.fail = Resolved::ArrayNoIndex;
                return false;
            }
            const Component ic = component(c.next);
            ++components;
            unsigned i;
            // An array must be followed by an index, and the state byte found is that of the
            // element. Whatever follows the index is not looked at.
            if (!parseIndex(ic, index, i)) {
                r.fail = Resolved::BadIndex;
                r.missClass = obj->m_class;
                r.missComponent = std::string_view(ic.begin, static_cast<std::size_t>(ic.end - ic.begin));
                return false;
            }
            // Also refuses any index into an array whose element type memory cannot hold, as its
            // count is 0.
            if (i >= s->count) {
                r.fail = Resolved::OutOfRange;
                return false;
            }
            r.kind = Resolved::Value;
            r.ptr = b + s->valueOffset + i * s->elementSize;
            r.type = s->elementType;
            r.state = b + s->stateOffset + i;
            return true;
        }
        case DT_LIST:
        case DT_RECORDS:
        case DT_BUNDLE: {
            if (c.last) {
                // Bundles have no element class to give. A list without one returns false here, so
                // the caller gets null.
                if (request == DT_LIST_CLASS && t != DT_BUNDLE) {
                    r.kind = Resolved::Class;
                    r.ptr = s->item->sub.Class();
                    r.type = DT_LIST_CLASS;
                    return r.ptr != nullptr;
                }
                if (t == DT_RECORDS) {
                    r.fail = Resolved::Other;  // records have no access
                    return false;
                }
                r.kind = Resolved::Value;
                r.ptr = b + s->valueOffset;
                r.type = t;
                r.state = b + s->stateOffset;
                return true;
            }
            if (t == DT_RECORDS) {
                r.fail = Resolved::Other;
                return false;
            }
            const Component ic = component(c.next);
            ++components;
            unsigned i;
            if (!parseIndex(ic, index, i)) {
                r.fail = Resolved::BadIndex;
                r.missClass = obj->m_class;
                r.missComponent = std::string_view(ic.begin, static_cast<std::size_t>(ic.end - ic.begin));
                return false;
            }
            TKaList* list = at<TKaList*>(b, s->valueOffset);
            if (!list || i >= list->GetSize()) {
                r.fail = Resolved::OutOfRange;
                return false;
            }
            TKaBasic* el = list->GetItem(static_cast<unsigned short>(i));
            if (!el) {
                r.fail = Resolved::Other;
                return false;
            }
            // At the end of a path a bundle gives the element itself whatever was asked, a list
            // only when no type or DT_BASIC was asked. If the path goes on past a bundle's
            // element, a request for DT_BASIC still stops at it.
            const bool wantsElement = ic.last ? (t == DT_BUNDLE || request == DT_NONE || request == DT_BASIC)
                                              : (t == DT_BUNDLE && request == DT_BASIC);
            if (wantsElement) {
                r.kind = Resolved::Element;
                r.ptr = el;
                r.element = el;
                r.type = DT_BASIC;
                return true;
            }
            // A list element is not always a data object itself; the walk goes on in the data it
            // gives out.
            TKaDataObject* d = el->GetInternalData();
            if (!d) {
                r.fail = Resolved::Other;
                return false;
            }
            const bool wantsData = ic.last ? (request == DT_DATA_OBJECT || request == DT_DATA_OBJECT_REF)
                                           : (t == DT_BUNDLE && request == DT_DATA_OBJECT);
            if (wantsData) {
                r.kind = Resolved::ElementData;
                r.ptr = d;
                r.element = el;
                r.type = DT_DATA_OBJECT;
                return true;
            }
            if (ic.last) {
                // An item inside the element was asked for but not named, as in
                // GetString("LIST.#0").
                r.fail = Resolved::AtElement;
                return false;
            }
            // The index argument is used up once an index component is passed.
            index = 0xFFFF;
            // False from descend() is no failure: r then says where to go on, hence the true. A
            // further "%" in the path now stands for 65535.
            if (!descend(d, ic.next))
                return true;
            continue;
        }
        case DT_DATA_OBJECT:
        case DT_DATA_OBJECT_REF: {
            if (c.last) {
                r.kind = Resolved::Value;
                r.ptr = b + s->valueOffset;
                r.type = t;
                r.state = b + s->stateOffset;
                return true;
            }
            // Owned objects and references are followed alike. An item that holds no object ends
            // the walk, and its absence is not reported as a miss.
            TKaDataObject* d = at<TKaDataObject*>(b, s->valueOffset);
            if (!d) {
                r.fail = Resolved::Other;
                return false;
            }
            if (!descend(d, c.next))
                return true;
            continue;
        }
        default:
            if ((t >= DT_BOOL && t <= DT_RESERVED18) || t == DT_BASIC || t == DT_FILE ||
                (t >= DT_BOOK_CODE && t <= DT_QWORD)) {
                // A simple item ends the walk, and any components after it are ignored.
                r.kind = Resolved::Value;
                r.ptr = b + s->valueOffset;
                r.type = t;
                r.state = b + s->stateOffset;
                return true;
            }
            r.fail = Resolved::Other;
            return false;
        }
    }
}

void* TKaDataClassObject::GetData(const char* path, unsigned char& type, unsigned short index)
{
    Resolved r;
    // Unlike GetTypedData(), gives whatever the path reaches even if another type was asked; a
    // caller who needs a certain type must compare. The type is filled in when DT_NONE was passed.
    if (!resolve(path, type, index, r))
        return nullptr;
    // An element class is asked for: nothing else may stand in for it.
    if (type == DT_LIST_CLASS && r.kind != Resolved::Class && r.kind != Resolved::Foreign)
        return nullptr;
    switch (r.kind) {
    case Resolved::Foreign:
        // The index is the one resolve() noted, which is 0xFFFF once an index component has been
        // passed.
        return r.foreign->GetData(r.rest, type, r.index);
    case Resolved::Value:
        if (type == DT_NONE)
            type = r.type;
        return r.ptr;
    case Resolved::Element:
        type = DT_BASIC;
        // The element itself, not the address of a pointer to it as for a DT_BASIC item.
        return r.ptr;
    default:
        return r.ptr;
    }
}

unsigned char* TKaDataClassObject::GetFlagData(const char* path, unsigned char& type, unsigned short index)
{
    Resolved r;
    if (!resolve(path, type, index, r))
        return nullptr;
    switch (r.kind) {
    case Resolved::Foreign:
        return r.foreign->GetFlagData(r.rest, type, r.index);
    case Resolved::Value:
        // The slot has a state byte, but references are not stored, so it is not given out.
        if (r.slot->type == DT_DATA_OBJECT_REF)
            return nullptr;
        if (type == DT_NONE)
            type = r.type;
        return r.state;
    default:
        // Elements and element classes have no state byte.
        return nullptr;
    }
}

unsigned short TKaDataClassObject::GetRichTextDefaultEC(const char* path, unsigned short index)
{
    Resolved r;
    if (!resolve(path, DT_NONE, index, r)) {
        // The answer is the low 16 bits of the item's sub field, where simple items and arrays
        // have a number instead of a class. 0xFFFF says that there is no such item or that it
        // holds objects; 0 answers the other failed walks and list elements.
        switch (r.fail) {
        case Resolved::NoClass:
        case Resolved::NoName:
            return 0xFFFF;
        case Resolved::ArrayNoIndex:
            return static_cast<unsigned short>(r.slot->item->sub.Raw() & 0xFFFF);
        default:
            return r.slot && r.slot->type == DT_RECORDS && r.fail == Resolved::Other ? 0xFFFF : 0;
        }
    }
    if (r.kind == Resolved::Foreign)
        return r.foreign->GetRichTextDefaultEC(r.rest, r.index);
    if (r.kind != Resolved::Value)
        return 0;
    switch (r.slot->type) {
    case DT_LIST:
    case DT_RECORDS:
    case DT_BUNDLE:
    case DT_DATA_OBJECT:
    case DT_DATA_OBJECT_REF:
    case DT_BASIC:
        return 0xFFFF;
    default:
        return static_cast<unsigned short>(r.slot->item->sub.Raw() & 0xFFFF);
    }
}

// ---------------------------------------------------------------------------
// Diagnostic of item misses

namespace {

// Null means that nothing is reported; the callers test it first, so a failed read then costs no
// text building.
TKaItemMissHandler g_missHandler = nullptr;
// Open MayBeAbsent() scopes of this thread.
thread_local int t_missesMuted = 0;

// The misses a failed walk can show.
enum PathMiss { NotAMiss, MissNoName, MissBadIndex, MissArrayNoIndex, MissAtElement };

const char* typeName(unsigned char t)
{
    // The names match the endings of the accessors: reportMiss() puts "Get" or "Set" before them
    // and reports GetInt16, for example.
    switch (t) {
    case DT_BOOL: return "Bool";
    case DT_BYTE: return "Byte";
    case DT_WORD: return "Word";
    case DT_DWORD: return "Dword";
    case DT_INT8: return "Int8";
    case DT_INT16: return "Int16";
    case DT_INT32: return "Int32";
    case DT_DOUBLE: return "Double";
    case DT_STRING: return "String";
    case DT_RICH_STRING: return "RichString";
    case DT_RICH_TEXT: return "RichText";
    case DT_EXPRESSION: return "Expression";
    case DT_TEMPLATE: return "Template";
    case DT_POINTER: return "Pointer";
    case DT_ARRAY: return "Array";
    case DT_RECORDS: return "Records";
    case DT_LIST: return "List";
    case DT_DATA_OBJECT: return "DataObject";
    case DT_LIST_CLASS: return "ListClass";
    case DT_BASIC: return "Basic";
    case DT_FILE: return "File";
    case DT_BUNDLE: return "Bundle";
    case DT_DATA_OBJECT_REF: return "DataObjectRef";
    case DT_BOOK_CODE: return "BookCode";
    case DT_INT64: return "Int64";
    case DT_QWORD: return "Qword";
    default: return "?";
    }
}

void reportMiss(const TKaDataClass* cls, const char* path, unsigned char accessor, bool forWrite,
                const std::string& reason)
{
    if (t_missesMuted > 0 || !g_missHandler)
        return;
    const std::string name = std::string(forWrite ? "Set" : "Get") + typeName(accessor);
    // Built from locals of this call, name and reason among them, which last while the handler
    // runs and no longer.
    const TKaItemMiss miss{cls && cls->GetName() ? cls->GetName() : "", path ? path : "", name.c_str(),
                           reason.c_str()};
    g_missHandler(miss);
}

// A numeric accessor that reads a Double's bytes as an integer or an
// integer's as a Double: it fits by width, but the value is nonsense.
bool mixesDouble(unsigned char accessor, unsigned char actual)
{
    // Width alone lets GetInt32() read the low half of a Double. True when exactly one of the two
    // sides is a Double.
    return isNumeric(accessor) && isNumeric(actual) && (accessor == DT_DOUBLE) != (actual == DT_DOUBLE);
}

void reportFailedPath(const TKaDataClass* cls, const char* path, unsigned char accessor, bool forWrite, int fail,
                      const TKaItemSlot* slot, const TKaDataClass* missClass, std::string_view component)
{
    if (t_missesMuted > 0)
        return;
    std::string reason;
    switch (fail) {
    case MissNoName:
        reason = "no item \"" + std::string(component) + "\" in class " +
                 (missClass && missClass->GetName() && *missClass->GetName() ? missClass->GetName() : "(nameless)");
        break;
    case MissBadIndex:
        reason = "\"" + std::string(component) + "\" is no index (\"%\" or \"#N\") after \"" +
                 (slot && slot->item ? slot->item->name : "") + "\"";
        break;
    case MissArrayNoIndex:
        reason = "array \"" + std::string(slot && slot->item ? slot->item->name : "") + "\" without an index";
        break;
    case MissAtElement:
        reason = "the path ends at a list element";
        break;
    // An empty list, an index past the end or a nested object not yet made depend on the data; the
    // path may be right for the next object.
    default:
        return;  // what the object holds, not the path: no miss
    }
    reportMiss(cls, path, accessor, forWrite, reason);
}

void reportWrongType(const TKaDataClass* cls, const char* path, unsigned char accessor, bool forWrite,
                     const TKaItemSlot* slot, unsigned char actual)
{
    if (t_missesMuted > 0)
        return;
    // A null slot tells that the path stopped at a list element, for which there is no item to
    // name.
    std::string reason;
    if (!slot)
        reason = "the path ends at a list element";
    else
        reason = std::string("item \"") + (slot->item ? slot->item->name : "") + "\" is " +
                 (slot->type == DT_ARRAY ? std::string("an array of ") : std::string()) + typeName(actual);
    reportMiss(cls, path, accessor, forWrite, reason);
}

}  // namespace

TKaItemMissHandler KaSetItemMissHandler(TKaItemMissHandler handler)
{
    // Handed back so that a caller can put it in again afterwards.
    TKaItemMissHandler previous = g_missHandler;
    g_missHandler = handler;
    return previous;
}

TKaItemMissHandler KaGetItemMissHandler() { return g_missHandler; }

TKaMayBeAbsent::TKaMayBeAbsent(TKaDataObject* object, bool absentExpected) : m_object(object), m_muted(absentExpected)
{
    // A count and not a flag, so scopes may lie within each other. It mutes the reports of this
    // thread for any object, not just the one passed in.
    if (m_muted)
        ++t_missesMuted;
}

TKaMayBeAbsent::~TKaMayBeAbsent()
{
    // m_muted remembers whether this scope counted, so it takes back just its own step.
    if (m_muted)
        --t_missesMuted;
}

namespace {

// Whether a typed accessor may use what the path reached. Numeric accessors
// fit numeric items at least as wide, whatever their declared kind (reading
// and writing the low-order bytes); the Bool accessor thus fits every
// numeric item. A Bool item holds 0 or 1 only, so no other accessor writes
// it. Accessors of owned objects fit only items holding that kind of object.
bool accessorFits(unsigned char accessor, unsigned char actual, bool forWrite)
{
    if (isNumeric(accessor)) {
        if (!isNumeric(actual))
            return false;
        // A wider or differing write could leave a byte other than 0 or 1 in the item, which may
        // not be read as a bool.
        if (actual == DT_BOOL && forWrite && accessor != DT_BOOL)
            return false;
        // A narrower accessor works on the first bytes: GetByte() fits a Dword item, as 1 <= 4,
        // while GetDword() on a Word item would reach past it and is refused.
        return valueSize(accessor) <= valueSize(actual);
    }
    switch (accessor) {
    // The types grouped in these cases hold the same kind of pointer, so one accessor serves the
    // whole group.
    case DT_STRING:
    case DT_BOOK_CODE:
        return actual == DT_STRING || actual == DT_BOOK_CODE;
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE:
        return isText(actual);
    case DT_EXPRESSION:
    case DT_POINTER:
    case DT_BASIC:
    case DT_FILE:
        return actual == accessor;
    case DT_LIST:
    case DT_BUNDLE:
        return actual == DT_LIST || actual == DT_BUNDLE;
    case DT_DATA_OBJECT:
    case DT_DATA_OBJECT_REF:
        return actual == DT_DATA_OBJECT || actual == DT_DATA_OBJECT_REF;
    default:
        return false;
    }
}

}  // namespace

void* TKaDataClassObject::GetTypedData(const char* path, unsigned char accessor, unsigned short index, bool forWrite)
{
    Resolved r;
    if (!resolve(path, accessor, index, r)) {
        // The misses are told apart here because the report function does not know the Resolved
        // type; any other reason becomes NotAMiss and is dropped there.
        if (g_missHandler)
            reportFailedPath(m_class, path, accessor, forWrite,
                             r.fail == Resolved::NoName         ? MissNoName
                             : r.fail == Resolved::BadIndex     ? MissBadIndex
                             : r.fail == Resolved::ArrayNoIndex ? MissArrayNoIndex
                             : r.fail == Resolved::AtElement    ? MissAtElement
                                                                : NotAMiss,
                             r.slot, r.missClass, r.missComponent);
        return nullptr;
    }
    switch (r.kind) {
    case Resolved::Foreign:
        // The other object checks the type and reports its own misses.
        return r.foreign->GetTypedData(r.rest, accessor, r.index, forWrite);
    case Resolved::Value:
        if (!accessorFits(accessor, r.type, forWrite)) {
            if (g_missHandler)
                reportWrongType(m_class, path, accessor, forWrite, r.slot, r.type);
            return nullptr;
        }
        // Reported but still answered: the width fits, and the caller gets the bytes as they are.
        if (g_missHandler && mixesDouble(accessor, r.type))
            reportWrongType(m_class, path, accessor, forWrite, r.slot, r.type);
        return r.ptr;
    case Resolved::Element:
    case Resolved::ElementData:
        // An element is reached through a shared holder; writing to it
        // changes no list.
        if (!forWrite) {
            if (accessor == DT_BASIC) {
                // Callers expect the address of a pointer, and a list element has no slot to give
                // one from, so the pointer is put where it has an address.
                g_basicHolder = r.element;
                return &g_basicHolder;
            }
            if (accessor == DT_DATA_OBJECT || accessor == DT_DATA_OBJECT_REF) {
                // Either resolve() already found the element's data or it is asked for now. An
                // element without data gives null, and the accessor its empty answer.
                g_dataHolder = r.kind == Resolved::ElementData ? static_cast<TKaDataObject*>(r.ptr)
                                                                : r.element->GetInternalData();
                return g_dataHolder ? &g_dataHolder : nullptr;
            }
        }
        if (g_missHandler)
            reportWrongType(m_class, path, accessor, forWrite, nullptr, DT_BASIC);
        return nullptr;
    case Resolved::Class:
        return accessor == DT_LIST_CLASS ? r.ptr : nullptr;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// TKaDataClassObject: copying values

namespace {

void assignElement(unsigned char type, unsigned char* d, const unsigned char* s)
{
    // Copies the content into an object of the target's own, so the two never share one. A null
    // source leaves the target as it is.
    switch (type) {
    case DT_STRING:
    case DT_BOOK_CODE: {
        TKaString*& dv = *reinterpret_cast<TKaString**>(d);
        TKaString* sv = *reinterpret_cast<TKaString* const*>(s);
        if (sv) {
            if (!dv)
                dv = new TKaString();
            *dv = *sv;
        }
        break;
    }
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE: {
        TKaRichTextStorage*& dv = *reinterpret_cast<TKaRichTextStorage**>(d);
        TKaRichTextStorage* sv = *reinterpret_cast<TKaRichTextStorage* const*>(s);
        if (sv) {
            if (!dv)
                dv = new TKaRichTextStorage();
            dv->Assign(*sv);
        }
        break;
    }
    case DT_EXPRESSION: {
        TKaExpression*& dv = *reinterpret_cast<TKaExpression**>(d);
        TKaExpression* sv = *reinterpret_cast<TKaExpression* const*>(s);
        if (sv) {
            if (!dv)
                dv = new TKaExpression();
            *dv = *sv;
        }
        break;
    }
    case DT_FILE: {
        TKaFile*& dv = *reinterpret_cast<TKaFile**>(d);
        TKaFile* sv = *reinterpret_cast<TKaFile* const*>(s);
        if (sv) {
            if (!dv)
                dv = new TKaFile();
            *dv = *sv;
        }
        break;
    }
    case DT_POINTER:
        *reinterpret_cast<void**>(d) = *reinterpret_cast<void* const*>(s);
        break;
    default:
        break;
    }
}

// Whether Assign copies a value of the type from the source's value (an
// item holding no text, list or object yet leaves the copy's as it was):
// the copy then takes the source's state byte with it.
bool takesState(unsigned char type, const unsigned char* source)
{
    // A DT_BASIC item counts even when the source holds none, since Assign() then empties the
    // copy. Arrays end in the default, because Assign() copies their states element by element.
    if (isNumeric(type) || type == DT_BASIC)
        return true;
    switch (type) {
    case DT_STRING:
    case DT_BOOK_CODE:
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE:
    case DT_EXPRESSION:
    case DT_FILE:
    case DT_LIST:
    case DT_BUNDLE:
    case DT_DATA_OBJECT:
        return *reinterpret_cast<void* const*>(source) != nullptr;
    default:
        return false;  // pointers, references, records and the reserved codes
    }
}

}  // namespace

void TKaDataClassObject::Assign(TKaDataObject* source)
{
    // Without a source the object goes back to its first state: start values, then the class's
    // hook.
    if (!source) {
        if (!m_class)
            return;
        PurgeData();
        allocate();
        Initialize(false);
        if (m_class->GetInitHook())
            m_class->GetInitHook()(this);
        return;
    }
    auto* src = dynamic_cast<TKaDataClassObject*>(source);
    // A source of another kind, or an object without values on either side, changes nothing; no
    // error is raised.
    if (!src || src == this || IsEmpty() || src->IsEmpty())
        return;
    ensureLayout();
    src->ensureLayout();
    unsigned char* b = m_buffer;
    unsigned char* sb = src->m_buffer;
    for (std::size_t n = 0; n < m_class->GetCount(); ++n) {
        const TKaItemSlot& s = m_class->Slot(n);
        // Items are matched by name and type and not by position, so objects of two different
        // classes share what they have in common. The rest of the target stays as it was, which
        // setClass() relies on.
        const TKaItemSlot* ss = src->m_class->FindSlot(s.name, s.nameLength);
        if (!ss || ss->type != s.type)
            continue;
        // Both sides must be valid. For an array this looks at the first element's state byte, as
        // the array has no other.
        if (!(b[s.stateOffset] & DS_VALID) || !(sb[ss->stateOffset] & DS_VALID))
            continue;
        unsigned char* v = b + s.valueOffset;
        unsigned char* sv = sb + ss->valueOffset;
        // The copy takes the item's state with its value (the default bit
        // above all): written out, it reads back as the source would.
        if (takesState(s.type, sv))
            b[s.stateOffset] = sb[ss->stateOffset];
        switch (s.type) {
        case DT_BOOL:
        case DT_BYTE:
        case DT_WORD:
        case DT_DWORD:
        case DT_INT8:
        case DT_INT16:
        case DT_INT32:
        case DT_DOUBLE:
        case DT_INT64:
        case DT_QWORD:
            std::memcpy(v, sv, valueSize(s.type));
            break;
        case DT_STRING:
        case DT_BOOK_CODE:
        case DT_RICH_STRING:
        case DT_RICH_TEXT:
        case DT_TEMPLATE:
        case DT_EXPRESSION:
        case DT_FILE:
            assignElement(s.type, v, sv);
            break;
        case DT_ARRAY: {
            if (s.elementType != ss->elementType)
                break;
            // The shorter array sets the limit: from 5 elements into 3 the last two are dropped,
            // from 3 into 5 the last two of the target stay.
            const std::uint32_t count = std::min(s.count, ss->count);
            if (isNumeric(s.elementType)) {
                std::memcpy(b + s.stateOffset, sb + ss->stateOffset, count);
                std::memcpy(v, sv, std::size_t(count) * s.elementSize);
            } else {
                for (std::uint32_t i = 0; i < count; ++i) {
                    // The two slots stand at different places in their buffers but have the same
                    // element type, so the steps are equal.
                    const unsigned char* se = sv + i * ss->elementSize;
                    assignElement(s.elementType, v + i * s.elementSize, se);
                    if (takesState(s.elementType, se))
                        b[s.stateOffset + i] = sb[ss->stateOffset + i];
                }
            }
            break;
        }
        case DT_LIST:
        case DT_BUNDLE: {
            TKaList*& dl = at<TKaList*>(b, s.valueOffset);
            TKaList* sl = at<TKaList*>(sb, ss->valueOffset);
            if (!sl || sl == dl)
                break;
            if (!dl)
                dl = new TKaList();
            // Works in three steps: elements both lists have are assigned in place, so pointers to
            // them stay good, surplus ones are removed, and missing ones are made and added.
            const unsigned short d = dl->GetSize();
            const unsigned short c = sl->GetSize();
            for (unsigned short i = 0; i < std::min(d, c); ++i) {
                TKaBasic* de = dl->GetItem(i);
                TKaBasic* se = sl->GetItem(i);
                if (!de || !se || de == se)
                    continue;
                if (s.type == DT_BUNDLE) {
                    de->BasicAssign(se);
                } else {
                    // A list copies the data inside the elements and keeps the elements
                    // themselves. A pair in which one has no data is left alone.
                    TKaDataObject* dd = de->GetInternalData();
                    TKaDataObject* sd = se->GetInternalData();
                    if (dd && sd && dd != sd)
                        dd->Assign(sd);
                }
            }
            // Goes backwards, so removing one does not shift those still to go: with 5 elements
            // here and 3 in the source it takes 4, then 3.
            for (unsigned short i = d; i-- > c;) {
                // Asked before the element is taken out, as the index means another element
                // afterwards. Elements the list only refers to belong to someone else and are not
                // deleted.
                const bool owned = !dl->IsReference(i);
                TKaBasic* gone = dl->Extract(i);
                if (owned)
                    delete gone;
            }
            for (unsigned short i = d; i < c; ++i) {
                TKaBasic* se = sl->GetItem(i);
                std::unique_ptr<TKaBasic> made;
                if (se) {
                    if (s.type == DT_BUNDLE) {
                        // A bundle may mix classes, so the new element is of the source element's
                        // own class. A list makes objects of the class its item names, and copies
                        // the element whole when none is named.
                        made.reset(TKaClass(se).CreateInstance());
                        if (made)
                            made->BasicAssign(se);
                    } else if (TKaDataClass* sub = s.item->sub.Class()) {
                        auto* o = new TKaDataClassObject(sub);
                        made.reset(o);
                        if (TKaDataObject* sd = se->GetInternalData())
                            o->Assign(sd);
                    } else {
                        made.reset(se->Duplicate());
                    }
                }
                // A null element is inserted as null too, so the later ones keep their numbers.
                // release() comes after the insertion, so an exception inside it still frees the
                // element.
                dl->Insert(made.get(), 0xFFFF);
                made.release();
            }
            break;
        }
        case DT_DATA_OBJECT: {
            TKaDataObject*& dn = at<TKaDataObject*>(b, s.valueOffset);
            TKaDataObject* sn = at<TKaDataObject*>(sb, ss->valueOffset);
            if (!sn || sn == dn)
                break;
            if (!dn) {
                if (TKaDataClass* sub = s.item->sub.Class()) {
                    dn = new TKaDataClassObject(sub);
                } else {
                    // A class built from a record names no sub-class: the
                    // nested object is copied whole.
                    TKaBasic* copy = sn->Duplicate();
                    // The item keeps the data object and not the copy that gave it out. If the
                    // copy has none, it is deleted and the item stays empty.
                    dn = copy ? copy->GetInternalData() : nullptr;
                    if (!dn)
                        delete copy;
                    break;
                }
            }
            dn->Assign(sn);
            break;
        }
        case DT_BASIC: {
            TKaBasic*& db = at<TKaBasic*>(b, s.valueOffset);
            TKaBasic* sbv = at<TKaBasic*>(sb, ss->valueOffset);
            if (db == sbv)
                break;
            // The copy is made before the old object is deleted: if copying throws, the item still
            // holds what it had. A source without object empties the item.
            TKaBasic* copy = sbv ? sbv->Duplicate() : nullptr;
            delete db;
            db = copy;
            break;
        }
        default:
            break;  // pointers, references, records and the reserved codes
        }
    }
}

void TKaDataClassObject::BasicAssign(TKaBasic* source)
{
    TKaDataObject* d = source ? source->GetInternalData() : nullptr;
    auto* src = dynamic_cast<TKaDataClassObject*>(d);
    if (!src || src == this)
        return;
    // Takes over the source's class first, which Assign() does not do: after this the two have the
    // same items and not just the common ones filled.
    if (src->m_class != m_class || !m_buffer)
        setClass(src->m_class, src->m_classOwner);
    Assign(src);
}

// ---------------------------------------------------------------------------
// TKaDataClassObject: stream form

namespace {

bool isWritten(const TKaItemSlot& s)
{
    // The one test for both countWritten() and WriteTo(). If the two disagreed, the count would
    // not match the items and a reader would lose its place.
    if (!s.item->stored || !isStreamType(s.type) || s.type == DT_DATA_OBJECT_REF)
        return false;
    return s.type != DT_ARRAY || isStreamElement(s.elementType);
}

// The record of an object without class: an empty name, version 0, no items.
void writeEmptyRecord(TKaDataWriter& w)
{
    // Ten bytes, 4 + 2 + 4, in the order in which ReadFrom() takes the name, the version and the
    // count.
    w.PutU32(0);
    w.PutU16(0);
    w.PutU32(0);
}

// The class record of an object that can be written by its class name and
// created again by it when read; none for any other.
const ClassRecord* streamableClass(const TKaBasic* obj)
{
    const ClassRecord* r = obj ? obj->_get_class_desc() : nullptr;
    // The reader creates objects by name, so an object whose class has no name or no create
    // function could be written but not read.
    return r && r->create && r->name && *r->name ? r : nullptr;
}

void writeObject(TKaDataWriter& w, TKaBasic* obj)
{
    // Exact types: a derived class may write itself in its own way. Such an object gets the plain
    // stream, and w.Stream() flushes first to keep the order.
    if (typeid(*obj) == typeid(TKaDataClassObject))
        static_cast<TKaDataClassObject*>(obj)->WriteTo(w);
    else if (typeid(*obj) == typeid(TKaList))
        static_cast<TKaList*>(obj)->WriteTo(w);
    else
        obj->Write(w.Stream());
}

ClassRecord* creatableClass(std::string_view name)
{
    ClassRecord* r = TKaClass::FindClass(name.data(), name.size());
    // An object in the stream has no length before it, so one of an unknown class cannot be passed
    // over; reading must end here.
    if (!r || !r->create)
        KaStreamReadError(name);
    return r;
}

void readObject(TKaDataReader& r, TKaBasic* obj, bool classless)
{
    if (typeid(*obj) == typeid(TKaDataClassObject)) {
        auto* d = static_cast<TKaDataClassObject*>(obj);
        if (classless)
            d->ReadUnknownExFrom(r);
        else
            d->ReadFrom(r);
    } else if (typeid(*obj) == typeid(TKaList)) {
        static_cast<TKaList*>(obj)->ReadFrom(r, false);
    } else {
        // Sync() brings the stream to the next unused byte before the object reads from it, and
        // Resync() takes up where the object stopped. Without either, bytes would be read twice or
        // left out.
        TStream* s = r.Sync();
        obj->Read(s);
        r.Resync();
    }
}

void readString(TKaDataReader& r, TKaString& s)
{
    const std::string_view v = r.Text();
    // Sizing first and copying the bytes keeps a NUL inside the text. The view stays good, as the
    // reader is not used in between.
    s.SetLength(static_cast<std::uint32_t>(v.size()));
    if (!v.empty())
        std::memcpy(s.Data(), v.data(), v.size());
}

void readExpression(TKaDataReader& r, TKaExpression& e)
{
    // The text comes first, then the size of the data block and its bytes; a size of 0 has nothing
    // after it.
    readString(r, e);
    const std::uint32_t n = r.U32();
    if (n) {
        r.Require(n);
        e.SetDataBlock(r.View(n), n);
    }
}

void readFile(TKaDataReader& r, TKaFile& f)
{
    f.Clear();
    // Read as signed: a length of 0 or less means no file, and then no content size follows.
    // writeFile() and SkipValue() keep the same rule.
    const std::int32_t nameLength = static_cast<std::int32_t>(r.U32());
    if (nameLength <= 0)
        return;
    r.Require(static_cast<std::uint32_t>(nameLength));
    f.ChangeName(AnsiString(std::string_view(r.View(static_cast<std::size_t>(nameLength)), static_cast<std::size_t>(nameLength))));
    const std::int32_t size = static_cast<std::int32_t>(r.U32());
    if (size <= 0)
        return;
    // Checked before the memory stream is sized, so a damaged size cannot ask for a huge block.
    r.Require(static_cast<std::uint32_t>(size));
    TMemoryStream* ms = f.GetFile();
    ms->SetSize(size);
    std::memcpy(ms->Memory(), r.View(static_cast<std::size_t>(size)), static_cast<std::size_t>(size));
    // Leaves the content ready to be read from its start.
    ms->SetPosition(0);
}

void writeFile(TKaDataWriter& w, const TKaFile* f)
{
    // A file without a name goes out as none, and its content with it.
    const std::int32_t nameLength = f ? f->GetFileName().Length() : 0;
    w.PutU32(static_cast<std::uint32_t>(nameLength));
    if (nameLength <= 0)
        return;
    w.Put(f->GetFileName().c_str(), static_cast<std::size_t>(nameLength));
    TMemoryStream* ms = f->GetFile();
    const std::int64_t size = ms->Size();
    w.PutU32(static_cast<std::uint32_t>(size));
    if (size > 0)
        w.Put(ms->Memory(), static_cast<std::size_t>(size));
}

}  // namespace

std::uint32_t TKaDataClassObject::countWritten() const
{
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < m_class->GetCount(); ++i)
        n += isWritten(m_class->Slot(i)) ? 1 : 0;
    return n;
}

void TKaDataClassObject::Write(TStream* stream)
{
    TKaDataWriter w(stream);
    WriteTo(w);
    w.Flush();
}

void TKaDataClassObject::WriteTo(TKaDataWriter& w)
{
    if (!m_class) {
        writeEmptyRecord(w);
        return;
    }
    // A record is the class name, the version and the item count, followed by a name, a type, a
    // state byte and a value for each item. A class without a name writes an empty one, which
    // ReadFrom() takes as a record to build a class from.
    const char* name = m_class->GetName() ? m_class->GetName() : "";
    w.PutText(name, std::strlen(name));
    w.PutU16(m_class->WrittenVersion(this));
    // The object has a class but no values, so the record ends with a count of 0.
    if (!m_buffer) {
        w.PutU32(0);
        return;
    }
    ensureLayout();
    // The count is known before the items: the record is written in one pass.
    w.PutU32(countWritten());
    for (std::size_t n = 0; n < m_class->GetCount(); ++n) {
        const TKaItemSlot& s = m_class->Slot(n);
        if (!isWritten(s))
            continue;
        w.PutText(s.name, s.nameLength);
        w.PutU8(s.type);
        w.PutU8(m_buffer[s.stateOffset]);
        const unsigned char* v = m_buffer + s.valueOffset;
        if (s.type != DT_ARRAY) {
            writeValue(w, s.type, v);
            continue;
        }
        w.PutU8(s.elementType);
        w.PutU32(s.count);
        // Numbers go out as one block, just as they lie in memory. Bools go one by one, so that
        // writeValue() can turn any other byte into 0 or 1.
        if (isNumeric(s.elementType) && s.elementType != DT_BOOL) {
            w.Put(v, std::size_t(s.count) * s.elementSize);
        } else {
            for (std::uint32_t i = 0; i < s.count; ++i)
                writeValue(w, s.elementType, v + i * s.elementSize);
        }
    }
}

void TKaDataClassObject::writeValue(TKaDataWriter& w, unsigned char type, const unsigned char* v) const
{
    // Each case must match readInto() and SkipValue() byte for byte, as no value says how long it
    // is. A null pointer therefore still writes an empty form.
    switch (type) {
    case DT_BOOL:
        w.PutU8(*v ? 1 : 0);
        break;
    case DT_BYTE:
    case DT_INT8:
    case DT_WORD:
    case DT_INT16:
    case DT_DWORD:
    case DT_INT32:
    case DT_DOUBLE:
    case DT_INT64:
    case DT_QWORD:
        w.Put(v, valueSize(type));
        break;
    case DT_STRING:
    case DT_BOOK_CODE: {
        const TKaString* s = *reinterpret_cast<TKaString* const*>(v);
        if (s)
            w.PutText(s->c_str(), s->Length());
        else
            w.PutU32(0);
        break;
    }
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE: {
        const TKaRichTextStorage* t = *reinterpret_cast<TKaRichTextStorage* const*>(v);
        if (t)
            t->WriteTo(w);
        else
            w.PutU8(0);
        break;
    }
    case DT_EXPRESSION: {
        const TKaExpression* e = *reinterpret_cast<TKaExpression* const*>(v);
        if (e) {
            w.PutText(e->c_str(), e->Length());
            const std::uint32_t n = e->HasDataBlock() ? e->DataBlockSize() : 0;
            w.PutU32(n);
            if (n)
                w.Put(e->DataBlock().data(), n);
        } else {
            w.PutU32(0);
            w.PutU32(0);
        }
        break;
    }
    case DT_FILE:
        writeFile(w, *reinterpret_cast<TKaFile* const*>(v));
        break;
    case DT_LIST:
    case DT_BUNDLE: {
        TKaList* l = *reinterpret_cast<TKaList* const*>(v);
        if (l) {
            l->WriteTo(w);
        } else {
            w.PutU16(0);
            w.PutU16(0);
        }
        break;
    }
    case DT_DATA_OBJECT: {
        // An item without object writes the record of an object without class,
        // which reads back as none; the reader stays in step either way.
        TKaDataObject* d = *reinterpret_cast<TKaDataObject* const*>(v);
        // A nested object of another kind has no record form here and is written as none.
        if (auto* dc = dynamic_cast<TKaDataClassObject*>(d))
            dc->WriteTo(w);
        else
            writeEmptyRecord(w);
        break;
    }
    case DT_BASIC: {
        TKaBasic* obj = *reinterpret_cast<TKaBasic* const*>(v);
        const ClassRecord* r = streamableClass(obj);
        if (!r) {
            w.PutU32(0);  // none (or an object the reader could not create again)
            break;
        }
        w.PutText(r->name, std::strlen(r->name));
        writeObject(w, obj);
        break;
    }
    default:
        break;  // no value: pointers, records and the reserved codes
    }
}

void TKaDataClassObject::Read(TStream* stream)
{
    TKaDataReader r(stream);
    ReadFrom(r);
}

void TKaDataClassObject::ReadFrom(TKaDataReader& r)
{
    TKaDataReader::Nest nest(r);
    // The old values go first, so a failed read does not leave them mixed with new ones.
    PurgeData();
    const std::string_view name = r.Text();
    if (name.empty()) {
        // A record without class name: its items are kept under a class built
        // from the record; a record without items leaves the object without class.
        m_class = nullptr;
        m_classOwner.reset();
        const std::uint16_t version = r.U16();
        readUnknownBody(r, version, false, true);
        return;
    }
    // Looked up before the version is read, because the name is a view into the reader's buffer.
    // Old names are found here too.
    TKaDataClass* cls = TKaDataClass::FindDataClass(name);
    if (!cls) {
        // The former class would otherwise stay with an object whose values are gone.
        m_class = nullptr;
        m_classOwner.reset();
        KaStreamReadError(name);
    }
    m_class = cls;
    m_classOwner.reset();
    allocate();
    Initialize(false);
    // Start values and the hook come before the items, so an item the record lacks keeps what they
    // gave it.
    if (cls->GetInitHook())
        cls->GetInitHook()(this);
    const std::uint16_t version = r.U16();
    if (version > cls->GetVersion())
        KA_THROW(kNewerVersion);
    // An older record is first read whole under a class built from it, with the item names and
    // types it was stored with. The hook then gets that object as old and this one to fill.
    // Without a hook the items are matched by name and type like those of a present record.
    if (version < cls->GetVersion() && cls->GetUpgradeHook()) {
        std::unique_ptr<TKaDataClassObject> old(new TKaDataClassObject());
        old->readUnknownBody(r, version, false, false);
        cls->GetUpgradeHook()(old.get(), this);
        return;
    }
    readItems(r, false);
}

void TKaDataClassObject::readItems(TKaDataReader& r, bool classless)
{
    // The bound is 4 bytes of name length and one each for type and state: a count of 1000 needs
    // at least 6000 bytes to follow.
    const std::uint32_t count = r.U32();
    // Every entry takes at least its name length, type and state.
    r.Require(std::uint64_t(count) * 6);
    std::size_t hint = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::string_view name = r.Text();
        // Entries usually come in the class's order: try the next item first.
        const TKaItemSlot* s = nullptr;
        if (hint < m_class->GetCount()) {
            // The comparison saves the hash for a record in class order; one out of order costs a
            // normal search. The name is a view, so it must be matched before the type is read.
            const TKaItemSlot& h = m_class->Slot(hint);
            if (h.nameLength == name.size() && std::memcmp(h.name, name.data(), name.size()) == 0)
                s = &h;
        }
        if (!s)
            s = m_class->FindSlot(name.data(), name.size());
        const unsigned char type = r.U8();
        const unsigned char state = r.U8();
        if (!isStreamType(type) || type == DT_DATA_OBJECT_REF)
            KaStreamReadError("typ položky");
        // An item the class no longer has, or has with another type, is passed over. SkipValue()
        // must consume exactly its bytes, or the next name would be read from the middle of a
        // value.
        if (!s || s->type != type) {
            SkipValue(r, type);
            continue;
        }
        // The item after this one, also when it was found by the search, so the fast way works
        // again from there.
        hint = static_cast<std::size_t>(s - &m_class->Slot(0)) + 1;
        // For an array this is the first element's state byte; the stream holds one state for the
        // whole array.
        m_buffer[s->stateOffset] = state;
        if (type == DT_ARRAY)
            readArray(r, *s);
        else
            readInto(r, type, m_buffer + s->valueOffset, classless);
    }
}

void TKaDataClassObject::readArray(TKaDataReader& r, const TKaItemSlot& s)
{
    const unsigned char et = r.U8();
    const std::uint32_t n = r.U32();
    if (!isStreamElement(et))
        KaStreamReadError("typ prvku pole");
    r.Require(std::uint64_t(n) * minStoredSize(et));
    // No conversion between element types: the stored elements are passed over and the array keeps
    // its start values.
    if (et != s.elementType) {
        for (std::uint32_t i = 0; i < n; ++i)
            SkipValue(r, et);
        return;
    }
    // Elements beyond the declared count are read and dropped.
    const std::uint32_t keep = std::min(n, s.count);
    unsigned char* v = m_buffer + s.valueOffset;
    if (isNumeric(et)) {
        if (et == DT_BOOL) {
            // Any byte but 0 becomes 1, which a block copy would not do.
            for (std::uint32_t i = 0; i < keep; ++i)
                v[i] = r.U8() ? 1 : 0;
        } else {
            r.Get(v, std::size_t(keep) * s.elementSize);
        }
        r.Skip(std::uint64_t(n - keep) * s.elementSize);
        return;
    }
    for (std::uint32_t i = 0; i < keep; ++i)
        readInto(r, et, v + i * s.elementSize, false);
    for (std::uint32_t i = keep; i < n; ++i)
        SkipValue(r, et);
}

void TKaDataClassObject::readInto(TKaDataReader& r, unsigned char type, unsigned char* v, bool classless)
{
    // Text, list and file objects the item already has are filled again, so they are created only
    // where the pointer is null.
    switch (type) {
    case DT_BOOL:
        *v = r.U8() ? 1 : 0;
        break;
    case DT_BYTE:
    case DT_INT8:
    case DT_WORD:
    case DT_INT16:
    case DT_DWORD:
    case DT_INT32:
    case DT_DOUBLE:
    case DT_INT64:
    case DT_QWORD:
        r.Get(v, valueSize(type));
        break;
    case DT_STRING:
    case DT_BOOK_CODE: {
        TKaString*& s = *reinterpret_cast<TKaString**>(v);
        if (!s)
            s = new TKaString();
        readString(r, *s);
        break;
    }
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE: {
        TKaRichTextStorage*& t = *reinterpret_cast<TKaRichTextStorage**>(v);
        if (!t)
            t = new TKaRichTextStorage();
        t->ReadFrom(r);
        break;
    }
    case DT_EXPRESSION: {
        TKaExpression*& e = *reinterpret_cast<TKaExpression**>(v);
        if (!e)
            e = new TKaExpression();
        readExpression(r, *e);
        break;
    }
    case DT_FILE: {
        TKaFile*& f = *reinterpret_cast<TKaFile**>(v);
        if (!f)
            f = new TKaFile();
        readFile(r, *f);
        break;
    }
    case DT_LIST:
    case DT_BUNDLE: {
        TKaList*& l = *reinterpret_cast<TKaList**>(v);
        if (!l)
            l = new TKaList();
        l->ReadFrom(r, classless);
        break;
    }
    case DT_DATA_OBJECT: {
        TKaDataObject*& d = *reinterpret_cast<TKaDataObject**>(v);
        // Read into a new object that replaces the old one when it is complete; if reading throws,
        // the item keeps the old one and the new one is freed.
        std::unique_ptr<TKaDataClassObject> nested(new TKaDataClassObject());
        if (classless)
            nested->ReadUnknownExFrom(r);
        else
            nested->ReadFrom(r);
        delete d;
        // A record without class and items stands for an item without object.
        d = nested->m_class ? nested.release() : nullptr;
        break;
    }
    case DT_BASIC: {
        TKaBasic*& obj = *reinterpret_cast<TKaBasic**>(v);
        const std::string_view name = r.Text();
        if (name.empty()) {
            delete obj;
            obj = nullptr;
            break;
        }
        // The name is a view and is used up here, before readObject() moves the reader on.
        std::unique_ptr<TKaBasic> made(creatableClass(name)->create());
        if (!made)
            KaStreamReadError();
        readObject(r, made.get(), classless);
        // Deleted after the new object has been read, for the same reason as a nested one.
        delete obj;
        obj = made.release();
        break;
    }
    default:
        break;  // nothing stored: pointers, records and the reserved codes
    }
}

void TKaDataClassObject::readUnknownBody(TKaDataReader& r, unsigned short version, bool classless,
                                         bool noClassWhenEmpty)
{
    PurgeData();
    const std::uint32_t count = r.U32();
    r.Require(std::uint64_t(count) * 6);
    // ReadFrom() asks for this, so that the empty record of an object without class gives one
    // back. For an old version or an unknown record the class is built even without items.
    if (count == 0 && noClassWhenEmpty) {
        m_class = nullptr;
        m_classOwner.reset();
        return;
    }
    // The class has no name and is not registered, so no one else would delete it; m_classOwner
    // does, once the last object that shares it is gone.
    auto cls = std::make_shared<TKaDataClass>(nullptr, version, nullptr, 0, nullptr, nullptr, false);
    m_class = cls.get();
    m_classOwner = std::move(cls);
    allocate();
    std::string name;
    for (std::uint32_t n = 0; n < count; ++n) {
        // A copy, because the name is needed after the type and state are read, when a view might
        // be stale.
        name.assign(r.Text());
        const unsigned char type = r.U8();
        const unsigned char state = r.U8();
        if (!isStreamType(type) || type == DT_DATA_OBJECT_REF)
            KaStreamReadError("typ položky");
        if (name.find('\0') != std::string::npos) {
            SkipValue(r, type);  // no item can carry such a name
            continue;
        }
        // A name that comes twice has its slot already; the second value replaces the first if the
        // type is the same and is skipped otherwise.
        const TKaItemSlot* s = m_class->FindSlot(name.data(), name.size());
        if (!s) {
            unsigned char et = 0;
            std::uint32_t elements = 0;
            if (type == DT_ARRAY) {
                // The item needs its element type and count before it can be made, so they are
                // looked at without being consumed; readArray() reads the same 5 bytes again.
                const std::string_view head = r.Lookahead(5);
                if (head.size() < 5)
                    KaStreamReadError();
                et = static_cast<unsigned char>(head[0]);
                std::memcpy(&elements, head.data() + 1, 4);
                if (!isStreamElement(et))
                    KaStreamReadError("typ prvku pole");
                // The buffer is about to grow by the stored count, so the elements must be there
                // first.
                r.Require(5 + std::uint64_t(elements) * minStoredSize(et));
            }
            // For a type other than an array the sub field is 0, so lists and nested objects made
            // here name no class; Assign() then copies their content whole.
            m_class->InsertItem(name.c_str(), type, DataItemSub(static_cast<int>(et)), elements);
            // The item came from the stream: it goes back into it.
            m_class->GetItem(m_class->GetCount() - 1)->stored = 1;
            ensureLayout();
            // Fetched again, as adding the item may have moved the slots.
            s = &m_class->Slot(m_class->GetCount() - 1);
        }
        if (s->type != type) {
            SkipValue(r, type);
            continue;
        }
        m_buffer[s->stateOffset] = state;
        if (type == DT_ARRAY)
            readArray(r, *s);
        else
            readInto(r, type, m_buffer + s->valueOffset, classless);
    }
    // Entries that were all dropped leave a record without items, which is
    // read as an object without class like a record stored without items: the
    // class built for it would write its version, which reads back as none.
    if (noClassWhenEmpty && m_class->GetCount() == 0) {
        PurgeData();
        m_class = nullptr;
        m_classOwner.reset();
    }
}

TKaDataClassObject* TKaDataClassObject::ReadUnknown(TStream* stream, unsigned short storedVersion)
{
    TKaDataReader r(stream);
    std::unique_ptr<TKaDataClassObject> o(new TKaDataClassObject());
    {
        TKaDataReader::Nest nest(r);
        // Reads the part after the name and version, which the caller has already taken from the
        // stream and passes the version of. The object returned belongs to the caller; if reading
        // fails, it is freed.
        o->readUnknownBody(r, storedVersion, false, false);
    }
    return o.release();
}

void TKaDataClassObject::ReadUnknownEx(TStream* stream)
{
    TKaDataReader r(stream);
    ReadUnknownExFrom(r);
}

void TKaDataClassObject::ReadUnknownExFrom(TKaDataReader& r)
{
    TKaDataReader::Nest nest(r);
    PurgeData();
    m_class = nullptr;
    m_classOwner.reset();
    // Read all the same, since the items follow behind them. The true passed below makes nested
    // objects skip the lookup of their class as well.
    r.Text();  // the stored class name and version are not used
    r.U16();
    readUnknownBody(r, 0, true, false);
}

void TKaDataClassObject::SkipItem(TStream* stream, unsigned char type)
{
    TKaDataReader r(stream);
    SkipValue(r, type);
}

void TKaDataClassObject::SkipRecord(TKaDataReader& r)
{
    // Counts as a level like reading does, because skipped records may lie as deep. The class name
    // is not looked up, so a record of an unknown class can be passed over.
    TKaDataReader::Nest nest(r);
    r.Text();
    r.U16();
    const std::uint32_t count = r.U32();
    r.Require(std::uint64_t(count) * 6);
    for (std::uint32_t n = 0; n < count; ++n) {
        r.Text();
        const unsigned char type = r.U8();
        r.U8();
        // Entries are skipped by their stored type alone, without a class to compare with.
        SkipValue(r, type);
    }
}

void TKaDataClassObject::SkipValue(TKaDataReader& r, unsigned char type)
{
    // The counterpart of readInto() for values no one wants. A type added to the stream form needs
    // its case here as well, or files holding it cannot be read by a class without that item.
    switch (type) {
    case DT_BOOL:
    case DT_BYTE:
    case DT_INT8:
    case DT_WORD:
    case DT_INT16:
    case DT_DWORD:
    case DT_INT32:
    case DT_DOUBLE:
    case DT_INT64:
    case DT_QWORD:
        r.Skip(valueSize(type));
        break;
    case DT_STRING:
    case DT_BOOK_CODE:
        r.Skip(r.U32());
        break;
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE: {
        // A text has no stored length, so it is searched for its end just as when it is read.
        ReaderSource src(r);
        const std::size_t n = storedLength(src);
        if (n == 0)
            KaStreamReadError();
        r.Skip(n);
        break;
    }
    case DT_EXPRESSION:
        // Two parts, each with its own length: the text, then the data block.
        r.Skip(r.U32());
        r.Skip(r.U32());
        break;
    case DT_FILE: {
        const std::int32_t nameLength = static_cast<std::int32_t>(r.U32());
        // Without a name writeFile() stops after the first length, so there is no size to read.
        if (nameLength > 0) {
            r.Skip(static_cast<std::uint32_t>(nameLength));
            const std::int32_t size = static_cast<std::int32_t>(r.U32());
            if (size > 0)
                r.Skip(static_cast<std::uint32_t>(size));
        }
        break;
    }
    case DT_ARRAY: {
        const unsigned char et = r.U8();
        const std::uint32_t n = r.U32();
        if (!isStreamElement(et))
            KaStreamReadError("typ prvku pole");
        r.Require(std::uint64_t(n) * minStoredSize(et));
        if (isNumeric(et)) {
            r.Skip(std::uint64_t(n) * valueSize(et));
        } else {
            for (std::uint32_t i = 0; i < n; ++i)
                SkipValue(r, et);
        }
        break;
    }
    case DT_LIST:
    case DT_BUNDLE:
        TKaList::SkipList(r);
        break;
    case DT_DATA_OBJECT:
        SkipRecord(r);
        break;
    case DT_BASIC: {
        const std::string_view name = r.Text();
        if (name.empty())
            break;
        ClassRecord* cr = creatableClass(name);
        // The two kinds whose form is known here are passed over without making any object.
        if (cr == TKaDataClassObject::class_desc.GetRecord()) {
            SkipRecord(r);
        } else if (cr == TKaList::class_desc.GetRecord()) {
            TKaList::SkipList(r);
        } else {
            // Any other class alone knows how long its object is, so one is made, reads itself and
            // is thrown away. The stream is handed over and taken back as in readObject().
            std::unique_ptr<TKaBasic> scratch(cr->create());
            if (!scratch)
                KaStreamReadError();
            TStream* s = r.Sync();
            scratch->Read(s);
            r.Resync();
        }
        break;
    }
    case DT_RESERVED13:
    case DT_RESERVED14:
    case DT_RESERVED15:
    case DT_POINTER:
    case DT_RESERVED18:
    case DT_RECORDS:
        break;  // nothing stored
    default:
        // The length of an unknown type cannot be told, so going on would read values as names.
        KaStreamReadError("typ položky");
    }
}

// ---------------------------------------------------------------------------
// TKaDataClassObject: registry form

namespace {

TKaString joinName(const TKaString& name, std::uint32_t index)
{
    // Array elements and list members are told apart by number: item "A" with index 3 becomes
    // "A.3".
    TKaString s(name);
    s += '.';
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", index);
    s += digits;
    return s;
}

TKaString subKey(const TKaString& path, const TKaString& name)
{
    TKaString s(path);
    s += '\\';
    s += name;
    return s;
}

void writeRegistryValue(TKaRegistry& reg, const TKaString& name, unsigned char type, const unsigned char* v)
{
    const char* n = name.c_str();
    // Values without room for their size, such as a text or a file, get a second value under the
    // same name with an ending. readRegistryValue() needs the same endings.
    switch (type) {
    case DT_BOOL:
    case DT_BYTE:
        reg.WriteDword(n, *v);
        break;
    case DT_WORD:
        reg.WriteDword(n, *reinterpret_cast<const std::uint16_t*>(v));
        break;
    case DT_DWORD:
        reg.WriteDword(n, *reinterpret_cast<const std::uint32_t*>(v));
        break;
    case DT_INT8:
        // The sign is extended to 32 bits: -5 is written as 0xFFFFFFFB. Reading takes the low byte
        // 0xFB and has -5 again.
        reg.WriteDword(n, static_cast<DWORD>(static_cast<std::int32_t>(*reinterpret_cast<const std::int8_t*>(v))));
        break;
    case DT_INT16:
        reg.WriteDword(n, static_cast<DWORD>(static_cast<std::int32_t>(*reinterpret_cast<const std::int16_t*>(v))));
        break;
    case DT_INT32:
        reg.WriteDword(n, static_cast<DWORD>(*reinterpret_cast<const std::int32_t*>(v)));
        break;
    case DT_INT64:
    case DT_QWORD:
        reg.WriteQword(n, *reinterpret_cast<const std::uint64_t*>(v));
        break;
    case DT_DOUBLE:
        // The 8 bytes as they lie in memory, so the number comes back exactly.
        reg.WriteBinary(n, v, 8);
        break;
    case DT_STRING:
    case DT_BOOK_CODE:
        if (const TKaString* s = *reinterpret_cast<TKaString* const*>(v))
            reg.WriteString(n, *s);
        break;
    case DT_EXPRESSION:
        if (const TKaExpression* e = *reinterpret_cast<TKaExpression* const*>(v)) {
            reg.WriteString(n, *e);
            if (e->HasDataBlock()) {
                reg.WriteDword((name + ".extra_size").c_str(), e->DataBlockSize());
                reg.WriteBinary((name + ".extra_data").c_str(), e->DataBlock().data(), e->DataBlockSize());
            }
        }
        break;
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE:
        if (const TKaRichTextStorage* t = *reinterpret_cast<TKaRichTextStorage* const*>(v)) {
            // The stored form, so an empty text is written as one NUL and not as a value of no
            // bytes.
            const std::string form = t->GetStoredForm();
            reg.WriteBinary(n, form.data(), static_cast<DWORD>(form.size()));
            reg.WriteDword((name + ".data_size").c_str(), static_cast<DWORD>(form.size()));
        }
        break;
    case DT_FILE:
        if (const TKaFile* f = *reinterpret_cast<TKaFile* const*>(v)) {
            reg.WriteString(n, TKaString(f->GetFileName()));
            const DWORD size = f->GetSize();
            if (size) {
                reg.WriteDword((name + ".file_size").c_str(), size);
                reg.WriteBinary((name + ".file_data").c_str(), f->GetFile()->Memory(), size);
            }
        }
        break;
    default:
        break;
    }
}

// A binary value as a new array, with its size; none when it is missing.
std::unique_ptr<unsigned char[]> readBinary(TKaRegistry& reg, const char* name, DWORD& length)
{
    // Set first, so the caller sees 0 also when the value is missing.
    length = 0;
    if (!reg.ValueExists(name))
        return nullptr;
    return std::unique_ptr<unsigned char[]>(static_cast<unsigned char*>(reg.ReadBinary(name, nullptr, length)));
}

void readRegistryValue(TKaRegistry& reg, const TKaString& name, unsigned char type, unsigned char* v)
{
    // A value that is missing leaves the item as it is, so an object filled by its hook keeps
    // those values.
    const char* n = name.c_str();
    switch (type) {
    case DT_BOOL:
    case DT_BYTE:
    case DT_WORD:
    case DT_DWORD:
    case DT_INT8:
    case DT_INT16:
    case DT_INT32: {
        if (reg.GetValueType(n) != REG_DWORD)
            break;
        const DWORD d = reg.ReadDword(n, 0);
        // Looks at the low byte alone: 0x100 gives false, 0x101 true.
        if (type == DT_BOOL)
            *v = (d & 0xFF) ? 1 : 0;
        else
            std::memcpy(v, &d, valueSize(type));  // cut to the item's width
        break;
    }
    case DT_INT64:
    case DT_QWORD: {
        std::uint64_t q;
        std::memcpy(&q, v, 8);
        // The item's present value is passed as the default, so it stays when nothing can be read.
        q = reg.ReadQword(n, q);
        std::memcpy(v, &q, 8);
        break;
    }
    case DT_DOUBLE: {
        DWORD length;
        auto bytes = readBinary(reg, n, length);
        // A block of any other length is no double and is ignored.
        if (bytes && length == 8)
            std::memcpy(v, bytes.get(), 8);
        break;
    }
    case DT_STRING:
    case DT_BOOK_CODE: {
        TKaString*& s = *reinterpret_cast<TKaString**>(v);
        if (!reg.ValueExists(n))
            break;
        TKaString value;
        reg.ReadString(n, value, "");
        if (!s)
            s = new TKaString();
        *s = value;
        break;
    }
    case DT_EXPRESSION: {
        TKaExpression*& e = *reinterpret_cast<TKaExpression**>(v);
        if (!reg.ValueExists(n))
            break;
        // Put together in a local and assigned at the end, so the item does not end up with a new
        // text and an old data block.
        TKaExpression value;
        reg.ReadString(n, value, "");
        const TKaString sizeName = name + ".extra_size";
        if (reg.ValueExists(sizeName.c_str())) {
            const DWORD size = reg.ReadDword(sizeName.c_str(), 0);
            DWORD length;
            auto bytes = readBinary(reg, (name + ".extra_data").c_str(), length);
            // The smaller of the written size and the bytes found, so neither can lead past the
            // block.
            if (bytes)
                value.SetDataBlock(bytes.get(), std::min(size, length));
        }
        if (!e)
            e = new TKaExpression();
        *e = value;
        break;
    }
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE: {
        TKaRichTextStorage*& t = *reinterpret_cast<TKaRichTextStorage**>(v);
        const TKaString sizeName = name + ".data_size";
        // Both parts are needed; if one is missing, the text stays as it was. From here on it is
        // replaced, and is empty if the bytes cannot be read.
        if (!reg.ValueExists(sizeName.c_str()) || !reg.ValueExists(n))
            break;
        const DWORD size = reg.ReadDword(sizeName.c_str(), 0);
        DWORD length;
        auto bytes = readBinary(reg, n, length);
        if (!t)
            t = new TKaRichTextStorage();
        t->Clear();
        if (!bytes)
            break;
        TMemoryStream ms;
        const DWORD count = std::min(size, length);
        if (count)
            ms.Write(bytes.get(), static_cast<int>(count));
        ms.SetPosition(0);
        try {
            // Goes through the stream reader, which accepts the bytes only if they hold a complete
            // text.
            t->LoadFromStream(&ms);
        } catch (const Exception&) {
            t->Clear();  // a damaged value leaves the text empty
        }
        break;
    }
    case DT_FILE: {
        TKaFile*& f = *reinterpret_cast<TKaFile**>(v);
        if (!reg.ValueExists(n))
            break;
        TKaString fileName;
        reg.ReadString(n, fileName, "");
        if (!f)
            f = new TKaFile();
        // Emptied before the new name is set, so a value without content gives an empty file and
        // not the former content.
        f->Clear();
        f->ChangeName(AnsiString(fileName));
        const TKaString sizeName = name + ".file_size";
        if (reg.ValueExists(sizeName.c_str())) {
            const DWORD size = reg.ReadDword(sizeName.c_str(), 0);
            DWORD length;
            auto bytes = readBinary(reg, (name + ".file_data").c_str(), length);
            const DWORD count = bytes ? std::min(size, length) : 0;
            if (count) {
                TMemoryStream* ms = f->GetFile();
                ms->SetSize(count);
                std::memcpy(ms->Memory(), bytes.get(), count);
                ms->SetPosition(0);
            }
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace

void TKaDataClassObject::WriteToRegistry(void* rootKey, TKaString path)
{
    if (IsEmpty())
        return;
    ensureLayout();
    const HKEY root = static_cast<HKEY>(rootKey);
    TKaRegistry reg;
    reg.SetAccess(0x100);
    reg.CreateSecurityAttributes();
    if (!reg.OpenKey(root, path, true))
        return;
    // ReadFromRegistry() compares these two before it touches an item. The version is the class's
    // own, not the lowered one WrittenVersion() may give a stream.
    reg.WriteString("DCName", TKaString(m_class->GetName()));
    reg.WriteDword("DCVersion", m_class->GetVersion());
    for (std::size_t n = 0; n < m_class->GetCount(); ++n) {
        const TKaItemSlot& s = m_class->Slot(n);
        if (!s.item->stored)
            continue;
        const TKaString name(AnsiString(std::string_view(s.name, s.nameLength)));
        unsigned char* v = m_buffer + s.valueOffset;
        switch (s.type) {
        case DT_ARRAY:
            for (std::uint32_t i = 0; i < s.count; ++i)
                writeRegistryValue(reg, joinName(name, i), s.elementType, v + i * s.elementSize);
            break;
        case DT_DATA_OBJECT:
            // A nested object gets a key of its own below this one, named after the item.
            if (TKaDataObject* d = at<TKaDataObject*>(m_buffer, s.valueOffset))
                d->WriteToRegistry(rootKey, subKey(path, name));
            break;
        case DT_LIST:
        case DT_BUNDLE:
            if (TKaList* l = at<TKaList*>(m_buffer, s.valueOffset)) {
                // Each element gets a key named after the item and its number, as "LIST.0" and
                // "LIST.1".
                for (unsigned short i = 0; i < l->GetSize(); ++i) {
                    if (TKaBasic* e = l->GetItem(i))
                        e->WriteToRegistry(rootKey, subKey(path, joinName(name, i)));
                }
            }
            break;
        case DT_BASIC:
            if (TKaBasic* b = at<TKaBasic*>(m_buffer, s.valueOffset))
                b->WriteToRegistry(rootKey, path + "\\");
            break;
        default:
            writeRegistryValue(reg, name, s.type, v);
            break;
        }
    }
    reg.CloseKey();
}

void TKaDataClassObject::ReadFromRegistry(void* rootKey, TKaString path)
{
    if (IsEmpty())
        return;
    ensureLayout();
    const HKEY root = static_cast<HKEY>(rootKey);
    TKaRegistry reg;
    reg.SetAccess(0x200);
    if (!reg.OpenKey(root, path, false))
        return;
    TKaString dcName;
    const char* own = m_class->GetName() ? m_class->GetName() : "";
    // The name must be the same; renamed classes are not looked up as in a stream. On a mismatch
    // the object keeps its values and the caller is not told.
    if (!reg.ValueExists("DCName") || !reg.ReadString("DCName", dcName, "") || !(dcName == own)) {
        reg.CloseKey();
        return;
    }
    // A missing version counts as 0 and passes. A newer one is refused without an exception,
    // unlike in ReadFrom().
    const DWORD version = reg.ValueExists("DCVersion") ? reg.ReadDword("DCVersion", 0) : 0;
    if (version > m_class->GetVersion()) {
        reg.CloseKey();
        return;
    }
    for (std::size_t n = 0; n < m_class->GetCount(); ++n) {
        const TKaItemSlot& s = m_class->Slot(n);
        if (!s.item->stored)
            continue;
        const TKaString name(AnsiString(std::string_view(s.name, s.nameLength)));
        unsigned char* v = m_buffer + s.valueOffset;
        switch (s.type) {
        case DT_ARRAY:
            for (std::uint32_t i = 0; i < s.count; ++i)
                readRegistryValue(reg, joinName(name, i), s.elementType, v + i * s.elementSize);
            break;
        case DT_DATA_OBJECT: {
            TKaDataObject* d = at<TKaDataObject*>(m_buffer, s.valueOffset);
            const TKaString key = subKey(path, name);
            // Filled only if the object is already there, made by the hook or the caller; reading
            // does not create one.
            if (d && reg.KeyExists(root, key))
                d->ReadFromRegistry(rootKey, key);
            break;
        }
        case DT_LIST:
        case DT_BUNDLE: {
            TKaList*& l = at<TKaList*>(m_buffer, s.valueOffset);
            if (!l)
                l = new TKaList();
            // The list is built anew from the keys, so elements from before do not mix with those
            // read.
            l->Clear(true);
            for (unsigned i = 0; i < 0xFFFE; ++i) {
                const TKaString key = subKey(path, joinName(name, i));
                // No count is stored: the elements are numbered from 0, and the first number
                // without a key ends the list.
                if (!reg.KeyExists(root, key))
                    break;
                std::unique_ptr<TKaBasic> e;
                if (s.type == DT_LIST) {
                    // The key does not say which class to make, so it comes from the item's
                    // description; an item that names none reads no elements.
                    if (s.item->sub.Class())
                        e.reset(new TKaDataClassObject(s.item->sub.Class()));
                } else if (s.item->sub.ClassName()) {
                    e.reset(TKaClass(s.item->sub.ClassName()).CreateInstance());
                }
                if (!e)
                    break;
                e->ReadFromRegistry(rootKey, key);
                l->Insert(e.get(), 0xFFFF);
                // Given up after the insertion, so the element is freed if reading or inserting it
                // throws.
                e.release();
            }
            break;
        }
        case DT_BASIC:
            if (TKaBasic* b = at<TKaBasic*>(m_buffer, s.valueOffset))
                b->ReadFromRegistry(rootKey, path + "\\");
            break;
        default:
            readRegistryValue(reg, name, s.type, v);
            break;
        }
    }
    reg.CloseKey();
}

// ---------------------------------------------------------------------------
// TKaDataEmptyObject

namespace {

TKaList* sharedEmptyList()
{
    // One list for all empty objects, created at the first request and kept to the end of the
    // program.
    static TKaList* list = new TKaList();
    return list;
}

}  // namespace

// Clears what callers may have put into the shared list, whichever empty object goes; others still
// alive see it empty as well.
TKaDataEmptyObject::~TKaDataEmptyObject() { sharedEmptyList()->Clear(true); }

TKaBasic* TKaDataEmptyObject::CreateObj() { return new TKaDataEmptyObject(); }

TKaBasic* TKaDataEmptyObject::CopyObj(const TKaBasic*) { return new TKaDataEmptyObject(); }

TKaDataEmptyObject* TKaDataEmptyObject::Shared()
{
    // Not deleted, so a reference to it stays good to the end of the program.
    static TKaDataEmptyObject* shared = new TKaDataEmptyObject();
    return shared;
}

void* TKaDataEmptyObject::GetData(const char*, unsigned char& type, unsigned short)
{
    // Blanks are reset on every request: what a caller wrote into one is
    // never seen by the next.
    static unsigned char byte;
    static std::uint16_t word;
    static std::uint32_t dword;
    static double dbl;
    static std::uint64_t qword;
    static TKaString* string = new TKaString();
    static TKaString* stringRef;
    static TKaRichTextStorage* text = new TKaRichTextStorage();
    static TKaRichTextStorage* textRef;
    static TKaExpression* expression = new TKaExpression();
    static TKaExpression* expressionRef;
    static TKaList* listRef;
    static TKaDataObject* objectRef;
    static TKaFile* file = new TKaFile();
    static TKaFile* fileRef;
    static void* none;
    // The path is ignored, so any item of any name reads as blank. Numbers are 0 here and not the
    // NaN values a TKaDataClassObject gives for a missing item.
    switch (type) {
    case DT_BOOL:
    case DT_BYTE:
    case DT_INT8:
        byte = 0;
        return &byte;
    case DT_WORD:
    case DT_INT16:
        word = 0;
        return &word;
    case DT_DWORD:
    case DT_INT32:
        dword = 0;
        return &dword;
    case DT_DOUBLE:
        dbl = 0.0;
        return &dbl;
    case DT_INT64:
    case DT_QWORD:
        qword = 0;
        return &qword;
    case DT_STRING:
    case DT_BOOK_CODE:
        string->Clear();
        // The pointer is set again each time: a caller gets a reference to it and may have made it
        // point elsewhere.
        stringRef = string;
        return &stringRef;
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
    case DT_TEMPLATE:
        text->Clear();
        textRef = text;
        return &textRef;
    case DT_EXPRESSION:
        expression->Clear();
        expression->ClearDataBlock();
        expressionRef = expression;
        return &expressionRef;
    case DT_LIST:
    case DT_BUNDLE:
        listRef = sharedEmptyList();
        return &listRef;
    case DT_DATA_OBJECT:
        // The nested object is the shared empty one again, so a caller can go down any number of
        // levels and still read blanks.
        objectRef = Shared();
        return &objectRef;
    case DT_FILE:
        file->Clear();
        fileRef = file;
        return &fileRef;
    case DT_POINTER:
    case DT_BASIC:
        none = nullptr;
        return &none;
    // Types without a blank, references and element classes among them, give null.
    default:
        return nullptr;
    }
}

void* TKaDataEmptyObject::GetTypedData(const char* path, unsigned char accessorType, unsigned short index, bool forWrite)
{
    // Setters on the empty object change nothing.
    if (forWrite)
        return nullptr;
    // For reading, GetData() answers by type alone, so no check of the type is needed as in
    // TKaDataClassObject.
    unsigned char type = accessorType;
    return GetData(path, type, index);
}
