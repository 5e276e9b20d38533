// The tree view: expanding and collapsing with their events, the change of
// the selection, deletion, sorting by the owner's comparison, editing a
// node's text in place, and how the look properties change what is drawn
// and what the mouse does.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "VclTestUtil.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/TreeView.h"

namespace {

// Drives one small tree through simulated clicks, keys and direct calls, then checks its events,
// the state of its nodes and the drawing operations a recording device context collects. SetUp
// builds a new form and tree for each test. The helpers work out pixel positions from the tree's
// own NodeRect and GetHitArea, so a click follows the layout as it is at that moment. Paint and
// Fills turn the look into data that can be compared. The tree starts collapsed, with nothing
// selected and with the focus, and the key tests depend on that.
class TreeViewTest : public VclFixture {
 protected:
  // A tree "Kraj" (children "Okres A" with "Obec 1", and "Okres B"), then
  // "Stát".
  void SetUp() override {
    VclFixture::SetUp();
    f = NewForm();
    t = Add<TTreeView>(f, 10, 10, 200, 150);
    kraj = t->Items()->AddChild(nullptr, "Kraj");
    okresA = t->Items()->AddChild(kraj, "Okres A");
    obec = t->Items()->AddChild(okresA, "Obec 1");
    okresB = t->Items()->AddChild(kraj, "Okres B");
    stat = t->Items()->AddChild(nullptr, "Stát");
    // Stands below the tree, which ends at 10 + 150 = 160, and gives the focus somewhere else to
    // go.
    other = Add<TProbe>(f, 10, 200, 50, 20);
    VclTest::ShowAndActivate(f);
    t->SetFocus();
  }
  void TearDown() override {
    // Handlers refer to the test's locals; the tree outlives them.
    t->OnDeletion = nullptr;
    // The base deletes the form and the tree with it, so the handler has to be gone before this
    // call.
    VclFixture::TearDown();
  }
  // The middle of a node's row, at x.
  int RowY(TTreeNode* n) {
    TRect r = t->NodeRect(n, false);
    return (r.top + r.bottom) / 2;
  }
  // Walks along the middle of the row from the left and returns the first button pixel plus 2, so
  // that a click lands inside the button: one starting at 5 gives 7. The result is -1 if the first
  // 100 pixels hold no button, which the layout test uses to show that there is none.
  int ButtonX(TTreeNode* n) {
    for (int x = 0; x < 100; ++x)
      if (t->GetHitArea(x, RowY(n)) == thButton) return x + 2;
    return -1;
  }
  int LabelX(TTreeNode* n) { return t->NodeRect(n, true).left + 3; }
  // Records drawing operations instead of pixels, so tests can ask for colours, pens and texts.
  // Each call paints afresh; an earlier recording does not follow later changes of the tree.
  std::unique_ptr<TRecordingDC> Paint() {
    auto dc = std::make_unique<TRecordingDC>();
    t->PaintTo(dc->Handle(), 0, 0);
    return dc;
  }
  // Fill rectangles drawn in a colour.
  static std::vector<TRect> Fills(const TRecordingDC& dc, TColor colour) {
    std::vector<TRect> out;
    for (const auto& op : dc.Ops())
      if (op.Kind == TRecordingDC::opFillRect && op.Brush.Color == colour) out.push_back(op.Rect);
    return out;
  }

