// Small helpers of the valuation modules for reading their data objects:
// lists of rows, nested sub-objects and the no-value tests of the items.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"

namespace methods {

// The list of a List item; none when the object or the item is missing.
inline TKaList* ListOf(TKaDataObject* object, const char* path)
{
    return object ? object->GetList(path) : nullptr;
}

inline unsigned short RowCount(const TKaList* list)
{
    return list ? list->GetSize() : 0;
}

// The data object of a list row; none when the row holds none.
inline TKaDataObject* Row(TKaList* list, unsigned short index)
{
    if (!list || index >= list->GetSize())
        return nullptr;
    TKaBasic* item = list->GetItem(index);
    return item ? item->GetInternalData() : nullptr;
}

// The nested data object of a DataObject item; none when missing.
inline TKaDataObject* SubObject(TKaDataObject* object, const char* path)
{
    return object ? object->GetDataObject(path) : nullptr;
}

inline bool IsNoneWord(std::uint16_t value)
{
    return value == 0xFFFF;
}

inline bool IsNoneDouble(double value)
{
    return std::isnan(value);
}

// A double item that is missing or holds 0 (below 0.005 in magnitude counts
// as 0 where the rules say "not above 0.005").
inline bool IsZeroOrNone(double value)
{
    return std::isnan(value) || value == 0.0;
}

inline double NoneDouble()
{
    return std::nan("");
}

// The short text of a storey type of a floor row: "NP", "Z", "PP"; none
// for other values.
inline const char* StoreyTypeText(unsigned char type)
{
    switch (type) {
    case 0: return "NP";
    case 1: return "Z";
    case 2: return "PP";
    default: return nullptr;
    }
}

// Writes the name of the extension a floor row belongs to ("Původní část"
// for the original part) into its "Pristavba str".
inline void SetExtensionText(TKaDataObject* input, TKaDataObject* row)
{
    const unsigned char extension = row->GetByte("Pristavba");
    if (extension == 255) {
        row->SetString("Pristavba str", TKaString("Původní část"));
        return;
    }
    TKaDataObject* ext = Row(ListOf(input, "Pristavba"), extension);
    row->SetString("Pristavba str", ext ? ext->GetString("Nazev") : TKaString(""));
}

// A listed object (a part of a building, a flat's accessory) as its list
// shows it: the row's name, else the object's own ("Name" of its data),
// else its number in the list ("č. 2"); a name stands between the quotes
// given.
inline TKaString ListedName(TKaDataObject* row, TKaDataObject* objectData, unsigned short index,
                            const char* open, const char* close)
{
    TKaString name = row ? row->GetString("Nazev") : TKaString();
    if (name.IsEmpty() && objectData)
        name = objectData->GetString("Name");
    if (name.IsEmpty())
        return TKaString("č. ") + TKaString(std::to_string(index + 1).c_str());
    return TKaString(open) + name + close;
}

// An object's name in Czech quotes as the notes and reports name it
// ("„Zahrada“"), "„bez názvu“" when it has none.
inline TKaString QuotedName(TKaDataObject* objectData)
{
    TKaString name = objectData ? objectData->GetString("Name") : TKaString();
    if (name.IsEmpty())
        name = "bez názvu";
    return TKaString("„") + name + "“";
}

}  // namespace methods

// The entry that ends an item table.
#define METHODS_ITEMS_END {nullptr, 0, 0, 0, 0, 0, nullptr}
