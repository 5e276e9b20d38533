// The shipped lexicon of towns and the two ways it is found damaged: a page
// deep in the file overwritten (found only when the file is read whole) and
// its header overwritten (found by opening it).
#pragma once

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace shelltest {

struct DamagedLexicons {
    std::string shipped, deep, header;
};

inline DamagedLexicons MakeDamagedLexicons()
{
    DamagedLexicons l;
    std::ifstream in(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db", std::ios::binary);
    l.shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::size_t page = 4096, pages = l.shipped.size() / page;
    EXPECT_GT(pages, 1000u);
    l.deep = l.shipped;
    if (pages > 4)
        l.deep.replace(pages * 3 / 4 * page, page, std::string(page, '\xAB'));
    l.header = l.shipped;
    if (l.header.size() >= 16)
        l.header.replace(0, 16, "Vestora lexikon!");
    return l;
}

}  // namespace shelltest
