// The crypto library (OpenSSL's libcrypto), loaded the first time a digest,
// a signature check or a signing asks for it rather than with the program:
// it was the largest of the libraries every start mapped and relocated
// while only embedded files, the update check and e-filing use it.
#pragma once

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/safestack.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include "platform/win/LateLibrary.h"

namespace crypto {

struct TCryptoLibrary {
#define VESTORA_CRYPTO_FUNCTIONS(F)                                                                         \
    F(BIO_free_all) F(BIO_new_mem_buf) F(CMS_ContentInfo_free) F(CMS_add1_signer) F(CMS_final) F(CMS_sign)    \
    F(CMS_verify) F(CRYPTO_free) F(ERR_clear_error) F(EVP_DecodeBlock) F(EVP_Digest) F(EVP_DigestFinal_ex)    \
    F(EVP_DigestInit_ex) F(EVP_DigestUpdate) F(EVP_DigestVerify) F(EVP_DigestVerifyInit) F(EVP_EncodeBlock)   \
    F(EVP_MD_CTX_free) F(EVP_MD_CTX_new) F(EVP_PKEY_free) F(EVP_PKEY_new_raw_public_key) F(EVP_sha1)          \
    F(EVP_sha256) F(EVP_sha512) F(OPENSSL_sk_pop_free) F(PKCS12_free) F(PKCS12_parse) F(X509_STORE_free)      \
    F(X509_STORE_load_file) F(X509_STORE_new) F(X509_free) F(d2i_CMS_ContentInfo) F(d2i_PKCS12)               \
    F(i2d_CMS_ContentInfo)
    VESTORA_LATE_TABLE(VESTORA_CRYPTO_FUNCTIONS)
};

// The library, loaded at the first call (from any thread). When it cannot be
// loaded, `loaded` is false and its callers fail as the library would.
const TCryptoLibrary& Library();

// The library's file name, for the messages of the callers.
extern const char* const kLibraryName;

}  // namespace crypto
