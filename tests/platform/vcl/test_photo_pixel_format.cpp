// The pixel format photographs are stored in, and that reducing a picture of
// greys keeps it one of greys.
#include <gtest/gtest.h>

#include "platform/vcl/Pictures.h"

namespace {

void Fill(TBitmap& b, int w, int h, TColor left, TColor right)
{
    b.SetSize(w, h);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(left);
    c->FillRect(TRect(0, 0, w / 2, h));
    c->Brush()->SetColor(right);
    c->FillRect(TRect(w / 2, 0, w, h));
    b.FreeCanvas();
}

TEST(PhotoPixelFormat, GreysBecome256GreysColoursStayTrueColour)
{
    const struct { TColor a, b; bool grey; } cases[] = {
        {clBlack, clWhite, true},          // a black-and-white scan
        {TColor(0x404040), TColor(0xC0C0C0), true},
        {TColor(0x0000FF), clWhite, false},  // red on white
        {TColor(0x010101), TColor(0x010201), false},  // nearly grey is colour
    };
    for (const auto& c : cases) {
        TBitmap b;
        Fill(b, 40, 20, c.a, c.b);
        ToPhotoPixelFormat(b);
        EXPECT_EQ(c.grey, IsGreyscale256(b)) << std::hex << c.a << " " << c.b;
        EXPECT_EQ(40, b.Width());
        EXPECT_EQ(c.b, b.Canvas()->Pixels(30, 10)) << std::hex << c.b;
        b.FreeCanvas();
    }
    TBitmap empty;
    ToPhotoPixelFormat(empty);
    EXPECT_FALSE(IsGreyscale256(empty));
}

TEST(PhotoPixelFormat, ReducingGreysKeepsGreys)
{
    TBitmap b;
    Fill(b, 400, 200, clBlack, clWhite);
    ToPhotoPixelFormat(b);
    ResampleLanczos3(b, 100, 50);
    EXPECT_TRUE(IsGreyscale256(b));
    EXPECT_EQ(100, b.Width());
    TBitmap colour;
    Fill(colour, 400, 200, TColor(0x0000FF), clWhite);
    ResampleLanczos3(colour, 100, 50);
    EXPECT_FALSE(IsGreyscale256(colour));
}

}  // namespace
