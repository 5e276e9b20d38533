/*
 * Wraps the registry calls around a single key handle, turning each status code into a bool and
 * keeping the code for GetLastError. SetAccess builds the rights mask that OpenKey and CreateKey
 * pass on, so it has to be called before them; a later change affects only the next key opened.
 * The handle they store is what the value and key-file methods work on until CloseKey drops it.
 * Numbers are stored as explicit bytes, and the 64-bit and bool forms build on the 32-bit layout.
 */
#include "Kalix/core/Karegistry.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

const DWORD kNoType = 0xFFFFFFFFu;

struct FlagRights {
    DWORD flag;
    DWORD rights;
};

// Several flags may stand for the same rights. A flag without a row here, such as 0x080, adds
// nothing.
const FlagRights kFlagRights[] = {
    {0x001, KEY_CREATE_LINK},   {0x002, KEY_CREATE_SUB_KEY}, {0x004, KEY_ENUMERATE_SUB_KEYS},
    {0x008, KEY_READ},          {0x010, KEY_NOTIFY},         {0x020, KEY_QUERY_VALUE},
    {0x040, KEY_SET_VALUE},     {0x100, KEY_ALL_ACCESS},     {0x200, KEY_READ},
    {0x400, KEY_ALL_ACCESS},
};

TKaString Suffixed(const char* name, const char* suffix)
{
    TKaString s(name);
    s += suffix;
    return s;
}

}  // namespace

TKaRegistry::TKaRegistry()
    : m_key(nullptr),
      m_open(false),
      m_ownSecurity(false),
      m_lastError(0),
      m_access(0),
      m_securityAttributes(nullptr),
      m_securityDescriptor(nullptr)
{
}

TKaRegistry::~TKaRegistry()
{
    // A key left open would stay in the store's handle table for good.
    if (m_open) RegCloseKey(m_key);
    // No descriptor or attributes are ever allocated here (see
    // CreateSecurityAttributes); caller's attributes are not ours to free.
}

// A success overwrites an earlier error with 0, so GetLastError must be asked before the next
// operation.
bool TKaRegistry::Result(long code)
{
    m_lastError = static_cast<DWORD>(code);
    return code == ERROR_SUCCESS;
}

// ---------------------------------------------------------------------------
// Access

void TKaRegistry::SetAccess(DWORD flags)
{
    // The mask is rebuilt, not extended: 0x022 gives exactly the create-subkey and query-value
    // rights, whatever was set before.
    m_access = 0;
    for (const FlagRights& fr : kFlagRights)
        if (flags & fr.flag) m_access |= fr.rights;
}

// Each test is met by any one shared bit, not the full set of rights. 0x400 is not reported back;
// the full access it grants shows as 0x100.
DWORD TKaRegistry::GetAccess() const
{
    DWORD flags = 0;
    if (m_access & KEY_CREATE_LINK) flags |= 0x001;
    if (m_access & KEY_CREATE_SUB_KEY) flags |= 0x002;
    if (m_access & KEY_ENUMERATE_SUB_KEYS) flags |= 0x004;
    if (m_access & KEY_READ) flags |= 0x008 | 0x200;
    if (m_access & KEY_NOTIFY) flags |= 0x010;
    if (m_access & KEY_QUERY_VALUE) flags |= 0x020;
    if (m_access & KEY_SET_VALUE) flags |= 0x040;
    if (m_access & (KEY_ALL_ACCESS | KEY_WRITE)) flags |= 0x100;
    return flags;
}

// ---------------------------------------------------------------------------
// Keys

bool TKaRegistry::OpenKey(HKEY root, const TKaString& path, bool create)
{
    // The old key is closed before the new one is tried, so after a failure the object holds no
    // key at all.
    if (m_open) CloseKey();
    HKEY key = nullptr;
    long rc = RegOpenKeyEx(root, path.c_str(), 0, m_access, &key);
    // Creation is tried after any failure to open, not only for a missing key, and the code kept
    // is then the one from creating.
    if (rc != ERROR_SUCCESS && create)
        rc = RegCreateKeyEx(root, path.c_str(), 0, "", REG_OPTION_NON_VOLATILE, m_access,
                            m_securityAttributes, &key, nullptr);
    if (!Result(rc)) return false;
    m_key = key;
    m_open = true;
    return true;
}

bool TKaRegistry::CreateKey(HKEY root, const TKaString& path)
{
    if (m_open) CloseKey();
    HKEY key = nullptr;
    // This call also opens a key that already exists. The null last argument means the caller is
    // not told which of the two happened.
    const long rc = RegCreateKeyEx(root, path.c_str(), 0, "", REG_OPTION_NON_VOLATILE, m_access,
                                   m_securityAttributes, &key, nullptr);
    if (!Result(rc)) return false;
    m_key = key;
    m_open = true;
    return true;
}

