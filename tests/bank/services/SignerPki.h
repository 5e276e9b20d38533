// A signing certificate of its own CA in a PKCS#12 file, made at test time
// (the e-filing tests sign with it; the fake service trusts its CA).
#pragma once

#include <openssl/pem.h>
#include <openssl/pkcs12.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/net/LoopbackServers.h"

struct SignerPki {
    std::string p12, caFile;
    SignerPki(const std::filesystem::path& folder, const char* passphrase)
    {
        using loopback::TestPki;
        EVP_PKEY* caKey = TestPki::NewKey();
        EVP_PKEY* key = TestPki::NewKey();
        X509* ca = TestPki::MakeCert(caKey, caKey, nullptr, "Signing CA", true);
        X509* cert = TestPki::MakeCert(key, caKey, ca, "Ing. Petr Odhadce", false, "critical,digitalSignature,nonRepudiation");
        PKCS12* bundle = PKCS12_create(passphrase, "signer", key, cert, nullptr, 0, 0, 0, 0, 0);
        p12 = (folder / "signer.p12").string();
        caFile = (folder / "signer-ca.pem").string();
        std::FILE* f = std::fopen(p12.c_str(), "wb");
        i2d_PKCS12_fp(f, bundle);
        std::fclose(f);
        f = std::fopen(caFile.c_str(), "w");
        PEM_write_X509(f, ca);
        std::fclose(f);
        PKCS12_free(bundle);
        X509_free(cert);
        X509_free(ca);
        EVP_PKEY_free(key);
        EVP_PKEY_free(caKey);
    }
};
