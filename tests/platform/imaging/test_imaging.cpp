// The image layer: the written formats round-trip with their pages and
// resolution, the read-only formats read, and damaged, truncated, oversized
// or unsupported files give the Czech error without a crash.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/imaging/ImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Testing.h"
#include "support/WithoutLibraries.h"

using imaging::AvailableFormats;
using imaging::CanRead;
using imaging::CanWrite;
using imaging::DamagedImageText;
using imaging::DetectFormat;
using imaging::EImageError;
using imaging::FitZoom;
using imaging::FormatForExtension;
using imaging::FormatName;
using imaging::FromBitmap;
using imaging::JpegReduction;
using imaging::ReadImage;
using imaging::ReadImageFile;
using imaging::ReadJpeg;
using imaging::ReadJpegSize;
using imaging::RegisterFormats;
using imaging::Scaled;
using imaging::TImageFile;
using imaging::TImageFormat;
using imaging::TImageLimits;
using imaging::TImageView;
using imaging::TRaster;
using imaging::WriteImage;
using imaging::WriteImageFile;

namespace {

// Makes a Czech message printable in a failure report whatever the console's encoding. It works
// byte by byte, so a letter stored as two bytes gives two question marks.
std::string AsciiOrQuestion(const AnsiString& s)
{
    std::string out;
    for (unsigned char c : s.str()) {
        if (c < 0x80) out += static_cast<char>(c);
        else out += '?';
    }
    return out;
}

// A picture with a distinct colour per quadrant.
TRaster Quadrants(int w, int h, std::uint32_t alpha = 0xFF000000u)
{
    TRaster img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer halves: with an odd width the right side gets the extra column, so 1001
            // pixels split into 500 and 501.
            const bool right = x >= w / 2, bottom = y >= h / 2;
            // Red and green on top, blue and yellow below. The colour has no alpha bits of its
            // own, so OR-ing in the caller's alpha sets the transparency of the whole picture.
            const std::uint32_t rgb = !right && !bottom ? 0xFF0000 : right && !bottom ? 0x00FF00 : !right ? 0x0000FF : 0xFFFF00;
            img.At(x, y) = alpha | rgb;
        }
    return img;
}

// Compares the four 8-bit channels one by one, alpha included, and accepts a difference equal to
// the tolerance. Comparing whole words would not do: a step of 1 in red is a step of 65536 in the
// word.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int s = 0; s < 32; s += 8)
        if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > tolerance) return false;
    return true;
}

// Lets Qt encode the formats that WriteImage does not write. A failed save is reported but does
// not stop the test, and the string is built with its length because the encoded bytes may contain
// zeros.
std::string QtBytes(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buf, format)) << format;
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The same picture as Quadrants, as a QImage. Format_ARGB32 and TRaster both hold a pixel as
// 0xAARRGGBB, so the words are passed over unchanged.
QImage QtQuadrants(int w, int h)
{
    QImage q(w, h, QImage::Format_ARGB32);
    TRaster src = Quadrants(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) q.setPixel(x, y, src.At(x, y));
    return q;
}

// A 2 x 1 GIF: a red and a blue pixel.
const unsigned char kGif[] = {'G',  'I',  'F',  '8',  '9',  'a',  2,    0,    1,    0,    0x80, 0,    0,    0xFF, 0,
                              0,    0,    0,    0xFF, 0x2C, 0,    0,    0,    0,    2,    0,    1,    0,    0,    2,
                              2,    0x44, 0x0A, 0,    0x3B};

class ImagingTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApplication(); }
    // One path shared by the tests of this fixture, hence the removal in TearDown: a file left by
    // one test would upset another that counts the files here.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "imaging_test";
    // Tests that never call File have no directory; remove_all then finds nothing and does not
    // throw.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Creates the directory at the first call, but not a subfolder named in the argument:
    // File("chybi/slozka.png") gives a path whose folder does not exist, which one test relies on.
    // Code that uses dir directly must call File first.
    AnsiString File(const char* name)
    {
        std::filesystem::create_directories(dir);
        return AnsiString((dir / name).string().c_str());
    }
};

TEST_F(ImagingTest, FormatsByContentsAndExtension)
{
    using F = TImageFormat;
    // Entries with zero bytes need the explicit length. Built from the bare literal, "II*\0" would
    // end at the zero and have three bytes instead of four.
    const struct {
        std::string bytes;
        F format;
    } cases[] = {{"\xFF\xD8\xFF\xE0", F::Jpeg},
                 {std::string("\x89PNG\r\n\x1A\n", 8), F::Png},
                 {std::string("II*\0", 4), F::Tiff},
                 {std::string("MM\0*", 4), F::Tiff},
                 {"BM....", F::Bmp},
                 {"GIF89a", F::Gif},
                 {"P6\n2 2\n255\n", F::Pnm},
                 {std::string("\0\0\1\0\1\0", 6), F::Ico},
                 {"%!PS-Adobe-3.0 EPSF", F::Eps},
                 {"\xD7\xCD\xC6\x9A", F::Wmf},
                 {std::string("\x0A\x05\x01\x08", 4), F::Pcx},
                 {"\xB1\x68\xDE\x3A", F::Dcx},
                 {"hello", F::Unknown},
                 {"", F::Unknown}};
    for (const auto& c : cases) EXPECT_EQ(DetectFormat(c.bytes), c.format) << c.bytes;
    // The leading dot is optional and the case of the letters does not matter.
    EXPECT_EQ(FormatForExtension(".JPEG"), F::Jpeg);
    EXPECT_EQ(FormatForExtension("tif"), F::Tiff);
    EXPECT_EQ(FormatForExtension("pgm"), F::Pnm);
    EXPECT_EQ(FormatForExtension("TGA"), F::Tga);
    EXPECT_EQ(FormatForExtension("doc"), F::Unknown);
    EXPECT_TRUE(CanWrite(F::Png));
    // Three levels of support meet here: PNG is written, BMP and ICO can be recognised and read
    // but BMP not written, and PCX is recognised by its bytes yet cannot be read.
    EXPECT_FALSE(CanWrite(F::Bmp));
    EXPECT_TRUE(CanRead(F::Ico));
    EXPECT_FALSE(CanRead(F::Pcx));
}

