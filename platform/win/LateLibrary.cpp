/*
 * Wraps dlopen and dlsym; a null file name gives no library, not the program itself.
 */
#include "platform/win/LateLibrary.h"

#include <dlfcn.h>

namespace platform {

TLateLibrary::TLateLibrary(const char* fileName) : handle_(fileName ? ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL) : nullptr) {}

void* TLateLibrary::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace platform
