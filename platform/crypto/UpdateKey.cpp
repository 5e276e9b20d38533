// The update signing key and the signature check.
#include "platform/crypto/UpdateKey.h"

#include "platform/crypto/CryptoLibrary.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace updatekey {

namespace {

// The maker's update-signing key (Ed25519, public half).
constexpr PublicKey kBuiltInKey = {0x3b, 0x6a, 0x27, 0xbc, 0xce, 0xb6, 0xa4, 0x2d, 0x62, 0xa3, 0xa8,
                                   0xd0, 0x2a, 0x6f, 0x0d, 0x73, 0x65, 0x32, 0x15, 0x77, 0x1d, 0xe2,
                                   0x43, 0xa6, 0x3a, 0xc0, 0x48, 0xa1, 0x8b, 0x59, 0xda, 0x29};

std::mutex g_mutex;
PublicKey g_key = kBuiltInKey;

}  // namespace

PublicKey CurrentKey()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_key;
}

void SetKeyForTests(const PublicKey& key)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_key = key;
}

void ResetKey()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_key = kBuiltInKey;
}

bool FileDigest(const std::string& path, std::array<std::uint8_t, 64>& digest)
{
    const crypto::TCryptoLibrary& lib = crypto::Library();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f || !lib.loaded)
        return false;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(lib.EVP_MD_CTX_new(), lib.EVP_MD_CTX_free);
    if (!ctx || lib.EVP_DigestInit_ex(ctx.get(), lib.EVP_sha512(), nullptr) != 1)
        return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        if (lib.EVP_DigestUpdate(ctx.get(), buf, n) != 1)
            return false;
    if (std::ferror(f.get()))
        return false;
    unsigned len = 0;
    return lib.EVP_DigestFinal_ex(ctx.get(), digest.data(), &len) == 1 && len == 64;
}

std::array<std::uint8_t, 64> BytesDigest(const void* data, std::size_t size)
{
    const crypto::TCryptoLibrary& lib = crypto::Library();
    std::array<std::uint8_t, 64> d{};
    if (!lib.loaded)
        return d;
    unsigned len = 0;
    lib.EVP_Digest(data, size, d.data(), &len, lib.EVP_sha512(), nullptr);
    return d;
}

bool VerifyDigest(const std::array<std::uint8_t, 64>& digest, const std::string& signature)
{
    const crypto::TCryptoLibrary& lib = crypto::Library();
    if (signature.size() != 64 || !lib.loaded)
        return false;
    const PublicKey key = CurrentKey();
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> pkey(
        lib.EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()), lib.EVP_PKEY_free);
    if (!pkey)
        return false;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(lib.EVP_MD_CTX_new(), lib.EVP_MD_CTX_free);
    if (!ctx || lib.EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    return lib.EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                digest.data(), digest.size()) == 1;
}

bool VerifyFile(const std::string& path, const std::string& signature)
{
    std::array<std::uint8_t, 64> d;
    return FileDigest(path, d) && VerifyDigest(d, signature);
}

bool VerifyBytes(const std::string& data, const std::string& signature)
{
    return VerifyDigest(BytesDigest(data.data(), data.size()), signature);
}

}  // namespace updatekey
