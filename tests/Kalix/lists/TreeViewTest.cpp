// The tree: filling from a choice table with nested groups, sorting, and
// the arrow keys that do or do not leave the tree.
#include <cstdint>

#include "GridFixture.h"
#include "Kalix/lists/KaTreeView.h"

#include <vector>

namespace {

std::uintptr_t DataOf(TTreeNode* n) { return reinterpret_cast<std::uintptr_t>(n->Data); }

const SelItem table[] = {
    {1, "A", nullptr, 0},      {SEL_GROUP, "G", nullptr, 7}, {2, "B", nullptr, 0},    {SEL_GROUP, "H", nullptr, 8},
    {5, "E", nullptr, 0},      {SEL_GROUP_END, nullptr, nullptr, 0}, {3, "C", nullptr, 0},
    {SEL_GROUP_END, nullptr, nullptr, 0}, {4, "D", nullptr, 0}, {SEL_END, nullptr, nullptr, 0},
};

using TreeViewTest = GridFixture;

TEST_F(TreeViewTest, TableGroupsOpenSubTreesToAnyDepth)
{
    auto* t = new TKaTreeView(form);
    t->SetParent(form);
    t->SetParams(table);
    t->FillByParams();
    TTreeNodes* n = t->Items();
    ASSERT_EQ(n->RootCount(), 3);
    EXPECT_EQ(n->Root(0)->Text, "A");
    EXPECT_EQ(DataOf(n->Root(0)), 1u);
    TTreeNode* g = n->Root(1);
    EXPECT_EQ(g->Text, "G");
    EXPECT_EQ(DataOf(g), 7u);
    ASSERT_EQ(g->Count(), 3);
    EXPECT_EQ(g->Item(0)->Text, "B");
    EXPECT_EQ(g->Item(1)->Text, "H");
    ASSERT_EQ(g->Item(1)->Count(), 1);
    EXPECT_EQ(g->Item(1)->Item(0)->Text, "E");
    EXPECT_EQ(g->Item(1)->Item(0)->Level(), 2);
    EXPECT_EQ(DataOf(g->Item(2)), 3u);
    EXPECT_EQ(n->Root(2)->Text, "D");
    EXPECT_EQ(DataOf(n->Root(2)), 4u);
    // A second fill replaces the nodes.
    t->FillByParams();
    EXPECT_EQ(n->Count(), 7);
}

TEST_F(TreeViewTest, SortedTreeAndAnUnclosedGroup)
{
    const SelItem open[] = {{9, "Z", nullptr, 0}, {SEL_GROUP, "M", nullptr, 1}, {2, "B", nullptr, 0},
                            {SEL_END, nullptr, nullptr, 0}};
    auto* t = new TKaTreeView(form);
    t->SetParent(form);
    t->SetSortType(stText);
    t->SetParams(open);
    t->FillByParams();
    ASSERT_EQ(t->Items()->RootCount(), 2);
    EXPECT_EQ(t->Items()->Root(0)->Text, "M");
    EXPECT_EQ(t->Items()->Root(1)->Text, "Z");
    EXPECT_EQ(t->Items()->Root(0)->Item(0)->Text, "B");
}

TEST_F(TreeViewTest, AltArrowsGoToTheirTargetsOnlyAndPlainArrowsStayWithoutTheFlag)
{
    auto* t = new TKaTreeView(form);
    t->SetParent(form);
    t->SetBounds(10, 10, 150, 150);
    auto* below = new TKaStringEdit(form);
    below->SetParent(form);
    below->SetBounds(10, 200, 100, 20);
    t->SetParams(table);
    t->FillByParams();
    VclTest::ShowAndActivate(form);
    EXPECT_TRUE(t->TreeKeyDown(VK_DOWN, TShiftState() << ssAlt));  // consumed, no target
    EXPECT_FALSE(t->TreeKeyDown(VK_DOWN, TShiftState()));          // to the tree
    t->SetaaDown(below);
    t->Tree()->SetFocus();
    VclTest::ProcessMessages();
    // A plain arrow moves the selection; the focus stays in the tree.
    t->SetSelected(t->Items()->Root(0));
    VclTest::PressKey(VK_DOWN);
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), t->Tree());
    EXPECT_EQ(t->Selected(), t->Items()->Root(1));
    EXPECT_TRUE(t->TreeKeyDown(VK_DOWN, TShiftState() << ssAlt));
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), below);
}

TEST_F(TreeViewTest, WithFocusWithoutAltArrowsLeaveOnlyTowardsAControl)
{
    auto* t = new TKaTreeView(form);
    t->SetParent(form);
    t->SetBounds(10, 10, 150, 150);
    auto* right = new TKaStringEdit(form);
    right->SetParent(form);
    right->SetBounds(300, 10, 100, 20);
    t->FocusWithoutAlt = true;
    t->SetParams(table);
    t->FillByParams();
    VclTest::ShowAndActivate(form);
    t->Tree()->SetFocus();
    VclTest::ProcessMessages();
    // Nothing to the left: the key stays with the tree, the focus too.
    VclTest::PressKey(VK_LEFT);
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), t->Tree());
    VclTest::PressKey(VK_RIGHT);
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), right);
    // Alt with an arrow goes straight to the target.
    t->FocusWithoutAlt = false;
    t->SetaaDown(right);
    t->Tree()->SetFocus();
    VclTest::ProcessMessages();
    VclTest::PressKey(VK_DOWN, TShiftState() << ssAlt);
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), right);
}

TEST_F(TreeViewTest, ADoubleClickOpensTheNodeAndTheTreesEventsAreForwarded)
{
    auto* t = new TKaTreeView(form);
    t->SetParent(form);
    t->SetBounds(10, 10, 150, 150);
    t->SetParams(table);
    t->FillByParams();
    std::vector<TTreeNode*> opened;
    std::vector<TObject*> changes;
    int plainDouble = 0;
    t->OnNodeDblClick = [&](TObject* sender, TTreeNode* node) {
        EXPECT_EQ(sender, t);
        opened.push_back(node);
    };
    t->OnDblClick = [&](TObject*) { ++plainDouble; };
    t->OnChange = [&](TObject* sender, TTreeNode*) { changes.push_back(sender); };
    VclTest::ShowAndActivate(form);
    TTreeNode* second = t->Tree()->VisibleNodes().at(1);
    int y = 1 * t->Tree()->ItemHeight + t->Tree()->ItemHeight / 2;
    VclTest::DoubleClick(t->Tree(), 40, y);
    VclTest::ProcessMessages();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], second);
    EXPECT_EQ(plainDouble, 0);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0], t->Tree());  // the inner tree fires its events
    EXPECT_EQ(t->Selected(), second);
    // Below the nodes nothing opens.
    VclTest::DoubleClick(t->Tree(), 40, 145);
    VclTest::ProcessMessages();
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
