/*
 * Keeps, paints and edits a tree of text nodes in one control. Parents own their children below a
 * root that is never shown, and painting, hit testing and arrow keys all work on the same flat
 * list of visible nodes, one row of ItemHeight pixels each. Input ends in SetSelected or
 * ChangeExpanded, which ask the owner's handlers, change the state and then report it. Handlers
 * may delete nodes or free the tree, so the node pointers the tree keeps are cleared in
 * NodeRemoved, and a weak token tells whether the tree still exists. Text is edited in one reused
 * child window.
 */
#include "platform/vcl/TreeView.h"

#include <QPoint>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "platform/vcl/EditPeer.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/QtBridge.h"

// ---------------------------------------------------------------------------
// The edit window over a node whose text is being edited: Enter stores,
// Escape cancels, leaving it stores.

class TTreeEdit : public TWinControl {
 public:
  explicit TTreeEdit(TTreeView* tree) : TWinControl(tree), FTree(tree) {}

 protected:
  void CreateParams(TCreateParams& Params) override {
    RegisterEditPeerClass();
    TWinControl::CreateParams(Params);
    Params.WinClassName = "EDIT";
    Params.Style |= WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT;
  }
  void WndProc(TMessage& Message) override {
    switch (Message.Msg) {
      case WM_GETDLGCODE:
        // Claims Enter and Escape as well, which dialog handling would otherwise take for the
        // default and cancel buttons.
        Message.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
      case WM_KEYDOWN:
        if (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) {
          // The edit is not touched after this: EndEditing runs OnEdited, and a handler that frees
          // the tree frees this window with it.
          FTree->EndEditing(Message.WParam == VK_ESCAPE);
          return;
        }
        break;
      case WM_CHAR:
        // Enter and Escape end the editing; they type nothing.
        if (Message.WParam == '\r' || Message.WParam == '\x1b') return;
        break;
      case WM_KILLFOCUS: {
        std::weak_ptr<int> alive = AliveToken();
        TWinControl::WndProc(Message);
        // When EndEditing itself hides the edit, FEditNode is already null and a nested call does
        // nothing. An Escape is thus not turned into a store by the loss of focus that follows it.
        if (!alive.expired() && FTree->IsEditing()) FTree->EndEditing(false);
        return;
      }
      default:
        break;
    }
    TWinControl::WndProc(Message);
  }

 private:
  TTreeView* FTree;
};

// ---------------------------------------------------------------------------
// Nodes

int TTreeNode::Index() const {
  const TTreeNode* p = FParent;
  // Top-level nodes have no parent to search, so they answer -1 whatever their position;
  // HasLaterSibling treats them separately for this reason.
  if (!p) return -1;
  for (int i = 0; i < p->Count(); ++i)
    if (p->Item(i) == this) return i;
  return -1;
}

TTreeView* TTreeNode::TreeView() const { return FOwner ? FOwner->Owner() : nullptr; }

bool TTreeNode::Selected() const { return TreeView() && TreeView()->Selected() == this; }

bool TTreeNode::HasAsParent(const TTreeNode* other) const {
  if (!other) return false;
  // The walk starts at the parent, so a node does not count as its own ancestor.
  for (const TTreeNode* p = FParent; p; p = p->Parent())
    if (p == other) return true;
  return false;
}

void TTreeNode::SetExpanded(bool v) {
  if (v)
    Expand(false);
  else
    Collapse(false);
}

void TTreeNode::Expand(bool Recurse) {
  TTreeView* tree = TreeView();
  if (!tree) return;
  std::weak_ptr<int> alive = tree->AliveToken();
  tree->ChangeExpanded(this, true);
  if (alive.expired() || !Recurse) return;
  // The children may change in the handlers: walk a copy.
  std::vector<TTreeNode*> children;
  for (auto& c : FChildren) children.push_back(c.get());
  for (TTreeNode* c : children) {
    c->Expand(true);
    if (alive.expired()) return;
  }
}

