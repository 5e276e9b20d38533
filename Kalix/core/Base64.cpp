/*
 * Converts bytes to Base64 text and back, working on whole inputs held in memory. The encoding
 * functions gather the bytes, through RestOf or straight from an embedded file's memory, and hand
 * them to Encode; the decoding ones hand the text to Decode. The input is read and converted
 * before the output is cleared, so a read that fails leaves a separate output as it was.
 */
#include "Kalix/core/Base64.h"

#include <string>
#include <vector>

#include "Kalix/core/Kafile.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The text of the bytes, lines ended by CR LF, without the NUL.
std::string Encode(const unsigned char* data, size_t size, int lineLength)
{
    std::string out;
    if (size == 0) return out;
    // Integer division drops the remainder: 76 gives 19 groups, 10 gives 2 (lines of 8
    // characters). Values below 4, negative ones included, give 1, so the division in the reserve
    // has no zero divisor.
    const size_t groupsPerLine = lineLength >= 4 ? static_cast<size_t>(lineLength / 4) : 1;
    const size_t groups = (size + 2) / 3;
    out.reserve(groups * 4 + 2 * (groups / groupsPerLine + 1));
    size_t inLine = 0;
    for (size_t i = 0; i < size; i += 3) {
        const size_t n = size - i < 3 ? size - i : 3;
        const unsigned b0 = data[i];
        // Bytes missing from the last group count as zero bits: the single byte 0x4D gives the
        // values 19 and 16, then two pads, "TQ==".
        const unsigned b1 = n > 1 ? data[i + 1] : 0;
        const unsigned b2 = n > 2 ? data[i + 2] : 0;
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
        out += n > 1 ? kAlphabet[((b1 & 0x0F) << 2) | (b2 >> 6)] : '=';
        out += n > 2 ? kAlphabet[b2 & 0x3F] : '=';
        if (++inLine == groupsPerLine) {
            out += "\r\n";
            inLine = 0;
        }
    }
    // A full line got its CR LF in the loop; only one still open gets it here, so no blank line
    // follows.
    if (inLine != 0) out += "\r\n";
    return out;
}

int Sextet(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::vector<unsigned char> Decode(const unsigned char* text, size_t size)
{
    std::vector<unsigned char> out;
    out.reserve(size / 4 * 3 + 3);
    unsigned group = 0;
    int count = 0;
    // Resets the group as well, since the next characters are OR-ed into it. A lone character
    // (count 1) yields no byte, and the second "=" of a pair finds count 0 and adds nothing.
    auto flush = [&] {
        // Two characters carry one byte, three carry two, four carry three.
        if (count >= 2) out.push_back(static_cast<unsigned char>(group >> 16));
        if (count >= 3) out.push_back(static_cast<unsigned char>(group >> 8));
        if (count >= 4) out.push_back(static_cast<unsigned char>(group));
        group = 0;
        count = 0;
    };
    for (size_t i = 0; i < size; ++i) {
        // Tested before Sextet, which answers -1 for "=" too: skipped like a blank, it would let
        // the next group run into this one.
        if (text[i] == '=') {
            flush();
            continue;
        }
        const int v = Sextet(text[i]);
        if (v < 0) continue;
        // The first character takes the top six of 24 bits: "TWFu" is 19, 22, 5, 46, together
        // 0x4D616E.
        group |= static_cast<unsigned>(v) << (18 - 6 * count);
        if (++count == 4) flush();
    }
    // Text that ends without padding still gives up the bytes of its last group.
    flush();
    return out;
}

std::vector<unsigned char> RestOf(TStream* input)
{
    const Int64 left = input->Size() - input->Position();
    std::vector<unsigned char> bytes(left > 0 ? static_cast<size_t>(left) : 0);
    size_t done = 0;
    while (done < bytes.size()) {
        // The stream takes an int count, so larger contents go in pieces of at most 2^30 bytes.
        const size_t n = bytes.size() - done < (1u << 30) ? bytes.size() - done : (1u << 30);
        input->ReadBuffer(bytes.data() + done, static_cast<int>(n));
        done += n;
    }
    return bytes;
}

void WriteOut(TMemoryStream* output, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const size_t n = size < (1u << 30) ? size : (1u << 30);
        output->WriteBuffer(p, static_cast<int>(n));
        p += n;
        size -= n;
    }
}

}  // namespace

void EncodeBase64(TStream* input, TMemoryStream* output, int lineLength)
{
    const std::vector<unsigned char> bytes = RestOf(input);
    const std::string text = Encode(bytes.data(), bytes.size(), lineLength);
    output->Clear();
    WriteOut(output, text.c_str(), text.size() + 1);  // with the NUL
}

AnsiString EncodeBase64(TMemoryStream* input, int lineLength)
{
    const std::vector<unsigned char> bytes = RestOf(input);
    return AnsiString(Encode(bytes.data(), bytes.size(), lineLength));
}

AnsiString EncodeBase64(const TKaFile& file, int lineLength)
{
    // Reads the memory directly, so the stream's position neither matters nor moves.
    TMemoryStream* contents = file.GetFile();
    const Int64 size = contents->Size();
    return AnsiString(Encode(static_cast<const unsigned char*>(contents->Memory()),
                             static_cast<size_t>(size > 0 ? size : 0), lineLength));
}

void DecodeBase64(TStream* input, TMemoryStream* output)
{
    input->SetPosition(0);
    const std::vector<unsigned char> text = RestOf(input);
    const std::vector<unsigned char> bytes = Decode(text.data(), text.size());
    output->Clear();
    WriteOut(output, bytes.data(), bytes.size());
}

void DecodeBase64(const AnsiString& text, TKaFile& file)
{
    const std::vector<unsigned char> bytes =
        Decode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<size_t>(text.Length()));
    file.ClearContents();
    TMemoryStream* contents = file.GetFile();
    WriteOut(contents, bytes.data(), bytes.size());
    contents->SetPosition(0);
}
