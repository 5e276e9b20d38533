// The cost-method frames of a flat (or non-residential unit) in a building
// and in a hall: the building's classification with the co-ownership share
// and the floor areas of the flat.
#pragma once

#include "frames/buildings/FBudovaFrame.h"

class TFBytBudovaFrame : public TFBudovaKindFrame {
public:
    explicit TFBytBudovaFrame(TComponent* AOwner) : TFBudovaKindFrame(AOwner, 101, 26, false, true) {}
};

class TFBytHalaFrame : public TFBudovaKindFrame {
public:
    explicit TFBytHalaFrame(TComponent* AOwner) : TFBudovaKindFrame(AOwner, 102, 25, true, true) {}
};
