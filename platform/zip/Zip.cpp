// Zip archives over minizip.
#include "platform/zip/Zip.h"

#include <zip.h>

#include <cstdio>

#include "platform/win/LateLibrary.h"

namespace platform {

namespace {

// The zip library, loaded when the first archive is written rather than by
// every start. When it cannot be loaded, no archive is written: the writing
// fails as one the library could not create.
struct TZipLibrary {
// Each function the writing calls.
#define VESTORA_ZIP_FUNCTIONS(F) \
    F(zipClose) F(zipCloseFileInZip) F(zipOpen64) F(zipOpenNewFileInZip64) F(zipWriteInFileInZip)
    VESTORA_LATE_TABLE(VESTORA_ZIP_FUNCTIONS)
};

const TZipLibrary& ZipLibrary()
{
    static const TZipLibrary library = VESTORA_LATE_LOAD(TZipLibrary, VESTORA_ZIP_FUNCTIONS, "libminizip.so.1");
    return library;
}
#undef VESTORA_ZIP_FUNCTIONS

}  // namespace

bool ZipSingleEntry(const std::string& zipPath, const char* entryName, const std::string& data)
{
    // A zip entry of this kind holds at most 4 GB less one.
    if (data.size() >= 0xFFFFFFFFu)
        return false;
    const TZipLibrary& zip = ZipLibrary();
    if (!zip.loaded)
        return false;
    zipFile zf = zip.zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (!zf)
        return false;
    zip_fileinfo info{};
    bool ok = zip.zipOpenNewFileInZip64(zf, entryName, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    ok = ok && zip.zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    ok = zip.zipCloseFileInZip(zf) == ZIP_OK && ok;
    ok = zip.zipClose(zf, nullptr) == ZIP_OK && ok;
    if (!ok)
        std::remove(zipPath.c_str());
    return ok;
}

}  // namespace platform
