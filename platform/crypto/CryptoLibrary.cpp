#include "platform/crypto/CryptoLibrary.h"

namespace crypto {

const char* const kLibraryName = "libcrypto.so.3";

const TCryptoLibrary& Library()
{
    static const TCryptoLibrary library = VESTORA_LATE_LOAD(TCryptoLibrary, VESTORA_CRYPTO_FUNCTIONS, kLibraryName);
    return library;
}

}  // namespace crypto
