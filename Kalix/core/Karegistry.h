// A thin accessor of the registry: one open key, an access mask and the
// security attributes used when keys are created.
//
// The registry here is the user's own store (platform/win/RegistryStore.h):
// nobody else can reach it, so there are no access lists to set.  The security
// operations behave as on a system without key security: they succeed and do
// nothing.
#pragma once

#include <cstdint>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/System.h"
#include "platform/win/RegistryStore.h"

// What GetKeyInfo reports of the open key.
struct registry_info {
    DWORD sub_keys = 0;
    DWORD max_sub_key_len = 0;
    DWORD values = 0;
    DWORD max_value_name_len = 0;
    DWORD max_value_len = 0;
    // 100-nanosecond intervals since 1 January 1601 (UTC).
    UInt64 last_write_time = 0;
};

class TKaRegistry {
public:
    TKaRegistry();
    // Frees what the object owns and closes a key left open.
    ~TKaRegistry();
    TKaRegistry(const TKaRegistry&) = delete;
    TKaRegistry& operator=(const TKaRegistry&) = delete;

    // Access flags: 0x001 create link, 0x002 create subkey, 0x004 enumerate
    // subkeys, 0x008 read, 0x010 notify, 0x020 query value, 0x040 set value,
    // 0x100 all access, 0x200 read, 0x400 all access.
    void SetAccess(DWORD flags);
    DWORD GetAccess() const;

    // Every operation below that calls the registry keeps the call's error
    // code (GetLastError) and returns true when it is 0.

    // Opens path below root with the access mask; when that fails and create
    // is set, creates it.  A key this object still held open is closed first.
    bool OpenKey(HKEY root, const TKaString& path, bool create = false);
    bool CreateKey(HKEY root, const TKaString& path);
    bool CloseKey();
    bool CloseKey(HKEY key);
    bool DeleteKey(HKEY root, const TKaString& path);
    // Opens path for reading and closes it again.
    bool KeyExists(HKEY root, const TKaString& path);
    bool GetKeyInfo(registry_info& info);
    // True when the open key has at least one subkey.
    bool HasSubkeys();
    // Only the local machine can be reached (see RegConnectRegistry).
    bool RegistryConnect(const char* machine, HKEY root);
    bool SaveKey(const char* file);
    bool RestoreKey(const char* file);
    bool LoadKey(const char* subKey, const char* file);
    bool UnLoadKey(const char* subKey);
    bool ReplaceKey(const char* subKey, const char* newFile, const char* oldFile);

    // Values of the open key.  The value operations do not check that a key is
    // open (except DeleteValue, ValueExists and GetValueType); without one
    // the call fails with the store's error.

    // REG_SZ of the characters without a terminating NUL.
    bool WriteString(const char* name, const TKaString& value);
    // The stored characters up to the first NUL or the end of the data; a
    // value of no data gives ""; a missing value or a failed read gives def.
    bool ReadString(const char* name, TKaString& value, const char* def = "");
    bool WriteDword(const char* name, DWORD value);
    // The value when it holds exactly 4 bytes, else def.
    DWORD ReadDword(const char* name, DWORD def = 0);
    bool WriteBool(const char* name, bool value);
    bool ReadBool(const char* name, bool def = false);
    // name + "_hi" (high 32 bits, written first) and name + "_lo".
    bool WriteQword(const char* name, UInt64 value);
    UInt64 ReadQword(const char* name, UInt64 def = 0);
    bool WriteBinary(const char* name, const void* data, DWORD length);
    // With data null and length 0 on entry a new array of the value's size is
    // allocated (the caller frees it with delete[] of unsigned char).  Reads
    // the value into the buffer and sets length to its size; returns the
    // buffer, or null on failure (an array allocated here is then freed).
    void* ReadBinary(const char* name, void* data, DWORD& length);
    bool DeleteValue(const char* name);
    bool ValueExists(const char* name);
    // The value's type, or 0xFFFFFFFF when no key is open or it is missing.
    DWORD GetValueType(const char* name);

    // Nothing to create here: true, and no attributes are made.
    bool CreateSecurityAttributes(DWORD unused = 0);
    // Uses the caller's attributes (not owned); they are passed on when keys
    // are created and have no effect in the user's private store.
    void SetSecurityAttributes(void* attributes);
    void* GetSecurityAttributes() const;
    // Checks that the key opens with the access mask; there is no access list
    // to apply, so an openable key gives true.
    bool SetKeySecurity(HKEY root, const TKaString& path);

    DWORD GetLastError() const { return m_lastError; }
    HKEY GetKey() const { return m_key; }
    bool IsOpen() const { return m_open; }

private:
    bool Result(long code);

    HKEY m_key;
    bool m_open;
    bool m_ownSecurity;
    DWORD m_lastError;
    DWORD m_access;
    void* m_securityAttributes;
    void* m_securityDescriptor;
};
