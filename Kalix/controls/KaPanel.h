// The two containers of the library's forms and frames: the panel, a
// data-bound control that takes part in the focus navigation, and the
// scroll box, the unit within which Page Up, Page Down, Home and End move
// the focus.
#pragma once

#include "Kalix/controls/KaWinControl.h"
#include "platform/vcl/Forms.h"

class TKaPanel : public TKaWinControl {
public:
    explicit TKaPanel(TComponent* AOwner);

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut v);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut v);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int v);
    int BorderWidth() const { return FPanelBorderWidth; }
    void SetBorderWidth(int v);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    bool FullRepaint = true;
    bool Locked = false;
    // The caption's alignment.
    TAlignment Alignment() const { return FCaptionAlignment; }
    void SetAlignment(TAlignment v);
    // The panel's own transparency: it paints nothing and its parent shows
    // through.
    bool Transparent() const { return FPanelTransparent; }
    void SetTransparent(bool v);

    void Dispatch(void* Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void AdjustClientRect(TRect& Rect) override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void Loaded() override;
    void Paint() override;

private:
    // Frames with AutoSize up the owner chain recompute their height.
    void ResizeOwnerFrames();

    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FPanelBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    TAlignment FCaptionAlignment = taCenter;
    bool FPanelTransparent = false;
    bool FDocking = false;
};

class TKaScrollBox : public TScrollBox {
public:
    explicit TKaScrollBox(TComponent* AOwner);
    void Dispatch(void* Message) override;

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
};
