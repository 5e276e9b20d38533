// The equipment store.
#include "frames/buildings/EditorVybaveni.h"

#include "Kalix/controls/KaComboBox.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "frames/buildings/EditorVybaveniFile.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Streams.h"
#include "shell/StoreFiles.h"
#include "shell/Startup.h"

namespace {
// Keeps the description texts in six lists, one per building group, and serves them to combo
// boxes, ages the temporary ones, and loads and saves them. A group code is turned into an index
// of FLists by slotOf; for a code without a slot the methods do nothing or return null or zero.
// Typ tells the texts apart: 0 is standard, 1 the user's own, 2 temporary. Load appends the files'
// texts to the lists and sets m_userFileRead, which Save checks before it writes anything.
int slotOf(unsigned group)
{
    // Code 9 takes slot 5, so the slots are dense and follow the block order of the files.
    // ReadFile and Save use the block number directly as the index of FLists, so this switch and
    // kEquipmentGroupCodes have to change together.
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

// Goes from a list entry to the data behind it. The two pointers may differ, which is why
// RemoveItem compares its argument with both.
TKaDataObject* dataOf(TKaList* list, unsigned short i)
{
    TKaBasic* b = list->GetItem(i);
    return b ? b->GetInternalData() : nullptr;
}
}  // namespace

// Each slot gets its list here, so ListOf, ReadFile and Save can use FLists without a null check.
TEditorVybaveni::TEditorVybaveni()
{
    for (auto& l : FLists)
        l = std::make_unique<TKaList>();
}

// OnRemoving is not called for the texts cleared here. A window learns of the end through Alive(),
// whose pointer expires when the members are destroyed, after this body has run.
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
    // The index is compared at full width before the cast: 65536 cast first would become 0 and
    // return the first text.
    return list && index < list->GetSize() ? dataOf(list, static_cast<unsigned short>(index)) : nullptr;
}

unsigned TEditorVybaveni::CountOf(unsigned group)
{
    TKaList* list = ListOf(group);
    return list ? list->GetSize() : 0;
}

// With an unknown group or a null text nothing is inserted, and the store does not take the text
// over.
void TEditorVybaveni::AddItem(TKaDataObject* text, unsigned group)
{
    if (TKaList* list = ListOf(group); list && text)
        list->Insert(text);
}

// The text may be given as the list entry or as the data behind it. The first match is removed and
// ends the search, so the shifted indexes are not used again.
void TEditorVybaveni::RemoveItem(TKaDataObject* text, unsigned group)
{
    TKaList* list = ListOf(group);
    if (!list || !text)
        return;
    for (unsigned short i = 0; i < list->GetSize(); ++i)
        if (list->GetItem(i) == text || dataOf(list, i) == text) {
            if (OnRemoving)
                OnRemoving(dataOf(list, i));
            delete list->Extract(i);
            return;
        }
}

// Adds in list order and does not empty the combo first. A control of another class or an unknown
// group adds nothing.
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
        // Only a standard text is checked for a replacement, and only a Typ 1 text of the same
        // element and name counts as one. A temporary text of that name does not hide it.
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
            // The lowest set bit decides: stav 6 holds bits 2 and 4 and gives 1, stav 8 gives 3.
            // No bit at all also gives 1, and so does a typeIndex of 26 or more.
            value = stav & 1 ? 0 : stav & 2 ? 1 : stav & 4 ? 2 : stav & 8 ? 3 : 1;
        }
        combo->AddItem(AnsiString(name.c_str()), value, value);
    }
}

