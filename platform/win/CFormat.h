// printf-style formatting in the C locale: "%f" always writes a decimal
// point, whatever locale the process runs in.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace platform {

// vsnprintf with the calling thread switched to the C locale for the call.
int VFormatC(char* buffer, std::size_t size, const char* format, std::va_list args);

}  // namespace platform
