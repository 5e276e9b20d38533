// Detached CMS signatures (SHA-256, the signer's certificate included) made
// with the key and certificate of a PKCS#12 file, as the e-filing service
// expects its signatures.
#pragma once

#include <cstddef>
#include <string>

namespace cms {

// Signs content with the key in the PKCS#12 file at p12Path (UTF-8 path)
// opened with passphrase; base64 receives the DER signature as Base64 on
// one line.  False with a native (UTF-8) error text when the file cannot be
// read or opened, holds no key and certificate, or the signing fails.  The
// passphrase is used for this call only.
bool SignDetached(const std::string& p12Path, const std::string& passphrase, const std::string& content,
                  std::string& base64, std::string& error);

// Checks a detached Base64 signature over content against the trusted CA
// bundle (PEM) caFile: the signature verifies and its signer's chain ends
// in that CA.  Used by the loopback service of the tests.
bool VerifyDetached(const std::string& base64, const std::string& content, const std::string& caFile);

// The SHA-256 digest of bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const std::string& bytes);
std::string Sha256Hex(const char* data, std::size_t size);

}  // namespace cms
