// Icon and cursor handles: program resources, files, bitmaps, 32-bit handle
// values and the screen's cursor table.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/QtBridge.h"

namespace {

/* XPM */
const char* const arrow_xpm[] = {"3 2 2 1", "  c None", "X c #000000", "X  ", "XX "};
// The first string is not the four-number header an XPM must begin with ("3 2 2 1" in the arrow
// above), so reading it as a picture fails.
const char* const broken_xpm[] = {"not a picture", nullptr};

// The names are fixed, so a later run with the same directory writes over the files of an earlier
// one. Without TMPDIR they go to /tmp.
std::string TempFile(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

TEST(Icons, ResourcesAreSharedByNameAndNumber)
{
    ASSERT_TRUE(RegisterPictureResource("ICOTEST", arrow_xpm, 1, 1));
    // The text name "#812" is what the lookup by the number 812 finds below.
    ASSERT_TRUE(RegisterPictureResource("#812", arrow_xpm));
    // A refused registration must leave no entry behind: the name is then neither listed nor
    // loadable.
    EXPECT_FALSE(RegisterPictureResource("BROKEN", broken_xpm));
    EXPECT_FALSE(RegisterPictureResource("", arrow_xpm));
    EXPECT_FALSE(HasPictureResource("BROKEN"));
    EXPECT_EQ(LoadIconResource("BROKEN"), nullptr);
    EXPECT_EQ(LoadIconResource(static_cast<const char*>(nullptr)), nullptr);

    HICON a = LoadIconResource("ICOTEST");
    ASSERT_NE(a, nullptr);
    // Icons and cursors come from one table, so the same name gives the very same handle either
    // way.
    EXPECT_EQ(LoadCursorResource("ICOTEST"), a);
    EXPECT_NE(LoadIconResource(812u), nullptr);
    EXPECT_NE(LoadIconResource(812u), a);
    int w = 0, h = 0, x = 0, y = 0;
    EXPECT_TRUE(GetIconSize(a, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_TRUE(GetIconHotSpot(a, x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    DestroyIcon(a);  // shared: stays
    EXPECT_TRUE(GetIconSize(a, w, h));
    TBitmap picture;
    ASSERT_TRUE(GetIconBitmap(a, &picture));
    // The top row of the arrow is "X  ": its first pixel is black and opaque (alpha 255), its
    // third has the colour None (alpha 0).
    EXPECT_EQ(qAlpha(picture.Image().pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(picture.Image().pixel(2, 0)), 0);
}

TEST(Icons, HandleValuesFitThirtyTwoBitsAndDieWithTheIcon)
{
    TBitmap b;
    b.SetSize(4, 4);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(TRect(0, 0, 4, 4));
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(TRect(0, 3, 4, 4));  // bottom row: the transparent colour
    b.FreeCanvas();
    b.Transparent = true;
    HICON icon = CreateIconFromBitmap(&b);
    ASSERT_NE(icon, nullptr);
    // A handle is a pointer and can be wider than 32 bits; this value stands for it and must lead
    // back to the same icon.
    std::uint32_t value = IconHandleValue(icon);
    EXPECT_NE(value, 0u);
    EXPECT_EQ(IconFromHandleValue(value), icon);
    TBitmap copy;
    ASSERT_TRUE(GetIconBitmap(icon, &copy));
    EXPECT_EQ(qAlpha(copy.Image().pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(copy.Image().pixel(0, 3)), 0);

    DestroyIcon(icon);
    EXPECT_EQ(IconFromHandleValue(value), nullptr);
    // The destroyed handle is passed on purpose: the lookups must answer 0 or false for it.
    EXPECT_EQ(IconHandleValue(icon), 0u);
    // Starting from 7 shows that a failed call sets the width to 0 and does not just leave it
    // alone.
    int w = 7, h = 7;
    EXPECT_FALSE(GetIconSize(icon, w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(IconFromHandleValue(0), nullptr);
    EXPECT_EQ(IconFromHandleValue(0xDEADBEEF), nullptr);
    EXPECT_EQ(CreateIconFromBitmap(nullptr), nullptr);
    // Drawing a dead handle draws nothing and does not crash.
    TBitmap target;
    target.SetSize(8, 8);
    DrawIcon(target.Canvas(), 0, 0, icon);
}

TEST(Icons, FilesLoadAtTheAskedSizeAndBadFilesGiveNone)
{
    TBitmap b;
    b.SetSize(16, 16);
    b.Canvas()->Brush()->SetColor(clBlue);
    b.Canvas()->FillRect(TRect(0, 0, 16, 16));
    b.FreeCanvas();
    std::string png = TempFile("icon-test.png");
    b.SaveToFile(png.c_str());
    // The file holds 16 x 16 pixels; the asked size wins, so the icon is 32 x 32.
    HICON icon = LoadIconFromFile(png.c_str(), 32, 32);
    ASSERT_NE(icon, nullptr);
    int w = 0, h = 0;
    GetIconSize(icon, w, h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    DestroyIcon(icon);

    std::string junk = TempFile("icon-junk.ico");
    if (FILE* f = std::fopen(junk.c_str(), "wb")) {
        const char bytes[] = "\0\0\1\0\xFF\xFF garbage";
        // sizeof counts the embedded zero bytes and the closing one; a string length would stop at
        // the very first byte.
        std::fwrite(bytes, 1, sizeof bytes, f);
        std::fclose(f);
    }
    EXPECT_EQ(LoadIconFromFile(junk.c_str(), 32, 32), nullptr);
    EXPECT_EQ(LoadIconFromFile(TempFile("no-such-icon.ico").c_str(), 32, 32), nullptr);
    EXPECT_EQ(LoadIconFromFile(png.c_str(), 0, 32), nullptr);
}

TEST(Icons, ScreenCursorsComeFromTheCursorTable)
{
    // These tests do not use the form fixture, and the override cursor belongs to the Qt
    // application, which must exist first.
    EnsureQtApplication();
    ASSERT_TRUE(RegisterPictureResource("CURTEST", arrow_xpm));
    Screen->SetCursors(7, LoadCursorResource("CURTEST"));
    Screen->SetCursor(7);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    Screen->SetCursor(crDrag);
    EXPECT_NE(QGuiApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    Screen->SetCursor(8);  // an empty slot: the default shape
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    // One crDefault undoes the three cursors set before it. Qt keeps override cursors on a stack,
    // so had they piled up, one would still be showing.
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