  TTestForm* f = nullptr;
  TTreeView* t = nullptr;
  TProbe* other = nullptr;
  // The nodes belong to the tree. Once a test has deleted one, its pointer here must not be
  // followed.
  TTreeNode *kraj = nullptr, *okresA = nullptr, *obec = nullptr, *okresB = nullptr, *stat = nullptr;
};

TEST_F(TreeViewTest, ButtonsAndKeysExpandAndCollapseThroughTheirEvents) {
  std::vector<std::string> log;
  bool refuseCollapse = false;
  // The flag is left alone here and the node still opens, so it arrives as true and a handler need
  // only act to refuse.
  t->OnExpanding = [&](TObject* s, TTreeNode* n, bool&) {
    EXPECT_EQ(s, t);
    log.push_back("expanding " + std::string(n->Text.c_str()));
  };
  t->OnExpanded = [&](TObject*, TTreeNode* n) { log.push_back("expanded " + std::string(n->Text.c_str())); };
  t->OnCollapsing = [&](TObject*, TTreeNode* n, bool& allow) {
    log.push_back("collapsing " + std::string(n->Text.c_str()));
    allow = !refuseCollapse;
  };
  t->OnCollapsed = [&](TObject*, TTreeNode* n) { log.push_back("collapsed " + std::string(n->Text.c_str())); };

  VclTest::Click(t, ButtonX(kraj), RowY(kraj));
  EXPECT_TRUE(kraj->Expanded);
  // The button opens the node without selecting it.
  EXPECT_EQ(t->Selected(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"expanding Kraj", "expanded Kraj"}));
  // The rows are Kraj, Okres A, Okres B and Stát. Obec 1 does not count, because Okres A is still
  // closed.
  EXPECT_EQ(t->VisibleNodes().size(), 4u);
  // Right opens the selected node, Left closes it.
  log.clear();
  // The arrow keys act on the selected node, and the click on the button selected none.
  t->SetSelected(okresA);
  VclTest::PressKey(VK_RIGHT);
  EXPECT_TRUE(okresA->Expanded);
  refuseCollapse = true;
  VclTest::PressKey(VK_LEFT);
  EXPECT_TRUE(okresA->Expanded);
  refuseCollapse = false;
  VclTest::PressKey(VK_LEFT);
  EXPECT_FALSE(okresA->Expanded);
  // Okres A is asked twice about collapsing but collapses once: the refused Left raises only the
  // first event of the pair.
  EXPECT_EQ(log, (std::vector<std::string>{"expanding Okres A", "expanded Okres A", "collapsing Okres A",
                                           "collapsing Okres A", "collapsed Okres A"}));
  // A node without children does not open.
  log.clear();
  stat->Expand(false);
  EXPECT_FALSE(stat->Expanded);
  EXPECT_TRUE(log.empty());
  // A refused expansion leaves the node closed.
  t->OnExpanding = [](TObject*, TTreeNode*, bool& allow) { allow = false; };
  // Okres A was closed by the last Left, so staying closed here can only come from the refusal.
  okresA->Expand(false);
  EXPECT_FALSE(okresA->Expanded);
}

TEST_F(TreeViewTest, CollapsingMovesAHiddenSelectionToTheCollapsedNode) {
  // With true the call opens the whole branch, so Obec 1 has a visible row before it is selected.
  kraj->Expand(true);
  ASSERT_TRUE(okresA->Expanded);
  std::vector<TTreeNode*> changes;
  t->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n); };
  t->SetSelected(obec);
  kraj->Collapse(false);
  EXPECT_EQ(t->Selected(), kraj);
  // Two changes are told: the selection made by the test, then the move to Kraj, because Obec 1
  // lost its row.
  EXPECT_EQ(changes, (std::vector<TTreeNode*>{obec, kraj}));
  // Recursion closes the sub-nodes as well.
  kraj->Expand(false);
  kraj->Collapse(true);
  EXPECT_FALSE(okresA->Expanded);
}

TEST_F(TreeViewTest, ChangingMayRefuseANewSelection) {
  kraj->Expand(false);
  // Selected before the handlers are set, so this change appears neither in the list nor in the
  // count.
  t->SetSelected(kraj);
  std::vector<TTreeNode*> asked;
  int changes = 0;
  t->OnChange = [&](TObject*, TTreeNode*) { ++changes; };
  t->OnChanging = [&](TObject*, TTreeNode* n, bool& allow) {
    asked.push_back(n);
    allow = n != okresA;
  };
  // Kraj is open, so the row below it is Okres A, the one node the handler refuses.
  VclTest::PressKey(VK_DOWN);
  EXPECT_EQ(t->Selected(), kraj);
  VclTest::Click(t, LabelX(okresB), RowY(okresB));
  EXPECT_EQ(t->Selected(), okresB);
  EXPECT_EQ(asked, (std::vector<TTreeNode*>{okresA, okresB}));
  // Two nodes were asked about but only Okres B was taken: a refused selection raises no OnChange.
  EXPECT_EQ(changes, 1);
}

