/*
 * Puts the old class library's path, file, folder and stream calls on top of the platform layer.
 * Path functions are pure text work on strings that may mix '\' and '/'; a path is turned into the
 * system's form by ToNative just before a platform call, and results come back through FromNative.
 * File calls report failure either as a plain false or 0, or as an exception carrying the system's
 * text. DirIterator lists one folder at a time and hands the paths to callbacks, which
 * RemoveFullDir uses to delete files. Stream functions rest on WriteLE and ReadLE for numbers and
 * on WriteAll and ReadAll for bytes, so a Read must mirror the Write that made the data, type for
 * type.
 */
#include "Kalix/core/Kastream.h"

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Paths.h"

namespace {

// Shared by the length checks of both Read forms for text and of ReadShort. It goes out through
// KA_THROW where the caller's buffer is too small, and as EReadError where the stream holds too
// few bytes.
const char kBadLength[] = "Špatná délka načítaných dat";

bool IsSep(char c)
{
    return c == '\\' || c == '/';
}

// The test on path[0] keeps path[1] from being read past the end of an empty string. The first
// character is not checked to be a letter, so "1:x" counts as a drive path too.
bool HasDrive(const char* path)
{
    return path && path[0] != '\0' && path[1] == ':';
}

// The separator a function adds to this path: '\' for a path in the Windows
// form, '/' otherwise.
char SeparatorFor(const char* path)
{
    // Examples: "a\b" and "C:" give '\', while "a/b\c", "C:/x", "name" and "" give '/'. A mixed
    // path falls through to '/'.
    if (!path) return '/';
    const bool back = std::strchr(path, '\\') != nullptr;
    const bool fwd = std::strchr(path, '/') != nullptr;
    if (back && !fwd) return '\\';
    if (!back && !fwd && HasDrive(path)) return '\\';
    return '/';
}

// Index of the last separator, or -1.
long LastSep(const char* path)
{
    long last = -1;
    for (long i = 0; path[i]; ++i)
        if (IsSep(path[i])) last = i;
    return last;
}

// Index of the dot that starts the extension of the path's last part, or -1.
long ExtensionDot(const char* name)
{
    // A separator resets the find, so a dot in a folder name does not count: "a.b/c" gives -1. A
    // leading dot does count: ".profile" gives 0, which makes the whole name an extension.
    long dot = -1;
    for (long i = 0; name[i]; ++i) {
        if (name[i] == '.') dot = i;
        else if (IsSep(name[i])) dot = -1;
    }
    return dot;
}

// Library strings hold paths in the ANSI code page, so names from the system are converted here
// before they reach a caller.
TKaString FromNative(const std::string& native)
{
    const std::string ansi = platform::AnsiPath(native);
    return TKaString(ansi.c_str());
}

// Null becomes the empty path, so callers that must refuse null or empty names test for them
// before they convert.
std::string ToNative(const char* path)
{
    return platform::NativePath(path ? path : "");
}

// Being noreturn, it lets callers go on after an error test without a return of their own.
[[noreturn]] void ThrowSystemError(int err)
{
    KA_THROW(TKaString(platform::SystemErrorText(err).c_str()));
}

// TStream counts are int: bigger transfers go in chunks.
void ReadAll(TStream* stream, void* buffer, std::uint64_t count)
{
    char* p = static_cast<char*>(buffer);
    while (count > 0) {
        // The cap of 2^30 keeps n inside int. A count of 3,000,000,000 goes as two chunks of
        // 1,073,741,824 and one of 852,516,352. A count of 0 makes no call at all, so the buffer
        // is not touched then.
        const int n = static_cast<int>(std::min<std::uint64_t>(count, 1u << 30));
        stream->ReadBuffer(p, n);
        p += n;
        count -= static_cast<std::uint64_t>(n);
    }
}

// Same chunking as ReadAll. Chunk borders leave no trace in the stream, so the two need not split
// a transfer alike.
void WriteAll(TStream* stream, const void* data, std::uint64_t count)
{
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const int n = static_cast<int>(std::min<std::uint64_t>(count, 1u << 30));
        stream->WriteBuffer(p, n);
        p += n;
        count -= static_cast<std::uint64_t>(n);
    }
}

