#include "Kalix/core/Kacomdef.h"

#include "platform/imaging/Imaging.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/vcl/Forms.h"

// ---------------------------------------------------------------------------
// The configuration

TKaConfig* Globals = nullptr;

namespace {

// Creates the configuration when the library starts and frees it when the
// library ends.
struct TGlobalsLifetime {
    TGlobalsLifetime()
    {
        Globals = new TKaConfig;
        Globals->SetDefaults();
    }
    ~TGlobalsLifetime()
    {
        delete Globals;
        Globals = nullptr;
    }
} g_globalsLifetime;

}  // namespace

TKaConfig::TKaConfig() = default;

TKaConfig::~TKaConfig()
{
    delete ListBrush;
    delete ListSelectedBrush;
}

int WindowsVersionOf(DWORD platformId, DWORD major, DWORD minor)
{
    if (platformId == VER_PLATFORM_WIN32_WINDOWS) {
        if (minor == 0) return 1;
        if (minor == 10) return 2;
        if (minor == 90) return 3;
        return 0;
    }
    if (platformId != VER_PLATFORM_WIN32_NT) return 0;
    switch (major) {
        case 3:
        case 4: return 4;
        case 5: return minor == 0 ? 5 : 6;
        case 6: return 7;
        case 7: return 8;
        case 8: return 9;
        default: return 0;
    }
}

void TKaConfig::SetDefaults()
{
    ActiveColor = clHighlight;
    InactiveColor = clWindow;
    EditedColor = clWindow;
    DisabledColor = clBtnFace;
    ActiveFontColor = clHighlightText;
    InactiveFontColor = clWindowText;
    EditedFontColor = clWindowText;
    DisabledFontColor = clWindowText;
    ListColor = clWindow;
    ListSelectedColor = clHighlight;
    ListFontColor = clWindowText;
    ListSelectedFontColor = clHighlightText;
    delete ListBrush;
    delete ListSelectedBrush;
    ListBrush = new TBrush;
    ListBrush->SetColor(ListColor);
    ListSelectedBrush = new TBrush;
    ListSelectedBrush->SetColor(ListSelectedColor);
    ButtonColor = clBtnFace;
    ButtonFocusedColor = clHighlight;
    ButtonPushedColor = 0x00FFFF;
    DisabledButtonColor = clBtnFace;
    ButtonFontColor = 0;
    ButtonActiveFontColor = 0xFFFFFF;
    ButtonPushedFontColor = 0xFF0000;
    ButtonDisabledFontColor = 0x808080;
    CheckCellColor = clBtnFace;
    CheckActiveColor = 0xFF0000;
    DisabledCheckCellColor = clBtnFace;
    CheckFontColor = 0;
    CheckActiveFontColor = 0xFFFFFF;
    TabColor = clBtnFace;
    SelectedTabColor = clBtnShadow;
    FocusedTabColor = 0xFF0000;
    TabFontColor = 0;
    SelectedTabFontColor = 0xFFFFFF;
    UndoStack = nullptr;
    ActiveRichText = nullptr;
    UseZoom = false;
    Zoom = 100;
    Overwrite = false;
    UseNumberSeparators = true;
    UseCEFonts = false;
    ClearOnType = true;
    KeepRtfFonts = true;
    OSVERSIONINFO info;
    WindowsVersion = GetVersionEx(&info) ? WindowsVersionOf(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion) : 0;
    // The report's body font (the templates' "Normal" style): what the
    // valuer types into a rich-text field prints as the text around it.
    DefaultFontSize = 10;
    DefaultFontName = "Arial";
    GridLineMode = 0;
    SelectionOpen = false;
    OnControlActive = nullptr;
    OnControlEdited = nullptr;
    OnControlInactive = nullptr;
    OnControlSelect = nullptr;
    OnControlUnselect = nullptr;
    OnControlDataChanged = nullptr;
    OnFormActivated = nullptr;
    OnDataRefresh = nullptr;
    ClearOnTypeSource = nullptr;
}

// ---------------------------------------------------------------------------
// Data objects

TKaDataObject* GetDataObject(const TComponent* component)
{
    if (!component) return nullptr;
    switch (component->Tag) {
        case KIND_FORM:
        case KIND_DATA_HOLDER: {
            auto* holder = dynamic_cast<const TKaDataHolder*>(component);
            return holder ? holder->HeldDataObject() : nullptr;
        }
        case KIND_FRAME: {
            auto* holder = dynamic_cast<const TKaDataHolder*>(component);
            if (!holder) return nullptr;
            if (!holder->HeldDataObject()) const_cast<TKaDataHolder*>(holder)->CompleteBinding();
            return holder->HeldDataObject();
        }
        case KIND_OWNER_DATA:
            return GetDataObject(component->Owner());
        default:
            return nullptr;
    }
}

