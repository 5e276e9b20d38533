/*
 * Runs the Base64 encoder and decoder against literal texts, line layouts and round trips. Fill,
 * Encode, Decode and Bytes carry std::string data through memory streams, so most tests compare
 * plain strings. Tests that depend on stream positions, old output content or the trailing NUL
 * call the stream and TKaFile forms directly. The two directions differ: encoding a stream starts
 * at its current position, while decoding takes the whole input.
 */
#include "Kalix/core/Base64.h"

#include <gtest/gtest.h>

#include <string>

#include "Kalix/core/Kafile.h"

namespace {

// Copies the whole buffer by its size, whatever the position, so NUL bytes in the data survive.
std::string Bytes(TMemoryStream& m)
{
    return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

void Fill(TMemoryStream& m, const std::string& bytes)
{
    m.Clear();
    if (!bytes.empty()) m.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    // WriteBuffer leaves the position at the end, where the encoder would find nothing to read.
    m.SetPosition(0);
}

std::string Encode(const std::string& bytes, int lineLength = 80)
{
    TMemoryStream in;
    Fill(in, bytes);
    return EncodeBase64(&in, lineLength).str();
}

std::string Decode(const std::string& text)
{
    TMemoryStream in, out;
    Fill(in, text);
    DecodeBase64(&in, &out);
    return Bytes(out);
}

struct Case {
    std::string bytes;
    std::string text;
};

class Base64Lines : public ::testing::TestWithParam<Case> {};

TEST_P(Base64Lines, EncodesAndDecodes)
{
    const Case& c = GetParam();
    EXPECT_EQ(Encode(c.bytes), c.text);
    EXPECT_EQ(Decode(c.text), c.bytes);
}

// The explicit length 3 is needed because the literal starts with a NUL. In the last case jmx1nQ==
// stands for the bytes 8E 6C 75 9D, one per character as in Windows-1250; as UTF-8 the word would
// have six bytes.
INSTANTIATE_TEST_SUITE_P(
    Examples, Base64Lines,
    ::testing::Values(Case{"", ""}, Case{"abc", "YWJj\r\n"}, Case{"ab", "YWI=\r\n"}, Case{"a", "YQ==\r\n"},
                      Case{std::string("\0\xFF\xFE", 3), "AP/+\r\n"},
                      Case{"Žluť", "jmx1nQ==\r\n"}));

TEST(Base64, LineLayout)
{
    // 61 bytes: a line of 80 characters and one of 4, each ended by CR LF.
    const std::string text = Encode(std::string(61, 'q'));
    ASSERT_EQ(text.size(), 80u + 2 + 4 + 2);
    EXPECT_EQ(text.substr(80, 2), "\r\n");
    EXPECT_EQ(text.substr(86, 2), "\r\n");
    EXPECT_EQ(text.find_first_of("\r\n"), 80u);
    // One byte is left over: q is 0x71, bits 01110001, split into 011100 (c) and 010000 (Q), then
    // two pads.
    EXPECT_EQ(text.substr(82, 4), "cQ==");
    // 60 bytes fill one line exactly.
    const std::string full = Encode(std::string(60, 'q'));
    EXPECT_EQ(full.size(), 82u);
    EXPECT_EQ(full.substr(80), "\r\n");
    // Other line lengths: lineLength / 4 groups; below 4, one group a line.
    EXPECT_EQ(Encode("abcabcabc", 8), "YWJjYWJj\r\nYWJj\r\n");
    EXPECT_EQ(Encode("abcabc", 10), "YWJjYWJj\r\n");
    EXPECT_EQ(Encode("abcabc", 0), "YWJj\r\nYWJj\r\n");
}

TEST(Base64, StreamFormEndsWithOneNul)
{
    TMemoryStream in, out;
    Fill(in, "xxabc");
    in.SetPosition(2);  // from the current position
    // Five old bytes that must be gone afterwards: the encoder replaces the output instead of
    // appending to it.
    out.WriteBuffer("stale", 5);
    EncodeBase64(&in, &out, 80);
    EXPECT_EQ(Bytes(out), std::string("YWJj\r\n\0", 7));
    EXPECT_EQ(out.Position(), out.Size());
    Fill(in, "");
    EncodeBase64(&in, &out, 80);
    EXPECT_EQ(Bytes(out), std::string("\0", 1));
}

TEST(Base64, DecodingSkipsForeignCharacters)
{
    EXPECT_EQ(Decode("YWJj"), "abc");
    EXPECT_EQ(Decode("YWJj\r\n"), "abc");
    EXPECT_EQ(Decode(std::string(" Y W\tJ\0j\r\n", 10)), "abc");
    EXPECT_EQ(Decode("YQ==YQ=="), "aa");       // "=" ends its group
    // Two characters carry 12 bits, enough for one byte: Z and A give 011001 and 000000, whose
    // first eight bits are 0x64, d.
    EXPECT_EQ(Decode("YWJjZA"), "abcd");       // an unpadded last group
    EXPECT_EQ(Decode("Y"), "");                // one character carries no byte
    EXPECT_EQ(Decode("!!!\r\n"), "");
    // The whole input, whatever its position.
    TMemoryStream in, out;
    Fill(in, "YWJj");
    in.SetPosition(4);
    out.WriteBuffer("old", 3);
    DecodeBase64(&in, &out);
    EXPECT_EQ(Bytes(out), "abc");
    EXPECT_EQ(out.Position(), 3);
}

TEST(Base64, AllByteValuesRoundTrip)
{
    // 768 bytes make 256 full groups. As 256 leaves remainder 1 when divided by 3, each round
    // starts one place further in its group, so every byte value is met in all three places.
    std::string all;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (int lineLength : {76, 80}) {
        const std::string text = Encode(all, lineLength);
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find("\r\n", start);
            // Must stop the test here: npos + 2 wraps round to 1 and the loop would not end.
            ASSERT_NE(end, std::string::npos);
            EXPECT_LE(end - start, static_cast<size_t>(lineLength));
            start = end + 2;
        }
        EXPECT_EQ(Decode(text), all);
    }
}

TEST(Base64, EmbeddedFiles)
{
    TKaFile f;
    f.ChangeName("a.txt");
    f.GetFile()->WriteBuffer("abc", 3);  // position at the end: all bytes still count
    EXPECT_EQ(EncodeBase64(f, 80).str(), "YWJj\r\n");
    // Decoding into the file replaces its content and rewinds it, but keeps the name given before.
    DecodeBase64(AnsiString("YWI=\r\n"), f);
    EXPECT_EQ(std::string(f.GetFileName().c_str()), "a.txt");
    EXPECT_EQ(f.GetSize(), 2u);
    EXPECT_EQ(f.GetFile()->Position(), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(f.GetFile()->Memory()), 2), "ab");
}

}  // namespace
