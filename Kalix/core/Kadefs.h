// The class library's run-time type system and the root of every streamable
// object, plus the small shared definitions of the library: the no-value
// tests, the look-up in a static choice table and a compact time stamp.
//
// A class that can be stored registers itself once, during static
// initialisation, with its name, its parent's name, a function that creates
// an empty instance and one that copies an instance. Streams store class
// names; readers create objects by name through TKaClass.
//
//   class TKaThing : public TKaBasic {
//       KA_DECLARE_CLASS()
//       ...
//   };
//   KA_REGISTER_CLASS(TKaThing, "TKaThing", "TKaBasic", TKaThing::CreateObj, TKaThing::CopyObj)
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <vector>

#include "Kalix/core/Kastring.h"

class TStream;
class TKaBasic;
class TKaDataObject;
class TKaConsistList;

typedef TKaBasic* (*TKaCreateFunc)();
typedef TKaBasic* (*TKaCopyFunc)(const TKaBasic*);

// One registered class. Created by TKaClass::RegistryClass and never moved
// while the program runs. The two texts are not copied: they must outlive the
// program's run (literals).
struct ClassRecord {
    const char* name;
    const char* parentName;
    ClassRecord* parent;                 // none while the parent is not registered
    std::vector<ClassRecord*> children;  // in the order they were linked
    TKaCreateFunc create;                // none: the class cannot be created by name
    TKaCopyFunc copy;
};

// A handle of a class record (or of none). Copied by value; owns nothing.
class TKaClass {
public:
    TKaClass() : m_record(nullptr) {}
    TKaClass(const TKaClass& other) = default;
    TKaClass& operator=(const TKaClass& other) = default;
    explicit TKaClass(ClassRecord* record) : m_record(record) {}
    // The object's record, through its _get_class_desc(); null for none.
    TKaClass(const TKaBasic* object);
    // FindClass(name).
    TKaClass(const char* name);

    // The first record, in registration order, whose name equals name byte
    // for byte; none for a null or unknown name.
    static ClassRecord* FindClass(const char* name);
    // The same for a name of the given length (need not be NUL-ended).
    static ClassRecord* FindClass(const char* name, std::size_t length);
    // Registers a class (see Kadefs.cpp). The caller keeps the record.
    static ClassRecord* RegistryClass(const char* name, const char* parentName, TKaCreateFunc create,
                                      TKaCopyFunc copy);

    // The record's name; "" for a null handle.
    const char* GetName() const;
    // other is a proper ancestor of this class.
    bool IsParent(const TKaClass& other) const;
    // other is a proper descendant of this class.
    bool IsChild(const TKaClass& other) const;
    // A new empty instance (the caller owns it); none for a null handle or a
    // class registered without a create function.
    TKaBasic* CreateInstance() const;

    ClassRecord* GetRecord() const { return m_record; }
    bool IsNull() const { return m_record == nullptr; }
    bool operator==(const TKaClass& other) const { return m_record == other.m_record; }
    bool operator!=(const TKaClass& other) const { return m_record != other.m_record; }

    // Every record in registration order; null until the first registration.
    static std::vector<ClassRecord*>* class_registry;

private:
    ClassRecord* m_record;
};

// Declares the class's registration and its record accessor.
#define KA_DECLARE_CLASS()                                                             \
public:                                                                                \
    static TKaClass class_desc;                                                        \
    ClassRecord* _get_class_desc() const override { return class_desc.GetRecord(); }   \
                                                                                       \
private:

// Defines the registration (at namespace scope in the class's source file).
#define KA_REGISTER_CLASS(Class, name, parentName, create, copy) \
    TKaClass Class::class_desc(TKaClass::RegistryClass(name, parentName, create, copy));

// Root of every streamable object of the library and the application.
class TKaBasic {
public:
    TKaBasic() = default;
    TKaBasic(const TKaBasic&) = default;
    TKaBasic& operator=(const TKaBasic&) = default;

