// BMP, GIF, PNM and ICO through Qt's image readers: the size the header
// announces is checked before anything is decoded.
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include "platform/imaging/Imaging.h"

namespace imaging {

void LoadPlatformImageReaders()
{
    // Asking for the list loads the reader plug-ins (GIF and ICO are ones).
    (void)QImageReader::supportedImageFormats();
}

// The size is checked twice: from the header where the reader can tell it, and again from the
// decoded image. Each failure raises EImageError, and a null or partly read image is not returned.
TRaster ReadOther(std::string_view bytes, TImageFormat format, const TImageLimits& limits)
{
    const char* name = format == TImageFormat::Bmp   ? "bmp"
                       : format == TImageFormat::Gif ? "gif"
                       : format == TImageFormat::Pnm ? "ppm"
                       : format == TImageFormat::Ico ? "ico"
                                                     : nullptr;
    if (!name || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw EImageError(DamagedImageText);
    // fromRawData makes no copy, so the caller's bytes must stay alive and unchanged while the
    // buffer and the reader use them.
    const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, name);
    reader.setDecideFormatFromContent(false);
    // Megabytes the reader may allocate for one picture.
    const std::uint64_t mb = std::max<std::uint64_t>(1, limits.MaxDecoded >> 20);
    // Qt keeps this limit for the whole process. The member reads the old value before the line
    // below replaces it, and the destructor puts it back on each way out, the throws included.
    struct TLimit {
        int previous = QImageReader::allocationLimit();
        ~TLimit() { QImageReader::setAllocationLimit(previous); }
    } restore;
    // Qt takes 0 as no limit at all, hence the lower bound of 1 on mb. The default MaxDecoded of
    // 768 << 20 bytes gives 768.
    QImageReader::setAllocationLimit(static_cast<int>(std::min<std::uint64_t>(mb, 4096)));
    if (!reader.canRead()) throw EImageError(DamagedImageText);
    const QSize size = reader.size();
    // A reader that cannot tell the size beforehand gives an invalid one; the check after decoding
    // then stands alone.
    if (size.isValid()) CheckSize(static_cast<std::uint64_t>(std::max(size.width(), 0)),
                                  static_cast<std::uint64_t>(std::max(size.height(), 0)), limits);
    QImage image;
    if (!reader.read(&image) || image.isNull()) throw EImageError(DamagedImageText);
    CheckSize(static_cast<std::uint64_t>(image.width()), static_cast<std::uint64_t>(image.height()), limits);
    // ARGB32 holds 0xAARRGGBB words with colours not multiplied by alpha, as TRaster does, so rows
    // can be copied word for word.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) throw EImageError(DamagedImageText);
    TRaster out(image.width(), image.height(), 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::copy(row, row + image.width(), out.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width());
    }
    // An inch is 0.0254 m: 3780 dots per metre give 96.012, rounded to 96.
    if (image.dotsPerMeterX() > 0) out.XDpi = static_cast<int>(image.dotsPerMeterX() * 0.0254 + 0.5);
    if (image.dotsPerMeterY() > 0) out.YDpi = static_cast<int>(image.dotsPerMeterY() * 0.0254 + 0.5);
    return out;
}

}  // namespace imaging
