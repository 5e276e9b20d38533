// Start-up of the land frames' library: what the program must call once,
// before the first object window opens.
#pragma once

// Installs into the methods' land frame hooks the creators of the six land
// frames (178/1994 and 295/1995; 279/1997; 127/1999; 173/2000 to 325/2002;
// 540/2002 and 452/2003; 640/2004).
void InstallLandFrames();
