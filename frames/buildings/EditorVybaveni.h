// The equipment store: description texts of the construction elements by
// building group (0 building, 1 hall, 2 family house, 3 cottage, 4 garage,
// 9 secondary building), each with its standard level per building type.
// The building frames fill their description lists from it and record the
// texts the valuer types (temporary texts, which age unless used again).
// Standard texts come from "Evyb_own.dat" in the program folder; the user's
// and temporary texts live in "Evyb_usr.dat" in the data folder.
#pragma once

#include <functional>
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
    // Told before a text of the store is destroyed (by RemoveItem or by the
    // ageing of AddRecentItem), so that a window showing it lets go of it.
    std::function<void(TKaDataObject* text)> OnRemoving;
    // Expires when the store is destroyed (a window that outlives it lets
    // its hook be).
    std::weak_ptr<int> Alive() const { return m_alive; }

    // Start-up: the standard texts, then the user's file (moved from the
    // program folder, recovered from its backup when damaged).
    void Load();
    // Appends a file's texts; on failure nothing of the file is kept and
    // error holds the message. With standard every text becomes standard.
    bool ReadFile(const TKaString& path, TKaString& error, bool standard);
    // Writes the user's and temporary texts to "Evyb_usr.dat" when they
    // changed (the file as it was before the run's first change kept as
    // "Evyb_usr.bak"); nothing when the user's file was not read.
    void Save();

    // The folders of the files; the data folder and the program's folder
    // unless set (tests set them).
    TKaString DataDir;
    TKaString ProgramDir;

private:
    TKaString DataFolder() const;
    TKaString ProgramFolder() const;
    bool m_userFileRead = true;
    // This run has kept the file as it was in "Evyb_usr.bak".
    bool m_backedUp = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::unique_ptr<TKaList> FLists[6];
};
