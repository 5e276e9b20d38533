// The editor's transforms: exact quarter turns, a free turn on white,
// brightness, contrast and gamma by their formulas, crop, the two resizes
// (Lanczos-3 the same filter as the bitmaps'), progress, and the view's
// selection, annotations, zoom modes and 1 % zoom.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/imaging/ImageClipboard.h"
#include "platform/imaging/ImageView.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/Transforms.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Testing.h"

using imaging::Brightness;
using imaging::ClipboardImageBytes;
using imaging::Contrast;
using imaging::Crop;
using imaging::DrawBorder;
using imaging::EImageError;
using imaging::FromBitmap;
using imaging::Gamma;
using imaging::Grey;
using imaging::mmAnnotation;
using imaging::mmQuickSelect;
using imaging::ReadImage;
using imaging::ResizeLanczos3;
using imaging::ResizePlain;
using imaging::Rotate;
using imaging::SetClipboardImageBytes;
using imaging::TImageFormat;
using imaging::TImageView;
using imaging::ToBitmap;
using imaging::ToPictureRounded;
using imaging::ToPictureTruncated;
using imaging::TProgress;
using imaging::TransparentColour;
using imaging::TRaster;
using imaging::WriteImage;
using imaging::zmFitPage;
using imaging::zmFullPage;
using imaging::zmOriginal;

namespace {

// Every pixel different: position coded into the channels.
TRaster Coded(int w, int h)
{
    TRaster img(w, h);
    // Both 7 and 13 are odd, so x * 7 and y * 13 modulo 256 do not repeat below 256. Pictures up
    // to 256 by 256 therefore have no two equal pixels, and one that lands in the wrong place
    // shows up in a comparison.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.At(x, y) = 0xFF000000u | (static_cast<std::uint32_t>(x * 7 % 256) << 16) |
                           (static_cast<std::uint32_t>(y * 13 % 256) << 8) | static_cast<std::uint32_t>((x + y) % 256);
    return img;
}

// Opaque colour from channels that must lie in 0 to 255. Nothing is masked, so a larger value
// would spill into the next channel.
std::uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b); }

class TransformTest : public ::testing::Test {
protected:
    // Runs before each test, because Qt widgets and the clipboard need an application object to
    // exist first.
    void SetUp() override { EnsureQtApplication(); }
};

// Pictures larger than the tiles a quarter turn works in, with sides
// that are not whole tiles: every pixel lands where the turn puts it.
TEST_F(TransformTest, QuarterTurnsOfPicturesOfManyTilesMoveEveryPixel)
{
    // The last two sizes are a single column and a single row, where one side of the turned
    // picture is only a pixel long.
    for (auto [w, h] : {std::pair{150, 70}, {64, 129}, {1, 200}, {200, 1}}) {
        TRaster img(w, h);
        // The number y * 1000 + x is unique while x stays below 1000. Its largest value here is
        // 199000, which fits in the 24 colour bits and leaves the alpha byte alone.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.At(x, y) = 0xFF000000u | static_cast<std::uint32_t>(y * 1000 + x);
        const TRaster right = Rotate(img, 90), left = Rotate(img, 270);
        // The sizes are asserted rather than expected, since the loop below indexes by them and
        // must not run on a picture of another shape.
        ASSERT_EQ(right.Width, h);
        ASSERT_EQ(right.Height, w);
        ASSERT_EQ(left.Width, h);
        ASSERT_EQ(left.Height, w);
        // Mismatches are counted so that a broken turn gives one failure for each size instead of
        // thousands.
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = 0xFF000000u | static_cast<std::uint32_t>(y * 1000 + x);
                // A right turn sends (x, y) to (h - 1 - y, x), a left turn to (y, w - 1 - x). At
                // 150 by 70 the pixel (0, 0) lands at (69, 0) and at (0, 149).
                wrong += right.At(h - 1 - y, x) != p;
                wrong += left.At(y, w - 1 - x) != p;
            }
        EXPECT_EQ(wrong, 0) << w << " x " << h;
    }
}

