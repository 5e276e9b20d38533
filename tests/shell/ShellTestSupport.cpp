// The shell's tests share the model's stand-ins for the valuation modules
// and the bank edition (variants, the bank's estimate class, review types).
#include "model/ModelTestSupport.cpp"
