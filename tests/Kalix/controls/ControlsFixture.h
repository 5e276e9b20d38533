// Shared pieces of the control library's tests: a data class with an item of
// each kind the controls show, a single-state control that writes a Byte
// item the way check boxes and selections do, a sheet stand-in, and a
// fixture that installs an undo stack and records message boxes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Testing.h"
#include "support/ScopedHook.h"

extern TKaDataClass DC_KC_SUB;
extern TKaDataClass DC_KC_MAIN;

// A control whose value is one state (a Byte item), written with the
// library's single-state protocol and undone through the undo stack.
class TStateControl : public TKaWinControl {
public:
    explicit TStateControl(TComponent* owner) : TKaWinControl(owner) { SetBounds(0, 0, 60, 20); }
    Byte State = 0;
    std::vector<std::pair<Byte, bool>> Announced;  // value, FromLoaded
    bool FailWrite = false;

    void GetData() override
    {
        if (TKaDataObject* d = BoundData(); d && !Reference().IsEmpty()) State = d->GetByte(Reference().c_str());
    }
    bool SetData(void* value, eSetOperation op) override
    {
        // The control shows the new state when the write takes it; the undo
        // records around the write copy the state before and after.
        Byte next = value ? *static_cast<Byte*>(value) : State;
        if (GridServed() || !BoundData() || Reference().IsEmpty()) State = next;
        return WriteState(
            op,
            [this, next](TKaDataObject* d, const char* path) {
                if (FailWrite) throw Exception("zápis selhal");
                State = next;
                d->SetByte(path, State);
            },
            [this] { Announced.emplace_back(State, false); });
    }
    void ChangeData(bool fromLoaded) override { Announced.emplace_back(State, fromLoaded); }
    // A user's change of the state.
    bool UserSets(Byte v) { return SetData(&v, sopWrite); }

protected:
    std::shared_ptr<TKaUndoValue> UndoValue() override { return MakeUndoValue<Byte>(State); }
    Byte UndoValueKind() const override { return 2; }
    const char* UndoDescription() const override { return "Změna stavu"; }
    void RestoreUndoValue(const TKaUndoItem& item) override
    {
        // The value it leaves goes on the other list first.
        CreateUndo(uikValue);
        if (const Byte* v = item.ValueAs<Byte>()) {
            Byte b = *v;
            SetData(&b, sopRestore);
        }
    }
};

// A window that logs the private messages it receives (a grid, a sheet).
class TMessageSink : public TCustomControl {
public:
    explicit TMessageSink(TComponent* owner) : TCustomControl(owner) { SetBounds(300, 300, 10, 10); }
    std::vector<TMessage> Log;
    std::vector<UINT> Watch{WM_GRID_COMMAND, WM_GRID_INC, WM_SHEET_COMMAND, WM_MOUSEWHEEL};
    void WndProc(TMessage& m) override
    {
        if (std::find(Watch.begin(), Watch.end(), m.Msg) != Watch.end()) Log.push_back(m);
        TCustomControl::WndProc(m);
    }
};

// The sheet as its cell editor sees it.
class TFakeSheet : public TKaSheetLink {
public:
    explicit TFakeSheet(TMessageSink* window) : Window(window) {}
    TMessageSink* Window;
    int Current = 0;
    int Lines = 3;
    bool Extra = true;
    int Focused = 0;
    int EditRequests = 0;
    TWinControl* SheetControl() override { return Window; }
    void SubComponentFocused(TKaWinControl*) override { ++Focused; }
    void EditCurrentLine() override { ++EditRequests; }
    int CurrentLineIndex() override { return Current; }
    int LineCount() override { return Lines; }
    bool ExtraLineShown() override { return Extra; }
};

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        uiHook = vestora_test::ScopedHook(SetMessageBoxUI, &boxes);
        Application->ClearTerminated();
        stack = new TKaUndoStack(nullptr);
        Globals->SetDefaults();
        Globals->UndoStack = stack;
    }
    void TearDown() override
    {
        for (auto it = forms.rbegin(); it != forms.rend(); ++it) delete *it;
        forms.clear();
        VclTest::ProcessMessages();
        Globals->SetDefaults();
        delete stack;
        Application->ClearTerminated();
        Application->OnException = nullptr;
        Screen->SetCursor(crDefault);
    }
    template <class T = TKaForm>
    T* NewForm()
    {
        auto* f = CreateComponent<T>(nullptr);
        f->SetBounds(100, 100, 500, 400);
        forms.push_back(f);
        return f;
    }
    void Forget(TCustomForm* f) { forms.erase(std::remove(forms.begin(), forms.end(), f), forms.end()); }
    template <class T>
    T* Place(TWinControl* parent, TComponent* owner, int l, int t, int w, int h)
    {
        auto* c = new T(owner);
        c->SetParent(parent);
        c->SetBounds(l, t, w, h);
        return c;
    }
    std::unique_ptr<TKaDataClassObject> NewData()
    {
        auto d = std::make_unique<TKaDataClassObject>(&DC_KC_MAIN);
        return d;
    }

    TRecordingMessageBoxUI boxes;
    vestora_test::ScopedHook uiHook;
    TKaUndoStack* stack = nullptr;
    std::vector<TCustomForm*> forms;
};
