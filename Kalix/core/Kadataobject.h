// Data classes and data objects.
//
// A data class (TKaDataClass) is the schema of a data object: a named,
// versioned, ordered table of items (DataItem), each with a name, a type code,
// an element type or sub-class, a count and a stored flag, plus a hook that
// fills in the defaults of a new object and one that converts an object read
// in an older version. Modules define their classes as static tables and
// static TKaDataClass objects, which register themselves by name:
//
//   DataItem DC_PLOCHA_items[] = {
//       {"Plocha", DT_DOUBLE, 0, 0, 0, 1, "Výměra"},
//       {"Items", DT_LIST, &DC_PLOCHA_ITEM, 0, 0, 1, nullptr},
//       {"Hodnoty", DT_ARRAY, DT_DOUBLE, 8, 0, 1, nullptr},
//       {nullptr},
//   };
//   TKaDataClass DC_PLOCHA("DC_PLOCHA", 0, DC_PLOCHA_items, 0, InitPlocha, nullptr, true);
//
// A data object (TKaDataClassObject) holds one slot per item of its class: a
// state byte (bit 0 "default", bit 1 "valid") and the value. Items are
// reached by item paths: components joined by ".", where a name names an item
// of the current class, "%" takes the index argument and "#N" is the literal
// index N ("Opotrebeni.Items.%.Opot", "KCPX.#0"). The index argument serves
// only the first index component on the way down.
//
// Typed accessors (GetDouble, SetString ...) never report an error: a getter
// on a path that reaches nothing, or that reaches an item its type cannot
// hold, returns a shared value holding its type's no-value sentinel; a setter
// does nothing. A narrower numeric accessor on a wider numeric item reads and
// writes the low-order bytes (GetByte of a Word item gives its low byte); a
// wider one never touches the bytes beyond the item.
//
// The stream form (Write/Read) and the registry form (WriteToRegistry/
// ReadFromRegistry) are external formats; the slot layout in memory is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TStream;
class TKaList;
class TKaExpression;
class TKaFile;
class TKaDataClass;
class TKaDataObject;
class TKaDataClassObject;

// ---------------------------------------------------------------------------
// Type codes of data items

enum : unsigned char {
    DT_NONE = 0,
    DT_BOOL = 1,
    DT_BYTE = 2,
    DT_WORD = 3,
    DT_DWORD = 4,
    DT_INT8 = 5,
    DT_INT16 = 6,
    DT_INT32 = 7,
    DT_DOUBLE = 8,
    DT_STRING = 9,
    DT_RICH_STRING = 10,
    DT_RICH_TEXT = 11,
    DT_EXPRESSION = 12,
    DT_RESERVED13 = 13,
    DT_RESERVED14 = 14,
    DT_RESERVED15 = 15,
    DT_TEMPLATE = 16,
    DT_POINTER = 17,
    DT_RESERVED18 = 18,
    DT_ARRAY = 19,
    DT_RECORDS = 20,
    DT_LIST = 21,
    DT_DATA_OBJECT = 22,
    DT_LIST_CLASS = 23,  // a request code of item access, never an item type
    DT_BASIC = 24,
    DT_FILE = 25,
    DT_BUNDLE = 26,
    DT_DATA_OBJECT_REF = 27,
    DT_BOOK_CODE = 28,
    DT_INT64 = 29,
    DT_QWORD = 30,
};

// State byte bits.
enum : unsigned char {
    DS_DEFAULT = 0x01,  // the item still holds the value initialisation gave it
    DS_VALID = 0x02,
    DS_NEW = 0x03,
};

// The "sub" field of a DataItem: the element type code of an array, the
// sub-class of a List, Records, DataObject or DataObject-reference item, or
// the registered class name of a Bundle; 0 otherwise.
class DataItemSub {
public:
    constexpr DataItemSub() : m_ptr(nullptr), m_code(0) {}
    constexpr DataItemSub(int elementType) : m_ptr(nullptr), m_code(static_cast<std::uintptr_t>(elementType)) {}
    constexpr DataItemSub(std::nullptr_t) : m_ptr(nullptr), m_code(0) {}
    constexpr DataItemSub(TKaDataClass* subClass) : m_ptr(subClass), m_code(0) {}
    constexpr DataItemSub(const char* className) : m_ptr(className), m_code(0) {}

