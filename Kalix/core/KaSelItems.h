// Choice tables made from static (text, code) tables, and an integer as
// text: small helpers of frames, pages and dialogs.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadefs.h"
#include "platform/vcl/System.h"

// One pair of a static choice table; the table ends with a null text.
struct TSelItemSource {
    const char* text;
    std::int32_t code;
};

// The key of the terminating entry of a choice table.
constexpr std::uint32_t SEL_ITEMS_END = 0xFFFF0002u;

// New SelItem arrays (array new; the caller frees them with delete[]), ended
// by an entry with the key SEL_ITEMS_END; none for a null table. The
// unclassified form starts with ("Nezařazeno", -1).
SelItem* MakeSelItems(const TSelItemSource* table);
SelItem* MakeSelItemsUnclassified(const TSelItemSource* table);
AnsiString& IntToText(int value, AnsiString& text);