TEST_F(TreeViewTest, AutoExpandOpensTheSelectedNodeAndClosesTheOneBefore) {
  t->AutoExpand = true;
  t->SetSelected(kraj);
  EXPECT_TRUE(kraj->Expanded);
  t->SetSelected(okresA);
  // Kraj holds the new node and stays open.
  EXPECT_TRUE(kraj->Expanded);
  EXPECT_TRUE(okresA->Expanded);
  t->SetSelected(okresB);
  EXPECT_FALSE(okresA->Expanded);
  // Only the node given up closes, not its parents.
  t->SetSelected(stat);
  EXPECT_TRUE(kraj->Expanded);
  // Now Kraj itself is the node given up, so it closes, whereas leaving its child Okres B kept it
  // open.
  t->SetSelected(kraj);
  t->SetSelected(stat);
  EXPECT_FALSE(kraj->Expanded);
}

TEST_F(TreeViewTest, DeletionTellsOfEveryNodeChildrenFirst) {
  kraj->Expand(true);
  t->SetSelected(obec);
  std::vector<std::string> gone;
  t->OnDeletion = [&](TObject* s, TTreeNode* n) {
    EXPECT_EQ(s, t);
    gone.push_back(n->Text.c_str());
  };
  t->Items()->Delete(okresA);
  EXPECT_EQ(gone, (std::vector<std::string>{"Obec 1", "Okres A"}));
  // The selected Obec 1 went with its parent. The selection becomes empty and does not pass to a
  // neighbour.
  EXPECT_EQ(t->Selected(), nullptr);
  EXPECT_EQ(kraj->Count(), 1);
  gone.clear();
  t->Items()->Clear();
  // Clearing starts from the last top-level node, so Stát comes first. Within Kraj the child still
  // goes before its parent.
  EXPECT_EQ(gone, (std::vector<std::string>{"Stát", "Okres B", "Kraj"}));
  EXPECT_EQ(t->Items()->Count(), 0);
}

TEST_F(TreeViewTest, SortingAsksTheOwnersComparisonWhenThereIsOne) {
  t->AlphaSort();
  EXPECT_EQ(t->Items()->Root(0), kraj);
  int asked = 0;
  // The reverse order.
  t->OnCompare = [&](TObject*, TTreeNode* a, TTreeNode* b, int, int& compare) {
    ++asked;
    // The arguments are swapped to reverse the order. For a = Kraj and b = Stát, strcmp("Stát",
    // "Kraj") is positive, which places Kraj after Stát.
    compare = std::strcmp(b->Text.c_str(), a->Text.c_str());
  };
  t->AlphaSort();
  EXPECT_GT(asked, 0);
  EXPECT_EQ(t->Items()->Root(0), stat);
  EXPECT_EQ(t->Items()->Root(1), kraj);
  // The sort reaches below the top level: Okres B now comes before Okres A.
  EXPECT_EQ(kraj->Item(0), okresB);
}

TEST_F(TreeViewTest, F2EditsTheTextInPlace) {
  t->SetSelected(stat);
  std::vector<std::string> edited;
  t->OnEditing = [&](TObject*, TTreeNode* n, bool& allow) { allow = n != kraj; };
  // The text comes by reference, and what the handler leaves in it is stored. The log takes it
  // before the replacement, so it holds "x" while the node gets "Země".
  t->OnEdited = [&](TObject*, TTreeNode*, AnsiString& s) {
    edited.push_back(s.c_str());
    if (s == "x") s = "Země";
  };
  VclTest::PressKey(VK_F2);
  ASSERT_TRUE(t->IsEditing());
  ASSERT_NE(t->EditControl(), nullptr);
  EXPECT_EQ(VclTest::FocusedControl(), t->EditControl());
  EXPECT_EQ(t->EditControl()->Text(), "Stát");
  // The whole text is selected: typing replaces it.
  VclTest::TypeText("x");
  VclTest::PressKey(VK_RETURN);
  EXPECT_FALSE(t->IsEditing());
  EXPECT_EQ(stat->Text, "Země");
  EXPECT_EQ(edited, (std::vector<std::string>{"x"}));
  EXPECT_EQ(VclTest::FocusedControl(), t);
  // Escape gives the editing up.
  ASSERT_TRUE(stat->EditText());
  VclTest::TypeText("Pryč");
  VclTest::PressKey(VK_ESCAPE);
  EXPECT_EQ(stat->Text, "Země");
  // The count stays at 1 because giving up the edit raises no OnEdited.
  EXPECT_EQ(edited.size(), 1u);
  // Leaving the edit stores what it holds.
  ASSERT_TRUE(stat->EditText());
  VclTest::TypeText("Svět");
  other->SetFocus();
  VclTest::ProcessMessages();
  EXPECT_FALSE(t->IsEditing());
  EXPECT_EQ(stat->Text, "Svět");
  // OnEditing refuses Kraj; a read-only tree edits nothing.
  EXPECT_FALSE(kraj->EditText());
  t->ReadOnly = true;
  // The focus is still on the other control, and F2 must reach the tree for the check to mean
  // anything. Stát is still selected and OnEditing allows it, so only ReadOnly can stop the edit.
  t->SetFocus();
  VclTest::PressKey(VK_F2);
  EXPECT_FALSE(t->IsEditing());
}

