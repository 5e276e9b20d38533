// Support functions of the bank's output builders.
#include "bank/model/QZSupport.h"

#include <cmath>
#include <string>

#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZTitleDeeds.h"
#include "model/Posudek.h"

// Reads and writes items of data objects by path, checking the stored type before a compared
// write, and derives counts, modes and look-up results for its callers. The setters share one
// pattern: a null object, a path of another type or an equal value returns false before anything
// is written, so false does not tell these cases apart. CopyItem picks the setter by the source's
// type and so inherits that rule. The flat layout counts and the print pairs are written without
// such a comparison. The functions keep no state between calls; all results go to the return
// value, the passed objects or the reference parameters.
bool SetBoolIfDiffers(TKaDataObject* data, const char* path, bool value)
{
    if (!data || data->TestData(path) != DT_BOOL || data->GetBool(path) == value)
        return false;
    data->SetBool(path, value);
    return true;
}

bool SetByteIfDiffers(TKaDataObject* data, const char* path, unsigned char value)
{
    if (!data || data->TestData(path) != DT_BYTE || data->GetByte(path) == value)
        return false;
    data->SetByte(path, value);
    return true;
}

bool SetDwordIfDiffers(TKaDataObject* data, const char* path, std::uint32_t value)
{
    if (!data || data->TestData(path) != DT_DWORD || data->GetDword(path) == value)
        return false;
    data->SetDword(path, value);
    return true;
}

bool SetDoubleIfDiffers(TKaDataObject* data, const char* path, double value)
{
    if (!data || data->TestData(path) != DT_DOUBLE)
        return false;
    const double old = data->GetDouble(path);
    // NaN never equals itself, so without the second test an item holding NaN would be written
    // again each time NaN is computed for it.
    if (old == value || (std::isnan(old) && std::isnan(value)))
        return false;
    data->SetDouble(path, value);
    return true;
}

bool SetStringIfDiffers(TKaDataObject* data, const char* path, const TKaString& value)
{
    if (!data || data->TestData(path) != DT_STRING)
        return false;
    const TKaString& old = data->GetString(path);
    // Comparing by length and bytes keeps text after an embedded zero character significant, which
    // a plain C string comparison would ignore.
    if (old.Length() == value.Length() && std::string(old.c_str(), old.Length()) == std::string(value.c_str(), value.Length()))
        return false;
    data->SetString(path, value);
    return true;
}

bool SetWordIfDiffers(TKaDataObject* data, const char* path, unsigned short value)
{
    if (!data || data->TestData(path) != DT_WORD || data->GetWord(path) == value)
        return false;
    data->SetWord(path, value);
    return true;
}

bool SetBookCodeIfDiffers(TKaDataObject* data, const char* path, const TKaString& value)
{
    if (!data || data->TestData(path) != DT_BOOK_CODE)
        return false;
    const TKaString& old = data->GetBookCode(path);
    if (std::string(old.c_str(), old.Length()) == std::string(value.c_str(), value.Length()))
        return false;
    data->SetBookCode(path, value);
    return true;
}

void CopyItem(TKaDataObject* to, const char* toPath, TKaDataObject* from, const char* fromPath)
{
    if (!to || !from)
        return;
    const unsigned char type = from->TestData(fromPath);
    // Both items must already exist with the same type; no conversion is tried, so a word is not
    // copied into a dword.
    if (type == DT_NONE || to->TestData(toPath) != type)
        return;
    switch (type) {
    case DT_BOOL:
        SetBoolIfDiffers(to, toPath, from->GetBool(fromPath));
        break;
    case DT_BYTE:
        SetByteIfDiffers(to, toPath, from->GetByte(fromPath));
        break;
    case DT_WORD:
        SetWordIfDiffers(to, toPath, from->GetWord(fromPath));
        break;
    case DT_DWORD:
        SetDwordIfDiffers(to, toPath, from->GetDword(fromPath));
        break;
    case DT_DOUBLE:
        SetDoubleIfDiffers(to, toPath, from->GetDouble(fromPath));
        break;
    case DT_STRING:
        SetStringIfDiffers(to, toPath, from->GetString(fromPath));
        break;
    case DT_BOOK_CODE:
        SetBookCodeIfDiffers(to, toPath, from->GetBookCode(fromPath));
        break;
    // Lists and nested data objects end up here and are left uncopied.
    default:
        break;
    }
}

// The modulo keeps the shift below the width of the value, since shifting 32 bits by 32 or more is
// undefined in C++; index 33 therefore tests bit 1.
bool BitIsSet(std::uint32_t bits, unsigned index) { return (bits >> (index % 32u)) & 1u; }

int WordToInt(unsigned short value) { return value == 0xFFFF ? -1 : value; }

int ByteToInt(unsigned char value) { return value == 255 ? -1 : value; }

unsigned char ValuationStateMode(std::uint32_t typStavby, int propertyClass)
{
    // This test comes first so that the property class overrides whatever typStavby says.
    if (propertyClass == 7)
        return 3;
    switch (typStavby) {
    case 1:
    case 3: return 1;
    case 2: return 2;
    case 4:
    case 5: return 3;
    default: return 0;
    }
}

