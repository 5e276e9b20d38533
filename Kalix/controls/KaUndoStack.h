// The undo stack: records the values of data-bound controls before and after
// they change and replays them backwards (Undo) and forwards (Redo) by
// sending each item's control WM_MAKEUNDO.
//
// A control's edit is a group: uikGroupBegin (the value before), steps, and
// uikGroupEnd (the value after). When the group closes it is consolidated to
// one item holding the value from before the edit, unless it holds items
// that must be replayed with it (a value written back from the undo stack,
// or values other controls recorded while it was open); such a group stays
// whole and is replayed as one.
//
// Controls record through TKaUndoGroup (a scope that always closes the group
// it opened, also when the write in between fails).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Component.h"
#include "platform/vcl/Messages.h"

class TKaUndoStack;

enum eUndoItemKind : Byte {
    uikGroupBegin = 0,
    uikStep = 1,
    uikSingle = 2,
    uikValue = 3,
    uikGroupEnd = 4,
};

// A copy of a control's value, owned by the record that holds it.
class TKaUndoValue {
public:
    virtual ~TKaUndoValue() = default;
};

template <class T>
class TKaUndoValueOf : public TKaUndoValue {
public:
    explicit TKaUndoValueOf(const T& v) : Value(v) {}
    T Value;
};

struct TKaUndoItem {
    TKaUndoItem() = default;
    TKaUndoItem(HWND control, Byte valueKind, eUndoItemKind kind, std::shared_ptr<TKaUndoValue> value,
                TComponent* form, const char* description)
        : Control(control), ValueKind(valueKind), Kind(kind), Value(std::move(value)), Form(form),
          Description(description) {}

    // The window of the control that recorded it.
    HWND Control = nullptr;
    // What the value copy holds (chosen by the recording class).
    Byte ValueKind = 0;
    eUndoItemKind Kind = uikValue;
    // The value copy; released when the last record holding it is dropped.
    std::shared_ptr<TKaUndoValue> Value;
    // The form that owned the control at recording time.
    TComponent* Form = nullptr;
    // A constant Czech text naming the change.
    const char* Description = nullptr;

    // The value as the type it was recorded with; none for another type.
    template <class T>
    const T* ValueAs() const {
        auto* v = dynamic_cast<const TKaUndoValueOf<T>*>(Value.get());
        return v ? &v->Value : nullptr;
    }
};

template <class T>
std::shared_ptr<TKaUndoValue> MakeUndoValue(const T& v) {
    return std::make_shared<TKaUndoValueOf<T>>(v);
}

// The private message that applies an undo item to a control: wParam the
// item, lParam the remove flag.
constexpr UINT WM_MAKEUNDO = WM_USER + 108;

class TKaUndoStack : public TComponent {
public:
    explicit TKaUndoStack(TComponent* AOwner);
    ~TKaUndoStack() override;

    // Records a copy of the item (see the class comment for the rules).
    void AddItem(const TKaUndoItem& item);
    // Drops the newest item of the list being replayed (the undo list while
    // undoing, the redo list while redoing); nothing otherwise.
    void RemoveItem(const TKaUndoItem* item);
    void Undo();
    void Redo();
    // Trims the undo list to its depth.
    void ShrinkUndoStack();

    bool MakeRedo = true;
    int MaxUndoDepth() const { return FMaxUndoDepth; }
    // Values of 10 or less become 10.
    void SetMaxUndoDepth(int v);
    bool IsUndo() const { return !FUndo.empty(); }
    bool IsRedo() const { return !FRedo.empty(); }
    // Set while a group is open; controls also set it around a refresh that
    // may write other controls.
    Byte GroupOpen = 0;
    HWND GroupControl() const { return FGroupControl; }
    // Closes the open group of the control as if its uikGroupEnd had come
    // (a control that ends an edit without storing it).
    void CloseGroup(HWND control);

    std::function<void(TKaUndoStack* Sender)> OnChange;

    // While paused (TKaUndoPause) nothing is recorded: a window showing what
    // its document computed changes no value the valuer could take back.
    bool Paused() const { return FPaused > 0; }
    void Pause() { ++FPaused; }
    void Resume() { if (FPaused > 0) --FPaused; }

    const std::vector<TKaUndoItem>& UndoList() const { return FUndo; }
    const std::vector<TKaUndoItem>& RedoList() const { return FRedo; }
    bool Undoing() const { return FUndoing; }
    bool Redoing() const { return FRedoing; }

private:
    void Replay(bool undo);
    void Consolidate();
    void Changed();

    HWND FGroupControl = nullptr;
    std::vector<TKaUndoItem> FUndo;
    std::vector<TKaUndoItem> FRedo;
    bool FUndoing = false;
    bool FRedoing = false;
    bool FGroupReplay = false;
    int FMaxUndoDepth = 100;
    int FPaused = 0;
};

// Pauses the stack's recording for the scope (none without a stack).
class TKaUndoPause {
public:
    explicit TKaUndoPause(TKaUndoStack* stack) : FStack(stack) { if (FStack) FStack->Pause(); }
    ~TKaUndoPause() { if (FStack) FStack->Resume(); }
    TKaUndoPause(const TKaUndoPause&) = delete;
    TKaUndoPause& operator=(const TKaUndoPause&) = delete;

private:
    TKaUndoStack* FStack;
};

// Records a control's edit group around a write: the group opening at
// construction, the group closing when the scope ends, even when the write
// throws. Without an undo stack it records nothing.
class TKaUndoGroup {
public:
    TKaUndoGroup(TKaUndoStack* stack, const TKaUndoItem& begin, std::function<TKaUndoItem()> makeEnd);
    ~TKaUndoGroup();
    TKaUndoGroup(const TKaUndoGroup&) = delete;
    TKaUndoGroup& operator=(const TKaUndoGroup&) = delete;

private:
    TKaUndoStack* FStack;
    TKaUndoItem FBegin;
    std::function<TKaUndoItem()> FMakeEnd;
};
