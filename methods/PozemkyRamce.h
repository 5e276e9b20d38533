// The editing frames of land, growths and ponds as the valuation units reach
// them: the frames live in a library built above this one, which installs
// its creators here at start-up. Until then a frame factory creates nothing.
// The decree of the method's variant reaches the owner form through the
// building units' hand-over (CreateValuationFrame).
#pragma once

#include "methods/BudovyRamce.h"

struct TLandFrameHooks {
    // TFPozemky1Frame to TFPozemky6Frame.
    TValuationFrameCreator Pozemky[6] = {};
    // TFPorosty1Frame to TFPorosty3Frame.
    TValuationFrameCreator Porosty[3] = {};
    // TFRybnikFrame.
    TValuationFrameCreator Rybnik = nullptr;
};

// The one set of hooks of the program.
TLandFrameHooks& LandFrameHooks();
