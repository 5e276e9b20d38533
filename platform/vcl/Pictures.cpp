/*
 * Reads, scales, converts, writes and shows pictures, and holds the application-wide hooks for the
 * picture dialogs and scanners. Loading runs from a file or bytes through Decode to DecodeFitted,
 * which checks the announced size, decodes, and reduces the picture when a bound is given; the
 * result lands in a graphic that TPicture owns and TImage paints. Code that replaces a graphic's
 * image frees its canvas first and calls OnChange last. The dialog and scanner functions consult a
 * replaceable handler before falling back to their own behaviour.
 */
#include "platform/vcl/Pictures.h"
#include "platform/vcl/PictureFit.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QInputDialog>
#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include <stdlib.h>
#include <unistd.h>

#include "platform/vcl/ByteOrder.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Resample.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"

namespace {

QString NativeName(const AnsiString& fileName) { return QString::fromStdString(Cp1250ToUtf8(fileName.str())); }

// Files larger than this are not read as pictures.
constexpr qint64 kMaxPictureFile = qint64(1) << 30;
// The largest picture decoded: points a side and in all.
constexpr std::uint64_t kMaxPictureSide = 32768;
constexpr std::uint64_t kMaxPicturePixels = std::uint64_t(120) << 20;

std::string ReadFileBytes(const AnsiString& fileName)
{
    QFile f(NativeName(fileName));
    if (!f.open(QIODevice::ReadOnly)) throw EFOpenError("Nelze otevřít soubor " + fileName);
    if (f.size() > kMaxPictureFile) throw EInvalidGraphic("Neznámý formát obrázku: " + fileName);
    QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

// The picture's file replaced whole or not at all.
void WriteFileBytes(const AnsiString& fileName, const std::string& bytes)
{
    if (platform::WriteFileAtomic(Cp1250ToUtf8(fileName.str()), bytes.data(), bytes.size()) != 0)
        throw EFCreateError("Nelze uložit obrázek: " + fileName);
}

std::string Encode(const QImage& source, const char* format, int quality = -1, int xdpi = 0, int ydpi = 0)
{
    QImage image = source;
    // Dots per inch become dots per metre: 300 / 0.0254 rounds to 11811. A zero keeps the
    // resolution the image already has.
    if (xdpi > 0) image.setDotsPerMeterX(static_cast<int>(std::lround(xdpi / 0.0254)));
    if (ydpi > 0) image.setDotsPerMeterY(static_cast<int>(std::lround(ydpi / 0.0254)));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!image.save(&buf, format, quality)) throw EInvalidGraphic(AnsiString("Obrázek nelze zapsat ve formátu ") + format);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QImage DecodeFitted(const char* data, size_t size, const char* format, int fitWidth, int fitHeight);

void Decode(QImage& into, const std::string& bytes, const char* format = nullptr, int fitWidth = 0, int fitHeight = 0)
{
    if (bytes.empty() || bytes.size() > static_cast<size_t>(kMaxPictureFile)) throw EInvalidGraphic("Neznámý formát obrázku");
    // The result is 32-bit without alpha, whatever the file held.
    into = DecodeFitted(bytes.data(), bytes.size(), format, fitWidth, fitHeight).convertToFormat(QImage::Format_RGB32);
}

// The JPEG decoder's reduction for a width × height picture wanted at
// need × need: the largest of 8, 4 and 2 whose reduced picture (the size
// truncated) still covers it, 1 for none.
int JpegScale(int width, int height, int needWidth, int needHeight)
{
    // Tried from the strongest reduction down: 4000 × 3000 wanted at 800 × 600 fails at 8 (500 ×
    // 375) and takes 4 (1000 × 750).
    for (int k : {8, 4, 2})
        if (width / k >= needWidth && height / k >= needHeight) return k;
    return 1;
}


void PutLe32(std::string& b, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

bool FitWithin(int width, int height, int boxWidth, int boxHeight, int& fitWidth, int& fitHeight)
{
    fitWidth = width;
    fitHeight = height;
    if (boxWidth < 1 || boxHeight < 1 || width < 1 || height < 1) return false;
    if (width <= boxWidth && height <= boxHeight) return false;
    int w = boxWidth, h = boxHeight;
    // Compares width / boxWidth with height / boxHeight by cross-multiplying in 64 bits, without
    // rounding or overflow. For 4000 × 3000 in 800 × 800 the width limits and the height becomes
    // 3000 * 800 / 4000 = 600; 5000 × 2 in 100 × 100 would truncate to 0 and is raised to 1.
    if (static_cast<std::int64_t>(width) * boxHeight >= static_cast<std::int64_t>(height) * boxWidth)
        h = std::max(1, static_cast<int>(static_cast<std::int64_t>(height) * boxWidth / width));
    else
        w = std::max(1, static_cast<int>(static_cast<std::int64_t>(width) * boxHeight / height));
    if (w == width && h == height) return false;
    fitWidth = w;
    fitHeight = h;
    return true;
}

namespace {

// DecodePicture for a place of fitWidth × fitHeight (LoadFittedPicture).
QImage DecodeFitted(const char* data, size_t size, const char* format, int fitWidth, int fitHeight)
{
    EnsureQtApplication();
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw EInvalidGraphic("Neznámý formát obrázku");
    // No copy is made: the byte array refers to the caller's memory, which must stay valid until
    // this function returns.
    QByteArray bytes = QByteArray::fromRawData(data, static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size the header announces is checked before anything is decoded,
    // with the bounds the image layer keeps (32768 points a side, 120
    // megapixels); a photograph within them is decoded whatever the limit
    // Qt's readers were left with elsewhere.
    const QSize announced = reader.size();
    // A format that announces no valid size skips this check and is not reduced either; the
    // allocation limit set below still bounds its decoding.
    if (announced.isValid()) {
        const std::uint64_t w = static_cast<std::uint64_t>(std::max(announced.width(), 0));
        const std::uint64_t h = static_cast<std::uint64_t>(std::max(announced.height(), 0));
        if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) {
            char text[200];
            std::snprintf(text, sizeof text, "Obrázek nelze načíst, je příliš velký (%llu × %llu bodů).",
                          static_cast<unsigned long long>(w), static_cast<unsigned long long>(h));
            throw EInvalidGraphic(text);
        }
    }
    // The allocation limit is shared by the whole process, so the destructor puts the previous
    // value back on a return and on an exception alike. The limit set below comes to 961 MB: 120 ×
    // 2^20 points of 8 bytes are 960, plus 1.
    struct TLimit {
        int previous = QImageReader::allocationLimit();
        ~TLimit() { QImageReader::setAllocationLimit(previous); }
    } restore;
    // Eight bytes a point (16-bit channels) of the largest picture taken.
    QImageReader::setAllocationLimit(static_cast<int>((kMaxPicturePixels * 8) >> 20) + 1);
    // A picture larger than it is wanted: a JPEG is decoded reduced by the
    // decoder's DCT scaling (the reduced size still covering the bound, so
    // the filter below has the last word), any other format whole.
    int targetWidth = 0, targetHeight = 0;
    // With a bound of 0 FitWithin answers false, which is how DecodePicture gets the picture in
    // full size.
    const bool reduce = announced.isValid() &&
                        FitWithin(announced.width(), announced.height(), fitWidth, fitHeight, targetWidth, targetHeight);
    if (reduce && reader.format() == "jpeg") {
        const int k = JpegScale(announced.width(), announced.height(), targetWidth, targetHeight);
        // Must precede read, which applies it. If the decoder then hits the target size exactly,
        // the filter is skipped.
        if (k > 1) reader.setScaledSize(QSize(announced.width() / k, announced.height() / k));
    }
    QImage img;
    if (!reader.read(&img) || img.isNull()) throw EInvalidGraphic("Neznámý formát obrázku");
    if (reduce && (img.width() != targetWidth || img.height() != targetHeight)) {
        // The same proportions from what the decoder gave.
        int w = 0, h = 0;
        // Worked out again from the decoded size, whose sides were truncated separately and may
        // give a slightly different proportion. A picture that already lies within the bound is
        // returned as it is.
        if (!FitWithin(img.width(), img.height(), fitWidth, fitHeight, w, h)) return img;
        const bool grey = img.format() == QImage::Format_Grayscale8;
        img = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        QImage out(w, h, img.format());
        if (out.isNull()) throw EInvalidGraphic("Neznámý formát obrázku");
        // 32-bit rows carry no padding.
        vcl::ResampleLanczos3Pixels(reinterpret_cast<const std::uint32_t*>(img.constBits()), img.width(), img.height(),
                                    reinterpret_cast<std::uint32_t*>(out.bits()), w, h);
        out.setDotsPerMeterX(img.dotsPerMeterX());
        out.setDotsPerMeterY(img.dotsPerMeterY());
        img = QImage();
        return grey ? out.convertToFormat(QImage::Format_Grayscale8) : out;
    }
    return img;
}

}  // namespace

QImage DecodePicture(const char* data, size_t size, const char* format)
{
    return DecodeFitted(data, size, format, 0, 0);
}

// ---------------------------------------------------------------------------
// Picture classes

void TImageGraphic::LoadFromFile(const AnsiString& fileName)
{
    LoadFromBytes(ReadFileBytes(fileName));
}

void TImageGraphic::SaveToFile(const AnsiString& fileName) const
{
    EnsureQtApplication();
    WriteFileBytes(fileName, SaveToBytes());
}

void TImageGraphic::LoadFromBytes(const std::string& bytes)
{
    // If decoding throws, the canvas is already gone but the old image stays and OnChange is not
    // called.
    FreeCanvas();
    Decode(Image(), bytes);
    if (OnChange) OnChange(this);
}

std::string TImageGraphic::SaveToBytes() const
{
    EnsureQtApplication();
    return Encode(Image(), FormatName(), -1, XDpi, YDpi);
}

std::string TJPEGImage::SaveToBytes() const
{
    EnsureQtApplication();
    // The clamp keeps -1, which Qt takes as its default quality, from reaching the writer: a
    // CompressionQuality of 0 or less is written as 1.
    return Encode(Image(), "JPEG", std::clamp(CompressionQuality, 1, 100), XDpi, YDpi);
}

namespace {
constexpr unsigned char kEpsMagic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr size_t kEpsHeader = 30;
}  // namespace

namespace {

// The TIFF preview of an EPS file's bytes.
std::string EpsPreview(const std::string& bytes)
{
    // The binary header: PostScript, metafile and TIFF preview sections.
    if (bytes.size() < kEpsHeader || std::memcmp(bytes.data(), kEpsMagic, 4) != 0)
        throw EInvalidGraphic("Obrázek EPS bez náhledu nelze načíst");
    std::uint64_t at = vcl::LittleEndian32(bytes, 20);
    std::uint64_t len = vcl::LittleEndian32(bytes, 24);
    // The order matters: at is known to lie within the bytes before it is subtracted, so the
    // difference cannot wrap. With 1000 bytes and a preview at 900, a length of 100 passes and 101
    // is refused.
    if (len == 0 || at < kEpsHeader || at > bytes.size() || len > bytes.size() - at)
        throw EInvalidGraphic("Obrázek EPS bez náhledu nelze načíst");
    return bytes.substr(static_cast<size_t>(at), static_cast<size_t>(len));
}

}  // namespace

void TEpsImage::LoadFromBytes(const std::string& bytes)
{
    // Extracted before the canvas is freed, so bytes without a preview are refused with the
    // graphic untouched.
    const std::string preview = EpsPreview(bytes);
    FreeCanvas();
    Decode(Image(), preview, "TIFF");
    if (OnChange) OnChange(this);
}

void LoadFittedPicture(TImageGraphic& graphic, const std::string& bytes, int fitWidth, int fitHeight)
{
    // The virtual LoadFromBytes takes no bound, so it is bypassed and the EPS preview is unwrapped
    // here. Another class that unwraps its bytes in LoadFromBytes needs its own branch.
    const bool eps = dynamic_cast<TEpsImage*>(&graphic) != nullptr;
    const std::string preview = eps ? EpsPreview(bytes) : std::string();
    graphic.FreeCanvas();
    Decode(graphic.Image(), eps ? preview : bytes, eps ? "TIFF" : nullptr, fitWidth, fitHeight);
    if (graphic.OnChange) graphic.OnChange(&graphic);
}

std::string TEpsImage::SaveToBytes() const
{
    EnsureQtApplication();
    const QImage& img = Image();
    const int w = img.width(), h = img.height();
    // One PostScript unit is one pixel. The scale makes the unit square the size of the picture,
    // and the matrix with -h and offset h turns it upright, since rows are written from the top
    // while PostScript counts upwards. The line string holds w * 3 bytes, one row of red, green
    // and blue.
    std::string ps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " + std::to_string(w) + " " + std::to_string(h) +
                     "\n%%Creator: Vestora\n%%EndComments\ngsave\n" + std::to_string(w) + " " + std::to_string(h) +
                     " scale\n/line " + std::to_string(w * 3) + " string def\n" + std::to_string(w) + " " +
                     std::to_string(h) + " 8 [" + std::to_string(w) + " 0 0 -" + std::to_string(h) + " 0 " +
                     std::to_string(h) + "]\n{currentfile line readhexstring pop} false 3 colorimage\n";
    static const char hex[] = "0123456789abcdef";
    ps.reserve(ps.size() + static_cast<size_t>(w) * static_cast<size_t>(h) * 6 + static_cast<size_t>(h) + 64);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            unsigned char c[3] = {static_cast<unsigned char>(qRed(row[x])), static_cast<unsigned char>(qGreen(row[x])),
                                  static_cast<unsigned char>(qBlue(row[x]))};
            for (unsigned char v : c) {
                ps += hex[v >> 4];
                ps += hex[v & 15];
            }
        }
        ps += '\n';
    }
    ps += "grestore\nshowpage\n%%EOF\n";
    std::string tiff = Encode(img, "TIFF");
    std::string out(kEpsHeader, '\0');
    // EpsPreview finds the TIFF by the fields at 20 and 24; the PostScript's start and length are
    // at 4 and 8, and the metafile's between them stay zero. With 5000 bytes of PostScript the
    // TIFF starts at 5030.
    std::memcpy(out.data(), kEpsMagic, 4);
    PutLe32(out, 4, static_cast<std::uint32_t>(kEpsHeader));
    PutLe32(out, 8, static_cast<std::uint32_t>(ps.size()));
    PutLe32(out, 20, static_cast<std::uint32_t>(kEpsHeader + ps.size()));
    PutLe32(out, 24, static_cast<std::uint32_t>(tiff.size()));
    out[28] = out[29] = static_cast<char>(0xFF);
    out += ps;
    out += tiff;
    return out;
}

// Takes the extension without its dot, in upper or lower case. The caller owns the new graphic; an
// unknown extension gives null.
TImageGraphic* CreateGraphicForExtension(const AnsiString& ext)
{
    std::string e = ext.str();
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (e == "jpg" || e == "jpeg") return new TJPEGImage;
    if (e == "bmp") return new TBmpImage;
    if (e == "eps") return new TEpsImage;
    if (e == "png") return new TPngImage;
    if (e == "tif" || e == "tiff") return new TTiffImage;
    return nullptr;
}

// ---------------------------------------------------------------------------
// TPicture

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Takes ownership of the graphic and destroys the previous one; null empties the picture. OnChange
// is called in both cases.
void TPicture::SetGraphic(TImageGraphic* graphic)
{
    FGraphic.reset(graphic);
    if (OnChange) OnChange(this);
}

namespace {

// The picture class for a file's extension (a bitmap for an unknown one).
std::unique_ptr<TImageGraphic> GraphicForFile(const AnsiString& fileName)
{
    std::string name = fileName.str();
    size_t slash = name.find_last_of("/\\");
    size_t dot = name.rfind('.');
    // A dot counts only after the last separator, so "photos.old/scan" has no extension and falls
    // to the bitmap class, while "a.b.JPG" gives JPG.
    AnsiString ext = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? AnsiString(name.substr(dot + 1))
                                                                                            : AnsiString();
    std::unique_ptr<TImageGraphic> g(CreateGraphicForExtension(ext));
    if (!g) g = std::make_unique<TBmpImage>();
    return g;
}

}  // namespace

void TPicture::LoadFromFile(const AnsiString& fileName)
{
    // The file is read into a fresh graphic, which replaces the current one only after success; a
    // failed load leaves the picture as it was.
    std::unique_ptr<TImageGraphic> g = GraphicForFile(fileName);
    g->LoadFromFile(fileName);
    SetGraphic(g.release());
}

void LoadFittedPictureFile(TPicture& picture, const AnsiString& fileName, int fitWidth, int fitHeight)
{
    std::unique_ptr<TImageGraphic> g = GraphicForFile(fileName);
    LoadFittedPicture(*g, ReadFileBytes(fileName), fitWidth, fitHeight);
    picture.SetGraphic(g.release());
}

void TPicture::SaveToFile(const AnsiString& fileName) const
{
    if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::Assign(TPersistent* Source)
{
    if (!Source) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* p = dynamic_cast<TPicture*>(Source)) {
        if (p == this) return;
        if (!p->FGraphic) {
            SetGraphic(nullptr);
            return;
        }
        TImageGraphic* g = p->FGraphic->NewOfSameClass();
        g->Assign(p->FGraphic.get());
        SetGraphic(g);
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        // The current graphic's class is kept, so a picture holding a JPEG still saves as JPEG
        // after a bitmap is assigned; an empty picture takes the bitmap class.
        TImageGraphic* g = FGraphic ? FGraphic->NewOfSameClass() : new TBmpImage;
        g->Assign(b);
        SetGraphic(g);
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>())
{
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = [this](TObject*) { Invalidate(); };
}

TImage::~TImage() = default;

void TImage::SetStretch(bool v)
{
    if (FStretch == v) return;
    FStretch = v;
    Invalidate();
}

void TImage::SetCenter(bool v)
{
    if (FCenter == v) return;
    FCenter = v;
    Invalidate();
}

// Stretch takes precedence over centring, and without either the picture sits at the top left in
// its own size. A centred picture larger than the control gets a negative corner: width 205 in 105
// gives x = -50, so it overhangs both sides equally.
void TImage::Paint()
{
    TImageGraphic* g = FPicture->Graphic();
    if (!g || g->Empty()) return;
    TRect r(0, 0, g->Width(), g->Height());
    if (FStretch) {
        r = ClientRect();
    } else if (FCenter) {
        int x = (Width() - g->Width()) / 2, y = (Height() - g->Height()) / 2;
        r = TRect(x, y, x + g->Width(), y + g->Height());
    }
    Canvas()->StretchDraw(r, g);
}

// ---------------------------------------------------------------------------
// Lanczos-3 resampling

void ResampleLanczos3(TBitmap& bitmap, int width, int height)
{
    if (bitmap.Empty() || width < 1 || height < 1) return;
    bitmap.FreeCanvas();
    const QImage src = bitmap.Image().convertToFormat(QImage::Format_RGB32);
    QImage out(width, height, QImage::Format_RGB32);
    // Both images keep their rows without padding (4 bytes per pixel).
    vcl::ResampleLanczos3Pixels(reinterpret_cast<const std::uint32_t*>(src.constBits()), src.width(), src.height(),
                                reinterpret_cast<std::uint32_t*>(out.bits()), width, height);
    // A picture of greys stays one of greys (the filter keeps r = g = b).
    bitmap.Image() = bitmap.Image().format() == QImage::Format_Grayscale8 ? out.convertToFormat(QImage::Format_Grayscale8)
                                                                            : out;
    if (bitmap.OnChange) bitmap.OnChange(&bitmap);
}

// Brings a photograph to one of two formats: 8-bit grey when r = g = b at each point, otherwise
// 32-bit. A single point such as (10, 10, 11) is enough for colour. A picture already in the grey
// format returns early, without OnChange.
void ToPhotoPixelFormat(TBitmap& bitmap)
{
    if (bitmap.Empty()) return;
    bitmap.FreeCanvas();
    QImage& image = bitmap.Image();
    if (image.format() == QImage::Format_Grayscale8) return;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    bool grey = true;
    for (int y = 0; y < rgb.height() && grey; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qRed(row[x]) != qGreen(row[x]) || qGreen(row[x]) != qBlue(row[x])) {
                grey = false;
                break;
            }
    }
    image = grey ? rgb.convertToFormat(QImage::Format_Grayscale8) : rgb;
    if (bitmap.OnChange) bitmap.OnChange(&bitmap);
}

// Tests the storage format, not the pixels: a grey picture held in 32 bits answers false until
// ToPhotoPixelFormat has converted it.
bool IsGreyscale256(const TBitmap& bitmap) { return !bitmap.Empty() && bitmap.Image().format() == QImage::Format_Grayscale8; }

// ---------------------------------------------------------------------------
// The private folder

namespace {

// A temporary folder made at the first request and deleted with its contents when the object is
// destroyed. If it was never made, the destructor does nothing.
class TPrivateFolder {
public:
    ~TPrivateFolder()
    {
        if (FPath.empty()) return;
        QDir dir(QString::fromStdString(FPath));
        dir.removeRecursively();
    }
    const std::string& Path()
    {
        if (FPath.empty()) {
            std::string base = QDir::tempPath().toStdString() + "/vestora-" + std::to_string(::getpid()) + "-XXXXXX";
            // mkdtemp overwrites the six X in place, so it needs a writable, zero-terminated
            // buffer. When it fails, FPath stays empty and the next call tries again.
            std::vector<char> buf(base.begin(), base.end());
            buf.push_back('\0');
            if (::mkdtemp(buf.data())) FPath = buf.data();
        }
        return FPath;
    }

private:
    std::string FPath;
};

}  // namespace

AnsiString PrivateTempFolder()
{
    // One folder for the process; as a static it is destroyed, and the folder removed, at normal
    // program exit. Callers get an empty text on failure, otherwise a path ending in a slash.
    static TPrivateFolder folder;
    const std::string& p = folder.Path();
    if (p.empty()) return AnsiString();
    return AnsiString(Utf8ToCp1250(p + "/"));
}

// ---------------------------------------------------------------------------
// The clipboard

bool ClipboardHasPicture()
{
    EnsureQtApplication();
    const QMimeData* d = QApplication::clipboard()->mimeData();
    return d && d->hasImage();
}

bool ClipboardGetPicture(TBitmap& bitmap)
{
    EnsureQtApplication();
    const QMimeData* d = QApplication::clipboard()->mimeData();
    if (!d || !d->hasImage()) return false;
    QImage img = qvariant_cast<QImage>(d->imageData());
    if (img.isNull()) return false;
    bitmap.FreeCanvas();
    bitmap.Image() = img.convertToFormat(QImage::Format_RGB32);
    if (bitmap.OnChange) bitmap.OnChange(&bitmap);
    return true;
}

void ClipboardSetPicture(const TBitmap& bitmap)
{
    EnsureQtApplication();
    QApplication::clipboard()->setImage(bitmap.Image());
}

// ---------------------------------------------------------------------------
// File dialogs

namespace {

TPictureDialogHandler& DialogHandler()
{
    static TPictureDialogHandler h;
    return h;
}

}  // namespace

TPictureFileDialog::TPictureFileDialog(TComponent* AOwner, bool save) : TComponent(AOwner), FSave(save) {}

bool TPictureFileDialog::Execute()
{
    if (DialogHandler()) return DialogHandler()(this);
    EnsureQtApplication();
    // The toolkit's own dialog, as the documents' dialogs show it: sizes and
    // dates in Czech, in columns wide enough for them.
    const QString name = NativeName(FileName);
    // FileName may name a folder, in which case the dialog opens there and selects no file;
    // "photos/a.jpg" opens in photos with a.jpg selected.
    const bool folderOnly = !name.isEmpty() && QFileInfo(name).isDir();
    const QString folder = name.isEmpty() ? QString() : folderOnly ? name : QFileInfo(name).path();
    QFileDialog dialog(nullptr, QStringFromAnsi(Title), folder);
    PrepareToolkitFileDialog(dialog, Filter);
    dialog.setAcceptMode(FSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(FSave ? QFileDialog::AnyFile
                             : MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // The same rows as the documents' dialogs show.
    QStringList filters;
    for (const AnsiString& row : ToolkitFilterRows(Filter)) filters << QStringFromAnsi(row);
    dialog.setNameFilters(filters);
    if (!name.isEmpty() && !folderOnly) dialog.selectFile(QFileInfo(name).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QStringList names = dialog.selectedFiles();
    // Files is filled only when several may be opened, and FileName then repeats the first. The
    // emptiness test above makes front() valid. A cancelled dialog changes neither.
    if (MultiSelect && !FSave) {
        Files.clear();
        for (const QString& n : names)
            Files.push_back(AnsiString(Utf8ToCp1250(n.toStdString())));
        FileName = Files.front();
        return true;
    }
    QString chosen = names.first();
    // The default extension is added only to a name without a dot: "house" with jpg becomes
    // house.jpg, while "house.v2" stays as typed.
    if (FSave && !DefaultExt.IsEmpty() && !QFileInfo(chosen).fileName().contains(QLatin1Char('.')))
        chosen += QLatin1Char('.') + QStringFromAnsi(DefaultExt);
    FileName = AnsiString(Utf8ToCp1250(chosen.toStdString()));
    return true;
}

TPictureDialogHandler SetPictureDialogHandler(TPictureDialogHandler handler)
{
    // Moved out before the new handler goes in, so the caller can put it back later. Setting an
    // empty handler restores the toolkit dialog.
    TPictureDialogHandler previous = std::move(DialogHandler());
    DialogHandler() = std::move(handler);
    return previous;
}

// ---------------------------------------------------------------------------
// Scanners

namespace {

TScannerFactory& Factory()
{
    static TScannerFactory f;
    return f;
}

TScannerChooser& Chooser()
{
    static TScannerChooser c;
    return c;
}

}  // namespace

TScannerFactory SetScannerFactory(TScannerFactory factory)
{
    TScannerFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

std::unique_ptr<TScanner> CreateScanner()
{
    if (Factory()) return Factory()();
    return std::make_unique<TScanner>();
}

TScannerChooser SetScannerChooser(TScannerChooser chooser)
{
    TScannerChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

// Answers a position in Names, or -1 when the user cancels. A chooser set in place of the dialog
// has its answer passed on as it is, so it should follow the same convention.
int ChooseScanner(const std::vector<AnsiString>& Names)
{
    if (Chooser()) return Chooser()(Names);
    EnsureQtApplication();
    QStringList items;
    for (const AnsiString& n : Names) items << QStringFromAnsi(n);
    bool ok = false;
    QString chosen = QInputDialog::getItem(nullptr, QStringFromAnsi("Výběr skeneru"), QStringFromAnsi("Skener:"), items,
                                           0, false, &ok);
    if (!ok) return -1;
    return static_cast<int>(items.indexOf(chosen));
}

// ---------------------------------------------------------------------------
// TImageScrollBox

TImageScrollBox::TImageScrollBox(TComponent* AOwner) : TScrollBox(AOwner)
{
    FImage = new TImage(this);
    FImage->SetParent(this);
    // Stretching makes the picture fill the control's bounds, so zooming needs no more than a
    // change of those bounds.
    FImage->SetStretch(true);
    // Replaces the handler TImage's constructor installed, which invalidated the control;
    // PictureChanged therefore has to call Invalidate itself.
    FImage->Picture()->OnChange = [this](TObject*) { PictureChanged(); };
}

void TImageScrollBox::SetZoom(int percent)
{
    percent = std::clamp(percent, 1, 3200);
    if (FZoom == percent) return;
    FZoom = percent;
    PictureChanged();
}

void TImageScrollBox::PictureChanged()
{
    TPicture* p = FImage->Picture();
    // Multiplied before dividing, since 33 / 100 alone is 0 in integers: 1000 points at 33 give
    // 330. The largest decoded side of 32768 at 3200 is 104857600 before the division, which fits
    // an int.
    FImage->SetBounds(0, 0, p->Width() * FZoom / 100, p->Height() * FZoom / 100);
    FImage->Invalidate();
}
