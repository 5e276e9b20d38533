// A shape that can belong to a numbered group (0 to 9) whose pen and brush
// are shared by every shape of the group in the program, so that one call
// recolours all of them.
#pragma once

#include <vector>

#include "platform/vcl/ExtCtrls.h"

class TKaShape : public TShape {
public:
    explicit TKaShape(TComponent* AOwner);
    ~TKaShape() override;

    int Group() const { return FGroup; }
    // A group above 9 becomes 9; a group of 0 or more gives the shape the
    // group's pen and brush.
    void SetShapeGroup(int Group);

    static void ChangeBrushColor(int Group, TColor Color);
    static void ChangeBrushStyle(int Group, TBrushStyle Style);
    static void ChangePenColor(int Group, TColor Color);
    static void ChangePenStyle(int Group, TPenStyle Style);

    static TColor PenColorGroups[10];
    static TPenStyle PenStyleGroups[10];
    static TColor BrushColorGroups[10];
    static TBrushStyle BrushStyleGroups[10];

protected:
    void Loaded() override;

private:
    void ApplyGroup();
    template <class F>
    static void ForGroup(int group, F&& apply);

    int FGroup = -1;
};
