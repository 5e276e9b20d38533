// An MDI child window's frame lives exactly as long as the child's window:
// deleting the child form (or recreating its window) takes the frame along
// at once, with or without a running event loop, so repeated opening and
// closing leaves nothing behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "RedSquare.h"
#include "platform/vcl/FormIcon.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Testing.h"
#include "support/MainFormHook.h"

namespace {

class MdiChildLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
        mainForm = vestora_test::ScopedMainForm(parent);
        parent->SetBounds(0, 0, 600, 400);
        parent->SetFormStyle(fsMDIForm);
        client = new TMDIClient(parent);
        client->SetParent(parent);
        VclTest::ShowAndActivate(parent);
        area = qobject_cast<QMdiArea*>(PeerWidget(client));
    }
    void TearDown() override
    {
        delete parent;
        mainForm.Restore();
        VclTest::ProcessMessages();
    }
    TForm* NewChild(const char* caption)
    {
        TForm* f = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
        f->SetFormStyle(fsMDIChild);
        f->SetCaption(caption);
        f->SetBounds(0, 0, 300, 200);
        f->Show();
        return f;
    }
    int SubWindows() const { return static_cast<int>(area->subWindowList().size()); }

    vestora_test::ScopedHook mainForm;
    TForm* parent = nullptr;
    TMDIClient* client = nullptr;
    QMdiArea* area = nullptr;
};

TEST_F(MdiChildLifetimeTest, DeletingAChildRemovesItsFrameAtOnce)
{
    ASSERT_NE(area, nullptr);
    TForm* keep = NewChild("Posudek");
    VclTest::ProcessMessages();
    ASSERT_EQ(SubWindows(), 1);
    VclTest::ProcessMessages();
    const int widgets = static_cast<int>(QApplication::allWidgets().size());
    for (int i = 0; i < 20; ++i) {
        TForm* child = NewChild("Objekt");
        ASSERT_EQ(SubWindows(), 2) << i;
        ASSERT_EQ(client->ChildCount(), 2) << i;
        ASSERT_NE(MDIFrameOf(PeerWidget(child)), nullptr) << i;
        delete child;
        // No event loop has run: the frame is gone all the same.
        EXPECT_EQ(SubWindows(), 1) << i;
        EXPECT_EQ(client->ChildCount(), 1) << i;
        for (QMdiSubWindow* sub : area->subWindowList()) EXPECT_NE(sub->widget(), nullptr) << i;
        // The window left behind is the active one.
        EXPECT_EQ(client->ActiveChild(), keep) << i;
        VclTest::ProcessMessages();
        EXPECT_EQ(static_cast<int>(QApplication::allWidgets().size()), widgets) << i;
    }
    // The window that stays is still a framed child and the active one.
    EXPECT_EQ(client->Children(0), keep);
    EXPECT_NE(MDIFrameOf(PeerWidget(keep)), nullptr);
    delete keep;
    EXPECT_EQ(SubWindows(), 0);
    EXPECT_EQ(client->ChildCount(), 0);
}

TEST_F(MdiChildLifetimeTest, ARecreatedChildWindowGetsOneNewFrame)
{
    ASSERT_NE(area, nullptr);
    TForm* child = NewChild("Objekt");
    VclTest::ProcessMessages();
    ASSERT_EQ(SubWindows(), 1);
    QWidget* before = MDIFrameOf(PeerWidget(child));
    ASSERT_NE(before, nullptr);
    // A new border style gives the form a new window.
    child->SetBorderStyle(bsSizeable);
    child->HandleNeeded();
    VclTest::ProcessMessages();
    EXPECT_EQ(SubWindows(), 1);
    EXPECT_EQ(client->ChildCount(), 1);
    QWidget* after = MDIFrameOf(PeerWidget(child));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(area->subWindowList().front(), after);
    EXPECT_EQ(static_cast<QMdiSubWindow*>(after)->widget(), PeerWidget(child));
    delete child;
    EXPECT_EQ(SubWindows(), 0);
}

// A window icon given before the child is shown is the icon of its frame.
TEST_F(MdiChildLifetimeTest, TheFrameShowsTheChildsWindowIcon)
{
    ASSERT_NE(area, nullptr);
    TForm* child = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    child->SetFormStyle(fsMDIChild);
    child->SetCaption("Editor");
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
}

}  // namespace