    unsigned char ElementType() const { return static_cast<unsigned char>(m_code); }
    TKaDataClass* Class() const { return static_cast<TKaDataClass*>(const_cast<void*>(m_ptr)); }
    const char* ClassName() const { return static_cast<const char*>(m_ptr); }
    // The field as one pointer-sized number.
    std::uintptr_t Raw() const { return m_ptr ? reinterpret_cast<std::uintptr_t>(m_ptr) : m_code; }

private:
    const void* m_ptr;
    std::uintptr_t m_code;
};

// One entry of a class's item table. A table ends with an entry whose name is
// none. The class writes the offsets into the table's entries.
struct DataItem {
    const char* name;
    unsigned char type = DT_NONE;
    DataItemSub sub = {};
    std::uint32_t count = 0;            // elements of an array, records of a Records item
    std::uint32_t offset = 0;           // the item's offset in the class's nominal layout
    std::int32_t stored = 0;            // 1: in the stream and registry forms; 0: transient
    const char* description = nullptr;  // Czech description
};

typedef void (*TKaInitHook)(TKaDataClassObject* object);
typedef bool (*TKaUpgradeHook)(TKaDataClassObject* oldObject, TKaDataClassObject* newObject);
// The version a record of the object is written at, at most the class's.
typedef unsigned short (*TKaWrittenVersionHook)(TKaDataClassObject* object);

class TKaDataWriter;
class TKaDataReader;

// Where one item lives in an object's buffer (internal to the library).
struct TKaItemSlot {
    DataItem* item;
    const char* name;
    std::uint32_t nameLength;
    unsigned char type;
    unsigned char elementType;  // arrays
    std::uint32_t count;        // elements an array holds in memory
    std::uint32_t stateOffset;  // the state byte (of element 0 for arrays)
    std::uint32_t valueOffset;  // the value (of element 0 for arrays), aligned
    std::uint32_t elementSize;  // value size of one array element
    std::uint32_t end;          // first byte after the slot
    std::uint32_t hash;
};

// ---------------------------------------------------------------------------
// Data class

class TKaDataClass {
public:
    // Builds the class. With a table its entries are inserted in table order up
    // to the entry without a name, and the class registers by name when it has
    // one and registerClass is set. A class without table owns the items
    // inserted later and is never registered. Every container kind behaves as
    // kind 0.
    TKaDataClass(const char* name, unsigned short version, DataItem* items, unsigned char containerKind = 0,
                 TKaInitHook init = nullptr, TKaUpgradeHook upgrade = nullptr, bool registerClass = true);
    ~TKaDataClass();
    TKaDataClass(const TKaDataClass&) = delete;
    TKaDataClass& operator=(const TKaDataClass&) = delete;

    // Adds a table entry; returns its nominal offset. A name already present
    // is not entered again (the first keeps it) but still takes nominal space.
    std::uint32_t InsertItem(DataItem* item);
    // Adds a new owned item (stored flag 0, no description); for an array
    // `sub` is the element type code.
    std::uint32_t InsertItem(const char* name, unsigned char type, DataItemSub sub, std::uint32_t count);

    DataItem* GetItem(const char* name) const;
    DataItem* GetItem(std::string_view name) const;
    DataItem* GetItem(unsigned long index) const;
    unsigned long GetCount() const { return static_cast<unsigned long>(m_slots.size()); }
    // Sum of the nominal slot sizes (value size + 1, pointers counted as 4 bytes).
    std::uint32_t GetSize() const { return m_size; }
    // The item an item path reaches from this class, following sub-classes.
    DataItem* GetItemEx(const char* path, unsigned short index = 0xFFFF) const;

    const char* GetName() const { return m_name; }
    unsigned short GetVersion() const { return m_version; }
    TKaInitHook GetInitHook() const { return m_init; }
    TKaUpgradeHook GetUpgradeHook() const { return m_upgrade; }
    bool IsRegistered() const { return m_register; }
    bool OwnsItems() const { return m_ownsItems; }
    // A class whose newer version changed what some records mean writes a
    // record that its older version reads alike at that older version, so
    // that a program of that version still opens it: the hook answers the
    // version for the object. Without a hook every record is written at the
    // class's version.
    void SetWrittenVersionHook(TKaWrittenVersionHook hook) { m_writtenVersion = hook; }
    unsigned short WrittenVersion(TKaDataClassObject* object) const;

