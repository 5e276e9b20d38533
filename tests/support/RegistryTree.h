// A key of the registry store removed with every key below it (the store
// removes only keys without sub-keys); nothing happens when it is missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/RegistryStore.h"

namespace vestora_test {

inline void DeleteRegistryTree(HKEY root, const std::string& path)
{
    HKEY key;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    std::vector<std::string> subs;
    std::string name;
    for (uint32_t i = 0; RegEnumKeyEx(key, i, name) == ERROR_SUCCESS; ++i)
        subs.push_back(name);
    RegCloseKey(key);
    for (const std::string& sub : subs)
        DeleteRegistryTree(root, path + "\\" + sub);
    RegDeleteKey(root, path.c_str());
}

}  // namespace vestora_test
