/*
 * Keeps the frame hooks in one static record built on first use, and passes a variant's decree
 * code to the owner before calling a creator.
 */
#include "methods/BudovyRamce.h"

#include "model/Posudek.h"

TBuildingFrameHooks& BuildingFrameHooks()
{
    static TBuildingFrameHooks hooks;
    return hooks;
}

TFrame* CreateValuationFrame(TKaMethod* method, TKaForm* owner, TValuationFrameCreator creator)
{
    const TBuildingFrameHooks& hooks = BuildingFrameHooks();
    if (hooks.SetOwnerDecree && owner && method && method->GetVariant())
        hooks.SetOwnerDecree(owner, method->GetVariant()->DecreeIndex);
    return creator ? creator(owner) : nullptr;
}
