#include "platform/crypto/Sha1.h"

#include "platform/crypto/CryptoLibrary.h"

#include <algorithm>

#include <stdexcept>

namespace {

EVP_MD_CTX* Ctx(void* p) { return static_cast<EVP_MD_CTX*>(p); }

}  // namespace

Sha1::Sha1()
{
  if (!crypto::Library().loaded)
    throw std::runtime_error(std::string("SHA-1: the crypto library ") + crypto::kLibraryName + " cannot be loaded");
  ctx_ = crypto::Library().EVP_MD_CTX_new();
  if (!ctx_) throw std::runtime_error("SHA-1: no memory for the digest context");
  Reset();
}

Sha1::~Sha1()
{
  crypto::Library().EVP_MD_CTX_free(Ctx(ctx_));
}

void Sha1::Reset()
{
  if (crypto::Library().EVP_DigestInit_ex(Ctx(ctx_), crypto::Library().EVP_sha1(), nullptr) != 1)
    throw std::runtime_error("SHA-1: the digest cannot be started");
  final_ = false;
  std::fill(digest_, digest_ + kDigestSize, 0);
}

void Sha1::Update(const void* data, size_t size)
{
  if (final_) throw std::logic_error("SHA-1: update after the digest was finished");
  if (size == 0) return;
  if (crypto::Library().EVP_DigestUpdate(Ctx(ctx_), data, size) != 1)
    throw std::runtime_error("SHA-1: the digest cannot take the data");
}

void Sha1::Final()
{
  if (final_) return;
  unsigned int len = 0;
  if (crypto::Library().EVP_DigestFinal_ex(Ctx(ctx_), digest_, &len) != 1 || len != kDigestSize)
    throw std::runtime_error("SHA-1: the digest cannot be finished");
  final_ = true;
}

std::string Sha1::HexDigest(bool upperCase) const
{
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(2 * kDigestSize);
  for (unsigned char b : digest_) {
    out += digits[b >> 4];
    out += digits[b & 0x0F];
  }
  return out;
}

std::string Sha1::HexOf(const void* data, size_t size)
{
  Sha1 sha;
  sha.Update(data, size);
  sha.Final();
  return sha.HexDigest(true);
}
