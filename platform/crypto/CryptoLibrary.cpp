#include "platform/crypto/CryptoLibrary.h"

#include "platform/win/LateLibrary.h"

namespace crypto {

const char* const kLibraryName = "libcrypto.so.3";

const TCryptoLibrary& Library()
{
    static const TCryptoLibrary library = [] {
        TCryptoLibrary api;
        platform::TLateLibrary library(kLibraryName);
#define VESTORA_CRYPTO_GET(name) library.Get(api.name, #name);
        VESTORA_CRYPTO_FUNCTIONS(VESTORA_CRYPTO_GET)
#undef VESTORA_CRYPTO_GET
        api.loaded = library.Complete();
        return api;
    }();
    return library;
}

}  // namespace crypto
