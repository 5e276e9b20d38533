// Start-up of the bank's pages: the estimate window's pages (title pages,
// title deeds, values, protocols, units, the cost and the comparison pages)
// put into the slots of the shell and the frames, and the comparison items'
// photo editor. The program calls it at its start, and so does every test
// that shows the bank's pages as the program does.
#pragma once

void InstallBankPages();
