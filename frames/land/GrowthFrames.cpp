/*
 * Fills the three growth slots of the shared land frame hooks with creator functions, so code
 * holding only that table can build these frames.
 */
#include "frames/land/GrowthFrames.h"

#include "frames/land/FPorosty1Frame.h"
#include "frames/land/FPorosty2Frame.h"
#include "frames/land/FPorosty3Frame.h"
#include "methods/PozemkyRamce.h"

namespace {

template <class T>
TFrame* create(TKaForm* owner)
{
    return CreateComponent<T>(owner);
}

}  // namespace

void InstallGrowthFrames()
{
    TLandFrameHooks& hooks = LandFrameHooks();
    hooks.Porosty[0] = &create<TFPorosty1Frame>;
    hooks.Porosty[1] = &create<TFPorosty2Frame>;
    hooks.Porosty[2] = &create<TFPorosty3Frame>;
}