TEST_F(TreeViewTest, APressAnywhereOnARowSelectsItsNode) {
  // At 190 the press is far to the right of the short text but still within the tree's width of
  // 200.
  VclTest::Click(t, 190, RowY(stat));
  EXPECT_EQ(t->Selected(), stat);
  VclTest::Click(t, LabelX(kraj), RowY(kraj));
  EXPECT_EQ(t->Selected(), kraj);
  // Below the last row nothing changes.
  VclTest::Click(t, LabelX(stat), 140);
  EXPECT_EQ(t->Selected(), kraj);
}

TEST_F(TreeViewTest, TheRightButtonSelectsOnlyWithRightClickSelect) {
  t->SetSelected(kraj);
  VclTest::Click(t, LabelX(stat), RowY(stat), mbRight);
  EXPECT_EQ(t->Selected(), kraj);
  t->RightClickSelect = true;
  VclTest::Click(t, LabelX(stat), RowY(stat), mbRight);
  EXPECT_EQ(t->Selected(), stat);
}

TEST_F(TreeViewTest, ButtonsRootAndLinesChangeTheLayout) {
  // With ShowRoot a top-level node has a button column of its own.
  TTreeNode* n = nullptr;
  EXPECT_EQ(t->GetHitArea(ButtonX(kraj), RowY(kraj), &n), thButton);
  EXPECT_EQ(n, kraj);
  const int withRoot = t->NodeRect(kraj, true).left;
  t->ShowRoot = false;
  // Without ShowRoot the column of the top level goes, and the text moves left by exactly one
  // Indent.
  EXPECT_EQ(t->NodeRect(kraj, true).left, withRoot - t->Indent);
  EXPECT_EQ(ButtonX(kraj), -1);
  t->ShowRoot = true;
  // Without buttons a click left of the text opens nothing.
  t->ShowButtons = false;
  EXPECT_EQ(ButtonX(kraj), -1);
  VclTest::Click(t, withRoot - 8, RowY(kraj));
  EXPECT_FALSE(kraj->Expanded);
  // Lines are dotted; without ShowLines none are drawn.
  auto dotted = [&] {
    auto dc = Paint();
    int count = 0;
    for (const auto& op : dc->Ops())
      if (op.Kind == TRecordingDC::opLine && op.Pen.Style == psDot) ++count;
    return count;
  };
  // The line of a node's column in its row goes on down to a later
  // sibling, and ends at the last one.
  auto lowestDotBelow = [&](TTreeNode* n) {
    // Looks only at vertical dotted lines in the node's own column and inside its row, and returns
    // their lowest y, or -1 if there are none. The column is found from the text: with the text at
    // 40 and an Indent of 20 it would be 40 - 10 - 2 = 28.
    auto dc = Paint();
    int lowest = -1;
    TRect row = t->NodeRect(n, false);
    const int x = t->NodeRect(n, true).left - t->Indent / 2 - 2;
    for (const auto& op : dc->Ops())
      if (op.Kind == TRecordingDC::opLine && op.Pen.Style == psDot && op.From.x == x && op.To.x == x &&
          std::min(op.From.y, op.To.y) >= row.top && std::max(op.From.y, op.To.y) <= row.bottom)
        lowest = std::max(lowest, std::max(op.From.y, op.To.y));
    return lowest;
  };
  // Stát is the last top-level node, so its line stops at the middle of the row.
  EXPECT_EQ(lowestDotBelow(stat), RowY(stat));
  kraj->Expand(false);
  EXPECT_GT(dotted(), 0);
  // Okres B follows as a sibling, so the line beside Okres A runs on to the bottom of the row.
  EXPECT_EQ(lowestDotBelow(okresA), t->NodeRect(okresA, false).bottom);
  t->ShowLines = false;
  EXPECT_EQ(dotted(), 0);
}

