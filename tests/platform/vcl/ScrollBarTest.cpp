// The scroll bar control: range and page limits, and a user's moves
// arriving as OnScroll and OnChange.
#include <gtest/gtest.h>

#include <QScrollBar>

#include <memory>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/ScrollBar.h"
#include "platform/vcl/Testing.h"

namespace {

TEST(ScrollBar, PositionStaysInsideRangeAndPage)
{
    TScrollBar bar(nullptr);
    bar.SetParams(50, 0, 99);
    bar.SetPageSize(10);
    EXPECT_EQ(bar.MaxPosition(), 90);
    EXPECT_EQ(bar.Position(), 50);
    bar.SetPosition(95);
    EXPECT_EQ(bar.Position(), 90);
    bar.SetPosition(-4);
    EXPECT_EQ(bar.Position(), 0);
    bar.SetParams(3, 10, 5);  // max below min: an empty range at min
    EXPECT_EQ(bar.Min(), 10);
    EXPECT_EQ(bar.Max(), 10);
    EXPECT_EQ(bar.Position(), 10);
}

TEST(ScrollBar, UserMovesArriveAsScrollAndChange)
{
    std::unique_ptr<TForm> form(CreateComponent<TForm>(nullptr));
    form->SetBounds(10, 10, 200, 200);
    auto* bar = new TScrollBar(form.get());
    bar->SetKind(sbVertical);
    bar->SetParent(form.get());
    bar->SetBounds(0, 0, 16, 150);
    bar->SetParams(0, 0, 99);
    bar->SetPageSize(10);
    std::vector<TScrollCode> codes;
    int changes = 0;
    bar->OnScroll = [&](TObject*, TScrollCode code, int& pos) {
        codes.push_back(code);
        if (code == scBottom) pos = 42;  // the handler may change the new position
    };
    bar->OnChange = [&](TObject*) { ++changes; };
    VclTest::ShowAndActivate(form.get());
    auto* q = dynamic_cast<QScrollBar*>(PeerWidget(bar));
    ASSERT_NE(q, nullptr);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->orientation(), Qt::Vertical);
    EXPECT_EQ(q->maximum(), 90);
    EXPECT_EQ(q->pageStep(), 10);
    q->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->Position(), 1);
    q->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->Position(), 11);
    q->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar->Position(), 42);
    EXPECT_EQ(q->value(), 42);
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0], scLineDown);
    EXPECT_EQ(codes[1], scPageDown);
    EXPECT_EQ(codes[2], scBottom);
    EXPECT_EQ(changes, 3);
    // A change by the program does not report a scroll.
    bar->SetPosition(5);
    EXPECT_EQ(codes.size(), 3u);
    EXPECT_EQ(q->value(), 5);
}

// A grid whose rows do not fit shows a vertical scroll bar at its right edge
// (outside the cells); moving it moves the first row in view. Rows that fit
// show none.
TEST(ScrollBar, AGridScrollsRowsThatDoNotFit)
{
    std::unique_ptr<TForm> form(CreateComponent<TForm>(nullptr));
    form->SetBounds(10, 10, 400, 300);
    auto* grid = new TStringGrid(form.get());
    grid->SetParent(form.get());
    grid->SetGridLineWidth(0);
    grid->SetDefaultRowHeight(20);
    grid->SetBounds(0, 0, 300, 200);
    grid->SetRowCount(26);
    VclTest::ShowAndActivate(form.get());
    VclTest::ProcessMessages();
    const int fullWidth = grid->Width();
    ASSERT_TRUE(grid->VertScrollBarVisible());
    EXPECT_LT(grid->ClientWidth(), fullWidth);
    const int widthWithBar = grid->ClientWidth();
    QScrollBar* bar = PeerWidget(grid)->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    const int visible = grid->VisibleRowCount();
    EXPECT_EQ(visible, grid->ClientHeight() / 20);
    EXPECT_EQ(bar->maximum(), 26 - visible);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(grid->TopRow(), 26 - visible) << "the last row comes into view";
    // Moving the current cell down scrolls the bar with it.
    grid->SetTopRow(0);
    EXPECT_EQ(bar->value(), 0);
    grid->SetRow(25);
    EXPECT_EQ(bar->value(), grid->TopRow());
    EXPECT_GT(grid->TopRow(), 0);

    // Ten rows of 20 pixels fit into 200: no bar, the whole width for cells.
    grid->SetRowCount(9);
    EXPECT_FALSE(grid->VertScrollBarVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_GT(grid->ClientWidth(), widthWithBar);
}

}  // namespace
