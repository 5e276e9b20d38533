// SHA-1 digests (FIPS 180-1) through OpenSSL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An incremental SHA-1 computation: Update with the bytes, then Final; Reset
// starts over.  Failures of the crypto library raise std::runtime_error.
class Sha1 {
 public:
  static constexpr size_t kDigestSize = 20;

  Sha1();
  ~Sha1();
  Sha1(const Sha1&) = delete;
  Sha1& operator=(const Sha1&) = delete;

  void Reset();
  void Update(const void* data, size_t size);
  // Ends the computation; the digest stays available until Reset.
  void Final();

  // The 20 bytes of the digest (after Final).
  const unsigned char* Digest() const { return digest_; }
  // The digest as 40 hexadecimal digits without separators.
  std::string HexDigest(bool upperCase = true) const;

  // The digest of one block of bytes, as 40 upper-case hexadecimal digits.
  static std::string HexOf(const void* data, size_t size);

 private:
  void* ctx_ = nullptr;  // EVP_MD_CTX
  bool final_ = false;
  unsigned char digest_[kDigestSize] = {};
};