TEST_F(TreeViewTest, TheSelectionShowsByFocusHideSelectionAndRowSelect) {
  t->SetSelected(stat);
  VclTest::ProcessMessages();
  auto dc = Paint();
  auto fills = Fills(*dc, clHighlight);
  ASSERT_EQ(fills.size(), 1u);
  // The tree is 200 wide and its border takes 2 on each side, leaving 196. Without RowSelect the
  // fill covers less than that.
  EXPECT_LT(fills[0].Width(), t->Width() - 4);
  t->RowSelect = true;
  dc = Paint();
  fills = Fills(*dc, clHighlight);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Width(), t->Width() - 4);
  // Without the focus the selection is hidden, or grey without
  // HideSelection.
  other->SetFocus();
  VclTest::ProcessMessages();
  dc = Paint();
  EXPECT_TRUE(Fills(*dc, clHighlight).empty());
  // HideSelection is on unless a test turns it off, so the grey fill is missing as well.
  EXPECT_EQ(Fills(*dc, clBtnFace).size(), 0u);
  t->HideSelection = false;
  dc = Paint();
  EXPECT_EQ(Fills(*dc, clBtnFace).size(), 1u);
}

TEST_F(TreeViewTest, HotTrackingFollowsTheMouse) {
  VclTest::MouseMove(t, LabelX(stat), RowY(stat));
  // The hot node is tracked even while HotTrack is off; the property only decides whether it is
  // drawn differently.
  EXPECT_EQ(t->HotNode(), stat);
  auto dc = Paint();
  EXPECT_FALSE(dc->FindText("Stát")->Font.Style.Contains(fsUnderline));
  t->HotTrack = true;
  dc = Paint();
  const auto* hot = dc->FindText("Stát");
  ASSERT_NE(hot, nullptr);
  EXPECT_TRUE(hot->Font.Style.Contains(fsUnderline));
  EXPECT_EQ(hot->TextColor, clBlue);
  EXPECT_FALSE(dc->FindText("Kraj")->Font.Style.Contains(fsUnderline));
  // Off the texts nothing is hot.
  VclTest::MouseMove(t, 190, RowY(stat));
  EXPECT_EQ(t->HotNode(), nullptr);
}

TEST_F(TreeViewTest, ImagesAreAskedForAndDrawnBeforeTheText) {
  auto* images = new TImageList(f);
  images->SetWidth(16);
  images->SetHeight(16);
  TBitmap strip;
  // Three images side by side, so the indexes 0, 1 and 2 that the handler below gives out all
  // exist.
  strip.SetSize(16 * 3, 16);
  images->AddMasked(&strip, clWhite);
  auto* states = new TImageList(f);
  states->SetWidth(12);
  states->SetHeight(12);
  TBitmap marks;
  marks.SetSize(12 * 2, 12);
  states->AddMasked(&marks, clWhite);
  const int plainLeft = t->NodeRect(stat, true).left;
  t->SetImages(images);
  // The text moves by the image's width of 16 and a gap of 2.
  EXPECT_EQ(t->NodeRect(stat, true).left, plainLeft + 18);
  std::vector<TTreeNode*> asked;
  t->OnGetImageIndex = [&](TObject*, TTreeNode* n) {
    asked.push_back(n);
    n->ImageIndex = n == stat ? 1 : 0;
    n->SelectedIndex = 2;
  };
  auto dc = Paint();
  // Kraj is closed, so only the two visible rows are asked about, once each and from the top down.
  EXPECT_EQ(asked, (std::vector<TTreeNode*>{kraj, stat}));
  EXPECT_EQ(dc->Count(TRecordingDC::opBitmap), 2);
  // A state image comes before the image.
  stat->StateIndex = 0;
  t->SetStateImages(states);
  // The state image adds its bare width of 12, with no gap of its own.
  EXPECT_EQ(t->NodeRect(stat, true).left, plainLeft + 18 + 12);
  EXPECT_EQ(t->GetHitArea(plainLeft + 3, RowY(stat)), thStateIcon);
  // The state image takes the first 12 pixels from plainLeft, so 3 falls on it and 15 on the image
  // after it.
  EXPECT_EQ(t->GetHitArea(plainLeft + 15, RowY(stat)), thIcon);
  dc = Paint();
  // Two images and one state image: Kraj has no state index yet.
  EXPECT_EQ(dc->Count(TRecordingDC::opBitmap), 3);
  // A handler that deletes a node does not leave the paint on it.
  t->OnGetImageIndex = [&](TObject*, TTreeNode* n) {
    // Stát goes while the row above it is being prepared, so the paint must not go on using a node
    // it found earlier.
    if (n == kraj) t->Items()->Delete(stat);
  };
  dc = Paint();
  EXPECT_EQ(t->Items()->RootCount(), 1);
  EXPECT_EQ(dc->FindText("Stát"), nullptr);
  // Stát no longer exists, and another paint would hand its old pointer to Delete again.
  t->OnGetImageIndex = nullptr;
  // A list that goes away is dropped.
  kraj->StateIndex = 1;
  EXPECT_EQ(t->NodeRect(kraj, true).left, plainLeft + 18 + 12);
  delete states;
  EXPECT_EQ(t->StateImages(), nullptr);
  // Kraj keeps its state index, but without a list it takes no room and the text moves back by 12.
  EXPECT_EQ(t->NodeRect(kraj, true).left, plainLeft + 18);
}

