// Start-up of the growth frames: what the program must call once, before
// the first object window opens.
#pragma once

// Installs into the methods' frame hooks the creators of the three growth
// frames (178/1994 to 127/1999, 173/2000 to 325/2002, 540/2002 to 640/2004).
void InstallGrowthFrames();