    // Registered class by name, or by an old name of the renaming table.
    static TKaDataClass* FindDataClass(const char* name);
    static TKaDataClass* FindDataClass(std::string_view name);
    static void RegisterDataClass(TKaDataClass* dataClass);
    static void UnRegisterDataClass(TKaDataClass* dataClass);
    static bool IsRegistredDC(TKaDataClass* dataClass);
    static bool IsCorrectSubType(DataItem* item);
    // Registers each class of the list whose name is not registered yet.
    static void ImportClasses(const std::vector<TKaDataClass*>& list);
    // The registered classes in registration order.
    static std::vector<TKaDataClass*> GetRegisteredClasses();

    // Internal layout, for the library's readers, writers and exporters.
    const TKaItemSlot& Slot(std::size_t index) const { return m_slots[index]; }
    const TKaItemSlot* FindSlot(const char* name, std::size_t length) const;
    std::uint32_t PhysicalSize() const { return m_physicalSize; }

private:
    void addSlot(DataItem* item);
    void rehash();

    const char* m_name;
    unsigned short m_version;
    bool m_ownsItems;
    bool m_register;
    std::uint32_t m_size = 0;
    std::uint32_t m_physicalSize = 0;
    std::vector<TKaItemSlot> m_slots;
    std::vector<std::int32_t> m_hash;  // open addressing over slot indices + 1
    TKaInitHook m_init;
    TKaUpgradeHook m_upgrade;
    TKaWrittenVersionHook m_writtenVersion = nullptr;
    std::vector<DataItem*> m_owned;  // items made by this class (without table)
};

// ---------------------------------------------------------------------------
// Formatted text of RichString, RichText and Template items

// A formatted text as the data-object stream stores it, kept as its exact
// stored bytes so that a round trip loses nothing: either an RTF document
// (from "{\rtf" to the brace closing its outermost group, with any blanks,
// tabs, CR, LF or backspaces before it) or the plain form, the characters
// followed by one NUL (an empty text is the single byte 0).
//
// The rich-text layer plugs in through SetPlainTextConverter; without it the
// plain text is taken from the RTF by a small built-in reader.
class TKaRichTextStorage {
public:
    TKaRichTextStorage() = default;
    TKaRichTextStorage(const TKaRichTextStorage& other) = default;
    TKaRichTextStorage& operator=(const TKaRichTextStorage& other) = default;

    // True for the empty text (the single NUL); an RTF document counts as a
    // text even when the rich-text layer would find no characters in it.
    bool IsEmpty() const;
    // Back to the empty text.
    void Clear() { m_stored.clear(); }
    void Assign(const TKaRichTextStorage& other) { m_stored = other.m_stored; }
    bool IsRtf() const;

    // The stored form (the single NUL for an empty text).
    std::string GetStoredForm() const;
    // Takes a stored form; false (and nothing changes) when the bytes are not
    // exactly one of the two self-delimiting forms.
    bool SetStoredForm(std::string_view bytes);
    // A text of plain characters (CR LF or LF ends a paragraph), stored as a
    // minimal RTF document (the empty text as the single NUL).
    void SetPlainText(const TKaString& text);
    // The characters of the text, paragraphs ended by CR LF between them.
    TKaString GetPlainText() const;

    void SaveToStream(TStream* stream) const;
    // Reads one self-delimiting value at the stream's position; a stream that
    // ends inside it raises the stream's read error and leaves this text as it was.
    void LoadFromStream(TStream* stream);

    // The rich-text layer's conversion of a stored form to plain text; null
    // restores the built-in one. Returns the previous converter.
    typedef TKaString (*PlainTextConverter)(std::string_view storedForm);
    static PlainTextConverter SetPlainTextConverter(PlainTextConverter converter);

    bool operator==(const TKaRichTextStorage& other) const { return GetStoredForm() == other.GetStoredForm(); }

    // Reads a value through the library's stream reader.
    void ReadFrom(TKaDataReader& reader);
    void WriteTo(TKaDataWriter& writer) const;

private:
    std::string m_stored;  // empty means the empty text
};

// ---------------------------------------------------------------------------
// Data objects