void TTreeNode::Collapse(bool Recurse) {
  TTreeView* tree = TreeView();
  if (!tree) return;
  std::weak_ptr<int> alive = tree->AliveToken();
  // Children close before their parent, so a selection deep in the branch climbs through the open
  // levels one at a time, and OnChanging is asked at each step.
  if (Recurse) {
    std::vector<TTreeNode*> children;
    for (auto& c : FChildren) children.push_back(c.get());
    for (TTreeNode* c : children) {
      c->Collapse(true);
      if (alive.expired()) return;
    }
  }
  tree->ChangeExpanded(this, false);
}

bool TTreeNode::EditText() {
  TTreeView* tree = TreeView();
  return tree && tree->StartEditing(this);
}

void TTreeNode::Delete() {
  if (FOwner) FOwner->Delete(this);
}

TTreeNodes::TTreeNodes(TTreeView* owner) : FOwner(owner), FRoot(std::make_unique<TTreeNode>(this, nullptr)) {}
TTreeNodes::~TTreeNodes() = default;

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const AnsiString& text) {
  // The hidden root owns top-level nodes although they are given a null parent; Delete makes the
  // same substitution to find the list that holds them.
  TTreeNode* p = parent ? parent : FRoot.get();
  // Top-level nodes report no parent.
  p->FChildren.push_back(std::make_unique<TTreeNode>(this, parent));
  TTreeNode* n = p->FChildren.back().get();
  n->Text = text;
  if (!FUpdate) FOwner->Invalidate();
  return n;
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const AnsiString& text, void* data) {
  TTreeNode* n = AddChild(parent, text);
  n->Data = data;
  return n;
}

namespace {
// Visits each parent before its children but leaves out n itself, which is why Count does not
// include the hidden root.
void ForEach(TTreeNode* n, const std::function<void(TTreeNode*)>& f) {
  for (int i = 0; i < n->Count(); ++i) {
    f(n->Item(i));
    ForEach(n->Item(i), f);
  }
}

// The node and its descendants, children before their parents.
void CollectBottomUp(TTreeNode* n, std::vector<TTreeNode*>& out) {
  for (int i = 0; i < n->Count(); ++i) CollectBottomUp(n->Item(i), out);
  out.push_back(n);
}
}  // namespace

void TTreeNodes::Delete(TTreeNode* node) {
  if (!node || node->FOwner != this) return;
  std::vector<TTreeNode*> gone;
  CollectBottomUp(node, gone);
  // The whole branch is forgotten before the first OnDeletion, so a handler no longer finds any of
  // its nodes as the selection or the edited node.
  for (TTreeNode* n : gone) FOwner->NodeRemoved(n);
  // The owner hears of each node while it is still whole.
  if (FOwner->OnDeletion) {
    std::weak_ptr<int> alive = FOwner->AliveToken();
    for (TTreeNode* n : gone) {
      FOwner->OnDeletion(FOwner, n);
      if (alive.expired()) break;
    }
  }
  TTreeNode* p = node->Parent() ? node->Parent() : FRoot.get();
  auto& v = p->FChildren;
  // Erasing the one owning pointer frees the node and, through its own child list, all its
  // descendants.
  v.erase(std::remove_if(v.begin(), v.end(), [node](const std::unique_ptr<TTreeNode>& c) { return c.get() == node; }),
          v.end());
  if (!FUpdate) FOwner->Invalidate();
}

// Every top-level node goes through Delete, so OnDeletion hears of each node here as well. The
// count is read anew on each turn.
void TTreeNodes::Clear() {
  while (RootCount() > 0) Delete(Root(RootCount() - 1));
}

void TTreeNodes::EndUpdate() {
  // Updates nest: at a depth of 2 the first call only lowers it to 1, and the second repaints. A
  // surplus call leaves the depth at 0.
  if (FUpdate > 0 && --FUpdate == 0) FOwner->Invalidate();
}

int TTreeNodes::Count() const {
  int n = 0;
  ForEach(FRoot.get(), [&n](TTreeNode*) { ++n; });
  return n;
}

