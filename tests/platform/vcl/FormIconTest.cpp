// A form's window icon: set from a picture, read back at its own size and
// taken away by an empty picture (the frame of an MDI child window shows it
// too: MdiChildLifetimeTest).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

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

}  // namespace