// Looks for a duplicate, builds the new text, ages the element's temporary texts and only then
// appends the new one.
void TEditorVybaveni::AddRecentItem(const TKaString& text, unsigned group, unsigned element)
{
    TKaList* list = ListOf(group);
    if (!list || text.IsEmpty())
        return;
    // A text of this element with the same name ends the call whatever its Typ, so nothing is
    // doubled and nothing ages. Resetting the age of a known temporary text is the work of
    // UseRecentItem.
    for (unsigned short i = 0; i < list->GetSize(); ++i) {
        TKaDataObject* t = dataOf(list, i);
        if (t && t->GetByte("Konstrukce") == element && t->GetString("Nazev") == text)
            return;
    }
    auto* item = new TKaDataClassObject(&DC_EDITOR_ITEM);
    item->SetString("Nazev", text);
    item->SetByte("Typ", 2);
    // The field is a byte while the comparisons use the whole element, so the number must stay
    // below 256 for the text to be found again.
    item->SetByte("Konstrukce", static_cast<unsigned char>(element));
    item->SetDword("Datum", GetTimeStamp());
    for (unsigned short i = 0; i < 26; ++i)
        item->SetByte("Stav.%", 0, i);
    item->SetByte("Counter", 0);
    // The index moves on only past a text that stays. After Extract the next text has slid into
    // position i and would be skipped otherwise.
    for (unsigned short i = 0; i < list->GetSize();) {
        TKaDataObject* t = dataOf(list, i);
        if (t && t->GetByte("Typ") == 2 && t->GetByte("Konstrukce") == element) {
            // With EvCount 10, a text added at 0 and not used again reaches 10 at the tenth later
            // addition for its element and is dropped. The counter is a byte, so an EvCount above
            // 255 would never be reached.
            const unsigned char counter = static_cast<unsigned char>(t->GetByte("Counter") + 1);
            t->SetByte("Counter", counter);
            if (counter >= EvCount) {
                if (OnRemoving)
                    OnRemoving(t);
                delete list->Extract(i);
                continue;
            }
        }
        ++i;
    }
    // Inserted after the ageing loop, so the new text starts at 0 and does not age itself.
    list->Insert(item);
}

// Nothing is dropped here. A text whose counter reaches EvCount in this method stays until the
// next AddRecentItem that ages its element.
void TEditorVybaveni::UseRecentItem(const TKaString& text, unsigned group, unsigned element)
{
    TKaList* list = ListOf(group);
    if (!list || text.IsEmpty())
        return;
    TKaDataObject* found = nullptr;
    // The text is found before any counter changes, so a name that is not among the temporary
    // texts ages nothing.
    for (unsigned short i = 0; i < list->GetSize() && !found; ++i) {
        TKaDataObject* t = dataOf(list, i);
        if (t && t->GetByte("Typ") == 2 && t->GetByte("Konstrukce") == element && t->GetString("Nazev") == text)
            found = t;
    }
    if (!found)
        return;
    for (unsigned short i = 0; i < list->GetSize(); ++i) {
        TKaDataObject* t = dataOf(list, i);
        // Counters 3, 0 and 5 with the first text used become 0, 1 and 6.
        if (t && t->GetByte("Typ") == 2 && t->GetByte("Konstrukce") == element)
            t->SetByte("Counter", t == found ? 0 : static_cast<unsigned char>(t->GetByte("Counter") + 1));
    }
}

using storefiles::DeleteIfPresent;
using storefiles::Exists;
using storefiles::MessageOf;
using storefiles::MoveFromProgramFolder;
using storefiles::SetAsideForBackup;
using storefiles::WriteKeepingRunBackup;

// --- The files ------------------------------------------------------------

TKaString TEditorVybaveni::DataFolder() const { return DataDir.IsEmpty() ? GetProgramDataDir() : DataDir; }

// File names are appended to the result as it stands, so a folder set in ProgramDir, and likewise
// in DataDir, has to end with a path separator.
TKaString TEditorVybaveni::ProgramFolder() const { return ProgramDir.IsEmpty() ? GetExeDir() : ProgramDir; }

// Appends to the lists without clearing them, so reading the same file twice would double its
// texts.
bool TEditorVybaveni::ReadFile(const TKaString& path, TKaString& error, bool standard)
{
    try {
        TFileStream file(AnsiString(path.c_str()), fmOpenRead | fmShareDenyWrite);
        TEquipmentTexts groups[kEquipmentGroups];
        ReadEquipmentFile(file, groups, standard);
        // Only a file read whole reaches the lists.
        for (int g = 0; g < kEquipmentGroups; ++g)
            for (auto& text : groups[g])
                FLists[g]->Insert(text.release());
        return true;
    } catch (const std::exception& e) {
        // The first line break separates the fixed sentence from the cause. Load cuts the message
        // at that point, so the two have to keep this form.
        error = TKaString("Soubor ") + path + " s daty editoru vybavení se nepodařilo načíst. Nastala chyba:\r\n" +
                MessageOf(e) + "\r\n";
        return false;
    }
}

