// The tree: filling from a choice table with nested groups, sorting, and
// the arrow keys that do or do not leave the tree.
#include <cstdint>

#include "GridFixture.h"
#include "Kalix/lists/KaTreeView.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/ImgList.h"

namespace {

// Data is a pointer-sized slot that the fill uses for a number, not an address, so the bits are
// read back as an integer. Unsigned literals such as 1u then compare cleanly.
std::uintptr_t DataOf(TTreeNode* n) { return reinterpret_cast<std::uintptr_t>(n->Data); }

// Reads as A, G{B, H{E}, C}, D: seven nodes in all. A plain entry carries its number in the first
// field. A group has the SEL_GROUP marker there, so its number sits in the last field (7 for G, 8
// for H). Each SEL_GROUP_END closes the innermost open group, and SEL_END stops the fill.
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
    // ASSERT rather than EXPECT, because the lines below index the roots and must not run if one
    // is absent.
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
    // Levels count from 0 at the roots: G is 0, H is 1, E is 2.
    EXPECT_EQ(g->Item(1)->Item(0)->Level(), 2);
    // C follows the end of H in the table, so finding it as G's third child shows that closing a
    // group steps back one level and not to the root.
    EXPECT_EQ(DataOf(g->Item(2)), 3u);
    EXPECT_EQ(n->Root(2)->Text, "D");
    EXPECT_EQ(DataOf(n->Root(2)), 4u);
    // A second fill replaces the nodes.
    t->FillByParams();
    // Count covers nodes at every depth. Appending instead of replacing would give 14.
    EXPECT_EQ(n->Count(), 7);
}

TEST_F(TreeViewTest, SortedTreeAndAnUnclosedGroup)
{
    // M has no SEL_GROUP_END, so SEL_END has to finish both the group and the table. Z stands
    // before M here, which makes the sorted order differ from the table order.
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

// TreeKeyDown returns true when the key is used up and false when the tree should still handle it.
// It is called directly for the return value, while PressKey covers the whole key path.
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
    // A has no children, so the next visible node is G, Root(1). The target set for down is
    // ignored because Alt is not held and FocusWithoutAlt has not been switched on.
    VclTest::PressKey(VK_DOWN);
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), t->Tree());
    EXPECT_EQ(t->Selected(), t->Items()->Root(1));
    // The result is true with or without a target, so only the focus check below tells this case
    // from the earlier one.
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
    // The tree spans x 10 to 160, and the edit starts at 300 with the same top. No target is
    // assigned before the arrow keys are pressed, so the move to the right cannot come from one.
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
    // The focus is already on the edit from the step before. Without moving it back, the last
    // check would pass even if the key did nothing.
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
    // This event names the outer tree as sender, unlike OnChange, which passes on the inner tree.
    t->OnNodeDblClick = [&](TObject* sender, TTreeNode* node) {
        EXPECT_EQ(sender, t);
        opened.push_back(node);
    };
    t->OnDblClick = [&](TObject*) { ++plainDouble; };
    t->OnChange = [&](TObject* sender, TTreeNode*) { changes.push_back(sender); };
    VclTest::ShowAndActivate(form);
    TTreeNode* second = t->Tree()->VisibleNodes().at(1);
    // The middle of the second row: with a row height of 16 this is 16 + 8 = 24.
    int y = 1 * t->Tree()->ItemHeight + t->Tree()->ItemHeight / 2;
    VclTest::DoubleClick(t->Tree(), 40, y);
    VclTest::ProcessMessages();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], second);
    // A double click that hits a node goes to OnNodeDblClick in place of OnDblClick.
    EXPECT_EQ(plainDouble, 0);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0], t->Tree());  // the inner tree fires its events
    EXPECT_EQ(t->Selected(), second);
    // Below the nodes nothing opens.
    VclTest::DoubleClick(t->Tree(), 40, 145);
    VclTest::ProcessMessages();
    // Still the one entry from the first double click. The click at y 145 misses the rows even
    // with all seven nodes showing, as long as a row is at most 20 high (7 * 20 = 140).
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(TreeViewTest, ThePropertiesAreTheInnerTrees)
{
    auto* t = new TKaTreeView(form);
    t->SetParent(form);
    TKaTreeView_Internal* in = t->Tree();
    // One row per forwarded flag: the outer getter and setter, and a direct read of the inner
    // tree's own field.
    struct Flag {
        const char* name;
        std::function<bool()> outer;
        std::function<void(bool)> set;
        std::function<bool()> inner;
    } flags[] = {
        {"AutoExpand", [&] { return t->AutoExpand(); }, [&](bool v) { t->SetAutoExpand(v); }, [&] { return in->AutoExpand; }},
        {"HideSelection", [&] { return t->HideSelection(); }, [&](bool v) { t->SetHideSelection(v); }, [&] { return in->HideSelection; }},
        {"HotTrack", [&] { return t->HotTrack(); }, [&](bool v) { t->SetHotTrack(v); }, [&] { return in->HotTrack; }},
        {"ReadOnly", [&] { return t->ReadOnly(); }, [&](bool v) { t->SetReadOnly(v); }, [&] { return in->ReadOnly; }},
        {"RightClickSelect", [&] { return t->RightClickSelect(); }, [&](bool v) { t->SetRightClickSelect(v); }, [&] { return in->RightClickSelect; }},
        {"RowSelect", [&] { return t->RowSelect(); }, [&](bool v) { t->SetRowSelect(v); }, [&] { return in->RowSelect; }},
        {"ShowButtons", [&] { return t->ShowButtons(); }, [&](bool v) { t->SetShowButtons(v); }, [&] { return in->ShowButtons; }},
        {"ShowLines", [&] { return t->ShowLines(); }, [&](bool v) { t->SetShowLines(v); }, [&] { return in->ShowLines; }},
        {"ShowRoot", [&] { return t->ShowRoot(); }, [&](bool v) { t->SetShowRoot(v); }, [&] { return in->ShowRoot; }},
        {"ToolTips", [&] { return t->ToolTips(); }, [&](bool v) { t->SetToolTips(v); }, [&] { return in->ToolTips; }},
    };
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.name);
        const bool initial = f.outer();
        EXPECT_EQ(initial, f.inner());
        // Flipping the value found, instead of setting a fixed one, guarantees a real change
        // whatever the default is. The inner read proves the setter reached the tree, and the
        // outer read proves the getter follows it.
        f.set(!initial);
        EXPECT_EQ(f.inner(), !initial);
        EXPECT_EQ(f.outer(), !initial);
    }
    t->SetBorderStyle(bsNone);
    EXPECT_EQ(in->BorderStyle(), bsNone);
    t->SetChangeDelay(250);
    EXPECT_EQ(in->ChangeDelay, 250);
    auto* images = new TImageList(form);
    auto* states = new TImageList(form);
    t->SetImages(images);
    t->SetStateImages(states);
    EXPECT_EQ(in->Images(), images);
    EXPECT_EQ(t->StateImages(), states);
    // Deleted ahead of its owner, the form, while the tree still refers to it. The tree has to
    // drop the reference, or Images() would return a dangling pointer.
    delete images;
    EXPECT_EQ(t->Images(), nullptr);
}