// The abstract data object: item access by path.
class TKaDataObject : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    TKaDataObject() = default;
    ~TKaDataObject() override;

    // Looks at the path's first component: a DataObject item with a sub-class
    // receives a new object of it (an object it held before is freed).
    virtual void CreateDataObject(const char* path, unsigned short index = 0xFFFF) = 0;
    // What the path reaches. `type` is in and out: 0 asks for anything and
    // receives the type code; a nonzero code states what the caller wants.
    // The result is the address of the item's value in its slot (for items
    // that hold an object: the address of the object pointer), the element
    // object itself for a path ending at a list or bundle element (type 24),
    // or the element class for a ListClass (23) request on a List item.
    virtual void* GetData(const char* path, unsigned char& type, unsigned short index = 0xFFFF) = 0;
    virtual void Assign(TKaDataObject* source) = 0;
    // The state byte of what the path reaches; none when it has none.
    virtual unsigned char* GetFlagData(const char* path, unsigned char& type, unsigned short index = 0xFFFF) = 0;
    virtual bool IsDataEmptyObject() = 0;
    virtual unsigned short GetRichTextDefaultEC(const char* path, unsigned short index = 0xFFFF) = 0;

    // Typed access. Getters give a reference to the item's value (a shared
    // no-value sentinel when the path reaches nothing of that kind); setters
    // store the value (nothing happens on such a path).
    bool& GetBool(const char* path, unsigned short index = 0xFFFF);
    unsigned char& GetByte(const char* path, unsigned short index = 0xFFFF);
    unsigned short& GetWord(const char* path, unsigned short index = 0xFFFF);
    std::uint32_t& GetDword(const char* path, unsigned short index = 0xFFFF);
    std::uint64_t& GetQword(const char* path, unsigned short index = 0xFFFF);
    signed char& GetInt8(const char* path, unsigned short index = 0xFFFF);
    short& GetInt16(const char* path, unsigned short index = 0xFFFF);
    std::int32_t& GetInt32(const char* path, unsigned short index = 0xFFFF);
    std::int64_t& GetInt64(const char* path, unsigned short index = 0xFFFF);
    double& GetDouble(const char* path, unsigned short index = 0xFFFF);
    TKaString& GetString(const char* path, unsigned short index = 0xFFFF);
    TKaString& GetBookCode(const char* path, unsigned short index = 0xFFFF);
    TKaRichTextStorage*& GetRichString(const char* path, unsigned short index = 0xFFFF);
    TKaRichTextStorage*& GetRichText(const char* path, unsigned short index = 0xFFFF);
    TKaRichTextStorage*& GetTemplate(const char* path, unsigned short index = 0xFFFF);
    TKaExpression& GetExpression(const char* path, unsigned short index = 0xFFFF);
    TKaList*& GetList(const char* path, unsigned short index = 0xFFFF);
    TKaList*& GetBundle(const char* path, unsigned short index = 0xFFFF);
    // The element class of a List item.
    TKaDataClass* GetListClass(const char* path, unsigned short index = 0xFFFF);
    void*& GetPointer(const char* path, unsigned short index = 0xFFFF);
    // The object of a Basic item; for a path ending at a list or bundle
    // element, the element (through a shared holder: writing to it changes nothing).
    TKaBasic*& GetBasic(const char* path, unsigned short index = 0xFFFF);
    TKaFile*& GetFile(const char* path, unsigned short index = 0xFFFF);
    // The nested object of a DataObject item; for a path ending at a list or
    // bundle element, the element's data object (through a shared holder).
    TKaDataObject*& GetDataObject(const char* path, unsigned short index = 0xFFFF);

    void SetBool(const char* path, bool value, unsigned short index = 0xFFFF);
    void SetByte(const char* path, unsigned char value, unsigned short index = 0xFFFF);
    void SetWord(const char* path, unsigned short value, unsigned short index = 0xFFFF);
    void SetDword(const char* path, std::uint32_t value, unsigned short index = 0xFFFF);
    void SetQword(const char* path, std::uint64_t value, unsigned short index = 0xFFFF);
    void SetInt8(const char* path, signed char value, unsigned short index = 0xFFFF);
    void SetInt16(const char* path, short value, unsigned short index = 0xFFFF);
    void SetInt32(const char* path, std::int32_t value, unsigned short index = 0xFFFF);
    void SetInt64(const char* path, std::int64_t value, unsigned short index = 0xFFFF);
    void SetDouble(const char* path, double value, unsigned short index = 0xFFFF);
    void SetString(const char* path, const TKaString& value, unsigned short index = 0xFFFF);
    void SetBookCode(const char* path, const TKaString& value, unsigned short index = 0xFFFF);
    // Copies the formatted content.
    void SetRichString(const char* path, const TKaRichTextStorage* value, unsigned short index = 0xFFFF);
    // Copies the formatted content and clears the item's default bit.
    void SetRichText(const char* path, const TKaRichTextStorage* value, unsigned short index = 0xFFFF);
    // The item takes the text over; the one it held before is not freed.
    void SetTemplate(const char* path, TKaRichTextStorage* value, unsigned short index = 0xFFFF);
    void SetExpression(const char* path, const TKaExpression& value, unsigned short index = 0xFFFF);
    // Take the list over; the one held before is not freed.
    void SetList(const char* path, TKaList* value, unsigned short index = 0xFFFF);
    void SetBundle(const char* path, TKaList* value, unsigned short index = 0xFFFF);
    void SetPointer(const char* path, void* value, unsigned short index = 0xFFFF);
    // Take the object over; the one held before is not freed.
    void SetBasic(const char* path, TKaBasic* value, unsigned short index = 0xFFFF);
    void SetDataObject(const char* path, TKaDataObject* value, unsigned short index = 0xFFFF);

    // The type code of what the path reaches (24 for a list or bundle
    // element), 0 when it reaches nothing.
    unsigned char TestData(const char* path, unsigned short index = 0xFFFF);
    // Bit 0 of the state byte the path reaches; false when none.
    bool IsDefault(const char* path, unsigned short index = 0xFFFF);

    // What a typed accessor of the given type code reaches: the value's
    // address when the item can hold a value of that kind, else none. For a
    // setter (forWrite) objects may refuse what getters allow.
    virtual void* GetTypedData(const char* path, unsigned char accessorType, unsigned short index, bool forWrite);
};

