// Building a window's controls in code: one control of a class, named, on
// its parent, at its place.
#pragma once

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

}  // namespace kacontrols
