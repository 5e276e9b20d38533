// The bank edition's part of the main window's edit hook: every edit of a
// bank estimate brings its derived items up to date. Reviews of other types
// are left alone.
#include "bank/model/QZOdhad.h"
#include "shell/ShellServices.h"

[[maybe_unused]] static const bool g_estimateComputationInstalled = [] {
    ShellServices().ComputeEstimate = ComputeEstimate;
    return true;
}();
