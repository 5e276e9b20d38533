// Thin library classes over platform components: an image list that can
// take an index from an integer item, a tool bar, a pop-up menu, a main
// menu, a status bar and an image box. They take no part in the data
// protocol of the data-bound controls.
#pragma once

#include "platform/vcl/BarControls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Pictures.h"

class TKaImageList : public TImageList {
public:
    explicit TKaImageList(TComponent* AOwner);

    // The item path of an integer item; empty after construction.
    const AnsiString& Reference() const { return FReference; }
    void SetReference(const AnsiString& v) { FReference = v; }
    // The index GetData took from the item.
    int ImageIndex() const { return FImageIndex; }
    // Sets the index from the item at Reference (read by its type); -1 when
    // the path is empty, the owner has no data object or the item holds no
    // integer.
    virtual void GetData();

private:
    AnsiString FReference;
    int FImageIndex = -1;
};

class TKaToolBar : public TToolBar {
public:
    explicit TKaToolBar(TComponent* AOwner);
};

class TKaPopupMenu : public TPopupMenu {
public:
    explicit TKaPopupMenu(TComponent* AOwner);
    // Estimates: the top-level items × 16, and the widest caption + 17.
    int ComputeHeight();
    int ComputeWidth();
};

class TKaMainMenu : public TMainMenu {
public:
    explicit TKaMainMenu(TComponent* AOwner) : TMainMenu(AOwner) {}
};

class TKaStatusBar : public TStatusBar {
public:
    explicit TKaStatusBar(TComponent* AOwner);
    // The panel under x (the first whose running right edge is beyond x);
    // none at or beyond the sum of the widths. y is not used.
    TStatusPanel* GetPanelAtPos(int x, int y);
};

class TKaImageScrollBox : public TImageScrollBox {
public:
    explicit TKaImageScrollBox(TComponent* AOwner) : TImageScrollBox(AOwner) {}
};
