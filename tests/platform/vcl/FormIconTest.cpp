// A form's window icon: set from a picture, read back at its own size, shown
// by the frame of an MDI child window too, and taken away by an empty
// picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QWidget>

#include "platform/vcl/FormIcon.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Testing.h"

namespace {

// A 16 x 16 picture: a red square on a see-through ground.
void RedSquare(TBitmap& b)
{
    b.SetSize(16, 16);
    QImage& image = b.Image();
    image = QImage(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            image.setPixelColor(x, y, QColor(255, 0, 0));
}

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

TEST(FormIconTest, TheFrameOfAnMdiChildShowsTheIcon)
{
    TCustomForm* previousMain = Application->MainForm();
    TForm* parent = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    Application->SetMainForm(parent);
    parent->SetBounds(0, 0, 600, 400);
    parent->SetFormStyle(fsMDIForm);
    auto* client = new TMDIClient(parent);
    client->SetParent(parent);
    VclTest::ShowAndActivate(parent);

    TForm* child = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    child->SetFormStyle(fsMDIChild);
    child->SetCaption("Editor");
    child->SetBounds(0, 0, 300, 200);
    TBitmap red;
    RedSquare(red);
    SetFormIcon(child, red);
    child->Show();
    VclTest::ProcessMessages();
    QWidget* frame = MDIFrameOf(PeerWidget(child));
    ASSERT_NE(frame, nullptr);
    const QIcon shown = frame->windowIcon();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(255, 0, 0));

    delete child;
    delete parent;
    Application->SetMainForm(previousMain);
    VclTest::ProcessMessages();
}

}  // namespace
