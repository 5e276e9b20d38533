// Bytes from a pipe or a socket, read with a deadline: a peer that stops
// writing fails the test that waits for it instead of holding it.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace vestora_test {

// Reads what the peer sends until `size` bytes or the end byte have come,
// it hangs up or the seconds pass without a byte.
inline std::string ReadSome(int fd, std::size_t size, int seconds, int end = -1)
{
    std::string got;
    char ch;
    while (got.size() < size) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, seconds * 1000) <= 0 || ::read(fd, &ch, 1) != 1 || ch == end)
            break;
        got += ch;
    }
    return got;
}

}  // namespace vestora_test
