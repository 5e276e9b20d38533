// The registry: a small file-backed key/value store of our own.
//
// Keys form a tree below a few predefined roots; a key holds named values,
// each with a type (string, 32-bit number, bytes ...) and its data.  Key and
// value names are code page 1250 texts that compare without regard to letter
// case (the case they were created with is kept); key paths separate their
// levels with '\'.
//
// Every root is one file in $XDG_CONFIG_HOME/Tarnel-KVD/ (~/.config when the
// variable is not set): "registry-user.dat" for HKEY_CURRENT_USER,
// "registry-machine.dat" for HKEY_LOCAL_MACHINE, "registry-classes.dat" and
// "registry-users.dat" for the two others.  The store belongs to the user:
// folders are created 0700, files 0600, and every change rewrites the file
// through a temporary file that is renamed into place, under a lock shared
// with other processes of the user.  A file that cannot be read as a store
// reads as an empty root; before the first change is written it is kept
// beside the store as "<name>.damaged".
//
// The functions follow the shape of the system's registry calls: they return
// ERROR_SUCCESS (0) or an error code and never throw.  File names passed to
// the save/restore/load calls are code page 1250 paths with either separator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct HKEY__* HKEY;

#ifndef HKEY_CLASSES_ROOT
#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)0x80000000u)
#endif
#ifndef HKEY_CURRENT_USER
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001u)
#endif
#ifndef HKEY_LOCAL_MACHINE
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002u)
#endif
#ifndef HKEY_USERS
#define HKEY_USERS ((HKEY)(uintptr_t)0x80000003u)
#endif

// Value types.
#ifndef REG_NONE
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u
#endif

// Access rights of an open key.
#ifndef KEY_QUERY_VALUE
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_EXECUTE 0x20019u
#define KEY_ALL_ACCESS 0xF003Fu
#endif

#ifndef REG_OPTION_NON_VOLATILE
#define REG_OPTION_NON_VOLATILE 0u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u
#endif

// Error codes.
#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0L
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2L
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5L
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6L
#endif
#ifndef ERROR_NOT_ENOUGH_MEMORY
#define ERROR_NOT_ENOUGH_MEMORY 8L
#endif
#ifndef ERROR_BAD_NETPATH
#define ERROR_BAD_NETPATH 53L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif
#ifndef ERROR_ALREADY_EXISTS
#define ERROR_ALREADY_EXISTS 183L
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259L
#endif
#ifndef ERROR_BADDB
#define ERROR_BADDB 1009L
#endif
#ifndef ERROR_CANTREAD
#define ERROR_CANTREAD 1012L
#endif
#ifndef ERROR_CANTWRITE
#define ERROR_CANTWRITE 1013L
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018L
#endif

// Limits of the store.
constexpr uint32_t kRegMaxKeyNameLength = 255;      // one level of a key path
constexpr uint32_t kRegMaxValueNameLength = 16383;
constexpr uint32_t kRegMaxKeyDepth = 512;
constexpr uint32_t kRegMaxValueSize = 64u << 20;    // bytes of one value

// Opens the key subKey below key (an empty or null subKey opens key itself
// again) with the access rights given.
long RegOpenKeyEx(HKEY key, const char* subKey, uint32_t options, uint32_t access, HKEY* result);

// Opens the key, creating it and its missing parents when needed.  The class,
// options and security arguments are accepted for shape and have no effect;
// disposition (may be null) tells REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
long RegCreateKeyEx(HKEY key, const char* subKey, uint32_t reserved, const char* keyClass,
                    uint32_t options, uint32_t access, const void* security, HKEY* result,
                    uint32_t* disposition);

// Closes a key opened by the calls above; closing a predefined root succeeds.
long RegCloseKey(HKEY key);

// Deletes subKey below key (an empty subKey: key itself).  A key that still
// has subkeys is not deleted (ERROR_ACCESS_DENIED); a root cannot be.
long RegDeleteKey(HKEY key, const char* subKey);

// Values of an open key; a null or empty name is the key's default value.
long RegSetValueEx(HKEY key, const char* name, uint32_t reserved, uint32_t type,
                   const void* data, uint32_t size);
// type, data and size may each be null.  With data, *size is the buffer's size
// on entry; a smaller buffer gives ERROR_MORE_DATA.  On return *size holds
// the value's size.
long RegQueryValueEx(HKEY key, const char* name, uint32_t* reserved, uint32_t* type,
                     void* data, uint32_t* size);
long RegDeleteValue(HKEY key, const char* name);

// Facts about an open key; each output may be null.  lastWriteTime is a
// count of 100-nanosecond intervals since 1 January 1601 (UTC).
long RegQueryInfoKey(HKEY key, uint32_t* subKeys, uint32_t* maxSubKeyLength,
                     uint32_t* values, uint32_t* maxValueNameLength,
                     uint32_t* maxValueLength, uint64_t* lastWriteTime);

// The index-th subkey's name (subkeys are ordered by name without regard to
// case); ERROR_NO_MORE_ITEMS past the last.
long RegEnumKeyEx(HKEY key, uint32_t index, std::string& name);
// The index-th value's name and type, in the order the values were created.
long RegEnumValue(HKEY key, uint32_t index, std::string& name, uint32_t* type);

// Changes are written at once; flushing has nothing left to do.
long RegFlushKey(HKEY key);

// Writes the key with its whole tree to a new file (ERROR_ALREADY_EXISTS when
// the file exists), and replaces a key's values and subkeys by those of such
// a file.
long RegSaveKey(HKEY key, const char* file, const void* security);
long RegRestoreKey(HKEY key, const char* file, uint32_t flags);

// Makes a saved tree the new subkey subKey of key, takes it out again writing
// it back to its file, and exchanges the tree of an existing subkey for the
// one in newFile after saving the present one to oldFile.
long RegLoadKey(HKEY key, const char* subKey, const char* file);
long RegUnLoadKey(HKEY key, const char* subKey);
long RegReplaceKey(HKEY key, const char* subKey, const char* newFile, const char* oldFile);

// Another machine's registry is out of reach: only the local machine (a null
// or empty name, ".", "localhost" or this host's name, with or without a
// leading "\\") connects, giving the predefined root itself.
long RegConnectRegistry(const char* machine, HKEY key, HKEY* result);

// The native path of the file that holds a predefined root's tree; empty for
// anything else.
std::string RegistryStoreFile(HKEY root);
