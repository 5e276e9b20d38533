// File, folder and stream utilities of the class library.
//
// Paths are code page 1250 texts and may use either '\' or '/'; they are
// converted to the system's form only when the system is called.  Where these
// functions add a separator of their own they write '/', except in a path
// that is plainly in the '\' form (it holds '\' and no '/', or starts with a
// drive "X:"), which keeps its '\'.
//
// The stream primitives write and read numbers little-endian in exactly
// their width.  The 32-bit forms are those of int and unsigned int (DWORD);
// long and unsigned long are 64-bit here and take 8 bytes, as the 64-bit
// integer types do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/Classes.h"

class TKaExpression;
class TKaFile;

// ---------------------------------------------------------------------------
// System folders (new strings; empty when the system does not name the folder)

// The application data folder: $XDG_DATA_HOME (~/.local/share).  Linux has no
// shared writable folder for all users, so both forms give the user's own.
// No trailing separator.
TKaString GetDataApplicationDir(bool user);
// The user's documents folder (both forms).  No trailing separator.
TKaString GetDocumentsDir(bool user);
// The common files of installed programs: there is no such folder here, so
// the result is empty.
TKaString GetCommonApplicationDir();
// Full path of the running program.
TKaString GetExeName();
void GetExeName(TKaString& name);
// Folder of the running program, with a trailing separator.
TKaString GetExeDir();
void GetExeDir(TKaString& dir);
// The temporary folder ($TMPDIR, else /tmp), with a trailing separator.
TKaString GetTmpDir();
void GetTmpDir(TKaString& dir);

// ---------------------------------------------------------------------------
// Path texts

// The path up to and including its last separator; without one, "X:.\" for a
// path "X:name" and "./" otherwise; a null path gives the empty string.
TKaString GetDir(const char* path);
TKaString GetDir(const TKaString& path);
// The same into dir; dir stays unchanged for a null path.
void GetDir(const char* path, TKaString& dir);
// The part after the last separator (or after a drive "X:").
TKaString GetName(const char* path);
TKaString GetName(const TKaString& path);
// Appends a separator unless the text ends with one ("" becomes "/").
TKaString& AddBackslash(TKaString& path);
// Removes one trailing separator.
TKaString& RemoveBackslash(TKaString& path);
// The path without the leading folders it shares with base (see Kastream.cpp).
TKaString TrimDir(const char* path, const char* base);
TKaString TrimDir(const TKaString& path, const TKaString& base);
// The extension of the name's last part: the text after its last '.', without
// the dot; empty when that part has no dot.
TKaString GetExtension(const char* name);
TKaString GetExtension(const TKaString& name);
// The name without the extension and its dot.
TKaString TrimExtension(const char* name);
TKaString TrimExtension(const TKaString& name);
// The name without its extension, followed by extension (which brings its
// own dot: ".bak").
TKaString ReplaceExtension(const char* name, const char* extension);
TKaString ReplaceExtension(const TKaString& name, const TKaString& extension);
// Each of \ / | * ? : < > and " replaced by '-'.
TKaString CorrectFileName(const char* name);
TKaString CorrectFileName(const TKaString& name);

// ---------------------------------------------------------------------------
// Existence and disks

// True when the path names an entry (a file or a folder) or, with '*' or '?'
// in its last part, when some entry matches it.
bool FileExist(const char* path);
bool FileExist(const TKaString& path);
// True when the path exists and is a folder.
bool DirExist(const char* path);
bool DirExist(const TKaString& path);
// Drive letters: "C" stands for the root file system, no other letter exists.
bool DiskExist(char letter);
// Total and free bytes of the drive; 0 when it cannot be queried.
std::uint64_t GetDiskSize(char letter);
std::uint64_t GetDiskFree(char letter);

// ---------------------------------------------------------------------------
// Files

// Copies a file; an existing target is replaced only with overwrite.  The
// copy is complete or not there: it is written beside the target first.
bool KaCopyFile(const char* source, const char* target, bool overwrite);
bool KaCopyFile(const TKaString& source, const TKaString& target, bool overwrite);
// Writes the bytes as the whole file at path, as a save writes a document:
// beside it, flushed to the disk and renamed over it, so that the file holds
// its former contents or the whole new ones whenever the write is cut short
// (a full disk, the process ended). A failure raises EFCreateError with the
// system's message; the file is then as it was. Every output file of the
// program (XML, PDF, RTF, copies of embedded files) goes through it or
// through the platform's WriteFileThrough.
void WriteOutputFile(const TKaString& path, const void* data, std::size_t size);
void WriteOutputFile(const TKaString& path, TMemoryStream& contents);
// An output that is to take its file's place only once it is accepted (the
// valuer's answer, a check): WriteOutputFileAside writes the bytes whole
// beside path and answers the new file's name, path keeping what it held;
// PlaceOutputFile then puts the new file in path's place, or the caller
// removes it (RemoveFile) and path stays as it was. A failure raises
// EFCreateError with the system's message.
TKaString WriteOutputFileAside(const TKaString& path, const void* data, std::size_t size);
void PlaceOutputFile(const TKaString& written, const TKaString& path);
// Renames or moves a file; an existing target is not replaced.
bool RenameFile(const char* source, const char* target);
bool RenameFile(const TKaString& source, const TKaString& target);
// False when there is nothing at path; true when the file was deleted; a
// failed delete throws EKaException with the system's message.
bool RemoveFile(const char* path);
bool RemoveFile(const TKaString& path);
// Deletes every file of the folder's tree; the folders stay.  Symbolic links
// are deleted themselves, never followed.
void RemoveFullDir(const char* path);
void RemoveFullDir(const TKaString& path);
// Creates one folder (the parent must exist), private to the user; failures
// are not reported.  A null path does nothing.
void MakeDir(const char* path);
void MakeDir(const TKaString& path);

