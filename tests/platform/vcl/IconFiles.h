// Small icon files (".ico") for the window-icon tests, byte by byte: the
// directory, one entry, and a bitmap of 4 or 32 bits a pixel with its mask.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace iconfiles {

inline void Put16(std::vector<std::uint8_t>& b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& b, unsigned v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// An icon file of one picture: its header, then the picture's bytes.
inline std::vector<std::uint8_t> OnePicture(int width, int height, int bits,
                                            const std::vector<std::uint8_t>& picture)
{
    std::vector<std::uint8_t> b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, 1);
    b.push_back(static_cast<std::uint8_t>(width));
    b.push_back(static_cast<std::uint8_t>(height));
    b.push_back(0);
    b.push_back(0);
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(bits));
    Put32(b, static_cast<unsigned>(picture.size()));
    Put32(b, 22);
    b.insert(b.end(), picture.begin(), picture.end());
    return b;
}

// The bitmap's header: the height doubled for the mask.
inline std::vector<std::uint8_t> BitmapHeader(int width, int height, int bits, unsigned colours)
{
    std::vector<std::uint8_t> b;
    Put32(b, 40);
    Put32(b, static_cast<unsigned>(width));
    Put32(b, static_cast<unsigned>(2 * height));
    Put16(b, 1);
    Put16(b, static_cast<unsigned>(bits));
    for (unsigned v : {0u, 0u, 0u, 0u, colours, 0u})
        Put32(b, v);
    return b;
}

// 2 x 2, 4 bits a pixel, palette red and blue; rows from the bottom: the
// bottom row blue, red; the top row red, and a see-through pixel (the mask
// bit set) on the right.
inline std::vector<std::uint8_t> FourBitIcon()
{
    std::vector<std::uint8_t> p = BitmapHeader(2, 2, 4, 2);
    for (std::uint8_t v : {0, 0, 255, 0, /* red */ 255, 0, 0, 0 /* blue */})
        p.push_back(v);
    for (std::uint8_t v : {0x10, 0, 0, 0, /* bottom: blue, red */ 0x00, 0, 0, 0 /* top: red, red */})
        p.push_back(v);
    for (std::uint8_t v : {0x00, 0, 0, 0, /* bottom: both shown */ 0x40, 0, 0, 0 /* top: the right one clear */})
        p.push_back(v);
    return OnePicture(2, 2, 4, p);
}

// 2 x 1, 32 bits a pixel (blue, green, red, alpha): an opaque green pixel
// and a half see-through red one; the mask is all clear and not used.
inline std::vector<std::uint8_t> AlphaIcon()
{
    std::vector<std::uint8_t> p = BitmapHeader(2, 1, 32, 0);
    for (std::uint8_t v : {0, 200, 0, 255, 0, 0, 200, 128})
        p.push_back(v);
    for (std::uint8_t v : {0xC0, 0, 0, 0})
        p.push_back(v);
    return OnePicture(2, 1, 32, p);
}

inline void Write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace iconfiles
