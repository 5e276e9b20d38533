// Start-up of the tools: the main window's commands of the calculator, the
// calendar, the lexicon window and the two catalogue browsers, the RTS
// catalogue for the cost-value method and the municipality picker for the
// bank's title page; the editors of the text store and of the equipment
// store; the profile editor (Ctrl+Shift+F12, its item hidden).
#pragma once

void InstallTools();
// The directory dialog behind the shell's folder buttons.
void InstallDirectoryDialogs();
