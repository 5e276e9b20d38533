// TTreeView: a tree of nodes with a text, a data pointer and children, one
// selected node, expand/collapse, alphabetic sorting and a painted outline.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"

class TTreeNodes;
class TTreeView;

enum TSortType { stNone, stData, stText, stBoth };

class TTreeNode {
 public:
  TTreeNode(TTreeNodes* owner, TTreeNode* parent) : FOwner(owner), FParent(parent) {}
  AnsiString Text;
  void* Data = nullptr;
  bool Expanded = false;
  int ImageIndex = -1;
  TTreeNode* Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode* Item(int i) const { return i >= 0 && i < Count() ? FChildren[static_cast<size_t>(i)].get() : nullptr; }
  int Level() const { return FParent ? FParent->Level() + 1 : 0; }
  int Index() const;

 private:
  friend class TTreeNodes;
  TTreeNodes* FOwner;
  TTreeNode* FParent;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
};

class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView* owner);
  ~TTreeNodes();
  // A new last child of parent (none: a top-level node).
  TTreeNode* AddChild(TTreeNode* parent, const AnsiString& text);
  TTreeNode* AddChildObject(TTreeNode* parent, const AnsiString& text, void* data);
  void Delete(TTreeNode* node);
  void Clear();
  void BeginUpdate() { ++FUpdate; }
  void EndUpdate();
  // Top-level nodes.
  int RootCount() const { return FRoot->Count(); }
  TTreeNode* Root(int i) const { return FRoot->Item(i); }
  // Every node, depth first.
  int Count() const;
  void AlphaSort();
  TTreeView* Owner() const { return FOwner; }

 private:
  TTreeView* FOwner;
  std::unique_ptr<TTreeNode> FRoot;
  int FUpdate = 0;
};

typedef std::function<void(TObject* Sender, TTreeNode* Node)> TTVChangedEvent;

class TTreeView : public TCustomControl {
 public:
  explicit TTreeView(TComponent* AOwner);
  ~TTreeView() override;
  TTreeNodes* Items() const { return FItems.get(); }
  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* v);
  TSortType SortType = stNone;
  void AlphaSort() { FItems->AlphaSort(); }
  int Indent = 19;
  int ItemHeight = 18;
  // The node on the row at a client point; none below the rows.
  TTreeNode* GetNodeAt(int X, int Y);
  // The shown (expanded) nodes in order.
  std::vector<TTreeNode*> VisibleNodes() const;
  TTVChangedEvent OnChange;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  // Arrows and characters are the control's own keys, not the form's.
  void WndProc(TMessage& Message) override;

 private:
  friend class TTreeNodes;
  void NodeRemoved(TTreeNode* node);
  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
};