TEST_F(TreeViewTest, ACutOffTextShowsItsToolTip) {
  // The new node is added at the end, so the rows of Kraj and Stát stay where they were.
  TTreeNode* longNode = t->Items()->AddChild(nullptr, "Velmi dlouhý název uzlu, který se do stromu nevejde");
  VclTest::MouseMove(t, LabelX(longNode), RowY(longNode));
  EXPECT_EQ(t->ToolTipText(), longNode->Text);
  VclTest::MouseMove(t, LabelX(stat), RowY(stat));
  EXPECT_TRUE(t->ToolTipText().IsEmpty());
  t->ToolTips = false;
  VclTest::MouseMove(t, LabelX(longNode), RowY(longNode));
  EXPECT_TRUE(t->ToolTipText().IsEmpty());
}

TEST_F(TreeViewTest, TheBorderTakesTwoPixels) {
  EXPECT_EQ(t->GetNodeAt(5, 1), nullptr);
  // The first row starts at y 2, under the border, so 3 is on Kraj while 1 is still on the border.
  EXPECT_EQ(t->GetNodeAt(5, 3), kraj);
  auto dc = Paint();
  EXPECT_GT(dc->Count(TRecordingDC::opLine), 0);
  t->SetBorderStyle(bsNone);
  EXPECT_EQ(t->GetNodeAt(5, 1), kraj);
  EXPECT_EQ(t->NodeRect(kraj, false).top, 0);
}

TEST_F(TreeViewTest, ChangeDelayTellsOfTheLastOfQuickChangesOnly) {
  t->ChangeDelay = 30;
  std::vector<TTreeNode*> changes;
  t->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n); };
  t->SetSelected(kraj);
  t->SetSelected(stat);
  VclTest::ProcessMessages();
  EXPECT_TRUE(changes.empty());
  auto start = std::chrono::steady_clock::now();
  // The limit of five seconds is far above the delay of 30 milliseconds, which leaves room for a
  // slow machine.
  while (changes.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    Application->HandleMessage();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], stat);
  // Without a delay the change is told at once.
  t->ChangeDelay = 0;
  t->SetSelected(kraj);
  // No messages are served between the selection and this check, so the handler must have run
  // inside SetSelected.
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(TreeViewTest, RendersToAPicture) {
  kraj->Expand(true);
  t->HotTrack = true;
  t->SetSelected(okresA);
  // The picture shows both looks at once: Okres A selected and Okres B hot, in a fully opened
  // branch.
  VclTest::MouseMove(t, LabelX(okresB), RowY(okresB));
  TBitmap picture;
  picture.SetSize(t->Width(), t->Height());
  t->PaintTo(picture.Canvas()->Handle(), 0, 0);
  picture.FreeCanvas();
  std::filesystem::create_directories("screens");
  picture.SaveToFile("screens/tree_view.png");
  EXPECT_TRUE(std::filesystem::exists("screens/tree_view.png"));
}

}  // namespace
