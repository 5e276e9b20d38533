// File names kept within what the file system takes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes the system's file names may take (UTF-8 on disk).
constexpr std::size_t kMaxFileNameBytes = 255;

// A bare file name in code page 1250 shortened so that its UTF-8 form (what
// the file system stores) takes at most `maxBytes` bytes: the extension (the
// last dot and what follows, when it is short) is kept and the stem is cut
// at a whole character, so no UTF-8 sequence is ever split.
std::string FitFileName(std::string_view name, std::size_t maxBytes = kMaxFileNameBytes);
