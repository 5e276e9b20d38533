// A small code-book provider for the class library's tests. The library
// knows a code-book table only through the installed provider, so these
// tests lay their tables out in a form of their own: an array of code and
// name pairs ended by an entry without a code.
#pragma once

#include <cstddef>

#include "Kalix/controls/KaCodeBookProvider.h"
#include "support/ScopedHook.h"

// The library only declares the entry; the program that provides the code
// books defines it. These test programs link no code books of their own.
struct BookCodeItem {
    const char* Code;
    const char* Name;
};

class TFakeCodeBookProvider final : public TKaCodeBookProvider {
public:
    TFakeCodeBookProvider() : FInstalled(SetCodeBookProvider, this) {}
    TFakeCodeBookProvider(const TFakeCodeBookProvider&) = delete;
    TFakeCodeBookProvider& operator=(const TFakeCodeBookProvider&) = delete;

    std::size_t Count(const BookCodeItem* Table) const override
    {
        std::size_t n = 0;
        if (Table)
            while (Table[n].Code) ++n;
        return n;
    }
    const char* CodeText(const BookCodeItem* Table, std::size_t Index) const override { return Table[Index].Code; }
    const char* Name(const BookCodeItem* Table, std::size_t Index) const override { return Table[Index].Name; }
    // Tables of these tests are static; a free is only counted.
    void Free(BookCodeItem*) const override { ++Freed; }

    mutable int Freed = 0;

private:
    vestora_test::ScopedHook FInstalled;
};
