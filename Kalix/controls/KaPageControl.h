// The page control of the library: tabs drawn in the configuration's
// colours, the library's keys and focus navigation, a tab change recorded on
// the undo stack, typing while a tab has the focus goes to the page's rich
// text, and the wheel scrolls the page's scroll box.
#pragma once

#include <memory>

#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/controls/KaWinControl.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StringList.h"

class TKaPageControl : public TPageControl {
public:
    explicit TKaPageControl(TComponent* AOwner);
    ~TKaPageControl() override;

    TWinControl* aaLeft() const { return FaaLeft; }
    TWinControl* aaRight() const { return FaaRight; }
    TWinControl* aaUp() const { return FaaUp; }
    TWinControl* aaDown() const { return FaaDown; }
    void SetaaLeft(TWinControl* v) { SetRef(FaaLeft, v); }
    void SetaaRight(TWinControl* v) { SetRef(FaaRight, v); }
    void SetaaUp(TWinControl* v) { SetRef(FaaUp, v); }
    void SetaaDown(TWinControl* v) { SetRef(FaaDown, v); }
    // The font of the focused tab: assigning copies it and repaints.
    TFont* aFocusedTabFont() const { return FFocusedTabFont.get(); }
    void SetaFocusedTabFont(TFont* v);
    // Names of controls the application keeps with the page control.
    TStringList* TopControlsNames() const { return FTopControlsNames.get(); }

    TKaMakeUndoEvent OnMakeUndo;
    TKaCreateUndoEvent OnCreateUndo;

    void CreateUndo(eUndoItemKind Kind);
    void MakeUndo(TKaUndoItem* Item, bool Remove);
    // The page whose tab has the index (hidden tabs have none), or -1.
    int GetAbsoluteIndex(int TabIndexValue) const;

    void DrawTab(int TabIndexValue, const TRect& Rect, bool Active) override;
    void WndProc(TMessage& Message) override;

protected:
    bool CanChange() override;
    // After a page key: the first field of the page shown, else the tabs.
    void FocusActivePage() override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void SetRef(TWinControl*& field, TWinControl* v);
    void MarkSheets();
    // The key table; true lets the key go on to the page control.
    bool KeyDown(Word key, bool alt);
    TWinControl* RichTextOfActivePage() const;

    TWinControl* FaaLeft = nullptr;
    TWinControl* FaaRight = nullptr;
    TWinControl* FaaUp = nullptr;
    TWinControl* FaaDown = nullptr;
    std::unique_ptr<TFont> FFocusedTabFont;
    std::unique_ptr<TStringList> FTopControlsNames;
};
