#include "platform/vcl/FormIcon.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "platform/vcl/ByteOrder.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/QtBridge.h"
#include "platform/win/Codepage.h"

void SetFormIcon(TCustomForm* form, const TBitmap& picture)
{
    if (!form) return;
    form->HandleNeeded();
    QWidget* w = PeerWidget(form);
    if (!w) return;
    const QImage& image = picture.Image();
    const QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
    w->setWindowIcon(icon);
    // The frame of an MDI child window draws its own title bar.
    if (QWidget* frame = MDIFrameOf(w)) frame->setWindowIcon(icon);
}

bool GetFormIcon(const TCustomForm* form, TBitmap* picture)
{
    QWidget* w = form ? PeerWidget(form) : nullptr;
    if (!w || !picture || !w->testAttribute(Qt::WA_SetWindowIcon)) return false;
    const QIcon icon = w->windowIcon();
    if (icon.isNull()) return false;
    const QList<QSize> sizes = icon.availableSizes();
    const QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
    picture->Image() = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    picture->Transparent = false;
    return !picture->Image().isNull();
}

namespace {

// The largest icon file read, and the most pictures taken from one.
constexpr qint64 kMaxIconFileBytes = 4 << 20;
constexpr int kMaxIconPictures = 64;

// One picture of an icon file: a PNG, or a device-independent bitmap (its
// rows from the bottom, the height doubled for the mask under the colours)
// of 1, 4, 8, 24 or 32 bits a pixel. A null image for anything else or for
// a picture that does not fit its bytes.
QImage IconPicture(const QByteArray& file, qint64 offset, qint64 size)
{
    const QByteArray data = file.mid(offset, size);
    if (data.startsWith("\x89PNG")) {
        // Read as the PNG it is: a picture read by its name alone is offered
        // to every image plug-in first, which loads them all.
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        if (reader.size().width() > 1024 || reader.size().height() > 1024) return QImage();
        return reader.read();
    }
    if (data.size() < 40) return QImage();
    const qint64 header = vcl::LittleEndian32(data, 0);
    const std::int32_t width = static_cast<std::int32_t>(vcl::LittleEndian32(data, 4));
    const std::int32_t doubled = static_cast<std::int32_t>(vcl::LittleEndian32(data, 8));
    const std::uint32_t bits = vcl::LittleEndian16(data, 14);
    const std::uint32_t compression = vcl::LittleEndian32(data, 16);
    std::uint32_t colours = vcl::LittleEndian32(data, 32);
    if (header < 40 || header > data.size() || width <= 0 || width > 1024 || doubled <= 0 || doubled % 2 != 0 ||
        doubled / 2 > 1024 || compression != 0)
        return QImage();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return QImage();
    const int height = doubled / 2;
    if (bits > 8) colours = 0;
    else if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
    const qint64 palette = header;
    const qint64 pixels = palette + 4 * static_cast<qint64>(colours);
    const qint64 stride = (static_cast<qint64>(width) * bits + 31) / 32 * 4;
    const qint64 maskStride = (static_cast<qint64>(width) + 31) / 32 * 4;
    const qint64 mask = pixels + stride * height;
    // The mask may be missing from a picture of 32 bits (its alpha says it).
    const bool hasMask = mask + maskStride * height <= data.size();
    if (mask > data.size() || (!hasMask && bits != 32)) return QImage();
    QImage image(width, height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const qint64 row = pixels + stride * (height - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb rgb = 0;
            if (bits == 32) {
                const qint64 at = row + 4 * x;
                const int alpha = static_cast<std::uint8_t>(data[at + 3]);
                anyAlpha = anyAlpha || alpha != 0;
                rgb = qRgba(static_cast<std::uint8_t>(data[at + 2]), static_cast<std::uint8_t>(data[at + 1]),
                            static_cast<std::uint8_t>(data[at]), alpha);
            } else if (bits == 24) {
                const qint64 at = row + 3 * x;
                rgb = qRgb(static_cast<std::uint8_t>(data[at + 2]), static_cast<std::uint8_t>(data[at + 1]),
                           static_cast<std::uint8_t>(data[at]));
            } else {
                const qint64 bit = static_cast<qint64>(x) * bits;
                const int byte = static_cast<std::uint8_t>(data[row + bit / 8]);
                const std::uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= colours) return QImage();
                const qint64 at = palette + 4 * index;
                rgb = qRgb(static_cast<std::uint8_t>(data[at + 2]), static_cast<std::uint8_t>(data[at + 1]),
                           static_cast<std::uint8_t>(data[at]));
            }
            out[x] = rgb;
        }
    }
    // Without an alpha of its own, the mask's set bits are the see-through
    // ground.
    if (!anyAlpha) {
        for (int y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            const qint64 row = mask + maskStride * (height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const bool clear = hasMask && (static_cast<std::uint8_t>(data[row + x / 8]) >> (7 - x % 8)) & 1;
                out[x] = clear ? qRgba(0, 0, 0, 0) : (out[x] | 0xFF000000u);
            }
        }
    }
    return image;
}

// The pictures of an icon file, each at its own size; an empty icon for a
// damaged one or one that holds none that can be read. False for a file
// that is not an icon file.
bool ReadIconFile(const QString& path, QIcon& icon)
{
    icon = QIcon();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return true;
    if (in.size() > kMaxIconFileBytes) return true;
    const QByteArray file = in.readAll();
    if (file.size() < 6 || vcl::LittleEndian16(file, 0) != 0 || vcl::LittleEndian16(file, 2) != 1) return false;
    const int count = static_cast<int>(vcl::LittleEndian16(file, 4));
    if (count == 0 || count > kMaxIconPictures || 6 + 16 * static_cast<qint64>(count) > file.size()) return true;
    for (int i = 0; i < count; ++i) {
        const qint64 entry = 6 + 16 * static_cast<qint64>(i);
        const qint64 size = vcl::LittleEndian32(file, entry + 8);
        const qint64 offset = vcl::LittleEndian32(file, entry + 12);
        if (offset < 6 + 16 * static_cast<qint64>(count) || size <= 0 || offset + size > file.size()) continue;
        const QImage picture = IconPicture(file, offset, size);
        if (!picture.isNull()) icon.addPixmap(QPixmap::fromImage(picture));
    }
    return true;
}

}  // namespace

bool SetProgramIcon(const AnsiString& fileName)
{
    EnsureQtApplication();
    const QString path = QString::fromStdString(Cp1250ToUtf8(fileName.str()));
    QIcon icon;
    // A file of another kind of picture goes to the toolkit's readers.
    if (!ReadIconFile(path, icon)) icon = QIcon(path);
    if (icon.isNull() || icon.availableSizes().isEmpty()) return false;
    QApplication::setWindowIcon(icon);
    // Frames made before take it too, unless their window has its own.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* frame = qobject_cast<QMdiSubWindow*>(w);
        if (!frame) continue;
        QWidget* inner = frame->widget();
        if (!inner || !inner->testAttribute(Qt::WA_SetWindowIcon)) frame->setWindowIcon(icon);
    }
    return true;
}