// A data object bound to a data class.
class TKaDataClassObject : public TKaDataObject {
    KA_DECLARE_CLASS()

public:
    // An object without class.
    TKaDataClassObject();
    // With a class: initialised buffer, then the class's init hook. With none:
    // an object without class.
    explicit TKaDataClassObject(TKaDataClass* dataClass);
    // A new object of the source's class (initialised, init hook), assigned
    // from the source; without class when the source is none or has none.
    explicit TKaDataClassObject(const TKaDataClassObject* source);
    TKaDataClassObject(const TKaDataClassObject& source);
    TKaDataClassObject& operator=(const TKaDataClassObject&) = delete;
    ~TKaDataClassObject() override;

    static TKaBasic* CreateObj();
    static TKaBasic* CopyObj(const TKaBasic* source);
    // A new object of the class; none for none.
    static TKaDataClassObject* CreateDCO(TKaDataClass* dataClass);

    TKaDataClass* GetDataClass() const { return m_class; }
    // The class's version; 0xFFFF without class.
    unsigned short GetVersion() const;
    bool IsEmpty() const { return !m_class || !m_buffer; }

    // Initial values for every item, or for the last one only. Does not free
    // what the slots held.
    void Initialize(bool lastOnly);
    // Frees every owned value and the buffer; the class stays.
    void PurgeData();
    // Re-types the object: values of same-named, same-typed items survive.
    void SetDataClass(TKaDataClass* newClass);
    void SetDataClass(const TKaDataClassObject* other);

    // Adds an item to the object's class (for every object of it) and gives
    // it its initial value; returns its nominal offset. Objects of the class
    // give the new item its initial value when they next use it.
    std::uint32_t InsertItem(DataItem* item);
    std::uint32_t InsertItem(const char* name, unsigned char type, DataItemSub sub, std::uint32_t count);

    // TKaBasic
    void Write(TStream* stream) override;
    void Read(TStream* stream) override;
    void BasicAssign(TKaBasic* source) override;
    void WriteToRegistry(void* rootKey, TKaString path) override;
    void ReadFromRegistry(void* rootKey, TKaString path) override;
    TKaDataObject* GetInternalData() override { return this; }

    // TKaDataObject
    void CreateDataObject(const char* path, unsigned short index = 0xFFFF) override;
    void* GetData(const char* path, unsigned char& type, unsigned short index = 0xFFFF) override;
    void Assign(TKaDataObject* source) override;
    unsigned char* GetFlagData(const char* path, unsigned char& type, unsigned short index = 0xFFFF) override;
    bool IsDataEmptyObject() override { return false; }
    unsigned short GetRichTextDefaultEC(const char* path, unsigned short index = 0xFFFF) override;

