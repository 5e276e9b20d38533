// Building a window's controls in code: one control of a class, named, on
// its parent, at its place.
#pragma once

#include "Kalix/controls/KaLabel.h"
#include "platform/vcl/Controls.h"

namespace kacontrols {

template <class T>
T* Make(TComponent* owner, TWinControl* parent, const char* name, int x, int y, int w, int h)
{
    T* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    return c;
}

// A label showing text, made as Make makes any control.
inline TKaLabel* MakeLabel(TComponent* owner, TWinControl* parent, const char* name, const char* text, int x, int y,
                           int w, int h = 18)
{
    TKaLabel* l = Make<TKaLabel>(owner, parent, name, x, y, w, h);
    l->SetCaption(text);
    return l;
}

}  // namespace kacontrols
