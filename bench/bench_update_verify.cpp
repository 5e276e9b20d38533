// The starter's check of a downloaded installer: the SHA-512 digest of a
// 100 MB "Update.exe" streamed from disk and its Ed25519 signature verified
// (goal: under 500 ms, the hashing most of it, memory flat while it runs).
// goal: BM_VerifyInstaller100MB under 4 x BM_Baseline/2000000
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/crypto/UpdateKey.h"
#include <openssl/evp.h>

namespace bench_update_verify {
namespace {

long PeakRssKb()
{
    struct rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_VerifyInstaller100MB(benchmark::State& state)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-update-" +
                             std::to_string(::getpid()) + ".exe";
    {
        // Written in 1 MB pieces, so the payload is never in memory whole.
        std::ofstream out(path, std::ios::binary);
        std::string piece(1u << 20, '\0');
        for (unsigned m = 0; m < 100; ++m) {
            for (std::size_t i = 0; i < piece.size(); ++i)
                piece[i] = static_cast<char>(((m << 20) + i) * 2654435761u >> 13);
            out.write(piece.data(), piece.size());
        }
    }
    // The signature of the file's digest, as the update server makes it.
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    std::array<std::uint8_t, 64> digest{};
    updatekey::FileDigest(path, digest);
    std::string signature(64, '\0');
    std::size_t slen = signature.size();
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &slen, digest.data(), digest.size());
    EVP_MD_CTX_free(ctx);
    updatekey::PublicKey pub{};
    std::size_t plen = pub.size();
    EVP_PKEY_get_raw_public_key(key, pub.data(), &plen);
    EVP_PKEY_free(key);
    updatekey::SetKeyForTests(pub);
    const long before = PeakRssKb();
    bool ok = true;
    for (auto _ : state)
        ok = ok && updatekey::VerifyFile(path, signature);
    state.counters["peak_rss_growth_kb"] = static_cast<double>(PeakRssKb() - before);
    if (!ok)
        state.SkipWithError("the signature did not verify");
    updatekey::ResetKey();
    std::filesystem::remove(path);
}
BENCHMARK(BM_VerifyInstaller100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace bench_update_verify
