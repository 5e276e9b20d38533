// Zip archives over minizip.
#include "platform/zip/Zip.h"

#include <zip.h>

#include <cstdio>

namespace platform {

bool ZipSingleEntry(const std::string& zipPath, const char* entryName, const std::string& data)
{
    // A zip entry of this kind holds at most 4 GB less one.
    if (data.size() >= 0xFFFFFFFFu)
        return false;
    zipFile zf = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (!zf)
        return false;
    zip_fileinfo info{};
    bool ok = zipOpenNewFileInZip64(zf, entryName, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    ok = zipCloseFileInZip(zf) == ZIP_OK && ok;
    ok = zipClose(zf, nullptr) == ZIP_OK && ok;
    if (!ok)
        std::remove(zipPath.c_str());
    return ok;
}

}  // namespace platform
