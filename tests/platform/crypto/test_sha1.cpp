/*
 * Checks SHA-1 digests two ways: in one call through HexOf, and in steps through Update, Final and
 * HexDigest or Digest. The 56-byte message goes both ways and must give the same digest. A Sha1
 * object takes its Update calls first, then Final, then the digest is read; a further Update
 * throws std::logic_error unless Reset has started a new message.
 */
#include "platform/crypto/Sha1.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Sha1Case {
  std::string message;
  const char* digest;
};

class Sha1Vectors : public ::testing::TestWithParam<Sha1Case> {};

TEST_P(Sha1Vectors, DigestOfTheWholeMessage)
{
  const Sha1Case& c = GetParam();
  EXPECT_EQ(Sha1::HexOf(c.message.data(), c.message.size()), c.digest);
}

// Test vectors of FIPS 180-1 and the empty message.
INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha1Vectors,
    ::testing::Values(
        Sha1Case{"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        Sha1Case{"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        Sha1Case{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                 "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        Sha1Case{std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"}));

TEST(Sha1, ChunksGiveTheDigestOfTheWhole)
{
  const std::string message = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  Sha1 sha;
  // The 56 bytes go in as eight chunks of 7; std::min would shorten the last one if the length
  // stopped being a multiple of 7.
  for (size_t i = 0; i < message.size(); i += 7)
    sha.Update(message.data() + i, std::min<size_t>(7, message.size() - i));
  sha.Final();
  EXPECT_EQ(sha.HexDigest(), "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
  EXPECT_EQ(sha.HexDigest(false), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  EXPECT_EQ(sha.Digest()[0], 0x84);
  EXPECT_EQ(sha.Digest()[19], 0xF1);
}

TEST(Sha1, ResetStartsOver)
{
  Sha1 sha;
  sha.Update("xyz", 3);
  sha.Final();
  sha.Reset();
  sha.Update("abc", 3);
  sha.Final();
  EXPECT_EQ(sha.HexDigest(), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(Sha1, UpdateAfterFinalIsRefused)
{
  Sha1 sha;
  sha.Final();
  EXPECT_THROW(sha.Update("a", 1), std::logic_error);
}

}  // namespace
