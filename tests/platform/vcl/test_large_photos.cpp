// Photographs of today's cameras are read whole as pictures, also after an
// icon was read from a file; a picture over the bounds is refused as too
// large before anything is decoded; a picture wanted smaller is reduced
// while it is read, a JPEG without ever being held at its full size.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/PictureFit.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/QtBridge.h"
#include "support/PeakMemory.h"

namespace {

std::string LargePhotoTempFile(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

std::string Encoded(int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0xFF336699u);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buf, format, 80));
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Left half red, right half blue: which way round a reduced picture came out.
std::string TwoHalves(int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0xFFFF0000u);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = w / 2; x < w; ++x) row[x] = 0xFF0000FFu;
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buf, format, 80));
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A PNG that announces w × h points: signature, header and a scrap of data.
std::string PngHeader(std::uint32_t w, std::uint32_t h)
{
    auto be32 = [](std::string& s, std::uint32_t v) {
        for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto chunk = [&](std::string& png, const std::string& type, const std::string& data) {
        const std::string body = type + data;
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : body) {
            crc ^= c;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        be32(png, static_cast<std::uint32_t>(data.size()));
        png += body;
        be32(png, crc ^ 0xFFFFFFFFu);
    };
    std::string header;
    be32(header, w);
    be32(header, h);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    chunk(png, "IEND", "");
    return png;
}

// The program reads icons from files at start; that must not narrow what
// pictures are read later.
void ReadAnIconFromAFile()
{
    TBitmap b;
    b.SetSize(16, 16);
    b.Canvas()->Brush()->SetColor(clBlue);
    b.Canvas()->FillRect(TRect(0, 0, 16, 16));
    b.FreeCanvas();
    const std::string png = LargePhotoTempFile("large-photos-icon.png");
    b.SaveToFile(png.c_str());
    HICON icon = LoadIconFromFile(png.c_str(), 32, 32);
    ASSERT_NE(icon, nullptr);
    DestroyIcon(icon);
}

TEST(LargePhotos, CameraSizesAreRead)
{
    ReadAnIconFromAFile();
    const struct {
        int w, h;
        const char* format;
    } cases[] = {
        {5000, 4000, "JPEG"},  // 20 megapixels
        {7360, 4912, "PNG"},   // 36 megapixels
        {7360, 4912, "TIFF"},
    };
    for (const auto& c : cases) {
        const std::string bytes = Encoded(c.w, c.h, c.format);
        std::unique_ptr<TImageGraphic> g;
        if (std::string(c.format) == "JPEG") g = std::make_unique<TJPEGImage>();
        else if (std::string(c.format) == "PNG") g = std::make_unique<TPngImage>();
        else g = std::make_unique<TTiffImage>();
        try {
            g->LoadFromBytes(bytes);
        } catch (const Exception& e) {
            ADD_FAILURE() << c.format << " " << c.w << "x" << c.h << ": " << e.Message.c_str();
            continue;
        }
        EXPECT_EQ(c.w, g->Width()) << c.format;
        EXPECT_EQ(c.h, g->Height()) << c.format;
        if (std::string(c.format) != "JPEG") {
            EXPECT_EQ(TColor(0x996633), g->Canvas()->Pixels(c.w - 1, c.h - 1)) << c.format;
        }
        g->FreeCanvas();
    }
    // The same for a bitmap read from a file.
    const std::string jpeg = LargePhotoTempFile("large-photos-20mp.jpg");
    {
        const std::string bytes = Encoded(5000, 4000, "JPEG");
        FILE* f = std::fopen(jpeg.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    TBitmap b;
    EXPECT_NO_THROW(b.LoadFromFile(jpeg.c_str()));
    EXPECT_EQ(5000, b.Width());
    std::remove(jpeg.c_str());
}

TEST(LargePhotos, APictureWantedSmallerIsReducedWhileRead)
{
    const struct {
        int w, h;
        const char* format;
        int boxW, boxH;  // a photo sheet's field: 10 × 8 cm at 300 dpi
        int wantW, wantH;
    } cases[] = {
        {3680, 2456, "JPEG", 1181, 944, 1181, 788},  // the width limits
        {2000, 2500, "JPEG", 1181, 944, 755, 944},   // upright, the height limits
        {3680, 2456, "PNG", 1181, 944, 1181, 788},   // other formats: read whole, then reduced
        {3680, 2456, "TIFF", 1181, 944, 1181, 788},
        {3001, 1999, "JPEG", 400, 400, 400, 266},    // sizes no reduction divides
        {800, 600, "JPEG", 1181, 944, 800, 600},     // within the bound: whole, never enlarged
        {2000, 1500, "JPEG", 0, 944, 2000, 1500},    // no bound: whole
    };
    for (const auto& c : cases) {
        const std::string bytes = TwoHalves(c.w, c.h, c.format);
        TJPEGImage g;
        try {
            LoadFittedPicture(g, bytes, c.boxW, c.boxH);
        } catch (const Exception& e) {
            ADD_FAILURE() << c.format << " " << c.w << "x" << c.h << ": " << e.Message.c_str();
            continue;
        }
        EXPECT_EQ(c.wantW, g.Width()) << c.format << " " << c.w << "x" << c.h;
        EXPECT_EQ(c.wantH, g.Height()) << c.format << " " << c.w << "x" << c.h;
        // Red stays left and blue right, each still clear of the other.
        const TColor left = g.Canvas()->Pixels(g.Width() / 8, g.Height() / 2);
        const TColor right = g.Canvas()->Pixels(g.Width() * 7 / 8, g.Height() / 2);
        g.FreeCanvas();
        EXPECT_GT(left & 0xFF, 0xE0) << c.format;            // red of a TColor (0x00BBGGRR)
        EXPECT_LT((left >> 16) & 0xFF, 0x20) << c.format;
        EXPECT_GT((right >> 16) & 0xFF, 0xE0) << c.format;   // blue
        EXPECT_LT(right & 0xFF, 0x20) << c.format;
    }
    // The same through a file and the picture holder.
    const std::string path = LargePhotoTempFile("large-photos-sheet.jpg");
    {
        const std::string bytes = TwoHalves(2500, 2000, "JPEG");
        std::ofstream(path, std::ios::binary) << bytes;
    }
    TPicture picture;
    LoadFittedPictureFile(picture, path.c_str(), 1181, 944);
    EXPECT_EQ(1180, picture.Width());
    EXPECT_EQ(944, picture.Height());
    std::remove(path.c_str());
}

TEST(LargePhotos, AJpegWantedSmallerIsNeverHeldWhole)
{
    // 36 megapixels take 144,609,280 bytes at four bytes a point.
    const std::string bytes = TwoHalves(7360, 4912, "JPEG");
    const long long whole = 7360LL * 4912 * 4;
    TJPEGImage g;
    const long long peak = vestora_test::PeakGrowth([&] { LoadFittedPicture(g, bytes, 1181, 944); });
    EXPECT_EQ(1181, g.Width());
    ASSERT_GE(peak, 0) << "the peak of the resident set could not be reset";
    // Decoded whole it would take at least `whole`; reduced by the decoder to
    // 1840 × 1228 and filtered it takes about a quarter of that.
    EXPECT_LT(peak, whole / 2) << "peak " << peak << " bytes";
}

TEST(LargePhotos, PicturesOverTheBoundsAreTooLarge)
{
    const struct {
        std::uint32_t w, h;
        const char* text;
    } cases[] = {
        {12000, 11000, "Obrázek nelze načíst, je příliš velký (12000 × 11000 bodů)."},  // 132 megapixels
        {40000, 100, "Obrázek nelze načíst, je příliš velký (40000 × 100 bodů)."},      // a side too long
    };
    for (const auto& c : cases) {
        TPngImage png;
        try {
            png.LoadFromBytes(PngHeader(c.w, c.h));
            ADD_FAILURE() << c.w << "x" << c.h << " was read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(std::string(c.text), e.Message.c_str());
        }
    }
    TPngImage junk;
    try {
        junk.LoadFromBytes("no picture at all");
        ADD_FAILURE() << "junk was read";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(std::string("Neznámý formát obrázku"), e.Message.c_str());
    }
}

}  // namespace