void TTreeNodes::AlphaSort() {
  TTreeView* tree = FOwner;
  auto less = [tree](const std::unique_ptr<TTreeNode>& a, const std::unique_ptr<TTreeNode>& b) {
    // A negative answer puts a before b, and 0 leaves the two in their present order because the
    // sort is stable. Without a handler the comparison ignores case, so "abc" and "ABC" also keep
    // their order.
    if (tree->OnCompare) {
      int compare = 0;
      tree->OnCompare(tree, a.get(), b.get(), 0, compare);
      return compare < 0;
    }
    return std::strcmp(AnsiUpperCase(a->Text).c_str(), AnsiUpperCase(b->Text).c_str()) < 0;
  };
  std::function<void(TTreeNode*)> sortChildren = [&](TTreeNode* n) {
    std::stable_sort(n->FChildren.begin(), n->FChildren.end(), less);
    for (auto& c : n->FChildren) sortChildren(c.get());
  };
  sortChildren(FRoot.get());
  if (!FUpdate) FOwner->Invalidate();
}

// ---------------------------------------------------------------------------
// The tree

TTreeView::TTreeView(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TTreeNodes>(this)) {
  SetTabStop(true);
  SetColor(clWindow);
}

TTreeView::~TTreeView() {
  // Tells NodeRemoved to leave the edit window alone while the nodes are cleared.
  FDestroying = true;
  // The owner hears of every node (to free its data) while the tree is whole.
  FItems->Clear();
  // Hides the tooltip only if this tree has set one, since the toolkit's tooltip is shared by all
  // widgets.
  if (QToolTip::isVisible() && !FToolTip.IsEmpty()) QToolTip::hideText();
}

void TTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FStateImages) FStateImages = nullptr;
  if (AComponent == FChangeTimer) FChangeTimer = nullptr;
  // Without its window the editing is over, so the node goes with it and EditControl answers none.
  if (AComponent == FEdit) {
    FEdit = nullptr;
    FEditNode = nullptr;
  }
}

void TTreeView::SetImages(TCustomImageList* v) {
  if (FImages == v) return;
  // The tree does not own the list. It asks to be told when the list is freed, and Notification
  // then drops the pointer; the request to the old list has to be withdrawn first.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = v;
  if (v) v->FreeNotification(this);
  Invalidate();
}

void TTreeView::SetStateImages(TCustomImageList* v) {
  if (FStateImages == v) return;
  if (FStateImages) FStateImages->RemoveFreeNotification(this);
  FStateImages = v;
  if (v) v->FreeNotification(this);
  Invalidate();
}

void TTreeView::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  Invalidate();
}

void TTreeView::NodeRemoved(TTreeNode* node) {
  // Paint compares this count before and after a handler to learn whether its list of rows still
  // holds.
  ++FRemovedCount;
  if (FSelected == node) FSelected = nullptr;
  if (FHotNode == node) FHotNode = nullptr;
  if (FPressNode == node) FPressNode = nullptr;
  // Tells EndEditing, which may be waiting for OnEdited to return, that its node is gone and must
  // not receive the text.
  if (FEndingNode == node) FEndingNode = nullptr;
  if (FEditNode == node) {
    // Cleared before the edit is hidden, so the loss of focus does not store text into a node that
    // is being deleted.
    FEditNode = nullptr;
    if (FEdit && !FDestroying) FEdit->SetVisible(false);
  }
}

void TTreeView::SetSelected(TTreeNode* v) {
  // Selecting the selected node again is no change and runs no handler.
  if (v == FSelected) return;
  std::weak_ptr<int> alive = AliveToken();
  if (OnChanging) {
    bool allow = true;
    OnChanging(this, v, allow);
    if (alive.expired() || !allow) return;
  }
  TTreeNode* old = FSelected;
  FSelected = v;
  Invalidate();
  if (AutoExpand) {
    // The branch left behind closes unless the new selection lies inside it. Going from A to its
    // child A1 keeps A open, and going from A to B closes A. Going from A1 to B looks only at A1,
    // so A stays open.
    if (old && (!v || !v->HasAsParent(old)) && old->Expanded) {
      old->Collapse(false);
      if (alive.expired()) return;
    }
    if (v && !v->Expanded && v->HasChildren()) {
      v->Expand(false);
      if (alive.expired()) return;
    }
  }
  SelectionChanged();
}

