/*
 * Hands the bank's code-book tables to the class library: one provider object without state of its
 * own answers each look-up straight from the table passed in.
 */
#include "shell/CodeBookProvider.h"

#include "Kalix/controls/KaCodeBookProvider.h"
#include "bank/model/CodeBooks.h"

namespace {

class TBankCodeBookProvider final : public TKaCodeBookProvider {
public:
    std::size_t Count(const BookCodeItem* Table) const override { return CodeBookCount(Table); }

    // The library asks only for indices below Count.
    const char* CodeText(const BookCodeItem* Table, std::size_t Index) const override
    {
        // A null table gives null; Index itself is not checked here.
        return Table ? Table[Index].P1 : nullptr;
    }

    const char* Name(const BookCodeItem* Table, std::size_t Index) const override
    {
        return Table ? Table[Index].Name : nullptr;
    }

    void Free(BookCodeItem* Table) const override { FreeCodeBook(Table); }
};

}  // namespace

TKaCodeBookProvider* BankCodeBookProvider()
{
    // Static, so the pointer given to the library stays valid after this returns.
    static TBankCodeBookProvider provider;
    return &provider;
}

void InstallCodeBookProvider() { SetCodeBookProvider(BankCodeBookProvider()); }
