#include "frames/buildings/BuildingFrames.h"

#include "frames/buildings/FKVAMainFrame.h"

void InstallBuildingFrames(TEditorVybaveni* store) { TFKVAMainFrame::EquipmentStore() = store; }