void TTreeView::SelectionChanged() {
  if (ChangeDelay <= 0) {
    FireChange();
    return;
  }
  // A new change within the delay restarts it: the owner hears of the last.
  if (!FChangeTimer) {
    FChangeTimer = new TTimer(this);
    FChangeTimer->OnTimer = [this](TObject*) {
      // Switched off first, which makes the timer fire once for each restart.
      FChangeTimer->SetEnabled(false);
      FireChange();
    };
  }
  // Switching off and on starts the delay over. With ChangeDelay 200, three arrow keys pressed 50
  // ms apart give one OnChange, 200 ms after the third.
  FChangeTimer->SetEnabled(false);
  FChangeTimer->SetInterval(static_cast<unsigned>(ChangeDelay));
  FChangeTimer->SetEnabled(true);
}

void TTreeView::FireChange() {
  // Reads the selection at the time of the report: if the selected node was deleted during the
  // delay, the handler gets null.
  if (OnChange) OnChange(this, FSelected);
}

bool TTreeView::ChangeExpanded(TTreeNode* node, bool expand) {
  // A request for the state the node already has runs no handlers. The result is true only when
  // the state did change.
  if (!node || node->Expanded == expand) return false;
  // A node without children has nothing to show or hide.
  if (expand && !node->HasChildren()) return false;
  std::weak_ptr<int> alive = AliveToken();
  bool allow = true;
  if (expand && OnExpanding) OnExpanding(this, node, allow);
  if (!expand && OnCollapsing) OnCollapsing(this, node, allow);
  if (alive.expired() || !allow) return false;
  node->Expanded = expand;
  // A selection hidden by the collapse moves to the collapsed node.
  if (!expand && FSelected && FSelected->HasAsParent(node)) {
    // This goes through OnChanging like any other selection, so a handler can refuse it; the
    // selection then stays on a node that has no visible row.
    SetSelected(node);
    if (alive.expired()) return true;
  }
  Invalidate();
  if (expand && OnExpanded) OnExpanded(this, node);
  if (!expand && OnCollapsed) OnCollapsed(this, node);
  return true;
}

// Depth first, so the order is that of the rows on screen: with A open over A1 and B closed over
// B1, the list is A, A1, B. It is built afresh on each call and goes stale as soon as nodes open,
// close or go.
std::vector<TTreeNode*> TTreeView::VisibleNodes() const {
  std::vector<TTreeNode*> out;
  std::function<void(TTreeNode*)> walk = [&](TTreeNode* n) {
    out.push_back(n);
    if (n->Expanded)
      for (int i = 0; i < n->Count(); ++i) walk(n->Item(i));
  };
  for (int i = 0; i < FItems->RootCount(); ++i) walk(FItems->Root(i));
  return out;
}

int TTreeView::RowOf(const TTreeNode* node) const {
  auto nodes = VisibleNodes();
  auto it = std::find(nodes.begin(), nodes.end(), node);
  // A node inside a closed branch has no row and gives -1, as does one that is not in the tree.
  return it == nodes.end() ? -1 : static_cast<int>(it - nodes.begin());
}

// The columns of a row: with ShowRoot a top-level node has a column for its
// button and lines; every level below adds one column of Indent pixels.
int TTreeView::ContentLeft(const TTreeNode* node) const {
  // With a border of 2, an Indent of 20 and ShowRoot set, a node of level 1 has 2 columns and
  // starts at 2 + 2 + 40 = 44. Without ShowRoot it starts at 24.
  int columns = node->Level() + (ShowRoot ? 1 : 0);
  return Border() + 2 + columns * Indent;
}

int TTreeView::LabelLeft(const TTreeNode* node) const {
  int x = ContentLeft(node);
  // A state image takes room only on nodes that have a state index, while the ordinary image list
  // takes its width on every row. GetHitArea and Paint repeat these steps, so a change here must
  // be made there too.
  if (FStateImages && node->StateIndex >= 0) x += FStateImages->Width();
  if (FImages) x += FImages->Width() + 2;
  return x;
}

