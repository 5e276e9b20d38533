// The key that signs the program's updates, shared by the main program's
// update check and the starter.
//
// Every file the update server offers comes with a detached signature in a
// file of the same name followed by ".sig": 64 bytes, the Ed25519 signature
// of the file's SHA-512 digest (the 64 digest bytes are the signed message;
// the file is hashed as it streams, so an installer is never held in memory).
// A file is kept or announced only after its signature checks out against the
// public key built in here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace updatekey {

using PublicKey = std::array<std::uint8_t, 32>;

// The key in force: the built-in one unless a test installed another.
PublicKey CurrentKey();

// Tests sign with a key of their own; Reset restores the built-in key.
void SetKeyForTests(const PublicKey& key);
void ResetKey();

// SHA-512 of a file (false when it cannot be read).
bool FileDigest(const std::string& path, std::array<std::uint8_t, 64>& digest);
// SHA-512 of bytes.
std::array<std::uint8_t, 64> BytesDigest(const void* data, std::size_t size);

// Whether signature (exactly 64 bytes) signs the digest under the current key.
bool VerifyDigest(const std::array<std::uint8_t, 64>& digest, const std::string& signature);
bool VerifyFile(const std::string& path, const std::string& signature);
bool VerifyBytes(const std::string& data, const std::string& signature);

}  // namespace updatekey