// ---------------------------------------------------------------------------
// Directory walker

// A plain function called with a path.
typedef void (*TKaPathFunction)(const TKaString& path);

// An object's method (or any callable) called with a path.
class TKaPathMethod {
public:
    TKaPathMethod() = default;
    template <class T>
    TKaPathMethod(T* object, void (T::*method)(const TKaString&))
        : m_call([object, method](const TKaString& path) { (object->*method)(path); })
    {
    }
    template <class F>
    explicit TKaPathMethod(F call) : m_call(std::move(call))
    {
    }
    explicit operator bool() const { return static_cast<bool>(m_call); }
    void operator()(const TKaString& path) const { m_call(path); }

private:
    std::function<void(const TKaString&)> m_call;
};

// Walks a folder: files that match the mask and carry one of the attributes
// of the mask (read-only 0x01, hidden 0x02 (names starting with '.'), system
// 0x04, archive 0x20 (every file has it)) go to the file callbacks; every
// matching subfolder goes to the folder callbacks, after its own walk when
// recursive.  Entries come in name order.  Symbolic links count as files.
// An error other than the end of the listing (missing folder, nothing
// matching the mask, access denied) throws EKaException with the system's
// message; the callbacks already made stand.
class DirIterator {
public:
    DirIterator(const TKaString& folder, const TKaString& mask, bool recursive,
                TKaPathFunction fileFunction, TKaPathFunction folderFunction,
                std::uint32_t attributes = 0x3F);
    DirIterator(const TKaString& folder, const TKaString& mask, bool recursive,
                TKaPathMethod fileMethod, TKaPathMethod folderMethod,
                std::uint32_t attributes = 0x3F);
    ~DirIterator();
    DirIterator(const DirIterator&) = delete;
    DirIterator& operator=(const DirIterator&) = delete;

    void Run();

protected:
    void Find(const TKaString& folder);

private:
    TKaString m_folder;
    TKaString m_mask;
    std::uint32_t m_attributes;
    bool m_recursive;
    TKaPathFunction m_fileFunction = nullptr;
    TKaPathFunction m_folderFunction = nullptr;
    TKaPathMethod m_fileMethod;
    TKaPathMethod m_folderMethod;
};

// ---------------------------------------------------------------------------
// Stream primitives

void Write(TStream* stream, bool value);
void Write(TStream* stream, char value);
void Write(TStream* stream, signed char value);
void Write(TStream* stream, unsigned char value);
void Write(TStream* stream, short value);
void Write(TStream* stream, unsigned short value);
void Write(TStream* stream, int value);
void Write(TStream* stream, unsigned int value);
void Write(TStream* stream, long value);
void Write(TStream* stream, unsigned long value);
void Write(TStream* stream, long long value);
void Write(TStream* stream, unsigned long long value);
void Write(TStream* stream, double value);

void Read(TStream* stream, bool& value);
void Read(TStream* stream, char& value);
void Read(TStream* stream, signed char& value);
void Read(TStream* stream, unsigned char& value);
void Read(TStream* stream, short& value);
void Read(TStream* stream, unsigned short& value);
void Read(TStream* stream, int& value);
void Read(TStream* stream, unsigned int& value);
void Read(TStream* stream, long& value);
void Read(TStream* stream, unsigned long& value);
void Read(TStream* stream, long long& value);
void Read(TStream* stream, unsigned long long& value);
void Read(TStream* stream, double& value);

// count raw bytes.
void WriteBuffer(TStream* stream, const void* data, std::uint32_t count);
// count raw bytes; a null buffer consumes and drops them.
void ReadBuffer(TStream* stream, void* buffer, std::uint32_t count);

// A C string: 32-bit length, then the bytes, no NUL; count 0xFFFFFFFF means
// the text's length; a null text writes the length 0 alone.
void Write(TStream* stream, const char* text, std::uint32_t count = 0xFFFFFFFFu);
// A byte array: 32-bit count, then the bytes.
void Write(TStream* stream, const unsigned char* data, std::uint32_t count);
// Into a caller's buffer of size bytes: 32-bit length L, L bytes and a NUL at
// buffer[L]; when L + 1 exceeds size nothing more is read and EKaException
// "Špatná délka načítaných dat" is thrown.
void Read(TStream* stream, char* buffer, std::uint32_t size);
// Into a new array (the caller frees it with delete[]): 32-bit length L; L = 0
// gives null, else L bytes and a NUL.  A length beyond the stream's end raises
// the stream's read error before anything is allocated.
void Read(TStream* stream, char*& text);

// 1-byte length, then the bytes; count 255 means the text's length capped at
// 255; a null text writes the single byte 0.
void WriteShort(TStream* stream, const char* text, std::uint32_t count = 255);
// 1-byte length L, L bytes and a NUL at buffer[L]; L >= size throws
// EKaException "Špatná délka načítaných dat".  On any failure the buffer
// holds the empty string and the failure is passed on.
void ReadShort(TStream* stream, char* buffer, std::uint32_t size);
// A first byte n; n != 0: text becomes a new array of n characters filled by
// ReadShort with size n, and id becomes 0xFFFF; n = 0: a 16-bit id follows
// and text is left alone.
void ReadAtom(TStream* stream, char*& text, std::uint16_t& id);

// The library objects' own forms.
void Write(TStream* stream, const TKaString& text);
void Read(TStream* stream, TKaString& text);
void ReadOld(TStream* stream, TKaString& text);
// A formula in its own form (not the plain string form of its text).
void Write(TStream* stream, const TKaExpression& expression);
void Read(TStream* stream, TKaExpression& expression);
void Write(TStream* stream, const TKaFile& file);
void Read(TStream* stream, TKaFile& file);