TRect TTreeView::NodeRect(const TTreeNode* Node, bool TextOnly) {
  int row = RowOf(Node);
  if (row < 0) return TRect();
  int top = Border() + row * ItemHeight;
  // The lower bound keeps the right edge from falling left of the left one when the control is
  // narrower than its borders.
  if (!TextOnly) return TRect(Border(), top, std::max(Border(), Width() - Border()), top + ItemHeight);
  int left = LabelLeft(Node);
  // The 4 extra pixels are a margin of 2 on either side of the text; Paint uses the same for its
  // highlight and draws the text 2 pixels in.
  int width = Canvas()->TextWidth(Node->Text) + 4;
  return TRect(left, top, left + width, top + ItemHeight);
}

TTreeNode* TTreeView::GetNodeAt(int, int Y) {
  int y = Y - Border();
  // Needed because integer division rounds towards zero: a point just above the first row would
  // otherwise count as a hit on it.
  if (y < 0) return nullptr;
  auto nodes = VisibleNodes();
  // With a border of 2 and an ItemHeight of 16, Y = 40 gives 38 / 16 = 2, the third row. An
  // ItemHeight of 0 is taken as 1 to keep the division defined.
  size_t i = static_cast<size_t>(y / std::max(1, ItemHeight));
  return i < nodes.size() ? nodes[i] : nullptr;
}

TTreeHitArea TTreeView::GetHitArea(int X, int Y, TTreeNode** Node) {
  TTreeNode* n = GetNodeAt(X, Y);
  if (Node) *Node = n;
  if (!n) return thNowhere;
  int content = ContentLeft(n);
  if (X < content) {
    // The button sits in the column just left of the content.
    bool hasButton = ShowButtons && n->HasChildren() && (ShowRoot || n->Level() > 0);
    // With content at 44 and an Indent of 20, X from 24 to 43 is the button and anything further
    // left is indent. The full row height counts, not just the box Paint draws.
    if (hasButton && X >= content - Indent) return thButton;
    return thIndent;
  }
  int x = content;
  if (FStateImages && n->StateIndex >= 0) {
    if (X < x + FStateImages->Width()) return thStateIcon;
    x += FStateImages->Width();
  }
  if (FImages) {
    // The gap of 2 pixels after the image still belongs to the icon.
    if (X < x + FImages->Width() + 2) return thIcon;
  }
  TRect label = NodeRect(n, true);
  return X < label.right ? thLabel : thRight;
}

bool TTreeView::HasLaterSibling(const TTreeNode* node) const {
  if (const TTreeNode* p = node->Parent()) return node->Index() + 1 < p->Count();
  int count = FItems->RootCount();
  // Top-level nodes have no usable Index, so the node is compared with the last one instead.
  return count > 0 && FItems->Root(count - 1) != node;
}

