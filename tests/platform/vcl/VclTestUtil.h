// Shared pieces of the layer's tests: a form that records the messages its
// controls receive.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "support/ScopedHook.h"

// A focusable custom control that logs the messages it is given.
class TProbe : public TCustomControl {
 public:
  explicit TProbe(TComponent* owner) : TCustomControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 80, 20);
  }
  std::vector<TMessage> Log;
  // The answer to WM_GETDLGCODE, by which a control claims keys for itself; 0 claims none.
  LRESULT DlgCode = 0;
  // Messages (by number) that are consumed instead of passed on.
  std::vector<UINT> Swallow;
  // Only these messages are logged. For one that is not listed, Count gives 0 even if it arrived.
  std::vector<UINT> Watch{WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SETFOCUS, WM_KILLFOCUS,
                          WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_MOUSEWHEEL, WM_CONTEXTMENU,
                          WM_USER + 1, WM_USER + 2, CM_ENTER, CM_EXIT};
  int Count(UINT msg) const {
    int n = 0;
    for (const TMessage& m : Log)
      if (m.Msg == msg) ++n;
    return n;
  }
  // The newest match, or null. It points into Log, so it may not outlive the next logged message.
  const TMessage* Last(UINT msg) const {
    for (auto it = Log.rbegin(); it != Log.rend(); ++it)
      if (it->Msg == msg) return &*it;
    return nullptr;
  }
  std::string Chars() const {
    std::string s;
    for (const TMessage& m : Log)
      if (m.Msg == WM_CHAR) s += static_cast<char>(m.WParam);
    return s;
  }

  // A swallowed message is still logged, because logging comes first. WM_GETDLGCODE is answered
  // before both and never logged.
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_GETDLGCODE) {
      m.Result = DlgCode;
      return;
    }
    if (std::find(Watch.begin(), Watch.end(), m.Msg) != Watch.end()) Log.push_back(m);
    if (std::find(Swallow.begin(), Swallow.end(), m.Msg) != Swallow.end()) return;
    TCustomControl::WndProc(m);
  }
};

class TTestForm : public TForm {
 public:
  explicit TTestForm(TComponent* owner) : TForm(owner) { SetBounds(100, 100, 400, 300); }
};

// Every test gets fresh forms; boxes are recorded, not shown.
class VclFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    uiHook = vestora_test::ScopedHook(SetMessageBoxUI, &boxes);
    Application->ClearTerminated();
  }
  void TearDown() override {
    for (TCustomForm* f : forms) delete f;
    forms.clear();
    // Serves what the deleted forms left in the queue, so it does not reach the next test.
    VclTest::ProcessMessages();
    Application->OnException = nullptr;
    Application->ClearTerminated();
    Screen->SetCursor(crDefault);
  }
  TTestForm* NewForm() {
    auto* f = CreateComponent<TTestForm>(nullptr);
    forms.push_back(f);
    return f;
  }
  template <class T>
  T* Add(TWinControl* parent, int l, int t, int w, int h) {
    // A control put directly on a form is owned by that form; one put on a nested control shares
    // that control's owner, if it has one.
    auto* c = new T(parent->Owner() && dynamic_cast<TCustomForm*>(parent) == nullptr ? parent->Owner() : parent);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
  }
  // A test that deletes its form itself must call this, or TearDown deletes the form again.
  void Forget(TCustomForm* f) { forms.erase(std::remove(forms.begin(), forms.end(), f), forms.end()); }

  TRecordingMessageBoxUI boxes;
  // Declared after boxes, so it is destroyed first, while the object it points to still exists.
  vestora_test::ScopedHook uiHook;
  std::vector<TCustomForm*> forms;
};
