// The equipment store.
#include "frames/buildings/EditorVybaveni.h"

#include "Kalix/controls/KaComboBox.h"
#include "Kalix/core/Kadefs.h"

namespace {
DataItem editorItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Counter", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Datum", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Konstrukce", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Stav", DT_ARRAY, DT_BYTE, 26, 0, 1, nullptr},
    {"Private", DT_BOOL, 0, 0, 0, 0, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};

void editorItemDefaults(TKaDataClassObject* o)
{
    o->SetByte("Counter", 0);
    o->SetByte("Typ", 1);
    o->SetByte("Konstrukce", 0);
    for (unsigned short i = 0; i < 26; ++i)
        o->SetByte("Stav.%", 2, i);
}

int slotOf(unsigned group)
{
    switch (group) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 9: return 5;
    default: return -1;
    }
}

TKaDataObject* dataOf(TKaList* list, unsigned short i)
{
    TKaBasic* b = list->GetItem(i);
    return b ? b->GetInternalData() : nullptr;
}
}  // namespace

TKaDataClass DC_EDITOR_ITEM("DC_EDITOR_ITEM", 0, editorItems, 0, editorItemDefaults, nullptr, true);

TEditorVybaveni::TEditorVybaveni()
{
    for (auto& l : FLists)
        l = std::make_unique<TKaList>();
}

TEditorVybaveni::~TEditorVybaveni()
{
    for (auto& l : FLists)
        l->Clear(true);
}

TKaList* TEditorVybaveni::ListOf(unsigned group)
{
    const int slot = slotOf(group);
    return slot < 0 ? nullptr : FLists[slot].get();
}

TKaDataObject* TEditorVybaveni::ItemAt(unsigned group, unsigned index)
{
    TKaList* list = ListOf(group);
    return list && index < list->GetSize() ? dataOf(list, static_cast<unsigned short>(index)) : nullptr;
}

unsigned TEditorVybaveni::CountOf(unsigned group)
{
    TKaList* list = ListOf(group);
    return list ? list->GetSize() : 0;
}

void TEditorVybaveni::AddItem(TKaDataObject* text, unsigned group)
{
    if (TKaList* list = ListOf(group); list && text)
        list->Insert(text);
}

void TEditorVybaveni::RemoveItem(TKaDataObject* text, unsigned group)
{
    TKaList* list = ListOf(group);
    if (!list || !text)
        return;
    for (unsigned short i = 0; i < list->GetSize(); ++i)
        if (list->GetItem(i) == text || dataOf(list, i) == text) {
            delete list->Extract(i);
            return;
        }
}

void TEditorVybaveni::FillComboBox(TWinControl* control, unsigned group, unsigned element, unsigned typeIndex)
{
    auto* combo = dynamic_cast<TKaComboBox*>(control);
    TKaList* list = ListOf(group);
    if (!combo || !list)
        return;
    for (unsigned short i = 0; i < list->GetSize(); ++i) {
        TKaDataObject* t = dataOf(list, i);
        if (!t || t->GetByte("Konstrukce") != element)
            continue;
        const TKaString& name = t->GetString("Nazev");
        const unsigned char typ = t->GetByte("Typ");
        if (typ == 0) {
            // A user text of the same name replaces the standard one.
            bool replaced = false;
            for (unsigned short j = 0; j < list->GetSize() && !replaced; ++j) {
                TKaDataObject* u = dataOf(list, j);
                replaced = u && u->GetByte("Typ") == 1 && u->GetByte("Konstrukce") == element &&
                           u->GetString("Nazev") == name;
            }
            if (replaced)
                continue;
        }
        unsigned short value = 8;
        if (typ != 2) {
            // The type index comes from the document: out of range reads as no level.
            const unsigned char stav = typeIndex < 26 ? t->GetByte("Stav.%", static_cast<unsigned short>(typeIndex)) : 0;
            value = stav & 1 ? 0 : stav & 2 ? 1 : stav & 4 ? 2 : stav & 8 ? 3 : 1;
        }
        combo->AddItem(AnsiString(name.c_str()), value, value);
    }
}

void TEditorVybaveni::AddRecentItem(const TKaString& text, unsigned group, unsigned element)
{
    TKaList* list = ListOf(group);
    if (!list || text.IsEmpty())
        return;
    for (unsigned short i = 0; i < list->GetSize(); ++i) {
        TKaDataObject* t = dataOf(list, i);
        if (t && t->GetByte("Konstrukce") == element && t->GetString("Nazev") == text)
            return;
    }
    auto* item = new TKaDataClassObject(&DC_EDITOR_ITEM);
    item->SetString("Nazev", text);
    item->SetByte("Typ", 2);
    item->SetByte("Konstrukce", static_cast<unsigned char>(element));
    item->SetDword("Datum", GetTimeStamp());
    for (unsigned short i = 0; i < 26; ++i)
        item->SetByte("Stav.%", 0, i);
    item->SetByte("Counter", 0);
    for (unsigned short i = 0; i < list->GetSize();) {
        TKaDataObject* t = dataOf(list, i);
        if (t && t->GetByte("Typ") == 2 && t->GetByte("Konstrukce") == element) {
            const unsigned char counter = static_cast<unsigned char>(t->GetByte("Counter") + 1);
            t->SetByte("Counter", counter);
            if (counter >= EvCount) {
                delete list->Extract(i);
                continue;
            }
        }
        ++i;
    }
    list->Insert(item);
}

void TEditorVybaveni::UseRecentItem(const TKaString& text, unsigned group, unsigned element)
{
    TKaList* list = ListOf(group);
    if (!list || text.IsEmpty())
        return;
    TKaDataObject* found = nullptr;
    for (unsigned short i = 0; i < list->GetSize() && !found; ++i) {
        TKaDataObject* t = dataOf(list, i);
        if (t && t->GetByte("Typ") == 2 && t->GetByte("Konstrukce") == element && t->GetString("Nazev") == text)
            found = t;
    }
    if (!found)
        return;
    for (unsigned short i = 0; i < list->GetSize(); ++i) {
        TKaDataObject* t = dataOf(list, i);
        if (t && t->GetByte("Typ") == 2 && t->GetByte("Konstrukce") == element)
            t->SetByte("Counter", t == found ? 0 : static_cast<unsigned char>(t->GetByte("Counter") + 1));
    }
}
