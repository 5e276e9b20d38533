/*
 * Lets numbered groups of shapes share pen and brush settings through four program-wide tables
 * indexed 0 to 9. A shape copies its group's entries when it joins a group or finishes loading; a
 * Change call writes one table entry, then has each live shape of that group copy all four again
 * and repaint. The list of live shapes is kept by the constructor and destructor.
 */
#include "Kalix/controls/KaShape.h"

#include <algorithm>

TColor TKaShape::PenColorGroups[10] = {};
TPenStyle TKaShape::PenStyleGroups[10] = {};
TColor TKaShape::BrushColorGroups[10] = {};
TBrushStyle TKaShape::BrushStyleGroups[10] = {};

namespace {

// The live shapes of the program.
std::vector<TKaShape*>& LiveShapes()
{
    // Allocated once and not deleted, so a shape destroyed during program exit still finds a valid
    // list to remove itself from.
    static std::vector<TKaShape*>* shapes = [] {
        auto* v = new std::vector<TKaShape*>;
        v->reserve(256);
        return v;
    }();
    return *shapes;
}

}  // namespace

TKaShape::TKaShape(TComponent* AOwner) : TShape(AOwner) { LiveShapes().push_back(this); }

TKaShape::~TKaShape()
{
    auto& shapes = LiveShapes();
    shapes.erase(std::remove(shapes.begin(), shapes.end(), this), shapes.end());
}

void TKaShape::ApplyGroup()
{
    if (FGroup < 0) return;
    Pen()->SetColor(PenColorGroups[FGroup]);
    Pen()->SetStyle(PenStyleGroups[FGroup]);
    Brush()->SetColor(BrushColorGroups[FGroup]);
    Brush()->SetStyle(BrushStyleGroups[FGroup]);
}

void TKaShape::SetShapeGroup(int Group)
{
    if (Group > 9) Group = 9;
    FGroup = Group;
    ApplyGroup();
}

void TKaShape::Loaded()
{
    TShape::Loaded();
    if (FGroup > 9) FGroup = 9;
    ApplyGroup();
}

template <class F>
void TKaShape::ForGroup(int group, F&& apply)
{
    if (group < 0) return;
    if (group > 9) group = 9;
    apply(group);
    // Walks a copy, so a shape created or removed during the loop cannot invalidate the iteration.
    for (TKaShape* s : std::vector<TKaShape*>(LiveShapes()))
        if (s->FGroup == group) {
            s->ApplyGroup();
            s->Invalidate();
        }
}

void TKaShape::ChangeBrushColor(int Group, TColor Color)
{
    ForGroup(Group, [&](int g) { BrushColorGroups[g] = Color; });
}

void TKaShape::ChangeBrushStyle(int Group, TBrushStyle Style)
{
    ForGroup(Group, [&](int g) { BrushStyleGroups[g] = Style; });
}

void TKaShape::ChangePenColor(int Group, TColor Color)
{
    ForGroup(Group, [&](int g) { PenColorGroups[g] = Color; });
}

void TKaShape::ChangePenStyle(int Group, TPenStyle Style)
{
    ForGroup(Group, [&](int g) { PenStyleGroups[g] = Style; });
}
