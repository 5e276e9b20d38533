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
    // A panel placed by its position (no alignment) widens to hold the
    // controls placed on it, keeping on their right the room they keep on
    // their left: a sheet that grows with its columns is never cut.
    bool GrowToContent = false;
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
    void AlignControls(TControl* AControl, TRect& Rect) override;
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

    // The page the box shows (a window's page area): the page lies at the
    // top left of the box's content and fills the client area, never
    // smaller than the size the page asks for (the size it was made with,
    // or the one it sets itself later); where that does not fit, the box
    // scrolls in both directions. The box keeps no margin past a page. The
    // box is scrolled back to the top left; none: no page.
    void SetPage(TControl* Page);
    TControl* Page() const { return FPage; }

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Sizes the page to the client area and its own size.
    void FitPage();

    TControl* FPage = nullptr;
    // The size the page asks for, and the size the box gave it last.
    int FPageWidth = 0, FPageHeight = 0;
    int FGivenWidth = -1, FGivenHeight = -1;
    bool FFitting = false;
};
