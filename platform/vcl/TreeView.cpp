#include "platform/vcl/TreeView.h"

#include <algorithm>
#include <cstring>

int TTreeNode::Index() const {
  const TTreeNode* p = FParent;
  if (!p) return -1;
  for (int i = 0; i < p->Count(); ++i)
    if (p->Item(i) == this) return i;
  return -1;
}

TTreeNodes::TTreeNodes(TTreeView* owner) : FOwner(owner), FRoot(std::make_unique<TTreeNode>(this, nullptr)) {}
TTreeNodes::~TTreeNodes() = default;

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const AnsiString& text) {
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
void ForEach(TTreeNode* n, const std::function<void(TTreeNode*)>& f) {
  for (int i = 0; i < n->Count(); ++i) {
    f(n->Item(i));
    ForEach(n->Item(i), f);
  }
}
}  // namespace

void TTreeNodes::Delete(TTreeNode* node) {
  if (!node) return;
  TTreeNode* p = node->Parent() ? node->Parent() : FRoot.get();
  FOwner->NodeRemoved(node);
  ForEach(node, [this](TTreeNode* c) { FOwner->NodeRemoved(c); });
  auto& v = p->FChildren;
  v.erase(std::remove_if(v.begin(), v.end(), [node](const std::unique_ptr<TTreeNode>& c) { return c.get() == node; }),
          v.end());
  if (!FUpdate) FOwner->Invalidate();
}

void TTreeNodes::Clear() {
  while (RootCount() > 0) Delete(Root(RootCount() - 1));
}

void TTreeNodes::EndUpdate() {
  if (FUpdate > 0 && --FUpdate == 0) FOwner->Invalidate();
}

int TTreeNodes::Count() const {
  int n = 0;
  ForEach(FRoot.get(), [&n](TTreeNode*) { ++n; });
  return n;
}

void TTreeNodes::AlphaSort() {
  std::function<void(TTreeNode*)> sortChildren = [&](TTreeNode* n) {
    std::stable_sort(n->FChildren.begin(), n->FChildren.end(),
                     [](const std::unique_ptr<TTreeNode>& a, const std::unique_ptr<TTreeNode>& b) {
                       return std::strcmp(AnsiUpperCase(a->Text).c_str(), AnsiUpperCase(b->Text).c_str()) < 0;
                     });
    for (auto& c : n->FChildren) sortChildren(c.get());
  };
  sortChildren(FRoot.get());
  if (!FUpdate) FOwner->Invalidate();
}

TTreeView::TTreeView(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TTreeNodes>(this)) {
  SetTabStop(true);
  SetColor(clWindow);
}

TTreeView::~TTreeView() {
  FItems->Clear();
}

void TTreeView::NodeRemoved(TTreeNode* node) {
  if (FSelected == node) FSelected = nullptr;
}

void TTreeView::SetSelected(TTreeNode* v) {
  if (v == FSelected) return;
  FSelected = v;
  Invalidate();
  if (OnChange) OnChange(this, v);
}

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

TTreeNode* TTreeView::GetNodeAt(int, int Y) {
  if (Y < 0) return nullptr;
  auto nodes = VisibleNodes();
  size_t i = static_cast<size_t>(Y / std::max(1, ItemHeight));
  return i < nodes.size() ? nodes[i] : nullptr;
}

void TTreeView::Paint() {
  TCanvas* cv = Canvas();
  cv->Brush()->SetColor(Color());
  cv->FillRect(ClientRect());
  cv->SetFont(Font());
  int y = 0;
  for (TTreeNode* n : VisibleNodes()) {
    int x = 4 + n->Level() * Indent;
    if (n->Count() > 0) cv->TextOut(x, y + 1, n->Expanded ? "-" : "+");
    bool sel = n == FSelected;
    cv->Brush()->SetColor(sel ? clHighlight : Color());
    cv->Font()->SetColor(sel ? clHighlightText : Font()->Color());
    cv->TextOut(x + 12, y + 1, n->Text);
    y += ItemHeight;
  }
}

void TTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (CanFocus() && !Focused()) SetFocus();
  if (TTreeNode* n = GetNodeAt(X, Y)) {
    if (X < 4 + n->Level() * Indent + 12 && n->Count() > 0) {
      n->Expanded = !n->Expanded;
      Invalidate();
    }
    SetSelected(n);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TTreeView::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  auto nodes = VisibleNodes();
  auto it = std::find(nodes.begin(), nodes.end(), FSelected);
  int i = it == nodes.end() ? -1 : static_cast<int>(it - nodes.begin());
  switch (Key) {
    case VK_UP:
      if (i > 0) SetSelected(nodes[static_cast<size_t>(i - 1)]);
      break;
    case VK_DOWN:
      if (i + 1 < static_cast<int>(nodes.size())) SetSelected(nodes[static_cast<size_t>(i + 1)]);
      break;
    case VK_LEFT:
      if (FSelected && FSelected->Expanded) FSelected->Expanded = false;
      else if (FSelected && FSelected->Parent()) SetSelected(FSelected->Parent());
      Invalidate();
      break;
    case VK_RIGHT:
      if (FSelected && FSelected->Count() > 0) FSelected->Expanded = true;
      Invalidate();
      break;
    default:
      return;
  }
  Key = 0;
}

void TTreeView::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  }
  TCustomControl::WndProc(Message);
}
