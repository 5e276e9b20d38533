// The bank estimate's value pages: land and accessories (page 7), the yield
// method (pages 8 and 18) and the recapitulation with the usual price
// (page 9).
#pragma once

// Fills the bank review type's slots of these pages.
void InstallQZValuePages();
