// Checks of a window's layout as the user meets it: whether a control can be
// seen or brought into view, and whether something lies over a control that
// must stay uncovered (a side bar, a heading).
//
// Positions are the controls' own (Left, Top, Width, Height, client areas
// and scroll bars of the window layer), walked from the control up through
// its parents; a control counts only when it and every parent are visible,
// so the hidden sheets of a page control are not looked at (show each sheet
// and check again).
//
// Every check answers a list of faults, one line each naming the control,
// its class, where it lies and what it should have lain in; an empty list
// means the layout is sound.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace layoutcheck {

inline std::string RectText(const TRect& r)
{
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height()) + "]";
}

// The faults one a line (empty when there are none), for a test's message.
inline std::string Lines(const std::vector<std::string>& faults)
{
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    return all;
}

// The class of a control without the compiler's decoration (enough to tell
// a sheet from a panel).
inline std::string ClassText(const TControl* c)
{
    std::string name = typeid(*c).name();
    std::size_t i = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9')
        ++i;
    return name.substr(i);
}

// "Name (Class) [left,top WxH]" with the name path from the nearest named
// parents, so that a fault can be found in the code.
inline std::string Describe(const TControl* c)
{
    std::string path = c->Name().IsEmpty() ? std::string("?") : std::string(c->Name().c_str());
    int up = 0;
    for (const TWinControl* p = c->Parent(); p && up < 3; p = p->Parent(), ++up)
        path = (p->Name().IsEmpty() ? std::string("?") : std::string(p->Name().c_str())) + "/" + path;
    return path + " (" + ClassText(c) + ") " + RectText(c->BoundsRect());
}

// Whether the control and every parent are visible.
inline bool Shown(const TControl* c)
{
    for (; c; c = c->Parent())
        if (!c->Visible())
            return false;
    return true;
}

// The control's outer rectangle in screen coordinates.
inline TRect ScreenBounds(TControl* c)
{
    TPoint o = c->Parent() ? c->Parent()->ClientOrigin() : TPoint(0, 0);
    if (!c->Parent())
        return TRect(c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
    return TRect(o.x + c->Left(), o.y + c->Top(), o.x + c->Left() + c->Width(), o.y + c->Top() + c->Height());
}

// The client area of a windowed control in screen coordinates.
inline TRect ScreenClient(TWinControl* w)
{
    const TPoint o = w->ClientOrigin();
    const TRect r = w->ClientRect();
    return TRect(o.x + r.left, o.y + r.top, o.x + r.right, o.y + r.bottom);
}

inline TRect Intersect(const TRect& a, const TRect& b)
{
    TRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

inline bool Inside(const TRect& inner, const TRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The part of the control the user sees: its rectangle cut by the client
// area of every parent (screen coordinates; empty when nothing shows).
inline TRect VisibleRect(TControl* c)
{
    TRect r = ScreenBounds(c);
    for (TWinControl* p = c->Parent(); p; p = p->Parent())
        r = Intersect(r, ScreenClient(p));
    return r;
}

// Where in a container's client coordinates its children can be brought
// into view: the client area, and along a shown scroll bar everything the
// bar reaches.
inline TRect ReachableArea(TWinControl* w)
{
    TRect r = w->ClientRect();
    if (auto* s = dynamic_cast<TScrollingWinControl*>(w)) {
        TControlScrollBar* h = s->HorzScrollBar();
        TControlScrollBar* v = s->VertScrollBar();
        if (h->IsScrollBarVisible()) {
            r.left -= h->Position();
            r.right = std::max(r.right, r.left + h->Range());
        }
        if (v->IsScrollBarVisible()) {
            r.top -= v->Position();
            r.bottom = std::max(r.bottom, r.top + v->Range());
        }
    }
    return r;
}

// Calls the function for every shown control under the root (not the root),
// parents before their children.
inline void ForEachShown(TWinControl* root, const std::function<void(TControl*)>& f)
{
    for (int i = 0; i < root->ControlCount(); ++i) {
        TControl* c = root->Controls(i);
        if (!c || !c->Visible())
            continue;
        f(c);
        if (auto* w = dynamic_cast<TWinControl*>(c))
            ForEachShown(w, f);
    }
}

// Every shown control of the top control (the top control itself included)
// that does not lie in the part of its parent it can be brought into view
// in: a control cut by a parent that does not scroll, or placed past what a
// scroll bar reaches, cannot be worked. Controls without area are skipped.
inline std::vector<std::string> Unreachable(TControl* top)
{
    std::vector<std::string> faults;
    auto check = [&faults](TControl* c) {
        TWinControl* p = c->Parent();
        if (!p || c->Width() <= 0 || c->Height() <= 0)
            return;
        const TRect area = ReachableArea(p);
        if (!Inside(c->BoundsRect(), area))
            faults.push_back(Describe(c) + " lies outside what " + Describe(p) + " shows or scrolls to " +
                             RectText(area));
    };
    if (!top || !Shown(top))
        return faults;
    check(top);
    if (auto* w = dynamic_cast<TWinControl*>(top))
        ForEachShown(w, check);
    return faults;
}

// Whether the control is the other or one of its parents or children.
inline bool Related(const TControl* a, const TControl* b)
{
    for (const TControl* p = a; p; p = p->Parent())
        if (p == b)
            return true;
    for (const TControl* p = b; p; p = p->Parent())
        if (p == a)
            return true;
    return false;
}

// Every shown control under the root, other than the target's parents and
// children, whose visible part lies over the target's visible part; and a
// fault when the target itself cannot be seen.
inline std::vector<std::string> Covering(TWinControl* root, TControl* target)
{
    std::vector<std::string> faults;
    if (!target || !Shown(target)) {
        faults.push_back(std::string(target ? Describe(target) : std::string("(none)")) + " is not shown");
        return faults;
    }
    const TRect seen = VisibleRect(target);
    if (seen.Width() <= 0 || seen.Height() <= 0) {
        faults.push_back(Describe(target) + " has no visible part");
        return faults;
    }
    ForEachShown(root, [&](TControl* c) {
        if (Related(c, target))
            return;
        const TRect over = Intersect(VisibleRect(c), seen);
        if (over.Width() > 0 && over.Height() > 0)
            faults.push_back(Describe(c) + " lies over " + Describe(target) + " at " + RectText(over));
    });
    return faults;
}

}  // namespace layoutcheck
