/*
 * Keeps one process-wide table of pictures and hands out pointers into it as icon and cursor
 * handles. New icons enter through AddLocked, which gives the table ownership and assigns a 32-bit
 * value; named resources are decoded from XPM on their first load and then shared. A handle passed
 * in is looked up in the table before it is dereferenced, so one that is not there is treated as
 * no icon. Functions that touch the table take its mutex, while the Locked helpers expect it to be
 * held already.
 */
#include "platform/vcl/Icons.h"

#include <QImage>
#include <QImageReader>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/vcl/QtBridge.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"

struct HICON__ {
    QImage Image;  // ARGB32
    int HotX = 0;
    int HotY = 0;
    // Set for resource icons. DestroyIcon leaves these alone, since TResource::Icon may still
    // point at them.
    bool Shared = false;
    std::uint32_t Value = 0;
};

namespace {

struct TResource {
    // The caller's pointer, not a copy: the picture is decoded from it again when the icon is
    // first loaded.
    const char* const* Xpm = nullptr;
    int HotX = 0, HotY = 0;
    HICON Icon = nullptr;  // made on first use
};

struct TIconTable {
    // Not recursive, so a function holding it must not call another one here that takes it.
    // GetIconBitmap, for instance, calls IconToQImage without the lock.
    std::mutex Lock;
    // Owns the icons: erasing an entry destroys the picture.
    std::map<std::uint32_t, std::unique_ptr<HICON__>> ByValue;
    // Searched by address alone, so a stale pointer can be tested without reading through it. Must
    // list the same icons as ByValue.
    std::unordered_map<const HICON__*, std::uint32_t> Live;
    std::map<std::string, TResource> Resources;
    // Handle values are never 0 and are not reused soon after a free.
    std::uint32_t Next = 0x100;
};

TIconTable& Table()
{
    // Built on the first call, so units that register pictures during static initialisation find
    // the table ready in whatever order they run.
    static TIconTable table;
    return table;
}

// Caller holds the lock.
HICON AddLocked(TIconTable& t, QImage image, int hotX, int hotY, bool shared)
{
    auto icon = std::make_unique<HICON__>();
    icon->Image = image.convertToFormat(QImage::Format_ARGB32);
    icon->HotX = hotX;
    icon->HotY = hotY;
    icon->Shared = shared;
    // The first icon gets 0x101. When the counter wraps to 0 it restarts at 0x100, and values
    // still held by live icons are skipped.
    do {
        if (++t.Next == 0) t.Next = 0x100;
    } while (t.ByValue.count(t.Next));
    icon->Value = t.Next;
    // Taken before the move below, which leaves the unique_ptr null; the icon itself stays at the
    // same address.
    HICON h = icon.get();
    t.Live[h] = icon->Value;
    t.ByValue[icon->Value] = std::move(icon);
    return h;
}

// Caller holds the lock.
const HICON__* FindLocked(TIconTable& t, HICON icon)
{
    return icon && t.Live.count(icon) ? icon : nullptr;
}

QImage DecodeXpm(const char* const* xpm)
{
    if (!xpm || !xpm[0]) return QImage();
    return QImage(xpm);
}

}  // namespace

bool RegisterPictureResource(const char* name, const char* const* xpm, int hotX, int hotY)
{
    // This decoding only tests the data, before the lock is taken; its result is thrown away.
    if (!name || !*name || DecodeXpm(xpm).isNull()) return false;
    TIconTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    TResource& r = t.Resources[name];
    r.Xpm = xpm;
    r.HotX = hotX;
    r.HotY = hotY;
    // A handle already given out stays valid; later loads get the new picture.
    r.Icon = nullptr;
    return true;
}

bool HasPictureResource(const char* name)
{
    if (!name) return false;
    TIconTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    return t.Resources.count(name) != 0;
}

HICON LoadIconResource(const char* name)
{
    if (!name) return nullptr;
    TIconTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    auto it = t.Resources.find(name);
    if (it == t.Resources.end()) return nullptr;
    TResource& r = it->second;
    if (!r.Icon) r.Icon = AddLocked(t, DecodeXpm(r.Xpm), r.HotX, r.HotY, true);
    return r.Icon;
}

HICON LoadIconResource(unsigned int id)
{
    return LoadIconResource(("#" + std::to_string(id)).c_str());
}

HCURSOR LoadCursorResource(const char* name)
{
    return LoadIconResource(name);
}

