#include "Kalix/controls/KaUndoStack.h"

#include <algorithm>

TKaUndoStack::TKaUndoStack(TComponent* AOwner) : TComponent(AOwner) {}

TKaUndoStack::~TKaUndoStack() = default;

void TKaUndoStack::Changed()
{
    if (OnChange) OnChange(this);
}

void TKaUndoStack::SetMaxUndoDepth(int v)
{
    FMaxUndoDepth = v <= 10 ? 10 : v;
    ShrinkUndoStack();
}

void TKaUndoStack::AddItem(const TKaUndoItem& item)
{
    if (FPaused > 0)
        return;
    // Guards against the open group.
    switch (item.Kind) {
        case uikGroupEnd:
            if (item.Control != FGroupControl || !FGroupControl) return;
            break;
        case uikGroupBegin:
            if (FGroupControl) {
                // A group whose window is gone, or a control that opens a
                // new group of its own while its last one is still open,
                // left that group behind: it is closed, so it cannot block
                // every later edit.
                if (!IsWindow(FGroupControl) || item.Control == FGroupControl)
                    CloseGroup(FGroupControl);
                else
                    return;
            }
            break;
        case uikSingle:
            if (FGroupControl && item.Control == FGroupControl) return;
            break;
        case uikStep:
            if (item.Control != FGroupControl || !FGroupControl) return;
            break;
        default:
            break;
    }
    if (item.Kind == uikGroupBegin) {
        GroupOpen = 1;
        FGroupControl = item.Control;
    } else if (item.Kind == uikGroupEnd) {
        GroupOpen = 0;
        FGroupControl = nullptr;
    }

    if (FUndoing || FRedoing) {
        if (item.Kind != uikStep && item.Kind != uikSingle && item.Kind != uikValue) return;
        if (!MakeRedo) return;
        std::vector<TKaUndoItem>& list = FUndoing ? FRedo : FUndo;
        if (FGroupReplay) {
            // Each control is recorded once per replayed group.
            for (auto it = list.rbegin(); it != list.rend() && it->Kind != uikGroupBegin; ++it)
                if (it->Control == item.Control) return;
        }
        list.push_back(item);
        return;
    }

    FUndo.push_back(item);
    FRedo.clear();
    if (item.Kind == uikGroupEnd) Consolidate();
    Changed();
    ShrinkUndoStack();
}

void TKaUndoStack::Consolidate()
{
    // The group: from its uikGroupBegin to the uikGroupEnd just appended.
    HWND control = FUndo.back().Control;
    size_t end = FUndo.size() - 1;
    size_t begin = end;
    bool found = false;
    while (begin > 0) {
        --begin;
        if (FUndo[begin].Kind == uikGroupBegin && FUndo[begin].Control == control) {
            found = true;
            break;
        }
    }
    if (!found) {
        // Its opening was trimmed away: the closing alone restores nothing.
        FUndo.pop_back();
        return;
    }
    // Intermediate steps go.
    for (size_t i = end; i > begin; --i)
        if (FUndo[i].Kind == uikStep) FUndo.erase(FUndo.begin() + static_cast<std::ptrdiff_t>(i));
    end = FUndo.size() - 1;
    // A group that holds a restored value, or values other controls wrote
    // while it was open, stays whole so one undo takes all of it back.
    bool keepWhole = false;
    for (size_t i = begin + 1; i < end; ++i)
        if (FUndo[i].Kind == uikSingle || FUndo[i].Control != control) keepWhole = true;
    if (keepWhole) return;
    FUndo.erase(FUndo.begin() + static_cast<std::ptrdiff_t>(begin) + 1, FUndo.end());
    FUndo[begin].Kind = uikValue;
}

void TKaUndoStack::CloseGroup(HWND control)
{
    if (!FGroupControl || control != FGroupControl) return;
    GroupOpen = 0;
    FGroupControl = nullptr;
    if (FUndoing || FRedoing) return;
    // Find the group's opening among the recorded items.
    size_t begin = FUndo.size();
    while (begin > 0) {
        --begin;
        if (FUndo[begin].Kind == uikGroupBegin && FUndo[begin].Control == control) {
            // Close it with a copy of its opening and consolidate.
            TKaUndoItem end = FUndo[begin];
            end.Kind = uikGroupEnd;
            FUndo.push_back(end);
            Consolidate();
            Changed();
            return;
        }
    }
}

