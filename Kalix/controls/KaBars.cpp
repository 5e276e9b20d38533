/*
 * Sets up the library's bar and menu controls and gives them a few lookups. Each constructor here
 * puts a KIND_ value in Tag. The image list fetches its index through the data object of its
 * owner, while the menu and the status bar work only from their own items and panels.
 */
#include "Kalix/controls/KaBars.h"

#include <algorithm>

#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"

// ---------------------------------------------------------------------------
// TKaImageList

TKaImageList::TKaImageList(TComponent* AOwner) : TImageList(AOwner) { Tag = KIND_IMAGE_LIST; }

void TKaImageList::GetData()
{
    // Reset first, so that each early return below leaves -1 and not the index of an earlier read.
    FImageIndex = -1;
    if (FReference.IsEmpty()) return;
    TKaDataObject* data = ::GetDataObject(Owner());
    if (!data) return;
    unsigned char type = 0;
    void* p = data->GetData(FReference.c_str(), type);
    if (!p) return;
    switch (type) {
        case DT_BYTE: FImageIndex = *static_cast<std::uint8_t*>(p); break;
        case DT_WORD: FImageIndex = *static_cast<std::uint16_t*>(p); break;
        case DT_INT8: FImageIndex = *static_cast<std::int8_t*>(p); break;
        case DT_INT16: FImageIndex = *static_cast<std::int16_t*>(p); break;
        // Both 32-bit types are read as signed, so a stored 0xFFFFFFFF gives -1.
        case DT_DWORD:
        case DT_INT32: FImageIndex = *static_cast<std::int32_t*>(p); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Bars and menus

TKaToolBar::TKaToolBar(TComponent* AOwner) : TToolBar(AOwner)
{
    Tag = KIND_TOOL_BAR;
    ShowHint = false;
    Flat = true;
}

TKaPopupMenu::TKaPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) { Tag = KIND_POPUP_MENU; }

int TKaPopupMenu::ComputeHeight() { return Items()->Count() * 16; }

int TKaPopupMenu::ComputeWidth()
{
    TMeasureDC dc;
    int widest = 0;
    for (int i = 0; i < Items()->Count(); ++i) widest = std::max(widest, dc.TextExtent(Items()->Items(i)->Caption).cx);
    return widest + 17;
}

TKaStatusBar::TKaStatusBar(TComponent* AOwner) : TStatusBar(AOwner) { Tag = KIND_STATUS_BAR; }

TStatusPanel* TKaStatusBar::GetPanelAtPos(int x, int y)
{
    (void)y;
    int right = 0;
    for (int i = 0; i < Panels()->Count(); ++i) {
        TStatusPanel* p = Panels()->Items(i);
        right += p->Width();
        // With panels 50 and 30 wide, x = 49 gives the first, x = 50 the second and x = 80 none.
        if (right > x) return p;
    }
    return nullptr;
}
