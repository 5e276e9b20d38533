/*
 * Fills the six land slots of the shared frame hooks with creator functions, so the methods can
 * open a frame without knowing its class.
 */
#include "frames/land/LandFrames.h"

#include "Kalix/controls/KaForm.h"
#include "frames/land/FPozemky1Frame.h"
#include "frames/land/FPozemky2Frame.h"
#include "frames/land/FPozemky3Frame.h"
#include "frames/land/FPozemky4Frame.h"
#include "frames/land/FPozemky5Frame.h"
#include "frames/land/FPozemky6Frame.h"
#include "methods/PozemkyRamce.h"

namespace {

// One instantiation per frame class gives each hook a plain function pointer of the same
// signature, returning the frame as its base type.
template <class T>
TFrame* createLandFrame(TKaForm* owner)
{
    return CreateComponent<T>(owner);
}

}  // namespace

void InstallLandFrames()
{
    TLandFrameHooks& hooks = LandFrameHooks();
    hooks.Pozemky[0] = &createLandFrame<TFPozemky1Frame>;
    hooks.Pozemky[1] = &createLandFrame<TFPozemky2Frame>;
    hooks.Pozemky[2] = &createLandFrame<TFPozemky3Frame>;
    hooks.Pozemky[3] = &createLandFrame<TFPozemky4Frame>;
    hooks.Pozemky[4] = &createLandFrame<TFPozemky5Frame>;
    hooks.Pozemky[5] = &createLandFrame<TFPozemky6Frame>;
}