bool TKaRegistry::CloseKey()
{
    const bool ok = Result(RegCloseKey(m_key));
    // The state is reset even when closing fails, so the destructor does not try the same handle
    // again.
    m_open = false;
    m_key = nullptr;
    return ok;
}

bool TKaRegistry::CloseKey(HKEY key)
{
    const bool ok = Result(RegCloseKey(key));
    if (key == m_key) m_key = nullptr;
    m_open = false;
    return ok;
}

bool TKaRegistry::DeleteKey(HKEY root, const TKaString& path)
{
    return Result(RegDeleteKey(root, path.c_str()));
}

// The test uses a temporary handle and KEY_READ instead of the object's mask, so the open key is
// untouched. Any failure to open gives false; GetLastError tells the reason.
bool TKaRegistry::KeyExists(HKEY root, const TKaString& path)
{
    HKEY key = nullptr;
    if (!Result(RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key))) return false;
    RegCloseKey(key);
    return true;
}

bool TKaRegistry::GetKeyInfo(registry_info& info)
{
    return Result(RegQueryInfoKey(m_key, &info.sub_keys, &info.max_sub_key_len, &info.values,
                                  &info.max_value_name_len, &info.max_value_len, &info.last_write_time));
}

bool TKaRegistry::HasSubkeys()
{
    uint32_t count = 0;
    // False means either no subkeys or a failed query; only the latter leaves a nonzero
    // GetLastError.
    if (!Result(RegQueryInfoKey(m_key, &count, nullptr, nullptr, nullptr, nullptr, nullptr))) return false;
    return count > 0;
}

bool TKaRegistry::RegistryConnect(const char* machine, HKEY root)
{
    HKEY key = nullptr;
    if (!Result(RegConnectRegistry(machine, root, &key))) return false;
    m_key = key;
    return true;
}

bool TKaRegistry::SaveKey(const char* file)
{
    return Result(RegSaveKey(m_key, file, m_securityAttributes));
}

bool TKaRegistry::RestoreKey(const char* file)
{
    return Result(RegRestoreKey(m_key, file, 0));
}

bool TKaRegistry::LoadKey(const char* subKey, const char* file)
{
    return Result(RegLoadKey(m_key, subKey, file));
}

bool TKaRegistry::UnLoadKey(const char* subKey)
{
    return Result(RegUnLoadKey(m_key, subKey));
}

bool TKaRegistry::ReplaceKey(const char* subKey, const char* newFile, const char* oldFile)
{
    return Result(RegReplaceKey(m_key, subKey, newFile, oldFile));
}

// ---------------------------------------------------------------------------
// Values

bool TKaRegistry::WriteString(const char* name, const TKaString& value)
{
    // The length leaves out the terminator, so a reader has to add its own, as ReadString does.
    return Result(RegSetValueEx(m_key, name, 0, REG_SZ, value.c_str(), value.Length()));
}

bool TKaRegistry::ReadString(const char* name, TKaString& value, const char* def)
{
    // The first query asks only for the size, the second fetches the data. For a stored "abc" size
    // is 3, the buffer gets 4 bytes and the last one is the terminator. The value's type is not
    // checked.
    uint32_t size = 0;
    if (!Result(RegQueryValueEx(m_key, name, nullptr, nullptr, nullptr, &size))) {
        value = def;
        return false;
    }
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
    if (!Result(RegQueryValueEx(m_key, name, nullptr, nullptr, buffer.data(), &size))) {
        value = def;
        return false;
    }
    buffer[size] = '\0';
    value = buffer.data();  // up to the first NUL
    return true;
}

bool TKaRegistry::WriteDword(const char* name, DWORD value)
{
    // The bytes are laid out low byte first whatever the machine's own order: 0x01020304 is stored
    // as 04 03 02 01.
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return Result(RegSetValueEx(m_key, name, 0, REG_DWORD, bytes, 4));
}

DWORD TKaRegistry::ReadDword(const char* name, DWORD def)
{
    unsigned char bytes[4];
    uint32_t size = sizeof bytes;
    if (!Result(RegQueryValueEx(m_key, name, nullptr, nullptr, bytes, &size))) return def;
    // A value of fewer bytes would leave part of the number unset.
    if (size != 4) return def;
    // The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 does not
    // fit a signed int.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24);
}

bool TKaRegistry::WriteBool(const char* name, bool value)
{
    return WriteDword(name, value ? 1 : 0);
}

