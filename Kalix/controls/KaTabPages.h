// Building a frame's tabbed pages in code: a page of a page control, and the
// scroll box that fills a page so that the controls on it scroll when they
// are taller than the window.
#pragma once

class TComponent;
class TKaScrollBox;
class TPageControl;
class TTabSheet;
class TWinControl;

namespace kacontrols {

// A new last page of pages, owned by owner, with its name and the caption
// of its tab.
TTabSheet* AddTabSheet(TComponent* owner, TPageControl* pages, const char* name, const char* caption);

// A scroll box, owned by owner and named name, that fills parent (aligned to
// its client area).
TKaScrollBox* AddClientScrollBox(TComponent* owner, TWinControl* parent, const char* name);

// Both: a new last page of pages and a scroll box that fills it. The page is
// given back in tab when asked for.
TKaScrollBox* AddScrollingTab(TComponent* owner, TPageControl* pages, const char* tabName, const char* caption,
                              const char* boxName, TTabSheet** tab = nullptr);

}  // namespace kacontrols
