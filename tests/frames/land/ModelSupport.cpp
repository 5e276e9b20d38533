// The land and growth frames' tests open object windows under the main
// window: they share the model's stand-ins with the shell's tests.
#include "model/ModelTestSupport.cpp"
