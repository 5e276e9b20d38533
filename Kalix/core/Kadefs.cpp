// The class registry, the streamable base and the library's small shared
// definitions.
#include "Kalix/core/Kadefs.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "Kalix/core/Karegistry.h"
#include "platform/vcl/Classes.h"

// ---------------------------------------------------------------------------
// Class registry

std::vector<ClassRecord*>* TKaClass::class_registry = nullptr;

namespace {

// Look-up by name: the first record registered under each name.
std::unordered_map<std::string_view, ClassRecord*>* g_byName = nullptr;

// Frees the registry with its records when the library shuts down. Made at
// the first registration, so it outlives every static object constructed
// after it.
struct RegistryOwner {
    // With both pointers null again, a look-up later in the shutdown answers none through the
    // g_byName test in FindClass. TKaClass handles keep their record pointers and must not be
    // followed after this.
    ~RegistryOwner()
    {
        if (!TKaClass::class_registry)
            return;
        for (ClassRecord* r : *TKaClass::class_registry)
            delete r;
        delete TKaClass::class_registry;
        TKaClass::class_registry = nullptr;
        delete g_byName;
        g_byName = nullptr;
    }
};

// Links a record at most once, so it enters its parent's children only once. An unknown parent
// name leaves it waiting: TKaBasic names "NoParent" and stays a root unless a class of that name
// is registered.
void resolveParent(ClassRecord* r)
{
    if (r->parent)
        return;
    ClassRecord* p = TKaClass::FindClass(r->parentName);
    if (p) {
        r->parent = p;
        p->children.push_back(r);
    }
}

// Searches the children depth first. The parent links must form no cycle, or the recursion would
// not end.
bool isDescendant(const ClassRecord* of, const ClassRecord* candidate)
{
    for (const ClassRecord* c : of->children) {
        if (c == candidate || isDescendant(c, candidate))
            return true;
    }
    return false;
}

}  // namespace

ClassRecord* TKaClass::FindClass(const char* name)
{
    if (!name)
        return nullptr;
    return FindClass(name, std::strlen(name));
}

ClassRecord* TKaClass::FindClass(const char* name, std::size_t length)
{
    if (!name || !g_byName)
        return nullptr;
    const auto it = g_byName->find(std::string_view(name, length));
    return it != g_byName->end() ? it->second : nullptr;
}

ClassRecord* TKaClass::RegistryClass(const char* name, const char* parentName, TKaCreateFunc create,
                                     TKaCopyFunc copy)
{
    static RegistryOwner owner;
    // Registrations run during static initialisation, whose order across source files is not
    // fixed, so whichever comes first creates the containers.
    if (!class_registry)
        class_registry = new std::vector<ClassRecord*>();
    if (!g_byName)
        g_byName = new std::unordered_map<std::string_view, ClassRecord*>();
    ClassRecord* r = new ClassRecord{name ? name : "", parentName ? parentName : "", nullptr, {}, create, copy};
    // The record must be in both containers before the linking loop: the loop links it to its own
    // parent and finds it by name for children registered earlier.
    class_registry->push_back(r);
    g_byName->emplace(r->name, r);  // a second record of a name is not found by it
    // Link every record still without parent: a class registered before its
    // parent is linked as soon as the parent comes.
    for (ClassRecord* each : *class_registry)
        resolveParent(each);
    return r;
}

TKaClass::TKaClass(const TKaBasic* object) : m_record(object ? object->_get_class_desc() : nullptr) {}

TKaClass::TKaClass(const char* name) : m_record(FindClass(name)) {}

const char* TKaClass::GetName() const { return m_record ? m_record->name : ""; }

// Climbs from the parent, so a class is not its own ancestor. The climb ends early at a class
// whose parent is not registered yet.
bool TKaClass::IsParent(const TKaClass& other) const
{
    if (!m_record || !other.m_record)
        return false;
    for (const ClassRecord* p = m_record->parent; p; p = p->parent) {
        if (p == other.m_record)
            return true;
    }
    return false;
}

bool TKaClass::IsChild(const TKaClass& other) const
{
    if (!m_record || !other.m_record)
        return false;
    return isDescendant(m_record, other.m_record);
}

TKaBasic* TKaClass::CreateInstance() const
{
    if (!m_record || !m_record->create)
        return nullptr;
    return m_record->create();
}

// ---------------------------------------------------------------------------
// TKaBasic