void TTreeView::Paint() {
  TCanvas* cv = Canvas();
  cv->Brush()->SetColor(Color());
  cv->FillRect(ClientRect());
  cv->SetFont(Font());
  const TColor text = Font()->Color();
  const int b = Border();
  // While a text is being edited the focus is in the child edit, yet the tree still paints as
  // focused.
  const bool focused = Focused() || (FEdit && FEdit->Focused());
  int y = b;
  for (TTreeNode* n : VisibleNodes()) {
    if (OnGetImageIndex) {
      // The handler runs before the row's image indexes are read, so it can supply them only when
      // they are needed.
      const unsigned removed = FRemovedCount;
      OnGetImageIndex(this, n);
      // A handler that deleted nodes leaves this paint's rows stale.
      if (FRemovedCount != removed) {
        Invalidate();
        return;
      }
    }
    const int content = ContentLeft(n);
    const int mid = y + ItemHeight / 2;
    const bool column = ShowRoot || n->Level() > 0;
    if (ShowLines) {
      cv->Pen()->SetColor(clGrayText);
      cv->Pen()->SetStyle(psDot);
      if (column) {
        // From the parent's line to the node, and on to the next sibling.
        int lx = content - Indent / 2 - 2;
        // With content at 44 and an Indent of 20 the line stands at 44 - 10 - 2 = 32 and its
        // branch ends at 42. The button below uses the same formula and so sits on the line.
        cv->MoveTo(lx, y);
        cv->LineTo(lx, mid);
        cv->LineTo(content - 2, mid);
        if (HasLaterSibling(n)) {
          cv->MoveTo(lx, mid);
          cv->LineTo(lx, y + ItemHeight);
        }
      }
      // The lines of the ancestors that have later siblings pass by.
      for (const TTreeNode* a = n->Parent(); a; a = a->Parent()) {
        // If B follows A, the row of A's child A1 gets a line in A's column that leads on down to
        // B. Without ShowRoot top-level nodes have no column, so theirs is left out.
        if (HasLaterSibling(a) && (ShowRoot || a->Level() > 0)) {
          int ax = ContentLeft(a) - Indent / 2 - 2;
          cv->MoveTo(ax, y);
          cv->LineTo(ax, y + ItemHeight);
        }
      }
      cv->Pen()->SetStyle(psSolid);
    }
    if (ShowButtons && column && n->HasChildren()) {
      int bx = content - Indent / 2 - 2;
      // Drawn after the lines and filled with the background colour, so the lines do not show
      // through the box.
      TRect box(bx - 4, mid - 4, bx + 5, mid + 5);
      cv->Pen()->SetColor(clGrayText);
      cv->Brush()->SetColor(Color());
      cv->Rectangle(box);
      cv->Pen()->SetColor(text);
      cv->MoveTo(bx - 2, mid);
      cv->LineTo(bx + 3, mid);
      // The vertical stroke turns the minus of an open node into the plus of a closed one.
      if (!n->Expanded) {
        cv->MoveTo(bx, mid - 2);
        cv->LineTo(bx, mid + 3);
      }
    }
    int x = content;
    if (FStateImages && n->StateIndex >= 0) {
      FStateImages->Draw(cv, x, y + (ItemHeight - FStateImages->Height()) / 2, n->StateIndex, Enabled());
      x += FStateImages->Width();
    }
    const bool sel = n == FSelected;
    if (FImages) {
      // A selected node without an image of its own for that state keeps its ordinary one. An
      // index outside the list draws nothing, but the width is still added so that the labels stay
      // aligned.
      int index = sel && n->SelectedIndex >= 0 ? n->SelectedIndex : n->ImageIndex;
      if (index >= 0 && index < FImages->Count())
        FImages->Draw(cv, x, y + (ItemHeight - FImages->Height()) / 2, index, Enabled());
      x += FImages->Width() + 2;
    }
    // The selection shows while the tree has the focus, and without the
    // focus in grey unless HideSelection.
    const bool shown = sel && (focused || !HideSelection);
    const bool hot = HotTrack && n == FHotNode;
    int textWidth = cv->TextWidth(n->Text);
    if (shown) {
      cv->Brush()->SetColor(focused ? clHighlight : clBtnFace);
      TRect hi = RowSelect ? TRect(b, y, Width() - b, y + ItemHeight) : TRect(x, y, x + textWidth + 4, y + ItemHeight);
      cv->FillRect(hi);
    } else {
      // Puts back the background colour, so the brush of a highlighted row does not carry over to
      // the next.
      cv->Brush()->SetColor(Color());
    }
    cv->Font()->SetColor(shown && focused ? clHighlightText : hot ? clBlue : text);
    // Starts from the control's own style on each row, so the underline of the hot node does not
    // spread to the rows below.
    TFontStyles style = Font()->Style();
    if (hot) style = style << fsUnderline;
    cv->Font()->SetStyle(style);
    // The text of the node being edited is left out, because the edit window stands over it and
    // may be narrower or hold other text.
    if (n != FEditNode) cv->TextOut(x + 2, y + 1, n->Text);
    cv->Font()->SetStyle(Font()->Style());
    y += ItemHeight;
  }
  if (FBorderStyle == bsSingle) {
    // The frame comes last because the rows would paint over it.
    TRect r = ClientRect();
    DrawEdge(cv->Handle(), &r, EDGE_SUNKEN, BF_RECT);
  }
}

void TTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  std::weak_ptr<int> alive = AliveToken();
  // Finished before the hit test, since OnEdited may delete nodes and move the rows under the
  // pointer.
  if (IsEditing()) {
    EndEditing(false);
    if (alive.expired()) return;
  }
  if (CanFocus() && !Focused()) SetFocus();
  if (alive.expired()) return;
  TTreeNode* n = nullptr;
  TTreeHitArea area = GetHitArea(X, Y, &n);
  // Kept for DblClick, which gets no position of its own; NodeRemoved clears it if the node goes
  // in between.
  FPressNode = n;
  if (n && Button == mbLeft && area == thButton) {
    n->SetExpanded(!n->Expanded);
    if (alive.expired()) return;
  }
  // A press on a node's row selects it; its button only opens or closes.
  if (n && area != thButton && (Button == mbLeft || (Button == mbRight && RightClickSelect))) {
    SetSelected(n);
    if (alive.expired()) return;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TTreeView::DblClick() {
  // A double click on a node opens or closes it.
  std::weak_ptr<int> alive = AliveToken();
  // The comparison with the selection leaves out a press on the button of an unselected node, and
  // one whose selection OnChanging refused.
  if (FPressNode && FPressNode == FSelected && FPressNode->HasChildren()) {
    FPressNode->SetExpanded(!FPressNode->Expanded);
    if (alive.expired()) return;
  }
  TCustomControl::DblClick();
}

void TTreeView::SetHotNode(TTreeNode* node) {
  if (node == FHotNode) return;
  FHotNode = node;
  // The node is remembered in any case, but its look depends on it only with HotTrack.
  if (HotTrack) Invalidate();
}

void TTreeView::UpdateToolTip(TTreeNode* node, int X, int Y) {
  AnsiString tip;
  if (ToolTips && node && !IsEditing()) {
    // In a tree 200 wide with a border of 2, a label ending at 210 passes the edge at 198 and gets
    // a tip; one ending at 198 fits and gets none.
    TRect label = NodeRect(node, true);
    // Only a text cut off by the window's edge needs its tip.
    if (label.right > Width() - Border() && X >= label.left) tip = node->Text;
  }
  // The tip stays where it first appeared while the pointer moves along the same label, instead of
  // being shown again with each move.
  if (tip == FToolTip) return;
  FToolTip = tip;
  QWidget* w = HandleAllocated() ? Peer() : nullptr;
  if (FToolTip.IsEmpty()) {
    QToolTip::hideText();
  } else if (w) {
    TPoint at = ClientToScreen(TPoint(X, Y));
    QToolTip::showText(QPoint(at.x + 12, at.y + 12), QStringFromAnsi(FToolTip), w);
  }
}

void TTreeView::MouseMove(TShiftState Shift, int X, int Y) {
  std::weak_ptr<int> alive = AliveToken();
  TTreeNode* n = nullptr;
  TTreeHitArea area = GetHitArea(X, Y, &n);
  // Button, indent and the empty space right of the label do not make a node hot.
  SetHotNode(area == thLabel || area == thIcon || area == thStateIcon ? n : nullptr);
  UpdateToolTip(n, X, Y);
  if (alive.expired()) return;
  TCustomControl::MouseMove(Shift, X, Y);
}

void TTreeView::KeyDown(Word& Key, TShiftState Shift) {
  // Goes first so that an OnKeyDown handler can set Key to 0, which then falls to the default case
  // and moves nothing.
  TCustomControl::KeyDown(Key, Shift);
  std::weak_ptr<int> alive = AliveToken();
  auto nodes = VisibleNodes();
  auto it = std::find(nodes.begin(), nodes.end(), FSelected);
  // With nothing selected, or a selection without a row, i is -1: Down then picks the first row
  // and Up does nothing.
  int i = it == nodes.end() ? -1 : static_cast<int>(it - nodes.begin());
  switch (Key) {
    case VK_UP:
      if (i > 0) SetSelected(nodes[static_cast<size_t>(i - 1)]);
      break;
    case VK_DOWN:
      if (i + 1 < static_cast<int>(nodes.size())) SetSelected(nodes[static_cast<size_t>(i + 1)]);
      break;
    case VK_HOME:
      if (!nodes.empty()) SetSelected(nodes.front());
      break;
    case VK_END:
      if (!nodes.empty()) SetSelected(nodes.back());
      break;
    case VK_LEFT:
      // The first Left closes an open node and the next moves to its parent. Right mirrors this by
      // opening the node first and then moving to its first child.
      if (FSelected && FSelected->Expanded)
        FSelected->Collapse(false);
      else if (FSelected && FSelected->Parent())
        SetSelected(FSelected->Parent());
      break;
    case VK_RIGHT:
      if (FSelected && FSelected->HasChildren()) {
        if (!FSelected->Expanded)
          FSelected->Expand(false);
        else
          SetSelected(FSelected->Item(0));
      }
      break;
    case VK_ADD:
      if (FSelected) FSelected->Expand(false);
      break;
    case VK_SUBTRACT:
      if (FSelected) FSelected->Collapse(false);
      break;
    case VK_MULTIPLY:
      if (FSelected) FSelected->Expand(true);
      break;
    case VK_F2:
      if (FSelected) FSelected->EditText();
      break;
    default:
      return;
  }
  if (alive.expired()) return;
  // Marks the key as used even when nothing moved, as with Up on the first row. Keys the switch
  // does not know returned earlier with Key unchanged.
  Key = 0;
}

// ---------------------------------------------------------------------------
// Editing a node's text

TWinControl* TTreeView::EditControl() const { return FEditNode ? FEdit : nullptr; }

bool TTreeView::StartEditing(TTreeNode* node) {
  // Only one node is edited at a time: a second request is refused until EndEditing has cleared
  // FEditNode.
  if (!node || node->TreeView() != this || ReadOnly || FEditNode || !HandleAllocated()) return false;
  std::weak_ptr<int> alive = AliveToken();
  if (OnEditing) {
    bool allow = true;
    OnEditing(this, node, allow);
    if (alive.expired() || !allow) return false;
  }
  // The node may have gone in the handler.
  if (RowOf(node) < 0) return false;
  // Created on first use, then only hidden and shown again, which is why EditControl looks at
  // FEditNode and not at this pointer.
  if (!FEdit) {
    FEdit = new TTreeEdit(this);
    FEdit->SetParent(this);
  }
  FEditNode = node;
  TRect r = NodeRect(node, true);
  int width = std::max(r.Width() + 24, 60);
  // A label 30 wide asks for 54, raised to 60. In a tree 200 wide with a border of 2 and the label
  // at 150, only 48 pixels are left, so the edit gets 48. It does not go below 20, even past the
  // edge.
  FEdit->SetBounds(r.left, r.top, std::min(width, std::max(20, Width() - r.left - Border())), ItemHeight);
  FEdit->SetText(node->Text);
  FEdit->SetVisible(true);
  FEdit->SetFocus();
  // Selects the whole text, so that typing replaces it.
  if (FEdit->HandleAllocated()) SendMessage(FEdit->Handle(), EM_SETSEL, 0, -1);
  Invalidate();
  return true;
}

void TTreeView::EndEditing(bool Cancel) {
  TTreeNode* node = FEditNode;
  if (!node || !FEdit) return;
  std::weak_ptr<int> alive = AliveToken();
  AnsiString text = FEdit->Text();
  FEditNode = nullptr;
  // Asked before hiding, which takes the focus away. The tree takes the focus back only if the
  // edit still had it; a user who has moved on to another control stays there.
  const bool hadFocus = FEdit->Focused();
  FEdit->SetVisible(false);
  if (hadFocus && CanFocus()) SetFocus();
  if (alive.expired()) return;
  Invalidate();
  if (Cancel) return;
  // The node may go in the handler.
  FEndingNode = node;
  if (OnEdited) {
    OnEdited(this, node, text);
    if (alive.expired()) return;
  }
  // Null here means that NodeRemoved saw the node go during OnEdited, and the local pointer no
  // longer leads to a node.
  if (FEndingNode) node->Text = text;
  FEndingNode = nullptr;
  Invalidate();
}

void TTreeView::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // Keeps the arrow keys for moving through the rows; dialog handling would otherwise use them
      // to change controls. Tab is not claimed and still leaves the tree.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The selection's colour follows the focus.
      Invalidate();
      break;
    case CM_MOUSELEAVE:
      SetHotNode(nullptr);
      if (!FToolTip.IsEmpty()) {
        // Forgetting the text also lets the same tip appear again when the pointer returns, since
        // UpdateToolTip ignores a tip that equals the last one.
        FToolTip = AnsiString();
        QToolTip::hideText();
      }
      break;
    default:
      break;
  }
  TCustomControl::WndProc(Message);
}
