/*
 * Connects the calculation methods with the frames that show them. The methods know only hooks,
 * which are function pointers taking an owner form and returning a plain frame, and this code
 * fills them with creators for the concrete frame classes. The installation has to run before a
 * method asks for its frame, and a second call just replaces the store and the same hooks.
 */
#include "frames/buildings/BuildingFrames.h"

#include "Kalix/controls/KaForm.h"
#include "frames/buildings/FBremenaFrame.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FBytBudovaFrame.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FRybnikFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "frames/buildings/FUpravaFrame.h"
#include "frames/buildings/FKVAMainFrame.h"
#include "frames/buildings/FIngFrame.h"
#include "frames/buildings/FVynosFrame.h"
#include "frames/buildings/FMultistavbaFrame.h"
#include "frames/buildings/FHrbitovFrame.h"
#include "methods/BudovyRamce.h"
#include "methods/Demolice.h"
#include "methods/HrbitovniStavby.h"
#include "methods/JineStavby.h"
#include "methods/PozemkyRamce.h"
#include "methods/RDDomky.h"
#include "methods/Studny.h"
#include "methods/VecnaBremena.h"
#include "methods/VenkovniUpravy.h"

namespace {

// One creator for all frame classes. Each instance is an ordinary function with the signature the
// hooks expect, so T must derive from TFrame and be constructible through CreateComponent with the
// form as owner.
template <class T>
TFrame* create(TKaForm* owner)
{
    return CreateComponent<T>(owner);
}

}  // namespace

void InstallBuildingFrames(TEditorVybaveni* store)
{
    // The call returns a reference to a shared slot, which keeps the bare pointer. The store must
    // therefore outlive the frames that use it.
    TFKVAMainFrame::EquipmentStore() = store;
    TBuildingFrameHooks& hooks = BuildingFrameHooks();
    hooks.Budova = &create<TFBudovaFrame>;
    hooks.Hala = &create<TFHalaFrame>;
    hooks.BytBudova = &create<TFBytBudovaFrame>;
    hooks.BytHala = &create<TFBytHalaFrame>;
    hooks.Ing = &create<TFIngFrame>;
    hooks.Vynos = &create<TFVynosFrame>;
    hooks.Multistavba = &create<TFMultistavbaFrame>;
    TFamilyHouseFrameHooks& houses = FamilyHouseFrameHooks();
    houses.Domek = &create<TFDomekFrame>;
    houses.Chata = &create<TFChataFrame>;
    houses.Garaz = &create<TFGarazFrame>;
    houses.Vedlejsi = &create<TFVedlejsiFrame>;
    houses.BytDomek = &create<TFBytDomekFrame>;
    // These functions also return references, so each assignment changes the stored hook itself.
    StudnaFrameCreator() = &create<TFStudnaFrame>;
    JinaStavbaFrameCreator() = &create<TFJinaStavbaFrame>;
    DemoliceFrameCreator() = &create<TFDemoliceFrame>;
    UpravaFrameCreator() = &create<TFUpravaFrame>;
    LandFrameHooks().Rybnik = &create<TFRybnikFrame>;
    BremenaFrameCreator() = &create<TFBremenaFrame>;
    HrbitovFrameCreator() = &create<TFHrbitovFrame>;
}