bool TKaRegistry::ReadBool(const char* name, bool def)
{
    unsigned char bytes[4];
    uint32_t size = sizeof bytes;
    if (!Result(RegQueryValueEx(m_key, name, nullptr, nullptr, bytes, &size)) || size != 4) return def;
    // Any nonzero byte counts, so a stored 256 is true although its low byte is 0.
    return (bytes[0] | bytes[1] | bytes[2] | bytes[3]) != 0;
}

bool TKaRegistry::WriteQword(const char* name, UInt64 value)
{
    // 0x0000000100000002 is stored as 1 under "_hi" and 2 under "_lo". When the high half fails,
    // the low half is not written.
    if (!WriteDword(Suffixed(name, "_hi").c_str(), static_cast<DWORD>(value >> 32))) return false;
    return WriteDword(Suffixed(name, "_lo").c_str(), static_cast<DWORD>(value));
}

UInt64 TKaRegistry::ReadQword(const char* name, UInt64 def)
{
    unsigned char hi[4], lo[4];
    uint32_t size = 4;
    if (!Result(RegQueryValueEx(m_key, Suffixed(name, "_hi").c_str(), nullptr, nullptr, hi, &size)) || size != 4)
        return def;
    // The first query overwrote size with the length it found, so the buffer size must be set
    // again.
    size = 4;
    if (!Result(RegQueryValueEx(m_key, Suffixed(name, "_lo").c_str(), nullptr, nullptr, lo, &size)) || size != 4)
        return def;
    auto number = [](const unsigned char* b) {
        // The cast keeps the sum unsigned. With a signed top byte of 0x80 or more, widening to 64
        // bits would fill the upper half with ones and spoil the high word.
        return static_cast<UInt64>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<DWORD>(b[3]) << 24));
    };
    return (number(hi) << 32) | number(lo);
}

bool TKaRegistry::WriteBinary(const char* name, const void* data, DWORD length)
{
    return Result(RegSetValueEx(m_key, name, 0, REG_BINARY, data, length));
}

void* TKaRegistry::ReadBinary(const char* name, void* data, DWORD& length)
{
    unsigned char* allocated = nullptr;
    if (!data && length == 0) {
        uint32_t size = 0;
        if (!Result(RegQueryValueEx(m_key, name, nullptr, nullptr, nullptr, &size))) return nullptr;
        // An empty value still gets one byte, so success returns a non-null pointer and null keeps
        // meaning failure.
        allocated = new (std::nothrow) unsigned char[size > 0 ? size : 1];
        if (!allocated) {
            // No registry call failed here, so the error code is set by hand.
            m_lastError = ERROR_NOT_ENOUGH_MEMORY;
            return nullptr;
        }
        data = allocated;
        length = size;
    }
    uint32_t size = length;
    if (!Result(RegQueryValueEx(m_key, name, nullptr, nullptr, data, &size))) {
        length = size;
        // For a caller's buffer allocated is null and this does nothing; only an array made above
        // is freed.
        delete[] allocated;
        return nullptr;
    }
    length = size;
    return data;
}

bool TKaRegistry::DeleteValue(const char* name)
{
    // Without an open key no call is made, and GetLastError still shows the previous operation's
    // code.
    if (!m_open) return false;
    return Result(RegDeleteValue(m_key, name));
}

bool TKaRegistry::ValueExists(const char* name)
{
    if (!m_open) return false;
    return Result(RegQueryValueEx(m_key, name, nullptr, nullptr, nullptr, nullptr));
}

DWORD TKaRegistry::GetValueType(const char* name)
{
    if (!m_open) return kNoType;
    uint32_t type = 0;
    if (!Result(RegQueryValueEx(m_key, name, nullptr, &type, nullptr, nullptr))) return kNoType;
    return type;
}

// ---------------------------------------------------------------------------
// Security

bool TKaRegistry::CreateSecurityAttributes(DWORD)
{
    // The store is private to the user; an "everyone may write" descriptor has
    // no meaning, so nothing is created, as where the system offers none.
    m_lastError = 0;
    return true;
}

void TKaRegistry::SetSecurityAttributes(void* attributes)
{
    // Only the pointer is kept, so the attributes must stay alive while keys are created or saved
    // through this object.
    m_securityAttributes = attributes;
    m_ownSecurity = false;
}

void* TKaRegistry::GetSecurityAttributes() const
{
    return m_securityAttributes;
}

bool TKaRegistry::SetKeySecurity(HKEY root, const TKaString& path)
{
    HKEY key = nullptr;
    // Unlike KeyExists this opens with the object's own mask, so the answer depends on the last
    // SetAccess. The open key is not touched.
    if (!Result(RegOpenKeyEx(root, path.c_str(), 0, m_access, &key))) return false;
    RegCloseKey(key);
    return true;
}
