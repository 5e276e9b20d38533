#include "platform/crypto/CryptoLibrary.h"

#include <dlfcn.h>

#include <type_traits>

namespace crypto {

const char* const kLibraryName = "libcrypto.so.3";

const TCryptoLibrary& Library()
{
    static const TCryptoLibrary library = [] {
        TCryptoLibrary api;
        void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return api;
        bool all = true;
        auto get = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
            all = all && function != nullptr;
        };
#define VESTORA_CRYPTO_GET(name) get(api.name, #name);
        VESTORA_CRYPTO_FUNCTIONS(VESTORA_CRYPTO_GET)
#undef VESTORA_CRYPTO_GET
        api.loaded = all;
        return api;
    }();
    return library;
}

}  // namespace crypto