KA_REGISTER_CLASS(TKaBasic, "TKaBasic", "NoParent", nullptr, nullptr)

ClassRecord* TKaBasic::_get_class_desc() const { return class_desc.GetRecord(); }

bool TKaBasic::IsConsistent(TKaConsistList&) { return false; }

void TKaBasic::BasicAssign(TKaBasic*) {}

TKaDataObject* TKaBasic::GetInternalData() { return nullptr; }

TKaBasic::~TKaBasic() = default;

const char* TKaBasic::GetName() const
{
    const ClassRecord* r = _get_class_desc();
    return r ? r->name : "";
}

// The record comes from a virtual call, so the copy function is that of the object's own class. A
// class that does not declare its registration inherits its base's record and is copied as the
// base.
TKaBasic* TKaBasic::Duplicate() const
{
    const ClassRecord* r = _get_class_desc();
    if (!r || !r->copy)
        return nullptr;
    return r->copy(this);
}

void TKaBasic::WriteToRegistry(void* rootKey, TKaString path)
{
    TKaRegistry reg;
    reg.SetAccess(0x100);
    if (!reg.OpenKey(static_cast<HKEY>(rootKey), path, true))
        return;
    // Write fills a memory stream first because the registry takes the value as one block.
    // ReadFromRegistry ignores the data unless both values exist.
    TMemoryStream ms;
    Write(&ms);
    const DWORD size = static_cast<DWORD>(ms.Size());
    reg.WriteBinary("data", ms.Memory(), size);
    reg.WriteDword("data_size", size);
    reg.CloseKey();
}

void TKaBasic::ReadFromRegistry(void* rootKey, TKaString path)
{
    TKaRegistry reg;
    reg.SetAccess(0x200);
    if (!reg.OpenKey(static_cast<HKEY>(rootKey), path, false))
        return;
    if (reg.ValueExists("data_size") && reg.ValueExists("data")) {
        const DWORD size = reg.ReadDword("data_size", 0);
        DWORD length = 0;
        std::unique_ptr<unsigned char[]> bytes(static_cast<unsigned char*>(reg.ReadBinary("data", nullptr, length)));
        if (bytes) {
            TMemoryStream ms;
            // Never more than the value holds, whatever "data_size" says.
            const DWORD n = std::min(size, length);
            // With 24 bytes stored, a "data_size" of 40 gives n = 24 and one of 10 gives n = 10.
            // With n = 0 Read still runs, on an empty stream.
            if (n)
                ms.Write(bytes.get(), static_cast<int>(n));
            // Writing left the position at the end; Read has to start at the first byte.
            ms.SetPosition(0);
            Read(&ms);
        }
    }
    reg.CloseKey();
}

// ---------------------------------------------------------------------------
// Shared definitions

double KaNaN()
{
    // Copying the bits fixes the exact pattern that gets written; is_NaN accepts any NaN, since it
    // only tests v != v.
    const std::uint64_t bits = 0x7FF8000000000000ull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

const SelItem* FindSelItem(std::uint32_t key, const SelItem* table)
{
    if (!table)
        return nullptr;
    // The table must end with a SEL_END entry, as nothing else bounds the loop. Of duplicate keys
    // the first wins, and asking for SEL_END itself finds nothing.
    for (const SelItem* e = table; e->key != SEL_END; ++e) {
        if (e->key == key)
            return e;
    }
    return nullptr;
}

std::uint32_t GetTimeStamp(std::time_t utc)
{
    std::tm t{};
    gmtime_r(&utc, &t);
    // A year counts 372 * 86400 seconds and a month 31 * 86400. Midnight on 5 March 2024 gives 24
    // * 32140800 + 2 * 2678400 + 5 * 86400 = 777168000. Later times give larger stamps until the
    // sum wraps, but a difference across a month's end is not the true elapsed time. Years before
    // 2000 wrap around as unsigned values.
    const std::uint32_t year = static_cast<std::uint32_t>(t.tm_year + 1900 - 2000);
    return year * 32140800u + static_cast<std::uint32_t>(t.tm_mon) * 2678400u +
           static_cast<std::uint32_t>(t.tm_mday) * 86400u + static_cast<std::uint32_t>(t.tm_hour) * 3600u +
           static_cast<std::uint32_t>(t.tm_min) * 60u + static_cast<std::uint32_t>(t.tm_sec);
}

std::uint32_t GetTimeStamp() { return GetTimeStamp(std::time(nullptr)); }
