// Tab pages and their scroll boxes.
#include "Kalix/controls/KaTabPages.h"

#include "Kalix/controls/KaPanel.h"
#include "platform/vcl/ComCtrls.h"

namespace kacontrols {

TTabSheet* AddTabSheet(TComponent* owner, TPageControl* pages, const char* name, const char* caption)
{
    // The owner, not the page control, is given ownership, so callers use the returned sheet
    // without deleting it.
    auto* sheet = new TTabSheet(owner);
    // A null name leaves the sheet unnamed.
    if (name)
        sheet->SetName(name);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
    return sheet;
}

TKaScrollBox* AddClientScrollBox(TComponent* owner, TWinControl* parent, const char* name)
{
    auto* box = new TKaScrollBox(owner);
    box->SetName(name);
    box->SetParent(parent);
    box->SetAlign(alClient);
    return box;
}

TKaScrollBox* AddScrollingTab(TComponent* owner, TPageControl* pages, const char* tabName, const char* caption,
                              const char* boxName, TTabSheet** tab)
{
    // The sheet becomes the box's parent while owner owns both, so the box fills the page; a null
    // tab only skips handing the page back.
    TTabSheet* sheet = AddTabSheet(owner, pages, tabName, caption);
    if (tab)
        *tab = sheet;
    return AddClientScrollBox(owner, sheet, boxName);
}

}  // namespace kacontrols
