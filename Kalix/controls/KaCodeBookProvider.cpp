#include "Kalix/controls/KaCodeBookProvider.h"

#include <cstring>

namespace {

TKaCodeBookProvider* g_provider = nullptr;

}  // namespace

TKaCodeBookProvider* SetCodeBookProvider(TKaCodeBookProvider* Provider)
{
    TKaCodeBookProvider* previous = g_provider;
    g_provider = Provider;
    return previous;
}

TKaCodeBookProvider* CodeBookProvider() { return g_provider; }

std::size_t KaCodeBookCount(const BookCodeItem* Table)
{
    return g_provider && Table ? g_provider->Count(Table) : 0;
}

const char* KaCodeBookCodeText(const BookCodeItem* Table, std::size_t Index)
{
    if (Index >= KaCodeBookCount(Table)) return "";
    const char* t = g_provider->CodeText(Table, Index);
    return t ? t : "";
}

const char* KaCodeBookName(const BookCodeItem* Table, std::size_t Index)
{
    if (Index >= KaCodeBookCount(Table)) return "";
    const char* t = g_provider->Name(Table, Index);
    return t ? t : "";
}

int KaFindCodeBookIndex(const char* CodeText, const BookCodeItem* Table)
{
    if (!CodeText) return -1;
    const std::size_t n = KaCodeBookCount(Table);
    for (std::size_t i = 0; i < n; ++i) {
        const char* code = g_provider->CodeText(Table, i);
        if (code && std::strcmp(code, CodeText) == 0) return static_cast<int>(i);
    }
    return -1;
}

void KaFreeCodeBook(BookCodeItem* Table)
{
    if (g_provider && Table) g_provider->Free(Table);
}
