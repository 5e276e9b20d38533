// The side bar of the review windows: groups of large-icon items in a column
// (the group caption row can be hidden), one item selected; a click on an
// item fires OnItemClick. Icons come from an image list (32 x 32); an item
// without an icon gets a picture drawn from its caption's first letter.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"

class TCustomImageList;
class TShellSideBar;

class TSideBarItem {
public:
    AnsiString Caption;
    int LargeImage = -1;
    int SmallImage = -1;
    // The page record the item stands for.
    void* Tag = nullptr;
};

class TSideBarGroup {
public:
    AnsiString Caption;
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    TSideBarItem* Items(int index) const;
    TSideBarItem* Add();
    void Delete(int index);

private:
    friend class TShellSideBar;
    TShellSideBar* FBar = nullptr;
    std::vector<std::unique_ptr<TSideBarItem>> FItems;
};

typedef std::function<void(TObject* Sender, TSideBarItem* Item)> TSideBarItemEvent;

class TShellSideBar : public TCustomControl {
public:
    explicit TShellSideBar(TComponent* AOwner);
    ~TShellSideBar() override;

    int GroupCount() const { return static_cast<int>(FGroups.size()); }
    TSideBarGroup* Groups(int index) const;
    TSideBarGroup* AddGroup(const AnsiString& caption);
    bool ShowGroups = true;
    bool CanSelected = true;
    TCustomImageList* LargeImages = nullptr;
    TCustomImageList* SmallImages = nullptr;
    TSideBarItem* SelectedItem() const { return FSelected; }
    void SetSelectedItem(TSideBarItem* item);
    // The item under a point of the client area; none between items.
    TSideBarItem* ItemAt(int x, int y) const;
    // The rectangle of an item (empty for none).
    TRect ItemRect(const TSideBarItem* item) const;
    TSideBarItemEvent OnItemClick;
    // Enter, Space or Right on the selected item: the user goes into what
    // the item shows.
    TSideBarItemEvent OnItemEnter;
    // While an item is chosen by a key (OnItemClick fired from the
    // keyboard): the focus stays in the bar.
    bool ChoosingByKey() const { return FByKey; }
    // The item after (before) the selected one, or, with round, the first
    // (last) after the last (first); none when there is no other.
    TSideBarItem* NextItem(bool forward, bool round) const;
    // Chooses the item as a click does, from the keyboard.
    void ChooseByKey(TSideBarItem* item);

    // Row height of an item.
    static constexpr int ItemHeight = 74;
    static constexpr int GroupHeight = 20;
    // Side of the two scroll buttons shown while the items do not fit.
    static constexpr int ScrollButtonSize = 18;

    // Items that do not fit scroll: by the wheel (one item a notch) and by
    // the scroll buttons at the top and the bottom of the right edge.
    int TopOffset() const { return FTopOffset; }
    int ContentHeight() const;
    // Scrolls by whole items (negative: up); clamped to the content.
    void ScrollBy(int items);
    // Scrolls so that the item is wholly shown.
    void ScrollIntoView(const TSideBarItem* item);
    bool CanScrollUp() const { return FTopOffset > 0; }
    bool CanScrollDown();
    TRect ScrollUpRect();
    TRect ScrollDownRect();

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Up and Down (Page Up, Page Down, Home, End) choose the item before or
    // after; Enter, Space and Right go into it.
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;
    void CreateParams(TCreateParams& Params) override;
    void WMMouseWheel(TWMMouseWheel& Message) override;
    void Resize() override;

private:
    void SetTopOffset(int offset);
    int FTopOffset = 0;
    friend class TSideBarGroup;
    void ItemRemoved(TSideBarItem* item);
    std::vector<std::unique_ptr<TSideBarGroup>> FGroups;
    TSideBarItem* FSelected = nullptr;
    bool FByKey = false;
    // The items of every group, in order.
    std::vector<TSideBarItem*> AllItems() const;
};