TEST_F(TransformTest, QuarterTurnsMovePixelsExactly)
{
    const TRaster img = Coded(5, 3);
    const TRaster right = Rotate(img, 90);
    ASSERT_EQ(right.Width, 3);
    ASSERT_EQ(right.Height, 5);
    // Clockwise: the top left corner goes to the top right.
    EXPECT_EQ(right.At(2, 0), img.At(0, 0));
    // The bottom right corner (4, 2) goes to the bottom left, as h - 1 - y = 3 - 1 - 2 = 0.
    EXPECT_EQ(right.At(0, 4), img.At(4, 2));
    EXPECT_EQ(Rotate(right, 270), img);
    EXPECT_EQ(Rotate(Rotate(img, 270), 90), img);
    // Angles wrap at 360 degrees, and whole quarter turns, the full circle included, must give
    // back identical pixels.
    EXPECT_EQ(Rotate(img, -90), Rotate(img, 270));
    EXPECT_EQ(Rotate(img, 180), Rotate(right, 90));
    EXPECT_EQ(Rotate(img, 360), img);
}

TEST_F(TransformTest, AFreeTurnEnlargesThePictureOnWhite)
{
    const TRaster img(200, 100, Rgb(20, 40, 200));
    const TRaster turned = Rotate(img, 3.5);
    EXPECT_GT(turned.Width, 200);
    EXPECT_GT(turned.Height, 100);
    // A tilted rectangle does not reach the corners of the larger picture that encloses it, so all
    // four hold only the background.
    for (auto [x, y] : {std::pair{0, 0}, {turned.Width - 1, 0}, {0, turned.Height - 1}, {turned.Width - 1, turned.Height - 1}})
        EXPECT_EQ(turned.At(x, y), 0xFFFFFFFFu) << x << "," << y;
    // The middle is the picture.
    EXPECT_EQ(turned.At(turned.Width / 2, turned.Height / 2), Rgb(20, 40, 200));
    const TRaster back = Rotate(img, -3.5);
    EXPECT_EQ(back.Width, turned.Width);
    EXPECT_EQ(back.At(0, 0), 0xFFFFFFFFu);
}

TEST_F(TransformTest, BrightnessContrastAndGammaFollowTheirFormulas)
{
    // The values are picked to reach both ends of the range: 250 + 51 is held at 255, and 10 - 26
    // at 0. The fourth pixel is half transparent, so a change to its alpha would show.
    TRaster img(4, 1);
    img.At(0, 0) = Rgb(0, 100, 128);
    img.At(1, 0) = Rgb(200, 250, 255);
    img.At(2, 0) = Rgb(10, 60, 140);
    img.At(3, 0) = 0x80FFFFFFu;  // alpha kept
    // Each row pairs a finished result with the four pixels worked out by hand. Halves matter here
    // too: contrast -10 takes 255 to 128 + 127 / 2 = 191.5, which is expected as 192.
    struct {
        const char* name;
        TRaster result;
        std::uint32_t expected[4];
    } cases[] = {
        // round(2.55 × 20) = 51, clamped.
        {"brightness 20", Brightness(img, 20), {Rgb(51, 151, 179), Rgb(251, 255, 255), Rgb(61, 111, 191), 0x80FFFFFFu}},
        // round(2.55 × −10) = −26 (−25.5 rounds away from zero).
        {"brightness -10", Brightness(img, -10), {Rgb(0, 74, 102), Rgb(174, 224, 229), Rgb(0, 34, 114), 0x80E5E5E5u}},
        // 128 + (v − 128) × 1.5
        {"contrast +5", Contrast(img, 5, true), {Rgb(0, 86, 128), Rgb(236, 255, 255), Rgb(0, 26, 146), 0x80FFFFFFu}},
        // 128 + (v − 128) / 2
        {"contrast -10", Contrast(img, 10, false), {Rgb(64, 114, 128), Rgb(164, 189, 192), Rgb(69, 94, 134), 0x80C0C0C0u}},
        // 255 × (v / 255)^(1 / 2)
        {"gamma 2", Gamma(img, 2.0), {Rgb(0, 160, 181), Rgb(226, 252, 255), Rgb(50, 124, 189), 0x80FFFFFFu}},
    };
    for (const auto& c : cases)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(c.result.At(x, 0), c.expected[x]) << c.name << " pixel " << x;
    // 0 is the identity of both, 1 of gamma; gamma is kept within 0.1 and 7.
    EXPECT_EQ(Brightness(img, 0), img);
    EXPECT_EQ(Contrast(img, 0, true), img);
    EXPECT_EQ(Contrast(img, 0, false), img);
    EXPECT_EQ(Gamma(img, 1.0), img);
    // Out-of-range gammas are compared with the nearest limit, so 0.01 must behave as 0.1 and 70
    // as 7.
    EXPECT_EQ(Gamma(img, 0.01), Gamma(img, 0.1));
    EXPECT_EQ(Gamma(img, 70), Gamma(img, 7));
}