    // The class record; the base answers the record of TKaBasic itself.
    virtual ClassRecord* _get_class_desc() const;
    // Adds nothing to the list and answers false in the base.
    virtual bool IsConsistent(TKaConsistList& list);
    virtual void Write(TStream* stream) = 0;
    virtual void Read(TStream* stream) = 0;
    // Copies the content of another object of the same class; nothing in the base.
    virtual void BasicAssign(TKaBasic* source);
    // The registry form of the stream form: binary "data" and 32-bit "data_size".
    virtual void WriteToRegistry(void* rootKey, TKaString path);
    virtual void ReadFromRegistry(void* rootKey, TKaString path);
    // The object's own data object; none in the base.
    virtual TKaDataObject* GetInternalData();
    virtual ~TKaBasic();

    // The name of the object's class record; "" when it has none.
    const char* GetName() const;
    // A copy made by the copy function of the object's class (the caller
    // owns it); none when the class has no copy function.
    TKaBasic* Duplicate() const;

    static TKaClass class_desc;
};

// ---------------------------------------------------------------------------
// No-value sentinels

constexpr std::int8_t NaN_INT8 = -128;
constexpr std::int16_t NaN_INT16 = -32768;
constexpr std::int32_t NaN_INT32 = INT32_MIN;
constexpr std::uint8_t NaN_BYTE = 0xFF;
constexpr std::uint16_t NaN_WORD = 0xFFFF;
constexpr std::uint32_t NaN_DWORD = 0xFFFFFFFFu;
constexpr std::int64_t NaN_INT64 = INT64_MIN;
constexpr std::uint64_t NaN_QWORD = ~std::uint64_t(0);
// The quiet NaN the library writes (bit pattern 0x7FF8000000000000).
double KaNaN();

inline bool is_NaN(std::int8_t v) { return v == NaN_INT8; }
inline bool is_NaN(std::int16_t v) { return v == NaN_INT16; }
inline bool is_NaN(std::int32_t v) { return v == NaN_INT32; }
inline bool is_NaN(std::uint8_t v) { return v == NaN_BYTE; }
inline bool is_NaN(std::uint16_t v) { return v == NaN_WORD; }
inline bool is_NaN(std::uint32_t v) { return v == NaN_DWORD; }
inline bool is_NaN(double v) { return v != v; }

// ---------------------------------------------------------------------------
// Static choice tables

// One entry of a static choice table: the key, the long text (what a choice
// field shows), the second text (the short text reports print, or what a
// selection field shows in place of the menu text; may be none) and a 32-bit
// value (an image index in the tables that have one, 0xFFFF none).
struct SelItem {
    std::uint32_t key;
    const char* text;
    const char* text2;
    std::uint32_t value;
};

constexpr std::uint32_t SEL_GROUP = 0xFFFF0000u;      // opens a group (its header)
constexpr std::uint32_t SEL_GROUP_END = 0xFFFF0001u;  // closes the innermost group
constexpr std::uint32_t SEL_END = 0xFFFF0002u;        // ends the table
// An entry that only informs (why a group is empty, where to enter what it
// lacks): a selection's menu shows it greyed, and it is never chosen.
constexpr std::uint32_t SEL_NOTE = 0xFFFF0003u;
constexpr std::uint32_t SEL_NO_IMAGE = 0xFFFF;        // the value of an entry without an image

// The first entry before the end entry whose key equals key; none for a null
// table or no match. Group entries are compared like any other.
const SelItem* FindSelItem(std::uint32_t key, const SelItem* table);

// ---------------------------------------------------------------------------
// Time stamp

// Seconds on the library's simplified calendar (372-day years, 31-day months,
// the day of the month unreduced), from the current UTC time, modulo 2^32.
std::uint32_t GetTimeStamp();
// The same for a given UTC time.
std::uint32_t GetTimeStamp(std::time_t utc);
