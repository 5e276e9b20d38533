// The report engine's data stack: the data objects a report reads, the
// state of the loops being run and the scopes of conditions and includes,
// newest on top; plus the callback types the application registers
// (conditions, functions, iterators).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

class TKaDataObject;
class TDataStack;
struct TForItem;

// Kind of a stack entry.
enum DSITyp : unsigned char {
    DSI_DATA = 0,     // data object: names are looked up in it
    DSI_FOR = 1,      // one running loop
    DSI_IF = 2,       // condition scope
    DSI_INCLUDE = 3,  // include scope: where processing resumes
};

// Mode argument of an iterator.
enum TForFceMode : int {
    FOR_START = 0,
    FOR_LOOKUP = 1,
    FOR_NEXT = 2,
};

typedef bool (*TKaIfFce)(char* argument1, TDataStack* stack, char* argument2);
typedef TKaDataObject* (*TKaFuncFce)(TDataStack* stack);
typedef void* (*TKaForFce)(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);

// The state of one loop.
struct TForItem {
    TForItem() = default;
    const char* ListName = nullptr;   // the for command's list name (not owned)
    const char* Variable = nullptr;   // loop variable (not owned)
    void* Collection = nullptr;       // what the iterator walks
    std::int32_t Index = 0;
    std::int32_t Extra = 0;           // free for the iterator
    std::int32_t Count = 0;
    std::uint32_t ForPosition = 0;    // template-area position of the for marker
    std::uint32_t Passes = 0;         // passes run so far (the engine's guard)

    // Storage of the values the standard loop names answer with.
    bool BoolValue = false;
    std::uint32_t DwordValue = 0;
};

struct TDataStackItem {
    TDataStackItem() = default;
    DSITyp Kind = DSI_DATA;
    TKaDataObject* Data = nullptr;              // not owned
    TKaForFce Iterator = nullptr;
    std::unique_ptr<TForItem> Loop;             // kind 1
    std::uint32_t Position = 0;                 // kind 3
};

class TDataStack {
public:
    TDataStack() = default;
    TDataStack(const TDataStack&) = delete;
    TDataStack& operator=(const TDataStack&) = delete;

    // Puts the entry on top; the stack owns it.
    void Insert(TDataStackItem* entry);
    void InsertData(TKaDataObject* object);
    // Resolves a name from the top down (see the source); `type` in: 0 or
    // the type expected, out: the type found (0 for nothing). The answer is
    // the address of the value as data objects give it: for texts,
    // expressions, rich texts, lists and files the address of the pointer
    // to the object; iterators answer the same way.
    void* FindData(const char* name, unsigned char& type);
    // The topmost entry of the kind, or null.
    TDataStackItem* FindLast(DSITyp kind);
    // The topmost entry that is not a data object, or null.
    TDataStackItem* TopScope();
    // Unwinds: data objects go; a condition or include scope goes and ends
    // the purge; a loop ends it and goes only for kind 7.
    void PurgeDataStack(unsigned char kind);
    void ClearDataStack();
    // Removes entries from the top until `depth` are left.
    void UnwindTo(std::size_t depth);
    std::size_t Depth() const { return m_items.size(); }
    TDataStackItem* At(std::size_t fromTop) { return m_items[fromTop].get(); }

private:
    std::deque<std::unique_ptr<TDataStackItem>> m_items;   // front = top
    bool m_true = true;
    bool m_false = false;
};

// The default iterator: walks a List item of the data.
void* ListForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);

class TKaBasic;
// The data object of an element of a list or bundle; null for none.
TKaDataObject* KaRepElementData(TKaBasic* element);
