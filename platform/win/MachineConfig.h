// The read-only system configuration an installation writes: the file
// "Tarnel-KVD/machine.ini" in the first folder of $XDG_CONFIG_DIRS (default
// /etc/xdg) that has one.  INI text in code page 1250, one section per key
// path ("Software\TARNEL-KVD\Filtry\Import A"); the program never writes it.
#pragma once

#include <string>

namespace platform {

// The native path of the file in use; empty when no folder has one.
std::string MachineConfigFile();

}  // namespace platform
