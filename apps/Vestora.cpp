// Vestora: the valuation program.
#include "platform/vcl/Placeholder.h"

int main(int argc, char** argv) { return RunPlaceholderMainWindow(argc, argv); }