HICON LoadIconFromFile(const AnsiString& fileName, int width, int height)
{
    if (fileName.IsEmpty() || width <= 0 || height <= 0 || width > 1024 || height > 1024) return nullptr;
    QImageReader reader(QString::fromStdString(platform::NativePath(fileName.str())));
    // Pictures beyond 64 megabytes of pixels are refused before decoding;
    // the limit is Qt's one for all readers, so it is put back afterwards.
    struct TLimit {
        int previous = QImageReader::allocationLimit();
        ~TLimit() { QImageReader::setAllocationLimit(previous); }
    } restore;
    QImageReader::setAllocationLimit(64);
    QImage chosen;
    int count = std::max(1, reader.imageCount());
    // The first readable picture is the fallback; an exact match replaces it and ends the search.
    // With square pictures of 16, 32 and 48 pixels, asking for 32 stops at the second, while
    // asking for 24 reads all three and scales the 16 pixel one. A picture that fails to decode
    // ends the search with what was found so far.
    for (int i = 0; i < count && i < 64; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        QImage img = reader.read();
        if (img.isNull()) break;
        if (chosen.isNull() || (img.width() == width && img.height() == height)) chosen = img;
        if (img.width() == width && img.height() == height) break;
    }
    if (chosen.isNull()) return nullptr;
    if (chosen.width() != width || chosen.height() != height)
        chosen = chosen.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    TIconTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    return AddLocked(t, chosen, 0, 0, false);
}

HICON CreateIconFromBitmap(const TBitmap* image, int hotX, int hotY)
{
    if (!image || image->Empty()) return nullptr;
    QImage img = image->Image().convertToFormat(QImage::Format_ARGB32);
    if (image->Transparent) {
        TColor key = image->TransparentColor;
        // With no colour set, the bottom left pixel supplies the key.
        if (key == clNone) key = TColorFromQColor(img.pixelColor(0, img.height() - 1));
        // Alpha is masked off on both sides, so only RGB decides the match. Matching pixels become
        // 0, which also makes their alpha 0.
        QRgb k = QColorFromTColor(key).rgb() & 0xFFFFFF;
        for (int y = 0; y < img.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0xFFFFFF) == k) line[x] = 0;
        }
    }
    TIconTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    return AddLocked(t, img, hotX, hotY, false);
}

void DestroyIcon(HICON icon)
{
    TIconTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    const HICON__* live = FindLocked(t, icon);
    if (!live || live->Shared) return;
    // Read before erasing, because removing the ByValue entry destroys the icon that live points
    // to.
    std::uint32_t value = live->Value;
    t.Live.erase(live);
    t.ByValue.erase(value);
}

std::uint32_t IconHandleValue(HICON icon)
{
    TIconTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    const HICON__* live = FindLocked(t, icon);
    return live ? live->Value : 0;
}

HICON IconFromHandleValue(std::uint32_t value)
{
    TIconTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    auto it = t.ByValue.find(value);
    return it == t.ByValue.end() ? nullptr : it->second.get();
}

bool GetIconSize(HICON icon, int& width, int& height)
{
    width = height = 0;
    TIconTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    const HICON__* live = FindLocked(t, icon);
    if (!live) return false;
    width = live->Image.width();
    height = live->Image.height();
    return true;
}

bool GetIconHotSpot(HICON icon, int& x, int& y)
{
    x = y = 0;
    TIconTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    const HICON__* live = FindLocked(t, icon);
    if (!live) return false;
    x = live->HotX;
    y = live->HotY;
    return true;
}

bool IconToQImage(HICON icon, QImage& image, int& hotX, int& hotY)
{
    TIconTable& t = Table();
    std::lock_guard<std::mutex> guard(t.Lock);
    const HICON__* live = FindLocked(t, icon);
    if (!live) return false;
    // QImage copies on write, so the caller's picture outlives the icon and can be changed without
    // touching the table. For a dead handle the outputs stay as they were, unlike in GetIconSize.
    image = live->Image;
    hotX = live->HotX;
    hotY = live->HotY;
    return true;
}

bool GetIconBitmap(HICON icon, TBitmap* image)
{
    QImage img;
    int hx = 0, hy = 0;
    if (!image || !IconToQImage(icon, img, hx, hy)) return false;
    image->Image() = img;
    // See-through pixels are already in the alpha channel, so the colour key is switched off.
    image->Transparent = false;
    return true;
}

void DrawIcon(TCanvas* canvas, int x, int y, HICON icon)
{
    if (!canvas) return;
    TBitmap picture;
    if (!GetIconBitmap(icon, &picture)) return;
    // The alpha channel makes the icon's background see-through.
    canvas->Draw(x, y, &picture);
}