    // The part of a record after its version, read into a new object whose
    // nameless class (version storedVersion) is built from the record. The
    // caller deletes the object.
    static TKaDataClassObject* ReadUnknown(TStream* stream, unsigned short storedVersion);
    // A whole record read into this object the same way, ignoring the stored
    // class name and version (nameless class of version 0); lists inside are
    // read classless too.
    void ReadUnknownEx(TStream* stream);
    // Reads and discards one stored value of the given type.
    static void SkipItem(TStream* stream, unsigned char type);

    // The library's reader and writer (shared with the list).
    void WriteTo(TKaDataWriter& writer);
    void ReadFrom(TKaDataReader& reader);
    void ReadUnknownExFrom(TKaDataReader& reader);
    static void SkipValue(TKaDataReader& reader, unsigned char type);
    static void SkipRecord(TKaDataReader& reader);

    // The value of one slot of the object's class (internal); none without
    // buffer.
    unsigned char* SlotValue(const TKaItemSlot& slot);

    void* GetTypedData(const char* path, unsigned char accessorType, unsigned short index, bool forWrite) override;

private:
    struct Resolved;
    void setClass(TKaDataClass* cls, std::shared_ptr<TKaDataClass> owner);
    void readInto(TKaDataReader& reader, unsigned char type, unsigned char* value, bool classless);
    void readArray(TKaDataReader& reader, const TKaItemSlot& s);
    void writeValue(TKaDataWriter& writer, unsigned char type, const unsigned char* value) const;
    bool resolve(const char* path, unsigned char request, unsigned short index, Resolved& out);
    void ensureLayout();
    void allocate();
    void initSlot(const TKaItemSlot& s);
    void freeSlot(const TKaItemSlot& s);
    void readItems(TKaDataReader& reader, bool classless);
    void readValue(TKaDataReader& reader, const TKaItemSlot& s, unsigned char storedType, bool classless);
    void readUnknownBody(TKaDataReader& reader, unsigned short version, bool classless, bool noClassWhenEmpty);
    std::uint32_t countWritten() const;

    TKaDataClass* m_class = nullptr;
    std::shared_ptr<TKaDataClass> m_classOwner;  // a nameless class built by a reader
    unsigned char* m_buffer = nullptr;
    std::uint32_t m_bufferSize = 0;      // bytes of the layout the buffer holds, initialised
    std::uint32_t m_bufferCapacity = 0;  // bytes allocated
};

// An object without class that answers every path with shared blank values.
class TKaDataEmptyObject : public TKaDataObject {
    KA_DECLARE_CLASS()

public:
    TKaDataEmptyObject() = default;
    // Empties the shared empty list, deleting what callers put into it.
    ~TKaDataEmptyObject() override;

    static TKaBasic* CreateObj();
    static TKaBasic* CopyObj(const TKaBasic* source);
    // The one shared instance.
    static TKaDataEmptyObject* Shared();

    void Write(TStream*) override {}
    void Read(TStream*) override {}
    TKaDataObject* GetInternalData() override { return this; }

    void CreateDataObject(const char*, unsigned short = 0xFFFF) override {}
    void* GetData(const char* path, unsigned char& type, unsigned short index = 0xFFFF) override;
    void Assign(TKaDataObject*) override {}
    unsigned char* GetFlagData(const char*, unsigned char&, unsigned short = 0xFFFF) override { return nullptr; }
    bool IsDataEmptyObject() override { return true; }
    unsigned short GetRichTextDefaultEC(const char*, unsigned short = 0xFFFF) override { return 0xFFFF; }

    void* GetTypedData(const char* path, unsigned char accessorType, unsigned short index, bool forWrite) override;
};

// ---------------------------------------------------------------------------
// The library's stream writer and reader

// Collects what is written in a large buffer and hands it to the stream in
// big chunks. Flush() before anything else writes to the stream, and at the end.
class TKaDataWriter {
public:
    explicit TKaDataWriter(TStream* stream);
    ~TKaDataWriter();
    TKaDataWriter(const TKaDataWriter&) = delete;
    TKaDataWriter& operator=(const TKaDataWriter&) = delete;