void SetFlatLayoutCounts(unsigned layout, TKaDataObject* target, TKaDataObject* source, char letter)
{
    if (!target)
        return;
    target->SetDword("PocetPokoju", 1);
    target->SetDword("PocetKuchyni", 0xFFFFFFFFu);
    target->SetDword("KuchynKout", 0);
    // These defaults survive for a layout above 15: rooms and kitchens stay not set and the
    // kitchenette stays 0.
    std::uint32_t rooms = 0xFFFFFFFFu, kitchens = 0xFFFFFFFFu, kitchenette = 0;
    if (layout <= 14) {
        // 0: one room; then pairs of (n rooms with a kitchenette, n rooms
        // with a kitchen) for n = 1 to 7.
        if (layout == 0) {
            rooms = 1;
            kitchens = 0;
        } else {
            // Odd codes carry a kitchenette and even ones a kitchen, and the integer division
            // gives both codes of a pair the same room count. Layout 3 gives (3 + 1) / 2 = 2 rooms
            // with a kitchenette, layout 4 gives 5 / 2 = 2 rooms with a kitchen, and layout 14
            // gives 7 rooms.
            rooms = (layout + 1) / 2;
            const bool kitchen = layout % 2 == 0;
            kitchens = kitchen ? 1 : 0;
            kitchenette = kitchen ? 0 : 1;
        }
    } else if (layout == 15) {
        TKaString suffix;
        suffix += letter;
        const TKaString roomsPath = TKaString("AdditionalQZ.Počet místností bytu") + suffix;
        const TKaString kitchensPath = TKaString("AdditionalQZ.Počet kuchyní bytu") + suffix;
        const TKaString kitchenettePath = TKaString("AdditionalQZ.Kuchyňský kout bytu") + suffix;
        if (source) {
            // A word that is not set becomes -1, and the cast turns that into 0xFFFFFFFF, the
            // not-set dword. Casting the word directly would store 65535 rooms.
            rooms = static_cast<std::uint32_t>(WordToInt(source->GetWord(roomsPath.c_str())));
            kitchens = static_cast<std::uint32_t>(WordToInt(source->GetWord(kitchensPath.c_str())));
            kitchenette = source->GetBool(kitchenettePath.c_str()) ? 1 : 0;
        } else {
            rooms = kitchens = 0xFFFFFFFFu;
        }
    }
    target->SetDword("PocetPokoju", rooms);
    target->SetDword("PocetKuchyni", kitchens);
    target->SetDword("KuchynKout", kitchenette);
}

// Walks the deeds in the order CountedTitleDeeds gives them and returns the first match, the
// list's own object rather than a copy. The message is written only on failure, and deedNumber is
// then one more than the number of deeds, so it means something only with a non-null result.
TKaDataObject* FindTitleDeedUnit(TKaReview* review, std::uint32_t index, TKaString& message, int& deedNumber)
{
    deedNumber = 1;
    for (TKaDataObject* deed : CountedTitleDeeds(review)) {
        TKaList* units = deed->GetList("Jednotky");
        for (unsigned short i = 0; units && i < units->GetSize(); ++i) {
            auto* unit = dynamic_cast<TKaDataObject*>(units->GetItem(i));
            if (unit && unit->GetDword("Index") == index)
                return unit;
        }
        // A deed without units still advances the number, which keeps it in step with the deed's
        // position.
        ++deedNumber;
    }
    message = "Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se nachází jednotka";
    return nullptr;
}

int FindOwnerIdx(TKaList* list, const TKaString& id, const TKaString& ico)
{
    for (unsigned short i = 0; list && i < list->GetSize(); ++i) {
        auto* owner = dynamic_cast<TKaDataObject*>(list->GetItem(i));
        if (!owner)
            continue;
        const TKaString ownerId = owner->GetString("Id");
        bool equal;
        // When both identifiers are filled they alone decide: a differing one rules the owner out
        // even if the company numbers agree.
        if (!id.IsEmpty() && !ownerId.IsEmpty()) {
            equal = ownerId == id;
        } else {
            TKaString ownerIco = owner->GetString("Vlastnik.ICO");
            // For this ownership type both numbers are joined without a separator, so "123" and
            // "456" match only an ico of "123456".
            if (owner->GetDword("TypVlastnictviCode") == 2)
                ownerIco += owner->GetString("Vlastnik 2.ICO");
            equal = ownerIco == ico;
        }
        if (equal)
            return static_cast<int>(owner->GetDword("Idx"));
    }
    return -1;
}

void BuildConstructionPrintPairs(TKaList* target, TKaList* source)
{
    if (!target)
        return;
    // The target is emptied before the source is read, so the two must be different lists.
    target->Clear();
    // Holds the pair still waiting for its second half; null means the next described element
    // starts a new one.
    TKaDataClassObject* pair = nullptr;
    for (unsigned short i = 0; source && i < source->GetSize(); ++i) {
        auto* element = dynamic_cast<TKaDataObject*>(source->GetItem(i));
        // Skipped elements do not disturb the pairing: with A, an undescribed B and C, the result
        // is one pair of A and C.
        if (!element || element->GetString("Popis").IsEmpty())
            continue;
        if (!pair) {
            pair = new TKaDataClassObject(&DC_QZ_KONSTRUKCE_TISK);
            pair->SetString("Název1", element->GetString("Název konstrukce"));
            pair->SetString("Popis1", element->GetString("Popis"));
            // Inserting the pair while it is half filled keeps an odd last element in the list;
            // the second half is later written through the same pointer.
            target->Insert(pair);
        } else {
            pair->SetString("Název2", element->GetString("Název konstrukce"));
            pair->SetString("Popis2", element->GetString("Popis"));
            pair = nullptr;
        }
    }
}
