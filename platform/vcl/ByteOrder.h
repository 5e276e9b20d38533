// Little-endian numbers in a byte buffer (std::string, QByteArray) at an
// index of any integer type: the caller has checked that the bytes read lie
// inside it.
#pragma once

#include <cstdint>

namespace vcl {

template <typename Bytes, typename Index>
std::uint32_t LittleEndian16(const Bytes& b, Index at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

template <typename Bytes, typename Index>
std::uint32_t LittleEndian32(const Bytes& b, Index at)
{
    return LittleEndian16(b, at) | LittleEndian16(b, at + 2) << 16;
}

}  // namespace vcl