TEST_F(TransformTest, GreyCropAndBorder)
{
    TRaster img(3, 1);
    img.At(0, 0) = Rgb(255, 0, 0);
    img.At(1, 0) = Rgb(0, 255, 0);
    img.At(2, 0) = Rgb(0, 0, 255);
    // The expected greys agree with the usual luma weights 0.299, 0.587 and 0.114: 255 times each
    // gives 76.2, 149.7 and 29.1, rounded to the nearest whole number.
    const TRaster grey = Grey(img);
    EXPECT_EQ(grey.At(0, 0), Rgb(76, 76, 76));
    EXPECT_EQ(grey.At(1, 0), Rgb(150, 150, 150));
    EXPECT_EQ(grey.At(2, 0), Rgb(29, 29, 29));

    const TRaster coded = Coded(20, 10);
    // The arguments are margins in the order left, top, right, bottom, not a rectangle. The width
    // left is 20 - 2 - 5 = 13 and the height 10 - 3 - 1 = 6.
    const TRaster cut = Crop(coded, 2, 3, 5, 1);
    ASSERT_EQ(cut.Width, 13);
    ASSERT_EQ(cut.Height, 6);
    EXPECT_EQ(cut.At(0, 0), coded.At(2, 3));
    EXPECT_EQ(cut.At(12, 5), coded.At(14, 8));
    // Margins that leave nothing keep the picture.
    EXPECT_EQ(Crop(coded, 10, 0, 10, 0), coded);

    TRaster framed(20, 16, 0xFFFFFFFFu);
    DrawBorder(framed);
    // The border is six pixels thick on each side. Row 8 and column 10 run through the open
    // middle, so each check sees only the side it is meant for.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(framed.At(i, 8), 0xFF000000u);
        EXPECT_EQ(framed.At(19 - i, 8), 0xFF000000u);
        EXPECT_EQ(framed.At(10, i), 0xFF000000u);
        EXPECT_EQ(framed.At(10, 15 - i), 0xFF000000u);
    }
    // These are opposite corners of the untouched inside, which spans columns 6 to 13 and rows 6
    // to 9.
    EXPECT_EQ(framed.At(6, 6), 0xFFFFFFFFu);
    EXPECT_EQ(framed.At(13, 9), 0xFFFFFFFFu);
}

TEST_F(TransformTest, LanczosResizeIsTheBitmapsFilterAndReportsProgress)
{
    const TRaster img = Coded(64, 48);
    std::vector<int> reported;
    const TRaster half = ResizeLanczos3(img, 32, 24, [&](int p) { reported.push_back(p); });
    ASSERT_EQ(half.Width, 32);
    ASSERT_EQ(half.Height, 24);
    // The same picture goes through the bitmap's own resampler, and the two results must agree in
    // every pixel, not just closely.
    TBitmap bitmap;
    ToBitmap(img, bitmap);
    ResampleLanczos3(bitmap, 32, 24);
    EXPECT_EQ(FromBitmap(bitmap), half);
    // Asserted first because back() on an empty vector is undefined. Progress may repeat a value
    // but must not fall, and must end at 100.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 100);
    for (size_t i = 1; i < reported.size(); ++i) EXPECT_LE(reported[i - 1], reported[i]);
    // A flat colour stays flat, enlarged too.
    const TRaster flat = ResizeLanczos3(TRaster(10, 10, Rgb(90, 30, 200)), 25, 7);
    for (std::uint32_t p : flat.Pixels) EXPECT_EQ(p, Rgb(90, 30, 200));
    // A target without width gives an empty picture instead of an error.
    EXPECT_TRUE(ResizeLanczos3(img, 0, 10).Empty());

    const TRaster plain = ResizePlain(img, 128, 24);
    // The plain resize picks source pixels without mixing them. Column 3 of the doubled width
    // comes from 3 / 2 = 1, row 5 of the halved height from 5 * 2 = 10.
    EXPECT_EQ(plain.At(3, 5), img.At(1, 10));
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one list.
    for (auto* t : {+[](const TRaster& s, const TProgress& p) { return Grey(s, p); },
                    +[](const TRaster& s, const TProgress& p) { return Rotate(s, 12.5, p); },
                    +[](const TRaster& s, const TProgress& p) { return Crop(s, 1, 1, 1, 1, p); }}) {
        // Starts at -1 so that a transform that never reports fails as well.
        int last = -1;
        t(img, [&](int p) { last = p; });
        EXPECT_EQ(last, 100);
    }
}