    void Put(const void* data, std::size_t count)
    {
        if (count <= kChunk - m_used) {
            std::memcpy(m_buffer.get() + m_used, data, count);
            m_used += count;
        } else {
            putLarge(data, count);
        }
    }
    void PutU8(std::uint8_t v)
    {
        if (m_used < kChunk)
            m_buffer[m_used++] = static_cast<char>(v);
        else
            putLarge(&v, 1);
    }
    void PutU16(std::uint16_t v) { Put(&v, 2); }
    void PutU32(std::uint32_t v) { Put(&v, 4); }
    void PutU64(std::uint64_t v) { Put(&v, 8); }
    void PutDouble(double v) { Put(&v, 8); }
    // 32-bit length and the bytes.
    void PutText(const char* text, std::size_t length)
    {
        PutU32(static_cast<std::uint32_t>(length));
        if (length)
            Put(text, length);
    }
    void Flush();
    // The stream, flushed, for writers of other classes.
    TStream* Stream();

    static constexpr std::size_t kChunk = std::size_t(1) << 16;

private:
    void putLarge(const void* data, std::size_t count);

    TStream* m_stream;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
};

// Reads a stream through a large buffer (or straight from a memory stream's
// memory). Every count and length read is bounded by what the stream still
// holds; a shortage raises the stream's read error. The stream's position
// follows the reader when it is synchronised (Sync) and when the reader ends.
class TKaDataReader {
public:
    explicit TKaDataReader(TStream* stream);
    ~TKaDataReader();
    TKaDataReader(const TKaDataReader&) = delete;
    TKaDataReader& operator=(const TKaDataReader&) = delete;

    std::uint8_t U8()
    {
        if (m_cur == m_end)
            fill(1);
        return static_cast<std::uint8_t>(*m_cur++);
    }
    std::uint16_t U16()
    {
        std::uint16_t v;
        Get(&v, 2);
        return v;
    }
    std::uint32_t U32()
    {
        std::uint32_t v;
        Get(&v, 4);
        return v;
    }
    std::uint64_t U64()
    {
        std::uint64_t v;
        Get(&v, 8);
        return v;
    }
    double Double()
    {
        double v;
        Get(&v, 8);
        return v;
    }
    void Get(void* data, std::size_t count)
    {
        if (static_cast<std::size_t>(m_end - m_cur) < count)
            fill(count);
        std::memcpy(data, m_cur, count);
        m_cur += count;
    }
    void Skip(std::uint64_t count);
    // count contiguous bytes, valid until the next read.
    const char* View(std::size_t count)
    {
        if (static_cast<std::size_t>(m_end - m_cur) < count)
            fill(count);
        const char* p = m_cur;
        m_cur += count;
        return p;
    }
    // The byte `ahead` bytes on, without consuming anything; -1 past the end.
    int Peek(std::size_t ahead = 0);
    // Up to count bytes from the position, without consuming them (fewer
    // only where the stream ends); valid until the next read.
    std::string_view Lookahead(std::size_t count);
    // Bytes left in the stream after the reader's position.
    std::uint64_t Remaining() const;
    // Raises the read error unless at least count bytes remain.
    void Require(std::uint64_t count) const;
    // A 32-bit length followed by that many bytes.
    std::string_view Text()
    {
        const std::uint32_t n = U32();
        if (static_cast<std::size_t>(m_end - m_cur) < n)
            fill(n);  // raises the read error when the stream holds less
        const char* p = m_cur;
        m_cur += n;
        return std::string_view(p, n);
    }

    // The stream positioned where the reader stands, for readers of other
    // classes; Resync() afterwards.
    TStream* Sync();
    void Resync();

    // Nesting guard of records and lists.
    class Nest {
    public:
        // Raises the read error beyond the deepest nesting followed.
        explicit Nest(TKaDataReader& reader);
        ~Nest();
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
    };

private:
    void fill(std::size_t count);
    [[noreturn]] void fail() const;

    TStream* m_stream;
    bool m_memory;
    const char* m_cur = nullptr;
    const char* m_end = nullptr;
    std::int64_t m_endPos = 0;   // stream position of m_end
    std::int64_t m_size = 0;     // the stream's size
    std::unique_ptr<char[]> m_own;
    std::size_t m_ownSize = 0;
};

// Raises the stream's read error, EReadError "Chyba při čtení z proudu",
// with the detail in brackets after it when one is given.
[[noreturn]] void KaStreamReadError(std::string_view detail = {});
