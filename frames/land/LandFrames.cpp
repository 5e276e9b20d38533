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

template <class T>
TFrame* create(TKaForm* owner)
{
    return CreateComponent<T>(owner);
}

}  // namespace

void InstallLandFrames()
{
    TLandFrameHooks& hooks = LandFrameHooks();
    hooks.Pozemky[0] = &create<TFPozemky1Frame>;
    hooks.Pozemky[1] = &create<TFPozemky2Frame>;
    hooks.Pozemky[2] = &create<TFPozemky3Frame>;
    hooks.Pozemky[3] = &create<TFPozemky4Frame>;
    hooks.Pozemky[4] = &create<TFPozemky5Frame>;
    hooks.Pozemky[5] = &create<TFPozemky6Frame>;
}