// A window-sized form with a view filling it.
std::unique_ptr<TForm> ViewForm(TImageView*& view)
{
    std::unique_ptr<TForm> form(CreateComponent<TForm>(nullptr));
    form->SetBounds(0, 0, 600, 400);
    // The form owns the view and frees it, so the pointer handed back through the parameter is
    // good only while the caller keeps the returned form.
    view = new TImageView(form.get());
    view->SetParent(form.get());
    view->SetAlign(alClient);
    VclTest::ShowAndActivate(form.get());
    return form;
}

TEST_F(TransformTest, ViewSelectionFollowsTheMouseAndMapsToThePicture)
{
    TImageView* view = nullptr;
    auto form = ViewForm(view);
    view->SetPages({TRaster(200, 100, 0xFFFFFFFFu)});
    view->SetZoom(200);
    int changes = 0;
    view->OnRubberbandChange = [&](TObject*) { ++changes; };
    // The drag is given in shown pixels, and the whole of it must raise a single change event. At
    // 200 % the picture coordinates are half of these, so 110, 70 becomes 55, 35.
    VclTest::Drag(view->ShownControl(), 10, 20, view->ShownControl(), 110, 70);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(view->HasSelection());
    EXPECT_EQ(view->Selection(), TRect(10, 20, 110, 70));
    EXPECT_EQ(view->SelectionInPicture(), TRect(5, 10, 55, 35));
    // Rounded half up at 300 %: 5 → 1.67 → 2, 7 → 2.33 → 2, 8 → 2.67 → 3.
    EXPECT_EQ(ToPictureRounded(5, 300), 2);
    EXPECT_EQ(ToPictureRounded(7, 300), 2);
    EXPECT_EQ(ToPictureRounded(3, 200), 2);
    EXPECT_EQ(ToPictureTruncated(3, 200), 1);
    EXPECT_EQ(ToPictureTruncated(299, 300), 99);
    // The quick selection reports its band and keeps no selection.
    view->SetMouseMode(mmQuickSelect);
    // Changing the mouse mode also drops the selection made before.
    EXPECT_FALSE(view->HasSelection());
    TRect quick;
    view->OnQuickSelect = [&](TObject*, const TRect& r) { quick = r; };
    // Dragged up and to the left on purpose: the reported band must still have its left and top as
    // the smaller values.
    VclTest::Drag(view->ShownControl(), 40, 30, view->ShownControl(), 20, 10);
    EXPECT_EQ(quick, TRect(20, 10, 40, 30));
    EXPECT_FALSE(view->HasSelection());
    // The zoom goes down to 1 %.
    view->SetZoom(1);
    EXPECT_EQ(view->Zoom(), 1);
    // 1 % of the 200 pixel width is 2.
    EXPECT_EQ(view->Shown()->Width(), 2);
}

