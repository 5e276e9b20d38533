// Vestora: the valuation program.
#include "shell/Startup.h"

int main(int argc, char** argv) { return VestoraMain(argc, argv); }
