// The bank edition's part of the main window's data-changed hook: every edit
// of a bank estimate brings its recapitulation up to date. The recalculation
// leaves reviews of other types alone.
#include "bank/model/QZRecapitulation.h"
#include "shell/ShellServices.h"

[[maybe_unused]] static const bool g_recapitulationInstalled = [] {
    ShellServices().RecalculateRecapitulation = RecalculateRecapitulation;
    return true;
}();