void TEditorVybaveni::Load()
{
    // The flag stays false until the user's file is read or found to be absent, so every failing
    // way out of Load also stops Save.
    m_userFileRead = false;
    try {
        TKaString error;
        // Without the standard texts the user's own are still read.
        if (!ReadFile(ProgramFolder() + "Evyb_own.dat", error, true))
            ShowMessageBox(AnsiString(error.c_str()), "Upozornění", MB_OK | MB_ICONWARNING);
        const TKaString d = DataFolder() + "Evyb_usr.dat";
        // The move comes before the Exists test; otherwise a file still in the program folder
        // would pass for no file at all.
        MoveFromProgramFolder(ProgramFolder(), DataFolder(), "Evyb_usr");
        // Having no user file is a normal start: there is nothing to lose, so Save may create one.
        if (!Exists(d)) {
            m_userFileRead = true;
            return;
        }
        TKaString e1;
        if (ReadFile(d, e1, false)) {
            m_userFileRead = true;
            return;
        }
        // After this call the path holds either a copy of the backup or nothing, so the same name
        // is tested and read again.
        SetAsideForBackup(DataFolder(), "Evyb_usr");
        TKaString e2;
        if (Exists(d) && ReadFile(d, e2, false)) {
            m_userFileRead = true;
            ShowMessageBox(AnsiString(e1.c_str()) + "Data editoru vybavení se podařilo obnovit, ze záložního souboru.",
                           "Upozornění", MB_OK | MB_ICONWARNING);
            return;
        }
        // A failed ReadFile fills its error, so an empty e2 means that there was no file to read.
        if (e2.IsEmpty()) {
            e2 = "Záložní soubor neexistuje.\r\n";
        } else {
            // The copy of the backup was read under the file's own name:
            // its failure is said by its cause, not by the file's sentence
            // again; and the copy goes, so that the next start does not
            // find the same damage (the file stays as ".err", the backup as
            // it was).
            const std::string first(e1.c_str()), second(e2.c_str());
            // Both messages begin with the same sentence, as both reads used the same path.
            // Comparing cause + 2 characters includes the line break, and the cut leaves only the
            // second cause.
            const std::size_t cause = first.find("\r\n");
            if (cause != std::string::npos && second.compare(0, cause + 2, first, 0, cause + 2) == 0)
                e2 = TKaString(second.substr(cause + 2).c_str());
            DeleteIfPresent(d);
        }
        ShowMessageBox(AnsiString(e1.c_str()) +
                           "Data editoru vybavení se nepodařilo obnovit, ze záložního souboru. Chyba:\r\n" +
                           e2.c_str() + "\r\nProgram Vestora se nyní spustí, ale data editoru vybavení nebudou načtena.",
                       "Chyba", MB_OK | MB_ICONERROR);
    } catch (const std::exception& e) {
        ShowMessageBox(AnsiString("Při načítání dat editoru vybavení došlo k neočekávané chybě. Chyba:\r\n") +
                           MessageOf(e).c_str() + "\r\n",
                       "Chyba", MB_OK | MB_ICONERROR);
    }
}

// The whole file is built in memory first, so an error while collecting or writing the records
// leaves the file on disk untouched.
void TEditorVybaveni::Save()
{
    // A user file this run could not read is left as it is: writing the
    // store would replace it with none of its texts.
    if (!m_userFileRead)
        return;
    try {
        const TKaString d = DataFolder() + "Evyb_usr.dat";
        const TKaString b = DataFolder() + "Evyb_usr.bak";
        // These pointers are borrowed; the lists go on owning the texts. Standard texts are
        // collected too, and WriteEquipmentFile leaves them out.
        std::vector<TKaDataClassObject*> groups[kEquipmentGroups];
        for (int g = 0; g < kEquipmentGroups; ++g)
            for (unsigned short i = 0; i < FLists[g]->GetSize(); ++i)
                if (auto* text = dynamic_cast<TKaDataClassObject*>(dataOf(FLists[g].get(), i)))
                    groups[g].push_back(text);
        TMemoryStream ms;
        WriteEquipmentFile(ms, groups);
        // Written beside the old file and renamed in, only when it changes;
        // the backup keeps the file as it was before this run changed it.
        WriteKeepingRunBackup(d, b, ms.Memory(), static_cast<size_t>(ms.Size()), m_backedUp);
    } catch (const std::exception& e) {
        ShowMessageBox(AnsiString("Při ukládání dat editoru vybavení došlo k následující chybě:\r\n") +
                           MessageOf(e).c_str() +
                           "\r\nRestartujte počítač a postup opakujte. Pokud chyba přetrvává kontaktujte prosím "
                           "firmu TARNEL-KVD.",
                       "Upozornění", MB_OK | MB_ICONWARNING);
    }
}