// T must be a plain type of at most 8 bytes, because its bits pass through a 64-bit integer. An
// int 0x01020304 is written as 04 03 02 01; a double travels as its bit pattern, without rounding.
template <class T>
void WriteLE(TStream* stream, T value)
{
    unsigned char bytes[sizeof(T)];
    std::uint64_t v = 0;
    std::memcpy(&v, &value, sizeof(T));  // x86 and every target of ours is little-endian
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
    stream->WriteBuffer(bytes, sizeof(T));
}

// Inverse of WriteLE. The value is assigned after the whole read has succeeded, so a stream that
// ends early leaves the caller's variable as it was.
template <class T>
void ReadLE(TStream* stream, T& value)
{
    unsigned char bytes[sizeof(T)];
    stream->ReadBuffer(bytes, sizeof(T));
    std::uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    std::memcpy(&value, &v, sizeof(T));
}

std::uint32_t ReadLength(TStream* stream)
{
    std::uint32_t length;
    ReadLE(stream, length);
    return length;
}

// The bytes the stream still holds after its position.
std::uint64_t Remaining(TStream* stream)
{
    // The subtraction is signed on purpose: a position beyond the end gives a negative number,
    // which would turn into a huge count if it were cast straight to unsigned.
    const Int64 left = stream->Size() - stream->Position();
    return left > 0 ? static_cast<std::uint64_t>(left) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// System folders

TKaString GetDataApplicationDir(bool)
{
    return FromNative(platform::XdgDataHome());
}

TKaString GetDocumentsDir(bool)
{
    return FromNative(platform::XdgDocumentsDir());
}

TKaString GetCommonApplicationDir()
{
    return TKaString();
}

TKaString GetExeName()
{
    return FromNative(platform::ExecutablePath());
}

void GetExeName(TKaString& name)
{
    name = GetExeName();
}

TKaString GetExeDir()
{
    // GetDir keeps the trailing separator, so a file name can be appended to the result directly.
    return GetDir(GetExeName());
}

void GetExeDir(TKaString& dir)
{
    dir = GetExeDir();
}

TKaString GetTmpDir()
{
    return FromNative(platform::TempDir());
}

void GetTmpDir(TKaString& dir)
{
    dir = GetTmpDir();
}

// ---------------------------------------------------------------------------
// Path texts

void GetDir(const char* path, TKaString& dir)
{
    if (!path) return;
    const long last = LastSep(path);
    if (last >= 0) {
        // dir is cleared before path is copied, so path must not point into dir's own text. For
        // "C:\a\b.txt" the last separator is at 4 and the first 5 characters, "C:\a\", are taken.
        dir.Clear();
        dir.Insert(0, path, static_cast<std::uint32_t>(last + 1));
        return;
    }
    if (HasDrive(path)) {
        // "X:name" is relative to the drive's current folder, hence "X:.\" and not the drive's
        // root.
        dir = path[0];
        dir += ":.\\";
        return;
    }
    dir = "./";
}

TKaString GetDir(const char* path)
{
    TKaString dir;
    GetDir(path, dir);
    return dir;
}

TKaString GetDir(const TKaString& path)
{
    return GetDir(path.c_str());
}

// Complements GetDir: "C:\a\b.txt" gives "b.txt", "C:b.txt" also gives "b.txt", and a path ending
// in a separator gives the empty string.
TKaString GetName(const char* path)
{
    if (!path) return TKaString();
    const long last = LastSep(path);
    if (last >= 0) return TKaString(path + last + 1);
    if (HasDrive(path)) return TKaString(path + 2);
    return TKaString(path);
}

TKaString GetName(const TKaString& path)
{
    return GetName(path.c_str());
}

TKaString& AddBackslash(TKaString& path)
{
    // The length test comes first because Length() - 1 would wrap around on an empty string. "C:"
    // becomes "C:\" and "a/b" becomes "a/b/".
    if (path.Length() == 0 || !IsSep(path[path.Length() - 1])) path += SeparatorFor(path.c_str());
    return path;
}

// Just one separator goes, so "a//" becomes "a/". The root "/" becomes the empty string, which no
// longer names the root.
TKaString& RemoveBackslash(TKaString& path)
{
    if (path.Length() > 0 && IsSep(path[path.Length() - 1])) path.Cut(path.Length() - 1);
    return path;
}

// Both texts are compared character by character (the two separators count as
// equal), at most up to the shorter length, while they agree.  The result
// starts after the last separator of path that stands inside the agreeing part
// or right after it, so a base without its trailing separator works too; with
// no such separator it is the whole path, less a leading separator.
TKaString TrimDir(const char* path, const char* base)
{
    if (!path) return TKaString();
    if (!base) base = "";
    const size_t pathLen = std::strlen(path);
    const size_t n = std::min(pathLen, std::strlen(base));
    size_t agree = 0;
    while (agree < n && (path[agree] == base[agree] || (IsSep(path[agree]) && IsSep(base[agree]))))
        ++agree;
    long sep = -1;
    // The loop looks one character past the agreeing part: with base "/a" and path "/a/x", agree
    // is 2 and path[2] is the separator that ends the shared folder, giving "x". With base "/a/b"
    // and path "/a/bc/d", agree is 4 but the last separator is at 2, giving "bc/d", so a folder
    // name is not cut in half. The pathLen test matters when the whole path agrees.
    for (size_t i = 0; i <= agree && i < pathLen; ++i)
        if (IsSep(path[i])) sep = static_cast<long>(i);
    if (sep >= 0) return TKaString(path + sep + 1);
    return TKaString(path);
}

TKaString TrimDir(const TKaString& path, const TKaString& base)
{
    return TrimDir(path.c_str(), base.c_str());
}

// Only the last dot counts: "a.tar.gz" gives "gz". A name ending in a dot and a name without one
// both give the empty string.
TKaString GetExtension(const char* name)
{
    if (!name) return TKaString();
    const long dot = ExtensionDot(name);
    return dot >= 0 ? TKaString(name + dot + 1) : TKaString();
}

TKaString GetExtension(const TKaString& name)
{
    return GetExtension(name.c_str());
}

TKaString TrimExtension(const char* name)
{
    if (!name) return TKaString();
    const long dot = ExtensionDot(name);
    TKaString result(name);
    // Cutting at the dot's index drops the dot as well, and folders before it stay: "/d.1/a.txt"
    // becomes "/d.1/a".
    if (dot >= 0) result.Cut(static_cast<std::uint32_t>(dot));
    return result;
}

TKaString TrimExtension(const TKaString& name)
{
    return TrimExtension(name.c_str());
}

TKaString ReplaceExtension(const char* name, const char* extension)
{
    TKaString result = TrimExtension(name);
    result += extension;
    return result;
}

TKaString ReplaceExtension(const TKaString& name, const TKaString& extension)
{
    return ReplaceExtension(name.c_str(), extension.c_str());
}

// Meant for a bare name: separators are replaced too, so a full path would be flattened into a
// single name, "a/b:c" becoming "a-b-c".
TKaString CorrectFileName(const char* name)
{
    TKaString result(name);
    for (std::uint32_t i = 0; i < result.Length(); ++i)
        if (std::strchr("\\/|*?:<>\"", result[i]) && result[i] != '\0') result[i] = '-';
    return result;
}

TKaString CorrectFileName(const TKaString& name)
{
    return CorrectFileName(name.c_str());
}

// ---------------------------------------------------------------------------
// Existence and disks

bool FileExist(const char* path)
{
    if (!path || !*path) return false;
    const std::string native = ToNative(path);
    // The literal name is tried first, so a file whose name really contains '*' or '?' is found
    // without a pattern search.
    if (platform::Examine(native, true).exists) return true;
    const size_t slash = native.rfind('/');
    const std::string last = slash == std::string::npos ? native : native.substr(slash + 1);
    if (!platform::HasWildcards(last)) return false;
    // The root needs its own case: for "/x*" the slash is at 0 and cutting there would leave an
    // empty folder name. A pattern without a slash is looked up in the current folder.
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0                ? std::string("/")
                                                           : native.substr(0, slash);
    std::vector<platform::FolderEntry> entries;
    // ListFolder takes its mask in the code page form, as DirIterator also passes it, while the
    // folder stays in the system's form.
    const std::string mask = platform::AnsiPath(last);
    if (platform::ListFolder(folder, mask, entries) != 0) return false;
    // "." and ".." match some patterns but are no match of a search for files.
    return !entries.empty();
}

bool FileExist(const TKaString& path)
{
    return FileExist(path.c_str());
}

bool DirExist(const char* path)
{
    if (!path || !*path) return false;
    return platform::IsFolder(ToNative(path));
}

bool DirExist(const TKaString& path)
{
    return DirExist(path.c_str());
}

bool DiskExist(char letter)
{
    std::uint64_t total, free;
    // A letter without a folder behind it gives an empty root and counts as missing. The two sizes
    // are just by-products of the query here.
    const std::string root = platform::DriveRoot(letter);
    return !root.empty() && platform::DiskSpace(root, total, free) == 0;
}

// 0 stands for an unknown drive or a failed query as well as for a size, so DiskExist is the call
// that tells them apart.
std::uint64_t GetDiskSize(char letter)
{
    std::uint64_t total = 0, free = 0;
    const std::string root = platform::DriveRoot(letter);
    if (root.empty() || platform::DiskSpace(root, total, free) != 0) return 0;
    return total;
}

std::uint64_t GetDiskFree(char letter)
{
    std::uint64_t total = 0, free = 0;
    const std::string root = platform::DriveRoot(letter);
    if (root.empty() || platform::DiskSpace(root, total, free) != 0) return 0;
    return free;
}

// ---------------------------------------------------------------------------
// Files

bool KaCopyFile(const char* source, const char* target, bool overwrite)
{
    // Empty names are refused before conversion. The system's error code is reduced to false, so
    // the caller learns that the copy failed but not why.
    if (!source || !target || !*source || !*target) return false;
    return platform::CopyFileTo(ToNative(source), ToNative(target), overwrite) == 0;
}

bool KaCopyFile(const TKaString& source, const TKaString& target, bool overwrite)
{
    return KaCopyFile(source.c_str(), target.c_str(), overwrite);
}

void WriteOutputFile(const TKaString& path, const void* data, std::size_t size)
{
    const int err = platform::WriteFileAtomic(ToNative(path.c_str()), data, size);
    // The message names the path as the caller gave it, not the converted one.
    if (err != 0)
        throw EFCreateError(AnsiString("Nelze vytvořit soubor ") + AnsiString(path.c_str()) + ". " +
                            AnsiString(platform::SystemErrorText(err)));
}

// Writes from the start of the stream's memory through its full Size(), wherever its position
// stands, so the caller need not rewind it.
void WriteOutputFile(const TKaString& path, TMemoryStream& contents)
{
    WriteOutputFile(path, contents.Memory(), static_cast<std::size_t>(contents.Size()));
}

TKaString WriteOutputFileAside(const TKaString& path, const void* data, std::size_t size)
{
    std::string written;
    const int err = platform::WriteFileBeside(ToNative(path.c_str()), data, size, written);
    if (err != 0)
        throw EFCreateError(AnsiString("Nelze vytvořit soubor ") + AnsiString(path.c_str()) + ". " +
                            AnsiString(platform::SystemErrorText(err)));
    // The name is converted back to the library's form because PlaceOutputFile and RemoveFile will
    // run it through ToNative again.
    return FromNative(written);
}

void PlaceOutputFile(const TKaString& written, const TKaString& path)
{
    const int err = platform::PlaceFileWrittenBeside(ToNative(written.c_str()), ToNative(path.c_str()));
    if (err != 0)
        throw EFCreateError(AnsiString("Nelze vytvořit soubor ") + AnsiString(path.c_str()) + ". " +
                            AnsiString(platform::SystemErrorText(err)));
}

bool RenameFile(const char* source, const char* target)
{
    if (!source || !target || !*source || !*target) return false;
    return platform::MovePath(ToNative(source), ToNative(target)) == 0;
}

bool RenameFile(const TKaString& source, const TKaString& target)
{
    return RenameFile(source.c_str(), target.c_str());
}

bool RemoveFile(const char* path)
{
    // FileExist also turns away null and empty paths. A missing file is a normal false, whereas a
    // file that is there but cannot be deleted throws.
    if (!FileExist(path)) return false;
    const int err = platform::DeleteFileAt(ToNative(path));
    if (err != 0) ThrowSystemError(err);
    return true;
}

bool RemoveFile(const TKaString& path)
{
    return RemoveFile(path.c_str());
}

namespace {

// Gives the walk a single, unambiguous function to point to, since RemoveFile is overloaded. The
// false result is dropped, so a file that vanished meanwhile is no error, but a failed delete
// throws and ends the walk.
void RemoveOneFile(const TKaString& path)
{
    RemoveFile(path);
}

void CollectFolder(std::vector<TKaString>* folders, const TKaString& path)
{
    folders->push_back(path);
}

}  // namespace

void RemoveFullDir(const char* path)
{
    // The folder is checked first because the walk throws when it cannot list its starting folder;
    // a missing folder is thus silently accepted.
    if (!path || !*path || !DirExist(path)) return;
    // Every file of the tree, deepest folders first (the walk reports a
    // subfolder after its own contents).
    std::vector<TKaString> folders;
    DirIterator walk(TKaString(path), TKaString("*.*"), true, TKaPathMethod(&RemoveOneFile),
                     TKaPathMethod([&folders](const TKaString& p) { CollectFolder(&folders, p); }), 0x3F);
    walk.Run();
    for (const TKaString& folder : folders) RemoveFullDir(folder);
}

void RemoveFullDir(const TKaString& path)
{
    RemoveFullDir(path.c_str());
}

// The result of MakeFolder is dropped, so a caller that depends on the folder has to ask DirExist
// afterwards.
void MakeDir(const char* path)
{
    if (!path) return;
    platform::MakeFolder(ToNative(path), 0700);
}

void MakeDir(const TKaString& path)
{
    MakeDir(path.c_str());
}

// ---------------------------------------------------------------------------
// Directory walker

DirIterator::DirIterator(const TKaString& folder, const TKaString& mask, bool recursive,
                         TKaPathFunction fileFunction, TKaPathFunction folderFunction,
                         std::uint32_t attributes)
    : m_folder(folder),
      m_mask(mask),
      m_attributes(attributes),
      m_recursive(recursive),
      m_fileFunction(fileFunction),
      m_folderFunction(folderFunction)
{
}

// The callables are moved into the members. The plain function pointers keep their null defaults,
// and Find tests each callback before it calls it, so empty ones are simply skipped.
DirIterator::DirIterator(const TKaString& folder, const TKaString& mask, bool recursive,
                         TKaPathMethod fileMethod, TKaPathMethod folderMethod, std::uint32_t attributes)
    : m_folder(folder),
      m_mask(mask),
      m_attributes(attributes),
      m_recursive(recursive),
      m_fileMethod(std::move(fileMethod)),
      m_folderMethod(std::move(folderMethod))
{
}

DirIterator::~DirIterator() = default;

// Keeps no state between calls, so running it again lists the folder afresh.
void DirIterator::Run()
{
    Find(m_folder);
}

void DirIterator::Find(const TKaString& folder)
{
    std::vector<platform::FolderEntry> entries;
    // The listing is complete before the first callback runs, so callbacks may delete the files
    // they are given. The mask filters subfolders too, and recursion enters only those that are
    // listed.
    const int err = platform::ListFolder(ToNative(folder.c_str()), m_mask.c_str(), entries);
    // An error in a subfolder comes out through all the levels of recursion and ends the whole
    // walk.
    if (err != 0) ThrowSystemError(err);

    TKaString prefix(folder);
    // The separator follows the style of the folder given: "C:\a" yields "C:\a\name" and "/a"
    // yields "/a/name". An empty folder gets no separator, as one would turn its entries into
    // paths from the root.
    if (prefix.Length() > 0 && !IsSep(prefix[prefix.Length() - 1])) prefix += SeparatorFor(folder.c_str());

    for (const platform::FolderEntry& entry : entries) {
        const TKaString path = prefix + entry.name.c_str();
        if (entry.isFolder) {
            // The recursive walk comes before the callbacks, so a folder is reported after its
            // contents. Folders skip the attribute test below altogether.
            if (m_recursive) Find(path);
            if (m_folderFunction) m_folderFunction(path);
            if (m_folderMethod) m_folderMethod(path);
            continue;
        }
        // Read-only, hidden, system (never set here) and archive (every file).
        std::uint32_t attributes = 0x20;
        if (entry.readOnly) attributes |= 0x01;
        if (entry.hidden) attributes |= 0x02;
        // 0x27 is the sum of the four file attributes 0x01, 0x02, 0x04 and 0x20. An ordinary file
        // has 0x20 and passes the default 0x3F; with 0x02 alone it gives 0 and is skipped, while a
        // hidden file passes. 0x10 alone selects no file.
        if ((attributes & m_attributes & 0x27) == 0) continue;
        if (m_fileFunction) m_fileFunction(path);
        if (m_fileMethod) m_fileMethod(path);
    }
}

// ---------------------------------------------------------------------------
// Stream primitives

void Write(TStream* stream, bool value) { WriteLE<unsigned char>(stream, value ? 1 : 0); }
// The argument's type picks the overload and so the width in the stream. Changing a stored
// variable from int to long changes 4 bytes into 8 and shifts whatever follows, so Write and Read
// have to change together.
void Write(TStream* stream, char value) { WriteLE(stream, value); }
void Write(TStream* stream, signed char value) { WriteLE(stream, value); }
void Write(TStream* stream, unsigned char value) { WriteLE(stream, value); }
void Write(TStream* stream, short value) { WriteLE(stream, value); }
void Write(TStream* stream, unsigned short value) { WriteLE(stream, value); }
void Write(TStream* stream, int value) { WriteLE(stream, value); }
void Write(TStream* stream, unsigned int value) { WriteLE(stream, value); }
void Write(TStream* stream, long value) { WriteLE(stream, value); }
void Write(TStream* stream, unsigned long value) { WriteLE(stream, value); }
void Write(TStream* stream, long long value) { WriteLE(stream, value); }
void Write(TStream* stream, unsigned long long value) { WriteLE(stream, value); }
void Write(TStream* stream, double value) { WriteLE(stream, value); }

void Read(TStream* stream, bool& value)
{
    unsigned char b;
    ReadLE(stream, b);
    // The byte is read as a number and then compared, because copying a value such as 2 straight
    // into a bool would be undefined.
    value = b != 0;
}
void Read(TStream* stream, char& value) { ReadLE(stream, value); }
void Read(TStream* stream, signed char& value) { ReadLE(stream, value); }
void Read(TStream* stream, unsigned char& value) { ReadLE(stream, value); }
void Read(TStream* stream, short& value) { ReadLE(stream, value); }
void Read(TStream* stream, unsigned short& value) { ReadLE(stream, value); }
void Read(TStream* stream, int& value) { ReadLE(stream, value); }
void Read(TStream* stream, unsigned int& value) { ReadLE(stream, value); }
void Read(TStream* stream, long& value) { ReadLE(stream, value); }
void Read(TStream* stream, unsigned long& value) { ReadLE(stream, value); }
void Read(TStream* stream, long long& value) { ReadLE(stream, value); }
void Read(TStream* stream, unsigned long long& value) { ReadLE(stream, value); }
void Read(TStream* stream, double& value) { ReadLE(stream, value); }

// No count is stored, so the reader has to know it from elsewhere.
void WriteBuffer(TStream* stream, const void* data, std::uint32_t count)
{
    WriteAll(stream, data, count);
}

void ReadBuffer(TStream* stream, void* buffer, std::uint32_t count)
{
    if (buffer) {
        ReadAll(stream, buffer, count);
        return;
    }
    // Dropped bytes are really read, not skipped by a seek, so a stream that ends early still
    // raises its read error. A count of 10,000 goes as 4096, 4096 and 1808.
    char scratch[4096];
    while (count > 0) {
        const std::uint32_t n = std::min<std::uint32_t>(count, sizeof scratch);
        stream->ReadBuffer(scratch, static_cast<int>(n));
        count -= n;
    }
}

void Write(TStream* stream, const char* text, std::uint32_t count)
{
    if (!text) {
        WriteLE<std::uint32_t>(stream, 0);
        return;
    }
    // An explicit count is taken as it is: the text may then hold NULs, but it must have at least
    // that many bytes.
    if (count == 0xFFFFFFFFu) count = static_cast<std::uint32_t>(std::strlen(text));
    WriteLE<std::uint32_t>(stream, count);
    WriteAll(stream, text, count);
}

void Write(TStream* stream, const unsigned char* data, std::uint32_t count)
{
    WriteLE<std::uint32_t>(stream, count);
    // With a count of 0 the data pointer is not used and may be null.
    if (count) WriteAll(stream, data, count);
}

void Read(TStream* stream, char* buffer, std::uint32_t size)
{
    // The longest text accepted is size - 1, leaving room for the NUL: a buffer of 10 takes a
    // length of 9 but not 10. On refusal the length has already been consumed and the buffer is
    // unchanged.
    const std::uint32_t length = ReadLength(stream);
    // Computed in 64 bits: a length of 0xFFFFFFFF must not wrap to 0.
    if (static_cast<std::uint64_t>(length) + 1 > size) KA_THROW(TKaString(kBadLength));
    ReadAll(stream, buffer, length);
    buffer[length] = '\0';
}

void Read(TStream* stream, char*& text)
{
    const std::uint32_t length = ReadLength(stream);
    // Write stores a null text and an empty one alike as length 0, so both come back as null and
    // callers must be ready for that.
    if (length == 0) {
        text = nullptr;
        return;
    }
    // A damaged length, say 4,000,000,000 in a stream of 100 bytes, is caught here instead of
    // causing a huge allocation.
    if (length > Remaining(stream)) throw EReadError(kBadLength);
    char* result = new char[static_cast<size_t>(length) + 1];
    try {
        ReadAll(stream, result, length);
    } catch (...) {
        // The caller has not been given the array yet, so nobody else could free it.
        delete[] result;
        throw;
    }
    result[length] = '\0';
    // Assigned last, so a failure leaves text untouched. Its former value is overwritten without
    // being freed; that array stays the caller's concern.
    text = result;
}

void WriteShort(TStream* stream, const char* text, std::uint32_t count)
{
    if (!text) {
        WriteLE<unsigned char>(stream, 0);
        return;
    }
    // 255 is both the mark for "measure the text" and the largest length that fits: a text of 3
    // characters gives 3 and one of 300 gives 255.
    if (count == 255) count = static_cast<std::uint32_t>(std::min<size_t>(std::strlen(text), 255));
    if (count > 255) count = 255;  // the length is one byte
    WriteLE<unsigned char>(stream, static_cast<unsigned char>(count));
    WriteAll(stream, text, count);
}

void ReadShort(TStream* stream, char* buffer, std::uint32_t size)
{
    // The try also covers the reading of the length byte and the refusal below, so those failures
    // blank the buffer as well.
    try {
        unsigned char length;
        ReadLE(stream, length);
        if (length >= size) KA_THROW(TKaString(kBadLength));
        ReadAll(stream, buffer, length);
        buffer[length] = '\0';
    } catch (...) {
        // With size 0 there is no room even for the NUL.
        if (buffer && size > 0) buffer[0] = '\0';
        throw;
    }
}

void ReadAtom(TStream* stream, char*& text, std::uint16_t& id)
{
    unsigned char n;
    ReadLE(stream, n);
    if (n != 0) {
        // n is the array's size including the NUL, not the text's length, which ReadShort reads
        // from a byte of its own: "abc" can be stored as 4, 3, 'a', 'b', 'c'. The array belongs to
        // the caller from here on, even if ReadShort throws, and then holds the empty string.
        text = new char[n];
        text[0] = '\0';
        id = 0xFFFF;
        ReadShort(stream, text, n);
        return;
    }
    // text is not set on this path, so a caller that tells the two forms apart by the pointer must
    // set it to null beforehand.
    ReadLE(stream, id);
}

void Write(TStream* stream, const TKaString& text)
{
    text.Write(stream);
}

void Read(TStream* stream, TKaString& text)
{
    text.Read(stream);
}

// The caller chooses between Read and ReadOld; nothing at this level looks at the stream to tell
// the two forms apart.
void ReadOld(TStream* stream, TKaString& text)
{
    text.ReadOld(stream);
}

// The header merely forward-declares TKaExpression and TKaFile, so these forwarding bodies have to
// stay here, where the full classes are included.
void Write(TStream* stream, const TKaExpression& expression)
{
    expression.Write(stream);
}

void Read(TStream* stream, TKaExpression& expression)
{
    expression.Read(stream);
}

void Write(TStream* stream, const TKaFile& file)
{
    file.Write(stream);
}

void Read(TStream* stream, TKaFile& file)
{
    file.Read(stream);
}
