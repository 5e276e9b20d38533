// The shell's options accessor (ShellOptions.h) over the program options
// store: every group and item the shell asks for by key is read and written
// in the process-wide options object.
#pragma once

class IShellOptions;

// The accessor over the options store (one per process).
IShellOptions& OptionsStoreShellOptions();
// Installs it as the shell's options; called first thing at start-up.
void InstallOptionsForShell();
