// A form's window icon: set from a picture, read back at its own size and
// taken away by an empty picture (the frame of an MDI child window shows it
// too: MdiChildLifetimeTest).
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "IconFiles.h"
#include "RedSquare.h"
#include "platform/vcl/FormIcon.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"

namespace {

TEST(FormIconTest, APlainFormKeepsThePictureAndAnEmptyOneTakesItAway)
{
    TForm* f = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    TBitmap none;
    EXPECT_FALSE(GetFormIcon(f, &none)) << "a new form has no icon of its own";
    TBitmap red;
    RedSquare(red);
    SetFormIcon(f, red);
    TBitmap back;
    ASSERT_TRUE(GetFormIcon(f, &back));
    ASSERT_EQ(back.Width(), 16);
    ASSERT_EQ(back.Height(), 16);
    EXPECT_EQ(back.Image().pixelColor(8, 8), QColor(255, 0, 0));
    EXPECT_EQ(back.Image().pixelColor(1, 1).alpha(), 0) << "the ground stays see-through";
    SetFormIcon(f, TBitmap());
    EXPECT_FALSE(GetFormIcon(f, &back));
    delete f;
    EXPECT_FALSE(GetFormIcon(nullptr, &back));
}

// The program's icon read from an icon file: the bitmaps of 4 bits (a
// palette, the mask's see-through pixels) and of 32 bits (their own alpha)
// come out pixel for pixel; a damaged file sets no icon and the windows keep
// the one they had.
TEST(FormIconTest, TheProgramsIconIsReadPixelForPixelAndADamagedFileKeepsTheOld)
{
    EnsureQtApplication();
    char folder[] = "/tmp/vestora-icons-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string four = std::string(folder) + "/four.ico", alpha = std::string(folder) + "/alpha.ico";
    iconfiles::Write(four, iconfiles::FourBitIcon());
    iconfiles::Write(alpha, iconfiles::AlphaIcon());

    ASSERT_TRUE(SetProgramIcon(AnsiString(four.c_str())));
    QImage shown = QApplication::windowIcon().pixmap(QSize(2, 2)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(2, 2));
    EXPECT_EQ(shown.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(shown.pixel(1, 0)), 0) << "the mask's bit makes the pixel see-through";
    EXPECT_EQ(shown.pixel(0, 1), qRgba(0, 0, 255, 255));
    EXPECT_EQ(shown.pixel(1, 1), qRgba(255, 0, 0, 255));

    ASSERT_TRUE(SetProgramIcon(AnsiString(alpha.c_str())));
    shown = QApplication::windowIcon().pixmap(QSize(2, 1)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(2, 1));
    EXPECT_EQ(shown.pixel(0, 0), qRgba(0, 200, 0, 255));
    // (A window icon is kept premultiplied: a half see-through colour may
    // come back one step off.)
    EXPECT_EQ(qAlpha(shown.pixel(1, 0)), 128) << "the picture's own alpha, not its mask";
    EXPECT_NEAR(qRed(shown.pixel(1, 0)), 200, 1);
    EXPECT_EQ(qGreen(shown.pixel(1, 0)), 0);

    // Damaged files: a count past the directory, a picture past the file's
    // end, a bitmap whose rows run past its bytes, no file at all.
    std::vector<std::uint8_t> counted = iconfiles::FourBitIcon();
    counted[4] = 60;
    std::vector<std::uint8_t> pastEnd = iconfiles::FourBitIcon();
    pastEnd[14] = 0xFF;
    std::vector<std::uint8_t> cut = iconfiles::AlphaIcon();
    cut.resize(22 + 40 + 4);
    cut[14] = 44;
    int n = 0;
    for (const auto& bytes : {counted, pastEnd, cut}) {
        const std::string path = std::string(folder) + "/bad" + std::to_string(n++) + ".ico";
        iconfiles::Write(path, bytes);
        SCOPED_TRACE(path);
        EXPECT_FALSE(SetProgramIcon(AnsiString(path.c_str())));
        const QImage kept =
            QApplication::windowIcon().pixmap(QSize(2, 1)).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(kept.pixel(0, 0), qRgba(0, 200, 0, 255)) << "the icon set before stays";
    }
    EXPECT_FALSE(SetProgramIcon(AnsiString((std::string(folder) + "/none.ico").c_str())));
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

}  // namespace
