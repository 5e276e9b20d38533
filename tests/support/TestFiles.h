// Whole files for the tests: a file's bytes, and a file written whole with
// the permissions it is to have (its folders made).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vestora_test {

inline std::string WholeFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteWholeFile(const std::filesystem::path& p, const std::string& text, std::filesystem::perms perms)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    std::filesystem::permissions(p, perms);
}

}  // namespace vestora_test
