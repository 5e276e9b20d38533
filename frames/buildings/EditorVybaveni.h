// The equipment store: description texts of the construction elements by
// building group (0 building, 1 hall, 2 family house, 3 cottage, 4 garage,
// 9 secondary building), each with its standard level per building type.
// The building frames fill their description lists from it and record the
// texts the valuer types (temporary texts, which age unless used again).
// Loading, saving and the editor window belong to the tools.
#pragma once

#include <memory>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"

class TWinControl;

extern TKaDataClass DC_EDITOR_ITEM;

class TEditorVybaveni {
public:
    TEditorVybaveni();
    ~TEditorVybaveni();
    TEditorVybaveni(const TEditorVybaveni&) = delete;
    TEditorVybaveni& operator=(const TEditorVybaveni&) = delete;

    // The list of the group; none for a code other than the six.
    TKaList* ListOf(unsigned group);
    TKaDataObject* ItemAt(unsigned group, unsigned index);
    unsigned CountOf(unsigned group);
    // Appends the text (the store owns it).
    void AddItem(TKaDataObject* text, unsigned group);
    void RemoveItem(TKaDataObject* text, unsigned group);

    // Adds the group's texts of the element to a TKaComboBox, each with the
    // picture of its level for the building type (8 for a temporary text).
    void FillComboBox(TWinControl* combo, unsigned group, unsigned element, unsigned typeIndex);
    // Records a typed text as a temporary text, ageing the others.
    void AddRecentItem(const TKaString& text, unsigned group, unsigned element);
    // Records a temporary text as just used.
    void UseRecentItem(const TKaString& text, unsigned group, unsigned element);

    // Temporary texts whose age reaches this are dropped ("EV count").
    unsigned EvCount = 10;

private:
    std::unique_ptr<TKaList> FLists[6];
};
