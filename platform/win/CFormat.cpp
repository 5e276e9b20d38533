// printf-style formatting in the C locale.
#include "platform/win/CFormat.h"

#include <locale.h>

#include <cstdio>

namespace platform {

namespace {

locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

int VFormatC(char* buffer, std::size_t size, const char* format, std::va_list args)
{
    // uselocale switches the calling thread alone and returns its previous locale, which must go
    // back afterwards or the caller's later formatting would stay in the C locale.
    const locale_t old = uselocale(CLocale());
    const int n = std::vsnprintf(buffer, size, format, args);
    uselocale(old);
    return n;
}

}  // namespace platform
