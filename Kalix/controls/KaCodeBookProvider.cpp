/*
 * Passes code book queries on to the current provider and gives harmless answers when the provider
 * or the table is null: a count of 0, an empty text, or an index of -1. The two text functions
 * also turn a null text into an empty one, so their callers get no null pointer.
 */
#include "Kalix/controls/KaCodeBookProvider.h"

#include <cstring>

std::size_t KaCodeBookCount(const BookCodeItem* Table)
{
    return CodeBookProvider() && Table ? CodeBookProvider()->Count(Table) : 0;
}

const char* KaCodeBookCodeText(const BookCodeItem* Table, std::size_t Index)
{
    if (!CodeBookProvider() || !Table) return "";
    const char* t = CodeBookProvider()->CodeText(Table, Index);
    return t ? t : "";
}

const char* KaCodeBookName(const BookCodeItem* Table, std::size_t Index)
{
    if (!CodeBookProvider() || !Table) return "";
    const char* t = CodeBookProvider()->Name(Table, Index);
    return t ? t : "";
}

int KaFindCodeBookIndex(const char* CodeText, const BookCodeItem* Table)
{
    if (!CodeText) return -1;
    const std::size_t n = KaCodeBookCount(Table);
    for (std::size_t i = 0; i < n; ++i) {
        const char* code = CodeBookProvider()->CodeText(Table, i);
        // The comparison is exact, with case counted, and the first of several equal codes wins.
        if (code && std::strcmp(code, CodeText) == 0) return static_cast<int>(i);
    }
    return -1;
}

void KaFreeCodeBook(BookCodeItem* Table)
{
    if (CodeBookProvider() && Table) CodeBookProvider()->Free(Table);
}
