// The main-window tests of the tools share the model's test support (temporary
// folders, stand-ins) with the shell's tests.
#include "model/ModelTestSupport.cpp"