TEST_F(TreeViewTest, TheTreesEventsReachTheFormThroughTheOuterTree)
{
    auto* t = new TKaTreeView(form);
    t->SetParent(form);
    t->SetBounds(10, 10, 200, 150);
    TKaTreeView_Internal* in = t->Tree();
    std::vector<std::string> log;
    auto name = [](TTreeNode* n) { return std::string(n ? n->Text.c_str() : "-"); };
    // Every logged event passes through here, so the sender is checked each time and the log keeps
    // both the order and the node's text at that moment.
    auto note = [&](const char* what, TObject* sender, TTreeNode* n) {
        EXPECT_EQ(sender, in) << what;
        log.push_back(std::string(what) + " " + name(n));
    };
    // The bool& arguments are left untouched in these handlers, so each action goes ahead with its
    // default answer.
    t->OnChanging = [&](TObject* s, TTreeNode* n, bool&) { note("changing", s, n); };
    t->OnExpanding = [&](TObject* s, TTreeNode* n, bool&) { note("expanding", s, n); };
    t->OnExpanded = [&](TObject* s, TTreeNode* n) { note("expanded", s, n); };
    t->OnCollapsing = [&](TObject* s, TTreeNode* n, bool&) { note("collapsing", s, n); };
    t->OnCollapsed = [&](TObject* s, TTreeNode* n) { note("collapsed", s, n); };
    t->OnDeletion = [&](TObject* s, TTreeNode* n) { note("deletion", s, n); };
    t->OnEditing = [&](TObject* s, TTreeNode* n, bool&) { note("editing", s, n); };
    t->OnEdited = [&](TObject* s, TTreeNode* n, AnsiString&) { note("edited", s, n); };
    int compared = 0;
    t->OnCompare = [&](TObject* s, TTreeNode* a, TTreeNode* b, int, int& c) {
        EXPECT_EQ(s, in);
        ++compared;
        // The arguments are swapped to reverse the order: for a = "A" and b = "G" the result is
        // positive, which puts A after G.
        c = std::strcmp(b->Text.c_str(), a->Text.c_str());
    };
    std::vector<TTreeNode*> imaged;
    t->OnGetImageIndex = [&](TObject* s, TTreeNode* n) {
        EXPECT_EQ(s, in);
        imaged.push_back(n);
    };
    const SelItem small[] = {{1, "A", nullptr, 0}, {SEL_GROUP, "G", nullptr, 7}, {2, "B", nullptr, 0},
                             {SEL_GROUP_END, nullptr, nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
    t->SetSortType(stText);
    // The comparison handler and sort type are in place before the fill, so the nodes come out in
    // the owner's order.
    t->SetParams(small);
    t->FillByParams();
    // The owner's comparison sorts: G before A.
    EXPECT_GT(compared, 0);
    ASSERT_EQ(t->Items()->Root(0)->Text, "G");
    VclTest::ShowAndActivate(form);
    in->SetFocus();
    VclTest::ProcessMessages();
    TTreeNode* g = t->Items()->Root(0);
    t->SetSelected(g);
    // Right expands the selected G and Left collapses it again. F2 then opens the editor, the
    // typed H replaces the old text, and Return commits it. Each step adds its pair of entries to
    // the log.
    VclTest::PressKey(VK_RIGHT);
    VclTest::PressKey(VK_LEFT);
    VclTest::PressKey(VK_F2);
    VclTest::TypeText("H");
    VclTest::PressKey(VK_RETURN);
    EXPECT_EQ(g->Text, "H");
    in->Repaint();
    VclTest::ProcessMessages();
    EXPECT_FALSE(imaged.empty());
    // A new fill gives up the old nodes, each told to the form.
    t->FillByParams();
    // "edited G" shows the old text because the event fires before the new one is stored, while
    // the deletion already says H. Deletions run from the last root back, children before their
    // parent: A, then B, then H. The first fill logged none, as the tree was empty.
    EXPECT_EQ(log, (std::vector<std::string>{"changing G", "expanding G", "expanded G", "collapsing G", "collapsed G",
                                             "editing G", "edited G", "deletion A", "deletion B", "deletion H"}));
    // The tree outlives this body, and its nodes are still to be deleted. The handler holds
    // references to locals such as log, so it must be cleared before they go out of scope.
    t->OnDeletion = nullptr;
}

}  // namespace
