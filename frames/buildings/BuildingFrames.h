// Start-up of the building frames' library: what the program must call
// once, before the first object window opens.
#pragma once

class TEditorVybaveni;

// Makes the equipment store the description lists of the equipment grids
// come from (none: the lists stay empty). The building-kind frames install
// their creators into the methods' frame hooks beside this.
void InstallBuildingFrames(TEditorVybaveni* store);