TEST_F(ImagingTest, WrittenFormatsRoundTripWithTheirResolution)
{
    TRaster img = Quadrants(64, 48);
    // Two different values, so that a writer or reader that swaps the axes is caught.
    img.XDpi = 300;
    img.YDpi = 150;
    for (TImageFormat f : {TImageFormat::Jpeg, TImageFormat::Png, TImageFormat::Tiff}) {
        const std::string bytes = WriteImage({img}, f);
        EXPECT_EQ(DetectFormat(bytes), f);
        TImageFile back = ReadImage(bytes);
        ASSERT_EQ(back.Pages.size(), 1u) << FormatName(f);
        const TRaster& p = back.Pages[0];
        EXPECT_EQ(p.Width, 64);
        EXPECT_EQ(p.Height, 48);
        // PNG stores whole pixels per metre: 300 dpi becomes 11811, which is 299.9994 dpi when
        // converted back. The reader has to round for this to be exactly 300.
        EXPECT_EQ(p.XDpi, 300) << FormatName(f);
        EXPECT_EQ(p.YDpi, 150) << FormatName(f);
        // JPEG is lossy, the other two must return the exact pixel. The sample points lie at least
        // 16 pixels from the colour borders at x = 32 and y = 24, where JPEG errors are largest.
        const int tol = f == TImageFormat::Jpeg ? 12 : 0;
        for (auto [x, y] : {std::pair{5, 5}, {50, 5}, {5, 40}, {50, 40}})
            EXPECT_TRUE(Near(p.At(x, y), img.At(x, y), tol)) << FormatName(f) << " " << x << "," << y << " " << std::hex << p.At(x, y);
    }
}

TEST_F(ImagingTest, PngAndTiffKeepTransparencyJpegLaysItOnWhite)
{
    TRaster img = Quadrants(8, 8, 0x80000000u);
    // One fully transparent pixel, black underneath, among half-transparent ones. Its colour tells
    // whether the JPEG writer blended it with white or just dropped the alpha.
    img.At(0, 0) = 0x00000000u;
    for (TImageFormat f : {TImageFormat::Png, TImageFormat::Tiff}) {
        TRaster back = ReadImage(WriteImage({img}, f)).Pages.at(0);
        // Just the alpha is checked, since the colour beneath a fully transparent pixel cannot be
        // seen. The half-transparent pixel below must come back whole, as 0x80FFFF00.
        EXPECT_EQ(back.At(0, 0) >> 24, 0u) << FormatName(f);
        EXPECT_EQ(back.At(7, 7), img.At(7, 7)) << FormatName(f);
    }
    TRaster jpeg = ReadImage(WriteImage({img}, TImageFormat::Jpeg)).Pages.at(0);
    // The wide tolerance is for the neighbours: the 8 x 8 picture is a single JPEG block, and the
    // half-transparent red around the corner bleeds into it. Black in place of white would still
    // be off by about 255.
    EXPECT_TRUE(Near(jpeg.At(0, 0), 0xFFFFFFFFu, 40)) << std::hex << jpeg.At(0, 0);
}

TEST_F(ImagingTest, MultiPageTiffKeepsEveryPageAndThePageLimitHolds)
{
    // Each page has its own size, so a mixed-up order or a size taken from the first page shows at
    // once.
    std::vector<TRaster> pages = {Quadrants(30, 20), Quadrants(10, 40), TRaster(5, 5, 0xFF123456u)};
    const std::string bytes = WriteImage(pages, TImageFormat::Tiff);
    TImageFile back = ReadImage(bytes);
    // An assertion that stops the test, because the lines below index the pages directly.
    ASSERT_EQ(back.Pages.size(), 3u);
    EXPECT_EQ(back.Format, TImageFormat::Tiff);
    EXPECT_EQ(back.Pages[1].Width, 10);
    EXPECT_EQ(back.Pages[1].Height, 40);
    EXPECT_EQ(back.Pages[2].At(4, 4), 0xFF123456u);

    TImageLimits two;
    two.MaxPages = 2;
    try {
        // Too many pages is an error, not a shortened result: the caller is never handed two pages
        // as if they were the whole document. The limit in force appears in the message.
        ReadImage(bytes, TImageFormat::Unknown, two);
        FAIL() << "three pages read under a limit of two";
    } catch (const EImageError& e) {
        EXPECT_NE(e.Message.str().find("víc než 2 stran"), std::string::npos) << AsciiOrQuestion(e.Message);
    }
    // JPEG and PNG hold the first page.
    EXPECT_EQ(ReadImage(WriteImage(pages, TImageFormat::Png)).Pages.at(0).Width, 30);
}

