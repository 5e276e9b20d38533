// Picture files the tests make: the bytes of an embedded file, a photograph,
// a black-and-white scan, a 256-colour GIF, and what a stored JPEG holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "Kalix/core/Kafile.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Pictures.h"

namespace testpictures {

inline std::string Bytes(const TKaFile* f)
{
    TMemoryStream* s = f->GetFile();
    return std::string(static_cast<const char*>(s->Memory()), static_cast<size_t>(s->Size()));
}

// Colour components of a JPEG (from its frame header), 0 when none found.
inline int JpegComponents(const std::string& b)
{
    for (size_t i = 2; i + 9 < b.size(); ++i)
        if (static_cast<unsigned char>(b[i]) == 0xFF) {
            const unsigned char m = static_cast<unsigned char>(b[i + 1]);
            if (m >= 0xC0 && m <= 0xC2)
                return static_cast<unsigned char>(b[i + 9]);
        }
    return 0;
}

// A photograph of w x h pixels: its quarters alternate between colour and
// a dark grey, as a PNG.
inline std::string Photo(int w, int h, std::uint32_t colour)
{
    imaging::TRaster r(w, h, 0xFFFFFFFFu);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r.At(x, y) = (x * 2 < w) == (y * 2 < h) ? colour : 0xFF404040u;
    return imaging::WritePng(r);
}

inline void SizeOf(const std::string& bytes, int& w, int& h)
{
    const imaging::TRaster r = imaging::ReadImage(bytes).Pages.at(0);
    w = r.Width;
    h = r.Height;
}

// A black-and-white scan: a 1-bit PNG made with the platform's own writer.
inline std::string OneBitScan(int w, int h)
{
    TPngImage png;
    png.SetSize(w, h);
    TCanvas* c = png.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, w, h));
    c->Brush()->SetColor(clBlack);
    c->FillRect(TRect(0, 0, w / 3, h / 2));
    png.FreeCanvas();
    return png.SaveToBytes();
}

// A GIF with a palette of 256 colours (none of them grey), stored with
// 9-bit LZW codes and a clear code before the table would grow wider.
inline std::string Gif256(int w, int h)
{
    std::string g = "GIF89a";
    const auto le16 = [&g](int v) {
        g += static_cast<char>(v & 0xFF);
        g += static_cast<char>((v >> 8) & 0xFF);
    };
    le16(w);
    le16(h);
    g += static_cast<char>(0xF7);  // global table of 256 entries
    g += '\0';
    g += '\0';
    for (int i = 0; i < 256; ++i) {
        g += static_cast<char>(i);
        g += static_cast<char>(255 - i);
        g += static_cast<char>((i * 7 + 40) & 0xFF);
    }
    g += ',';
    le16(0);
    le16(0);
    le16(w);
    le16(h);
    g += '\0';
    g += static_cast<char>(8);
    std::string data;
    std::uint32_t acc = 0;
    int bits = 0;
    const auto put = [&](int code) {
        acc |= static_cast<std::uint32_t>(code) << bits;
        bits += 9;
        while (bits >= 8) {
            data += static_cast<char>(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    put(256);
    int run = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            put((x / 8 + y / 8 * 5) & 0xFF);
            if (++run == 254) {
                put(256);
                run = 0;
            }
        }
    put(257);
    if (bits > 0)
        data += static_cast<char>(acc & 0xFF);
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t len = std::min<size_t>(255, data.size() - i);
        g += static_cast<char>(len);
        g += data.substr(i, len);
    }
    g += '\0';
    g += ';';
    return g;
}

}  // namespace testpictures
