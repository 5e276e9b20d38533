// Start-up of the building frames' library: what the program must call
// once, before the first object window opens.
#pragma once

class TEditorVybaveni;

// Makes the equipment store the description lists of the equipment grids
// come from (none: the lists stay empty), and installs into the methods'
// frame hooks the creators of the building-kind frames (buildings, halls,
// houses, cottages, garages, secondary buildings, flats) and of the well,
// outdoor works, other building, demolition, pond, easement, engineering
// structure, cemetery structure, multi-building and income-method frames.
void InstallBuildingFrames(TEditorVybaveni* store);
