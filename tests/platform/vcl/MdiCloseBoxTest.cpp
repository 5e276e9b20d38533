// The close boxes of MDI child windows clicked with the mouse resting where
// the last click left it: each click closes the window under the pointer,
// also the one that came up there when the window above it closed; the
// second press of a quick double click closes nothing more.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/Testing.h"
#include "support/MainFormHook.h"

namespace {

class MdiCloseBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
        mainForm = vestora_test::ScopedMainForm(parent);
        parent->SetBounds(0, 0, 700, 500);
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
    // A child that frees itself when closed, at the same place as the others.
    TForm* NewChild(const char* caption)
    {
        TForm* f = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
        f->SetFormStyle(fsMDIChild);
        f->SetCaption(caption);
        f->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
        f->Show();
        if (QWidget* frame = MDIFrameOf(PeerWidget(f))) frame->setGeometry(20, 20, 400, 300);
        VclTest::ProcessMessages();
        return f;
    }
    QMdiSubWindow* TopFrame() const
    {
        QMdiSubWindow* top = nullptr;
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
            if (sub->isVisible()) top = sub;
        return top;
    }
    // The middle of the close box of a frame, in the client's viewport.
    QPoint CloseBox(QMdiSubWindow* sub) const
    {
        QStyleOptionTitleBar options;
        options.initFrom(sub);
        options.subControls = QStyle::SC_All;
        options.titleBarFlags = sub->windowFlags();
        options.titleBarState = sub->windowState();
        options.state |= QStyle::State_Active;
        const int frame = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &options, sub);
        options.rect = QRect(frame, frame, sub->width() - 2 * frame, height);
        QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &options, QStyle::SC_TitleBarCloseButton, sub);
        return sub->mapTo(area->viewport(), box.center());
    }
    // Mouse input as the toolkit delivers it to the widget under a point of
    // the viewport, the pointer not moving in between.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* target = area->viewport()->childAt(at);
        ASSERT_NE(target, nullptr);
        while (target && !qobject_cast<QMdiSubWindow*>(target)) target = target->parentWidget();
        ASSERT_NE(target, nullptr);
        const QPoint global = area->viewport()->mapToGlobal(at);
        QMouseEvent e(type, QPointF(target->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    void Click(QPoint at)
    {
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        if (area->viewport()->childAt(at)) Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        VclTest::ProcessMessages();
    }

    vestora_test::ScopedHook mainForm;
    TForm* parent = nullptr;
    TMDIClient* client = nullptr;
    QMdiArea* area = nullptr;
};

TEST_F(MdiCloseBoxTest, SevenWindowsCloseWithSevenClicks)
{
    ASSERT_NE(area, nullptr);
    for (int i = 0; i < 7; ++i) NewChild("Objekt");
    ASSERT_EQ(client->ChildCount(), 7);
    const QPoint at = CloseBox(TopFrame());
    // The pointer comes to the close box once; then it rests there.
    {
        QWidget* target = TopFrame();
        QMouseEvent move(QEvent::MouseMove, QPointF(target->mapFrom(area->viewport(), at)),
                         QPointF(area->viewport()->mapToGlobal(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    const int expected[7] = {6, 5, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) {
        Click(at);
        EXPECT_EQ(client->ChildCount(), expected[i]) << "click " << i + 1;
    }
}

TEST_F(MdiCloseBoxTest, AQuickSecondClickClosesNothingMore)
{
    ASSERT_NE(area, nullptr);
    for (int i = 0; i < 3; ++i) NewChild("Objekt");
    const QPoint at = CloseBox(TopFrame());
    // Press, release; press, double click, release: as the toolkit delivers
    // a double click.
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    VclTest::ProcessMessages();
    EXPECT_EQ(client->ChildCount(), 2);
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    VclTest::ProcessMessages();
    EXPECT_EQ(client->ChildCount(), 2);
    // The next single click closes the window again.
    Click(at);
    EXPECT_EQ(client->ChildCount(), 1);
}

}  // namespace