TEST_F(TransformTest, ViewAnnotationsMoveInEditModeAndBurnIn)
{
    TImageView* view = nullptr;
    auto form = ViewForm(view);
    view->SetPages({TRaster(100, 80, 0xFFFFFFFFu)});
    // At 100 % shown and picture coordinates are the same, so the drags below can be read directly
    // against the bounds.
    view->SetZoom(100);
    view->SetMouseMode(mmAnnotation);
    TRaster stamp(10, 10, 0xFFFF0000u);
    stamp.At(0, 0) = TransparentColour;  // see-through
    const int i = view->AddImageAnnotation(TRect(20, 20, 30, 30), stamp);
    // A newly added annotation becomes the current one, and a search that hits nothing gives -1.
    EXPECT_EQ(view->CurrentAnnotation(), i);
    EXPECT_EQ(view->FindAnnotation(25, 25), i);
    EXPECT_EQ(view->FindAnnotation(5, 5), -1);
    // Not in edit mode: the mouse does not move it.
    VclTest::Drag(view->ShownControl(), 25, 25, view->ShownControl(), 55, 45);
    EXPECT_EQ(view->Annotation(i).Bounds, TRect(20, 20, 30, 30));
    view->SetAnnotationEditing(i, true);
    VclTest::Drag(view->ShownControl(), 25, 25, view->ShownControl(), 55, 45);
    // The drag moves by 30 and 20, and the bounds shift by just that while keeping their size.
    EXPECT_EQ(view->Annotation(i).Bounds, TRect(50, 40, 60, 50));
    view->BurnAnnotations();
    EXPECT_EQ(view->AnnotationCount(), 0);
    // The see-through corner of the stamp leaves the white picture visible, while its neighbour is
    // painted. Right and bottom edges are exclusive, so (59, 49) is the last red pixel and (60,
    // 50) stays white.
    EXPECT_EQ(view->Current().At(50, 40), 0xFFFFFFFFu);
    EXPECT_EQ(view->Current().At(51, 40), 0xFFFF0000u);
    EXPECT_EQ(view->Current().At(59, 49), 0xFFFF0000u);
    EXPECT_EQ(view->Current().At(60, 50), 0xFFFFFFFFu);
    view->AddImageAnnotation(TRect(0, 0, 5, 5), stamp);
    view->DeleteAnnotation(view->CurrentAnnotation());
    EXPECT_EQ(view->AnnotationCount(), 0);
    EXPECT_EQ(view->CurrentAnnotation(), -1);
}

TEST_F(TransformTest, ViewZoomModesAndCopyIntoTheSelection)
{
    TImageView* view = nullptr;
    auto form = ViewForm(view);
    view->SetPages({TRaster(100, 50, 0xFFFFFFFFu)});
    view->SetZoomMode(zmFitPage);  // smaller than the box: not enlarged
    EXPECT_EQ(view->Zoom(), 100);
    view->SetZoomMode(zmFullPage);
    // Only the direction is checked, since the exact percentage depends on the room the form
    // leaves for the view.
    EXPECT_GT(view->Zoom(), 100);
    view->SetPages({TRaster(3000, 1500, 0xFFFFFFFFu)});
    view->SetZoomMode(zmFitPage);
    EXPECT_LT(view->Zoom(), 100);
    view->SetZoomMode(zmOriginal);
    EXPECT_EQ(view->Zoom(), 100);

    view->SetPages({TRaster(100, 50, 0xFFFFFFFFu)});
    view->SetZoom(100);
    view->SetSelection(TRect(10, 10, 30, 20));
    // The 4 by 2 picture is stretched over the 20 by 10 selection and the page keeps its size.
    // Columns 10 to 29 change; 9 and 30 do not.
    view->CopyIntoSelection(TRaster(4, 2, 0xFF0000FFu));
    EXPECT_EQ(view->Current().Width, 100);
    EXPECT_EQ(view->Current().At(10, 10), 0xFF0000FFu);
    EXPECT_EQ(view->Current().At(29, 19), 0xFF0000FFu);
    EXPECT_EQ(view->Current().At(30, 19), 0xFFFFFFFFu);
    EXPECT_EQ(view->Current().At(9, 10), 0xFFFFFFFFu);
    view->ClearSelection();
    // With no selection the copied picture replaces the whole page, size included.
    view->CopyIntoSelection(TRaster(7, 3, 0xFF00FF00u));
    EXPECT_EQ(view->Current(), TRaster(7, 3, 0xFF00FF00u));
}

TEST_F(TransformTest, ClipboardPicturesAreReadAsFileBytes)
{
    const std::string png = WriteImage({TRaster(3, 2, 0xFF112233u)}, TImageFormat::Png);
    SetClipboardImageBytes(png, TImageFormat::Png);
    EXPECT_EQ(ClipboardImageBytes(), png);
    const std::string tiff = WriteImage({TRaster(3, 2, 0xFF445566u)}, TImageFormat::Tiff);
    SetClipboardImageBytes(tiff, TImageFormat::Tiff);
    // The TIFF is compared after decoding, by its pixels, whereas the PNG above must come back
    // byte for byte.
    EXPECT_EQ(ReadImage(ClipboardImageBytes()).Pages.front(), TRaster(3, 2, 0xFF445566u));
    // Bytes that are no picture can be put on the clipboard without an error; the exception is
    // expected on the way back.
    SetClipboardImageBytes("not a picture", TImageFormat::Png);
    EXPECT_THROW(ReadImage(ClipboardImageBytes()), EImageError);
}

}  // namespace