TKaDataObject* GetExtraDataObject(const TComponent* component)
{
    if (!component) return nullptr;
    auto* holder = dynamic_cast<const TKaDataHolder*>(component);
    if (!holder) return nullptr;
    switch (component->Tag) {
        case KIND_FORM:
            return holder->HeldExtraDataObject();
        case KIND_FRAME:
            if (!holder->HeldDataObject()) const_cast<TKaDataHolder*>(holder)->CompleteBinding();
            return holder->HeldExtraDataObject();
        default:
            return nullptr;
    }
}

TComponent* GetOwnerForm(TComponent* component)
{
    for (TComponent* c = component; c; c = c->Owner())
        if (c->Tag == KIND_FORM) return c;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Focus navigation

namespace {

bool IsTarget(TWinControl* c) { return (c->WindowUserData() & NAV_TARGET) != 0; }
bool IsSearched(TWinControl* c) { return (c->WindowUserData() & NAV_CONTAINER) != 0; }
bool IsPageControl(TWinControl* c) { return c->Tag == KIND_PAGE_CONTROL; }

// A focus target that is visible and enabled (not an empty list view), or a
// container holding one.
bool IsUsable(TWinControl* c)
{
    if (!c->Visible()) return false;
    if (IsTarget(c) && c->Enabled()) {
        auto* nav = dynamic_cast<TKaNavigable*>(c);
        if (!nav || !nav->HasNoEntries()) return true;
    }
    for (int i = 0; i < c->ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(c->Controls(i));
        if (child && IsUsable(child)) return true;
    }
    return false;
}

// Its window is enabled and visible.
bool IsReachable(TWinControl* c) { return c && c->Enabled() && c->IsShowing(); }

bool CanTakeFocus(TWinControl* c) { return c && c->CanFocus(); }

// The nearest candidate in a direction among the direct children of one
// container; the origin is in the container's coordinates.
TWinControl* SearchIn(TWinControl* container, const TRect& o, int dir, bool climbing, TWinControl* start)
{
    TWinControl* best = nullptr;
    int bestGap = 0, bestOff = 0, bestDist = INT_MAX;
    for (int i = 0; i < container->ControlCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(container->Controls(i));
        if (!c || !c->Visible() || !IsSearched(c)) continue;
        TRect r = c->BoundsRect();
        if (dir == NAV_UP || dir == NAV_DOWN) {
            int gap = dir == NAV_UP ? o.top - r.top : r.top - o.top;
            if (gap < 4) continue;
            if (dir == NAV_UP && climbing && start && c->ContainsControl(start) && !IsPageControl(c)) continue;
            int off = std::abs(std::min(o.left - r.left, o.right - r.right));
            if (!best) {
                if (IsUsable(c)) {
                    best = c;
                    bestGap = gap;
                    bestOff = off;
                }
            } else if (gap < bestGap - 3) {
                if (IsUsable(c)) {
                    best = c;
                    bestGap = gap;
                    bestOff = off;
                }
            } else if (gap >= bestGap + 4) {
                continue;
            } else if (off < bestOff && IsUsable(c)) {
                best = c;
                bestGap = gap;
                bestOff = off;
            }
            continue;
        }
        // Left and right: controls of the origin's row.
        bool sameRow = std::abs(r.top - o.top) < 5 || (r.top <= o.top && r.bottom >= o.bottom) ||
                       (r.top >= o.top && r.bottom <= o.bottom);
        if (!sameRow) continue;
        int dist;
        if (dir == NAV_LEFT) {
            if (r.left >= o.left) continue;
            dist = o.left - r.left;
        } else {
            if (r.left <= o.left) continue;
            if (r.top >= o.top && r.bottom <= o.bottom && r.right <= o.right) continue;
            dist = r.left - o.left;
        }
        if (dist >= bestDist || !IsUsable(c)) continue;
        best = c;
        bestDist = dist;
    }
    return best;
}

// The far edge: containers are entered from the near side.
void SetFarEdge(TRect& o, int dir)
{
    switch (dir) {
        case NAV_UP: o.top = 32767; break;
        case NAV_DOWN: o.top = -32768; break;
        case NAV_RIGHT: o.left = -32768; break;
        default: o.left = 32767; break;
    }
}

bool Returnable(TWinControl* result, int dir, TWinControl* start)
{
    if (!IsTarget(result)) return false;
    // Moving up, a page control is the answer only when the move starts
    // inside it.
    if (dir == NAV_UP && IsPageControl(result) && !result->ContainsControl(start)) return false;
    return true;
}

}  // namespace

TWinControl* FindNeighbourControl(TWinControl* control, int direction)
{
    if (!control) return nullptr;
    TRect o = control->BoundsRect();
    TWinControl* container = control->Parent();
    if (IsPageControl(control) && direction == NAV_DOWN) {
        container = control;
        o.bottom = o.top;
        o.top = 0;
    }
    if (!container) return nullptr;
    TWinControl* result = SearchIn(container, o, direction, false, control);
    TWinControl* lastSearched = container;
    if (result && IsTarget(result)) return result;
    SetFarEdge(o, direction);
    while (result) {
        if (Returnable(result, direction, control)) return result;
        o.left -= result->Left();
        o.right -= result->Left();
        o.top -= result->Top();
        o.bottom -= result->Top();
        lastSearched = result;
        result = SearchIn(result, o, direction, false, control);
    }
    // Climb: the container's rectangle in its parent becomes the origin.
    TWinControl* found = nullptr;
    TWinControl* cur = lastSearched;
    while (cur->Parent()) {
        TWinControl* parent = cur->Parent();
        found = SearchIn(parent, cur->BoundsRect(), direction, true, control);
        if (found) break;
        cur = parent;
        if (direction == NAV_UP && IsPageControl(cur) && cur->CanFocus()) {
            found = cur;
            break;
        }
    }
    // Descend from what the climb found, with the origin as the descent left it.
    while (found) {
        if (Returnable(found, direction, control)) return found;
        found = SearchIn(found, o, direction, false, control);
    }
    return nullptr;
}

void FocusAndShowControl(TWinControl* control)
{
    if (!control) return;
    control->SetFocus();
    for (TWinControl* p = control->Parent(); p; p = p->Parent())
        if (auto* s = dynamic_cast<TScrollingWinControl*>(p)) s->ScrollInView(control);
    if (control->Parent()) control->Parent()->Repaint();
}

namespace {

bool MoveFocus(TWinControl* control, TWinControl* target, int mode, int dir, bool edge)
{
    if (!control) return false;
    TWinControl* choice = nullptr;
    bool searched = mode != soAlwaysManual;
    switch (mode) {
        case soAlwaysAuto: {
            TWinControl* n = FindNeighbourControl(control, dir);
            if (IsReachable(n)) choice = n;
            break;
        }
        case soFirstAuto: {
            TWinControl* n = FindNeighbourControl(control, dir);
            if (IsReachable(n))
                choice = n;
            else if (CanTakeFocus(target))
                choice = target;
            break;
        }
        case soAlwaysManual:
            if (CanTakeFocus(target)) choice = target;
            break;
        case soFirstManual:
            if (CanTakeFocus(target)) {
                choice = target;
            } else {
                TWinControl* n = FindNeighbourControl(control, dir);
                if (IsReachable(n)) choice = n;
            }
            break;
        default:
            return false;
    }
    if (!choice || !choice->CanFocus()) {
        if (!edge || !searched || choice) return false;
        TCustomForm* form = GetParentForm(control);
        return form && form->Perform(WM_NAVIGATE_EDGE, static_cast<WPARAM>(dir), reinterpret_cast<LPARAM>(control)) != 0;
    }
    FocusAndShowControl(choice);
    return true;
}

}  // namespace

bool MoveFocusWithin(TWinControl* control, TWinControl* target, int mode, int direction)
{
    return MoveFocus(control, target, mode, direction, false);
}

bool MoveFocusRight(TWinControl* control, TWinControl* target, int mode) { return MoveFocus(control, target, mode, NAV_RIGHT, true); }
bool MoveFocusLeft(TWinControl* control, TWinControl* target, int mode) { return MoveFocus(control, target, mode, NAV_LEFT, true); }
bool MoveFocusUp(TWinControl* control, TWinControl* target, int mode) { return MoveFocus(control, target, mode, NAV_UP, true); }
bool MoveFocusDown(TWinControl* control, TWinControl* target, int mode) { return MoveFocus(control, target, mode, NAV_DOWN, true); }

// ---------------------------------------------------------------------------
// Scroll-box moves

namespace {

TScrollingWinControl* PageBox(TWinControl* control)
{
    for (TWinControl* p = control->Parent(); p; p = p->Parent())
        if (p->Tag == KIND_FORM || p->Tag == KIND_SCROLL_BOX) return dynamic_cast<TScrollingWinControl*>(p);
    return nullptr;
}

int TopInBox(TWinControl* control, TScrollingWinControl* box)
{
    if (!control->Parent()) return control->Top();
    TPoint screen = control->Parent()->ClientToScreen(TPoint(control->Left(), control->Top()));
    return box->ScreenToClient(screen).y;
}

bool Descend(TWinControl* cur, int y, bool page)
{
    while (cur && !IsTarget(cur)) {
        y -= cur->Top();
        TWinControl* best = nullptr;
        int bestDist = INT_MAX;
        for (int i = 0; i < cur->ControlCount(); ++i) {
            auto* c = dynamic_cast<TWinControl*>(cur->Controls(i));
            if (!c || !c->Visible() || !IsSearched(c) || !IsUsable(c)) continue;
            int t = c->Top();
            if (page && t < y && y < t + c->Height()) {
                best = c;
                break;
            }
            int dist = std::abs(y - t);
            if (dist >= bestDist) continue;
            best = c;
            bestDist = dist;
        }
        cur = best;
    }
    if (!cur) return false;
    if (cur->Tag == KIND_GRID)
        if (auto* nav = dynamic_cast<TKaNavigable*>(cur)) nav->SelectCellAtPosY(y - cur->Top());
    if (!IsReachable(cur) || !cur->CanFocus()) return false;
    FocusAndShowControl(cur);
    return true;
}

TWinControl* FirstWindowedAt(TScrollingWinControl* box, int y, bool needVisible, bool endExclusive)
{
    for (int i = 0; i < box->ControlCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(box->Controls(i));
        if (!c || (needVisible && !c->Visible())) continue;
        int t = c->Top(), b = c->Top() + c->Height();
        if (t <= y && (endExclusive ? y < b : y <= b)) return c;
    }
    // No child spans the position (a margin above the first field, a gap
    // between rows): the visible child nearest to it, so that the move does
    // not fail on an ordinary layout.
    TWinControl* nearest = nullptr;
    int best = INT_MAX;
    for (int i = 0; i < box->ControlCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(box->Controls(i));
        if (!c || !c->Visible()) continue;
        int d = std::min(std::abs(c->Top() - y), std::abs(c->Top() + c->Height() - y));
        if (d < best) {
            best = d;
            nearest = c;
        }
    }
    return nearest;
}

}  // namespace

bool FocusPageUp(TWinControl* control)
{
    if (!control) return false;
    TScrollingWinControl* box = PageBox(control);
    if (!box || !box->VertScrollBar()->IsScrollBarVisible()) return false;
    int pos = box->VertScrollBar()->Position(), range = box->VertScrollBar()->Range();
    int y = TopInBox(control, box) + 20 - box->ClientHeight();
    if (pos + y < 0) y = -pos;
    if (pos + y > range) y = range;
    return Descend(FirstWindowedAt(box, y, false, false), y, true);
}

bool FocusPageDown(TWinControl* control)
{
    if (!control) return false;
    TScrollingWinControl* box = PageBox(control);
    if (!box || !box->VertScrollBar()->IsScrollBarVisible()) return false;
    int pos = box->VertScrollBar()->Position(), range = box->VertScrollBar()->Range();
    int y = TopInBox(control, box) + control->Height() + box->ClientHeight() - 20;
    if (pos + y < 0) y = -pos;
    if (pos + y > range) FocusEnd(control);
    return Descend(FirstWindowedAt(box, y, true, true), y, true);
}

bool FocusHome(TWinControl* control)
{
    if (!control) return false;
    TScrollingWinControl* box = PageBox(control);
    if (!box || !box->VertScrollBar()->IsScrollBarVisible()) return false;
    int y = -box->VertScrollBar()->Position();
    return Descend(FirstWindowedAt(box, y, false, false), y, false);
}

bool FocusEnd(TWinControl* control)
{
    if (!control) return false;
    TScrollingWinControl* box = PageBox(control);
    if (!box || !box->VertScrollBar()->IsScrollBarVisible()) return false;
    int y = box->VertScrollBar()->Range() - box->VertScrollBar()->Position();
    TWinControl* start = nullptr;
    int bestDist = INT_MAX;
    for (bool visibleOnly : {true, false}) {
        for (int i = 0; i < box->ControlCount(); ++i) {
            auto* c = dynamic_cast<TWinControl*>(box->Controls(i));
            if (!c || (visibleOnly && !c->Visible())) continue;
            int dist = std::abs(c->Top() + c->Height() - y);
            if (dist < bestDist) {
                bestDist = dist;
                start = c;
            }
        }
        if (start) break;
    }
    return Descend(start, y, false);
}

void InitEnvision(bool init)
{
    if (init) imaging::RegisterFormats();
}