void TKaUndoStack::RemoveItem(const TKaUndoItem* item)
{
    (void)item;
    if (FUndoing) {
        if (!FUndo.empty()) FUndo.pop_back();
    } else if (FRedoing) {
        if (!FRedo.empty()) FRedo.pop_back();
    }
}

void TKaUndoStack::Undo() { Replay(true); }
void TKaUndoStack::Redo() { Replay(false); }

void TKaUndoStack::Replay(bool undo)
{
    std::vector<TKaUndoItem>& src = undo ? FUndo : FRedo;
    std::vector<TKaUndoItem>& dst = undo ? FRedo : FUndo;
    if (src.empty()) return;
    bool& flag = undo ? FUndoing : FRedoing;
    flag = true;
    struct TReset {
        bool& flag;
        bool& group;
        ~TReset()
        {
            flag = false;
            group = false;
        }
    } reset{flag, FGroupReplay};

    // Sends an item (a copy: the list may change under the control) and
    // makes sure an item sent for removal is gone even when its control no
    // longer exists.
    auto send = [&](const TKaUndoItem& it, bool remove) {
        size_t before = src.size();
        TKaUndoItem copy = it;
        SendMessage(copy.Control, WM_MAKEUNDO, reinterpret_cast<WPARAM>(&copy), remove ? 1 : 0);
        if (remove && src.size() == before && !src.empty()) src.pop_back();
    };

    TKaUndoItem top = src.back();
    if (top.Kind != uikGroupEnd) {
        if (top.Kind == uikGroupBegin) {
            // An edit still open: its value from before goes back.
            size_t dstCount = dst.size();
            send(top, false);
            if (!src.empty()) src.pop_back();
            if (dst.size() > dstCount) {
                dst.back().Kind = uikGroupBegin;
            } else {
                dst.push_back(top);
            }
        } else {
            send(top, true);
        }
    } else {
        FGroupReplay = true;
        src.pop_back();
        TKaUndoItem mirror = top;
        mirror.Kind = uikGroupBegin;
        dst.push_back(mirror);
        HWND gc = top.Control;
        size_t begin = src.size();
        bool found = false;
        while (begin > 0) {
            --begin;
            if (src[begin].Kind == uikGroupBegin && src[begin].Control == gc) {
                found = true;
                break;
            }
        }
        if (found) {
            // The value from before the edit, once, not removed.
            TKaUndoItem before = src[begin];
            before.Kind = uikValue;
            send(before, false);
            while (src.size() > begin) {
                TKaUndoItem it = src.back();
                bool isBegin = it.Kind == uikGroupBegin;
                send(it, !isBegin);
                if (isBegin) {
                    if (!src.empty()) src.pop_back();
                    if (it.Control == gc) {
                        it.Kind = uikGroupEnd;
                        dst.push_back(it);
                        break;
                    }
                }
            }
        }
        FGroupReplay = false;
    }
    Changed();
}

void TKaUndoStack::ShrinkUndoStack()
{
    size_t n = FUndo.size();
    if (n * 5 <= static_cast<size_t>(FMaxUndoDepth) * 6) return;
    size_t cut = static_cast<size_t>(FMaxUndoDepth) / 5;
    bool open = false;
    size_t openAt = 0;
    for (size_t i = 0; i < cut && i < n; ++i) {
        if (FUndo[i].Kind == uikGroupBegin) {
            open = true;
            openAt = i;
        } else if (FUndo[i].Kind == uikGroupEnd) {
            open = false;
        }
    }
    while (open && cut < n) {
        if (FUndo[cut].Kind == uikGroupEnd)
            open = false;
        else if (FUndo[cut].Kind == uikGroupBegin)
            openAt = cut;
        ++cut;
    }
    // A group still being recorded is never cut.
    if (open) cut = openAt;
    if (cut > n) cut = n;
    FUndo.erase(FUndo.begin(), FUndo.begin() + static_cast<std::ptrdiff_t>(cut));
}

TKaUndoGroup::TKaUndoGroup(TKaUndoStack* stack, const TKaUndoItem& begin, std::function<TKaUndoItem()> makeEnd)
    : FStack(stack), FBegin(begin), FMakeEnd(std::move(makeEnd))
{
    if (FStack) FStack->AddItem(begin);
}

TKaUndoGroup::~TKaUndoGroup()
{
    if (!FStack) return;
    TKaUndoItem end = FBegin;
    try {
        if (FMakeEnd) end = FMakeEnd();
    } catch (...) {
        // The value after the write cannot be taken: the group still closes.
    }
    end.Kind = uikGroupEnd;
    end.Control = FBegin.Control;
    FStack->AddItem(end);
}
