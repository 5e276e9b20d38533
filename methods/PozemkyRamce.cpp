/*
 * Builds the one shared hook set, empty, on the first call.
 */
#include "methods/PozemkyRamce.h"

TLandFrameHooks& LandFrameHooks()
{
    static TLandFrameHooks hooks;
    return hooks;
}
