// Choice tables from static tables.
#include "Kalix/core/KaSelItems.h"

#include <cstddef>
#include <string>

namespace {

// The null text alone ends the count; codes are not looked at, so a table must have that closing
// entry.
std::size_t countPairs(const TSelItemSource* table)
{
    std::size_t n = 0;
    while (table[n].text)
        ++n;
    return n;
}

}  // namespace

SelItem* MakeSelItems(const TSelItemSource* table)
{
    if (!table)
        return nullptr;
    const std::size_t n = countPairs(table);
    SelItem* items = new SelItem[n + 1];
    // Negative codes wrap to unsigned keys: -1 becomes 0xFFFFFFFF. The code -65534 must not occur
    // in a table, as it would equal SEL_ITEMS_END.
    for (std::size_t i = 0; i < n; ++i)
        items[i] = SelItem{static_cast<std::uint32_t>(table[i].code), table[i].text, nullptr, 0};
    items[n] = SelItem{SEL_ITEMS_END, nullptr, nullptr, 0};
    return items;
}

SelItem* MakeSelItemsUnclassified(const TSelItemSource* table)
{
    if (!table)
        return nullptr;
    const std::size_t n = countPairs(table);
    // Two entries beyond the pairs: the leading one and the terminator, which is why the pairs
    // shift by one.
    SelItem* items = new SelItem[n + 2];
    items[0] = SelItem{static_cast<std::uint32_t>(-1), "Nezařazeno", nullptr, 0};
    for (std::size_t i = 0; i < n; ++i)
        items[i + 1] = SelItem{static_cast<std::uint32_t>(table[i].code), table[i].text, nullptr, 0};
    items[n + 1] = SelItem{SEL_ITEMS_END, nullptr, nullptr, 0};
    return items;
}

AnsiString& IntToText(int value, AnsiString& text)
{
    // Replaces whatever the caller's string held; the returned reference is that same string.
    text = AnsiString(std::to_string(value).c_str());
    return text;
}
