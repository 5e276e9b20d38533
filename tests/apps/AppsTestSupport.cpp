// The program-level tests share the model's stand-ins with the shell's tests.
#include "model/ModelTestSupport.cpp"
