// The class library's owning list of streamable objects.
//
// A TKaList owns its items unless an item was inserted as a reference,
// addresses them by 16-bit index (0xFFFF means "append"), writes itself as the
// registered class name and the stream form of each item, and recreates the
// items by class name when it is read.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kadefs.h"

class TStream;
class TKaList;
class TKaDataWriter;
class TKaDataReader;

// A position in a list: a 16-bit index and the list.
struct TKaListPos {
    unsigned short Index;
    TKaList* List;

    // Steps to the next item while the index is below the list's count.
    TKaListPos& operator++();
    // The walk has reached the list's end.
    bool IsEnd() const;
    // The item at the position.
    TKaBasic* GetItem() const;
};

class TKaList : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    typedef bool (*TKaListCompare)(TKaBasic* left, TKaBasic* right);

    TKaList();
    // A duplicate of every item (through its class's copy function), each
    // with the source item's reference flag.
    TKaList(const TKaList& other);
    TKaList& operator=(const TKaList&) = delete;
    ~TKaList() override;

    static TKaBasic* CreateObj();
    static TKaBasic* CopyObj(const TKaBasic* source);

    unsigned short GetSize() const { return static_cast<unsigned short>(m_items.size()); }
    // The item at index; an index at or above the count raises EListError.
    TKaBasic* GetItem(unsigned short index) const;
    // Whether the item at index is a reference.
    bool IsReference(unsigned short index) const;
    // The one shared position record, set to index (no range check). Copy it at once.
    static TKaListPos& GetPtr(TKaList* list, unsigned short index);
    TKaListPos& GetPtr(unsigned short index) { return GetPtr(this, index); }

    // Insert before the item at index; 0xFFFF or an index at or above the
    // count appends.
    void Insert(TKaBasic* item, unsigned short index = 0xFFFF);
    void InsertRef(TKaBasic* item, unsigned short index = 0xFFFF);
    // After / before the first occurrence of the anchor; append when absent.
    void InsertAfter(TKaBasic* item, TKaBasic* anchor);
    void InsertBefore(TKaBasic* item, TKaBasic* anchor);
    void InsertRefAfter(TKaBasic* item, TKaBasic* anchor);
    void InsertRefBefore(TKaBasic* item, TKaBasic* anchor);

    // Takes the item out without deleting it; an index at or above the count
    // raises EListError.
    TKaBasic* Extract(unsigned short index);
    // Takes the first occurrence out without deleting it; returns the item given.
    TKaBasic* Extract(TKaBasic* item);
    // Takes the first occurrence out and deletes it when owned; false when absent.
    bool Remove(TKaBasic* item);
    // Empties the list from the last item to the first, deleting each owned
    // non-null item when deleteItems is set.
    void Clear(bool deleteItems = true);

    // Clear with deletion, then an owned copy of each item of the other list.
    void Assign(const TKaList* other);
    // Clear without deletion, then every item of the other list as a reference.
    void AssignRef(const TKaList* other);
    // Moves every item of the other list to the end of this one, keeping its
    // reference flag; returns how many moved.
    unsigned short ExtractFrom(TKaList* other, bool clearFirst);

    // Sorts in place (quicksort, not stable); the comparison answers whether
    // the first item belongs before the second.
    void Sort(TKaListCompare compare);

    // Index of the first occurrence, or 0xFFFF.
    unsigned short IndexOf(const TKaBasic* item) const;

    // Stream form: version 0 and count (16-bit), then per item its class
    // name (32-bit length and bytes) and its own stream form.
    void Write(TStream* stream) override;
    void Read(TStream* stream) override { Read(stream, false); }
    // With classless set, items that are data-class objects read their
    // records with the classless reader (their stored layout kept as read).
    void Read(TStream* stream, bool classless);

    // The library's reader and writer (shared with the data objects).
    void WriteTo(TKaDataWriter& writer);
    void ReadFrom(TKaDataReader& reader, bool classless);
    static void SkipList(TKaDataReader& reader);

private:
    void insertAt(TKaBasic* item, unsigned short index, unsigned char reference);
    void quickSort(int lo, int hi);

    std::vector<TKaBasic*> m_items;
    std::vector<unsigned char> m_reference;
    TKaListCompare m_compare = nullptr;
};
