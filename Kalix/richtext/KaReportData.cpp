/*
 * Resolves names for a report against a stack whose front entry is the innermost. FindData walks
 * from front to back, so inner entries hide outer ones, and it asks loop entries through their
 * iterator and their current data. ListForFce is the list iterator: it finds its list through the
 * same FindData, steps through it and answers the loop's own names. The purge and unwind methods
 * drop entries from the front as scopes end.
 */
#include "Kalix/richtext/KaReportData.h"

#include <cstring>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"

TKaDataObject* KaRepElementData(TKaBasic* element)
{
    return element ? element->GetInternalData() : nullptr;
}

void TDataStack::Insert(TDataStackItem* entry)
{
    if (entry)
        m_items.emplace_front(entry);
}

void TDataStack::InsertData(TKaDataObject* object)
{
    auto* e = new TDataStackItem();
    e->Kind = DSI_DATA;
    e->Data = object;
    Insert(e);
}

namespace {

// Works on a copy of the type, so the caller's value changes only when the object answers.
void* AskObject(TKaDataObject* o, const char* name, unsigned char& type)
{
    if (!o)
        return nullptr;
    unsigned char t = type;
    void* r = o->GetData(name, t, 0xFFFF);
    if (r)
        type = t;
    return r;
}

}  // namespace

void* TDataStack::FindData(const char* name, unsigned char& type)
{
    if (!name) {
        type = 0;
        return nullptr;
    }
    // Each source is asked with the type the caller passed in, since a failed attempt may have
    // altered the working copy.
    const unsigned char wanted = type;
    for (auto& e : m_items) {
        void* r = nullptr;
        unsigned char t = wanted;
        switch (e->Kind) {
        case DSI_DATA:
            r = AskObject(e->Data, name, t);
            break;
        case DSI_FOR:
            if (e->Iterator) {
                t = wanted;
                r = e->Iterator(FOR_LOOKUP, e->Loop.get(), const_cast<char*>(name), t, this);
            }
            if (!r && e->Data) {
                t = wanted;
                r = AskObject(e->Data, name, t);
            }
            // A loop with another iterator still gets INDEX, COUNT and the like from here, but
            // only after its iterator and its data have both missed.
            if (!r && e->Iterator != ListForFce) {
                t = wanted;
                r = ListForFce(FOR_LOOKUP, e->Loop.get(), const_cast<char*>(name), t, this);
            }
            break;
        default:
            break;
        }
        if (r) {
            type = t;
            return r;
        }
    }
    // Reached only when no entry answered, so data named "false" or "true" takes precedence over
    // these constants.
    if (std::strcmp(name, "false") == 0) {
        type = 1;
        return &m_false;
    }
    if (std::strcmp(name, "true") == 0) {
        type = 1;
        return &m_true;
    }
    type = 0;
    return nullptr;
}

TDataStackItem* TDataStack::FindLast(DSITyp kind)
{
    for (auto& e : m_items)
        if (e->Kind == kind)
            return e.get();
    return nullptr;
}

TDataStackItem* TDataStack::TopScope()
{
    for (auto& e : m_items)
        if (e->Kind != DSI_DATA)
            return e.get();
    return nullptr;
}

// Drops data entries down to the nearest scope. An if or include scope goes too; a loop stays
// unless kind is 7. With data, data, loop from the front, any other kind leaves the loop in front.
void TDataStack::PurgeDataStack(unsigned char kind)
{
    while (!m_items.empty()) {
        TDataStackItem* e = m_items.front().get();
        if (e->Kind == DSI_DATA) {
            m_items.pop_front();
            continue;
        }
        if (e->Kind == DSI_IF || e->Kind == DSI_INCLUDE) {
            m_items.pop_front();
            return;
        }
        // A loop ends the purge.
        if (kind == 7)
            m_items.pop_front();
        return;
    }
}

void TDataStack::ClearDataStack() { m_items.clear(); }

// Keeps the outermost entries: with five held and a depth of 3, the two innermost go. A depth at
// or above the current size changes nothing.
void TDataStack::UnwindTo(std::size_t depth)
{
    while (m_items.size() > depth)
        m_items.pop_front();
}

void* ListForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack)
{
    if (!loop)
        return nullptr;
    TKaList* list = static_cast<TKaList*>(loop->Collection);
    switch (mode) {
    case FOR_START: {
        // Reset before the lookup, so a start that fails leaves an empty loop and no collection
        // from an earlier run.
        loop->Index = 0;
        loop->Count = 0;
        loop->Collection = nullptr;
        if (!stack || !loop->ListName)
            return nullptr;
        unsigned char t = 0;
        void* p = stack->FindData(loop->ListName, t);
        if (!p || (t != 21 && t != 26))
            return nullptr;
        // The lookup yields the address of a list pointer, hence the extra dereference, which is
        // valid only for the two types accepted above.
        list = *static_cast<TKaList**>(p);
        if (!list)
            return nullptr;
        loop->Collection = list;
        loop->Count = list->GetSize();
        return loop->Count > 0 ? KaRepElementData(list->GetItem(0)) : nullptr;
    }
    case FOR_NEXT:
        ++loop->Index;
        // Count was fixed at the start, so elements added meanwhile are not visited; the current
        // size is tested as well in case the list has shrunk.
        if (!list || loop->Index < 0 || loop->Index >= loop->Count || loop->Index >= list->GetSize())
            return nullptr;
        return KaRepElementData(list->GetItem(static_cast<unsigned short>(loop->Index)));
    case FOR_LOOKUP:
        if (!name)
            return nullptr;
        if (std::strcmp(name, "IS_FIRST") == 0) {
            // The three flags share BoolValue, so a returned pointer holds its answer only until
            // the next flag is looked up on this loop.
            loop->BoolValue = loop->Index == 0;
            type = 1;
            return &loop->BoolValue;
        }
        if (std::strcmp(name, "IS_LAST") == 0) {
            loop->BoolValue = loop->Count == loop->Index + 1;
            type = 1;
            return &loop->BoolValue;
        }
        if (std::strcmp(name, "IS_ONLY_ONE") == 0) {
            loop->BoolValue = loop->Count == 1;
            type = 1;
            return &loop->BoolValue;
        }
        if (std::strcmp(name, "COUNT") == 0) {
            loop->DwordValue = static_cast<std::uint32_t>(loop->Count);
            type = 4;
            return &loop->DwordValue;
        }
        if (std::strcmp(name, "INDEX") == 0) {
            loop->DwordValue = static_cast<std::uint32_t>(loop->Index);
            type = 4;
            return &loop->DwordValue;
        }
        if (loop->Variable && std::strcmp(name, loop->Variable) == 0) {
            // The loop variable counts from one: on the first element it gives 1 where INDEX gives
            // 0.
            loop->DwordValue = static_cast<std::uint32_t>(loop->Index + 1);
            type = 4;
            return &loop->DwordValue;
        }
        return nullptr;
    }
    return nullptr;
}
