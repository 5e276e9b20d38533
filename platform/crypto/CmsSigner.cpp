#include "platform/crypto/CmsSigner.h"

#include <cstdio>
#include <memory>

#include "platform/crypto/CryptoLibrary.h"

namespace cms {

namespace {

struct Free {
    void operator()(BIO* p) const { crypto::Library().BIO_free_all(p); }
    void operator()(PKCS12* p) const { crypto::Library().PKCS12_free(p); }
    void operator()(EVP_PKEY* p) const { crypto::Library().EVP_PKEY_free(p); }
    void operator()(X509* p) const { crypto::Library().X509_free(p); }
    void operator()(STACK_OF(X509) * p) const {
        crypto::Library().OPENSSL_sk_pop_free(reinterpret_cast<OPENSSL_STACK*>(p),
                                              reinterpret_cast<OPENSSL_sk_freefunc>(crypto::Library().X509_free));
    }
    void operator()(CMS_ContentInfo* p) const { crypto::Library().CMS_ContentInfo_free(p); }
    void operator()(X509_STORE* p) const { crypto::Library().X509_STORE_free(p); }
};
template <class T>
using Ptr = std::unique_ptr<T, Free>;

constexpr long kMaxP12 = 1 << 20;

std::string Base64(const unsigned char* data, std::size_t size)
{
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int n = crypto::Library().EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data,
                                                    static_cast<int>(size));
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

bool ReadFile(const std::string& path, std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buffer[8192];
    std::size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.append(buffer, n);
        if (bytes.size() > static_cast<std::size_t>(kMaxP12)) {
            ok = false;
            break;
        }
    }
    if (std::ferror(f))
        ok = false;
    std::fclose(f);
    return ok;
}

}  // namespace

bool SignDetached(const std::string& p12Path, const std::string& passphrase, const std::string& content,
                  std::string& base64, std::string& error)
{
    const crypto::TCryptoLibrary& lib = crypto::Library();
    base64.clear();
    error.clear();
    if (!lib.loaded) {
        error = std::string("the crypto library ") + crypto::kLibraryName + " cannot be loaded";
        return false;
    }
    std::string der;
    if (!ReadFile(p12Path, der)) {
        error = "cannot read " + p12Path;
        return false;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    Ptr<PKCS12> p12(lib.d2i_PKCS12(nullptr, &p, static_cast<long>(der.size())));
    if (!p12) {
        error = "not a PKCS#12 file: " + p12Path;
        return false;
    }
    EVP_PKEY* rawKey = nullptr;
    X509* rawCert = nullptr;
    STACK_OF(X509)* rawChain = nullptr;
    if (!lib.PKCS12_parse(p12.get(), passphrase.c_str(), &rawKey, &rawCert, &rawChain)) {
        lib.ERR_clear_error();
        error = "wrong passphrase or damaged PKCS#12 file";
        return false;
    }
    Ptr<EVP_PKEY> key(rawKey);
    Ptr<X509> cert(rawCert);
    Ptr<STACK_OF(X509)> chain(rawChain);
    if (!key || !cert) {
        error = "the PKCS#12 file holds no key with its certificate";
        return false;
    }
    Ptr<BIO> in(lib.BIO_new_mem_buf(content.data(), static_cast<int>(content.size())));
    const unsigned flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL;
    Ptr<CMS_ContentInfo> info(lib.CMS_sign(nullptr, nullptr, chain.get(), nullptr, flags));
    if (!info || !lib.CMS_add1_signer(info.get(), cert.get(), key.get(), lib.EVP_sha256(), CMS_BINARY) ||
        !lib.CMS_final(info.get(), in.get(), nullptr, CMS_DETACHED | CMS_BINARY)) {
        lib.ERR_clear_error();
        error = "signing failed";
        return false;
    }
    unsigned char* out = nullptr;
    const int n = lib.i2d_CMS_ContentInfo(info.get(), &out);
    if (n <= 0) {
        error = "signing failed";
        return false;
    }
    base64 = Base64(out, static_cast<std::size_t>(n));
    lib.CRYPTO_free(out, OPENSSL_FILE, OPENSSL_LINE);
    return true;
}

bool VerifyDetached(const std::string& base64, const std::string& content, const std::string& caFile)
{
    const crypto::TCryptoLibrary& lib = crypto::Library();
    if (base64.empty() || base64.size() > (8u << 20) || !lib.loaded)
        return false;
    std::string der(base64.size(), '\0');
    const int n = lib.EVP_DecodeBlock(reinterpret_cast<unsigned char*>(der.data()),
                                      reinterpret_cast<const unsigned char*>(base64.data()),
                                      static_cast<int>(base64.size()));
    if (n <= 0)
        return false;
    std::size_t size = static_cast<std::size_t>(n);
    for (std::size_t i = base64.size(); i > 0 && base64[i - 1] == '='; --i)
        --size;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    Ptr<CMS_ContentInfo> info(lib.d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(size)));
    if (!info)
        return false;
    Ptr<X509_STORE> store(lib.X509_STORE_new());
    if (!store || lib.X509_STORE_load_file(store.get(), caFile.c_str()) != 1)
        return false;
    Ptr<BIO> in(lib.BIO_new_mem_buf(content.data(), static_cast<int>(content.size())));
    const bool ok = lib.CMS_verify(info.get(), nullptr, store.get(), in.get(), nullptr, CMS_DETACHED | CMS_BINARY) == 1;
    lib.ERR_clear_error();
    return ok;
}

std::string Sha256Hex(const std::string& bytes) { return Sha256Hex(bytes.data(), bytes.size()); }

std::string Sha256Hex(const char* data, std::size_t length)
{
    const crypto::TCryptoLibrary& lib = crypto::Library();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!lib.loaded)
        return std::string();
    if (lib.EVP_Digest(data, length, digest, &size, lib.EVP_sha256(), nullptr) != 1)
        return std::string();
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace cms