TEST_F(ImagingTest, ReadOnlyFormatsRead)
{
    const QImage q = QtQuadrants(16, 12);
    // The checks after the loop pick entries 0 (BMP) and 5 (GIF) by position, so new cases belong
    // at the end.
    const struct {
        std::string bytes;
        TImageFormat format;
        int w, h;
    } cases[] = {{QtBytes(q, "BMP"), TImageFormat::Bmp, 16, 12},
                 {QtBytes(q, "PPM"), TImageFormat::Pnm, 16, 12},
                 {QtBytes(q.convertToFormat(QImage::Format_Grayscale8), "PGM"), TImageFormat::Pnm, 16, 12},
                 {"P1\n3 2\n1 0 1\n0 1 0\n", TImageFormat::Pnm, 3, 2},
                 {QtBytes(q, "ICO"), TImageFormat::Ico, 16, 12},
                 {std::string(reinterpret_cast<const char*>(kGif), sizeof kGif), TImageFormat::Gif, 2, 1}};
    for (const auto& c : cases) {
        TImageFile f = ReadImage(c.bytes);
        EXPECT_EQ(f.Format, c.format) << FormatName(c.format);
        ASSERT_EQ(f.Pages.size(), 1u);
        EXPECT_EQ(f.Pages[0].Width, c.w) << FormatName(c.format);
        EXPECT_EQ(f.Pages[0].Height, c.h) << FormatName(c.format);
    }
    TRaster bmp = ReadImage(cases[0].bytes).Pages[0];
    // The point lies in the yellow bottom right quadrant. BMP usually stores its bottom row first,
    // so a reader that forgot to turn the rows round would find the green of the top right here.
    // The mask leaves the alpha out.
    EXPECT_EQ(bmp.At(12, 10) & 0xFFFFFF, 0xFFFF00u);
    TRaster gif = ReadImage(cases[5].bytes).Pages[0];
    EXPECT_EQ(gif.At(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(gif.At(1, 0) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(ImagingTest, UnsupportedAndUnknownFilesGiveTheCzechError)
{
    // Where the bytes identify the format, no hint is needed to name it. Where they do not, the
    // hint decides: "random text" is reported as VST with that hint and as damaged without one. A
    // hint of a readable format, as with the empty PNG, also gives the damaged text.
    const struct {
        std::string bytes;
        TImageFormat hint;
        const char* text;
    } cases[] = {{"%!PS-Adobe-3.0 EPSF-3.0\n", TImageFormat::Unknown, "formát EPS"},
                 {std::string("\xD7\xCD\xC6\x9A\0\0", 6), TImageFormat::Unknown, "formát WMF"},
                 {std::string("\x0A\x05\x01\x08 pcx", 8), TImageFormat::Unknown, "formát PCX"},
                 {"\xB1\x68\xDE\x3A....", TImageFormat::Unknown, "formát DCX"},
                 {std::string("\0\0\x02\0\0\0", 6), TImageFormat::Tga, "formát TGA"},
                 {"random text", TImageFormat::Vst, "formát VST"},
                 {"random text", TImageFormat::Unknown, "poškozen"},
                 {"", TImageFormat::Png, "poškozen"}};
    for (const auto& c : cases) {
        try {
            ReadImage(c.bytes, c.hint);
            ADD_FAILURE() << c.text;
        } catch (const EImageError& e) {
            // A test for the beginning of the text: rfind with position 0 can match at index 0 and
            // nowhere else, so the result is 0 or npos.
            EXPECT_EQ(e.Message.str().rfind("Obrázek nelze načíst", 0), 0u) << AsciiOrQuestion(e.Message);
            EXPECT_NE(e.Message.str().find(c.text), std::string::npos) << AsciiOrQuestion(e.Message);
        }
    }
}

TEST_F(ImagingTest, OversizedHeadersAreRefusedBeforeDecoding)
{
    // Real headers of small files, patched to announce 40000 x 40000.
    std::string png = WriteImage({Quadrants(4, 4)}, TImageFormat::Png);
    // The header starts after 8 bytes of signature, 4 of length and 4 of chunk type, so the width
    // is at offset 16 and the height at 20. Both are big-endian: 0x00009C40 is 40000.
    png[16] = 0, png[17] = 0, png[18] = char(0x9C), png[19] = 0x40;  // width
    png[20] = 0, png[21] = 0, png[22] = char(0x9C), png[23] = 0x40;  // height
    TImageLimits small;
    // The remaining three files are left intact; here the limit is lowered instead, so that a
    // width of 200 exceeds it.
    small.MaxSide = 100;
    std::string jpeg = WriteImage({Quadrants(200, 50)}, TImageFormat::Jpeg);
    std::string tiff = WriteImage({Quadrants(200, 50)}, TImageFormat::Tiff);
    std::string bmp = QtBytes(QtQuadrants(200, 50), "BMP");
    for (const std::string* b : {&jpeg, &tiff, &bmp}) {
        try {
            ReadImage(*b, TImageFormat::Unknown, small);
            ADD_FAILURE() << "read beyond the limit";
        } catch (const EImageError& e) {
            // The message must name the picture's own size, which shows that the header was read
            // and that the refusal came from the limit and not from damage.
            EXPECT_NE(e.Message.str().find("příliš velký (200 × 50 bodů)"), std::string::npos) << AsciiOrQuestion(e.Message);
        }
    }
    // The PNG's checksum no longer fits its header: it is damaged or too large, never read.
    EXPECT_THROW(ReadImage(png), EImageError);
}

TEST_F(ImagingTest, TruncatedAndFlippedBytesNeverCrash)
{
    const QImage q = QtQuadrants(24, 16);
    std::vector<std::string> files = {WriteImage({Quadrants(24, 16)}, TImageFormat::Jpeg),
                                      WriteImage({Quadrants(24, 16)}, TImageFormat::Png),
                                      WriteImage({Quadrants(24, 16), Quadrants(8, 8)}, TImageFormat::Tiff),
                                      QtBytes(q, "BMP"),
                                      QtBytes(q, "ICO"),
                                      std::string(reinterpret_cast<const char*>(kGif), sizeof kGif)};
    // A fixed seed, so the same bytes are damaged in each run and a failure can be repeated.
    std::mt19937 rng(7);
    int errors = 0;
    for (const std::string& f : files) {
        // About forty cuts per file, the first leaving an empty input. The GIF has 35 bytes, where
        // size / 40 is 0; without the minimum of 1 the loop would never advance.
        for (size_t cut = 0; cut < f.size(); cut += std::max<size_t>(1, f.size() / 40)) {
            try {
                // Both outcomes are allowed, since some formats can still give a picture when
                // their end is missing. Any exception other than EImageError fails the test.
                ReadImage(std::string_view(f).substr(0, cut));
            } catch (const EImageError&) {
                ++errors;
            }
        }
        for (int n = 0; n < 60; ++n) {
            std::string bad = f;
            // Changes up to four bytes; the same place may be hit twice, or a byte may get the
            // value it had. A changed pixel can still give a readable file, so success is accepted
            // as long as there is a page.
            for (int k = 0; k < 4; ++k) bad[rng() % bad.size()] = static_cast<char>(rng());
            try {
                TImageFile r = ReadImage(bad);
                EXPECT_FALSE(r.Empty());
            } catch (const EImageError&) {
                ++errors;
            }
        }
    }
    // Guards the test itself: six files with 60 damaged copies each, and the cuts besides, must
    // give a fair number of refusals. A reader that accepted everything would pass the loops
    // above.
    EXPECT_GT(errors, 50);
}

TEST_F(ImagingTest, FilesAreWrittenByTheirExtensionAndReplacedOnlyWhenComplete)
{
    const AnsiString png = File("obr.png"), jpg = File("obr.JPG"), tif = File("obr.tiff"), bmp = File("obr.bmp");
    for (const AnsiString& f : {png, jpg, tif}) {
        // Two pages go to each file. The TIFF keeps both, while PNG and JPEG keep the first, which
        // is why the expected count below depends on the name.
        WriteImageFile(f, {Quadrants(10, 6), Quadrants(4, 4)});
        TImageFile back = ReadImageFile(f);
        EXPECT_EQ(back.Pages.at(0).Width, 10);
        EXPECT_EQ(back.Pages.size(), f == tif ? 2u : 1u);
    }
    EXPECT_EQ(ReadImageFile(png).Format, TImageFormat::Png);
    EXPECT_EQ(ReadImageFile(jpg).Format, TImageFormat::Jpeg);
    {
        // An existing file under a name that cannot be written. The refusal must come before the
        // file is opened for writing, or its contents would be lost.
        std::ofstream out((dir / "obr.bmp").string(), std::ios::binary);
        out << "keep";
    }
    try {
        WriteImageFile(bmp, {Quadrants(4, 4)});
        FAIL();
    } catch (const EImageError& e) {
        EXPECT_NE(e.Message.str().find("ve formátu BMP"), std::string::npos) << AsciiOrQuestion(e.Message);
    }
    std::ifstream in((dir / "obr.bmp").string(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    // Three failures that must all surface as EImageError: a folder that does not exist, a raster
    // without pixels, and a file to read that is not there.
    EXPECT_THROW(WriteImageFile(File("chybi/slozka.png"), {Quadrants(4, 4)}), EImageError);
    EXPECT_THROW(WriteImageFile(png, {TRaster()}), EImageError);
    EXPECT_THROW(ReadImageFile(File("neni.png")), EImageError);
    // Only the picture file remains: no temporary file beside it.
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++count;
    // The four are obr.png, obr.JPG, obr.tiff and obr.bmp. The failed calls above must have added
    // nothing to the directory.
    EXPECT_EQ(count, 4);
}

TEST_F(ImagingTest, ScalingAndFitting)
{
    TRaster img = Quadrants(40, 20);
    TRaster half = Scaled(img, 20, 10);
    // These points lie well inside areas of one colour, so the comparison is exact whether the
    // scaler averages neighbours or picks one.
    EXPECT_EQ(half.At(2, 2), img.At(2, 2));
    EXPECT_EQ(half.At(18, 8), img.At(38, 18));
    TRaster twice = Scaled(img, 80, 40);
    EXPECT_EQ(twice.At(0, 0), img.At(0, 0));
    // The last pixel must map to the last pixel of the source and not past its edge.
    EXPECT_EQ(twice.At(79, 39), img.At(39, 19));
    EXPECT_TRUE(Scaled(img, 0, 5).Empty());
    EXPECT_TRUE(Scaled(TRaster(), 5, 5).Empty());
    // The zoom is a percentage, the smaller of the two ratios: 800 / 4000 and 600 / 3000 both give
    // 20. For 100 x 50 the ratios are 800 and 1200, so 800 is taken and small pictures are
    // enlarged.
    EXPECT_EQ(FitZoom(4000, 3000, 800, 600), 20);
    EXPECT_EQ(FitZoom(100, 50, 800, 600), 800);
    // 50 / 100000 is 0.05 %, which would round to 0; the result is held at 1. An empty picture,
    // where the ratio would divide by zero, gives 100.
    EXPECT_EQ(FitZoom(100000, 10, 50, 50), 1);
    EXPECT_EQ(FitZoom(0, 0, 50, 50), 100);
}

TEST_F(ImagingTest, RegisteredFormats)
{
    RegisterFormats();
    // Called twice on purpose: registering again must do no harm.
    RegisterFormats();
    const std::vector<TImageFormat> f = AvailableFormats();
    // Seven matches the formats these tests read: JPEG, PNG and TIFF, which are also written, and
    // BMP, PNM, ICO and GIF.
    EXPECT_EQ(f.size(), 7u);
    for (TImageFormat x : f) EXPECT_TRUE(CanRead(x));
}

TEST_F(ImagingTest, ViewZoomsFitsAndPages)
{
    std::unique_ptr<TForm> owned(CreateComponent<TForm>(nullptr));
    TForm& form = *owned;
    form.SetBounds(0, 0, 420, 320);
    auto* view = new TImageView(&form);
    view->SetParent(&form);
    // The view follows the size of the form, which is what makes the resizing further down refit
    // the picture.
    view->SetAlign(alClient);
    VclTest::ShowAndActivate(&form);
    VclTest::ProcessMessages();
    EXPECT_TRUE(view->Empty());
    EXPECT_EQ(view->Shown(), nullptr);
    view->SetPages({Quadrants(800, 600), Quadrants(200, 100)});
    EXPECT_EQ(view->Shown()->Width(), 800);
    view->SetZoom(50);
    EXPECT_EQ(view->Shown()->Width(), 400);
    EXPECT_EQ(view->Shown()->Height(), 300);
    // Values out of range are clamped, not refused. The lower bound is fixed; the upper one
    // depends on the size of the page.
    view->SetZoom(1);
    EXPECT_EQ(view->Zoom(), TImageView::MinZoom);
    // Zooming in stops where the shown picture would grow beyond its bound.
    view->SetZoom(100000);
    EXPECT_EQ(view->Zoom(), view->ZoomLimit());
    // 800 x 600 at 1024 % is 8192 x 6144, exactly 48 times 1048576 pixels; one per cent more would
    // exceed that. For the 10 x 10 page below the pixel bound is far away, so MaxZoom applies.
    EXPECT_EQ(view->ZoomLimit(), 1024);  // 8192 x 6144 = 48 M pixels
    view->SetPages({Quadrants(10, 10)});
    view->SetZoom(100000);
    EXPECT_EQ(view->Zoom(), TImageView::MaxZoom);
    view->SetPages({Quadrants(800, 600), Quadrants(200, 100)});
    view->FitToWindow();
    EXPECT_TRUE(view->Fitting());
    EXPECT_LE(view->Shown()->Width(), view->ClientWidth());
    EXPECT_LE(view->Shown()->Height(), view->ClientHeight());
    // Together with the two upper bounds this shows a real fit: a tiny picture would also be no
    // larger than the window.
    EXPECT_GT(view->Shown()->Width(), view->ClientWidth() / 2);
    // Relative to the working directory and outside the fixture's own, so the saved screenshot
    // remains after the test.
    std::filesystem::create_directories("screens");
    TBitmap picture;
    picture.SetSize(form.Width(), form.Height());
    form.PaintTo(picture.Canvas()->Handle(), 0, 0);
    picture.FreeCanvas();
    picture.SaveToFile("screens/image_view_fitted.png");
    // The second page, still fitted; a larger box fits it larger.
    view->SetPageIndex(1);
    EXPECT_EQ(view->Current().Width, 200);
    const int before = view->Zoom();
    // Nobody calls FitToWindow again: fitting is a lasting state that survives the change of page,
    // and the new size takes effect while the messages are processed.
    form.SetBounds(0, 0, 820, 620);
    VclTest::ProcessMessages();
    EXPECT_GT(view->Zoom(), before);
    // An index past the end goes to the last page, here 1.
    view->SetPageIndex(9);
    EXPECT_EQ(view->PageIndex(), 1);
    // Pixels changed in place show after PagesChanged.
    view->SetZoom(100);
    // Current gives access to the page itself, so the view cannot know about the write;
    // PagesChanged is what brings the shown bitmap up to date.
    view->Current().At(0, 0) = 0xFF00FFFFu;
    view->PagesChanged();
    EXPECT_EQ(view->Shown()->Image().pixel(0, 0), 0xFF00FFFFu);
    view->Clear();
    EXPECT_EQ(view->Shown(), nullptr);
}

// A photograph-sized picture of coloured blocks, 4 across and 3 down.
const std::uint32_t kBlockColours[3][4] = {{0xFFE02020u, 0xFF20C020u, 0xFF2040E0u, 0xFFF0F020u},
                                           {0xFF20E0E0u, 0xFFE020E0u, 0xFF202020u, 0xFFF0F0F0u},
                                           {0xFF808080u, 0xFFF08020u, 0xFF8020A0u, 0xFF209060u}};

// Multiplying before dividing spreads the blocks evenly over any size: at width 4000, x = 999
// gives column 0 and x = 1000 gives column 1. The indices stay within the table because x < w and
// y < h.
TRaster Blocks(int w, int h)
{
    TRaster img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.At(x, y) = kBlockColours[y * 3 / h][x * 4 / w];
    return img;
}

// Encoding 12 million pixels is slow, so it is done once, at the first call, and the tests share
// the bytes. The reference stays valid until the program ends.
const std::string& BlocksJpeg()
{
    static const std::string bytes = WriteImage({Blocks(4000, 3000)}, TImageFormat::Jpeg);
    return bytes;
}

// Every block's middle keeps its colour in a picture of any size.
void ExpectBlocks(const TRaster& img, const char* what)
{
    for (int by = 0; by < 3; ++by)
        for (int bx = 0; bx < 4; ++bx) {
            // The middles as odd multiples of half a block. At 500 x 375, block 1,2 is sampled at
            // x = 3 * 500 / 8 = 187 and y = 5 * 375 / 6 = 312, far from the borders that reduction
            // blurs.
            const int x = (2 * bx + 1) * img.Width / 8, y = (2 * by + 1) * img.Height / 6;
            EXPECT_TRUE(Near(img.At(x, y), kBlockColours[by][bx], 12))
                << what << " block " << bx << "," << by << ": " << std::hex << img.At(x, y);
        }
}

TEST_F(ImagingTest, JpegDecodesReducedThroughTheLibrarysScaling)
{
    const std::string& jpeg = BlocksJpeg();
    int w = 0, h = 0;
    ASSERT_TRUE(ReadJpegSize(jpeg, w, h));
    EXPECT_EQ(w, 4000);
    EXPECT_EQ(h, 3000);
    // The last case shows that a reduction other than 1, 2, 4 or 8 is not an error: 3 decodes at
    // full size.
    const struct {
        int reduction, width, height;
    } cases[] = {{1, 4000, 3000}, {2, 2000, 1500}, {4, 1000, 750}, {8, 500, 375}, {3, 4000, 3000}};
    for (const auto& c : cases) {
        const TRaster r = ReadJpeg(jpeg, TImageLimits(), c.reduction);
        EXPECT_EQ(r.Width, c.width) << c.reduction;
        EXPECT_EQ(r.Height, c.height) << c.reduction;
        ExpectBlocks(r, "reduced");
    }
    // Sizes that do not divide are rounded up, as the library does.
    const std::string odd = WriteImage({Quadrants(1001, 333)}, TImageFormat::Jpeg);
    const TRaster r = ReadJpeg(odd, TImageLimits(), 8);
    // 1001 / 8 is 125.1 and 333 / 8 is 41.6, so the reduced picture has 126 x 42 pixels.
    EXPECT_EQ(r.Width, 126);
    EXPECT_EQ(r.Height, 42);
    EXPECT_TRUE(Near(r.At(10, 10), 0xFFFF0000u, 16));
    EXPECT_TRUE(Near(r.At(115, 35), 0xFFFFFF00u, 16));
    // The limits hold for the picture's own size, whatever the reduction.
    TImageLimits small;
    // The picture has 12 million pixels. At 1/8 it would have 187500 and fit under the limit, yet
    // it must be refused.
    small.MaxPixels = 1000000;
    EXPECT_THROW(ReadJpeg(jpeg, small, 8), EImageError);
    // ReadJpegSize reports the same refusal by returning false where ReadJpeg throws; bytes of
    // another format also give false.
    EXPECT_FALSE(ReadJpegSize(jpeg, w, h, small));
    EXPECT_FALSE(ReadJpegSize(WriteImage({Quadrants(4, 4)}, TImageFormat::Png), w, h));
}

TEST_F(ImagingTest, JpegReductionIsTheLargestThatStillGivesTheShownSize)
{
    // For 1140 x 760 out of 6000 x 4000, 1/8 gives 750 x 500, too small, and 1/4 gives 1500 x
    // 1000, enough. One pixel decides between 750 and 751. The 1001 x 333 case counts on sizes
    // rounded up to 126 x 42. An empty picture gives 1, and no needed size at all gives 8.
    const struct {
        int width, height, needWidth, needHeight, reduction;
    } cases[] = {{6000, 4000, 1140, 760, 4}, {6000, 4000, 750, 500, 8},  {6000, 4000, 751, 400, 4},
                 {6000, 4000, 1600, 900, 2}, {6000, 4000, 3001, 10, 1},  {4000, 3000, 1000, 750, 4},
                 {1001, 333, 126, 42, 8},    {100, 100, 90, 90, 1},      {0, 0, 10, 10, 1},
                 {800, 600, 0, 0, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(JpegReduction(c.width, c.height, c.needWidth, c.needHeight), c.reduction)
            << c.width << "x" << c.height << " for " << c.needWidth << "x" << c.needHeight;
}

TEST_F(ImagingTest, DamagedJpegGivesTheCzechErrorAtEveryReduction)
{
    const std::string good = WriteImage({Blocks(400, 300)}, TImageFormat::Jpeg);
    // Start of the scan data. Cutting here leaves a file with its headers and no picture behind
    // them.
    const size_t sos = good.find("\xFF\xDA");
    ASSERT_NE(sos, std::string::npos);
    std::string noSize = good;  // a frame of width 0
    const size_t sof = good.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // After the two marker bytes come the length (2), the precision (1) and the height (2), so the
    // width occupies offsets 7 and 8.
    noSize[sof + 7] = 0, noSize[sof + 8] = 0;
    std::string badTable = good;  // a Huffman table claiming more codes than it holds
    const size_t dht = good.find("\xFF\xC4");
    ASSERT_NE(dht, std::string::npos);
    // After the marker, the length (2) and the table's class and number (1) come 16 counts, one
    // per code length. With each at 255 they announce 4080 codes, while a table may hold 256.
    for (int i = 0; i < 16; ++i) badTable[dht + 5 + i] = '\xFF';
    const std::string cases[] = {good.substr(0, 3), good.substr(0, 40), good.substr(0, sos), noSize, badTable,
                                 "\xFF\xD8\xFF\xE0 not really"};
    for (const std::string& bytes : cases)
        for (int reduction : {1, 2, 4, 8}) {
            try {
                ReadJpeg(bytes, TImageLimits(), reduction);
                ADD_FAILURE() << "read " << bytes.size() << " bytes at 1/" << reduction;
            } catch (const EImageError& e) {
                // The text is compared in full, so a message of the JPEG library itself must not
                // leak through, and the reduction must make no difference.
                EXPECT_EQ(std::string(e.Message.c_str()), DamagedImageText) << bytes.size();
            }
        }
}

TEST_F(ImagingTest, ViewDecodesAFittedJpegReducedAndInFullWhenAskedFor)
{
    std::unique_ptr<TForm> owned(CreateComponent<TForm>(nullptr));
    TForm& form = *owned;
    form.SetBounds(0, 0, 808, 608);
    auto* view = new TImageView(&form);
    view->SetParent(&form);
    view->SetAlign(alClient);
    VclTest::ShowAndActivate(&form);
    VclTest::ProcessMessages();
    // The same picture in full, fitted in a view of the same box.
    auto* full = new TImageView(&form);
    full->SetBounds(0, 0, view->Width(), view->Height());
    full->SetPages(ReadImage(BlocksJpeg()).Pages, true);

    view->LoadFitted(BlocksJpeg());
    EXPECT_TRUE(view->Reduced());
    // The box is a little under 808 x 608. 1/4 gives 1000 x 750, enough to fill it, while 1/8
    // would give 500 x 375 and have to be enlarged.
    EXPECT_EQ(view->Reduction(), 4);
    // The page size and the zoom refer to the original picture, not to the smaller raster in
    // memory; otherwise the zoom would jump when the picture is decoded again.
    EXPECT_EQ(view->PageWidth(), 4000);
    EXPECT_EQ(view->PageHeight(), 3000);
    EXPECT_EQ(view->PageCount(), 1);
    EXPECT_TRUE(view->Fitting());
    EXPECT_EQ(view->Zoom(), full->Zoom());
    EXPECT_EQ(view->ZoomLimit(), full->ZoomLimit());
    ASSERT_NE(view->Shown(), nullptr);
    EXPECT_EQ(view->Shown()->Width(), full->Shown()->Width());
    EXPECT_EQ(view->Shown()->Height(), full->Shown()->Height());
    ExpectBlocks(FromBitmap(*view->Shown()), "shown");
    std::filesystem::create_directories("screens");
    TBitmap picture;
    picture.SetSize(form.Width(), form.Height());
    form.PaintTo(picture.Canvas()->Handle(), 0, 0);
    picture.FreeCanvas();
    picture.SaveToFile("screens/image_view_reduced_jpeg.png");

    // Zoomed in, decoded again as large as shown; at 100 % in full.
    view->SetZoom(50);
    // 50 % needs 2000 x 1500 pixels, more than the 1000 x 750 held so far, so the source bytes are
    // decoded again at 1/2.
    EXPECT_EQ(view->Reduction(), 2);
    EXPECT_EQ(view->Shown()->Width(), 2000);
    view->SetZoom(20);
    EXPECT_EQ(view->Reduction(), 2);  // zooming out decodes nothing
    view->SetZoom(100);
    EXPECT_FALSE(view->Reduced());
    EXPECT_EQ(view->Current().Width, 4000);
    // Once the full picture is in memory the compressed bytes have no further use and are
    // released.
    EXPECT_TRUE(view->SourceBytes().empty());

    // The pages asked for are the full picture.
    view->LoadFitted(BlocksJpeg());
    ASSERT_TRUE(view->Reduced());
    // The const reference selects the const call. It too must decode the full picture first, so a
    // caller never receives reduced pages to save or edit.
    const TImageView& constView = *view;
    EXPECT_EQ(constView.Pages().at(0).Width, 4000);
    EXPECT_EQ(constView.Pages().at(0).Height, 3000);
    EXPECT_FALSE(view->Reduced());
    EXPECT_EQ(view->Pages(), full->Pages());
    EXPECT_EQ(view->Zoom(), full->Zoom());

    // Pictures smaller than the box, and other formats, are read whole.
    const std::string small = WriteImage({Quadrants(300, 200)}, TImageFormat::Jpeg);
    const std::string png = WriteImage({Blocks(4000, 3000)}, TImageFormat::Png);
    for (const std::string* bytes : {&small, &png}) {
        view->LoadFitted(*bytes);
        EXPECT_FALSE(view->Reduced());
        EXPECT_TRUE(view->SourceBytes().empty());
    }
    EXPECT_EQ(view->Current().Width, 4000);

    // Damaged bytes raise the Czech error and leave the view as it was.
    view->LoadFitted(BlocksJpeg());
    const std::string& jpeg = BlocksJpeg();
    for (const std::string& bad : {jpeg.substr(0, 200), std::string("\xFF\xD8\xFF\xE0 not really")}) {
        // The new bytes must be decoded before the old state is given up; after the exception the
        // view still holds the reduced picture and its size.
        EXPECT_THROW(view->LoadFitted(bad), EImageError);
        EXPECT_TRUE(view->Reduced());
        EXPECT_EQ(view->PageWidth(), 4000);
    }
    // Pages given directly replace the reduced JPEG altogether, so nothing is left to decode
    // later.
    view->SetPages({Quadrants(20, 10)});
    EXPECT_FALSE(view->Reduced());
    EXPECT_EQ(view->Current().Width, 20);
}

}  // namespace

TEST_F(ImagingTest, WritingDoesNotFollowALinkPlantedBesideThePicture)
{
    // The name of the old temporary file, made a link to another's file.
    const AnsiString png = File("sdileny.png");
    {
        // File has already created the directory by now; without it this stream would not open.
        std::ofstream out((dir / "cizi.txt").string(), std::ios::binary);
        out << "keep";
    }
    // Opening this name for writing would go through the link and overwrite cizi.txt.
    std::filesystem::create_symlink(dir / "cizi.txt", dir / "sdileny.png.tmp~");
    WriteImageFile(png, {Quadrants(6, 4)});
    std::ifstream in((dir / "cizi.txt").string(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    // The picture must have been written as well: a write that simply gave up would also leave the
    // other file unchanged.
    EXPECT_EQ(ReadImageFile(png).Pages.at(0).Width, 6);
}

// The JPEG and the TIFF library are loaded at the first picture of their
// format. Where one cannot be loaded, a sound picture of its format is read
// as a damaged one and writing one gives the format's error, as the
// library's own failure would: the picture is refused, the program goes on.
TEST(ImagingWithoutLibraries, JpegAndTiffGiveTheCzechErrors)
{
    // The first lambda prepares the pictures and packs them into one string; the second unpacks
    // such a string and does the checks. Neither captures anything, so all the data has to travel
    // in that string.
    vestora_test::ExpectWithoutLibraries(
        {"libjpeg.so.62", "libtiff.so.6"},
        [] {
            // A JPEG and a TIFF the libraries read, the JPEG's length first.
            const std::string jpeg = WriteImage({Quadrants(8, 8)}, TImageFormat::Jpeg);
            const std::string tiff = WriteImage({Quadrants(8, 8)}, TImageFormat::Tiff);
            // Shows that the pictures are sound, so that an error in the second lambda comes from
            // the absent library and not from the bytes.
            EXPECT_EQ(ReadImage(jpeg).Pages.size(), 1u);
            EXPECT_EQ(ReadImage(tiff).Pages.size(), 1u);
            // The length goes first as text because the binary data may itself contain newlines.
            // The reader splits at the first one, takes that many bytes as the JPEG and the rest
            // as the TIFF.
            return std::to_string(jpeg.size()) + "\n" + jpeg + tiff;
        },
        [](const std::string& input) {
            const size_t line = input.find('\n');
            const size_t jpegSize = std::stoul(input.substr(0, line));
            const std::string jpeg = input.substr(line + 1, jpegSize);
            const std::string tiff = input.substr(line + 1 + jpegSize);
            const char* const damaged = "Obrázek nelze načíst, soubor je poškozen nebo jde o nepodporovaný formát.";
            const struct {
                // Lambdas of different types share the table through std::function. Texts are
                // compared in full, and for reading both formats expect the same one.
                const char* what;
                std::function<void()> action;
                const char* text;
            } cases[] = {
                {"JPEG read", [&] { ReadImage(jpeg); }, damaged},
                {"JPEG read reduced", [&] { ReadJpeg(jpeg, TImageLimits(), 4); }, damaged},
                {"JPEG written", [] { WriteImage({Quadrants(8, 8)}, TImageFormat::Jpeg); },
                 "Obrázek nelze zapsat ve formátu JPEG."},
                {"TIFF read", [&] { ReadImage(tiff); }, damaged},
                {"TIFF written", [] { WriteImage({Quadrants(8, 8), Quadrants(4, 4)}, TImageFormat::Tiff); },
                 "Obrázek nelze zapsat ve formátu TIFF."},
            };
            // Faults are collected as text and returned, so one wrong case does not hide the
            // others. An empty result means that all of them behaved.
            std::string faults;
            for (const auto& c : cases) {
                try {
                    c.action();
                    faults += std::string(c.what) + ": no error\n";
                } catch (const EImageError& e) {
                    if (std::string(e.Message.c_str()) != c.text)
                        faults += std::string(c.what) + ": " + AsciiOrQuestion(e.Message) + "\n";
                }
            }
            int width = 0, height = 0;
            // Here a missing library must show as a plain false: the call stands outside the try
            // block above.
            if (ReadJpegSize(jpeg, width, height))
                faults += "JPEG size read\n";
            return faults;
        });
}
