// Small helpers the building frames use to lay out their controls in code.
#pragma once

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Validate.h"

namespace framebuild {

// Areas, volumes, heights, quantities and prices are never negative: such a
// value is refused where it is typed, with the program's message ("Zadaná
// hodnota musí být kladná."), before any price rests on it. Grid copies take
// the check from their pattern.
inline void RefuseNegative(TKaDoubleEdit* e)
{
    e->OnValidate = [](TObject*, double v, TKaString& message, bool& ok) {
        ok = KaValidate::ValidatePositiveDouble(v, message);
    };
}

inline void RefuseNegative(TKaExpEdit* e)
{
    e->OnValidateValue = [](TObject*, double v, TKaString& message, bool& ok) {
        ok = KaValidate::ValidatePositiveDouble(v, message);
    };
}

inline TKaPanel* Panel(TComponent* owner, TWinControl* parent, const char* name, int top, int width, int height)
{
    auto* p = new TKaPanel(owner);
    p->SetName(name);
    p->SetParent(parent);
    p->SetBevelOuter(bvNone);
    p->SetBounds(0, top, width, height);
    return p;
}

inline TKaLabel* Label(TComponent* owner, TWinControl* parent, const char* name, const char* text, int x, int y,
                       int w)
{
    auto* l = new TKaLabel(owner);
    l->SetName(name);
    l->SetParent(parent);
    l->SetCaption(text);
    l->SetBounds(x, y, w, 18);
    return l;
}

inline TKaCheckBox* CheckBox(TComponent* owner, TWinControl* parent, const char* name, const char* text,
                             const char* ref, int x, int y, int w)
{
    auto* c = new TKaCheckBox(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetCaption(text);
    c->SetReference(ref);
    c->SetTextAlignment(taRight);
    c->SetBounds(x, y, w, 20);
    return c;
}

inline TKaIntEdit* IntEdit(TComponent* owner, TWinControl* parent, const char* name, const char* ref, eIntType type,
                           int x, int y, int w)
{
    auto* e = new TKaIntEdit(owner);
    e->SetName(name);
    e->SetParent(parent);
    e->SetReference(ref);
    e->SetIntType(type);
    e->SetBounds(x, y, w, 21);
    return e;
}

inline TKaDoubleEdit* DoubleEdit(TComponent* owner, TWinControl* parent, const char* name, const char* ref,
                                 int decimals, int x, int y, int w)
{
    auto* e = new TKaDoubleEdit(owner);
    e->SetName(name);
    e->SetParent(parent);
    e->SetReference(ref);
    e->SetDecimalPlaces(decimals);
    e->SetBounds(x, y, w, 21);
    return e;
}

inline TKaStringEdit* StringEdit(TComponent* owner, TWinControl* parent, const char* name, const char* ref, int x,
                                 int y, int w)
{
    auto* e = new TKaStringEdit(owner);
    e->SetName(name);
    e->SetParent(parent);
    e->SetReference(ref);
    e->SetBounds(x, y, w, 21);
    return e;
}

// Puts the panel under the other one and shows it.
inline void StackUnder(TControl* panel, TControl* above)
{
    panel->SetTop(above->Top() + above->Height());
    panel->SetVisible(true);
}

// Shows or hides one line of a panel laid out from the top: the controls
// below the line move up or down by its height and the panel shrinks or grows
// with them, so a hidden line leaves no gap (as a hidden aligned control).
inline void ShowPanelLine(TWinControl* panel, TControl* line, bool show, int lineHeight)
{
    if (!panel || !line || line->Visible() == show)
        return;
    const int delta = show ? lineHeight : -lineHeight;
    const int at = line->Top();
    line->SetVisible(show);
    for (int i = 0; i < panel->ControlCount(); ++i) {
        TControl* c = panel->Controls(i);
        if (c != line && c->Top() > at)
            c->SetTop(c->Top() + delta);
    }
    panel->SetHeight(panel->Height() + delta);
}

}  // namespace framebuild
