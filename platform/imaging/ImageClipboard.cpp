#include "platform/imaging/ImageClipboard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include "platform/vcl/QtBridge.h"

namespace imaging {

namespace {
const char* mimeOf(TImageFormat format)
{
    switch (format) {
    case TImageFormat::Bmp: return "image/bmp";
    case TImageFormat::Png: return "image/png";
    case TImageFormat::Tiff: return "image/tiff";
    default: return nullptr;
    }
}
}  // namespace

std::string ClipboardImageBytes()
{
    EnsureQtApplication();
    const QMimeData* d = QApplication::clipboard()->mimeData();
    if (!d) return {};
    for (TImageFormat f : {TImageFormat::Bmp, TImageFormat::Png, TImageFormat::Tiff}) {
        const QString mime = QString::fromLatin1(mimeOf(f));
        if (d->hasFormat(mime)) {
            const QByteArray bytes = d->data(mime);
            if (!bytes.isEmpty()) return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
        }
    }
    if (d->hasImage()) {
        const QImage img = qvariant_cast<QImage>(d->imageData());
        if (img.isNull()) return {};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        return std::string(png.constData(), static_cast<size_t>(png.size()));
    }
    return {};
}

void SetClipboardImageBytes(const std::string& bytes, TImageFormat format)
{
    EnsureQtApplication();
    const char* mime = mimeOf(format);
    if (!mime) return;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(mime), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QApplication::clipboard()->setMimeData(data);
}

}  // namespace imaging
